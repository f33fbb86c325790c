/*
 * Exercises the file functions against real temporary folders: a test writes files straight to
 * disk, reaches them through the functions under test, and compares bytes, return codes or fatal
 * messages. The base path is process-wide state, so the fixture points it at a fresh folder before
 * a test and resets it afterwards. Tests without the fixture set the paths they need themselves,
 * the log tests by redirecting XDG_STATE_HOME. Fatal errors are checked with EXPECT_EXIT, which
 * runs the call in a child process, so the parent's open handles and paths stay as they were.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/file.h"
#include "core/mem.h"
#include "tests/support/fatal_exit.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

// Each test gets its own data folder as the data path.
class FileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fileBasePathSet(data.path().c_str())); }
    // Runs before the fixture's destructor, so the path is reset while the folder behind it still
    // exists.
    void TearDown() override { fileBasePathSet(""); }
    TempFolder data;
};

static std::string readLine(FileHandle handle, size_t capacity, int* length)
{
    // The '#' filling makes a missing or misplaced terminator show up in the returned text. The
    // buffer is one byte longer than the capacity passed on.
    std::vector<char> buffer(capacity + 1, '#');
    *length = fileTextLineGet(handle, buffer.data(), capacity);
    // A negative length is a code such as FILE_END_OF_FILE, and the buffer is then not looked at.
    return *length >= 0 ? std::string(buffer.data()) : std::string();
}

TEST_F(FileTest, MixedCaseBackslashedNameFindsTheLooseFile)
{
    data.write("FEMan/Screens/Front_End.fib", "screen");
    char buffer[16] = {};
    // The result is the byte count, 6 for "screen". The buffer starts zeroed, so the loaded bytes
    // can be compared as a string.
    EXPECT_EQ(6, fileLoadInto("feman\\SCREENS\\front_end.FIB", buffer, sizeof buffer, 0));
    EXPECT_STREQ("screen", buffer);
    EXPECT_EQ(6, fileSizeGet("FEMAN\\screens\\FRONT_END.fib", 0));
}

TEST_F(FileTest, TextLines)
{
    // Capacity counts the terminator: with 5, "0123456789" comes back as "0123", "4567" and "89",
    // and the line feed after "89" gives no extra empty line. An empty line has length 0, which is
    // distinct from the end-of-file code. A capacity of 1 gives length 0 on both reads.
    const struct {
        const char* what;
        const char* contents;
        uint32_t flags;
        size_t capacity;
        std::vector<std::pair<int, std::string>> lines; // length, text; -12 ends
    } cases[] = {
        {"CRLF in text mode", "abc\r\ndef\r\n", FILE_TEXT, 80, {{3, "abc"}, {3, "def"}, {FILE_END_OF_FILE, ""}}},
        {"CRLF without text mode keeps CR", "abc\r\n", 0, 80, {{4, "abc\r"}, {FILE_END_OF_FILE, ""}}},
        {"LF lines, last without end", "one\ntwo", FILE_TEXT, 80, {{3, "one"}, {3, "two"}, {FILE_END_OF_FILE, ""}}},
        {"empty lines", "\n\r\n", FILE_TEXT, 80, {{0, ""}, {0, ""}, {FILE_END_OF_FILE, ""}}},
        {"long line in pieces", "0123456789\n", FILE_TEXT, 5, {{4, "0123"}, {4, "4567"}, {2, "89"}, {FILE_END_OF_FILE, ""}}},
        {"lone CR is kept", "a\rb\n", FILE_TEXT, 80, {{3, "a\rb"}, {FILE_END_OF_FILE, ""}}},
        {"capacity below 2", "abc\n", FILE_TEXT, 1, {{0, ""}, {0, ""}}},
        {"empty file", "", FILE_TEXT, 80, {{FILE_END_OF_FILE, ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same name is rewritten for every case, which is why the handle is closed at the end
        // of the loop body.
        data.write("lines.txt", c.contents);
        FileHandle handle = fileOpen("lines.txt", c.flags);
        // Handle 0 means the open failed, and reading on would make no sense.
        ASSERT_NE(0, handle);
        for (const auto& [length, text] : c.lines) {
            int got = 0;
            std::string line = readLine(handle, c.capacity, &got);
            EXPECT_EQ(length, got);
            EXPECT_EQ(text, line);
        }
        fileHandleClose(handle);
    }
}

TEST_F(FileTest, TextModeReadsDropCarriageReturnsBeforeLineFeeds)
{
    data.write("t.txt", "a\r\nb\rc\r\n");
    FileHandle handle = fileOpen("t.txt", FILE_TEXT);
    char buffer[16] = {};
    // The file holds 8 bytes; the two CRs that stand before an LF are dropped, the one between 'b'
    // and 'c' stays, and the count returned is that of the 6 bytes delivered.
    EXPECT_EQ(6u, fileDataRead(handle, buffer, sizeof buffer));
    EXPECT_EQ(std::string("a\nb\rc\n"), std::string(buffer, 6));
    fileHandleClose(handle);
}

TEST_F(FileTest, ReadsSeeksAndStreams)
{
    data.write("bin.dat", "0123456789");
    FileHandle handle = fileOpen("bin.dat", 0);
    ASSERT_NE(nullptr, fileHandleStream(handle));
    char buffer[8] = {};
    // The last argument selects the origin as in fseek: 0 the start, 1 the current position, 2 the
    // end. The result is the new position.
    EXPECT_EQ(7, filePositionSet(handle, 7, 0));
    // Eight bytes are asked for, but only three are left after position 7; a short read returns
    // what there was.
    EXPECT_EQ(3u, fileDataRead(handle, buffer, sizeof buffer));
    EXPECT_EQ(std::string("789"), std::string(buffer, 3));
    EXPECT_EQ(8, filePositionSet(handle, -2, 2));
    // Relative to the 8 reached by the line before, so the order of these calls matters.
    EXPECT_EQ(6, filePositionSet(handle, -2, 1));
    // 7 is no known origin: the position stays at 6 and is returned unchanged.
    EXPECT_EQ(6, filePositionSet(handle, 3, 7));
    fileHandleClose(handle);
}

TEST_F(FileTest, ExistenceAndTimeStamps)
{
    data.write("Here.txt", "x");
    data.touch("Here.txt", 1000000000);
    EXPECT_EQ(0, fileCheckExists("missing.txt", 0));
    // A found file answers with its modification time plus one, here 1000000000 + 1, while 0
    // stands for a missing file.
    EXPECT_EQ(1000000001, fileCheckExists("here.TXT", 0));
    EXPECT_FALSE(fileInArchive("here.txt"));
}

TEST_F(FileTest, ThirtyThirdOpenIsRefused)
{
    data.write("f.txt", "x");
    std::vector<FileHandle> handles;
    for (int i = 0; i < FILE_OPEN_MAX; ++i) {
        handles.push_back(fileOpen("f.txt", 0));
        // Handles are numbered from 1 in the order of opening, as 0 is the failure value.
        EXPECT_EQ(i + 1, handles.back());
    }
    // FILE_QUIET turns the fatal exit into a return of 0.
    EXPECT_EQ(0, fileOpen("f.txt", FILE_QUIET));
    EXPECT_EXIT(fileOpen("f.txt", 0), testFatalExit(),
                "fileOpen: too many files open - cannot open file f.txt");
    fileHandleClose(handles[4]);
    // handles[4] held handle 5, so the freed slot is given out again under the same number. The
    // closing loop below therefore still closes every open handle exactly once.
    EXPECT_EQ(5, fileOpen("f.txt", 0));
    for (FileHandle handle : handles) {
        fileHandleClose(handle);
    }
}

TEST_F(FileTest, MissingFilesAndOverlongNames)
{
    EXPECT_EQ(0, fileOpen("nowhere.txt", FILE_QUIET));
    EXPECT_EXIT(fileOpen("nowhere.txt", 0), testFatalExit(), "fileOpen: cannot open file .*nowhere.txt");
    EXPECT_EXIT(fileSizeGet("nowhere.txt", 0), testFatalExit(), "fileSizeGet: can't find file '.*nowhere.txt'.");
    // A path is shown with the disk's separator throughout. The child that
    // dies has a data folder of its own, so its name is not matched.
    EXPECT_EXIT(fileOpen("Sub\\nowhere.txt", 0), testFatalExit(),
                "fileOpen: cannot open file /[^\\\\]*/Sub/nowhere\\.txt");
    // The name is too long to build a path from: the builder returns null, and opening or checking
    // it answers 0, just as for a file that is not there.
    std::string longName(300, 'a');
    EXPECT_EQ(nullptr, fileFullPathBuild(longName.c_str(), 0));
    EXPECT_EQ(0, fileOpen(longName.c_str(), FILE_QUIET));
    EXPECT_EQ(0, fileCheckExists(longName.c_str(), 0));
}

