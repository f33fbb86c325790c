// The main menu's input-demo hooks: the settings a demo records, applied
// while it plays and put back when it ends; blocks from a demo file checked
// row by row.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ai/aiplayer.h"
#include "ai/stat.h"
#include "audio/chatter.h"
#include "core/main.h"
#include "core/maingame.h"
#include "core/mainmenu.h"
#include "core/mainoptions.h"
#include "core/mem.h"
#include "core/task.h"
#include "render/camera.h"
#include "universe/demo.h"

namespace {

struct Settings {
    int32_t instant, fixedSeed, stats, frequency;
    float time, sensitivity;
    bool operator==(const Settings&) const = default;
};

Settings current()
{
    return {InstantTransition, aiplayerFixedSeedUse, statsGathering, batGlobalFrequencyModifier, taskGameTime,
            camMouseSensitivity};
}

void set(const Settings& s)
{
    InstantTransition = s.instant;
    aiplayerFixedSeedUse = s.fixedSeed;
    statsGathering = s.stats;
    batGlobalFrequencyModifier = s.frequency;
    taskGameTime = s.time;
    camMouseSensitivity = s.sensitivity;
}

std::vector<uint8_t> built()
{
    uint8_t* block = nullptr;
    int32_t size = 0;
    mainDemoSettingsBuild(&block, &size);
    std::vector<uint8_t> bytes(block, block + size);
    memRelease(block);
    return bytes;
}

class DemoSettings : public ::testing::Test {
protected:
    Settings kept = current();
    const Settings atRecording = {1, 1, 0, 200, 12.5f, 0.75f};
    const Settings beforeReplay = {0, 0, 1, 128, 300.0f, 1.0f};
    void TearDown() override
    {
        set(kept);
        demoPlaybackStopped = 0;
        mainGameRunning = 0;
    }
};

TEST_F(DemoSettings, TheBlockHoldsEachSettingWithItsType)
{
    set(atRecording);
    const std::vector<uint8_t> block = built();
    ASSERT_EQ(6u * 8u, block.size());
    const uint32_t types[6] = {1, 2, 1, 1, 2, 0};
    for (int row = 0; row < 6; ++row) {
        uint32_t type;
        std::memcpy(&type, &block[size_t(row) * 8], 4);
        EXPECT_EQ(types[row], type) << row;
    }
    float time;
    std::memcpy(&time, &block[8 + 4], 4);
    EXPECT_EQ(12.5f, time);
}

TEST_F(DemoSettings, AReplayRunsUnderTheRecordedSettingsAndPutsTheOthersBack)
{
    set(atRecording);
    const std::vector<uint8_t> demo = built();
    set(beforeReplay);
    mainDemoReplayBegin(demo.data(), int32_t(demo.size()));
    EXPECT_EQ(atRecording, current());
    taskGameTime = 99.0f; // the replay runs on
    demoPlaybackStopped = 1;
    mainDemoReplayEnd();
    EXPECT_EQ(beforeReplay, current());
}

TEST_F(DemoSettings, AReplayThatEndsByItselfEndsTheGame)
{
    set(atRecording);
    const std::vector<uint8_t> demo = built();
    mainGameRunning = 1;
    mainDemoReplayBegin(demo.data(), int32_t(demo.size()));
    mainDemoReplayEnd();
    EXPECT_EQ(0, mainGameRunning);
}

TEST_F(DemoSettings, BlocksFromAFileAreTakenRowByRow)
{
    set(atRecording);
    const std::vector<uint8_t> good = built();
    auto withType = [&](int row, uint32_t type) {
        std::vector<uint8_t> bytes = good;
        std::memcpy(&bytes[size_t(row) * 8], &type, 4);
        return bytes;
    };
    struct Row {
        const char* what;
        std::vector<uint8_t> block;
        int32_t taken;
        bool instantTaken, timeTaken;
    };
    const Row rows[] = {
        {"whole", good, 48, true, true},
        {"empty", {}, 0, false, false},
        {"a row cut short", std::vector<uint8_t>(good.begin(), good.begin() + 15), 8, true, false},
        {"bytes after the rows", [&] { auto b = good; b.resize(60, 0xEE); return b; }(), 48, true, true},
        {"a flag row that claims a real", withType(0, 2), 0, false, false},
        {"a text row", withType(1, 256 + 4), 8, true, false},
        {"a raw block of a million bytes", withType(1, 0x10000 + 1000000), 8, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        set(beforeReplay);
        EXPECT_EQ(row.taken, mainDemoSettingsApply(row.block.data(), int32_t(row.block.size())));
        EXPECT_EQ(row.instantTaken ? atRecording.instant : beforeReplay.instant, InstantTransition);
        EXPECT_EQ(row.timeTaken ? atRecording.time : beforeReplay.time, taskGameTime);
    }
}

} // namespace
