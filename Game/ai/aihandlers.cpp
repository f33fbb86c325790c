// Team event handlers: the event block, its setters, the dispatcher, the
// handler table and the block's saved form.
//
// The saved block (bytes 72 to 231 of a move chunk, little-endian; offsets
// below are from the block's start; flags are bytes 0 or 1, handlers 32-bit
// table indices, -1 for none):
//    0 attacked once, fired          4 its handler
//    8 enemy near size (f32)        12 once, fired      16 handler
//   20 no enemy near parameter      24 once, fired      28 handler
//   32 firing once, fired           36 handler
//   40 ceased fire once, fired      44 handler
//   48 health low percentage        52 per ship, once, fired   56 handler
//   60 health high percentage       64 per ship, once, fired   68 handler
//   72 numbers low percentage       76 base count       80 once, fired   84 handler
//   88 numbers high percentage      92 base count       96 once, fired  100 handler
//  104 fuel low percentage         108 per ship, once, fired  112 handler
//  116 fuel high percentage        120 per ship, once, fired  124 handler
//  128 reserved once, fired        132 handler
//  136 team empty handler
//  140 watch once, fired           144 interval        148 countdown
//  152 watched word as its offset in the computer player's saved record (-1 none)
//  156 watch handler
#include "ai/aihandlers.h"

#include <cmath>
#include <cstring>

#include "ai/aimoveatk.h"
#include "ai/aimove.h"
#include "ai/aimovectl.h"
#include "ai/aimovenav.h"
#include "ai/aiorders.h"
#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "ai/aiutil.h"
#include "ai/aiutilfleet.h"
#include "ai/aiutiltarget.h"
#include "core/debug.h"
#include "core/lebytes.h"
#include "core/mem.h"
#include "core/rng.h"
#include "orders/cmd.h"
#include "orders/sellist.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdamage.h"

// Tunables ("AIPlayer.script").
float aihHarassNumLowStandoffDist = 7500.0f;
int32_t aihHarassNumLowFormation = 1;
// Formation number passed on unchanged to aiuIssueTeamFormation while the harass team fires;
// aihHarassCeasedFire puts back the formation stored in the move itself.
int32_t aihHarassSingleAttackFormation = 5;
float aihFastDefNumLowStandoffDist = 7500.0f;
int32_t aihFastDefNumLowFormation = 1;
float aihSlowDefNumLowStandoffDist = 7000.0f;
int32_t aihSlowDefNumLowFormation = 1;
float aihGenericGettingRockedStrength = 1.5f;
int32_t aihGenericGettingRockedFormation = 1;
float aihPatrolEnemyNearbyStrength = 1.5f;
int32_t aihPatrolEnemyNearbyFormation = 1;
AihDefenseResponse aihFastDefense = {1500.0f, 1, 3, 5};
AihDefenseResponse aihSlowDefense = {1500.0f, 1, 1, 5};
// A squared distance, compared without taking a root: 1e8 means that a slow team answers invaders
// less than 10000 units from its first ship.
float aihSlowDefResponseMaxDistSq = 1e8f;
// Health percentage for fighters of the fast defence; corvettes of the slow defence take
// aiuCorvetteKamikazeHealth instead.
int32_t aihFighterKamikazeHealth = 45;

