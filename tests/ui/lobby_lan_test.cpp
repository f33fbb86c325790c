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
#include "lan_session.h"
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

// Feeds the LAN lobby hand-made advertisement datagrams and checks the lists, windows, messages
// and globals that follow. A datagram goes in through hear and takes effect at the next
// lgTaskStep, which also drops users and games not heard for five seconds of the fake clock.
// Buttons are pressed by calling the LG_ functions. Each test starts on the chat screen as the
// player "me" at MINE, with ANN and BOB as other machines. The fixture puts back the description
// and the session's globals; texts replaced in langStrings are the test's own to restore.
const NetAddress MINE = netAddressMake(0x0100007F, 2500);
const NetAddress ANN = netAddressMake(0x0200007F, 2500);
const NetAddress BOB = netAddressMake(0x0300007F, 2500);

std::vector<uint8_t> userAd(const NetAddress& sender, const char* name)
{
    // The address fills bytes 0 to 11 and the name starts at byte 16, with at most 20 characters
    // copied: one of 25 loses its last five. Byte 12, the kind, stays 0 for a user.
    std::vector<uint8_t> datagram(LAN_AD_USER_BYTES, 0);
    std::memcpy(datagram.data(), sender.bytes, 12);
    std::memcpy(datagram.data() + 16, name, std::min<size_t>(std::strlen(name), 20));
    return datagram;
}

// Makes a listing without a version, password or map. That is enough for tests of the lists; the
// test that presses Join uses gameWith, because joining compares versions.
GameListing listingOf(const char* name, const NetAddress& captain, uint16_t flag = 0)
{
    GameListing listing{};
    netglueWiden(listing.gameName, NETGLUE_GAME_NAME_CHARS, name);
    listing.advert.creator = captain;
    listing.advert.flag = flag;
    return listing;
}

// The sender and the listing's creator are given separately, so a test can let BOB advertise a
// game whose creator reads ANN. The description follows the listing directly.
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

// Reads the lobby's own list, which keeps the order in which the games were first heard.
// windowGames gives the sorted order that the player sees.
std::vector<std::string> gameNames()
{
    std::vector<std::string> names;
    for (ListNode* node = lgGames.head; node != nullptr; node = node->next) {
        const uint16_t* wide = static_cast<LanGame*>(node->object)->entry.listing.gameName;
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
    // A closed window counts as an empty list, so this may be called on a screen without one.
    for (ListNode* node = lgGameWindow != nullptr ? lgGameWindow->items.head : nullptr; node != nullptr;
         node = node->next) {
        const auto* game = reinterpret_cast<LanGame*>(static_cast<UicListItem*>(node->object)->userData);
        std::string name;
        for (size_t i = 0; game->entry.listing.gameName[i] != 0; ++i) {
            name += char(game->entry.listing.gameName[i]);
        }
        names.push_back(name);
    }
    return names;
}

struct Line {
    int32_t kind;
    std::string sender;
    std::string text;
    // Lets the tests compare whole vectors of lines at once.
    bool operator==(const Line&) const = default;
};

// Takes the lines from the chat's list and not from its window, so kind, sender and text can be
// checked separately.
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
    // Copied when the fixture is constructed, before SetUp or a test can change the description.
    GameDescription keptDescription = gameDescription;
    LanSession lan;

    void SetUp() override
    {
        openScreens(fibSourceScreens(OV_SOURCE_DIR "/data/FEMan/Multiplayer_Game.fib.txt"), "Multiplayer_Game.fib");
        ASSERT_TRUE(fileBasePathSet(OV_BINARY_DIR "/data/"));
        mgFontsAcquire();
        lan.enter(MINE);
        ASSERT_EQ(MG_LCHANNEL_CHAT, mgCurrentScreen);
    }
    void TearDown() override
    {
        // The lobby closes its screens here, so it has to be left before the base fixture tears
        // down.
        lan.leave();
        FeScreensFixture::TearDown();
        fileBasePathSet("");
        // A viewed game may have left a backup of the player's options. It is given back first, so
        // that the copy taken at construction has the last word.
        netglueDescriptionRestore();
        gameDescription = keptDescription;
        lan.restore();
    }
};

