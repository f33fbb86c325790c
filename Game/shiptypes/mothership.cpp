// Motherships.
#include "shiptypes/mothership.h"

#include "core/tweakfiles.h"
#include "orders/cmd.h"
#include "orders/dock.h"
#include "render/shipanim.h"
#include "shiptypes/attack.h"
#include "shiptypes/salcap.h"
#include "universe/sgtable.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univnew.h"

namespace {

// Share of the remaining way a door user closes on the door each tick, and
// the cube within which it locks on.
constexpr float DOOR_CONVERGENCE = 0.3f;
// Closing by 0.3 leaves 0.7 of the way each tick, so the rest shrinks but never reaches zero;
// within this distance it is bridged in one step. From 10 units off along one axis, with a still
// door, the rest runs 7, 4.9, 3.43, 2.40, 1.68, 1.18, 0.82, and the eighth call locks.
constexpr float DOOR_LOCK_DISTANCE = 1.0f;

// One record per race group (R1, the others), per program run.
MothershipStatics mothershipStaticsRecords[2];

const MothershipStatics doorTemplate = {};

// The key text and the array index come from the same tokens: DOOR_KEY(R1, Carrier) reads
// "specialDoorOffset[R1][Carrier]" into specialDoor.vectors[R1][Carrier]. Renaming an enumerator
// therefore also changes the key that the data file has to use.
#define DOOR_KEY(race, type)                                                                                          \
    TWEAK_FIELD_AS("specialDoorOffset[" #race "][" #type "]", doorTemplate, specialDoor.vectors[race][type],          \
                   tweakReadVectorSwizzled)
#define DOOR_KEYS_OF(race)                                                                                            \
    DOOR_KEY(race, AdvanceSupportFrigate), DOOR_KEY(race, Carrier), DOOR_KEY(race, CloakGenerator),                   \
        DOOR_KEY(race, DDDFrigate), DOOR_KEY(race, DFGFrigate), DOOR_KEY(race, GravWellGenerator),                    \
        DOOR_KEY(race, HeavyCruiser), DOOR_KEY(race, IonCannonFrigate), DOOR_KEY(race, MissileDestroyer),             \
        DOOR_KEY(race, ResourceController), DOOR_KEY(race, StandardDestroyer), DOOR_KEY(race, StandardFrigate),       \
        DOOR_KEY(race, P1IonArrayFrigate), DOOR_KEY(race, P2MultiBeamFrigate), DOOR_KEY(race, P2FuelPod),             \
        DOOR_KEY(race, CryoTray)

// The bare "specialDoorOffset" key hands its reader the whole block, while the bracketed keys each
// fill a single vector. The null entry ends the table and must stay last.
const TweakStructEntry doorKeys[] = {
    TWEAK_FIELD_AS("specialDoorOffset", doorTemplate, specialDoor, tweakReadRaceShipTypeEntry),
    DOOR_KEYS_OF(R1),
    DOOR_KEYS_OF(R2),
    DOOR_KEY(P1, P1IonArrayFrigate),
    DOOR_KEY(P2, P2MultiBeamFrigate),
    DOOR_KEY(P2, P2FuelPod),
    TWEAK_FIELD(doorTemplate, specialDoorInterpolationPerSecond, tweakReadReal),
    {nullptr, nullptr, 0, 0},
};

#undef DOOR_KEYS_OF
#undef DOOR_KEY

// The type data is raw memory, so the ship type and the size are both checked before the cast.
// Callers take null as "not a mothership" and leave the ship alone.
MothershipData* dataOf(const Ship* ship)
{
    if (ship->shipType != Mothership || ship->typeData == nullptr ||
        ship->typeDataSize < int32_t(sizeof(MothershipData))) {
        return nullptr;
    }
    return reinterpret_cast<MothershipData*>(ship->typeData);
}

// typeStaticData has no type of its own; the loader recorded in the header tells whether
// mothershipStaticLoad filled it, and only then is the cast valid.
const MothershipStatics* staticsOf(const Ship* ship)
{
    const ShipStatics* statics = univShipStaticsOf(ship);
    if (statics->custshipheader.staticLoad != mothershipStaticLoad || statics->typeStaticData == nullptr) {
        return nullptr;
    }
    return static_cast<const MothershipStatics*>(statics->typeStaticData);
}

Vector3 columnOf(const Matrix3* m, int32_t column)
{
    switch (column) {
    case 0: return {m->m11, m->m21, m->m31};
    case 1: return {m->m12, m->m22, m->m32};
    default: return {m->m13, m->m23, m->m33};
    }
}

// Guards the specialDoor tables, which are indexed directly by a ship's race and type.
bool indexInRange(int32_t race, int32_t type)
{
    return race >= 0 && race < TWEAK_RACES && type >= 0 && type < TWEAK_SHIP_TYPES;
}

// The "Big" dock point of the host's race; -1 for races without one.
int32_t bigDockPointOf(const Ship* host)
{
    if (host->race != R1 && host->race != R2) {
        return -1;
    }
    return dockPointIndexFind("Big", univShipStaticsOf(host)->dockStaticInfo);
}

// Releases a reservation of the "Big" point that no ship stands behind any more. It runs only
// while the prize list is empty, so the count stands still, neither growing nor restarting, as
// long as a prize is listed.
void bigDockPointWatch(Ship* host, MothershipData* data)
{
    const int32_t big = bigDockPointOf(host);
    auto* status = static_cast<DockStatus*>(host->dockStatus);
    if (big < 0 || status == nullptr || big >= status->numDockPoints) {
        return;
    }
    // A free point restarts the count, so only an unbroken run of reserved ticks leads to a
    // release.
    if (status->points[big].users == 0) {
        doorBusyTicksSet(data, 0);
        return;
    }
    const uint32_t ticks = doorBusyTicksGet(data);
    // Calls 1 to 960 raise the count from 0 to 960 and call 961 makes the check. If a docking or
    // launching ship still holds the point, the reservation stays and a full new wait begins.
    if (ticks >= MOTHERSHIP_DOOR_BUSY_TICKS) {
        if (mothershipDoorPointFree(host, big) != 0) {
            status->points[big].users = 0;
        }
        doorBusyTicksSet(data, 0);
    } else {
        doorBusyTicksSet(data, ticks + 1);
    }
}

bool prizeSlotsEmpty(const HostPrizes* prizes)
{
    for (const UnivObject* prize : prizes->prizes) {
        if (prize != nullptr) {
            return false;
        }
    }
    return true;
}

} // namespace

