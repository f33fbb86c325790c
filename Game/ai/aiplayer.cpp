// Computer players: creation, targets, the per-tick schedule, the managers
// step, the fan-out of ship and player events, the log.
#include "ai/aiplayer.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "ai/aiattackman.h"
#include "ai/aidefenseman.h"
#include "ai/aifleetman.h"
#include "ai/aihandlers.h"
#include "ai/aimoveatk.h"
#include "ai/aimovectl.h"
#include "ai/aimovenav.h"
#include "ai/aiorders.h"
#include "ai/aiordersatk.h"
#include "ai/airesourceman.h"
#include "ai/aiteam.h"
#include "ai/aiutil.h"
#include "ai/aiutilfleet.h"
#include "ai/aiutiltarget.h"
#include "ai/aivar.h"
#include "ai/stat.h"
#include "core/calllog.h"
#include "core/crc32.h"
#include "core/debug.h"
#include "core/file.h"
#include "core/maingame.h"
#include "core/mem.h"
#include "core/rng.h"
#include "core/tweak.h"
#include "core/tweakfiles.h"
#include "net/alliance.h"
#include "net/net.h"
#include "net/netcmd.h"
#include "net/netglue.h"
#include "script/nis.h"
#include "script/qiv.h"
#include "script/sp.h"
#include "script/tut.h"
#include "universe/shipstatics.h"
#include "universe/univcaps.h"

// Runs the computer players from creation to deletion: it hands out who hunts whom, steps the
// players by frame and passes ship, resource and elimination events on to the managers.
// aiplayerBeginGame fills aiTargets from the computer player random stream, aiplayerLevelStart
// turns the target into an enemy pointer and fills the ship pool, then aiplayerStepAll picks the
// players due in a frame. Managers called without a player argument rely on the shared
// aiCurrentPlayer, so it must be set before they run. In a network game the stream has to be drawn
// from in the same order on all machines.
int32_t aiplayerFixedSeedUse = 0;
AIPlayer* aiCurrentPlayer = nullptr;
// Set by aiplayerManagersStep and not reset afterwards, so between steps it still names the player
// that stepped last.
int32_t aiCurrentPlayerIndex = -1;
AIPlayer* aiSaveLoadPlayer = nullptr;
// Entry i is the index of the player that computer i hunts, -1 for no target. It outlives
// aiplayerTargetsInit because aiplayerPlayerEliminated rebuilds its groups from it.
int8_t aiTargets[AIPLAYER_BIGOTRY_SLOTS] = {-1, -1, -1, -1, -1, -1, -1, -1};
// Chance in percent, roughly, that a computer goes for a human player instead of choosing freely.
// 0 means a free choice in aiplayerTargetsInit; from 101 up a free choice is impossible while a
// human plays.
uint32_t aiplayerBigotry[AIPLAYER_BIGOTRY_SLOTS] = {};
int32_t aiplayerLogEnabled = 0;
// Bit masks compared with the frame number, not plain intervals: 63, 31 and 15 give one step in
// 64, 32 and 16 frames. A value that is not a power of two less one makes the steps uneven.
uint32_t aiplayerUpdateRate[AI_LEVELS] = {63, 31, 15};
float aiplayerOverkillFactor = 1.4f;

