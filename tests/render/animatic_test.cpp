// Animatics: the movie list, the subtitle scripts by language, and a movie
// played from the list with its script's events in step with the frames and
// the game put back afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "audio/subtitle.h"
#include "core/calllog.h"
#include "core/file.h"
#include "core/lang.h"
#include "core/main.h"
#include "render/animatic.h"
#include "render/glcap.h"
#include "render/rnd.h"
#include "script/nis.h"
#include "script/tut.h"
#include "tests/support/fake_gl.h"
#include "tests/support/temp_folder.h"

namespace {

// A YUV4MPEG2 movie of grey frames 16 x 12 at 25 frames a second.
std::string greyMovie(int frames)
{
    std::string bytes = "YUV4MPEG2 W16 H12 F25:1 Ip A1:1 C420jpeg\n";
    for (int n = 0; n < frames; ++n) {
        // 4:2:0 stores one byte of brightness per pixel, 16 * 12 = 192, then two colour planes of
        // 8 x 6, 96 bytes together. 128 is mid-grey and, in the colour planes, no colour.
        bytes += "FRAME\n" + std::string(192, char(128)) + std::string(96, char(128));
    }
    return bytes;
}

// Gives each test a data folder of its own and sets the globals that the movie code reads to a
// known start. TearDown resets them, since they outlive the fixture and the next test would see
// them.
class Animatic : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fileBasePathSet((data.path() + "/").c_str()));
        langLanguage = 0;
        tutorialGame = 0;
        mainAppActive = 1;
    }
    void TearDown() override
    {
        animaticListClear();
        fileBasePathSet("");
        langLanguage = 0;
        tutorialGame = 0;
        mainAppActive = 0;
        rndPostMovieSkip = 0;
        glCapRenderer.type = GLCAP_RENDERER_SOFTWARE;
    }
    TempFolder data;
};

TEST_F(Animatic, ListLinesFillTheirEntriesOnly)
{
    // Just entries 3 and 7 fill. Comment lines begin with a semicolon or a slash, a two-letter
    // name is too short where three letters pass, a 40-character name is too long, and 19 and -1
    // put no name in the table.
    data.write("Movies/animatics.lst", "; the movies\n"
                                       "3 intro2\n"
                                       "// 4 commented\n"
                                       "/5 slashed\n"
                                       "6 ab\n"
                                       "7 abc\n"
                                       "19 beyond\n"
                                       "-1 before\n"
                                       "8 " +
                                           std::string(40, 'x') + "\n");
    animaticListLoad();
    for (int32_t n = 0; n < ANIMATIC_COUNT; ++n) {
        const char* expected = n == 3 ? "intro2" : n == 7 ? "abc" : "";
        EXPECT_STREQ(expected, animaticNames[n]) << n;
    }
    animaticListClear();
    EXPECT_STREQ("", animaticNames[3]);
}

TEST_F(Animatic, SubtitleScriptsComeFromTheLanguageFolderForFrenchAndGerman)
{
    data.write("Movies/intro2.script", "at 1\nfadeSet 0.5\n");
    data.write("Movies/French/intro2.script", "at 1\nfadeSet 0.5\nat 2\nfadeSet 1\n");
    const struct {
        int32_t language;
        // Language 2, German, has no file in its folder here and gets no events: there is no fall
        // back to the plain script. French reads its own two events, and languages 0 and 3 share
        // the one in Movies.
        int32_t events;
    } cases[] = {{0, 1}, {1, 2}, {2, 0}, {3, 1}};
    for (const auto& c : cases) {
        langLanguage = c.language;
        NisHeader* script = animaticSubtitlesLoad("Movies\\intro2.script");
        ASSERT_NE(nullptr, script);
        EXPECT_EQ(c.events, script->eventCount) << c.language;
        nisDelete(script);
    }
    // Without a path the result is an empty script, not null, and the caller still deletes it.
    NisHeader* none = animaticSubtitlesLoad(nullptr);
    EXPECT_EQ(0, none->eventCount);
    nisDelete(none);
}

TEST_F(Animatic, NothingPlaysInTheTutorialOrForAnEmptyEntry)
{
    data.write("Movies/animatics.lst", "3 intro2\n");
    data.write("Movies/intro2.bik", greyMovie(10));
    animaticListLoad();
    callLogClear();
    // Entry 3 is playable, so the refusal here comes from the tutorial flag alone.
    tutorialGame = 1;
    EXPECT_EQ(0, animaticPlay(3, nullptr));
    tutorialGame = 0;
    EXPECT_EQ(0, animaticPlay(4, nullptr));
    EXPECT_EQ(0, animaticPlay(ANIMATIC_COUNT, nullptr));
    EXPECT_EQ(0u, callLogCountOf("binkPlay"));
}

TEST_F(Animatic, AListedMoviePlaysWithItsScriptAndTheGameIsPutBack)
{
    FakeGL gl;
    gl.inHouseServe();
    gl.values[GL_MATRIX_MODE] = {GL_MODELVIEW};
    glCapRenderer.type = GLCAP_RENDERER_SOFTWARE;
    data.write("Movies/animatics.lst", "3 intro2\n");
    data.write("Movies/intro2.bik", greyMovie(20));
    // Frame 5 is at 0.2 s; the second event lies beyond the movie.
    data.write("Movies/intro2.script", "at 0.2\nfadeSet 0.5\nat 100\nfadeSet 0.25\n");
    animaticListLoad();
    nisFadeLevel = 0.0f;
    float* const clock = subtitleTime;
    EXPECT_EQ(1, animaticPlay(3, nullptr));
    // The level started at 0, so 0.5 shows that the first event ran. The movie lasts 20 / 25 = 0.8
    // s, so the event at 100 s must not run and leave 0.25.
    EXPECT_EQ(0.5f, nisFadeLevel);
    EXPECT_EQ(clock, subtitleTime);
    EXPECT_EQ(8, rndPostMovieSkip);
    EXPECT_EQ(nullptr, binkBufferGet());
    const auto frames = gl.only({"glDrawPixels"});
    ASSERT_FALSE(frames.empty());
    // The call text compares equal whichever address is passed, so this pointer can stand for the
    // frame buffer's.
    const void* aFrame = &gl;
    EXPECT_EQ(fakeGLCall("glDrawPixels", 640, 480, 0x805B, GL_UNSIGNED_BYTE, aFrame), frames[0]);
}

} // namespace
