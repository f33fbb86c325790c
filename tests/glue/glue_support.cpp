/*
 * Reads and sets the private state of BoreaInterface for the glue's tests, and runs their
 * fixtures. Where an accessor needs several locks it takes the main lock first, then routing, then
 * peers. The waiting helpers rest on pumpUntil, which services the pipes on the calling thread and
 * then asks a condition about the service log or the accepted connections. A fixture's SetUp
 * chooses addresses and ports, the test body then starts the glue, and TearDown shuts it down
 * before the process-wide settings are put back.
 */
#include "tests/glue/glue_support.h"

#include "Win32/borea.h"
#include "core/file.h"
#include "core/maincmdline.h"
#include "core/mainoptions.h"
#include "lib/socket/EasySocket.h"
#include "net/netglue.h"
#include "platform/time.h"

using namespace QORMisc;

// The set is copied under the lock, so a caller can loop over it while the glue accepts or drops
// connections. The copy holds plain pointers and keeps no pipe alive; compare them by address
// only.
std::set<SocketPipe*> BoreaTestAccess::Accepted(BoreaInterface& glue)
{
    BoreaLock hold(glue.mMainLock);
    return glue.mAccepted;
}

void BoreaTestAccess::Assign(BoreaInterface& glue, SocketPipe* pipe, Role role)
{
    // All three locks are taken because the switch may touch state behind each of them. Keep this
    // order, which Holds and LogInRoute share: two threads taking the same locks in opposite
    // orders could wait on each other forever.
    BoreaLock main(glue.mMainLock);
    BoreaLock routing(glue.mRoutingLock);
    BoreaLock peers(glue.mPeersLock);
    switch (role) {
    case Role::Auth: glue.mAuthPipe = pipe; break;
    case Role::Dir: glue.mDirPipe = pipe; break;
    case Role::Event: glue.mEventPipe = pipe; break;
    case Role::Fact: glue.mFactPipe = pipe; break;
    case Role::Firewall: glue.mFirewallPipe = pipe; break;
    case Role::FactPing: glue.mFactPingPipe = pipe; break;
    case Role::Route0: glue.mRoutePipe[0] = pipe; break;
    case Role::Route1: glue.mRoutePipe[1] = pipe; break;
    // The key is the size before the insertion plus one, so an empty table gets key 1 and the next
    // peer key 2. Unlike the other roles, passing null here adds an entry rather than clearing
    // one.
    case Role::Peer: glue.mPeers[glue.mPeers.size() + 1] = pipe; break;
    }
}

bool BoreaTestAccess::Holds(BoreaInterface& glue, SocketPipe* pipe, Role role)
{
    BoreaLock main(glue.mMainLock);
    BoreaLock routing(glue.mRoutingLock);
    BoreaLock peers(glue.mPeersLock);
    switch (role) {
    case Role::Auth: return glue.mAuthPipe == pipe;
    case Role::Dir: return glue.mDirPipe == pipe;
    case Role::Event: return glue.mEventPipe == pipe;
    case Role::Fact: return glue.mFactPipe == pipe;
    case Role::Firewall: return glue.mFirewallPipe == pipe;
    case Role::FactPing: return glue.mFactPingPipe == pipe;
    case Role::Route0: return glue.mRoutePipe[0] == pipe;
    case Role::Route1: return glue.mRoutePipe[1] == pipe;
    // A peer has no field of its own to compare, so the glue's own lookup decides.
    case Role::Peer: return glue.IsPeerPipe(pipe);
    }
    // Reached only with a value outside the enumeration, since each case above returns.
    return false;
}

SocketPipe* BoreaTestAccess::AdSocket(BoreaInterface& glue)
{
    BoreaLock hold(glue.mMainLock);
    return glue.mLadAdSocket;
}

