// The chat-room connection: the automatic choice of a room, the road from a
// lookup to a connection, creation and failures, one request at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/calllog.h"
#include "core/lang.h"
#include "core/msgqueue.h"
#include "net/chatroom.h"
#include "net/mg.h"
#include "net/netglue.h"

namespace {

// Widens the text byte by byte, which is enough for the plain ASCII names used here.
std::u16string wide(const char* text)
{
    return std::u16string(text, text + std::strlen(text));
}

// Keeps the low byte of each unit and stops at the terminating zero, so an empty room name comes
// back as an empty string.
std::string narrow(const uint16_t* text)
{
    std::string out;
    for (; *text != 0; ++text) {
        out += char(*text);
    }
    return out;
}

std::string roomName()
{
    uint16_t name[NETGLUE_GAME_NAME_CHARS];
    chatRoomName(name);
    return narrow(name);
}

// Walks the chat-room module through its states without a server: the tests call
// chatRoomDirectoryUpdated, chatRoomFound, chatRoomConnected and the others in the place of the
// network's replies. The results show in three places: chatRoomState, the log of library calls and
// the status records in mgEventQueue. All of these are global, so SetUp and TearDown bring them
// back to a known start.
class ChatRoomTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The queue has to exist before any request, because the module posts its status lines to
        // it.
        msgQueueCreate(&mgEventQueue, MG_EVENT_QUEUE_BYTES);
        chatRoomState = CHAT_ROOM_IDLE;
        netglueRooms.count = 0;
        langLanguage = 0;
        callLogClear();
    }
    void TearDown() override
    {
        msgQueueDestroy(&mgEventQueue);
        chatRoomState = CHAT_ROOM_IDLE;
        chatRoomClear();
        netglueRooms.count = 0;
        // One test enters a left game here, and a name that stayed would make a later connection
        // ask for a deletion.
        std::memset(mgLeftGameName, 0, sizeof mgLeftGameName);
    }
    static void room(const char* name, uint32_t flags, uint32_t clients)
    {
        NetglueRoom& row = netglueRooms.rows[netglueRooms.count++];
        // The copy below leaves out the terminator, so the cleared row has to supply it. Without
        // this, "one" written over the earlier "crowded" would read "onewded".
        row = {};
        const std::u16string text = wide(name);
        std::memcpy(row.name, text.c_str(), text.size() * 2);
        row.flags = flags;
        row.clientCount = clients;
    }
    // The status lines posted since the last call, emptied.
    static std::vector<std::string> statuses()
    {
        std::vector<std::string> lines;
        msgQueueLock(&mgEventQueue);
        const uint8_t* bytes;
        // Records are told apart by their size: a status gives its text, a plain event gives its
        // first byte as a number, such as "event 13", and other sizes are skipped.
        while (mgEventQueue.recordCount != 0) {
            const uint32_t size = msgQueueGet(&mgEventQueue, &bytes);
            if (size == sizeof(MgEventStatus)) {
                MgEventStatus status;
                std::memcpy(&status, bytes, sizeof status);
                lines.emplace_back(status.text);
            } else if (size == sizeof(MgEventPlain)) {
                lines.emplace_back("event " + std::to_string(bytes[0]));
            }
        }
        msgQueueUnlock(&mgEventQueue);
        return lines;
    }
};

// The low bits of the flags hold the room's language, so AUTO alone is a room for language 0,
// which SetUp selects, and AUTO | 1 is a room for another one.
constexpr uint32_t AUTO = 0x200, LOCKED = 0x100;

TEST_F(ChatRoomTest, TheAutomaticChoiceGoesByLanguageThenClientsThenAnyRoom)
{
    struct Case {
        const char* what;
        // Name, flags and client count of each room. The expected pick is a position in this list,
        // or -1 for none.
        std::vector<std::tuple<const char*, uint32_t, uint32_t>> rooms;
        int32_t picked;
    };
    const Case cases[] = {
        {"only rooms for automatic joining and without a password",
         {{"manual", 0, 5}, {"locked", AUTO | LOCKED, 5}, {"open", AUTO, 5}},
         2},
        {"a room of the language with 60 clients only when none has 1-50",
         {{"crowded", AUTO, 60}, {"french", AUTO | 1, 10}, {"fits", AUTO, 50}},
         2},
        {"the language before the count", {{"french", AUTO | 1, 10}, {"crowded", AUTO, 60}}, 1},
        {"any qualifying room last", {{"german", AUTO | 2, 0}}, 0},
        {"an empty room is below the range", {{"empty", AUTO, 0}, {"one", AUTO, 1}}, 1},
        {"none qualifies", {{"locked", AUTO | LOCKED, 3}}, -1},
    };
    for (const Case& c : cases) {
        netglueRooms.count = 0;
        for (const auto& [name, flags, clients] : c.rooms) {
            room(name, flags, clients);
        }
        EXPECT_EQ(c.picked, chatRoomPick()) << c.what;
    }
}

