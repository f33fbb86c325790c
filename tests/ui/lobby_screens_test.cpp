// The internet lobby's screens of the sample data, driven headless: the
// screen switcher, entering the lobby, the connection-method screen, and
// the game set-up pages' controls with the game types they match.
#include <gtest/gtest.h>

#include <string>

#include "../support/fatal_exit.h"
#include "../support/ui_input.h"
#include "core/mainoptions.h"
#include "core/calllog.h"
#include "core/file.h"
#include "core/mem.h"
#include "core/tweakfiles.h"
#include "fib_fixture.h"
#include "net/lg.h"
#include "net/mg.h"
#include "net/net.h"
#include "net/mglocal.h"
#include "net/mgtype.h"
#include "net/netglue.h"
#include "tests/support/fake_gl.h"
#include "tests/support/one_scenario.h"
#include "ui/uicedit.h"

namespace {

// Drives the lobby's screens by clicking atoms found by name on the top screen, then compares the
// global game description, the ticks and the screen stack with what each click should do. One
// fixture covers the internet lobby and the skirmish pages, the other the LAN lobby with its own
// event queue and screen file. Much of the state is global, so the fixtures and tests put back
// what they change. Pages read the game description when shown, which is why tests set it before
// calling mgShowScreen.
class LobbyScreens : public FeScreensFixture {
protected:
    UiInput input;
    // Copied when the fixture is constructed, before a test can change the description. TearDown
    // writes it back after the base class has taken the screens down.
    GameDescription savedDescription = gameDescription;
    // The one scenario holds four players, the limit that the computer-player test runs into.
    OneScenario one{4};

    void SetUp() override
    {
        openScreens(fibSourceScreens(OV_SOURCE_DIR "/data/FEMan/Multiplayer_Game.fib.txt"), "Multiplayer_Game.fib");
        mgCallbacksRegister();
        mgCurrentScreen = mgPreviousScreen = -1;
        mgOnline = mgLanMode = mgInGameSetup = 0;
        UiInput::moveAndPass(620, 470);
    }
    void TearDown() override
    {
        FeScreensFixture::TearDown();
        gameDescription = savedDescription;
        mgCurrentScreen = mgPreviousScreen = -1;
    }
    // feStackTop is the index of the top screen as well as the number open, so the first screen
    // sits at index 1 and 0 means none.
    static std::string topName() { return feStackTop > 0 ? feScreenStack[feStackTop].screen->name : ""; }
    // Several atoms can share a name, such as the firewall buttons; the value tells them apart.
    static FibAtom* atom(const char* name, int32_t value = -1) { return feTopScreenAtom(name, value); }
    // A missing atom counts as not ticked, so a false result alone does not show that the box
    // exists.
    static bool checked(const char* name, int32_t value = -1)
    {
        FibAtom* a = atom(name, value);
        return a != nullptr && (a->status & FAS_CHECKED) != 0;
    }
    // Clicks the middle of the atom's region, so the press takes the same input path as a real
    // mouse. A failed ASSERT leaves only this helper; the calling test goes on.
    static void press(const char* name, int32_t value = -1)
    {
        FibAtom* a = atom(name, value);
        ASSERT_NE(nullptr, a) << name;
        Region* r = a->region;
        ASSERT_NE(nullptr, r) << name;
        UiInput::click((r->x0 + r->x1) / 2, (r->y0 + r->y1) / 2);
    }
    // The name must belong to a text entry on the top screen: neither the lookup nor the cast is
    // checked.
    static UicEdit* entry(const char* name) { return static_cast<UicEdit*>(atom(name)->control); }
    // The click gives the entry the focus, the text is set directly instead of typed, and Enter
    // (key 13) hands it to the page's callback.
    static void enter(const char* name, const char* text)
    {
        press(name);
        uicEditTextSet(entry(name), text, int32_t(std::strlen(text)));
        UiInput::key(13);
    }
};

TEST_F(LobbyScreens, APopUpClosedWithModeTenRestoresTheScreenBelow)
{
    mgShowScreen(MG_CONNECTION_METHOD, MG_MODE_REPLACE);
    mgShowScreen(MG_MESSAGE_BOX, MG_MODE_POPUP);
    EXPECT_EQ("Message_Box", topName());
    EXPECT_EQ(2, feStackTop);
    EXPECT_EQ(MG_CONNECTION_METHOD, mgPreviousScreen);
    // Screen -1 opens nothing. Closing the top makes the screen below current again, so the number
    // returns to the connection methods along with the stack.
    mgShowScreen(-1, MG_MODE_CLOSE_TOP);
    EXPECT_EQ(1, feStackTop) << "only the message box closed";
    EXPECT_EQ("Connection_Method", topName());
    EXPECT_EQ(MG_CONNECTION_METHOD, mgCurrentScreen);

    mgShowScreen(MG_QUIT_QOR, MG_MODE_POPUP);
    mgShowScreen(MG_INTERNET_LOGIN, MG_MODE_REPLACE);
    // The pop-up had brought the stack to two; both are closed before the login opens, which
    // leaves one.
    EXPECT_EQ(1, feStackTop) << "any other mode closes every screen first";
    EXPECT_EQ("Internet_Login", topName());
    mgShowScreen(-1, MG_MODE_REPLACE);
    EXPECT_EQ(0, feStackTop);
    EXPECT_EQ(-1, mgCurrentScreen);
}

TEST_F(LobbyScreens, ScreenNumbersOutsideTheTableAreFatal)
{
    for (int32_t screen : {37, 39, 44, 100}) {
        // EXPECT_EXIT runs the call in a child process, so the fatal exit ends that process and
        // not the test run.
        EXPECT_EXIT(mgShowScreen(screen, MG_MODE_REPLACE), testFatalExit(), "Unknown MultiplayerGame screen")
            << screen;
    }
}

TEST(LobbyNames, ThePlayerNameLosesQuotesApostrophesAndControlCharacters)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // The byte 0xE9 must survive. Where char is signed it is negative, so a plain "less than
    // space" test would drop it together with the control characters.
    const Case cases[] = {
        {"Ann\"e", "Anne"}, {"O'Hara", "OHara"}, {"Tab\tand\x7f", "Taband"},
        {"\x01\x1f", ""},  {"", ""},            {"Jos\xe9", "Jos\xe9"},
    };
    for (const Case& c : cases) {
        // The name is edited in place, so each case works on a writable copy of its literal.
        char name[32];
        std::snprintf(name, sizeof name, "%s", c.in);
        mgSanitisePlayerName(name);
        EXPECT_STREQ(c.out, name) << c.in;
    }
}

