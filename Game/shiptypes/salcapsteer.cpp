// Salvage: the record and tunables, salvage points and salvager counts, the
// beam, and the steering of salvager and prize towards salvage points, the
// host and its dock points.
#include "shiptypes/salcapsteer.h"

#include <cmath>
#include <cstring>

#include "audio/soundevent.h"
#include "effects/etg.h"
#include "effects/etgrun.h"
#include "orders/tactics.h"
#include "render/shipanim.h"
#include "shiptypes/salcap.h"
#include "universe/aiship.h"
#include "universe/aitrack.h"
#include "universe/attach.h"
#include "universe/otherstatics.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univelim.h"
#include "universe/univnew.h"

namespace {

constexpr uint32_t BEAM_FLAGS = EFFECT_FollowPosition | EFFECT_FollowOrientation | EFFECT_FollowScale;
constexpr float LINE_UP_DISTANCE = 1000.0f;
constexpr float LINE_UP_CUBE = 200.0f;
constexpr float CLOSE_CUBE = 25.0f;
constexpr float BACK_OFF_DISTANCE = 1300.0f;
constexpr float BACK_OFF_PAD = 250.0f;
constexpr float BACK_OFF_CUBE = 250.0f;
constexpr float BACK_OFF_SPEED = -50.0f;
constexpr float TOW_CUBE = 6000.0f;
constexpr float TOW_FACING = 0.999f;
constexpr float FRONT_DISTANCE = 3500.0f;
constexpr float FRONT_CUBE = 800.0f;
constexpr float DOCK_OUT = 2000.0f;
constexpr float DOCK_OUT_BIG = 1000.0f;
constexpr float DOCK_OUT_BIG_FORWARD = 2500.0f;
constexpr float DOCK_CUBE = 1500.0f;
constexpr float DOCK_TURN_CUBE = 2000.0f;
// Start value of the nearest-host search, compared with squared distances; it stands for about
// 3.2e10 units, so any host on the map beats it.
constexpr float HOST_SEARCH_START = 1e21f;

// All-zero tunables for ships without a record of their own, so callers of salCapStatics get a
// readable pointer and need no null test.
const SalCapStatics noStatics = {};

Vector3 upOf(const UnivObject* object)
{
    return salCapAxis(object, 0);
}
Vector3 rightOf(const UnivObject* object)
{
    return salCapAxis(object, 1);
}
Vector3 headingOf(const UnivObject* object)
{
    return salCapAxis(object, 2);
}

// Turns a direction or offset from the object's own frame into world axes. It adds no position;
// pointWorld does that for points.
Vector3 rotated(const UnivObject* object, const Vector3& v)
{
    Vector3 out;
    mat3TransformVec(&out, &object->rotation, &v);
    return out;
}

const SalvageStaticTable* salvageTableOf(const UnivObject* object)
{
    if (object->objtype == OBJ_ShipType) {
        return univShipStaticsOf(static_cast<const Ship*>(object))->salvageStaticInfo;
    }
    if (object->objtype == OBJ_DerelictType) {
        return static_cast<const DerelictStatics*>(object->statics)->salvageStaticInfo;
    }
    return nullptr;
}

// The salvager's point of the prize, or null.
const SalvagePointStatus* heldPoint(const Ship* ship, const UnivObject* prize)
{
    // The range test also turns away SALCAP_NO_POINT, which lies far above any real number of
    // points. The record is read without a check, so the ship must be a salvager.
    const SalvageStatus* status = salCapPointStatus(prize);
    const int32_t point = static_cast<const SalCapData*>(static_cast<const void*>(ship->typeData))->salvagePoint;
    if (status == nullptr || point < 0 || point >= status->numSalvagePoints) {
        return nullptr;
    }
    return &status->points[point];
}

Vector3 pointWorld(const UnivObject* prize, const SalvageStaticPoint* point)
{
    return vecAdd(rotated(prize, point->position), prize->position);
}

bool isR1Mothership(const Ship* host)
{
    return host->shipType == Mothership && host->race == R1;
}

// Turns the prize for its approach to the host's dock point.
void dockTurn(Ship* ship, UnivObject* prize, const Ship* host, const Vector3& dockHeading)
{
    const bool big = salCapPrizeNeedsBig(ship, prize) != 0;
    if (!big) {
        // The dock heading points outwards, so its reverse makes a small prize face the dock.
        const Vector3 h = vecScaled(dockHeading, -1.0f);
        const Vector3 u = upOf(host);
        aitrackTurnToHeadingAndUp(prize, &h, &u, 1.0f);
        return;
    }
    Vector3 h;
    Vector3 u;
    if (isR1Mothership(host)) {
        Matrix3 door;
        Vector3 position;
        // With a door frame available, its third column is the heading and its first the up
        // direction, the same layout salCapAxis reads. Otherwise the host's own axes are used.
        if (shipAnimHangarDoorSet(const_cast<Ship*>(host), &door, &position) != 0) {
            h = {door.m13, door.m23, door.m33};
            u = {door.m11, door.m21, door.m31};
        } else {
            h = headingOf(host);
            u = upOf(host);
        }
    } else if (host->race == R1) {
        // At an R1 host other than the mothership, a big prize points its nose along the host's up
        // axis, with its top towards the host's left.
        h = upOf(host);
        u = vecScaled(rightOf(host), -1.0f);
    } else {
        h = headingOf(host);
        u = upOf(host);
    }
    aitrackTurnToHeadingAndUp(prize, &h, &u, 1.0f);
}

} // namespace

