// Logging in to the service, new accounts and password changes on the
// sample lobby screens: the name and password rules, the version check, the
// answers of the auth servers and the Connecting screen's status lines.
#include <gtest/gtest.h>

#include <string>

#include "../support/ui_input.h"
#include "core/calllog.h"
#include "core/lang.h"
#include "core/mainoptions.h"
#include "core/mainsystems.h"
#include "fib_fixture.h"
#include "net/chatroom.h"
#include "net/mg.h"
#include "net/mglocal.h"
#include "net/netglue.h"
#include "ui/uicedit.h"
#include "ui/uiclist.h"

namespace {

// Drives the sample lobby screens the way a player would and checks what they leave behind.
// Helpers find atoms on the top screen, type into their edit controls and click their regions,
// while the tests hand server answers straight to mgAuthReplyReceived. Results are read from the
// call log, from shared globals such as mgAuthAction and mgOnline, and from the screen stack.
// Status text reaches the Connecting list only when mgTaskStep runs, so a test has to step the
// task before looking. SetUp and TearDown reset the shared state so that one test does not leak
// into the next.
class LobbyLogin : public FeScreensFixture {
protected:
    UiInput input;
    char keptName[MAIN_PLAYER_TEXT_CAPACITY];
    char keptPassword[MAIN_PLAYER_TEXT_CAPACITY];

