// Routing messages 31 and 32: a client registers with a routing server and
// learns its client id.
//
// 31 register client:
//   u16 client name byte count n, n bytes   the name the other clients see
//   u16 password length m, m UTF-16 units   empty when there is none
//   u8  flags: bit 0 become host, bit 1 become spectator, bit 2 setup chat
//
// 32 register client reply:
//   s16 status
//   u16 host name byte count n, n bytes
//   u16 host comment length m, m UTF-16 units
//   u16 client id, only when the status is 0 (reads as 0 otherwise)
#pragma once
#include <string>

#include "lib/msg/Routing/MMsgRoutingStatusReply.h"

namespace QORMsg {

class MMsgRoutingRegisterClient : public RoutingServerMessage {
public:
    static constexpr uint8_t kMessageType = 31;

    MMsgRoutingRegisterClient();
    explicit MMsgRoutingRegisterClient(const MiniMessage& received);
    MMsgRoutingRegisterClient(const MMsgRoutingRegisterClient& other) = default;
    MMsgRoutingRegisterClient& operator=(const MMsgRoutingRegisterClient& other) = default;
    ~MMsgRoutingRegisterClient() override;

    std::unique_ptr<TRawMsg> Clone() const override;
    void Decode() override;
    const uint8_t* Encode() override;
    // The password shows as a mask of fixed length, whatever its own length.
    void Dump(std::ostream& out) const override;
    bool DumpIsPrivate() const override { return true; }

    const std::string& ClientName() const { return mClientName; }
    void SetClientName(const std::string& name) { mClientName = name; }
    const std::u16string& Password() const { return mPassword; }
    void SetPassword(const std::u16string& password) { mPassword = password; }
    bool BecomeHost() const { return mBecomeHost; }
    void SetBecomeHost(bool flag) { mBecomeHost = flag; }
    bool BecomeSpectator() const { return mBecomeSpectator; }
    void SetBecomeSpectator(bool flag) { mBecomeSpectator = flag; }
    bool SetupChat() const { return mSetupChat; }
    void SetSetupChat(bool flag) { mSetupChat = flag; }

private:
    std::string mClientName;
    std::u16string mPassword;
    bool mBecomeHost = false;
    bool mBecomeSpectator = false;
    bool mSetupChat = false;
};

class MMsgRoutingRegisterClientReply : public MMsgRoutingStatusReply {
public:
    static constexpr uint8_t kMessageType = 32;

    MMsgRoutingRegisterClientReply();
    explicit MMsgRoutingRegisterClientReply(const MiniMessage& received);
    MMsgRoutingRegisterClientReply(const MMsgRoutingRegisterClientReply& other) = default;
    MMsgRoutingRegisterClientReply& operator=(const MMsgRoutingRegisterClientReply& other) = default;
    ~MMsgRoutingRegisterClientReply() override;

    std::unique_ptr<TRawMsg> Clone() const override;
    void Decode() override;
    const uint8_t* Encode() override;
    void Dump(std::ostream& out) const override;

    uint16_t ClientId() const { return mClientId; }
    void SetClientId(uint16_t id) { mClientId = id; }
    const std::string& HostName() const { return mHostName; }
    void SetHostName(const std::string& name) { mHostName = name; }
    const std::u16string& HostComment() const { return mHostComment; }
    void SetHostComment(const std::u16string& comment) { mHostComment = comment; }

private:
    uint16_t mClientId = 0;
    std::string mHostName;
    std::u16string mHostComment;
};

} // namespace QORMsg
