// The end of a network game with the glue started: the glue forgets the
// game's name and records the game's end, and
// the captain of an internet game keeps the name for the lobby to delete the
// game's object.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Win32/borea.h"
#include "core/maingame.h"
#include "net/mg.h"
#include "net/net.h"
#include "net/netglue.h"
#include "tests/glue/glue_support.h"
#include "tests/glue/transport_support.h"
#include "tests/support/game_start.h"

namespace {

std::u16string gameName(const uint16_t name[NETGLUE_GAME_NAME_CHARS])
{
    std::u16string text;
    for (size_t i = 0; i < NETGLUE_GAME_NAME_CHARS && name[i] != 0; ++i) {
        text += char16_t(name[i]);
    }
    return text;
}

// A skirmish on the sample data, started before the glue so that it starts as
// one; the test then makes it a launched network game of two players.
class NetworkGameEnd : public GlueTest {
protected:
    void TearDown() override
    {
        GlueTest::TearDown();
        leaveNebula();
        std::memset(mgLeftGameName, 0, sizeof mgLeftGameName);
        mgLanMode = 0;
        netIsCaptainBeforeStart = 0;
    }
    GameStartEnvironment environment;
    OneComputerSkirmish settings;
    // The game writes its reports and the glue its log in the test's folder.
    ScopedEnv glueState{"XDG_STATE_HOME", mState.path()};
};

TEST_F(NetworkGameEnd, TheGlueForgetsTheGameAndAnInternetCaptainKeepsItsName)
{
    const struct {
        const char* what;
        int32_t lan, me;
        const char16_t* left; // the name kept for the lobby
    } cases[] = {
        {"a LAN captain", 1, 0, u""},
        {"a LAN player", 1, 1, u""},
        {"an internet captain", 0, 0, u"Nebula"},
        {"an internet player", 0, 1, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartNewGame(nullptr, nullptr);
        ASSERT_EQ(1, mainGameRunning);
        ASSERT_EQ(1, boreaStartup(c.lan, 1));
        mgLanMode = c.lan;
        netGameLaunched = 1;
        netPlayerCount = 2;
        netMyPlayerIndex = c.me;
        netCaptainIndex = 0;
        enterNebula();
        BoreaTestAccess::SetStart(*gBorea, 2, false);
        const size_t events = LogCount("BoreaInterface::RecordEvent");

        mainGameEnd();
        uint16_t current[NETGLUE_GAME_NAME_CHARS];
        netglueCurrentGameGet(current);
        EXPECT_EQ(u"", gameName(current));
        EXPECT_EQ(c.left, gameName(mgLeftGameName));
        EXPECT_EQ(events + 1, LogCount("BoreaInterface::RecordEvent")) << "the game's end is recorded";

        boreaShutdown();
        std::memset(mgLeftGameName, 0, sizeof mgLeftGameName);
    }
}

} // namespace
