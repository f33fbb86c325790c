// The task bar: the strip at the bottom of the game view that rises while
// the mouse touches the screen's bottom edge and drops when it leaves.  It
// carries the manager buttons, the three tactics toggles of the selected
// ships, five order indicators, the mothership's health, the resource units,
// the ship count and the mission's objectives (in whose place the hyperspace
// button stands while the campaign offers the jump).  Its regions, built from the screen "Task_Bar", hang
// under a trigger region of their own while the bar is up and are detached
// while it is down.  Main thread only.
#pragma once
#include <cstdint>

#include "render/prim.h"

struct FibAtom;
struct MissionObjective;
struct Region;
struct TimedCallback;
struct UicListItem;
struct UicListWindow;

// Holders of the bar: while any bit is set the bar stays down and any event
// of the trigger strip lowers it.  Each holder sets and clears its own bit
// only (tbLockSet, tbLockClear), so one closing never releases another's.
enum : uint32_t {
    TB_LOCK_CONSTRUCTION = 0x01, // the construction manager, while open
    TB_LOCK_SENSORS = 0x02,      // the sensors manager, while open
    TB_LOCK_TRADER = 0x04,       // the trader, while open
    TB_LOCK_LAUNCH = 0x08,       // the launch manager, while open
    TB_LOCK_RESEARCH = 0x10,     // the research manager, while open
    TB_LOCK_SCRIPT_INPUT = 0x20, // the mission script's game-input lock, until its unlock
    TB_LOCK_OBJECTIVES = 0x40,   // the objectives window, while open
};
extern uint32_t tbLockFlags;
void tbLockSet(uint32_t holder);
void tbLockClear(uint32_t holder);

// The task bar's colours (read from "FEColour.script" with the front end's).
extern uint32_t tbSelectedColor;
extern uint32_t tbHyperspaceColor;
extern uint32_t tbCompleteColor;
extern uint32_t tbIncompleteColor;

// The strip under the game view's region (null outside a game), the bar's
// height (its screen's first atom), and its state: up, forced by the next
// show or hide, the refresh timer running.
extern Region* tbTriggerRegion;
extern int32_t tbBarHeight;
extern int32_t tbShown;
extern int32_t tbForced;
extern int32_t tbTimerRunning;

// The selection's order and tactics counts the indicators and toggles show.
struct TbCounts {
    uint16_t moving, guarding, attacking, docking, other;
    uint16_t evasive, neutral, aggressive;
};
extern TbCounts tbCounts;

// Builds the bar for a game, down (tbExit lowers it and removes it).
void tbInit();
void tbExit();

// The trigger strip's process function: RPE_ENTER raises, RPE_EXIT lowers.
uint32_t tbRegionProcess(Region* region, uintptr_t id, uint32_t event, uint32_t data);
// Raises (up nonzero) or lowers the bar past the gesture and tutorial tests.
void tbShowForce(int32_t up);
// Lowers the bar at once when it is up and its timer runs (key commands).
void tbHide();
// Lowers the bar at once when it is up (the sensors manager's opening).
void tbHideNow();

// Recounts the current selection's orders and tactics.
void tbOrderCountsUpdate();
// The refresh every 0.5 s while the bar is up; ends itself when it is down.
int32_t tbTimerTick(int32_t first, int32_t second, TimedCallback* timer);
// Sets or clears the checked state of the named atom of "Task_Bar".
void tbToggleSet(const char* name, int32_t on);
// Each tactics toggle checked when a selected ship has that tactics.
void tbTacticsTogglesRefresh();
// Gives the selected ships the tactics (0 evasive, 1 neutral, 2 aggressive)
// and checks its toggle alone.
void tbTacticsSet(int32_t tactics);

// The colour of the health bar's filled part for a fraction of full health.
uint32_t tbHealthColour(float fraction);
// The health bar of a fraction (above 1 drawn full) in the region.
void tbHealthBarDraw(const Region* region, float fraction);
// The local mothership's health over its full health; 0 without one.
float tbMothershipHealth();


// One line of the objectives list (an item's user data, owned by the bar).
enum : int32_t {
    TB_OBJ_PRIMARY_FIRST = 0,   // the first line of a primary objective
    TB_OBJ_PRIMARY_MORE = 1,    // a further line of a primary objective
    TB_OBJ_HEADING = 2,         // the secondary objectives' heading (no objective)
    TB_OBJ_SECONDARY_FIRST = 3, // the first line of a secondary objective
    TB_OBJ_SECONDARY_MORE = 4,  // a further line of a secondary objective
};
constexpr int32_t TB_OBJECTIVE_TEXT = 100;
struct ObjectiveLine {
    MissionObjective* objective; // null for the heading
    int32_t kind;
    char text[TB_OBJECTIVE_TEXT];
};

// The objectives list (null without the bar), the game time its click
// highlight ends, and the indent of the text after the "[done] " marker.
extern UicListWindow* tbObjectivesList;
extern float tbHighlightEnd;
extern int32_t tbMarkerIndent;
// Where the hyperspace button and the objectives list stand: 0 not set up,
// 1 the list shown, 2 the button shown.
extern int32_t tbSwapState;

// The objective's text word-wrapped to the list: a primary objective's
// lines at the head, a secondary's at the end under the heading (added with
// the first).  The objective must outlive its lines: the objectives module
// removes them before it frees it.
void tbObjectiveAdd(MissionObjective* objective);
void tbObjectiveRemove(MissionObjective* objective);
void tbObjectivesClear();
// The swap, then the list emptied for the objectives module to fill again.
void tbObjectivesRefresh();
// Shows the hyperspace button in a single-player game with a hyperspace
// objective, else the objectives list, in the one place they share.
void tbHyperspaceSwap();
// The list's item draw: the marker and text in the objective's colours;
// drops the highlight at its end and the selectable flag of done objectives.
void tbObjectiveItemDraw(PrimRect* rect, UicListItem* item);
