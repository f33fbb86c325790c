#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "audio/dsp.h"

namespace {

// LSB-first bit packer for hand-made blocks.
struct Bits {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(DSP_BLOCK_MAX_BYTES, 0);
    uint32_t at = 0;
    Bits& put(uint32_t value, int width)
    {
        for (int i = 0; i < width; ++i, ++at) {
            if ((value >> i) & 1) {
                bytes[at >> 3] |= uint8_t(1u << (at & 7));
            }
        }
        return *this;
    }
    Bits& header(int flags, int d, int e, int f) { return put(flags, 2).put(d, 3).put(e, 2).put(f, 4); }
};

struct Unpacked {
    float s1[DSP_SPECTRUM], s2[DSP_SPECTRUM];
    uint8_t state[DSP_SPECTRUM];
};

void unpack(const Bits& b, Unpacked* u, int bins = 128, uint32_t blockBits = DSP_BLOCK_MAX_BITS)
{
    dspBlockUnpack(b.bytes.data(), u->s1, u->s2, u->state, uint32_t(b.bytes.size()), blockBits, bins);
}

// A scripted random source.
std::vector<uint32_t> scripted;
size_t scriptedAt = 0;
uint32_t scriptedRandom(int)
{
    return scripted[scriptedAt++ % scripted.size()];
}

class DspTest : public ::testing::Test {
protected:
    void SetUp() override { dspBinCountSet(128); }
    void TearDown() override { dspRandomSourceSet(dspDefaultRandom, 0); }
};

TEST_F(DspTest, FieldReadersAreLittleEndianAndSignMagnitude)
{
    const uint8_t data[] = {0xB5, 0x3C, 0xFF};
    EXPECT_EQ(0x5u, dspBits(4, 0, data, 3));
    EXPECT_EQ(0xCBu, dspBits(8, 4, data, 3));
    EXPECT_EQ(0xFF3CB5u >> 9, dspBits(16, 9, data, 3));
    EXPECT_EQ(0xFu, dspBits(8, 20, data, 3)) << "bits past the data read as 0";
    const uint8_t neg[] = {0x6};     // 3-bit field 110
    EXPECT_EQ(-2, dspBitsSigned(3, 0, neg, 1));
    EXPECT_EQ(-1, dspBitsSigned(3, 0, data, 1)) << "101 is -1";
}

TEST_F(DspTest, ResetFlagClearsStateAndEmptyBlockGivesSilence)
{
    Unpacked u;
    std::memset(u.state, 3, sizeof u.state);
    Bits b;
    b.header(1, 0, 0, 0);
    unpack(b, &u);
    for (int i = 0; i < DSP_SPECTRUM; ++i) {
        ASSERT_EQ(0, u.state[i]);
        ASSERT_EQ(0.0f, u.s1[i]);
        ASSERT_EQ(0.0f, u.s2[i]);
    }
}

TEST_F(DspTest, BandListRules)
{
    Unpacked u;
    // First delta 0 sets band 0; the second delta 0 ends the list.
    Bits first;
    first.header(1, 2, 2, 0).put(0, 2).put(3, 2).put(0, 2).put(2, 2);
    unpack(first, &u);
    EXPECT_EQ(3, u.state[0]);
    EXPECT_EQ(0, u.state[1]) << "the list ended after one entry";
    // Deltas accumulate; quantiser band 8 covers bins 9 and 10.
    Bits deltas;
    deltas.header(1, 3, 2, 0).put(1, 3).put(1, 2).put(7, 3).put(2, 2).put(0, 3);
    unpack(deltas, &u);
    EXPECT_EQ(1, u.state[1]);
    EXPECT_EQ(2, u.state[9]);
    EXPECT_EQ(2, u.state[10]);
    EXPECT_EQ(0, u.state[11]);
    // State persists into the next block unless reset.
    Bits keep;
    keep.header(0, 0, 0, 0);
    unpack(keep, &u);
    EXPECT_EQ(2, u.state[9]);
}

TEST_F(DspTest, CoefficientListsAndTheirRules)
{
    Unpacked u;
    // Band 0 step 1 (3-bit values); coefficients: bin 0 = +3, bin 2 = -1 (step 0), end.
    Bits b;
    b.header(1, 1, 1, 2).put(0, 1).put(1, 1).put(0, 1);
    b.put(0, 2).put(3, 3).put(2, 2).put(0x3, 2).put(0, 2);   // list 1
    b.put(1, 2).put(1, 2).put(0, 2);                          // list 2: bin 1 = +1
    unpack(b, &u);
    EXPECT_FLOAT_EQ(3.0f * dspQuant[1], u.s1[0]);
    EXPECT_FLOAT_EQ(-1.0f * dspQuant[0], u.s1[2]);
    EXPECT_EQ(0.0f, u.s1[1]);
    EXPECT_FLOAT_EQ(dspQuant[0], u.s2[1]);
    EXPECT_EQ(0.0f, u.s2[0]);

    // The copy flag repeats sub-block 1.
    Bits copy;
    copy.header(3, 0, 0, 2).put(2, 2).put(1, 2).put(0, 2);
    unpack(copy, &u);
    EXPECT_FLOAT_EQ(dspQuant[0], u.s1[2]);
    EXPECT_FLOAT_EQ(dspQuant[0], u.s2[2]);
}

TEST_F(DspTest, BinsAboveTheCountAreSkippedButTheirBitsConsumed)
{
    Unpacked u;
    Bits b;
    // F = 7: bin 70 = +1, then bin 71 = +1, end; list 2: bin 5 = -1.
    b.header(1, 0, 0, 7).put(70, 7).put(1, 2).put(1, 7).put(1, 2).put(0, 7);
    b.put(5, 7).put(3, 2).put(0, 7);
    unpack(b, &u, 64);
    EXPECT_EQ(0.0f, u.s1[70]);
    EXPECT_EQ(0.0f, u.s1[71]);
    EXPECT_FLOAT_EQ(-dspQuant[0], u.s2[5]) << "list 2 read from the right place";
    unpack(b, &u, 128);
    EXPECT_FLOAT_EQ(dspQuant[0], u.s1[70]);
    unpack(b, &u, 0);
    EXPECT_EQ(0.0f, u.s2[5]);
}

TEST_F(DspTest, ValueZeroAndStepsSixAndSevenLeaveTheBinEmpty)
{
    Unpacked u;
    // Band 5 (bin 5) gets step 6, band 6 (bin 6) step 7.
    Bits b;
    b.header(1, 3, 3, 3).put(5, 3).put(6, 3).put(1, 3).put(7, 3).put(0, 3);
    b.put(4, 3).put(0, 2).put(1, 3).put(5, 8).put(1, 3).put(5, 9).put(0, 3);
    unpack(b, &u);
    EXPECT_EQ(6, u.state[5]);
    for (int i = 0; i < DSP_SPECTRUM; ++i) {
        EXPECT_EQ(0.0f, u.s1[i]) << i;
    }
}

TEST_F(DspTest, ReadingStopsAtTheBlockBits)
{
    Unpacked u;
    Bits b;
    b.header(1, 0, 0, 2).put(1, 2).put(1, 2).put(1, 2).put(1, 2).put(0, 2);
    unpack(b, &u, 128, 15);
    EXPECT_FLOAT_EQ(dspQuant[0], u.s1[1]);
    EXPECT_EQ(0.0f, u.s1[2]) << "the second entry lies past bit 15";
}

TEST_F(DspTest, BandGainsAndPitchShift)
{
    float s[DSP_SPECTRUM];
    for (int i = 0; i < DSP_SPECTRUM; ++i) {
        s[i] = float(i + 1);
    }
    float flat[DSP_BANDS] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    dspBandGains(s, flat);
    EXPECT_EQ(5.0f, s[4]);
    float cut[DSP_BANDS] = {1, 1, 0, 1, 2, 1, 1, 1, 1};
    dspBandGains(s, cut);
    EXPECT_EQ(2.0f, s[1]);
    EXPECT_EQ(0.0f, s[2]);
    EXPECT_EQ(0.0f, s[3]);
    EXPECT_EQ(5.0f, s[4]);
    EXPECT_EQ(18.0f, s[8]);
    EXPECT_EQ(129.0f, s[128]) << "bins above the count are untouched";

    float p[DSP_SPECTRUM] = {};
    p[10] = 1.0f;
    dspPitchShift(p, 2.0f);
    EXPECT_EQ(1.0f, p[5]);
    EXPECT_EQ(0.0f, p[10]);
    for (int i = 64; i < 128; ++i) {
        EXPECT_EQ(0.0f, p[i]);
    }
    float h[DSP_SPECTRUM] = {};
    h[4] = 4.0f;
    h[5] = 8.0f;
    dspPitchShift(h, 0.5f);
    EXPECT_EQ(4.0f, h[8]);
    EXPECT_EQ(6.0f, h[9]);
    EXPECT_EQ(8.0f, h[10]);
}

TEST_F(DspTest, EchoDelaysFollowTheDuration)
{
    struct Case { uint32_t ms; int repeatAfter; };
    for (Case c : {Case{100, 8}, Case{208, 17}, Case{5000, 17}}) {
        std::vector<float> line(4608);
        uint32_t position = 0;
        ASSERT_EQ(0, dspEchoLevel(nullptr, 0.5f, c.ms, line.data(), 4608, &position));
        int seen = -1;
        for (int block = 0; block < 30 && seen < 0; ++block) {
            float s[DSP_SPECTRUM] = {};
            s[3] = block == 0 ? 1.0f : 0.0f;
            dspEchoLevel(s, 0.5f, c.ms, line.data(), 4608, &position);
            if (block > 0 && s[3] != 0.0f) {
                seen = block;
                EXPECT_FLOAT_EQ(0.5f, s[3]);
            }
        }
        EXPECT_EQ(c.repeatAfter, seen) << c.ms << " ms";
    }
    uint32_t position = 0;
    float small[100];
    EXPECT_EQ(-1, dspEchoLevel(nullptr, 0.5f, 100, small, 100, &position));
}

TEST_F(DspTest, SteppedToneClimbsThenMutes)
{
    VoiceEffect e;
    dspEffectInit(&e);
    e.ToneDuration = 10;
    e.ToneMute = 5;
    e.ToneCount = 5;
    e.ToneMinFreq = 20;
    e.ToneMaxFreq = 30;
    e.ToneLevel = 7.0f;
    const int expected[15] = {20, 20, 22, 22, 24, 24, 26, 26, 28, 28, -1, -1, -1, -1, -1};
    for (int block = 0; block < 15; ++block) {
        float s[DSP_SPECTRUM] = {};
        e.ClockCount = uint32_t(block);
        dspEffectTone(s, &e);
        int at = -1;
        for (int i = 0; i < DSP_SPECTRUM; ++i) {
            if (s[i] != 0.0f) {
                at = i;
            }
        }
        EXPECT_EQ(expected[block], at) << "block " << block;
    }
}

TEST_F(DspTest, DropoutAndBreakupFireByTheRule)
{
    VoiceEffect e;
    e.BreakMaxRate = 4;
    e.BreakMaxDur = 10;
    e.ClockCount = 23;
    // k = 23 mod ((r1 mod 4) + 1); fires when (r2 mod 10) < k.
    struct Case { uint32_t r1, r2; bool fires; };
    for (Case c : {Case{3, 2, true}, Case{3, 3, false}, Case{2, 11, true}, Case{0, 0, false}, Case{1, 0, true}}) {
        scripted = {c.r1, c.r2};
        scriptedAt = 0;
        dspRandomSourceSet(scriptedRandom, 2);
        float s[DSP_SPECTRUM];
        std::fill_n(s, DSP_SPECTRUM, 1.0f);
        dspEffectBreak(s, &e);
        EXPECT_EQ(c.fires ? 0.0f : 1.0f, s[40]) << c.r1 << " " << c.r2;
    }
    VoiceEffect q;
    q.QNoiseMaxRate = 2;
    q.QNoiseMaxDur = 1;
    q.ClockCount = 1;
    scripted = {1, 0, uint32_t(-300), 255};
    scriptedAt = 0;
    uint8_t block[DSP_BLOCK_MAX_BYTES] = {};
    dspBreakupApply(block, 16, &q);
    EXPECT_EQ(uint8_t(-300 % 254), block[0]);
    EXPECT_EQ(1, block[1]);
    EXPECT_EQ(0, block[2]) << "only the block's own bytes";
}

TEST_F(DspTest, LimiterClipsAndLifts)
{
    VoiceEffect e;
    e.LimitLevel = 0.25f;
    float s[DSP_SPECTRUM] = {};
    s[1] = 20000.0f;
    s[2] = -100.0f;
    dspEffectLimit(s, &e);
    EXPECT_FLOAT_EQ(0.25f * 32767.0f * (4.0f / 3.0f), s[1]);
    EXPECT_FLOAT_EQ(-100.0f * (4.0f / 3.0f), s[2]);
    e.FilterMinFreq = 2;
    e.LimitLevel = 0.0f;
    dspEffectLimit(s, &e);
    EXPECT_NE(0.0f, s[1]);
    EXPECT_EQ(0.0f, s[2]);
}

TEST_F(DspTest, GaussianNoiseHasUnitDeviation)
{
    double sum = 0.0, squares = 0.0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        double v = dspGaussNoise();
        sum += v;
        squares += v * v;
    }
    EXPECT_NEAR(0.0, sum / n, 0.05);
    EXPECT_NEAR(1.0, std::sqrt(squares / n), 0.05);
}

} // namespace
