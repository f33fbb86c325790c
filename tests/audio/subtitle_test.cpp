// Subtitles: the queue and its joins, the text codes, the paged and the
// scrolling layout, the player's skip, and drawing with fades and removal,
// on a small "Subtitle.script" and the sample font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../support/fake_gl.h"
#include "../support/font_record.h"
#include "../support/sample_fonts.h"
#include "../support/temp_folder.h"
#include "audio/subtitle.h"
#include "core/file.h"
#include "core/lang.h"
#include "core/main.h"
#include "render/glfont.h"
#include "universe/univ.h"

namespace {

// Region 1 is 40 pixels high: three lines of the sample font (12 + 1).
constexpr const char* SCRIPT = R"(regionBounds 1, 100, 400, 600, 440
regionMaxLines 1, 8
regionBounds 0, 0, 0, 640, 100
regionMaxLines 0, 8
regionBounds 3, 100, 100, 200, 200
regionScaleRez 3, TRUE, FALSE
themeFont 0, default.kff
themeFont 3, default.kff
themeFont 5, default.kff
themeFont 14, default.kff
themeColor 0, 200, 100, 50
themeColor 3, 10, 20, 30
themeColor 5, 50, 60, 70
themeColor 14, 1, 2, 3
themeFadeIn 0, 1.0
themeFadeOut 0, 1.0
themeCentred 14, YES
themeDropshadow 14, 1
scrollDwellStart 0.7
)";
constexpr int32_t LINE_HEIGHT = 13;
// Six forced lines make two full screens of three in region 1, whose 40 pixels hold 3 * 13 = 39.
constexpr const char* SIX_LINES = "one#ntwo#nthree#nfour#nfive#nsix";

// The subtitle system, the clock, the screen size and the language are globals, so each test
// starts from values set here. The usual path is say to queue entries, subtitleCardsBuild to turn
// the queue into lines of a region, then drawAt to render region 1 at a chosen time.
class Subtitles : public ::testing::Test {
protected:
    void SetUp() override
    {
        data.write("Subtitle.script", SCRIPT);
        // The script is found through the base path, so this has to come before
        // subtitleSystemStart.
        ASSERT_TRUE(fileBasePathSet((data.path() + "/").c_str()));
        // At 640 by 480 the regions keep the coordinates written in the script; another size would
        // move them.
        mainScreenWidth = 640;
        mainScreenHeight = 480;
        // The clock starts at 10 rather than 0, so a start time that leaves out the current time
        // shows up in the tests.
        universe.time = 10.0f;
        langLanguage = 0;
        subtitleSystemStart();
        subtitleRegion1Idle = 0;
    }
    void TearDown() override
    {
        subtitleSystemStop();
        subtitleQueueClear();
        fileBasePathSet("");
        universe.time = 0.0f;
        langLanguage = 0;
    }
    static void say(int32_t actor, uint32_t word, const char* text, float seconds)
    {
        // The length is passed without the terminator.
        subtitleEnqueue(actor, word, text, int32_t(std::strlen(text)), seconds);
    }
    static std::vector<std::string> texts(int32_t region)
    {
        std::vector<std::string> out;
        for (int32_t i = 0; i < subtitleRegions[region].lineCount; ++i) {
            out.emplace_back(subtitleRegions[region].lines[i].text);
        }
        return out;
    }
    void drawAt(float time)
    {
        universe.time = time;
        // Rendering reads the time through this pointer, so it is aimed at the clock that was just
        // set.
        subtitleTime = &universe.time;
        subtitleCardsRender(&subtitleRegions[1]);
    }
    SampleFonts fonts;
    TempFolder data;
    FakeGL gl;
};

using Lines = std::vector<std::string>;

TEST_F(Subtitles, TheScriptSetsRegionsAndThemes)
{
    const SubtitleRegion& one = subtitleRegions[1];
    EXPECT_EQ(1, one.enabled);
    EXPECT_EQ(100, one.screenX0);
    EXPECT_EQ(440, one.screenY1);
    EXPECT_EQ(1, subtitleRegions[2].enabled) << "region 2 is on even undefined";
    EXPECT_EQ(nullptr, subtitleRegions[2].lines);
    EXPECT_EQ(colorRGBA(200, 100, 50), subtitleThemes[0].colour);
    EXPECT_EQ(1, subtitleThemes[14].centred);
    EXPECT_EQ(1, subtitleThemes[14].dropShadow);
    EXPECT_FLOAT_EQ(1.2f, subtitleShortest) << "a key the script leaves out keeps its default";

    // Scaled across, kept in size and centred up and down.
    mainScreenWidth = 1280;
    mainScreenHeight = 960;
    subtitleRegionsToScreen();
    // Across, the factor is 1280 / 640 = 2, so 100 to 200 becomes 200 to 400.
    EXPECT_EQ(200, subtitleRegions[3].screenX0);
    EXPECT_EQ(400, subtitleRegions[3].screenX1);
    // Up and down, the height stays 100 and the region moves by (960 - 480) / 2 = 240.
    EXPECT_EQ(100 + 240, subtitleRegions[3].screenY0);
    EXPECT_EQ(200 + 240, subtitleRegions[3].screenY1);
}