// Ties the names used in the script to variables that mostly live in other modules, with the
// reader that fits the variable's type. The quoted name is the key and need not match the
// variable's prefix, as AIO_FIGHTER_KAMIKAZE_HEALTH, which sets aihFighterKamikazeHealth, shows.
// The array rows are written out one by one, so a larger array needs more rows here. The row of
// nulls ends the table and has to stay last.
const TweakEntry aiplayerTweakTable[] = {
    tweakEntry("AIPLAYER_UPDATE_RATE[AI_BEG]", tweakReadUint, aiplayerUpdateRate[AI_BEG]),
    tweakEntry("AIPLAYER_UPDATE_RATE[AI_INT]", tweakReadUint, aiplayerUpdateRate[AI_INT]),
    tweakEntry("AIPLAYER_UPDATE_RATE[AI_ADV]", tweakReadUint, aiplayerUpdateRate[AI_ADV]),
    tweakEntry("AIPLAYER_OVERKILL_FACTOR", tweakReadReal, aiplayerOverkillFactor),
    tweakEntry("AIPLAYER_BIGOTRY[0]", tweakReadUint, aiplayerBigotry[0]),
    tweakEntry("AIPLAYER_BIGOTRY[1]", tweakReadUint, aiplayerBigotry[1]),
    tweakEntry("AIPLAYER_BIGOTRY[2]", tweakReadUint, aiplayerBigotry[2]),
    tweakEntry("AIPLAYER_BIGOTRY[3]", tweakReadUint, aiplayerBigotry[3]),
    tweakEntry("AIPLAYER_BIGOTRY[4]", tweakReadUint, aiplayerBigotry[4]),
    tweakEntry("AIPLAYER_BIGOTRY[5]", tweakReadUint, aiplayerBigotry[5]),
    tweakEntry("AIPLAYER_BIGOTRY[6]", tweakReadUint, aiplayerBigotry[6]),
    tweakEntry("AIPLAYER_BIGOTRY[7]", tweakReadUint, aiplayerBigotry[7]),
    tweakEntry("ATTMAN_BUILDPRIORITY_RATIO", tweakReadReal, aifAttackBuildRatio),
    tweakEntry("DEFMAN_BUILDPRIORITY_RATIO", tweakReadReal, aifDefenseBuildRatio),
    tweakEntry("RESMAN_BUILDPRIORITY_RATIO", tweakReadReal, aifResourceBuildRatio),
    tweakEntry("AIF_RESEARCH_DELAY[AI_BEG]", tweakReadUbyte, aifResearchDelay[AI_BEG]),
    tweakEntry("AIF_RESEARCH_DELAY[AI_INT]", tweakReadUbyte, aifResearchDelay[AI_INT]),
    tweakEntry("AIF_RESEARCH_DELAY[AI_ADV]", tweakReadUbyte, aifResearchDelay[AI_ADV]),
    AIA_TWEAK_ROWS,
    tweakEntry("AID_MOTHERSHIP_DEFENSE_FLEET_STRENGTH", tweakReadReal, aidMothershipDefenseFleetStrength),
    tweakEntry("AID_RESCON_ASF_DEFENDABLE_MULTIPLIER", tweakReadInt, aidResconAsfDefendableMultiplier),
    tweakEntry("AID_SPHERE_OF_INFLUENCE_INTERVAL", tweakReadUint, aidSphereOfInfluenceInterval),
    tweakEntry("AID_ROVING_DEFENSE_LOW_COUNT_CUTOFF", tweakReadInt, aidRovingDefenseLowCountCutoff),
    tweakEntry("AID_ROVING_DEFENSE_LOW_COUNT_DIVISOR", tweakReadInt, aidRovingDefenseLowCountDivisor),
    tweakEntry("AID_ROVING_DEFENSE_HIGH_COUNT_DIVISOR", tweakReadInt, aidRovingDefenseHighCountDivisor),
    tweakEntry("AID_MOTHERSHIP_ATTACKER_FLEET_RADIUS", tweakReadReal, aidMothershipAttackerFleetRadius),
    tweakEntry("AIT_TEAM_MOVE_DELAY[TEAM_BEGINNER]", tweakReadUbyte, aitTeamMoveDelay[0]),
    tweakEntry("AIT_TEAM_MOVE_DELAY[TEAM_BEGINNER_INTERMEDIATE]", tweakReadUbyte, aitTeamMoveDelay[1]),
    tweakEntry("AIT_TEAM_MOVE_DELAY[TEAM_INTERMEDIATE]", tweakReadUbyte, aitTeamMoveDelay[2]),
    tweakEntry("AIT_TEAM_MOVE_DELAY[TEAM_INTERMEDIATE_ADVANCED]", tweakReadUbyte, aitTeamMoveDelay[3]),
    tweakEntry("AIT_TEAM_MOVE_DELAY[TEAM_ADVANCED]", tweakReadUbyte, aitTeamMoveDelay[4]),
    tweakEntry("AIT_DEFAULT_FORMATION", tweakReadFormation, aitDefaultFormation),
    tweakEntry("AIT_DEFTEAM_NEEDS_HELP_STRENGTH", tweakReadReal, aitDefTeamNeedsHelpStrength),
    tweakEntry("AIU_STANDOFF_NEG_ERROR_ANGLE", tweakReadReal, aiuStandoffNegErrorAngle),
    tweakEntry("AIU_STANDOFF_POS_ERROR_ANGLE", tweakReadReal, aiuStandoffPosErrorAngle),
    tweakEntry("AIU_STANDOFF_DIST_ERROR_LOW", tweakReadReal, aiuStandoffDistErrorLow),
    tweakEntry("AIU_STANDOFF_DIST_ERROR_HIGH", tweakReadReal, aiuStandoffDistErrorHigh),
    tweakEntry("AIU_FINDATTACKING_ENEMYFLEET_RADIUS", tweakReadReal, aiuFindAttackingEnemyFleetRadius),
    tweakEntry("AIM_DIST_MOVE_END", tweakReadReal, aimDistMoveEnd),
    tweakEntry("AIM_INTERCEPT_FINISH_DISTSQ", tweakReadReal, aimInterceptFinishDistSq),
    tweakEntry("AIM_INTERCEPT_RECALC_DISTSQ", tweakReadReal, aimInterceptRecalcDistSq),
    tweakEntry("AIM_TEMP_GUARD_MOVE_LOCATION_MULT", tweakReadReal, aimTempGuardMoveLocationMult),
    tweakEntry("AIM_TEMP_GUARD_MOVE_FORMATION", tweakReadFormation, aimTempGuardMoveFormation),
    tweakEntry("AIM_TEMP_GUARD_MOVE_TACTICS", tweakReadInt, aimTempGuardMoveTactics),
    tweakEntry("AIM_TEMP_GUARD_INVADER_FORMATION", tweakReadFormation, aimTempGuardInvaderFormation),
    tweakEntry("AIM_DEF_MOTHERSHIP_ATTACK_FORMATION", tweakReadFormation, aimDefMothershipAttackFormation),
    tweakEntry("AID_DEFEND_MOTHERSHIP_FUEL_LOW", tweakReadInt, aidDefendMothershipFuelLow),
    tweakEntry("AIM_SUPPORT_SAFE_DISTANCE", tweakReadReal, aimSupportSafeDistance),
    tweakEntry("AIM_FLANK_ATTACK_RADIUS", tweakReadReal, aimFlankAttackRadius),
    tweakEntry("AIM_FLANK_MOVE_FORMATION", tweakReadFormation, aimFlankMoveFormation),
    tweakEntry("AIM_FLANK_ATTACK_FORMATION", tweakReadFormation, aimFlankAttackFormation),
    tweakEntry("AIU_RESCUE_MULTIPLE_MINSHIPS", tweakReadInt, aiuRescueMultipleMinShips),
    tweakEntry("AIU_RESCUE_ENEMYMULTIPLE_MINSHIPS", tweakReadInt, aiuRescueEnemyMultipleMinShips),
    tweakEntry("AIU_RESCUE_NOMULTIPLE_FORMATION", tweakReadFormation, aiuRescueNoMultipleFormation),
    tweakEntry("AIU_RESCUE_TEAMMULTIPLE_FORMATION", tweakReadFormation, aiuRescueTeamMultipleFormation),
    tweakEntry("AIU_RESCUE_BOTHMULTIPLE_FORMATION", tweakReadFormation, aiuRescueBothMultipleFormation),
    tweakEntry("AIU_SAFEST_STANDOFF_DIST_MULT", tweakReadReal, aiuSafestStandoffDistMult),
    tweakEntry("AIO_CORVETTE_KAMIKAZE_HEALTH", tweakReadInt, aiuCorvetteKamikazeHealth),
    tweakEntry("AIM_MIN_HARASS_ATTACK_DIST_SQ", tweakReadReal, aimMinHarassAttackDistSq),
    tweakEntry("AIM_HARASS_STANDOFF_DIST", tweakReadReal, aimHarassStandoffDist),
    tweakEntry("AIM_HARASS_PROTECTION_RADIUS", tweakReadReal, aimHarassProtectionRadius),
    tweakEntry("AIM_HARASS_MOVE_FORMATION", tweakReadFormation, aimHarassMoveFormation),
    tweakEntry("AIM_HARASS_SINGLETARGET_FORMATION", tweakReadFormation, aimHarassSingleTargetFormation),
    tweakEntry("AIM_HARASS_MULTITARGET_FORMATION", tweakReadFormation, aimHarassMultiTargetFormation),
    tweakEntry("AIU_FINDUNARMED_PROTECTION_STRENGTH", tweakReadReal, aiuFindUnarmedProtectionStrength),
    tweakEntry("AIU_HARASS_PROTECTION_RADIUS", tweakReadReal, aiuHarassProtectionRadius),
    tweakEntry("AIU_UNARMED_UNDEFENDED_MODIFIER", tweakReadReal, aiuUnarmedUndefendedModifier),
    tweakEntry("AIU_UNARMED_MODIFIER", tweakReadReal, aiuUnarmedModifier),
    tweakEntry("AIU_FIGHTER_VULNERABLE_MODIFIER", tweakReadReal, aiuFighterVulnerableModifier),
    tweakEntry("AIO_GUARD_SHIPS_NUM_CAPITAL", tweakReadInt, aioGuardShipsNumCapital),
    tweakEntry("AIO_GUARD_SHIPS_NUM_NONCAPITAL", tweakReadInt, aioGuardShipsNumNonCapital),
    tweakEntry("AIO_GUARD_SHIPS_FUEL_LOW", tweakReadInt, aioGuardShipsFuelLow),
    tweakEntry("AIO_HARASS_INITIAL_MOVE_FORMATION", tweakReadFormation, aioHarassInitialMoveFormation),
    tweakEntry("AIO_HARASS_FUEL_LOW", tweakReadInt, aioHarassFuelLow),
    tweakEntry("AIO_HARASS_NUMBERS_LOW", tweakReadInt, aioHarassNumbersLow),
    tweakEntry("AIO_DEFMOTHERSHIP_FUEL_LOW", tweakReadInt, aioDefMothershipFuelLow),
    tweakEntry("AIO_PATROL_FUEL_LOW", tweakReadInt, aioPatrolFuelLow),
    tweakEntry("AIO_PATROL_NUMBERS_LOW", tweakReadInt, aioPatrolNumbersLow),
    tweakEntry("AIO_FASTROVING_FUEL_LOW", tweakReadInt, aioFastRovingFuelLow),
    tweakEntry("AIO_FASTROVING_NUMBERS_LOW", tweakReadInt, aioFastRovingNumbersLow),
    tweakEntry("AIO_SLOWROVING_FUEL_LOW", tweakReadInt, aioSlowRovingFuelLow),
    tweakEntry("AIO_SLOWROVING_NUMBERS_LOW", tweakReadInt, aioSlowRovingNumbersLow),
    tweakEntry("AIO_TOUT_TARG_WCUR_FORMATION", tweakReadFormation, aioToutTargWcurFormation),
    tweakEntry("AIO_TOUT_MSHIP_FAST_TGRD_FORMATION", tweakReadFormation, aioToutMshipFastTgrdFormation),
    tweakEntry("AIO_TOUT_MSHIP_FAST_TGRD_TACTICS", tweakReadTactics, aioToutMshipFastTgrdTactics),
    tweakEntry("AIO_TOUT_MSHIP_BIG_TGRD_FORMATION", tweakReadFormation, aioToutMshipBigTgrdFormation),
    tweakEntry("AIO_TOUT_MSHIP_BIG_TGRD_TACTICS", tweakReadTactics, aioToutMshipBigTgrdTactics),
    tweakEntry("AIO_TOUT_MSHIP_GUARD_TGRD_FORMATION", tweakReadFormation, aioToutMshipGuardTgrdFormation),
    tweakEntry("AIO_TOUT_MSHIP_GUARD_TGRD_TACTICS", tweakReadTactics, aioToutMshipGuardTgrdTactics),
    tweakEntry("AIO_TOUT_TARG_TGUARD_FORMATION", tweakReadFormation, aioToutTargTguardFormation),
    tweakEntry("AIO_TOUT_TARG_TGUARD_TACTICS", tweakReadTactics, aioToutTargTguardTactics),
    tweakEntry("AIO_TOUT_TARG_FANCY_TGRD_FORMATION", tweakReadFormation, aioToutTargFancyTgrdFormation),
    tweakEntry("AIO_TOUT_TARG_FANCY_TGRD_TACTICS", tweakReadTactics, aioToutTargFancyTgrdTactics),
    tweakEntry("AIM_DOCK_REPAIRHEALTH_TRIGGER", tweakReadInt, aimDockRepairHealthTrigger),
    tweakEntry("AIM_DOCK_DEFAULT_FORMATION", tweakReadFormation, aimDockDefaultFormation),
    tweakEntry("AIH_GENERIC_GETTINGROCKED_STRENGTH", tweakReadReal, aihGenericGettingRockedStrength),
    tweakEntry("AIH_GENERIC_GETTINGROCKED_FORMATION", tweakReadFormation, aihGenericGettingRockedFormation),
    tweakEntry("AIH_PATROL_ENEMYNEARBY_STRENGTH", tweakReadReal, aihPatrolEnemyNearbyStrength),
    tweakEntry("AIH_PATROL_ENEMYNEARBY_FORMATION", tweakReadFormation, aihPatrolEnemyNearbyFormation),
    tweakEntry("AIH_FASTDEF_INVADER_ENEMYDIST", tweakReadReal, aihFastDefense.invaderEnemyDist),
    tweakEntry("AIH_FASTDEF_INVADER_LOTSFEW_LIMIT", tweakReadInt, aihFastDefense.invaderLotsFewLimit),
    tweakEntry("AIH_FASTDEF_INVADER_LOTS_FORMATION", tweakReadFormation, aihFastDefense.invaderLotsFormation),
    tweakEntry("AIH_FASTDEF_INVADER_FEW_FORMATION", tweakReadFormation, aihFastDefense.invaderFewFormation),
    tweakEntry("AIH_SLOWDEF_RESPONSE_MAXDISTSQ", tweakReadReal, aihSlowDefResponseMaxDistSq),
    tweakEntry("AIH_SLOWDEF_INVADER_ENEMYDIST", tweakReadReal, aihSlowDefense.invaderEnemyDist),
    tweakEntry("AIH_SLOWDEF_INVADER_LOTSFEW_LIMIT", tweakReadInt, aihSlowDefense.invaderLotsFewLimit),
    tweakEntry("AIH_SLOWDEF_INVADER_LOTS_FORMATION", tweakReadFormation, aihSlowDefense.invaderLotsFormation),
    tweakEntry("AIH_SLOWDEF_INVADER_FEW_FORMATION", tweakReadFormation, aihSlowDefense.invaderFewFormation),
    tweakEntry("AIO_FIGHTER_KAMIKAZE_HEALTH", tweakReadInt, aihFighterKamikazeHealth),
    tweakEntry("AIH_HARASS_SINGLEATTACK_FORMATION", tweakReadFormation, aihHarassSingleAttackFormation),
    tweakEntry("AIH_HARASS_NUMLOW_STANDOFF_DIST", tweakReadReal, aihHarassNumLowStandoffDist),
    tweakEntry("AIH_HARASS_NUMLOW_FORMATION", tweakReadFormation, aihHarassNumLowFormation),
    tweakEntry("AIH_FASTDEF_NUMLOW_STANDOFF_DIST", tweakReadReal, aihFastDefNumLowStandoffDist),
    tweakEntry("AIH_FASTDEF_NUMLOW_FORMATION", tweakReadFormation, aihFastDefNumLowFormation),
    tweakEntry("AIH_SLOWDEF_NUMLOW_STANDOFF_DIST", tweakReadReal, aihSlowDefNumLowStandoffDist),
    tweakEntry("AIH_SLOWDEF_NUMLOW_FORMATION", tweakReadFormation, aihSlowDefNumLowFormation),
    {nullptr, nullptr, nullptr, 0},
};

