// The game transport message: the one service message that carries every
// player-to-player message of the game, lobby records and lockstep packets
// alike.
//
// Mini message, little-endian:
//   u8  header type   3 plain, 4 encrypted (the encryption replaces the rest)
//   u8  service       227 on direct peer pipes, 226 inside routing-server data
//   u8  transport type (BoreaTransport)
//   u16 n, n UTF-16 units   the game's name; every type but a game packet
//   rest              the payload, to the end of the message
#pragma once
#include <cstdint>
#include <string>

#include "lib/msg/tmessage.h"

// Transport types and, where they have one, the size of their payload.
enum BoreaTransport : uint8_t {
    BOREA_JOIN_REQUEST = 16, // PlayerOptions
    BOREA_JOIN_CONFIRM = 17,
    BOREA_JOIN_REJECT = 18,
    BOREA_GAME_DESCRIPTION = 32, // GameDescription
    BOREA_PLAYER_LEAVING = 48,
    BOREA_GAME_START = 64,  // GameDescription
    BOREA_GAME_PACKET = 96, // one lockstep packet; no game name
    BOREA_GAME_DISSOLVED = 112,
    BOREA_PLAYER_OPTIONS = 128,  // PlayerOptions
    BOREA_BEGIN_START = 144,     // three NetAddress records
    BOREA_CHANGE_ADDRESS = 160,  // old and new NetAddress
    BOREA_REQUEST_PACKETS = 176, // first and last packet number; nothing sends it
    BOREA_CLIENT_RECONNECT = 192,
    BOREA_KICKED = 208,
};
constexpr uint8_t BOREA_SERVICE_ROUTED = 226;
constexpr uint8_t BOREA_SERVICE_PEER = 227;
constexpr uint32_t BOREA_PLAYER_OPTIONS_BYTES = 36;
constexpr uint32_t BOREA_BEGIN_START_BYTES = 36;
constexpr uint32_t BOREA_CHANGE_ADDRESS_BYTES = 24;

// The name of the game this machine takes part in, as its transport
// messages carry it.
std::u16string boreaCurrentGameName();

class BoreaPacketMsg : public QORMsg::MiniMessage {
public:
    // For sending: service 227 for a direct peer pipe, else 226; a game name
    // for every type but a game packet; empty name and payload.
    BoreaPacketMsg(uint8_t transportType, bool peer);
    // A received mini message, decoded (throws BadMsgException).
    explicit BoreaPacketMsg(const QORMsg::MiniMessage& received);
    BoreaPacketMsg(const BoreaPacketMsg& other);
    BoreaPacketMsg& operator=(const BoreaPacketMsg&) = delete;
    ~BoreaPacketMsg() override;

    std::unique_ptr<QORMsg::TRawMsg> Clone() const override;
    // The service must be 226 or 227; the payload is every byte after the name.
    void Decode() override;
    const uint8_t* Encode() override;
    // Lobby records and game data: never dumped to a log.
    bool DumpIsPrivate() const override { return true; }

    uint8_t TransportType() const { return uint8_t(MessageType()); }
    bool HasName() const { return mHasName; }
    const std::u16string& GameName() const { return mGameName; }
    void SetGameName(const std::u16string& name) { mGameName = name; }
    // Set for sending, the bytes stay the caller's until Encode copies them;
    // after decoding or encoding they lie in the message's own buffer.
    const uint8_t* Payload() const { return mPayload; }
    uint32_t PayloadLength() const { return mPayloadLength; }
    void SetPayload(const uint8_t* bytes, uint32_t length);

private:
    const uint8_t* mPayload = nullptr;
    uint32_t mPayloadLength = 0;
    bool mHasName = true;
    std::u16string mGameName;
};
