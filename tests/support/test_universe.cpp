// The test universe.
#include "test_universe.h"

#include <cstring>

#include "audio/speech.h"
#include "core/bigfile.h"
#include "core/calllog.h"
#include "core/file.h"
#include "core/list.h"
#include "effects/cloud.h"
#include "effects/neb.h"
#include "orders/dock.h"
#include "orders/sel.h"
#include "universe/bob.h"
#include "universe/otherstatics.h"
#include "universe/staticsload.h"
#include "universe/univ.h"
#include "universe/univcaps.h"
#include "universe/univnew.h"
#include "universe/univstats.h"
#include "universe/univtick.h"

// Only marks the record. The marked ones are loaded together later, by univStaticsLoadMarked.
static void testNeed(ObjStatics* record)
{
    record->loadFlags |= STATICS_NEEDED;
}

// The program's blob settings while a test universe is up: a test may set
// its own for that universe, and they go with it.
static BobProperties testUniverseBobsKept;

// Comes first, then testUniverseBuild if the test wants objects, and testUniverseStop at the end.
// A failed ASSERT returns from this function at once and leaves the later steps undone, so a
// caller that goes on must check for the failure itself.
void testUniverseStart()
{
    // Taken before the first check that can return early, so testUniverseStop has the right
    // settings to put back even after a failed start.
    testUniverseBobsKept = univBobProperties;
    ASSERT_TRUE(fileBasePathSet(OV_BINARY_DIR "/data/"));
    ASSERT_EQ(1, bigFileArchivesOpen("Ostravine.big", nullptr));
    univModuleInit();
    // Marked for both races, so these 26 types make 52 records. Each type in the fleet of
    // testUniverseBuild has to be in this list.
    const int32_t types[] = {Mothership,       ResourceCollector, LightInterceptor,      StandardFrigate,
                             MinelayerCorvette, Probe,            SalCapCorvette,        AdvanceSupportFrigate,
                             ResearchShip,     LightCorvette,     HeavyCorvette,         MultiGunCorvette,
                             HeavyInterceptor, AttackBomber,      CloakedFighter,        LightDefender,
                             MissileDestroyer, IonCannonFrigate, DFGFrigate,        RepairCorvette,
                             Carrier,          HeavyCruiser,     StandardDestroyer,     DDDFrigate,
                             Drone,            ProximitySensor};
    for (int32_t race : {R1, R2}) {
        for (int32_t type : types) {
            testNeed(univShipStatics(type, race));
        }
    }
    testNeed(&asteroidStatics[0]);
    testNeed(&asteroidStatics[1]);
    testNeed(&asteroidStatics[2]);
    testNeed(&dustcloudStatics[0]);
    testNeed(&derelictStatics[TEST_SHIPWRECK]);
    univStaticsLoadMarked(false);
    // The check covers the ship records only; the asteroids, the dust cloud and the shipwreck are
    // marked and loaded without one.
    for (int32_t race : {R1, R2}) {
        for (int32_t type : types) {
            ASSERT_TRUE(univShipStatics(type, race)->loadFlags & STATICS_LOADED) << type << " of race " << race;
        }
    }
    // Clears every player slot, so no mothership pointer from an earlier universe remains. The
    // loop below then fills in the two players in use.
    std::memset(static_cast<void*>(universe.players), 0, sizeof universe.players);
    universe.numPlayers = 2;
    for (uint16_t index = 0; index < 2; ++index) {
        universe.players[index].index = index;
        universe.players[index].race = index == 0 ? R1 : R2;
    }
    univCurPlayerSet(0);
    univStatsClear();
    callLogClear();
    speechRequestsClear();
}

