// Sound streams: queues, the reader and the mixer's stream step, first with
// a single-threaded harness (one reader pass, one mixed block, in turn), then
// with the real reader and output threads beside a main thread.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "audio/dspenc.h"
#include "audio/mixer.h"
#include "audio/soundstream.h"
#include "audio/subtitle.h"
#include "audio_fixture.h"
#include "core/file.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr uint32_t BLOCK_BYTES = 64;
constexpr int32_t BLOCK_BITS = 8 * BLOCK_BYTES;

int itemBin(int item)
{
    return 10 + 6 * item;
}

// The coded blocks of a tone at the item's bin for the seconds.
std::vector<uint8_t> itemBlocks(int item, double seconds)
{
    const std::vector<float> samples = toneSamples(binCentreHz(itemBin(item)), 9000.0, size_t(seconds * 22050.0));
    return dspencEncode(samples.data(), samples.size(), 128, BLOCK_BYTES).bytes;
}

std::string subtitleText(size_t index)
{
    SubtitleEntry record;
    return subtitleQueuedGet(int32_t(index), &record) ? std::string(record.text) : std::string("<none>");
}

class StreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testSoundLibraryStart();
        streamNewLayout.store(0);
        soundStreamReaderManual = true;
        uint32_t ringBytes = 0, workBytes = 0;
        soundstreamcountset(2, &ringBytes, &workBytes);
        ASSERT_EQ(SOUND_STREAM_RING_BYTES, ringBytes);
        ASSERT_EQ(2 * SOUND_STREAM_WORK_BYTES, workBytes);
        rings[0].assign(ringBytes, 0);
        rings[1].assign(ringBytes, 0);
        work.assign(workBytes, 0);
        ASSERT_EQ(0, soundstreamlayout(work.data(), workBytes));
        subtitleQueueClear();
        ASSERT_TRUE(fileBasePathSet(folder.path().c_str()));
    }
    void TearDown() override
    {
        soundStarted.store(0);
        soundstreamreaderjoin();
        // The streams lie on this test's rings and work area, which go with it.
        soundStreamCount = 0;
        soundstreamsourceclose(&file);
        soundStreamReaderManual = false;
        fileBasePathSet("");
    }
    // Writes the items as a stream file and opens it.
    void openFile(const std::vector<DspencStreamItem>& items, bool newLayout)
    {
        soundstreamsourceclose(&file);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(dspencStreamBuild(77, newLayout, items, &bytes, &offsets));
        folder.write("test.wxd", std::string(bytes.begin(), bytes.end()));
        ASSERT_EQ(77, soundstreamsourceopen("test.wxd", &file));
    }
    static DspencStreamItem item(int index, double seconds, const std::string& info)
    {
        return {itemBlocks(index, seconds), BLOCK_BITS, 1, info};
    }
    SoundStreamItemSpec fileItem(int index, int32_t actor = 1, uint32_t flags = 0x400) const
    {
        SoundStreamItemSpec spec;
        spec.flags = SOUND_STREAM_FILE;
        spec.file = const_cast<SoundStreamFile*>(&file);
        spec.offset = offsets[size_t(index)];
        spec.blockBits = BLOCK_BITS;
        spec.subtitleActor = actor;
        spec.subtitleFlags = flags;
        return spec;
    }
    // One reader pass and one mixed block; the block's PCM is appended.
    void step(std::vector<int16_t>* pcm = nullptr)
    {
        soundstreamreaderpass();
        int16_t block[MIXER_BLOCK_SAMPLES];
        mixerblockmix(block, MIXER_BLOCK_SAMPLES, nullptr, 0);
        if (pcm) {
            pcm->insert(pcm->end(), block, block + MIXER_BLOCK_SAMPLES);
        }
    }
    // Steps (at least once, so that a queued stream starts) until the stream
    // is idle, at most the limit; the steps taken.
    int runUntilIdle(SoundHandle handle, int limit, std::vector<int16_t>* pcm = nullptr)
    {
        int steps = 0;
        do {
            step(pcm);
            ++steps;
        } while (steps < limit && !soundstreamidle(handle));
        return steps;
    }

    TempFolder folder;
    SoundStreamFile file;
    std::vector<uint32_t> offsets;
    std::vector<uint8_t> rings[2];
    std::vector<uint8_t> work;
};

