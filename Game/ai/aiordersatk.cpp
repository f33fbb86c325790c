// AI orders of the attack missions.
#include "ai/aiordersatk.h"

#include "ai/aihandlers.h"
#include "ai/aimove.h"
#include "ai/aimoveatk.h"
#include "ai/aimovectl.h"
#include "ai/aimovenav.h"
#include "ai/aiorders.h"
#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "ai/aiutil.h"
#include "ai/aivar.h"
#include "ai/stat.h"
#include "core/mem.h"
#include "orders/sellist.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

// Builds the queues of the attack missions: ships are gathered, the wave variable is decremented,
// a temporary guard is held and the attack follows, with an idle move behind. Heavier missions
// also create an escort team, and the two queues meet through a pair of ready variables, each side
// waiting until the other has its ships. Take-outs size their force against the target's statics,
// drawing on the player's pool or asking for new ships. Missions differ mainly in ship mix,
// formations and in which moves get events, so the shared helpers answer the guard or attack move
// for the caller to arm.
int32_t aioToutMshipFastTgrdFormation = 1;
int32_t aioToutMshipFastTgrdTactics = AIM_AGGRESSIVE_TACTICS;
int32_t aioToutMshipBigTgrdFormation = 1;
int32_t aioToutMshipBigTgrdTactics = AIM_AGGRESSIVE_TACTICS;
int32_t aioToutMshipGuardTgrdFormation = 1;
int32_t aioToutMshipGuardTgrdTactics = AIM_AGGRESSIVE_TACTICS;
int32_t aioToutTargTguardFormation = 1;
int32_t aioToutTargTguardTactics = AIM_AGGRESSIVE_TACTICS;
int32_t aioToutTargFancyTgrdFormation = 1;
int32_t aioToutTargFancyTgrdTactics = AIM_AGGRESSIVE_TACTICS;

