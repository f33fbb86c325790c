/*
 * Makes coded test tones, packs them into banks and measures the PCM that the mixer produces from
 * them. A test loads a bank, plays an entry, mixes blocks by hand and then looks for a frequency
 * in the result. The mixer and channel state is global, so every test starts by resetting it. The
 * bank's bytes belong to the fixture and stay in place while the bank is registered.
 */
#include "audio_fixture.h"

#include <cmath>
#include <numbers>

#include "audio/dsp.h"
#include "audio/mixer.h"

double binCentreHz(int k)
{
    // A bin is 22050 / 256 = 86.13 Hz wide, so bin 0 is centred at about 43.07 Hz.
    return (k + 0.5) * 22050.0 / 256.0;
}

std::vector<float> toneSamples(double hz, double amplitude, size_t count)
{
    std::vector<float> samples(count);
    for (size_t i = 0; i < count; ++i) {
        samples[i] = float(amplitude * std::sin(2.0 * std::numbers::pi * hz * double(i) / 22050.0));
    }
    return samples;
}

std::vector<uint8_t> bankBytes(uint32_t id, const std::vector<DspencBankEntry>& entries)
{
    return dspencBankBuild(id, entries);
}

DspencBankEntry toneEntry(double hz, double amplitude, double seconds, int32_t sampleRate)
{
    // The samples are always made at 22050 Hz; sampleRate only selects 128 or 64 for the encoder
    // and is stored in the entry.
    std::vector<float> samples = toneSamples(hz, amplitude, size_t(seconds * 22050.0));
    DspencBankEntry entry;
    entry.sound = dspencEncode(samples.data(), samples.size(), sampleRate >= 22050 ? 128 : 64, 0);
    entry.sampleRate = sampleRate;
    return entry;
}

double toneLevel(const std::vector<int16_t>& pcm, size_t first, size_t step, size_t count, double hz)
{
    double w = 2.0 * std::numbers::pi * hz / 22050.0;
    double coefficient = 2.0 * std::cos(w), s1 = 0.0, s2 = 0.0;
    for (size_t i = 0; i < count; ++i) {
        double s = pcm[first + i * step] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    // Rounding can push the power just below zero, which the square root must not see. The factor
    // 2 / count turns the filter's sum back into an amplitude.
    return 2.0 * std::sqrt(std::max(power, 0.0)) / double(count);
}

double peakHz(const std::vector<int16_t>& pcm, size_t first, size_t step, size_t count, double from, double to)
{
    // Starting below any real level makes silence return from; on a tie the lower frequency wins.
    double best = from, bestLevel = -1.0;
    for (double hz = from; hz <= to; hz += 2.0) {
        double level = toneLevel(pcm, first, step, count, hz);
        if (level > bestLevel) {
            bestLevel = level;
            best = hz;
        }
    }
    return best;
}

void testSoundLibraryStart()
{
    for (int32_t i = 0; i < SOUND_CHANNELS; ++i) {
        soundchannelclear(i);
    }
    soundActiveChannels.store(0);
    soundchannelconfigset(16, 0);
    mixerqualityset(0);
    mixerframeset(0, 0);
    mixerBlockCount.store(1);
    soundReverseStereo.store(0);
    soundInactive.store(0);
    soundPaused.store(0);
    soundStarted.store(1);
}

void SoundLibraryTest::SetUp()
{
    testSoundLibraryStart();
}

void SoundLibraryTest::TearDown()
{
    soundStarted.store(0);
    soundbankrelease(&bank_);
}

void SoundLibraryTest::loadBank(const std::vector<DspencBankEntry>& entries, uint32_t id)
{
    // The old bank goes before bytes_ is replaced, since it was registered from that storage.
    soundbankrelease(&bank_);
    bytes_ = bankBytes(id, entries);
    ASSERT_EQ(int64_t(id), soundbankregister(&bank_, bytes_.data(), bytes_.size()));
}

std::vector<int16_t> SoundLibraryTest::mix(int blocks)
{
    std::vector<int16_t> pcm(size_t(blocks) * MIXER_BLOCK_SAMPLES);
    for (int b = 0; b < blocks; ++b) {
        mixerblockmix(&pcm[size_t(b) * MIXER_BLOCK_SAMPLES], MIXER_BLOCK_SAMPLES, nullptr, 0);
    }
    return pcm;
}

SoundHandle SoundLibraryTest::play(int32_t index, int32_t priority, int32_t volume, int16_t pan, float pitch)
{
    return soundbankplay(&bank_, index, nullptr, nullptr, pitch, pan, priority, volume, 0, 0, 0);
}
