// Team move types that harvest: collectors working through the resources of
// a volume, and a team that keeps harvesting the nearest blob with
// resources.  Create functions answer a move not yet queued; add functions
// append it.  Main thread only, with aiCurrentPlayer set.
#pragma once
#include <cstdint>

#include "ai/aimove.h"

struct AITeam;
struct Ship;
struct UnivObject;

// Done once no resource of the volume is left to harvest (also as soon as a
// collector of the team dies); halt: collectors whose resource vanishes stop.
AITeamMove* aimCreateHarvestMove(const AimVolume* volume, int32_t halt, int32_t wait, int32_t remove);
AITeamMove* aimAddHarvestMove(AITeam* team, const AimVolume* volume, int32_t halt, int32_t wait, int32_t remove);
// Never done: a harvest of the nearest blob with resources in front, again
// each time it is current.
AITeamMove* aimAddHarvestNearestMove(AITeam* team, int32_t wait, int32_t remove);

// The types' functions (the move-type table's rows).
int32_t aimProcessHarvest(AITeam* team);
void aimShipDiedHarvest(AITeam* team, AITeamMove* move, Ship* ship);
void aimObjectRemovedHarvest(AITeam* team, AITeamMove* move, UnivObject* object);
void aimCloseHarvest(AITeam* team, AITeamMove* move);
int32_t aimProcessHarvestNearest(AITeam* team);
// A loaded harvest move learns its team's collectors again.
void aimHarvestCollectorsRefresh(AITeam* team, AITeamMove* move);
