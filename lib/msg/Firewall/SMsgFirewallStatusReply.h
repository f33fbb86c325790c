// Firewall message 3/2 (small): the detector's answer, on the request's
// connection and, when the detector reached this machine, on that one.
//
//   s16 status (0 success)
#pragma once
#include "lib/msg/tmessage.h"

namespace QORMsg {

class SMsgFirewallStatusReply : public SmallMessage {
public:
    static constexpr uint16_t kServiceType = 3;
    static constexpr uint16_t kMessageType = 2;

    SMsgFirewallStatusReply();
    explicit SMsgFirewallStatusReply(const SmallMessage& received);
    SMsgFirewallStatusReply(const SMsgFirewallStatusReply& other) = default;
    SMsgFirewallStatusReply& operator=(const SMsgFirewallStatusReply& other) = default;
    ~SMsgFirewallStatusReply() override;

    std::unique_ptr<TRawMsg> Clone() const override;
    void Decode() override;
    const uint8_t* Encode() override;

    // Sign-extended from the wire; Encode writes its low 16 bits.
    int32_t Status() const { return mStatus; }
    void SetStatus(int32_t status) { mStatus = status; }

private:
    int32_t mStatus = 0;
};

} // namespace QORMsg
