#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/lang.h"

TEST(Lang, UnescapeCases)
{
    struct Case {
        const char* in;
        const char* out;
    };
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
        std::string text = c.in;
        EXPECT_STREQ(c.out, langUnescape(text.data()));
    }
}

TEST(Lang, KeyIndexIsExactAndCaseSensitive)
{
    EXPECT_EQ(0, langKeyIndex("strAdvanceSupportFrigate"));
    EXPECT_EQ(strDefaultPlayerName, langKeyIndex("strDefaultPlayerName"));
    EXPECT_EQ(LANG_STRING_COUNT - 1, langKeyIndex("strCheatDetect"));
    EXPECT_EQ(LANG_STRING_COUNT, langKeyIndex("strdefaultplayername"));
    EXPECT_EQ(LANG_STRING_COUNT, langKeyIndex("strNothing"));
    EXPECT_EQ(580, LANG_STRING_COUNT);
}

TEST(Lang, LanguageNames)
{
    EXPECT_STREQ("English", langLanguageName(0));
    EXPECT_STREQ("German", langLanguageName(2));
    EXPECT_STREQ("Italian", langLanguageName(4));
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
    const Case cases[] = {
        {"fr_FR.UTF-8", 0, 1}, {"de_DE", 0, 2}, {"es_ES.UTF-8", 0, 3}, {"it_IT", 0, 4},
        {"en_GB.UTF-8", 3, 0}, {"nl_NL.UTF-8", 2, 2}, {"C", 3, 0}, {"", 4, 0},
    };
    const char* saved[3];
    const char* names[3] = {"LC_ALL", "LC_CTYPE", "LANG"};
    std::string keep[3];
    for (int i = 0; i < 3; ++i) {
        saved[i] = std::getenv(names[i]);
        if (saved[i]) {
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
