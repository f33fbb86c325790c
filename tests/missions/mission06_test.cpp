// Mission 6 on its level: fleet intelligence briefs the player to protect
// the mothership, the asteroid field clears after 840 s of play, the traders
// arrive after their cinematic, sell their technology and leave, and the
// hyperspace objective comes.  Attacks on the traders bring warnings and
// their retaliation; a game saved inside the briefing plays on as before.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../support/mission_game.h"
#include "../support/mission_play.h"
#include "../support/universe_digest.h"
#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "ai/aivar.h"
#include "audio/speech.h"
#include "audio/subtitle.h"
#include "core/calllog.h"
#include "core/file.h"
#include "core/mem.h"
#include "missions/missions.h"
#include "orders/cmdentry.h"
#include "orders/sellist.h"
#include "script/po.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivvars.h"
#include "script/sp.h"
#include "script/timer.h"
#include "universe/savegame.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univtick.h"

namespace {

const char* const DIRECTORY = "SinglePlayer\\Mission06\\";
const char* const FILE_NAME = "Mission06.mission";

// The player's fleet as the campaign brings it.
void playerFleet()
{
    missionPlayerShip(Mothership, 0.0f, 0.0f);
    missionPlayerShip(StandardFrigate, 1500.0f, 0.0f);
}

// The level's objects placed, the player's fleet brought in and the mission
// begun, as the campaign does.
void beginGame(bool startMission)
{
    missionTestBegin(6, DIRECTORY, FILE_NAME, startMission, playerFleet);
}

bool intelIn(const char* state)
{
    return missionTeamIn("FleetIntel", state);
}

bool tradersIn(const char* state)
{
    return missionTeamIn("Traders", state);
}

// The player's frigate, which the attack tests fire with.
SelectionList* playerFrigate()
{
    SelectionList* list = selListAlloc(1);
    list->numShips = 0;
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        auto* ship = static_cast<Ship*>(node->object);
        if (ship->shipType == StandardFrigate && ship->owner == &universe.players[0] && list->numShips == 0) {
            list->ship[list->numShips++] = ship;
        }
    }
    return list;
}

struct Playthrough {
    std::vector<std::string> intelStates;
    std::vector<std::string> traderStates;
    std::vector<std::string> objectives;
    std::vector<std::string> unsavable;
    std::vector<uint64_t> hashes;
    int focusedTicks = 0; // ticks with only fleet intelligence running
    int clearedTick = -1; // the field counted as cleared
    int endTick = -1;     // the "Hyperspace" objective came
    int saveTick = -1;
    std::string digestAtSave;
    size_t statesAtSave = 0;
};

void remember(std::vector<std::string>* states, const std::string& state)
{
    if (states->empty() || states->back() != state) {
        states->push_back(state);
    }
}

void observe(Playthrough* run, int tickNumber)
{
    for (const std::string& team : missionUnsavableTeams(mission06WatchTable)) {
        run->unsavable.push_back(team);
    }
    remember(&run->intelStates, missionTeamState("FleetIntel"));
    if (missionTeamState("Traders")[0] != '\0') {
        remember(&run->traderStates, missionTeamState("Traders"));
    }
    for (const char* name : {"ProtectMothership", "Hyperspace"}) {
        if (missionObjectiveExists(name) &&
            std::find(run->objectives.begin(), run->objectives.end(), name) == run->objectives.end()) {
            run->objectives.push_back(name);
        }
    }
    if (qivFocusTeam != nullptr) {
        ++run->focusedTicks;
    }
    if (run->clearedTick < 0 && qivVarRead("G_PlayerHasClearedField") != 0) {
        run->clearedTick = tickNumber;
    }
    if (missionObjectiveExists("Hyperspace")) {
        run->endTick = tickNumber;
    }
}

constexpr int PLAY_TICKS = 1300 * MISSION_TICKS_PER_SECOND;

// Ticks from..to-1 until the hyperspace objective; with a save name the game
// is saved once, two seconds after fleet intelligence entered the state.
void play(Playthrough* run, int from, int to, const char* saveName = nullptr, const char* saveState = nullptr)
{
    int saveTick = -1;
    for (int t = from; t < to && run->endTick < 0; ++t) {
        missionTickOnce();
        run->hashes.push_back(universeDigestHash());
        observe(run, t);
        if (saveName != nullptr && saveTick < 0 && run->intelStates.back() == saveState) {
            saveTick = t + 2 * MISSION_TICKS_PER_SECOND;
        }
        if (t == saveTick) {
            ASSERT_EQ(1, sgWriteGameFile(saveName));
            run->saveTick = t;
            run->digestAtSave = universeDigest();
            run->statesAtSave = run->intelStates.size();
        }
    }
}

