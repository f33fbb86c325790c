// The mission script runtime: machines, the tick, scoped names and the
// tables of named selections and labels.
#include "script/qiv.h"

#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "ai/aiutil.h"
#include "ai/aivar.h"
#include "core/calllog.h"
#include "core/debug.h"
#include "core/lebytes.h"
#include "core/mem.h"
#include "core/sgchunk.h"
#include "ingame/sm.h"
#include "missions/missions.h"
#include "orders/sel.h"
#include "script/hyperspacegate.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/sp.h"
#include "script/timer.h"
#include "universe/sgtable.h"
#include "universe/univ.h"
#include "universe/univtick.h"

// Runs mission scripts as sets of function pointers and keeps the named things they refer to.
// qivBeginMission installs the level's watch and runs its init; from then on qivTick calls the
// level watch and, for each script team, the machine and state watches, with qivCurrentTeam set to
// the team being served. qivStartTeamMachine and qivEnterState store those watches in the team.
// Selections, paths, points and volumes live in tables that own their records and are searched by
// name. Saving turns team and watch pointers into indices, and loading resolves them again in the
// same order.
char qivLevelName[QIV_NAME_BYTES] = "";
QivFn qivLevelWatch = nullptr;
// The team on whose behalf script code runs; the MsgSender lookup and the current team's centre go
// by it. After a full tick it still points at the last team visited, so qivForgetTeam has to clear
// it when that team goes.
AITeam* qivCurrentTeam = nullptr;
// While set, qivTick serves this team alone and skips the level watch.
AITeam* qivFocusTeam = nullptr;
int32_t qivScope = QIV_SCOPE_LEVEL;
char qivScopeName[QIV_NAME_BYTES] = "";
int32_t qivMissionWord = 0;

namespace {

// A table of pointers to records, grown 16 slots at a time.
struct QivTable {
    void** slots;
    int32_t count;
    int32_t capacity;
};

QivTable qivTables[QIV_TABLES] = {};

// Clears the whole buffer before copying, so the result is padded with zeros and a null name
// becomes an empty one. name must not lie inside destination, as it would be wiped first.
void qivNameStore(char* destination, const char* name)
{
    std::memset(destination, 0, QIV_NAME_BYTES);
    if (name != nullptr) {
        std::memcpy(destination, name, strnlen(name, QIV_NAME_KEPT));
    }
}

// A name buffer as saved: up to its end, zero after it (the scripts write
// their scope's name themselves, over whatever a longer name left).
void qivNameWrite(const char* name)
{
    char block[QIV_NAME_BYTES] = {};
    std::memcpy(block, name, strnlen(name, QIV_NAME_BYTES));
    sgBlockWrite(block, QIV_NAME_BYTES);
}

// Case is ignored and characters past QIV_NAME_KEPT do not count, in line with what qivNameStore
// keeps. A null name matches nothing.
bool qivNameMatches(const char* stored, const char* name)
{
    return name != nullptr && strncasecmp(stored, name, QIV_NAME_KEPT) == 0;
}

// Growth may move the slot array but not the records, so pointers to records handed out earlier
// remain valid.
void qivTableAppend(QivTable* table, void* record)
{
    if (table->count == table->capacity) {
        table->capacity += QIV_TABLE_GROWTH;
        table->slots = static_cast<void**>(memResize(table->slots, sizeof(void*) * size_t(table->capacity), 0));
    }
    table->slots[table->count++] = record;
}

QivSelection* qivSelectionFind(const char* name)
{
    const QivTable& table = qivTables[QIV_SELECTIONS];
    for (int32_t i = 0; i < table.count; ++i) {
        auto* selection = static_cast<QivSelection*>(table.slots[i]);
        if (qivNameMatches(selection->name, name)) {
            return selection;
        }
    }
    return nullptr;
}

// The first match in slot order wins. qivLabelAdd does not look for duplicates, so a second label
// of the same name is hidden behind the first.
void* qivLabelFind(int32_t kind, const char* name)
{
    const QivTable& table = qivTables[kind];
    for (int32_t i = 0; i < table.count; ++i) {
        auto* label = static_cast<QivLabel*>(table.slots[i]);
        if (qivNameMatches(label->name, name)) {
            return label->object;
        }
    }
    return nullptr;
}

// Takes over object, which must be a single allocation, because qivLabelRelease gives it back with
// one memRelease. It is returned so that the registration functions can pass it on.
void* qivLabelAdd(int32_t kind, const char* name, void* object)
{
    auto* label = static_cast<QivLabel*>(memAlloc(sizeof(QivLabel), 0));
    qivNameStore(label->name, name);
    label->object = object;
    qivTableAppend(&qivTables[kind], label);
    return object;
}

void qivSelectionRelease(QivSelection* selection)
{
    selBufferFree(&selection->ships);
    memRelease(selection);
}

void qivLabelRelease(QivLabel* label)
{
    memRelease(label->object);
    memRelease(label);
}

// Frees every record of a table; the slot array is kept or freed.
void qivTableEmpty(int32_t kind, bool freeSlots)
{
    QivTable& table = qivTables[kind];
    for (int32_t i = 0; i < table.count; ++i) {
        if (kind == QIV_SELECTIONS) {
            qivSelectionRelease(static_cast<QivSelection*>(table.slots[i]));
        } else {
            qivLabelRelease(static_cast<QivLabel*>(table.slots[i]));
        }
    }
    // With the slot array kept, the capacity stays and later appends reuse the room. When the
    // array is freed, the whole table is zeroed so that the next append does not resize released
    // memory.
    table.count = 0;
    if (freeSlots) {
        memRelease(table.slots);
        table = {};
    }
}

// The centre of a list as {x, y, z, 1} in the caller's record; the zero
// point for a missing or empty list.
const float* qivListCentre(const SelectionBuffer* buffer, float* record, const float* zero)
{
    if (buffer == nullptr || buffer->list == nullptr || buffer->list->numShips == 0) {
        return zero;
    }
    Vector3 centre;
    float radius;
    selCentreCompute(&centre, buffer->list, &radius);
    record[0] = centre.x;
    record[1] = centre.y;
    record[2] = centre.z;
    record[3] = 1.0f;
    return record;
}

// Runs a team's machine watch, then the state watch of the current team as
// it stands after it.
void qivTeamWatches(AITeam* team)
{
    if (team->fsmWatch != nullptr) {
        team->fsmWatch();
    }
    // Goes by qivCurrentTeam and not by team: the machine watch may have entered a new state,
    // whose watch then runs in this same tick, or the team may have been forgotten, which leaves
    // the pointer null.
    if (qivCurrentTeam != nullptr && qivCurrentTeam->stateWatch != nullptr) {
        qivCurrentTeam->stateWatch();
    }
}

} // namespace

