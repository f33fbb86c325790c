/*
 * Plays the login service for tests over the connections of ServiceServer, with Handle() answering
 * each kind of message. A login request is opened with the server's private key, its session key
 * is kept for the connection, and a sealed random challenge goes back. A confirmation on that
 * connection then gets the login reply, made with the same session key. A refresh may arrive on
 * another connection, so it uses the session of the latest login. The logins and the refresh count
 * are read by the tests through a lock that Handle() also takes.
 */
#include "tests/service/auth_server.h"

#include <ctime>

#include "lib/auth/Auth1Certificate.h"
#include "lib/crypt/RandomPool.h"
#include "lib/msg/Auth/TMsgAuth1GetPubKeys.h"
#include "lib/msg/Auth/TMsgAuth1LoginOV.h"
#include "lib/msg/Auth/TMsgAuth1LoginReply.h"
#include "tests/service/test_keys.h"

namespace testsvc {

using namespace QORMsg;

// Reads the login record's fields in order, refusing any that runs past the end.
class RecordReader {
public:
    RecordReader(const uint8_t* bytes, uint32_t length) : mBytes(bytes), mLength(length) {}

    // Takes one byte, or refuses at the end without moving. The other reads of single values are
    // built on this one, so mAt cannot pass mLength.
    bool U8(uint8_t& out)
    {
        if (mAt >= mLength) {
            return false;
        }
        out = mBytes[mAt++];
        return true;
    }
    bool U16(uint16_t& out)
    {
        uint8_t low, high;
        if (!U8(low) || !U8(high)) {
            return false;
        }
        // The low byte comes first: 0x34 followed by 0x12 gives 0x1234.
        out = uint16_t(low | high << 8);
        return true;
    }
    // The count is in 16-bit units, not bytes, so a count of 3 takes 6 bytes after it. A count of
    // 0 gives an empty string. On failure out may hold the part already read.
    bool Wide(std::u16string& out)
    {
        uint16_t count;
        if (!U16(count)) {
            return false;
        }
        out.clear();
        for (uint16_t i = 0; i < count; ++i) {
            uint16_t unit;
            if (!U16(unit)) {
                return false;
            }
            out.push_back(char16_t(unit));
        }
        return true;
    }
    bool Block(std::vector<uint8_t>& out)
    {
        uint16_t count;
        // The count is compared with what is left, not added to mAt, so the check cannot overflow.
        // The subtraction cannot wrap either, as mAt stays at or below mLength.
        if (!U16(count) || count > mLength - mAt) {
            return false;
        }
        out.assign(mBytes + mAt, mBytes + mAt + count);
        mAt += count;
        return true;
    }
    bool AtEnd() const { return mAt == mLength; }

private:
    const uint8_t* mBytes;
    uint32_t mLength;
    uint32_t mAt = 0;
};

// Opens the two layers of a login: the server's key gives the session key, and the session key
// gives the record. Any failure on the way gives nullopt, so the caller never sees a half-read
// record.
std::optional<LoginRecord> ReadLoginRecord(const TMsgAuth1LoginBase2& request, QORCrypt::EGPrivateKey& serverKey)
{
    const std::vector<uint8_t>& keyBuffer = request.KeyBuffer();
    const std::vector<uint8_t>& dataBuffer = request.DataBuffer();
    QORCrypt::ByteBlock sessionBytes = serverKey.Decrypt(keyBuffer.data(), uint32_t(keyBuffer.size()));
    // The key's length is passed on as 16 bits below. A longer one would be cut short by the cast,
    // so it is refused here.
    if (sessionBytes.Empty() || sessionBytes.length > 0xFFFF) {
        return std::nullopt;
    }
    QORCrypt::BFSymmetricKey session(uint16_t(sessionBytes.length), sessionBytes.data.get());
    QORCrypt::ByteBlock plain = session.Decrypt(dataBuffer.data(), uint32_t(dataBuffer.size()));
    LoginRecord record;
    record.sessionKey.assign(sessionBytes.data.get(), sessionBytes.data.get() + sessionBytes.length);
    RecordReader reader(plain.data.get(), plain.length);
    uint8_t need = 0, create = 0;
    // The order of these reads is the layout of the record. The chain stops at the first failure,
    // and AtEnd() at its end refuses a record with bytes left over.
    bool read = !plain.Empty() && reader.U16(record.keyBlockId) && reader.U8(need) && reader.U8(create) &&
                reader.Wide(record.userName) && reader.Wide(record.communityName) && reader.Wide(record.password) &&
                reader.Wide(record.newPassword) && reader.Wide(record.extraText) &&
                reader.Block(record.opaqueBlockA) && reader.Block(record.opaqueBlockB) && reader.AtEnd();
    if (!read) {
        return std::nullopt;
    }
    record.needPrivateKey = need != 0;
    record.createAccount = create != 0;
    return record;
}

// The first key opens logins and signs certificates; the second is the account's own, whose public
// half goes into the certificate. The key block is handed out as it was read from its file.
AuthServer::AuthServer()
    : ServiceServer("auth", Prefix::U32), mAuthKey(PrivateKeyFile("auth1")), mAccountKey(PrivateKeyFile("account1")),
      mKeyBlock(KeyFileBytes("authblock.rec"))
{
}

AuthServer::~AuthServer()
{
    // Stopping here and not in the base class means that the sessions and keys used by Handle()
    // still exist while the server winds down.
    Stop();
}

// Returns a copy, so a test can look through it without the lock while further logins arrive.
std::vector<LoginRecord> AuthServer::Logins()
{
    std::lock_guard<std::mutex> hold(mLoginsLock);
    return mLogins;
}

void AuthServer::Handle(uint32_t connection, const Record& record)
{
    if (record.As<TMsgAuth1GetPubKeys>()) {
        TMsgAuth1GetPubKeysReply reply(kAuth1ServiceType);
        reply.SetStatus(NextStatus());
        reply.SetRawBuffer(mKeyBlock.data(), uint16_t(mKeyBlock.size()));
        Answer(connection, reply);
    } else if (const auto* login = record.As<TMsgAuth1LoginRequestOV>()) {
        std::optional<LoginRecord> opened = ReadLoginRecord(*login, mAuthKey);
        if (!opened) {
            CloseConnection(connection);
            return;
        }
        // A second login on the same connection replaces the first one's session key.
        QORCrypt::BFSymmetricKey& session =
            mSessions.insert_or_assign(connection, QORCrypt::BFSymmetricKey(uint16_t(opened->sessionKey.size()),
                                                                            opened->sessionKey.data()))
                .first->second;
        {
            // The login is recorded before the challenge is sent, so a client that has its
            // challenge will find the login in Logins(). The lock covers just the append and not
            // the sending.
            std::lock_guard<std::mutex> hold(mLoginsLock);
            mLogins.push_back(*opened);
        }
        mLastSession = session;
        std::vector<uint8_t> seed(mSeedLength);
        QORCrypt::FillRandom(seed.data(), uint32_t(seed.size()));
        QORCrypt::ByteBlock sealed = session.Encrypt(seed.data(), uint32_t(seed.size()));
        TMsgAuth1ChallengeOV challenge;
        challenge.SetRawBuffer(sealed.data.get(), uint16_t(sealed.length));
        Answer(connection, challenge);
    } else if (record.As<TMsgAuth1ConfirmOV>()) {
        auto session = mSessions.find(connection);
        // A confirmation needs a login before it on the same connection, as there is no key to
        // answer with otherwise.
        if (session == mSessions.end()) {
            CloseConnection(connection);
            return;
        }
        AnswerLogin(connection, session->second);
    } else if (record.As<TMsgAuth1RefreshOV>()) {
        {
            // The refresh is counted before the check below, so one that is turned away for want
            // of a login counts too.
            std::lock_guard<std::mutex> hold(mLoginsLock);
            ++mRefreshes;
        }
        if (!mLastSession) {
            CloseConnection(connection);
            return;
        }
        AnswerLogin(connection, *mLastSession);
    }
}

void AuthServer::AnswerLogin(uint32_t connection, QORCrypt::BFSymmetricKey& session)
{
    TMsgAuth1LoginReply reply(&session, false);
    reply.SetStatus(NextStatus());
    // With any other status the reply carries the status alone and no key blocks.
    if (reply.Status() == 0) {
        size_t logins;
        {
            std::lock_guard<std::mutex> hold(mLoginsLock);
            logins = mLogins.size();
        }
        // The first argument follows the number of logins: 501 after the first, 502 after the
        // second.
        QORAuth::Auth1Certificate certificate(uint32_t(500 + logins), 1, 0);
        certificate.PublicKey() = *mAccountKey.GetPublicKey();
        uint32_t now = uint32_t(std::time(nullptr));
        certificate.StartRecord(now, now + mLifetime);
        // The public key and the lifetime are filled in above because packing fixes the contents
        // that are then signed. If either step fails, the reply goes out without block 1.
        if (certificate.PackData() && certificate.Sign(mAuthKey)) {
            reply.SetKeyBlock(1, certificate.RawBytes(), uint16_t(certificate.RawLength()));
        }
        reply.SetKeyBlock(3, mKeyBlock.data(), uint16_t(mKeyBlock.size()));
        // The private key is left out unless the test asks for it through mSendPrivateKey,
        // whatever the login's own needPrivateKey says.
        if (mSendPrivateKey) {
            reply.SetKeyBlock(2, mAccountKey.KeyBytes(), mAccountKey.KeyLength());
        }
    }
    Answer(connection, reply);
}

size_t AuthServer::Refreshes()
{
    std::lock_guard<std::mutex> hold(mLoginsLock);
    return mRefreshes;
}

} // namespace testsvc
