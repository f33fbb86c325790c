// The internet lobby's games: who may join which game, the list's order,
// the game players list with its announcements, the game chat's sends,
// the checks before creating and starting, and the captain's start.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/lang.h"
#include "core/mainoptions.h"
#include "net/chatroom.h"
#include "net/mg.h"
#include "net/mgchat.h"
#include "net/mglocal.h"
#include "net/net.h"
#include "net/netglue.h"
#include "tests/support/one_scenario.h"

namespace {

// Keeps its own copy of the bytes, so a test can look at them after the call that sent them has
// returned.
struct Sent {
    int32_t player;
    uint8_t kind;
    std::vector<uint8_t> bytes;
};
// Both lists are shared by the tests of this file and emptied in SetUp. Sends that carry a kind
// land in transports, plain packets in packets.
std::vector<Sent> transports;
std::vector<std::pair<int32_t, std::vector<uint8_t>>> packets;

// Broadcasts are dropped without a trace, so an empty packets list says nothing about them.
void linkBroadcast(const uint8_t*, uint32_t, bool) {}
void linkSend(int32_t player, const uint8_t* packet, uint32_t size, bool)
{
    packets.push_back({player, std::vector<uint8_t>(packet, packet + size)});
}
void linkTransport(int32_t player, uint8_t kind, const uint8_t* bytes, uint32_t size)
{
    transports.push_back({player, kind, std::vector<uint8_t>(bytes, bytes + size)});
}
// The initialisers are positional: the three functions must stay in the order of NetglueLink's
// members.
const NetglueLink recordingLink = {linkBroadcast, linkSend, linkTransport};

NetAddress ip(uint8_t last, uint16_t port = 2500)
{
    // The first byte of the address is the low one: ip(2) passes 0x0200000A, which a little-endian
    // machine stores as 0A 00 00 02, that is 10.0.0.2.
    return netAddressMake(uint32_t(10) | uint32_t(last) << 24, port);
}

// A listing with a password and a map name in its tail.
GameListing listing(const char* name, const char* password = "", const char* map = "Map", uint16_t flags = 0,
                    uint8_t players = 1)
{
    GameListing l{};
    netglueWiden(l.gameName, NETGLUE_GAME_NAME_CHARS, name);
    l.advert.creator = ip(2);
    l.advert.creatorLocal = ip(2);
    // The listing carries this program's own version; tests of a version mismatch overwrite it.
    std::memcpy(l.advert.version, NETGLUE_VERSION, sizeof NETGLUE_VERSION);
    l.advert.flag = flags;
    l.advert.numPlayers = players;
    uint16_t* at = l.advert.tail;
    netglueWiden(at, NETGLUE_PASSWORD_CHARS, password);
    // The map name begins right after the password's terminator. With the password "xy" it starts
    // at tail index 3, with an empty one at index 1.
    at += netglueWideLength(at, NETGLUE_PASSWORD_CHARS) + 1;
    netglueWiden(at, 32, map);
    return l;
}

// One row of a player list that has count rows. The tests send rows 0 to count - 1 in order, and
// the last of them completes the list.
MgEventRow rowRecord(const char* name, uint32_t row, uint32_t count, uint32_t color = 0xff0000ffu)
{
    MgEventRow r{MG_EVENT_PLAYER_ROW, {}, color, 0, 0, 0, row, count};
    std::snprintf(r.name, sizeof r.name, "%s", name);
    return r;
}

// Gives each line as "sender|text", oldest first. The spaces in "me| joined " come from the code
// that builds the announcement, since the words set in SetUp have none.
std::vector<std::string> gameChatTexts()
{
    std::vector<std::string> lines;
    for (const ListNode* node = mgGameChat.lines.head; node != nullptr; node = node->next) {
        const auto* line = static_cast<const LobbyChatLine*>(node->object);
        lines.push_back(std::string(line->senderName) + "|" + line->text);
    }
    return lines;
}

// The lobby code works on globals, so each test gets them in a known state from SetUp, and
// TearDown frees the lists and resets the rest for whatever test runs next.
class LobbyGames : public ::testing::Test {
protected:
    // These initialisers run when the fixture is constructed, before SetUp overwrites the globals,
    // so they hold the values to put back.
    GameDescription savedDescription = gameDescription;
    const char* keptJoined = langStrings[strHasJoined];
    const char* keptLeft = langStrings[strHasLeft];

