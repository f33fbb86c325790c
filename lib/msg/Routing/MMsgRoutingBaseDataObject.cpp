#include "lib/msg/Routing/MMsgRoutingBaseDataObject.h"

#include "lib/msg/MsgFields.h"

namespace QORMsg {

MMsgRoutingBaseDataObject::MMsgRoutingBaseDataObject(uint8_t messageType) : RoutingServerMessage(messageType) {}

MMsgRoutingBaseDataObject::MMsgRoutingBaseDataObject(const MiniMessage& received) : RoutingServerMessage(received)
{
}

MMsgRoutingBaseDataObject::~MMsgRoutingBaseDataObject() = default;

void MMsgRoutingBaseDataObject::WriteDataType(const char* file)
{
    WriteShortBytes(*this, mDataType, file, "Data type");
}

void MMsgRoutingBaseDataObject::ReadDataType()
{
    ReadShortBytes(*this, mDataType);
}

void MMsgRoutingBaseDataObject::WriteKey(const char* file)
{
    WriteClientId(mLinkId);
    WriteDataType(file);
}

void MMsgRoutingBaseDataObject::ReadKey()
{
    mLinkId = ReadClientId();
    ReadDataType();
}

void MMsgRoutingBaseDataObject::Dump(std::ostream& out) const
{
    MiniMessage::Dump(out);
    out << "  Link Id: " << mLinkId << std::endl;
    out << "  Data Type: ";
    DumpBytes(out, mDataType);
    out << std::endl;
}

} // namespace QORMsg
