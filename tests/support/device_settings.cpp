/*
 * Lists the devices only long enough to take the list's CRC, then frees them.
 */
#include "device_settings.h"

#include "render/rdev.h"

std::string systemLibrarySettings()
{
    rdevEnumerate();
    const uint32_t crc = rdevListCRC();
    rdevListFree();
    return "string glToSelect opengl32.dll\ndword deviceCRC " + std::to_string(crc) + "\n";
}