bool BoreaTestAccess::PortsOpen(BoreaInterface& glue)
{
    BoreaLock hold(glue.mMainLock);
    // The listener's in list starts with its listen command before the
    // accepts; the open and bind commands are all its out list holds.
    SocketPipe* listener = glue.mListenPipe;
    // A listener that does not exist yet gives false, so a test can poll this straight after
    // boreaStartup.
    if (!listener || listener->Killed() || listener->OutPending() != 0 ||
        listener->InPending() > BOREA_STREAM_RECEIVES) {
        return false;
    }
    SocketPipe* adverts = glue.mLadAdSocket;
    // Outside LAN mode the advertisement socket plays no part in the answer.
    return !glue.mLanMode || (adverts && !adverts->Killed() && adverts->OutPending() == 0);
}

void BoreaTestAccess::SetStart(BoreaInterface& glue, int32_t state, bool useRouting)
{
    glue.mStartState = state;
    glue.mUseRouting = useRouting;
}

// The reference points into the glue itself, so a test edits the description in place and must
// drop the reference before the glue is shut down.
GameDescription& BoreaTestAccess::StartDescription(BoreaInterface& glue)
{
    return glue.mStartDescription;
}

void BoreaTestAccess::LogInRoute(BoreaInterface& glue, int index, SocketPipe* pipe, const uint8_t key[8], bool loggedIn)
{
    BoreaLock main(glue.mMainLock);
    BoreaLock routing(glue.mRoutingLock);
    glue.mRoutePipe[size_t(index)] = pipe;
    // A null pipe makes the connection logged out even though loggedIn defaults to true. The
    // session key below is built either way.
    glue.mLoggedIn[size_t(index)] = pipe != nullptr && loggedIn;
    glue.mRouteSessionKey[size_t(index)] = std::make_unique<QORCrypt::BFSymmetricKey>(8, key);
}

void BoreaTestAccess::SetRouteClient(BoreaInterface& glue, int index, uint16_t clientId, bool reconnecting)
{
    BoreaLock routing(glue.mRoutingLock);
    glue.mClientId[size_t(index)] = clientId;
    glue.mReconnecting[size_t(index)] = reconnecting;
}

void BoreaTestAccess::LogInFactory(BoreaInterface& glue, SocketPipe* pipe, const uint8_t key[8], uint16_t session)
{
    BoreaLock main(glue.mMainLock);
    glue.mFactPipe = pipe;
    // A null key removes the session key, leaving a factory pipe without a session.
    glue.mFactSessionKey = key ? std::make_unique<QORCrypt::BFSymmetricKey>(8, key) : nullptr;
    glue.mFactSessionId = session;
}

bool BoreaTestAccess::LoggedIn(BoreaInterface& glue, int index)
{
    BoreaLock routing(glue.mRoutingLock);
    return glue.mLoggedIn[size_t(index)];
}

void BoreaTestAccess::QueuePending(BoreaInterface& glue, int index, uint8_t type)
{
    BoreaLock routing(glue.mRoutingLock);
    glue.mPending[size_t(index)].push_back(type);
}

SocketAddress BoreaTestAccess::RouteAddress(BoreaInterface& glue, int index)
{
    BoreaLock routing(glue.mRoutingLock);
    return glue.mRouteAddress[size_t(index)];
}

// Hands out the mutex without taking it; the caller locks it. As it is recursive, a thread that
// holds it can still call the accessors here that take it again.
std::recursive_mutex& BoreaTestAccess::RoutingLock(BoreaInterface& glue)
{
    return glue.mRoutingLock;
}

size_t BoreaTestAccess::PeerCount(BoreaInterface& glue)
{
    BoreaLock peers(glue.mPeersLock);
    return glue.mPeers.size();
}

int32_t BoreaTestAccess::StartState(BoreaInterface& glue)
{
    return glue.mStartState;
}

void BoreaTestAccess::SetAddresses(BoreaInterface& glue, const NetAddress& mine, const NetAddress& creator,
                                   const NetAddress& captain)
{
    glue.mMyAddress = mine;
    glue.mCreatorAddress = creator;
    // The creator counts as known whatever address was passed.
    glue.mCreatorKnown = true;
    glue.mCaptainAddress = captain;
}

