// Random streams: 25 independent deterministic streams, each reserved for one
// area of the game (stream 10: the universe simulation and orders, which must
// stay in lockstep; 6: the computer players; the others: effects, sound,
// trails and the interface).  The stream number is the first argument of
// every call.  Main thread only, except RNG_SHARED_STREAM: the sound output
// thread draws its effect noise from it, so every call on that stream is
// safe beside the main thread's (draws, resets, saved states alike).
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int RNG_STREAMS = 25;
// The stream that a thread other than the main thread may use.
constexpr int RNG_SHARED_STREAM = 2;
// The computer players' stream.
constexpr int RNG_COMPUTER_PLAYER_STREAM = 6;
// The stream of the universe simulation and the orders: every machine draws
// from it in the same order, so it is drawn only inside the universe tick and
// the commands that every machine executes.
constexpr int RNG_UNIVERSE_STREAM = 10;
// Bytes of one stream's saved record: x, y, z, borrow, lcg as u32 little-endian.
constexpr size_t RNG_STATE_BYTES = 20;

struct RandomStream {
    uint32_t x, y, z; // the last three subtract-with-borrow values, oldest first
    uint32_t borrow;  // 0 or 1
    uint32_t lcg;     // linear congruential state
};
static_assert(sizeof(RandomStream) == RNG_STATE_BYTES, "a stream is five words");

// The next number of the stream.
uint32_t rngNext(int stream);
// Puts the stream back to its initial state.
void rngStreamReset(int stream);
// Resets all 25 streams (at system start and at every game start).
void rngAllReset();
// Nothing to release; the streams' shutdown step.
void rngClose();
// Advances the stream by as many steps as the current second (UTC, 0..59).
void rngStreamClockStir(int stream);
void rngStateGet(int stream, uint32_t* x, uint32_t* y, uint32_t* z, uint32_t* borrow, uint32_t* lcg);
void rngStateSet(int stream, uint32_t x, uint32_t y, uint32_t z, uint32_t borrow, uint32_t lcg);
// The stream's record as saved (RNG_STATE_BYTES), and read back from saved
// bytes; a record of another size is refused (false).
void rngStateEncode(int stream, uint8_t* out);
bool rngStateDecode(int stream, const uint8_t* bytes, size_t length);
// A saved game's streams: 25 block chunks of RNG_STATE_BYTES, stream 0
// first.  The load takes all 25 or, when the file is refused part-way,
// changes none.
void rngStateSave();
void rngStateLoad();
