#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <vector>

#include "lib/auth/Auth1Certificate.h"
#include "lib/msg/Auth/TMsgAuth1GetPubKeys.h"
#include "lib/msg/Auth/TMsgAuth1LoginOV.h"
#include "lib/msg/Auth/TMsgAuth1LoginReply.h"
#include "lib/msg/MsgCatalogue.h"
#include "tests/lib/msg_support.h"
#include "tests/service/auth_server.h"
#include "tests/service/test_keys.h"

using namespace QORMsg;
using QORCrypt::BFSymmetricKey;

namespace {

// A received T message: service, type, then the body.
std::vector<uint8_t> tBytes(uint32_t service, uint32_t type, const std::vector<uint8_t>& body)
{
    std::vector<uint8_t> bytes;
    for (uint32_t value : {service, type}) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(uint8_t(value >> (8 * i)));
        }
    }
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

TMessage received(const std::vector<uint8_t>& bytes)
{
    return TMessage(uint32_t(bytes.size()), bytes.data());
}

std::vector<uint8_t> encoded(TMessage& message)
{
    message.Encode();
    return std::vector<uint8_t>(message.Bytes(), message.Bytes() + message.Length());
}

const uint8_t kSession[8] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};

TEST(AuthMessages, GetPublicKeysGoesOutAsTypeOneAndReadsTypeTenToo)
{
    TMsgAuth1GetPubKeys request(201);
    EXPECT_EQ(tBytes(201, 1, {}), encoded(request));
    TMsgAuth1GetPubKeys old(received(tBytes(201, 10, {})));
    EXPECT_EQ(10u, old.MessageType());
    EXPECT_TRUE(contains(badMessageText([] { TMsgAuth1GetPubKeys(received(tBytes(201, 2, {}))); }),
                         "Not a Auth1GetPubKeys message."));

    TMsgAuth1GetPubKeysReply reply(received(tBytes(201, 11, {0xFE, 0xFF, 2, 0, 0xAB, 0xCD})));
    EXPECT_EQ(-2, reply.Status());
    ASSERT_EQ(2, reply.RawBufferLength());
    EXPECT_EQ(0xCD, reply.RawBuffer()[1]);
    EXPECT_EQ(tBytes(201, 11, {0xFE, 0xFF, 2, 0, 0xAB, 0xCD}), encoded(reply));
    EXPECT_TRUE(contains(badMessageText([] { TMsgAuth1GetPubKeysReply(received(tBytes(201, 2, {0, 0, 5, 0}))); }),
                         "Attempt to read past end of message!"));
}

TEST(AuthMessages, ARefreshWithoutDataIsTheIdAndTheKeyBufferAlone)
{
    TMsgAuth1RefreshOV refresh;
    refresh.SetKeyBlockId(0x0102);
    const uint8_t key[] = {9, 8, 7};
    refresh.SetKeyBuffer(key, sizeof key);
    std::vector<uint8_t> bytes = encoded(refresh);
    EXPECT_EQ(tBytes(201, 31, {0x02, 0x01, 3, 0, 9, 8, 7}), bytes);
    TMsgAuth1RefreshOV back(received(bytes));
    EXPECT_EQ(0x0102, back.KeyBlockId());
    EXPECT_EQ(std::vector<uint8_t>(key, key + 3), back.KeyBuffer());
    EXPECT_TRUE(back.DataBuffer().empty());

    struct Case {
        const char* name;
        std::function<void()> run;
        const char* text;
    } cases[] = {
        {"refresh of a login", [] { TMsgAuth1RefreshOV(received(tBytes(201, 30, {0, 0, 0, 0}))); },
         "Not a Auth1LoginRequest2 message."},
        {"login of another service", [] { TMsgAuth1LoginRequestOV(received(tBytes(202, 30, {0, 0, 0, 0}))); },
         "Not a Auth1LoginRequestOV message."},
        {"challenge of another type", [] { TMsgAuth1ChallengeOV(received(tBytes(201, 33, {0, 0}))); },
         "Not a TMsgAuth1ChallengeOV message."},
        {"confirm of another type", [] { TMsgAuth1ConfirmOV(received(tBytes(201, 32, {0, 0}))); },
         "Not a Auth1LoginConfirmOV message."},
        {"key buffer past the end", [] { TMsgAuth1RefreshOV(received(tBytes(201, 31, {0, 0, 9, 0, 1}))); },
         "Attempt to read past end of message!"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(contains(badMessageText(c.run), c.text)) << c.name;
    }
}

TEST(AuthMessages, BuildBufferNeedsABlockWithKeys)
{
    BFSymmetricKey session(sizeof kSession, kSession);
    TMsgAuth1LoginRequestOV request;
    request.SetUserName(u"pilot");
    QORAuth::Auth1PublicKeyBlock none;
    EXPECT_FALSE(request.BuildBuffer(none, session));
    // A record that declares no keys (accepted as a record) cannot encrypt.
    std::vector<uint8_t> keyless = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0xAA};
    QORAuth::Auth1PublicKeyBlock empty(keyless.data(), uint16_t(keyless.size()));
    ASSERT_NE(0u, empty.RawLength());
    EXPECT_FALSE(request.BuildBuffer(empty, session));
    EXPECT_TRUE(request.KeyBuffer().empty());
    EXPECT_TRUE(request.DataBuffer().empty());
    ASSERT_TRUE(request.BuildBuffer(testsvc::AuthKeyBlock(), session));
    EXPECT_EQ(1, request.KeyBlockId());
    EXPECT_FALSE(request.KeyBuffer().empty());
    EXPECT_FALSE(request.DataBuffer().empty());
}

