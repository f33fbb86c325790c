// Command layer: the hyperspace jump and the launch steps.
#include "orders/cmdhyperspace.h"

#include "audio/chatter.h"
#include "core/main.h"
#include "core/tweakfiles.h"
#include "core/vecmath.h"
#include "ingame/ping.h"
#include "orders/cmd.h"
#include "orders/dock.h"
#include "orders/sellist.h"
#include "script/sp.h"
#include "universe/aitrack.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

// Status chatter of a ship arriving from hyperspace.
// Degrees per radian of the arrival yaw.
constexpr float HYPERSPACE_DEGREES_PER_RADIAN = 57.2957763671875f;
// Seconds between two rings of a hyperspace ping.
constexpr float HYPERSPACE_PING_PAUSE = 0.25f;

// Dock procedure states in which a ship docking with an AdvanceSupportFrigate
// does not hold up the frigate's jump.
static bool dockStateLetsHostJump(uint8_t dockState)
{
    return dockState == 1 || dockState == 4 || dockState == 5 || dockState == 6;
}

static bool frigateBusy(const Ship* frigate)
{
    for (GroupOrder* order = cmdOrderFirst(&universe.orders); order != nullptr; order = cmdOrderNext(order)) {
        if (order->type == ORDER_DOCK) {
            for (int32_t i = 0; i < order->ships->numShips; i++) {
                const Ship* docker = order->ships->ship[i];
                if (docker->dockHost == frigate && !dockStateLetsHostJump(docker->dockState)) {
                    return true;
                }
            }
        } else if (order->type == ORDER_LAUNCH && order->launchHost == frigate && frigate->blob != nullptr) {
            return true;
        }
    }
    return false;
}

static bool mothershipBusy(const Ship* mothership)
{
    for (GroupOrder* order = cmdOrderFirst(&universe.orders); order != nullptr; order = cmdOrderNext(order)) {
        if (order->type == ORDER_LAUNCH && order->launchHost == mothership && order->ships->numShips > 0 &&
            order->ships->ship[0]->blob != nullptr) {
            return true;
        }
    }
    return false;
}

int32_t cmdShipBusyWithDockers(const Ship* ship)
{
    switch (ship->shipType) {
    case AdvanceSupportFrigate:
        return frigateBusy(ship) ? 1 : 0;
    case Mothership:
        return mothershipBusy(ship) ? 1 : 0;
    default:
        return 0;
    }
}

// How many of the count ships are pinged elapsed seconds into a departure or
// an arrival: count × round(elapsed / TW_PING_MAX_DISPERSAL), halves to
// even, limited to 1 … count.  Every quotient above one half rounds to at
// least 1 and so gives every ship; one half itself rounds to 0 (the even
// neighbour), as does everything below it.  Without a dispersal time every
// ship is pinged at once.
static int32_t hyperspacePingCount(float elapsed, int32_t count)
{
    if (!(TW_PING_MAX_DISPERSAL > 0.0f)) {
        return count;
    }
    return elapsed / TW_PING_MAX_DISPERSAL > 0.5f ? count : 1;
}

struct HyperspacePingLook {
    uint32_t colour;
    float maxSize;
    float minSize;
    float rate;
};

static void hyperspacePingAdd(Ship* ship, PingEvaluateFn evaluate, const HyperspacePingLook& look)
{
    ship->hyperspacePinged = 1;
    Ping* ping = pingNew(nullptr, ship, evaluate, nullptr, 0, ship);
    ping->colour = look.colour;
    ping->size = look.maxSize;
    ping->minSize = look.minSize;
    ping->minScreenSize = mainScreenWidth > 0 ? 2.0f / float(mainScreenWidth) * 2.0f : 0.0f;
    ping->pulseDuration = 1.0f / look.rate;
    ping->pulsePause = HYPERSPACE_PING_PAUSE;
    ping->kind = PING_HYPERSPACE;
}

static void hyperspacePingsClear(const SelectionList* ships)
{
    for (int32_t i = 0; i < ships->numShips; i++) {
        ships->ship[i]->hyperspacePinged = 0;
    }
}

// The yaw (degrees) at which the group arrives: that of the first ship's
// heading in the x-y plane.
static float hyperspaceArrivalYaw(const Ship* ship)
{
    float c = ship->rotation.m13;
    c = c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c);
    float yaw = mathAcos(c) * HYPERSPACE_DEGREES_PER_RADIAN;
    if (ship->rotation.m23 < 0.0f) {
        yaw = 360.0f - yaw;
    }
    return yaw;
}

// State 0: the ships stop; once all are still and none is busy with
// dockers, the departure begins.
static void hyperspaceStopping(GroupOrder* order)
{
    SelectionList* ships = order->ships;
    bool ready = true;
    for (int32_t i = 0; i < ships->numShips; i++) {
        Ship* ship = ships->ship[i];
        const int32_t rotationStill = aitrackDampRotation(ship);
        const int32_t motionStill = aitrackHaltMotion(ship);
        if (rotationStill != 0 && motionStill != 0) {
            ship->rotationSpeed = {0.0f, 0.0f, 0.0f};
            ship->velocity = {0.0f, 0.0f, 0.0f};
        } else {
            ready = false;
        }
    }
    for (int32_t i = 0; i < ships->numShips && ready; i++) {
        ready = cmdShipBusyWithDockers(ships->ship[i]) == 0;
    }
    if (!ready) {
        return;
    }
    spShipsHyperspaceOut(ships);
    order->hyperspaceState = 1;
    order->hyperspaceTime = universe.time;
    hyperspacePingsClear(ships);
}

