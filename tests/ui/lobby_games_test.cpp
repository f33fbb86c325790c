// The internet lobby's game screens on the sample screen files: the game
// list's window and its sort, joining through the password prompt, the
// waiting screens' lists, the end of a set-up, and the start's screens.
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "core/calllog.h"
#include "core/lang.h"
#include "core/mainoptions.h"
#include "fib_fixture.h"
#include "net/chatroom.h"
#include "net/mg.h"
#include "net/mgchat.h"
#include "net/mglocal.h"
#include "net/net.h"
#include "net/netglue.h"
#include "tests/support/one_scenario.h"
#include "ui/fe.h"
#include "ui/uicedit.h"
#include "ui/uicfocus.h"
#include "ui/uiclist.h"

namespace {

// Drives the internet lobby by calling its button functions and dispatching event records, then
// checks the screen, the message texts, the lists and the globals that result. Games come in
// through mgGameListApply and players through mgEventDispatch; a text field is worked by setting
// the edit's text and lastEvent before its callback is called. The tests share the lobby's
// globals, so the fixture resets the common ones and a test puts back by itself what else it
// changes, such as chatRoomState or the link. What the lobby sends to other players is caught by a
// link of stubs that notes target and kind.
GameListing listing(const char* name, const char* password = "", uint16_t flags = 0, uint8_t players = 1)
{
    GameListing l{};
    netglueWiden(l.gameName, NETGLUE_GAME_NAME_CHARS, name);
    l.advert.creator = netAddressMake(0x0200000a, 2500);
    std::memcpy(l.advert.version, NETGLUE_VERSION, sizeof NETGLUE_VERSION);
    l.advert.flag = flags;
    l.advert.numPlayers = players;
    netglueWiden(l.advert.tail, NETGLUE_PASSWORD_CHARS, password);
    return l;
}

// Hands a record over as the raw bytes and length that mgEventDispatch takes. The copy is a plain
// memcpy, so T has to be trivially copyable.
template <typename T>
void dispatch(const T& record)
{
    uint8_t bytes[sizeof record];
    std::memcpy(bytes, &record, sizeof record);
    mgEventDispatch(bytes, sizeof bytes);
}

// Walks the window's rows from head to tail and puts a star behind each name whose row lacks
// UIC_ITEM_SELECTABLE. An open game reads "alpha" and one in progress "Running*", so a single
// comparison checks order and state together. The window must exist.
std::vector<std::string> windowNames()
{
    std::vector<std::string> names;
    for (const ListNode* node = mgGameWindow->items.head; node != nullptr; node = node->next) {
        const auto* item = static_cast<const UicListItem*>(node->object);
        char name[NETGLUE_GAME_NAME_CHARS];
        const auto* entry = reinterpret_cast<const MgGameEntry*>(item->userData);
        size_t i = 0;
        // The loop stops at the terminator alone, so the name has to be terminated within its
        // array. Narrowing each unit to a char is enough for the ASCII names used here.
        for (; entry->listing.gameName[i] != 0; ++i) {
            name[i] = char(entry->listing.gameName[i]);
        }
        name[i] = '\0';
        names.push_back(std::string(name) + ((item->flags & UIC_ITEM_SELECTABLE) ? "" : "*"));
    }
    return names;
}

class LobbyGameScreens : public FeScreensFixture {
protected:
    GameDescription savedDescription = gameDescription;
    std::vector<std::pair<int32_t, const char*>> kept;
    FibAtom button{};

