// Screenshots and pictures: stand-in until the module is built.
#include "render/shot.h"

#include "core/calllog.h"

int32_t shotSavedCount = 0;

void shotSave(const uint8_t*, int32_t, int32_t)
{
    STANDIN();
    ++shotSavedCount;
}
