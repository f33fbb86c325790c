// Combat on the test universe with the real tick: a battle of interceptors
// over both frigates, a retreat that is remembered and avenged, guards that
// follow a moving collector and turn on its attacker, and the battle run
// twice with different heap layouts giving the same per-tick digests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "../support/close_and_fire.h"
#include "../support/test_universe.h"
#include "../support/tweak_kept.h"
#include "../support/universe_digest.h"
#include "core/mem.h"
#include "core/rng.h"
#include "net/netglue.h"
#include "orders/attack.h"
#include "orders/cmd.h"
#include "orders/cmdentry.h"
#include "orders/flightman.h"
#include "orders/sellist.h"
#include "orders/tactics.h"
#include "shiptypes/shiptypeops.h"
#include "universe/aitrack.h"
#include "universe/bob.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

namespace {

// Sixteen ticks a second for 300 seconds, 4800 ticks at most. A battle that doesn't reach its end
// stops there and fails the checks.
constexpr int BATTLE_TICKS = 16 * 300;
constexpr int PER_PLAYER = TEST_SHIPS_PER_PLAYER;

// Called before the test universe is built in each scenario, so that the clustering has these
// values from the first tick on.
void clusteringSettings()
{
    univBobProperties = {0.00000001f, 0.0000001f, 2000.0f, 1000.0f, 12000.0f, 12000.0f, 1.0f, 1.0f, 100.0f};
}

// Gives null both for an ID that is no longer in the table and for a ship marked dead but still
// there. The scenarios keep IDs across ticks and ask here, since a pointer kept that long may
// outlive its ship.
Ship* alive(uint16_t id)
{
    auto* ship = static_cast<Ship*>(univIdTableGet(&univShipIds, id));
    return ship != nullptr && (ship->flags & SOF_Dead) == 0 ? ship : nullptr;
}

// Also takes away the ship's motion, so it starts from rest at its new place. Its orientation is
// left alone.
void place(Ship* ship, Vector3 position)
{
    ship->position = position;
    ship->velocity = {0.0f, 0.0f, 0.0f};
    ship->rotationSpeed = {0.0f, 0.0f, 0.0f};
}

// The list is newly allocated and belongs to the caller, who releases it with memRelease. The
// ships in it are just pointed to.
SelectionList* listOf(const std::vector<Ship*>& ships)
{
    SelectionList* list = selListAlloc(int32_t(ships.size()));
    for (Ship* ship : ships) {
        list->ship[list->numShips++] = ship;
    }
    return list;
}

// The battle: five interceptors and a frigate a side; each side's
// interceptors attack the other side's frigate and interceptors.  The first
// player's interceptors fly Evasive and single, 300 apart; the second's
// Neutral and close enough to pair, in a line higher up, so that some of
// the first player's fighters are threatened by others than their targets.  The frigates are made weak enough to
// fall within the battle.
struct Battle {
    TestUniverse contents;
    std::vector<uint16_t> fighters[2]; // ship IDs: the records go with their ships
    uint16_t frigates[2] = {0, 0};
    bool frigateAlive[2] = {true, true};
    std::vector<std::string> course;
    // A ship not yet in the map reads as kind 0, so a fighter that begins without a manoeuvre is
    // not noted as having come back to attacking.
    std::map<uint16_t, uint16_t> kinds; // manoeuvre kind per ship ID
    // These pointers are compared with the present target and not followed, so it doesn't matter
    // if the ship behind one is gone.
    std::map<uint16_t, const UnivObject*> targets;
    bool evadedAndCameBack = false;
    bool frigateDied = false;
    bool flewOn = false;
    int pairs = 0;
    int distinctFirstTargets = 0;

