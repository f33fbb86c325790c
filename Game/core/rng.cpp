// Random streams: a subtract-with-borrow sequence (lag 3, constant 18) added
// to a linear congruential sequence, all modulo 2^32.
#include "core/rng.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <mutex>

#include "core/debug.h"
#include "core/sgchunk.h"
#include "platform/wallclock.h"

constexpr RandomStream RNG_INITIAL{521288629u, 362436069u, 1613801u, 1u, 1131199209u};

static constexpr std::array<RandomStream, RNG_STREAMS> rngInitialStreams()
{
    std::array<RandomStream, RNG_STREAMS> streams{};
    streams.fill(RNG_INITIAL);
    return streams;
}

// The 25 streams, per program: reset at system start and every game start.
static std::array<RandomStream, RNG_STREAMS> rngStreams = rngInitialStreams();
// Held around every draw from the shared stream, and around every reset and
// state get or set of any stream: those are rare, so they take it without
// asking which stream they touch.  Per program.
static std::mutex rngSharedLock;

static RandomStream* rngStream(int stream)
{
    if (stream < 0 || stream >= RNG_STREAMS) {
        debugFatalExitf(nullptr, 0, "There is no random stream %d.", stream);
    }
    return &rngStreams[stream];
}

// One step of the stream: the next subtract-with-borrow value plus the next
// linear congruential value.
static uint32_t rngStep(RandomStream* s)
{
    const uint32_t sum = s->x + s->borrow;
    const uint32_t y = s->y;
    const uint32_t borrow = y > sum ? 0u : 1u;
    const uint32_t t = borrow == 0 ? y - sum : sum - y - 18u;
    const uint32_t lcg = s->lcg * 69069u + 1013904243u;
    // The lag window moves down one place: y and z become x and y, as one
    // word (plain assignments make compilers pack the four stores of x, y, z
    // and borrow into one vector store, built with shuffles).
    static_assert(offsetof(RandomStream, z) == offsetof(RandomStream, y) + 4 &&
                      offsetof(RandomStream, y) == offsetof(RandomStream, x) + 4,
                  "the lag window's words lie in a row");
    uint64_t window;
    std::memcpy(&window, &s->y, sizeof window);
    std::memcpy(&s->x, &window, sizeof window);
    s->z = t;
    s->borrow = borrow;
    s->lcg = lcg;
    return t + lcg;
}

// The shared stream's draw, apart from the others' so that theirs takes no
// lock and builds no guard.
[[gnu::noinline]] static uint32_t rngSharedNext(RandomStream* s)
{
    const std::lock_guard guard(rngSharedLock);
    return rngStep(s);
}

uint32_t rngNext(int stream)
{
    RandomStream* s = rngStream(stream);
    if (stream == RNG_SHARED_STREAM) {
        return rngSharedNext(s);
    }
    return rngStep(s);
}

void rngStreamReset(int stream)
{
    RandomStream* s = rngStream(stream);
    const std::lock_guard guard(rngSharedLock);
    *s = RNG_INITIAL;
}

void rngAllReset()
{
    for (int i = 0; i < RNG_STREAMS; ++i) {
        rngStreamReset(i);
    }
}

void rngClose()
{
}

void rngStreamClockStir(int stream)
{
    for (int steps = platUtcSecond(); steps > 0; --steps) {
        rngNext(stream);
    }
}

void rngStateGet(int stream, uint32_t* x, uint32_t* y, uint32_t* z, uint32_t* borrow, uint32_t* lcg)
{
    const RandomStream* s = rngStream(stream);
    const std::lock_guard guard(rngSharedLock);
    *x = s->x;
    *y = s->y;
    *z = s->z;
    *borrow = s->borrow;
    *lcg = s->lcg;
}

void rngStateSet(int stream, uint32_t x, uint32_t y, uint32_t z, uint32_t borrow, uint32_t lcg)
{
    RandomStream* s = rngStream(stream);
    const std::lock_guard guard(rngSharedLock);
    *s = RandomStream{x, y, z, borrow, lcg};
}

static void rngWordPut(uint8_t* p, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        p[i] = uint8_t(value >> (8 * i));
    }
}

static uint32_t rngWordGet(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void rngStateEncode(int stream, uint8_t* out)
{
    uint32_t words[5];
    rngStateGet(stream, &words[0], &words[1], &words[2], &words[3], &words[4]);
    for (int i = 0; i < 5; ++i) {
        rngWordPut(out + 4 * i, words[i]);
    }
}

bool rngStateDecode(int stream, const uint8_t* bytes, size_t length)
{
    if (length != RNG_STATE_BYTES) {
        return false;
    }
    rngStateSet(stream, rngWordGet(bytes), rngWordGet(bytes + 4), rngWordGet(bytes + 8), rngWordGet(bytes + 12),
                rngWordGet(bytes + 16));
    return true;
}

void rngStateSave()
{
    for (int stream = 0; stream < RNG_STREAMS; ++stream) {
        uint8_t bytes[RNG_STATE_BYTES];
        rngStateEncode(stream, bytes);
        sgBlockWrite(bytes, int32_t(RNG_STATE_BYTES));
    }
}

void rngStateLoad()
{
    uint8_t bytes[RNG_STREAMS][RNG_STATE_BYTES];
    for (auto& record : bytes) {
        sgBlockReadInto(record, int32_t(RNG_STATE_BYTES));
    }
    if (sgReadFailed()) {
        return;
    }
    for (int stream = 0; stream < RNG_STREAMS; ++stream) {
        rngStateDecode(stream, bytes[stream], RNG_STATE_BYTES);
    }
}
