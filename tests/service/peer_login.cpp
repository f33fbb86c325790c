/*
 * Plays the server in a peer login and then encrypts and decrypts that connection's messages.
 * Handle creates a session on a request, Challenge stores the client's public key and a random
 * secret in it, and Complete turns that secret into the session key once the client has proved it
 * could read it. Open and Seal work only with a session that has its key. The public calls take
 * mLock; the private ones expect it to be held.
 */
#include "tests/service/peer_login.h"

#include "lib/auth/Auth1Certificate.h"
#include "lib/crypt/RandomPool.h"
#include "lib/msg/Auth/TMsgAuth1PeerToPeer.h"
#include "tests/service/test_keys.h"

namespace testsvc {

using namespace QORMsg;

namespace {

// u16 length, then the bytes.
std::vector<uint8_t> lengthBlock(const std::vector<uint8_t>& bytes)
{
    // Low byte first: 8 bytes of content become 08 00 and then the content.
    std::vector<uint8_t> block = {uint8_t(bytes.size()), uint8_t(bytes.size() >> 8)};
    block.insert(block.end(), bytes.begin(), bytes.end());
    return block;
}

std::unique_ptr<BaseMessage> failedCompletion()
{
    auto complete = std::make_unique<TMsgAuth1Complete>();
    complete->SetStatus(-1);
    complete->AddErrorText("peer login refused");
    return complete;
}

} // namespace

PeerLoginServer::PeerLoginServer(const std::string& keyName, uint16_t sessionId, bool counting)
    : mKey(PrivateKeyFile(keyName)), mCertificate(KeyFileBytes(keyName + ".cert")), mSessionId(sessionId),
      mCounting(counting)
{
}

std::unique_ptr<BaseMessage> PeerLoginServer::Handle(uint32_t connection, const BaseMessage& message)
{
    if (message.MessageClass() != 0 || message.ServiceType() != kAuth1PeerServiceType) {
        return nullptr;
    }
    const TMessage received(message);
    std::lock_guard<std::mutex> hold(mLock);
    // An unknown connection gets an empty entry here, so a challenge 2 without an earlier request
    // falls through to null.
    std::shared_ptr<Session>& session = mSessions[connection];
    if (message.MessageType() == TMsgAuth1Request::kMessageType) {
        // A repeated request starts over with a fresh session: no key, and both counters back at
        // 1.
        session = std::make_shared<Session>();
        return Challenge(*session, received);
    }
    if (message.MessageType() == TMsgAuth1Challenge2::kMessageType && session) {
        std::unique_ptr<BaseMessage> answer = Complete(*session, received);
        // Complete sets the key only after the secret matched, so a refused login does not become
        // the session that others join.
        if (session->key) {
            mLastLoggedIn = session;
        }
        return answer;
    }
    return nullptr;
}

PeerLoginServer::Session* PeerLoginServer::SessionOf(uint32_t connection)
{
    std::shared_ptr<Session>& session = mSessions[connection];
    // The reference writes into the map, so a joined connection keeps this session, counters
    // included, even after a later login. A connection whose own login is unfinished has a session
    // already and does not join.
    if (!session && mSessionId != 0) {
        session = mLastLoggedIn;
    }
    return session && session->key ? session.get() : nullptr;
}

std::unique_ptr<BaseMessage> PeerLoginServer::Challenge(Session& session, const TMessage& request)
{
    const TMsgAuth1Request decoded(request);
    QORAuth::Auth1Certificate certificate(decoded.RawBuffer(), decoded.RawBufferLength());
    if (certificate.RawLength() == 0) {
        // The session's client key stays empty, which makes Complete refuse a challenge 2 that
        // follows.
        return failedCompletion();
    }
    session.client = certificate.PublicKey();
    session.secretB.resize(8);
    QORCrypt::FillRandom(session.secretB.data(), 8);
    const std::vector<uint8_t> block = lengthBlock(session.secretB);
    const QORCrypt::ByteBlock sealed = session.client->Encrypt(block.data(), uint32_t(block.size()));
    auto challenge = std::make_unique<TMsgAuth1Challenge1>();
    challenge->SetSecret(sealed.data.get(), uint16_t(sealed.length));
    challenge->SetRawBuffer(mCertificate.data(), uint16_t(mCertificate.size()));
    return challenge;
}

std::unique_ptr<BaseMessage> PeerLoginServer::Complete(Session& session, const TMessage& answer)
{
    const TMsgAuth1Challenge2 decoded(answer);
    const QORCrypt::ByteBlock plain = mKey.Decrypt(decoded.RawBuffer(), decoded.RawBufferLength());
    const size_t lengthB = session.secretB.size();
    // Expects the length of B, B itself and at least one byte of A. With an 8-byte B, 10 bytes are
    // refused, while 18 leave an 8-byte A from offset 10. The length is tested before the bytes
    // are read, and a non-empty A is what makes back() below valid.
    if (!session.client || plain.Empty() || plain.length <= 2 + lengthB ||
        size_t(plain.data[0] | plain.data[1] << 8) != lengthB ||
        !std::equal(session.secretB.begin(), session.secretB.end(), plain.data.get() + 2)) {
        return failedCompletion();
    }
    std::vector<uint8_t> secretA(plain.data.get() + 2 + lengthB, plain.data.get() + plain.length);
    if (mWrongSecret) {
        secretA.back() ^= 0xFF;
    }
    const std::vector<uint8_t> block = lengthBlock(secretA);
    const QORCrypt::ByteBlock sealed = session.client->Encrypt(block.data(), uint32_t(block.size()));
    // The key comes from B alone; A is only sent back.
    session.key.emplace(uint16_t(lengthB), session.secretB.data());
    auto complete = std::make_unique<TMsgAuth1Complete>();
    complete->SetRawBuffer(sealed.data.get(), uint16_t(sealed.length));
    complete->SetSessionId(mSessionId);
    return complete;
}

bool PeerLoginServer::LoggedIn(uint32_t connection)
{
    std::lock_guard<std::mutex> hold(mLock);
    return SessionOf(connection) != nullptr;
}

std::optional<std::vector<uint8_t>> PeerLoginServer::Open(uint32_t connection, const std::vector<uint8_t>& bytes)
{
    std::lock_guard<std::mutex> hold(mLock);
    Session* joined = SessionOf(connection);
    if (!joined || bytes.empty()) {
        return std::nullopt;
    }
    Session& session = *joined;
    // Byte 0 is the message type in clear. With a session id, bytes 1 and 2 hold it, low byte
    // first, and the cipher starts at 3.
    size_t at = 1;
    if (mSessionId != 0) {
        if (bytes.size() < 3 || uint16_t(bytes[1] | bytes[2] << 8) != mSessionId) {
            return std::nullopt;
        }
        at = 3;
    }
    const QORCrypt::ByteBlock plain = session.key->Decrypt(bytes.data() + at, uint32_t(bytes.size() - at));
    size_t from = 0;
    if (plain.Empty()) {
        return std::nullopt;
    }
    if (mCounting) {
        if (plain.length < 2 || uint16_t(plain.data[0] | plain.data[1] << 8) != session.in) {
            return std::nullopt;
        }
        // Advances only on a match, so a message that fails to open leaves the expected number
        // unchanged.
        ++session.in;
        from = 2;
    }
    // The encrypted type is the plain type plus one, so 4 opens as 3 and 6 as 5.
    std::vector<uint8_t> opened = {uint8_t(bytes[0] - 1)};
    opened.insert(opened.end(), plain.data.get() + from, plain.data.get() + plain.length);
    return opened;
}

std::vector<uint8_t> PeerLoginServer::Seal(uint32_t connection, const std::vector<uint8_t>& bytes)
{
    std::lock_guard<std::mutex> hold(mLock);
    Session* joined = SessionOf(connection);
    // Only types 3 and 5 are sealed; other messages, and those sent before the login is complete,
    // pass through as they are.
    if (!joined || bytes.empty() || (bytes[0] != 3 && bytes[0] != 5)) {
        return bytes;
    }
    Session& session = *joined;
    std::vector<uint8_t> clear;
    // The counter is encrypted together with the body, and the first sealed message carries 01 00.
    if (mCounting) {
        clear = {uint8_t(session.out), uint8_t(session.out >> 8)};
        ++session.out;
    }
    clear.insert(clear.end(), bytes.begin() + 1, bytes.end());
    const QORCrypt::ByteBlock cipher = session.key->Encrypt(clear.data(), uint32_t(clear.size()));
    std::vector<uint8_t> sealed = {uint8_t(bytes[0] + 1)};
    if (mSessionId != 0) {
        sealed.push_back(uint8_t(mSessionId));
        sealed.push_back(uint8_t(mSessionId >> 8));
    }
    sealed.insert(sealed.end(), cipher.data.get(), cipher.data.get() + cipher.length);
    return sealed;
}

} // namespace testsvc
