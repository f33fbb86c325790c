// Fight statistics: the table, its file and the strength queries.
//
// "statfile.bin" is the bare table: 83 x 83 records, row-major (record (i, j)
// at byte i x 2324 + j x 28), 192,892 bytes, no header.  A record, little-endian:
//   0 u8 type A   1 u8 type B   2 u8 race A   3 u8 race B
//   4 u8 count A (0: not computed)   5 u8 count B
//   6 u8 survivors A   7 u8 survivors B
//   8 f32 health A   12 f32 health B   16 f32 resource-unit ratio
//  20 f32 kill ratio  24 f32 duration
// The size is the file's only check; values are taken as they stand, and the
// queries that turn them into ship counts clamp what they convert.
#include "ai/stat.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <strings.h>

#include "core/debug.h"
#include "core/file.h"
#include "core/mem.h"
#include "orders/sellist.h"
#include "universe/shipstatics.h"
#include "universe/type.h"
#include "universe/univ.h"

// Holds a square table of fight results between ship types and answers from it how ships compare,
// how many are needed and which to send. Ship type and race are folded into one index that
// addresses both rows and columns. Loading decodes the file into the table and then computes row
// and column sums, which the strength queries read. The counting and picking functions turn kill
// ratios into ship numbers, scaled by a shared overkill factor that must be set before they are
// called. A second table of marks, built from defaults and changed by script entries, decides
// which types the best-type searches may return.
int32_t statsGathering = 0;

namespace {

// The three arrays are indexed by race and must agree: each base is the previous base plus the
// previous race's number of types. That gives indices 0 to 34, 35 to 69, 70 to 74, 75 to 79 and 80
// to 82, 83 in all.
constexpr int32_t STAT_BASE[STAT_RACE_COUNT] = {0, 35, 70, 75, 80};
constexpr int32_t STAT_FIRST_TYPE[STAT_RACE_COUNT] = {0, 0, 35, 40, 45};
constexpr int32_t STAT_LAST_TYPE[STAT_RACE_COUNT] = {34, 34, 39, 44, 47};

// Per program: the table and its sums (replaced by every load).
struct StatTable {
    // The first index is the type whose ratios are stated, the second its opponent, so (i, j) and
    // (j, i) are separate records and nothing here forces them to agree.
    StatRecord records[STAT_INDEX_COUNT][STAT_INDEX_COUNT];
    // The four sums are derived from the records and go stale when a record is changed through
    // statRecordAt; statSumsCompute has to run again after that.
    float rowRU[STAT_INDEX_COUNT];
    float rowKill[STAT_INDEX_COUNT];
    float columnRU[STAT_INDEX_COUNT];
    float columnKill[STAT_INDEX_COUNT];
};
StatTable statTable;

// Per program: the overkill factor (set before every computer player's step).
float statOverkill = 1.0f;

// Per program: the refresh controls of "GatherStatsFor.script".
struct StatRefresh {
    int32_t forceTotalRefresh;
    // Read as [race][opponent], each cell holding 0, STAT_ENABLED or STAT_REFRESH.
    uint8_t racePairs[STAT_RACE_COUNT][STAT_RACE_COUNT];
    uint8_t types[STAT_INDEX_COUNT];
};
// Declared ahead of its definition because the initializer on the next line calls it during
// program start.
StatRefresh statRefreshCompiled();
StatRefresh statRefresh = statRefreshCompiled();

// Builds the value by shifts, so the result does not depend on the byte order of the machine. The
// bytes 00 00 80 3F give 0x3F800000, which statReadF32 turns into 1.0.
uint32_t statReadU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

float statReadF32(const uint8_t* p)
{
    const uint32_t bits = statReadU32(p);
    float value;
    // Copying the bits avoids reading an integer object through a float pointer, which the
    // language does not allow.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void statWriteF32(uint8_t* p, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int k = 0; k < 4; ++k) {
        p[k] = uint8_t(bits >> (8 * k));
    }
}

void statRecordDecode(const uint8_t* p, StatRecord* r)
{
    r->typeA = p[0];
    r->typeB = p[1];
    r->raceA = p[2];
    r->raceB = p[3];
    r->countA = p[4];
    r->countB = p[5];
    r->survivorsA = p[6];
    r->survivorsB = p[7];
    r->healthA = statReadF32(p + 8);
    r->healthB = statReadF32(p + 12);
    r->ruRatio = statReadF32(p + 16);
    r->killRatio = statReadF32(p + 20);
    r->duration = statReadF32(p + 24);
}

