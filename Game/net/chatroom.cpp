// Chat-room connection: the state machine, its steps and the automatic
// choice of a room.
#include "net/chatroom.h"

#include "Win32/borea.h"
#include "core/lang.h"
#include "net/mg.h"
#include "net/netglue.h"

// Drives one chat-room request from search to connection through a single atomic state. A handler
// stores the next state and then calls chatRoomStep, which reads it back, posts the status line
// and starts the action. A named room missing from the listing goes LOOKING_UP, CREATING,
// CONNECTING, CONNECTED and then idle. The replies for a found room, a creation and a connection
// are dropped when the state doesn't expect them, which is how a cancelled request dies out.
std::atomic<int32_t> chatRoomState{CHAT_ROOM_IDLE};

// Per session: the room's password and whether a new room is protected.
static std::mutex chatRoomPasswordMutex;
// The mutex guards the password and the flag as a pair: the lobby's thread sets them and the
// glue's thread reads them when a reply leads to a connection or creation.
static uint16_t chatRoomPassword[CHAT_ROOM_PASSWORD_CHARS];
static int32_t chatRoomProtected;

static const uint16_t CHAT_ROOM_DEFAULT[] = {'D', 'e', 'f', 'a', 'u', 'l', 't', 0};

void chatRoomPasswordSet(const uint16_t* password, int32_t isProtected)
{
    std::lock_guard<std::mutex> lock(chatRoomPasswordMutex);
    netglueWideCopy(chatRoomPassword, CHAT_ROOM_PASSWORD_CHARS, password);
    chatRoomProtected = isProtected;
}

// Hands out a copy, so the lock is not held during the network calls that use it.
static void chatRoomPasswordGet(uint16_t out[CHAT_ROOM_PASSWORD_CHARS], bool* isProtected)
{
    std::lock_guard<std::mutex> lock(chatRoomPasswordMutex);
    std::memcpy(out, chatRoomPassword, sizeof chatRoomPassword);
    *isProtected = chatRoomProtected != 0;
}

static void chatRoomStatus(int32_t key)
{
    mgPostStatusText(langStrings[key]);
}

// The action of the current state.
static void chatRoomStep()
{
    uint16_t password[CHAT_ROOM_PASSWORD_CHARS];
    bool isProtected;
    switch (chatRoomState.load()) {
    // Both searches post the same line; their callers send the directory request.
    case CHAT_ROOM_LOOKING_UP:
    case CHAT_ROOM_CHOOSING:
        chatRoomStatus(strQueryingChat);
        break;
    case CHAT_ROOM_CONNECTING:
        chatRoomStatus(strConnectingToChat);
        chatRoomPasswordGet(password, &isProtected);
        boreaConnectToRoutingServer(password);
        break;
    case CHAT_ROOM_CONNECTED:
        chatRoomStatus(strConnectedToChat);
        // Idle follows at once, so the next request can start while this room stays connected.
        chatRoomState = CHAT_ROOM_IDLE;
        break;
    case CHAT_ROOM_CREATING: {
        chatRoomStatus(strStartingChat);
        chatRoomPasswordGet(password, &isProtected);
        const uint16_t none[1] = {0};
        if (!boreaStartRoutingServer(isProtected ? password : none)) {
            // A start refused here ends the request; left in CREATING, the state would make later
            // joins return busy.
            chatRoomState = CHAT_ROOM_IDLE;
        }
        break;
    }
    default:
        break;
    }
}

int32_t chatRoomAutoJoin()
{
    const uint16_t none[1] = {0};
    chatRoomPasswordSet(none, 0);
    int32_t idle = CHAT_ROOM_IDLE;
    // Test and claim are one atomic step, because the glue's thread also stores the state.
    if (!chatRoomState.compare_exchange_strong(idle, CHAT_ROOM_CHOOSING)) {
        return 1;
    }
    chatRoomStep();
    boreaRequestDirectory(0);
    return 0;
}

int32_t chatRoomJoin(const uint16_t* name, const uint16_t* description)
{
    int32_t idle = CHAT_ROOM_IDLE;
    if (!chatRoomState.compare_exchange_strong(idle, CHAT_ROOM_LOOKING_UP)) {
        return 1; // the request running keeps its room
    }
    // The room is stored only after the claim and before the request, since the reply is matched
    // against the stored name.
    chatRoomSet(name, description);
    chatRoomStep();
    boreaRequestDirectory(0);
    return 0;
}

// Does not test for idle: it takes over from a running search, whose late reply chatRoomFound then
// ignores.
void chatRoomCreate(const uint16_t* name, const uint16_t* description)
{
    chatRoomSet(name, description);
    chatRoomState = CHAT_ROOM_CREATING;
    chatRoomStep();
}

