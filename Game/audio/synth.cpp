/*
 * Builds time samples from spectra and turns them into 16-bit PCM. synthBlockByType picks a
 * transform size and hands the matching tables to synthWindowedInverse, which runs
 * synthInverseCore on both sub-blocks and joins the results through the caller's overlap store.
 * The core does its main work in fftRun. Blocks of one output side must come in order with the
 * same store, since each call completes samples that the previous one began.
 */
#include "audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int SYNTH_SIZES = 3;               // transform sizes 128, 256, 512
// A transform of size N needs an FFT of N/4 points, so 512 gives 128.
constexpr int FFT_MAX = SYNTH_OVERLAP / 4;   // largest FFT length

// Windows, twiddles and FFT roots, built once on first use.
struct SynthTables {
    // Rows are as long as the largest size needs; a smaller size fills and uses only the start of
    // its row.
    float window[SYNTH_SIZES][SYNTH_OVERLAP];
    float twiddles[SYNTH_SIZES][SYNTH_OVERLAP / 2];
    float rootReal[FFT_MAX / 2];             // e^(-2 pi i k / FFT_MAX)
    float rootImaginary[FFT_MAX / 2];
};

// The language runs this initialiser once, even with several threads. It must not call synthWindow
// or synthTwiddles, which would enter the unfinished initialisation again.
const SynthTables& synthTables()
{
    static const SynthTables tables = [] {
        SynthTables t{};
        for (int s = 0; s < SYNTH_SIZES; ++s) {
            int n = 128 << s;
            for (int i = 0; i < n; ++i) {
                // The squares of entries i and i + n/2 add up to 1, which lets the overlapped
                // halves sum to an even level.
                t.window[s][i] = float(std::sin(double(i) * std::numbers::pi / n));
            }
            synthTwiddleInit(t.twiddles[s], n);
        }
        // Half a turn of roots is enough, because the butterflies in fftRun use no index of
        // FFT_MAX / 2 or above.
        for (int k = 0; k < FFT_MAX / 2; ++k) {
            double angle = -2.0 * std::numbers::pi * k / FFT_MAX;
            t.rootReal[k] = float(std::cos(angle));
            t.rootImaginary[k] = float(std::sin(angle));
        }
        return t;
    }();
    return tables;
}

int synthSizeIndex(int n)
{
    // Any size other than 128 and 256 selects the row for 512.
    return n == 128 ? 0 : n == 256 ? 1 : 2;
}

} // namespace

void synthTwiddleInit(float* table, int n)
{
    int quarter = n / 4;
    for (int i = 0; i < quarter; ++i) {
        double theta = 2.0 * std::numbers::pi * (i + 0.125) / n;
        table[i] = float(std::sin(theta));
        table[quarter + i] = float(std::cos(theta));
    }
}

const float* synthWindow(int n)
{
    return synthTables().window[synthSizeIndex(n)];
}

const float* synthTwiddles(int n)
{
    return synthTables().twiddles[synthSizeIndex(n)];
}

// Radix-2 decimation in time for powers of two up to FFT_MAX; any other
// length is transformed directly.
void fftRun(int n, const float* inputReal, const float* inputImaginary, float* outputReal, float* outputImaginary)
{
    bool radix2 = n > 0 && (n & (n - 1)) == 0 && n <= FFT_MAX;
    if (!radix2) {
        for (int j = 0; j < n; ++j) {
            double re = 0.0, im = 0.0;
            for (int k = 0; k < n; ++k) {
                // Reducing j * k modulo n keeps the angle within one turn and so precise; the
                // 64-bit product cannot overflow.
                double angle = -2.0 * std::numbers::pi * double(int64_t(j) * k % n) / n;
                re += inputReal[k] * std::cos(angle) - inputImaginary[k] * std::sin(angle);
                im += inputReal[k] * std::sin(angle) + inputImaginary[k] * std::cos(angle);
            }
            outputReal[j] = float(re);
            outputImaginary[j] = float(im);
        }
        return;
    }
    int bits = 0;
    while ((1 << bits) < n) {
        ++bits;
    }
    for (int i = 0; i < n; ++i) {
        int reversed = 0;
        for (int b = 0; b < bits; ++b) {
            // Mirrors the index bits: with n 8, input 3 (011) goes to slot 6 (110). The
            // butterflies below then work in place.
            reversed |= ((i >> b) & 1) << (bits - 1 - b);
        }
        outputReal[reversed] = inputReal[i];
        outputImaginary[reversed] = inputImaginary[i];
    }
    const SynthTables& t = synthTables();
    for (int span = 1; span < n; span *= 2) {
        // The roots are stored for FFT_MAX points, so shorter spans step through them: span 1 has
        // stride 64, span 64 has stride 1.
        int stride = FFT_MAX / (2 * span);
        for (int start = 0; start < n; start += 2 * span) {
            for (int k = 0; k < span; ++k) {
                float wr = t.rootReal[k * stride];
                float wi = t.rootImaginary[k * stride];
                int a = start + k, b = a + span;
                float br = outputReal[b] * wr - outputImaginary[b] * wi;
                float bi = outputReal[b] * wi + outputImaginary[b] * wr;
                // Slot b is written first because it needs the old value of slot a.
                outputReal[b] = outputReal[a] - br;
                outputImaginary[b] = outputImaginary[a] - bi;
                outputReal[a] += br;
                outputImaginary[a] += bi;
            }
        }
    }
}