TEST_F(Subtitles, EntriesOfOneSpeakerJoinAndOnlyTheLastSubtitleShows)
{
    // Another speaker's entry, queued first for the same region; it must be gone after the build,
    // along with its 9 seconds.
    say(2, 1, "replaced", 9.0f);
    say(5, 7, "alpha", 1.0f);
    say(5, 7, "beta", 2.0f);
    say(5, 7, "gamma", 3.0f);
    subtitleCardsBuild();
    EXPECT_EQ(0, subtitleQueuedCount());
    ASSERT_EQ(Lines({"alpha beta gamma"}), texts(1));
    const SubtitleLine& line = subtitleRegions[1].lines[0];
    EXPECT_FLOAT_EQ(6.0f, line.duration) << "the three durations added";
    EXPECT_EQ(colorRGBA(50, 60, 70), line.colour) << "actor 5's theme";

    // Another word is another subtitle, even from the same speaker.
    say(5, 7, "one", 1.0f);
    say(5, 8, "two", 1.5f);
    subtitleCardsBuild();
    EXPECT_EQ(Lines({"two"}), texts(1));
    EXPECT_FLOAT_EQ(1.5f, subtitleRegions[1].lines[0].duration);
}

TEST_F(Subtitles, AnEighthEntryBeforeTheNextFrameIsDropped)
{
    // All eight share speaker and word, so the ones kept join into one line, and the text shows
    // which entry was lost: the newest, not the oldest.
    for (int i = 0; i < 8; ++i) {
        say(5, 7, std::to_string(i).c_str(), 1.0f);
    }
    EXPECT_EQ(SUBTITLE_QUEUE_MAX, subtitleQueuedCount());
    subtitleCardsBuild();
    EXPECT_EQ(Lines({"0 1 2 3 4 5 6"}), texts(1));
}

TEST_F(Subtitles, CodesChooseRegionAndTheme)
{
    // codeBytes is where the spoken text starts: "#r0#t3rest" has two codes of three bytes, so 6.
    // The theme is one hexadecimal digit, which makes "#tf" theme 15 and leaves the 'g' of "#tg"
    // in the text. Codes are read at the front only, so the "#r0" after "plain" counts for
    // nothing.
    const struct {
        const char* text;
        int32_t region, theme;
        bool continued;
        int32_t codeBytes;
    } cases[] = {
        {"#r0#t3rest", 0, 3, false, 6},
        {"#cCaption", 2, 14, false, 2},
        {"#+more", 1, 5, true, 2},
        {"#tfx", 1, 15, false, 3},
        {"\\r2x", 2, 5, false, 3},
        {"#r7x", 1, 5, false, 3},   // no such region: the code goes, the region stays
        {"#tgx", 1, 5, false, 2},   // no theme digit: skipped as an unknown code
        {"#qword", 1, 5, false, 2}, // unknown codes are skipped
        {"#", 1, 5, false, 0},
        {"plain #r0", 1, 5, false, 0},
    };
    for (const auto& c : cases) {
        // Region and theme are set anew for each case, since the parser leaves them alone when no
        // valid code names another.
        int32_t region = 1, theme = 5;
        bool continued = false;
        EXPECT_EQ(c.codeBytes, subtitleCodesParse(c.text, int32_t(std::strlen(c.text)), &region, &theme, &continued))
            << c.text;
        EXPECT_EQ(c.region, region) << c.text;
        EXPECT_EQ(c.theme, theme) << c.text;
        EXPECT_EQ(c.continued, continued) << c.text;
    }

    // Actor 5 would get theme 5; the code has to win over the speaker's own theme, which the
    // colour below proves.
    say(5, 1, "#r0#t3in region zero", 2.0f);
    subtitleCardsBuild();
    ASSERT_EQ(Lines({"in region zero"}), texts(0));
    EXPECT_EQ(colorRGBA(10, 20, 30), subtitleRegions[0].lines[0].colour);
    EXPECT_EQ(0, subtitleRegions[1].lineCount);

    say(5, 2, "#+first", 1.0f);
    say(5, 2, "#r0second", 1.0f);
    subtitleCardsBuild();
    EXPECT_EQ(Lines({"first second"}), texts(0)) << "a later entry may move the subtitle";
    EXPECT_EQ(1, subtitleRegions[0].continued) << "the continued flag comes from the first entry";
}

