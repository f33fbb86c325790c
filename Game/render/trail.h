// Engine trails.  Until trails are drawn, no statics file carries a trail
// description and the module's start-up and shutdown are only logged.
#pragma once

struct TrailStatic;

// The trail keys of a statics file as a new description; null when the file
// has none.
TrailStatic* trailStaticsLoad(const char* directory, const char* fileName);
// Frees a description; null is ignored.
void trailFree(TrailStatic* trail);

void trailInit();
void trailClose();
