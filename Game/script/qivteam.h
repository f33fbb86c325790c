// The mission library's team orders: orders that replace the current team's
// moves with one new team move, orders to a selection at once, the current
// team's formations and tactics, reinforcement teams, ships moved between
// teams or sides, and the campaign computer player's features, managers,
// builder and swarm targets, and the player's building held for a script.
// "Team" functions act on the current team.
#pragma once
#include <cstdint>

#include "orders/sellist.h"

struct AIPath;
struct AITeam;
struct AITeamMove;

// Dock modes: a target is given, stay docked, dock at once.
enum : int32_t { QIV_DOCK_TARGET = 1, QIV_DOCK_STAY = 2, QIV_DOCK_AT_ONCE = 4 };

// Orders that replace the current team's moves.  A target selection is
// copied first; when the copy is empty the order does nothing and the old
// moves stay.  Moves keep the team's formation and take its tactics.
void qivTeamAttack(SelectionBuffer* selection);
AITeamMove* qivTeamMoveAttack(SelectionBuffer* selection);
AITeamMove* qivTeamSpecialTarget(SelectionBuffer* selection);
void qivTeamFlankAttack(SelectionBuffer* selection);
AITeamMove* qivTeamKamikaze(SelectionBuffer* selection);
// Every team of the computer player that has ships, its own teams included.
void qivAllTeamsKamikaze(SelectionBuffer* selection);
void qivTeamIntercept(SelectionBuffer* selection);
void qivTeamAttackPlayerMothership();
// Never done: the team harasses the best harass target it finds.
AITeamMove* qivTeamHarass();
AITeamMove* qivTeamGuardMothership();
void qivTeamGuardShips(SelectionBuffer* selection);
// Along a copy of the path from its first point.
AITeamMove* qivTeamPatrolPath(const AIPath* path);
AITeamMove* qivTeamActivePatrol();
AITeamMove* qivTeamGoToPoint(const float* point);
// The nearest gate point to the team's first ship at which a gate stands
// (the later point on a tie): a move to the gate's side that faces the team,
// HYPERSPACEGATE_WAYPOINTDIST along its heading, then a move into the gate.
// Nothing for an empty team or without a gate.
void qivTeamGoToNearestGate();
AITeamMove* qivTeamDockAnywhere();
AITeamMove* qivTeamDock();
// Docks with the team's first ship unless it is hidden, disabled, held or
// leaving by hyperspace (then anywhere, without a target).
AITeamMove* qivTeamDockWithMode(const AITeam* team, int32_t mode);
AITeamMove* qivTeamDockWithTeam(const AITeam* team);
AITeamMove* qivTeamDockAndStay(const AITeam* team);
AITeamMove* qivTeamDockInstantly(const AITeam* team);
// Nothing for an empty team or a mothership that is missing, hidden,
// disabled, held or leaving by hyperspace.
void qivTeamDockAtMothership();
AITeamMove* qivTeamLaunch();
// The current team's ships go over to the team.
AITeamMove* qivTeamMergeInto(AITeam* team);

// Reinforcement teams: a new script team "R" + the current team's name that
// gets the ships, hands them to the current team and deletes itself.  The
// last move appended, or null without a current team or a known type.
AITeamMove* qivTeamRequestShips(const char* shipTypeName, int32_t count);
// Percent of the team's starting ship count, at least 1, of its own type.
AITeamMove* qivTeamReplenish(int32_t percent);

// Orders at once (the command layer's results).  Targets come first.
int32_t qivShipsAttack(SelectionBuffer* targets, SelectionBuffer* attackers);
int32_t qivShipsGoToPoint(SelectionBuffer* selection, const float* point);
int32_t qivShipsDockWithTeam(SelectionBuffer* selection, SelectionBuffer* hosts);
int32_t qivShipsDockAndStay(SelectionBuffer* selection, SelectionBuffer* hosts);
int32_t qivShipsFormCustom(SelectionBuffer* selection);
// The team's swarmers guard its other ships, which fly to the selection's
// centre; 0 for an empty team.
int32_t qivTeamSwarmMoveTo(SelectionBuffer* selection);
// Each team ship not attacking attacks the targets within range of it;
// engaged and attackers are refilled.  The number of engaged targets.
int32_t qivTeamEngageInRange(SelectionBuffer* targets, SelectionBuffer* engaged, SelectionBuffer* attackers,
                             int32_t range);
void qivTeamHarvest();
void qivTeamSpecialToggle();
void qivTeamHalt();
// Every salvager of the current team lets its prize go and halts.
void qivTeamDumpCaptured();

// Formations and tactics of the current team.
void qivTeamFormDelta();
void qivTeamFormBroad();
void qivTeamFormDelta3D();
void qivTeamFormClaw();
void qivTeamFormWall();
void qivTeamFormSphere();
void qivTeamBeAggressive();
void qivTeamBeNeutral();
void qivTeamBeEvasive();

// Team composition and sides.
void qivTeamAddShips(AITeam* team, SelectionBuffer* selection);
void qivTeamGiveToComputer();
void qivShipsSwitchSides(SelectionList* ships);
void qivTeamSwitchSides();
void qivSelectionSwitchSides(SelectionBuffer* selection);

// The campaign's computer player.  Word 0 is features[0], 1 features[2], 2
// features[1], 3 the current team's flags.
void qivComputerFeatureOn(uint32_t bits, int32_t word);
void qivComputerFeatureOff(uint32_t bits, int32_t word);
void qivComputerFeaturesClear();
void qivComputerFeaturesAll();
void qivComputerManagersEnable(int32_t flag);
void qivComputerSetBuilder(const AITeam* team);
void qivSwarmSetTargets(const SelectionBuffer* selection);