namespace {

using AihHandlerFn = void (*)(AITeam* team, SelectionList* list);

// One row per handler index. The name is what aihHandlerName returns, the function is what run and
// the team empty check call.
struct AihRow {
    const char* name;
    AihHandlerFn handler; // null: not built (the slot fires and nothing runs)
};

// The saved offset of each word a watch may watch.
struct AihWatchedWord {
    // The in-memory code that watchedWordSet tests; the other field stands for the same word in a
    // saved block.
    int8_t watched;
    int32_t savedOffset;
};
// Searched in both directions, by watchedToOffset when saving and offsetToWatched when loading. A
// new watched word needs a row here and a case in watchedWordSet, otherwise it is saved as -1 or
// its event never holds.
constexpr AihWatchedWord AIH_WATCHED_WORDS[] = {
    {AIH_WATCH_ATTACKED_SHIPS, 1720},
};

// The fixed part of the delay before a drifting ship's death time. With the drawn part of up to 6
// seconds added, the delay lies between 14 and 20 seconds.
constexpr float AIH_DRIFT_BLOW_SECONDS = 14.0f;
constexpr float AIH_DRIFT_BLOW_DRAWN_SECONDS = 6.0f;
constexpr float AIH_DRIFT_SPIN = 1.5f;
// The ship flag doubles as the mark that aihDriftAndBlow has already handled a ship.
constexpr uint32_t AIH_DRIFTING = SOF_Disabled;
constexpr uint32_t AIH_HARASS_RUN = 0x1000;
// Two bits of teamStatus that together count the restarts of a harass team; aihHarassRestart is
// where they are set and cleared.
constexpr uint32_t AIH_RESTARTED_ONCE = 0x20, AIH_RESTARTED_TWICE = 0x40;
constexpr int32_t AIH_PERCENT = 100;
constexpr uint32_t AIH_KAMIKAZE_FEATURE = 0x80000;
constexpr float AIH_GRAVWELL_WATCH_SHARE = 0.8f;
constexpr int32_t AIH_GRAVWELL_FIGHTERS = 3;

int32_t shipCount(const AITeam* team)
{
    return aimShipCount(team);
}

float maxHealthOf(const Ship* ship)
{
    return univShipStaticsOf(ship)->maxhealth;
}

float maxFuelOf(const Ship* ship)
{
    return univShipStaticsOf(ship)->maxfuel;
}

// The health or fuel test: a ship below (low) or above (high) the
// percentage, or the team's sums.
bool levelHolds(const AITeam* team, const AihLevelSlot& s, bool fuel, bool low)
{
    const SelectionList* ships = team->shipList.list;
    float sum = 0.0f, maxSum = 0.0f;
    const auto p = float(s.percentage);
    for (int32_t i = 0; i < shipCount(team); i++) {
        const Ship* ship = ships->ship[i];
        const float value = fuel ? ship->fuel : ship->health;
        const float maximum = fuel ? maxFuelOf(ship) : maxHealthOf(ship);
        if (s.perShip != 0 && (low ? 100.0f * value < p * maximum : p * maximum < 100.0f * value)) {
            return true;
        }
        sum += value;
        maxSum += maximum;
    }
    // In the per-ship mode the loop has already returned if one ship met the limit. An empty team
    // never holds, whichever mode is set.
    if (s.perShip != 0 || shipCount(team) == 0) {
        return false;
    }
    return low ? 100.0f * sum < p * maxSum : p * maxSum < 100.0f * sum;
}

// Compares the ship count with a percentage of the base count, in whole numbers. Base 12 at 50
// percent gives a limit of 600: five ships (500) are low, six (600) are not, as the comparison is
// strict.
bool numbersHold(const AITeam* team, AihNumbersSlot* s, bool low)
{
    // Base 0 means "take the count at the first check". That check stores the count and reports
    // nothing; while the team has no ships the base stays 0 and is tried again. aihDefenseRegroup
    // relies on this when it sets the base back to 0.
    if (s->base == 0) {
        s->base = shipCount(team);
        return false;
    }
    const int32_t scaled = AIH_PERCENT * shipCount(team);
    const int32_t limit = s->base * s->percentage;
    return low ? scaled < limit : scaled > limit;
}

bool anyFiring(const AITeam* team)
{
    for (int32_t i = 0; i < shipCount(team); i++) {
        if (team->shipList.list->ship[i]->firing != 0) {
            return true;
        }
    }
    return false;
}

// The word counts as set as soon as the player has an attackedShips list, whatever the list holds.
// A watched code without a case here reads as not set.
bool watchedWordSet(const AITeam* team, int8_t watched)
{
    const AIPlayer* aiPlayer = team->aiplayer;
    return watched == AIH_WATCH_ATTACKED_SHIPS && aiPlayer != nullptr && aiPlayer->attackedShips != nullptr;
}

// A slot with once set is spent after it has fired, until fired is cleared again. Without once,
// fired does not stop it, and the handler runs on each check at which the event holds and its turn
// comes.
bool armed(const AihSlot& s)
{
    return s.handler != AIH_NONE && !(s.once != 0 && s.fired != 0);
}

// Finds the first ship whose recent attacker has another owner, so hits from the owner's own ships
// raise no event. The new list of one ship goes to run, which releases it after the handler.
SelectionList* attackerOf(const AITeam* team)
{
    for (int32_t i = 0; i < shipCount(team); i++) {
        const Ship* ship = team->shipList.list->ship[i];
        const Ship* attacker = ship->recentAttacker;
        if (attacker != nullptr && attacker->owner != ship->owner) {
            return selListOfOne(const_cast<Ship*>(attacker));
        }
    }
    return nullptr;
}

// Enemies that raise enemy near: more than two, or not led by a light
// interceptor; null otherwise.
SelectionList* enemiesNear(const AITeam* team, float size)
{
    if (shipCount(team) == 0) {
        return nullptr;
    }
    // Distances are taken from the team's first ship alone, not from its centre. A list that is
    // returned belongs to the caller; one that does not count is released here.
    SelectionList* enemies = aiuEnemiesNearShip(aimFirstShip(team), size);
    if (enemies->numShips > 2 || (enemies->numShips > 0 && enemies->ship[0]->shipType != LightInterceptor)) {
        return enemies;
    }
    memRelease(enemies);
    return nullptr;
}

bool noEnemyNear(const AITeam* team, float size)
{
    if (shipCount(team) == 0) {
        return true;
    }
    SelectionList* enemies = aiuEnemiesNearShip(aimFirstShip(team), size);
    const bool none = enemies->numShips == 0;
    memRelease(enemies);
    return none;
}

// Uses the player whose turn it is rather than the team's own pointer. Without a mothership the
// result is the origin, so the regroup point is then worked out from two equal points.
Vector3 homeOrOrigin()
{
    Vector3 home = {0.0f, 0.0f, 0.0f};
    if (aiCurrentPlayer != nullptr && aiCurrentPlayer->player->mothership != nullptr) {
        home = aiCurrentPlayer->player->mothership->position;
    }
    return home;
}

// ---- handlers ---------------------------------------------------------------------

void aihScuttleWhenEmpty(AITeam* team, SelectionList*)
{
    // The limit is read from the current move's fuel low slot, so a move that names this handler
    // in some other slot must still fill in that percentage.
    const float p = float(team->curMove->handlers.fuelLow.percentage);
    // Runs from the last ship to the first, so that a ship dropping out of the list during the
    // loop would shift only entries already visited.
    for (int32_t i = shipCount(team) - 1; i >= 0; i--) {
        Ship* ship = team->shipList.list->ship[i];
        if (100.0f * ship->fuel < p * maxFuelOf(ship)) {
            AiuFixedList one;
            one.list()->ship[one.list()->numShips++] = ship;
            aiuIssueScuttle(one.list());
        }
    }
}

void aihDriftAndBlow(AITeam* team, SelectionList*)
{
    const float p = float(team->curMove->handlers.fuelLow.percentage);
    for (int32_t i = 0; i < shipCount(team); i++) {
        Ship* ship = team->shipList.list->ship[i];
        // Ships already adrift are passed over. Otherwise a slot that fires on each check would
        // draw a new death time again and again, and the ship would never reach it.
        if ((ship->flags & AIH_DRIFTING) != 0 || !(100.0f * ship->fuel < p * maxFuelOf(ship))) {
            continue;
        }
        ship->flags |= AIH_DRIFTING;
        // Scales the draw to a fraction from 0 up to 1: a draw of 2147483648 gives 0.5, hence a
        // death time 14 + 6 * 0.5 = 17 seconds from now. One number is taken per ship set adrift,
        // and an extra draw would shift all later values of this stream.
        const double drawn = double(rngNext(RNG_COMPUTER_PLAYER_STREAM)) / 4294967296.0;
        ship->deathTime = universe.time + AIH_DRIFT_BLOW_SECONDS + AIH_DRIFT_BLOW_DRAWN_SECONDS * float(drawn);
        univAddRandomSpin(ship);
        ship->rotationSpeed = vecScaled(ship->rotationSpeed, AIH_DRIFT_SPIN);
    }
}

void aihHarassRetreat(AITeam* team, SelectionList*)
{
    const Vector3 home = homeOrOrigin();
    // Drops the attacks at the front of the plan until another kind of move is current. Attacks
    // marked removeWhenDone are taken out; the others stay in the list and are merely stepped
    // over. If the list runs out, curMove is left null and the retreat ends there.
    while (team->curMove != nullptr &&
           (team->curMove->moveType == MOVE_SIMPLEATTACK || team->curMove->moveType == MOVE_ATTACK)) {
        AITeamMove* attack = team->curMove;
        if (attack->removeWhenDone != 0) {
            aitRemoveCurrentMove(team);
        } else {
            team->curMove = attack->node.next == nullptr ? nullptr : static_cast<AITeamMove*>(attack->node.next->object);
        }
    }
    AITeamMove* m = team->curMove;
    if (m == nullptr) {
        return;
    }
    const Vector3 origin = {0.0f, 0.0f, 0.0f};
    Vector3 point;
    aiuStandoffPoint(&point, &home, &origin, aihHarassNumLowStandoffDist);
    // The move will become current again after the retreat. Clearing fired lets its numbers low
    // event fire once more, and clearing started makes it begin anew.
    m->handlers.numbersLow.slot.fired = 0;
    m->started = 0;
    aitInsertCurrentMove(team, aimCreateMoveToMove(&point, aihHarassNumLowFormation, AIM_EVASIVE_TACTICS, 0, 1), m);
    // Zeroed first, then two entries filled; count has to agree with the number of types and
    // ratios set.
    AimAlternatives alternatives{};
    alternatives.count = 2;
    alternatives.types[0] = HeavyInterceptor;
    alternatives.ratios[0] = 14;
    alternatives.types[1] = AttackBomber;
    alternatives.ratios[1] = 14;
    AITeamMove* get = aimCreateGetShipsMove(LightInterceptor, 16, &alternatives, 1, 1, 1);
    // Inserted after the travel move and directly in front of m, which gives the order travel, get
    // ships, then the old move.
    listInsertBefore(&m->node, &get->node, get);
    team->teamStatus &= ~AIH_HARASS_RUN;
}

void aihHarassFiring(AITeam* team, SelectionList*)
{
    aiuIssueTeamFormation(team->shipList.list, aihHarassSingleAttackFormation);
    // Firing and ceased fire take turns. run has just marked the firing slot as fired, which the
    // ceased fire test requires, and arming the slot here clears its own fired flag, so that the
    // next pause counts as new.
    aihSetCeasedFire(team->curMove, true, AIH_HARASS_CEASED_FIRE);
}

void aihHarassCeasedFire(AITeam* team, SelectionList*)
{
    AITeamMove* m = team->curMove;
    aiuIssueTeamFormation(team->shipList.list, m->formation);
    // Lets a once-only firing slot fire again at the next shot, which closes the cycle begun in
    // aihHarassFiring.
    m->handlers.firing.fired = 0;
}

void aihKamikaze(AITeam* team, SelectionList*)
{
    // Shares its limit with the health low slot. The slot may fire on the team's sums, but the
    // choice is made ship by ship, so the chosen list can turn out empty, and then no order is
    // given.
    const float p = float(team->curMove->handlers.healthLow.percentage);
    AiuFixedList chosen;
    for (int32_t i = 0; i < shipCount(team); i++) {
        Ship* ship = team->shipList.list->ship[i];
        const int32_t shipClass = univShipStaticsOf(ship)->shipclass;
        // Only fighters and corvettes are ever picked; larger ships of the same team carry on with
        // the move.
        if ((shipClass == CLASS_Fighter || shipClass == CLASS_Corvette) && 100.0f * ship->health < p * maxHealthOf(ship)) {
            chosen.list()->ship[chosen.list()->numShips++] = ship;
        }
    }
    if (chosen.list()->numShips > 0) {
        aiuIssueKamikaze(chosen.list());
    }
}

// The refill of a regrouping roving defence team.
struct RegroupRefill {
    float standoff;
    int32_t formation;
    // Type, count and alternatives are used when no ship is left. A team with survivors asks for
    // more of its first ship's type instead.
    int32_t shipType;
    int32_t count;
    AimAlternatives alternatives;
};

// Puts two moves in front of the current one, travel to a standoff point and then getting ships,
// after which the current move starts over.
void aihDefenseRegroup(AITeam* team, const RegroupRefill& refill)
{
    AITeamMove* m = team->curMove;
    const Vector3 home = homeOrOrigin();
    const Vector3 origin = {0.0f, 0.0f, 0.0f};
    Vector3 point;
    aiuStandoffPoint(&point, &home, &origin, refill.standoff);
    m->handlers.numbersLow.slot.fired = 0;
    m->started = 0;
    aitInsertCurrentMove(team, aimCreateMoveToMove(&point, refill.formation, AIM_NEUTRAL_TACTICS, 0, 1), m);
    AITeamMove* get = nullptr;
    const int32_t count = shipCount(team);
    if (count == 0) {
        get = aimCreateGetShipsMove(refill.shipType, refill.count, &refill.alternatives, 0, 1, 0);
    } else {
        const int32_t base = m->handlers.numbersLow.base;
        // Asks for what is missing from the base count: base 12 with 5 ships left asks for 7. If
        // the team is not below its base, one ship is still requested.
        get = aimCreateGetShipsMove(aimFirstShip(team)->shipType, count < base ? base - count : 1, nullptr, 0, 1, 1);
    }
    // Must come after the base has been read above. At 0, numbersHold takes a new base from the
    // team as it stands at the next check of this move, which comes after the refill.
    m->handlers.numbersLow.base = 0;
    listInsertBefore(&m->node, &get->node, get);
}

void aihFastDefenseRegroup(AITeam* team, SelectionList*)
{
    RegroupRefill refill = {aihFastDefNumLowStandoffDist, aihFastDefNumLowFormation, LightInterceptor, 12, {}};
    // The leading number has to match the entries filled in the type and ratio arrays.
    refill.alternatives = {3, AIM_ALT_RANDOM, {HeavyDefender, HeavyInterceptor, AttackBomber}, {14, 14, 15}};
    aihDefenseRegroup(team, refill);
}

void aihSlowDefenseRegroup(AITeam* team, SelectionList*)
{
    RegroupRefill refill = {aihSlowDefNumLowStandoffDist, aihSlowDefNumLowFormation, MultiGunCorvette, 3, {}};
    refill.alternatives = {4, AIM_ALT_RANDOM, {HeavyCorvette, LightCorvette, StandardFrigate, DDDFrigate},
                           {12, 7, 30, 30}};
    aihDefenseRegroup(team, refill);
}

// Only sets the status flag. The team is not freed here, so it stays valid for the rest of the
// event check. Two rows of the handler table use this function.
void aihDeleteTeam(AITeam* team, SelectionList*)
{
    team->teamStatus |= AIT_STATUS_DELETE;
}

void aihDockToRefuel(AITeam* team, SelectionList*)
{
    AITeamMove* m = team->curMove;
    // The interrupted move gets its fuel low event back and restarts after the docking, so the
    // team can be sent to refuel more than once.
    m->handlers.fuelLow.slot.fired = 0;
    m->started = 0;
    AITeamMove* dock = aimCreateDockMove(0, nullptr, 1, 1);
    aihSetFuelLow(dock, 0, true, false, AIH_SCUTTLE_WHEN_EMPTY);
    aitInsertCurrentMove(team, dock, m);
}

void aihStrikeBack(AITeam* team, SelectionList* list)
{
    AITeamMove* m = team->curMove;
    const Ship* first = aimFirstShip(team);
    // Nothing is done when the team is already in a simple attack and the first target shares a
    // blob with the team's first ship, as it is then fighting at close hand.
    if (m->moveType == MOVE_SIMPLEATTACK && m->targets != nullptr && m->targets->numShips > 0 && first != nullptr &&
        m->targets->ship[0]->blob == first->blob) {
        return;
    }
    // Cleared before the handlers are copied further down, so both the waiting move and the new
    // attack can answer a later hit. It is also cleared when the team then declines the fight.
    m->handlers.attacked.fired = 0;
    Ship* attacker = list->ship[0];
    // The answer goes to the attacker's whole formation, or to the attacker alone when it flies in
    // none. The list is either handed to the attack move or released when the team is outmatched;
    // the event's own list is released by run.
    SelectionList* formation = cmdShipFormationShipsCopy(&universe.orders, attacker);
    if (formation == nullptr) {
        formation = selListOfOne(attacker);
    }
    if (aiuShipsOutmatched(team->shipList.list, formation, aihGenericGettingRockedStrength)) {
        memRelease(formation);
        return;
    }
    m->started = 0;
    AITeamMove* attack = aimCreateSimpleAttackMove(formation, aihGenericGettingRockedFormation, 1, 1);
    // The attack takes over the whole event block, so the team keeps reacting as before while it
    // fights.
    attack->handlers = m->handlers;
    aitInsertCurrentMove(team, attack, m);
}

void aihPatrolEngage(AITeam* team, SelectionList* enemies)
{
    AITeamMove* m = team->curMove;
    if (aiuShipsOutmatched(team->shipList.list, enemies, aihPatrolEnemyNearbyStrength)) {
        return;
    }
    AITeamMove* attack =
        aimCreateSimpleAttackMove(selListDuplicate(enemies, "duppenh", 0), aihPatrolEnemyNearbyFormation, 1, 1);
    attack->handlers = m->handlers;
    // Without this the copied slot could fire on the same enemies during the attack and stack
    // another attack in front of it.
    attack->handlers.enemyNear.handler = AIH_NONE;
    m->started = 0;
    aitInsertCurrentMove(team, attack, m);
}

float gravWellRadius(const Ship* ship)
{
    return aihGravWellRadius(univShipStaticsOf(ship));
}

// The attack of the supported team on the enemies, in front of its move.
void gravWellSupportedAttack(AITeam* supported, const SelectionList* enemies)
{
    // The enemies are duplicated because the caller's list ends with the event, while the
    // supported team's move goes on using its targets.
    AITeamMove* attack = aimCreateAttackMove(supported, selListDuplicate(enemies, "gwenh", 0), AIM_SAME_FORMATION,
                                             AIM_NEUTRAL_TACTICS, 1, 1);
    aimInterruptWithMove(supported, attack);
}

void aihGravWellEnemyNear(AITeam* team, SelectionList* enemies)
{
    int32_t fighters = 0;
    bool acts = false;
    // One corvette is enough, or three fighters; the loop stops at the ship that decides it. Two
    // fighters and a frigate cause no action.
    for (int32_t i = 0; i < enemies->numShips && !acts; i++) {
        const int32_t shipClass = univShipStaticsOf(enemies->ship[i])->shipclass;
        fighters += shipClass == CLASS_Fighter ? 1 : 0;
        acts = shipClass == CLASS_Corvette || fighters >= AIH_GRAVWELL_FIGHTERS;
    }
    if (!acts) {
        return;
    }
    AITeamMove* m = team->curMove;
    AITeam* supported = team->supportTeam;
    // The no enemy near handler doubles as the record that the special order has been given. It is
    // AIH_NONE before the order and after aihGravWellClear; without this test each further event
    // would issue the order again.
    if (m->handlers.noEnemyNear.handler == AIH_NONE) {
        aiuIssueSpecial(team->shipList.list, nullptr);
        aihSetNoEnemyNear(m, int32_t(gravWellRadius(aimFirstShip(team))), true, AIH_GRAVWELL_CLEAR);
        if (supported != nullptr) {
            gravWellSupportedAttack(supported, enemies);
        }
        return;
    }
    if (supported == nullptr) {
        return;
    }
    // From here on the order already stands and only the supported team's targets need care: it
    // gets a new attack unless one is current, in which case newcomers are merged into that
    // attack.
    AITeamMove* current = supported->curMove;
    if (current == nullptr || current->moveType != MOVE_ATTACK) {
        gravWellSupportedAttack(supported, enemies);
    } else if (current->targets == nullptr || !selListsSameShips(current->targets, enemies)) {
        current->targets = selListsMerge(current->targets, enemies, 1);
    }
}

void aihGravWellClear(AITeam* team, SelectionList*)
{
    AITeamMove* m = team->curMove;
    aiuIssueSpecial(team->shipList.list, nullptr);
    // Taking the handler out records that the special order has been given a second time, so the
    // next enemy near event starts the cycle afresh.
    m->handlers.noEnemyNear.handler = AIH_NONE;
    // The watch distance is 0.8 of the radius, so a radius of 5000 waits for enemies within 4000.
    // The slot is not once-only, as it has to report later arrivals as well.
    aihSetEnemyNear(m, AIH_GRAVWELL_WATCH_SHARE * gravWellRadius(aimFirstShip(team)), false, AIH_GRAVWELL_ENEMY_NEAR);
}

// The roving defence's response to attacked resource ships and invaders.
void aihDefenseRespond(AITeam* team, bool fast)
{
    const Ship* first = aimFirstShip(team);
    // A slow team needs a first ship to measure its distance from the invader. For a fast team
    // that test is skipped.
    if (!fast && first == nullptr) {
        return;
    }
    AIPlayer* aiPlayer = aiCurrentPlayer;
    SelectionList* attacked = nullptr;
    if (aiPlayer->attackedResourceShips != nullptr) {
        // The rescue calls get a copy, so the player's own list is not the one they are handed.
        // Each way out below releases the copy.
        attacked = selListDuplicate(aiPlayer->attackedResourceShips, "rovres", 0);
        if (aiuRescueOfType(attacked, team, AdvanceSupportFrigate) != nullptr ||
            aiuRescueOfType(attacked, team, ResourceController) != nullptr) {
            memRelease(attacked);
            return;
        }
    }
    const AihDefenseResponse& r = fast ? aihFastDefense : aihSlowDefense;
    for (int32_t i = 0; aiPlayer->invaders != nullptr && i < aiPlayer->invaders->numShips; i++) {
        Ship* invader = aiPlayer->invaders->ship[i];
        SelectionList* near = aiuThreatsNearShip(invader, r.invaderEnemyDist);
        // The target list must hold the invader itself, which the search around it need not
        // return.
        if (!selListHasShip(near, invader)) {
            near->ship[near->numShips++] = invader;
        }
        // An invader that is turned down costs only its list, and the next one is tried. The slow
        // team also requires it to be within aihSlowDefResponseMaxDistSq.
        const bool acts = aitTargetNeedsHelp(team, near) &&
                          (fast || vecDistanceSquared(first->position, invader->position) < aihSlowDefResponseMaxDistSq);
        if (!acts) {
            memRelease(near);
            continue;
        }
        AITeamMove* m = team->curMove;
        const int32_t formation = near->numShips > r.invaderLotsFewLimit ? r.invaderLotsFormation : r.invaderFewFormation;
        AITeamMove* attack = aimCreateAttackMove(team, selListDuplicate(near, fast ? "fddh" : "sddh", 0), formation,
                                                 AIM_AGGRESSIVE_TACTICS, 1, 1);
        attack->handlers = m->handlers;
        // Set after the handlers were copied, so it replaces the health low slot taken over from
        // m. It works per ship and is not once-only, and so keeps catching ships that fall below
        // the limit later.
        if ((aiPlayer->features[1] & AIH_KAMIKAZE_FEATURE) != 0) {
            if (fast) {
                aihSetHealthLow(attack, aihFighterKamikazeHealth, true, false, AIH_KAMIKAZE);
            } else if (first != nullptr && univShipStaticsOf(first)->shipclass == CLASS_Corvette) {
                aihSetHealthLow(attack, aiuCorvetteKamikazeHealth, true, false, AIH_KAMIKAZE);
            }
        }
        // The attack must not be broken off by the next watch event or by a regroup. Both handlers
        // remain in m and apply again when it is current.
        attack->handlers.watch.handler = AIH_NONE;
        attack->handlers.numbersLow.slot.handler = AIH_NONE;
        m->started = 0;
        aitInsertCurrentMove(team, attack, m);
        memRelease(near);
        memRelease(attacked);
        return;
    }
    // Collectors are helped only when no invader was taken on.
    if (fast && attacked != nullptr && attacked->numShips > 0) {
        aiuRescueOfType(attacked, team, ResourceCollector);
    }
    memRelease(attacked);
}

void aihFastRovingRestart(AITeam* team, SelectionList*)
{
    aitClearMoves(team);
    aioFastRovingDefense(team);
}

void aihSlowRovingRestart(AITeam* team, SelectionList*)
{
    aitClearMoves(team);
    aioSlowRovingDefense(team);
}

void aihGuardRestart(AITeam* team, SelectionList*)
{
    // The copy is made before the moves are cleared, because the guarded list belongs to the
    // current move and may go with it. Without targets a newly allocated list is passed on instead
    // of null.
    const SelectionList* guarded = team->curMove->targets;
    SelectionList* copy = guarded != nullptr ? selListDuplicate(guarded, "gustdh", 0) : selListAlloc(1);
    aitClearMoves(team);
    aioGuardShips(team, copy);
}

void aihReconRestart(AITeam* team, SelectionList*)
{
    aitClearMoves(team);
    aioRecon(team, 2);
}

// Allows at most two restarts. The first call sets one bit, the second the other, and the third
// clears both and marks the team for deletion.
void aihHarassRestart(AITeam* team, SelectionList*)
{
    uint32_t& status = team->teamStatus;
    if ((status & AIH_RESTARTED_ONCE) != 0 && (status & AIH_RESTARTED_TWICE) != 0) {
        status &= ~(AIH_RESTARTED_ONCE | AIH_RESTARTED_TWICE);
        status |= AIT_STATUS_DELETE;
        return;
    }
    status |= (status & AIH_RESTARTED_ONCE) != 0 ? AIH_RESTARTED_TWICE : AIH_RESTARTED_ONCE;
    // Three of four draws restart the team, the fourth marks it for deletion, so the chance of
    // getting through both restarts is 9 in 16.
    if ((rngNext(RNG_COMPUTER_PLAYER_STREAM) & 3) != 0) {
        aitClearMoves(team);
        aioHarass(team);
    } else {
        status |= AIT_STATUS_DELETE;
    }
}

void aihFastDefenseRespond(AITeam* team, SelectionList*)
{
    aihDefenseRespond(team, true);
}

void aihSlowDefenseRespond(AITeam* team, SelectionList*)
{
    aihDefenseRespond(team, false);
}

// The row number is the handler's index, used by the slots and written to saved blocks. Rows must
// keep the order of the AIH_ constants; moving one would make stored indices call another handler.
// A row left out at the end would be null and run nothing.
const AihRow AIH_HANDLERS[AIH_HANDLER_COUNT] = {
    {"aihScuttleWhenEmpty", aihScuttleWhenEmpty},
    {"aihDriftAndBlow", aihDriftAndBlow},
    {"aihDockToRefuel", aihDockToRefuel},
    {"aihHarassRetreat", aihHarassRetreat},
    {"aihHarassFiring", aihHarassFiring},
    {"aihHarassCeasedFire", aihHarassCeasedFire},
    {"aihKamikaze", aihKamikaze},
    {"aihFastDefenseRegroup", aihFastDefenseRegroup},
    {"aihSlowDefenseRegroup", aihSlowDefenseRegroup},
    {"aihStrikeBack", aihStrikeBack},
    {"aihPatrolEngage", aihPatrolEngage},
    {"aihGravWellEnemyNear", aihGravWellEnemyNear},
    {"aihGravWellClear", aihGravWellClear},
    {"aihFastDefenseRespond", aihFastDefenseRespond},
    {"aihSlowDefenseRespond", aihSlowDefenseRespond},
    {"aihFastRovingRestart", aihFastRovingRestart},
    {"aihSlowRovingRestart", aihSlowRovingRestart},
    {"aihGuardRestart", aihGuardRestart},
    {"aihReconRestart", aihReconRestart},
    {"aihHarassRestart", aihHarassRestart},
    {"aihDeleteTeam", aihDeleteTeam},
    {"aihDeleteTeamWhenEmpty", aihDeleteTeam},
};

// Expects an armed slot, as the index is used on the table without a check. Takes over the list
// and releases it after the handler, so handlers have to copy what they want to keep.
void run(AITeam* team, AihSlot* slot, SelectionList* list)
{
    // Set before the call for two reasons: a handler may clear it to arm the slot again, and a
    // handler that removes the current move may take the slot with it. The slot is not touched
    // afterwards.
    slot->fired = 1;
    const AihHandlerFn handler = AIH_HANDLERS[slot->handler].handler;
    if (handler != nullptr) {
        handler(team, list);
    }
    memRelease(list);
}

// Leaves once and fired as they are, since armed looks at the handler first and setSlot rewrites
// all three.
void clearSlot(AihSlot* slot)
{
    slot->handler = AIH_NONE;
}

void setSlot(AihSlot* slot, bool once, int8_t handler)
{
    // Setting a slot arms it anew, even if it had already fired.
    slot->fired = 0;
    slot->once = uint8_t(once);
    slot->handler = handler;
}

// ---- saved form -------------------------------------------------------------------

void putSlot(uint8_t* saved, size_t flags, size_t handler, const AihSlot& s)
{
    saved[flags] = s.once;
    saved[flags + 1] = s.fired;
    // Widened with its sign, so AIH_NONE is stored as a 32-bit -1.
    lebytesPutU32(saved + handler, uint32_t(int32_t(s.handler)));
}

bool getHandler(const uint8_t* saved, size_t at, int8_t* handler)
{
    const auto index = int32_t(lebytesU32(saved + at));
    *handler = int8_t(index);
    // The test is on the full 32-bit value, not on the narrowed one: a stored 256 would shrink to
    // 0 and pass for the first handler. The output is written either way and means nothing when
    // the result is false.
    return index >= AIH_NONE && index < AIH_HANDLER_COUNT;
}

bool getSlot(const uint8_t* saved, size_t flags, size_t handler, AihSlot* s)
{
    s->once = saved[flags];
    s->fired = saved[flags + 1];
    // A flag byte above 1 marks the block as damaged and fails the load.
    return s->once <= 1 && s->fired <= 1 && getHandler(saved, handler, &s->handler);
}

// Takes 12 bytes from at: percentage at 0, per ship at 4, once and fired at 5 and 6, handler at 8.
// Byte 7 is left as the caller cleared it.
void putLevel(uint8_t* saved, size_t at, const AihLevelSlot& s)
{
    lebytesPutU32(saved + at, uint32_t(s.percentage));
    saved[at + 4] = s.perShip;
    putSlot(saved, at + 5, at + 8, s.slot);
}

bool getLevel(const uint8_t* saved, size_t at, AihLevelSlot* s)
{
    s->percentage = int32_t(lebytesU32(saved + at));
    s->perShip = saved[at + 4];
    return s->perShip <= 1 && getSlot(saved, at + 5, at + 8, &s->slot);
}

// Takes 16 bytes, with the flags at 8 and the handler at 12; for the block at 72 that gives 80 and
// 84.
void putNumbers(uint8_t* saved, size_t at, const AihNumbersSlot& s)
{
    lebytesPutU32(saved + at, uint32_t(s.percentage));
    lebytesPutU32(saved + at + 4, uint32_t(s.base));
    putSlot(saved, at + 8, at + 12, s.slot);
}

bool getNumbers(const uint8_t* saved, size_t at, AihNumbersSlot* s)
{
    s->percentage = int32_t(lebytesU32(saved + at));
    s->base = int32_t(lebytesU32(saved + at + 4));
    return getSlot(saved, at + 8, at + 12, &s->slot);
}

// A code without a table row, AIH_WATCH_NONE among them, is saved as -1.
int32_t watchedToOffset(int8_t watched)
{
    for (const AihWatchedWord& word : AIH_WATCHED_WORDS) {
        if (word.watched == watched) {
            return word.savedOffset;
        }
    }
    return -1;
}

bool offsetToWatched(int32_t offset, int8_t* watched)
{
    *watched = AIH_WATCH_NONE;
    for (const AihWatchedWord& word : AIH_WATCHED_WORDS) {
        if (word.savedOffset == offset) {
            *watched = word.watched;
        }
    }
    // Accepts -1 as "watches nothing"; an offset that is neither -1 nor in the table fails the
    // load.
    return offset == -1 || *watched != AIH_WATCH_NONE;
}

} // namespace

