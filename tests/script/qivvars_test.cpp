// The library's variables, timers, messages, random range, focus, the
// number put into script texts and the end of a mission.
#include <gtest/gtest.h>

#include <string>

#include "ai/aivar.h"
#include "core/calllog.h"
#include "qiv_fixture.h"
#include "script/nis.h"
#include "script/qivvars.h"
#include "script/sp.h"
#include "script/timer.h"
#include "script/tut.h"

namespace {

using Library = QivFixture;

// The expected 7 is the last defined value, 6, raised twice and lowered once.
TEST_F(Library, DefiningKeepsOrSetsAndMissingVariablesStayMissing)
{
    inScope(QIV_SCOPE_LEVEL, "mission01");
    qivVarDefine("Count");
    EXPECT_EQ(0, qivVarRead("Count"));
    qivVarDefineWith("Count", 4);
    qivVarDefine("Count");
    EXPECT_EQ(4, qivVarRead("Count")) << "define keeps an existing value";
    qivVarDefineWith("Count", 6);
    EXPECT_EQ(6, qivVarRead("Count")) << "define-with sets it";
    qivVarIncrement("Count");
    qivVarIncrement("Count");
    qivVarDecrement("Count");
    EXPECT_EQ(7, qivVarRead("Count"));

    // Neither an increment nor a write creates a variable. A read gives 0 both for a missing name
    // and for a stored zero, so the lookup is what shows that nothing was made.
    qivVarIncrement("Never");
    qivVarWrite("Never", 3);
    EXPECT_EQ(0, qivVarRead("Never"));
    EXPECT_EQ(nullptr, aivarLookup("Never"));
    qivVarRemove("Count");
    EXPECT_EQ(nullptr, aivarLookup("Count"));
    // Removing a name that is already gone must simply return.
    qivVarRemove("Count");
}

TEST_F(Library, TimersOfATeamAreFoundInItsOwnCodeOnly)
{
    universe.time = 10.0f;
    inScope(QIV_SCOPE_MACHINE, "Defenders");
    // The timer is stored under the scope's name, as Defenders.Wait, so the team's machine code
    // and state code both find it by the short name.
    qivTimerAddAndRun("Wait", 10);
    EXPECT_NE(nullptr, timerLookup("Defenders.Wait"));
    inScope(QIV_SCOPE_STATE, "Defenders");
    EXPECT_EQ(10, qivTimerSecondsLeft("Wait"));
    inScope(QIV_SCOPE_LEVEL, "mission01");
    EXPECT_EQ(0, qivTimerDone("Wait")) << "no timer Wait in level code";
    qivTimerAdd("Clock");
    qivTimerSetSeconds("Clock", 5);
    qivTimerRun("Clock");
    // The clock started at 10 and time is now 14.5: with half a second of its 5 left, it already
    // counts as done.
    universe.time += 4.5f;
    EXPECT_EQ(1, qivTimerDone("Clock"));
    qivTimerRestart("Clock");
    EXPECT_EQ(5, qivTimerSecondsLeft("Clock"));
    inScope(QIV_SCOPE_STATE, "Scouts");
    // The G_ prefix lets a team's code reach a level timer, which is stored under the bare name
    // Clock.
    EXPECT_EQ(5, qivTimerSecondsLeft("G_Clock"));
    universe.time += 5.0f;
    EXPECT_EQ(1, qivTimerDoneRemove("G_Clock"));
    EXPECT_EQ(nullptr, timerLookup("Clock"));
    // The scope must be the Defenders' again, or the short name Wait would not lead to their
    // timer.
    inScope(QIV_SCOPE_STATE, "Defenders");
    qivTimerRemove("Wait");
    EXPECT_EQ(0, timerCount());
}

TEST_F(Library, TheFocusPausesTimersOutsideTheTeamAndResumesThem)
{
    universe.time = 0.0f;
    AITeam* alpha = scriptTeam("Alpha");
    inScope(QIV_SCOPE_MACHINE, "Alpha");
    qivTimerAddAndRun("Wait", 20);
    inScope(QIV_SCOPE_MACHINE, "Beta");
    qivTimerAddAndRun("Wait", 20);
    inScope(QIV_SCOPE_LEVEL, "mission01");
    qivTimerAddAndRun("Clock", 20);

    // The focus falls on the current team, so this is set before the call.
    qivCurrentTeam = alpha;
    inScope(QIV_SCOPE_STATE, "Alpha");
    qivFocusTeamOnly();
    EXPECT_EQ(alpha, qivFocusTeam);
    universe.time = 8.0f;
    // Alpha's timer ran on, 20 - 8 = 12. The other two were stopped at time 0 and so resume below
    // with all 20 seconds, although the time is 8 by then.
    EXPECT_EQ(12, timerSecondsLeft("Alpha.Wait"));
    EXPECT_EQ(TIMER_PAUSED_SECONDS, timerSecondsLeft("Beta.Wait"));
    EXPECT_EQ(TIMER_PAUSED_SECONDS, timerSecondsLeft("Clock"));
    qivFocusAllTeams();
    EXPECT_EQ(nullptr, qivFocusTeam);
    EXPECT_EQ(20, timerSecondsLeft("Beta.Wait"));
    EXPECT_EQ(20, timerSecondsLeft("Clock"));
}

TEST_F(Library, MessagesToAllReachEveryTeamOfThePlayer)
{
    AITeam* alpha = scriptTeam("Alpha");
    AITeam* beta = scriptTeam("Beta");
    AITeam* attack = aitNewTeam(ATTACK_TEAM);
    qivCurrentTeam = alpha;
    qivMessageToAll("Regroup");
    qivMessageToTeam(nullptr, "Lost");
    for (AITeam* team : {alpha, beta, attack}) {
        // Taking a message uses it up, which is why the current team, Alpha, has none left at the
        // end. The sender gets its own message too.
        EXPECT_EQ(1, aitTakeMessage(team, "Regroup")) << team->teamName;
        EXPECT_EQ(alpha, team->msgSender);
    }
    EXPECT_EQ(0, qivTeamGotMessage("Regroup"));
}

TEST_F(Library, TheRandomRangeSwapsReversedBoundsAndStaysInside)
{
    for (int32_t i = 0; i < 200; ++i) {
        const int32_t value = qivRandomRange(5, 2);
        ASSERT_GE(value, 2);
        ASSERT_LE(value, 5);
        ASSERT_EQ(7, qivRandomRange(7, 7));
    }
    // The full range holds 2^32 values, a count that wraps to 0 in 32 bits.
    const int32_t whole = qivRandomRange(INT32_MIN, INT32_MAX);
    (void)whole; // every value is in range; the call must not divide by zero
    qivMissionWordSet(42);
    EXPECT_EQ(42, qivMissionWordGet());
}

TEST_F(Library, OnlyTheFirstPercentDIsReplacedByTheNumber)
{
    struct Case {
        const char* text;
        const char* out;
    };
    // The number goes in by plain replacement, not by using the text as a format: other percent
    // signs, even doubled ones, come out as they were.
    const Case cases[] = {
        {"Wave %d of %d", "Wave 3 of %d"},
        {"%s %n %x %d", "%s %n %x 3"},
        {"no number", "no number"},
        {"%d", "3"},
        {"100%% %d%%", "100%% 3%%"},
    };
    for (const Case& c : cases) {
        char out[64];
        EXPECT_STREQ(c.out, qivTextWithNumber(out, sizeof out, c.text, 3)) << c.text;
    }
    char small[6];
    // Six bytes hold five characters and the terminator, so the number is cut off whole.
    EXPECT_STREQ("Wave ", qivTextWithNumber(small, sizeof small, "Wave %d", 12345));
    qivDebugPrintInt("%s %n %d", 1); // formats without interpreting %s or %n
    qivDebugPrintInt(std::string(300, 'x').append("%d").c_str(), 1);
}

} // namespace

