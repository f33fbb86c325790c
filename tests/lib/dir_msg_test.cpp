#include <gtest/gtest.h>

#include "lib/msg/Dir/SMsgDirG2GetEntity.h"
#include "lib/msg/Dir/SMsgDirG2MultiEntityReply.h"
#include "tests/lib/msg_support.h"
#include "tests/service/directory_server.h"

using namespace QORMsg;
using testsvc::BodyOf;
using testsvc::BytesOf;
using testsvc::DecodeAs;
using testsvc::Prefix;
using Bytes = std::vector<uint8_t>;

namespace {

DirEntity service(const std::u16string& name, const std::string& address)
{
    DirEntity entity;
    entity.SetType(DirEntity::kService);
    entity.SetPath(u"/BoreaServers");
    entity.SetName(name);
    entity.SetDisplayName(u"shown");
    entity.SetNetAddress(address);
    entity.SetValue40(0x40);
    entity.SetValue80(0x80);
    entity.SetValue100(0x100);
    entity.SetValue2000(0x2000);
    entity.AddDataObject(QORCommon::DataObject("Description", "a room"));
    entity.AddDataObject(QORCommon::DataObject("Description", "second"));
    entity.AddDataObject(QORCommon::DataObject("RoomFlags", std::string("\x00\x01\x00\x00", 4)));
    return entity;
}

DirEntity directory(const std::u16string& name)
{
    DirEntity entity;
    entity.SetType(DirEntity::kDirectory);
    entity.SetPath(u"/");
    entity.SetName(name);
    entity.SetDirectoryByte(7);
    entity.AddDataObject(QORCommon::DataObject("OstravineValidVersions", "1\r\n2"));
    return entity;
}

TEST(DirectoryMessages, GetEntityQueriesOfTheFourKinds)
{
    struct Case {
        const char* name;
        int32_t keyType;
        bool extended;
        uint32_t flags;
        uint16_t type;
        Bytes body;
    } cases[] = {
        {"directory key, service name alone gains the type bit", 0, false, 0x2000000, 102,
         {0x10, 0x00, 0x00, 0x02, 0x05, 0x00, 0x02, 0x00, '/', 0, 'a', 0}},
        {"directory key, extended", 0, true, 0x20, 103,
         {0x20, 0x00, 0x00, 0x00, 0x05, 0x00, 0x02, 0x00, '/', 0, 'a', 0, 0x01, 0x00, 0x01, 'T'}},
        {"service key", 1, false, 0x10, 104,
         {0x10, 0, 0, 0, 0x02, 0x00, '/', 0, 'a', 0, 0x01, 0x00, 'n', 0, 0x02, 0x09, 0xC4}},
        {"service key, extended", 1, true, 0x0602063E, 105,
         {0x3E, 0x06, 0x02, 0x06, 0x02, 0x00, '/', 0, 'a', 0, 0x01, 0x00, 'n', 0, 0x02, 0x09, 0xC4, 0x01, 0x00, 0x01,
          'T'}},
    };
    EchoLink link(Prefix::U32);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SMsgDirG2GetEntity query(c.keyType, c.extended);
        query.SetGetFlags(c.flags);
        query.SetDirParam(5);
        query.SetPath(u"/a");
        query.SetName(u"n");
        query.SetNetAddress("\x09\xC4");
        query.AddRequestedType("T");
        query.Encode();
        EXPECT_EQ(c.type, query.MessageType());
        EXPECT_EQ(c.body, BodyOf(query));
        Bytes back = link.RoundTrip(query);
        EXPECT_EQ(BytesOf(query), back);

        SMsgDirG2GetEntity read = DecodeAs<SMsgDirG2GetEntity>(back);
        EXPECT_EQ(c.keyType == 1, read.IsServiceKey());
        EXPECT_EQ(c.extended, read.Extended());
        EXPECT_EQ(c.keyType == 1 ? 0 : 5, read.DirParam());
        EXPECT_EQ(c.extended ? 1u : 0u, read.RequestedTypes().size());
    }
}

