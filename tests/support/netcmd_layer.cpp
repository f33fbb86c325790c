// The network command layer for a test.
#include "netcmd_layer.h"

#include <cstring>
#include <mutex>

#include "net/captain.h"
#include "net/net.h"
#include "net/netcmd.h"
#include "net/netglue.h"

namespace {

// Guards sent. Both keep and take hold this lock, so a packet sent from another thread cannot
// change the list while a test takes it.
std::mutex sentMutex;
std::vector<NetcmdSentPacket> sent;

// The bytes are copied, so a kept packet stays as it was sent whatever the sender does with its
// buffer afterwards.
void keep(int32_t player, const uint8_t* packet, uint32_t size, bool any)
{
    std::lock_guard<std::mutex> lock(sentMutex);
    sent.push_back({player, any, std::vector<uint8_t>(packet, packet + size)});
}

void linkBroadcast(const uint8_t* packet, uint32_t size, bool any)
{
    keep(-1, packet, size, any);
}

void linkSend(int32_t player, const uint8_t* packet, uint32_t size, bool any)
{
    keep(player, packet, size, any);
}

const NetglueLink keepingLink = {linkBroadcast, linkSend};

} // namespace

NetcmdTestLayer::NetcmdTestLayer()
{
    netcmdQueuesCreate();
    netcmdResendStoreInit();
    netcmdDropInit();
    netcmdInit(1);
    netglueSettingsReset();
    netglueLinkSet(&keepingLink);
    // The list belongs to the whole program, not to one layer, so packets left from before this
    // object are dropped here.
    take();
}

NetcmdTestLayer::~NetcmdTestLayer()
{
    // The link and the hook come off first, before the stores and queues under them are freed.
    netglueLinkSet(nullptr);
    netcmdDropScreenHookSet(nullptr);
    netcmdResendStoreFree();
    netcmdInit(0);
    netcmdClose();
    netcmdDropClose();
    netcmdQueuesDestroy();
    netGameReset();
    // A test may have changed this global. It goes to 0, not to the value it had before the layer
    // was made.
    captainDisabled = 0;
    take();
}

std::vector<NetcmdSentPacket> NetcmdTestLayer::take()
{
    std::lock_guard<std::mutex> lock(sentMutex);
    std::vector<NetcmdSentPacket> out;
    // The swap hands the packets over without copying them and leaves sent empty in the same
    // locked step, so no packet is lost or returned twice.
    out.swap(sent);
    return out;
}

std::vector<uint8_t> netcmdTestPacket(uint16_t type, uint16_t sender, uint32_t number, uint32_t size)
{
    // The header is written whole into a local buffer because the packet may be shorter than a
    // header. The copy below then takes only as many bytes as fit.
    uint8_t head[NETCMD_HEADER_SIZE];
    NetPacketHeader header{};
    header.type = type;
    header.sender = sender;
    header.number = number;
    netcmdHeaderWrite(head, header);
    std::vector<uint8_t> packet(size, 0);
    std::memcpy(packet.data(), head, size < NETCMD_HEADER_SIZE ? size : NETCMD_HEADER_SIZE);
    return packet;
}

std::vector<uint8_t> netcmdTestSyncPacket(uint32_t number, uint16_t sender,
                                          const std::vector<std::vector<uint8_t>>& commands)
{
    std::vector<uint8_t> packet = netcmdTestPacket(NETCMD_PKT_SYNC, sender, number, NETCMD_HEADER_SIZE);
    for (const std::vector<uint8_t>& command : commands) {
        packet.insert(packet.end(), command.begin(), command.end());
    }
    // Written after the bodies are appended, since an insert can move the buffer. Three commands
    // store 3 and an empty list stores 0.
    netcmdWrite16(packet.data() + 20, uint16_t(commands.size()));
    return packet;
}

uint16_t netcmdTestWord(const std::vector<uint8_t>& packet, size_t offset)
{
    return netcmdRead16(packet.data() + offset);
}

uint32_t netcmdTestLong(const std::vector<uint8_t>& packet, size_t offset)
{
    return netcmdRead32(packet.data() + offset);
}

// The size is stored as given and not compared with bytes, so a test can build a chunk that states
// another length than it has: size 100 with 4 bytes gives a 12-byte chunk.
std::vector<uint8_t> netcmdTestChunk(uint32_t tag, uint32_t size, const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> chunk(8);
    netcmdWrite32(chunk.data(), tag);
    netcmdWrite32(chunk.data() + 4, size);
    chunk.insert(chunk.end(), bytes.begin(), bytes.end());
    return chunk;
}

// Chunks follow each other without padding. With headSize 0, packets of 30 and 40 bytes give 38 +
// 48 = 86 bytes. A head of another size than the description's stays all zero.
std::vector<uint8_t> netcmdTestRecording(const std::vector<std::vector<uint8_t>>& packets, uint32_t headSize)
{
    std::vector<uint8_t> file;
    if (headSize != 0) {
        std::vector<uint8_t> head(headSize, 0);
        if (headSize == NETGLUE_DESCRIPTION_BYTES) {
            netglueDescriptionEncode(gameDescription, head.data());
        }
        file = netcmdTestChunk(NETCMD_CHUNK_HEAD, headSize, head);
    }
    for (const std::vector<uint8_t>& packet : packets) {
        const std::vector<uint8_t> chunk = netcmdTestChunk(NETCMD_CHUNK_PACK, uint32_t(packet.size()), packet);
        file.insert(file.end(), chunk.begin(), chunk.end());
    }
    return file;
}
