// Salvage: the tunables, the salvager's creation, the prize rules and the
// state machine of the special order.
#include "shiptypes/salcap.h"

#include "ai/aivar.h"
#include "audio/chatter.h"
#include "audio/speech.h"
#include "core/debug.h"
#include "core/mem.h"
#include "core/rng.h"
#include "core/tweak.h"
#include "ingame/ping.h"
#include "net/net.h"
#include "orders/cmd.h"
#include "orders/cmdentry.h"
#include "orders/dock.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "render/shipanim.h"
#include "script/sp.h"
#include "shiptypes/fighter.h"
#include "shiptypes/gravwell.h"
#include "shiptypes/salcapsteer.h"
#include "universe/aiship.h"
#include "universe/aitrack.h"
#include "universe/attach.h"
#include "universe/coll.h"
#include "universe/otherstatics.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdamage.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

// Runs a salvage ship's special order as a state machine, one state per call of
// salCapSpecialTargets. The ship chooses a prize, flies to it and latches on, at a reserved
// salvage point or straight at the centre. It then either removes technology and goes home, or
// wears the prize down, captures it, tows it to a host and hands it over. Progress is kept in the
// ship's SalCapData, while salvagers of one prize share its salvager counts and point status. A
// count raised on choosing has to be lowered when the prize is given up.
int32_t salCapTechInTransit = 0;