    void SetUp() override
    {
        openScreens(fibSourceScreens(OV_SOURCE_DIR "/data/FEMan/Multiplayer_Game.fib.txt"), "Multiplayer_Game.fib");
        mgCallbacksRegister();
        mgFontsAcquire();
        msgQueueCreate(&mgEventQueue, MG_EVENT_QUEUE_BYTES);
        // The player's name and password are globals, so both buffers are saved whole here and
        // copied back in TearDown. The tests overwrite them with known values.
        std::memcpy(keptName, PlayerName, sizeof keptName);
        std::memcpy(keptPassword, PlayerPwd, sizeof keptPassword);
        std::snprintf(PlayerName, sizeof PlayerName, "Kestrel");
        std::snprintf(PlayerPwd, sizeof PlayerPwd, "hunter22");
        netglueValidVersionsClear();
        mgAuthAction = MG_AUTH_NONE;
        chatRoomState = CHAT_ROOM_IDLE;
        mgCurrentScreen = mgPreviousScreen = -1;
        mgOnline = 0;
        UiInput::moveAndPass(620, 470);
        mgShowScreen(MG_INTERNET_LOGIN, MG_MODE_REPLACE);
        // Cleared last, so the counts that the tests compare start from zero once the login screen
        // is up.
        callLogClear();
    }
    void TearDown() override
    {
        // Runs first, while the base fixture's screens and mgEventQueue still exist; the queue is
        // destroyed only after both are done with.
        mgShowScreen(-1, MG_MODE_REPLACE);
        FeScreensFixture::TearDown();
        msgQueueDestroy(&mgEventQueue);
        std::memcpy(PlayerName, keptName, sizeof keptName);
        std::memcpy(PlayerPwd, keptPassword, sizeof keptPassword);
        netglueValidVersionsClear();
        mgAuthAction = MG_AUTH_NONE;
        chatRoomState = CHAT_ROOM_IDLE;
        mgOnline = 0;
    }
    // Index 0 of the stack counts as no screen and gives an empty name. The atom helper below has
    // no such check, so it needs a screen to be open.
    static std::string topName() { return feStackTop > 0 ? feScreenStack[feStackTop].screen->name : ""; }
    static FibAtom* atom(const char* name) { return feAtomFind(feScreenStack[feStackTop].screen, name); }
    // The name must belong to an edit control on the top screen, because neither the lookup nor
    // the cast is checked.
    static UicEdit* entry(const char* name) { return static_cast<UicEdit*>(atom(name)->control); }
    static void press(const char* name)
    {
        // Clicks the middle of the region: one reaching from x 100 to 200 is hit at 150.
        Region* r = atom(name)->region;
        UiInput::click((r->x0 + r->x1) / 2, (r->y0 + r->y1) / 2);
    }
    static void fill(const char* name, const char* text)
    {
        uicEditTextSet(entry(name), text, int32_t(std::strlen(text)));
    }
    // Sums the three kinds of server request logged since SetUp, so zero means that no button got
    // as far as sending.
    static size_t requests()
    {
        return callLogCountOf("boreaLogin") + callLogCountOf("boreaCreateAccount") +
               callLogCountOf("boreaChangePassword");
    }
    // The lines of the Connecting screen after the task has run.
    static std::vector<std::string> statusLines()
    {
        mgTaskStep();
        std::vector<std::string> lines;
        FibAtom* list = feAtomFind(nullptr, "MG_ConnectingStatus");
        auto* window = list != nullptr ? static_cast<UicListWindow*>(list->control) : nullptr;
        // A closed list gives an empty vector, which is why tests assert the size before indexing.
        if (window == nullptr) {
            return lines;
        }
        for (ListNode* node = window->items.head; node != nullptr; node = node->next) {
            lines.emplace_back(reinterpret_cast<const char*>(static_cast<UicListItem*>(node->object)->userData));
        }
        return lines;
    }
};

TEST_F(LobbyLogin, TheNameAndPasswordEntriesAreFilledAndMasked)
{
    EXPECT_STREQ("Kestrel", entry("MG_NameEntry")->text);
    EXPECT_EQ(18, entry("MG_NameEntry")->capacity);
    EXPECT_NE(0u, entry("MG_NameEntry")->editFlags & UIC_EDIT_NO_SPACE);
    EXPECT_STREQ("hunter22", entry("MG_PasswordEntry")->text);
    EXPECT_NE(0u, entry("MG_PasswordEntry")->editFlags & UIC_EDIT_PASSWORD);
    EXPECT_EQ(20, entry("MG_PasswordEntry")->capacity);
}

TEST_F(LobbyLogin, ALoginShowsConnectingAndTheAnswersStatusLines)
{
    press("MG_LaunchQOR");
    EXPECT_EQ(1u, callLogCountOf("boreaLogin"));
    EXPECT_EQ("Connecting", topName());
    EXPECT_EQ(MG_AUTH_LOGIN, mgAuthAction.load());
    // A result of 1 means the answer is final, and 0 lets the next server be tried, as the plain
    // -1 below does.
    EXPECT_EQ(1, mgAuthReplyReceived(-1507)) << "a wrong password stops the fail-over";
    EXPECT_EQ(0, mgAuthReplyReceived(-1));
    const std::vector<std::string> lines = statusLines();
    ASSERT_EQ(5u, lines.size());
    EXPECT_EQ(langStrings[strSendingLogin], lines[0]);
    EXPECT_EQ(langStrings[strIncorrectPassword], lines[1]);
    EXPECT_EQ(langStrings[strHitCancelAgain], lines[2]);
    EXPECT_EQ(langStrings[strLoginFailed], lines[3]);
    for (const std::string& line : lines) {
        EXPECT_EQ(std::string::npos, line.find("hunter22")) << "the password is never shown";
    }

    // The two failures left the login outstanding, so this success still counts: it puts the
    // player online and clears the action.
    EXPECT_EQ(1, mgAuthReplyReceived(0));
    EXPECT_EQ(1, mgOnline.load());
    EXPECT_EQ(MG_AUTH_NONE, mgAuthAction.load());
    EXPECT_EQ(CHAT_ROOM_CHOOSING, chatRoomState.load()) << "automatic room joining starts";
    EXPECT_EQ(MG_CHANNEL_CHAT, mgCancelScreen.load());
    // The list keeps its earlier five lines, so the success text lands at index 5.
    EXPECT_EQ(langStrings[strConnectedQor], statusLines()[5]);
}

TEST_F(LobbyLogin, UnknownAnswersAreFormattedAndFailOver)
{
    EXPECT_EQ(0, mgAuthReplyReceived(-42));
    EXPECT_EQ(1, mgAuthReplyReceived(0)) << "no request outstanding";
    EXPECT_EQ(1, mgAuthReplyReceived(-1505));
    EXPECT_EQ(1, mgAuthReplyReceived(-1509));
    // The answers came before the list opened, yet their lines survive because the task has not
    // stepped in between. The -42 gives one line and -1505 and -1509 give two each, making five;
    // the 0 adds none.
    mgShowScreen(MG_CONNECTING, MG_MODE_POPUP);
    const std::vector<std::string> lines = statusLines();
    ASSERT_EQ(5u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("-42"));
    EXPECT_EQ(langStrings[strDuplicateUser], lines[1]);
    EXPECT_EQ(langStrings[strInvalidName], lines[3]);
}

TEST_F(LobbyLogin, StatusLinesWhileTheListIsClosedAreDropped)
{
    mgPostStatusText("lost");
    // Stepping with no list open consumes the text, so it cannot turn up when the screen opens
    // later.
    mgTaskStep();
    mgShowScreen(MG_CONNECTING, MG_MODE_POPUP);
    mgPostStatusText("kept");
    EXPECT_EQ(std::vector<std::string>{"kept"}, statusLines());
}

TEST_F(LobbyLogin, AOneCharacterNameSendsNothing)
{
    fill("MG_NameEntry", "K");
    press("MG_LaunchQOR");
    press("MG_ChangePassword");
    ASSERT_EQ("Password_Change", topName());
    // The name is typed again because the lookup now finds the entry on this screen. The passwords
    // are valid and equal, leaving the short name as the only reason to refuse.
    fill("MG_NameEntry", "K");
    fill("MG_NewPasswordChangeEntry", "abc");
    fill("MG_ConfirmPasswordChangeEntry", "abc");
    press("MG_ChangePasswordNow");
    // A short name leaves the form on top without a message box, unlike a password typing error.
    EXPECT_EQ("Password_Change", topName());
    press("MG_ChangePasswordBack");
    press("MG_NewAccount");
    fill("MG_NameEntry", "K");
    fill("MG_NewAccountPassword", "abc");
    fill("MG_NewAccountConfirm", "abc");
    press("MG_CreateNewAccountNow");
    EXPECT_EQ("New_Account", topName());
    EXPECT_EQ(0u, requests());
}

TEST_F(LobbyLogin, PasswordTypingErrorsShowTheMessageAndSendNothing)
{
    press("MG_NewAccount");
    // The first pair matches but is one character long; the second is long enough but differs.
    // Both must end in the same message.
    for (const auto& [password, confirmation] : {std::pair{"a", "a"}, std::pair{"abc", "abd"}}) {
        fill("MG_NewAccountPassword", password);
        fill("MG_NewAccountConfirm", confirmation);
        press("MG_CreateNewAccountNow");
        EXPECT_EQ("Message_Box", topName()) << password << " " << confirmation;
        EXPECT_STREQ(langStrings[strErrorTypingPassword], mgMessageText1);
        EXPECT_STREQ(langStrings[strMustBeAtLeast2Chars], mgMessageText2);
        press("MG_MessageOk");
        EXPECT_EQ("New_Account", topName());
    }
    EXPECT_EQ(0u, requests());
    // The same form must still accept a good pair after two refusals.
    fill("MG_NewAccountPassword", "abc");
    fill("MG_NewAccountConfirm", "abc");
    press("MG_CreateNewAccountNow");
    EXPECT_EQ(1u, callLogCountOf("boreaCreateAccount"));
    EXPECT_EQ(MG_AUTH_NEW_ACCOUNT, mgAuthAction.load());
    EXPECT_EQ(MG_NEW_ACCOUNT, mgCancelScreen.load());
}

TEST_F(LobbyLogin, AVersionOffTheListLeadsEveryButtonToThePatchPrompt)
{
    // SetUp leaves the list empty, which lets the other tests through; a list without this
    // program's version blocks all three buttons.
    netglueValidVersionsSet("SomeOtherVersion");
    for (const char* button : {"MG_LaunchQOR", "MG_ChangePassword", "MG_NewAccount"}) {
        press(button);
        EXPECT_EQ("Download_Patch", topName()) << button;
        press("MG_NoDownloadPatch");
        EXPECT_EQ("Internet_Login", topName()) << button;
    }
    EXPECT_EQ(0u, requests());
    netglueValidVersionsSet(mainVersionText);
    press("MG_NewAccount");
    EXPECT_EQ("New_Account", topName());
}

TEST_F(LobbyLogin, APasswordChangeReturnsToLoginAndALaterCancelDoesNoHarm)
{
    press("MG_ChangePassword");
    fill("MG_OldPasswordChangeEntry", "hunter22");
    fill("MG_NewPasswordChangeEntry", "newer");
    fill("MG_ConfirmPasswordChangeEntry", "newer");
    press("MG_ChangePasswordNow");
    EXPECT_EQ(1u, callLogCountOf("boreaChangePassword"));
    // Checked before any answer is delivered, so the password is remembered as soon as the request
    // is sent.
    EXPECT_STREQ("newer", PlayerPwd) << "the new password becomes the remembered one";
    EXPECT_EQ(1, mgAuthReplyReceived(0));
    mgTaskStep();
    EXPECT_EQ("Internet_Login", topName()) << "requested through the screen-change request";
    // Set by hand so that the cancel has a state to reset. The callback is called directly, with
    // an atom of the login screen, because the Connecting screen is no longer on top.
    chatRoomState = CHAT_ROOM_LOOKING_UP;
    MG_ConnectingCancel("MG_ConnectingCancel", atom("MG_LaunchQOR"));
    EXPECT_EQ(CHAT_ROOM_IDLE, chatRoomState.load());
    EXPECT_EQ(MG_AUTH_NONE, mgAuthAction.load());
}

} // namespace