void statRecordEncode(const StatRecord& r, uint8_t* p)
{
    p[0] = r.typeA;
    p[1] = r.typeB;
    p[2] = r.raceA;
    p[3] = r.raceB;
    p[4] = r.countA;
    p[5] = r.countB;
    p[6] = r.survivorsA;
    p[7] = r.survivorsB;
    statWriteF32(p + 8, r.healthA);
    statWriteF32(p + 12, r.healthB);
    statWriteF32(p + 16, r.ruRatio);
    statWriteF32(p + 20, r.killRatio);
    statWriteF32(p + 24, r.duration);
}

int32_t statIndexOfStatics(const ShipStatics* statics)
{
    return statics == nullptr ? -1 : statIndexOf(statics->shiptype, statics->shiprace);
}

// Tests only for negative indices, so callers must pass results of statIndexOf, which are -1 or at
// most 82.
const StatRecord* statRecordOfIndices(int32_t i, int32_t j)
{
    return i < 0 || j < 0 ? nullptr : &statTable.records[i][j];
}

// A ship count from a float: truncated toward zero; NaN and negatives give 0,
// values beyond the range the largest count.
int32_t statCount(float value)
{
    // Written as a negated comparison so that NaN, for which every comparison is false, lands here
    // too.
    if (!(value > 0.0f)) {
        return 0;
    }
    // This is the largest float below 2 to the power 31. Converting anything above it to int32_t
    // would be undefined, so the count is pinned before the cast.
    if (value >= 2147483520.0f) {
        return std::numeric_limits<int32_t>::max();
    }
    return int32_t(value);
}

// A share is the part of the opposition that one ship accounts for, so its inverse is the number
// of ships. With share 0.25 and overkill 1.5 this gives 4 x 1.5 = 6. Shares of 1 or more, infinity
// included, count as one ship before overkill. Share 0 means no usable record and gives 0 ships.
// The product is truncated, so 2.5 becomes 2.
int32_t statNeededFromShare(float share)
{
    if (share == 0.0f) {
        return 0;
    }
    return statCount((share >= 1.0f ? 1.0f : 1.0f / share) * statOverkill);
}

// Infinity stands for opposition that can do nothing to the ship, and statNeededFromShare reads it
// as one ship. A sum of 4 gives a share of 0.25.
float statShareOf(float sum)
{
    return sum == 0.0f ? std::numeric_limits<float>::infinity() : 1.0f / sum;
}

// Picks by class and then takes out the single types of that class that do not count. Classes
// other than these three fail, so larger warships have to be added by the caller, as
// statFilterArmed does.
bool statClassIsArmedSmall(const ShipStatics* s)
{
    switch (s->shipclass) {
    case CLASS_Frigate:
        return s->shiptype != AdvanceSupportFrigate && s->shiptype != DFGFrigate && s->shiptype != ResourceController;
    case CLASS_Corvette:
        return s->shiptype != RepairCorvette && s->shiptype != SalCapCorvette;
    case CLASS_Fighter:
        return s->shiptype != DefenseFighter;
    default:
        return false;
    }
}

uint8_t statMarkOf(const char* value)
{
    while (*value == ' ' || *value == '\t' || *value == ',') {
        ++value;
    }
    // Only the leading letters are compared and case is ignored, so trailing text does not matter.
    // A word that matches neither gives 0, which switches the entry off.
    if (strncasecmp(value, "REFRESH", 7) == 0) {
        return STAT_REFRESH;
    }
    if (strncasecmp(value, "TRUE", 4) == 0) {
        return STAT_ENABLED;
    }
    return 0;
}

// "StatsForRace": a race, then the marks against R1, R2, P1, P2, P3.
void statReadRacePair(const char*, char* value, void*, size_t)
{
    // Commas become spaces first because strtok_r below splits on blanks and tabs only. The value
    // is cut up in place.
    tweakCommasToSpaces(value);
    char* save = nullptr;
    const char* raceName = strtok_r(value, " \t", &save);
    const int race = typeRaceFromName(raceName);
    if (race < 0 || race >= STAT_RACE_COUNT) {
        return;
    }
    for (int other = 0; other < STAT_RACE_COUNT; ++other) {
        const char* word = strtok_r(nullptr, " \t", &save);
        // A short line is accepted: the opponents it does not reach keep the marks they had.
        if (word == nullptr) {
            return;
        }
        statRefresh.racePairs[race][other] = statMarkOf(word);
    }
}

