// The mission library's game control: the autosave's file name and its
// on-screen answer, technologies granted and allowed by name, the script's
// camera focus, the input lock, the sensors' intelligence mode and static,
// resource units, the traders' offers and prices, the hyperspace arrivals
// near a point and the gates.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "ai/aivar.h"
#include "core/lang.h"
#include "ingame/cm.h"
#include "ingame/mr.h"
#include "ingame/sm.h"
#include "ingame/tm.h"
#include "net/netcmd.h"
#include "orders/sellist.h"
#include "qiv_fixture.h"
#include "render/camcmd.h"
#include "script/hyperspacegate.h"
#include "script/qivgame.h"
#include "script/qivtrade.h"
#include "script/sp.h"
#include "ui/gp.h"
#include "ui/region.h"
#include "universe/otherstatics.h"
#include "universe/type.h"
#include "universe/univ.h"

namespace {

// Holds the last path handed to the writer. It is cleared in SetUp, so an empty string means the
// writer was not called.
std::string written;
int32_t writerAnswer = 1;

// Records the path instead of saving, and returns writerAnswer so that a test chooses between
// success (1) and failure (0).
int32_t recordingWriter(const char* fileName)
{
    written = fileName;
    return writerAnswer;
}

class GameControl : public QivFixture {
protected:
    void SetUp() override
    {
        QivFixture::SetUp();
        std::memset(netcmdMessages, 0, sizeof netcmdMessages);
        // The table entries are swapped for fixed texts so that the messages can be compared
        // whatever language is loaded. The old pointers are kept for TearDown.
        keptSaved = langStrings[strSavedGame];
        keptFailed = langStrings[strPatchUnableWriteFile];
        langStrings[strSavedGame] = "Game saved";
        langStrings[strPatchUnableWriteFile] = "Unable to write the file";
        written.clear();
    }
    void TearDown() override
    {
        // Unhooks the recorder, since the writer outlives the test object. The autosave test
        // begins by relying on there being none.
        qivAutosaveWriterSet(nullptr);
        langStrings[strSavedGame] = keptSaved;
        langStrings[strPatchUnableWriteFile] = keptFailed;
        std::memset(netcmdMessages, 0, sizeof netcmdMessages);
        tmReset();
        QivFixture::TearDown();
    }
    const char* keptSaved = nullptr;
    const char* keptFailed = nullptr;
};

TEST_F(GameControl, TheAutosaveWritesUnderTheSinglePlayerFolderAndSaysHowItWent)
{
    EXPECT_EQ(0, qivAutosave(2, "2 - Outskirts")) << "no writer, no save";
    EXPECT_EQ("", written);
    EXPECT_STREQ("", netcmdMessages[0].text);

    qivAutosaveWriterSet(recordingWriter);
    gpMissionAutosavePath[0] = '\0';
    const struct {
        int32_t number;
        const char* title;
        int32_t answer;
        int32_t saved;
        // The second row gives number 99 with a title starting with 3, so the path can only come
        // from the title. Its writer fails, which must change the message but not the restart
        // path.
        const char* message;
    } rows[] = {{2, "2 - Outskirts", 1, 1, "Game saved"}, {99, "3 - Hulk", 0, 0, "Unable to write the file"}};
    for (const auto& row : rows) {
        // Messages are cleared for each row so that the row's own answer is found at index 0.
        std::memset(netcmdMessages, 0, sizeof netcmdMessages);
        writerAnswer = row.answer;
        EXPECT_EQ(row.saved, qivAutosave(row.number, row.title));
        EXPECT_EQ(std::string("SavedGames\\SinglePlayer\\") + row.title, written) << "the number has no effect";
        EXPECT_STREQ(row.message, netcmdMessages[0].text);
        // The same path is expected in both rows: the first row stores it, and the failed save of
        // the second must leave it alone. The order of the rows matters here.
        EXPECT_STREQ("SavedGames\\SinglePlayer\\2 - Outskirts", gpMissionAutosavePath)
            << "the restart offers the latest save that was written";
    }
    gpMissionAutosavePath[0] = '\0';
}

TEST_F(GameControl, TechnologiesAreGrantedAndAllowedByName)
{
    EXPECT_EQ(0, qivTechOwned("Chassis1"));
    qivTechGrant("Chassis1");
    EXPECT_EQ(1, qivTechOwned("Chassis1"));
    // Owning and being allowed to research are separate states; both start at 0 for this
    // technology, and allowing it is checked by the second alone.
    EXPECT_EQ(0, qivTechOwned("MassDrive10Kt"));
    EXPECT_EQ(0, qivTechResearchAllowed("MassDrive10Kt"));
    qivTechAllowResearch("MassDrive10Kt");
    EXPECT_EQ(1, qivTechResearchAllowed("MassDrive10Kt"));
    // An unknown name changes nothing and owns nothing.
    const uint32_t researched = universe.players[0].research.researched;
    qivTechGrant("NoSuchTech");
    qivTechAllowResearch("NoSuchTech");
    EXPECT_EQ(researched, universe.players[0].research.researched);
    EXPECT_EQ(0, qivTechOwned("NoSuchTech"));
    EXPECT_EQ(0, qivTechResearchAllowed("NoSuchTech"));
}

TEST_F(GameControl, TheTradersOffersAndPricesReadBack)
{
    EXPECT_EQ(0, qivTechIsForSale("IonWeapons"));
    qivTechOfferForSale("IonWeapons");
    EXPECT_EQ(1, qivTechIsForSale("IonWeapons"));
    qivTechSetPrice("IonWeapons", 1250);
    EXPECT_EQ(1250, qivTechPrice("IonWeapons"));
    EXPECT_EQ(0, qivTechIsForSale("NoSuchTech"));
    qivTraderPriceScaleSet(75);
    EXPECT_EQ(75, qivTraderPriceScale());
    // Scale and price are put back to 100 so that the values set here do not reach later tests.
    qivTraderPriceScaleSet(100);
    qivTechSetPrice("IonWeapons", 100);
}

TEST_F(GameControl, TheScriptsFocusIsForcedUntilCancelledAndReachesDerelicts)
{
    universe.curPlayer = &universe.players[0];
    camCmdReset(&camCmdMain);
    qivCameraFocus(named("Collector", {1}));
    EXPECT_EQ(1, camCmdScriptFocus);
    ASSERT_NE(nullptr, camCmdFocusShips(&camCmdMain));
    EXPECT_TRUE(selListHasShip(camCmdFocusShips(&camCmdMain), ship(1)));

    // Lowered by hand, so that the 1 expected next must come from the second focus call and is not
    // left over from the first.
    camCmdScriptFocus = 0;
    qivCameraFocusFar(named("Frigate", {8}));
    EXPECT_EQ(1, camCmdScriptFocus);
    EXPECT_EQ(CAMCMD_FOCUS_CAMERA, camCmdMain.focusKind) << "the present camera is kept";
    EXPECT_TRUE(selListHasShip(camCmdFocusShips(&camCmdMain), ship(8)));

    // The list's address is kept, not its contents: an unknown derelict name must leave the very
    // same focus in place.
    const SelectionList* before = camCmdFocusShips(&camCmdMain);
    qivCameraFocusDerelict("NoSuchDerelict");
    EXPECT_EQ(before, camCmdFocusShips(&camCmdMain)) << "no derelict of the type: nothing";
    qivCameraFocusDerelict(typeDerelictName(TEST_SHIPWRECK));
    const SelectionList* wreck = camCmdFocusShips(&camCmdMain);
    ASSERT_EQ(1, wreck->numShips);
    // The focus list is typed for ships but holds a derelict here, so the two pointers are
    // compared as plain addresses.
    EXPECT_EQ(static_cast<void*>(contents.shipwreck), static_cast<void*>(wreck->ship[0]));

    // Cancelling goes back one step. The focus went from collector to frigate to shipwreck, so the
    // frigate is expected again.
    qivCameraFocusCancel();
    EXPECT_EQ(0, camCmdScriptFocus);
    EXPECT_EQ(CAMCMD_FOCUS_PREVIOUS, camCmdMain.focusKind);
    EXPECT_TRUE(selListHasShip(camCmdFocusShips(&camCmdMain), ship(8))) << "back to the frigate";

    // The focus is forced once more so that the reset has something to give back.
    qivCameraFocusFar(named("Frigate", {8}));
    qivGameControlReset();
    EXPECT_EQ(0, camCmdScriptFocus) << "a level's end gives the camera back";
    camCmdClose(&camCmdMain);
}

TEST_F(GameControl, TheInputLockLeavesTheGameViewTheMouseAndGivesItsFilterBack)
{
    Region game{};
    game.filter = MR_GAME_REGION_FILTER;
    Region* kept = mrGameRegion;
    // The global now points at a local region, so the old pointer must be restored before this
    // function ends.
    mrGameRegion = &game;
    qivGameInputLock(1);
    EXPECT_EQ(1, mrKeyInputSuspended);
    EXPECT_EQ(MR_SUSPENDED_FILTER, game.filter);
    qivGameInputLock(0);
    EXPECT_EQ(0, mrKeyInputSuspended);
    EXPECT_EQ(MR_GAME_REGION_FILTER, game.filter);
    mrGameRegion = kept;
}

TEST_F(GameControl, TheSensorsIntelligenceModeAndStatic)
{
    qivSensorsMarkScriptOpen();
    EXPECT_EQ(1, smFleetIntel);
    EXPECT_EQ(0, smOpen) << "the manager is not opened";
    const struct {
        int32_t level;
        uint32_t stored;
    } rows[] = {{160, 160u}, {0, 0u}, {-40, 0u}};
    // Negative levels are stored as 0. The stored level is unsigned, so -40 would otherwise turn
    // into a huge number.
    for (const auto& row : rows) {
        qivSensorsStatic(row.level);
        EXPECT_EQ(row.stored, smStaticLevel) << row.level;
    }
    qivGameControlReset();
}

TEST_F(GameControl, ResourceUnitsOfThePlayersAndLeftInTheUniverse)
{
    qivPlayerSetRUs(1, 750);
    EXPECT_EQ(750, qivPlayerRUs(1));
    const int32_t human = qivPlayerRUs(0);
    // These are the indexes just outside the valid range, one below 0 and one past the last
    // record. Both calls must be ignored, leaving the amounts of players 0 and 1 as they were.
    qivPlayerSetRUs(-1, 5);
    qivPlayerSetRUs(UNIV_PLAYER_RECORDS, 5);
    EXPECT_EQ(human, qivPlayerRUs(0)) << "no such player: nothing changes";
    EXPECT_EQ(750, qivPlayerRUs(1));

    // Every resource is emptied first, so the total comes only from the three set below: 400 + 250
    // + 50 = 700.
    for (ListNode* node = universe.resources.head; node != nullptr; node = node->next) {
        static_cast<ResourceObject*>(node->object)->resourceValue = 0;
    }
    EXPECT_EQ(0, qivUniverseRUsLeft());
    contents.asteroids[0]->resourceValue = 400;
    contents.asteroids[1]->resourceValue = 250;
    contents.dustCloud->resourceValue = 50;
    EXPECT_EQ(700, qivUniverseRUsLeft());
}

// A script holds the player's building (through a cinematic) and lets it go.
TEST_F(GameControl, BuildingPausedForAScriptHoldsTheConstructionManager)
{
    qivBuildingPause();
    EXPECT_EQ(1, cmBuildFrozen);
    qivBuildingResume();
    EXPECT_EQ(0, cmBuildFrozen);
}

// The hyperspace and gate calls on player 1's interceptors, stepped as the
// universe tick steps the campaign's lists.
class GameHyperspace : public GameControl {
protected:
    void SetUp() override
    {
        GameControl::SetUp();
        keptSinglePlayer = singlePlayerGame;
        singlePlayerGame = 1;
        // The delay is a global that the next departure uses up, so each test starts from 0 and
        // sets its own.
        spHyperspaceInDelay = 0.0f;
    }
    void TearDown() override
    {
        // The campaign's lists and flags are cleared before the base class takes its world down,
        // because the lists can still refer to ships of this test.
        spPendingRelease(0, 1);
        spOutListClear();
        spHyperspaceFails = 0;
        spArrivalHold = 0;
        spHyperspaceInDelay = 0.0f;
        singlePlayerGame = keptSinglePlayer;
        GameControl::TearDown();
    }
    // Steps the lists until the condition holds or the limit is reached, and returns the steps
    // taken. The condition is tested before each step, so one already true costs 0. A result below
    // the limit proves that it was met; running out is silent, so callers check afterwards.
    template <typename Done>
    static int stepUntil(Done done, int most = 2000)
    {
        int steps = 0;
        while (!done() && steps < most) {
            // The clock moves a sixteenth of a second before the lists are stepped, since
            // departures wait for a time on it. The default limit of 2000 steps is 125 seconds.
            universe.time += 1.0f / 16.0f;
            spHyperspaceListsStep();
            ++steps;
        }
        return steps;
    }
    static bool outside(const Ship* s) { return (s->flags & SOF_Hyperspace) != 0; }
    static ShipHyperspaceRecord& record(const Ship* s) { return *spShipHyperspaceRecord(s); }
    // The wing (ships 12 and 13) at the point, and gone through a gate near it.
    SelectionBuffer* wingGoneThroughGate(Vector3 at)
    {
        qivRegisterPoint("GATE1", at.x + 100.0f, at.y, at.z, 0.0f);
        ship(12)->position = at;
        ship(13)->position = at;
        SelectionBuffer* wing = named("Wing", {12, 13});
        EXPECT_EQ(1, qivShipsGateOutIfNear(wing));
        stepUntil([&] { return outside(ship(12)) && outside(ship(13)); });
        // Checked again because the stepping above may have stopped at its limit without both
        // ships being out.
        EXPECT_TRUE(outside(ship(12)) && outside(ship(13)));
        return wing;
    }
    int32_t keptSinglePlayer = 0;
};

TEST_F(GameHyperspace, AShipGoesThroughTheNearestGatePointOnlyWithinTwoThousand)
{
    const struct {
        const char* label;
        float distance;
        int32_t sent;
        // The limit is exclusive: 1999 is near enough and 2000 is not. The label must begin with
        // "gate" in either case, so "gateNorth" counts, while "NotAGate" is refused even at a
        // distance of 10.
        int ship;
    } rows[] = {
        {"GATE2", 1999.0f, 1, 12},
        {"gateNorth", 1999.0f, 1, 13},
        {"GATE2", 2000.0f, 0, 14},
        {"NotAGate", 10.0f, 0, 15},
    };
    for (const auto& row : rows) {
        // Drops the points of the row before. Otherwise the gate at 1999 from an earlier row would
        // still serve ship 14, whose own gate is at 2000.
        qivMissionCleanup();
        ship(row.ship)->position = {0.0f, 0.0f, 0.0f};
        // This far gate is registered first, so a search that took the first gate instead of the
        // nearest would fail the first two rows.
        qivRegisterPoint("GATE1", 50000.0f, 0.0f, 0.0f, 0.0f);
        qivRegisterPoint(row.label, 0.0f, row.distance, 0.0f, 0.0f);
        EXPECT_EQ(row.sent, qivShipsGateOutIfNear(named("Lead", {row.ship}))) << row.label << " " << row.distance;
        EXPECT_EQ(row.sent == 1, spShipLeavingByHyperspace(ship(row.ship))) << row.label << " " << row.distance;
        EXPECT_EQ(row.sent, record(ship(row.ship)).throughGate) << row.label << " " << row.distance;
    }
    qivMissionCleanup();
    // Ship 16 is used by no row, so it cannot already be leaving. With no points, an empty
    // selection or a null one, the answer is 0.
    EXPECT_EQ(0, qivShipsGateOutIfNear(named("Lead", {16}))) << "no points at all";
    EXPECT_EQ(0, qivShipsGateOutIfNear(named("Nobody", {})));
    EXPECT_EQ(0, qivShipsGateOutIfNear(nullptr));
}

TEST_F(GameHyperspace, GateArrivalsWaitWhileTheArrivalHoldIsUp)
{
    SelectionBuffer* wing = wingGoneThroughGate({0.0f, 0.0f, 0.0f});
    // A delay is set so that the 0 expected after the call shows that coming out of a gate
    // discards it.
    spHyperspaceInDelay = 2.0f;
    const float exit[4] = {8000.0f, -3000.0f, 500.0f, 90.0f};
    // The hold must be up before the ships are sent, so that they meet it on arriving. All four
    // values of the exit still reach each ship's record unchanged.
    qivHyperspaceArrivalHold(1);
    qivShipsGateOut(wing, exit);
    EXPECT_EQ(0.0f, spHyperspaceInDelay);
    for (const Ship* s : {ship(12), ship(13)}) {
        EXPECT_EQ(1, record(s).arriving);
        EXPECT_EQ(1, record(s).throughGate);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(exit[i], record(s).arrivalPoint[i]);
        }
    }
    // The condition is never true, so all 400 steps run, which is 25 seconds of game time. Ship 12
    // must still be in transit after them.
    stepUntil([] { return false; }, 400);
    EXPECT_EQ(1, spShipHyperspaceInTransit(ship(12))) << "held in its window";

