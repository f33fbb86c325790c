/*
 * Turns PCM samples into fixed-size blocks of quantised spectra and lays finished sounds and
 * tables out as file bytes. dspencEncode cuts the input into 256-sample frames that overlap by
 * half, runs dspencForward on each and hands two spectra at a time to dspencBlockPack. That
 * quantises them once, then packs repeatedly, dropping one value per round, until the bit count
 * fits. The builders further down take finished sounds or plain values and write multi-byte
 * numbers lowest byte first. The only state kept between calls is the window and cosine table,
 * built on first use and constant afterwards.
 */
#include "audio/dspenc.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

#include "audio/dsp.h"
#include "audio/synth.h"

namespace {

constexpr int ENC_N = 256;
constexpr int ENC_HALF = ENC_N / 2;

// The analysis window and the transform's cosine table.  The synthesis
// window w is not symmetric, so the analysis window f is solved from the
// reconstruction conditions of each pair of overlapping halves:
//   w[m] f[m] + w[h+m] f[h+m] = 1   and   w[N-1-m] f[h+m] = w[h-1-m] f[m].
struct EncTables {
    float window[ENC_N];
    float cosines[ENC_HALF][ENC_N];
};

const EncTables& encTables()
{
    static const EncTables tables = [] {
        EncTables t{};
        const float* w = synthWindow(ENC_N);
        for (int m = 0; m < ENC_HALF; ++m) {
            // The second condition gives f[h+m] as f[m] times this ratio; put into the first, it
            // leaves f[m] = 1 / (w[m] + w[h+m] * ratio). The synthesis window must be non-zero at
            // N-1-m.
            double ratio = double(w[ENC_HALF - 1 - m]) / double(w[ENC_N - 1 - m]);
            double f = 1.0 / (double(w[m]) + double(w[ENC_HALF + m]) * ratio);
            t.window[m] = float(f);
            t.window[ENC_HALF + m] = float(f * ratio);
        }
        double scale = 1.0 / std::sqrt(double(ENC_N));
        for (int k = 0; k < ENC_HALF; ++k) {
            for (int n = 0; n < ENC_N; ++n) {
                t.cosines[k][n] = float(scale * std::cos(2.0 * std::numbers::pi / ENC_N * (n + ENC_N / 4.0 + 0.5) *
                                                         (k + 0.5)));
            }
        }
        return t;
    }();
    return tables;
}

// LSB-first bit writer over a 260-byte block.
struct EncWriter {
    // Must point at a zeroed buffer, since put only sets bits and never clears them.
    uint8_t* out;
    // Counts every bit offered, including those past the block's end, which are not stored. The
    // total tells how large the block would have been, and dspencBlockPack compares it with its
    // limit.
    uint32_t bits = 0;