TEST_F(FileTest, WholeFileLoads)
{
    // The explicit length is needed because the data starts with a zero byte, where a plain C
    // string would end.
    data.write("blob.bin", std::string("\0\1\2\3\4", 5));
    void* block = nullptr;
    ASSERT_EQ(5, fileLoadAlloc("blob.bin", &block, 0));
    EXPECT_EQ(0, std::memcmp(block, "\0\1\2\3\4", 5));
    // The loader allocates the block and the caller owns it, to be given back with memRelease.
    memRelease(block);
    // One byte less than the file's five, the smallest overflow there is.
    char small[4];
    EXPECT_EXIT(fileLoadInto("blob.bin", small, sizeof small, 0), testFatalExit(), "does not fit");
}

TEST_F(FileTest, SaveWritesIntoTheExistingFolderWhateverItsCase)
{
    // Only there to make the folder exist with this spelling before anything is saved.
    data.write("SaveGame/.keep", "");
    EXPECT_EQ(3u, fileSave("savegame\\Slot1.sav", "abc", 3));
    EXPECT_EQ("abc", readWholeFile(data.path() + "/SaveGame/Slot1.sav"));
    // Another spelling of the same name must overwrite Slot1.sav; a second file beside it would
    // leave "abc" in the first.
    EXPECT_EQ(3u, fileSave("SAVEGAME\\slot1.SAV", "xyz", 3));
    EXPECT_EQ("xyz", readWholeFile(data.path() + "/SaveGame/Slot1.sav"));
    // Here 0 means the removal succeeded; in the check that follows it means the file is gone.
    EXPECT_EQ(0, fileRemove("savegame\\slot1.sav"));
    EXPECT_EQ(0, fileCheckExists("savegame\\slot1.sav", 0));
}

