// Sound events: the layer that turns game happenings into sounds placed in
// the world, and the start-up and shut-down of the whole audio system.
//
// A sound event number names a sound: bits 8..15 the family (0x01 interface,
// 0x02 gun, 0x04 ship common, 0x08 ship, 0x10 explosion, 0x40 special hit,
// 0x80 derelict; 0 plays nothing), bits 0..7 the event within the family's
// look-up table.  A table cell lists the sample variations of an event for an
// object (a gun sound type, a ship type, a derelict type, or 0); one of them
// is chosen from random stream 11 and played on the family's bank with the
// volume, nine band gains and pan angle that the distance and direction of
// the sounding object from the current camera give.  Once per drawn frame the
// world update keeps the engines, ambience, damage, activity, hyperspace,
// turret and gun-fire loops of the ships and derelicts in view up to date,
// nearest first, within fixed limits of what may be heard.
//
// The data live in "SoundFX": seven event tables and three distance-curve
// tables (".lut") and four banks (".bnk"), all of one generation; the
// tunables come from "Soundevent.script" (soundEventTweakTable).  Sound sits
// above the simulation: it reads the universe and writes only its own
// records (the ships' sound records, the derelicts' sound fields).
//
// Main thread only; the channels behind the handles are the sound library's.
#pragma once
#include <cstdint>

#include "audio/dsp.h"
#include "audio/sound.h"
#include "core/tweak.h"

struct UnivObject;
struct Ship;
struct ShipGun;
struct Derelict;
struct ShipSoundRecord;
struct Vector3;

// Families of the sound event numbers (the second byte).
enum : uint32_t {
    SOUND_FAMILY_UI = 0x01,
    SOUND_FAMILY_GUN = 0x02,
    SOUND_FAMILY_SHIP_COMMON = 0x04,
    SOUND_FAMILY_SHIP = 0x08,
    SOUND_FAMILY_EXPLOSION = 0x10,
    SOUND_FAMILY_SPECIAL_HIT = 0x40,
    SOUND_FAMILY_DERELICT = 0x80,
};

// Event numbers this layer plays or treats specially.
enum : uint32_t {
    SOUND_UI_AMBIENCE_FIRST = 0x100, // 0x100..0x105: screen ambience loops, one at a time
    SOUND_UI_AMBIENCE_LAST = 0x105,
    SOUND_GUN_FIRE = 0x201,
    SOUND_GUN_LOOP = 0x202,
    SOUND_SHIP_ENGINE = 0x400,
    SOUND_SHIP_AMBIENCE = 0x401,
    SOUND_SHIP_RANDOM = 0x402,
    SOUND_SHIP_DAMAGE_LIGHT = 0x403,
    SOUND_SHIP_DAMAGE_MEDIUM = 0x404,
    SOUND_SHIP_DAMAGE_HEAVY = 0x405,
    SOUND_HYPERSPACE_LEAVING = 0x800,
    SOUND_HARVEST_ASTEROID = 0x801,
    SOUND_HARVEST_OTHER = 0x802,
    SOUND_GRAVWELL_FIELD = 0x806,
    SOUND_CLOAK_FIELD = 0x807,
    SOUND_HYPERSPACE_ARRIVING = 0x80b,
    SOUND_SALVAGE_BEAM = 0x80d,
    SOUND_SHIP_AMBIENT_VOLUME = 0x80e,
    SOUND_MOTHERSHIP_HYPERSPACE = 0x80f,
    SOUND_REPAIR_BEAM = 0x811,
};

// Rows of the distance curves (sound kinds).
enum : int32_t {
    SOUND_ROW_ENGINE = 0,         // + ship class
    SOUND_ROW_SHIP = 9,           // + ship class
    SOUND_ROW_GUN_FIRE = 18,      // + gun sound type
    SOUND_ROW_GUN_OTHER = 36,     // + gun sound type
    SOUND_ROW_GRAVWELL = 57,
    SOUND_ROW_EXPLOSION = 58,     // + event index
    SOUND_ROW_SPECIAL_HIT = 65,   // + event index
    SOUND_ROW_DERELICT = 72,
};

