// AI orders: the move sequences of the jobs whose moves are built.
#include "ai/aiorders.h"

#include <initializer_list>

#include "ai/aihandlers.h"
#include "ai/aimove.h"
#include "ai/aimoveatk.h"
#include "ai/aimovectl.h"
#include "ai/aimoveharvest.h"
#include "ai/aimovenav.h"
#include "ai/aimoveswarm.h"
#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "ai/aiutil.h"
#include "core/rng.h"
#include "orders/sellist.h"
#include "universe/univ.h"

// Turns a job for a team into a queue of moves: as a rule a request for ships, then the working
// move with its events armed, then an idle move. No ship is moved here; the orders append, so the
// order of calls inside a function is the order the team works through. The add functions answer
// the new move, and the helpers arm fuel, losses, attack and team-empty events on that pointer.
// Points, counts and tunables are read while the order is given, so changing a tunable later
// affects the next order, not a queued move.
int32_t aioGuardShipsNumCapital = 12;
int32_t aioGuardShipsNumNonCapital = 6;
int32_t aioGuardShipsFuelLow = 15;
int32_t aioDefMothershipFuelLow = 5;
int32_t aioPatrolFuelLow = 15;
int32_t aioPatrolNumbersLow = 50;
int32_t aioFastRovingFuelLow = 15;
int32_t aioFastRovingNumbersLow = 80;
int32_t aioSlowRovingFuelLow = 15;
int32_t aioSlowRovingNumbersLow = 50;
// Formation tunables hold bare formation numbers, the same ones the constants below use: 4 is the
// wall, and the 0 of the harass flight is the delta.
int32_t aioToutTargWcurFormation = 4;
int32_t aioHarassInitialMoveFormation = 0;
int32_t aioHarassFuelLow = 15;
int32_t aioHarassNumbersLow = 40;

namespace {

constexpr int32_t DELTA_FORMATION = 0, BROAD_FORMATION = 1, SPHERE_FORMATION = 5;
constexpr int32_t AIO_RECON_FUEL_LOW = 15;
constexpr float AIO_RECON_PROBE_DISTANCE = 15000.0f;
constexpr float AIO_GRAVWELL_WATCH_SHARE = 0.8f;
constexpr int32_t AIO_REQUEST_URGENT = 1;
constexpr float AIO_HARASS_STANDOFF = 25000.0f;
constexpr int32_t AIO_CAPTURE_MIN = 3, AIO_CAPTURE_SPREAD = 5;

// Events belong to the move they are set on, so an order with several moves has to call this for
// each one that should break off to refuel.
void fuel(AITeamMove* move, int32_t percentage)
{
    aihSetFuelLow(move, percentage, true, true, AIH_DOCK_TO_REFUEL);
}

// Must be the last append of an order: a move added afterwards would stand behind the idle one.
void closeQueue(AITeam* team)
{
    aimAddIdleMove(team, 0, 0);
}

// The list has room for exactly one ship and stays empty when the player faces no mothership, so
// the attack move it is handed to may start without a target.
SelectionList* facingMothershipList()
{
    SelectionList* list = selListAlloc(1);
    Ship* facing = aiuPlayerMothership(aiCurrentPlayer->player);
    if (facing != nullptr) {
        list->ship[list->numShips++] = facing;
    }
    return list;
}

// The harass events of the move-to and the harass move.
void harassEvents(AITeamMove* move)
{
    fuel(move, aioHarassFuelLow);
    aihSetNumbersLow(move, aioHarassNumbersLow, 0, true, AIH_HARASS_RETREAT);
    aihSetAttacked(move, false, AIH_STRIKE_BACK);
    aihSetTeamEmpty(move, AIH_HARASS_RESTART);
}

// The stand-off point is worked out once, from the facing mothership's position at this moment; if
// she moves later, the queued flight still goes to the old point. The status bit is set at once,
// before any of the moves has run.
void harass(AITeam* team, bool direct)
{
    team->teamStatus |= AIO_STATUS_HARASS;
    Vector3 facing;
    aiuPlayerMothershipPosition(&facing, aiCurrentPlayer->player);
    const Vector3 origin = {0.0f, 0.0f, 0.0f};
    Vector3 point;
    aiuStandoffPoint(&point, &facing, &origin, AIO_HARASS_STANDOFF);
    if (direct) {
        aioGetShips(team, LightInterceptor, 15, {{HeavyInterceptor, 14}, {AttackBomber, 14}}, false, 0);
    } else {
        // Repeated entries weight the random start: the heavy interceptor, the bomber and the
        // cloaked fighter hold two of the six places each.
        aioGetShips(team, LightInterceptor, 15,
                    {{HeavyInterceptor, 14},
                     {HeavyInterceptor, 14},
                     {AttackBomber, 14},
                     {AttackBomber, 14},
                     {CloakedFighter, 10},
                     {CloakedFighter, 10}},
                    true, AIO_REQUEST_URGENT);
    }
    // Flight and harassing are separate moves, so both get the full set of events; armed on the
    // second alone, a team struck or worn down on the way would not react.
    harassEvents(aimAddMoveToMove(team, &point, aioHarassInitialMoveFormation, 1, 0));
    if (direct) {
        aimAddNopMove(team, 0, 0);
    }
    harassEvents(aimAddHarassMove(team, 1, 0));
    closeQueue(team);
}

} // namespace