Vector3 mothershipAxisOfFrame(const Matrix3* frame, int32_t code)
{
    // Code 0 gives column 0, code 4 the same column negated, and codes 6 and 7 both give column 2
    // negated. The "unset" value -1 has all bits set and would also come out as column 2 negated,
    // so callers must sort it out first, as mothershipDockPointCompute does.
    const int32_t column = (code & 3) == 3 ? 2 : code & 3;
    const Vector3 axis = columnOf(frame, column);
    return (code & 4) != 0 ? vecScaled(axis, -1.0f) : axis;
}

void mothershipStaticLoad(const char* directory, const char* fileName, ShipStatics* statics)
{
    // R1 has a record to itself and all other races share the second, so whichever of them loads
    // last sets the values they all read.
    MothershipStatics* record = &mothershipStaticsRecords[statics->shiprace == R1 ? 0 : 1];
    *record = MothershipStatics{};
    // Zero is a valid axis code (column 0), so clearing the record can't mark an entry as unset;
    // -1 does. This must come before the load, which writes over the entries the file names.
    for (int32_t race = 0; race < TWEAK_RACES; race++) {
        for (int32_t type = 0; type < TWEAK_SHIP_TYPES; type++) {
            record->specialDoor.first[race][type] = -1;
            record->specialDoor.second[race][type] = -1;
        }
    }
    tweakFileLoadStruct(directory, fileName, doorKeys, record);
    statics->typeStaticData = record;
}

void mothershipCreate(Ship* ship)
{
    if (MothershipData* data = dataOf(ship)) {
        *data = MothershipData{};
    }
}

void mothershipAttack(Ship* ship, UnivObject* target, float)
{
    attackFireNoTurn(ship, target);
}

int32_t mothershipAttackInPlace(Ship* ship, UnivObject* target, int32_t)
{
    return attackFireNoTurn(ship, target);
}

void mothershipFrameUpdate(Ship* ship)
{
    MothershipData* data = dataOf(ship);
    if (data == nullptr) {
        return;
    }
    hostPrizesFrameUpdate(ship, &data->host);
    // A listed prize is a good reason for the point to be reserved, so the watch has to wait for
    // an empty list. The prize update goes first so that the test sees this tick's list.
    if (prizeSlotsEmpty(&data->host)) {
        bigDockPointWatch(ship, data);
    }
}

