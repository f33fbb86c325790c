/*
 * Checks the language module from its small helpers up to loading whole scripts into the global
 * table langStrings. The loading tests write a script into a temporary data folder, load it by
 * language number and look at the slots, which are indexed by key. Texts live on the program's own
 * heap, so some tests compare block counts before and after. The last test loads the shipped
 * English script and compares the printf conversions in its texts with the list the code expects.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "core/file.h"
#include "core/lang.h"
#include "core/mem.h"
#include "tests/support/fatal_exit.h"
#include "tests/support/temp_folder.h"

TEST(Lang, UnescapeCases)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // A backslash pair is consumed as a unit, so an escaped backslash followed by 'n' does not
    // become a line feed. An unknown escape loses its backslash, and a lone backslash at the end
    // stays: three in a row give two.
    const Case cases[] = {
        {"two\\nlines", "two\nlines"},
        {"a\\\\b", "a\\b"},
        {"end\\", "end\\"},
        {"\\\\n", "\\n"},
        {"\\q\\t", "qt"},
        {"", ""},
        {"plain", "plain"},
        {"\\\\\\", "\\\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        // The function rewrites its argument in place, so it needs a writable copy of the literal.
        std::string text = c.in;
        EXPECT_STREQ(c.out, langUnescape(text.data()));
    }
}

TEST(Lang, KeyIndexIsExactAndCaseSensitive)
{
    EXPECT_EQ(0, langKeyIndex("strAdvanceSupportFrigate"));
    EXPECT_EQ(strDefaultPlayerName, langKeyIndex("strDefaultPlayerName"));
    EXPECT_EQ(LANG_STRING_COUNT - 1, langKeyIndex("strCheatDetect"));
    // A key that isn't found gives LANG_STRING_COUNT, one past the last slot, so a caller must
    // check the result before using it as an index.
    EXPECT_EQ(LANG_STRING_COUNT, langKeyIndex("strdefaultplayername"));
    EXPECT_EQ(LANG_STRING_COUNT, langKeyIndex("strNothing"));
    // Pins the number of keys; adding or removing one means changing this line too.
    EXPECT_EQ(580, LANG_STRING_COUNT);
}

TEST(Lang, LanguageNames)
{
    EXPECT_STREQ("English", langLanguageName(0));
    EXPECT_STREQ("German", langLanguageName(2));
    EXPECT_STREQ("Italian", langLanguageName(4));
    // Numbers outside 0 to 4 fall back to English on both sides.
    EXPECT_STREQ("English", langLanguageName(5));
    EXPECT_STREQ("English", langLanguageName(-1));
}

// The keyboard language follows the layout's primary language; another
// language keeps the one in force, and no layout at all gives English.
TEST(Lang, KeyboardLanguageFromLayout)
{
    struct Case {
        const char* locale;
        int32_t before;
        int32_t after;
    };
    // The starting value differs from the expected one wherever the language should change, so a
    // detection that did nothing would be caught. Dutch has no number of its own and keeps the 2
    // it started with.
    const Case cases[] = {
        {"fr_FR.UTF-8", 0, 1}, {"de_DE", 0, 2}, {"es_ES.UTF-8", 0, 3}, {"it_IT", 0, 4},
        {"en_GB.UTF-8", 3, 0}, {"nl_NL.UTF-8", 2, 2}, {"C", 3, 0}, {"", 4, 0},
    };
    const char* saved[3];
    // LC_ALL and LC_CTYPE take precedence over LANG, so all three are removed and only LANG
    // decides the cases.
    const char* names[3] = {"LC_ALL", "LC_CTYPE", "LANG"};
    std::string keep[3];
    for (int i = 0; i < 3; ++i) {
        saved[i] = std::getenv(names[i]);
        if (saved[i]) {
            // Copied at once, because a pointer from getenv may no longer be valid after the
            // environment changes. From here on saved[i] only tells whether the variable was set.
            keep[i] = saved[i];
        }
        unsetenv(names[i]);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        setenv("LANG", c.locale, 1);
        langKeyboardLanguage = c.before;
        langKeyboardDetect();
        EXPECT_EQ(c.after, langKeyboardLanguage);
    }
    for (int i = 0; i < 3; ++i) {
        if (saved[i]) {
            setenv(names[i], keep[i].c_str(), 1);
        } else {
            unsetenv(names[i]);
        }
    }
    langKeyboardLanguage = 0;
}

namespace {

// Heap blocks in use, pools included.
int heapBlocksInUse()
{
    MemHeapReport heap{};
    memHeapReportGet(0, &heap);
    int used = heap.usedBlocks;
    MemPoolReport pool{};
    // Pools are numbered from 0, and the report function returns 0 once the index is past the last
    // one.
    for (int i = 0; memPoolReportGet(i, &pool); ++i) {
        used += pool.used;
    }
    return used;
}

// A data folder holding the language scripts given.
class LangLoad : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fileBasePathSet(data.path().c_str())); }
    void TearDown() override
    {
        // The texts and the language number are global and would otherwise carry over into the
        // next test.
        langStringsFree();
        langLanguage = 0;
        fileBasePathSet("");
    }
    TempFolder data;
};

} // namespace

TEST_F(LangLoad, ScriptFillsSlotsAndMissingKeysShowNoString)
{
    // Covers a comment line, a key given twice, an escape, a key in the wrong case and an unknown
    // key. The last two are skipped without failing the load, and of the duplicates the later one
    // wins.
    data.write("English.script",
               "; English\n"
               "strDefaultPlayerName  Commander\n"
               "strQuit First\n"
               "strQuit Second\n"
               "strErrorInvalidSaveGameFile Cannot read.\\nDamaged?\n"
               "strdefaultplayername lower case is another key\n"
               "strNotAKey ignored\n");
    ASSERT_EQ(1, langStringsLoad(0));
    EXPECT_EQ(0, langLanguage);
    EXPECT_STREQ("Commander", langStrings[strDefaultPlayerName]);
    EXPECT_STREQ("Second", langStrings[strQuit]);
    EXPECT_STREQ("Cannot read.\nDamaged?", langStrings[strErrorInvalidSaveGameFile]);
    // Compares pointers, not characters: a slot without a text holds the LANG_NO_STRING marker
    // itself.
    EXPECT_EQ(LANG_NO_STRING, langStrings[strComputerName]);
    EXPECT_EQ(LANG_NO_STRING, langStrings[strCheatDetect]);
}

TEST_F(LangLoad, ChosenLanguageReadsItsScript)
{
    // Both scripts are present with different texts, so reading the wrong one would show.
    data.write("English.script", "strQuit Quit\n");
    data.write("German.script", "strQuit Beenden\n");
    ASSERT_EQ(1, langStringsLoad(2));
    EXPECT_EQ(2, langLanguage);
    EXPECT_STREQ("Beenden", langStrings[strQuit]);
}

// Reloading releases every text of the first load, the duplicate's
// overwritten copy included.
TEST_F(LangLoad, ReloadLeavesNoTextOfTheFirstLoad)
{
    data.write("English.script", "strQuit a\nstrQuit b\nstrVersion c\nstrComputerName d\n");
    const int baseline = heapBlocksInUse();
    ASSERT_EQ(1, langStringsLoad(0));
    const int loaded = heapBlocksInUse();
    // Four lines but three keys: "a" was released when "b" replaced it, leaving one block per
    // filled slot.
    EXPECT_EQ(baseline + 3, loaded);
    ASSERT_EQ(1, langStringsLoad(0));
    // The second load must release the three old texts, or the count would be higher by three.
    EXPECT_EQ(loaded, heapBlocksInUse());
    langStringsFree();
    EXPECT_EQ(baseline, heapBlocksInUse());
    // Freed slots go back to the marker, so no slot is left pointing at released memory.
    EXPECT_EQ(LANG_NO_STRING, langStrings[strQuit]);
}

// A bad language number (say from a hand-edited options file) is refused
// before anything is released: the texts in use stay.
TEST_F(LangLoad, InvalidNumberKeepsTheLoadedTexts)
{
    data.write("English.script", "strQuit Quit\n");
    ASSERT_EQ(1, langStringsLoad(0));
    // 5 is the first number past the last language. The refusal is a plain return of 0, unlike a
    // missing script, which ends the program.
    for (int32_t bad : {5, -1, 1000}) {
        EXPECT_EQ(0, langStringsLoad(bad));
        EXPECT_STREQ("Quit", langStrings[strQuit]);
        EXPECT_EQ(0, langLanguage);
    }
}

TEST_F(LangLoad, MissingScriptIsFatal)
{
    // Number 3 is valid, but the folder holds no script for it; the message names the file that
    // was looked for.
    EXPECT_EXIT(langStringsLoad(3), testFatalExit(), "Spanish.script");
}

namespace {

// The conversion letters of a printf-style text, in order; "%%" is no
// conversion.
std::string conversionsOf(const char* text)
{
    // Flags, width and precision are skipped, so "%-3d of %5.1f%%" gives "df". A length modifier
    // is recorded in place of the conversion: "%ld" gives "l" and would not match "d".
    std::string letters;
    for (const char* at = text; *at != '\0'; ++at) {
        if (*at != '%') {
            continue;
        }
        ++at;
        // The test for the terminator must come first, as strchr also finds the zero byte and the
        // loop would run past the end.
        while (*at != '\0' && std::strchr("-+ #0123456789.", *at) != nullptr) {
            ++at;
        }
        // A '%' with nothing after it is marked '?', which matches no expected format. The break
        // keeps the outer loop from stepping over the terminator.
        if (*at == '\0') {
            letters += '?';
            break;
        }
        if (*at != '%') {
            letters += *at;
        }
    }
    return letters;
}

// Turns the key list into strings in the same order as the slots, so a failing slot can be
// reported by its name.
#define LANG_TEST_KEY_NAME(key) #key,
const char* const keyNames[] = {LANG_STRING_KEYS(LANG_TEST_KEY_NAME)};
#undef LANG_TEST_KEY_NAME

} // namespace

// The shipped English texts fill every key; the texts the code formats carry
// exactly the conversions it passes, and every other text none at all.
TEST_F(LangLoad, SampleEnglishFillsEveryKeyWithTheFormatsTheCodePasses)
{
    // Reads the script from the source tree and copies it byte for byte into the test's data
    // folder, where the loader looks.
    std::ifstream in(std::string(OV_SOURCE_DIR) + "/data/archive/English.script", std::ios::binary);
    ASSERT_TRUE(in.good());
    std::stringstream script;
    script << in.rdbuf();
    data.write("English.script", script.str());
    ASSERT_EQ(1, langStringsLoad(0));

    // Letters stand in the order of the arguments: "df" takes an integer first, then a
    // floating-point number. The order and types matter because printf reads its arguments by
    // them, and a mismatch is undefined behaviour.
    const std::map<int, std::string> formats = {
        {strStatsPlayerName, "s"},
        {strStatsPlayerRace, "s"},
        {strStatsTimeOfDeath, "f"},
        {strStatsRUsStart, "d"},
        {strStatsRUsCollected, "d"},
        {strStatsRUsSpent, "d"},
        {strStatsRUsGiven, "d"},
        {strStatsRUsReceived, "d"},
        {strStatsRUsInjected, "d"},
        {strStatsRUsByBounties, "d"},
        {strStatsRUsGenerated, "d"},
        {strStatsCurrentRUs, "d"},
        {strStatsTotalDmgAgainstPlayer, "df"},
        {strStatsTotalAcquiredShips, "d"},
        {strStatsTotalKills, "d"},
        {strStatsTotalLosses, "d"},
        {strCheatDetect, "d"},
        {strOPCountdown2, "d"},
        {strUnknownAuthReply, "d"},
        {strPatchGeneralError, "d"},
        {strMinNumPlayersRequired, "d"},
        {strCommandLimit, "d"},
        {strPatchDownloading, "dd"},
        {strFightersCorvettesDocked, "dd"},
        {strCommandIgnoreOn, "s"},
        {strCommandIgnoreOff, "s"},
        {strCommandBanOn, "s"},
        {strCommandBanOff, "s"},
        {strCommandKickCaptain, "s"},
    };
    for (int slot = 0; slot < LANG_STRING_COUNT; ++slot) {
        SCOPED_TRACE(keyNames[slot]);
        EXPECT_NE(LANG_NO_STRING, langStrings[slot]);
        const auto format = formats.find(slot);
        // A slot not in the map must hold no conversion, so a new formatted text needs an entry
        // above.
        EXPECT_EQ(format == formats.end() ? "" : format->second, conversionsOf(langStrings[slot]));
    }
}