void chatRoomCancel()
{
    chatRoomState = CHAT_ROOM_IDLE;
}

// Whether a room's client count lies within the preferred range.
static bool chatRoomBusyEnough(const NetglueRoom& room)
{
    return room.clientCount >= uint32_t(ROOM_MIN_THRESHOLD) && room.clientCount <= uint32_t(ROOM_MAX_THRESHOLD);
}

// Each pass scans from row 0 with a looser condition, so the lowest matching row of the strictest
// successful pass wins.
int32_t chatRoomPick()
{
    constexpr uint32_t AUTOMATIC = 0x200, PROTECTED = 0x100;
    for (int32_t pass = 0; pass < 3; ++pass) {
        for (int32_t row = 0; row < netglueRooms.count && row < NETGLUE_ARRAY_ROWS; ++row) {
            const NetglueRoom& room = netglueRooms.rows[row];
            // Tests both bits at once: 0x200 passes, 0x300 and 0 are skipped. The low byte is the
            // language.
            if ((room.flags & (AUTOMATIC | PROTECTED)) != AUTOMATIC) {
                continue;
            }
            const bool language = int32_t(room.flags & 0xFF) == langLanguage;
            if ((pass == 0 && language && chatRoomBusyEnough(room)) || (pass == 1 && language) || pass == 2) {
                return row;
            }
        }
    }
    return -1;
}

void chatRoomDirectoryUpdated()
{
    if (chatRoomState != CHAT_ROOM_CHOOSING) {
        return;
    }
    // Held from the pick to the copy, so the row index still means the same room.
    std::lock_guard<std::mutex> lock(netglueChannelMutex);
    const int32_t row = chatRoomPick();
    if (row >= 0) {
        chatRoomSet(netglueRooms.rows[row].name, netglueRooms.rows[row].description);
    } else {
        chatRoomClear();
    }
}

void chatRoomFound(int32_t found)
{
    switch (chatRoomState.load()) {
    case CHAT_ROOM_LOOKING_UP:
        chatRoomState = found ? CHAT_ROOM_CONNECTING : CHAT_ROOM_CREATING;
        break;
    case CHAT_ROOM_CHOOSING:
        if (found) {
            chatRoomState = CHAT_ROOM_CONNECTING;
        } else {
            // An automatic choice that found nothing falls back to looking up the default room by
            // name; if that is missing too, the next reply creates it.
            chatRoomSet(CHAT_ROOM_DEFAULT, CHAT_ROOM_DEFAULT);
            chatRoomState = CHAT_ROOM_LOOKING_UP;
            boreaRequestDirectory(0);
        }
        break;
    default:
        return;
    }
    chatRoomStep();
}

void chatRoomCreateReply(int32_t status)
{
    if (chatRoomState != CHAT_ROOM_CREATING) {
        return;
    }
    // -1203 is treated like 0: the connection goes ahead.
    if (status == 0 || status == -1203) {
        chatRoomState = CHAT_ROOM_CONNECTING;
        chatRoomStep();
    } else {
        chatRoomClear();
        chatRoomStatus(strFailedToCreateChat);
        chatRoomState = CHAT_ROOM_IDLE; // the next join or creation may start
    }
}

void chatRoomConnected()
{
    if (chatRoomState != CHAT_ROOM_CONNECTING) {
        return;
    }
    chatRoomState = CHAT_ROOM_CONNECTED;
    chatRoomStep();
    // A remembered game name is deleted once a room is connected, then wiped so that the next
    // connection does not repeat the request.
    if (mgLeftGameName[0] != 0) {
        boreaRequestDeleteGame(mgLeftGameName);
        std::memset(mgLeftGameName, 0, sizeof mgLeftGameName);
    }
}

void chatRoomRegisterFailed()
{
    chatRoomClear();
    chatRoomState = CHAT_ROOM_IDLE;
}

void chatRoomClosed()
{
    chatRoomClear();
    // CONNECTING means the attempt failed; any other state is reported as a lost connection. The
    // state must be reset after this test.
    if (chatRoomState == CHAT_ROOM_CONNECTING) {
        chatRoomStatus(strFailedToChat);
        chatRoomStatus(strHitCancelContinue);
        mgCancelScreen = MG_CHANNEL_CHAT;
    } else {
        mgChatDisconnected();
    }
    chatRoomState = CHAT_ROOM_IDLE;
}

void chatRoomGameCreateReply(int32_t status)
{
    if (status == 0) {
        mgGameCreated();
    } else if (status == -2013) {
        mgGameExists();
    }
}
