// Game statistics and the sync checksum.  Every skirmish and network game
// keeps per-player statistics in the universe record (resources by source,
// ships acquired, kills and losses by type and class, damage against each
// other player, fleet value); at the end of the game and for each eliminated
// player a plain-text report of them is written with a row of consistency
// checks.  The universe checksum that the network layer compares after every
// sync packet, with the per-ship records of the binary network log.  Main
// thread only.
#pragma once
#include <cstdint>
#include <cstdio>

struct Ship;

// Zeroes the totals and the records of the players in the game (new game).
void univStatsClear();
// Counts a ship the player acquired (built, placed by the level, carried on,
// found, launched as a drone).
void univStatsShipBuilt(Ship* ship, int32_t playerIndex);
// Counts a lost ship (its owner's loss, its killer's kill).
void univStatsShipDied(Ship* ship);
// Sets every player's starting fleet value (frame 1); nothing in a campaign.
void univStatsStartFleetValue();
// Damage that the player's weapons and blasts dealt to the ships of victim
// (both player indices).
void univStatsDamageAgainstAdd(int32_t player, int32_t victim, float damage);
// The fixed class of a ship type, -1 outside the types.
int32_t univStatsShipTypeClass(int32_t shipType);

// Writes the report to a file of the name (made safe) in the user's state
// folder: 0 when nothing was written (a campaign, a file that cannot be
// opened), else the result of closing it.
int32_t univStatsReportWrite(const char* name);
// The report into an open stream (what univStatsReportWrite writes).
void univStatsReportPrint(FILE* file);

// The checks: 1 when passed, else their message is written and 0.  They pass
// in a campaign and for computer players.
int32_t univStatsCheckResBounds(FILE* file, int32_t player, int32_t value);
int32_t univStatsCheckShipBounds(FILE* file, int32_t player, int32_t value, int32_t scale);
int32_t univStatsCheckResTotals(FILE* file, int32_t player);
int32_t univStatsCheckAcquiredTotals(FILE* file, int32_t player);
int32_t univStatsCheckKillsTotals(FILE* file, int32_t player);
int32_t univStatsCheckLossesTotals(FILE* file, int32_t player);
int32_t univStatsCheckAcquiredClass(FILE* file, int32_t player, int32_t shipClass);
int32_t univStatsCheckKillsClass(FILE* file, int32_t player, int32_t shipClass);
int32_t univStatsCheckLossesClass(FILE* file, int32_t player, int32_t shipClass);

// True when a localised format takes exactly the conversions given ("d" an
// int, "f" a double, "s" a text, in order; "%%" takes none).
bool univStatsFormatFits(const char* format, const char* conversions);

// The binary network log, when the network layer has it open in binary form;
// null otherwise.  The checksum writes its ship records to it, the order
// module's log writers theirs.
extern FILE* univSyncLogFile;
// The universe checksum: f32 sums of the positions of the ships that are not
// dying, in ships-list order, rounded after each addition; the count of those
// ships is stored.
float univSyncChecksum(int32_t* count);
