// The universe on the sample data for benchmarks: the data folder that the
// build lays out beside the bench folder, its archive, the tweak files and the
// statics of the ships the benchmarks create.
#pragma once

// Starts the universe module once per program with one player (race R1, the
// current player) and loads the R1 statics of the resource collector, the
// light interceptor and the standard frigate.  False when the sample data
// folder or its archive is missing.
bool benchUniverseStart();
