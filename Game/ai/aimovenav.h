// Team move types that take a team somewhere and keep it there: fly to a
// point or to one point per ship, intercept a moving ship, fly for a time or
// a distance, follow a path once or in a loop, patrol guard points in front
// of the support ships, look at a list of ships, stay near a group,
// reposition a mothership or carrier, guard ships, cover the support team
// and find a team to support.  Several never finish on their own: they keep
// putting sub-moves in front of themselves until the queue is changed.
// Create functions answer a move not yet queued; add functions append it.
// Main thread only, with aiCurrentPlayer set.
#pragma once
#include <cstdint>

#include "ai/aimove.h"

struct AIPath;
struct AITeam;
struct SelectionList;
struct Ship;

// Tunables ("AIPlayer.script").
extern float aimDistMoveEnd;
extern float aimInterceptRecalcDistSq;
extern float aimTempGuardMoveLocationMult;
extern int32_t aimTempGuardMoveFormation;
extern int32_t aimTempGuardMoveTactics;
extern int32_t aimTempGuardInvaderFormation;
extern int32_t aimDefMothershipAttackFormation;
extern int32_t aidDefendMothershipFuelLow;
extern float aimSupportSafeDistance;

AITeamMove* aimCreateMoveToMove(const Vector3* destination, int32_t formation, int32_t tactics, int32_t wait,
                                int32_t remove);
AITeamMove* aimAddMoveToMove(AITeam* team, const Vector3* destination, int32_t formation, int32_t wait,
                             int32_t remove);
AITeamMove* aimCreatePathPointMove(const Vector3* destination, int32_t pointIndex, int32_t formation,
                                   int32_t tactics, int32_t wait, int32_t remove);
AITeamMove* aimAddPathPointMove(AITeam* team, const Vector3* destination, int32_t pointIndex, int32_t formation,
                                int32_t tactics, int32_t wait, int32_t remove);
// The move takes the list and the points; ship i flies to point i (ships
// beyond the points get no order).
AITeamMove* aimCreateMoveEachMove(SelectionList* ships, AIPath* points, int32_t tactics, int32_t wait,
                                  int32_t remove);
AITeamMove* aimAddMoveEachMove(AITeam* team, SelectionList* ships, AIPath* points, int32_t tactics, int32_t wait,
                               int32_t remove);
AITeamMove* aimCreateInterceptMove(Ship* target, float interval, int32_t formation, int32_t tactics, int32_t wait,
                                   int32_t remove);
AITeamMove* aimAddInterceptMove(AITeam* team, Ship* target, float interval, int32_t formation, int32_t tactics,
                                int32_t wait, int32_t remove);
// Limit modes of the move-then-halt move.
enum : int32_t { AIM_LIMIT_TIME, AIM_LIMIT_DISTANCE };
AITeamMove* aimCreateMoveToHaltMove(const Vector3* destination, float limit, int32_t limitMode, int32_t formation,
                                    int32_t tactics, int32_t wait, int32_t remove);
AITeamMove* aimAddMoveToHaltMove(AITeam* team, const Vector3* destination, float limit, int32_t limitMode,
                                 int32_t formation, int32_t tactics, int32_t wait, int32_t remove);
// The move takes the path.
AITeamMove* aimCreatePathMove(AIPath* path, int32_t startPoint, int32_t formation, int32_t tactics, int32_t wait,
                              int32_t remove);
AITeamMove* aimAddPathMove(AITeam* team, AIPath* path, int32_t startPoint, int32_t formation, int32_t tactics,
                           int32_t wait, int32_t remove);
AITeamMove* aimAddActivePatrolMove(AITeam* team, int32_t patrolMode, int32_t wait, int32_t remove);
// The moves take the lists.
AITeamMove* aimAddShipReconMove(AITeam* team, SelectionList* ships, int32_t formation, int32_t tactics,
                                int32_t wait, int32_t remove);
AITeamMove* aimAddGuardMothershipMove(AITeam* team, int32_t wait, int32_t remove);
AITeamMove* aimAddTempGuardMove(AITeam* team, int32_t formation, int32_t tactics, int32_t wait, int32_t remove);
// fleet: stage by fleets rather than blobs.
AITeamMove* aimAddActiveReconMove(AITeam* team, int32_t fleet, int32_t formation, int32_t tactics, int32_t wait,
                                  int32_t remove);
// The move takes the list (may be null: support the mothership).
AITeamMove* aimAddSupportMove(AITeam* team, SelectionList* ships, int32_t formation, int32_t tactics, int32_t wait,
                              int32_t remove);
AITeamMove* aimAddGuardShipsMove(AITeam* team, SelectionList* ships, int32_t wait, int32_t remove);
AITeamMove* aimCreateGuardSupportMove(int32_t wait, int32_t remove);
AITeamMove* aimAddGuardSupportMove(AITeam* team, int32_t wait, int32_t remove);
AITeamMove* aimAddStayNearMove(AITeam* team, SelectionList* ships, int32_t wait, int32_t remove);
AITeamMove* aimAddFindSupportMove(AITeam* team, int32_t wait, int32_t remove);
AITeamMove* aimAddRepositionMove(AITeam* team, int32_t wait, int32_t remove);

// The types' functions (the move-type table's rows).
int32_t aimProcessMoveTo(AITeam* team);
int32_t aimProcessMoveEach(AITeam* team);
void aimShipDiedMoveEach(AITeam* team, AITeamMove* move, Ship* ship);
void aimCloseMoveEach(AITeam* team, AITeamMove* move);
int32_t aimProcessIntercept(AITeam* team);
void aimShipDiedIntercept(AITeam* team, AITeamMove* move, Ship* ship);
int32_t aimProcessMoveToHalt(AITeam* team);
int32_t aimProcessPath(AITeam* team);
void aimClosePath(AITeam* team, AITeamMove* move);
int32_t aimProcessActivePatrol(AITeam* team);
int32_t aimProcessShipRecon(AITeam* team);
void aimShipDiedShipRecon(AITeam* team, AITeamMove* move, Ship* ship);
void aimCloseShipRecon(AITeam* team, AITeamMove* move);
int32_t aimProcessGuardShips(AITeam* team);
int32_t aimProcessGuardMothership(AITeam* team);
void aimShipDiedGuardMothership(AITeam* team, AITeamMove* move, Ship* ship);
int32_t aimProcessTempGuard(AITeam* team);
int32_t aimProcessActiveRecon(AITeam* team);
int32_t aimProcessSupport(AITeam* team);
int32_t aimProcessGuardSupport(AITeam* team);
int32_t aimProcessStayNear(AITeam* team);
int32_t aimProcessFindSupport(AITeam* team);
int32_t aimProcessReposition(AITeam* team);
