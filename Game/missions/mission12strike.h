// Mission 12's strike groups inside: what the building and escort states
// (mission12strike) and the target choice (mission12attack) share.  Each of
// the five groups is one machine on two teams; one row of names and values
// per group tells them apart.
#pragma once
#include <cstdint>

#include "ai/aiteam.h"
#include "orders/sellist.h"

enum Mission12Retreat : int32_t {
    M12_RETREAT_NONE,
    M12_RETREAT_FUEL,          // low fuel, with the carrier there
    M12_RETREAT_HEALTH_OR_FUEL // hurt or low fuel, with a ship to dock with
};

// How many ships a build asks for: T x per100 / 100 + plus, T the size of
// the hidden team "TestTeam".
struct Mission12Build {
    const char* shipType;
    int32_t per100;
    int32_t plus;
    int32_t cost; // resource units per ship, paid to the computer player
};

struct Mission12Strike {
    const char* machine;
    const char* lead;
    const char* second;
    Mission12Build leadBuild, secondBuild;
    // Global variables of the group.
    const char* leadReady;
    const char* secondReady;
    const char* launch;
    const char* leadBuilding;
    const char* secondBuilding;
    const char* leadNewships;
    const char* secondNewships;
    const char* leadToRequest;
    const char* secondToRequest;
    const char* leadBuilt; // null for the interceptors, whose teams both attack
    const char* firstIndex;
    const char* secondIndex;
    const char* firstExhausted;
    const char* secondExhausted;
    int32_t leadOnce, secondOnce;
    const char* leaveFlag; // null for the interceptors
    // Target choice.
    const char* firstClass;
    const char* secondClass;
    const char* zone[2];
    const char* world[2];
    const char* probe[2];
    const char* nearTeam[2];
    const char* fleet[2];
    const char* nearby[2];
    const char* fleetAttack;
    const char* nearbyAttack;
    const char* worldAttack;
    const char* attackers; // the interceptors': each team's own
    void (*decideFormation)();
    int32_t firstWeight, secondWeight, strengthAbove;
    bool secondAloneStrong; // one ship of the second class is enough
    bool rams;              // gives up by ramming the mothership, else leaves
    void (*fleetTactics)();
    void (*worldTactics)();
    int32_t speedLimit; // on the move, the lead team only; 0: none
    Mission12Retreat retreat;
    bool proximityHunt;
};

// The current team's group and whether it is the group's lead team.
const Mission12Strike& mission12Strike();
bool mission12StrikeLead();
bool mission12StrikeIs(const char* machine);
// The group's retreat check for the current team.
bool mission12StrikeRetreat();
// The cloak group's hunt: the player's proximity sensors within reach while
// the cloak escort lives.
bool mission12ProximitySensorsFound();
// Writes 0 to the group's four target-search variables.
void mission12SearchReset();
// The current team's list of the ships attacking it.
SelectionBuffer* mission12StrikeAttackers();

// The states the two files enter in each other.
void mission12EnterWaitForLaunchOrder();
void mission12EnterDock();
void mission12EnterGuardCarrier();
void mission12EnterDecide();
void mission12EnterAttackNearby();
