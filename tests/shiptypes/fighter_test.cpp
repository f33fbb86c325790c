// Strike craft: guns fired in turn, the "Default" column, the attack pass
// under a real order, the cloaked fighter's cloak cycle, the kamikaze run,
// the target drone that never fires and fighters without guns.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/mem.h"
#include "orders/cmd.h"
#include "orders/cmdentry.h"
#include "orders/sellist.h"
#include "orders/tactics.h"
#include "shiptypes/cloakfighter.h"
#include "shiptypes/fighter.h"
#include "shiptypes_fixture.h"
#include "universe/shipstatics.h"
#include "universe/univtick.h"

namespace {

// Puts one shared target at the origin, so tests place their attacker on the Y axis at a chosen
// distance. They then either call the fighter functions directly and advance universe.time by
// hand, or run the real tick when the order code has to take part.
class Fighters : public ShipTypesFixture {
protected:
    Ship* target = nullptr;
    void SetUp() override
    {
        ShipTypesFixture::SetUp();
        // The index skips the first TEST_SHIPS_PER_PLAYER entries, so the target comes from the
        // second block of ships and the attackers taken from contents.ships[3] come from the
        // first.
        target = contents.ships[TEST_SHIPS_PER_PLAYER + 8];
        place(target, {0.0f, 0.0f, 0.0f});
    }
    // ship->guns is an untyped pointer, so the cast is needed to read the gun count and fire
    // times. Call it only while guns is set.
    ShipGunSet* gunsOf(Ship* ship) { return static_cast<ShipGunSet*>(ship->guns); }
};

TEST_F(Fighters, ThreeGunsFireInTurnNeverTwoInATickNorFasterThanTheFireTime)
{
    Ship* fighter = make(HeavyInterceptor, R1, {0.0f, -700.0f, 0.0f}, 0);
    face(fighter, target->position);
    const FighterStatics* s = fighterStaticsOf(fighter);
    ASSERT_NE(nullptr, s);
    ASSERT_GT(s->gunsFireTime, 0.0f);
    ShipGunSet* set = gunsOf(fighter);
    ASSERT_EQ(3, set->numGuns);
    std::vector<int> order;
    std::vector<float> times;
    // At sixteen ticks a second this is 96 ticks, or six seconds. No univTickUpdate runs here, so
    // nothing but the two calls below can fire a gun.
    for (int tick = 0; tick < 16 * 6; ++tick) {
        // A shot is recognised by its changed lastFireTime, so the old values must be taken before
        // the fire call of the same tick.
        float before[3];
        for (int i = 0; i < 3; ++i) {
            before[i] = set->guns[i].lastFireTime;
        }
        // Unit vector from the fighter at y = -700 to the target at the origin. It stays valid for
        // the whole loop because neither ship is moved.
        Vector3 u = {0.0f, 1.0f, 0.0f};
        if (fighterMayFire(fighter, target, &u, 0.9f) != 0) {
            fighterFire(fighter, target);
        }
        int fired = 0;
        for (int i = 0; i < 3; ++i) {
            if (set->guns[i].lastFireTime != before[i]) {
                order.push_back(i);
                times.push_back(universe.time);
                ++fired;
            }
        }
        EXPECT_LE(fired, 1) << "tick " << tick;
        universe.time += UNIV_TICK_SECONDS;
    }
    // Six shots give each of the three guns two turns. Without this check the loop below would
    // also pass on an empty list.
    ASSERT_GE(order.size(), 6u);
    for (size_t i = 0; i < order.size(); ++i) {
        // Shot 0 must come from gun 0, shot 4 from gun 1 (4 % 3) and shot 5 from gun 2.
        EXPECT_EQ(int(i % 3), order[i]) << "shot " << i;
        if (i > 0) {
            // The small allowance covers rounding, since the times are sums of many float steps.
            EXPECT_GE(times[i] - times[i - 1], s->gunsFireTime - 1e-4f) << "shot " << i;
        }
    }
}

// Compares each real class column with the one at index FIGHTER_DEFAULT_CLASS, for both races and
// every tactic.
TEST_F(Fighters, AClassWithoutAFlyPastDistanceTakesTheWholeDefaultColumn)
{
    for (int32_t race : {R1, R2}) {
        const auto* s = static_cast<const FighterStatics*>(univShipStatics(LightInterceptor, race)->typeStaticData);
        ASSERT_NE(nullptr, s);
        for (int32_t t = 0; t < FIGHTER_TACTICS; ++t) {
            for (int32_t c = 0; c < FIGHTER_DEFAULT_CLASS; ++c) {
                // Evasive against CLASS_Fighter is the one cell with its own values. There "from"
                // is the cell itself, so the distinct fly-past distance is what counts; for any
                // other cell "from" is the default column and the values must match it.
                const bool own = t == Evasive && c == CLASS_Fighter;
                const int32_t from = own ? c : FIGHTER_DEFAULT_CLASS;
                EXPECT_NE(0.0f, s->flyPastDist[t][c]);
                EXPECT_EQ(own, s->flyPastDist[t][c] != s->flyPastDist[t][FIGHTER_DEFAULT_CLASS]) << t << " " << c;
                EXPECT_EQ(s->flyPastDist[t][from], s->flyPastDist[t][c]);
                EXPECT_EQ(s->breakRange[t][from], s->breakRange[t][c]);
                EXPECT_EQ(s->triggerHappy[t][from], s->triggerHappy[t][c]);
                // The square is stored beside the distance, so the two must agree in every cell,
                // own or defaulted.
                EXPECT_EQ(s->maxFlyAwayDist[t][c] * s->maxFlyAwayDist[t][c], s->maxFlyAwayDistSquared[t][c]);
            }
        }
    }
    const auto* r1 = static_cast<const FighterStatics*>(univShipStatics(LightInterceptor, R1)->typeStaticData);
    const auto* r2 = static_cast<const FighterStatics*>(univShipStatics(LightInterceptor, R2)->typeStaticData);
    EXPECT_NE(r1, r2) << "one record per race group";
    EXPECT_NE(r1->gunsFireTime, r2->gunsFireTime);
}

// An interceptor under a real attack order approaches, passes, breaks off,
// turns and comes back.
TEST_F(Fighters, AnAttackPassApproachesBreaksOffTurnsAndComesBack)
{
    Ship* fighter = contents.ships[3];
    place(fighter, {0.0f, -6000.0f, 0.0f});
    // Plenty of fuel and health on both sides keeps the flight from ending before a full pass has
    // been seen.
    fighter->fuel = 1.0e6f;
    fighter->health = 1.0e6f; // the target fires back
    target->health = 1.0e6f;
    SelectionList* attackers = selListAlloc(1);
    attackers->ship[attackers->numShips++] = fighter;
    SelectionList* targets = selListAlloc(1);
    targets->ship[targets->numShips++] = target;
    cmdAttackShips(&universe.orders, attackers, targets);
    // Seeded with the phase right after the order, before any tick, so that FIGHTER_START is
    // recorded even if the first tick already leaves it.
    std::vector<int> seen = {fighter->attackPhase};
    // Gives up after 1440 ticks, or 90 seconds. Eight recorded phases are one more than the
    // comparison needs.
    for (int tick = 0; tick < 16 * 90 && seen.size() < 8; ++tick) {
        univTickUpdate(UNIV_TICK_SECONDS);
        // A half roll up (state 12) may stand before the break leg.
        if (fighter->attackPhase != seen.back() && fighter->attackPhase != FIGHTER_HALF_ROLL_UP) {
            // Only changes are stored. A skipped half roll leaves seen.back() alone, so pass, half
            // roll, break is recorded as pass, break.
            seen.push_back(fighter->attackPhase);
        }
    }
    const std::vector<int> pass = {FIGHTER_START, FIGHTER_APPROACH, FIGHTER_PASS, FIGHTER_BREAK, FIGHTER_TURN,
                                   FIGHTER_RETURN, FIGHTER_PASS};
    // Must come before the comparison, which forms an iterator pass.size() entries into seen.
    ASSERT_GE(seen.size(), pass.size());
    EXPECT_EQ(pass, std::vector<int>(seen.begin(), seen.begin() + long(pass.size())));
    EXPECT_LT(target->health, 1.0e6f) << "the passes hit";
    // The test allocated both lists, so it releases them, and does so only after the last tick.
    memRelease(attackers);
    memRelease(targets);
}

TEST_F(Fighters, ACloakedFighterDecloaksToFireCloaksAgainAndFuelForcesItOut)
{
    Ship* ship = make(CloakedFighter, R1, {0.0f, -700.0f, 0.0f}, 0);
    const auto* s = static_cast<const CloakedFighterStatics*>(univShipStaticsOf(ship)->typeStaticData);
    ASSERT_GT(s->CloakingTime, 0.0f);
    ASSERT_GT(s->forceDecloakFuel, 0.0f);
    auto* data = reinterpret_cast<CloakedFighterData*>(ship->typeData);
    EXPECT_EQ(1.0f, data->visibility);
    // Steps this ship's frame update alone, without the rest of the game tick. The step count is
    // cut to a whole number: 0.5 seconds gives 8 updates.
    auto run = [&](float seconds) {
        for (int i = 0; i < int(seconds * 16.0f); ++i) {
            cloakedFighterFrameUpdate(ship);
            universe.time += UNIV_TICK_SECONDS;
        }
    };
    EXPECT_EQ(1, cloakedFighterSpecialActivate(ship));
    EXPECT_NE(0u, ship->flags & SOF_Cloaking);
    // The extra 0.2 seconds carries the run about three ticks past the end of the fade, so the
    // finished state is tested and not its last step.
    run(s->CloakingTime + 0.2f);
    EXPECT_NE(0u, ship->flags & SOF_Cloaked);
    EXPECT_EQ(0u, ship->flags & SOF_Cloaking);
    EXPECT_EQ(0.0f, data->visibility);
    const float fuel = ship->fuel;
    run(1.0f);
    // Sixteen updates make one second, so the loss equals CloakFuelBurnRate once: the rate is per
    // second, spread over the ticks.
    EXPECT_NEAR(fuel - s->CloakFuelBurnRate, ship->fuel, 0.01f) << "cloaked, it burns fuel";

    // Firing decloaks it; the battle recloak brings the cloak back by itself.
    gunsReady(ship);
    cloakedFighterFire(ship, target);
    EXPECT_NE(0u, ship->flags & SOF_Decloaking);
    // This mark tells the later updates to cloak again without a new order; it is cleared once
    // that happens.
    EXPECT_EQ(1, data->recloakPending);
    run(s->CloakingTime + 0.2f);
    EXPECT_EQ(0u, ship->flags & (SOF_Cloaked | SOF_Decloaking));
    EXPECT_LT(ship->decloakTime, universe.time);
    run(s->battleReCloakTime);
    // Either flag will do, because the new fade may be under way or already complete when the run
    // ends.
    EXPECT_NE(0u, ship->flags & (SOF_Cloaking | SOF_Cloaked)) << "cloaking again without an order";
    EXPECT_EQ(0, data->recloakPending);

    // Fuel at the forced level: out of the cloak, and no cloak until refuelled.
    run(s->CloakingTime + 0.2f);
    // Just 0.01 above the forced level, so the burn of the next updates carries the fuel across it
    // while the ship is cloaked.
    ship->fuel = s->forceDecloakFuel + 0.01f;
    run(0.5f);
    EXPECT_NE(0u, ship->flags & SOF_Decloaking);
    run(s->CloakingTime + 0.2f);
    EXPECT_EQ(0u, ship->flags & (SOF_Cloaked | SOF_Cloaking | SOF_Decloaking));
    // The result is ignored on purpose of the check: what matters is that no fade starts while
    // fuel is at or below the level.
    cloakedFighterSpecialActivate(ship);
    EXPECT_EQ(0u, ship->flags & SOF_Cloaking) << "not enough fuel to cloak";
    ship->fuel = s->forceDecloakFuel * 4.0f;
    cloakedFighterSpecialActivate(ship);
    EXPECT_NE(0u, ship->flags & SOF_Cloaking) << "refuelled";
}

// Walks the states 3 (fly out), 4 (turn) and 1 (dive) one call at a time. The ship is moved with
// place and face between calls, so each step depends on the state the previous call left.
TEST_F(Fighters, AKamikazeStartingWithin500FliesOut1200FirstThenTurnsAndDives)
{
    Ship* ship = contents.ships[3];
    place(ship, {0.0f, -400.0f, 0.0f});
    face(ship, target->position);
    ship->kamikazeState = 0;
    kamikazeAttack(ship, target);
    EXPECT_EQ(3, ship->kamikazeState) << "too close: fly out first";
    // The ship comes from y = -400, so the run-out point lies on the far side of the target: it
    // flies over it and on for 1200.
    EXPECT_NEAR(target->worldCollCentre.y + 1200.0f, ship->kamikazeRunOut.y, 1.0f);
    EXPECT_EQ(0u, ship->flags2 & SHIP2_KamikazeBurst);
    place(ship, ship->kamikazeRunOut);
    kamikazeAttack(ship, target);
    EXPECT_EQ(4, ship->kamikazeState) << "at the run-out point it turns";
    face(ship, target->position);
    kamikazeAttack(ship, target);
    EXPECT_EQ(1, ship->kamikazeState) << "facing the target it dives";
    // 900 is inside the 1500 burn distance, and the ship is already diving, so this call adds the
    // burst flag.
    place(ship, {0.0f, 900.0f, 0.0f});
    face(ship, target->position);
    kamikazeAttack(ship, target);
    EXPECT_NE(0u, ship->flags2 & SHIP2_KamikazeBurst) << "burning within 1500";
    // Far out a kamikaze goes straight for the target.
    place(ship, {0.0f, -5000.0f, 0.0f});
    // The ship is still in state 1 from the dive. Clearing it makes the check below prove a fresh
    // choice at 5000.
    ship->kamikazeState = 0;
    kamikazeAttack(ship, target);
    EXPECT_EQ(1, ship->kamikazeState);
}

TEST_F(Fighters, ATargetDroneNeverFiresAndAFighterWithoutGunsFiresNothing)
{
    Ship* fighter = make(HeavyInterceptor, R1, {0.0f, -700.0f, 0.0f}, 0);
    face(fighter, target->position);
    Vector3 u = {0.0f, 1.0f, 0.0f};
    // The control case: same place, guns and aim as below, so the refusal that follows can only
    // come from the changed shipType.
    EXPECT_EQ(1, fighterMayFire(fighter, target, &u, 0.9f));
    fighter->shipType = TargetDrone;
    EXPECT_EQ(0, fighterMayFire(fighter, target, &u, 0.9f));
    fighter->shipType = HeavyInterceptor;

    // Kept so that the gun set can be put back at the end, before the fixture tears the ship down.
    void* guns = fighter->guns;
    fighter->guns = nullptr;
    const uint32_t bullets = universe.bullets.count;
    EXPECT_EQ(0, fighterMayFire(fighter, target, &u, 0.9f));
    fighterFire(fighter, target);
    // Without guns, a null target has to be harmless as well.
    fighterFire(fighter, nullptr);
    EXPECT_EQ(bullets, universe.bullets.count);
    fighter->guns = guns;
}

} // namespace