namespace {

// The numbers are not the order of the steps. A prize with salvage points is approached through 1,
// 3, 4, 6, ST_CLOSE_ON_POINT and 8, one without through 1, 3, 5 and 8. Technology then leads to 9,
// 10 and 15; a ship to be captured goes through 25 first, a derelict straight to ST_CAPTURE. A new
// state needs a case in both stepState and salCapStateKnown.
enum : int32_t {
    ST_CHOOSE = 0,
    ST_FLY_TO_PRIZE = 1,
    ST_ARRIVED = 3,
    ST_RESERVE_POINT = 4,
    ST_LATCH_DIRECT = 5,
    ST_LINE_UP = 6,
    ST_CLOSE_ON_POINT = SALCAP_CLOSE_ON_POINT,
    ST_LATCHED = 8,
    ST_REMOVE_TECH = 9,
    ST_BACK_OFF = 10,
    ST_CAPTURE = SALCAP_CAPTURE,
    ST_WAIT_FOR_OTHERS = 13,
    ST_CHOOSE_DOCK_POINT = 14,
    ST_GO_HOME = 15,
    ST_CLAIM_DOCK_POINT = 16,
    ST_DOCK = 17,
    ST_HAND_OVER = SALCAP_HAND_OVER,
    ST_FRONT_APPROACH = 21,
    ST_WEAR_DOWN = 25,
    ST_CHOOSE_APPROACH = 26,
    ST_NO_HOST = 27,
};

// Salvage corvettes above this state are never prizes themselves.
constexpr int32_t PRIZE_SALVAGER_STATE_MAX = ST_CLOSE_ON_POINT;
constexpr float FULL_PRIZE_WAIT_FACTOR = 4.0f;
constexpr uint32_t NAV_FULL_PRIZE = NAV_TRACK_HEADING | NAV_CHECK_OBSCURED | NAV_RETURN_AT_ONCE;
constexpr uint32_t NAV_TO_PRIZE = NAV_TRACK_HEADING | NAV_CHECK_OBSCURED;
constexpr float LATCH_ACCURACY = 0.98f;
constexpr float PRIZE_SLOWING = 0.9f;
constexpr int32_t CHATTER_LATCHED = 80;
constexpr uint32_t SPEECH_SHIP_BEING_CAPTURED = 0x20008b9;
constexpr float SPEECH_DELAY = 5.0f;
constexpr int32_t DEATH_BY_SALVAGE = 666;
constexpr int32_t DEATH_BY_SALVAGE_NO_PLAYER = 999;
constexpr int32_t NO_PLAYER = 99;
constexpr uint8_t UNDER_ATTACK_TICKS = 80;
constexpr int32_t TECH_PERCENT = 100;
constexpr uint32_t DOCK_FLAGS_HOME = DOCK_FOR_FUEL_AND_REPAIR;
constexpr uint32_t DOCK_FLAGS_CARRY = DOCK_WITH_GIVEN_HOST | DOCK_FOR_FUEL_AND_REPAIR;
constexpr int32_t RNG_CHATTER_STREAM = 2;

// One record per race group (the first race, the traders, every other race).
SalCapStatics salCapStaticsRecords[3];

const SalCapStatics salTemplate = {};
const TweakStructEntry salKeys[] = {
    TWEAK_FIELD(salTemplate, repositionTime, tweakReadReal),
    TWEAK_FIELD(salTemplate, circleRange, tweakReadReal),
    TWEAK_FIELD(salTemplate, fullMovementFreedom, tweakReadBool),
    TWEAK_FIELD(salTemplate, HealthThreshold, tweakReadReal),
    TWEAK_FIELD(salTemplate, healthRemovedPerSecond, tweakReadReal),
    TWEAK_FIELD(salTemplate, getTechTime, tweakReadReal),
    TWEAK_FIELD(salTemplate, flyToDistance, tweakReadReal),
    TWEAK_FIELD(salTemplate, maxPushingVelocitySingle, tweakReadReal),
    TWEAK_FIELD(salTemplate, noLightClampingDistance, tweakReadReal),
    {nullptr, nullptr, 0, 0},
};

// Ship types that are never prizes; the target filter also refuses the
// first other race's mothership.
bool neverPrize(int32_t type)
{
    switch (type) {
    case Mothership:
    case ResearchShip:
    case Drone:
    case HeadShotAsteroid:
    case P2Mothership:
    case P3Megaship:
    case FloatingCity:
    case CargoBarge:
    case MiningBase:
    case ResearchStation:
    case JunkYardDawg:
    case JunkYardHQ:
    case Junk_LGun:
    case Junk_SGun: return true;
    default: return false;
    }
}

// Which rule table: the filter's (for the spoken acknowledgement) or the
// choice's (which also refuses busy or spent gravity wells).
enum class Rules { Filter, Choose };

bool typeAllowed(const Ship* prize, Rules rules)
{
    if (neverPrize(prize->shipType) || (rules == Rules::Filter && prize->shipType == P1Mothership)) {
        return false;
    }
    // The test compares state numbers, so renumbering the states changes which salvagers can be
    // taken. A salvager lining up (6) still counts as a prize; one without a data record does too.
    if (prize->shipType == SalCapCorvette) {
        const SalCapData* data = salCapDataGet(prize);
        return data == nullptr || data->salCapState <= PRIZE_SALVAGER_STATE_MAX;
    }
    if (rules == Rules::Choose && prize->shipType == GravWellGenerator) {
        const GravWellGeneratorData* well = gravWellGeneratorData(prize);
        return well == nullptr || (well->spent == 0 && well->heldShips.count == 0);
    }
    return true;
}

// 0 no prize, 1 a prize with room, 2 a prize without room.
int32_t prizeKind(const Ship* salvager, UnivObject* object, Rules rules)
{
    const int32_t player = salCapPlayerIndex(salvager);
    if (object->objtype == OBJ_ShipType) {
        const auto* ship = static_cast<const Ship*>(object);
        if ((ship->flags2 & SHIP2_PrizeReceiving) != 0 || !typeAllowed(ship, rules)) {
            return 0;
        }
    } else if (object->objtype == OBJ_DerelictType) {
        const auto* derelict = static_cast<const Derelict*>(object);
        // In multiplayer these derelict rules are skipped. Otherwise a derelict with technology
        // takes one salvager per player: a count other than 0 refuses the next.
        if (netMultiplayerGame == 0) {
            if (static_cast<const DerelictStatics*>(derelict->statics)->salvageable == 0) {
                return 0;
            }
            if ((derelict->special2 & OBJ_HasTechnology) != 0 && derelict->salvagerCount[player] != 0) {
                return 0;
            }
        }
    } else {
        return 0;
    }
    const int8_t* counts = salCapCounts(object);
    const SalvageStatus* status = salCapPointStatus(object);
    // Room counts the salvager's own player, not the others. With 3 points and 2 salvagers
    // counted, room is 1 and the kind is 1; with 3 counted, room is 0 and the kind is 2. An object
    // without point status has room for one.
    const int32_t room = (status != nullptr ? status->numSalvagePoints : 1) - counts[player];
    return room != 0 ? 1 : 2;
}

// The nearest prize of the list with room (its count raised); else, when
// allowFull, the first prize without room (sawFull set).
UnivObject* salCapTargetChoose(Ship* ship, SelectionList* targets, bool allowFull, bool* sawFull)
{
    *sawFull = false;
    UnivObject* best = nullptr;
    UnivObject* firstFull = nullptr;
    float bestDistance = 0.0f;
    for (int32_t i = 0; i < targets->numShips;) {
        UnivObject* object = targets->ship[i];
        if (object->objtype != OBJ_ShipType && object->objtype != OBJ_DerelictType) {
            // The last entry moves into the gap, so i stays put and the moved entry is looked at
            // next. This shortens the caller's list for good.
            targets->ship[i] = targets->ship[--targets->numShips];
            continue;
        }
        const int32_t kind = prizeKind(ship, object, Rules::Choose);
        if (kind == 1) {
            // Squared distances order the prizes just as true distances would, without a square
            // root.
            const float distance = vecDistanceSquared(object->position, ship->position);
            if (best == nullptr || distance < bestDistance) {
                best = object;
                bestDistance = distance;
            }
        } else if (kind == 2 && firstFull == nullptr) {
            firstFull = object;
            *sawFull = true;
        }
        ++i;
    }
    if (best != nullptr) {
        *sawFull = false;
        // The count goes up at the moment of choice, so salvagers choosing later in the same tick
        // already see this place as taken. Whoever drops the prize owes a salCapCountDown.
        salCapCountUp(ship, best);
        return best;
    }
    return allowFull ? firstFull : nullptr;
}

void salCapTargetListRemove(const UnivObject* object, SelectionList* targets)
{
    // Removes duplicates of the object too. The order of the remaining entries is not kept.
    for (int32_t i = 0; i < targets->numShips;) {
        if (targets->ship[i] == object) {
            targets->ship[i] = targets->ship[--targets->numShips];
        } else {
            ++i;
        }
    }
}

bool listHas(const SelectionList* targets, const UnivObject* object)
{
    for (int32_t i = 0; i < targets->numShips; ++i) {
        if (targets->ship[i] == object) {
            return true;
        }
    }
    return false;
}

// Undoes a choice during the approach: the count is lowered and the prize struck from the list, so
// that the next step in state 0 picks something else. salCapClear has to come last, because it
// nulls the prize that the two calls before it need.
int32_t giveUp(Ship* ship, SelectionList* targets)
{
    SalCapData* data = salCapData(ship);
    salCapCountDown(ship, data->prize);
    salCapTargetListRemove(data->prize, targets);
    salCapClear(ship);
    return 0;
}

bool prizeIsAttached(const UnivObject* prize)
{
    return (prize->flags & SOF_Attached) != 0 || attachRecord(prize) != nullptr;
}

bool campaign()
{
    return singlePlayerGame != 0;
}

// Creates the variable with value 1 unless one of that name exists.
void variableMark(const char* name)
{
    if (AIVar* variable = aivarNew(name)) {
        aivarWrite(variable, 1);
    }
}

// Called on each step of lining up and closing in, so a ship prize loses a tenth of its speed and
// spin every time: 100 becomes 90, then 81, then 72.9. Derelicts keep their motion.
void prizeSlow(UnivObject* prize)
{
    if (prize->objtype != OBJ_ShipType) {
        return;
    }
    salCapPrizeLock(prize, true);
    prize->velocity = vecScaled(prize->velocity, PRIZE_SLOWING);
    prize->rotationSpeed = vecScaled(prize->rotationSpeed, PRIZE_SLOWING);
}

void wearDown(Ship* ship, UnivObject* prize)
{
    // The tunable is a rate per second, so it is scaled to one tick; the function must run once
    // per tick for the rate to hold.
    const float damage = salCapStatics(ship)->healthRemovedPerSecond * UNIV_TICK_SECONDS;
    if (ship->owner != nullptr) {
        univInflictDamage(prize, damage, -1, DEATH_BY_SALVAGE, ship->owner->index);
    } else {
        univInflictDamage(prize, damage, -1, DEATH_BY_SALVAGE_NO_PLAYER, NO_PLAYER);
    }
    // Names the salvager as the attacker and sets the tick count back to its full value on each
    // step of wearing down.
    if (Ship* prizeShip = salCapShipPrize(prize)) {
        prizeShip->attackerThisTick = ship;
        prizeShip->recentAttacker = ship;
        prizeShip->recentAttackerTicks = UNDER_ATTACK_TICKS;
    }
}

float healthFraction(const UnivObject* prize)
{
    // With inverseHealth at 1/1200, a health of 300 gives 0.25. The cast needs an object with
    // health, which holds for the ships and derelicts that prizeKind lets through.
    return static_cast<const ImpactObject*>(prize)->health * prize->statics->inverseHealth;
}

// The step of state 0.
int32_t stepChoose(Ship* ship, SelectionList* targets)
{
    SalCapData* data = salCapData(ship);
    // A ship that already holds a listed prize in state 0 skips the approach and goes straight to
    // capture. A held prize that is not in the list is replaced by a new choice below.
    if (data->prize != nullptr && listHas(targets, data->prize)) {
        data->salCapState = ST_CAPTURE;
        return 0;
    }
    bool sawFull = false;
    data->prize = salCapTargetChoose(ship, targets, true, &sawFull);
    UnivObject* prize = data->prize;
    if (prize == nullptr) {
        aitrackDampAndLevel(ship);
        aitrackHaltMotion(ship);
        salCapClear(ship);
        return 1;
    }
    // With sawFull false the prize had room and its count has been raised for this ship; with
    // sawFull true no count was raised.
    if (!sawFull) {
        // In the campaign, technology from a derelict is fetched one piece at a time. The count
        // just raised has to be taken back before the order ends, or the derelict would go on
        // looking occupied.
        if (campaign() && prize->objtype == OBJ_DerelictType && (prize->special2 & OBJ_HasTechnology) != 0 &&
            salCapTechInTransit != 0) {
            salCapCountDown(ship, prize);
            aitrackDampAndLevel(ship);
            aitrackHaltMotion(ship);
            salCapClear(ship);
            return 1;
        }
        data->salCapState = ST_FLY_TO_PRIZE;
        return 0;
    }
    // Every prize is full, so the ship waits nearby: a flyToDistance of 500 gives a waiting cube
    // of 2000. Navigation runs only while the ship is outside that cube, since the left side of
    // the || is tested first.
    const float cube = FULL_PRIZE_WAIT_FACTOR * salCapStatics(ship)->flyToDistance;
    if (aitrackWithinCubeOfPoint(ship, &prize->position, cube) != 0 ||
        (aishipNavigateToPoint(ship, &prize->position, NAV_FULL_PRIZE, 0.0f, nullptr) & AISHIP_ARRIVED) != 0) {
        aitrackHaltMotion(ship);
        aitrackDampAndLevel(ship);
    }
    // Forgetting the full prize makes the next step choose again, so a place that comes free is
    // taken then. No count was raised, so none is lowered.
    data->prize = nullptr;
    return 0;
}

// The approach for prizes without salvage points: fly at the centre, turn towards it, and latch
// once the surface is close enough and the heading fits in the same step.
int32_t stepLatchDirect(Ship* ship, UnivObject* prize)
{
    SalCapData* data = salCapData(ship);
    data->noPrizeCollision = 1;
    aishipNavigateToPoint(ship, &prize->position, 0, 0.0f, nullptr);
    Vector3 toCentre;
    aitrackVecToTargetCentre(ship, prize, &toCentre);
    // A copy is normalised for turning, because collSurfaceDistVec below still needs toCentre at
    // full length. A zero vector has no direction and is left as it is.
    Vector3 heading = toCentre;
    if (vecLengthSquared(heading) > 0.0f) {
        vecUnitize(&heading);
    }
    const int32_t aligned = aitrackTurnToHeading(ship, &heading, LATCH_ACCURACY, LATCH_ACCURACY, 0.0f,
                                                 AITRACK_NO_UPRIGHT);
    if (collSurfaceDistVec(ship, prize, &toCentre) <= salCapStatics(ship)->noLightClampingDistance && aligned != 0) {
        attachShipTo(prize, ship);
        salCapBeamStart(ship);
        data->salCapState = ST_LATCHED;
    }
    return 0;
}

void stepLatched(Ship* ship, UnivObject* prize)
{
    SalCapData* data = salCapData(ship);
    if (chatterCanSay(CHATTER_LATCHED, ship) != 0) {
        // The mask keeps the low two bits, giving a variant from 0 to 3.
        chatterSay(-1, CHATTER_LATCHED, ship, int32_t(rngNext(RNG_CHATTER_STREAM) & 3u));
    }
    const bool technology = (prize->special2 & OBJ_HasTechnology) != 0;
    // Technology is tested first, so a prize that carries it is stripped and let go rather than
    // captured, be it a ship or a derelict.
    if (technology) {
        data->techFlags |= SALCAP_TECH_REMOVING;
        data->salCapState = ST_REMOVE_TECH;
    } else if (prize->objtype == OBJ_DerelictType) {
        data->salCapState = ST_CAPTURE;
    } else {
        // prizeSlow locked the ship prize during the approach; the lock is lifted before wearing
        // down begins. A derelict goes to capture without being worn down.
        salCapPrizeLock(prize, false);
        data->salCapState = ST_WEAR_DOWN;
    }
}

void stepRemoveTechnology(Ship* ship, UnivObject* prize)
{
    SalCapData* data = salCapData(ship);
    const float needed = salCapStatics(ship)->getTechTime;
    data->techTime += UNIV_TICK_SECONDS;
    if (!(data->techTime > needed)) {
        // Progress is written as a whole percentage: 2.5 seconds out of 10 gives 25. The test for
        // needed above 0 guards the division.
        if (campaign() && needed > 0.0f) {
            salCapVariableWrite("TechRemoved", int32_t(data->techTime * float(TECH_PERCENT) / needed));
        }
        return;
    }
    if (campaign()) {
        salCapVariableWrite("TechRemoved", TECH_PERCENT);
        ship->flags2 |= SHIP2_CarriesTechnology;
        // From here on stepChoose turns down derelicts with technology in the campaign while this
        // stays set.
        salCapTechInTransit = 1;
    }
    pingRemoveByObject(prize);
    attachShipRelease(ship);
    data->beamOn = 0;
    // The release is recorded with its time, but data->prize stays set, because backing off in the
    // next state still steers by it.
    data->releasedPrize = prize;
    data->releaseTime = universe.time;
    salCapBeamStop(ship);
    // Gives back what the approach took, the reserved point and the raised count, so that another
    // salvager can use them.
    salCapPointFreed(ship, prize);
    salCapCountDown(ship, prize);
    data->salCapState = ST_BACK_OFF;
}

void stepGoHome(Ship* ship)
{
    ship->flags2 &= ~SHIP2_Towing;
    salCapTargetDrop(ship);
    Ship* mothership = ship->owner != nullptr ? ship->owner->mothership : nullptr;
    // A ship without an owner or a mothership is sent to dock with no host named.
    if (mothership != nullptr) {
        salCapOrderDock(ship, DOCK_WITH_GIVEN_HOST, mothership);
    } else {
        salCapOrderDock(ship, DOCK_FLAGS_HOME, nullptr);
    }
}

// The capture step (state 11); 1 when the order is done (a tug holding its
// prize).
int32_t stepCapture(Ship* ship, UnivObject* prize)
{
    SalCapData* data = salCapData(ship);
    const SalvageStatus* status = salCapPointStatus(prize);
    // A JunkYardDawg keeps its prize, so it needs no host and no helpers and goes straight on to
    // marking the prize.
    if (ship->shipType != JunkYardDawg) {
        data->host = salCapHostChoose(ship, prize);
        // State 27 goes on wearing the prize down and does not look for a host again.
        if (data->host == nullptr) {
            data->salCapState = ST_NO_HOST;
            return 0;
        }
        // Without salvage points one salvager is enough, and the dock order carries the prize to
        // the host. With points the ship waits in state 13 for the others.
        if (status == nullptr) {
            ship->flags2 |= SHIP2_Towing;
            salCapOrderDock(ship, DOCK_FLAGS_CARRY, data->host);
        } else {
            data->salCapState = ST_WAIT_FOR_OTHERS;
            // While more salvagers are needed, this one leaves the prize unmarked. One that gets
            // here after enough have latched on carries on and marks it.
            if (status->numNeededForSalvage > 0) {
                return 0;
            }
        }
    }
    Ship* prizeShip = salCapShipPrize(prize);
    if (prizeShip == nullptr) {
        return 0;
    }
    PlayerRecord* local = universe.curPlayer;
    // The local player hears this once, when another owner's salvager takes the ship. It has to
    // come before SOF_Salvaged is set below, or the warning would not be spoken.
    if ((prizeShip->flags & SOF_Salvaged) == 0 && prizeShip->owner == local && ship->owner != local &&
        local != nullptr) {
        speechEventRequest(prizeShip, SPEECH_SHIP_BEING_CAPTURED, prizeShip->shipType, -1, local->index, -1,
                           SPEECH_DELAY, -1);
    }
    // The captured ship is taken out of its orders, the one-ship list being released straight
    // after use. It is then made unselectable and dropped from the current selection, so the
    // player cannot go on commanding it.
    SelectionList* one = selListOfOne(prizeShip);
    cmdRemoveShipsFromOrders(&universe.orders, one);
    memRelease(one);
    prizeShip->flags &= ~SOF_Selectable;
    prizeShip->flags |= SOF_Salvaged | SOF_Crazy;
    cmdShipCapturedRemove(prizeShip);
    prizeShip->flags2 &= ~SHIP2_ForcedSpeed;
    selShipRemove(selCurrent, prizeShip);
    if (ship->shipType == JunkYardDawg) {
        variableMark("DawgHasBone");
        prizeShip->flags3 |= SHIP3_HeldByTug;
        ship->flags2 |= SHIP2_Towing;
        return 1;
    }
    if (campaign()) {
        variableMark("SalvageTD");
    }
    return 0;
}

void stepClaimDockPoint(Ship* ship, UnivObject* prize)
{
    SalCapData* data = salCapData(ship);
    auto* status = static_cast<DockStatus*>(data->host->dockStatus);
    // A host without dock status or an index outside 0 to numDockPoints - 1 is treated as not
    // available, which also keeps the array access below in bounds.
    const bool valid = status != nullptr && data->hostDockPoint >= 0 && data->hostDockPoint < status->numDockPoints;
    Ship* prizeShip = salCapShipPrize(prize);
    // The first salvager to find the point unused claims it and marks a prize ship. Its fellows
    // then find the point in use but pass on the strength of that mark. A ship with neither stays
    // in this state and tries again on the next step.
    if (valid && status->points[data->hostDockPoint].users == 0) {
        if (prizeShip != nullptr) {
            prizeShip->flags3 |= SHIP3_HoldsHostDockPoint;
            prizeShip->flags2 |= SHIP2_PrizeBeingReceived;
        }
        status->points[data->hostDockPoint].users++;
        data->salCapState = ST_CHOOSE_APPROACH;
    } else if (prizeShip != nullptr && (prizeShip->flags2 & SHIP2_PrizeBeingReceived) != 0) {
        data->salCapState = ST_CHOOSE_APPROACH;
    }
    // The prize is held still on each step here, whether or not the point was claimed.
    aitrackHaltMotion(prize);
    aitrackHaltAll(prize);
}

void stepDock(Ship* ship, UnivObject* prize)
{
    SalCapData* data = salCapData(ship);
    // Until the approach reports success the state stays at 17 and nothing below happens.
    if (salCapHostDockApproach(ship, prize) == 0) {
        return;
    }
    Ship* host = data->host;
    if (host->shipType == Mothership && host->race == R1 && salCapPrizeNeedsBig(ship, prize) != 0) {
        shipAnimMothershipOpen(host);
    }
    debugPrintf("\nSAL:dock 2");
    data->salCapState = ST_HAND_OVER;
    // The receiving host: the prize docks with it (they no longer collide).
    if (Ship* prizeShip = salCapShipPrize(prize)) {
        prizeShip->dockHostRef = host;
    } else if (prize->objtype == OBJ_DerelictType) {
        static_cast<Derelict*>(prize)->dockHostRef = host;
    }
    // The prize is let go only after its dockHostRef names the host, so it is not left free to
    // collide with the host in between.
    attachShipRelease(ship);
    data->releasedPrize = prize;
    data->releaseTime = universe.time;
    salCapPointFreed(ship, prize);
}

void stepHandOver(Ship* ship, SelectionList* targets, UnivObject* prize)
{
    SalCapData* data = salCapData(ship);
    // Decided before the hand-over and the drop. The ship stays on its order if the list has more
    // than one entry and at least one passes the filter with room.
    const bool staysOnOrder = targets->numShips > 1 && salCapTargetsFilter(ship, targets) != 0;
    if (salCapHostHandOver(ship) == 0) {
        return;
    }
    if (campaign()) {
        salCapVariableWrite("SalvageHandOff", 1);
    }
    ship->flags2 &= ~SHIP2_Towing;
    salCapTargetDrop(ship);
    prize->flags &= ~SOF_Selectable;
    prize->flags |= SOF_Crazy | SOF_Salvaged;
    if (!staysOnOrder) {
        // While this is set, salCapClear keeps data->host, so the ship still knows its host after
        // the order has been reset.
        data->joinHostParade = 1;
    }
}

int32_t stepState(Ship* ship, SelectionList* targets)
{
    SalCapData* data = salCapData(ship);
    // The prize may be null in state 0 only. The later states use it unchecked and rely on
    // salCapSpecialTargets resetting the ship when it is gone. A state set during a step takes
    // effect on the next call.
    UnivObject* prize = data->prize;
    switch (data->salCapState) {
    case ST_CHOOSE: return stepChoose(ship, targets);
    case ST_FLY_TO_PRIZE:
    case ST_ARRIVED:
    case ST_RESERVE_POINT:
    case ST_LATCH_DIRECT:
    case ST_LINE_UP:
    case ST_CLOSE_ON_POINT:
        // An attached prize has been taken by someone else while this ship was still on its way.
        if (prizeIsAttached(prize)) {
            return giveUp(ship, targets);
        }
        break;
    default: break;
    }
    switch (data->salCapState) {
    case ST_FLY_TO_PRIZE:
        if (aitrackWithinCubeOfPoint(ship, &prize->position, salCapStatics(ship)->flyToDistance) != 0 ||
            (aishipNavigateToPoint(ship, &prize->position, NAV_TO_PRIZE, 0.0f, nullptr) & AISHIP_ARRIVED) != 0) {
            data->salCapState = ST_ARRIVED;
        }
        return 0;
    case ST_ARRIVED:
        ship->flags2 |= SHIP2_SalvageUnderway;
        data->salCapState = salCapPointStatus(prize) != nullptr ? ST_RESERVE_POINT : ST_LATCH_DIRECT;
        return 0;
    case ST_RESERVE_POINT: {
        const SalvageStatus* status = salCapPointStatus(prize);
        // Points can run out while the ship is flying in, so both the free count and the
        // reservation itself are checked.
        if (status == nullptr || status->numSalvagePointsFree <= 0) {
            return giveUp(ship, targets);
        }
        data->salvagePoint = salCapPointReserve(prize);
        if (data->salvagePoint == SALCAP_NO_POINT) {
            return giveUp(ship, targets);
        }
        data->salCapState = ST_LINE_UP;
        return 0;
    }
    case ST_LATCH_DIRECT: return stepLatchDirect(ship, prize);
    case ST_LINE_UP:
        if (salCapPointLineUp(ship, prize) != 0) {
            data->noPrizeCollision = 1;
            data->salCapState = ST_CLOSE_ON_POINT;
        }
        prizeSlow(prize);
        return 0;
    case ST_CLOSE_ON_POINT:
        if (salCapPointClose(ship, prize) != 0) {
            // The second argument is the host. A JunkYardDawg hosts its prize, as in a direct
            // latch, and others still approaching then give up. At a salvage point the salvager
            // hangs on the prize instead, which leaves the prize open to more salvagers.
            if (ship->shipType == JunkYardDawg) {
                attachShipTo(prize, ship);
                shipAnimSpecialClose(ship);
            } else {
                // A derelict prize serves as host too: the attachment reads only the common head.
                attachShipTo(ship, static_cast<Ship*>(prize));
            }
            if (SalvageStatus* status = salCapPointStatus(prize)) {
                // Each latch lowers the shared count that state 13 waits on. If 2 are needed, the
                // first latch leaves 1 and the second leaves 0, and towing can start.
                status->numNeededForSalvage--;
            }
            salCapBeamStart(ship);
            data->salCapState = ST_LATCHED;
        }
        prizeSlow(prize);
        return 0;
    case ST_LATCHED: stepLatched(ship, prize); return 0;
    case ST_REMOVE_TECH: stepRemoveTechnology(ship, prize); return 0;
    case ST_BACK_OFF:
        if (salCapPointStatus(prize) == nullptr || salCapPointBackOff(ship, prize, 1) != 0) {
            data->salCapState = ST_GO_HOME;
        }
        return 0;
    case ST_CAPTURE: return stepCapture(ship, prize);
    case ST_WAIT_FOR_OTHERS: {
        const SalvageStatus* status = salCapPointStatus(prize);
        if (status == nullptr || status->numNeededForSalvage < 1) {
            // stepCapture returns before clearing this flag for a derelict, so the towing and
            // docking states clear it themselves.
            prize->flags &= ~SOF_Selectable;
            if (salCapTowToHost(ship) != 0) {
                data->salCapState = ST_CHOOSE_DOCK_POINT;
            }
        }
        return 0;
    }
    case ST_CHOOSE_DOCK_POINT:
        prize->flags &= ~SOF_Selectable;
        data->hostDockPoint = salCapHostDockPointChoose(ship, prize, data->host);
        data->salCapState = ST_CLAIM_DOCK_POINT;
        return 0;
    case ST_GO_HOME: stepGoHome(ship); return 0;
    case ST_CLAIM_DOCK_POINT:
        prize->flags &= ~SOF_Selectable;
        stepClaimDockPoint(ship, prize);
        return 0;
    case ST_DOCK:
        prize->flags &= ~SOF_Selectable;
        stepDock(ship, prize);
        return 0;
    case ST_HAND_OVER: stepHandOver(ship, targets, prize); return 0;
    case ST_FRONT_APPROACH:
        if (salCapHostFrontApproach(ship, prize) != 0) {
            debugPrintf("\nSAL:dock 1");
            data->salCapState = ST_DOCK;
        }
        return 0;
    case ST_WEAR_DOWN: {
        const Ship* prizeShip = salCapShipPrize(prize);
        // Prizes without salvage points and CryoTray ships are captured without further damage.
        // For the rest, with a threshold of 0.3, a health fraction of 0.35 is worn down further
        // and 0.25 is captured.
        if (salCapPointStatus(prize) == nullptr || (prizeShip != nullptr && prizeShip->shipType == CryoTray) ||
            healthFraction(prize) < salCapStatics(ship)->HealthThreshold) {
            data->salCapState = ST_CAPTURE;
            return 0;
        }
        wearDown(ship, prize);
        return 0;
    }
    case ST_CHOOSE_APPROACH: {
        const Ship* host = data->host;
        const Vector3 right = {host->rotation.m12, host->rotation.m22, host->rotation.m32};
        const Vector3 toPrize = vecSub(prize->position, host->position);
        // Only the sign matters, so toPrize is not normalised. With right at (0, 1, 0) and the
        // prize offset by (50, 20, 0), the dot product is 20, and the ship takes the front
        // approach before docking.
        if (host->shipType == Mothership && host->race == R1 && vecDot(&right, &toPrize) > 0.0f) {
            debugPrintf("\nSAL:dock 0.5");
            data->salCapState = ST_FRONT_APPROACH;
        } else {
            debugPrintf("\nSAL:dock 1");
            data->salCapState = ST_DOCK;
        }
        return 0;
    }
    case ST_NO_HOST: wearDown(ship, prize); return 0;
    default: debugFatalExitf(__FILE__, __LINE__, "\nUnknown SalCap AI State %d", data->salCapState);
    }
}

} // namespace

