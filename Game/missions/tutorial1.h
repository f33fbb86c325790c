// The tutorial inside: what its files share.  The lesson machine's flow, its
// dispatcher and the script's entry points (tutorial1), the step records and
// the one pair of state functions that runs them (tutorial1steps), the
// opening and the camera lesson (tutorial1camera), lessons 2 and 3
// (tutorial1basics), lessons 4 to 6 (tutorial1fleet), lessons 7 to 9
// (tutorial1combat), lessons 10 to 12 with the finish (tutorial1practice)
// and the enemy teams' machine (tutorial1enemy).
#pragma once
#include <cstdint>

#include "ai/aiteam.h"

// A text in the five languages; a language without its own reads the first.
struct TutorialText {
    const char* text[5];
};
const char* tutorialSay(const TutorialText& text);

// Every script function runs under its team's name.
void tutorialInTeam(int32_t scope);

// The lesson machine's dispatcher, and a step by its state name ("Main" is
// the dispatcher).
void tutorialEnterMain();
void tutorialEnterStep(const char* state);

// ---- step records -----------------------------------------------------------
//
// Each step is a record: what it shows and allows as it begins, what it waits
// for, and what it takes down before the next step.

enum BoxKind : uint8_t { BOX_KEEP, BOX_TOP_LEFT, BOX_BUILD_MANAGER, BOX_RESEARCH_MANAGER, BOX_SENSORS, BOX_FRIGATE };
enum PointerKind : uint8_t {
    POINT_NONE,
    POINT_REGION,              // around the front-end region `place`
    POINT_FRONT_END,           // x, y
    POINT_TASKBAR,             // x, y
    POINT_SCREEN_RIGHT,        // x, y
    POINT_SCREEN_BOTTOM_RIGHT, // x, y
    POINT_SHIP_OF_TYPE,        // the player's ships of `type` into the selection `place`, at its first
    POINT_TEAM_SHIPS,          // at the ships of the team `place`
    POINT_SELECTED,            // the player's selection into the selection `place`, at its ships
    POINT_VOLUME,              // at the volume `place`
};
enum WaitKind : uint8_t {
    WAIT_NEXT,              // Next pressed
    WAIT_SEEN,              // one of the messages `waitFor` seen
    WAIT_CAN_BUILD,         // the row of the type `waitFor` chosen
    WAIT_QUEUED,            // the queued count of the type `waitFor` equal to `value`
    WAIT_DISTANCE_AT_LEAST, // the camera at least `value` away
    WAIT_SELECTED,          // a ship of the type `waitFor` selected
    WAIT_NONE_SELECTED,     // nothing selected
    WAIT_CONTEXT_MENU,      // the right-click menu opened on the type `waitFor`
    WAIT_TIMER,             // the step's timer run out
    WAIT_TIMER_REMOVED,     // the same, and the timer removed
    WAIT_ALWAYS,            // the next tick
    WAIT_CUSTOM,            // `until` true
    WAIT_DECIDE,            // `decide` does the whole watch and names the next step, or null
};
enum : uint8_t { HIDE_NEXT = 1, HIDE_BACK = 2, HIDE_TEXT = 4, HIDE_IMAGES = 8 };
constexpr uint8_t HIDE_BACK_IMAGES = HIDE_BACK | HIDE_IMAGES;
constexpr uint8_t HIDE_BACK_NEXT = HIDE_BACK | HIDE_NEXT;
constexpr uint8_t HIDE_BACK_TEXT = HIDE_BACK | HIDE_TEXT;
constexpr uint8_t HIDE_NEXT_TEXT = HIDE_NEXT | HIDE_TEXT;
constexpr uint8_t HIDE_BACK_NEXT_TEXT = HIDE_BACK | HIDE_NEXT | HIDE_TEXT;
constexpr uint8_t HIDE_BACK_IMAGES_TEXT = HIDE_BACK | HIDE_IMAGES | HIDE_TEXT;
constexpr uint8_t HIDE_BACK_NEXT_IMAGES = HIDE_BACK | HIDE_NEXT | HIDE_IMAGES;
constexpr uint8_t HIDE_ALL = HIDE_BACK | HIDE_NEXT | HIDE_TEXT | HIDE_IMAGES;
enum TimerStart : uint8_t { TIMER_NONE, TIMER_ADD_AND_RUN, TIMER_SET_AND_RUN };

struct StepPointer {
    PointerKind kind;
    const char* name;
    const char* place; // region, selection, team or volume
    int32_t x, y;
    const char* type; // POINT_SHIP_OF_TYPE
};

