#include "lib/msg/Routing/MMsgRoutingPeerChat.h"

#include "lib/msg/MsgFields.h"

namespace QORMsg {

static const char* const kSourceFile = "lib\\msg\\Routing\\MMsgRoutingPeerChat";

enum : uint8_t { kInclude = 2 };

MMsgRoutingPeerChat::MMsgRoutingPeerChat() : MMsgRoutingPeerData(kMessageType) {}

MMsgRoutingPeerChat::MMsgRoutingPeerChat(const MiniMessage& received) : MMsgRoutingPeerData(received, false)
{
    MMsgRoutingPeerChat::Decode();
}

MMsgRoutingPeerChat::~MMsgRoutingPeerChat() = default;

std::unique_ptr<TRawMsg> MMsgRoutingPeerChat::Clone() const
{
    return std::make_unique<MMsgRoutingPeerChat>(*this);
}

void MMsgRoutingPeerChat::Decode()
{
    BeginDecode(kMessageType, "Not a RoutingPeerChat message.", kSourceFile, 105);
    SetSender(ReadClientId());
    SetIncludeFlag((ReadU8() & kInclude) != 0);
    mChatType = ReadU8();
    ReadNarrowString(MutableData());
    ClearAddressees();
    ReadAddressees(*this);
}

const uint8_t* MMsgRoutingPeerChat::Encode()
{
    BeginEncode(kMessageType);
    WriteClientId(Sender());
    WriteU8(IncludeFlag() ? kInclude : 0);
    WriteU8(uint8_t(mChatType));
    WriteLongBytes(*this, Data(), kSourceFile, "Data");
    WriteAddressees(*this);
    return Bytes();
}

void MMsgRoutingPeerChat::Dump(std::ostream& out) const
{
    DumpSenderAndData(out);
    out << "  ChatType: " << mChatType << std::endl;
    DumpAddressees(out);
}

} // namespace QORMsg