void salCapStaticLoad(const char* directory, const char* fileName, ShipStatics* statics)
{
    SalCapStatics* record = &salCapStaticsRecords[statics->shiprace == R1 ? 0 : statics->shiprace == Traders ? 1 : 2];
    tweakFileLoadStruct(directory, fileName, salKeys, record);
    statics->typeStaticData = record;
}

void salCapCreate(Ship* ship)
{
    // Without a large enough record the ship does not get the salvager flag, and nothing is
    // written.
    if (ship->typeData == nullptr || ship->typeDataSize < int32_t(sizeof(SalCapData))) {
        return;
    }
    ship->flags2 |= SHIP2_Salvager;
    SalCapData* data = salCapData(ship);
    data->circling[0] = 0;
    data->circling[1] = 0;
    // Must be 0 before salCapClear runs, which otherwise would leave the host pointer as it found
    // it.
    data->joinHostParade = 0;
    salCapClear(ship);
    data->releaseTime = 0.0f;
    data->releasedPrize = nullptr;
}

void salCapDestroy(Ship*) {}

// Resets the order's fields and nothing else: counts, reserved points, attachments and the beam
// have to be dealt with by the caller first, since the prize pointer is lost here. The release
// record also survives.
void salCapClear(Ship* ship)
{
    SalCapData* data = salCapData(ship);
    data->salCapState = ST_CHOOSE;
    data->prize = nullptr;
    if (data->joinHostParade == 0) {
        data->host = nullptr;
    }
    data->hostDockPoint = 0;
    data->salvagePoint = SALCAP_NO_POINT;
    data->techFlags = 0;
    data->techTime = 0.0f;
    data->beamOn = 0;
    data->noPrizeCollision = 0;
    ship->flags2 &= ~SHIP2_SalvageUnderway;
}

