// Team move types that fight: special operations on targets, the simple,
// managed, flank and move-and-attack styles, kamikaze runs and the ship
// marker.  Each owns its target list (the move's targets) until it is done
// or closed.  Create functions answer a move not yet queued; add functions
// append it.  Main thread only, with aiCurrentPlayer set.
#pragma once
#include <cstdint>

#include "ai/aimove.h"

struct AITeam;
struct SelectionList;
struct Ship;

// Team flags that allow the managed and the flank attack.
enum : uint32_t { AIM_FLAG_MANAGED_ATTACK = 0x01, AIM_FLAG_FLANK_ATTACK = 0x02 };

// Tunables ("AIPlayer.script").
extern float aimFlankAttackRadius;
extern int32_t aimFlankMoveFormation;
extern int32_t aimFlankAttackFormation;
extern float aimMinHarassAttackDistSq;
extern float aimHarassStandoffDist;
extern float aimHarassProtectionRadius;
extern int32_t aimHarassMoveFormation;
extern int32_t aimHarassSingleTargetFormation;
extern int32_t aimHarassMultiTargetFormation;

// The moves take the target lists.
AITeamMove* aimCreateSpecialMove(SelectionList* targets, int32_t formation, int32_t tactics, int32_t wait,
                                 int32_t remove);
AITeamMove* aimAddSpecialMove(AITeam* team, SelectionList* targets, int32_t formation, int32_t tactics,
                              int32_t wait, int32_t remove);
AITeamMove* aimCreateSimpleAttackMove(SelectionList* targets, int32_t formation, int32_t wait, int32_t remove);
AITeamMove* aimAddSimpleAttackMove(AITeam* team, SelectionList* targets, int32_t formation, int32_t wait,
                                   int32_t remove);
// A team without the managed-attack flag gets a simple attack instead.
AITeamMove* aimCreateAttackMove(const AITeam* team, SelectionList* targets, int32_t formation, int32_t tactics,
                                int32_t wait, int32_t remove);
AITeamMove* aimAddAttackMove(AITeam* team, SelectionList* targets, int32_t formation, int32_t tactics,
                             int32_t wait, int32_t remove);
// A team without the flank-attack flag gets a simple attack instead.
AITeamMove* aimCreateFlankAttackMove(const AITeam* team, SelectionList* targets, int32_t useHyperspace, int32_t wait,
                                     int32_t remove);
AITeamMove* aimAddFlankAttackMove(AITeam* team, SelectionList* targets, int32_t useHyperspace, int32_t wait,
                                  int32_t remove);
AITeamMove* aimAddMoveAttackMove(AITeam* team, SelectionList* targets, int32_t mark, int32_t formation,
                                 int32_t tactics, int32_t wait, int32_t remove);
AITeamMove* aimAddKamikazeMove(AITeam* team, SelectionList* targets, int32_t formation, int32_t wait,
                               int32_t remove);
// Never done: closes on the best harass target and attacks it or its
// protectors, again each time it is current.
AITeamMove* aimAddHarassMove(AITeam* team, int32_t wait, int32_t remove);
// Never done: marks the team for the armada and flank-attacks the armada's
// targets (by hyperspace when the team may), again while they exist.
AITeamMove* aimAddFancyAttackMove(AITeam* team, int32_t formation, int32_t tactics, int32_t wait, int32_t remove);
// Never done: a special operation on the best heavy target, chosen again
// every 16 seconds while the salvager is not at work.
AITeamMove* aimAddCaptureMove(AITeam* team, int32_t wait, int32_t remove);
// A lay-mines move around the best resource blob (8000) or the origin
// (6000) in front; done once it has been given.
AITeamMove* aimAddMineAreaMove(AITeam* team, int32_t wait, int32_t remove);
// For a sphere: the team flies to n points 500 beyond its radius, then to n
// points on it, and drops mines; done once started.
AITeamMove* aimCreateLayMinesMove(const AimVolume* volume, int32_t wait, int32_t remove);
AITeamMove* aimAddShipMarkMove(AITeam* team, Ship* ship, int32_t wait, int32_t remove);

// The types' functions (the move-type table's rows).
int32_t aimProcessSpecial(AITeam* team);
int32_t aimProcessSimpleAttack(AITeam* team);
int32_t aimProcessAttack(AITeam* team);
int32_t aimProcessFlankAttack(AITeam* team);
int32_t aimProcessMoveAttack(AITeam* team);
void aimShipDiedMoveAttack(AITeam* team, AITeamMove* move, Ship* ship);
int32_t aimProcessKamikaze(AITeam* team);
int32_t aimProcessHarass(AITeam* team);
void aimShipDiedHarass(AITeam* team, AITeamMove* move, Ship* ship);
int32_t aimProcessFancyAttack(AITeam* team);
int32_t aimProcessCapture(AITeam* team);
int32_t aimProcessMineArea(AITeam* team);
int32_t aimProcessLayMines(AITeam* team);
int32_t aimProcessShipMark(AITeam* team);
void aimShipDiedShipMark(AITeam* team, AITeamMove* move, Ship* ship);
