// Meshes: hierarchies of triangle objects with materials and per-player
// team-coloured textures, read from ".geo" mesh files into checked native
// records (the file layout is at the top of mesh.cpp).  Drawing is
// render/meshdraw.h; hierarchy walks are at the end of this header.
//
// Team colours follow the mesh path: its first two components name the
// owner of the colours (a race and a ship type, a race and "MISSILE" or
// "MINE", or "Derelicts" and a derelict type); every player whose flag in
// that owner's statics is set gets the material textures in its colours.
// Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/vecmath.h"
#include "render/tr.h"

// A vertex: position and the index of its vertex normal.  Sixteen bytes
// apart, position first: the vertex transformer reads arrays of them.
struct MeshVertex {
    float x, y, z;
    int32_t iVertexNormal;
};
static_assert(sizeof(MeshVertex) == 16);

struct MeshNormal {
    float x, y, z;
    int32_t unused;
};
static_assert(sizeof(MeshNormal) == 16);

// Nudge flag bit set while the sub-texel offsets are applied.
constexpr uint16_t MESH_NUDGE_APPLIED = 0x1000;

// A triangle: face normal, corners, material number, texture coordinates of
// the corners, sub-texel nudge bits, kind, and the texture size exponents
// (high nibble log2 of the width, low nibble of the height).
struct MeshPolygon {
    int32_t iFaceNormal;
    uint16_t iV0, iV1, iV2;
    uint16_t iMaterial;
    float s0, t0, s1, t1, s2, t2;
    uint16_t nudgeFlags;
    uint8_t kind;
    uint8_t sizeExponents;
};
static_assert(sizeof(MeshPolygon) == 40);

// Material flags.
enum : uint16_t {
    MESH_MAT_SMOOTH = 0x02,
    MESH_MAT_TWO_SIDED = 0x08,
    MESH_MAT_SELF_LIT = 0x40,
};

struct MeshMaterial {
    const char* name;           // null: none
    uint8_t ambient[3];         // red, green, blue
    uint8_t diffuse[3];
    uint16_t flags;
    uint8_t registered;         // 1 while handles holds the player slots
    const char* textureName;    // null: untextured
    TextureHandle* handles;     // TR_SCHEMES slots (TR_INVALID_HANDLE: not that player), or null
};

struct MeshObject {
    const char* name; // null: none
    int32_t index;    // in the object array
    uint16_t nameCheck; // low 16 bits of the name's CRC-32 (0 without a name)
    int32_t nVertices;
    int32_t nNormals;
    int32_t nPolygons;
    MeshVertex* vertices;
    MeshNormal* normals;
    MeshPolygon* polygons;
    MeshObject* link;     // kept, not followed
    MeshObject* child;    // first child, or null
    MeshObject* sibling;  // next sibling, or null
    Matrix4 localMatrix;  // column by column, translation in the last column
};

// Nudge states of a mesh.
enum : int32_t { MESH_NUDGE_OFF = 0, MESH_NUDGE_ON = 1, MESH_NUDGE_NEVER = -1 };

// A loaded mesh: one heap block holding every record, plus one handle block
// per registered material.
struct MeshData {
    int32_t nudgeState;
    int32_t nPublicMaterials;
    int32_t nLocalMaterials;
    int32_t nObjects;
    MeshMaterial* materials; // public then local
    MeshObject* objects;     // the first is the root of the top level
    char* fileName;          // the path actually loaded
};

// Most objects a mesh may hold: the loader numbers them in a byte.
constexpr int32_t MESH_OBJECTS_MAX = 256;

void meshInit();
void meshClose();

// Loads a mesh file (its alternative when that exists) and registers its
// textures; a file that is not a well-formed mesh ends the program with a
// message naming it and the fault.
MeshData* meshLoad(const char* path);
// The same, but a file that is not a well-formed mesh gives null with the
// fault in why.
MeshData* meshLoadTry(const char* path, char* why, size_t whyCapacity);
// The native records of a mesh file's bytes, no textures registered; null
// with the fault in why when the bytes are not a well-formed mesh.
MeshData* meshParse(const uint8_t* bytes, size_t size, const char* path, char* why, size_t whyCapacity);
// Releases the textures of every registered material and the mesh; null is
// ignored.
void meshFree(MeshData* mesh);
// Brings the texture handles up to date after the players' colours changed.
void meshRecolor(MeshData* mesh);
// Moves texture coordinates of exactly 0 and 1 half a texel inwards, by the
// width of each polygon's texture in player slot 0.
void meshUVScale(MeshData* mesh);
void meshObjectUVScale(MeshObject* object, const MeshMaterial* materials);
// Applies (on) or removes the sub-texel offsets of every object; nothing when
// the mesh never nudges or already is in that state.
void meshUVNudgeSet(MeshData* mesh, bool on);
void meshObjectUVNudge(MeshObject* object, bool on);

// The eight player-use flags of the statics that own a path's colours, or
// null (warning "Don't know how to team colorize '%s' for '%s'" for a known
// race with an unknown second component).
const uint8_t* meshTeamColorInfo(const char* path);
// A new block of TR_SCHEMES handles for the texture path, in the colours of
// each player that uses them; null when no player does.
TextureHandle* meshMaterialsRegister(const char* path, void* owner);
// The mesh path up to its last backslash, then the texture name, upper-cased.
void meshTexturePathBuild(char* out, size_t capacity, const char* meshPath, const char* textureName);
// The alternative file of a mesh path (the first letter of every extension
// replaced by "p", components joined with backslashes), and whether it exists.
void meshPathAlternate(char* out, size_t capacity, const char* path);
bool meshPathAlternateExists(const char* path);
// Appends an object's texture coordinates to "uv.txt"; 0 when the file
// cannot be opened.
int meshUVDump(const MeshObject* object);

// Hierarchy.  A flattened hierarchy has one entry per object, in pre-order
// (a top-level object, its subtree, the next top-level object); the node
// callback and the binding words are filled by gun bindings.
struct MeshHierarchyEntry {
    void* nodeCallback;
    void* bindingKey;
    int32_t gunNumber;
    uint32_t bindingFlags;
    MeshObject* object;
};
// A new array of the mesh's object-count entries (heap).
MeshHierarchyEntry* meshHierarchyFlatten(const MeshData* mesh);
void meshHierarchyFree(MeshHierarchyEntry* array);
// The next entry after after (from the first when null) whose object is
// called name (case-sensitive); null when none.
MeshHierarchyEntry* meshNodeFind(MeshHierarchyEntry* after, MeshHierarchyEntry* array, const MeshData* mesh,
                                 const char* name);
// 1 when an entry of the array has that binding key: out is the product of
// the local matrices from the top level down to its object, outLocal that
// object's own.
int meshNodeMatrix(Matrix4* out, Matrix4* outLocal, const MeshHierarchyEntry* array, const MeshData* mesh,
                   const void* key);
struct ShipStatics;
// The index of the named node in the flattened hierarchy of the statics'
// first level-of-detail mesh, or -1.
int32_t meshNodeIndexFind(const ShipStatics* statics, const char* name);
// Walks a subtree (pre before the children, post after, with the object's
// index in the walk); a non-zero result of a callback stops the walk and is
// returned as 1.
using MeshWalkFn = int (*)(void* context, MeshObject* object, int32_t index);
int meshHierarchyWalk(void* context, MeshObject* object, MeshWalkFn pre, MeshWalkFn post);
// Walks every top-level object until one stops.
int meshWalk(const MeshData* mesh, void* context, MeshWalkFn pre, MeshWalkFn post);
