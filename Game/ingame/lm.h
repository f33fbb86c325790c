// The launch manager: the screen "Launch_Manager" of "Launch_Manager2.fib"
// over the game view, listing the strike craft docked in the mothership or a
// carrier by type, launching them and setting the auto-launch switches
// through the network command wrappers.  Main thread only.
#pragma once
#include <cstdint>

struct Region;
struct Ship;

// Nonzero while the launch manager is open.
extern int32_t lmActive;
// The host shown and its index: 0 the mothership, 1-4 a carrier slot.
extern Ship* lmHost;
extern int32_t lmHostIndex;
// The local player's first four carriers.
extern Ship* lmCarrierSlots[4];
// The type highlighted in the list; 59 for none.
extern int32_t lmCurrentType;
// The list's fixed order: the fighter heading (60), fighters, the corvette
// heading (61), corvettes.
constexpr int32_t LM_FIGHTER_HEADING = 60;
constexpr int32_t LM_CORVETTE_HEADING = 61;
constexpr int32_t LM_ORDER_LENGTH = 20;
extern const int32_t lmShipOrder[LM_ORDER_LENGTH];
// Ships of each type inside the host, recounted from its list.
extern int32_t lmShipCounts[62];

// The list window's item: a class heading (its words in Italian order when
// the language is 4) or a docked type with its count.
struct PrimRect;
struct UicListItem;
void lmListItemDraw(PrimRect* rect, UicListItem* item);
// A bay bar: the used share of the region (all of it when more are docked
// than fit) and the docked count, at most the room, at its right.
void lmCapacityBarDraw(Region* region, int32_t docked, int32_t most);

void lmInit();
void lmExit();
// The host buttons' race pictures: loaded at start-up, freed at shutdown,
// their textures discarded before a renderer change.
void lmTexturesLoad();
void lmTexturesFree();
void lmTexturesDiscard();
// Opens the screen under parent for the ship's host (null: the one shown
// last); 0 when refused (playback, pause, the tutorial, no mothership, no
// host at all, already open).
int32_t lmScreenOpen(Region* parent, Ship* ship);
void lmCloseIfOpen();
// A ship docked or left a host: the counts and the list again.
void lmShipListRefresh();
// A dying Mothership or Carrier while the screen is open: another host, or
// the screen closes when none is left.
void lmShipRemoved(Ship* ship);
// The items the list shows, top to bottom: a heading code or a ship type.
int32_t lmListItems(int32_t* items, int32_t capacity);
