// The mission library's ship attributes.
#include "script/qivattrib.h"

#include "ai/aiteam.h"
#include "core/mem.h"
#include "core/rng.h"
#include "orders/cmd.h"
#include "script/qiv.h"
#include "universe/shipstatics.h"
#include "universe/type.h"
#include "universe/univ.h"
#include "universe/univdamage.h"
#include "universe/univdeath.h"
#include "universe/univdraw.h"

namespace {

// Changes ship attributes for mission scripts, either on a selection the caller passes or on the
// ships of qivCurrentTeam. Most functions hand a small lambda to qivEachShip, and the team forms
// reach it through qivEachTeamShip, so a null selection, a null list or no current team means
// nothing happens. Forced speed and the damage multiplier each pair a value with a flags2 bit, and
// undoing them clears only the bit. Damage and vanishing can change the list being walked, so they
// run loops of their own.
constexpr uint32_t QIV_SHIP_FRIENDLY = 0x80000u;
// Like QIV_SHIP_FRIENDLY this is a bit of flags2, the word that also holds SHIP2_ForcedSpeed and
// SHIP2_DamageMultiplied, so a new bit must not overlap these.
constexpr uint32_t QIV_SHIP_COMBAT_REPAIR = 0x4000000u;
// 2 to the power -32: scales a 32-bit random draw into the range 0 to 1.
constexpr float QIV_RANDOM_UNIT = 1.0f / 4294967296.0f;

// The walk goes by index over the live list, so change must not add or remove ships: removing the
// ship at i would move the next one into its place and skip it.
template <typename Change> void qivEachShip(SelectionBuffer* selection, Change change)
{
    if (selection == nullptr || selection->list == nullptr) {
        return;
    }
    for (int32_t i = 0; i < selection->list->numShips; ++i) {
        change(selection->list->ship[i]);
    }
}

template <typename Change> void qivEachTeamShip(Change change)
{
    if (qivCurrentTeam != nullptr) {
        qivEachShip(&qivCurrentTeam->shipList, change);
    }
}

} // namespace

// special is stored as 16 bits, so bits above 0xFFFF are dropped by the cast.
void qivShipsFlagsOn(SelectionBuffer* selection, uint32_t bits)
{
    qivEachShip(selection, [&](Ship* ship) { ship->special = uint16_t(ship->special | bits); });
}

void qivShipsFlagsOff(SelectionBuffer* selection, uint32_t bits)
{
    qivEachShip(selection, [&](Ship* ship) { ship->special = uint16_t(ship->special & ~bits); });
}

// Replaces the whole word instead of merging: 0x10003 leaves special at 0x0003, whatever it held
// before.
void qivShipsFlagsAssign(SelectionBuffer* selection, uint32_t value)
{
    qivEachShip(selection, [&](Ship* ship) { ship->special = uint16_t(value); });
}

void qivTeamFlagsOn(uint32_t bits)
{
    qivEachTeamShip([&](Ship* ship) { ship->special = uint16_t(ship->special | bits); });
}

void qivTeamFlagsOff(uint32_t bits)
{
    qivEachTeamShip([&](Ship* ship) { ship->special = uint16_t(ship->special & ~bits); });
}

void qivTeamFlagsAssign(uint32_t value)
{
    qivEachTeamShip([&](Ship* ship) { ship->special = uint16_t(value); });
}

void qivTeamDisable(int32_t flag)
{
    // Each call with a nonzero flag adds spin again, even to a ship already disabled; clearing the
    // flag leaves the spin alone.
    qivEachTeamShip([&](Ship* ship) {
        if (flag != 0) {
            univAddRandomSpin(ship);
            ship->flags |= SOF_Disabled;
        } else {
            ship->flags &= ~uint32_t(SOF_Disabled);
        }
    });
}

void qivTeamSpeedLimit(int32_t speed)
{
    qivEachTeamShip([&](Ship* ship) {
        ship->forcedSpeed = float(speed);
        ship->flags2 |= SHIP2_ForcedSpeed;
    });
}

// forcedSpeed keeps its last value; only the bit that marks it as in force goes.
void qivTeamSpeedUnlimit()
{
    qivEachTeamShip([](Ship* ship) { ship->flags2 &= ~uint32_t(SHIP2_ForcedSpeed); });
}

void qivShipsSpeedLimit(SelectionBuffer* selection, int32_t speed)
{
    qivEachShip(selection, [&](Ship* ship) {
        ship->forcedSpeed = float(speed);
        ship->flags2 |= SHIP2_ForcedSpeed;
    });
}

void qivShipsSpeedUnlimit(SelectionBuffer* selection)
{
    qivEachShip(selection, [](Ship* ship) { ship->flags2 &= ~uint32_t(SHIP2_ForcedSpeed); });
}

void qivShipsDamagePercent(SelectionBuffer* selection, int32_t percent)
{
    qivEachShip(selection, [&](Ship* ship) {
        // The script's whole percent becomes a factor: 150 stores 1.5.
        ship->damageMultiplier = float(percent) / 100.0f;
        ship->flags2 |= SHIP2_DamageMultiplied;
    });
}

void qivShipsDamageNormal(SelectionBuffer* selection)
{
    qivEachShip(selection, [](Ship* ship) { ship->flags2 &= ~uint32_t(SHIP2_DamageMultiplied); });
}