TEST(Mission06, TheInitStartsFleetIntelligenceAndTheMissionClocks)
{
    beginGame(true);
    EXPECT_STREQ("mission06", qivLevelName);
    const AITeam* intel = qivTeamByName("FleetIntel");
    ASSERT_NE(nullptr, intel);
    EXPECT_EQ(SCRIPT_TEAM, intel->teamType);
    EXPECT_STREQ("FleetIntel", intel->fsmName);
    EXPECT_STREQ("FIIdle", intel->stateName);
    EXPECT_STREQ("", missionTeamState("Traders")) << "the traders' machine waits for their cinematic";
    EXPECT_EQ(840, qivTimerSecondsLeft("G_AsteroidTimer"));
    const int32_t technology = qivTimerSecondsLeft("G_GiveTechnology");
    EXPECT_GE(technology, 35);
    EXPECT_LE(technology, 55);
    missionTestEnd();
}

// The whole mission without a shot at the traders: the briefing, the
// technology event, the cleared field, the traders' visit and the jump.
TEST(Mission06, TheTradersComeAfterTheFieldAndTheHyperspaceObjectiveFollowsThem)
{
    beginGame(true);
    // Plasma weapons are researchable: the event opens ion weapons.
    qivTechAllowResearch("PlasmaWeapons");
    Playthrough run;
    play(&run, 0, PLAY_TICKS);
    ASSERT_GE(run.endTick, 0) << "the mission reaches its hyperspace objective";
    const std::vector<std::string> expectedIntel = {"FIIdle",
                                                    "FCIntro",
                                                    "FIProtectMothershipOpenSensors",
                                                    "FIProtectMothership",
                                                    "FIProtectMothership2",
                                                    "FIProtectMothershipPING",
                                                    "FIProtectMothershipWAITEND",
                                                    "FIIdle",
                                                    "FIResearchIonCannons",
                                                    "FIIdle",
                                                    "FIClearedField",
                                                    "FIIdle",
                                                    "FITolveniArriving",
                                                    "FIIdle",
                                                    "TradersHello",
                                                    "FIIdle",
                                                    "FCGiveUsInfo",
                                                    "FIIdle",
                                                    "TradersNebulaIsBad",
                                                    "FIIdle",
                                                    "FIModuleCharged",
                                                    "FIIdle"};
    EXPECT_EQ(expectedIntel, run.intelStates);
    const std::vector<std::string> expectedTraders = {"Watching", "NullState"};
    EXPECT_EQ(expectedTraders, run.traderStates);
    const std::vector<std::string> expectedObjectives = {"ProtectMothership", "Hyperspace"};
    EXPECT_EQ(expectedObjectives, run.objectives);
    EXPECT_EQ(1, qivObjectiveState("ProtectMothership"));
    EXPECT_EQ(1, spHyperspaceObjective);
    const std::vector<uint32_t> expectedSpeech = {0x10000A10u, 0x10001211u, 0x10001212u, 0x100012FBu, 0x10001215u,
                                                  0x100012FDu, 0x10002216u, 0x10000A17u, 0x10002218u, 0x1000121Au};
    EXPECT_EQ(expectedSpeech, missionSpeechEvents());
    EXPECT_EQ(std::vector<std::string>(), run.unsavable) << "every watch can be saved";
    EXPECT_EQ(1, qivTechResearchAllowed("IonWeapons"));
    // The field counts 840 s of play: the briefing's time does not count.
    EXPECT_NEAR(840 * MISSION_TICKS_PER_SECOND, run.clearedTick - run.focusedTicks, MISSION_TICKS_PER_SECOND);
    EXPECT_GT(run.focusedTicks, 0);
    // The short cinematic was centred on the player's mothership.
    EXPECT_EQ(1, qivSelectionCount(qivSelectionLookup("NisCentreShip")));
    EXPECT_EQ(0, univPausedByScript);
    EXPECT_EQ(nullptr, qivFocusTeam);
    missionTestEnd();
}

