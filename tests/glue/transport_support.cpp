/*
 * Builds, sends, opens and awaits messages for the glue tests. Outgoing peer messages are encoded
 * and framed; incoming ones pass through receive, then opened, then decoded, which receivePacket
 * joins into one call.
 */
#include "tests/glue/transport_support.h"

#include <gtest/gtest.h>

#include <cstring>

#include "Win32/borea.h"
#include "lib/crypt/BFSymmetricKey.h"

using namespace QORMsg;

std::vector<uint8_t> bytesOf(const TRawMsg& message)
{
    return {message.Bytes(), message.Bytes() + message.Length()};
}

BoreaPacketMsg decoded(const std::vector<uint8_t>& bytes)
{
    return BoreaPacketMsg(MiniMessage(uint32_t(bytes.size()), bytes.data()));
}

std::vector<uint8_t> opened(const std::vector<uint8_t>& wire, const uint8_t key[8])
{
    EXPECT_FALSE(wire.empty());
    EXPECT_EQ(4, wire[0]);
    QORCrypt::BFSymmetricKey cipher(8, key);
    const QORCrypt::ByteBlock text = cipher.Decrypt(wire.data() + 1, uint32_t(wire.size() - 1));
    // The encrypted message's leading 4 is replaced by a 3, the lead byte of a plain message, with
    // the decrypted text behind it. Empty text leaves just that byte.
    std::vector<uint8_t> plain(size_t(text.length) + 1, 3);
    if (!text.Empty()) {
        std::memcpy(plain.data() + 1, text.data.get(), text.length);
    }
    return plain;
}

void setRows(GameDescription& description, std::initializer_list<NetAddress> rows)
{
    // Clearing first drops old rows and sets numPlayers to 0, so it can serve as the index.
    description = {};
    for (const NetAddress& row : rows) {
        description.playerRows[description.numPlayers++].address = row;
    }
}

std::vector<uint8_t> peerMessage(uint8_t type, const std::u16string& name, const std::vector<uint8_t>& payload)
{
    BoreaPacketMsg message(type, true);
    message.SetGameName(name);
    message.SetPayload(payload.data(), uint32_t(payload.size()));
    message.Encode();
    return testsvc::Frame(testsvc::Prefix::U16, bytesOf(message));
}

std::optional<std::vector<uint8_t>> receive(testsvc::ServiceClient& client, int timeoutMs)
{
    for (int waited = 0; waited < timeoutMs; waited += 10) {
        // The session is serviced in steps of 10 ms between reads; without this it could not
        // produce the awaited answer.
        boreaServicePipes();
        if (auto message = client.Receive(10)) {
            return message;
        }
    }
    return std::nullopt;
}

std::optional<BoreaPacketMsg> receivePacket(testsvc::ServiceClient& client, const uint8_t key[8], int timeoutMs)
{
    if (auto wire = receive(client, timeoutMs)) {
        return decoded(opened(*wire, key));
    }
    return std::nullopt;
}

void enterNebula()
{
    const uint16_t name[NETGLUE_GAME_NAME_CHARS] = {'N', 'e', 'b', 'u', 'l', 'a'};
    netglueCurrentGameSet(name);
}

void leaveNebula()
{
    gameDescription = {};
    netglueCurrentGameClear();
}
