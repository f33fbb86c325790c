// The test authentication server (4-byte prefixes, T messages of service 201).
//
//   get keys 1 or 10  -> reply 2: the scripted status (0) and the key block
//                        authblock.rec
//   login 30          -> the login record opened with auth1.key (kept for the
//                        test, see Logins), then challenge 32: a 16-byte seed
//                        under the request's session key
//   confirm 33        -> login reply 4 for the account: the scripted status;
//                        at 0 clear block 1 a certificate of user 500 + n
//                        (n-th login) signed by auth1 for account1's key,
//                        clear block 3 the key block, secret block 2
//                        account1's private key, under the session key
//   refresh 31        -> login reply 4 as for a confirm, under the session
//                        key of the last login
// The challenge answer is not checked: the rule belongs to the service.
// A test may shorten the certificates' lifetime, send seeds of another
// length, and leave the private key out of the replies.
#pragma once
#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "lib/crypt/BFSymmetricKey.h"
#include "lib/crypt/EGPrivateKey.h"
#include "lib/msg/Auth/TMsgAuth1LoginBase2.h"
#include "tests/service/service_server.h"

namespace testsvc {

// The plaintext of a login request, as the server opens it.
struct LoginRecord {
    std::vector<uint8_t> sessionKey;
    uint16_t keyBlockId = 0;
    bool needPrivateKey = false;
    bool createAccount = false;
    std::u16string userName, communityName, password, newPassword, extraText;
    std::vector<uint8_t> opaqueBlockA, opaqueBlockB;
};

// Opens the key buffer with the server's key and the data buffer with the
// session key inside, then reads the record; nothing when a step fails or
// the record does not end where its fields do.
std::optional<LoginRecord> ReadLoginRecord(const QORMsg::TMsgAuth1LoginBase2& request, QORCrypt::EGPrivateKey& serverKey);

class AuthServer : public ServiceServer {
public:
    AuthServer();
    ~AuthServer() override;

    // The records of the logins so far, in order.
    std::vector<LoginRecord> Logins();
    // For the answers that follow.
    void SetLifetime(uint32_t seconds) { mLifetime = seconds; }
    void SetSeedLength(uint32_t length) { mSeedLength = length; }
    void SetSendPrivateKey(bool send) { mSendPrivateKey = send; }
    // Refresh requests received so far.
    size_t Refreshes();

protected:
    void Handle(uint32_t connection, const Record& record) override;

private:
    QORCrypt::EGPrivateKey mAuthKey;
    QORCrypt::EGPrivateKey mAccountKey;
    std::vector<uint8_t> mKeyBlock;
    std::mutex mLoginsLock;
    std::vector<LoginRecord> mLogins;
    std::map<uint32_t, QORCrypt::BFSymmetricKey> mSessions; // server thread only
    std::optional<QORCrypt::BFSymmetricKey> mLastSession;   // server thread only
    size_t mRefreshes = 0;                                  // under mLoginsLock
    std::atomic<uint32_t> mLifetime{3600};
    std::atomic<uint32_t> mSeedLength{16};
    std::atomic<bool> mSendPrivateKey{true};

    void AnswerLogin(uint32_t connection, QORCrypt::BFSymmetricKey& session);
};

} // namespace testsvc
