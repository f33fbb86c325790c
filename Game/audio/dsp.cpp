/*
 * Turns coded blocks into 256-bin spectra and reshapes those spectra in place. Data starts in
 * dspBlockUnpack, which reads bit fields through a DspReader and scales each value by a step index
 * remembered in the caller's state array; dspBreakupApply acts earlier, on the coded bytes. The
 * spectrum operations then work on plain float arrays up to a shared bin count, and the dspEffect
 * functions mostly pass a range taken from a VoiceEffect to the same helpers. Noise and dropouts
 * draw from one replaceable random source, so the order of calls decides which numbers each of
 * them gets. Delay lines, previous spectra and step states belong to the caller and must be kept
 * from one block to the next.
 */
#include "audio/dsp.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>

const int dspBandEdge[DSP_BANDS + 1] = {0, 1, 2, 4, 8, 16, 32, 64, 128, 256};
const int dspQuantEdge[DSP_QBANDS + 1] = {0,  1,  2,  3,  4,  5,  6,  7,  9,   11,  13,  15,  17, 20,
                                          23, 27, 31, 37, 43, 51, 62, 74, 89, 110, 139, 180, 256};

// The loop runs s + 1 times, so s = 2 gives 1000 / 7 = 142.86; the largest magnitude its three
// bits hold, 7, then decodes to 1000.
static constexpr float dspQuantStep(int s)
{
    double power = 1.0;
    for (int i = 0; i <= s; ++i) {
        power *= 10.0;
    }
    return float(power / double((2 << s) - 1));
}

const float dspQuant[DSP_STEPS] = {dspQuantStep(0), dspQuantStep(1), dspQuantStep(2),
                                   dspQuantStep(3), dspQuantStep(4), dspQuantStep(5)};

// Toolkit state, per program.  The bin count is written by the main thread
// (quality setting) and by the mixer thread (automatic quality).
static std::atomic<int> dspBinCount{DSP_SPECTRUM};
static DspRandomFn dspRandom = dspDefaultRandom;
static int dspRandomStream = 0;
static DspSqrtFn dspSqrt = [](double value) { return std::sqrt(value); };
// The polar method yields two numbers at a time; the second waits here for the next dspGaussNoise
// call.
static float dspGaussCached = 0.0f;
static bool dspGaussHaveCached = false;

uint32_t dspDefaultRandom(int)
{
    return uint32_t(std::rand());
}

void dspRandomSourceSet(DspRandomFn source, int stream)
{
    // A number already cached by dspGaussNoise survives the switch, so the new source is first
    // asked when the next pair is made.
    dspRandom = source;
    dspRandomStream = stream;
}

void dspSqrtSourceSet(DspSqrtFn source)
{
    dspSqrt = source;
}

void dspBinCountSet(int bins)
{
    // The upper clamp lets every loop trust that the count fits a 256-float array. Relaxed order
    // is enough because the count announces no other data; it is only a number.
    dspBinCount.store(std::clamp(bins, 0, DSP_SPECTRUM), std::memory_order_relaxed);
}

int dspBinCountGet()
{
    return dspBinCount.load(std::memory_order_relaxed);
}

static uint32_t dspDraw()
{
    return dspRandom(dspRandomStream);
}

float dspGaussNoise()
{
    // Every second call ends here and draws nothing from the random source.
    if (dspGaussHaveCached) {
        dspGaussHaveCached = false;
        return dspGaussCached;
    }
    float u1, u2, s;
    do {
        // The low 15 bits map 0 to -1 and 32767 to +1. As 32767 is odd, no draw gives exactly 0,
        // so s below cannot be 0 and the logarithm and division stay finite.
        u1 = (float(dspDraw() & 32767) / 32767.0f - 0.5f) * 2.0f;
        u2 = (float(dspDraw() & 32767) / 32767.0f - 0.5f) * 2.0f;
        // Points outside the unit circle are drawn again, so the number of draws per pair varies.
        s = u1 * u1 + u2 * u2;
    } while (s > 1.0f);
    float f = float(dspSqrt(-2.0 * std::log(double(s)) / double(s)));
    dspGaussCached = u1 * f;
    dspGaussHaveCached = true;
    return u2 * f;
}

