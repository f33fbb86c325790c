// Ship attributes from the scripts: special flags, nested hiding, speed and
// damage factors, health above the maximum, vanishing and derelict spin.
#include <gtest/gtest.h>

#include <string>

#include "orders/cmd.h"
#include "qiv_fixture.h"
#include "effects/etgrun.h"
#include "script/qivattrib.h"
#include "script/qivpresent.h"
#include "universe/shipstatics.h"

namespace {

using Attributes = QivFixture;

TEST_F(Attributes, SpecialFlagsAreSetClearedAndAssigned)
{
    // Ship 3 starts with a bit of its own and ship 4 with none. Switching on has to merge, so
    // 0x0001 with 0x1000 gives 0x1001, while ship 4 gets plain 0x1000.
    SelectionBuffer* pair = named("Pair", {3, 4});
    ship(3)->special = 0x0001;
    qivShipsFlagsOn(pair, 0x1000);
    EXPECT_EQ(0x1001, ship(3)->special);
    EXPECT_EQ(0x1000, ship(4)->special);
    // Assigning replaces the whole word, so ship 3 loses its 0x0001. Switching 0x1000 off
    // afterwards takes just that bit out of 0x3000 and leaves 0x2000.
    qivShipsFlagsAssign(pair, 0x3000);
    EXPECT_EQ(0x3000, ship(3)->special);
    qivShipsFlagsOff(pair, 0x1000);
    EXPECT_EQ(0x2000, ship(4)->special);
    // These two calls have no expectation after them: it is enough that a null selection and an
    // absent current team are tolerated.
    qivShipsFlagsOn(nullptr, 1);
    qivTeamFlagsOn(1); // no current team: nothing
}

TEST_F(Attributes, HidingNestsOverShipsHiddenAlready)
{
    SelectionBuffer* pair = named("Pair", {3, 4});
    ship(4)->flags |= SOF_Hidden; // docked, say
    // Ship 4 is hidden before the script acts, so hiding also sets QIV_HIDDEN_BEFORE_SCRIPT on it.
    // Ship 3 was visible and gets SOF_Hidden alone.
    qivShipsHide(pair);
    EXPECT_NE(0u, ship(3)->flags & SOF_Hidden);
    EXPECT_EQ(0u, ship(3)->flags & QIV_HIDDEN_BEFORE_SCRIPT);
    EXPECT_NE(0u, ship(4)->flags & QIV_HIDDEN_BEFORE_SCRIPT);
    // The mark decides what unhiding does: without it SOF_Hidden is cleared, with it the mark
    // alone is removed and the ship stays hidden.
    qivShipsUnhide(pair);
    EXPECT_EQ(0u, ship(3)->flags & SOF_Hidden);
    EXPECT_NE(0u, ship(4)->flags & SOF_Hidden) << "the docked ship stays hidden";
    EXPECT_EQ(0u, ship(4)->flags & QIV_HIDDEN_BEFORE_SCRIPT);
}

TEST_F(Attributes, TeamValuesSpeedDamageAndMarks)
{
    AITeam* team = scriptTeam("Wing");
    aitInsertShip(team, ship(3));
    // The team calls take no team argument and work on qivCurrentTeam, so it has to be set before
    // the first of them.
    qivCurrentTeam = team;
    // The percentage is taken of the maximum from the ship's statics and is not capped at 100: 150
    // gives 1.5 times maxhealth.
    qivTeamSetHealthPercent(150);
    EXPECT_FLOAT_EQ(1.5f * univShipStaticsOf(ship(3))->maxhealth, ship(3)->health);
    qivTeamSetFuelPercent(50);
    EXPECT_FLOAT_EQ(0.5f * univShipStaticsOf(ship(3))->maxfuel, ship(3)->fuel);
    qivTeamSpeedLimit(120);
    EXPECT_FLOAT_EQ(120.0f, ship(3)->forcedSpeed);
    EXPECT_NE(0u, ship(3)->flags2 & SHIP2_ForcedSpeed);
    qivTeamSpeedUnlimit();
    EXPECT_EQ(0u, ship(3)->flags2 & SHIP2_ForcedSpeed);
    qivTeamDisable(1);
    EXPECT_NE(0u, ship(3)->flags & SOF_Disabled);
    qivTeamDisable(0);
    EXPECT_EQ(0u, ship(3)->flags & SOF_Disabled);

    SelectionBuffer* one = named("One", {3});
    // The percentage is stored as a factor, 25 becoming 0.25, and a flag marks it as in force.
    // Going back to normal is checked by that flag, not by the factor.
    qivShipsDamagePercent(one, 25);
    EXPECT_FLOAT_EQ(0.25f, ship(3)->damageMultiplier);
    EXPECT_NE(0u, ship(3)->flags2 & SHIP2_DamageMultiplied);
    qivShipsDamageNormal(one);
    EXPECT_EQ(0u, ship(3)->flags2 & SHIP2_DamageMultiplied);
    qivShipsMarkFriendly(one);
    EXPECT_NE(0u, ship(3)->flags2 & 0x80000u);
    qivShipsUnmarkFriendly(one);
    EXPECT_EQ(0u, ship(3)->flags2 & 0x80000u);
    EXPECT_EQ(1, qivShipsMarkHeld(one, 1));
    EXPECT_NE(0u, ship(3)->flags & SOF_Salvaged);
    EXPECT_EQ(0, qivShipsMarkHeld(nullptr, 1));
    qivShipsCombatRepairRate(one, 1);
    EXPECT_NE(0u, ship(3)->flags2 & 0x4000000u);
    qivShipsCombatRepairRate(one, 0);
    EXPECT_EQ(0u, ship(3)->flags2 & 0x4000000u);
    // Health is read here because it still stands at 150 percent of the maximum. The amount that
    // follows is in health points, not percent.
    const float health = ship(3)->health;
    qivShipsDamage(one, 10);
    EXPECT_FLOAT_EQ(health - 10.0f, ship(3)->health);
}

TEST_F(Attributes, VanishingEmptiesTheSelectionAndTheTeam)
{
    AITeam* team = scriptTeam("Wing");
    aitInsertShip(team, ship(3));
    SelectionBuffer* pair = named("Pair", {3, 4});
    // Ship 4 is in this selection too, which is never passed to the vanishing call, so its
    // emptying shows that the clean-up goes beyond the argument.
    SelectionBuffer* other = named("Other", {4});
    const size_t before = universe.ships.count;
    // A name no selection was registered under must remove nothing; the count is compared with a
    // total taken before this call.
    qivShipsVanish(qivSelectionByName("Empty"));
    qivShipsVanish(pair);
    EXPECT_EQ(0, pair->list->numShips);
    EXPECT_EQ(0, other->list->numShips) << "every script selection forgets them";
    EXPECT_EQ(0, team->shipList.list->numShips);
    EXPECT_EQ(before - 2, universe.ships.count);
    // Both ships have left the universe, so the fixture's pointers to them are dropped before its
    // teardown can follow them.
    contents.ships[3] = contents.ships[4] = nullptr;
}

TEST_F(Attributes, DerelictSpinWithoutSpreadIsExact)
{
    // The three axes are given in thousandths: 1000 becomes 1.0 and -500 becomes -0.5. The last
    // argument is the spread, and 0 keeps the values exact.
    qivDerelictSpin("Shipwreck", 1000, -500, 250, 0);
    EXPECT_FLOAT_EQ(1.0f, contents.shipwreck->rotationSpeed.x);
    EXPECT_FLOAT_EQ(-0.5f, contents.shipwreck->rotationSpeed.y);
    EXPECT_FLOAT_EQ(0.25f, contents.shipwreck->rotationSpeed.z);
    // A spread of 2000 around zero allows -2.0 to 2.0 on each axis, so only the bounds can be
    // checked.
    qivDerelictSpin("Shipwreck", 0, 0, 0, 2000);
    for (float axis : {contents.shipwreck->rotationSpeed.x, contents.shipwreck->rotationSpeed.y,
                       contents.shipwreck->rotationSpeed.z}) {
        EXPECT_GE(axis, -2.0f);
        EXPECT_LE(axis, 2.0f);
    }
}

TEST_F(Attributes, TheEffectIsLookedUpAgainOnlyForAnotherNamePointer)
{
    // The array and the string hold the same text at different addresses, which separates a
    // comparison of pointers from one of characters.
    static const char name[] = "qivSampleEffect.ebg";
    const std::string copy = name;
    SelectionBuffer* pair = named("Pair", {3, 4});
    const size_t effects = universe.effects.count;
    qivShipsPlayEffect(pair, name, 4);
    EXPECT_EQ(effects, universe.effects.count) << "no such effect";
    // The registry can supply the definition from here on, so the next call adding no effect is
    // down to the miss remembered for this pointer.
    ASSERT_NE(nullptr, etgRegistryLookup(name, true));
    qivShipsPlayEffect(pair, name, 4);
    EXPECT_EQ(effects, universe.effects.count) << "the same name pointer keeps the missing definition";
    qivShipsPlayEffect(pair, copy.c_str(), 4);
    EXPECT_EQ(effects + 2, universe.effects.count) << "another pointer looks the name up: one effect per ship";
    // The end of the level forgets the cached definition with the registry.
    qivMissionCleanup();
    etgRegistryFree();
    qivShipsPlayEffect(named("Again", {3, 4}), name, 4);
    EXPECT_EQ(effects + 2, universe.effects.count) << "a fresh look-up finds nothing";
}

} // namespace
