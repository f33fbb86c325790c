// Splines.
//
// Segment i runs from key i to key i + 1; its value at t = (time - times[i])
// / (times[i + 1] - times[i]) is h00 P[i] + h01 P[i + 1] + h10 T[i] + h11
// T[i + 1], with the outgoing tangent T[i] = D / (times[i + 1] - times[i -
// 1]) (a (P[i] - P[i - 1]) + b (P[i + 1] - P[i])) and the incoming T[i + 1]
// = D / (times[i + 2] - times[i]) (c (P[i + 1] - P[i]) + d (P[i + 2] - P[i +
// 1])), D the segment's length and a, b, c, d the Kochanek-Bartels factors
// of keys i and i + 1.  A curve whose arrays lack the guard entry after the
// last key reads its last entry in its place.
#include "script/spline.h"

#include "core/calllog.h"
#include "core/mem.h"

namespace {

// Per program: the last parameter and its weights, and the last TCB entry
// and its factors.
struct {
    float t = -1.0e21f;
    float basis[4] = {0, 0, 0, 0};
    const SplineTCB* tcb = nullptr;
    float factors[4] = {0, 0, 0, 0};
} splineCache;

inline int32_t clampIndex(const Spline* s, int32_t i)
{
    return i < 0 ? 0 : (i >= s->count ? s->count - 1 : i);
}

} // namespace

void splineStartup()
{
    CALL_TRACE();
}

void splineShutdown()
{
    CALL_TRACE();
}

Spline* splineCreate(int32_t count, const float* values, const float* times, const SplineTCB* tcb)
{
    auto* spline = static_cast<Spline*>(memAlloc(sizeof(Spline), 0));
    splineSetTCB(spline, count, values, times, tcb);
    return spline;
}

void splineDelete(Spline* spline)
{
    memRelease(spline);
}

void splineSetTCB(Spline* spline, int32_t count, const float* values, const float* times, const SplineTCB* tcb)
{
    spline->time = 0.0f;
    spline->segment = 1;
    spline->count = count;
    spline->values = values;
    spline->times = times;
    spline->tcb = tcb;
}

void splineReset(Spline* spline)
{
    spline->time = 0.0f;
    spline->segment = 1;
}

void splineTangentCacheClear()
{
    splineCache.tcb = nullptr;
}

void splineBasis(float t, float out[4])
{
    const float t2 = t * t, t3 = t2 * t;
    out[1] = 3 * t2 - 2 * t3;
    out[0] = 1 - out[1];
    out[3] = t3 - t2;
    out[2] = t3 - 2 * t2 + t;
}

float splineStep(Spline* s, float dt)
{
    s->time += dt;
    if (s->count < 2) {
        return SPLINE_END;
    }
    while (s->segment + 1 < s->count && s->time > s->times[s->segment + 1]) {
        s->segment += 1;
        if (s->segment >= s->count - 1) {
            return SPLINE_END;
        }
    }
    if (s->segment >= s->count - 1 && s->time > s->times[s->count - 1]) {
        return SPLINE_END;
    }
    if (s->segment >= s->count) {
        return SPLINE_END;
    }
    const int32_t i = s->segment;
    const float* P = s->values;
    const float* T = s->times;
    const int32_t before = clampIndex(s, i - 1), next = clampIndex(s, i + 1), after = clampIndex(s, i + 2);
    const float delta = T[next] - T[i];
    const float t = (s->time - T[i]) / delta;
    if (t != splineCache.t) {
        splineBasis(t, splineCache.basis);
        splineCache.t = t;
    }
    if (splineCache.tcb != &s->tcb[i]) {
        const SplineTCB& k0 = s->tcb[i];
        const SplineTCB& k1 = s->tcb[next];
        splineCache.factors[0] = (1 - k0.tension) * (1 + k0.continuity) * (1 + k0.bias);
        splineCache.factors[1] = (1 - k0.tension) * (1 - k0.continuity) * (1 - k0.bias);
        splineCache.factors[2] = (1 - k1.tension) * (1 - k1.continuity) * (1 + k1.bias);
        splineCache.factors[3] = (1 - k1.tension) * (1 + k1.continuity) * (1 - k1.bias);
        splineCache.tcb = &s->tcb[i];
    }
    const float* f = splineCache.factors;
    const float outgoing = delta / (T[next] - T[before]) * (f[0] * (P[i] - P[before]) + f[1] * (P[next] - P[i]));
    const float incoming = delta / (T[after] - T[i]) * (f[2] * (P[next] - P[i]) + f[3] * (P[after] - P[next]));
    const float* h = splineCache.basis;
    return h[0] * P[i] + h[1] * P[next] + h[2] * outgoing + h[3] * incoming;
}
