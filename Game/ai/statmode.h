// The statistics start-up modes, switched on by developer options of the
// command line: all race pairs computed and saved, the fancy fights of a file,
// or one duel set up in the game to be watched.  Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr size_t STAT_FANCY_FILE_NAME_BYTES = 128;

// Per program: set by the command line, read at every game start.
struct StatStartUp {
    int32_t gatherRaces;
    int32_t fancyFights;
    int32_t computePair;
    char fancyFileName[STAT_FANCY_FILE_NAME_BYTES];
    int32_t pairIndices[2];
};
extern StatStartUp statStartUp;

// Back to no mode (part of the command line's reset).
void statStartUpReset();
// Game start, after the level's statics are marked, before they load: the
// all-races mode marks every enabled type needed, the fancy mode only the
// fancy fights' types.
void statStartUpBeforeLevel();
// Game start, after the level's statics are loaded: the all-races or fancy
// mode runs in place of the game (true: the game should end now); the
// one-duel mode sets up its duel after the level's objects.
bool statStartUpReplacesGame();
void statStartUpAfterLevel();
