// Named variables: names, unique names, the store's order, saved blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ai/aivar.h"

namespace {

// Each test starts with a store that already holds one variable, RenderMainScreen at index 0, so a
// test's own variables start at index 1 unless it deletes that one.
class Aivar : public ::testing::Test {
protected:
    void SetUp() override { aivarInitAll(); }
    void TearDown() override { aivarFreeAll(); }
};

TEST_F(Aivar, NamesAreKeptToFortySixCharactersAndFoundAgainByTheirFullText)
{
    const std::string exact(46, 'a');
    AIVar* whole = aivarNew(exact.c_str());
    ASSERT_NE(nullptr, whole);
    EXPECT_EQ(exact, aivarNameOf(whole));
    EXPECT_EQ(whole, aivarLookup(exact.c_str()));

    // Fifty characters, of which the last four are cut off. The lookup has to cut in the same way,
    // or the full name would miss its own variable.
    const std::string longName = std::string(46, 'b') + "tail";
    AIVar* cut = aivarNew(longName.c_str());
    ASSERT_NE(nullptr, cut);
    EXPECT_EQ(std::string(46, 'b'), aivarNameOf(cut));
    EXPECT_EQ(cut, aivarLookup(longName.c_str())) << "the full name finds what was stored";
    EXPECT_EQ(nullptr, aivarNew(longName.c_str())) << "the same name again is refused";

    aivarWrite(cut, 7);
    // The 46 stored characters alone reach the same variable, as the value written through the
    // other pointer shows.
    EXPECT_EQ(7, aivarRead(aivarLookup(std::string(46, 'b').c_str())));
    AIVar* scoped = aivarNew("Team1.PlayNis");
    // The suffix is compared with the part after the dot.
    EXPECT_EQ(scoped, aivarLookupSuffix("PlayNis"));
    EXPECT_EQ(aivarRenderMainScreen(), aivarLookupSuffix("RenderMainScreen")) << "a name without a scope";
}

TEST_F(Aivar, NullIsHarmlessEverywhere)
{
    EXPECT_EQ(0, aivarRead(nullptr));
    aivarWrite(nullptr, 5);
    aivarSetName(nullptr, "x");
    aivarDelete(nullptr);
    EXPECT_EQ(nullptr, aivarNameOf(nullptr));
    EXPECT_EQ(-1, aivarToIndex(nullptr));
    EXPECT_EQ(nullptr, aivarFromIndex(-1));
    // Index 99 lies past the only variable in the store and gives null, just as -1 does.
    EXPECT_EQ(nullptr, aivarFromIndex(99));
}

TEST_F(Aivar, UniqueNamesRunOnAcrossLevelsAndRestartWithAGame)
{
    char name[AIVAR_NAME_BYTES];
    EXPECT_STREQ("_V0", aivarMakeUniqueName(name));
    EXPECT_STREQ("_V1", aivarMakeUniqueName(name));
    ASSERT_NE(nullptr, aivarRenderMainScreen());
    // The level's cleanup drops the variables but not the counter, so the next name is _V2. Only
    // aivarFreeAll followed by aivarInitAll starts again at _V0.
    aivarFreeAllForLevel();
    EXPECT_EQ(nullptr, aivarRenderMainScreen()) << "gone after the level's cleanup";
    EXPECT_EQ(nullptr, aivarLookup("RenderMainScreen"));
    EXPECT_STREQ("_V2", aivarMakeUniqueName(name));
    aivarFreeAll();
    aivarInitAll();
    EXPECT_STREQ("_V0", aivarMakeUniqueName(name));
    EXPECT_NE(nullptr, aivarRenderMainScreen());
}

TEST_F(Aivar, DeletingMovesTheLastVariableIntoTheGap)
{
    AIVar* a = aivarNew("a");
    AIVar* b = aivarNew("b");
    AIVar* c = aivarNew("c");
    EXPECT_EQ(1, aivarToIndex(a));
    EXPECT_EQ(3, aivarToIndex(c));
    aivarDelete(a);
    // The order was RenderMainScreen, a, b, c. The last variable, c, fills slot 1 and b stays at
    // 2, so an index is good only until the next deletion.
    EXPECT_EQ(c, aivarFromIndex(1)) << "an index taken for a now names c";
    EXPECT_EQ(2, aivarToIndex(b));
    aivarDelete(aivarRenderMainScreen());
    EXPECT_EQ(nullptr, aivarRenderMainScreen());
}

TEST_F(Aivar, TheStoreComesBackFromItsSavedBlocksWithItsPositions)
{
    // Removed so that the two variables below get indices 0 and 1, and so that loading has to make
    // it again.
    aivarDelete(aivarRenderMainScreen());
    aivarWrite(aivarNew("G_Wave"), -3);
    aivarWrite(aivarNew("Team.Done"), 0x01020304);
    char name[AIVAR_NAME_BYTES];
    // Uses up _V0, which leaves a counter of 1 to be saved.
    aivarMakeUniqueName(name);
    const AivarSavedHead head = aivarSavedHead();
    EXPECT_EQ(64, head.capacity);
    EXPECT_EQ(2, head.count);
    EXPECT_EQ(1, head.counter);
    std::vector<uint8_t> blocks(size_t(head.count) * AIVAR_BLOCK_BYTES);
    for (int32_t i = 0; i < head.count; i++) {
        aivarBlockEncode(aivarFromIndex(i), blocks.data() + size_t(i) * AIVAR_BLOCK_BYTES);
    }
    // The value is stored with its lowest byte first, so 0x01020304 begins with 04.
    const uint8_t expected[8] = {0x04, 0x03, 0x02, 0x01, 'T', 'e', 'a', 'm'};
    EXPECT_EQ(0, std::memcmp(expected, blocks.data() + AIVAR_BLOCK_BYTES, sizeof expected)) << "value, then name";
    // The lowest byte of -3, which is 0xFFFFFFFD.
    EXPECT_EQ(0xFD, blocks[0]);

    aivarFreeAll();
    ASSERT_TRUE(aivarLoadBlocks(head, blocks.data(), blocks.size()));
    EXPECT_EQ(-3, aivarRead(aivarFromIndex(0)));
    EXPECT_STREQ("Team.Done", aivarNameOf(aivarFromIndex(1)));
    ASSERT_NE(nullptr, aivarRenderMainScreen()) << "made again when the saved game has none";
    // It is added behind the loaded variables, so the saved indices 0 and 1 still hold.
    EXPECT_EQ(2, aivarToIndex(aivarRenderMainScreen()));
    EXPECT_STREQ("_V1", aivarMakeUniqueName(name));
}

TEST_F(Aivar, AUniqueNameCounterReadBackAtItsTopWrapsRound)
{
    // A count of zero needs no blocks, so a null pointer with size 0 is accepted.
    const AivarSavedHead head = {64, 0, INT32_MAX};
    ASSERT_TRUE(aivarLoadBlocks(head, nullptr, 0));
    char name[AIVAR_NAME_BYTES];
    EXPECT_STREQ("_V2147483647", aivarMakeUniqueName(name));
    // After the largest 32-bit value the counter goes on at the smallest, and the minus sign
    // becomes part of the name.
    EXPECT_STREQ("_V-2147483648", aivarMakeUniqueName(name));
}

TEST_F(Aivar, SavedStoresThatDoNotHoldTogetherAreRefused)
{
    std::vector<uint8_t> one(AIVAR_BLOCK_BYTES, 0);
    std::vector<uint8_t> unterminated(AIVAR_BLOCK_BYTES, 'x');
    struct Case {
        const char* what;
        AivarSavedHead head;
        const std::vector<uint8_t>* blocks;
    };
    // Each head gives capacity, count and counter. The third case, for example, claims two
    // variables but brings the bytes of one block.
    const Case cases[] = {
        {"more variables than room", {0, 1, 0}, &one},
        {"a negative room", {-1, 0, 0}, &one},
        {"a count the bytes do not hold", {64, 2, 0}, &one},
        {"a name without its end", {64, 1, 0}, &unterminated},
        {"room beyond any game", {1 << 30, 1, 0}, &one},
    };
    for (const Case& c : cases) {
        aivarFreeAll();
        EXPECT_FALSE(aivarLoadBlocks(c.head, c.blocks->data(), c.blocks->size())) << c.what;
        // A refused load leaves the store empty, with nothing half read.
        EXPECT_EQ(0, aivarSavedHead().count) << c.what;
    }
    aivarFreeAll();
    aivarInitAll();
}

} // namespace
