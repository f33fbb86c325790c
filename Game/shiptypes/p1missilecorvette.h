// The first other race's missile corvette: it circles its target like the
// other corvettes, regains missiles over time while no volley is ordered,
// and fires missile volleys as its special action, each launcher taking the
// next target of the list in turn.  Main thread only, inside universe ticks.
#pragma once
#include <cstdint>

#include "shiptypes/attack.h"

struct Ship;
struct ShipStatics;
struct SelectionList;
struct UnivObject;

struct P1MissileCorvetteStatics {
    float attackRange[3];        // by tactics: the bullet range
    float approachRange[3];      // 0.9 x the least bullet range
    float MissileRegenerateTime; // seconds between two regained missiles
    float MissileVolleyTime;     // seconds between two volley steps
    float MissileLagVolleyTime;  // no missile is regained this long after a volley step
    AttackCircleStatics circle;
};

struct P1MissileCorvetteData {
    AttackCircleState circle;
    float lastRegenTime;
    float lastVolleyTime;
    float lastSpecialTime; // the last volley step, whether it launched or not
    int32_t volleyIndex;   // the next target of the list
};

// One record for every race.
void p1MissileCorvetteStaticLoad(const char* directory, const char* fileName, ShipStatics* statics);
void p1MissileCorvetteCreate(Ship* ship);
// The circling attack.
void p1MissileCorvetteAttack(Ship* ship, UnivObject* target, float maxDist);
int32_t p1MissileCorvetteAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate);
// Regains one missile, for the launcher with the fewest (the first of
// equals), when both waits are over.
void p1MissileCorvetteFrameUpdate(Ship* ship);
// One volley step: every launcher with a missile left launches one at the
// next target of the list.  0 while the volley goes on; 1 for an empty list
// or once no launcher has a missile left.
int32_t p1MissileCorvetteSpecialTargets(Ship* ship, SelectionList* targets);
