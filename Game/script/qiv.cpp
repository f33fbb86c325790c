// Mission script runtime: stand-in until the module is built.
#include "script/qiv.h"

#include <cstdio>
#include <cstring>

#include "ai/aiutil.h"
#include "core/calllog.h"

namespace {

constexpr int32_t QIV_LABELS = 32;
constexpr size_t QIV_NAME = 48;

struct QivPoint {
    char name[QIV_NAME];
    Vector3 position;
};
// A path in the registry's own room, laid out as a heap path.
struct QivPathRoom {
    alignas(AIPath) unsigned char bytes[AIPATH_BYTES(AIPATH_POINTS_MAX)];
    AIPath* path() { return reinterpret_cast<AIPath*>(bytes); }
};
struct QivPath {
    char name[QIV_NAME];
    QivPathRoom room;
};
struct QivVolume {
    char name[QIV_NAME];
    LevelVolume volume;
};

QivPoint qivPoints[QIV_LABELS];
QivPath qivPaths[QIV_LABELS];
QivVolume qivVolumes[QIV_LABELS];
int32_t qivPointCount, qivPathCount, qivVolumeCount;
// Where registrations beyond the registry's room go.
QivPathRoom qivSparePath;
LevelVolume qivSpareVolume;

void qivNameCopy(char* destination, const char* name)
{
    std::snprintf(destination, QIV_NAME, "%.*s", int(QIV_NAME - 1), name);
}

} // namespace

void qivTick()
{
    STANDIN();
}

int32_t qivComputerManagersOn = 1;

void qivForgetTeam(AITeam*)
{
    STANDIN(CALL_LOG_QUIET);
}

void qivForgetDeadShip(Ship*)
{
    STANDIN(CALL_LOG_QUIET);
}

void qivRegisterPoint(const char* name, float x, float y, float z, float)
{
    STANDIN();
    if (qivPointCount < QIV_LABELS) {
        QivPoint& point = qivPoints[qivPointCount++];
        qivNameCopy(point.name, name);
        point.position = {x, y, z};
    }
}

AIPath* qivRegisterPath(const char* name, int32_t numPoints, int32_t closed)
{
    STANDIN();
    AIPath* path = qivSparePath.path();
    if (qivPathCount < QIV_LABELS) {
        QivPath& entry = qivPaths[qivPathCount++];
        qivNameCopy(entry.name, name);
        path = entry.room.path();
    }
    path->count = numPoints < 0 ? 0 : (numPoints > AIPATH_POINTS_MAX ? AIPATH_POINTS_MAX : numPoints);
    path->closed = closed;
    for (int32_t i = 0; i < path->count; i++) {
        path->points[i] = {AIPATH_UNSET, AIPATH_UNSET, AIPATH_UNSET};
    }
    return path;
}

AIPath* qivPathLookup(const char* name)
{
    STANDIN(CALL_LOG_QUIET);
    for (int32_t index = 0; index < qivPathCount; ++index) {
        if (std::strncmp(qivPaths[index].name, name, QIV_NAME - 1) == 0) {
            return qivPaths[index].room.path();
        }
    }
    return nullptr;
}

LevelVolume* qivRegisterVolume(const char* name)
{
    STANDIN();
    LevelVolume* volume = &qivSpareVolume;
    if (qivVolumeCount < QIV_LABELS) {
        QivVolume& entry = qivVolumes[qivVolumeCount++];
        qivNameCopy(entry.name, name);
        volume = &entry.volume;
    }
    *volume = {};
    return volume;
}

bool qivPointLookup(const char* name, Vector3* out)
{
    STANDIN(CALL_LOG_QUIET);
    for (int32_t index = 0; index < qivPointCount; ++index) {
        if (std::strncmp(qivPoints[index].name, name, QIV_NAME - 1) == 0) {
            *out = qivPoints[index].position;
            return true;
        }
    }
    return false;
}

LevelVolume* qivVolumeLookup(const char* name)
{
    STANDIN(CALL_LOG_QUIET);
    for (int32_t index = 0; index < qivVolumeCount; ++index) {
        if (std::strncmp(qivVolumes[index].name, name, QIV_NAME - 1) == 0) {
            return &qivVolumes[index].volume;
        }
    }
    return nullptr;
}

void qivLabelsReset()
{
    STANDIN(CALL_LOG_QUIET);
    qivPointCount = qivPathCount = qivVolumeCount = 0;
}
