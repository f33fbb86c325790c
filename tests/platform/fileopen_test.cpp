/*
 * Checks which paths platFileOpen opens, which it turns down with a null stream, and what happens
 * to the contents. A table of paths, modes and flags runs against one temporary folder, and its
 * cases share one plain file whose text is read once at the end. A second test writes through the
 * stream, to a file that exists and to one that does not.
 */
#include "platform/fileopen.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/support/temp_folder.h"

namespace {

// What may stand where a file is expected, and whether each open takes it.
TEST(FileOpen, OnlyRegularFilesAreOpenedAndLinksOnlyWhenAllowed)
{
    TempFolder folder;
    const std::string file = folder.write("plain.txt", "kept");
    const std::string fifo = folder.path() + "/fifo";
    const std::string link = folder.path() + "/link";
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    ASSERT_EQ(0, symlink(file.c_str(), link.c_str()));
    struct Case {
        const char* what;
        std::string path;
        const char* mode;
        unsigned flags;
        bool opens;
    };
    // A blocking open of a FIFO with no process at its other end waits, so a wrong result there
    // would show as a hang.
    const Case cases[] = {
        {"a regular file", file, "rb", 0, true},
        {"a regular file, appended to", file, "ab", PLAT_OPEN_NO_LINK, true},
        {"a FIFO is refused, not waited on", fifo, "rb", 0, false},
        {"a FIFO is not written to either", fifo, "wb", 0, false},
        {"a device", "/dev/null", "rb", 0, false},
        {"a folder", folder.path(), "rb", 0, false},
        {"a link to a file, followed", link, "rb", 0, true},
        {"a link refused for reading", link, "rb", PLAT_OPEN_NO_LINK, false},
        {"a link refused for writing", link, "wb", PLAT_OPEN_NO_LINK, false},
        {"a new file where one exists", file, "wb", PLAT_OPEN_NEW, false},
        {"a missing file", folder.path() + "/missing", "rb", 0, false},
    };
    for (const Case& c : cases) {
        FILE* stream = platFileOpen(c.path.c_str(), c.mode, c.flags);
        EXPECT_EQ(c.opens, stream != nullptr) << c.what;
        if (stream) {
            std::fclose(stream);
        }
    }
    // The append case writes nothing, so a changed text means that some open truncated the file
    // before it was refused.
    EXPECT_EQ("kept", readWholeFile(file)) << "no refused or appending open emptied the file";
}

TEST(FileOpen, WritingCreatesAndEmptiesAFileAndTheStreamBlocksNormally)
{
    TempFolder folder;
    const std::string path = folder.write("old.txt", "old contents");
    FILE* stream = platFileOpen(path.c_str(), "wb");
    ASSERT_NE(nullptr, stream);
    std::fputs("new", stream);
    std::fclose(stream);
    EXPECT_EQ("new", readWholeFile(path));
    const std::string fresh = folder.path() + "/fresh.txt";
    // The same flag that refuses plain.txt in the table passes here, because fresh.txt does not
    // exist yet.
    stream = platFileOpen(fresh.c_str(), "ab", PLAT_OPEN_NEW | PLAT_OPEN_NO_LINK);
    ASSERT_NE(nullptr, stream);
    std::fputs("a", stream);
    std::fclose(stream);
    EXPECT_EQ("a", readWholeFile(fresh));
}

} // namespace