// A table of its own for the resource manager's names, which carry no module prefix. It ends with
// a row of nulls like the table above.
const TweakEntry aiplayerResourceManTweakTable[] = {
    tweakEntry("UPDATE_RU_COUNT_RATE", tweakReadUint, airUpdateRUCountRate),
    tweakEntry("BUILD_RC_CASH_TABLE_BASE", tweakReadInt, airCollectorCashBase),
    tweakEntry("BUILD_RC_CASH_TABLE_INC", tweakReadInt, airCollectorCashInc),
    tweakEntry("MAX_RCOLLECTORS_PER_DOCK_POINT", tweakReadInt, airCollectorsPerDockPoint),
    tweakEntry("MAX_RCOLLECTORS_TO_BUILD", tweakReadInt, airMaxCollectorsToBuild),
    tweakEntry("MIN_WORTHWHILE_RUs", tweakReadInt, airMinWorthwhileRUs),
    tweakEntry("RUs_PER_RCOLLECTOR", tweakReadInt, airRUsPerCollector),
    tweakEntry("MIN_WORTHWHILE_RUs_FOR_CONTROLLER", tweakReadInt, airMinWorthwhileRUsController),
    tweakEntry("MIN_RCOLLECTORS_FOR_CONTROLLER", tweakReadInt, airMinCollectorsForController),
    tweakEntry("BUILD_RCONTROLLER_CASH_BASE", tweakReadInt, airControllerCashBase),
    tweakEntry("ASF_POSITION_TO_ENEMY_MOTHERSHIP", tweakReadReal, airSupportFrigatePosition),
    tweakEntry("BUILD_ASF_CASH_BASE", tweakReadInt, airSupportFrigateCashBase),
    tweakEntry("RCONTROLLER_POS_FACTOR_FRIENDLIES_PRESENT", tweakReadReal, aiuControllerFactorFriendliesPresent),
    tweakEntry("RCONTROLLER_POS_FACTOR_ENEMIESPRESENT_BUT_OUTNUMBERED", tweakReadReal,
               aiuControllerFactorEnemiesOutnumbered),
    tweakEntry("RCONTROLLER_POS_FACTOR_ENEMIESPRESENT", tweakReadReal, aiuControllerFactorEnemiesPresent),
    tweakEntry("RCONTROLLER_POS_FACTOR_INBETWEEN", tweakReadReal, aiuControllerFactorInBetween),
    tweakEntry("RCONTROLLER_POS_FACTOR_NOTINBETWEEN", tweakReadReal, aiuControllerFactorNotInBetween),
    {nullptr, nullptr, nullptr, 0},
};