namespace {

constexpr int32_t DELTA_FORMATION = 0, BROAD_FORMATION = 1, DELTA3D_FORMATION = 2, CLAW_FORMATION = 3,
                  WALL_FORMATION = 4, SPHERE_FORMATION = 5;
constexpr int32_t AIO_FUEL_LOW = 15;
constexpr int32_t AIO_LOSSES_LOW = 20;
constexpr int32_t AIO_REQUEST_URGENT = 1;
constexpr float AIO_TAKEOUT_THREAT_RADIUS = 1600.0f;
constexpr int32_t AIO_TAKEOUT_ESCORT_MAX = 20;

void struck(AITeamMove* move)
{
    aihSetAttacked(move, true, AIH_STRIKE_BACK);
}

void fuel(AITeamMove* move)
{
    aihSetFuelLow(move, AIO_FUEL_LOW, true, true, AIH_DOCK_TO_REFUEL);
}

void losses(AITeamMove* move)
{
    aihSetNumbersLow(move, AIO_LOSSES_LOW, 0, true, AIH_HARASS_RETREAT);
}

// The wave decrement, the temporary guard and the fancy attack every attack
// mission ends with; the two last are answered for their events.
struct WaveMoves {
    AITeamMove* guard;
    AITeamMove* attack;
};
// Call it after the request for ships, and after the ready sync of an escorted team: the decrement
// is a queued move, so it waits its turn behind them. No events are armed here; a caller that
// drops the result leaves both moves without any.
WaveMoves waveThenAttack(AITeam* team, int32_t guardFormation, int32_t guardTactics, int32_t attackFormation)
{
    aimAddVarDecMove(team, aiCurrentPlayer->waveVarName, 1, 0);
    WaveMoves moves{};
    moves.guard = aimAddTempGuardMove(team, guardFormation, guardTactics, 1, 0);
    moves.attack = aimAddFancyAttackMove(team, attackFormation, AIM_AGGRESSIVE_TACTICS, 1, 0);
    return moves;
}

enum StrikeEvents : uint32_t { STRIKE_STRUCK = 0x1, STRIKE_FUEL = 0x2, STRIKE_LOSSES = 0x4 };

void strikeEvents(AITeamMove* move, uint32_t events)
{
    if ((events & STRIKE_STRUCK) != 0) {
        struck(move);
    }
    if ((events & STRIKE_FUEL) != 0) {
        fuel(move);
    }
    if ((events & STRIKE_LOSSES) != 0) {
        losses(move);
    }
}

// The same events go on guard and attack, because a team can be struck, run low or lose ships
// during either.
void strikeFinish(AITeam* team, int32_t guardFormation, int32_t attackFormation, uint32_t events)
{
    const WaveMoves moves = waveThenAttack(team, guardFormation, AIM_AGGRESSIVE_TACTICS, attackFormation);
    strikeEvents(moves.guard, events);
    strikeEvents(moves.attack, events);
    aimAddIdleMove(team, 0, 0);
}

// The two ready variables of an escorted pair.
struct ReadyNames {
    char team[AIVAR_NAME_BYTES];
    char escort[AIVAR_NAME_BYTES];
};

// Both variables start at 0 and the wait is for 1, so neither side can pass before the other has
// announced itself. Call it once per pair and give both teams the same names.
ReadyNames readyVariablesNew()
{
    ReadyNames names{};
    aivarWrite(aivarNew(aivarMakeUniqueName(names.team)), 0);
    aivarWrite(aivarNew(aivarMakeUniqueName(names.escort)), 0);
    return names;
}

// The team announces that it has its ships, waits for the partner's and
// deletes the partner's variable (a team emptied while waiting is deleted).
void readySync(AITeam* team, const char* own, const char* partner)
{
    // With names A for the team and B for the escort, the team sets A to 1, waits for B to be 1
    // and deletes B; the escort sets B, waits for A and deletes A. Each side deletes the variable
    // it has finished reading. Deleting its own could take it away while the partner still waits
    // on it.
    aimAddVarSetMove(team, own, 1, 0, 0);
    aihSetTeamEmpty(aimAddVarWaitMove(team, partner, 1, 1, 0), AIH_DELETE_TEAM_WHEN_EMPTY);
    aimAddVarDestroyMove(team, partner, 0, 0);
}

// A new escort of the team's type guarding it.
AITeam* escortNew(AITeam* team)
{
    AITeam* escort = aitNewTeam(team->teamType);
    // The guard move queued for the escort names no target, so this link is what ties it to the
    // team it protects.
    escort->supportTeam = team;
    return escort;
}

// The escort's sphere formation and guard of the team it supports.
void escortGuard(AITeam* escort, const ReadyNames& names, bool fuelEvent)
{
    // Own and partner names are swapped against the team's call. Given in the same order, both
    // sides would set one variable and wait for the other, which nobody sets. The escort's request
    // for ships has to be queued before this.
    readySync(escort, names.escort, names.team);
    aimAddFormationMove(escort, SPHERE_FORMATION, 0, 0);
    AITeamMove* guard = aimAddGuardSupportMove(escort, 0, 0);
    if (fuelEvent) {
        fuel(guard);
    }
    aimAddIdleMove(escort, 0, 0);
}

// Answers -1 for a player without a mothership, which callers test as below zero. The flagship can
// also be a carrier, so a set pointer does not by itself mean the type Mothership.
int32_t flagshipType()
{
    const Ship* own = aiCurrentPlayer->player->mothership;
    return own != nullptr ? own->shipType : -1;
}

// The types a take-out builds: a mothership's fleet takes heavy cruisers and
// destroyers too, a carrier's (or a player without a mothership) only the
// smaller armed types.
StatFilter takeOutFilter()
{
    return flagshipType() == Mothership ? statFilterArmed : statFilterArmedSmall;
}

// The race's stand-by type when the statistics name none.
int32_t fallbackType(int32_t race)
{
    switch (race) {
    case P1: return P1MissileCorvette;
    case P2: return P2AdvanceSwarmer;
    default: return StandardFrigate;
    }
}

// The pool's ships picked against the target join the team; when they are
// not enough and the player builds, ships are asked for instead.
void takeOutShips(AITeam* team, const Ship* target)
{
    const ShipStatics* x = univShipStaticsOf(target);
    bool enough = false;
    SelectionList* picked = statPickAttackers(aiCurrentPlayer->pool.list, x, &enough);
    const PlayerRecord* player = aiCurrentPlayer->player;
    if (!enough && player->mothership != nullptr && player->race != P3 && player->race != Traders) {
        const ShipStatics* best = statBestTypeVs(player->race, takeOutFilter(), x);
        // Stays 0 when no best type is found, so the branch that reads best runs only with a type
        // in hand; 0 leads to a single ship of the stand-by type.
        const int32_t needed = best != nullptr ? statShipsNeeded(best, x) : 0;
        if (needed == 0) {
            aimAddGetShipsMove(team, fallbackType(player->race), 1, 0, 1, 0);
        } else {
            aimAddGetShipsMove(team, best->shiptype, needed, 0, 1, 0);
        }
    } else {
        for (int32_t i = 0; picked != nullptr && i < picked->numShips; i++) {
            // Each ship leaves the pool before it enters the team, so it is not held by both.
            selBufferRemove(&aiCurrentPlayer->pool, picked->ship[i]);
            aitInsertShip(team, picked->ship[i]);
        }
    }
    memRelease(picked);
}

// The wave, the take-out guard and the simple attack on the target.
AITeamMove* takeOutAttack(AITeam* team, Ship* target, int32_t guardFormation, int32_t guardTactics)
{
    aimAddVarDecMove(team, aiCurrentPlayer->waveVarName, 1, 0);
    aimAddTempGuardMove(team, guardFormation, guardTactics, 1, 0);
    AITeamMove* attack = aimAddSimpleAttackMove(team, selListOfOne(target), BROAD_FORMATION, 1, 0);
    fuel(attack);
    return attack;
}

} // namespace

