// The lobbies' entry functions for the glue's thread: the records they
// queue, the LAN intake checks, the room registration's answers and the
// game start, and the requests the tasks apply.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/lang.h"
#include "core/mainoptions.h"
#include "core/msgqueue.h"
#include "net/chatroom.h"
#include "net/lg.h"
#include "net/mg.h"
#include "net/net.h"
#include "net/netcmd.h"
#include "net/netglue.h"

namespace {

// One queue record, copied out. The type is also still the first two bytes of the byte vector, so
// the vector can be read as a whole event struct.
struct Record {
    uint16_t type;
    std::vector<uint8_t> bytes;
};

// Empties the queue under its lock and returns the records in the order they were taken. The bytes
// are copied before the unlock, so the result does not depend on the queue's storage afterwards.
std::vector<Record> drain(MsgQueue* queue)
{
    std::vector<Record> records;
    msgQueueLock(queue);
    const uint8_t* bytes;
    while (queue->recordCount != 0) {
        const uint32_t size = msgQueueGet(queue, &bytes);
        uint16_t type = 0;
        // A record shorter than two bytes copies nothing and keeps type 0.
        std::memcpy(&type, bytes, size >= 2 ? 2 : 0);
        records.push_back({type, std::vector<uint8_t>(bytes, bytes + size)});
    }
    msgQueueUnlock(queue);
    return records;
}

// Reads a drained record as the event struct T. The size must match exactly, which also catches a
// record queued with another event's layout. The bytes are copied into a real T, as the vector
// makes no promise of holding one.
template <typename T>
T as(const Record& record)
{
    T value;
    EXPECT_EQ(sizeof value, record.bytes.size());
    std::memcpy(&value, record.bytes.data(), sizeof value);
    return value;
}

// Builds a zeroed advertisement with its kind at offset 12. Below 16 bytes the kind does not fit
// and is left out, as in the 10-byte case.
std::vector<uint8_t> lanAd(uint32_t kind, size_t size)
{
    std::vector<uint8_t> datagram(size, 0);
    if (size >= 16) {
        std::memcpy(datagram.data() + 12, &kind, 4);
    }
    return datagram;
}

// Gives each test two newly created queues and clears the flags that the entry functions look at.
// Both netGameLaunched and mgStartRequested silence the LAN intake, so a value left by one test
// would make the next one's advertisements vanish.
class LobbyQueues : public ::testing::Test {
protected:
    void SetUp() override
    {
        msgQueueCreate(&mgEventQueue, MG_EVENT_QUEUE_BYTES);
        msgQueueCreate(&lgEventQueue, LG_EVENT_QUEUE_BYTES);
        mgMyClientId = 0;
        mgLanMode = 0;
        netGameLaunched = 0;
        mgStartRequested = 0;
        chatRoomState = CHAT_ROOM_IDLE;
    }
    void TearDown() override
    {
        msgQueueDestroy(&mgEventQueue);
        msgQueueDestroy(&lgEventQueue);
        // An accepted game start overwrites the global description, so the copy taken at
        // construction goes back.
        gameDescription = kept;
        netglueMyAddress = {};
        mgStartRequested = 0;
        netglueDescriptionRestore();
    }
    GameDescription kept = gameDescription;
};

TEST_F(LobbyQueues, LanAdvertisementsOfTheWrongSizeOrKindAreDiscarded)
{
    struct Case {
        uint32_t kind;
        size_t size;
        bool kept;
    };
    // Each kind has one exact size, and a game advertisement one byte shorter or longer is
    // refused. Kind 3 fails although its 36 bytes would suit a user advertisement.
    const Case cases[] = {
        {LAN_AD_USER, 36, true},
        {LAN_AD_GAME, 856, true},
        {LAN_AD_CHAT, 312, true},
        {LAN_AD_GAME, 855, false},
        {LAN_AD_GAME, 857, false},
        {3, 36, false},
        {LAN_AD_USER, 10, false},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> datagram = lanAd(c.kind, c.size);
        lgAdvertisementReceived(datagram.data(), int32_t(datagram.size()));
        const std::vector<Record> records = drain(&lgEventQueue);
        ASSERT_EQ(c.kept ? 1u : 0u, records.size()) << c.kind << "/" << c.size;
        if (c.kept) {
            // The queued type is the kind plus one, and its two bytes stand before the datagram:
            // 36 bytes received become a record of 38.
            EXPECT_EQ(c.kind + 1, records[0].type);
            EXPECT_EQ(c.size + 2, records[0].bytes.size());
        }
    }
}

TEST_F(LobbyQueues, BeyondAHundredWaitingRecordsAdvertisementsAreDropped)
{
    const std::vector<uint8_t> datagram = lanAd(LAN_AD_USER, LAN_AD_USER_BYTES);
    // The intake drops only when more than 100 records wait already. With exactly 100 waiting one
    // more is let in, so the queue stops at 101.
    for (int i = 0; i < 101; ++i) {
        lgAdvertisementReceived(datagram.data(), int32_t(datagram.size()));
    }
    EXPECT_EQ(101u, lgEventQueue.recordCount);
    lgAdvertisementReceived(datagram.data(), int32_t(datagram.size()));
    EXPECT_EQ(101u, lgEventQueue.recordCount) << "a valid one too";
    // Emptied first, so that the zero below can come only from the start request.
    drain(&lgEventQueue);

    mgStartRequested = 1;
    lgAdvertisementReceived(datagram.data(), int32_t(datagram.size()));
    EXPECT_EQ(0u, lgEventQueue.recordCount) << "nothing once a game has been started";
}

TEST_F(LobbyQueues, AfterANetworkGameEndsTheLanLobbyHearsAdvertisementsAgain)
{
    const std::vector<uint8_t> datagram = lanAd(LAN_AD_USER, LAN_AD_USER_BYTES);
    netGameLaunched = 1;
    lgAdvertisementReceived(datagram.data(), int32_t(datagram.size()));
    EXPECT_EQ(0u, lgEventQueue.recordCount) << "none while the game runs";
    // The game end resets the command layer, the lobby's launch with it.
    netcmdInit(0);
    EXPECT_EQ(0, netGameLaunched) << "the universe task starts no game of its own";
    lgAdvertisementReceived(datagram.data(), int32_t(datagram.size()));
    EXPECT_EQ(1u, lgEventQueue.recordCount);
}

TEST_F(LobbyQueues, ARoomChatLineFromThisUserIsNotShownAgain)
{
    mgMyClientId = 7;
    const std::u16string text = u"hello";
    // The length is given in bytes, two for each UTF-16 unit: 10 for "hello".
    mgChatReceived(7, 0, 0, uint32_t(text.size() * 2), reinterpret_cast<const uint16_t*>(text.c_str()));
    EXPECT_TRUE(drain(&mgEventQueue).empty());

    // From another user and marked as whispered, so this is the one line that must arrive.
    mgChatReceived(8, 1, 0, uint32_t(text.size() * 2), reinterpret_cast<const uint16_t*>(text.c_str()));
    const std::u16string wideLine = u"caf\u00e9 \u4e16";
    mgChatReceived(9, 0, 0, uint32_t(wideLine.size() * 2), reinterpret_cast<const uint16_t*>(wideLine.c_str()));
    const std::vector<Record> records = drain(&mgEventQueue);
    ASSERT_EQ(1u, records.size()) << "a character that cannot be narrowed drops the line";
    const MgEventChat chat = as<MgEventChat>(records[0]);
    EXPECT_STREQ("hello", chat.text);
    EXPECT_EQ(MG_CHAT_WHISPERED, chat.kind);
    EXPECT_EQ(8u, chat.sender);
}

TEST_F(LobbyQueues, TheRoomRegistrationsAnswers)
{
    struct Case {
        int32_t status;
        int32_t text; // -1: registered
    };
    // Two statuses count as registered, 0 and -2001. Two others share the text for a name already
    // in use.
    const Case cases[] = {
        {0, -1},
        {-2001, -1},
        {-2023, strErrorUserAlreadyExists},
        {-2000, strErrorUserAlreadyExists},
        {-2020, strErrorRoomFull},
        {-2008, strInvalidRoomPassword},
        {-9, strFailedToChat},
    };
    std::snprintf(PlayerName, sizeof PlayerName, "Kestrel");
    for (const Case& c : cases) {
        mgRoomRegistered(c.status, 42);
        const std::vector<Record> records = drain(&mgEventQueue);
        if (c.text < 0) {
            // Success queues this user first and the notice second, so the user is listed by the
            // time the notice is shown.
            ASSERT_EQ(2u, records.size()) << c.status;
            const MgEventUser user = as<MgEventUser>(records[0]);
            EXPECT_STREQ("Kestrel", user.name);
            EXPECT_EQ(42u, user.clientId);
            EXPECT_EQ(MG_CHAT_NOTICE, as<MgEventChat>(records[1]).kind);
            EXPECT_EQ(42u, mgMyClientId);
        } else {
            ASSERT_EQ(1u, records.size()) << c.status;
            EXPECT_STREQ(langStrings[c.text], as<MgEventStatus>(records[0]).text) << c.status;
        }
    }
}

TEST_F(LobbyQueues, AGameStartWithoutThisMachineIsRefused)
{
    netglueMyAddress = netAddressMake(0x0200000a, 2500);
    GameDescription start = {};
    start.numPlayers = 2;
    // Neither row holds this machine's address, so there is no player index to take from the
    // description.
    start.playerRows[0].address = netAddressMake(0x0100000a, 2500);
    start.playerRows[1].address = netAddressMake(0x0300000a, 2500);
    uint8_t bytes[NETGLUE_DESCRIPTION_BYTES];
    netglueDescriptionEncode(start, bytes);
    EXPECT_EQ(0, mgGameStartReceived(bytes, sizeof bytes));
    EXPECT_EQ(0, mgStartRequested);

    start.playerRows[1].address = netglueMyAddress;
    start.startingFleet = 2;
    netglueDescriptionEncode(start, bytes);
    // The description now names this machine, but one missing byte is enough to refuse it.
    EXPECT_EQ(0, mgGameStartReceived(bytes, sizeof bytes - 1));
    ASSERT_EQ(1, mgGameStartReceived(bytes, sizeof bytes));
    EXPECT_EQ(1, mgStartRequested);
    // The index is the row whose address equals netglueMyAddress, here row 1.
    EXPECT_EQ(1, netMyPlayerIndex);
    EXPECT_EQ(2, gameDescription.startingFleet);
}

TEST_F(LobbyQueues, AGrantedJoinRequestsThePlayersWaitingScreen)
{
    // Set beforehand so that the change to 0 is visible: whoever joins is not the captain.
    netIsCaptainBeforeStart = 1;
    mgJoinGranted();
    EXPECT_EQ(1, mgInGameSetup);
    EXPECT_EQ(0, netIsCaptainBeforeStart);
    EXPECT_EQ(0, netCaptainIndex);
    const std::vector<Record> records = drain(&mgEventQueue);
    ASSERT_EQ(1u, records.size());
    EXPECT_STREQ(langStrings[strJoinRequestGranted], as<MgEventStatus>(records[0]).text);
    // TearDown does not clear this flag, so the test does.
    mgInGameSetup = 0;
}

TEST_F(LobbyQueues, AGameSetUpEnteredStartsWithoutAChatLimit)
{
    // Both ways into a game set-up must drop a limit left from an earlier game, here 4. The status
    // records they may queue are of no interest and are drained.
    for (void (*entered)() : {mgJoinGranted, mgGameCreated}) {
        netglueChatLimit = 4;
        entered();
        EXPECT_EQ(0, netglueChatLimit.load());
        drain(&mgEventQueue);
    }
    netIsCaptainBeforeStart = 0;
    mgInGameSetup = 0;
}

TEST_F(LobbyQueues, AGameChatPacketIsPrivateWhenOnlyThisPlayerReceivesIt)
{
    netMyPlayerIndex = 2;
    // Room for three 16-bit units: the two letters and the zero that ends the text.
    std::vector<uint8_t> packet(NETCMD_CHAT_TEXT_OFFSET + 2 * 3, 0);
    netcmdWrite16(packet.data() + 2, 1);       // from player 1
    netcmdWrite16(packet.data() + 28, 1 << 2); // to player 2 alone
    netcmdWrite16(packet.data() + NETCMD_CHAT_TEXT_OFFSET, 'h');
    netcmdWrite16(packet.data() + NETCMD_CHAT_TEXT_OFFSET + 2, 'i');
    mgPostGameChat(packet.data(), uint32_t(packet.size()));
    // With all eight low bits set the line goes to others as well, so the LAN lobby must report
    // kind 1 instead of the private 2.
    netcmdWrite16(packet.data() + 28, 0xFF);
    lgPostGameChat(packet.data(), uint32_t(packet.size()));
    // One byte below the minimum. The internet queue must therefore still hold just the first
    // line.
    mgPostGameChat(packet.data(), NETCMD_CHAT_MIN_SIZE - 1);

    const std::vector<Record> internet = drain(&mgEventQueue);
    ASSERT_EQ(1u, internet.size()) << "a short packet is dropped";
    const MgEventChat chat = as<MgEventChat>(internet[0]);
    EXPECT_STREQ("hi", chat.text);
    EXPECT_EQ(2u, chat.kind);
    EXPECT_EQ(1u, chat.sender);
    const std::vector<Record> lan = drain(&lgEventQueue);
    ASSERT_EQ(1u, lan.size());
    EXPECT_EQ(1u, as<MgEventChat>(lan[0]).kind);
    netMyPlayerIndex = 0;
}

} // namespace
