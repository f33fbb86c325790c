// The compiled mission scripts: the sixteen campaign missions and the
// tutorial, each a level init, a level watch and the watches of its team
// machines and states.  A saved game names the level watch by its index
// here and every team watch by its place in the mission's watch table.
#pragma once
#include <cstdint>

#include "ai/aiteam.h"
#include "script/qiv.h"

constexpr int32_t MISSION_CAMPAIGN_COUNT = 16;
constexpr int32_t MISSION_TUTORIAL_INDEX = 16;
constexpr int32_t MISSION_SCRIPT_COUNT = 17;
// The level-watch index of no watch.
constexpr int32_t MISSION_NO_WATCH = 17;

struct MissionScript {
    const char* levelName; // "mission01" to "mission16", "tutorial1"
    QivFn init;
    QivFn watch;
    const AitWatchFn* watches; // every machine and state watch
    int32_t watchCount;
};

// The script at index 0 to 16, null for any other.
const MissionScript* missionScriptAt(int32_t index);
// Puts another script into a slot (tests compile sample scripts into one);
// null restores the slot's own script.
void missionScriptSlotSet(int32_t index, const MissionScript* script);
// A script outside the table, by its start name ("Mission05_OEM", the
// alternative mission 5), null for any other.  Such a script has no mission
// index: a game saved while it runs names no level watch.
const MissionScript* missionScriptNamed(const char* startName);

// --- helpers of the compiled form ---------------------------------------------
//
// Every compiled function opens with its scope: mission-level functions under
// the mission's script name ("Mission01"), machine and state functions
// (QIV_SCOPE_MACHINE, QIV_SCOPE_STATE) under the current team's name.
void missionScopeMission(const char* scriptName);
void missionScopeTeam(int32_t scope);
void missionScopeMachine();
void missionScopeState();
// The current team's ships.
SelectionBuffer* missionOwnShips();
// Look-ups by name: a selection's count, a team's ship count, the current
// team's ship count, and whether the current team is the named one.
int32_t missionCount(const char* selection);
int32_t missionTeamShips(const char* team);
int32_t missionOwnCount();
bool missionIsTeam(const char* team);

// An IF ONCE block: its flag "_VIFONCE" and three digits is a variable of the
// running function's scope.  A spent flag skips the block without evaluating
// its condition (conditions test and delete timers).
bool missionOnceSpent(int32_t number);
void missionOnceSpend(int32_t number);
template <typename Condition>
bool missionOnce(int32_t number, Condition condition)
{
    if (missionOnceSpent(number) || !condition()) {
        return false;
    }
    missionOnceSpend(number);
    return true;
}

// A text in the five languages {first, French, German, Spanish, Italian},
// picked by the current language; an empty slot shows the first language's.
constexpr int32_t MISSION_LANGUAGES = 5;
using MissionText = const char* const[MISSION_LANGUAGES];
const char* missionText(const MissionText& text);

// Which of the teams the format names ("StationDefFrig%d") with 1 to count
// is the current team; 0 when none is.
int32_t missionTeamNumber(const char* format, int32_t count);
// The machine started on each team the format names with first to last, in
// number order; a number the level has no team for is passed over.
void missionStartOnTeams(const char* machine, QivFn init, QivFn watch, const char* format, int32_t first,
                         int32_t last);
// The current team attacks the first of the selections that holds a ship;
// false when none does.
bool missionAttackFirst(SelectionBuffer* const* choices, int32_t count);
template <int32_t N>
bool missionAttackFirst(SelectionBuffer* const (&choices)[N])
{
    return missionAttackFirst(choices, N);
}

// The tutorial pointer at the first ship of a team, through the scratch
// selection "PointerShip".
void missionPointAtTeam(const char* pointer, const char* team);

// The scripts' own functions.
void mission01Init();
void mission01Watch();
// Every machine and state watch of mission 1, for the saved game.
const AitWatchFn* mission01WatchTable(int32_t* count);
void mission02Init();
void mission02Watch();
// Every machine and state watch of mission 2, for the saved game.
const AitWatchFn* mission02WatchTable(int32_t* count);
void mission03Init();
void mission03Watch();
const AitWatchFn* mission03WatchTable(int32_t* count);
void mission04Init();
void mission04Watch();
const AitWatchFn* mission04WatchTable(int32_t* count);
void mission05Init();
void mission05Watch();
// The alternative mission 5, outside the table.
void mission05OemInit();
void mission05OemWatch();
const AitWatchFn* mission05OemWatchTable(int32_t* count);
// Every machine and state watch of mission 5, for the saved game.
const AitWatchFn* mission05WatchTable(int32_t* count);
void mission06Init();
void mission06Watch();
const AitWatchFn* mission06WatchTable(int32_t* count);
void mission07Init();
void mission07Watch();
const AitWatchFn* mission07WatchTable(int32_t* count);
void mission08Init();
void mission08Watch();
// Every machine and state watch of mission 8, for the saved game.
const AitWatchFn* mission08WatchTable(int32_t* count);
void mission09Init();
void mission09Watch();
// Every machine and state watch of mission 9, for the saved game.
const AitWatchFn* mission09WatchTable(int32_t* count);
void mission10Init();
void mission10Watch();
// Every machine and state watch of mission 10, for the saved game.
const AitWatchFn* mission10WatchTable(int32_t* count);
void mission11Init();
void mission11Watch();
const AitWatchFn* mission11WatchTable(int32_t* count);
void mission12Init();
void mission12Watch();
// Every machine and state watch of mission 12, for the saved game.
const AitWatchFn* mission12WatchTable(int32_t* count);
void mission13Init();
void mission13Watch();
// Every machine and state watch of mission 13, for the saved game.
const AitWatchFn* mission13WatchTable(int32_t* count);
void mission14Init();
void mission14Watch();
// Every machine and state watch of mission 14, for the saved game.
const AitWatchFn* mission14WatchTable(int32_t* count);
void mission15Init();
void mission15Watch();
const AitWatchFn* mission15WatchTable(int32_t* count);
void mission16Init();
void mission16Watch();
// Every machine and state watch of mission 16, for the saved game.
const AitWatchFn* mission16WatchTable(int32_t* count);
void tutorial1Init();
void tutorial1Watch();
extern const AitWatchFn tutorial1Watches[];
extern const int32_t tutorial1WatchCount;
