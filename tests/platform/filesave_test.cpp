/*
 * Checks that a save either replaces the whole file or leaves the old one as it was. The tests
 * save through a writer callback or straight from bytes, then read the file back. A folder listing
 * shows whether a temporary stayed behind, and a link planted at the temporary's name shows
 * whether the save writes through it.
 */
#include "platform/filesave.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "platform/paths.h"
#include "tests/support/temp_folder.h"

namespace {

// The names in the folder, so that a test sees a temporary left behind.
std::vector<std::string> folderNames(const TempFolder& folder)
{
    std::vector<PlatDirEntry> entries;
    platDirList(folder.path().c_str(), entries);
    std::vector<std::string> names;
    for (const PlatDirEntry& entry : entries) {
        names.push_back(entry.name);
    }
    return names;
}

} // namespace

TEST(FileSave, ReplacesTheFileOrLeavesTheOldOneAndNoTemporary)
{
    struct Case {
        const char* name;
        bool writerSucceeds;
        bool replaced;
    };
    const Case cases[] = {
        {"a write that succeeds replaces the file", true, true},
        {"a write that fails keeps the file saved before", false, false},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string path = folder.write("options.cfg", "old");
        // The writer takes its context as a plain void pointer, and the address of a member of the
        // const case would not convert to that, hence the copy.
        bool succeeds = c.writerSucceeds;
        const bool saved = platFileSave(
            path.c_str(),
            [](FILE* stream, void* context) {
                // The text is written in both cases, so the failing writer has already produced
                // output when it returns false, and "old" must still survive.
                std::fputs("new", stream);
                return *static_cast<bool*>(context);
            },
            &succeeds);
        EXPECT_EQ(c.replaced, saved) << c.name;
        EXPECT_EQ(c.replaced ? "new" : "old", readWholeFile(path)) << c.name;
        EXPECT_EQ(std::vector<std::string>{"options.cfg"}, folderNames(folder)) << c.name;
    }
}

TEST(FileSave, BytesMakeANewFileAndAFolderThatIsNotThereFails)
{
    TempFolder folder;
    const std::string path = folder.path() + "/made.txt";
    EXPECT_TRUE(platFileSaveBytes(path.c_str(), "abc", 3));
    EXPECT_EQ("abc", readWholeFile(path));
    const std::string missing = folder.path() + "/no/such/folder.txt";
    EXPECT_FALSE(platFileSaveBytes(missing.c_str(), "abc", 3));
}

// The temporary is made new: a link planted under its name is removed, not
// written through.
TEST(FileSave, ALinkInPlaceOfTheTemporaryIsNotFollowed)
{
    TempFolder folder;
    const std::string victim = folder.write("victim", "untouched");
    const std::string path = folder.path() + "/options.cfg";
    // This has to match the name the save uses: for process 1234 it is options.cfg.1234.new. If
    // the two differ, the save never meets the link and the test passes without checking anything.
    const std::string temporary = path + "." + std::to_string(getpid()) + ".new";
    ASSERT_EQ(0, symlink(victim.c_str(), temporary.c_str()));
    EXPECT_TRUE(platFileSaveBytes(path.c_str(), "saved", 5));
    EXPECT_EQ("saved", readWholeFile(path));
    EXPECT_EQ("untouched", readWholeFile(victim));
}
