// The layout of the login request (201/30) and the certificate refresh
// (201/31):
//   u16 keyBlockId   the public-key block whose first key encrypted the key buffer
//   u16 key buffer length k, then k bytes: the session key, ElGamal block
//                    format (lib/crypt/EGPublicKey.h)
//   the data buffer to the end of the message, no length field: Blowfish
//                    format under the session key (lib/crypt/BFSymmetricKey.h)
// Both buffers are the message's own copies.
#pragma once
#include <cstdint>
#include <vector>

#include "lib/msg/tmessage.h"

namespace QORMsg {

class TMsgAuth1LoginBase2 : public TMessage {
public:
    TMsgAuth1LoginBase2() = default;
    explicit TMsgAuth1LoginBase2(const TMessage& received) : TMessage(received) {}

    // Reads the layout (the types are the derived class's to check).
    void Decode() override;
    // Writes the layout under the message's header types; a key buffer of
    // more than 65535 bytes throws BadMsgException.
    const uint8_t* Encode() override;

    uint16_t KeyBlockId() const { return mKeyBlockId; }
    void SetKeyBlockId(uint16_t id) { mKeyBlockId = id; }
    const std::vector<uint8_t>& KeyBuffer() const { return mKeyBuffer; }
    const std::vector<uint8_t>& DataBuffer() const { return mDataBuffer; }
    // Copies of the bytes; null or length 0 empties a buffer.
    void SetKeyBuffer(const uint8_t* bytes, uint32_t length);
    void SetDataBuffer(const uint8_t* bytes, uint32_t length);

protected:
    // "  KeyBlockId=.." and both buffer lengths, a line each.
    void DumpBuffers(std::ostream& out) const;
    void ClearBuffers();

private:
    uint16_t mKeyBlockId = 0;
    std::vector<uint8_t> mKeyBuffer;
    std::vector<uint8_t> mDataBuffer;
};

} // namespace QORMsg
