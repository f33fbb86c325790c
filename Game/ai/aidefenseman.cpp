// Defence manager of the computer players.
#include "ai/aidefenseman.h"

#include <cmath>

#include "ai/aifleetman.h"
#include "ai/aihandlers.h"
#include "ai/aimove.h"
#include "ai/aimovenav.h"
#include "ai/aiorders.h"
#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "ai/aiutil.h"
#include "ai/aiutilfleet.h"
#include "ai/aiutiltarget.h"
#include "ai/stat.h"
#include "core/mem.h"
#include "core/rng.h"
#include "net/alliance.h"
#include "orders/cmd.h"
#include "orders/sellist.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

// Runs the defence of a computer player step by step, with aidStep as the driver. It disbands idle
// defence teams to free their slots, adds escorts or rovers, checks the area around the
// mothership, places sensors and last gathers defenders for the mothership. Feature bits switch
// most of these stages on. Teams sit packed in defenseTeams, and mothershipDefenseSlot is an index
// into that array which must follow when a team changes slot. The reported ship lists are replaced
// by fresh joins, so a saved pointer to one goes stale at the next report.
float aidMothershipDefenseFleetStrength = 1.4f;
int32_t aidResconAsfDefendableMultiplier = 2;
// Used as a bit mask on the whole seconds of game time, not as a divisor: 15 passes when the low
// four bits are zero, so in seconds 0, 16, 32 and so on. A value that is not one less than a power
// of two gives uneven gaps.
uint32_t aidSphereOfInfluenceInterval = 15;
int32_t aidRovingDefenseLowCountCutoff = 3;
int32_t aidRovingDefenseLowCountDivisor = 4;
int32_t aidRovingDefenseHighCountDivisor = 2;
float aidMothershipAttackerFleetRadius = 1000.0f;