// Needs the players' races from testUniverseStart. The objects are appended to contents, so it
// should come in empty. Player 0's ships come first, and player 1's begin at index
// TEST_SHIPS_PER_PLAYER.
void testUniverseBuild(TestUniverse* contents)
{
    const int32_t fleet[TEST_SHIPS_PER_PLAYER] = {Mothership,       ResourceCollector, ResourceCollector,
                                                  LightInterceptor, LightInterceptor,  LightInterceptor,
                                                  LightInterceptor, LightInterceptor,  StandardFrigate};
    for (uint16_t player = 0; player < 2; ++player) {
        const float side = player == 0 ? -5000.0f : 5000.0f;
        for (int index = 0; index < TEST_SHIPS_PER_PLAYER; ++index) {
            // The two fleets stand 10000 apart along x, each in a row along y with 300 between
            // ships: the ship at index 3 is at y = 900.
            const Vector3 position = {side, float(index) * 300.0f, 0.0f};
            Ship* ship = univNewShipLinked(fleet[index], universe.players[player].race, &position, player, 2);
            univCapsShipAdded(ship, &universe.players[player]);
            contents->ships.push_back(ship);
            if (fleet[index] == Mothership) {
                contents->motherships[player] = ship;
                // The player's own record must name the mothership too, as testUniverseStart left
                // it zero.
                universe.players[player].mothership = ship;
            }
        }
    }
    // These stand at x = 0, 800 and 1600, on the opposite side in y from the minor asteroids
    // below.
    for (int index = 0; index < 3; ++index) {
        const Vector3 position = {float(index) * 800.0f, 4000.0f, 0.0f};
        contents->asteroids.push_back(univNewAsteroid(2, &position));
    }
    for (int index = 0; index < 2; ++index) {
        const Vector3 position = {float(index) * 200.0f, -4000.0f, 100.0f};
        contents->minorAsteroids.push_back(univNewAsteroid(0, &position));
    }
    const Vector3 cloudAt = {0.0f, 0.0f, 3000.0f};
    contents->dustCloud = univNewDustCloud(0, &cloudAt);
    const Vector3 wreckAt = {1000.0f, 1000.0f, -2000.0f};
    contents->shipwreck = univNewDerelictOfType(TEST_SHIPWRECK, &wreckAt);
    // Drops whatever building the universe logged or queued, so a test sees only what it causes
    // itself.
    speechQueuesReset();
    callLogClear();
    speechRequestsClear();
}

// Call it after testUniverseStart. Called earlier, these values would be kept as the program's own
// settings and put back by testUniverseStop.
void testUniverseSampleBlobsSet()
{
    univBobProperties = {0.00000001f, 0.0000001f, 2000.0f, 1000.0f, 12000.0f, 12000.0f, 1.0f, 1.0f, 100.0f};
}

void testUniverseStop()
{
    // As the game's end: the clouds' lightning, the nebulae (a loaded game
    // brings its own), the selections and the blob settings the test set go
    // with the universe.
    cloudResetForGame();
    nebModuleClose();
    // The game's objects go while the universe module is still open; the module, the archives and
    // the data path follow, in the reverse of the order in which testUniverseStart set them up.
    univTearDownGame();
    selReset();
    univModuleClose();
    bigFileArchivesClose();
    fileBasePathSet("");
    speechQueuesReset();
    callLogClear();
    speechRequestsClear();
    // Puts back the copy made by testUniverseStart, so each stop must follow a start.
    univBobProperties = testUniverseBobsKept;
}

// Ties one slave to a master by hand. The ships keep pointers to the caller's link records, which
// must therefore outlive their use, and masterLink's slave list must be initialized before the
// call. Calling again with the same master and a new slave, link and node adds another slave to
// the group.
void testResearchGroupLink(Ship* master, ResearchLink* masterLink, Ship* slave, ResearchLink* slaveLink,
                           ListNode* slaveNode)
{
    masterLink->linkFlags = RESEARCH_LINK_MASTER;
    // The master's link names the master itself, so following the master pointer from either
    // ship's link leads to the same ship.
    masterLink->master = master;
    slaveLink->linkFlags = RESEARCH_LINK_SLAVE;
    slaveLink->master = master;
    listAppend(&masterLink->slaves, slaveNode, slave);
    master->researchLink = masterLink;
    slave->researchLink = slaveLink;
    master->flags |= SOF_Grouped;
    slave->flags |= SOF_Grouped;
}