    void put(uint32_t value, int width)
    {
        for (int i = 0; i < width; ++i, ++bits) {
            if (bits < uint32_t(DSP_BLOCK_MAX_BITS) && ((value >> i) & 1)) {
                out[bits >> 3] |= uint8_t(1u << (bits & 7));
            }
        }
    }
    // Sign and magnitude, not two's complement: the top bit of the field is the sign. With width
    // 4, -5 has magnitude 0101 and is written as 1101. The magnitude must fit in width - 1 bits.
    void putSigned(int32_t value, int width)
    {
        uint32_t magnitude = uint32_t(value < 0 ? -value : value);
        put(magnitude | (value < 0 ? 1u << (width - 1) : 0u), width);
    }
};

// Number of bits needed to hold value: 0 gives 0, 1 gives 1, 5 gives 3.
int encWidth(uint32_t value)
{
    int width = 0;
    while (value >> width) {
        ++width;
    }
    return width;
}

// The quantised values of one sub-block and the step index of every bin.
struct EncBlock {
    int32_t value[2][DSP_SPECTRUM];
    uint8_t step[DSP_SPECTRUM];
    int bins;
};

// Chooses one step index per band for both halves together, from the largest magnitude either has
// there, because the block stores a single step list.
void encQuantise(const float* s1, const float* s2, int bins, EncBlock* block)
{
    std::memset(block, 0, sizeof *block);
    block->bins = bins;
    const float* spectra[2] = {s1, s2};
    for (int j = 0; j < DSP_QBANDS && dspQuantEdge[j] < bins; ++j) {
        int from = dspQuantEdge[j], to = std::min(dspQuantEdge[j + 1], bins);
        float peak = 0.0f;
        for (int half = 0; half < 2; ++half) {
            for (int i = from; i < to; ++i) {
                peak = std::max(peak, std::fabs(spectra[half][i]));
            }
        }
        int s = 0;
        // Takes the first step whose range holds the rounded peak. Index s allows magnitudes up to
        // (2 << s) - 1, so 0 allows 1, 1 allows 3 and 2 allows 7; with the sign, a value takes s +
        // 2 bits in encList. If even the last step is too small, the clamp below saturates the
        // value.
        while (s < DSP_STEPS - 1 && std::lround(peak / dspQuant[s]) > (2 << s) - 1) {
            ++s;
        }
        int32_t most = (2 << s) - 1;
        for (int i = from; i < to; ++i) {
            block->step[i] = uint8_t(s);
            for (int half = 0; half < 2; ++half) {
                block->value[half][i] = std::clamp(int32_t(std::lround(spectra[half][i] / dspQuant[s])), -most, most);
            }
        }
    }
}

// Writes the non-zero values of one half as pairs of bin distance and value: bins 3, 4 and 9 give
// distances 3, 1 and 5. After the first entry a distance is at least 1, so 0 can end the list;
// only the first entry may itself carry 0.
void encList(EncWriter* w, const int32_t* values, const EncBlock& block, int f)
{
    uint32_t previous = 0;
    int entries = 0;
    for (int i = 0; i < block.bins; ++i) {
        if (values[i] == 0) {
            continue;
        }
        w->put(uint32_t(i) - previous, f);
        w->putSigned(values[i], block.step[i] + 2);
        previous = uint32_t(i);
        ++entries;
    }
    if (entries == 0) {
        // An empty list: bin 0 with the value 0.
        w->put(0, f);
        w->putSigned(0, block.step[0] + 2);
    }
    w->put(0, f);
}

// Measures first, then writes: the field widths in the header come from the largest distances and
// step found, so both passes must visit the same bands and values. Returns the full bit count even
// when it exceeds the buffer.
uint32_t encPack(const EncBlock& block, uint8_t* out)
{
    std::memset(out, 0, DSP_BLOCK_MAX_BYTES);
    EncWriter w{out};
    // Equal halves are stored once and flagged. The test runs again on each repack, since dropping
    // a value from one half can make the two differ or match.
    bool copy = std::equal(block.value[0], block.value[0] + block.bins, block.value[1]);
    uint32_t maxBandDelta = 0, maxStep = 0, maxDelta = 0;
    int previousBand = 0;
    for (int j = 0; j < DSP_QBANDS && dspQuantEdge[j] < block.bins; ++j) {
        uint32_t s = block.step[dspQuantEdge[j]];
        if (s) {
            maxBandDelta = std::max<uint32_t>(maxBandDelta, uint32_t(j - previousBand));
            maxStep = std::max(maxStep, s);
            previousBand = j;
        }
    }
    bool anyValue = false;
    for (int half = 0; half < (copy ? 1 : 2); ++half) {
        uint32_t previous = 0;
        for (int i = 0; i < block.bins; ++i) {
            if (block.value[half][i]) {
                maxDelta = std::max(maxDelta, uint32_t(i) - previous);
                previous = uint32_t(i);
                anyValue = true;
            }
        }
    }
    // Width 0 marks a list as absent, so a present one needs at least 1. If band 0 alone has a
    // non-zero step, its distance is 0 and encWidth gives 0, yet the list must still be written.
    int d = maxStep ? std::max(encWidth(maxBandDelta), 1) : 0;
    int e = maxStep ? encWidth(maxStep) : 0;
    int f = anyValue ? std::max(encWidth(maxDelta), 1) : 0;
    w.put(1u | (copy ? 2u : 0u), 2);
    w.put(uint32_t(d), 3);
    w.put(uint32_t(e), 2);
    w.put(uint32_t(f), 4);
    if (d) {
        previousBand = 0;
        int entries = 0;
        for (int j = 0; j < DSP_QBANDS && dspQuantEdge[j] < block.bins; ++j) {
            uint32_t s = block.step[dspQuantEdge[j]];
            if (s) {
                w.put(uint32_t(j - previousBand), d);
                w.put(s, e);
                previousBand = j;
                ++entries;
            }
        }
        // A list naming every band needs no end mark; a shorter one ends with distance 0.
        if (entries < DSP_QBANDS) {
            w.put(0, d);
        }
    }
    if (f) {
        encList(&w, block.value[0], block, f);
        if (!copy) {
            encList(&w, block.value[1], block, f);
        }
    }
    return w.bits;
}

} // namespace

