// Fancy fights.
#include "ai/statfancy.h"

#include <cstdio>
#include <cstring>

#include "ai/stat.h"
#include "ai/statfight.h"
#include "ai/statreport.h"
#include "core/debug.h"
#include "core/tweak.h"
#include "orders/formation.h"
#include "universe/levelfile.h"
#include "universe/staticsload.h"
#include "universe/type.h"

namespace {

// Per read of the file: the list, the "ShowFancyFights" flag, and the entry
// and repetition being run.
struct StatFancy {
    StatFancyFight fights[STAT_FANCY_MAX];
    int32_t count;
    // Set by the "ShowFancyFights" line. When nonzero, statGatherFancyFights returns after loading
    // the list and runs no fight.
    int32_t showOnly;
    int32_t current;
    int32_t repetition;
};
StatFancy statFancy;

// Reports the file name and line number that the tweak reader keeps as globals, so it is meant to
// be called from a line handler during a load. At most 80 characters of the value are printed.
void statFancyRefused(const char* value, const char* why)
{
    debugPrintf("\n%s line %d: \"DoStatsFor %.80s\" %s", tweakCurrentFileName, int(tweakCurrentLineNumber), value,
                why);
}

// A race and a type name to a table index; -1 when the table has none.
int32_t statFancyIndex(const char* raceName, const char* typeName)
{
    return statIndexOf(typeShipTypeFromName(typeName), typeRaceFromName(raceName));
}

// Appends one parsed line to the list. A refused line is reported and takes no slot, so entry
// numbers count accepted lines, not lines of the file.
void statFancyListLine(const char*, char* value, void*, size_t)
{
    StatFancyFight fight{};
    if (!statFancyParse(value, &fight)) {
        statFancyRefused(value, "is refused");
        return;
    }
    // The check comes before the write, so a full list drops further lines instead of overrunning
    // the array. The message spells the limit out and has to change along with STAT_FANCY_MAX.
    if (statFancy.count >= STAT_FANCY_MAX) {
        statFancyRefused(value, "is beyond the 100 fights of the list: skipped");
        return;
    }
    statFancy.fights[statFancy.count++] = fight;
}

// Marks the ship types of both sides as needed without touching the list. A line that does not
// parse is passed over silently here; statFancyListLine reports it when the list is read.
void statFancyMarkLine(const char*, char* value, void*, size_t)
{
    StatFancyFight fight{};
    if (!statFancyParse(value, &fight)) {
        return;
    }
    for (int32_t index : {int32_t(fight.indexA), int32_t(fight.indexB)}) {
        int32_t type = 0;
        int32_t race = 0;
        statIndexDecode(index, &type, &race);
        levelMarkShipTypeNeeded(type, race, true);
    }
}

} // namespace

const TweakEntry statFancyTweakTable[] = {
    tweakEntry("ShowFancyFights", tweakReadBool, statFancy.showOnly),
    {"DoStatsFor", statFancyListLine, nullptr, 0},
    {nullptr, nullptr, nullptr, 0},
};

namespace {

const TweakEntry statFancyMarkTable[] = {
    {"DoStatsFor", statFancyMarkLine, nullptr, 0},
    {nullptr, nullptr, nullptr, 0},
};

// Runs one duel and logs the counts before and after. The record is a local, so the result goes to
// the log and this function stores nothing in the table.
void statFancyRun(const StatFancyFight& fight)
{
    StatRecord record{};
    int32_t type = 0;
    int32_t race = 0;
    statIndexDecode(fight.indexA, &type, &race);
    record.typeA = uint8_t(type);
    record.raceA = uint8_t(race);
    // Reuses type and race, so side A has to be stored in the record before this call.
    statIndexDecode(fight.indexB, &type, &race);
    record.typeB = uint8_t(type);
    record.raceB = uint8_t(race);
    record.countA = fight.countA;
    record.countB = fight.countB;
    const StatFightStyle style = {{fight.formationA, fight.formationB}, {fight.tacticsA, fight.tacticsB}};
    statFightOver(&record, &style);
    statLog("STATS for %s %s Vs %s %s\n", typeRaceName(record.raceA), typeShipTypeName(record.typeA),
            typeRaceName(record.raceB), typeShipTypeName(record.typeB));
    statLog("Before: %3d %3d\n", int(record.countA), int(record.countB));
    statLog("After : %3d %3d\n", int(record.survivorsA), int(record.survivorsB));
}

} // namespace

