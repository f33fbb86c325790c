// Tactics: the top speed rules, dodges, the tactical order state and the
// enemy test, the formation tightness check, the reactions to attack,
// retreats and the attack memory, "Tactics.script" and the pop-up menu.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "../support/fatal_exit.h"
#include "../support/stream_draws.h"
#include "../support/tweak_kept.h"
#include "core/rng.h"
#include "core/task.h"
#include "core/tweakfiles.h"
#include "orders/attack.h"
#include "orders/cmdentry.h"
#include "shiptypes/repaircorvette.h"
#include "universe/univnew.h"
#include "orders/formation.h"
#include "orders/tactics.h"
#include "orders_fixture.h"
#include "ui/fe.h"
#include "ui/femenu.h"
#include "ui/fib.h"
#include "universe/bob.h"

namespace {

// One update's worth of time. A sixteenth is exact in binary, and so are the clock values built
// from it near 100, which lets the tests below count ticks exactly.
constexpr float TICK = 1.0f / 16.0f;

class Tactics : public OrdersTest {
protected:
    TweakTableKept keptTactics{tacticsTweakTable};
    // Initialisers run before SetUp, so these arrays hold the values from before the test.
    // TearDown writes them back by index, so the order here and there must match.
    float keptSee[3] = {TW_NOONE_SEE_TIME, TW_FIRST_SEE_TIME, TW_SECOND_SEE_TIME};
    uint32_t keptPercent[2] = {TW_FIRST_SEE_PERCENTAGE, TW_SECOND_SEE_PERCENTAGE};
    int32_t keptRates[6] = {EnemyNearByCheckRate,      EnemyNearByCheckFrame,      RetreatCheckRate,
                            RetreatCheckFrame,         ATTACKMEMORY_CLEANUP_RATE, ATTACKMEMORY_CLEANUP_FRAME};
    Blob blob{};
    // The bytes behind the blob's member list. blob.members points into this vector, so it must
    // not be resized without setting that pointer again.
    std::vector<unsigned char> block;
    // The objects whose blob pointer currently leads to the fixture's blob. The list is kept so
    // that those pointers can be cleared.
    std::vector<UnivObject*> members;

