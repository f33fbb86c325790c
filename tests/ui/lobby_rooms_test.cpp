// The chat-room screens on the sample lobby screens: the name and password
// checks before anything is asked of the service, the room list's timed
// directory requests, and the chat history following its newest line and
// paged by the chat entry's page keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/calllog.h"
#include "core/lang.h"
#include "core/mainoptions.h"
#include "core/task.h"
#include "fib_fixture.h"
#include "net/chatroom.h"
#include "net/mg.h"
#include "net/mgchat.h"
#include "net/mglocal.h"
#include "net/netglue.h"
#include "ui/uicedit.h"
#include "ui/uiclist.h"
#include "../support/ui_input.h"

namespace {

// Checks the chat-room screens through their effects: the current screen number, the message text,
// the service requests in the call log and the list contents. The first fixture calls the room
// functions directly, with two language strings swapped for short markers. The second adds the
// list windows and the chat entry to the sample screens and runs timed calls and input against
// them. Both create the event queue before a screen is shown. On the way out they close the
// screens first, then destroy the queue and free the chat lists.
class LobbyRooms : public FeScreensFixture {
protected:
    // Filled when the fixture object is constructed, before SetUp swaps the strings, so TearDown
    // has the real ones to put back.
    const char* kept[2] = {langStrings[strErrorRoomAlreadyExists], langStrings[strErrorTypingPassword]};

