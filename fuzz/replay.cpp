// Runs one fuzz target over every file of the folders (or files) it is given,
// so the saved corpus and regression cases run in the ordinary test build:
//   fuzz_replay <target> [folder or file]...
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "replay_targets.h"

static const ReplayTarget* replayTargetFind(const char* name)
{
    for (size_t i = 0; i < replayTargetCount; ++i) {
        if (std::strcmp(replayTargets[i].name, name) == 0) {
            return &replayTargets[i];
        }
    }
    return nullptr;
}

static void replayFile(const ReplayTarget& target, const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    target.run(bytes.data(), bytes.size());
}

int main(int argc, char** argv)
{
    const ReplayTarget* target = argc > 1 ? replayTargetFind(argv[1]) : nullptr;
    if (target == nullptr) {
        std::fprintf(stderr, "usage: %s <target> [folder or file]...\ntargets:", argv[0]);
        for (size_t i = 0; i < replayTargetCount; ++i) {
            std::fprintf(stderr, " %s", replayTargets[i].name);
        }
        std::fprintf(stderr, "\n");
        return 2;
    }
    int files = 0;
    for (int i = 2; i < argc; ++i) {
        std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
                if (entry.is_regular_file()) {
                    replayFile(*target, entry.path());
                    ++files;
                }
            }
        } else if (std::filesystem::exists(path)) {
            replayFile(*target, path);
            ++files;
        }
    }
    // An empty input is always a case worth running.
    target->run(nullptr, 0);
    std::printf("replayed %d inputs with %s\n", files, target->name);
    return 0;
}