TEST_F(ChatRoomTest, WithNoQualifyingRoomDefaultIsLookedUpAndThenCreated)
{
    room("locked", AUTO | LOCKED, 3);
    ASSERT_EQ(0, chatRoomAutoJoin());
    EXPECT_EQ(CHAT_ROOM_CHOOSING, chatRoomState.load());
    EXPECT_EQ(1u, callLogCountOf("boreaRequestDirectory"));
    // The listing is in and holds only the locked room, so no name is chosen yet. The first lookup
    // that finds nothing sets "Default", and the second one leads to its creation.
    chatRoomDirectoryUpdated();
    EXPECT_EQ("", roomName());
    chatRoomFound(0);
    EXPECT_EQ("Default", roomName());
    EXPECT_EQ(CHAT_ROOM_LOOKING_UP, chatRoomState.load());
    EXPECT_EQ(2u, callLogCountOf("boreaRequestDirectory")) << "a new listing is asked for";
    chatRoomFound(0);
    EXPECT_EQ(CHAT_ROOM_IDLE, chatRoomState.load()) << "the factory request could not go out";
    EXPECT_EQ(1u, callLogCountOf("boreaStartRoutingServer"));
    const std::vector<std::string> lines = statuses();
    // The three lines cover the whole road, and the last one is posted when the creation starts.
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ(langStrings[strStartingChat], lines[2]);
}

TEST_F(ChatRoomTest, AFoundRoomIsConnectedAndALeftGameObjectDeleted)
{
    room("lobby", AUTO, 10);
    ASSERT_EQ(0, chatRoomAutoJoin());
    chatRoomDirectoryUpdated();
    EXPECT_EQ("lobby", roomName());
    // A count above zero means that the room exists, so the module connects at once and creates
    // nothing.
    chatRoomFound(1);
    EXPECT_EQ(CHAT_ROOM_CONNECTING, chatRoomState.load());
    EXPECT_EQ(1u, callLogCountOf("boreaConnectToRoutingServer"));
    // Any first character marks a game that was left. Its object is deleted on the server once the
    // connection stands, and the name is emptied so that this happens once.
    mgLeftGameName[0] = 'g';
    chatRoomConnected();
    EXPECT_EQ(CHAT_ROOM_IDLE, chatRoomState.load());
    EXPECT_EQ(1u, callLogCountOf("boreaRequestDeleteGame"));
    EXPECT_EQ(0, mgLeftGameName[0]);
    const std::vector<std::string> lines = statuses();
    EXPECT_EQ(langStrings[strConnectedToChat], lines.back());
    chatRoomConnected();
    EXPECT_EQ(1u, callLogCountOf("boreaRequestDeleteGame")) << "only while connecting";
}

TEST_F(ChatRoomTest, AJoinWhileALookupRunsIsRefusedAndChangesNothing)
{
    const std::u16string first = wide("first"), second = wide("second");
    ASSERT_EQ(0, chatRoomJoin(reinterpret_cast<const uint16_t*>(first.c_str()),
                              reinterpret_cast<const uint16_t*>(first.c_str())));
    // A refusal returns 1 and must leave the first request whole: its name, its state and its
    // single directory request are checked below.
    EXPECT_EQ(1, chatRoomJoin(reinterpret_cast<const uint16_t*>(second.c_str()),
                              reinterpret_cast<const uint16_t*>(second.c_str())));
    EXPECT_EQ(1, chatRoomAutoJoin());
    EXPECT_EQ("first", roomName());
    EXPECT_EQ(CHAT_ROOM_LOOKING_UP, chatRoomState.load());
    EXPECT_EQ(1u, callLogCountOf("boreaRequestDirectory"));
    chatRoomCancel();
    EXPECT_EQ(0, chatRoomAutoJoin()) << "idle again after Cancel";
}

TEST_F(ChatRoomTest, FailuresEndIdleWithTheirTexts)
{
    // Setting the state directly skips the lookup, so that the reply is judged as the answer to a
    // creation.
    chatRoomState = CHAT_ROOM_CREATING;
    chatRoomCreateReply(-1203);
    EXPECT_EQ(CHAT_ROOM_CONNECTING, chatRoomState.load()) << "an existing server is taken as created";
    // Empties the queue, so that the next comparison sees only the lines posted by the closing.
    statuses();
    chatRoomClosed();
    EXPECT_EQ(CHAT_ROOM_IDLE, chatRoomState.load());
    EXPECT_EQ((std::vector<std::string>{langStrings[strFailedToChat], langStrings[strHitCancelContinue]}),
              statuses());
    EXPECT_EQ(MG_CHANNEL_CHAT, mgCancelScreen.load());

    // The state is idle by now, so the same call posts a plain event and no failure text.
    chatRoomClosed();
    EXPECT_EQ(std::vector<std::string>{"event 13"}, statuses()) << "a connection lost later";

    chatRoomState = CHAT_ROOM_CREATING;
    // Any code but the one for an existing server counts here as a failure: the name is cleared as
    // well and no connection is tried.
    chatRoomCreateReply(-5);
    EXPECT_EQ(std::vector<std::string>{langStrings[strFailedToCreateChat]}, statuses());
    EXPECT_EQ("", roomName());
    EXPECT_EQ(CHAT_ROOM_IDLE, chatRoomState.load()) << "a room that could not be created";
}

} // namespace
