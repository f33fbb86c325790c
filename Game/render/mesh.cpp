// Meshes: stand-in until the module is built.
#include "render/mesh.h"

#include "core/calllog.h"

void meshInit()
{
    STANDIN();
}

void meshClose()
{
    STANDIN();
}
