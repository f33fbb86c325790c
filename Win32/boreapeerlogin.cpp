// Peer login of the glue object with the directory, factory and routing
// servers: the glue proves itself with its certificate, checks the
// server's, and both agree on a Blowfish session key for the connection.
//
//   request (50) -> challenge 1 (51): the server's secret B for our key and
//   its certificate -> challenge 2 (52): B and our new client secret A for
//   the server's key -> complete (53): A again for our key, and the
//   connection's session id.
//
// Both handlers run on the service thread under the main lock.
#include <cstring>
#include <vector>

#include "Win32/boreaguard.h"
#include "Win32/boreainterface.h"
#include "Win32/borealog.h"
#include "lib/msg/Auth/TMsgAuth1PeerToPeer.h"

using namespace QORMisc;
using namespace QORMsg;

namespace {

// A decrypted block of the form u16 length n, then exactly n bytes; the
// n bytes, or nothing.
bool boreaLengthBlock(const QORCrypt::ByteBlock& block, std::vector<uint8_t>& bytes)
{
    // Two bytes are needed for the length itself; without this check the reads and the subtraction
    // below would go out of range.
    if (block.Empty() || block.length < 2) {
        return false;
    }
    // Low byte first: a block of 10 bytes must begin with 08 00. A length that leaves bytes over
    // is refused just like one that is too large.
    const uint32_t length = uint32_t(block.data[0] | block.data[1] << 8);
    if (length != block.length - 2) {
        return false;
    }
    bytes.assign(block.data.get() + 2, block.data.get() + block.length);
    return true;
}

} // namespace

// Finds which login a pipe belongs to and points at that connection's key and secret, so both
// handlers serve all servers with the same code. The pointers lead into this object and are used
// under the main lock. An unknown pipe gives a slot without a connection, whose pointers must not
// be followed.
BoreaInterface::PeerLoginSlot BoreaInterface::PeerLoginSlotOf(SocketPipe* pipe)
{
    // The test for null keeps a null pipe from matching a directory pipe that is not set.
    if (pipe && pipe == mDirPipe) {
        return {PeerConnection::Directory, &mDirSessionKey, &mDirClientSecret};
    }
    if (pipe && pipe == mFactPipe) {
        return {PeerConnection::Factory, &mFactSessionKey, &mFactClientSecret};
    }
    const int index = RouteIndexOf(pipe);
    if (index >= 0) {
        return {index == 0 ? PeerConnection::Route0 : PeerConnection::Route1, &mRouteSessionKey[size_t(index)],
                &mRouteClientSecret[size_t(index)]};
    }
    return {};
}

// Only the directory and the factory have a fail-over here; for a routing pipe or an unknown one
// nothing happens.
void BoreaInterface::PeerLoginFailed(PeerConnection connection)
{
    if (connection == PeerConnection::Directory) {
        DirFailOver();
    } else if (connection == PeerConnection::Factory) {
        FactFailOver();
    }
}

// Opens the login with the directory server. The certificate is checked first because
// PeerLoginRequest uses it without a test of its own.
void BoreaInterface::StartPeerLogin()
{
    BoreaLock main(mMainLock);
    if (!mCertificate) {
        boreaLogPrint("FAIL: Don't have certificate.");
        return;
    }
    boreaGuarded("DirStartPeerLogin", [&] {
        TMsgAuth1Request request = PeerLoginRequest(2, 1, 0);
        SocketAddress address{};
        if (DirServerAddress(address)) {
            // The pipe is kept because PeerLoginSlotOf recognises the server's answers by it.
            mDirPipe = SendMsg(address, request, SOCKET_TCP, 5);
        }
        if (!mDirPipe) {
            boreaLogPrint("FAIL: BoreaInterface::DirStartPeerLogin!");
        }
    });
}

// The caller must hold a certificate. Its raw bytes travel in the request, and Encode comes last,
// after all fields are set.
TMsgAuth1Request BoreaInterface::PeerLoginRequest(uint8_t mode, uint8_t subMode, uint16_t flags)
{
    TMsgAuth1Request request;
    request.SetRequestMode(mode);
    request.SetRequestSubMode(subMode);
    request.SetRequestFlags(flags);
    request.SetRawBuffer(mCertificate->RawBytes(), uint16_t(mCertificate->RawLength()));
    request.Encode();
    return request;
}

