// The main road in real processes: headless nodes (tests/netnode) play one
// network game over loopback TCP and write the universe digest of every
// tick; their digests must agree tick by tick.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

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
            kill(node.pid, SIGCONT);
            stopChild(node);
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
    // Waits until the node has written the tick.
    bool reached(int index, uint32_t frame)
    {
        const auto end = Clock::now() + CHILD_WAIT_LIMIT;
        while (Clock::now() < end) {
            if (readNode(fileOf(index)).ticks.count(frame) != 0) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    void finished(int index)
    {
        EXPECT_EQ(0, waitChild(nodes[size_t(index)], CHILD_WAIT_LIMIT)) << "node " << index;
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

TEST_F(MainRoad, AStoppedNodeIsAskedAboutOnceAndDroppedAtTheSameTickEverywhere)
{
    const uint32_t frames = 480;
    start(3, frames, {"8", "2"});
    ASSERT_TRUE(reached(2, 100));
    kill(nodes[2].pid, SIGSTOP);
    finished(0);
    finished(1);
    const NodeRecord a = readNode(fileOf(0));
    const NodeRecord b = readNode(fileOf(1));
    agree(a, b, frames);
    EXPECT_EQ(std::vector<int>{2}, a.asked) << "the captain asks about the silent player once";
    EXPECT_TRUE(b.asked.empty());
    EXPECT_NE(std::string::npos, a.end.find("out 0 0 1")) << a.end;
    EXPECT_NE(std::string::npos, b.end.find("out 0 0 1")) << b.end;
    EXPECT_NE(std::string::npos, a.end.find(NO_ERRORS)) << a.end;
}

TEST_F(MainRoad, AKilledCaptainIsFollowedByPlayerOneAndTheNumbersGoOn)
{
    const uint32_t frames = 480;
    start(3, frames, {"8", "25", "1.5"});
    ASSERT_TRUE(reached(1, 100));
    kill(nodes[0].pid, SIGKILL);
    finished(1);
    finished(2);
    const NodeRecord b = readNode(fileOf(1));
    const NodeRecord c = readNode(fileOf(2));
    agree(b, c, frames);
    EXPECT_NE(std::string::npos, b.end.find("captain 1 ")) << b.end;
    EXPECT_NE(std::string::npos, c.end.find("captain 1 ")) << c.end;
    EXPECT_NE(std::string::npos, b.end.find(NO_ERRORS)) << b.end;
    EXPECT_NE(std::string::npos, c.end.find(NO_ERRORS)) << c.end;
}
