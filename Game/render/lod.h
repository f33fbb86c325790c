// Level-of-detail tables: per object kind, up to six ways of drawing it (a
// mesh, a point, nothing) with squared-distance thresholds, read from the
// level-of-detail script that the kind's statics name.  A global scale
// multiplies every threshold.  Main thread only.
#pragma once
#include <cstdint>

#include "core/vecmath.h"
#include "render/color.h"

struct MeshData;
struct MeshHierarchyEntry;
struct UnivObject;

// Level types (flags bits 0-2).
enum : uint32_t {
    LOD_INVALID = 0,
    LOD_MESH = 1,
    LOD_TINYSPRITE = 2,
    LOD_SUBPIXEL = 3,
    LOD_FUNCTION = 4,
    LOD_NULL = 5,
};
constexpr uint32_t LOD_TYPE_MASK = 0x7;
constexpr int32_t LOD_LEVELS_MAX = 6;

// bOff: squared distance beyond which an object moves to the next level;
// bOn: below which an object at the next level comes back.  mOn and mOff are
// kept, not used.
struct LodLevel {
    uint32_t flags;
    float mOn;
    float bOn;
    float mOff;
    float bOff;
    MeshData* pData;                 // the mesh of a MESH level
    MeshHierarchyEntry* hierarchy;   // its flattened hierarchy; null for other levels
};

struct LodTable {
    int32_t nLevels; // 1 to 6
    ColorRGBA pointColor;
    LodLevel level[LOD_LEVELS_MAX];
};

// Multiplies every threshold; 0.6 by default (1.0 on in-house devices other
// than the software one), moved each frame by the detail regulation.
extern float lodScale;
// The mesh of levels whose mesh file is missing: "DefaultShip\DefaultShip.geo",
// loaded by the statics load pass before any statics (lodDefaultMeshLoad).
extern MeshData* lodDefaultMesh;

// Loads the default mesh once; frees it.
void lodDefaultMeshLoad();
void lodDefaultMeshFree();
// A new table from the script directory + name; null when the script is
// missing (with a warning) or gives no level 0.  A missing mesh file is the
// default mesh; a bad one refuses the statics being read (and is the default
// mesh too).  A "pSpriteFileN" key ends the program ("Can't load sprite
// images yet!").
LodTable* lodFileRead(const char* directory, const char* name);
// The level to draw the object at, from the squared distance of the eye to
// its collision centre (stored in the object with the camera vector) and the
// object's current level (moved and stored).
LodLevel* lodLevelSelect(UnivObject* object, const Vector3* eye, const Vector3* centre);
// Frees the table's meshes (not the default mesh), hierarchies and the
// table; null is ignored.
void lodTableFree(LodTable* table);
// Re-colours the team colours of every mesh of the table.
void lodTableRecolor(LodTable* table);
// The polygons of the MESH levels' meshes (0 for null).
int32_t lodPolygonCount(const LodTable* table);