    void SetUp() override
    {
        openScreens(fibSourceScreens(OV_SOURCE_DIR "/data/FEMan/Multiplayer_Game.fib.txt"), "Multiplayer_Game.fib");
        mgCallbacksRegister();
        mgFontsAcquire();
        msgQueueCreate(&mgEventQueue, MG_EVENT_QUEUE_BYTES);
        mgCurrentScreen = mgPreviousScreen = -1;
        mgShowScreen(MG_CREATE_CHANNEL, MG_MODE_REPLACE);
        langStrings[strErrorRoomAlreadyExists] = "taken";
        langStrings[strErrorTypingPassword] = "typing";
    }
    void TearDown() override
    {
        langStrings[strErrorRoomAlreadyExists] = kept[0];
        langStrings[strErrorTypingPassword] = kept[1];
        mgShowScreen(-1, MG_MODE_REPLACE);
        FeScreensFixture::TearDown();
        msgQueueDestroy(&mgEventQueue);
        mgChatListsFree();
    }
};

TEST_F(LobbyRooms, ARoomIsCreatedOnlyWithAFreeNameAndAGoodPasswordPair)
{
    {
        // The room list is shared under this mutex. The inner scope ends the lock before the cases
        // run, so the test does not hold it while mgCreateRoom works.
        std::lock_guard lock(netglueChannelMutex);
        netglueRooms.count = 1;
        netglueWiden(netglueRooms.rows[0].name, NETGLUE_GAME_NAME_CHARS, "Lounge");
    }
    struct Case {
        const char* name;
        bool isProtected;
        const char* password;
        const char* confirmation;
        bool asked;
        const char* message;
    };
    // A one-letter name is refused without a message. The pair "a" and "a" agrees but is still
    // refused, so length counts as well as equality. "Loungeroom" is accepted although it begins
    // with the taken "Lounge": whole names are compared, not beginnings.
    const Case cases[] = {
        {"L", false, "", "", false, ""},
        {"Lounge", false, "", "", false, "taken"},
        {"Den", true, "a", "a", false, "typing"},
        {"Den", true, "abc", "abd", false, "typing"},
        {"Den", true, "abc", "abc", true, ""},
        {"Loungeroom", false, "", "", true, ""},
    };
    for (const Case& c : cases) {
        // Each case starts with empty texts, an idle state and an empty log, so no result can be
        // left over from the case before.
        mgSetMessageTexts("", "");
        chatRoomState = CHAT_ROOM_IDLE;
        callLogClear();
        EXPECT_EQ(c.asked, mgCreateRoom(c.name, "desc", c.isProtected, c.password, c.confirmation)) << c.name;
        EXPECT_EQ(c.asked ? 1u : 0u, callLogCountOf("boreaStartRoutingServer")) << c.name;
        EXPECT_STREQ(c.message, mgMessageText1) << c.name;
    }
    chatRoomState = CHAT_ROOM_IDLE;
    chatRoomClear();
    // Held until the body returns, which is before TearDown runs. The count goes back to zero
    // because the list is global and would still show "Lounge" to a later test.
    std::lock_guard lock(netglueChannelMutex);
    netglueRooms.count = 0;
}

TEST_F(LobbyRooms, APasswordJoinsOnlyTheRememberedRoom)
{
    chatRoomState = CHAT_ROOM_IDLE;
    // A lone zero unit is an empty wide name, so asking with it leaves no room remembered and the
    // password that follows must be refused.
    uint16_t none[1] = {0};
    mgRoomPasswordAsk(none, none);
    EXPECT_FALSE(mgRoomPasswordGiven("secret")) << "no room remembered";
    EXPECT_EQ(CHAT_ROOM_IDLE, chatRoomState.load());

    uint16_t name[NETGLUE_GAME_NAME_CHARS];
    netglueWiden(name, NETGLUE_GAME_NAME_CHARS, "Den");
    mgRoomPasswordAsk(name, none);
    EXPECT_EQ(MG_ROOM_PASSWORD, mgCurrentScreen);
    callLogClear();
    EXPECT_TRUE(mgRoomPasswordGiven("secret"));
    EXPECT_EQ(1u, callLogCountOf("boreaRequestDirectory"));
    uint16_t joining[NETGLUE_GAME_NAME_CHARS];
    chatRoomName(joining);
    // Four 16-bit units cover D, e, n and the closing zero. What follows the zero in either buffer
    // is not part of the name and is not compared.
    EXPECT_EQ(0, std::memcmp(name, joining, 4 * sizeof(uint16_t)));
    EXPECT_EQ(MG_CONNECTING, mgCurrentScreen);
    // Cancelling while the join is pending is set to lead back to the room list, not to the
    // password prompt.
    EXPECT_EQ(MG_AVAILABLE_CHANNELS, mgCancelScreen.load());
    chatRoomState = CHAT_ROOM_IDLE;
    chatRoomClear();
}

TEST_F(LobbyRooms, BackFromPlayerOptionsGivesTheColoursAndRaceBack)
{
    const uint32_t base = PlayerBaseColor, stripe = PlayerStripeColor;
    const int32_t race = PlayerRace;
    mgShowScreen(MG_CHANNEL_CHAT, MG_MODE_REPLACE);
    FibAtom button{};
    MG_ChangeColors("MG_ChangeColors", &button);
    EXPECT_EQ(MG_PLAYER_OPTIONS, mgCurrentScreen);
    // Flipping the low eight bits gives a different colour whatever the player had: a low byte of
    // 0x10 becomes 0xEF. The checks after Back therefore cannot pass by chance.
    PlayerBaseColor = base ^ 0xFFu;
    PlayerStripeColor = stripe ^ 0xFFu;
    PlayerRace = race + 1;
    MG_BackFromPlayerOptions("MG_BackFromPlayerOptions", &button);
    EXPECT_EQ(MG_CHANNEL_CHAT, mgCurrentScreen);
    EXPECT_EQ(base, PlayerBaseColor);
    EXPECT_EQ(stripe, PlayerStripeColor);
    EXPECT_EQ(race, PlayerRace);
}

// The room screens with their lists and the chat entry, over the lobby's
// sample screens and the server picker, with the timed calls running.
class LobbyRoomScreens : public FeScreensFixture {
protected:
    UiInput input;

