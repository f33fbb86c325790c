// Speech speakers on the test universe: the request's refusals (event
// number, voice, a line being said, a full queue, the pilot voices, the
// exclusive line and chatter), expiry, the choice of the next line, the gap
// between lines in a game, a finished line not said twice, the speaking-ship
// marker, the cancels by mask, by ship and the reset, and the damage
// reports with their intervals.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "../support/test_universe.h"
#include "audio/soundevent.h"
#include "audio/speech.h"
#include "core/kbd.h"
#include "core/maingame.h"
#include "ingame/mr.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "script/tut.h"
#include "universe/shipstatics.h"
#include "universe/univnew.h"
#include "universe/univ.h"

namespace {

// Fleet lines (no ship, category fleet command) on speaker 0 unless said.
constexpr uint32_t FLEET = 0x00000800;
// A line with this bit goes ahead of ordinary ones and is counted in speechExclusiveCount while it
// is being said.
constexpr uint32_t EXCLUSIVE = 0x10000000;
constexpr uint32_t CHATTER_LINE = SPEECH_CHATTER | 0x400;
constexpr uint32_t INTEL = SPEECH_CATEGORY_INTEL;

// Drives the speaker queues by hand: a test requests lines, moves universe.time and calls
// speechQueueService. A started line counts as ended at the next service, so one call can both
// finish a line and start the following one. Queues, settings and the speaking-ship marker are
// globals, which is why the fixture clears or restores them around each test.
class Speakers : public TestUniverseFixture {
protected:
    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        settings = soundSettings;
        // With voices 1 to 3 all off, a ship's line that leaves the voice open is refused.
        soundSettings.voiceChoice[1] = soundSettings.voiceChoice[2] = soundSettings.voiceChoice[3] = 1;
        speechSpeakersClear();
        // Quarter and half second steps from 100 are exact in a float, so idleSince can be
        // compared for equality.
        universe.time = 100.0f;
    }
    void TearDown() override
    {
        // The queues are emptied before the base class takes the universe down, because waiting
        // and current lines hold ship pointers.
        speechQueuesReset();
        soundSettings = settings;
        mainGameRunning = 0;
        speechLastSpeaker = nullptr;
        speechLastSpeakerGroup = -1;
        TestUniverseFixture::TearDown();
    }
    // Requests a line without a ship and returns its handle, or -1 when refused. The fifth
    // argument, -1, addresses no particular player. A negative delay lets the line wait without
    // limit, while a delay of 0 makes an ordinary line expire unless it starts at once.
    static int32_t fleet(uint32_t event, int32_t actor = 0, float delay = -1.0f, int32_t variation = 0)
    {
        return speechEventRequest(nullptr, event, variation, actor, -1, 0, delay, 0);
    }
    static int32_t queued(int32_t speaker)
    {
        // A slot with handle -1 is free. A line that has started has moved to current and is no
        // longer counted here.
        int32_t count = 0;
        for (const SpeechItem& item : speechSpeakers[speaker].items) {
            count += item.handle != -1 ? 1 : 0;
        }
        return count;
    }
    static uint32_t nextEvent(int32_t speaker)
    {
        const SpeakerQueue& queue = speechSpeakers[speaker];
        // A negative next means nothing is waiting, reported as event 0.
        return queue.next >= 0 ? queue.items[queue.next].event : 0u;
    }
    SoundSettings settings;
};