TEST_F(LanLobby, AUserWhoFallsSilentLeavesAndComesBackWhenHeardAgain)
{
    hear(userAd(ANN, "ann"));
    lgTaskStep();
    ASSERT_EQ(std::vector<std::string>{"ann"}, userNames());
    ASSERT_NE(nullptr, lgUserWindow);
    EXPECT_EQ(1, lgUserWindow->itemCount);

    // Heard at 0 and at 4 seconds. At 8 the user has been silent for 4 and stays; at 9.1 it has
    // been silent for 5.1 and goes, from the list and the window alike.
    clock.advance(4.0);
    hear(userAd(ANN, "ann"));
    lgTaskStep();
    clock.advance(4.0);
    lgTaskStep();
    EXPECT_EQ(std::vector<std::string>{"ann"}, userNames()) << "each advertisement restarts the five seconds";

    clock.advance(1.1);
    lgTaskStep();
    EXPECT_TRUE(userNames().empty());
    EXPECT_EQ(0, lgUserWindow->itemCount);

    hear(userAd(ANN, "ann"));
    lgTaskStep();
    EXPECT_EQ(std::vector<std::string>{"ann"}, userNames());
    EXPECT_EQ(1, lgUserWindow->itemCount);
}

TEST_F(LanLobby, UsersAreToldApartByNameAndMachine)
{
    hear(userAd(ANN, "sam"));
    hear(userAd(BOB, "sam"));
    hear(userAd(netAddressMake(0x0200007F, 4000), "sam")); // ann's machine, another port
    hear(userAd(ANN, "ann"));
    lgTaskStep();
    // Four advertisements make three users. ANN's machine with another port is the same sam, BOB's
    // sam is a second one, and ann is another name on a machine already known.
    EXPECT_EQ((std::vector<std::string>{"sam", "sam", "ann"}), userNames());
}

TEST_F(LanLobby, GamesAreListedOpenFirstFollowTheirAdvertisementsAndExpire)
{
    GameDescription description{};
    hear(gameAd(ANN, listingOf("running", ANN, GAME_CLOSED), description));
    hear(gameAd(BOB, listingOf("open", BOB), description));
    lgTaskStep();
    // The list keeps the order of hearing while the window puts the open game first.
    EXPECT_EQ((std::vector<std::string>{"running", "open"}), gameNames());
    ASSERT_NE(nullptr, lgGameWindow);
    EXPECT_EQ((std::vector<std::string>{"open", "running"}), windowGames()) << "open games at the head";

    // The window, opened again, lists them the same way.
    mgShowScreen(MG_LLAN_LOGIN, MG_MODE_REPLACE);
    // Leaving the screen takes its window away. Coming back builds a new one from the games still
    // in lgGames.
    EXPECT_EQ(nullptr, lgGameWindow);
    mgShowScreen(MG_LCHANNEL_CHAT, MG_MODE_REPLACE);
    EXPECT_EQ((std::vector<std::string>{"open", "running"}), windowGames());

    GameListing more = listingOf("open", BOB);
    // The count travels twice, in the listing and in the description. Both are changed because
    // both are checked below.
    more.advert.numPlayers = 3;
    description.numPlayers = 3;
    clock.advance(4.0);
    hear(gameAd(BOB, more, description));
    lgTaskStep();
    LanGame* game = lgGameFind(more.gameName);
    ASSERT_NE(nullptr, game);
    EXPECT_EQ(3, game->entry.listing.advert.numPlayers);
    EXPECT_EQ(3, game->description.numPlayers);

    // 5.5 seconds after the start: running has been silent all that time and goes, while open was
    // heard 1.5 seconds ago and stays.
    clock.advance(1.5);
    lgTaskStep();
    EXPECT_EQ(std::vector<std::string>{"open"}, gameNames()) << "the silent game left, the one heard stayed";
    EXPECT_EQ(std::vector<std::string>{"open"}, windowGames());
}

// A game with players, a map and a password (empty: none).
GameListing gameWith(const char* name, const NetAddress& captain, uint8_t players, const char* map,
                     const char* password = "", uint16_t flag = 0)
{
    GameDescription description{};
    netglueWiden(description.gameName, NETGLUE_GAME_NAME_CHARS, name);
    netglueWiden(description.password, NETGLUE_PASSWORD_CHARS, password);
    std::snprintf(description.scenarioName, sizeof description.scenarioName, "%s", map);
    // The protected flag follows the password, so an empty one makes an open game.
    description.flag = uint16_t(flag | (password[0] != '\0' ? GAME_PASSWORD_PROTECTED : 0));
    description.numPlayers = players;
    const GameDescription kept = gameDescription;
    const NetAddress mine = netglueMyAddress;
    // netglueBuildGameAdvert reads the global description and this machine's address. Both are
    // swapped for the captain's during the call and put back after it, so the test's own state is
    // unchanged.
    gameDescription = description;
    netglueMyAddress = captain;
    GameListing listing{};
    std::memcpy(listing.gameName, description.gameName, sizeof listing.gameName);
    netglueBuildGameAdvert(&listing.advert);
    gameDescription = kept;
    netglueMyAddress = mine;
    return listing;
}