constexpr int SOUND_HIT_KINDS = 7;
constexpr int SOUND_DIRECTIONS = 181;

// An event table ("GunEvents.lut" and the others), loaded whole.  Layout
// (little-endian): 4 unused bytes, u32 generation id, i16 V (sample numbers
// per cell), i16 E (events per object), i16 H (highest object number), then
// from word 7 the cells of V + 1 i16 words, object-major: the cell of
// (object, event index) begins at word 7 + (V + 1) x (event + object x E);
// its word 0 is the number of variations n (0 and 1 both mean one), the
// next words the sample numbers (entries of the table's bank).
struct SoundEventTable {
    uint8_t* bytes = nullptr; // the file; null when not loaded
    int32_t size = 0;
    uint32_t id = 0;
    int16_t variations = 0;
    int16_t events = 0;
    int16_t highest = 0;
};

// The three distance-curve tables, checked against each other and parsed.
// "Range.lut" and "Volume.lut": 4 unused bytes, i16 P (points per row), i16
// N (rows), then N x P i32 values row by row: increasing distances in world
// units (the first above 0), and volumes 0..255 at the same positions.
// "Frequency.lut": 4 unused bytes, i16 B (bands, at most 9), i16 Q (points,
// at least P), then Q x B f32 band gains point by point; point j belongs to
// point j of every row.  The slopes are derived at load time.
struct SoundCurves {
    int32_t points = 0;       // P; 0 when the curves are absent or refused
    int32_t rows = 0;         // N
    int32_t bands = 0;        // B
    int32_t* range = nullptr; // N x P distances
    int32_t* volume = nullptr;
    float* gains = nullptr;          // Q x B
    int32_t* volumeSlope = nullptr;  // L[j-1] - L[j], L[-1] = 255
    float* reciprocalSpan = nullptr; // 1 / (R[j] - R[j-1]), R[-1] = 0
    float* bandSlope = nullptr;      // F[j-1][b] - F[j][b], F[-1][b] = 1
};

// The option values of the audio system.
struct SoundSettings {
    float equalizer[DSP_BANDS];
    float speechVolume;
    float musicVolume;
    float effectsVolume;
    int32_t voiceChoice[4]; // pilot voices 1-3 on (1) or off; element 0 unused
    int32_t commandSpeech;
    int32_t statusSpeech;
    int32_t battleChatter;
    uint32_t speechCategories;
};

// ---- module state (per program) --------------------------------------------
// Both 1 from the start; cleared when the sound library does not start;
// soundSpeechOn also when speech does not.
extern int32_t soundEffectsOn;
extern int32_t soundSpeechOn;
// Set at the end of the start-up; gates the per-frame work.
extern int16_t soundEventStarted;
// Nonzero while all game sound is held (pause).
extern int32_t soundEventHold;
extern SoundSettings soundSettings;
// Sets (set nonzero) or clears bits of the speech category mask.
void soundEventSpeechMaskSet(uint32_t bits, int32_t set);
// The options' speech switches: one pilot voice (actor 1-3; other numbers
// are ignored) on or off; the command, status and chatter speech.
void soundEventVoiceChoose(int32_t actor, int32_t on);
void soundEventVoiceOptionsSet(int32_t commands, int32_t status, int32_t chatter);
// The options' preview of a pilot voice (actor 1-3): the first part of its
// move acknowledgement on its speaker's stream, untreated, at the speech
// volume (nothing when that line was not recorded).
void soundEventVoiceTest(int32_t actor);
// The spectrum of a sound beyond its last curve point.
extern float soundFlatBands[DSP_BANDS];
// Direction gain by heading angle 0..180, built at start-up.
extern float soundDirectionTable[SOUND_DIRECTIONS];
// At most two sounds of one special-hit kind play at a time.
struct SoundHitSlot {
    int32_t count;
    SoundHandle handles[2];
};
extern SoundHitSlot soundHitSlots[SOUND_HIT_KINDS];
// The screen ambience now playing, -1 when none.
extern SoundHandle soundUiAmbience;
// Distance to the nearest ship or derelict of the last world update (1e21:
// none), and whether the nearest ship flew faster than SFX_FLOAT_VELOCITY.
extern float soundNearestDistance;
extern int32_t soundNearestMoving;
// The tables, curves and banks ("SoundFX").
enum : int {
    SOUND_TABLE_GUN, SOUND_TABLE_SHIP_COMMON, SOUND_TABLE_SHIP, SOUND_TABLE_DERELICT, SOUND_TABLE_EXPLOSION,
    SOUND_TABLE_SPECIAL_HIT, SOUND_TABLE_UI, SOUND_TABLE_COUNT,
};
enum : int { SOUND_BANK_GUNS, SOUND_BANK_SHIPS, SOUND_BANK_SPECIAL, SOUND_BANK_UI, SOUND_BANK_COUNT };
extern SoundEventTable soundEventTables[SOUND_TABLE_COUNT];
extern SoundBank soundEventBanks[SOUND_BANK_COUNT];
extern SoundCurves soundCurves;

