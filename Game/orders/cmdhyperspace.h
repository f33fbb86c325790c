// Command layer: the hyperspace jump of an ORDER_HYPERSPACE order and the
// launch of an ORDER_LAUNCH order, one universe tick at a time.
//
// A jump runs in the order's hyperspaceState: 0 the ships stop (and wait for
// ships docking with or launching from them), 1 they leave (pings spread
// over the group, until the first ship has vanished), 2 they are in transit
// (until hyperspaceTime), 3 they arrive at the order's destination, facing
// along the first ship's heading.  Main thread only, inside the universe tick.
#pragma once
#include <cstdint>

struct GroupOrder;
struct Ship;
struct Ping;

// One tick of the jump; 1 once every ship has arrived.
int32_t cmdHyperspaceStep(GroupOrder* order);
// 1 while the ship may not jump yet: an AdvanceSupportFrigate with a ship
// docking with it (past its approach and not yet latched, serviced or
// leaving) or launching from it while the frigate is out in space, or a
// Mothership with a ship on its way out of it.
int32_t cmdShipBusyWithDockers(const Ship* ship);
// Evaluation callbacks of the pings of a leaving and an arriving ship (the
// ship is the ping's other value): they end the ping once the ship has
// vanished, or arrived; event 1 ends it when the ship itself is being removed.
int32_t cmdHyperspaceOutPingEval(Ping* ping, void* ship, void* userData, int32_t event);
int32_t cmdHyperspaceInPingEval(Ping* ping, void* ship, void* userData, int32_t event);
// One tick of the launch of the order's ship from its launchHost; 1 once the
// host's launch procedure has put it out.  The launch waits while the
// campaign's jump runs, and outside the campaign while its host jumps unless
// the ship is already out in space (in a collision blob).
int32_t cmdLaunchStepOne(GroupOrder* order);