TEST_F(LanLobby, AHeadingClickSortsItsColumnAndASecondTurnsItRound)
{
    const GameDescription description{};
    hear(gameAd(ANN, gameWith("bravo", ANN, 3, "Zeta"), description));
    hear(gameAd(BOB, gameWith("Alpha", BOB, 1, "beta"), description));
    hear(gameAd(MINE, gameWith("charlie", MINE, 2, "Alps"), description));
    // aardvark would come first by name and by map, so its place at the end of each order shows
    // that being in progress outweighs the sort.
    hear(gameAd(ANN, gameWith("aardvark", ANN, 9, "aaa", "", GAME_CLOSED), description));
    lgTaskStep();
    ASSERT_NE(nullptr, lgGameWindow);
    Region* list = &lgGameWindow->region;
    struct Case {
        int32_t x;
        std::vector<std::string> order;
    };
    // The sort starts on the name column, so the name's first click turns
    // it round. The game in progress stays at the end: it is never ordered
    // against an open one.
    const Case cases[] = {
        {10, {"charlie", "bravo", "Alpha", "aardvark"}},
        {10, {"Alpha", "bravo", "charlie", "aardvark"}},
        {160, {"Alpha", "charlie", "bravo", "aardvark"}},
        {220, {"charlie", "Alpha", "bravo", "aardvark"}},
        {220, {"bravo", "Alpha", "charlie", "aardvark"}},
    };
    // The clicks build on each other, so the cases must run in this order. Offset 160 sorts by
    // players: 1, 2, 3. Offset 220 sorts by map without regard to case: Alps, beta, Zeta, where a
    // plain comparison of characters would put Zeta before beta.
    for (const Case& c : cases) {
        lgGameWindow->titleClickFn(list, list->x0 + c.x);
        EXPECT_EQ(c.order, windowGames()) << c.x;
    }
}

// The options part of a captain's description, with rows of its own.
GameDescription captainsOptions(const char* name, uint16_t flag)
{
    GameDescription description{};
    netglueWiden(description.gameName, NETGLUE_GAME_NAME_CHARS, name);
    std::strcpy(description.scenarioName, "Crossroads");
    description.flag = flag;
    description.numPlayers = 1;
    // This name in row 0 shows whether a test's own rows were overwritten when the options were
    // copied.
    std::strcpy(description.playerRows[0].name, "captain");
    return description;
}

// Highlights the listed game of that name.
void gameSelect(const char* name)
{
    // Without a game of that name, the highlight stays as it was.
    for (ListNode* node = lgGameWindow->items.head; node != nullptr; node = node->next) {
        auto* item = static_cast<UicListItem*>(node->object);
        uint16_t wide[NETGLUE_GAME_NAME_CHARS];
        netglueWiden(wide, NETGLUE_GAME_NAME_CHARS, name);
        // The comparison covers the whole array, so it relies on netglueWiden writing the units
        // behind the terminator too: wide has no initial value.
        if (std::memcmp(reinterpret_cast<LanGame*>(item->userData)->entry.listing.gameName, wide, sizeof wide) == 0) {
            uicListItemSelect(lgGameWindow, item);
        }
    }
}

