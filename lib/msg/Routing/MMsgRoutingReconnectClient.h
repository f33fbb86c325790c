// Routing message 30: a client comes back after a lost connection under the
// id it had; answered by a status reply (40).
//
//   u16 client id
//   u8  get missed messages (bool): deliver what was sent while away
#pragma once
#include "lib/msg/Routing/RoutingServerMessage.h"

namespace QORMsg {

class MMsgRoutingReconnectClient : public RoutingServerMessage {
public:
    static constexpr uint8_t kMessageType = 30;

    MMsgRoutingReconnectClient();
    explicit MMsgRoutingReconnectClient(const MiniMessage& received);
    MMsgRoutingReconnectClient(const MMsgRoutingReconnectClient& other) = default;
    MMsgRoutingReconnectClient& operator=(const MMsgRoutingReconnectClient& other) = default;
    ~MMsgRoutingReconnectClient() override;

    std::unique_ptr<TRawMsg> Clone() const override;
    void Decode() override;
    const uint8_t* Encode() override;
    void Dump(std::ostream& out) const override;

    uint16_t ClientId() const { return mClientId; }
    void SetClientId(uint16_t id) { mClientId = id; }
    bool GetMissedMessages() const { return mGetMissedMessages; }
    void SetGetMissedMessages(bool flag) { mGetMissedMessages = flag; }

private:
    uint16_t mClientId = 0;
    bool mGetMissedMessages = true;
};

} // namespace QORMsg
