// The mission library's orders that leave the team moves alone: orders to a
// selection at once, the current team's formations and tactics, ships moved
// between teams or sides, and the campaign computer player's features,
// managers, builder and swarm targets.  "Team" functions act on the current
// team.
#pragma once
#include <cstdint>

#include "orders/sellist.h"

struct AITeam;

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
