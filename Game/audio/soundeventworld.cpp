// Sound events: the per-frame update of the world's sounds, and the sound
// records of ships and derelicts as they come and go.
//
// The update walks the draw list nearest first.  It hears at most five ships
// (the local player's mothership-class ships not counted) before it silences
// further strike craft, at most three capital ships before it silences every
// further ship but the local mothership, and one damage sound a frame; so the
// nearest sources keep their channels.  Channels carry over from frame to
// frame by handle and are updated by ramps of the library's shortest time.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/music.h"
#include "audio/soundevent.h"
#include "audio/soundeventlocal.h"
#include "audio/soundstream.h"
#include "audio/speech.h"
#include "core/calllog.h"
#include "core/rng.h"
#include "orders/cmd.h"
#include "render/rnd.h"
#include "script/nis.h"
#include "script/sp.h"
#include "shiptypes/salcap.h"
#include "universe/gun.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

static constexpr int SOUND_RANDOM_STREAM = 11;
// The test comes before a ship is counted, so with five counted the next fighter or corvette is
// the first to be silenced. A larger ship is still heard then, as only the capital ship limit
// applies to it.
static constexpr int32_t SOUND_HEARD_ENGINES = 5;
static constexpr int32_t SOUND_HEARD_CAPITAL_SHIPS = 3;
// Applies to fighters and corvettes without a real order or in hyperspace; under other orders the
// lower bound comes from the SFX tuning values.
static constexpr float SOUND_IDLE_SPEED = 100.0f;

// What one world update counts, cleared at its start.
struct SoundWorldFrame {
    // Raised by soundWorldEngine for a ship within engine range, even if its engine then turns out
    // silent; ships out of range take no place.
    int32_t engines;
    int32_t capitalShips;
    // Set by the first ship in the walk whose health is below the light damage ratio, which keeps
    // the damage sound from those farther away.
    bool damageTaken;
    float bands[DSP_BANDS]; // the band gains of the object being updated
};

// Handle 0 is a real channel. Both negative marks, -1 for no channel and -2 for a ship that was
// removed, count as not held, so neither is passed to a stop call.
static bool soundHandleHeld(SoundHandle handle)
{
    return handle >= 0;
}

// The handle is cleared at once although the channel may go on fading for fadeTime seconds. A new
// sound can thus be started on the same record while the old one dies away. A mark of -2 is left
// as it is.
void soundEventChannelStop(SoundHandle* handle, float fadeTime)
{
    if (soundHandleHeld(*handle)) {
        soundchannelstop(*handle, fadeTime);
        *handle = -1;
    }
}

// Unlike soundEventChannelStop this keeps the handle. The engine step therefore goes on with the
// same channel until soundhandleidle reports it finished, and only then starts a new one.
// Resetting the state to -1 also ends the exemption that state 2 has from the silence rules.
void soundEventChannelStopHold(Ship* ship, int32_t immediate)
{
    ShipSoundRecord& record = ship->soundRecord;
    if (soundHandleHeld(record.engineChannel)) {
        soundchannelstop(record.engineChannel, immediate ? 0.0f : 5.0f);
    }
    record.engineState = -1;
}

// A negative mode cuts the sound, any other fades it for half a second. The caller keeps its own
// copy of the handle and must clear it itself. With effects off nothing is stopped and the result
// is 0.
int32_t soundEventHandleStop(SoundHandle handle, int32_t mode)
{
    if (!soundEffectsOn) {
        return 0;
    }
    return soundchannelstop(handle, mode < 0 ? 0.0f : 0.5f);
}

void soundEventObjInit(ShipSoundRecord* record)
{
    *record = ShipSoundRecord{};
    // Clearing the record leaves zeros, and zero would pass soundHandleHeld as a live channel, so
    // the handles have to be set to -1 one by one.
    record->engineChannel = -1;
    record->engineState = -1;
    record->ambientChannel = -1;
    record->damageChannel = -1;
    record->activityChannel = -1;
    record->hyperspaceChannel = -1;
    record->speechItem = -1;
    record->randomChannel = -1;
    // The first random sound is due as soon as the clock moves past this moment, with no initial
    // wait.
    record->randomNextTime = universe.time;
    record->damageEvent = SOUND_SHIP_AMBIENCE;
    record->statusReportTime = universe.time;
    record->gunLoopChannel = -1;
    record->gunChannel = -1;
}

