// Factory message 5/3 (small): the answer to a start-process request, with
// the ports of the started server.
//
//   s16 status (0 success, negative failure)
//   u8  port count p, then p u16 ports in ascending order
#pragma once
#include <set>

#include "lib/msg/tmessage.h"

namespace QORMsg {

class SMsgFactStatusReply : public SmallMessage {
public:
    static constexpr uint16_t kServiceType = 5;
    static constexpr uint16_t kMessageType = 3;

    SMsgFactStatusReply();
    explicit SMsgFactStatusReply(const SmallMessage& received);
    SMsgFactStatusReply(const SMsgFactStatusReply& other) = default;
    SMsgFactStatusReply& operator=(const SMsgFactStatusReply& other) = default;
    ~SMsgFactStatusReply() override;

    std::unique_ptr<TRawMsg> Clone() const override;
    // A repeated port is kept once.
    void Decode() override;
    const uint8_t* Encode() override;

    virtual void SetStatus(int16_t status);
    virtual void SetProcessPortSet(const std::set<uint16_t>& ports);

    int16_t Status() const { return mStatus; }
    const std::set<uint16_t>& ProcessPortSet() const { return mPorts; }

private:
    int16_t mStatus = 0;
    std::set<uint16_t> mPorts;
};

} // namespace QORMsg