    void SetUp() override
    {
        std::vector<fibwrite::Screen> screens = fibSourceScreens(OV_SOURCE_DIR "/data/FEMan/Multiplayer_Game.fib.txt");
        // The server picker as a pop-up over the room list.
        for (fibwrite::Screen& server : fibSourceScreens(OV_SOURCE_DIR "/data/FEMan/Choose_Server.fib.txt")) {
            server.atoms[0].flags |= FAF_POPUP;
            screens.push_back(server);
        }
        // The callbacks are also called when a control is created and deleted. The tests rely on
        // mgRoomWindow and mgRoomChat.window being set once their screen shows.
        const uint32_t told = FAF_CALLBACK | FAF_CALL_ON_CREATE | FAF_CALL_ON_DELETE;
        for (fibwrite::Screen& screen : screens) {
            if (screen.name == "Available_Channels") {
                screen.atoms.push_back(fibAtom(FA_LIST_WINDOW, "MG_ListOfChannels", 40, 100, 600, 380, told));
            } else if (screen.name == "Channel_Chat") {
                screen.atoms.push_back(fibAtom(FA_LIST_WINDOW, "MG_ChatHistoryWindow", 40, 100, 600, 300, told));
                screen.atoms.push_back(fibAtom(FA_TEXT_ENTRY, "MG_ChatTextEntry", 40, 320, 600, 340, told));
            }
        }
        openScreens(screens, "Multiplayer_Game.fib");
        mgCallbacksRegister();
        mgFontsAcquire();
        msgQueueCreate(&mgEventQueue, MG_EVENT_QUEUE_BYTES);
        taskTimedCallsStart();
        mgCurrentScreen = mgPreviousScreen = -1;
        // Parks the mouse right of and below the added controls, which end at x 600 and y 380.
        UiInput::moveAndPass(620, 470);
        callLogClear();
    }
    void TearDown() override
    {
        mgShowScreen(-1, MG_MODE_REPLACE);
        taskTimedCallsStop();
        FeScreensFixture::TearDown();
        msgQueueDestroy(&mgEventQueue);
        mgChatListsFree();
    }
    // Seconds of game time, the tasks run every sixteenth of a second.
    static void seconds(int32_t n)
    {
        for (int32_t i = 0; i < 16 * n; ++i) {
            taskRunPending(15);
        }
    }
    // A running total since SetUp cleared the log, so the expected counts in the test below add up
    // from step to step.
    static size_t asked() { return callLogCountOf("boreaRequestDirectory"); }
};

TEST_F(LobbyRoomScreens, TheRoomListAsksTheDirectoryAgainOnlyWhileRoomsOrServersShow)
{
    // The counts below hold only for a refresh of one second; with another value the test stops
    // here.
    ASSERT_FLOAT_EQ(1.0f, BOREA_PICKER_REFRESH_TIME);
    mgShowScreen(MG_AVAILABLE_CHANNELS, MG_MODE_REPLACE);
    ASSERT_NE(nullptr, mgRoomWindow);
    EXPECT_EQ(1u, asked()) << "at once";
    seconds(3);
    EXPECT_EQ(4u, asked()) << "once a second";

    mgShowScreen(MG_CHOOSE_SERVER, MG_MODE_POPUP);
    seconds(2);
    // The server picker's own list asks on its own timer too.
    EXPECT_EQ(8u, asked()) << "the server picker over the list";

    mgShowScreen(MG_ROOM_PASSWORD, MG_MODE_CLOSE_TOP);
    seconds(3);
    EXPECT_EQ(8u, asked()) << "not under the password prompt";

    FibAtom back{};
    MG_BackToChannelChat("MG_BackToChannelChat", &back);
    EXPECT_EQ(MG_CHANNEL_CHAT, mgCurrentScreen);
    // Sets the screen number by hand without showing the room list. A refresh that was merely held
    // back by the current screen would start asking again here; the count stays at 8 because it
    // has ended.
    mgCurrentScreen = MG_AVAILABLE_CHANNELS;
    seconds(3);
    EXPECT_EQ(8u, asked()) << "back in the room the refresh has stopped";
}

// The measuring function gives every text a width of 0, so nothing wraps and each call adds one
// list entry per line.
void roomLinesAdd(int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        LobbyChatLine line{};
        line.kind = CHAT_LINE_PLAIN;
        std::snprintf(line.text, sizeof line.text, "line %d", i);
        chatLineAdd(&mgRoomChat, line, [](const char*, int32_t) { return 0; });
    }
}

