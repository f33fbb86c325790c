// The mission library's presentation: the fleet-intelligence box, numbers in
// objective popups, the fleet-intelligence wait, subtitles and cards, the
// letterbox slides, the static overlay and the labelled pings.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "audio/subtitle.h"
#include "core/calllog.h"
#include "core/main.h"
#include "ingame/ping.h"
#include "objectives_fixture.h"
#include "qiv_fixture.h"
#include "script/nis.h"
#include "script/qivpresent.h"
#include "universe/univ.h"
#include "universe/univtick.h"

namespace {

// The box, the intelligence clock, the subtitle queue and regions, the letterbox and the static
// slots are globals that outlive a test. SetUp empties the ones a test starts from and sets the
// clock to 100, so end times can be written as plain numbers; TearDown resets the ones that tests
// write directly.
class Presentation : public ObjectivesFixture {
protected:
    void SetUp() override
    {
        ObjectivesFixture::SetUp();
        universe.time = 100.0f;
        qivPopupClear();
        qivIntelClockReset();
        // A flag left at 1 or 2 would end the first intelligence wait of the next test.
        subtitleRegion1Idle = 0;
        subtitleQueueClear();
        callLogClear();
    }
    void TearDown() override
    {
        for (SubtitleRegion& region : subtitleRegions) {
            region = {};
        }
        nisLetterboxInTime = nisLetterboxOutTime = nisLetterboxElapsed = nisLetterboxLevel = 0.0f;
        nisStaticOff(QIV_STATIC_SLOT);
        universe.time = 0.0f;
        ObjectivesFixture::TearDown();
    }
};

TEST_F(Presentation, TheSeventeenthLineTruncatesTheBox)
{
    for (int i = 0; i < 17; ++i) {
        qivPopupAddLine(("line " + std::to_string(i)).c_str());
    }
    EXPECT_EQ(16, qivPopupLineCount());
    EXPECT_STREQ("line 14", qivPopupLine(14));
    EXPECT_STREQ(" - - message truncated - -", qivPopupLine(15));
    EXPECT_EQ(nullptr, qivPopupLine(16));
    EXPECT_EQ(QIV_POPUP_MIN_WIDTH, qivPopupWidth()) << "no font: every line is narrower";
    // The sixteenth line keeps the time it added although its text was replaced.
    EXPECT_FLOAT_EQ(100.0f + 16 * QIV_POPUP_LINE_SECONDS, qivPopupEndTime()) << "the 17th adds no time";

    qivPopupClear();
    // A line longer than the limit is cut to QIV_POPUP_LINE_KEPT characters, not refused.
    const std::string longLine(300, 'x');
    qivPopupAddLine(longLine.c_str());
    EXPECT_EQ(size_t(QIV_POPUP_LINE_KEPT), std::strlen(qivPopupLine(0)));
}

TEST_F(Presentation, ABoxOfThreeLinesStaysTwelveSecondsAfterItsFirst)
{
    qivPopupAddLine("one");
    // The later lines come at 103 but extend the end counted from the first: three lines give 100
    // + 12 = 112, not a time counted from 103.
    universe.time = 103.0f;
    qivPopupAddLine("two");
    qivPopupAddLine("three");
    EXPECT_FLOAT_EQ(112.0f, qivPopupEndTime());
}

TEST_F(Presentation, PopupNumbersTakeTheFirstPercentDOnly)
{
    // A text without %d has no place for the number, so no popup opens.
    qivObjectivePopupNumber("no number here", 5);
    EXPECT_EQ(nullptr, poCurrentPopup);
    // This text does hold a %d, so its length of 203 characters is the one reason for the refusal.
    qivObjectivePopupNumber(std::string(201, 'x').append("%d").c_str(), 5);
    EXPECT_EQ(nullptr, poCurrentPopup) << "over 200 characters";

    // The text is not handed to a printf-style call: the first %d becomes 7, while %s, %n, the
    // second %d and %% stay as written.
    qivObjectivePopupNumber("%s %n %d ships, %d%%", 7);
    ASSERT_NE(nullptr, poCurrentPopup);
    EXPECT_STREQ("%s %n 7 ships, %d%%", poCurrentPopup->text);
    // Opening the popup also pauses the universe on the script's behalf.
    EXPECT_EQ(1, univPausedByScript);
}

TEST_F(Presentation, AnEmptyPopupTextMeansTheObjectivesText)
{
    // The empty third argument makes the popup show the objective's own text; the secondary
    // objective below has a popup text of its own and keeps it.
    qivObjectiveAddPrimary("Scout", "Scout the field", "");
    const MissionObjective* scout = poObjectiveLookup("Scout");
    ASSERT_NE(nullptr, scout);
    ASSERT_NE(nullptr, scout->popup);
    EXPECT_STREQ("Scout the field", scout->popup->text);
    EXPECT_EQ(1, scout->primary);
    const MissionObjective* escort = qivObjectiveAddSecondary("Escort", "Escort", "Keep them alive");
    ASSERT_NE(nullptr, escort);
    EXPECT_STREQ("Keep them alive", escort->popup->text);
    // Both objectives are still open here; the answer turns to 1 after both have been set done.
    EXPECT_EQ(0, qivObjectivesAllDone());
    qivObjectiveSetState("Scout", 1);
    qivObjectiveSetState("Escort", 1);
    EXPECT_EQ(1, qivObjectivesAllDone());
    EXPECT_EQ(0, qivObjectivesRemoveAll());
    EXPECT_EQ(0, poObjectiveCount());
}

TEST_F(Presentation, TheIntelligenceWait)
{
    // One call of qivIntelEventEnded() with the state it finds. The result is 0 while the wait
    // goes on, 1 when it ended and 2 when the player skipped.
    struct Step {
        float time;
        int32_t flag;       // subtitleRegion1Idle before the call
        bool subtitleShows; // region 1 enabled with lines
        int32_t expected;
    };
    // The wait starts at 100 and is still open at 110. At 116 the visible subtitle holds it, and
    // at 116.5 it ends. Ending also clears the clock, so the call at 117 starts a new wait instead
    // of reporting a second end.
    const Step timeOut[] = {
        {100.0f, 0, false, 0}, // starts the wait
        {110.0f, 0, false, 0},
        {116.0f, 0, true, 0},  // past the time-out, but a subtitle shows
        {116.5f, 0, false, 1}, // none shows: ended
        {117.0f, 0, false, 0}, // a new wait
    };
    // The flag decides at once, long before the time-out: the value 2 returns 2 and the value 1
    // returns 1.
    const Step skips[] = {
        {100.0f, 0, false, 0},
        {101.0f, 2, false, 2}, // the player skipped
        {102.0f, 1, false, 1}, // region 1 ran out by itself
        {102.5f, 0, false, 0},
    };
    // The tables differ in length, so they are copied into vectors that one loop can walk.
    const std::vector<std::vector<Step>> tables = {{std::begin(timeOut), std::end(timeOut)},
                                                   {std::begin(skips), std::end(skips)}};
    for (const std::vector<Step>& table : tables) {
        // A wait left open by the previous table would otherwise carry its start time into this
        // one.
        qivIntelClockReset();
        for (const Step& step : table) {
            universe.time = step.time;
            subtitleRegion1Idle = step.flag;
            // A subtitle counts as showing when the region is enabled and has lines, so both are
            // set together.
            subtitleRegions[1].enabled = step.subtitleShows ? 1 : 0;
            subtitleRegions[1].lineCount = step.subtitleShows ? 2 : 0;
            EXPECT_EQ(step.expected, qivIntelEventEnded()) << "at " << step.time;
            // The call uses the flag up; if it stayed, the next wait would end with the same skip.
            EXPECT_EQ(0, subtitleRegion1Idle);
        }
    }

    // A skip pressed before the speech began does not end the new wait.
    subtitleRegion1Idle = 2;
    // Starting the speech drops the flag that was set to 2 before it, so the wait after it begins
    // at 0.
    qivSpeechEvent(0x10000005u, 0);
    EXPECT_EQ(0, qivIntelEventEnded());
    // A skip through this call is reported as 1, unlike the flag value 2 in the table, which comes
    // back as 2.
    qivIntelSkip();
    EXPECT_EQ(1, qivIntelEventEnded());
    qivIntelSkip();
    // Takes back the skip made just before it, so the wait stays open.
    qivIntelSkipClear();
    EXPECT_EQ(0, qivIntelEventEnded());
}

TEST_F(Presentation, SubtitlesAndCardsCountTheirIds)
{
    // Subtitles and cards draw on one counter. A record stores the number before the step and the
    // call returns the one after it: if the first call returns 8, the first record holds 7, the
    // second call returns 9, and the card after it stores 9.
    const int32_t first = qivSubtitle(3, 2500, "Incoming");
    EXPECT_EQ(first + 1, qivSubtitle(4, 1000, "Again"));
    qivShowLocationCard(4000, "Kharak");
    qivShowCardText(500, "plain");
    ASSERT_EQ(4u, size_t(subtitleQueuedCount()));
    SubtitleEntry record = {};
    ASSERT_TRUE(subtitleQueuedGet(0, &record));
    EXPECT_EQ(3, record.actor);
    // The argument is in milliseconds and the record in seconds: 2500 becomes 2.5.
    EXPECT_FLOAT_EQ(2.5f, record.duration);
    EXPECT_EQ(uint32_t(first - 1), record.speechWord);
    ASSERT_TRUE(subtitleQueuedGet(2, &record));
    EXPECT_EQ(QIV_CARD_ACTOR, record.actor);
    // The location card puts formatting codes before its text, while qivShowCardText() queues the
    // text unchanged.
    EXPECT_STREQ("#r3#tfKharak", record.text);
    EXPECT_EQ(uint32_t(first + 1), record.speechWord);
    ASSERT_TRUE(subtitleQueuedGet(3, &record));
    EXPECT_STREQ("plain", record.text);
    EXPECT_FLOAT_EQ(0.5f, record.duration);

    // A new subtitle must clear the flag, or the end of an earlier one would end the wait for this
    // one.
    subtitleRegion1Idle = 1;
    qivSubtitle(3, 100, "clears the wait's flag");
    EXPECT_EQ(0, subtitleRegion1Idle);
}

TEST_F(Presentation, LetterboxSlidesResetEachOther)
{
    qivLetterboxIn(45);
    // The argument counts thirtieths of a second: 45 / 30 = 1.5.
    EXPECT_FLOAT_EQ(1.5f, nisLetterboxInTime);
    EXPECT_EQ(1, nisTaskContinueRequested);
    // Puts the slide in partway, so that the slide out has something to stop and reset.
    nisLetterboxElapsed = 0.5f;
    nisLetterboxLevel = 0.33f;
    qivLetterboxOut(30);
    EXPECT_FLOAT_EQ(0.0f, nisLetterboxInTime) << "the unfinished slide in stops";
    EXPECT_FLOAT_EQ(0.0f, nisLetterboxElapsed);
    EXPECT_FLOAT_EQ(0.0f, nisLetterboxLevel);
    EXPECT_FLOAT_EQ(1.0f, nisLetterboxOutTime);
    // The slide out comes first and must leave the fast-forward running; the slide in after it
    // switches it off.
    univFastForward = 1;
    qivLetterboxOut(15);
    EXPECT_EQ(1, univFastForward) << "only a slide in ends the fast-forward";
    qivLetterboxIn(15);
    EXPECT_FLOAT_EQ(0.0f, nisLetterboxOutTime);
    EXPECT_FLOAT_EQ(0.5f, nisLetterboxInTime);
    EXPECT_EQ(0, univFastForward);
}

TEST_F(Presentation, TheStaticOverlayFillsSlotThree)
{
    const int32_t width = mainScreenWidth, height = mainScreenHeight;
    // The size is chosen for the arithmetic: 601 is odd, so half of it shows that the overlay uses
    // 300 whole pixels and not 300.5.
    mainScreenWidth = 800;
    mainScreenHeight = 601;
    qivStaticOverlayOn();
    const NisStatic* overlay = nisStaticSlots[QIV_STATIC_SLOT];
    ASSERT_NE(nullptr, overlay);
    EXPECT_EQ(50, overlay->streakCount);
    EXPECT_EQ(5, overlay->streakCountSpread);
    // Screen coordinates run from -1 to 1, two units across, so 10 pixels of 800 are 0.025.
    EXPECT_FLOAT_EQ(10.0f / 800.0f * 2.0f, overlay->streakLength);
    EXPECT_FLOAT_EQ(1.0f - (0.325f + 300.0f) / 601.0f * 2.0f, overlay->height) << "half the height, whole pixels";
    EXPECT_FLOAT_EQ(300.0f / 601.0f * 2.0f, overlay->heightSpread);
    EXPECT_EQ(-1, overlay->texture);
    EXPECT_EQ(1, overlay->blend);
    qivStaticOverlayOff();
    // Switching off empties the slot, which is how the overlay's absence is told.
    EXPECT_EQ(nullptr, nisStaticSlots[QIV_STATIC_SLOT]);
    mainScreenWidth = width;
    mainScreenHeight = height;
}

// Labelled pings on the test universe's ships.
class PresentedPings : public QivFixture {
protected:
    void TearDown() override
    {
        // A ping can point at a ship as its owner, so the pings go before the base fixture is torn
        // down.
        pingAllRemove();
        QivFixture::TearDown();
    }
    static std::vector<const Ping*> pings()
    {
        std::vector<const Ping*> all;
        // Walks the program's list in its own order; the test relies on that being the order in
        // which the pings were made.
        for (const Ping* ping = pingFirst(); ping != nullptr; ping = pingNext(ping)) {
            all.push_back(ping);
        }
        return all;
    }
};

TEST_F(PresentedPings, ShipsAndPointsGetPingsThatTheirLabelRemoves)
{
    // The same two ships are pinged in both ways: this call marks the first one, while
    // qivPingShips() makes a single ping that holds both.
    qivPingShip(named("Pair", {3, 4}), "Derelict");
    qivPingShips(named("Pair", {3, 4}), "Fleet");
    const float point[4] = {1000.0f, -2000.0f, 300.0f, 1.0f};
    qivPingPoint(point, "Fleet");
    const std::vector<const Ping*> made = pings();
    ASSERT_EQ(3u, made.size());

    EXPECT_STREQ("Derelict", pingLabel(made[0]));
    EXPECT_EQ(ship(3), made[0]->owner) << "the first ship only";
    EXPECT_EQ(PING_ANOMALY, made[0]->kind);
    ASSERT_NE(nullptr, pingShips(made[1]));
    ASSERT_EQ(2, pingShips(made[1])->numShips);
    EXPECT_EQ(ship(4), pingShips(made[1])->ship[1]);
    // A ping at a point belongs to no ship and keeps the first three of the four floats as its
    // position.
    EXPECT_EQ(nullptr, made[2]->owner);
    EXPECT_EQ(1000.0f, made[2]->position.x);
    EXPECT_EQ(-2000.0f, made[2]->position.y);
    EXPECT_EQ(300.0f, made[2]->position.z);

    // An empty selection, a null selection and a null point each leave the list at the three pings
    // made above.
    qivPingShip(named("Nobody", {}), "Empty");
    qivPingShips(named("Nobody", {}), "Empty");
    qivPingShip(nullptr, "Empty");
    qivPingPoint(nullptr, "Empty");
    EXPECT_EQ(3u, pings().size()) << "nothing for a missing or empty selection or point";

    EXPECT_EQ(0, qivPingRemove("fleet")) << "labels compare exactly";
    // The count is of pings removed: the one for the two ships and the one at the point share this
    // label.
    EXPECT_EQ(2, qivPingRemove("Fleet"));
    ASSERT_EQ(1u, pings().size());
    EXPECT_STREQ("Derelict", pingLabel(pings()[0]));
}

} // namespace