    void SetUp() override
    {
        transports.clear();
        packets.clear();
        netglueLinkSet(&recordingLink);
        msgQueueCreate(&mgEventQueue, MG_EVENT_QUEUE_BYTES);
        gameDescription = {};
        netglueMyAddress = ip(1);
        netUseTcpIp = 1;
        netIsCaptainBeforeStart = 0;
        // -1 is the index of no row; a test that needs to be a certain player sets its own index.
        netMyPlayerIndex = -1;
        // Fixed words keep the expected announcements independent of the language strings loaded.
        langStrings[strHasJoined] = "joined";
        langStrings[strHasLeft] = "left";
    }
    void TearDown() override
    {
        mgGameUsersFree();
        mgGameListFree();
        chatLinesFree(&mgGameChat);
        netglueLinkSet(nullptr);
        msgQueueDestroy(&mgEventQueue);
        gameDescription = savedDescription;
        // From here to the start request the globals go back to fixed values, not to saved ones;
        // the player index ends as 0, not as SetUp's -1.
        netglueMyAddress = {};
        netIsCaptainBeforeStart = 0;
        netMultiplayerGame = 0;
        netMyPlayerIndex = 0;
        netCaptainIndex = 0;
        netGameLaunched = 0;
        netPlayerCount = 0;
        mgStartRequested = 0;
        langStrings[strHasJoined] = keptJoined;
        langStrings[strHasLeft] = keptLeft;
    }
};

TEST_F(LobbyGames, JoiningAsksForAPasswordOnlyOfTwoOrMoreCharacters)
{
    GameListing own = listing("Mine");
    own.advert.creator = netglueMyAddress;
    GameListing other = listing("Old");
    std::memcpy(other.advert.version, "OstravineV0", 12);
    // A one-character password counts as none: "x" lets the player join at once, while "xy" brings
    // up the question.
    const struct {
        GameListing game;
        MgJoinVerdict verdict;
    } cases[] = {
        {own, MG_JOIN_OWN_GAME},
        {other, MG_JOIN_OTHER_VERSION},
        {listing("Open"), MG_JOIN_NOW},
        {listing("One", "x"), MG_JOIN_NOW},
        {listing("Two", "xy"), MG_JOIN_ASK_PASSWORD},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.verdict, mgJoinCheck(c.game)) << int(c.verdict);
    }
}

TEST_F(LobbyGames, ThePasswordMustMatchWhole)
{
    const GameListing game = listing("Locked", "secret");
    EXPECT_TRUE(mgGamePasswordMatches(game, "secret"));
    // Nothing typed, one character short, one too many and a different case: each must fail, so
    // neither a prefix nor a caseless match is enough.
    for (const char* typed : {"", "secre", "secrets", "Secret"}) {
        EXPECT_FALSE(mgGamePasswordMatches(game, typed)) << typed;
    }
    char map[32];
    // The map name has to be found behind the password: "secret" and its terminator fill tail
    // indexes 0 to 6, and "Map" starts at 7.
    mgGameMapName(game, map, sizeof map);
    EXPECT_STREQ("Map", map);
}

TEST_F(LobbyGames, TheListNeverOrdersAnOpenGameAgainstOneInProgress)
{
    MgGameEntry open{}, running{}, other{};
    // Name, map and player count all differ between open and running, so a result of 0 must come
    // from the closed flag and not from equal values.
    open.listing = listing("zulu", "", "b", 0, 3);
    running.listing = listing("alpha", "", "a", GAME_CLOSED, 1);
    other.listing = listing("ALPHA", "", "C", 0, 5);
    open.ping = 90;
    other.ping = 20;
    for (int32_t column : {MG_GAME_COLUMN_NAME, MG_GAME_COLUMN_PING, MG_GAME_COLUMN_PLAYERS, MG_GAME_COLUMN_MAP}) {
        // Zero in both directions means "not ordered here", not "equal". Code that sorts with this
        // comparison can't take 0 as a sign that two entries match.
        EXPECT_EQ(0, mgGameEntryCompare(open, running, column)) << column;
        EXPECT_EQ(0, mgGameEntryCompare(running, open, column)) << column;
    }
    EXPECT_GT(mgGameEntryCompare(open, other, MG_GAME_COLUMN_NAME), 0) << "names ignore case";
    EXPECT_GT(mgGameEntryCompare(open, other, MG_GAME_COLUMN_PING), 0);
    EXPECT_LT(mgGameEntryCompare(open, other, MG_GAME_COLUMN_PLAYERS), 0);
    // By character code 'C' (67) would come before 'b' (98) and the result would be positive; it
    // is negative because case is ignored.
    EXPECT_LT(mgGameEntryCompare(open, other, MG_GAME_COLUMN_MAP), 0) << "map names ignore case";
}

