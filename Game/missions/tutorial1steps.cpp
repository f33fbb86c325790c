// The tutorial's step records run by one pair of state functions, which find
// the step by the team's state name, and the small pieces the lessons share.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/lang.h"
#include "missions/tutorial1.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivtut.h"
#include "script/qivvars.h"

// Runs the tutorial as a chain of named states that all share one init and one watch function.
// tutorialEnterStep enters a state; tutorialStepInit looks up its record by the team's state name
// and puts up text, pointers, buttons and command limits; tutorialStepWatch then tests the
// record's wait condition on each call. Once it holds, stepLeave takes the step down and the next
// state is entered. Both functions set the script scope before anything else, since the calls
// after it work by name within that scope.
const char* tutorialSay(const TutorialText& text)
{
    // A language number outside 0 to 4 counts as 0, and a text missing in the chosen language also
    // falls back to entry 0, so that entry must be filled in every text.
    const int32_t language = langLanguage >= 0 && langLanguage < 5 ? langLanguage : 0;
    return text.text[language] != nullptr ? text.text[language] : text.text[0];
}

void tutorialInTeam(int32_t scope)
{
    qivScope = scope;
    std::snprintf(qivScopeName, sizeof qivScopeName, "%s", qivCurrentTeam != nullptr ? qivCurrentTeam->teamName : "");
}

void tutorialShowText(const TutorialText& text, uint32_t speech)
{
    qivTutShowText(tutorialSay(text));
    qivSpeechEvent(speech, 0);
}

void tutorialHide(uint8_t hides)
{
    // Each bit is tested by itself: HIDE_BACK with HIDE_TEXT takes down that button and the text
    // but leaves the next button and the images.
    if ((hides & HIDE_BACK) != 0) {
        qivTutHideBackButton();
    }
    if ((hides & HIDE_NEXT) != 0) {
        qivTutHideNextButton();
    }
    if ((hides & HIDE_TEXT) != 0) {
        qivTutHideText();
    }
    if ((hides & HIDE_IMAGES) != 0) {
        qivTutHideImages();
    }
}

void tutorialOnly(const char* list)
{
    // Everything goes off first; in the other order the list just enabled would be switched off
    // again.
    qivTutDisableAll();
    qivTutEnableCommands(list);
}

void tutorialContextMenuReset()
{
    qivTutContextMenuReset();
}

void tutorialFocusSelected()
{
    qivCameraFocus(qivSelectionByName("Yay"));
}

bool tutorialOnce(const char* flag, bool (*condition)())
{
    // Once the flag is set the condition is no longer called. The flag is set only when the
    // condition holds, so a false answer can be tried again later, while true is returned once per
    // flag.
    if (qivVarRead(flag) != 0 || !condition()) {
        return false;
    }
    qivVarDefineWith(flag, 1);
    return true;
}

bool tutorialEnemySighted()
{
    const SelectionBuffer* helpless = qivTeamShipsByName("HelplessFighters");
    // A nonzero answer at one level is enough and ends the search; false needs all five levels to
    // answer zero.
    for (int32_t level : {4, 3, 2, 1, 0}) {
        if (qivShipsSeenBy(helpless, level) != 0) {
            return true;
        }
    }
    return false;
}

