// Probes: scouts that, once sent out by a move order, fly faster than their
// ordinary top speed, face along their flight and unfold their antenna.
// Main thread only, inside universe ticks.
#pragma once
#include <cstdint>

struct Ship;
struct ShipStatics;

struct ProbeStatics {
    float ProbeDispatchMaxVelocity;
};

struct ProbeData {
    int32_t dispatched;  // set by the move order
    float dispatchTime;  // universe time of that order
};

void probeStaticLoad(const char* directory, const char* fileName, ShipStatics* statics);
void probeCreate(Ship* probe);
// Once dispatched: the antenna opens 3 s after the order and folds near the
// host it docks with; a probe faster than 100 faces along its flight.
void probeFrameUpdate(Ship* probe);
// Whether the probe has been sent out by a move order (once only).
bool probeDispatched(const Ship* probe);
// The dispatch speed once dispatched, else the statics' top speed.
float probeMaxVelocityGet(const Ship* probe);
