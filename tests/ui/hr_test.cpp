/*
 * Exercises the loading screen: how bar weights combine into one overall progress, when a report
 * redraws, which network packets go out and are accepted, the chat box, aborting, and the
 * background picture. Helpers build raw packets word by word and read sent ones back, so the tests
 * pin the wire layout as well as the behaviour. Time comes from a fake counter that moves only
 * when a test changes fakeNow, which makes the throttle and the drop limits exact. Most of the
 * state is global and outlives a test, so the LoadingScreen fixture sets it up and clears it
 * again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/calllog.h"
#include "core/file.h"
#include "core/kbd.h"
#include "core/main.h"
#include "core/mem.h"
#include "effects/etg.h"
#include "ingame/mr.h"
#include "jpegwrite/jpegwrite.h"
#include "net/autodownloadmap.h"
#include "net/net.h"
#include "net/netcmd.h"
#include "platform/message.h"
#include "platform/time.h"
#include "render/glcap.h"
#include "script/sp.h"
#include "tests/support/fake_gl.h"
#include "tests/support/fatal_exit.h"
#include "tests/support/netcmd_layer.h"
#include "tests/support/sample_fonts.h"
#include "tests/support/temp_folder.h"
#include "ui/fe.h"
#include "ui/fefib.h"
#include "ui/hr.h"
#include "ui/hrlocal.h"
#include "ui/region.h"
#include "ui/uicedit.h"
#include "universe/univtick.h"

namespace {

// A level whose files this machine lacks makes the map download needed; the
// reset forgets it.
void mapDownloadNeeded(int32_t missingFiles)
{
    // Only the sign of missingFiles matters: 2 and 3 lead to the same autodownloadmapSetLevel
    // call.
    if (missingFiles > 0) {
        autodownloadmapSetLevel("NoSuchMap%d", 2, 0, 0);
    } else {
        autodownloadmapReset();
    }
}

int64_t fakeNow = 0;

int64_t fakeCounter()
{
    return fakeNow;
}

void advanceMs(int64_t ms)
{
    // The division comes first and gives whole ticks per millisecond: at 10,000,000 ticks a
    // second, 40 ms adds 40 * 10,000 = 400,000.
    fakeNow += ms * (platCounterFrequency() / 1000);
}

// A dispatcher that takes one queued message and does nothing with it.
bool takeMessage()
{
    PlatMessage message;
    return platMessagePeek(&message, true);
}

// Builds a progress message as a remote player would send it: the sender stands at both 2 and 24,
// the bar's index at 26 and the overall progress at 28. The other bytes stay zero, among them the
// command count at 20.
std::vector<uint8_t> progressPacket(uint16_t sender, uint16_t bar, float progress)
{
    std::vector<uint8_t> packet(HR_PROGRESS_PACKET_SIZE, 0);
    netcmdWrite16(packet.data(), NETCMD_PKT_HORSE_RACE);
    netcmdWrite16(packet.data() + 2, sender);
    netcmdWrite16(packet.data() + 24, sender);
    netcmdWrite16(packet.data() + 26, bar);
    uint32_t bits = 0;
    // Copies the float's bit pattern; a plain conversion to uint32_t would turn 0.75 into 0.
    std::memcpy(&bits, &progress, sizeof bits);
    netcmdWrite32(packet.data() + 28, bits);
    return packet;
}

// Builds a chat message with one 16-bit word per character. The buffer starts zeroed and the
// minimum size leaves two spare words behind the text, so "abcd" is followed by zero words that
// end it.
std::vector<uint8_t> chatPacket(uint32_t sender, const std::string& text)
{
    std::vector<uint8_t> packet(NETCMD_CHAT_MIN_SIZE + 2 * text.size(), 0);
    netcmdWrite16(packet.data(), NETCMD_PKT_CHAT);
    netcmdWrite32(packet.data() + 4, sender);
    netcmdWrite16(packet.data() + 26, NETCMD_CHAT_KIND_TEXT);
    // The recipient mask, one bit per player: 0xFF names players 0 to 7.
    netcmdWrite16(packet.data() + 28, 0xFF);
    for (size_t i = 0; i < text.size(); ++i) {
        // The cast keeps characters above 0x7F from being sign-extended where char is signed: 0xE9
        // is written as 0x00E9, not 0xFFE9.
        netcmdWrite16(packet.data() + HR_CHAT_TEXT_OFFSET + 2 * i, uint8_t(text[i]));
    }
    return packet;
}

float packetProgress(const std::vector<uint8_t>& packet)
{
    const uint32_t bits = netcmdTestLong(packet, 28);
    float progress = 0.0f;
    std::memcpy(&progress, &bits, sizeof progress);
    return progress;
}

std::string chatLine(int32_t line)
{
    char text[HR_CHAT_TEXT_BYTES];
    hrChatLineText(line, text, sizeof text);
    return text;
}

// The front end on a 640 x 480 screen with the sample data's screens and
// fonts, a renderer that only records, and a counter the test moves.  The
// bars: 0.1, 0.3, 0.2, 0.2, 0.2 with no map download and the effects read,
// so bars 1, 3 and 4 load (weights 3/7, 2/7, 2/7).
class LoadingScreen : public ::testing::Test {
protected:
    // Members are built before SetUp and destroyed after TearDown, so the fonts and the recording
    // renderer outlive the front end.
    SampleFonts sampleFonts;
    FakeGL gl;
    void SetUp() override
    {
        ASSERT_TRUE(fileBasePathSet(OV_BINARY_DIR "/data/"));
        mainScreenWidth = 640;
        mainScreenHeight = 480;
        regionInit();
        mrInit();
        ASSERT_EQ(0, feInit());
        netGameReset();
        netcmdInit(1);
        mapDownloadNeeded(0);
        etgEventTablesLoaded = 1;
        horseTotalNumBars = TweakHorseBars{5, {0.1f, 0.3f, 0.2f, 0.2f, 0.2f}};
        horseRaceRenderTime = 40.0f;
        hrLoadAborted = 0;
        fakeNow = 1000000000;
        platCounterOverride(fakeCounter);
        platMessageFlush();
    }
    void TearDown() override
    {
        // A test may end with the loading screen open, so it is closed first, while the screens
        // and regions it uses still exist.
        hrEnd();
        hrShell = HrShellLinks{};
        // The lookup goes by name, so it has to run before feScreensDeleteAll. The modules then
        // exit in the reverse of their order in SetUp.
        if (FibScreen* screen = feScreenLookup("Horse_Race")) {
            FibFile* file = screen->file;
            feFibUnload(file);
        }
        feScreensDeleteAll();
        feExit();
        mrExit();
        regionExit();
        platCounterOverride(nullptr);
        netGameReset();
        etgEventTablesLoaded = 0;
        hrLoadAborted = 0;
        fileBasePathSet("");
        // Comes after the modules have shut down, so heap damage done during the test or its
        // clean-up shows here.
        EXPECT_EQ(nullptr, memHeapCheck());
    }
    // A network game of three players with this machine as the captain.
    static void networkGame()
    {
        // Player 0 is both this machine and the captain, which leaves players 1 and 2 as the
        // remote ones.
        netMultiplayerGame = 1;
        netPlayerCount = 3;
        netMyPlayerIndex = 0;
        netCaptainIndex = 0;
    }
};

// With nothing to download and the effects read, rows 0 and 2 of the table drop out. In the first
// case 2, 4 and 2 remain, summing to 8, which gives 0.25, 0.5 and 0.25. A sum of zero cannot be
// divided by, so the three bars then get 1/3 each.
TEST(LoadingBars, IncludedBarsShareTheWeightsByTheirOwnSum)
{
    struct Case {
        const char* what;
        TweakHorseBars bars;
        int32_t missingFiles;
        int32_t effectsLoaded;
        std::vector<float> weights;
    };
    const Case cases[] = {
        {"no download, effects read", {5, {1, 2, 1, 4, 2}}, 0, 1, {0.25f, 0.5f, 0.25f}},
        {"every bar, summing to 1", {5, {0.1f, 0.2f, 0.3f, 0.2f, 0.2f}}, 2, 0, {0.1f, 0.2f, 0.3f, 0.2f, 0.2f}},
        {"weights of nothing share equally", {5, {0, 0, 0, 0, 0}}, 0, 1, {1 / 3.0f, 1 / 3.0f, 1 / 3.0f}},
    };
    for (const Case& c : cases) {
        horseTotalNumBars = c.bars;
        mapDownloadNeeded(c.missingFiles);
        etgEventTablesLoaded = c.effectsLoaded;
        hrBarWeightsBuild();
        ASSERT_EQ(int32_t(c.weights.size()), hrBarWeights.count) << c.what;
        for (size_t i = 0; i < c.weights.size(); ++i) {
            EXPECT_FLOAT_EQ(c.weights[i], hrBarWeights.weights[i]) << c.what << " bar " << i;
        }
    }
    // Halfway through the second included bar (bar 3) of the first case.
    horseTotalNumBars = cases[0].bars;
    mapDownloadNeeded(0);
    etgEventTablesLoaded = 1;
    hrBarWeightsBuild();
    // hrCurrentBar counts included bars, so 1 means table row 3. The finished bar gives 0.25 and
    // half of the current one 0.5 * 0.5 = 0.25, together 0.5.
    hrCurrentBar = 1;
    EXPECT_FLOAT_EQ(0.5f, hrOverallProgress(0.5f));
    hrCurrentBar = 0;
    etgEventTablesLoaded = 0;
}

TEST(LoadingBarsDeathTest, ABarTheGameCannotPlaceIsFatal)
{
    // Index 5 is the first without a rule for whether it loads. The exit happens in a child
    // process, so this process only has to clear the table it set.
    horseTotalNumBars = TweakHorseBars{6, {1, 1, 1, 1, 1, 1}};
    EXPECT_EXIT(hrBarWeightsBuild(), testFatalExit(), "You must specify whether or not to load bar 5 here");
    horseTotalNumBars = TweakHorseBars{};
}

TEST_F(LoadingScreen, OpensTheScreenOfTheGameAndClosesItAgain)
{
    struct Case {
        int32_t network;
        const char* screen;
    };
    // hrBegin picks the screen from netMultiplayerGame when it is called. Index 0 of the stack is
    // the level with no screen open, so feStackTop is at least 1 while loading and 0 again after
    // hrEnd.
    for (const Case& c : {Case{0, "Horse_Race_NonNetwork"}, Case{1, "Horse_Race"}}) {
        netMultiplayerGame = c.network;
        hrBegin();
        EXPECT_EQ(1, hrLoadingScreenActive);
        ASSERT_GE(feStackTop, 1);
        EXPECT_STREQ(c.screen, feScreenStack[feStackTop].screen->name);
        hrEnd();
        EXPECT_EQ(0, hrLoadingScreenActive);
        EXPECT_EQ(0, feStackTop);
    }
}

TEST_F(LoadingScreen, PhasesReportsAndTheThrottle)
{
    hrBegin();
    hrPhaseBegin();
    EXPECT_EQ(0, hrCurrentBar) << "the first bar after the screen opens is bar 0";
    EXPECT_EQ(1, hrProgressReport(0.5f)) << "a bar that just began redraws at once";
    EXPECT_FLOAT_EQ(3.0f / 7.0f * 0.5f, hrPlayerProgress(0));
    advanceMs(10);
    EXPECT_EQ(0, hrProgressReport(1.0f)) << "within the render time";
    EXPECT_FLOAT_EQ(3.0f / 7.0f * 0.5f, hrPlayerProgress(0)) << "a throttled report records nothing";
    // The 10 ms before the refused report still count: 50 ms have now passed since the last
    // redraw, more than the 40 ms limit.
    advanceMs(40);
    EXPECT_EQ(1, hrProgressReport(1.5f));
    EXPECT_FLOAT_EQ(3.0f / 7.0f, hrPlayerProgress(0)) << "1.5 counts as 1";

    hrPhaseBegin();
    EXPECT_EQ(1, hrCurrentBar);
    EXPECT_EQ(1, hrPlayerBar(0));
    EXPECT_FLOAT_EQ(3.0f / 7.0f, hrPlayerProgress(0)) << "a new bar starts at its beginning";

    // A clock that steps back does not hold the screen up for long.
    EXPECT_EQ(1, hrProgressReport(0.0f));
    // Five seconds back. The next report is refused, but the wait then runs from the new time, so
    // 40 ms are enough; waiting for the old time would take over 5 s. The progress becomes 3/7 +
    // 2/7 * 0.5 = 4/7.
    fakeNow -= 5000 * (platCounterFrequency() / 1000);
    EXPECT_EQ(0, hrProgressReport(0.5f));
    advanceMs(40);
    EXPECT_EQ(1, hrProgressReport(0.5f));
    EXPECT_FLOAT_EQ(4.0f / 7.0f, hrPlayerProgress(0));
}

TEST_F(LoadingScreen, ReportsCallableWithTheScreenClosed)
{
    hrPhaseBegin();
    EXPECT_EQ(1, hrProgressReport(0.25f));
    EXPECT_EQ(0, hrLoadingScreenActive);
}

TEST_F(LoadingScreen, NetworkProgressPacketsGoOutEverySixthRedraw)
{
    NetcmdTestLayer layer;
    networkGame();
    hrBegin();
    hrPhaseBegin();
    std::vector<NetcmdSentPacket> sent = layer.take();
    ASSERT_EQ(1u, sent.size()) << "the bar's start is told at once";
    // Refers into sent, so it must not be used once sent is assigned again after the loop.
    const std::vector<uint8_t>& packet = sent[0].bytes;
    ASSERT_EQ(HR_PROGRESS_PACKET_SIZE, packet.size());
    EXPECT_EQ(NETCMD_PKT_HORSE_RACE, netcmdTestWord(packet, 0));
    EXPECT_EQ(0u, netcmdTestWord(packet, 20)) << "no commands";
    EXPECT_EQ(0u, netcmdTestWord(packet, 24));
    EXPECT_EQ(0u, netcmdTestWord(packet, 26));
    EXPECT_FLOAT_EQ(0.0f, packetProgress(packet));
    // Each step is a full render time, so all 12 reports redraw and packets go out at the 6th and
    // 12th. The 6th has i = 5 and carries 3/7 * 5/12, about 0.179.
    for (int i = 0; i < 12; ++i) {
        advanceMs(40);
        hrProgressReport(float(i) / 12.0f);
    }
    sent = layer.take();
    ASSERT_EQ(2u, sent.size());
    EXPECT_FLOAT_EQ(3.0f / 7.0f * 5.0f / 12.0f, packetProgress(sent[0].bytes));
}

TEST_F(LoadingScreen, ASilentPlayerIsDroppedAndNoLongerHoldsTheLoadUp)
{
    struct Case {
        int32_t missingFiles;
        int64_t dropSeconds;
    };
    // A load that starts with a map download allows a silent player 20 s instead of 10. The limit
    // follows the state at hrBegin: clearing the download right after it does not shorten the
    // wait.
    for (const Case& c : {Case{0, 10}, Case{3, 20}}) {
        NetcmdTestLayer layer;
        networkGame();
        mapDownloadNeeded(c.missingFiles);
        hrBegin();
        mapDownloadNeeded(0); // the files have come by the last bar
        for (int bar = 0; bar < hrBarWeights.count; ++bar) {
            hrPhaseBegin();
        }
        ASSERT_EQ(hrBarWeights.count - 1, hrCurrentBar);
        const std::vector<uint8_t> mine = progressPacket(0, uint16_t(hrCurrentBar), 1.0f);
        const std::vector<uint8_t> first = progressPacket(1, uint16_t(hrCurrentBar), 1.0f);
        // With a limit of 10 s, players 0 and 1 report at 9 s and player 2 never does. At 9.5 s
        // player 2 is still waited for; at 10.5 s it is over the limit, while player 1 was heard
        // 1.5 s ago and stays.
        advanceMs((c.dropSeconds - 1) * 1000);
        hrProgressReceive(mine.data(), uint32_t(mine.size()));
        hrProgressReceive(first.data(), uint32_t(first.size()));
        advanceMs(500);
        EXPECT_EQ(0, hrProgressReport(1.0f)) << "player 2 has not finished";
        EXPECT_EQ(NETCMD_PLAYER_LOADING, netcmdPlayerState[2]);
        advanceMs(1000);
        EXPECT_EQ(1, hrProgressReport(1.0f)) << "dropped after " << c.dropSeconds << " s";
        EXPECT_EQ(NETCMD_PLAYER_DROPPED, netcmdPlayerState[2]);
        EXPECT_EQ(NETCMD_PLAYER_LOADING, netcmdPlayerState[1]) << "player 1 kept reporting";
        hrEnd();
        // Puts the player states back; otherwise player 2 would enter the second case already
        // dropped.
        netcmdInit(1);
    }
}

TEST_F(LoadingScreen, ReceivedProgressIsCheckedBeforeItIsStored)
{
    std::vector<uint8_t> good = progressPacket(3, 2, 0.75f);
    hrProgressReceive(good.data(), uint32_t(good.size()));
    EXPECT_FLOAT_EQ(0.75f, hrPlayerProgress(3));
    EXPECT_EQ(2, hrPlayerBar(3));

    // The longer packet carries 0.5, so storing it would show against the 0.75 already held. The
    // 31 bytes passed further down cut off the last byte of the progress.
    std::vector<uint8_t> longer = progressPacket(3, 4, 0.5f);
    longer.push_back(0);
    hrProgressReceive(longer.data(), uint32_t(longer.size()));
    std::vector<uint8_t> stranger = progressPacket(8, 4, 0.5f);
    hrProgressReceive(stranger.data(), uint32_t(stranger.size()));
    hrProgressReceive(good.data(), 31);
    EXPECT_FLOAT_EQ(0.75f, hrPlayerProgress(3)) << "a packet of another size or sender changes nothing";

    std::vector<uint8_t> noNumber = progressPacket(3, 2, 0.0f);
    // A quiet NaN. It compares false with every number, so a clamp made only of less-than and
    // greater-than tests would let it through. The packet itself is still taken: the stored 0.75
    // becomes 0.
    netcmdWrite32(noNumber.data() + 28, 0x7FC00000u);
    hrProgressReceive(noNumber.data(), uint32_t(noNumber.size()));
    EXPECT_FLOAT_EQ(0.0f, hrPlayerProgress(3)) << "a progress that is no number counts as none";
}

TEST_F(LoadingScreen, ChatLinesKeepTheNewestTen)
{
    netMultiplayerGame = 1;
    hrBegin();
    for (int i = 0; i < 11; ++i) {
        const std::vector<uint8_t> packet = chatPacket(uint32_t(i % 3), "line " + std::to_string(i));
        hrChatReceive(packet.data(), uint32_t(packet.size()));
    }
    EXPECT_EQ("line 1", chatLine(0)) << "the oldest was pushed out";
    EXPECT_EQ("line 10", chatLine(9));
    EXPECT_EQ(1, hrChatLinePlayer(9));

    // Too short, too long, or from a player the game cannot have: ignored.
    std::vector<uint8_t> stranger = chatPacket(9, "who");
    hrChatReceive(stranger.data(), uint32_t(stranger.size()));
    const std::vector<uint8_t> shortPacket = chatPacket(1, "");
    hrChatReceive(shortPacket.data(), NETCMD_CHAT_MIN_SIZE - 1);
    std::vector<uint8_t> huge = chatPacket(1, std::string(300, 'x'));
    hrChatReceive(huge.data(), uint32_t(huge.size()));
    EXPECT_EQ("line 10", chatLine(9));

    // A text without its terminator is cut at the packet's end.
    std::vector<uint8_t> open = chatPacket(2, "abcd");
    // Overwrites the two zero words behind "abcd", so only the packet's size is left to end the
    // text.
    netcmdWrite16(open.data() + open.size() - 4, 'e');
    netcmdWrite16(open.data() + open.size() - 2, 'f');
    hrChatReceive(open.data(), uint32_t(open.size()));
    EXPECT_EQ("abcdef", chatLine(9));
}

TEST_F(LoadingScreen, ChatSendWritesThePacketAndRefusesWhatCannotBeSent)
{
    NetcmdTestLayer layer;
    networkGame();
    // Bits 1 and 2 of the mask name players 1 and 2, hence two packets. Three characters add 6
    // bytes from offset 36 on, so the last one is at 40 and the terminator at 42.
    EXPECT_EQ(1, hrChatSend(0x06, "hi\xe9", 0));
    std::vector<NetcmdSentPacket> sent = layer.take();
    ASSERT_EQ(2u, sent.size()) << "the captain sends to each recipient";
    const std::vector<uint8_t>& packet = sent[0].bytes;
    ASSERT_EQ(NETCMD_CHAT_MIN_SIZE + 2 * 3, packet.size());
    EXPECT_EQ(NETCMD_PKT_CHAT, netcmdTestWord(packet, 0));
    EXPECT_EQ(0u, netcmdTestLong(packet, 4));
    EXPECT_EQ(0u, netcmdTestWord(packet, 24));
    EXPECT_EQ(NETCMD_CHAT_KIND_TEXT, netcmdTestWord(packet, 26));
    EXPECT_EQ(0x06u, netcmdTestWord(packet, 28));
    EXPECT_EQ(uint16_t('h'), netcmdTestWord(packet, 36));
    EXPECT_EQ(0xE9u, netcmdTestWord(packet, 40));
    EXPECT_EQ(0u, netcmdTestWord(packet, 42));

    EXPECT_EQ(-1, hrChatSend(0x06, std::string(256, 'x').c_str(), 0));
    EXPECT_TRUE(layer.take().empty());

    // Mask 0x04 is bit 2 alone, so a single packet goes to player 2.
    hrAllianceSend(0x04, 0, NETCMD_CHAT_KIND_ALLIANCE);
    sent = layer.take();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(HR_ALLIANCE_PACKET_SIZE, sent[0].bytes.size());
    EXPECT_EQ(NETCMD_CHAT_KIND_ALLIANCE, netcmdTestWord(sent[0].bytes, 26));
    EXPECT_EQ(2, sent[0].player);
}

TEST_F(LoadingScreen, TheChatEntrySendsOnReturnAndKeepsItsLineInTheBox)
{
    NetcmdTestLayer layer;
    networkGame();
    hrBegin();
    FibAtom* atom = feAtomFind(feScreenStack[feStackTop].screen, "HR_ChatTextEntry");
    ASSERT_NE(nullptr, atom);
    UicEdit* entry = static_cast<UicEdit*>(atom->control);
    ASSERT_NE(nullptr, entry);
    EXPECT_NE(0u, entry->editFlags & UIC_EDIT_KEEP_CAPTURE);
    EXPECT_NE(0u, entry->editFlags & UIC_EDIT_EVERY_KEY);

    uicEditTextSet(entry, "hello", 5);
    entry->lastEvent = UIC_EDIT_EVENT_RETURN;
    feCallbackRun("HR_ChatTextEntry", atom, 0);
    EXPECT_EQ("hello", chatLine(0));
    EXPECT_EQ(0, hrChatLinePlayer(0));
    EXPECT_STREQ("", entry->text);
    const std::vector<NetcmdSentPacket> sent = layer.take();
    ASSERT_FALSE(sent.empty());
    // The sender's own line reaches the box locally, so no packet may be addressed to player 0.
    for (const NetcmdSentPacket& packet : sent) {
        EXPECT_NE(0, packet.player) << "to the others only";
        EXPECT_EQ(NETCMD_PKT_CHAT, netcmdTestWord(packet.bytes, 0));
    }

    // A typed character that makes the line too wide for the entry goes again.
    const std::string wide(200, 'W');
    uicEditTextSet(entry, wide.c_str(), int32_t(wide.size()));
    entry->lastEvent = UIC_EDIT_EVENT_KEY;
    feCallbackRun("HR_ChatTextEntry", atom, 0);
    // One key event takes back one character, 200 to 199, however wide the rest still is.
    EXPECT_EQ(wide.size() - 1, std::strlen(entry->text));
    uicEditTextSet(entry, "ok", 2);
    feCallbackRun("HR_ChatTextEntry", atom, 0);
    EXPECT_STREQ("ok", entry->text);
}

TEST_F(LoadingScreen, EscapeAsksBeforeANetworkLoadIsAborted)
{
    NetcmdTestLayer layer;
    networkGame();
    hrShell.messageDispatch = takeMessage;
    hrBegin();
    const int32_t screens = feStackTop;
    // 27 is the key code of Escape. The redraw clears the latched press, so each frame that is to
    // see one has to set it again. The question toggles: one press opens it and the next closes
    // it.
    auto escapeFrame = [] {
        kbdLatchedState[27] = 1;
        platMessagePost(WM_PAINT, 0, 0);
        hrScreenRedraw();
    };
    escapeFrame();
    ASSERT_EQ(screens + 1, feStackTop);
    EXPECT_STREQ("AbortLoadConfirm", feScreenStack[feStackTop].screen->name);
    EXPECT_EQ(0, kbdLatchedState[27]) << "the press is taken";
    escapeFrame();
    EXPECT_EQ(screens, feStackTop) << "a second Escape closes the question";

    FibAtom button = {};
    escapeFrame();
    feCallbackRun("HR_AbortLoadingNo", &button, 0);
    EXPECT_EQ(screens, feStackTop);
    EXPECT_EQ(0, hrLoadAborted);
    // Discards what was sent so far, so the packets checked below come from the Yes answer.
    layer.take();

    escapeFrame();
    feCallbackRun("HR_AbortLoadingYes", &button, 0);
    EXPECT_EQ(screens, feStackTop);
    EXPECT_EQ(1, hrLoadAborted);
    const std::vector<NetcmdSentPacket> sent = layer.take();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(NETCMD_PKT_PLAYER_LEFT, netcmdTestWord(sent[0].bytes, 0));
    escapeFrame();
    EXPECT_EQ(screens, feStackTop) << "an aborted load asks no more";
}

TEST_F(LoadingScreen, OnlyTheFirstFramesRedrawEverything)
{
    hrBegin();
    for (int frame = 0; frame < 6; ++frame) {
        hrScreenRedraw();
    }
    EXPECT_EQ(6, hrFrameNumber());
    EXPECT_EQ(0, hrFullRedrawsLeft()) << "the frame before the picture and three with it";
    // The request starts the count again: after one more frame the number is 1, and the three full
    // redraws with the picture are still to come.
    hrPictureReloadRequest();
    hrScreenRedraw();
    EXPECT_EQ(1, hrFrameNumber());
    EXPECT_EQ(3, hrFullRedrawsLeft()) << "a reactivated window draws its background again";
    EXPECT_EQ(0, hrPictureReloadRequested);
}

TEST(LoadingPicture, EnlargedBothWaysIsBilinearElseNearest)
{
    // 2 x 2 RGB rows, the last row repeated and a pixel to spare, as the
    // loader lays a decoded picture out.
    const uint8_t source[] = {
        0, 0,   0, 200, 0,   0, //
        0, 100, 0, 200, 100, 0, //
        0, 100, 0, 200, 100, 0, //
        0, 0,   0,
    };
    // Output (1, 1) samples source (0.5, 0.5): red halfway from 0 to 200 is 100 (0x64), green
    // halfway from 0 to 100 is 50 (0x32). Red is the lowest byte, hence 0xff003264. Output (3, 3)
    // samples (1.5, 1.5), whose right and lower neighbours fall on the repeated row and the spare
    // pixel, still inside the array.
    uint32_t grown[16] = {};
    hrPictureScale(source, 2, 2, grown, 4, 4);
    EXPECT_EQ(0xff000000u, grown[0]);
    EXPECT_EQ(0xff000064u, grown[1]) << "half way to red: 100";
    EXPECT_EQ(0xff003264u, grown[5]) << "half way down and across";
    uint32_t shrunk[1] = {};
    hrPictureScale(source, 2, 2, shrunk, 1, 1);
    EXPECT_EQ(0xff000000u, shrunk[0]);
    uint32_t wide[4] = {};
    hrPictureScale(source, 2, 2, wide, 4, 1);
    EXPECT_EQ(0xff000000u, wide[0]) << "grown one way only: the nearest pixel";
}

TEST(LoadingPicture, AScreenshotFillsTheScreenAndNoneLeavesItBlack)
{
    TempFolder data;
    ASSERT_TRUE(fileBasePathSet((data.path() + "/").c_str()));
    hrPictureLoad();
    int32_t width = 0, height = 0;
    const uint32_t* pixels = nullptr;
    EXPECT_FALSE(hrPictureLoaded(&width, &height, &pixels)) << "no list and no pictures";

    // Colours go in as 0xRRGGBB but come back with red in the lowest byte and blue in bits 16 to
    // 23.
    const std::vector<uint8_t> jpeg = jpegwriteTwoColours(64, 48, 0xFF0000, 0x0000FF);
    data.write("ScreenShots/shot.jpg", std::string(jpeg.begin(), jpeg.end()));
    data.write("ScreenShots/notes.txt", "not a picture");
    hrPictureLoad();
    ASSERT_TRUE(hrPictureLoaded(&width, &height, &pixels));
    EXPECT_EQ(640, width);
    EXPECT_EQ(480, height);
    // Columns 20 and 620 lie far from the colour edge in the middle. JPEG is lossy, so the test
    // asks for more than 240 instead of exactly 255.
    EXPECT_GT(pixels[240 * 640 + 20] & 0xFF, 240u) << "red on the left";
    EXPECT_GT(pixels[240 * 640 + 620] >> 16 & 0xFF, 240u) << "blue on the right";
    EXPECT_EQ(0xFFu, pixels[0] >> 24);

    // The load before this one succeeded, so the check also shows that a failed load leaves no
    // older picture behind.
    data.write("ScreenShots/shot.jpg", "damaged");
    hrPictureLoad();
    EXPECT_FALSE(hrPictureLoaded(&width, &height, &pixels)) << "a damaged picture is no picture";
    hrPictureFree();
    fileBasePathSet("");
}

// A screenshot takes the screen's size where pixel rectangles can be copied
// straight to the screen, else 640 x 480; the OpenGL driver cannot on a
// device whose second flag word has 0x8.
TEST(LoadingPicture, AScreenshotTakesTheScreenSizeOnlyWhereItsPixelsCanBeCopied)
{
    TempFolder data;
    ASSERT_TRUE(fileBasePathSet((data.path() + "/").c_str()));
    const std::vector<uint8_t> jpeg = jpegwriteTwoColours(64, 48, 0xFF0000, 0x0000FF);
    data.write("ScreenShots/shot.jpg", std::string(jpeg.begin(), jpeg.end()));
    const int32_t screenWidth = 800, screenHeight = 600;
    // The 0x8 flag counts for OpenGL alone: Direct3D and software keep 800 with it, and OpenGL
    // keeps 800 with all the other bits set. safeGL brings OpenGL to 640 but not Direct3D, while
    // noDrawPixels does bring Direct3D there.
    const struct {
        int32_t renderer;
        uint32_t flags2;
        int32_t noDrawPixels, safeGL;
        int32_t width;
    } cases[] = {
        {GLCAP_RENDERER_OPENGL, 0, 0, 0, 800},     {GLCAP_RENDERER_OPENGL, 0x8, 0, 0, 640},
        {GLCAP_RENDERER_OPENGL, ~0x8u, 0, 0, 800}, {GLCAP_RENDERER_D3D, 0x8, 0, 0, 800},
        {GLCAP_RENDERER_SOFTWARE, ~0u, 0, 0, 800}, {GLCAP_RENDERER_OPENGL, 0, 0, 1, 640},
        {GLCAP_RENDERER_D3D, 0, 0, 1, 800},        {GLCAP_RENDERER_D3D, 0, 1, 0, 640},
    };
    for (const auto& c : cases) {
        glCapRenderer.type = c.renderer;
        // The links hold addresses of locals and of this row, so they must not outlive the test;
        // hrShell is cleared after the loop for that reason.
        hrShell = HrShellLinks{&screenWidth, &screenHeight, &c.noDrawPixels, &c.safeGL, &c.flags2, nullptr, nullptr};
        hrPictureLoad();
        int32_t width = 0, height = 0;
        const uint32_t* pixels = nullptr;
        ASSERT_TRUE(hrPictureLoaded(&width, &height, &pixels));
        EXPECT_EQ(c.width, width) << c.renderer << " " << std::hex << c.flags2 << " " << c.noDrawPixels << c.safeGL;
        EXPECT_EQ(c.width * 3 / 4, height);
        hrPictureFree();
    }
    hrShell = HrShellLinks{};
    glCapRenderer.type = GLCAP_RENDERER_SOFTWARE;
    fileBasePathSet("");
}

TEST(LoadingPicture, ACampaignMissionShowsItsPictureAndBar)
{
    TempFolder data;
    ASSERT_TRUE(fileBasePathSet((data.path() + "/").c_str()));
    singlePlayerGame = 1;
    singlePlayerMission = 3;
    hrPictureLoad();
    EXPECT_EQ(0, hrCampaignBar.x0) << "no picture, no bar";

    const std::vector<uint8_t> jpeg = jpegwriteTwoColours(32, 24, 0x00FF00, 0x00FF00);
    data.write("SinglePlayer/mission03/loading.jpg", std::string(jpeg.begin(), jpeg.end()));
    hrPictureLoad();
    EXPECT_EQ(152, hrCampaignBar.x1 - hrCampaignBar.x0);
    EXPECT_EQ(3, hrCampaignBar.y1 - hrCampaignBar.y0);
    EXPECT_EQ(0xff3f3fffu, hrCampaignBarColour);
    int32_t width = 0, height = 0;
    const uint32_t* pixels = nullptr;
    ASSERT_TRUE(hrPictureLoaded(&width, &height, &pixels));
    EXPECT_EQ(640, width);

    // Red, green and blue in decimal: 10, 20 and 30 are 0x0a, 0x14 and 0x1e, which with red lowest
    // make 0xff1e140a.
    data.write("SinglePlayer/mission03/loading.script", "10 20 30\n");
    hrPictureLoad();
    EXPECT_EQ(0xff1e140au, hrCampaignBarColour);
    hrPictureFree();
    // A later picture load would otherwise look for the mission's picture instead of a screenshot.
    singlePlayerGame = 0;
    singlePlayerMission = 0;
    fileBasePathSet("");
}

} // namespace
