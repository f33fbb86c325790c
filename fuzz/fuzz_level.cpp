// Feeds arbitrary text to the level readers as a level's main file, its
// sphere file and a distribution file, members of an archive in memory: the
// input is split at its first two form feeds.  Both passes read them on a
// universe without loaded statics; a malformed line must end with its fatal
// error (caught here through the replaceable fatal exit), never a crash or
// a write out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/bigfile.h"
#include "fuzz_fatal.h"
#include "memory_archive.h"
#include "universe/level.h"
#include "universe/levelfile.h"
#include "universe/univ.h"
#include "universe/univtick.h"

namespace {

int fuzzSetUp()
{
    fuzzFatalExitSet();
    univStateInit();
    return 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    [[maybe_unused]] static const int ready = fuzzSetUp();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t first = input.find('\f');
    const size_t second = first == std::string::npos ? std::string::npos : input.find('\f', first + 1);
    const std::string main = input.substr(0, first);
    const std::string sphere = first == std::string::npos ? std::string() : input.substr(first + 1, second - first - 1);
    const std::string distribution = second == std::string::npos ? std::string() : input.substr(second + 1);
    const std::string level = "; level\nMissionSphere 0 R1 0 0 0 0 0 S.sphere 0\n" + main;
    fuzzArchiveOpen({{"L\\L.level", reinterpret_cast<const uint8_t*>(level.data()), level.size()},
                     {"L\\S.sphere", reinterpret_cast<const uint8_t*>(sphere.data()), sphere.size()},
                     {"L\\D.distribution", reinterpret_cast<const uint8_t*>(distribution.data()),
                      distribution.size()}});
    universe.numPlayers = 2;
    universe.players[0].race = R1;
    universe.players[1].race = R2;
    fuzzUntilFatal([] { levelReadStaticsPass("L\\", "L.level"); });
    fuzzUntilFatal([] { levelReadObjectsPass("L\\", "L.level"); });
    levelSphere = nullptr;
    univTearDownGame();
    univStateInit();
    bigFileArchivesClose();
    return 0;
}
