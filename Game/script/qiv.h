// The mission script runtime: the level state machine and one state machine
// per script team, the current team and scope that script code runs under,
// scoped names, the tables of named selections, paths, points and volumes
// with their look-ups, their registration by the level reader, the end of a
// level and the runtime's saved-game section.
//
// A compiled mission is a set of plain functions: a level init and watch,
// and for each team machine a machine init and watch and for each state a
// state init and watch.  Every one of them first sets qivScope and copies
// its scope's name into qivScopeName, then calls the library.
//
// Script teams belong to aiCurrentPlayer (the campaign's computer player);
// every team look-up and the tick's walk use its team list.  Main thread
// only; script code is never re-entered while a watch runs.
#pragma once
#include <cstdint>

#include "orders/sellist.h"
#include "script/volume.h"

struct AIPath;
struct AITeam;
struct Ship;

constexpr int32_t QIV_NAME_BYTES = 48;
// Characters a stored name keeps; look-ups compare this many, so a longer
// name is found again by its full text.
constexpr int32_t QIV_NAME_KEPT = 46;
constexpr int32_t QIV_SCOPED_BYTES = 96;
constexpr int32_t QIV_TABLE_GROWTH = 16;
// Largest table a saved game may hold.
constexpr int32_t QIV_SAVED_TABLE_MAX = 65536;

// Scopes of script code.
enum : int32_t { QIV_SCOPE_LEVEL = 0, QIV_SCOPE_MACHINE = 1, QIV_SCOPE_STATE = 2 };

using QivFn = void (*)();

struct QivSelection {
    char name[QIV_NAME_BYTES];
    SelectionBuffer ships;
};
// A named path (AIPath), point (four floats x, y, z, w) or volume
// (LevelVolume), owned by its label.
struct QivLabel {
    char name[QIV_NAME_BYTES];
    void* object;
};

// Runtime state.
extern char qivLevelName[QIV_NAME_BYTES]; // empty: no level script was ever begun
extern QivFn qivLevelWatch;
extern AITeam* qivCurrentTeam;
extern AITeam* qivFocusTeam; // while set, only that team's machine runs
extern int32_t qivScope;
extern char qivScopeName[QIV_NAME_BYTES];
extern int32_t qivMissionWord;
// Nonzero while the mission lets player 1's computer player run its managers
// (a field of the campaign's state record, saved with it).
extern int32_t& qivComputerManagersOn;

// Level and machines.
// Begins campaign mission 1 to 16 from the mission table; any other number
// is fatal ("Unsupported mission #n").
void qivMissionStart(int32_t number);
void qivBeginMission(const char* levelName, QivFn init, QivFn watch);
// Puts an existing script team under a machine and runs the machine init.
void qivStartTeamMachine(const char* machineName, QivFn init, QivFn watch, AITeam* team);
// A state change of the current team: its state init runs at once.
void qivEnterState(const char* stateName, QivFn init, QivFn watch);
void qivTick();
// A team being deleted stops being the current team.
void qivForgetTeam(AITeam* team);
// The end of a single-player game: the single-team focus goes.
void qivResetRunState();
// The end of a level: tables, variables and timers freed.
void qivMissionCleanup();

// The script's name of a variable or timer as stored (QIV_SCOPED_BYTES).
void qivScopedName(char* out, const char* name);

// Look-ups; names are compared without case over QIV_NAME_KEPT characters.
AITeam* qivTeamByName(const char* name);
SelectionBuffer* qivTeamShipsByName(const char* name);
// A name not in the table creates an empty selection under it.
SelectionBuffer* qivSelectionByName(const char* name);
SelectionBuffer* qivSelectionLookup(const char* name);
void qivSelectionEmptyList(SelectionBuffer* buffer);
// A missing path is fatal.
AIPath* qivPathByName(const char* name);
AIPath* qivPathLookup(const char* name);
float* qivPointByName(const char* name);
float* qivPointLookup(const char* name);
LevelVolume* qivVolumeByName(const char* name);
// Centres {x, y, z, 1}: each function's own record, overwritten by its next
// call; a missing or empty selection gives {0, 0, 0, 1}.
const float* qivSelectionCentre(const char* name);
const float* qivTeamCentre(const char* name);
const float* qivCurrentTeamCentre();
const float* qivVolumeCentre(const char* name); // null for a missing volume
char* qivTeamNameText(const AITeam* team, char* text);

// Registration by the level reader.
AIPath* qivRegisterPath(const char* name, int32_t numPoints, int32_t closed);
LevelVolume* qivRegisterVolume(const char* name);
float* qivRegisterPoint(const char* name, float x, float y, float z, float w);

// Ships and teams from outside the scripts.
void qivTeamAddShipByName(Ship* ship, const char* teamName);
void qivForgetDeadShip(Ship* ship);
// Empties the label tables (keeping their memory) and frees the gates.
void qivLabelsReset();

// The tables as they stand, for the digest and the tests.
enum : int32_t { QIV_SELECTIONS, QIV_PATHS, QIV_POINTS, QIV_VOLUMES, QIV_TABLES };
int32_t qivTableCount(int32_t table);
int32_t qivTableCapacity(int32_t table);
const QivSelection* qivSelectionAt(int32_t index);
const QivLabel* qivLabelAt(int32_t table, int32_t index);
// The "GATE" point nearest to the reference among those accept takes (null:
// every one; of equal distances the later point), its squared distance in
// distanceSquared; null when there is none.
const float* qivGatePointNearest(const Vector3& reference, bool (*accept)(const float* point),
                                 float* distanceSquared);

// Saved-game section of a single-player game: gates, scope, names, level
// watch, current team, mission word, the four tables, timers, then what a
// briefing holds: the focus team, the script's universe pause and sensors
// manager (mode and kept zoom distance).  The loader
// expects empty tables; false when the section was refused.
void qivSaveState();
bool qivLoadState();
// Registers the team watches of the mission script at that index (0 to 15
// the campaign's missions, 16 the tutorial) for the computer players' saved
// teams; any other index registers none.
void qivMissionWatchesRegister(int32_t missionIndex);