TEST_F(Speakers, RequestsAreRefusedBeyondTheEventsTheVoicesAndAFullQueue)
{
    EXPECT_GE(fleet(FLEET | 820), 0);
    EXPECT_EQ(-1, fleet(FLEET | 821));
    EXPECT_EQ(-1, fleet(FLEET | 1, SPEECH_SPEAKERS)) << "no such voice";
    EXPECT_EQ(-1, speechEventRequest(nullptr, FLEET | 2, 0, 0, 1, 0, -1.0f, 0)) << "for another player";
    for (int32_t i = 0; i < SPEECH_QUEUE_ITEMS - 1; ++i) {
        EXPECT_GE(fleet(FLEET | uint32_t(10 + i)), 0) << i;
    }
    EXPECT_EQ(-1, fleet(FLEET | 30)) << "the eleventh";
    EXPECT_GE(fleet(FLEET | 30, 1), 0) << "another speaker has room";

    // Speaker 2 has an empty queue, so a full queue cannot be what refuses the next two requests.
    // The cleared bit is the category bit in FLEET.
    soundSettings.speechCategories &= ~0x800u;
    EXPECT_EQ(-1, fleet(FLEET | 31, 2)) << "the category is masked";
    soundSettings.speechCategories |= 0x800u;
    soundSettings.commandSpeech = 0;
    EXPECT_EQ(-1, fleet(FLEET | SPEECH_COMMAND | 32, 2));
    soundSettings.commandSpeech = 1;

    Ship* own = contents.ships[3];
    // With no voice kept on the ship and actor -1 in the request, the voice has to be chosen from
    // those switched on. The choice is stored on the ship, which later lines then use.
    own->soundRecord.speechItem = -1;
    soundSettings.voiceChoice[1] = soundSettings.voiceChoice[2] = soundSettings.voiceChoice[3] = 0;
    EXPECT_EQ(-1, speechEventRequest(own, SPEECH_HaltMove, 0, -1, -1, 0, 0.0f, 0)) << "every pilot voice is off";
    soundSettings.voiceChoice[2] = 1;
    EXPECT_GE(speechEventRequest(own, SPEECH_HaltMove, 0, -1, -1, 0, 0.0f, 0), 0);
    EXPECT_EQ(2, own->soundRecord.speechItem) << "the only voice on, kept as the ship's";
    Ship* foreign = contents.ships[TEST_SHIPS_PER_PLAYER + 3];
    EXPECT_EQ(-1, speechEventRequest(foreign, SPEECH_HaltMove, 0, -1, -1, 0, 0.0f, 0)) << "not the player's ship";
}

TEST_F(Speakers, ClassZeroLinesExpireAndTheBestLineIsChosenByClassPriorityAndAge)
{
    fleet(FLEET | 1, 0, 0.0f); // must start at once
    fleet(FLEET | 2, 0, -1.0f);
    universe.time += 0.1f;
    fleet(FLEET | EXCLUSIVE | 3, 0, 0.0f); // class 1 does not expire
    fleet(FLEET | 4, 0, -1.0f);
    EXPECT_EQ(3, queued(0)) << "the first line expired";
    EXPECT_EQ(FLEET | EXCLUSIVE | 3, nextEvent(0)) << "the higher class first";
    speechQueueService();
    EXPECT_EQ(FLEET | EXCLUSIVE | 3, speechSpeakers[0].current.event);
    EXPECT_EQ(1, speechExclusiveCount);
    EXPECT_EQ(FLEET | 2, nextEvent(0)) << "then the older of equal priority";
    universe.time += 50.0f;
    EXPECT_EQ(-1, fleet(FLEET | EXCLUSIVE | 3)) << "the line being said";
    EXPECT_EQ(-1, speechEventRequest(nullptr, CHATTER_LINE | 5, 0, 0, -1, 0, -1.0f, 0))
        << "no chatter while an exclusive line plays";
    speechQueueService();
    EXPECT_EQ(0, speechExclusiveCount) << "the stream ran dry";
    EXPECT_EQ(uint32_t(FLEET | 2), speechSpeakers[0].current.event) << "waiting lines never expire";
}

