// Salvage: the hand-over to the host, the host's steps that bring a prize
// in, and the prize's conversion into resource units or a retrofit-queue
// entry.
#include "ai/aivar.h"
#include "audio/chatter.h"
#include "audio/speech.h"
#include "core/debug.h"
#include "core/mem.h"
#include "core/tweakfiles.h"
#include "net/alliance.h"
#include "net/netglue.h"
#include "orders/cmd.h"
#include "orders/sellist.h"
#include "render/shipanim.h"
#include "script/sp.h"
#include "shiptypes/carrier.h"
#include "shiptypes/mothership.h"
#include "shiptypes/salcap.h"
#include "shiptypes/salcapsteer.h"
#include "universe/aitrack.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdeath.h"
#include "universe/univelim.h"
#include "universe/univnew.h"

namespace {

// Steps of one received-prize slot, kept in the host's receiveState. A slot starts at
// RECEIVE_APPROACH and moves forward one step at a time: out in front of the dock point, in to the
// point, inside, converted. RECEIVE_DOOR_CLOSING lies on the way only for a big prize at an R1
// mothership.
enum : int32_t { RECEIVE_APPROACH, RECEIVE_ENTER, RECEIVE_INSIDE, RECEIVE_DOOR_CLOSING, RECEIVE_CONVERT };

constexpr int32_t CHATTER_HAND_OVER = 50;
constexpr uint32_t SPEECH_SHIP_CAPTURED = 0x20008b8;
constexpr float SPEECH_DELAY = 5.0f;
constexpr int32_t DERELICT_UNITS = 250;
constexpr float PRIZE_UNITS_SHARE = 0.7f;
constexpr int32_t DEATH_BY_CAPTURE = 1004;
constexpr uint32_t GAME_CAPTURE_CAPITAL_SHIP = 0x4;
constexpr int32_t CAMPAIGN_FRIGATE_MISSION = 3;
// Highest retrofitCount at which one more entry is accepted. If there were 10 places, the last
// entry would go in at a count of 8 and leave it at 9, one short of HOST_RETROFIT_PLACES.
constexpr int32_t RETROFIT_LAST_FREE = HOST_RETROFIT_PLACES - 2;
constexpr float APPROACH_OUT = 2000.0f;
constexpr float APPROACH_BIG_FORWARD = 1500.0f;
constexpr float APPROACH_BIG_SIDE = 1000.0f;
constexpr float APPROACH_CUBE = 200.0f;

// The host is passed where a salvager would pass itself. This works because salCapPrizeNeedsBig
// reads nothing but the race of its first argument.
bool bigR1(Ship* host, const UnivObject* prize)
{
    return host->shipType == Mothership && host->race == R1 && salCapPrizeNeedsBig(host, prize) != 0;
}

// The prize's flight to the host's dock point (approach: the point out in
// front of it; enter: the point itself).
int32_t receiveFly(Ship* host, UnivObject* prize, int32_t dockPoint, bool enter)
{
    Vector3 point;
    Vector3 heading;
    salCapDockPointWorld(host, dockPoint, &point, &heading);
    const Vector3 up = salCapAxis(host, 0);
    const Vector3 right = salCapAxis(host, 1);
    const Vector3 forward = salCapAxis(host, 2);
    const bool big = bigR1(host, prize);
    // Used only for a prize that needs a big dock point. The values set here serve R1 carriers and
    // hosts of other races; for an R1 mothership, mothershipDockPointCompute gets both by address.
    Vector3 referenceHeading = host->race == R1 ? up : forward;
    Vector3 referenceUp = host->race == R1 ? vecScaled(right, -1.0f) : up;
    Vector3 goal;
    if (big) {
        Vector3 door;
        Vector3 frame[3];
        Vector3 doorRight;
        mothershipDockPointCompute(host, prize, &door, frame, &referenceHeading, &referenceUp, &doorRight);
        // A big prize at an R1 mothership first heads for a point 1500 ahead of the dock point and
        // 1000 against the host's right axis, and only then for the door itself.
        goal = enter ? door
                     : vecSub(vecAdd(point, vecScaled(forward, APPROACH_BIG_FORWARD)),
                              vecScaled(right, APPROACH_BIG_SIDE));
    } else {
        goal = enter ? point : vecAdd(point, vecScaled(heading, APPROACH_OUT));
    }
    // Arrival is tested before any steering, so the tick that finds the prize in place gives it no
    // new command. Entering uses the door tolerance instead of the wider approach cube.
    if (aitrackWithinCubeOfPoint(prize, &goal, enter ? TW_R1_DOOR_DOCK_TOLERANCE : APPROACH_CUBE) != 0) {
        return 1;
    }
    // A small prize is turned against the dock point's heading, so its nose points at the dock
    // while it comes in.
    if (salCapPrizeNeedsBig(host, prize) == 0) {
        const Vector3 against = vecScaled(heading, -1.0f);
        aitrackTurnToHeadingAndUp(prize, &against, &up, 1.0f);
    } else {
        aitrackTurnToHeadingAndUp(prize, &referenceHeading, &referenceUp, 1.0f);
    }
    // Passing the host's velocity lets the prize follow a host that is moving; without it the goal
    // would slip away during the flight.
    salCapSteerTo(prize, &goal, 0, 0.0f, &host->velocity);
    return 0;
}

void unitsGain(const Ship* receiver, int32_t units)
{
    PlayerRecord* player = receiver->owner;
    if (player == nullptr) {
        return;
    }
    player->resourceUnits += units;
    // The units go to every owner, but the statistics array has UNIV_PLAYER_RECORDS entries, so a
    // higher index must not reach it.
    if (player->index < UNIV_PLAYER_RECORDS) {
        universe.stats[player->index].ruCollected += units;
    }
}

// The capture-capital-ship rule: a capital ship taken from an enemy puts
// its owner out.
void capitalCaptureRule(Ship* prize, const Ship* receiver)
{
    if ((gameDescription.flag & GAME_CAPTURE_CAPITAL_SHIP) == 0 || univShipStaticsOf(prize)->isCapitalShip == 0 ||
        prize->owner == receiver->owner || receiver->owner == nullptr ||
        allianceShipIsFriendly(prize, receiver->owner) != 0) {
        return;
    }
    // Only an owner still in play (state 0) is put out. The test for a winner has to follow the
    // elimination, since that is what can decide the game.
    if (prize->owner != nullptr && prize->owner->state == 0) {
        univEliminatePlayer(prize->owner->index, ELIM_CAPTURED);
        univTestForWinner();
    }
}

// Works in a fixed order: mission variable or capture rule, then units or queue entry, then
// removal. Type, race, health and colour are read from the prize, so everything that needs them
// must come before univFreeShip.
void shipPrizeConvert(Ship* prize, Ship* receiver)
{
    // Must be looked up before the variable is written below, otherwise the first captured frigate
    // could not be told from later ones. It stays true for all other prizes.
    bool frigateKnownBefore = true;
    if (singlePlayerGame != 0) {
        if (prize->shipType == CryoTray) {
            salCapVariableWrite("SalvageCryoTray", 1);
        } else if (prize->shipType == StandardFrigate) {
            frigateKnownBefore = aivarLookup("SalvageFrigate") != nullptr;
            salCapVariableWrite("SalvageFrigate", 1);
        } else {
            salCapVariableWrite("SalvageTS", 1);
        }
    } else {
        capitalCaptureRule(prize, receiver);
    }
    // Research ships and target drones are paid out in units. A standard frigate is paid out only
    // in the campaign's mission 3, and only while SalvageFrigate did not exist before this
    // capture; later ones go to the retrofit queue.
    const bool intoUnits = prize->shipType == ResearchShip || prize->shipType == TargetDrone ||
                           (singlePlayerGame != 0 && prize->shipType == StandardFrigate &&
                            singlePlayerMission == CAMPAIGN_FRIGATE_MISSION && !frigateKnownBefore);
    if (intoUnits) {
        // The share is cut to whole units: a build cost of 575 gives 402.5 and pays 402.
        unitsGain(receiver, int32_t(PRIZE_UNITS_SHARE * float(univShipStaticsOf(prize)->buildCost)));
    } else {
        salCapRetrofitQueueAdd(receiver, prize);
    }
    univMothershipLost(prize);
    // Set before the ship is detached, so code that runs during the detach can already tell a
    // converted prize from a destroyed one.
    prize->flags2 |= SHIP2_PrizeConverted;
    univDetachDeadShip(prize);
    prize->deathCause = DEATH_BY_CAPTURE;
    prize->killerPlayer = receiver->owner != nullptr ? receiver->owner->index : 99;
    univFreeShip(prize);
}

} // namespace

