// The move-type table and the saved form of team moves.  A move is one chunk
// of the saved-game stream (core/sgchunk.h) holding its 260-byte image:
//
//   offset size
//        0   16  list node (zero; the queue is rebuilt in saved order)
//       16    4  move type
//       20   52  the type's data in its row's layout, pointers replaced:
//                a ship by its saved-game object index (-1 none), a team by
//                its place in the owner's list, a move by its place in the
//                team's queue, a named variable by its place in the store
//                (-1 none), a list or path by 1 when it follows, else 0
//       72  160  the event-handler block in its saved form (ai/aihandlers.h)
//      232   16  function slots (zero; the type's row restores them)
//      248    1  started        249  1  wait        250  1  removeWhenDone
//      252    4  formation      256  4  tactics
//
// followed by the move's lists (selection chunks, ships and resources as
// object indices) and path (a chunk {count, closed flag, count points of
// three floats}) in the type's order: the swarm attack's returning ships
// (always), targets and other targets; the swarm defence's ships sent to
// refuel (always), ready ships and fuel pods; the harvest's resources to
// harvest and assigned ones; other types their targets, then their path.
// Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "ai/aimove.h"

struct AIPlayer;
struct AIPath;
struct AITeam;

constexpr int32_t AIM_MOVE_CHUNK = int32_t(0x80000b00u);
constexpr int32_t AIPATH_CHUNK = int32_t(0x80000c00u);

// The functions of each type's move, as its create function sets them; a
// loaded move gets them from here.
extern const AimMoveType aimMoveTypes[AIM_MOVE_TYPES];

// A move's place in the team's queue (-1 for null or not queued there), and
// back (null for places outside the queue).
int32_t aimMoveToIndex(const AITeam* team, const AITeamMove* move);
AITeamMove* aimIndexToMove(const AITeam* team, int32_t index);

using AimShipIndexFn = int32_t (*)(const Ship* ship);
using AimIndexShipFn = bool (*)(int32_t index, Ship** ship); // false: no such ship

// The image of a queued move of the team.
void aimMoveChunkEncode(const AITeam* team, const AITeamMove* move, AimShipIndexFn shipIndex, uint8_t* chunk);
// What follows a decoded move's chunk.
struct AimMoveFollows {
    bool targets;
    bool path;
    bool others;
    bool ready;
    bool pods;
    bool remaining;
    bool assigned;
};
// A new move from an image, its functions from the type's row and its ships
// through indexShip; its team and queue places wait for aitFixMove.  Null,
// with a message, for a wrong size, an unknown move type, flags other than
// 0 and 1, a formation or tactics out of range, a ship, variable or ship
// type that does not exist, a coordinate that is not finite, a name without
// its end, or a handler outside the table.
AITeamMove* aimMoveChunkDecode(const uint8_t* chunk, size_t size, AimIndexShipFn indexShip,
                               AimMoveFollows* follows);

// Writes the queued move of the team with what follows it.
void aitSaveMove(const AITeam* team, const AITeamMove* move);
// Reads the next move with what follows it and appends it to the team's
// queue; false, the file refused, when any part is refused.
bool aitLoadMove(AITeam* team);
// Turns a loaded move's saved places into its team and queue links once all
// of the player's teams are read; false, the file refused, for a place
// outside the list or the queue.
bool aitFixMove(const AIPlayer* aiPlayer, AITeam* team, AITeamMove* move);

// A path as one chunk, and back into a new path (null, the file refused,
// for a count beyond AIPATH_POINTS_MAX, a size that is not the count's or a
// coordinate that is not finite).
void aiplayerSavePath(const AIPath* path);
AIPath* aiplayerLoadPath();