Vector3 salCapAxis(const UnivObject* object, int column)
{
    // The rotation keeps the object's axes as columns: 0 is up, 1 is right, and any other number
    // gives the heading.
    const Matrix3& m = object->rotation;
    return column == 0 ? Vector3{m.m11, m.m21, m.m31}
                       : column == 1 ? Vector3{m.m12, m.m22, m.m32} : Vector3{m.m13, m.m23, m.m33};
}

SalCapData* salCapData(Ship* ship)
{
    return const_cast<SalCapData*>(salCapDataGet(ship));
}

const SalCapStatics* salCapStatics(const Ship* ship)
{
    const ShipStatics* statics = univShipStaticsOf(ship);
    // The loader's address shows that the type's static data was made by this module; only then
    // may it be cast to SalCapStatics.
    if (statics->custshipheader.staticLoad != salCapStaticLoad || statics->typeStaticData == nullptr) {
        return &noStatics;
    }
    return static_cast<const SalCapStatics*>(statics->typeStaticData);
}

SalvageStatus* salCapPointStatus(const UnivObject* object)
{
    if (object->objtype == OBJ_ShipType) {
        return static_cast<SalvageStatus*>(static_cast<const Ship*>(object)->salvageStatus);
    }
    if (object->objtype == OBJ_DerelictType) {
        return static_cast<SalvageStatus*>(static_cast<const Derelict*>(object)->salvageStatus);
    }
    return nullptr;
}

int8_t* salCapCounts(UnivObject* object)
{
    if (object->objtype == OBJ_ShipType) {
        return static_cast<Ship*>(object)->salvagerCount;
    }
    if (object->objtype == OBJ_DerelictType) {
        return static_cast<Derelict*>(object)->salvagerCount;
    }
    return nullptr;
}

int32_t salCapPlayerIndex(const Ship* salvager)
{
    const int32_t index = salvager->owner != nullptr ? salvager->owner->index : 0;
    // The count array holds bytes, so its size equals its number of entries. A missing owner or an
    // index outside it is counted under entry 0, and the same mapping serves both counting up and
    // counting down.
    return index >= 0 && index < int32_t(sizeof(Ship::salvagerCount)) ? index : 0;
}

void salCapCountDown(const Ship* salvager, UnivObject* prize)
{
    if (int8_t* counts = salCapCounts(prize)) {
        int8_t& count = counts[salCapPlayerIndex(salvager)];
        // Stops at 0, so an extra count-down does no harm; a negative count would hide salvagers
        // added later.
        if (count > 0) {
            --count;
        }
    }
}