// Fills the fixed table of alternatives in list order; entries beyond AIM_ALTERNATIVES are dropped
// without notice, so the important ones belong first. Types are narrowed to a byte. Ratios are
// tenths: 12 ships of the main type make 120 tenths, which five ships of ratio 24 cover.
void aioGetShips(AITeam* team, int32_t shipType, int32_t count, std::initializer_list<AioAlternative> list,
                 bool randomStart, int32_t requestFlags)
{
    AimAlternatives alt{};
    alt.flags = randomStart ? AIM_ALT_RANDOM : 0;
    for (const AioAlternative& a : list) {
        if (alt.count < AIM_ALTERNATIVES) {
            alt.types[alt.count] = uint8_t(a.shipType);
            alt.ratios[alt.count] = a.ratio;
            alt.count++;
        }
    }
    aimAddGetShipsAltMove(team, shipType, count, &alt, requestFlags, 1, 0);
}

void aioHarass(AITeam* team)
{
    harass(team, false);
}

void aioHarassDirect(AITeam* team)
{
    harass(team, true);
}

void aioCapture(AITeam* team)
{
    // A draw of 13 gives 13 % 5 + 3 = 6 corvettes. Each call takes one number from the computer
    // player's stream, so an extra draw here would shift what later decisions get.
    const auto count = int32_t(rngNext(RNG_COMPUTER_PLAYER_STREAM) % AIO_CAPTURE_SPREAD) + AIO_CAPTURE_MIN;
    aimAddGetShipsMove(team, SalCapCorvette, count, 0, 1, 0);
    aimAddCaptureMove(team, 1, 0);
    closeQueue(team);
}

void aioMine(AITeam* team)
{
    // The mask keeps the two low bits, 0 to 3: a draw of 7 gives 3 + 2 = 5 minelayers.
    const auto count = int32_t(rngNext(RNG_COMPUTER_PLAYER_STREAM) & 3) + 2;
    aimAddGetShipsMove(team, MinelayerCorvette, count, 0, 1, 0);
    aimAddMineAreaMove(team, 1, 0);
    closeQueue(team);
}

void aioGuardShips(AITeam* team, SelectionList* ships)
{
    // One capital ship in the list is enough for the larger guard. The list is looked at here,
    // before the guard move below takes it over.
    const int32_t n = aiuAnyCapitalShip(ships) ? aioGuardShipsNumCapital : aioGuardShipsNumNonCapital;
    aioGetShips(team, HeavyDefender, n,
                {{HeavyInterceptor, 15},
                 {LightInterceptor, 10},
                 {LightCorvette, 18},
                 {HeavyCorvette, 24},
                 {MultiGunCorvette, 24}},
                true, 0);
    // The formation stands between the request and the guard, so the ships form their sphere
    // before they start guarding.
    aimAddFormationMove(team, SPHERE_FORMATION, 0, 0);
    AITeamMove* guard = aimAddGuardShipsMove(team, ships, 0, 0);
    fuel(guard, aioGuardShipsFuelLow);
    aihSetTeamEmpty(guard, AIH_GUARD_RESTART);
    closeQueue(team);
}

