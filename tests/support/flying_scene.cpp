// The flying scene.
#include "tests/support/flying_scene.h"

#include "universe/aitrack.h"
#include "universe/bob.h"
#include "universe/univ.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

void sceneBlobSettings()
{
    univBobProperties.densityLow = 0.00000001f;
    univBobProperties.densityHigh = 0.0000001f;
    univBobProperties.startSphereSize = 2000.0f;
    univBobProperties.smallestRadius = 1000.0f;
    univBobProperties.biggestRadius = 12000.0f;
    univBobProperties.biggestRadiusScript = 12000.0f;
    univBobProperties.overlapFactor = 1.0f;
    univBobProperties.overlapRoot = 1.0f;
    univBobProperties.radiusCombineMargin = 100.0f;
}

// Advances the seed, wrapping at 32 bits, and drops the low 8 bits, which vary least in such a
// generator. The remaining 24 fit a float exactly and map to -halfSize up to, but not including,
// halfSize: 0 gives -halfSize and 2^23 gives 0.
static float sceneNext(FlyingScene* scene, float halfSize)
{
    scene->seed = scene->seed * 1664525u + 1013904223u;
    return (float(scene->seed >> 8) / float(1u << 24) * 2.0f - 1.0f) * halfSize;
}

static Vector3 scenePoint(FlyingScene* scene, float halfSize)
{
    const float x = sceneNext(scene, halfSize);
    const float y = sceneNext(scene, halfSize);
    const float z = sceneNext(scene, halfSize);
    return {x, y, z};
}

void sceneCreate(FlyingScene* scene, int count, float halfSize)
{
    sceneBlobSettings();
    Vector3 rally[4];
    for (Vector3& point : rally) {
        point = scenePoint(scene, halfSize * 0.5f);
    }
    // Ships, ids and goals grow together and share one index. Index 7, for example, is a frigate
    // of player 1 bound for rally point 3. Changing the number or order of the draws changes the
    // whole scene.
    for (int index = 0; index < count; ++index) {
        const uint16_t player = uint16_t(index & 1);
        const int32_t type = index % 7 == 0 ? StandardFrigate : LightInterceptor;
        const Vector3 position = scenePoint(scene, halfSize);
        Ship* ship = univNewShipLinked(type, universe.players[player].race, &position, player, 2);
        scene->ships.push_back(ship);
        scene->ids.push_back(ship->shipId);
        scene->goals.push_back(rally[index & 3]);
    }
}

Ship* sceneShip(const FlyingScene* scene, size_t index)
{
    // Goes by id, not by the stored pointer, so a ship that is gone is not touched.
    Ship* ship = univShipFromId(scene->ids[index], true);
    return ship != nullptr && (ship->flags & SOF_Dead) == 0 ? ship : nullptr;
}

void sceneSteer(FlyingScene* scene)
{
    for (size_t index = 0; index < scene->ships.size(); ++index) {
        Ship* ship = sceneShip(scene, index);
        if (ship == nullptr) {
            continue;
        }
        Vector3 toGoal = {scene->goals[index].x - ship->position.x, scene->goals[index].y - ship->position.y,
                          scene->goals[index].z - ship->position.z};
        // The new goal counts from the next tick, as toGoal was already taken from the old one.
        // Scaling the unit vector by 400 below makes the speed independent of the distance.
        if (aitrackWithinCubeOfPoint(ship, &scene->goals[index], 300.0f) != 0) {
            scene->goals[index] = scenePoint(scene, 3000.0f);
        }
        vecUnitize(&toGoal);
        aitrackTurnToHeading(ship, &toGoal, 0.95f, 0.0f, 0.0f, AITRACK_NO_ROLL);
        const Vector3 velocity = {toGoal.x * 400.0f, toGoal.y * 400.0f, toGoal.z * 400.0f};
        aitrackVelocity(ship, &velocity);
    }
}

void sceneTick(FlyingScene* scene)
{
    // Steering comes first so that this tick moves the ships with the new velocities.
    sceneSteer(scene);
    univTickUpdate(UNIV_TICK_SECONDS);
}
