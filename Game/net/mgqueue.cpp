// The internet lobby's entry functions for the glue's service thread: each
// packs its event into a fixed-size record of mgEventQueue, or sets a
// request under its mutex.  None touches the front end.
#include "Win32/borealog.h"
#include "core/debug.h"
#include "core/lang.h"
#include "core/mainoptions.h"
#include "net/chatroom.h"
#include "net/mg.h"
#include "net/mglocal.h"
#include "net/net.h"
#include "net/netcmd.h"
#include "net/netglue.h"
#include "net/lg.h"

#include <algorithm>
#include <cstdio>

// Hands network news to the user interface in two ways. Users, chat lines, pings, status lines and
// game rows become queue records that keep their order, while a screen change or a game start is a
// single slot, so a newer request replaces one not yet taken. mgScreenRequestApply and
// mgStartRequestTake are the consuming side and empty those slots. The game description is shared
// state under netglueDescriptionMutex, which mgRowsPut takes before the queue's lock; keep that
// order wherever both are needed.
MsgQueue mgEventQueue;
uint32_t mgMyClientId;
uint16_t mgLeftGameName[NETGLUE_GAME_NAME_CHARS];

// Per program: the screen-change requests and the game-start request.
MgScreenRequest mgScreenChange, lgScreenChange;
// Guards only the flag below. The description has its own mutex, and the two are not held together
// here.
std::mutex mgStartMutex;
int32_t mgStartRequested;

// The record goes in as raw bytes of its own size, so Record must be plain data that holds its
// text inside itself.
template <typename Record>
static void mgPut(const Record& record)
{
    msgQueueLock(&mgEventQueue);
    msgQueuePut(&mgEventQueue, &record, sizeof record);
    msgQueueUnlock(&mgEventQueue);
}

// Null gives an empty string, and a long text is cut to capacity - 1 characters plus the
// terminator. The "%s" keeps a percent sign typed by a player from being read as a format.
void mgTextCopy(char* out, size_t capacity, const char* text)
{
    std::snprintf(out, capacity, "%s", text != nullptr ? text : "");
}

void mgScreenRequestPut(MgScreenRequest* request, int32_t screen, int32_t mode)
{
    std::lock_guard<std::mutex> lock(request->mutex);
    request->pending = true;
    request->screen = screen;
    request->mode = mode;
}

// Takes the request at most once: pending is cleared under the same lock that reads the screen and
// mode, so the two values belong together.
void mgScreenRequestApply(MgScreenRequest* request)
{
    int32_t screen, mode;
    {
        std::lock_guard<std::mutex> lock(request->mutex);
        if (!request->pending) {
            return;
        }
        screen = request->screen;
        mode = request->mode;
        request->pending = false;
    }
    // Called after the inner block has released the mutex. It is not recursive, so a request put
    // to the same slot while the screen opens would otherwise lock against itself.
    mgShowScreen(screen, mode);
}

void mgScreenRequest(int32_t screen, int32_t mode)
{
    mgScreenRequestPut(&mgScreenChange, screen, mode);
}

// Returns true once for each flag that was set. The player count is read from the description only
// after the flag was seen, which works because mgGameStartReceived stores the description before
// it sets the flag.
bool mgStartRequestTake()
{
    {
        std::lock_guard<std::mutex> lock(mgStartMutex);
        if (!mgStartRequested) {
            return false;
        }
        mgStartRequested = 0;
    }
    std::lock_guard<std::recursive_mutex> lock(netglueDescriptionMutex);
    netPlayerCount = gameDescription.numPlayers;
    netGameLaunched = 1;
    return true;
}

void mgPostStatusText(const char* text)
{
    MgEventStatus record = {MG_EVENT_STATUS, {}};
    mgTextCopy(record.text, sizeof record.text, text);
    mgPut(record);
}

static void mgPostStatus(int32_t key)
{
    mgPostStatusText(langStrings[key]);
}