namespace {

constexpr char AIPLAYER_LOG_FILE[] = "aiplayerlog.txt";
constexpr size_t AIPLAYER_LOG_LENGTH = 400;
// Must not exceed the size of aiTargets, since targetsWrite uses any member below this number as
// an index into it. Players from index 8 up take no part in the handing out of targets.
constexpr int32_t AIPLAYER_GROUPS = 8;
// Bound on the circular searches for a free slot, so that they end when there is none. It exceeds
// the 64 pairs of group and slot that 8 groups of 8 hold, so a full round fits in.
constexpr int32_t AIPLAYER_TRIES = 101;
constexpr float AIPLAYER_SAVING_RATE = 0.08f;
constexpr int32_t AIPLAYER_SWARM_RACE = P2;
// Game option that allows hyperspace in a multiplayer game.
constexpr uint32_t AIPLAYER_HYPERSPACE_OPTION = 0x4000;
// Special flag of a ship that a mission switched to the computer's side.
constexpr uint16_t AIPLAYER_SWITCHED_SIDES = 0x100;

// Feature words by level: resources and production, attack, defence.
constexpr uint32_t AIPLAYER_FEATURES[AI_LEVELS][3] = {
    {0x4, 0x60, 0x0},
    {0x1C04, 0x4171, 0x131},
    {0x1F1F, 0x17373, 0x377},
};
// Pairs a ship type with the bit that aiplayerFeaturesSet adds to features[1], the attack word,
// when the player can build that type.
struct AiplayerTypeFeature {
    int32_t shipType;
    uint32_t bit;
};
// Attack missions an advanced player flies when it can build their ships.
constexpr AiplayerTypeFeature AIPLAYER_ADVANCED_MISSIONS[] = {
    {HeavyCruiser, 0x80},      {SalCapCorvette, 0x20000},  {MinelayerCorvette, 0x40000},
    {CloakGenerator, 0x100000}, {GravWellGenerator, 0x200000},
};
// Belongs to features[0]; aiplayerManagersStep calls aifReserveStep only when it is set.
constexpr uint32_t AIPLAYER_RESERVE_FEATURE = 0x1000000;
// Game option: capturing capital ships wins.
constexpr uint16_t AIPLAYER_CAPTURE_VICTORY_OPTION = 0x0004;
// The capture mission's feature bit.
constexpr uint32_t AIPLAYER_CAPTURE_FEATURE = 0x20000;

// State 0 is the one value that counts as still playing; any other takes the player out of the
// target search and out of the schedule.
bool aiplayerInGame(const PlayerRecord* player)
{
    return player->state == 0;
}

// Starts from the level's row and only adds bits to it. aiPlayer->player and level must be filled
// in beforehand, because the clamp reads the level and the availability check gets the whole
// record.
void aiplayerFeaturesSet(AIPlayer* aiPlayer)
{
    // A level outside the table is moved to the nearest end, which keeps the row index within
    // AIPLAYER_FEATURES.
    const int32_t level = aiPlayer->level < AI_BEG ? AI_BEG : (aiPlayer->level > AI_ADV ? AI_ADV : aiPlayer->level);
    for (int32_t word = 0; word < 3; word++) {
        aiPlayer->features[word] = AIPLAYER_FEATURES[level][word];
    }
    if (level == AI_ADV) {
        for (const AiplayerTypeFeature& mission : AIPLAYER_ADVANCED_MISSIONS) {
            if (aiaShipTypeAvailable(mission.shipType, aiPlayer)) {
                aiPlayer->features[1] |= mission.bit;
            }
        }
    }
    // The same bit that SalCapCorvette adds above, but here it comes at any level and without
    // asking whether the type can be built.
    if (aiplayerCaptureVictoryGame()) {
        aiPlayer->features[1] |= AIPLAYER_CAPTURE_FEATURE;
    }
    if (singlePlayerGame || (gameDescription.flag & AIPLAYER_HYPERSPACE_OPTION) != 0) {
        aiPlayer->features[0] |= AIPLAYER_RESERVE_FEATURE;
    }
}

// A number every machine of a game shares: derived from the game's
// description, which the players all agreed on.
uint32_t aiplayerSharedStir()
{
    // The checksum runs over the whole fixed-size fields, not just the used part, so the unused
    // bytes have to agree between the machines too.
    uint32_t crc = crc32Calc(gameDescription.scenarioFile, sizeof gameDescription.scenarioFile);
    crc ^= crc32Calc(gameDescription.playerRows, sizeof gameDescription.playerRows);
    // The shift binds tighter than the bitwise or: 4 players with 3 computers give 0x40003, so the
    // two counts do not mix.
    crc ^= uint32_t(gameDescription.numPlayers) << 16 | gameDescription.numComputers;
    // Keeps the number of skipped draws between 0 and 59.
    return crc % 60u;
}

// Chooses where the random stream starts. A fixed seed makes runs repeat, a network game skips a
// shared number of draws so that the machines stay in step, and any other game is stirred by the
// clock. Using the clock in a network game would give the machines different targets.
void aiplayerStreamStir()
{
    if (aiplayerFixedSeedUse) {
        rngStreamReset(RNG_COMPUTER_PLAYER_STREAM);
    } else if (netMultiplayerGame) {
        for (uint32_t step = aiplayerSharedStir(); step > 0; step--) {
            rngNext(RNG_COMPUTER_PLAYER_STREAM);
        }
    } else {
        rngStreamClockStir(RNG_COMPUTER_PLAYER_STREAM);
    }
}

// A group g lists the players that hunt player g, so the table is aiTargets turned round. Free
// slots hold -1 and members are filled from slot 0 up, which lets slot 0 alone tell whether anyone
// hunts g.
struct AiplayerGroups {
    int32_t slot[AIPLAYER_GROUPS][AIPLAYER_GROUPS];
    void clear()
    {
        for (auto& group : slot) {
            for (int32_t& member : group) {
                member = -1;
            }
        }
    }
    // Appends m to the first free slot of group g; false when full.
    bool append(int32_t g, int32_t m)
    {
        for (int32_t& member : slot[g]) {
            if (member == -1) {
                member = m;
                return true;
            }
        }
        return false;
    }
    // Targets from the groups: -1 for everyone in no group.
    void targetsWrite() const
    {
        // Clearing first matters: a player that has dropped out of all groups must not keep its
        // former target.
        for (int8_t& target : aiTargets) {
            target = -1;
        }
        for (int32_t g = 0; g < AIPLAYER_GROUPS; g++) {
            for (int32_t member : slot[g]) {
                if (member >= 0 && member < AIPLAYER_GROUPS) {
                    // The group number itself is the target. With player 5 in group 2,
                    // aiTargets[5] becomes 2.
                    aiTargets[member] = int8_t(g);
                }
            }
        }
    }
};

// Sets up one pool plus two enemy buffers for each ship type; aiplayerDelete has to free the same
// set.
void aiplayerBuffersInit(AIPlayer* aiPlayer)
{
    selBufferInit(&aiPlayer->pool);
    for (int32_t type = 0; type < UNIV_SHIP_TYPE_COUNT; type++) {
        selBufferInit(&aiPlayer->enemyShips[type]);
        selBufferInit(&aiPlayer->primaryEnemyShips[type]);
    }
}

// Frees the objects along with the list. The object pointer is read and the node unlinked before
// the memory goes, so the list never points at released memory; the loop ends because unlinking
// moves the head on.
void aiplayerListObjectsFree(LinkedList* list)
{
    while (list->head != nullptr) {
        void* object = list->head->object;
        listNodeUnlink(list->head);
        memRelease(object);
    }
}

bool aiplayerShipInTeam(const AIPlayer* aiPlayer, const Ship* ship)
{
    for (int32_t t = 0; t < aiPlayer->numTeams; t++) {
        // A team may have no ship list at all, hence the null test before the search.
        const SelectionList* ships = aiPlayer->teams[t]->shipList.list;
        if (ships != nullptr && selListHasShip(ships, ship)) {
            return true;
        }
    }
    return false;
}

// Gives null for an index out of range and for a player without a computer record, such as a
// human, so callers can loop over all players and skip the nulls.
AIPlayer* aiplayerOf(int32_t index)
{
    return index >= 0 && index < universe.numPlayers ? static_cast<AIPlayer*>(universe.players[index].aiPlayer)
                                                      : nullptr;
}

// Runs in the first step after an elimination, when enemies have changed. Allied computers with a
// different enemy get request 2; unallied ones with the same enemy may get request 1. Players
// without a computer record are not asked.
void aiplayerAlliancesReconsider(AIPlayer* aiPlayer)
{
    // One draw serves the whole loop, so the number of draws does not depend on how many players
    // qualify. If a % 100 is 30, a player whose bigotry is 50 is asked and one whose bigotry is 20
    // is not.
    const uint32_t a = rngNext(RNG_COMPUTER_PLAYER_STREAM);
    const int32_t own = aiPlayer->player->index;
    for (int32_t i = 0; i < universe.numPlayers; i++) {
        const AIPlayer* other = aiplayerOf(i);
        if (i == own || other == nullptr || !aiplayerInGame(&universe.players[i])) {
            continue;
        }
        const bool allied = allianceArePlayersAllied(i, own);
        if (other->enemy != aiPlayer->enemy) {
            if (allied) {
                netcmdAllianceRequest(2, i, own);
            }
        } else if (i < AIPLAYER_BIGOTRY_SLOTS && a % 100 < aiplayerBigotry[i] && !allied) {
            netcmdAllianceRequest(1, i, own);
        }
    }
    // Cleared so that the requests go out once and not in each step; aiplayerPlayerEliminated sets
    // it again.
    aiPlayer->reconsiderAlliances = 0;
}

} // namespace