    // Places both sides, gives both attack orders and notes the first targets. Fighters and
    // frigates are recorded by ID here, and everything after this goes through those IDs.
    void start()
    {
        clusteringSettings();
        testUniverseBuild(&contents);
        // The second line lies higher, so that the hand-out by nearness crosses over.
        const float ys[2][5] = {{0.0f, 300.0f, 600.0f, 900.0f, 1200.0f}, {1500.0f, 1650.0f, 2100.0f, 2250.0f, 2700.0f}};
        for (int side = 0; side < 2; ++side) {
            const float x = side == 0 ? -2500.0f : 2500.0f;
            for (int i = 0; i < 5; ++i) {
                // Each player's ships form a block of PER_PLAYER. Within it the five fighters used
                // are numbers 3 to 7 and the frigate is number 8.
                Ship* fighter = contents.ships[size_t(side * PER_PLAYER + 3 + i)];
                place(fighter, {x, ys[side][i], 0.0f});
                fighter->tactics = side == 0 ? Evasive : Neutral;
                fighter->fuel = 1.0e6f; // the battle is about fighting, not running dry
                fighters[side].push_back(fighter->shipId);
            }
            Ship* frigate = contents.ships[size_t(side * PER_PLAYER + 8)];
            place(frigate, {side == 0 ? -3500.0f : 3500.0f, side == 0 ? 600.0f : 2100.0f, 0.0f});
            frigate->health = 600.0f;
            // Its answering fire would bring the fighters down long before their passes bring it down.
            frigate->flags2 |= SHIP2_DamageMultiplied;
            frigate->damageMultiplier = 0.0f;
            frigates[side] = frigate->shipId;
        }
        // A second loop is needed because each side aims at the other: the IDs of both must be
        // recorded before the first attack is ordered.
        for (int side = 0; side < 2; ++side) {
            // The frigate comes first and the five fighters after it, so each side has six targets
            // to hand out among five attackers.
            std::vector<Ship*> aimed = {alive(frigates[1 - side])};
            for (uint16_t id : fighters[1 - side]) {
                aimed.push_back(alive(id));
            }
            std::vector<Ship*> own;
            for (uint16_t id : fighters[side]) {
                own.push_back(alive(id));
            }
            SelectionList* attackers = listOf(own);
            SelectionList* targetList = listOf(aimed);
            cmdAttackShips(&universe.orders, attackers, targetList);
            memRelease(targetList);
            memRelease(attackers);
        }
        std::map<const UnivObject*, int> first;
        for (int side = 0; side < 2; ++side) {
            for (uint16_t id : fighters[side]) {
                const Ship* fighter = alive(id);
                // Four fighters of the second player fly in pairs and the test expects a count of
                // 2, so a pair is counted once, by the one fighter that has its wingman set.
                pairs += fighter->wingman != nullptr ? 1 : 0;
                if (fighter->target != nullptr) {
                    first[fighter->target]++;
                }
                note(fighter, "starts", fighter->target);
            }
        }
        distinctFirstTargets = int(first.size());
    }
    void note(const Ship* ship, const char* what, const UnivObject* other)
    {
        char line[160];
        std::snprintf(line, sizeof line, "%6.2f s  ship %2u (player %u) %s %s%u", universe.time, unsigned(ship->shipId),
                      unsigned(ship->owner->index), what, other != nullptr ? "ship " : "",
                      other != nullptr && other->objtype == OBJ_ShipType
                          ? unsigned(static_cast<const Ship*>(other)->shipId)
                          : 0u);
        course.push_back(line);
    }
    // One tick and what changed in it.
    void step()
    {
        // The tick runs first; the rest compares the state after it with what was remembered from
        // the tick before and turns each difference into a line of the story.
        univTickUpdate(UNIV_TICK_SECONDS);
        for (int side = 0; side < 2; ++side) {
            for (uint16_t id : fighters[side]) {
                const Ship* ship = alive(id);
                if (ship == nullptr) {
                    continue;
                }
                const uint16_t kind = ship->manoeuvreKind;
                const uint16_t was = kinds[ship->shipId];
                if (kind != was) {
                    static const char* const names[] = {"is back attacking", "evades", "evades (pure)", "splits",
                                                        "sandwiches"};
                    note(ship, kind < 5 ? names[kind] : "manoeuvres", ship->target);
                    // Just the way back from one of the two evading kinds counts, and just for an
                    // Evasive ship. Coming back from a split or a sandwich is noted in the story
                    // but doesn't set the flag.
                    if (kind == ATTACK_MANOEUVRE_NONE &&
                        (was == ATTACK_MANOEUVRE_EVASIVE || was == ATTACK_MANOEUVRE_EVASIVE_PURE) &&
                        ship->tactics == Evasive) {
                        evadedAndCameBack = true;
                    }
                    kinds[ship->shipId] = kind;
                }
                // Losing a target is remembered without a note. A fighter that loses its target
                // and later takes the same one again is therefore noted a second time.
                if (ship->target != targets[ship->shipId] && ship->target != nullptr) {
                    note(ship, "targets", ship->target);
                }
                targets[ship->shipId] = ship->target;
                // The flag appears on the order of strike craft whose targets are gone. It is
                // noted for the first ship seen with it and not again.
                if (ship->order != nullptr && (ship->order->flags & ORDERFLAG_FLYON) != 0 && !flewOn) {
                    note(ship, "flies on", nullptr);
                    flewOn = true;
                }
            }
        }
        for (int side = 0; side < 2; ++side) {
            // frigateAlive holds what was known before this tick, so a death is reported once and
            // not on every tick that follows.
            if (frigateAlive[side] && alive(frigates[side]) == nullptr) {
                char line[80];
                std::snprintf(line, sizeof line, "%6.2f s  the frigate of player %d dies", universe.time, side);
                course.push_back(line);
                frigateAlive[side] = false;
                frigateDied = true;
            }
        }
        for (int side = 0; side < 2; ++side) {
            for (uint16_t id : fighters[side]) {
                if (alive(id) == nullptr) {
                    char line[80];
                    std::snprintf(line, sizeof line, "%6.2f s  ship %2u of player %d is destroyed", universe.time,
                                  unsigned(id), side);
                    course.push_back(line);
                }
            }
            // The dead are taken out after they have been reported, which keeps each to one line.
            // Doing it inside the loop above would upset the iteration over the same vector.
            std::erase_if(fighters[side], [](uint16_t id) { return alive(id) == nullptr; });
        }
    }
    bool over() const { return frigateDied && flewOn; }
};

// The sample tunables of the tactics for the scenarios, put back afterwards.
class Combat : public ::testing::Test {
protected:
    // The tables are kept as members, so their values are saved before SetUp runs and put back
    // after TearDown, around everything a scenario changes in them.
    TweakTableKept keptTactics{tacticsTweakTable};
    TweakTableKept keptCommand{cmdTweakTable};
    void SetUp() override
    {
        testUniverseStart();
        tacticsStartup();
        // Starts every scenario with the same random numbers, whichever tests ran before it.
        rngAllReset();
    }
    void TearDown() override
    {
        tacticsShutdown();
        testUniverseStop();
    }
};

// The battle's story is the order layer's: once an evasive fighter has
// evaded and come back, the fighters close and fire instead of flying their
// passes, which would take many minutes to bring a frigate down.
TEST_F(Combat, InterceptorsFightOverTheFrigatesPairedEvadingAndFlyingOnWhenDone)
{
    Battle battle;
    battle.start();
    // The second line has gaps of 150, 450, 150 and 450, so the fighters pair two and two and the
    // fifth stays single. In the first line all gaps are 300 and nobody pairs.
    EXPECT_EQ(2, battle.pairs) << "the second player's fighters 150 apart pair";
    EXPECT_GE(battle.distinctFirstTargets, 4) << "the targets go out round robin";
    // Empty at first, so that the evasion is flown with the fighters' real attack. The replacement
    // holds from its creation inside the loop until the end of the test body, before TearDown.
    std::optional<CloseAndFireInterceptors> plainAttacks;
    int tick = 0;
    for (; tick < BATTLE_TICKS && !battle.over(); ++tick) {
        battle.step();
        if (battle.evadedAndCameBack && !plainAttacks) {
            plainAttacks.emplace();
        }
    }
    // The story is printed ahead of the checks, so it can be read for a failed battle as well.
    for (const std::string& line : battle.course) {
        std::printf("%s\n", line.c_str());
    }
    std::printf("the battle took %d ticks\n", tick);
    EXPECT_TRUE(battle.evadedAndCameBack) << "a threatened evasive fighter evades and comes back";
    EXPECT_TRUE(battle.frigateDied);
    EXPECT_TRUE(battle.flewOn) << "the winners' order flies on";
}

// Sets up and takes down the universe itself, because one test needs two complete runs. Returns
// one digest for each tick.
std::vector<std::string> runBattle(const std::vector<size_t>& heapPattern, int ticks)
{
    std::vector<void*> held;
    for (size_t size : heapPattern) {
        // These blocks are held during the whole run and so move the addresses of what is
        // allocated later. Sizes divisible by 3 go to the pooled memory: of the pattern used below
        // these are 24, 96, 33 and 72, while 1000, 4096 and 512 do not.
        held.push_back(memAlloc(size, size % 3 == 0 ? uint32_t(MEM_POOLED) : 0u));
    }
    TweakTableKept kept{tacticsTweakTable};
    testUniverseStart();
    tacticsStartup();
    // Without the reset the second run would go on with the random numbers where the first
    // stopped, and the digests would differ for that reason alone.
    rngAllReset();
    Battle battle;
    battle.start();
    std::vector<std::string> digests;
    for (int tick = 0; tick < ticks; ++tick) {
        battle.step();
        digests.push_back(universeDigest());
    }
    tacticsShutdown();
    testUniverseStop();
    // Released after the universe is gone, so that the changed layout lasts for the entire battle.
    for (void* block : held) {
        memRelease(block);
    }
    return digests;
}

TEST(CombatDeterminism, TheBattleGivesTheSameDigestEveryTickWhateverTheHeapLayout)
{
    const int ticks = 16 * 60;
    const std::vector<std::string> first = runBattle({}, ticks);
    const std::vector<std::string> second = runBattle({24, 96, 1000, 33, 4096, 72, 512}, ticks);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        // Stops at the first tick that differs, which is where the two runs parted; later
        // differences would merely follow from it. Ticks are counted from 1 in the message.
        ASSERT_EQ(first[i], second[i]) << "tick " << i + 1;
    }
}