TEST_F(Speakers, InAGameLinesAreAGapApartAndAFinishedLineIsNotSaidTwice)
{
    // The fixture does not restore this flag or tutGameFrozen, so the test puts both back itself.
    const int32_t sceneKept = mrSceneShown;
    mainGameRunning = 1;
    mrSceneShown = 1;
    fleet(FLEET | 1);
    speechQueueService();
    EXPECT_EQ(SPEAKER_PLAYING, speechSpeakers[0].state);
    // Only the line being said is refused as a repeat. Variation 3 makes this a different line
    // although the event is the same.
    fleet(FLEET | 1, 0, -1.0f, 3); // another variation
    universe.time += 0.5f;
    speechQueueService(); // the first line ended
    EXPECT_EQ(SPEAKER_IDLE, speechSpeakers[0].state);
    EXPECT_EQ(100.5f, speechSpeakers[0].idleSince);
    // The gap is measured from the end at 100.5. At 101.75 only 1.25 s have passed and the speaker
    // stays idle; at 102.0 it is 1.5 s and the next line starts.
    universe.time += 1.25f;
    speechQueueService();
    EXPECT_EQ(SPEAKER_IDLE, speechSpeakers[0].state) << "within the gap";
    universe.time += 0.25f;
    speechQueueService();
    EXPECT_EQ(SPEAKER_PLAYING, speechSpeakers[0].state);
    EXPECT_EQ(3, speechSpeakers[0].current.variation);

    // No gap while a full-screen manager hides the game, nor while the
    // tutorial holds the game still.
    for (int32_t frozen : {0, 1}) {
        // One value sets up both situations: 0 hides the scene with the tutorial not freezing, 1
        // shows the scene with the tutorial freezing the game. Either alone has to lift the gap,
        // as only 0.25 s pass between the lines.
        mrSceneShown = frozen;
        tutGameFrozen = frozen;
        speechQueuesReset();
        fleet(FLEET | 6);
        speechQueueService();
        universe.time += 0.25f;
        fleet(FLEET | 7);
        speechQueueService(); // the first line ends and the next starts at once
        EXPECT_EQ(SPEAKER_PLAYING, speechSpeakers[0].state) << frozen;
        EXPECT_EQ(uint32_t(FLEET | 7), speechSpeakers[0].current.event) << frozen;
    }
    tutGameFrozen = 0;
    mrSceneShown = sceneKept;

    // Out of a game there is no gap; a next line equal to the one that
    // finished is dropped.
    mainGameRunning = 0;
    speechQueuesReset();
    fleet(FLEET | 4);
    speechQueueService();
    fleet(FLEET | 5);
    fleet(FLEET | 5);
    speechQueueService();
    ASSERT_EQ(uint32_t(FLEET | 5), speechSpeakers[0].current.event);
    EXPECT_EQ(1, queued(0));
    speechQueueService();
    EXPECT_EQ(0, queued(0)) << "not said twice in a row";
    EXPECT_EQ(SPEAKER_IDLE, speechSpeakers[0].state);
}

TEST_F(Speakers, TheMarkerFollowsTheLineThatStarts)
{
    Ship* own = contents.ships[4];
    speechEventRequest(own, SPEECH_HaltMove, 0, 1, -1, 0, -1.0f, 0);
    EXPECT_EQ(nullptr, speechLastSpeaker) << "not before it starts";
    speechQueueService();
    EXPECT_EQ(own, speechLastSpeaker);
    EXPECT_EQ(-1, speechLastSpeakerGroup);
    // For this event the variation carries the hotkey group number, which becomes the marker's
    // group. The ship passed with the request is not kept as the speaker.
    speechEventRequest(own, SPEECH_HotkeyGroupEmpty, 6, 2, -1, 0, -1.0f, 0);
    speechQueueService();
    EXPECT_EQ(nullptr, speechLastSpeaker) << "a line that keeps no ship";
    EXPECT_EQ(6, speechLastSpeakerGroup);
}

TEST_F(Speakers, CancelsDropTheirLinesAndTheResetEmptiesEverySpeaker)
{
    fleet(INTEL | 1);
    speechQueueService(); // says the intelligence line
    fleet(INTEL | 2);
    fleet(FLEET | 3);
    fleet(INTEL | 4, 1);
    // The two cancels take their arguments in opposite order: the mask first here, the time first
    // in speechCancelAllByMask.
    speechCancelByMask(INTEL, 1.0f);
    EXPECT_EQ(1, queued(0));
    EXPECT_EQ(FLEET | 3, nextEvent(0));
    EXPECT_EQ(1, queued(1)) << "speaker 0 only";
    speechCancelAllByMask(0.5f, INTEL);
    EXPECT_EQ(0, queued(1));
    EXPECT_EQ(0.0f, speechSpeakers[1].idleSince);

    Ship* own = contents.ships[5];
    speechEventRequest(own, SPEECH_HaltMove, 0, 2, -1, 0, -1.0f, 0);
    speechQueueService();
    speechEventRequest(own, SPEECH_HaltAttack, 0, 2, -1, 0, -1.0f, 0);
    // The cancel must clear the waiting line, the ship pointer of the line already playing and the
    // marker, so that no speech state refers to the ship afterwards.
    speechCancelForShip(own);
    EXPECT_EQ(0, queued(2));
    EXPECT_EQ(nullptr, speechSpeakers[2].current.ship);
    EXPECT_EQ(nullptr, speechLastSpeaker);

    fleet(FLEET | EXCLUSIVE | 9, 3);
    speechQueueService();
    ASSERT_EQ(1, speechExclusiveCount);
    speechQueuesReset();
    for (int32_t speaker = 0; speaker < SPEECH_SPEAKERS; ++speaker) {
        EXPECT_EQ(0, queued(speaker)) << speaker;
        EXPECT_EQ(SPEAKER_IDLE, speechSpeakers[speaker].state);
        EXPECT_EQ(-1, speechSpeakers[speaker].current.handle);
    }
    // A count left above zero would go on refusing chatter with no exclusive line playing.
    EXPECT_EQ(0, speechExclusiveCount);
}

