// Research ships: stand-in until the ship type is built.  The per-ship record
// holds the pairing fields through which research ships find partners and
// join stations (the docking module writes them), and the word that says the
// ship's link is set up.
#pragma once
#include <cstdint>

struct Ship;

struct ResearchShipData {
    int32_t pairOpen;      // the open end of its station: the next ship docks with it
    int32_t pairTaken;     // another ship chose it and closed it
    int32_t pairMoving;    // on its way to its partner
    int32_t stationSlot;   // place in a first-race chain (0-5); ships at a second-race hub (0-3)
    int32_t stationBusy;   // on a master: a ship is docking to the station
    int32_t stationAnchor; // the first ship of a new station
    Ship* stationFirst;
    Ship* pairPartner;
    int32_t chainIndex;    // place in the station, the first ship 0
    int32_t linkSetUp;     // the ship's research link is set up
    int32_t rotationState;
};

// The ship's record, or null when it is no research ship.
ResearchShipData* researchShipData(const Ship* ship);
// Turns a newly linked ship into its station pose at once.  Stand-in: logged.
void researchShipRotateStep(Ship* master, Ship* ship, int32_t ownPointIndex);

struct ShipStatics;
// The research ship's statics keys: the docking distances of both races.
struct ResearchShipStatics {
    float R1final_dock_distance;
    float R1parallel_dock_distance;
    float R1VerticalDockDistance;
    float R2DockFinalDistance;
};
// Reads the keys from the statics file (the type's static load operation).
void researchShipStaticLoad(const char* directory, const char* fileName, ShipStatics* statics);
// The ship's statics keys; zeros when its statics carry none.
ResearchShipStatics researchShipStaticsGet(const Ship* ship);