void salCapCountUp(const Ship* salvager, UnivObject* prize)
{
    if (int8_t* counts = salCapCounts(prize)) {
        int8_t& count = counts[salCapPlayerIndex(salvager)];
        // Stops at 127, the highest value a signed byte can hold, instead of wrapping to a
        // negative count.
        if (count < INT8_MAX) {
            ++count;
        }
    }
}

int32_t salCapAttachedTo(const UnivObject* rider, const Ship* host)
{
    // The record belongs to the rider, so the direction matters: swapping the arguments asks
    // whether the other object is the one attached.
    const ShipAttachment* attachment = attachRecord(rider);
    return attachment != nullptr && attachment->host == host ? 1 : 0;
}

Ship* salCapShipPrize(UnivObject* prize)
{
    return prize != nullptr && prize->objtype == OBJ_ShipType ? static_cast<Ship*>(prize) : nullptr;
}

bool salCapOwnerPlaying(const Ship* prize)
{
    return prize->owner != nullptr && prize->owner->state == 0;
}

void salCapPrizeLock(UnivObject* prize, bool locked)
{
    Ship* ship = salCapShipPrize(prize);
    if (ship == nullptr) {
        return;
    }
    // Only bit 0 of each field belongs to the salvage code. Holds set through other bits survive
    // an unlock: 0x3 becomes 0x2, and the ship stays held.
    if (locked) {
        ship->turnHoldFlags |= 1u;
        ship->enginesOff |= 1u;
    } else {
        ship->turnHoldFlags &= uint8_t(~1u);
        ship->enginesOff &= uint8_t(~1u);
    }
}

void salCapNeededUp(UnivObject* prize)
{
    SalvageStatus* status = salCapPointStatus(prize);
    const SalvageStaticTable* table = salvageTableOf(prize);
    // The number still needed never rises above the table's full requirement. Without a table
    // there is no upper limit.
    if (status != nullptr && (table == nullptr || status->numNeededForSalvage < table->numNeededForSalvage)) {
        status->numNeededForSalvage++;
    }
}

// Frees the point for others but leaves its index in the salvager's record, and raises the needed
// number whether or not the ship is attached. salCapPointRelease differs in both respects. The
// busy test makes a second call do nothing.
void salCapPointFreed(Ship* ship, UnivObject* prize)
{
    SalvageStatus* status = salCapPointStatus(prize);
    const int32_t point = salCapData(ship)->salvagePoint;
    if (status != nullptr && point >= 0 && point < status->numSalvagePoints && status->points[point].busy != 0) {
        status->points[point].busy = 0;
        status->numSalvagePointsFree++;
        salCapNeededUp(prize);
    }
}

void salCapBeamStart(Ship* ship)
{
    SalCapData* data = salCapData(ship);
    data->beamOn = 1;
    // The old pointer is overwritten without ending its effect, so a running beam has to be
    // stopped before this is called.
    ship->beamEffect = nullptr;
    const int32_t race = ship->race >= 0 && ship->race < ETG_RACES ? ship->race : 0;
    const EtgEventList* list = etgTractorBeamEffects[race];
    // The list is indexed by the ship's level of detail, which may have no entry. On an early
    // return beamOn stays 1 and beamEffect null, which lets salCapFrameUpdate try again.
    if (list == nullptr || ship->lod >= list->count || list->effects[ship->lod] == nullptr ||
        etgRateLimitHit(list->effects[ship->lod]) != 0) {
        return;
    }
    Effect* beam = etgStartEffect(list->effects[ship->lod], ship, &ship->position, nullptr, &ship->rotation,
                                  ship->drawScale, BEAM_FLAGS, 0, nullptr);
    if (beam != nullptr) {
        beam->velocity = {0.0f, 0.0f, 0.0f};
    }
    ship->beamEffect = beam;
    // The sound is started only when no handle is held, so restarting the effect does not lay a
    // second sound over the first.
    if (ship->beamSound < 0) {
        ship->beamSound = soundEventPlaySound(ship, SOUND_SALVAGE_BEAM, nullptr);
    }
}

