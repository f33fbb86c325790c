/*
 * Plays encoded test tones through the mixer and judges the result from the mixed PCM, comparing
 * tone levels on each side and the frequency of the strongest peak. Most cases go the same way:
 * load a bank, start a sound, mix a fixed run of blocks and measure after the start has settled.
 * The mixer's settings and channels are global, so a case that needs a second run calls the base
 * SetUp and loads its bank again. The quality tests at the end read that global state directly and
 * steer it by counting mixed blocks and drawn frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio/mixer.h"
#include "audio/sound.h"
#include "audio_fixture.h"

namespace {

constexpr int TONE_BIN = 11;
constexpr double AMPLITUDE = 8000.0;

class MixerTest : public SoundLibraryTest {
protected:
    void SetUp() override
    {
        SoundLibraryTest::SetUp();
        loadBank({toneEntry(binCentreHz(TONE_BIN), AMPLITUDE, 3.0), toneEntry(binCentreHz(40), AMPLITUDE, 3.0)});
    }
    // Levels of the tone in the left and right side over 2048 frames after
    // the ramps and the synthesis lag have passed.
    void measure(SoundHandle h, double hz, double* left, double* right, double* peak = nullptr)
    {
        ASSERT_GE(h, 0);
        std::vector<int16_t> pcm = mix(40);
        // The index counts samples, not frames: 2 x 256 x 30 = 15360 skips 30 stereo blocks of 256
        // frames. The 10 blocks left hold 2560 frames, enough for the 2048 measured.
        const size_t first = 2 * 256 * 30;
        *left = toneLevel(pcm, first, 2, 2048, hz);
        *right = toneLevel(pcm, first + 1, 2, 2048, hz);
        if (peak) {
            *peak = peakHz(pcm, first, 2, 2048, 200.0, 4000.0);
        }
    }
};

TEST_F(MixerTest, AToneComesOutAtItsFrequencyAndLevel)
{
    double left, right, peak;
    measure(play(0), binCentreHz(TONE_BIN), &left, &right, &peak);
    EXPECT_NEAR(binCentreHz(TONE_BIN), peak, 43.0);
    EXPECT_NEAR(AMPLITUDE, left, AMPLITUDE * 0.12);
    EXPECT_NEAR(left, right, left * 0.01);
}

TEST_F(MixerTest, VolumeScalesTheLevel)
{
    double full, fullRight, half, halfRight;
    measure(play(0), binCentreHz(TONE_BIN), &full, &fullRight);
    // The base SetUp is called, not this class's own, so that the second run brings its own bank.
    SoundLibraryTest::SetUp();
    loadBank({toneEntry(binCentreHz(TONE_BIN), AMPLITUDE, 3.0)});
    measure(play(0, 50, 128), binCentreHz(TONE_BIN), &half, &halfRight);
    // Comparing two measured levels instead of one level with AMPLITUDE cancels the gain common to
    // both runs; 128 / 255 is about 0.502.
    EXPECT_NEAR(128.0 / 255.0, half / full, 0.01);
}

TEST_F(MixerTest, PanAndReverseStereoSetTheBalance)
{
    // The shares are relative to the louder side. A pan of 45, half way to the right, leaves the
    // right at full level and the left at half.
    struct Case { int16_t pan; bool reverse; double leftShare, rightShare; };
    const Case cases[] = {{-90, false, 1.0, 0.0}, {90, false, 0.0, 1.0}, {-90, true, 0.0, 1.0}, {45, false, 0.5, 1.0}};
    for (const Case& c : cases) {
        SoundLibraryTest::SetUp();
        loadBank({toneEntry(binCentreHz(TONE_BIN), AMPLITUDE, 3.0)});
        // Stored in each pass, so the last case, which is not reversed, also clears the flag set
        // by the third.
        soundReverseStereo.store(c.reverse ? 1 : 0);
        double left, right;
        measure(play(0, 50, -1, c.pan), binCentreHz(TONE_BIN), &left, &right);
        double loud = std::max(left, right);
        EXPECT_NEAR(c.leftShare, left / loud, 0.02) << c.pan << " " << c.reverse;
        EXPECT_NEAR(c.rightShare, right / loud, 0.02) << c.pan << " " << c.reverse;
    }
}

TEST_F(MixerTest, PitchTwoHalvesTheFrequency)
{
    double left, right, peak;
    // Pitch divides the frequency: 2.0 plays the tone an octave lower, not higher. Only the peak
    // is checked here.
    measure(play(1, 50, -1, 0, 2.0f), binCentreHz(40), &left, &right, &peak);
    EXPECT_NEAR(binCentreHz(40) / 2.0, peak, 90.0);
}

TEST_F(MixerTest, EqualiserAndLowQualityCutBands)
{
    float cut[DSP_BANDS] = {1, 1, 1, 1, 1, 1, 0, 1, 1};    // band 6: bins 32..63
    SoundHandle h = soundbankplay(&bank_, 1, nullptr, cut, -1.0f, 0, 50, -1, 0, 0, 0);
    double left, right;
    measure(h, binCentreHz(40), &left, &right);
    EXPECT_LT(left, AMPLITUDE * 0.01);

    SoundLibraryTest::SetUp();
    loadBank({toneEntry(binCentreHz(TONE_BIN), AMPLITUDE, 3.0), toneEntry(binCentreHz(100), AMPLITUDE, 3.0)});
    mixerqualityset(2);
    double high, lowTone;
    measure(play(1), binCentreHz(100), &high, &right);
    EXPECT_LT(high, AMPLITUDE * 0.01) << "low quality drops bins above 63";
    SoundLibraryTest::SetUp();
    loadBank({toneEntry(binCentreHz(TONE_BIN), AMPLITUDE, 3.0)});
    mixerqualityset(2);
    // 8000 x 1.414 is about 11314, give or take 1200, so a tone left at its plain 8000 would fail.
    measure(play(0), binCentreHz(TONE_BIN), &lowTone, &right);
    // The half-size transform's scale (4 / sqrt(128)) plays 3 dB louder.
    EXPECT_NEAR(AMPLITUDE * std::sqrt(2.0), lowTone, AMPLITUDE * 0.15) << "and keeps the ones below";
}

TEST_F(MixerTest, FullScaleChannelsSaturate)
{
    // Both copies start before any mixing, so they run in step and their peaks add up to about
    // 60000, far outside 16 bits. The sum has to be held at the limits, not wrap round.
    loadBank({toneEntry(binCentreHz(TONE_BIN), 30000.0, 3.0)});
    play(0);
    play(0);
    std::vector<int16_t> pcm = mix(30);
    int highest = 0, lowest = 0;
    for (int16_t s : pcm) {
        highest = std::max<int>(highest, s);
        lowest = std::min<int>(lowest, s);
    }
    EXPECT_EQ(32767, highest);
    EXPECT_EQ(-32768, lowest);
}

TEST_F(MixerTest, QualitySettings)
{
    struct Case { int32_t type, quality, bins, automatic, reported; };
    // Types 0 and 1 both mix at quality 2 with 128 bins and differ in the automatic flag. Type 3
    // ends up with the values of type 0 and is reported as 0.
    const Case cases[] = {{1, 2, 128, 1, 1}, {2, 4, 64, 0, 2}, {0, 2, 128, 0, 0}, {3, 2, 128, 0, 0}};
    for (const Case& c : cases) {
        mixerqualityset(c.type);
        EXPECT_EQ(c.quality, mixerQuality) << c.type;
        EXPECT_EQ(c.bins, mixerBins);
        EXPECT_EQ(c.bins, dspBinCountGet());
        EXPECT_EQ(c.automatic, mixerAutoQuality);
        EXPECT_EQ(c.reported, mixerqualityget());
    }
}

// A game that stops drawing frames loses quality and voices, and gets them
// back after sixteen good checks.
TEST_F(MixerTest, AutomaticQualityFollowsStalls)
{
    mixerqualityset(1);
    soundchannelconfigset(16, 1);
    int frame = 1;
    // Mixes one check period block by block. With drawn set, a new frame number arrives before
    // each block; otherwise the number stands still, which is what a stall looks like to the
    // mixer.
    auto checkPeriod = [&](bool drawn) {
        for (int b = 0; b < MIXER_CHECK_BLOCKS; ++b) {
            if (drawn) {
                mixerframeset(++frame, 1);
            }
            mix(1);
        }
    };
    mixerBlockCount.store(0);
    mixerframeset(frame, 1);
    // The check state lives as long as the program: a reset and the good
    // checks after it bring full quality back, whatever an earlier run left.
    mixerautoqualityreset();
    for (int check = 0; check <= MIXER_GOOD_CHECKS; ++check) {
        checkPeriod(true);
    }
    // The first three sounds get priority 10 and the other nine 60, so the stall can be seen to
    // fade the low ones only.
    for (int i = 0; i < 12; ++i) {
        play(0, i < 3 ? 10 : 60);
    }
    checkPeriod(true);
    checkPeriod(true);
    EXPECT_EQ(128, mixerBins);
    checkPeriod(false);
    checkPeriod(false);
    EXPECT_EQ(64, mixerBins);
    EXPECT_EQ(8, soundChannelCount);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(i >= 3, soundChannels[i].status == SOUND_PLAYING) << "priorities below 25 fade out " << i;
    }
    // Channel 10 is beyond the lowered count of 8. It keeps its playing status but is not mixed,
    // so its position must stand still until the count is 16 again.
    const float kept = soundChannels[10].volume;
    const uint8_t* position = soundChannels[10].position;
    for (int check = 0; check < 15; ++check) {
        checkPeriod(true);
        EXPECT_EQ(64, mixerBins) << check;
    }
    EXPECT_EQ(position, soundChannels[10].position) << "channels above the count are left alone";
    EXPECT_EQ(kept, soundChannels[10].volume);
    // The sixteenth good check in a row; the fifteen before it were not enough.
    checkPeriod(true);
    EXPECT_EQ(128, mixerBins);
    EXPECT_EQ(16, soundChannelCount);
    mix(1);
    EXPECT_NE(position, soundChannels[10].position) << "and carry on once the count is back";
}

TEST_F(MixerTest, NoLoweringOutsideAGame)
{
    mixerqualityset(1);
    soundchannelconfigset(16, 1);
    mixerBlockCount.store(0);
    // The frame number stays at 5 for six periods, where two were enough to lower the quality in
    // the stall test. The 0 in the second argument is the difference.
    mixerframeset(5, 0);
    mix(MIXER_CHECK_BLOCKS * 6);
    EXPECT_EQ(128, mixerBins);
    EXPECT_EQ(16, soundChannelCount);
}

} // namespace
