#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <vector>

#include "lib/crypt/BFSymmetricKey.h"
#include "lib/crypt/RandomPool.h"

using namespace QORCrypt;

namespace {

const uint8_t kKey[] = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE};

TEST(BFSymmetricKey, CiphertextSizeAndRoundTrip)
{
    BFSymmetricKey key(sizeof kKey, kKey);
    for (uint32_t length : {1u, 3u, 4u, 5u, 12u, 1000u}) {
        std::vector<uint8_t> data(length);
        for (uint32_t i = 0; i < length; ++i) {
            data[i] = uint8_t(i * 7 + 1);
        }
        ByteBlock cipher = key.Encrypt(data.data(), length);
        ASSERT_FALSE(cipher.Empty());
        EXPECT_EQ(8 * ((length + 4) / 8 + 1), cipher.length) << length;
        ByteBlock plain = key.Decrypt(cipher.data.get(), cipher.length);
        ASSERT_EQ(length, plain.length);
        EXPECT_EQ(0, std::memcmp(data.data(), plain.data.get(), length));
    }
}

TEST(BFSymmetricKey, NothingToEncryptGivesAnEmptyBlock)
{
    BFSymmetricKey key(sizeof kKey, kKey);
    uint8_t byte = 1;
    EXPECT_TRUE(key.Encrypt(nullptr, 4).Empty());
    EXPECT_TRUE(key.Encrypt(&byte, 0).Empty());
    EXPECT_TRUE(key.Decrypt(nullptr, 8).Empty());
    EXPECT_TRUE(key.Decrypt(&byte, 0).Empty());
    // Not a whole number of blocks, and a key shorter than the cipher takes.
    uint8_t seven[7] = {};
    EXPECT_TRUE(key.Decrypt(seven, 7).Empty());
    const uint8_t shortKey[] = {1, 2};
    BFSymmetricKey tooShort(sizeof shortKey, shortKey);
    EXPECT_TRUE(tooShort.Encrypt(&byte, 1).Empty());
}

TEST(BFSymmetricKey, DecryptReadsThePadCountLenientlyAndChecksTheLength)
{
    // Decrypting only the first 8 bytes of a ciphertext of 4 data bytes
    // leaves the plaintext "length 4, d0 d1 d2 d3" whose last byte is taken
    // as the pad count.
    struct Case {
        uint8_t last;
        uint32_t expected; // bytes returned, 0 for an empty result
    } cases[] = {
        {4, 0}, // 4 bytes left: the length alone, announcing more than follows
        {8, 0}, // nothing left, not even the length
        {9, 4}, // above 8: nothing dropped
        {0, 4}, // 0: nothing dropped
    };
    BFSymmetricKey key(sizeof kKey, kKey);
    for (const Case& c : cases) {
        uint8_t data[4] = {1, 2, 3, c.last};
        ByteBlock cipher = key.Encrypt(data, 4);
        ASSERT_EQ(16u, cipher.length);
        ByteBlock first = key.Decrypt(cipher.data.get(), 8);
        EXPECT_EQ(c.expected, first.length) << int(c.last);
        if (c.expected) {
            EXPECT_EQ(0, std::memcmp(data, first.data.get(), 4));
        }
        EXPECT_EQ(4u, key.Decrypt(cipher.data.get(), 16).length);
    }
}

TEST(BFSymmetricKey, RandomKeysAndKeyState)
{
    BFSymmetricKey empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_EQ(1u, empty.KeyLength());
    const uint8_t one = 5;
    BFSymmetricKey single(1, &one);
    EXPECT_TRUE(single.IsValid());

    BFSymmetricKey a(0, nullptr);
    BFSymmetricKey b(0, nullptr);
    EXPECT_EQ(8u, a.KeyLength());
    EXPECT_TRUE(a.IsValid());
    EXPECT_FALSE(a == b);
    BFSymmetricKey c(a);
    EXPECT_TRUE(a == c);
    BFSymmetricKey sixteen(16, nullptr);
    EXPECT_EQ(16u, sixteen.KeyLength());

    const uint8_t ab[] = {1, 2};
    const uint8_t abc[] = {1, 2, 3};
    const uint8_t b2[] = {2};
    BFSymmetricKey kab(2, ab), kabc(3, abc), kb(1, b2);
    EXPECT_TRUE(kab < kabc);
    EXPECT_FALSE(kabc < kab);
    EXPECT_TRUE(kabc < kb);

    try {
        a.CopyKey(0, ab);
        FAIL();
    } catch (CryptException& e) {
        e.SetLogged(false);
        EXPECT_EQ(2, e.Code());
        EXPECT_EQ("NULL key or length in CryptKeyBase::CopyKey!", e.Detail());
    }

    std::ostringstream out;
    kabc.Dump(out);
    EXPECT_EQ("(Len=3 Key=********)", out.str());
}

TEST(BFSymmetricKey, AChangedKeyNoLongerDecryptsOldCiphertext)
{
    BFSymmetricKey key(sizeof kKey, kKey);
    uint8_t data[6] = {1, 2, 3, 4, 5, 6};
    ByteBlock cipher = key.Encrypt(data, 6);
    const uint8_t other[] = {9, 9, 9, 9, 9, 9, 9, 9};
    key.Create(sizeof other, other);
    ByteBlock plain = key.Decrypt(cipher.data.get(), cipher.length);
    EXPECT_TRUE(plain.Empty() || plain.length != 6 || std::memcmp(plain.data.get(), data, 6) != 0);
}

TEST(RandomPool, DrawsDiffer)
{
    uint8_t a[16], b[16];
    FillRandom(a, sizeof a);
    FillRandom(b, sizeof b);
    EXPECT_NE(0, std::memcmp(a, b, sizeof a));
    EXPECT_NE(nullptr, GetRandomPool());
    CreateRandomPool();
    EXPECT_NE(SeedRandomPool(), SeedRandomPool());
}

} // namespace
