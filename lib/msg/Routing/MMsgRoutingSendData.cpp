/*
 * Carries data together with the list of clients it concerns. Reading and writing of the flags and
 * the data are split into helpers, so that a derived message can put fields of its own between
 * them while keeping the same encoding. The addressees come last in both directions.
 */
#include "lib/msg/Routing/MMsgRoutingSendData.h"

#include "lib/msg/MsgFields.h"

namespace QORMsg {

static const char* const kSourceFile = "lib\\msg\\Routing\\MMsgRoutingSendData";

enum : uint8_t { kSendReply = 1, kInclude = 2 };

MMsgRoutingSendData::MMsgRoutingSendData() : RoutingServerMessage(kMessageType) {}

MMsgRoutingSendData::MMsgRoutingSendData(uint8_t messageType) : RoutingServerMessage(messageType) {}

MMsgRoutingSendData::MMsgRoutingSendData(const MiniMessage& received) : MMsgRoutingSendData(received, true) {}

MMsgRoutingSendData::MMsgRoutingSendData(const MiniMessage& received, bool decode) : RoutingServerMessage(received)
{
    // A derived class passes false, since this Decode checks for this class's type and layout. The
    // qualified call runs this version, as the derived part is not built yet.
    if (decode) {
        MMsgRoutingSendData::Decode();
    }
}

MMsgRoutingSendData::~MMsgRoutingSendData() = default;

std::unique_ptr<TRawMsg> MMsgRoutingSendData::Clone() const
{
    return std::make_unique<MMsgRoutingSendData>(*this);
}

uint8_t MMsgRoutingSendData::FlagsByte() const
{
    // Both flags set give 3, a reply request alone gives 1. The include flag is inherited state,
    // the reply flag is a member here.
    return uint8_t((mSendReply ? kSendReply : 0) | (IncludeFlag() ? kInclude : 0));
}

void MMsgRoutingSendData::ReadFlagsByte()
{
    uint8_t flags = ReadU8();
    mSendReply = (flags & kSendReply) != 0;
    SetIncludeFlag((flags & kInclude) != 0);
}

void MMsgRoutingSendData::WriteDataField()
{
    WriteLongBytes(*this, mData, kSourceFile, "Data");
}

void MMsgRoutingSendData::ReadDataField()
{
    ReadNarrowString(mData);
}

void MMsgRoutingSendData::Decode()
{
    BeginDecode(kMessageType, "Not a RoutingSendData message.", kSourceFile, 95);
    ReadFlagsByte();
    ReadDataField();
    // Drops the ids of an earlier Decode before the new ones are read. The ids have no count and
    // run to the end of the message, so nothing can be read after them.
    ClearAddressees();
    ReadAddressees(*this);
}

const uint8_t* MMsgRoutingSendData::Encode()
{
    BeginEncode(kMessageType);
    WriteU8(FlagsByte());
    WriteDataField();
    WriteAddressees(*this);
    return Bytes();
}

void MMsgRoutingSendData::Dump(std::ostream& out) const
{
    DumpAddressees(out);
    out << "  SendReply?:" << (mSendReply ? "yes" : "no") << std::endl;
    out << "  Data: ";
    DumpBytes(out, mData);
    out << std::endl;
}

} // namespace QORMsg