// Expects the humans at indexes 0 to humans - 1 and the computers after them. First a draw splits
// the computers into free ones and those that must hunt a human, then the free ones each look for
// a player nobody hunts yet, and last the others are spread over the humans. Humans themselves end
// with target -1.
void aiplayerTargetsInit(int32_t players, int32_t humans, int32_t computers)
{
    // Without computers, or while gathering statistics, players 0 and 1 are simply set on each
    // other and nothing is drawn from the stream.
    if (computers == 0 || statsGathering) {
        aiTargets[0] = 1;
        aiTargets[1] = 0;
        return;
    }
    const int32_t n = players > AIPLAYER_GROUPS ? AIPLAYER_GROUPS : players;
    AiplayerGroups groups;
    groups.clear();
    bool free[AIPLAYER_GROUPS] = {};
    int32_t sideWithHumans[AIPLAYER_GROUPS];
    int32_t againstHumans = 0;
    bool anyFree = false;
    for (int32_t k = humans; k < n; k++) {
        // Drawn even when there are no humans and the result cannot matter, so the stream moves on
        // by one for each computer either way.
        const uint32_t r = rngNext(RNG_COMPUTER_PLAYER_STREAM);
        // The bigotry slots count computers, not players: with 2 humans, player 2 uses slot 0. r %
        // 101 runs from 0 to 100, so a bigotry of 60 leaves the computer free for 60 to 100, that
        // is 41 cases in 101.
        free[k] = humans == 0 || aiplayerBigotry[k - humans] <= r % 101;
        if (free[k]) {
            anyFree = true;
        } else {
            sideWithHumans[againstHumans++] = k;
        }
    }
    for (int32_t k = humans; k < n; k++) {
        if (!free[k]) {
            continue;
        }
        // Starts at a random group and walks round from there, so that low indexes are not
        // favoured.
        int32_t g = int32_t(rngNext(RNG_COMPUTER_PLAYER_STREAM) % uint32_t(n));
        for (int32_t tries = 0; tries < AIPLAYER_TRIES; tries++) {
            // Only an empty group will do, so no two free computers share a target. The last one
            // can find just its own group empty: with 3 computers and no human, 0 may take 1 and 1
            // take 0, and 2 stays without a target until aiplayerLevelStart gives it player 0.
            if (g != k && groups.slot[g][0] == -1) {
                groups.slot[g][0] = k;
                break;
            }
            g = (g + 1) % n;
        }
    }
    if (humans != 0 && againstHumans > 0) {
        int32_t per = againstHumans / humans;
        const int32_t rem = againstHumans % humans;
        if (anyFree) {
            // A free computer may already sit in slot 0 of a human's group, so one more slot is
            // opened in each.
            per++;
        }
        for (int32_t b = 0; b < againstHumans; b++) {
            // The last rem computers may go one slot deeper, which places the remainder. With 5
            // computers on 2 humans and no free one, per is 2 and rem is 1: four fill two slots in
            // each group and the fifth takes a third slot.
            const int32_t room = b < againstHumans - rem ? per : per + 1;
            int32_t g = int32_t(rngNext(RNG_COMPUTER_PLAYER_STREAM) % uint32_t(humans));
            for (int32_t tries = 0; tries < AIPLAYER_TRIES; tries++) {
                bool taken = false;
                for (int32_t s = 0; s < room && s < AIPLAYER_GROUPS; s++) {
                    if (groups.slot[g][s] == -1) {
                        groups.slot[g][s] = sideWithHumans[b];
                        taken = true;
                        break;
                    }
                }
                if (taken) {
                    break;
                }
                // Wraps at humans, not at n, so this pass never lands on a computer's group.
                g = (g + 1) % humans;
            }
        }
    }
    groups.targetsWrite();
}

// Stores value + 10 in all slots. A value of 90 gives 100, which leaves a computer a free choice
// in 1 case of 101, and -10 gives 0, a free choice every time. Anything below -10 wraps to a huge
// unsigned number and acts like the strongest bigotry.
void aiplayerSetBigotryAll(int32_t value)
{
    CALL_TRACE();
    for (uint32_t& bigotry : aiplayerBigotry) {
        bigotry = uint32_t(value + 10);
    }
}

void aiplayerBeginGame(int32_t players, int32_t humans, int32_t computers)
{
    CALL_TRACE();
    if (aiplayerLogEnabled) {
        fileLogReset(AIPLAYER_LOG_FILE);
    }
    aivarInitAll();
    // Has to come before the targets, which are drawn from this stream.
    aiplayerStreamStir();
    aiplayerTargetsInit(players, humans, computers);
}

// Frees the named variables but no player records; those go through aiplayerDelete.
void aiplayerEndGame()
{
    CALL_TRACE();
    aivarFreeAll();
    aiCurrentPlayer = nullptr;
}