namespace {

// Feature word 2 bits.
enum : uint32_t {
    // Two bits act only under another one: AID_ROVING picks rovers over escorts when
    // AID_DEFENSE_TEAMS is set, and AID_NEAR_ANSWER is read only after AID_GUARDS_ANSWER has let
    // guarding teams be called.
    AID_DEFENSE_TEAMS = 0x1,
    AID_ROVING = 0x2,
    AID_INVADERS = 0x4,
    AID_MOTHERSHIP = 0x10,
    AID_GUARDS_ANSWER = 0x20,
    AID_NEAR_ANSWER = 0x40,
    AID_SENSORS = 0x100,
    AID_SENSORS_HOME = 0x200,
};
// Cloak alert near the mothership (managerFlags).
constexpr uint32_t AID_CLOAKED_NEAR_HOME = 0x2;
// A team that strays beyond this many sphere radii (squared) leaves the fight.
constexpr float AID_STRAY_FACTOR_SQ = 1.4f;
constexpr float AID_SENSOR_DISTANCE = 6000.0f;
// Without an alert, lost or late sensors are asked for again only while fewer than this many are
// held.
constexpr int32_t AID_SENSOR_TOP_UP = 3;
// During an alert no further sensors are asked for once this many are held.
constexpr int32_t AID_SENSOR_ALERT_CAP = 6;
constexpr int32_t AID_NEAR_ANSWER_FUEL_LOW = 5;

bool aidFeature(const AIPlayer* aiPlayer, uint32_t bit)
{
    return (aiPlayer->features[2] & bit) != 0;
}

// A team without a ship list counts as empty, so a result above zero also proves that
// shipList.list can be read.
int32_t aidShips(const AITeam* team)
{
    return team->shipList.list == nullptr ? 0 : team->shipList.list->numShips;
}

// A list of the ships of both without repeats; the old list is freed.
SelectionList* aidJoin(SelectionList* list, const SelectionList* extra)
{
    // The old list may be null, but extra may not. Repeats are looked for among the old ships
    // only, so extra must hold no repeats of its own.
    const int32_t have = list == nullptr ? 0 : list->numShips;
    // Room for the worst case, in which the two lists share no ship.
    SelectionList* joined = selListAlloc(have + extra->numShips);
    for (int32_t k = 0; k < have; k++) {
        joined->ship[joined->numShips++] = list->ship[k];
    }
    for (int32_t k = 0; k < extra->numShips; k++) {
        bool listed = false;
        for (int32_t j = 0; j < have && !listed; j++) {
            listed = list->ship[j] == extra->ship[k];
        }
        if (!listed) {
            joined->ship[joined->numShips++] = extra->ship[k];
        }
    }
    // The caller's old pointer is dead from here on and has to be overwritten with the result.
    memRelease(list);
    return joined;
}

bool aidListDrop(SelectionList* list, const Ship* ship)
{
    if (list == nullptr) {
        return false;
    }
    for (int32_t k = 0; k < list->numShips; k++) {
        if (list->ship[k] == ship) {
            selListRemoveOrdered(list, list->ship[k]);
            return true;
        }
    }
    return false;
}


void aidTeamDisband(AIPlayer* aiPlayer, AITeam* team)
{
    aitDeleteTeam(aiPlayer, team, true);
}

// Gives a guard team to each collector, controller and support frigate that no guard move covers
// yet. The other ships in resourceShips get no escort.
void aidEscortUpkeep(AIPlayer* aiPlayer)
{
    const SelectionList* ships = aiPlayer->resourceShips.list;
    for (int32_t k = 0; ships != nullptr && k < ships->numShips; k++) {
        Ship* ship = ships->ship[k];
        if (ship->shipType != ResourceCollector && ship->shipType != ResourceController &&
            ship->shipType != AdvanceSupportFrigate) {
            continue;
        }
        if (aidShipGuarded(aiPlayer, ship)) {
            continue;
        }
        AITeam* team = aidNewTeam(aiPlayer);
        // With no team to be had, the ships after this one could not get one either, so they wait
        // for a later step.
        if (team == nullptr) {
            return;
        }
        aioGuardShips(team, selListOfOne(ship));
    }
}

// Adds at most one rover per step. With a defendable value of 6, teams are added while n < 6 / 2 =
// 3, so up to three; at n = 3 the other divisor applies and 3 < 6 / 4 = 1 fails. A fourth team
// needs a value of at least 16.
void aidRovingUpkeep(AIPlayer* aiPlayer)
{
    const int32_t d = aidDefendableValue();
    const int32_t n = aiPlayer->numDefenseTeams;
    const bool wanted = n < aidRovingDefenseLowCountCutoff ? n < d / aidRovingDefenseHighCountDivisor
                                                           : n < d / aidRovingDefenseLowCountDivisor;
    if (!wanted) {
        return;
    }
    AITeam* team = aidNewTeam(aiPlayer);
    if (team == nullptr) {
        return;
    }
    // The parity of the current count picks the kind, so a growing force goes fast, slow, fast.
    // After losses the kinds need not alternate, because the teams that remain are not looked at.
    if (n % 2 == 0) {
        team->teamStatus |= AID_FAST_ROVER;
        aioFastRovingDefense(team);
    } else {
        team->teamStatus |= AID_SLOW_ROVER;
        aioSlowRovingDefense(team);
    }
}

// Left squared to save the root; whatever it is compared with must be squared too.
float aidDistanceSq(const Vector3& a, const Vector3& b)
{
    const float x = a.x - b.x;
    const float y = a.y - b.y;
    const float z = a.z - b.z;
    return x * x + y * y + z * z;
}

// Keeps the squared radius up to date, reports enemy fleets inside it and calls back teams that
// have strayed. Without an own mothership there is no centre and nothing is done.
void aidSphereOfInfluence(AIPlayer* aiPlayer)
{
    const Ship* mothership = aiPlayer->player->mothership;
    if (mothership == nullptr) {
        return;
    }
    // The step through a signed integer keeps a negative time defined, which a direct conversion
    // from floating point to unsigned would not.
    const uint32_t second = uint32_t(int64_t(universe.time));
    // Zero stands for a radius not worked out yet, so the first call does not wait for the
    // interval.
    if (aiPlayer->sphereRadiusSq == 0.0f || (second & aidSphereOfInfluenceInterval) == 0) {
        const Ship* facing = aiuPlayerMothership(aiPlayer->player);
        if (facing == nullptr) {
            return;
        }
        // A quarter of the squared distance is the square of half the distance: motherships 20000
        // apart give 4e8 / 4 = 1e8, a radius of 10000.
        aiPlayer->sphereRadiusSq = aidDistanceSq(facing->position, mothership->position) / 4.0f;
    }
    if (aidFeature(aiPlayer, AID_INVADERS)) {
        if (SelectionList* invaders = aiuFleetsNearPoint(&mothership->position, aiPlayer->sphereRadiusSq)) {
            aidReportInvaders(invaders);
            // The report has copied the ship pointers into its own lists, so this one can go.
            memRelease(invaders);
        }
    }
    for (int32_t slot = 0; slot < aiPlayer->numDefenseTeams; slot++) {
        AITeam* team = aiPlayer->defenseTeams[slot];
        // The first ship stands for the whole team. As the factor applies to the squared radius,
        // the real limit is about 1.18 radii: a radius of 10000 lets a team go out to roughly
        // 11800.
        if (aidShips(team) > 0 && aidDistanceSq(team->shipList.list->ship[0]->position, mothership->position) >
                                      aiPlayer->sphereRadiusSq * AID_STRAY_FACTOR_SQ) {
            aitDropAttackMoves(team);
        }
    }
}

int32_t aidSensorCount(const AIPlayer* aiPlayer)
{
    return aiPlayer->proximitySensors == nullptr ? 0 : aiPlayer->proximitySensors->numShips;
}

void aidSensorsRequest(int32_t count)
{
    // The resource slot holds a single request, so passing on a count of zero would wipe out
    // whatever is waiting there.
    if (count > 0) {
        aifResourceRequestSet(ProximitySensor, count, 0);
    }
}

// Hands out roles by position in the list: sensor 0 patrols around the mothership, sensor 2 is
// sent along with it, and the others guard strong teams. A sensor's role can therefore change when
// another one is lost.
void aidSensorsPlace(AIPlayer* aiPlayer)
{
    SelectionList* sensors = aiPlayer->proximitySensors;
    const Ship* mothership = aiPlayer->player->mothership;
    for (int32_t i = 0; sensors != nullptr && i < sensors->numShips; i++) {
        Ship* sensor = sensors->ship[i];
        // Its order was already given, if at all, while sensor 0 was handled.
        if (i == 2) {
            continue;
        }
        if (i == 0) {
            const GroupOrder* order = cmdShipOrderGet(&universe.orders, sensor);
            // A sensor still under way keeps its destination; a new random point in each step
            // would stop it from ever arriving. Sensor 2 is left alone with it.
            if (mothership == nullptr || (order != nullptr && order->type == ORDER_MOVE)) {
                continue;
            }
            const Vector3 origin = {0.0f, 0.0f, 0.0f};
            Vector3 point;
            aiuRandomPointAround(&point, &mothership->position, AID_SENSOR_DISTANCE, &origin, 1);
            SelectionList* one = selListOfOne(sensor);
            aiuIssueMove(one, &point);
            memRelease(one);
            if (sensors->numShips > 2) {
                Vector3 side;
                const Vector3 up = {0.0f, 0.0f, 1.0f};
                aiuSidePoint(&side, &mothership->position, &point, &up, AID_SENSOR_DISTANCE);
                SelectionList* third = selListOfOne(sensors->ship[2]);
                aiuIssueMove(third, &side);
                memRelease(third);
            }
            continue;
        }
        // Closes the gap left by index 2, so that no rank is passed over: sensors 1, 3 and 4 ask
        // for ranks 1, 2 and 3.
        const AITeam* strong = aitNthStrongestTeam(i < 2 ? i : i - 1);
        if (strong != nullptr && aidShips(strong) > 0) {
            SelectionList* one = selListOfOne(sensor);
            aiuIssueGuard(one, strong->shipList.list);
            memRelease(one);
        }
    }
}

// Sets how many sensors the player wants from the state of the cloak alert, then places those it
// has. A null sensor list blocks all requests, whereas an empty one does not.
void aidProximitySensors(AIPlayer* aiPlayer)
{
    const bool alert = aiuCloakWatch(aidFeature(aiPlayer, AID_SENSORS_HOME)) != 0;
    const uint32_t second = uint32_t(int64_t(universe.time));
    const int32_t have = aidSensorCount(aiPlayer);
    const bool exists = aiPlayer->proximitySensors != nullptr;
    if (!alert) {
        if ((second & 15u) == 0) {
            // Asks for the shortfall only: with 3 wanted and 1 held, 2 are requested. A destroyed
            // sensor also lowers sensorsWanted in aidShipDied, so losses are not made good here.
            if (exists && have < aiPlayer->sensorsWanted && have < AID_SENSOR_TOP_UP) {
                aidSensorsRequest(aiPlayer->sensorsWanted - have);
            }
            aiPlayer->managerFlags &= ~AID_CLOAKED_NEAR_HOME;
        }
    } else if ((aiPlayer->managerFlags & AID_CLOAKED_NEAR_HOME) == 0) {
        // A first alert sets a target of 1 to 3 and requests it once; while the target stays above
        // zero this branch does nothing more.
        if (aiPlayer->sensorsWanted == 0 && exists && have < AID_SENSOR_ALERT_CAP) {
            aiPlayer->sensorsWanted = int32_t(rngNext(RNG_COMPUTER_PLAYER_STREAM) % 3) + 1;
            aidSensorsRequest(aiPlayer->sensorsWanted);
        }
    } else {
        // A target of 3 to 6. The draw stands before the test so that the random stream advances
        // by one in this branch whatever the test says. If 2 are wanted and 5 is drawn, 3 more are
        // requested.
        const int32_t w = int32_t(rngNext(RNG_COMPUTER_PLAYER_STREAM) & 3u) + 3;
        if (aiPlayer->sensorsWanted < w && exists && have < AID_SENSOR_ALERT_CAP) {
            aidSensorsRequest(w - aiPlayer->sensorsWanted);
            aiPlayer->sensorsWanted = w;
        }
    }
    aidSensorsPlace(aiPlayer);
}

// Makes a guard-the-mothership move current for the team; its ships join
// the responders.
void aidSendToMothership(AITeam* team, int32_t fuelLow, SelectionList** responders)
{
    // The team must have a ship list, since it is joined to the responders at the end; the callers
    // make sure by asking for at least one ship.
    AITeamMove* move =
        aimCreate(MOVE_DEFMOTHERSHIP, selListAlloc(1), 0, 1, AIM_SAME_FORMATION, AIM_NEUTRAL_TACTICS);
    move->processFn = aimProcessGuardMothership;
    move->shipDiedFn = aimShipDiedGuardMothership;
    aihSetFuelLow(move, fuelLow, true, true, AIH_DOCK_TO_REFUEL);
    aimInterruptWithMove(team, move);
    *responders = aidJoin(*responders, team->shipList.list);
}

// Judges a team by its first ship. The count is tested before that ship is read.
bool aidQualifies(const AITeam* team)
{
    return team->teamType != SCRIPT_TEAM && aidShips(team) > 0 && aiuIsThreat(team->shipList.list->ship[0]);
}

// The empty case is settled first, so the strength comparison runs only with some responders. More
// teams are called while its result stays above the tunable.
bool aidNeedMore(const SelectionList* threats, const SelectionList* responders)
{
    return responders == nullptr || responders->numShips == 0 ||
           statFractionNeeded(threats, responders) > aidMothershipDefenseFleetStrength;
}

// Returns a list the caller must free, or null. When no enemies are found at the mothership but it
// has a recent attacker, the attacker and the hostile ships close to it stand in for them.
SelectionList* aidThreats(const AIPlayer* aiPlayer)
{
    SelectionList* threats = aiuEnemiesAtMothership();
    const Ship* mothership = aiPlayer->player->mothership;
    if (threats != nullptr || mothership == nullptr || mothership->recentAttacker == nullptr) {
        return threats;
    }
    Ship* attacker = mothership->recentAttacker;
    const PlayerRecord* own = aiPlayer->player;
    const float radiusSq = aidMothershipAttackerFleetRadius * aidMothershipAttackerFleetRadius;
    // Counts every ship in the universe plus one, an upper bound that spares a check while filling
    // the list.
    int32_t room = 1;
    for (const ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        room++;
    }
    SelectionList* near = selListAlloc(room);
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        Ship* ship = static_cast<Ship*>(node->object);
        // The attacker is left out here because it is added after the loop whatever its position
        // or owner. Ships without an owner are skipped before the owner's index is read.
        if (ship != attacker && ship->owner != nullptr && ship->owner != own &&
            !allianceArePlayersAllied(ship->owner->index, own->index) &&
            aidDistanceSq(ship->position, attacker->position) <= radiusSq) {
            near->ship[near->numShips++] = ship;
        }
    }
    near->ship[near->numShips++] = attacker;
    return near;
}

} // namespace

