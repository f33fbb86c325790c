// The sentence and phrase tables: refused images, the lines' parts by
// variation and group, the shuffled group order that speaks every group
// once before any repeats, and the two events that go strictly in turn.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "audio/speech.h"
#include "core/rng.h"

namespace {

// Builds byte images of a sentence table and a phrase table in memory, loads them and checks which
// phrase entry a lookup settles on. A test first edits the two word vectors and then loads them,
// since an edit made after the load does not reach the tables. Generated entries carry their own
// index in the part offset, so the offset a lookup returns tells which entry was chosen. The
// loaded tables and the group orders outlive a single call, so successive lookups for one event
// depend on each other.
constexpr uint32_t GENERATION = 0x5EEC0001u;
constexpr int32_t EVENTS = 800;
constexpr size_t ENTRY_WORDS = 5; // room for two parts

// A small pair of tables: one actor, cells set by the test, phrase entries
// of one part each whose offset is 1000 + the entry's index.
struct TableImages {
    std::vector<uint16_t> sentence;
    std::vector<uint32_t> phrase;

    explicit TableImages(int32_t actors = 1, size_t entries = 64)
    {
        // The head is 11 words: the generation, low half first, at 2 and 3, then the cell size,
        // event count and actor count, then block bits from word 7. The resize and cell() both
        // count the cells from 11.
        sentence = {0, 0, uint16_t(GENERATION), uint16_t(GENERATION >> 16), 4, uint16_t(EVENTS), uint16_t(actors),
                    8, 9, 10, 11};
        sentence.resize(11 + size_t(actors) * EVENTS * 4, 0);
        phrase = {0, GENERATION, ENTRY_WORDS};
        for (size_t k = 0; k < entries; ++k) {
            // Word 1 is the running weight, word 2 the part count, and the parts begin at word 3.
            phrase.insert(phrase.end(), {0, 0, 1, uint32_t(1000 + k), 0});
        }
    }
    void cell(int32_t event, uint16_t priority, uint16_t groups, uint16_t variations, uint16_t first)
    {
        const size_t at = 11 + size_t(event) * 4;
        sentence[at] = priority;
        sentence[at + 1] = groups;
        sentence[at + 2] = variations;
        sentence[at + 3] = first;
    }
    bool load() const
    {
        std::vector<uint8_t> s, p;
        for (uint16_t w : sentence) {
            s.insert(s.end(), {uint8_t(w), uint8_t(w >> 8)});
        }
        for (uint32_t w : phrase) {
            p.insert(p.end(), {uint8_t(w), uint8_t(w >> 8), uint8_t(w >> 16), uint8_t(w >> 24)});
        }
        return speechTablesSet(s.data(), s.size(), p.data(), p.size());
    }
};

class SpeechTables : public ::testing::Test {
protected:
    // Shuffles and random variations start from the same generator state, whatever ran before.
    void SetUp() override { rngAllReset(); }
    void TearDown() override { speechTablesRelease(); }
    // The entry a lookup chose (from its part's offset), or the result when
    // it found no part.
    static int32_t entryOf(int32_t event, int32_t variation, int32_t pick = -1)
    {
        const uint32_t* offsets = nullptr;
        const int32_t parts = speechPhraseLookup(0, event, variation, pick, &offsets);
        // Results without a single part are moved below zero so they cannot pass for an entry: a
        // refused lookup's -1 becomes -101, and a line with 0 parts becomes -100.
        return parts == 1 ? int32_t(offsets[0]) - 1000 : parts - 100;
    }
};

TEST_F(SpeechTables, MalformedImagesAreRefusedAndLeaveNoTables)
{
    struct Case {
        const char* what;
        void (*spoil)(TableImages*);
    };
    const Case cases[] = {
        {"short sentence head", [](TableImages* t) { t->sentence.resize(10); }},
        {"cells past the end", [](TableImages* t) { t->sentence.pop_back(); }},
        {"no actors", [](TableImages* t) { t->sentence[6] = 0; }},
        {"more actors than speakers", [](TableImages* t) { t->sentence[6] = 6; }},
        {"cells of three words", [](TableImages* t) { t->sentence[4] = 3; }},
        {"short phrase head", [](TableImages* t) { t->phrase.resize(2); }},
        {"phrase entries of two words", [](TableImages* t) { t->phrase[2] = 2; }},
    };
    for (const Case& c : cases) {
        // Good tables go in first, so the checks show that a refused image also drops the tables
        // already loaded.
        TableImages good;
        ASSERT_TRUE(good.load()) << c.what;
        TableImages bad;
        c.spoil(&bad);
        EXPECT_FALSE(bad.load()) << c.what;
        EXPECT_FALSE(speechTablesLoaded()) << c.what;
        EXPECT_EQ(SPEECH_SPEAKERS, speechActorCount()) << c.what;
        EXPECT_EQ(0, speechPriority(0, 1)) << c.what;
    }
    TableImages good(3);
    // Word 8 holds the second actor's block bits (7 + 1). Actor 4 is outside the three actors and
    // falls back to word 7, which holds 8.
    good.sentence[8] = 0x77;
    ASSERT_TRUE(good.load());
    EXPECT_EQ(GENERATION, speechSentenceGeneration());
    EXPECT_EQ(GENERATION, speechPhraseGeneration());
    EXPECT_EQ(3, speechActorCount());
    EXPECT_EQ(0x77, speechBlockBits(1));
    EXPECT_EQ(8, speechBlockBits(4)) << "beyond the actors: the first speaker's";
}

TEST_F(SpeechTables, ALineFindsThePartsOfItsVariationAndGroup)
{
    TableImages t;
    t.cell(1, 7, 0, 2, 0);  // not recorded
    t.cell(2, 3, 3, 2, 10); // three groups of two variations
    t.cell(3, 0, 1, 1, 60); // reaches past the table
    t.cell(4, 0, 1, 1, 20); // a missing part
    t.cell(5, 0, 1, 1, 21); // no parts
    t.cell(6, 0, 1, 1, 22); // more parts than its entry holds
    t.phrase[3 + 20 * ENTRY_WORDS + 3] = SPEECH_PART_MISSING;
    t.phrase[3 + 21 * ENTRY_WORDS + 2] = 0;
    t.phrase[3 + 22 * ENTRY_WORDS + 2] = 3;
    TableImages shortPhrase = t;
    // 60 entries remain, numbered 0 to 59, so cell 3 with its first entry at 60 points just past
    // the end.
    shortPhrase.phrase.resize(3 + 60 * ENTRY_WORDS);
    ASSERT_TRUE(shortPhrase.load());

    EXPECT_EQ(-101, entryOf(1, 0));
    EXPECT_EQ(7, speechPriority(0, 1));
    EXPECT_EQ(-101, entryOf(2, 2)) << "variation out of range";
    // Variations of one group lie side by side, so the entry is first + variation + group *
    // variations, here 15.
    EXPECT_EQ(10 + 1 + 2 * 2, entryOf(2, 1, 2)) << "group 2, variation 1";
    EXPECT_EQ(-101, entryOf(3, 0));
    EXPECT_EQ(-100, entryOf(4, 0));
    EXPECT_EQ(-100, entryOf(5, 0));
    EXPECT_EQ(-100, entryOf(6, 0));
    EXPECT_EQ(-101, entryOf(EVENTS, 0)) << "beyond the table's events";
    for (int32_t k = 0; k < 20; ++k) {
        const int32_t entry = entryOf(2, -2, 0);
        EXPECT_TRUE(entry == 10 || entry == 11) << "a random variation of group 0: " << entry;
    }
}

TEST_F(SpeechTables, TheAutomaticOrderSpeaksEveryGroupOnceBeforeAnyRepeats)
{
    TableImages t;
    t.cell(2, 0, 4, 2, 0); // groups at entries 1, 3, 5, 7 for variation 1
    for (uint32_t g = 0; g < 4; ++g) {
        // The sums 10, 20, 30, 40 give the four groups equal shares of 10.
        t.phrase[3 + (1 + 2 * g) * ENTRY_WORDS + 1] = (g + 1) * 10; // running weight sums
    }
    ASSERT_TRUE(t.load());
    std::set<std::vector<int32_t>> orders;
    for (int32_t round = 0; round < 12; ++round) {
        std::vector<int32_t> order;
        for (int32_t k = 0; k < 4; ++k) {
            // Group g sits at entry 1 + 2 * g, so entry 5 maps back to group 2. Each automatic
            // lookup moves the order on by one, so a round ends after exactly four of them; an
            // extra one in between would shift the rounds.
            order.push_back((entryOf(2, 1) - 1) / 2);
        }
        EXPECT_EQ((std::set<int32_t>{0, 1, 2, 3}), std::set<int32_t>(order.begin(), order.end())) << round;
        orders.insert(order);
    }
    EXPECT_GT(orders.size(), 1u) << "the order is shuffled anew";
    EXPECT_EQ(3, entryOf(2, 1, 1)) << "a picked group leaves the order alone";
}

TEST_F(SpeechTables, SixteenGroupsNeverNameAGroupOutsideTheCell)
{
    // The table has exactly 16 entries, so a group number of 16 would come back as -101 and fail
    // the range check. The 400 lookups make 25 full rounds.
    TableImages t(1, 16);
    t.cell(2, 0, 16, 1, 0);
    ASSERT_TRUE(t.load());
    for (int32_t k = 0; k < 400; ++k) {
        const int32_t entry = entryOf(2, 0);
        ASSERT_TRUE(entry >= 0 && entry < 16) << entry;
    }
}

TEST_F(SpeechTables, TwoEventsGoThroughTheirGroupsStrictlyInTurn)
{
    TableImages t;
    t.cell(375, 0, 3, 1, 0);
    t.cell(749, 0, 2, 1, 10);
    ASSERT_TRUE(t.load());
    std::vector<int32_t> seen;
    // Each event keeps its own position: 375 walks entries 0, 1, 2 and wraps, 749 walks 10, 11 and
    // wraps, and interleaving the calls disturbs neither.
    for (int32_t k = 0; k < 6; ++k) {
        seen.push_back(entryOf(375, 0));
        seen.push_back(entryOf(749, 0));
    }
    EXPECT_EQ((std::vector<int32_t>{0, 10, 1, 11, 2, 10, 0, 11, 1, 10, 2, 11}), seen);
}

} // namespace