TEST(Mission06, SavedInsideTheBriefingItPlaysOnAsTheStraightRun)
{
    mkdir(OV_BINARY_DIR "/data/SavedGames", 0755);
    const std::string name = "SavedGames\\mission06-" + std::to_string(getpid());
    Playthrough straight;
    beginGame(true);
    play(&straight, 0, PLAY_TICKS, name.c_str(), "FIProtectMothershipPING");
    missionTestEnd();
    ASSERT_GE(straight.saveTick, 0) << "the briefing was reached";
    ASSERT_GE(straight.endTick, 0);

    Playthrough loaded;
    beginGame(false);
    const bool opened = sgOpenGameFile(name.c_str()) == 1 && sgReadGameBody() == 1;
    fileRemove(name.c_str());
    ASSERT_TRUE(opened) << "the saved mission loads";
    EXPECT_EQ("", universeDigestDifference(straight.digestAtSave, universeDigest()));
    EXPECT_STREQ("FIProtectMothershipPING", missionTeamState("FleetIntel"));
    EXPECT_EQ(1, univPausedByScript);
    EXPECT_EQ(size_t(0), missionSpeechEvents().size()) << "no line was asked for again";
    loaded.clearedTick = straight.clearedTick;
    play(&loaded, straight.saveTick + 1, PLAY_TICKS);
    EXPECT_EQ(std::vector<std::string>(straight.intelStates.begin() + std::ptrdiff_t(straight.statesAtSave) - 1,
                                       straight.intelStates.end()),
              loaded.intelStates);
    EXPECT_EQ(straight.endTick, loaded.endTick);
    EXPECT_EQ(std::vector<uint64_t>(straight.hashes.begin() + straight.saveTick + 1, straight.hashes.end()),
              loaded.hashes);
    missionTestEnd();
}

class Mission06Game : public ::testing::Test {
protected:
    void SetUp() override { beginGame(true); }
    void TearDown() override { missionTestEnd(); }
    // The traders are in place after their cinematic, as the mission brings
    // them; the closing words are due once the timer has run.
    static void tradersArrive()
    {
        ASSERT_TRUE(missionTickUntil([] { return intelIn("FIProtectMothership2"); }, 40));
        subtitleRegion1Idle = 2; // the player skips the briefing
        ASSERT_TRUE(missionTickUntil([] { return intelIn("FIIdle"); }, 5));
        callLogClear();
        qivVarDefineWith("G_Nislet60Complete", 1);
        ASSERT_TRUE(missionTickUntil([] { return tradersIn("Watching"); }, 2));
    }
};

// A skip ends the briefing at once, with everything it opened closed and
// its objective added.
TEST_F(Mission06Game, SkippingTheBriefingEndsItAtOnce)
{
    for (const char* skippedIn : {"FIProtectMothership2", "FIProtectMothershipPING"}) {
        SCOPED_TRACE(skippedIn);
        TearDown();
        SetUp();
        ASSERT_TRUE(missionTickUntil([&] { return intelIn(skippedIn); }, 60));
        EXPECT_EQ(qivTeamByName("FleetIntel"), qivFocusTeam);
        EXPECT_EQ(1, univPausedByScript);
        subtitleRegion1Idle = 2;
        missionTickSeconds(1);
        EXPECT_TRUE(intelIn("FIIdle"));
        EXPECT_EQ(nullptr, qivFocusTeam);
        EXPECT_EQ(0, univPausedByScript);
        missionTickSeconds(1);
        EXPECT_TRUE(missionObjectiveExists("ProtectMothership"));
    }
}

// Clicking the objective replays the briefing once fleet intelligence is
// idle; the replay removes the click at its end.
TEST_F(Mission06Game, ClickingTheObjectiveReplaysTheBriefing)
{
    ASSERT_TRUE(missionTickUntil([] { return missionObjectiveExists("ProtectMothership") && intelIn("FIIdle"); }, 90));
    speechRequestsClear();
    poClickMessage("ProtectMothership");
    ASSERT_TRUE(missionTickUntil([] { return intelIn("FIProtectMothershipOpenSensors"); }, 2));
    ASSERT_TRUE(missionTickUntil([] { return intelIn("FIProtectMothershipPING"); }, 30));
    EXPECT_EQ(1, univPausedByScript);
    ASSERT_TRUE(missionTickUntil([] { return intelIn("FIIdle"); }, 60));
    EXPECT_EQ(0, qivVarRead("G_CLICK_ProtectMothership"));
    EXPECT_EQ(nullptr, qivFocusTeam);
    const std::vector<uint32_t> expected = {0x10001211u, 0x10001212u};
    EXPECT_EQ(expected, missionSpeechEvents());
}

