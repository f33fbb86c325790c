// Arbitrary bytes as the sentence table, and as the phrase table behind a
// fixed small sentence table: a refused pair leaves no tables; a loaded one
// answers every lookup with parts that were recorded.
#include <cstdint>
#include <cstring>
#include <vector>

#include "audio/speech.h"

static void fuzzLookups()
{
    for (int32_t actor = -1; actor <= SPEECH_SPEAKERS; ++actor) {
        for (int32_t event = 0; event < 8; ++event) {
            for (int32_t round = 0; round < 20; ++round) {
                const uint32_t* offsets = nullptr;
                const int32_t parts = speechPhraseLookup(actor, event, round % 3 - 1, round % 4 - 1, &offsets);
                for (int32_t k = 0; k < parts; ++k) {
                    if (offsets[k] == SPEECH_PART_MISSING) {
                        __builtin_trap();
                    }
                }
            }
            (void)speechPriority(actor, event);
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A fixed phrase table of eight entries of four words (one part each).
    std::vector<uint8_t> phrase(12 + 8 * 16, 0);
    phrase[8] = 4;
    for (size_t k = 0; k < 8; ++k) {
        phrase[12 + k * 16 + 8] = 1;
    }
    if (speechTablesSet(data, size, phrase.data(), phrase.size())) {
        fuzzLookups();
    } else if (speechTablesLoaded()) {
        __builtin_trap();
    }
    // The same bytes as a phrase table behind a sentence table of one actor
    // and eight events whose cells come from the input's first bytes.
    std::vector<uint8_t> sentence(22 + 8 * 8, 0);
    sentence[8] = 4;
    sentence[10] = 8;
    sentence[12] = 1;
    if (size > 0) {
        std::memcpy(sentence.data() + 22, data, size < 64 ? size : 64);
    }
    if (speechTablesSet(sentence.data(), sentence.size(), data, size)) {
        fuzzLookups();
    }
    speechTablesRelease();
    return 0;
}
