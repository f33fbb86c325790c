// The second other race's multi-beam frigate: inside its beam range it
// stops, points at its target and keeps rolling about the line to it, and
// its gimballed beams fire only while it spins fast enough.  Main thread
// only, inside universe ticks.
#pragma once
#include <cstdint>

struct Ship;
struct ShipStatics;
struct UnivObject;

struct P2MultiBeamFrigateStatics {
    float MultiBeamRange;      // factor on the bullet range
    float beamRange[3];        // by tactics: MultiBeamRange x the bullet range
    float AttackRotationSpeed; // the squared rotation speed above which it fires
    float BeamFireTime;        // read and kept
    float fireDownTime;        // read and kept
};

struct P2MultiBeamFrigateData {
    float lastAttackTime; // universe time of the last attack step
    int32_t spare[3];
};

// One record for every race.
void p2MultiBeamFrigateStaticLoad(const char* directory, const char* fileName, ShipStatics* statics);
void p2MultiBeamFrigateCreate(Ship* ship);
// One attack step: out of beam range it flies at the target (unless in
// place); inside it halts (unless in place), turns onto the target with its
// right axis as the wanted up, and fires once spinning fast enough and
// pointing at the target.  1 when it fired.
int32_t p2MultiBeamFrigateAttackStep(Ship* ship, UnivObject* target, int32_t inPlace);
void p2MultiBeamFrigateAttack(Ship* ship, UnivObject* target, float maxDist);
int32_t p2MultiBeamFrigateAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate);
// Every ready gimballed gun turns towards the target and fires at it, in
// gun order; other gun kinds never fire.  Nothing without guns or target.
void p2MultiBeamFrigateFire(Ship* ship, UnivObject* target);
// The type has nothing of its own to do each tick.
void p2MultiBeamFrigateFrameUpdate(Ship* ship);
