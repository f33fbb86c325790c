// The subtitle line breaker on the sample font: forced breaks, cuts after
// the last blank with the blanks dropped, a long word cut where it
// overflows, and the caller's buffer and line list never overrun.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/sample_fonts.h"
#include "audio/subtitle.h"
#include "render/fontreg.h"
#include "render/glfont.h"

namespace {

// The tests measure their pixel limits in the font selected here, the same one that wrap hands to
// the breaker, so no limit depends on a fixed glyph width.
class SubtitleBreak : public ::testing::Test {
protected:
    void SetUp() override
    {
        font = fontRegAcquire("default.kff");
        // glfontSelect hands back the font that was selected before; TearDown selects it again so
        // the choice does not leak into other tests.
        kept = glfontSelect(font);
    }
    void TearDown() override { glfontSelect(kept); }
    static int32_t width(const char* text) { return glfontWidth(text); }
    std::vector<std::string> wrap(const std::string& text, int32_t pixels, int32_t bufferBytes = 256,
                                  int32_t maxLines = 16)
    {
        // Eight guard bytes of '@' follow the buffer, and the breaker is told only of bufferBytes,
        // so a changed guard byte shows an overrun.
        std::vector<char> buffer(size_t(bufferBytes) + 8, '@');
        std::vector<char*> lines(size_t(maxLines) + 2, nullptr);
        const int32_t count = subtitleLineBreak(pixels, font, int32_t(text.size()), text.c_str(), buffer.data(),
                                                bufferBytes, lines.data(), maxLines);
        for (size_t i = size_t(bufferBytes); i < buffer.size(); ++i) {
            EXPECT_EQ('@', buffer[i]) << "written past the buffer";
        }
        EXPECT_EQ(nullptr, lines[size_t(maxLines)]) << "written past the line list";
        std::vector<std::string> out;
        for (int32_t i = 0; i < count; ++i) {
            // The lines point into the local buffer, so they are copied out before it goes.
            out.emplace_back(lines[size_t(i)]);
        }
        return out;
    }
    SampleFonts fonts;
    FontHandle font = 0;
    FontHandle kept = 0;
};

using Lines = std::vector<std::string>;

TEST_F(SubtitleBreak, ForcedBreaksAndWordCuts)
{
    const int32_t wide = 10000;
    // For "hello world  again" the limit is one letter short of "hello world": the 'd' overflows,
    // the cut moves back to the blank after "hello", and the next cut drops both blanks after
    // "world".
    const struct {
        const char* text;
        int32_t width;
        Lines lines;
    } cases[] = {
        {"one#ntwo", wide, {"one", "two"}},
        {"one\\n  two", wide, {"one", "two"}},
        {"one#n\n\r\t two", wide, {"one", "two"}},
        {"one\n two\r\tthree", wide, {"one", "two", "three"}},
        {"one#n#ntwo", wide, {"one", "", "two"}},
        {"a#", wide, {"a#"}},
        {"hello world again", width("hello world"), {"hello world", "again"}},
        {"hello world  again", width("hello worl"), {"hello", "world", "again"}},
        {"hello   world", width("hello  w"), {"hello", "world"}},
        {"abcdefghij", width("abcd"), {"abcd", "efgh", "ij"}},
        {"ab abcdefghij", width("abcd"), {"ab", "abcd", "efgh", "ij"}},
        {"", wide, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.lines, wrap(c.text, c.width)) << c.text;
    }
}

TEST_F(SubtitleBreak, EveryLineFitsAndNothingButBlanksIsLost)
{
    // Single blanks only, so joining the lines with one blank can restore the text exactly.
    const std::string text = "the quick brown fox jumps over the lazy dog while the moon rises slowly";
    const int32_t pixels = width("the quick brown");
    const Lines lines = wrap(text, pixels);
    ASSERT_GT(lines.size(), 3u);
    std::string joined;
    for (const std::string& line : lines) {
        EXPECT_LE(width(line.c_str()), pixels) << line;
        EXPECT_FALSE(line.empty());
        EXPECT_NE(' ', line.back()) << line;
        EXPECT_NE(' ', line.front()) << line;
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(text, joined);
}

TEST_F(SubtitleBreak, TheBufferAndTheLineListBoundTheLines)
{
    // Three lines are asked for and two fit the list; the third is dropped without an error.
    EXPECT_EQ((Lines{"one", "two"}), wrap("one#ntwo#nthree", 10000, 256, 2));
    // Pixels are plentiful here, so the eight bytes decide: seven letters and the terminator.
    const Lines cut = wrap("abcdefghijklmnop", 10000, 8);
    ASSERT_EQ(1u, cut.size());
    EXPECT_EQ("abcdefg", cut[0]);
    // One byte has room for a terminator only, so no line is reported at all.
    EXPECT_EQ(Lines{}, wrap("abc", 10000, 1));
    // A text without its terminator within length is read to length only.
    const char bytes[4] = {'a', 'b', 'c', 'd'};
    char buffer[16];
    char* lines[4];
    ASSERT_EQ(1, subtitleLineBreak(10000, font, 3, bytes, buffer, sizeof buffer, lines, 4));
    EXPECT_STREQ("abc", lines[0]);
}

} // namespace