// Without ion or plasma weapons the technology event never comes; with ion
// weapons researchable it opens the larger hull drive.
TEST_F(Mission06Game, TheTechnologyEventFollowsTheWeaponsThePlayerHas)
{
    const struct {
        const char* allowed;
        const char* opened;
        const char* event;
    } rows[] = {
        {nullptr, nullptr, nullptr},
        {"IonWeapons", "MassDrive1Mt", "G_PlaySuperCapTechEvent"},
        {"PlasmaWeapons", "IonWeapons", "G_PlayIonTechEvent"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.allowed != nullptr ? row.allowed : "none");
        TearDown();
        SetUp();
        if (row.allowed != nullptr) {
            qivTechAllowResearch(row.allowed);
        }
        qivTimerAddAndRun("G_GiveTechnology", 0);
        missionTickSeconds(2);
        EXPECT_EQ(row.allowed != nullptr ? 1 : 0, qivVarRead("G_TechEventHasPlayed"));
        if (row.opened != nullptr) {
            EXPECT_EQ(1, qivTechResearchAllowed(row.opened));
            EXPECT_EQ(1, qivVarRead(row.event));
        }
        const bool driveOpened = row.opened != nullptr && std::string(row.opened) == "MassDrive1Mt";
        EXPECT_EQ(driveOpened ? 1 : 0, qivTechResearchAllowed("MassDrive1Mt")) << "only one technology opens";
    }
}

// The hull ladder: each hull opens the next step, medium guns once.
TEST_F(Mission06Game, TheHullLadderOpensOneStepAtATime)
{
    const struct {
        const char* owned;
        const char* opened;
    } rows[] = {{"Chassis1", "MassDrive10Kt"}, {"MassDrive10Kt", "Chassis2"}, {"Chassis2", "MediumGuns"}};
    for (const auto& row : rows) {
        EXPECT_EQ(0, qivTechResearchAllowed(row.opened)) << row.opened;
        qivTechGrant(row.owned);
        missionTickSeconds(1);
        EXPECT_EQ(1, qivTechResearchAllowed(row.opened)) << row.opened;
    }
    EXPECT_EQ(1, missionStored("SetMediumGuns"));
}

// The traders' screen opens 1 s after their greeting; buying the
// technology brings the closing words without the 90 s wait.
TEST_F(Mission06Game, BuyingTheTechnologyBringsTheClosingWordsEarly)
{
    tradersArrive();
    // The offer: the technology at its price, the greeting and the thanks.
    EXPECT_EQ(size_t(1), callLogCountOf("qivTraderBlock"));
    EXPECT_EQ(size_t(1), callLogCountOf("qivTechSetPrice"));
    EXPECT_EQ(size_t(1), callLogCountOf("qivTechOfferForSale"));
    EXPECT_EQ(size_t(6), callLogCountOf("qivTraderDialogue"));
    ASSERT_TRUE(missionTickUntil([] { return intelIn("TradersHello"); }, 10));
    // The tick's own steps crowd the log: it is read and emptied each tick.
    size_t opened = 0;
    ASSERT_TRUE(missionTickUntil(
        [&] {
            opened += callLogCountOf("qivTraderOpen");
            callLogClear();
            return opened == 1;
        },
        20));
    qivTechGrant("DDDFDFGFTech");
    ASSERT_TRUE(missionTickUntil([] { return intelIn("FCGiveUsInfo"); }, 10));
    EXPECT_GT(qivTimerSecondsLeft("G_TradersWaitingToTrade"), 0) << "not waited for";
    ASSERT_TRUE(missionTickUntil([] { return tradersIn("NullState"); }, 60));
    EXPECT_EQ(0, qivTimerDone("G_TradersHaveLeftTheBuilding"));
    ASSERT_TRUE(missionTickUntil([] { return missionObjectiveExists("Hyperspace"); }, 60));
}

