// Probes: stand-in until the ship type is built.
#pragma once

struct Ship;

// The probe's top speed: the dispatch speed once launched; until the type's
// statics exist, the statics' maxvelocity in both cases.
float probeMaxVelocityGet(const Ship* probe);
