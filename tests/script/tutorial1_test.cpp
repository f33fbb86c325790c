// The tutorial's script on the script runtime: the opening waits for the
// next button with only the running and pause commands allowed (an order the
// step does not allow is refused); the camera
// lesson begins with a lesson point, counts the lesson, and its steps go on
// as the player presses next, turns, tilts and zooms the camera, with the
// thresholds the lesson sets; lesson 2 follows the task bar and the build
// manager, lesson 3 the selection and the camera's focus, lesson 4 the
// research manager, lesson 5 moving; lesson 6 follows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../support/fake_gl.h"
#include "core/mem.h"
#include "ingame/cm.h"
#include "missions/missions.h"
#include "net/netcmd.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "render/camcmd.h"
#include "script/qivtut.h"
#include "script/qivvars.h"
#include "script/tut.h"
#include "script/tutoverlay.h"
#include "script/tutpointer.h"
#include "script/tutquery.h"
#include "tutorial1_fixture.h"
#include "ui/uic.h"
#include "universe/type.h"
#include "universe/univnew.h"

namespace {

// The script moves only on qivTick: a press, a message or a camera change takes effect when the
// current step's watch next looks. The tests therefore act first, tick once and then read the
// state.
TEST_F(TutorialScript, TheOpeningWaitsForNextWithOnlyTheGameRunning)
{
    EXPECT_EQ("Main", state());
    qivTick();
    EXPECT_EQ("IntroStart", state());
    EXPECT_EQ(1, tutTextBox.shown);
    EXPECT_EQ(1, tutNextButtonShown());
    EXPECT_EQ(1, tutCommandEnabled("GameRunning"));
    EXPECT_EQ(1, tutCommandEnabled("PauseGame"));
    EXPECT_EQ(0, tutCommandEnabled("Move"));
    EXPECT_EQ(0, tutCommandEnabled("BuildManager"));
    // Two idle ticks show that the step waits for the player and does not run on by itself.
    qivTick();
    qivTick();
    EXPECT_EQ("IntroStart", state()) << "nothing happens until next is pressed";

    next();
    qivTick();
    // A finished section returns to Main, and only the tick after that dispatches the next one, so
    // going from one section to the next takes two ticks.
    EXPECT_EQ("Main", state());
    EXPECT_EQ(0, tutTextBox.shown);
    EXPECT_EQ(0, tutNextButtonShown());
    qivTick();
    EXPECT_EQ("CameraStart", state());
    ASSERT_EQ(1u, lessonSaves.size());
    EXPECT_EQ("SavedGames\\Training\\Lesson 01: Using the camera", lessonSaves[0]);
    // LessonCnt still reads 1 in the tick that records the point and 2 one tick later, so the
    // point belongs to the state before the lesson was counted.
    EXPECT_EQ(1, var("LessonCnt")) << "the point is saved before the lesson is counted";
    qivTick();
    EXPECT_EQ("CameraIntro", state());
    EXPECT_EQ(2, var("LessonCnt"));
}

TEST_F(TutorialScript, ADispatchValueOfNoLessonWaitsInMain)
{
    // Both values lie outside the lessons. Several ticks are run to show that Main neither leaves
    // its state nor moves the value on.
    for (int32_t value : {-1, 15}) {
        // The variable belongs to the state scope of the team "Dummy", so that scope has to be
        // entered before the name is written.
        inScope(QIV_SCOPE_STATE, "Dummy");
        qivVarWrite("MainCnt", value);
        for (int i = 0; i < 3; i++) {
            qivTick();
        }
        EXPECT_EQ("Main", state()) << value;
        EXPECT_EQ(value, var("MainCnt")) << "not counted on";
    }
}

TEST_F(TutorialScript, TheStepsCommandsGateThePlayersOrders)
{
    qivTick();
    ASSERT_EQ("IntroStart", state());
    SelectionList* attackers = selListAlloc(1);
    SelectionList* targets = selListAlloc(1);
    // Gives the same order each time, ship 3 of the first player against its counterpart of the
    // other player, so that only the allowed commands differ between the two attacks.
    auto attack = [&] {
        attackers->numShips = targets->numShips = 1;
        attackers->ship[0] = ship(3);
        targets->ship[0] = ship(TEST_SHIPS_PER_PLAYER + 3);
        netcmdAttackShips(&universe.orders, attackers, targets);
    };
    attack();
    EXPECT_EQ(nullptr, ship(3)->order) << "the opening allows no attack";
    // Only this command is added. The rest of the step stays as it was, which ties the second
    // attack's success to the command bit.
    qivTutEnableCommands("Attack");
    attack();
    EXPECT_NE(nullptr, ship(3)->order) << "an allowed command goes through";
    memRelease(attackers);
    memRelease(targets);
}

TEST_F(TutorialScript, TheCameraLessonFollowsThePlayersCamera)
{
    // Next is pressed before the first tick, and the press is still there when the opening looks
    // for it. The way through IntroStart, Main, CameraStart and CameraIntro uses all four ticks
    // that tickTo allows.
    next();
    tickTo("CameraIntro");
    next();
    qivTick();
    EXPECT_EQ("CameraMoveDescription", state());
    EXPECT_NE(nullptr, tutImageRegion()) << "the mouse gesture is shown";
    EXPECT_EQ(1, tutBackButtonShown());
    next();
    // The camera is set to 0 before the tick that enters CameraMove, so the step measures its
    // turning from a known angle.
    azimuth(0);
    qivTick();
    ASSERT_EQ("CameraMove", state());

    // Net signed degrees: back and forth cancels, a jump past 180 counts the
    // shorter way round, and only more than half a turn either way goes on.
    const int32_t turns[] = {90, 0, 300, 0, 350, 200};
    // The net turn after each angle above. From 0 to 300 is +300, which counts as -60, and going
    // back cancels it. From 0 to 350 counts as -10, and 350 to 200 adds -150 for -160, still
    // within half a turn.
    const int32_t deltas[] = {90, 0, -60, 0, -10, -160};
    for (size_t i = 0; i < sizeof turns / sizeof turns[0]; i++) {
        azimuth(turns[i]);
        qivTick();
        ASSERT_EQ("CameraMove", state()) << "after turning to " << turns[i];
        EXPECT_EQ(deltas[i], var("CamDelta")) << "after turning to " << turns[i];
    }
    // 200 to 100 adds -100 to the -160. The sum of -260 is past half a turn, so the step ends
    // although the camera stands only 100 degrees from where it began.
    azimuth(100);
    qivTick();
    EXPECT_EQ("CameraMoveUp", state()) << "-260 degrees net";
    EXPECT_EQ(0, var("CamDelta")) << "the step's variables are removed";

    struct Step {
        int32_t notYet, enough;
        const char* after;
    };
    // Each pair lies one degree apart on the two sides of a threshold: -70 is not enough and -71
    // is. The rows must stay in this order, because each starts in the state the row before it
    // reached, with the camera still tilted from it. The last step wants the tilt back below 25.
    const Step steps[] = {
        {-70, -71, "CameraMoveDown"},
        {70, 71, "CameraBackToMiddle"},
        {25, 24, "CameraZoomDescription"},
    };
    for (const Step& step : steps) {
        const std::string before = state();
        // The insufficient value comes first, since the sufficient one would already leave the
        // step.
        elevation(step.notYet);
        qivTick();
        EXPECT_EQ(before, state()) << step.notYet << " does not end " << before;
        elevation(step.enough);
        qivTick();
        EXPECT_EQ(step.after, state()) << step.enough << " ends " << before;
    }
    next();
    qivTick();
    ASSERT_EQ("CameraZoomOut", state());
    // Both zoom limits are strict. Exactly 12000 does not end the zoom out and 12001 does; exactly
    // 4000 does not end the zoom in and 3999 does.
    camera.distance = 12000.0f;
    qivTick();
    EXPECT_EQ("CameraZoomOut", state());
    camera.distance = 12001.0f;
    qivTick();
    ASSERT_EQ("CameraZoomIn", state());
    camera.distance = 4000.0f;
    qivTick();
    EXPECT_EQ("CameraZoomIn", state());
    camera.distance = 3999.0f;
    qivTick();
    ASSERT_EQ("CameraPractice", state());
    next();
    qivTick();
    EXPECT_EQ("Main", state());
    qivTick();
    EXPECT_EQ("TaskbarStart", state()) << "lesson 2 follows";
}

// A scripted player walks lesson 2: the task bar, then the build manager,
// choosing and queueing the ships the steps ask for.
TEST_F(TutorialScript, LessonTwoFollowsTheTaskBarAndTheBuildManager)
{
    FakeGL gl; // the build manager's opening blanks the screen
    BuildFactory factory = {};
    ShipListEntry list[4] = {};
    // The three ship types the lesson asks for stand in the first three entries of the build list.
    const int32_t types[3] = {ResourceCollector, ResearchShip, LightInterceptor};
    for (int32_t i = 0; i < 3; i++) {
        list[i].kind = 1;
        list[i].value = types[i];
    }
    list[3].pending = -1;
    // The build manager's globals now point at locals of this test, so they are set back to null
    // at the end; otherwise they would outlive what they point to.
    cmCurrentFactory = &factory;
    cmShipList = list;
    inScope(QIV_SCOPE_STATE, "Dummy");
    // Starting at dispatcher value 2 with two lessons counted skips the opening and the camera
    // lesson.
    qivVarWrite("MainCnt", 2);
    qivVarWrite("LessonCnt", 2);

    // What the scripted player does before a row's tick; TICK does nothing and lets the script run
    // on alone.
    enum Act { TICK, NEXT, POST, CHOOSE, QUEUE };
    struct Row {
        Act act;
        const char* what; // message, or ship type
        int32_t count;
        const char* state; // after the tick
    };
    // Each row is one act, one tick and the state expected afterwards. Rows that repeat the state
    // show input that must not be enough: two collectors queued where one is asked for, nine
    // scouts where ten are, or the task bar's message while the step waits for the build manager.
    const Row rows[] = {
        {TICK, nullptr, 0, "TaskbarStart"},
        {TICK, nullptr, 0, "LessonTitleBuild"},
        {NEXT, nullptr, 0, "TaskbarIntro"},
        {TICK, nullptr, 0, "TaskbarIntro"},
        {POST, "Game_TaskbarOn", 0, "TaskbarDescription"},
        {NEXT, nullptr, 0, "Main"},
        {TICK, nullptr, 0, "BuildManagerStart"},
        {TICK, nullptr, 0, "TaskbarBuildManagerButton"},
        {POST, "Game_TaskbarOn", 0, "TaskbarBuildManagerButton"},
        {POST, "KB_Build", 0, "BuildManagerIntro"},
        {NEXT, nullptr, 0, "BuildManagerRUCount"},
        {NEXT, nullptr, 0, "BuildManagerShipList"},
        {NEXT, nullptr, 0, "BuildManagerAddResCollector"},
        {CHOOSE, "ResourceCollector", 0, "BuildManagerIncrease"},
        {QUEUE, "ResourceCollector", 2, "BuildManagerIncrease"},
        {QUEUE, "ResourceCollector", 1, "BuildManagerBuildRC"},
        {POST, "CM_BuildShips", 0, "BuildManagerIDProgressBar"},
        {NEXT, nullptr, 0, "BuildManagerBuildResearchShip"},
        {CHOOSE, "ResearchShip", 0, "BuildManagerBuildResearchShip"},
        {QUEUE, "ResearchShip", 1, "BuildManagerHitBuildRS"},
        {POST, "CM_BuildShips", 0, "BuildManagerBuildScouts"},
        {QUEUE, "LightInterceptor", 9, "BuildManagerBuildScouts"},
        {QUEUE, "LightInterceptor", 10, "BuildManagerHitBuildScouts"},
        {POST, "CM_BuildShips", 0, "BuildManagerProgressBars"},
        {NEXT, nullptr, 0, "BuildManagerBottomProgressBar"},
        {NEXT, nullptr, 0, "BuildManagerClose"},
        {POST, "CM_Close", 0, "Main"},
    };
    for (const Row& row : rows) {
        const std::string before = state();
        switch (row.act) {
        case NEXT: next(); break;
        case POST: tutGameMessage(row.what); break;
        // Choosing only sets the type's flag. Types chosen earlier stay selected, so a step has to
        // look for its own ship.
        case CHOOSE: factory.rows[typeShipTypeFromName(row.what)].selected = 1; break;
        case QUEUE:
            for (ShipListEntry& entry : list) {
                // Only the entry of the named type takes the new count. The others keep what
                // earlier rows queued, so the single collector is still pending when the scouts
                // are added.
                entry.pending = entry.value == typeShipTypeFromName(row.what) ? row.count : entry.pending;
            }
            break;
        case TICK: break;
        }
        qivTick();
        ASSERT_EQ(row.state, state()) << "from " << before;
        // Every state the walk reaches must have its watch in the script's table, so a step whose
        // watch was left out of the table fails here.
        EXPECT_TRUE(watchSaved()) << state();
        // The checks below read what a step set up on being entered, so they come after the tick
        // that reached it.
        if (state() == "TaskbarStart") {
            EXPECT_EQ("SavedGames\\Training\\Lesson 02: Building ships", lessonSaves.back());
        } else if (state() == "LessonTitleBuild") {
            EXPECT_EQ(0, tutCommandEnabled("TaskbarOpen"));
            EXPECT_EQ(1, tutBackButtonShown()) << "the back button in its previous-lesson form";
            EXPECT_EQ(1, tutBackPrevious);
        } else if (state() == "TaskbarIntro") {
            EXPECT_EQ(1, tutCommandEnabled("TaskbarOpen"));
        } else if (state() == "BuildManagerIntro") {
            EXPECT_EQ(1, tutBuildArrowIsOn(ResourceCollector)) << "every arrow on";
            EXPECT_EQ(0, tutCommandEnabled("BuildArrows"));
        } else if (state() == "BuildManagerAddResCollector") {
            EXPECT_EQ(0, tutBuildArrowIsOn(ResourceCollector)) << "the collector's arrow goes";
            EXPECT_EQ(0, tutCommandEnabled("BuildArrows"));
        } else if (state() == "BuildManagerBuildRC") {
            EXPECT_EQ(1, tutCommandEnabled("BuildBuildShips"));
        } else if (before == "BuildManagerBuildResearchShip" && row.act == CHOOSE) {
            EXPECT_EQ(1, tutCommandEnabled("BuildArrows")) << "once the research ship is chosen";
        }
    }
    // After the close the build commands are withdrawn again and the task bar may be closed.
    EXPECT_EQ(0, tutCommandEnabled("BuildBuildShips"));
    EXPECT_EQ(1, tutCommandEnabled("TaskbarClose"));
    EXPECT_EQ(0, tutCommandEnabled("BuildClose"));
    EXPECT_EQ(3, var("LessonCnt"));
    qivTick();
    EXPECT_EQ("SelectingStart", state()) << "lesson 3 follows";
    cmCurrentFactory = nullptr;
    cmShipList = nullptr;
}

// A scripted player walks lesson 3: selecting by clicks and band boxes, the
// info overlay, focusing, the health bar, the right-click menu, and finding
// the research ship.
TEST_F(TutorialScript, LessonThreeFollowsTheSelectionAndTheCamerasFocus)
{
    // The lesson's last step looks for a research ship, so one is made for the player, 3000 units
    // out. The rows name it by the index -1.
    const Vector3 at = {3000.0f, 0.0f, 0.0f};
    Ship* research = univNewShipLinked(ResearchShip, R1, &at, 0, 0);
    ASSERT_NE(nullptr, research);
    inScope(QIV_SCOPE_STATE, "Dummy");
    // Lesson 2 uses two dispatcher values, one for the task bar and one for the build manager, so
    // the third lesson begins at 4 and not at 3.
    qivVarWrite("MainCnt", 4);
    qivVarWrite("LessonCnt", 3);
    // This is below the 5500 that the intro requires, so the lesson opens with its step for
    // zooming out.
    camera.distance = 5000.0f;

    enum Act { TICK, NEXT, POST, SELECT, DISTANCE, FOCUS, MENU };
    struct Row {
        Act act;
        std::vector<int> ships; // SELECT, FOCUS: ship indices (-1 the research ship)
        const char* message;    // POST
        float distance;         // DISTANCE
        const char* state;      // after the tick
    };
    // Ships 3 to 7 are the player's five scouts; ship 0 is the mothership and ship 1 the resource
    // collector.
    const std::vector<int> scouts = {3, 4, 5, 6, 7};
    // The rows also pin the limits. A distance of 5500 is too little and 5501 is enough; two ships
    // do not complete the band box over all and three do; two of the five scouts do not complete
    // their step. Focusing the collector from 12001 away changes nothing until the camera is
    // brought in to 5000.
    const Row rows[] = {
        {TICK, {}, nullptr, 0, "SelectingStart"},
        {TICK, {}, nullptr, 0, "LessonTitleSelecting"},
        {NEXT, {}, nullptr, 0, "SelectIntroZoomOut"}, // begun close in
        {DISTANCE, {}, nullptr, 5500, "SelectIntroZoomOut"},
        {DISTANCE, {}, nullptr, 5501, "SelectIntro"},
        {SELECT, {1}, nullptr, 0, "SelectIntro"},
        {SELECT, {0}, nullptr, 0, "DeselectMothership"},
        {SELECT, {}, nullptr, 0, "BandboxMothership"},
        {SELECT, {0}, nullptr, 0, "SelectInfoOverlay"},
        {NEXT, {}, nullptr, 0, "SelectInfoOverlay"}, // begun close in: only zooming out counts
        {DISTANCE, {}, nullptr, 12001, "SelectBandboxAll"},
        {SELECT, {0, 1}, nullptr, 0, "SelectBandboxAll"},
        {SELECT, {0, 1, 3}, nullptr, 0, "SelectOverlayClick"},
        {POST, {}, "Game_InfoOverlayClick", 0, "SelectOverlayClick"}, // three still selected: discarded
        {SELECT, {1}, nullptr, 0, "SelectOverlayClick"},              // the discarded click counts no more
        {POST, {}, "Game_InfoOverlayClick", 0, "SelectResCollect"},
        {NEXT, {}, nullptr, 0, "FocusResCollect"},
        {POST, {}, "KB_Focus", 0, "SelectMoveCamera"},
        {NEXT, {}, nullptr, 0, "CameraFocusAgain"},
        {POST, {}, "Game_ClickFocus", 0, "SelectFocusIn"},
        {TICK, {}, nullptr, 0, "SelectScouts"}, // still far out
        {SELECT, {3, 4}, nullptr, 0, "SelectScouts"},
        {SELECT, scouts, nullptr, 0, "SelectFocusScouts"},
        {POST, {}, "KB_Focus", 0, "ScoutsCenteredFocusIn"},
        {POST, {}, "KB_Focus", 0, "ScoutsCloseup"},
        {NEXT, {}, nullptr, 0, "SelectFocusPractice"},
        {NEXT, {}, nullptr, 0, "SelectResourceCollector"},
        {SELECT, {1}, nullptr, 0, "SelectResourceCollector"},
        {FOCUS, {1}, nullptr, 0, "SelectResourceCollector"}, // alone and in view, but far out
        {DISTANCE, {}, nullptr, 5000, "SelectResCollHealthBar"},
        {NEXT, {}, nullptr, 0, "SelectResCollContextMenu"},
        {MENU, {}, nullptr, 0, "SelectResCollDescribeContextMenu"},
        {POST, {}, "CSM_Harvest", 0, "SelectResCollCollecting"},
        {NEXT, {}, nullptr, 0, "SelectFocusResearchShip"},
        {FOCUS, {-1}, nullptr, 0, "Main"},
    };
    SelectionList* ships = selListAlloc(16);
    for (const Row& row : rows) {
        const std::string before = state();
        // The list is refilled for every row. A SELECT row without ships therefore leaves it empty
        // and clears the selection, which is what DeselectMothership waits for.
        ships->numShips = 0;
        for (int index : row.ships) {
            ships->ship[ships->numShips++] = index < 0 ? research : ship(index);
        }
        switch (row.act) {
        case NEXT: next(); break;
        case POST: tutGameMessage(row.message); break;
        case SELECT: selListCopy(selCurrent, ships); break;
        case DISTANCE: camera.distance = row.distance; break;
        case FOCUS: camCmdFocusNear(&camCmdMain, ships); break;
        // Stands for a right-click menu opened on the collector, since the script asks only for
        // the ship type of the last menu.
        case MENU: tutContextMenuShipType = ResourceCollector; break;
        case TICK: break;
        }
        qivTick();
        ASSERT_EQ(row.state, state()) << "from " << before;
        EXPECT_TRUE(watchSaved()) << state();
        if (state() == "SelectIntro") {
            EXPECT_EQ(1, tutCommandEnabled("ClickSelect"));
        } else if (state() == "SelectResCollHealthBar") {
            EXPECT_EQ(ship(1), tutPointedShip) << "the health bar of the selected collector";
        } else if (state() == "SelectFocusResearchShip") {
            const SelectionList* focus = camCmdFocusShips(&camCmdMain);
            ASSERT_NE(nullptr, focus);
            // One mothership, five scouts and one research ship make seven.
            EXPECT_EQ(1 + int32_t(scouts.size()) + 1, focus->numShips)
                << "the camera on the mothership, the scouts and the research ship";
        }
    }
    memRelease(ships);
    EXPECT_EQ("SavedGames\\Training\\Lesson 03: Selecting and focusing", lessonSaves.back());
    qivTick();
    EXPECT_EQ("ResearchStart", state()) << "lesson 4 follows";
}

// A scripted player walks lesson 4 through the research manager; the camera
// goes back to the mothership at the end.
TEST_F(TutorialScript, LessonFourFollowsTheResearchManager)
{
    FakeGL gl; // the research manager's opening blanks the screen
    inScope(QIV_SCOPE_STATE, "Dummy");
    // Dispatcher value 5 follows the single value that lesson 3 takes.
    qivVarWrite("MainCnt", 5);
    qivVarWrite("LessonCnt", 4);
    enum Act { TICK, NEXT, POST };
    struct Row {
        Act act;
        const char* message;
        const char* state;
        const char* allowed; // a command the step allows, or null
    };
    // Messages that belong to something else are tried as well: KB_Build does not open the
    // research manager, and choosing the mass driver leaves the step waiting for the chassis.
    const Row rows[] = {
        {TICK, nullptr, "ResearchStart", nullptr},
        {TICK, nullptr, "LessonTitleResearch", "Focus"},
        {NEXT, nullptr, "ResearchIntro", "TaskbarOpen"},
        {POST, "Game_TaskbarOn", "TaskbarResearchManagerButton", "ResearchManager"},
        {POST, "KB_Build", "TaskbarResearchManagerButton", nullptr},
        {POST, "CSM_Research", "ResearchManagerScreen", nullptr},
        {NEXT, nullptr, "ResearchManagerTopicWindow", nullptr},
        {NEXT, nullptr, "ResearchManagerGreenDot", nullptr},
        {NEXT, nullptr, "ResearchManagerSelectTech", "ResearchSelectTech"},
        {POST, "RM_TechSelect_MassDrive100Kt", "ResearchManagerSelectTech", nullptr},
        {POST, "RM_TechSelect_Chassis3", "ResearchManagerTopicDescription", "ResearchResearch"},
        {POST, "RM_DoubleClick", "ResearchManagerResearching", nullptr},
        {NEXT, nullptr, "ResearchManagerClose", "ResearchClose"},
        {POST, "RM_ExitMenu", "Main", nullptr},
    };
    for (const Row& row : rows) {
        const std::string before = state();
        if (row.act == NEXT) {
            next();
        } else if (row.act == POST) {
            tutGameMessage(row.message);
        }
        qivTick();
        ASSERT_EQ(row.state, state()) << "from " << before;
        EXPECT_TRUE(watchSaved()) << state();
        // Rows with null check the state alone.
        if (row.allowed != nullptr) {
            EXPECT_EQ(1, tutCommandEnabled(row.allowed)) << state();
        }
    }
    EXPECT_EQ(0, tutCommandEnabled("ResearchManager")) << "disabled once the manager opened";
    EXPECT_EQ(0, tutCommandEnabled("ResearchClose"));
    const SelectionList* focus = camCmdFocusShips(&camCmdMain);
    // The list is read in the next check, so the test must stop here if there is none.
    ASSERT_NE(nullptr, focus);
    EXPECT_EQ(ship(0), focus->ship[0]) << "the camera back on the mothership";
    EXPECT_EQ("SavedGames\\Training\\Lesson 04: Researching technology", lessonSaves.back());
    qivTick();
    EXPECT_EQ("MoveStart", state()) << "lesson 5 follows";
}

// A scripted player walks lesson 5: the remaining scouts are finished one a
// tick, then the ten are selected, focused, looked at from above and moved
// by the menu, by the M key and in height.
TEST_F(TutorialScript, LessonFiveMovesTheScouts)
{
    // The lesson needs ten scouts: the five of the test universe, ships 3 to 7, and five new ones
    // placed 200 units apart.
    std::vector<Ship*> scouts;
    for (int i = 3; i < 8; i++) {
        scouts.push_back(ship(i));
    }
    for (float y : {1000.0f, 1200.0f, 1400.0f, 1600.0f, 1800.0f}) {
        const Vector3 at = {2000.0f, y, 0.0f};
        scouts.push_back(univNewShipLinked(LightInterceptor, R1, &at, 0, 0));
    }
    inScope(QIV_SCOPE_STATE, "Dummy");
    qivVarWrite("MainCnt", 6);
    qivVarWrite("LessonCnt", 5);
    // Closer than 12000, so the later step for looking down has to ask for a zoom out too.
    camera.distance = 4000.0f;
    qivTick();
    ASSERT_EQ("MoveStart", state());
    qivTick();
    ASSERT_EQ("LessonTitleMove", state());
    next();
    qivTick();
    // The count starts at 1 for the tick that has just entered the step. The limit of 20 ends the
    // loop if the step never finishes, and the check below then fails instead of the test hanging.
    int ticks = 1;
    while (state() == "MoveBuildRemainingScouts" && ticks < 20) {
        EXPECT_TRUE(watchSaved());
        qivTick();
        ticks++;
    }
    EXPECT_EQ(11, ticks) << "one pass a tick for each of the ten scouts, and one to go on";
    ASSERT_EQ("MoveSelectScouts", state());
    // The lesson's zoom-out steps show the wheel before the two buttons.
    const auto wheelFirst = [] {
        return tutImageRow[0] == tutImageIndex("Tut_Mouse_Middle_RollD") &&
               tutImageRow[1] == tutImageIndex("Tut_Mouse_ButtonLR_MoveD") && tutImageRow[2] == 0;
    };
    EXPECT_TRUE(wheelFirst());

    enum Act { TICK, NEXT, POST, SELECT, DISTANCE, ELEVATION, MENU };
    struct Row {
        Act act;
        const char* message;
        // Its meaning depends on the act: how many scouts to select, the camera's distance, or its
        // tilt in whole degrees.
        float value;
        const char* state;
    };
    // Nine scouts are too few and ten complete the selection. A focus by click does not count
    // here, only the one by key. A tilt of -75 stays and -76 goes on, but to the zoom out, because
    // the camera is still 4000 away; 12001 then ends that step.
    const Row rows[] = {
        {SELECT, nullptr, 9, "MoveSelectScouts"},
        {SELECT, nullptr, 10, "MoveFocusScouts"},
        {POST, "Game_ClickFocus", 0, "MoveFocusScouts"},
        {POST, "KB_Focus", 0, "MoveCameraOverview"},
        {ELEVATION, nullptr, -75, "MoveCameraOverview"},
        {ELEVATION, nullptr, -76, "MoveCameraZoomOut"}, // not far enough out yet
        {DISTANCE, nullptr, 12001, "MoveContextMenu"},
        {MENU, nullptr, 0, "MoveSelectMove"},
        {POST, "CSM_Move", 0, "MovePizzaDishIntro"},
        {POST, "Game_MoveIssued", 0, "MoveScoutsMove"},
        {NEXT, nullptr, 0, "MoveHitM"},
        {POST, "Game_Move", 0, "MoveCameraPizzaDish"},
        {POST, "Game_MoveIssued", 0, "MoveHitM2"},
        {POST, "Game_Move", 0, "MoveUp"},
        {POST, "Game_MoveXY", 0, "MoveUpRelease"},
        {POST, "Game_MoveIssued", 0, "MovePractice"},
        {NEXT, nullptr, 0, "Main"},
    };
    for (const Row& row : rows) {
        const std::string before = state();
        switch (row.act) {
        case NEXT: next(); break;
        case POST: tutGameMessage(row.message); break;
        case SELECT:
            // Fills the selection anew with the first scouts of the vector, so the row with ten
            // does not add to the nine chosen before.
            selCurrent->numShips = 0;
            for (int i = 0; i < int(row.value); i++) {
                selCurrent->ship[selCurrent->numShips++] = scouts[size_t(i)];
            }
            break;
        case DISTANCE: camera.distance = row.value; break;
        case ELEVATION: elevation(int32_t(row.value)); break;
        // The menu must have been opened on a scout this time, so the type differs from lesson 3.
        case MENU: tutContextMenuShipType = LightInterceptor; break;
        case TICK: break;
        }
        qivTick();
        ASSERT_EQ(row.state, state()) << "from " << before;
        EXPECT_TRUE(watchSaved()) << state();
        if (state() == "MovePizzaDishIntro") {
            EXPECT_EQ(1, tutCommandEnabled("MoveIssue"));
        } else if (state() == "MoveScoutsMove") {
            EXPECT_EQ(0, tutCommandEnabled("Move")) << "the move commands go after the move";
        } else if (state() == "MoveCameraZoomOut") {
            // The later zoom-out step must show its images in the same order as the one checked
            // before the walk.
            EXPECT_TRUE(wheelFirst());
        }
    }
    // The right to issue a move was given during the lesson and must not remain once it is over.
    EXPECT_EQ(0, tutCommandEnabled("MoveIssue"));
    EXPECT_EQ("SavedGames\\Training\\Lesson 05: Moving ships", lessonSaves.back());
    qivTick();
    EXPECT_EQ("SMStart", state()) << "lesson 6 follows";
}

// Looking straight down from 12000 or more away skips the zoom-out step.
TEST_F(TutorialScript, LookingDownFromFarEnoughSkipsTheZoomOut)
{
    // The two distances lie on either side of the limit: at 11999 the zoom-out step still comes,
    // while exactly 12000 goes straight to the menu.
    for (const float distance : {11999.0f, 12000.0f}) {
        // Each pass enters the step afresh, so the second does not depend on where the first one
        // ended.
        enterStep("MoveCameraOverview");
        camera.distance = distance;
        // -76 is just past the tilt the step asks for, so only the distance decides which step
        // follows.
        elevation(-76);
        qivTick();
        EXPECT_EQ(distance < 12000.0f ? "MoveCameraZoomOut" : "MoveContextMenu", state()) << distance;
    }
}

} // namespace
