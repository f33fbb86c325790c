// The universe task and tick: the cooperative task that decides when the
// universe advances (once per run in single player and skirmish, two ticks
// per executed sync packet in a network game, a recording or a playback) and
// drives the level-load states of a network game; the tick itself, which
// advances universe time by exactly 1/16 s and runs the simulation's steps in
// their fixed order; and the universe's start-up, reset, clear and shut-down.
// Main thread only.
#pragma once
#include <cstdint>

#include "render/camera.h"

// Length of a universe tick in seconds.
constexpr float UNIV_TICK_SECONDS = 1.0f / 16.0f;

// Level-load states of a network game.
enum : int32_t {
    UNIV_LOAD_IDLE = 0,
    UNIV_LOAD_START = 1,
    UNIV_LOAD_DOWNLOADING = 2,
    UNIV_LOAD_START_GAME = 4,
    UNIV_LOAD_LOADED = 5,
};

// The game state below back to no game (univLevelLoadState, the recording
// request), and the mission state (univPausedByScript, univFastForward) back
// to a mission that has not begun: both at program start (mainProgramStart)
// and, once game end and the campaign's next mission are built, at the end of every
// game and mission; tests run them between cases.
void univGameReset();
void univMissionReset();

// Set to 1 by the network game start, to 0 by the network reset.
extern int32_t univLevelLoadState;
// Set by the interface: the packet recording starts at the end of the next task run.
extern int32_t univRecordingRequest;
// Set while the player has paused a single-player or skirmish game: the
// universe does not advance and no order goes out.
extern int32_t univPaused;
// Set by mission scripts: while it is set the tick steps no orders and
// updates ships only at the end of the tick.
extern int32_t univPausedByScript;
// The universe task's fast-forward flag; a letterbox sliding in clears it.
extern int32_t univFastForward;
// Raised while the universe is being cleared.
extern int32_t univClearingUniverse;
// The universe's camera, set up at distance 5000.
extern Camera univCamera;

// Tunables of the tick, with their defaults.
extern int32_t REGROW_RESOURCES_CHECK_RATE;  // 255
extern int32_t REGROW_RESOURCES_CHECK_FRAME; // 86
extern int32_t regenerateRUrate;             // 255
extern int32_t regenerateRUsIfUnder;         // 400
extern int32_t regenerateRUs;                // 25

// The task function (period 1/16 s); never returns.
void univTask();
// Task runs that did work since program start; paces the draw-list refreshes.
int32_t univTaskTicks();
// One universe tick of step seconds; 1 when this tick ended the game (the
// caller must not tick again), else 0.
int32_t univTickUpdate(float step);
// Called after every universe tick, for programs that watch each one (the
// headless network node writes the digest of every tick); null: none.
using UnivTickObserver = void (*)();
void univTickObserverSet(UnivTickObserver observer);

// Program start-up of the universe, right before its task is launched.
void univModuleInit();
// Program shut-down of the universe.
void univModuleClose();
// Resets the universe record for a new game (the universe was cleared before).
void univStateInit();
// End of a game: orders, pings, factories and players released, the universe
// cleared, the ready handshake of a network game forgotten.
void univTearDownGame();
// An empty hook called at the end of a game.
void univGameEndHook();
// No players; the universe camera set up.
void univCameraAndPlayersInit();
// Deletes the players' computer players and forgets their motherships.
void univPlayersRelease();
// Resource injections of a multiplayer game: the periodic amount or the
// lump sum to every player still in the game.
void univInjectResources();
void univInjectLumpSum();