TEST_F(LanLobby, JoiningRefusesOwnAndOtherVersionGamesAndAsksForAPasswordOfTwo)
{
    const char* kept[] = {langStrings[strCantJoinOwnGame], langStrings[strDifferentVersions],
                          langStrings[strIncorrectPassword]};
    langStrings[strCantJoinOwnGame] = "own";
    langStrings[strDifferentVersions] = "version";
    langStrings[strIncorrectPassword] = "wrong";
    GameListing old = gameWith("old", ANN, 1, "Map");
    // Any text other than this build's version will do; it replaces the one that gameWith put in.
    std::strcpy(old.advert.version, "OstravineV1A");
    const GameDescription description{};
    // The password "k" has one character and counts as none, so short is joined without a
    // question. "ok" has two and brings up the prompt.
    for (const GameListing& listing : {gameWith("mine", MINE, 1, "Map"), old, gameWith("open", ANN, 1, "Map"),
                                       gameWith("short", ANN, 1, "Map", "k"), gameWith("locked", BOB, 1, "Map", "ok")}) {
        hear(gameAd(listing.advert.creator, listing, description));
    }
    lgTaskStep();
    struct Case {
        const char* game;
        int32_t screen;
        const char* message;
    };
    const Case cases[] = {
        {"mine", MG_LMESSAGE_BOX, "own"},
        {"old", MG_LMESSAGE_BOX, "version"},
        {"open", MG_CONNECTING, ""},
        {"short", MG_CONNECTING, ""},
        {"locked", MG_LGAME_PASSWORD, ""},
    };
    FibAtom button{};
    for (const Case& c : cases) {
        // Each case begins on the chat screen with empty messages and no current game, so nothing
        // from the case before can satisfy its checks.
        mgShowScreen(MG_LCHANNEL_CHAT, MG_MODE_REPLACE);
        mgSetMessageTexts("", "");
        netglueCurrentGameClear();
        gameSelect(c.game);
        LG_JoinGame("LG_JoinGame", &button);
        EXPECT_EQ(c.screen, mgCurrentScreen) << c.game;
        EXPECT_STREQ(c.message, mgMessageText1) << c.game;
        uint16_t current[NETGLUE_GAME_NAME_CHARS];
        netglueCurrentGameGet(current);
        EXPECT_EQ(c.screen == MG_CONNECTING, current[0] != 0) << c.game << ": the game joined is the current one";
    }
    EXPECT_EQ(MG_LCHANNEL_CHAT, mgCancelScreen.load()) << "Cancel goes back to the LAN chat";

    // This goes on from the last case: locked has to stay at the end of the table, because its
    // prompt is the one being answered here. A wrong password puts up a message box, which is
    // closed before the right one is given.
    EXPECT_FALSE(lgPasswordGiven("no"));
    EXPECT_EQ(MG_LMESSAGE_BOX, mgCurrentScreen);
    EXPECT_STREQ("wrong", mgMessageText1);
    mgShowScreen(-1, MG_MODE_CLOSE_TOP);
    EXPECT_TRUE(lgPasswordGiven("ok"));
    EXPECT_EQ(MG_CONNECTING, mgCurrentScreen);
    netglueCurrentGameClear();
    langStrings[strCantJoinOwnGame] = kept[0];
    langStrings[strDifferentVersions] = kept[1];
    langStrings[strIncorrectPassword] = kept[2];
}

TEST_F(LanLobby, SeeDetailsShowsTheGamesOptionsUntilTheOptionPagesAreLeft)
{
    const GameListing listing = gameWith("duel", ANN, 2, "Crossroads");
    hear(gameAd(ANN, listing, captainsOptions("duel", GAME_LAST_MOTHERSHIP | GAME_CRATES)));
    lgTaskStep();
    gameSelect("duel");
    FibAtom button{};
    LG_SeeDetails("LG_SeeDetails", &button);
    EXPECT_EQ(MG_BASIC_OPTIONS_VIEW, mgCurrentScreen);
    // No lgTaskStep runs between the button and this check, so the options must come from the
    // description already kept with the listed game.
    EXPECT_EQ(GAME_LAST_MOTHERSHIP | GAME_CRATES, gameDescription.flag) << "at once, not at the next advertisement";
    EXPECT_EQ(0, std::memcmp(listing.gameName, gameDescription.gameName, sizeof listing.gameName));

    // The same function serves the option pages of a new game and of a viewed one. With a viewed
    // game it creates nothing, forgets the game and returns to the chat.
    LG_CreateGameNow("LG_CreateGameNow", &button);
    EXPECT_EQ(MG_LCHANNEL_CHAT, mgCurrentScreen) << "Done on a viewed game goes back";
    EXPECT_EQ(0, lgViewedGame.name[0]);
    EXPECT_EQ(0, mgInGameSetup);
}