    qivHyperspaceArrivalHold(0);
    // Fewer than 2000 steps means that the arrival ended, not that the stepping gave up. Only then
    // is the position compared with the exit.
    EXPECT_LT(stepUntil([&] { return spShipHyperspaceInTransit(ship(12)) == 0; }), 2000);
    EXPECT_FLOAT_EQ(exit[0], ship(12)->position.x);
    EXPECT_FLOAT_EQ(exit[1], ship(12)->position.y);
}

TEST_F(GameHyperspace, ATeamArrivesAtTheDistanceFromThePoint)
{
    const float point[4] = {5000.0f, 5000.0f, 0.0f, 1.0f};
    // Asked before qivCurrentTeam is set, since the call finds its team there and answers 0
    // without one.
    EXPECT_EQ(0, qivTeamHyperspaceInNear(point, 1000)) << "no current team";
    wingGoneThroughGate({0.0f, 0.0f, 0.0f});
    AITeam* team = scriptTeam("Wing");
    aitInsertShip(team, ship(12));
    aitInsertShip(team, ship(13));
    qivCurrentTeam = team;
    spHyperspaceInDelay = 2.0f;
    EXPECT_EQ(1, qivTeamHyperspaceInNear(point, 1000));
    EXPECT_EQ(0.0f, spHyperspaceInDelay);
    for (const Ship* s : {ship(12), ship(13)}) {
        const float* at = record(s).arrivalPoint;
        EXPECT_EQ(1, record(s).arriving);
        // The wing left through a gate, so its records had throughGate set; this arrival has to
        // clear it.
        EXPECT_EQ(0, record(s).throughGate) << "by hyperspace, not a gate";
        const float dx = at[0] - point[0], dy = at[1] - point[1], dz = at[2] - point[2];
        // The test fixes the distance and not the direction: each arrival point must lie 1000 from
        // the given point in space, with half a unit allowed for rounding.
        EXPECT_NEAR(1000.0f, std::sqrt(dx * dx + dy * dy + dz * dz), 0.5f);
    }
}