namespace {

// The first match in lesson order wins, so a state name must be unique across all five lessons.
// Null means no record has that name, and both step functions then return without doing anything.
const TableStep* tableStepOf(const char* state)
{
    for (TableSteps (*lesson)() :
         {tutorialCameraSteps, tutorialBasicsSteps, tutorialFleetSteps, tutorialCombatSteps, tutorialPracticeSteps}) {
        const TableSteps table = lesson();
        for (int32_t i = 0; i < table.count; i++) {
            if (std::strcmp(table.steps[i].state, state) == 0) {
                return &table.steps[i];
            }
        }
    }
    return nullptr;
}

void stepPoint(const StepPointer& pointer)
{
    switch (pointer.kind) {
    case POINT_REGION: qivTutPointRegion(pointer.name, pointer.place); break;
    case POINT_FRONT_END: qivTutPointFrontEnd(pointer.name, pointer.x, pointer.y); break;
    case POINT_TASKBAR: qivTutPointTaskbar(pointer.name, pointer.x, pointer.y); break;
    case POINT_SCREEN_RIGHT: qivTutPointScreenRight(pointer.name, pointer.x, pointer.y); break;
    case POINT_SCREEN_BOTTOM_RIGHT: qivTutPointScreenBottomRight(pointer.name, pointer.x, pointer.y); break;
    case POINT_SHIP_OF_TYPE:
        // The named selection is filled first, because the next call points at whatever is in it.
        qivFindEnemyShipsOfType(qivSelectionByName(pointer.place), pointer.type);
        qivTutPointShip(pointer.name, pointer.place);
        break;
    case POINT_TEAM_SHIPS: qivTutPointShips(pointer.name, qivTeamShipsByName(pointer.place)); break;
    case POINT_SELECTED: {
        SelectionBuffer* selection = qivSelectionByName(pointer.place);
        // The player's selection is fetched once, as the step begins; nothing here fetches it
        // again while the step runs.
        qivGetPlayerSelection(selection);
        qivTutPointShips(pointer.name, selection);
        break;
    }
    case POINT_VOLUME: qivTutPointVolume(pointer.name, pointer.place); break;
    case POINT_NONE: break;
    }
}

void stepBox(BoxKind box)
{
    switch (box) {
    case BOX_TOP_LEFT: qivTutTextBoxScaled(20, 20, 300, 50); break;
    case BOX_BUILD_MANAGER: qivTutTextBoxCentred(12, 180, 280, 24); break;
    case BOX_RESEARCH_MANAGER: qivTutTextBoxCentred(10, 100, 228, 24); break;
    case BOX_SENSORS: qivTutTextBoxCentred(305, 6, 330, 24); break;
    case BOX_FRIGATE: qivTutTextBoxCentred(12, 205, 280, 24); break;
    // Leaves the box where an earlier step put it.
    case BOX_KEEP: break;
    }
}

void stepTimerStart(TimerStart start, const char* timer, int32_t seconds)
{
    if (start == TIMER_ADD_AND_RUN) {
        qivTimerAddAndRun(timer, seconds);
    } else if (start == TIMER_SET_AND_RUN) {
        qivTimerSetSeconds(timer, seconds);
        qivTimerRun(timer);
    }
}

bool stepDone(const TableStep& step)
{
    switch (step.wait) {
    case WAIT_NEXT: return qivTutNextPressed() != 0;
    case WAIT_SEEN: return qivTutGameMessageSeen(step.waitFor) != 0;
    case WAIT_CAN_BUILD: return qivTutCanBuildType(step.waitFor) != 0;
    // The count must match exactly: with a value of 2, neither 1 nor 3 queued ships end the step.
    case WAIT_QUEUED: return qivTutBuildCountOfType(step.waitFor) == step.value;
    case WAIT_DISTANCE_AT_LEAST: return qivCameraDistance() >= step.value;
    case WAIT_SELECTED: return qivTutSelectedOfTypes(step.waitFor) != 0;
    case WAIT_NONE_SELECTED: return qivSelectedCount() == 0;
    case WAIT_CONTEXT_MENU: return qivTutContextMenuType(step.waitFor) == 1;
    case WAIT_TIMER: return qivTimerDone(step.timer) != 0;
    case WAIT_TIMER_REMOVED: return qivTimerDoneRemove(step.timer) != 0;
    case WAIT_ALWAYS: return true;
    case WAIT_CUSTOM: return step.until();
    // tutorialStepWatch handles these steps before it would ask here.
    case WAIT_DECIDE: return false;
    }
    return false;
}

// What a step takes down as it ends, before the next begins.
void stepLeave(const TableStep& step)
{
    tutorialHide(step.hides);
    if (step.arrowsOnAfter) {
        qivTutAllBuildArrowsOn();
    }
    if (step.blankAfter) {
        qivBlankScreen();
    }
    if (step.disableAfter != nullptr) {
        qivTutDisableCommands(step.disableAfter);
    }
    if (step.enableAfter != nullptr) {
        qivTutEnableCommands(step.enableAfter);
    }
    // Comes after the two lists above and starts by disabling everything, so when it is set it
    // overrides both of them.
    if (step.onlyAfter != nullptr) {
        tutorialOnly(step.onlyAfter);
    }
    if (step.leaveMore != nullptr) {
        step.leaveMore();
    }
    // The number goes up as the title step ends, after tutorialStepInit has saved the lesson under
    // the old one. With LessonCnt at 9, that lesson is saved as 9 and the next as 10.
    if (step.lessonTitle != nullptr) {
        qivVarIncrement("LessonCnt");
    }
}

} // namespace

