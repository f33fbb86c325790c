// The tutorial from its button on the sample data: the training level with
// the teams and volumes the script names, the script's first lessons on the
// universe's ticks, a lesson point saved as a tutorial game, and the back
// button reloading it: the lesson starts again from its first step.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ai/aiteam.h"
#include "core/file.h"
#include "core/maingame.h"
#include "script/qiv.h"
#include "script/qivvars.h"
#include "script/tut.h"
#include "script/tutoverlay.h"
#include "tests/support/game_start.h"
#include "ui/fe.h"
#include "ui/fib.h"
#include "ui/uic.h"
#include "universe/savegame.h"
#include "universe/shipstatics.h"
#include "universe/type.h"
#include "universe/univ.h"
#include "universe/univtick.h"

namespace {

class TutorialStart : public ::testing::Test {
protected:
    // The button begins the game for real; the environment starts the front
    // end, where a saved script game registers its screens' draw callbacks.
    GameStartEnvironment environment;
    FibAtom atom = {};
    void SetUp() override { mainTutorialHooksRegister(); }
    void TearDown() override
    {
        if (mainGameRunning) {
            mainGameEnd();
        }
        mainGameReset();
        // A lesson point left in the training folder would tell every later
        // start that the tutorial was played.
        if (tutLessonFile[0] != '\0') {
            fileRemove(tutLessonFile);
        }
        tutorialGame = 0;
        tutShellHooksSet({});
    }
    static std::string lessonState()
    {
        const AITeam* dummy = qivTeamByName("Dummy");
        return dummy != nullptr ? dummy->stateName : "(no Dummy)";
    }
    // Universe ticks until the lesson machine stands in that state.
    static void ticksTo(const char* state)
    {
        for (int i = 0; i < 8 && lessonState() != state; i++) {
            univTickUpdate(UNIV_TICK_SECONDS);
        }
        ASSERT_EQ(state, lessonState());
    }
    static void next() { tutNextButtonCallback(tutNextRegion(), nullptr, UIC_ACTIVATE, 0); }
};

TEST_F(TutorialStart, TheButtonBeginsTheTrainingLevelAndABackPressReloadsTheLesson)
{
    atom.status = FAS_CREATING;
    Tutorial1("Tutorial1", &atom);
    EXPECT_EQ(0, mainGameRunning) << "building the menu starts nothing";
    atom.status = 0;
    Tutorial1("Tutorial1", &atom);
    ASSERT_EQ(1, mainGameRunning);
    EXPECT_EQ(MAIN_MODE_TUTORIAL, mainGameMode);
    for (const char* team : {"Dummy", "HelplessFighters", "ActiveFighters", "WimpyCorvettes", "ActiveFighters2",
                             "WimpyCorvettes2", "ActiveFighters3", "WimpyCorvettes3"}) {
        EXPECT_NE(nullptr, qivTeamByName(team)) << team;
    }
    for (const char* team : {"HelplessFighters", "ActiveFighters", "WimpyCorvettes", "ActiveFighters2",
                             "WimpyCorvettes2", "ActiveFighters3", "WimpyCorvettes3"}) {
        const AITeam* enemy = qivTeamByName(team);
        ASSERT_NE(nullptr, enemy) << team;
        EXPECT_STREQ("Hidden", enemy->stateName) << team;
        ASSERT_LT(0, enemy->shipList.list->numShips) << team;
        EXPECT_NE(0u, enemy->shipList.list->ship[0]->flags & SOF_Hidden) << team;
    }
    EXPECT_LE(7, qivTeamByName("HelplessFighters")->shipList.list->numShips)
        << "enough for the attack lesson to count down past seven";
    for (int32_t type : {ResourceCollector, ResearchShip, LightInterceptor, StandardFrigate}) {
        EXPECT_NE(0, univShipStatics(type, R1)->loadFlags & STATICS_LOADED) << "the lessons build type " << type;
    }
    EXPECT_NE(nullptr, qivVolumeByName("HarvestHere"));
    EXPECT_NE(nullptr, qivVolumeByName("CantHarvestHere"));
    EXPECT_NE(-1, tutImageTexture(0)) << "the button pictures are loaded";

    ticksTo("IntroStart");
    EXPECT_EQ(0, tutCommandEnabled("Move"));
    ASSERT_NE(nullptr, tutNextRegion());
    next();
    ticksTo("CameraStart");
    ASSERT_STREQ("SavedGames\\Training\\Lesson 01: Using the camera", tutLessonFile);
    EXPECT_EQ(0, sgCheckGameFile(tutLessonFile)) << "the lesson point is a saved game this program loads";
    ticksTo("CameraIntro");

    // The back button reloads the lesson point: the game starts again in the
    // lesson-start state, whose next tick counts the lesson and begins it.
    tutLessonRestart(0);
    ASSERT_EQ(1, mainGameRunning);
    EXPECT_EQ(MAIN_MODE_TUTORIAL, mainGameMode);
    EXPECT_EQ("CameraStart", lessonState());
    ticksTo("CameraIntro");
    qivScope = QIV_SCOPE_STATE;
    std::snprintf(qivScopeName, sizeof qivScopeName, "%s", "Dummy");
    EXPECT_EQ(2, qivVarRead("LessonCnt")) << "saved before the count, counted once after the reload";
}

TEST_F(TutorialStart, ANewTutorialHearsNothingThePlayerDidInTheLastOne)
{
    atom.status = 0;
    Tutorial1("Tutorial1", &atom);
    ASSERT_EQ(1, mainGameRunning);
    tutGameMessage("KB_Focus");
    ASSERT_EQ(1, tutGameMessageWaiting("KB_Focus"));
    mainGameEnd();
    Tutorial1("Tutorial1", &atom);
    ASSERT_EQ(1, mainGameRunning);
    EXPECT_EQ(0, tutGameMessageWaiting("KB_Focus"));
}

} // namespace