// The log's events since the last clear.
std::vector<uint32_t> requested()
{
    std::vector<uint32_t> events;
    for (size_t i = 0; i < speechRequestCount(); ++i) {
        events.push_back(speechRequestGet(i)->event);
    }
    // Clearing here makes each call return only what was logged since the previous one, so a bare
    // call also serves to empty the log.
    speechRequestsClear();
    return events;
}

TEST_F(Speakers, DamageReportsKeepTheirIntervalsPerShipPerGroupAndForTheMothership)
{
    const float shipInterval = SPEECH_WARNING_TIME, mothershipInterval = SPEECH_MOSHIP_WARNING_TIME;
    SPEECH_WARNING_TIME = 10.0f;
    SPEECH_MOSHIP_WARNING_TIME = 20.0f;
    const Vector3 at = {0.0f, -6000.0f, 0.0f};
    Ship* cruiser = univNewShipLinked(HeavyCruiser, R1, &at, 0, 2);
    Ship* fighters[2] = {contents.ships[3], contents.ships[4]};
    for (Ship* ship : {cruiser, fighters[0], fighters[1]}) {
        // Being linked in the draw list is what counts as in sight for a report. The time of 0
        // lies 100 s back, so a first report is due at once.
        listAppend(&universe.drawList, &ship->drawNode, ship);
        ship->soundRecord.statusReportTime = 0.0f;
    }
    selHotkeyGroups[3]->numShips = 2;
    selHotkeyGroups[3]->ship[0] = fighters[0];
    selHotkeyGroups[3]->ship[1] = fighters[1];
    speechRequestsClear();

    Ship* mothership = contents.ships[0];
    speechShipStatusReport(mothership);
    // The mothership reports at 100, stays silent at 115 because 15 s is under its 20 s, and
    // reports again at 121 after 21 s.
    universe.time += 15.0f;
    speechShipStatusReport(mothership);
    EXPECT_EQ(std::vector<uint32_t>{0x2000897}, requested()) << "once in 20 s";
    universe.time += 6.0f;
    speechShipStatusReport(mothership);
    EXPECT_EQ(std::vector<uint32_t>{0x2000897}, requested());

    speechShipStatusReport(cruiser);
    EXPECT_TRUE(requested().empty()) << "a heavy cruiser above a quarter of its health";
    // The silent call just before did not start the interval, since this one reports at the same
    // moment. A health of 0.2 is below the quarter at which a heavy cruiser begins to report.
    cruiser->health = univShipStaticsOf(cruiser)->maxhealth * 0.2f;
    speechShipStatusReport(cruiser);
    EXPECT_EQ(std::vector<uint32_t>{0x2000416}, requested());
    EXPECT_EQ(universe.time, cruiser->soundRecord.statusReportTime);
    speechShipStatusReport(cruiser);
    EXPECT_TRUE(requested().empty()) << "within its interval";

    speechShipStatusReport(fighters[0]);
    speechShipStatusReport(fighters[1]);
    ASSERT_EQ(1u, speechRequestCount()) << "one report for the group";
    EXPECT_EQ(0x280042Fu, speechRequestGet(0)->event);
    // The variation of a group report is the hotkey group's number.
    EXPECT_EQ(3, speechRequestGet(0)->variation);
    requested();
    EXPECT_EQ(0.0f, fighters[0]->soundRecord.statusReportTime) << "a group report keeps the ship's time";
    // Only the reporting fighter leaves the draw list; the other is still linked, yet the event
    // changes. The 11 s step takes the group past its 10 s interval.
    listNodeDetach(&fighters[1]->drawNode);
    universe.time += 11.0f;
    speechShipStatusReport(fighters[1]);
    EXPECT_EQ(std::vector<uint32_t>{0x2800889}, requested()) << "a group out of sight";

    speechShipStatusReport(contents.ships[TEST_SHIPS_PER_PLAYER]);
    EXPECT_TRUE(requested().empty()) << "another player's ship";

    // The group and the draw list would otherwise go on referring to these ships after the test.
    // The second fighter was already detached above.
    selHotkeyGroups[3]->numShips = 0;
    for (Ship* ship : {cruiser, fighters[0]}) {
        listNodeDetach(&ship->drawNode);
    }
    SPEECH_WARNING_TIME = shipInterval;
    SPEECH_MOSHIP_WARNING_TIME = mothershipInterval;
}

} // namespace