// Ends the gun-fire loop; the entry point adds the call to the log.
static void soundShipLoopStop(Ship* ship)
{
    ShipSoundRecord& record = ship->soundRecord;
    // Without the flag a handle that is still held is not touched here; soundShipStopAll catches
    // that case with its own list.
    if (!soundEffectsOn || !record.gunLoopOn) {
        return;
    }
    // The flag goes first and for good: soundWorldGunLoop starts no new loop until the flag is set
    // again.
    record.gunLoopOn = 0;
    soundEventChannelStop(&record.gunLoopChannel, ship->shipType == DefenseFighter ? 0.0f : 0.5f);
}

void soundEventShipLoopStop(Ship* ship)
{
    CALL_TRACE();
    soundShipLoopStop(ship);
}

static void soundShipStopAll(Ship* ship)
{
    // With effects off the handles stay as they are, so callers must not count on them being
    // cleared.
    if (!soundEffectsOn) {
        return;
    }
    ShipSoundRecord& record = ship->soundRecord;
    soundEventChannelStopHold(ship, 1);
    // Must come before the list below. A running loop gets its short fade here and its handle
    // becomes -1, so the list passes over it; in the other order the list would cut it off hard.
    soundShipLoopStop(ship);
    for (SoundHandle* handle : {&record.activityChannel, &record.ambientChannel, &record.damageChannel,
                                &record.randomChannel, &record.gunChannel, &record.hyperspaceChannel,
                                &record.gunLoopChannel}) {
        soundEventChannelStop(handle, 0.0f);
    }
    // soundEventChannelStopHold leaves the handle in place, so it is dropped here. This also wipes
    // a mark of -2, which is why callers that want the mark write it after this call.
    record.engineChannel = -1;
}

void soundEventShipStopAll(Ship* ship)
{
    CALL_TRACE();
    soundShipStopAll(ship);
}

// Cuts both sounds and clears their handles, so a derelict that comes back into range starts its
// ambience afresh. The time of the next random sound is kept.
void soundEventDerelictStop(Derelict* derelict)
{
    soundEventChannelStop(&derelict->ambientChannel, 0.0f);
    soundEventChannelStop(&derelict->randomChannel, 0.0f);
}

void soundEventShipRemoved(Ship* ship)
{
    CALL_TRACE();
    soundShipStopAll(ship);
    // Marks the ship as out of play. soundWorldShip looks for this value and keeps the ship silent
    // while it remains in the draw list. The mark is set whether or not speech is on.
    ship->soundRecord.engineChannel = -2;
    if (!soundSpeechOn) {
        return;
    }
    speechCancelForShip(ship);
    // A ship without an owner would equal a missing local player, so the second test is needed
    // before the player's index is read below.
    if (ship->owner != universe.curPlayer || universe.curPlayer == nullptr) {
        return;
    }
    const auto* statics = static_cast<const ShipStatics*>(ship->statics);
    const int32_t player = universe.curPlayer->index;
    // A lost CryoTray gets no speech at all: it is kept out here and is no ResourceCollector
    // either.
    if (statics->isCapitalShip && ship->shipType != CryoTray) {
        speechEventRequest(nullptr, SPEECH_CapitalShipLost, statics->shipclass, -1, player, -1, 5.0f, -1);
    } else if (ship->shipType == ResourceCollector) {
        speechEventRequest(nullptr, SPEECH_CollectorLost, 0, -1, player, -1, 5.0f, -1);
    }
}

// ---- the world update -------------------------------------------------------------

// The next random sound may come after the minimum wait plus a random share
// of up to RANDOM_AMBIENCE_ADDRANDOM hundredths of a second.
static float soundRandomNextTime()
{
    float delay = RANDOM_AMBIENCE_MINFREQ;
    // The test also keeps the remainder from dividing by zero. With a tuning value of 500 the
    // remainder runs from 0 to 499 and adds 0 to 4.99 seconds to the minimum wait.
    if (RANDOM_AMBIENCE_ADDRANDOM > 0) {
        delay += float(rngNext(SOUND_RANDOM_STREAM) % uint32_t(RANDOM_AMBIENCE_ADDRANDOM)) / 100.0f;
    }
    return universe.time + delay;
}

