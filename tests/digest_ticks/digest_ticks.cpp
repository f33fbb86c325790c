// The digest program: runs the digest scenarios and writes the universe
// digest after every tick, so that two builds (gcc and clang) can be compared
// tick by tick and the first field that differs named.
//
//   digest_ticks --hashes FILE [SCENARIO...]
//       every tick's digest hash of the scenarios (all when none is named),
//       one line "scenario tick hash" per tick
//   digest_ticks --text SCENARIO TICK FILE
//       the digest text after that tick of the scenario
//   digest_ticks --compare FIRST SECOND
//       compares two hash files: exit 0 when they agree, otherwise 1 and the
//       first line that differs ("scenario tick") on standard output
//   digest_ticks --difference FIRST SECOND
//       compares two digest texts: exit 0 when equal, otherwise 1 and the
//       record and field that differ on standard output
// Exit 2: bad arguments or files.  The running modes start as a test program
// does (the shared test environments) and use the build's sample data.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/digest_scenarios.h"
#include "tests/support/universe_digest.h"

namespace {

struct Request {
    bool text = false; // --text, else --hashes
    std::string file;
    std::vector<std::string> scenarios;
    int tick = 0;
};

Request request;

bool readFile(const std::string& path, std::string* contents)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "digest_ticks: cannot read %s\n", path.c_str());
        return false;
    }
    contents->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        result.push_back(line);
    }
    return result;
}

int compareHashes(const std::string& firstPath, const std::string& secondPath)
{
    std::string first;
    std::string second;
    if (!readFile(firstPath, &first) || !readFile(secondPath, &second)) {
        return 2;
    }
    const std::vector<std::string> a = lines(first);
    const std::vector<std::string> b = lines(second);
    for (size_t i = 0; i < a.size() || i < b.size(); ++i) {
        if (i >= a.size() || i >= b.size() || a[i] != b[i]) {
            // "scenario tick" of the first line that differs; a missing line
            // is named by the other file's.
            std::istringstream fields(i < a.size() ? a[i] : b[i]);
            std::string scenario;
            std::string tick;
            fields >> scenario >> tick;
            std::printf("%s %s\n", scenario.c_str(), tick.c_str());
            return 1;
        }
    }
    return 0;
}

int compareTexts(const std::string& firstPath, const std::string& secondPath)
{
    std::string first;
    std::string second;
    if (!readFile(firstPath, &first) || !readFile(secondPath, &second)) {
        return 2;
    }
    const std::string difference = universeDigestDifference(first, second);
    if (difference.empty()) {
        return 0;
    }
    std::printf("%s\n", difference.c_str());
    return 1;
}

int usage()
{
    std::fprintf(stderr, "usage: digest_ticks --hashes FILE [SCENARIO...]\n"
                         "       digest_ticks --text SCENARIO TICK FILE\n"
                         "       digest_ticks --compare FIRST SECOND\n"
                         "       digest_ticks --difference FIRST SECOND\n");
    return 2;
}

} // namespace

TEST(DigestTicks, Write)
{
    std::vector<const DigestScenario*> chosen;
    if (request.scenarios.empty()) {
        for (const DigestScenario& scenario : digestScenarios()) {
            chosen.push_back(&scenario);
        }
    }
    for (const std::string& name : request.scenarios) {
        const DigestScenario* scenario = digestScenarioFind(name);
        ASSERT_NE(nullptr, scenario) << "no scenario " << name;
        chosen.push_back(scenario);
    }
    std::ofstream out(request.file, std::ios::binary | std::ios::trunc);
    ASSERT_TRUE(out) << "cannot write " << request.file;
    if (request.text) {
        const std::string text = digestScenarioTextAt(*chosen.front(), {}, request.tick);
        ASSERT_FALSE(text.empty()) << request.scenarios.front() << " ends before tick " << request.tick;
        out << text;
        return;
    }
    for (const DigestScenario* scenario : chosen) {
        const std::vector<uint64_t> hashes = digestScenarioHashes(*scenario, {});
        for (size_t tick = 0; tick < hashes.size(); ++tick) {
            char line[128];
            std::snprintf(line, sizeof line, "%s %zu %016" PRIx64 "\n", scenario->name, tick + 1, hashes[tick]);
            out << line;
        }
    }
    ASSERT_TRUE(out.good()) << "cannot write " << request.file;
}

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "--compare") {
        return compareHashes(args[1], args[2]);
    }
    if (args.size() == 3 && args[0] == "--difference") {
        return compareTexts(args[1], args[2]);
    }
    if (args.size() >= 2 && args[0] == "--hashes") {
        request.file = args[1];
        request.scenarios.assign(args.begin() + 2, args.end());
    } else if (args.size() == 4 && args[0] == "--text") {
        request.text = true;
        request.scenarios = {args[1]};
        request.tick = std::atoi(args[2].c_str());
        request.file = args[3];
        if (request.tick < 1) {
            return usage();
        }
    } else {
        return usage();
    }
    int gtestArgc = 1;
    ::testing::InitGoogleTest(&gtestArgc, argv);
    return RUN_ALL_TESTS() == 0 ? 0 : 2;
}