namespace {

TEST_F(Speakers, PlayerLinesNameRecordedPlayersAndTheSecondRaceSaysItsOwnVariant)
{
    char names[MAIN_PLAYER_NAMES][MAIN_PLAYER_NAME_BYTES];
    // The whole table is saved, because the entries overwritten below are shared with other code.
    std::memcpy(names, playerNameTable, sizeof names);
    std::snprintf(playerNameTable[1], MAIN_PLAYER_NAME_BYTES, "%s", "Falcon");
    std::snprintf(playerNameTable[2], MAIN_PLAYER_NAME_BYTES, "%s", "Nobody Known");
    std::snprintf(playerNameTable[int32_t(universe.curPlayerIndex)], MAIN_PLAYER_NAME_BYTES, "%s", "Comet");
    struct Case {
        uint32_t event;
        int32_t player;
        uint32_t said; // 0: refused
        int32_t variation;
    };
    // The player number goes in as the variation and comes out as the number of the recorded name,
    // 12 for player 1. Without a recording, an alliance line falls back to its plain event with
    // variation 0, while an elimination is refused. The local player's own elimination is refused
    // too.
    const Case cases[] = {
        {SPEECH_AllianceFormed, 1, 0x02000AEA, 12},
        {SPEECH_AllianceBroken, 1, 0x02000AEB, 12},
        {SPEECH_AllianceFormed, 2, SPEECH_AllianceFormed, 0},
        {SPEECH_PlayerEliminated, 1, SPEECH_PlayerEliminated, 12},
        {SPEECH_PlayerEliminated, 2, 0, 0},
        {SPEECH_PlayerEliminated, int32_t(universe.curPlayerIndex), 0, 0},
    };
    for (const Case& c : cases) {
        // With the queue emptied each time, the next line can only be the one this case requested.
        speechSpeakersClear();
        const int32_t handle = speechEventRequest(nullptr, c.event, c.player, 0, -1, 0, -1.0f, 0);
        if (c.said == 0) {
            EXPECT_EQ(-1, handle) << std::hex << c.event << " " << c.player;
            continue;
        }
        ASSERT_GE(handle, 0) << std::hex << c.event << " " << c.player;
        EXPECT_EQ(c.said, nextEvent(0)) << std::hex << c.event;
        EXPECT_EQ(c.variation, speechSpeakers[0].items[speechSpeakers[0].next].variation) << std::hex << c.event;
    }

    // The second race's variant is the following event number, 0x4000125F + 1 = 0x40001260. It
    // takes both a running game and race R2; the checks before and after leave out one of the two.
    constexpr uint32_t RACE_LINE = 0x4000125F;
    speechSpeakersClear();
    universe.curPlayer->race = R2;
    fleet(RACE_LINE);
    EXPECT_EQ(RACE_LINE, nextEvent(0)) << "only while a game runs";
    speechSpeakersClear();
    mainGameRunning = 1;
    fleet(RACE_LINE);
    EXPECT_EQ(0x40001260u, nextEvent(0));
    speechSpeakersClear();
    universe.curPlayer->race = R1;
    fleet(RACE_LINE);
    EXPECT_EQ(RACE_LINE, nextEvent(0));
    std::memcpy(playerNameTable, names, sizeof names);
}

TEST_F(Speakers, LinesAppendedToAGroupShareItsHandleAndGoWithIt)
{
    const int32_t first = fleet(FLEET | 1);
    ASSERT_GE(first, 0);
    // This overload takes the handle of a waiting group and appends to it instead of opening a new
    // one.
    const int32_t second = speechEventRequest(nullptr, FLEET | 2, 0, -1, 0, -1, first, -1.0f, 0);
    const int32_t third = speechEventRequest(nullptr, FLEET | 3, 0, -1, 0, -1, first, -1.0f, 0);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, third);
    std::vector<int32_t> parts;
    for (const SpeechItem& item : speechSpeakers[0].items) {
        if (item.handle == first) {
            parts.push_back(item.part);
        }
    }
    // Part numbers count the appended lines from 0, so the opening line and the first appended one
    // both carry 0.
    EXPECT_EQ((std::vector<int32_t>{0, 0, 1}), parts);
    EXPECT_EQ(-1, speechEventRequest(nullptr, FLEET | 4, 0, -1, 0, -1, first + 1, -1.0f, 0)) << "no such group";
    speechCancelByMask(FLEET, 0.5f);
    EXPECT_EQ(0, queued(0));
}

} // namespace