void aioRecon(AITeam* team, int32_t mode)
{
    // An unknown mode leaves the queue untouched, without even the idle move, unlike an unknown
    // kind of resource support. It also ensures that one of the two branches below sets recon.
    if (mode < 0 || mode > 2) {
        return;
    }
    AITeamMove* recon = nullptr;
    if (mode == 0) {
        Vector3 facing;
        aiuPlayerMothershipPosition(&facing, aiCurrentPlayer->player);
        const Vector3 origin = {0.0f, 0.0f, 0.0f};
        Vector3 point;
        // The probe's first goal is a random point around the facing mothership, drawn when the
        // order is given.
        aiuRandomPointAround(&point, &facing, AIO_RECON_PROBE_DISTANCE, &origin, 1);
        aioGetShips(team, Probe, 1, {{CloakedFighter, 10}, {LightInterceptor, 10}}, false, AIO_REQUEST_URGENT);
        aimAddMoveToMove(team, &point, AIM_NO_FORMATION, 1, 0);
        aimAddNopMove(team, 0, 0);
        recon = aimAddActiveReconMove(team, 1, AIM_NO_FORMATION, AIM_EVASIVE_TACTICS, 1, 0);
    } else {
        aioGetShips(team, LightInterceptor, 1, {{CloakedFighter, 10}}, false, AIO_REQUEST_URGENT);
        // Mode 1 passes 0 and mode 2 passes 1; the probe of mode 0 also passes 1.
        recon = aimAddActiveReconMove(team, mode == 2 ? 1 : 0, AIM_NO_FORMATION, AIM_EVASIVE_TACTICS, 1, 0);
    }
    fuel(recon, AIO_RECON_FUEL_LOW);
    aihSetTeamEmpty(recon, AIH_RECON_RESTART);
    closeQueue(team);
}

// No ships are asked for, so the team guards with those it already has.
void aioDefendMothership(AITeam* team)
{
    fuel(aimAddGuardMothershipMove(team, 1, 0), aioDefMothershipFuelLow);
    closeQueue(team);
}

void aioPatrol(AITeam* team, AIPath* path)
{
    aimAddGetShipsMove(team, HeavyCorvette, 3, 0, 1, 0);
    AITeamMove* patrol = aimAddPathMove(team, path, 0, DELTA_FORMATION, AIM_AGGRESSIVE_TACTICS, 1, 0);
    fuel(patrol, aioPatrolFuelLow);
    aihSetNumbersLow(patrol, aioPatrolNumbersLow, 3, true, AIH_HARASS_RETREAT);
    closeQueue(team);
}

void aioFastRovingDefense(AITeam* team)
{
    // Three of the six places are heavy defenders and two are bombers, so a random start favours
    // defenders although the main type is the light interceptor.
    aioGetShips(team, LightInterceptor, 15,
                {{HeavyDefender, 14},
                 {HeavyDefender, 14},
                 {HeavyDefender, 14},
                 {HeavyInterceptor, 14},
                 {AttackBomber, 15},
                 {AttackBomber, 15}},
                true, 0);
    AITeamMove* patrol = aimAddActivePatrolMove(team, 0, 1, 0);
    fuel(patrol, aioFastRovingFuelLow);
    aihSetTeamEmpty(patrol, AIH_FAST_ROVING_RESTART);
    aihSetNumbersLow(patrol, aioFastRovingNumbersLow, 0, false, AIH_FAST_DEFENSE_REGROUP);
    aihSetAttacked(patrol, false, AIH_STRIKE_BACK);
    aihSetWatch(patrol, AIH_WATCH_ATTACKED_SHIPS, 0, false, AIH_FAST_DEFENSE_RESPOND);
    closeQueue(team);
}

void aioSlowRovingDefense(AITeam* team)
{
    // Three main ships make 30 tenths: one frigate of ratio 30 covers the request, as do three
    // heavy corvettes of ratio 10.
    aioGetShips(team, MultiGunCorvette, 3,
                {{HeavyCorvette, 10},
                 {HeavyCorvette, 10},
                 {HeavyCorvette, 10},
                 {MultiGunCorvette, 10},
                 {LightCorvette, 7},
                 {StandardFrigate, 30},
                 {DDDFrigate, 30}},
                true, 0);
    AITeamMove* patrol = aimAddActivePatrolMove(team, 1, 1, 0);
    fuel(patrol, aioSlowRovingFuelLow);
    aihSetTeamEmpty(patrol, AIH_SLOW_ROVING_RESTART);
    aihSetNumbersLow(patrol, aioSlowRovingNumbersLow, 0, false, AIH_SLOW_DEFENSE_REGROUP);
    aihSetAttacked(patrol, false, AIH_STRIKE_BACK);
    aihSetWatch(patrol, AIH_WATCH_ATTACKED_SHIPS, 3, false, AIH_SLOW_DEFENSE_RESPOND);
    closeQueue(team);
}

