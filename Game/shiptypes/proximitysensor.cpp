// Proximity sensors.
#include "shiptypes/proximitysensor.h"

#include "audio/chatter.h"
#include "core/main.h"
#include "core/tweak.h"
#include "core/tweakfiles.h"
#include "ingame/ping.h"
#include "net/alliance.h"
#include "orders/sellist.h"
#include "render/shipanim.h"
#include "universe/bob.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

// Runs each sensor through a small state machine: new, searching, contact found, contact held. On
// search frames proximitySensorScan marks the enemies in range in their seenByPlayers words, and
// its result moves the sensor into or out of contact. Only a sensor of the local player speaks and
// starts a ping, and that ping lives as long as proximitySensorPingKeep sees a contact state. The
// remaining functions read the marks, the blink counter and the blip settings.
constexpr float FOLD_SPEED_SQ = 200.0f * 200.0f;
constexpr int32_t CHATTER_CONTACT = 87;
constexpr int32_t CHATTER_CLOAKED_SEEN = 54;
constexpr float PING_SCREEN_FACTOR = 4.0f;
constexpr float PING_PULSE_PAUSE = 0.25f;
constexpr float PING_EVALUATE_PERIOD = 1.0f;

// One record per race group (R1, the others), per program run.
ProximitySensorStatics sensorStaticsRecords[2];
// Shared by all sensors: it keeps the last colour looked up, which is also the answer for a ship
// without sensor statics.
uint32_t currentBlipColor = 0;

const ProximitySensorStatics sensorTemplate = {};
// The two squared fields have no key here; proximitySensorStaticLoad works them out after the
// read.
const TweakStructEntry sensorKeys[] = {
    TWEAK_FIELD(sensorTemplate, SearchRate, tweakReadUint),
    TWEAK_FIELD(sensorTemplate, SearchRateAfterFound, tweakReadUint),
    TWEAK_FIELD(sensorTemplate, SearchRadius, tweakReadReal),
    TWEAK_FIELD(sensorTemplate, SensorCircleRadius, tweakReadInt),
    TWEAK_FIELD(sensorTemplate, SensorBlinkRate, tweakReadReal),
    TWEAK_FIELD(sensorTemplate, TriggerSpeed, tweakReadReal),
    TWEAK_FIELD(sensorTemplate, blipColor, tweakReadColor),
    TWEAK_FIELD(sensorTemplate, blipThickness, tweakReadInt),
    {nullptr, nullptr, 0, 0},
};

ProximitySensorData* dataOf(const Ship* ship)
{
    if (ship->shipType != ProximitySensor || ship->typeData == nullptr ||
        ship->typeDataSize < int32_t(sizeof(ProximitySensorData))) {
        return nullptr;
    }
    return reinterpret_cast<ProximitySensorData*>(ship->typeData);
}

const ProximitySensorStatics* staticsOf(const Ship* ship)
{
    const ShipStatics* statics = univShipStaticsOf(ship);
    if (statics->custshipheader.staticLoad != proximitySensorStaticLoad || statics->typeStaticData == nullptr) {
        return nullptr;
    }
    return static_cast<const ProximitySensorStatics*>(statics->typeStaticData);
}

bool searchFrame()
{
    // The rate acts as a bit mask, not a divisor. With a rate of 15 and a search frame of 3, the
    // test holds on frames 3, 19, 35 and so on; a search frame with bits outside the mask would
    // never match.
    return (universe.frame & uint32_t(TW_ProximitySensorSearchRate)) == uint32_t(TW_ProximitySensorSearchFrame);
}

bool localSensor(const Ship* sensor)
{
    // Without the null test, an ownerless sensor would count as local whenever curPlayer is null.
    return sensor->owner != nullptr && sensor->owner == universe.curPlayer;
}

// The antenna folds while the sensor moves fast and opens once it is still.
void antennaUpdate(Ship* sensor)
{
    const uint32_t special = sensor->animState[SHIPANIM_SPECIAL_STATE];
    const float speedSq = vecLengthSquared(sensor->velocity);
    if (speedSq > FOLD_SPEED_SQ) {
        if (special == SHIPANIM_SPECIAL_OPEN) {
            shipAnimSpecialClose(sensor);
        }
        return;
    }
    // Below the fold speed, a closing antenna is left to finish while the sensor still moves, but
    // is reopened at rest. At speed 150 a closing antenna goes on closing, and one that has
    // finished closing opens again.
    const bool moving = speedSq > 0.0f;
    if (special != SHIPANIM_SPECIAL_OPEN && special != SHIPANIM_SPECIAL_OPENING &&
        !(moving && special == SHIPANIM_SPECIAL_CLOSING)) {
        shipAnimSpecialOpen(sensor);
    }
}