// Can be called again without effect, since the effect pointer and the sound handle are both reset
// to their empty values.
void salCapBeamStop(Ship* ship)
{
    if (Effect* beam = ship->beamEffect) {
        etgEffectEnd(beam);
    }
    ship->beamEffect = nullptr;
    if (ship->beamSound >= 0) {
        soundEventHandleStop(ship->beamSound, -1);
        ship->beamSound = -1;
    }
}

int32_t salCapPointReserve(UnivObject* prize)
{
    SalvageStatus* status = salCapPointStatus(prize);
    if (status == nullptr) {
        return SALCAP_NO_POINT;
    }
    for (int32_t index = 0; index < status->numSalvagePoints; ++index) {
        // Takes the lowest free index. The busy mark and the free count must change together,
        // because the tow speed is worked out from the free count. The caller has to store the
        // index, or the point stays taken.
        if (status->points[index].busy == 0) {
            status->points[index].busy = 1;
            status->numSalvagePointsFree--;
            return index;
        }
    }
    return SALCAP_NO_POINT;
}

void salCapPointRelease(Ship* ship, UnivObject* prize)
{
    SalCapData* data = salCapData(ship);
    SalvageStatus* status = salCapPointStatus(prize);
    const int32_t point = data->salvagePoint;
    if (status != nullptr && point >= 0 && point < status->numSalvagePoints && status->points[point].busy != 0) {
        status->points[point].busy = 0;
        status->numSalvagePointsFree++;
        // A salvager that was still on its way had not yet lowered the number needed, so only an
        // attached one raises it. Call this before releasing the attachment.
        if ((ship->flags & SOF_Attached) != 0) {
            salCapNeededUp(prize);
        }
    }
    // Reset even when no point was held or the prize has none, so the record does not name a stale
    // point.
    data->salvagePoint = SALCAP_NO_POINT;
}
int32_t salCapPointLineUp(Ship* ship, UnivObject* prize)
{
    const SalvagePointStatus* held = heldPoint(ship, prize);
    // Without a point there is nothing to line up with, so the step counts as done.
    if (held == nullptr) {
        return 1;
    }
    const Vector3 point = pointWorld(prize, held->point);
    const Vector3 heading = rotated(prize, held->point->conenormal);
    const Vector3 d = vecSub(ship->position, point);
    // True inside the point's cone, with coneangle used as a cosine. At 0.9 and a distance of 100,
    // the offset along the cone's axis must be at least 90. The comparison without a division also
    // holds at distance 0.
    if (vecLength(&d) * held->point->coneangle <= vecDot(&d, &heading)) {
        return 1;
    }
    // Outside the cone the salvager heads for a spot 1000 out along the axis. Reaching that spot
    // also ends the step, even if the cone test still fails.
    const Vector3 goal = vecAdd(point, vecScaled(heading, LINE_UP_DISTANCE));
    if (aitrackWithinCubeOfPoint(ship, &goal, LINE_UP_CUBE) != 0) {
        return 1;
    }
    aishipNavigateToPoint(ship, &goal, NAV_TRACK_HEADING, 0.0f, nullptr);
    return 0;
}

int32_t salCapPointClose(Ship* ship, UnivObject* prize)
{
    const SalvagePointStatus* held = heldPoint(ship, prize);
    if (held == nullptr) {
        return 1;
    }
    const Vector3 point = pointWorld(prize, held->point);
    if (aitrackWithinCubeOfPoint(ship, &point, CLOSE_CUBE) != 0) {
        // Takes over the prize's velocity on arrival, so that the two do not drift apart before
        // the latch.
        ship->velocity = prize->velocity;
        return 1;
    }
    // The cone's axis leads away from the prize; its reverse makes the salvager face the point as
    // it closes.
    Vector3 against = vecScaled(rotated(prize, held->point->conenormal), -1.0f);
    aitrackTurnToHeading(ship, &against, 1.0f, 1.0f, 0.0f, 0);
    aishipNavigateToPoint(ship, &point, 0, 0.0f, nullptr);
    return 0;
}

