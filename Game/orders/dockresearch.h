// Research ship linking: research ships of one player join into research
// stations.  A ship finds a partner among its owner's research ships (the
// nearest-host search asks here for a research ship docking with
// DOCK_WITH_RESEARCH_PARTNER), docks with it at a fixed point by its race's
// procedure, and is then linked to the station's master, which carries its
// slaves along, adds their health to its own and keeps a private copy of its
// statics.  First-race ships build a chain of up to six, second-race ships a
// hub with four places.  Main thread only, inside universe ticks.
#pragma once
#include <cstdint>

struct Ship;
struct GroupOrder;

// The research dock procedures' block (hostPointIndex and ownPointIndex are
// the points of the host and of the ship that join).
struct DockResearchBlock {
    int32_t size;
    int32_t hostPointIndex;
    int32_t ownPointIndex;
    int32_t spare;
};

// Hold flag of a station's master (flags2): set while a ship docks to it.
constexpr uint32_t SHIP2_ResearchHold = 0x1;

// The partner the ship docks with, or null (the ship then founds nothing and
// is marked selectable).
Ship* dockResearchPartnerFind(Ship* ship);
// The two races' research dock procedures.
int32_t dockProcResearchR1(GroupOrder* order, Ship* ship, Ship* host);
int32_t dockProcResearchR2(GroupOrder* order, Ship* ship, Ship* host);

// Link records.
void dockMasterMake(Ship* ship);
void dockSlaveAdd(Ship* master, Ship* ship);
void dockSlaveRemove(Ship* master, Ship* slave);
void dockMasterDelete(Ship* master);
// A linked research ship dies or is freed: a master's station is dissolved,
// a slave leaves its master.
void dockSlaveDied(Ship* ship);
// The master's private copy of its statics, and its return to the shared one.
void dockSlaveStaticCopy(Ship* ship);
void dockSlaveStaticRestore(Ship* ship);
// Once per tick for every master: every slave takes the master's motion bits,
// runs its own physics step and is put at its place relative to the master.
void dockSlavesFollow(Ship* master);
// Puts every slave at its place relative to the master (after the master's
// own station step moved it).
void dockSlavesPlace(Ship* master);
// The hold flag of the host's master, when the host is linked.
void researchDockHoldSet(Ship* host);
void researchDockHoldClear(Ship* host);
// 1 when, walking the ships list over the owner's research ships, a linked
// one is met before six unlinked ones have been passed.
int32_t researchLinkedMasterExists(const Ship* ship);