// The retreat's and the guard's stories are the order layer's: their
// interceptors close and fire instead of flying the fighter's passes, which
// may graze the ships they attack.
// A frigate attacks a lone interceptor, which flees, escapes and later fires at it.
class Retreat : public Combat {
protected:
    TestUniverse contents;
    Ship* frigate = nullptr;
    Ship* fleeing = nullptr;
    std::optional<CloseAndFireInterceptors> plainAttacks;
    // With this one returning 0 and the attack below doing nothing, the frigate neither steers nor
    // fires through its type's functions. What becomes of the fleeing ship is then left to the
    // orders.
    static int32_t frigateInPlace(Ship*, UnivObject*, int32_t) { return 0; }
    static void frigateAttack(Ship*, UnivObject*, float) {}
    void SetUp() override
    {
        Combat::SetUp();
        clusteringSettings();
        testUniverseBuild(&contents);
        plainAttacks.emplace();
        // The functions are in the statics of the type and not in the ship, so they are replaced
        // for both races.
        for (int32_t race : {R1, R2}) {
            univShipStatics(StandardFrigate, race)->custshipheader.attack = frigateAttack;
            univShipStatics(StandardFrigate, race)->custshipheader.attackInPlace = frigateInPlace;
        }
        frigate = contents.ships[8];
        fleeing = contents.ships[PER_PLAYER + 3];
        place(frigate, {0.0f, 0.0f, 0.0f});
        place(fleeing, {1500.0f, 0.0f, 0.0f});
        fleeing->tactics = Evasive;
    }
    void TearDown() override
    {
        // The whole set of functions is copied back from the type's table, which undoes both
        // replacements at once and needs no saved copy.
        for (int32_t race : {R1, R2}) {
            univShipStatics(StandardFrigate, race)->custshipheader = *shipTypeOpsTable[StandardFrigate];
        }
        plainAttacks.reset();
        Combat::TearDown();
    }
};