// A random sound channel: started when free and due, freed and rescheduled
// when it has finished, updated while it plays.
static void soundRandomChannelStep(SoundHandle* channel, float* nextTime, int table, int32_t object, uint32_t event,
                                   const float* bands, int32_t pan, int32_t volume)
{
    if (*channel == -1) {
        if (universe.time > *nextTime) {
            *channel = soundEventPlayCell(table, SOUND_BANK_SHIPS, object, event, bands, -1.0f, pan, 25, volume, 0, 1);
            // When nothing could be started, the next try waits the plain minimum without drawing
            // a random number, so a cell that does not play is not tried again on every frame.
            if (*channel == -1) {
                *nextTime = universe.time + RANDOM_AMBIENCE_MINFREQ;
            }
        }
    } else if (soundhandleidle(*channel)) {
        *channel = -1;
        *nextTime = soundRandomNextTime();
    } else {
        // The due time is left alone while the sound plays. The wait is counted from the frame
        // that finds the channel idle, so long sounds do not eat into the pause between them.
        soundEventChannelUpdate(*channel, volume, pan, bands);
    }
}

static void soundWorldDerelict(Derelict* derelict, SoundWorldFrame* frame)
{
    const float distance = std::sqrt(derelict->cameraDistSq);
    // Derelicts take part in the nearest distance too, even those out of hearing range, since this
    // comes before the range test.
    soundNearestDistance = std::min(soundNearestDistance, distance);
    if (!soundEventInRange(SOUND_ROW_DERELICT, distance)) {
        soundEventDerelictStop(derelict);
        return;
    }
    // The gains written to the frame's bands serve both the ambience and the random sound below.
    const int32_t volume = soundEventSpectrumAtDistance(SOUND_ROW_DERELICT, distance, frame->bands);
    const int32_t pan = soundEventPanAngle(&derelict->position, soundEventObjectRadius(derelict), distance);
    // An idle channel is started again on the next update, so the ambience goes on as long as the
    // derelict is in range.
    if (derelict->ambientChannel == -1 || soundhandleidle(derelict->ambientChannel)) {
        derelict->ambientChannel = soundEventPlayCell(SOUND_TABLE_DERELICT, SOUND_BANK_SHIPS, derelict->derelictType, 0,
                                                      frame->bands, -1.0f, pan, 25, volume, 0, 1);
    } else {
        soundEventChannelUpdate(derelict->ambientChannel, volume, pan, frame->bands);
    }
    soundRandomChannelStep(&derelict->randomChannel, &derelict->randomNextTime, SOUND_TABLE_DERELICT,
                           derelict->derelictType, 1, frame->bands, pan, volume);
}

// The engine is silent while an idle ship drifts (the rules by its order).
static bool soundEngineSilent(Ship* ship, int32_t shipClass, float speed)
{
    // Larger ships are silent only when they do not move at all; the orders below matter to strike
    // craft alone.
    if (shipClass != CLASS_Fighter && shipClass != CLASS_Corvette) {
        return speed <= 0.0f;
    }
    const GroupOrder* order = cmdShipOrderGet(&universe.orders, ship);
    if (!order) {
        return true;
    }
    // The idle bound is the fixed 100 units. With an SFX_FLOAT_VELOCITY of 50, a fighter at speed
    // 90 would be silent without an order or in a parade, where the bound is twice 50, but heard
    // under another order, unless a playing NIS raises the bound.
    if (order->type == ORDER_NONE || order->type == ORDER_HYPERSPACE) {
        return speed <= SOUND_IDLE_SPEED;
    }
    if (order->type == ORDER_PARADE && speed <= 2.0f * SFX_FLOAT_VELOCITY) {
        return true;
    }
    return speed <= SFX_FLOAT_VELOCITY || (nisIsPlaying && speed <= SFX_NIS_FLOAT_VELOCITY);
}

