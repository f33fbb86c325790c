// The LAN lobby on its sample screens: the lists it builds from the
// advertisements it hears, their expiry, the chat, the mirrored options of
// a viewed or joined game and the dissolved game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Win32/borea.h"
#include "core/calllog.h"
#include "core/file.h"
#include "core/lang.h"
#include "core/mainoptions.h"
#include "fib_fixture.h"
#include "lib/socket/EasySocket.h"
#include "net/lg.h"
#include "net/lglocal.h"
#include "net/mg.h"
#include "net/mglocal.h"
#include "net/net.h"
#include "net/netglue.h"
#include "tests/net/fake_clock.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"
#include "ui/uicedit.h"
#include "ui/uiclist.h"

namespace {

const NetAddress MINE = netAddressMake(0x0100007F, 2500);
const NetAddress ANN = netAddressMake(0x0200007F, 2500);
const NetAddress BOB = netAddressMake(0x0300007F, 2500);

std::vector<uint8_t> userAd(const NetAddress& sender, const char* name)
{
    std::vector<uint8_t> datagram(LAN_AD_USER_BYTES, 0);
    std::memcpy(datagram.data(), sender.bytes, 12);
    std::memcpy(datagram.data() + 16, name, std::min<size_t>(std::strlen(name), 20));
    return datagram;
}

GameListing listingOf(const char* name, const NetAddress& captain, uint16_t flag = 0)
{
    GameListing listing{};
    netglueWiden(listing.gameName, NETGLUE_GAME_NAME_CHARS, name);
    listing.advert.creator = captain;
    listing.advert.flag = flag;
    return listing;
}

std::vector<uint8_t> gameAd(const NetAddress& sender, const GameListing& listing, const GameDescription& description)
{
    std::vector<uint8_t> datagram(LAN_AD_GAME_BYTES, 0);
    std::memcpy(datagram.data(), sender.bytes, 12);
    datagram[12] = uint8_t(LAN_AD_GAME);
    netglueListingEncode(listing, datagram.data() + 16);
    netglueDescriptionEncode(description, datagram.data() + 16 + NETGLUE_LISTING_BYTES);
    return datagram;
}

void hear(const std::vector<uint8_t>& datagram)
{
    lgAdvertisementReceived(datagram.data(), int32_t(datagram.size()));
}

std::vector<std::string> userNames()
{
    std::vector<std::string> names;
    for (ListNode* node = lgUsers.head; node != nullptr; node = node->next) {
        names.emplace_back(static_cast<LanUser*>(node->object)->name);
    }
    return names;
}

std::vector<std::string> gameNames()
{
    std::vector<std::string> names;
    for (ListNode* node = lgGames.head; node != nullptr; node = node->next) {
        const uint16_t* wide = static_cast<LanGame*>(node->object)->listing.gameName;
        std::string name;
        for (size_t i = 0; wide[i] != 0; ++i) {
            name += char(wide[i]);
        }
        names.push_back(name);
    }
    return names;
}

// The games as the window lists them, by name.
std::vector<std::string> windowGames()
{
    std::vector<std::string> names;
    for (ListNode* node = lgGameWindow != nullptr ? lgGameWindow->items.head : nullptr; node != nullptr;
         node = node->next) {
        const auto* game = reinterpret_cast<LanGame*>(static_cast<UicListItem*>(node->object)->userData);
        std::string name;
        for (size_t i = 0; game->listing.gameName[i] != 0; ++i) {
            name += char(game->listing.gameName[i]);
        }
        names.push_back(name);
    }
    return names;
}

struct Line {
    int32_t kind;
    std::string sender;
    std::string text;
    bool operator==(const Line&) const = default;
};

std::vector<Line> chatLines()
{
    std::vector<Line> lines;
    for (ListNode* node = lgChat.lines.head; node != nullptr; node = node->next) {
        const auto* line = static_cast<LobbyChatLine*>(node->object);
        lines.push_back({line->kind, line->senderName, line->text});
    }
    return lines;
}

class LanLobby : public FeScreensFixture {
protected:
    FakeClock clock;
    GameDescription keptDescription = gameDescription;
    char keptName[sizeof PlayerName] = {};