TEST(AuthMessages, TheServerOpensTheLoginRecordAndTheReplyCarriesTheAccount)
{
    testsvc::AuthServer server;
    uint16_t port = server.Start();
    testsvc::ServiceClient client(testsvc::Prefix::U32);
    ASSERT_EQ(0, client.Connect(port));

    TMsgAuth1GetPubKeys keys(201);
    ASSERT_EQ(0, client.Send(keys));
    std::optional<std::vector<uint8_t>> keysReply = client.Receive();
    ASSERT_TRUE(keysReply);
    TMsgAuth1GetPubKeysReply keysMessage(received(*keysReply));
    QORAuth::Auth1PublicKeyBlock block(keysMessage.RawBuffer(), keysMessage.RawBufferLength());
    QORCrypt::EGPublicKey verifier = testsvc::VerifierKey();
    ASSERT_TRUE(block.Verify(verifier));

    BFSymmetricKey session(0, nullptr);
    TMsgAuth1LoginRequestOV login;
    login.SetNeedPrivateKey(true);
    login.SetUserName(u"pilot");
    login.SetCommunityName(u"Ostravine");
    login.SetPassword(u"s3cret!");
    login.SetNewPassword(u"n\u00e9w");
    login.SetOpaqueBlockA({1, 2, 3, 4, 5, 6, 7, 8});
    login.SetOpaqueBlockB({9});
    ASSERT_TRUE(login.BuildBuffer(block, session));
    std::ostringstream dump;
    login.Dump(dump);
    EXPECT_FALSE(contains(dump.str(), "s3cret"));
    EXPECT_TRUE(contains(dump.str(), "Password=********"));
    ASSERT_EQ(0, client.Send(login));

    std::optional<std::vector<uint8_t>> challengeBytes = client.Receive();
    ASSERT_TRUE(challengeBytes);
    TMsgAuth1ChallengeOV challenge(received(*challengeBytes));
    EXPECT_EQ(16u, session.Decrypt(challenge.RawBuffer(), challenge.RawBufferLength()).length);
    std::vector<testsvc::LoginRecord> logins = server.Logins();
    ASSERT_EQ(1u, logins.size());
    const testsvc::LoginRecord& record = logins[0];
    EXPECT_EQ(std::vector<uint8_t>(session.KeyBytes(), session.KeyBytes() + session.KeyLength()), record.sessionKey);
    EXPECT_EQ(1, record.keyBlockId);
    EXPECT_TRUE(record.needPrivateKey);
    EXPECT_FALSE(record.createAccount);
    EXPECT_EQ(u"pilot", record.userName);
    EXPECT_EQ(u"Ostravine", record.communityName);
    EXPECT_EQ(u"s3cret!", record.password);
    EXPECT_EQ(u"n\u00e9w", record.newPassword);
    EXPECT_EQ(u"", record.extraText);
    EXPECT_EQ(std::vector<uint8_t>({1, 2, 3, 4, 5, 6, 7, 8}), record.opaqueBlockA);
    EXPECT_EQ(std::vector<uint8_t>({9}), record.opaqueBlockB);

    TMsgAuth1ConfirmOV confirm;
    const uint8_t answer[32] = {};
    confirm.SetRawBuffer(answer, sizeof answer);
    ASSERT_EQ(0, client.Send(confirm));
    std::optional<std::vector<uint8_t>> replyBytes = client.Receive();
    ASSERT_TRUE(replyBytes);
    TMsgAuth1LoginReply reply(received(*replyBytes), &session, true);
    EXPECT_EQ(0, reply.Status());
    ASSERT_TRUE(reply.KeyBlock(1) && reply.KeyBlock(2) && reply.KeyBlock(3));
    QORAuth::Auth1Certificate certificate(reply.KeyBlock(1)->data(), uint16_t(reply.KeyBlock(1)->size()));
    EXPECT_EQ(501u, certificate.UserId());
    EXPECT_TRUE(block.VerifyFamilyBuffer(certificate));
    QORCrypt::EGPrivateKey privateKey(uint16_t(reply.KeyBlock(2)->size()), reply.KeyBlock(2)->data());
    EXPECT_TRUE(*privateKey.GetPublicKey() == certificate.PublicKey());
    EXPECT_EQ(0, std::memcmp(reply.KeyBlock(3)->data(), keysMessage.RawBuffer(), keysMessage.RawBufferLength()));

    TMsgAuth1LoginReply copy(reply);
    ASSERT_TRUE(copy.KeyBlock(2));
    EXPECT_EQ(*reply.KeyBlock(2), *copy.KeyBlock(2));
    std::ostringstream replyDump;
    reply.Dump(replyDump);
    EXPECT_TRUE(contains(replyDump.str(), "Block2Len="));
}

