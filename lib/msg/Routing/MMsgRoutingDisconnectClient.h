// Routing message 13: a client leaves; no answer.
//
//   u8 permanent (bool): the client leaves for good
#pragma once
#include "lib/msg/Routing/RoutingServerMessage.h"

namespace QORMsg {

class MMsgRoutingDisconnectClient : public RoutingServerMessage {
public:
    static constexpr uint8_t kMessageType = 13;

    MMsgRoutingDisconnectClient();
    explicit MMsgRoutingDisconnectClient(const MiniMessage& received);
    MMsgRoutingDisconnectClient(const MMsgRoutingDisconnectClient& other) = default;
    MMsgRoutingDisconnectClient& operator=(const MMsgRoutingDisconnectClient& other) = default;
    ~MMsgRoutingDisconnectClient() override;

    std::unique_ptr<TRawMsg> Clone() const override;
    void Decode() override;
    const uint8_t* Encode() override;
    void Dump(std::ostream& out) const override;

    bool Permanent() const { return mPermanent; }
    void SetPermanent(bool flag) { mPermanent = flag; }

private:
    bool mPermanent = true;
};

} // namespace QORMsg