void aioFighterStrike(AITeam* team)
{
    // Of nine places, three are heavy interceptors and three bombers, so a random start most
    // likely begins with one of these. Fifteen bombers make 150 tenths, which fifteen cloaked
    // fighters of ratio 10 match.
    aioGetShips(team, AttackBomber, 15,
                {{LightInterceptor, 12},
                 {HeavyInterceptor, 7},
                 {HeavyInterceptor, 7},
                 {HeavyInterceptor, 7},
                 {AttackBomber, 10},
                 {AttackBomber, 10},
                 {AttackBomber, 10},
                 {HeavyDefender, 8},
                 {CloakedFighter, 10}},
                true, 0);
    strikeFinish(team, DELTA_FORMATION, CLAW_FORMATION, STRIKE_STRUCK | STRIKE_FUEL | STRIKE_LOSSES);
}

void aioCorvetteStrike(AITeam* team)
{
    aioGetShips(team, HeavyCorvette, 9,
                {{LightCorvette, 13},
                 {HeavyCorvette, 10},
                 {HeavyCorvette, 10},
                 {HeavyCorvette, 10},
                 {HeavyCorvette, 10},
                 {MultiGunCorvette, 7},
                 {MinelayerCorvette, 7}},
                true, 0);
    strikeFinish(team, DELTA3D_FORMATION, WALL_FORMATION, STRIKE_STRUCK | STRIKE_FUEL | STRIKE_LOSSES);
}

void aioFrigateStrike(AITeam* team)
{
    aioGetShips(team, StandardFrigate, 5, {{IonCannonFrigate, 10}}, true, 0);
    // Unlike the fighter and corvette strikes, frigates get no event for low fuel.
    strikeFinish(team, WALL_FORMATION, CLAW_FORMATION, STRIKE_STRUCK | STRIKE_LOSSES);
    // The bit is set while the order is given, not when the team reaches some move.
    team->teamStatus |= AIO_STATUS_FANCY_JUMP;
}

