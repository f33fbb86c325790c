// The sentence and phrase tables: which recorded groups and variations a
// line of an actor has, their priority, and the voice-file offsets of their
// parts; the automatic group order, kept inside the loaded phrase table.
#include <algorithm>
#include <utility>
#include <vector>

#include "audio/speech.h"
#include "core/lebytes.h"
#include "core/rng.h"

namespace {

// Sentence table: 16-bit words; the head, then the cells from word 11.
constexpr size_t SENTENCE_HEAD_WORDS = 11;
constexpr size_t SENTENCE_CELL_MIN_WORDS = 4;
constexpr size_t SENTENCE_BLOCK_BITS_WORD = 7;
// Phrase table: 32-bit words; entries from word 3, each at least the three
// words before its offsets.
constexpr size_t PHRASE_HEAD_WORDS = 3;
constexpr size_t PHRASE_ENTRY_MIN_WORDS = 3;
// A shuffle orders at most this many groups.
constexpr int32_t SPEECH_SHUFFLE_GROUPS = 16;
// The random stream of speech variations and group orders.
constexpr int SPEECH_VARIATION_STREAM = 12;
// The two events that go through their groups strictly in turn.
constexpr int32_t SPEECH_IN_TURN_EVENTS[2] = {375, 749};

struct SpeechCell {
    uint16_t priority;
    int32_t groups;
    int32_t variations;
    int32_t firstPhrase;
};

// Per program, from start-up to shutdown (empty when not loaded).
std::vector<uint16_t> speechSentence;
std::vector<uint32_t> speechPhrase;
size_t speechCellWords = 0;
int32_t speechEventsPerActor = 0;
int32_t speechActors = 0;
size_t speechPhraseWords = 0;
int32_t speechInTurn[2] = {};

// The cell of (actor, event), false when the tables have none.
bool speechCellGet(int32_t actor, int32_t event, SpeechCell* cell)
{
    if (speechSentence.empty() || actor < 0 || actor >= speechActors || event < 0 ||
        event >= speechEventsPerActor) {
        return false;
    }
    const size_t at = SENTENCE_HEAD_WORDS + (size_t(actor) * size_t(speechEventsPerActor) + size_t(event)) *
                                                speechCellWords;
    *cell = {speechSentence[at], speechSentence[at + 1], speechSentence[at + 2], speechSentence[at + 3]};
    return true;
}

size_t speechPhraseEntries()
{
    return speechPhrase.empty() ? 0 : (speechPhrase.size() - PHRASE_HEAD_WORDS) / speechPhraseWords;
}

uint32_t* speechPhraseEntry(size_t phrase)
{
    return &speechPhrase[PHRASE_HEAD_WORDS + phrase * speechPhraseWords];
}

// A new automatic order of the first entry's groups (group g's entry lies g
// strides after it): neighbours trade places at random, a heavier group
// tending to move forward; the order's group numbers + 1, four bits each,
// the first in the low bits.
uint32_t speechGroupShuffle(int32_t groups, const uint32_t* first, size_t stride)
{
    const int32_t count = std::min(groups, SPEECH_SHUFFLE_GROUPS);
    int32_t order[SPEECH_SHUFFLE_GROUPS];
    uint8_t weight[SPEECH_SHUFFLE_GROUPS];
    uint8_t before = 0;
    for (int32_t g = 0; g < count; ++g) {
        const uint8_t sum = uint8_t(first[size_t(g) * stride + 1]);
        order[g] = g;
        weight[g] = uint8_t(sum - before);
        before = sum;
    }
    for (int32_t k = 0; k < count - 1; ++k) {
        const int32_t i = int32_t(rngNext(SPEECH_VARIATION_STREAM) % uint32_t(count - 1));
        if (weight[i + 1] >= weight[i]) {
            std::swap(order[i], order[i + 1]);
            std::swap(weight[i], weight[i + 1]);
        }
    }
    uint32_t state = 0;
    for (int32_t g = count - 1; g >= 0; --g) {
        state = (state << 4) + uint32_t(order[g] + 1);
    }
    return state;
}

// The next group of the automatic order, whose state lives in the high
// halves of words 1 and 2 of the entry (low half first).
int32_t speechGroupNext(int32_t groups, uint32_t* entry, size_t stride)
{
    uint32_t state = (entry[1] >> 16) | (entry[2] & 0xFFFF0000u);
    if (state == 0) {
        state = speechGroupShuffle(groups, entry, stride);
    }
    int32_t group = int32_t(state & 0xFu) - 1;
    state >>= 4;
    if (group < 0 || group >= groups) {
        // Sixteen groups overflow the four bits of the last one: that order
        // is dropped and the first group spoken.
        group = 0;
        state = 0;
    }
    entry[1] = (entry[1] & 0xFFFFu) | state << 16;
    entry[2] = (entry[2] & 0xFFFFu) | (state & 0xFFFF0000u);
    return group;
}

} // namespace

