#include "lib/msg/Routing/MMsgRoutingPeerDataMultiple.h"

#include "lib/msg/MsgFields.h"

namespace QORMsg {

static const char* const kSourceFile = "lib\\msg\\Routing\\MMsgRoutingPeerDataMultiple";

MMsgRoutingPeerDataMultiple::MMsgRoutingPeerDataMultiple() : RoutingServerMessage(kMessageType) {}

MMsgRoutingPeerDataMultiple::MMsgRoutingPeerDataMultiple(const MiniMessage& received)
    : RoutingServerMessage(received)
{
    MMsgRoutingPeerDataMultiple::Decode();
}

MMsgRoutingPeerDataMultiple::~MMsgRoutingPeerDataMultiple() = default;

std::unique_ptr<TRawMsg> MMsgRoutingPeerDataMultiple::Clone() const
{
    return std::make_unique<MMsgRoutingPeerDataMultiple>(*this);
}

void MMsgRoutingPeerDataMultiple::Decode()
{
    BeginDecode(kMessageType, "Not a RoutingPeerDataMultiple message.", kSourceFile, 96);
    uint8_t count = ReadU8();
    mEntries.clear();
    for (uint32_t i = 0; i < count; ++i) {
        PeerDataEntry entry;
        entry.sender = ReadClientId();
        ReadNarrowString(entry.data);
        mEntries.push_back(std::move(entry));
    }
}

const uint8_t* MMsgRoutingPeerDataMultiple::Encode()
{
    BeginEncode(kMessageType);
    CheckLengthField(*this, mEntries.size(), 0xFF, kSourceFile, "Entry list");
    WriteU8(uint8_t(mEntries.size()));
    for (const PeerDataEntry& entry : mEntries) {
        WriteClientId(entry.sender);
        WriteLongBytes(*this, entry.data, kSourceFile, "Data");
    }
    return Bytes();
}

void MMsgRoutingPeerDataMultiple::Dump(std::ostream& out) const
{
    MiniMessage::Dump(out);
    out << "  MessageList: ";
    for (const PeerDataEntry& entry : mEntries) {
        out << " * Sender: " << entry.sender << ", Data: ";
        DumpBytes(out, entry.data);
    }
}

} // namespace QORMsg