// Follows one ship through four stages: attacked and recorded as retreating, escaped and moved to
// the attack memory, left alone while its free retreat lasts, and struck back at once that has
// ended.
TEST_F(Retreat, TheEscapedShipIsDroppedRememberedLeftAloneAndThenStruckBack)
{
    freeRetreatTime = 20.0f;
    SelectionList* attacker = listOf({frigate});
    SelectionList* target = listOf({fleeing});
    cmdAttackShips(&universe.orders, attacker, target);
    ASSERT_NE(nullptr, frigate->order);
    const GroupOrder* attack = frigate->order;
    univTickUpdate(UNIV_TICK_SECONDS);
    // It flies away.
    SelectionList* away = listOf({fleeing});
    cmdMoveShips(&universe.orders, away, fleeing->position, {30000.0f, 0.0f, 0.0f});
    ASSERT_EQ(1u, universe.retreats.count) << "recorded as retreating";
    int tick = 0;
    // Waits up to 120 seconds for the escape, which shows as the first entry in the attack memory.
    // The retreat record must be gone by then.
    for (; tick < 16 * 120 && universe.attackMemory.count == 0; ++tick) {
        univTickUpdate(UNIV_TICK_SECONDS);
    }
    ASSERT_EQ(1u, universe.attackMemory.count) << "escaped after " << tick << " ticks";
    EXPECT_EQ(0u, universe.retreats.count);
    std::printf("escaped after %.2f s at %.0f units\n", universe.time, fleeing->position.x);
    const float escapeTime = universe.time;
    (void)attack;

    // The frigate has nothing left to attack; it stops and its order goes.
    for (int i = 0; i < 16 * 5 && frigate->order != nullptr; ++i) {
        univTickUpdate(UNIV_TICK_SECONDS);
    }
    EXPECT_EQ(nullptr, frigate->order);
    // The escaped ship comes back and fires at the frigate.
    SelectionList* back = listOf({fleeing});
    // The list that held the attacker before is now the list of targets, as the roles are
    // reversed.
    cmdAttackShips(&universe.orders, back, attacker);
    int hitsBefore = 0;
    int hitsAfter = 0;
    // Ends when the frigate has an order again or after 90 seconds. Comparing its health before
    // and after a tick counts the ticks with damage, so several hits within one tick count once.
    for (int i = 0; i < 16 * 90 && frigate->order == nullptr; ++i) {
        const float health = frigate->health;
        univTickUpdate(UNIV_TICK_SECONDS);
        if (frigate->health < health) {
            (universe.time < escapeTime + 20.0f ? hitsBefore : hitsAfter)++;
        }
    }
    std::printf("hit %d times within the free retreat, then %d more\n", hitsBefore, hitsAfter);
    // Without a hit in this time the frigate would have had nothing to answer, and its keeping
    // still would prove nothing.
    EXPECT_GT(hitsBefore, 0) << "the escaped ship fired while it still had its free retreat";
    ASSERT_NE(nullptr, frigate->order) << "the frigate strikes back";
    EXPECT_EQ(ORDER_ATTACK, frigate->order->type);
    // For an escape at time T, no strike may come before T + 20, the value given to
    // freeRetreatTime above.
    EXPECT_GE(universe.time, escapeTime + 20.0f) << "not before the free retreat ended";
    EXPECT_EQ(std::vector<Ship*>{fleeing},
              std::vector<Ship*>(frigate->order->targets->ship, frigate->order->targets->ship + 1));
    for (SelectionList* list : {attacker, target, away, back}) {
        memRelease(list);
    }
}