// The level of an item's tone in each block of a PCM run.
std::vector<double> blockLevels(const std::vector<int16_t>& pcm, int item)
{
    std::vector<double> levels;
    for (size_t at = 0; at + MIXER_BLOCK_SAMPLES <= pcm.size(); at += MIXER_BLOCK_SAMPLES) {
        std::vector<int16_t> block(pcm.begin() + ptrdiff_t(at), pcm.begin() + ptrdiff_t(at + MIXER_BLOCK_SAMPLES));
        levels.push_back(toneLevel(block, 0, 2, MIXER_BLOCK_FRAMES, binCentreHz(itemBin(item))));
    }
    return levels;
}

// Three items held and a fourth released play back to back: each tone in
// turn, no silent block between them, every text in order as the reader
// reaches its item.
TEST_F(StreamTest, HeldItemsPlayBackToBackWithTheirSubtitles)
{
    openFile({item(0, 1.0, "first"), item(1, 1.0, "second"), item(2, 1.0, "third"), item(3, 1.0, "fourth")}, false);
    const SoundHandle handle = soundstreamslotassign(rings[0].data(), uint32_t(rings[0].size()), BLOCK_BITS);
    ASSERT_GE(handle, 0);
    std::vector<int16_t> pcm;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(0, soundstreamenqueue(handle, fileItem(i), 1));
    }
    for (int i = 0; i < 5; ++i) {
        step(&pcm);
    }
    EXPECT_TRUE(soundstreamidle(handle)) << "nothing plays while the items are held";
    EXPECT_EQ(0u, size_t(subtitleQueuedCount()));
    pcm.clear();
    ASSERT_EQ(0, soundstreamenqueue(handle, fileItem(3), 0));
    step(&pcm);
    ASSERT_EQ(1u, size_t(subtitleQueuedCount())) << "the first text comes when the reader starts its item";
    EXPECT_EQ("first", subtitleText(0));
    const int steps = runUntilIdle(handle, 1000, &pcm);
    EXPECT_LT(steps, 1000);
    ASSERT_EQ(4u, size_t(subtitleQueuedCount()));
    EXPECT_EQ("second", subtitleText(1));
    EXPECT_EQ("third", subtitleText(2));
    EXPECT_EQ("fourth", subtitleText(3));
    SubtitleEntry record;
    ASSERT_TRUE(subtitleQueuedGet(0, &record));
    EXPECT_EQ(1, record.actor);
    EXPECT_NEAR(87 * 0.0116, record.duration, 0.02) << "the item's coded length in seconds";

    // Where each tone is strongest, in order; no block between the first
    // and the last item is silent.
    size_t previousPeak = 0;
    for (int i = 0; i < 4; ++i) {
        const std::vector<double> levels = blockLevels(pcm, i);
        const size_t peak = size_t(std::max_element(levels.begin(), levels.end()) - levels.begin());
        EXPECT_GT(levels[peak], 4000.0) << i;
        EXPECT_GT(peak, previousPeak) << i;
        previousPeak = peak;
    }
    size_t firstLoud = 0, lastLoud = 0;
    std::vector<double> total(pcm.size() / MIXER_BLOCK_SAMPLES, 0.0);
    for (int i = 0; i < 4; ++i) {
        const std::vector<double> levels = blockLevels(pcm, i);
        for (size_t b = 0; b < total.size(); ++b) {
            total[b] += levels[b];
        }
    }
    for (size_t b = 0; b < total.size(); ++b) {
        if (total[b] > 4000.0) {
            firstLoud = firstLoud ? firstLoud : b;
            lastLoud = b;
        }
    }
    EXPECT_GT(lastLoud - firstLoud, size_t(4 * 80));
    // Where one item meets the next the tones cross over; a gap would fall to silence.
    for (size_t b = firstLoud; b <= lastLoud; ++b) {
        EXPECT_GT(total[b], 2500.0) << "a gap at block " << b;
    }
}

