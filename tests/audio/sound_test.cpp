/*
 * Exercises the sound library's channels and banks without an output thread: a test starts sounds,
 * mixes a counted number of blocks and then reads the channel's state, so fades and ramps can be
 * checked to the block. The channel tests share a bank with a long tone (0), a loop with a tail
 * (1) and a tone at 11025 Hz (2). The last two tests need no running library and check which bank
 * images are accepted.
 */
#include <gtest/gtest.h>

#include <vector>

#include "audio/mixer.h"
#include "audio/sound.h"
#include "audio_fixture.h"

namespace {

class SoundTest : public SoundLibraryTest {
protected:
    void SetUp() override
    {
        SoundLibraryTest::SetUp();
        DspencBankEntry loop = toneEntry(binCentreHz(20), 4000.0, 0.5);
        loop.looping = true;
        loop.loopStartBlock = 2;
        loop.loopEndBlock = 10;   // blocks after the loop end are the tail
        loadBank({toneEntry(binCentreHz(11), 8000.0, 3.0), loop, toneEntry(binCentreHz(11), 8000.0, 0.5, 11025)});
    }
};

// Counts outside 8 to 32 are brought to the nearer limit: 4 becomes 8 and 40 becomes 32.
TEST_F(SoundTest, ChannelConfigurationIsClamped)
{
    int32_t count, automatic, low, high;
    soundchannelconfigset(4, 0);
    soundchannelconfigget(&count, &automatic);
    EXPECT_EQ(8, count);
    EXPECT_EQ(0, automatic);
    soundchannelconfigset(40, 1);
    soundchannelconfigget(&count, &automatic);
    EXPECT_EQ(32, count);
    EXPECT_EQ(1, automatic);
    soundchannellimits(&low, &high);
    EXPECT_EQ(8, low);
    EXPECT_EQ(32, high);
}

TEST_F(SoundTest, PlayStoresTheSoundAndChecksItsArguments)
{
    SoundHandle h = play(0);
    ASSERT_GE(h, 0);
    const SoundChannel& c = channelOf(h);
    EXPECT_EQ(SOUND_PLAYING, c.status);
    EXPECT_EQ(255.0f, c.volume) << "volume -1 plays at 255";
    EXPECT_EQ(128, c.bins);
    EXPECT_EQ(1, soundActiveChannels.load());
    EXPECT_EQ(64, channelOf(play(2)).bins) << "a sample below 22050 Hz decodes 64 bins";
    // Volumes run from 1 to 255, with -1 as the default; 0 and 256 lie just outside and start
    // nothing.
    EXPECT_EQ(-1, play(0, 50, 0));
    EXPECT_EQ(-1, play(0, 50, 256));
    EXPECT_EQ(-1, play(3)) << "no such entry";
    EXPECT_EQ(-1, soundbankplay(&bank_, -3, nullptr, nullptr, -1.0f, 0, 50, -1, 0, 0, 0));
    EXPECT_GE(soundbankplay(nullptr, -2, &bank_.entries[0], nullptr, -1.0f, 0, 50, -1, 0, 0, 0), 0)
        << "index -2 plays the entry given";
    soundStarted.store(0);
    EXPECT_EQ(-1, play(0)) << "nothing plays while sound is off";
    EXPECT_EQ(nullptr, soundbanksample(&bank_, 0));
}

TEST_F(SoundTest, StaleHandlesAreRefusedEverywhere)
{
    SoundHandle old = play(0);
    ASSERT_GE(old, 0);
    ASSERT_EQ(0, soundchannelstop(old, 0.0f));
    // A stop time of 0 still fades over 20 blocks; after them the channel can be taken again.
    mix(20);
    SoundHandle reused = play(0);
    // The low byte of a handle is the channel index; the rest differs between uses of the same
    // channel, which is what exposes the old handle.
    ASSERT_EQ(old & 0xFF, reused & 0xFF) << "the same channel serves the new sound";
    ASSERT_NE(old, reused);
    float eq[DSP_BANDS] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    float table[181] = {};
    EXPECT_EQ(-1, soundchannelstop(old, 0.0f));
    EXPECT_EQ(-1, soundchannelvolume(old, 100, 0.0f));
    EXPECT_EQ(-1, soundchannelpan(old, 10, 0.0f));
    EXPECT_EQ(-1, soundchannelpitch(old, 2.0f));
    EXPECT_EQ(-1, soundchanneleqset(old, eq));
    EXPECT_EQ(-1, soundchannelshape(old, table, 0, 4, 2, 1.0f, 1.0f));
    EXPECT_EQ(-1, soundchannelloopend(old));
    EXPECT_EQ(1, soundhandleidle(old));
    EXPECT_EQ(1, soundhandleidle(-1));
    EXPECT_EQ(0, soundhandleidle(reused));
    EXPECT_EQ(255.0f, channelOf(reused).volume) << "the refused calls changed nothing";
}

TEST_F(SoundTest, StopFadesOverWholeBlocks)
{
    struct Case { float seconds; int blocks; };
    // A second is 86 blocks, so 2 seconds give 172. A tenth of a second would be about 8 blocks
    // and is raised to the minimum of 20, as is 0.
    for (Case c : {Case{0.0f, 20}, Case{2.0f, 172}, Case{0.1f, 20}}) {
        SoundLibraryTest::SetUp();
        DspencBankEntry long_ = toneEntry(binCentreHz(11), 8000.0, 3.0);
        loadBank({long_});
        SoundHandle h = play(0);
        ASSERT_EQ(0, soundchannelstop(h, c.seconds));
        EXPECT_EQ(c.blocks, channelOf(h).volumeSteps);
        // The fade ends once the volume drops below 1, within its last step.
        mix(c.blocks - 2);
        EXPECT_EQ(SOUND_FADING, channelOf(h).status) << c.seconds;
        mix(2);
        EXPECT_EQ(SOUND_FREE, channelOf(h).status) << c.seconds;
        EXPECT_EQ(0, soundActiveChannels.load());
    }
}

TEST_F(SoundTest, StoppingALoopWithATailPlaysTheTail)
{
    SoundHandle h = play(1);
    mix(3);
    ASSERT_EQ(0, soundchannelstop(h, 0.5f));
    EXPECT_EQ(SOUND_LEAVE_LOOP, channelOf(h).status);
    mix(1);
    EXPECT_EQ(SOUND_PLAYING, channelOf(h).status);
    EXPECT_EQ(0, channelOf(h).looping);
    EXPECT_EQ(255.0f, channelOf(h).volume) << "no fade: the tail ends the sound";
    // The one block mixed above and the tail's own blocks are enough to end the sound, so the stop
    // jumps to the loop end at once; playing on from block 3 to block 10 first would take seven
    // blocks more.
    mix(int(bank_.entries[1].end - bank_.entries[1].loopEnd) / (bank_.entries[1].blockBits / 8));
    EXPECT_EQ(SOUND_FREE, channelOf(h).status);

    SoundHandle again = play(1);
    ASSERT_EQ(0, soundchannelstop(again, 0.0f));
    EXPECT_EQ(SOUND_FADING, channelOf(again).status) << "without a fade time it fades";
}

TEST_F(SoundTest, LoopEndRestartsALoopingSound)
{
    SoundHandle h = play(1);
    EXPECT_EQ(-1, soundchannelloopend(play(0)));
    mix(4);
    ASSERT_EQ(0, soundchannelloopend(h));
    mix(1);
    const SoundBankEntry& e = bank_.entries[1];
    // One block past the start of the sample: the restart goes to the beginning of the data, not
    // to the loop start at block 2, which would leave the position at block 3.
    EXPECT_EQ(e.data + e.blockBits / 8, channelOf(h).position);
}

TEST_F(SoundTest, VolumeRampRules)
{
    SoundHandle h = play(0);
    ASSERT_EQ(0, soundchannelvolume(h, 300, 0.0f));
    EXPECT_EQ(255, channelOf(h).volumeTarget);
    EXPECT_EQ(0, channelOf(h).volumeSteps) << "already there";
    ASSERT_EQ(0, soundchannelvolume(h, 100, 1.0f));
    EXPECT_EQ(86, channelOf(h).volumeSteps);
    // One block short of its 86 steps the ramp is still above the target; the last step lands on
    // exactly 100.
    mix(85);
    EXPECT_GT(channelOf(h).volume, 100.0f);
    mix(1);
    EXPECT_EQ(100.0f, channelOf(h).volume);
    ASSERT_EQ(0, soundchannelvolume(h, 0, 5.0f));
    EXPECT_EQ(SOUND_FADING, channelOf(h).status);
    EXPECT_EQ(86, channelOf(h).volumeSteps) << "volume 0 stops with a one-second fade";
}

TEST_F(SoundTest, PanAndPitchRampsReachTheirTargets)
{
    SoundHandle h = play(0, 50, -1, 45);
    EXPECT_EQ(0, channelOf(h).pan) << "a panned sound swings out from the centre";
    EXPECT_EQ(20, channelOf(h).panSteps);
    mix(20);
    EXPECT_EQ(45, channelOf(h).pan);
    ASSERT_EQ(0, soundchannelpan(h, -100, 0.5f));
    EXPECT_EQ(43, channelOf(h).panSteps);
    mix(43);
    EXPECT_EQ(-100, channelOf(h).pan);
    ASSERT_EQ(0, soundchannelpitch(h, 1.5f));
    // soundchannelpitch is given no time and ramps over 20 blocks, so after 19 the pitch is still
    // short of 1.5.
    mix(19);
    EXPECT_LT(channelOf(h).pitch, 1.5f);
    mix(1);
    EXPECT_FLOAT_EQ(1.5f, channelOf(h).pitch);
}

TEST_F(SoundTest, PanGivesSideGains)
{
    struct Case { int16_t pan; float left, right; };
    // The side away from the pan gets 1 - |pan| / 90 while the near side stays at 1: pan 45 gives
    // 0.5 on the left, 120 gives -1/3 there, and -180 gives -1 on the right. A negative gain
    // inverts that side's signal.
    const Case cases[] = {{0, 1, 1}, {-90, 1, 0}, {90, 0, 1}, {45, 0.5f, 1}, {120, -1.0f / 3, 1}, {-180, 1, -1}};
    for (const Case& c : cases) {
        soundChannels[0].volume = 255.0f;
        soundChannels[0].pan = c.pan;
        soundchannelpanvolumes(0);
        EXPECT_FLOAT_EQ(c.left, soundChannels[0].gainLeft) << c.pan;
        EXPECT_FLOAT_EQ(c.right, soundChannels[0].gainRight) << c.pan;
    }
}

TEST_F(SoundTest, ShapeFollowsTheDirectionTable)
{
    float table[181];
    for (int i = 0; i <= 180; ++i) {
        // The table falls from 1 at 0 through 0.75 at 90 to 0.5 at 180, so a shape value tells
        // which place it matches. Band 4, midway between the 2 and 6 passed below, matches place
        // 90.
        table[i] = 1.0f - float(i) / 360.0f;
    }
    SoundHandle h = play(0);
    ASSERT_EQ(0, soundchannelshape(h, table, 0, 6, 2, 1.0f, 1.0f));
    const SoundChannel& c = channelOf(h);
    EXPECT_EQ(1, c.shapeOn);
    EXPECT_FLOAT_EQ(1.0f, c.shape[0]);
    EXPECT_FLOAT_EQ(1.0f, c.shape[1]);
    EXPECT_FLOAT_EQ(0.75f, c.shape[4]);
    EXPECT_FLOAT_EQ(0.5f, c.shape[6]);
    EXPECT_FLOAT_EQ(0.5f, c.shape[8]);
}

// With 16 channels and 14 busy, an ordinary request must steal a voice.
TEST_F(SoundTest, GrabKeepsTheLastTwoChannelsForImportantSounds)
{
    struct Case { int32_t busyPriority, request; bool plays; bool steals; };
    // In turn: a request of 50 outranks the 40s, so it plays and one of them fades; it does not
    // outrank the 60s and gets nothing; 101 takes a free channel without making another sound give
    // way.
    const Case cases[] = {{40, 50, true, true}, {60, 50, false, false}, {60, 101, true, false}};
    for (const Case& c : cases) {
        SoundLibraryTest::SetUp();
        loadBank({toneEntry(binCentreHz(11), 8000.0, 3.0)});
        for (int i = 0; i < 14; ++i) {
            ASSERT_GE(play(0, c.busyPriority), 0);
        }
        SoundHandle h = play(0, c.request);
        EXPECT_EQ(c.plays, h >= 0) << c.busyPriority << " " << c.request;
        if (h >= 0) {
            EXPECT_EQ(14, h & 0xFF) << "the lowest free channel";
        }
        int fading = 0;
        for (int i = 0; i < 14; ++i) {
            fading += soundChannels[i].status == SOUND_FADING;
        }
        EXPECT_EQ(c.steals ? 1 : 0, fading);
    }
}

TEST_F(SoundTest, StealingWhenAllThirtyTwoChannelsPlay)
{
    loadBank({toneEntry(binCentreHz(11), 8000.0, 3.0)});
    soundchannelconfigset(32, 0);
    for (int i = 0; i < 32; ++i) {
        // Priority 101 fills the last two channels as well, which are kept from ordinary requests;
        // the priorities that matter for the steal are written by hand afterwards.
        ASSERT_GE(play(0, 101, i == 12 ? 200 : 100), 0);
    }
    // Priorities 30 everywhere but 7 (20), 9 (10) and 12 (5, but loud).
    for (int i = 0; i < 32; ++i) {
        soundChannels[i].priority = i == 7 ? 20 : i == 9 ? 10 : i == 12 ? 5 : 30;
    }
    EXPECT_EQ(-1, play(0, 20)) << "the victim is still fading";
    // Channel 9 has a lower priority than 7 at the same volume of 100. Channel 12 is lower still,
    // but its volume of 200 keeps it from being chosen.
    EXPECT_EQ(SOUND_FADING, soundChannels[9].status) << "the lowest priority not louder than the ones before";
    EXPECT_EQ(SOUND_PLAYING, soundChannels[7].status);
    EXPECT_EQ(SOUND_PLAYING, soundChannels[12].status);
    mix(20);
    EXPECT_EQ(SOUND_FREE, soundChannels[9].status);
    EXPECT_EQ(9, play(0, 20) & 0xFF) << "the faded channel serves the next request";
    EXPECT_EQ(SOUND_FADING, soundChannels[7].status) << "and the next victim fades";
}

TEST_F(SoundTest, VoiceStealFadesLowPriorityChannelsWhenTheCountDrops)
{
    loadBank({toneEntry(binCentreHz(11), 8000.0, 3.0)});
    for (int i = 0; i < 12; ++i) {
        play(0, i % 2 ? 10 : 60);
    }
    {
        std::lock_guard lock(soundChannelLock);
        // Twelve sounds are four over the new count, yet all six of priority 10 fade: the choice
        // goes by priority, not by the number in excess.
        soundChannelCount = 8;
        soundvoicesteal();
    }
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(i % 2 ? SOUND_FADING : SOUND_PLAYING, soundChannels[i].status) << i;
    }
}

