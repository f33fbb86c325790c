// The table of compiled mission scripts and the helpers of their form.
#include "missions/missions.h"

#include <cstdio>
#include <cstring>

#include "core/lang.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivtut.h"
#include "script/qivvars.h"

namespace {

// Keeps the table of mission scripts and the helpers those scripts call while they run. A lookup
// by index goes through the replacement slots before the built table, and a lookup by start name
// searches a separate list that has no indices. The scope helpers write the shared qivScope and
// qivScopeName, under which the IF ONCE flags are kept, so a script function sets its scope before
// it touches a flag. Other helpers act on qivCurrentTeam or turn team and selection names into
// objects and counts.
MissionScript missionWithWatches(const char* levelName, QivFn init, QivFn watch,
                                 const AitWatchFn* (*table)(int32_t* count))
{
    int32_t count = 0;
    // The call writes count, so it has to come before count is copied into the result.
    const AitWatchFn* watches = table(&count);
    return {levelName, init, watch, watches, count};
}

// Position is identity here: mission01 sits at index 0, mission16 at 15 and tutorial1 at
// MISSION_TUTORIAL_INDEX, 16. Reordering the rows would make the index in a saved game name
// another mission.
const MissionScript missionBuilt[MISSION_SCRIPT_COUNT] = {
    missionWithWatches("mission01", mission01Init, mission01Watch, mission01WatchTable),
    missionWithWatches("mission02", mission02Init, mission02Watch, mission02WatchTable),
    missionWithWatches("mission03", mission03Init, mission03Watch, mission03WatchTable),
    missionWithWatches("mission04", mission04Init, mission04Watch, mission04WatchTable),
    missionWithWatches("mission05", mission05Init, mission05Watch, mission05WatchTable),
    missionWithWatches("mission06", mission06Init, mission06Watch, mission06WatchTable),
    missionWithWatches("mission07", mission07Init, mission07Watch, mission07WatchTable),
    missionWithWatches("mission08", mission08Init, mission08Watch, mission08WatchTable),
    missionWithWatches("mission09", mission09Init, mission09Watch, mission09WatchTable),
    missionWithWatches("mission10", mission10Init, mission10Watch, mission10WatchTable),
    missionWithWatches("mission11", mission11Init, mission11Watch, mission11WatchTable),
    missionWithWatches("mission12", mission12Init, mission12Watch, mission12WatchTable),
    missionWithWatches("mission13", mission13Init, mission13Watch, mission13WatchTable),
    missionWithWatches("mission14", mission14Init, mission14Watch, mission14WatchTable),
    missionWithWatches("mission15", mission15Init, mission15Watch, mission15WatchTable),
    missionWithWatches("mission16", mission16Init, mission16Watch, mission16WatchTable),
    {"tutorial1", tutorial1Init, tutorial1Watch, tutorial1Watches, tutorial1WatchCount},
};

// Null means no replacement, so the built script of the same index is used.
const MissionScript* missionSlots[MISSION_SCRIPT_COUNT] = {};

const MissionScript missionUnlisted[] = {
    missionWithWatches("Mission05_OEM", mission05OemInit, mission05OemWatch, mission05OemWatchTable),
};

} // namespace

const MissionScript* missionScriptAt(int32_t index)
{
    if (index < 0 || index >= MISSION_SCRIPT_COUNT) {
        return nullptr;
    }
    return missionSlots[index] != nullptr ? missionSlots[index] : &missionBuilt[index];
}

const MissionScript* missionScriptNamed(const char* startName)
{
    for (const MissionScript& script : missionUnlisted) {
        // The match is exact, including case, and a null name matches nothing.
        if (startName != nullptr && std::strcmp(script.levelName, startName) == 0) {
            return &script;
        }
    }
    return nullptr;
}

void missionScopeMission(const char* scriptName)
{
    qivScope = QIV_SCOPE_LEVEL;
    std::snprintf(qivScopeName, sizeof qivScopeName, "%s", scriptName);
}

