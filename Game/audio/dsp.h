// Coded spectral blocks and the spectral toolkit of the mixer.
//
// Every sound is stored as a run of coded blocks; a block holds the spectral
// coefficients of two consecutive sub-blocks (two transform frames of the
// synthesis).  A spectrum is 256 floats of which the first dspBinCount are
// used; bin k stands for k x 22050 / 256 = k x 86.13 Hz.
//
// Coded block layout (bit fields little-endian: the field at bit offset b
// starts at bit b mod 8 of byte b / 8, counted from the least significant
// bit, and runs upwards; signed fields are sign and magnitude, the top bit of
// the field being the sign).  Reading stops wherever the bit position reaches
// the block's bit count or DSP_BLOCK_MAX_BITS.
//   bits 0-1   flags: bit 0 clears the unpacker state before the block,
//              bit 1 makes sub-block 2 a copy of sub-block 1
//   bits 2-4   D, width of band deltas       bits 5-6  E, width of step values
//   bits 7-10  F, width of coefficient deltas
//   then       band list (only when D and E are nonzero): up to 26 entries of
//              a D-bit delta (0 ends the list, except in the first entry) added
//              to the band number, then an E-bit step index for every bin of
//              that quantiser band; a band number above 25 ends the list;
//   then       coefficient list 1 and, unless flag bit 1, list 2 (only when F is
//              nonzero): up to 256 entries of an F-bit delta (0 ends the list,
//              except in the first entry) added to the bin number (8 bits,
//              wrapping), then a signed field of s + 2 bits, s being the bin's
//              step index; the coefficient is value x Q[s] for s < 6 and bins
//              below the bin count, nothing otherwise.
// The unpacker state (256 step indices, one per bin) persists from block to
// block and belongs to the caller.
//
// The toolkit's random and square-root sources are set up by the mixer
// before its output thread starts; every other operation runs on the mixer's
// output thread (or in a test's single thread).
#pragma once
#include <cstdint>

constexpr int DSP_SPECTRUM = 256;          // floats of one spectrum
constexpr int DSP_BLOCK_MAX_BYTES = 260;   // largest coded block
constexpr int DSP_BLOCK_MAX_BITS = 2080;
constexpr int DSP_BANDS = 9;               // octave bands of every equaliser
constexpr int DSP_QBANDS = 26;             // quantiser bands of the coded format
constexpr int DSP_STEPS = 6;               // step indices that carry a coefficient

// Bins of the octave bands: band b covers dspBandEdge[b] .. dspBandEdge[b+1]-1.
extern const int dspBandEdge[DSP_BANDS + 1];
// Bins of the quantiser bands: band j covers dspQuantEdge[j] .. dspQuantEdge[j+1]-1.
extern const int dspQuantEdge[DSP_QBANDS + 1];
// Dequantisation step of each step index: 10^(s+1) / (2^(s+1) - 1), so that
// the s + 1 magnitude bits of a step index s reach up to 10^(s+1).
extern const float dspQuant[DSP_STEPS];

// A voice treatment; the field names are the keys of the effect scripts.
struct VoiceEffect {
    uint32_t ClockCount = 0;     // block clock; the mixer adds one after every block it ran
    uint32_t FilterMinFreq = 0;  // first bin of the effect range
    uint32_t FilterMaxFreq = 255; // end of the effect range (exclusive), cut to dspBinCount
    uint32_t ToneMinFreq = 0;
    uint32_t ToneMaxFreq = 0;
    uint32_t ToneDuration = 0;   // blocks of tone per cycle
    uint32_t ToneMute = 0;       // blocks of silence per cycle
    uint32_t ToneCount = 0;      // tone steps per cycle
    uint32_t BreakMaxRate = 0;   // dropout firing parameters
    uint32_t BreakMaxDur = 0;
    uint32_t QNoiseMaxRate = 0;  // coded-data noise firing parameters
    uint32_t QNoiseMaxDur = 0;
    float ScaleLevel = 1.0f;
    float NoiseLevel = 0.0f;     // Gaussian noise level
    float ToneLevel = 0.0f;      // amplitude added by the tone
    float LimitLevel = 1.0f;     // clipping level as a fraction of 32767 (1 = off)
    float PitchShift = 1.0f;
    const float* bandGains = nullptr; // 9 band gains of the range, or none
};

using DspRandomFn = uint32_t (*)(int stream);
using DspSqrtFn = double (*)(double value);

// ---- set-up ---------------------------------------------------------------
// The random source and the argument passed to it (by default the C library's
// generator); the square-root source (by default the exact one).
void dspRandomSourceSet(DspRandomFn source, int stream);
void dspSqrtSourceSet(DspSqrtFn source);
// Bins processed by every operation; values above 256 become 256, below 0 become 0.
void dspBinCountSet(int bins);
int dspBinCountGet();
// A Gaussian random number of mean 0 and deviation 1 (polar method).
float dspGaussNoise();
// The C library's generator as a random source (the argument is unused).
uint32_t dspDefaultRandom(int stream);