void aioAttackFleetFast(AITeam* team)
{
    // Three frigates make 30 tenths: one destroyer of ratio 30 covers them, while corvettes of
    // ratio 3 have to come ten strong.
    aioGetShips(team, IonCannonFrigate, 3,
                {{IonCannonFrigate, 10},
                 {IonCannonFrigate, 10},
                 {IonCannonFrigate, 10},
                 {IonCannonFrigate, 30},
                 {MissileDestroyer, 30},
                 {StandardDestroyer, 30},
                 {StandardFrigate, 10},
                 {StandardFrigate, 10},
                 {MinelayerCorvette, 7},
                 {HeavyCorvette, 3},
                 {MultiGunCorvette, 3}},
                true, 0);
    const WaveMoves moves =
        waveThenAttack(team, aioToutMshipFastTgrdFormation, aioToutMshipFastTgrdTactics, BROAD_FORMATION);
    struck(moves.attack);
    fuel(moves.attack);
    aimAddIdleMove(team, 0, 0);
    team->teamStatus |= AIO_STATUS_FANCY_JUMP;
}

void aioAttackFleetBig(AITeam* team, bool forced)
{
    const int32_t flagship = flagshipType();
    // Comes before the forced flag is looked at, so even a forced attack appends nothing for a
    // player without a flagship.
    if (flagship < 0) {
        return;
    }
    // Forcing allows the destroyer mix under any flagship; unforced, only a Mothership gets it, a
    // Carrier gets frigates alone and any other type appends nothing.
    const bool destroyers = forced || flagship == Mothership;
    if (!destroyers && flagship != Carrier) {
        return;
    }
    if (destroyers) {
        aioGetShips(team, IonCannonFrigate, 2, {{StandardDestroyer, 30}}, true, 0);
        // A second request follows the first, so the force is two ion cannon frigates plus two
        // standard frigates or their alternatives, with only the second part urgent.
        aioGetShips(team, StandardFrigate, 2, {{MissileDestroyer, 30}, {MissileDestroyer, 30}}, true,
                    AIO_REQUEST_URGENT);
    } else {
        aioGetShips(team, IonCannonFrigate, 2, {}, true, 0);
        aioGetShips(team, StandardFrigate, 2, {}, true, AIO_REQUEST_URGENT);
    }
    const WaveMoves moves =
        waveThenAttack(team, aioToutMshipBigTgrdFormation, aioToutMshipBigTgrdTactics, WALL_FORMATION);
    struck(moves.attack);
    fuel(moves.attack);
    aimAddIdleMove(team, 0, 0);
    team->teamStatus |= AIO_STATUS_FANCY_JUMP;
}

void aioAttackFleetHuge(AITeam* team)
{
    AITeam* escort = escortNew(team);
    const ReadyNames names = readyVariablesNew();
    // The escort's request must precede its ready sync, or it would announce itself without ships.
    // Ten defenders make 100 tenths, so a single missile destroyer of ratio 100 fills the whole
    // escort.
    aioGetShips(escort, HeavyDefender, 10,
                {{HeavyInterceptor, 10},
                 {DefenseFighter, 10},
                 {LightCorvette, 15},
                 {HeavyCorvette, 20},
                 {MultiGunCorvette, 25},
                 {MissileDestroyer, 100}},
                true, 0);
    escortGuard(escort, names, true);
    aioGetShips(team, HeavyCruiser, 1, {}, false, 0);
    readySync(team, names.team, names.escort);
    // One cruiser flies without formation and its moves carry no events; only the escort refuels.
    // The guard tactics share a tunable with aioAttackFleetGuard, so changing it affects both
    // missions.
    waveThenAttack(team, AIM_NO_FORMATION, aioToutMshipGuardTgrdTactics, AIM_NO_FORMATION);
    aimAddIdleMove(team, 0, 0);
    team->teamStatus |= AIO_STATUS_FANCY_JUMP;
}