// Reads repetitions, then count, race, type, formation and tactics for side A, then the same five
// for side B. A line starting "3 10" with 5 as its seventh field means three runs of 10 ships
// against 5. out is written only on success.
bool statFancyParse(const char* value, StatFancyFight* out)
{
    int repetitions = 0;
    int countA = 0;
    int countB = 0;
    char raceA[32], typeA[32], formationA[32], tacticsA[32];
    char raceB[32], typeB[32], formationB[32], tacticsB[32];
    // All 11 fields must convert. The width 31 leaves room for the terminator in the 32-byte
    // buffers.
    if (value == nullptr ||
        std::sscanf(value, "%d %d %31s %31s %31s %31s %d %31s %31s %31s %31s", &repetitions, &countA, raceA, typeA,
                    formationA, tacticsA, &countB, raceB, typeB, formationB, tacticsB) != 11) {
        return false;
    }
    const int32_t indexA = statFancyIndex(raceA, typeA);
    const int32_t indexB = statFancyIndex(raceB, typeB);
    const int32_t fA = formationTypeFromName(formationA);
    const int32_t fB = formationTypeFromName(formationB);
    const int32_t tA = typeTacticsFromName(tacticsA);
    const int32_t tB = typeTacticsFromName(tacticsB);
    // Counts are stored in a uint8_t, so 256 would wrap to 0, and 0 marks a record not computed.
    const auto countOk = [](int count) { return count >= 1 && count <= 255; };
    // Zero repetitions are accepted: the entry stays in the list but runs no fight. Indices end at
    // 82, so they fit a uint8_t once negatives are refused.
    if (repetitions < 0 || !countOk(countA) || !countOk(countB) || indexA < 0 || indexB < 0 || fA < 0 || fB < 0 ||
        tA < 0 || tB < 0) {
        return false;
    }
    *out = StatFancyFight{repetitions, uint8_t(indexA), uint8_t(indexB), uint8_t(countA), uint8_t(countB),
                          fA,          fB,              tA,              tB};
    return true;
}

void statFancyClear()
{
    statFancy = StatFancy{};
}

// Clears first because the line handler appends; otherwise a second read would add to the old list
// and keep the old flag.
void statFancyRead(const char* fileName)
{
    statFancyClear();
    tweakFileLoad(nullptr, fileName, statFancyTweakTable);
}

int32_t statFancyCount()
{
    return statFancy.count;
}

const StatFancyFight* statFancyAt(int32_t entry)
{
    return entry < 0 || entry >= statFancy.count ? nullptr : &statFancy.fights[entry];
}

bool statFancyShowOnly()
{
    return statFancy.showOnly != 0;
}

// Resets the needed marks, then sets those of the fights in the file, so the order of the two
// calls matters.
void statScriptLoad(const char* fileName)
{
    univStaticsNeedNone();
    tweakFileLoad(nullptr, fileName, statFancyMarkTable);
}

void statGatherFancyFights(const char* fileName)
{
    statFancyRead(fileName);
    statLogReset();
    statLog("GATHERING FANCYFIGHT STATS\n");
    // Leaves before statsGathering is set, with the list still loaded for statFancyAt.
    if (statFancy.showOnly != 0) {
        return;
    }
    statsGathering = 1;
    statFightUniverseReset();
    // The counters live in statFancy rather than in locals, so nothing called from the loop may
    // clear or reread the list; fight refers into it.
    for (statFancy.current = 0; statFancy.current < statFancy.count; ++statFancy.current) {
        const StatFancyFight& fight = statFancy.fights[statFancy.current];
        for (statFancy.repetition = 0; statFancy.repetition < fight.repetitions; ++statFancy.repetition) {
            statFancyRun(fight);
        }
    }
    statsGathering = 0;
}
