// The game description's network glue: the captain's player table, the
// same-machine rule, the advert, versions, received descriptions and the
// network settings' lists.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/mainoptions.h"
#include "core/msgqueue.h"
#include "core/tweak.h"
#include "net/lg.h"
#include "net/mg.h"
#include "net/net.h"
#include "net/netglue.h"
#include "render/teamcolor.h"
#include "tests/support/one_scenario.h"

namespace {

// These tests call the glue's functions on the one global game description and check three
// results: the description itself, the row records posted to the lobby queue, and the messages
// handed to a link that only records. The fixture makes this machine the captain in row 0, with
// the queues and the link in place before a test can join, kick or update a player. Tests empty
// the records and the queue halfway, so that later counts cover just the call being checked. Since
// the glue keeps its state in globals, each fixture test starts from a zeroed description and the
// old one is put back afterwards.
struct Sent {
    int32_t player;
    uint8_t kind;
    std::vector<uint8_t> bytes;
};
std::vector<Sent> sent;

void linkBroadcast(const uint8_t*, uint32_t, bool) {}
void linkSend(int32_t, const uint8_t*, uint32_t, bool) {}
// The bytes are copied, so a record stays readable after the sender's buffer is gone. A message
// without a payload, such as the kick, becomes an empty vector.
void linkTransport(int32_t player, uint8_t kind, const uint8_t* bytes, uint32_t size)
{
    sent.push_back({player, kind, std::vector<uint8_t>(bytes, bytes + size)});
}
const NetglueLink recordingLink = {linkBroadcast, linkSend, linkTransport};

NetAddress ip(uint8_t last, uint16_t port = 2500)
{
    // The address holds its first byte lowest: ip(2) is 0x0200000a, which a little-endian machine
    // stores as 10, 0, 0, 2.
    return netAddressMake(uint32_t(10) | uint32_t(last) << 24, port);
}

// Builds the encoded record a joiner sends. Both colours are filled in even when picked is 0, so a
// test can tell whether the glue took them or the slot's defaults.
std::vector<uint8_t> joinRecord(const char* name, uint32_t picked = 0, uint16_t race = 1, uint8_t firewall = 0)
{
    PlayerOptions options = {};
    options.baseColor = 0xff112233u;
    options.stripeColor = 0xff445566u;
    options.colorsPicked = picked;
    options.race = race;
    options.behindFirewall = firewall;
    std::snprintf(options.name, sizeof options.name, "%s", name);
    std::vector<uint8_t> bytes(NETGLUE_OPTIONS_BYTES);
    netgluePlayerOptionsEncode(options, bytes.data());
    return bytes;
}

class NetglueTest : public ::testing::Test {
protected:
    // Member initialisers run before SetUp, so this copy is taken before the description is
    // zeroed.
    GameDescription savedDescription = gameDescription;
    OneScenario one{8};
    // This refers into the member above and must stay declared after it, because members are
    // initialised in declaration order.
    ScenarioEntry& scenario = one.entry;