TEST_F(StreamTest, ARepeatingItemLoopsUntilStopped)
{
    openFile({item(1, 0.5, "again")}, true);
    const SoundHandle handle = soundstreamslotassign(rings[0].data(), uint32_t(rings[0].size()), BLOCK_BITS);
    SoundStreamItemSpec spec = fileItem(0);
    spec.flags |= SOUND_STREAM_REPEAT;
    ASSERT_EQ(0, soundstreamenqueue(handle, spec, 0));
    std::vector<int16_t> pcm;
    for (int i = 0; i < 200; ++i) {
        step(&pcm);
    }
    EXPECT_FALSE(soundstreamidle(handle));
    const std::vector<double> levels = blockLevels(pcm, 1);
    for (size_t b = 10; b < levels.size(); ++b) {
        ASSERT_GT(levels[b], 3000.0) << "block " << b;
    }
    EXPECT_GE(size_t(subtitleQueuedCount()), 4u) << "the reader reaches the item again each time";
    ASSERT_EQ(0, soundstreamlevelramp(handle, -1, 0.5f));
    EXPECT_LT(runUntilIdle(handle, 100), 100);
}

// A fade out over half a second takes 43 blocks and drops the queue; an item
// queued during the fade starts after it.
TEST_F(StreamTest, AFadeOutTakesItsBlocksAndDropsTheQueue)
{
    openFile({item(0, 1.5, "one"), item(1, 1.0, "two"), item(2, 1.0, "three")}, false);
    const SoundHandle handle = soundstreamslotassign(rings[0].data(), uint32_t(rings[0].size()), BLOCK_BITS);
    ASSERT_EQ(0, soundstreamenqueue(handle, fileItem(0), 0));
    ASSERT_EQ(0, soundstreamenqueue(handle, fileItem(1), 0));
    for (int i = 0; i < 5; ++i) {
        step();
    }
    ASSERT_EQ(0, soundstreamlevelramp(handle, -1, 0.5f));
    EXPECT_TRUE(soundstreamramping(handle));
    EXPECT_EQ(43, runUntilIdle(handle, 200));
    for (int i = 0; i < 50; ++i) {
        step();
    }
    EXPECT_TRUE(soundstreamidle(handle));
    ASSERT_EQ(1u, size_t(subtitleQueuedCount())) << "the second item was dropped";

    ASSERT_EQ(0, soundstreamenqueue(handle, fileItem(0), 0));
    for (int i = 0; i < 5; ++i) {
        step();
    }
    ASSERT_EQ(0, soundstreamlevelramp(handle, -1, 0.5f));
    step();
    ASSERT_EQ(0, soundstreamenqueue(handle, fileItem(2), 0));
    std::vector<int16_t> pcm;
    for (int i = 0; i < 120; ++i) {
        step(&pcm);
    }
    EXPECT_EQ("three", subtitleText(size_t(subtitleQueuedCount()) - 1));
    const std::vector<double> levels = blockLevels(pcm, 2);
    EXPECT_LT(levels[20], 100.0) << "not during the fade";
    EXPECT_GT(*std::max_element(levels.begin() + 50, levels.end()), 3000.0) << "after it";
}

// Both layouts: INFO before or after DATA, or none at all.
TEST_F(StreamTest, OldAndNewLayoutsWithAndWithoutText)
{
    for (bool newLayout : {false, true}) {
        SCOPED_TRACE(newLayout ? "new" : "old");
        subtitleQueueClear();
        openFile({item(0, 0.3, ""), item(1, 0.3, "spoken")}, newLayout);
        EXPECT_EQ(newLayout ? 1 : 0, streamNewLayout.load());
        const SoundHandle handle = soundstreamslotassign(rings[newLayout ? 1 : 0].data(), SOUND_STREAM_RING_BYTES,
                                                         BLOCK_BITS);
        ASSERT_GE(handle, 0);
        ASSERT_EQ(0, soundstreamenqueue(handle, fileItem(0), 1));
        ASSERT_EQ(0, soundstreamenqueue(handle, fileItem(1), 0));
        std::vector<int16_t> pcm;
        EXPECT_LT(runUntilIdle(handle, 500, &pcm), 500);
        ASSERT_EQ(1u, size_t(subtitleQueuedCount()));
        EXPECT_EQ("spoken", subtitleText(0));
        const std::vector<double> first = blockLevels(pcm, 0);
        const std::vector<double> second = blockLevels(pcm, 1);
        EXPECT_GT(*std::max_element(first.begin(), first.end()), 3000.0);
        EXPECT_GT(*std::max_element(second.begin(), second.end()), 3000.0);
        streamNewLayout.store(0);
    }
}

