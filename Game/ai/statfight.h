// One duel of the fight statistics: the ships of a record's two sides made
// for players 0 and 1, facing each other, each side attacking the other, run
// on the real universe tick until one side's attack ends or the time-out.
// Main thread only; the duel owns the universe while it runs.
#pragma once
#include <cstdint>

struct StatRecord;

// How the sides of a fancy fight fly: formation (below 7 taken, else none)
// and tactics (0 Evasive, 1 Neutral, 2 Aggressive) of sides A and B.
struct StatFightStyle {
    int32_t formation[2];
    int32_t tactics[2];
};

// Sets up the duel of the record's types, races and counts: unit caps off,
// side A at the origin, side B at (FACEOFF_DISTANCE, 0, 0) turned to face it,
// both in a broad formation (or as style says), snapped into place; each side
// whose ships can all attack attacks the other.  Player 0 becomes current.
void statFightSetup(const StatRecord* record, const StatFightStyle* style);
// Runs universe ticks from time 0 until a side's attack order has ended (at
// once for a side without one) or STATFIGHT_TIMEOUT_TIME is reached.
void statFightRun();
// Writes the survivors, their summed health and the duration into the record,
// then clears and resets the universe for the next duel.
void statFightCollect(StatRecord* record);
// The three steps.
void statFightOver(StatRecord* record, const StatFightStyle* style);
// Clears the universe (the level's objects, the orders and the computer
// players) and resets it, ready for a duel.
void statFightUniverseReset();