    void SetUp() override
    {
        sent.clear();
        msgQueueCreate(&mgEventQueue, MG_EVENT_QUEUE_BYTES);
        msgQueueCreate(&lgEventQueue, LG_EVENT_QUEUE_BYTES);
        netglueLinkSet(&recordingLink);
        gameDescription = {};
        gameDescription.numPlayers = 1;
        netglueMyAddress = ip(1);
        // Row 0 carries this machine's own address; a join from ip(1) must be recognised as this
        // machine whatever its port.
        gameDescription.playerRows[0].address = netglueMyAddress;
        netUseTcpIp = 1;
        netIsCaptainBeforeStart = 1;
        netGameLaunched = 0;
        mgLanMode = 0;
        // Zero means no chat limit; any other value refuses joins once that many rows are taken.
        netglueChatLimit = 0;
    }
    void TearDown() override
    {
        netglueLinkSet(nullptr);
        msgQueueDestroy(&mgEventQueue);
        msgQueueDestroy(&lgEventQueue);
        gameDescription = savedDescription;
        netIsCaptainBeforeStart = 0;
        netglueMyAddress = {};
        netUseTcpIp = 1;
        netglueDescriptionRestore();
    }
    // Gives 1 when the player got a row, 0 when the address is this machine's or already has a
    // row, and -1 when the game has no place or is closed.
    int32_t join(const NetAddress& address, const char* name = "Joiner")
    {
        const std::vector<uint8_t> record = joinRecord(name);
        return netglueAddPlayer(address, record.data(), uint32_t(record.size()));
    }
    // The player-row records waiting in the internet lobby's queue, emptied.
    std::vector<MgEventRow> rowsPosted()
    {
        std::vector<MgEventRow> rows;
        msgQueueLock(&mgEventQueue);
        const uint8_t* bytes;
        while (mgEventQueue.recordCount != 0) {
            const uint32_t size = msgQueueGet(&mgEventQueue, &bytes);
            // Records of another size are taken out and dropped, so the loop still ends with an
            // empty queue. The copy is made while the lock is held, because the bytes are reached
            // through a pointer the queue handed out.
            if (size == sizeof(MgEventRow)) {
                MgEventRow row;
                std::memcpy(&row, bytes, sizeof row);
                rows.push_back(row);
            }
        }
        msgQueueUnlock(&mgEventQueue);
        return rows;
    }
};

TEST_F(NetglueTest, AJoinFillsTheNextRowAndPostsEveryRow)
{
    teamColorSchemes[1].textureColors = {0xff010203u, 0xff040506u};
    const std::vector<uint8_t> record = joinRecord("AVeryLongPlayerName", 0, 2, 1);
    ASSERT_EQ(1, netglueAddPlayer(ip(2, 4000), record.data(), uint32_t(record.size())));
    ASSERT_EQ(2, gameDescription.numPlayers);
    const PlayerRow& row = gameDescription.playerRows[1];
    EXPECT_EQ(0, std::memcmp(ip(2, 4000).bytes, row.address.bytes, 12)) << "all 12 bytes of the address";
    EXPECT_EQ(1, row.playerIndex);
    EXPECT_EQ(0xff010203u, row.baseColor) << "no colours picked: the slot's defaults";
    EXPECT_EQ(0xff040506u, row.stripeColor);
    EXPECT_EQ(2, row.race);
    EXPECT_EQ(1, row.behindFirewall);
    EXPECT_STREQ("AVeryLongPlayerNa", row.name) << "at most 17 characters";
    EXPECT_EQ(1, gameDescription.anyBehindFirewall) << "the advert was rebuilt";

    const std::vector<MgEventRow> rows = rowsPosted();
    // One join posts the captain's row as well as the new one, so the lobby gets the whole table
    // again.
    ASSERT_EQ(2u, rows.size());
    EXPECT_EQ(1u, rows[1].row);
    EXPECT_STREQ("AVeryLongPlayerNa", rows[1].name);
    EXPECT_EQ(2, netPlayerCount);

    const std::vector<uint8_t> picked = joinRecord("Picker", 1);
    ASSERT_EQ(1, netglueAddPlayer(ip(3), picked.data(), uint32_t(picked.size())));
    EXPECT_EQ(0xff112233u, gameDescription.playerRows[2].baseColor) << "picked colours are the joiner's";
}

TEST_F(NetglueTest, RefusedJoinsChangeNothing)
{
    struct Case {
        const char* what;
        int32_t rows;
        uint16_t flags;
        int32_t limit;
        uint32_t scenarioMax;
        NetAddress address;
        int32_t expected;
    };
    // Each case breaks one rule. In the first the scenario would take 10, so it is the table's 8
    // rows that refuse; in the fourth 4 humans meet a maximum of 4, and with no computer player to
    // give up the join fails.
    const Case cases[] = {
        {"a ninth player, though the scenario allows more", 8, 0, 0, 10, ip(20), -1},
        {"the game is closed", 2, GAME_CLOSED, 0, 8, ip(20), -1},
        {"the chat limit is reached", 3, 0, 3, 8, ip(20), -1},
        {"the humans alone fill the scenario", 4, 0, 0, 4, ip(20), -1},
        {"this machine", 2, 0, 0, 8, ip(1, 999), 0},
        {"a machine that has a row, on another port", 2, 0, 0, 8, ip(11, 7), 0},
    };
    for (const Case& c : cases) {
        gameDescription.numPlayers = uint16_t(c.rows);
        for (int32_t r = 1; r < c.rows; ++r) {
            // Row r gets ip(10 + r), so row 1 is ip(11), the machine of the last case. With at
            // most 8 rows the highest is ip(17), which leaves ip(20) a stranger in the other
            // cases.
            gameDescription.playerRows[r].address = ip(uint8_t(10 + r));
        }
        gameDescription.flag = c.flags;
        gameDescription.numComputers = 0;
        netglueChatLimit = c.limit;
        scenario.maxPlayers = c.scenarioMax;
        // Taken after the case is set up, so the byte comparison below also catches a change to a
        // field that the test does not name.
        const GameDescription before = gameDescription;
        EXPECT_EQ(c.expected, join(c.address)) << c.what;
        EXPECT_EQ(0, std::memcmp(&before, &gameDescription, sizeof before)) << c.what;
        EXPECT_TRUE(rowsPosted().empty()) << c.what;
    }
}

TEST_F(NetglueTest, TheChatLimitChangesWhileTheServiceThreadAdmitsPlayers)
{
    gameDescription.numPlayers = 3;
    gameDescription.playerRows[1].address = ip(11);
    gameDescription.playerRows[2].address = ip(12);
    scenario.maxPlayers = 8;
    // The lobby's Limit command sets it on the main thread while joins are
    // answered on the service thread; with three rows either limit refuses.
    netglueChatLimit = 3;
    // Only the service thread writes this and the main thread reads it after the join, so it needs
    // no lock.
    int32_t admitted = 0;
    std::thread service([&] {
        for (int i = 0; i < 2000; ++i) {
            admitted += join(ip(20)) == 1 ? 1 : 0;
        }
    });
    for (int i = 0; i < 2000; ++i) {
        // Runs through 2, 3, 2, 3. It must not pass through 0, which would lift the limit and let
        // ip(20) in.
        netglueChatLimit = 2 + i % 2;
    }
    service.join();
    EXPECT_EQ(0, admitted);
    EXPECT_EQ(3, gameDescription.numPlayers);
}

TEST_F(NetglueTest, AJoinIntoAFullScenarioLowersTheComputerPlayers)
{
    // With 1 row and 3 computers the scenario is full. The join leaves 4 - 1 - 1 = 2 computers,
    // and 2 humans with 2 computers make 4 again.
    scenario.maxPlayers = 4;
    gameDescription.numComputers = 3;
    ASSERT_EQ(1, join(ip(2)));
    EXPECT_EQ(2, gameDescription.numPlayers);
    EXPECT_EQ(2, gameDescription.numComputers) << "M - rows - 1 before the new row";
    gameDescription.numComputers = 2;
    ASSERT_EQ(1, join(ip(3)));
    EXPECT_EQ(1, gameDescription.numComputers) << "4 - 2 - 1";
    EXPECT_EQ(3, gameDescription.numPlayers);
}

TEST(NetglueAddress, SameMachineRule)
{
    struct Case {
        int32_t tcpIp;
        std::array<uint8_t, 12> a, b;
        bool same;
    };
    // With TCP/IP the first 4 bytes decide, otherwise the first 6. The first pair differs in bytes
    // 4, 5, 8 and 9 and is still one machine; the third differs in byte 5 and is not. Bytes left
    // out of a list are zero.
    const Case cases[] = {
        {1, {10, 0, 0, 1, 0, 0, 0, 0, 0xc4, 9}, {10, 0, 0, 1, 7, 7, 0, 0, 0x11, 1}, true},
        {1, {10, 0, 0, 1}, {10, 0, 0, 2}, false},
        {0, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 7}, false},
        {0, {1, 2, 3, 4, 5, 6, 0, 0, 1}, {1, 2, 3, 4, 5, 6, 9, 9, 2}, true},
    };
    for (const Case& c : cases) {
        netUseTcpIp = c.tcpIp;
        NetAddress a, b;
        std::memcpy(a.bytes, c.a.data(), 12);
        std::memcpy(b.bytes, c.b.data(), 12);
        EXPECT_EQ(c.same, netglueAddressSame(a, b)) << "mode " << c.tcpIp << " case " << (&c - cases);
    }
    // These tests have no fixture to put the mode back, so they do it themselves for the tests
    // that follow.
    netUseTcpIp = 1;
}

