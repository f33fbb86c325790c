// The internet lobby's chat: whisper targets by prefix, the chat commands
// and their completion, what Enter sends, wrapping and the room's records.
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "core/calllog.h"
#include "core/lang.h"
#include "core/mainoptions.h"
#include "net/mg.h"
#include "net/mgchat.h"
#include "net/netglue.h"

namespace {

// Ten pixels a character.
int32_t tenEach(const char* text, int32_t n)
{
    // Counts at most n characters, so the measured width of a part of a text is exact and the
    // expected break positions can be worked out by hand: "abcd efgh" is 90 wide.
    return 10 * int32_t(strnlen(text, size_t(n)));
}

// The lines from the oldest to the newest. The pointers lead into the list itself and are valid
// only until the list is freed or drops a line.
std::vector<const LobbyChatLine*> linesOf(const ChatLineList& list)
{
    std::vector<const LobbyChatLine*> lines;
    for (const ListNode* node = list.lines.head; node != nullptr; node = node->next) {
        lines.push_back(static_cast<const LobbyChatLine*>(node->object));
    }
    return lines;
}

// Hands a record over as plain bytes, the form in which it would leave the event queue.
template <typename T>
void dispatch(const T& record)
{
    uint8_t bytes[sizeof record];
    std::memcpy(bytes, &record, sizeof record);
    mgEventDispatch(bytes, sizeof bytes);
}

// Sets up a room with two users: this one, "me" with id 7, and "other" with id 9. The room, the
// command words, the captain flag and the chat limit are globals, so TearDown puts them back for
// the next test.
class LobbyChat : public ::testing::Test {
protected:
    void SetUp() override
    {
        callLogClear();
        std::snprintf(PlayerName, sizeof PlayerName, "%s", "me");
        mgMyClientId = 7;
        mgRoomUserAdd("me", 7);
        mgRoomUserAdd("other", 9);
        for (const int32_t key : {strCommandIgnoreOn, strCommandIgnoreOff, strCommandBanOn, strCommandBanOff,
                                  strCommandLimit, strCommandLimitOff, strChatDisconnected, strWhisperedMessage}) {
            // Only the pointers are kept. The fixed texts set below make the expected replies
            // independent of the language loaded.
            keptStrings.push_back({key, langStrings[key]});
        }
        langStrings[strCommandIgnoreOn] = "ignoring %s";
        langStrings[strCommandIgnoreOff] = "hearing %s";
        langStrings[strCommandBanOn] = "banned %s";
        langStrings[strCommandBanOff] = "unbanned %s";
        langStrings[strCommandLimit] = "limit %d";
        langStrings[strCommandLimitOff] = "no limit";
        langStrings[strChatDisconnected] = "chat lost";
        langStrings[strWhisperedMessage] = "(w)";
    }
    void TearDown() override
    {
        mgChatListsFree();
        for (const auto& [key, text] : keptStrings) {
            langStrings[key] = text;
        }
        chatCommandsSelect(0);
        netIsCaptainBeforeStart = 0;
        netglueChatLimit = 0;
        mgMyClientId = 0;
        callLogClear();
    }
    // Enters a text as if typed in the room and returns the last line shown as "kind:text", or an
    // empty string when nothing was shown. The chat is freed first, so a line from an earlier call
    // cannot be taken for the result. In the expected values 1 is a public line, 2 a whisper and 3
    // a command's reply.
    static std::string entered(const char* text)
    {
        chatLinesFree(&mgRoomChat);
        mgRoomChatEnter(text);
        const auto lines = linesOf(mgRoomChat);
        return lines.empty() ? "" : std::to_string(lines.back()->kind) + ":" + lines.back()->text;
    }
    std::vector<std::pair<int32_t, const char*>> keptStrings;
};

TEST_F(LobbyChat, AWhisperTargetIsTheOneUserThePrefixLeaves)
{
    const std::vector<std::string> names = {"bob", "bobby", "Carl", "d&an"};
    struct Case {
        const char* text;
        int32_t target;
    };
    // The target is an index into names. The search is settled as soon as one name is left: "/BOBB
    // hi" gives 1 because "bobb" has already ruled out "bob", whereas "/bob hi" still has two
    // candidates when the blank comes. Letter case is ignored, and "&" is skipped on both sides,
    // so "/&c&a" is read as "ca" and finds "Carl".
    const Case cases[] = {
        {"/bob", -1},   // the shorter name is the beginning of the longer one
        {"/bob hi", -1}, // the blank leaves neither
        {"/bobb", 1},
        {"/BOBB hi", 1},
        {"/c", 2},
        {"/&c&a", 2},
        {"/da", 3},     // "&" is not part of the name either
        {"bob", -1},
        {"/", -1},
        {"/x", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.target, chatUserByPrefix(c.text, names)) << c.text;
    }
}

TEST_F(LobbyChat, ACommandRunsOnlyWhenAllowedAndFollowedByABlank)
{
    struct Case {
        const char* text;
        ChatPlace place;
        int32_t captain;
        const char* found; // null: none
    };
    // A command needs the "!", its whole word in either case, a blank behind it, and permission
    // for the place and role. Kick shows the last rule: in the room it is found only for the
    // captain, but in the game for other players too.
    const Case cases[] = {
        {"!Ignore bob", CHAT_IN_ROOM, 0, "Ignore"},
        {"!iGNORE bob", CHAT_IN_ROOM, 0, "Ignore"},
        {"!Ignore", CHAT_IN_ROOM, 0, nullptr},
        {"!Ign bob", CHAT_IN_ROOM, 0, nullptr},
        {"!Ignore bob", CHAT_IN_GAME, 0, nullptr},
        {"!Kick bob", CHAT_IN_ROOM, 0, nullptr},
        {"!Kick bob", CHAT_IN_ROOM, 1, "Kick"},
        {"!kick bob", CHAT_IN_GAME, 0, "Kick"},
        {"!Limit 3", CHAT_IN_GAME, 1, "Limit"},
        {"Ignore bob", CHAT_IN_ROOM, 0, nullptr},
    };
    for (const Case& c : cases) {
        netIsCaptainBeforeStart = c.captain;
        const ChatCommand* command = chatCommandFind(c.text, c.place);
        // EXPECT_STREQ accepts null pointers and treats two of them as equal, so the cases without
        // a command need no branch.
        EXPECT_STREQ(c.found, command != nullptr ? command->name : nullptr) << c.text;
    }
}

TEST_F(LobbyChat, EachLanguageHasItsOwnCommandWords)
{
    netIsCaptainBeforeStart = 1;
    chatCommandsSelect(3);
    // The accented letter is the single byte F3 in both the typed text and the command word. Only
    // the plain letters differ in case here.
    const ChatCommand* command = chatCommandFind("!PROHIBICI\xF3N bob", CHAT_IN_GAME);
    ASSERT_NE(nullptr, command);
    EXPECT_STREQ("Prohibici\xF3n", command->name);
    // Selecting a language replaces the words; the English ones are not kept beside them.
    EXPECT_EQ(nullptr, chatCommandFind("!Ban bob", CHAT_IN_GAME));
    chatCommandsSelect(2);
    EXPECT_NE(nullptr, chatCommandFind("!begrenzen 4", CHAT_IN_GAME));
    chatCommandsSelect(9);
    EXPECT_NE(nullptr, chatCommandFind("!Ban bob", CHAT_IN_GAME)) << "an unknown language speaks English";
}

TEST_F(LobbyChat, TypingCompletesNamesCommandsAndTheNameAfterACommand)
{
    mgRoomUserAdd("bob", 11);
    mgRoomUserAdd("bobby", 12);
    struct Case {
        const char* typed;
        ChatPlace place;
        int32_t captain;
        const char* entry;
    };
    // Completion happens only when one candidate is left: "/bo" fits both bob and bobby and stays
    // as typed. A name after "/" and a command word get a blank behind them, a name after a
    // command does not. Completing that name also puts the command into its listed spelling, as
    // "!ignore ot" becomes "!Ignore other".
    const Case cases[] = {
        {"/ot", CHAT_IN_ROOM, 0, "/other "},
        {"/bo", CHAT_IN_ROOM, 0, "/bo"},
        {"/bobb", CHAT_IN_ROOM, 0, "/bobby "},
        {"!ig", CHAT_IN_ROOM, 0, "!Ignore "},
        {"!k", CHAT_IN_ROOM, 0, "!k"}, // not allowed in the room
        {"!k", CHAT_IN_GAME, 0, "!Kick "},
        {"!i", CHAT_IN_GAME, 1, "!i"},
        {"!l", CHAT_IN_GAME, 1, "!Limit "},
        {"!ignore ot", CHAT_IN_ROOM, 0, "!Ignore other"},
        {"!Ignore other", CHAT_IN_ROOM, 0, "!Ignore other"},
        {"!Limit 5", CHAT_IN_GAME, 1, "!Limit 5"},
        {"hello", CHAT_IN_ROOM, 0, "hello"},
    };
    for (const Case& c : cases) {
        netIsCaptainBeforeStart = c.captain;
        char entry[256];
        std::snprintf(entry, sizeof entry, "%s", c.typed);
        // The return value tells whether the entry was changed, so the expectation follows from
        // comparing the two texts.
        EXPECT_EQ(std::strcmp(c.typed, c.entry) != 0, chatCommandComplete(entry, sizeof entry, c.place)) << c.typed;
        EXPECT_STREQ(c.entry, entry) << c.typed;
    }
}

TEST_F(LobbyChat, EnterSendsPublicLinesWhispersAndRunsCommands)
{
    struct Case {
        const char* text;
        const char* shown;
        size_t broadcasts;
        size_t whispers;
    };
    // The counts are the calls made to the chat service. A whisper is shown without its "/other"
    // prefix, and a command shows its reply but sends nothing.
    const Case cases[] = {
        {"hello all", "1:hello all", 1, 0},
        {"!Ignore", "1:!Ignore", 1, 0},     // a command word alone is chat
        {"!Ign other", "1:!Ign other", 1, 0}, // so is an abbreviation not completed
        {"/other see you", "2:see you", 0, 1},
        {"/me note", "2:note", 0, 0}, // to oneself: shown, not sent
        {"!ignore zed", "3:ignoring zed", 0, 0},
        {"", "", 0, 0},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the counts below belong to this text alone.
        callLogClear();
        EXPECT_EQ(c.shown, entered(c.text)) << c.text;
        EXPECT_EQ(c.broadcasts, callLogCountOf("boreaSendChatBroadcast")) << c.text;
        EXPECT_EQ(c.whispers, callLogCountOf("boreaSendChatWhisper")) << c.text;
    }
}

TEST_F(LobbyChat, IgnoreAndBanToggleWithoutRegardToCase)
{
    EXPECT_EQ("3:ignoring Zed", entered("!Ignore Zed"));
    EXPECT_TRUE(mgIgnored("zed"));
    // The second call finds the name despite its different case and removes it. The reply repeats
    // the name as typed this time, not as first entered.
    EXPECT_EQ("3:hearing zed", entered("!ignore zed"));
    EXPECT_FALSE(mgIgnored("Zed"));

    netIsCaptainBeforeStart = 1;
    EXPECT_EQ("3:banned Rowan", entered("!Ban Rowan"));
    EXPECT_TRUE(mgBanned("ROWAN"));
    // A shorter beginning of a banned name must not match.
    EXPECT_FALSE(mgBanned("Rowa"));
    // Nineteen letters, a to s. The name checked next shares only a to r, which are exactly 18,
    // and differs from there on.
    entered("!Ban abcdefghijklmnopqrs");
    EXPECT_TRUE(mgBanned("ABCDEFGHIJKLMNOPQRzz")) << "names count in their first 18 characters";
    EXPECT_EQ("3:unbanned rowan", entered("!Ban rowan"));
    EXPECT_FALSE(mgBanned("Rowan"));
}

TEST_F(LobbyChat, LimitTakesTwoToSevenAndClearsOtherwise)
{
    netIsCaptainBeforeStart = 1;
    struct Case {
        const char* argument;
        int32_t limit;
        const char* reply;
    };
    // Both ends of the range are tested, with 1 and 8 just outside it. Text that is not a number
    // clears the limit as well.
    const Case cases[] = {{"3", 3, "limit 3"}, {"7", 7, "limit 7"}, {"2", 2, "limit 2"},
                          {"8", 0, "no limit"}, {"1", 0, "no limit"}, {"x", 0, "no limit"}};
    for (const Case& c : cases) {
        // A value none of the cases expects, so both setting and clearing must really write the
        // limit.
        netglueChatLimit = 5;
        const std::string text = std::string("!Limit ") + c.argument;
        const ChatCommand* command = chatCommandFind(text.c_str(), CHAT_IN_GAME);
        ASSERT_NE(nullptr, command);
        char reply[256];
        chatCommandRun(command, text.c_str(), reply, sizeof reply);
        EXPECT_EQ(c.limit, netglueChatLimit.load()) << c.argument;
        EXPECT_STREQ(c.reply, reply) << c.argument;
    }
}

TEST_F(LobbyChat, KickDoesNothingForAPlayerWhoIsNotTheCaptain)
{
    const GameDescription kept = gameDescription;
    gameDescription.numPlayers = 2;
    std::snprintf(gameDescription.playerRows[1].name, NETGLUE_NAME_BYTES, "%s", "other");
    // In the game the command is found for a player who is not the captain, so the refusal has to
    // come from running it.
    const ChatCommand* command = chatCommandFind("!Kick other", CHAT_IN_GAME);
    ASSERT_NE(nullptr, command);
    // Filled beforehand, so an empty reply proves that the run wrote one.
    char reply[256] = "x";
    chatCommandRun(command, "!Kick other", reply, sizeof reply);
    EXPECT_STREQ("", reply);
    EXPECT_EQ(2, gameDescription.numPlayers);
    gameDescription = kept;
}

TEST_F(LobbyChat, ALineBreaksAtTheLastBlankThatFitsOrCutsALongWord)
{
    struct Case {
        const char* text;
        int32_t room;
        bool breaks;
        int32_t end;
        int32_t next;
    };
    // The text up to end stays on the line and next is where the following one begins. At 80 wide,
    // eight characters fit and the last blank among them is at 4, so the line ends there and the
    // next begins at 5, past the blank. A cut word loses nothing, so both positions are equal. The
    // zeros of the first case are not compared.
    const Case cases[] = {
        {"abcd efgh", 90, false, 0, 0}, // exactly as wide as the room
        {"abcd efgh", 80, true, 4, 5},
        {"abcdefghij", 50, true, 4, 4}, // no blank: cut
        {"ab", 0, true, 1, 1},          // at least one character moves on
    };
    for (const Case& c : cases) {
        int32_t end = -1;
        int32_t next = -1;
        EXPECT_EQ(c.breaks, chatLineBreak(c.text, c.room, tenEach, &end, &next)) << c.text << "/" << c.room;
        if (c.breaks) {
            EXPECT_EQ(c.end, end) << c.text << "/" << c.room;
            EXPECT_EQ(c.next, next) << c.text << "/" << c.room;
        }
    }
}

TEST_F(LobbyChat, AWrappedLineContinuesInItsColour)
{
    // The list is 200 wide, room for 20 characters, so the text has to be wrapped.
    ChatLineList list{{}, nullptr, 200, 0};
    LobbyChatLine line{};
    line.kind = CHAT_LINE_WHISPER;
    line.color = chatRoomColor(CHAT_LINE_WHISPER);
    std::snprintf(line.senderName, sizeof line.senderName, "%s", "bob");
    std::snprintf(line.text, sizeof line.text, "%s", "one two three four five six seven eight");
    chatLineAdd(&list, line, tenEach);
    const auto lines = linesOf(list);
    ASSERT_GE(lines.size(), 2u);
    std::string joined = lines[0]->text;
    EXPECT_EQ(CHAT_LINE_WHISPER, lines[0]->kind);
    // On the first line the sender's name takes part of the width. The continued lines carry no
    // name and have all of it.
    EXPECT_LE(chatLineNameWidth(*lines[0], tenEach) + tenEach(lines[0]->text, 255), 200);
    for (size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(CHAT_LINE_CONTINUED, lines[i]->kind);
        // The kind changes to continued, but the whisper's colour is carried over.
        EXPECT_EQ(colorRGBA(20, 255, 50), lines[i]->color);
        EXPECT_STREQ("", lines[i]->senderName);
        EXPECT_LE(tenEach(lines[i]->text, 255), 200);
        joined += std::string(" ") + lines[i]->text;
    }
    // Each break swallows one blank. Joining the pieces with one blank each must give back the
    // whole text, which shows that no character was lost or repeated.
    EXPECT_EQ(line.text, joined);
    chatLinesFree(&list);
}

TEST_F(LobbyChat, TheThreeHundredAndFirstRoomLineRemovesTheOldest)
{
    // One line more than the room keeps, numbered so that the first and last survivors show which
    // end was trimmed.
    for (int32_t i = 1; i <= 301; ++i) {
        LobbyChatLine line{};
        line.kind = CHAT_LINE_PLAIN;
        std::snprintf(line.text, sizeof line.text, "line %d", i);
        chatLineAdd(&mgRoomChat, line, tenEach);
    }
    const auto lines = linesOf(mgRoomChat);
    ASSERT_EQ(300u, lines.size());
    EXPECT_STREQ("line 2", lines.front()->text);
    EXPECT_STREQ("line 301", lines.back()->text);
}

TEST_F(LobbyChat, TheQueuesRecordsKeepTheUsersAndTheirChat)
{
    dispatch(MgEventUser{MG_EVENT_USER, "ann", 20});
    dispatch(MgEventUser{MG_EVENT_USER, "ann", 21}); // a name listed already
    ASSERT_NE(nullptr, mgRoomUserById(20));
    // The second record repeats a listed name, so its id is not taken up and the first entry
    // stays.
    EXPECT_EQ(nullptr, mgRoomUserById(21));

    dispatch(MgEventChat{MG_EVENT_ROOM_CHAT, "hi there", MG_CHAT_WHISPERED, 20});
    // Neither this line nor the next may be shown: id 99 is not in the room, and id 9 is "other",
    // ignored under a name typed in capitals.
    dispatch(MgEventChat{MG_EVENT_ROOM_CHAT, "from nobody", MG_CHAT_PUBLIC, 99});
    mgIgnoreToggle("OTHER");
    dispatch(MgEventChat{MG_EVENT_ROOM_CHAT, "ignored", MG_CHAT_PUBLIC, 9});
    auto lines = linesOf(mgRoomChat);
    ASSERT_EQ(1u, lines.size());
    EXPECT_STREQ("ann", lines[0]->senderName);
    EXPECT_STREQ("hi there", lines[0]->text);
    EXPECT_EQ(CHAT_LINE_WHISPER, lines[0]->kind);
    EXPECT_EQ(20u, lines[0]->source);

    dispatch(MgEventUserLeft{MG_EVENT_USER_LEFT, 20});
    EXPECT_EQ(nullptr, mgRoomUserById(20));
    // The sender has just left, so the line is dropped and the count stays at one. The line shown
    // before remains.
    dispatch(MgEventChat{MG_EVENT_ROOM_CHAT, "gone", MG_CHAT_PUBLIC, 20});
    EXPECT_EQ(1u, linesOf(mgRoomChat).size());

    MgEventUser longName{MG_EVENT_USER, {}, 30};
    // The name fills its whole field without an ending zero. The dispatcher must cut it by one
    // character and end it itself.
    std::memset(longName.name, 'z', sizeof longName.name);
    dispatch(longName);
    ASSERT_NE(nullptr, mgRoomUserById(30));
    EXPECT_EQ(MG_USER_NAME_BYTES - 1, std::strlen(mgRoomUserById(30)->name));

    dispatch(MgEventPlain{MG_EVENT_CONNECTION_LOST});
    EXPECT_STREQ("chat lost", mgMessageText1);
}

TEST_F(LobbyChat, TheRoomListFollowsTheRoomArray)
{
    // Writes the shared room array under its mutex. The lock ends with the call, so
    // mgRoomListUpdate runs without it being held here.
    const auto setRooms = [](std::vector<std::pair<const char*, uint32_t>> rooms) {
        std::lock_guard lock(netglueChannelMutex);
        netglueRooms.count = int32_t(rooms.size());
        for (size_t i = 0; i < rooms.size(); ++i) {
            // Cleared first, so nothing of the row's former room is left behind.
            netglueRooms.rows[i] = {};
            netglueWiden(netglueRooms.rows[i].name, NETGLUE_GAME_NAME_CHARS, rooms[i].first);
            netglueRooms.rows[i].clientCount = rooms[i].second;
        }
    };
    // Writes the list as "name=count " for each room in list order. The cast to char is enough for
    // the plain letters used here.
    const auto listed = [] {
        std::string out;
        for (const ListNode* node = mgRoomList.head; node != nullptr; node = node->next) {
            const auto* room = static_cast<const LobbyRoom*>(node->object);
            for (size_t c = 0; room->name[c] != 0; ++c) {
                out += char(room->name[c]);
            }
            out += "=" + std::to_string(room->clientCount) + " ";
        }
        return out;
    };
    setRooms({{"Alpha", 3}, {"Beta", 5}});
    mgRoomListUpdate();
    EXPECT_EQ("Alpha=3 Beta=5 ", listed());
    // Gamma takes Alpha's place in the array and stands before Beta. The list does not copy that
    // order: Beta keeps its entry and gets the count 9, and Gamma is added behind it.
    setRooms({{"Gamma", 1}, {"Beta", 9}});
    mgRoomListUpdate();
    EXPECT_EQ("Beta=9 Gamma=1 ", listed()) << "gone rooms leave, counts follow, new rooms come last";
    // The array is global, so the rooms are removed again for later tests.
    setRooms({});
}

} // namespace