int32_t salCapHostHandOver(Ship* salvager)
{
    const SalCapData* data = salCapDataGet(salvager);
    if (data == nullptr || data->host == nullptr || data->prize == nullptr) {
        return 0;
    }
    if (salvager->owner != nullptr && salvager->owner == universe.curPlayer &&
        chatterCanSay(CHATTER_HAND_OVER, salvager) != 0) {
        chatterSay(-1, CHATTER_HAND_OVER, salvager, salvager->shipType);
    }
    HostPrizes* prizes = hostPrizesOf(data->host);
    if (prizes == nullptr) {
        return 0;
    }
    int32_t slot = -1;
    // Several salvagers may tow the same prize, and each hands it over. A prize already listed
    // keeps its slot and its progress; the second loop then does nothing because slot is no longer
    // negative.
    for (int32_t k = 0; k < HOST_PRIZE_SLOTS && slot < 0; ++k) {
        if (prizes->prizes[k] == data->prize) {
            slot = k;
        }
    }
    for (int32_t k = 0; k < HOST_PRIZE_SLOTS && slot < 0; ++k) {
        if (prizes->prizes[k] == nullptr) {
            slot = k;
            prizes->prizes[k] = data->prize;
            prizes->receiveState[k] = RECEIVE_APPROACH;
            // The dock point is copied into the slot, so the host can go on receiving after the
            // salvager's record has been cleared.
            prizes->prizeDockPoint[k] = data->hostDockPoint;
        }
    }
    if (slot < 0) {
        return 0;
    }
    // Derelicts have no such flag. For ships it tells receivingHostClear to keep dockHostRef when
    // the salvager lets go afterwards.
    if (Ship* prizeShip = salCapShipPrize(data->prize)) {
        prizeShip->flags2 |= SHIP2_PrizeReceiving;
    }
    return 1;
}

