// Chat-room connection: the state machine that finds a chat room in the
// directory (or chooses one), creates it through a factory when it is not
// there, connects to its routing server and registers, posting each step as
// a status line of the Connecting screen.  The lobby starts requests on the
// main thread; the glue reports on its thread, one reply at a time.
#pragma once
#include <atomic>
#include <cstdint>

enum ChatRoomState : int32_t {
    CHAT_ROOM_IDLE = -1,
    CHAT_ROOM_LOOKING_UP = 3,
    CHAT_ROOM_CONNECTING = 4,
    CHAT_ROOM_CONNECTED = 5,
    CHAT_ROOM_CREATING = 7,
    CHAT_ROOM_CHOOSING = 8,
    CHAT_ROOM_RESERVED = 30,
};
extern std::atomic<int32_t> chatRoomState;

// The room's password (UTF-16, empty: none) and whether a room being created
// is password protected.
constexpr int32_t CHAT_ROOM_PASSWORD_CHARS = 32;
void chatRoomPasswordSet(const uint16_t* password, int32_t isProtected);

// ---- started by the lobby (main thread) -----------------------------------

// After a login: clears the password; 1 (busy) unless idle, else chooses a
// room from a new directory listing, 0.
int32_t chatRoomAutoJoin();
// Joins the named room (UTF-16 name and description); 1 (busy, and nothing
// changes) unless idle.
int32_t chatRoomJoin(const uint16_t* name, const uint16_t* description);
// Creates the named room.
void chatRoomCreate(const uint16_t* name, const uint16_t* description);
// Cancel on the Connecting screen: idle.
void chatRoomCancel();

// ---- reported by the glue (service thread) ---------------------------------

// A listing refreshed the room array: while choosing, the room picked.
void chatRoomDirectoryUpdated();
// Whether the stored room name is in the room array.
void chatRoomFound(int32_t found);
// The result of starting a routing server for a new room.
void chatRoomCreateReply(int32_t status);
// Registration with the room succeeded, or was refused.
void chatRoomConnected();
void chatRoomRegisterFailed();
// The room connection closed.
void chatRoomClosed();
// The routing server's answer to creating this machine's game object.
void chatRoomGameCreateReply(int32_t status);

// The row of the room array that automatic joining picks (the caller holds
// the array's lock), or -1: rooms for automatic joining that are not password
// protected, first of this language with a client count in the preferred
// range, then of this language, then any.
int32_t chatRoomPick();
