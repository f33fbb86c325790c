// Mission script runtime: stand-in until the module is built.  The named
// level labels (points, paths, volumes) that level files register are kept
// in a small fixed registry, so that the level reader's calls can be seen;
// every call is logged.
#pragma once
#include <cstdint>

#include "core/vecmath.h"

struct AIPath;

// The mission script step.
void qivTick();
struct AITeam;
// A team being deleted stops being the script's current team.
void qivForgetTeam(AITeam* team);
struct Ship;
// A departing ship leaves every named script selection.
void qivForgetDeadShip(Ship* ship);
// Nonzero while the mission lets player 1's computer player run its managers.
extern int32_t qivComputerManagersOn;

// A named volume: type 0 sphere (centre, radius), type 1 box (minimum and
// maximum per axis).
struct LevelVolume {
    int32_t type;
    Vector3 centre;
    float radius;
    Vector3 minimum;
    Vector3 maximum;
};

// Registers a named level point.
void qivRegisterPoint(const char* name, float x, float y, float z, float fourth);
// Registers a new path of that many points and returns it; qivPathLookup
// finds a registered path by name (null when none).
AIPath* qivRegisterPath(const char* name, int32_t numPoints, int32_t closed);
AIPath* qivPathLookup(const char* name);
// Registers a named volume and returns it empty, for the caller to fill.
LevelVolume* qivRegisterVolume(const char* name);

// Stand-in queries of the registry: a point's coordinates (false when
// missing), a volume by name (null when missing), and the clearing of every
// label (run at the end of a level).
bool qivPointLookup(const char* name, Vector3* out);
LevelVolume* qivVolumeLookup(const char* name);
void qivLabelsReset();
