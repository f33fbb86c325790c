// Counts the numbers drawn from a random stream since a mark, against a copy
// of the stream: the mark's state is stepped until it reaches the state the
// stream has now.  Tables that draw check their exact count of draws.
#pragma once
#include <cstdint>

#include "core/rng.h"

class StreamDraws {
public:
    explicit StreamDraws(int stream = 10) : stream(stream) { mark(); }
    // Starts counting from the stream's state now.
    void mark() { rngStateGet(stream, &marked.x, &marked.y, &marked.z, &marked.borrow, &marked.lcg); }
    // The draws since the mark; -1 when more than limit (the stream was reset
    // or moved some other way).  The stream is left as it was.
    int count(int limit = 100000) const
    {
        RandomStream now{};
        rngStateGet(stream, &now.x, &now.y, &now.z, &now.borrow, &now.lcg);
        rngStateSet(stream, marked.x, marked.y, marked.z, marked.borrow, marked.lcg);
        int draws = 0;
        while (!same(now) && draws <= limit) {
            rngNext(stream);
            ++draws;
        }
        rngStateSet(stream, now.x, now.y, now.z, now.borrow, now.lcg);
        return draws <= limit ? draws : -1;
    }
    // The next numbers the stream gives after the mark, without drawing them.
    uint32_t peek(int index) const
    {
        RandomStream now{};
        rngStateGet(stream, &now.x, &now.y, &now.z, &now.borrow, &now.lcg);
        rngStateSet(stream, marked.x, marked.y, marked.z, marked.borrow, marked.lcg);
        uint32_t value = 0;
        for (int i = 0; i <= index; ++i) {
            value = rngNext(stream);
        }
        rngStateSet(stream, now.x, now.y, now.z, now.borrow, now.lcg);
        return value;
    }

private:
    bool same(const RandomStream& other) const
    {
        RandomStream now{};
        rngStateGet(stream, &now.x, &now.y, &now.z, &now.borrow, &now.lcg);
        return now.x == other.x && now.y == other.y && now.z == other.z && now.borrow == other.borrow &&
               now.lcg == other.lcg;
    }
    int stream;
    RandomStream marked{};
};
