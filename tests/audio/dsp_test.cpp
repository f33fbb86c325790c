/*
 * Checks the sound decoder and the spectrum effects against blocks and spectra made by hand. Bits
 * packs a block bit by bit, unpack decodes it into two sub-block spectra and the quantiser state,
 * and the tests compare single bins. The effect tests work on plain arrays, often a ramp, so that
 * a moved or scaled bin can be recognised by its value. The bin count and the random source are
 * global: the fixture sets 128 bins before each test and restores the default source after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

#include "audio/dsp.h"

namespace {

// LSB-first bit packer for hand-made blocks.
struct Bits {
    // The block starts full of zeros, so bits that a test leaves out read as 0, which also ends a
    // list.
    std::vector<uint8_t> bytes = std::vector<uint8_t>(DSP_BLOCK_MAX_BYTES, 0);
    uint32_t at = 0;
    // Packs from the lowest bit up, across byte borders: put(3, 2) at bit 13 sets bits 5 and 6 of
    // byte 1. The position is not checked, so a test must stay within DSP_BLOCK_MAX_BYTES.
    Bits& put(uint32_t value, int width)
    {
        for (int i = 0; i < width; ++i, ++at) {
            if ((value >> i) & 1) {
                bytes[at >> 3] |= uint8_t(1u << (at & 7));
            }
        }
        return *this;
    }
    // The header takes 11 bits. Flag 1 resets the state and flag 2 copies the first sub-block; d,
    // e and f are the widths of the band deltas, the band steps and the coefficient deltas.
    Bits& header(int flags, int d, int e, int f) { return put(flags, 2).put(d, 3).put(e, 2).put(f, 4); }
};

// Nothing is initialised here, and state carries over from block to block, so the first block a
// test unpacks needs the reset flag.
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
// Rewound by the tests before each use; it also tells how many numbers were drawn.
size_t scriptedAt = 0;
uint32_t scriptedRandom(int)
{
    // Starts again at the front when the script runs out, so scripted must not be empty.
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
    // Takes the high half of 0xB5 as the low four bits and the low half of 0x3C as the high four,
    // hence 0xCB.
    EXPECT_EQ(0xCBu, dspBits(8, 4, data, 3));
    // Only 15 bits are left from bit 9 on; the sixteenth lies past the data and reads as 0.
    EXPECT_EQ(0xFF3CB5u >> 9, dspBits(16, 9, data, 3));
    EXPECT_EQ(0xFu, dspBits(8, 20, data, 3)) << "bits past the data read as 0";
    const uint8_t neg[] = {0x6};     // 3-bit field 110
    // The top bit of the field is the sign and the rest the magnitude, so 110 is -2. In two's
    // complement it would also be -2, but 101 below would be -3.
    EXPECT_EQ(-2, dspBitsSigned(3, 0, neg, 1));
    EXPECT_EQ(-1, dspBitsSigned(3, 0, data, 1)) << "101 is -1";
}

TEST_F(DspTest, ResetFlagClearsStateAndEmptyBlockGivesSilence)
{
    Unpacked u;
    // Starts from a state that is not zero, so the zeros below prove that the flag cleared it.
    std::memset(u.state, 3, sizeof u.state);
    Bits b;
    // Widths of 0 mean that there is no band list and no coefficient list.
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
    // Band 0 gets step 3, and the next delta of 0 ends the list. The final value 2 is left over
    // and must not become another entry.
    first.header(1, 2, 2, 0).put(0, 2).put(3, 2).put(0, 2).put(2, 2);
    unpack(first, &u);
    EXPECT_EQ(3, u.state[0]);
    EXPECT_EQ(0, u.state[1]) << "the list ended after one entry";
    // Deltas accumulate; quantiser band 8 covers bins 9 and 10.
    Bits deltas;
    // Delta 1 gives band 1 step 1, then delta 7 leads to band 1 + 7 = 8 with step 2.
    deltas.header(1, 3, 2, 0).put(1, 3).put(1, 2).put(7, 3).put(2, 2).put(0, 3);
    unpack(deltas, &u);
    EXPECT_EQ(1, u.state[1]);
    EXPECT_EQ(2, u.state[9]);
    EXPECT_EQ(2, u.state[10]);
    EXPECT_EQ(0, u.state[11]);
    // State persists into the next block unless reset.
    Bits keep;
    // Without the reset flag the steps in u.state stay as the block before left them.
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
    // A value is two bits wider than its step: bin 0 has step 1 and takes 3 bits, while bin 2 has
    // step 0 and takes 2 bits, where 11 means -1.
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
    // Flags 1 and 2 together. Only one list is packed, and the reset brings bin 2 back to step 0.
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
    // With 64 bins the entries at 70 and 71 give no output, but their bits must still be read, or
    // list 2 would start in the wrong place.
    unpack(b, &u, 64);
    EXPECT_EQ(0.0f, u.s1[70]);
    EXPECT_EQ(0.0f, u.s1[71]);
    EXPECT_FLOAT_EQ(-dspQuant[0], u.s2[5]) << "list 2 read from the right place";
    unpack(b, &u, 128);
    EXPECT_FLOAT_EQ(dspQuant[0], u.s1[70]);
    // A count of 0 leaves even the low bins empty.
    unpack(b, &u, 0);
    EXPECT_EQ(0.0f, u.s2[5]);
}

TEST_F(DspTest, ValueZeroAndStepsSixAndSevenLeaveTheBinEmpty)
{
    Unpacked u;
    // Band 5 (bin 5) gets step 6, band 6 (bin 6) step 7.
    Bits b;
    b.header(1, 3, 3, 3).put(5, 3).put(6, 3).put(1, 3).put(7, 3).put(0, 3);
    // Bin 4 holds the value 0. Bins 5 and 6 hold 5 in fields of 8 and 9 bits, so it is their steps
    // 6 and 7 that leave them empty, not the value.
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
    // The header ends at bit 11 and the first entry, two bits of delta and two of value, at bit
    // 15, which is the limit given below.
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
    // The gain of 0 for band 2 silences bins 2 and 3; the gain of 2 for band 4 doubles bin 8 from
    // 9 to 18.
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
    // Output bin k is read from bin k * 2, so the peak moves from 10 to 5. From bin 64 on the
    // source lies past the 128 bins and gives 0.
    dspPitchShift(p, 2.0f);
    EXPECT_EQ(1.0f, p[5]);
    EXPECT_EQ(0.0f, p[10]);
    for (int i = 64; i < 128; ++i) {
        EXPECT_EQ(0.0f, p[i]);
    }
    float h[DSP_SPECTRUM] = {};
    h[4] = 4.0f;
    h[5] = 8.0f;
    // Bin 9 reads at 4.5, halfway between 4 and 8, so it becomes 6.
    dspPitchShift(h, 0.5f);
    EXPECT_EQ(4.0f, h[8]);
    EXPECT_EQ(6.0f, h[9]);
    EXPECT_EQ(8.0f, h[10]);
}

TEST_F(DspTest, EchoDelaysFollowTheDuration)
{
    struct Case { uint32_t ms; int repeatAfter; };
    // At 22050 Hz, 100 ms is 2205 samples, or 8.6 blocks of 256, cut to 8; 208 ms is 17.9, cut to
    // 17. The line of 4608 floats holds 18 such blocks, so 5000 ms is also held to 17.
    for (Case c : {Case{100, 8}, Case{208, 17}, Case{5000, 17}}) {
        std::vector<float> line(4608);
        uint32_t position = 0;
        ASSERT_EQ(0, dspEchoLevel(nullptr, 0.5f, c.ms, line.data(), 4608, &position));
        int seen = -1;
        for (int block = 0; block < 30 && seen < 0; ++block) {
            float s[DSP_SPECTRUM] = {};
            // Only block 0 carries a pulse, so anything heard later in this bin is its echo.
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
    // The call without a spectrum also checks the size of the line: 100 floats are too few and
    // give -1.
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
    // The ten sounding blocks split into five steps of 2 blocks, each (30 - 20) / 5 = 2 bins
    // higher. Five mute blocks complete the cycle of 15.
    const int expected[15] = {20, 20, 22, 22, 24, 24, 26, 26, 28, 28, -1, -1, -1, -1, -1};
    for (int block = 0; block < 15; ++block) {
        float s[DSP_SPECTRUM] = {};
        // The effect reads its place in the cycle from the clock, which the test moves on by hand.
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
    // For r1 = 3, k is 23 mod 4 = 3, so a draw of 2 fires and 3 does not. For r1 = 2, k is 2 and
    // the draw 11 counts as 1. For r1 = 0, k is 0 and nothing can fire.
    for (Case c : {Case{3, 2, true}, Case{3, 3, false}, Case{2, 11, true}, Case{0, 0, false}, Case{1, 0, true}}) {
        scripted = {c.r1, c.r2};
        scriptedAt = 0;
        dspRandomSourceSet(scriptedRandom, 2);
        float s[DSP_SPECTRUM];
        std::fill_n(s, DSP_SPECTRUM, 1.0f);
        dspEffectBreak(s, &e);
        EXPECT_EQ(c.fires ? 0.0f : 1.0f, s[40]) << c.r1 << " " << c.r2;
        // Rewinds the script so that the flag form sees the same two draws and must decide alike.
        scriptedAt = 0;
        int32_t flag = 5;
        dspEffectBreakTest(&flag, &e);
        EXPECT_EQ(c.fires ? 0 : 5, flag) << "the flag form, " << c.r1 << " " << c.r2;
    }
    e.BreakMaxDur = 0;
    scriptedAt = 0;
    int32_t flag = 1;
    dspEffectBreakTest(&flag, &e);
    EXPECT_EQ(1, flag);
    EXPECT_EQ(0u, scriptedAt) << "without both parameters nothing is drawn";
    VoiceEffect q;
    q.QNoiseMaxRate = 2;
    q.QNoiseMaxDur = 1;
    q.ClockCount = 1;
    // The first two draws decide: k = 1 mod 2 = 1, and 0 < 1 fires. The other two fill the bytes,
    // each taken as a signed number mod 254: -300 gives -46, stored as 210, and 255 gives 1.
    scripted = {1, 0, uint32_t(-300), 255};
    scriptedAt = 0;
    uint8_t block[DSP_BLOCK_MAX_BYTES] = {};
    // A block of 16 bits has two bytes, so the third must stay untouched.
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
    // The value is clipped to 8191.75 and then lifted by 1 / (3 * 0.25) = 4/3; the quiet bin is
    // only lifted.
    EXPECT_FLOAT_EQ(0.25f * 32767.0f * (4.0f / 3.0f), s[1]);
    EXPECT_FLOAT_EQ(-100.0f * (4.0f / 3.0f), s[2]);
    // A level of 0 silences the range, which now begins at bin 2, so bin 1 keeps its value.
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
    // The mean of 20000 values strays by about 0.007, so a tolerance of 0.05 does not fail by
    // chance.
    EXPECT_NEAR(0.0, sum / n, 0.05);
    EXPECT_NEAR(1.0, std::sqrt(squares / n), 0.05);
}

// A spectrum holding 1, 2, 3, ... in its bins.
void ramp(float* s)
{
    for (int i = 0; i < DSP_SPECTRUM; ++i) {
        s[i] = float(i + 1);
    }
}

TEST_F(DspTest, MultiplyAndMaxCombineTwoSpectra)
{
    float t[DSP_SPECTRUM] = {}, src[DSP_SPECTRUM] = {};
    t[1] = 2.0f;  src[1] = 3.0f;     // both set: product
    t[2] = 5.0f;  src[2] = 0.0f;     // source 0: cleared
    t[3] = 0.0f;  src[3] = 7.0f;     // target 0: stays 0
    t[130] = 2.0f; src[130] = 3.0f;  // above the bin count: untouched
    dspSpectrumMultiply(t, src);
    EXPECT_EQ(6.0f, t[1]);
    EXPECT_EQ(0.0f, t[2]);
    EXPECT_EQ(0.0f, t[3]);
    EXPECT_EQ(2.0f, t[130]);

    float a[DSP_SPECTRUM] = {}, b[DSP_SPECTRUM] = {};
    struct Case { float target, source, expected; };
    // The larger magnitude wins and keeps its sign; on a tie, as with 5 and -5, the target stays.
    const Case cases[] = {{1, 2, 2}, {2, 1, 2}, {1, -3, -3}, {-4, 3, -4}, {5, -5, 5}, {0, 0, 0}};
    for (int i = 0; i < int(std::size(cases)); ++i) {
        a[i] = cases[i].target;
        b[i] = cases[i].source;
    }
    a[200] = 1.0f;
    b[200] = 9.0f;
    dspSpectrumMax(a, b);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        EXPECT_EQ(cases[i].expected, a[i]) << "case " << i;
    }
    EXPECT_EQ(1.0f, a[200]) << "above the bin count";
}

TEST_F(DspTest, BandPassAndBinShiftKeepTheRightBins)
{
    struct Pass { int lower, upper, firstKept, endKept; };
    // The upper bound is not included. -5 to 300 is cut to 0 to 128, and a range turned round, 30
    // to 10, keeps nothing.
    for (Pass c : {Pass{10, 20, 10, 20}, Pass{0, 128, 0, 128}, Pass{-5, 300, 0, 128}, Pass{30, 10, 30, 30}}) {
        float s[DSP_SPECTRUM];
        ramp(s);
        dspBandPassRange(s, c.lower, c.upper);
        for (int i = 0; i < 128; ++i) {
            bool kept = i >= c.firstKept && i < c.endKept;
            ASSERT_EQ(kept ? float(i + 1) : 0.0f, s[i]) << c.lower << ".." << c.upper << " bin " << i;
        }
        EXPECT_EQ(129.0f, s[128]);
    }

    for (int shift : {0, 3, -3, 127, -127, 128, -200}) {
        float s[DSP_SPECTRUM];
        ramp(s);
        dspBinShift(s, shift);
        for (int k = 0; k < 128; ++k) {
            // A positive shift moves the sound down: with 3, bin 0 receives the 4 from bin 3. A
            // source outside the 128 bins gives silence.
            int from = k + shift;
            float expected = from >= 0 && from < 128 ? float(from + 1) : 0.0f;
            ASSERT_EQ(expected, s[k]) << "shift " << shift << " bin " << k;
        }
        EXPECT_EQ(129.0f, s[128]) << "shift " << shift;
    }
}

TEST_F(DspTest, SmoothingAveragesWithThePreviousInput)
{
    float previous[DSP_SPECTRUM];
    std::fill_n(previous, DSP_SPECTRUM, 9.0f);
    dspSmoothWithPrevious(nullptr, previous);
    EXPECT_EQ(0.0f, previous[255]) << "no input clears the store";
    const float inputs[] = {4.0f, 8.0f, 2.0f};
    // Each output is half the sum of this input and the last: (8 + 4) / 2 = 6. If the output were
    // kept instead, the second step would give (8 + 2) / 2 = 5.
    const float outputs[] = {2.0f, 6.0f, 5.0f};
    for (int step = 0; step < 3; ++step) {
        float s[DSP_SPECTRUM] = {};
        s[7] = inputs[step];
        dspSmoothWithPrevious(s, previous);
        EXPECT_EQ(outputs[step], s[7]) << "step " << step;
        EXPECT_EQ(inputs[step], previous[7]) << "the input, not the output, is kept";
    }
}

TEST_F(DspTest, GateAndLimiterWorkOnEveryBin)
{
    float s[DSP_SPECTRUM] = {};
    // The gate lies at 0.1 * 32767 = 3276.7, just between 3276 and 3277, and looks at the
    // magnitude only.
    s[0] = 3276.0f;
    s[1] = -3276.0f;
    s[2] = 3277.0f;
    s[3] = -4000.0f;
    dspNoiseGate(s, 0.1f);
    EXPECT_EQ(0.0f, s[0]);
    EXPECT_EQ(0.0f, s[1]);
    EXPECT_EQ(3277.0f, s[2]) << "at the level it stays";
    EXPECT_EQ(-4000.0f, s[3]);

    struct Case { float level, in, out; };
    // The lift applies only where it raises the level: at 0.25 it is 4/3, but at 0.5 it would be
    // 2/3 and is left out. At level 1 even 40000 passes unclipped.
    const float lift = 1.0f / (3.0f * 0.25f);
    for (Case c : {Case{1.0f, 40000.0f, 40000.0f}, Case{0.0f, 5.0f, 0.0f}, Case{0.25f, 20000.0f, 8191.75f * lift},
                   Case{0.25f, -30.0f, -30.0f * lift}, Case{0.5f, 20000.0f, 16383.5f}, Case{0.5f, -100.0f, -100.0f}}) {
        float l[DSP_SPECTRUM] = {};
        l[0] = c.in;
        l[127] = c.in;
        dspLimit(l, c.level);
        EXPECT_FLOAT_EQ(c.out, l[0]) << c.level << " " << c.in;
        EXPECT_FLOAT_EQ(c.out, l[127]) << "the last bin, level " << c.level;
    }
}

TEST_F(DspTest, NoiseRangesAddAndFillOnlyTheirBins)
{
    const int n = 20000;
    // The extra DSP_SPECTRUM floats give the last window, which starts at 19900, room for a full
    // spectrum.
    std::vector<float> big(size_t(n) + DSP_SPECTRUM, 0.0f);
    dspBinCountSet(DSP_SPECTRUM);
    // Wide ranges over a long buffer measure the level of the noise.
    double squares = 0.0;
    for (int at = 0; at < n; at += 100) {
        float* s = big.data() + at;
        std::fill_n(s, DSP_SPECTRUM, 1.0f);
        dspNoiseAddRange(s, 0, 100, 3.0f);
        for (int i = 0; i < 100; ++i) {
            // Subtracts the 1 that was there before, so only the added noise is measured.
            squares += (s[i] - 1.0) * (s[i] - 1.0);
        }
    }
    EXPECT_NEAR(3.0, std::sqrt(squares / n), 0.15);
    dspBinCountSet(128);

    float s[DSP_SPECTRUM];
    std::fill_n(s, DSP_SPECTRUM, 1.0f);
    dspNoiseAddRange(s, 120, 200, 2.0f);
    EXPECT_EQ(1.0f, s[119]);
    EXPECT_NE(1.0f, s[120]);
    EXPECT_NE(1.0f, s[127]);
    EXPECT_EQ(1.0f, s[128]) << "cut to the bin count";

    std::fill_n(s, DSP_SPECTRUM, 1.0f);
    // Unlike adding, filling also clears the bins outside the range, but only up to the bin count.
    dspNoiseFillRange(s, 10, 20, 2.0f);
    for (int i = 0; i < 128; ++i) {
        if (i < 10 || i >= 20) {
            ASSERT_EQ(0.0f, s[i]) << i;
        } else {
            ASSERT_NE(0.0f, s[i]) << i;
        }
    }
    EXPECT_EQ(1.0f, s[128]);
}

TEST_F(DspTest, RangeEffectsScaleMixAndFill)
{
    VoiceEffect e;
    // The upper end is left out, so bins 4 to 7 change while 3 and 8 keep their values.
    e.FilterMinFreq = 4;
    e.FilterMaxFreq = 8;
    struct Case { float scale, inside; };
    for (Case c : {Case{1.0f, 5.0f}, Case{0.0f, 0.0f}, Case{0.5f, 2.5f}, Case{-2.0f, -10.0f}}) {
        float s[DSP_SPECTRUM];
        std::fill_n(s, DSP_SPECTRUM, 5.0f);
        e.ScaleLevel = c.scale;
        dspEffectScale(s, &e);
        EXPECT_EQ(5.0f, s[3]);
        EXPECT_EQ(c.inside, s[4]) << c.scale;
        EXPECT_EQ(c.inside, s[7]) << c.scale;
        EXPECT_EQ(5.0f, s[8]);

        float m[DSP_SPECTRUM], src[DSP_SPECTRUM];
        std::fill_n(m, DSP_SPECTRUM, 1.0f);
        std::fill_n(src, DSP_SPECTRUM, 4.0f);
        dspEffectMix(m, src, &e);
        EXPECT_EQ(1.0f, m[3]);
        // The source is scaled and added to the target: with scale 0.5 it is 1 + 4 * 0.5 = 3.
        EXPECT_EQ(1.0f + 4.0f * c.scale, m[5]) << c.scale;
        EXPECT_EQ(1.0f, m[8]);
    }

    e.NoiseLevel = 0.0f;
    float f[DSP_SPECTRUM];
    std::fill_n(f, DSP_SPECTRUM, 7.0f);
    dspEffectNoiseFill(f, &e);
    EXPECT_EQ(0.0f, f[5]) << "a level of 0 leaves the range silent";
    EXPECT_EQ(7.0f, f[3]);
    e.NoiseLevel = 2.0f;
    dspEffectNoiseFill(f, &e);
    EXPECT_NE(0.0f, f[5]);
    EXPECT_NE(7.0f, f[5]);
    EXPECT_EQ(7.0f, f[3]);
    EXPECT_EQ(7.0f, f[8]);
}

TEST_F(DspTest, RangePitchShiftAndBandGainsChangeOnlyTheRange)
{
    float whole[DSP_SPECTRUM], ranged[DSP_SPECTRUM];
    ramp(whole);
    ramp(ranged);
    dspPitchShift(whole, 1.5f);
    VoiceEffect e;
    e.PitchShift = 1.5f;
    e.FilterMinFreq = 20;
    e.FilterMaxFreq = 40;
    dspEffectPitchShift(ranged, &e);
    for (int i = 0; i < DSP_SPECTRUM; ++i) {
        // Inside the range the result equals a shift of the whole spectrum, so the source may lie
        // outside it: bin 39 reads at 58.5.
        float expected = i >= 20 && i < 40 ? whole[i] : float(i + 1);
        ASSERT_EQ(expected, ranged[i]) << i;
    }
    e.FilterMinFreq = 0;
    e.FilterMaxFreq = 255;
    ramp(ranged);
    dspEffectPitchShift(ranged, &e);
    for (int i = 0; i < DSP_SPECTRUM; ++i) {
        ASSERT_EQ(whole[i], ranged[i]) << "the whole range is the plain pitch shift, bin " << i;
    }

    float s[DSP_SPECTRUM];
    ramp(s);
    // No gains are set yet, so the call reports -1 and leaves the spectrum as it was.
    EXPECT_EQ(-1, dspEffectBandGains(s, &e));
    EXPECT_EQ(3.0f, s[2]);
    const float gains[DSP_BANDS] = {2, 2, 0, 3, 3, 3, 3, 3, 3};
    e.bandGains = gains;
    e.FilterMinFreq = 3;
    e.FilterMaxFreq = 10;
    EXPECT_EQ(0, dspEffectBandGains(s, &e));
    struct Bin { int bin; float value; };
    // Bins 2 and 3 share the band with gain 0, but bin 2 lies below the range and keeps its 3. Bin
    // 9 becomes 10 * 3 = 30, and bin 10 is already outside.
    for (Bin b : {Bin{1, 2.0f}, Bin{2, 3.0f}, Bin{3, 0.0f}, Bin{4, 15.0f}, Bin{9, 30.0f}, Bin{10, 11.0f}}) {
        EXPECT_EQ(b.value, s[b.bin]) << "bin " << b.bin;
    }
}

} // namespace
