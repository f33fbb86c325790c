// The digest scenarios and their runner.
#include "digest_scenarios.h"

#include <algorithm>
#include <iterator>

#include "ai/aiplayer.h"
#include "ai/aivar.h"
#include "core/maingame.h"
#include "core/mem.h"
#include "core/rng.h"
#include "core/tweakfiles.h"
#include "core/vecmath.h"
#include "effects/neb.h"
#include "ingame/cm.h"
#include "ingame/rm.h"
#include "net/netglue.h"
#include "orders/cmd.h"
#include "orders/cmdentry.h"
#include "orders/dock.h"
#include "orders/harvest.h"
#include "orders/sellist.h"
#include "orders/tactics.h"
#include "script/sp.h"
#include "shiptypes/salcap.h"
#include "tests/support/flying_scene.h"
#include "tests/support/game_start.h"
#include "tests/support/start_up_scripts.h"
#include "tests/support/test_universe.h"
#include "tests/support/tweak_kept.h"
#include "tests/support/universe_digest.h"
#include "universe/aitrack.h"
#include "universe/bob.h"
#include "universe/gun.h"
#include "universe/otherstatics.h"
#include "universe/shipstatics.h"
#include "universe/staticsload.h"
#include "universe/univ.h"
#include "universe/univdamage.h"
#include "universe/univdeath.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

struct DigestRun {
    const DigestObserver* observer;
    int ticks;
    bool stopped;
};

bool digestTick(DigestRun* run)
{
    if (run->stopped) {
        return false;
    }
    univTickUpdate(UNIV_TICK_SECONDS);
    ++run->ticks;
    run->stopped = !(*run->observer)(run->ticks);
    return !run->stopped;
}

