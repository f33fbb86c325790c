/*
 * Runs the built sndenc program as a child process and checks the files it writes with the sound
 * library's own reader. runTool turns an argument list into an exit status. One test registers the
 * bank it produced and looks at the entries; the other expects a nonzero status for argument lists
 * that cannot be carried out.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

#include "audio/sound.h"
#include "tests/support/temp_folder.h"

extern char** environ;

namespace {

int runTool(std::vector<std::string> args)
{
    std::string tool = std::string(OV_BINARY_DIR) + "/tools/sndenc";
    args.insert(args.begin(), tool);
    std::vector<char*> argv;
    for (std::string& a : args) {
        // The pointers lead into the strings of args, so the tool's path has to be inserted before
        // this loop: a later insert could move the strings and leave argv dangling.
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, tool.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A tool ended by a signal has no exit code and gives -1, the same as one that could not be
    // spawned.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SoundTool, BuildsBanksTheLibraryAccepts)
{
    TempFolder folder;
    std::string pcm(22050, '\0');
    for (size_t i = 0; i + 1 < pcm.size(); i += 2) {
        // Only the high byte of the little-endian samples is set, so the wave swings between 4096
        // and -4096, 16 samples each way.
        pcm[i + 1] = char(i % 64 < 32 ? 0x10 : 0xF0);
    }
    std::string pcmPath = folder.write("square.pcm", pcm);
    std::string bank = folder.path() + "/test.bnk";
    ASSERT_EQ(0, runTool({"bank", bank, "77", "tone:990.5:0.5:8000", "tone:500:1:3000:11025:loop:2:10",
                          "pcm:" + pcmPath + ":22050"}));
    std::string bytes = readWholeFile(bank);
    SoundBank b;
    ASSERT_EQ(77, soundbankregister(&b, bytes.data(), bytes.size()));
    ASSERT_EQ(3u, b.count);
    EXPECT_EQ(0, b.entries[0].looping);
    EXPECT_EQ(22050, b.entries[0].sampleRate);
    EXPECT_EQ(1, b.entries[1].looping);
    EXPECT_EQ(11025, b.entries[1].sampleRate);
    EXPECT_EQ(b.entries[1].data + 2 * (b.entries[1].blockBits / 8), b.entries[1].loopStart);
    EXPECT_GT(b.entries[2].end - b.entries[2].data, 0);
    soundbankrelease(&b);

    std::string blocks = folder.path() + "/square.cod";
    EXPECT_EQ(0, runTool({"blocks", pcmPath, "22050", blocks}));
    EXPECT_FALSE(readWholeFile(blocks).empty());
}

TEST(SoundTool, RefusesBadArguments)
{
    TempFolder folder;
    std::string bank = folder.path() + "/bad.bnk";
    const std::vector<std::vector<std::string>> cases = {
        {"bank", bank, "1", "tone:990:x:8000"},
        {"bank", bank, "1", "tone:990:1:8000:loop:5:2"},
        {"bank", bank, "1", "noise:1"},
        {"bank", bank, "-4", "tone:990:1:8000"},
        {"blocks", folder.path() + "/missing.pcm", "22050", bank},
        {"convert"},
    };
    for (const auto& c : cases) {
        EXPECT_NE(0, runTool(c)) << c[0] << " " << (c.size() > 3 ? c[3] : "");
    }
}

} // namespace
