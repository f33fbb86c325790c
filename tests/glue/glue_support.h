// Helpers of the glue's tests: a started glue on loopback with its service
// log in a folder of the test's own, raw peers on its game port, and the
// test's access to the pipes' roles.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Win32/boreainterface.h"
#include "tests/service/auth_server.h"
#include "tests/service/service_link.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

// What a test may set and see of the glue object.
struct BoreaTestAccess {
    enum class Role { Auth, Dir, Event, Fact, Firewall, FactPing, Route0, Route1, Peer };
    // The connections accepted on the game port and still open.
    static std::set<QORMisc::SocketPipe*> Accepted(BoreaInterface& glue);
    // Gives the pipe a role, as the protocols do when they open their pipes.
    static void Assign(BoreaInterface& glue, QORMisc::SocketPipe* pipe, Role role);
    // Whether the pipe still holds the role.
    static bool Holds(BoreaInterface& glue, QORMisc::SocketPipe* pipe, Role role);
    static QORMisc::SocketPipe* AdSocket(BoreaInterface& glue);
    // Whether the game port listens and, in a LAN session, the advertisement
    // socket is bound: the glue thread only queues their commands, which run
    // when the pipes are next serviced.
    static bool PortsOpen(BoreaInterface& glue);
    // The start handshake's state and whether game traffic is routed.
    static void SetStart(BoreaInterface& glue, int32_t state, bool useRouting);
    static GameDescription& StartDescription(BoreaInterface& glue);
    // Routing connection index on pipe, logged in with a session key of key.
    static void LogInRoute(BoreaInterface& glue, int index, QORMisc::SocketPipe* pipe, const uint8_t key[8],
                           bool loggedIn = true);
    // This client's id on routing connection index, and whether its next
    // registration there is a reconnect.
    static void SetRouteClient(BoreaInterface& glue, int index, uint16_t clientId, bool reconnecting);
    static bool LoggedIn(BoreaInterface& glue, int index);
    // The factory connection's session key and id after its peer login.
    static void LogInFactory(BoreaInterface& glue, QORMisc::SocketPipe* pipe, const uint8_t key[8], uint16_t session);
    // A request of the type waits for connection index's status reply.
    static void QueuePending(BoreaInterface& glue, int index, uint8_t type);
    static size_t PeerCount(BoreaInterface& glue);
    static QORMisc::SocketAddress RouteAddress(BoreaInterface& glue, int index);
    // The lock of the routing connections, for a test that holds it.
    static std::recursive_mutex& RoutingLock(BoreaInterface& glue);
    static int32_t StartState(BoreaInterface& glue);
    // The chat room's view of this machine, the game's creator (whom this
    // machine asked to join) and the captain of a started game.
    static void SetAddresses(BoreaInterface& glue, const NetAddress& mine, const NetAddress& creator,
                             const NetAddress& captain);

    // The server lists the directory fills.
    enum class ServerList { Auth, Event, Firewall, Factory };
    static void AddServer(BoreaInterface& glue, ServerList list, const QORMisc::SocketAddress& address);
    static std::vector<QORMisc::SocketAddress> Servers(BoreaInterface& glue, ServerList list);
    // The factory server the glue asks for routing servers.
    static int32_t FactIndex(BoreaInterface& glue);
    // The directory connection's session: its pipe, key, id and the next
    // sequence number expected.
    static void SetDirSession(BoreaInterface& glue, QORMisc::SocketPipe* pipe, const QORCrypt::BFSymmetricKey& key,
                              uint16_t sessionId, uint16_t inSequence);
    static bool HasDirSessionKey(BoreaInterface& glue);
    // Whether the player chose the factory of the routing server being started.
    static void SetChosenFactory(BoreaInterface& glue, bool chosen);
    // When the current game started (calendar seconds).
    static void SetGameStartTime(BoreaInterface& glue, int32_t seconds);

private:
    struct ListRef {
        std::array<QORMisc::SocketAddress, 10>* servers;
        int32_t* count;
    };
    static ListRef ListOf(BoreaInterface& glue, ServerList list);
};

// Services the glue's pipes (as the main thread does) until done() holds or
// the time runs out; returns done().
bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// A free port of the kind on 127.0.0.1 (taken for a moment, then released).
uint16_t freePort(int32_t socketKind);
// An IPv4 address in network byte order.
uint32_t ipv4(uint8_t a, uint8_t b, uint8_t c, uint8_t d);

// The IPv4 socket address 127.0.0.last:port.
QORMisc::SocketAddress loopbackAddress(uint16_t port, uint8_t last = 1);

// A fresh glue setting: own address 127.0.0.1, broadcasts to 127.255.255.255,
// free game and advertisement ports, the service log on, in a folder of its
// own.  The glue is shut down at the end.
class GlueTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string LogText() const;
    bool LogHas(const std::string& text) const { return LogText().find(text) != std::string::npos; }
    // Pumps until the service log holds text.
    bool WaitForLog(const std::string& text, int timeoutMs = 5000);
    // Occurrences of text in the service log.
    size_t LogCount(const std::string& text) const;
    // Services the glue's pipes until its ports are open (after it logged its
    // main loop or its LAN address).
    bool WaitPortsOpen();
    // Connects the client to the game port, once it listens, and returns the
    // glue's end.
    QORMisc::SocketPipe* Connect(testsvc::ServiceClient& client);

    TempFolder mState;
    ScopedEnv mStateHome{"XDG_STATE_HOME", mState.path()};
};

// A glue setting for an internet session: the game's verifier key is found
// in the built data folder, and the player is not behind a firewall.
class OnlineGlueTest : public GlueTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // An internet glue whose auth list holds the server, times times.
    void StartWithAuth(testsvc::AuthServer& auth, int times = 1);
    // Pumps until count logins have succeeded.
    bool WaitLoggedIn(size_t count = 1);
};
