// Routing messages 7 and 23: a client arrived at or left the routing server.
//
// 7 client change:     u16 client id; u8 reason
// 23 client change ex: u16 client id; u8 reason; u16 name byte count n;
//                      n bytes; block table and block bodies (ClientInfoBlocks.h)
//
// Reasons: 0 voluntary disconnect, 1 connection failure or dead-client
// time-out, 128 new client.  Readers take bit 7 as an arrival.
#pragma once
#include <string>

#include "lib/msg/Routing/RoutingServerMessage.h"

namespace QORMsg {

class MMsgRoutingClientChange : public RoutingServerMessage {
public:
    static constexpr uint8_t kMessageType = 7;

    enum : uint8_t { kReasonVoluntary = 0, kReasonConnectionFailure = 1, kReasonNewClient = 128 };

    MMsgRoutingClientChange();
    // decode false: a derived class decodes once with its own Decode.
    explicit MMsgRoutingClientChange(const MiniMessage& received, bool decode = true);
    MMsgRoutingClientChange(const MMsgRoutingClientChange& other) = default;
    MMsgRoutingClientChange& operator=(const MMsgRoutingClientChange& other) = default;
    ~MMsgRoutingClientChange() override;

    std::unique_ptr<TRawMsg> Clone() const override;
    void Decode() override;
    const uint8_t* Encode() override;
    void Dump(std::ostream& out) const override;
    // The fields after the message's own leading ones.
    virtual void EncodeBody();
    virtual void DecodeBody();

    uint16_t ClientId() const { return mClientId; }
    void SetClientId(uint16_t id) { mClientId = id; }
    uint8_t Reason() const { return mReason; }
    void SetReason(uint8_t reason) { mReason = reason; }
    bool IsArrival() const { return (mReason & kReasonNewClient) != 0; }

protected:
    explicit MMsgRoutingClientChange(uint8_t messageType);

private:
    uint16_t mClientId = 0;
    uint8_t mReason = 0;
};

class MMsgRoutingClientChangeEx : public MMsgRoutingClientChange {
public:
    static constexpr uint8_t kMessageType = 23;

    MMsgRoutingClientChangeEx();
    explicit MMsgRoutingClientChangeEx(const MiniMessage& received, bool decode = true);
    MMsgRoutingClientChangeEx(const MMsgRoutingClientChangeEx& other) = default;
    MMsgRoutingClientChangeEx& operator=(const MMsgRoutingClientChangeEx& other) = default;
    ~MMsgRoutingClientChangeEx() override;

    std::unique_ptr<TRawMsg> Clone() const override;
    void Decode() override;
    const uint8_t* Encode() override;
    void Dump(std::ostream& out) const override;
    void EncodeBody() override;
    void DecodeBody() override;

    const std::string& ClientName() const { return mClientName; }
    void SetClientName(const std::string& name) { mClientName = name; }
    // The u32 as it travels: its low byte is the first octet.
    uint32_t IpAddress() const { return mIpAddress; }
    void SetIpAddress(uint32_t address) { mIpAddress = address; }
    uint32_t UserId() const { return mUserId; }
    void SetUserId(uint32_t id) { mUserId = id; }
    uint32_t CommunityId() const { return mCommunityId; }
    void SetCommunityId(uint32_t id) { mCommunityId = id; }
    uint16_t TrustLevel() const { return mTrustLevel; }
    void SetTrustLevel(uint16_t level) { mTrustLevel = level; }
    bool AddressPresent() const { return mAddressPresent; }
    void SetAddressPresent(bool flag) { mAddressPresent = flag; }
    bool AuthInfoPresent() const { return mAuthInfoPresent; }
    void SetAuthInfoPresent(bool flag) { mAuthInfoPresent = flag; }

protected:
    explicit MMsgRoutingClientChangeEx(uint8_t messageType);

private:
    std::string mClientName;
    uint32_t mIpAddress = 0;
    uint32_t mUserId = 0;
    uint32_t mCommunityId = 0;
    uint16_t mTrustLevel = 0;
    bool mAddressPresent = false;
    bool mAuthInfoPresent = false;
};

} // namespace QORMsg