TEST_F(SoundTest, StopAllFadesEverySound)
{
    SoundHandle a = play(0), b = play(1);
    soundchannelsstopall(0.0f, 1);
    EXPECT_EQ(SOUND_FADING, channelOf(a).status);
    EXPECT_EQ(SOUND_FADING, channelOf(b).status);
}

// Bank images whose layout does not fit are refused whole.
TEST(SoundBank, LayoutsThatDoNotFitAreRefused)
{
    DspencBankEntry entry = toneEntry(binCentreHz(11), 8000.0, 0.1);
    const std::vector<uint8_t> good = bankBytes(3, {entry});
    struct Case { const char* what; size_t at; uint32_t value; size_t size; };
    // Offsets count from the start of the image: a 12-byte header with the entry count at 8, then
    // one 56-byte entry with its data offset at +12, end at +16, loop end at +24, block bits at
    // +28 and looping flag at +30. The good entry's data begins at 68, so an offset of 20 falls
    // inside the table. A size other than 0 cuts the image instead of changing a field.
    const Case cases[] = {
        {"short header", 0, 0, 11},
        {"entry table past the end", 8, 1000, 0},
        {"entry count overflowing", 8, 0xFFFFFFFF, 0},
        {"data inside the table", 12 + 12, 20, 0},
        {"end past the file", 12 + 16, 1u << 20, 0},
        {"block bits below a byte", 12 + 28, 4, 0},
        {"block bits above 2080", 12 + 28, 2088, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        if (c.size) {
            bytes.resize(c.size);
        } else if (c.at == 12 + 28) {
            // Block bits is a 16-bit field; writing four bytes would also overwrite the looping
            // flag behind it. 2088 is stored as 0x28, 0x08.
            bytes[c.at] = uint8_t(c.value);
            bytes[c.at + 1] = uint8_t(c.value >> 8);
        } else {
            for (int i = 0; i < 4; ++i) {
                bytes[c.at + size_t(i)] = uint8_t(c.value >> (8 * i));
            }
        }
        SoundBank bank;
        EXPECT_EQ(-1, soundbankregister(&bank, bytes.data(), bytes.size())) << c.what;
        EXPECT_EQ(0u, bank.count);
    }
    std::vector<uint8_t> loop = good;
    loop[12 + 30] = 1;
    // With its low two bytes set the loop end is at least 65535, far past the data of a tenth of a
    // second.
    loop[12 + 24] = 0xFF;
    loop[12 + 25] = 0xFF;
    SoundBank bank;
    EXPECT_EQ(-1, soundbankregister(&bank, loop.data(), loop.size())) << "loop end past the end";

    ASSERT_EQ(3, soundbankregister(&bank, good.data(), good.size()));
    // The entry points into the caller's bytes, so the image must stay in memory until the bank is
    // released.
    EXPECT_EQ(good.data() + 12 + 56, bank.entries[0].data);
    EXPECT_EQ(bank.entries[0].data + entry.sound.bytes.size(), bank.entries[0].end);
    soundbankrelease(&bank);
}

TEST(SoundBank, AtMostFourBanks)
{
    const std::vector<uint8_t> bytes = bankBytes(1, {toneEntry(binCentreHz(3), 100.0, 0.05)});
    SoundBank banks[5];
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(1, soundbankregister(&banks[i], bytes.data(), bytes.size()));
    }
    EXPECT_EQ(-1, soundbankregister(&banks[4], bytes.data(), bytes.size()));
    for (SoundBank& b : banks) {
        // The fifth bank was refused; releasing it along with the others must still leave the
        // count at 0.
        soundbankrelease(&b);
    }
    EXPECT_EQ(0, soundBankCount);
}

} // namespace