namespace {

Vector3 centreOf(const SelectionList* ships)
{
    Vector3 sum = {0.0f, 0.0f, 0.0f};
    for (int32_t i = 0; i < ships->numShips; ++i) {
        const Vector3& p = ships->ship[i]->position;
        sum = {sum.x + p.x, sum.y + p.y, sum.z + p.z};
    }
    const float share = 1.0f / float(ships->numShips);
    return {sum.x * share, sum.y * share, sum.z * share};
}

// Scenarios keep ships by ID: a ship that died is freed with its record.
// The ship of the ID while it lives, else null.
Ship* living(uint16_t id)
{
    Ship* ship = univShipFromId(id, true);
    return ship != nullptr && (ship->flags & SOF_Dead) == 0 ? ship : nullptr;
}

std::vector<uint16_t> idsOf(const std::vector<Ship*>& ships)
{
    std::vector<uint16_t> ids;
    for (const Ship* ship : ships) {
        ids.push_back(ship->shipId);
    }
    return ids;
}

bool anyUnderOrder(const std::vector<uint16_t>& ids)
{
    return std::any_of(ids.begin(), ids.end(), [](uint16_t id) {
        const Ship* ship = living(id);
        return ship != nullptr && ship->order != nullptr;
    });
}

// 300 ships of both players fly between shared rally points and collide; a
// quarter of the way through, every seventh ship that still lives is killed.
void playCollisionScene(DigestRun* run, TestUniverse*)
{
    constexpr int TICKS = 320;
    FlyingScene scene;
    sceneCreate(&scene, 300, 1500.0f);
    univContactsClear();
    for (int tick = 0; tick < TICKS; ++tick) {
        if (tick == TICKS / 4) {
            for (size_t index = 0; index < scene.ships.size(); index += 7) {
                if (Ship* ship = sceneShip(&scene, index)) {
                    univMarkObjectDying(ship, int32_t(index % 18));
                }
            }
        }
        sceneSteer(&scene);
        if (!digestTick(run)) {
            return;
        }
    }
}

// Player 0's mixed group (collectors, interceptors, a frigate) gets one move
// order across the map and flies until the order is done.
void playMoveGroup(DigestRun* run, TestUniverse* contents)
{
    constexpr int MOST_TICKS = 1600;
    testUniverseSampleBlobsSet();
    SelectionList* ships = selListAlloc(TEST_SHIPS_PER_PLAYER);
    std::vector<uint16_t> group;
    for (int index = 1; index < TEST_SHIPS_PER_PLAYER; ++index) {
        Ship* ship = contents->ships[size_t(index)];
        ships->ship[ships->numShips++] = ship;
        group.push_back(ship->shipId);
    }
    cmdMoveShips(&universe.orders, ships, centreOf(ships), {2000.0f, 1500.0f, 0.0f});
    memRelease(ships);
    for (int tick = 0; tick < MOST_TICKS && anyUnderOrder(group); ++tick) {
        if (!digestTick(run)) {
            return;
        }
    }
}

// Groups of eight of both players, close enough to share blobs, each sent to
// the far end of its leg and back as soon as all its ships have arrived.
void playGroupsBackAndForth(DigestRun* run, TestUniverse*)
{
    constexpr int TICKS = 900;
    constexpr int GROUPS = 8;
    constexpr int32_t FLEET[8] = {ResourceCollector, ResourceCollector, LightInterceptor, LightInterceptor,
                                  LightInterceptor,  LightInterceptor,  LightInterceptor, StandardFrigate};
    const Vector3 legs[] = {
        {3000.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 3000.0f}, {1800.0f, 2400.0f, 0.0f}, {-1800.0f, 0.0f, -2400.0f}};
    testUniverseSampleBlobsSet();
    struct Group {
        std::vector<uint16_t> ships;
        Vector3 home;
        Vector3 away;
        bool outbound = false;
    };
    std::vector<Group> groups(GROUPS);
    for (int g = 0; g < GROUPS; ++g) {
        Group& group = groups[size_t(g)];
        const uint16_t player = uint16_t(g & 1);
        group.home = {float(g % 4) * 4000.0f - 6000.0f, float(g / 4) * 5000.0f - 2500.0f, float(g % 3) * 1500.0f};
        const Vector3& leg = legs[size_t(g) % std::size(legs)];
        group.away = {group.home.x + leg.x, group.home.y + leg.y, group.home.z + leg.z};
        for (int slot = 0; slot < 8; ++slot) {
            const Vector3 at = {group.home.x, group.home.y + float(slot) * 300.0f, group.home.z};
            group.ships.push_back(
                univNewShipLinked(FLEET[slot], universe.players[player].race, &at, player, 2)->shipId);
        }
    }
    SelectionList* scratch = selListAlloc(8);
    for (int tick = 0; tick < TICKS; ++tick) {
        for (Group& group : groups) {
            if (anyUnderOrder(group.ships)) {
                continue;
            }
            scratch->numShips = 0;
            for (uint16_t id : group.ships) {
                if (Ship* ship = living(id)) {
                    scratch->ship[scratch->numShips++] = ship;
                }
            }
            if (scratch->numShips == 0) {
                continue;
            }
            group.outbound = !group.outbound;
            cmdMoveShips(&universe.orders, scratch, centreOf(scratch), group.outbound ? group.away : group.home);
        }
        if (!digestTick(run)) {
            break;
        }
    }
    memRelease(scratch);
}

// A lattice of 512 ships of both players 1,100 apart, too far apart to share
// blobs and away from the test universe's objects, each drifting around its
// own place: the blob rebuilds sweep hundreds of blobs through the neighbour
// index.
void playDenseFleet(DigestRun* run, TestUniverse*)
{
    constexpr int TICKS = 160;
    constexpr int SIDE = 8;
    testUniverseSampleBlobsSet();
    std::vector<uint16_t> ships;
    const float half = float(SIDE - 1) * 550.0f;
    for (int index = 0; index < SIDE * SIDE * SIDE; ++index) {
        const Vector3 at = {float(index % SIDE) * 1100.0f - half + 40000.0f,
                            float((index / SIDE) % SIDE) * 1100.0f - half,
                            float(index / (SIDE * SIDE)) * 1100.0f - half};
        const uint16_t player = uint16_t(index & 1);
        ships.push_back(univNewShipLinked(LightInterceptor, universe.players[player].race, &at, player, 2)->shipId);
    }
    for (int tick = 0; tick < TICKS; ++tick) {
        for (size_t index = 0; index < ships.size(); ++index) {
            Ship* ship = living(ships[index]);
            if (ship == nullptr) {
                continue;
            }
            // Out along one of three axes for 40 ticks, then back.
            const float sign = (tick / 40 + int(index)) % 2 == 0 ? 1.0f : -1.0f;
            const int axis = int(index % 3);
            const Vector3 velocity = {axis == 0 ? 60.0f * sign : 0.0f, axis == 1 ? 60.0f * sign : 0.0f,
                                      axis == 2 ? 60.0f * sign : 0.0f};
            Vector3 heading = velocity;
            vecUnitize(&heading);
            aitrackTurnToHeading(ship, &heading, 0.95f, 0.0f, 0.0f, AITRACK_NO_ROLL);
            aitrackVelocity(ship, &velocity);
        }
        if (!digestTick(run)) {
            return;
        }
    }
}

// Gives the ship a per-gun target list (freed with the ship).
void gunTargetsGive(Ship* ship)
{
    const int32_t guns = ship->guns != nullptr ? static_cast<ShipGunSet*>(ship->guns)->numGuns : 0;
    auto* targets =
        static_cast<ShipGunTargets*>(memAlloc(sizeof(ShipGunTargets) + sizeof(UnivObject*) * size_t(guns), 0));
    targets->numTargets = guns;
    for (int32_t i = 0; i < guns; ++i) {
        targets->target[i] = nullptr;
    }
    ship->gunTargets = targets;
}

// Each player's missile destroyer and minelayer corvette aim every gun at the
// nearest of the enemy's interceptors, which fly to and fro in front of them:
// missiles chase and hit, mines drift and chase, bullets fly, ships die.
void playMissilesAndMines(DigestRun* run, TestUniverse* contents)
{
    constexpr int TICKS = 900;
    testUniverseSampleBlobsSet();
    for (int32_t race : {R1, R2}) {
        univShipStatics(MissileDestroyer, race)->loadFlags |= STATICS_NEEDED;
        missileStatics[race].loadFlags |= STATICS_NEEDED;
        mineStatics[race].loadFlags |= STATICS_NEEDED;
    }
    univStaticsLoadMarked(false);
    std::vector<Ship*> made;
    std::vector<uint16_t> targets[2];
    for (uint16_t player = 0; player < 2; ++player) {
        const float side = player == 0 ? -2500.0f : 2500.0f;
        const int32_t race = universe.players[player].race;
        const Vector3 destroyerAt = {side, -1500.0f, 0.0f};
        const Vector3 layerAt = {side * 0.6f, 1500.0f, 500.0f};
        made.push_back(univNewShipLinked(MissileDestroyer, race, &destroyerAt, player, 2));
        made.push_back(univNewShipLinked(MinelayerCorvette, race, &layerAt, player, 2));
        for (int index = 3; index < 8; ++index) {
            Ship* interceptor = contents->ships[size_t(player * TEST_SHIPS_PER_PLAYER + index)];
            const Vector3 start = {side * -0.2f, float(index - 5) * 1200.0f, float(index - 5) * 200.0f};
            univObjPlace(interceptor, &start, false);
            targets[player].push_back(interceptor->shipId);
        }
    }
    for (Ship* launcher : made) {
        gunTargetsGive(launcher);
    }
    const std::vector<uint16_t> launchers = idsOf(made);
    for (int tick = 0; tick < TICKS; ++tick) {
        // The interceptors cross the launchers' lines of fire, turning every 160 ticks.
        const float sweep = (tick / 160) % 2 == 0 ? 350.0f : -350.0f;
        for (const std::vector<uint16_t>& side : targets) {
            for (uint16_t id : side) {
                Ship* ship = living(id);
                if (ship == nullptr) {
                    continue;
                }
                const Vector3 velocity = {0.0f, sweep, sweep * 0.25f};
                Vector3 heading = velocity;
                vecUnitize(&heading);
                aitrackTurnToHeading(ship, &heading, 0.95f, 0.0f, 0.0f, AITRACK_NO_ROLL);
                aitrackVelocity(ship, &velocity);
            }
        }
        for (uint16_t launcherId : launchers) {
            Ship* launcher = living(launcherId);
            if (launcher == nullptr) {
                continue;
            }
            Ship* nearest = nullptr;
            float nearestSq = 0.0f;
            for (uint16_t enemyId : targets[1 - launcher->owner->index]) {
                Ship* enemy = living(enemyId);
                if (enemy == nullptr) {
                    continue;
                }
                const Vector3 d = {enemy->position.x - launcher->position.x, enemy->position.y - launcher->position.y,
                                   enemy->position.z - launcher->position.z};
                const float distanceSq = vecDot(&d, &d);
                if (nearest == nullptr || distanceSq < nearestSq) {
                    nearest = enemy;
                    nearestSq = distanceSq;
                }
            }
            auto* own = static_cast<ShipGunTargets*>(launcher->gunTargets);
            for (int32_t i = 0; i < own->numTargets; ++i) {
                own->target[i] = nearest;
            }
            if (nearest == nullptr) {
                continue;
            }
            Vector3 direction = {nearest->position.x - launcher->position.x, nearest->position.y - launcher->position.y,
                                 nearest->position.z - launcher->position.z};
            vecUnitize(&direction);
            aitrackTurnToHeading(launcher, &direction, 0.99f, 0.0f, 0.0f, AITRACK_NO_ROLL);
            gunFireAllAtOwnTargets(launcher);
        }
        if (!digestTick(run)) {
            return;
        }
    }
}

// The sample tactics for a scenario: read at its start, put back with their
// tunables when it ends.
struct TacticsForScenario {
    TweakTableKept kept{tacticsTweakTable};
    TacticsForScenario() { tacticsStartup(); }
    ~TacticsForScenario() { tacticsShutdown(); }
    TacticsForScenario(const TacticsForScenario&) = delete;
    TacticsForScenario& operator=(const TacticsForScenario&) = delete;
};

SelectionList* listOfLiving(const std::vector<uint16_t>& ids)
{
    SelectionList* list = selListAlloc(int32_t(ids.size()));
    for (uint16_t id : ids) {
        if (Ship* ship = living(id)) {
            list->ship[list->numShips++] = ship;
        }
    }
    return list;
}

// Each player's interceptors attack the other's frigate and interceptors:
// player 0's four fly Evasive and single, player 1's three Neutral and close
// enough to pair, while its other two guard its frigate as it moves off.
// Player 0's fifth interceptor raids that frigate alone, which turns the
// guards on it.  Player 0's frigate moves off firing passively at player 1's
// fighters; the raided frigate is weak enough to fall.  A third of the way
// in, the interceptor player 1's first fighter is after flees from its
// attackers.
void playBattle(DigestRun* run, TestUniverse* contents)
{
    constexpr int TICKS = 2400;
    constexpr int FLEE_TICK = TICKS / 3;
    testUniverseSampleBlobsSet();
    const TacticsForScenario tactics;
    const auto shipAt = [contents](int player, int index) {
        return contents->ships[size_t(player * TEST_SHIPS_PER_PLAYER + index)];
    };
    std::vector<uint16_t> attackers[2];
    std::vector<uint16_t> guards;
    uint16_t frigates[2] = {0, 0};
    const float lines[2][5] = {{0.0f, 300.0f, 600.0f, 900.0f, 1200.0f}, {1500.0f, 1650.0f, 2100.0f, 2250.0f, 2700.0f}};
    for (int player = 0; player < 2; ++player) {
        const float x = player == 0 ? -2500.0f : 2500.0f;
        for (int i = 0; i < 5; ++i) {
            Ship* fighter = shipAt(player, 3 + i);
            const Vector3 at = {x, lines[player][i], 0.0f};
            univObjPlace(fighter, &at, false);
            (player == 1 && i >= 3 ? guards : attackers[player]).push_back(fighter->shipId);
        }
        Ship* frigate = shipAt(player, 8);
        const Vector3 at = {player == 0 ? -3500.0f : 3500.0f, player == 0 ? 600.0f : 2100.0f, 0.0f};
        univObjPlace(frigate, &at, false);
        frigate->health = player == 0 ? 600.0f : 60.0f;
        frigates[player] = frigate->shipId;
    }
    const uint16_t lone = attackers[0][3];
    attackers[0].erase(attackers[0].begin() + 3);
    for (int player = 0; player < 2; ++player) {
        SelectionList* own = listOfLiving(attackers[player]);
        cmdTacticsSet(&universe.orders, own, player == 0 ? Evasive : Neutral);
        std::vector<uint16_t> aimed = {frigates[1 - player]};
        aimed.insert(aimed.end(), attackers[1 - player].begin(), attackers[1 - player].end());
        SelectionList* targets = listOfLiving(aimed);
        cmdAttackShips(&universe.orders, own, targets);
        memRelease(targets);
        memRelease(own);
    }
    SelectionList* raid = listOfLiving({lone});
    SelectionList* guardList = listOfLiving(guards);
    SelectionList* charge = listOfLiving({frigates[1]});
    cmdAttackShips(&universe.orders, raid, charge);
    cmdProtectShips(&universe.orders, guardList, charge);
    cmdMoveShips(&universe.orders, charge, charge->ship[0]->position, {4500.0f, 4500.0f, 1500.0f});
    SelectionList* passive = listOfLiving({frigates[0]});
    SelectionList* raiders = listOfLiving(attackers[1]);
    cmdMoveShips(&universe.orders, passive, passive->ship[0]->position, {-3500.0f, 600.0f, -2500.0f});
    cmdPassiveAttackShips(&universe.orders, passive, raiders);
    for (SelectionList* list : {raid, guardList, charge, passive, raiders}) {
        memRelease(list);
    }
    for (int tick = 0; tick < TICKS; ++tick) {
        if (tick == FLEE_TICK) {
            // The one the first of player 1's attackers is after, so that a
            // retreat from that order counts.
            const Ship* chaser = living(attackers[1].front());
            const UnivObject* chased = chaser != nullptr ? chaser->target : nullptr;
            uint16_t flees = attackers[0].back();
            for (uint16_t id : attackers[0]) {
                if (chased != nullptr && living(id) == chased) {
                    flees = id;
                }
            }
            SelectionList* fleeing = listOfLiving({flees});
            if (fleeing->numShips != 0) {
                cmdMoveShips(&universe.orders, fleeing, fleeing->ship[0]->position, {-30000.0f, 0.0f, 0.0f});
            }
            memRelease(fleeing);
        }
        if (!digestTick(run)) {
            return;
        }
    }
}

// Both players build and research: player 0's mothership rows build
// fighters (charging it in 16.16), build jobs of both players run beside them
// and are topped up, lowered, paused and resumed, and three labs each work
// on technologies of the sample script, one of them shared.
void playConstruction(DigestRun* run, TestUniverse* contents)
{
    constexpr int TICKS = 480;
    const int32_t runningBefore = mainGameRunning;
    PlayerRecord* const localBefore = universe.curPlayer;
    const uint16_t localIndexBefore = universe.curPlayerIndex;
    mainGameRunning = 1;
    universe.curPlayer = &universe.players[0];
    universe.curPlayerIndex = 0;
    rmDependenciesReset();
    const int32_t technologies[2][3] = {{6, 6, 1}, {2, 4, 0}};
    for (int32_t p = 0; p < 2; ++p) {
        PlayerRecord* player = &universe.players[p];
        rmPlayerInit(player, 1, 0);
        player->resourceUnits = 3000 - 1500 * p;
        for (int32_t lab = 0; lab < 3; ++lab) {
            rmLabAdd(player);
            rmLabAssign(player, lab, technologies[p][lab]);
        }
    }
    Ship* motherships[2] = {contents->motherships[0], contents->motherships[1]};
    cmFactoryRowOrder(cmFactoryFind(motherships[0]), univShipStatics(LightInterceptor, R1), 4);
    for (int32_t p = 0; p < 2; ++p) {
        cmBuildCommandRun(CM_JOB_ADD, int32_t(CM_COUNT_SET) | 3, LightInterceptor, p == 0 ? R1 : R2, p,
                          motherships[p]);
    }
    for (int tick = 0; tick < TICKS; ++tick) {
        if (tick == 40) {
            cmBuildCommandRun(CM_JOB_ADD, 2, LightInterceptor, R2, 1, motherships[1]);
            cmBuildCommandRun(CM_JOB_PAUSE, 0, LightInterceptor, R1, 0, motherships[0]);
        }
        if (tick == 120) {
            cmBuildCommandRun(CM_JOB_RESUME, 0, LightInterceptor, R1, 0, motherships[0]);
            cmBuildCommandRun(CM_JOB_ADD, int32_t(CM_COUNT_LOWER) | 1, LightInterceptor, R2, 1, motherships[1]);
            rmLabClear(&universe.players[0], 1);
        }
        if (tick == 200) {
            rmLabLose(&universe.players[1]);
        }
        if (!digestTick(run)) {
            break;
        }
    }
    for (int32_t p = 0; p < 2; ++p) {
        rmPlayerInit(&universe.players[p], 1, 0);
    }
    cmJobsClear();
    rmDependenciesReset();
    mainGameRunning = runningBefore;
    universe.curPlayer = localBefore;
    universe.curPlayerIndex = localIndexBefore;
}

// A nebula beside player 0's fleet: its chunks drift, both collectors
// harvest chunks (fading their tendrils until a chunk is used up), weapons
// thin one out, and one chunk in the middle of a chain is destroyed.
void playNebula(DigestRun* run, TestUniverse* contents)
{
    constexpr int TICKS = 900;
    struct Kept {
        Kept()
        {
            nebulaStatics[0].loadFlags |= STATICS_NEEDED;
            univStaticsLoadMarked(false);
        }
        ~Kept()
        {
            nebModuleClose();
            nebulaStatics[0].loadFlags &= ~STATICS_NEEDED;
        }
    } kept;
    testUniverseSampleBlobsSet();
    const Vector3 centre = contents->ships[1]->position;
    const Vector3 box = {12000.0f, 12000.0f, 4000.0f};
    nebCreateFromLayout(&centre, &box, 3000, 24);
    const NebulaHeader& nebula = nebNebulae[0];
    if (nebula.chunkCount < 3) {
        return;
    }
    for (int index = 1; index <= 2; ++index) {
        SelectionList* collector = selListAlloc(1);
        collector->ship[collector->numShips++] = contents->ships[size_t(index)];
        harvestShips(&universe.orders, collector, nebula.chunks[index - 1].object);
        memRelease(collector);
    }
    // A chunk with two tendrils, away from the collectors' first targets
    // (kept by ID: a collector may use it up first).
    int32_t middle = -1;
    for (uint32_t i = 3; i < nebula.chunkCount && middle < 0; ++i) {
        if (nebula.chunks[i].tendrilCount == 2) {
            middle = nebula.chunks[i].object->resourceId;
        }
    }
    const uint16_t thinned = nebula.chunks[2].object->resourceId;
    for (int tick = 0; tick < TICKS; ++tick) {
        ResourceObject* chunk = tick == 100 ? univResourceFromId(thinned) : nullptr;
        if (chunk != nullptr && (chunk->flags & SOF_Dead) == 0) {
            harvestNebulaDamage(chunk, 40.0f, 1);
        }
        chunk = tick == 300 && middle >= 0 ? univResourceFromId(uint16_t(middle)) : nullptr;
        if (chunk != nullptr && (chunk->flags & SOF_Dead) == 0) {
            univMarkObjectDying(chunk, 0);
        }
        if (!digestTick(run)) {
            return;
        }
    }
}

// A multiplayer game whose options allow hyperspace: player 1's frigate and
// two interceptors leave through their windows, a third interceptor after a
// delay; once the first three wait in hyperspace all four are asked back to
// a point away from where they left (the third still leaving then), they
// arrive in formation, and the run ends a while after they have.
void playHyperspaceTransit(DigestRun* run, TestUniverse* contents)
{
    constexpr int MOST_TICKS = 1500;
    constexpr int TICKS_AFTER = 60;
    struct Kept {
        uint16_t flag = gameDescription.flag;
        Kept() { gameDescription.flag |= 0x4000; }
        ~Kept()
        {
            gameDescription.flag = flag;
            spHyperspaceInDelay = 0.0f;
        }
    } kept;
    testUniverseSampleBlobsSet();
    const int first = TEST_SHIPS_PER_PLAYER;
    SelectionList* going = selListAlloc(4);
    for (int index : {first + 8, first + 3, first + 4}) {
        going->ship[going->numShips++] = contents->ships[size_t(index)];
    }
    spShipsHyperspaceOut(going);
    SelectionList* later = selListAlloc(1);
    later->ship[later->numShips++] = contents->ships[size_t(first + 5)];
    spHyperspaceInDelay = 4.0f;
    spShipsHyperspaceOut(later);
    spHyperspaceInDelay = 0.0f;
    going->ship[going->numShips++] = later->ship[0];
    memRelease(later);
    bool broughtIn = false;
    int after = 0;
    for (int tick = 0; tick < MOST_TICKS && after < TICKS_AFTER; ++tick) {
        if (!broughtIn && spPendingList.count == 3) {
            const Vector3 point = {-4000.0f, 2500.0f, 300.0f};
            spShipsHyperspaceInAt(going, &point, 90.0f);
            broughtIn = true;
        }
        if (broughtIn && spPendingList.count == 0) {
            ++after;
        }
        if (!digestTick(run)) {
            break;
        }
    }
    memRelease(going);
}

// Both players' collectors harvest the asteroids with small holds, so that
// they fly home, latch on to their motherships to unload and go back for
// more.  Player 0's damaged interceptors dock inside its mothership for
// repair and auto-launch brings them out again; two more latch on to a
// support frigate and are let go once repaired.  Player 1's damaged
// interceptors dock with auto-launch off and wait inside until they are
// launched by order.
void playDockingAndHarvest(DigestRun* run, TestUniverse* contents)
{
    constexpr int TICKS = 2000;
    constexpr int LAUNCH_TICK = 1100;
    constexpr int32_t HOLD = 150;
    struct Kept {
        int32_t hold[2] = {univShipStatics(ResourceCollector, R1)->maxresources,
                           univShipStatics(ResourceCollector, R2)->maxresources};
        uint32_t autoLaunch[2] = {universe.players[0].autoLaunch, universe.players[1].autoLaunch};
        Kept()
        {
            univShipStatics(ResourceCollector, R1)->maxresources = HOLD;
            univShipStatics(ResourceCollector, R2)->maxresources = HOLD;
        }
        ~Kept()
        {
            univShipStatics(ResourceCollector, R1)->maxresources = hold[0];
            univShipStatics(ResourceCollector, R2)->maxresources = hold[1];
            universe.players[0].autoLaunch = autoLaunch[0];
            universe.players[1].autoLaunch = autoLaunch[1];
        }
    } kept;
    testUniverseSampleBlobsSet();
    const auto shipAt = [contents](int player, int index) {
        return contents->ships[size_t(player * TEST_SHIPS_PER_PLAYER + index)];
    };
    std::vector<uint16_t> collectors;
    for (int player = 0; player < 2; ++player) {
        collectors.push_back(shipAt(player, 1)->shipId);
        collectors.push_back(shipAt(player, 2)->shipId);
    }
    SelectionList* harvesters = listOfLiving(collectors);
    harvestShips(&universe.orders, harvesters, nullptr);
    memRelease(harvesters);

    universe.players[0].autoLaunch = 1;
    universe.players[1].autoLaunch = 0;
    std::vector<uint16_t> docking[2];
    for (int player = 0; player < 2; ++player) {
        for (int index = 3; index < 6; ++index) {
            Ship* fighter = shipAt(player, index);
            fighter->health = univShipStaticsOf(fighter)->maxhealth * (0.2f + 0.15f * float(index - 3));
            docking[player].push_back(fighter->shipId);
        }
        SelectionList* fighters = listOfLiving(docking[player]);
        dockShips(&universe.orders, fighters, DOCK_FOR_REPAIR, nullptr);
        memRelease(fighters);
    }
    const Vector3 frigateAt = {shipAt(0, 6)->position.x, shipAt(0, 6)->position.y - 1500.0f,
                               shipAt(0, 6)->position.z};
    Ship* support = univNewShipLinked(AdvanceSupportFrigate, R1, &frigateAt, 0, 2);
    std::vector<uint16_t> latching;
    for (int index = 6; index < 8; ++index) {
        Ship* fighter = shipAt(0, index);
        fighter->health = univShipStaticsOf(fighter)->maxhealth * 0.5f;
        latching.push_back(fighter->shipId);
    }
    SelectionList* latchers = listOfLiving(latching);
    dockShips(&universe.orders, latchers, DOCK_FOR_REPAIR | DOCK_WITH_GIVEN_HOST, support);
    memRelease(latchers);

    Ship* const hostOfTheWaiting = contents->motherships[1];
    for (int tick = 0; tick < TICKS; ++tick) {
        if (tick == LAUNCH_TICK) {
            SelectionList* inside = selListAlloc(int32_t(docking[1].size()));
            for (uint16_t id : docking[1]) {
                Ship* fighter = univShipFromId(id, true);
                if (fighter != nullptr && univShipHoldsShip(fighter, hostOfTheWaiting) != 0) {
                    inside->ship[inside->numShips++] = fighter;
                }
            }
            if (inside->numShips != 0) {
                cmdLaunchShips(&universe.orders, inside, hostOfTheWaiting);
            }
            memRelease(inside);
        }
        if (!digestTick(run)) {
            return;
        }
    }
}

// Player 0's salvage corvettes go out: two capture a worn-down support
// frigate of player 1 and tow it to their mothership, which takes it in for
// retrofitting, and two more latch on to the shipwreck (the sample hulk has
// no thrust, so their tow holds it where it lies).  The run ends a while
// after the frigate is in and both have latched on to the wreck.
void playSalvage(DigestRun* run, TestUniverse* contents)
{
    constexpr int MOST_TICKS = 2400;
    constexpr int TICKS_AFTER = 40;
    struct Kept {
        float doorTolerance = TW_R1_DOOR_DOCK_TOLERANCE;
        float retrofit[2] = {SALVAGE_MIN_RETROFIT_TIME, SALVAGE_MAX_RETROFIT_TIME};
        Kept()
        {
            TW_R1_DOOR_DOCK_TOLERANCE = 150.0f;
            SALVAGE_MIN_RETROFIT_TIME = 10.0f;
            SALVAGE_MAX_RETROFIT_TIME = 60.0f;
        }
        ~Kept()
        {
            TW_R1_DOOR_DOCK_TOLERANCE = doorTolerance;
            SALVAGE_MIN_RETROFIT_TIME = retrofit[0];
            SALVAGE_MAX_RETROFIT_TIME = retrofit[1];
        }
    } kept;
    testUniverseSampleBlobsSet();
    const Vector3 home = {-14000.0f, -9000.0f, 0.0f};
    univObjPlace(contents->motherships[0], &home, false);
    const Vector3 at = {-5000.0f, -9000.0f, 0.0f};
    Ship* frigate = univNewShipLinked(AdvanceSupportFrigate, R2, &at, 1, 2);
    frigate->flags2 |= SHIP2_NoRetaliate;
    frigate->health = 0.4f * univShipStaticsOf(frigate)->maxhealth;
    const uint16_t prize = frigate->shipId;
    const Vector3 nearAt = {at.x - 1500.0f, at.y, 0.0f};
    const Vector3 farAt = {at.x + 3500.0f, at.y, 0.0f};
    SelectionList* capturers = selListAlloc(2);
    capturers->ship[capturers->numShips++] = univNewShipLinked(SalCapCorvette, R1, &nearAt, 0, 2);
    capturers->ship[capturers->numShips++] = univNewShipLinked(SalCapCorvette, R1, &farAt, 0, 2);
    SelectionList* target = selListAlloc(1);
    target->ship[target->numShips++] = frigate;
    cmdSpecialShips(&universe.orders, capturers, target);
    memRelease(capturers);
    Derelict* wreck = contents->shipwreck;
    SelectionList* wrecker = selListAlloc(2);
    for (const float side : {-1200.0f, 1500.0f}) {
        const Vector3 wreckerAt = {wreck->position.x + side, wreck->position.y, wreck->position.z};
        wrecker->ship[wrecker->numShips++] = univNewShipLinked(SalCapCorvette, R1, &wreckerAt, 0, 2);
    }
    target->numShips = 0;
    target->ship[target->numShips++] = static_cast<Ship*>(static_cast<UnivObject*>(wreck));
    cmdSpecialShips(&universe.orders, wrecker, target);
    memRelease(wrecker);
    memRelease(target);
    int after = 0;
    const auto* wreckPoints = static_cast<const SalvageStatus*>(wreck->salvageStatus);
    for (int tick = 0; tick < MOST_TICKS && after < TICKS_AFTER; ++tick) {
        if (univShipFromId(prize, true) == nullptr && wreckPoints->numNeededForSalvage == 0) {
            ++after;
        }
        if (!digestTick(run)) {
            return;
        }
    }
}

// A skirmish of two advanced computer players on the sample skirmish level,
// with the start-up scripts' tunables, from the start of the game for five
// and a half minutes: both build, their collectors harvest and deliver, their
// attack teams meet and the first ships die.
void playSkirmish(DigestRun* run, TestUniverse*)
{
    constexpr int TICKS = 16 * 330;
    // What the game leaves behind for the next game's start to set, put back
    // for the scenarios after this one.
    struct Kept {
        int32_t startingResources = universe.startingResources;
        int32_t managersOn = spCampaignState.computerManagersOn;
        int8_t targets[AIPLAYER_BIGOTRY_SLOTS];
        Kept() { std::copy(std::begin(aiTargets), std::end(aiTargets), targets); }
        ~Kept()
        {
            universe.startingResources = startingResources;
            spCampaignState.computerManagersOn = managersOn;
            std::copy(std::begin(targets), std::end(targets), aiTargets);
            // The variables' name counter, as a new game leaves it.
            aivarInitAll();
            aivarFreeAll();
        }
        Kept(const Kept&) = delete;
        Kept& operator=(const Kept&) = delete;
    } kept;
    const GameStartEnvironment environment;
    const StartUpScripts scripts;
    const OneComputerSkirmish settings;
    gameDescription.aiplayerDifficultyLevel = 100;
    StartNewGame(nullptr, nullptr);
    if (mainGameRunning != 0 && universe.players[1].aiPlayer != nullptr) {
        aiTargets[0] = 1;
        aiTargets[1] = 0;
        universe.players[0].aiPlayer = aiplayerNew(&universe.players[0], AI_ADV);
        aiplayerLevelStart(universe.players[0].aiPlayer);
        for (int tick = 0; tick < TICKS && mainGameRunning != 0 && digestTick(run); ++tick) {
        }
    }
    if (mainGameRunning != 0) {
        mainGameEnd();
    }
}

const DigestScenario SCENARIOS[] = {
    {"collision-scene", playCollisionScene},
    {"move-group", playMoveGroup},
    {"groups-back-and-forth", playGroupsBackAndForth},
    {"missiles-and-mines", playMissilesAndMines},
    {"dense-fleet", playDenseFleet},
    {"battle", playBattle},
    {"construction", playConstruction},
    {"nebula", playNebula},
    {"hyperspace-transit", playHyperspaceTransit},
    {"docking-and-harvest", playDockingAndHarvest},
    {"salvage", playSalvage},
    {"skirmish", playSkirmish, true},
};

} // namespace

