// What the trader screen's files share inside the module.
#pragma once
#include <cstdint>

#include "render/fontreg.h"

struct Region;

// The screen's regions, remembered for redraw requests when first drawn.
enum : int32_t {
    TM_REGION_LIST,
    TM_REGION_COSTS,
    TM_REGION_RUS,
    TM_REGION_DIALOG,
    TM_REGION_INFO,
    TM_REGION_IMAGE,
    TM_REGIONS
};

struct TmScreenState {
    int32_t open;
    Region* base;
    int16_t purchase;    // the technology chosen for purchase, -1 none
    int32_t shown;       // the technology in the information and picture boxes, -1 none
    uint16_t affordable; // affordable entries the last list drawing counted
    int32_t overlayWasShown;
    FontHandle listFont; // the list, costs, resource units and information
    FontHandle dialogFont;
    Region* regions[TM_REGIONS];
};
// Per opening.
extern TmScreenState tmScreen;

// tmscreen: every remembered region marked for redraw; the list region's
// clicks (its process function); the screen file unloaded.
void tmRegionsDirty();
uint32_t tmListProcess(Region* region, uintptr_t id, uint32_t event, uint32_t data);
void tmScreenFileUnload();
// The screen's holds given back and its regions forgotten (its leaving, and
// a game that ended with it open: the screen went with the game).
void tmScreenForget();
// tmdraw: the draw callbacks' table.
void tmDrawCallbacksRegister();
// The technology whose entry covers row y of the list region (the walk the
// drawing takes: entries that reach the bottom are not there), -1 none.
int32_t tmListEntryAt(const Region* list, int32_t y);
// The first technology for sale (and, with affordable, that the local
// player can pay), -1 none.
int32_t tmFirstForSale(bool affordable);
