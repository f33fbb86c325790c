// AI orders of the attack missions: the strikes, the fleets sent against
// the facing mothership (the fast, big, guarded and huge fleets; the last
// two as escorted pairs), each waiting for the attack wave in a temporary
// guard before its fancy attack.  An escorted pair is the attacking team and
// a new escort team that guards it: each announces through a named variable
// that it has its ships, waits for the other's, then deletes the other's
// variable.  Orders keep no state and end the queue with an idle move.  Main
// thread only, with aiCurrentPlayer set.
#pragma once
#include <cstdint>

struct AITeam;
struct Ship;

// Tunables ("AIPlayer.script").
extern int32_t aioToutMshipFastTgrdFormation;
extern int32_t aioToutMshipFastTgrdTactics;
extern int32_t aioToutMshipBigTgrdFormation;
extern int32_t aioToutMshipBigTgrdTactics;
extern int32_t aioToutMshipGuardTgrdFormation;
extern int32_t aioToutMshipGuardTgrdTactics;
extern int32_t aioToutTargTguardFormation;
extern int32_t aioToutTargTguardTactics;
extern int32_t aioToutTargFancyTgrdFormation;
extern int32_t aioToutTargFancyTgrdTactics;

// Team status bit that lets the team's fancy attack open with a jump.
constexpr uint32_t AIO_STATUS_FANCY_JUMP = 0x20000;

void aioFighterStrike(AITeam* team);
void aioCorvetteStrike(AITeam* team);
void aioFrigateStrike(AITeam* team);
void aioAttackFleetFast(AITeam* team);
// Nothing without an own mothership, nor (unless forced) when the flagship
// is neither a mothership nor a carrier; a carrier's fleet takes no
// alternatives unless forced.
void aioAttackFleetBig(AITeam* team, bool forced);
// A new escort team of the same type guards the heavy cruiser.
void aioAttackFleetHuge(AITeam* team);
// Nothing without an own mothership; a flagship neither a mothership nor a
// carrier leaves the attacking team without moves (its escort waits).
void aioAttackFleetGuard(AITeam* team);
// The pool's ships the statistics pick against the target join the team;
// when they are not enough (and the player has a mothership and builds),
// ships of the type rated best against it are asked for instead (at least
// one of the race's stand-by type).  Then the wave, the guard and a simple
// attack on the target.
void aioTakeOutTarget(AITeam* team, Ship* target);
// The same, with an escort team against the threats near the target (at
// most 20 ships) when there are any the statistics can beat.
void aioFancyTakeOutTarget(AITeam* team, Ship* target);
