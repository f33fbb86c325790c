// Splines: Kochanek-Bartels key-frame curves, one scalar channel each, that
// only move forward in time: every step adds a time step and returns the
// value there, or the end marker once the keys are used up.  The cinematics
// and the mesh animations evaluate their channels with them.  The arrays
// belong to the caller and carry a guard entry before the first key and one
// after the last; reads never leave them.  Main thread only (the basis and
// tangent caches are module state).
#pragma once
#include <cstdint>

// Tension, continuity and bias of a key (0, 0, 0: a Catmull-Rom-like curve).
struct SplineTCB {
    float tension;
    float continuity;
    float bias;
};

// One curve; time 0 and segment 1 after set-up.
struct Spline {
    float time;
    int32_t segment;
    int32_t count;
    const float* values;
    const float* times;
    const SplineTCB* tcb;
};

// Returned by splineStep once a curve has run past its keys.
constexpr float SPLINE_END = 1.0e21f;

void splineStartup();
void splineShutdown();
Spline* splineCreate(int32_t count, const float* values, const float* times, const SplineTCB* tcb);
void splineDelete(Spline* spline);
void splineSetTCB(Spline* spline, int32_t count, const float* values, const float* times, const SplineTCB* tcb);
void splineReset(Spline* spline);
float splineStep(Spline* spline, float dt);
// The Hermite weights h00, h01, h10, h11 of the parameter t.
void splineBasis(float t, float out[4]);
// Forgets the cached tangent factors (after a caller rewrote TCB entries).
void splineTangentCacheClear();
