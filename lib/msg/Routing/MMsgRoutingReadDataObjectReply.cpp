#include "lib/msg/Routing/MMsgRoutingReadDataObjectReply.h"

#include "lib/msg/MsgFields.h"

namespace QORMsg {

static const char* const kSourceFile = "lib\\msg\\Routing\\MMsgRoutingReadDataObjectReply";

MMsgRoutingReadDataObjectReply::DataObjectWithIds::~DataObjectWithIds() = default;

bool MMsgRoutingReadDataObjectReply::DataObjectLess::operator()(const DataObjectWithIds& a,
                                                                 const DataObjectWithIds& b) const
{
    int order = a.Compare(b, false);
    return order != 0 ? order < 0 : a.LinkId() < b.LinkId();
}

MMsgRoutingReadDataObjectReply::MMsgRoutingReadDataObjectReply() : MMsgRoutingStatusReply(kMessageType) {}

MMsgRoutingReadDataObjectReply::MMsgRoutingReadDataObjectReply(const MiniMessage& received)
    : MMsgRoutingStatusReply(received, false)
{
    MMsgRoutingReadDataObjectReply::Decode();
}

MMsgRoutingReadDataObjectReply::~MMsgRoutingReadDataObjectReply() = default;

std::unique_ptr<TRawMsg> MMsgRoutingReadDataObjectReply::Clone() const
{
    return std::make_unique<MMsgRoutingReadDataObjectReply>(*this);
}

void MMsgRoutingReadDataObjectReply::Decode()
{
    BeginDecode(kMessageType, "Not a RoutingReadDataObjectReply message.", kSourceFile, 98);
    SetStatus(int16_t(ReadU16()));
    uint16_t count = ReadU16();
    mObjects.clear();
    for (uint32_t i = 0; i < count; ++i) {
        DataObjectWithIds object;
        object.SetLinkId(ReadClientId());
        object.SetOwnerId(ReadClientId());
        std::string text;
        ReadShortBytes(*this, text);
        object.SetDataType(text);
        ReadNarrowString(text);
        object.SetData(text);
        mObjects.insert(std::move(object));
    }
}

const uint8_t* MMsgRoutingReadDataObjectReply::Encode()
{
    BeginEncode(kMessageType);
    WriteU16(uint16_t(Status()));
    CheckLengthField(*this, mObjects.size(), 0xFFFF, kSourceFile, "Data object list");
    WriteU16(uint16_t(mObjects.size()));
    for (const DataObjectWithIds& object : mObjects) {
        WriteClientId(object.LinkId());
        WriteClientId(object.OwnerId());
        WriteShortBytes(*this, object.DataType(), kSourceFile, "Data type");
        WriteLongBytes(*this, object.Data(), kSourceFile, "Data");
    }
    return Bytes();
}

void MMsgRoutingReadDataObjectReply::Dump(std::ostream& out) const
{
    DumpStatus(out);
    out << "  Data Object List: ";
    for (const DataObjectWithIds& object : mObjects) {
        out << " * Link: " << object.LinkId() << ", Owner: " << object.OwnerId() << ", Type: ";
        DumpBytes(out, object.DataType());
        out << ", Data: ";
        DumpBytes(out, object.Data());
    }
}

} // namespace QORMsg
