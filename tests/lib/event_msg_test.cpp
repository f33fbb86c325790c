#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "lib/msg/Event/SMsgEventRecordEvent.h"
#include "lib/msg/MsgCatalogue.h"
#include "tests/lib/msg_support.h"

using namespace QORMsg;

namespace {

SmallMessage received(const std::vector<uint8_t>& bytes)
{
    return SmallMessage(uint32_t(bytes.size()), bytes.data());
}

std::vector<uint8_t> encoded(SmallMessage& message)
{
    message.Encode();
    return std::vector<uint8_t>(message.Bytes(), message.Bytes() + message.Length());
}

TEST(EventMessages, AnEmptyRecordIsFiveBodyBytesAndSevenWhenTagged)
{
    SMsgEventRecordEvent record;
    EXPECT_EQ(smallBytes(4, 1, {0, 0, 0, 0, 0}), encoded(record));
    SMsgEventTaggedRecordEvent tagged;
    tagged.SetTag(0x0102);
    tagged.SetActivityType(5);
    EXPECT_EQ(smallBytes(4, 3, {2, 1, 0, 0, 0, 5, 0}), encoded(tagged));
}

TEST(EventMessages, ARecordWithEveryPartReadsBackAsItWasWritten)
{
    SMsgEventTaggedRecordEvent record;
    record.SetTag(9);
    record.SetActivityType(4);
    record.SetDateTime(1000);
    record.SetRelatedServer(2, u"srv", std::string("\x7f\x00\x00\x01", 4));
    record.SetRelatedClient(u"me", "ab");
    record.SetRelatedUser(1, 501, u"");
    record.AddDetail(7, 95.0);
    record.AddDetail(4, u"1.0");
    record.AddAttachment(u"blob", 3, std::string("a\0b\0", 4));
    const std::vector<uint8_t> bytes = encoded(record);

    std::unique_ptr<BaseMessage> decoded = DecodeServiceMessage(bytes.data(), uint32_t(bytes.size()));
    const auto* back = dynamic_cast<SMsgEventTaggedRecordEvent*>(decoded.get());
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(9, back->Tag());
    EXPECT_EQ(4, back->ActivityType());
    EXPECT_EQ(1000u, back->DateTime());
    EXPECT_EQ(u"srv", back->ServerLogicalName());
    EXPECT_EQ(4u, back->ServerNetAddress().size());
    EXPECT_EQ(u"me", back->ClientName());
    EXPECT_EQ(501u, back->UserId());
    ASSERT_EQ(2u, back->Details().size());
    EXPECT_EQ(95.0, back->Details()[0].number);
    EXPECT_EQ(u"1.0", back->Details()[1].text);
    ASSERT_EQ(1u, back->Attachments().size());
    EXPECT_EQ(std::string("a\0b\0", 4), back->Attachments()[0].body);
    SMsgEventTaggedRecordEvent again(*back);
    EXPECT_EQ(bytes, encoded(again));

    std::ostringstream dump;
    back->Dump(dump);
    for (const char* line : {"  Tag: 9\n", "  ActivityType: 4\n", "  HasRelatedUser: yes\n", "  NumDetailList: 2\n",
                             "  UserId: 501\n", "Detail #2:\n\tDetail Type: 4\n\tData Type: STRING\n\tValue: 1.0\n",
                             "Attachment #1:\n\tSize: 4\n"}) {
        EXPECT_TRUE(contains(dump.str(), line)) << line;
    }
}

TEST(EventMessages, ANumberGoesOutAsTheLow32BitsOfItsIntegerPart)
{
    struct Case {
        double number;
        uint32_t wire;
    } cases[] = {{3.9, 3}, {-1.0, 4294967295u}, {-2.7, 4294967294u}, {4294967296.0 + 5, 5}, {1e300, 0}};
    for (const Case& c : cases) {
        SMsgEventRecordEvent record;
        record.AddDetail(1, c.number);
        SMsgEventRecordEvent back(received(encoded(record)));
        EXPECT_EQ(double(c.wire), back.Details()[0].number) << c.number;
    }
}

TEST(EventMessages, ReadingRefusesDatesAndUnknownDataTypesAndIgnoresUnknownPresenceBits)
{
    for (uint8_t type : {2, 3, 9}) {
        try {
            SMsgEventRecordEvent(received(smallBytes(4, 1, {0, 1, 0, 0, 0, 1, 0, type})));
            ADD_FAILURE() << int(type);
        } catch (BadMsgException& e) {
            e.SetLogged(false);
            EXPECT_EQ(1007, e.Code());
            EXPECT_TRUE(contains(e.what(), type == 2 ? "DataType: 2" : "DataType: 3")) << int(type);
        }
    }
    SMsgEventRecordEvent odd(received(smallBytes(4, 1, {0xF0, 0, 0, 6, 0})));
    EXPECT_FALSE(odd.HasDateTime() || odd.HasRelatedServer() || odd.HasRelatedClient() || odd.HasRelatedUser());
    EXPECT_EQ(6, odd.ActivityType());
    EXPECT_TRUE(contains(badMessageText([] { SMsgEventRecordEvent(received(smallBytes(4, 3, {}))); }),
                         "Not a EventRecordEvent message."));
    EXPECT_TRUE(contains(badMessageText([] { SMsgEventTaggedRecordEvent(received(smallBytes(4, 1, {}))); }),
                         "Not a EventTaggedRecordEvent message."));
    EXPECT_TRUE(contains(
        badMessageText([] { SMsgEventRecordEvent(received(smallBytes(4, 1, {0, 0, 1, 0, 0, 0, 0, 0, 9, 0, 0, 0}))); }),
        "Attempt to read past end of message!"));
}

TEST(EventMessages, ARecordHoldsAtMost255DetailsAndAttachments)
{
    SMsgEventRecordEvent record;
    for (int i = 0; i < 255; ++i) {
        ASSERT_TRUE(record.AddDetail(1, double(i)));
        ASSERT_TRUE(record.AddAttachment(u"", 0, ""));
    }
    EXPECT_FALSE(record.AddDetail(1, 0.0));
    EXPECT_FALSE(record.AddDetail(1, u"x"));
    EXPECT_FALSE(record.AddAttachment(u"", 0, ""));
    SMsgEventRecordEvent back(received(encoded(record)));
    EXPECT_EQ(255u, back.Details().size());
    EXPECT_EQ(255u, back.Attachments().size());
}

} // namespace
