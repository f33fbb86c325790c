#include "lib/crypt/RandomPool.h"

#include <memory>
#include <mutex>

#include <cryptopp/secblock.h>

#include "platform/entropy.h"

namespace QORCrypt {

// The pool of the process, from its first use to exit.
static std::unique_ptr<CryptoPP::RandomPool> sPool;

static std::recursive_mutex& poolLock()
{
    static std::recursive_mutex* lock = new std::recursive_mutex;
    return *lock;
}

RandomPoolLock::RandomPoolLock()
{
    poolLock().lock();
}

RandomPoolLock::~RandomPoolLock()
{
    poolLock().unlock();
}

uint64_t SeedRandomPool()
{
    RandomPoolLock hold;
    CryptoPP::SecByteBlock seed(32);
    platEntropyFill(seed.data(), seed.size());
    if (sPool) {
        sPool->IncorporateEntropy(seed.data(), seed.size());
    }
    uint64_t first = 0;
    for (int i = 7; i >= 0; --i) {
        first = (first << 8) | seed[i];
    }
    return first;
}

void CreateRandomPool()
{
    RandomPoolLock hold;
    sPool = std::make_unique<CryptoPP::RandomPool>();
    SeedRandomPool();
}

CryptoPP::RandomPool* GetRandomPool()
{
    RandomPoolLock hold;
    if (!sPool) {
        CreateRandomPool();
    }
    return sPool.get();
}

void FillRandom(uint8_t* bytes, uint32_t length)
{
    RandomPoolLock hold;
    GetRandomPool()->GenerateBlock(bytes, length);
}

} // namespace QORCrypt