// Counts the ship, works out its engine volume, and then stops, starts or updates the one engine
// channel. The counts made here are what soundWorldShip tests for the ships that follow.
static void soundWorldEngine(Ship* ship, int32_t shipClass, float distance, bool localMothership,
                             SoundWorldFrame* frame)
{
    ShipSoundRecord& record = ship->soundRecord;
    const auto* statics = static_cast<const ShipStatics*>(ship->statics);
    if (!localMothership) {
        ++frame->engines;
        frame->capitalShips += statics->isCapitalShip ? 1 : 0;
    }
    // Panned by the engine's position, while the ship's other sounds use the position of the ship
    // itself.
    const int32_t pan = soundEventPanAngle(&ship->enginePosition, soundEventObjectRadius(ship), distance);
    int32_t volume = soundEventSpectrumAtDistance(SOUND_ROW_ENGINE + shipClass, distance, frame->bands);
    const int32_t direction = soundEventHeadingAngle(ship);
    const float speed = vecLength(&ship->velocity);
    if (distance < soundNearestDistance) {
        soundNearestDistance = distance;
        soundNearestMoving = speed > SFX_FLOAT_VELOCITY ? 1 : 0;
    }
    const bool fighter = shipClass == CLASS_Fighter;
    const bool corvette = shipClass == CLASS_Corvette;
    float pitch = 1.0f;
    if (fighter || corvette) {
        // Only strike craft have their engine muffled by the occlusion: a volume of 80 with an
        // occlusion of 0.25 becomes 60. It was stored in the record earlier in the same update.
        volume = int32_t(float(volume) * (1.0f - record.occlusion));
        pitch = fighter ? std::min(FIGHTER_VELOCITY_LOWPITCH, FIGHTER_VELOCITY_HIGHPITCH)
                        : std::min(CORVETTE_VELOCITY_LOWPITCH, CORVETTE_VELOCITY_HIGHPITCH);
    }
    // State 2 lets an engine sound at any speed. Once the ship is faster than SFX_FLOAT_VELOCITY
    // the state becomes 4 below, and from then on the silence rules apply to it again.
    if (record.engineState != 2 && soundEngineSilent(ship, shipClass, speed)) {
        volume = 0;
    }
    // Reached through distance, occlusion or the silence rules alike. The ship has been counted
    // already, so a silent one still uses up a place.
    if (volume <= 0) {
        if (soundHandleHeld(record.engineChannel)) {
            soundEventChannelStopHold(ship, 1);
        }
        return;
    }
    if (record.engineChannel == -1 || soundhandleidle(record.engineChannel)) {
        // Only a pitch above 1.0 is passed on, at the start and in later updates; otherwise -1
        // goes to the play call and the channel's pitch is not set.
        const bool raised = pitch > 1.0f;
        record.engineChannel = soundEventPlayCell(SOUND_TABLE_SHIP_COMMON, SOUND_BANK_SHIPS, ship->shipType, 0,
                                                  frame->bands, raised ? pitch : -1.0f, pan,
                                                  raised ? (corvette ? 99 : 98) : 100, volume, 1, 1);
    } else {
        if (record.engineState == 2 && speed > SFX_FLOAT_VELOCITY) {
            record.engineState = 4;
        }
        soundEventChannelUpdate(record.engineChannel, volume, pan, frame->bands);
        if (pitch > 1.0f) {
            soundchannelpitch(record.engineChannel, pitch);
        }
    }
    // Done after a start as well as after an update, so that the heading shapes the sound from its
    // first frame. Larger ships have no such directional change.
    if (fighter) {
        soundchannelshape(record.engineChannel, soundDirectionTable, direction, FIGHTER_DOPPLER_HIGH,
                          FIGHTER_DOPPLER_LOW, FIGHTER_DOPPLER_USEVELOCITY ? pitch : 1.0f, FIGHTER_DOPPLER_SCALE);
    } else if (corvette) {
        soundchannelshape(record.engineChannel, soundDirectionTable, direction, CORVETTE_DOPPLER_HIGH,
                          CORVETTE_DOPPLER_LOW, CORVETTE_DOPPLER_USEVELOCITY ? pitch : 1.0f, CORVETTE_DOPPLER_SCALE);
    }
}

