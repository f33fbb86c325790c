// Captaincy: when the captain falls silent the other machines agree on a
// successor without losing a sync packet.  They propose candidates in the
// fixed order 1, 2, 3, ...; the first candidate that hears its own proposal
// pauses everyone, collects how far each machine has executed, and either
// takes the role or hands it to the machine that executed the most; the new
// captain re-sends what the others missed.  Main thread; the glue's thread
// only queues captaincy packets.  Steps go to "captaincylog.txt" while the
// network log is on.
//
// Captaincy packet (type 0xCA00), 28 bytes, 60 with the status block:
//   0 u16 type  2 u16 sender  4 u32 value  8-19 zero  20 u16 0  22 u16 0
//  24 u16 kind in bits 0-6, bit 7: the status block follows  26 u16 0
//  28 8 x s32 the next expected sync packet number of players 0-7
// Kinds: 0 captain leaves (value: its index), 1 proposal (the proposed
// player), 2 pause (the organiser), 3 pause acknowledgement (the sender's
// next expected number), 4 be captain (the sender; statuses attached),
// 5 new captain (its index).  Kinds 0, 2 and 5 are taken only from the
// player their value names, kind 4 only from the organiser of the pause;
// any other kind is logged and dropped.
#pragma once
#include <cstdint>

constexpr uint32_t CAPTAIN_PACKET_SIZE = 28;
constexpr uint32_t CAPTAIN_PACKET_STATUS_SIZE = 60;

enum : int32_t {
    CAPTAIN_NORMAL,
    CAPTAIN_WAIT_FOR_PROPOSALS,
    CAPTAIN_GOT_PROPOSAL_FOR_ME,
    CAPTAIN_WAIT_FOR_PAUSE_ACKS,
    CAPTAIN_PAUSED,
};
enum : int32_t {
    CAPTAIN_EVENT_CAPTAIN_SILENT = 1,
    CAPTAIN_EVENT_NO_VOLUNTEER,
    CAPTAIN_EVENT_PAUSE_ACKS_OVER,
    CAPTAIN_EVENT_CAPTAIN_LEFT,
    CAPTAIN_EVENT_PROPOSAL,
    CAPTAIN_EVENT_PAUSE,
    CAPTAIN_EVENT_PAUSE_ACK,
    CAPTAIN_EVENT_BE_CAPTAIN,
    CAPTAIN_EVENT_NEW_CAPTAIN,
    CAPTAIN_EVENT_PACKET_EXECUTED,
};

// Per game: the protocol's state, read by the game view and tests.
extern int32_t captainState;
extern int32_t captainNextCandidate;
extern int32_t captainSyncStatus[8];
extern int32_t captainTransferInProgress;
// Set by the command-line packet playback: the protocol does nothing.
extern int32_t captainDisabled;

// At the start of a multiplayer game.
void captainGameStart();
// Every universe step: polls the timers, then handles the queued packets.
void captainPacketsProcess();
// After each executed sync packet.
void captainNetworkTrouble();
// At game end the captain says it leaves.
void captainGameEnded();
// One captaincy packet (size checked here).
void captainPacketHandle(const uint8_t* packet, uint32_t size);
void captainStateMachine(int32_t event, int32_t from, int32_t value, const int32_t* statuses);
// A log line (200 characters at most): the debug output, the message list
// when toScreen is set, "captaincylog.txt" while the network log is on.
void captainLog(int32_t toScreen, const char* format, ...) __attribute__((format(printf, 2, 3)));
void captainLogOpen();