// ---- coded blocks -----------------------------------------------------------

uint32_t dspBits(int width, uint32_t bitOffset, const uint8_t* data, uint32_t dataBytes)
{
    uint32_t value = 0;
    uint32_t byte = bitOffset >> 3;
    // A negative shift drops the bits of the first byte that lie before the field. For width 4 at
    // offset 7, byte 0 is shifted right by 7 and gives bit 0, then byte 1 is shifted left by 1 and
    // gives the rest; the mask at the end removes what lies above bit 3.
    int shift = -int(bitOffset & 7);
    // Up to 25 bits starting anywhere in a byte span at most four bytes.
    for (int i = 0; i < 4 && shift < width; ++i, ++byte, shift += 8) {
        // Bytes past the end count as 0, so a field may straddle the end of the data without an
        // outside read.
        uint32_t bits = byte < dataBytes ? data[byte] : 0;
        value |= shift >= 0 ? bits << shift : bits >> -shift;
    }
    return value & ((1u << width) - 1);
}

int32_t dspBitsSigned(int width, uint32_t bitOffset, const uint8_t* data, uint32_t dataBytes)
{
    uint32_t raw = dspBits(width, bitOffset, data, dataBytes);
    // Sign and magnitude, not two's complement: with width 3, raw 101 is -1 and raw 100 is 0.
    int32_t magnitude = int32_t(raw & ((1u << (width - 1)) - 1));
    return (raw >> (width - 1)) ? -magnitude : magnitude;
}

namespace {

// The reading position over one block; reading stops at the limit.
struct DspReader {
    const uint8_t* data;
    uint32_t bytes;
    // Counted in bits, unlike bytes. It is tested only between fields, so a field that starts
    // before it may run past it.
    uint32_t limit;
    uint32_t position = 0;

    bool done() const { return position >= limit; }
    uint32_t take(int width)
    {
        // Width 0 yields 0 and leaves the position alone.
        uint32_t v = width ? dspBits(width, position, data, bytes) : 0;
        position += uint32_t(width);
        return v;
    }
    int32_t takeSigned(int width)
    {
        int32_t v = dspBitsSigned(width, position, data, bytes);
        position += uint32_t(width);
        return v;
    }
};

} // namespace

// One coefficient list; false when reading stopped at the limit.
static bool dspCoefficientsRead(DspReader* reader, int f, const uint8_t* state, int bins, float* spectrum)
{
    uint32_t bin = 0;
    for (int entry = 0; entry < 256; ++entry) {
        if (reader->done()) {
            return false;
        }
        uint32_t delta = reader->take(f);
        // A zero delta in the first entry is data, as it is the only way to address bin 0 at the
        // start of a list.
        if (delta == 0 && entry > 0) {
            return true;
        }
        // Wraps within the 256 bins: from bin 250, a delta of 10 leads to bin 4.
        bin = (bin + delta) & 255;
        int s = state[bin];
        if (reader->done()) {
            return false;
        }
        // The value is read even if its bin is then skipped, because the next delta starts right
        // after it.
        int32_t value = reader->takeSigned(s + 2);
        // A zero value does not erase what an earlier entry stored in the same bin after a wrap.
        if (value != 0 && int(bin) < bins && s < DSP_STEPS) {
            spectrum[bin] = float(value) * dspQuant[s];
        }
    }
    // A full list of 256 entries has no closing zero delta, so the next list starts at the current
    // position.
    return true;
}