// A notice line of the room: " %s " of the text, then the room's name.
static void mgPostRoomNotice(int32_t key)
{
    uint16_t room[NETGLUE_GAME_NAME_CHARS];
    chatRoomName(room);
    MgEventChat record = {MG_EVENT_ROOM_CHAT, {}, MG_CHAT_NOTICE, mgMyClientId};
    int at = std::snprintf(record.text, sizeof record.text, " %s ", langStrings[key]);
    // A character of 256 or more becomes '?' so that the notice still appears; mgChatReceived
    // drops the whole line in that case.
    for (size_t i = 0; room[i] != 0 && at + 1 < int(sizeof record.text); ++i) {
        record.text[at++] = room[i] < 256 ? char(room[i]) : '?';
    }
    record.text[at] = '\0';
    mgPut(record);
}

static void mgPutUser(const char* name, uint32_t clientId)
{
    MgEventUser record = {MG_EVENT_USER, {}, clientId};
    mgTextCopy(record.name, sizeof record.name, name);
    mgPut(record);
}

void mgRoomRegistered(int32_t status, uint32_t clientId)
{
    // Both values count as success; any other status ends in chatRoomRegisterFailed after its
    // message.
    if (status == 0 || status == -2001) {
        chatRoomConnected();
        // Must be set before the notice, which is stamped with mgMyClientId as its sender.
        mgMyClientId = clientId;
        mgPutUser(PlayerName, clientId);
        mgPostRoomNotice(strHasJoined);
        mgScreenRequest(MG_CHANNEL_CHAT, MG_MODE_REPLACE);
        return;
    }
    switch (status) {
    case -2023:
    case -2000:
        mgPostStatus(strErrorUserAlreadyExists);
        break;
    case -2020:
        mgPostStatus(strErrorRoomFull);
        break;
    case -2008:
        mgPostStatus(strInvalidRoomPassword);
        break;
    default:
        mgPostStatus(strFailedToChat);
        break;
    }
    chatRoomRegisterFailed();
}

void mgUserListed(const char* name, uint32_t clientId)
{
    mgPutUser(name, clientId);
}

// Adds the same user record as mgUserListed, but also announces the arrival in the room.
void mgUserArrived(const char* name, uint32_t clientId)
{
    mgPutUser(name, clientId);
    mgPostRoomNotice(strHasJoined);
}

void mgUserDeparted(uint32_t clientId)
{
    mgPostRoomNotice(strHasLeft);
    mgPut(MgEventUserLeft{MG_EVENT_USER_LEFT, clientId});
}

void mgChatReceived(uint32_t senderId, int32_t isPrivate, int32_t, uint32_t length, const uint16_t* text)
{
    // Lines carrying this client's own id are left out, so the player's own text does not enter
    // the queue from here.
    if (senderId == mgMyClientId) {
        return;
    }
    MgEventChat record = {MG_EVENT_ROOM_CHAT, {}, isPrivate ? MG_CHAT_WHISPERED : MG_CHAT_PUBLIC, senderId};
    // The length is in bytes and a character takes two, so a length of 10 reads at most 5
    // characters, and fewer if a zero comes first.
    const uint32_t chars = std::min<uint32_t>(length / 2, MG_CHAT_CHARS);
    for (uint32_t i = 0; i < chars && text[i] != 0; ++i) {
        if (text[i] > 0xFF) {
            return; // a character that cannot be narrowed drops the line
        }
        record.text[i] = char(text[i]);
    }
    mgPut(record);
}

void mgPingReplyReceived(const NetAddress& address, uint32_t value)
{
    // Only the internet lobby's queue gets these replies; on the LAN they are ignored.
    if (mgLanMode) {
        return;
    }
    uint32_t word;
    // The first four address bytes are taken as they lie in memory, with no change of byte order;
    // whoever compares the word must do the same.
    std::memcpy(&word, address.bytes, 4);
    mgPut(MgEventPing{MG_EVENT_PING, word, netAddressPort(address), value});
}

