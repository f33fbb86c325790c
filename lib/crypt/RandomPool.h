// The process-wide random pool that key creation draws from.  It is made and
// seeded from the system's entropy source on first use; every draw is
// serialised by one lock.
#pragma once
#include <cstdint>

#include <cryptopp/randpool.h>

namespace QORCrypt {

// The pool, made on first use.  Callers that draw from it directly hold
// RandomPoolLock while they do.
CryptoPP::RandomPool* GetRandomPool();
// Fills length bytes from the pool.
void FillRandom(uint8_t* bytes, uint32_t length);
// Replaces the pool by a newly seeded one.
void CreateRandomPool();
// Seeds the current pool from the system's entropy source; returns the first
// 8 seed bytes (little-endian).
uint64_t SeedRandomPool();

class RandomPoolLock {
public:
    RandomPoolLock();
    ~RandomPoolLock();
    RandomPoolLock(const RandomPoolLock&) = delete;
    RandomPoolLock& operator=(const RandomPoolLock&) = delete;
};

} // namespace QORCrypt