int dspBlockUnpack(const uint8_t* block, float* spectrum1, float* spectrum2, uint8_t* state,
                   uint32_t bufferBytes, uint32_t blockBits, int bins)
{
    // Clearing comes first so that each early return below leaves silence in whatever was not
    // decoded.
    std::fill_n(spectrum1, DSP_SPECTRUM, 0.0f);
    std::fill_n(spectrum2, DSP_SPECTRUM, 0.0f);
    DspReader reader{block, bufferBytes, std::min<uint32_t>(blockBits, DSP_BLOCK_MAX_BITS)};
    uint32_t flags = reader.take(2);
    int d = int(reader.take(3));
    int e = int(reader.take(2));
    int f = int(reader.take(4));
    // Without this flag the step indices of earlier blocks stay valid, so blocks of one sound must
    // be unpacked in order with the same state array.
    if (flags & 1) {
        std::memset(state, 0, DSP_SPECTRUM);
    }
    if (d && e) {
        uint32_t band = 0;
        for (int entry = 0; entry < DSP_QBANDS; ++entry) {
            if (reader.done()) {
                return 0;
            }
            uint32_t delta = reader.take(d);
            if (delta == 0 && entry > 0) {
                break;
            }
            band += delta;
            // The step field is not read in this case; the coefficient list starts directly after
            // the delta. The test also keeps band + 1 inside dspQuantEdge.
            if (band >= DSP_QBANDS) {
                break;
            }
            if (reader.done()) {
                return 0;
            }
            uint8_t step = uint8_t(reader.take(e));
            // One step index is spread over all bins of the band: band 8 covers bins 9 and 10.
            std::memset(state + dspQuantEdge[band], step, size_t(dspQuantEdge[band + 1] - dspQuantEdge[band]));
        }
    }
    // Tested after the band list, so the state stays current for later blocks even when no bins
    // are wanted.
    if (f == 0 || bins <= 0) {
        return 0;
    }
    bool more = dspCoefficientsRead(&reader, f, state, bins, spectrum1);
    // The copy is made even if list 1 was cut short by the limit; a separate list 2 is read only
    // when list 1 ended properly.
    if (flags & 2) {
        std::copy_n(spectrum1, DSP_SPECTRUM, spectrum2);
    } else if (more) {
        dspCoefficientsRead(&reader, f, state, bins, spectrum2);
    }
    return 0;
}

// The firing rule shared by dropout and coded-data noise: seldom early in an
// effect's run, more often the longer its clock runs.
static bool dspFires(uint32_t rate, uint32_t duration, uint32_t clock)
{
    if (rate == 0 || duration == 0) {
        return false;
    }
    // k is at most the clock and always below rate, so clock 0 or rate 1 never fires. With rate
    // 10, clock 3 and a first draw of 7, k = 3 % 8 = 3; a duration of 6 then fires in about half
    // the cases.
    uint32_t k = clock % ((dspDraw() % rate) + 1);
    return (dspDraw() % duration) < k;
}

void dspBreakupApply(uint8_t* block, uint32_t blockBits, VoiceEffect* effect)
{
    if (!dspFires(effect->QNoiseMaxRate, effect->QNoiseMaxDur, effect->ClockCount)) {
        return;
    }
    // Only whole bytes are replaced; up to 7 trailing bits keep their value. The garbage covers
    // the block's header too, so flags and field widths change along with the coefficients.
    uint32_t bytes = std::min<uint32_t>(blockBits / 8, DSP_BLOCK_MAX_BYTES);
    for (uint32_t i = 0; i < bytes; ++i) {
        block[i] = uint8_t(int32_t(dspDraw()) % 254);
    }
}

// ---- spectrum operations ----------------------------------------------------

void dspAddScaled(float* target, const float* source, float factor)
{
    if (factor == 0.0f) {
        return;
    }
    if (factor == 1.0f) {
        dspSpectrumAdd(target, source);
        return;
    }
    int n = dspBinCountGet();
    for (int i = 0; i < n; ++i) {
        target[i] += factor * source[i];
    }
}

void dspSpectrumAdd(float* target, const float* source)
{
    int n = dspBinCountGet();
    for (int i = 0; i < n; ++i) {
        target[i] += source[i];
    }
}