float aihGravWellRadius(const ShipStatics* statics)
{
    float radius = 0.0f;
    if (statics != nullptr && statics->typeStaticData != nullptr) {
        // Takes the first four bytes of the type's own data as the radius, so it is meaningful
        // just for types whose data begins with that float. Copying the bytes avoids reading
        // through a cast pointer.
        std::memcpy(&radius, statics->typeStaticData, sizeof radius);
    }
    return radius;
}

// Disarms the events but leaves sizes, percentages, base counts and the watch settings untouched;
// the setters fill those in together with a handler.
void aihClearHandlers(AIHandlerBlock* block)
{
    for (AihSlot* slot : {&block->attacked, &block->enemyNear, &block->noEnemyNear, &block->firing,
                          &block->ceasedFire, &block->healthLow.slot, &block->healthHigh.slot,
                          &block->numbersLow.slot, &block->numbersHigh.slot, &block->fuelLow.slot,
                          &block->fuelHigh.slot, &block->reserved, &block->watch}) {
        clearSlot(slot);
    }
    block->teamEmpty = AIH_NONE;
}

void aihSetAttacked(AITeamMove* move, bool once, int8_t handler)
{
    setSlot(&move->handlers.attacked, once, handler);
}

void aihSetEnemyNear(AITeamMove* move, float size, bool once, int8_t handler)
{
    move->handlers.enemyNearSize = size;
    setSlot(&move->handlers.enemyNear, once, handler);
}

