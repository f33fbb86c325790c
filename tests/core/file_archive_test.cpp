/*
 * Checks which copy of a file is opened, loaded or dated when its name may be in two archives and
 * loose on disk. The fixture packs two source folders with the real tool, sets the base path,
 * opens the archives and then scans for newer loose copies; the tests read through the file calls
 * and compare text, stamps, marks or the load log. Archives, base path and decompression buffer
 * are shared state, so TearDown resets them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/bigfile.h"
#include "core/file.h"
#include "core/mem.h"
#include "tests/support/fatal_exit.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

static std::string repeated(const std::string& line, size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        text += line;
    }
    return text;
}

// A data folder with a main and an update archive, built with the archive
// tool from source folders, and loose files beside them:
//   main:   shared.txt "main", mainonly.txt "main only", newer.txt "main",
//           older.txt "main", lines.txt, packed1/2/3.txt (LZSS)
//   update: shared.txt "update", upnewer.txt "update"
//   disk:   newer.txt and upnewer.txt newer than their archive copies,
//           older.txt older, diskonly.txt
class FileArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempFolder main;
        TempFolder update;
        main.write("Shared.txt", "main");
        main.write("MainOnly.txt", "main only");
        main.write("Newer.txt", "main");
        main.write("Older.txt", "main");
        // These 23 bytes mix both line endings and leave the last line without one;
        // MemberLinesAndReads relies on the exact offsets.
        main.write("Text/Lines.txt", "abc\r\n0123456789\r\nlf\nend");
        for (const char* name : {"Packed1.txt", "Packed2.txt", "Packed3.txt"}) {
            main.write(name, repeated(std::string(name) + " line\r\n", 200));
        }
        update.write("Shared.txt", "update");
        update.write("UpNewer.txt", "update");
        for (const char* name : {"Shared.txt", "MainOnly.txt", "Newer.txt", "Older.txt", "Text/Lines.txt",
                                 "Packed1.txt", "Packed2.txt", "Packed3.txt"}) {
            // Stamps are set after writing, which would change them, and before packing, because
            // the archive records them. Fixed values keep the comparisons independent of the
            // clock.
            main.touch(name, 2000);
        }
        update.touch("Shared.txt", 3000);
        update.touch("UpNewer.txt", 3000);
        pack(main, "Ostravine.big");
        pack(update, "Update.big");
        data.write("Newer.txt", "disk");
        data.touch("Newer.txt", 2500);
        data.write("UpNewer.txt", "disk");
        data.touch("UpNewer.txt", 3500);
        data.write("Older.txt", "disk");
        data.touch("Older.txt", 1500);
        data.write("DiskOnly.txt", "disk only");

        // The archive names below are relative to this path, so it must be set first. The scan
        // compares loose files with archive entries and so needs the archives open.
        ASSERT_TRUE(fileBasePathSet(data.path().c_str()));
        ASSERT_EQ(1, bigFileArchivesOpen("Ostravine.big", "Update.big"));
        bigFileNewerScan(data.path().c_str());
    }
    void TearDown() override
    {
        bigFileArchivesClose();
        fileDecompBufferRelease();
        fileBasePathSet("");
    }
    void pack(const TempFolder& source, const char* archive)
    {
        std::string command = std::string(OV_BINARY_DIR) + "/tools/archive_pack " + source.path() + " " +
                              data.path() + "/" + archive;
        ASSERT_EQ(0, std::system(command.c_str()));
    }
    // The loaded block belongs to the caller: its text is copied out by size, then the block is
    // released.
    static std::string load(const char* name)
    {
        void* block = nullptr;
        int32_t size = fileLoadAlloc(name, &block, 0);
        std::string text(static_cast<char*>(block), size_t(size));
        memRelease(block);
        return text;
    }
    // Size and data come from separate look-ups by name, which must agree on the copy. For
    // shared.txt, the size of the main copy (4) would cut the update's text to "upda". The resize
    // makes a short read visible.
    static std::string readOpen(const char* name)
    {
        FileHandle handle = fileOpen(name, 0);
        std::string text(size_t(fileSizeGet(name, 0)), '\0');
        text.resize(fileDataRead(handle, text.data(), text.size()));
        fileHandleClose(handle);
        return text;
    }
    TempFolder data;
};

TEST_F(FileArchiveTest, LookUpOrderIsUpdateThenMainThenDisk)
{
    // The names differ in letter case from the files written, so the rows also check that case is
    // ignored, in the archives and on disk.
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"SHARED.txt", "update"},      // both archives: the update wins
        {"mainonly.txt", "main only"}, // only the main archive
        {"newer.txt", "disk"},         // a newer loose copy beats the main archive
        {"upnewer.txt", "disk"},       // ... and the update archive
        {"older.txt", "main"},         // an older loose copy does not
        {"diskonly.txt", "disk only"}, // no archive holds it
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, load(c.name)) << c.name;
        EXPECT_EQ(c.expected, readOpen(c.name)) << c.name;
    }
    // The loose copy does exist, so the archive won by age and not for lack of a rival.
    EXPECT_EQ("disk", readWholeFile(data.path() + "/Older.txt"));
}

TEST_F(FileArchiveTest, MarksAndTimeStamps)
{
    uint32_t index = 0;
    BigArchive* main = bigFileMainArchive();
    BigArchive* update = bigFileUpdateArchive();
    ASSERT_TRUE(bigFileTocLookup(main, "newer.txt", &index));
    EXPECT_EQ(BIG_MARK_NEWER, main->newerMarks[index]);
    ASSERT_TRUE(bigFileTocLookup(main, "older.txt", &index));
    EXPECT_EQ(BIG_MARK_OLDER, main->newerMarks[index]);
    ASSERT_TRUE(bigFileTocLookup(main, "mainonly.txt", &index));
    EXPECT_EQ(BIG_MARK_NONE, main->newerMarks[index]);
    ASSERT_TRUE(bigFileTocLookup(update, "upnewer.txt", &index));
    EXPECT_EQ(BIG_MARK_NEWER, update->newerMarks[index]);

    // The result is the stamp of the chosen copy plus one, so 3000 gives 3001 and 0 is left to
    // mean that the file was not found.
    EXPECT_EQ(3001, fileCheckExists("shared.txt", 0));
    EXPECT_EQ(2001, fileCheckExists("older.txt", 0));
    EXPECT_EQ(2501, fileCheckExists("newer.txt", 0));
    EXPECT_EQ(0, fileCheckExists("nothing.txt", 0));
    EXPECT_EQ(1501, fileCheckExists("older.txt", FILE_NO_ARCHIVE));
    // This asks whether an archive holds the name, not which copy would be opened: newer.txt loads
    // from disk.
    EXPECT_TRUE(fileInArchive("newer.txt"));
    EXPECT_FALSE(fileInArchive("diskonly.txt"));
}

TEST_F(FileArchiveTest, MemberLinesAndReads)
{
    FileHandle handle = fileOpen("text\\lines.txt", FILE_TEXT);
    // Room for four characters and the terminator, so the ten-digit line arrives as "0123", "4567"
    // and "89". Lengths leave out the line ending.
    char line[5];
    std::vector<std::pair<int, std::string>> got;
    for (int length; (length = fileTextLineGet(handle, line, sizeof line)) != FILE_END_OF_FILE;) {
        got.push_back({length, line});
    }
    std::vector<std::pair<int, std::string>> expected = {
        {3, "abc"}, {4, "0123"}, {4, "4567"}, {2, "89"}, {2, "lf"}, {3, "end"}};
    EXPECT_EQ(expected, got);
    EXPECT_EQ(0, fileTextLineGet(handle, line, 1) == FILE_END_OF_FILE ? 0 : 1);

    char bytes[64] = {};
    // Origin 2 counts from the end: 23 - 3 = 20. The read then returns the 3 bytes left, not the
    // 64 asked for.
    EXPECT_EQ(20, filePositionSet(handle, -3, 2));
    EXPECT_EQ(3u, fileDataRead(handle, bytes, sizeof bytes));
    EXPECT_EQ("end", std::string(bytes, 3));
    EXPECT_EQ(0u, fileDataReadClamped(handle, bytes, sizeof bytes));
    // Seeks outside the member are held to its bounds: 100 back from 23 stops at 0, and 100 from
    // the start stops at 23.
    EXPECT_EQ(0, filePositionSet(handle, -100, 1));
    EXPECT_EQ(23, filePositionSet(handle, 100, 0));
    EXPECT_EQ(nullptr, fileHandleStream(handle));
    fileHandleClose(handle);

    handle = fileOpen("Packed1.txt", 0);
    // Positions count unpacked bytes: offset 5 of "Packed1.txt line" is the "d".
    EXPECT_EQ(5, filePositionSet(handle, 5, 0));
    EXPECT_EQ(6u, fileDataRead(handle, bytes, 6));
    EXPECT_EQ("d1.txt", std::string(bytes, 6));
    fileHandleClose(handle);
}

TEST_F(FileArchiveTest, SecondPackedMemberGetsAPrivateBuffer)
{
    TempFolder state;
    // Sends the log into the temporary folder, so it must be set before logging is turned on.
    ScopedEnv statePath("XDG_STATE_HOME", state.path());
    fileLoadLogEnable(true);
    FileHandle first = fileOpen("Packed1.txt", 0);
    // Opened while the first member still holds the shared buffer, so it needs its own. Reading
    // both only after both are open would show one overwriting the other.
    FileHandle second = fileOpen("Packed2.txt", 0);
    std::string one = repeated("Packed1.txt line\r\n", 200);
    std::string two = repeated("Packed2.txt line\r\n", 200);
    std::string text(one.size(), '\0');
    EXPECT_EQ(one.size(), fileDataRead(first, text.data(), text.size()));
    EXPECT_EQ(one, text);
    EXPECT_EQ(two.size(), fileDataRead(second, text.data(), text.size()));
    EXPECT_EQ(two, text);
    fileHandleClose(first);
    fileHandleClose(second);
    FileHandle third = fileOpen("Packed3.txt", 0);
    fileHandleClose(third);
    fileHandleClose(fileOpen("Shared.txt", 0));
    fileHandleClose(fileOpen("DiskOnly.txt", 0));
    fileHandleClose(fileOpen("Older.txt", 0));
    fileHandleClose(fileOpen("Newer.txt", 0));
    fileLoadLogEnable(false);

    std::string log = readWholeFile(state.path() + "/ostravine/FileLoads.log");
    // Pads the name to 80 columns; a longer name would make the unsigned subtraction wrap.
    auto row = [](const std::string& name, const std::string& rest) { return name + std::string(80 - name.size(), ' ') + rest; };
    // Brackets mark the copy that was opened, and a lower-case letter a copy that was passed over:
    // Shared.txt comes from the update although main has it too. Packed3.txt reuses the buffer
    // that closing Packed1.txt set free.
    std::string expected = row("Packed1.txt", " | [M]       | (decomp buffer created 67k)\n") +
                           row("Packed2.txt", " | [M]       | (decomp buffer created 3k)\n") +
                           row("Packed3.txt", " | [M]       | (decomp buffer reused)\n") +
                           row("Shared.txt", " |  m [U]    | (uncompressed file)\n") +
                           row("DiskOnly.txt", " |       [F] |\n") +
                           row("Older.txt", " | [M]    f  | (uncompressed file)\n") +
                           row("Newer.txt", " |  m    [F] |\n");
    EXPECT_EQ(expected, log);
}

TEST_F(FileArchiveTest, WritingAnArchivedNameWritesTheDisk)
{
    FileHandle handle = fileOpen("MainOnly.txt", FILE_WRITE);
    ASSERT_NE(nullptr, fileHandleStream(handle));
    std::fputs("written", fileHandleStream(handle));
    fileHandleClose(handle);
    EXPECT_EQ("written", readWholeFile(data.path() + "/MainOnly.txt"));
    // The archive copy still loads although the loose file is now newer, as no scan has run since
    // the write.
    EXPECT_EQ("main only", load("MainOnly.txt"));
}

TEST_F(FileArchiveTest, DamagedPackedMemberIsReported)
{
    std::string bytes = readWholeFile(data.path() + "/Ostravine.big");
    BigArchive* main = bigFileMainArchive();
    uint32_t index = 0;
    ASSERT_TRUE(bigFileTocLookup(main, "packed2.txt", &index));
    const BigTocEntry& entry = main->table[index];
    ASSERT_EQ(1, entry.compressed);
    // The member's data follow its stored name and one more byte. The first 4 data bytes are kept
    // and the rest overwritten, so sizes and table stay valid and the archive still opens.
    size_t data_start = entry.offset + entry.nameLength + 1;
    for (size_t i = data_start + 4; i < data_start + entry.storedSize; ++i) {
        bytes[i] = '\xFF';
    }
    // main and entry refer to the open archive, so the offsets are used before it is closed.
    bigFileArchivesClose();
    data.write("Damaged.big", bytes);
    ASSERT_EQ(1, bigFileArchivesOpen("Damaged.big", nullptr));
    // With FILE_QUIET the damage gives a null handle; without it, opening or loading ends the
    // program, hence the child processes below.
    EXPECT_EQ(0, fileOpen("Packed2.txt", FILE_QUIET));
    EXPECT_EXIT(fileOpen("Packed2.txt", 0), testFatalExit(), "Packed2.txt is damaged");
    void* block = nullptr;
    EXPECT_EXIT(fileLoadAlloc("Packed2.txt", &block, 0), testFatalExit(), "damaged");
    EXPECT_EQ("main only", load("MainOnly.txt"));
}