std::span<const DigestScenario> digestScenarios()
{
    return SCENARIOS;
}

const DigestScenario* digestScenarioFind(const std::string& name)
{
    for (const DigestScenario& scenario : SCENARIOS) {
        if (name == scenario.name) {
            return &scenario;
        }
    }
    return nullptr;
}

int digestScenarioRun(const DigestScenario& scenario, const std::vector<size_t>& heapPattern,
                      const DigestObserver& observer)
{
    std::vector<void*> held;
    for (size_t size : heapPattern) {
        held.push_back(memAlloc(size, size % 3 == 0 ? uint32_t(MEM_POOLED) : 0u));
    }
    const BobProperties bobKept = univBobProperties;
    DigestRun run{&observer, 0, false};
    if (scenario.ownGame) {
        rngAllReset();
        scenario.play(&run, nullptr);
    } else {
        testUniverseStart();
        rngAllReset();
        TestUniverse contents;
        testUniverseBuild(&contents);
        scenario.play(&run, &contents);
        testUniverseStop();
    }
    univBobProperties = bobKept;
    for (void* block : held) {
        memRelease(block);
    }
    return run.ticks;
}

std::vector<uint64_t> digestScenarioHashes(const DigestScenario& scenario, const std::vector<size_t>& heapPattern)
{
    std::vector<uint64_t> hashes;
    digestScenarioRun(scenario, heapPattern, [&hashes](int) {
        hashes.push_back(universeDigestHash());
        return true;
    });
    return hashes;
}

std::string digestScenarioTextAt(const DigestScenario& scenario, const std::vector<size_t>& heapPattern, int tick)
{
    std::string text;
    digestScenarioRun(scenario, heapPattern, [&text, tick](int done) {
        if (done < tick) {
            return true;
        }
        text = universeDigest();
        return false;
    });
    return text;
}