// --- level and machines ---------------------------------------------------

void qivBeginMission(const char* levelName, QivFn init, QivFn watch)
{
    // A null init is skipped. Without a watch qivTick returns at once, so the team machines stand
    // still as well.
    qivNameStore(qivLevelName, levelName);
    qivLevelWatch = watch;
    qivMissionWatchesRegister(spMissionIndexOfWatch(watch));
    // The call gets the number of points registered at this moment; points that init adds come too
    // late to be counted.
    hyperspaceGatesCreate(qivTables[QIV_POINTS].count);
    if (init != nullptr) {
        init();
    }
}

void qivMissionStart(int32_t number)
{
    // Missions are numbered from 1 and scripts indexed from 0, so mission 1 runs script 0. Any
    // other number is fatal.
    if (number < 1 || number > MISSION_CAMPAIGN_COUNT) {
        debugFatalExitf(__FILE__, __LINE__, "\nUnsupported mission #%d", number);
    }
    const MissionScript* script = missionScriptAt(number - 1);
    qivBeginMission(script->levelName, script->init, script->watch);
}

// Makes team a script team and runs init with it as the current one, then restores the caller's
// team and scope. A script can thus start a machine for another team in the middle of its own
// code. team must not be null.
void qivStartTeamMachine(const char* machineName, QivFn init, QivFn watch, AITeam* team)
{
    AITeam* const team0 = qivCurrentTeam;
    const int32_t scope0 = qivScope;
    char name0[QIV_NAME_BYTES];
    std::memcpy(name0, qivScopeName, QIV_NAME_BYTES);

    qivCurrentTeam = team;
    team->teamType = SCRIPT_TEAM;
    qivNameStore(team->fsmName, machineName);
    team->formation = 7;
    team->tactics = 1;
    team->fsmWatch = watch;
    // Cleared before init, because init may call qivEnterState, which sets it; clearing it
    // afterwards would lose that watch.
    team->stateWatch = nullptr;
    qivNameStore(qivScopeName, team->teamName);
    if (init != nullptr) {
        init();
    }

    qivCurrentTeam = team0;
    qivScope = scope0;
    std::memcpy(qivScopeName, name0, QIV_NAME_BYTES);
}

