// Encryption of outgoing messages: stands in (in its least working form)
// until the peer login and message encryption are built.
#include <cstring>
#include <vector>

#include "Win32/boreainterface.h"
#include "Win32/borealog.h"
#include "core/calllog.h"

using namespace QORMsg;

bool BoreaInterface::EncryptMessage(const BaseMessage& plain, std::unique_ptr<BaseMessage>& encrypted,
                                    QORCrypt::BFSymmetricKey& key, uint16_t sessionId, uint16_t* sequence)
{
    STANDIN(CALL_LOG_QUIET); // on both threads
    if (plain.MessageClass() == 0) {
        boreaLogPrint("EncryptTMessage FAIL: We no longer use encrypted TMessages!");
        return false;
    }
    if (plain.Length() < plain.HeaderLength()) {
        return false;
    }
    std::vector<uint8_t> text;
    if (sequence) {
        text = {uint8_t(*sequence), uint8_t(*sequence >> 8)};
    }
    text.insert(text.end(), plain.Bytes() + 1, plain.Bytes() + plain.Length());
    const QORCrypt::ByteBlock cipher = key.Encrypt(text.data(), uint32_t(text.size()));
    if (cipher.Empty()) {
        return false;
    }
    std::vector<uint8_t> wire{uint8_t(plain.EncryptedHeaderType())};
    if (sessionId) {
        wire.push_back(uint8_t(sessionId));
        wire.push_back(uint8_t(sessionId >> 8));
    }
    wire.insert(wire.end(), cipher.data.get(), cipher.data.get() + cipher.length);
    if (plain.MessageClass() == 1) {
        encrypted = std::make_unique<MiniMessage>(uint32_t(wire.size()), wire.data());
    } else {
        encrypted = std::make_unique<SmallMessage>(uint32_t(wire.size()), wire.data());
    }
    if (sequence) {
        ++*sequence;
    }
    return true;
}

bool BoreaInterface::EncryptAndSendRoutingMsg(const BaseMessage& message, int index)
{
    STANDIN(CALL_LOG_QUIET);
    boreaLogPrint("BoreaInterface::EncryptAndSendRoutingMsg");
    BoreaLock hold(mMainLock);
    if (!mRouteSessionKey[index]) {
        boreaLogPrint("FAIL: Don't have routing server session key");
        return false;
    }
    std::unique_ptr<BaseMessage> encrypted;
    if (!EncryptMessage(message, encrypted, *mRouteSessionKey[index], 0, nullptr)) {
        boreaLogPrint("FAIL: Failed to encrypt routing message.");
        return false;
    }
    if (!SendMsg(mRoutePipe[index], *encrypted)) {
        boreaLogPrint("Couldn't send msg even though this is impossible.");
        return false;
    }
    return true;
}