// Answers challenge 1: opens secret B, makes it the session key, creates secret A, checks the
// server's certificate and returns both secrets under the server's key. An exception or a set
// failed flag leads to PeerLoginFailed; a plain return from the lambda does not.
void BoreaInterface::PeerHandleChallenge(SocketPipe* pipe, const TMessage& message)
{
    boreaLogPrint("BoreaInterface::PeerHandleChallenge");
    BoreaLock main(mMainLock);
    const PeerLoginSlot slot = PeerLoginSlotOf(pipe);
    if (!mCertificate || !mPrivateKey) {
        boreaLogPrint("FAIL: Don't have certificate.");
        return;
    }
    bool failed = false;
    const bool read = boreaGuarded("PeerHandleChallenge", [&] {
        TMsgAuth1Challenge1 challenge(message);
        std::vector<uint8_t> secretB;
        // Blowfish takes keys of 4 to 56 bytes (32 to 448 bits), so a secret outside that range
        // could not serve as the session key.
        if (!boreaLengthBlock(mPrivateKey->Decrypt(challenge.Secret(), challenge.SecretLength()), secretB) ||
            secretB.size() < 4 || secretB.size() > 56) {
            boreaLogPrint("Invalid SecretB received.");
            failed = true;
            return;
        }
        // Has to come before the slot's pointers are used, as they are not set for an unknown
        // pipe.
        if (slot.connection == PeerConnection::None) {
            boreaLogPrint("FAIL: Pipe is neither dir nor fact nor route pipe.");
            return;
        }
        // A new challenge starts the login afresh, so what an earlier attempt left is dropped
        // before the new key and secret are made.
        slot.sessionKey->reset();
        slot.clientSecret->reset();
        *slot.sessionKey = std::make_unique<QORCrypt::BFSymmetricKey>(uint16_t(secretB.size()), secretB.data());
        *slot.clientSecret = std::make_unique<QORCrypt::BFSymmetricKey>();
        (*slot.clientSecret)->Create(8);

        QORAuth::Auth1Certificate server(challenge.RawBuffer(), challenge.RawBufferLength());
        // Done before anything is encrypted for this server, as the answer carries both secrets
        // and must go only to a key whose certificate passed the check.
        if (server.RawLength() == 0 || !mPubKeyBlock || !mPubKeyBlock->VerifyFamilyBuffer(server)) {
            boreaLogPrint("FAIL: Server certificate is invalid.");
            failed = true;
            return;
        }
        const QORCrypt::BFSymmetricKey& secretA = **slot.clientSecret;
        // The answer is the length of B, low byte first, then B, then A without a length of its
        // own. For a B of 16 bytes it begins 10 00 and A starts at offset 18.
        std::vector<uint8_t> answer = {uint8_t(secretB.size()), uint8_t(secretB.size() >> 8)};
        answer.insert(answer.end(), secretB.begin(), secretB.end());
        answer.insert(answer.end(), secretA.KeyBytes(), secretA.KeyBytes() + secretA.KeyLength());
        const QORCrypt::ByteBlock sealed = server.PublicKey().Encrypt(answer.data(), uint32_t(answer.size()));
        // The plain copies are overwritten once the sealed block exists, ahead of the checks below
        // that can return.
        std::fill(answer.begin(), answer.end(), uint8_t(0));
        std::fill(secretB.begin(), secretB.end(), uint8_t(0));
        if (sealed.Empty()) {
            boreaLogPrint("FAIL: Unable to encrypt challenge2.");
            failed = true;
            return;
        }
        TMsgAuth1Challenge2 reply;
        reply.SetRawBuffer(sealed.data.get(), uint16_t(sealed.length));
        reply.Encode();
        const bool routing = slot.connection == PeerConnection::Route0 || slot.connection == PeerConnection::Route1;
        if (!SendMsg(pipe, reply, routing ? 2 : 4)) {
            boreaLogPrint("FAIL: Unable to send Challenge2.");
            failed = true;
        }
    });
    if (!read || failed) {
        PeerLoginFailed(slot.connection);
    }
}