// A text longer than the subtitle queue keeps is cut to what it keeps.
TEST_F(StreamTest, LongTextsAreCutToWhatTheSubtitlesKeep)
{
    std::string text(3000, 'x');
    text[SUBTITLE_TEXT_MAX - 1] = 'y';
    openFile({item(0, 0.1, text)}, true);
    const SoundHandle handle = soundstreamslotassign(rings[0].data(), SOUND_STREAM_RING_BYTES, BLOCK_BITS);
    ASSERT_EQ(0, soundstreamenqueue(handle, fileItem(0), 0));
    step();
    SubtitleEntry record;
    ASSERT_TRUE(subtitleQueuedGet(0, &record));
    EXPECT_EQ(SUBTITLE_TEXT_MAX, record.length);
    EXPECT_EQ('y', record.text[SUBTITLE_TEXT_MAX - 1]);
    EXPECT_EQ(size_t(SUBTITLE_TEXT_MAX), std::strlen(record.text));
}

// Actor 0 takes its subtitle actor from the speech event word.
TEST_F(StreamTest, ActorsFromFlags)
{
    const struct {
        uint32_t flags;
        int32_t actor;
    } cases[] = {
        {0x800, 0},   {0x1000, 4}, {0x2000, 5},  {0x4000, 6},           {0x8000, 7},
        {0x10000, 8}, {0x40000, 9}, {0x20000, 10}, {0x800 | 0x40000, 0},
    };
    openFile({item(0, 0.1, "line")}, false);
    const SoundHandle handle = soundstreamslotassign(rings[0].data(), SOUND_STREAM_RING_BYTES, BLOCK_BITS);
    // In runs that the subtitle queue holds whole.
    for (size_t first = 0; first < std::size(cases); first += size_t(SUBTITLE_QUEUE_MAX)) {
        const size_t end = std::min(std::size(cases), first + size_t(SUBTITLE_QUEUE_MAX));
        subtitleQueueClear();
        for (size_t i = first; i < end; ++i) {
            ASSERT_EQ(0, soundstreamenqueue(handle, fileItem(0, 0, cases[i].flags), i + 1 < end));
        }
        EXPECT_LT(runUntilIdle(handle, 500), 500);
        ASSERT_EQ(end - first, size_t(subtitleQueuedCount()));
        for (size_t i = first; i < end; ++i) {
            SubtitleEntry record;
            ASSERT_TRUE(subtitleQueuedGet(int32_t(i - first), &record));
            EXPECT_EQ(cases[i].actor, record.actor) << std::hex << cases[i].flags;
            EXPECT_EQ(cases[i].flags, record.speechWord);
        }
    }
}

// Nine items wait at most: a tenth enqueue gives 0 and is not queued.
TEST_F(StreamTest, ATenthWaitingItemIsNotQueued)
{
    openFile({item(0, 0.1, "held"), item(1, 0.1, "tenth")}, false);
    const SoundHandle handle = soundstreamslotassign(rings[0].data(), SOUND_STREAM_RING_BYTES, BLOCK_BITS);
    for (int i = 0; i < 9; ++i) {
        ASSERT_EQ(0, soundstreamenqueue(handle, fileItem(0), 1));
    }
    EXPECT_EQ(0, soundstreamenqueue(handle, fileItem(1), 0));
    for (int i = 0; i < 20; ++i) {
        step();
    }
    EXPECT_TRUE(soundstreamidle(handle)) << "the refused item did not start the stream";
    EXPECT_EQ(0u, size_t(subtitleQueuedCount()));
}

