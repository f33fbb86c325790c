// Cost of mixing one output block with 1, 8 and 32 channels playing, and
// with 32 channels beside two stereo streams.  The
// "share" counter is the time of one block's mix as a share of the block's
// own duration (256 frames at 22050 Hz), printed with an SI prefix: "940u"
// (0.00094) means the mix takes 0.094 per cent of real time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "audio/dspenc.h"
#include "audio/mixer.h"
#include "audio/sound.h"
#include "audio/soundstream.h"
#include "core/mem.h"

// Times mixerblockmix on synthetic looping sounds, first on sound channels alone and then with two
// streams beside them. Each benchmark encodes its sounds, registers them as a bank, marks sound as
// started, configures the channels and only then starts playing. The heap, soundStarted and the
// channel table are global, so each run clears the flag and frees its channels before it releases
// the bank.
static void* benchHeapGrow(size_t bytes)
{
    return std::malloc(bytes);
}

static void BM_MixBlock(benchmark::State& state)
{
    // Function statics are initialised once, although the library enters this function several
    // times, for each argument and while it settles the iteration count.
    static void* heap = std::malloc(16u << 20);
    static const int ready = memHeapInit(heap, 16u << 20, benchHeapGrow);
    (void)ready;
    const int channels = int(state.range(0));

    std::vector<float> samples(22050);
    std::vector<DspencBankEntry> entries(3);
    for (int e = 0; e < 3; ++e) {
        for (size_t i = 0; i < samples.size(); ++i) {
            // The main sine advances 0.1, 0.3 or 0.5 radians per sample for e = 0, 1, 2, so the
            // three sounds differ; the peak stays within 3,500, well inside the 16-bit range.
            samples[i] = float(3000.0 * std::sin(double(i) * (0.1 + 0.2 * e)) + 500.0 * std::sin(double(i) * 1.3));
        }
        entries[e].sound = dspencEncode(samples.data(), samples.size(), 128, 0);
        // Looping keeps every channel busy however many blocks the library asks for; a sound that
        // ended would make later blocks cheaper.
        entries[e].looping = true;
        entries[e].loopEndBlock = entries[e].sound.blocks;
    }
    std::vector<uint8_t> bytes = dspencBankBuild(1, entries);
    SoundBank bank;
    soundbankregister(&bank, bytes.data(), bytes.size());
    soundStarted.store(1);
    soundchannelconfigset(32, 0);
    mixerqualityset(0);
    for (int c = 0; c < channels; ++c) {
        float eq[DSP_BANDS] = {1, 1, 0.8f, 1, 1.2f, 1, 1, 1, 1};
        // Channels cycle through the three sounds with varied settings: c = 4 plays sound 1 with
        // 1.0 and -50, c = 5 plays sound 2 with 1.1 and -40.
        soundbankplay(&bank, c % 3, nullptr, eq, c % 2 ? 1.1f : 1.0f, int16_t(c * 10 - 90), 101, 200, 0, 0, 0);
    }
    int16_t pcm[MIXER_BLOCK_SAMPLES];
    for (auto _ : state) {
        mixerblockmix(pcm, MIXER_BLOCK_SAMPLES, nullptr, 0);
        benchmark::DoNotOptimize(pcm);
    }
    const double blockSeconds = double(MIXER_BLOCK_FRAMES) / 22050.0;
    // The rate is block time mixed per second of running time, and kInvert turns it into running
    // time per block time. A block lasts 256 / 22050 s = 11.61 ms, so a mix of 11.61 us gives
    // 0.001.
    state.counters["share"] = benchmark::Counter(double(state.iterations()) * blockSeconds,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The channels play sounds of this bank, so they are freed before it is released, and the next
    // run starts with an empty table.
    for (int c = 0; c < SOUND_CHANNELS; ++c) {
        if (soundChannels[c].status != SOUND_FREE) {
            soundchannelfree(c);
        }
    }
    soundStarted.store(0);
    soundbankrelease(&bank);
}
BENCHMARK(BM_MixBlock)->Arg(1)->Arg(8)->Arg(32);

// The same with 32 channels and two stereo streams playing beside them (the
// reader filling their rings by hand between blocks, as its thread would).
// The goal is under 2 % of a block.
static void BM_MixBlockWithStreams(benchmark::State& state)
{
    static void* heap = std::malloc(16u << 20);
    static const int ready = memHeapInit(heap, 16u << 20, benchHeapGrow);
    (void)ready;
    std::vector<float> left(22050), right(22050);
    for (size_t i = 0; i < left.size(); ++i) {
        left[i] = float(3000.0 * std::sin(double(i) * 0.13) + 700.0 * std::sin(double(i) * 0.9));
        right[i] = float(3000.0 * std::sin(double(i) * 0.21) + 700.0 * std::sin(double(i) * 1.7));
    }
    const DspencSound l = dspencEncode(left.data(), left.size(), 128, 160);
    const DspencSound r = dspencEncode(right.data(), right.size(), 128, 160);
    std::vector<uint8_t> file;
    std::vector<uint32_t> offsets;
    dspencStreamBuild(1, true, {{dspencInterleave(l, r), 1280, 2, ""}}, &file, &offsets);
    SoundStreamFile source;
    // The stream reads straight from the vector's memory, so file must not be resized or destroyed
    // before the fclose below.
    source.stream = fmemopen(file.data(), file.size(), "rb");
    source.size = file.size();

    std::vector<DspencBankEntry> entries(3);
    for (int e = 0; e < 3; ++e) {
        for (size_t i = 0; i < left.size(); ++i) {
            // left serves again as scratch space here; the stream's copy of it is already encoded
            // in l.
            left[i] = float(3000.0 * std::sin(double(i) * (0.1 + 0.2 * e)) + 500.0 * std::sin(double(i) * 1.3));
        }
        entries[e].sound = dspencEncode(left.data(), left.size(), 128, 0);
        entries[e].looping = true;
        entries[e].loopEndBlock = entries[e].sound.blocks;
    }
    std::vector<uint8_t> bytes = dspencBankBuild(1, entries);
    SoundBank bank;
    soundbankregister(&bank, bytes.data(), bytes.size());
    soundStarted.store(1);
    soundchannelconfigset(32, 0);
    mixerqualityset(0);
    for (int c = 0; c < 32; ++c) {
        soundbankplay(&bank, c % 3, nullptr, nullptr, c % 2 ? 1.1f : 1.0f, int16_t(c * 5 - 80), 101, 200, 0, 0, 0);
    }
    soundStreamReaderManual = true;
    uint32_t ringBytes, workBytes;
    // This call reports the buffer sizes, so it has to come before the rings and the work area are
    // allocated. Both stay owned by this function.
    soundstreamcountset(2, &ringBytes, &workBytes);
    std::vector<uint8_t> rings[2] = {std::vector<uint8_t>(ringBytes), std::vector<uint8_t>(ringBytes)};
    std::vector<uint8_t> work(workBytes);
    soundstreamlayout(work.data(), workBytes);
    for (auto& ring : rings) {
        const SoundHandle handle = soundstreamslotassign(ring.data(), ringBytes, 1280);
        SoundStreamItemSpec item;
        // Repeating keeps the one second of material playing for the whole run. Both slots read
        // the same file from the same offset.
        item.flags = SOUND_STREAM_FILE | SOUND_STREAM_REPEAT;
        item.file = &source;
        item.offset = offsets[0];
        item.channels = 2;
        // The channel count and block size match those given to dspencStreamBuild, and the slot
        // was assigned with the same 1280.
        item.blockBits = 1280;
        soundstreamenqueue(handle, item, 0);
    }
    int16_t pcm[MIXER_BLOCK_SAMPLES];
    for (auto _ : state) {
        // The refill runs inside the timed loop, so share covers the reader's work as well as the
        // mix.
        soundstreamreaderpass();
        mixerblockmix(pcm, MIXER_BLOCK_SAMPLES, nullptr, 0);
        benchmark::DoNotOptimize(pcm);
    }
    const double blockSeconds = double(MIXER_BLOCK_FRAMES) / 22050.0;
    state.counters["share"] = benchmark::Counter(double(state.iterations()) * blockSeconds,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    soundStarted.store(0);
    // The reader is joined before the file is closed and the rings go out of scope, so that
    // nothing reads them afterwards.
    soundstreamreaderjoin();
    soundStreamReaderManual = false;
    std::fclose(source.stream);
    for (int c = 0; c < SOUND_CHANNELS; ++c) {
        if (soundChannels[c].status != SOUND_FREE) {
            soundchannelfree(c);
        }
    }
    soundbankrelease(&bank);
}
BENCHMARK(BM_MixBlockWithStreams);
