// Rendering devices: stand-in until the module is built, for the program shell's calls;
// the device statistics look-up is whole.
#include "render/rdev.h"

#include "core/calllog.h"

void rdevEnumerate()
{
    STANDIN(CALL_LOG_QUIET);
}

void rdevListFree()
{
    STANDIN(CALL_LOG_QUIET);
}

namespace {

RenderDeviceMode rdevModes[] = {
    {640, 480, 16, &rdevModes[1]}, {640, 480, 32, &rdevModes[2]},  {800, 600, 16, &rdevModes[3]},
    {800, 600, 32, &rdevModes[4]}, {1024, 768, 16, &rdevModes[5]}, {1024, 768, 32, nullptr},
};

RenderDevice rdevDevices[] = {
    {RDEV_TYPE_OPENGL, "opengl32.dll", "OpenGL", 0, 0, rdevModes, &rdevDevices[1]},
    {RDEV_TYPE_SOFTWARE, "sw", "Software", 0, 0, rdevModes, nullptr},
};

} // namespace

RenderDevice* rdevListGet()
{
    STANDIN(CALL_LOG_QUIET);
    return rdevDevices;
}

uint32_t rdevListCRC()
{
    STANDIN(CALL_LOG_QUIET);
    return 0;
}

DevStatsRow* devTable = nullptr;
int32_t devTableCount = 0;

void rdevStatsLookup(uint32_t primaryKey, uint32_t secondaryKey, uint32_t* flags, uint32_t* flags2)
{
    const DevStatsRow* found = nullptr;
    for (int32_t i = 0; secondaryKey != 0 && found == nullptr && i < devTableCount; ++i) {
        if (devTable[i].secondaryKey == secondaryKey) {
            found = &devTable[i];
        }
    }
    for (int32_t i = 0; found == nullptr && i < devTableCount; ++i) {
        if (devTable[i].primaryKey == primaryKey) {
            found = &devTable[i];
        }
    }
    *flags = found != nullptr ? found->flags : 0;
    *flags2 = found != nullptr ? found->flags2 : 0;
}