// Bad items: handles that are no stream's, block sizes that cannot be, bank
// entries that are not whole blocks, chunks longer than their file.
TEST_F(StreamTest, BadItemsAreRefused)
{
    openFile({item(0, 0.2, "ok")}, false);
    const SoundHandle handle = soundstreamslotassign(rings[0].data(), SOUND_STREAM_RING_BYTES, BLOCK_BITS);
    EXPECT_EQ(-1, soundstreamenqueue(handle + 256, fileItem(0), 0));
    EXPECT_EQ(-1, soundstreamenqueue(-1, fileItem(0), 0));
    EXPECT_EQ(-1, soundstreamslotassign(rings[1].data(), 100, BLOCK_BITS));
    EXPECT_EQ(-1, soundstreamslotassign(rings[1].data(), SOUND_STREAM_RING_BYTES, 12));
    SoundStreamItemSpec odd = fileItem(0);
    odd.blockBits = 12;
    EXPECT_EQ(0, soundstreamenqueue(handle, odd, 0));
    odd.blockBits = BLOCK_BITS;
    odd.channels = 3;
    EXPECT_EQ(0, soundstreamenqueue(handle, odd, 0));
    EXPECT_TRUE(soundstreamidle(handle)) << "nothing was queued";

    // A bank entry of 100 bytes in 64-byte blocks.
    std::vector<uint8_t> data(100, 0);
    SoundBankEntry entry;
    entry.data = data.data();
    entry.end = data.data() + data.size();
    entry.blockBits = BLOCK_BITS;
    SoundBank bank;
    bank.count = 1;
    bank.entries = &entry;
    SoundStreamItemSpec bankItem;
    bankItem.flags = SOUND_STREAM_BANK;
    bankItem.bank = &bank;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(0, soundstreamenqueue(handle, bankItem, 0));
    EXPECT_NE(std::string::npos, ::testing::internal::GetCapturedStderr().find("not whole blocks"));
    bankItem.entryIndex = 1;
    EXPECT_EQ(0, soundstreamenqueue(handle, bankItem, 0));
    EXPECT_TRUE(soundstreamidle(handle));

    // A file whose DATA chunk claims more bytes than it has: skipped with a report.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(dspencStreamBuild(77, false, {item(0, 0.2, "")}, &bytes, &offsets));
    bytes[12] = 0xFF;
    bytes[13] = 0x7F;
    folder.write("long.wxd", std::string(bytes.begin(), bytes.end()));
    SoundStreamFile longFile;
    ASSERT_EQ(77, soundstreamsourceopen("long.wxd", &longFile));
    SoundStreamItemSpec spec = fileItem(0);
    spec.file = &longFile;
    ASSERT_EQ(0, soundstreamenqueue(handle, spec, 0));
    EXPECT_LT(runUntilIdle(handle, 50), 50);
    ::testing::internal::CaptureStderr();
    soundstreamreportsflush();
    EXPECT_NE(std::string::npos, ::testing::internal::GetCapturedStderr().find("beyond its file"));
    soundstreamsourceclose(&longFile);

    folder.write("short.wxd", "DATA");
    SoundStreamFile shortFile;
    EXPECT_EQ(-1, soundstreamsourceopen("short.wxd", &shortFile));
}