void aihSetNoEnemyNear(AITeamMove* move, int32_t parameter, bool once, int8_t handler)
{
    move->handlers.noEnemyNearParameter = parameter;
    setSlot(&move->handlers.noEnemyNear, once, handler);
}

void aihSetFiring(AITeamMove* move, bool once, int8_t handler)
{
    setSlot(&move->handlers.firing, once, handler);
}

void aihSetCeasedFire(AITeamMove* move, bool once, int8_t handler)
{
    setSlot(&move->handlers.ceasedFire, once, handler);
}

namespace {

void setLevel(AihLevelSlot* s, int32_t percentage, bool perShip, bool once, int8_t handler)
{
    s->percentage = percentage;
    s->perShip = uint8_t(perShip);
    setSlot(&s->slot, once, handler);
}

void setNumbers(AihNumbersSlot* s, int32_t percentage, int32_t base, bool once, int8_t handler)
{
    s->percentage = percentage;
    s->base = base;
    setSlot(&s->slot, once, handler);
}

} // namespace

void aihSetHealthLow(AITeamMove* move, int32_t percentage, bool perShip, bool once, int8_t handler)
{
    setLevel(&move->handlers.healthLow, percentage, perShip, once, handler);
}

void aihSetHealthHigh(AITeamMove* move, int32_t percentage, bool perShip, bool once, int8_t handler)
{
    setLevel(&move->handlers.healthHigh, percentage, perShip, once, handler);
}

