// Encoder of coded spectral blocks and writer of sound banks and stream files:
// the authoring side of the block format of audio/dsp.h, used by the sound
// tool, the tests and the benchmarks to make real sound data.  The running
// game never calls it.
//
// Framing: sub-block f of the coded stream is the analysis transform of the
// input samples [128 f, 128 f + 256); the synthesis then reproduces input
// sample i at output sample i + 128 (half a transform later).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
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

// The coded data of a stereo item: per block the left block, then the right
// one.  Empty when the two sounds differ in block size or block count.
std::vector<uint8_t> dspencInterleave(const DspencSound& left, const DspencSound& right);

// An event look-up table (".lut"): the id, V sample numbers per cell, E
// events per object, H the highest object number, then the cells (V + 1
// words each, object-major).
std::vector<uint8_t> dspencEventTableBuild(uint32_t id, int16_t variations, int16_t events, int16_t highest,
                                           const std::vector<int16_t>& cells);
// A distance-curve table: the two counts (points and rows, or bands and
// points), then the values (i32 distances or volumes, or the bits of f32
// band gains) row by row.
std::vector<uint8_t> dspencCurveTableBuild(int16_t first, int16_t second, const std::vector<uint32_t>& values);

// One item of a stream file: whole coded blocks (stereo: two halves per
// block) and an optional subtitle text.
struct DspencStreamItem {
    std::vector<uint8_t> data;
    uint32_t blockBits = 0;
    uint32_t channels = 1;
    std::string info; // empty: no INFO chunk
};

// A stream file ("DATA" tag for the new layout, any other for the old one,
// then the id; each item a DATA chunk and, when it has a text, an INFO chunk:
// before the DATA chunk in the old layout, after it in the new one).  Gives
// the bytes and each item's offset; false (nothing written) when an item is
// empty or not a whole number of blocks, or a block size is not 8..2080 bits
// in whole bytes.
bool dspencStreamBuild(uint32_t id, bool newLayout, const std::vector<DspencStreamItem>& items,
                       std::vector<uint8_t>* bytes, std::vector<uint32_t>* offsets);