// A stereo item: its left and right halves reach their own sides.
TEST_F(StreamTest, StereoItemsKeepTheirSides)
{
    const std::vector<float> left = toneSamples(binCentreHz(itemBin(0)), 9000.0, 22050);
    const std::vector<float> right = toneSamples(binCentreHz(itemBin(2)), 9000.0, 22050);
    const DspencSound l = dspencEncode(left.data(), left.size(), 128, BLOCK_BYTES);
    const DspencSound r = dspencEncode(right.data(), right.size(), 128, BLOCK_BYTES);
    openFile({{dspencInterleave(l, r), BLOCK_BITS, 2, ""}}, true);
    const SoundHandle handle = soundstreamslotassign(rings[0].data(), SOUND_STREAM_RING_BYTES, BLOCK_BITS);
    SoundStreamItemSpec spec = fileItem(0);
    spec.channels = 2;
    ASSERT_EQ(0, soundstreamenqueue(handle, spec, 0));
    std::vector<int16_t> pcm;
    for (int i = 0; i < 60; ++i) {
        step(&pcm);
    }
    const size_t from = 2 * 256 * 10;
    const size_t count = 256 * 40;
    EXPECT_GT(toneLevel(pcm, from, 2, count, binCentreHz(itemBin(0))), 3000.0);
    EXPECT_LT(toneLevel(pcm, from, 2, count, binCentreHz(itemBin(2))), 100.0);
    EXPECT_GT(toneLevel(pcm, from + 1, 2, count, binCentreHz(itemBin(2))), 3000.0);
    EXPECT_LT(toneLevel(pcm, from + 1, 2, count, binCentreHz(itemBin(0))), 100.0);
}

// The real threads: the reader and the output under SDL's dummy driver,
// beside a main thread that queues and fades (run under ThreadSanitizer by
// the test command's thread-checked build).
TEST(StreamThreads, TheReaderBesideTheMainThreadAndTheMixer)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    TempFolder folder;
    std::vector<DspencStreamItem> items;
    for (int i = 0; i < 3; ++i) {
        items.push_back({itemBlocks(i, 0.3), BLOCK_BITS, 1, "line " + std::to_string(i)});
    }
    std::vector<uint8_t> bytes;
    std::vector<uint32_t> offsets;
    ASSERT_TRUE(dspencStreamBuild(5, true, items, &bytes, &offsets));
    folder.write("threads.wxd", std::string(bytes.begin(), bytes.end()));
    ASSERT_TRUE(fileBasePathSet(folder.path().c_str()));
    ASSERT_EQ(0, soundsysstart());
    uint32_t ringBytes = 0, workBytes = 0;
    soundstreamcountset(2, &ringBytes, &workBytes);
    std::vector<uint8_t> rings[2] = {std::vector<uint8_t>(ringBytes), std::vector<uint8_t>(ringBytes)};
    std::vector<uint8_t> work(workBytes);
    // The streams lie on these rings and this work area: they are forgotten
    // before those go, as the speech system does when it stops, so that the
    // mixer of a later test finds no stream.
    struct StreamsForgotten {
        ~StreamsForgotten() { soundstreamslotsforget(); }
    } forgotten;
    ASSERT_EQ(0, soundstreamlayout(work.data(), workBytes));
    SoundStreamFile file;
    ASSERT_EQ(5, soundstreamsourceopen("threads.wxd", &file));
    SoundHandle handles[2];
    for (int s = 0; s < 2; ++s) {
        handles[s] = soundstreamslotassign(rings[s].data(), ringBytes, BLOCK_BITS);
        ASSERT_GE(handles[s], 0);
    }
    subtitleQueueClear();
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < 6; ++round) {
        for (int s = 0; s < 2; ++s) {
            SoundStreamItemSpec spec;
            spec.flags = SOUND_STREAM_FILE;
            spec.file = &file;
            spec.offset = offsets[size_t((round + s) % 3)];
            spec.blockBits = BLOCK_BITS;
            spec.subtitleActor = 1;
            EXPECT_GE(soundstreamenqueue(handles[s], spec, 0), 0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        if (round % 3 == 2) {
            soundstreamlevelramp(handles[round % 2], -1, 0.1f);
        }
        soundstreamvolumeget(handles[0]);
        soundstreamramping(handles[1]);
    }
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(5) &&
           (!soundstreamidle(handles[0]) || !soundstreamidle(handles[1]))) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(soundstreamidle(handles[0]));
    EXPECT_TRUE(soundstreamidle(handles[1]));
    EXPECT_GE(size_t(subtitleQueuedCount()), 4u);
    soundsysstop();
    EXPECT_EQ(STREAM_READER_ENDED, streamReaderState.load());
    soundstreamsourceclose(&file);
    fileBasePathSet("");
}

} // namespace