void contactFound(Ship* sensor, ProximitySensorData* data, const ProximitySensorStatics* s)
{
    // Clearing the mark here means that only a mark set after this contact can hold the sensor in
    // the found state.
    data->sensorMarked = 0;
    data->sensorState = SENSOR_CONTACT_FOUND;
    data->blinkTimer = 0.0f;
    // The state above changes for every owner's sensor; the chatter and the ping below are for the
    // local player alone.
    if (!localSensor(sensor)) {
        return;
    }
    if (chatterCanSay(CHATTER_CONTACT, sensor) != 0) {
        chatterSayStatus(-1, CHATTER_CONTACT, 0, &sensor->position);
    }
    // The ping is not stored on the sensor; proximitySensorPingKeep ends it once the state leaves
    // contact.
    Ping* ping = pingNew(nullptr, sensor, proximitySensorPingKeep, nullptr, 0, sensor);
    ping->colour = s->blipColor;
    ping->size = s->SearchRadius;
    // Four pixels as a fraction of the screen width, for example 4 / 1024 = 0.0039; a width of
    // zero gives 0 instead of a division by zero.
    ping->minScreenSize = mainScreenWidth > 0 ? PING_SCREEN_FACTOR / float(mainScreenWidth) : 0.0f;
    // A blink rate of 4 gives a pulse of 0.25, and a rate of zero falls back to 1.
    ping->pulseDuration = s->SensorBlinkRate > 0.0f ? 1.0f / s->SensorBlinkRate : 1.0f;
    ping->pulsePause = PING_PULSE_PAUSE;
    ping->evaluatePeriod = PING_EVALUATE_PERIOD;
    ping->kind = PING_PROXIMITY;
}

void contactHeld(Ship* sensor, ProximitySensorData* data, const ProximitySensorStatics* s)
{
    // With a rate of 0.5 and a circle radius of 10, the counter returns to 0 on every 20th tick.
    data->blinkTimer += s->SensorBlinkRate;
    if (data->blinkTimer >= float(s->SensorCircleRadius)) {
        data->blinkTimer = 0.0f;
    }
    // Scanning again also renews the marks on the ships in range. When nothing is found the blink
    // counter keeps its value, since contactFound resets it.
    if (searchFrame() && proximitySensorScan(sensor) == 0) {
        data->sensorState = SENSOR_SEARCHING;
        data->sensorMarked = 0;
    }
}

} // namespace

void proximitySensorStaticLoad(const char* directory, const char* fileName, ShipStatics* statics)
{
    ProximitySensorStatics* record = &sensorStaticsRecords[statics->shiprace == R1 ? 0 : 1];
    tweakFileLoadStruct(directory, fileName, sensorKeys, record);
    // These must follow the file read, as they derive from the loaded values; the scan compares
    // squared distances.
    record->SearchRadiusSqr = record->SearchRadius * record->SearchRadius;
    record->TriggerSpeedSqr = record->TriggerSpeed * record->TriggerSpeed;
    statics->typeStaticData = record;
}

void proximitySensorCreate(Ship* sensor)
{
    if (ProximitySensorData* data = dataOf(sensor)) {
        *data = ProximitySensorData{};
    }
}

void proximitySensorFrameUpdate(Ship* sensor)
{
    ProximitySensorData* data = dataOf(sensor);
    const ProximitySensorStatics* s = staticsOf(sensor);
    if (data == nullptr || s == nullptr) {
        return;
    }
    antennaUpdate(sensor);
    switch (data->sensorState) {
    // The first update only leaves the new state, so a search can start no earlier than the next
    // tick.
    case SENSOR_NEW: data->sensorState = SENSOR_SEARCHING; break;
    case SENSOR_SEARCHING:
        if (searchFrame() && proximitySensorScan(sensor) != 0) {
            contactFound(sensor, data, s);
        }
        break;
    case SENSOR_CONTACT_FOUND:
        // This comes before contactHeld because that call may put the sensor back to searching,
        // which a later assignment would overwrite. A sensor marked since its contact stays in the
        // found state, yet blinks and scans just like a held one.
        if (data->sensorMarked == 0) {
            data->sensorState = SENSOR_CONTACT_HELD;
        }
        contactHeld(sensor, data, s);
        break;
    case SENSOR_CONTACT_HELD: contactHeld(sensor, data, s); break;
    default: break;
    }
}

