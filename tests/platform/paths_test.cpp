#include "platform/paths.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

namespace {

// The fallback state folder lies in the shared /tmp: only a folder of this
// user's that no one else may enter will do.
TEST(PrivateFolder, OnlyAFolderOfOursClosedToOthersIsPrivate)
{
    TempFolder folder;
    const std::string open = folder.path() + "/open";
    const std::string link = folder.path() + "/link";
    const std::string file = folder.write("file", "");
    const std::string made = folder.path() + "/made";
    ASSERT_EQ(0, mkdir(open.c_str(), 0700));
    ASSERT_EQ(0, chmod(open.c_str(), 0755));
    ASSERT_EQ(0, symlink(made.c_str(), link.c_str()));

    EXPECT_TRUE(platDirPrivate(made)) << "a missing folder is made";
    struct stat info{};
    ASSERT_EQ(0, stat(made.c_str(), &info));
    EXPECT_EQ(0700u, info.st_mode & 0777);
    EXPECT_TRUE(platDirPrivate(made)) << "and is private afterwards";
    EXPECT_FALSE(platDirPrivate(open)) << "others may enter it";
    EXPECT_FALSE(platDirPrivate(link)) << "a link to a private folder";
    EXPECT_FALSE(platDirPrivate(file)) << "a file";
}

// A state folder that cannot be had is said once, and nothing is put in
// its place.
TEST(StateFolder, AnUnusableFolderIsReportedOnceAndNotReplaced)
{
    TempFolder folder;
    const std::string file = folder.write("not-a-folder", "");
    ScopedEnv state("XDG_STATE_HOME", file);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ("", platUserStateDir());
    EXPECT_EQ("", platUserStateDir());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, said.find(file + "/ostravine cannot be used")) << said;
    EXPECT_EQ(said.find("cannot be used"), said.rfind("cannot be used")) << "said once: " << said;
}

} // namespace