// The activity loop a ship of its type plays now, 0 for none; its volume
// and bands may replace the ship's and it may only go on rather than start.
struct SoundActivity {
    uint32_t event;
    int32_t fromLoopStart;
    // False for a collector whose beam is on while it has no collect order: a running loop is
    // still updated, but once idle it is not started again.
    bool mayStart;
};

// Missing or short type data reads as 0, which the callers take as a field switched off. The copy
// avoids reading an int through a pointer that may not be aligned for it.
static int32_t soundTypeDataWord(const Ship* ship)
{
    if (!ship->typeData || ship->typeDataSize < int32_t(sizeof(int32_t))) {
        return 0;
    }
    int32_t word;
    std::memcpy(&word, ship->typeData, sizeof word);
    return word;
}

// May overwrite the caller's volume and the frame's bands, but only in cases that return an event.
// When it returns none both still describe the ship itself, and the ambience and damage sounds
// rely on that.
static SoundActivity soundActivityOf(Ship* ship, int32_t shipClass, float distance, int32_t* volume,
                                     SoundWorldFrame* frame)
{
    SoundActivity none{0, 1, true};
    switch (ship->shipType) {
    case AdvanceSupportFrigate:
    case RepairCorvette:
        return ship->beamEffect ? SoundActivity{SOUND_REPAIR_BEAM, 1, true} : none;
    case CloakGenerator:
        // The cloak field is heard only from the local player's own generators.
        return soundTypeDataWord(ship) && ship->owner == universe.curPlayer ? SoundActivity{SOUND_CLOAK_FIELD, 1, true}
                                                                             : none;
    case GravWellGenerator:
        // The field has a distance row of its own, so within the ship's range it can still be out
        // of hearing; the ordinary ambience is played then.
        if (!soundTypeDataWord(ship) || !soundEventInRange(SOUND_ROW_GRAVWELL, distance)) {
            return none;
        }
        *volume = int32_t(float(soundEventSpectrumAtDistance(SOUND_ROW_GRAVWELL, distance, frame->bands)) *
                          (1.0f - ship->soundRecord.occlusion));
        return {SOUND_GRAVWELL_FIELD, 0, true};
    case ResourceCollector: {
        if (!ship->beamEffect) {
            return none;
        }
        const GroupOrder* order = cmdShipOrderGet(&universe.orders, ship);
        const bool collecting = order && order->type == ORDER_COLLECT;
        const bool asteroid = collecting && order->resourceTarget && order->resourceTarget->objtype == OBJ_AsteroidType;
        return {asteroid ? SOUND_HARVEST_ASTEROID : SOUND_HARVEST_OTHER, 1, collecting};
    }
    case SalCapCorvette: {
        const SalCapData* salvage = salCapDataGet(ship);
        // The caller has tested the ship row only; the salvage beam must also lie within the row
        // of the ship's engine class.
        if (!salvage || salvage->salCapState != 1 || !soundEventInRange(SOUND_ROW_ENGINE + shipClass, distance)) {
            return none;
        }
        *volume = int32_t(float(*volume) * (1.0f - ship->soundRecord.occlusion));
        return {SOUND_SALVAGE_BEAM, 1, true};
    }
    default:
        return none;
    }
}

