#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <vector>

#include "lib/crypt/EGKeyData.h"
#include "lib/crypt/EGPrivateKey.h"
#include "tests/lib/msg_support.h"
#include "tests/service/test_keys.h"

using namespace QORCrypt;

namespace {

std::vector<uint8_t> counting(size_t length)
{
    std::vector<uint8_t> data(length);
    for (size_t i = 0; i < length; ++i) {
        data[i] = uint8_t(i * 13 + 5);
    }
    return data;
}

uint32_t blockCount(const ByteBlock& block)
{
    return uint32_t(block.data[0]) | uint32_t(block.data[1]) << 8 | uint32_t(block.data[2]) << 16 |
           uint32_t(block.data[3]) << 24;
}

// The test service's keys: 512-bit moduli, so m = 64 - 3 and c = 2 x 64.
class EGKeyTest : public ::testing::Test {
protected:
    static constexpr uint32_t kMost = 61;
    static constexpr uint32_t kBlock = 128;

    EGPrivateKey account = testsvc::PrivateKeyFile("account1");
    EGPrivateKey other = testsvc::PrivateKeyFile("account2");
};

TEST_F(EGKeyTest, BlocksOfAtMostMBytesRoundTrip)
{
    EGPublicKey* half = account.GetPublicKey();
    for (uint32_t length : {1u, kMost, kMost + 1, 3 * kMost}) {
        std::vector<uint8_t> data = counting(length);
        ByteBlock cipher = half->Encrypt(data.data(), length);
        uint32_t count = (length + kMost - 1) / kMost;
        ASSERT_EQ(4 + count * kBlock, cipher.length) << length;
        EXPECT_EQ(count, blockCount(cipher));
        ByteBlock plain = account.Decrypt(cipher.data.get(), cipher.length);
        ASSERT_EQ(length, plain.length);
        EXPECT_EQ(0, std::memcmp(data.data(), plain.data.get(), length));
        EXPECT_TRUE(other.Decrypt(cipher.data.get(), cipher.length).Empty());
    }
}

TEST_F(EGKeyTest, DecryptRefusesLengthsThatDisagreeWithTheCount)
{
    std::vector<uint8_t> data = counting(kMost + 1);
    ByteBlock cipher = account.GetPublicKey()->Encrypt(data.data(), uint32_t(data.size()));
    std::vector<uint8_t> wire(cipher.data.get(), cipher.data.get() + cipher.length);
    std::vector<uint8_t> longer = wire;
    longer.push_back(0);
    std::vector<uint8_t> recounted = wire;
    recounted[0] = 1;
    // A count that reaches the right length only when multiplied in 32 bits:
    // 4 + 33554433 x 128 is 4 + 2^32 + 128.
    std::vector<uint8_t> wrapped(4 + kBlock);
    wrapped[0] = 0x01;
    wrapped[3] = 0x02;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"one byte short", std::vector<uint8_t>(wire.begin(), wire.end() - 1)},
        {"one byte long", longer},
        {"count 1 of two blocks", recounted},
        {"count wrapping in 32 bits", wrapped},
        {"count alone", std::vector<uint8_t>(wire.begin(), wire.begin() + 4)},
        {"count 0 and nothing", {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(account.Decrypt(c.bytes.data(), uint32_t(c.bytes.size())).Empty()) << c.name;
    }
    EXPECT_EQ(data.size(), account.Decrypt(wire.data(), uint32_t(wire.size())).length);
}

TEST_F(EGKeyTest, NothingToEncryptOrSignGivesAnEmptyResult)
{
    uint8_t byte = 1;
    EGPublicKey* half = account.GetPublicKey();
    EXPECT_TRUE(half->Encrypt(nullptr, 4).Empty());
    EXPECT_TRUE(half->Encrypt(&byte, 0).Empty());
    EXPECT_TRUE(account.Sign(nullptr, 3).Empty());
    EXPECT_TRUE(account.Sign(&byte, 0).Empty());
    EXPECT_TRUE(account.Decrypt(nullptr, 200).Empty());
    EXPECT_FALSE(half->Verify(nullptr, 40, &byte, 1));
}

TEST_F(EGKeyTest, SignaturesVerifyOnlyWithTheirKeyDataAndLength)
{
    std::vector<uint8_t> data = counting(300);
    ByteBlock signature = account.Sign(data.data(), uint32_t(data.size()));
    ASSERT_EQ(40u, signature.length); // 2 x the 20 bytes of q
    EGPublicKey* half = account.GetPublicKey();
    EXPECT_TRUE(half->Verify(signature.data.get(), signature.length, data.data(), uint32_t(data.size())));
    EXPECT_FALSE(other.GetPublicKey()->Verify(signature.data.get(), signature.length, data.data(),
                                              uint32_t(data.size())));
    EXPECT_FALSE(half->Verify(signature.data.get(), signature.length - 1, data.data(), uint32_t(data.size())));
    std::vector<uint8_t> longer(signature.data.get(), signature.data.get() + signature.length);
    longer.push_back(0);
    EXPECT_FALSE(half->Verify(longer.data(), uint32_t(longer.size()), data.data(), uint32_t(data.size())));
    data[7] ^= 1;
    EXPECT_FALSE(half->Verify(signature.data.get(), signature.length, data.data(), uint32_t(data.size())));
}

TEST_F(EGKeyTest, ThePublicHalfIsTheDerSequenceWithoutX)
{
    EGPrivateKey verifier = testsvc::PrivateKeyFile("verifier");
    EGPublicKey shipped = testsvc::VerifierKey();
    EXPECT_TRUE(*verifier.GetPublicKey() == shipped);
    EGKeyData numbers = DecodeEGKey(verifier.KeyBytes(), verifier.KeyLength(), true);
    EXPECT_EQ(512u, numbers.p.BitCount());
    EXPECT_EQ(160u, numbers.q.BitCount());
    EXPECT_EQ(numbers.y, a_exp_b_mod_c(numbers.g, numbers.x, numbers.p));
    CryptoPP::SecByteBlock encoded = EncodeEGKey(numbers, false);
    EXPECT_EQ(shipped.KeyLength(), encoded.size());
    EXPECT_EQ(0, std::memcmp(shipped.KeyBytes(), encoded.data(), encoded.size()));
    // New key bytes give a new half.
    verifier.Create(account.KeyLength(), account.KeyBytes());
    EXPECT_TRUE(*verifier.GetPublicKey() == *account.GetPublicKey());
    EXPECT_FALSE(*verifier.GetPublicKey() == shipped);
}

TEST(EGKey, ValidityAndTheRulesOfMakingKeys)
{
    EGPublicKey empty;
    EXPECT_FALSE(empty.IsValid());
    const uint8_t zero = 0, five = 5;
    EXPECT_FALSE(EGPublicKey(1, &zero).IsValid());
    EXPECT_TRUE(EGPublicKey(1, &five).IsValid());

    struct Case {
        const char* name;
        std::function<void()> run;
        const char* text;
    } cases[] = {
        {"private key of no bytes", [] { EGPrivateKey key(0, nullptr); }, "NULL key or length in CryptKeyBase::CopyKey!"},
        {"public key at random", [] { EGPublicKey key; key.Create(64); }, "Create(len) called on PublicKey."},
    };
    for (const Case& c : cases) {
        try {
            c.run();
            ADD_FAILURE() << c.name;
        } catch (CryptException& e) {
            e.SetLogged(false);
            EXPECT_EQ(2, e.Code()) << c.name;
            EXPECT_EQ(c.text, e.Detail()) << c.name;
        }
    }

    // Length 0 makes the 64-bit keys of the rule, which still work.
    EGPrivateKey small;
    small.Create(0);
    EGKeyData numbers = DecodeEGKey(small.KeyBytes(), small.KeyLength(), true);
    EXPECT_EQ(64u, numbers.p.BitCount());
    const uint8_t data[] = {1, 2, 3, 4, 5, 6, 7};
    ByteBlock cipher = small.GetPublicKey()->Encrypt(data, sizeof data);
    ByteBlock plain = small.Decrypt(cipher.data.get(), cipher.length);
    ASSERT_EQ(sizeof data, plain.length);
    EXPECT_EQ(0, std::memcmp(data, plain.data.get(), sizeof data));
}

TEST_F(EGKeyTest, DumpsShowPublicNumbersButNeverSecrets)
{
    std::ostringstream half, whole, base;
    account.GetPublicKey()->Dump(half);
    account.Dump(whole);
    EXPECT_EQ(0u, half.str().find("(Len=" + std::to_string(account.GetPublicKey()->KeyLength()) + " P="));
    EXPECT_TRUE(contains(half.str(), " Q=") && contains(half.str(), " G=") && contains(half.str(), " Y="));
    EXPECT_FALSE(contains(half.str(), " X="));
    EGKeyData numbers = DecodeEGKey(account.KeyBytes(), account.KeyLength(), true);
    std::ostringstream x;
    x << numbers.x;
    EXPECT_FALSE(contains(whole.str(), x.str()));
    EXPECT_TRUE(contains(whole.str(), " X=********)"));

    account.CryptKeyBase::Dump(base);
    EXPECT_EQ("(Len=" + std::to_string(account.KeyLength()) + " Key=********)", base.str());

    const uint8_t junk[] = {0x30, 0x03, 0x02, 0x01};
    std::ostringstream bad;
    EGPublicKey(sizeof junk, junk).Dump(bad);
    EXPECT_EQ(0u, bad.str().find("(EGPublicKey Exception: "));
}

TEST_F(EGKeyTest, BytesThatAreNoKeyGiveEmptyResultsAndOneLogEntryEach)
{
    EventLogCapture log;
    // A sequence whose modulus is even, one whose modulus is too small for
    // a block, and bytes that are no sequence at all.
    EGKeyData numbers = DecodeEGKey(account.KeyBytes(), account.KeyLength(), true);
    EGKeyData even = numbers;
    even.p += 1;
    EGKeyData tiny = numbers;
    tiny.p = 65537;
    tiny.g = 3;
    tiny.y = 5;
    CryptoPP::SecByteBlock evenBytes = EncodeEGKey(even, false), tinyBytes = EncodeEGKey(tiny, true);
    const uint8_t junk[] = {1, 2, 3, 4, 5};
    EGPublicKey evenKey(uint16_t(evenBytes.size()), evenBytes.data());
    EGPrivateKey tinyKey(uint16_t(tinyBytes.size()), tinyBytes.data());
    EGPublicKey junkKey(sizeof junk, junk);
    const uint8_t data[] = {9, 8, 7};
    std::vector<uint8_t> cipher(4 + kBlock);
    cipher[0] = 1;

    EXPECT_TRUE(evenKey.Encrypt(data, sizeof data).Empty());
    EXPECT_TRUE(junkKey.Encrypt(data, sizeof data).Empty());
    EXPECT_TRUE(tinyKey.Decrypt(cipher.data(), uint32_t(cipher.size())).Empty());
    EXPECT_TRUE(tinyKey.Sign(data, sizeof data).Empty());
    EXPECT_FALSE(junkKey.Verify(data, sizeof data, data, sizeof data));
    EXPECT_EQ(5, log.Entries());
    EXPECT_TRUE(contains(log.Text(), "ERROR - "));
}

} // namespace
