// Common message 1/15 (small): a server's status, for instance the answer to
// a register request.
//
//   s16 status (0 success, negative failure)
#pragma once
#include "lib/msg/tmessage.h"

namespace QORMsg {

class SMsgCommStatusReply : public SmallMessage {
public:
    static constexpr uint16_t kServiceType = 1;
    static constexpr uint16_t kMessageType = 15;

    SMsgCommStatusReply();
    explicit SMsgCommStatusReply(const SmallMessage& received);
    SMsgCommStatusReply(const SMsgCommStatusReply& other) = default;
    SMsgCommStatusReply& operator=(const SMsgCommStatusReply& other) = default;
    ~SMsgCommStatusReply() override;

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