// Ends the login if the server returns secret A, which shows that it could open challenge 2. There
// are three outcomes: done goes on to the connection's next step, failed or an exception leads to
// fail-over, and neither just returns.
void BoreaInterface::PeerHandleComplete(SocketPipe* pipe, const TMessage& message)
{
    boreaLogPrint("BoreaInterface::PeerHandleComplete");
    BoreaLock main(mMainLock);
    if (!mPrivateKey) {
        boreaLogPrint("FAIL: Don't have private key.");
        return;
    }
    const PeerLoginSlot slot = PeerLoginSlotOf(pipe);
    if (slot.connection == PeerConnection::None) {
        boreaLogPrint("FAIL: Invalid pipe received in PeerHandleComplete.");
        return;
    }
    bool failed = false, done = false;
    uint16_t sessionId = 0;
    const bool read = boreaGuarded("PeerHandleComplete", [&] {
        TMsgAuth1Complete complete(message);
        // A refusal reported by the server drops key and secret but leaves failed unset, so no
        // fail-over follows from here.
        if (complete.Status() < 0) {
            boreaLogPrint("FAIL: Failure status on Auth1Complete. %d", int(complete.Status()));
            slot.sessionKey->reset();
            slot.clientSecret->reset();
            return;
        }
        // The secret is gone after a completed login, so a second complete message ends here and
        // also drops the session key. Half a pair is never kept: the next check does the same the
        // other way round.
        if (!*slot.clientSecret) {
            boreaLogPrint("FAIL: Don't have ClientSecret.");
            slot.sessionKey->reset();
            return;
        }
        if (!*slot.sessionKey) {
            boreaLogPrint("FAIL: Don't have session key.");
            slot.clientSecret->reset();
            return;
        }
        const QORCrypt::BFSymmetricKey& secretA = **slot.clientSecret;
        std::vector<uint8_t> echoed;
        // The sizes are compared before memcmp, which keeps it within both buffers and stops a
        // shorter echo from passing as a match.
        if (!boreaLengthBlock(mPrivateKey->Decrypt(complete.RawBuffer(), complete.RawBufferLength()), echoed) ||
            echoed.size() != secretA.KeyLength() ||
            std::memcmp(echoed.data(), secretA.KeyBytes(), echoed.size()) != 0) {
            boreaLogPrint("FAIL: Invalid client secret received.");
            slot.sessionKey->reset();
            slot.clientSecret->reset();
            failed = true;
            return;
        }
        // The secret has done its work and is dropped, while the session key stays for the
        // connection. The reference secretA must not be used after this.
        slot.clientSecret->reset();
        sessionId = complete.SessionId();
        done = true;
    });
    if (!read || failed) {
        PeerLoginFailed(slot.connection);
        return;
    }
    // The server refused, or the key or secret was missing; the lambda has already cleaned up.
    if (!done) {
        return;
    }
    switch (slot.connection) {
    case PeerConnection::Directory:
        // Both directions count from 1 in the new session, set before the first request goes out
        // under it.
        mDirInSequence = mDirOutSequence = 1;
        mDirSessionId = sessionId;
        DirHandleGetOVDirectory();
        break;
    case PeerConnection::Factory:
        mFactSessionId = sessionId;
        FactHandleStartProcess();
        break;
    case PeerConnection::Route0:
    case PeerConnection::Route1: {
        const int index = slot.connection == PeerConnection::Route0 ? 0 : 1;
        // The main lock is left before the routing calls, unlike in the directory and factory
        // cases, which run under it.
        main.Leave();
        // A room waiting for registration concerns only the first routing connection; the second
        // goes straight to HandleRoutingRegister.
        if (index == 0 && mRegisterRoomPending) {
            RegisterRoutingServer();
        } else {
            HandleRoutingRegister(index);
        }
        break;
    }
    case PeerConnection::None: break;
    }
}
