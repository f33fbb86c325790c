/*
 * Drives the in-game chat of a four-player game from both ends: lines the player types into the
 * entry and lines that arrive from others. Typed text goes through the edit control and
 * InGameChatEntry, and the packet it causes is taken from a fake command layer. Received packets
 * and notices wait in a pending table until chatPendingFlush moves them to the history, where long
 * lines are split. The history is a list between two marker records, with chatView as the position
 * from which drawing and paging work. Tests share the global chat, universe and player names, so
 * the fixture sets them up and clears them each time.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/file.h"
#include "core/lang.h"
#include "core/main.h"
#include "core/maingame.h"
#include "core/mem.h"
#include "ingame/chat.h"
#include "ingame/chatlocal.h"
#include "ingame/mr.h"
#include "net/net.h"
#include "net/netcmd.h"
#include "render/glfont.h"
#include "tests/support/fake_gl.h"
#include "tests/support/font_record.h"
#include "tests/support/netcmd_layer.h"
#include "tests/support/sample_fonts.h"
#include "ui/fe.h"
#include "ui/region.h"
#include "ui/uicedit.h"
#include "universe/univ.h"

namespace {

// A received chat packet: sender, recipient mask and an 8-bit text at 36.
std::vector<uint8_t> chatPacket(uint32_t sender, uint16_t recipients, const std::string& text)
{
    // The buffer starts zeroed, so header fields that are not written below read as 0. The size
    // grows with the text, and a receiver learns the text's room from the packet size passed
    // along.
    std::vector<uint8_t> packet(NETCMD_CHAT_MIN_SIZE + text.size(), 0);
    netcmdWrite16(packet.data(), NETCMD_PKT_CHAT);
    netcmdWrite32(packet.data() + 4, sender);
    netcmdWrite16(packet.data() + 26, NETCMD_CHAT_KIND_TEXT);
    netcmdWrite16(packet.data() + 28, recipients);
    std::memcpy(packet.data() + NETCMD_CHAT_TEXT_OFFSET, text.data(), text.size());
    return packet;
}

// The 8-bit text of a sent chat packet's UTF-16 text.
std::string sentText(const std::vector<uint8_t>& packet)
{
    std::string text;
    // Received packets carry 8-bit text but sent ones UTF-16, hence steps of two bytes. The text
    // ends at a zero unit or at the packet's end, and an odd last byte is left out. Narrowing to
    // char suits the plain ASCII texts used here.
    for (size_t at = NETCMD_CHAT_TEXT_OFFSET; at + 1 < packet.size(); at += 2) {
        const uint16_t unit = netcmdTestWord(packet, at);
        if (unit == 0) {
            break;
        }
        text += char(unit);
    }
    return text;
}

// The node must not be null and must come from the chat history, as the cast is unchecked.
const ChatLine* lineAt(const ListNode* node)
{
    return static_cast<const ChatLine*>(node->object);
}

// The history's records between its markers, oldest first.
std::vector<const ChatLine*> historyLines()
{
    std::vector<const ChatLine*> lines;
    for (const ListNode* node = chatHistory.head; node != nullptr; node = node->next) {
        const ChatLine* line = lineAt(node);
        if (line->kind != CHAT_START_MARKER && line->kind != CHAT_END_MARKER) {
            lines.push_back(line);
        }
    }
    return lines;
}

// A network game of four players (Ann, Cy, Bob, Bea) seen from Cy's
// machine, player 1, whose captain is Ann; the game view on a 640 x 480 screen with
// the sample data's screens and fonts; the chat started.
class InGameChat : public ::testing::Test {
protected:
    SampleFonts sampleFonts;
    FakeGL gl;
    NetcmdTestLayer layer;
    void SetUp() override
    {
        // The data folder comes first because the screens and fonts that follow are loaded from
        // it.
        ASSERT_TRUE(fileBasePathSet(OV_BINARY_DIR "/data/"));
        mainScreenWidth = 640;
        mainScreenHeight = 480;
        regionInit();
        mrInit();
        ASSERT_EQ(0, feInit());
        netMultiplayerGame = 1;
        netPlayerCount = 4;
        netMyPlayerIndex = 1;
        netCaptainIndex = 0;
        universe.numPlayers = 4;
        // The mark in "B&ob" is deliberate: matching and completion must see the name as Bob.
        const char* names[] = {"Ann", "Cy", "B&ob", "Bea"};
        for (int i = 0; i < 4; ++i) {
            std::snprintf(playerNameTable[i], MAIN_PLAYER_NAME_BYTES, "%s", names[i]);
        }
        // This is the limit that the transfer entry's test types against.
        universe.players[1].resourceUnits = 250;
        mrSceneShown = 1;
        // As a game's end does: lines an earlier test left pending (an
        // alliance notice, say) belong to no game of this one.
        chatExit();
        chatInit();
        ASSERT_NE(nullptr, chat.display);
    }
    // Undone in the reverse order of SetUp, chat first, as its display and entry live on the
    // screens and regions freed after it. The heap is checked last, when everything has been
    // released.
    void TearDown() override
    {
        chatExit();
        chatShutdown();
        feScreensDeleteAll();
        feExit();
        mrExit();
        regionExit();
        netMultiplayerGame = 0;
        netPlayerCount = 0;
        netMyPlayerIndex = 0;
        universe.numPlayers = 0;
        universe.players[1].resourceUnits = 0;
        std::memset(playerNameTable, 0, sizeof playerNameTable);
        fileBasePathSet("");
        EXPECT_EQ(nullptr, memHeapCheck());
    }
    // Types the characters into the open entry, each reported as typed.
    static void type(const char* text)
    {
        ASSERT_NE(nullptr, chat.entry);
        for (const char* c = text; *c != '\0'; ++c) {
            uicEditCharInsert(chat.entry, *c);
            report(UIC_EDIT_EVENT_KEY);
        }
    }
    // Return and escape close the entry and leave chat.entry null, so it must be opened again
    // before another event is reported.
    static void report(int32_t event)
    {
        ASSERT_NE(nullptr, chat.entry);
        chat.entry->lastEvent = event;
        InGameChatEntry("InGameChatEntry", chat.entry->region.atom);
    }
    // Empty for a closed entry too, so a test that cares about the difference must also ask
    // chatEntryIsOpen.
    static std::string entryText() { return chat.entry != nullptr ? chat.entry->text : ""; }
    // The words "w1 w2 ..." until the text is the width or wider.
    static std::string wordsOfWidth(int32_t width)
    {
        // Widths are measured in the font selected at the moment, so the chat's font is chosen
        // first and the earlier one put back for whoever draws next.
        const int32_t previous = glfontSelect(chat.font);
        std::string text;
        for (int i = 0; glfontWidth(text.c_str()) < width; ++i) {
            text += (text.empty() ? "" : " ") + std::string("word") + std::to_string(i);
        }
        glfontSelect(previous);
        return text;
    }
    static int32_t textWidth(const char* format, const char* text)
    {
        const int32_t previous = glfontSelect(chat.font);
        const int32_t width = glfontWidthF(format, text);
        glfontSelect(previous);
        return width;
    }
};

// The sender's "<Ann>  " takes part of the first line's width, so the text's own share is smaller.
// One and a half widths of text therefore need exactly two records. The tests check both sides of
// the cut: the first part fits, and with one more word it would not.
TEST_F(InGameChat, ALineWiderThanTheDisplayIsCutAtItsLastFittingSpace)
{
    const std::string text = wordsOfWidth(chat.width * 3 / 2);
    chatHistoryAdd(chatLineNew(text.c_str(), "Ann", 0, CHAT_PUBLIC, 0));
    const std::vector<const ChatLine*> lines = historyLines();
    ASSERT_EQ(2u, lines.size());
    const std::string first = lines[0]->text;
    const std::string second = lines[1]->text;
    EXPECT_EQ(text, first + " " + second) << "the space at the cut is dropped";
    EXPECT_LE(textWidth("<%s>  ", "Ann") + textWidth("%s", first.c_str()), chat.width);
    const std::string longer = first + " " + second.substr(0, second.find(' '));
    EXPECT_GT(textWidth("<%s>  ", "Ann") + textWidth("%s", longer.c_str()), chat.width)
        << "the next word would not have fitted";
    EXPECT_EQ(CHAT_PUBLIC, lines[0]->kind);
    EXPECT_EQ(CHAT_CONTINUATION, lines[1]->kind);
    // The line was made with colour 0, yet the continuation of a player's line gets the normal
    // chat colour. A notice's continuation keeps the colour it was given, as the next test shows.
    EXPECT_EQ(gcGameNormalChatColor, lines[1]->colour);
    EXPECT_EQ(0, lines[1]->indent);
    EXPECT_EQ(0, lines[1]->senderPlayer);
    EXPECT_STREQ("Ann", lines[1]->senderName);
}

// Without a space there is nowhere to break, so the cut falls between characters and none may be
// dropped. The sender is empty, so a line's width here is that of its text alone.
TEST_F(InGameChat, AWordWiderThanTheDisplayIsCutInsideIt)
{
    const std::string word(200, 'm');
    ASSERT_GT(textWidth("%s", word.c_str()), chat.width);
    chatHistoryAdd(chatLineNew(word.c_str(), "", 0, CHAT_NOTICE, 0xFF00FFFFu));
    const std::vector<const ChatLine*> lines = historyLines();
    ASSERT_GE(lines.size(), 2u);
    std::string joined;
    for (const ChatLine* line : lines) {
        EXPECT_LE(textWidth("%s", line->text), chat.width);
        joined += line->text;
    }
    EXPECT_EQ(word, joined) << "nothing lost, nothing dropped";
    EXPECT_EQ(0xFF00FFFFu, lines.back()->colour) << "a notice's continuation keeps its colour";
}

TEST_F(InGameChat, TheHistoryKeepsTwoHundredRecordsAndTheViewFollowsTheNewest)
{
    for (int i = 0; i < 198; ++i) {
        chatHistoryAdd(chatLineNew(("line " + std::to_string(i)).c_str(), "Ann", 0, CHAT_PUBLIC, 0));
    }
    EXPECT_EQ(200u, chatHistory.count) << "the lines between the two markers";
    EXPECT_EQ(CHAT_START_MARKER, lineAt(chatHistory.head)->kind);
    EXPECT_STREQ("line 0", lineAt(chatView)->text) << "the first line not yet scrolled away";
    chatHistoryAdd(chatLineNew("line 198", "Ann", 0, CHAT_PUBLIC, 0));
    EXPECT_EQ(200u, chatHistory.count);
    EXPECT_STREQ("line 0", lineAt(chatHistory.head)->text) << "the start marker goes first";
    chatHistoryAdd(chatLineNew("line 199", "Ann", 0, CHAT_PUBLIC, 0));
    EXPECT_STREQ("line 1", lineAt(chatHistory.head)->text);
    EXPECT_EQ(CHAT_END_MARKER, lineAt(chatHistory.tail)->kind);
    EXPECT_STREQ("line 1", lineAt(chatView)->text) << "the view moved off the freed record";
}

TEST_F(InGameChat, PagingStopsAtTheEndsAndForwardToTheEndScrollsAgain)
{
    for (int i = 0; i < 7; ++i) {
        chatHistoryAdd(chatLineNew(("line " + std::to_string(i)).c_str(), "Ann", 0, CHAT_PUBLIC, 0));
    }
    chatHistoryScrollReset();
    EXPECT_EQ(chatHistory.tail, chatView);
    chatHistoryPageBack();
    EXPECT_EQ(1, chatScrolledBack());
    EXPECT_STREQ("line 4", lineAt(chatView)->text) << "three records back";
    chatHistoryPageBack();
    chatHistoryPageBack();
    EXPECT_EQ(chatHistory.head, chatView) << "no further than the start";
    // The record collects what is printed from here on, so it must exist before the draw call.
    FontPrintRecord printed;
    ChatTextDraw(nullptr, chat.display);
    ASSERT_FALSE(printed.texts.empty());
    EXPECT_EQ(langStrings[strStartOfBuffer], printed.texts[0].text);
    for (int i = 0; i < 3; ++i) {
        chatHistoryPageForward();
    }
    EXPECT_EQ(chatHistory.tail, chatView);
    EXPECT_EQ(0, chatScrolledBack());
    netMultiplayerGame = 0;
    chatHistoryPageBack();
    EXPECT_EQ(0, chatScrolledBack()) << "paging is for multiplayer games only";
    netMultiplayerGame = 1;
}

TEST_F(InGameChat, WithTheEntryOpenThePromptTakesOneOfTheLinesShown)
{
    for (int i = 0; i < 5; ++i) {
        chatHistoryAdd(chatLineNew(("line " + std::to_string(i)).c_str(), "Ann", 0, CHAT_PUBLIC, 0));
    }
    chatView = chatHistory.head->next;
    chatEntryOpen(0);
    ASSERT_EQ(1, chatEntryIsOpen());
    FontPrintRecord printed;
    ChatTextDraw(nullptr, chat.display);
    std::vector<std::string> texts;
    for (const PrintedText& t : printed.texts) {
        texts.push_back(t.text);
    }
    const std::vector<std::string> expected = {langStrings[strSay], "<Ann>", "  line 0", "<Ann>", "  line 1"};
    EXPECT_EQ(expected, texts);
    report(UIC_EDIT_EVENT_ESCAPE);
    EXPECT_EQ(0, chatEntryIsOpen());
}

// After "/b" both Bob and Bea still fit, so nothing is completed; the "o" leaves one name. The
// completion ends with a space, so typing goes straight on with the message. What is sent and
// shown is the text without the "/Bob " in front.
TEST_F(InGameChat, AWhisperedNameCompletesItselfAndTheLineGoesToThatPlayerAlone)
{
    chatEntryOpen(0);
    type("/bo");
    EXPECT_EQ("/Bob ", entryText()) << "one name begins with bo; its marks are left out";
    type("hello");
    EXPECT_EQ("/Bob hello", entryText());
    // Empties the layer, so that what is taken after the return key was caused by that key alone.
    layer.take();
    report(UIC_EDIT_EVENT_RETURN);
    const std::vector<NetcmdSentPacket> sent = layer.take();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(0, sent[0].player) << "through the captain";
    EXPECT_EQ(1u << 2, netcmdTestWord(sent[0].bytes, 28)) << "to Bob alone";
    EXPECT_EQ("hello", sentText(sent[0].bytes));
    const std::vector<const ChatLine*> lines = historyLines();
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(CHAT_PRIVATE, lines[0]->kind);
    EXPECT_STREQ("hello", lines[0]->text);
    EXPECT_EQ(0, chatEntryIsOpen());
}

// Recipients are a bit mask with one bit per player. A line to all is 0xFF without the sender's
// own bit, 0xFD for player 1. A name that fits two players is no whisper, so its text goes out
// unchanged. In an entry opened for the allies the slash has no meaning, and the mask is the
// player's alliance bits, here 8 for Bea.
TEST_F(InGameChat, AWhisperToAnotherPlayerAndLinesToAllAndToTheAllies)
{
    struct Case {
        const char* what;
        int32_t allies;
        const char* typed;
        uint16_t recipients;
        const char* sent;
        int32_t kind;
    };
    universe.players[1].allies = 1u << 3;
    const Case cases[] = {
        {"to Ann alone", 0, "/ann hi", 1u << 0, "hi", CHAT_PRIVATE},
        {"a prefix of two names goes to all", 0, "/b hi", 0xFF & ~(1u << 1), "/b hi", CHAT_PUBLIC},
        {"a name and nothing after it", 0, "/ann", 1u << 0, "", CHAT_PRIVATE},
        {"to the allies", 1, "/ann hi", 1u << 3, "/ann hi", CHAT_PRIVATE},
    };
    for (const Case& c : cases) {
        chatEntryOpen(c.allies);
        ASSERT_NE(nullptr, chat.entry) << c.what;
        // The text is set at once without key events, so no completion alters it before the return
        // key is handled.
        uicEditTextSet(chat.entry, c.typed, int32_t(std::strlen(c.typed)));
        layer.take();
        report(UIC_EDIT_EVENT_RETURN);
        const std::vector<NetcmdSentPacket> sent = layer.take();
        ASSERT_EQ(1u, sent.size()) << c.what;
        EXPECT_EQ(c.recipients, netcmdTestWord(sent[0].bytes, 28)) << c.what;
        EXPECT_EQ(c.sent, sentText(sent[0].bytes)) << c.what;
        ASSERT_FALSE(historyLines().empty()) << c.what;
        EXPECT_EQ(c.kind, historyLines().back()->kind) << c.what;
        EXPECT_STREQ(c.sent, historyLines().back()->text) << c.what;
    }
    universe.players[1].allies = 0;
    chatEntryOpen(0);
    uicEditTextSet(chat.entry, "/cy me", 6);
    const size_t before = historyLines().size();
    report(UIC_EDIT_EVENT_RETURN);
    EXPECT_TRUE(layer.take().empty()) << "a whisper to oneself sends nothing";
    EXPECT_EQ(before, historyLines().size());
}

// An amount is checked after each digit, and a digit that breaks the range is taken out again: 25
// followed by 1 would be 251, so the 1 goes. The whole balance of 250 is allowed, and the lowest
// amount is 1, so a leading 0 vanishes.
TEST_F(InGameChat, TheTransferEntryTakesOnlyAmountsThePlayerHas)
{
    chatTransferEntryOpen(2);
    ASSERT_NE(nullptr, chat.entry);
    EXPECT_NE(0u, chat.entry->editFlags & UIC_EDIT_DIGITS);
    type("2");
    type("5");
    type("1");
    EXPECT_EQ("25", entryText()) << "251 is more than the 250 the player has";
    type("0");
    EXPECT_EQ("250", entryText());
    layer.take();
    report(UIC_EDIT_EVENT_RETURN);
    EXPECT_EQ(1u, layer.take().size()) << "the transfer command, to the captain";
    EXPECT_EQ(0, chatEntryIsOpen());
    chatTransferEntryOpen(2);
    type("0");
    EXPECT_EQ("", entryText()) << "nothing below 1";
}

TEST_F(InGameChat, ReceivedLinesWaitForTheFlushInOrderAndAFullTableDropsTheNewest)
{
    // The mask 0b111 names players 0 to 2 and so makes a public line; 0b0010 names player 1 alone,
    // this machine, and makes a private one.
    const std::vector<uint8_t> toAll = chatPacket(0, 0b111, "to all");
    const std::vector<uint8_t> toMe = chatPacket(2, 0b0010, "to me");
    // Lines are received on a thread other than the one that flushes them. The join makes sure all
    // three calls are done before the history is looked at.
    std::thread service([&] {
        chatLineReceive(toAll.data(), uint32_t(toAll.size()));
        chatLineReceive(toMe.data(), uint32_t(toMe.size()));
        chatNoticeAdd("Ann and Bea are allied", 0xFF00FFFFu);
    });
    service.join();
    EXPECT_TRUE(historyLines().empty()) << "nothing reaches the history before the flush";
    chatPendingFlush();
    std::vector<const ChatLine*> lines = historyLines();
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ(CHAT_PUBLIC, lines[0]->kind);
    EXPECT_STREQ("Ann", lines[0]->senderName);
    EXPECT_EQ(CHAT_PRIVATE, lines[1]->kind) << "no recipient but this player";
    EXPECT_EQ(2, lines[1]->senderPlayer);
    EXPECT_EQ(CHAT_NOTICE, lines[2]->kind);
    EXPECT_EQ(0xFF00FFFFu, lines[2]->colour);

    // Five more than the table holds. It keeps the first CHAT_PENDING_MAX lines, n0 onwards, and
    // refuses the rest rather than pushing out older ones.
    for (int i = 0; i < CHAT_PENDING_MAX + 5; ++i) {
        const std::vector<uint8_t> packet = chatPacket(0, 0b111, "n" + std::to_string(i));
        chatLineReceive(packet.data(), uint32_t(packet.size()));
    }
    const std::vector<uint8_t> stranger = chatPacket(9, 0b111, "who");
    chatLineReceive(stranger.data(), uint32_t(stranger.size()));
    chatLineReceive(toAll.data(), NETCMD_CHAT_MIN_SIZE - 1);
    chatPendingFlush();
    lines = historyLines();
    ASSERT_EQ(3u + CHAT_PENDING_MAX, lines.size());
    // The first three records are those of the earlier flush, so the new lines begin at index 3.
    EXPECT_STREQ("n0", lines[3]->text);
    EXPECT_EQ("n" + std::to_string(CHAT_PENDING_MAX - 1), lines.back()->text);
}

// The pending table outlives a single game, so chatExit has to empty it. The flush afterwards
// would otherwise show the old game's line and notice in the new history.
TEST_F(InGameChat, LinesLeftPendingAtTheGamesEndNeverReachTheNextGame)
{
    const std::vector<uint8_t> late = chatPacket(0, 0b111, "too late");
    chatLineReceive(late.data(), uint32_t(late.size()));
    chatNoticeAdd("Ann left", 0xFF00FFFFu);
    chatExit();
    chatInit();
    chatPendingFlush();
    EXPECT_TRUE(historyLines().empty());
}

// Matching needs only the player count and the name table, so no chat is started. The result is a
// player's index, or -1 when no name or more than one fits. "/bob" gives -1 although it spells Bob
// in full, because Bobby begins with it too. Only the part up to the first space is compared,
// which is why "/aNN hello" finds Ann.
TEST(ChatNames, PrefixesMatchOneNameIgnoringCaseAndMarks)
{
    universe.numPlayers = 3;
    const char* names[] = {"Ann", "B&ob", "Bobby"};
    for (int i = 0; i < 3; ++i) {
        std::snprintf(playerNameTable[i], MAIN_PLAYER_NAME_BYTES, "%s", names[i]);
    }
    struct Case {
        const char* text;
        int32_t player;
    };
    const Case cases[] = {
        {"/A", 0}, {"/aNN hello", 0}, {"/bo", -1}, {"/bobb", 2}, {"/", -1}, {"ann", -1}, {"/x", -1}, {"/bob", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.player, chatPlayerPrefixMatch(c.text)) << c.text;
    }
    // Room for 4 bytes means three characters and the terminator. The marks do not count:
    // "&a&bcdef" is "abcdef" without them and is cut to "abc".
    char stripped[4];
    chatAmpersandsStrip(stripped, sizeof stripped, "&a&bcdef");
    EXPECT_STREQ("abc", stripped) << "cut to the room, terminated";
    universe.numPlayers = 0;
    std::memset(playerNameTable, 0, sizeof playerNameTable);
}

} // namespace