// Puts one record per player row, each with its index and the row total: three players give
// indexes 0 to 2, all with a total of 3. The queue stays locked throughout, so records from other
// threads cannot fall between the rows. With no players nothing is put, but netPlayerCount still
// becomes 0.
void mgRowsPut(MsgQueue* queue, uint16_t type)
{
    std::lock_guard<std::recursive_mutex> description(netglueDescriptionMutex);
    msgQueueLock(queue);
    const int32_t rows = std::min<int32_t>(gameDescription.numPlayers, NETGLUE_MAX_ROWS);
    for (int32_t index = 0; index < rows; ++index) {
        const PlayerRow& row = gameDescription.playerRows[index];
        // The local player is found by address, since a row's position can differ between
        // descriptions. If no row matches, the index and colours keep their earlier values.
        if (netglueAddressSame(row.address, netglueMyAddress)) {
            netMyPlayerIndex = index;
            PlayerBaseColor = row.baseColor;
            PlayerStripeColor = row.stripeColor;
            ColorsPicked = int32_t(row.colorsPicked);
        }
        MgEventRow record = {type, {}, row.baseColor, row.stripeColor, row.colorsPicked, row.race, uint32_t(index),
                             uint32_t(rows)};
        std::memcpy(record.name, row.name, sizeof row.name);
        msgQueuePut(queue, &record, sizeof record);
    }
    netPlayerCount = rows;
    msgQueueUnlock(queue);
}

void mgPostPlayerRows()
{
    mgRowsPut(&mgEventQueue, MG_EVENT_PLAYER_ROW);
}

void mgChatPacketPut(MsgQueue* queue, const uint8_t* packet, uint32_t size)
{
    if (packet == nullptr || size < NETCMD_CHAT_MIN_SIZE) {
        return;
    }
    const uint32_t recipients = netcmdRead16(packet + 28);
    // A line is private to this player only if its mask holds exactly this player's bit. For index
    // 2 that is 1 << 2 = 4; a mask of 6 also names player 1 and counts as a general line. The
    // range test comes first because a negative shift is undefined.
    const bool mine = netMyPlayerIndex >= 0 && netMyPlayerIndex < NETGLUE_MAX_ROWS &&
                      recipients == (1u << netMyPlayerIndex);
    MgEventChat record = {MG_EVENT_GAME_CHAT, {}, mine ? 2u : 1u, netcmdRead16(packet + 2)};
    int32_t n = 0;
    // Each character takes two bytes, so at + 1 must lie inside the packet too; a lone last byte
    // is ignored.
    for (uint32_t at = NETCMD_CHAT_TEXT_OFFSET; at + 1 < size && n < MG_CHAT_CHARS; at += 2) {
        const uint16_t unit = netcmdRead16(packet + at);
        if (unit == 0) {
            break;
        }
        record.text[n++] = unit <= 0xFF ? char(unit) : '?';
    }
    // Locks the queue it was given rather than using mgPut, which always writes to mgEventQueue.
    msgQueueLock(queue);
    msgQueuePut(queue, &record, sizeof record);
    msgQueueUnlock(queue);
}

void mgPostGameChat(const uint8_t* packet, uint32_t size)
{
    mgChatPacketPut(&mgEventQueue, packet, size);
}

void mgGameDissolved()
{
    if (mgLanMode) {
        lgGameDissolved();
    } else {
        mgPut(MgEventPlain{MG_EVENT_DISSOLVED});
    }
}

static void mgPutGame(uint16_t type, const GameListing& listing)
{
    MgEventGame record = {type, listing};
    mgPut(record);
}

void mgGameAdded(const GameListing& listing)
{
    mgPutGame(MG_EVENT_GAME_ADDED, listing);
}

void mgGameRemoved(const GameListing& listing)
{
    mgPutGame(MG_EVENT_GAME_REMOVED, listing);
}

void mgGameChanged(const GameListing& listing)
{
    mgPutGame(MG_EVENT_GAME_CHANGED, listing);
}

void mgChatDisconnected()
{
    if (!mgLanMode) {
        mgPut(MgEventPlain{MG_EVENT_CONNECTION_LOST});
    }
}