    void SetUp() override
    {
        OrdersTest::SetUp();
        // The sighting draws come from the universe's stream: a game's start
        // resets it, so each test draws the same numbers whatever ran before.
        rngAllReset();
        // Clock and frame agree at 16 frames a second. 1600 is a multiple of 32, so an offset
        // added to it is also the value the enemy checks' low-bit mask sees.
        universe.time = 100.0f;
        universe.frame = 1600;
    }
    void TearDown() override
    {
        // The ships must let go of the blob, a member of this fixture, before the base class takes
        // the universe down.
        for (UnivObject* member : members) {
            member->blob = nullptr;
        }
        TW_NOONE_SEE_TIME = keptSee[0];
        TW_FIRST_SEE_TIME = keptSee[1];
        TW_SECOND_SEE_TIME = keptSee[2];
        TW_FIRST_SEE_PERCENTAGE = keptPercent[0];
        TW_SECOND_SEE_PERCENTAGE = keptPercent[1];
        EnemyNearByCheckRate = keptRates[0];
        EnemyNearByCheckFrame = keptRates[1];
        RetreatCheckRate = keptRates[2];
        RetreatCheckFrame = keptRates[3];
        ATTACKMEMORY_CLEANUP_RATE = keptRates[4];
        ATTACKMEMORY_CLEANUP_FRAME = keptRates[5];
        OrdersTest::TearDown();
    }
    // A collision blob of the test's own holding these objects.
    void blobOf(std::vector<UnivObject*> objects)
    {
        // A ship of the previous list may be missing from the new one and would otherwise keep
        // pointing at the blob.
        for (UnivObject* member : members) {
            member->blob = nullptr;
        }
        members = std::move(objects);
        // A header followed by one pointer per object, zeroed. The assignment may move the
        // storage, so blob.members is set afresh on each call.
        block.assign(sizeof(BlobList) + members.size() * sizeof(UnivObject*), 0);
        auto* list = reinterpret_cast<BlobList*>(block.data());
        list->count = int32_t(members.size());
        for (size_t index = 0; index < members.size(); ++index) {
            bobListEntries(list)[index] = members[index];
            // The link goes both ways: the list names the object and the object names the blob.
            members[index]->blob = &blob;
        }
        blob.members = list;
    }
    GroupOrder* order(std::initializer_list<Ship*> ships, uint16_t type, uint16_t flags = 0)
    {
        // Callers take the order away with cmdOrderRemove before giving the same ships another
        // one.
        ShipList list(ships);
        GroupOrder* made = cmdOrderNew(&universe.orders, list, type, flags);
        cmdShipsOrderSet(made, 0);
        return made;
    }
    static void place(Ship* ship, Vector3 position)
    {
        ship->position = position;
        // Velocity is cleared too, so a ship placed again does not carry over motion from an
        // earlier step.
        ship->velocity = {0.0f, 0.0f, 0.0f};
    }
    // One tactics update of the ship with the clock advanced by a tick; the
    // force it added.
    static Vector3 update(Ship* ship)
    {
        // The clock moves before the update. A test that wants the update to run on frame 1614
        // therefore sets 1613 first.
        universe.frame++;
        universe.time += TICK;
        // Starting from zero makes the result the force of this update alone.
        ship->force = {0.0f, 0.0f, 0.0f};
        tacticsShipUpdate(ship);
        return ship->force;
    }
};

// One row per rule, on a fighter except for one frigate. The rows also fix which rule wins when
// several apply: forced speed beats towing and empty tanks, and towing or a kept speed flag
// removes the tactics bonus.
TEST_F(Tactics, TopSpeedByFuelForcedSpeedTowingBurstsAndBonuses)
{
    Ship* fighter = interceptor(0);
    const float top = static_cast<const ShipStatics*>(fighter->statics)->maxvelocity;
    const float frigateTop = frigate()->statics->maxvelocity;
    MaxVelocityBonus[ATTACK_ORDERS][Tactics_Fighter][Evasive] = 1.5f;
    // No case uses a corvette. The large factor would stand out if the wrong class were looked up.
    MaxVelocityBonus[ATTACK_ORDERS][Tactics_Corvette][Evasive] = 7.0f;
    kamikazeSpeedBurst = 2.0f;
    speedBurstMaxVelocityMultiplier = 1.5f;
    OUT_OF_FUEL_VELOCITY_SLOWDOWN = 0.125f;
    struct Case {
        const char* what;
        Ship* ship;
        int32_t tactics;
        int32_t state;
        uint32_t flags2;
        float fuel;
        float time;
        float burstTime;
        float expected;
    };
    // An empty fighter is slowed to an eighth, even with a burst flag, while the frigate with fuel
    // 0 keeps its top speed. Cooling fits burst time over clock times the multiplier, with 1 as
    // the floor: 20 / 10 x 1.5 = 3, but 20 / 100 x 1.5 = 0.3 leaves the plain speed. At time 0
    // that quotient has no value, and the plain speed is expected.
    const Case cases[] = {
        {"plain", fighter, Neutral, NO_ORDER_NO_ENEMY, 0, 600, 100, 0, top},
        {"tactics bonus", fighter, Evasive, ATTACK_ORDERS, 0, 600, 100, 0, top * 1.5f},
        {"no bonus for a frigate", frigate(), Evasive, ATTACK_ORDERS, 0, 0, 100, 0, frigateTop},
        {"out of fuel", fighter, Neutral, ATTACK_ORDERS, SHIP2_SpeedBurst, 0, 100, 0, top * 0.125f},
        {"out of fuel without a speed flag", fighter, Evasive, ATTACK_ORDERS, 0, 0, 100, 0, top * 1.5f * 0.125f},
        {"forced speed beats everything", fighter, Evasive, ATTACK_ORDERS, SHIP2_ForcedSpeed | SHIP2_Towing, 0, 100,
         0, 123.0f},
        {"towing", fighter, Evasive, ATTACK_ORDERS, SHIP2_Towing, 600, 100, 0, top},
        {"kamikaze burst", fighter, Neutral, NO_ORDER_NO_ENEMY, SHIP2_Kamikaze | SHIP2_KamikazeBurst, 600, 100, 0,
         top * 2.0f},
        {"burst flag without kamikaze", fighter, Neutral, NO_ORDER_NO_ENEMY, SHIP2_KamikazeBurst, 600, 100, 0, top},
        {"speed burst", fighter, Neutral, NO_ORDER_NO_ENEMY, SHIP2_SpeedBurst, 600, 100, 0, top * 1.5f},
        {"cooling down", fighter, Neutral, NO_ORDER_NO_ENEMY, SHIP2_SpeedBurstCooling, 600, 10, 20, top * 3.0f},
        {"cooling, late", fighter, Neutral, NO_ORDER_NO_ENEMY, SHIP2_SpeedBurstCooling, 600, 100, 20, top},
        {"cooling at time 0", fighter, Neutral, NO_ORDER_NO_ENEMY, SHIP2_SpeedBurstCooling, 600, 0, 20, top},
    };
    for (const Case& c : cases) {
        // Both ships serve several rows, so each field the speed depends on is written every time.
        c.ship->tactics = c.tactics;
        c.ship->tacticalOrderState = c.state;
        c.ship->flags2 = c.flags2;
        c.ship->fuel = c.fuel;
        c.ship->forcedSpeed = 123.0f;
        c.ship->speedBurstTime = c.burstTime;
        universe.time = c.time;
        const float speed = tacticsMaxVelocityGet(c.ship);
        EXPECT_FALSE(std::isnan(speed)) << c.what;
        EXPECT_FLOAT_EQ(c.expected, speed) << c.what;
    }
    // An asteroid has no tactics, fuel or burst, so the same function hands back its plain statics
    // value.
    EXPECT_EQ(contents.asteroids[0]->statics->maxvelocity, tacticsMaxVelocityGet(contents.asteroids[0]));
}

// Every thrust and rotation strength and turn speed of a strike craft is its
// statics' value times the manoeuvre bonus of its state, class and tactics,
// then times the burst factor of a fighter's running burst; other classes keep
// theirs.
TEST_F(Tactics, StrengthsAreTheStaticsTimesTheBonusAndTheBurst)
{
    Ship* fighter = interceptor(0);
    Ship* big = frigate();
    // The bonus sits in one cell of the table, so it applies just when state, class and tactics
    // all match.
    ManeuvBonus[MOVE_ORDERS_NO_ENEMY][Tactics_Fighter][Evasive] = 1.3f;
    speedBurstThrustMult = 1.7f;
    struct Case {
        const char* what;
        Ship* ship;
        int32_t tactics;
        uint32_t flags2;
        float bonus;
        float burst;
    };
    const Case cases[] = {
        {"plain", fighter, Neutral, 0, 1.0f, 1.0f},
        {"bonus", fighter, Evasive, 0, 1.3f, 1.0f},
        {"bonus and burst", fighter, Evasive, SHIP2_SpeedBurst, 1.3f, 1.7f},
        {"not a strike craft", big, Evasive, SHIP2_SpeedBurst, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        c.ship->tactics = c.tactics;
        c.ship->tacticalOrderState = MOVE_ORDERS_NO_ENEMY;
        c.ship->flags2 = c.flags2;
        // A burst that ends 100 seconds from now counts as running for the cases that carry the
        // flag.
        c.ship->speedBurstTime = universe.time + 100.0f;
        // -1 marks a value as untouched. The frigate must still show it afterwards, which tells
        // keeping the old strength apart from writing the plain statics value.
        std::fill(std::begin(c.ship->thrustStrength), std::end(c.ship->thrustStrength), -1.0f);
        std::fill(std::begin(c.ship->rotStrength), std::end(c.ship->rotStrength), -1.0f);
        std::fill(std::begin(c.ship->turnSpeed), std::end(c.ship->turnSpeed), -1.0f);
        tacticsShipUpdate(c.ship);
        const auto* s = static_cast<const ShipStatics*>(c.ship->statics);
        const bool scaled = c.ship == fighter;
        for (int i = 0; i < 6; i++) {
            // Compared for exact equality, so the factors are multiplied in the order statics,
            // bonus, burst. Floating-point products grouped differently can differ in the last
            // bit.
            EXPECT_EQ(scaled ? s->thruststrength[i] * c.bonus * c.burst : -1.0f, c.ship->thrustStrength[i])
                << c.what << " thrust " << i;
            EXPECT_EQ(scaled ? s->rotstrength[i] * c.bonus * c.burst : -1.0f, c.ship->rotStrength[i])
                << c.what << " rotation " << i;
        }
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(scaled ? s->turnspeed[i] * c.bonus * c.burst : -1.0f, c.ship->turnSpeed[i])
                << c.what << " turn " << i;
        }
    }
}

// Follows one whole dodge tick by tick: an enemy check, a first leg, the opposite leg, a random
// wait and the next dodge. The aggressive pass goes first under the same conditions and must use
// no random draw.
TEST_F(Tactics, AnEvasiveFighterDodgesALegTheReverseLegThenWaitsAndAnAggressiveOneNever)
{
    Ship* fighter = interceptor(0);
    Ship* threat = enemy(0);
    place(fighter, {0.0f, 0.0f, 0.0f});
    place(threat, {1000.0f, 0.0f, 0.0f});
    blobOf({fighter, threat});
    EnemyNearZone = 5000.0f;
    // The rate is a bit mask: a frame tests for enemies when its bits under the mask equal the
    // second value. With 15 and 14 that is one frame in 16, for example 1614.
    EnemyNearByCheckRate = 15;
    EnemyNearByCheckFrame = 14;
    TW_NOONE_SEE_TIME = 0.0f;
    TW_FIRST_SEE_TIME = 0.0f;
    TW_SECOND_SEE_TIME = 0.0f; // the threat is seen without a draw
    // A leg of 0.5 s, a reverse leg of 0.25 s, double thrust, then a wait of 3 s plus a random 1
    // to 2 s.
    DodgeInfo[DODGE_ONE_TIME][LightInterceptor] = 0.5f;
    DodgeInfo[DODGE_TWO_TIME][LightInterceptor] = 0.25f;
    DodgeInfo[DODGE_THRUST_MULT][LightInterceptor] = 2.0f;
    DodgeInfo[DODGE_WAIT][LightInterceptor] = 3.0f;
    DodgeLowAddTime = 1.0f;
    DodgeHighAddTime = 2.0f;
    // The force expected in each direction before the multiplier. A dodge reads just the first
    // four entries, because its direction is 0 to 3.
    const float strength[6] = {400 * 10, 400 * 10, 400 * 10, 400 * 10, 800 * 10, 400 * 10};

    for (int32_t tactics : {Aggressive, Evasive}) {
        fighter->tactics = tactics;
        fighter->dodging = 0;
        fighter->dodgeTime = 0.0f;
        fighter->tacticalOrderState = NO_ORDER_NO_ENEMY;
        universe.frame = 1600 + 13; // the next update is an enemy check
        update(fighter);
        ASSERT_EQ(NO_ORDER_ENEMY, fighter->tacticalOrderState);
        // Counting begins after the enemy check, so the first draw recorded belongs to the dodge.
        StreamDraws draws;
        update(fighter);
        if (tactics == Aggressive) {
            for (int tick = 0; tick < 40; ++tick) {
                update(fighter);
            }
            EXPECT_EQ(0, fighter->dodging) << "an aggressive fighter never dodges";
            EXPECT_EQ(0, draws.count());
            continue;
        }
        ASSERT_EQ(1, fighter->dodging);
        ASSERT_EQ(1, draws.count()) << "the direction is one draw";
        // The direction is the draw modulo 4. Its high bit picks the axis and its low bit the
        // sign, so flipping the low bit later gives the opposite direction on the same axis.
        const uint16_t first = uint16_t(draws.peek(0) % 4u);
        EXPECT_EQ(first, fighter->dodgeDirection);
        const float start = universe.time;
        EXPECT_FLOAT_EQ(start + 0.5f, fighter->dodgeTime);

        // The first leg thrusts along the direction until its time is past.
        int legTicks = 0;
        uint16_t direction = first;
        // The update that switches to the second phase still thrusts along the first leg, so its
        // force is checked with the old direction as well.
        while (fighter->dodgePhase == 0) {
            const Vector3 force = update(fighter);
            // The axis is a column of the ship's rotation matrix: the first for directions 0 and
            // 1, the second for 2 and 3.
            const Vector3 axis = first < 2 ? Vector3{fighter->rotation.m11, fighter->rotation.m21, fighter->rotation.m31}
                                           : Vector3{fighter->rotation.m12, fighter->rotation.m22, fighter->rotation.m32};
            const float sign = (direction & 1) != 0 ? -1.0f : 1.0f;
            EXPECT_NEAR(sign * strength[direction] * 2.0f, vecDot(&force, &axis), 1.0f);
            ++legTicks;
        }
        // Half a second is 8 ticks. At the eighth the clock equals the leg's end, and it is past
        // it at the ninth. The reverse leg takes 4 + 1 = 5 ticks by the same rule.
        EXPECT_EQ(9, legTicks) << "thrusting until the time is strictly past the leg's end";
        EXPECT_EQ(first ^ 1, fighter->dodgeDirection) << "the reverse leg";
        int reverseTicks = 0;
        while (fighter->dodging != 0) {
            update(fighter);
            ++reverseTicks;
        }
        EXPECT_EQ(5, reverseTicks);
        ASSERT_EQ(2, draws.count()) << "and one draw for the wait";
        // The upper 24 bits of the draw over 2^24 give a fraction from 0 to just under 1, which
        // scales the span between the low and high added times, here 2 - 1.
        const float r = float(draws.peek(1) >> 8) / 16777216.0f;
        EXPECT_FLOAT_EQ(universe.time + 3.0f + 1.0f + r * 1.0f, fighter->dodgeTime);
        const float waitEnd = fighter->dodgeTime;
        // The ship is checked before each update, so the update that carries the clock past the
        // end of the wait may already start the next dodge.
        while (universe.time < waitEnd) {
            EXPECT_EQ(0, fighter->dodging);
            update(fighter);
        }
        update(fighter);
        EXPECT_EQ(1, fighter->dodging) << "a new dodge after the wait";
    }
}

// Runs each order type with the enemy near and far. A state pairs the kind of order with an enemy
// bit, and one update of a ship in a group sets the state for the whole group.
TEST_F(Tactics, TheOrderStateFollowsTheOrderTypeAndTheEnemyBit)
{
    Ship* fighter = interceptor(0);
    Ship* wingman = interceptor(1);
    place(fighter, {0.0f, 0.0f, 0.0f});
    place(wingman, {100.0f, 0.0f, 0.0f});
    place(enemy(0), {800.0f, 0.0f, 0.0f});
    blobOf({fighter, wingman, enemy(0)});
    // The enemy's last shot lies further back than this window, so it is seen without a random
    // draw and distance alone decides.
    TW_SECOND_SEE_TIME = 0.0f;
    EnemyNearZone = 5000.0f;
    EnemyNearByCheckRate = 15;
    EnemyNearByCheckFrame = 14;
    struct Case {
        uint16_t type;
        int32_t quiet;
        int32_t enemyNear;
    };
    const Case cases[] = {
        {ORDER_NONE, NO_ORDER_NO_ENEMY, NO_ORDER_ENEMY},
        {ORDER_PARADE, NO_ORDER_NO_ENEMY, NO_ORDER_ENEMY},
        {ORDER_MOVE, MOVE_ORDERS_NO_ENEMY, MOVE_ORDERS_ENEMY},
        {ORDER_DOCK, MOVE_ORDERS_NO_ENEMY, MOVE_ORDERS_ENEMY},
        {ORDER_LAUNCH, MOVE_ORDERS_NO_ENEMY, MOVE_ORDERS_ENEMY},
        {ORDER_HALT, MOVE_ORDERS_NO_ENEMY, MOVE_ORDERS_ENEMY},
        {ORDER_ATTACK, ATTACK_ORDERS, ATTACK_ORDERS_ENEMY},
        {ORDER_SPECIAL, MOVE_ORDERS_NO_ENEMY, MOVE_ORDERS_ENEMY},
        {ORDER_COLLECT, 5, 5}, // keeps what it had
        {ORDER_BUILD, 5, 5},
    };
    for (const Case& c : cases) {
        for (bool near : {false, true}) {
            // 800 lies inside the zone of 5000 and 9000 outside it.
            place(enemy(0), {near ? 800.0f : 9000.0f, 0.0f, 0.0f});
            // The wingman comes first in the order although the fighter is the one updated, which
            // shows that the result reaches both ships.
            GroupOrder* made = order({wingman, fighter}, c.type);
            // Both ships start from 5, so an order type that leaves the state alone can be
            // recognised by it.
            fighter->tacticalOrderState = 5;
            wingman->tacticalOrderState = 5;
            // The clock of frames is set back for each case, so that its single update is an enemy
            // check on frame 1614.
            universe.frame = 1600 + 13;
            update(fighter);
            const int32_t expected = near ? c.enemyNear : c.quiet;
            EXPECT_EQ(expected, fighter->tacticalOrderState) << c.type << (near ? " near" : " quiet");
            EXPECT_EQ(expected, wingman->tacticalOrderState) << "the first ship takes the state";
            EXPECT_FLOAT_EQ(universe.time, made->tacticsTime);
            cmdOrderRemove(made);
        }
    }
    // Without an order the ship tests for itself; on other frames it keeps its bit.
    place(enemy(0), {800.0f, 0.0f, 0.0f});
    // An attack state with a clear enemy bit. Without an order the kind of order must fall back to
    // none while the bit stays as it was, since frame 1601 does not match the mask.
    fighter->tacticalOrderState = ATTACK_ORDERS;
    universe.frame = 1600;
    update(fighter);
    EXPECT_EQ(NO_ORDER_NO_ENEMY, fighter->tacticalOrderState) << "frame 1601 tests nothing";
    universe.frame = 1600 + 13;
    update(fighter);
    EXPECT_EQ(NO_ORDER_ENEMY, fighter->tacticalOrderState);

    // A repair corvette at work counts as under a move order without enemies.
    const int32_t savedType = fighter->shipType;
    // The fighter is passed off as a repair corvette by swapping its type and data. The originals
    // are saved because the replacement lives on this test's stack and must be gone from the ship
    // before the test ends.
    uint8_t* savedData = fighter->typeData;
    const int32_t savedSize = fighter->typeDataSize;
    RepairCorvetteData repairing{};
    repairing.repairDockState = 5;
    fighter->typeData = reinterpret_cast<uint8_t*>(&repairing);
    fighter->typeDataSize = int32_t(sizeof repairing);
    fighter->shipType = RepairCorvette;
    GroupOrder* special = order({fighter}, ORDER_SPECIAL);
    // An enemy check with the enemy still at 800, for which a special order would normally give
    // the state with enemies. The repair work overrides that.
    universe.frame = 1600 + 13;
    update(fighter);
    EXPECT_EQ(MOVE_ORDERS_NO_ENEMY, fighter->tacticalOrderState);
    fighter->shipType = savedType;
    fighter->typeData = savedData;
    fighter->typeDataSize = savedSize;
    cmdOrderRemove(special);
}

TEST_F(Tactics, TheEnemyTestSightsByTheTimeSinceFiringAndDrawsPerCountingShip)
{
    Ship* fighter = interceptor(0);
    place(fighter, {0.0f, 0.0f, 0.0f});
    TW_NOONE_SEE_TIME = 1.0f;
    TW_FIRST_SEE_TIME = 2.0f;
    TW_SECOND_SEE_TIME = 3.0f;
    // A mask of 0 leaves 0 on every frame, which equals the wanted value.
    EnemyNearByCheckRate = 0;
    EnemyNearByCheckFrame = 0; // every update tests
    struct Case {
        const char* what;
        float sinceFired;
        uint32_t firstPercent;
        uint32_t secondPercent;
        float zone;
        bool friendOnly;
        int32_t bit;
        int draws;
    };
    // The time since an enemy last fired falls into one of four ranges: up to 1 s it is not seen,
    // up to 2 s the first percentage decides, up to 3 s the second, and after that it is seen for
    // certain. A percentage costs one draw even when the distance then rules the ship out, and
    // friends cost none.
    const Case cases[] = {
        {"long ago: seen without a draw", 10.0f, 0, 0, 5000.0f, false, 1, 0},
        {"just fired: never seen", 0.5f, 100, 100, 5000.0f, false, 0, 0},
        {"first window, sure", 1.5f, 100, 0, 5000.0f, false, 1, 1},
        {"first window, never", 1.5f, 0, 100, 5000.0f, false, 0, 1},
        {"second window, sure", 2.5f, 0, 100, 5000.0f, false, 1, 1},
        {"zone 0: never near, still drawn", 1.5f, 100, 100, 0.0f, false, 0, 1},
        {"only friends around", 10.0f, 100, 100, 5000.0f, true, 0, 0},
    };
    for (const Case& c : cases) {
        Ship* other = c.friendOnly ? interceptor(1) : enemy(0);
        place(other, {300.0f, 0.0f, 0.0f});
        blobOf({fighter, other});
        // The update adds a tick before it looks at the clock, so the tick is added here too. For
        // 1.5 s at time 100 the shot is at 98.5625, and the update at 100.0625 finds exactly 1.5.
        other->lastFiredTime = universe.time + TICK - c.sinceFired;
        TW_FIRST_SEE_PERCENTAGE = c.firstPercent;
        TW_SECOND_SEE_PERCENTAGE = c.secondPercent;
        EnemyNearZone = c.zone;
        fighter->tactics = Aggressive; // no dodging
        fighter->tacticalOrderState = NO_ORDER_NO_ENEMY;
        StreamDraws draws;
        update(fighter);
        // The enemy states are the odd ones, so the lowest bit is the answer of the test.
        EXPECT_EQ(c.bit, fighter->tacticalOrderState & 1) << c.what;
        EXPECT_EQ(c.draws, draws.count()) << c.what;
    }
}

// Engagement is fed in by hand through the ships' states. The test then moves the clock past the
// delay between checks and watches the padding mode and the slot offsets follow.
TEST_F(Tactics, AFormationLoosensWhileEngagedUnlessItsFirstShipIsAggressive)
{
    ShipList ships({interceptor(0), interceptor(1), interceptor(2)});
    formationShips(&universe.orders, ships, DELTA_FORMATION);
    GroupOrder* made = interceptor(0)->order;
    ASSERT_NE(nullptr, made);
    // Entry 0 is the tight spacing and entry 1 the loose one, chosen by the order's padding mode.
    formationPadding[0] = 1.0f;
    formationPadding[1] = 2.0f;
    DELAY_FORMTIGHTNESS_CHANGE = 5.0f;
    // Masking with this value cannot give -1, so no frame matches and the enemy bits set below
    // survive the updates.
    EnemyNearByCheckRate = 0x7FFFFFFF;
    EnemyNearByCheckFrame = -1; // no enemy tests
    Ship* leader = made->ships->ship[0];
    Ship* member = made->ships->ship[1];
    // A copy, because the update rewrites the offset in place and the tight value is compared
    // again at the end.
    const Vector3 tight = member->formationOffset;
    // Starts the delay now. The first update comes a sixteenth of a second later, well short of 5
    // seconds.
    made->paddingCheckTime = universe.time;
    member->tacticalOrderState = NO_ORDER_ENEMY;
    leader->tacticalOrderState = NO_ORDER_ENEMY;
    update(member);
    EXPECT_EQ(0, made->paddingMode) << "checked at most every DELAY_FORMTIGHTNESS_CHANGE seconds";
    universe.time += 5.0f;
    update(member);
    EXPECT_EQ(1, made->paddingMode);
    EXPECT_FLOAT_EQ(universe.time, made->paddingCheckTime);
    EXPECT_GT(std::fabs(member->formationOffset.z), std::fabs(tight.z)) << "loose slots lie farther out";
    for (Ship* ship : entriesOf(made->ships)) {
        ship->tactics = Aggressive;
    }
    // The enemy bits are still set and the delay is over again, so the return to tight spacing is
    // due to the tactics.
    universe.time += 6.0f;
    update(member);
    EXPECT_EQ(0, made->paddingMode) << "an aggressive formation is never engaged";
    EXPECT_FLOAT_EQ(tight.z, member->formationOffset.z);
}

// Three attackers of player 0 on the ship of player 1 that flees from them.
class Retreats : public Tactics {
protected:
    GroupOrder* attack = nullptr;
    Ship* fleeing = nullptr;
    void SetUp() override
    {
        Tactics::SetUp();
        fleeing = enemy(0);
        for (int i = 0; i < 3; ++i) {
            // The attackers stand at x = 0, 100 and 200, which puts the middle of the group at
            // (100, 0, 0).
            place(interceptor(i), {float(i) * 100.0f, 0.0f, 0.0f});
        }
        place(fleeing, {1000.0f, 0.0f, 0.0f});
        place(enemy(1), {1000.0f, 3000.0f, 0.0f});
        // The limits are kept squared, so the factors have to be given as squares: 1500 to gain
        // and 4000 to get away.
        RetreatDistance[CLASS_Fighter] = 1500.0f * 1500.0f;
        RetreatGetAwayDistance[CLASS_Fighter] = 4000.0f * 4000.0f;
        freeRetreatTime = 10.0f;
        AttackMemoryTimeOut = 60.0f;
        // Masks again: retreats are checked on frames whose low five bits are 26, and memories are
        // cleaned up on those whose low eight bits are 254.
        RetreatCheckRate = 31;
        RetreatCheckFrame = 26;
        ATTACKMEMORY_CLEANUP_RATE = 255;
        ATTACKMEMORY_CLEANUP_FRAME = 254;
        ShipList attackers({interceptor(0), interceptor(1), interceptor(2)});
        ShipList targets({fleeing, enemy(1)});
        attack = cmdAttackOrderNew(&universe.orders, attackers, targets);
        ASSERT_NE(nullptr, attack);
        // Each attacker aims at the fleeing ship, so the test can see that aim cleared when the
        // order drops it.
        for (Ship* ship : entriesOf(attack->ships)) {
            ship->target = fleeing;
        }
    }
    static void check(int32_t frame)
    {
        // Sets the frame outright and leaves the time alone, so each test moves the clock itself
        // when a time-out matters.
        universe.frame = uint32_t(frame);
        tacticsRetreatCheck();
    }
    static size_t count(const LinkedList& list) { return list.count; }
};

// One retreat from its record to the counter-attack. The record stores the targets' centre and the
// ship's distance from it. A check turns the record into an attack memory, and that memory decides
// how later hits by the same ship are answered.
TEST_F(Retreats, AShipThatGetsAwayIsDroppedRememberedIgnoredAndThenStruckBack)
{
    SelectionList* fleeingList = selListOfOne(fleeing);
    tacticsMoveAwayRecord(&universe.orders, fleeingList);
    tacticsMoveAwayRecord(&universe.orders, fleeingList);
    ASSERT_EQ(1u, count(universe.retreats)) << "one record per ship and order";
    const auto* retreat = static_cast<const TacticsRetreat*>(universe.retreats.head->object);
    EXPECT_EQ(fleeing, retreat->ship);
    EXPECT_EQ(attack, retreat->attackOrder);
    EXPECT_FLOAT_EQ(1000.0f, retreat->centre.x);
    // The targets stand at y = 0 and y = 3000, so their centre is at 1500, and the fleeing ship
    // starts 1500 away from it.
    EXPECT_FLOAT_EQ(1500.0f, retreat->centre.y);
    EXPECT_FLOAT_EQ(1500.0f * 1500.0f, retreat->startDistSq);

    // Now 3500 from the recorded centre instead of 1500, but just about 2190 from the middle of
    // the attackers, under the 4000 needed.
    place(fleeing, {1000.0f, -2000.0f, 0.0f});
    check(32 + 26);
    EXPECT_EQ(1u, count(universe.retreats)) << "gained enough but still near the attackers";
    place(fleeing, {1000.0f, -6000.0f, 0.0f});
    // 57 has 25 in its low five bits, so nothing is checked. 90, used next, has 26.
    check(32 + 25);
    EXPECT_EQ(1u, count(universe.retreats)) << "not a retreat check frame";
    check(64 + 26);
    EXPECT_EQ(0u, count(universe.retreats)) << "escaped";
    EXPECT_EQ(std::vector<Ship*>{enemy(1)}, entriesOf(attack->targets)) << "the order drops it";
    for (Ship* ship : entriesOf(attack->ships)) {
        EXPECT_EQ(nullptr, ship->target);
        EXPECT_EQ(0x1, ship->attackEvents & 0x1);
    }
    ASSERT_EQ(1u, count(universe.attackMemory));
    const auto* memory = static_cast<const TacticsAttackMemory*>(universe.attackMemory.head->object);
    EXPECT_EQ(fleeing, memory->ship);
    EXPECT_FLOAT_EQ(universe.time + 10.0f, memory->freeRetreatTime);
    EXPECT_FLOAT_EQ(universe.time + 60.0f, memory->forgetTime);
    EXPECT_EQ(entriesOf(attack->ships), entriesOf(memory->attackers));

    // Hit by the escaped ship before its free retreat ends: ignored.
    ShipList hitter({fleeing});
    // Same call as the later one, inside the 10 free seconds. The target list must stay without
    // the ship.
    tacticsRespondGroup(interceptor(1), attack, hitter, 0, 0);
    EXPECT_EQ(std::vector<Ship*>{enemy(1)}, entriesOf(attack->targets));
    // Afterwards the order strikes back, whatever its tactics.
    for (Ship* ship : entriesOf(attack->ships)) {
        // Evasive ships normally leave a hit unanswered, so the reply below can come just from the
        // memory.
        ship->tactics = Evasive;
    }
    // Past the 10 seconds of free retreat and well before the 60 after which the ship is
    // forgotten.
    universe.time += 10.5f;
    ShipList again({fleeing});
    tacticsRespondGroup(interceptor(1), attack, again, 0, 0);
    EXPECT_EQ(ORDER_ATTACK, attack->type);
    EXPECT_EQ(std::vector<Ship*>{fleeing}, entriesOf(attack->targets));
    EXPECT_EQ(0u, count(universe.attackMemory)) << "the new order takes the attackers out of the memory";
    // The list from selListOfOne belongs to the test and has to be released by it.
    memRelease(fleeingList);
}

// Covers the ways out of both lists: a memory ends by its time-out, a retreat record by the death
// of its ship or the removal of its attack order.
TEST_F(Retreats, MemoriesLapseAndDieWithTheirShipsAndOrders)
{
    SelectionList* fleeingList = selListOfOne(fleeing);
    tacticsMoveAwayRecord(&universe.orders, fleeingList);
    place(fleeing, {1000.0f, -6000.0f, 0.0f});
    check(26);
    ASSERT_EQ(1u, count(universe.attackMemory));
    universe.time += 59.0f;
    // 254 is a clean-up frame but no retreat check, since its low five bits are 30. At 59 of 60
    // seconds the memory has to stay.
    check(254);
    EXPECT_EQ(1u, count(universe.attackMemory)) << "not forgotten yet";
    universe.time += 2.0f;
    // 509 has 253 in its low eight bits and so cleans up nothing, although 61 seconds have passed.
    // 510 does.
    check(255 + 1 + 253);
    EXPECT_EQ(1u, count(universe.attackMemory)) << "not a clean-up frame";
    check(256 + 254);
    EXPECT_EQ(0u, count(universe.attackMemory));

    // A record goes with the fleeing ship, and with the attack order.
    place(fleeing, {1000.0f, 0.0f, 0.0f});
    ShipList targets({fleeing, enemy(1)});
    // The escape took the ship off the order's targets. It has to be a target again before another
    // retreat can be recorded.
    cmdAttackOrderChange(attack, targets);
    tacticsMoveAwayRecord(&universe.orders, fleeingList);
    ASSERT_EQ(1u, count(universe.retreats));
    // Just the tactics records are told of the death. The ship itself lives on, so the test can
    // record it a second time.
    tacticsShipDiedRemove(fleeing);
    EXPECT_EQ(0u, count(universe.retreats));
    tacticsMoveAwayRecord(&universe.orders, fleeingList);
    ASSERT_EQ(1u, count(universe.retreats));
    // The fixture's pointer to the order is invalid from here on.
    cmdOrderRemove(attack);
    EXPECT_EQ(0u, count(universe.retreats));
    memRelease(fleeingList);
}

TEST_F(Retreats, NoRecordFromAnAggressiveOrDistantOrder)
{
    SelectionList* fleeingList = selListOfOne(fleeing);
    // One aggressive ship at the head of the order is enough. The other two keep their tactics.
    attack->ships->ship[0]->tactics = Aggressive;
    tacticsMoveAwayRecord(&universe.orders, fleeingList);
    EXPECT_EQ(0u, count(universe.retreats)) << "an aggressive first ship";
    attack->ships->ship[0]->tactics = Neutral;
    // 4900 from the middle of the attackers, already more than the 4000 that count as having got
    // away.
    place(fleeing, {5000.0f, 0.0f, 0.0f});
    tacticsMoveAwayRecord(&universe.orders, fleeingList);
    EXPECT_EQ(0u, count(universe.retreats)) << "already out of the get-away distance";
    memRelease(fleeingList);
}

// The answer grows with the tactics, and an enemy merely noticed gets a weaker one than a hit: an
// aggressive group attacks when hit but just fires passively when it notices someone.
TEST_F(Tactics, AHitOrANoticedEnemyIsAnsweredByTheTactics)
{
    struct Case {
        const char* what;
        int32_t tactics;
        bool passive;
        bool withUnarmed;
        uint16_t type;
        uint16_t flags;
        std::vector<Ship*> ships;
    };
    // A probe has no attack: it leaves an attacking group.
    const Vector3 at = {-5000.0f, -600.0f, 0.0f};
    Ship* unarmed = univNewShipLinked(Probe, R1, &at, 0, 2);
    const Case cases[] = {
        {"evasive: nothing", Evasive, false, false, ORDER_NONE, 0, {interceptor(0), interceptor(1)}},
        {"neutral: passive fire", Neutral, false, false, ORDER_NONE, ORDERFLAG_PASSIVEATTACK,
         {interceptor(0), interceptor(1)}},
        {"aggressive: attack", Aggressive, false, false, ORDER_ATTACK, 0, {interceptor(0), interceptor(1)}},
        {"aggressive: the unarmed ship leaves", Aggressive, false, true, ORDER_ATTACK, 0, {interceptor(0)}},
        {"noticed, evasive: nothing", Evasive, true, false, ORDER_NONE, 0, {interceptor(0), interceptor(1)}},
        {"noticed, aggressive: passive fire", Aggressive, true, false, ORDER_NONE, ORDERFLAG_PASSIVEATTACK,
         {interceptor(0), interceptor(1)}},
    };
    for (const Case& c : cases) {
        // The probe needs a group of its own with one armed ship, so that the armed one remains to
        // carry out the attack.
        GroupOrder* made = c.withUnarmed ? order({interceptor(0), unarmed}, ORDER_NONE)
                                           : order({interceptor(0), interceptor(1)}, ORDER_NONE);
        for (Ship* s : entriesOf(made->ships)) {
            s->tactics = c.tactics;
        }
        ShipList attackers({enemy(0), enemy(1)});
        tacticsRespondGroup(interceptor(0), made, attackers, 0, c.passive ? 1 : 0);
        EXPECT_EQ(c.type, made->type) << c.what;
        EXPECT_EQ(c.flags, made->flags) << c.what;
        EXPECT_EQ(c.ships, entriesOf(made->ships)) << c.what;
        // An evasive group sets no targets, so the list is compared just when there was an answer.
        if (c.type == ORDER_ATTACK || c.flags != 0) {
            EXPECT_EQ((std::vector<Ship*>{enemy(0), enemy(1)}), entriesOf(made->targets)) << c.what;
        }
        if (c.withUnarmed) {
            EXPECT_EQ(nullptr, unarmed->order) << c.what;
        }
        cmdOrderRemove(made);
    }
}

TEST_F(Tactics, AShipWithoutAnOrderAnswersByItsTactics)
{
    struct Case {
        int32_t tactics;
        uint16_t type; // of its new order; NONE with passive fire, or none at all
        uint16_t flags;
        bool made;
    };
    const Case cases[] = {
        {Evasive, 0, 0, false},
        {Neutral, ORDER_NONE, ORDERFLAG_PASSIVEATTACK, true},
        {Aggressive, ORDER_ATTACK, 0, true},
    };
    for (const Case& c : cases) {
        Ship* fighter = interceptor(0);
        fighter->tactics = c.tactics;
        ShipList self({fighter});
        ShipList attackers({enemy(0)});
        tacticsRespondShip(fighter, &universe.orders, self, attackers, 0);
        // For evasive tactics no order at all is expected, so the type and flags below are read
        // just when one was made.
        ASSERT_EQ(c.made, fighter->order != nullptr) << c.tactics;
        if (c.made) {
            EXPECT_EQ(c.type, fighter->order->type) << c.tactics;
            EXPECT_EQ(c.flags, fighter->order->flags) << c.tactics;
            // The next case has to start with a ship that has no order.
            cmdOrderRemove(fighter->order);
        }
    }
    // A capital ship fires passively unless evasive.
    Ship* mothership = ship(0);
    // The tactics that make a fighter attack give the mothership no more than passive fire, which
    // shows that its class limits the answer.
    mothership->tactics = Aggressive;
    ShipList self({mothership});
    ShipList attackers({enemy(0)});
    tacticsRespondShip(mothership, &universe.orders, self, attackers, 0);
    ASSERT_NE(nullptr, mothership->order);
    EXPECT_EQ(ORDERFLAG_PASSIVEATTACK, mothership->order->flags);
}

// Loads the sample script through tacticsStartup and checks the values after their conversion,
// since some are stored in another form than the one written in the script.
TEST_F(Tactics, TheSampleScriptSetsTheScenarioValuesWithSquaresAndAnInverse)
{
    tacticsStartup();
    EXPECT_EQ(5000.0f, EnemyNearZone);
    // Distances are squared on loading, so the tests above can set them as squares and later
    // comparisons need no root.
    EXPECT_EQ(1500.0f * 1500.0f, RetreatDistance[CLASS_Fighter]);
    EXPECT_EQ(4000.0f * 4000.0f, RetreatGetAwayDistance[CLASS_Fighter]);
    EXPECT_EQ(10.0f, freeRetreatTime);
    EXPECT_EQ(60.0f, AttackMemoryTimeOut);
    EXPECT_EQ(0.5f, DodgeInfo[DODGE_ONE_TIME][LightInterceptor]);
    EXPECT_EQ(3.0f, DodgeInfo[DODGE_WAIT][LightInterceptor]);
    EXPECT_EQ(0.0f, DodgeInfo[DODGE_ONE_TIME][HeavyInterceptor]);
    EXPECT_FLOAT_EQ(1.1f, MaxVelocityBonus[ATTACK_ORDERS_ENEMY][Tactics_Fighter][Evasive]);
    EXPECT_EQ(1.0f, MaxVelocityBonus[ATTACK_ORDERS][Tactics_Corvette][Neutral]) << "unset keys stay 1";
    EXPECT_FLOAT_EQ(1.2f, ManeuvBonus[MOVE_ORDERS_ENEMY][Tactics_Fighter][Evasive]);
    EXPECT_FLOAT_EQ(0.9f, DamageBonus[Tactics_Fighter][Evasive]);
    EXPECT_EQ(6000.0f * 6000.0f, tacticsGuardReturnToGuardingDistance);
    EXPECT_EQ(15, tacticsGuardConditionCheckRate);
    EXPECT_EQ(3.0f, menuPopupTime);
    EXPECT_EQ(1, holdFormationDuringBattle[Neutral]);
    // The division is skipped for a speed of 0, so the inverse is 0 and not infinite.
    EXPECT_EQ(0.0f, burstSpeedInverse) << "no burst speed, no inverse";
    // The angle is stored as its cosine: 2 degrees times pi / 180, about 0.99939.
    EXPECT_NEAR(std::cos(2.0f * 0.017453292f), IONCANNON_TARGETS_FIGHTER_ANGLE, 1e-6f);
}

// Adds what the pop-up menu needs on top of the tactics fixture: a front-end screen built in
// memory and a running task system whose timed calls can close it.
class TacticsMenu : public Tactics {
protected:
    FibAtom atoms[4] = {};
    FibScreen screen = {};
    void SetUp() override
    {
        Tactics::SetUp();
        ASSERT_EQ(0, feInit());
        const char* names[4] = {"frame", "CSM_Evasive", "CSM_Neutral", "CSM_Agressive"};
        for (int i = 0; i < 4; ++i) {
            // The atoms are found by name, so the spelling, including the last one, has to stay as
            // it is.
            atoms[i].name = names[i];
            // The frame and the neutral button start checked. The pop-up must clear these stale
            // marks as well as set the right one.
            atoms[i].status = i % 2 == 0 ? uint32_t(FAS_CHECKED) : 0u;
        }
        screen.name = "Group_Tactics_submenu";
        screen.nAtoms = 4;
        screen.atoms = atoms;
        feScreenRegister(&screen);
        // 240 ticks make a second, the unit of the tick counts given to taskRunPending below.
        taskSystemOpen(240.0f);
        taskTimedCallsStart();
    }
    void TearDown() override
    {
        // The menu is shut down while its screen, the timed calls and the front end still exist.
        // Those follow in turn, and the base fixture goes last.
        tacticsShutdown();
        feScreenUnregister(&screen);
        taskTimedCallsStop();
        taskSystemClose();
        feExit();
        Tactics::TearDown();
    }
    std::vector<uint32_t> checked() const
    {
        std::vector<uint32_t> marks;
        for (const FibAtom& atom : atoms) {
            // Just the checked bit is kept, so other status bits cannot upset the comparison.
            marks.push_back(atom.status & FAS_CHECKED);
        }
        return marks;
    }
};

TEST_F(TacticsMenu, ThePopupChecksTheTacticsReplacesAnOpenOneAndClosesOnItsTimer)
{
    // Half a second is 120 ticks: the menu is still open after 60 and gone after the next run.
    menuPopupTime = 0.5f;
    tacticsMenuPopup(Aggressive);
    EXPECT_EQ((std::vector<uint32_t>{0, 0, 0, uint32_t(FAS_CHECKED)}), checked());
    EXPECT_EQ(1, feMenuLevels);
    // The second pop-up replaces the first one and its timer. A timer left over from the first
    // would lower the menu level once more, which the last check looks for.
    tacticsMenuPopup(Evasive);
    EXPECT_EQ((std::vector<uint32_t>{0, uint32_t(FAS_CHECKED), 0, 0}), checked());
    EXPECT_EQ(1, feMenuLevels) << "the open one was closed first";
    taskRunPending(60); // a quarter second
    EXPECT_EQ(1, feMenuLevels);
    taskRunPending(120);
    EXPECT_EQ(0, feMenuLevels) << "closed by its timer";
    taskRunPending(240);
    EXPECT_EQ(0, feMenuLevels) << "and only once";
}

TEST_F(TacticsMenu, WithoutItsScreenThePopupIsFatal)
{
    feScreenUnregister(&screen);
    // The fatal exit happens in a child process, so this process carries on unharmed. The screen
    // is registered again afterwards because TearDown unregisters it.
    EXPECT_EXIT(tacticsMenuPopup(Neutral), testFatalExit(), "Couldn't find menu item for tactics craptics");
    feScreenRegister(&screen);
}

} // namespace