// "StatsFor": a race, a ship type and its mark.
void statReadType(const char*, char* value, void*, size_t)
{
    tweakCommasToSpaces(value);
    char* save = nullptr;
    const char* raceName = strtok_r(value, " \t", &save);
    const char* typeName = strtok_r(nullptr, " \t", &save);
    const char* mark = strtok_r(nullptr, " \t", &save);
    // Testing the last word is enough, because once strtok_r runs out of text each later call also
    // gives null. A mark therefore implies that the race and type words are present.
    if (mark == nullptr) {
        return;
    }
    const int32_t index = statIndexOf(typeShipTypeFromName(typeName), typeRaceFromName(raceName));
    if (index >= 0) {
        statRefresh.types[index] = statMarkOf(mark);
    }
}

} // namespace

// The two list entries have no target address or size because their readers write into statRefresh
// themselves. The row of nulls ends the table.
const TweakEntry statTweakTable[] = {
    tweakEntry("ForceTotalRefresh", tweakReadBool, statRefresh.forceTotalRefresh),
    {"StatsForRace", statReadRacePair, nullptr, 0},
    {"StatsFor", statReadType, nullptr, 0},
    {nullptr, nullptr, nullptr, 0},
};

// The result is the race's base plus the type's offset within the race. Type 42 of race 3 gives 75
// + 42 - 40 = 77. A type that does not belong to the race gives -1, which the queries treat as
// having no record.
int32_t statIndexOf(int32_t shipType, int32_t race)
{
    if (race < 0 || race >= STAT_RACE_COUNT || shipType < 0 || shipType >= UNIV_SHIP_TYPE_COUNT ||
        shipType < STAT_FIRST_TYPE[race] || shipType > STAT_LAST_TYPE[race]) {
        return -1;
    }
    return STAT_BASE[race] + shipType - STAT_FIRST_TYPE[race];
}

// The inverse of statIndexOf. It walks down from the last race to the first base not above the
// index: 77 is below 80 but not below 75, so race 3 and type 77 - 75 + 40 = 42. Base 0 is 0, so
// the walk always ends. A bad index ends the program instead of returning an error.
void statIndexDecode(int32_t index, int32_t* shipType, int32_t* race)
{
    if (index < 0 || index >= STAT_INDEX_COUNT) {
        debugFatalExitf(__FILE__, __LINE__, "Bad stats index %d", index);
    }
    int32_t r = STAT_RACE_COUNT - 1;
    while (index < STAT_BASE[r]) {
        --r;
    }
    *race = r;
    *shipType = index - STAT_BASE[r] + STAT_FIRST_TYPE[r];
}

int32_t statRaceOfIndex(int32_t index)
{
    int32_t type = 0;
    int32_t race = 0;
    statIndexDecode(index, &type, &race);
    return race;
}

// Clears the sums together with the records, so the sum queries also answer 0 afterwards.
void statTableClear()
{
    std::memset(&statTable, 0, sizeof statTable);
}

// One pass over j handles row i and column i together. Records with count A 0 were never computed
// and are left out, whatever their ratio fields hold.
void statSumsCompute()
{
    for (int32_t i = 0; i < STAT_INDEX_COUNT; ++i) {
        float rowRU = 0.0f;
        float rowKill = 0.0f;
        float columnRU = 0.0f;
        float columnKill = 0.0f;
        for (int32_t j = 0; j < STAT_INDEX_COUNT; ++j) {
            const StatRecord& row = statTable.records[i][j];
            if (row.countA != 0) {
                rowRU += row.ruRatio;
                rowKill += row.killRatio;
            }
            const StatRecord& column = statTable.records[j][i];
            if (column.countA != 0) {
                columnRU += column.ruRatio;
                columnKill += column.killRatio;
            }
        }
        statTable.rowRU[i] = rowRU;
        statTable.rowKill[i] = rowKill;
        statTable.columnRU[i] = columnRU;
        statTable.columnKill[i] = columnKill;
    }
}

