// The main road in real processes: headless nodes (tests/netnode) play one
// network game over loopback TCP and write the universe digest of every
// tick; their digests must agree tick by tick.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../support/child_process.h"
#include "../support/temp_folder.h"

namespace {

struct NodeRecord {
    std::map<uint32_t, std::string> ticks;
    std::vector<int> asked;
    std::map<int, uint32_t> out;         // player: frame it left the game
    std::vector<std::pair<int, uint32_t>> captains; // captain changes: index, frame
    int errorLines = 0;
    std::string end; // the end line after "end "
};

NodeRecord readNode(const std::string& file)
{
    NodeRecord record;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "tick") {
            uint32_t frame = 0;
            std::string hash;
            fields >> frame >> hash;
            record.ticks[frame] = hash;
        } else if (kind == "out") {
            int player = -1;
            uint32_t frame = 0;
            fields >> player >> frame;
            record.out[player] = frame;
        } else if (kind == "captain") {
            int captain = -1;
            uint32_t frame = 0;
            fields >> captain >> frame;
            record.captains.push_back({captain, frame});
        } else if (kind == "errors") {
            record.errorLines++;
        } else if (kind == "asked") {
            int player = -1;
            fields >> player;
            record.asked.push_back(player);
        } else if (kind == "end") {
            std::getline(fields, record.end);
        }
    }
    return record;
}

class MainRoad : public ::testing::Test {
protected:
    TempFolder folder;
    std::vector<Child> nodes;
    uint16_t port = uint16_t(20000 + (getpid() * 13 + ::testing::UnitTest::GetInstance()->random_seed()) % 40000);

