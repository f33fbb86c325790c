// Login replies: the first two bytes (little-endian) split the rest into the
// reply's clear part and a plaintext that is encrypted under a fixed session
// key and appended, so that the secret blocks are reached too.  What decodes
// must dump, encode, decode again and encode to the same bytes; malformed
// input may only throw BadMsgException.
#include <algorithm>
#include <cstring>

#include "fuzz/msg_roundtrip.h"
#include "lib/msg/Auth/TMsgAuth1LoginReply.h"

static QORCrypt::BFSymmetricKey& sessionKey()
{
    static const uint8_t bytes[] = {3, 1, 4, 1, 5, 9, 2, 6};
    static QORCrypt::BFSymmetricKey key(sizeof bytes, bytes);
    return key;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > 60000) {
        return 0;
    }
    size_t split = std::min<size_t>(size - 2, size_t(data[0] | data[1] << 8));
    static const uint8_t header[8] = {0xC9, 0, 0, 0, 4, 0, 0, 0};
    std::vector<uint8_t> bytes(sizeof header + split);
    std::memcpy(bytes.data(), header, sizeof header);
    std::memcpy(bytes.data() + sizeof header, data + 2, split);
    if (split < size - 2) {
        QORCrypt::ByteBlock cipher = sessionKey().Encrypt(data + 2 + split, uint32_t(size - 2 - split));
        bytes.insert(bytes.end(), cipher.data.get(), cipher.data.get() + cipher.length);
    }
    fuzzMessageRoundTrip(bytes, [](const std::vector<uint8_t>& wire) {
        QORMsg::TMessage received(uint32_t(wire.size()), wire.data());
        return std::make_unique<QORMsg::TMsgAuth1LoginReply>(received, &sessionKey(), false);
    });
    return 0;
}