    void SetUp() override
    {
        openScreens(fibSourceScreens(OV_SOURCE_DIR "/data/FEMan/Multiplayer_Game.fib.txt"), "Multiplayer_Game.fib");
        ASSERT_TRUE(fileBasePathSet(OV_BINARY_DIR "/data/"));
        msgQueueCreate(&lgEventQueue, LG_EVENT_QUEUE_BYTES);
        lgFontsAcquire();
        std::memcpy(keptName, PlayerName, sizeof keptName);
        mgTextCopy(PlayerName, sizeof PlayerName, "me");
        netglueMyAddress = MINE;
        netUseTcpIp = 1;
        mgLanMode = 1;
        mgCurrentScreen = mgPreviousScreen = -1;
        lgEnterScreens(1);
        ASSERT_EQ(MG_LCHANNEL_CHAT, mgCurrentScreen);
    }
    void TearDown() override
    {
        mgShowScreen(-1, MG_MODE_REPLACE);
        lgLeaveScreens();
        lgShutdown();
        FeScreensFixture::TearDown();
        fileBasePathSet("");
        netglueDescriptionRestore();
        gameDescription = keptDescription;
        std::memcpy(PlayerName, keptName, sizeof keptName);
        netglueMyAddress = {};
        mgLanMode = 0;
        netMultiplayerGame = 0;
        mgInGameSetup = 0;
        netIsCaptainBeforeStart = 0;
    }
};

TEST_F(LanLobby, AUserWhoFallsSilentLeavesAndComesBackWhenHeardAgain)
{
    hear(userAd(ANN, "ann"));
    lgTaskStep();
    ASSERT_EQ(std::vector<std::string>{"ann"}, userNames());

    clock.advance(4.0);
    hear(userAd(ANN, "ann"));
    lgTaskStep();
    clock.advance(4.0);
    lgTaskStep();
    EXPECT_EQ(std::vector<std::string>{"ann"}, userNames()) << "each advertisement restarts the five seconds";

    clock.advance(1.1);
    lgTaskStep();
    EXPECT_TRUE(userNames().empty());

    hear(userAd(ANN, "ann"));
    lgTaskStep();
    EXPECT_EQ(std::vector<std::string>{"ann"}, userNames());
}

TEST_F(LanLobby, UsersAreToldApartByNameAndMachine)
{
    hear(userAd(ANN, "sam"));
    hear(userAd(BOB, "sam"));
    hear(userAd(netAddressMake(0x0200007F, 4000), "sam")); // ann's machine, another port
    hear(userAd(ANN, "ann"));
    lgTaskStep();
    EXPECT_EQ((std::vector<std::string>{"sam", "sam", "ann"}), userNames());
}

TEST_F(LanLobby, GamesAreListedOpenFirstFollowTheirAdvertisementsAndExpire)
{
    GameDescription description{};
    hear(gameAd(ANN, listingOf("running", ANN, GAME_CLOSED), description));
    hear(gameAd(BOB, listingOf("open", BOB), description));
    lgTaskStep();
    EXPECT_EQ((std::vector<std::string>{"running", "open"}), gameNames());

    // The window, opened now, takes them as they arrive from then on.
    UicListWindow window{};
    lgGameWindow = &window;
    lgListsFree();
    hear(gameAd(ANN, listingOf("running", ANN, GAME_CLOSED), description));
    hear(gameAd(BOB, listingOf("open", BOB), description));
    lgTaskStep();
    EXPECT_EQ((std::vector<std::string>{"open", "running"}), windowGames()) << "open games at the head";

    GameListing more = listingOf("open", BOB);
    more.advert.numPlayers = 3;
    description.numPlayers = 3;
    clock.advance(4.0);
    hear(gameAd(BOB, more, description));
    lgTaskStep();
    LanGame* game = lgGameFind(more.gameName);
    ASSERT_NE(nullptr, game);
    EXPECT_EQ(3, game->listing.advert.numPlayers);
    EXPECT_EQ(3, game->description.numPlayers);

    clock.advance(1.5);
    lgTaskStep();
    EXPECT_EQ(std::vector<std::string>{"open"}, gameNames()) << "the silent game left, the one heard stayed";
    EXPECT_EQ(std::vector<std::string>{"open"}, windowGames());
    lgListsFree();
    lgGameWindow = nullptr;
}

TEST_F(LanLobby, ADissolvedGameLeavesAndItsLateAdvertisementsAreIgnoredForOneRun)
{
    const char* kept = langStrings[strCaptainDisolvedGame];
    langStrings[strCaptainDisolvedGame] = "dissolved";
    GameDescription description{};
    hear(gameAd(ANN, listingOf("duel", ANN), description));
    lgTaskStep();
    netglueWiden(gameDescription.gameName, NETGLUE_GAME_NAME_CHARS, "duel");
    mgInGameSetup = 1;
    mgShowScreen(MG_LPLAYER_WAIT, MG_MODE_REPLACE);

    lgGameDissolved();
    hear(gameAd(ANN, listingOf("duel", ANN), description));
    lgTaskStep();
    EXPECT_TRUE(gameNames().empty());
    EXPECT_EQ(MG_LMESSAGE_BOX, mgCurrentScreen);
    EXPECT_EQ(MG_LCHANNEL_CHAT, mgPreviousScreen);
    EXPECT_STREQ("dissolved", mgMessageText1);
    EXPECT_EQ(0, mgInGameSetup);

    hear(gameAd(ANN, listingOf("duel", ANN), description));
    lgTaskStep();
    EXPECT_EQ(std::vector<std::string>{"duel"}, gameNames()) << "only until the end of the run";
    langStrings[strCaptainDisolvedGame] = kept;
}

// The options part of a captain's description, with rows of its own.
GameDescription captainsOptions(const char* name, uint16_t flag)
{
    GameDescription description{};
    netglueWiden(description.gameName, NETGLUE_GAME_NAME_CHARS, name);
    std::strcpy(description.scenarioName, "Crossroads");
    description.flag = flag;
    description.numPlayers = 1;
    std::strcpy(description.playerRows[0].name, "captain");
    return description;
}

TEST_F(LanLobby, TheViewedGamesOptionsFollowOnlyItsCaptainsAdvertisements)
{
    std::strcpy(gameDescription.playerRows[0].name, "mine");
    netglueWiden(lgViewedGame.name, NETGLUE_GAME_NAME_CHARS, "duel");
    lgViewedGame.captain = ANN;
    const GameListing listing = listingOf("duel", ANN);

    hear(gameAd(BOB, listing, captainsOptions("duel", GAME_LAST_MOTHERSHIP | GAME_CRATES)));
    lgTaskStep();
    EXPECT_STRNE("Crossroads", gameDescription.scenarioName) << "another machine's game of that name";

    hear(gameAd(ANN, listing, captainsOptions("duel", GAME_LAST_MOTHERSHIP | GAME_HYPERSPACE)));
    lgTaskStep();
    EXPECT_STREQ("Crossroads", gameDescription.scenarioName);
    EXPECT_EQ(GAME_LAST_MOTHERSHIP | GAME_HYPERSPACE, gameDescription.flag);
    EXPECT_STREQ("mine", gameDescription.playerRows[0].name) << "the rows are not copied";
    EXPECT_TRUE(netglueDescriptionBackupHeld()) << "the player's own choices are kept";

    lgViewedGameForget();
    hear(gameAd(ANN, listing, captainsOptions("duel", GAME_CAPTURE_CAPITAL)));
    lgTaskStep();
    EXPECT_EQ(GAME_LAST_MOTHERSHIP | GAME_HYPERSPACE, gameDescription.flag) << "no longer viewed";
}

TEST_F(LanLobby, AJoinedPlayersOptionsFollowItsCaptain)
{
    gameDescription = captainsOptions("duel", GAME_LAST_MOTHERSHIP);
    gameDescription.playerRows[0].address = ANN;
    mgInGameSetup = 1;
    mgShowScreen(MG_BASIC_OPTIONS_VIEW, MG_MODE_REPLACE);

    hear(gameAd(BOB, listingOf("duel", BOB), captainsOptions("duel", GAME_CRATES)));
    hear(gameAd(ANN, listingOf("duel", ANN), captainsOptions("other", GAME_CRATES)));
    lgTaskStep();
    EXPECT_EQ(GAME_LAST_MOTHERSHIP, gameDescription.flag) << "neither another machine nor another game";

    hear(gameAd(ANN, listingOf("duel", ANN), captainsOptions("duel", GAME_LAST_MOTHERSHIP | GAME_CRATES)));
    lgTaskStep();
    EXPECT_EQ(GAME_LAST_MOTHERSHIP | GAME_CRATES, gameDescription.flag);
    EXPECT_EQ(MG_BASIC_OPTIONS_VIEW, mgCurrentScreen);
}

TEST_F(LanLobby, ChatAdvertisementsShowPublicLinesAndWhispersToThisPlayer)
{
    uint8_t datagram[LAN_AD_CHAT_BYTES];
    struct Case {
        NetAddress sender;
        const char* senderName;
        bool whisper;
        const char* addressee;
        const char* text;
        bool shown;
    };
    const Case cases[] = {
        {ANN, "ann", false, "", "hello all", true},
        {ANN, "ann", true, "me", "psst", true},
        {ANN, "ann", true, "bob", "not for me", false},
        {MINE, "me", true, "me", "my own whisper, back again", false},
        {MINE, "me", false, "", "my own line, back", true},
    };
    std::vector<Line> expected;
    for (const Case& c : cases) {
        netglueMyAddress = c.sender;
        mgTextCopy(PlayerName, sizeof PlayerName, c.senderName);
        lgChatAdvertisement(datagram, c.whisper, c.addressee, c.text);
        netglueMyAddress = MINE;
        mgTextCopy(PlayerName, sizeof PlayerName, "me");
        lgAdvertisementReceived(datagram, int32_t(sizeof datagram));
        lgTaskStep();
        if (c.shown) {
            expected.push_back({c.whisper ? CHAT_LINE_WHISPER : CHAT_LINE_PUBLIC, c.senderName, c.text});
        }
        EXPECT_EQ(expected, chatLines()) << c.text;
    }
}

TEST_F(LanLobby, EnterWhispersByNamePrefixAndBroadcastsPublicLines)
{
    hear(userAd(ANN, "ann"));
    hear(userAd(MINE, "me"));
    lgTaskStep();
    struct Case {
        const char* typed;
        uint32_t sent;
        std::vector<Line> shown;
    };
    const Case cases[] = {
        {"", 0, {}},
        {"/ann hi there", 1, {{CHAT_LINE_WHISPER, "me", "hi there"}}},
        {"/me note to self", 0, {{CHAT_LINE_WHISPER, "me", "note to self"}}},
        {"hello", 1, {}},
    };
    for (const Case& c : cases) {
        chatLinesFree(&lgChat);
        callLogClear();
        lgChatEnter(c.typed);
        EXPECT_EQ(c.sent, callLogCountOf("boreaSendLanBroadcast")) << c.typed;
        EXPECT_EQ(c.shown, chatLines()) << c.typed;
    }

    lgListsFree();
    hear(userAd(BOB, "me"));
    lgTaskStep();
    callLogClear();
    lgChatEnter("/me psst");
    EXPECT_EQ(1u, callLogCountOf("boreaSendLanBroadcast")) << "this player's name on another machine";
}

TEST_F(LanLobby, APublicLineIsCutTo255Characters)
{
    const std::string typed(300, 'x');
    uint8_t datagram[LAN_AD_CHAT_BYTES];
    lgChatAdvertisement(datagram, false, "", typed.c_str());
    EXPECT_EQ(std::string(255, 'x'), std::string(reinterpret_cast<const char*>(datagram + 56)));
}

} // namespace

