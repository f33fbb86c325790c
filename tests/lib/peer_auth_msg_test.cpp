#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "lib/msg/Auth/TMsgAuth1PeerToPeer.h"
#include "lib/msg/MsgCatalogue.h"
#include "tests/lib/msg_support.h"

using namespace QORMsg;

namespace {

std::vector<uint8_t> tBytes(uint32_t type, const std::vector<uint8_t>& body)
{
    std::vector<uint8_t> bytes(8 + body.size(), 0);
    bytes[0] = 203;
    bytes[4] = uint8_t(type);
    std::copy(body.begin(), body.end(), bytes.begin() + 8);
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

TEST(PeerAuthMessages, TheRequestCarriesItsThreeValuesAndTheCertificate)
{
    TMsgAuth1Request request;
    EXPECT_EQ(tBytes(50, {1, 0, 0, 0, 0, 0}), encoded(request));
    request.SetRequestMode(2);
    request.SetRequestSubMode(1);
    request.SetRequestFlags(0x0102);
    const uint8_t certificate[3] = {7, 8, 9};
    request.SetRawBuffer(certificate, 3);
    const std::vector<uint8_t> bytes = encoded(request);
    EXPECT_EQ(tBytes(50, {2, 1, 2, 1, 3, 0, 7, 8, 9}), bytes);

    std::unique_ptr<BaseMessage> decoded = DecodeAuthMessage(received(bytes));
    const auto* back = dynamic_cast<TMsgAuth1Request*>(decoded.get());
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(2, back->RequestMode());
    EXPECT_EQ(0x0102, back->RequestFlags());
    ASSERT_EQ(3, back->RawBufferLength());
    EXPECT_EQ(9, back->RawBuffer()[2]);
}

TEST(PeerAuthMessages, ABlockRunningPastTheEndIsRefused)
{
    EXPECT_TRUE(contains(badMessageText([] { TMsgAuth1Request(received(tBytes(50, {2, 1, 0, 0, 5, 0, 1, 2}))); }),
                         "Attempt to read past end of message!"));
    EXPECT_TRUE(contains(badMessageText([] { TMsgAuth1Challenge1(received(tBytes(51, {4, 0, 1, 2}))); }),
                         "Attempt to read past end of message!"));
}

TEST(PeerAuthMessages, AChallengeWithoutSecretStillReadsTheServersCertificate)
{
    TMsgAuth1Challenge1 challenge(received(tBytes(51, {0, 0, 2, 0, 0xAA, 0xBB})));
    EXPECT_EQ(nullptr, challenge.Secret());
    EXPECT_EQ(0, challenge.SecretLength());
    ASSERT_EQ(2, challenge.RawBufferLength());
    EXPECT_EQ(0xBB, challenge.RawBuffer()[1]);

    TMsgAuth1Challenge1 full(received(tBytes(51, {1, 0, 0x5A, 1, 0, 0xCC})));
    ASSERT_EQ(1, full.SecretLength());
    EXPECT_EQ(0x5A, full.Secret()[0]);
    TMsgAuth1Challenge1 copy(full);
    EXPECT_EQ(tBytes(51, {1, 0, 0x5A, 1, 0, 0xCC}), encoded(copy));
}

TEST(PeerAuthMessages, AFailedCompletionCarriesItsTextsAndNoSessionId)
{
    const std::vector<uint8_t> bytes = tBytes(53, {0xFF, 0xFF, 2, 0, 2, 0, 'n', 'o', 3, 0, 'b', 'a', 'd'});
    TMsgAuth1Complete complete(received(bytes));
    EXPECT_EQ(-1, complete.Status());
    EXPECT_EQ((std::vector<std::string>{"no", "bad"}), complete.ErrorTexts());
    EXPECT_EQ(0, complete.RawBufferLength());
    EXPECT_EQ(0, complete.SessionId());
    EXPECT_EQ(bytes, encoded(complete));
}

TEST(PeerAuthMessages, ASuccessfulCompletionWritesItsSessionIdOnlyWhenItHasOne)
{
    TMsgAuth1Complete without(received(tBytes(53, {0, 0, 1, 0, 0x42})));
    EXPECT_EQ(0, without.SessionId());
    ASSERT_EQ(1, without.RawBufferLength());
    EXPECT_EQ(tBytes(53, {0, 0, 1, 0, 0x42}), encoded(without));

    TMsgAuth1Complete with(received(tBytes(53, {0, 0, 1, 0, 0x42, 0x34, 0x12})));
    EXPECT_EQ(0x1234, with.SessionId());
    EXPECT_TRUE(with.ErrorTexts().empty());
    EXPECT_EQ(tBytes(53, {0, 0, 1, 0, 0x42, 0x34, 0x12}), encoded(with));
}

TEST(PeerAuthMessages, EachClassRefusesAnotherType)
{
    struct Case {
        std::function<void()> decode;
        const char* text;
    } cases[] = {
        {[] { TMsgAuth1Request(received(tBytes(51, {}))); }, "Not a Auth1Request message."},
        {[] { TMsgAuth1Challenge1(received(tBytes(50, {}))); }, "Not a Auth1Challenge1 message."},
        {[] { TMsgAuth1Challenge2(received(tBytes(53, {}))); }, "Not a Auth1Challenge2 message."},
        {[] { TMsgAuth1Complete(received(tBytes(52, {}))); }, "Not a Auth1Complete message."},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(contains(badMessageText(c.decode), c.text)) << c.text;
    }
}

} // namespace
