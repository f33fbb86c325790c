// Encryption of the mini and small messages on a server connection after
// its peer login, and of every message between players.
//
// On the wire: header type 4 (mini) or 6 (small); the connection's session
// id as u16 when it has one; then, under the connection's key, the plain
// message from its second byte on, behind a u16 sequence number on a
// connection that counts (the directory's, from 1 in both directions).
// A message that does not open drops the connection's session key, so that
// a connection whose keys are out of step is logged in anew; the game key
// between players is never dropped.
#include <vector>

#include "Win32/boreainterface.h"
#include "Win32/borealog.h"

using namespace QORMisc;
using namespace QORMsg;

bool BoreaInterface::EncryptMessage(const BaseMessage& plain, std::unique_ptr<BaseMessage>& sealed,
                                    QORCrypt::BFSymmetricKey& key, uint16_t sessionId, uint16_t* sequence)
{
    if (plain.MessageClass() == 0) {
        boreaLogPrint("EncryptTMessage FAIL: We no longer use encrypted TMessages!");
        return false;
    }
    if (plain.Length() < plain.HeaderLength()) {
        return false;
    }
    std::vector<uint8_t> clear;
    if (sequence) {
        clear = {uint8_t(*sequence), uint8_t(*sequence >> 8)};
    }
    clear.insert(clear.end(), plain.Bytes() + 1, plain.Bytes() + plain.Length());
    const QORCrypt::ByteBlock cipher = key.Encrypt(clear.data(), uint32_t(clear.size()));
    std::fill(clear.begin(), clear.end(), uint8_t(0));
    if (cipher.Empty()) {
        return false;
    }
    std::vector<uint8_t> wire = {uint8_t(plain.EncryptedHeaderType())};
    if (sessionId != 0) {
        wire.push_back(uint8_t(sessionId));
        wire.push_back(uint8_t(sessionId >> 8));
    }
    wire.insert(wire.end(), cipher.data.get(), cipher.data.get() + cipher.length);
    if (plain.MessageClass() == 1) {
        sealed = std::make_unique<MiniMessage>(uint32_t(wire.size()), wire.data());
    } else {
        sealed = std::make_unique<SmallMessage>(uint32_t(wire.size()), wire.data());
    }
    if (sequence) {
        ++*sequence;
    }
    return true;
}

bool BoreaInterface::DecryptMessage(SocketPipe* pipe, const uint8_t* bytes, uint32_t length,
                                    std::unique_ptr<BaseMessage>& plain)
{
    BoreaLock main(mMainLock);
    std::unique_ptr<QORCrypt::BFSymmetricKey>* serverKey = nullptr;
    uint16_t sessionId = 0;
    uint16_t* sequence = nullptr;
    if (pipe && pipe == mDirPipe) {
        serverKey = &mDirSessionKey;
        sessionId = mDirSessionId;
        sequence = &mDirInSequence;
    } else if (pipe && pipe == mFactPipe) {
        serverKey = &mFactSessionKey;
        sessionId = mFactSessionId;
    } else if (const int index = RouteIndexOf(pipe); index >= 0) {
        serverKey = &mRouteSessionKey[size_t(index)];
    }
    QORCrypt::BFSymmetricKey* key = serverKey ? serverKey->get() : &mGameKey;
    const auto drop = [&] {
        if (serverKey) {
            serverKey->reset();
        }
        // A directory connection without its key is given up, so that the
        // next query logs in anew instead of waiting on it.
        if (serverKey == &mDirSessionKey) {
            ClosePipe(mDirPipe);
            mDirPipe = nullptr;
        }
        return false;
    };
    uint32_t at = 1;
    if (sessionId != 0) {
        if (length < 3 || uint16_t(bytes[1] | bytes[2] << 8) != sessionId) {
            boreaLogPrint("FAIL: Incorrect session id in non-Tmessage.");
            return drop();
        }
        at = 3;
    }
    QORCrypt::ByteBlock clear;
    if (key) {
        clear = key->Decrypt(bytes + at, length - at);
    }
    if (clear.Empty()) {
        boreaLogPrint("FAIL: Unable to decrypt non-Tmessage.");
        return drop();
    }
    uint32_t from = 0;
    if (sequence) {
        if (clear.length < 2 || uint16_t(clear.data[0] | clear.data[1] << 8) != *sequence) {
            boreaLogPrint("FAIL: Invalid sequence number received on non-Tmessage.");
            return drop();
        }
        ++*sequence;
        from = 2;
    }
    const bool mini = WireFormOf(bytes[0]) == WireForm::EncryptedMini;
    std::vector<uint8_t> rebuilt = {uint8_t(mini ? 3 : 5)};
    rebuilt.insert(rebuilt.end(), clear.data.get() + from, clear.data.get() + clear.length);
    if (rebuilt.size() < (mini ? 3u : 5u)) {
        boreaLogPrint("FAIL: non-Tmessage too small.");
        return false;
    }
    if (mini) {
        plain = std::make_unique<MiniMessage>(uint32_t(rebuilt.size()), rebuilt.data());
    } else {
        plain = std::make_unique<SmallMessage>(uint32_t(rebuilt.size()), rebuilt.data());
    }
    return true;
}

bool BoreaInterface::EncryptAndSendRoutingMsg(BaseMessage& message, int index)
{
    boreaLogPrint("BoreaInterface::EncryptAndSendRoutingMsg");
    BoreaLock main(mMainLock);
    QORCrypt::BFSymmetricKey* key = mRouteSessionKey[size_t(index)].get();
    if (!key) {
        boreaLogPrint("FAIL: Don't have routing server session key");
        return false;
    }
    message.Encode();
    std::unique_ptr<BaseMessage> sealed;
    if (!EncryptMessage(message, sealed, *key, 0, nullptr)) {
        boreaLogPrint("FAIL: Failed to encrypt routing message.");
        return false;
    }
    // Routing servers frame every message, mini or small, behind 2 bytes.
    if (!SendMsg(mRoutePipe[size_t(index)], *sealed, 2)) {
        boreaLogPrint("Couldn't send msg even though this is impossible.");
        return false;
    }
    return true;
}
