// What the lobbies' files share among themselves.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/msgqueue.h"

// Copies a text (null: empty) into a field, cut and ended within it.
void mgTextCopy(char* out, size_t capacity, const char* text);
// Takes a pending screen-change request of the internet lobby: false when none.
bool mgScreenRequestTake(int32_t* screen, int32_t* mode);
// Queues one player-row record of type per row of the description (the
// rows' own effects on this machine's player index, colours and count
// included), under the queue's lock.
void mgRowsPut(MsgQueue* queue, uint16_t type);
// Queues the game-chat record of a chat packet.
void mgChatPacketPut(MsgQueue* queue, const uint8_t* packet, uint32_t size);
