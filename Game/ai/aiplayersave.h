// The saved form of a computer player's record: its 1804-byte chunk, with
// players, teams and ships written as indices (players by index, teams by
// place in the player's list, ships by the saved game's object table).
// Selection buffers, lists and teams follow as chunks of their own.
#pragma once
#include <cstddef>
#include <cstdint>

#include "ai/aiplayer.h"

constexpr size_t AIPLAYER_CHUNK_BYTES = 1804;

// The saved game's object table: a ship's index (-1 for null) and back
// (null for -1; false for an index the table does not hold).
using AiplayerShipToIndex = int32_t (*)(const Ship* ship);
using AiplayerIndexToShip = bool (*)(int32_t index, Ship** ship);

void aiplayerChunkEncode(const AIPlayer* aiPlayer, AiplayerShipToIndex shipToIndex, uint8_t* chunk);

// The team places a chunk keeps, turned back into teams once the player's
// teams are read.
struct AiplayerChunkTeams {
    int32_t capacity; // of the list of teams that follows
    int32_t count;
    int32_t resource[AIPLAYER_RESOURCE_TEAMS];
    int32_t harass;
    int32_t recon[AIPLAYER_RECON_TEAMS];
    int32_t attack[AIPLAYER_ATTACK_TEAMS];
    int32_t armadaScout;
    int32_t defense[AIPLAYER_DEFENSE_TEAMS];
};
// A new record from a chunk (buffers and lists empty, no list of teams yet:
// its room and count are given in teams);
// null, with a message, for a wrong size, a player or enemy that is not in
// the game, a level outside 0 to 2, counts beyond their arrays or a builder
// the object table does not hold.
AIPlayer* aiplayerChunkDecode(const uint8_t* chunk, size_t size, AiplayerIndexToShip indexToShip,
                              AiplayerChunkTeams* teams);
// The managers' teams from their places once the player's teams are read;
// false for a place outside the list.
bool aiplayerChunkTeamsFix(AIPlayer* aiPlayer, const AiplayerChunkTeams& teams);

// The computer players' section of the saved game: the current computer
// player's index (-1 none), the players' targets (a block of eight bytes),
// the named variables, the number of computer players, then each in player
// order: its chunk, its known ships, build queues, awaited requests (counts
// only), the resource manager's buffers, the manager lists it has, and its
// teams (ai/aiteamsave.h).  Ships are written as the saved game's object
// indices.
void aiplayerSaveAll();
// Reads the section: every computer player held before goes first; each
// read one is given to its player record.  False, with a message and the
// file refused, for a value the section cannot hold (a target or current
// player outside the game, two computer players for one player, any record
// the readers refuse); what was read then stays with the records, for
// aiplayerLoadAbandon.
bool aiplayerLoadAll();
// Deletes every player record's computer player (a refused load).
void aiplayerLoadAbandon();
