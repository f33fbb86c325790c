#include "lib/msg/Routing/MMsgRoutingGroupChange.h"

namespace QORMsg {

static const char* const kSourceFile = "lib\\msg\\Routing\\MMsgRoutingGroupChange";

MMsgRoutingGroupChange::MMsgRoutingGroupChange() : MMsgRoutingClientChange(kMessageType) {}

MMsgRoutingGroupChange::MMsgRoutingGroupChange(const MiniMessage& received)
    : MMsgRoutingClientChange(received, false)
{
    MMsgRoutingGroupChange::Decode();
}

MMsgRoutingGroupChange::~MMsgRoutingGroupChange() = default;

std::unique_ptr<TRawMsg> MMsgRoutingGroupChange::Clone() const
{
    return std::make_unique<MMsgRoutingGroupChange>(*this);
}

void MMsgRoutingGroupChange::Decode()
{
    BeginDecode(kMessageType, "Not a RoutingGroupChange message.", kSourceFile, 84);
    mGroupId = ReadClientId();
    DecodeBody();
}

const uint8_t* MMsgRoutingGroupChange::Encode()
{
    BeginEncode(kMessageType);
    WriteClientId(mGroupId);
    EncodeBody();
    return Bytes();
}

void MMsgRoutingGroupChange::Dump(std::ostream& out) const
{
    MMsgRoutingClientChange::Dump(out);
    out << "  Group Id" << mGroupId << std::endl;
}

MMsgRoutingGroupChangeEx::MMsgRoutingGroupChangeEx() : MMsgRoutingClientChangeEx(kMessageType) {}

MMsgRoutingGroupChangeEx::MMsgRoutingGroupChangeEx(const MiniMessage& received)
    : MMsgRoutingClientChangeEx(received, false)
{
    MMsgRoutingGroupChangeEx::Decode();
}

MMsgRoutingGroupChangeEx::~MMsgRoutingGroupChangeEx() = default;

std::unique_ptr<TRawMsg> MMsgRoutingGroupChangeEx::Clone() const
{
    return std::make_unique<MMsgRoutingGroupChangeEx>(*this);
}

void MMsgRoutingGroupChangeEx::Decode()
{
    BeginDecode(kMessageType, "Not a RoutingGroupChangeEx message.", kSourceFile, 161);
    mGroupId = ReadClientId();
    DecodeBody();
}

const uint8_t* MMsgRoutingGroupChangeEx::Encode()
{
    BeginEncode(kMessageType);
    WriteClientId(mGroupId);
    EncodeBody();
    return Bytes();
}

void MMsgRoutingGroupChangeEx::Dump(std::ostream& out) const
{
    MMsgRoutingClientChangeEx::Dump(out);
    out << "  GroupId: " << mGroupId << std::endl;
}

} // namespace QORMsg