void qivEnterState(const char* stateName, QivFn init, QivFn watch)
{
    AITeam* team = qivCurrentTeam;
    if (team == nullptr) {
        return;
    }
    qivNameStore(team->stateName, stateName);
    // Stored before init runs, so that a state entered from within init prevails: if A's init
    // enters B, the team ends with B's name and watch. With init first, A's watch would be put
    // back over B's.
    team->stateWatch = watch;
    if (init != nullptr) {
        init();
    }
}

void qivTick()
{
    CALL_TRACE();
    // No level name or no watch means there is no mission to run. A refused load leaves exactly
    // this state.
    if (qivLevelName[0] == '\0' || qivLevelWatch == nullptr) {
        return;
    }
    if (qivFocusTeam != nullptr) {
        qivCurrentTeam = qivFocusTeam;
        if (qivFocusTeam->teamType == SCRIPT_TEAM) {
            qivTeamWatches(qivFocusTeam);
        }
        return;
    }
    qivLevelWatch();
    for (int32_t i = 0; aiCurrentPlayer != nullptr && i < aiCurrentPlayer->numTeams; ++i) {
        AITeam* team = aiCurrentPlayer->teams[i];
        qivCurrentTeam = team;
        if (team->teamType == SCRIPT_TEAM) {
            qivTeamWatches(team);
        }
    }
}

// Call it before a team is freed, or script code and saving could still follow the old pointers.
void qivForgetTeam(AITeam* team)
{
    if (qivCurrentTeam == team) {
        qivCurrentTeam = nullptr;
    }
    if (qivFocusTeam == team) {
        qivFocusTeam = nullptr;
    }
}

void qivResetRunState()
{
    qivFocusTeam = nullptr;
    qivIntelClockReset();
}

// Pointers obtained earlier from the look-ups, such as points and selection buffers, are dead
// after this.
void qivMissionCleanup()
{
    qivCurrentTeam = nullptr;
    for (int32_t kind = 0; kind < QIV_TABLES; ++kind) {
        qivTableEmpty(kind, true);
    }
    aivarFreeAllForLevel();
    timerRemoveAll();
    qivEffectCacheClear();
    qivGameControlReset();
}

// --- names ------------------------------------------------------------------

void qivScopedName(char* out, const char* name)
{
    // Builds the full name for the scope in force. In a scope named "Alpha", "Count" becomes
    // "Alpha.Count", while "G_Count" becomes "Count", the same as plain "Count" at level scope. A
    // null name or one shorter than two characters gives an empty result.
    out[0] = '\0';
    if (name == nullptr || name[0] == '\0' || name[1] == '\0') {
        return;
    }
    if ((name[0] == 'G' || name[0] == 'g') && name[1] == '_') {
        std::snprintf(out, QIV_SCOPED_BYTES, "%.47s", name + 2);
    } else if (qivScope != QIV_SCOPE_LEVEL) {
        // Each part is cut at 47 characters, so the longest result is 47 + 1 + 47 characters and a
        // terminator, 96 bytes.
        std::snprintf(out, QIV_SCOPED_BYTES, "%.47s.%.47s", qivScopeName, name);
    } else {
        std::snprintf(out, QIV_SCOPED_BYTES, "%.47s", name);
    }
}

// --- look-ups ---------------------------------------------------------------

AITeam* qivTeamByName(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    AITeam* team = aitScriptTeamFind(name);
    // A real team called MsgSender is preferred; otherwise the name resolves to the current team's
    // msgSender, which can itself be null.
    if (team == nullptr && strcasecmp(name, "MsgSender") == 0 && qivCurrentTeam != nullptr) {
        team = qivCurrentTeam->msgSender;
    }
    return team;
}

SelectionBuffer* qivTeamShipsByName(const char* name)
{
    AITeam* team = qivTeamByName(name);
    return team != nullptr ? &team->shipList : nullptr;
}

// Creates an empty selection for an unknown name, where qivSelectionLookup gives null. Use the
// latter to ask whether a selection exists, since an entry made here stays in the table and goes
// into saved games.
SelectionBuffer* qivSelectionByName(const char* name)
{
    QivSelection* selection = qivSelectionFind(name);
    if (selection == nullptr) {
        selection = static_cast<QivSelection*>(memAlloc(sizeof(QivSelection), 0));
        qivNameStore(selection->name, name);
        selBufferInit(&selection->ships);
        qivTableAppend(&qivTables[QIV_SELECTIONS], selection);
    }
    return &selection->ships;
}