void tutorialEnterStep(const char* state)
{
    if (std::strcmp(state, "Main") == 0) {
        tutorialEnterMain();
    } else {
        // The same pair serves every state, so the state name alone tells the steps apart.
        qivEnterState(state, tutorialStepInit, tutorialStepWatch);
    }
}

void tutorialStepInit()
{
    tutorialInTeam(QIV_SCOPE_STATE);
    const TableStep* step = tableStepOf(qivCurrentTeam->stateName);
    if (step == nullptr) {
        return;
    }
    stepBox(step->box);
    if (step->arrowsOnFirst) {
        qivTutAllBuildArrowsOn();
    }
    if (step->lessonTitle != nullptr) {
        qivTutSaveLesson(qivVarRead("LessonCnt"), tutorialSay(*step->lessonTitle));
    }
    if (step->text != nullptr) {
        tutorialShowText(*step->text, step->speech);
    }
    for (const StepPointer& pointer : step->pointers) {
        stepPoint(pointer);
    }
    if (step->hideArrows != nullptr) {
        qivTutHideBuildArrows(step->hideArrows);
    }
    // The order matters: all commands go off, then the enable and only lists are both switched on,
    // and the disable list below has the last word.
    if (step->only != nullptr) {
        qivTutDisableAll();
    }
    for (const char* list : {step->enable, step->only}) {
        if (list != nullptr) {
            qivTutEnableCommands(list);
        }
    }
    if (step->disable != nullptr) {
        qivTutDisableCommands(step->disable);
    }
    if (step->images != nullptr) {
        qivTutShowImages(step->images);
    }
    if (step->next) {
        qivTutShowNextButton();
    }
    if (step->back) {
        qivTutShowBackButton();
    }
    if (step->restart) {
        qivTutShowRestartButton();
    }
    // Messages left from before would otherwise meet a WAIT_SEEN condition at the first watch.
    if (step->clearMessages) {
        qivTutGameMessagesClear();
    }
    if (step->redraw) {
        qivTutRedrawScreens();
    }
    stepTimerStart(step->timerStart, step->timer, step->seconds);
    // Comes last so that it can override what the record has just set, as practiceBegin does when
    // it enables every command.
    if (step->enterMore != nullptr) {
        step->enterMore();
    }
}

void tutorialStepWatch()
{
    tutorialInTeam(QIV_SCOPE_STATE);
    const TableStep* step = tableStepOf(qivCurrentTeam->stateName);
    if (step == nullptr) {
        return;
    }
    if (step->redrawEachTick) {
        qivTutRedrawScreens();
    }
    // A seen message does not end the step here: it hides parts of the screen and starts the
    // record's timer, which the wait condition can then look for.
    if (step->duringSeen != nullptr && qivTutGameMessageSeen(step->duringSeen) != 0) {
        tutorialHide(step->duringHides);
        if (step->duringDisable != nullptr) {
            qivTutDisableCommands(step->duringDisable);
        }
        qivTimerAddAndRun(step->timer, step->seconds);
    }
    // decide() returns the next state's name, or null to stay. stepLeave is skipped, so such a
    // function must take down its own text and buttons.
    if (step->wait == WAIT_DECIDE) {
        if (const char* next = step->decide()) {
            tutorialEnterStep(next);
        }
        return;
    }
    if (!stepDone(*step)) {
        return;
    }
    // Must come before the next state is entered, or it would hide what the new step shows.
    // afterChosen is also asked only after leaveMore has run.
    stepLeave(*step);
    tutorialEnterStep(step->afterChosen != nullptr ? step->afterChosen() : step->after);
}