void synthInverseCore(const float* coefficients, float* output, const float* twiddles, int n)
{
    int quarter = n / 4, half = n / 2;
    // Together with the factor 0.5 on the coefficients this gives the overall 4 / sqrt(N).
    float scale = float(8.0 / std::sqrt(double(n)));
    float zr[FFT_MAX] = {}, zi[FFT_MAX] = {}, fr[FFT_MAX], fi[FFT_MAX];
    for (int c = 0; c < quarter; ++c) {
        float s = twiddles[c], co = twiddles[quarter + c];
        float d = coefficients[2 * c] * 0.5f;
        // Pairs even coefficients from the front with odd ones from the back: for n 128, 0 with
        // 63, 2 with 61, up to 62 with 1.
        float e = coefficients[half - 1 - 2 * c] * 0.5f;
        zr[c] = d * co + e * s;
        zi[c] = e * co - d * s;
    }
    fftRun(quarter, zr, zi, fr, fi);
    float y[SYNTH_OVERLAP];
    for (int c = 0; c < quarter; ++c) {
        float s = twiddles[c], co = twiddles[quarter + c];
        y[2 * c] = (fr[c] * co + fi[c] * s) * scale;
        y[half + 2 * c] = (fi[c] * co - fr[c] * s) * scale;
    }
    for (int j = 1; j < n; j += 2) {
        // The loop above filled just the even slots. Each odd slot is the negated mirror of an
        // even one: for n 128, y[1] is -y[126].
        y[j] = -y[n - 1 - j];
    }
    for (int k = 0; k < n; ++k) {
        // Shifts the result by a quarter, negating the part that wraps: for n 128, output[0] is
        // y[32] and output[96] is -y[0].
        output[k] = k < 3 * quarter ? y[k + quarter] : -y[k - 3 * quarter];
    }
}

void synthWindowedInverse(const float* spectrum1, const float* spectrum2, float* output, float* overlap,
                          const float* twiddles, const float* window, int n)
{
    int half = n / 2;
    // The first half of the old store is already finished and becomes output as it is. The copy
    // also frees the store for the second transform.
    std::copy_n(overlap, SYNTH_OVERLAP, output);
    float a[SYNTH_OVERLAP];
    synthInverseCore(spectrum1, a, twiddles, n);
    synthInverseCore(spectrum2, overlap, twiddles, n);
    for (int k = 0; k < half; ++k) {
        output[half + k] = a[k] * window[k] + output[half + k] * window[half + k];
        // Leaves finished samples in the store's first half, while its second half stays
        // unwindowed until the next call applies the falling window.
        overlap[k] = overlap[k] * window[k] + a[half + k] * window[half + k];
    }
}

int synthBlockByType(const float* spectrum1, const float* spectrum2, float* output, float* overlap, int type,
                     int divisor)
{
    if (type == 0) {
        std::fill_n(overlap, SYNTH_OVERLAP, 0.0f);
        return 0;
    }
    int n, repeat;
    if (divisor == 4) {
        n = 128, repeat = 1;
    } else if (divisor == 2) {
        n = type == 4 ? 128 : 256, repeat = type == 4 ? 2 : 1;
    } else {
        n = type == 4 ? 128 : type == 2 ? 256 : 512;
        repeat = SYNTH_OVERLAP / n;
    }
    float produced[SYNTH_OVERLAP];
    // Repeated samples need a separate buffer, as spreading them within output would overwrite
    // samples not yet read.
    synthWindowedInverse(spectrum1, spectrum2, repeat == 1 ? output : produced, overlap, synthTwiddles(n),
                         synthWindow(n), n);
    if (repeat > 1) {
        for (int j = 0; j < n * repeat; ++j) {
            output[j] = produced[j / repeat];
        }
    }
    return 0;
}

static int16_t synthSample(float value)
{
    // Written as a negation so that NaN enters this branch too and yields 0.
    if (!(value > -32768.0f)) {
        return value < 0.0f ? int16_t(-32768) : int16_t(0);
    }
    if (value >= 32767.0f) {
        return 32767;
    }
    return int16_t(std::nearbyint(value));
}

int synthToPcm16(const float* left, const float* right, int channels, int16_t* out1, int count1, int16_t* out2,
                 int count2)
{
    int total = std::max(count1, 0) + std::max(count2, 0);
    // Rounds up to whole frames: 1023 samples need 512 frames and pass, 1025 need 513 and are
    // refused.
    if ((total + 1) / 2 > SYNTH_MAX_FRAMES) {
        return -1;
    }
    for (int j = 0; j < total; ++j) {
        int frame = j / 2;
        float value = (j & 1) && channels == 2 ? right[frame] : left[frame];
        int16_t sample = synthSample(value);
        // The split may fall inside a frame: with count1 3, the second sample of frame 1 becomes
        // out2[0].
        if (j < count1) {
            out1[j] = sample;
        } else {
            out2[j - count1] = sample;
        }
    }
    return 0;
}
