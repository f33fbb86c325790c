// Region processor: every 2-D input event and every 2-D drawing of the game
// passes through one tree of rectangular regions.
//
// A region owns a rectangle in screen pixels (right and bottom edges
// exclusive), a process function that receives input events, a draw function
// and a filter of the events it wants.  Once per scheduler step the region
// task walks the tree front to back (a region's children before the region,
// the first child being the front-most), hands each mouse transition, key
// press and double click to the first region that takes it, and queues the
// draw functions of the regions that need drawing into the render list; the
// render task draws that list once per frame, back to front.
//
// Regions are game-heap blocks, optionally followed by extra bytes for the
// control records that begin with a Region.  A region deleted while the pass
// works on it (from inside its own process function, say) is freed right after
// its own processing.  Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/list.h"

struct Region;
struct FibAtom;

// (region, its id, exactly one event bit, data: the typed key for key capture,
// else 0) -> bit REGION_RESULT_DIRTY marks the region for redraw.
using RegionProcessFn = uint32_t (*)(Region* region, uintptr_t id, uint32_t event, uint32_t data);
using RegionDrawFn = void (*)(Region* region);

// Event bits: the filter, the pass mask and the event argument share them.
enum : uint32_t {
    RPE_ENTER = 0x00000001,
    RPE_EXIT = 0x00000002,
    RPE_ENTER_LEFT_HELD = 0x00000004,
    RPE_ENTER_RIGHT_HELD = 0x00000008,
    RPE_EXIT_LEFT_HELD = 0x00000020,
    RPE_EXIT_RIGHT_HELD = 0x00000040,
    RPE_WHEEL_UP = 0x00000100,
    RPE_WHEEL_DOWN = 0x00000200,
    RPE_LEFT_HELD = 0x00000400,
    RPE_RIGHT_HELD = 0x00000800,
    RPE_LEFT_DOWN = 0x00002000,
    RPE_RIGHT_DOWN = 0x00004000,
    RPE_LEFT_UP = 0x00010000,
    RPE_RIGHT_UP = 0x00020000,
    RPE_KEY_DOWN = 0x00080000,
    RPE_KEY_UP = 0x00100000,
    RPE_KEY_REPRESS = 0x00200000,
    RPE_KEY_HELD = 0x00400000,
    RPE_LEFT_DOUBLE = 0x00800000,
    RPE_RIGHT_DOUBLE = 0x01000000,
    RPE_MIDDLE_DOUBLE = 0x02000000,
    // Filter flags, never sent.  A modal region shields everything processed
    // after it; an always-redraw region is drawn every pass in dirty-only redraw.
    RPF_MODAL = 0x40000000,
    RPF_ALWAYS_REDRAW = 0x80000000,
};
// Groups of event bits.
constexpr uint32_t RPE_MOUSE_BITS = 0x0007FFFF;
constexpr uint32_t RPE_KEY_BITS = 0x00780000;
constexpr uint32_t RPE_BUTTON_BITS = 0x0007E000;
// Bits 0-24: what a modal region masks and regionFiltersClear clears.
constexpr uint32_t RPE_MASKABLE_BITS = 0x01FFFFFF;
// The bit of a process function's result that marks its region dirty.
constexpr uint32_t REGION_RESULT_DIRTY = 0x2000;
// Typed keys of key capture: Shift was held.
constexpr uint32_t REGION_KEY_SHIFT = 0x200;

// Status bits.
enum : uint16_t {
    RS_REDRAW_TREE = 0x0001,
    RS_NO_FOCUS = 0x0002,
    RS_DISABLED = 0x0004,
    RS_DIRTY = 0x0008,
    RS_KEY_CAPTURE = 0x0020,
    RS_DELETE_PENDING = 0x0040,
    RS_PROCESSING = 0x0080,
    RS_KEEP_ON_TOP = 0x0100,
    RS_FOCUS = 0x0200,
    RS_MOUSE_INSIDE = 0x0800,
    RS_LEFT_PRESSED = 0x1000,
    RS_RIGHT_PRESSED = 0x2000,
    RS_KEYS_DOWN = 0x8000,
};

// Most key codes of one key catcher.
constexpr int REGION_KEYS_MAX = 4;
// Entries of the render list.
constexpr int REGION_RENDER_LIST_SIZE = 512;

// One rectangle of an overlapping rectangle atom, kept in a region's overlays
// list (a heap block per entry, freed with the region).  region is the
// rectangle atom's own region in the lists of sibling regions, else null;
// piece is written by the bitmap-border drawing.
struct RegionOverlay {
    ListNode node;
    int32_t x0, y0, x1, y1;
    Region* region;
    int32_t piece;
};

struct Region {
    int32_t x0, y0;         // top-left corner, inclusive
    int32_t x1, y1;         // bottom-right corner, exclusive
    RegionDrawFn draw;      // never null: regionNoDraw when nothing is drawn
    RegionProcessFn process; // never null
    Region* parent;
    Region* child;          // the first child: the front-most
    Region* prev;           // sibling in front
    Region* next;           // sibling behind
    uint32_t filter;        // event bits taken, plus RPF_MODAL and RPF_ALWAYS_REDRAW
    uint16_t status;        // RS_ bits
    int16_t nKeys;          // key codes in keys (key catchers)
    uint8_t keys[REGION_KEYS_MAX];
    uintptr_t id;           // handed to the process function: the atom of a front-end region
    uintptr_t userData;     // free word: the front end keeps the atom's focus order here
    LinkedList overlays;    // RegionOverlay entries
    int32_t borderType;     // copied from the atom, read by the bitmap border
    int32_t borderStyle;
    uint32_t drawFrame;     // regionFrameCounter when last queued
    FibAtom* atom;          // the atom of a front-end region, else null
};

