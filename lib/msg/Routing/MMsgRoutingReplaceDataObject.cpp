/*
 * Carries new contents for an existing data object. The base class moves the key that names the
 * object, and this class moves the bytes that follow it, in the same order both ways.
 */
#include "lib/msg/Routing/MMsgRoutingReplaceDataObject.h"

#include "lib/msg/MsgFields.h"

namespace QORMsg {

static const char* const kSourceFile = "lib\\msg\\Routing\\MMsgRoutingReplaceDataObject";

MMsgRoutingReplaceDataObject::MMsgRoutingReplaceDataObject() : MMsgRoutingBaseDataObject(kMessageType) {}

MMsgRoutingReplaceDataObject::MMsgRoutingReplaceDataObject(const MiniMessage& received)
    : MMsgRoutingBaseDataObject(received)
{
    MMsgRoutingReplaceDataObject::Decode();
}

MMsgRoutingReplaceDataObject::~MMsgRoutingReplaceDataObject() = default;

std::unique_ptr<TRawMsg> MMsgRoutingReplaceDataObject::Clone() const
{
    return std::make_unique<MMsgRoutingReplaceDataObject>(*this);
}

void MMsgRoutingReplaceDataObject::Decode()
{
    BeginDecode(kMessageType, "Not a RoutingReplaceDataObject message.", kSourceFile, 88);
    ReadKey();
    ReadNarrowString(mNewData);
}

const uint8_t* MMsgRoutingReplaceDataObject::Encode()
{
    BeginEncode(kMessageType);
    WriteKey(kSourceFile);
    // The count in front of the bytes is a u16, so the field can describe at most 65535 bytes.
    // Empty data still takes the two count bytes.
    WriteLongBytes(*this, mNewData, kSourceFile, "Data");
    return Bytes();
}

void MMsgRoutingReplaceDataObject::Dump(std::ostream& out) const
{
    MMsgRoutingBaseDataObject::Dump(out);
    out << "  New Data: ";
    DumpBytes(out, mNewData);
    out << std::endl;
}

} // namespace QORMsg
