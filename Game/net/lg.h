// LAN lobby: its event queue and task, and the entry functions through which
// the glue's service thread hands it LAN advertisements and game events.
#pragma once
#include <cstdint>

#include "core/msgqueue.h"

struct Region;

constexpr uint32_t LG_EVENT_QUEUE_BYTES = 50000;
// Waiting records beyond which advertisements are dropped.
constexpr uint32_t LG_INTAKE_LIMIT = 100;

enum LgEventType : uint16_t {
    LG_EVENT_USER_AD = 1,
    LG_EVENT_GAME_AD = 2,
    LG_EVENT_CHAT_AD = 3,
    LG_EVENT_STATUS = 5,
    LG_EVENT_PLAYER_ROW = 6,
    LG_EVENT_GAME_CHAT = 7,
    LG_EVENT_DISSOLVED = 8,
};

// The LAN lobby's queue; an advertisement's record is its type and the datagram.
extern MsgQueue lgEventQueue;
// The LAN session has been started (the user advertises itself).
extern int32_t lgSessionActive;

// ---- entry functions of the service thread ----------------------------------

// A LAN advertisement datagram: nothing once a game has been started; dropped
// beyond the intake limit, or when its size does not match its kind.
void lgAdvertisementReceived(const uint8_t* datagram, int32_t size);
void lgPostStatusText(const char* text);
void lgPostPlayerRows();
void lgPostGameChat(const uint8_t* packet, uint32_t size);
void lgGameDissolved();
void lgJoinGranted();
void lgJoinDenied();
// A LAN screen-change request for lgTask.
void lgScreenRequest(int32_t screen, int32_t mode);

// ---- task, start-up, screens ------------------------------------------------

// One run of the LAN lobby's task (tests run it one step at a time).
void lgTaskStep();
// Acquires the LAN fonts, makes the queue and launches the task (every
// 0.25 s), paused.
void lgStartup();
void lgShutdown();
// Enters the LAN lobby: its login screen, or (returning after a LAN game)
// its chat screen with the session active.
void lgEnterScreens(int32_t returning);
// Leaves it: the task paused, the advertisements stopped, every lobby screen closed.
void lgLeaveScreens();

// The done button of the option pages in the LAN lobby (the internet
// lobby's hands over to it).
struct FibAtom;
void LG_CreateGameNow(const char* name, FibAtom* atom);
// The game whose details the LAN lobby shows is forgotten (the option pages
// are left).
void lgViewedGameForget();