void mothershipForgetShip(Ship* ship, UnivObject* leaving)
{
    MothershipData* data = dataOf(ship);
    if (data == nullptr || leaving == nullptr) {
        return;
    }
    // mothershipDoorUpdate writes the user's position and rotation each time, so a ship that
    // leaves must not stay recorded here.
    if (data->doorUser != nullptr && data->doorUser == leaving) {
        data->doorUser = nullptr;
    }
    // hostPrizesForget has to stay first in the condition: it takes the ship off the list for
    // every race, and the later tests only decide about the door. Placed after the race test, it
    // would be skipped for hosts other than R1.
    if (hostPrizesForget(ship, &data->host, leaving) && ship->race == R1 &&
        salCapPrizeNeedsBig(ship, leaving) != 0) {
        const uint32_t door = uint32_t(shipAnimDoorState(ship));
        // A door that is already closing or closed is left alone, so its animation isn't started
        // again.
        if (door == SHIPANIM_DOOR_OPEN || door == SHIPANIM_DOOR_OPENING) {
            shipAnimMothershipClose(ship);
        }
    }
}

void mothershipDied(Ship* ship)
{
    if (MothershipData* data = dataOf(ship)) {
        hostPrizesRelease(&data->host);
    }
}

// Turns the door user into an object index kept in the pointer field itself. After this the field
// must not be followed until mothershipLoadFix has turned it back, which is why it is meant for a
// copy and not the live ship.
void mothershipSaveFix(Ship* copy)
{
    if (MothershipData* data = dataOf(copy)) {
        hostPrizesSaveFix(&data->host);
        data->doorUser = reinterpret_cast<Ship*>(intptr_t(sgObjToIndex(data->doorUser)));
    }
}

int32_t mothershipLoadFix(Ship* ship)
{
    if (MothershipData* data = dataOf(ship)) {
        hostPrizesLoadFix(&data->host);
        data->doorUser = sgIndexToShip(int32_t(reinterpret_cast<intptr_t>(data->doorUser)));
    }
    return 0;
}

void mothershipDockPointCompute(const Ship* host, const UnivObject* object, Vector3* point, Vector3 frame[3],
                                Vector3* heading, Vector3* up, Vector3* right)
{
    Matrix3 door;
    Vector3 position;
    if (shipAnimHangarDoorSet(const_cast<Ship*>(host), &door, &position) == 0) {
        *point = host->position;
        for (int32_t c = 0; c < 3; c++) {
            frame[c] = columnOf(&host->rotation, c);
        }
        *heading = frame[0];
        *up = frame[1];
        vecCross(right, heading, up);
        return;
    }
    position.x += TW_R1_MOTHERSHIP_DOOR_OFFSET_MODIFIER;
    for (int32_t c = 0; c < 3; c++) {
        frame[c] = columnOf(&door, c);
    }
    const MothershipStatics* s = staticsOf(host);
    Vector3 offset = {0.0f, 0.0f, 0.0f};
    // The entry is looked up by the passing ship's race and type, in the table of the host. Its
    // vector is given in the door's frame, so the door matrix turns it before it is added to the
    // door position.
    if (object->objtype == OBJ_ShipType) {
        const auto* ship = static_cast<const Ship*>(object);
        const bool known = s != nullptr && indexInRange(ship->race, ship->shipType);
        if (known) {
            const float* v = s->specialDoor.vectors[ship->race][ship->shipType];
            const Vector3 entry = {v[0], v[1], v[2]};
            mat3TransformVec(&offset, &door, &entry);
        }
        // Heading and up fall back separately: a ship with heading code 4 and up code -1 flies
        // along the negated column 0 and keeps column 1 as its up.
        const int32_t headingCode = known ? s->specialDoor.first[ship->race][ship->shipType] : -1;
        const int32_t upCode = known ? s->specialDoor.second[ship->race][ship->shipType] : -1;
        *heading = headingCode == -1 ? frame[0] : mothershipAxisOfFrame(&door, headingCode);
        *up = upCode == -1 ? frame[1] : mothershipAxisOfFrame(&door, upCode);
    } else {
        // Objects that aren't ships have no entry and borrow the offset of the R1 heavy cruiser.
        // They take their heading and up from the host's rotation, not from the door.
        if (s != nullptr) {
            const float* v = s->specialDoor.vectors[R1][HeavyCruiser];
            const Vector3 entry = {v[0], v[1], v[2]};
            mat3TransformVec(&offset, &door, &entry);
        }
        *heading = columnOf(&host->rotation, 0);
        *up = columnOf(&host->rotation, 1);
    }
    vecCross(right, heading, up);
    *point = vecAdd(position, offset);
}

