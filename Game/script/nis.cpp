// Cinematics playback: the cinematics task (letterbox slides, the screen
// fade, the playing cinematic), starting a cinematic with its objects and
// cameras, stepping them along their curves, firing events, jumps in play
// time, the camera blend in and the hand-back, and the end that removes or
// keeps the objects and restores what the cinematic changed.
//
// File positions (x, y, z) map to the world as origin + M (-z, x, y), angles
// as M E(rx, ry, rz) (nisEulerToMatrix); a camera looks along the second
// column of its orientation, with the first as its up vector.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/music.h"
#include "audio/soundevent.h"
#include "core/calllog.h"
#include "core/mem.h"
#include "core/task.h"
#include "effects/etgrun.h"
#include "ingame/mr.h"
#include "orders/sellist.h"
#include "render/btg.h"
#include "render/camcmd.h"
#include "render/camera.h"
#include "render/light.h"
#include "render/trail.h"
#include "script/nislocal.h"
#include "script/nisorient.h"
#include "script/qiv.h"
#include "universe/coll.h"
#include "universe/statics.h"
#include "universe/univ.h"
#include "universe/univcaps.h"
#include "universe/univdeath.h"
#include "universe/univdraw.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

// The cinematic that nisTaskStep advances, or null. nisStartCurrent and nisChainTo set it; nisStop
// clears it when it stops this very one.
NisPlaying* nisCurrentPlaying = nullptr;
NisHeader* nisCurrentHeader = nullptr;
void (*nisEndCallback)() = nullptr;
int32_t nisIsPlaying = 0;
Camera* nisCamera = nullptr;
int32_t nisCameraActive = 0;
// A copy of the playing time for readers outside; nisTaskStep puts it back to 0 when nothing
// plays.
float nisCurrentTime = 0.0f;
NisPlayState nisState;

int32_t nisLetterboxOn = 0;
// How far a slide has come, from 0 to 1. It counts only while a slide runs: once the bars are
// fully in, nisLetterboxOn says so and the level drops back to 0.
float nisLetterboxLevel = 0.0f;
float nisLetterboxInTime = 0.0f;
float nisLetterboxOutTime = 0.0f;
float nisLetterboxElapsed = 0.0f;
// A wish to wake the task, held here until nisTaskRequestsApply carries it out.
int32_t nisTaskContinueRequested = 0;
int32_t nisFadeTransition = 0;
int32_t nisLetterboxTransition = 0;
float nisFadeLevel = 0.0f;
float nisFadeTarget = 0.0f;
// Signed change of the level per 16 task steps, so its sign must point from the level towards the
// target.
float nisFadeRate = 0.0f;

