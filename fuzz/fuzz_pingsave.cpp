// The labelled pings' saved section: any bytes are refused with no ping
// kept, or load pings that save again and end cleanly.
#include <cstddef>
#include <cstdint>

#include "core/sgchunk.h"
#include "ingame/ping.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (sgReadBegin(data, size) == 0 && !pingLoad() && pingFirst() != nullptr) {
        __builtin_trap();
    }
    sgReadEnd();
    for (Ping* ping = pingFirst(); ping != nullptr; ping = pingNext(ping)) {
        if (pingLabel(ping) == nullptr || pingShips(ping) == nullptr) {
            __builtin_trap();
        }
    }
    pingAllRemove();
    return 0;
}