// Takes no lock and returns pointers into the glue, so the caller must hold the main lock for as
// long as it uses them, as AddServer and Servers do.
BoreaTestAccess::ListRef BoreaTestAccess::ListOf(BoreaInterface& glue, ServerList list)
{
    using List = ServerList;
    switch (list) {
    case List::Auth: return {&glue.mAuthServers, &glue.mAuthCount};
    case List::Event: return {&glue.mEventServers, &glue.mEventCount};
    case List::Firewall: return {&glue.mFirewallServers, &glue.mFirewallCount};
    // Leaves the switch for the final return, which also gives any unlisted value a valid list.
    case List::Factory: break;
    }
    return {&glue.mFactServers, &glue.mFactCount};
}

void BoreaTestAccess::AddServer(BoreaInterface& glue, ServerList list, const SocketAddress& address)
{
    BoreaLock hold(glue.mMainLock);
    ListRef ref = ListOf(glue, list);
    // The array has 10 places, so a count of 10 fails here before anything is written past the
    // end. The assertion leaves only this function; the calling test goes on. Otherwise the entry
    // goes to the old count's place: with count 0 it fills slot 0 and the count becomes 1.
    ASSERT_LT(*ref.count, 10);
    (*ref.servers)[size_t((*ref.count)++)] = address;
}

std::vector<SocketAddress> BoreaTestAccess::Servers(BoreaInterface& glue, ServerList list)
{
    BoreaLock hold(glue.mMainLock);
    ListRef ref = ListOf(glue, list);
    // Only the used part is copied: a count of 2 gives elements 0 and 1.
    return {ref.servers->begin(), ref.servers->begin() + *ref.count};
}

int32_t BoreaTestAccess::FactIndex(BoreaInterface& glue)
{
    BoreaLock hold(glue.mMainLock);
    return glue.mFactIndex;
}

void BoreaTestAccess::SetDirSession(BoreaInterface& glue, SocketPipe* pipe, const QORCrypt::BFSymmetricKey& key,
                                    uint16_t sessionId, uint16_t inSequence)
{
    BoreaLock hold(glue.mMainLock);
    glue.mDirPipe = pipe;
    // The glue gets its own copy of the key, so the caller's may go away.
    glue.mDirSessionKey = std::make_unique<QORCrypt::BFSymmetricKey>(key);
    glue.mDirSessionId = sessionId;
    glue.mDirInSequence = inSequence;
}

bool BoreaTestAccess::HasDirSessionKey(BoreaInterface& glue)
{
    BoreaLock hold(glue.mMainLock);
    return glue.mDirSessionKey != nullptr;
}

void BoreaTestAccess::SetChosenFactory(BoreaInterface& glue, bool chosen)
{
    BoreaLock hold(glue.mMainLock);
    glue.mChosenFactory = chosen;
}

void BoreaTestAccess::SetGameStartTime(BoreaInterface& glue, int32_t seconds)
{
    BoreaLock hold(glue.mMainLock);
    glue.mGameStartTime = seconds;
}

// The timeout counts rounds of at least a millisecond each, not measured time, so a slow condition
// stretches it. The condition runs once per round and must bear being asked repeatedly.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    for (int waited = 0; waited < timeoutMs; ++waited) {
        boreaServicePipes();
        if (done()) {
            return true;
        }
        platSleepMs(1);
    }
    // One last look after the final sleep, without servicing, catches what the glue's thread did
    // meanwhile. With a timeout of 0 this is the only check.
    return done();
}

uint16_t freePort(int32_t socketKind)
{
    EasySocket probe(socketKind);
    // Binding port 0 lets the system pick an unused port, which LocalPort then reports.
    EXPECT_EQ(0, probe.Bind(0, false));
    return probe.LocalPort();
}

uint32_t ipv4(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    const uint8_t bytes[4] = {a, b, c, d};
    uint32_t address;
    std::memcpy(&address, bytes, 4);
    return address;
}

void GlueTest::SetUp()
{
    mainNetLogLevel = 1;
    EasySocket::SetBindAddress(ipv4(127, 0, 0, 1));
    EasySocket::SetBroadcastAddress(ipv4(127, 255, 255, 255));
    // The reset precedes the ports and timeout below, so that these values are the ones left
    // standing.
    netglueSettingsReset();
    netglueGamePort = freePort(SOCKET_TCP);
    netglueAdPort = freePort(SOCKET_UDP);
    netglueConnectTimeout = 2000;
}