void dspSpectrumScale(float* spectrum, float factor)
{
    if (factor == 1.0f) {
        return;
    }
    int n = dspBinCountGet();
    // Filling instead of multiplying gives a true 0 even for a bin holding infinity, where the
    // product would be NaN.
    if (factor == 0.0f) {
        std::fill_n(spectrum, n, 0.0f);
        return;
    }
    for (int i = 0; i < n; ++i) {
        if (spectrum[i] != 0.0f) {
            spectrum[i] *= factor;
        }
    }
}

// Applies a gain to the bins [from, to).
static void dspRangeGain(float* spectrum, int from, int to, float gain)
{
    if (gain == 1.0f) {
        return;
    }
    for (int i = from; i < to; ++i) {
        spectrum[i] = gain == 0.0f ? 0.0f : spectrum[i] * gain;
    }
}

// Octave band gains on the bins [from, to).
static void dspBandGainsRange(float* spectrum, const float* gains, int from, int to)
{
    // Each band is cut to the range, and a band outside it becomes an empty loop. For bins 5 to
    // 19, band 3 covers 5..7, band 4 covers 8..15 and band 5 covers 16..19.
    for (int b = 0; b < DSP_BANDS && dspBandEdge[b] < to; ++b) {
        dspRangeGain(spectrum, std::max(dspBandEdge[b], from), std::min(dspBandEdge[b + 1], to), gains[b]);
    }
}

void dspBandGains(float* spectrum, const float* gains)
{
    dspBandGainsRange(spectrum, gains, 0, dspBinCountGet());
}

// Pitch shift of the bins [from, to), which read the spectrum anywhere below
// the bin count.
static void dspPitchShiftRange(float* spectrum, float factor, int from, int to)
{
    if (factor == 1.0f || from >= to) {
        return;
    }
    int n = dspBinCountGet();
    // The result is built apart because later bins still need the old values; only [from, to) is
    // filled and copied back.
    float shifted[DSP_SPECTRUM];
    // Keeps q + 1 below the bin count. For x between n - 1 and n, the line through the last two
    // bins is extended.
    int last = std::max(n - 2, 0);
    for (int i = from; i < to; ++i) {
        float x = std::max(float(i) * factor, 0.0f);
        // Written as a negated comparison so that a NaN position also gives 0 instead of reaching
        // the integer cast.
        if (!(x < float(n))) {
            shifted[i] = 0.0f;
            continue;
        }
        // With factor 1.5, bin 3 reads x = 4.5, halfway between bins 4 and 5. A factor above 1
        // therefore moves the content down.
        int q = std::min(int(x), last);
        shifted[i] = spectrum[q] + (x - float(q)) * (spectrum[q + 1] - spectrum[q]);
    }
    std::copy(shifted + from, shifted + to, spectrum + from);
}

void dspPitchShift(float* spectrum, float factor)
{
    dspPitchShiftRange(spectrum, factor, 0, dspBinCountGet());
}

// The bins [from, to) cut to [0, bin count).
static void dspRangeCut(int* from, int* to)
{
    // The end is cut first and then bounds the start, so from never exceeds to; a range of 300 to
    // 400 becomes empty.
    int n = dspBinCountGet();
    *to = std::clamp(*to, 0, n);
    *from = std::clamp(*from, 0, *to);
}

void dspSpectrumMultiply(float* target, const float* source)
{
    int n = dspBinCountGet();
    for (int i = 0; i < n; ++i) {
        if (target[i] != 0.0f) {
            target[i] = source[i] == 0.0f ? 0.0f : target[i] * source[i];
        }
    }
}

void dspSpectrumMax(float* target, const float* source)
{
    int n = dspBinCountGet();
    for (int i = 0; i < n; ++i) {
        // The value is taken with its sign; on equal magnitudes the target stays.
        if (std::fabs(source[i]) > std::fabs(target[i])) {
            target[i] = source[i];
        }
    }
}

void dspBandPassRange(float* spectrum, int lower, int upper)
{
    int n = dspBinCountGet();
    int from = std::clamp(lower, 0, n);
    int to = std::clamp(upper, 0, n);
    // If lower is above upper, the two fills overlap and the whole spectrum is cleared.
    std::fill_n(spectrum, from, 0.0f);
    std::fill(spectrum + to, spectrum + n, 0.0f);
}