TEST_F(GameHyperspace, TheDelayHoldsBackOnlyTheNextDeparture)
{
    // A fixed clock makes the departure time exact. The delay is given in milliseconds, so 500
    // becomes 0.5 and the lead's step time 100.5.
    universe.time = 100.0f;
    qivHyperspaceInDelay(500);
    EXPECT_EQ(0.5f, spHyperspaceInDelay);
    AITeam* team = scriptTeam("Leaving");
    aitInsertShip(team, ship(12));
    qivCurrentTeam = team;
    qivTeamHyperspaceOut();
    EXPECT_TRUE(spShipLeavingByHyperspace(ship(12)));
    EXPECT_EQ(100.5f, record(ship(12)).stepTime) << "the team's lead leaves after the delay";
    EXPECT_EQ(0.0f, spHyperspaceInDelay) << "used once";

    // The clock has not moved and no new delay is set, so the second team's step time is the bare
    // 100.0.
    AITeam* later = scriptTeam("Later");
    aitInsertShip(later, ship(13));
    qivCurrentTeam = later;
    qivTeamHyperspaceOut();
    EXPECT_EQ(100.0f, record(ship(13)).stepTime);
}

TEST_F(GameHyperspace, ShipsLeaveThroughAGateWithoutOneNearAndTheGateIsDestroyedByItsPoint)
{
    spHyperspaceInDelay = 2.0f;
    ship(12)->position = {0.0f, 0.0f, 0.0f};
    // Ship 13 is 90000 units away from the other and no gate point is registered, yet both must
    // leave: unlike the call that looks for a near gate, this one has no distance condition.
    ship(13)->position = {90000.0f, 0.0f, 0.0f};
    qivShipsGateLeave(named("Far", {12, 13}));
    for (const Ship* s : {ship(12), ship(13)}) {
        EXPECT_TRUE(spShipLeavingByHyperspace(s));
        EXPECT_EQ(1, record(s).throughGate);
    }
    EXPECT_EQ(0.0f, spHyperspaceInDelay);
    qivShipsGateLeave(named("Nobody", {}));
    qivShipsGateLeave(nullptr);

    // The AI variables and the gate's statics are set up before a gate is created, and the end of
    // the test frees the gates before the variables.
    aivarInitAll();
    univHyperspaceGateStaticsBuild(&derelictStatics[HyperspaceGate]);
    qivRegisterPoint("GATE_East", 7000.0f, 0.0f, 0.0f, 0.0f);
    // The number of registered points is passed in; the single one labelled as a gate gives a
    // single gate.
    hyperspaceGatesCreate(qivTableCount(QIV_POINTS));
    ASSERT_EQ(1, hyperspaceGateCount());
    // One unit off on one axis is enough to miss: the gate is found by the position of its point,
    // not by nearness, and keeps standing.
    const float beside[3] = {7000.0f, 1.0f, 0.0f};
    qivGateDestroy(beside);
    EXPECT_EQ(HYPERSPACE_GATE_STANDING, hyperspaceGateAt(0)->state);
    const float at[3] = {7000.0f, 0.0f, 0.0f};
    qivGateDestroy(at);
    EXPECT_EQ(HYPERSPACE_GATE_DESTROYED, hyperspaceGateAt(0)->state);
    hyperspaceGatesFree();
    aivarFreeAll();
}

TEST_F(GameHyperspace, TheFailureAndTheHoldAreRaisedAndALevelsEndDropsTheHold)
{
    // Only the arrival hold is expected to fall with the reset. The failure flag raised here is
    // put back by the fixture's teardown.
    qivHyperspaceEffectHold();
    EXPECT_EQ(1, spHyperspaceFails);
    qivHyperspaceArrivalHold(1);
    qivGameControlReset();
    EXPECT_EQ(0, spArrivalHold);
}

} // namespace
