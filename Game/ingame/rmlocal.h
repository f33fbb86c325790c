// What the research manager screen's files share inside the module.
#pragma once
#include <cstdint>

#include "render/fontreg.h"
#include "render/prim.h"

struct UicListItem;

// rmscreen: a left press on lab slot 0-5; the screen file unloaded.
void rmLabClick(int32_t slot);
void rmScreenFileUnload();
// rmdraw: the list's items, the draw callbacks' table, the list font.
void rmListItemDraw(PrimRect* rect, UicListItem* item);
void rmDrawCallbacksRegister();
FontHandle rmListFont();
