/*
 * Checks the archive format from name keys up to the packing tool: building, opening, lookup,
 * loading, adding members and making update archives. Most tests let buildArchive write source
 * files and pack them, then either inspect the raw bytes or open the archive, look a name up for
 * its table index and load by that index. An archive is a 15-byte header, a table of 32-byte
 * entries, and for each member its scrambled name, a zero byte and the data. The open archives and
 * the base path are global, so the fixture sets the path before each test and closes the archives
 * after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/bigfile.h"
#include "core/crc32.h"
#include "bitio/lzss.h"
#include "core/file.h"
#include "tests/support/fatal_exit.h"
#include "tests/support/temp_folder.h"

// The modified time is put on the source file and ends up as the member's timeStamp.
struct MemberSource {
    std::string name;
    std::string contents;
    int64_t modified;
};

// Builds an archive at path from members written into a private source folder.
static void buildArchive(const std::string& path, const std::vector<MemberSource>& members, bool compress = true)
{
    TempFolder sources;
    std::vector<BigFileSource> list;
    for (size_t i = 0; i < members.size(); ++i) {
        // Files on disk get plain numbers, so member names can contain folders or differ only in
        // case without touching the file system.
        std::string file = "m" + std::to_string(i);
        list.push_back({sources.write(file, members[i].contents), members[i].name});
        // Comes after the write, which would set the time to now.
        sources.touch(file, members[i].modified);
    }
    // A failed assertion leaves only this helper; the calling test goes on with whatever archive
    // there is.
    ASSERT_TRUE(bigFileFastCreate(path.c_str(), list, compress, false));
}

static std::string repeated(size_t size)
{
    std::string text;
    // Whole copies are added until there is enough, and the surplus is cut off. The text repeats
    // every few bytes, so it packs well.
    while (text.size() < size) {
        text += "key value ; comment\r\n";
    }
    return text.substr(0, size);
}

// Bytes without pattern, for members that do not get smaller when packed.
static std::string noise(size_t size, unsigned seed)
{
    std::mt19937 generator(seed);
    std::string text(size, '\0');
    for (char& c : text) {
        c = char(generator());
    }
    return text;
}

static std::string normalised(const char* name)
{
    char out[BIG_NAME_CAPACITY];
    // A refused name gives length 0 and so comes back as the empty string.
    size_t length = bigFileNameNormalize(name, out, sizeof out);
    return std::string(out, length);
}

TEST(BigFileNames, Normalisation)
{
    // The literals double each backslash. Slashes turn into backslashes first, then each pair
    // folds into one and an odd one stays: two give 1, three and four give 2, five give 3. Only
    // ASCII letters are lowered, so the byte C4 is kept.
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"FEMan/Front_End.FIB", "feman\\front_end.fib"},
        {"a\\\\b", "a\\b"},
        {"a\\\\\\b", "a\\\\b"},
        {"a\\\\\\\\b", "a\\\\b"},
        {"a\\\\\\\\\\b", "a\\\\\\b"},
        {"a//b", "a\\b"},
        {"a/\\b", "a\\b"},
        {"Ship\xC4.shp", "ship\xC4.shp"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, normalised(c.name)) << c.name;
    }
    // 131 characters is the longest name accepted; one more is refused as a whole, not cut.
    std::string longest(131, 'x');
    EXPECT_EQ(longest, normalised(longest.c_str()));
    EXPECT_EQ("", normalised((longest + "x").c_str()));
}

TEST(BigFileNames, KeyHalvesLeaveTheLastOddCharacterOut)
{
    // The half length is 3 / 2 = 1, so the checksums cover "a" and "b" and the 'c' is left to
    // neither. That is why "abd" has the same key.
    BigNameKey abc = bigFileNameKey("abc", 3);
    EXPECT_EQ(crc32Calc("a", 1), abc.crc1);
    EXPECT_EQ(crc32Calc("b", 1), abc.crc2);
    EXPECT_EQ(3, abc.length);
    BigNameKey abd = bigFileNameKey("abd", 3);
    EXPECT_EQ(abc.crc1, abd.crc1);
    EXPECT_EQ(abc.crc2, abd.crc2);
    // With one character both halves are empty, and the checksum of nothing is 0.
    BigNameKey one = bigFileNameKey("q", 1);
    EXPECT_EQ(0u, one.crc1);
    EXPECT_EQ(0u, one.crc2);
    EXPECT_EQ(0x352441C2u, crc32Calc("abc", 3));
    EXPECT_EQ(0x41C2u, crc32Low16("abc", 3));
}

class BigFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fileBasePathSet(data.path().c_str())); }
    void TearDown() override
    {
        // Closed while the test's folder still exists, as data is destroyed only after TearDown.
        bigFileArchivesClose();
        fileBasePathSet("");
    }
    std::string path(const std::string& name) const { return data.path() + "/" + name; }
    TempFolder data;
};

TEST_F(BigFileTest, OneMemberSitsAfterTheTableAndItsName)
{
    buildArchive(path("Ostravine.big"), {{"Dir/Item.txt", "payload", 1000}}, false);
    std::string bytes = readWholeFile(path("Ostravine.big"));
    // The header's 15 bytes and one entry of 32 make 47, then come the name, its zero byte and the
    // 7 bytes of data.
    ASSERT_EQ(47u + 12 + 1 + 7, bytes.size());
    EXPECT_EQ("DPK1.23", bytes.substr(0, 7));
    BigTocEntry entry;
    bigTocEntryRead(reinterpret_cast<const uint8_t*>(bytes.data()) + 15, &entry);
    // The offset points at the member's name, not at its data, which starts nameLength + 1 bytes
    // later.
    EXPECT_EQ(47u, entry.offset);
    EXPECT_EQ(12, entry.nameLength);
    EXPECT_EQ(1000u, entry.timeStamp);
    EXPECT_EQ(0, entry.compressed);
    EXPECT_EQ('\0', bytes[47 + 12]);
    EXPECT_EQ("payload", bytes.substr(47 + 12 + 1));
    EXPECT_EQ(1, bigFileArchiveValid(path("Ostravine.big").c_str()));
}

TEST_F(BigFileTest, StoredAndPackedMembersReadBack)
{
    std::string text = repeated(20000);
    std::string random = noise(3000, 4);
    // The text packs well and is stored packed; noise and an empty member gain nothing and are
    // stored as they are.
    buildArchive(path("Ostravine.big"), {{"text.script", text, 1}, {"random.bin", random, 1}, {"empty", "", 1}});
    ASSERT_EQ(1, bigFileArchivesOpen("Ostravine.big", nullptr));
    BigArchive* archive = bigFileMainArchive();
    ASSERT_NE(nullptr, archive);
    EXPECT_EQ(3u, archive->count);
    EXPECT_TRUE(archive->flags & BIG_FLAG_SORTED);
    for (const auto& [name, contents, packed] :
         std::vector<std::tuple<std::string, std::string, int>>{{"TEXT.script", text, 1}, {"random.bin", random, 0}, {"empty", "", 0}}) {
        SCOPED_TRACE(name);
        uint32_t index = 0;
        ASSERT_TRUE(bigFileTocLookup(archive, name.c_str(), &index));
        EXPECT_EQ(packed, archive->table[index].compressed);
        // One byte more than needed, so the empty member still has a real buffer to be loaded
        // into.
        std::vector<char> buffer(contents.size() + 1);
        ASSERT_EQ(int32_t(contents.size()), bigFileLoadInto(archive, index, buffer.data(), buffer.size()));
        EXPECT_EQ(contents, std::string(buffer.data(), contents.size()));
        // A buffer one byte short must be refused with -1, not filled in part. The empty member
        // has no smaller size to try.
        EXPECT_EQ(-1, contents.empty() ? -1 : bigFileLoadInto(archive, index, buffer.data(), contents.size() - 1));
    }
}

TEST_F(BigFileTest, NamesSharingAKeyAreNeverConfused)
{
    buildArchive(path("Ostravine.big"), {{"abc", "first", 1}, {"abd", "second", 1}, {"Maps/Level.map", "map", 1}});
    ASSERT_EQ(1, bigFileArchivesOpen("Ostravine.big", nullptr));
    BigArchive* archive = bigFileMainArchive();
    EXPECT_EQ(2u, archive->count); // "abd" repeats the key of "abc" and is skipped
    uint32_t index = 0;
    EXPECT_TRUE(bigFileTocLookup(archive, "ABC", &index));
    // The key matches the entry of "abc", so only a comparison with the stored name can tell them
    // apart.
    EXPECT_FALSE(bigFileTocLookup(archive, "abd", &index));
    EXPECT_FALSE(bigFileTocLookup(archive, "abcd", &index));
    EXPECT_TRUE(bigFileTocLookup(archive, "maps\\\\LEVEL.map", &index));
    EXPECT_FALSE(bigFileTocLookup(archive, "", &index));
    EXPECT_FALSE(bigFileTocLookup(archive, nullptr, &index));
}

TEST_F(BigFileTest, SortedAndUnsortedTablesFindTheSameMembers)
{
    std::vector<MemberSource> members;
    for (int i = 0; i < 40; ++i) {
        members.push_back({"folder\\member" + std::to_string(i) + ".dat", std::to_string(i), 1});
    }
    buildArchive(path("sorted.big"), members);
    std::string bytes = readWholeFile(path("sorted.big"));
    // Byte 11 follows the 7 bytes of magic and the 4 of the count and holds the sorted flag.
    // Clearing it leaves the table in order but makes the lookup treat it as unsorted.
    bytes[11] = 0;
    data.write("unsorted.big", bytes);
    std::vector<std::string> asked;
    // Members run from 0 to 39, so 40 to 45 and -5 to -1 are asked for in vain, before and after
    // the hits.
    for (int i = 45; i >= -5; --i) {
        asked.push_back("FOLDER/member" + std::to_string(i) + ".dat");
    }
    std::vector<std::vector<int>> answers;
    for (const char* file : {"sorted.big", "unsorted.big"}) {
        ASSERT_EQ(1, bigFileArchivesOpen(file, nullptr));
        std::vector<int> found;
        for (const std::string& name : asked) {
            uint32_t index = 0;
            bool hit = bigFileTocLookup(bigFileMainArchive(), name.c_str(), &index);
            std::vector<char> buffer(8);
            int32_t size = hit ? bigFileLoadInto(bigFileMainArchive(), index, buffer.data(), buffer.size()) : 0;
            // Each member contains its own number, so a hit on the wrong entry gives a wrong
            // number rather than a mere yes.
            found.push_back(hit ? std::atoi(std::string(buffer.data(), size_t(size)).c_str()) : -1);
        }
        answers.push_back(found);
    }
    EXPECT_EQ(answers[0], answers[1]);
    // The names count down from 45, so entry 6 asks for member 39 and entry 0 for member 45, which
    // does not exist.
    EXPECT_EQ(39, answers[0][6]);
    EXPECT_EQ(-1, answers[0][0]);
    ASSERT_TRUE(bigFileSort(path("unsorted.big").c_str()));
    // The entries were in order already, so sorting changes the header's flag and nothing after
    // the header.
    EXPECT_EQ(bytes.substr(15), readWholeFile(path("unsorted.big")).substr(15));
    EXPECT_EQ('\1', readWholeFile(path("unsorted.big"))[11]);
}

TEST_F(BigFileTest, DamagedArchivesAreRefused)
{
    buildArchive(path("good.big"), {{"a.txt", "hello", 1}, {"b.txt", repeated(5000), 1}});
    std::string good = readWholeFile(path("good.big"));
    // Overwrites four bytes in a copy of the sound archive, lowest byte first as the format stores
    // numbers.
    auto patched = [&](size_t at, uint32_t value) {
        std::string bytes = good;
        for (int i = 0; i < 4; ++i) {
            bytes[at + size_t(i)] = char(value >> (8 * i));
        }
        return bytes;
    };
    // Position 7 is the count, and 15 starts the first entry, with the stored size at 12 and the
    // offset at 20 within it. An archive without members is valid: its zeros need the explicit
    // length of 15, or the string would end at the first of them.
    const struct {
        const char* what;
        std::string bytes;
        int valid;
    } cases[] = {
        {"empty archive", std::string("DPK1.23\0\0\0\0\0\0\0\0", 15), 1},
        {"sound", good, 1},
        {"wrong magic", "DPK1.24" + good.substr(7), -1},
        {"short header", good.substr(0, 10), -1},
        {"huge count", patched(7, 0x10000000), -1},
        {"table past the end", patched(7, 3), -1},
        {"offset past the end", patched(15 + 20, uint32_t(good.size())), -1},
        {"stored size past the end", patched(15 + 12, 0x7FFFFFFF), -1},
        {"packed size beyond any stream", patched(15 + 16, 0xFFFFFFF0), -1},
        {"truncated members", good.substr(0, good.size() - 1), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        data.write("test.big", c.bytes);
        EXPECT_EQ(c.valid, bigFileArchiveValid(path("test.big").c_str()));
        // Opening applies the same checks, so it must succeed exactly where the archive is valid.
        EXPECT_EQ(c.valid == 1, bigFileArchivesOpen("test.big", nullptr) == 1);
    }
    // A missing file gives 0, apart from the -1 of a damaged one.
    EXPECT_EQ(0, bigFileArchiveValid(path("missing.big").c_str()));
    EXPECT_EQ(0, bigFileArchivesOpen("missing.big", nullptr));
    data.write("test.big", "DPK1.24" + good.substr(7));
    // A damaged update archive makes the whole opening fail, though the main one is sound; an
    // absent one is allowed and leaves no update archive.
    EXPECT_EQ(0, bigFileArchivesOpen("good.big", "test.big"));
    EXPECT_EQ(1, bigFileArchivesOpen("good.big", "absent.big"));
    EXPECT_EQ(nullptr, bigFileUpdateArchive());
}

TEST_F(BigFileTest, TableChecksums)
{
    buildArchive(path("Ostravine.big"), {{"a.txt", "a", 1}});
    buildArchive(path("Update.big"), {{"b.txt", "b", 1}});
    std::string bytes = readWholeFile(path("Ostravine.big"));
    ASSERT_EQ(1, bigFileArchivesOpen("Ostravine.big", nullptr));
    // update starts at 1 so that the expected 0 has to be written by the call.
    uint32_t main = 0, update = 1;
    bigFileTocsCrc(&main, &update);
    // The checksum covers the table as stored on disk, here one entry of 32 bytes after the
    // header, and not the members' data.
    EXPECT_EQ(crc32Calc(bytes.data() + 15, 32), main);
    EXPECT_EQ(0u, update);
    ASSERT_EQ(1, bigFileArchivesOpen("Ostravine.big", "Update.big"));
    bigFileTocsCrc(&main, &update);
    EXPECT_NE(0u, update);
}

TEST_F(BigFileTest, TheToolPacksAFolder)
{
    TempFolder source;
    source.write("FEMan/Front_End.fib", repeated(3000));
    source.write("Tweak.script", "univBobDensityLow 0.5\r\n");
    std::string command = std::string(OV_BINARY_DIR) + "/tools/archive_pack " + source.path() + " " + path("Ostravine.big");
    // The tool runs as a process of its own, so only its exit status and the archive it leaves can
    // be checked.
    ASSERT_EQ(0, std::system(command.c_str()));
    ASSERT_EQ(1, bigFileArchivesOpen("Ostravine.big", nullptr));
    EXPECT_TRUE(fileInArchive("feman/FRONT_END.fib"));
    EXPECT_TRUE(fileInArchive("TWEAK.SCRIPT"));
    // The folder is part of a member's name; the bare file name finds nothing.
    EXPECT_FALSE(fileInArchive("Front_End.fib"));
    EXPECT_EQ(3000, fileSizeGet("FEMan\\Front_End.fib", 0));
    std::string usage = std::string(OV_BINARY_DIR) + "/tools/archive_pack --bad 2>/dev/null";
    EXPECT_NE(0, std::system(usage.c_str()));
}

TEST_F(BigFileTest, FastCreateKeepsAMemberPackedOnlyWhenThatSavesFivePercent)
{
    // Noise alone grows when packed, since each literal takes 9 bits. Repeating its start, still
    // within the window, wins space back: with 593 bytes the packed size is about 0.96 of the
    // plain one, with 1000 about 0.88.
    auto sample = [](size_t repeat) {
        std::string bytes = noise(3000, 8);
        return bytes + bytes.substr(0, repeat);
    };
    std::string stored = sample(593);
    std::string packed = sample(1000);
    auto ratio = [](const std::string& bytes) {
        auto data = reinterpret_cast<const uint8_t*>(bytes.data());
        return double(lzssCompressBytes(data, bytes.size()).size()) / double(bytes.size());
    };
    // These confirm that the samples lie on either side of the 0.95 limit; should the compressor
    // change, the failure appears here and not in the flags below.
    ASSERT_GT(ratio(stored), 0.95);
    ASSERT_LT(ratio(stored), 1.0);
    ASSERT_LT(ratio(packed), 0.95);
    buildArchive(path("Ostravine.big"), {{"stored.bin", stored, 1}, {"packed.bin", packed, 1}});
    ASSERT_EQ(1, bigFileArchivesOpen("Ostravine.big", nullptr));
    BigArchive* archive = bigFileMainArchive();
    uint32_t index = 0;
    ASSERT_TRUE(bigFileTocLookup(archive, "stored.bin", &index));
    EXPECT_EQ(0, archive->table[index].compressed);
    ASSERT_TRUE(bigFileTocLookup(archive, "packed.bin", &index));
    EXPECT_EQ(1, archive->table[index].compressed);
}

TEST_F(BigFileTest, AddingReplacingAndRefusingMembers)
{
    std::string archive = path("Added.big");
    ASSERT_TRUE(bigFileCreate(archive.c_str()));
    EXPECT_EQ(std::string("DPK1.23\0\0\0\0\0\0\0\0", 15), readWholeFile(archive));
    TempFolder sources;
    // Writes a source file with the given contents and time and pairs it with a member name, so
    // one call makes one step of the sequence.
    auto source = [&](const std::string& file, const std::string& name, const std::string& contents, int64_t time) {
        sources.write(file, contents);
        sources.touch(file, time);
        return BigFileSource{sources.path() + "/" + file, name};
    };
    // The steps build on one another, so their order matters. "maps\abc2" has nine characters: its
    // halves "maps" and "\abc" equal those of "maps\abc1", so the keys clash and it is refused.
    // With the last argument true the file times decide: 50 is older than the stored 100 and
    // changes nothing, 200 replaces the member.
    EXPECT_EQ(BIG_ADD_ADDED, bigFileAddOne(archive.c_str(), source("1", "Maps/abc1", "first", 100), false, false));
    EXPECT_EQ(BIG_ADD_ADDED, bigFileAddOne(archive.c_str(), source("2", "later.txt", "second", 100), true, false));
    EXPECT_EQ(BIG_ADD_REFUSED, bigFileAddOne(archive.c_str(), source("3", "maps\\abc2", "clash", 100), false, false));
    EXPECT_EQ(BIG_ADD_UNCHANGED, bigFileAddOne(archive.c_str(), source("4", "MAPS\\ABC1", "older", 50), false, true));
    EXPECT_EQ(BIG_ADD_UPDATED, bigFileAddOne(archive.c_str(), source("5", "MAPS\\ABC1", "replaced, longer", 200), false, true));
    EXPECT_EQ(BIG_ADD_FAILED, bigFileAddOne(archive.c_str(), {sources.path() + "/none", "x"}, false, false));

    ASSERT_EQ(1, bigFileArchiveValid(archive.c_str()));
    ASSERT_EQ(1, bigFileArchivesOpen("Added.big", nullptr));
    BigArchive* opened = bigFileMainArchive();
    ASSERT_EQ(2u, opened->count);
    // Single additions put entries at the end of the table and leave it unsorted.
    EXPECT_FALSE(opened->flags & BIG_FLAG_SORTED);
    // Two entries take 64 bytes, so adding the second had to move the first member back by 32.
    EXPECT_EQ(15u + 64, opened->table[0].offset);
    EXPECT_EQ(200u, opened->table[0].timeStamp);
    // Name of 9, zero byte and 16 bytes of new data: the longer replacement pushed the second
    // member on, and its offset has to follow.
    EXPECT_EQ(opened->table[0].offset + 9 + 1 + 16, opened->table[1].offset);
    // Six different letters need 54 bits and the end token 13, so 9 bytes packed against 6 plain.
    // It is packed all the same: adding one member does not weigh the saving as bigFileFastCreate
    // does.
    EXPECT_EQ(1, opened->table[1].compressed);
    for (const auto& [name, contents] : std::vector<std::pair<const char*, std::string>>{
             {"maps/abc1", "replaced, longer"}, {"later.txt", "second"}}) {
        uint32_t index = 0;
        ASSERT_TRUE(bigFileTocLookup(opened, name, &index)) << name;
        std::vector<char> buffer(64);
        int32_t size = bigFileLoadInto(opened, index, buffer.data(), buffer.size());
        // An error gives a negative size, which would turn into a huge length; as 0 it simply
        // fails the comparison.
        EXPECT_EQ(contents, std::string(buffer.data(), size_t(std::max(size, 0))));
    }
    // The data follows the name's zero byte directly and is stored plain, so it can be read in the
    // file.
    EXPECT_EQ(0, std::memcmp(readWholeFile(archive).data() + opened->table[0].offset + 9, "\0replaced", 9));
}

TEST_F(BigFileTest, UpdateDifferenceHoldsWhatChanged)
{
    buildArchive(path("Old.big"), {{"same.txt", "same", 1}, {"changed.txt", "before", 1}, {"gone.txt", "x", 1}});
    buildArchive(path("New.big"), {{"same.txt", "same", 1}, {"changed.txt", "after", 2}, {"added.txt", "new", 2}});
    ASSERT_TRUE(bigFileUpdateDifference(path("Old.big").c_str(), path("New.big").c_str(), path("Update.big").c_str(), false));
    ASSERT_EQ(1, bigFileArchivesOpen("Update.big", nullptr));
    // Only changed.txt and added.txt are in the update. The deletion of gone.txt is not recorded,
    // so the last row below still finds it in the old archive.
    EXPECT_EQ(2u, bigFileMainArchive()->count);
    EXPECT_TRUE(bigFileMainArchive()->flags & BIG_FLAG_SORTED);
    // With both open, the update archive is asked first: changed.txt gives "after", and what it
    // lacks comes from the old one.
    ASSERT_EQ(1, bigFileArchivesOpen("Old.big", "Update.big"));
    for (const auto& [name, contents] : std::vector<std::pair<const char*, std::string>>{
             {"same.txt", "same"}, {"changed.txt", "after"}, {"added.txt", "new"}, {"gone.txt", "x"}}) {
        // Filled with zeros and larger than any of the contents, so the text ends properly as a
        // string.
        char buffer[16] = {};
        EXPECT_EQ(int32_t(contents.size()), fileLoadInto(name, buffer, sizeof buffer, 0)) << name;
        EXPECT_EQ(contents, std::string(buffer)) << name;
    }
}

TEST_F(BigFileTest, TheToolAddsFromAList)
{
    TempFolder work;
    work.write("Scripts/One.script", "one");
    work.write("Scripts/Two.script", "two");
    // Only the first word of a line names a file, and blank lines are passed over.
    work.write("files.lst", "Scripts/One.script  first word only\nScripts/Two.script\n\n");
    std::string tool = std::string(OV_BINARY_DIR) + "/tools/archive_pack";
    // The listed names serve both as paths to read and as member names, so the tool has to run
    // inside the folder.
    std::string command = "cd " + work.path() + " && " + tool + " --add " + path("List.big") + " @files.lst >/dev/null";
    ASSERT_EQ(0, std::system(command.c_str()));
    ASSERT_EQ(1, bigFileArchivesOpen("List.big", nullptr));
    EXPECT_EQ(2u, bigFileMainArchive()->count);
    // Adding a list ends with a sorted table, unlike the single additions of bigFileAddOne.
    EXPECT_TRUE(bigFileMainArchive()->flags & BIG_FLAG_SORTED);
    EXPECT_TRUE(fileInArchive("scripts\\one.script"));
    EXPECT_TRUE(fileInArchive("SCRIPTS/TWO.SCRIPT"));
    bigFileArchivesClose();
    std::string diff = tool + " --difference " + path("List.big") + " " + path("List.big") + " " + path("None.big");
    ASSERT_EQ(0, std::system(diff.c_str()));
    // An archive compared with itself has no differences, which still gives a valid archive: the
    // header alone.
    EXPECT_EQ(15u, readWholeFile(path("None.big")).size());
}

// Any fixed seed serves for the stored names: an archive scrambled with
// another seed is read by the members' keys.
TEST_F(BigFileTest, AnArchiveOfAnotherNameSeedIsReadByItsKeys)
{
    buildArchive(path("Other.big"), {{"R1\\Fighter.shp", "fighter", 1}, {"Tweak.script", "tweak", 1}});
    std::string bytes = readWholeFile(path("Other.big"));
    // The two low bytes of the count are enough for two members.
    const uint32_t count = uint32_t(uint8_t(bytes[7])) | uint32_t(uint8_t(bytes[8])) << 8;
    for (uint32_t i = 0; i < count; ++i) {
        BigTocEntry entry;
        bigTocEntryRead(reinterpret_cast<const uint8_t*>(bytes.data()) + BIG_HEADER_SIZE + i * BIG_TOC_ENTRY_SIZE,
                        &entry);
        std::string plain(entry.nameLength, '\0');
        bigFileNameUnscramble(reinterpret_cast<const uint8_t*>(bytes.data()) + entry.offset, plain.size(),
                              plain.data());
        // Each stored byte is the plain one combined by exclusive or with the plain byte before
        // it; the seed stands in for the one before the first. previous must therefore take the
        // plain byte, not the scrambled one.
        uint8_t previous = 0x5D;
        for (size_t c = 0; c < plain.size(); ++c) {
            bytes[entry.offset + c] = char(uint8_t(plain[c]) ^ previous);
            previous = uint8_t(plain[c]);
        }
    }
    // The keys in the table come from the plain names and were not touched, so lookup can work
    // without the seed.
    data.write("Other.big", bytes);
    ASSERT_EQ(1, bigFileArchivesOpen("Other.big", nullptr));
    EXPECT_TRUE(fileInArchive("r1/FIGHTER.shp"));
    EXPECT_TRUE(fileInArchive("Tweak.script"));
    EXPECT_FALSE(fileInArchive("Tweak.scripts"));
    char text[16] = {};
    EXPECT_EQ(7, fileLoadInto("R1\\Fighter.shp", text, sizeof text, 0));
    EXPECT_STREQ("fighter", text);
}

// Names that leave their folder are refused, by the tool as by the library.
TEST_F(BigFileTest, MemberNamesThatLeaveTheirFolderAreRefused)
{
    // The tool runs in "inside", so both names lead to a file that exists; the refusal is due to
    // the name and not to a missing source.
    TempFolder work;
    work.write("inside/One.script", "one");
    work.write("outside.script", "out");
    std::string tool = std::string(OV_BINARY_DIR) + "/tools/archive_pack";
    for (const std::string& name : {std::string("../outside.script"), work.path() + "/outside.script"}) {
        std::string command = "cd " + work.path() + "/inside && " + tool + " --add " + path("Names.big") + " " +
                              name + " 2>/dev/null";
        EXPECT_NE(0, std::system(command.c_str())) << name;
    }
    ASSERT_TRUE(bigFileCreate(path("Names.big").c_str()));
    // Here the source path is fine and only the member name climbs out, written with a backslash.
    // The next call shows that an absolute source path is allowed as long as the member name stays
    // inside.
    EXPECT_FALSE(bigFileAddList(path("Names.big").c_str(), {{work.path() + "/outside.script", "..\\outside.script"}},
                                false, false, false));
    EXPECT_TRUE(bigFileAddList(path("Names.big").c_str(), {{work.path() + "/inside/One.script", "One.script"}}, false,
                               false, false));
}