TEST_F(LobbyScreens, EnteringFromTheMainMenuShowsTheConnectionMethods)
{
    std::snprintf(PlayerName, sizeof PlayerName, "%s", "Al'\"x");
    // The closed flag and the captain mark are set as if left from an earlier game; entering the
    // lobby must clear both.
    gameDescription.flag |= GAME_CLOSED;
    netIsCaptainBeforeStart = 1;
    mgEnterScreens(0);
    EXPECT_STREQ("Alx", PlayerName);
    EXPECT_EQ(0, gameDescription.flag & GAME_CLOSED);
    EXPECT_EQ(0, netIsCaptainBeforeStart);
    EXPECT_EQ(0, mgOnline.load());
    EXPECT_EQ("Connection_Method", topName());

    FirewallDetect = 1;
    // Showing the screen again makes the buttons take their ticks from FirewallDetect, which was
    // changed behind their back.
    mgShowScreen(MG_CONNECTION_METHOD, MG_MODE_REPLACE);
    EXPECT_TRUE(checked("MG_FirewallButton", 1)) << "the stored choice shows";
    press("MG_FirewallButton", 2);
    EXPECT_EQ(2, FirewallDetect);

    press("MG_Skirmish");
    EXPECT_EQ("Skirmish_Basic", topName());
    EXPECT_EQ(1, gameDescription.numPlayers);
    EXPECT_EQ(1, gameDescription.numComputers);
    press("MG_BackFromOptions");
    EXPECT_EQ("Connection_Method", topName()) << "a skirmish's Back";
    FirewallDetect = 2;
    mgShowScreen(-1, MG_MODE_REPLACE);
}

TEST_F(LobbyScreens, BothVictoryTogglesCannotBeCleared)
{
    // Just one of the two victory bits is set at the start, so the first click would leave none.
    // The page sets the other instead, and the second click repeats this the other way round.
    gameDescription.flag = GAME_LAST_MOTHERSHIP;
    mgShowScreen(MG_SKIRMISH_BASIC, MG_MODE_REPLACE);
    ASSERT_TRUE(checked("MG_LastMotherShip"));
    ASSERT_FALSE(checked("MG_CaptureCapitalShip"));
    press("MG_LastMotherShip");
    EXPECT_EQ(GAME_CAPTURE_CAPITAL, gameDescription.flag & (GAME_LAST_MOTHERSHIP | GAME_CAPTURE_CAPITAL));
    EXPECT_TRUE(checked("MG_CaptureCapitalShip")) << "the other one ticked again";
    press("MG_CaptureCapitalShip");
    EXPECT_EQ(GAME_LAST_MOTHERSHIP, gameDescription.flag & (GAME_LAST_MOTHERSHIP | GAME_CAPTURE_CAPITAL));
    EXPECT_TRUE(checked("MG_LastMotherShip"));
}

