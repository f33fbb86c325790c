// Fancy fights: duels listed in a file, run a number of times each with the
// sides' formations and tactics, and logged; the table is not changed.  The
// file's keys:
//   "ShowFancyFights"  boolean; set, the fights are read but not run
//   "DoStatsFor"       "reps countA raceA typeA formationA tacticsA
//                        countB raceB typeB formationB tacticsB"
// (formation keywords DELTA_FORMATION .. SAME_FORMATION, tactics Evasive,
// Neutral, Aggressive).  Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/tweak.h"

constexpr int32_t STAT_FANCY_MAX = 100;

// One listed fight.
struct StatFancyFight {
    int32_t repetitions;
    uint8_t indexA;
    uint8_t indexB;
    uint8_t countA;
    uint8_t countB;
    int32_t formationA;
    int32_t formationB;
    int32_t tacticsA;
    int32_t tacticsB;
};

// Parses the value of a "DoStatsFor" line: false, out untouched, unless
// every field is there and valid: repetitions 0 or more, counts 1 to 255,
// races and ship types that the table holds, a known formation and tactics.
bool statFancyParse(const char* value, StatFancyFight* out);

// The keys of the file, for the tweak reader.
extern const TweakEntry statFancyTweakTable[];
// Empties the list and clears "ShowFancyFights".
void statFancyClear();
// Clears the list and reads the file (the directory-less name of the data
// path): each valid "DoStatsFor" line is listed, up to STAT_FANCY_MAX; a
// refused line or one beyond the list is reported and skipped.
void statFancyRead(const char* fileName);
int32_t statFancyCount();
const StatFancyFight* statFancyAt(int32_t entry);
// Whether the file read last set "ShowFancyFights".
bool statFancyShowOnly();

// Fancy mode, before the level loads: clears every statics "needed" mark and
// marks the two types of each valid "DoStatsFor" line of the file.
void statScriptLoad(const char* fileName);
// Fancy mode, after loading: reads the list, then (unless "ShowFancyFights")
// runs every fight its repetitions times, logging counts before and after.
void statGatherFancyFights(const char* fileName);
