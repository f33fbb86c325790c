// The end-of-mission jump on the test universe in a single-player game: the
// roll call (who goes, who stays), the departures in their order (the
// mothership's window first and its closing last), the white-out, the next
// mission loaded while the fleet waits in hyperspace, the fleet's arrival in
// formation at the new mission's start point and the new mission's script;
// the jump's refusals, the strike craft that holds the roll call, the abort
// and the failing jump.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "ai/aiplayer.h"
#include "ai/aivar.h"
#include "core/calllog.h"
#include "core/maingame.h"
#include "core/mem.h"
#include "core/vecmath.h"
#include "ingame/mr.h"
#include "missions/missions.h"
#include "orders/cmd.h"
#include "orders/parade.h"
#include "orders/sellist.h"
#include "script/hyperspacewindow.h"
#include "script/qiv.h"
#include "script/sp.h"
#include "script/tut.h"
#include "tests/support/fake_gl.h"
#include "tests/support/test_universe.h"
#include "ui/fe.h"
#include "ui/hr.h"
#include "ui/region.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdeath.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

namespace {

int secondMissionInits = 0;
void secondMissionInit()
{
    ++secondMissionInits;
}
void secondMissionWatch()
{
}
const MissionScript SECOND_MISSION = {"mission02", secondMissionInit, secondMissionWatch, nullptr, 0};

class CampaignJump : public TestUniverseFixture {
protected:
    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        testUniverseSampleBlobsSet();
        // The roll call forms its capital ships into the mothership's parade.
        paradeScriptsLoad();
        // The game view the input lock restricts.
        keptGameRegion = mrGameRegion;
        mrGameRegion = &gameRegion;
        kept = spCampaignState;
        singlePlayerGame = 1;
        // The objectives' window registers with the front end.
        ASSERT_EQ(0, regionInit()); // the loading screen draws while the next mission loads
        ASSERT_EQ(0, feInit());
        aivarInitAll();
        spLevelReset();
        spCampaignState.missionNumber = 1;
        spCampaignState.hyperspaceAllowed = 1;
        missionScriptSlotSet(1, &SECOND_MISSION);
        secondMissionInits = 0;
        mothership = contents.motherships[0];
        // The ships that would have to dock first are gone: the fleet is the
        // mothership and two capital ships, one near, one beyond the roll
        // call's range.
        for (int index = 1; index < TEST_SHIPS_PER_PLAYER; ++index) {
            univDestroyShipNow(contents.ships[size_t(index)]);
        }
        const Vector3 near = {mothership->position.x, mothership->position.y + 2400.0f, 0.0f};
        destroyer = univNewShipLinked(MissileDestroyer, R1, &near, 0, 2);
        const Vector3 far = {mothership->position.x + 3500.0f, mothership->position.y, 0.0f};
        straggler = univNewShipLinked(MissileDestroyer, R1, &far, 0, 2);
    }
    void TearDown() override
    {
        missionScriptSlotSet(1, nullptr);
        qivMissionCleanup();
        spGameInputUnlock();
        // As at the game's end: the roll-call screen and its file go.
        spRollCallScreenUnload();
        mrGameRegion = keptGameRegion;
        aivarFreeAll();
        singlePlayerGame = 0;
        TestUniverseFixture::TearDown();
        spCampaignState = kept;
        regionExit();
    }
    static const ShipHyperspaceRecord& record(const Ship* ship) { return *spShipHyperspaceRecord(ship); }
    static void tick() { univTickUpdate(UNIV_TICK_SECONDS); }
    // The parade's stations do not hold the roll call's heading: the capital
    // ships are let go of it so that the roll call alone turns them.
    void letGoOfParade() const
    {
        SelectionList* capital = selListAlloc(2);
        capital->ship[capital->numShips++] = destroyer;
        capital->ship[capital->numShips++] = straggler;
        cmdRemoveShipsFromOrders(&universe.orders, capital);
        memRelease(capital);
    }
    // The next mission's load draws its loading screen and resets the
    // background.
    FakeGL gl;
    Region gameRegion{};
    Region* keptGameRegion = nullptr;
    SpCampaignState kept{};
    Ship* mothership = nullptr;
    Ship* destroyer = nullptr;
    Ship* straggler = nullptr;
};

