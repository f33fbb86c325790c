// The universe on the sample data for benchmarks: the data folder that the
// build lays out in its build folder, its archive, the tweak files and the
// statics of the ships the benchmarks create.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/vecmath.h"

// The sample data folder the build lays out in its build folder, with a
// final slash.
std::string benchDataFolder();

// Starts the universe module once per program with one player (race R1, the
// current player) and loads the R1 statics of the resource collector, the
// light interceptor, the standard frigate, the mothership, the heavy
// interceptor, the attack bomber, the light and heavy corvettes, and the
// medium asteroid's.  False when the sample data
// folder or its archive is missing.
bool benchUniverseStart();

// The start of a universe benchmark: the universe module started as above and
// a fresh universe state.  When the sample data is missing the program says
// so on standard error and exits with status 1.
void benchUniverseBegin();

// The centres of a lattice of cells 18,000 apart, beyond what one blob
// spans, within 85,000 of the z axis (inside the world ellipse with room for
// a group's line and its moves) in ten layers of z; the cells nearest the
// centre of the map first, ties in lattice order.
std::vector<Vector3> benchCells();
