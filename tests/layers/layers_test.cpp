/*
 * Applies the layer check to the real source tree and then tests the checker itself on small trees
 * written to a temporary folder. The first test is the guard: it fails when the tree and
 * layers.txt disagree. The others pass a table as text through the parser into the checker and
 * compare the three lists of the report. Their expected entries are paths from the top of the
 * tree, written with forward slashes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layer_check.h"
#include "tests/support/temp_folder.h"

namespace {

// Puts each entry on an indented line of its own for the failure messages.
std::string lines(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items) {
        text += "  " + item + "\n";
    }
    return text;
}

TEST(Layers, EveryIncludePointsDownOrIsKnown)
{
    LayerTable table;
    std::string error;
    // The path is joined by literal concatenation, so the build must define OV_SOURCE_DIR as a
    // quoted string.
    ASSERT_TRUE(layerTableParse(readWholeFile(OV_SOURCE_DIR "/layers.txt"), &table, &error)) << error;
    const LayerReport report = layerCheck(OV_SOURCE_DIR, table);
    EXPECT_TRUE(report.upward.empty())
        << "These includes point into a higher layer. Reach up through a hook that the higher module "
           "registers at start-up; only a crossing that must stay for now goes under \"known\" in layers.txt:\n"
        << lines(report.upward);
    EXPECT_TRUE(report.stale.empty()) << "These known crossings of layers.txt are gone; delete their lines:\n"
                                      << lines(report.stale);
    EXPECT_TRUE(report.unplaced.empty()) << "No layer of layers.txt holds these files:\n" << lines(report.unplaced);
}

// A small tree: low/ below high/, one file of low/ lifted into the top layer.
class LayerCheck : public ::testing::Test {
protected:
    TempFolder tree;
    LayerTable table;
    void SetUp() override
    {
        tree.write("Game/low/a.h", "#pragma once\n");
        tree.write("Game/low/a.cpp", "#include \"low/a.h\"\n#include <vector>\n");
        tree.write("Game/low/shell.cpp", "#include \"high/b.h\"\n#include \"low/a.h\"\n");
        // The odd spacing tests the include reader, and the bare "a.h" must resolve beside this
        // file to Game/high/a.h, not to the one in low/.
        tree.write("Game/high/b.h", "#pragma once\n  #  include \"a.h\"\n");
        tree.write("Game/high/a.h", "#pragma once\n");
        tree.write("Game/high/b.cpp", "#include \"low/a.h\"\n#include \"high/b.h\"\n");
        // An upward-looking file under a top folder that the table never mentions, which must not
        // be read at all.
        tree.write("docs/x.cpp", "#include \"Game/high/b.h\"\n");
    }
    // Parses the text into the shared table, which a test can then query with layerOf. EXPECT is
    // used because ASSERT cannot stand in a function that returns a value.
    LayerReport check(const std::string& text)
    {
        std::string error;
        EXPECT_TRUE(layerTableParse(text, &table, &error)) << error;
        return layerCheck(tree.path(), table);
    }
};

// Game/low/shell.cpp matches both "Game/low/" and its own entry; the longer one lifts it to layer
// 1, which makes its include of high/b.h legal.
const char* const TWO_LAYERS = "# lowest first\n"
                               "layer low  Game/low/\n"
                               "layer high Game/high/\n"
                               "layer high Game/low/shell.cpp  # the shell sits on top\n";

TEST_F(LayerCheck, DownwardAndSameLayerIncludesPassAndTheLongestPathDecides)
{
    const LayerReport report = check(TWO_LAYERS);
    EXPECT_TRUE(report.upward.empty()) << lines(report.upward);
    EXPECT_TRUE(report.stale.empty());
    EXPECT_TRUE(report.unplaced.empty()) << "folders outside the layers are not read";
    EXPECT_EQ(0, layerOf(table, "Game/low/a.cpp"));
    EXPECT_EQ(1, layerOf(table, "Game/low/shell.cpp"));
    EXPECT_EQ(-1, layerOf(table, "Game/lower/a.cpp"));
    EXPECT_EQ((std::vector<std::string>{"low", "high"}), table.names);
}

TEST_F(LayerCheck, AnUpwardIncludeFailsUntilItIsKnown)
{
    // Replaces the harmless a.cpp of SetUp. No Game/low/high/b.h exists here, so the include is
    // found through the Game/ root.
    tree.write("Game/low/a.cpp", "#include \"high/b.h\"\n");
    EXPECT_EQ((std::vector<std::string>{"Game/low/a.cpp Game/high/b.h"}), check(TWO_LAYERS).upward);

    const LayerReport known = check(std::string(TWO_LAYERS) + "known Game/low/a.cpp Game/high/b.h\n");
    EXPECT_TRUE(known.upward.empty());
    EXPECT_TRUE(known.stale.empty());
}

TEST_F(LayerCheck, AnIncludeNextToTheFileIsFoundThere)
{
    tree.write("Game/low/high/b.h", "#pragma once\n");
    tree.write("Game/low/c.cpp", "#include \"high/b.h\"\n");
    // With this file present, the same include text stays within the low layer.
    EXPECT_TRUE(check(TWO_LAYERS).upward.empty()) << "Game/low/high/b.h, not Game/high/b.h";
    tree.write("Game/low/d.cpp", "#include \"../high/a.h\"\n");
    // Only d.cpp is reported, under the path with the ".." resolved; c.cpp is still in the tree
    // and still passes.
    EXPECT_EQ((std::vector<std::string>{"Game/low/d.cpp Game/high/a.h"}), check(TWO_LAYERS).upward);
}

TEST_F(LayerCheck, AKnownCrossingThatIsGoneIsStale)
{
    // The a.cpp of SetUp includes only its own header, so the known entry matches no crossing.
    const LayerReport report = check(std::string(TWO_LAYERS) + "known Game/low/a.cpp Game/high/b.h\n");
    EXPECT_TRUE(report.upward.empty());
    EXPECT_EQ((std::vector<std::string>{"Game/low/a.cpp Game/high/b.h"}), report.stale);
}

TEST_F(LayerCheck, AFileThatNoLayerHoldsIsReported)
{
    // Lies under Game, which the table covers, but in neither of its folders.
    tree.write("Game/new/c.cpp", "\n");
    EXPECT_EQ((std::vector<std::string>{"Game/new/c.cpp"}), check(TWO_LAYERS).unplaced);
}

// The first text fails on its second line, where known has one path instead of two. A text of
// comments alone has no bad line, so its message carries no number.
TEST(LayerTable, MalformedLinesAreRefusedWithTheirNumber)
{
    LayerTable table;
    std::string error;
    EXPECT_FALSE(layerTableParse("layer low Game/\nknown Game/a.cpp\n", &table, &error));
    EXPECT_EQ("line 2: expected \"layer NAME PATH...\" or \"known FROM TO\"", error);
    EXPECT_FALSE(layerTableParse("layer low\n", &table, &error));
    EXPECT_FALSE(layerTableParse("# nothing\n", &table, &error));
    EXPECT_EQ("no layer", error);
}

} // namespace
