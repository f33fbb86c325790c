// A computer player's teams, their move queues and the paths moves keep, as
// chunks of the saved-game stream (core/sgchunk.h).  Teams stand for each
// other by their place in the player's list, moves by their place in the
// team's queue, ships by the saved game's object table (universe/sgtable.h),
// which a load has filled before these sections are read.  Main thread only.
#pragma once
#include <cstdint>

struct AIPlayer;

// Chunk type of a team (its moves are ai/aimovesave.h's).
constexpr int32_t AIT_TEAM_CHUNK = int32_t(0x80000a00u);

// Writes the player's teams: its room and count of teams, then each team in
// list order: its 252-byte chunk, its ships, its queue (a count, then each
// move as ai/aimovesave.h writes it) and, when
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