TEST_F(LanLobby, ADissolvedGameLeavesAndItsLateAdvertisementsAreIgnoredForOneRun)
{
    const char* kept = langStrings[strCaptainDisolvedGame];
    langStrings[strCaptainDisolvedGame] = "dissolved";
    GameDescription description{};
    hear(gameAd(ANN, listingOf("duel", ANN), description));
    lgTaskStep();
    // The state of a player who has joined the game is set by hand: the description's name, the
    // set-up flag and the waiting screen.
    netglueWiden(gameDescription.gameName, NETGLUE_GAME_NAME_CHARS, "duel");
    mgInGameSetup = 1;
    mgShowScreen(MG_LPLAYER_WAIT, MG_MODE_REPLACE);

    lgGameDissolved();
    // This advertisement is already waiting when the run that handles the end begins. If it were
    // taken up, the dissolved game would reappear in the list at once.
    hear(gameAd(ANN, listingOf("duel", ANN), description));
    lgTaskStep();
    EXPECT_TRUE(gameNames().empty());
    EXPECT_EQ(MG_LMESSAGE_BOX, mgCurrentScreen);
    // The message box lies over the chat, so closing it leaves the player there.
    EXPECT_EQ(MG_LCHANNEL_CHAT, mgPreviousScreen);
    EXPECT_STREQ("dissolved", mgMessageText1);
    EXPECT_EQ(0, mgInGameSetup);

    hear(gameAd(ANN, listingOf("duel", ANN), description));
    lgTaskStep();
    EXPECT_EQ(std::vector<std::string>{"duel"}, gameNames()) << "only until the end of the run";
    langStrings[strCaptainDisolvedGame] = kept;
}

TEST_F(LanLobby, TheViewedGamesOptionsFollowOnlyItsCaptainsAdvertisements)
{
    // Marks the player's own row, so that copying the captain's rows along with the options would
    // show.
    std::strcpy(gameDescription.playerRows[0].name, "mine");
    netglueWiden(lgViewedGame.name, NETGLUE_GAME_NAME_CHARS, "duel");
    lgViewedGame.captain = ANN;
    const GameListing listing = listingOf("duel", ANN);

    // The listing names ANN as creator, but the datagram comes from BOB. It is the sender that
    // decides, so nothing is copied.
    hear(gameAd(BOB, listing, captainsOptions("duel", GAME_LAST_MOTHERSHIP | GAME_CRATES)));
    lgTaskStep();
    EXPECT_STRNE("Crossroads", gameDescription.scenarioName) << "another machine's game of that name";

    hear(gameAd(ANN, listing, captainsOptions("duel", GAME_LAST_MOTHERSHIP | GAME_HYPERSPACE)));
    lgTaskStep();
    EXPECT_STREQ("Crossroads", gameDescription.scenarioName);
    EXPECT_EQ(GAME_LAST_MOTHERSHIP | GAME_HYPERSPACE, gameDescription.flag);
    EXPECT_STREQ("mine", gameDescription.playerRows[0].name) << "the rows are not copied";
    EXPECT_TRUE(netglueDescriptionBackupHeld()) << "the player's own choices are kept";

    // Forgetting the game stops the following alone: the options copied last stay in
    // gameDescription, and the next advertisement no longer changes them.
    lgViewedGameForget();
    hear(gameAd(ANN, listing, captainsOptions("duel", GAME_CAPTURE_CAPITAL)));
    lgTaskStep();
    EXPECT_EQ(GAME_LAST_MOTHERSHIP | GAME_HYPERSPACE, gameDescription.flag) << "no longer viewed";
}

