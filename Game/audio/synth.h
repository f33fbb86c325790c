// Spectral synthesis: turns the summed spectra of one output side into time
// samples and 16-bit PCM.
//
// Each block carries two sub-blocks of N/2 coefficients.  Each sub-block goes
// through an inverse modified discrete cosine transform of size N
//   out[m] = 4 / sqrt(N) x sum_k X[k] cos(2 pi / N (m + N/4 + 1/2)(k + 1/2)),
// computed through a complex FFT of N/4 points, is shaped by the sine window
// w[i] = sin(i pi / N) and overlap-added by half with its neighbours, so one
// call yields N samples that lag the input by half a transform.  The tables
// are built on first use and never change; the overlap store belongs to the
// caller (one per output side, SYNTH_OVERLAP floats).
#pragma once
#include <cstdint>

constexpr int SYNTH_OVERLAP = 512;   // floats of an overlap store and of an output buffer
constexpr int SYNTH_MAX_FRAMES = 512;

// Type 0: clears the overlap store; returns 0.  Otherwise synthesises one
// block of the two spectra into output (SYNTH_OVERLAP floats), by type (the
// mixer's quality, 2 high or 4 low) and divisor (the output rate divisor):
//   divisor 4: N 128, 128 samples;  divisor 2: type 4 gives N 128 with every
//   sample written twice, any other type N 256;  other divisors: type 4 N 128
//   four times, type 2 N 256 twice, any other type N 512.  Returns 0.
int synthBlockByType(const float* spectrum1, const float* spectrum2, float* output, float* overlap, int type,
                     int divisor);
// Transforms two sub-blocks of N/2 coefficients into N samples of output
// (which must hold SYNTH_OVERLAP floats), carrying the overlap store.
void synthWindowedInverse(const float* spectrum1, const float* spectrum2, float* output, float* overlap,
                          const float* twiddles, const float* window, int n);
// The inverse transform of N/2 coefficients into N samples (N 128, 256 or 512).
void synthInverseCore(const float* coefficients, float* output, const float* twiddles, int n);
// Fills a twiddle table of N/2 floats: sin(t_i) then cos(t_i), t_i = 2 pi (i + 1/8) / N, i < N/4.
void synthTwiddleInit(float* table, int n);
// The sine window and the twiddle table of a transform size (128, 256 or 512).
const float* synthWindow(int n);
const float* synthTwiddles(int n);
// Converts frames to interleaved 16-bit PCM, rounded to nearest (ties to even)
// and saturated: with 2 channels left and right, with 1 the left value twice.
// The first count1 samples go to out1, the next count2 to out2.  0, or -1
// (nothing written) when more than SYNTH_MAX_FRAMES frames would be read.
int synthToPcm16(const float* left, const float* right, int channels, int16_t* out1, int count1, int16_t* out2,
                 int count2);
// Unscaled forward complex DFT (kernel e^(-2 pi i jk / n)) of n points, out of place.
void fftRun(int n, const float* inputReal, const float* inputImaginary, float* outputReal,
            float* outputImaginary);