int32_t salCapPointBackOff(Ship* ship, UnivObject* prize, int32_t turn)
{
    const SalvagePointStatus* held = heldPoint(ship, prize);
    const SalvageStatus* status = salCapPointStatus(prize);
    if (status == nullptr || status->numSalvagePoints <= 0) {
        return 1;
    }
    // The point is free again once the technology is off; its heading still leads away.
    const SalvageStaticPoint* point = held != nullptr ? held->point : status->points[0].point;
    const float size = prize->statics->collision.collspheresize;
    // Measured from the prize's centre. A collision size of 2000 gives 2250, while a size up to
    // 1300 gives 1300, so a large prize still leaves room around its hull.
    const float distance = size > BACK_OFF_DISTANCE ? size + BACK_OFF_PAD : BACK_OFF_DISTANCE;
    Vector3 heading = rotated(prize, point->conenormal);
    const Vector3 goal = vecAdd(prize->position, vecScaled(heading, distance));
    if (aitrackWithinCubeOfPoint(ship, &goal, BACK_OFF_CUBE) != 0) {
        ship->velocity = prize->velocity;
        return 1;
    }
    // The nose is turned away from the prize only on request; without it the salvager keeps its
    // facing while it moves off.
    if (turn != 0) {
        aitrackTurnToHeading(ship, &heading, 1.0f, 1.0f, 0.0f, 0);
    }
    aishipNavigateToPoint(ship, &goal, 0, BACK_OFF_SPEED, &prize->velocity);
    return 0;
}

int32_t salCapPrizeFitsCarrier(const Ship*, const UnivObject* prize)
{
    // An object with salvage points is judged by its own table. The class test below serves small
    // prizes without points, and an object that is neither is refused.
    if (const SalvageStaticTable* table = salCapPointStatus(prize) != nullptr ? salvageTableOf(prize) : nullptr) {
        return table->willFitCarrier;
    }
    if (prize->objtype != OBJ_ShipType) {
        return 0;
    }
    const auto* ship = static_cast<const Ship*>(prize);
    const int32_t shipClass = univShipStaticsOf(ship)->shipclass;
    if (shipClass == CLASS_HeavyCruiser || shipClass == CLASS_Carrier || shipClass == CLASS_Destroyer ||
        shipClass == CLASS_Frigate) {
        return 0;
    }
    return ship->shipType == ResourceController || ship->shipType == CryoTray ? 0 : 1;
}

int32_t salCapPrizeNeedsBig(const Ship* ship, const UnivObject* prize)
{
    if (const SalvageStaticTable* table = salCapPointStatus(prize) != nullptr ? salvageTableOf(prize) : nullptr) {
        // The salvager's race decides which column of the table counts, since the two groups of
        // hosts have different docks.
        return ship->race == R1 ? table->needBigR1 : table->needBigR2;
    }
    if (prize->objtype != OBJ_ShipType) {
        return 1;
    }
    const auto* prizeShip = static_cast<const Ship*>(prize);
    const int32_t shipClass = univShipStaticsOf(prizeShip)->shipclass;
    if (shipClass == CLASS_HeavyCruiser || shipClass == CLASS_Carrier || shipClass == CLASS_Destroyer ||
        shipClass == CLASS_Frigate) {
        return 1;
    }
    // Not the exact opposite of salCapPrizeFitsCarrier: a resource controller without salvage
    // points does not fit a carrier, yet does not need the big dock point either.
    return prizeShip->shipType == CryoTray ? 1 : 0;
}