TEST_F(LobbyScreens, ResourceMinutesAreStoredAsTicksAndShownAsMinutes)
{
    gameDescription.flag = GAME_LAST_MOTHERSHIP;
    gameDescription.ResInjInterval = 0;
    mgShowScreen(MG_SKIRMISH_RESOURCE, MG_MODE_REPLACE);
    ASSERT_FALSE(checked("MG_ResourceInjections"));
    enter("MG_ResourceInjectionInterval", "2");
    // A minute is 60 × 16 = 960 ticks, so 2 minutes become 1920. Shown again, 1920 / 960 gives
    // back "2".
    EXPECT_EQ(1920u, gameDescription.ResInjInterval);
    EXPECT_NE(0, gameDescription.flag & GAME_RESOURCE_INJECTIONS) << "Enter ticks the injections";
    EXPECT_TRUE(checked("MG_ResourceInjections"));
    mgShowScreen(MG_SKIRMISH_RESOURCE, MG_MODE_REPLACE);
    EXPECT_STREQ("2", entry("MG_ResourceInjectionInterval")->text);
    EXPECT_EQ(10, entry("MG_ResourceInjectionInterval")->capacity);

    enter("MG_ResourceLumpSumInterval", "999999999");
    // 999999999 × 960 is about 9.6 × 10^11, far above the 32-bit limit of 4294967295. The result
    // is held at that limit and does not wrap round to a small interval.
    EXPECT_EQ(UINT32_MAX, gameDescription.ResLumpSumTime) << "more minutes than the word holds";
    enter("MG_ResourceLumpSumAmount", "1500");
    EXPECT_EQ(1500u, gameDescription.ResLumpSumAmmount);
}

