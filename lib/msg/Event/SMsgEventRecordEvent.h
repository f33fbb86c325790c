// Event messages (small, service 4): one activity record for the service's
// event server.
//
//   4/1 record          the record body
//   4/3 tagged record   u16 tag, then the record body
//
// Record body:
//   u8  presence bits: 0x01 date and time, 0x02 related server,
//       0x04 related client, 0x08 related user (other bits are ignored)
//   u8  detail count d, u8 attachment count a, u16 activity type
//   u32 date and time (seconds since 1970)                      0x01
//   u16 server type, wide logical name, narrow net address      0x02
//   wide client name, narrow net address                        0x04
//   u16 user auth method, u32 user id, wide user name           0x08
//   d details: u16 detail type, u8 data type (0 NUMBER, 1 STRING, 2 DATE),
//       NUMBER: u32 of the number's integer part (truncated toward zero,
//       its low 32 bits); STRING: wide text; DATE: no value
//   a attachments: wide description, u8 content type, u32 size s, s bytes
//
// Details are added as numbers or texts only, so this library never writes
// a DATE detail; one received is refused (code 1007, "DataType: 2"), as is
// any data type above it ("DataType: 3").
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "lib/msg/tmessage.h"

namespace QORMsg {

enum : uint8_t { EVENT_DATA_NUMBER = 0, EVENT_DATA_STRING = 1, EVENT_DATA_DATE = 2 };

struct EventDetail {
    uint16_t detailType = 0;
    uint8_t dataType = EVENT_DATA_NUMBER;
    double number = 0;
    std::u16string text;
};

struct EventAttachment {
    std::u16string description;
    uint8_t contentType = 0;
    std::string body;
};

class SMsgEventRecordEvent : public SmallMessage {
public:
    static constexpr uint16_t kServiceType = 4;
    static constexpr uint16_t kMessageType = 1;
    // The counts travel as u8.
    static constexpr size_t kMaxItems = 255;

    SMsgEventRecordEvent();
    explicit SMsgEventRecordEvent(const SmallMessage& received);
    SMsgEventRecordEvent(const SMsgEventRecordEvent& other) = default;
    SMsgEventRecordEvent& operator=(const SMsgEventRecordEvent& other) = default;
    ~SMsgEventRecordEvent() override;

    std::unique_ptr<TRawMsg> Clone() const override;
    void Decode() override;
    const uint8_t* Encode() override;
    void Dump(std::ostream& out) const override;

    uint16_t ActivityType() const { return mActivityType; }
    void SetActivityType(uint16_t type) { mActivityType = type; }
    bool HasDateTime() const { return mHasDateTime; }
    uint32_t DateTime() const { return mDateTime; }
    void SetDateTime(uint32_t seconds);
    bool HasRelatedServer() const { return mHasServer; }
    uint16_t ServerType() const { return mServerType; }
    const std::u16string& ServerLogicalName() const { return mServerName; }
    const std::string& ServerNetAddress() const { return mServerAddress; }
    void SetRelatedServer(uint16_t type, const std::u16string& logicalName, const std::string& netAddress);
    bool HasRelatedClient() const { return mHasClient; }
    const std::u16string& ClientName() const { return mClientName; }
    const std::string& ClientNetAddress() const { return mClientAddress; }
    void SetRelatedClient(const std::u16string& name, const std::string& netAddress);
    bool HasRelatedUser() const { return mHasUser; }
    uint16_t UserAuthMethod() const { return mUserAuthMethod; }
    uint32_t UserId() const { return mUserId; }
    const std::u16string& UserName() const { return mUserName; }
    void SetRelatedUser(uint16_t authMethod, uint32_t userId, const std::u16string& name);

    const std::vector<EventDetail>& Details() const { return mDetails; }
    // False when the record holds kMaxItems details already.
    bool AddDetail(uint16_t detailType, double number);
    bool AddDetail(uint16_t detailType, const std::u16string& text);
    const std::vector<EventAttachment>& Attachments() const { return mAttachments; }
    bool AddAttachment(const std::u16string& description, uint8_t contentType, const std::string& body);

protected:
    // The received bytes, not yet decoded (for a derived form).
    struct Undecoded {};
    SMsgEventRecordEvent(const SmallMessage& received, Undecoded);
    // The header's types are the derived class's; these read and write the body.
    void ReadRecord();
    void WriteRecord();
    void DumpRecord(std::ostream& out) const;

private:
    uint16_t mActivityType = 0;
    bool mHasDateTime = false, mHasServer = false, mHasClient = false, mHasUser = false;
    uint32_t mDateTime = 0;
    uint16_t mServerType = 0;
    std::u16string mServerName;
    std::string mServerAddress;
    std::u16string mClientName;
    std::string mClientAddress;
    uint16_t mUserAuthMethod = 0;
    uint32_t mUserId = 0;
    std::u16string mUserName;
    std::vector<EventDetail> mDetails;
    std::vector<EventAttachment> mAttachments;
};

class SMsgEventTaggedRecordEvent : public SMsgEventRecordEvent {
public:
    static constexpr uint16_t kMessageType = 3;

    SMsgEventTaggedRecordEvent();
    explicit SMsgEventTaggedRecordEvent(const SmallMessage& received);
    SMsgEventTaggedRecordEvent(const SMsgEventTaggedRecordEvent& other) = default;
    SMsgEventTaggedRecordEvent& operator=(const SMsgEventTaggedRecordEvent& other) = default;
    ~SMsgEventTaggedRecordEvent() override;

    std::unique_ptr<TRawMsg> Clone() const override;
    void Decode() override;
    const uint8_t* Encode() override;
    void Dump(std::ostream& out) const override;

    uint16_t Tag() const { return mTag; }
    void SetTag(uint16_t tag) { mTag = tag; }

private:
    uint16_t mTag = 0;
};

} // namespace QORMsg
