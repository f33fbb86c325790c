// The spawn template: where and how "spawn" and "createEffects" place the
// effects they start, set by effect code before the call.
#pragma once
#include <cstdint>

#include "effects/etgfunc.h"

struct EtgSpawnTemplate {
    float offsetLOF; // along the line of fire
    float offsetR; // radial offset
    float offsetAngle; // its angle about z
    float changeLOF[2]; // the two change-of-direction angles
    float offsetXYZ[3];
    float velocityLOF; // kept, read by no spawn
    float spinOffset; // kept, read by no spawn
    float timeOffset; // start delay
    float drag; // kept, read by no spawn
    uint8_t attachParent;
    float spin;
    float spinChange;
};
extern EtgSpawnTemplate etgSpawnTemplate;
void etgSpawnTemplateClear();

// The spawn-template functions of effect code.
uint32_t etgSetEffOffsetLOF(Effect*, const EtgArg*);
uint32_t etgSetEffChangeLOF(Effect*, const EtgArg*);
uint32_t etgSetEffOffsetR(Effect*, const EtgArg*);
uint32_t etgSetEffOffsetXYZ(Effect*, const EtgArg*);
uint32_t etgSetEffOffsetVelLOF(Effect*, const EtgArg*);
uint32_t etgSetEffOffsetSpin(Effect*, const EtgArg*);
uint32_t etgSetEffOffsetTime(Effect*, const EtgArg*);
uint32_t etgSetEffOffsetDrag(Effect*, const EtgArg*);
uint32_t etgSetEffDrag(Effect*, const EtgArg*);
uint32_t etgSetEffDefaults(Effect*, const EtgArg*);
uint32_t etgSetEffAttachParent(Effect*, const EtgArg*);
uint32_t etgSetEffSpin(Effect*, const EtgArg*);
uint32_t etgSetEffDeltaSpin(Effect*, const EtgArg*);