void missionScopeTeam(int32_t scope)
{
    qivScope = scope;
    qivTeamNameText(qivCurrentTeam, qivScopeName);
}

void missionScopeMachine()
{
    missionScopeTeam(QIV_SCOPE_MACHINE);
}

void missionScopeState()
{
    missionScopeTeam(QIV_SCOPE_STATE);
}

SelectionBuffer* missionOwnShips()
{
    // This points into the team itself and is no copy, so a change made through it changes the
    // team. A current team must be set.
    return &qivCurrentTeam->shipList;
}

int32_t missionCount(const char* selection)
{
    return qivSelectionCount(qivSelectionByName(selection));
}

int32_t missionTeamShips(const char* team)
{
    return qivSelectionCount(qivTeamShipsByName(team));
}

int32_t missionOwnCount()
{
    return qivSelectionCount(missionOwnShips());
}

bool missionIsTeam(const char* team)
{
    return qivIsCurrentTeam(qivTeamByName(team)) != 0;
}

namespace {

void missionOnceName(char* name, size_t capacity, int32_t number)
{
    // Number 7 gives "_VIFONCE007". That is 11 characters and the terminator, which fits the
    // callers' 16 bytes.
    std::snprintf(name, capacity, "_VIFONCE%03d", number);
}

} // namespace

bool missionOnceSpent(int32_t number)
{
    char name[16];
    missionOnceName(name, sizeof name, number);
    return qivVarRead(name) != 0;
}

void missionOnceSpend(int32_t number)
{
    char name[16];
    missionOnceName(name, sizeof name, number);
    qivVarDefineWith(name, 1);
}

const char* missionText(const MissionText& text)
{
    // A language outside 0 to 4 falls back to slot 0, so 5 reads the first text and not past the
    // array.
    const int32_t slot = langLanguage >= 0 && langLanguage < MISSION_LANGUAGES ? langLanguage : 0;
    const char* chosen = text[slot];
    return chosen != nullptr && chosen[0] != '\0' ? chosen : text[0];
}

void missionScriptSlotSet(int32_t index, const MissionScript* script)
{
    if (index >= 0 && index < MISSION_SCRIPT_COUNT) {
        // Only the pointer is kept, so the script must outlive its stay in the slot. An index out
        // of range is ignored.
        missionSlots[index] = script;
    }
}

namespace {

AITeam* missionTeamNamed(const char* format, int32_t n)
{
    char name[QIV_NAME_BYTES];
    std::snprintf(name, sizeof name, format, n);
    return qivTeamByName(name);
}

} // namespace

int32_t missionTeamNumber(const char* format, int32_t count)
{
    for (int32_t n = 1; n <= count; ++n) {
        // The lowest matching number wins, and a count of 0 skips the loop and gives 0.
        if (qivIsCurrentTeam(missionTeamNamed(format, n)) != 0) {
            return n;
        }
    }
    return 0;
}

void missionStartOnTeams(const char* machine, QivFn init, QivFn watch, const char* format, int32_t first, int32_t last)
{
    // Both ends are included: first 2 and last 4 try teams 2, 3 and 4, and first above last starts
    // nothing.
    for (int32_t n = first; n <= last; ++n) {
        AITeam* team = missionTeamNamed(format, n);
        if (team != nullptr) {
            qivStartTeamMachine(machine, init, watch, team);
        }
    }
}

bool missionAttackFirst(SelectionBuffer* const* choices, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        // Array order is priority: with counts 0, 3 and 5 the second selection is attacked and the
        // third is never looked at.
        if (qivSelectionCount(choices[i]) > 0) {
            qivTeamAttack(choices[i]);
            return true;
        }
    }
    return false;
}

void missionPointAtTeam(const char* pointer, const char* team)
{
    const char* const scratch = "PointerShip";
    // The pointer is given only the selection's name, so the selection is filled first. Every call
    // reuses this one selection, replacing the ship chosen before.
    qivSelectIndex(qivSelectionByName(scratch), qivTeamShipsByName(team), 0);
    qivTutPointShip(pointer, scratch);
}