// State 1: pings spread over the leaving ships until the first has vanished.
static void hyperspaceLeaving(GroupOrder* order)
{
    SelectionList* ships = order->ships;
    const HyperspacePingLook look = {TW_OV_PING_COLOUR_OUT, TW_OV_PING_MAX_SIZE_OUT, TW_OV_PING_MIN_SIZE_OUT,
                                     TW_OV_PING_RATE_OUT};
    const int32_t pinged = hyperspacePingCount(universe.time - order->hyperspaceTime, ships->numShips);
    for (int32_t i = 0; i < pinged; i++) {
        if (ships->ship[i]->hyperspacePinged == 0) {
            hyperspacePingAdd(ships->ship[i], cmdHyperspaceOutPingEval, look);
        }
    }
    if ((ships->ship[0]->flags & SOF_Hyperspace) == 0) {
        return;
    }
    hyperspacePingsClear(ships);
    order->hyperspaceState = 2;
    order->hyperspaceTime = universe.time + TW_MULTIPLAYER_HYPERSPACE_WAIT_IN_ETHER_TIME;
}

// State 2: in transit until hyperspaceTime, then the arrival begins.
static void hyperspaceInTransit(GroupOrder* order)
{
    if (universe.time < order->hyperspaceTime) {
        return;
    }
    spShipsHyperspaceInAt(order->ships, &order->destination, hyperspaceArrivalYaw(order->ships->ship[0]));
    order->hyperspaceState = 3;
    order->hyperspaceTime = universe.time;
}

// State 3: the ships arrive; 1 once every one has.
static int32_t hyperspaceArriving(GroupOrder* order)
{
    SelectionList* ships = order->ships;
    const HyperspacePingLook look = {TW_OV_PING_COLOUR_IN, TW_OV_PING_MAX_SIZE_IN, TW_OV_PING_MIN_SIZE_IN,
                                     TW_OV_PING_RATE_IN};
    const int32_t pinged = hyperspacePingCount(universe.time - order->hyperspaceTime, ships->numShips);
    bool allArrived = true;
    for (int32_t i = 0; i < ships->numShips; i++) {
        Ship* ship = ships->ship[i];
        if (ship->owner != universe.curPlayer) {
            chatterSayStatus(-1, COMM_F_HyperspaceDetected, -1, &ship->position);
        }
        if (i < pinged && ship->hyperspacePinged == 0) {
            hyperspacePingAdd(ship, cmdHyperspaceInPingEval, look);
        }
        if (spShipHyperspaceInTransit(ship) != 0) {
            allArrived = false;
        } else {
            ship->flags |= SOF_Selectable;
        }
    }
    if (!allArrived) {
        return 0;
    }
    hyperspacePingsClear(ships);
    return 1;
}

int32_t cmdHyperspaceStep(GroupOrder* order)
{
    SelectionList* ships = order->ships;
    for (int32_t i = 0; i < ships->numShips; i++) {
        ships->ship[i]->motionBits = 1;
    }
    switch (order->hyperspaceState) {
    case 0:
        hyperspaceStopping(order);
        return 0;
    case 1:
        hyperspaceLeaving(order);
        return 0;
    case 2:
        hyperspaceInTransit(order);
        return 0;
    case 3:
        return hyperspaceArriving(order);
    default:
        return 0;
    }
}

int32_t cmdHyperspaceOutPingEval(Ping*, void* other, void*, int32_t event)
{
    const Ship* ship = static_cast<const Ship*>(other);
    if (event != 0) {
        return ship == pingDyingObject ? 1 : 0;
    }
    return (ship->flags & SOF_Hyperspace) != 0 ? 1 : 0;
}

int32_t cmdHyperspaceInPingEval(Ping*, void* other, void*, int32_t event)
{
    const Ship* ship = static_cast<const Ship*>(other);
    if (event != 0) {
        return ship == pingDyingObject ? 1 : 0;
    }
    return spShipHyperspaceInTransit(ship) == 0 ? 1 : 0;
}

// True while the launch must wait for a jump.
static bool launchHeldByHyperspace(const Ship* ship, const Ship* host)
{
    if (singlePlayerGame != 0) {
        return spHyperspaceState != 0;
    }
    return host->order != nullptr && host->order->type == ORDER_HYPERSPACE && ship->blob == nullptr;
}

int32_t cmdLaunchStepOne(GroupOrder* order)
{
    Ship* ship = order->ships->ship[0];
    Ship* host = order->launchHost;
    if (launchHeldByHyperspace(ship, host)) {
        return 0;
    }
    const auto* statics = univShipStaticsOf(host);
    if (statics->launchFunction != nullptr && statics->launchFunction(ship, host) == 0) {
        return 0;
    }
    dockShipLaunchEnd(ship);
    return 1;
}
