// The LAN lobby's entry functions for the glue's service thread: each packs
// its event into a record of lgEventQueue, or sets a request under its mutex.
#include "Win32/borealog.h"
#include "core/lang.h"
#include "net/lg.h"
#include "net/mg.h"
#include "net/mglocal.h"
#include "net/net.h"

#include <cstring>

// Turns calls from the service thread into records and requests that the main thread picks up
// later. Advertisements are filtered by start state, queue depth, kind and size before they are
// queued; status lines, player rows, game chat and a dissolved game are queued without those
// checks. The records built here open with a two-byte event type. Screen changes travel outside
// the queue, so nothing here orders them against queued records.
MsgQueue lgEventQueue;

void lgScreenRequest(int32_t screen, int32_t mode)
{
    mgScreenRequestPut(&lgScreenChange, screen, mode);
}

// The record of an advertisement: its LAN event type, then the datagram.
static void lgPutAdvertisement(uint16_t type, const uint8_t* datagram, size_t size)
{
    // Sized for a game advertisement, so size may not exceed LAN_AD_GAME_BYTES. The caller must
    // hold the queue's lock.
    uint8_t record[2 + LAN_AD_GAME_BYTES];
    std::memcpy(record, &type, 2);
    std::memcpy(record + 2, datagram, size);
    msgQueuePut(&lgEventQueue, record, uint32_t(2 + size));
}

void lgAdvertisementReceived(const uint8_t* datagram, int32_t size)
{
    {
        // The inner block drops mgStartMutex before the queue is locked, so the two are not held
        // together here.
        std::lock_guard<std::mutex> lock(mgStartMutex);
        if (mgStartRequested || netGameLaunched) {
            return;
        }
    }
    msgQueueLock(&lgEventQueue);
    // At exactly LG_INTAKE_LIMIT records one more is still taken. The lock is kept from this count
    // to the put, so no other thread that locks the queue can add in between.
    if (lgEventQueue.recordCount > LG_INTAKE_LIMIT) {
        msgQueueUnlock(&lgEventQueue);
        boreaLogPrint("Warning: Lan Thread Transfer Q over high water mark %d...discarding\n", int(LG_INTAKE_LIMIT));
        return;
    }
    // The kind is little-endian: bytes 2, 0, 0, 0 give 2. A datagram shorter than the head gets
    // UINT32_MAX, and its bytes are not read.
    const uint32_t kind = size >= int32_t(LAN_AD_HEAD_BYTES) ? uint32_t(datagram[12] | datagram[13] << 8 |
                                                                         datagram[14] << 16 | uint32_t(datagram[15]) << 24)
                                                             : UINT32_MAX;
    static const struct {
        uint32_t kind;
        size_t size;
        uint16_t type;
    } kinds[] = {{LAN_AD_USER, LAN_AD_USER_BYTES, LG_EVENT_USER_AD},
                 {LAN_AD_GAME, LAN_AD_GAME_BYTES, LG_EVENT_GAME_AD},
                 {LAN_AD_CHAT, LAN_AD_CHAT_BYTES, LG_EVENT_CHAT_AD}};
    const char* warning = "Warning: Unknown lan advertisement received...discarding\n";
    for (const auto& row : kinds) {
        if (row.kind == kind) {
            if (size_t(size) == row.size) {
                lgPutAdvertisement(row.type, datagram, row.size);
                warning = nullptr;
            } else {
                warning = "Warning: Invalid size of lan advertisement...discarding\n";
            }
        }
    }
    msgQueueUnlock(&lgEventQueue);
    if (warning != nullptr) {
        boreaLogPrint("%s", warning);
    }
}

void lgPostStatusText(const char* text)
{
    uint8_t record[2 + MG_STATUS_BYTES] = {};
    const uint16_t type = LG_EVENT_STATUS;
    std::memcpy(record, &type, 2);
    mgTextCopy(reinterpret_cast<char*>(record + 2), MG_STATUS_BYTES, text);
    msgQueueLock(&lgEventQueue);
    msgQueuePut(&lgEventQueue, record, sizeof record);
    msgQueueUnlock(&lgEventQueue);
}

void lgPostPlayerRows()
{
    mgRowsPut(&lgEventQueue, LG_EVENT_PLAYER_ROW);
}

void lgPostGameChat(const uint8_t* packet, uint32_t size)
{
    mgChatPacketPut(&lgEventQueue, packet, size);
}

void lgGameDissolved()
{
    // The type alone is the record: two bytes, the least that mgQueueDrain passes to a handler.
    const uint16_t type = LG_EVENT_DISSOLVED;
    msgQueueLock(&lgEventQueue);
    msgQueuePut(&lgEventQueue, &type, sizeof type);
    msgQueueUnlock(&lgEventQueue);
}

void lgJoinGranted()
{
    lgPostStatusText(langStrings[strJoinRequestGranted]);
    mgInGameSetup = 1;
    netIsCaptainBeforeStart = 0;
    netCaptainIndex = 0;
    // Requested last, when the set-up state that goes with the waiting screen is already written.
    lgScreenRequest(MG_LPLAYER_WAIT, MG_MODE_REPLACE);
}

void lgJoinDenied()
{
    lgPostStatusText(langStrings[strJoinRequestDenied]);
}
