// The particle template setters and the modifiers of existing particle
// systems, as effect code calls them (the function table's signature) and as
// the effect runtime and the renderer call some of them directly.
//
// Effect variables are 32-bit words, so a variable that keeps a particle
// system holds its slot number in the running effect plus one (0: none).
#pragma once
#include <cstdint>

#include "effects/etgfunc.h"
#include "effects/part.h"

// The system a variable names in the effect whose code runs, or null.
PartSystem* partSystemOfHandle(uint32_t handle);

// Direct modifiers; each prints its message and changes nothing for a
// system of the wrong type.
void partModifyTexture(PartSystem* system, TextureHandle texture, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void partModifyBillPosition(PartSystem* system, const Vector3* position);
void partModifyAnimation(PartSystem* system, const PartTextureFrame* frames, int32_t count);
void partModifyFramerate(PartSystem* system, float rate);
void partModifyMorph(PartSystem* system, const PartMeshFrame* frames, int32_t count);
void partModifyMorphFramerate(PartSystem* system, float rate);
// Points the template at an effect's position, orientation and velocity.
void partTemplateAim(const Vector3* origin, const Matrix3* orientation, const Vector3* velocity);
// The keywords' template writes.
void partSetTexture(TextureHandle texture, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void partSetMesh(MeshData* mesh);
// The keywords as compiled code calls them: setTexture (texture, x0, y0, x1,
// y1), modifyTexture (system, texture, x0, y0, x1, y1) and setMesh (the
// effect-mesh slot).
uint32_t partSetTextureFn(Effect*, const EtgArg*);
uint32_t partModifyTextureFn(Effect*, const EtgArg*);
uint32_t partSetMeshFn(Effect*, const EtgArg*);

// A template field written with the argument unchanged.
template <float PartTemplate::*Field>
uint32_t partSetFloat(Effect*, const EtgArg* args)
{
    partTemplate.*Field = etgArgFloat(args[0]);
    return 0;
}
// A template field pair (a base and its spread, or radius and angle).
template <float (PartTemplate::*Field)[2]>
uint32_t partSetPair(Effect*, const EtgArg* args)
{
    (partTemplate.*Field)[0] = etgArgFloat(args[0]);
    (partTemplate.*Field)[1] = etgArgFloat(args[1]);
    return 0;
}
template <float (PartTemplate::*Field)[3]>
uint32_t partSetTriple(Effect*, const EtgArg* args)
{
    for (int32_t i = 0; i < 3; ++i) {
        (partTemplate.*Field)[i] = etgArgFloat(args[i]);
    }
    return 0;
}
// A particle field of every particle of the system (first argument).
template <float Particle::*Field>
uint32_t partModifyFloat(Effect*, const EtgArg* args)
{
    PartSystem* system = partSystemOfHandle(etgArgWord(args[0]));
    if (system != nullptr) {
        Particle* particles = partParticles(system);
        for (int32_t i = 0; i < system->count; ++i) {
            particles[i].*Field = etgArgFloat(args[1]);
        }
    }
    return 0;
}

// Setters with rules of their own.
uint32_t partSetDefaults(Effect*, const EtgArg*);
uint32_t partSetDrag(Effect*, const EtgArg*);
uint32_t partSetScaleDist(Effect*, const EtgArg*);
uint32_t partSetXYZScale(Effect*, const EtgArg*);
uint32_t partSetOffsetArray(Effect*, const EtgArg*);
uint32_t partSetColor(Effect*, const EtgArg*);
uint32_t partSetColorA(Effect*, const EtgArg*);
uint32_t partSetColorDist(Effect*, const EtgArg*);
uint32_t partSetColorADist(Effect*, const EtgArg*);
uint32_t partSetDeltaColor(Effect*, const EtgArg*);
uint32_t partSetDeltaColorA(Effect*, const EtgArg*);
uint32_t partSetDeltaColorDist(Effect*, const EtgArg*);
uint32_t partSetDeltaColorADist(Effect*, const EtgArg*);
uint32_t partSetLighting(Effect*, const EtgArg*);
uint32_t partSetIsWorldSpace(Effect*, const EtgArg*);
uint32_t partSetVelocityInWorldSpace(Effect*, const EtgArg*);
uint32_t partSetCircleSlices(Effect*, const EtgArg*);
uint32_t partSetAnimationFn(Effect*, const EtgArg*);
uint32_t partSetMeshAnimationFn(Effect*, const EtgArg*);
uint32_t partSetLoopFlag(Effect*, const EtgArg*);
uint32_t partSetStartFrame(Effect*, const EtgArg*);
uint32_t partSetAlphaMode(Effect*, const EtgArg*);
uint32_t partSetSpecular(Effect*, const EtgArg*);
uint32_t partSetColorScheme(Effect*, const EtgArg*);
uint32_t partSetTrueBillboard(Effect*, const EtgArg*);
uint32_t partSetPseudoBillboard(Effect*, const EtgArg*);
uint32_t partSetDepthWrite(Effect*, const EtgArg*);
// Modifiers with rules of their own.
uint32_t partModifyDragFn(Effect*, const EtgArg*);
uint32_t partModifyColorAFn(Effect*, const EtgArg*);
uint32_t partModifyColorBiasFn(Effect*, const EtgArg*);
uint32_t partModifyAddColorFn(Effect*, const EtgArg*);
uint32_t partModifyDeltaColorFn(Effect*, const EtgArg*);
uint32_t partModifyLightingFn(Effect*, const EtgArg*);
uint32_t partModifyAnimationFn(Effect*, const EtgArg*);
uint32_t partModifyFramerateFn(Effect*, const EtgArg*);
// modifyMesh (system, effect-mesh slot): every particle's mesh; an empty slot gives none.
uint32_t partModifyMeshFn(Effect*, const EtgArg*);
uint32_t partModifyMeshAnimationFn(Effect*, const EtgArg*);
uint32_t partModifyMeshFramerateFn(Effect*, const EtgArg*);
uint32_t partModifyAlphaModeFn(Effect*, const EtgArg*);
uint32_t partModifySpecularFn(Effect*, const EtgArg*);
uint32_t partModifyColorSchemeFn(Effect*, const EtgArg*);
uint32_t partModifyTrueBillboardFn(Effect*, const EtgArg*);
uint32_t partModifyPseudoBillboardFn(Effect*, const EtgArg*);