namespace {

// A free port of the loopback for the glue's sockets.
uint16_t freePort(int32_t kind)
{
    QORMisc::EasySocket probe(kind);
    EXPECT_EQ(0, probe.Bind(0, false));
    return probe.LocalPort();
}

TEST_F(LanLobby, EnteringNeedsANameOfTwoAndFallsBackToTheOtherProtocol)
{
    const char* kept = langStrings[strMustBeAtLeast2Chars];
    langStrings[strMustBeAtLeast2Chars] = "two at least";
    lgLeaveScreens();
    lgEnterScreens(0);
    ASSERT_EQ(MG_LLAN_LOGIN, mgCurrentScreen);
    FibAtom* nameAtom = feAtomFind(feScreenStack[feStackTop].screen, "LG_NameEntry");
    ASSERT_NE(nullptr, nameAtom);
    auto* entry = static_cast<UicEdit*>(nameAtom->control);
    FibAtom button{};

    uicEditTextSet(entry, "x", 1);
    LG_LaunchLAN("LG_LaunchLAN", &button);
    EXPECT_EQ(MG_LMESSAGE_BOX, mgCurrentScreen);
    EXPECT_STREQ("x", mgMessageText1);
    EXPECT_STREQ("two at least", mgMessageText2);
    EXPECT_EQ(0, lgSessionActive);
    mgShowScreen(-1, MG_MODE_CLOSE_TOP);

    TempFolder state;
    ScopedEnv stateHome{"XDG_STATE_HOME", state.path()};
    QORMisc::EasySocket::SetBindAddress(0x0100007F);
    QORMisc::EasySocket::SetBroadcastAddress(0xFFFFFF7F);
    netglueGamePort = freePort(QORMisc::SOCKET_TCP);
    netglueAdPort = freePort(QORMisc::SOCKET_UDP);
    mgLanProtocol = 0; // IPX, which no socket here can bind
    uicEditTextSet(entry, "pilot", 5);
    LG_LaunchLAN("LG_LaunchLAN", &button);
    EXPECT_EQ(1, boreaPumpOn.load()) << "started over TCP/IP";
    EXPECT_EQ(1, netUseTcpIp);
    EXPECT_EQ(1, lgSessionActive);
    EXPECT_EQ(MG_LCHANNEL_CHAT, mgCurrentScreen);
    EXPECT_STREQ("pilot", PlayerName);

    boreaShutdown();
    QORMisc::EasySocket::SetBindAddress(0);
    QORMisc::EasySocket::SetBroadcastAddress(0xFFFFFFFF);
    netglueSettingsReset();
    mgLanProtocol = 1;
    langStrings[strMustBeAtLeast2Chars] = kept;
}

} // namespace