TEST(DirectoryMessages, QueryFlagsPathsAndTypesAsRead)
{
    // Not extended: 0x800 and 0x1000 are cleared; extended: kept.
    Bytes flags1800 = {0x00, 0x18, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(0u, DecodeAs<SMsgDirG2GetEntity>(smallBytes(2, 102, flags1800)).GetFlags());
    Bytes extended = flags1800;
    extended.insert(extended.end(), {0x03, 0x00, 0x00, 0x01, 'B', 0x01, 'B'});
    SMsgDirG2GetEntity kept = DecodeAs<SMsgDirG2GetEntity>(smallBytes(2, 103, extended));
    EXPECT_EQ(0x1800u, kept.GetFlags());
    // An empty type is skipped, equal types collapse.
    ASSERT_EQ(1u, kept.RequestedTypes().size());
    EXPECT_EQ("B", kept.RequestedTypes().begin()->DataType());

    struct Case {
        std::u16string path;
        std::u16string read;
    } paths[] = {{u"/a/", u"/a"}, {u"/", u"/"}, {u"a", u"a"}, {u"//", u"/"}, {u"/a//", u"/a/"}};
    for (const Case& c : paths) {
        for (int32_t keyType : {0, 1}) {
            SMsgDirG2GetEntity query(keyType, false);
            query.SetPath(c.path);
            query.Encode();
            EXPECT_EQ(c.read, DecodeAs<SMsgDirG2GetEntity>(BytesOf(query)).Path());
        }
    }

    struct Refusal {
        Bytes bytes;
        const char* text;
    } refusals[] = {
        {smallBytes(2, 106, {0, 0, 0, 0}), "Not a DirG2GetEntity(Ex) message."},
        {smallBytes(3, 102, {0, 0, 0, 0}), "Not a DirG2GetEntity(Ex) message."},
        {smallBytes(3, 102, {0, 0}), "Attempt to read past end of message!"},
        {smallBytes(2, 104, {0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 'x'}), "Attempt to read past end of message!"},
    };
    for (const Refusal& r : refusals) {
        std::string text = badMessageText([&] { DecodeAs<SMsgDirG2GetEntity>(r.bytes); });
        EXPECT_TRUE(contains(text, r.text)) << text;
    }
}

TEST(DirectoryMessages, PackedSizeIsTheEncodedLength)
{
    DirEntity::TypeSet none;
    DirEntity::TypeSet some = {QORCommon::DataObject("RoomFlags"), QORCommon::DataObject("Missing")};
    std::vector<DirEntity> entities = {service(u"AuthServer", std::string("\x09\xC4\x7F\x00\x00\x01", 6)),
                                       directory(u"OVDS"), DirEntity()};
    uint32_t flagSets[] = {0,
                           0x10,
                           0x10 | 0x20 | 0x40 | 0x80 | 0x100 | 0x2000,
                           0x10 | 0x10000 | 0x20000 | 0x40000,
                           0x10 | 0x1000000 | 0x2000000 | 0x4000000,
                           0x800,
                           0x800 | 0x200,
                           0x800 | 0x400,
                           0x800 | 0x200 | 0x400 | 0x1000,
                           0x1000,
                           0x0602063E,
                           0xFFFFFFFF};
    for (const DirEntity& entity : entities) {
        for (uint32_t flags : flagSets) {
            for (const DirEntity::TypeSet* requested : {&none, &some}) {
                SmallMessage message;
                message.Encode();
                entity.Encode(message, flags, *requested);
                EXPECT_EQ(message.Length() - 5, entity.PackedSize(flags, *requested))
                    << std::hex << flags << " " << int(entity.Type()) << " " << requested->size();
            }
        }
    }
    // The trailing u16 alone counts 2.
    EXPECT_EQ(2u, DirEntity().PackedSize(0x1000, none));
}

TEST(DirectoryMessages, RepliesCarryTheFieldsTheirFlagsSelect)
{
    SMsgDirG2MultiEntityReply reply;
    reply.SetGetFlags(0x10 | 0x20 | 0x100 | 0x2000 | 0x200 | 0x400 | 0x800 | 0x1000 | 0x10000 | 0x20000 | 0x40000 |
                      0x1000000 | 0x2000000 | 0x4000000);
    reply.SetSequence(5);
    reply.SetLast(true);
    reply.AddEntity(service(u"AuthServer", std::string("\x09\xC4\x7F\x00\x00\x01", 6)));
    reply.AddEntity(directory(u"OVDS"));
    reply.Encode();
    EXPECT_EQ(0x85, BodyOf(reply)[2]);
    EXPECT_EQ(reply.EstimatedSize(), reply.Length() + 2);

    EchoLink link(Prefix::U32);
    Bytes back = link.RoundTrip(reply);
    EXPECT_EQ(BytesOf(reply), back);
    SMsgDirG2MultiEntityReply read = DecodeAs<SMsgDirG2MultiEntityReply>(back);
    EXPECT_EQ(5, read.Sequence());
    EXPECT_TRUE(read.Last());
    ASSERT_EQ(2u, read.Entities().size());
    const DirEntity& auth = read.Entities()[0];
    EXPECT_EQ(DirEntity::kService, auth.Type());
    EXPECT_EQ(u"/BoreaServers", auth.Path());
    EXPECT_EQ(u"AuthServer", auth.Name());
    EXPECT_EQ(std::string("\x09\xC4\x7F\x00\x00\x01", 6), auth.NetAddress());
    EXPECT_EQ(0x100u, auth.Value100());
    EXPECT_EQ(0u, auth.Value40());
    EXPECT_EQ(3u, auth.DataObjects().size());
    const DirEntity& ovds = read.Entities()[1];
    EXPECT_EQ(7, ovds.DirectoryByte());
    EXPECT_EQ(u"OVDS", ovds.Name());
    EXPECT_EQ("", ovds.NetAddress());

    // A sequence byte of 0x85: sequence 5, the last reply.
    Bytes body = {0, 0, 0x85, 0, 0, 0, 0, 0, 0};
    SMsgDirG2MultiEntityReply series = DecodeAs<SMsgDirG2MultiEntityReply>(smallBytes(2, 3, body));
    EXPECT_EQ(5, series.Sequence());
    EXPECT_TRUE(series.Last());
}

TEST(DirectoryMessages, EntitiesWithoutTheTypeBitOrTheDataTypes)
{
    // No 0x10: no type bytes, so no path or name either.
    Bytes noType = {0, 0, 0x80, 0x00, 0x00, 0x03, 0x00, 0x01, 0x00};
    SMsgDirG2MultiEntityReply plain = DecodeAs<SMsgDirG2MultiEntityReply>(smallBytes(2, 3, noType));
    ASSERT_EQ(1u, plain.Entities().size());
    EXPECT_EQ(0, plain.Entities()[0].Type());
    EXPECT_EQ(u"", plain.Entities()[0].Path());
    EXPECT_EQ(u"", plain.Entities()[0].Name());

    // 0x800 and 0x400 without 0x200: the objects are typed 0, 1, 2 in arrival order.
    Bytes untyped = {0, 0, 0x80, 0x00, 0x0C, 0x00, 0x00, 0x01, 0x00, 0x03, 0x00,
                     0x01, 0x00, 'c', 0x01, 0x00, 'a', 0x01, 0x00, 'b'};
    SMsgDirG2MultiEntityReply reply = DecodeAs<SMsgDirG2MultiEntityReply>(smallBytes(2, 3, untyped));
    ASSERT_EQ(1u, reply.Entities().size());
    std::vector<std::pair<std::string, std::string>> objects;
    for (const QORCommon::DataObject& object : reply.Entities()[0].DataObjects()) {
        objects.emplace_back(object.DataType(), object.Data());
    }
    std::vector<std::pair<std::string, std::string>> expected = {{std::string("\0\0\0\0", 4), "c"},
                                                                  {std::string("\1\0\0\0", 4), "a"},
                                                                  {std::string("\2\0\0\0", 4), "b"}};
    EXPECT_EQ(expected, objects);
}

TEST(DirectoryMessages, RequestedTypesPickTheFirstObjectOfEachType)
{
    SMsgDirG2MultiEntityReply reply;
    reply.SetGetFlags(0x10 | 0x200 | 0x400);
    reply.SetRequestedTypes({QORCommon::DataObject("RoomFlags"), QORCommon::DataObject("Description")});
    reply.AddEntity(service(u"Room", ""));
    reply.Encode();
    SMsgDirG2MultiEntityReply read = DecodeAs<SMsgDirG2MultiEntityReply>(BytesOf(reply));
    EXPECT_EQ(0x10u | 0x200 | 0x400 | 0x800, read.GetFlags());
    std::vector<std::string> data;
    for (const QORCommon::DataObject& object : read.Entities()[0].DataObjects()) {
        data.push_back(object.DataType() + "=" + object.Data());
    }
    EXPECT_EQ(std::vector<std::string>({"Description=a room", std::string("RoomFlags=\x00\x01\x00\x00", 14)}), data);
}

TEST(DirectoryMessages, HostileRepliesAreRefused)
{
    struct Case {
        const char* name;
        Bytes body;
        const char* text;
    } cases[] = {
        {"entity count beyond the bytes", {0, 0, 0x80, 0x10, 0, 0, 0, 0xFF, 0xFF, 'S'},
         "Attempt to read past end of message!"},
        {"net address beyond the bytes", {0, 0, 0x80, 0x10, 0, 0, 4, 1, 0, 'S', 0xFF, 1, 2},
         "Attempt to read past end of message!"},
        {"object count beyond the bytes", {0, 0, 0x80, 0x00, 0x0C, 0, 0, 1, 0, 0xFF, 0xFF, 1, 0, 'x'},
         "Attempt to read past end of message!"},
        {"more than 65535 objects that carry nothing",
         {0, 0, 0x80, 0x00, 0x08, 0, 0, 2, 0, 0xFF, 0xFF, 0x01, 0x00},
         "Too many data objects without types or data!"},

        {"service 2 type 4", {}, "Not a DirG2MultiEntityReply message."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint16_t type = c.body.empty() ? 4 : 3;
        std::string text = badMessageText([&] { DecodeAs<SMsgDirG2MultiEntityReply>(smallBytes(2, type, c.body)); });
        EXPECT_TRUE(contains(text, c.text)) << text;
    }
    Bytes most = {0, 0, 0x80, 0x00, 0x08, 0, 0, 1, 0, 0xFF, 0xFF};
    EXPECT_EQ(65535u, DecodeAs<SMsgDirG2MultiEntityReply>(smallBytes(2, 3, most)).Entities()[0].DataObjects().size());

    SMsgDirG2MultiEntityReply tooLong;
    DirEntity entity;
    entity.SetType(DirEntity::kService);
    entity.SetNetAddress(std::string(256, 'a'));
    tooLong.AddEntity(entity);
    tooLong.SetGetFlags(0x10 | 0x4000000);
    std::string text = badMessageText([&] { tooLong.Encode(); });
    EXPECT_TRUE(contains(text, "Net address is longer than its length field allows!")) << text;
}

TEST(DirectoryMessages, TheDirectoryServerAnswersInNumberedSeries)
{
    testsvc::DirectoryServer server;
    server.AddEntity(u"/BoreaServers", directory(u"BoreaServers"));
    server.AddEntity(u"/BoreaServers", service(u"AuthServer", std::string("\x09\xC4\x7F\x00\x00\x01", 6)));
    server.AddEntity(u"/BoreaServers", service(u"BoreaEventServer", std::string("\x09\xC5\x7F\x00\x00\x01", 6)));
    server.SetEntitiesPerReply(2);
    testsvc::ServiceClient client(Prefix::U32);
    ASSERT_EQ(0, client.Connect(server.Start()));

    SMsgDirG2GetEntity query(0, false);
    query.SetPath(u"/BoreaServers/");
    query.SetGetFlags(0x0602063E);
    ASSERT_EQ(0, client.Send(query));
    std::vector<SMsgDirG2MultiEntityReply> replies;
    for (int i = 0; i < 2; ++i) {
        std::optional<Bytes> back = client.Receive();
        ASSERT_TRUE(back);
        replies.push_back(DecodeAs<SMsgDirG2MultiEntityReply>(*back));
    }
    EXPECT_EQ(0, replies[0].Sequence());
    EXPECT_FALSE(replies[0].Last());
    EXPECT_EQ(1, replies[1].Sequence());
    EXPECT_TRUE(replies[1].Last());
    ASSERT_EQ(2u, replies[0].Entities().size());
    ASSERT_EQ(1u, replies[1].Entities().size());
    EXPECT_EQ(DirEntity::kDirectory, replies[0].Entities()[0].Type());
    EXPECT_EQ(u"BoreaEventServer", replies[1].Entities()[0].Name());
    EXPECT_EQ("\x09\xC5", replies[1].Entities()[0].NetAddress().substr(0, 2));

    // A service key names one entity; an unknown path answers -1.
    SMsgDirG2GetEntity one(1, false);
    one.SetPath(u"/BoreaServers");
    one.SetName(u"AuthServer");
    one.SetGetFlags(0x2000000);
    ASSERT_EQ(0, client.Send(one));
    std::optional<Bytes> back = client.Receive();
    ASSERT_TRUE(back);
    SMsgDirG2MultiEntityReply found = DecodeAs<SMsgDirG2MultiEntityReply>(*back);
    ASSERT_EQ(1u, found.Entities().size());
    EXPECT_EQ(u"AuthServer", found.Entities()[0].Name());
    EXPECT_TRUE(found.Last());

    query.SetPath(u"/Nowhere");
    ASSERT_EQ(0, client.Send(query));
    back = client.Receive();
    ASSERT_TRUE(back);
    SMsgDirG2MultiEntityReply missing = DecodeAs<SMsgDirG2MultiEntityReply>(*back);
    EXPECT_EQ(-1, missing.Status());
    EXPECT_TRUE(missing.Entities().empty());
    EXPECT_TRUE(missing.Last());
}

} // namespace