TEST_F(LanLobby, AJoinedPlayersOptionsFollowItsCaptainOnTheViewPage)
{
    gameDescription = captainsOptions("duel", GAME_LAST_MOTHERSHIP);
    // Row 0 is the captain's, and its address is what a joined player's lobby compares with the
    // sender.
    gameDescription.playerRows[0].address = ANN;
    mgInGameSetup = 1;
    mgCallbacksRegister();
    mgShowScreen(MG_BASIC_OPTIONS_VIEW, MG_MODE_REPLACE);
    FibAtom* hyperspace = feAtomFind(feScreenStack[feStackTop].screen, "MG_Hyperspace");
    ASSERT_NE(nullptr, hyperspace);
    EXPECT_EQ(0u, hyperspace->status & FAS_CHECKED);

    // Each of these fails one condition: BOB's has the right name but the wrong machine, and ANN's
    // has the right machine but a description named other. The listings both read duel, so it is
    // the description's name that counts.
    hear(gameAd(BOB, listingOf("duel", BOB), captainsOptions("duel", GAME_CRATES)));
    hear(gameAd(ANN, listingOf("duel", ANN), captainsOptions("other", GAME_CRATES)));
    lgTaskStep();
    EXPECT_EQ(GAME_LAST_MOTHERSHIP, gameDescription.flag) << "neither another machine nor another game";

    hear(gameAd(ANN, listingOf("duel", ANN), captainsOptions("duel", GAME_LAST_MOTHERSHIP | GAME_HYPERSPACE)));
    lgTaskStep();
    EXPECT_EQ(GAME_LAST_MOTHERSHIP | GAME_HYPERSPACE, gameDescription.flag);
    EXPECT_EQ(MG_BASIC_OPTIONS_VIEW, mgCurrentScreen);
    // The atom was looked up before the change and is read again here, so the open page itself is
    // updated.
    EXPECT_NE(0u, hyperspace->status & FAS_CHECKED) << "the page shows the captain's change";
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
        // lgChatAdvertisement signs the datagram with this machine's address and PlayerName. Both
        // become the sender's while it is built and are put back before it is heard, since the
        // receiving side compares against them.
        netglueMyAddress = c.sender;
        mgTextCopy(PlayerName, sizeof PlayerName, c.senderName);
        lgChatAdvertisement(datagram, c.whisper, c.addressee, c.text);
        netglueMyAddress = MINE;
        mgTextCopy(PlayerName, sizeof PlayerName, "me");
        lgAdvertisementReceived(datagram, int32_t(sizeof datagram));
        lgTaskStep();
        if (c.shown) {
            // The chat isn't emptied between cases, so the expected lines pile up as well. A
            // player's own public line appears when it is heard back. Its own whisper was shown as
            // it was typed, so showing it here would double it.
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
    // A whisper to ann is sent and shown at once. One to this player is shown without being sent.
    // The public line is sent but not shown yet, as it appears when the broadcast is heard.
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

    // Emptying the lists leaves BOB's "me" as the one user known. The name alone must not make the
    // whisper local, so it goes out.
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
    // The text starts at byte 56 and is read up to its terminator, so this checks both the cut
    // from 300 characters to 255 and the zero behind them.
    EXPECT_EQ(std::string(255, 'x'), std::string(reinterpret_cast<const char*>(datagram + 56)));
}

} // namespace

namespace {

// A free port of the loopback for the glue's sockets.
uint16_t freePort(int32_t kind)
{
    QORMisc::EasySocket probe(kind);
    // Binding to port 0 lets the system choose a free port, which is then read back.
    EXPECT_EQ(0, probe.Bind(0, false));
    return probe.LocalPort();
}

TEST_F(LanLobby, EnteringNeedsANameOfTwoAndFallsBackToTheOtherProtocol)
{
    const char* kept = langStrings[strMustBeAtLeast2Chars];
    langStrings[strMustBeAtLeast2Chars] = "two at least";
    // The fixture has entered with 1, which leads straight to the chat. Entering again with 0
    // starts at the login page, where the name is typed.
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
    // The refused name is the first text and the reason the second. The session must not have
    // begun.
    EXPECT_STREQ("x", mgMessageText1);
    EXPECT_STREQ("two at least", mgMessageText2);
    EXPECT_EQ(0, lgSessionActive);
    mgShowScreen(-1, MG_MODE_CLOSE_TOP);

    TempFolder state;
    // Points the state folder at a temporary one for the launch, so that the user's own is left
    // alone.
    ScopedEnv stateHome{"XDG_STATE_HOME", state.path()};
    // The sockets are real in this test, so they are kept to the loopback, with a TCP port for the
    // game and a UDP port for the advertisements that are free on this machine.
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

    // The networking is shut down before the addresses and ports it runs on are put back.
    boreaShutdown();
    QORMisc::EasySocket::SetBindAddress(0);
    QORMisc::EasySocket::SetBroadcastAddress(0xFFFFFFFF);
    netglueSettingsReset();
    mgLanProtocol = 1;
    langStrings[strMustBeAtLeast2Chars] = kept;
}

} // namespace