bool statTableRead(const uint8_t* bytes, size_t size)
{
    // A refused image empties the table instead of keeping the earlier one, so every ratio becomes
    // 0 and no ship count rests on old data.
    if (bytes == nullptr || size != STAT_FILE_BYTES) {
        debugPrint("\nWARNING: Stat file incorrect version");
        statTableClear();
        return false;
    }
    for (int32_t i = 0; i < STAT_INDEX_COUNT; ++i) {
        for (int32_t j = 0; j < STAT_INDEX_COUNT; ++j) {
            // Row-major offset: record (1, 2) is number 1 x 83 + 2 = 85 and starts at byte 85 x 28
            // = 2380.
            statRecordDecode(bytes + (size_t(i) * STAT_INDEX_COUNT + size_t(j)) * STAT_RECORD_BYTES,
                             &statTable.records[i][j]);
        }
    }
    statSumsCompute();
    return true;
}

size_t statTableWrite(uint8_t* out, size_t capacity)
{
    // Returns 0 without writing anything when the buffer is too small, so there is never a partial
    // table in it.
    if (out == nullptr || capacity < STAT_FILE_BYTES) {
        return 0;
    }
    for (int32_t i = 0; i < STAT_INDEX_COUNT; ++i) {
        for (int32_t j = 0; j < STAT_INDEX_COUNT; ++j) {
            statRecordEncode(statTable.records[i][j],
                             out + (size_t(i) * STAT_INDEX_COUNT + size_t(j)) * STAT_RECORD_BYTES);
        }
    }
    return STAT_FILE_BYTES;
}

void statLoad()
{
    const int32_t size = fileSizeGet(STAT_FILE_NAME, 0);
    // The size is checked before loading so a file of another length is never read into memory.
    // The null call then gives the warning and clears the table.
    if (size != int32_t(STAT_FILE_BYTES)) {
        statTableRead(nullptr, 0);
        return;
    }
    void* image = nullptr;
    const int32_t loaded = fileLoadAlloc(STAT_FILE_NAME, &image, 0);
    // A negative result is turned into 0 because as a size_t it would become a huge number. Zero
    // fails the size test inside statTableRead, which clears the table.
    statTableRead(static_cast<const uint8_t*>(image), loaded < 0 ? 0 : size_t(loaded));
    memRelease(image);
}

// Gives write access to the table itself. The pointer stays valid for the whole run, but a later
// load overwrites what it points at.
StatRecord* statRecordAt(int32_t indexA, int32_t indexB)
{
    if (indexA < 0 || indexA >= STAT_INDEX_COUNT || indexB < 0 || indexB >= STAT_INDEX_COUNT) {
        return nullptr;
    }
    return &statTable.records[indexA][indexB];
}

// Turns a record (A, B) into the one for (B, A) in place. The duration belongs to the fight as a
// whole and stays.
void statMirror(StatRecord* r)
{
    std::swap(r->typeA, r->typeB);
    std::swap(r->raceA, r->raceB);
    std::swap(r->countA, r->countB);
    std::swap(r->survivorsA, r->survivorsB);
    std::swap(r->healthA, r->healthB);
    // The opposite view of a ratio is its inverse, so 4 becomes 0.25. Zero has no inverse and is
    // kept as 0.
    if (r->ruRatio != 0.0f) {
        r->ruRatio = 1.0f / r->ruRatio;
    }
    if (r->killRatio != 0.0f) {
        r->killRatio = 1.0f / r->killRatio;
    }
}

// A type fighting itself needs no simulation: both ratios are 1. The counts are set to 1 so that
// statSumsCompute takes the record as computed; health, survivors and duration remain 0.
void statRecordSelf(StatRecord* r, int32_t index)
{
    int32_t type = 0;
    int32_t race = 0;
    statIndexDecode(index, &type, &race);
    *r = StatRecord{};
    r->typeA = r->typeB = uint8_t(type);
    r->raceA = r->raceB = uint8_t(race);
    r->countA = r->countB = 1;
    r->ruRatio = 1.0f;
    r->killRatio = 1.0f;
}

void statSetOverkillFactor(float factor)
{
    statOverkill = factor;
}

float statOverkillFactor()
{
    return statOverkill;
}

// Null when either side has null statics or a type that has no place in the table.
const StatRecord* statRecordOf(const ShipStatics* x, const ShipStatics* y)
{
    return statRecordOfIndices(statIndexOfStatics(x), statIndexOfStatics(y));
}