void dspNoiseAddRange(float* spectrum, int from, int to, float level)
{
    dspRangeCut(&from, &to);
    for (int i = from; i < to; ++i) {
        spectrum[i] += dspGaussNoise() * level;
    }
}

// Fills the bins [from, to), already cut, with Gaussian noise x level.
static void dspNoiseFill(float* spectrum, int from, int to, float level)
{
    for (int i = from; i < to; ++i) {
        spectrum[i] = dspGaussNoise() * level;
    }
}

void dspNoiseFillRange(float* spectrum, int from, int to, float level)
{
    // The clear covers all used bins, so nothing survives outside the range.
    std::fill_n(spectrum, dspBinCountGet(), 0.0f);
    dspRangeCut(&from, &to);
    dspNoiseFill(spectrum, from, to, level);
}

void dspBinShift(float* spectrum, int shift)
{
    int n = dspBinCountGet();
    // Shifts of a full spectrum or more are handled first, which keeps the pointers below inside
    // the array.
    if (shift >= n || shift <= -n) {
        std::fill_n(spectrum, n, 0.0f);
    } else if (shift > 0) {
        // Source and target overlap, so the copy direction matters: forwards when moving down,
        // backwards when moving up. A shift of 3 on 256 bins moves bins 3..255 to 0..252 and
        // clears the last three.
        std::copy(spectrum + shift, spectrum + n, spectrum);
        std::fill(spectrum + n - shift, spectrum + n, 0.0f);
    } else if (shift < 0) {
        std::copy_backward(spectrum, spectrum + n + shift, spectrum + n);
        std::fill_n(spectrum, -shift, 0.0f);
    }
}

void dspSmoothWithPrevious(float* spectrum, float* previous)
{
    if (!spectrum) {
        // Clears all 256 floats whatever the bin count, so raising the count later does not bring
        // in old values.
        std::fill_n(previous, DSP_SPECTRUM, 0.0f);
        return;
    }
    int n = dspBinCountGet();
    for (int i = 0; i < n; ++i) {
        float input = spectrum[i];
        spectrum[i] = (input + previous[i]) * 0.5f;
        // The raw input is kept, not the mean, so a block affects only the next one: inputs 8, 0,
        // 0 after a clear give 4, 4, 0.
        previous[i] = input;
    }
}

void dspNoiseGate(float* spectrum, float level)
{
    float gate = level * 32767.0f;
    int n = dspBinCountGet();
    for (int i = 0; i < n; ++i) {
        if (std::fabs(spectrum[i]) < gate) {
            spectrum[i] = 0.0f;
        }
    }
}

// The limiter on the bins [from, to): level 1 leaves them, 0 clears them;
// otherwise clips to +-level x 32767 and lifts by 1 / (3 x level) when above 1.
static void dspLimitRange(float* spectrum, int from, int to, float level)
{
    if (level == 1.0f) {
        return;
    }
    // Must come before the boost below, which divides by level.
    if (level == 0.0f) {
        std::fill(spectrum + from, spectrum + to, 0.0f);
        return;
    }
    float clip = std::fabs(level) * 32767.0f;
    for (int i = from; i < to; ++i) {
        spectrum[i] = std::clamp(spectrum[i], -clip, clip);
    }
    // Takes effect only for levels between 0 and 1/3. At 0.25 the clip is 8191.75 and the boost
    // 1.333, so peaks reach about 10922, a third of 32767, as they do for each level in that span.
    float boost = 1.0f / (3.0f * level);
    if (boost > 1.0f) {
        for (int i = from; i < to; ++i) {
            if (spectrum[i] != 0.0f) {
                spectrum[i] *= boost;
            }
        }
    }
}

void dspLimit(float* spectrum, float level)
{
    dspLimitRange(spectrum, 0, dspBinCountGet(), level);
}

// Block length of the echo delay in milliseconds: 256 samples at 22050 Hz.
static constexpr double DSP_BLOCK_MS = 11.609978;

