// A scene of many ships of two players flying between a few shared rally
// points inside the test universe, so that they cross and touch each other.
// Positions and goals come from a fixed generator: every run is the same.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/vecmath.h"

struct Ship;

// The sample data's universe clustering settings.
void sceneBlobSettings();

struct FlyingScene {
    std::vector<Ship*> ships; // as created; a ship that died is no longer steered
    std::vector<uint16_t> ids;
    std::vector<Vector3> goals;
    uint32_t seed = 12345;
};

// Creates count ships spread over a cube of the given half size.
void sceneCreate(FlyingScene* scene, int count, float halfSize);
// The scene's ship of the index while it lives, else null.
Ship* sceneShip(const FlyingScene* scene, size_t index);
// The parts of one tick: every living ship steers to its goal; the universe ticks
// (blobs, collision passes and the object passes that integrate every ship).
void sceneSteer(FlyingScene* scene);
void sceneTick(FlyingScene* scene);