int32_t salCapHostReceiveStep(Ship* host, int32_t* receiveState, UnivObject* prize, int32_t* dockPoint)
{
    Ship* prizeShip = salCapShipPrize(prize);
    switch (*receiveState) {
    case RECEIVE_APPROACH:
        prize->flags &= ~SOF_Selectable;
        prize->flags |= SOF_Crazy | SOF_Salvaged;
        if (prizeShip != nullptr) {
            // Taken out of its orders on each approach tick, so that no order steers the prize
            // against receiveFly. The one-entry list belongs to this block and is released here.
            SelectionList* one = selListOfOne(prizeShip);
            cmdRemoveShipsFromOrders(&universe.orders, one);
            memRelease(one);
            cmdShipCapturedRemove(prizeShip);
        }
        if (receiveFly(host, prize, *dockPoint, false) != 0) {
            debugPrintf("\nSAL:dock 2");
            *receiveState = RECEIVE_ENTER;
        }
        return 0;
    case RECEIVE_ENTER:
        prize->flags &= ~SOF_Selectable;
        if (receiveFly(host, prize, *dockPoint, true) != 0) {
            debugPrintf("\nSAL:dock DONE");
            *receiveState = RECEIVE_INSIDE;
        }
        return 0;
    case RECEIVE_INSIDE:
        prize->flags &= ~SOF_Selectable;
        // Only this case uses the hangar door. The prize pointer handed on is null when the prize
        // is a derelict.
        if (bigR1(host, prize)) {
            mothershipDoorUserSet(host, prizeShip);
            shipAnimMothershipClose(host);
            *receiveState = RECEIVE_DOOR_CLOSING;
        } else {
            *receiveState = RECEIVE_CONVERT;
        }
        return 0;
    case RECEIVE_DOOR_CLOSING:
        // The slot waits here, tick after tick, until the door is shut; in that same tick it falls
        // through and converts the prize.
        if (host->animState[SHIPANIM_DOOR_STATE] != SHIPANIM_DOOR_CLOSED) {
            return 0;
        }
        [[fallthrough]];
    case RECEIVE_CONVERT:
        if (prizeShip != nullptr) {
            // The flag and the user count are given back together. With the flag clear, a salvager
            // that lets go later finds nothing left to free in hostDockPointFree, so the count
            // drops once.
            if ((prizeShip->flags3 & SHIP3_HoldsHostDockPoint) != 0) {
                auto* status = static_cast<DockStatus*>(host->dockStatus);
                if (status != nullptr && *dockPoint >= 0 && *dockPoint < status->numDockPoints &&
                    status->points[*dockPoint].users != 0) {
                    prizeShip->flags3 &= ~SHIP3_HoldsHostDockPoint;
                    status->points[*dockPoint].users--;
                }
            }
            prizeShip->flags2 &= ~SHIP2_PrizeBeingReceived;
        }
        // A ship prize is freed in here, so neither prize nor prizeShip may be used after this
        // call.
        salCapPrizeConvert(prize, host);
        return 1;
    default: return 0;
    }
}

