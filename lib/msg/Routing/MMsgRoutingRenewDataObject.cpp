/*
 * Adds a lifespan to the key handling of the data object base class. Decode and Encode let the
 * base move the link id and data type, then move the lifespan themselves.
 */
#include "lib/msg/Routing/MMsgRoutingRenewDataObject.h"

namespace QORMsg {

static const char* const kSourceFile = "lib\\msg\\Routing\\MMsgRoutingRenewDataObject";

MMsgRoutingRenewDataObject::MMsgRoutingRenewDataObject() : MMsgRoutingBaseDataObject(kMessageType) {}

MMsgRoutingRenewDataObject::MMsgRoutingRenewDataObject(const MiniMessage& received)
    : MMsgRoutingBaseDataObject(received)
{
    MMsgRoutingRenewDataObject::Decode();
}

MMsgRoutingRenewDataObject::~MMsgRoutingRenewDataObject() = default;

std::unique_ptr<TRawMsg> MMsgRoutingRenewDataObject::Clone() const
{
    return std::make_unique<MMsgRoutingRenewDataObject>(*this);
}

void MMsgRoutingRenewDataObject::Decode()
{
    BeginDecode(kMessageType, "Not a RoutingRenewDataObject message.", kSourceFile, 87);
    // The key has a variable length, so the lifespan can be found only after the key has been
    // read; swapping the two would take the link id for the lifespan.
    ReadKey();
    mLifespan = ReadU16();
}

const uint8_t* MMsgRoutingRenewDataObject::Encode()
{
    BeginEncode(kMessageType);
    WriteKey(kSourceFile);
    WriteU16(mLifespan);
    return Bytes();
}

void MMsgRoutingRenewDataObject::Dump(std::ostream& out) const
{
    MMsgRoutingBaseDataObject::Dump(out);
    out << "  Lifespan: " << mLifespan << std::endl;
}

} // namespace QORMsg