TEST(NetglueAddress, TextByMode)
{
    NetAddress address = netAddressMake(0x0100000a, 2500);
    char text[64];
    netUseTcpIp = 1;
    netglueAddressText(text, sizeof text, address);
    EXPECT_STREQ("(IP:100000a Port:2500)", text);
    netUseTcpIp = 0;
    const uint8_t node[6] = {0xa, 0xb, 0xc, 0xd, 0xe, 0xf};
    // Only the first 6 bytes are replaced, so the port stays 2500. It is written in decimal in the
    // IP form and in hex, 9c4, in the Ether form.
    std::memcpy(address.bytes, node, 6);
    netglueAddressText(text, sizeof text, address);
    EXPECT_STREQ("(Ether:a,b,c,d,e,f Port:9c4)", text);
    netUseTcpIp = 1;
}

TEST_F(NetglueTest, TheAdvertTailCountsBothZeros)
{
    std::snprintf(gameDescription.scenarioName, sizeof gameDescription.scenarioName, "Duel");
    // The password is stored while its flag is still clear, which shows that the flag, not the
    // text, decides whether it enters the tail.
    const uint16_t password[] = {'a', 'b', 'c', 0};
    std::memcpy(gameDescription.password, password, sizeof password);

    GameAdvert advert;
    netglueBuildGameAdvert(&advert);
    // The tail is two strings of 16-bit units, each with its zero: 12 bytes here, and 18 once the
    // three password characters are in.
    EXPECT_EQ(2 * (0 + 1 + 4 + 1), advert.tailBytes) << "the password bit is clear: an empty first string";
    EXPECT_EQ(0, advert.tail[0]);
    EXPECT_EQ('D', advert.tail[1]);
    EXPECT_STREQ(NETGLUE_VERSION, advert.version);

    gameDescription.flag = GAME_PASSWORD_PROTECTED;
    netglueBuildGameAdvert(&advert);
    EXPECT_EQ(2 * (3 + 1 + 4 + 1), advert.tailBytes);
    EXPECT_EQ(GAME_PASSWORD_PROTECTED, advert.flag);

    GameListing listing = {}, back;
    listing.advert = advert;
    uint8_t bytes[NETGLUE_LISTING_BYTES];
    netglueListingEncode(listing, bytes);
    EXPECT_EQ(advert.tailBytes, bytes[64 + 55]);
    // The length comes from the wire, so decoding has to bound it: 255 becomes 104, which is 52
    // units of 16 bits.
    bytes[64 + 55] = 0xFF;
    netglueListingDecode(bytes, &back);
    EXPECT_EQ(104, back.advert.tailBytes) << "a tail length beyond the field is cut to it";
}