void mgKickedOut()
{
    mgPut(MgEventPlain{MG_EVENT_KICKED});
}

void mgJoinGranted()
{
    mgPostStatus(strJoinRequestGranted);
    // The set-up state is written before the screen is requested, so the wait screen opens with
    // this machine already marked as a joined player and not the captain.
    mgInGameSetup = 1;
    netIsCaptainBeforeStart = 0;
    netglueChatLimit = 0; // a limit of an earlier game set-up ends with it
    netCaptainIndex = 0;
    mgScreenRequest(MG_PLAYER_WAIT, MG_MODE_REPLACE);
}

void mgJoinDenied()
{
    mgPostStatus(strJoinRequestDenied);
}

void mgGameCreated()
{
    mgPostStatus(strCreatedGame);
    // The mirror of mgJoinGranted: this machine is the captain, in row 0, and its player rows are
    // posted at once.
    netIsCaptainBeforeStart = 1;
    mgInGameSetup = 1;
    netglueChatLimit = 0;
    netCaptainIndex = 0;
    mgScreenRequest(MG_CAPTAIN_WAIT, MG_MODE_REPLACE);
    mgPostPlayerRows();
}

void mgGameExists()
{
    mgPostStatus(strErrorGameAlreadyExists);
    mgPostStatus(strHitCancelContinue);
}

void mgShowConnectingScreen()
{
    mgScreenRequest(MG_CONNECTING, MG_MODE_REPLACE);
}

// Returns 1 only when the start was accepted. A refusal returns 0 and leaves the current
// description, player index and start flag untouched.
int32_t mgGameStartReceived(const uint8_t* bytes, uint32_t size)
{
    // The size must match exactly, because netglueDescriptionDecode is given no length to check
    // against.
    if (size != NETGLUE_DESCRIPTION_BYTES) {
        boreaLogPrint("mgGameStartReceived: a start of %u bytes refused", unsigned(size));
        return 0;
    }
    GameDescription received;
    netglueDescriptionDecode(bytes, &received);
    int32_t mine = -1;
    for (int32_t row = 0; row < received.numPlayers; ++row) {
        if (netglueAddressSame(received.playerRows[row].address, netglueMyAddress)) {
            mine = row;
            break;
        }
    }
    // Without a row of its own this machine has no player index to start with, so the start is
    // refused and the addresses are logged for comparison.
    if (mine < 0) {
        char text[64];
        netglueAddressText(text, sizeof text, netglueMyAddress);
        boreaLogPrint("Fatal: my address not found in game received msg\n");
        boreaLogPrint("Fatal: my address %s", text);
        boreaLogPrint("Fatal: %d Other addresses ", int(received.numPlayers));
        for (int32_t row = 0; row < received.numPlayers; ++row) {
            netglueAddressText(text, sizeof text, received.playerRows[row].address);
            boreaLogPrint("%s\n", text);
        }
        return 0;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(netglueDescriptionMutex);
        // The backup has to come before the assignment that overwrites the description. The new
        // index is stored under the same lock, so a reader holding it cannot pair the new rows
        // with the old index.
        netglueDescriptionBackup();
        gameDescription = received;
        netMyPlayerIndex = mine;
    }
    // Set last, once the new description is complete, since mgStartRequestTake may act on the flag
    // immediately.
    std::lock_guard<std::mutex> lock(mgStartMutex);
    mgStartRequested = 1;
    return 1;
}

void mgServiceDown()
{
    mgPostStatus(strQorOffline);
    mgPostStatus(strServerDown);
    mgPostStatus(strHitCancelContinue);
}

void mgDirectoryFailed()
{
    mgPostStatus(strFailedToConnectToDirServer);
}

void mgFactoryFailed()
{
    mgPostStatus(strFailedToStartRoutingServer);
    mgPostStatus(strHitCancelContinue);
}

void mgChatConnectFailed()
{
    mgPostStatus(strFailedToChat);
    mgPostStatus(strHitCancelContinue);
    mgCancelScreen = MG_CHANNEL_CHAT;
}
