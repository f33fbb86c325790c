// What the files of the network command layer share among themselves
// (netcmd.cpp, netcmdsync.cpp, netcmddrop.cpp); no other module includes it.
#pragma once
#include <cstdint>
#include <mutex>

#include "net/netcmd.h"

// A command packet under construction: the exact size of its code's row,
// from the game heap; put* write little-endian at the cursor.
struct NetcmdBuilder {
    uint8_t* packet;
    uint32_t size;
    uint32_t at;
};
NetcmdBuilder netcmdBuilderBegin(uint32_t size, uint8_t code);
void netcmdPut8(NetcmdBuilder* builder, uint8_t value);
void netcmdPut16(NetcmdBuilder* builder, uint16_t value);
void netcmdPut32(NetcmdBuilder* builder, uint32_t value);
// Sends the packet to the captain and releases it.
void netcmdBuilderSend(NetcmdBuilder* builder);

// True while a command must travel as a packet (network game, or a game
// recorded as a one-player network game).
bool netcmdRoutesPackets();

// Main-thread module state of the sync check that the executor and the
// drop module share.
void netcmdSyncStateReset();
void netcmdDropStateReset();

// Size checks of received fixed-size packets: true when size covers the type.
uint32_t netcmdPacketMinSize(uint16_t type, const uint8_t* packet, uint32_t size);

// Held by the resend store's put and by the whole answer to a resend request.
extern std::recursive_mutex netcmdResendStoreMutex;