// ---- coded blocks ---------------------------------------------------------
// Field readers: width bits (1..25) at bitOffset of data, which holds
// dataBytes bytes; bits beyond the data read as 0.
uint32_t dspBits(int width, uint32_t bitOffset, const uint8_t* data, uint32_t dataBytes);
int32_t dspBitsSigned(int width, uint32_t bitOffset, const uint8_t* data, uint32_t dataBytes);
// Clears both spectra (256 floats each) and unpacks one block of blockBits
// bits from block (bufferBytes bytes readable) into them, decoding bins below
// bins only.  Always 0.
int dspBlockUnpack(const uint8_t* block, float* spectrum1, float* spectrum2, uint8_t* state,
                   uint32_t bufferBytes, uint32_t blockBits, int bins);
// Coded-data noise: when the effect's firing rule fires, overwrites the
// block's min(blockBits / 8, 260) bytes with random garbage.
void dspBreakupApply(uint8_t* block, uint32_t blockBits, VoiceEffect* effect);

// ---- spectrum operations (first dspBinCount bins) --------------------------
void dspAddScaled(float* target, const float* source, float factor);
void dspSpectrumAdd(float* target, const float* source);
void dspSpectrumScale(float* spectrum, float factor);
// Gain 0 clears an octave band, gain 1 leaves it, any other gain multiplies it.
void dspBandGains(float* spectrum, const float* gains);
// new[i] = old interpolated at i x factor (0 at or beyond the bin count).
void dspPitchShift(float* spectrum, float factor);
// target x source in the bins where target is nonzero (0 where source is 0).
void dspSpectrumMultiply(float* target, const float* source);
// Each bin takes the source value where the source's magnitude is larger.
void dspSpectrumMax(float* target, const float* source);
// Clears the bins below lower and from upper on.
void dspBandPassRange(float* spectrum, int lower, int upper);
// Adds dspGaussNoise() x level to each bin of [from, to), cut to the bin count.
void dspNoiseAddRange(float* spectrum, int from, int to, float level);
// Clears the spectrum, then fills [from, to) with dspGaussNoise() x level.
void dspNoiseFillRange(float* spectrum, int from, int to, float level);
// new[k] = old[k + shift], zeros moving in: a positive shift moves the
// spectrum down, a negative one up.
void dspBinShift(float* spectrum, int shift);
// The spectrum becomes the mean of itself and previous (256 floats), and its
// input becomes the new previous.  Without a spectrum: clears previous.
void dspSmoothWithPrevious(float* spectrum, float* previous);
// Clears the bins whose magnitude is below level x 32767.
void dspNoiseGate(float* spectrum, float level);
// The voice effects' limiter over every bin with the given level.
void dspLimit(float* spectrum, float level);
// Spectral echoes through a delay line of lineLength floats (a multiple of
// 256 is used) and a write position.  Without a spectrum: clears the line
// and the position (-1 when the line is shorter than 256).  Otherwise the
// spectrum gains the line's copy from durationMs ago (at most the line's
// length), and the result, scaled by level or shaped by the band gains,
// is written back as the next copy.  0 or -1.
int dspEchoLevel(float* spectrum, float level, uint32_t durationMs, float* line, uint32_t lineLength,
                 uint32_t* position);
int dspEchoBands(float* spectrum, const float* gains, uint32_t durationMs, float* line,
                 uint32_t lineLength, uint32_t* position);

// ---- voice effects (inside the effect's range) ----------------------------
void dspEffectInit(VoiceEffect* effect);
void dspEffectBandPass(float* spectrum, const VoiceEffect* effect);
// A tone climbing in ToneCount steps from ToneMinFreq towards ToneMaxFreq over
// ToneDuration blocks, then ToneMute blocks of silence, repeating.
void dspEffectTone(float* spectrum, VoiceEffect* effect);
// Random dropout of the range, more frequent the longer the effect runs.
void dspEffectBreak(float* spectrum, const VoiceEffect* effect);
void dspEffectNoise(float* spectrum, const VoiceEffect* effect);
// Clips to +-LimitLevel x 32767, then raises the level by 1 / (3 x LimitLevel) when above 1.
void dspEffectLimit(float* spectrum, const VoiceEffect* effect);
// Scales the range by ScaleLevel.
void dspEffectScale(float* spectrum, const VoiceEffect* effect);
// Adds source x ScaleLevel into the range.
void dspEffectMix(float* spectrum, const float* source, const VoiceEffect* effect);
// Clears the range and fills it with dspGaussNoise() x NoiseLevel.
void dspEffectNoiseFill(float* spectrum, const VoiceEffect* effect);
// Sets *flag to 0 when the dropout rule fires (BreakMaxRate, BreakMaxDur);
// leaves it otherwise.
void dspEffectBreakTest(int32_t* flag, const VoiceEffect* effect);
// dspPitchShift with factor PitchShift, changing the bins of the range only
// (they read the spectrum at i x PitchShift anywhere below the bin count).
void dspEffectPitchShift(float* spectrum, const VoiceEffect* effect);
// The effect's band gains, inside the range only; 0, or -1 without a table.
int dspEffectBandGains(float* spectrum, const VoiceEffect* effect);