TEST_F(LobbyGames, RowsShowTheirStatusAndColour)
{
    GameListing other = listing("Old");
    std::memcpy(other.advert.version, "Other", 6);
    // This game also has a two-character password, yet being in progress takes precedence over
    // being protected.
    EXPECT_EQ(int32_t(strInProgress), mgGameStatusKey(listing("Run", "xy", "m", GAME_CLOSED)));
    EXPECT_EQ(int32_t(strDiffVersion), mgGameStatusKey(other));
    EXPECT_EQ(int32_t(strPasswordProtected), mgGameStatusKey(listing("Locked", "xy")));
    // -1 stands for no status text. The one-character password is treated as none, just as it is
    // when joining.
    EXPECT_EQ(-1, mgGameStatusKey(listing("Open", "x")));
    EXPECT_EQ(colorRGBA(100, 100, 100), mgGameRowColor(listing("Run", "", "m", GAME_CLOSED), true));
    EXPECT_EQ(colorRGBA(140, 140, 140), mgGameRowColor(other, true));
    // The second argument changes an open game's grey level: 255 when true, 180 when false.
    EXPECT_EQ(colorRGBA(255, 255, 255), mgGameRowColor(listing("Open"), true));
    EXPECT_EQ(colorRGBA(180, 180, 180), mgGameRowColor(listing("Open"), false));
}

TEST_F(LobbyGames, GameObjectsAreAddedOnceAndChangedOrRemovedByName)
{
    mgGameListApply(MG_EVENT_GAME_ADDED, listing("One"));
    mgGameListApply(MG_EVENT_GAME_ADDED, listing("One", "", "Other map"));
    mgGameListApply(MG_EVENT_GAME_ADDED, listing("Two"));
    // Removing a name that isn't listed changes nothing.
    mgGameListApply(MG_EVENT_GAME_REMOVED, listing("Three"));
    // A change replaces the listing of the entry with that name; the flag and the player count
    // below come from it.
    mgGameListApply(MG_EVENT_GAME_CHANGED, listing("Two", "", "m", GAME_CLOSED, 4));
    ASSERT_EQ(2u, mgGameList.count);
    // New entries go to the end, so "One" is the head and "Two" the tail.
    const auto* first = static_cast<const MgGameEntry*>(mgGameList.head->object);
    const auto* second = static_cast<const MgGameEntry*>(mgGameList.tail->object);
    char map[32];
    mgGameMapName(first->listing, map, sizeof map);
    EXPECT_STREQ("Map", map) << "a second add of a name is ignored";
    // A game has ping -1 until a reply arrives, which tells "not measured" from a real value.
    EXPECT_EQ(-1, first->ping);
    EXPECT_TRUE(mgGameInProgress(second->listing));
    EXPECT_EQ(4, second->listing.advert.numPlayers);
    mgGameListApply(MG_EVENT_GAME_REMOVED, listing("One"));
    EXPECT_EQ(1u, mgGameList.count);
}

TEST_F(LobbyGames, APingReplyReachesTheGamesOfItsAddress)
{
    GameListing near = listing("Near");
    GameListing far = listing("Far");
    // Both games keep the same creator address and differ only in creatorLocal, so the result
    // shows that replies are matched against the local address.
    far.advert.creatorLocal = ip(9);
    mgGameListApply(MG_EVENT_GAME_ADDED, near);
    mgGameListApply(MG_EVENT_GAME_ADDED, far);
    uint32_t word;
    // The event carries the four address bytes as they lie in memory, so they are copied without
    // any byte swapping.
    std::memcpy(&word, near.advert.creatorLocal.bytes, 4);
    mgPingApply(MgEventPing{MG_EVENT_PING, word, 2500, 42});
    EXPECT_EQ(42, static_cast<const MgGameEntry*>(mgGameList.head->object)->ping);
    EXPECT_EQ(-1, static_cast<const MgGameEntry*>(mgGameList.tail->object)->ping);
}

