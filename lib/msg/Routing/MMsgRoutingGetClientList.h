// Routing messages 14, 15 and 16: who is on the routing server.
//
// 14 get client info:   u16 client id; u8 get auth info (bool)
// 15 get client list:   u8 get auth info (bool)
// 16 get client list reply:
//   s16 status; when it is not 0 the body ends here
//   u16 number of spectators
//   u16 client count c
//   block table (ClientInfoBlocks.h): u8 count b, b headers {u8 type, u8 length}
//   c records, each: u16 client id; u16 name byte count n; n bytes; then one
//   block body per header, in header order
// A reply of more than 65535 records cannot be written: Encode puts the
// status ES_StatusCommon_MessageExceedsMax (-6) in place of success, keeps
// it, and writes the status alone.
#pragma once
#include <string>
#include <vector>

#include "lib/msg/Routing/MMsgRoutingStatusReply.h"

namespace QORMsg {

class RoutingServerClientInfoMessage : public RoutingServerMessage {
public:
    ~RoutingServerClientInfoMessage() override;
    // Header lines and "  Get Auth Info? ".
    void Dump(std::ostream& out) const override;

    bool GetAuthInfo() const { return mGetAuthInfo; }
    void SetGetAuthInfo(bool flag) { mGetAuthInfo = flag; }

protected:
    explicit RoutingServerClientInfoMessage(uint8_t messageType);
    explicit RoutingServerClientInfoMessage(const MiniMessage& received);
    RoutingServerClientInfoMessage(const RoutingServerClientInfoMessage& other) = default;
    RoutingServerClientInfoMessage& operator=(const RoutingServerClientInfoMessage& other) = default;

private:
    bool mGetAuthInfo = true;
};

class MMsgRoutingGetClientInfo : public RoutingServerClientInfoMessage {
public:
    static constexpr uint8_t kMessageType = 14;

    MMsgRoutingGetClientInfo();
    explicit MMsgRoutingGetClientInfo(const MiniMessage& received);
    MMsgRoutingGetClientInfo(const MMsgRoutingGetClientInfo& other) = default;
    MMsgRoutingGetClientInfo& operator=(const MMsgRoutingGetClientInfo& other) = default;
    ~MMsgRoutingGetClientInfo() override;

    std::unique_ptr<TRawMsg> Clone() const override;
    void Decode() override;
    const uint8_t* Encode() override;
    void Dump(std::ostream& out) const override;

    uint16_t ClientId() const { return mClientId; }
    void SetClientId(uint16_t id) { mClientId = id; }

private:
    uint16_t mClientId = 0;
};

class MMsgRoutingGetClientList : public RoutingServerClientInfoMessage {
public:
    static constexpr uint8_t kMessageType = 15;

    MMsgRoutingGetClientList();
    explicit MMsgRoutingGetClientList(const MiniMessage& received);
    MMsgRoutingGetClientList(const MMsgRoutingGetClientList& other) = default;
    MMsgRoutingGetClientList& operator=(const MMsgRoutingGetClientList& other) = default;
    ~MMsgRoutingGetClientList() override;

    std::unique_ptr<TRawMsg> Clone() const override;
    void Decode() override;
    const uint8_t* Encode() override;
};

class MMsgRoutingGetClientListReply : public MMsgRoutingStatusReply {
public:
    static constexpr uint8_t kMessageType = 16;

    // One client.  Fields whose block the reply does not carry are 0; the
    // address is the u32 as it travels (its low byte is the first octet).
    struct ClientData {
        uint16_t clientId = 0;
        std::string clientName;
        uint32_t ipAddress = 0;
        uint32_t userId = 0;
        uint32_t communityId = 0;
        uint16_t trustLevel = 0;
    };

    MMsgRoutingGetClientListReply();
    explicit MMsgRoutingGetClientListReply(const MiniMessage& received);
    MMsgRoutingGetClientListReply(const MMsgRoutingGetClientListReply& other) = default;
    MMsgRoutingGetClientListReply& operator=(const MMsgRoutingGetClientListReply& other) = default;
    ~MMsgRoutingGetClientListReply() override;

    std::unique_ptr<TRawMsg> Clone() const override;
    void Decode() override;
    const uint8_t* Encode() override;
    void Dump(std::ostream& out) const override;

    uint16_t NumSpectators() const { return mNumSpectators; }
    void SetNumSpectators(uint16_t count) { mNumSpectators = count; }
    const std::vector<ClientData>& ClientList() const { return mClients; }
    void AddClient(const ClientData& client) { mClients.push_back(client); }
    void ClearClients() { mClients.clear(); }
    bool AddressesIncluded() const { return mAddressesIncluded; }
    void SetAddressesIncluded(bool flag) { mAddressesIncluded = flag; }
    bool AuthInfoIncluded() const { return mAuthInfoIncluded; }
    void SetAuthInfoIncluded(bool flag) { mAuthInfoIncluded = flag; }

private:
    uint16_t mNumSpectators = 0;
    std::vector<ClientData> mClients;
    bool mAddressesIncluded = false;
    bool mAuthInfoIncluded = false;
};

} // namespace QORMsg
