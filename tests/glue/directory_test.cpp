// The glue's directory queries, the tables they fill, the probes of the
// firewall detectors and factory servers, and the fail-over between
// directory servers.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "Win32/borea.h"
#include "Win32/boreadirectorynames.h"
#include "core/mainoptions.h"
#include "lib/common/StringConv.h"
#include "lib/msg/Dir/SMsgDirG2GetEntity.h"
#include "lib/msg/Firewall/SMsgFirewallStatusReply.h"
#include "net/netglue.h"
#include "tests/glue/glue_support.h"
#include "tests/service/directory_server.h"
#include "tests/service/factory_server.h"
#include "tests/service/firewall_server.h"

using namespace QORMisc;
using namespace QORMsg;
using List = BoreaTestAccess::ServerList;

namespace {

constexpr uint32_t kGameDirectoryFlags = 0x0602063E;

// Low byte first: 0x201 becomes 01 02 00 00.
std::string u32Bytes(uint32_t value)
{
    return {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
}

// Each unit is written low byte first, so 'A' becomes 41 00, and no terminator is added.
std::string utf16Bytes(const std::u16string& text)
{
    std::string bytes;
    for (char16_t unit : text) {
        bytes.push_back(char(unit & 0xFF));
        bytes.push_back(char(unit >> 8));
    }
    return bytes;
}

DirEntity service(const char* name, const std::u16string& shown, uint16_t port, uint8_t lastByte = 1)
{
    DirEntity entity;
    entity.SetType(DirEntity::kService);
    entity.SetName(QORCommon::StringToWString(name));
    entity.SetDisplayName(shown);
    // The address is six bytes, the port with its high byte first and then the IP: port 9005 with
    // last byte 6 gives 23 2D 7F 00 00 06.
    entity.SetNetAddress({char(port >> 8), char(port & 0xFF), 127, 0, 0, char(lastByte)});
    return entity;
}

DirEntity directory(const char* name)
{
    DirEntity entity;
    entity.SetType(DirEntity::kDirectory);
    entity.SetName(QORCommon::StringToWString(name));
    return entity;
}

void addObject(DirEntity& entity, const char* type, const std::string& data)
{
    entity.AddDataObject(QORCommon::DataObject(boreaDataType(type), data));
}

// A game directory reply as the directory server sends it.
SmallMessage gameDirectory(const std::vector<DirEntity>& entities)
{
    SMsgDirG2MultiEntityReply reply;
    reply.SetGetFlags(kGameDirectoryFlags);
    DirEntity::TypeSet types;
    for (const char* type : {BOREA_TYPE_DESCRIPTION, BOREA_TYPE_ROOM_FLAGS, BOREA_TYPE_CLIENT_COUNT,
                             BOREA_TYPE_FACTORY_CURRENT, BOREA_TYPE_FACTORY_TOTAL, BOREA_TYPE_UPTIME}) {
        types.insert(QORCommon::DataObject(boreaDataType(type)));
    }
    reply.SetRequestedTypes(types);
    reply.SetLast(true);
    for (const DirEntity& entity : entities) {
        reply.AddEntity(entity);
    }
    // Encoding comes after the last entity is added, as the message below is built from the
    // encoded length and bytes.
    reply.Encode();
    return SmallMessage(reply.Length(), reply.Bytes());
}

// Stops at the first zero or at the end of the field, so a row that fills it without a terminator
// is still read within bounds.
std::u16string rowText(const uint16_t (&field)[NETGLUE_GAME_NAME_CHARS])
{
    std::u16string text;
    for (size_t i = 0; i < NETGLUE_GAME_NAME_CHARS && field[i]; ++i) {
        text.push_back(char16_t(field[i]));
    }
    return text;
}

class DirectoryTest : public GlueTest {
protected:
    void SetUp() override
    {
        GlueTest::SetUp();
        // The tables are globals that outlive a test. Rows or a changed flag left by an earlier
        // one would upset the counts and flags checked here, so both are cleared under their
        // mutexes.
        std::lock_guard rooms(netglueChannelMutex);
        netglueRooms.count = 0;
        netglueRooms.changed = false;
        std::lock_guard servers(netglueServerMutex);
        netglueServers.count = 0;
        netglueServers.changed = false;
    }

    void TearDown() override
    {
        GlueTest::TearDown();
        FirewallDetect = 2;
    }

    // Sets the globals that name the directory servers, in the order in which the fail-over tries
    // them. The tests call it before boreaStartup, which starts the first query.
    void UseDirectories(std::initializer_list<uint16_t> ports)
    {
        DIRSERVER_NUM = int32_t(ports.size());
        int i = 0;
        for (uint16_t port : ports) {
            std::snprintf(DIRSERVER_IPSTRINGS.hosts[i], NETGLUE_HOST_CAPACITY, "127.0.0.1");
            DIRSERVER_PORTS.ports[i++] = port;
        }
    }

    // The service root's listing on the directory server.
    void ListServiceRoot(testsvc::DirectoryServer& server, int authServers)
    {
        DirEntity root = directory("BoreaServers");
        addObject(root, BOREA_TYPE_VALID_VERSIONS, "1.0\r\n1.1");
        server.AddEntity(u"/BoreaServers", root);
        for (int i = 0; i < authServers; ++i) {
            server.AddEntity(u"/BoreaServers", service("AuthServer", u"", uint16_t(5000 + i)));
        }
        server.AddEntity(u"/BoreaServers", service("BoreaEventServer", u"", 6000));
        server.AddEntity(u"/BoreaServers", service("BoreaFirewallDetector", u"", 7000));
        // A name the glue has no list for: it is logged but must enter none of the lists.
        server.AddEntity(u"/BoreaServers", service("SomethingElse", u"", 8000));
    }
};

// Eleven auth servers on ports 5000 to 5010 are listed and ten are kept in order, so the last is
// 5009 and the eleventh causes the single log line. The event, firewall and unknown entries show
// that each name goes to its own list or to none.
TEST_F(DirectoryTest, TheServiceRootNamesTheAuthEventAndFirewallServersAtMostTenEach)
{
    testsvc::DirectoryServer server;
    ListServiceRoot(server, 11);
    UseDirectories({server.Start()});
    ASSERT_EQ(1, boreaStartup(0, 1));
    ASSERT_TRUE(WaitForLog("Got auth server list and valid version info."));
    EXPECT_TRUE(WaitForLog("BoreaInterface::ResetDirFailOver"));

    ASSERT_TRUE(server.WaitForRecords(1));
    const auto* query = server.Records()[0].As<SMsgDirG2GetEntity>();
    ASSERT_NE(nullptr, query);
    EXPECT_EQ(u"/BoreaServers", query->Path());
    EXPECT_EQ(0x0600061Bu, query->GetFlags());
    ASSERT_EQ(1u, query->RequestedTypes().size());
    EXPECT_EQ(boreaDataType(BOREA_TYPE_VALID_VERSIONS), query->RequestedTypes().begin()->DataType());

    const std::vector<SocketAddress> auth = BoreaTestAccess::Servers(*gBorea, List::Auth);
    ASSERT_EQ(10u, auth.size());
    EXPECT_EQ(loopbackAddress(5000), auth[0]);
    EXPECT_EQ(loopbackAddress(5009), auth[9]);
    EXPECT_EQ(1u, LogCount("Too many auth servers."));
    EXPECT_EQ(std::vector<SocketAddress>{loopbackAddress(6000)}, BoreaTestAccess::Servers(*gBorea, List::Event));
    EXPECT_EQ(std::vector<SocketAddress>{loopbackAddress(7000)}, BoreaTestAccess::Servers(*gBorea, List::Firewall));
    EXPECT_TRUE(LogHas("  Ser: SomethingElse - 127.0.0.1:8000"));
    EXPECT_TRUE(BoreaTestAccess::Servers(*gBorea, List::Factory).empty());
}

TEST_F(DirectoryTest, AFailedDirectoryServerHandsOverToTheNextUntilAllHaveFailed)
{
    testsvc::DirectoryServer server;
    ListServiceRoot(server, 1);
    const uint16_t live = server.Start();
    // Nothing listens on this port, so a connection to it fails.
    const uint16_t dead = freePort(SOCKET_TCP);

    // One server: its failure is reported at once.
    UseDirectories({dead});
    ASSERT_EQ(1, boreaStartup(0, 1));
    EXPECT_TRUE(WaitForLog("BoreaInterface::DirFailOver FAILED all 1 dir servers."));
    EXPECT_FALSE(LogHas("DirFailOver Trying"));
    boreaShutdown();

    // Two: the second one answers.
    UseDirectories({dead, live});
    ASSERT_EQ(1, boreaStartup(0, 1));
    EXPECT_TRUE(WaitForLog("Got auth server list and valid version info."));
    EXPECT_TRUE(LogHas("BoreaInterface::DirFailOver Trying 127.0.0.1:" + std::to_string(live)));
    // The first half logged these words, so this also relies on the second start having emptied
    // the log.
    EXPECT_FALSE(LogHas("FAILED all"));
}

TEST_F(DirectoryTest, ASecondQueryWhileOneIsInFlightIsRefused)
{
    testsvc::DirectoryServer server;
    ListServiceRoot(server, 1);
    server.Script(testsvc::Fault::Delay(300));
    UseDirectories({server.Start()});
    ASSERT_EQ(1, boreaStartup(0, 1));
    // The second request is made only after the first has a connection, which the 300 ms delay
    // keeps open. The single record at the end shows that the refused request was dropped and not
    // put off.
    ASSERT_TRUE(pumpUntil([&] { return !server.OpenConnections().empty(); }));
    boreaRequestDirectory(0);
    EXPECT_TRUE(LogHas("NOTE: BoreaInterface::RequestDirectory already in progress."));
    EXPECT_TRUE(WaitForLog("Got auth server list and valid version info."));
    EXPECT_EQ(1u, server.Records().size());
}

TEST_F(DirectoryTest, TheGameDirectoryFillsTheRoomAndServerTablesAndFindsTheCurrentRoom)
{
    ASSERT_EQ(1, boreaStartup(0, 1));
    BoreaTestAccess::AddServer(*gBorea, List::Auth, loopbackAddress(5000));
    // The current room is set before the listing, because the reply looks it up by its shown name.
    // Room 7 is at port 9000 + 7 and last byte 1 + 7, which is the route address expected further
    // down.
    chatRoomSet(reinterpret_cast<const uint16_t*>(u"Room 7"), reinterpret_cast<const uint16_t*>(u""));

    const uint16_t noFactory = freePort(SOCKET_TCP);
    std::vector<DirEntity> entities;
    for (int i = 0; i < 250; ++i) {
        DirEntity room = service("BoreaRoutingServer", u"Room " + QORCommon::StringToWString(std::to_string(i)),
                                 uint16_t(9000 + i), uint8_t(1 + i % 200));
        addObject(room, BOREA_TYPE_DESCRIPTION, utf16Bytes(u"A room with a description that runs long"));
        // Room 1 gets a flags object of three bytes, too short for the 32-bit value, and its row
        // must then show 0 while the room itself stays listed.
        addObject(room, BOREA_TYPE_ROOM_FLAGS, i == 1 ? std::string("\x01\x02\x00", 3) : u32Bytes(0x201));
        addObject(room, BOREA_TYPE_CLIENT_COUNT, u32Bytes(uint32_t(i)));
        entities.push_back(room);
        // This factory stands before the separator, among the rooms, so it goes to the glue's
        // factory list and takes no row: row 5 is still Room 5.
        if (i == 3) {
            entities.push_back(service("BoreaFactoryServer", u"chat factory", noFactory));
        }
    }
    // This directory entry divides the reply. The factory after it fills a row of the server table
    // and does not enter the glue's own factory list.
    entities.push_back(directory("OVDS"));
    DirEntity offered = service("BoreaFactoryServer", u"Fast one", 7100, 9);
    addObject(offered, BOREA_TYPE_FACTORY_CURRENT, u32Bytes(7));
    addObject(offered, BOREA_TYPE_UPTIME, u32Bytes(3600));
    entities.push_back(offered);
    // Routing servers after the separator are no rooms.
    entities.push_back(service("BoreaRoutingServer", u"Late room", 9999));

    // 254 is 250 rooms, the factory among them, the separator, the offered factory and the late
    // room. The handler is called directly, so no directory server is needed.
    gBorea->HandleDirMultiEntityReply(nullptr, gameDirectory(entities));
    EXPECT_TRUE(LogHas("Dumping Channel Reply: 254 Entities"));
    {
        std::lock_guard rooms(netglueChannelMutex);
        // The table holds 200 rooms: those from Room 200 on are dropped, not written over earlier
        // rows.
        ASSERT_EQ(200, netglueRooms.count);
        EXPECT_TRUE(netglueRooms.changed);
        EXPECT_EQ(u"Room 0", rowText(netglueRooms.rows[0].name));
        EXPECT_EQ(u"Room 199", rowText(netglueRooms.rows[199].name));
        EXPECT_EQ(std::u16string(u"A room with a description that runs long").substr(0, 31),
                  rowText(netglueRooms.rows[0].description));
        EXPECT_EQ(0x201u, netglueRooms.rows[0].flags);
        EXPECT_EQ(0u, netglueRooms.rows[1].flags) << "a flags object of 3 bytes";
        EXPECT_EQ(5u, netglueRooms.rows[5].clientCount);
        const uint8_t address[6] = {uint8_t(9005 >> 8), uint8_t(9005 & 0xFF), 127, 0, 0, 6};
        EXPECT_EQ(0, std::memcmp(address, netglueRooms.rows[5].address, 6));
    }
    {
        std::lock_guard servers(netglueServerMutex);
        ASSERT_EQ(1, netglueServers.count);
        EXPECT_TRUE(netglueServers.changed);
        EXPECT_EQ(u"Fast one", rowText(netglueServers.rows[0].name));
        EXPECT_EQ(7u, netglueServers.rows[0].load);
        EXPECT_EQ(3600u, netglueServers.rows[0].uptime);
        EXPECT_EQ(0u, netglueServers.rows[0].ping);
    }
    EXPECT_EQ(std::vector<SocketAddress>{loopbackAddress(noFactory)}, BoreaTestAccess::Servers(*gBorea, List::Factory));
    EXPECT_EQ(loopbackAddress(9007, 8), BoreaTestAccess::RouteAddress(*gBorea, 0));

    // A second listing keeps the factory list it found, and a room that is
    // no longer listed is not found.
    chatRoomSet(reinterpret_cast<const uint16_t*>(u"Room 220"), reinterpret_cast<const uint16_t*>(u""));
    // This reply has no separator, yet its factory does not replace the one already found. The
    // room table is replaced, ending at 0 rows, while the route address stays at Room 7 because
    // Room 220 is missing from the listing.
    gBorea->HandleDirMultiEntityReply(nullptr, gameDirectory({service("BoreaFactoryServer", u"other", 7200)}));
    EXPECT_EQ(std::vector<SocketAddress>{loopbackAddress(noFactory)}, BoreaTestAccess::Servers(*gBorea, List::Factory));
    EXPECT_EQ(loopbackAddress(9007, 8), BoreaTestAccess::RouteAddress(*gBorea, 0));
    std::lock_guard rooms(netglueChannelMutex);
    EXPECT_EQ(0, netglueRooms.count);
}

// The current room's routing server is the routing connection's address:
// the directory reply sets it under the routing lock, as the routing code
// reads it, so it waits while another thread holds that lock.
TEST_F(DirectoryTest, TheCurrentRoomsAddressIsSetUnderTheRoutingLock)
{
    ASSERT_EQ(1, boreaStartup(0, 1));
    BoreaTestAccess::AddServer(*gBorea, List::Auth, loopbackAddress(5000));
    chatRoomSet(reinterpret_cast<const uint16_t*>(u"Room 1"), reinterpret_cast<const uint16_t*>(u""));
    std::atomic<bool> handled{false};
    // The lock is taken before the thread starts, so the reply cannot get to the address first.
    std::unique_lock routing(BoreaTestAccess::RoutingLock(*gBorea));
    std::thread reply([&handled] {
        gBorea->HandleDirMultiEntityReply(nullptr, gameDirectory({service("BoreaRoutingServer", u"Room 1", 9001, 2)}));
        handled = true;
    });
    // Gives the thread up to 20 x 10 ms to finish too soon, and ends early if it does.
    for (int tries = 0; tries < 20 && !handled; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // An EXPECT and not an ASSERT: returning here would destroy a thread that has not been joined,
    // which ends the whole program.
    EXPECT_FALSE(handled) << "the address was written while the routing lock was held elsewhere";
    // The lock must go before the join, or the join would wait for ever on a thread that waits for
    // the lock.
    routing.unlock();
    reply.join();
    EXPECT_EQ(loopbackAddress(9001, 2), BoreaTestAccess::RouteAddress(*gBorea, 0));
}

TEST_F(DirectoryTest, TheFastestFactoryOfThreeRoundsOfPingsIsChosen)
{
    testsvc::FactoryServer slow, fast;
    // The choice cannot rest on the average: slow has about 317 ms against 367 for fast, yet fast
    // must win by its best round, 100 against 250.
    for (int delay : {300, 250, 400}) {
        slow.Script(testsvc::Fault::Delay(delay));
    }
    for (int delay : {100, 500, 500}) {
        fast.Script(testsvc::Fault::Delay(delay));
    }
    const uint16_t slowPort = slow.Start(), fastPort = fast.Start();
    ASSERT_EQ(1, boreaStartup(0, 1));
    BoreaTestAccess::AddServer(*gBorea, List::Auth, loopbackAddress(5000));
    gBorea->HandleDirMultiEntityReply(nullptr, gameDirectory({service("BoreaFactoryServer", u"slow", slowPort),
                                                              service("BoreaFactoryServer", u"fast", fastPort)}));
    ASSERT_TRUE(pumpUntil([&] { return LogCount("PingHandleReply Round trip") >= 6; }, 10000));
    // The condition never holds, so this only pumps for 200 ms more, in which a seventh ping would
    // show. Six is two servers times three rounds.
    pumpUntil([] { return false; }, 200);
    EXPECT_EQ(6u, LogCount("PingHandleReply Round trip"));
    EXPECT_EQ(3u, slow.Records().size());
    EXPECT_EQ(3u, fast.Records().size());
    // The index is the place in the listing: slow is 0 and fast is 1.
    EXPECT_EQ(1, BoreaTestAccess::FactIndex(*gBorea));
}

TEST_F(DirectoryTest, AFailedFactoryHandsTheRoutingServerStartToTheNextUnlessThePlayerChoseIt)
{
    ASSERT_EQ(1, boreaStartup(0, 1));
    BoreaTestAccess::AddServer(*gBorea, List::Factory, loopbackAddress(7100));
    BoreaTestAccess::AddServer(*gBorea, List::Factory, loopbackAddress(7200));
    // The first failure moves on to the other factory; the second finds none left to try and
    // reports them all.
    gBorea->FactFailOver();
    EXPECT_EQ(1u, LogCount("BoreaInterface::FactFailOver Trying 127.0.0.1:"));
    gBorea->FactFailOver();
    EXPECT_TRUE(LogHas("FactFailOver FactFailOver FAILED all 2 factory servers."));
    // The count started again; a factory of the player's choice is not replaced.
    BoreaTestAccess::SetChosenFactory(*gBorea, true);
    gBorea->FactFailOver();
    EXPECT_TRUE(LogHas("BoreaInterface::FactFailOver The chosen factory server failed."));
    // Still the one attempt from the first call: the failure of a chosen factory is logged without
    // trying another.
    EXPECT_EQ(1u, LogCount("FactFailOver Trying"));
}

struct FirewallCase {
    const char* name;
    bool connectBack;
    // 0 scripts nothing and leaves the detector to its own answer; any other value is scripted as
    // its status.
    int16_t status;
    bool behind;
    const char* logged;
};

class FirewallTest : public DirectoryTest, public ::testing::WithParamInterface<FirewallCase> {};

TEST_P(FirewallTest, TheDetectorDecidesWhetherThisMachineIsBehindAFirewall)
{
    const FirewallCase& c = GetParam();
    testsvc::FirewallServer detector;
    detector.SetConnectBack(c.connectBack);
    if (c.status != 0) {
        detector.ScriptStatus(c.status);
    }
    const uint16_t port = detector.Start();
    ASSERT_EQ(1, boreaStartup(0, 1));
    // The detector can connect back only to a port that is already open, so the request waits for
    // them.
    ASSERT_TRUE(WaitPortsOpen());
    BoreaTestAccess::AddServer(*gBorea, List::Firewall, loopbackAddress(port));
    FirewallDetect = 2;
    gBorea->ApplyFirewallOption();
    // Until the detector answers, the machine counts as behind a firewall. The "reached" case has
    // to change that, and the other two must keep it.
    EXPECT_TRUE(gBorea->BehindFirewall());
    ASSERT_TRUE(pumpUntil([&] { return !detector.Records().empty(); }));
    EXPECT_TRUE(WaitForLog(c.logged)) << c.name;
    // Pumps a little longer, so that a late change of the answer would be seen.
    pumpUntil([] { return false; }, 200);
    EXPECT_EQ(c.behind, gBorea->BehindFirewall()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Detection, FirewallTest,
    ::testing::Values(
        FirewallCase{"reached", true, 0, false, "HandleFirewallResponse Not behind a firewall."},
        FirewallCase{"not reached", false, 0, true, "HandleFirewallResponse Status = 0"},
        FirewallCase{"failed", false, -1, true, "BoreaInterface::FirewallFailOver FAILED all 1 firewall servers."}),
    [](const auto& param) {
        // GoogleTest wants only letters, digits and underscores in these names, so "not reached"
        // becomes not_reached.
        std::string name = param.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(DirectoryTest, AFirewallAnswerFromAMachineThatIsNoDetectorIsIgnored)
{
    ASSERT_EQ(1, boreaStartup(0, 1));
    BoreaTestAccess::AddServer(*gBorea, List::Firewall, loopbackAddress(7000, 2));
    FirewallDetect = 1;
    gBorea->ApplyFirewallOption();
    ASSERT_TRUE(gBorea->BehindFirewall());
    testsvc::ServiceClient stranger(testsvc::Prefix::U16);
    ASSERT_NE(nullptr, Connect(stranger));
    SMsgFirewallStatusReply reply;
    ASSERT_EQ(0, stranger.Send(reply));
    EXPECT_TRUE(WaitForLog("HandleFirewallResponse Ignored from 127.0.0.1:"));
    EXPECT_TRUE(gBorea->BehindFirewall());
}

} // namespace
