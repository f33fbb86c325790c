// Firewall message 3/1 (small): asks a firewall detector to test whether
// this machine can be reached on a port from outside.
//
//   u16 port    the port this machine listens on for the test
//   u8  flag    0 or 1
//   u32 value   0 by default
#pragma once
#include "lib/msg/tmessage.h"

namespace QORMsg {

class SMsgFirewallDetect : public SmallMessage {
public:
    static constexpr uint16_t kServiceType = 3;
    static constexpr uint16_t kMessageType = 1;

    SMsgFirewallDetect();
    explicit SMsgFirewallDetect(const SmallMessage& received);
    SMsgFirewallDetect(const SMsgFirewallDetect& other) = default;
    SMsgFirewallDetect& operator=(const SMsgFirewallDetect& other) = default;
    ~SMsgFirewallDetect() override;

    std::unique_ptr<TRawMsg> Clone() const override;
    void Decode() override;
    const uint8_t* Encode() override;

    uint16_t Port() const { return mPort; }
    void SetPort(uint16_t port) { mPort = port; }
    bool Flag() const { return mFlag; }
    void SetFlag(bool flag) { mFlag = flag; }
    uint32_t Value() const { return mValue; }
    void SetValue(uint32_t value) { mValue = value; }

private:
    uint16_t mPort = 0;
    bool mFlag = false;
    uint32_t mValue = 0;
};

} // namespace QORMsg