// Unlike variableMark, this overwrites the value of an existing variable, as the running
// percentage needs.
void salCapVariableWrite(const char* name, int32_t value)
{
    AIVar* variable = aivarLookup(name);
    if (variable == nullptr) {
        variable = aivarNew(name);
    }
    aivarWrite(variable, value);
}

// Tells whether a state number is one that stepState handles, since that function ends the program
// on others.
bool salCapStateKnown(int32_t state)
{
    switch (state) {
    case ST_CHOOSE:
    case ST_FLY_TO_PRIZE:
    case ST_ARRIVED:
    case ST_RESERVE_POINT:
    case ST_LATCH_DIRECT:
    case ST_LINE_UP:
    case ST_CLOSE_ON_POINT:
    case ST_LATCHED:
    case ST_REMOVE_TECH:
    case ST_BACK_OFF:
    case ST_CAPTURE:
    case ST_WAIT_FOR_OTHERS:
    case ST_CHOOSE_DOCK_POINT:
    case ST_GO_HOME:
    case ST_CLAIM_DOCK_POINT:
    case ST_DOCK:
    case ST_HAND_OVER:
    case ST_FRONT_APPROACH:
    case ST_WEAR_DOWN:
    case ST_CHOOSE_APPROACH:
    case ST_NO_HOST: return true;
    default: return false;
    }
}

