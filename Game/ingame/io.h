// The information overlay: a column of rows at the right edge of the game
// view listing the selected ships by type (count, "x", the type's short
// name).  A click on a row narrows the selection to its type; Shift+clicks
// mark rows and the release of Shift narrows to all of them.  Each row is a
// region under the game view's region, created once.  Main thread only.
#pragma once
#include <cstdint>

#include "universe/univ.h"

struct Region;
struct TimedCallback;

// One row per ship type in display order; the terminating row's count is -1.
struct IoTypeRow {
    int16_t count;   // ships of the type in the selection
    uint16_t marked; // 1: clicked for narrowing
    int32_t shipType;
};
// The type of the three empty rows, and "no row" in ioTypeToRow.
constexpr int32_t IO_NO_TYPE = UNIV_SHIP_TYPE_COUNT;
constexpr int32_t IO_TYPE_ROWS = 58;
constexpr int32_t IO_SLOTS = 59;
extern IoTypeRow ioTypeRows[IO_TYPE_ROWS + 1];
// Ship type -> row index (IO_NO_TYPE: the type has no row).
extern int32_t ioTypeToRow[UNIV_SHIP_TYPE_COUNT];

// A screen row: its region, whether it is linked under the game view, and
// the row it shows.
struct IoRowSlot {
    Region* region;
    int32_t linked;
    IoTypeRow* row;
};
extern IoRowSlot ioRowSlots[IO_SLOTS];
// The overlay is switched on (1 at start; it survives games).
extern int32_t ioShown;
// The rows' font.
extern int32_t ioFont;

// Start-up (after the game view's region exists) and shutdown: the font and
// the 59 slot regions, flush with the game view's right edge.
void ioInit();
void ioExit();

// Recounts the selected ships by type and shows the rows present, packed
// from the top slot (also while switched off when the tutorial runs).
void ioSelectionUpdate();
// Switches the overlay off (its rows hidden); the previous switch.
int32_t ioHide();
// Switches it on and recounts.
void ioShow();
// After a change of resolution: the slots flush with the new right edge.
void ioReposition();

// Narrows the selection to the ships of the marked rows; on a Shift release
// (shiftRelease 1) with nothing marked the selection stays.  The rows are
// recounted 0.25 s later.
void ioSelectMarked(int32_t shiftRelease);
// The timed recount.
int32_t ioUpdateTimed(int32_t first, int32_t second, TimedCallback* timer);

// A slot's draw and process functions.
void ioRowDraw(Region* region);
uint32_t ioRowClick(Region* region, uintptr_t id, uint32_t event, uint32_t data);
