/*
 * Extends the send data message with a chat type, placed between the flags and the text. It reuses
 * the base's field helpers but runs its own Decode and Encode, because the extra byte sits in the
 * middle of the base's layout.
 */
#include "lib/msg/Routing/MMsgRoutingSendChat.h"

namespace QORMsg {

MMsgRoutingSendChat::MMsgRoutingSendChat() : MMsgRoutingSendData(kMessageType) {}

MMsgRoutingSendChat::MMsgRoutingSendChat(const MiniMessage& received) : MMsgRoutingSendData(received, false)
{
    MMsgRoutingSendChat::Decode();
}

MMsgRoutingSendChat::~MMsgRoutingSendChat() = default;

std::unique_ptr<TRawMsg> MMsgRoutingSendChat::Clone() const
{
    return std::make_unique<MMsgRoutingSendChat>(*this);
}

void MMsgRoutingSendChat::Decode()
{
    BeginDecode(kMessageType, "Not a RoutingSendChat message.", "lib\\msg\\Routing\\MMsgRoutingSendChat", 93);
    ReadFlagsByte();
    mChatType = ReadU8();
    ReadDataField();
    ClearAddressees();
    ReadAddressees(*this);
}

const uint8_t* MMsgRoutingSendChat::Encode()
{
    BeginEncode(kMessageType);
    WriteU8(FlagsByte());
    // The cast keeps the low byte: a chat type of 300 goes out as 44, and -1 reads back as 255.
    WriteU8(uint8_t(mChatType));
    WriteDataField();
    WriteAddressees(*this);
    return Bytes();
}

void MMsgRoutingSendChat::Dump(std::ostream& out) const
{
    MMsgRoutingSendData::Dump(out);
    out << "  ChatType:" << mChatType << std::endl;
}

} // namespace QORMsg