void GlueTest::TearDown()
{
    // Runs also after tests that have already shut the glue down, so it must accept that there is
    // none.
    boreaShutdown();
    EasySocket::SetBindAddress(0);
    EasySocket::SetBroadcastAddress(ipv4(255, 255, 255, 255));
    mainNetLogLevel = 0;
}

std::string GlueTest::LogText() const
{
    // Read afresh on each call, so polling sees lines written since the last look.
    return readWholeFile(mState.path() + "/ostravine/borealog.txt");
}

// Lines already in the log count too. To wait for a repeat, compare LogCount before and after
// instead.
bool GlueTest::WaitForLog(const std::string& text, int timeoutMs)
{
    return pumpUntil([&] { return LogText().find(text) != std::string::npos; }, timeoutMs);
}

size_t GlueTest::LogCount(const std::string& text) const
{
    const std::string log = LogText();
    size_t count = 0;
    // The search resumes one character after each hit, so overlapping matches count: "aa" occurs
    // twice in "aaa".
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) {
        ++count;
    }
    return count;
}

bool GlueTest::WaitPortsOpen()
{
    return pumpUntil([] { return BoreaTestAccess::PortsOpen(*gBorea); });
}

// Finds the glue's end by comparing the accepted set with a snapshot taken before connecting, so
// nothing else should connect meanwhile. If no new pipe appears in time, it records a failure and
// returns null.
SocketPipe* GlueTest::Connect(testsvc::ServiceClient& client)
{
    EXPECT_TRUE(WaitPortsOpen());
    std::set<SocketPipe*> before = BoreaTestAccess::Accepted(*gBorea);
    EXPECT_EQ(0, client.Connect(netglueGamePort));
    SocketPipe* accepted = nullptr;
    pumpUntil([&] {
        for (SocketPipe* pipe : BoreaTestAccess::Accepted(*gBorea)) {
            if (!before.count(pipe)) {
                accepted = pipe;
                return true;
            }
        }
        return false;
    });
    EXPECT_NE(nullptr, accepted);
    return accepted;
}

SocketAddress loopbackAddress(uint16_t port, uint8_t last)
{
    // Bytes left at zero supply the middle of 127.0.0.last. The port goes high byte first: 8080
    // (0x1F90) is stored as 0x1F, 0x90.
    SocketAddress address{};
    address[0] = 2;
    address[2] = uint8_t(port >> 8);
    address[3] = uint8_t(port);
    address[4] = 127;
    address[7] = last;
    return address;
}

void OnlineGlueTest::SetUp()
{
    GlueTest::SetUp();
    ASSERT_TRUE(fileBasePathSet(OV_BINARY_DIR "/data/"));
    FirewallDetect = 0;
}

void OnlineGlueTest::TearDown()
{
    // The glue stops first, while the data folder and firewall setting it was started with still
    // hold.
    GlueTest::TearDown();
    fileBasePathSet("");
    FirewallDetect = 2;
}

void OnlineGlueTest::StartWithAuth(testsvc::AuthServer& auth, int times)
{
    // A server that already has a port is used as it runs, so a test may set it up beforehand.
    const uint16_t port = auth.Port() ? auth.Port() : auth.Start();
    ASSERT_EQ(1, boreaStartup(0, 1));
    for (int i = 0; i < times; ++i) {
        // The list belongs to the glue, so it can be filled only after startup. With times 3 the
        // same address takes three places.
        BoreaTestAccess::AddServer(*gBorea, BoreaTestAccess::ServerList::Auth, loopbackAddress(port));
    }
}

bool OnlineGlueTest::WaitLoggedIn(size_t count)
{
    // The count covers the whole log, so a second login is awaited with 2, not 1.
    return pumpUntil([&] { return LogCount("AuthHandleLoginReply Certificate refresh in") >= count; });
}
