// The tutorial's lessons 10 to 12 and the enemy teams on the script runtime:
// docking and cancelling the scouts' orders, the practice step giving way
// whenever a manager opens, the first wave waiting for the player's frigate
// and the scouts' way home, each wave calling the next of its kind as it
// dies, and the tutorial complete 20 seconds after both third-wave teams.
#include <gtest/gtest.h>

#include <string>

#include "../support/fake_gl.h"
#include "ai/aiteam.h"
#include "script/qiv.h"
#include "script/qivquery.h"
#include "script/timer.h"
#include "tutorial1_fixture.h"

namespace {

class TutorialPracticeLessons : public TutorialWithEnemies {
protected:
    FakeGL gl; // the practice step blanks the screen
    std::string stateOf(const char* name) const { return team(name)->stateName; }
    void tickAfter(const char* message)
    {
        tutGameMessage(message);
        qivTick();
    }
    // The player's one frigate out of the game for a while (a hidden ship is
    // not live).
    void frigateAway(bool away)
    {
        if (away) {
            ship(8)->flags |= SOF_Hidden;
        } else {
            ship(8)->flags &= ~uint32_t(SOF_Hidden);
        }
    }
};

TEST_F(TutorialPracticeLessons, DockingThenCancellingAndDockingAgainTellsTheWavesTheScoutsGoHome)
{
    startLesson(11, 10);
    enum Act { TICK, NEXT, POST, MENU };
    struct Row {
        Act act;
        const char* message;
        const char* state;
        const char* allowed;   // a command the step allows, or null
        const char* forbidden; // one it does not, or null
    };
    const Row rows[] = {
        {TICK, nullptr, "DockStart", nullptr, nullptr},
        {TICK, nullptr, "LessonTitleDock", nullptr, nullptr},
        {NEXT, nullptr, "Docking", "ContextMenus", "Dock"},
        {POST, "KB_Dock", "Docking", nullptr, nullptr},
        {MENU, nullptr, "SelectDock", "Dock", nullptr},
        {POST, "CSM_Dock", "ScoutsDocking", nullptr, "ContextMenus"},
        {NEXT, nullptr, "Main", nullptr, "Dock"},
        {TICK, nullptr, "CancelCommandStart", nullptr, nullptr},
        {TICK, nullptr, "LessonTitleCancelCommand", nullptr, nullptr},
        {NEXT, nullptr, "CancelCommandIntro", nullptr, nullptr},
        {NEXT, nullptr, "CancelCommandContextMenu", "ContextMenus", "CancelCommand"},
        {MENU, nullptr, "CancelCommand", "CancelCommand", nullptr},
        {POST, "KB_Undo", "CancelCommandDescription", "Dock", "CancelCommand"},
        {POST, "KB_Dock", "Main", nullptr, nullptr},
    };
    for (const Row& row : rows) {
        const std::string before = state();
        switch (row.act) {
        case NEXT: next(); break;
        case POST: tutGameMessage(row.message); break;
        case MENU: tutContextMenuShipType = LightInterceptor; break;
        case TICK: break;
        }
        qivTick();
        ASSERT_EQ(row.state, state()) << "from " << before;
        EXPECT_TRUE(watchSaved()) << state();
        if (row.allowed != nullptr) {
            EXPECT_EQ(1, tutCommandEnabled(row.allowed)) << state();
        }
        if (row.forbidden != nullptr) {
            EXPECT_EQ(0, tutCommandEnabled(row.forbidden)) << state();
        }
    }
    EXPECT_EQ("SavedGames\\Training\\Lesson 11: Cancelling orders", lessonSaves.back());
    for (const char* wave : WAVES) {
        EXPECT_EQ(1, aitTakeMessage(team(wave), "OnTheWayHome")) << wave;
    }
    qivTick();
    EXPECT_EQ("PracticeStart", state()) << "lesson 12 follows";
    EXPECT_EQ("SavedGames\\Training\\Lesson 12: Practice", lessonSaves.back());
}

TEST_F(TutorialPracticeLessons, TheEnemyTeamsStartHiddenWithTheFirstGroupHelpless)
{
    for (const char* name : {"HelplessFighters", "ActiveFighters", "WimpyCorvettes3"}) {
        EXPECT_EQ("Hidden", stateOf(name)) << name;
        EXPECT_TRUE(hidden(team(name)->shipList.list->ship[0])) << name;
    }
    EXPECT_EQ(0.0f, helpless[0]->fuel) << "no fuel";
    EXPECT_EQ(0, team("HelplessFighters")->tactics) << "evasive";
    EXPECT_EQ(1, team("ActiveFighters")->tactics);
}

// The practice text gives way, with the screen blanked, whenever a manager
// is opened and when its time is up.
TEST_F(TutorialPracticeLessons, ThePracticeTextGoesWheneverAManagerOpens)
{
    enterStep("TutorialPractice");
    EXPECT_EQ(1, tutTextBox.shown);
    EXPECT_EQ(TUT_COMMANDS_ALL, tutCommandBits) << "every command the player's";
    qivTick();
    EXPECT_EQ(1, tutTextBox.shown);
    EXPECT_TRUE(gl.only({"glClear"}).empty());
    tickAfter("CSM_Research");
    EXPECT_EQ(0, tutTextBox.shown);
    const size_t once = gl.only({"glClear"}).size();
    EXPECT_LT(0u, once);
    tickAfter("KB_Launch");
    EXPECT_EQ(2 * once, gl.only({"glClear"}).size()) << "each opening blanks again";
    wait(35.0f);
    qivTick();
    EXPECT_EQ(3 * once, gl.only({"glClear"}).size()) << "the time up";
    qivTick();
    EXPECT_EQ(3 * once, gl.only({"glClear"}).size()) << "once: the timer is gone";
}

// Told the scouts go home while the player has no frigate, the first wave
// waits with the message kept; the frigate back, each team waits its own
// time before attacking its own kind of target.
TEST_F(TutorialPracticeLessons, TheFirstWaveWaitsForAFrigateAndTheScoutsWayHome)
{
    frigateAway(true);
    enterStep("TutorialPractice");
    qivTick();
    ASSERT_EQ("Idle", stateOf("ActiveFighters"));
    ASSERT_EQ("Idle", stateOf("WimpyCorvettes"));
    EXPECT_FALSE(hidden(ship(TEST_SHIPS_PER_PLAYER + 1))) << "out of hiding";
    EXPECT_EQ("Hidden", stateOf("ActiveFighters2"));
    qivMessageToAll("OnTheWayHome");
    for (int i = 0; i < 3; i++) {
        wait(30.0f);
        qivTick();
    }
    EXPECT_EQ(nullptr, timerLookup("ActiveFighters.Waitorama")) << "no frigate: still waiting";
    frigateAway(false);
    qivTick();
    ASSERT_NE(nullptr, timerLookup("ActiveFighters.Waitorama")) << "the message was kept";
    wait(20.0f);
    qivTick();
    EXPECT_EQ("Idle", stateOf("ActiveFighters"));
    EXPECT_EQ("AttackEnemy", stateOf("WimpyCorvettes")) << "after 20 seconds";
    EXPECT_EQ(5, qivSelectionCount(qivSelectionByName("Targets"))) << "the player's scouts";
    wait(10.0f);
    qivTick();
    EXPECT_EQ("AttackEnemy", stateOf("ActiveFighters")) << "after 30 seconds";
    const SelectionBuffer* targets = qivSelectionByName("Targets");
    ASSERT_EQ(1, qivSelectionCount(targets)) << "one shared list: the frigate now";
    EXPECT_EQ(ship(8), targets->list->ship[0]);
}

// A fighter team that finds no frigate falls to attacking the player's
// frigates or else fighters, and looks again whenever the list is empty.
TEST_F(TutorialPracticeLessons, AFighterTeamWithoutFrigatesAttacksWhatThereIs)
{
    frigateAway(true);
    qivMessageToTeam(team("ActiveFighters2"), "UnhideBuddy");
    qivTick();
    ASSERT_EQ("AttackEnemy", stateOf("ActiveFighters2"));
    qivTick();
    ASSERT_EQ("WaitForMore", stateOf("ActiveFighters2"));
    SelectionBuffer* targets = qivSelectionByName("Targets");
    EXPECT_EQ(5, qivSelectionCount(targets)) << "no frigate: the fighters";
    frigateAway(false);
    qivTick();
    EXPECT_EQ(5, qivSelectionCount(targets)) << "no search while the list holds ships";
    qivSelectionClear(targets);
    qivTick();
    EXPECT_EQ(1, qivSelectionCount(targets)) << "searched again: the frigate first";
}

// Each team dying sets its death variable and calls the next of its kind
// (even one still hidden); the end needs both third-wave teams, in any order.
TEST_F(TutorialPracticeLessons, WavesCallTheNextAsTheyDieAndTheTutorialEndsAfterTheThird)
{
    enterStep("TutorialPractice");
    qivTick();
    struct Death {
        const char* team;
        const char* variable;
        const char* called; // or null
    };
    const Death deaths[] = {
        {"WimpyCorvettes2", "G_WimpyDead2", "WimpyCorvettes3"}, // while hidden
        {"ActiveFighters", "G_ActiveDead", "ActiveFighters2"},   {"WimpyCorvettes3", "G_WimpyDead3", nullptr},
        {"ActiveFighters2", "G_ActiveDead2", "ActiveFighters3"}, {"WimpyCorvettes", "G_WimpyDead", "WimpyCorvettes2"},
    };
    for (const Death& death : deaths) {
        killTeam(death.team);
        qivTick();
        EXPECT_EQ(1, var(death.variable)) << death.team;
        EXPECT_EQ("NullState", stateOf(death.team));
        if (death.called != nullptr) {
            EXPECT_NE("Hidden", stateOf(death.called)) << death.called;
        }
        qivTick();
        EXPECT_EQ("TutorialPractice", state()) << "after " << death.team;
    }
    killTeam("ActiveFighters3");
    qivTick();
    qivTick();
    ASSERT_EQ("TutorialFinish", state());
    wait(19.0f);
    qivTick();
    EXPECT_EQ(0, tutFinished);
    wait(1.0f);
    qivTick();
    EXPECT_EQ(1, tutFinished) << "20 seconds after both third-wave teams";
    EXPECT_EQ("TutorialFinish", state());
    EXPECT_TRUE(watchSaved());
}

} // namespace