// Each box shows what the game does with its bit: collectors are allowed
// while the harvesting bit is set, fuel burns while the fuel-burn bit is set
// (so the "No fuel burn" box is ticked while that bit is clear).
TEST_F(LobbyScreens, FlagBoxesShowWhatTheGameDoes)
{
    const struct {
        int32_t screen;
        const char* box;
        uint16_t bit;
        bool tickedWhenSet;
    } cases[] = {
        {MG_SKIRMISH_RESOURCE, "MG_HarvestingEnabled", GAME_HARVESTING_ENABLED, true},
        {MG_SKIRMISH_ADVANCED, "MG_NoFuelBurn", GAME_FUEL_BURN, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        for (const bool set : {true, false}) {
            // The last-mothership bit stays set throughout, so the final check has a known
            // neighbour that a click must leave alone.
            gameDescription.flag = uint16_t(GAME_LAST_MOTHERSHIP | (set ? c.bit : 0));
            mgShowScreen(c.screen, MG_MODE_REPLACE);
            // For "No fuel burn" with the bit set, true == false expects an empty box; the click
            // clears the bit and the box is then ticked.
            EXPECT_EQ(set == c.tickedWhenSet, checked(c.box)) << "shown with the bit " << (set ? "set" : "clear");
            press(c.box);
            EXPECT_EQ(!set, (gameDescription.flag & c.bit) != 0) << "a click flips the bit";
            EXPECT_EQ(set != c.tickedWhenSet, checked(c.box));
            EXPECT_EQ(GAME_LAST_MOTHERSHIP, gameDescription.flag & ~c.bit) << "no other bit moves";
        }
    }
}

// A table of game types on the game heap, as the script loader makes them.
struct GameTypesTable {
    // Swaps the global table for one of its own while it lives. Header and entries share one
    // allocation, with the entries after the header.
    explicit GameTypesTable(int32_t count)
    {
        kept = tweakGameTypes;
        tweakGameTypes = static_cast<GameTypeTable*>(memAlloc(sizeof(GameTypeTable) + count * sizeof(GameType), 0));
        tweakGameTypes->count = count;
        for (int32_t i = 0; i < count; ++i) {
            // The raw allocation runs no constructors, so each entry is brought to its cleared
            // state, in which a type sets nothing and a test fills in only what it needs.
            mgGameTypeClear(&tweakGameTypes->types()[i]);
        }
    }
    ~GameTypesTable()
    {
        // Must come before the pointer is put back; the other way round it would release the
        // earlier table.
        memRelease(tweakGameTypes);
        tweakGameTypes = kept;
    }
    GameType& operator[](int32_t i) { return tweakGameTypes->types()[i]; }
    GameTypeTable* kept;
};

TEST_F(LobbyScreens, OptionsMatchTheFirstFittingTypeOrTheCustomEntry)
{
    GameTypesTable types(2);
    std::snprintf(types[0].name, sizeof types[0].name, "Research");
    types[0].flag = GAME_RESEARCH_ENABLED;
    // Only the bits named here are compared: the game below also has the last-mothership bit and
    // still fits this type.
    types[0].flagNeeded = GAME_RESEARCH_ENABLED;
    types[0].bountySize = 1; // sets no starting fleet: matches any
    std::snprintf(types[1].name, sizeof types[1].name, "%s", MG_DEFAULT_GAME_TYPE);
    types[1].startingFleet = 2;
    types[1].resourceInjectionInterval = 960;

    gameDescription.flag = GAME_LAST_MOTHERSHIP | GAME_RESEARCH_ENABLED;
    gameDescription.bountySize = 1;
    gameDescription.startingFleet = 7;
    mgGameTypeMatch();
    EXPECT_EQ(0, mgCurrentGameType);
    gameDescription.bountySize = 3;
    mgGameTypeMatch();
    // Entry 0 wants a bounty size of 1 and finds 3; entry 1 wants starting fleet 2 and finds 7.
    EXPECT_EQ(2, mgCurrentGameType) << "no type fits: the custom index, the type count";

    mgShowScreen(MG_SKIRMISH_BASIC, MG_MODE_REPLACE);
    // Pressed from the custom entry, this applies entry 1, the one with the default name, and
    // copies its fleet and injection interval into the game.
    press("MG_PickGameType");
    EXPECT_EQ(2, gameDescription.startingFleet);
    EXPECT_EQ(960u, gameDescription.ResInjInterval);
    EXPECT_EQ(1, mgCurrentGameType);
    EXPECT_TRUE(checked("MG_GameType", 1));

    press("MG_GameType", 0);
    EXPECT_EQ(1, gameDescription.bountySize);
    EXPECT_NE(0, gameDescription.flag & GAME_RESEARCH_ENABLED);
    // Entry 0 sets no starting fleet, so the 2 from the type applied before it remains.
    EXPECT_TRUE(checked("MG_StartingFleet", 2)) << "the page shows the applied values";
    press("MG_StartingFleet", 0);
    EXPECT_EQ(0, gameDescription.startingFleet);
    EXPECT_EQ(0, mgCurrentGameType) << "the type still fits any starting fleet";
    EXPECT_TRUE(checked("MG_GameType", 0));
}

TEST_F(LobbyScreens, TheConfirmedPasswordBecomesTheGamesPassword)
{
    mgShowScreen(MG_SKIRMISH_ADVANCED, MG_MODE_REPLACE);
    EXPECT_NE(0u, entry("MG_GamePassword")->editFlags & UIC_EDIT_PASSWORD);
    enter("MG_GamePassword", "secret");
    // Differs only in the case of the last letter, so the comparison must be exact; the game's
    // password stays empty.
    enter("MG_GamePasswordConfirm", "secreT");
    EXPECT_EQ(0, gameDescription.password[0]) << "the two differ";
    enter("MG_GamePasswordConfirm", "secret");
    EXPECT_EQ('s', gameDescription.password[0]);
    // The six letters fill indexes 0 to 5, so the closing zero is at 6.
    EXPECT_EQ(0, gameDescription.password[6]);
    mgShowScreen(MG_SKIRMISH_ADVANCED, MG_MODE_REPLACE);
    EXPECT_STREQ("secret", entry("MG_GamePassword")->text) << "created with the current password";
}

TEST_F(LobbyScreens, TheComputerPlayersStayWithinTheScenario)
{
    gameDescription.numPlayers = 1;
    gameDescription.numComputers = 1;
    mgShowScreen(MG_SKIRMISH_BASIC, MG_MODE_REPLACE);
    // The arrows take their process functions when first drawn.
    FakeGL gl;
    // Nothing draws the page in this headless run, so the draw callbacks are called by hand with
    // the fake GL already in place. Without them the arrows would have no process function for the
    // clicks below.
    MG_AddCPUOpponent(atom("MG_AddCPUOpponent"), atom("MG_AddCPUOpponent")->region);
    MG_RemoveCPUOpponent(atom("MG_RemoveCPUOpponent"), atom("MG_RemoveCPUOpponent")->region);
    for (int i = 0; i < 5; ++i) {
        press("MG_AddCPUOpponent");
    }
    // One human and one computer at the start: two presses reach 1 + 3 = 4 and the other three
    // change nothing.
    EXPECT_EQ(3, gameDescription.numComputers) << "humans and computers up to the scenario's four";
    for (int i = 0; i < 5; ++i) {
        press("MG_RemoveCPUOpponent");
    }
    EXPECT_EQ(1, gameDescription.numComputers) << "an offline skirmish keeps one";
}

} // namespace

