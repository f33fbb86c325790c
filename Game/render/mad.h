// Mesh animations: stand-in until the module is built.  It holds the head of
// the animation binding that animated ships carry (their animation block) and
// the advance of a running animation.
#pragma once
#include <cstdint>

struct Ship;
struct MadHeader;

// The head of a ship's animation block.
struct MadBinding {
    MadHeader* header;
    int32_t creationWords[2];
    int32_t currentAnimation; // -1: none runs
    int32_t paused;
    float startTime;
    float currentTime;
    float accumulatedStep;
};

// Advances the ship's running animation by the time step; 1 when a
// non-looping animation just ended.  Stand-in: the animation time moves on
// and never ends.
int32_t madAnimAdvance(Ship* ship, float step);
