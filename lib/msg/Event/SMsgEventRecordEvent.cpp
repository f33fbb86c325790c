#include "lib/msg/Event/SMsgEventRecordEvent.h"

#include <cmath>
#include <ctime>

#include "lib/common/StringConv.h"
#include "lib/msg/MsgFields.h"

namespace QORMsg {

static const char* const kRecordSource = "lib\\msg\\Event\\SMsgEventRecordEvent";
static const char* const kTaggedSource = "lib\\msg\\Event\\SMsgEventTaggedRecordEvent";
// A detail whose data type cannot be read.
static constexpr int32_t kCodeBadDataType = 1007;

namespace {

enum : uint8_t { kHasDate = 0x01, kHasServer = 0x02, kHasClient = 0x04, kHasUser = 0x08 };

// The low 32 bits of the integer part, truncated toward zero; 0 for a value
// that has none.
uint32_t eventNumberBits(double number)
{
    if (!std::isfinite(number) || std::fabs(number) >= 9.2e18) {
        return 0;
    }
    return uint32_t(uint64_t(int64_t(std::trunc(number))));
}

const char* yesNo(bool flag)
{
    return flag ? "yes" : "no";
}

std::string narrow(const std::u16string& text)
{
    return QORCommon::WStringToString(text);
}

} // namespace

SMsgEventRecordEvent::SMsgEventRecordEvent()
{
    SetServiceType(kServiceType);
    SetMessageType(kMessageType);
}

SMsgEventRecordEvent::SMsgEventRecordEvent(const SmallMessage& received) : SmallMessage(received)
{
    SMsgEventRecordEvent::Decode();
}

SMsgEventRecordEvent::SMsgEventRecordEvent(const SmallMessage& received, Undecoded) : SmallMessage(received) {}

SMsgEventRecordEvent::~SMsgEventRecordEvent() = default;

std::unique_ptr<TRawMsg> SMsgEventRecordEvent::Clone() const
{
    return std::make_unique<SMsgEventRecordEvent>(*this);
}

void SMsgEventRecordEvent::SetDateTime(uint32_t seconds)
{
    mHasDateTime = true;
    mDateTime = seconds;
}

void SMsgEventRecordEvent::SetRelatedServer(uint16_t type, const std::u16string& logicalName,
                                            const std::string& netAddress)
{
    mHasServer = true;
    mServerType = type;
    mServerName = logicalName;
    mServerAddress = netAddress;
}

void SMsgEventRecordEvent::SetRelatedClient(const std::u16string& name, const std::string& netAddress)
{
    mHasClient = true;
    mClientName = name;
    mClientAddress = netAddress;
}

void SMsgEventRecordEvent::SetRelatedUser(uint16_t authMethod, uint32_t userId, const std::u16string& name)
{
    mHasUser = true;
    mUserAuthMethod = authMethod;
    mUserId = userId;
    mUserName = name;
}

bool SMsgEventRecordEvent::AddDetail(uint16_t detailType, double number)
{
    if (mDetails.size() >= kMaxItems) {
        return false;
    }
    mDetails.push_back({detailType, EVENT_DATA_NUMBER, number, {}});
    return true;
}

bool SMsgEventRecordEvent::AddDetail(uint16_t detailType, const std::u16string& text)
{
    if (mDetails.size() >= kMaxItems) {
        return false;
    }
    mDetails.push_back({detailType, EVENT_DATA_STRING, 0, text});
    return true;
}

bool SMsgEventRecordEvent::AddAttachment(const std::u16string& description, uint8_t contentType,
                                         const std::string& body)
{
    if (mAttachments.size() >= kMaxItems) {
        return false;
    }
    mAttachments.push_back({description, contentType, body});
    return true;
}

void SMsgEventRecordEvent::Decode()
{
    DecodeHeader(*this, kServiceType, kMessageType, "Not a EventRecordEvent message.", kRecordSource, __LINE__);
    ReadRecord();
}

const uint8_t* SMsgEventRecordEvent::Encode()
{
    EncodeHeader(*this, kServiceType, kMessageType);
    WriteRecord();
    return Bytes();
}

void SMsgEventRecordEvent::ReadRecord()
{
    const uint8_t presence = ReadU8();
    mHasDateTime = presence & kHasDate;
    mHasServer = presence & kHasServer;
    mHasClient = presence & kHasClient;
    mHasUser = presence & kHasUser;
    const uint8_t details = ReadU8();
    const uint8_t attachments = ReadU8();
    mActivityType = ReadU16();
    mDateTime = mHasDateTime ? ReadU32() : 0;
    if (mHasServer) {
        mServerType = ReadU16();
        ReadWideString(mServerName);
        ReadNarrowString(mServerAddress);
    }
    if (mHasClient) {
        ReadWideString(mClientName);
        ReadNarrowString(mClientAddress);
    }
    if (mHasUser) {
        mUserAuthMethod = ReadU16();
        mUserId = ReadU32();
        ReadWideString(mUserName);
    }
    mDetails.clear();
    for (uint8_t i = 0; i < details; ++i) {
        EventDetail detail;
        detail.detailType = ReadU16();
        detail.dataType = ReadU8();
        if (detail.dataType == EVENT_DATA_NUMBER) {
            detail.number = double(ReadU32());
        } else if (detail.dataType == EVENT_DATA_STRING) {
            ReadWideString(detail.text);
        } else {
            const char* text = detail.dataType == EVENT_DATA_DATE ? "DataType: 2" : "DataType: 3";
            throw BadMsgException(kCodeBadDataType, __LINE__, kRecordSource, text);
        }
        mDetails.push_back(detail);
    }
    mAttachments.clear();
    for (uint8_t i = 0; i < attachments; ++i) {
        EventAttachment attachment;
        ReadWideString(attachment.description);
        attachment.contentType = ReadU8();
        const uint32_t size = ReadU32();
        const uint8_t* body = ReadBytes(size);
        attachment.body.assign(reinterpret_cast<const char*>(body), size);
        mAttachments.push_back(attachment);
    }
}

void SMsgEventRecordEvent::WriteRecord()
{
    WriteU8(uint8_t((mHasDateTime ? kHasDate : 0) | (mHasServer ? kHasServer : 0) | (mHasClient ? kHasClient : 0) |
                    (mHasUser ? kHasUser : 0)));
    WriteU8(uint8_t(mDetails.size()));
    WriteU8(uint8_t(mAttachments.size()));
    WriteU16(mActivityType);
    if (mHasDateTime) {
        WriteU32(mDateTime);
    }
    if (mHasServer) {
        WriteU16(mServerType);
        WriteWideField(*this, mServerName, kRecordSource, "ServerLogicalName");
        WriteLongBytes(*this, mServerAddress, kRecordSource, "ServerNetAddress");
    }
    if (mHasClient) {
        WriteWideField(*this, mClientName, kRecordSource, "ClientName");
        WriteLongBytes(*this, mClientAddress, kRecordSource, "ClientNetAddress");
    }
    if (mHasUser) {
        WriteU16(mUserAuthMethod);
        WriteU32(mUserId);
        WriteWideField(*this, mUserName, kRecordSource, "UserName");
    }
    for (const EventDetail& detail : mDetails) {
        WriteU16(detail.detailType);
        WriteU8(detail.dataType);
        if (detail.dataType == EVENT_DATA_NUMBER) {
            WriteU32(eventNumberBits(detail.number));
        } else {
            WriteWideField(*this, detail.text, kRecordSource, "Detail");
        }
    }
    for (const EventAttachment& attachment : mAttachments) {
        WriteWideField(*this, attachment.description, kRecordSource, "AttachmentDescription");
        WriteU8(attachment.contentType);
        WriteU32(uint32_t(attachment.body.size()));
        WriteBytes(uint32_t(attachment.body.size()), attachment.body.data());
    }
}

void SMsgEventRecordEvent::Dump(std::ostream& out) const
{
    SmallMessage::Dump(out);
    DumpRecord(out);
}

void SMsgEventRecordEvent::DumpRecord(std::ostream& out) const
{
    out << "  ActivityType: " << mActivityType << "\n";
    out << "  HasRelatedServer: " << yesNo(mHasServer) << "\n";
    out << "  HasRelatedClient: " << yesNo(mHasClient) << "\n";
    out << "  HasRelatedUser: " << yesNo(mHasUser) << "\n";
    out << "  HasDateTime: " << yesNo(mHasDateTime) << "\n";
    out << "  NumDetailList: " << mDetails.size() << "\n";
    out << "  NumAttachmentList: " << mAttachments.size() << "\n";
    out << "  ActivityDateTime: ";
    if (!mHasDateTime) {
        out << "DEFAULT";
    } else {
        const std::time_t when = std::time_t(mDateTime);
        std::tm local{};
        char text[32];
        if (localtime_r(&when, &local) && std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &local)) {
            out << text;
        } else {
            out << "Invalid value";
        }
    }
    out << "\n";
    if (mHasServer) {
        out << "  ServerType: " << mServerType << "\n";
        out << "  ServerLogicalName: " << narrow(mServerName) << "\n";
        out << "  ServerNetAddress: " << mServerAddress.size() << " bytes\n";
    }
    if (mHasClient) {
        out << "  ClientName: " << narrow(mClientName) << "\n";
        out << "  ClientNetAddress: " << mClientAddress.size() << " bytes\n";
    }
    if (mHasUser) {
        out << "  UserAuthMethod: " << mUserAuthMethod << "\n";
        out << "  UserId: " << mUserId << "\n";
        out << "  UserName: " << narrow(mUserName) << "\n";
    }
    int number = 1;
    for (const EventDetail& detail : mDetails) {
        out << "Detail #" << number++ << ":"
            << "\n\tDetail Type: " << detail.detailType << "\n\tData Type: "
            << (detail.dataType == EVENT_DATA_NUMBER ? "NUMBER" : "STRING") << "\n\tValue: ";
        if (detail.dataType == EVENT_DATA_NUMBER) {
            out << eventNumberBits(detail.number);
        } else {
            out << narrow(detail.text);
        }
        out << "\n";
    }
    number = 1;
    for (const EventAttachment& attachment : mAttachments) {
        out << "Attachment #" << number++ << ":"
            << "\n\tSize: " << attachment.body.size() << "\n\tDescription: " << narrow(attachment.description)
            << "\n\tContentType: " << int(attachment.contentType) << "\n\tBody: " << attachment.body.size()
            << " bytes\n";
    }
}