namespace {

// The LAN lobby's own screen file comes from the sample data.
class LanLobbyScreens : public FeScreensFixture {
protected:
    void SetUp() override
    {
        openScreens(fibSourceScreens(OV_SOURCE_DIR "/data/FEMan/Multiplayer_Game.fib.txt"), "Multiplayer_Game.fib");
        mgFontsAcquire(); // as the lobby's start-up does: the LAN chat's lists draw in them
        msgQueueCreate(&lgEventQueue, LG_EVENT_QUEUE_BYTES);
        mgCurrentScreen = mgPreviousScreen = -1;
        ASSERT_TRUE(fileBasePathSet(OV_BINARY_DIR "/data/"));
    }
    void TearDown() override
    {
        // The screens close before lgShutdown releases the file that holds them.
        mgShowScreen(-1, MG_MODE_REPLACE);
        lgShutdown(); // releases the LAN screen file and the queue
        FeScreensFixture::TearDown();
        fileBasePathSet("");
        mgLanProtocols = 0;
    }
    // Keeps just the disabled bit of each protocol button on the top screen, in screen order.
    // Comparing the whole vector also proves that there are exactly two buttons.
    static std::vector<uint32_t> protocolButtonFlags()
    {
        std::vector<uint32_t> flags;
        FibScreen* screen = feScreenStack[feStackTop].screen;
        for (FibAtom* a = feAtomFind(screen, "LG_LanProtocalButton"); a != nullptr;
             a = feAtomFindNext(screen, a, "LG_LanProtocalButton")) {
            flags.push_back(a->flags & FAF_DISABLED);
        }
        return flags;
    }
};

TEST_F(LanLobbyScreens, WithOneProtocolBothProtocolButtonsStartDisabled)
{
    mgLanProtocols = 4; // TCP/IP only
    lgEnterScreens(0);
    ASSERT_STREQ("LLAN_Login", feScreenStack[feStackTop].screen->name);
    EXPECT_EQ((std::vector<uint32_t>{FAF_DISABLED, FAF_DISABLED}), protocolButtonFlags());
    // 6 is 4 + 2, a second protocol bit beside TCP/IP. With a choice to make, both buttons are
    // enabled.
    mgLanProtocols = 6;
    lgEnterScreens(0);
    EXPECT_EQ((std::vector<uint32_t>{0, 0}), protocolButtonFlags());
    EXPECT_EQ(1, netMultiplayerGame);
    netMultiplayerGame = 0;
}

} // namespace

namespace {

TEST_F(LanLobbyScreens, TheLanTaskAdvertisesTheUserAndTheCaptainsGame)
{
    const float keptUser = LAN_ADVERTISE_USER_TIME, keptGame = LAN_ADVERTISE_GAME_TIME;
    // With intervals of zero an advertisement is due at every step, so the test need not wait for
    // time to pass.
    LAN_ADVERTISE_USER_TIME = 0.0f;
    LAN_ADVERTISE_GAME_TIME = 0.0f;
    lgEnterScreens(1);
    EXPECT_STREQ("LChannel_Chat", feScreenStack[feStackTop].screen->name);
    EXPECT_EQ(1, lgSessionActive);
    callLogClear();
    lgTaskStep();
    EXPECT_EQ(1u, callLogCountOf("boreaSendLanBroadcast")) << "the user's advertisement";
    netIsCaptainBeforeStart = 1;
    mgInGameSetup = 1;
    lgTaskStep();
    // The total runs on from the first step: 1 + 2, the user's advertisement again plus the
    // game's.
    EXPECT_EQ(3u, callLogCountOf("boreaSendLanBroadcast")) << "and the captain's game";
    lgLeaveScreens();
    callLogClear();
    lgTaskStep();
    EXPECT_EQ(0u, callLogCountOf("boreaSendLanBroadcast")) << "nothing once the lobby is left";
    EXPECT_EQ(0, lgSessionActive);
    EXPECT_EQ(0, feStackTop);
    // The fixture does not keep these intervals, so the test restores them itself.
    LAN_ADVERTISE_USER_TIME = keptUser;
    LAN_ADVERTISE_GAME_TIME = keptGame;
    netMultiplayerGame = 0;
}

} // namespace
