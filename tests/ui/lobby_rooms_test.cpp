// Creating chat rooms on the sample lobby screens: the name and password
// checks before anything is asked of the service.
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>

#include "core/calllog.h"
#include "core/lang.h"
#include "core/mainoptions.h"
#include "fib_fixture.h"
#include "net/chatroom.h"
#include "net/mg.h"
#include "net/mgchat.h"
#include "net/mglocal.h"
#include "net/netglue.h"

namespace {

class LobbyRooms : public FeScreensFixture {
protected:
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
    const Case cases[] = {
        {"L", false, "", "", false, ""},
        {"Lounge", false, "", "", false, "taken"},
        {"Den", true, "a", "a", false, "typing"},
        {"Den", true, "abc", "abd", false, "typing"},
        {"Den", true, "abc", "abc", true, ""},
        {"Loungeroom", false, "", "", true, ""},
    };
    for (const Case& c : cases) {
        mgSetMessageTexts("", "");
        chatRoomState = CHAT_ROOM_IDLE;
        callLogClear();
        EXPECT_EQ(c.asked, mgCreateRoom(c.name, "desc", c.isProtected, c.password, c.confirmation)) << c.name;
        EXPECT_EQ(c.asked ? 1u : 0u, callLogCountOf("boreaStartRoutingServer")) << c.name;
        EXPECT_STREQ(c.message, mgMessageText1) << c.name;
    }
    chatRoomState = CHAT_ROOM_IDLE;
    chatRoomClear();
    std::lock_guard lock(netglueChannelMutex);
    netglueRooms.count = 0;
}

TEST_F(LobbyRooms, APasswordJoinsOnlyTheRememberedRoom)
{
    chatRoomState = CHAT_ROOM_IDLE;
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
    EXPECT_EQ(0, std::memcmp(name, joining, 4 * sizeof(uint16_t)));
    EXPECT_EQ(MG_CONNECTING, mgCurrentScreen);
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
    PlayerBaseColor = base ^ 0xFFu;
    PlayerStripeColor = stripe ^ 0xFFu;
    PlayerRace = race + 1;
    MG_BackFromPlayerOptions("MG_BackFromPlayerOptions", &button);
    EXPECT_EQ(MG_CHANNEL_CHAT, mgCurrentScreen);
    EXPECT_EQ(base, PlayerBaseColor);
    EXPECT_EQ(stripe, PlayerStripeColor);
    EXPECT_EQ(race, PlayerRace);
}

} // namespace