Ship* salCapHostChoose(const Ship* ship, const UnivObject* prize)
{
    if (salCapPrizeFitsCarrier(ship, prize) != 0) {
        Ship* best = nullptr;
        float bestDistance = HOST_SEARCH_START;
        for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
            auto* host = static_cast<Ship*>(node->object);
            // Dead ships can still be in the list and must not become hosts.
            if (host->owner != ship->owner || (host->flags & SOF_Dead) != 0 ||
                (host->shipType != Carrier && host->shipType != Mothership)) {
                continue;
            }
            const float distance = vecDistanceSquared(host->position, prize->position);
            // Squared distances give the same order as real ones and save the root. At equal
            // distance the host earlier in the list stays chosen.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = host;
            }
        }
        return best;
    }
    Ship* mothership = ship->owner != nullptr ? ship->owner->mothership : nullptr;
    // A prize that does not fit a carrier can go only to the owner's mothership, and only if that
    // ship is really of type Mothership. The result may be null, which callers must handle.
    return mothership != nullptr && mothership->shipType == Mothership ? mothership : nullptr;
}

float salCapTowSpeedGet(const Ship* ship)
{
    const SalCapData* data = salCapDataGet(ship);
    const UnivObject* prize = data != nullptr ? data->prize : nullptr;
    if (prize == nullptr) {
        return ship->statics->maxvelocity;
    }
    float speed = prize->objtype == OBJ_ShipType ? tacticsMaxVelocityGet(prize) : prize->statics->maxvelocity;
    if (const SalvageStatus* status = salCapPointStatus(prize); status != nullptr && status->numSalvagePoints > 0) {
        // With 4 salvage points and 1 still free the prize moves at 0.75 of its top speed; with
        // all of them held it reaches the full speed.
        speed *= 1.0f - float(status->numSalvagePointsFree) / float(status->numSalvagePoints);
    }
    return speed;
}

uint32_t salCapSteerTo(UnivObject* object, const Vector3* point, uint32_t flags, float speed, const Vector3* match)
{
    if (object->objtype == OBJ_ShipType) {
        return aishipNavigateToPoint(static_cast<Ship*>(object), point, flags, speed, match);
    }
    // Objects other than ships have no navigation of their own, so their velocity is set directly
    // and the flags are ignored.
    Vector3 velocity = vecSub(*point, object->position);
    const float distance = vecLength(&velocity);
    const float most = speed > 0.0f ? speed : object->statics->maxvelocity;
    if (distance > 0.0f) {
        // The speed is the remaining distance, capped at the top speed: with a cap of 100, a goal
        // 500 away gives 100 and one 30 away gives 30. The object therefore slows down as it comes
        // near. Distance 0 is skipped to avoid dividing by it.
        vecScale(&velocity, (distance < most ? distance : most) / distance);
    }
    if (match != nullptr) {
        // Added after the cap, so the object can exceed its own top speed to stay with a moving
        // host.
        velocity = vecAdd(velocity, *match);
    }
    aitrackVelocity(object, &velocity);
    return 0;
}

int32_t salCapTowToHost(Ship* ship)
{
    SalCapData* data = salCapData(ship);
    UnivObject* prize = data->prize;
    const Ship* host = data->host;
    // A missing host also counts as arrival, so the caller must check the host before it goes on.
    if (host == nullptr || aitrackWithinCubeOfPoint(prize, &host->position, TOW_CUBE) != 0) {
        return 1;
    }
    Ship* prizeShip = salCapShipPrize(prize);
    // Several salvagers may tow one ship. The first to run in a tick steers it and sets the mark,
    // and the others leave it alone. Derelicts have no mark and are steered by each salvager.
    if (prizeShip != nullptr && (prizeShip->flags3 & SHIP3_TowedThisTick) != 0) {
        return 0;
    }
    salCapSteerTo(prize, &host->position, NAV_TRACK_HEADING, salCapTowSpeedGet(ship), nullptr);
    // A prize at rest has no direction of travel, and a zero vector cannot be brought to unit
    // length.
    if (vecLengthSquared(prize->velocity) > 0.0f) {
        Vector3 facing;
        vecUnitizeTo(&prize->velocity, &facing);
        aitrackTurnToHeading(prize, &facing, TOW_FACING, TOW_FACING, 0.0f, 0);
    }
    if (prizeShip != nullptr) {
        prizeShip->flags3 |= SHIP3_TowedThisTick;
    }
    return 0;
}