namespace {

TEST_F(LanLobby, CreatingAGameNeedsANameAndPasswordOfTwoThenMakesThisMachineItsCaptain)
{
    const char* kept[] = {langStrings[strYouMustTypeInGameName], langStrings[strErrorTypingPassword]};
    langStrings[strYouMustTypeInGameName] = "name it";
    langStrings[strErrorTypingPassword] = "password";
    FibAtom button{};
    struct Case {
        const char* name;
        const char* password; // null: not protected
        const char* message;
        int32_t below; // the page under the message
    };
    // The name entry is on the basic page.
    const Case refused[] = {{"D", nullptr, "name it", MG_BASIC_OPTIONS}, {"Duel", "a", "password", MG_ADVANCED_OPTIONS}};
    for (const Case& c : refused) {
        mgShowScreen(MG_ADVANCED_OPTIONS, MG_MODE_REPLACE);
        netglueWiden(gameDescription.gameName, NETGLUE_GAME_NAME_CHARS, c.name);
        netglueWiden(gameDescription.password, NETGLUE_PASSWORD_CHARS, c.password != nullptr ? c.password : "");
        gameDescription.flag = uint16_t(c.password != nullptr ? GAME_PASSWORD_PROTECTED : 0);
        LG_CreateGameNow("LG_CreateGameNow", &button);
        EXPECT_EQ(MG_LMESSAGE_BOX, mgCurrentScreen) << c.name;
        EXPECT_STREQ(c.message, mgMessageText1) << c.name;
        EXPECT_EQ(c.below, mgPreviousScreen) << c.name;
        EXPECT_EQ(0, mgInGameSetup) << c.name;
    }

    mgShowScreen(MG_BASIC_OPTIONS, MG_MODE_REPLACE);
    gameDescription.flag = GAME_LAST_MOTHERSHIP;
    // Left over on purpose: creating must set the count back to 1, with the captain in row 0.
    gameDescription.numPlayers = 3;
    LG_CreateGameNow("LG_CreateGameNow", &button);
    EXPECT_EQ(MG_LCAPTAIN_WAIT, mgCurrentScreen);
    EXPECT_EQ(1, netIsCaptainBeforeStart);
    EXPECT_EQ(1, mgInGameSetup);
    EXPECT_EQ(1, gameDescription.numPlayers);
    EXPECT_STREQ("me", gameDescription.playerRows[0].name);
    EXPECT_TRUE(netglueAddressSame(MINE, gameDescription.playerRows[0].address));
    EXPECT_EQ(0, std::memcmp(gameDescription.gameName, lanGameListing.gameName, sizeof lanGameListing.gameName));
    EXPECT_TRUE(netglueAddressSame(MINE, lanGameListing.advert.creator)) << "the advertisement names this machine";
    uint16_t current[NETGLUE_GAME_NAME_CHARS];
    netglueCurrentGameGet(current);
    EXPECT_EQ(0, std::memcmp(gameDescription.gameName, current, sizeof current));
    // The captain's own row is waiting in the queue at this point. It reaches mgGameUsers when
    // lgTaskStep runs.
    EXPECT_EQ(1u, lgEventQueue.recordCount) << "the row goes to the waiting screen";
    MgEventChat chat = {LG_EVENT_GAME_CHAT, "hello", 1, 0};
    // The line is queued behind the row. It names its sender by index 0 alone, so that row has to
    // be handled first.
    msgQueuePut(&lgEventQueue, &chat, sizeof chat);
    lgTaskStep();
    ASSERT_EQ(1u, mgGameUsers.count);
    EXPECT_STREQ("me", static_cast<MgGameUser*>(mgGameUsers.head->object)->row.name);
    ASSERT_NE(0u, mgGameChat.lines.count);
    EXPECT_STREQ("hello", static_cast<LobbyChatLine*>(mgGameChat.lines.tail->object)->text)
        << "a line from the player of index 0";
    netglueCurrentGameClear();
    langStrings[strYouMustTypeInGameName] = kept[0];
    langStrings[strErrorTypingPassword] = kept[1];
}

TEST_F(LanLobby, ACaptainWhoLeavesSeesItsGameVanishAtOnce)
{
    FibAtom button{};
    netglueWiden(gameDescription.gameName, NETGLUE_GAME_NAME_CHARS, "Duel");
    gameDescription.flag = GAME_LAST_MOTHERSHIP;
    LG_CreateGameNow("LG_CreateGameNow", &button);
    ASSERT_EQ(1, netIsCaptainBeforeStart);
    const GameDescription description{};
    hear(gameAd(MINE, lanGameListing, description));
    lgTaskStep();
    ASSERT_EQ(std::vector<std::string>{"Duel"}, gameNames()) << "this lobby hears its own game";

    // Heard but not yet handled when the captain leaves. The list must be empty both straight
    // after the button and after the run that meets this datagram.
    hear(gameAd(MINE, lanGameListing, description)); // still on its way
    LG_LeaveGame("LG_LeaveGame", &button);
    EXPECT_TRUE(gameNames().empty());
    lgTaskStep();
    EXPECT_TRUE(gameNames().empty());
    EXPECT_EQ(MG_LCHANNEL_CHAT, mgCurrentScreen);
    EXPECT_EQ(0, netIsCaptainBeforeStart);
    EXPECT_EQ(0, mgInGameSetup);
}

TEST_F(LanLobby, TheCaptainStartsWithTwoPlayersAndLeavesTheLobby)
{
    const char* kept = langStrings[strMinNumPlayersRequired];
    langStrings[strMinNumPlayersRequired] = "need %d";
    FibAtom button{};
    netglueWiden(gameDescription.gameName, NETGLUE_GAME_NAME_CHARS, "Duel");
    gameDescription.flag = GAME_LAST_MOTHERSHIP;
    // One person and three computer players are still too few, so the count of people decides.
    gameDescription.numComputers = 3;
    LG_CreateGameNow("LG_CreateGameNow", &button);
    LG_StartGame("LG_StartGame", &button);
    EXPECT_EQ(MG_LMESSAGE_BOX, mgCurrentScreen);
    EXPECT_STREQ("need 2", mgMessageText1) << "a captain alone, whatever the computer players";
    EXPECT_EQ(0, netGameLaunched);

    // The second player is entered by hand, as nobody really joins. With two people in rows 0 and
    // 1, the two computer players take rows 2 and 3.
    gameDescription.playerRows[1].address = ANN;
    gameDescription.numPlayers = 2;
    gameDescription.numComputers = 2;
    for (int32_t row = 2; row < 4; ++row) {
        // 7 lies outside the 0 and 1 allowed after the start, so a row that wasn't given a race
        // would be noticed.
        gameDescription.playerRows[row].race = 7;
    }
    LG_StartGame("LG_StartGame", &button);
    // The start itself doesn't leave the lobby; the next run does, so the session and screen are
    // checked after it.
    lgTaskStep(); // the task leaves the lobby
    EXPECT_EQ(1, netGameLaunched);
    EXPECT_EQ(2, netPlayerCount);
    EXPECT_EQ(0, netMyPlayerIndex);
    EXPECT_NE(0, gameDescription.flag & GAME_CLOSED);
    EXPECT_NE(0, lanGameListing.advert.flag & GAME_CLOSED) << "advertised as in progress";
    for (int32_t row = 2; row < 4; ++row) {
        EXPECT_LE(gameDescription.playerRows[row].race, 1) << row;
    }
    EXPECT_EQ(0, lgSessionActive);
    EXPECT_EQ(-1, mgCurrentScreen);
    // The fixture doesn't reset this flag, and a launched game must not carry over into the next
    // test.
    netGameLaunched = 0;
    netglueCurrentGameClear();
    langStrings[strMinNumPlayersRequired] = kept;
}

} // namespace