namespace {

TEST_F(Library, TheMissionEndsInTheCampaignButOnlyFinishesTheTutorial)
{
    struct Case {
        int32_t tutorial;
        int32_t finished;
        size_t campaignEnds;
        size_t movies;
    };
    for (const Case& c : {Case{1, 1, 0, 0}, Case{0, 0, 1, 1}}) {
        tutorialGame = c.tutorial;
        tutFinished = 0;
        // The log is cleared for each case, so the counts below belong to one ending alone.
        callLogClear();
        qivMissionComplete();
        EXPECT_EQ(c.finished, tutFinished) << c.tutorial;
        EXPECT_EQ(c.campaignEnds, callLogCountOf("spCampaignEnd")) << c.tutorial;
        EXPECT_EQ(c.movies, callLogCountOf("animaticPlay")) << c.tutorial;
    }
    // The campaign's end holds until the game ends; the game's end and the
    // next level's start undo it.
    spGameEndCleanup();
    spCampaignEnded = 0;
    universe.gameOverTime = 0.0f;
    tutorialGame = 0;
    tutFinished = 0;
    callLogClear();
    // With the tutorial flag at 0 the failure goes to the campaign's handler, once.
    qivMissionFailed();
    EXPECT_EQ(1u, callLogCountOf("spMissionFailed"));
}

TEST_F(Library, TheFadeOutAimsAtBlackAndWakesTheCinematicsTask)
{
    nisTaskContinueRequested = 0;
    qivFadeOut();
    EXPECT_FLOAT_EQ(1.0f, nisFadeTarget);
    EXPECT_FLOAT_EQ(3.0f, nisFadeRate);
    EXPECT_EQ(1, nisTaskContinueRequested);
    // The fade values are globals, put back so that no fade is left under way for later tests.
    nisFadeTarget = nisFadeRate = 0.0f;
    nisTaskContinueRequested = 0;
}

} // namespace