TEST_F(Subtitles, TheFirstLanguagePagesWhatDoesNotFit)
{
    // Six lines at three a page make two pages. 4 s gives 2 s each; 1 s would give only 0.5 s, and
    // the expected 0.6 s is half of the 1.2 s in subtitleShortest.
    const struct {
        float duration;
        float pageTime;
    } cases[] = {{4.0f, 2.0f}, {1.0f, 0.6f}};
    for (const auto& c : cases) {
        say(5, 1, SIX_LINES, c.duration);
        subtitleCardsBuild();
        ASSERT_EQ(Lines({"one", "two", "three", "four", "five", "six"}), texts(1));
        for (int32_t i = 0; i < 6; ++i) {
            const SubtitleLine& line = subtitleRegions[1].lines[i];
            EXPECT_FLOAT_EQ(10.0f + float(i / 3) * c.pageTime, line.startTime) << i;
            EXPECT_FLOAT_EQ(c.pageTime, line.duration) << i;
            EXPECT_EQ(LINE_HEIGHT * (i % 3), line.yOffset) << i;
        }
        EXPECT_EQ(0.0f, subtitleRegions[1].scrollDistance);
    }
}

TEST_F(Subtitles, OtherLanguagesScrollAfterTheDwellAndEndBeforeTheLastPause)
{
    // Language 0 pages the same text; any change to the choice between paging and scrolling has to
    // keep both tests true.
    langLanguage = 2;
    say(5, 1, SIX_LINES, 4.0f);
    subtitleCardsBuild();
    const SubtitleRegion& region = subtitleRegions[1];
    ASSERT_EQ(6, region.lineCount);
    // Six lines less the three that fit leave three to bring in: 3 * 13 = 39 pixels, negative
    // because the text moves up.
    EXPECT_FLOAT_EQ(-3.0f * LINE_HEIGHT, region.scrollDistance) << "up by three lines";
    // The clock's 10 plus the script's scrollDwellStart of 0.7.
    EXPECT_FLOAT_EQ(10.7f, region.scrollStart);
    EXPECT_FLOAT_EQ(13.5f, region.scrollEnd) << "0.5 s before the 4 s run out";
    float lastEnd = 0.0f;
    for (int32_t i = 0; i < 6; ++i) {
        const SubtitleLine& line = region.lines[i];
        EXPECT_EQ(LINE_HEIGHT * i, line.yOffset);
        lastEnd = std::max(lastEnd, line.startTime + line.duration);
    }
    EXPECT_FLOAT_EQ(10.0f, region.lines[2].startTime) << "the first screen shows at once";
    EXPECT_NEAR(14.0f, lastEnd, 1e-4) << "the last line stays to the end";
    EXPECT_NEAR(10.7f, region.lines[0].startTime + region.lines[0].duration, 1e-4)
        << "the first line leaves as the scroll starts";

    // Half way through the scroll the lines stand half the distance up.
    FontPrintRecord printed;
    // The middle of 10.7 and 13.5, where the shift is 19.5 of the 39 pixels.
    drawAt(12.1f);
    std::vector<std::string> shown;
    for (const PrintedText& text : printed.texts) {
        shown.push_back(text.text);
        if (text.text == "three") {
            // The region's top at 400 less 19.5 is 380.5, cut to 380; the third line stands 26
            // below that, at 406.
            EXPECT_EQ(int32_t(400.0f - 19.5f) + 2 * LINE_HEIGHT, text.y);
        }
    }
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(Lines({"five", "four", "three"}), shown) << "lines 0 and 1 have scrolled out, line 5 not in";

    // A text that fits does not scroll.
    say(5, 2, "short", 4.0f);
    subtitleCardsBuild();
    EXPECT_EQ(0.0f, region.scrollDistance);
    EXPECT_FLOAT_EQ(4.0f, region.lines[0].duration);
}

