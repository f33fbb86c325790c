// The gathering of the fight statistics: each record filled from duels (a
// binary search over the loser's count), race pairs, the all-races start-up
// mode that computes and saves the table, and the one-duel mode.  These run
// only in the statistics start-up modes, never in play.  Main thread only.
#pragma once
#include <cstdint>
#include <functional>

// The most ships a record's loser side is searched up to.
constexpr int32_t STAT_SEARCH_CAP = 30;

// The loser's count against one winner ship: a binary search over [1, cap]
// (cap clamped to 1..STAT_SEARCH_CAP) with a cache of the results per count,
// which holds at first the duel of one against one (not enough).  duel(n)
// runs the duel with n loser ships and tells whether they were enough (the
// winner's ship did not survive).  The result is the smallest count found
// enough, or the last one tried when none was.
int32_t statSearchLoserCount(int32_t cap, const std::function<bool(int32_t)>& duel);
// The search cap of a loser's type: its unit cap, else its class's, at most
// STAT_SEARCH_CAP and at least 1.
int32_t statSearchCapOf(int32_t shipType, int32_t race);

// Fills the record (i, j) from duels; false (record untouched) when either
// type's statics are not loaded.
bool statFillRecord(int32_t indexA, int32_t indexB);
// Fills the not yet computed records between the enabled types of two races,
// each (a, b) copied mirrored into (b, a).
void statComputeRacePair(int32_t raceA, int32_t raceB);
// Zeroes the records that the refresh marks of "GatherStatsFor.script" ask
// to recompute.
void statRefreshApply();
// The all-races mode, before the level's statics load: every enabled type's
// statics are needed (a type without a statics file is left out).
void statGatherMarkNeeded();
// The all-races mode: every enabled race pair computed; the table saved to
// "statfile.bin" and the report rewritten after each pair.
void statGatherRaces();
// The one-duel mode: sets up the duel of record (A, B) in the running game
// (counts 0 become 1), to be watched.
void statComputePair(int32_t indexA, int32_t indexB);
