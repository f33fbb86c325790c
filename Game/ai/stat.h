// Fight statistics: a table of duels between every pair of ship types of the
// five fighting races, loaded from "statfile.bin" at every game start, and the
// strength queries the computer players ask of it.  Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/tweak.h"

struct ShipStatics;
struct SelectionList;
struct Ship;

// Nonzero while fight statistics are gathered (a test mode in which nobody is
// eliminated); input demos record it.
extern int32_t statsGathering;
// The tunables of "GatherStatsFor.script".
extern const TweakEntry statTweakTable[];

// Indices: R1 types 0-34, R2 types 0-34, P1 types 35-39, P2 40-44, P3 45-47.
constexpr int32_t STAT_INDEX_COUNT = 83;
constexpr int32_t STAT_RACE_COUNT = 5;
constexpr size_t STAT_RECORD_BYTES = 28;
constexpr size_t STAT_FILE_BYTES = STAT_INDEX_COUNT * STAT_INDEX_COUNT * STAT_RECORD_BYTES; // 192,892
constexpr char STAT_FILE_NAME[] = "statfile.bin";

// One duel result of side A (the row) against side B (the column).  Counts
// of 0 mark a record not computed.
struct StatRecord {
    uint8_t typeA;
    uint8_t typeB;
    uint8_t raceA;
    uint8_t raceB;
    uint8_t countA;
    uint8_t countB;
    uint8_t survivorsA;
    uint8_t survivorsB;
    float healthA;  // summed health of side A's survivors
    float healthB;
    float ruRatio;   // (count B x build cost B) / (count A x build cost A)
    float killRatio; // count B / count A: B ships needed against one A ship
    float duration;  // universe seconds of the last duel run
};

// The index of a ship type of a race; -1 when the table has none.
int32_t statIndexOf(int32_t shipType, int32_t race);
// The type and race of an index; an index outside the table is fatal.
void statIndexDecode(int32_t index, int32_t* shipType, int32_t* race);
// The race of an index of the table.
int32_t statRaceOfIndex(int32_t index);

// Game start: reads "statfile.bin" (a missing file is fatal); a file of the
// wrong size gives a warning and a zeroed table.  The sums are recomputed.
void statLoad();
// Takes the table from a file image: exactly STAT_FILE_BYTES, little-endian
// records row by row; any other size zeroes the table with the warning and
// gives false.  The sums are recomputed either way.
bool statTableRead(const uint8_t* bytes, size_t size);
// Writes the table's image into out (capacity at least STAT_FILE_BYTES);
// returns the bytes written, 0 when out is too small.
size_t statTableWrite(uint8_t* out, size_t capacity);
// Zeroes every record and the sums.
void statTableClear();
// Recomputes the row and column sums of both ratios over the computed records.
void statSumsCompute();
// The record of two indices (both checked; null outside the table).
StatRecord* statRecordAt(int32_t indexA, int32_t indexB);
// Turns a record of (i, j) into the one of (j, i): sides swapped, both ratios
// inverted (a zero ratio stays zero).
void statMirror(StatRecord* record);
// The record of a type against itself: counts 1 and 1, both ratios 1.
void statRecordSelf(StatRecord* record, int32_t index);

// The overkill factor of the ship counts below (1.0 until set).
void statSetOverkillFactor(float factor);
float statOverkillFactor();

// Queries.  A statics without an index answers 0 or null.
using StatFilter = bool (*)(const ShipStatics* statics);
const StatRecord* statRecordOf(const ShipStatics* x, const ShipStatics* y);
float statRURatio(const ShipStatics* x, const ShipStatics* y);
float statKillRatio(const ShipStatics* x, const ShipStatics* y);
float statRowRUSum(const ShipStatics* statics);
// A ship type's overall strength.
float statRowKillSum(const ShipStatics* statics);
float statColumnRUSum(const ShipStatics* statics);
float statColumnKillSum(const ShipStatics* statics);
// 1 / (sum of KillRatio(s, x) over the list), infinite when the sum is 0.
float statKillShare(const ShipStatics* x, const SelectionList* list);
float statKillShareStatics(const ShipStatics* x, const ShipStatics* const* list, int32_t count);
// 1 / (sum of RURatio(s, x) over the list), infinite when the sum is 0.
float statRUShare(const ShipStatics* x, const SelectionList* list);
float statRUShareStatics(const ShipStatics* x, const ShipStatics* const* list, int32_t count);
// The share of the time the attackers need to destroy all of the targets:
// the sum over the targets of their kill share against the attackers.
float statFractionNeeded(const SelectionList* attackers, const SelectionList* targets);
// The ship passing the filter whose type is strongest overall; null for none.
Ship* statStrongestShip(const SelectionList* list, StatFilter filter);
const ShipStatics* statStrongestStatics(const ShipStatics* const* list, int32_t count, StatFilter filter);
// The ship with the highest kill ratio against x; null for an empty list.
Ship* statBestShipVs(const SelectionList* list, const ShipStatics* x);
// The ship with the highest kill share against the targets.
Ship* statBestShipVsShips(const SelectionList* list, const SelectionList* targets);
// Among the race's enabled types whose statics are loaded and pass the
// filter, the one of the highest resource-unit ratio against x (or share
// against the list); null when none.
const ShipStatics* statBestTypeVs(int32_t race, StatFilter filter, const ShipStatics* x);
const ShipStatics* statBestTypeVsShips(int32_t race, StatFilter filter, const SelectionList* list);
const ShipStatics* statBestTypeVsStatics(int32_t race, StatFilter filter, const ShipStatics* const* list,
                                         int32_t count);
// Ships of type x needed against one of type y, with the overkill factor.
int32_t statShipsNeeded(const ShipStatics* x, const ShipStatics* y);
// Ships of type x needed against the list, with the overkill factor.
int32_t statShipsNeededVsShips(const ShipStatics* x, const SelectionList* list);
int32_t statShipsNeededVsStatics(const ShipStatics* x, const ShipStatics* const* list, int32_t count);
// Picks from own the ships that together beat one ship of type x (enough 1)
// or all of own when they do not (enough 0): a new list, null for an empty
// own list.
SelectionList* statPickAttackers(const SelectionList* own, const ShipStatics* x, bool* enough);
// The same against a list of targets.
SelectionList* statPickAttackersVsShips(const SelectionList* own, const SelectionList* targets, bool* enough);
// A copy of the list without the ships s with RURatio(x, s) <= limit; null
// when none remain.
SelectionList* statKeepBeatable(const ShipStatics* x, const SelectionList* list, float limit);

// Filters.
bool statFilterAny(const ShipStatics* statics);
bool statFilterAnyShip(const ShipStatics* statics);
bool statFilterFrigateOrSmaller(const ShipStatics* statics);
bool statFilterFrigateOrLarger(const ShipStatics* statics);
bool statFilterArmed(const ShipStatics* statics);
bool statFilterArmedSmall(const ShipStatics* statics);

// Refresh controls of "GatherStatsFor.script": 0 off, 1 on ("TRUE"), 5 on
// and recomputed ("REFRESH").
constexpr uint8_t STAT_ENABLED = 1;
constexpr uint8_t STAT_REFRESH = 5;
// Restores the compiled defaults of the race-pair and type marks.
void statRefreshDefaults();
uint8_t statRacePairMark(int32_t raceA, int32_t raceB);
uint8_t statTypeMark(int32_t index);
// Whether "ForceTotalRefresh" is set.
bool statForceTotalRefresh();