void dspencForward(const float* frame, float* coefficients)
{
    const EncTables& t = encTables();
    float windowed[ENC_N];
    for (int n = 0; n < ENC_N; ++n) {
        windowed[n] = frame[n] * t.window[n];
    }
    for (int k = 0; k < ENC_HALF; ++k) {
        double sum = 0.0;
        for (int n = 0; n < ENC_N; ++n) {
            sum += double(windowed[n]) * t.cosines[k][n];
        }
        coefficients[k] = float(sum);
    }
}

uint32_t dspencBlockPack(const float* spectrum1, const float* spectrum2, int bins, uint32_t maxBits, uint8_t* out)
{
    maxBits = std::min<uint32_t>(maxBits, DSP_BLOCK_MAX_BITS);
    EncBlock block;
    encQuantise(spectrum1, spectrum2, bins, &block);
    uint32_t bits = encPack(block, out);
    while (bits > maxBits) {
        // Drop the quietest coefficient left and pack again.
        int bestHalf = -1, bestBin = 0;
        float best = 0.0f;
        for (int half = 0; half < 2; ++half) {
            for (int i = 0; i < bins; ++i) {
                // Compared after scaling back by the step size, since the same integer stands for
                // different amplitudes in different bands. Value 3 at step size 2 counts as 6 and
                // goes before value 1 at step size 10.
                float magnitude = std::fabs(float(block.value[half][i])) * dspQuant[block.step[i]];
                if (block.value[half][i] && (bestHalf < 0 || magnitude < best)) {
                    bestHalf = half, bestBin = i, best = magnitude;
                }
            }
        }
        if (bestHalf < 0) {
            break;
        }
        block.value[bestHalf][bestBin] = 0;
        bits = encPack(block, out);
    }
    return bits;
}

