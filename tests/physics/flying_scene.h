// A scene of many ships of two players flying between a few shared rally
// points inside the test universe, so that they cross and touch each other.
// Positions and goals come from a fixed generator: every run is the same.
#pragma once
#include <cstdint>
#include <vector>

#include "core/vecmath.h"

struct Ship;

// The sample data's universe clustering settings.
void sceneBlobSettings();

struct FlyingScene {
    std::vector<Ship*> ships;
    std::vector<Vector3> goals;
    uint32_t seed = 12345;
};

// Creates count ships spread over a cube of the given half size.
void sceneCreate(FlyingScene* scene, int count, float halfSize);
// The parts of one tick: every ship steers to its goal; the universe ticks
// (blobs, collision passes and the object passes that integrate every ship).
void sceneSteer(FlyingScene* scene);
void sceneTick(FlyingScene* scene);