// A new defence team in the next slot, null when the slots are full.
AITeam* aidNewTeam(AIPlayer* aiPlayer)
{
    // The slots are filled without gaps, so a new team sits at numDefenseTeams - 1 after this
    // call; aidMothershipDefense relies on that.
    if (aiPlayer->numDefenseTeams >= AIPLAYER_DEFENSE_TEAMS) {
        return nullptr;
    }
    AITeam* team = aitNewTeam(DEFENSE_TEAM);
    if (team != nullptr) {
        aiPlayer->defenseTeams[aiPlayer->numDefenseTeams++] = team;
    }
    return team;
}

void aidInit(AIPlayer* aiPlayer)
{
    aiPlayer->mothershipDefenseSlot = -1;
}

void aidClose(AIPlayer* aiPlayer)
{
    for (SelectionList** list : {&aiPlayer->mothershipAttackers, &aiPlayer->proximitySensors}) {
        memRelease(*list);
        *list = nullptr;
    }
    aidListsClear(aiPlayer);
}

void aidListsClear(AIPlayer* aiPlayer)
{
    // The sensors and the mothership's attackers are not among these, as they have to last from
    // one step to the next.
    for (SelectionList** list : {&aiPlayer->attackedShips, &aiPlayer->invaders, &aiPlayer->attackedResourceShips}) {
        memRelease(*list);
        *list = nullptr;
    }
}