void qivTeamSetHealthPercent(int32_t percent)
{
    // The percent is of the ship type's maximum, not of the present health: 25 with a maxhealth of
    // 800 sets 200.
    qivEachTeamShip(
        [&](Ship* ship) { ship->health = float(percent) * univShipStaticsOf(ship)->maxhealth / 100.0f; });
}

void qivTeamSetFuelPercent(int32_t percent)
{
    qivEachTeamShip([&](Ship* ship) { ship->fuel = float(percent) * univShipStaticsOf(ship)->maxfuel / 100.0f; });
}

void qivShipsMarkFriendly(SelectionBuffer* selection)
{
    qivEachShip(selection, [](Ship* ship) { ship->flags2 |= QIV_SHIP_FRIENDLY; });
}

void qivShipsUnmarkFriendly(SelectionBuffer* selection)
{
    qivEachShip(selection, [](Ship* ship) { ship->flags2 &= ~QIV_SHIP_FRIENDLY; });
}

// Returns the number of ships visited, whether or not their bit changed; a null or empty selection
// gives 0.
int32_t qivShipsMarkHeld(SelectionBuffer* selection, int32_t flag)
{
    int32_t count = 0;
    qivEachShip(selection, [&](Ship* ship) {
        if (flag != 0) {
            ship->flags |= SOF_Salvaged;
        } else {
            ship->flags &= ~uint32_t(SOF_Salvaged);
        }
        ++count;
    });
    return count;
}

void qivShipsDamage(SelectionBuffer* selection, int32_t amount)
{
    if (selection == nullptr || selection->list == nullptr) {
        return;
    }
    // A ship that dies of it may leave the selection: walk a copy.
    SelectionList* ships = selListDuplicate(selection->list, "qivDamage", 0);
    for (int32_t i = 0; i < ships->numShips; ++i) {
        univInflictDamage(ships->ship[i], float(amount), -1, 0, 99);
    }
    // Frees only the copied list; the ships are not owned by it.
    memRelease(ships);
}

void qivShipsCombatRepairRate(SelectionBuffer* selection, int32_t flag)
{
    qivEachShip(selection, [&](Ship* ship) {
        if (flag != 0) {
            ship->flags2 |= QIV_SHIP_COMBAT_REPAIR;
        } else {
            ship->flags2 &= ~QIV_SHIP_COMBAT_REPAIR;
        }
    });
}

void qivShipsHide(SelectionBuffer* selection)
{
    qivEachShip(selection, [](Ship* ship) {
        if ((ship->flags & SOF_Hidden) != 0) {
            // Remembers that the ship was hidden before this call, so the matching qivShipsUnhide
            // removes only this mark and leaves it hidden. A second hide of the same ship sets the
            // mark too, and then two unhides are needed to show it.
            ship->flags |= QIV_HIDDEN_BEFORE_SCRIPT;
        } else {
            univDrawListUnlink(ship);
            ship->flags |= SOF_Hidden;
        }
    });
}

void qivShipsUnhide(SelectionBuffer* selection)
{
    qivEachShip(selection, [](Ship* ship) {
        if ((ship->flags & QIV_HIDDEN_BEFORE_SCRIPT) != 0) {
            ship->flags &= ~QIV_HIDDEN_BEFORE_SCRIPT;
        } else {
            ship->flags &= ~uint32_t(SOF_Hidden);
        }
    });
}

void qivShipsVanish(SelectionBuffer* selection)
{
    // The list shrinks from the front, so the test and ship[0] are read afresh on each pass; the
    // removal below guarantees progress.
    while (selection != nullptr && selection->list != nullptr && selection->list->numShips > 0) {
        Ship* ship = selection->list->ship[0];
        // The extraction's fan-out takes the ship out of every script
        // selection; a selection the fan-out does not know (a team's copy,
        // say) drops it here.
        selListRemoveOrdered(selection->list, ship);
        univExtractShip(ship);
    }
}

void qivDerelictSpin(const char* typeName, int32_t x, int32_t y, int32_t z, int32_t spread)
{
    const int32_t type = typeDerelictFromName(typeName);
    const float s = float(spread) / 1000.0f;
    for (const ListNode* node = universe.derelicts.head; node != nullptr; node = node->next) {
        auto* derelict = static_cast<Derelict*>(node->object);
        if (derelict->derelictType != type) {
            continue;
        }
        float* axes[3] = {&derelict->rotationSpeed.x, &derelict->rotationSpeed.y, &derelict->rotationSpeed.z};
        const int32_t values[3] = {x, y, z};
        for (int32_t a = 0; a < 3; ++a) {
            // Gives an even spread of s either side of the scripted value, in thousandths: x 500
            // with spread 200 and u 0.25 gives 0.5 + (-0.2 + 0.1) = 0.4. Each matching derelict
            // takes three draws in x, y, z order, even with spread 0, so changing the order or
            // count shifts later results of this stream.
            const float u = float(rngNext(RNG_COMPUTER_PLAYER_STREAM)) * QIV_RANDOM_UNIT;
            *axes[a] = float(values[a]) / 1000.0f + (-s + u * 2.0f * s);
        }
    }
}
