/*
 * Checks the reader of key-and-value scripts from the bottom up: splitting a line, turning a value
 * into bytes, then loading whole files. A table row ties a key to a parser, a variable and that
 * variable's size, and the loader hands these to the parser for a matching line. Parsers return
 * nothing, so the tests watch the destination for what was written and what was left alone. The
 * file tests share static variables and process-wide file state, which their fixture sets up
 * before and clears after each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/bigfile.h"
#include "core/file.h"
#include "core/mem.h"
#include "core/tweak.h"
#include "tests/support/fatal_exit.h"
#include "tests/support/temp_folder.h"

TEST(TweakLines, Splitting)
{
    // The first separator ends the key and can be a space, tab or equals sign. In "KEY = 5" the
    // space has already done that, so the equals sign stays in the value. A bracket skips the line
    // only in the first column; an indented one becomes a key. A double slash starts a comment
    // even inside a value, which cuts an address to "http:".
    const struct {
        const char* line;
        bool used;
        const char* key;
        const char* value;
    } cases[] = {
        {"KEY=5", true, "KEY", "5"},
        {"KEY 5", true, "KEY", "5"},
        {"KEY\t5", true, "KEY", "5"},
        {"  KEY 5 ; comment", true, "KEY", "5"},
        {"KEY = 5", true, "KEY", "= 5"},
        {"KEY 5\r\n", true, "KEY", "5"},
        {"KEY \t  spaced value \t", true, "KEY", "spaced value"},
        {"KEY", true, "KEY", ""},
        {"KEY   ", true, "KEY", ""},
        {"KEY http://host/x", true, "KEY", "http:"},
        {"KEY a;b//c", true, "KEY", "a"},
        {"=5", true, "", "5"},
        {"  [Indented]", true, "[Indented]", ""},
        {"[Section]", false, nullptr, nullptr},
        {"]", false, nullptr, nullptr},
        {"// note", false, nullptr, nullptr},
        {"; note", false, nullptr, nullptr},
        {"   \t ", false, nullptr, nullptr},
        {"", false, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The splitter takes a writable char pointer, so the literal is copied into a string that
        // lives until key and value have been compared.
        std::string line = c.line;
        char* key = nullptr;
        char* value = nullptr;
        ASSERT_EQ(c.used, tweakLineSplit(line.data(), &key, &value));
        if (c.used) {
            EXPECT_STREQ(c.key, key);
            EXPECT_STREQ(c.value, value);
        }
    }
}

TEST(TweakLines, TruthAndCommas)
{
    // Leading blanks, line ends and commas are passed over, then the whole word must match in any
    // case, so "truer" is false. The digit "1" is false too, while a lone byte 5 is true. Byte 9
    // is a tab, which leaves nothing to match.
    const struct {
        const char* text;
        int truth;
    } cases[] = {{" yes", 1}, {"True", 1}, {",\tTRUE", 1}, {"\nYeS", 1}, {"NO", 0}, {"0", 0},
                 {"1", 0},    {"", 0},     {"truer", 0},   {"\x05", 1},  {"\x09", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.truth, tweakTextIsTrue(c.text)) << c.text;
    }
    // Each character is replaced in place and the length stays the same: a comma becomes a space
    // and a question mark becomes 0. The comma before " 4" therefore leaves two spaces.
    char text[] = "1,2,?, 4";
    tweakCommasToSpaces(text);
    EXPECT_STREQ("1 2 0  4", text);
    char trimmed[] = "value \t\r\n";
    tweakTrimRight(trimmed);
    EXPECT_STREQ("value", trimmed);
}

// A destination of 64 bytes filled with 0xAB before the parser runs.
struct Destination {
    uint8_t bytes[64];
    // The fill is not zero, so a parser that stores 0 can be told from one that stores nothing.
    Destination() { std::memset(bytes, 0xAB, sizeof bytes); }
    // Copies the bytes out instead of casting the pointer, because an offset need not be aligned
    // for T. Nothing checks the range: offset plus the size of T must stay within the 64 bytes.
    template <typename T>
    T as(size_t offset = 0) const
    {
        T value;
        std::memcpy(&value, bytes + offset, sizeof value);
        return value;
    }
    bool untouched() const
    {
        for (uint8_t byte : bytes) {
            if (byte != 0xAB) {
                return false;
            }
        }
        return true;
    }
};

// The size is only what the parser is told; the buffer behind it is always 64 bytes. A test can
// thus claim a destination that is too small and see that nothing was written.
static Destination parse(TweakValueParser parser, const char* value, size_t size = 64)
{
    Destination destination;
    std::string text = value;
    parser(nullptr, text.data(), destination.bytes, size);
    return destination;
}

// Gives the exact bit pattern, so a result that is off by the smallest float step fails the
// comparison.
static uint32_t floatBits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST(TweakParsers, Numbers)
{
    EXPECT_EQ(1.5f, parse(tweakReadReal, "1.5").as<float>());
    EXPECT_EQ(9.0f, parse(tweakReadRealSquared, "-3").as<float>());
    EXPECT_EQ(-7, parse(tweakReadInt, "-7 trailing").as<int32_t>());
    EXPECT_EQ(12, parse(tweakReadUint, "12").as<int32_t>());
    // Values too large for the type keep their low bits: 70000 - 65536 = 4464, and below 257
    // becomes 1 in a byte. The fill still standing after the value shows that the parser writes
    // its own width, not the whole size it was given.
    EXPECT_EQ(int16_t(4464), parse(tweakReadShort, "70000").as<int16_t>());
    EXPECT_EQ(0xAB, parse(tweakReadShort, "1").bytes[2]);
    EXPECT_EQ(uint16_t(65535), parse(tweakReadUshort, "-1").as<uint16_t>());
    EXPECT_EQ(1, parse(tweakReadByte, "257").bytes[0]);
    EXPECT_EQ(0xAB, parse(tweakReadUbyte, "255").bytes[1]);
    EXPECT_EQ(1, parse(tweakReadBool, " yes").as<int32_t>());
    EXPECT_EQ(0, parse(tweakReadBool, "no").as<int32_t>());
    EXPECT_EQ(1, parse(tweakReadBoolByte, "TRUE").bytes[0]);
    EXPECT_EQ(0xAB, parse(tweakReadBoolByte, "TRUE").bytes[1]);
    // Text that does not start with a number stores nothing, so a variable keeps its earlier
    // value.
    for (TweakValueParser parser : {tweakReadReal, tweakReadInt, tweakReadShort, tweakReadByte, tweakReadColor,
                                    tweakReadColorRGBA, tweakReadVector, tweakReadDegToRad, tweakReadCosDeg}) {
        EXPECT_TRUE(parse(parser, "x12").untouched());
        EXPECT_TRUE(parse(parser, "").untouched());
    }
    // A float or int needs four bytes; with fewer on offer the parser must not write even a part.
    EXPECT_TRUE(parse(tweakReadReal, "1.5", 2).untouched());
    EXPECT_TRUE(parse(tweakReadInt, "1", 3).untouched());
}

TEST(TweakParsers, ColoursVectorsAndBits)
{
    // Red goes in the lowest byte, then green and blue, with the top byte set to 0xFF. Each part
    // keeps its low eight bits: 511 gives 0xFF and 256 gives 0.
    EXPECT_EQ(0xFF0080FFu, parse(tweakReadColor, "255,128,0").as<uint32_t>());
    EXPECT_EQ(0xFF0000FFu, parse(tweakReadColor, "511,256,0").as<uint32_t>());
    EXPECT_TRUE(parse(tweakReadColor, "1,2").untouched());
    EXPECT_EQ(0x04030201u, parse(tweakReadColorRGBA, "1,2,3,4").as<uint32_t>());
    // With four parts there is no such cut: 256 carries into the second byte and gives 0x100.
    EXPECT_EQ(0x00000100u, parse(tweakReadColorRGBA, "256,0,0,0").as<uint32_t>());
    Destination vector = parse(tweakReadVector, "1,2.5,-3");
    EXPECT_EQ(1.0f, vector.as<float>(0));
    EXPECT_EQ(2.5f, vector.as<float>(4));
    EXPECT_EQ(-3.0f, vector.as<float>(8));
    EXPECT_EQ(0xAB, vector.bytes[12]);
    // The swizzled form stores the second number, the third, then the first negated: 1,2,3 becomes
    // 2,3,-1.
    Destination swizzled = parse(tweakReadVectorSwizzled, "1,2,3");
    EXPECT_EQ(2.0f, swizzled.as<float>(0));
    EXPECT_EQ(3.0f, swizzled.as<float>(4));
    EXPECT_EQ(-1.0f, swizzled.as<float>(8));
    EXPECT_TRUE(parse(tweakReadVector, "1,2,3", 11).untouched());

    // Bits are added to what is already there, so several lines build up one mask: 8 + 1 = 9. A
    // bit number beyond the width, or text without the BIT prefix, changes nothing. The 16-bit
    // mask starts with its top bit set to show that old bits survive.
    uint32_t flags = 0;
    uint16_t flags16 = 0x8000;
    char bit3[] = "BIT3";
    char bit0[] = "BIT0";
    char bit40[] = "BIT40";
    char bit16[] = "BIT16";
    char plain[] = "3";
    tweakReadBitFlag(nullptr, bit3, &flags, sizeof flags);
    tweakReadBitFlag(nullptr, bit0, &flags, sizeof flags);
    tweakReadBitFlag(nullptr, bit40, &flags, sizeof flags);
    tweakReadBitFlag(nullptr, plain, &flags, sizeof flags);
    EXPECT_EQ(0x9u, flags);
    tweakReadBitFlag16(nullptr, bit3, &flags16, sizeof flags16);
    tweakReadBitFlag16(nullptr, bit16, &flags16, sizeof flags16);
    EXPECT_EQ(0x8008u, flags16);
}

TEST(TweakParsers, Angles)
{
    // These results are pinned to the bit. The squared cosine of 45 degrees is one float step
    // below 0.5, so a change in rounding or in the order of the calculation shows up here.
    EXPECT_EQ(0x3C8EFA35u, floatBits(parse(tweakReadDegToRad, "1").as<float>()));
    EXPECT_EQ(0x40490FDBu, floatBits(parse(tweakReadDegToRad, "180").as<float>()));
    EXPECT_EQ(0x3EFFFFFFu, floatBits(parse(tweakReadCosSqDeg, "45").as<float>()));
    EXPECT_EQ(0x3E800000u, floatBits(parse(tweakReadCosSqDeg, "60").as<float>()));
    EXPECT_NEAR(0.5f, parse(tweakReadCosDeg, "60").as<float>(), 1e-6f);
    EXPECT_NEAR(0.5f, parse(tweakReadSinDeg, "30").as<float>(), 1e-6f);
    EXPECT_NEAR(1.0f, parse(tweakReadTanDeg, "45").as<float>(), 1e-6f);
}

TEST(TweakParsers, StringsAreBoundedByTheirDestination)
{
    char name[8];
    std::memset(name, 'z', sizeof name);
    char value[] = "a value far longer than the array";
    // Eight bytes hold seven characters and the terminator, so the text is cut after "a value".
    tweakReadStringCopy(nullptr, value, name, sizeof name);
    EXPECT_STREQ("a value", name);
    // The destination here is the pointer itself, and the parser stores a new copy in it that the
    // caller must release. It starts as null because a copy already held there would be given back
    // first.
    char* copy = nullptr;
    tweakReadStringDup(nullptr, value, &copy, sizeof copy);
    ASSERT_NE(nullptr, copy);
    EXPECT_STREQ(value, copy);
    memRelease(copy);
    // Two bytes cannot hold a pointer, so nothing may be stored.
    char small[2] = {'q', 'q'};
    tweakReadStringDup(nullptr, value, small, sizeof small);
    EXPECT_EQ('q', small[0]);
    // A name of 200 letters matches no ship type, and no row may change.
    std::string longName(200, 'N');
    std::string typed = longName + " 1.0";
    float perType[59] = {};
    tweakReadShipTypeReal(nullptr, typed.data(), perType, sizeof perType);
    for (float f : perType) {
        EXPECT_EQ(0.0f, f);
    }
}

TEST(TweakParsers, NamesAndTables)
{
    // Names become their index in a fixed list and must match in full: one extra letter gives -1.
    EXPECT_EQ(10, parse(tweakReadShipType, "HeavyCruiser").as<int32_t>());
    EXPECT_EQ(-1, parse(tweakReadShipType, "HeavyCruisers").as<int32_t>());
    EXPECT_EQ(1, parse(tweakReadRace, "R2").as<int32_t>());
    EXPECT_EQ(4, parse(tweakReadShipClass, "CLASS_Frigate").as<int32_t>());
    EXPECT_EQ(2, parse(tweakReadTactics, "Aggressive").as<int32_t>());
    EXPECT_EQ(3, parse(tweakReadGunType, "GUN_MissileLauncher").as<int32_t>());
    EXPECT_EQ(17, parse(tweakReadGunSoundType, "GS_Laser").as<int32_t>());
    EXPECT_EQ(2, parse(tweakReadBulletType, "BULLET_Beam").as<int32_t>());

    float perType[59] = {};
    char real[] = "Carrier 2.5";
    tweakReadShipTypeReal(nullptr, real, perType, sizeof perType);
    EXPECT_EQ(2.5f, perType[2]);
    // This type has the last index, 58. A size of 58 floats ends just before its row, so the value
    // is dropped; the full size below lets it through.
    char last[] = "ResearchStationTower 4";
    tweakReadShipTypeReal(nullptr, last, perType, sizeof(float) * 58);
    EXPECT_EQ(0.0f, perType[58]);
    int32_t counts[59] = {};
    char integer[] = "ResearchStationTower 7";
    tweakReadShipTypeInt(nullptr, integer, counts, sizeof counts);
    EXPECT_EQ(7, counts[58]);

    TweakShipTypeQuad quads[59] = {};
    char quad[] = "Probe 1 2 3 4";
    tweakReadShipTypeQuad(nullptr, quad, quads, sizeof quads);
    // The middle two numbers are stored swapped, so 1 2 3 4 lands as 1 3 2 4, and the row is
    // marked as set.
    EXPECT_EQ(1.0f, quads[21].values[0]);
    EXPECT_EQ(3.0f, quads[21].values[1]);
    EXPECT_EQ(2.0f, quads[21].values[2]);
    EXPECT_EQ(4.0f, quads[21].values[3]);
    EXPECT_EQ(1, quads[21].set);

    // Rows are tactics and columns ship classes, with Default in the last column. The two lines
    // with an unknown name must be skipped: the sum 0.5 + 2 = 2.5 shows that no 9 landed anywhere.
    float tactics[3][10] = {};
    for (const char* line : {"Evasive Default 0.5", "Aggressive CLASS_Frigate 2", "Neutral CLASS_Bogus 9", "Sneaky Default 9"}) {
        std::string text = line;
        tweakReadTacticClassReal(nullptr, text.data(), tactics, sizeof tactics);
    }
    EXPECT_EQ(0.5f, tactics[0][9]);
    EXPECT_EQ(2.0f, tactics[2][4]);
    float sum = 0;
    for (auto& row : tactics) {
        for (float f : row) {
            sum += f;
        }
    }
    EXPECT_EQ(2.5f, sum);
    char cosine[] = "Neutral CLASS_Fighter 60";
    tweakReadTacticClassCosDeg(nullptr, cosine, tactics, sizeof tactics);
    EXPECT_NEAR(0.5f, tactics[1][6], 1e-6f);

    auto block = std::make_unique<TweakRaceShipTypeBlock>();
    std::memset(block.get(), 0, sizeof *block);
    char entry[] = "R2 Mothership 1 2 3 4 5";
    tweakReadRaceShipTypeEntry(nullptr, entry, block.get(), sizeof *block);
    // The first three numbers are swizzled like a vector, giving 2, 3, -1; the last two go to
    // separate integer tables under the same race and type.
    EXPECT_EQ(2.0f, block->vectors[1][19][0]);
    EXPECT_EQ(3.0f, block->vectors[1][19][1]);
    EXPECT_EQ(-1.0f, block->vectors[1][19][2]);
    EXPECT_EQ(4, block->first[1][19]);
    EXPECT_EQ(5, block->second[1][19]);
}

TEST(TweakParsers, FieldPairs)
{
    struct {
        float overlap;
        float overlapRoot;
        float biggest;
        float biggestScript;
    } properties = {};
    // Both parsers write two floats, so a row must cover two neighbouring fields. "Alone" offers
    // room for one, and its line changes nothing although it comes last: overlap stays 2.25, with
    // 1.5 as its root.
    static const TweakEntry table[] = {
        tweakEntryFields("Overlap", tweakReadRealAndRoot, properties.overlap, 2),
        tweakEntryFields("Biggest", tweakReadRealDup, properties.biggest, 2),
        tweakEntry("Alone", tweakReadRealDup, properties.overlap),
        {},
    };
    for (const char* line : {"Overlap 2.25", "Biggest 700", "Alone 5"}) {
        std::string text = line;
        char* key = nullptr;
        char* value = nullptr;
        ASSERT_TRUE(tweakLineSplit(text.data(), &key, &value));
        const TweakEntry* row = tweakTableFind(table, key);
        row->parser(nullptr, value, row->variable, row->size);
    }
    EXPECT_EQ(2.25f, properties.overlap);
    EXPECT_EQ(1.5f, properties.overlapRoot);
    EXPECT_EQ(700.0f, properties.biggest);
    EXPECT_EQ(700.0f, properties.biggestScript);
}

TEST(TweakParsers, HorseBars)
{
    struct {
        int32_t count;
        float reals[4];
    } bars = {};
    char value[] = "3 1.0, 2.5\t3";
    // Commas, spaces and tabs all separate the values, and the leading count says how many must
    // follow.
    tweakReadHorseBars(nullptr, value, &bars, sizeof bars);
    EXPECT_EQ(3, bars.count);
    EXPECT_EQ(1.0f, bars.reals[0]);
    EXPECT_EQ(2.5f, bars.reals[1]);
    EXPECT_EQ(3.0f, bars.reals[2]);
    char missing[] = "2 1.0";
    // The exit happens in a child process, so the test itself runs on. Too few values end the
    // program, as does a count above the four the struct can hold.
    EXPECT_EXIT(tweakReadHorseBars(nullptr, missing, &bars, sizeof bars), testFatalExit(),
                "Invalid specification in tweak.script 2 1.0");
    char tooMany[] = "5 1 2 3 4 5";
    EXPECT_EXIT(tweakReadHorseBars(nullptr, tooMany, &bars, sizeof bars), testFatalExit(),
                "Invalid specification");
    // This count is 2^32 + 2. Cut to 32 bits it would be 2 and match the two values that follow,
    // so it has to be refused before any such cut.
    char wrapping[] = "4294967298 1 2";
    EXPECT_EXIT(tweakReadHorseBars(nullptr, wrapping, &bars, sizeof bars), testFatalExit(),
                "Invalid specification in tweak.script 4294967298 1 2");
}

struct TweakRecord {
    float speed;
    int32_t count;
    char label[6];
};

// Variables of a small module table.
static float tweakSpeed;
static int32_t tweakCount;
static int32_t tweakShadowed;
static char tweakLabel[6];
static char tweakFileSeen[TWEAK_FILE_NAME_CAPACITY];

// Stands in for a module's own parser: it notes the file name visible during the load, then leaves
// the number to the integer parser.
static void tweakReadRecordFile(const char*, char* value, void* destination, size_t size)
{
    std::memcpy(tweakFileSeen, tweakCurrentFileName, sizeof tweakFileSeen);
    tweakReadInt(nullptr, value, destination, size);
}

// Lookup takes the first row whose key matches, so the second "Count" row is never reached and its
// variable stays 0. The empty row ends the table.
static const TweakEntry tweakTable[] = {
    tweakEntry("Speed", tweakReadReal, tweakSpeed),
    tweakEntry("Count", tweakReadRecordFile, tweakCount),
    tweakEntry("Count", tweakReadInt, tweakShadowed),
    tweakEntry("Label", tweakReadStringCopy, tweakLabel),
    {},
};

class TweakFileTest : public ::testing::Test {
protected:
    // The variables are static and would otherwise carry values from one test into the next.
    void SetUp() override
    {
        ASSERT_TRUE(fileBasePathSet(data.path().c_str()));
        tweakSpeed = 0;
        tweakCount = 0;
        tweakShadowed = 0;
        std::memset(tweakLabel, 0, sizeof tweakLabel);
    }
    // Runs before the temporary folder member is destroyed, so archives inside it are closed by
    // then.
    void TearDown() override
    {
        bigFileArchivesClose();
        fileDecompBufferRelease();
        fileBasePathSet("");
    }
    TempFolder data;
};

static const char SCRIPT[] = "[Section]\n"
                             "; Speed 99\n"
                             "Speed 1.5\n"
                             "Unknown 7\n"
                             "Count=3\n"
                             "Count 4 // the later line wins\n"
                             "Label  LongerThanSix\n";

TEST_F(TweakFileTest, LoadsAModuleTable)
{
    // Written and requested names differ in case and in the kind of slash, and the load must still
    // find the file.
    data.write("Scripts/Test.script", SCRIPT);
    tweakFileLoad("scripts\\", "TEST.script", tweakTable);
    EXPECT_EQ(1.5f, tweakSpeed);
    EXPECT_EQ(4, tweakCount);
    EXPECT_EQ(0, tweakShadowed);
    EXPECT_STREQ("Longe", tweakLabel);
    EXPECT_STREQ("TEST.script", tweakFileSeen);
}

TEST_F(TweakFileTest, LoadsFromAnArchiveWithEitherLineEnd)
{
    TempFolder sources;
    std::string crlf = SCRIPT;
    // Each insertion pushes the line feed one place on, so a step of two lands just behind it and
    // the same line feed is not found again.
    for (size_t at = 0; (at = crlf.find('\n', at)) != std::string::npos; at += 2) {
        crlf.insert(at, "\r");
    }
    std::vector<BigFileSource> list = {{sources.write("a", crlf), "Crlf.script"}, {sources.write("b", SCRIPT), "Lf.script"}};
    ASSERT_TRUE(bigFileFastCreate((data.path() + "/Ostravine.big").c_str(), list, true, false));
    ASSERT_EQ(1, bigFileArchivesOpen("Ostravine.big", nullptr));
    for (const char* name : {"Crlf.script", "Lf.script"}) {
        SCOPED_TRACE(name);
        // Cleared for each file, so the second cannot pass on the numbers the first one left.
        tweakSpeed = 0;
        tweakCount = 0;
        tweakFileLoad(nullptr, name, tweakTable);
        EXPECT_EQ(1.5f, tweakSpeed);
        EXPECT_EQ(4, tweakCount);
        EXPECT_STREQ("Longe", tweakLabel);
    }
}

TEST_F(TweakFileTest, FillsRecordsThroughAStructTable)
{
    // The template object only serves to work out where each field lies; the load applies that to
    // the record it is given. Record 0 staying zero shows that nothing is written outside record
    // 1.
    static const TweakRecord templ = {};
    static const TweakStructEntry table[] = {
        tweakStructEntry("Speed", tweakReadReal, templ, templ.speed),
        tweakStructEntry("Count", tweakReadInt, templ, templ.count),
        tweakStructEntry("Label", tweakReadStringCopy, templ, templ.label),
        {},
    };
    data.write("Ship.script", SCRIPT);
    TweakRecord records[2] = {};
    tweakFileLoadStruct(nullptr, "Ship.script", table, &records[1]);
    EXPECT_EQ(0.0f, records[0].speed);
    EXPECT_EQ(1.5f, records[1].speed);
    EXPECT_EQ(4, records[1].count);
    EXPECT_STREQ("Longe", records[1].label);
}

TEST_F(TweakFileTest, DirectLoadsReadTheWorkingDirectory)
{
    std::string overlong = "Label " + std::string(700, 'x') + "\n";
    data.write("Options.cfg", "Speed 2.5\r\n" + overlong + "Count 6\r\n");
    std::string folder = data.path() + "/";
    // The result is 0 here and also for the missing file below, so it does not tell whether
    // anything was read. A missing file is no fatal error on this path.
    EXPECT_EQ(0, tweakFileLoadDirect(folder.c_str(), "Options.cfg", tweakTable));
    EXPECT_EQ(2.5f, tweakSpeed);
    EXPECT_EQ(6, tweakCount);
    EXPECT_STREQ("xxxxx", tweakLabel);
    EXPECT_EQ(0, tweakFileLoadDirect(folder.c_str(), "Missing.cfg", tweakTable));
}

TEST_F(TweakFileTest, OverlongLinesAreCutAndTheirRestSkipped)
{
    // The length counts the whole line without its line feed, "Label " included. Whether the line
    // fits or is cut, its remainder must not be taken for a line of its own, and "Count" after it
    // must still be read.
    for (size_t length : {648u, 649u, 650u, 1300u}) {
        SCOPED_TRACE(length);
        std::string line = "Label " + std::string(length - 6, 'y');
        data.write("Long.script", line + "\nCount 8\n");
        tweakCount = 0;
        tweakFileLoad(nullptr, "Long.script", tweakTable);
        EXPECT_EQ(8, tweakCount);
        EXPECT_STREQ("yyyyy", tweakLabel);
    }
}

TEST_F(TweakFileTest, MissingScriptsAndOverlongPathsEndTheProgram)
{
    EXPECT_EXIT(tweakFileLoad(nullptr, "Absent.script", tweakTable), testFatalExit(),
                "fileOpen: cannot open file");
    std::string directory(300, 'd');
    EXPECT_EXIT(tweakFileLoad(directory.c_str(), "x.script", tweakTable), testFatalExit(),
                "path too long");
}

// A key that repeats gives the copy of its earlier line back to the heap.
TEST(TweakParsers, ARepeatedStringKeyReleasesItsEarlierCopy)
{
    // Adds up heap and pool blocks, so the check does not depend on which of them serves so short
    // a string.
    auto blocksInUse = [] {
        int used = 0;
        MemHeapReport heap{};
        for (int h = 0; memHeapReportGet(h, &heap); ++h) {
            used += heap.usedBlocks;
        }
        MemPoolReport pool{};
        for (int p = 0; memPoolReportGet(p, &pool); ++p) {
            used += pool.used;
        }
        return used;
    };
    char* copy = nullptr;
    char value[] = "Sel.kff";
    tweakReadStringDup(nullptr, value, &copy, sizeof copy);
    // Measured with one copy alive. If the earlier copy were not released, the loop would leave a
    // thousand more blocks in use.
    const int once = blocksInUse();
    for (int i = 0; i < 1000; ++i) {
        tweakReadStringDup(nullptr, value, &copy, sizeof copy);
    }
    EXPECT_EQ(once, blocksInUse());
    EXPECT_STREQ("Sel.kff", copy);
    memRelease(copy);
}