// A result of 0 can mean a type outside the table or a record whose ratio is 0; callers cannot
// tell these apart.
float statRURatio(const ShipStatics* x, const ShipStatics* y)
{
    const StatRecord* r = statRecordOf(x, y);
    return r == nullptr ? 0.0f : r->ruRatio;
}

float statKillRatio(const ShipStatics* x, const ShipStatics* y)
{
    const StatRecord* r = statRecordOf(x, y);
    return r == nullptr ? 0.0f : r->killRatio;
}

// This and the next three queries read the sums made at load time, so they cost no loop. A type
// outside the table gives 0.
float statRowRUSum(const ShipStatics* statics)
{
    const int32_t i = statIndexOfStatics(statics);
    return i < 0 ? 0.0f : statTable.rowRU[i];
}

float statRowKillSum(const ShipStatics* statics)
{
    const int32_t i = statIndexOfStatics(statics);
    return i < 0 ? 0.0f : statTable.rowKill[i];
}

float statColumnRUSum(const ShipStatics* statics)
{
    const int32_t i = statIndexOfStatics(statics);
    return i < 0 ? 0.0f : statTable.columnRU[i];
}

float statColumnKillSum(const ShipStatics* statics)
{
    const int32_t i = statIndexOfStatics(statics);
    return i < 0 ? 0.0f : statTable.columnKill[i];
}

namespace {

using StatRatioFn = float (*)(const ShipStatics*, const ShipStatics*);

// 1 / (sum of ratio(s, x) over the list's ships), infinite when the sum is 0.
float statShareOverShips(StatRatioFn ratio, const ShipStatics* x, const SelectionList* list)
{
    // The listed ship comes first in the ratio, so this adds up how many of x the whole list is
    // worth. A null or empty list leaves 0, which becomes an infinite share.
    float sum = 0.0f;
    for (int32_t k = 0; list != nullptr && k < list->numShips; ++k) {
        sum += ratio(univShipStaticsOf(list->ship[k]), x);
    }
    return statShareOf(sum);
}

// The same sum for types without ships, so the caller passes one entry per planned ship. The array
// is read without a null test and must hold count entries.
float statShareOverStatics(StatRatioFn ratio, const ShipStatics* x, const ShipStatics* const* list, int32_t count)
{
    float sum = 0.0f;
    for (int32_t k = 0; k < count; ++k) {
        sum += ratio(list[k], x);
    }
    return statShareOf(sum);
}

} // namespace

// Two listed ships with kill ratios 0.5 and 1.5 against x add up to 2, so one x accounts for half
// of the list.
float statKillShare(const ShipStatics* x, const SelectionList* list)
{
    return statShareOverShips(statKillRatio, x, list);
}

float statKillShareStatics(const ShipStatics* x, const ShipStatics* const* list, int32_t count)
{
    return statShareOverStatics(statKillRatio, x, list, count);
}

float statRUShare(const ShipStatics* x, const SelectionList* list)
{
    return statShareOverShips(statRURatio, x, list);
}

float statRUShareStatics(const ShipStatics* x, const ShipStatics* const* list, int32_t count)
{
    return statShareOverStatics(statRURatio, x, list, count);
}

// Each target adds the part of the attackers needed to beat it. Parts of 0.25 and 0.5 give 0.75,
// so the attackers suffice with some to spare; above 1 they do not. One target that no attacker
// can hurt makes the sum infinite, while no targets give 0.
float statFractionNeeded(const SelectionList* attackers, const SelectionList* targets)
{
    float sum = 0.0f;
    for (int32_t k = 0; targets != nullptr && k < targets->numShips; ++k) {
        sum += statKillShare(univShipStaticsOf(targets->ship[k]), attackers);
    }
    return sum;
}

// Strength is the sum of a type's kill ratios against all opponents. Starting from -1 lets a ship
// of sum 0 still be chosen when nothing better passes the filter. The strict comparison keeps the
// first of equals.
Ship* statStrongestShip(const SelectionList* list, StatFilter filter)
{
    Ship* best = nullptr;
    float bestSum = -1.0f;
    for (int32_t k = 0; list != nullptr && k < list->numShips; ++k) {
        const ShipStatics* statics = univShipStaticsOf(list->ship[k]);
        const float sum = statRowKillSum(statics);
        if (filter(statics) && sum > bestSum) {
            bestSum = sum;
            best = list->ship[k];
        }
    }
    return best;
}

