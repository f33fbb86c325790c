// The sound tools: sndenc (banks, coded blocks, stream files) and sndtables
// (event and curve tables), run as the build runs them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "audio/dspenc.h"
#include "audio/sound.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace {

// Runs a tool of the build with the arguments; its exit status, its output in *output.
int runTool(const char* tool, const std::vector<std::string>& args, std::string* output = nullptr)
{
    TempFolder log;
    std::vector<std::string> command = {std::string(OV_BINARY_DIR) + "/tools/" + tool};
    command.insert(command.end(), args.begin(), args.end());
    // The output goes to a file, so it can be read after the tool has ended and nothing has to
    // drain a pipe meanwhile. The wait has a limit, and stopChild is called whatever the wait
    // gave.
    Child child = spawnChild(command, {}, log.path() + "/output");
    const int status = waitChild(child, CHILD_WAIT_LIMIT);
    stopChild(child);
    if (output) {
        *output = readWholeFile(log.path() + "/output");
    }
    return status;
}

uint32_t word32(const std::string& bytes, size_t at)
{
    uint32_t value;
    // Copied with memcpy because the offset need not be aligned: the stream test reads at 135. The
    // bytes are taken in the machine's order, and the caller must keep all four inside the string.
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

int16_t word16(const std::string& bytes, size_t at)
{
    int16_t value;
    std::memcpy(&value, bytes.data() + at, 2);
    return value;
}

TEST(SoundTool, BuildsBanksTheLibraryAccepts)
{
    TempFolder folder;
    std::string pcm(22050, '\0');
    for (size_t i = 0; i + 1 < pcm.size(); i += 2) {
        // The 22050 bytes are 11025 samples, half a second at 22050 Hz. The sign changes every 16
        // samples, which makes a square wave of about 689 Hz.
        pcm[i + 1] = char(i % 64 < 32 ? 0x10 : 0xF0);
    }
    std::string pcmPath = folder.write("square.pcm", pcm);
    std::string bank = folder.path() + "/test.bnk";
    // Three kinds of entry go into one bank: a plain tone, a tone at 11025 Hz that loops from
    // block 2 to block 10, and raw PCM given with its rate.
    ASSERT_EQ(0, runTool("sndenc", {"bank", bank, "77", "tone:990.5:0.5:8000", "tone:500:1:3000:11025:loop:2:10",
                                    "pcm:" + pcmPath + ":22050"}));
    std::string bytes = readWholeFile(bank);
    SoundBank b;
    ASSERT_EQ(77, soundbankregister(&b, bytes.data(), bytes.size()));
    ASSERT_EQ(3u, b.count);
    EXPECT_EQ(0, b.entries[0].looping);
    EXPECT_EQ(22050, b.entries[0].sampleRate);
    EXPECT_EQ(1, b.entries[1].looping);
    EXPECT_EQ(11025, b.entries[1].sampleRate);
    // The loop is asked for in blocks but found as a pointer: a block takes blockBits / 8 bytes,
    // so block 2 lies two of those into the data.
    EXPECT_EQ(b.entries[1].data + 2 * (b.entries[1].blockBits / 8), b.entries[1].loopStart);
    EXPECT_GT(b.entries[2].end - b.entries[2].data, 0);
    soundbankrelease(&b);

    std::string blocks = folder.path() + "/square.cod";
    EXPECT_EQ(0, runTool("sndenc", {"blocks", pcmPath, "22050", blocks}));
    EXPECT_FALSE(readWholeFile(blocks).empty());
}

// A bank description: entries by index and in ranges, synthesised sounds
// with modifiers, a loop with a tail; the same description gives the same bytes.
TEST(SoundTool, BuildsTheBanksOfADescription)
{
    TempFolder folder;
    // A semicolon starts a comment, and a bank line names the file that the entry lines after it
    // fill. The range 1-2 gives both indexes the same sound, which is why their lengths are
    // compared below.
    const std::string description = folder.write("banks.txt", "; two banks\n"
                                                              "bank A.bnk\n"
                                                              "entry 0 noise:0.2:9000:2000:decay:20 ; a shot\n"
                                                              "entries 1-2 tone:1800:0.05:7000:decay:80\n"
                                                              "bank B.bnk\n"
                                                              "entry 0 tone:90:0.5:7000:mix:180:3500:attack:0.05:loop:3:30\n");
    ASSERT_EQ(0, runTool("sndenc", {"banks", description, folder.path(), "4242"}));
    const std::string a = readWholeFile(folder.path() + "/A.bnk");
    const std::string b = readWholeFile(folder.path() + "/B.bnk");
    SoundBank bankA, bankB;
    ASSERT_EQ(4242, soundbankregister(&bankA, a.data(), a.size()));
    ASSERT_EQ(4242, soundbankregister(&bankB, b.data(), b.size()));
    EXPECT_EQ(3u, bankA.count);
    EXPECT_EQ(bankA.entries[1].end - bankA.entries[1].data, bankA.entries[2].end - bankA.entries[2].data);
    ASSERT_EQ(1u, bankB.count);
    const SoundBankEntry& engine = bankB.entries[0];
    EXPECT_EQ(1, engine.looping);
    EXPECT_EQ(engine.data + 30 * (engine.blockBits / 8), engine.loopEnd);
    EXPECT_GT(engine.end, engine.loopEnd) << "the engine has a tail";
    soundbankrelease(&bankA);
    soundbankrelease(&bankB);

    TempFolder second;
    ASSERT_EQ(0, runTool("sndenc", {"banks", description, second.path(), "4242"}));
    // A.bnk holds the noise entry, so equal bytes also show that the noise comes out the same in
    // both runs.
    EXPECT_EQ(a, readWholeFile(second.path() + "/A.bnk"));
}

TEST(SoundTool, StreamFilesInBothLayoutsAndWholeBlocksOnly)
{
    TempFolder folder;
    // A block of 256 bits is 32 bytes, so the files hold three whole blocks, four whole blocks,
    // and three with 5 bytes left over.
    const std::string blocks = folder.write("item.cod", std::string(3 * 32, '\x11'));
    const std::string stereo = folder.write("stereo.cod", std::string(4 * 32, '\x22'));
    const std::string ragged = folder.write("ragged.cod", std::string(3 * 32 + 5, '\x11'));
    const std::string text = folder.write("line.txt", "Hello there");
    for (const char* layout : {"old", "new"}) {
        SCOPED_TRACE(layout);
        const std::string out = folder.path() + "/" + layout + ".wxd";
        std::string offsets;
        ASSERT_EQ(0, runTool("sndenc", {"stream", out, layout, "99", blocks + ":256:info:" + text, stereo + ":256:stereo"},
                             &offsets));
        const std::string file = readWholeFile(out);
        const bool newLayout = std::string(layout) == "new";
        EXPECT_EQ(newLayout ? "DATA" : "OLDL", file.substr(0, 4));
        EXPECT_EQ(99u, word32(file, 4));
        // First item: INFO then DATA (old), DATA then INFO (new); second item DATA only.
        const size_t second = 8 + 8 + 11 + 8 + 96;
        // The tool prints the start offset of each item on a line of its own.
        EXPECT_EQ("8\n" + std::to_string(second) + "\n", offsets);
        EXPECT_EQ(newLayout ? "DATA" : "INFO", file.substr(8, 4));
        EXPECT_EQ(newLayout ? 96u : 11u, word32(file, 12));
        EXPECT_EQ("DATA", file.substr(second, 4));
        EXPECT_EQ(128u, word32(file, second + 4));
        // Nothing follows the last item: 131 + 8 + 128 gives 267 bytes.
        EXPECT_EQ(second + 8 + 128, file.size());
    }
    std::string message;
    EXPECT_NE(0, runTool("sndenc", {"stream", folder.path() + "/bad.wxd", "new", "1", ragged + ":256"}, &message));
    EXPECT_NE(std::string::npos, message.find("not a whole number of blocks")) << message;
    // An odd number of blocks, here three, does not divide evenly between two sides.
    EXPECT_NE(0, runTool("sndenc", {"stream", folder.path() + "/bad.wxd", "new", "1", blocks + ":256:stereo"}));
    // 96 bytes would hold exactly 64 blocks of 12 bits, so it is the block size itself that is
    // refused, not the length.
    EXPECT_NE(0, runTool("sndenc", {"stream", folder.path() + "/bad.wxd", "new", "1", blocks + ":12"}));
}

TEST(SoundTool, RefusesBadArguments)
{
    TempFolder folder;
    std::string bank = folder.path() + "/bad.bnk";
    // This source leaves out entry 1, and the next one describes entry 0 a second time through the
    // range 0-1; the indexes of a bank must be complete and given once.
    const std::string gap = folder.write("gap.txt", "bank G.bnk\nentry 0 tone:990:0.1:8000\nentry 2 tone:990:0.1:8000\n");
    const std::string twice =
        folder.write("twice.txt", "bank T.bnk\nentry 0 tone:990:0.1:8000\nentries 0-1 tone:990:0.1:8000\n");
    const std::vector<std::vector<std::string>> cases = {
        {"bank", bank, "1", "tone:990:x:8000"},
        {"bank", bank, "1", "tone:990:1:8000:loop:5:2"},
        {"bank", bank, "1", "noise:1"},
        {"bank", bank, "1", "tone:990:1:8000:wobble:3"},
        {"bank", bank, "-4", "tone:990:1:8000"},
        {"banks", gap, folder.path(), "1"},
        {"banks", twice, folder.path(), "1"},
        {"blocks", folder.path() + "/missing.pcm", "22050", bank},
        {"convert"},
    };
    for (const auto& c : cases) {
        EXPECT_NE(0, runTool("sndenc", c)) << c[0] << " " << (c.size() > 3 ? c[3] : c[1]);
    }
}

// The table tool: event tables with their cells, the curves and the band
// gains, each in its layout, with the generation id in every event table.
TEST(SoundTableTool, WritesEventAndCurveTables)
{
    TempFolder folder;
    const std::string source = folder.write("tables.txt", "table T.lut variations 2 events 3 objects 1\n"
                                                          "cell 0-1 0 5      ; both objects, event 0\n"
                                                          "cell 1 1-2 6 7    ; object 1, events 1 and 2\n"
                                                          "curves points 3 rows 2\n"
                                                          "row 0 range 1000 2000 4000 volume 200 100 0\n"
                                                          "row 1 range 10 20 30 volume 255 255 0\n"
                                                          "bands 2 points 3\n"
                                                          "point 0 1 0.5\n"
                                                          "point 2 0.25 0\n");
    ASSERT_EQ(0, runTool("sndtables", {source, folder.path(), "0x53460001"}));
    const std::string table = readWholeFile(folder.path() + "/T.lut");
    // The source's "objects 1" is the highest index, so there are two objects: 14 bytes of header
    // and 2 objects by 3 events by 3 words (a count and two samples) of 2 bytes make 50.
    ASSERT_EQ(14u + 2 * 3 * 3 * 2, table.size());
    EXPECT_EQ(0x53460001u, word32(table, 4));
    EXPECT_EQ(2, word16(table, 8));
    EXPECT_EQ(3, word16(table, 10));
    EXPECT_EQ(1, word16(table, 12));
    const auto cell = [&](int object, int event, int word) {
        // The header takes 7 words. Object 1, event 2 starts at word 7 + 3 * 5 = 22, byte 44, and
        // its second sample is the last word of the file.
        return word16(table, size_t(2 * (7 + 3 * (event + object * 3) + word)));
    };
    EXPECT_EQ(1, cell(0, 0, 0));
    EXPECT_EQ(5, cell(0, 0, 1));
    EXPECT_EQ(5, cell(1, 0, 1));
    // A cell the source does not mention is written with a count of 0.
    EXPECT_EQ(0, cell(0, 1, 0));
    EXPECT_EQ(2, cell(1, 2, 0));
    EXPECT_EQ(6, cell(1, 2, 1));
    EXPECT_EQ(7, cell(1, 2, 2));

    const std::string range = readWholeFile(folder.path() + "/Range.lut");
    const std::string volume = readWholeFile(folder.path() + "/Volume.lut");
    const std::string gains = readWholeFile(folder.path() + "/Frequency.lut");
    // A curve file has an 8-byte header with the points at 4 and the rows at 6, then 4-byte values
    // row after row, so row 1 begins at value 3. In Frequency.lut the bands and the points take
    // those two places.
    ASSERT_EQ(8u + 6 * 4, range.size());
    EXPECT_EQ(3, word16(range, 4));
    EXPECT_EQ(2, word16(range, 6));
    EXPECT_EQ(4000u, word32(range, 8 + 2 * 4));
    EXPECT_EQ(10u, word32(range, 8 + 3 * 4));
    EXPECT_EQ(100u, word32(volume, 8 + 4));
    ASSERT_EQ(8u + 6 * 4, gains.size());
    EXPECT_EQ(2, word16(gains, 4));
    EXPECT_EQ(3, word16(gains, 6));
    float g;
    std::memcpy(&g, gains.data() + 8 + 4, 4);
    EXPECT_EQ(0.5f, g);
    // Value 4 is the first band of point 2: points 0 and 1 come before it with two bands each.
    std::memcpy(&g, gains.data() + 8 + 4 * 4, 4);
    EXPECT_EQ(0.25f, g);
    std::memcpy(&g, gains.data() + 8 + 2 * 4, 4);
    EXPECT_EQ(0.0f, g) << "a point the source leaves out is all zero";
}

TEST(SoundTableTool, RefusesBadSourcesWithTheLine)
{
    // The expected text carries the number of the line at fault. The cases sit just outside the
    // limits: with 2 events the highest index is 1, a cell holds no more samples than the table
    // has variations, distances start above 0, and volumes end at 255.
    const struct {
        const char* source;
        const char* message;
    } cases[] = {
        {"cell 0 0 1\n", ":1: a cell before any table"},
        {"table T.lut variations 1 events 2 objects 0\ncell 0 2 1\n", ":2:"},
        {"table T.lut variations 1 events 2 objects 0\ncell 0 0 1 2\n", ":2: a cell holds 1 to 1 samples"},
        {"table T.lut variations 1 events 2 objects 0\ncell 1 0 1\n", ":2:"},
        {"curves points 3 rows 1\nrow 0 range 100 100 200 volume 1 1 1\n", ":2: the distances of a row must increase"},
        {"curves points 3 rows 1\nrow 0 range 0 100 200 volume 1 1 1\n", ":2:"},
        {"curves points 2 rows 1\nrow 0 range 100 200 volume 1 256\n", ":2:"},
        {"curves points 2 rows 1\nrow 0 range 100 200\n", ":2: expected \"volume\""},
        {"bands 10 points 1\n", ":1:"},
        {"bands 2 points 1\npoint 0 1 nan\n", ":2:"},
        {"volume 3\n", ":1: unknown line"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const std::string source = folder.write("tables.txt", c.source);
        std::string output;
        // A source that is refused gives status 1, while a wrong number of arguments gives 2
        // below, so a caller can tell the two apart.
        EXPECT_EQ(1, runTool("sndtables", {source, folder.path(), "1"}, &output)) << c.source;
        EXPECT_NE(std::string::npos, output.find(c.message)) << c.source << output;
    }
    EXPECT_EQ(2, runTool("sndtables", {"only-one-argument"}));
}

} // namespace