// A login reply's body: status 0, no texts, then the given clear part.
std::vector<uint8_t> replyBody(const std::vector<uint8_t>& clearPart)
{
    std::vector<uint8_t> body = {0, 0, 0};
    body.insert(body.end(), clearPart.begin(), clearPart.end());
    return body;
}

// The body followed by secret plaintext under the session key.
std::vector<uint8_t> withSecret(std::vector<uint8_t> body, const std::vector<uint8_t>& plain)
{
    BFSymmetricKey session(sizeof kSession, kSession);
    QORCrypt::ByteBlock cipher = session.Encrypt(plain.data(), uint32_t(plain.size()));
    body.insert(body.end(), cipher.data.get(), cipher.data.get() + cipher.length);
    return body;
}

TEST(AuthMessages, LoginRepliesRefuseMisplacedAndOverlongBlocks)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> body;
        const char* text;
    } cases[] = {
        {"clear block of a secret type", replyBody({1, 2, 1, 0, 0xAA}), "Auth1LoginReply, bad entry type!"},
        {"clear block of type 7", replyBody({1, 7, 1, 0, 0xAA}), "Auth1LoginReply, unknown entry type!"},
        {"a clear type twice", replyBody({2, 1, 1, 0, 0xAA, 1, 1, 0, 0xBB}),
         "Auth1Login reply, block already set or length of 0."},
        {"a clear block of length 0", replyBody({1, 3, 0, 0}), "Auth1Login reply, block already set or length of 0."},
        {"a clear block past the end", replyBody({1, 3, 9, 0, 1}), "Attempt to read past end of message!"},
        {"a secret block past the decrypted bytes", withSecret(replyBody({0}), {1, 2, 9, 0, 1, 2}),
         "Auth1Login reply, block already set or length of 0 or exceeds buffer."},
        {"a secret block of a clear type", withSecret(replyBody({0}), {1, 1, 1, 0, 1}),
         "Auth1LoginReply, unknown entry type!"},
        {"a secret type twice", withSecret(replyBody({0}), {2, 4, 1, 0, 1, 4, 1, 0, 2}),
         "Auth1Login reply, block already set or length of 0 or exceeds buffer."},
        {"more secret blocks than bytes", withSecret(replyBody({0}), {2, 4, 1, 0, 1}),
         "Auth1Login reply, read exceeds buffer."},
        {"no room for a length", withSecret(replyBody({0}), {1, 5, 1}),
         "Auth1Login reply, Read exceeds buffer for len."},
        {"no whole cipher block", replyBody({0, 1, 2, 3}), "Auth1Login reply, decryption failed."},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = tBytes(201, 4, c.body);
        std::string text = badMessageText([&] {
            BFSymmetricKey session(sizeof kSession, kSession);
            TMsgAuth1LoginReply(received(bytes), &session, true);
        });
        EXPECT_TRUE(contains(text, c.text)) << c.name << ": " << text;
    }
    std::vector<uint8_t> secret = tBytes(201, 4, withSecret(replyBody({0}), {1, 2, 1, 0, 7}));
    EXPECT_TRUE(contains(badMessageText([&] { TMsgAuth1LoginReply(received(secret), nullptr, false); }),
                         "No Session to decrypt Auth1LoginReply message."));
}

