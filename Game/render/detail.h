// Detail regulation: the drawing code counts the polygons it sends each
// frame, and after each scene the level-of-detail scale is stepped down when
// the count is over the target and up when it is well under it, within a
// range that depends on the renderer.  Tunables from "AutoLOD.script".
// Main thread, inside the render task.
#pragma once
#include <cstdint>

#include "core/tweak.h"

extern const TweakEntry detailTweakTable[];
extern float alodScaleFactorDelta;
extern float alodFastMinScale;
extern float alodFastMaxScale;
extern uint32_t alodFastTargetPolys;
extern uint32_t alodFastTargetDelta;
extern float alodSlowMinScale;
extern float alodSlowMaxScale;
extern uint32_t alodSlowTargetPolys;
extern uint32_t alodSlowTargetDelta;

// Regulation states.
constexpr int32_t DETAIL_IDLE = 0;
constexpr int32_t DETAIL_LOWERING = 1;
constexpr int32_t DETAIL_RAISING = 2;
constexpr int32_t DETAIL_AT_MINIMUM = 3;

// Keeps the level-of-detail scale of now as the one to restore, then resets.
void detailInit();
// The kept scale, the idle state, counting on, the renderer's range and tolerance.
void detailReset();
// Idle, and the kept scale back.
void detailClose();
void detailScaleRangeSet(float minimum, float maximum);
// A zero leaves that value as it is.
void detailBudgetSet(uint32_t target, uint32_t tolerance);
void detailBudgetGet(uint32_t* target, uint32_t* tolerance);
void detailPolysSet(uint32_t polygons);
// Counts polygons sent this frame; returns them, or 0 while counting is off.
int32_t detailPolysAdd(int32_t polygons);
uint32_t detailPolysGet();
void detailCountingSet(int32_t on);
// One step of the scale after a scene.
void detailRegulate();
int32_t detailStateGet();