void aioAttackFleetGuard(AITeam* team)
{
    const int32_t flagship = flagshipType();
    // Leaves before the escort and the variables are created, so no half of a pair stays behind.
    if (flagship < 0) {
        return;
    }
    AITeam* escort = escortNew(team);
    const ReadyNames names = readyVariablesNew();
    aioGetShips(escort, HeavyDefender, 10,
                {{HeavyInterceptor, 10},
                 {LightInterceptor, 5},
                 {DefenseFighter, 10},
                 {LightCorvette, 15},
                 {HeavyCorvette, 20},
                 {MultiGunCorvette, 25}},
                true, 0);
    escortGuard(escort, names, false);
    if (flagship == Mothership) {
        aioGetShips(team, IonCannonFrigate, 3,
                    {{MissileDestroyer, 30},
                     {StandardDestroyer, 30},
                     {StandardFrigate, 10},
                     {MinelayerCorvette, 7},
                     {HeavyCorvette, 7}},
                    true, 0);
    } else if (flagship == Carrier) {
        aioGetShips(team, IonCannonFrigate, 3, {{StandardFrigate, 10}, {MinelayerCorvette, 7}, {HeavyCorvette, 7}},
                    true, 0);
    } else {
        return;
    }
    readySync(team, names.team, names.escort);
    const WaveMoves moves =
        waveThenAttack(team, aioToutMshipGuardTgrdFormation, aioToutMshipGuardTgrdTactics, WALL_FORMATION);
    // Here the attacking team refuels and the escort does not, the reverse of the cruiser mission.
    fuel(moves.attack);
    aimAddIdleMove(team, 0, 0);
}

void aioTakeOutTarget(AITeam* team, Ship* target)
{
    takeOutShips(team, target);
    struck(takeOutAttack(team, target, aioToutTargTguardFormation, aioToutTargTguardTactics));
    aimAddIdleMove(team, 0, 0);
}

void aioFancyTakeOutTarget(AITeam* team, Ship* target)
{
    takeOutShips(team, target);
    // Threats are gathered once, around the target's present place; ships that arrive later do not
    // change the escort.
    SelectionList* threats = aiuThreatsNearShip(target, AIO_TAKEOUT_THREAT_RADIUS);
    const ShipStatics* escortType = nullptr;
    int32_t escorts = 0;
    if (threats->numShips > 0) {
        const int32_t race = aiCurrentPlayer->player->race;
        escortType = statBestTypeVsShips(race, takeOutFilter(), threats);
        escorts = escortType != nullptr ? statShipsNeededVsShips(escortType, threats) : 0;
        // If the small types would need more than 20 escorts, larger ships are tried, and the
        // limit is applied to their count. With 34 small ships needed, 8 frigates go as 8, but 26
        // would be cut to 20.
        if (escorts > AIO_TAKEOUT_ESCORT_MAX) {
            escortType = statBestTypeVsShips(race, statFilterFrigateOrLarger, threats);
            escorts = escortType != nullptr ? statShipsNeededVsShips(escortType, threats) : 0;
            escorts = escorts > AIO_TAKEOUT_ESCORT_MAX ? AIO_TAKEOUT_ESCORT_MAX : escorts;
        }
    }
    memRelease(threats);
    // Zero covers both no threats and no suitable type, so escortType is set whenever the code
    // goes past this branch.
    if (escorts == 0) {
        struck(takeOutAttack(team, target, aioToutTargFancyTgrdFormation, aioToutTargFancyTgrdTactics));
        aimAddIdleMove(team, 0, 0);
        return;
    }
    AITeam* escort = escortNew(team);
    const ReadyNames names = readyVariablesNew();
    aimAddGetShipsMove(escort, escortType->shiptype, escorts, 0, 1, 0);
    // The queue is written out here because this escort takes no sphere formation, which
    // escortGuard would add.
    readySync(escort, names.escort, names.team);
    fuel(aimAddGuardSupportMove(escort, 0, 0));
    aimAddIdleMove(escort, 0, 0);
    readySync(team, names.team, names.escort);
    // The answered attack is left without the struck event, so an escorted team is not armed to
    // strike back, while the unescorted one above is.
    takeOutAttack(team, target, aioToutTargFancyTgrdFormation, aioToutTargFancyTgrdTactics);
    aimAddIdleMove(team, 0, 0);
}