TEST(AuthMessages, ARepliesClearPartNeedsNoKeyAndEncodesBack)
{
    std::vector<uint8_t> body = {0xFB, 0xFF, 2, 2, 0, 'n', 'o', 0, 0, 2, 3, 2, 0, 0xC1, 0xC2, 1, 1, 0, 0xD1};
    std::vector<uint8_t> bytes = tBytes(201, 4, body);
    TMsgAuth1LoginReply reply(received(bytes), nullptr, false);
    EXPECT_EQ(-5, reply.Status());
    EXPECT_EQ(std::vector<std::string>({"no", ""}), reply.ErrorTexts());
    ASSERT_TRUE(reply.KeyBlock(1) && reply.KeyBlock(3));
    EXPECT_FALSE(reply.KeyBlock(2));
    // Blocks go out in ascending type order.
    std::vector<uint8_t> sorted = {0xFB, 0xFF, 2, 2, 0, 'n', 'o', 0, 0, 2, 1, 1, 0, 0xD1, 3, 2, 0, 0xC1, 0xC2};
    EXPECT_EQ(tBytes(201, 4, sorted), encoded(reply));

    reply.SetKeyBlock(4, reinterpret_cast<const uint8_t*>("x"), 1);
    EXPECT_TRUE(contains(badMessageText([&] { reply.Encode(); }), "Auth1Login reply, need session key for this data."));
    reply.KeyBlockFor(4).New(0);
    reply.SetKeyBlock(6, reinterpret_cast<const uint8_t*>("x"), 1);
    EXPECT_TRUE(contains(badMessageText([&] { reply.Encode(); }), "Auth1Login reply, bad block type."));

    BFSymmetricKey session(sizeof kSession, kSession);
    TMsgAuth1LoginReply sent(&session, true);
    sent.SetKeyBlock(5, reinterpret_cast<const uint8_t*>("abc"), 3);
    sent.SetKeyBlock(2, reinterpret_cast<const uint8_t*>("de"), 2);
    std::vector<uint8_t> wire = encoded(sent);
    TMsgAuth1LoginReply back(received(wire), &session, false);
    ASSERT_TRUE(back.KeyBlock(2) && back.KeyBlock(5));
    EXPECT_EQ(3u, back.KeyBlock(5)->size());
    EXPECT_EQ('e', (*back.KeyBlock(2))[1]);
}

TEST(AuthMessages, TheCatalogueKnowsTheAuthTypes)
{
    struct Case {
        uint32_t type;
        std::vector<uint8_t> body;
        bool known;
    } cases[] = {
        {1, {}, true}, {10, {}, true}, {2, {0, 0, 0, 0}, true}, {11, {0, 0, 0, 0}, true},
        {30, {0, 0, 0, 0}, true}, {31, {0, 0, 0, 0}, true}, {32, {0, 0}, true}, {33, {0, 0}, true},
        {4, replyBody({0}), true}, {99, {}, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = tBytes(201, c.type, c.body);
        std::unique_ptr<BaseMessage> message = DecodeServiceMessage(bytes.data(), uint32_t(bytes.size()));
        EXPECT_EQ(c.known, message != nullptr) << c.type;
        if (message) {
            EXPECT_EQ(c.type, message->MessageType());
        }
    }
    std::vector<uint8_t> other = tBytes(202, 1, {});
    EXPECT_EQ(nullptr, DecodeServiceMessage(other.data(), uint32_t(other.size())));
}

} // namespace
