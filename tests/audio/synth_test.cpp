/*
 * Checks the sound decoder's transforms against slow reference sums, its conversion to 16-bit
 * samples at the edges, and whole signals sent through the encoder and back. Spectra go through
 * synthBlockByType, which adds each block to what the one before left in the caller's overlap
 * array. That array starts out uninitialised, so a call with null spectra and type 0 has to come
 * first, and the same array must then be passed for every block in order. Output lags the input by
 * 128 samples, half a transform, which the round trips allow for when they compare.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "audio/dsp.h"
#include "audio/dspenc.h"
#include "audio/synth.h"

namespace {

// The inverse transform against its defining sum, every size and a spread of bins.
TEST(Synth, InverseTransformMatchesTheDirectSum)
{
    for (int n : {128, 256, 512}) {
        double worst = 0.0;
        for (int k = 0; k < n / 2; k += 5) {
            float x[SYNTH_OVERLAP / 2] = {};
            x[k] = 1.0f;
            // A second, weaker bin checks that bins add up as well as stand alone. For n = 128 and
            // k = 5 it is bin (35 + 3) % 64 = 38.
            x[(k * 7 + 3) % (n / 2)] += -0.5f;
            float out[SYNTH_OVERLAP];
            synthInverseCore(x, out, synthTwiddles(n), n);
            for (int m = 0; m < n; ++m) {
                double ref = 0.0;
                for (int j = 0; j < n / 2; ++j) {
                    // n / 2 bins give n samples. The 4.0 keeps the quarter shift in floating
                    // point, and the 0.5 terms put samples and bins at half steps.
                    ref += x[j] * std::cos(2.0 * std::numbers::pi / n * (m + n / 4.0 + 0.5) * (j + 0.5));
                }
                // The scale belongs to the contract: a transform right in shape but scaled
                // otherwise fails the limit below.
                ref *= 4.0 / std::sqrt(double(n));
                worst = std::max(worst, std::fabs(ref - out[m]));
            }
        }
        EXPECT_LT(worst, 1e-5) << "N " << n;
    }
}

TEST(Synth, FftMatchesTheDirectTransform)
{
    // 12 is the one size here that is not a power of two, so fftRun may not rely on halving alone.
    for (int n : {32, 64, 128, 12}) {
        std::vector<float> re(n), im(n), outRe(n), outIm(n);
        for (int i = 0; i < n; ++i) {
            re[i] = float(std::sin(i * 0.7) + 0.25 * i);
            im[i] = float(std::cos(i * 1.3));
        }
        fftRun(n, re.data(), im.data(), outRe.data(), outIm.data());
        for (int j = 0; j < n; ++j) {
            double r = 0.0, q = 0.0;
            for (int k = 0; k < n; ++k) {
                // The minus sign makes this the forward transform, and the sums are not divided by
                // n; fftRun has to match both choices.
                double a = -2.0 * std::numbers::pi * j * k / n;
                r += re[k] * std::cos(a) - im[k] * std::sin(a);
                q += re[k] * std::sin(a) + im[k] * std::cos(a);
            }
            EXPECT_NEAR(r, outRe[j], 1e-3) << n << " " << j;
            EXPECT_NEAR(q, outIm[j], 1e-3) << n << " " << j;
        }
    }
}

TEST(Synth, SilenceAfterSoundPlaysOutTheLastHalfThenNothing)
{
    float overlap[SYNTH_OVERLAP], out[SYNTH_OVERLAP];
    synthBlockByType(nullptr, nullptr, nullptr, overlap, 0, 2);
    float s1[DSP_SPECTRUM] = {}, s2[DSP_SPECTRUM] = {}, zero[DSP_SPECTRUM] = {};
    s1[3] = 1000.0f;
    s2[3] = 1000.0f;
    synthBlockByType(s1, s2, out, overlap, 2, 2);
    // The spectra are silent, but with the lag of 128 samples the first half still mixes the last
    // two sounding sub-blocks, and the second half holds the tail of the last one.
    synthBlockByType(zero, zero, out, overlap, 2, 2);
    double early = 0.0, late = 0.0;
    for (int i = 0; i < 128; ++i) {
        early = std::max(early, double(std::fabs(out[i])));
        late = std::max(late, double(std::fabs(out[128 + i])));
    }
    EXPECT_GT(early, 10.0) << "the overlap of the last two sub-blocks still sounds";
    EXPECT_GT(late, 10.0) << "and the second half of the last sub-block";
    // By now the overlap holds silence only, so the output must be exactly zero, not merely small.
    synthBlockByType(zero, zero, out, overlap, 2, 2);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(0.0f, out[i]);
    }
}

TEST(Synth, LowQualityWritesEverySampleTwice)
{
    float overlap[SYNTH_OVERLAP], out[SYNTH_OVERLAP];
    synthBlockByType(nullptr, nullptr, nullptr, overlap, 0, 2);
    float s[DSP_SPECTRUM] = {};
    s[5] = 500.0f;
    // Several blocks run so that the output checked also includes what earlier ones left in the
    // overlap.
    for (int b = 0; b < 3; ++b) {
        synthBlockByType(s, s, out, overlap, 4, 2);
    }
    for (int j = 0; j < 256; j += 2) {
        EXPECT_EQ(out[j], out[j + 1]);
    }
    // Without this, silence or a constant would pass the pair check above.
    EXPECT_NE(out[0], out[2]);
}

TEST(Synth, PcmRoundsToEvenAndSaturates)
{
    struct Case { float in; int16_t out; };
    // Halves go to the even neighbour: 0.5 to 0, 1.5 and 2.5 both to 2. Values beyond 16 bits stop
    // at 32767 or -32768 instead of wrapping round.
    const Case cases[] = {{0.5f, 0},      {1.5f, 2},      {2.5f, 2},          {-0.5f, 0},    {-1.5f, -2},
                          {40000.f, 32767}, {32767.4f, 32767}, {-40000.f, -32768}, {-32768.6f, -32768}, {12.7f, 13}};
    for (const Case& c : cases) {
        // The right channel is the negative, so reading the wrong channel changes the result for
        // the inputs that do not round to zero.
        float left[1] = {c.in}, right[1] = {-c.in};
        int16_t pcm[2];
        ASSERT_EQ(0, synthToPcm16(left, right, 2, pcm, 2, nullptr, 0));
        EXPECT_EQ(c.out, pcm[0]) << c.in;
        int16_t mono[2];
        // Each area holds one sample here, so the doubled value has to be split: the first copy
        // ends one area and the second begins the other.
        synthToPcm16(left, right, 1, mono, 1, mono + 1, 1);
        EXPECT_EQ(c.out, mono[0]);
        EXPECT_EQ(c.out, mono[1]) << "one channel writes the left value twice, across both areas";
    }
    // One sample more per channel than SYNTH_OVERLAP is refused, even though the output has room
    // for it.
    float many[SYNTH_OVERLAP + 1] = {};
    int16_t pcm[2 * (SYNTH_OVERLAP + 1)];
    EXPECT_EQ(-1, synthToPcm16(many, many, 2, pcm, 2 * (SYNTH_OVERLAP + 1), nullptr, 0));
}

// Encoder and decoder round trip: the tone comes back half a transform
// later, within the coarse quantiser's error.
TEST(Synth, CodedToneRoundTrips)
{
    for (double amplitude : {2000.0, 20000.0}) {
        std::vector<float> x(11025);
        for (size_t i = 0; i < x.size(); ++i) {
            x[i] = float(amplitude * std::sin(2.0 * std::numbers::pi * 990.5 * double(i) / 22050.0));
        }
        DspencSound coded = dspencEncode(x.data(), x.size(), 128, 0);
        ASSERT_EQ(coded.blocks * coded.blockBits / 8, coded.bytes.size());
        // The unpacker carries this state from block to block, so it is cleared once per sound,
        // never inside the loop.
        uint8_t state[DSP_SPECTRUM] = {};
        float overlap[SYNTH_OVERLAP], out[SYNTH_OVERLAP];
        synthBlockByType(nullptr, nullptr, nullptr, overlap, 0, 2);
        // Has to agree with the 128 given to the encoder and to dspBlockUnpack.
        dspBinCountSet(128);
        std::vector<float> y;
        uint32_t bytes = coded.blockBits / 8;
        for (uint32_t b = 0; b < coded.blocks; ++b) {
            float s1[DSP_SPECTRUM], s2[DSP_SPECTRUM];
            dspBlockUnpack(coded.bytes.data() + b * bytes, s1, s2, state, bytes, coded.blockBits, 128);
            synthBlockByType(s1, s2, out, overlap, 2, 2);
            y.insert(y.end(), out, out + 256);
        }
        double error = 0.0, signal = 0.0;
        // The first and last 512 samples are left out, as the ends lack a neighbouring block to
        // overlap with.
        for (size_t i = 512; i + 512 < x.size(); ++i) {
            double d = y[i + 128] - x[i];
            error += d * d;
            signal += double(x[i]) * x[i];
        }
        // 20 decibels means that the error has less than a hundredth of the signal's energy.
        EXPECT_GT(10.0 * std::log10(signal / error), 20.0) << amplitude;
    }
}

TEST(Synth, ForwardTransformReconstructsExactlyBeforeQuantisation)
{
    std::vector<float> x(4096);
    for (size_t i = 0; i < x.size(); ++i) {
        x[i] = float(1000.0 * std::sin(double(i) * 0.05) + 300.0 * std::cos(double(i) * 0.31));
    }
    float overlap[SYNTH_OVERLAP], out[SYNTH_OVERLAP];
    synthBlockByType(nullptr, nullptr, nullptr, overlap, 0, 2);
    std::vector<float> y;
    // Each round reads two windows of 256 samples that start 128 apart, so 384 samples must
    // remain. With 4096 samples that gives 15 rounds.
    for (size_t b = 0; b * 256 + 384 <= x.size(); ++b) {
        float s1[DSP_SPECTRUM] = {}, s2[DSP_SPECTRUM] = {};
        dspencForward(&x[b * 256], s1);
        dspencForward(&x[b * 256 + 128], s2);
        synthBlockByType(s1, s2, out, overlap, 2, 2);
        y.insert(y.end(), out, out + 256);
    }
    // No quantiser lies between the two transforms, so each sample is compared by itself.
    for (size_t i = 256; i + 128 < y.size(); ++i) {
        ASSERT_NEAR(x[i], y[i + 128], 0.01) << i;
    }
}

} // namespace
