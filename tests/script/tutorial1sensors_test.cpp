// The tutorial's lesson 6 on the script runtime: a scripted player opens the
// sensors manager, sees the first enemy group only while its dots are
// explained (by time alone: 5, 5, 6, 8 and 8 seconds), leaves by a ship,
// comes back, moves and focuses there, and ends the lesson only by pressing
// next with the ten scouts in view.
#include <gtest/gtest.h>

#include <string>

#include "core/mem.h"
#include "ingame/sm.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "render/camcmd.h"
#include "script/qivtut.h"
#include "script/timer.h"
#include "tutorial1_fixture.h"

namespace {

// Script steps are checked one at a time: a press, message or wait is fed in, qivTick() runs the
// script once, and state() names the step reached. SetUp leaves the lesson at LessonTitleSM, and
// openSensors() takes it on from there to the first dot's explanation.
class TutorialSensorsLesson : public TutorialWithEnemies {
protected:
    void SetUp() override
    {
        TutorialWithEnemies::SetUp();
        startLesson(7, 6);
        qivTick();
        ASSERT_EQ("SMStart", state());
        EXPECT_EQ("SavedGames\\Training\\Lesson 06: The sensors manager", lessonSaves.back());
        qivTick();
        ASSERT_EQ("LessonTitleSM", state());
        EXPECT_EQ(7, var("LessonCnt"));
    }
    // Through the task bar into the sensors manager, with the first group
    // shown.
    void openSensors()
    {
        // A press or message has no effect on state() until the tick after it, so a check placed
        // before qivTick() would still see the old step.
        next();
        qivTick();
        ASSERT_EQ("SMIntro", state());
        tutGameMessage("Game_TaskbarOn");
        qivTick();
        ASSERT_EQ("SMPressSensors", state());
        // The command is open for this one step: it is on while the script waits for the sensors
        // key and off again as soon as the manager's step begins.
        EXPECT_EQ(1, tutCommandEnabled("SensorsManager"));
        tutGameMessage("KB_Sensors");
        qivTick();
        ASSERT_EQ("SMSensorsManager", state());
        EXPECT_EQ(0, tutCommandEnabled("SensorsManager"));
        EXPECT_EQ(0, tutCommandEnabled("TaskbarOpen"));
        next();
        qivTick();
        ASSERT_EQ("SMDescriptionMoShip", state());
    }
};

TEST_F(TutorialSensorsLesson, TheDotsAreExplainedByTimeAloneWithTheEnemyShownMeanwhile)
{
    // This has to be checked before openSensors(), which ends with the group already shown.
    for (Ship* enemy : helpless) {
        EXPECT_TRUE(hidden(enemy)) << "the first group starts hidden";
    }
    openSensors();
    for (Ship* enemy : helpless) {
        EXPECT_FALSE(hidden(enemy)) << "shown in the sensors manager";
    }
    struct Dot {
        const char* state;
        int32_t seconds;
        const char* pointer;
    };
    const Dot dots[] = {
        {"SMDescriptionMoShip", 5, "ThePointer"}, {"SMDescriptionGreenDot", 5, "ptr"},
        {"SMDescriptionRedDot", 6, "ptr"},        {"SMDescriptionLgBrownDot", 8, "ptr"},
        {"SMDescriptionSmBrownDot", 8, "ptr"},
    };
    const char* after[] = {"SMDescriptionGreenDot", "SMDescriptionRedDot", "SMDescriptionLgBrownDot",
                           "SMDescriptionSmBrownDot", "SMBandBox"};
    // Row i pairs a dot with the step that follows it, so after[] must stay as long as dots[] and
    // in the same order.
    for (size_t i = 0; i < sizeof dots / sizeof dots[0]; i++) {
        ASSERT_EQ(dots[i].state, state());
        EXPECT_NE(nullptr, pointer(dots[i].pointer)) << state();
        // Both events are sent before the wait, so the tick one second short of the time would
        // show whether either of them moved the script.
        next();
        tutGameMessage("Game_SensorsClose");
        // For the first dot this is 4 seconds and no change, then 1 more second and
        // SMDescriptionGreenDot. The time counts anew for the following dot, so the row is not a
        // running total.
        wait(float(dots[i].seconds - 1));
        qivTick();
        EXPECT_EQ(dots[i].state, state()) << "neither Next nor a message goes on";
        wait(1.0f);
        qivTick();
        EXPECT_EQ(after[i], state()) << "after " << dots[i].seconds << " seconds";
    }
    EXPECT_EQ(nullptr, timerLookup("Dummy.SMTimer")) << "the last dot removes the timer";

    // The loop ended in SMBandBox. There the message that the dots ignored does lead on.
    EXPECT_EQ(1, tutCommandEnabled("SensorsClose"));
    tutGameMessage("Game_SensorsClose");
    qivTick();
    ASSERT_EQ("SMExit", state());
    EXPECT_EQ(0, tutCommandEnabled("SensorsClose"));
    EXPECT_EQ(1, tutCommandEnabled("TaskbarClose"));
    for (Ship* enemy : helpless) {
        EXPECT_TRUE(hidden(enemy)) << "hidden again once the manager is left";
    }
}

TEST_F(TutorialSensorsLesson, MovingAndFocusingInTheManagerThenNextOnlyWithTheTenScoutsInView)
{
    // The waits here are the full times with one tick after each, 32 seconds in all, which is the
    // shortest way through the dots to SMBandBox.
    openSensors();
    for (int32_t seconds : {5, 5, 6, 8, 8}) {
        wait(float(seconds));
        qivTick();
    }
    ASSERT_EQ("SMBandBox", state());
    tutGameMessage("Game_SensorsClose");
    qivTick();
    // The close above has been taken by its own tick, which leaves the script in SMExit. Sent
    // together with it, this message would arrive while the script was still in SMBandBox.
    tutGameMessage("TB_SensorsManager");
    // The selection is written straight into selCurrent before the tick, so the script finds the
    // return to the manager and two selected ships in the same tick.
    selCurrent->numShips = 2;
    selCurrent->ship[0] = ship(3);
    selCurrent->ship[1] = ship(4);
    qivTick();
    ASSERT_EQ("SMSelected", state());
    const TutorialPointer* selected = pointer("ThePointer");
    ASSERT_NE(nullptr, selected);
    EXPECT_EQ(TUT_POINTER_SHIPS, selected->kind) << "at the selected ships";
    next();
    qivTick();
    ASSERT_EQ("SMMoveButton", state());
    EXPECT_EQ(1, tutCommandEnabled("MoveIssue"));

    // The disc's check empties the queue: a move issued in the same tick
    // goes unseen.
    tutGameMessage("Game_Move");
    tutGameMessage("Game_MoveIssued");
    qivTick();
    EXPECT_EQ("SMMoveButton", state());
    EXPECT_NE(0, tutImageRow[0]) << "the left button shown once the disc is open";
    // These are the same two messages as before, yet now the issued move is seen, because the
    // check that emptied the queue has already run.
    tutGameMessage("Game_Move");
    tutGameMessage("Game_MoveIssued");
    qivTick();
    ASSERT_EQ("SMFocus", state()) << "the disc's check runs once only";
    EXPECT_EQ(nullptr, pointer("ThePointer")) << "every pointer removed";
    EXPECT_EQ(0, tutCommandEnabled("Move"));
    EXPECT_EQ(1, tutCommandEnabled("Focus"));
    tutGameMessage("Game_SensorsClose");
    qivTick();
    ASSERT_EQ("SMPractice", state());
    EXPECT_EQ(1, tutCommandEnabled("SensorsManager")) << "practice frees the manager";

    // The list has room for 16 and is filled in two stages, five ships here and five more below.
    // The test owns it and releases it at the end.
    SelectionList* scouts = selListAlloc(16);
    for (int i = 3; i < 8; i++) {
        scouts->ship[scouts->numShips++] = ship(i);
    }
    camCmdFocusNear(&camCmdMain, scouts);
    next();
    qivTick();
    EXPECT_EQ("SMPractice", state()) << "five scouts in view";
    for (float y : {1000.0f, 1200.0f, 1400.0f, 1600.0f, 1800.0f}) {
        const Vector3 at = {2000.0f, y, 0.0f};
        scouts->ship[scouts->numShips++] = univNewShipLinked(LightInterceptor, R1, &at, 0, 0);
    }
    // The camera is aimed again because the list has grown. No press comes before the tick, so
    // moving on here would mean that the earlier one had been kept.
    camCmdFocusNear(&camCmdMain, scouts);
    qivTick();
    EXPECT_EQ("SMPractice", state()) << "the press with five in view was used up";
    smOpen = 1;
    next();
    qivTick();
    EXPECT_EQ("SMPractice", state()) << "nothing counts as in view while the manager is open";
    smOpen = 0;
    // The third press in practice is the first with ten scouts in view and the manager closed, and
    // the first to end the lesson.
    next();
    qivTick();
    EXPECT_EQ("Main", state());
    EXPECT_TRUE(watchSaved());
    memRelease(scouts);
    // Main lasts for one tick between the lessons; the next tick starts lesson 7.
    qivTick();
    EXPECT_EQ("FormationStart", state()) << "lesson 7 follows";
}

} // namespace