void mothershipDoorUserSet(Ship* host, Ship* ship)
{
    if (MothershipData* data = dataOf(host)) {
        data->doorUser = ship;
    }
}

void mothershipDoorUserClear(Ship* host)
{
    if (MothershipData* data = dataOf(host)) {
        data->doorUser = nullptr;
    }
}

Ship* mothershipDoorUser(const Ship* host)
{
    const MothershipData* data = dataOf(host);
    return data != nullptr ? data->doorUser : nullptr;
}

Ship* mothershipDoorUpdate(Ship* host)
{
    Ship* user = mothershipDoorUser(host);
    if (user == nullptr) {
        return nullptr;
    }
    Vector3 point;
    Vector3 frame[3];
    Vector3 heading;
    Vector3 up;
    Vector3 right;
    mothershipDockPointCompute(host, user, &point, frame, &heading, &up, &right);
    // The rotation's columns are up, right and heading.
    mat3FromColumns(&user->rotation, &up, &right, &heading);
    const Vector3 rest = vecSub(point, user->position);
    // The test is a cube, not a sphere: a rest of (0.9, 0.9, 0.9) locks although its length is
    // about 1.56.
    const bool within = rest.x <= DOOR_LOCK_DISTANCE && rest.x >= -DOOR_LOCK_DISTANCE &&
                        rest.y <= DOOR_LOCK_DISTANCE && rest.y >= -DOOR_LOCK_DISTANCE &&
                        rest.z <= DOOR_LOCK_DISTANCE && rest.z >= -DOOR_LOCK_DISTANCE;
    // Once set, the lock holds the ship on the door point even when the host moves more than the
    // lock distance in a tick. This function never clears it.
    if (user->doorLocked != 0 || within) {
        user->doorLocked = 1;
        user->position = point;
    } else {
        user->position = vecAdd(user->position, vecScaled(rest, DOOR_CONVERGENCE));
    }
    return user;
}

void mothershipDoorReset(Ship* host)
{
    mothershipDoorUserClear(host);
    if (uint32_t(shipAnimDoorState(host)) != SHIPANIM_DOOR_CLOSED) {
        shipAnimDoorRestClosed(host);
    }
}

// Walks every ship, since a dock point holds only a user count and not who reserved it. Either
// host field is enough for a match, and ships without a dock or launch order are passed over even
// if their fields still name this host.
int32_t mothershipDoorPointFree(const Ship* host, int32_t dockPoint)
{
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        const auto* ship = static_cast<const Ship*>(node->object);
        if (ship->order == nullptr || (ship->order->type != ORDER_DOCK && ship->order->type != ORDER_LAUNCH)) {
            continue;
        }
        if ((ship->dockHost == host || ship->dockHostRef == host) && ship->dockPointIndex == dockPoint) {
            return 0;
        }
    }
    return 1;
}

// 960 is stored as the bytes 192, 3 and 0, and read back as 192 + 3 * 256.
uint32_t doorBusyTicksGet(const MothershipData* data)
{
    return uint32_t(data->doorBusyTicks[0]) | uint32_t(data->doorBusyTicks[1]) << 8 |
           uint32_t(data->doorBusyTicks[2]) << 16;
}

// Bits above the 24th are dropped; the watch never stores more than MOTHERSHIP_DOOR_BUSY_TICKS,
// far below that.
void doorBusyTicksSet(MothershipData* data, uint32_t ticks)
{
    data->doorBusyTicks[0] = uint8_t(ticks);
    data->doorBusyTicks[1] = uint8_t(ticks >> 8);
    data->doorBusyTicks[2] = uint8_t(ticks >> 16);
}

// The result points into the ship's own type data, so it must not be kept longer than the ship.
HostPrizes* mothershipPrizesOf(Ship* host)
{
    MothershipData* data = dataOf(host);
    return data != nullptr ? &data->host : nullptr;
}
