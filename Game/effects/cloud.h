// Dust clouds: the look record of each cloud, its lightning step every second
// universe tick, the charge that damage builds up, and the tunables of
// "Cloud.script".
#pragma once
#include <cstdint>

#include "core/tweak.h"
#include "core/vecmath.h"

constexpr int32_t CLOUD_LOOK_BOLTS = 3;
// Look flags: a discharge is due at the next lightning step.
constexpr uint32_t CLOUD_LOOK_DISCHARGE = 0x4;

// One per dust cloud, kept in the cloud object (its kindData).
struct CloudLook {
    uint32_t flags;
    float radius; // the cloud kind's collision sphere size
    const Vector3* position; // the cloud object's
    const Matrix3* rotation;
    int32_t initialHealth; // the object's health when it was made, truncated
    float scale; // 1 at creation; the remaining share once the cloud shrinks
    uint32_t colour; // red in the low byte
    float charge;
    uint8_t bolts[CLOUD_LOOK_BOLTS]; // bolt pool indices, 0 for empty
};

// The tunables of "Cloud.script".
extern const TweakEntry cloudTweakTable[];
extern float DUSTCLOUD_RED, DUSTCLOUD_GREEN, DUSTCLOUD_BLUE;
extern float DUSTCLOUD_RED_DIST, DUSTCLOUD_GREEN_DIST, DUSTCLOUD_BLUE_DIST;
extern float DUSTCLOUD_RAN_MULTIPLIER;  // the step of the ball meshes' vertex jitter
extern uint32_t CLOUD_LIGHTNING_BRIGHTEN; // most that a charged cloud adds to a colour channel

// Start-up: the bolt pools empty, the fog set up and the ball meshes built;
// shutdown frees them.
void cloudModuleInit();
void cloudModuleClose();
// Per universe tick: every second tick, a lightning step of every dust cloud
// in the universe's resource list.
void cloudFrameUpdate();
// The look of a new dust cloud of that radius; the universe then fills in the
// position and rotation pointers and the initial health.  Draws its colour
// from the clouds' stream.
CloudLook* cloudLookCreate(float radius);
// Releases the look's bolts and the record; null does nothing.
void cloudLookFree(void* look);
// The look's scale after the cloud shrank.
void cloudLookScaleSet(void* look, float scale);
// Damage that charges the cloud: 0.5 x damage / initial health; a charge
// above 1 is kept at 1 and a discharge is due.
void cloudLookCharge(CloudLook* look, float damage);
// Releases a bolt (a cloud's slot or a ship's arc); null does nothing.
void cloudBoltsDetach(void* bolt);

// At game end: every bolt and arc free (their clouds and ships are gone),
// the background plain and the fog off.
void cloudResetForGame();