void aidReportAttackedResource(const SelectionList* ships)
{
    // The ships must not be passed in as one of the lists being joined: the first join frees the
    // old list, and the second would then read freed memory.
    AIPlayer* aiPlayer = aiCurrentPlayer;
    aiPlayer->attackedShips = aidJoin(aiPlayer->attackedShips, ships);
    aiPlayer->attackedResourceShips = aidJoin(aiPlayer->attackedResourceShips, ships);
}

void aidReportInvaders(const SelectionList* ships)
{
    AIPlayer* aiPlayer = aiCurrentPlayer;
    aiPlayer->attackedShips = aidJoin(aiPlayer->attackedShips, ships);
    aiPlayer->invaders = aidJoin(aiPlayer->invaders, ships);
}

void aidTeamDeleted(AIPlayer* aiPlayer, AITeam* team)
{
    // Taken before the removal lowers the count, because the team in this slot is the one that
    // moves into the gap. With four teams and the mothership's defenders in slot 3, deleting slot
    // 1 brings them to slot 1 and the index follows.
    const int32_t last = aiPlayer->numDefenseTeams - 1;
    const int32_t slot = aifTeamSlotRemove(aiPlayer->defenseTeams, &aiPlayer->numDefenseTeams, team);
    if (slot < 0) {
        return;
    }
    if (aiPlayer->mothershipDefenseSlot == slot) {
        aiPlayer->mothershipDefenseSlot = -1;
    } else if (aiPlayer->mothershipDefenseSlot == last) {
        aiPlayer->mothershipDefenseSlot = slot;
    }
}