// The record is returned, not stored in the player, so the caller must put it in
// PlayerRecord::aiPlayer before aiplayerOf can find it. aiplayerDelete undoes the work.
void* aiplayerNew(PlayerRecord* player, int32_t level)
{
    CALL_TRACE();
    auto* aiPlayer = static_cast<AIPlayer*>(memAlloc(sizeof(AIPlayer), 0));
    // The fields not set below start at zero, among them numTeams, dockCapacity and stepCount.
    std::memset(aiPlayer, 0, sizeof *aiPlayer);
    aiPlayer->player = player;
    aiPlayer->level = level;
    aiPlayer->updateMask = aiplayerUpdateRate[level < AI_BEG || level > AI_ADV ? AI_BEG : level];
    aiPlayer->lastRU = player->resourceUnits;
    aiplayerBuffersInit(aiPlayer);
    listSetEmpty(&aiPlayer->attackQueue);
    listSetEmpty(&aiPlayer->defenseQueue);
    listSetEmpty(&aiPlayer->scriptQueue);
    listSetEmpty(&aiPlayer->attackAwaited);
    listSetEmpty(&aiPlayer->defenseAwaited);
    listSetEmpty(&aiPlayer->scriptAwaited);
    // Needs the player and level set above, and runs ahead of the managers' init calls so that
    // they are handed a record with its feature words in place.
    aiplayerFeaturesSet(aiPlayer);
    aifInit(aiPlayer);
    airInit(aiPlayer);
    aiaInit(aiPlayer);
    aidInit(aiPlayer);
    aitTeamListInit(aiPlayer);
    // The first record created becomes the current player; later ones leave the pointer alone.
    if (aiCurrentPlayer == nullptr) {
        aiCurrentPlayer = aiPlayer;
    }
    return aiPlayer;
}

// Accepts null. The buffers, queues and managers are released while the record still exists, and
// the record itself goes last.
void aiplayerDelete(void* record)
{
    CALL_TRACE();
    auto* aiPlayer = static_cast<AIPlayer*>(record);
    if (aiPlayer == nullptr) {
        return;
    }
    // The close calls run with the player being deleted as the current one, whoever was current
    // before.
    aiCurrentPlayer = aiPlayer;
    selBufferFree(&aiPlayer->pool);
    for (int32_t type = 0; type < UNIV_SHIP_TYPE_COUNT; type++) {
        selBufferFree(&aiPlayer->enemyShips[type]);
        selBufferFree(&aiPlayer->primaryEnemyShips[type]);
    }
    for (LinkedList* list : {&aiPlayer->attackQueue, &aiPlayer->defenseQueue, &aiPlayer->scriptQueue,
                             &aiPlayer->attackAwaited, &aiPlayer->defenseAwaited, &aiPlayer->scriptAwaited}) {
        aiplayerListObjectsFree(list);
    }
    airClose(aiPlayer);
    aiaClose(aiPlayer);
    aidClose(aiPlayer);
    aitTeamListFree(aiPlayer);
    memRelease(aiPlayer);
    // The pointer would otherwise refer to the memory just released. The former current player is
    // not restored, so whoever needs one has to set it again.
    aiCurrentPlayer = nullptr;
}

// Needs aiTargets from aiplayerBeginGame and the universe's ships and players in place.
void aiplayerLevelStart(void* record)
{
    CALL_TRACE();
    auto* aiPlayer = static_cast<AIPlayer*>(record);
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        Ship* ship = static_cast<Ship*>(node->object);
        // Ships already in a team are left out, since a ship in both the pool and a team could be
        // handed out twice. Hidden ships are skipped too.
        if ((ship->flags & SOF_Hide) == 0 && ship->owner == aiPlayer->player && !aiplayerShipInTeam(aiPlayer, ship)) {
            selBufferAppend(&aiPlayer->pool, ship);
            aiplayerDockValueAdd(aiPlayer, ship);
        }
    }
    aiPlayer->numEnemies = universe.numPlayers - 1;
    const int32_t own = aiPlayer->player->index;
    const int32_t target = own < AIPLAYER_BIGOTRY_SLOTS ? aiTargets[own] : -1;
    // No target, or an index beyond the table, falls back to player 0, so enemy is never null from
    // here on.
    aiPlayer->enemy = &universe.players[target < 0 ? 0 : target];
    aiPlayer->ruSavingRate = AIPLAYER_SAVING_RATE;
}

// Called with the frame number as the clock: mission scripts come first, then the computer players
// that are due, then the tutorial's script.
void aiplayerStepAll()
{
    CALL_TRACE();
    if (!mainGameRunning) {
        return;
    }
    const uint32_t frame = universe.frame;
    if (singlePlayerGame) {
        // While the hyperspace state is not 0, neither the mission script nor any computer player
        // steps.
        if (spHyperspaceState != 0) {
            return;
        }
        // In a single player game the mission script acts for the computer at index 1, so that
        // record must be current while qivTick runs.
        AIPlayer* scriptPlayer = aiplayerOf(1);
        if (!tutorialGame && scriptPlayer != nullptr) {
            aiCurrentPlayer = scriptPlayer;
            const uint32_t mask = scriptPlayer->updateMask;
            // The script shares the player's interval but has its own phase, SP_QIV_UPDATE_FRAME,
            // so the two can fall in different frames.
            if ((uint32_t(SP_QIV_UPDATE_FRAME) & mask) == (frame & mask)) {
                aiIssuingCommands = 1;
                qivTick();
                aiIssuingCommands = 0;
            }
        }
    }
    // During playback the computer players do not step at all, so they issue no new commands.
    if (!netPlayback) {
        for (int32_t i = 0; i < universe.numPlayers; i++) {
            AIPlayer* aiPlayer = aiplayerOf(i);
            // The player's index is its phase, which spreads the work over the frames. With mask
            // 15, player 3 steps in frames 3, 19 and 35, and player 4 one frame later.
            if (aiPlayer != nullptr && (uint32_t(i) & aiPlayer->updateMask) == (frame & aiPlayer->updateMask) &&
                aiplayerInGame(&universe.players[i])) {
                aiplayerStep(aiPlayer);
            }
        }
    }
    // The phase constant must lie within the mask's bits, otherwise the comparison can never
    // match.
    if (tutorialGame && (uint32_t(TUTORIAL_QIV_UPDATE_MASK) & frame) == uint32_t(TUTORIAL_QIV_UPDATE_FRAME)) {
        qivTick();
    }
}

// Brackets one player's work with aiIssuingCommands, which has to be cleared again before control
// returns to the game.
void aiplayerStep(AIPlayer* aiPlayer)
{
    aiCurrentPlayer = aiPlayer;
    aiIssuingCommands = 1;
    // Neither the managers nor stepCount advance while a cutscene plays, so anything timed by
    // stepCount pauses with it.
    if (!nisIsPlaying) {
        // The factor is set again in each step, so a value loaded by the tweak script later on
        // still takes effect.
        statSetOverkillFactor(aiplayerOverkillFactor);
        aiplayerManagersStep();
        aiPlayer->stepCount++;
    }
    // In single player the pointer stays on this player after the step; otherwise it is cleared,
    // and code running between steps must not count on it.
    if (!singlePlayerGame) {
        aiCurrentPlayer = nullptr;
    }
    aiIssuingCommands = 0;
}

