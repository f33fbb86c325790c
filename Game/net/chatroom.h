// Chat-room connection: the state machine that finds, creates and connects
// to a chat room's routing server through the glue.  Stands in until the
// module is built.
#pragma once
#include <cstdint>

// Registration with the room succeeded, or was refused (service thread).
void chatRoomConnected();
void chatRoomRegisterFailed();
// Cancel on the Connecting screen: idle.
void chatRoomCancel();
// The room connection closed (service thread).
void chatRoomClosed();
// Joins the named room (UTF-16 name and description).
void chatRoomJoin(const uint16_t* name, const uint16_t* description);
