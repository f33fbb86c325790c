// The peer login between a client and a directory, factory or routing
// server (T messages of service 203).  Both sides prove who they are with
// their certificates and agree on a Blowfish session key:
//
//   50 request     client to server  u8 requestMode, u8 requestSubMode,
//                                    u16 requestFlags, u16 length n, n bytes:
//                                    the client's certificate record
//   51 challenge 1 server to client  u16 length s, s bytes: the server's
//                                    secret, ElGamal block format for the
//                                    client's key (none when s is 0); then
//                                    u16 length n, n bytes: the server's
//                                    certificate record
//   52 challenge 2 client to server  u16 length n, n bytes: ElGamal block
//                                    format for the server's key
//   53 complete    server to client  s16 status; negative: u16 count e, e
//                                    narrow strings (the error texts);
//                                    otherwise u16 length n, n bytes (the
//                                    client's secret for the client's key),
//                                    then a u16 session id when it is not 0
//
// Every block is the message's own copy.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "lib/msg/Auth/TMsgAuthRawBufferBase.h"

namespace QORMsg {

inline constexpr uint32_t kAuth1PeerServiceType = 203;

class TMsgAuth1Request : public TMsgAuthRawBufferBase {
public:
    static constexpr uint32_t kMessageType = 50;

    TMsgAuth1Request();
    explicit TMsgAuth1Request(const TMessage& received);
    TMsgAuth1Request(const TMsgAuth1Request& other) = default;
    TMsgAuth1Request& operator=(const TMsgAuth1Request& other) = default;

    std::unique_ptr<TRawMsg> Clone() const override;
    void Decode() override;
    const uint8_t* Encode() override;

    uint8_t RequestMode() const { return mRequestMode; }
    void SetRequestMode(uint8_t mode) { mRequestMode = mode; }
    uint8_t RequestSubMode() const { return mRequestSubMode; }
    void SetRequestSubMode(uint8_t mode) { mRequestSubMode = mode; }
    uint16_t RequestFlags() const { return mRequestFlags; }
    void SetRequestFlags(uint16_t flags) { mRequestFlags = flags; }

private:
    uint8_t mRequestMode = 1;
    uint8_t mRequestSubMode = 0;
    uint16_t mRequestFlags = 0;
};

class TMsgAuth1Challenge1 : public TMsgAuthRawBufferBase {
public:
    static constexpr uint32_t kMessageType = 51;

    // A challenge for a server to send.
    TMsgAuth1Challenge1();
    explicit TMsgAuth1Challenge1(const TMessage& received);
    TMsgAuth1Challenge1(const TMsgAuth1Challenge1& other) = default;
    TMsgAuth1Challenge1& operator=(const TMsgAuth1Challenge1& other) = default;

    std::unique_ptr<TRawMsg> Clone() const override;
    void Decode() override;
    const uint8_t* Encode() override;

    // Null when the challenge carries no secret.
    const uint8_t* Secret() const { return mSecret.empty() ? nullptr : mSecret.data(); }
    uint16_t SecretLength() const { return uint16_t(mSecret.size()); }
    void SetSecret(const uint8_t* bytes, uint16_t length);

private:
    std::vector<uint8_t> mSecret;
};

class TMsgAuth1Challenge2 : public TMsgAuthRawBufferBase {
public:
    static constexpr uint32_t kMessageType = 52;

    TMsgAuth1Challenge2();
    explicit TMsgAuth1Challenge2(const TMessage& received);
    TMsgAuth1Challenge2(const TMsgAuth1Challenge2& other) = default;
    TMsgAuth1Challenge2& operator=(const TMsgAuth1Challenge2& other) = default;

    std::unique_ptr<TRawMsg> Clone() const override;
    void Decode() override;
    const uint8_t* Encode() override;
};

class TMsgAuth1Complete : public TMsgAuthRawBufferBase {
public:
    static constexpr uint32_t kMessageType = 53;

    // A completion for a server to send.
    TMsgAuth1Complete();
    explicit TMsgAuth1Complete(const TMessage& received);
    TMsgAuth1Complete(const TMsgAuth1Complete& other) = default;
    TMsgAuth1Complete& operator=(const TMsgAuth1Complete& other) = default;

    std::unique_ptr<TRawMsg> Clone() const override;
    // A failure reads the texts and leaves the block empty and the session
    // id 0; a success reads the block, then the session id when bytes remain.
    void Decode() override;
    const uint8_t* Encode() override;
    void Dump(std::ostream& out) const override;

    int16_t Status() const { return mStatus; }
    void SetStatus(int16_t status) { mStatus = status; }
    const std::vector<std::string>& ErrorTexts() const { return mErrorTexts; }
    void AddErrorText(const std::string& text) { mErrorTexts.push_back(text); }
    uint16_t SessionId() const { return mSessionId; }
    void SetSessionId(uint16_t id) { mSessionId = id; }

private:
    int16_t mStatus = 0;
    std::vector<std::string> mErrorTexts;
    uint16_t mSessionId = 0;
};

} // namespace QORMsg