// The order matters: fleets and known enemies are set up first and new ships distributed, then the
// managers decide, then the teams act, and the build queues come last. aiuFleetsBegin and
// aiuFleetsEnd must stay paired on every way out, the early return included.
void aiplayerManagersStep()
{
    AIPlayer* aiPlayer = aiCurrentPlayer;
    // In single player the managers wait for the mission script to turn them on; teams and build
    // queues run regardless, so scripted teams still act.
    const bool managersOn = !singlePlayerGame || qivComputerManagersOn != 0;
    aiCurrentPlayerIndex = aiPlayer->player->index;
    // This race has one step of its own in place of the attack, defence and resource managers. It
    // leaves before the alliance and firstStep handling, and it ignores managersOn.
    if (aiPlayer->player->race == AIPLAYER_SWARM_RACE) {
        aiuFleetsBegin(aiPlayer->player);
        aiuSortKnownEnemies(aiPlayer);
        aidListsClear(aiPlayer);
        aifDistributeNewShips();
        aiaSwarmStep();
        aitStepAll();
        aifBuildQueuesStep();
        aiuFleetsEnd();
        return;
    }
    if (aiPlayer->reconsiderAlliances) {
        aiplayerAlliancesReconsider(aiPlayer);
    }
    aiuFleetsBegin(aiPlayer->player);
    aiuSortKnownEnemies(aiPlayer);
    aidListsClear(aiPlayer);
    aifDistributeNewShips();
    if (aiPlayer->firstStep) {
        if (managersOn) {
            aiaFirstStep();
        }
        // Cleared even when the managers are off, so a mission that turns them on later goes
        // straight to the normal steps without aiaFirstStep.
        aiPlayer->firstStep = 0;
    } else if (managersOn) {
        if ((aiPlayer->features[0] & AIPLAYER_RESERVE_FEATURE) != 0) {
            aifReserveStep();
        }
        // Emptied before the managers run, so that requests of an earlier step do not pile up.
        aiPlayer->resourceRequest.count = 0;
        aiaStep();
        aidStep();
        airStep();
    }
    aitStepAll();
    aifBuildQueuesStep();
    aiuFleetsEnd();
}

// Gives the hunters of the eliminated player new targets, refreshes the enemy of all computers
// still playing, and drops the eliminated player's ships. The counts and searches go by
// PlayerRecord::state, so the eliminated player's state must already differ from 0, or it could be
// picked again.
void aiplayerPlayerEliminated(PlayerRecord* eliminated)
{
    CALL_TRACE();
    const int32_t n = universe.numPlayers > AIPLAYER_GROUPS ? AIPLAYER_GROUPS : universe.numPlayers;
    const int32_t e = eliminated->index;
    int32_t inGame = 0;
    for (int32_t i = 0; i < n; i++) {
        inGame += aiplayerInGame(&universe.players[i]) ? 1 : 0;
    }
    // With one player left there is nobody new to hunt, so only the loser's own entry changes,
    // pointing at itself.
    if (inGame == 1) {
        if (e < AIPLAYER_GROUPS) {
            aiTargets[e] = int8_t(e);
        }
    } else {
        AiplayerGroups groups;
        groups.clear();
        // aiplayerTargetsInit leaves humans at -1, so untargeted plays the part that humans plays
        // there: it bounds the groups of the human players and offsets the bigotry slots.
        // untargetedIn counts just those still in the game.
        int32_t untargeted = 0, untargetedIn = 0;
        for (int32_t i = 0; i < n; i++) {
            const int32_t g = aiTargets[i];
            if (g < 0) {
                untargeted++;
                untargetedIn += aiplayerInGame(&universe.players[i]) ? 1 : 0;
            } else if (aiplayerInGame(&universe.players[i]) && g < AIPLAYER_GROUPS) {
                groups.append(g, i);
            }
        }
        // The size of the largest group among the first untargeted ones, taken before the loser's
        // group is emptied. It limits how deep the hunters may be stacked below.
        int32_t cap = 0;
        for (int32_t g = 0; g < untargeted && g < AIPLAYER_GROUPS; g++) {
            int32_t size = 0;
            while (size < AIPLAYER_GROUPS && groups.slot[g][size] != -1) {
                size++;
            }
            cap = size > cap ? size : cap;
        }
        // The hunters are copied out first because their group is emptied before they are placed
        // again.
        int32_t hunters[AIPLAYER_GROUPS];
        int32_t hunterCount = 0;
        if (e < AIPLAYER_GROUPS) {
            for (int32_t member : groups.slot[e]) {
                if (member != -1) {
                    hunters[hunterCount++] = member;
                }
            }
            for (int32_t& member : groups.slot[e]) {
                member = -1;
            }
        }
        for (int32_t h = 0; h < hunterCount; h++) {
            const int32_t m = hunters[h];
            AIPlayer* hunter = aiplayerOf(m);
            // Drawn before the conditions are looked at, so a hunter uses up this number whichever
            // way the choice falls.
            const uint32_t r = rngNext(RNG_COMPUTER_PLAYER_STREAM);
            // The same test as at the start of the game, with two more ways to be free: no
            // untargeted player is left in the game, or m lies below the computers' range, where
            // the slot index would be negative.
            const bool freeChoice = untargetedIn == 0 || m - untargeted < 0 ||
                                    aiplayerBigotry[(m - untargeted) % AIPLAYER_GROUPS] <= r % 101;
            bool placed = false;
            if (freeChoice) {
                int32_t g = int32_t(rngNext(RNG_COMPUTER_PLAYER_STREAM) % uint32_t(n));
                for (int32_t tries = 0; tries < 2 * AIPLAYER_TRIES && !placed; tries++) {
                    // Looks for a player in the game whom nobody hunts; m's own group is passed
                    // over so that it does not become its own target.
                    if (aiplayerInGame(&universe.players[g]) && groups.slot[g][0] == -1 && g != m) {
                        groups.slot[g][0] = m;
                        placed = true;
                    } else {
                        g = (g + 1) % n;
                    }
                }
                // Every group holds someone: m joins the group of another
                // player still in the game beside its members, so that nobody
                // loses a target.
                for (int32_t g2 = 0; g2 < n && !placed; g2++) {
                    if (g2 != m && aiplayerInGame(&universe.players[g2])) {
                        placed = groups.append(g2, m);
                    }
                }
            } else if (untargeted > 0) {
                // Searches groups and slots together: the slots of one group up to cap, then the
                // next group. Say player 0 is out with 2 hunters and player 1 has 1 hunter: cap is
                // 2, the first hunter takes slot 1 of group 1, and the second finds nothing and is
                // left to the fallback below.
                int32_t g = int32_t(rngNext(RNG_COMPUTER_PLAYER_STREAM) % uint32_t(untargeted));
                int32_t s = 0;
                for (int32_t tries = 0; tries < AIPLAYER_TRIES && !placed; tries++) {
                    if (aiplayerInGame(&universe.players[g]) && groups.slot[g][s] == -1) {
                        groups.slot[g][s] = m;
                        placed = true;
                    } else {
                        s++;
                        // A player out of the game is skipped at once, without trying the rest of
                        // its slots.
                        if (!aiplayerInGame(&universe.players[g]) || s >= cap || s >= AIPLAYER_GROUPS) {
                            s = 0;
                            g = (g + 1) % untargeted;
                        }
                    }
                }
            }
            // A hunter without a computer record has no enemy field to update, though its group
            // entry still counts.
            if (placed && hunter != nullptr) {
                for (int32_t g = 0; g < AIPLAYER_GROUPS; g++) {
                    for (int32_t member : groups.slot[g]) {
                        if (member == m) {
                            hunter->enemy = &universe.players[g];
                        }
                    }
                }
            }
        }
        // Must follow the placing of all hunters, because the next loop reads the targets back
        // from aiTargets.
        groups.targetsWrite();
        for (int32_t k = 0; k < n; k++) {
            AIPlayer* computer = aiplayerOf(k);
            if (computer == nullptr || !aiplayerInGame(&universe.players[k])) {
                continue;
            }
            const int32_t target = aiTargets[k];
            // A computer left without a target in the game takes the player with the highest index
            // still playing, other than itself. Only its enemy pointer changes; aiTargets keeps
            // its entry.
            if (target < 0 || !aiplayerInGame(&universe.players[target])) {
                for (int32_t other = n - 1; other >= 0; other--) {
                    if (other != k && aiplayerInGame(&universe.players[other])) {
                        computer->enemy = &universe.players[other];
                        break;
                    }
                }
            } else {
                computer->enemy = &universe.players[target];
            }
            // The enemy may have changed, so the buffer of the primary enemy's ships has to be
            // brought into line with it.
            aiuMovePrimaryEnemyShips(computer);
            computer->reconsiderAlliances = 1;
        }
    }
    for (ListNode* node = universe.ships.head; node != nullptr;) {
        // Read before the call, so the walk goes on even if forgetting the ship takes its node off
        // the list.
        ListNode* next = node->next;
        Ship* ship = static_cast<Ship*>(node->object);
        if (ship->owner == eliminated) {
            aiplayerForgetDeadShip(ship);
        }
        node = next;
    }
}