const ShipStatics* statStrongestStatics(const ShipStatics* const* list, int32_t count, StatFilter filter)
{
    const ShipStatics* best = nullptr;
    float bestSum = -1.0f;
    for (int32_t k = 0; k < count; ++k) {
        const float sum = statRowKillSum(list[k]);
        if (filter(list[k]) && sum > bestSum) {
            bestSum = sum;
            best = list[k];
        }
    }
    return best;
}

// Null only comes from a null or empty list as long as the ratios are real numbers above -1; a
// ship with ratio 0 can still win.
Ship* statBestShipVs(const SelectionList* list, const ShipStatics* x)
{
    Ship* best = nullptr;
    float bestRatio = -1.0f;
    for (int32_t k = 0; list != nullptr && k < list->numShips; ++k) {
        const float ratio = statKillRatio(univShipStaticsOf(list->ship[k]), x);
        if (ratio > bestRatio) {
            bestRatio = ratio;
            best = list->ship[k];
        }
    }
    return best;
}

// A ship that none of the targets can hurt has an infinite share and beats every other; the first
// such ship is kept.
Ship* statBestShipVsShips(const SelectionList* list, const SelectionList* targets)
{
    Ship* best = nullptr;
    float bestShare = -1.0f;
    for (int32_t k = 0; list != nullptr && k < list->numShips; ++k) {
        const float share = statKillShare(univShipStaticsOf(list->ship[k]), targets);
        if (share > bestShare) {
            bestShare = share;
            best = list->ship[k];
        }
    }
    return best;
}

namespace {

// The race's enabled, loaded types passing the filter, best by score first.
template <typename Score>
const ShipStatics* statBestType(int32_t race, StatFilter filter, Score score)
{
    // The race indexes the type bounds below, so it has to be checked before the loop.
    if (race < 0 || race >= STAT_RACE_COUNT) {
        return nullptr;
    }
    const ShipStatics* best = nullptr;
    float bestScore = -1.0f;
    for (int32_t type = STAT_FIRST_TYPE[race]; type <= STAT_LAST_TYPE[race]; ++type) {
        // Types whose mark is 0 are passed over, which is how the script entries and defaults
        // limit what these searches can return.
        if (statTypeMark(statIndexOf(type, race)) == 0) {
            continue;
        }
        const ShipStatics* statics = univShipStaticsIfLoaded(type, race);
        // The loaded test must come before the filter, because the filters read fields of the
        // statics.
        if (statics == nullptr || !filter(statics)) {
            continue;
        }
        const float value = score(statics);
        if (value > bestScore) {
            bestScore = value;
            best = statics;
        }
    }
    return best;
}

// Moves list entry k out of the list (order kept) into out.
void statMoveShip(SelectionList* list, int32_t k, SelectionList* out)
{
    // The output list must already have room for the ship. With five ships and k = 1, three
    // pointers then move down by one, which keeps the order of the rest.
    out->ship[out->numShips++] = list->ship[k];
    std::memmove(&list->ship[k], &list->ship[k + 1], sizeof(Ship*) * size_t(list->numShips - k - 1));
    --list->numShips;
}

// Moves the ship best and up to extra more ships of its statics into out.
void statMoveGroup(SelectionList* remaining, Ship* best, int32_t extra, SelectionList* out)
{
    const ShipStatics* statics = univShipStaticsOf(best);
    // The chosen ship is found by its own pointer and goes first, whatever place it holds among
    // ships of the same type.
    for (int32_t k = 0; k < remaining->numShips; ++k) {
        if (remaining->ship[k] == best) {
            statMoveShip(remaining, k, out);
            break;
        }
    }
    // After a move the next ship has slid into position k, so k advances only when nothing was
    // taken. An extra of 0 or less moves no more ships, and running out of the type simply ends
    // the loop.
    for (int32_t k = 0; k < remaining->numShips && extra > 0;) {
        if (univShipStaticsOf(remaining->ship[k]) == statics) {
            statMoveShip(remaining, k, out);
            --extra;
        } else {
            ++k;
        }
    }
}

// Picks greedily: takes the best remaining ship, adds as many of its type as are needed, then asks
// whether the result is enough. Each round removes at least one ship, so it ends. The returned
// list belongs to the caller. It is null only when there were no own ships; with enough false it
// holds whatever could be gathered.
template <typename Best, typename Needed, typename Enough>
SelectionList* statPick(const SelectionList* own, bool* enough, Best best, Needed needed, Enough isEnough)
{
    *enough = false;
    if (own == nullptr || own->numShips == 0) {
        return nullptr;
    }
    // Works on a copy, so the caller's list keeps its ships. The result can never outgrow the
    // number of own ships, since each ship moves across once.
    SelectionList* remaining = selListDuplicate(own, "statPick", 0);
    SelectionList* result = selListAlloc(own->numShips);
    while (remaining->numShips > 0) {
        Ship* ship = best(remaining);
        if (ship == nullptr) {
            break;
        }
        // One is taken off because the best ship itself counts. A need of 0 gives -1, and then
        // just that ship moves.
        statMoveGroup(remaining, ship, needed(univShipStaticsOf(ship)) - 1, result);
        if (isEnough(result)) {
            *enough = true;
            break;
        }
    }
    memRelease(remaining);
    return result;
}

} // namespace