void salCapDockPointWorld(const Ship* host, int32_t point, Vector3* position, Vector3* heading)
{
    const auto* status = static_cast<const DockStatus*>(host->dockStatus);
    // Both outputs are filled in any case: for a missing dock status or a point out of range the
    // host's centre and heading stand in.
    if (status == nullptr || point < 0 || point >= status->numDockPoints) {
        *position = host->position;
        *heading = headingOf(host);
        return;
    }
    const DockStaticPoint* dock = status->points[point].point;
    *position = vecAdd(rotated(host, dock->position), host->position);
    *heading = rotated(host, dock->conenormal);
}

int32_t salCapHostDockPointChoose(const Ship* ship, const UnivObject* prize, const Ship* host)
{
    // The first half asks for the big point when the prize needs it and no carrier could take it.
    // The second half asks for it at a host that is neither R1 nor a carrier, whatever the prize's
    // size.
    const bool big = (salCapPrizeNeedsBig(ship, prize) != 0 && salCapPrizeFitsCarrier(ship, prize) == 0) ||
                     (host->race != R1 && host->shipType != Carrier);
    const char* name = big ? "Big" : "Frigate";
    const auto* status = static_cast<const DockStatus*>(host->dockStatus);
    for (int32_t index = 0; status != nullptr && index < status->numDockPoints; ++index) {
        if (std::strcmp(status->points[index].point->name, name) == 0) {
            return index;
        }
    }
    // Index 0 is the fallback when no point has the wanted name or the host has no dock status;
    // salCapDockPointWorld copes with the latter.
    return 0;
}

int32_t salCapHostFrontApproach(Ship* ship, UnivObject* prize)
{
    const SalCapData* data = salCapData(ship);
    const Ship* host = data->host;
    Vector3 point;
    Vector3 heading;
    salCapDockPointWorld(host, data->hostDockPoint, &point, &heading);
    // Uses the host's own heading and not that of the dock point, so the goal lies ahead of the
    // host even when the dock faces another way. The host must not be null here.
    const Vector3 goal = vecAdd(point, vecScaled(headingOf(host), FRONT_DISTANCE));
    if (aitrackWithinCubeOfPoint(prize, &goal, FRONT_CUBE) != 0) {
        return 1;
    }
    salCapSteerTo(prize, &goal, NAV_TRACK_HEADING, 0.0f, &host->velocity);
    return 0;
}

int32_t salCapHostDockApproach(Ship* ship, UnivObject* prize)
{
    const SalCapData* data = salCapData(ship);
    const Ship* host = data->host;
    Vector3 point;
    Vector3 heading;
    salCapDockPointWorld(host, data->hostDockPoint, &point, &heading);
    const bool big = salCapPrizeNeedsBig(ship, prize) != 0;
    // A big prize at an R1 mothership stops 1000 out from the dock and 2500 ahead along the host's
    // heading. Other prizes stop 2000 straight out from the dock point.
    const Vector3 goal = isR1Mothership(host) && big
                             ? vecAdd(vecAdd(point, vecScaled(heading, DOCK_OUT_BIG)),
                                      vecScaled(headingOf(host), DOCK_OUT_BIG_FORWARD))
                             : vecAdd(point, vecScaled(heading, DOCK_OUT));
    if (aitrackWithinCubeOfPoint(prize, &goal, DOCK_CUBE) != 0) {
        return 1;
    }
    // Between the two cubes the prize is already turned for docking while it flies the rest of the
    // way. NAV_TRACK_HEADING is left out here because dockTurn sets the facing. Farther out the
    // flag is passed and no docking turn is made.
    if (aitrackWithinCubeOfPoint(prize, &goal, DOCK_TURN_CUBE) != 0) {
        dockTurn(ship, prize, host, heading);
        salCapSteerTo(prize, &goal, 0, 0.0f, &host->velocity);
    } else {
        salCapSteerTo(prize, &goal, NAV_TRACK_HEADING, 0.0f, &host->velocity);
    }
    return 0;
}
