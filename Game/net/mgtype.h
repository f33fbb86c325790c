// Game types: a named set of game options that the lobbies offer in one
// radio group, and that a scenario's description can carry.  Every field
// starts "not set" (bytes 255, integers -1) with both flag words 0; applying
// a type copies the set fields into the game description and the flag bits
// that its mask names.  Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/tweak.h"

constexpr size_t GAME_TYPE_NAME_CAPACITY = 40;

struct GameType {
    char name[GAME_TYPE_NAME_CAPACITY];
    uint8_t unused40[2];
    uint8_t numComputers; // not applied
    uint8_t startingFleet;
    uint8_t bountySize;
    uint8_t startingResources;
    uint8_t unused46[2];
    uint32_t resInjInterval;
    uint32_t resInjAmount;
    uint32_t resLumpSumTime;
    uint32_t resLumpSumAmount;
    uint16_t flag;       // the bits' values
    uint16_t flagNeeded; // the bits the type sets
};
static_assert(sizeof(GameType) == 68);
static_assert(offsetof(GameType, numComputers) == 42 && offsetof(GameType, resInjInterval) == 48 &&
              offsetof(GameType, flag) == 64 && offsetof(GameType, flagNeeded) == 66);

// A type with nothing set.
void mgGameTypeClear(GameType* type);
// The "type." keys of a type in a tweak file (flag words as "BIT" and a bit
// number, one line per bit), for a record read with tweakFileLoadStruct.
extern const TweakStructEntry mgGameTypeKeys[];
// Copies the type's set fields into gameDescription: its flags word keeps the
// bits outside the mask.
void mgGameTypeApply(const GameType* type);
// Shows, in the lobby's game-type radio group, the type the current options
// match.
void mgGameTypeMatch();