    void SetUp() override
    {
        std::vector<fibwrite::Screen> screens =
            fibSourceScreens(OV_SOURCE_DIR "/data/FEMan/Multiplayer_Game.fib.txt");
        // The server choice has a source file of its own. Its screens are appended so that
        // MG_CHOOSE_SERVER can be shown from the one file opened below.
        for (const fibwrite::Screen& screen : fibSourceScreens(OV_SOURCE_DIR "/data/FEMan/Choose_Server.fib.txt")) {
            screens.push_back(screen);
        }
        openScreens(screens, "Multiplayer_Game.fib");
        mgCallbacksRegister();
        mgFontsAcquire();
        msgQueueCreate(&mgEventQueue, MG_EVENT_QUEUE_BYTES);
        mgCurrentScreen = mgPreviousScreen = -1;
        for (const auto& [key, text] : std::vector<std::pair<int32_t, const char*>>{
                 {strIncorrectPassword, "wrong"},
                 {strCaptainDisolvedGame, "dissolved"},
                 {strCommandKickPlayer, "kicked"},
                 {strMinNumPlayersRequired, "need %d"},
                 {strYouMustTypeInGameName, "name it"}}) {
            // langStrings holds pointers, so it is the old pointer that is kept and later put
            // back. The short replacements let the tests compare whole messages.
            kept.push_back({key, langStrings[key]});
            langStrings[key] = text;
        }
        gameDescription = {};
        // This differs from the creator's address in listing(), so the listed games belong to
        // another machine.
        netglueMyAddress = netAddressMake(0x0100000a, 2500);
        mgSetMessageTexts("", "");
    }
    void TearDown() override
    {
        for (const auto& [key, text] : kept) {
            langStrings[key] = text;
        }
        // The screens close while the lists still exist, because the rows of the game window point
        // into the entries that mgGameListFree releases.
        mgShowScreen(-1, MG_MODE_REPLACE);
        FeScreensFixture::TearDown();
        msgQueueDestroy(&mgEventQueue);
        mgGameListFree();
        mgGameUsersFree();
        mgChatListsFree();
        netglueCurrentGameClear();
        gameDescription = savedDescription;
        netglueMyAddress = {};
        netIsCaptainBeforeStart = 0;
        mgInGameSetup = 0;
    }
};

TEST_F(LobbyGameScreens, OpenGamesLeadTheListAndAHeadingClickSortsThemAmongThemselves)
{
    mgGameListApply(MG_EVENT_GAME_ADDED, listing("bravo", "", 0, 2));
    // Two games are known before the window exists and two arrive while it is open, so both ways
    // of filling it are checked.
    mgGameListApply(MG_EVENT_GAME_ADDED, listing("Running", "", GAME_CLOSED));
    mgShowScreen(MG_AVAILABLE_GAMES, MG_MODE_REPLACE);
    ASSERT_NE(nullptr, mgGameWindow);
    mgGameListApply(MG_EVENT_GAME_ADDED, listing("alpha", "", 0, 5));
    mgGameListApply(MG_EVENT_GAME_ADDED, listing("Aaa", "", GAME_CLOSED));
    // alpha came after bravo yet stands above it, and Aaa came last and stands last: a new open
    // game goes in at the head, one in progress at the end.
    EXPECT_EQ((std::vector<std::string>{"alpha", "bravo", "Running*", "Aaa*"}), windowNames());

    const int32_t left = mgGameWindow->region.x0 + uicListInset;
    mgGameWindow->titleClickFn(&mgGameWindow->region, left + 220); // the players column
    // bravo has 2 players and alpha 5, so the first click sorts upwards and the second turns that
    // round. Running and Aaa have 1 each and keep their order both times.
    EXPECT_EQ((std::vector<std::string>{"bravo", "alpha", "Running*", "Aaa*"}), windowNames());
    mgGameWindow->titleClickFn(&mgGameWindow->region, left + 220);
    EXPECT_EQ((std::vector<std::string>{"alpha", "bravo", "Running*", "Aaa*"}), windowNames());
    mgGameWindow->titleClickFn(&mgGameWindow->region, left + 10); // names, ignoring case
    EXPECT_EQ((std::vector<std::string>{"alpha", "bravo", "Aaa*", "Running*"}), windowNames());

    mgGameListApply(MG_EVENT_GAME_CHANGED, listing("alpha", "", GAME_CLOSED));
    // By name alpha would stand between Aaa and Running. It lands behind both, so a change of
    // state moves the row to the end without sorting again.
    EXPECT_EQ((std::vector<std::string>{"bravo", "Aaa*", "Running*", "alpha*"}), windowNames())
        << "a game that starts goes down among those in progress";
}

TEST_F(LobbyGameScreens, AProtectedGameIsJoinedOnlyWithItsPassword)
{
    mgGameListApply(MG_EVENT_GAME_ADDED, listing("Locked", "secret"));
    mgShowScreen(MG_AVAILABLE_GAMES, MG_MODE_REPLACE);
    // MG_JoinGame works on the highlighted row, so one has to be selected first.
    uicListItemSelect(mgGameWindow, uicListFirstItem(mgGameWindow));
    MG_JoinGame("MG_JoinGame", &button);
    EXPECT_EQ(MG_GAME_PASSWORD, mgCurrentScreen);

    FibAtom* entry = feAtomFind(feScreenStack[feStackTop].screen, "MG_GamePasswordEntry");
    ASSERT_NE(nullptr, entry);
    auto* edit = static_cast<UicEdit*>(entry->control);
    // One character short of the password, so a comparison that accepted a mere beginning would be
    // caught.
    uicEditTextSet(edit, "secre", 5);
    MG_GoPassword("MG_GoPassword", &button);
    EXPECT_STREQ("wrong", mgMessageText1);
    uint16_t joining[NETGLUE_GAME_NAME_CHARS];
    netglueCurrentGameGet(joining);
    // An empty current game name means that no game is being joined.
    EXPECT_EQ(0, joining[0]) << "no join without the password";

    uicEditTextSet(edit, "secret", 6);
    // The entry's callback learns which key was pressed from lastEvent, so it is set before the
    // call.
    edit->lastEvent = UIC_EDIT_EVENT_RETURN;
    MG_GamePasswordEntry("MG_GamePasswordEntry", entry);
    EXPECT_EQ(MG_CONNECTING, mgCurrentScreen) << "Enter joins as the button does";
    EXPECT_EQ(MG_AVAILABLE_GAMES, mgCancelScreen.load());
    netglueCurrentGameGet(joining);
    EXPECT_EQ(uint16_t('L'), joining[0]);
}

TEST_F(LobbyGameScreens, TheWaitingScreenShowsThePlayersAndTheChatKeptBefore)
{
    // There is no chat window yet. The line is kept in the chat's list and becomes the window's
    // first row when the screen opens.
    mgGameChatLineAdd(CHAT_LINE_NOTICE, "me", " joined ", 0xffffffffu);
    mgShowScreen(MG_PLAYER_WAIT, MG_MODE_REPLACE);
    ASSERT_NE(nullptr, mgGameChat.window);
    EXPECT_EQ(1, mgGameChat.window->itemCount);
    ASSERT_NE(nullptr, mgGameUserWindow);
    for (uint32_t row = 0; row < 3; ++row) {
        // The last two fields are the row's index and the size of the set: p0, p1 and p2 arrive as
        // 0, 1 and 2 of 3.
        dispatch(MgEventRow{MG_EVENT_PLAYER_ROW, {'p', char('0' + row)}, 0xff0000ffu, 0, 0, 0, row, 3});
    }
    EXPECT_EQ(3, mgGameUserWindow->itemCount);
    // Row 0 of 1 begins a new set, so the three rows before it go and one is left instead of four.
    dispatch(MgEventRow{MG_EVENT_PLAYER_ROW, {'p', '0'}, 0xff0000ffu, 0, 0, 0, 0, 1});
    EXPECT_EQ(1, mgGameUserWindow->itemCount) << "a new set of rows empties the window first";
}

TEST_F(LobbyGameScreens, ThePageKeysOfTheChatEntryPageTheGameChat)
{
    mgShowScreen(MG_PLAYER_WAIT, MG_MODE_REPLACE);
    ASSERT_NE(nullptr, mgGameChat.window);
    // Three windows full of lines leave room to page up from the newest one and down again.
    for (int32_t n = 0; n < 3 * mgGameChat.window->visibleLines; ++n) {
        mgGameChatLineAdd(CHAT_LINE_PUBLIC, "p", "line", 0xffffffffu);
    }
    FibAtom* entry = feAtomFind(feScreenStack[feStackTop].screen, "MG_GameChatTextEntry");
    ASSERT_NE(nullptr, entry);
    auto* edit = static_cast<UicEdit*>(entry->control);
    const int32_t newest = mgGameChat.window->topIndex; // the window follows the newest line
    edit->lastEvent = UIC_EDIT_EVENT_PAGE;
    edit->pageKey = UIC_EDIT_PAGE_UP;
    MG_GameChatTextEntry("MG_GameChatTextEntry", entry);
    const int32_t up = mgGameChat.window->topIndex;
    EXPECT_LT(up, newest);
    edit->pageKey = UIC_EDIT_PAGE_DOWN;
    MG_GameChatTextEntry("MG_GameChatTextEntry", entry);
    EXPECT_GT(mgGameChat.window->topIndex, up);
}

TEST_F(LobbyGameScreens, ADissolvedOrKickedSetUpReturnsToTheRoomWithItsMessage)
{
    const struct {
        uint16_t type;
        const char* message;
    } cases[] = {{MG_EVENT_DISSOLVED, "dissolved"}, {MG_EVENT_KICKED, "kicked"}};
    // Captain flag, set-up flag and current game are set afresh for each event, so the zeros
    // checked afterwards can come from nothing but that event.
    for (const auto& c : cases) {
        mgShowScreen(MG_PLAYER_WAIT, MG_MODE_REPLACE);
        netIsCaptainBeforeStart = 1;
        mgInGameSetup = 1;
        const uint16_t name[] = {'G', 0};
        netglueCurrentGameSet(name);
        dispatch(MgEventPlain{c.type});
        EXPECT_EQ(MG_CHANNEL_CHAT, mgCurrentScreen) << c.message;
        EXPECT_STREQ(c.message, mgMessageText1);
        EXPECT_EQ(0, netIsCaptainBeforeStart);
        EXPECT_EQ(0, mgInGameSetup);
        uint16_t current[NETGLUE_GAME_NAME_CHARS];
        netglueCurrentGameGet(current);
        EXPECT_EQ(0, current[0]) << c.message;
    }
}

// The link takes plain function pointers, which can't carry a test's own variables, so the record
// of what was sent lives outside the tests and is cleared before each use.
std::vector<std::pair<int32_t, uint8_t>> transportsSent;
void keepTransport(int32_t player, uint8_t kind, const uint8_t*, uint32_t)
{
    transportsSent.push_back({player, kind});
}
void noPacket(const uint8_t*, uint32_t, bool) {}
void noPacketTo(int32_t, const uint8_t*, uint32_t, bool) {}
const NetglueLink transportLink = {noPacket, noPacketTo, keepTransport};

TEST_F(LobbyGameScreens, LeavingTellsTheOthersAndReturnsToTheRoom)
{
    netglueLinkSet(&transportLink);
    // A captain who leaves dissolves the game for all, sent to player -1. Another player sends its
    // leave to player 0, the captain's row.
    const struct {
        int32_t captain;
        std::pair<int32_t, uint8_t> sent;
    } cases[] = {{1, {-1, NETGLUE_KIND_DISSOLVED}}, {0, {0, NETGLUE_KIND_LEAVE}}};
    for (const auto& c : cases) {
        transportsSent.clear();
        mgShowScreen(c.captain ? MG_CAPTAIN_WAIT : MG_PLAYER_WAIT, MG_MODE_REPLACE);
        netIsCaptainBeforeStart = c.captain;
        mgInGameSetup = 1;
        // Set to a value other than zero so that its reset can be seen.
        netglueChatLimit = 3;
        MG_LeaveGame("MG_LeaveGame", &button);
        EXPECT_EQ(MG_CHANNEL_CHAT, mgCurrentScreen);
        EXPECT_EQ((std::vector<std::pair<int32_t, uint8_t>>{c.sent}), transportsSent) << c.captain;
        EXPECT_EQ(0, netIsCaptainBeforeStart);
        EXPECT_EQ(0, mgInGameSetup);
        EXPECT_EQ(0, netglueChatLimit);
    }
    // The fixture doesn't take the link away, so the test must do so before it ends.
    netglueLinkSet(nullptr);
}

TEST_F(LobbyGameScreens, StartingAloneIsRefusedAndFirewalledPlayersNeedAServer)
{
    OneScenario one{8};
    one.entry.minPlayers = 2;
    netIsCaptainBeforeStart = 1;
    mgShowScreen(MG_CAPTAIN_WAIT, MG_MODE_REPLACE);
    gameDescription.numPlayers = 1;
    // One person and three computer players make four, yet the start is refused: computer players
    // don't count towards minPlayers.
    gameDescription.numComputers = 3;
    MG_StartGame("MG_StartGame", &button);
    EXPECT_STREQ("need 2", mgMessageText1);

    gameDescription.numPlayers = 2;
    // With enough players, someone behind a firewall sends the captain to the choice of a server
    // first. Cancelling goes back to the waiting screen and leaves no server window.
    gameDescription.anyBehindFirewall = 1;
    MG_StartGame("MG_StartGame", &button);
    EXPECT_EQ(MG_CHOOSE_SERVER, mgCurrentScreen);
    ASSERT_NE(nullptr, mgServerWindow);
    MG_CancelChooseServer("MG_CancelChooseServer", &button);
    EXPECT_EQ(MG_CAPTAIN_WAIT, mgCurrentScreen);
    EXPECT_EQ(nullptr, mgServerWindow);
}

TEST_F(LobbyGameScreens, CreatingFillsRowZeroAndAsksForTheGameObjectPublishingLaterChanges)
{
    OneScenario one{8};
    char display[] = "Twin Peaks";
    char pattern[] = "TwinPeaks%d";
    one.entry.displayName = display;
    one.entry.namePattern = pattern;
    chatRoomState = CHAT_ROOM_CONNECTED;
    char keptName[sizeof PlayerName];
    std::memcpy(keptName, PlayerName, sizeof keptName);
    std::snprintf(PlayerName, sizeof PlayerName, "%s", "Cap");
    // A count left over from earlier. Creating must bring it down to 1, the captain alone in row
    // 0.
    gameDescription.numPlayers = 3;
    netglueWiden(gameDescription.gameName, NETGLUE_GAME_NAME_CHARS, "Duel");
    mgShowScreen(MG_BASIC_OPTIONS, MG_MODE_REPLACE);
    // Cleared after the screen is shown, so the count below belongs to the button alone.
    callLogClear();
    MG_CreateGameNow("MG_CreateGameNow", &button);
    EXPECT_EQ(1u, callLogCountOf("boreaRequestCreateGame"));
    EXPECT_EQ(MG_CONNECTING, mgCurrentScreen);
    // Cancel is already aimed at the captain's waiting screen while the request is still open.
    EXPECT_EQ(MG_CAPTAIN_WAIT, mgCancelScreen.load());
    EXPECT_EQ(1, gameDescription.numPlayers);
    EXPECT_STREQ("Cap", gameDescription.playerRows[0].name);
    EXPECT_TRUE(netglueAddressSame(netglueMyAddress, gameDescription.playerRows[0].address));
    EXPECT_STREQ("Twin Peaks", gameDescription.scenarioName);
    EXPECT_STREQ("TwinPeaks%d", gameDescription.scenarioFile);
    uint16_t current[NETGLUE_GAME_NAME_CHARS];
    netglueCurrentGameGet(current);
    EXPECT_EQ(uint16_t('D'), current[0]);

    // The captain's later changes go out to the players.
    netglueLinkSet(&transportLink);
    transportsSent.clear();
    // Nothing answers the request in this test, so the state of a captain in set-up is set by
    // hand. The same button then sends the description to player -1 and makes no new game.
    netIsCaptainBeforeStart = 1;
    mgInGameSetup = 1;
    mgShowScreen(MG_BASIC_OPTIONS_CHANGE, MG_MODE_REPLACE);
    MG_CreateGameNow("MG_CreateGameNow", &button);
    EXPECT_EQ(MG_CAPTAIN_WAIT, mgCurrentScreen);
    EXPECT_EQ((std::vector<std::pair<int32_t, uint8_t>>{{-1, NETGLUE_KIND_DESCRIPTION}}), transportsSent);
    netglueLinkSet(nullptr);
    chatRoomState = CHAT_ROOM_IDLE;
    std::memcpy(PlayerName, keptName, sizeof keptName);
}

TEST_F(LobbyGameScreens, AGameWithoutANameTakesTheFocusToTheNameEntry)
{
    chatRoomState = CHAT_ROOM_CONNECTED;
    // SetUp cleared gameDescription, so the game has no name. The test starts on the advanced page
    // to show that the page with the name entry is brought up.
    mgShowScreen(MG_ADVANCED_OPTIONS, MG_MODE_REPLACE);
    MG_CreateGameNow("MG_CreateGameNow", &button);
    EXPECT_EQ(MG_BASIC_OPTIONS, mgCurrentScreen);
    EXPECT_STREQ("name it", mgMessageText1);
    ASSERT_GT(feStackTop, 1) << "the message box over the basic options";
    // The message box is on top of the stack, so the page with the entry is one below it.
    FibAtom* entry = feAtomFind(feScreenStack[feStackTop - 1].screen, "MG_GameNameTextEntry");
    ASSERT_NE(nullptr, entry);
    EXPECT_NE(0u, static_cast<Region*>(entry->control)->status & RS_FOCUS);
    chatRoomState = CHAT_ROOM_IDLE;
}

} // namespace
