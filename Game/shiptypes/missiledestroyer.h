// Missile destroyers: they fly and fire like the other capital ships, regain
// missiles over time, and fire missile volleys as their special action, the
// launchers taking the targets of the list in turn.  Main thread only,
// inside universe ticks.
#pragma once
#include <cstdint>

struct Ship;
struct ShipStatics;
struct SelectionList;
struct UnivObject;

struct MissileDestroyerStatics {
    float attackRange[3];   // by tactics: the bullet range
    float approachRange[3]; // 0.9 x the least bullet range
    float MissileRegenerateTime; // seconds between two regained missiles
    float MissileVolleyTime;     // seconds between two volley steps
    float MissileLagVolleyTime;  // no missile is regained this long after a volley step
};

// Volley states.
constexpr int32_t MISSILE_VOLLEY_IDLE = 10;
constexpr int32_t MISSILE_VOLLEY_FIRING = 20;

struct MissileDestroyerData {
    float lastRegenTime;
    float lastVolleyShot;
    float lastVolleyTime;
    int32_t volleyIndex; // the next target of the list
    int32_t volleyState;
};

void missileDestroyerStaticLoad(const char* directory, const char* fileName, ShipStatics* statics);
void missileDestroyerCreate(Ship* ship);
void missileDestroyerAttack(Ship* ship, UnivObject* target, float maxDist);
int32_t missileDestroyerAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate);
// Regains one missile, for the launcher with the fewest, when both waits are
// over.
void missileDestroyerFrameUpdate(Ship* ship);
// One volley step against the list; 1 when the volley is over (an empty list,
// or launchers in range with no missile left), or when the flight towards
// the first target arrived with no launcher in range.
int32_t missileDestroyerSpecialTargets(Ship* ship, SelectionList* targets);