namespace {

// Flags every object a cinematic makes carries; ships carry more.
constexpr uint32_t CINEMATIC_FLAG = 0x80;
// Includes bit 4, which objectKeep clears together with CINEMATIC_FLAG when a ship is left to the
// game.
constexpr uint32_t CINEMATIC_SHIP_FLAGS = 0x408004;
constexpr uint32_t ROTATES_FLAG = 1;
constexpr float INVINCIBLE = 1.0e21f;
// A step of a ship this long in one axis is a cut: its trails go.
constexpr float CUT_DISTANCE = 300.0f;
// The kind of an effect record's placeholder object (in no list).
constexpr uint32_t EFFECT_HOLDER = 0xFFFFFFFFu;

// Per program: the task, from start-up to shutdown.
TaskHandle nisTask = -1;

// The camera blend: eye, look-at and up over five keys.
struct Blend {
    // One curve for each component: 0 to 2 the eye, 3 to 5 the look-at point, 6 to 8 the up
    // vector. All nine share the key times and TCB values, so they end together.
    Spline curves[9];
    float values[9][5];
    float times[5];
    SplineTCB tcb[5];
} blend;

// Yields before the first step, so launching the task does no cinematic work by itself. The loop
// has no exit; nisShutdown removes the task.
void taskBody()
{
    for (;;) {
        taskYield();
        nisTaskStep();
    }
}

// Does nothing while there is no task, that is before nisStartup and after nisShutdown.
void taskPause()
{
    if (nisTask >= 0) {
        taskSuspend(nisTask);
    }
}

Vector3 column(const Matrix3& m, int c)
{
    return c == 0 ? Vector3{m.m11, m.m21, m.m31} : c == 1 ? Vector3{m.m12, m.m22, m.m32} : Vector3{m.m13, m.m23, m.m33};
}

// Curves of a record's six channels in the given block of six.
template <typename Record>
void curvesSet(Spline* block, Spline** curves, const Record& record)
{
    // The order of the channels is a contract: the readers of the curves take values 0 to 2 as
    // position and 3 to 5 as angles. A filled curves[0] also marks the owner as moving, since
    // objects and cameras with a null there are skipped.
    const float* channels[6] = {record.x, record.y, record.z, record.rx, record.ry, record.rz};
    for (int c = 0; c < 6; ++c) {
        splineSetTCB(&block[c], record.keyCount, channels[c], record.times, record.tcb);
        curves[c] = &block[c];
    }
}

// Poses an object directly, without curves: for static records and for objects made again after a
// jump. The collision bounds follow the new pose, except for an effect's placeholder, which is a
// bare record and takes no part in collisions here.
void placeAt(NisPlaying* playing, UnivObject* object, float x, float y, float z, float rx, float ry, float rz)
{
    object->position = nisWorldPosition(playing, x, y, z);
    nisWorldOrientation(&object->rotation, playing, rx, ry, rz);
    if (object->objtype != EFFECT_HOLDER) {
        collUpdateWorldBounds(object);
    }
}

// A prop: a derelict-kind object with the statics its type registered,
// which the cinematic owns.
UnivObject* propCreate(const NisHeader* header, int32_t type, const Vector3& p)
{
    // A type outside the header's table gives no object. The slot in NisPlaying then stays null,
    // and the loops over objects pass it by.
    if (type < 0 || type >= header->miscTypeCount) {
        return nullptr;
    }
    return univNewDerelictStatics(NIS_MISC_DERELICT_BASE, header->miscTypes[type]->statics, &p);
}

// Recognises what propCreate made by its derelict type, which starts at NIS_MISC_DERELICT_BASE.
// nisStop needs this to remove props even when they are flagged to remain.
bool isProp(const UnivObject* object)
{
    return object->objtype == OBJ_DerelictType &&
           static_cast<const Derelict*>(object)->derelictType >= NIS_MISC_DERELICT_BASE;
}

// Makes the object of record index, both at the start and when nisGoToTime brings a released one
// back. Returns null for a nebula, a bad prop type, a negative ship type or a failed creation, so
// callers must accept an empty slot.
UnivObject* nisObjectCreate(NisPlaying* playing, int32_t index)
{
    const NisObjectRecord& r = playing->header->objects[index];
    // A provisional place: the first key is added to the origin without the axis change or the
    // cinematic's orientation. Static records are placed properly at the end of this function,
    // keyed ones by their curves.
    const Vector3 p = vecAdd(playing->origin, {r.x[0], r.y[0], r.z[0]});
    UnivObject* object = nullptr;
    const uint32_t category = r.category & NIS_CAT_MASK;
    switch (category) {
    case NIS_CAT_ASTEROID: object = univNewAsteroid(r.type, &p); break;
    case NIS_CAT_DUST_CLOUD: object = univNewDustCloud(r.type, &p); break;
    case NIS_CAT_GAS_CLOUD: object = univNewGasCloud(r.type, &p); break;
    case NIS_CAT_DERELICT: object = univNewDerelictOfType(r.type, &p); break;
    case NIS_CAT_MISC: object = propCreate(playing->header, r.type, p); break;
    case NIS_CAT_MISSILE: {
        Missile* missile = univNewMissile(r.type, &p);
        if (missile != nullptr) {
            // Lives as long as the cinematic lasts, so that it does not expire in the middle of a
            // pass.
            missile->timeToLive = playing->header->length;
        }
        object = missile;
        break;
    }
    case NIS_CAT_EFFECT: {
        // A placeholder the effect follows; it is in no list.
        object = static_cast<UnivObject*>(memAlloc(sizeof(UnivObject), 0));
        // No constructor or universe function fills this record, so it is zeroed and given an
        // identity rotation by hand. objectRemove gives the memory back.
        std::memset(static_cast<void*>(object), 0, sizeof(UnivObject));
        object->objtype = EFFECT_HOLDER;
        object->position = p;
        object->rotation = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        break;
    }
    case NIS_CAT_NEBULA: return nullptr;
    default: {
        if (r.type < 0) {
            return nullptr;
        }
        // For ships the category is the race. Ships of player 0's race go to player 0 and the
        // others to player 1, whatever races are really in the game.
        const uint16_t player = int32_t(category) == universe.players[0].race ? 0 : 1;
        Ship* ship = univNewShipLinked(r.type, int32_t(category), &p, player, 2);
        if (ship != nullptr) {
            ship->health = INVINCIBLE;
            univDrawListInsertByDistance(ship);
            ship->flags |= CINEMATIC_SHIP_FLAGS;
        }
        object = ship;
        break;
    }
    }
    if (object == nullptr) {
        return nullptr;
    }
    // The placeholder is allocated at the size of a plain UnivObject, so writing an ImpactObject's
    // health into it would run past its end. Missiles keep the health they were created with.
    if (category != NIS_CAT_EFFECT && category != NIS_CAT_MISSILE) {
        static_cast<ImpactObject*>(object)->health = INVINCIBLE;
    }
    object->flags |= CINEMATIC_FLAG;
    // A static record has its pose in entry 2 of its arrays and gets no curves, so it must be
    // placed here once.
    if (r.keyCount == NIS_STATIC_KEYS) {
        placeAt(playing, object, r.x[2], r.y[2], r.z[2], r.rx[2], r.ry[2], r.rz[2]);
    }
    return object;
}

// The object's curves dropped: it stays where it stands.
void nisObjectStopMotion(NisObjectState& state)
{
    // The Spline memory belongs to playing->objectCurves and is untouched. Clearing the pointers
    // is enough, because objectsStep skips an object whose first curve is null.
    std::fill(std::begin(state.curves), std::end(state.curves), nullptr);
}

// Takes the object out by the route its kind needs and empties the slot. The slot must hold an
// object on entry.
void objectRemove(NisObjectState& state)
{
    UnivObject* object = state.object;
    switch (object->objtype) {
    case OBJ_ShipType: univDestroyShipNow(static_cast<Ship*>(object)); break;
    case OBJ_AsteroidType:
    case OBJ_DustType:
    case OBJ_GasType: univResourceRemove(static_cast<ResourceObject*>(object)); break;
    case OBJ_DerelictType: univDestroyDerelictNow(static_cast<Derelict*>(object)); break;
    case EFFECT_HOLDER:
        // The effect follows this placeholder, so it is ended and the effect system made to forget
        // the owner before the memory is released.
        if (state.effect != nullptr) {
            etgEffectEnd(static_cast<Effect*>(state.effect));
        }
        etgForgetOwner(object);
        memRelease(object);
        break;
    default: break;
    }
    state.object = nullptr;
}

// Turns a cinematic object into an ordinary one: the cinematic flags go, and ships and derelicts
// get their normal full health in place of INVINCIBLE.
void objectKeep(NisObjectState& state)
{
    UnivObject* object = state.object;
    const bool keepMoving = (state.flags & NIS_KEEP_MOVING) != 0;
    switch (object->objtype) {
    case OBJ_ShipType: {
        auto* ship = static_cast<Ship*>(object);
        ship->flags &= ~(4u | CINEMATIC_FLAG);
        // With NIS_KEEP_MOVING the ship flies on with the velocity of its last step; otherwise it
        // stands still.
        if (!keepMoving) {
            ship->velocity = ship->force = ship->rotationSpeed = ship->torque = {0, 0, 0};
            ship->motionBits = 0;
        }
        ship->health = ship->statics->maxhealth;
        // Caps have been off since nisStart, so the ship was not counted when it was made. They
        // are switched on just long enough to count it, then off again until nisStop has dealt
        // with the remaining objects.
        univCapsEnable();
        univCapsShipAdded(ship, ship->owner);
        univCapsDisable();
        break;
    }
    case OBJ_DerelictType: static_cast<ImpactObject*>(object)->health = object->statics->maxhealth; [[fallthrough]];
    case OBJ_AsteroidType:
    case OBJ_DustType:
    case OBJ_GasType:
        object->velocity = {0, 0, 0};
        object->motionBits = 0;
        object->flags &= ~(4u | CINEMATIC_FLAG);
        break;
    default: break;
    }
}

// The game camera the blend starts from and the hand-back returns to.
Camera* gameCamera()
{
    // The cinematic's own camera is ruled out, since a blend from it would start where it is meant
    // to end. The camera commands' actual camera stands in for it.
    return camCurrent != nullptr && camCurrent != nisCamera ? camCurrent : &camCmdUniverse()->actualCamera;
}

// Writes key k, from 0 to 4, across the nine component rows. The curves see it only after
// blendSetUp passes the arrays to splineSetTCB.
void blendKey(int k, const Vector3& eye, const Vector3& look, const Vector3& up, float time, SplineTCB tcb)
{
    const float v[9] = {eye.x, eye.y, eye.z, look.x, look.y, look.z, up.x, up.y, up.z};
    for (int c = 0; c < 9; ++c) {
        blend.values[c][k] = v[c];
    }
    blend.times[k] = time;
    blend.tcb[k] = tcb;
}

// Moves the cinematic camera along the blend. nisTaskStep calls it for as long as blendTime is not
// 0.
void nisCameraBlendStep(float dt)
{
    float v[9];
    for (int c = 0; c < 9; ++c) {
        v[c] = splineStep(&blend.curves[c], dt);
    }
    // Testing one curve is enough, as all nine end at the same key. Clearing blendTime stops
    // further calls, and the camera keeps its last blended pose until something else moves it.
    if (v[0] == SPLINE_END) {
        nisState.blendTime = 0.0f;
        nisState.triggerTime = -1.0f;
        return;
    }
    if (nisCamera != nullptr) {
        nisCamera->eyeposition = {v[0], v[1], v[2]};
        nisCamera->lookatpoint = {v[3], v[4], v[5]};
        Vector3 up = {v[6], v[7], v[8]};
        // Components interpolated one by one do not keep the vector's length, so it is made a unit
        // vector again.
        vecUnitize(&up);
        nisCamera->upvector = up;
    }
}

// The box centre of ships' positions.
Vector3 nisShipsCentre(const SelectionList* ships)
{
    // Needs at least one ship; blendSetUp checks that. It is the middle of the extremes and not
    // the mean: ships at x = 0, 0 and 10 give 5.
    Vector3 lo = ships->ship[0]->position, hi = lo;
    for (int32_t i = 1; i < ships->numShips; ++i) {
        const Vector3& p = ships->ship[i]->position;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    return vecScaled(vecAdd(lo, hi), 0.5f);
}

// Radius of a sphere round centre that takes in each ship's collision sphere. A ship without
// statics counts as a point.
float nisShipsRadius(const SelectionList* ships, const Vector3& centre)
{
    float largest = 0.0f;
    for (int32_t i = 0; i < ships->numShips; ++i) {
        const float d = std::sqrt(vecDistanceSquared(centre, ships->ship[i]->position));
        const float r = ships->ship[i]->statics != nullptr ? ships->ship[i]->statics->collision.collspheresize : 0;
        largest = std::max(largest, d + r);
    }
    return largest;
}

// Builds the path from the game camera to the cinematic's first pose, with a stop behind the
// trigger ships if there are any. The first and last poses are each entered twice, giving four
// keys, or five with the stop.
void blendSetUp(NisPlaying* playing, const Vector3& eye, const Vector3& look, const Vector3& up)
{
    const Camera* game = gameCamera();
    const SplineTCB smooth = {0.8f, 0.0f, 0.0f};
    blendKey(0, game->eyeposition, game->lookatpoint, {0, 0, 1}, 0.0f, smooth);
    blendKey(1, game->eyeposition, game->lookatpoint, {0, 0, 1}, 0.0f, smooth);
    int last = 2;
    // A negative triggerTime means that no stop at the trigger ships was asked for.
    const SelectionBuffer* trigger = nisState.triggerTime >= 0.0f ? qivSelectionLookup("NisTriggerShips") : nullptr;
    if (trigger != nullptr && trigger->list != nullptr && trigger->list->numShips > 0) {
        const Vector3 c = nisShipsCentre(trigger->list);
        const float r = nisShipsRadius(trigger->list, c);
        const int32_t focus = playing->header->focusObject;
        // The stop looks towards the focus object's first key, or towards the cinematic's first
        // eye position if the focus index is out of range.
        Vector3 p = eye;
        if (focus >= 0 && focus < playing->objectCount) {
            const NisObjectRecord& f = playing->header->objects[focus];
            p = nisWorldPosition(playing, f.x[0], f.y[0], f.z[0]);
        }
        Vector3 d = vecSub(p, c);
        const float len = 0.1f * mathAbsMax3(d.x, d.y, d.z);
        vecUnitize(&d);
        // The eye goes to the far side of the ships as seen from the target, 2.5 radii from their
        // centre, so that the ships lie between it and the target. With a radius of 400 it stands
        // 1000 behind the centre.
        const Vector3 keyEye = vecSub(c, vecScaled(d, 2.5f * r));
        blendKey(2, keyEye, vecAdd(keyEye, vecScaled(d, len)), {0, 0, 1}, nisState.blendTime, {1.0f, 0.0f, -0.9f});
        // From here blendTime is the length of both legs, as it times the last keys. With a
        // blendTime of 3 and a triggerTime of 2, the stop is reached at 3 and the cinematic's pose
        // at 5.
        nisState.blendTime += nisState.triggerTime;
        last = 3;
    }
    blendKey(last, eye, look, up, nisState.blendTime, smooth);
    blendKey(last + 1, eye, look, up, nisState.blendTime, smooth);
    for (int c = 0; c < 9; ++c) {
        splineSetTCB(&blend.curves[c], last + 2, blend.values[c], blend.times, blend.tcb);
    }
    // The arrays are reused for each blend with new keys in them, so tangents kept from earlier
    // ones are dropped before the first step.
    splineTangentCacheClear();
    // A tiny step puts the camera at the start of the blend at once. Without it the camera would
    // show the cinematic's first pose until the next task step.
    nisCameraBlendStep(0.00001f);
}

// Steps a keyed camera and sets its pose. The curves must not be null, so callers check curves[0]
// first.
void nisCameraPlace(NisPlaying* playing, NisCameraState& state, float dt)
{
    float v[6];
    for (int c = 0; c < 6; ++c) {
        v[c] = splineStep(state.curves[c], dt);
    }
    // Past its last key the camera stays where it is.
    if (v[0] == SPLINE_END) {
        return;
    }
    Matrix3 m;
    nisWorldOrientation(&m, playing, v[3], v[4], v[5]);
    state.camera->eyeposition = nisWorldPosition(playing, v[0], v[1], v[2]);
    state.camera->upvector = column(m, 0);
    // A far point along the view. The factor 0.0001 in nisCameraLookShorten matches this length:
    // 10000 becomes 1.
    state.camera->lookatpoint = vecAdd(state.camera->eyeposition, vecScaled(column(m, 1), 10000.0f));
}

// The camera's look-at point moved to one unit along its view.
void nisCameraLookShorten(Camera* camera)
{
    camera->lookatpoint =
        vecAdd(camera->eyeposition, vecScaled(vecSub(camera->lookatpoint, camera->eyeposition), 0.0001f));
}

// Moves the look-at to one unit along the view and hands the camera to the
// camera commands.
void cameraHandOver(const Vector3* lookAt, float distance)
{
    Camera* camera = nisCamera;
    nisCameraLookShorten(camera);
    // A given point replaces the shortened one; with null the camera goes on looking the way it
    // did.
    if (lookAt != nullptr) {
        camera->lookatpoint = *lookAt;
    }
    // Both look-at points are made equal, so no difference is left over from the cinematic's
    // movement.
    camera->oldlookatpoint = camera->lookatpoint;
    camera->distance = distance;
    camEyeUpdate(camera);
    CameraCommand* command = camCmdUniverse();
    camCmdCameraSet(command, camera);
    // nisStop releases the cinematic's cameras, so camCurrent must stop pointing at one of them
    // and move to the camera commands' own.
    if (camCurrent == camera) {
        camCurrent = &command->actualCamera;
    }
}

// Returns to the distance the game camera had at the start, and focuses on what the player had in
// focus or, if that is empty, on the mothership.
void cameraHandBackAtEnd()
{
    cameraHandOver(nullptr, nisState.savedCameraDistance);
    CameraCommand* command = camCmdUniverse();
    if (command->currentEntry != nullptr && command->currentEntry->focus != nullptr &&
        command->currentEntry->focus->numShips > 0) {
        camCmdFocus(command, command->currentEntry->focus, 0);
    } else {
        camCmdFocusMothership(command);
    }
}

// Moves each object that still has curves by dt. Stopped, empty and static slots are passed over.
void objectsStep(NisPlaying* playing, float dt)
{
    for (int32_t i = 0; i < playing->objectCount; ++i) {
        NisObjectState& state = playing->objects[i];
        UnivObject* object = state.object;
        if ((state.flags & NIS_STOPPED) != 0 || object == nullptr || state.curves[0] == nullptr) {
            continue;
        }
        float v[6];
        // The first curve is stepped alone: if it has ended, the object keeps its pose and
        // velocity and the other five are left as they are.
        v[0] = splineStep(state.curves[0], dt);
        if (v[0] == SPLINE_END) {
            continue;
        }
        for (int c = 1; c < 6; ++c) {
            v[c] = splineStep(state.curves[c], dt);
        }
        nisWorldOrientation(&object->rotation, playing, v[3], v[4], v[5]);
        const Vector3 old = object->position;
        object->position = nisWorldPosition(playing, v[0], v[1], v[2]);
        // Measured before anything else uses the new position, as both the cut test and the
        // velocity come from it.
        const Vector3 delta = vecSub(object->position, old);
        if (object->objtype == OBJ_ShipType &&
            std::max({std::fabs(delta.x), std::fabs(delta.y), std::fabs(delta.z)}) >= CUT_DISTANCE) {
            // A trail would otherwise be drawn right across the cut. The test goes by axis and not
            // by length: a step of (350, 0, 0) empties the trails, while (200, 200, 200) does not,
            // though it is about 346 long.
            for (void* trail : static_cast<Ship*>(object)->engineTrails) {
                if (trail != nullptr) {
                    trailEmpty(static_cast<EngineTrail*>(trail));
                }
            }
        }
        // A ship's velocity is its step's displacement, capped at its top
        // speed (the cinematic still places it where its curve says).
        Vector3 velocity = delta;
        if (object->objtype == OBJ_ShipType && object->statics != nullptr) {
            vecLengthCap(&velocity, object->statics->maxvelocity);
        }
        object->velocity = velocity;
        if ((object->flags & ROTATES_FLAG) != 0) {
            collUpdateWorldBounds(object);
        }
    }
}

// Fires the events due up to the time; false when "newNIS" replaced the cinematic.
bool eventsFire(NisPlaying* playing, float upTo)
{
    // Events must be sorted by time, since the loop stops at the first one that is not yet due.
    NisHeader* header = playing->header;
    while (playing->nextEvent < header->eventCount && header->events[playing->nextEvent].time <= upTo) {
        // The index moves on before the event fires. An event may jump back, which sets nextEvent
        // to 0, or chain, which frees playing, so nothing may be written to playing afterwards.
        const NisEvent* event = &header->events[playing->nextEvent++];
        nisEventFire(playing, event);
        // After a chain both playing and header are gone. The flag is cleared and the function
        // left without touching either, and callers must do the same on false.
        if (nisState.chaining) {
            nisState.chaining = 0;
            return false;
        }
    }
    return true;
}

} // namespace

// Example: with origin (10, 0, 0) and an identity orientation, file position (1, 2, 3) becomes
// (-3, 1, 2) and then (7, 1, 2) in the world.
Vector3 nisWorldPosition(const NisPlaying* playing, float x, float y, float z)
{
    const Vector3 file = {-z, x, y};
    Vector3 world;
    mat3TransformVec(&world, &playing->orientation, &file);
    return vecAdd(playing->origin, world);
}

// The file's rotation is applied first and the cinematic's orientation after it; swapping the
// factors would turn objects about the wrong axes.
void nisWorldOrientation(Matrix3* out, const NisPlaying* playing, float rx, float ry, float rz)
{
    Matrix3 local;
    nisEulerToMatrix(&local, rx, ry, rz);
    mat3Multiply(out, &playing->orientation, &local);
}

// Leaves the task suspended, so it costs nothing until a cinematic asks for it through
// nisTaskContinueRequest.
void nisStartup()
{
    CALL_TRACE();
    nisTask = taskLaunch(taskBody, NIS_STEP, 0);
    taskSuspend(nisTask);
}

void nisShutdown()
{
    CALL_TRACE();
    // The record is looked up first because the task may already have gone from the task system.
    if (nisTask >= 0 && taskRecordGet(nisTask) != nullptr) {
        taskRemove(nisTask);
    }
    nisTask = -1;
}

// Wakes nothing by itself, so it can be called from inside the task too, such as from an end
// callback. Several requests before the next nisTaskRequestsApply count as one.
void nisTaskContinueRequest()
{
    nisTaskContinueRequested = 1;
}

void nisTaskRequestsApply()
{
    if (nisTaskContinueRequested) {
        nisTaskContinueRequested = 0;
        if (nisTask >= 0) {
            taskContinue(nisTask);
        }
    }
}

// One tick of NIS_STEP: letterbox and fade first, then the cinematic, then the blend, and last the
// values that others read.
void nisTaskStep()
{
    // slideInTime is a one-time request, taken over here and cleared so that the slide does not
    // start again at each step.
    if (nisState.slideInTime != 0.0f) {
        nisLetterboxInTime = nisState.slideInTime;
        nisLetterboxElapsed = 0.0f;
        nisState.slideInTime = 0.0f;
    }
    if (nisLetterboxOutTime != 0.0f) {
        nisLetterboxElapsed += NIS_STEP;
        nisLetterboxOn = 0;
        if (nisLetterboxOutTime <= nisLetterboxElapsed) {
            nisLetterboxElapsed = nisLetterboxOutTime = nisLetterboxLevel = 0.0f;
            // The task sleeps when the bars are out, unless a cinematic still needs it. This
            // completes the end of a cinematic that left the task awake for its slide out.
            if (nisCurrentPlaying == nullptr) {
                taskPause();
            }
        } else {
            // With an out time of 2 and 0.5 elapsed the level is 0.75.
            nisLetterboxLevel = 1.0f - nisLetterboxElapsed / nisLetterboxOutTime;
        }
    }
    if (nisFadeLevel != nisFadeTarget) {
        // Close to the target the level snaps onto it, since fixed steps might miss it by a
        // fraction and the fade would not finish.
        if (std::fabs(nisFadeLevel - nisFadeTarget) <= NIS_STEP) {
            nisFadeLevel = nisFadeTarget;
            nisFadeRate = 0.0f;
        } else {
            // A rate of 2 adds 0.125 at each step.
            nisFadeLevel += nisFadeRate / 16.0f;
        }
    }
    if (nisLetterboxInTime > 0.0f) {
        nisLetterboxLevel = nisLetterboxElapsed / nisLetterboxInTime;
        if (nisLetterboxInTime <= nisLetterboxElapsed) {
            nisLetterboxOn = 1;
            nisLetterboxElapsed = nisLetterboxInTime = nisLetterboxLevel = 0.0f;
        }
        nisLetterboxElapsed += NIS_STEP;
    }
    if (nisCurrentPlaying != nullptr) {
        const float result = nisPlay(nisCurrentPlaying, NIS_STEP);
        if (result == NIS_ENDED) {
            // The stop must come before the delete: it removes props, and their statics belong to
            // the header.
            nisStop(nisCurrentPlaying);
            nisDelete(nisCurrentHeader);
            nisCurrentHeader = nullptr;
            // With a slide out still running the task stays awake, and the slide's end pauses it.
            if (nisLetterboxOutTime == 0.0f) {
                taskPause();
            }
            nisCurrentPlaying = nullptr;
            if (void (*callback)() = nisEndCallback; callback != nullptr) {
                // Cleared before the call, so that a callback which starts the next cinematic can
                // set a new one without losing it.
                nisEndCallback = nullptr;
                callback();
            }
            nisLetterboxOn = 0;
        }
        // Runs after nisPlay, so that during a blend its pose replaces the one nisCameraPlace has
        // just given camera 0.
        if (nisState.blendTime != 0.0f) {
            nisCameraBlendStep(NIS_STEP);
        }
    }
    nisCurrentTime = nisCurrentPlaying != nullptr ? nisCurrentPlaying->time : 0.0f;
    nisFadeTransition = nisFadeLevel != nisFadeTarget;
    nisLetterboxTransition = nisLetterboxInTime != 0.0f || nisLetterboxOutTime != 0.0f;
}

// Makes a playing cinematic from a loaded header: its objects, cameras and curves, the first
// camera pose and the events at time 0. Origin and orientation are copied; the header is not, and
// must outlive the result. nisStop undoes it.
NisPlaying* nisStart(NisHeader* header, const Vector3* origin, const Matrix3* orientation)
{
    CALL_TRACE();
    // Ships made for the cinematic must not count against the unit caps. nisStop switches the caps
    // on again.
    univCapsDisable();
    mrNisBegin();
    const size_t fixed = sizeof(NisPlaying);
    const size_t objects = sizeof(NisObjectState) * size_t(header->objectCount);
    const size_t cameras = sizeof(NisCameraState) * size_t(header->cameraCount);
    // One block holds the NisPlaying, then the object states, then the camera states, so nisStop
    // frees them together. Zeroing it gives null curves, no flags, time 0 and the first event as
    // next.
    auto* playing = static_cast<NisPlaying*>(memAlloc(fixed + objects + cameras, 0));
    std::memset(static_cast<void*>(playing), 0, fixed + objects + cameras);
    playing->header = header;
    playing->origin = *origin;
    playing->orientation = *orientation;
    playing->objectCount = header->objectCount;
    playing->objects = reinterpret_cast<NisObjectState*>(reinterpret_cast<uint8_t*>(playing) + fixed);
    playing->cameraCount = header->cameraCount;
    playing->cameras = reinterpret_cast<NisCameraState*>(reinterpret_cast<uint8_t*>(playing) + fixed + objects);
    // At least one set of six, so the size is not 0 for a cinematic without objects.
    const size_t objectCurves = sizeof(Spline) * 6 * size_t(std::max(header->objectCount, 1));
    playing->objectCurves = static_cast<Spline*>(memAlloc(objectCurves, 0));
    std::memset(static_cast<void*>(playing->objectCurves), 0, objectCurves);
    for (int32_t i = 0; i < header->objectCount; ++i) {
        NisObjectRecord& record = header->objects[i];
        NisObjectState& state = playing->objects[i];
        // Cleared in the header's own record, so it stays cleared when nisGoToTime makes the
        // object again.
        record.category &= ~NIS_CENTRE_MARK;
        state.object = nisObjectCreate(playing, i);
        state.parent = record.parent;
        // Without curves a static object stays where nisObjectCreate put it.
        if (record.keyCount != NIS_STATIC_KEYS) {
            curvesSet(&playing->objectCurves[6 * i], state.curves, record);
        }
    }
    const size_t cameraCurves = sizeof(Spline) * 6 * size_t(std::max(header->cameraCount, 1));
    playing->cameraCurves = static_cast<Spline*>(memAlloc(cameraCurves, 0));
    std::memset(static_cast<void*>(playing->cameraCurves), 0, cameraCurves);
    for (int32_t i = 0; i < header->cameraCount; ++i) {
        NisCameraState& state = playing->cameras[i];
        state.camera = static_cast<Camera*>(memAlloc(sizeof(Camera), 0));
        *state.camera = {};
        camSetup(state.camera, 1.0f);
        state.camera->fieldofview = 75.0f;
        if (header->cameras[i].keyCount != NIS_STATIC_KEYS) {
            curvesSet(&playing->cameraCurves[6 * i], state.curves, header->cameras[i]);
        }
    }
    const Camera* game = gameCamera();
    if (header->cameraCount > 0) {
        nisCamera = playing->cameras[0].camera;
        nisIsPlaying = 1;
        // Camera 0's first pose, taken from its arrays (static cameras too).
        const NisCameraRecord& c = header->cameras[0];
        // Static records hold their pose in entry 2, keyed ones start at entry 0.
        const int k = c.keyCount == NIS_STATIC_KEYS ? 2 : 0;
        Matrix3 m;
        nisWorldOrientation(&m, playing, c.rx[k], c.ry[k], c.rz[k]);
        const Vector3 eye = nisWorldPosition(playing, c.x[k], c.y[k], c.z[k]);
        const Vector3 d = vecSub(eye, game->eyeposition);
        // The look-at distance is a tenth of the largest axis difference between the two eyes: a
        // difference of (500, -2000, 100) puts the point 200 ahead. This keeps the look-at curves
        // of a blend in scale with the way the camera travels.
        const Vector3 look = vecAdd(eye, vecScaled(column(m, 1), 0.1f * mathAbsMax3(d.x, d.y, d.z)));
        nisCamera->eyeposition = eye;
        nisCamera->lookatpoint = look;
        nisCamera->upvector = column(m, 0);
        // The blend time has to be set before nisStart is called. The blend then overwrites the
        // pose just given.
        if (nisState.blendTime != 0.0f) {
            blendSetUp(playing, eye, look, column(m, 0));
        }
        nisState.savedCameraDistance = game->distance;
        nisCameraActive = 1;
        // A current camera that is already set is left in place.
        if (camCurrent == nullptr) {
            camCurrent = nisCamera;
        }
    }
    nisTextCardsClear();
    nisState.aimsAtFocus = 0;
    nisState.handedBack = 0;
    // A chained cinematic keeps what the first one saved, so that the last one's end restores the
    // state from before the whole chain. The fade and the text scroll carry on across the change
    // as well.
    if (!nisState.chaining) {
        soundEventVolumesGet(&nisState.savedVolumes[0], &nisState.savedVolumes[1], &nisState.savedVolumes[2]);
        nisState.environmentSaved = 0;
        nisTextScrollAmount = 0.0f;
        nisFadeLevel = nisFadeTarget = 0.0f;
    }
    nisState.startTime = universe.time;
    nisSmpteShown = nullptr;
    std::fill(std::begin(nisStaticSlots), std::end(nisStaticSlots), nullptr);
    // These events run before nisStart returns, so nisCurrentPlaying does not point to this
    // cinematic yet. Moving nextEvent past them keeps nisPlay from firing them again.
    while (playing->nextEvent < header->eventCount && header->events[playing->nextEvent].time == 0.0f) {
        nisEventFire(playing, &header->events[playing->nextEvent++]);
    }
    return playing;
}

// Plays a cinematic through the task and takes over the header, which nisTaskStep deletes at the
// end. onEnd may be null and is called once; a chain leaves it set, so it then waits for the last
// cinematic.
void nisStartCurrent(NisHeader* header, const Vector3* origin, const Matrix3* orientation, void (*onEnd)())
{
    nisCurrentHeader = header;
    nisCurrentPlaying = nisStart(header, origin, orientation);
    nisEndCallback = onEnd;
    nisTaskContinueRequest();
}

// Advances a cinematic by dt. Returns NIS_ENDED at the end without a loop, 0 when an event
// replaced the cinematic, and otherwise its time. After NIS_ENDED the caller still has to stop it;
// after 0 the pointer is no longer valid.
float nisPlay(NisPlaying* playing, float dt)
{
    // While the game is not running nothing moves, and the small result is neither 0 nor the end.
    if (nisShell.gameRunning == nullptr || *nisShell.gameRunning == 0) {
        return 1.0e-7f;
    }
    // Objects and cameras move before the events fire, so an event sees them in their new poses.
    objectsStep(playing, dt);
    for (int32_t i = 0; i < playing->cameraCount; ++i) {
        if (playing->cameras[i].curves[0] != nullptr) {
            nisCameraPlace(playing, playing->cameras[i], dt);
        }
    }
    NisHeader* header = playing->header;
    // After a jump the events up to the new time are caught up with replaying set, so that
    // handlers can tell them from events in normal play. The flag is cleared first, because one of
    // these events may jump again.
    if ((header->flags & NIS_TIME_MOVED) != 0) {
        header->flags &= ~NIS_TIME_MOVED;
        nisState.replaying = 1;
        const bool going = eventsFire(playing, playing->time);
        nisState.replaying = 0;
        if (!going) {
            return 0.0f;
        }
    }
    // Events due within this step fire before the time moves on.
    if (!eventsFire(playing, playing->time + dt)) {
        return 0.0f;
    }
    playing->time += dt;
    nisCurrentTime = playing->time;
    if (playing->time >= header->length) {
        if (header->loopTime < 0.0f) {
            return NIS_ENDED;
        }
        // With a length of 10 and a loopTime of 4, play goes back to 4 on reaching 10. The next
        // call replays the events up to 4 and carries on.
        nisGoToTime(playing, header->loopTime);
    }
    return playing->time;
}

// Sets the curves, the time and the next event for time t. Objects and cameras with curves take
// their new poses in the next nisPlay.
void nisGoToTime(NisPlaying* playing, float t)
{
    const bool forward = t > playing->time;
    // Curves only run forward. From 10 to 15 they step by 5; from 10 to 4 they are reset and step
    // by 4. A jump to the present time is handled like one backward.
    const float step = forward ? t - playing->time : t;
    for (int32_t i = 0; i < 6 * playing->objectCount; ++i) {
        if (!forward) {
            splineReset(&playing->objectCurves[i]);
        }
        splineStep(&playing->objectCurves[i], step);
    }
    for (int32_t i = 0; i < 6 * playing->cameraCount; ++i) {
        if (!forward) {
            splineReset(&playing->cameraCurves[i]);
        }
        splineStep(&playing->cameraCurves[i], step);
    }
    for (int32_t i = 0; i < playing->objectCount; ++i) {
        NisObjectState& state = playing->objects[i];
        // Objects that nisReleaseShip gave away are made anew, since the cinematic no longer holds
        // them.
        if ((state.flags & NIS_RELEASED) == 0) {
            continue;
        }
        const NisObjectRecord& record = playing->header->objects[i];
        state.object = nisObjectCreate(playing, i);
        if (record.keyCount != NIS_STATIC_KEYS) {
            Spline* block = &playing->objectCurves[6 * i];
            curvesSet(block, state.curves, record);
            float v[6];
            for (int c = 0; c < 6; ++c) {
                // The curves have just been set up from the start, so they step by the full t and
                // not by step.
                v[c] = splineStep(&block[c], t);
            }
            if (state.object != nullptr && v[0] != SPLINE_END) {
                placeAt(playing, state.object, v[0], v[1], v[2], v[3], v[4], v[5]);
            }
        }
        state.flags &= ~NIS_RELEASED;
    }
    if (!forward) {
        // Going back makes the events from the first one due again. Going forward keeps the index,
        // so just the skipped ones are caught up.
        playing->nextEvent = 0;
    }
    playing->header->flags |= NIS_TIME_MOVED;
    playing->time = t;
}

// Stops one step short of the end, so that the next nisPlay fires the skipped events and then ends
// or loops in the usual way.
void nisSkipToEnd()
{
    if (nisCurrentPlaying != nullptr) {
        nisGoToTime(nisCurrentPlaying, nisCurrentPlaying->header->length - NIS_STEP);
    }
}

// Frees all that nisStart made, but not the header, which the caller deletes afterwards. During a
// chain the volumes, scene and toggles are left for the last cinematic to restore.
void nisStop(NisPlaying* playing)
{
    CALL_TRACE();
    for (int32_t i = 0; i < playing->objectCount; ++i) {
        NisObjectState& state = playing->objects[i];
        if (state.object == nullptr || (state.flags & NIS_RELEASED) != 0) {
            continue;
        }
        // Props go with their cinematic, whose statics they use.
        if ((state.flags & NIS_REMAIN) == 0 || isProp(state.object)) {
            objectRemove(state);
        } else {
            objectKeep(state);
        }
    }
    memRelease(playing->objectCurves);
    // Must come before the cameras are released, as the hand-back reads nisCamera. If
    // nisCameraFocus has already handed the camera over, the player's view is left as it is.
    if (nisCamera != nullptr && !nisState.handedBack) {
        cameraHandBackAtEnd();
    }
    for (int32_t i = 0; i < playing->cameraCount; ++i) {
        // No current camera may point at memory that is about to be released.
        if (camCurrent == playing->cameras[i].camera) {
            camCurrent = nullptr;
        }
        memRelease(playing->cameras[i].camera);
    }
    memRelease(playing->cameraCurves);
    nisCamera = nullptr;
    nisCameraActive = 0;
    nisIsPlaying = 0;
    // Compares game time with play time to see whether play was skipped ahead. If 60 were played
    // in 20, 20 is below 59.4 and the music is cut; after normal play it runs on.
    if (nisState.musicOwned && universe.time - nisState.startTime < 0.99f * playing->time) {
        soundEventTrackFadeOut(0.0f);
    }
    nisState.musicOwned = 0;
    nisState.blendTime = 0.0f;
    nisState.triggerTime = -1.0f;
    memRelease(playing);
    if (nisCurrentPlaying == playing) {
        nisCurrentPlaying = nullptr;
    }
    nisTextCardsClear();
    mrNisEnd();
    univCapsEnable();
    if (!nisState.chaining) {
        float volumes[3];
        soundEventVolumesGet(&volumes[0], &volumes[1], &volumes[2]);
        // Each volume is set only if an event changed it.
        if (volumes[2] != nisState.savedVolumes[2]) {
            soundEventMusicVolumeScaled(nisState.savedVolumes[2]);
        }
        if (volumes[1] != nisState.savedVolumes[1]) {
            soundEventSpeechVolumeScaled(nisState.savedVolumes[1]);
        }
        if (volumes[0] != nisState.savedVolumes[0]) {
            soundEventSFXVolumeScaled(nisState.savedVolumes[0]);
        }
        // Set when there is a saved scene to go back to; a path left empty is not loaded.
        if (nisState.environmentSaved) {
            if (nisState.savedLighting[0] != '\0') {
                lightJsfLoad(nisState.savedLighting);
            }
            btgAzimuthSet(nisState.savedAzimuth);
            btgElevationSet(nisState.savedElevation);
            if (nisState.savedBackground[0] != '\0') {
                btgLoad(nisState.savedBackground);
            }
            nisState.environmentSaved = 0;
        }
        nisTextScrollAmount = 0.0f;
        nisFadeLevel = nisFadeTarget = 0.0f;
        if (nisState.hiddenToggle) {
            nisState.hiddenToggle = 0;
            univUnhideAllObjects();
            univDrawListRebuild();
        }
        if (nisState.pausedToggle) {
            nisState.pausedToggle = 0;
            univPausedByScript = 0;
        }
    }
    nisSmpteShown = nullptr;
    std::fill(std::begin(nisStaticSlots), std::end(nisStaticSlots), nullptr);
}

// Box centre of the objects carrying the flag. Returns false, with a centre of (0, 0, 0), if there
// are none.
bool nisFlaggedCentre(const NisPlaying* playing, uint32_t flag, Vector3* centre)
{
    bool any = false;
    Vector3 lo{}, hi{};
    for (int32_t i = 0; i < playing->objectCount; ++i) {
        const NisObjectState& state = playing->objects[i];
        if ((state.flags & flag) == 0 || state.object == nullptr) {
            continue;
        }
        const Vector3& p = state.object->position;
        if (!any) {
            lo = hi = p;
            any = true;
        }
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    *centre = vecScaled(vecAdd(lo, hi), 0.5f);
    return any;
}

// Gives the camera back to the player while the cinematic plays on. The camera's memory stays
// until nisStop, but with nisCamera null neither the blend nor the end moves the view again.
void nisCameraFocus(NisPlaying* playing)
{
    if (nisCamera == nullptr) {
        return;
    }
    CameraCommand* command = camCmdUniverse();
    Vector3 centre;
    // With nothing flagged the player's earlier focus is taken up again from the present distance.
    if (!nisFlaggedCentre(playing, NIS_FOCUS, &centre)) {
        cameraHandOver(nullptr, nisCamera->distance);
        if (command->currentEntry != nullptr && command->currentEntry->focus != nullptr) {
            camCmdFocus(command, command->currentEntry->focus, 0);
        }
    } else {
        const Vector3 eye = nisCamera->eyeposition;
        Vector3 view = vecSub(nisCamera->lookatpoint, eye);
        vecUnitize(&view);
        const float distance = std::sqrt(vecDistanceSquared(centre, eye));
        // If nisCameraBlendToFocus has bent the path, the view already ends on the centre and can
        // aim at it. Otherwise the point is set at the same distance along the present view, so
        // the picture does not swing round.
        const Vector3 look = nisState.aimsAtFocus ? centre : vecAdd(eye, vecScaled(view, distance));
        cameraHandOver(&look, distance);
        alignas(SelectionList) uint8_t bytes[SEL_LIST_BYTES(64)];
        auto* list = reinterpret_cast<SelectionList*>(bytes);
        list->numShips = 0;
        // Takes at most 64 ships, as many as the buffer on the stack holds. Other flagged objects
        // count for the centre but cannot be focused on.
        for (int32_t i = 0; i < playing->objectCount && list->numShips < 64; ++i) {
            const NisObjectState& state = playing->objects[i];
            if ((state.flags & NIS_FOCUS) != 0 && state.object != nullptr && state.object->objtype == OBJ_ShipType) {
                list->ship[list->numShips++] = static_cast<Ship*>(state.object);
            }
        }
        if (list->numShips > 0) {
            camCmdFocusNear(command, list);
        }
    }
    nisState.handedBack = 1;
    nisState.blendTime = 0.0f;
    nisState.triggerTime = -1.0f;
    nisCamera = nullptr;
    nisCameraActive = 0;
}

// Shifts the end of camera 0's path sideways, so that its last view passes through the centre of
// the flagged objects. The angles stay as they are.
void nisCameraBlendToFocus(NisPlaying* playing)
{
    Vector3 c;
    if (playing->cameraCount == 0 || !nisFlaggedCentre(playing, NIS_FOCUS, &c)) {
        return;
    }
    NisCameraRecord& camera = playing->header->cameras[0];
    const int32_t last = camera.keyCount - 1;
    const Vector3 eye = nisWorldPosition(playing, camera.x[last], camera.y[last], camera.z[last]);
    Matrix3 m;
    nisWorldOrientation(&m, playing, camera.rx[last], camera.ry[last], camera.rz[last]);
    const Vector3 f = column(m, 1);
    Vector3 d = vecSub(eye, c);
    vecUnitize(&d);
    // X: where the line through the eye along the view meets the plane
    // through c perpendicular to d.
    const float along = vecDot(&f, &d);
    // The view is almost square to the line from centre to eye, so it does not meet the plane at a
    // usable distance and the path is left alone.
    if (std::fabs(along) < 1.0e-6f) {
        return;
    }
    const Vector3 toPlane = vecSub(c, eye);
    const Vector3 x = vecAdd(eye, vecScaled(f, vecDot(&toPlane, &d) / along));
    // The miss, which the eye must move back by. With centre (0, 0, 0), eye (0, -10, 0) and a view
    // along (0.1, 1, 0), x is (1, 0, 0); an eye at (-1, -10, 0) then looks straight through the
    // centre.
    const Vector3 w = vecSub(x, c);
    Vector3 r;
    // Turned back into the cinematic's frame. As file (x, y, z) becomes (-z, x, y), r.y belongs to
    // x, r.z to y and r.x to z with its sign reversed, hence the one addition below.
    mat3TransposeTransformVec(&r, &w, &playing->orientation);
    // The key arrays are the header's own copies: the last three entries move.
    auto* xs = const_cast<float*>(camera.x);
    auto* ys = const_cast<float*>(camera.y);
    auto* zs = const_cast<float*>(camera.z);
    for (int32_t k = std::max(0, last - 2); k <= last; ++k) {
        xs[k] -= r.y;
        ys[k] -= r.z;
        zs[k] += r.x;
    }
    nisState.aimsAtFocus = 1;
    // In a replay the camera was stepped along the old keys before this event fired. Its curves
    // are run again from the start to the present time to pick up the moved ones.
    if (nisState.replaying && playing->cameras[0].curves[0] != nullptr) {
        for (Spline* curve : playing->cameras[0].curves) {
            splineReset(curve);
        }
        nisCameraPlace(playing, playing->cameras[0], playing->time);
    }
}

// Replaces the playing cinematic from within one of its events, at the same origin and
// orientation. playing is freed here, so the caller must not use it again.
void nisChainTo(NisPlaying* playing, const NisChain* chain)
{
    // Copied first, because nisStop frees the record they are in.
    const Vector3 origin = playing->origin;
    const Matrix3 orientation = playing->orientation;
    NisHeader* old = playing->header;
    // Set before the stop and the start, so that both leave the saved settings alone.
    nisState.chaining = 1;
    nisStop(playing);
    NisHeader* header = nisLoad(chain->nisPath, chain->scriptPath);
    nisCurrentPlaying = nisStart(header, &origin, &orientation);
    // The replaced cinematic's data go now: nothing refers to them once
    // this event returns (the event loop ends on the chaining flag).
    if (nisCurrentHeader == old) {
        nisDelete(old);
    }
    nisCurrentHeader = header;
    nisState.chaining = 1;
}

// For an object that ceases to exist. Without NIS_RELEASED the slot stays empty for good, even
// after a jump in time.
void nisForgetObject(UnivObject* object)
{
    CALL_TRACE();
    NisPlaying* playing = nisCurrentPlaying;
    if (playing == nullptr || object == nullptr) {
        return;
    }
    for (int32_t i = 0; i < playing->objectCount; ++i) {
        NisObjectState& state = playing->objects[i];
        if (state.object == object) {
            nisObjectStopMotion(state);
            state.flags |= NIS_STOPPED;
            state.object = nullptr;
            return;
        }
    }
}

// For a ship the game takes over alive: nisStop will neither remove nor restore it. NIS_RELEASED
// lets nisGoToTime make a new one for the cinematic, which nisForgetObject does not allow.
void nisReleaseShip(UnivObject* object)
{
    NisPlaying* playing = nisCurrentPlaying;
    if (playing == nullptr || object == nullptr) {
        return;
    }
    for (int32_t i = 0; i < playing->objectCount; ++i) {
        NisObjectState& state = playing->objects[i];
        if (state.object == object && (state.flags & NIS_RELEASED) == 0) {
            nisObjectStopMotion(state);
            state.flags |= NIS_STOPPED | NIS_RELEASED;
            state.object = nullptr;
        }
    }
}

// Drops the bars and the fade at once, without sliding. A playing cinematic is not stopped by
// this.
void nisGameEndReset()
{
    nisLetterboxOn = 0;
    nisFadeTarget = nisFadeLevel = 0.0f;
    nisLetterboxLevel = nisLetterboxElapsed = nisLetterboxInTime = nisLetterboxOutTime = 0.0f;
}