// Removes the ship from the records of all computer players, not just its owner's, since any of
// them may list it as an enemy or a target. Skipping a player here would leave it with a pointer
// to a dead ship.
void aiplayerForgetDeadShip(Ship* ship)
{
    CALL_TRACE();
    // Comes before the test for hidden ships, so the mission scripts forget those too.
    qivForgetDeadShip(ship);
    if ((ship->flags & SOF_Hide) != 0) {
        return;
    }
    // The call can come in the middle of a player's step, so the current player is saved here and
    // put back at the end.
    AIPlayer* current = aiCurrentPlayer;
    for (int32_t i = 0; i < universe.numPlayers; i++) {
        AIPlayer* aiPlayer = aiplayerOf(i);
        if (aiPlayer == nullptr) {
            continue;
        }
        aiCurrentPlayer = aiPlayer;
        if (ship->owner == aiPlayer->player) {
            aiplayerDockValueSub(aiPlayer, ship);
            selBufferRemove(&aiPlayer->pool, ship);
        }
        // Such a ship can sit in the pool of a player who is not its owner, so the owner test
        // above does not cover it.
        if ((ship->special & AIPLAYER_SWITCHED_SIDES) != 0) {
            selBufferRemove(&aiPlayer->pool, ship);
        }
        // The type is used as an array index, so a value outside the table must not reach the two
        // buffers.
        if (ship->shipType >= 0 && ship->shipType < UNIV_SHIP_TYPE_COUNT) {
            selBufferRemove(&aiPlayer->enemyShips[ship->shipType], ship);
            selBufferRemove(&aiPlayer->primaryEnemyShips[ship->shipType], ship);
        }
        aifShipDied(aiPlayer, ship);
        airShipDied(aiPlayer, ship);
        aiaShipDied(aiPlayer, ship);
        aidShipDied(aiPlayer, ship);
        aitForgetDeadShip(aiPlayer, ship);
    }
    aiCurrentPlayer = current;
}

// Adds a new ship of a computer player to its pool, where aiplayerLevelStart also puts ships
// without a team. Launches outside the running game or during a cutscene are ignored, as are those
// of players without a computer record.
void aiplayerShipLaunched(Ship* ship)
{
    CALL_TRACE();
    AIPlayer* aiPlayer = ship->owner == nullptr ? nullptr : static_cast<AIPlayer*>(ship->owner->aiPlayer);
    if (!mainGameRunning || nisIsPlaying || aiPlayer == nullptr) {
        return;
    }
    univCapsShipAdded(ship, ship->owner);
    selBufferAppend(&aiPlayer->pool, ship);
    aiplayerDockValueAdd(aiPlayer, ship);
}

// Tells the teams of all computer players, whether or not they are still in the game, to let go of
// the object. Unlike with dead ships, aiCurrentPlayer is left as it is.
void aiplayerResourceRemoved(ResourceObject* resource)
{
    CALL_TRACE();
    for (int32_t i = 0; i < universe.numPlayers; i++) {
        AIPlayer* aiPlayer = aiplayerOf(i);
        if (aiPlayer != nullptr) {
            aitForgetRemovedObject(aiPlayer, resource);
        }
    }
}

// Adding and subtracting have to balance: airDockValue must give the same number when the ship is
// lost as when it joined, or dockCapacity drifts.
void aiplayerDockValueAdd(AIPlayer* aiPlayer, const Ship* ship)
{
    aiPlayer->dockCapacity += airDockValue(ship);
}

void aiplayerDockValueSub(AIPlayer* aiPlayer, const Ship* ship)
{
    aiPlayer->dockCapacity -= airDockValue(ship);
}

// Takes printf arguments. The text is cut at 399 characters, and player 2 at time 35.5 logs a line
// starting with AI2: 35.5. The line goes to the log file and to the debug output.
void aiplayerLogLine(int32_t playerIndex, const char* format, ...)
{
    if (!aiplayerLogEnabled) {
        return;
    }
    char message[AIPLAYER_LOG_LENGTH];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    // The 32 extra bytes leave room for the line break, the player number and the time in front of
    // the message; snprintf cuts off whatever does not fit.
    char line[AIPLAYER_LOG_LENGTH + 32];
    std::snprintf(line, sizeof line, "\nAI%i: %0.1f %s", int(playerIndex), double(universe.time), message);
    fileLogAppend(AIPLAYER_LOG_FILE, line);
    debugPrint(line);
}

// The index is the team's place in its own player's list, so it holds only while that list is
// unchanged. Null, a team without a player and a team not in the list give -1, which
// aiplayerIndexToTeam turns back into null.
int32_t aiplayerTeamToIndex(const AITeam* team)
{
    if (team == nullptr || team->aiplayer == nullptr) {
        return -1;
    }
    for (int32_t t = 0; t < team->aiplayer->numTeams; t++) {
        if (team->aiplayer->teams[t] == team) {
            return t;
        }
    }
    return -1;
}

AITeam* aiplayerIndexToTeam(const AIPlayer* aiPlayer, int32_t index)
{
    return aiPlayer != nullptr && index >= 0 && index < aiPlayer->numTeams ? aiPlayer->teams[index] : nullptr;
}

// Gives the index of the player record, so aiplayerFromIndex leads back to the same computer
// player once the record is stored there; null becomes -1 and comes back as null.
int32_t aiplayerToIndex(const AIPlayer* aiPlayer)
{
    return aiPlayer == nullptr ? -1 : aiPlayer->player->index;
}

AIPlayer* aiplayerFromIndex(int32_t index)
{
    return aiplayerOf(index);
}

// False in single player whatever the option bit says, so aiplayerFeaturesSet adds the capture
// mission for this reason in other games only.
bool aiplayerCaptureVictoryGame()
{
    return !singlePlayerGame && (gameDescription.flag & AIPLAYER_CAPTURE_VICTORY_OPTION) != 0;
}

// Returns the first record that is not the given one, without looking at state or alliances. With
// two players that is the opponent; with more it is player 0, or player 1 when asked for player 0.
// Null comes back when there is no other player.
PlayerRecord* aiplayerOtherPlayer(const PlayerRecord* player)
{
    for (int32_t i = 0; i < universe.numPlayers; i++) {
        if (&universe.players[i] != player) {
            return &universe.players[i];
        }
    }
    return nullptr;
}