SelectionBuffer* qivSelectionLookup(const char* name)
{
    QivSelection* selection = qivSelectionFind(name);
    return selection != nullptr ? &selection->ships : nullptr;
}

void qivSelectionEmptyList(SelectionBuffer* buffer)
{
    if (buffer != nullptr && buffer->list != nullptr) {
        buffer->list->numShips = 0;
    }
}

// For callers that cannot go on without the path: an unknown name is fatal here, whereas
// qivPathLookup and the point and volume look-ups give null.
AIPath* qivPathByName(const char* name)
{
    AIPath* path = qivPathLookup(name);
    if (path == nullptr) {
        debugPrintf("\nQIV: unresolved reference to path %s", name);
        debugFatalExitf(__FILE__, __LINE__, "\nQIV: unresolved reference to path %s", name);
    }
    return path;
}

AIPath* qivPathLookup(const char* name)
{
    return static_cast<AIPath*>(qivLabelFind(QIV_PATHS, name));
}

float* qivPointByName(const char* name)
{
    return static_cast<float*>(qivLabelFind(QIV_POINTS, name));
}

float* qivPointLookup(const char* name)
{
    return qivPointByName(name);
}

LevelVolume* qivVolumeByName(const char* name)
{
    return static_cast<LevelVolume*>(qivLabelFind(QIV_VOLUMES, name));
}

