// Mesh rendering: draws a loaded mesh through the GL entry points.  The
// hierarchy is walked children first with each object's local matrix (or a
// binding's matrix), every object is drawn by one of several paths chosen by
// the renderer and the lighting state, each run of polygons of one material
// gets that material through an exchangeable material callback, and vertex
// colours come from GL lighting or from software shading.  Main thread only.
#pragma once
#include <cstdint>

#include "core/vecmath.h"

struct MeshData;
struct MeshObject;
struct MeshMaterial;
struct MeshPolygon;

// Draw modes a material callback sets: flat modes send one face normal (or
// colour) per polygon, smooth modes one vertex normal per corner, textured
// modes the corners' texture coordinates.
enum : int32_t {
    MESH_DRAW_FLAT = 0,
    MESH_DRAW_FLAT_TEXTURED = 1,
    MESH_DRAW_SMOOTH = 2,
    MESH_DRAW_SMOOTH_TEXTURED = 3,
};

using MeshMaterialFn = void (*)(const MeshMaterial* material, int32_t scheme);

// Module state, set by callers before a draw (per program).
extern MeshMaterialFn meshMaterialCallback; // meshMaterialApply unless swapped for one draw
extern int32_t meshDrawMode;
extern bool meshFading;      // meshFadeSet: alpha 1 - f, on while it differs from 1
extern float meshFadeAlpha;
extern bool meshOverrideOn;  // meshOverrideColorSet
extern int32_t meshOverrideMode;
extern uint8_t meshOverrideColor[4];
extern bool meshGlowFlag; // engine glows: meshDraw only sets draw modes
// Flags of the scene renderer: wireframe (cloaked ships, the camera inside a
// ship), keep culling in wireframe, force the replace texture environment.
extern bool meshWireframe;
extern bool meshWireframeKeepCulling;
extern bool meshForceReplace;

// A draw binding: per level of detail, a run of entries, one per mesh object
// in hierarchy pre-order, whose node callback fills the entry's matrix (or
// null: the object's own local matrix); the post-draw callback runs after
// meshDrawBound.
using MeshNodeFn = int (*)(void* word, const Matrix4* local, Matrix4* out, void* first, void* second);
struct MeshBindingEntry {
    MeshNodeFn nodeCallback;
    void* words[3]; // the callback's data (an animation: ship, channel, 0; a gun: statics, number, flags)
    MeshObject* object;
    Matrix4 matrix;
};
struct MeshBinding;
using MeshPostDrawFn = void (*)(MeshData* mesh, MeshBinding* binding, int32_t level);
struct MeshBinding {
    void* word;
    MeshPostDrawFn postDraw;
    MeshBindingEntry* levels[6];
};

void meshDraw(MeshData* mesh, int32_t scheme);
void meshDrawBound(MeshBinding* binding, int32_t level, MeshData* mesh, int32_t scheme);
void meshHierarchyDraw(MeshObject* object, const MeshMaterial* materials, int32_t scheme);
MeshBindingEntry* meshHierarchyDrawBound(MeshBindingEntry* entry, MeshObject* object, const MeshMaterial* materials,
                                         int32_t scheme);

// The per-object paths.
void meshObjectDrawGL(MeshObject* object, const MeshMaterial* materials, int32_t scheme);
void meshObjectDrawArrays(MeshObject* object, const MeshMaterial* materials, int32_t scheme);
void meshObjectDrawImmediate(MeshObject* object, const MeshMaterial* materials, int32_t scheme);
void meshObjectDrawXform(MeshObject* object, const MeshMaterial* materials, int32_t scheme);
void meshObjectDrawShaded(MeshObject* object, const MeshMaterial* materials, int32_t scheme);
// A blend t x B + (1 - t) x A of two key frames with A's polygons and the
// texture coordinates of texturePolygons; the plain forms use
// meshMaterialApplyPlain and scheme 0.
void meshObjectDrawSmooth(MeshObject* a, MeshObject* b, const MeshPolygon* texturePolygons,
                          const MeshMaterial* materials, float t, int32_t scheme);
void meshObjectDrawGLPlain(MeshObject* object, const MeshMaterial* materials);
void meshObjectDrawSmoothPlain(MeshObject* a, MeshObject* b, const MeshPolygon* texturePolygons,
                               const MeshMaterial* materials, float t);

void meshMaterialApply(const MeshMaterial* material, int32_t scheme);
void meshMaterialApplyPlain(const MeshMaterial* material, int32_t scheme);
void meshMaterialModeOnly(const MeshMaterial* material, int32_t scheme);

void meshFadeSet(float f);
// Mode -1 switches the override colour off.
void meshOverrideColorSet(int32_t mode, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
