// Game types: a named set of game options that the lobbies offer in one
// radio group, and that a scenario's description can carry.  Every field
// starts "not set" (bytes 255, integers -1) with both flag words 0; applying
// a type copies the set fields into the game description and the flag bits
// that its mask names.  Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/tweak.h"

// A game type (68 bytes in memory): the name takes up to 41 characters, the
// two bytes after its 40 holding its end.
struct GameType {
    char name[42];
    uint8_t numComputers; // not applied
    uint8_t startingFleet;
    uint8_t bountySize;
    uint8_t startingResources;
    uint32_t resourceInjectionInterval;
    uint32_t resourceInjectionsAmount;
    uint32_t resourceLumpSumTime;
    uint32_t resourceLumpSumAmount;
    uint16_t flag;       // the bits' values
    uint16_t flagNeeded; // the bits the type sets
};
static_assert(sizeof(GameType) == 68);
static_assert(offsetof(GameType, numComputers) == 42 && offsetof(GameType, resourceInjectionInterval) == 48 &&
              offsetof(GameType, flag) == 64 && offsetof(GameType, flagNeeded) == 66);

// A type with nothing set.
void mgGameTypeClear(GameType* type);
// The "type." keys of a type in a tweak file (flag words as "BIT" and a bit
// number, one line per bit), for a record read with tweakFileLoadStruct.
extern const TweakStructEntry mgGameTypeKeys[];
// Copies the type's set fields into gameDescription: its flags word keeps the
// bits outside the mask.
void mgGameTypeApply(const GameType* type);
// The first type that the description's options match (the type count when
// none does, the custom entry) becomes current and is shown in the lobby's
// game-type radio group, "MG_GameType".
void mgGameTypeMatch();
// Every type of that name is applied and becomes current.
void mgGameTypeSelectByName(const char* name);
// The game type shown as selected.
extern int32_t mgCurrentGameType;
// The type the set-up pages' default button picks, when the table has it.
constexpr char MG_DEFAULT_GAME_TYPE[] = "Give Babies A Chance";
