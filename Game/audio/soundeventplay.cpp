// Sound events: choosing a sample, the distance curves, pan and direction, and
// playing an event by its family's rules.
#include <algorithm>
#include <cmath>

#include "audio/soundevent.h"
#include "audio/soundeventlocal.h"
#include "core/debug.h"
#include "core/rng.h"
#include "core/vecmath.h"
#include "ingame/mr.h"
#include "ingame/sm.h"
#include "render/camera.h"
#include "universe/gun.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdraw.h"

// The random stream of the variations, ambience and voice choice.
static constexpr int SOUND_RANDOM_STREAM = 11;
// Pan radius of explosions and special hits.
static constexpr float SOUND_BLAST_RADIUS = 500.0f;
// Degrees per radian (180 / pi); the angle helpers below multiply the result of mathAcos by it.
static constexpr float SOUND_DEGREES = 57.29578f;

// ---- choosing a sample ---------------------------------------------------------

int32_t soundEventLookup(const SoundEventTable* table, int32_t object, uint32_t event)
{
    // The highest object number is itself valid, so a table with highest 4 holds five objects, 0
    // to 4.
    if (!table || !table->bytes || object < 0 || object > table->highest) {
        return -1;
    }
    const int64_t words = table->size / 2;
    // The result counts words from word 7. With V = 4 and E = 3, object 2 and event index 1 give 5
    // x (1 + 2 x 3) = 35, so the count is word 42 of the file and the samples start at word 43.
    // Masking the event lets callers pass the full number: 0x401 means index 1. The 64-bit
    // arithmetic keeps large header values from overflowing before the bounds check.
    const int64_t cell = int64_t(table->variations + 1) * (int64_t(event & 0xFF) + int64_t(object) * table->events);
    if (7 + cell >= words) {
        return -1;
    }
    const uint8_t* n = table->bytes + 2 * (7 + cell);
    // The two bytes are joined low byte first, so the result does not depend on the machine's byte
    // order or on alignment; the cast through int16_t restores the sign.
    const int32_t count = int16_t(uint16_t(n[0] | n[1] << 8));
    int64_t result = cell + 1;
    // The stream advances only when there is a real choice. Drawing for single-variation cells too
    // would shift every later result taken from stream 11.
    if (count > 1) {
        result += rngNext(SOUND_RANDOM_STREAM) % uint32_t(count);
    }
    // The count word can be the last one in the file while the chosen sample word lies past its
    // end, so the final index is checked again.
    return 7 + result < words ? int32_t(result) : -1;
}

int32_t soundEventSample(const SoundEventTable* table, int32_t object, uint32_t event)
{
    const int32_t index = soundEventLookup(table, object, event);
    if (index < 0) {
        return -1;
    }
    // The index is relative to word 7, so the header's seven words are added back before it
    // becomes a byte offset.
    const uint8_t* word = table->bytes + 2 * (7 + index);
    return int16_t(uint16_t(word[0] | word[1] << 8));
}

SoundHandle soundEventPlayCell(int table, int bank, int32_t object, uint32_t event, const float* bands, float pitch,
                               int32_t pan, int32_t priority, int32_t volume, int32_t fromLoopStart, int32_t fadeIn)
{
    const int32_t sample = soundEventSample(&soundEventTables[table], object, event);
    // Catches a failed look-up as well as a negative number stored in the cell; in both cases the
    // bank is not touched.
    if (sample < 0) {
        return -1;
    }
    return soundbankplay(&soundEventBanks[bank], sample, nullptr, bands, pitch, int16_t(pan), priority, volume,
                         fromLoopStart, fadeIn, 0);
}

void soundEventChannelUpdate(SoundHandle handle, int32_t volume, int32_t pan, const float* bands)
{
    // Capping before the cast keeps a large volume from wrapping to a negative 16-bit value.
    soundchannelvolume(handle, int16_t(std::min(volume, 32767)), 0.0f);
    soundchannelpan(handle, int16_t(pan), 0.0f);
    soundchanneleqset(handle, bands);
}

int32_t soundEventShipClass(const Ship* ship)
{
    // The two special types are decided from shipType before the statics are read. The class
    // returned is added to a row base such as SOUND_ROW_SHIP, so it also selects the distance
    // curve.
    if (ship->shipType == MiningBase) {
        return CLASS_Mothership;
    }
    if (ship->shipType == ResearchStation) {
        return CLASS_Carrier;
    }
    return static_cast<const ShipStatics*>(ship->statics)->shipclass;
}

