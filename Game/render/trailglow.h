// Engine glows: the glowing mesh at the nozzle of an engine without trail
// colours, which grows when the engine starts, shrinks when it stops and
// flickers in its specular exponent; and the burn glow of a ribbon trail, a
// flickering sprite at the nozzle sized by the ship's speed whose flare marks
// the ribbon's segment when the ship accelerates hard.  The 21 glow meshes
// and the glow texture live from start-up to shutdown.  Main thread.
#pragma once
#include <cstdint>

#include "render/color.h"

struct EngineTrail;
struct TrailSegment;
struct Ship;
struct MeshData;

// The tunables of "Trail.script" that the glows use.
extern float RAN_MAX;              // frames between two new burn jitters (rounded)
extern float RAN_JITTER;           // burn jitter amplitude
extern float VELRATIO_THRESH;      // no burn glow at or below this share of the top speed
extern float VELRATIO_ACCELTHRESH; // a flare needs more than this share of the top speed
extern float ACCELTHRESH;          // ... and the squared speed grown by more than this
extern float GLOW_RADIALADJUST;    // speed-dependent part of the burn radius
extern float GLOW_BASERADIALSCALE; // fixed part of the burn radius
extern float BURN_SIZESCALE;       // size factor of a flare segment of a ribbon
extern int16_t BURN_COLORADJUST;   // value change of a flare segment's colour
extern float TRAIL_EXPONENT_BASE;  // the glow mesh's specular exponent ...
extern float TRAIL_EXPONENT_RANGE; // ... plus a random part below this
extern int16_t TRAIL_GLOW_1_RED, TRAIL_GLOW_1_GREEN, TRAIL_GLOW_1_BLUE; // glows of kinds 4 and 5
extern int16_t TRAIL_GLOW_2_RED, TRAIL_GLOW_2_GREEN, TRAIL_GLOW_2_BLUE; // glows of kind 3
extern int16_t TRAIL_EXPANSION_TICKS; // frames a glow takes to grow or shrink

// The glow meshes in the order of their files, "misc\EngineGlows\<name>.geo".
enum : int32_t {
    TRAIL_GLOW_ENERGYBOLT,      // never drawn: its presence enables the flare
    TRAIL_GLOW_ENGINE,          // + 0..3 by level of detail
    TRAIL_GLOW_FRIGATE = 5,     // + 0..3
    TRAIL_GLOW_R1_MOTHERSHIP = 9,
    TRAIL_GLOW_R2_MOTHERSHIP = 13,
    TRAIL_GLOW_P1_MOTHERSHIP = 17,
    TRAIL_GLOW_MESHES = 21,
};

// Loads the glow meshes (a missing file leaves its glow undrawn, with a
// warning) and registers the glow texture "etg\textures\glow32"; trailClose
// frees them.
void trailInit();
void trailClose();
// The loaded glow mesh (null when absent) and the glow texture (-1 absent).
MeshData* trailGlowMesh(int32_t index);
int32_t trailGlowTexture();

// Every universe tick for a glowing engine: a new specular exponent (random
// stream 13) and one frame of its growing or shrinking.
void trailGlowUpdate(EngineTrail* trail);
// A glowing engine's draw: its state follows the engines (running: growing
// towards on; stopped: shrinking from the size it has), then its mesh.
void trailGlowDraw(EngineTrail* trail, int32_t level, bool enginesOn);
// The glow mesh at the nozzle, sized by the glow's state.
void trailGlowMeshDraw(EngineTrail* trail, int32_t level);
// A ribbon's burn glow at the nozzle record, of the engine's sprite radius
// (defaultRadius when it has none) in the colour; sets the record's flare
// flag and returns 1 when the ship accelerates hard.
int32_t trailGlowBurnDraw(EngineTrail* trail, TrailSegment* nozzle, float defaultRadius, Ship* ship,
                          ColorRGBA colour);