TEST_F(Subtitles, LinesFadeInAndOutAndRegionOneReportsWhenEmpty)
{
    say(0, 1, "faded", 4.0f);
    subtitleCardsBuild();
    FontPrintRecord printed;
    // Theme 0 fades for one second at each end of a line that lives from 10 to 14. At 10.5 and at
    // 13.5 the factor is one half, so 200, 100, 50 becomes 100, 50, 25; at 12 the colour is full.
    const struct {
        float time;
        uint32_t colour;
    } frames[] = {
        {10.5f, colorRGBA(100, 50, 25)}, // half way into the fade-in
        {12.0f, colorRGBA(200, 100, 50)},
        {13.5f, colorRGBA(100, 50, 25)}, // half of the fade-out left
    };
    for (const auto& frame : frames) {
        // The record gathers prints from every draw, so it is emptied to count this frame alone.
        printed.clear();
        drawAt(frame.time);
        ASSERT_EQ(1u, printed.texts.size()) << frame.time;
        EXPECT_EQ(frame.colour, printed.texts[0].colour) << frame.time;
        EXPECT_EQ(100, printed.texts[0].x);
        EXPECT_EQ(400, printed.texts[0].y);
        EXPECT_EQ(0, subtitleRegion1Idle);
    }
    EXPECT_FLOAT_EQ(0.0f, subtitleRegions[1].lines[0].fadeIn) << "a finished fade-in is dropped";
    printed.clear();
    // Just past 10 + 4: the draw itself removes the line and sets the idle flag, so nothing
    // changes until a frame is rendered.
    drawAt(14.01f);
    EXPECT_TRUE(printed.texts.empty());
    EXPECT_EQ(0, subtitleRegions[1].lineCount);
    EXPECT_EQ(1, subtitleRegion1Idle);
    EXPECT_FALSE(subtitleAnyActive());

    // A subtitle that says more follows does not end the wait.
    subtitleRegion1Idle = 0;
    // The clock still stands at 14.01 from the last draw, so this one-second line has long run out
    // by 20.
    say(0, 2, "#+to be continued", 1.0f);
    subtitleCardsBuild();
    EXPECT_TRUE(subtitleAnyActive());
    drawAt(20.0f);
    EXPECT_EQ(0, subtitleRegions[1].lineCount);
    EXPECT_EQ(0, subtitleRegion1Idle);
}

TEST_F(Subtitles, CentredLinesSitInTheMiddleOfTheRegion)
{
    say(14, 1, "middle", 2.0f);
    subtitleCardsBuild();
    // glfontWidth measures in the selected font, so the theme's font is selected for the
    // measurement and the former one put back.
    const FontHandle kept = glfontSelect(subtitleThemes[14].font);
    const int32_t width = glfontWidth("middle");
    glfontSelect(kept);
    ASSERT_EQ(1, subtitleRegions[1].lineCount);
    // The region spans 100 to 600, hence 500; the offset counts from the region's left edge, not
    // from the screen's.
    EXPECT_EQ((500 - width) / 2, subtitleRegions[1].lines[0].xOffset);
}

TEST_F(Subtitles, ASkipEndsEveryLineWithinItsTime)
{
    say(5, 1, SIX_LINES, 4.0f);
    subtitleCardsBuild();
    universe.time = 10.2f;
    // Skipping at 10.2 with half a second to go puts the end at 10.7. The first page is cut to
    // that moment, while the second, due at 12, starts too late and gets a negative duration.
    subtitleRegionScroll(1, 0.5f);
    const SubtitleRegion& region = subtitleRegions[1];
    EXPECT_EQ(1, region.skipped);
    for (int32_t i = 0; i < 6; ++i) {
        const SubtitleLine& line = region.lines[i];
        if (i < 3) {
            EXPECT_FLOAT_EQ(10.7f, line.startTime + line.duration) << i;
            // Theme 5 sets no fade in the script, so this half second comes from the skip.
            EXPECT_FLOAT_EQ(0.5f, line.fadeOut) << i;
        } else {
            EXPECT_FLOAT_EQ(-1.0f, line.duration) << "the second page never shows";
        }
    }
    FontPrintRecord printed;
    // Lines with a negative duration are still in the region after the skip; the next draw takes
    // them out.
    drawAt(10.3f);
    EXPECT_EQ(3, region.lineCount) << "the second page went at once";
    EXPECT_EQ(3u, printed.texts.size());
    drawAt(10.71f);
    EXPECT_EQ(0, region.lineCount);
    EXPECT_EQ(0, subtitleRegion1Idle) << "a skipped region does not report itself idle";
}

} // namespace
