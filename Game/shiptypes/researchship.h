// Research ships: the per-ship record through which research ships pair up
// (the docking module's research procedures write its pairing words), the
// spin of a complete station, the slot poses of linked ships, the station's
// combined selection sphere, and re-linking when a research ship dies.
#pragma once
#include <cstdint>

#include "core/vecmath.h"

struct Ship;
struct ShipStatics;

// The rotation states of a station's master.
enum : int32_t {
    RESEARCH_FORMING = 0,
    RESEARCH_SPIN_UP = 1,
    RESEARCH_SLOWING = 2,
    RESEARCH_SLOWING_FAST = 3, // the master has a move order
};

struct ResearchShipData {
    // The ship is the open end of its station again (set on the partner of
    // a research ship that dies; the next ship docks with it), and whether
    // another ship chose it and closed it.
    int32_t redock;
    int32_t redockPhase;
    int32_t pairMoving;      // on its way to its partner; cleared at its first dock position
    // Slot counter: the place in a first-race chain (0-5; 0 is placed in the
    // upper row), the number of ships docked to a second-race hub (0-3).
    int32_t lowerRow;
    int32_t dockingUnderway; // on a master: a ship is docking to the station; no spin-up then
    int32_t stationAnchor;   // the first ship of a new station
    int32_t rotateState;
    float spin;              // the spin step, radians per tick
    Ship* dockTarget;        // the first ship of the station
    Ship* partner;           // the ship this one docks with
    int32_t started;         // the master stepped with a linked ship: the link is set up
    int32_t linkOrder;       // place in the station, the first ship 0
    Vector3 centre;          // first race: the station's centre while it spins
    float radius;            // first race: the master's distance from the centre
};

// The type's statics keys (one record for the first race, one for the others).
struct ResearchShipStatics {
    float R1final_dock_distance;
    float R1parallel_dock_distance;
    float R1VerticalDockDistance;
    float max_rotate;
    float rotate_acelleration;
    float rotate_slow;
    float RotationAngle; // degrees about x of the heading a first-race master turns to
    float R2DockFinalDistance;
};

// The ship's record, or null when it is no research ship.
ResearchShipData* researchShipData(const Ship* ship);

// Operations.
void researchShipStaticLoad(const char* directory, const char* fileName, ShipStatics* statics);
void researchShipCreate(Ship* ship);
void researchShipFrameUpdate(Ship* ship);
void researchShipDied(Ship* ship);
void researchShipSaveFix(Ship* copy);
int32_t researchShipLoadFix(Ship* ship);

// The ship's statics keys; zeros when its statics carry none.
ResearchShipStatics researchShipStaticsGet(const Ship* ship);

// Before a ship of a station gets a new order: a linked ship's station is
// dissolved (its master's hold flag cleared), then the ship is reset.
void researchShipUnlink(Ship* ship);
// Clears the pairing and spin (keeping lowerRow, linkOrder, centre and
// radius), the use marks of the ship's own dock points and its reserved point.
void researchShipReset(Ship* ship);
// Puts a ship at the given dock point slot of the ship it links onto (the
// master, or its host in a first-race chain).
void researchShipRotateStep(Ship* master, Ship* ship, int32_t slot);
// Orders the ship to dock with a research partner.
void researchShipDockPartner(Ship* ship);
// Around drawing a station's selection: the master's collision centre and
// radius are saved and replaced by the whole station's, then written back.
// Both leave a ship that is not linked alone.
void researchShipSpinUpdate(Ship* master, Vector3* savedCentre, float* savedRadius);
void researchShipMasterPoseSet(Ship* master, const Vector3& centre, float radius);