bool aidShipDied(AIPlayer* aiPlayer, Ship* ship)
{
    bool held = false;
    if (aidListDrop(aiPlayer->proximitySensors, ship)) {
        held = true;
        // Lowering the target along with the list keeps a lost sensor from looking like a
        // shortfall.
        if (aiPlayer->sensorsWanted > 0) {
            aiPlayer->sensorsWanted--;
        }
    }
    for (SelectionList* list : {aiPlayer->attackedShips, aiPlayer->attackedResourceShips, aiPlayer->invaders,
                                aiPlayer->mothershipAttackers}) {
        // The drop stands left of the || so that it runs for every list; the other way round, the
        // first hit would leave the dead ship in the remaining lists.
        held = aidListDrop(list, ship) || held;
    }
    return held;
}

// Searches all moves of all teams, waiting ones included, so a guard order that has not started
// yet already counts.
bool aidShipGuarded(const AIPlayer* aiPlayer, const Ship* ship)
{
    for (int32_t t = 0; t < aiPlayer->numTeams; t++) {
        for (const ListNode* node = aiPlayer->teams[t]->moves.head; node != nullptr; node = node->next) {
            const auto* move = static_cast<const AITeamMove*>(node->object);
            if (move->moveType != MOVE_GUARDSHIPS || move->targets == nullptr) {
                continue;
            }
            for (int32_t k = 0; k < move->targets->numShips; k++) {
                if (move->targets->ship[k] == ship) {
                    return true;
                }
            }
        }
    }
    return false;
}

