// Level-of-detail tables: stand-in until the module is built, reduced to
// records without levels.
#include "render/lod.h"

#include "core/calllog.h"
#include "core/mem.h"

float lodScale = 0.6f;

LodTable* lodFileRead(const char*, const char*)
{
    STANDIN(CALL_LOG_QUIET);
    auto* table = static_cast<LodTable*>(memAlloc(sizeof(LodTable), 0));
    table->levelCount = 0;
    return table;
}

void lodTableFree(LodTable* table)
{
    STANDIN(CALL_LOG_QUIET);
    memRelease(table);
}

void lodTableRecolor(LodTable*)
{
    STANDIN(CALL_LOG_QUIET);
}