    void TearDown() override
    {
        for (Child& node : nodes) {
            signal(node, SIGCONT);
            stopChild(node);
        }
    }
    // Signals a node that still runs (a reaped node's pid is -1, which must
    // never reach kill).
    static void signal(const Child& node, int number)
    {
        if (node.pid > 0) {
            kill(node.pid, number);
        }
    }
    std::string fileOf(int index) const { return folder.path() + "/node" + std::to_string(index) + ".txt"; }
    // Starts players nodes playing frames ticks; extra: speed, time-out, silence.
    void start(int players, uint32_t frames, const std::vector<std::string>& extra = {})
    {
        for (int index = 0; index < players; index++) {
            std::vector<std::string> arguments = {OV_BINARY_DIR "/netnode", std::to_string(index),
                                                  std::to_string(players), std::to_string(port),
                                                  std::to_string(frames), fileOf(index)};
            arguments.insert(arguments.end(), extra.begin(), extra.end());
            nodes.push_back(spawnChild(arguments, {}, folder.path() + "/node" + std::to_string(index) + ".log"));
            ASSERT_GT(nodes.back().pid, 0);
        }
    }
    // Waits until the node's record passes the test.
    template <typename Done>
    bool until(int index, Done done)
    {
        const auto end = Clock::now() + CHILD_WAIT_LIMIT;
        while (Clock::now() < end) {
            if (done(readNode(fileOf(index)))) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    bool reached(int index, uint32_t frame)
    {
        return until(index, [&](const NodeRecord& record) { return record.ticks.count(frame) != 0; });
    }
    void finished(int index)
    {
        EXPECT_EQ(0, waitChild(nodes[size_t(index)], CHILD_WAIT_LIMIT)) << "node " << index;
    }
    // The nodes' records agree on every tick both wrote, at least frames of them.
    static void agreeSoFar(const NodeRecord& a, const NodeRecord& b, uint32_t frames)
    {
        const uint32_t common = uint32_t(std::min(a.ticks.size(), b.ticks.size()));
        ASSERT_GE(common, frames);
        for (uint32_t frame = 1; frame <= common; frame++) {
            ASSERT_EQ(a.ticks.at(frame), b.ticks.at(frame)) << "first difference at tick " << frame;
        }
    }
    // The nodes' records agree on every tick from 1 to frames.
    static void agree(const NodeRecord& a, const NodeRecord& b, uint32_t frames)
    {
        ASSERT_EQ(frames, a.ticks.size());
        ASSERT_EQ(frames, b.ticks.size());
        for (uint32_t frame = 1; frame <= frames; frame++) {
            ASSERT_EQ(a.ticks.at(frame), b.ticks.at(frame)) << "first difference at tick " << frame;
        }
    }
};

constexpr uint32_t FRAMES = 320;
const std::string NO_ERRORS = "errors 0 0 0 0";

} // namespace

TEST_F(MainRoad, TwoNodesAgreeOnEveryTick)
{
    start(2, FRAMES, {"8"});
    finished(0);
    finished(1);
    const NodeRecord a = readNode(fileOf(0));
    const NodeRecord b = readNode(fileOf(1));
    agree(a, b, FRAMES);
    EXPECT_NE(std::string::npos, a.end.find(NO_ERRORS)) << a.end;
    EXPECT_NE(std::string::npos, b.end.find(NO_ERRORS)) << b.end;
    EXPECT_NE(std::string::npos, a.end.find("captain 0 ")) << a.end;
}

TEST_F(MainRoad, ThreeNodesAgreeOnEveryTick)
{
    start(3, FRAMES, {"8"});
    for (int index = 0; index < 3; index++) {
        finished(index);
    }
    const NodeRecord a = readNode(fileOf(0));
    for (int index = 1; index < 3; index++) {
        const NodeRecord other = readNode(fileOf(index));
        agree(a, other, FRAMES);
        EXPECT_NE(std::string::npos, other.end.find(NO_ERRORS)) << other.end;
    }
    EXPECT_NE(std::string::npos, a.end.find("out 0 0 0")) << a.end;
}

// The nodes below play until the test has seen what it waits for; their
// heartbeat and captaincy times are real seconds, so a loaded machine only
// makes the game slower.
constexpr uint32_t LONG_GAME = 1000000;

TEST_F(MainRoad, AStoppedNodeIsAskedAboutOnceAndDroppedAtTheSameTickEverywhere)
{
    start(3, LONG_GAME, {"8", "8"});
    ASSERT_TRUE(reached(2, 100));
    signal(nodes[2], SIGSTOP);
    uint32_t dropFrame = 0;
    for (int index = 0; index < 2; index++) {
        ASSERT_TRUE(until(index, [&](const NodeRecord& record) {
            const auto out = record.out.find(2);
            if (out == record.out.end()) {
                return false;
            }
            dropFrame = out->second;
            return record.ticks.count(out->second + 50) != 0;
        })) << "node " << index << " saw player 2 leave";
    }
    for (Child& node : nodes) {
        signal(node, SIGKILL);
    }
    const NodeRecord a = readNode(fileOf(0));
    const NodeRecord b = readNode(fileOf(1));
    agreeSoFar(a, b, dropFrame + 50);
    EXPECT_EQ(a.out.at(2), b.out.at(2)) << "the drop runs at the same tick everywhere";
    EXPECT_EQ(0u, a.out.count(1));
    EXPECT_EQ(std::vector<int>{2}, a.asked) << "the captain asks about the silent player once";
    EXPECT_TRUE(b.asked.empty());
    EXPECT_EQ(0, a.errorLines);
    EXPECT_EQ(0, b.errorLines);
}

TEST_F(MainRoad, AKilledCaptainIsFollowedAndTheNumbersGoOn)
{
    start(3, LONG_GAME, {"8", "25", "4"});
    ASSERT_TRUE(reached(1, 100));
    signal(nodes[0], SIGKILL);
    for (int index = 1; index < 3; index++) {
        ASSERT_TRUE(until(index, [](const NodeRecord& record) {
            return !record.captains.empty() && record.captains.back().first > 0 &&
                   record.ticks.count(record.captains.back().second + 100) != 0;
        })) << "node " << index << " has a new captain and plays on";
    }
    // Each node notes the new captain at its own tick: both must play on past
    // the later of the two before their records are compared.
    const uint32_t past = std::max(readNode(fileOf(1)).captains.back().second,
                                   readNode(fileOf(2)).captains.back().second) + 100;
    ASSERT_TRUE(reached(1, past));
    ASSERT_TRUE(reached(2, past));
    for (Child& node : nodes) {
        signal(node, SIGKILL);
    }
    const NodeRecord b = readNode(fileOf(1));
    const NodeRecord c = readNode(fileOf(2));
    agreeSoFar(b, c, past);
    // Player 1 proposes itself first and takes the role, unless player 2 had
    // executed more packets when the pause came: then it is handed on to 2.
    EXPECT_EQ(b.captains.back().first, c.captains.back().first);
    EXPECT_TRUE(b.captains.back().first == 1 || b.captains.back().first == 2);
    EXPECT_EQ(0, b.errorLines);
    EXPECT_EQ(0, c.errorLines);
}