// The damage sound: only the nearest damaged ship of a frame has one, its
// event following the health ratio.
static void soundWorldDamage(Ship* ship, int32_t volume, int32_t pan, SoundWorldFrame* frame)
{
    ShipSoundRecord& record = ship->soundRecord;
    // A nearer ship took the damage sound this frame, so one still playing here fades out. With
    // its handle cleared, this ship starts anew when it is next the nearest.
    if (frame->damageTaken && record.damageChannel != -1) {
        soundEventChannelStop(&record.damageChannel, 0.5f);
    }
    uint32_t event = SOUND_SHIP_AMBIENCE;
    if (SFX_DAMAGERATIO_ENABLE && !frame->damageTaken) {
        const float ratio = ship->health * ship->statics->inverseHealth;
        // Bounds belong to the worse level. With ratios of 0.75, 0.5 and 0.25, a health of 0.6
        // gives light, exactly 0.5 medium and exactly 0.25 heavy. A ship at 0.75 or more leaves
        // the frame's sound to the next one.
        if (ratio < SFX_DAMAGERATIO_LIGHT) {
            event = ratio > SFX_DAMAGERATIO_MEDIUM  ? SOUND_SHIP_DAMAGE_LIGHT
                    : ratio > SFX_DAMAGERATIO_HEAVY ? SOUND_SHIP_DAMAGE_MEDIUM
                                                    : SOUND_SHIP_DAMAGE_HEAVY;
            frame->damageTaken = true;
        }
    }
    const bool chosen = event != SOUND_SHIP_AMBIENCE;
    const auto play = [&] {
        return soundEventPlayCell(SOUND_TABLE_SHIP_COMMON, SOUND_BANK_SHIPS, ship->shipType, event, frame->bands,
                                  -1.0f, pan, 25, volume, 0, 1);
    };
    if (record.damageChannel == -1 || soundhandleidle(record.damageChannel)) {
        record.damageChannel = chosen ? play() : -1;
        record.damageEvent = int32_t(event);
        return;
    }
    // With no event chosen, a sound still playing is neither stopped nor updated; its handle is
    // cleared above once the channel is idle.
    if (!chosen) {
        return;
    }
    // The health level changed: the old sound fades for 0.4 seconds under the new one, so the two
    // overlap instead of leaving a gap.
    if (uint32_t(record.damageEvent) != event) {
        if (uint32_t(record.damageEvent) != SOUND_SHIP_AMBIENCE) {
            soundchannelstop(record.damageChannel, 0.4f);
        }
        record.damageChannel = play();
        record.damageEvent = int32_t(event);
    }
    soundEventChannelUpdate(record.damageChannel, volume, pan, frame->bands);
}

static void soundWorldShipSounds(Ship* ship, int32_t shipClass, float distance, SoundWorldFrame* frame)
{
    ShipSoundRecord& record = ship->soundRecord;
    const int32_t row = SOUND_ROW_SHIP + shipClass;
    // The engine, the turrets and the gun loop are missing from this list because each is tested
    // against a distance row of its own.
    if (!soundEventInRange(row, distance)) {
        for (SoundHandle* handle : {&record.activityChannel, &record.ambientChannel, &record.damageChannel,
                                    &record.randomChannel, &record.hyperspaceChannel}) {
            soundEventChannelStop(handle, 0.0f);
        }
        return;
    }
    int32_t volume = int32_t(float(soundEventSpectrumAtDistance(row, distance, frame->bands)) *
                             (1.0f - record.occlusion));
    const int32_t pan = soundEventPanAngle(&ship->position, soundEventObjectRadius(ship), distance);
    const SoundActivity activity = soundActivityOf(ship, shipClass, distance, &volume, frame);
    // An activity loop replaces the ambience, random and damage sounds. Since soundWorldDamage is
    // not called then, a damaged ship that is busy leaves the frame's damage sound to one farther
    // away.
    if (activity.event != 0) {
        if (record.activityChannel == -1 || soundhandleidle(record.activityChannel)) {
            record.activityChannel = activity.mayStart
                                         ? soundEventPlayCell(SOUND_TABLE_SHIP, SOUND_BANK_SHIPS, 0, activity.event,
                                                              frame->bands, -1.0f, pan, 100, volume,
                                                              activity.fromLoopStart, 1)
                                         : -1;
        } else {
            soundEventChannelUpdate(record.activityChannel, volume, pan, frame->bands);
        }
        for (SoundHandle* handle : {&record.ambientChannel, &record.randomChannel, &record.damageChannel}) {
            soundEventChannelStop(handle, 0.0f);
        }
    } else {
        soundEventChannelStop(&record.activityChannel, 0.5f);
        soundWorldDamage(ship, volume, pan, frame);
        if (record.ambientChannel == -1 || soundhandleidle(record.ambientChannel)) {
            record.ambientChannel = soundEventPlayCell(SOUND_TABLE_SHIP_COMMON, SOUND_BANK_SHIPS, ship->shipType,
                                                       SOUND_SHIP_AMBIENCE, frame->bands, -1.0f, pan, 25, volume, 0, 1);
        } else {
            soundEventChannelUpdate(record.ambientChannel, volume, pan, frame->bands);
        }
        soundRandomChannelStep(&record.randomChannel, &record.randomNextTime, SOUND_TABLE_SHIP_COMMON, ship->shipType,
                               SOUND_SHIP_RANDOM, frame->bands, pan, volume);
    }
    // Independent of the activity above, so a hyperspace sound may play over either branch.
    const ShipHyperspaceRecord* hyperspace = spShipHyperspaceRecord(ship);
    const bool ownInCampaign = singlePlayerGame && ship->owner == universe.curPlayer;
    // Nothing here stops the sound when the window leaves states 3 and 4; it plays on until it
    // ends or the ship goes out of range or is silenced.
    if (hyperspace && !ownInCampaign && (hyperspace->windowState == 3 || hyperspace->windowState == 4)) {
        const uint32_t event = hyperspace->windowState == 3 ? SOUND_HYPERSPACE_LEAVING : SOUND_HYPERSPACE_ARRIVING;
        if (record.hyperspaceChannel == -1 || soundhandleidle(record.hyperspaceChannel)) {
            record.hyperspaceChannel = soundEventPlayCell(SOUND_TABLE_SHIP, SOUND_BANK_SHIPS, 0, event, frame->bands,
                                                          -1.0f, pan, 100, volume, 1, 1);
        } else {
            soundEventChannelUpdate(record.hyperspaceChannel, volume, pan, frame->bands);
        }
    }
}