// The result may point at storage that the next call overwrites, so copy it before asking for a
// second selection. Each centre function has its own record, so a team's centre and a selection's
// can be held side by side.
const float* qivSelectionCentre(const char* name)
{
    static float record[4];
    static const float zero[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    return qivListCentre(qivSelectionLookup(name), record, zero);
}

const float* qivTeamCentre(const char* name)
{
    static float record[4];
    static const float zero[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    return qivListCentre(qivTeamShipsByName(name), record, zero);
}

const float* qivCurrentTeamCentre()
{
    static float record[4];
    static const float zero[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    return qivListCentre(qivCurrentTeam != nullptr ? &qivCurrentTeam->shipList : nullptr, record, zero);
}

// A missing volume gives null here and not the zero point of the other centre functions, so
// callers must test the result.
const float* qivVolumeCentre(const char* name)
{
    static float record[4];
    const LevelVolume* volume = qivVolumeByName(name);
    if (volume == nullptr) {
        return nullptr;
    }
    Vector3 middle;
    volMidpoint(&middle, *volume);
    record[0] = middle.x;
    record[1] = middle.y;
    record[2] = middle.z;
    record[3] = 1.0f;
    return record;
}

char* qivTeamNameText(const AITeam* team, char* text)
{
    std::strcpy(text, team != nullptr ? team->teamName : "NULL");
    return text;
}

// --- registration -------------------------------------------------------------

AIPath* qivRegisterPath(const char* name, int32_t numPoints, int32_t closed)
{
    return static_cast<AIPath*>(qivLabelAdd(QIV_PATHS, name, aiuPathNew(numPoints, closed)));
}

LevelVolume* qivRegisterVolume(const char* name)
{
    auto* volume = static_cast<LevelVolume*>(memAlloc(sizeof(LevelVolume), 0));
    *volume = {};
    return static_cast<LevelVolume*>(qivLabelAdd(QIV_VOLUMES, name, volume));
}

float* qivRegisterPoint(const char* name, float x, float y, float z, float w)
{
    auto* point = static_cast<float*>(memAlloc(sizeof(float) * 4, 0));
    point[0] = x;
    point[1] = y;
    point[2] = z;
    point[3] = w;
    return static_cast<float*>(qivLabelAdd(QIV_POINTS, name, point));
}

// --- ships and teams ------------------------------------------------------------

void qivTeamAddShipByName(Ship* ship, const char* teamName)
{
    AITeam* team = aitScriptTeamFind(teamName);
    if (team == nullptr) {
        team = aitNewTeam(SCRIPT_TEAM);
        if (team == nullptr) {
            return;
        }
        qivNameStore(team->teamName, teamName);
        team->origShipCount = 0;
    }
    team->origShipCount += 1;
    team->scriptShipType = ship->shipType;
    aitInsertShip(team, ship);
    team->newShips -= 1;
}

void qivForgetDeadShip(Ship* ship)
{
    // Walks the whole selection table, since one ship can be in several selections and a pointer
    // left in any would outlive it. Team ship lists are not touched here.
    const QivTable& table = qivTables[QIV_SELECTIONS];
    for (int32_t i = 0; i < table.count; ++i) {
        SelectionList* list = static_cast<QivSelection*>(table.slots[i])->ships.list;
        if (list != nullptr) {
            selListRemove(list, ship);
        }
    }
}

void qivLabelsReset()
{
    // The records go with the counts: nothing else would ever free them.
    qivTableEmpty(QIV_PATHS, false);
    qivTableEmpty(QIV_POINTS, false);
    qivTableEmpty(QIV_VOLUMES, false);
    hyperspaceGatesFree();
}

// --- the tables as they stand ---------------------------------------------------

int32_t qivTableCount(int32_t table)
{
    return table >= 0 && table < QIV_TABLES ? qivTables[table].count : 0;
}

int32_t qivTableCapacity(int32_t table)
{
    return table >= 0 && table < QIV_TABLES ? qivTables[table].capacity : 0;
}

const QivSelection* qivSelectionAt(int32_t index)
{
    const QivTable& table = qivTables[QIV_SELECTIONS];
    return index >= 0 && index < table.count ? static_cast<const QivSelection*>(table.slots[index]) : nullptr;
}

const QivLabel* qivLabelAt(int32_t table, int32_t index)
{
    // The selection table is refused because its records are QivSelection and not QivLabel.
    if (table <= QIV_SELECTIONS || table >= QIV_TABLES || index < 0 || index >= qivTables[table].count) {
        return nullptr;
    }
    return static_cast<const QivLabel*>(qivTables[table].slots[index]);
}

const float* qivGatePointNearest(const Vector3& reference, bool (*accept)(const float* point),
                                 float* distanceSquared)
{
    const float* nearest = nullptr;
    float best = -1.0f;
    for (int32_t i = 0; i < qivTableCount(QIV_POINTS); ++i) {
        const QivLabel* label = qivLabelAt(QIV_POINTS, i);
        if (hyperspaceIsGateName(label->name) == 0) {
            continue;
        }
        const auto* point = static_cast<const float*>(label->object);
        const float distance = vecDistanceSquared(reference, {point[0], point[1], point[2]});
        // accept is asked last, so it runs just for a candidate that is the first or at least as
        // near as the best. On a tie the later point wins: squared distances 9, 4, 4 yield the
        // third. A refused point leaves best unchanged.
        if ((nearest == nullptr || distance <= best) && (accept == nullptr || accept(point))) {
            nearest = point;
            best = distance;
        }
    }
    *distanceSquared = best;
    return nearest;
}

void qivMissionWatchesRegister(int32_t missionIndex)
{
    // An index outside the scripts, such as -1, installs an empty table, so the watches of an
    // earlier mission do not linger.
    const MissionScript* script =
        missionIndex >= 0 && missionIndex < MISSION_SCRIPT_COUNT ? missionScriptAt(missionIndex) : nullptr;
    if (script != nullptr) {
        aitWatchTableSet(script->watches, script->watchCount);
    } else {
        aitWatchTableSet(nullptr, 0);
    }
}

// --- saved games ------------------------------------------------------------------

namespace {

constexpr int32_t QIV_SELECTION_BLOCK = 56;
constexpr int32_t QIV_LABEL_BLOCK = 52;
constexpr int32_t QIV_PATH_CHUNK = int32_t(0x80000C00u);
constexpr int32_t QIV_POINT_BLOCK = 16;

void qivLabelBlockWrite(const char* name)
{
    uint8_t block[QIV_LABEL_BLOCK] = {};
    std::memcpy(block, name, QIV_NAME_BYTES);
    sgBlockWrite(block, QIV_LABEL_BLOCK);
}

// A saved name: false (and the file refused) without its terminator.
bool qivNameTake(char* destination, const uint8_t* block)
{
    if (std::memchr(block, '\0', QIV_NAME_BYTES) == nullptr) {
        sgReadRefuse();
        return false;
    }
    qivNameStore(destination, reinterpret_cast<const char*>(block));
    return true;
}

void qivPathWrite(const AIPath* path)
{
    // The image holds count at 0, closed at 4, then 12 bytes for each point from 8 on. Point 2 has
    // x at 32, y at 36 and z at 40. qivPathRead expects the same layout.
    const int32_t size = int32_t(AIPATH_BYTES(path->count));
    auto* image = static_cast<uint8_t*>(memAlloc(size_t(size), 0));
    sgPutU32(image, uint32_t(path->count));
    sgPutU32(image + 4, uint32_t(path->closed));
    for (int32_t i = 0; i < path->count; ++i) {
        sgPutF32(image + 8 + 12 * i, path->points[i].x);
        sgPutF32(image + 12 + 12 * i, path->points[i].y);
        sgPutF32(image + 16 + 12 * i, path->points[i].z);
    }
    sgChunkWrite(QIV_PATH_CHUNK, image, size);
    memRelease(image);
}

AIPath* qivPathRead()
{
    int32_t size = 0;
    const uint8_t* image =
        sgChunkRead(QIV_PATH_CHUNK, int32_t(AIPATH_BYTES(0)), int32_t(AIPATH_BYTES(AIPATH_POINTS_MAX)), &size);
    if (image == nullptr) {
        return nullptr;
    }
    const int32_t count = int32_t(lebytesU32(image));
    // count is range-checked before it enters the size formula, and the size must match exactly.
    // Together they keep the point loop inside the chunk that was read.
    if (count < 0 || count > AIPATH_POINTS_MAX || size_t(size) != AIPATH_BYTES(count)) {
        sgReadRefuse();
        return nullptr;
    }
    AIPath* path = aiuPathNew(count, int32_t(lebytesU32(image + 4)));
    for (int32_t i = 0; i < count; ++i) {
        path->points[i] = {lebytesF32(image + 8 + 12 * i), lebytesF32(image + 12 + 12 * i),
                           lebytesF32(image + 16 + 12 * i)};
    }
    return path;
}

// Count and capacity of a saved table; false (refused) when they cannot be.
bool qivTableHeadRead(int32_t* count, int32_t* capacity)
{
    *count = sgIntRead();
    *capacity = sgIntRead();
    // count may not exceed capacity, as the loaders fill slots without growing the array.
    if (sgReadFailed() || *capacity < 0 || *capacity > QIV_SAVED_TABLE_MAX || *count < 0 || *count > *capacity) {
        sgReadRefuse();
        return false;
    }
    return true;
}

// Overwrites the slots pointer, so the table must have been emptied with its array freed, as
// qivLoadState does. Capacity 0 allocates nothing and leaves the slots null.
void qivTableReserve(int32_t kind, int32_t capacity)
{
    QivTable& table = qivTables[kind];
    table.capacity = capacity;
    table.slots = capacity > 0 ? static_cast<void**>(memAlloc(sizeof(void*) * size_t(capacity), 0)) : nullptr;
}

// One saved selection into the next slot of the selection table: its block
// (name, the buffer's capacity, a meaningless pointer), then its ship list.
bool qivSelectionLoad()
{
    uint8_t block[QIV_SELECTION_BLOCK];
    if (!sgBlockReadInto(block, QIV_SELECTION_BLOCK)) {
        return false;
    }
    const int32_t room = int32_t(lebytesU32(block + QIV_NAME_BYTES));
    if (room < 0 || room > QIV_SAVED_TABLE_MAX) {
        sgReadRefuse();
        return false;
    }
    auto* selection = static_cast<QivSelection*>(memAlloc(sizeof(QivSelection), 0));
    selection->ships.capacity = room;
    selection->ships.list = static_cast<SelectionList*>(memAlloc(SEL_LIST_BYTES(room), 0));
    selection->ships.list->numShips = 0;
    selection->ships.list->reserved = 0;
    // Entered in the table before the name and ships are read, so a failure there leaves a record
    // that qivTableEmpty can find and free. The list is already valid, with no ships in it.
    qivTables[QIV_SELECTIONS].slots[qivTables[QIV_SELECTIONS].count++] = selection;
    return qivNameTake(selection->name, block) && sgSelectionReadInto(selection->ships.list, room);
}

// One saved label of a table into its next slot: the label's block, then its
// object by read().
template <typename Read>
bool qivLabelLoad(int32_t kind, Read read)
{
    uint8_t block[QIV_LABEL_BLOCK];
    char name[QIV_NAME_BYTES];
    if (!sgBlockReadInto(block, QIV_LABEL_BLOCK) || !qivNameTake(name, block)) {
        return false;
    }
    // The object is read before the label is allocated, so a failed read returns with nothing to
    // release here.
    void* object = read();
    if (object == nullptr) {
        return false;
    }
    auto* label = static_cast<QivLabel*>(memAlloc(sizeof(QivLabel), 0));
    std::memcpy(label->name, name, QIV_NAME_BYTES);
    label->object = object;
    qivTables[kind].slots[qivTables[kind].count++] = label;
    return true;
}

// A whole saved table: count, capacity, then count records by loadOne().
bool qivTableLoad(int32_t kind, bool (*loadOne)())
{
    int32_t count, capacity;
    if (!qivTableHeadRead(&count, &capacity)) {
        return false;
    }
    qivTableReserve(kind, capacity);
    for (int32_t i = 0; i < count; ++i) {
        if (!loadOne()) {
            return false;
        }
    }
    return true;
}

void* qivPointRead()
{
    uint8_t block[QIV_POINT_BLOCK];
    if (!sgBlockReadInto(block, QIV_POINT_BLOCK)) {
        return nullptr;
    }
    auto* point = static_cast<float*>(memAlloc(sizeof(float) * 4, 0));
    for (int32_t i = 0; i < 4; ++i) {
        point[i] = lebytesF32(block + 4 * i);
    }
    return point;
}

void* qivVolumeRead()
{
    uint8_t block[VOLUME_BYTES];
    if (!sgBlockReadInto(block, VOLUME_BYTES)) {
        return nullptr;
    }
    auto* volume = static_cast<LevelVolume*>(memAlloc(sizeof(LevelVolume), 0));
    volDecode(block, volume);
    return volume;
}

bool qivPathLabelLoad()
{
    return qivLabelLoad(QIV_PATHS, [] { return static_cast<void*>(qivPathRead()); });
}

bool qivPointLabelLoad()
{
    return qivLabelLoad(QIV_POINTS, qivPointRead);
}

bool qivVolumeLabelLoad()
{
    return qivLabelLoad(QIV_VOLUMES, qivVolumeRead);
}

void qivSelectionSave(const void* slot)
{
    const auto* selection = static_cast<const QivSelection*>(slot);
    uint8_t block[QIV_SELECTION_BLOCK] = {};
    std::memcpy(block, selection->name, QIV_NAME_BYTES);
    // The capacity is saved besides the ships, so the reloaded list has the same room and not just
    // enough for its present members.
    sgPutU32(block + QIV_NAME_BYTES, uint32_t(selection->ships.capacity));
    sgBlockWrite(block, QIV_SELECTION_BLOCK);
    sgSelectionWrite(selection->ships.list);
}

void qivPathLabelSave(const void* slot)
{
    const auto* label = static_cast<const QivLabel*>(slot);
    qivLabelBlockWrite(label->name);
    qivPathWrite(static_cast<const AIPath*>(label->object));
}

void qivPointLabelSave(const void* slot)
{
    const auto* label = static_cast<const QivLabel*>(slot);
    qivLabelBlockWrite(label->name);
    uint8_t block[QIV_POINT_BLOCK];
    for (int32_t c = 0; c < 4; ++c) {
        sgPutF32(block + 4 * c, static_cast<const float*>(label->object)[c]);
    }
    sgBlockWrite(block, QIV_POINT_BLOCK);
}

void qivVolumeLabelSave(const void* slot)
{
    const auto* label = static_cast<const QivLabel*>(slot);
    qivLabelBlockWrite(label->name);
    uint8_t block[VOLUME_BYTES];
    volEncode(*static_cast<const LevelVolume*>(label->object), block);
    sgBlockWrite(block, VOLUME_BYTES);
}

// A whole table: count, capacity, then each record by saveOne().
void qivTableSave(int32_t kind, void (*saveOne)(const void*))
{
    const QivTable& table = qivTables[kind];
    sgIntWrite(table.count);
    sgIntWrite(table.capacity);
    for (int32_t i = 0; i < table.count; ++i) {
        saveOne(table.slots[i]);
    }
}

// What a briefing holds while it runs: the single-team focus, the universe
// paused by the script, the script's sensors manager and the start of the
// fleet-intelligence wait.
void qivHoldWrite()
{
    // A team pointer means nothing in another run, so the team's index is stored, with -1 for no
    // focus.
    sgIntWrite(qivFocusTeam != nullptr ? aiplayerTeamToIndex(qivFocusTeam) : -1);
    sgIntWrite(univPausedByScript);
    sgIntWrite(smFleetIntel);
    sgIntWrite(qivSensorsKeptDistance);
    uint8_t block[4];
    sgPutF32(block, qivIntelStart);
    sgBlockWrite(block, 4);
}

bool qivHoldRead()
{
    const int32_t focusIndex = sgIntRead();
    const int32_t paused = sgIntRead();
    const int32_t sensorsMode = sgIntRead();
    const int32_t keptDistance = sgIntRead();
    uint8_t block[4];
    if (!sgBlockReadInto(block, 4)) {
        return false;
    }
    const float intelStart = lebytesF32(block);
    // Values are checked before any global is assigned, so a refused block changes none of them.
    // isfinite turns away NaN and infinity in the start time.
    if (sgReadFailed() || !std::isfinite(intelStart) || paused < 0 || paused > 1 || sensorsMode < 0 ||
        sensorsMode > 1 || keptDistance < 0) {
        return false;
    }
    AITeam* focus = nullptr;
    if (focusIndex != -1) {
        focus = aiCurrentPlayer != nullptr ? aiplayerIndexToTeam(aiCurrentPlayer, focusIndex) : nullptr;
        if (focus == nullptr) {
            return false;
        }
    }
    qivFocusTeam = focus;
    univPausedByScript = paused;
    smFleetIntel = sensorsMode;
    qivSensorsKeptDistance = keptDistance;
    qivIntelStart = intelStart;
    return true;
}

bool qivStateRead()
{
    if (!hyperspaceGatesLoad()) {
        return false;
    }
    const int32_t scope = sgIntRead();
    uint8_t scopeName[QIV_NAME_BYTES], levelName[QIV_NAME_BYTES];
    sgBlockReadInto(scopeName, QIV_NAME_BYTES);
    sgBlockReadInto(levelName, QIV_NAME_BYTES);
    const int32_t watchIndex = sgIntRead();
    const int32_t teamIndex = sgIntRead();
    const int32_t word = sgIntRead();
    // The name calls stand last because they write into the globals as they succeed; the range
    // tests have passed by then.
    if (sgReadFailed() || scope < QIV_SCOPE_LEVEL || scope > QIV_SCOPE_STATE || watchIndex < -1 ||
        watchIndex > MISSION_NO_WATCH || !qivNameTake(qivScopeName, scopeName) ||
        !qivNameTake(qivLevelName, levelName)) {
        sgReadRefuse();
        return false;
    }
    AITeam* team = nullptr;
    if (teamIndex != -1) {
        // Indices are resolved through aiCurrentPlayer, so the player and its teams have to be in
        // place before this section is read. An index that finds no team refuses the file.
        team = aiCurrentPlayer != nullptr ? aiplayerIndexToTeam(aiCurrentPlayer, teamIndex) : nullptr;
        if (team == nullptr) {
            sgReadRefuse();
            return false;
        }
    }
    qivScope = scope;
    qivLevelWatch = spMissionWatchFromIndex(watchIndex);
    qivCurrentTeam = team;
    qivMissionWord = word;
    // The chain stops at the first failure, which can leave earlier tables filled and later ones
    // empty; qivLoadState clears them either way.
    return qivTableLoad(QIV_SELECTIONS, qivSelectionLoad) && qivTableLoad(QIV_PATHS, qivPathLabelLoad) &&
           qivTableLoad(QIV_POINTS, qivPointLabelLoad) && qivTableLoad(QIV_VOLUMES, qivVolumeLabelLoad) &&
           timerLoadAll() && qivHoldRead();
}

} // namespace

void qivSaveState()
{
    // qivStateRead takes these items in the same order, so a change here needs the same change
    // there.
    hyperspaceGatesSave();
    sgIntWrite(qivScope);
    qivNameWrite(qivScopeName);
    qivNameWrite(qivLevelName);
    sgIntWrite(spMissionIndexOfWatch(qivLevelWatch));
    sgIntWrite(qivCurrentTeam != nullptr ? aiplayerTeamToIndex(qivCurrentTeam) : -1);
    sgIntWrite(qivMissionWord);

    qivTableSave(QIV_SELECTIONS, qivSelectionSave);
    qivTableSave(QIV_PATHS, qivPathLabelSave);
    qivTableSave(QIV_POINTS, qivPointLabelSave);
    qivTableSave(QIV_VOLUMES, qivVolumeLabelSave);
    timerSaveAll();
    qivHoldWrite();
}

bool qivLoadState()
{
    // The slot arrays are freed as well as emptied, because qivTableReserve will overwrite the
    // pointers to them.
    for (int32_t kind = 0; kind < QIV_TABLES; ++kind) {
        qivTableEmpty(kind, true);
    }
    timerRemoveAll();
    if (qivStateRead() && !sgReadFailed()) {
        return true;
    }
    // Nothing of a refused section stays.
    for (int32_t kind = 0; kind < QIV_TABLES; ++kind) {
        qivTableEmpty(kind, true);
    }
    timerRemoveAll();
    hyperspaceGatesFree();
    // An empty level name and a null watch make qivTick return at once, so no watch runs against
    // the cleared tables.
    qivLevelName[0] = '\0';
    qivLevelWatch = nullptr;
    qivCurrentTeam = nullptr;
    qivFocusTeam = nullptr;
    sgReadRefuse();
    return false;
}