namespace {

TEST_F(Speakers, TheSelectionAcknowledgesByWhatIsUnderTheBandBox)
{
    Ship* speaker = contents.ships[4];
    Ship* own = contents.ships[5];
    Ship* enemy = contents.ships[TEST_SHIPS_PER_PLAYER + 4];
    UnivObject* asteroid = contents.asteroids[0];
    UnivObject* dust = contents.dustCloud;
    selCurrent->numShips = 0;
    selCurrent->ship[selCurrent->numShips++] = speaker;
    // Sets up one acknowledgement from scratch: the latched shift key (slot 16), the objects in
    // the band box, empty speakers and an empty log. Clearing the speakers keeps an earlier answer
    // from being taken for the next line.
    const auto ack = [](bool shift, std::vector<UnivObject*> under) {
        kbdLatchedState[16] = shift ? KBD_DOWN : 0;
        selBandBoxList->numShips = 0;
        for (UnivObject* object : under) {
            // The list is typed for ships but also carries asteroids and dust clouds, so an
            // entry's kind has to be checked before ship fields are read.
            selBandBoxList->ship[selBandBoxList->numShips++] = reinterpret_cast<Ship*>(object);
        }
        speechSpeakersClear();
        speechRequestsClear();
        return speechSelectionAck();
    };
    struct Case {
        bool shift;
        std::vector<UnivObject*> under;
        uint32_t said; // 0: nothing said
        int32_t variation;
    };
    // An enemy decides the answer even with an asteroid beside it. Asteroids and dust share an
    // event and differ by variation, 0 against 3; both together have an event of their own. An
    // empty box says nothing, yet the call still returns 1.
    const Case cases[] = {
        {false, {enemy}, 0x04000451, 0},
        {true, {enemy, asteroid}, 0x04000451, 0},
        {true, {asteroid}, 0x04000455, 0},
        {true, {dust}, 0x04000455, 3},
        {true, {asteroid, dust}, 0x04000456, 0},
        {true, {}, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(1, ack(c.shift, c.under));
        if (c.said == 0) {
            EXPECT_EQ(0u, speechRequestCount());
            continue;
        }
        ASSERT_EQ(1u, speechRequestCount());
        EXPECT_EQ(speaker, speechRequestGet(0)->ship);
        EXPECT_EQ(c.said, speechRequestGet(0)->event);
        EXPECT_EQ(c.said, nextEvent(speaker->soundRecord.speechItem)) << "queued with the ship's voice";
        const SpeakerQueue& queue = speechSpeakers[speaker->soundRecord.speechItem];
        EXPECT_EQ(c.variation, queue.items[queue.next].variation) << std::hex << c.said;
    }

    // Forcing an attack on own ships: the refusal comes only after a plain
    // answer and never twice in a row.
    SPEECH_DISOBEY_FORCEDATTACK = -1.0f;
    // At -1 the chance of a refusal is nil, so this call is certain to leave a plain answer as the
    // last one, which the refusal below needs.
    EXPECT_EQ(1, ack(true, {own}));
    EXPECT_EQ(0x04000453u, speechRequestGet(0)->event);
    SPEECH_DISOBEY_FORCEDATTACK = 100.0f;
    // At 100 a refusal comes whenever it is allowed, and it returns 0 instead of 1. The calls
    // therefore alternate: refusal, plain answer, refusal. An enemy in the box does not hide that
    // own ships are there too.
    EXPECT_EQ(0, ack(true, {own, enemy}));
    EXPECT_EQ(0x04000454u, speechRequestGet(0)->event);
    EXPECT_EQ(1, ack(true, {own}));
    EXPECT_EQ(0x04000453u, speechRequestGet(0)->event);
    EXPECT_EQ(0, ack(true, {own}));
    // The chance, the latched key and both lists are globals the fixture does not reset, so they
    // are cleared here for the tests that follow.
    SPEECH_DISOBEY_FORCEDATTACK = 0.0f;
    kbdLatchedState[16] = 0;
    selBandBoxList->numShips = 0;
    selCurrent->numShips = 0;
}

} // namespace
