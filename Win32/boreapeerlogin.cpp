// Peer login and message encryption of the glue object: the peer login stands
// in until its protocol is built.
#include "Win32/boreainterface.h"
#include "Win32/borealog.h"
#include "Win32/boreastandin.h"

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

void BoreaInterface::StartPeerLogin()
{
    BOREA_STANDIN();
}

bool BoreaInterface::DecryptMessage(QORMisc::SocketPipe*, const uint8_t*, uint32_t,
                                    std::unique_ptr<QORMsg::BaseMessage>&)
{
    BOREA_STANDIN();
    return false;
}

void BoreaInterface::PeerHandleChallenge(QORMisc::SocketPipe*, const QORMsg::TMessage&)
{
    BOREA_STANDIN();
}

void BoreaInterface::PeerHandleComplete(QORMisc::SocketPipe*, const QORMsg::TMessage&)
{
    BOREA_STANDIN();
}
