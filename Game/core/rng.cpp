// Random streams: a subtract-with-borrow sequence (lag 3, constant 18) added
// to a linear congruential sequence, all modulo 2^32.
#include "core/rng.h"

#include <array>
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
// Held around every access to the shared stream's record, per program.
static std::mutex rngSharedLock;

// The lock an access to the stream needs: the shared stream's, or none.
static std::unique_lock<std::mutex> rngGuard(int stream)
{
    if (stream == RNG_SHARED_STREAM) {
        return std::unique_lock(rngSharedLock);
    }
    return {};
}

static RandomStream* rngStream(int stream)
{
    if (stream < 0 || stream >= RNG_STREAMS) {
        debugFatalExitf(nullptr, 0, "There is no random stream %d.", stream);
    }
    return &rngStreams[stream];
}

uint32_t rngNext(int stream)
{
    RandomStream* s = rngStream(stream);
    auto guard = rngGuard(stream);
    uint32_t sum = s->x + s->borrow;
    uint32_t t;
    if (s->y > sum) {
        t = s->y - sum;
        s->borrow = 0;
    } else {
        t = sum - s->y - 18u;
        s->borrow = 1;
    }
    s->lcg = s->lcg * 69069u + 1013904243u;
    s->x = s->y;
    s->y = s->z;
    s->z = t;
    return t + s->lcg;
}

void rngStreamReset(int stream)
{
    RandomStream* s = rngStream(stream);
    auto guard = rngGuard(stream);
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
    auto guard = rngGuard(stream);
    *x = s->x;
    *y = s->y;
    *z = s->z;
    *borrow = s->borrow;
    *lcg = s->lcg;
}

void rngStateSet(int stream, uint32_t x, uint32_t y, uint32_t z, uint32_t borrow, uint32_t lcg)
{
    RandomStream* s = rngStream(stream);
    auto guard = rngGuard(stream);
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