// The sound type of the ship's first gun, -1 without guns.
static int32_t soundFirstGunType(const Ship* ship)
{
    const auto* guns = static_cast<const ShipGunSet*>(ship->guns);
    if (!guns || guns->numGuns < 1 || !guns->guns[0].gunstatic) {
        return -1;
    }
    return guns->guns[0].gunstatic->SoundType;
}

// Starts no sound: it only stops or updates the turning sounds whose handles are stored in the
// guns. The first gun's type picks the distance row for the whole set.
static void soundWorldTurrets(Ship* ship, float distance, SoundWorldFrame* frame)
{
    const int32_t type = soundFirstGunType(ship);
    if (type < 0) {
        return;
    }
    auto* guns = static_cast<ShipGunSet*>(ship->guns);
    const int32_t row = SOUND_ROW_GUN_OTHER + type;
    if (!soundEventInRange(row, distance)) {
        for (int32_t i = 0; i < guns->numGuns; ++i) {
            if (guns->guns[i].turnSoundHandle != -1) {
                soundchannelstop(guns->guns[i].turnSoundHandle, 0.0f);
            }
        }
        return;
    }
    const int32_t volume = int32_t(float(soundEventSpectrumAtDistance(row, distance, frame->bands)) *
                                   (1.0f - ship->soundRecord.occlusion));
    const int32_t pan = soundEventPanAngle(&ship->position, soundEventObjectRadius(ship), distance);
    for (int32_t i = 0; i < guns->numGuns; ++i) {
        const SoundHandle handle = guns->guns[i].turnSoundHandle;
        if (handle != -1 && !soundhandleidle(handle)) {
            // A volume of zero is not passed on, so the channel keeps its last level while pan and
            // bands still follow the ship.
            if (volume > 0) {
                soundchannelvolume(handle, int16_t(volume), 0.0f);
            }
            soundchannelpan(handle, int16_t(pan), 0.0f);
            soundchanneleqset(handle, frame->bands);
        }
    }
}

static void soundWorldGunLoop(Ship* ship, float distance, SoundWorldFrame* frame)
{
    ShipSoundRecord& record = ship->soundRecord;
    if (!record.gunLoopOn) {
        return;
    }
    const int32_t pan = soundEventPanAngle(&ship->position, soundEventObjectRadius(ship), distance);
    const int32_t type = soundFirstGunType(ship);
    const int32_t row = SOUND_ROW_GUN_FIRE + type;
    if (type < 0 || !soundEventInRange(row, distance)) {
        // The loop's flag stays set here, so the loop starts again by itself when the ship comes
        // back into range. The attack phase test below clears the flag instead.
        soundEventChannelStop(&record.gunLoopChannel, 0.0f);
        return;
    }
    if (ship->attackPhase == 3) {
        soundShipLoopStop(ship);
        return;
    }
    // Gun fire is muffled by only half the occlusion: a volume of 100 with an occlusion of 0.5
    // becomes 75, where the ship's other sounds would fall to 50.
    const int32_t volume = int32_t(float(soundEventSpectrumAtDistance(row, distance, frame->bands)) *
                                   (1.0f - record.occlusion * 0.5f));
    // A volume below 1 also takes the update branch, so that no loop is started silent.
    if ((record.gunLoopChannel != -1 && !soundhandleidle(record.gunLoopChannel)) || volume < 1) {
        soundEventChannelUpdate(record.gunLoopChannel, volume, pan, frame->bands);
    } else {
        record.gunLoopChannel = soundEventPlayCell(SOUND_TABLE_GUN, SOUND_BANK_GUNS, type, 2, frame->bands, -1.0f, pan,
                                                   100, volume, 1, 1);
    }
}

