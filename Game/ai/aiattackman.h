// Attack manager of the computer players: a personality of mission
// probabilities drawn at creation, recon teams and the harass team, up to 24
// attack teams kept busy with missions drawn by that personality, and the
// wave variable that holds and releases attack teams waiting on temporary
// guard.  Runs inside the managers step with aiCurrentPlayer set.
#pragma once
#include <cstdint>

#include "core/tweak.h"

struct AIPlayer;
struct AITeam;
struct SelectionList;
struct Ship;

// Attack mission kinds, in the order of missionProb.
enum : int32_t {
    AIA_FLEET_FAST, AIA_FLEET_GUARD, AIA_FLEET_BIG, AIA_FLEET_HUGE, AIA_TAKEOUT, AIA_FANCY_TAKEOUT,
    AIA_FIGHTER_STRIKE, AIA_CORVETTE_STRIKE, AIA_FRIGATE_STRIKE, AIA_HARASS_SMALL, AIA_HARASS_BIG, AIA_CAPTURE,
    AIA_MINE, AIA_CLOAKGEN, AIA_GRAVWELL, AIA_MISSION_KINDS
};
// Failed probability tests after which a slot stays without a mission.
constexpr int32_t AIA_FILL_TRIES = 100;
// Team status of a team waiting in an armada move.
constexpr uint32_t AIA_ARMADA_WAITING = 0x10000;
// Team status of a team on temporary guard.
constexpr uint32_t AIA_TEMP_GUARD = 0x40000;

// Rows of the personality tunables, in draw order, then the kamikaze row.
enum : int32_t {
    AIA_ROW_FAST, AIA_ROW_GUARD, AIA_ROW_BIG, AIA_ROW_HUGE, AIA_ROW_TAKEOUT, AIA_ROW_FANCY_TAKEOUT,
    AIA_ROW_FIGHTER_STRIKE, AIA_ROW_CORVETTE_STRIKE, AIA_ROW_FRIGATE_STRIKE, AIA_ROW_HARASS_BIG,
    AIA_ROW_HARASS_SMALL, AIA_ROW_CAPTURE, AIA_ROW_MINE, AIA_ROW_CLOAKGEN, AIA_ROW_GRAVWELL, AIA_ROW_KAMIKAZE,
    AIA_ROWS
};
// Tunables ("AIPlayer.script"): per row and level "AIA_<X>_PROB[AI_...]"
// and "AIA_<X>_RANGE[AI_...]" (AIA_TWEAK_ROWS), the armada sizes and the
// recon rule.
extern uint32_t aiaProb[AIA_ROWS][3];
extern uint32_t aiaRange[AIA_ROWS][3];
extern uint8_t aiaNumArmadaTeams[3];  // "AIA_NUM_ARMADA_TEAMS[AI_...]" 0, 1, 2
extern int32_t aiaEnemyBlobsPerRecon; // "AIA_ENEMYBLOBS_PER_RECON" 5

#define AIA_LEVEL_ROWS(key, table, row)                                                                          \
    tweakEntry("AIA_" key "[AI_BEG]", tweakReadUint, table[row][0]),                                             \
        tweakEntry("AIA_" key "[AI_INT]", tweakReadUint, table[row][1]),                                         \
        tweakEntry("AIA_" key "[AI_ADV]", tweakReadUint, table[row][2])
#define AIA_PERSONALITY_ROWS(name, row)                                                                          \
    AIA_LEVEL_ROWS(name "_PROB", aiaProb, row), AIA_LEVEL_ROWS(name "_RANGE", aiaRange, row)