TEST_F(FileTest, WriteAndAppendThroughOpen)
{
    FileHandle handle = fileOpen("out.txt", FILE_WRITE);
    std::fputs("one\n", fileHandleStream(handle));
    // Closing flushes the stream, so the text is on disk before the file is opened again.
    fileHandleClose(handle);
    // FILE_APPEND wins over FILE_WRITE: the first line survives, and "OUT.txt" finds the existing
    // out.txt.
    handle = fileOpen("OUT.txt", FILE_APPEND | FILE_WRITE);
    std::fputs("two\n", fileHandleStream(handle));
    fileHandleClose(handle);
    EXPECT_EQ("one\ntwo\n", readWholeFile(data.path() + "/out.txt"));
}

TEST_F(FileTest, PrefixesAndLiteralPaths)
{
    TempFolder disc;
    disc.write("Music/track.wxd", "cd");
    // The trailing slash is accepted as part of the disc path.
    ASSERT_TRUE(fileDiscPathSet((disc.path() + "/").c_str()));
    EXPECT_NE(0, fileCheckExists("music\\TRACK.wxd", FILE_CD_PATH));
    // Without FILE_CD_PATH only the data folder is searched, and the track is not there.
    EXPECT_EQ(0, fileCheckExists("music\\TRACK.wxd", 0));
    std::string literal = disc.path() + "/Music/track.wxd";
    EXPECT_NE(0, fileCheckExists(literal.c_str(), FILE_LITERAL_PATH));
    // The built path joins folder and name with a backslash, not with the disk's own separator.
    EXPECT_STREQ((data.path() + "\\x").c_str(), fileFullPathBuild("x", 0));
    // A path of FILE_PATH_CAPACITY characters leaves no room for the terminator. It is refused,
    // and the next check shows that the former base path stays in force.
    EXPECT_FALSE(fileBasePathSet(std::string(FILE_PATH_CAPACITY, 'p').c_str()));
    EXPECT_STREQ((data.path() + "\\x").c_str(), fileFullPathBuild("x", 0));
    fileDiscPathSet("");
}

// A size beyond 31 bits is reported as too large, not wrapped.
TEST_F(FileTest, AFileTooLargeForItsSizeIsSaidToBe)
{
    const std::string huge = data.write("huge.bin", "");
    // Sets the length to 3 GiB, 3221225472 bytes, without writing any data. That is above the
    // 31-bit limit of 2147483647 and would read as -1073741824 if wrapped to 32 bits.
    ASSERT_EQ(0, truncate(huge.c_str(), 3LL << 30));
    EXPECT_EXIT(fileSizeGet("huge.bin", 0), testFatalExit(),
                "fileSizeGet: file '.*/huge.bin' is too large \\(3221225472 bytes\\)");
}

