// Shared helpers of the audio tests: coded test sounds, banks built from
// them, a sound library started without an output device, and PCM measures.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "audio/dspenc.h"
#include "audio/sound.h"

// Frequency of the centre of spectral bin k.
double binCentreHz(int k);
// A sine of the frequency and amplitude at 22050 Hz.
std::vector<float> toneSamples(double hz, double amplitude, size_t count);
// A bank image of the entries, registered into bank by the fixture below.
std::vector<uint8_t> bankBytes(uint32_t id, const std::vector<DspencBankEntry>& entries);
// A bank entry playing a tone for the seconds (looping between the blocks when asked).
DspencBankEntry toneEntry(double hz, double amplitude, double seconds, int32_t sampleRate = 22050);

// Amplitude of the frequency in every step-th sample from first (a stereo
// side of interleaved PCM), by a Goertzel filter over count samples.
double toneLevel(const std::vector<int16_t>& pcm, size_t first, size_t step, size_t count, double hz);
// The frequency of the strongest component between from and to Hz (scan in steps of 2 Hz).
double peakHz(const std::vector<int16_t>& pcm, size_t first, size_t step, size_t count, double from, double to);

// Every channel free, 16 channels, high quality, the automatic check idle,
// and the library marked started without an output thread.
void testSoundLibraryStart();

// The sound library as the mixer sees it, started without an output thread:
// tests mix blocks by hand with mix().
class SoundLibraryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Registers the entries as a bank.
    void loadBank(const std::vector<DspencBankEntry>& entries, uint32_t id = 7);
    // Mixes blocks into memory; returns their interleaved PCM.
    std::vector<int16_t> mix(int blocks);
    SoundHandle play(int32_t index, int32_t priority = 50, int32_t volume = -1, int16_t pan = 0,
                     float pitch = -1.0f);
    const SoundChannel& channelOf(SoundHandle handle) const { return soundChannels[handle & 0xFF]; }

    std::vector<uint8_t> bytes_;
    SoundBank bank_{};
};