float soundEventObjectRadius(const UnivObject* object)
{
    // A radius of 0 turns off the centring zone of soundEventPanAngle, so an object without
    // statics is panned at any distance.
    return object->statics ? object->statics->collision.approxRadius : 0.0f;
}

bool soundEventWorldShown()
{
    return !smOpen && mrSceneShown;
}

// ---- distance curves -----------------------------------------------------------------

// The point of the row that decides audibility: the third, or the last of a shorter row.
static int32_t soundAudiblePoint(int32_t row)
{
    // With 5 points per row, row 3 gives 3 x 5 + 2 = 17; with a single point the offset is 0.
    // Callers must rule out points == 0 first, because the offset would then be -1.
    return row * soundCurves.points + std::min(2, soundCurves.points - 1);
}

int32_t soundEventInRange(int32_t row, float distance)
{
    // Absent or refused curves have 0 points, so every distance counts as out of range and the
    // sounds gated by this test stay silent.
    if (soundCurves.points == 0 || row < 0 || row >= soundCurves.rows) {
        return 0;
    }
    return distance <= float(soundCurves.range[soundAudiblePoint(row)]) ? 1 : 0;
}

int32_t soundEventInRangeSq(int32_t row, float distanceSquared)
{
    if (soundCurves.points == 0 || row < 0 || row >= soundCurves.rows) {
        return 0;
    }
    const float limit = float(soundCurves.range[soundAudiblePoint(row)]);
    // Comparing squares lets a caller that holds cameraDistSq test the range without taking a
    // root.
    return distanceSquared <= limit * limit ? 1 : 0;
}

// The point j of the row with distance <= R[j] and the fraction of the way
// back to the point before it; -1 beyond the last point.
static int32_t soundCurvePoint(int32_t row, float distance, float* fraction)
{
    const SoundCurves& c = soundCurves;
    const int32_t k = row * c.points;
    // The distances increase along a row, so the first point at or beyond the distance closes the
    // right segment. For points at 100 and 300, a distance of 250 gives j = 1 and a fraction of
    // (300 - 250) / 200 = 0.25. The segment before the first point starts at distance 0.
    for (int32_t j = 0; j < c.points; ++j) {
        if (distance <= float(c.range[k + j])) {
            *fraction = (float(c.range[k + j]) - distance) * c.reciprocalSpan[k + j];
            return j;
        }
    }
    return -1;
}

int32_t soundEventSpectrumAtDistance(int32_t row, float distance, float* bands)
{
    const SoundCurves& c = soundCurves;
    if (c.points == 0 || row < 0 || row >= c.rows) {
        return 0;
    }
    float fraction = 0.0f;
    const int32_t j = soundCurvePoint(row, distance, &fraction);
    if (j < 0) {
        std::copy_n(soundFlatBands, DSP_BANDS, bands);
        return 0;
    }
    const int32_t k = row * c.points + j;
    // The slope is the previous value minus this one, so the fraction leads back towards the
    // nearer, usually louder point: volumes 200 then 120 with fraction 0.25 give 120 + 80 x 0.25 =
    // 140. The effects volume is already applied here, so callers must not multiply by it again,
    // and the threshold below judges the level after the option.
    float volume = (float(c.volume[k]) + float(c.volumeSlope[k]) * fraction) * soundSettings.effectsVolume;
    if (volume < SFX_MIN_PERCEPTABLE_VOL) {
        return 0;
    }
    volume = std::min(volume, 255.0f);
    for (int32_t b = 0; b < DSP_BANDS; ++b) {
        // The gains are indexed by the point j alone, not by k, because all rows share one
        // spectrum per point number. Bands the file does not supply stay at gain 1.
        bands[b] = b < c.bands ? c.gains[j * c.bands + b] + c.bandSlope[j * c.bands + b] * fraction : 1.0f;
    }
    return int32_t(volume);
}

int32_t soundEventVolumeAtDistance(int32_t row, float distance)
{
    // Scratch space only; the spectrum function needs somewhere to write its bands.
    float bands[DSP_BANDS];
    return soundEventSpectrumAtDistance(row, distance, bands);
}

void soundEventBandsAtDistance(int32_t row, float distance, float* bands)
{
    soundEventSpectrumAtDistance(row, distance, bands);
}

