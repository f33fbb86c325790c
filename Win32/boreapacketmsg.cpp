// The game transport message.
#include "Win32/boreapacketmsg.h"

#include <vector>

#include "lib/msg/MsgFields.h"

using namespace QORMsg;

static const char* const kSourceFile = "Win32\\boreapacketmsg";

BoreaPacketMsg::BoreaPacketMsg(uint8_t transportType, bool peer) : mHasName(transportType != BOREA_GAME_PACKET)
{
    SetServiceType(peer ? BOREA_SERVICE_PEER : BOREA_SERVICE_ROUTED);
    SetMessageType(transportType);
}

BoreaPacketMsg::BoreaPacketMsg(const MiniMessage& received) : MiniMessage(received)
{
    BoreaPacketMsg::Decode();
}

BoreaPacketMsg::BoreaPacketMsg(const BoreaPacketMsg& other) = default;

BoreaPacketMsg::~BoreaPacketMsg() = default;

std::unique_ptr<TRawMsg> BoreaPacketMsg::Clone() const
{
    return std::make_unique<BoreaPacketMsg>(*this);
}

void BoreaPacketMsg::SetPayload(const uint8_t* bytes, uint32_t length)
{
    // Null bytes or a zero length both give the empty payload, so the pointer is null exactly when
    // the length is 0.
    mPayload = length ? bytes : nullptr;
    mPayloadLength = mPayload ? length : 0;
}

void BoreaPacketMsg::Decode()
{
    RewindToBody();
    if (ServiceType() != BOREA_SERVICE_ROUTED && ServiceType() != BOREA_SERVICE_PEER) {
        throw BadMsgException(*this, 100, kSourceFile, "Not a BoreaPacketMsg message.");
    }
    mHasName = TransportType() != BOREA_GAME_PACKET;
    // A game packet reads no name, so one left from an earlier decode must go.
    mGameName.clear();
    if (mHasName) {
        ReadWideString(mGameName);
    }
    // Counted once the name has been read: the name "AB" takes 2 + 4 bytes, so a 20-byte body
    // leaves a 14-byte payload.
    mPayloadLength = RemainingBytes();
    mPayload = mPayloadLength ? ReadBytes(mPayloadLength) : nullptr;
}

const uint8_t* BoreaPacketMsg::Encode()
{
    // A decoded payload lies in the buffer that is about to be rewritten.
    const std::vector<uint8_t> payload(mPayload, mPayload + mPayloadLength);
    EncodeHeader(*this, ServiceType(), MessageType());
    if (mHasName) {
        WriteWideField(*this, mGameName, kSourceFile, "Game name");
    }
    // Kept as an offset and turned into a pointer only after the last write, so the result holds
    // even if writing moves the buffer. mPayloadLength needs no update, since the same number of
    // bytes is written back.
    const uint32_t at = Buffer().WriteOffset();
    if (!payload.empty()) {
        WriteBytes(uint32_t(payload.size()), payload.data());
    }
    mPayload = payload.empty() ? nullptr : Bytes() + at;
    return Bytes();
}