// An attack on the traders while the closing words are due: fleet
// intelligence warns, and a player who stops within 12 s gets no
// retaliation, the closing words following once the attack has stopped; one
// who goes on is struck back at.
TEST_F(Mission06Game, AnAttackOnTheTradersBringsWarningsAndPerhapsRetaliation)
{
    for (const bool stops : {true, false}) {
        SCOPED_TRACE(stops ? "the player stops" : "the player goes on");
        TearDown();
        SetUp();
        tradersArrive();
        // After the greeting and the traders' screen.
        ASSERT_TRUE(missionTickUntil([] { return intelIn("TradersHello"); }, 10));
        ASSERT_TRUE(missionTickUntil([] { return missionStored("FleetIntel._VIFONCE007") == 1; }, 20));
        SelectionList* frigate = playerFrigate();
        ASSERT_EQ(1, frigate->numShips);
        SelectionList* traders = selListDuplicate(qivTeamShipsByName("Traders")->list, "traders", 0);
        cmdAttackShips(&universe.orders, frigate, traders);
        ASSERT_TRUE(missionTickUntil([] { return tradersIn("UnderAttackWatch"); }, 2));
        EXPECT_EQ(1, qivVarRead("G_PlayerHasAttackedTraders"));
        qivTimerAddAndRun("G_PlayFCTalkToTraders", 0); // the closing words are due
        ASSERT_TRUE(missionTickUntil([] { return intelIn("FICeaseFire"); }, 20));
        EXPECT_EQ(1, qivTimerDone("G_PlayFCTalkToTraders")) << "the closing words wait";
        if (stops) {
            cmdHaltShips(&universe.orders, frigate);
            ASSERT_TRUE(missionTickUntil([] { return tradersIn("Watching"); }, 2));
            ASSERT_TRUE(missionTickUntil([] { return intelIn("FCGiveUsInfo"); }, 14));
            ASSERT_TRUE(missionTickUntil([] { return tradersIn("NullState"); }, 60));
            EXPECT_EQ(0, qivVarRead("G_TradersObliteratePlayer"));
        } else {
            ASSERT_TRUE(missionTickUntil([] { return intelIn("TradersTellPlayer"); }, 14));
            ASSERT_TRUE(missionTickUntil([] { return tradersIn("TradersObliteratePlayer"); }, 20));
            EXPECT_EQ(1, qivVarRead("G_TradersObliteratePlayer"));
            // Striking back, the traders never leave.
            qivVarDefineWith("G_TradersAreDoneTalking", 1);
            missionTickSeconds(3);
            EXPECT_TRUE(tradersIn("TradersObliteratePlayer"));
            EXPECT_TRUE(intelIn("TradersTellPlayer"));
        }
        memRelease(traders);
        memRelease(frigate);
    }
}

// Done talking, the traders leave even while they are being attacked.
TEST_F(Mission06Game, TradersDoneTalkingLeaveEvenUnderAttack)
{
    tradersArrive();
    SelectionList* frigate = playerFrigate();
    SelectionList* traders = selListDuplicate(qivTeamShipsByName("Traders")->list, "traders", 0);
    cmdAttackShips(&universe.orders, frigate, traders);
    qivVarDefineWith("G_TradersAreDoneTalking", 1);
    missionTickSeconds(1);
    EXPECT_TRUE(tradersIn("NullState"));
    EXPECT_EQ(0, qivVarRead("G_PlayerHasAttackedTraders"));
    EXPECT_EQ(0, qivTimerDone("G_TradersHaveLeftTheBuilding")) << "the 15 s run";
    memRelease(traders);
    memRelease(frigate);
}

// The traders are healed at every script tick at which their mean health is
// below 95 percent.
TEST_F(Mission06Game, TheTradersAreHealedBelowNinetyFivePercent)
{
    tradersArrive();
    Ship* trader = qivTeamShipsByName("Traders")->list->ship[0];
    const float full = univShipStaticsOf(trader)->maxhealth;
    for (const int percent : {96, 95, 94}) {
        trader->health = full * float(percent) / 100.0f;
        missionTickSeconds(1);
        EXPECT_FLOAT_EQ(percent < 95 ? full : full * float(percent) / 100.0f, trader->health) << percent;
    }
}

} // namespace
