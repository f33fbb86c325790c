#include "lib/msg/Routing/MMsgRoutingDeleteDataObject.h"

namespace QORMsg {

static const char* const kSourceFile = "lib\\msg\\Routing\\MMsgRoutingDeleteDataObject";

MMsgRoutingDeleteDataObject::MMsgRoutingDeleteDataObject() : MMsgRoutingBaseDataObject(kMessageType) {}

MMsgRoutingDeleteDataObject::MMsgRoutingDeleteDataObject(const MiniMessage& received)
    : MMsgRoutingBaseDataObject(received)
{
    MMsgRoutingDeleteDataObject::Decode();
}

MMsgRoutingDeleteDataObject::~MMsgRoutingDeleteDataObject() = default;

std::unique_ptr<TRawMsg> MMsgRoutingDeleteDataObject::Clone() const
{
    return std::make_unique<MMsgRoutingDeleteDataObject>(*this);
}

void MMsgRoutingDeleteDataObject::Decode()
{
    BeginDecode(kMessageType, "Not a RoutingDeleteDataObject message.", kSourceFile, 72);
    ReadKey();
}

const uint8_t* MMsgRoutingDeleteDataObject::Encode()
{
    BeginEncode(kMessageType);
    WriteKey(kSourceFile);
    return Bytes();
}

} // namespace QORMsg
