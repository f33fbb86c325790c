// Target-set choices and resource finders on the test universe: swarm
// targets by class and team size, the armada's fleet by score against a
// plain walk over random fleets (the unseen spread included), targets near a
// team, the resources of a volume and the nearest resource and blob against
// plain walks on random scenes, and docking spread over hosts by distance
// and busy penalty.
#include <gtest/gtest.h>

#include <vector>

#include "../support/computer_player.h"
#include "../support/stream_draws.h"
#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "ai/aiutil.h"
#include "ai/aiutilfleet.h"
#include "ai/aiutilpick.h"
#include "ai/aiutilres.h"
#include "ai/aiutiltarget.h"
#include "core/mem.h"
#include "core/rng.h"
#include "orders/cmd.h"
#include "orders/dock.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "script/volume.h"
#include "universe/bob.h"
#include "universe/coll.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univnew.h"

namespace {

// A small generator of its own, so that the scenes do not touch the game's
// streams.
struct SceneRandom {
    uint32_t state;
    uint32_t next()
    {
        // In a generator modulo a power of two the low bits repeat after very few steps, the
        // lowest one every second draw. Dropping eight of them leaves a 24-bit result.
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    // Takes one of 65536 even steps, starting at low and ending one step short of high. For -20000
    // to 20000 a step is about 0.61.
    float uniform(float low, float high) { return low + (high - low) * float(next() % 65536u) / 65536.0f; }
    // Gives 0 to n - 1. n must be positive, since 0 would divide by zero.
    int below(int n) { return int(next() % uint32_t(n)); }
};

// The tests write two pieces of shared state themselves: the global aiuEnemyFleets, pointed at
// local arrays, and computer->swarmTargets, which the picker also shortens. TearDown resets both,
// so a test that stops at a failed assertion does not pass them on.
class AiPick : public ComputerPlayerFixture {
protected:
    void SetUp() override
    {
        ComputerPlayerFixture::SetUp();
        testUniverseSampleBlobsSet();
        computer->enemy = &universe.players[0];
    }
    void TearDown() override
    {
        // Tests aim this global at their own local arrays. It is emptied before aiuFleetsEnd,
        // which would otherwise meet pointers to objects that no longer exist.
        aiuEnemyFleets = {0, nullptr};
        aiuFleetsEnd();
        memRelease(computer->swarmTargets);
        // The pointer is cleared after the release, so that the base TearDown does not find a list
        // that is already gone.
        computer->swarmTargets = nullptr;
        ComputerPlayerFixture::TearDown();
    }
    // The ship takes the race of its player and is appended at the end of contents.ships, so the
    // entries already there keep their indexes.
    Ship* make(int32_t type, int player, const Vector3& at)
    {
        Ship* made = univNewShipLinked(type, universe.players[player].race, &at, player, 2);
        contents.ships.push_back(made);
        return made;
    }
    // Accepts ships and resources alike and keeps the collision bounds in step with the position.
    // Blob membership changes only with the next collBlobsRebuild().
    static void place(UnivObject* object, const Vector3& at)
    {
        object->position = at;
        collUpdateWorldBounds(object);
    }
    // Works on a copy of the asteroid vector, so the fixture's own vectors stay unchanged:
    // asteroids first, then minor asteroids, then the single dust cloud.
    std::vector<ResourceObject*> resources() const
    {
        std::vector<ResourceObject*> all = contents.asteroids;
        all.insert(all.end(), contents.minorAsteroids.begin(), contents.minorAsteroids.end());
        all.push_back(contents.dustCloud);
        return all;
    }
    // Makes count new interceptors for player 1, 40 apart along x from the given point, and puts
    // them in an attack team. The caller ends the team with aitDeleteTeam.
    AITeam* teamOf(int count, const Vector3& at)
    {
        AITeam* team = aitNewTeam(ATTACK_TEAM);
        for (int i = 0; i < count; i++) {
            aitInsertShip(team, make(LightInterceptor, 1, vecAdd(at, {float(i) * 40.0f, 0.0f, 0.0f})));
        }
        return team;
    }
};

TEST_F(AiPick, SwarmTargetsAddOneCorvettePerSixAndOneFighterPerThreeShips)
{
    struct Case {
        // The class placed nearest to the team; all the targets chosen must be of this class.
        int32_t nearestType;
        int teamShips;
        // The first target is free and each k below the team's count adds one. Eleven ships
        // against corvettes pass 4 and 10 but not 16, giving 3; nine ships against fighters pass
        // 2, 5 and 8, giving 4.
        int expected;
    };
    // Corvettes: one more for each of k = 4, 10, 16 below the team's count;
    // fighters for k = 2, 5, 8.
    const Case cases[] = {{HeavyCorvette, 11, 3},   {HeavyCorvette, 4, 1},    {HeavyCorvette, 5, 2},
                          {HeavyCorvette, 17, 4},   {LightInterceptor, 2, 1}, {LightInterceptor, 3, 2},
                          {LightInterceptor, 6, 3}, {LightInterceptor, 9, 4}};
    for (const Case& c : cases) {
        const Vector3 home = {-30000.0f, 0.0f, 0.0f};
        AITeam* team = teamOf(c.teamShips, home);
        // Six corvettes and six fighters of player 0; the kind asked for is nearer.
        computer->swarmTargets = selListAlloc(12);
        for (int i = 0; i < 12; i++) {
            // The two classes alternate in the list, so list order cannot stand in for distance.
            // The near class lies 2000 to 3100 from home, the other 9000 to 10100, so the groups
            // do not overlap.
            const bool corvette = i % 2 == 0;
            const bool near = (corvette ? HeavyCorvette : LightInterceptor) == c.nearestType;
            const Vector3 at = vecAdd(home, {near ? 2000.0f + float(i) * 100.0f : 9000.0f + float(i) * 100.0f, 0, 0});
            Ship* target = make(corvette ? HeavyCorvette : LightInterceptor, 0, at);
            computer->swarmTargets->ship[computer->swarmTargets->numShips++] = target;
        }
        SelectionList* targets = aiuSwarmTargets(team);
        ASSERT_NE(nullptr, targets);
        EXPECT_EQ(c.expected, targets->numShips) << c.teamShips << " ships";
        for (int i = 0; i < targets->numShips; i++) {
            EXPECT_EQ(c.nearestType, targets->ship[i]->shipType);
            // A chosen ship leaves swarmTargets, so a later call cannot pick it again. With 3
            // chosen out of 12, 9 remain.
            EXPECT_FALSE(selListHasShip(computer->swarmTargets, targets->ship[i]));
        }
        EXPECT_EQ(12 - c.expected, computer->swarmTargets->numShips);
        memRelease(targets);
        memRelease(computer->swarmTargets);
        computer->swarmTargets = nullptr;
        // The ships made for this case stay in the universe. The cases are kept apart by the fresh
        // swarmTargets list, which holds only their own twelve candidates.
        aitDeleteTeam(computer, team, false);
    }
}

TEST_F(AiPick, SwarmTargetsPassOverACollectorAtTheFacingMothershipAndNeedAList)
{
    // The team stands right at player 0's mothership, so the collector placed 30 away from it
    // below is very near the team as well.
    AITeam* team = teamOf(3, ship(0)->position);
    EXPECT_EQ(nullptr, aiuSwarmTargets(team)) << "no swarm targets, no other targets";
    place(ship(1), vecAdd(ship(0)->position, {30.0f, 0.0f, 0.0f}));
    computer->swarmTargets = selListAlloc(2);
    computer->swarmTargets->ship[computer->swarmTargets->numShips++] = ship(1);
    // Ship 8 is the only usable entry. Both entries leave the list in one call: ship 8 because it
    // is chosen, the collector because it is passed over.
    computer->swarmTargets->ship[computer->swarmTargets->numShips++] = ship(8);
    SelectionList* targets = aiuSwarmTargets(team);
    ASSERT_NE(nullptr, targets);
    ASSERT_EQ(1, targets->numShips);
    EXPECT_EQ(ship(8), targets->ship[0]);
    EXPECT_EQ(0, computer->swarmTargets->numShips) << "the collector is dropped from the list too";
    memRelease(targets);
    computer->swarmTargets->ship[computer->swarmTargets->numShips++] = ship(1);
    // When the collector is all there is, the answer is null and not an empty list.
    EXPECT_EQ(nullptr, aiuSwarmTargets(team)) << "only a collector at the mothership";
    aitDeleteTeam(computer, team, false);
}

// The armada's choice by a plain walk: the drawn spread of unseen fleets and
// the mothership fleet's margin.
struct FleetChoice {
    int fleet; // -1 none
    // True when the targets come from around the enemy mothership and not from the fleet's own
    // ship list. The test tells the two apart by ship 0, which is in none of the lists it builds.
    bool mothershipNeighbourhood;
};
// Walks the fleets once. A strong mothership fleet is set aside and the others compete for the
// best score; the mothership fleet is the answer only if it beats that best by the margin.
FleetChoice referencePick(const std::vector<AIFleet>& fleets, const StreamDraws& draws, bool enemyMothership)
{
    double best = 0.0;
    int bestFleet = -1;
    double m = 0.0;
    int mothershipFleet = -1;
    int drawn = 0;
    for (size_t f = 0; f < fleets.size(); f++) {
        const AIFleet& fleet = fleets[f];
        // The score is value per strength, scaled by 500: value 3000 against strength 60 gives
        // 25000. A fleet without strength scores its plain value, which also avoids a division by
        // zero.
        const double score =
            fleet.enemyStrength == 0 ? fleet.enemyValue : fleet.enemyValue * 500.0 / fleet.enemyStrength;
        // A mothership fleet worth 5500 or less competes like the others. One above that leaves
        // the loop body before the draw below, so it takes no random number even when unseen.
        if (fleet.hasMothership != 0 && fleet.enemyValue > 5500) {
            m = score;
            mothershipFleet = int(f);
            continue;
        }
        double s = score;
        if (fleet.seen == 0) {
            // The factor runs from 2/3 up to just under 4/3. The draws are used in fleet order,
            // one for each unseen fleet, so the picker has to draw in the same order to agree.
            s *= 2.0 / 3.0 + 2.0 / 3.0 * double(draws.peek(drawn++)) / 4294967296.0;
        }
        // The strict comparison keeps the earlier of two equal fleets, and since best starts at 0
        // a fleet that scores 0 is not chosen.
        if (s > best) {
            best = s;
            bestFleet = int(f);
        }
    }
    // With a best score of 4000 the mothership fleet takes over from 6000 on. Without a mothership
    // fleet m stays 0, so any best fleet passes.
    if (bestFleet >= 0 && m < best * 1.5) {
        return {bestFleet, false};
    }
    // When the mothership fleet has won the comparison but the enemy has no mothership, the result
    // is none; the walk does not go back to bestFleet.
    if (!enemyMothership || mothershipFleet < 0) {
        return {-1, false};
    }
    return {mothershipFleet, true};
}

TEST_F(AiPick, TheArmadaFleetMatchesAPlainWalkOnRandomFleets)
{
    SceneRandom random{7};
    // All fleets share this list. Ship 12 is the computer player's own, placed between two
    // enemies, so each chosen fleet also tests that own ships are filtered out.
    SelectionList* ships = selListAlloc(3);
    ships->ship[ships->numShips++] = ship(3);
    ships->ship[ships->numShips++] = ship(12);
    ships->ship[ships->numShips++] = ship(4);
    for (int scene = 0; scene < 300; scene++) {
        std::vector<AIFleet> fleets(size_t(1 + random.below(7)));
        std::vector<AIFleet*> pointers;
        for (size_t f = 0; f < fleets.size(); f++) {
            AIFleet& fleet = fleets[f];
            fleet = {};
            // The x value encodes the index, so the returned point shows which fleet was picked
            // although their ships are the same.
            fleet.centre = {float(f) * 1000.0f, float(scene), 0.0f};
            fleet.enemyValue = random.below(9000);
            // At least one fleet in four has strength 0, so the branch without the division is
            // tested often.
            fleet.enemyStrength = random.below(4) == 0 ? 0 : random.below(60);
            fleet.seen = random.below(2);
            fleet.hasMothership = random.below(5) == 0 ? 1 : 0;
            fleet.ships = ships;
            pointers.push_back(&fleet);
        }
        // The global borrows the local vectors, so fleets must not be resized while it points
        // there. It is emptied again before they go out of scope.
        aiuEnemyFleets = {int32_t(pointers.size()), pointers.data()};
        const bool enemyMothership = scene % 3 != 0;
        Ship* const savedMothership = universe.players[0].mothership;
        if (!enemyMothership) {
            universe.players[0].mothership = nullptr;
        }
        // Built before the picker runs, so that the reference can peek at the very numbers the
        // picker will draw from this stream.
        StreamDraws draws(RNG_COMPUTER_PLAYER_STREAM);
        const FleetChoice expected = referencePick(fleets, draws, enemyMothership);
        Vector3 point = {-1.0f, -1.0f, -1.0f};
        SelectionList* targets = nullptr;
        const int32_t seen = aiuPickAttackFleet(&point, &targets);
        // Restored before the checks, because a failed ASSERT leaves the function at once and the
        // mothership would stay null.
        universe.players[0].mothership = savedMothership;
        if (expected.fleet < 0) {
            EXPECT_EQ(nullptr, targets) << "scene " << scene;
            EXPECT_EQ(0, seen);
        } else {
            const AIFleet& fleet = fleets[size_t(expected.fleet)];
            EXPECT_EQ(fleet.centre.x, point.x) << "scene " << scene;
            EXPECT_EQ(fleet.seen, seen);
            ASSERT_NE(nullptr, targets);
            EXPECT_EQ(expected.mothershipNeighbourhood, selListHasShip(targets, ship(0)) != 0);
            EXPECT_FALSE(selListHasShip(targets, ship(12))) << "own ships are never targets";
        }
        // Runs in the scenes without a choice too, where targets is still null.
        memRelease(targets);
        aiuEnemyFleets = {0, nullptr};
    }
    memRelease(ships);
}

TEST_F(AiPick, AnUnseenFleetOfValue3000WithoutStrengthScoresIn2000To4000)
{
    // A seen fleet of score s first: the unseen one wins only above s.
    SelectionList* ships = selListOfOne(ship(3));
    struct Case {
        // 1999 lies just under the unseen fleet's lowest score, 3000 * 2/3 = 2000, so every draw
        // beats it. 4000 is the upper end, which the draw does not reach, so no draw does.
        int32_t seenValue;
        bool unseenWins;
    };
    for (const Case c : {Case{1999, true}, Case{4000, false}}) {
        // The stream runs on between trials, so each trial tests another draw.
        for (int trial = 0; trial < 100; trial++) {
            AIFleet seen{};
            seen.centre = {1.0f, 0.0f, 0.0f};
            seen.enemyValue = c.seenValue;
            seen.seen = 1;
            seen.ships = ships;
            // The copy shares the ship list and the strength of 0; only centre, value and seen
            // differ, so the spread alone decides.
            AIFleet unseen = seen;
            unseen.centre = {2.0f, 0.0f, 0.0f};
            unseen.enemyValue = 3000;
            unseen.seen = 0;
            AIFleet* pointers[] = {&seen, &unseen};
            aiuEnemyFleets = {2, pointers};
            StreamDraws draws(RNG_COMPUTER_PLAYER_STREAM);
            Vector3 point{};
            SelectionList* targets = nullptr;
            aiuPickAttackFleet(&point, &targets);
            EXPECT_EQ(1, draws.count()) << "one draw, for the unseen fleet";
            EXPECT_EQ(c.unseenWins ? 2.0f : 1.0f, point.x) << "draw " << draws.peek(0);
            memRelease(targets);
        }
    }
    aiuEnemyFleets = {0, nullptr};
    memRelease(ships);
}

TEST_F(AiPick, FindTargetsTakesUpToNEnemiesOfTheBlobAndPassesOverFieldFrigates)
{
    // Player 1's ships 12 and 13 among player 0's interceptors and frigate.
    const Vector3 at = ship(3)->position;
    // Both ships go straight above ship 3, at 150 and 300 in z, so that the rebuild puts them in
    // one blob with player 0's ships.
    place(ship(12), vecAdd(at, {0.0f, 0.0f, 150.0f}));
    place(ship(13), vecAdd(at, {0.0f, 0.0f, 300.0f}));
    collBlobsRebuild();
    SelectionList* team = selListAlloc(2);
    team->ship[team->numShips++] = ship(12);
    team->ship[team->numShips++] = ship(13);
    const Blob* blob = ship(12)->blob;
    ASSERT_NE(nullptr, blob);
    int enemies = 0;
    // The enemies are counted from the blob's own member list, so the expected numbers do not
    // depend on how many ships the sample places here.
    const auto* members = reinterpret_cast<const SelectionList*>(blob->lists[BOB_ALL_SHIPS]);
    for (int i = 0; i < members->numShips; i++) {
        enemies += members->ship[i]->owner == &universe.players[0] ? 1 : 0;
    }
    ASSERT_GE(enemies, 4);
    const int32_t savedType = ship(3)->shipType;
    // Only the type field is changed, to make ship 3 look like a field frigate. The old type goes
    // back after the loop.
    ship(3)->shipType = DFGFrigate;
    // With 4 enemies, n = 3 is met by the three others, n = 4 needs ship 3 as well, and n = 5 asks
    // for more than there are and still gets 4.
    for (int n = 1; n <= enemies + 1; n++) {
        SelectionList* targets = aiuFindTargets(team, n, false);
        ASSERT_NE(nullptr, targets);
        // With room for all the blob's enemies they are all answered, the
        // field frigate too; otherwise it is passed over.
        EXPECT_EQ(n >= enemies ? enemies : n, targets->numShips) << "n " << n;
        for (int i = 0; i < targets->numShips; i++) {
            EXPECT_EQ(&universe.players[0], targets->ship[i]->owner);
            EXPECT_EQ(blob, targets->ship[i]->blob);
            EXPECT_TRUE(n >= enemies || targets->ship[i] != ship(3));
        }
        memRelease(targets);
    }
    ship(3)->shipType = savedType;
    memRelease(team);
}

TEST_F(AiPick, ResourceFindersMatchPlainWalksOnRandomScenes)
{
    SceneRandom random{11};
    const std::vector<ResourceObject*> all = resources();
    SelectionList* group = selListAlloc(2);
    group->ship[group->numShips++] = ship(12);
    group->ship[group->numShips++] = ship(13);
    // Sized for every resource, so any random sub-list below fits without another allocation.
    SelectionList* list = selListAlloc(int32_t(all.size()));
    for (int scene = 0; scene < 60; scene++) {
        for (ResourceObject* resource : all) {
            // The braces matter: an initialiser list is evaluated from left to right, so the three
            // draws land on x, y and z in the same order with every compiler.
            place(resource,
                  {random.uniform(-20000, 20000), random.uniform(-20000, 20000), random.uniform(-3000, 3000)});
            // About a third of the resources are emptied, so the search for the richest has
            // worthless entries to skip.
            resource->resourceValue = random.below(3) == 0 ? 0 : random.below(500);
        }
        place(ship(12), {random.uniform(-20000, 20000), random.uniform(-20000, 20000), 0.0f});
        place(ship(13), vecAdd(ship(12)->position, {random.uniform(-3000, 3000), 0.0f, 0.0f}));
        // Comes after the last move of the scene, since the checks below read resource->blob and
        // the blob centres.
        collBlobsRebuild();
        // Volumes: a sphere and a box at random.
        LevelVolume volume{};
        const Vector3 centre = {random.uniform(-15000, 15000), random.uniform(-15000, 15000), 0.0f};
        if (scene % 2 == 0) {
            volSphereSet(&volume, centre, random.uniform(1000, 15000));
        } else {
            volBoxSet(&volume, centre, {random.uniform(1000, 30000), random.uniform(1000, 30000), 8000.0f});
        }
        SelectionList* inside = aiuResourcesInVolume(&volume);
        int expectedInside = 0;
        for (ResourceObject* resource : all) {
            // Lying in the volume is not enough: a resource that belongs to no blob is expected to
            // be missing from the result.
            const bool in = volContainsPoint(volume, resource->position) != 0 && resource->blob != nullptr;
            expectedInside += in ? 1 : 0;
            // A null list counts as holding nothing. The cast is there because selection lists
            // store Ship pointers; only the address is compared.
            EXPECT_EQ(in, inside != nullptr && selListHasShip(inside, reinterpret_cast<Ship*>(resource)) != 0)
                << "scene " << scene;
        }
        EXPECT_EQ(expectedInside, inside == nullptr ? 0 : inside->numShips);
        memRelease(inside);
        // Nearest and richest of a random sub-list.
        list->numShips = 0;
        for (ResourceObject* resource : all) {
            if (random.below(3) != 0) {
                list->ship[list->numShips++] = reinterpret_cast<Ship*>(resource);
            }
        }
        ResourceObject* nearestExpected = nullptr;
        ResourceObject* richestExpected = nullptr;
        for (int i = 0; i < list->numShips; i++) {
            auto* r = reinterpret_cast<ResourceObject*>(list->ship[i]);
            // The nearest resource is chosen whatever its value, so an empty one can win. Squared
            // distances give the same order without a root.
            const float d = vecDistanceSquared(r->position, ship(12)->position);
            if (nearestExpected == nullptr || d < vecDistanceSquared(nearestExpected->position, ship(12)->position)) {
                nearestExpected = r;
            }
            // Only a positive value qualifies, and of equal values the first in the list stays.
            if (r->resourceValue > 0 &&
                (richestExpected == nullptr || r->resourceValue > richestExpected->resourceValue)) {
                richestExpected = r;
            }
        }
        ResourceObject* richest = reinterpret_cast<ResourceObject*>(ship(0)); // a mark that stays without value
        EXPECT_EQ(nearestExpected, aiuNearestResource(&richest, ship(12), list));
        EXPECT_EQ(richestExpected != nullptr ? richestExpected : reinterpret_cast<ResourceObject*>(ship(0)), richest);
        // The blob with resources nearest the group's centre.
        Vector3 groupCentre;
        float radius = 0.0f;
        // The distance is measured from the centre of the group and not from one of its ships; the
        // radius is a by-product that is not used.
        selCentreCompute(&groupCentre, group, &radius);
        const Blob* blobExpected = nullptr;
        float best = 0.0f;
        for (const ListNode* node = universe.blobs.head; node != nullptr; node = node->next) {
            const auto* blob = static_cast<const Blob*>(node->object);
            bool holds = false;
            for (ResourceObject* resource : all) {
                // A blob counts only if at least one resource points to it, so a nearer blob
                // holding ships alone is passed over.
                holds = holds || resource->blob == blob;
            }
            const float d = vecDistanceSquared(blob->centre, groupCentre);
            if (holds && (blobExpected == nullptr || d < best)) {
                blobExpected = blob;
                best = d;
            }
        }
        EXPECT_EQ(blobExpected, aiuNearestResourceBlob(group)) << "scene " << scene;
    }
    list->numShips = 0;
    ResourceObject* untouched = nullptr;
    EXPECT_EQ(nullptr, aiuNearestResource(&untouched, ship(12), list));
    memRelease(list);
    memRelease(group);
}

// Each condition is set alone and cleared before the next, which shows that any one of them is
// enough to make the collector busy.
TEST_F(AiPick, ACollectorIsBusyWhileCollectingDockingOrWorkingForATeam)
{
    Ship* collector = ship(10);
    EXPECT_FALSE(aiuCollectorBusy(collector));
    collector->harvestState = 1;
    EXPECT_TRUE(aiuCollectorBusy(collector));
    collector->harvestState = 0;
    collector->harvestAiState = 2;
    EXPECT_TRUE(aiuCollectorBusy(collector));
    collector->harvestAiState = 0;
    collector->flags2 |= 0x8000;
    EXPECT_TRUE(aiuCollectorBusy(collector));
    collector->flags2 &= ~0x8000u;
    collector->dockHost = ship(9);
    EXPECT_TRUE(aiuCollectorBusy(collector));
    collector->dockHost = nullptr;
}

TEST_F(AiPick, DockingSpreadsByDistanceAndBusyPenaltyAsAPlainWalk)
{
    // Hosts: player 1's mothership and three support frigates; fighters dock.
    std::vector<Ship*> hosts = {ship(9)};
    for (int i = 0; i < 3; i++) {
        hosts.push_back(make(AdvanceSupportFrigate, 1, {float(i) * 5000.0f, 20000.0f, 0.0f}));
    }
    std::vector<Ship*> fighters;
    for (int i = 0; i < 8; i++) {
        fighters.push_back(make(LightInterceptor, 1, {0.0f, 0.0f, 0.0f}));
    }
    SceneRandom random{5};
    // Mothership first, then the frigates; the reference goes through the hosts in this same
    // order, which settles ties.
    SelectionList* hostList = selListAlloc(int32_t(hosts.size()));
    for (Ship* host : hosts) {
        hostList->ship[hostList->numShips++] = host;
    }
    SelectionList* ships = selListAlloc(int32_t(fighters.size()));
    for (int scene = 0; scene < 30; scene++) {
        // The last scene's orders go first: ending them lowers the hosts' counts.
        for (Ship* fighter : fighters) {
            SelectionList* one = selListOfOne(fighter);
            cmdRemoveShipsFromOrders(&universe.orders, one);
            memRelease(one);
            // Cleared so that a host left over from the last scene cannot pass for a fresh choice.
            fighter->dockHost = nullptr;
        }
        std::vector<float> penalty;
        for (Ship* host : hosts) {
            place(host, {random.uniform(-20000, 20000), random.uniform(-20000, 20000), 0.0f});
            auto* status = static_cast<DockStatus*>(host->dockStatus);
            ASSERT_NE(nullptr, status);
            // Set only after the old orders have ended, because ending them would change the
            // count.
            status->busyCount = random.below(6);
            const int32_t room = univShipStaticsOf(host)->canHandleNumShipsDocking;
            // A host with free room costs nothing. From the point where it is full, each step adds
            // one unit: with room for 2, a count of 2 costs one BUSY_ADD_TO_DISTANCE and a count
            // of 4 costs three.
            penalty.push_back(status->busyCount >= room ? float(status->busyCount - room + 1) * BUSY_ADD_TO_DISTANCE
                                                        : 0.0f);
        }
        ships->numShips = 0;
        std::vector<Ship*> expected;
        for (Ship* fighter : fighters) {
            place(fighter, {random.uniform(-20000, 20000), random.uniform(-20000, 20000), 0.0f});
            ships->ship[ships->numShips++] = fighter;
            size_t bestHost = 0;
            float best = 0.0f;
            for (size_t h = 0; h < hosts.size(); h++) {
                // Uses mathFastSqrt and not the standard root, so that two nearly equal hosts are
                // not ordered differently by rounding. The penalties are fixed before the first
                // fighter, so a fighter sent to a host does not make it dearer for the next.
                const float score =
                    float(mathFastSqrt(double(vecDistanceSquared(fighter->position, hosts[h]->position)))) + penalty[h];
                // The first host sets the start value; after that only a strictly lower score
                // wins, so the earlier host keeps a tie.
                if (h == 0 || score < best) {
                    bestHost = h;
                    best = score;
                }
            }
            expected.push_back(hosts[bestHost]);
        }
        aiuDockSpread(ships, hostList);
        // The choice is read from dockHost, which the dock order sets on each fighter.
        for (size_t i = 0; i < fighters.size(); i++) {
            EXPECT_EQ(expected[i], fighters[i]->dockHost) << "scene " << scene << " fighter " << i;
        }
    }
    // One host takes every ship, however busy.
    static_cast<DockStatus*>(hosts[1]->dockStatus)->busyCount = 50;
    // The list is cut down in place to the one busy host. The fighters still have their hosts from
    // the last scene, so this also shows that a new order replaces the old one.
    hostList->numShips = 1;
    hostList->ship[0] = hosts[1];
    aiuDockSpread(ships, hostList);
    for (Ship* fighter : fighters) {
        EXPECT_EQ(hosts[1], fighter->dockHost);
    }
    memRelease(ships);
    memRelease(hostList);
}

} // namespace