struct RegionRenderEntry {
    RegionDrawFn fn;
    Region* region;
};

// Parent of every region created with a null parent.
extern Region regionRoot;
// The region holding the mouse capture (a left press), or null.
extern Region* regionCaptured;
// The region that accepted the last left press (double clicks go to it only).
extern Region* regionLastPressed;
// Counts drawn frames; starts at 1, so regions made before the first frame are drawn in it.
extern uint32_t regionFrameCounter;
// Nonzero while a text entry captures keys: key catchers get no events.
extern int32_t regionKeyCatchersSuspended;
// Entries queued by the last pass, and the most queued by any pass since start-up.
extern int32_t regionRenderCount;
extern int32_t regionRenderHighWater;

// The default functions: draws nothing; takes nothing and returns 0.
void regionNoDraw(Region* region);
uint32_t regionNoProcess(Region* region, uintptr_t id, uint32_t event, uint32_t data);

// Allocates the render list and starts the region task (every scheduler step); 0.
int regionInit();
// Deletes every region under the root, stops the task, frees the render list.
void regionExit();

// A new region (plus extraBytes for a control record) with the rectangle
// (x, y)-(x + width, y + height), dirty, linked as the last child of parent
// (of the root when null).
Region* regionChildCreate(Region* parent, uintptr_t id, int32_t x, int32_t y, int32_t width, int32_t height,
                          size_t extraBytes, uint32_t filter);
// A key catcher: an empty rectangle at (0, 0) that fires when all its keys
// (1 to REGION_KEYS_MAX codes) are pressed.  More keys are a fatal error.
Region* regionKeyCatcherCreate(Region* parent, uintptr_t id, uint32_t filter, RegionProcessFn process, int nKeys,
                               const uint8_t* keys);
// Replaces the key list; more than REGION_KEYS_MAX keys are a fatal error.  Returns n.
int regionKeysSet(Region* region, int n, const uint8_t* keys);
// Each returns the old value; a null draw function installs regionNoDraw.
RegionDrawFn regionDrawFnSet(Region* region, RegionDrawFn draw);
RegionProcessFn regionProcessFnSet(Region* region, RegionProcessFn process);
uint32_t regionFilterSet(Region* region, uint32_t filter);
uintptr_t regionUserDataSet(Region* region, uintptr_t userData);

// Deletes the region and its subtree, or (while the pass works on it) marks it
// to be deleted right after its own processing; it gets no events meanwhile.
void regionDelete(Region* region);
// Moves the region forward among its siblings (to the very front when it keeps
// on top, else just behind the siblings that keep on top); returns the sibling
// it now stands in front of (itself when nothing changed).
Region* regionRaise(Region* region);
// Shifts the region and every descendant, marking each dirty.
void regionMove(Region* region, int32_t dx, int32_t dy);
// Detaches the region from parent and siblings (dropping the capture if it held it).
Region* regionUnlink(Region* region);
// Unlinks, then links as the last child of newParent; stays detached when null.
void regionReparent(Region* region, Region* newParent);
// Links an unlinked region as the last child of parent.
void regionLinkLast(Region* region, Region* parent);

// RS_DIRTY on the region and every descendant.
void regionTreeDirty(Region* region);
// RS_REDRAW_TREE on the region and its children, RS_DIRTY on every descendant.
void regionTreeRefresh(Region* region);
// RS_DIRTY on every ancestor and on every region behind an ancestor.
void regionChildrenDirty(Region* region);
// Clears event bits 0-24 of the filters of the region and every descendant.
void regionFiltersClear(Region* region);
// The first child of the region's parent with that process function, or null.
Region* regionChildFindByProcess(Region* region, RegionProcessFn process);
// Depth-first search below root for the region whose atom has that name
// (case-insensitive), or null.
Region* regionFindByAtomName(Region* root, const char* name);

// Calls the process function when the region is enabled and the filter, the
// pass mask and the event share the event bit; 1 when it was called.
int regionEventSend(Region* region, uint32_t event, uint32_t data, const uint32_t* passMask);
// Queues the region's draw function unless it was queued this frame already or
// draws nothing.
void regionDrawQueue(Region* region);
// Appends an entry; a full render list is a fatal error.
void regionRenderListAdd(RegionDrawFn fn, Region* region);
// 1 when an entry queued for this frame draws a region that meets the
// rectangle (x0, y0)-(x1, y1).
int regionRenderListMeets(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// The render task's call: draws the queued entries from the newest to the
// oldest (back to front), then counts the frame.
void regionRenderListDraw();

// One pass of the region task: polls the mouse, feeds input demos, walks the
// tree (of another root for a screen that keeps a tree of its own).
void regionProcessPass(Region* root = &regionRoot);
// The same walk over one region's subtree only (a screen that runs its own
// frames, such as the loading screen's chat entry between messages).
void regionSubtreeProcess(Region* region);
// The region task: one pass per scheduler step.
void regionProcessTask();
