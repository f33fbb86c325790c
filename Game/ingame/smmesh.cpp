// The sensors map's solid shapes: the big ships and the derelict hulls,
// scaffolds and panels whose level of detail gives them a mesh, the
// universe's large scenery, and the nebulae's tendrils as lines between
// their chunks.
#include <GL/gl.h>

#include <array>

#include "ingame/sm.h"
#include "ingame/smlocal.h"
#include "effects/neb.h"
#include "render/glcap.h"
#include "render/gldll.h"
#include "render/lod.h"
#include "render/meshdraw.h"
#include "render/rndscene.h"
#include "render/rndstate.h"
#include "universe/otherstatics.h"
#include "universe/statics.h"
#include "universe/univ.h"

namespace {

// The derelict types drawn as meshes when near enough: the fragment panels
// and strut, the scaffolds, the carrier and heavy cruiser hulks.
constexpr std::array<uint8_t, UNIV_DERELICT_TYPES> smDerelictMeshTable()
{
    // Types missing from the list keep the 0 that the braces give, which smMeshWanted reads as no
    // mesh. The table below is constexpr, so a listed type at or past UNIV_DERELICT_TYPES stops
    // the build.
    std::array<uint8_t, UNIV_DERELICT_TYPES> flags{};
    for (int32_t type : {3, 4, 5, 6, 7, 8, 9, 16, 17, 18, 19, 22, 25}) {
        flags[size_t(type)] = SM_DISPLAY_MESH;
    }
    return flags;
}
constexpr std::array<uint8_t, UNIV_DERELICT_TYPES> smDerelictDisplayFlags = smDerelictMeshTable();

// The alpha of a tendril's line.
constexpr uint32_t SM_TENDRIL_ALPHA = 192;

} // namespace

// A non-null result means that the object has statics and a level table and that the level holds
// mesh data. smMeshDraw reads all of these unchecked, so pass it what this returned for the same
// object.
const LodLevel* smMeshLevel(const Camera* camera, UnivObject* object)
{
    if (object->statics == nullptr || object->statics->LODFile == nullptr) {
        return nullptr;
    }
    const LodLevel* level = lodLevelSelect(object, &camera->eyeposition, &object->worldCollCentre);
    // The kind of level is one field inside flags, so it is masked out before the comparison.
    if (level == nullptr || (level->flags & LOD_TYPE_MASK) != LOD_MESH || level->pData == nullptr) {
        return nullptr;
    }
    return level;
}

// Judges by type alone; whether a mesh exists for the present eye position is left to smMeshLevel.
bool smMeshWanted(const UnivObject* object)
{
    if (object->objtype == OBJ_ShipType) {
        const int32_t type = static_cast<const Ship*>(object)->shipType;
        // The range tests stand before the lookup, so a type outside the table gives false instead
        // of reading past its end.
        return type >= 0 && size_t(type) < SM_SHIP_TYPES && (smDisplayFlags[size_t(type)] & SM_DISPLAY_MESH) != 0;
    }
    if (object->objtype == OBJ_DerelictType) {
        // The gate is refused whatever its table entry says.
        const int32_t type = static_cast<const Derelict*>(object)->derelictType;
        return type != HyperspaceGate && type >= 0 && size_t(type) < smDerelictDisplayFlags.size() &&
               (smDerelictDisplayFlags[size_t(type)] & SM_DISPLAY_MESH) != 0;
    }
    return false;
}

// Lighting, blending and the alpha test are off afterwards, whatever they were before.
void smMeshDraw(const Camera* camera, UnivObject* object, const LodLevel* level)
{
    if (!rndObjectInFront(object, camera)) {
        return;
    }
    const LodTable* table = object->statics->LODFile;
    // The index is the distance from the table's first level, so a pointer to level[2] gives 2. A
    // level from another object's table would give a meaningless index.
    const int32_t levelIndex = int32_t(level - table->level);
    int32_t scheme = 0;
    MeshBinding* binding = nullptr;
    if (object->objtype == OBJ_ShipType) {
        const auto* ship = static_cast<const Ship*>(object);
        scheme = ship->colourScheme;
        binding = static_cast<MeshBinding*>(ship->gunBindings);
    } else if (object->objtype == OBJ_DerelictType) {
        scheme = static_cast<const Derelict*>(object)->colourScheme;
    }
    rndSetLighting(1);
    glDll.glPushMatrix();
    Matrix4 m;
    mat4FromMat3Pos(&m, &object->rotation, &object->position);
    glDll.glMultMatrixf(&m.m11);
    // Derelicts, and ships whose gunBindings is null, take the plain path, which needs no level
    // index.
    if (binding != nullptr) {
        meshDrawBound(binding, levelIndex, level->pData, scheme);
    } else {
        meshDraw(level->pData, scheme);
    }
    glDll.glPopMatrix();
    glDll.glDisable(GL_BLEND);
    glDll.glDisable(GL_ALPHA_TEST);
    rndSetLighting(0);
}

void smWorldRenderDraw(const Camera* camera, const Matrix4* projection)
{
    bool drew = false;
    for (UnivObject* object : universe.worldRender) {
        // A null ends the list; entries behind it are not looked at.
        if (object == nullptr) {
            break;
        }
        if (object->objtype == OBJ_DerelictType) {
            rndShipMeshDraw(camera, object);
            drew = true;
        }
    }
    if (drew) {
        // The scenery is drawn with a far projection of its own.
        glDll.glMatrixMode(GL_PROJECTION);
        glDll.glLoadMatrixf(&projection->m11);
        glDll.glMatrixMode(GL_MODELVIEW);
    }
}

void smTendrilsDraw()
{
    rndSetTexturing(0);
    rndSetLighting(0);
    // Where blending is not fast the lines are drawn solid, as their alpha then has no effect.
    const bool blend = glCapIsFast(GL_BLEND) != 0;
    if (blend) {
        glDll.glEnable(GL_BLEND);
        glDll.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDll.glDisable(GL_BLEND);
    }
    glDll.glShadeModel(GL_FLAT);
    // The count is also held to the array's size, so a larger count cannot read past nebNebulae.
    for (int32_t n = 0; n < nebNebulaCount && n < NEB_MAX_NEBULAE; ++n) {
        const NebulaHeader& nebula = nebNebulae[n];
        for (uint32_t t = 0; t < nebula.tendrilCount; ++t) {
            const NebTendril& tendril = nebula.tendrils[t];
            if ((tendril.flags & NEB_TENDRIL_HIDDEN) != 0 || tendril.first == nullptr || tendril.second == nullptr) {
                continue;
            }
            // A chunk stands at its home plus its offset, so the line follows when an offset
            // changes.
            const Vector3 a = vecAdd(tendril.first->home, tendril.first->offset);
            const Vector3 b = vecAdd(tendril.second->home, tendril.second->offset);
            // The colour's own top byte is replaced by the alpha: 0x11223344 becomes 0xC0223344.
            primLine3D(&a, &b, (tendril.baseColour & 0x00FFFFFFu) | (SM_TENDRIL_ALPHA << 24));
        }
    }
    glDll.glDisable(GL_BLEND);
}