// The manager's rows of the "AIPlayer.script" table.
#define AIA_TWEAK_ROWS                                                                                           \
    AIA_PERSONALITY_ROWS("ATTACK_FLEET_FAST", AIA_ROW_FAST), AIA_PERSONALITY_ROWS("ATTACK_FLEET_GUARD", AIA_ROW_GUARD), \
        AIA_PERSONALITY_ROWS("ATTACK_FLEET_BIG", AIA_ROW_BIG),                                                   \
        AIA_PERSONALITY_ROWS("ATTACK_FLEET_HUGE", AIA_ROW_HUGE),                                                 \
        AIA_PERSONALITY_ROWS("TAKEOUT_TARGET", AIA_ROW_TAKEOUT),                                                 \
        AIA_PERSONALITY_ROWS("FANCY_TAKEOUT_TARGET", AIA_ROW_FANCY_TAKEOUT),                                     \
        AIA_PERSONALITY_ROWS("FIGHTER_STRIKE", AIA_ROW_FIGHTER_STRIKE),                                          \
        AIA_PERSONALITY_ROWS("CORVETTE_STRIKE", AIA_ROW_CORVETTE_STRIKE),                                        \
        AIA_PERSONALITY_ROWS("FRIGATE_STRIKE", AIA_ROW_FRIGATE_STRIKE),                                          \
        AIA_PERSONALITY_ROWS("HARASS_BIG", AIA_ROW_HARASS_BIG),                                                  \
        AIA_PERSONALITY_ROWS("HARASS_SMALL", AIA_ROW_HARASS_SMALL),                                              \
        AIA_PERSONALITY_ROWS("CAPTURE", AIA_ROW_CAPTURE), AIA_PERSONALITY_ROWS("MINE", AIA_ROW_MINE),            \
        AIA_PERSONALITY_ROWS("CLOAKGEN", AIA_ROW_CLOAKGEN), AIA_PERSONALITY_ROWS("GRAVWELL", AIA_ROW_GRAVWELL),  \
        AIA_PERSONALITY_ROWS("KAMIKAZE", AIA_ROW_KAMIKAZE),                                                      \
        tweakEntry("AIA_NUM_ARMADA_TEAMS[AI_BEG]", tweakReadUbyte, aiaNumArmadaTeams[0]),                        \
        tweakEntry("AIA_NUM_ARMADA_TEAMS[AI_INT]", tweakReadUbyte, aiaNumArmadaTeams[1]),                        \
        tweakEntry("AIA_NUM_ARMADA_TEAMS[AI_ADV]", tweakReadUbyte, aiaNumArmadaTeams[2]),                        \
        tweakEntry("AIA_ENEMYBLOBS_PER_RECON", tweakReadInt, aiaEnemyBlobsPerRecon)

// The personality, the wave variable and the kamikaze bit of a new player;
// the close frees the armada's and the swarm's target lists (its teams go
// with the team list).
void aiaInit(AIPlayer* aiPlayer);
void aiaClose(AIPlayer* aiPlayer);
// The player's race may build the type and its statics are loaded; a
// resource collector also needs a single-player game or harvesting on.
bool aiaShipTypeAvailable(int32_t shipType, const AIPlayer* aiPlayer);
// The first step: recon teams and the harass team.
void aiaFirstStep();
// One step of the attack manager.
void aiaStep();
// The swarm race's step, its only manager: empty swarm groups are dissolved
// and the pool's pods, swarmers, frigates and mothership form new groups (one
// per ship a mission marked).  A group whose slots are full is not made and
// its ships stay in the pool.
void aiaSwarmStep();
// The strongest (by the fight statistics) known ship of the enemy that may be
// taken out: a frigate (not a support frigate, drone frigate or resource
// controller), destroyer, carrier or heavy cruiser that is not the mothership
// of a hostile player and that no team of the player attacks; null for none.
Ship* aiaTakeOutTarget();
bool aiaIsTakeOutCandidate(const Ship* ship);
// Gives the team the mission of the kind when its feature bit and condition
// hold (and its order exists); false otherwise.
bool aiaGiveMission(AITeam* team, int32_t kind, bool forced);
// A new attack team in the next slot with the mission; deleted again (ships
// returned) when the mission cannot be given.
bool aiaNewMissionTeam(int32_t kind);
// A new attack team in the slot with a mission drawn by the personality.
void aiaFillSlot(int32_t slot);
// Once more teams wait in armada moves than the level's armada size: the
// enemy fleet they go for, and a scout to look at it when no own ship sees it.
void aiaArmadaStep();
// The recon team nearest to the targets looks at them at once; null when no
// recon team holds ships.
AITeam* aiaSendScout(SelectionList* targets);
// Holds or releases the teams on temporary guard through the wave variable.
void aiaWaveStep();
// A deleted team leaves the harass and scout fields and the recon and attack
// slots (the last used slot moves into its place).
void aiaTeamDeleted(AIPlayer* aiPlayer, AITeam* team);
// Forgets a departing ship.
void aiaShipDied(AIPlayer* aiPlayer, Ship* ship);