// Looks without claiming: no count is raised and the list is not changed. A list holding nothing
// but full prizes gives 0.
int32_t salCapTargetsFilter(Ship* ship, const SelectionList* targets)
{
    for (int32_t i = 0; i < targets->numShips; ++i) {
        if (prizeKind(ship, targets->ship[i], Rules::Filter) == 1) {
            return 1;
        }
    }
    return 0;
}

// Returns 1 when the order is done and 0 to be called again. The checks run in a fixed order ahead
// of the state machine, so stepState can count on a data record and, outside state 0, on a prize.
int32_t salCapSpecialTargets(Ship* ship, SelectionList* targets)
{
    SalCapData* data = salCapData(ship);
    if (data == nullptr) {
        return 1;
    }
    // An empty list ends the order only if no prize is held; a ship already at work on one carries
    // on.
    if (targets->numShips == 0 && data->prize == nullptr) {
        data->beamOn = 0;
        salCapBeamStop(ship);
        salCapClear(ship);
        salCapOrderHalt(ship);
        return 1;
    }
    // The prize went away in the middle of the work. The ship starts over from state 0 on the next
    // step, with whatever targets are left.
    if (data->prize == nullptr && data->salCapState != ST_CHOOSE) {
        salCapBeamStop(ship);
        salCapClear(ship);
        return 0;
    }
    // A kamikaze ship rams the first target instead of salvaging, and its order stays open even
    // with an empty list.
    if ((ship->flags2 & SHIP2_Kamikaze) != 0) {
        if (targets->numShips > 0) {
            ship->target = targets->ship[0];
            kamikazeAttack(ship, targets->ship[0]);
        }
        return 0;
    }
    // A ship prize that has already been converted leaves nothing to do, so the beam is stopped
    // and the order ends.
    if (data->prize != nullptr && data->prize->objtype == OBJ_ShipType &&
        (static_cast<const Ship*>(data->prize)->flags2 & SHIP2_PrizeConverted) != 0) {
        data->beamOn = 0;
        salCapBeamStop(ship);
        salCapClear(ship);
        return 1;
    }
    return stepState(ship, targets);
}