// ---- tunables of "Soundevent.script" (0 until the script sets them) --------
extern float SFX_VOL_FACTOR;
extern int32_t SFX_MAX_ENGINES, SFX_MIN_CAPSHIPS, SFX_AMBIENT_VOLUME, SFX_NIS_MAX_ENGINES, SFX_NIS_MIN_CAPSHIPS;
extern float SFX_MAX_ENGINE_RANGE;
extern int32_t SFX_CAPSHIPS_ALWAYS_ON, SFX_MAX_AMBIENT;
extern float SFX_FLOAT_VELOCITY, SFX_NIS_FLOAT_VELOCITY, SFX_MIN_PERCEPTABLE_VOL;
extern int16_t SFX_HYPERSPACE_VOLUME;
extern float SFX_DAMAGERATIO_LIGHT, SFX_DAMAGERATIO_MEDIUM, SFX_DAMAGERATIO_HEAVY;
extern int32_t SFX_DAMAGERATIO_ENABLE;
extern float SFX_CARDIOD_FACTOR, SFX_CARDIOD_MIN;
extern float FIGHTER_VELOCITY_LOWPITCH, FIGHTER_VELOCITY_HIGHPITCH, FIGHTER_VELOCITY_SCALE;
extern float CORVETTE_VELOCITY_LOWPITCH, CORVETTE_VELOCITY_HIGHPITCH, CORVETTE_VELOCITY_SCALE;
extern float FIGHTER_DOPPLER_SCALE;
extern int32_t FIGHTER_DOPPLER_LOW;
extern int16_t FIGHTER_DOPPLER_HIGH;
extern int32_t FIGHTER_DOPPLER_USEVELOCITY;
extern float CORVETTE_DOPPLER_SCALE;
extern int16_t CORVETTE_DOPPLER_LOW, CORVETTE_DOPPLER_HIGH;
extern int32_t CORVETTE_DOPPLER_USEVELOCITY;
extern float SPEECH_VOL_FACTOR;
extern int16_t SPEECH_VOL_LOW, SPEECH_VOL_MAX;
extern float SPEECH_NOISE_FACTOR, SPEECH_NOISE_LOW, SPEECH_NOISE_HIGH;
extern uint32_t SPEECH_FILTER_LOW, SPEECH_FILTER_HIGH;
extern float SPEECH_BREAK_THRESHOLD, SPEECH_BREAK_RATE_FACTOR;
extern uint32_t SPEECH_BREAK_RATE_LOW, SPEECH_BREAK_RATE_HIGH;
extern float SPEECH_BREAK_LENGTH_FACTOR;
extern uint32_t SPEECH_BREAK_LENGTH_LOW, SPEECH_BREAK_LENGTH_HIGH;
extern float SPEECH_CAPSHIP_CHATTER_RANGE;
extern int32_t SPEECH_CAPSHIP_CHATTER_TIME;
extern float SPEECH_COMBAT_CHATTER_RANGE;
extern int32_t SPEECH_COMBAT_CHATTER_TIME;
extern float SPEECH_MOSHIP_WARNING_TIME, SPEECH_WARNING_TIME, SPEECH_DISOBEY_FORCEDATTACK,
    SPEECH_MIN_PERCEPTABLE_VOL, SPEECH_AMBIENT_LEVEL;