// Types are compared by resource-unit ratio, while the ship pickers below use kill ratios.
const ShipStatics* statBestTypeVs(int32_t race, StatFilter filter, const ShipStatics* x)
{
    return statBestType(race, filter, [x](const ShipStatics* s) { return statRURatio(s, x); });
}

const ShipStatics* statBestTypeVsShips(int32_t race, StatFilter filter, const SelectionList* list)
{
    // The share is that of one candidate ship against the whole list, so a type the list scores
    // nothing against gets infinity and wins.
    return statBestType(race, filter, [list](const ShipStatics* s) { return statRUShare(s, list); });
}

const ShipStatics* statBestTypeVsStatics(int32_t race, StatFilter filter, const ShipStatics* const* list,
                                         int32_t count)
{
    return statBestType(race, filter,
                        [list, count](const ShipStatics* s) { return statRUShareStatics(s, list, count); });
}

// Takes x's kill ratio against one y directly as the share. Because a ratio of 0 gives 0 ships,
// the answer 0 means that no number can be given, not that none are needed.
int32_t statShipsNeeded(const ShipStatics* x, const ShipStatics* y)
{
    return statNeededFromShare(statKillRatio(x, y));
}

int32_t statShipsNeededVsShips(const ShipStatics* x, const SelectionList* list)
{
    return statNeededFromShare(statKillShare(x, list));
}

int32_t statShipsNeededVsStatics(const ShipStatics* x, const ShipStatics* const* list, int32_t count)
{
    return statNeededFromShare(statKillShareStatics(x, list, count));
}

SelectionList* statPickAttackers(const SelectionList* own, const ShipStatics* x, bool* enough)
{
    // The inverse of the share is the sum of the picked ships' ratios against x. With ratio 0.4
    // and overkill 1 the first round asks for 2.5, truncated to 2 ships, which reach 0.8; that
    // falls short, so another round adds two more and stops at 1.6.
    return statPick(
        own, enough, [x](const SelectionList* remaining) { return statBestShipVs(remaining, x); },
        [x](const ShipStatics* s) { return statShipsNeeded(s, x); },
        [x](const SelectionList* result) { return 1.0f / statKillShare(x, result) >= statOverkill; });
}

SelectionList* statPickAttackersVsShips(const SelectionList* own, const SelectionList* targets, bool* enough)
{
    return statPick(
        own, enough, [targets](const SelectionList* remaining) { return statBestShipVsShips(remaining, targets); },
        [targets](const ShipStatics* s) { return statShipsNeededVsShips(s, targets); },
        [targets](const SelectionList* result) {
            // A fraction of 0.75 gives 1.33, enough for an overkill of 1 but not for 1.5. Should
            // some target be out of reach of all picked ships, the fraction is infinite, its
            // inverse 0, and picking goes on.
            return 1.0f / statFractionNeeded(result, targets) >= statOverkill;
        });
}

// Keeps the ships against which x has a ratio strictly above the limit, in their old order. The
// list is new and belongs to the caller, while the input stays unchanged. An x outside the table
// has ratio 0 everywhere, so a limit of 0 or more keeps nothing.
SelectionList* statKeepBeatable(const ShipStatics* x, const SelectionList* list, float limit)
{
    if (list == nullptr) {
        return nullptr;
    }
    SelectionList* kept = selListAlloc(list->numShips);
    for (int32_t k = 0; k < list->numShips; ++k) {
        if (statRURatio(x, univShipStaticsOf(list->ship[k])) > limit) {
            kept->ship[kept->numShips++] = list->ship[k];
        }
    }
    // An empty result is released and reported as null, so callers have one case to test.
    if (kept->numShips == 0) {
        memRelease(kept);
        return nullptr;
    }
    return kept;
}