// The common part of both echo forms; shape scales or shapes the copy written back.
template <typename Shape>
static int dspEcho(float* spectrum, uint32_t durationMs, float* line, uint32_t lineLength, uint32_t* position,
                   bool active, Shape shape)
{
    // Rounds down to whole spectra: 1000 floats give 768, that is three blocks.
    uint32_t length = lineLength & ~uint32_t(DSP_SPECTRUM - 1);
    if (length < DSP_SPECTRUM) {
        return -1;
    }
    if (!spectrum) {
        std::fill_n(line, lineLength, 0.0f);
        *position = 0;
        return 0;
    }
    // The line and the position stay frozen here, so old echoes are still in the line when the
    // effect resumes.
    if (durationMs == 0 || !active) {
        return 0;
    }
    // The position may equal the length after the advance below; the wrap is made here, on the
    // next call.
    if (*position >= length) {
        *position = 0;
    }
    // Limiting the time to the line's length means one addition of length is enough to wrap a
    // negative read position.
    uint32_t maxMs = uint32_t(double(length / DSP_SPECTRUM) * DSP_BLOCK_MS);
    // Truncates to whole blocks: 100 ms / 11.61 = 8.6 gives 8 blocks, so the read lies 2048 floats
    // behind the write, if the line is that long.
    uint32_t delayBlocks = uint32_t(double(std::min(maxMs, durationMs)) / DSP_BLOCK_MS);
    int64_t read = int64_t(*position) - int64_t(DSP_SPECTRUM) * delayBlocks;
    if (read < 0) {
        read += length;
    }
    // The old copy is added before the sum is written back, which makes the echo repeat. Only the
    // written copy is shaped, so the caller's spectrum keeps full level.
    dspSpectrumAdd(spectrum, line + read);
    float* copy = line + *position;
    std::copy_n(spectrum, DSP_SPECTRUM, copy);
    shape(copy);
    *position += DSP_SPECTRUM;
    return 0;
}

int dspEchoLevel(float* spectrum, float level, uint32_t durationMs, float* line, uint32_t lineLength,
                 uint32_t* position)
{
    // Level 0 makes the echo inactive instead of writing silent copies.
    return dspEcho(spectrum, durationMs, line, lineLength, position, level != 0.0f,
                   [level](float* copy) { dspSpectrumScale(copy, level); });
}

int dspEchoBands(float* spectrum, const float* gains, uint32_t durationMs, float* line, uint32_t lineLength,
                 uint32_t* position)
{
    return dspEcho(spectrum, durationMs, line, lineLength, position, true,
                   [gains](float* copy) { dspBandGains(copy, gains); });
}

// ---- voice effects ----------------------------------------------------------

void dspEffectInit(VoiceEffect* effect)
{
    *effect = VoiceEffect{};
}

// The effect range [from, to), cut to the bin count.
static void dspEffectRange(const VoiceEffect* effect, int* from, int* to)
{
    // The minimum is taken on unsigned values before the cast, so huge settings cannot turn
    // negative. A start beyond the end gives an empty range.
    uint32_t n = uint32_t(dspBinCountGet());
    *to = int(std::min(effect->FilterMaxFreq, n));
    *from = int(std::min(effect->FilterMinFreq, uint32_t(*to)));
}

void dspEffectBandPass(float* spectrum, const VoiceEffect* effect)
{
    // Limits the unsigned settings to 256 before the cast; dspBandPassRange then applies the
    // current bin count.
    dspBandPassRange(spectrum, int(std::min<uint32_t>(effect->FilterMinFreq, DSP_SPECTRUM)),
                     int(std::min<uint32_t>(effect->FilterMaxFreq, DSP_SPECTRUM)));
}

