// Encoder of coded spectral blocks and writer of sound banks: the authoring
// side of the block format of audio/dsp.h, used by the sound tool, the tests
// and the benchmarks to make real sound data.  The running game never calls it.
//
// Framing: sub-block f of the coded stream is the analysis transform of the
// input samples [128 f, 128 f + 256); the synthesis then reproduces input
// sample i at output sample i + 128 (half a transform later).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Coded blocks of one sound; every block is blockBits / 8 bytes.
struct DspencSound {
    std::vector<uint8_t> bytes;
    uint32_t blockBits = 0;
    uint32_t blocks = 0;
};

// One entry of a bank to write.  Loop points count whole blocks from the start.
struct DspencBankEntry {
    DspencSound sound;
    bool looping = false;
    uint32_t loopStartBlock = 0;
    uint32_t loopEndBlock = 0;
    int32_t sampleRate = 22050;
};

// The forward transform of 256 samples into 128 coefficients, windowed so
// that the synthesis reconstructs the input exactly (before quantisation).
void dspencForward(const float* frame, float* coefficients);
// Packs two sub-block spectra (bins coefficients each) into one block of at
// most maxBits bits (at most 2080), dropping the smallest coefficients when
// they do not fit.  Returns the bits used, out holding (bits + 7) / 8 bytes;
// out must hold 260 bytes.
uint32_t dspencBlockPack(const float* spectrum1, const float* spectrum2, int bins, uint32_t maxBits, uint8_t* out);
// Encodes mono samples at 22050 Hz (PCM units, full scale 32767) into blocks
// of bins coefficients (128, or 64 for sounds of lower rates).  blockBytes 0
// chooses the smallest block size that holds every block; otherwise each
// block is cut to that size (at most 260).
DspencSound dspencEncode(const float* samples, size_t count, int bins, uint32_t blockBytes);
// Resamples by linear interpolation (for sources of other rates).
std::vector<float> dspencResample(const float* samples, size_t count, int fromRate, int toRate);
// The bytes of a ".bnk" file holding the entries in order.
std::vector<uint8_t> dspencBankBuild(uint32_t id, const std::vector<DspencBankEntry>& entries);