// A base of 0 makes the first check take the team's count at that time as the base.
void aihSetNumbersLow(AITeamMove* move, int32_t percentage, int32_t base, bool once, int8_t handler)
{
    setNumbers(&move->handlers.numbersLow, percentage, base, once, handler);
}

void aihSetNumbersHigh(AITeamMove* move, int32_t percentage, int32_t base, bool once, int8_t handler)
{
    setNumbers(&move->handlers.numbersHigh, percentage, base, once, handler);
}

void aihSetFuelLow(AITeamMove* move, int32_t percentage, bool perShip, bool once, int8_t handler)
{
    setLevel(&move->handlers.fuelLow, percentage, perShip, once, handler);
}

void aihSetFuelHigh(AITeamMove* move, int32_t percentage, bool perShip, bool once, int8_t handler)
{
    setLevel(&move->handlers.fuelHigh, percentage, perShip, once, handler);
}

void aihSetReserved(AITeamMove* move, bool once, int8_t handler)
{
    setSlot(&move->handlers.reserved, once, handler);
}

void aihSetTeamEmpty(AITeamMove* move, int8_t handler)
{
    move->handlers.teamEmpty = handler;
}

void aihSetWatch(AITeamMove* move, int8_t watched, int32_t interval, bool once, int8_t handler)
{
    AIHandlerBlock& b = move->handlers;
    b.watched = watched;
    b.watchInterval = interval;
    // The countdown starts full. With interval 2, two checks that find the word set count down to
    // 0 and the third runs the handler; interval 0 runs it on each such check.
    b.watchCountdown = interval;
    setSlot(&b.watch, once, handler);
}