DspencSound dspencEncode(const float* samples, size_t count, int bins, uint32_t blockBytes)
{
    bins = std::clamp(bins, 1, ENC_HALF);
    // The synthesis delay of 128 samples is added before rounding up to blocks of 256, so the last
    // samples still come out. A count of 128 gives 511 / 256 = 1 block, 129 gives 2, and 0 still
    // gives 1.
    size_t blocks = (count + ENC_HALF + ENC_N - 1) / ENC_N;
    std::vector<std::vector<uint8_t>> coded(blocks);
    uint32_t widest = 0;
    uint32_t limit = blockBytes ? std::min<uint32_t>(blockBytes, DSP_BLOCK_MAX_BYTES) * 8 : DSP_BLOCK_MAX_BITS;
    for (size_t b = 0; b < blocks; ++b) {
        float spectra[2][DSP_SPECTRUM] = {};
        for (int half = 0; half < 2; ++half) {
            float frame[ENC_N];
            size_t start = (2 * b + size_t(half)) * ENC_HALF;
            for (int n = 0; n < ENC_N; ++n) {
                frame[n] = start + size_t(n) < count ? samples[start + size_t(n)] : 0.0f;
            }
            dspencForward(frame, spectra[half]);
        }
        coded[b].assign(DSP_BLOCK_MAX_BYTES, 0);
        uint32_t bits = dspencBlockPack(spectra[0], spectra[1], bins, limit, coded[b].data());
        widest = std::max(widest, (bits + 7) / 8);
    }
    // Without a requested size every block gets the size of the widest, which is why they wait in
    // coded until all are packed.
    uint32_t size = blockBytes ? std::min<uint32_t>(blockBytes, DSP_BLOCK_MAX_BYTES) : std::max<uint32_t>(widest, 1);
    DspencSound sound;
    sound.blockBits = size * 8;
    sound.blocks = uint32_t(blocks);
    for (const auto& block : coded) {
        sound.bytes.insert(sound.bytes.end(), block.begin(), block.begin() + size);
    }
    return sound;
}

std::vector<float> dspencResample(const float* samples, size_t count, int fromRate, int toRate)
{
    if (count == 0 || fromRate <= 0 || toRate <= 0) {
        return {};
    }
    // The length rounds down: 100 samples from 11025 to 22050 give 200. Output 3 then lies at x =
    // 1.5, halfway between inputs 1 and 2.
    size_t out = size_t(double(count) * toRate / fromRate);
    std::vector<float> result(out);
    for (size_t i = 0; i < out; ++i) {
        double x = double(i) * fromRate / toRate;
        size_t q = std::min(size_t(x), count - 1);
        double next = q + 1 < count ? samples[q + 1] : samples[q];
        result[i] = float(samples[q] + (x - double(q)) * (next - samples[q]));
    }
    return result;
}

static void encPut32(std::vector<uint8_t>* bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        (*bytes)[at + size_t(i)] = uint8_t(value >> (8 * i));
    }
}