bool inUniverse(const Ship* ship)
{
    for (const ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        if (node->object == ship) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST_F(CampaignJump, TheFleetLeavesInOrderAndArrivesInTheNextMission)
{
    const std::vector<Ship*> fleet = {mothership, destroyer, straggler};
    ASSERT_EQ(2, spHyperspaceStart());
    EXPECT_EQ(0, spCampaignState.hyperspaceAllowed) << "the permission is used up";
    EXPECT_NE(0u, mothership->flags2 & SP_SHIP2_GOES);
    EXPECT_EQ(0u, straggler->flags2 & SP_SHIP2_GOES) << "beyond the range it has to come in first";
    EXPECT_EQ(SP_LOCK_INTERFACE, spInputLockFlags);
    ASSERT_NE(nullptr, destroyer->order);
    EXPECT_EQ(ORDER_PARADE, destroyer->order->type) << "the capital ships parade around the mothership";
    letGoOfParade();
    int stragglerFlaggedAt = -1;

    std::vector<int32_t> states = {2};
    std::map<const Ship*, float> opened;
    std::map<const Ship*, float> gone;
    float lastTime = universe.time;
    bool timeRanOn = true;
    bool sawNextMission = false;
    for (int ticks = 0; ticks < 6000 && spCampaignState.hyperspaceState != 0; ++ticks) {
        tick();
        timeRanOn = timeRanOn && universe.time > lastTime;
        lastTime = universe.time;
        if (states.back() != spCampaignState.hyperspaceState) {
            states.push_back(spCampaignState.hyperspaceState);
        }
        if (stragglerFlaggedAt < 0 && (straggler->flags2 & SP_SHIP2_GOES) != 0) {
            stragglerFlaggedAt = ticks;
            EXPECT_LT(vecDistanceSquared(straggler->position, mothership->position), 3000.0f * 3000.0f);
            EXPECT_GT(vecDistanceSquared(straggler->position, mothership->position), 2900.0f * 2900.0f)
                << "it joins the roll call once within the range";
        }
        for (Ship* ship : fleet) {
            const ShipHyperspaceRecord& r = record(ship);
            if (spCampaignState.hyperspaceState == 4 && r.windowState != HS_WINDOW_NONE && !opened.count(ship)) {
                opened[ship] = universe.time;
            }
            if (r.windowState == HS_WINDOW_GONE && !gone.count(ship) && spCampaignState.missionNumber == 1) {
                gone[ship] = universe.time;
            }
        }
        if (!sawNextMission && spCampaignState.missionNumber == 2) {
            sawNextMission = true;
            // The fleet waits in hyperspace while the new mission is loaded;
            // everything left in the old one is gone.
            EXPECT_EQ(3u, spPendingList.count);
            for (Ship* ship : fleet) {
                EXPECT_NE(0u, ship->flags & SOF_Hyperspace);
                EXPECT_EQ(ship->shipType == Mothership ? univShipStaticsOf(ship)->maxhealth : ship->health,
                          ship->health);
            }
            for (const ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
                EXPECT_EQ(&universe.players[1], static_cast<const Ship*>(node->object)->owner)
                    << "only the new mission's ships";
            }
            EXPECT_EQ(R2, universe.players[1].race);
            EXPECT_NE(nullptr, universe.players[1].aiPlayer);
        }
    }
    EXPECT_EQ((std::vector<int32_t>{2, 3, 4, 5, 6, 7, 0}), states);
    EXPECT_TRUE(timeRanOn) << "universe time runs on across the missions";
    ASSERT_TRUE(sawNextMission);
    // The mothership's window opens first, the others 3 to 3.2 s later; it
    // closes behind the mothership last.
    ASSERT_EQ(3u, opened.size());
    ASSERT_EQ(3u, gone.size());
    for (Ship* ship : {destroyer, straggler}) {
        EXPECT_GE(opened[ship] - opened[mothership], 3.0f - 1e-3f);
        EXPECT_LE(opened[ship] - opened[mothership], 3.2f + 0.07f);
        EXPECT_LE(gone[ship], gone[mothership]);
    }
    // The fleet is back, in the formation it left in, around the start point.
    float start[4];
    ASSERT_EQ(1, spStartPointGet(start));
    for (Ship* ship : fleet) {
        EXPECT_TRUE(inUniverse(ship));
        EXPECT_EQ(0u, ship->flags & SOF_Hyperspace);
        EXPECT_EQ(0u, ship->flags2 & SHIP2_Hyperspacing);
        EXPECT_EQ(SP_TRANSIT_IDLE, record(ship).transitStep);
    }
    EXPECT_NEAR(start[0], mothership->position.x, 1.0f);
    EXPECT_NEAR(start[1], mothership->position.y, 1.0f);
    EXPECT_NEAR(2400.0f, std::sqrt(vecDistanceSquared(destroyer->position, mothership->position)), 50.0f);
    EXPECT_EQ(0u, spPendingList.count);
    EXPECT_EQ(1, secondMissionInits) << "the new mission's script starts once the fleet has arrived";
    EXPECT_EQ(0, spInputLockFlags);
    EXPECT_EQ(0, spBetweenMissions);
}

TEST_F(CampaignJump, WithoutPermissionOrMothershipTheJumpIsRefused)
{
    spCampaignState.hyperspaceAllowed = 0;
    EXPECT_EQ(0, spHyperspaceStart());
    EXPECT_EQ(0, spCampaignState.hyperspaceState);
    spCampaignState.hyperspaceAllowed = 1;
    universe.players[0].mothership = nullptr;
    EXPECT_EQ(0, spHyperspaceStart());
    EXPECT_EQ(0, spCampaignState.hyperspaceState);
    EXPECT_EQ(0, spCampaignState.hyperspaceAllowed) << "asking used the permission up";
}

TEST_F(CampaignJump, AStrikeCraftOutsideHoldsTheRollCallAndAnAbortEndsIt)
{
    const Vector3 at = {mothership->position.x, mothership->position.y + 900.0f, 0.0f};
    Ship* fighter = univNewShipLinked(LightInterceptor, R1, &at, 0, 2);
    ASSERT_EQ(2, spHyperspaceStart());
    EXPECT_NE(nullptr, feTopScreenRegionFind("GoNowHyperspace")) << "the roll-call screen is open";
    for (int ticks = 0; ticks < 40; ++ticks) {
        tick();
    }
    EXPECT_EQ(2, spCampaignState.hyperspaceState);
    EXPECT_GT(spCampaignState.shipsRemaining, 0);
    // A second request during the roll call changes nothing.
    spCampaignState.hyperspaceAllowed = 1;
    EXPECT_EQ(2, spHyperspaceStart());
    AbortHyperspace(nullptr, nullptr);
    EXPECT_EQ(0, spCampaignState.hyperspaceState);
    EXPECT_EQ(nullptr, feTopScreenRegionFind("GoNowHyperspace")) << "the abort closes the screen";
    EXPECT_EQ(0, spCampaignState.hyperspaceAllowed) << "only a new objective gives the jump back";
    EXPECT_EQ(0, spHyperspaceStart());
    (void)fighter;
}

TEST_F(CampaignJump, AnAbortedLoadOfTheNextMissionBuildsNothingAndGoesBackToTheMenu)
{
    spNextMissionPending = 1;
    hrLoadAborted = 1;
    spNextMission();
    hrLoadAborted = 0;
    EXPECT_EQ(1, mainLoadAborted) << "the universe tick returns to the main menu";
    mainLoadAborted = 0;
    EXPECT_EQ(2, spCampaignState.missionNumber);
    EXPECT_EQ(0, spNextMissionPending);
    EXPECT_EQ(0u, universe.ships.count) << "the new mission's ships are not read";
    universe.players[0].mothership = nullptr;
}

TEST_F(CampaignJump, AFailingJumpOpensAndClosesTheWindowsAndEveryShipStays)
{
    spCampaignState.hyperspaceFails = 1;
    const Vector3 before = mothership->position;
    const int32_t failures = tutGameMessageCount("Game_HyperspaceFailed");
    ASSERT_EQ(2, spHyperspaceStart());
    letGoOfParade();
    for (int ticks = 0; ticks < 3000 && spCampaignState.hyperspaceState != 0; ++ticks) {
        tick();
    }
    EXPECT_EQ(0, spCampaignState.hyperspaceState);
    EXPECT_EQ(0, spCampaignState.hyperspaceFails) << "the failure is used up";
    EXPECT_EQ(failures + 1, tutGameMessageCount("Game_HyperspaceFailed"));
    for (Ship* ship : {mothership, destroyer, straggler}) {
        EXPECT_TRUE(inUniverse(ship));
        EXPECT_EQ(SP_TRANSIT_IDLE, record(ship).transitStep);
    }
    EXPECT_EQ(0u, spPendingList.count);
    EXPECT_EQ(1, spCampaignState.missionNumber);
    EXPECT_NEAR(before.x, mothership->position.x, 500.0f);
    EXPECT_EQ(0, spInputLockFlags);
}