namespace {

TEST_F(LanLobby, TheGameChatEntryCompletesNamesButNoCommands)
{
    FibAtom button{};
    netglueWiden(gameDescription.gameName, NETGLUE_GAME_NAME_CHARS, "Duel");
    gameDescription.flag = GAME_LAST_MOTHERSHIP;
    LG_CreateGameNow("LG_CreateGameNow", &button);
    ASSERT_EQ(MG_LCAPTAIN_WAIT, mgCurrentScreen);
    FibAtom* atom = feAtomFind(feScreenStack[feStackTop].screen, "LG_GameChatTextEntry");
    ASSERT_NE(nullptr, atom);
    auto* entry = static_cast<UicEdit*>(atom->control);
    ASSERT_NE(nullptr, entry);
    struct Case {
        const char* typed;
        const char* shown;
    };
    // The beginning of a command stays as typed. The beginning of a name is completed, with a
    // space behind it so that the message can follow.
    const Case cases[] = {{"!ki", "!ki"}, {"/m", "/me "}};
    for (const Case& c : cases) {
        uicEditTextSet(entry, c.typed, int32_t(std::strlen(c.typed)));
        // The callback acts on the edit's last event, so the text is set first and the key event
        // reported afterwards.
        entry->lastEvent = UIC_EDIT_EVENT_KEY;
        feCallbackRun("LG_GameChatTextEntry", atom, 0);
        EXPECT_STREQ(c.shown, entry->text) << c.typed;
    }
    netglueCurrentGameClear();
}

} // namespace