TEST(NetglueVersions, AListThatHasNotArrivedAcceptsEveryVersion)
{
    netglueValidVersionsClear();
    EXPECT_EQ(1, netglueVersionValid("anything"));
    // One version to a line. An entry has to match as a whole but in either case, so the name and
    // language without the last field are refused below.
    netglueValidVersionsSet("OstravineV1B\tEnglish\t05\r\nOstravineV1B\tFrench\t05");
    EXPECT_EQ(1, netglueVersionValid("ostravinev1b\tfrench\t05"));
    EXPECT_EQ(0, netglueVersionValid("OstravineV1B\tGerman\t05"));
    EXPECT_EQ(0, netglueVersionValid("OstravineV1B\tEnglish"));
    EXPECT_EQ(1, netglueVersionMatches("OSTRAVINEv1b"));
    EXPECT_EQ(0, netglueVersionMatches("OstravineV1"));
    netglueValidVersionsClear();
}

TEST_F(NetglueTest, AReceivedDescriptionIsTakenWholeAndMadeSafe)
{
    netIsCaptainBeforeStart = 0;
    gameDescription.startingFleet = 3; // this machine's own choice, kept in the backup
    GameDescription captains = {};
    captains.startingFleet = 1;
    // 300 players are cut to the table's 8 rows, which leaves no place for the 200 computers. The
    // names are filled to their last element, so decoding has to put in the closing zeros itself.
    captains.numPlayers = 300;
    captains.numComputers = 200;
    for (uint16_t& c : captains.gameName) {
        c = 'x';
    }
    std::memset(captains.playerRows[0].name, 'n', sizeof captains.playerRows[0].name);
    // One byte more than a description, so that the call with the oversized length stays inside
    // the buffer.
    std::vector<uint8_t> bytes(NETGLUE_DESCRIPTION_BYTES + 1);
    netglueDescriptionEncode(captains, bytes.data());

    EXPECT_EQ(0, netglueDescriptionReceived(bytes.data(), NETGLUE_DESCRIPTION_BYTES - 1));
    EXPECT_EQ(0, netglueDescriptionReceived(bytes.data(), NETGLUE_DESCRIPTION_BYTES + 1));
    EXPECT_FALSE(netglueDescriptionBackupHeld());
    EXPECT_EQ(3, gameDescription.startingFleet);

    ASSERT_EQ(1, netglueDescriptionReceived(bytes.data(), NETGLUE_DESCRIPTION_BYTES));
    EXPECT_EQ(1, gameDescription.startingFleet);
    EXPECT_EQ(8, gameDescription.numPlayers);
    EXPECT_EQ(0, gameDescription.numComputers);
    EXPECT_EQ(0, gameDescription.gameName[31]);
    EXPECT_EQ(17u, std::strlen(gameDescription.playerRows[0].name));
    // The queue was not emptied since SetUp, so exactly 8 records also show that the two refused
    // sizes posted nothing.
    EXPECT_EQ(8u, rowsPosted().size());

    // A second description keeps the first backup: this machine's own choices.
    ASSERT_EQ(1, netglueDescriptionReceived(bytes.data(), NETGLUE_DESCRIPTION_BYTES));
    // Had the second description replaced the backup, this would bring back the captain's fleet 1
    // instead of 3.
    netglueDescriptionRestore();
    EXPECT_EQ(3, gameDescription.startingFleet);
    EXPECT_FALSE(netglueDescriptionBackupHeld());
}