TEST_F(LobbyGames, AJoinersFirstRowsAnnounceOnlyItselfLaterArrivalsEveryone)
{
    netMyPlayerIndex = 1;
    // There is no earlier list to compare with, so the captain, who was there before, must not be
    // reported as a new arrival.
    mgPlayerRowApply(rowRecord("captain", 0, 2));
    mgPlayerRowApply(rowRecord("me", 1, 2));
    EXPECT_EQ((std::vector<std::string>{"me| joined "}), gameChatTexts());
    chatLinesFree(&mgGameChat);

    // The whole list comes again with one more row. Two names are known from the last list, so
    // just "third" is announced.
    mgPlayerRowApply(rowRecord("captain", 0, 3));
    mgPlayerRowApply(rowRecord("me", 1, 3));
    mgPlayerRowApply(rowRecord("third", 2, 3));
    EXPECT_EQ((std::vector<std::string>{"third| joined "}), gameChatTexts());
    chatLinesFree(&mgGameChat);

    // "third" moves up from row 2 to row 1. Comparing by row would report the wrong player as
    // gone.
    mgPlayerRowApply(rowRecord("captain", 0, 2));
    mgPlayerRowApply(rowRecord("third", 1, 2));
    EXPECT_EQ((std::vector<std::string>{"me| left "}), gameChatTexts()) << "names, not rows, tell who is gone";
    EXPECT_EQ(2u, mgGameUsers.count);
    // The list kept for the comparison is empty again once the last row has been handled.
    EXPECT_EQ(0u, mgGameUsersPrevious.count);
}

TEST_F(LobbyGames, TheCaptainsFirstRowAnnouncesItself)
{
    netIsCaptainBeforeStart = 1;
    netMyPlayerIndex = 0;
    mgPlayerRowApply(rowRecord("captain", 0, 1));
    EXPECT_EQ((std::vector<std::string>{"captain| joined "}), gameChatTexts());
}

TEST_F(LobbyGames, GameChatComesFromThePlayerOfTheSendersIndex)
{
    mgPlayerRowApply(rowRecord("captain", 0, 2, 0xff00ff00u));
    mgPlayerRowApply(rowRecord("other", 1, 2, 0xff0000ffu));
    // Clears whatever the two rows announced, so the count below covers chat alone.
    chatLinesFree(&mgGameChat);
    MgEventChat chat{MG_EVENT_GAME_CHAT, {}, MG_CHAT_WHISPERED, 1};
    std::snprintf(chat.text, sizeof chat.text, "%s", "psst");
    mgGameChatApply(chat);
    // No row has index 5, so this message is dropped and the line count stays at 1.
    chat.sender = 5;
    mgGameChatApply(chat);
    ASSERT_EQ(1u, mgGameChat.lines.count);
    const auto* line = static_cast<const LobbyChatLine*>(mgGameChat.lines.head->object);
    EXPECT_STREQ("other", line->senderName);
    EXPECT_EQ(CHAT_LINE_WHISPER, line->kind);
    // The colour, like the name, is taken from the sender's row; the chat event carries neither.
    EXPECT_EQ(0xff0000ffu, line->color);
}