void salCapPrizeConvert(UnivObject* prize, Ship* receiver)
{
    if (prize->objtype == OBJ_DerelictType) {
        // Every derelict pays the same 250 units, whatever its size, and is marked as dying
        // instead of being freed at once.
        unitsGain(receiver, DERELICT_UNITS);
        univMarkObjectDying(prize, -1);
        return;
    }
    if (prize->objtype != OBJ_ShipType) {
        debugFatalExit(__FILE__, __LINE__, "\nSal/Cap: Trying to convert an unknown object type to RU's.");
    }
    shipPrizeConvert(static_cast<Ship*>(prize), receiver);
}

void salCapRetrofitQueueAdd(Ship* host, Ship* prize)
{
    // A cryo tray leaves before the speech and the queue: it is neither announced nor retrofitted.
    if (prize->shipType == CryoTray) {
        return;
    }
    PlayerRecord* local = universe.curPlayer;
    if (host->owner != nullptr && host->owner == local) {
        speechEventRequest(host, SPEECH_SHIP_CAPTURED, prize->shipType, -1, local->index, -1, SPEECH_DELAY, -1);
    }
    if (host->shipType != Mothership && host->shipType != Carrier) {
        debugFatalExit(__FILE__, __LINE__,
                       "\nUnknown type of ship receiveing captured ship.  NOT a carrier or mothership");
    }
    HostPrizes* queue = hostPrizesOf(host);
    if (queue == nullptr || queue->retrofitCount > RETROFIT_LAST_FREE) {
        debugPrintf("\nSalvage: the retrofit queue of ship %u is full; a captured %d is lost", host->shipId,
                    prize->shipType);
        return;
    }
    const float maxHealth = univShipStaticsOf(prize)->maxhealth;
    // The time grows with the damage: a prize at 25 of 100 health is 0.75 damaged and takes 0.75
    // of the maximum time. A maximum health of 0 counts as undamaged, which avoids a division by
    // zero and yields the minimum time.
    const float damaged = maxHealth > 0.0f ? 1.0f - prize->health / maxHealth : 0.0f;
    const float time = SALVAGE_MAX_RETROFIT_TIME * damaged;
    // The four arrays run in parallel, so one index must fill them all. They hold copies because
    // the prize itself is about to leave the game.
    const int32_t entry = queue->retrofitCount++;
    queue->retrofitTime[entry] = time > SALVAGE_MIN_RETROFIT_TIME ? time : SALVAGE_MIN_RETROFIT_TIME;
    queue->retrofitType[entry] = prize->shipType;
    queue->retrofitRace[entry] = prize->race;
    queue->retrofitColour[entry] = prize->colourScheme;
}
