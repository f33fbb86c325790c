// Registers arbitrary bytes as a sound bank and, when they are accepted,
// plays the first entries through the mixer for a few blocks, so every
// offset the bank names is decoded from.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "audio/mixer.h"
#include "audio/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy, so reads past the bank's own bytes are caught.
    std::vector<uint8_t> bytes(data, data + size);
    SoundBank bank;
    if (soundbankregister(&bank, bytes.data(), bytes.size()) < 0) {
        if (bank.count != 0 || bank.entries) {
            std::abort();
        }
        return 0;
    }
    soundStarted.store(1);
    for (uint32_t i = 0; i < bank.count && i < 3; ++i) {
        soundbankplay(&bank, int32_t(i), nullptr, nullptr, i == 1 ? 0.7f : -1.0f, int16_t(i * 60), 101, -1,
                      int32_t(i & 1), 0, 0);
    }
    int16_t pcm[MIXER_BLOCK_SAMPLES];
    for (int b = 0; b < 6; ++b) {
        mixerblockmix(pcm, MIXER_BLOCK_SAMPLES / 2, pcm + MIXER_BLOCK_SAMPLES / 2, MIXER_BLOCK_SAMPLES / 2);
    }
    for (int32_t c = 0; c < SOUND_CHANNELS; ++c) {
        if (soundChannels[c].status != SOUND_FREE) {
            soundchannelfree(c);
        }
        soundchannelclear(c);
    }
    soundStarted.store(0);
    soundbankrelease(&bank);
    return 0;
}
