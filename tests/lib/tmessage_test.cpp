/*
 * Checks the message classes by building messages in memory and comparing their exact bytes,
 * lengths and error texts. A message is written by setting its types, calling Encode and then the
 * Write methods; it is read by constructing it from bytes, calling Decode and then the Read
 * methods in the order of the writes. Copies share one buffer until one of them is changed, which
 * the share-count cases pin down. The last cases wrap a plain message in its encrypted form and
 * rebuild it from the decrypted bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "lib/crypt/BFSymmetricKey.h"
#include "lib/msg/tmessage.h"
#include "tests/lib/msg_support.h"

using namespace QORMsg;

namespace {

std::vector<uint8_t> bytesOf(const TRawMsg& message)
{
    return std::vector<uint8_t>(message.Bytes(), message.Bytes() + message.Length());
}

// Writes the same body behind each header and compares the bytes. Numbers are little-endian: small
// service type 0x1234 becomes 34 12. The mini and small headers start with a type byte, 3 or 5,
// while the TMessage header is just two 32-bit values, so its first byte, 201, is the low byte of
// the service type.
TEST(TMessage, TheThreeHeaderFormsRoundTrip)
{
    MiniMessage mini;
    mini.SetServiceType(0x12);
    mini.SetMessageType(0x34);
    SmallMessage small;
    small.SetServiceType(0x1234);
    small.SetMessageType(0xBEEF);
    TMessage t;
    t.SetServiceType(201);
    t.SetMessageType(0x01020304);

    struct Case {
        BaseMessage* message;
        std::vector<uint8_t> header;
    } cases[] = {
        {&mini, {3, 0x12, 0x34}},
        {&small, {5, 0x34, 0x12, 0xEF, 0xBE}},
        {&t, {201, 0, 0, 0, 4, 3, 2, 1}},
    };
    for (const Case& c : cases) {
        BaseMessage& m = *c.message;
        m.Encode();
        m.WriteU8(0xAB);
        m.WriteU16(0xCDEF);
        m.WriteU32(0xFFFFFFFE);
        m.WriteNarrowString("hi");
        // The count in front of a wide string is in 16-bit units, not bytes: these two characters
        // give 2, 0 and then four bytes.
        m.WriteWideString(u"\u00E9\u4E00");
        // An empty string still writes its two-byte count of zero, which is what remains before
        // the last read below.
        m.WriteNarrowString("");
        std::vector<uint8_t> expected = c.header;
        std::vector<uint8_t> body = {0xAB, 0xEF, 0xCD, 0xFE, 0xFF, 0xFF, 0xFF, 2, 0, 'h', 'i',
                                     2, 0, 0xE9, 0x00, 0x00, 0x4E, 0, 0};
        expected.insert(expected.end(), body.begin(), body.end());
        EXPECT_EQ(expected, bytesOf(m));

        // Read back through a message made from the received bytes.
        std::vector<uint8_t> wire = bytesOf(m);
        std::unique_ptr<BaseMessage> received;
        // The class must match the form that was written, because each class expects its own
        // header length: 3, 5 or 8 bytes.
        if (m.MessageClass() == 1) {
            received = std::make_unique<MiniMessage>(uint32_t(wire.size()), wire.data());
        } else if (m.MessageClass() == 2) {
            received = std::make_unique<SmallMessage>(uint32_t(wire.size()), wire.data());
        } else {
            received = std::make_unique<TMessage>(uint32_t(wire.size()), wire.data());
        }
        EXPECT_EQ(m.ServiceType(), received->ServiceType());
        EXPECT_EQ(m.MessageType(), received->MessageType());
        received->Decode();
        EXPECT_EQ(0xAB, received->ReadU8());
        EXPECT_EQ(0xCDEF, received->ReadU16());
        EXPECT_EQ(0xFFFFFFFEu, received->ReadU32());
        EXPECT_EQ("hi", received->ReadNarrowString());
        std::u16string wide;
        received->ReadWideString(wide);
        EXPECT_EQ(u"\u00E9\u4E00", wide);
        EXPECT_EQ(2u, received->RemainingBytes());
        EXPECT_EQ("", received->ReadNarrowString());
        EXPECT_EQ(0u, received->RemainingBytes());
    }
}

// A TMessage has no header type of its own and reports its service type, here 201. The first byte
// alone selects the wire form, so values such as 0 and 201, outside 2 to 8, are taken as a
// TMessage.
TEST(TMessage, HeaderTypesOfTheForms)
{
    MiniMessage mini;
    SmallMessage small;
    TMessage t;
    t.SetServiceType(201);
    EXPECT_EQ(3u, mini.HeaderType());
    EXPECT_EQ(4u, mini.EncryptedHeaderType());
    EXPECT_EQ(5u, small.HeaderType());
    EXPECT_EQ(6u, small.EncryptedHeaderType());
    EXPECT_EQ(201u, t.HeaderType());
    EXPECT_EQ(201u, t.PlainHeaderType());
    EXPECT_EQ(2u, t.EncryptedHeaderType());

    EXPECT_EQ(WireForm::Mini, WireFormOf(3));
    EXPECT_EQ(WireForm::EncryptedMini, WireFormOf(4));
    EXPECT_EQ(WireForm::Small, WireFormOf(5));
    EXPECT_EQ(WireForm::EncryptedSmall, WireFormOf(6));
    EXPECT_EQ(WireForm::Discarded, WireFormOf(7));
    EXPECT_EQ(WireForm::Discarded, WireFormOf(8));
    EXPECT_EQ(WireForm::EncryptedTMessage, WireFormOf(2));
    EXPECT_EQ(WireForm::TMessage, WireFormOf(201));
    EXPECT_EQ(WireForm::TMessage, WireFormOf(0));
}

TEST(TMessage, ReadsPastTheEndThrowAndKeepThePosition)
{
    const uint8_t bytes[] = {3, 1, 2, 0xAA, 0xBB, 0xCC};
    MiniMessage m(sizeof bytes, bytes);
    m.Decode();
    // Three body bytes remain and four are asked for. The failed read must consume nothing, so the
    // ReadU16 below still starts at AA BB and gives 0xBBAA.
    std::string text = badMessageText([&] { m.ReadU32(); });
    // The File and Line values are compared as literal text, so a change to what the exception
    // reports must be made here too.
    EXPECT_TRUE(contains(text, "Attempt to read past end of message!  File=lib\\msg\\tmessage  Line=311")) << text;
    EXPECT_EQ(3u, m.RemainingBytes());
    EXPECT_EQ(0xBBAAu, m.ReadU16());

    // A string whose count runs past the end.
    const uint8_t longString[] = {3, 1, 2, 5, 0, 'a', 'b'};
    MiniMessage s(sizeof longString, longString);
    s.Decode();
    badMessageText([&] { s.ReadNarrowString(); });
    // The count of 2 units needs four bytes and only three follow. A check that compared the count
    // with the bytes left would let this through, as 2 is less than 3.
    const uint8_t longWide[] = {3, 1, 2, 2, 0, 'a', 0, 'b'};
    MiniMessage w(sizeof longWide, longWide);
    w.Decode();
    badMessageText([&] { w.ReadWideString(); });
    MiniMessage n(sizeof longWide, longWide);
    n.Decode();
    // Five bytes follow the header, so six is the smallest count that must fail.
    badMessageText([&] { n.ReadBytes(6); });
}

TEST(TMessage, AMessageShorterThanItsHeaderIsCorrupt)
{
    const uint8_t two[] = {3, 1};
    // Construction accepts the truncated bytes and keeps their length; the error comes only from
    // Decode.
    MiniMessage m(sizeof two, two);
    EXPECT_EQ(2u, m.Length());
    badMessageText([&] { m.Decode(); });
    // With an incomplete header the detail gives just the data length, since the types cannot be
    // read from it. The complete header below has its class and types listed instead.
    BadMsgException e(m, 12, "lib\\msg\\x", "Not a Test message.");
    e.SetLogged(false);
    EXPECT_EQ("Message header is corrupt!  DataLength=2  Not a Test message.", e.Detail());

    const uint8_t full[] = {3, 9, 8, 1};
    MiniMessage whole(sizeof full, full);
    BadMsgException typed(whole, 12, "lib\\msg\\x");
    typed.SetLogged(false);
    EXPECT_EQ("MessageClass=1  MessageType=8  ServiceType=9  DataLength=4", typed.Detail());
}

TEST(TMessage, ReserveLengthBounds)
{
    MiniMessage m;
    // A length below the form's own header, 3 bytes for a mini message, is refused, as is one
    // above kMaxLength. Both refusals leave the length at 3; kMaxLength itself is accepted.
    std::string text = badMessageText([&] { m.ReserveLength(2); });
    EXPECT_TRUE(contains(text, "MsgLen=2  File=lib\\msg\\tmessage  Line=431")) << text;
    badMessageText([&] { m.ReserveLength(BaseMessage::kMaxLength + 1); });
    EXPECT_EQ(3u, m.Length());

    m.ReserveLength(BaseMessage::kMaxLength);
    EXPECT_EQ(BaseMessage::kMaxLength, m.Length());
    SmallMessage s;
    // Nine bytes are the 5-byte small header plus four of body, which are then filled directly
    // through Body() instead of by the Write methods.
    s.ReserveLength(9);
    EXPECT_EQ(9u, s.Length());
    std::memcpy(s.Body(), "\x01\x02\x03\x04", 4);
    s.Decode();
    EXPECT_EQ(0x04030201u, s.ReadU32());
}

TEST(TMessage, LengthFollowsTheWritePositionOrTheCapacity)
{
    MiniMessage m;
    EXPECT_EQ(3u, m.Length());
    m.Encode();
    EXPECT_EQ(3u, m.Length());
    m.Clear();
    EXPECT_EQ(0u, m.Length());

    const uint8_t ten[10] = {3};
    MiniMessage received(sizeof ten, ten);
    EXPECT_EQ(10u, received.Length());
    // Nothing has been written to a received message, so its write offset is 0 and its length
    // comes from the capacity, 10.
    EXPECT_EQ(0u, received.Buffer().WriteOffset());

    // Growth: exact at first, then 512 x a doubling multiplier of extra room.
    MiniMessage grow;
    grow.Encode();
    grow.WriteU32(1);
    // Header 3 plus 4 written bytes need 7, and 512 of extra room makes 519.
    EXPECT_EQ(519u, grow.Buffer().Capacity());
    std::vector<uint8_t> fill(512, 7);
    grow.WriteBytes(uint32_t(fill.size()), fill.data());
    // 3 + 4 + 512 fills the 519 bytes exactly, so no growth happens yet. The next byte needs 520
    // and adds the doubled room of 1024, giving 1544.
    EXPECT_EQ(519u, grow.Buffer().Capacity());
    grow.WriteU8(1);
    EXPECT_EQ(519u + 1u + 1024u, grow.Buffer().Capacity());
    EXPECT_EQ(3u + 4u + 512u + 1u, grow.Length());
}

// Each block makes a sharer, changes it in one way and checks that the source keeps its bytes and
// its write offset of 5. The sharers are destroyed at the end of their blocks, which is why the
// count is 1 again at the end.
TEST(TMessage, WritesToACopyLeaveTheSourceAlone)
{
    MiniMessage source;
    source.SetServiceType(2);
    source.SetMessageType(31);
    source.Encode();
    source.WriteU16(0x1122);
    std::vector<uint8_t> before = bytesOf(source);

    auto checkUntouched = [&](const char* what) {
        EXPECT_EQ(before, bytesOf(source)) << what;
        EXPECT_EQ(5u, source.Buffer().WriteOffset()) << what;
    };
    {
        MiniMessage copy(source);
        EXPECT_EQ(2, source.ShareCount());
        copy.SetServiceType(9);
        EXPECT_EQ(9u, copy.ServiceType());
        checkUntouched("SetServiceType");
    }
    {
        MiniMessage copy(source);
        copy.SetMessageType(9);
        checkUntouched("SetMessageType");
    }
    {
        MiniMessage copy(source);
        // Encode moves the copy's write position back to just after the header; if that position
        // were still shared, the source would shrink from 5 bytes to 3.
        copy.Encode();
        EXPECT_EQ(3u, copy.Length());
        checkUntouched("Encode");
    }
    {
        std::unique_ptr<TRawMsg> clone = source.Clone();
        EXPECT_EQ(2, source.ShareCount());
        clone->WriteU8(1);
        checkUntouched("clone write");
    }
    {
        MiniMessage assigned;
        assigned = source;
        // Self-assignment must neither drop the shared buffer nor count it twice.
        assigned = assigned;
        EXPECT_EQ(2, source.ShareCount());
        assigned.Clear();
        checkUntouched("Clear");
    }
    EXPECT_EQ(1, source.ShareCount());
}

TEST(TMessage, ReceivedBytesBecomeASpecificForm)
{
    const uint8_t bytes[] = {5, 2, 0, 40, 0, 9};
    SmallMessage generic(sizeof bytes, bytes);
    // The cast selects construction from a BaseMessage instead of the ordinary copy constructor.
    // The new message shares the received buffer, so no bytes are copied.
    SmallMessage specific(static_cast<const BaseMessage&>(generic));
    EXPECT_EQ(2, generic.ShareCount());
    EXPECT_EQ(2u, specific.MessageClass());
    EXPECT_EQ(40u, specific.MessageType());
    specific.Decode();
    EXPECT_EQ(9, specific.ReadU8());
}

// The TMessage dump has no HeaderType line, unlike the small form's.
TEST(TMessage, DumpWritesTheHeader)
{
    SmallMessage s;
    s.SetServiceType(300);
    s.SetMessageType(7);
    std::ostringstream out;
    s.Dump(out);
    EXPECT_EQ("SmallMessage Dump:\n  Data Size: 5\n  HeaderType: 5\n  ServiceType: 300\n  MessageType: 7\n", out.str());
    TMessage t;
    std::ostringstream tout;
    t.Dump(tout);
    EXPECT_EQ("TMessage Dump:\n  Data Size: 8\n  ServiceType: 0\n  MessageType: 0\n", tout.str());
}

TEST(TMessage, LongStringsKeepTheLow16BitsOfTheirLength)
{
    MiniMessage m;
    m.Encode();
    // The length 65539 keeps only its low 16 bits, 3, and just that many characters are written.
    // Count and text therefore agree, and the string reads back as "xxx".
    m.WriteNarrowString(std::string(65536 + 3, 'x'));
    EXPECT_EQ(3u + 2u + 3u, m.Length());
    m.Decode();
    EXPECT_EQ("xxx", m.ReadNarrowString());
}

// The encrypted form of a mini or small message: the encrypted header type,
// an optional u16 session id, then the Blowfish ciphertext of an optional u16
// sequence number and the plain message from its second byte on.
std::vector<uint8_t> encryptedForm(const BaseMessage& plain, QORCrypt::BFSymmetricKey& key, uint16_t session,
                                   int sequence)
{
    std::vector<uint8_t> inner;
    // A negative sequence leaves the number out, so 0 remains a real sequence number.
    if (sequence >= 0) {
        inner.push_back(uint8_t(sequence));
        inner.push_back(uint8_t(sequence >> 8));
    }
    // The plain header type is skipped because the encrypted type takes its place outside the
    // ciphertext; the reader has to put it back.
    inner.insert(inner.end(), plain.Bytes() + 1, plain.Bytes() + plain.Length());
    QORCrypt::ByteBlock cipher = key.Encrypt(inner.data(), uint32_t(inner.size()));
    std::vector<uint8_t> wire = {uint8_t(plain.EncryptedHeaderType())};
    // Session 0 means no session id. Nothing in the first byte tells whether a session or sequence
    // is present, so the reader must already know.
    if (session) {
        wire.push_back(uint8_t(session));
        wire.push_back(uint8_t(session >> 8));
    }
    wire.insert(wire.end(), cipher.data.get(), cipher.data.get() + cipher.length);
    return wire;
}

TEST(TMessage, TheEncryptedFormCarriesThePlainMessage)
{
    const uint8_t keyBytes[] = {1, 2, 3, 4, 5, 6, 7, 8};
    QORCrypt::BFSymmetricKey key(sizeof keyBytes, keyBytes);
    SmallMessage plain;
    plain.SetServiceType(2);
    plain.SetMessageType(53);
    plain.Encode();
    plain.WriteNarrowString("hello");

    std::vector<uint8_t> wire = encryptedForm(plain, key, 0x0102, 7);
    ASSERT_EQ(WireForm::EncryptedSmall, WireFormOf(wire[0]));
    EXPECT_EQ(0x02, wire[1]);
    EXPECT_EQ(0x01, wire[2]);

    // The ciphertext starts at offset 3, after the type byte and the two session bytes, which
    // travel unencrypted.
    QORCrypt::ByteBlock inner = key.Decrypt(wire.data() + 3, uint32_t(wire.size() - 3));
    ASSERT_FALSE(inner.Empty());
    ASSERT_GE(inner.length, 2u);
    EXPECT_EQ(7, inner.data[0] | inner.data[1] << 8);
    std::vector<uint8_t> rebuilt = {uint8_t(plain.PlainHeaderType())};
    // The first two decrypted bytes are the sequence number and are not part of the message.
    rebuilt.insert(rebuilt.end(), inner.data.get() + 2, inner.data.get() + inner.length);
    SmallMessage received(uint32_t(rebuilt.size()), rebuilt.data());
    EXPECT_EQ(bytesOf(plain), bytesOf(received));
    received.Decode();
    EXPECT_EQ("hello", received.ReadNarrowString());

    MiniMessage mini;
    mini.SetServiceType(2);
    mini.SetMessageType(31);
    std::vector<uint8_t> miniWire = encryptedForm(mini, key, 0, -1);
    EXPECT_EQ(WireForm::EncryptedMini, WireFormOf(miniWire[0]));
    QORCrypt::ByteBlock miniInner = key.Decrypt(miniWire.data() + 1, uint32_t(miniWire.size() - 1));
    // Two bytes went in and two must come out, although Blowfish works on 8-byte blocks:
    // decryption has to restore the exact length.
    ASSERT_EQ(2u, miniInner.length);
    EXPECT_EQ(2, miniInner.data[0]);
    EXPECT_EQ(31, miniInner.data[1]);
}

} // namespace
