/*
 * Carries a subscription request: the key handled by the data object base class, followed by one
 * byte with two independent choices. The receiving constructor decodes at once, and Encode writes
 * what Decode reads.
 */
#include "lib/msg/Routing/MMsgRoutingSubscribeDataObject.h"

namespace QORMsg {

static const char* const kSourceFile = "lib\\msg\\Routing\\MMsgRoutingSubscribeDataObject";

enum : uint8_t { kExact = 1, kGroup = 2 };

MMsgRoutingSubscribeDataObject::MMsgRoutingSubscribeDataObject() : MMsgRoutingBaseDataObject(kMessageType) {}

MMsgRoutingSubscribeDataObject::MMsgRoutingSubscribeDataObject(const MiniMessage& received)
    : MMsgRoutingBaseDataObject(received)
{
    MMsgRoutingSubscribeDataObject::Decode();
}

MMsgRoutingSubscribeDataObject::~MMsgRoutingSubscribeDataObject() = default;

std::unique_ptr<TRawMsg> MMsgRoutingSubscribeDataObject::Clone() const
{
    return std::make_unique<MMsgRoutingSubscribeDataObject>(*this);
}

void MMsgRoutingSubscribeDataObject::Decode()
{
    BeginDecode(kMessageType, "Not a RoutingSubscribeDataObject message.", kSourceFile, 95);
    ReadKey();
    // A clear bit is a choice too: 2 means recursive and group, 0 means recursive and members.
    // Higher bits are ignored.
    uint8_t flags = ReadU8();
    mExact = (flags & kExact) != 0;
    mGroup = (flags & kGroup) != 0;
}

const uint8_t* MMsgRoutingSubscribeDataObject::Encode()
{
    BeginEncode(kMessageType);
    WriteKey(kSourceFile);
    // A message left at its defaults has both flags set and sends 3.
    WriteU8(uint8_t((mExact ? kExact : 0) | (mGroup ? kGroup : 0)));
    return Bytes();
}

void MMsgRoutingSubscribeDataObject::Dump(std::ostream& out) const
{
    MMsgRoutingBaseDataObject::Dump(out);
    out << "  Exact/Recursive: " << (mExact ? "exact" : "recursive") << std::endl;
    out << "  Group/Members: " << (mGroup ? "group" : "members") << std::endl;
}

} // namespace QORMsg
