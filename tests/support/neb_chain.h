// A nebula made by hand for tests: chunks spacing apart along the x axis
// from x = first, joined in one chain of a tendril between each two, as
// nebula 0 (the nebulae before it freed).  No objects, no tubes.
#pragma once
#include <cstdint>

struct NebulaHeader;

NebulaHeader* nebTestChain(int32_t chunks, float spacing, float first = 0.0f);
