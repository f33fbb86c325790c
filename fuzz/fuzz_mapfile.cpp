// A map-file packet of the map download taken apart as a receiving machine
// does: whatever the bytes, a packet is refused or names a file under
// "Multiplayer\" that stays inside the data folder and whose bytes lie
// within the packet.
#include <strings.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/file.h"
#include "net/autodownloadmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AutodownloadmapFile file;
    if (!autodownloadmapPacketParse(data, uint32_t(size), &file)) {
        return 0;
    }
    const char* end = reinterpret_cast<const char*>(data + size);
    const size_t length = strnlen(file.path, size_t(end - file.path));
    const bool inside = file.path + length < end && strncasecmp(file.path, "Multiplayer\\", 12) == 0 &&
                        fileNameIsSafe(file.path) && std::strchr(file.path, '/') == nullptr;
    const bool bytesInside =
        file.bytes >= data && file.size <= AUTODOWNLOADMAP_FILE_MAX && size_t(file.bytes - data) + file.size <= size;
    if (!inside || !bytesInside) {
        std::abort();
    }
    return 0;
}