// Runs at most one event per call. Handlers may replace or remove the current move, so neither the
// move nor its block is touched once a handler has been called.
void aihCheckEvents(AITeam* team)
{
    AITeamMove* m = team->curMove;
    if (m == nullptr || m->moveType == MOVE_IDLE) {
        return;
    }
    AIHandlerBlock& b = m->handlers;
    // Tested before the slots, and ends the check even when the row has no function. The handler
    // gets a null list and must not read it.
    if (b.teamEmpty != AIH_NONE && shipCount(team) == 0) {
        const AihHandlerFn handler = AIH_HANDLERS[b.teamEmpty].handler;
        if (handler != nullptr) {
            handler(team, nullptr);
        }
        return;
    }
    SelectionList* list = nullptr;
    // The order of the branches is the priority. A slot that is not once-only and whose event
    // keeps holding shuts out the slots below it, and those tests are not even made, so
    // numbersHold may take its base later than expected. An attacker or enemy list found here is
    // owned by run.
    if (armed(b.attacked) && (list = attackerOf(team)) != nullptr) {
        run(team, &b.attacked, list);
    } else if (armed(b.enemyNear) && (list = enemiesNear(team, b.enemyNearSize)) != nullptr) {
        run(team, &b.enemyNear, list);
    } else if (armed(b.noEnemyNear) && noEnemyNear(team, b.enemyNearSize)) {
        run(team, &b.noEnemyNear, nullptr);
    } else if (armed(b.firing) && anyFiring(team)) {
        run(team, &b.firing, nullptr);
    } else if (armed(b.ceasedFire) && b.firing.fired != 0 && !anyFiring(team)) {
        // Reached only after the firing slot has fired, so a team that has not yet shot does not
        // count as having ceased fire.
        run(team, &b.ceasedFire, nullptr);
    } else if (armed(b.healthLow.slot) && levelHolds(team, b.healthLow, false, true)) {
        run(team, &b.healthLow.slot, nullptr);
    } else if (armed(b.healthHigh.slot) && levelHolds(team, b.healthHigh, false, false)) {
        run(team, &b.healthHigh.slot, nullptr);
    } else if (armed(b.numbersLow.slot) && numbersHold(team, &b.numbersLow, true)) {
        run(team, &b.numbersLow.slot, nullptr);
    } else if (armed(b.numbersHigh.slot) && numbersHold(team, &b.numbersHigh, false)) {
        run(team, &b.numbersHigh.slot, nullptr);
    } else if (armed(b.fuelLow.slot) && levelHolds(team, b.fuelLow, true, true)) {
        run(team, &b.fuelLow.slot, nullptr);
    } else if (armed(b.fuelHigh.slot) && levelHolds(team, b.fuelHigh, true, false)) {
        run(team, &b.fuelHigh.slot, nullptr);
    } else if (armed(b.watch) && watchedWordSet(team, b.watched)) {
        if (b.watchInterval == 0 || b.watchCountdown == 0) {
            // Reloaded before the handler runs, as the restart handlers clear the team's moves and
            // this block may go with them.
            b.watchCountdown = b.watchInterval;
            run(team, &b.watch, nullptr);
        } else {
            // Counts only the checks that get this far, with the word set and no earlier event
            // taken; other checks leave the countdown where it is.
            b.watchCountdown--;
        }
    }
}

