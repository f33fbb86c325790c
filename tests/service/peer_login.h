// The server's side of the peer login and of the encryption that follows it
// (service 203, then encrypted mini and small messages), for the test
// servers that the client logs in to: directory, factory and routing.
//
//   request 50     -> challenge 1 51: an 8-byte secret B for the client's
//                     certificate key, and the server's certificate
//   challenge 2 52 -> complete 53: B checked, the client's secret A
//                     returned for the client's key, the session id; the
//                     connection's session key is B from then on
// A request whose certificate does not unpack, or a challenge 2 that does
// not carry B, is answered with a completion of status -1.
//
// Logged-in connections: encrypted messages are opened (session id and, on
// a counting connection, a u16 sequence number from 1 checked), and plain
// mini and small answers are sealed the same way.  With a session id, a new
// connection that uses it joins the last session logged in.
#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "lib/crypt/BFSymmetricKey.h"
#include "lib/crypt/EGPrivateKey.h"
#include "lib/crypt/EGPublicKey.h"
#include "lib/msg/tmessage.h"

namespace testsvc {

class PeerLoginServer {
public:
    // The server's key pair and certificate are keyName.key and .cert of the
    // test key folder ("directory", "factory", "routing").
    PeerLoginServer(const std::string& keyName, uint16_t sessionId, bool counting);

    // The next completions return other bytes of A's length.
    void SetWrongClientSecret(bool wrong) { mWrongSecret = wrong; }

    // The answer to a message of service 203, or null for any other.
    std::unique_ptr<QORMsg::BaseMessage> Handle(uint32_t connection, const QORMsg::BaseMessage& message);
    // The plain bytes of an encrypted message of a logged-in connection;
    // nothing when it does not open.
    std::optional<std::vector<uint8_t>> Open(uint32_t connection, const std::vector<uint8_t>& bytes);
    // A plain mini or small message sealed for a logged-in connection; any
    // other bytes unchanged.
    std::vector<uint8_t> Seal(uint32_t connection, const std::vector<uint8_t>& bytes);
    bool LoggedIn(uint32_t connection);

private:
    struct Session {
        std::optional<QORCrypt::EGPublicKey> client;
        std::vector<uint8_t> secretB;
        std::optional<QORCrypt::BFSymmetricKey> key;
        uint16_t in = 1, out = 1;
    };
    // The connection's session, or the last one logged in for a new
    // connection that carries the session id; null when neither.
    Session* SessionOf(uint32_t connection);
    std::unique_ptr<QORMsg::BaseMessage> Challenge(Session& session, const QORMsg::TMessage& request);
    std::unique_ptr<QORMsg::BaseMessage> Complete(Session& session, const QORMsg::TMessage& answer);

    QORCrypt::EGPrivateKey mKey;
    std::vector<uint8_t> mCertificate;
    uint16_t mSessionId;
    bool mCounting;
    std::atomic<bool> mWrongSecret{false};
    std::mutex mLock; // guards the sessions: the test's pushes seal too
    std::map<uint32_t, std::shared_ptr<Session>> mSessions;
    std::shared_ptr<Session> mLastLoggedIn;
};

} // namespace testsvc