TEST_F(LobbyRoomScreens, TheChatHistoryFollowsTheNewestLineUnlessPagedBack)
{
    mgShowScreen(MG_CHANNEL_CHAT, MG_MODE_REPLACE);
    ASSERT_NE(nullptr, mgRoomChat.window);
    roomLinesAdd(100);
    UicListWindow* history = mgRoomChat.window;
    const int32_t page = history->visibleLines;
    ASSERT_GT(page, 0);
    // Leaves room for two pages up from the end without reaching the top, where the index would
    // stop short of the expected value.
    ASSERT_LT(3 * page, 100);
    EXPECT_EQ(100 - page, history->topIndex) << "the newest lines show";
    // The point lies inside the chat entry, so the click gives it the focus; the page keys then
    // reach the history through it.
    UiInput::click(300, 330);
    UiInput::key(33); // Page Up
    UiInput::key(33);
    EXPECT_EQ(100 - 3 * page, history->topIndex);
    UiInput::key(34); // Page Down
    EXPECT_EQ(100 - 2 * page, history->topIndex);
    roomLinesAdd(1);
    EXPECT_EQ(100 - 2 * page, history->topIndex) << "paged back, a new line leaves the view alone";
    UiInput::key(34);
    // With 20 visible lines the view is at 60 of 101 lines. The first Page Down gives 80, one
    // short of the last top index 81, and the second stops at 81. Only then does the next line
    // move the view, to 102 - 20 = 82.
    UiInput::key(34);
    roomLinesAdd(1);
    EXPECT_EQ(102 - page, history->topIndex) << "at the end again, the view follows";
    const FibAtom* atom = feAtomFind(feScreenStack[feStackTop].screen, "MG_ChatTextEntry");
    EXPECT_STREQ("", static_cast<const UicEdit*>(atom->control)->text) << "the page keys type nothing";
}

TEST_F(LobbyRoomScreens, LinesThatCameBeforeTheFirstChatWindowAreWrappedToIt)
{
    // The chat state is global and an earlier test may have left a width in it; zero puts back the
    // state before any window.
    mgRoomChat.wrapWidth = 0; // no chat window yet in this run
    LobbyChatLine line{};
    line.kind = CHAT_LINE_PUBLIC;
    line.color = chatRoomColor(CHAT_LINE_PUBLIC);
    std::snprintf(line.senderName, sizeof line.senderName, "Ann");
    // Appends 200 characters to the zeroed text, which needs room for 201 with the closing zero.
    for (int32_t i = 0; i < 40; ++i) {
        std::strcat(line.text, "word ");
    }
    chatLineAdd(&mgRoomChat, line, mgRoomChatWidth);
    // With no width known the line is stored whole; it is split when the window opens.
    ASSERT_EQ(1u, mgRoomChat.lines.count);

    mgShowScreen(MG_CHANNEL_CHAT, MG_MODE_REPLACE);
    ASSERT_NE(nullptr, mgRoomChat.window);
    EXPECT_GT(mgRoomChat.lines.count, 1u);
    EXPECT_EQ(int32_t(mgRoomChat.lines.count), mgRoomChat.window->itemCount);
    for (ListNode* node = mgRoomChat.lines.head; node != nullptr; node = node->next) {
        const auto* part = static_cast<const LobbyChatLine*>(node->object);
        // The sender's name and the text share the wrap width, so their sum must fit, not the text
        // alone.
        EXPECT_LE(chatLineNameWidth(*part, mgRoomChatWidth) + mgRoomChatWidth(part->text, int32_t(std::strlen(part->text))),
                  mgRoomChat.wrapWidth)
            << part->text;
        EXPECT_EQ(line.color, part->color);
    }
}

} // namespace
