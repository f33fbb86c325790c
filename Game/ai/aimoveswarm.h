// Team move types of a swarm group: the attacking swarmers, the refuelling
// side that docks tired swarmers with the fuel pods and hands rested ones
// back, and the fuel pods that follow the attackers.  None of them finishes
// by itself (the pods' move ends when the mothership is blown).  Create
// functions answer a move not yet queued; add functions append it.  Main
// thread only, with aiCurrentPlayer set.
#pragma once
#include <cstdint>

#include "ai/aimove.h"

struct AITeam;
struct SelectionList;
struct Ship;

AITeamMove* aimAddSwarmAttackMove(AITeam* team, int32_t wait, int32_t remove);
// The move takes the pods list (may be null: a fuel-pod team is looked up).
AITeamMove* aimAddSwarmDefendMove(AITeam* team, SelectionList* pods, int32_t wait, int32_t remove);
AITeamMove* aimAddSwarmPodMove(AITeam* team, int32_t wait, int32_t remove);

// The types' functions (the move-type table's rows).
int32_t aimProcessSwarmAttack(AITeam* team);
void aimShipDiedSwarmAttack(AITeam* team, AITeamMove* move, Ship* ship);
void aimCloseSwarmAttack(AITeam* team, AITeamMove* move);
int32_t aimProcessSwarmDefend(AITeam* team);
void aimShipDiedSwarmDefend(AITeam* team, AITeamMove* move, Ship* ship);
void aimCloseSwarmDefend(AITeam* team, AITeamMove* move);
int32_t aimProcessSwarmPod(AITeam* team);
