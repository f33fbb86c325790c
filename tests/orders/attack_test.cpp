// Attack steps: fighter pairing with its draws, target hand-out, gun aiming,
// the fighter reactions, the targets-gone rule, firing in place while moving,
// passive fire, formation manoeuvres kept on the order, and the clean-ups.
#include <cmath>
#include <string>
#include <vector>

#include "../support/stream_draws.h"
#include "../support/tweak_kept.h"
#include "core/tweakfiles.h"
#include "orders/attack.h"
#include "orders/cmdentry.h"
#include "orders/flightman.h"
#include "orders/formation.h"
#include "orders/tactics.h"
#include "orders_fixture.h"
#include "shiptypes/fighter.h"
#include "universe/aitrack.h"
#include "universe/gun.h"

namespace {

std::vector<std::string> fired;

// Installed as a ship type's attack handler, it records which ship was told to attack and does
// nothing to the ship.
void countAttack(Ship* ship, UnivObject*, float)
{
    fired.push_back("attack " + std::to_string(ship->shipId));
}

// The mayTurn argument goes into the text, so a test can tell "in place 7" from "in place 7
// turning". It records only the permission: the ship is never turned here.
int32_t countInPlace(Ship* ship, UnivObject*, int32_t mayTurn)
{
    fired.push_back("in place " + std::to_string(ship->shipId) + (mayTurn != 0 ? " turning" : ""));
    return 0;
}

// Fixture for the attack tests. It swaps the attackInPlace handlers of two ship types, for races
// R1 and R2, for the recording one. Those handlers live in statics shared by all ships of a type
// and race, so they must be put back after each test.
class Attacks : public OrdersTest {
protected:
    // The tests overwrite pairing, split and sandwich chances and do not write the old values back
    // themselves. One keeper per tweak table lives as long as the fixture, which is a single test.
    TweakTableKept keptCommand{cmdTweakTable};
    TweakTableKept keptTactics{tacticsTweakTable};
    TweakTableKept keptFlightman{flightmanTweakTable};
    void SetUp() override
    {
        OrdersTest::SetUp();
        fired.clear();
        // A clock away from zero makes time stamps meaningful: flyOnTime matching it cannot be a
        // field that was merely left at zero.
        universe.time = 100.0f;
        for (int32_t race : {R1, R2}) {
            univShipStatics(LightInterceptor, race)->custshipheader.attackInPlace = countInPlace;
            univShipStatics(StandardFrigate, race)->custshipheader.attackInPlace = countInPlace;
        }
    }
    void TearDown() override
    {
        // The real handlers come from the per-type operations table, so nothing has to be saved in
        // SetUp. A type added to the swap there must be added to this loop too, or its recording
        // handler outlives the test.
        for (int32_t race : {R1, R2}) {
            for (int32_t type : {LightInterceptor, StandardFrigate}) {
                univShipStatics(type, race)->custshipheader.attackInPlace =
                    shipTypeOpsTable[size_t(type)]->attackInPlace;
            }
        }
        OrdersTest::TearDown();
    }
    // Moves a ship and stops it. The collision centre goes along with the position, so code
    // measuring from either one sees the same distance. Rotation and rotation speed stay as they
    // were.
    static void place(Ship* ship, Vector3 position)
    {
        ship->position = position;
        ship->velocity = {0.0f, 0.0f, 0.0f};
        ship->worldCollCentre = position;
    }
    // The interceptors fight as fighters: their attack is the fighter attack.
    static void fighters()
    {
        // The statics are shared, so this changes every interceptor of both races, the enemies
        // included.
        for (int32_t race : {R1, R2}) {
            univShipStatics(LightInterceptor, race)->custshipheader.attack = fighterAttack;
        }
    }
    // Builds the two lists in the order given and makes the attack order from them. Order matters
    // to callers: the first attacker is the one the others are sorted or aimed around. Callers
    // that go on to give the same ships another order remove this one first.
    GroupOrder* attackOrder(std::vector<Ship*> ships, std::vector<Ship*> targets)
    {
        ShipList attackers(int32_t(ships.size()) + 4);
        for (Ship* s : ships) {
            attackers.list->ship[attackers.list->numShips++] = s;
        }
        ShipList aimed(int32_t(targets.size()) + 4);
        for (Ship* s : targets) {
            aimed.list->ship[aimed.list->numShips++] = s;
        }
        return cmdAttackOrderNew(&universe.orders, attackers, aimed);
    }
};

TEST_F(Attacks, PairingDrawsOncePerFighterAndPairsNearPartners)
{
    fighters();
    // One row per pairing situation. The draw count is 2 in each row, even where the gap rules a
    // pair out, because a draw is taken per fighter and not per possible pair.
    struct Case {
        const char* what;
        // Compared with the low byte of a draw, with equality counting as a pass: 255 lets every
        // byte from 0 to 255 through, while 0 lets through only a byte of 0.
        uint32_t prob;
        float gap;
        bool defenseFirst;
        int draws;
    };
    const Case cases[] = {
        {"near partners pair", 255, 150.0f, false, 2},
        {"250 apart stay single", 255, 250.0f, false, 2},
        {"a defense fighter lets the interceptor lead", 255, 150.0f, true, 2},
        {"chance 0 pairs only on a draw of 0", 0, 150.0f, false, 2},
    };
    for (const Case& c : cases) {
        FIGHTER_PAIRUP_PROB = c.prob;
        Ship* a = interceptor(0);
        Ship* b = interceptor(1);
        place(a, {0.0f, 0.0f, 0.0f});
        place(b, {c.gap, 0.0f, 0.0f});
        // The type is changed on the ship itself, not in its statics, and is set back at the end
        // of the loop body because the same ship serves the next row.
        a->shipType = c.defenseFirst ? DefenseFighter : LightInterceptor;
        ShipList list({a, b, frigate()});
        // Must be created before the call: count and peek refer to the draws taken from this point
        // on.
        StreamDraws draws;
        // The ships are reused from row to row, so links left by the previous pairing have to go
        // first.
        for (Ship* s : {a, b, frigate()}) {
            s->pairLeader = nullptr;
            s->wingman = nullptr;
        }
        cmdAttackModesChoose(list);
        EXPECT_EQ(c.draws, draws.count()) << c.what << ": the frigate takes no draw";
        // Partners pair below a distance of 200, so the gap of 150 pairs and the gap of 250 does
        // not.
        bool pairs = c.gap < 200.0f;
        if (c.prob == 0) {
            // Both fighters must pass their own draw, so the expected result is worked out from
            // the very numbers the call received.
            pairs = (draws.peek(0) & 0xFF) == 0 && (draws.peek(1) & 0xFF) == 0;
        }
        Ship* leader = c.defenseFirst ? b : a;
        Ship* wingman = c.defenseFirst ? a : b;
        // The list itself is reordered. With a defense fighter in front, {a, b} must come back
        // with b first, so the leader always precedes its wingman.
        EXPECT_EQ(leader, list.list->ship[0]) << c.what;
        EXPECT_EQ(pairs ? wingman : nullptr, leader->wingman) << c.what;
        EXPECT_EQ(pairs ? leader : nullptr, wingman->pairLeader) << c.what;
        EXPECT_EQ(nullptr, leader->pairLeader) << c.what;
        a->shipType = LightInterceptor;
    }
    // Other races' fighters and ships of other types stay single without a draw.
    FIGHTER_PAIRUP_PROB = 255;
    interceptor(0)->race = P2;
    ShipList list({interceptor(0), frigate()});
    StreamDraws draws;
    cmdAttackModesChoose(list);
    EXPECT_EQ(0, draws.count());
    interceptor(0)->race = R1;
}

TEST_F(Attacks, TargetsGoRoundByNearnessAndAnAggressiveLeaderFocusesThem)
{
    Ship* a = interceptor(0);
    Ship* b = interceptor(1);
    Ship* c = interceptor(2);
    Ship* near = enemy(0);
    Ship* far = enemy(1);
    place(a, {0.0f, 0.0f, 0.0f});
    place(b, {0.0f, 100.0f, 0.0f});
    place(c, {0.0f, 200.0f, 0.0f});
    place(near, {1000.0f, 0.0f, 0.0f});
    place(far, {3000.0f, 0.0f, 0.0f});
    ShipList attackers({a, b, c});
    // The far target is listed first on purpose: a result of near for the first ship can then come
    // only from distance, not from list order.
    ShipList targets({far, near});
    cmdAttackTargetsAssign(attackers, targets, 0);
    EXPECT_EQ(near, a->target);
    EXPECT_EQ(far, b->target) << "the nearest not taken";
    EXPECT_EQ(near, c->target) << "all taken: round again";

    // Only the first attacker's tactics change, and that alone moves b from far to near.
    a->tactics = Aggressive;
    cmdAttackTargetsAssign(attackers, targets, 0);
    EXPECT_EQ(near, b->target) << "focus fire";
    EXPECT_EQ(near, c->target);
    a->tactics = Neutral;

    // With one target there is nothing to share out, so each ship gets it. All are level with it,
    // hence no attack from above.
    ShipList one({far});
    cmdAttackTargetsAssign(attackers, one, 0);
    for (Ship* s : {a, b, c}) {
        EXPECT_EQ(far, s->target);
        EXPECT_EQ(0u, s->flags2 & SHIP2_AttackFromAbove);
    }
    // High above the targets: attacking from above.
    for (Ship* s : {a, b, c}) {
        s->position.z = 2000.0f;
    }
    // The target is now 300 away sideways and 2000 below ship a, a steep line down. At its old
    // place, 3000 off, the line would be much flatter.
    place(far, {300.0f, 0.0f, 0.0f});
    cmdAttackTargetsAssign(attackers, one, 0);
    EXPECT_EQ(SHIP2_AttackFromAbove, a->flags2 & SHIP2_AttackFromAbove);

    // Wingmen take no target of their own.
    fighters();
    for (Ship* s : {a, b, c}) {
        s->position.z = 0.0f;
    }
    place(far, {3000.0f, 0.0f, 0.0f});
    // Ship b still holds far from the call before, so the null checked below means the call clears
    // a wingman's target. A wingman also uses up no turn in the round: c, next after a, gets far.
    cmdAttackTargetsAssign(attackers, targets, 1);
    EXPECT_EQ(b, a->wingman);
    EXPECT_EQ(nullptr, b->target);
    EXPECT_EQ(near, a->target);
    EXPECT_EQ(far, c->target);
}

// Adds a frigate with separately aimed guns in a known orientation. The tests alter whole ship
// statics, so full copies are kept and written back.
class GunAiming : public Attacks {
protected:
    ShipStatics* frigateStatics = nullptr;
    ShipStatics* enemyStatics = nullptr;
    ShipStatics savedFrigate{};
    ShipStatics savedEnemy{};
    void SetUp() override
    {
        Attacks::SetUp();
        frigateStatics = univShipStatics(StandardFrigate, R1);
        enemyStatics = univShipStatics(LightInterceptor, R2);
        // Taken after the base SetUp, so these copies already contain the recording attackInPlace
        // handler.
        savedFrigate = *frigateStatics;
        savedEnemy = *enemyStatics;
        frigateStatics->canTargetMultipleTargets = 1;
        place(frigate(), {0.0f, 0.0f, 0.0f});
        // Nose along +z, so enemies placed at positive z lie ahead. The gun positions are in the
        // ship's own frame and need its rotation applied before they can be used as world points.
        const Vector3 heading = {0.0f, 0.0f, 1.0f};
        const Vector3 up = {1.0f, 0.0f, 0.0f};
        aitrackSetOrientation(frigate(), &heading, &up);
    }
    void TearDown() override
    {
        *frigateStatics = savedFrigate;
        *enemyStatics = savedEnemy;
        // Has to follow the write-back above: the saved copies hold the recording handler, and
        // only the base TearDown replaces it with the real one.
        Attacks::TearDown();
    }
    // Copies out the current target of each gun, in gun order. The gun list must exist already,
    // either from an assignment or from cmdGunTargetListAlloc, since the pointer is used without a
    // check.
    std::vector<UnivObject*> aims()
    {
        const auto* list = static_cast<const ShipGunTargets*>(frigate()->gunTargets);
        return {list->target, list->target + list->numTargets};
    }
};

TEST_F(GunAiming, EachGunTakesTheBestPlacedTargetAndWeighsItForTheNextGuns)
{
    // The expected vectors below have two entries, and guns[1] is read, so any other gun count
    // must stop the test here.
    ASSERT_EQ(2, frigateStatics->gunStaticInfo->numGuns);
    // Two targets placed alike for the two guns.
    const GunStatics* guns = frigateStatics->gunStaticInfo->gunStatics;
    // The mean of the two gun positions, in the ship's frame. The frigate stands at the origin, so
    // after rotation this is also the world point midway between its guns.
    const Vector3 middle = {(guns[0].position.x + guns[1].position.x) * 0.5f,
                            (guns[0].position.y + guns[1].position.y) * 0.5f,
                            (guns[0].position.z + guns[1].position.z) * 0.5f};
    Vector3 world;
    mat3TransformVec(&world, &frigate()->rotation, &middle);
    // Both enemies share one spot 800 ahead of that midpoint. Placement cannot tell them apart, so
    // the second gun's switch to enemy(1) must come from the weight the first gun's choice put on
    // enemy(0).
    place(enemy(0), {world.x, world.y, world.z + 800.0f});
    place(enemy(1), {world.x, world.y, world.z + 800.0f});
    ShipList attackers({frigate()});
    ShipList targets({enemy(0), enemy(1)});
    cmdAttackTargetsAssign(attackers, targets, 0);
    ASSERT_NE(nullptr, frigate()->gunTargets);
    EXPECT_EQ((std::vector<UnivObject*>{enemy(0), enemy(1)}), aims());

    // Out of reach of every gun: none aimed.
    place(enemy(0), {0.0f, 0.0f, 90000.0f});
    place(enemy(1), {0.0f, 0.0f, -90000.0f});
    cmdGunTargetsAssign(frigate(), targets);
    // The guns were aimed by the previous call, so nulls here show that old aims are dropped and
    // not kept when nothing is in reach.
    EXPECT_EQ((std::vector<UnivObject*>{nullptr, nullptr}), aims());

    // A target right at a gun's own point scores, and scores no NaN.
    Vector3 gunPoint;
    // The distance from gun to target is zero here, where scaling a direction to unit length would
    // divide by zero. A NaN score compares false with everything, so such a target would never be
    // chosen.
    mat3TransformVec(&gunPoint, &frigate()->rotation, &guns[0].position);
    place(enemy(0), gunPoint);
    ShipList single({enemy(0)});
    cmdGunTargetsAssign(frigate(), single);
    EXPECT_EQ(enemy(0), aims()[0]);
}

TEST_F(GunAiming, AFrigateFightingCorvettesKeepsItsGunsOnItsTargetAndOneOther)
{
    enemyStatics->shipclass = CLASS_Corvette;
    for (int i = 0; i < 3; ++i) {
        place(enemy(i), {float(i) * 10.0f, 0.0f, 900.0f});
    }
    // The frigate's own target, enemy(1), is last, so the first other entry is enemy(2). That
    // leaves out enemy(0), although it stands straight ahead of the ship. A gun without an aim
    // fails the check as well.
    ShipList targets({enemy(2), enemy(0), enemy(1)});
    // The gun assignment is called directly here, so the list it fills is made by hand first.
    frigate()->gunTargets = cmdGunTargetListAlloc(frigate());
    frigate()->target = enemy(1);
    cmdGunTargetsAssign(frigate(), targets);
    for (UnivObject* aimed : aims()) {
        EXPECT_TRUE(aimed == enemy(1) || aimed == enemy(2)) << "its target and the first other entry";
    }
}

TEST_F(Attacks, StrikeCraftFlyOnWhenTheTargetsAreGoneOtherShipsStopFirst)
{
    GroupOrder* made = attackOrder({interceptor(0), interceptor(1)}, {enemy(0)});
    ASSERT_NE(nullptr, made);
    // Takes away the only target without ending the order, so the next step finds an empty target
    // list.
    selListRemove(made->targets, enemy(0));
    EXPECT_EQ(1, cmdAttackStep(made));
    EXPECT_EQ(ORDERFLAG_FLYON, made->flags & ORDERFLAG_FLYON);
    EXPECT_FLOAT_EQ(universe.time, made->flyOnTime);
    // The start point is compared byte by byte, so it must be an exact copy of the position and
    // not a recomputed value.
    const Vector3 flyOnStart = interceptor(0)->position;
    EXPECT_EQ(0, std::memcmp(&flyOnStart, &interceptor(0)->flyOnStart, sizeof flyOnStart));
    cmdOrderRemove(made);

    // With a swarmer among them there is no fly-on: they halt.
    GroupOrder* swarm = attackOrder({interceptor(0), interceptor(1)}, {enemy(0)});
    selListRemove(swarm->targets, enemy(0));
    // One swarmer is enough to change the rule for the whole order, including the interceptor
    // beside it.
    interceptor(1)->shipType = P2Swarmer;
    interceptor(0)->velocity = {50.0f, 0.0f, 0.0f};
    EXPECT_EQ(0, cmdAttackStep(swarm)) << "still moving";
    EXPECT_EQ(0, swarm->flags & ORDERFLAG_FLYON);
    // The test brings the ship to rest itself, both in speed and in rotation. The same step that
    // returned 0 for a moving ship then returns 1.
    interceptor(0)->velocity = {0.0f, 0.0f, 0.0f};
    interceptor(0)->rotationSpeed = {0.0f, 0.0f, 0.0f};
    EXPECT_EQ(1, cmdAttackStep(swarm));
    interceptor(1)->shipType = LightInterceptor;
}

TEST_F(Attacks, AnAttackMoveFiresOnlyInPlace)
{
    for (bool moveToo : {false, true}) {
        fired.clear();
        GroupOrder* made = attackOrder({frigate()}, {enemy(0)});
        if (moveToo) {
            // The flag alone decides which handler is called. The ship's destination is its
            // present position, so it has no way to go while the step runs.
            made->flags |= ORDERFLAG_MOVEATTACK;
            frigate()->ownDestination = frigate()->position;
        }
        univShipStatics(StandardFrigate, R1)->custshipheader.attack = countAttack;
        cmdAttackStep(made);
        const std::string id = std::to_string(frigate()->shipId);
        EXPECT_EQ(std::vector<std::string>{moveToo ? "in place " + id + " turning" : "attack " + id}, fired);
        cmdOrderRemove(made);
    }
}

// Covers four combinations of tactics and order type. The turns column is about real torque on the
// ship: neutral rows expect none even with "turning" in the text, because the recording handler
// only notes that permission.
TEST_F(Attacks, PassiveFireOfEvasiveShipsNeverFiresAndOnAMoveTheyDoNotTurn)
{
    struct Case {
        int32_t tactics;
        uint16_t type;
        std::vector<std::string> calls;
        bool turns;
    };
    const std::string id = std::to_string(frigate()->shipId);
    const Case cases[] = {
        {Neutral, ORDER_NONE, {"in place " + id + " turning"}, false},
        {Neutral, ORDER_MOVE, {"in place " + id}, false},
        {Evasive, ORDER_NONE, {}, true},
        {Evasive, ORDER_MOVE, {}, false},
    };
    place(frigate(), {0.0f, 0.0f, 0.0f});
    place(enemy(0), {0.0f, 600.0f, 0.0f});
    // The enemy at 600 is inside this zone, so the step returns 0 and the order goes on. At 6000
    // it is outside, and the last part expects 1.
    univShipStatics(StandardFrigate, R1)->passiveRetaliateZone = 2000.0f;
    for (const Case& c : cases) {
        fired.clear();
        frigate()->tactics = c.tactics;
        // Torque and rotation are zeroed for each row, so any torque seen afterwards was applied
        // by this one step.
        frigate()->torque = {0.0f, 0.0f, 0.0f};
        frigate()->rotationSpeed = {0.0f, 0.0f, 0.0f};
        ShipList self({frigate()});
        GroupOrder* made = cmdOrderNew(&universe.orders, self, c.type, ORDERFLAG_PASSIVEATTACK);
        // An order made through cmdOrderNew gets its targets by hand, unlike one from
        // cmdAttackOrderNew.
        made->targets = selListDuplicate(ShipList({enemy(0)}), "passive", 0);
        cmdShipsOrderSet(made, 0);
        EXPECT_EQ(0, cmdPassiveAttackStep(made));
        EXPECT_EQ(c.calls, fired) << c.tactics << " " << c.type;
        const bool turned = frigate()->torque.x != 0.0f || frigate()->torque.y != 0.0f || frigate()->torque.z != 0.0f;
        EXPECT_EQ(c.turns, turned) << c.tactics << " " << c.type;
        cmdOrderRemove(made);
    }
    // Out of every ship's zone: over.
    place(enemy(0), {0.0f, 6000.0f, 0.0f});
    ShipList self({frigate()});
    GroupOrder* made = cmdOrderNew(&universe.orders, self, ORDER_NONE, ORDERFLAG_PASSIVEATTACK);
    made->targets = selListDuplicate(ShipList({enemy(0)}), "passive", 0);
    EXPECT_EQ(1, cmdPassiveAttackStep(made));
    cmdOrderRemove(made);
}

// A pair of fighters against enemy fighters, on their threat-check frame.
class FighterReactions : public Attacks {
protected:
    Ship* leader = nullptr;
    Ship* wingman = nullptr;
    GroupOrder* made = nullptr;
    void SetUp() override
    {
        Attacks::SetUp();
        fighters();
        leader = interceptor(0);
        wingman = interceptor(1);
        place(leader, {0.0f, 0.0f, 0.0f});
        // A gap of 150 is under the pairing distance of 200, so the two become leader and wingman
        // when the order is made.
        place(wingman, {0.0f, 150.0f, 0.0f});
        place(enemy(0), {1500.0f, 0.0f, 0.0f});
        // From the leader this enemy is about 1118 away and enemy(0) is 1500 away. It is also the
        // nearer one for the wingman, so "nearest" means enemy(1) for both.
        place(enemy(1), {1000.0f, 500.0f, 0.0f});
        made = attackOrder({leader, wingman}, {enemy(0), enemy(1)});
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the
        // pair being there.
        ASSERT_EQ(wingman, leader->wingman);
    }
    // A frame on which the paired leader checks for threats.
    static void checkFrame() { universe.frame = 1600 + uint32_t(CHECKBOGEY_FRAME); }
};

TEST_F(FighterReactions, AThreatOtherThanTheTargetSplitsThePairOrIsEvaded)
{
    for (uint32_t splitChance : {256u, 0u}) {
        // 256 makes a split certain and 0 rules it out, so each pass has a fixed outcome whatever
        // is drawn.
        FLIGHTMAN_SPLIT_PROB[Neutral] = int32_t(splitChance);
        // The first pass leaves both ships in a manoeuvre, which would otherwise carry over into
        // the second.
        for (Ship* s : {leader, wingman}) {
            flightmanEnd(s);
            s->manoeuvreKind = 0;
            s->manoeuvreRuns = 0;
        }
        // The leader aims at enemy(0) while enemy(1) aims at the leader. Since enemy(0) aims at
        // nobody, enemy(1) is the only threat and the change of target can be seen.
        leader->target = enemy(0);
        enemy(1)->target = leader; // a threat
        enemy(0)->target = nullptr;
        checkFrame();
        StreamDraws draws;
        cmdAttackStep(made);
        EXPECT_EQ(enemy(1), leader->target) << "the threat becomes its target";
        if (splitChance == 256) {
            EXPECT_EQ(ATTACK_MANOEUVRE_SPLIT, leader->manoeuvreKind);
            EXPECT_EQ(FLIGHTMAN_IMMELMAN, leader->flightmanNumber);
            EXPECT_EQ(ATTACK_MANOEUVRE_SPLIT, wingman->manoeuvreKind);
            // The first draw decides on the split, the second picks the wingman's side. An odd
            // value gives the Immelman and ends at 2 draws; an even one gives the hard bank, which
            // takes a third draw.
            const bool odd = (draws.peek(1) & 1u) != 0;
            EXPECT_EQ(odd ? FLIGHTMAN_IMMELMAN : FLIGHTMAN_HARDBANK, wingman->flightmanNumber);
            EXPECT_EQ(odd ? 2 : 3, draws.count()) << "split chance, side, and the hard bank's side";
        } else {
            EXPECT_NE(ATTACK_MANOEUVRE_NONE, leader->manoeuvreKind) << "evading";
            EXPECT_GE(leader->manoeuvreRuns, 1);
        }
    }
}

TEST_F(FighterReactions, APairMeetingAPairlessTargetSandwichesIt)
{
    FLIGHTMAN_SANDWICH_PROB[Neutral] = 256;
    // Nobody has a target, so no threat can get in the way and the leader must choose afresh,
    // which is when the sandwich is considered.
    leader->target = nullptr;
    enemy(0)->target = nullptr;
    enemy(1)->target = nullptr;
    StreamDraws draws;
    cmdAttackStep(made);
    EXPECT_EQ(enemy(1), leader->target) << "the nearest";
    EXPECT_EQ(enemy(1), wingman->target);
    EXPECT_EQ(FLIGHTMAN_SANDWICH, leader->flightmanNumber);
    EXPECT_EQ(FLIGHTMAN_SANDWICH, wingman->flightmanNumber);
    // The two fly the same manoeuvre from opposite sides, told apart only by this value.
    EXPECT_EQ(0, leader->manoeuvreSide);
    EXPECT_EQ(1, wingman->manoeuvreSide);
    EXPECT_EQ(ATTACK_MANOEUVRE_SANDWICH, leader->manoeuvreKind);
    EXPECT_EQ(1, draws.count()) << "the sandwich chance only";
    // Next tick both fly their manoeuvre instead of firing.
    fired.clear();
    cmdAttackStep(made);
    EXPECT_TRUE(fired.empty());
}

TEST_F(FighterReactions, ALostTargetBringsABarrelRoll)
{
    // A leader without a target could start a sandwich, as in the test before. A chance of 0
    // leaves the barrel roll.
    FLIGHTMAN_SANDWICH_PROB[Neutral] = 0;
    leader->target = nullptr;
    // The same event that cmdShipsTargetForget sets on a ship whose target goes away.
    leader->attackEvents = ATTACK_EVENT_TARGET_LOST;
    cmdAttackStep(made);
    EXPECT_EQ(FLIGHTMAN_BARRELROLL, leader->flightmanNumber);
    EXPECT_EQ(1, leader->manoeuvreRuns);
    EXPECT_EQ(0, leader->attackEvents) << "cleared by the step";
}

// A fighter formation that holds its shape in battle.
class FormationAttack : public Attacks {
protected:
    GroupOrder* made = nullptr;
    void SetUp() override
    {
        Attacks::SetUp();
        fighters();
        ShipList ships({interceptor(0), interceptor(1), interceptor(2)});
        // The formation has to exist before the attack is given, as the attack order is then
        // expected to carry the formation flag.
        formationShips(&universe.orders, ships, DELTA_FORMATION);
        ShipList targets({enemy(0)});
        cmdAttackShips(&universe.orders, ships, targets);
        // The order is read back from a ship, because cmdAttackShips is called here without using
        // a result.
        made = interceptor(0)->order;
        ASSERT_NE(nullptr, made);
        ASSERT_EQ(ORDER_ATTACK, made->type);
        ASSERT_NE(0, made->flags & ORDERFLAG_FORMATION);
    }
};

TEST_F(FormationAttack, MembersCopyTheLeadersManoeuvreOnceAndTheOrderKeepsFollowing)
{
    Ship* leader = made->ships->ship[0];
    Ship* member = made->ships->ship[1];
    // Kept from before the manoeuvre, because mirroring later changes the sign of the member's y
    // offset.
    const Vector3 offset = member->formationOffset;
    flightmanBegin(leader, FLIGHTMAN_LOOP, 0);
    leader->flightmanFlags = 0x1; // mirrored when it ends
    cmdAttackStepGroup(made);
    EXPECT_EQ(1, made->formationFollows) << "kept on the order itself";
    EXPECT_EQ(1, made->formationMirrorPending);
    EXPECT_EQ(1, made->headingLocked);
    EXPECT_EQ(FLIGHTMAN_LOOP, member->flightmanNumber);
    EXPECT_EQ(1, member->flightmanCopying);
    // The next ticks go on with the copied manoeuvre instead of starting it again.
    for (int tick = 0; tick < 5; ++tick) {
        universe.time += universe.step;
        // A steady turn rate is set before each step so the loop has rotation to add up. A
        // manoeuvre begun anew each tick would keep throwing that sum away.
        member->rotationSpeed.y = 1.0f;
        cmdAttackStepGroup(made);
    }
    float pitched = 0.0f;
    // The pitch so far is a float 4 bytes into the manoeuvre's own data. A change to that layout
    // must be followed here.
    std::memcpy(&pitched, static_cast<const char*>(member->flightmanData) + 4, sizeof pitched);
    EXPECT_GT(pitched, 0.2f) << "the member's loop went on";
    // The leader's manoeuvre ends: released, and the slots mirrored once.
    leader->flightmanFlags = 0;
    cmdAttackStepGroup(made);
    EXPECT_EQ(0, made->formationFollows);
    EXPECT_EQ(0, made->formationMirrorPending);
    EXPECT_EQ(1, made->formationMirrored);
    EXPECT_EQ(0, made->headingLocked);
    EXPECT_FLOAT_EQ(-offset.y, member->formationOffset.y);
}

TEST_F(Attacks, CleanUpsForgetTheTargetTheWingmanAndTheManoeuvre)
{
    fighters();
    place(interceptor(0), {0.0f, 0.0f, 0.0f});
    // 100 apart, close enough to pair, which the link checks further down depend on.
    place(interceptor(1), {100.0f, 0.0f, 0.0f});
    GroupOrder* made = attackOrder({interceptor(0), interceptor(1), frigate()}, {enemy(0)});
    frigate()->gunTargets = cmdGunTargetListAlloc(frigate());
    // Only the second gun is aimed, so the check shows that the gun lists are searched too and not
    // just each ship's main target.
    static_cast<ShipGunTargets*>(frigate()->gunTargets)->target[1] = enemy(0);
    cmdShipsTargetForget(made, enemy(0));
    EXPECT_EQ(nullptr, interceptor(0)->target);
    EXPECT_EQ(ATTACK_EVENT_TARGET_LOST, interceptor(0)->attackEvents);
    EXPECT_EQ(nullptr, static_cast<ShipGunTargets*>(frigate()->gunTargets)->target[1]);

    ASSERT_EQ(interceptor(1), interceptor(0)->wingman);
    // Clearing a leader's links is reported to its wingman, and clearing a wingman's to its
    // leader, so each side learns of the loss through its own events.
    cmdWingmanLinksClear(interceptor(0), made);
    EXPECT_EQ(nullptr, interceptor(1)->pairLeader);
    EXPECT_EQ(ATTACK_EVENT_LEADER_LOST, interceptor(1)->attackEvents);
    cmdWingmanLinksClear(interceptor(1), made);
    EXPECT_EQ(nullptr, interceptor(0)->wingman);
    // Events add up as bits: the lost target from the earlier call is still set, since no attack
    // step has run in between to clear it.
    EXPECT_EQ(ATTACK_EVENT_TARGET_LOST | ATTACK_EVENT_WINGMAN_LOST, interceptor(0)->attackEvents);

    // Gives the ship a running manoeuvre with its own data, so the zero and null below are real
    // changes.
    flightmanBegin(interceptor(0), FLIGHTMAN_LOOP, 0);
    interceptor(0)->firing = 1;
    cmdShipAttackStateClear(interceptor(0));
    EXPECT_EQ(0, interceptor(0)->flightmanNumber);
    EXPECT_EQ(nullptr, interceptor(0)->flightmanData);
    EXPECT_EQ(0, interceptor(0)->firing);
    // Drops the gun list made by hand above, while the order and its ships still exist.
    cmdAttackOrderCleanup(made);
    EXPECT_EQ(nullptr, frigate()->gunTargets);
    cmdOrderRemove(made);
}

} // namespace