TEST_F(LobbyGames, GameChatGoesToThePlayersMask)
{
    netMultiplayerGame = 1;
    netIsCaptainBeforeStart = 1;
    netCaptainIndex = 0;
    netMyPlayerIndex = 0;
    gameDescription.numPlayers = 3;
    const char* names[] = {"captain", "bob", "carol"};
    for (int32_t row = 0; row < 3; ++row) {
        std::snprintf(gameDescription.playerRows[row].name, NETGLUE_NAME_BYTES, "%s", names[row]);
    }
    // Plain text goes to the seven other indexes, although the game has 3 players. "/carol hi"
    // finds row 2 by name and loses its prefix. A whisper to oneself is shown but not sent, and
    // empty text does neither.
    const struct {
        const char* text;
        std::vector<int32_t> players;
        const char* shown;
    } cases[] = {
        {"hello", {1, 2, 3, 4, 5, 6, 7}, "hello"},
        {"/carol hi", {2}, "hi"},
        {"/captain self", {}, "self"},
        {"", {}, nullptr},
    };
    for (const auto& c : cases) {
        packets.clear();
        chatLinesFree(&mgGameChat);
        mgGameChatEnter(c.text, true);
        std::vector<int32_t> players;
        for (const auto& [player, bytes] : packets) {
            players.push_back(player);
        }
        EXPECT_EQ(c.players, players) << c.text;
        if (c.shown == nullptr) {
            EXPECT_EQ(0u, mgGameChat.lines.count) << c.text;
        } else {
            // This must be an ASSERT, because the next statement reads through the list's head.
            ASSERT_EQ(1u, mgGameChat.lines.count) << c.text;
            EXPECT_STREQ(c.shown, static_cast<const LobbyChatLine*>(mgGameChat.lines.head->object)->text);
        }
    }
}

TEST_F(LobbyGames, CreatingNeedsANameARoomAndAProtectedGamesPassword)
{
    // first is the string key of the refusal, or -1 for none. Names and passwords both need two
    // characters: "G" and "p" are refused, "Ga" and "pw" pass. The last row shows that a password
    // is needed only when the protected flag is set.
    const struct {
        const char* name;
        bool inRoom;
        bool isProtected;
        const char* password;
        int32_t first;
    } cases[] = {
        {"G", true, false, "", strYouMustTypeInGameName},
        {"Game", false, false, "", strMustBeInRoomToCreateGame},
        {"Game", true, true, "p", strErrorTypingPassword},
        {"Game", true, true, "pw", -1},
        {"Ga", true, false, "", -1},
    };
    for (const auto& c : cases) {
        netglueWiden(gameDescription.gameName, NETGLUE_GAME_NAME_CHARS, c.name);
        netglueWiden(gameDescription.password, NETGLUE_PASSWORD_CHARS, c.password);
        gameDescription.flag = c.isProtected ? GAME_PASSWORD_PROTECTED : 0;
        chatRoomState = c.inRoom ? CHAT_ROOM_CONNECTED : CHAT_ROOM_IDLE;
        EXPECT_EQ(c.first, mgCreateRefusal(true).first) << c.name << " " << c.password;
    }
    chatRoomState = CHAT_ROOM_IDLE;
    // The name "Ga" and the cleared flag remain from the last case, so the missing room is the one
    // thing that could be refused, and false switches that rule off.
    EXPECT_FALSE(mgCreateRefusal(false).refused()) << "the LAN needs no room";
}

TEST_F(LobbyGames, ALoneCaptainIsRefusedWithTwoEvenWithComputerPlayers)
{
    OneScenario one{8};
    one.entry.minPlayers = 4;
    // One human gives 2 whatever the computers, even with 1 + 5 = 6 players. From two humans on,
    // the total counts against the scenario's minimum of 4: 2 + 1 = 3 returns 4, and 2 + 2 = 4
    // returns 0. Without humans the result is -1.
    const struct {
        uint16_t humans;
        uint8_t computers;
        int32_t shortfall;
    } cases[] = {
        {0, 0, -1}, {1, 5, 2}, {2, 1, 4}, {2, 2, 0}, {4, 0, 0},
    };
    for (const auto& c : cases) {
        gameDescription.numPlayers = c.humans;
        gameDescription.numComputers = c.computers;
        EXPECT_EQ(c.shortfall, mgStartShortfall()) << c.humans << "+" << int(c.computers);
    }
}