// Two interceptors guard a collector that moves; an enemy interceptor attacks it.
class Guard : public Combat {
protected:
    TestUniverse contents;
    Ship* collector = nullptr;
    std::vector<Ship*> guards;
    std::optional<CloseAndFireInterceptors> plainAttacks;
    void SetUp() override
    {
        Combat::SetUp();
        clusteringSettings();
        testUniverseBuild(&contents);
        plainAttacks.emplace();
        collector = contents.ships[1];
        place(collector, {0.0f, 0.0f, 0.0f});
        collector->health = 1.0e6f; // it outlives the raid
        guards = {contents.ships[3], contents.ships[4]};
        // The guards start 600 units to either side of the collector, at rest.
        place(guards[0], {0.0f, 600.0f, 0.0f});
        place(guards[1], {0.0f, -600.0f, 0.0f});
    }
    void TearDown() override
    {
        plainAttacks.reset();
        Combat::TearDown();
    }
};

// First the collector moves and the guards' largest distance is measured; then a raider attacks
// and the guards must go through a full round of attacking and guarding again.
TEST_F(Guard, GuardsFollowTheirChargeTurnOnItsAttackerAndGoBackToGuarding)
{
    SelectionList* guardList = listOf(guards);
    SelectionList* charge = listOf({collector});
    GroupOrder* guarding = cmdProtectShips(&universe.orders, guardList, charge);
    ASSERT_NE(nullptr, guarding);
    cmdMoveShips(&universe.orders, charge, collector->position, {6000.0f, 0.0f, 0.0f});
    float worst = 0.0f;
    // The largest distance of either guard is taken over all 640 ticks, so falling behind for a
    // moment counts even if the guard catches up.
    for (int tick = 0; tick < 16 * 40; ++tick) {
        univTickUpdate(UNIV_TICK_SECONDS);
        for (Ship* guard : guards) {
            worst = std::max(worst, aitrackCubeDistanceTo(guard, &collector->position));
        }
    }
    // The station distance is the guard's own size, the close distance for strike craft and the
    // larger of the two sizes. The check allows a quarter more: a limit of 400 would accept
    // anything below 500.
    const float limit =
        guards[0]->statics->collision.collspheresize + PROTECT_GET_THIS_CLOSE_STRIKE +
        std::max(guards[0]->statics->collision.collspheresize, collector->statics->collision.collspheresize);
    std::printf("the guards kept within %.0f of their charge (station distance %.0f)\n", worst, limit);
    EXPECT_LT(worst, limit * 1.25f);
    // Guards around a charge that stood still would pass the distance check too, so the move
    // itself is checked.
    EXPECT_GT(collector->position.x, 3000.0f) << "the charge moved";

    // An enemy attacks the collector.
    Ship* raider = contents.ships[PER_PLAYER + 3];
    // Taken now because the raider is destroyed later, and its pointer must not be read after
    // that.
    const uint16_t raiderId = raider->shipId;
    place(raider, {collector->position.x + 1500.0f, collector->position.y, 0.0f});
    SelectionList* raiders = listOf({raider});
    cmdAttackShips(&universe.orders, raiders, charge);
    bool turned = false;
    bool back = false;
    for (int tick = 0; tick < 16 * 120 && !back; ++tick) {
        univTickUpdate(UNIV_TICK_SECONDS);
        // Read anew on each tick, as the guards' order may have been replaced since the last one.
        const GroupOrder* order = guards[0]->order;
        if (order == nullptr) {
            continue;
        }
        if (!turned && order->type == ORDER_ATTACK) {
            turned = true;
            EXPECT_NE(0, order->flags & ORDERFLAG_PROTECT) << "the attack keeps guarding";
            EXPECT_EQ(raiderId, order->targets->ship[0]->shipId);
            std::printf("the guards turned on the raider at %.2f s\n", universe.time);
        }
        // Four things must hold together: the guards have attacked, the raider is gone, the order
        // is no longer an attack, and it still has the guard flag. The first keeps the guarding
        // before the raid from passing as a return to it.
        if (turned && alive(raiderId) == nullptr && order->type != ORDER_ATTACK &&
            (order->flags & ORDERFLAG_PROTECT) != 0) {
            back = true;
            std::printf("the raider is gone and the guards guard again at %.2f s\n", universe.time);
            EXPECT_EQ(collector, order->protectList->ship[0]);
        }
    }
    EXPECT_TRUE(turned);
    EXPECT_TRUE(back);
    // The raiders' list still points to the destroyed ship, which does no harm here, as just the
    // memory of the lists is released.
    for (SelectionList* list : {guardList, charge, raiders}) {
        memRelease(list);
    }
}

} // namespace
