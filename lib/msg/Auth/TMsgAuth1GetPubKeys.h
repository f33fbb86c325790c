// Fetching the authentication servers' public-key block.
//
// Get keys (client to server): a T message of the given service, message
// type 1 (10 is accepted on receipt too), with no body.
// Reply (server to client), message type 2 (or 11):
//   s16 status (negative: failure)
//   u16 length n, n bytes: the public-key block record (lib/auth/Auth1PublicKeyBlock.h)
#pragma once
#include "lib/msg/Auth/TMsgAuthRawBufferBase.h"

namespace QORMsg {

class TMsgAuth1GetPubKeys : public TMessage {
public:
    static constexpr uint32_t kMessageType = 1;
    static constexpr uint32_t kOldMessageType = 10;

    explicit TMsgAuth1GetPubKeys(uint32_t serviceType);
    explicit TMsgAuth1GetPubKeys(const TMessage& received);
    TMsgAuth1GetPubKeys(const TMsgAuth1GetPubKeys& other) = default;
    TMsgAuth1GetPubKeys& operator=(const TMsgAuth1GetPubKeys& other) = default;

    std::unique_ptr<TRawMsg> Clone() const override;
    void Decode() override;
    const uint8_t* Encode() override;
};

class TMsgAuth1GetPubKeysReply : public TMsgAuthRawBufferBase {
public:
    static constexpr uint32_t kMessageType = 2;
    static constexpr uint32_t kOldMessageType = 11;

    // A reply of the service, message type 2, for a server to send.
    explicit TMsgAuth1GetPubKeysReply(uint32_t serviceType);
    explicit TMsgAuth1GetPubKeysReply(const TMessage& received);
    TMsgAuth1GetPubKeysReply(const TMsgAuth1GetPubKeysReply& other) = default;
    TMsgAuth1GetPubKeysReply& operator=(const TMsgAuth1GetPubKeysReply& other) = default;

    std::unique_ptr<TRawMsg> Clone() const override;
    void Decode() override;
    // Status and block under the message's own header types.
    const uint8_t* Encode() override;
    void Dump(std::ostream& out) const override;

    int16_t Status() const { return mStatus; }
    void SetStatus(int16_t status) { mStatus = status; }

private:
    int16_t mStatus = 0;
};

} // namespace QORMsg