TEST_F(LobbyGames, TheStartTheServiceThreadAsksForRunsInTheLobbysTask)
{
    netIsCaptainBeforeStart = 1;
    gameDescription.numPlayers = 2;
    gameDescription.numComputers = 2;
    for (int32_t row = 2; row < 8; ++row) {
        // 7 marks the rows, so those given a new race, 0 or 1, can be told from untouched ones.
        // With 2 humans and 2 computers, rows 2 and 3 are the computers'.
        gameDescription.playerRows[row].race = 7;
    }
    // A wrong index on purpose: the start has to set the captain's to 0.
    netMyPlayerIndex = 3;
    std::thread service(mgStartGameNow);
    // Joining first makes the checks below free of a race: the request has been made in full, and
    // anything changed by now was changed on that thread.
    service.join();
    EXPECT_EQ(0, gameDescription.flag & GAME_CLOSED) << "nothing changes on the service thread";
    EXPECT_TRUE(transports.empty());

    ASSERT_TRUE(mgCaptainStartTake());
    // Taking the request clears it, so a lobby task that polls again doesn't start the game twice.
    EXPECT_FALSE(mgCaptainStartTake()) << "one request, one start";
    EXPECT_NE(0, gameDescription.flag & GAME_CLOSED);
    for (int32_t row = 2; row < 4; ++row) {
        EXPECT_LE(gameDescription.playerRows[row].race, 1) << row;
    }
    EXPECT_EQ(7, gameDescription.playerRows[4].race) << "rows past the computer players stay";
    EXPECT_EQ(0, netMyPlayerIndex);
    // The start goes out once, with the whole description, addressed to player -1 instead of a
    // single index.
    ASSERT_EQ(1u, transports.size());
    EXPECT_EQ(NETGLUE_KIND_START, transports[0].kind);
    EXPECT_EQ(-1, transports[0].player);
    EXPECT_EQ(NETGLUE_DESCRIPTION_BYTES, transports[0].bytes.size());
    ASSERT_TRUE(mgStartRequestTake());
    // The two computer players are not part of this count.
    EXPECT_EQ(2, netPlayerCount);
    EXPECT_EQ(1, netGameLaunched);
}

TEST_F(LobbyGames, ServersFollowTheArrayAndArePingedAtTheirAddress)
{
    const auto serverRow = [](const char* name, uint8_t last) {
        NetglueServer row{};
        netglueWiden(row.name, NETGLUE_GAME_NAME_CHARS, name);
        const uint8_t address[6] = {0x09, 0xC4, 10, 0, 0, last}; // port 2500 big-endian, then the IPv4 bytes
        std::memcpy(row.address, address, sizeof address);
        row.uptime = 7300;
        return row;
    };
    {
        // The mutex guards the rows and their count together. The block ends, and the lock with
        // it, before mgServerListUpdate is called.
        std::lock_guard lock(netglueServerMutex);
        netglueServers.rows[0] = serverRow("east", 7);
        netglueServers.rows[1] = serverRow("west", 8);
        netglueServers.count = 2;
    }
    mgServerListUpdate();
    ASSERT_EQ(2u, mgServerList.count);
    // This entry leaves the list at the second update, so the pointer must not be used after that.
    const auto* east = static_cast<const MgServerEntry*>(mgServerList.head->object);
    const NetAddress address = mgServerAddress(east->address);
    // The port's high byte comes first: 9 * 256 + 196 = 2500.
    EXPECT_EQ(2500, netAddressPort(address));
    EXPECT_EQ(0, std::memcmp(address.bytes, "\x0a\x00\x00\x07", 4));
    uint32_t word;
    std::memcpy(&word, address.bytes, 4);
    mgServerPingApply(word, 33);
    EXPECT_EQ(33u, east->ping);
    // A server starts with ping 0, unlike a game's -1, and a reply for another address leaves it
    // alone.
    EXPECT_EQ(0u, static_cast<const MgServerEntry*>(mgServerList.tail->object)->ping);

    {
        std::lock_guard lock(netglueServerMutex);
        // "east" is gone from the array and "west" has moved to row 0; the update must drop the
        // one and keep the other.
        netglueServers.rows[0] = serverRow("west", 8);
        netglueServers.count = 1;
    }
    mgServerListUpdate();
    ASSERT_EQ(1u, mgServerList.count);
    EXPECT_EQ(uint16_t('w'), static_cast<const MgServerEntry*>(mgServerList.head->object)->name[0]);
    // TearDown doesn't touch the server list, so the test frees it and empties the array itself.
    mgServerListFree();
    std::lock_guard lock(netglueServerMutex);
    netglueServers.count = 0;
}

} // namespace
