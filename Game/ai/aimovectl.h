// Team move types that steer the queue rather than the flight: the idle end
// of a queue, the no-operation marker, a formation change, the named-variable
// moves through which scripts and orders synchronise teams, the get-ships
// moves that fill a team from the pool and the build queues, the hand-over
// of ships to another team, and the delete-team move.  Each create function
// answers a move not yet queued; each add function appends it to the team's
// queue and answers it.  Main thread only, with aiCurrentPlayer set.
#pragma once
#include <cstdint>

#include "ai/aimove.h"

struct AIPlayer;
struct AITeam;

// Squared distance under which a reinforcing team hands its ships over
// ("AIM_INTERCEPT_FINISH_DISTSQ", shared with the intercept move).
extern float aimInterceptFinishDistSq;
// Health percentage at or above which a dock asks only for fuel, and the
// formation of dock moves ("AIM_DOCK_REPAIRHEALTH_TRIGGER",
// "AIM_DOCK_DEFAULT_FORMATION").
extern int32_t aimDockRepairHealthTrigger;
extern int32_t aimDockDefaultFormation;
// Dock modes: with the given target ship, staying docked, docking at once.
enum : int32_t { AIM_DOCK_WITH_TARGET = 0x1, AIM_DOCK_STAY = 0x2, AIM_DOCK_INSTANTLY = 0x4 };

AITeamMove* aimCreateIdleMove(int32_t wait, int32_t remove);
AITeamMove* aimAddIdleMove(AITeam* team, int32_t wait, int32_t remove);
AITeamMove* aimCreateNopMove(int32_t wait, int32_t remove);
AITeamMove* aimAddNopMove(AITeam* team, int32_t wait, int32_t remove);
AITeamMove* aimCreateFormationMove(int32_t formation, int32_t wait, int32_t remove);
AITeamMove* aimAddFormationMove(AITeam* team, int32_t formation, int32_t wait, int32_t remove);
// The count is kept as the signed byte the requests carry: above 127 it is
// 127.  Alternatives with a ratio of 0 or less are never taken or asked for.
AITeamMove* aimCreateGetShipsMove(int32_t shipType, int32_t count, const AimAlternatives* alternatives,
                                  int32_t requestFlags, int32_t wait, int32_t remove);
AITeamMove* aimAddGetShipsMove(AITeam* team, int32_t shipType, int32_t count, int32_t requestFlags, int32_t wait,
                               int32_t remove);
AITeamMove* aimAddGetShipsAltMove(AITeam* team, int32_t shipType, int32_t count,
                                  const AimAlternatives* alternatives, int32_t requestFlags, int32_t wait,
                                  int32_t remove);
AITeamMove* aimCreateReinforceMove(AITeam* reinforce, int32_t formation, int32_t tactics, int32_t wait,
                                   int32_t remove);
AITeamMove* aimAddReinforceMove(AITeam* team, AITeam* reinforce, int32_t formation, int32_t tactics, int32_t wait,
                                int32_t remove);
// The team docks (with the target when the mode asks and one is given) and
// the move is done once every ship it sent has docked and come out again,
// or stays latched when told to.
AITeamMove* aimCreateDockMove(int32_t mode, Ship* target, int32_t wait, int32_t remove);
AITeamMove* aimAddDockMove(AITeam* team, int32_t mode, Ship* target, int32_t wait, int32_t remove);
AITeamMove* aimAddLaunchMove(AITeam* team, int32_t wait, int32_t remove);
// Variable moves: the name is kept cut to the variable store's length.
AITeamMove* aimCreateVarMove(int32_t moveType, const char* name, int32_t value, int32_t wait, int32_t remove);
AITeamMove* aimAddVarSetMove(AITeam* team, const char* name, int32_t value, int32_t wait, int32_t remove);
AITeamMove* aimAddVarIncMove(AITeam* team, const char* name, int32_t wait, int32_t remove);
AITeamMove* aimAddVarDecMove(AITeam* team, const char* name, int32_t wait, int32_t remove);
AITeamMove* aimAddVarWaitMove(AITeam* team, const char* name, int32_t value, int32_t wait, int32_t remove);
AITeamMove* aimAddVarDestroyMove(AITeam* team, const char* name, int32_t wait, int32_t remove);
AITeamMove* aimAddDeleteTeamMove(AITeam* team);
// The team's usable ships that can jump go to the destination by hyperspace
// (the computer player's reserve pays); done once every ship of the team
// has arrived.
AITeamMove* aimCreateHyperspaceMove(const Vector3* destination, int32_t formation, int32_t wait, int32_t remove);
AITeamMove* aimAddHyperspaceMove(AITeam* team, const Vector3* destination, int32_t formation, int32_t wait,
                                 int32_t remove);

// A team being deleted is forgotten by the reinforce moves of the player's
// other teams (such a move is then done without handing anything over).
void aimForgetTeam(const AIPlayer* aiPlayer, const AITeam* gone);

// The types' functions (the move-type table's rows).
int32_t aimProcessIdle(AITeam* team);
int32_t aimProcessNop(AITeam* team);
int32_t aimProcessFormation(AITeam* team);
int32_t aimProcessGetShips(AITeam* team);
int32_t aimProcessGetShipsVar(AITeam* team);
void aimCloseGetShips(AITeam* team, AITeamMove* move);
int32_t aimProcessReinforce(AITeam* team);
int32_t aimProcessDock(AITeam* team);
void aimShipDiedDock(AITeam* team, AITeamMove* move, Ship* ship);
void aimCloseDock(AITeam* team, AITeamMove* move);
int32_t aimProcessLaunch(AITeam* team);
int32_t aimProcessVarSet(AITeam* team);
int32_t aimProcessVarInc(AITeam* team);
int32_t aimProcessVarDec(AITeam* team);
int32_t aimProcessVarWait(AITeam* team);
int32_t aimProcessVarDestroy(AITeam* team);
int32_t aimProcessHyperspace(AITeam* team);
