// Level-of-detail tables: the script reader and the level choice.
//
// A level-of-detail script is a tweak-struct file: "typeN" (INVALID, MESH,
// TINYSPRITE, SUBPIXEL, FUNCTION, NULL, found as a part of the upper-cased
// value), "mOnN", "mOffN", "bOnN", "bOffN" (squared distances),
// "pMeshFileN", "pointColor" ("%d,%d,%d"), "baseScalar" and "stripeScalar"
// (the texture registry's colourising scalars while the file loads), N from
// 0 to 5.  Keys fill a template that every script reuses: what a script does
// not give keeps the previous script's value, except the level types and
// meshes, cleared before each script.
#include "render/lod.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/debug.h"
#include "core/file.h"
#include "core/mem.h"
#include "core/tweak.h"
#include "render/mesh.h"
#include "render/tr.h"
#include "universe/statics.h"
#include "universe/univ.h"

// Turns level-of-detail scripts into tables that own their meshes, and picks the level at which an
// object is drawn. lodFileRead clears the types and meshes of the shared lodTemplate, runs the
// script over it in two passes, copies the result into a new table and takes the mesh pointers out
// of the template again. lodLevelSelect then moves the level stored in the object, and
// lodTableFree gives the meshes back. Tables share lodDefaultMesh, so it has to be loaded before
// the scripts that fall back on it are read.
float lodScale = 0.6f;
MeshData* lodDefaultMesh = nullptr;

static const char LOD_DEFAULT_MESH[] = "DefaultShip\\DefaultShip.geo";

// The template of every read (per program).
static LodTable lodTemplate;

void lodDefaultMeshLoad()
{
    if (!lodDefaultMesh && fileCheckExists(LOD_DEFAULT_MESH, 0)) {
        lodDefaultMesh = meshLoad(LOD_DEFAULT_MESH);
    }
}

// Tables that hold the default mesh must be freed first: lodTableFree knows it only by comparing
// with this pointer, and once that is null it would free the shared mesh again.
void lodDefaultMeshFree()
{
    meshFree(lodDefaultMesh);
    lodDefaultMesh = nullptr;
}

static void lodTypeParse(const char*, char* value, void* destination, size_t)
{
    auto* flags = static_cast<uint32_t*>(destination);
    for (char* c = value; *c; ++c) {
        *c = char(std::toupper(static_cast<unsigned char>(*c)));
    }
    // Only the type bits change, in either branch: flags 0x0A with "Mesh" becomes 0x09. A value
    // that matches no name leaves the flags alone, which after lodFileRead's clearing means
    // INVALID.
    if (std::strstr(value, "INVALID")) {
        *flags &= ~LOD_TYPE_MASK;
        return;
    }
    static const struct {
        const char* name;
        uint32_t type;
    } types[] = {{"MESH", LOD_MESH}, {"TINYSPRITE", LOD_TINYSPRITE}, {"SUBPIXEL", LOD_SUBPIXEL},
                 {"FUNCTION", LOD_FUNCTION}, {"NULL", LOD_NULL}};
    for (const auto& t : types) {
        if (std::strstr(value, t.name)) {
            *flags = (*flags & ~LOD_TYPE_MASK) | t.type;
            return;
        }
    }
}

static void lodMeshParse(const char* directory, char* value, void* destination, size_t)
{
    auto** mesh = static_cast<MeshData**>(destination);
    char path[FILE_NAME_CAPACITY];
    std::snprintf(path, sizeof path, "%s%s", directory ? directory : "", value);
    // A repeated key for the same level replaces the mesh loaded by the earlier one, which is
    // freed here unless it is the shared default.
    if (*mesh && *mesh != lodDefaultMesh) {
        meshFree(*mesh);
    }
    *mesh = lodDefaultMesh;
    if (fileCheckExists(path, 0) || meshPathAlternateExists(path)) {
        char why[160];
        if (MeshData* loaded = meshLoadTry(path, why, sizeof why)) {
            *mesh = loaded;
        } else {
            univStaticsRefuse("bad mesh file %.80s: %s", path, why);
        }
    }
}