static void soundWorldShip(Ship* ship, SoundWorldFrame* frame)
{
    ShipSoundRecord& record = ship->soundRecord;
    const int32_t shipClass = soundEventShipClass(ship);
    const float distance = std::sqrt(ship->cameraDistSq);
    const bool fighter = shipClass == CLASS_Fighter;
    const bool corvette = shipClass == CLASS_Corvette;
    // Must be set before the steps below, which read it from the record to lower their volumes.
    record.occlusion = rndShipScreenShare(ship, fighter ? 5.0f : corvette ? 2.2f : 0.4f);
    const bool localMothership =
        shipClass == CLASS_Mothership && ship->owner == universe.curPlayer && universe.curPlayer != nullptr;
    // With five ships counted and one of them a capital ship, a fighter stops here while a frigate
    // goes on. With three capital ships counted the frigate stops as well.
    if ((frame->engines >= SOUND_HEARD_ENGINES && (fighter || corvette)) ||
        (frame->capitalShips >= SOUND_HEARD_CAPITAL_SHIPS && !localMothership)) {
        for (SoundHandle* handle : {&record.engineChannel, &record.ambientChannel, &record.damageChannel, &record.activityChannel,
                                    &record.randomChannel, &record.gunChannel, &record.hyperspaceChannel}) {
            soundEventChannelStop(handle, 0.0f);
        }
        // The gun loop is left out of the list, so ships silenced by the limits can still be heard
        // firing.
        soundWorldGunLoop(ship, distance, frame);
        return;
    }
    if (record.engineChannel == -2) {
        // A ship that left play stays silent, and marked, while it is listed.
        soundShipStopAll(ship);
        // soundShipStopAll has just reset the handle to -1, so the mark is written again; without
        // it the ship would sound again on the next frame.
        record.engineChannel = -2;
        return;
    }
    if (soundEventInRange(SOUND_ROW_ENGINE + shipClass, distance)) {
        soundWorldEngine(ship, shipClass, distance, localMothership, frame);
    } else {
        soundEventChannelStopHold(ship, 1);
    }
    soundWorldShipSounds(ship, shipClass, distance, frame);
    soundWorldTurrets(ship, distance, frame);
    soundWorldGunLoop(ship, distance, frame);
}

void soundEventWorldTick()
{
    // Comes before the early returns so that the reader thread's reports are printed even while
    // sound events are held.
    soundstreamreportsflush();
    if (!soundEventStarted || soundEventHold) {
        return;
    }
    // Music is updated even when the world is not shown, so this has to stay above that test.
    musicFrameUpdate();
    if (!soundEventWorldShown()) {
        return;
    }
    // Larger than the distances met in play, so the first object heard becomes the nearest.
    soundNearestDistance = 1e21f;
    soundNearestMoving = 0;
    SoundWorldFrame frame{};
    // Starts at the tail because the nearest objects are there; the limits and the single damage
    // sound depend on that order. The switch is tested for each object, so turning effects off
    // ends the walk.
    for (ListNode* node = universe.drawList.tail; node != nullptr && soundEffectsOn; node = node->prev) {
        auto* object = static_cast<UnivObject*>(node->object);
        if (object->objtype == OBJ_DerelictType) {
            soundWorldDerelict(static_cast<Derelict*>(object), &frame);
        } else if (object->objtype == OBJ_ShipType) {
            soundWorldShip(static_cast<Ship*>(object), &frame);
        }
    }
}