SMsgEventTaggedRecordEvent::SMsgEventTaggedRecordEvent()
{
    SetMessageType(kMessageType);
}

SMsgEventTaggedRecordEvent::SMsgEventTaggedRecordEvent(const SmallMessage& received)
    : SMsgEventRecordEvent(received, Undecoded{})
{
    SMsgEventTaggedRecordEvent::Decode();
}

SMsgEventTaggedRecordEvent::~SMsgEventTaggedRecordEvent() = default;

std::unique_ptr<TRawMsg> SMsgEventTaggedRecordEvent::Clone() const
{
    return std::make_unique<SMsgEventTaggedRecordEvent>(*this);
}

void SMsgEventTaggedRecordEvent::Decode()
{
    DecodeHeader(*this, kServiceType, kMessageType, "Not a EventTaggedRecordEvent message.", kTaggedSource,
                 __LINE__);
    mTag = ReadU16();
    ReadRecord();
}

const uint8_t* SMsgEventTaggedRecordEvent::Encode()
{
    EncodeHeader(*this, kServiceType, kMessageType);
    WriteU16(mTag);
    WriteRecord();
    return Bytes();
}

void SMsgEventTaggedRecordEvent::Dump(std::ostream& out) const
{
    SmallMessage::Dump(out);
    out << "  Tag: " << mTag << "\n";
    DumpRecord(out);
}

} // namespace QORMsg