void aioResourceSupport(AITeam* team, SelectionList* ships, int32_t kind)
{
    // Ships are requested only for an empty team; one given the order again with its ship alive
    // goes straight to the support move. The carrier kind makes no request in either case.
    const bool empty = aimShipCount(team) == 0;
    switch (kind) {
    case AIO_SUPPORT_FRIGATE:
        if (empty) {
            aioGetShips(team, AdvanceSupportFrigate, 1, {{RepairCorvette, 3}}, false, 0);
        }
        aimAddSupportMove(team, ships, BROAD_FORMATION, AIM_EVASIVE_TACTICS, 1, 0);
        break;
    case AIO_SUPPORT_CONTROLLER:
        if (empty) {
            aimAddGetShipsMove(team, ResourceController, 1, 0, 1, 0);
        }
        aimAddStayNearMove(team, ships, 1, 0);
        break;
    case AIO_SUPPORT_CARRIER:
        aimAddRepositionMove(team, 1, 0);
        break;
    default:
        break;
    }
    closeQueue(team);
}

void aioSupportGenerator(AITeam* team, int32_t shipType)
{
    aimAddGetShipsMove(team, shipType, 1, 0, 1, 0);
    AITeamMove* find = aimAddFindSupportMove(team, 1, 0);
    const ShipStatics* well = univShipStaticsIfLoaded(GravWellGenerator, R1);
    if (shipType == GravWellGenerator && well != nullptr) {
        // At 0.8 of the radius an enemy that sets off the event is already inside the well: a
        // radius of 5000 gives 4000.
        aihSetEnemyNear(find, AIO_GRAVWELL_WATCH_SHARE * aihGravWellRadius(well), false, AIH_GRAVWELL_ENEMY_NEAR);
        aihSetTeamEmpty(find, AIH_DELETE_TEAM_WHEN_EMPTY);
    }
    closeQueue(team);
}

void aioAttackTargets(AITeam* team, SelectionList* targets)
{
    AITeamMove* attack = aimAddSimpleAttackMove(team, targets, aioToutTargWcurFormation, 1, 0);
    aihSetAttacked(attack, true, AIH_STRIKE_BACK);
    fuel(attack, 15);
    closeQueue(team);
}

// Differs from the order on a list in arming no fuel event; the single target is wrapped in a list
// because the attack move works on lists.
void aioAttackShip(AITeam* team, Ship* target)
{
    AITeamMove* attack = aimAddSimpleAttackMove(team, selListOfOne(target), aioToutTargWcurFormation, 1, 0);
    aihSetAttacked(attack, true, AIH_STRIKE_BACK);
    closeQueue(team);
}

void aioHarvest(AITeam* team)
{
    aimAddHarvestNearestMove(team, 1, 0);
    closeQueue(team);
}

// The fuel event waits for 0 percent and leads to drifting and blowing up, not to docking: tired
// swarmers are docked by the group's refuelling move, so this one is left for those that run dry.
void aioSwarmAttack(AITeam* team)
{
    aihSetFuelLow(aimAddSwarmAttackMove(team, 1, 0), 0, true, false, AIH_DRIFT_AND_BLOW);
    closeQueue(team);
}

void aioSwarmGuard(AITeam* team, SelectionList* pods)
{
    aihSetFuelLow(aimAddSwarmDefendMove(team, pods, 1, 0), 0, true, false, AIH_DRIFT_AND_BLOW);
    closeQueue(team);
}

// The pod move ends once the mothership is blown, and the idle move then takes over.
void aioFuelPod(AITeam* team)
{
    aimAddSwarmPodMove(team, 1, 0);
    closeQueue(team);
}

void aioSwarmFrigate(AITeam* team)
{
    aimAddFlankAttackMove(team, facingMothershipList(), 0, 1, 1);
    closeQueue(team);
}

void aioSwarmMothership(AITeam* team)
{
    aimAddSimpleAttackMove(team, facingMothershipList(), AIM_NO_FORMATION, 1, 1);
    closeQueue(team);
}

void aioReinforce(AITeam* team, AITeam* reinforce, int32_t shipType, int32_t count,
                  const AimAlternatives* alternatives, int32_t requestFlags)
{
    // Without a request the team goes to reinforce with the ships it has.
    if (count != 0) {
        aimAddGetShipsAltMove(team, shipType, count, alternatives, requestFlags, 1, 0);
    }
    aimAddReinforceMove(team, reinforce, BROAD_FORMATION, AIM_EVASIVE_TACTICS, 1, 0);
    closeQueue(team);
}