const char* aihHandlerName(int32_t handler)
{
    return handler >= 0 && handler < AIH_HANDLER_COUNT ? AIH_HANDLERS[handler].name : nullptr;
}

void aihHandlersToIndices(uint8_t* saved, const AIHandlerBlock* block)
{
    const AIHandlerBlock& b = *block;
    // Clears the gaps between the fields as well, so equal blocks give equal bytes.
    std::memset(saved, 0, AIH_BLOCK_BYTES);
    putSlot(saved, 0, 4, b.attacked);
    lebytesPutF32(saved + 8, b.enemyNearSize);
    putSlot(saved, 12, 16, b.enemyNear);
    lebytesPutU32(saved + 20, uint32_t(b.noEnemyNearParameter));
    putSlot(saved, 24, 28, b.noEnemyNear);
    putSlot(saved, 32, 36, b.firing);
    putSlot(saved, 40, 44, b.ceasedFire);
    putLevel(saved, 48, b.healthLow);
    putLevel(saved, 60, b.healthHigh);
    putNumbers(saved, 72, b.numbersLow);
    putNumbers(saved, 88, b.numbersHigh);
    putLevel(saved, 104, b.fuelLow);
    putLevel(saved, 116, b.fuelHigh);
    putSlot(saved, 128, 132, b.reserved);
    lebytesPutU32(saved + 136, uint32_t(int32_t(b.teamEmpty)));
    // The watch slot is split: its flags are at 140, its handler at 156, with interval, countdown
    // and watched word between them.
    putSlot(saved, 140, 156, b.watch);
    lebytesPutU32(saved + 144, uint32_t(b.watchInterval));
    lebytesPutU32(saved + 148, uint32_t(b.watchCountdown));
    lebytesPutU32(saved + 152, uint32_t(watchedToOffset(b.watched)));
}