TEST_F(NetglueTest, TheRowsSitAtTheirOffsetsOnTheWire)
{
    gameDescription.playerRows[2].race = 0x0102;
    gameDescription.playerRows[2].baseColor = 0xa1b2c3d4u;
    std::snprintf(gameDescription.playerRows[2].name, NETGLUE_NAME_BYTES, "Row2");
    uint8_t bytes[NETGLUE_DESCRIPTION_BYTES];
    netglueDescriptionEncode(gameDescription, bytes);
    // Rows start at byte 200 and take 52 bytes each, so row 2 is at 304. Values go low byte first:
    // race 0x0102 is 02 then 01. The name at 34 has 18 bytes to the row's end, room for 17
    // characters and a zero.
    const uint8_t* row = bytes + 200 + 2 * 52;
    EXPECT_EQ(0x02, row[28]);
    EXPECT_EQ(0x01, row[29]);
    EXPECT_EQ(0xd4, row[16]);
    EXPECT_STREQ("Row2", reinterpret_cast<const char*>(row + 34));
    GameDescription back;
    netglueDescriptionDecode(bytes, &back);
    EXPECT_EQ(0, std::memcmp(&gameDescription, &back, sizeof back));
}

TEST_F(NetglueTest, KickingAndRemovingMoveTheLaterRowsDown)
{
    ASSERT_EQ(1, join(ip(2), "Two"));
    ASSERT_EQ(1, join(ip(3), "Three"));
    ASSERT_EQ(1, join(ip(4), "Four"));
    rowsPosted();
    sent.clear();

    // The kicked player is told first, while index 1 still means that player; once the rows have
    // moved down, index 1 is "Three".
    ASSERT_EQ(1, netglueKickPlayer(1));
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(1, sent[0].player);
    EXPECT_EQ(NETGLUE_KIND_KICKED, sent[0].kind);
    EXPECT_TRUE(sent[0].bytes.empty());
    EXPECT_EQ(-1, sent[1].player);
    EXPECT_EQ(NETGLUE_KIND_DESCRIPTION, sent[1].kind);
    EXPECT_EQ(NETGLUE_DESCRIPTION_BYTES, sent[1].bytes.size());
    EXPECT_EQ(3, gameDescription.numPlayers);
    EXPECT_STREQ("Three", gameDescription.playerRows[1].name);
    EXPECT_STREQ("Four", gameDescription.playerRows[2].name);
    EXPECT_EQ(3u, rowsPosted().size());

    // Three rows are left, so 3 is one past the last index.
    EXPECT_EQ(0, netglueKickPlayer(3)) << "out of range";
    EXPECT_EQ(0, netglueRemovePlayer(ip(9)));
    ASSERT_EQ(1, netglueRemovePlayer(ip(3, 1234)));
    EXPECT_EQ(2, gameDescription.numPlayers);
    EXPECT_STREQ("Four", gameDescription.playerRows[1].name);

    netIsCaptainBeforeStart = 0;
    // Row 1 still exists here, so the refusal comes from the captain flag and not from the range.
    EXPECT_EQ(0, netglueKickPlayer(1)) << "only the captain kicks";
}

