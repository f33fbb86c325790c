// Selections: in part a stand-in until the module is built; the lists of the
// game view and the removal of a ship from them are real.
#include "orders/sel.h"

#include <cstddef>

#include "core/calllog.h"
#include "orders/sellist.h"

// Current selection, band-box pick list, then the hot-key groups (per game).
static constexpr int32_t SEL_LIST_COUNT = 2 + SEL_HOTKEY_GROUPS;
alignas(SelectionList) static unsigned char selBlocks[SEL_LIST_COUNT][SEL_LIST_BYTES(SEL_FIXED_CAPACITY)];

static SelectionList* selBlock(int32_t index)
{
    return reinterpret_cast<SelectionList*>(selBlocks[index]);
}

SelectionList* const selSelected = selBlock(0);
SelectionList* const selSelecting = selBlock(1);
SelectionList* const selHotkeyGroup[SEL_HOTKEY_GROUPS] = {
    selBlock(2), selBlock(3), selBlock(4), selBlock(5),  selBlock(6),
    selBlock(7), selBlock(8), selBlock(9), selBlock(10), selBlock(11),
};
float selHotkeyGroupEmptiedTime[SEL_HOTKEY_GROUPS] = {};

void selStartup()
{
    STANDIN();
    selReset();
}

void selShutdown()
{
    STANDIN();
}

void selReset()
{
    for (int32_t index = 0; index < SEL_LIST_COUNT; ++index) {
        selBlock(index)->numShips = 0;
    }
    for (float& time : selHotkeyGroupEmptiedTime) {
        time = 0.0f;
    }
}

void selShipRemove(SelectionList* list, Ship* ship)
{
    selListRemoveOrdered(list, ship);
}
