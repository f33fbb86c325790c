// Sound events: the data of "SoundFX" (event tables, curve tables and banks,
// checked against each other), the start-up and shut-down of the audio
// system, the option volumes and the hold.
//
// File layouts: see SoundEventTable and SoundCurves in the header; the banks
// are the sound library's (audio/sound.h).  Every generation id is compared
// with the one of the table that indexes it or of its sibling table; a
// mismatch is reported on the debug output and the data stay in use.
#include "audio/soundevent.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <numbers>

#include "audio/mixer.h"
#include "audio/music.h"
#include "audio/soundeventlocal.h"
#include "audio/speech.h"
#include "core/calllog.h"
#include "core/debug.h"
#include "core/file.h"
#include "core/mem.h"
#include "core/vecmath.h"
#include "universe/univ.h"

// Module state, per program; the tables and curves live from start-up to
// shut-down.
int32_t soundEffectsOn = 1;
// Start-up clears this switch when speech fails to start, and clears it together with
// soundEffectsOn when the sound library fails, so later code tests the switches and not a separate
// error state.
int32_t soundSpeechOn = 1;
// Becomes 1 at the end of start-up even when both switches were cleared on the way; it says that
// the curves need releasing, not that sound can be heard.
int16_t soundEventStarted = 0;
int32_t soundEventHold = 0;
SoundSettings soundSettings = {
    {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, 1.0f, 1.0f, 1.0f, {1, 1, 1, 1}, 1, 1, 1, 0x3FFC00u,
};
// Stands for the equalizer at distance 0: soundEventLutPrepare measures the first band slope of
// each band from these values, so they must be filled before it runs.
float soundFlatBands[DSP_BANDS] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
float soundDirectionTable[SOUND_DIRECTIONS];
SoundHitSlot soundHitSlots[SOUND_HIT_KINDS];
// Holds -1, the library's value for no sound, because 0 is not used as the empty handle.
SoundHandle soundUiAmbience = -1;
// Starts far beyond real distances, so the first distance compared with it is the nearer one.
float soundNearestDistance = 1e21f;
int32_t soundNearestMoving = 0;
SoundEventTable soundEventTables[SOUND_TABLE_COUNT];
SoundBank soundEventBanks[SOUND_BANK_COUNT];
SoundCurves soundCurves;

// The loaded bank files (the library keeps pointers into them) and curve
// files, per start-up.
static void* soundEventBankFiles[SOUND_BANK_COUNT];

// The tuning values start at 0 and are tied to their readers in soundEventTweakTable.
// soundEventAngleTableBuild bakes SFX_CARDIOD_FACTOR and SFX_CARDIOD_MIN into a table, so changing
// those two has no effect there until the table is built again.
float SFX_VOL_FACTOR = 0.0f;
int32_t SFX_MAX_ENGINES = 0, SFX_MIN_CAPSHIPS = 0, SFX_AMBIENT_VOLUME = 0, SFX_NIS_MAX_ENGINES = 0,
        SFX_NIS_MIN_CAPSHIPS = 0;
float SFX_MAX_ENGINE_RANGE = 0.0f;
int32_t SFX_CAPSHIPS_ALWAYS_ON = 0, SFX_MAX_AMBIENT = 0;
float SFX_FLOAT_VELOCITY = 0.0f, SFX_NIS_FLOAT_VELOCITY = 0.0f, SFX_MIN_PERCEPTABLE_VOL = 0.0f;
int16_t SFX_HYPERSPACE_VOLUME = 0;
float SFX_DAMAGERATIO_LIGHT = 0.0f, SFX_DAMAGERATIO_MEDIUM = 0.0f, SFX_DAMAGERATIO_HEAVY = 0.0f;
int32_t SFX_DAMAGERATIO_ENABLE = 0;
float SFX_CARDIOD_FACTOR = 0.0f, SFX_CARDIOD_MIN = 0.0f;
float FIGHTER_VELOCITY_LOWPITCH = 0.0f, FIGHTER_VELOCITY_HIGHPITCH = 0.0f, FIGHTER_VELOCITY_SCALE = 0.0f;
float CORVETTE_VELOCITY_LOWPITCH = 0.0f, CORVETTE_VELOCITY_HIGHPITCH = 0.0f, CORVETTE_VELOCITY_SCALE = 0.0f;
float FIGHTER_DOPPLER_SCALE = 0.0f;
int32_t FIGHTER_DOPPLER_LOW = 0;
int16_t FIGHTER_DOPPLER_HIGH = 0;
int32_t FIGHTER_DOPPLER_USEVELOCITY = 0;
float CORVETTE_DOPPLER_SCALE = 0.0f;
int16_t CORVETTE_DOPPLER_LOW = 0, CORVETTE_DOPPLER_HIGH = 0;
int32_t CORVETTE_DOPPLER_USEVELOCITY = 0;
float SPEECH_VOL_FACTOR = 0.0f;
int16_t SPEECH_VOL_LOW = 0, SPEECH_VOL_MAX = 0;
float SPEECH_NOISE_FACTOR = 0.0f, SPEECH_NOISE_LOW = 0.0f, SPEECH_NOISE_HIGH = 0.0f;
uint32_t SPEECH_FILTER_LOW = 0, SPEECH_FILTER_HIGH = 0;
float SPEECH_BREAK_THRESHOLD = 0.0f, SPEECH_BREAK_RATE_FACTOR = 0.0f;
uint32_t SPEECH_BREAK_RATE_LOW = 0, SPEECH_BREAK_RATE_HIGH = 0;
float SPEECH_BREAK_LENGTH_FACTOR = 0.0f;
uint32_t SPEECH_BREAK_LENGTH_LOW = 0, SPEECH_BREAK_LENGTH_HIGH = 0;
float SPEECH_CAPSHIP_CHATTER_RANGE = 0.0f;
int32_t SPEECH_CAPSHIP_CHATTER_TIME = 0;
float SPEECH_COMBAT_CHATTER_RANGE = 0.0f;
int32_t SPEECH_COMBAT_CHATTER_TIME = 0;
float SPEECH_MOSHIP_WARNING_TIME = 0.0f, SPEECH_WARNING_TIME = 0.0f, SPEECH_DISOBEY_FORCEDATTACK = 0.0f,
      SPEECH_MIN_PERCEPTABLE_VOL = 0.0f, SPEECH_AMBIENT_LEVEL = 0.0f;
int32_t SPEECH_AMBIENT_ENABLE = 0;
float SPEECH_STIKEDAMAGE_MULT = 0.0f, SPEECH_CAPDAMAGE_MULT = 0.0f, SPEECH_SINGLEPLAYER_RATIO = 0.0f,
      SPEECH_STATUS_RATIO = 0.0f, SPEECH_CHATTER_RATIO = 0.0f;
float MUSIC_DISTANCE_SILENT = 0.0f, MUSIC_DISTANCE_MAX = 0.0f, MUSIC_MAXGAME_VOL = 0.0f, MUSIC_MINACTIVE_VOL = 0.0f,
      MUSIC_MININACTIVE_VOL = 0.0f, MUSIC_SENSORS_VOL = 0.0f, MUSIC_MANAGERS_VOL = 0.0f, MUSIC_TUTORIAL_VOL = 0.0f,
      MUSIC_FADE_TIME = 0.0f, MUSIC_MAXBATTLE_VOL = 0.0f, MUSIC_MINBATTLE_VOL = 0.0f;
float RANDOM_AMBIENCE_MINFREQ = 0.0f;
int32_t RANDOM_AMBIENCE_ADDRANDOM = 0;

// Each row's reader must match the width of its variable: the int16_t values use tweakReadShort,
// the switches are int32_t with tweakReadBool. When a variable changes type, its reader has to
// change too, or the wrong number of bytes is written. The row of nulls ends the table.
const TweakEntry soundEventTweakTable[] = {
    TWEAK_ROW(SFX_VOL_FACTOR, tweakReadReal),
    TWEAK_ROW(SFX_MAX_ENGINES, tweakReadInt),
    TWEAK_ROW(SFX_MIN_CAPSHIPS, tweakReadInt),
    TWEAK_ROW(SFX_AMBIENT_VOLUME, tweakReadInt),
    TWEAK_ROW(SFX_NIS_MAX_ENGINES, tweakReadInt),
    TWEAK_ROW(SFX_NIS_MIN_CAPSHIPS, tweakReadInt),
    TWEAK_ROW(SFX_MAX_ENGINE_RANGE, tweakReadReal),
    TWEAK_ROW(SFX_CAPSHIPS_ALWAYS_ON, tweakReadBool),
    TWEAK_ROW(SFX_MAX_AMBIENT, tweakReadInt),
    TWEAK_ROW(SFX_FLOAT_VELOCITY, tweakReadReal),
    TWEAK_ROW(SFX_NIS_FLOAT_VELOCITY, tweakReadReal),
    TWEAK_ROW(SFX_MIN_PERCEPTABLE_VOL, tweakReadReal),
    TWEAK_ROW(SFX_HYPERSPACE_VOLUME, tweakReadShort),
    TWEAK_ROW(SFX_DAMAGERATIO_LIGHT, tweakReadReal),
    TWEAK_ROW(SFX_DAMAGERATIO_MEDIUM, tweakReadReal),
    TWEAK_ROW(SFX_DAMAGERATIO_HEAVY, tweakReadReal),
    TWEAK_ROW(SFX_DAMAGERATIO_ENABLE, tweakReadBool),
    TWEAK_ROW(SFX_CARDIOD_FACTOR, tweakReadReal),
    TWEAK_ROW(SFX_CARDIOD_MIN, tweakReadReal),
    TWEAK_ROW(FIGHTER_VELOCITY_LOWPITCH, tweakReadReal),
    TWEAK_ROW(FIGHTER_VELOCITY_HIGHPITCH, tweakReadReal),
    TWEAK_ROW(FIGHTER_VELOCITY_SCALE, tweakReadReal),
    TWEAK_ROW(CORVETTE_VELOCITY_LOWPITCH, tweakReadReal),
    TWEAK_ROW(CORVETTE_VELOCITY_HIGHPITCH, tweakReadReal),
    TWEAK_ROW(CORVETTE_VELOCITY_SCALE, tweakReadReal),
    TWEAK_ROW(FIGHTER_DOPPLER_SCALE, tweakReadReal),
    TWEAK_ROW(FIGHTER_DOPPLER_LOW, tweakReadInt),
    TWEAK_ROW(FIGHTER_DOPPLER_HIGH, tweakReadShort),
    TWEAK_ROW(FIGHTER_DOPPLER_USEVELOCITY, tweakReadBool),
    TWEAK_ROW(CORVETTE_DOPPLER_SCALE, tweakReadReal),
    TWEAK_ROW(CORVETTE_DOPPLER_LOW, tweakReadShort),
    TWEAK_ROW(CORVETTE_DOPPLER_HIGH, tweakReadShort),
    TWEAK_ROW(CORVETTE_DOPPLER_USEVELOCITY, tweakReadBool),
    TWEAK_ROW(SPEECH_VOL_FACTOR, tweakReadReal),
    TWEAK_ROW(SPEECH_VOL_LOW, tweakReadShort),
    TWEAK_ROW(SPEECH_VOL_MAX, tweakReadShort),
    TWEAK_ROW(SPEECH_NOISE_FACTOR, tweakReadReal),
    TWEAK_ROW(SPEECH_NOISE_LOW, tweakReadReal),
    TWEAK_ROW(SPEECH_NOISE_HIGH, tweakReadReal),
    TWEAK_ROW(SPEECH_FILTER_LOW, tweakReadUint),
    TWEAK_ROW(SPEECH_FILTER_HIGH, tweakReadUint),
    TWEAK_ROW(SPEECH_BREAK_THRESHOLD, tweakReadReal),
    TWEAK_ROW(SPEECH_BREAK_RATE_FACTOR, tweakReadReal),
    TWEAK_ROW(SPEECH_BREAK_RATE_LOW, tweakReadUint),
    TWEAK_ROW(SPEECH_BREAK_RATE_HIGH, tweakReadUint),
    TWEAK_ROW(SPEECH_BREAK_LENGTH_FACTOR, tweakReadReal),
    TWEAK_ROW(SPEECH_BREAK_LENGTH_LOW, tweakReadUint),
    TWEAK_ROW(SPEECH_BREAK_LENGTH_HIGH, tweakReadUint),
    TWEAK_ROW(SPEECH_CAPSHIP_CHATTER_RANGE, tweakReadReal),
    TWEAK_ROW(SPEECH_CAPSHIP_CHATTER_TIME, tweakReadInt),
    TWEAK_ROW(SPEECH_COMBAT_CHATTER_RANGE, tweakReadReal),
    TWEAK_ROW(SPEECH_COMBAT_CHATTER_TIME, tweakReadInt),
    TWEAK_ROW(SPEECH_MOSHIP_WARNING_TIME, tweakReadReal),
    TWEAK_ROW(SPEECH_WARNING_TIME, tweakReadReal),
    TWEAK_ROW(SPEECH_DISOBEY_FORCEDATTACK, tweakReadReal),
    TWEAK_ROW(SPEECH_MIN_PERCEPTABLE_VOL, tweakReadReal),
    TWEAK_ROW(SPEECH_AMBIENT_LEVEL, tweakReadReal),
    TWEAK_ROW(SPEECH_AMBIENT_ENABLE, tweakReadBool),
    TWEAK_ROW(SPEECH_STIKEDAMAGE_MULT, tweakReadReal),
    TWEAK_ROW(SPEECH_CAPDAMAGE_MULT, tweakReadReal),
    TWEAK_ROW(SPEECH_SINGLEPLAYER_RATIO, tweakReadReal),
    TWEAK_ROW(SPEECH_STATUS_RATIO, tweakReadReal),
    TWEAK_ROW(SPEECH_CHATTER_RATIO, tweakReadReal),
    TWEAK_ROW(MUSIC_DISTANCE_SILENT, tweakReadReal),
    TWEAK_ROW(MUSIC_DISTANCE_MAX, tweakReadReal),
    TWEAK_ROW(MUSIC_MAXGAME_VOL, tweakReadReal),
    TWEAK_ROW(MUSIC_MINACTIVE_VOL, tweakReadReal),
    TWEAK_ROW(MUSIC_MININACTIVE_VOL, tweakReadReal),
    TWEAK_ROW(MUSIC_SENSORS_VOL, tweakReadReal),
    TWEAK_ROW(MUSIC_MANAGERS_VOL, tweakReadReal),
    TWEAK_ROW(MUSIC_TUTORIAL_VOL, tweakReadReal),
    TWEAK_ROW(MUSIC_FADE_TIME, tweakReadReal),
    TWEAK_ROW(MUSIC_MAXBATTLE_VOL, tweakReadReal),
    TWEAK_ROW(MUSIC_MINBATTLE_VOL, tweakReadReal),
    TWEAK_ROW(RANDOM_AMBIENCE_MINFREQ, tweakReadReal),
    TWEAK_ROW(RANDOM_AMBIENCE_ADDRANDOM, tweakReadInt),
    {nullptr, nullptr, nullptr, 0},
};

// Indexed by the SOUND_TABLE_ constants, so the names must stay in the order of those constants.
static const char* const soundEventTableFiles[SOUND_TABLE_COUNT] = {
    "SoundFX\\GunEvents.lut",     "SoundFX\\ShipCmnEvents.lut", "SoundFX\\ShipEvents.lut",
    "SoundFX\\DerelictEvents.lut", "SoundFX\\SpecExpEvents.lut", "SoundFX\\SpecHitEvents.lut",
    "SoundFX\\UIEvents.lut",
};
// Indexed by the SOUND_BANK_ constants, like soundEventBanks and soundEventBankFiles, so one index
// names the file, its bytes and its bank.
static const char* const soundEventBankFileNames[SOUND_BANK_COUNT] = {
    "SoundFX\\Guns.bnk", "SoundFX\\Ships.bnk", "SoundFX\\SpecialEffects.bnk", "SoundFX\\UI.bnk",
};

// The line the options' voice preview plays the first part of: the pilots'
// move acknowledgement.
static constexpr uint32_t SOUND_VOICE_TEST_EVENT = 0x0400044E;
static const char SOUND_TABLES_DIFFER[] = "Lookup tables do not match.  Not from same generate.\n";
static const char SOUND_SHIP_BANK_DIFFERS[] = "Ship bank file does not match Lookup tables.  Not from same generate.\n";

static int32_t soundRead16(const uint8_t* p)
{
    // The cast to int16_t brings back the sign: bytes FE FF give 65534 and then -2. The callers
    // rely on this to refuse counts with the top bit set as negative.
    return int16_t(uint16_t(p[0] | p[1] << 8));
}

static uint32_t soundRead32(const uint8_t* p)
{
    // Each byte is widened to unsigned before the shift; a plain int shifted by 24 would run into
    // the sign bit for bytes of 0x80 and above. Reading byte by byte also needs no alignment.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// ---- event tables -------------------------------------------------------------

bool soundEventTableParse(uint8_t* bytes, int32_t size, SoundEventTable* table)
{
    *table = SoundEventTable{};
    // The last header field read is the 16-bit value at offset 12, so 14 bytes are the least that
    // can be examined. The table was emptied above, so each refusal leaves it absent with bytes
    // null.
    if (!bytes || size < 14) {
        return false;
    }
    const int32_t variations = soundRead16(bytes + 8);
    const int32_t events = soundRead16(bytes + 10);
    const int32_t highest = soundRead16(bytes + 12);
    // A table may have no variations and a highest value of 0, but it needs at least one event.
    if (variations < 0 || events < 1 || highest < 0) {
        return false;
    }
    // The table keeps the caller's pointer and makes no copy, so on success the buffer belongs to
    // the table until soundEventTablesRelease frees it.
    table->bytes = bytes;
    table->size = size;
    table->id = soundRead32(bytes + 4);
    table->variations = int16_t(variations);
    table->events = int16_t(events);
    table->highest = int16_t(highest);
    return true;
}

// Loads one event table; a table whose header makes no sense is reported and
// left absent (its family stays silent).
static void soundEventTableLoad(int index)
{
    void* bytes = nullptr;
    const int32_t size = fileLoadAlloc(soundEventTableFiles[index], &bytes, FILE_FROM_TOP);
    if (!soundEventTableParse(static_cast<uint8_t*>(bytes), size, &soundEventTables[index])) {
        debugPrintf("Sound event table %s is damaged; its sounds are off.\n", soundEventTableFiles[index]);
        // A refused table holds no pointer to the buffer, so this is the last place that can free
        // it.
        memRelease(bytes);
    }
}

// The debug line when both tables are loaded and their ids differ.
static void soundEventTablesCompare(int table, int sibling)
{
    const SoundEventTable& a = soundEventTables[table];
    const SoundEventTable& b = soundEventTables[sibling];
    // An absent table has id 0 and was already reported while loading, so it is left out of the
    // comparison.
    if (a.bytes && b.bytes && a.id != b.id) {
        debugPrint(SOUND_TABLES_DIFFER);
    }
}

// Loads one bank and compares its id with the event table that indexes it, so that table must have
// been loaded before. The file buffer is kept in soundEventBankFiles even when the bank is
// refused, and soundEventTablesRelease frees it in both cases.
static void soundEventBankLoad(int bank, int table, const char* mismatch)
{
    const int32_t size = fileLoadAlloc(soundEventBankFileNames[bank], &soundEventBankFiles[bank], FILE_FROM_TOP);
    const int64_t id = soundbankregister(&soundEventBanks[bank], soundEventBankFiles[bank], size_t(size));
    // The id comes back as 64 bits so that -1 stays apart from every 32-bit id: an id of
    // 0xFFFFFFFF arrives as 4294967295 and is not taken for a failure.
    if (id < 0) {
        debugPrintf("Sound bank %s is damaged; its sounds are off.\n", soundEventBankFileNames[bank]);
    } else if (soundEventTables[table].bytes && uint32_t(id) != soundEventTables[table].id) {
        debugPrint(mismatch);
    }
}

// The order matters: a sibling comparison comes after both of its tables are loaded, and the banks
// come last because each is checked against its table's id. A comparison made too early would find
// a table absent and say nothing.
void soundEventTablesLoad()
{
    soundEventTableLoad(SOUND_TABLE_GUN);
    soundEventTableLoad(SOUND_TABLE_SHIP_COMMON);
    soundEventTableLoad(SOUND_TABLE_SHIP);
    soundEventTablesCompare(SOUND_TABLE_SHIP, SOUND_TABLE_SHIP_COMMON);
    soundEventTableLoad(SOUND_TABLE_DERELICT);
    soundEventTablesCompare(SOUND_TABLE_DERELICT, SOUND_TABLE_SHIP_COMMON);
    soundEventTableLoad(SOUND_TABLE_EXPLOSION);
    soundEventTableLoad(SOUND_TABLE_SPECIAL_HIT);
    soundEventTablesCompare(SOUND_TABLE_SPECIAL_HIT, SOUND_TABLE_EXPLOSION);
    soundEventTableLoad(SOUND_TABLE_UI);
    soundEventBankLoad(SOUND_BANK_GUNS, SOUND_TABLE_GUN, SOUND_TABLES_DIFFER);
    soundEventBankLoad(SOUND_BANK_SHIPS, SOUND_TABLE_SHIP_COMMON, SOUND_SHIP_BANK_DIFFERS);
    soundEventBankLoad(SOUND_BANK_SPECIAL, SOUND_TABLE_EXPLOSION, SOUND_TABLES_DIFFER);
    soundEventBankLoad(SOUND_BANK_UI, SOUND_TABLE_UI, SOUND_TABLES_DIFFER);
}

void soundEventTablesRelease()
{
    for (SoundEventTable& table : soundEventTables) {
        // Tables own their file buffer, so it is freed here; the reset that follows keeps a later
        // release or comparison from using the old pointer.
        memRelease(table.bytes);
        table = SoundEventTable{};
    }
    for (int bank = 0; bank < SOUND_BANK_COUNT; ++bank) {
        // The bank goes before its file, because its entries point into the file's bytes.
        soundbankrelease(&soundEventBanks[bank]);
        memRelease(soundEventBankFiles[bank]);
        soundEventBankFiles[bank] = nullptr;
    }
}

// ---- curve tables ---------------------------------------------------------------

// The header counts of a curve file of i32 or f32 values; false when the
// values do not fit the file.
static bool soundCurveHeader(const uint8_t* bytes, int32_t size, int32_t* first, int32_t* second)
{
    // The two counts end at byte 8, so a shorter file has no complete header and the counts are
    // left unset.
    if (!bytes || size < 8) {
        return false;
    }
    *first = soundRead16(bytes + 4);
    *second = soundRead16(bytes + 6);
    // The product is taken in 64 bits, since two counts of 32767 would need over 4 billion bytes
    // and overflow an int32_t. Ten points in 4 rows need 8 + 4 * 40 = 168 bytes; a longer file is
    // accepted and its tail ignored.
    return *first > 0 && *second > 0 && 8 + 4 * int64_t(*first) * *second <= size;
}

// Checks the three files against each other, then copies their values into one block shared by six
// arrays. The slopes and reciprocal spans only get their space here; soundEventLutPrepare has to
// fill them before use. On failure curves is left empty, with counts of 0.
bool soundEventCurvesParse(const uint8_t* volume, int32_t volumeSize, const uint8_t* range, int32_t rangeSize,
                           const uint8_t* frequency, int32_t frequencySize, SoundCurves* curves)
{
    *curves = SoundCurves{};
    int32_t points, rows, rangePoints, rangeRows, bands, frequencyPoints;
    // The first count is points in the volume and range files but bands in the frequency file,
    // hence the swapped order in the last call. All counts are set once all three calls succeed,
    // and they are not read otherwise.
    if (!soundCurveHeader(volume, volumeSize, &points, &rows) ||
        !soundCurveHeader(range, rangeSize, &rangePoints, &rangeRows) ||
        !soundCurveHeader(frequency, frequencySize, &bands, &frequencyPoints)) {
        debugPrint("Sound curve tables are damaged: their counts do not fit their files; sounds are off.\n");
        return false;
    }
    // Volume and range are read with the same index, so their shapes must be equal. The frequency
    // file may have more points, and the surplus is not read; its bands may not exceed DSP_BANDS
    // because soundFlatBands has just that many.
    if (points != rangePoints || rows != rangeRows || frequencyPoints < points || bands > DSP_BANDS) {
        debugPrintf("Sound curve tables do not match: Volume.lut has %d rows of %d points, Range.lut %d rows of %d "
                    "points, Frequency.lut %d points of %d bands; sounds are off.\n",
                    rows, points, rangeRows, rangePoints, frequencyPoints, bands);
        return false;
    }
    const size_t values = size_t(points) * size_t(rows);
    const size_t gains = size_t(points) * size_t(bands);
    // Four arrays hold one value per point and row, two hold one per point and band, all 4 bytes
    // wide. With 10 points, 4 rows and 9 bands that is 4 * (4 * 40 + 2 * 90) = 1360 bytes.
    auto* block = static_cast<uint8_t*>(memAlloc(4 * (4 * values + 2 * gains), MEM_FROM_TOP));
    // range sits at the start of the block, so its pointer is also the one that frees everything;
    // moving another array to the front would break soundEventCurvesRelease.
    curves->range = reinterpret_cast<int32_t*>(block);
    curves->volume = curves->range + values;
    curves->volumeSlope = curves->volume + values;
    curves->reciprocalSpan = reinterpret_cast<float*>(curves->volumeSlope + values);
    curves->gains = curves->reciprocalSpan + values;
    curves->bandSlope = curves->gains + gains;
    bool sane = true;
    for (size_t k = 0; k < values; ++k) {
        curves->range[k] = int32_t(soundRead32(range + 8 + 4 * k));
        curves->volume[k] = int32_t(soundRead32(volume + 8 + 4 * k));
        // Each row starts its distances afresh: with 4 points, k = 0, 4 and 8 begin rows and need
        // only be above 0, while the others must exceed their predecessor. This keeps every span
        // above 0, and soundEventLutPrepare divides by those spans.
        const bool first = k % size_t(points) == 0;
        sane = sane && curves->volume[k] >= 0 && curves->volume[k] <= 255 &&
               (first ? curves->range[k] > 0 : curves->range[k] > curves->range[k - 1]);
    }
    for (size_t k = 0; k < gains; ++k) {
        const uint32_t bits = soundRead32(frequency + 8 + 4 * k);
        // Copies the bit pattern into the float; a conversion from uint32_t would turn the bits
        // into a large number instead. Infinities and NaNs are then refused.
        std::memcpy(&curves->gains[k], &bits, sizeof bits);
        sane = sane && std::isfinite(curves->gains[k]);
    }
    if (!sane) {
        debugPrint("Sound curve tables are damaged: distances must rise from above 0, volumes lie in 0..255 and "
                   "band gains be numbers; sounds are off.\n");
        memRelease(block);
        *curves = SoundCurves{};
        return false;
    }
    // The counts are stored only after the contents have passed, so a refused set keeps counts of
    // 0 and the loops in soundEventLutPrepare do nothing.
    curves->points = points;
    curves->rows = rows;
    curves->bands = bands;
    return true;
}

void soundEventCurvesRelease(SoundCurves* curves)
{
    // This frees all six arrays, since they share the block that begins at range.
    memRelease(curves->range);
    *curves = SoundCurves{};
}

// Loads the three curve files and keeps them parsed; the files themselves
// are released once read.
static void soundEventCurvesLoad()
{
    // The order is that of the parameters of soundEventCurvesParse: volume, range, frequency.
    static const char* const names[3] = {"SoundFX\\Volume.lut", "SoundFX\\Range.lut", "SoundFX\\Frequency.lut"};
    void* bytes[3] = {};
    int32_t sizes[3];
    for (int i = 0; i < 3; ++i) {
        sizes[i] = fileLoadAlloc(names[i], &bytes[i], FILE_FROM_TOP);
    }
    // The result is not needed here: a refused set leaves soundCurves empty, and the parser has
    // already printed why.
    soundEventCurvesParse(static_cast<uint8_t*>(bytes[0]), sizes[0], static_cast<uint8_t*>(bytes[1]), sizes[1],
                          static_cast<uint8_t*>(bytes[2]), sizes[2], &soundCurves);
    for (void* block : bytes) {
        // The parser copied the values into its own block, so no curve points into these buffers.
        memRelease(block);
    }
}

// Works out, for each interval between neighbouring points, the drop in volume and band gain and
// the reciprocal of its length. Ranges 100 and 300 with volumes 200 and 120 give slopes 55 and 80
// and reciprocals 0.01 and 0.005.
void soundEventLutPrepare()
{
    SoundCurves& c = soundCurves;
    for (int32_t r = 0; r < c.rows; ++r) {
        const int32_t k = r * c.points;
        // The first interval runs from distance 0 to the first point, so its length is the first
        // range itself.
        c.reciprocalSpan[k] = 1.0f / float(c.range[k]);
        // Volume counts as 255 at distance 0, so the first slope is the drop from full volume.
        c.volumeSlope[k] = 255 - c.volume[k];
        for (int32_t j = 1; j < c.points; ++j) {
            // Nearer minus farther: a curve that falls with distance gives positive slopes, one
            // that rises gives negative ones.
            c.volumeSlope[k + j] = c.volume[k + j - 1] - c.volume[k + j];
            c.reciprocalSpan[k + j] = 1.0f / float(c.range[k + j] - c.range[k + j - 1]);
        }
    }
    for (int32_t b = 0; b < c.bands; ++b) {
        // Gains are stored point by point with all bands together, so index b alone is the first
        // point, and its slope is taken from the flat value at distance 0.
        c.bandSlope[b] = soundFlatBands[b] - c.gains[b];
        for (int32_t j = 1; j < c.points; ++j) {
            c.bandSlope[j * c.bands + b] = c.gains[(j - 1) * c.bands + b] - c.gains[j * c.bands + b];
        }
    }
}

void soundEventLutReload()
{
    if (!soundEffectsOn) {
        return;
    }
    // The old block must go first, because loading overwrites soundCurves and would lose the only
    // pointer to it.
    soundEventCurvesRelease(&soundCurves);
    soundEventCurvesLoad();
    // A fresh load fills just ranges, volumes and gains, so the slopes have to be worked out again
    // before the curves are used.
    soundEventLutPrepare();
}

void soundEventAngleTableBuild()
{
    for (int k = 0; k < SOUND_DIRECTIONS; ++k) {
        // The index runs against the angle: entry 0 is 180 degrees, where the sum is 0 and
        // SFX_CARDIOD_MIN takes over, and entry 180 is 0 degrees with twice the factor. With a
        // factor of 0.5 and a minimum below that, entry 90 holds 0.5 and entry 180 holds 1.
        const float angle = float(180 - k) * (std::numbers::pi_v<float> / 180.0f);
        soundDirectionTable[k] = std::max(SFX_CARDIOD_MIN, SFX_CARDIOD_FACTOR * (1.0f + mathCos(angle)));
    }
}

void soundEventHitSlotsReset()
{
    for (SoundHitSlot& slot : soundHitSlots) {
        slot = {2, {-1, -1}};
    }
}

// ---- start-up and shut-down -----------------------------------------------------

void soundEventSystemStart()
{
    CALL_TRACE();
    // With both switches off nothing is built and soundEventStarted stays 0, so soundEventHoldSet
    // ignores its calls as well.
    if (!soundEffectsOn && !soundSpeechOn) {
        return;
    }
    // A failure turns both switches off but does not end start-up: the curves and the direction
    // table are still built, while the tests below skip the event tables, banks and speech.
    if (soundsysstart() != 0) {
        soundEffectsOn = 0;
        soundSpeechOn = 0;
    }
    // Has to come before soundEventLutPrepare, which reads these values for the first band slopes.
    std::fill(std::begin(soundFlatBands), std::end(soundFlatBands), 1.0f);
    musicSlopesCompute();
    soundEventCurvesLoad();
    soundEventLutPrepare();
    soundEventAngleTableBuild();
    soundEventHitSlotsReset();
    soundUiAmbience = -1;
    mixermastereqset(soundSettings.equalizer);
    if (soundEffectsOn) {
        soundEventTablesLoad();
    }
    // A speech failure turns off speech alone; effects loaded above stay in use.
    if (soundSpeechOn && speechSystemStart() != 0) {
        soundSpeechOn = 0;
    }
    soundEventStarted = 1;
}

void soundEventSystemStop()
{
    CALL_TRACE();
    if (soundEventStarted) {
        // The curves are loaded even when the library did not start.
        soundEventCurvesRelease(&soundCurves);
        soundEventStarted = 0;
    }
    // Nothing beyond the curves was started when both switches are off, so the rest is skipped.
    if (!soundEffectsOn && !soundSpeechOn) {
        return;
    }
    // The library stops before the tables are released, because its channels hold pointers into
    // the bank files that are freed next.
    soundsysstop();
    if (soundEffectsOn) {
        soundEventTablesRelease();
    }
    if (soundSpeechOn) {
        speechSystemStop();
    }
    // Without this, a hold left over from one run would make soundEventHoldSet take the first hold
    // of the next run for a repeat and ignore it.
    soundEventHold = 0;
}

void soundEventOutputClose()
{
    if (soundEffectsOn || soundSpeechOn) {
        soundoutputclose();
    }
}

void soundEventOutputReopen()
{
    if (soundEffectsOn || soundSpeechOn) {
        soundoutputreopen();
        soundEventTrackBegin(0);
    }
}

void soundEventHoldSet(int32_t flag)
{
    // A repeated call with the same flag does nothing, so the speech queues are reset once per
    // hold and not on each call.
    if (!soundEventStarted || flag == soundEventHold) {
        return;
    }
    soundEventHold = flag;
    soundmixerpause(flag);
    // Speech waiting in the queues is dropped when the hold begins; the release only resumes the
    // mixer.
    if (flag) {
        speechQueuesReset();
    }
}

void soundEventSilenceWorld(float fadeTime)
{
    if (!soundEffectsOn) {
        return;
    }
    // The 0 leaves the streams playing; only channel sounds fade.
    soundchannelsstopall(fadeTime, 0);
    // Ships and derelicts also have their own sounds stopped one by one, but just those in the
    // draw list are visited.
    for (ListNode* node = universe.drawList.head; node != nullptr; node = node->next) {
        auto* object = static_cast<UnivObject*>(node->object);
        // The object type decides which cast is valid, so the test must come before the cast;
        // other types are passed over.
        if (object->objtype == OBJ_DerelictType) {
            soundEventDerelictStop(static_cast<Derelict*>(object));
        } else if (object->objtype == OBJ_ShipType) {
            soundEventShipStopAll(static_cast<Ship*>(object));
        }
    }
}

void soundEventStopAll()
{
    // Unlike soundEventSilenceWorld this includes the streams, with a fixed fade of one second,
    // and does not visit the ships and derelicts.
    soundchannelsstopall(1.0f, 1);
}

// ---- volumes ----------------------------------------------------------------------

float soundEventVolumeClamp(float level)
{
    // Levels are fractions from 0 to 1: 1.3 becomes 1 and -0.2 becomes 0.
    return level < 0.0f ? 0.0f : level > 1.0f ? 1.0f : level;
}

void soundEventSFXVolumeSet(float level)
{
    // Only the setting changes here; code that plays a sound has to read it and apply it.
    soundSettings.effectsVolume = soundEventVolumeClamp(level);
}

void soundEventSpeechVolumeSet(float level)
{
    soundSettings.speechVolume = soundEventVolumeClamp(level);
}

void soundEventMusicVolumeSet(float level)
{
    soundSettings.musicVolume = soundEventVolumeClamp(level);
}

void soundEventSFXVolumeScaled(float level)
{
    // The level is passed on as it is, with the same 0 to 1 range as the plain setter.
    soundEventSFXVolumeSet(level);
}

void soundEventSpeechVolumeScaled(float level)
{
    soundEventSpeechVolumeSet(level);
}

void soundEventMusicVolumeScaled(float level)
{
    soundEventMusicVolumeSet(level);
}

void soundEventMusicVolumeSetMark(float level)
{
    soundEventMusicVolumeSet(level);
    // The plain music setter does not raise this flag, so callers choose between the two by
    // whether the change has to be noticed.
    musicVolumeChanged = 1;
}

void soundEventMusicVolumeScaledMark(float level)
{
    soundEventMusicVolumeSetMark(level);
}

// Writes through all three pointers, so none of them may be null.
void soundEventVolumesGet(float* effects, float* speech, float* music)
{
    *effects = soundSettings.effectsVolume;
    *speech = soundSettings.speechVolume;
    *music = soundSettings.musicVolume;
}

void soundEventEqualizerSet(const float* bands)
{
    // Reads exactly DSP_BANDS values from the caller. They are copied into the settings first, so
    // the caller's array need not outlive the call and start-up can hand the same bands to the
    // mixer again.
    std::copy_n(bands, DSP_BANDS, soundSettings.equalizer);
    mixermastereqset(soundSettings.equalizer);
}

void soundEventVoiceChoose(int32_t actor, int32_t on)
{
    // Entry 0 of voiceChoice cannot be changed here; only actors 1 to 3 are accepted, and others
    // are ignored without a message.
    if (actor >= 1 && actor <= 3) {
        soundSettings.voiceChoice[actor] = on;
    }
}

void soundEventVoiceOptionsSet(int32_t commands, int32_t status, int32_t chatter)
{
    soundSettings.commandSpeech = commands;
    soundSettings.statusSpeech = status;
    soundSettings.battleChatter = chatter;
}

void soundEventVoiceTest(int32_t actor)
{
    if (actor < 1 || actor > 3) {
        return;
    }
    const uint32_t* offsets = nullptr;
    // The lookup takes just the number part of the event, cut out by the mask. With a result below
    // 1 there is no phrase to play and offsets is not read.
    if (speechPhraseLookup(actor, SOUND_VOICE_TEST_EVENT & SPEECH_EVENT_NUMBER, 0, 0, &offsets) < 1) {
        return;
    }
    SoundStreamItemSpec part;
    part.flags = SOUND_STREAM_FILE;
    part.file = &speechVoiceFile;
    // A phrase can have several parts; the preview queues only the first.
    part.offset = offsets[0];
    // Turns the 0 to 1 setting into the library's 0 to 255 scale, cutting the fraction: 0.5 gives
    // 127.5 and then 127.
    part.volume = int16_t(255.0f * soundSettings.speechVolume);
    part.blockBits = speechBlockBits(actor);
    part.subtitleActor = actor;
    // The subtitle gets the whole event value, not the masked number used for the lookup.
    part.subtitleFlags = SOUND_VOICE_TEST_EVENT;
    soundstreamenqueue(speechStreams[actor], part, 0);
}

void soundEventSpeechMaskSet(uint32_t bits, int32_t set)
{
    if (set != 0) {
        soundSettings.speechCategories |= bits;
    } else {
        // Clears only the given bits and keeps the rest: from 0x3FFC00, bits 0x400 with set 0
        // leave 0x3FF800.
        soundSettings.speechCategories &= ~bits;
    }
}
