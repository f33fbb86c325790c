// The table of fuzz targets inside fuzz_replay: each target's name (its file
// fuzz_<name>.cpp) and its entry point.
#pragma once

#include <cstddef>
#include <cstdint>

struct ReplayTarget {
    const char* name;
    int (*run)(const uint8_t* data, size_t size);
};

extern const ReplayTarget replayTargets[];
extern const size_t replayTargetCount;