std::vector<uint8_t> dspencBankBuild(uint32_t id, const std::vector<DspencBankEntry>& entries)
{
    constexpr size_t header = 12, entrySize = 56;
    // The whole table is reserved before any data is appended, so each data offset is the size
    // reached so far, counted from the start of the file. With two entries the first sound lies at
    // 12 + 2 * 56 = 124.
    std::vector<uint8_t> bytes(header + entrySize * entries.size(), 0);
    encPut32(&bytes, 4, id);
    encPut32(&bytes, 8, uint32_t(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const DspencBankEntry& e = entries[i];
        size_t at = header + entrySize * i;
        uint32_t blockBytes = e.sound.blockBits / 8;
        encPut32(&bytes, at + 12, uint32_t(bytes.size()));
        encPut32(&bytes, at + 16, uint32_t(e.sound.bytes.size()));
        // Loop points become byte offsets within the sound's own data: block 3 with 40-byte blocks
        // gives 120.
        encPut32(&bytes, at + 20, e.loopStartBlock * blockBytes);
        encPut32(&bytes, at + 24, e.loopEndBlock * blockBytes);
        bytes[at + 28] = uint8_t(e.sound.blockBits);
        bytes[at + 29] = uint8_t(e.sound.blockBits >> 8);
        bytes[at + 30] = e.looping ? 1 : 0;
        encPut32(&bytes, at + 40, uint32_t(e.sampleRate));
        bytes.insert(bytes.end(), e.sound.bytes.begin(), e.sound.bytes.end());
    }
    return bytes;
}

static void encPut16(std::vector<uint8_t>* bytes, uint32_t value)
{
    bytes->push_back(uint8_t(value));
    bytes->push_back(uint8_t(value >> 8));
}

std::vector<uint8_t> dspencEventTableBuild(uint32_t id, int16_t variations, int16_t events, int16_t highest,
                                           const std::vector<int16_t>& cells)
{
    std::vector<uint8_t> bytes(8, 0);
    encPut32(&bytes, 4, id);
    encPut16(&bytes, uint16_t(variations));
    encPut16(&bytes, uint16_t(events));
    encPut16(&bytes, uint16_t(highest));
    for (int16_t word : cells) {
        encPut16(&bytes, uint16_t(word));
    }
    return bytes;
}

std::vector<uint8_t> dspencCurveTableBuild(int16_t first, int16_t second, const std::vector<uint32_t>& values)
{
    std::vector<uint8_t> bytes(4, 0);
    encPut16(&bytes, uint16_t(first));
    encPut16(&bytes, uint16_t(second));
    for (uint32_t value : values) {
        // Low half first, which with encPut16 gives the same byte order as encPut32.
        encPut16(&bytes, value & 0xFFFF);
        encPut16(&bytes, value >> 16);
    }
    return bytes;
}

std::vector<uint8_t> dspencInterleave(const DspencSound& left, const DspencSound& right)
{
    if (left.blockBits != right.blockBits || left.blocks != right.blocks || left.blockBits < 8 ||
        left.bytes.size() != right.bytes.size()) {
        return {};
    }
    size_t blockBytes = left.blockBits / 8;
    std::vector<uint8_t> bytes;
    bytes.reserve(2 * left.bytes.size());
    for (size_t at = 0; at + blockBytes <= left.bytes.size(); at += blockBytes) {
        bytes.insert(bytes.end(), left.bytes.begin() + ptrdiff_t(at), left.bytes.begin() + ptrdiff_t(at + blockBytes));
        bytes.insert(bytes.end(), right.bytes.begin() + ptrdiff_t(at), right.bytes.begin() + ptrdiff_t(at + blockBytes));
    }
    return bytes;
}

// Appends tag, length and payload without padding; the length leaves out the 8 bytes of tag and
// length. The payload must lie outside bytes, which is resized here.
static void encChunk(std::vector<uint8_t>* bytes, const char* tag, const uint8_t* payload, size_t length)
{
    size_t at = bytes->size();
    bytes->resize(at + 8);
    std::memcpy(bytes->data() + at, tag, 4);
    encPut32(bytes, at + 4, uint32_t(length));
    bytes->insert(bytes->end(), payload, payload + length);
}

bool dspencStreamBuild(uint32_t id, bool newLayout, const std::vector<DspencStreamItem>& items,
                       std::vector<uint8_t>* bytes, std::vector<uint32_t>* offsets)
{
    for (const DspencStreamItem& item : items) {
        size_t block = size_t(item.blockBits / 8) * item.channels;
        // The order of the tests matters: block is 0 when blockBits is below 8 or channels is 0,
        // and both are rejected before the modulo divides by it. Stereo data in 320-bit blocks
        // must be a multiple of 80 bytes.
        if (item.blockBits % 8 != 0 || item.blockBits < 8 || item.blockBits > DSP_BLOCK_MAX_BITS ||
            (item.channels != 1 && item.channels != 2) || item.data.empty() || item.data.size() % block != 0) {
            return false;
        }
    }
    std::vector<uint8_t> out(8, 0);
    std::memcpy(out.data(), newLayout ? "DATA" : "OLDL", 4);
    encPut32(&out, 4, id);
    std::vector<uint32_t> at;
    for (const DspencStreamItem& item : items) {
        // Points at the item's first chunk, which is INFO in the old layout when there is text and
        // DATA otherwise. The first offset is 8, after the tag and id.
        at.push_back(uint32_t(out.size()));
        const auto* text = reinterpret_cast<const uint8_t*>(item.info.data());
        if (!newLayout && !item.info.empty()) {
            encChunk(&out, "INFO", text, item.info.size());
        }
        encChunk(&out, "DATA", item.data.data(), item.data.size());
        if (newLayout && !item.info.empty()) {
            encChunk(&out, "INFO", text, item.info.size());
        }
    }
    *bytes = std::move(out);
    *offsets = std::move(at);
    return true;
}