extern int32_t SPEECH_AMBIENT_ENABLE;
extern float SPEECH_STIKEDAMAGE_MULT, SPEECH_CAPDAMAGE_MULT, SPEECH_SINGLEPLAYER_RATIO, SPEECH_STATUS_RATIO,
    SPEECH_CHATTER_RATIO;
extern float MUSIC_DISTANCE_SILENT, MUSIC_DISTANCE_MAX, MUSIC_MAXGAME_VOL, MUSIC_MINACTIVE_VOL,
    MUSIC_MININACTIVE_VOL, MUSIC_SENSORS_VOL, MUSIC_MANAGERS_VOL, MUSIC_TUTORIAL_VOL, MUSIC_FADE_TIME,
    MUSIC_MAXBATTLE_VOL, MUSIC_MINBATTLE_VOL;
extern float RANDOM_AMBIENCE_MINFREQ;
extern int32_t RANDOM_AMBIENCE_ADDRANDOM;
// The keys of "Soundevent.script".
extern const TweakEntry soundEventTweakTable[];

// ---- start-up and shut-down -------------------------------------------------
// Starts the sound library (a failure leaves every sound off but still loads
// the curves), loads and checks the curves, event tables and banks ("SoundFX",
// a missing file ends the program; generation ids that disagree are reported
// on the debug output and tolerated), then speech and music.
void soundEventSystemStart();
// Stops the library and releases what the start-up loaded.
void soundEventSystemStop();
// The game lost its display: the output closes, every record stays.
void soundEventOutputClose();
// The output opens again and the music restarts.
void soundEventOutputReopen();
// Loads the event tables and registers the banks (start-up), and releases them.
void soundEventTablesLoad();
void soundEventTablesRelease();
// Reads an event table's header (size bytes at bytes, kept by the table);
// false, table empty, when the file is shorter than its header or the header
// gives a negative count or no events.
bool soundEventTableParse(uint8_t* bytes, int32_t size, SoundEventTable* table);
// Checks the three curve files against each other and parses them into
// curves (the derived slopes are left to soundEventLutPrepare); false, with a
// message on the debug output and curves empty, when a file is shorter than
// its counts, "Volume.lut" and "Range.lut" differ in shape, "Frequency.lut"
// has fewer points or more than nine bands, or a value breaks its range.
bool soundEventCurvesParse(const uint8_t* volume, int32_t volumeSize, const uint8_t* range, int32_t rangeSize,
                           const uint8_t* frequency, int32_t frequencySize, SoundCurves* curves);
void soundEventCurvesRelease(SoundCurves* curves);
// Derives the curve slopes from the loaded curve tables.
void soundEventLutPrepare();
// Loads the three curve tables again (while effects are on).
void soundEventLutReload();
// The direction table from SFX_CARDIOD_MIN and SFX_CARDIOD_FACTOR.
void soundEventAngleTableBuild();
// Every hit slot empty (count 2, both handles -1).
void soundEventHitSlotsReset();