// Stops at the first field that fails, leaving the rest of the block unread, so the caller must
// not use the block after false. The numbers read first are taken as they are, except the enemy
// near size, which must be finite.
bool aihHandlersFromIndices(AIHandlerBlock* block, const uint8_t* saved)
{
    AIHandlerBlock& b = *block;
    b.enemyNearSize = lebytesF32(saved + 8);
    b.noEnemyNearParameter = int32_t(lebytesU32(saved + 20));
    b.watchInterval = int32_t(lebytesU32(saved + 144));
    b.watchCountdown = int32_t(lebytesU32(saved + 148));
    return getSlot(saved, 0, 4, &b.attacked) && std::isfinite(b.enemyNearSize) &&
           getSlot(saved, 12, 16, &b.enemyNear) && getSlot(saved, 24, 28, &b.noEnemyNear) &&
           getSlot(saved, 32, 36, &b.firing) && getSlot(saved, 40, 44, &b.ceasedFire) &&
           getLevel(saved, 48, &b.healthLow) && getLevel(saved, 60, &b.healthHigh) &&
           getNumbers(saved, 72, &b.numbersLow) && getNumbers(saved, 88, &b.numbersHigh) &&
           getLevel(saved, 104, &b.fuelLow) && getLevel(saved, 116, &b.fuelHigh) &&
           getSlot(saved, 128, 132, &b.reserved) && getHandler(saved, 136, &b.teamEmpty) &&
           getSlot(saved, 140, 156, &b.watch) && offsetToWatched(int32_t(lebytesU32(saved + 152)), &b.watched);
}