struct TableStep {
    const char* state;
    // Entry, in this order.
    BoxKind box = BOX_KEEP;
    bool arrowsOnFirst = false;
    const TutorialText* lessonTitle = nullptr; // a lesson point under this title; counted as it goes on
    const TutorialText* text = nullptr;
    uint32_t speech = 0;
    StepPointer pointers[3] = {};
    const char* hideArrows = nullptr; // the arrows of these types go, the arrow display is on
    const char* enable = nullptr;
    const char* disable = nullptr;
    const char* only = nullptr;
    const char* images = nullptr;
    bool next = false;
    bool back = false;
    bool restart = false;
    bool clearMessages = false;
    bool redraw = false;
    TimerStart timerStart = TIMER_NONE;
    const char* timer = nullptr;
    int32_t seconds = 0;
    void (*enterMore)() = nullptr; // the step's own entry, last
    // Watch: on every tick where one of the messages `duringSeen` is seen,
    // the hides `duringHides`, `duringDisable` disabled and the step's timer
    // started again; then the wait.
    const char* duringSeen = nullptr;
    uint8_t duringHides = 0;
    const char* duringDisable = nullptr;
    WaitKind wait = WAIT_NEXT;
    const char* waitFor = nullptr;     // the messages or the ship type
    int32_t value = 0;                 // the count or the distance
    bool (*until)() = nullptr;         // WAIT_CUSTOM
    const char* (*decide)() = nullptr; // WAIT_DECIDE
    bool redrawEachTick = false;
    // Exit, in this order.
    uint8_t hides = 0;
    bool arrowsOnAfter = false;
    bool blankAfter = false;
    const char* disableAfter = nullptr;
    const char* enableAfter = nullptr;
    const char* onlyAfter = nullptr;
    void (*leaveMore)() = nullptr;
    const char* after = nullptr;            // "Main": the lesson's part is over
    const char* (*afterChosen)() = nullptr; // instead of after
};

// The steps of each file.
struct TableSteps {
    const TableStep* steps;
    int32_t count;
};
TableSteps tutorialCameraSteps();
TableSteps tutorialBasicsSteps();
TableSteps tutorialFleetSteps();
TableSteps tutorialCombatSteps();
TableSteps tutorialPracticeSteps();

// The right-click menu forgotten, so that the step sees the next one.
void tutorialContextMenuReset();

// Input pictures several lessons show.
constexpr const char* ZOOM_OUT_IMAGES = "Tut_Mouse_ButtonLR_MoveD,Tut_Mouse_Middle_RollD";
// The move lesson shows the wheel first.
constexpr const char* MOVE_ZOOM_OUT_IMAGES = "Tut_Mouse_Middle_RollD,Tut_Mouse_ButtonLR_MoveD";
constexpr const char* FOCUS_IMAGES = "Tut_Mouse_ButtonM,Tut_Key_F";
constexpr const char* CAMERA_IMAGES = "Tut_Mouse_ButtonR_MoveLRUD,Tut_Mouse_ButtonLR_MoveUD,Tut_Mouse_Middle_RollUD";
constexpr const char* MENU_IMAGES = "Tut_Rightclick";
constexpr const char* TAB_IMAGES = "Tut_Key_Tab";
// A pointer from the text box.
constexpr StepPointer BOX_POINTER = {POINT_REGION, "PointerTut", "TutorialText", 0, 0, nullptr};
constexpr StepPointer BOX_POINTER_TUT = {POINT_REGION, "TutPointer", "TutorialText", 0, 0, nullptr};

// Steps several lessons repeat.  A right-click menu to open on a ship of the
// type.
constexpr TableStep menuStep(const char* state, const TutorialText* text, uint32_t speech, const char* type,
                             uint8_t hides, const char* after)
{
    return {.state = state,
            .text = text,
            .speech = speech,
            .enable = "ContextMenus",
            .images = MENU_IMAGES,
            .back = true,
            .enterMore = tutorialContextMenuReset,
            .wait = WAIT_CONTEXT_MENU,
            .waitFor = type,
            .hides = hides,
            .after = after};
}
// The task bar to open, allowing the commands `enable`.
constexpr TableStep taskbarStep(const char* state, const TutorialText* text, uint32_t speech, const char* enable,
                                const char* after)
{
    return {.state = state,
            .box = BOX_TOP_LEFT,
            .text = text,
            .speech = speech,
            .enable = enable,
            .back = true,
            .clearMessages = true,
            .wait = WAIT_SEEN,
            .waitFor = "Game_TaskbarOn",
            .hides = HIDE_BACK_TEXT,
            .after = after};
}
// A task-bar button to click, the command `manager` allowed for it; once one
// of the messages `opened` is seen, the screen may be blanked and the
// commands `disable` go.
constexpr TableStep taskbarButtonStep(const char* state, const TutorialText* text, uint32_t speech, StepPointer pointer,
                                      const char* manager, const char* opened, bool blank, const char* disable,
                                      const char* after)
{
    return {.state = state,
            .text = text,
            .speech = speech,
            .pointers = {pointer},
            .enable = manager,
            .images = "Tut_Mouse_ButtonL",
            .back = true,
            .clearMessages = true,
            .wait = WAIT_SEEN,
            .waitFor = opened,
            .hides = HIDE_BACK_IMAGES_TEXT,
            .blankAfter = blank,
            .disableAfter = disable,
            .after = after};
}

// The state functions that run every step.
void tutorialStepInit();
void tutorialStepWatch();

// Small pieces several lessons use.
void tutorialShowText(const TutorialText& text, uint32_t speech);
void tutorialHide(uint8_t hides);
void tutorialOnly(const char* list);
// The camera on the player's current selection ("Yay" is never filled).
void tutorialFocusSelected();
// An IF-ONCE block: true, with the flag set, the first time the condition
// holds; once the flag is set the condition is not asked again (a message
// check would empty the queue).
bool tutorialOnce(const char* flag, bool (*condition)());
// The ships of "HelplessFighters" have been drawn near enough to be seen.
bool tutorialEnemySighted();

// The enemy teams' machine, started on the seven teams by the mission init.
void tutorialHideUnhideStart();
// Its watches, for the script's watch table.
void tutorialHideUnhideWatch();
void tutorialHiddenWatch();
void tutorialSitAroundWatch();
void tutorialIdleWatch();
void tutorialAttackEnemyWatch();
void tutorialWaitForMoreWatch();
void tutorialNullStateWatch();
