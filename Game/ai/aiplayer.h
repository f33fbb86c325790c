// Computer players: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>
#include "core/tweak.h"

// The tunables of "AIPlayer.script".
extern const TweakEntry aiplayerTweakTable[];
// The tunables of "AIResourceMan.script" (the resource manager).
extern const TweakEntry aiplayerResourceManTweakTable[];
// Nonzero: the computer players seed their random stream with its fixed
// seed at game start instead of the clock (input-demo recording sets it).
extern int32_t aiplayerFixedSeedUse;
void aiplayerEndGame();
// Per-tick work of all computer players, then the mission script step.
void aiplayerStepAll();
// Frees a computer player and its managers.
void aiplayerDelete(void* aiPlayer);
struct PlayerRecord;
// The computer players react to a player that was just marked out.
void aiplayerPlayerEliminated(PlayerRecord* player);
struct Ship;
// A ship has left its host: its owner's computer player, when it has one,
// takes it in.
void aiplayerShipLaunched(Ship* ship);

// A departing ship leaves every script selection and every computer player's
// lists, managers and teams.
void aiplayerForgetDeadShip(Ship* ship);
struct ResourceObject;
// Every computer player forgets a departing resource.
void aiplayerForgetResource(ResourceObject* resource);
// Named integer variables of the computer players and missions: a new
// variable, or null when the name exists; its value.  Stand-in: logged.
struct AivarVariable;
AivarVariable* aivarNew(const char* name);
void aivarWrite(AivarVariable* variable, int32_t value);

// The computer players' game start.
void aiplayerBeginGame(int32_t players, int32_t option, int32_t computers);

// Every computer player's bigotry.
void aiplayerSetBigotryAll(int32_t value);

// A computer player for the slot (the stand-in makes none: null).
void* aiplayerNew(PlayerRecord* player, int32_t level);

// Prepares a computer player for the level.
void aiplayerLevelStart(void* aiPlayer);
