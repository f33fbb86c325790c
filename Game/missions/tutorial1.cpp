// The tutorial's script: the lesson machine "Tutorial10" on the team "Dummy",
// whose dispatcher state "Main" starts one lesson after another, each lesson
// beginning with a lesson point the back button returns to, and the machine
// "HideUnhide" on the seven enemy teams of the combat lessons.
#include <cstdio>

#include "missions/missions.h"
#include "missions/tutorial1.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivgame.h"
#include "script/qivvars.h"

namespace {

void mainInit()
{
    tutorialInTeam(QIV_SCOPE_STATE);
}

// What "Main" starts next, by the value of "MainCnt".
const char* const lessonStarts[] = {
    "IntroStart",         "CameraStart",   "TaskbarStart",   "BuildManagerStart", "SelectingStart", "ResearchStart",
    "MoveStart",          "SMStart",       "FormationStart", "AttackingStart",    "AltFocusStart",  "DockStart",
    "CancelCommandStart", "PracticeStart", "TutorialFinish",
};
constexpr int32_t LESSON_STARTS = int32_t(sizeof lessonStarts / sizeof lessonStarts[0]);

// Any other value waits for ever: the tutorial ends before it gets there.
void mainWatch()
{
    tutorialInTeam(QIV_SCOPE_STATE);
    const int32_t next = qivVarRead("MainCnt");
    if (next < 0 || next >= LESSON_STARTS) {
        return;
    }
    qivVarIncrement("MainCnt");
    tutorialEnterStep(lessonStarts[next]);
}

void tutorial10Init()
{
    tutorialInTeam(QIV_SCOPE_MACHINE);
    qivVarDefineWith("MainCnt", 0);
    qivVarDefineWith("LessonCnt", 1);
    tutorialEnterMain();
}

void tutorial10Watch()
{
    tutorialInTeam(QIV_SCOPE_MACHINE);
}

void inTutorialScope()
{
    qivScope = QIV_SCOPE_LEVEL;
    std::snprintf(qivScopeName, sizeof qivScopeName, "%s", "Tutorial1");
}

} // namespace

void tutorialEnterMain()
{
    qivEnterState("Main", mainInit, mainWatch);
}

const AitWatchFn tutorial1Watches[] = {
    tutorial10Watch,          mainWatch,
    tutorialStepWatch,        tutorialHideUnhideWatch,
    tutorialHiddenWatch,      tutorialSitAroundWatch,
    tutorialIdleWatch,        tutorialAttackEnemyWatch,
    tutorialWaitForMoreWatch, tutorialNullStateWatch,
};
const int32_t tutorial1WatchCount = int32_t(sizeof tutorial1Watches / sizeof tutorial1Watches[0]);

void tutorial1Init()
{
    inTutorialScope();
    if (AITeam* dummy = qivTeamByName("Dummy")) {
        qivStartTeamMachine("Tutorial10", tutorial10Init, tutorial10Watch, dummy);
    }
    tutorialHideUnhideStart();
    qivTechGrant("MassDrive100Kt");
    qivTechAllowResearch("Chassis3");
    if (SelectionBuffer* helpless = qivTeamShipsByName("HelplessFighters")) {
        qivShipsMarkFriendly(helpless);
    }
}

void tutorial1Watch()
{
    inTutorialScope();
}