TEST_F(NetglueTest, APlayersOptionChangeReachesItsRowAndEveryone)
{
    ASSERT_EQ(1, join(ip(2), "Two"));
    rowsPosted();
    sent.clear();
    PlayerOptions options = {};
    options.baseColor = 7;
    options.stripeColor = 8;
    options.colorsPicked = 1;
    options.race = 1;
    uint8_t bytes[NETGLUE_OPTIONS_BYTES];
    netgluePlayerOptionsEncode(options, bytes);
    // Only the leading part of the record is passed on, and the row keeps the name given at the
    // join.
    netglueUpdatePlayer(ip(2), bytes, NETGLUE_OPTIONS_CHANGE_BYTES);
    EXPECT_EQ(7u, gameDescription.playerRows[1].baseColor);
    EXPECT_EQ(1, gameDescription.playerRows[1].race);
    EXPECT_STREQ("Two", gameDescription.playerRows[1].name) << "the name is the join's";
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(NETGLUE_KIND_DESCRIPTION, sent[0].kind);

    netglueUpdatePlayer(ip(2), bytes, NETGLUE_OPTIONS_CHANGE_BYTES - 1);
    netglueUpdatePlayer(ip(9), bytes, NETGLUE_OPTIONS_CHANGE_BYTES);
    EXPECT_EQ(1u, sent.size()) << "a short record or a machine without a row changes nothing";

    // From here on this machine is an ordinary player: its options go to player 0 and its own
    // table is not what is checked.
    netIsCaptainBeforeStart = 0;
    sent.clear();
    PlayerBaseColor = 0x11;
    PlayerRace = 1;
    netglueSendMyOptions(0);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(0, sent[0].player);
    EXPECT_EQ(NETGLUE_KIND_OPTIONS, sent[0].kind);
    ASSERT_EQ(NETGLUE_OPTIONS_CHANGE_BYTES, sent[0].bytes.size());
    EXPECT_EQ(0x11, sent[0].bytes[0]);
    // The race follows three 4-byte values, the two colours and the picked mark, and so sits at
    // byte 12.
    EXPECT_EQ(1, sent[0].bytes[12]);
}

TEST_F(NetglueTest, TheBackupIsTakenOnlyByAPlayerThatHoldsNone)
{
    gameDescription.startingFleet = 2;
    netglueDescriptionBackup();
    EXPECT_FALSE(netglueDescriptionBackupHeld()) << "the captain takes none";
    netIsCaptainBeforeStart = 0;
    netglueDescriptionBackup();
    gameDescription.startingFleet = 5;
    // A backup is already held, so this call must not store fleet 5; the restore gives 2.
    netglueDescriptionBackup();
    netglueDescriptionRestore();
    EXPECT_EQ(2, gameDescription.startingFleet);
}

TEST(NetglueSettings, ServerListsTakeTenItemsSeparatedByCommasBlanksOrTabs)
{
    NetglueServerPorts ports;
    // The double comma makes no empty item. 2000 to 2003 and 4 to 9 fill the ten places, and 10
    // and 11 are dropped.
    char value[] = "2000, 2001\t2002,,2003 4 5 6 7 8 9 10 11";
    netglueReadPortList(nullptr, value, &ports, sizeof ports);
    ASSERT_EQ(10, ports.count);
    EXPECT_EQ(2002, ports.ports[2]);
    EXPECT_EQ(9, ports.ports[9]);

    NetglueServerHosts hosts;
    std::string longName(60, 'h');
    std::string text = "127.0.0.1 " + longName;
    std::vector<char> hostValue(text.begin(), text.end());
    // A vector built from the string's range has no closing zero, and the reader needs one to find
    // the end.
    hostValue.push_back('\0');
    netglueReadHostList(nullptr, hostValue.data(), &hosts, sizeof hosts);
    ASSERT_EQ(2, hosts.count);
    EXPECT_STREQ("127.0.0.1", hosts.hosts[0]);
    // The 60-character name is cut to 49 characters instead of being refused.
    EXPECT_EQ(49u, std::strlen(hosts.hosts[1]));
}

TEST(NetglueSettings, TheScriptSetsTheGluesSettings)
{
    const TweakEntry* row = tweakTableFind(netglueTweakTable, "GAME_PORT");
    ASSERT_NE(nullptr, row);
    char value[] = "2600";
    // The parser writes through the variable and size of the table's row, the way a script line
    // would, so this checks the row as well as the parser.
    row->parser(nullptr, value, row->variable, row->size);
    EXPECT_EQ(2600, netglueGamePort);
    // Brings back the default port, which also keeps 2600 from reaching later tests.
    netglueSettingsReset();
    EXPECT_EQ(2500, netglueGamePort);
}

} // namespace
