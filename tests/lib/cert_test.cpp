#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <vector>

#include "lib/auth/Auth1Certificate.h"
#include "lib/auth/Auth1PublicKeyBlock.h"
#include "tests/lib/msg_support.h"
#include "tests/service/test_keys.h"

using namespace QORAuth;
using QORCrypt::EGPrivateKey;
using QORCrypt::EGPublicKey;

namespace {

// Record bytes written by hand.
struct Record {
    std::vector<uint8_t> bytes;

    Record& u16(uint16_t value)
    {
        bytes.push_back(uint8_t(value));
        bytes.push_back(uint8_t(value >> 8));
        return *this;
    }
    Record& u32(uint32_t value)
    {
        return u16(uint16_t(value)).u16(uint16_t(value >> 16));
    }
    Record& raw(const std::vector<uint8_t>& more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
    Record& key(const EGPublicKey& key)
    {
        u16(key.KeyLength());
        return raw(std::vector<uint8_t>(key.KeyBytes(), key.KeyBytes() + key.KeyLength()));
    }
    uint16_t size() const { return uint16_t(bytes.size()); }
};

Record head(uint16_t family = 1)
{
    return Record().u16(family).u32(100).u32(200);
}

class CertificateTest : public ::testing::Test {
protected:
    EGPrivateKey auth1 = testsvc::PrivateKeyFile("auth1");
    EGPrivateKey account = testsvc::PrivateKeyFile("account1");
    EGPublicKey& accountKey = *account.GetPublicKey();
};

TEST_F(CertificateTest, TheShippedKeyBlockVerifiesWithTheGamesVerifierKey)
{
    Auth1PublicKeyBlock block = testsvc::AuthKeyBlock();
    ASSERT_NE(0u, block.RawLength());
    EXPECT_EQ(1, block.BlockId());
    ASSERT_EQ(2u, block.Keys().size());
    EXPECT_TRUE(*block.Keys()[0] == *auth1.GetPublicKey());
    EGPublicKey verifier = testsvc::VerifierKey();
    EXPECT_TRUE(block.Verify(verifier));
    EXPECT_FALSE(block.Verify(accountKey));

    std::vector<uint8_t> bytes = testsvc::KeyFileBytes("routing.cert");
    Auth1Certificate routing(bytes.data(), uint16_t(bytes.size()));
    EXPECT_EQ(1003u, routing.UserId());
    EXPECT_EQ(1u, routing.CommunityId());
    EXPECT_TRUE(block.VerifyFamilyBuffer(routing));
    EXPECT_TRUE(*testsvc::PrivateKeyFile("routing").GetPublicKey() == routing.PublicKey());
    bytes[20] ^= 1; // a changed trust level breaks the signature
    Auth1Certificate altered(bytes.data(), uint16_t(bytes.size()));
    ASSERT_NE(0u, altered.RawLength());
    EXPECT_FALSE(block.VerifyFamilyBuffer(altered));
}

TEST_F(CertificateTest, KeyBlocksUnpackOnlyWhatTheirBytesHold)
{
    const EGPublicKey& a = *auth1.GetPublicKey();
    struct Case {
        const char* name;
        Record record;
        bool accepted;
        size_t keys;
    } cases[] = {
        {"exactly the fixed length, no signature", head().u16(7).u16(0), false, 0},
        {"no keys and a signature", head().u16(7).u16(0).raw({0xAA}), true, 0},
        {"count 3, two keys", head().u16(7).u16(3).key(a).key(accountKey).raw({0xAA}), false, 0},
        {"count 2, two keys, no signature", head().u16(7).u16(2).key(a).key(accountKey), false, 0},
        {"count 2, two keys", head().u16(7).u16(2).key(a).key(accountKey).raw({0xAA, 0xBB}), true, 2},
        {"a key length past the end", head().u16(7).u16(1).u16(400).raw({1, 2, 3}), false, 0},
        {"another family", head(2).u16(7).u16(0).raw({0xAA}), false, 0},
        {"shorter than the fixed part", head().u16(7).raw({0}), false, 0},
    };
    for (const Case& c : cases) {
        Auth1PublicKeyBlock block(c.record.bytes.data(), c.record.size());
        EXPECT_EQ(c.accepted, block.RawLength() != 0) << c.name;
        if (c.accepted) {
            EXPECT_EQ(7, block.BlockId()) << c.name;
            EXPECT_EQ(c.keys, block.Keys().size()) << c.name;
            EXPECT_EQ(100u, block.IssueTime());
            EXPECT_EQ(200u, block.ExpireTime());
            EXPECT_EQ(c.record.size() - block.DataLength(), c.keys ? 2 : 1) << c.name;
        }
    }
    EXPECT_FALSE(Auth1PublicKeyBlock(nullptr, 40).RawLength() != 0);
}

TEST_F(CertificateTest, AKeyOfLengthZeroInsideARecordThrowsCodeTwo)
{
    Record record = head().u16(7).u16(1).u16(0).raw({0xAA});
    try {
        Auth1PublicKeyBlock block(record.bytes.data(), record.size());
        ADD_FAILURE();
    } catch (QORCrypt::CryptException& e) {
        e.SetLogged(false);
        EXPECT_EQ(2, e.Code());
    }
}

TEST_F(CertificateTest, CertificatesUnpackTheirFieldsAndRefuseKeysPastTheEnd)
{
    Record good = head().u32(42).u32(9).u16(3).key(accountKey).raw({1, 2, 3});
    Auth1Certificate certificate(good.bytes.data(), good.size());
    ASSERT_NE(0u, certificate.RawLength());
    EXPECT_EQ(42u, certificate.UserId());
    EXPECT_EQ(9u, certificate.CommunityId());
    EXPECT_EQ(3, certificate.TrustLevel());
    EXPECT_TRUE(certificate.PublicKey() == accountKey);
    EXPECT_EQ(good.size() - 3, certificate.DataLength());

    Record past = head().u32(42).u32(9).u16(3).u16(accountKey.KeyLength() + 4).raw({1, 2, 3});
    EXPECT_EQ(0u, Auth1Certificate(past.bytes.data(), past.size()).RawLength());
    Record unsigned_ = head().u32(42).u32(9).u16(3).key(accountKey);
    EXPECT_EQ(0u, Auth1Certificate(unsigned_.bytes.data(), unsigned_.size()).RawLength());
}

TEST_F(CertificateTest, SignedRecordsVerifyWithAnyKeyOfTheBlock)
{
    EGPrivateKey verifier = testsvc::PrivateKeyFile("verifier");
    Auth1Certificate certificate(5, 6, 1);
    certificate.PublicKey() = accountKey;
    certificate.StartRecord(1000, 2000);
    ASSERT_TRUE(certificate.PackData());
    ASSERT_TRUE(certificate.Sign(verifier));
    Auth1Certificate received(certificate.RawBytes(), uint16_t(certificate.RawLength()));
    ASSERT_NE(0u, received.RawLength());

    Auth1PublicKeyBlock lastOnly(3);
    lastOnly.AddKey(*auth1.GetPublicKey());
    lastOnly.AddKey(accountKey);
    lastOnly.AddKey(*verifier.GetPublicKey());
    lastOnly.StartRecord(1, 2);
    ASSERT_TRUE(lastOnly.PackData());
    EXPECT_TRUE(lastOnly.VerifyFamilyBuffer(received));
    Auth1PublicKeyBlock without(4);
    without.AddKey(*auth1.GetPublicKey());
    without.StartRecord(1, 2);
    ASSERT_TRUE(without.PackData());
    EXPECT_FALSE(without.VerifyFamilyBuffer(received));
    EXPECT_FALSE(lastOnly.VerifyFamilyBuffer(Auth1Certificate(1, 1, 1)));
}

TEST_F(CertificateTest, PackingRefusesRecordsWithoutTheirParts)
{
    Auth1Certificate noUser(0, 6, 1), noCommunity(5, 0, 1), noKey(5, 6, 1);
    noUser.PublicKey() = accountKey;
    noCommunity.PublicKey() = accountKey;
    for (Auth1Certificate* certificate : {&noUser, &noCommunity, &noKey}) {
        certificate->StartRecord(1, 2);
        EXPECT_FALSE(certificate->PackData());
    }
    Auth1PublicKeyBlock empty(1);
    empty.StartRecord(1, 2);
    EXPECT_FALSE(empty.PackData());
    EXPECT_TRUE(empty.EncryptRawBuffer(reinterpret_cast<const uint8_t*>("ab"), 2).Empty());
    EXPECT_FALSE(Auth1Certificate(1, 1, 1).Sign(account));

    // A block past 65535 bytes is not packed (its lengths are 16-bit).
    Auth1PublicKeyBlock huge(1);
    for (int i = 0; i < 1000; ++i) {
        huge.AddKey(accountKey);
    }
    huge.StartRecord(1, 2);
    EXPECT_FALSE(huge.PackData());
}

TEST_F(CertificateTest, ComparisonIgnoresTheTrustLevel)
{
    auto made = [&](uint32_t user, uint16_t trust, uint32_t expire, const EGPublicKey& key) {
        Record record = head().u32(user).u32(9).u16(trust).key(key).raw({7});
        record.bytes[6] = uint8_t(expire);
        return Auth1Certificate(record.bytes.data(), record.size());
    };
    const EGPublicKey& other = *auth1.GetPublicKey();
    Auth1Certificate base = made(10, 1, 200, accountKey);
    EXPECT_EQ(0, base.Compare(made(10, 7, 200, accountKey)));
    EXPECT_GT(0, base.Compare(made(11, 1, 200, accountKey)));
    EXPECT_LT(0, made(0xFFFFFFFF, 1, 200, accountKey).Compare(made(1, 1, 200, accountKey)));
    EXPECT_GT(0, base.Compare(made(10, 1, 201, accountKey)));
    EXPECT_NE(0, base.Compare(made(10, 1, 200, other)));
    EXPECT_EQ(-base.Compare(made(10, 1, 200, other)), made(10, 1, 200, other).Compare(base));
}

TEST_F(CertificateTest, TheFirstKeyEncryptsForTheAuthServer)
{
    Auth1PublicKeyBlock block = testsvc::AuthKeyBlock();
    const uint8_t session[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    QORCrypt::ByteBlock cipher = block.EncryptRawBuffer(session, sizeof session);
    QORCrypt::ByteBlock plain = auth1.Decrypt(cipher.data.get(), cipher.length);
    ASSERT_EQ(sizeof session, plain.length);
    EXPECT_EQ(0, std::memcmp(session, plain.data.get(), sizeof session));
}

TEST_F(CertificateTest, DumpsNameTheirFields)
{
    Auth1PublicKeyBlock block = testsvc::AuthKeyBlock();
    std::vector<uint8_t> bytes = testsvc::KeyFileBytes("factory.cert");
    Auth1Certificate certificate(bytes.data(), uint16_t(bytes.size()));
    std::ostringstream blockText, certificateText, baseText;
    block.Dump(blockText);
    certificate.Dump(certificateText);
    block.AuthPublicKeyBlockBase::Dump(baseText);
    EXPECT_EQ(0u, blockText.str().find("(AuthPubKeyBlk1 RawLen=" + std::to_string(block.RawLength()) + " DataLen="));
    EXPECT_TRUE(contains(blockText.str(), "  BlockId=1 NumKeys=2\n    Key1=(Len="));
    EXPECT_TRUE(contains(blockText.str(), "\n  IssueTime=") && contains(blockText.str(), "\n  ExpireTime="));
    EXPECT_TRUE(contains(certificateText.str(), "  UserId=1002 CommunityId=1 TrustLevel=0\n  PublicKey=(Len="));
    EXPECT_EQ("(RawLen=" + std::to_string(block.RawLength()) + " DataLen=" + std::to_string(block.DataLength()) +
                  "  Family=1 BlockId=1)",
              baseText.str());
}

} // namespace
