// Level-of-detail tables: stand-in until the module is built.  A table names
// the meshes an object is drawn with at each distance; until the renderer
// reads level-of-detail scripts, it is an empty record that the statics can
// own and release.
#pragma once
#include <cstdint>

struct LodTable {
    int32_t levelCount;
};

// Multiplies every level-of-detail threshold (0.6 for the in-house software
// device, 1.0 for other renderers).
extern float lodScale;

// A new table for the level-of-detail script of that name in the directory.
LodTable* lodFileRead(const char* directory, const char* name);
// Frees a table with its meshes; null is ignored.
void lodTableFree(LodTable* table);
// Re-colours the team colours of every mesh of the table.
void lodTableRecolor(LodTable* table);
