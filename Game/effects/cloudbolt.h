// Dust-cloud lightning: the bolt pool, the bolts that wander through a cloud,
// fork and die out, the discharge that damages the ships around a charged
// cloud and leaves two short arcs on each, and the drawing of one bolt as a
// jagged, camera-facing ribbon.
#pragma once
#include <cstdint>

#include "core/vecmath.h"

struct CloudLook;
struct Ship;

// One entry of the bolt pool (the clouds' bolts; ship arcs have a pool of
// the same size of their own).  Index 0 is never handed out and means none.
constexpr int32_t CLOUD_BOLT_POOL = 256;
constexpr uint32_t CLOUD_BOLT_IN_USE = 0x1;
struct CloudBolt {
    uint32_t flags;
    Vector3 start; // relative to the cloud's (or for a ship arc the ship's) centre and axes
    Vector3 end;
    float travel; // how far a cloud bolt may still walk on or fork
    void* owner;  // the cloud's look or the ship
    uint8_t life; // cloud bolt: lightning steps before it walks on; ship arc: drawn frames left
};

// Tunables of "Cloud.script" that the lightning reads.
extern float CLOUD_LDT0;
extern float CLOUD_LDT1;
extern float CLOUD_LIGHTNING_MAXDIST;
extern float CLOUD_RADIAL_DAMAGE_SCALAR;
extern float CLOUD_ZAP_SCALAR;
extern float CLOUD_LIGHTNING_WIDTH_UPCLOSE;
extern float CLOUD_LIGHTNING_WIDTH_FARAWAY;
extern float CLOUD_LIGHTNING_LINE_RED, CLOUD_LIGHTNING_LINE_GREEN, CLOUD_LIGHTNING_LINE_BLUE;
extern float CLOUD_LIGHTNING_FRINGE_SCALAR;
extern float CLOUD_LIGHTNING_MIDPOINT_SCALAR;
extern float CLOUD_LIGHTNING_FRINGE_RED, CLOUD_LIGHTNING_FRINGE_GREEN, CLOUD_LIGHTNING_FRINGE_BLUE,
    CLOUD_LIGHTNING_FRINGE_ALPHA;
extern float CLOUD_LIGHTNING_MAIN_RED, CLOUD_LIGHTNING_MAIN_GREEN, CLOUD_LIGHTNING_MAIN_BLUE,
    CLOUD_LIGHTNING_MAIN_ALPHA;

// The lowest free pool index from 1, or 0 when all 255 are in use.
int32_t cloudBoltFindFree();
// The entry of the index; null for 0 (and for an index outside the pool).
CloudBolt* cloudBoltFromIndex(int32_t index);
// The pool index of an entry.
int32_t cloudBoltToIndex(const CloudBolt* bolt);
// Clears the bolt's ends, travel, owner and life; the flags stay.
void cloudBoltInit(CloudBolt* bolt);
void cloudBoltMarkUsed(CloudBolt* bolt);
// Every entry of both pools free, as at start-up.
void cloudBoltPoolReset();

// The random numbers of the clouds, all from the clouds' stream.
float cloudRandomAround(float base, float spread);
float cloudRandomAngle(uint32_t bound);
void cloudRandomDirection(Vector3* out);
void cloudRandomScale(Vector3* v, float x);

// Moves the bolt's end along it so that it is at most limit long.
void cloudBoltClamp(CloudBolt* bolt, float limit);
float cloudBoltLength(const CloudBolt* bolt);
// The subdivision depth by the bolt's length: 3, 2 or 1.
int32_t cloudBoltDepth(float length);

// One lightning step of a cloud (every second universe tick).
void cloudLightningStep(CloudLook* look);
// The discharge: the ships within reach share the zap damage and get new arcs.
void cloudZapShips(CloudLook* look);

// Draws one bolt in the current model coordinates at the owner's level of
// detail (render only: its jitter never touches the clouds' stream).
void cloudBoltDraw(const CloudBolt* bolt, int32_t detail);
// The ribbon of one bolt from a to b: the segment drawing that cloudBoltDraw
// and the cloud's own drawing share.
void cloudBoltSegmentDraw(const Vector3& a, const Vector3& b, int32_t depth, int32_t detail, const Vector3& side);
// The eye in the current model coordinates, from the GL modelview (a
// rotation and a translation).
Vector3 cloudModelEye();
// The unit side vector of the ribbon: (end - start) x (start - eye), both unit.
Vector3 cloudBoltSideVector(const CloudBolt* bolt, const Vector3& eye);
// Draws a visible ship's two arcs and ages them by one frame; an arc whose
// frames ran out is released and its slot cleared.
void cloudShipArcsDraw(Ship* ship, int32_t detail);
