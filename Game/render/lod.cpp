// Level-of-detail tables, reduced to records without levels until meshes are
// drawn.
#include "render/lod.h"

#include "core/mem.h"

LodTable* lodFileRead(const char*, const char*)
{
    auto* table = static_cast<LodTable*>(memAlloc(sizeof(LodTable), 0));
    table->levelCount = 0;
    return table;
}

void lodTableFree(LodTable* table)
{
    memRelease(table);
}

void lodTableRecolor(LodTable*)
{
}
