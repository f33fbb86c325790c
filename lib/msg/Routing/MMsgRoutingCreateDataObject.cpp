#include "lib/msg/Routing/MMsgRoutingCreateDataObject.h"

#include "lib/msg/MsgFields.h"

namespace QORMsg {

static const char* const kSourceFile = "lib\\msg\\Routing\\MMsgRoutingCreateDataObject";

MMsgRoutingCreateDataObject::MMsgRoutingCreateDataObject() : MMsgRoutingBaseDataObject(kMessageType) {}

MMsgRoutingCreateDataObject::MMsgRoutingCreateDataObject(const MiniMessage& received)
    : MMsgRoutingBaseDataObject(received)
{
    MMsgRoutingCreateDataObject::Decode();
}

MMsgRoutingCreateDataObject::~MMsgRoutingCreateDataObject() = default;

std::unique_ptr<TRawMsg> MMsgRoutingCreateDataObject::Clone() const
{
    return std::make_unique<MMsgRoutingCreateDataObject>(*this);
}

void MMsgRoutingCreateDataObject::Decode()
{
    BeginDecode(kMessageType, "Not a RoutingCreateDataObject message.", kSourceFile, 100);
    SetLinkId(ReadClientId());
    mOwnerId = ReadClientId();
    mLifespan = ReadU16();
    ReadDataType();
    ReadNarrowString(mData);
}

const uint8_t* MMsgRoutingCreateDataObject::Encode()
{
    BeginEncode(kMessageType);
    WriteClientId(LinkId());
    WriteClientId(mOwnerId);
    WriteU16(mLifespan);
    WriteDataType(kSourceFile);
    WriteLongBytes(*this, mData, kSourceFile, "Data");
    return Bytes();
}

void MMsgRoutingCreateDataObject::Dump(std::ostream& out) const
{
    MMsgRoutingBaseDataObject::Dump(out);
    out << "  Owner Id: " << mOwnerId << std::endl;
    out << "  Lifespan: " << mLifespan << std::endl;
    out << "  Data: ";
    DumpBytes(out, mData);
    out << std::endl;
}

} // namespace QORMsg