void dspEffectTone(float* spectrum, VoiceEffect* effect)
{
    if (effect->ToneDuration == 0 || effect->ToneCount == 0 || effect->ToneLevel == 0.0f) {
        return;
    }
    // The corrected start is stored in the effect, which is why it is not const here. The test for
    // a maximum of 0 avoids an unsigned wrap in the subtraction.
    if (effect->ToneMaxFreq > 0 && effect->ToneMinFreq > effect->ToneMaxFreq - 1) {
        effect->ToneMinFreq = effect->ToneMaxFreq - 1;
    }
    // Summed in 64 bits so that duration plus mute cannot overflow.
    uint64_t cycle = uint64_t(effect->ToneDuration) + effect->ToneMute;
    uint32_t k = uint32_t(effect->ClockCount % cycle);
    if (k >= effect->ToneDuration) {
        return;
    }
    // With duration 8, count 4 and bins 10 to 30, clock 5 gives step floor(2.5) = 2 and bin 10 + 2
    // x 20 / 4 = 20. The last step is 3, at bin 25, so the tone stops short of the maximum.
    double step = std::floor(double(k) / double(effect->ToneDuration) * double(effect->ToneCount));
    double bin = std::floor(double(effect->ToneMinFreq) +
                            step * (double(effect->ToneMaxFreq) - double(effect->ToneMinFreq)) /
                                double(effect->ToneCount));
    int from, to;
    dspEffectRange(effect, &from, &to);
    if (bin >= double(from) && bin < double(to)) {
        spectrum[int(bin)] += effect->ToneLevel;
    }
}

void dspEffectBreak(float* spectrum, const VoiceEffect* effect)
{
    if (!dspFires(effect->BreakMaxRate, effect->BreakMaxDur, effect->ClockCount)) {
        return;
    }
    int from, to;
    dspEffectRange(effect, &from, &to);
    std::fill(spectrum + from, spectrum + to, 0.0f);
}

void dspEffectNoise(float* spectrum, const VoiceEffect* effect)
{
    // Leaving early also saves the random draws, so a silent effect does not alter the numbers
    // others receive.
    if (effect->NoiseLevel == 0.0f) {
        return;
    }
    int from, to;
    dspEffectRange(effect, &from, &to);
    dspNoiseAddRange(spectrum, from, to, effect->NoiseLevel);
}

void dspEffectLimit(float* spectrum, const VoiceEffect* effect)
{
    int from, to;
    dspEffectRange(effect, &from, &to);
    dspLimitRange(spectrum, from, to, effect->LimitLevel);
}

void dspEffectScale(float* spectrum, const VoiceEffect* effect)
{
    int from, to;
    dspEffectRange(effect, &from, &to);
    dspRangeGain(spectrum, from, to, effect->ScaleLevel);
}

void dspEffectMix(float* spectrum, const float* source, const VoiceEffect* effect)
{
    int from, to;
    dspEffectRange(effect, &from, &to);
    for (int i = from; i < to; ++i) {
        spectrum[i] += source[i] * effect->ScaleLevel;
    }
}

void dspEffectNoiseFill(float* spectrum, const VoiceEffect* effect)
{
    int from, to;
    dspEffectRange(effect, &from, &to);
    // Unlike dspEffectNoise, a level of 0 is not skipped: the range is then cleared, and random
    // numbers are still drawn.
    dspNoiseFill(spectrum, from, to, effect->NoiseLevel);
}

void dspEffectBreakTest(int32_t* flag, const VoiceEffect* effect)
{
    // Makes its own draws, so its outcome is independent of a dspEffectBreak call for the same
    // block.
    if (dspFires(effect->BreakMaxRate, effect->BreakMaxDur, effect->ClockCount)) {
        *flag = 0;
    }
}

void dspEffectPitchShift(float* spectrum, const VoiceEffect* effect)
{
    int from, to;
    dspEffectRange(effect, &from, &to);
    dspPitchShiftRange(spectrum, effect->PitchShift, from, to);
}

int dspEffectBandGains(float* spectrum, const VoiceEffect* effect)
{
    if (!effect->bandGains) {
        return -1;
    }
    int from, to;
    dspEffectRange(effect, &from, &to);
    // The bands stay tied to the fixed octave edges, not to the start of the range, so gains[0]
    // matters only if the range includes bin 0.
    dspBandGainsRange(spectrum, effect->bandGains, from, to);
    return 0;
}
