// Computer-player utilities: the choice of whole target sets — the swarm
// group's next targets, the targets near a team, and the enemy fleet an
// armada goes for.  They read the fleets of the current managers step
// (ai/aiutilfleet.h) and draw from the computer players' stream where
// stated.  Lists answered new are the caller's to free with memRelease.
// Main thread only, with aiCurrentPlayer set.
#pragma once
#include <cstdint>

#include "core/vecmath.h"

struct AITeam;
struct SelectionList;

// Targets of the swarm attack team from the attack manager's swarm-targets
// list, which loses them: the nearest one (a collector at the facing
// mothership is passed over and dropped), with one more corvette per six
// team ships beyond four when it is a corvette, or one more fighter per
// three beyond two when it is a fighter.  Null when there is nothing to
// search or nothing was found; the search runs only while the team's
// other-targets list or the swarm-targets list holds ships.
SelectionList* aiuSwarmTargets(AITeam* team);
// Up to n enemy ships of the blob of the team's ships, the strongest first
// (field frigates and gravity wells are passed over); with the harass flag
// the best harass target alone when there is one.  The best harass target
// also stands in when the blob holds no enemy.  Null when nothing is found.
SelectionList* aiuFindTargets(const SelectionList* teamShips, int32_t n, bool harass);
// The enemy fleet the armada goes for, by value per strength (unseen fleets
// spread by a drawn factor in [2/3, 4/3)), unless the enemy's mothership
// fleet scores at least half as much again: its centre and its enemy ships
// (the mothership's neighbourhood and the mothership for the mothership
// fleet).  Answers the fleet's seen flag; 0 with a null list when nothing
// was chosen.
int32_t aiuPickAttackFleet(Vector3* point, SelectionList** ships);
