// A packet recording (".pkts") read chunk by chunk, as a playback reads it:
// whatever the bytes, every chunk is a whole "HEAD" of 616 bytes, a whole
// "PACK" of a packet's size, the end, or refused; nothing is read past the
// file or kept.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/mem.h"
#include "net/netcmd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    bytes.push_back(0); // fmemopen needs a buffer of one byte at least
    FILE* stream = fmemopen(bytes.data(), size, "rb");
    if (stream == nullptr) {
        return 0;
    }
    for (;;) {
        const NetcmdChunk chunk = netcmdChunkRead(stream);
        if (chunk.kind == NetcmdChunkKind::End || chunk.kind == NetcmdChunkKind::Bad) {
            break;
        }
        const bool fits = chunk.kind == NetcmdChunkKind::Head
                              ? chunk.size == 616
                              : chunk.size >= NETCMD_HEADER_SIZE && chunk.size <= NETCMD_RECORDED_PACKET_MAX;
        if (!fits) {
            std::abort();
        }
        memRelease(chunk.bytes);
    }
    std::fclose(stream);
    return 0;
}