void proximitySensorsMark(const SelectionList* list)
{
    for (int32_t i = 0; list != nullptr && i < list->numShips; i++) {
        if (ProximitySensorData* data = dataOf(list->ship[i])) {
            data->sensorMarked = 1;
        }
    }
}

int32_t proximitySensorScan(Ship* sensor)
{
    const ProximitySensorStatics* s = staticsOf(sensor);
    Blob* blob = sensor->blob;
    // Returning 0 counts as no contact, so a sensor without a blob falls back to searching on its
    // next search frame.
    if (s == nullptr || blob == nullptr || blob->lists[BOB_ALL_SHIPS] == nullptr) {
        return 0;
    }
    BlobList* ships = blob->lists[BOB_ALL_SHIPS];
    UnivObject** entries = bobListEntries(ships);
    int32_t found = 0;
    for (int32_t i = 0; i < ships->count; i++) {
        auto* ship = static_cast<Ship*>(entries[i]);
        // A ship at exactly the search radius is outside. The loop does not stop at the first hit,
        // since each enemy in range needs its own mark.
        if (allianceShipIsFriendly(ship, sensor->owner) != 0 ||
            vecDistanceSquared(ship->position, sensor->position) >= s->SearchRadiusSqr) {
            continue;
        }
        proximityShipDetect(sensor, ship);
        found = 1;
    }
    return found;
}

void proximityShipDetect(Ship* sensor, Ship* ship)
{
    if (sensor->owner == nullptr) {
        return;
    }
    // The modulo keeps the shift within the word's 32 bits; players 1 and 33 would share bit 1.
    ship->seenByPlayers |= 1u << (sensor->owner->index % 32);
    if (localSensor(sensor) && (ship->flags & SOF_Cloaked) != 0) {
        chatterSayStatus(-1, CHATTER_CLOAKED_SEEN, 0, &ship->position);
    }
}

void proximityShipUndetect(Ship* sensor, Ship* ship)
{
    if (sensor->owner != nullptr) {
        // The bit belongs to the player, not to one sensor, so this also removes a mark set by
        // another sensor of the same owner.
        ship->seenByPlayers &= ~(1u << (sensor->owner->index % 32));
    }
}

int32_t proximityShipSeenByPlayer(const PlayerRecord* player, const Ship* ship)
{
    if (player == nullptr) {
        return 0;
    }
    // Must use the same bit rule as proximityShipDetect.
    return (ship->seenByPlayers & (1u << (player->index % 32))) != 0 ? 1 : 0;
}

int32_t proximitySensorHasContact(const Ship* sensor)
{
    const ProximitySensorData* data = dataOf(sensor);
    return data != nullptr && localSensor(sensor) &&
                   (data->sensorState == SENSOR_CONTACT_FOUND || data->sensorState == SENSOR_CONTACT_HELD)
               ? 1
               : 0;
}

int32_t proximitySensorBlinkGet(const Ship* sensor)
{
    const ProximitySensorData* data = dataOf(sensor);
    // The fraction is cut off, so 7.9 reads as 7.
    return data != nullptr ? int32_t(data->blinkTimer) : 0;
}

int32_t proximitySensorBlipThicknessGet(const Ship* sensor)
{
    const ProximitySensorStatics* s = staticsOf(sensor);
    return s != nullptr ? s->blipThickness : 0;
}

uint32_t proximitySensorBlipColorGet(const Ship* sensor)
{
    if (const ProximitySensorStatics* s = staticsOf(sensor)) {
        currentBlipColor = s->blipColor;
    }
    return currentBlipColor;
}

int32_t proximitySensorPingKeep(Ping*, void* sensor, void*, int32_t removing)
{
    // During a removal the sensor pointer is only compared, never read through.
    if (removing != 0) {
        return pingDyingObject == sensor ? 1 : 0;
    }
    // A ship without sensor data ends the ping as well.
    const ProximitySensorData* data = dataOf(static_cast<const Ship*>(sensor));
    return data != nullptr &&
                   (data->sensorState == SENSOR_CONTACT_FOUND || data->sensorState == SENSOR_CONTACT_HELD)
               ? 0
               : 1;
}
