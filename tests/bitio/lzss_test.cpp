/*
 * Checks the LZSS compressor and expander against streams written out bit by bit, by round trips
 * and with damaged input, then the bit reader and writer beneath them. A token is a 1 and eight
 * literal bits, or a 0, a 12-bit window position and a 4-bit length stored less 2, so matches
 * reach 17 bytes. Position 0 ends the stream and has no length after it. The helper bits builds
 * such streams from text, and expand runs them into a buffer of a chosen capacity, so that size
 * limits can be tested to the byte.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bitio/bitio.h"
#include "bitio/lzss.h"

using Bytes = std::vector<uint8_t>;

static Bytes compress(const Bytes& input)
{
    return lzssCompressBytes(input.data(), input.size());
}

// Expands into a buffer of exactly capacity bytes; the result size is the
// expander's return value (or LZSS_DAMAGED).
static int32_t expand(const Bytes& stream, int32_t capacity, Bytes* output)
{
    output->assign(size_t(capacity), 0);
    return lzssExpandBytes(stream.data(), stream.size(), output->data(), capacity);
}

// Packs a text of '0' and '1' characters into bytes, zero-padded.
static Bytes bits(const std::string& text)
{
    // Rounded up to whole bytes: 39 bits take 5 bytes, and the unused low bits of the last stay
    // zero.
    Bytes bytes((text.size() + 7) / 8, 0);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '1') {
            // The first character becomes the top bit; character 9 sets 0x40 in byte 1.
            bytes[i / 8] |= uint8_t(0x80 >> (i % 8));
        }
    }
    return bytes;
}

static Bytes randomBytes(size_t size, unsigned seed, int alphabet = 256)
{
    // The generator's sequence is fixed by the standard, so a seed gives the same bytes on every
    // platform. A small alphabet makes repeats, and so matches, more frequent.
    std::mt19937 generator(seed);
    Bytes bytes(size);
    for (auto& byte : bytes) {
        byte = uint8_t(generator() % unsigned(alphabet));
    }
    return bytes;
}

TEST(Lzss, EmptyInputIsTheEndTokenAlone)
{
    // The end token is 13 zero bits, padded to two bytes.
    EXPECT_EQ(Bytes({0x00, 0x00}), compress({}));
}

TEST(Lzss, RunOfFiveIsLiteralThenMatchAtPositionOne)
{
    // literal 'a', match at position 1 of length 4, end token
    Bytes expected = bits("1" "01100001" "0" "000000000001" "0010" "0" "000000000000");
    // The first input byte goes to window position 1, not 0. The match of 4 starts there while
    // only that one byte is written, so it runs on into its own output; its length is stored as 4
    // - 2 = 2.
    EXPECT_EQ(expected, compress(Bytes(5, 'a')));
}

TEST(Lzss, OverlappingMatchRepeatsItsOwnOutput)
{
    // literal 'x', then a match at position 1 (the byte just written) of length 17
    Bytes stream = bits("1" "01111000" "0" "000000000001" "1111" "0" "000000000000");
    // The length bits 1111 mean 15 + 2 = 17. Only one source byte exists when the copy starts, so
    // it has to go byte by byte; a block copy would read bytes not yet written.
    Bytes output;
    ASSERT_EQ(18, expand(stream, 18, &output));
    EXPECT_EQ(Bytes(18, 'x'), output);
}

TEST(Lzss, RoundTrips)
{
    Bytes pattern;
    for (int i = 0; i < 200000; ++i) {
        pattern.push_back(uint8_t("0123456789abcdef"[(i * 7 + i / 13) % 16]));
    }
    Bytes mixed = randomBytes(300000, 3, 4);
    for (size_t i = 0; i < mixed.size(); i += 5000) {
        mixed[i] = 0xFF;
    }
    // 18 equal bytes are a literal and one match of the greatest length, 17; with 17 bytes the
    // match stays one below it.
    const struct {
        const char* what;
        Bytes input;
    } cases[] = {
        {"one byte", Bytes(1, 0x42)},
        {"two bytes", Bytes{0, 0xFF}},
        {"17 equal", Bytes(17, 7)},
        {"18 equal", Bytes(18, 7)},
        {"random", randomBytes(20000, 1)},
        {"highly repetitive", Bytes(100000, 0)},
        {"structured", pattern},
        {"small alphabet, large", mixed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes packed = compress(c.input);
        Bytes output;
        ASSERT_EQ(int32_t(c.input.size()), expand(packed, int32_t(c.input.size()), &output));
        EXPECT_TRUE(output == c.input);
        // Over a stream that goes on (the next archive member), the reader
        // takes exactly the packed bytes and leaves the stream after them.
        Bytes followed = packed;
        // Bytes that do not belong to the member; a reader that takes too much would move the
        // stream into them.
        followed.insert(followed.end(), {0xA5, 0x5A, 0xFF});
        FILE* in = fmemopen(followed.data(), followed.size(), "rb");
        BitFile* reader = bitioReaderOnStream(in);
        EXPECT_EQ(int32_t(c.input.size()), lzssExpandToBuffer(reader, output.data(), int32_t(output.size())));
        EXPECT_EQ(int32_t(packed.size()), bitioReaderFinish(reader));
        // bitioReaderFinish leaves the stream open and standing right after the packed bytes, so
        // the caller can read on and has to close it.
        EXPECT_EQ(long(packed.size()), std::ftell(in));
        std::fclose(in);
    }
}

TEST(Lzss, RepeatOfTheStringAtWindowPositionZeroIsNotTakenForTheEnd)
{
    // Input byte 4095 lands at window position 0; the string that starts
    // there is repeated later, when it is still in the window.
    Bytes input = randomBytes(4095, 11);
    const std::string marker = "QWERTYUIOPASDFGHJKL";
    input.insert(input.end(), marker.begin(), marker.end());
    // 1000 bytes between the two markers are well within the window of 4096, so the first copy is
    // still there. A match to its start would be written with position 0 and read as the end
    // token, which would cut the output short.
    Bytes middle = randomBytes(1000, 12);
    input.insert(input.end(), middle.begin(), middle.end());
    input.insert(input.end(), marker.begin(), marker.end());
    Bytes output;
    ASSERT_EQ(int32_t(input.size()), expand(compress(input), int32_t(input.size()), &output));
    EXPECT_TRUE(output == input);
}

TEST(Lzss, OutputDependsOnlyOnTheInput)
{
    Bytes first = randomBytes(9000, 5, 8);
    Bytes before = compress(first);
    // A different input in between would leave its traces if the compressor kept its window or
    // tree from one call to the next.
    compress(randomBytes(7000, 6));
    EXPECT_EQ(before, compress(first));
}

TEST(Lzss, DamagedStreamsAreReported)
{
    Bytes input = randomBytes(5000, 9, 16);
    Bytes packed = compress(input);
    Bytes output;
    // In the second case the two literals take 18 bits and the padding adds six zeros; these look
    // like the start of a match, but the stream ends within its position. The last case writes 1 +
    // 17 = 18 bytes into room for 17.
    const struct {
        const char* what;
        Bytes stream;
        int32_t capacity;
    } cases[] = {
        {"cut in half", Bytes(packed.begin(), packed.begin() + long(packed.size() / 2)), int32_t(input.size())},
        {"end token missing", bits("1" "01000001" "1" "01000010"), 10},
        {"empty stream", {}, 10},
        {"output longer than the buffer", packed, int32_t(input.size()) - 1},
        {"literal past a zero-sized buffer", bits("1" "01000001" "0" "000000000000"), 0},
        {"match past the buffer", bits("1" "01111000" "0" "000000000001" "1111" "0" "000000000000"), 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LZSS_DAMAGED, expand(c.stream, c.capacity, &output));
    }
}

TEST(BitIo, BitsAreMostSignificantFirstAndPaddedWithZeros)
{
    char* data = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&data, &size);
    BitFile* writer = bitioWriterOnStream(out);
    // The bits 1, 101, then 0xABC, then 01 give DA BC and 01000000, which is 40: 18 bits in three
    // bytes.
    bitioPutBit(writer, 1);
    bitioPutBits(writer, 0x5, 3);
    bitioPutBits(writer, 0xABC, 12);
    bitioPutBits(writer, 1, 2);
    EXPECT_EQ(3, bitioWriterFinish(writer));
    // Closing completes data and size, so they are read only afterwards; the memory then belongs
    // to the caller and is freed below.
    std::fclose(out);
    Bytes written(data, data + size);
    std::free(data);
    EXPECT_EQ(Bytes({0xDA, 0xBC, 0x40}), written);

    FILE* in = fmemopen(written.data(), written.size(), "rb");
    BitFile* reader = bitioReaderOnStream(in);
    EXPECT_EQ(1, bitioGetBit(reader));
    EXPECT_EQ(0x5u, bitioGetBits(reader, 3));
    EXPECT_EQ(0xABCu, bitioGetBits(reader, 12));
    EXPECT_EQ(0x1u, bitioGetBits(reader, 2));
    // The six padding bits read as ordinary zeros. Only the next bit is past the end: it also
    // comes back as 0, so failed is the one way to tell the two apart.
    EXPECT_EQ(0u, bitioGetBits(reader, 6));
    EXPECT_FALSE(reader->failed);
    EXPECT_EQ(0u, bitioGetBits(reader, 1));
    EXPECT_TRUE(reader->failed);
    EXPECT_EQ(3, bitioReaderFinish(reader));
    std::fclose(in);
}
