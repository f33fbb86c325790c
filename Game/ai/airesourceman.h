// Resource manager of the computer players: asks the fleet manager's resource
// slot for collectors, a controller, research ships and support frigates, and
// gives every resource ship handed over its job (harvesting, resource teams,
// proximity sensors to the defence manager).  Runs inside the managers step
// with aiCurrentPlayer set.
#pragma once
#include <cstdint>

#include "core/tweak.h"

struct AIPlayer;
struct AITeam;
struct Ship;
struct Vector3;

// Tunables ("AIResourceMan.script").
extern uint32_t airUpdateRUCountRate;          // "UPDATE_RU_COUNT_RATE" 3
extern int32_t airCollectorCashBase;           // "BUILD_RC_CASH_TABLE_BASE" 400
extern int32_t airCollectorCashInc;            // "BUILD_RC_CASH_TABLE_INC" 200
extern int32_t airCollectorsPerDockPoint;      // "MAX_RCOLLECTORS_PER_DOCK_POINT" 3
extern int32_t airMaxCollectorsToBuild;        // "MAX_RCOLLECTORS_TO_BUILD" 5
extern int32_t airMinWorthwhileRUs;            // "MIN_WORTHWHILE_RUs" 400
extern int32_t airRUsPerCollector;             // "RUs_PER_RCOLLECTOR" 1000
extern int32_t airMinWorthwhileRUsController;  // "MIN_WORTHWHILE_RUs_FOR_CONTROLLER" 3000
extern int32_t airMinCollectorsForController;  // "MIN_RCOLLECTORS_FOR_CONTROLLER" 4
extern int32_t airControllerCashBase;          // "BUILD_RCONTROLLER_CASH_BASE" 1500
extern float airSupportFrigatePosition;        // "ASF_POSITION_TO_ENEMY_MOTHERSHIP" 0.4
extern int32_t airSupportFrigateCashBase;      // "BUILD_ASF_CASH_BASE" 2000

// Team status of a collector team.
constexpr uint32_t AIR_COLLECTOR_TEAM = 0x8;
// Team status of a team that wants a support frigate's company.
constexpr uint32_t AIR_WANTS_SUPPORT = 0x1000;
// Collectors in one collector team.
constexpr int32_t AIR_COLLECTORS_PER_TEAM = 3;
// Room of the defence manager's proximity-sensor list.
constexpr int32_t AIR_SENSOR_LIST_ROOM = 10;

// The resource manager's start for a new player (its two ship buffers
// empty, the universe's resources not yet counted) and its close (the
// buffers freed; its teams go with the team list).
void airInit(AIPlayer* aiPlayer);
void airClose(AIPlayer* aiPlayer);
// The dock value of a ship for the player's collectors: 2 for a carrier or
// mothership, 1 for another ship that receives resources, else 0.
int32_t airDockValue(const Ship* ship);
// One step of the resource manager.
void airStep();
// Takes a ship from the fleet manager's hand-over.
void airShipArrived(Ship* ship);
// Forgets a departing ship; true when it was one of the manager's.
bool airShipDied(AIPlayer* aiPlayer, Ship* ship);
// A deleted team leaves the resource team slots.
void airTeamDeleted(AIPlayer* aiPlayer, AITeam* team);
// A new resource team in the next slot; null when the slots are full.
AITeam* airNewTeam(AIPlayer* aiPlayer);
// Resource units held by every resource of the universe.
int32_t airUniverseRUs();
// Where a lone support frigate waits: between the own and the facing
// mothership; false when either is missing.
bool airSupportFrigatePoint(Vector3* out);
// Gives support-frigate teams the ships of the teams that want support.
void airSupportAssign();
// Reports the resource ships under attack to the defence manager's lists.
void airReportAttacked();
