// A computer player's teams, their move queues and the paths moves keep, as
// chunks of the saved-game stream (core/sgchunk.h).  Teams stand for each
// other by their place in the player's list, moves by their place in the
// team's queue, ships by the saved game's object table (universe/sgtable.h),
// which a load has filled before these sections are read.  Main thread only.
#pragma once
#include <cstdint>

struct AIPath;
struct AIPlayer;

// Chunk types of the records these sections write.
constexpr int32_t AIT_TEAM_CHUNK = int32_t(0x80000a00u);
constexpr int32_t AIM_MOVE_CHUNK = int32_t(0x80000b00u);
constexpr int32_t AIPATH_CHUNK = int32_t(0x80000c00u);

// Writes the player's teams: its room and count of teams, then each team in
// list order: its 252-byte chunk, its ships, its queue (a count, then each
// move: its 260-byte chunk and the target list when it has one) and, when
// it has one, its message ring (the next slot, then per slot the text, ""
// for none, and the sender's place in the list, -1 for none).
void aitSaveTeams(const AIPlayer* aiPlayer);
// Reads them into a player whose record was just read (roomForTeams and
// numTeams as its chunk held them; no list yet) and links every team,
// current move, support team and sender once all are read.  False, with a
// message and the file refused, for counts that do not match the record, a
// team of another owner, a place outside the list or the queue, a ring slot
// out of range, or any chunk the team or move readers refuse; the teams read
// so far are then in the player's list, to go with the player.
bool aitLoadTeams(AIPlayer* aiPlayer, int32_t roomForTeams, int32_t numTeams);

// A path as one chunk {count, closed flag, count points of three floats};
// and back into a new path (null, the file refused, for a count beyond
// AIPATH_POINTS_MAX, a size that is not the count's or a coordinate that is
// not finite).
void aiplayerSavePath(const AIPath* path);
AIPath* aiplayerLoadPath();