bool statFilterAny(const ShipStatics*)
{
    return true;
}

bool statFilterAnyShip(const ShipStatics*)
{
    return true;
}

// Class numbers rise as ships get smaller, so this comparison and the opposite one in
// statFilterFrigateOrLarger both let frigates through.
bool statFilterFrigateOrSmaller(const ShipStatics* statics)
{
    return statics->shipclass >= CLASS_Frigate;
}

bool statFilterFrigateOrLarger(const ShipStatics* statics)
{
    return statics->shipclass <= CLASS_Frigate;
}

// Adds the two large warship classes to the armed small ones; other classes, carriers for example,
// fail when they are not among these.
bool statFilterArmed(const ShipStatics* statics)
{
    return statClassIsArmedSmall(statics) || statics->shipclass == CLASS_HeavyCruiser ||
           statics->shipclass == CLASS_Destroyer;
}

bool statFilterArmedSmall(const ShipStatics* statics)
{
    return statClassIsArmedSmall(statics);
}

namespace {

// Starts from all zeros, so a pair or type not named below is off and a total refresh is not
// forced. Types go through statIndexOf, which drops a type that its race does not have.
StatRefresh statRefreshCompiled()
{
    StatRefresh marks{};
    const auto mark = [&marks](int32_t type, int32_t race, uint8_t value) {
        const int32_t index = statIndexOf(type, race);
        if (index >= 0) {
            marks.types[index] = value;
        }
    };
    for (int32_t other = 0; other < STAT_RACE_COUNT; ++other) {
        marks.racePairs[R1][other] = STAT_ENABLED;
        marks.racePairs[R2][other] = STAT_ENABLED;
    }
    // Each of these races is enabled against R1, R2 and itself, but not against the other two. All
    // their types are switched on by range instead of by name.
    for (int32_t race : {P1, P2, P3}) {
        marks.racePairs[race][R1] = STAT_ENABLED;
        marks.racePairs[race][R2] = STAT_ENABLED;
        marks.racePairs[race][race] = STAT_ENABLED;
        for (int32_t type = STAT_FIRST_TYPE[race]; type <= STAT_LAST_TYPE[race]; ++type) {
            mark(type, race, STAT_ENABLED);
        }
    }
    // Has to follow the loop above, which has just enabled this type with the others of its race.
    mark(P2FuelPod, P2, 0);
    static const int32_t r1Types[] = {AdvanceSupportFrigate, AttackBomber, Carrier, CloakedFighter, DDDFrigate,
                                      HeavyCorvette, HeavyCruiser, HeavyDefender, HeavyInterceptor,
                                      IonCannonFrigate, LightCorvette, LightInterceptor, MinelayerCorvette,
                                      MissileDestroyer, Mothership, MultiGunCorvette, RepairCorvette,
                                      StandardDestroyer, StandardFrigate};
    for (int32_t type : r1Types) {
        mark(type, R1, STAT_ENABLED);
        // R1 and R2 share the same type numbers, so one list serves both; a type t lands at index
        // t and at 35 + t. These two types are enabled for R1 only.
        if (type != CloakedFighter && type != DDDFrigate) {
            mark(type, R2, STAT_ENABLED);
        }
    }
    return marks;
}

} // namespace

// Discards every change the script entries made, the forced refresh included.
void statRefreshDefaults()
{
    statRefresh = statRefreshCompiled();
}

// The order of the races matters, since each direction has its own mark. A race outside the table
// reads as off.
uint8_t statRacePairMark(int32_t raceA, int32_t raceB)
{
    if (raceA < 0 || raceA >= STAT_RACE_COUNT || raceB < 0 || raceB >= STAT_RACE_COUNT) {
        return 0;
    }
    return statRefresh.racePairs[raceA][raceB];
}

// Accepts the -1 of statIndexOf and answers 0, so callers can pass that result on without testing
// it.
uint8_t statTypeMark(int32_t index)
{
    return index < 0 || index >= STAT_INDEX_COUNT ? 0 : statRefresh.types[index];
}

bool statForceTotalRefresh()
{
    return statRefresh.forceTotalRefresh != 0;
}