int32_t soundEventVolumeLinearAtDistance(int32_t row, float distance)
{
    const SoundCurves& c = soundCurves;
    if (c.points == 0 || row < 0 || row >= c.rows) {
        return 0;
    }
    float fraction = 0.0f;
    const int32_t j = soundCurvePoint(row, distance, &fraction);
    // Beyond the third point this returns silence, matching the audibility limit of
    // soundEventInRange even when the row has more points.
    if (j < 0 || j > 2) {
        return 0;
    }
    const int32_t k = row * c.points + j;
    // Scaled by the script's factor instead of the effects volume option, and without the
    // perceptible-volume threshold, so this value differs from soundEventVolumeAtDistance for the
    // same distance.
    const float volume = (float(c.volume[k]) + float(c.volumeSlope[k]) * fraction) * SFX_VOL_FACTOR;
    return volume > 0.0f ? int32_t(std::min(volume, 255.0f)) : 0;
}

// ---- pan and direction ---------------------------------------------------------------

static Vector3 soundSub(const Vector3& a, const Vector3& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

int32_t soundEventPanAngle(const Vector3* point, float radius, float distance)
{
    const Camera* camera = camCurrent;
    // Close to a large object the direction to its centre swings quickly, so the sound stays
    // centred. With a radius of 500 this covers everything nearer than 1000 units.
    if (distance < 2.0f * radius || !camera) {
        return 0;
    }
    Vector3 f = soundSub(camera->lookatpoint, camera->eyeposition);
    const Vector3 v = soundSub(*point, camera->eyeposition);
    Vector3 r;
    vecCross(&r, &f, &camera->upvector);
    const float rr = vecDot(&r, &r);
    // The side vector vanishes when the camera looks along its up vector or its look-at point
    // equals the eye; this return avoids dividing by zero below.
    if (rr == 0.0f) {
        return 0;
    }
    const float a = vecDot(&f, &v);
    // Only the sign of t decides left or right at the end: positive lies on the side of r, the
    // camera's right.
    const float t = vecDot(&v, &r) / rr;
    Vector3 p = {f.x * a + r.x * t, f.y * a + r.y * t, f.z * a + r.z * t};
    // A point straight above or below the eye has no part in the plane of f and r, and so no angle
    // to measure.
    if (vecDot(&p, &p) == 0.0f) {
        return 0;
    }
    vecUnitize(&p);
    vecUnitize(&f);
    // Rounding can push the product of two unit vectors slightly past 1, where the arc cosine is
    // undefined.
    const float c = std::clamp(vecDot(&f, &p), -1.0f, 1.0f);
    const float angle = mathAcos(c) * SOUND_DEGREES;
    // The cast drops the fraction towards zero on both sides: 30.7 becomes 30 and -30.7 becomes
    // -30.
    return int32_t(t < 0.0f ? -angle : angle);
}

int32_t soundEventHeadingAngle(const Ship* ship)
{
    const Camera* camera = camCurrent;
    if (!camera) {
        return 0;
    }
    Vector3 u = soundSub(camera->eyeposition, ship->position);
    // With the eye exactly at the ship's position there is no direction to normalise, so the angle
    // counts as straight ahead.
    if (vecDot(&u, &u) == 0.0f) {
        return 0;
    }
    vecUnitize(&u);
    // The third column of the rotation matrix is the ship's heading. The clamped result stays
    // within 0..180, which suits the 181 entries of soundDirectionTable.
    const Vector3 h = {ship->rotation.m13, ship->rotation.m23, ship->rotation.m33};
    return int32_t(mathAcos(std::clamp(vecDot(&u, &h), -1.0f, 1.0f)) * SOUND_DEGREES);
}

// ---- playing ---------------------------------------------------------------------------

// The volume of the curve row scaled by a factor, truncated.
static int32_t soundScaled(int32_t volume, float factor)
{
    return int32_t(float(volume) * factor);
}

static bool soundIsStrikeCraft(int32_t shipClass)
{
    return shipClass == CLASS_Fighter || shipClass == CLASS_Corvette;
}

static SoundHandle soundPlayInterface(uint32_t index)
{
    // Indices above 5 are ordinary interface sounds, played at the full effects level; 0 to 5 are
    // the ambience loops, where a new one replaces the old.
    if (index > 5) {
        return soundEventPlayCell(SOUND_TABLE_UI, SOUND_BANK_UI, 0, index, nullptr, -1.0f, 0, 100,
                                  int32_t(soundSettings.effectsVolume * 255.0f), 0, 0);
    }
    // The old loop must be stopped before its handle is overwritten, or nothing could stop it
    // later through soundUiAmbience.
    soundchannelstop(soundUiAmbience, 0.5f);
    soundUiAmbience = soundEventPlayCell(SOUND_TABLE_UI, SOUND_BANK_UI, 0, index, nullptr, -1.0f, 0, 101,
                                         int32_t(SFX_AMBIENT_VOLUME * soundSettings.effectsVolume), 0, 1);
    // The loop's handle stays in soundUiAmbience, and the caller gets -1 even when the ambience
    // started.
    return -1;
}

static SoundHandle soundPlayShipCommon(Ship* ship, uint32_t event, float distance)
{
    ShipSoundRecord& record = ship->soundRecord;
    const int32_t shipClass = soundEventShipClass(ship);
    // The engine row decides audibility for every event of this family, also for those that take
    // their volume from SOUND_ROW_SHIP below.
    if (!soundEventInRange(SOUND_ROW_ENGINE + shipClass, distance)) {
        return -1;
    }
    float bands[DSP_BANDS];
    int32_t volume;
    int32_t priority;
    const bool engine = event == SOUND_SHIP_ENGINE;
    if (engine) {
        // A ship has one engine channel; while the record holds a handle, a second start is
        // refused.
        if (record.engineChannel != -1) {
            return -1;
        }
        record.engineState = 2;
        priority = shipClass == CLASS_Corvette ? 99 : shipClass == CLASS_Fighter ? 98 : 100;
        volume = soundEventSpectrumAtDistance(SOUND_ROW_ENGINE + shipClass, distance, bands);
        // Occlusion weakens the engines of fighters and corvettes only; the other events of this
        // family are weakened for every class.
        if (soundIsStrikeCraft(shipClass)) {
            volume = soundScaled(volume, 1.0f - record.occlusion);
        }
    } else {
        priority = -1;
        volume = soundScaled(soundEventSpectrumAtDistance(SOUND_ROW_SHIP + shipClass, distance, bands),
                             1.0f - record.occlusion);
    }
    const int32_t pan = soundEventPanAngle(&ship->position, soundEventObjectRadius(ship), distance);
    SoundHandle handle = -1;
    if (ship->shipType < soundEventTables[SOUND_TABLE_SHIP_COMMON].highest) {
        handle = soundEventPlayCell(SOUND_TABLE_SHIP_COMMON, SOUND_BANK_SHIPS, ship->shipType, event, bands, -1.0f,
                                    pan, priority, volume, 0, 1);
    }
    // Only the engine's handle is recorded here; for the other events the caller must keep the
    // returned handle. When no engine sample started, the state set above is taken back to -1.
    if (engine) {
        record.engineChannel = handle;
        if (handle == -1) {
            record.engineState = -1;
        }
    }
    return handle;
}

static SoundHandle soundPlayShip(Ship* ship, uint32_t event, float distance)
{
    const int32_t shipClass = soundEventShipClass(ship);
    // These two events ignore distance: no range test, flat bands, and a volume from the script
    // scaled by the effects option.
    const bool fixedVolume = event == SOUND_SHIP_AMBIENT_VOLUME || event == SOUND_MOTHERSHIP_HYPERSPACE;
    float bands[DSP_BANDS];
    int32_t volume = 0;
    if (fixedVolume) {
        std::copy_n(soundFlatBands, DSP_BANDS, bands);
        volume = int32_t(float(event == SOUND_MOTHERSHIP_HYPERSPACE ? SFX_HYPERSPACE_VOLUME : SFX_AMBIENT_VOLUME) *
                         soundSettings.effectsVolume);
    } else if (soundEventInRange(SOUND_ROW_ENGINE + shipClass, distance)) {
        volume = soundEventSpectrumAtDistance(SOUND_ROW_ENGINE + shipClass, distance, bands);
    } else {
        return -1;
    }
    const bool hyperspace = event == SOUND_HYPERSPACE_LEAVING || event == SOUND_HYPERSPACE_ARRIVING;
    // The hyperspace sounds are not tied to a direction: pan 0, flat bands and the higher priority
    // of 100 instead of 50.
    const bool centred = hyperspace || event == SOUND_MOTHERSHIP_HYPERSPACE;
    const int32_t pan = centred ? 0 : soundEventPanAngle(&ship->position, soundEventObjectRadius(ship), distance);
    const SoundHandle handle = soundEventPlayCell(SOUND_TABLE_SHIP, SOUND_BANK_SHIPS, 0, event, centred ? nullptr : bands,
                                                  -1.0f, pan, centred ? 100 : 50, volume, 0, 1);
    // The mothership's hyperspace sound is not stored in the record; its handle reaches only the
    // caller.
    if (hyperspace) {
        ship->soundRecord.hyperspaceChannel = handle;
    }
    return handle;
}

static SoundHandle soundPlayGun(Ship* ship, uint32_t event, const ShipGun* gun, float distance)
{
    const int32_t type = gun->gunstatic ? gun->gunstatic->SoundType : -1;
    if (type < 0 || type >= soundEventTables[SOUND_TABLE_GUN].highest) {
        return -1;
    }
    ShipSoundRecord& record = ship->soundRecord;
    const bool fire = event == SOUND_GUN_FIRE || event == SOUND_GUN_LOOP;
    // Firing and the other gun events use separate blocks of curves: sound type 3 reads row 21 for
    // firing and row 39 otherwise.
    const int32_t row = (fire ? SOUND_ROW_GUN_FIRE : SOUND_ROW_GUN_OTHER) + type;
    if (!soundEventInRange(row, distance)) {
        return -1;
    }
    // The loop is refused as long as the record holds its handle, so the handle must be reset to
    // -1 before it can start again. The other gun events wait until the ship's last shot has
    // become idle, which limits a ship to one shot sound at a time.
    if (event == SOUND_GUN_LOOP ? record.gunLoopChannel != -1 : !soundhandleidle(record.gunChannel)) {
        return -1;
    }
    float bands[DSP_BANDS];
    const int32_t curve = soundEventSpectrumAtDistance(row, distance, bands);
    // The loop feels only half the occlusion: at 0.5, a curve volume of 200 gives 150 for the loop
    // and 100 for a single shot.
    const float occlusion = event == SOUND_GUN_LOOP ? record.occlusion * 0.5f : record.occlusion;
    const int32_t volume = soundScaled(curve, 1.0f - occlusion);
    const int32_t priority = event == SOUND_GUN_LOOP ? 100 : event == SOUND_GUN_FIRE ? 75 : -1;
    const int32_t pan = soundEventPanAngle(&ship->position, soundEventObjectRadius(ship), distance);
    if (event == SOUND_GUN_LOOP) {
        record.gunLoopOn = 1;
    }
    const SoundHandle handle =
        soundEventPlayCell(SOUND_TABLE_GUN, SOUND_BANK_GUNS, type, event, bands, -1.0f, pan, priority, volume, 0, 1);
    // The loop and the single shot have separate channels, so one never overwrites the other's
    // handle; other gun events are not recorded.
    if (event == SOUND_GUN_LOOP) {
        record.gunLoopChannel = handle;
    } else if (event == SOUND_GUN_FIRE) {
        record.gunChannel = handle;
    }
    return handle;
}

static SoundHandle soundPlayExplosion(UnivObject* object, uint32_t event, float distance)
{
    debugPrintf("SoundEventPlay: Explosion event %d\n", int(event));
    // Each explosion event has its own curve: 0x1003 uses row 58 + 3 = 61.
    const int32_t row = SOUND_ROW_EXPLOSION + int32_t(event & 0xFF);
    if (!object || !soundEventInRange(row, distance)) {
        return -1;
    }
    float bands[DSP_BANDS];
    const int32_t volume = soundEventSpectrumAtDistance(row, distance, bands);
    const int32_t pan = soundEventPanAngle(&object->position, SOUND_BLAST_RADIUS, distance);
    return soundEventPlayCell(SOUND_TABLE_EXPLOSION, SOUND_BANK_SPECIAL, 0, event, bands, -1.0f, pan, 101, volume, 0, 1);
}

// A special hit in the first idle slot of its kind; nothing while both play.
static SoundHandle soundPlaySpecialHit(UnivObject* object, uint32_t event, int32_t variation, bool slotted)
{
    const uint32_t index = event & 0xFF;
    const int32_t row = SOUND_ROW_SPECIAL_HIT + int32_t(index);
    // The slot table has only SOUND_HIT_KINDS entries, so the index is checked before it is used
    // there. The range test works on the squared distance, so the root is taken only for hits that
    // pass.
    if (!object || (slotted && index >= uint32_t(SOUND_HIT_KINDS)) ||
        !soundEventInRangeSq(row, object->cameraDistSq)) {
        return -1;
    }
    SoundHandle* slot = nullptr;
    if (slotted) {
        SoundHitSlot& kind = soundHitSlots[index];
        // The search ends at the first idle slot. A slot needs no explicit release: it can be
        // reused once its handle reports idle.
        for (int i = 0; i < kind.count && i < 2 && !slot; ++i) {
            if (soundhandleidle(kind.handles[i])) {
                slot = &kind.handles[i];
            }
        }
        if (!slot) {
            return -1;
        }
    }
    const float distance = std::sqrt(object->cameraDistSq);
    float bands[DSP_BANDS];
    const int32_t volume = soundEventSpectrumAtDistance(row, distance, bands);
    const int32_t pan = soundEventPanAngle(&object->position, SOUND_BLAST_RADIUS, distance);
    const SoundHandle handle = soundEventPlayCell(SOUND_TABLE_SPECIAL_HIT, SOUND_BANK_SPECIAL, variation, event, bands,
                                                  -1.0f, pan, slotted ? 75 : 50, volume, 0, 1);
    if (slot) {
        *slot = handle;
    }
    return handle;
}

SoundHandle soundEventPlaySound(UnivObject* object, uint32_t event, ShipGun* gun)
{
    // Here 0 means that effects are off, unlike the -1 of a sound that was not played; a caller
    // testing for a playing sound must treat both as none.
    if (!soundEffectsOn) {
        return 0;
    }
    const uint32_t family = (event >> 8) & 0xFF;
    float distance = 0.0f;
    // -1 stands for no object and -2 for an object with a gun; any other value is the object's own
    // type.
    int32_t kind = -1;
    if (object) {
        const bool hyperspace = event == SOUND_HYPERSPACE_LEAVING || event == SOUND_HYPERSPACE_ARRIVING ||
                                event == SOUND_MOTHERSHIP_HYPERSPACE;
        // Objects outside the draw list are silent, except for the hyperspace events, which must
        // be heard even when the ship is not being drawn.
        if (!univIsDrawListMember(object) && !hyperspace) {
            return -1;
        }
        kind = gun ? -2 : int32_t(object->objtype);
        distance = std::sqrt(object->cameraDistSq);
    }
    if (family == 0) {
        return -1;
    }
    // Handled before the world test, so interface sounds still play while the sensors manager is
    // open.
    if (family == SOUND_FAMILY_UI) {
        return soundPlayInterface(event & 0xFF);
    }
    if (!soundEventWorldShown()) {
        return -1;
    }
    // A call with a gun has kind -2 and therefore no ship here, so the two ship families play
    // nothing when a gun is passed.
    Ship* ship = kind == int32_t(OBJ_ShipType) ? static_cast<Ship*>(object) : nullptr;
    switch (family) {
    case SOUND_FAMILY_SHIP_COMMON:
        return ship ? soundPlayShipCommon(ship, event, distance) : -1;
    case SOUND_FAMILY_SHIP:
        return ship ? soundPlayShip(ship, event, distance) : -1;
    case SOUND_FAMILY_GUN:
        // A kind of -2 is set only for a non-null object, so testing it first makes the access to
        // objtype valid.
        if (kind != -2 || object->objtype != OBJ_ShipType) {
            return -1;
        }
        return soundPlayGun(static_cast<Ship*>(object), event, gun, distance);
    case SOUND_FAMILY_EXPLOSION:
        return soundPlayExplosion(object, event, distance);
    case SOUND_FAMILY_SPECIAL_HIT:
        return soundPlaySpecialHit(object, event, 0, true);
    case SOUND_FAMILY_DERELICT:
        debugPrintf("SoundEventPlay: Derelict event %d\n", int(event));
        return -1;
    default:
        debugPrintf("\nsoundEventPlaySound: %d event", int(event));
        return -1;
    }
}

SoundHandle soundEventObjPlay(UnivObject* object, uint32_t event)
{
    return soundEventPlaySound(object, event, nullptr);
}

SoundHandle soundEventEffectPlay(UnivObject* object, uint32_t event, int32_t variation)
{
    if (((event >> 8) & 0xFF) != SOUND_FAMILY_SPECIAL_HIT) {
        debugPrintf("\nShould use soundEffect for %d event instead.", int(event));
        return -1;
    }
    // Calls the special-hit player directly, without the draw-list and world-shown tests of
    // soundEventPlaySound. The object's cameraDistSq must be current, since both range and volume
    // come from it.
    return soundPlaySpecialHit(object, event, variation, false);
}