static void lodSpriteParse(const char*, char*, void*, size_t)
{
    debugFatalExit(__FILE__, __LINE__, "Can't load sprite images yet!");
}

// lodFileRead uses 0 for "no scalar given", so a script's own 0 is stored as 1, while 0.4 stays
// 0.4. Text that is not a number leaves the variable as it was.
static void lodScalarParse(const char*, char* value, void* destination, size_t)
{
    float scalar;
    if (std::sscanf(value, "%f", &scalar) == 1) {
        *static_cast<float*>(destination) = scalar == 0.0f ? 1.0f : scalar;
    }
}

// The number is both pasted into the key and used as the index: row set 2 ties "mOn2" to
// level[2].mOn. The mesh and sprite keys of a level share pData.
#define LOD_LEVEL_ROWS(n)                                                                  \
    TWEAK_FIELD_AS("type" #n, lodTemplate, level[n].flags, lodTypeParse),                  \
        TWEAK_FIELD_AS("mOn" #n, lodTemplate, level[n].mOn, tweakReadReal),                \
        TWEAK_FIELD_AS("mOff" #n, lodTemplate, level[n].mOff, tweakReadReal),              \
        TWEAK_FIELD_AS("bOn" #n, lodTemplate, level[n].bOn, tweakReadReal),                \
        TWEAK_FIELD_AS("bOff" #n, lodTemplate, level[n].bOff, tweakReadReal),              \
        TWEAK_FIELD_AS("pMeshFile" #n, lodTemplate, level[n].pData, lodMeshParse),         \
        TWEAK_FIELD_AS("pSpriteFile" #n, lodTemplate, level[n].pData, lodSpriteParse)

// The scalars are written straight into the texture registry's variables.
static const TweakStructEntry lodKeys[] = {
    TWEAK_FIELD(lodTemplate, pointColor, tweakReadColor),
    LOD_LEVEL_ROWS(0),
    LOD_LEVEL_ROWS(1),
    LOD_LEVEL_ROWS(2),
    LOD_LEVEL_ROWS(3),
    LOD_LEVEL_ROWS(4),
    LOD_LEVEL_ROWS(5),
    {nullptr, nullptr, 0, 0},
};

static const TweakEntry lodScalarKeys[] = {
    tweakEntry("baseScalar", lodScalarParse, trBaseScalar),
    tweakEntry("stripeScalar", lodScalarParse, trStripeScalar),
    {nullptr, nullptr, nullptr, 0},
};

LodTable* lodFileRead(const char* directory, const char* name)
{
    char path[FILE_NAME_CAPACITY];
    std::snprintf(path, sizeof path, "%s%s", directory ? directory : "", name);
    if (!fileCheckExists(path, 0)) {
        debugWarningPrintf(__FILE__, __LINE__, "No level-of-detail script %s", path);
        return nullptr;
    }
    // The pointers are dropped, not freed, since earlier meshes belong to the tables made from
    // them. A level whose type the script omits stays INVALID and so ends the count below.
    for (LodLevel& level : lodTemplate.level) {
        level.flags &= ~LOD_TYPE_MASK;
        level.pData = nullptr;
        level.hierarchy = nullptr;
    }
    trBaseScalar = trStripeScalar = 0.0f;
    // The scalars need a pass of their own, before the one that loads meshes, because they must
    // hold for every mesh of the script wherever their keys stand in it. Clearing them afterwards
    // keeps them from colouring later loads.
    tweakFileLoad(directory, name, lodScalarKeys);
    tweakFileLoadStruct(directory, name, lodKeys, &lodTemplate);
    trBaseScalar = trStripeScalar = 0.0f;

    int32_t count = 0;
    // Counting stops at the first gap: types for levels 0, 1 and 3 give a count of 2, and level 3
    // is dropped.
    while (count < LOD_LEVELS_MAX && (lodTemplate.level[count].flags & LOD_TYPE_MASK) != LOD_INVALID) {
        ++count;
    }
    // Meshes of levels beyond the count are not kept.
    for (int32_t i = count; i < LOD_LEVELS_MAX; ++i) {
        if (lodTemplate.level[i].pData != lodDefaultMesh) {
            meshFree(lodTemplate.level[i].pData);
        }
        lodTemplate.level[i].pData = nullptr;
    }
    if (count == 0) {
        return nullptr;
    }
    auto* table = static_cast<LodTable*>(memAlloc(sizeof(LodTable), 0));
    *table = lodTemplate;
    table->nLevels = count;
    for (int32_t i = 0; i < count; ++i) {
        LodLevel& level = table->level[i];
        const bool mesh = (level.flags & LOD_TYPE_MASK) == LOD_MESH && level.pData;
        // A level of another type may still have named a mesh file; that mesh is freed here.
        if (!mesh && level.pData != lodDefaultMesh) {
            meshFree(level.pData);
            level.pData = nullptr;
        }
        level.hierarchy = mesh ? meshHierarchyFlatten(level.pData) : nullptr;
    }
    // The copied template may carry thresholds of an earlier script in these levels, so they are
    // blanked.
    for (int32_t i = count; i < LOD_LEVELS_MAX; ++i) {
        table->level[i] = LodLevel{};
    }
    // The table owns the meshes now. lodMeshParse frees what it finds in the template, so no
    // pointer to them may remain there.
    for (LodLevel& level : lodTemplate.level) {
        level.pData = nullptr;
    }
    return table;
}

LodLevel* lodLevelSelect(UnivObject* object, const Vector3* eye, const Vector3* centre)
{
    const LodTable* table = object->statics->LODFile;
    const Vector3 v = vecSub(*eye, *centre);
    object->toCamera = v;
    const float d = vecLengthSquared(v);
    object->cameraDistSq = d;
    const float s = lodScale;
    // The stored level can exceed this table's range: level 4 with three levels starts from 2.
    int32_t i = object->lod < table->nLevels ? object->lod : table->nLevels - 1;
    // The gap between bOff and bOn stops flicker at a boundary. With scale 0.6, bOff 1000 and bOn
    // 800 on level 0, an object leaves it above 600 and comes back below 480; at 550 it stays
    // where it is. Beyond the last level's bOff the last level is kept.
    if (d > s * table->level[i].bOff) {
        do {
            ++i;
            if (i >= table->nLevels) {
                i = table->nLevels - 1;
                break;
            }
        } while (d > s * table->level[i].bOff);
    } else {
        while (i > 0 && d < s * table->level[i - 1].bOn) {
            --i;
        }
    }
    object->lod = uint8_t(i);
    return const_cast<LodLevel*>(&table->level[i]);
}

void lodTableFree(LodTable* table)
{
    if (!table) {
        return;
    }
    for (int32_t i = 0; i < table->nLevels; ++i) {
        LodLevel& level = table->level[i];
        if (level.pData != lodDefaultMesh) {
            meshFree(level.pData);
        }
        meshHierarchyFree(level.hierarchy);
    }
    memRelease(table);
}

void lodTableRecolor(LodTable* table)
{
    if (!table) {
        return;
    }
    for (int32_t i = 0; i < table->nLevels; ++i) {
        if ((table->level[i].flags & LOD_TYPE_MASK) == LOD_MESH) {
            meshRecolor(table->level[i].pData);
        }
    }
}

int32_t lodPolygonCount(const LodTable* table)
{
    int32_t count = 0;
    for (int32_t i = 0; table && i < table->nLevels; ++i) {
        const LodLevel& level = table->level[i];
        if ((level.flags & LOD_TYPE_MASK) != LOD_MESH || !level.pData) {
            continue;
        }
        // Levels add up: meshes of 300 and 80 polygons give 380, though one level is selected at a
        // time.
        for (int32_t k = 0; k < level.pData->nObjects; ++k) {
            count += level.pData->objects[k].nPolygons;
        }
    }
    return count;
}
