// Meshes: stand-in that logs its calls.
#include "render/mesh.h"

#include "core/calllog.h"

void meshInit()
{
    callLogAdd("meshInit");
}

void meshClose()
{
    callLogAdd("meshClose");
}