TEST(FileNames, OnlyNamesInsideTheDataFolderAreSafe)
{
    // Refused are a ".." standing as a whole path component, with either separator, a leading
    // slash or backslash, a drive prefix even without a slash after it, and the empty name. Dots
    // inside a longer component, as in "..hidden" or "x..y", are accepted.
    const struct {
        const char* name;
        bool safe;
    } cases[] = {
        {"Levels\\m01.level", true},  {"a/b.txt", true},          {"..hidden", true},
        {"x..y\\z", true},             {"..", false},              {"..\\etc\\passwd", false},
        {"maps/../../x", false},       {"a\\..", false},           {"/etc/passwd", false},
        {"\\Windows\\x", false},       {"C:\\x", false},           {"c:x", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.safe, fileNameIsSafe(c.name)) << c.name;
    }
    EXPECT_FALSE(fileNameIsSafe(nullptr));
}

TEST(FileLogs, LogsGoToTheUsersFolder)
{
    TempFolder state;
    ScopedEnv statePath("XDG_STATE_HOME", state.path());
    fileLogReset("test.log");
    EXPECT_EQ(1, fileLogAppend("test.log", "first\n"));
    fileLogPrintf("test.log", "%s %d\n", "second", 2);
    fileLogPrintf("test.log", "%s", std::string(500, 'x').c_str());
    std::string log = readWholeFile(state.path() + "/ostravine/test.log");
    // The 500 characters arrive cut to 199, so one fileLogPrintf call writes no more than that. No
    // line feed is added beyond those in the format.
    EXPECT_EQ("first\nsecond 2\n" + std::string(199, 'x'), log);

    TempFolder data;
    data.write("Loaded.txt", "x");
    fileBasePathSet(data.path().c_str());
    fileLoadLogEnable(true);
    fileHandleClose(fileOpen("Loaded.txt", 0));
    fileLoadLogEnable(false);
    // Opened again with the load log off: the expected log holds a single line.
    fileHandleClose(fileOpen("Loaded.txt", 0));
    std::string loads = readWholeFile(state.path() + "/ostravine/FileLoads.log");
    // The name is padded to 80 columns: 10 characters and 70 spaces.
    EXPECT_EQ("Loaded.txt" + std::string(70, ' ') + " |       [F] |\n", loads);
    fileBasePathSet("");
}

// A link where the game writes (a log, the lock file) is refused, so what it
// points at is never emptied; a data file that is no regular file (a FIFO)
// is refused rather than waited on.
TEST(FileLogs, LinksAndFifosAreNeitherWrittenThroughNorWaitedOn)
{
    TempFolder state;
    ScopedEnv statePath("XDG_STATE_HOME", state.path());
    TempFolder elsewhere;
    const std::string victim = elsewhere.write("victim", "untouched");
    // Creates the ostravine folder, which the links and the FIFO below need to exist.
    fileLogReset("probe.log");
    const std::string folder = state.path() + "/ostravine";
    ASSERT_EQ(0, symlink(victim.c_str(), (folder + "/linked.log").c_str()));
    ASSERT_EQ(0, symlink(victim.c_str(), (folder + "/AutoLock.txt").c_str()));
    fileLogReset("linked.log");
    EXPECT_EQ(0, fileLogAppend("linked.log", "written"));
    EXPECT_EQ(0, fileOpen((folder + "/AutoLock.txt").c_str(), FILE_WRITE | FILE_LITERAL_PATH | FILE_QUIET));
    EXPECT_EQ("untouched", readWholeFile(victim));

    // Opening a FIFO for reading normally blocks until a writer appears. None ever does here, so a
    // plain open would hang the test.
    ASSERT_EQ(0, mkfifo((folder + "/Data.big").c_str(), 0600));
    EXPECT_EQ(0, fileOpen((folder + "/Data.big").c_str(), FILE_LITERAL_PATH | FILE_QUIET));
    EXPECT_EQ(nullptr, fileDiskStreamOpen((folder + "/Data.big").c_str(), FILE_LITERAL_PATH, "rb"));
}

// Without the user's folder a log is not written at all, not put elsewhere.
TEST(FileLogs, NoLogsWithoutTheUsersFolder)
{
    TempFolder work;
    // The variable names a regular file, so no folder can be created beneath it.
    ScopedEnv statePath("XDG_STATE_HOME", work.write("not-a-folder", ""));
    const std::string before = std::filesystem::current_path();
    // A log falling back to a relative path would land in this folder, where the last check looks
    // for it.
    std::filesystem::current_path(work.path());
    ::testing::internal::CaptureStderr();
    fileLogReset("test.log");
    EXPECT_EQ(0, fileLogAppend("test.log", "lost"));
    ::testing::internal::GetCapturedStderr();
    // Goes back before `work` is destroyed, so the process isn't left in a folder that has been
    // removed.
    std::filesystem::current_path(before);
    EXPECT_FALSE(std::filesystem::exists(work.path() + "/test.log"));
}
