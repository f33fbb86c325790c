// The network command layer for a test: its queues and resend store made,
// its state cleared, and a link that keeps every packet the layer sends
// instead of a transport.  Undone when the record goes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct NetcmdSentPacket {
    int32_t player; // -1: broadcast
    bool any;       // sent with the glue's "any" sends
    std::vector<uint8_t> bytes;
};

struct NetcmdTestLayer {
    NetcmdTestLayer();
    ~NetcmdTestLayer();
    NetcmdTestLayer(const NetcmdTestLayer&) = delete;
    NetcmdTestLayer& operator=(const NetcmdTestLayer&) = delete;

    // What the layer sent since the last take, in order; emptied.
    std::vector<NetcmdSentPacket> take();
};

// A sync packet: the header, then the bodies of the commands (each a command
// word and its payload) with commandCount set to their number.
std::vector<uint8_t> netcmdTestSyncPacket(uint32_t number, uint16_t sender,
                                          const std::vector<std::vector<uint8_t>>& commands = {});
// A packet of the type with the header fields and size bytes (the rest zero;
// a size below the header's cuts the header).
std::vector<uint8_t> netcmdTestPacket(uint16_t type, uint16_t sender, uint32_t number, uint32_t size);
// The packet's 16-bit and 32-bit words at offset.
uint16_t netcmdTestWord(const std::vector<uint8_t>& packet, size_t offset);
uint32_t netcmdTestLong(const std::vector<uint8_t>& packet, size_t offset);

// The bytes of a packet file: an optional "HEAD" chunk of the given size (the
// game description when it is 616 bytes), then a "PACK" chunk per packet.
std::vector<uint8_t> netcmdTestRecording(const std::vector<std::vector<uint8_t>>& packets, uint32_t headSize = 0);
// A chunk {tag, size, bytes} of a packet file.
std::vector<uint8_t> netcmdTestChunk(uint32_t tag, uint32_t size, const std::vector<uint8_t>& bytes);