// ---- look-up, distance and direction ----------------------------------------
// The word index (from word 7) of the sample number chosen in the cell of
// (object, event index): one of its variations, drawn from stream 11 when
// there are several; -1 when the table is absent, the object is above the
// table's highest object number or the cell lies outside the file.
int32_t soundEventLookup(const SoundEventTable* table, int32_t object, uint32_t event);
// The sample number (bank entry) of that variation, or -1.
int32_t soundEventSample(const SoundEventTable* table, int32_t object, uint32_t event);
// 1 when the distance is at most the row's third range point.
int32_t soundEventInRange(int32_t row, float distance);
int32_t soundEventInRangeSq(int32_t row, float distanceSquared);
// The volume 0..255 at the distance, and the nine band gains in bands; 0
// (bands untouched) when the row is out of range or the sound is too quiet,
// 0 with flat bands beyond the last point.
int32_t soundEventSpectrumAtDistance(int32_t row, float distance, float* bands);
int32_t soundEventVolumeAtDistance(int32_t row, float distance);
void soundEventBandsAtDistance(int32_t row, float distance, float* bands);
// The volume interpolated over the row's first three points, times
// SFX_VOL_FACTOR, within 0..255.
int32_t soundEventVolumeLinearAtDistance(int32_t row, float distance);
// The pan angle -180..180 (negative to the left) of a point from the current
// camera; 0 within twice the radius of the eye or without a camera.
int32_t soundEventPanAngle(const Vector3* point, float radius, float distance);
// The angle 0..180 between the ship's heading and the direction to the eye
// (0: the camera straight ahead of the nose).
int32_t soundEventHeadingAngle(const Ship* ship);

// ---- playing ----------------------------------------------------------------
// Plays a sound event for an object (null: a sound without a place) and, for
// gun events, the gun that fires.  The handle of the new sound, -1 when
// nothing was played, 0 while effects are off (no handle is ever 0).
SoundHandle soundEventPlaySound(UnivObject* object, uint32_t event, ShipGun* gun);
// soundEventPlaySound without a gun (the effect scripts' "playSound").
SoundHandle soundEventObjPlay(UnivObject* object, uint32_t event);
// Plays a special-hit event with the variation as the table object, without
// the two-slot limit.
SoundHandle soundEventEffectPlay(UnivObject* object, uint32_t event, int32_t variation);

// ---- per frame and object life ----------------------------------------------
// The per-frame update of the world's sounds (and first of the music).
void soundEventWorldTick();
// A ship's sound record at its creation: no channels, time stamps now.
void soundEventObjInit(ShipSoundRecord* record);
// A ship leaves play: every sound stops, queued speech of it is cancelled.
void soundEventShipRemoved(Ship* ship);
// Stops every channel of the ship or derelict at once.
void soundEventShipStopAll(Ship* ship);
void soundEventDerelictStop(Derelict* derelict);
// Ends the ship's gun-fire loop (over 0.5 s, at once for a DefenseFighter).
void soundEventShipLoopStop(Ship* ship);
// Stops the engine (over 5 s unless immediate) and forgets its start.
void soundEventChannelStopHold(Ship* ship, int32_t immediate);
// Stops the handle a variable holds (0 or more) with the fade and sets it to -1.
void soundEventChannelStop(SoundHandle* handle, float fadeTime);
// Stops a sound: at once for a negative mode, else over 0.5 s; 0 while effects are off.
int32_t soundEventHandleStop(SoundHandle handle, int32_t mode);
// Stops every sound of the world (not the streams) with the fade.
void soundEventSilenceWorld(float fadeTime);
// Stops every sound and stream over a second.
void soundEventStopAll();
// Holds (nonzero) or releases all game sound.
void soundEventHoldSet(int32_t flag);

// ---- volumes (levels 0..1, clamped) ----------------------------------------
float soundEventVolumeClamp(float level);
void soundEventSFXVolumeSet(float level);
void soundEventSpeechVolumeSet(float level);
void soundEventMusicVolumeSet(float level);
void soundEventSFXVolumeScaled(float level);
void soundEventSpeechVolumeScaled(float level);
void soundEventMusicVolumeScaled(float level);
// As the music setters, also marking the music level changed.
void soundEventMusicVolumeSetMark(float level);
void soundEventMusicVolumeScaledMark(float level);
void soundEventVolumesGet(float* effects, float* speech, float* music);
// The options equaliser: nine band gains, applied by the mixer to the whole output.
void soundEventEqualizerSet(const float* bands);