// Four collectors, a controller and a carrier give 4 + 2 + 2 = 8 with the default multiplier.
// Types not listed add nothing.
int32_t aidDefendableValue()
{
    const SelectionList* ships = aiCurrentPlayer->resourceShips.list;
    int32_t value = 0;
    for (int32_t k = 0; ships != nullptr && k < ships->numShips; k++) {
        switch (ships->ship[k]->shipType) {
        case ResourceCollector:
        case RepairCorvette:
        case SalCapCorvette:
            value += 1;
            break;
        case ResourceController:
        case AdvanceSupportFrigate:
        case Carrier:
            value += aidResconAsfDefendableMultiplier;
            break;
        default:
            break;
        }
    }
    return value;
}

// Drafts free ships from the pool into a team of its own, then calls existing teams in up to three
// waves: idle ones, guarding ones, and others near home. The later waves go out only while the
// strength so far falls short.
void aidMothershipDefense()
{
    AIPlayer* aiPlayer = aiCurrentPlayer;
    SelectionList* threats = aidThreats(aiPlayer);
    const bool singleFighter = threats != nullptr && threats->numShips == 1 &&
                               univShipStaticsOf(threats->ship[0])->shipclass == CLASS_Fighter;
    if (threats == nullptr || threats->numShips == 0 || singleFighter) {
        if (singleFighter) {
            // The number is thrown away, but the draw moves the shared stream on; without it all
            // later draws of the computer players would differ.
            rngNext(RNG_COMPUTER_PLAYER_STREAM);
        }
        memRelease(aiPlayer->mothershipAttackers);
        aiPlayer->mothershipAttackers = nullptr;
        const int32_t slot = aiPlayer->mothershipDefenseSlot;
        if (slot >= 0 && slot < aiPlayer->numDefenseTeams) {
            aidTeamDisband(aiPlayer, aiPlayer->defenseTeams[slot]);
        }
        aiPlayer->mothershipDefenseSlot = -1;
        memRelease(threats);
        return;
    }
    memRelease(aiPlayer->mothershipAttackers);
    // A copy, because the threats are thinned out further down and freed at the end, while this
    // list stays with the player.
    aiPlayer->mothershipAttackers = selListDuplicate(threats, "aidAttackers", 0);
    // The index moves on only past ships that stay, since a removal brings another ship to
    // position k.
    for (int32_t k = 0; aiPlayer->pool.list != nullptr && k < aiPlayer->pool.list->numShips;) {
        Ship* ship = aiPlayer->pool.list->ship[k];
        if (!aiuIsThreat(ship)) {
            k++;
            continue;
        }
        // The team is made when the first fit ship turns up, so no empty one takes a slot.
        if (aiPlayer->mothershipDefenseSlot < 0) {
            AITeam* team = aidNewTeam(aiPlayer);
            if (team == nullptr) {
                break;
            }
            aiPlayer->mothershipDefenseSlot = aiPlayer->numDefenseTeams - 1;
            aioDefendMothership(team);
        }
        selBufferRemoveAt(&aiPlayer->pool, k);
        aitInsertShip(aiPlayer->defenseTeams[aiPlayer->mothershipDefenseSlot], ship);
    }
    SelectionList* responders = nullptr;
    const AITeam* defenders =
        aiPlayer->mothershipDefenseSlot >= 0 ? aiPlayer->defenseTeams[aiPlayer->mothershipDefenseSlot] : nullptr;
    // Idle teams are sent without weighing strength. The pool team is left out, as it already has
    // its defence order.
    for (int32_t t = 0; t < aiPlayer->numTeams; t++) {
        AITeam* team = aiPlayer->teams[t];
        if (team != defenders && aidQualifies(team) && aitTeamIdleOrGettingShips(team)) {
            aidSendToMothership(team, aidDefendMothershipFuelLow, &responders);
        }
    }
    // From here on only the major threats count, so lesser ones do not pull teams away from their
    // tasks.
    aiuKeepMajorThreats(threats);
    if (threats->numShips > 0 && aidFeature(aiPlayer, AID_GUARDS_ANSWER) && aidNeedMore(threats, responders)) {
        for (int32_t t = 0; t < aiPlayer->numTeams; t++) {
            AITeam* team = aiPlayer->teams[t];
            if (team != defenders && aidQualifies(team) && aitTeamGuarding(team)) {
                aidSendToMothership(team, aidDefendMothershipFuelLow, &responders);
            }
        }
        // Asked again because the guarding teams just sent may already be enough.
        if (aidFeature(aiPlayer, AID_NEAR_ANSWER) && aidNeedMore(threats, responders)) {
            for (int32_t t = 0; t < aiPlayer->numTeams; t++) {
                AITeam* team = aiPlayer->teams[t];
                const Ship* first = aidShips(team) > 0 ? team->shipList.list->ship[0] : nullptr;
                // Carriers and motherships stay out, and a team already on this move is not
                // interrupted by a fresh copy of it.
                if (team != defenders && team->teamType != SCRIPT_TEAM && first != nullptr &&
                    first->shipType != Mothership && first->shipType != Carrier && aiuIsThreat(first) &&
                    aitTeamAvailable(team, threats) && aitTeamNearHome(team) &&
                    (team->curMove == nullptr || team->curMove->moveType != MOVE_DEFMOTHERSHIP)) {
                    aidSendToMothership(team, AID_NEAR_ANSWER_FUEL_LOW, &responders);
                }
            }
        }
    }
    memRelease(responders);
    memRelease(threats);
}

void aidStep()
{
    AIPlayer* aiPlayer = aiCurrentPlayer;
    // The slot number stays put after a disband, since the deletion is expected to bring the last
    // team into it; stepping on would skip that team.
    for (int32_t slot = 0; slot < aiPlayer->numDefenseTeams;) {
        AITeam* team = aiPlayer->defenseTeams[slot];
        if (aitTeamIdle(team)) {
            aidTeamDisband(aiPlayer, team);
        } else {
            slot++;
        }
    }
    if (aidFeature(aiPlayer, AID_DEFENSE_TEAMS)) {
        if (aidFeature(aiPlayer, AID_ROVING)) {
            aidRovingUpkeep(aiPlayer);
        } else {
            aidEscortUpkeep(aiPlayer);
        }
    }
    aidSphereOfInfluence(aiPlayer);
    if (aidFeature(aiPlayer, AID_SENSORS)) {
        aidProximitySensors(aiPlayer);
    }
    if (aidFeature(aiPlayer, AID_MOTHERSHIP)) {
        aidMothershipDefense();
    }
}