bool speechTablesSet(const uint8_t* sentence, size_t sentenceSize, const uint8_t* phrase, size_t phraseSize)
{
    speechTablesRelease();
    if (sentence == nullptr || phrase == nullptr || sentenceSize < SENTENCE_HEAD_WORDS * 2 ||
        phraseSize < PHRASE_HEAD_WORDS * 4) {
        return false;
    }
    const size_t cellWords = lebytesU16(sentence + 8);
    const size_t events = lebytesU16(sentence + 10);
    const size_t actors = lebytesU16(sentence + 12);
    const size_t entryWords = lebytesU32(phrase + 8) & 0xFFFFu;
    if (cellWords < SENTENCE_CELL_MIN_WORDS || actors == 0 || actors > size_t(SPEECH_SPEAKERS) ||
        SENTENCE_HEAD_WORDS + actors * events * cellWords > sentenceSize / 2 ||
        entryWords < PHRASE_ENTRY_MIN_WORDS) {
        return false;
    }
    speechSentence.resize(sentenceSize / 2);
    for (size_t w = 0; w < speechSentence.size(); ++w) {
        speechSentence[w] = lebytesU16(sentence + 2 * w);
    }
    speechPhrase.resize(phraseSize / 4);
    for (size_t w = 0; w < speechPhrase.size(); ++w) {
        speechPhrase[w] = lebytesU32(phrase + 4 * w);
    }
    speechCellWords = cellWords;
    speechEventsPerActor = int32_t(events);
    speechActors = int32_t(actors);
    speechPhraseWords = entryWords;
    speechInTurn[0] = speechInTurn[1] = 0;
    return true;
}

void speechTablesRelease()
{
    speechSentence = {};
    speechPhrase = {};
    speechCellWords = 0;
    speechEventsPerActor = 0;
    speechActors = 0;
    speechPhraseWords = 0;
}

bool speechTablesLoaded()
{
    return !speechSentence.empty();
}

uint32_t speechSentenceGeneration()
{
    return speechSentence.empty() ? 0 : uint32_t(speechSentence[2]) | uint32_t(speechSentence[3]) << 16;
}

uint32_t speechPhraseGeneration()
{
    return speechPhrase.empty() ? 0 : speechPhrase[1];
}

int32_t speechActorCount()
{
    return speechSentence.empty() ? SPEECH_SPEAKERS : speechActors;
}

int16_t speechBlockBits(int32_t speaker)
{
    if (speechSentence.empty()) {
        return 0;
    }
    const int32_t offset = speaker >= 0 && speaker < std::min(speechActors, 4) ? speaker : 0;
    return int16_t(speechSentence[SENTENCE_BLOCK_BITS_WORD + size_t(offset)]);
}

uint16_t speechPriority(int32_t actor, int32_t event)
{
    SpeechCell cell;
    return speechCellGet(actor, event, &cell) ? cell.priority : 0;
}

int32_t speechPhraseLookup(int32_t actor, int32_t event, int32_t variation, int32_t pick, const uint32_t** offsets)
{
    SpeechCell cell;
    if (!speechCellGet(actor, event, &cell) || cell.groups == 0 || cell.variations == 0) {
        return -1;
    }
    const size_t lastPhrase = size_t(cell.firstPhrase) + size_t(cell.groups) * size_t(cell.variations) - 1;
    if (lastPhrase >= speechPhraseEntries()) {
        return -1; // the cell reaches past the phrase table
    }
    if (variation < 0) {
        variation = int32_t(rngNext(SPEECH_VARIATION_STREAM) % uint32_t(cell.variations));
    } else if (variation >= cell.variations) {
        return -1;
    }
    size_t phrase = size_t(cell.firstPhrase) + size_t(variation);
    if (pick >= 0 && pick < cell.groups) {
        phrase += size_t(pick) * size_t(cell.variations);
    } else if (cell.groups > 1) {
        int32_t group;
        const int32_t* inTurn = std::find(std::begin(SPEECH_IN_TURN_EVENTS), std::end(SPEECH_IN_TURN_EVENTS), event);
        if (inTurn != std::end(SPEECH_IN_TURN_EVENTS)) {
            int32_t& counter = speechInTurn[inTurn - std::begin(SPEECH_IN_TURN_EVENTS)];
            counter = counter >= cell.groups ? 0 : counter;
            group = counter++;
        } else {
            group = speechGroupNext(cell.groups, speechPhraseEntry(phrase),
                                    size_t(cell.variations) * speechPhraseWords);
        }
        phrase += size_t(group) * size_t(cell.variations);
    }
    const uint32_t* entry = speechPhraseEntry(phrase);
    const uint32_t parts = entry[2] & 0xFFu;
    if (parts == 0 || parts > speechPhraseWords - PHRASE_ENTRY_MIN_WORDS) {
        return 0;
    }
    for (uint32_t k = 0; k < parts; ++k) {
        if (entry[PHRASE_ENTRY_MIN_WORDS + k] == SPEECH_PART_MISSING) {
            return 0;
        }
    }
    *offsets = entry + PHRASE_ENTRY_MIN_WORDS;
    return int32_t(parts);
}
