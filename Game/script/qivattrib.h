// The mission library's ship attributes: special flags, disabling, forced
// top speed, gun damage factor, health and fuel, friendly and held marks,
// damage, hiding (nested over ships hidden already), vanishing and spinning
// derelicts.  "Team" functions act on the current team and do nothing
// without one; "ships" functions do nothing for a missing selection.
#pragma once
#include <cstdint>

#include "orders/sellist.h"

// Object flag of a ship that was hidden already when a script hid it.
constexpr uint32_t QIV_HIDDEN_BEFORE_SCRIPT = 0x40000000u;

void qivShipsFlagsOn(SelectionBuffer* selection, uint32_t bits);
void qivShipsFlagsOff(SelectionBuffer* selection, uint32_t bits);
void qivShipsFlagsAssign(SelectionBuffer* selection, uint32_t value);
void qivTeamFlagsOn(uint32_t bits);
void qivTeamFlagsOff(uint32_t bits);
void qivTeamFlagsAssign(uint32_t value);
// Nonzero: every team ship spins at random and is disabled; 0: enabled again
// (the spin stays).
void qivTeamDisable(int32_t flag);
void qivTeamSpeedLimit(int32_t speed);
void qivTeamSpeedUnlimit();
void qivShipsSpeedLimit(SelectionBuffer* selection, int32_t speed);
void qivShipsSpeedUnlimit(SelectionBuffer* selection);
void qivShipsDamagePercent(SelectionBuffer* selection, int32_t percent);
void qivShipsDamageNormal(SelectionBuffer* selection);
void qivTeamSetHealthPercent(int32_t percent);
void qivTeamSetFuelPercent(int32_t percent);
void qivShipsMarkFriendly(SelectionBuffer* selection);
void qivShipsUnmarkFriendly(SelectionBuffer* selection);
// Returns the number of ships.
int32_t qivShipsMarkHeld(SelectionBuffer* selection, int32_t flag);
void qivShipsDamage(SelectionBuffer* selection, int32_t amount);
// Nonzero: the ships repair themselves at their in-combat rate at all times;
// 0: at their rate of the moment again.
void qivShipsCombatRepairRate(SelectionBuffer* selection, int32_t flag);
void qivShipsHide(SelectionBuffer* selection);
void qivShipsUnhide(SelectionBuffer* selection);
// Takes every ship of the selection out of the universe.
void qivShipsVanish(SelectionBuffer* selection);
// Every derelict of the type spins at value / 1000 per axis, plus a random
// part within +-spread / 1000.
void qivDerelictSpin(const char* typeName, int32_t x, int32_t y, int32_t z, int32_t spread);
