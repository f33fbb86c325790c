// The tutorial's lessons 7 to 9 on the script runtime: the formation steps
// and their four-second pause (a repeated formation starts it again), the
// first enemy group found on screen or through the sensors manager, the
// click and band-box attacks with the kills the group reports, the halted
// game resumed with P, and the assault frigate built once the group is dead.
#include <gtest/gtest.h>

#include <string>

#include "../support/fake_gl.h"
#include "ingame/cm.h"
#include "orders/cmd.h"
#include "orders/sel.h"
#include "render/camcmd.h"
#include "script/qivgame.h"
#include "script/qivtut.h"
#include "script/tutquery.h"
#include "tutorial1_fixture.h"
#include "universe/shipstatics.h"

namespace {

class TutorialCombatLessons : public TutorialWithEnemies {
protected:
    void tickAfter(const char* message)
    {
        tutGameMessage(message);
        qivTick();
    }
    // The first group out, as lesson 7 calls it: it reports its losses from
    // the next tick on.
    void helplessOut() { qivMessageToTeam(team("HelplessFighters"), "UnhideBuddy"); }
    // A kill reaches the lesson team a tick later: the group reports it
    // after the lesson's watch has run.
    void killAndReport(Ship* dead)
    {
        kill(dead);
        qivTick();
    }
};

TEST_F(TutorialCombatLessons, FormationsPauseFourSecondsAfterEachChangeAndARepeatStartsThePauseAgain)
{
    startLesson(8, 7);
    qivTick();
    ASSERT_EQ("FormationStart", state());
    EXPECT_EQ("SavedGames\\Training\\Lesson 07: Formations", lessonSaves.back());
    qivTick();
    ASSERT_EQ("LessonTitleFormations", state());
    next();
    qivTick();
    ASSERT_EQ("FormationIntro", state());
    tutContextMenuShipType = LightInterceptor;
    qivTick();
    ASSERT_EQ("FormationDelta", state());
    EXPECT_EQ(1, tutCommandEnabled("ContextFormDelta"));

    tickAfter("Game_Formation_DELTA_FORMATION");
    EXPECT_EQ(0, tutTextBox.shown) << "the step goes down at once";
    EXPECT_EQ(0, tutCommandEnabled("ContextFormDelta"));
    wait(3.0f);
    tickAfter("Game_Formation_DELTA_FORMATION");
    wait(3.0f);
    qivTick();
    EXPECT_EQ("FormationDelta", state()) << "six seconds after the first, three after the repeat";
    wait(1.0f);
    qivTick();
    ASSERT_EQ("FormationDeltaBroad", state());

    struct Change {
        const char* message;
        const char* disabled; // by the change, or null
        const char* after;
    };
    const Change changes[] = {
        {"Game_Formation_BROAD_FORMATION", "ContextFormBroad", "FormationBroadX"},
        {"Game_Formation_DELTA3D_FORMATION", "ContextMenus", "FormationXClaw"},
        {"Game_Formation_CLAW_FORMATION", nullptr, "FormationClawWall"},
        {"Game_Formation_WALL_FORMATION", nullptr, "FormationWallSphere"},
        {"Game_Formation_SPHERE_FORMATION", nullptr, "FormationPractice"},
    };
    for (const Change& change : changes) {
        const std::string before = state();
        tickAfter("Game_Formation_DELTA_FORMATION");
        wait(4.0f);
        qivTick();
        EXPECT_EQ(before, state()) << "another step's formation starts no pause";
        tickAfter(change.message);
        if (change.disabled != nullptr) {
            EXPECT_EQ(0, tutCommandEnabled(change.disabled)) << before;
        }
        wait(3.0f);
        qivTick();
        EXPECT_EQ(before, state());
        wait(1.0f);
        qivTick();
        ASSERT_EQ(change.after, state()) << "from " << before;
        EXPECT_TRUE(watchSaved());
    }
    EXPECT_NE(0, tutImageRow[0]) << "the sphere's step leaves its images up";
    EXPECT_EQ(1, tutCommandEnabled("ContextFormClaw"));

    // Next counts only with the selection in the claw; any other press is
    // used up.
    GroupOrder claw = {};
    claw.formationType = 3;
    selCurrent->numShips = 2;
    selCurrent->ship[0] = ship(3);
    selCurrent->ship[1] = ship(4);
    ship(3)->formationOrder = &claw;
    next();
    qivTick();
    EXPECT_EQ("FormationPractice", state()) << "one selected ship outside the claw";
    ship(4)->formationOrder = &claw;
    qivTick();
    EXPECT_EQ("FormationPractice", state()) << "the press was used up";
    next();
    qivTick();
    EXPECT_EQ("LookForEnemy", state());
    ship(3)->formationOrder = nullptr;
    ship(4)->formationOrder = nullptr;
    EXPECT_EQ(1, tutCommandEnabled("SensorsManager"));
    EXPECT_EQ(0, tutCommandEnabled("Attack"));
    for (Ship* enemy : helpless) {
        EXPECT_FALSE(hidden(enemy)) << "the first group comes out";
    }
    EXPECT_EQ("SitAroundAndTakeIt", std::string(team("HelplessFighters")->stateName));
}

// The enemy is sighted once the main view has drawn a ship of the group at
// a level of detail from 1 to 4.
TEST_F(TutorialCombatLessons, TheEnemyFoundOnScreenEndsTheLesson)
{
    enterStep("LookForEnemy");
    helpless[2]->seenBits = 1u;
    qivTick();
    EXPECT_EQ("LookForEnemy", state()) << "level 0 alone is no sighting";
    helpless[2]->seenBits = 1u << 4;
    qivTick();
    EXPECT_EQ("Main", state());
    EXPECT_EQ(0, tutCommandEnabled("SensorsManager"));
    EXPECT_EQ(0, tutCommandEnabled("SensorsClose"));
    EXPECT_EQ(1, tutCommandEnabled("ContextFormSphere"));
}

// Through the sensors manager: the pointer follows the manager being opened
// and closed, both seen in one tick; a sighting before the move counts no more.
TEST_F(TutorialCombatLessons, TheEnemyFoundThroughTheSensorsManager)
{
    enterStep("LookForEnemy");
    tickAfter("KB_Sensors");
    ASSERT_EQ("LookInSensors", state());
    ASSERT_NE(nullptr, pointer("ThePointer"));
    EXPECT_EQ(TUT_POINTER_SHIPS, pointer("ThePointer")->kind);
    helpless[0]->seenBits = 1u << 2;
    tickAfter("Game_MoveIssued");
    ASSERT_EQ("LeaveSensors", state());
    EXPECT_EQ(0u, helpless[0]->seenBits) << "sightings start again with the move";

    tutGameMessage("Game_SensorsClose");
    tutGameMessage("KB_Sensors");
    qivTick();
    EXPECT_NE(nullptr, pointer("ThePointer")) << "both seen: removed, then pointed again";
    tickAfter("Game_SensorsClose");
    EXPECT_EQ(nullptr, pointer("ThePointer"));
    EXPECT_EQ(0, tutMessageCount) << "the queue is emptied once a tick";
    tickAfter("TB_SensorsManager");
    EXPECT_NE(nullptr, pointer("ThePointer"));
    helpless[5]->seenBits = 1u << 3;
    qivTick();
    EXPECT_EQ("Main", state());
    EXPECT_EQ(1, tutCommandEnabled("SensorsClose")) << "found in the manager, it may be left";
}

// A click attack, then a band box: the second kill after the band box
// starts the one-second countdown, and the game halts.
TEST_F(TutorialCombatLessons, AClickAttackThenABandBoxHaltTheGame)
{
    startLesson(9, 8);
    helplessOut();
    qivTick();
    ASSERT_EQ("AttackingStart", state());
    EXPECT_EQ("SavedGames\\Training\\Lesson 08: Attacking", lessonSaves.back());
    qivTick();
    next();
    qivTick();
    ASSERT_EQ("AttackingMouseOver", state());
    EXPECT_EQ(1, tutCommandEnabled("Attack"));
    tickAfter("Game_ClickAttack");
    EXPECT_EQ(1, var("Clicked"));
    EXPECT_EQ(0, tutTextBox.shown);
    killAndReport(helpless[0]);
    EXPECT_EQ("AttackingMouseOver", state()) << "the report comes after the lesson's watch";
    qivTick();
    ASSERT_EQ("BandboxAttack", state());
    EXPECT_EQ(0, var("Bandboxed"));
    EXPECT_EQ(1, tutCommandEnabled("ClickSelect")) << "eight ships left";
    killAndReport(helpless[1]);
    qivTick();
    EXPECT_EQ(0, var("_VIFONCE009")) << "a kill before any band box starts nothing";
    tickAfter("Game_BandboxAttack");
    EXPECT_EQ(1, var("Bandboxed"));
    killAndReport(helpless[2]);
    qivTick();
    EXPECT_EQ(0, var("Bandboxed")) << "removed as the countdown starts";
    EXPECT_EQ(1, tutCommandEnabled("GameRunning"));
    wait(1.0f);
    qivTick();
    ASSERT_EQ("AttackingTimeStop", state());
    EXPECT_EQ(0, tutCommandEnabled("GameRunning")) << "only focusing: the game halts";
    EXPECT_EQ(1, tutCommandEnabled("Focus"));
    next();
    qivTick();
    EXPECT_EQ("Main", state());
}

// A kill without a click attack takes the step on with the band box counted,
// but a band box posted while the click check is pending is emptied by that
// check.
TEST_F(TutorialCombatLessons, AKillWithoutAClickCountsAsABandBox)
{
    enterStep("AttackingMouseOver");
    helplessOut();
    tickAfter("Game_BandboxAttack");
    EXPECT_EQ(0, var("Bandboxed")) << "emptied by the pending click check";
    killAndReport(helpless[0]);
    qivTick();
    ASSERT_EQ("BandboxAttack", state());
    EXPECT_EQ(1, var("Bandboxed")) << "a kill without a click";
    killAndReport(helpless[1]);
    qivTick();
    EXPECT_EQ(1, var("_VIFONCE009")) << "the next kill starts the countdown, with eight ships left";
}

// The group falling below 3 ships locks click selection for the rest of the
// step, which the countdown started by its falling below 7 ends.
TEST_F(TutorialCombatLessons, TheGroupBelowThreeLocksClickSelectionUntilTheCountdownEnds)
{
    enterStep("AttackingMouseOver");
    helplessOut();
    tickAfter("Game_ClickAttack");
    for (size_t i = 0; i < 8; i++) {
        kill(helpless[i]);
    }
    qivTick();
    qivTick();
    ASSERT_EQ("BandboxAttack", state());
    EXPECT_EQ(0, aitTakeMessage(dummy, "HelplessKilled")) << "one report for the eight kills of one tick";
    qivTick();
    EXPECT_EQ(0, tutCommandEnabled("ClickSelect")) << "two ships left";
    EXPECT_EQ(1, var("_VIFONCE009")) << "below seven ships";
    qivTick();
    EXPECT_EQ(0, tutCommandEnabled("ClickSelect")) << "still locked";
    wait(1.0f);
    qivTick();
    EXPECT_EQ("AttackingTimeStop", state());
}

// Lesson 9: focusing with Alt while halted, P resuming the game, and once
// the group is dead the frigate, whose technology is granted when the
// research never finished.
TEST_F(TutorialCombatLessons, TheHaltedGameResumesAndTheFrigateIsBuiltOnceTheGroupIsDead)
{
    FakeGL gl; // the build manager's opening blanks the screen
    startLesson(10, 9);
    qivTick();
    ASSERT_EQ("AltFocusStart", state());
    qivTick();
    next();
    qivTick();
    ASSERT_EQ("AltFocus", state());
    tickAfter("KB_Focus");
    EXPECT_EQ("AltFocus", state()) << "only a click focus";
    tickAfter("Game_ClickFocus");
    tickAfter("Game_BandBoxFocus");
    ASSERT_EQ("PracticeAndUnPause", state());
    tutorialOnly("Focus");
    tickAfter("KB_Pause");
    EXPECT_EQ(1, tutCommandEnabled("GameRunning"));
    EXPECT_EQ(1, tutCommandEnabled("Attack"));
    killTeam("HelplessFighters");
    qivTick();
    EXPECT_EQ(1, var("G_HelplessDead"));
    EXPECT_EQ("NullState", std::string(team("HelplessFighters")->stateName));
    EXPECT_EQ(0, qivTechOwned("Chassis3"));
    qivTick();
    ASSERT_EQ("BuildFrigate", state());
    EXPECT_EQ(1, qivTechOwned("Chassis3")) << "granted: the research never finished";
    EXPECT_EQ(0, tutCommandEnabled("Attack"));
    EXPECT_EQ(1, tutCommandEnabled("BuildManager"));
    wait(60.0f);
    qivTick();
    EXPECT_STREQ("Open the task bar.", tutTextBox.text) << "the reminder after a minute";
    tickAfter("CSM_Build");
    ASSERT_EQ("BuildFrigateStart", state());
    EXPECT_EQ(0, tutBuildArrowIsOn(StandardFrigate));
    EXPECT_EQ(1, tutCommandEnabled("BuildBuildShips"));

    BuildFactory* factory = cmFactoryFind(contents.motherships[0]);
    ASSERT_NE(nullptr, factory);
    BuildRow& row = factory->rows[StandardFrigate];
    const BuildRow kept = row;
    row.statics = univShipStatics(StandardFrigate, R1);
    row.count = 1;
    qivTick();
    EXPECT_EQ("BuildFrigateUnderway", state());
    EXPECT_EQ(1, tutBuildArrowIsOn(StandardFrigate));
    EXPECT_EQ(0, tutCommandEnabled("BuildBuildShips"));
    row = kept;
    tickAfter("CM_Close");
    EXPECT_EQ("Main", state());
    EXPECT_EQ(0, tutCommandEnabled("BuildManager"));
    EXPECT_EQ(1, tutCommandEnabled("TaskbarClose"));
    qivTick();
    EXPECT_EQ("DockStart", state()) << "lesson 10 follows";
}

} // namespace
