// Mesh rendering: the hierarchy walks, the per-object draw paths and the
// material callbacks.
//
// Every path runs one polygon loop: glBegin(GL_TRIANGLES); at each polygon
// whose material number differs from the previous one's (the first always
// does) glEnd, the material callback, GL_BLEND when fading (not on the
// override and key-frame paths), glBegin; then the three corners as the draw
// mode says; at the end glEnd, glShadeModel(GL_SMOOTH) and GL_BLEND off when
// fading turned it on.
//
//   path      when                                colour                      position
//   GL        lighting off or wireframe           glNormal3f for GL lighting  glVertex3fv
//   Arrays    other renderers, lighting on        shadeNormalColor            glArrayElement (object's vertices)
//   Immediate in-house library, clip plane 0 on   shadeNormalColor            glVertex3fv
//   Xform     in-house library, no clip plane     shadeNormalColor            glArrayElement (clip-space array)
//   Shaded    override colour on                  override vertex colour      glVertex3fv
#include "render/meshdraw.h"

#include <GL/gl.h>

#include "render/detail.h"
#include "render/glcap.h"
#include "render/gldll.h"
#include "render/mesh.h"
#include "render/rndstate.h"
#include "render/shade.h"
#include "render/tr.h"
#include "render/xform.h"
#include "core/mainoptions.h"

// Draws a mesh's object tree through OpenGL. Each object's matrix goes onto both the GL stack and
// the software shader's stack, its children are drawn, then objectDrawChosen picks one draw path
// from the render state. The paths differ in how they colour and place a corner but share
// polygonLoop, which calls meshMaterialCallback whenever the material changes. That callback sets
// meshDrawMode, which the corner code reads back. These globals are that shared state, so fade,
// override, glow and wireframe settings have to be in place before a draw starts.
MeshMaterialFn meshMaterialCallback = meshMaterialApply;
// Rewritten by the material callback in the middle of an object, so the draw paths test it again
// for each polygon and corner instead of keeping a copy. A new callback has to set it too, or the
// previous material's mode stays in force.
int32_t meshDrawMode = MESH_DRAW_FLAT;
// Kept in step with meshFadeAlpha by meshFadeSet; writing one without the other would blend at
// full alpha or fade without blending.
bool meshFading = false;
float meshFadeAlpha = 1.0f;
bool meshOverrideOn = false;
int32_t meshOverrideMode = 0;
uint8_t meshOverrideColor[4] = {255, 255, 255, 255};
// Makes meshDraw and meshDrawBound use meshMaterialModeOnly, so the pass keeps whatever texture,
// culling and colours the caller has set.
bool meshGlowFlag = false;
bool meshWireframe = false;
bool meshWireframeKeepCulling = false;
bool meshForceReplace = false;

namespace {

// The index is not range-checked here; it has to come from the object's own polygons or vertices.
Vector3 normalOf(const MeshObject* object, int32_t index)
{
    const MeshNormal& n = object->normals[index];
    return {n.x, n.y, n.z};
}

bool textured(int32_t mode)
{
    return mode == MESH_DRAW_FLAT_TEXTURED || mode == MESH_DRAW_SMOOTH_TEXTURED;
}

bool smooth(int32_t mode)
{
    // Relies on the order of the mode constants: both smooth modes at or above MESH_DRAW_SMOOTH,
    // both flat ones below it.
    return mode >= MESH_DRAW_SMOOTH;
}

void texCoord(const MeshPolygon& p, int corner)
{
    // Treats s0 to t2 as six floats in a row, so those fields must stay adjacent and in this
    // order: corner 2 reads elements 4 and 5, which are s2 and t2.
    const float* uv = &p.s0;
    glDll.glTexCoord2f(uv[2 * corner], uv[2 * corner + 1]);
}

const MeshVertex& corner(const MeshObject* object, const MeshPolygon& p, int c)
{
    const uint16_t index = c == 0 ? p.iV0 : (c == 1 ? p.iV1 : p.iV2);
    return object->vertices[index];
}

uint16_t cornerIndex(const MeshPolygon& p, int c)
{
    return c == 0 ? p.iV0 : (c == 1 ? p.iV1 : p.iV2);
}

// The loop; face (polygon) runs once per polygon before its corners, and
// vertex (polygon, corner) for each corner.  afterMaterial runs after every
// material change (the wireframe's line smoothing re-enables blending).
template <typename Face, typename Vertex, typename After>
void polygonLoop(MeshObject* object, const MeshMaterial* materials, int32_t scheme, bool fadeBlend, Face face,
                 Vertex vertex, After afterMaterial)
{
    detailPolysAdd(object->nPolygons);
    // Remembers whether this loop turned blending on, so that blending enabled by someone else is
    // not switched off at the end.
    bool blendOn = false;
    // Material numbers are unsigned 16-bit values and can't equal -1, so the first polygon gets
    // its material even when that is number 0.
    int32_t previous = -1;
    // Opens an empty batch so that the glEnd in the loop and the one after it have a glBegin to
    // close. An object without polygons sends just this empty pair and never calls the material
    // callback.
    glDll.glBegin(GL_TRIANGLES);
    for (int32_t i = 0; i < object->nPolygons; ++i) {
        const MeshPolygon& p = object->polygons[i];
        if (p.iMaterial != previous) {
            // GL rejects texture binds, enables and most other state changes between glBegin and
            // glEnd, so the batch is closed around the callback. Polygons sorted by material
            // therefore give fewer batches: materials 0,0,1,1 need two changes, 0,1,0,1 need four.
            glDll.glEnd();
            meshMaterialCallback(materials + p.iMaterial, scheme);
            afterMaterial();
            // Comes after the callback and afterMaterial, so neither can leave blending off for a
            // fading object.
            if (fadeBlend && meshFading) {
                glDll.glEnable(GL_BLEND);
                blendOn = true;
            }
            glDll.glBegin(GL_TRIANGLES);
            previous = p.iMaterial;
        }
        face(p);
        for (int c = 0; c < 3; ++c) {
            vertex(p, c);
        }
    }
    glDll.glEnd();
    glDll.glShadeModel(GL_SMOOTH);
    if (blendOn) {
        glDll.glDisable(GL_BLEND);
    }
}

// Corners coloured by software shading; position by position(polygon, corner).
template <typename Position>
void shadedLoop(MeshObject* object, const MeshMaterial* materials, int32_t scheme, Position position)
{
    polygonLoop(
        object, materials, scheme, true,
        [&](const MeshPolygon& p) {
            // A flat polygon is shaded once, before its corners; GL keeps the current colour, so
            // all three corners share it.
            if (!smooth(meshDrawMode)) {
                const Vector3 n = normalOf(object, p.iFaceNormal);
                shadeNormalColor(&n);
            }
        },
        [&](const MeshPolygon& p, int c) {
            if (smooth(meshDrawMode)) {
                const Vector3 n = normalOf(object, corner(object, p, c).iVertexNormal);
                shadeNormalColor(&n);
            }
            if (textured(meshDrawMode)) {
                texCoord(p, c);
            }
            // Has to be last: glVertex and glArrayElement emit the vertex with the colour and
            // texture coordinates current at that moment.
            position(p, c);
        },
        [] {});
}

void meshVertexArrayBegin(const MeshObject* object, bool* locked)
{
    // The stride of a whole MeshVertex steps over the normal index that follows each position.
    glDll.glVertexPointer(3, GL_FLOAT, sizeof(MeshVertex), object->vertices);
    glDll.glEnableClientState(GL_VERTEX_ARRAY);
    // Just the position may come from an array. An enabled colour or texture coordinate array
    // would make glArrayElement overwrite the values the corner code has just sent.
    glDll.glDisableClientState(GL_NORMAL_ARRAY);
    glDll.glDisableClientState(GL_COLOR_ARRAY);
    glDll.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDll.glDisableClientState(GL_EDGE_FLAG_ARRAY);
    glDll.glDisableClientState(GL_INDEX_ARRAY);
    *locked = glCapSupported(GLCAP_COMPILED_ARRAYS) && glDll.glLockArraysEXT;
    if (*locked) {
        // Locking follows the pointer setup because it promises GL that the array stays unchanged
        // until the unlock in meshVertexArrayEnd.
        glDll.glLockArraysEXT(0, object->nVertices);
    }
}

void meshVertexArrayEnd(bool locked)
{
    glDll.glDisableClientState(GL_VERTEX_ARRAY);
    if (locked) {
        glDll.glUnlockArraysEXT();
    }
}

// The draw mode for a material from its registration and smooth flag.
int32_t modeFor(const MeshMaterial* material, bool registered)
{
    // With enableSmoothing off every material is drawn flat, whatever its flag says. The
    // registration is a separate argument so that meshMaterialApply can ask for an untextured mode
    // in wireframe while the material keeps its handles.
    const bool isSmooth = (material->flags & MESH_MAT_SMOOTH) && enableSmoothing;
    if (registered) {
        return isSmooth ? MESH_DRAW_SMOOTH_TEXTURED : MESH_DRAW_FLAT_TEXTURED;
    }
    return isSmooth ? MESH_DRAW_SMOOTH : MESH_DRAW_FLAT;
}

// The override colour of a normal (and a position, for the viewer mode).
void meshOverrideVertexColor(const Vector3* normal, const Vector3* position, const float m[16], const float inverse[16],
                   uint8_t out[4])
{
    // The buffer is filled with the override colour before shadeVerticesLit gets it, and the
    // callers send what it holds afterwards. Working on a copy leaves meshOverrideColor the same
    // for the next corner.
    for (int i = 0; i < 4; ++i) {
        out[i] = meshOverrideColor[i];
    }
    shadeVerticesLit(meshOverrideMode, 0, position, normal, out, m, inverse);
}

// The same for a normal alone.
void meshOverrideNormalColor(const Vector3* normal, const float m[16], const float inverse[16], uint8_t out[4])
{
    meshOverrideVertexColor(normal, nullptr, m, inverse, out);
}

} // namespace

void meshFadeSet(float f)
{
    // The argument is the amount faded away: 0.25 gives alpha 0.75 and turns fading on, while 0
    // gives exactly 1 and turns it off.
    meshFadeAlpha = 1.0f - f;
    meshFading = meshFadeAlpha != 1.0f;
}

void meshOverrideColorSet(int32_t mode, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    // Mode -1 ends the override and leaves the last mode and colour stored; any other value, 0
    // included, turns it on.
    meshOverrideOn = mode != -1;
    if (meshOverrideOn) {
        meshOverrideMode = mode;
        meshOverrideColor[0] = r;
        meshOverrideColor[1] = g;
        meshOverrideColor[2] = b;
        meshOverrideColor[3] = a;
    }
}

void meshDraw(MeshData* mesh, int32_t scheme)
{
    // Changes the texture coordinates stored in the mesh itself, so it runs before any polygon is
    // sent.
    meshUVNudgeSet(mesh, texLinearFiltering != 0);
    meshMaterialCallback = meshGlowFlag ? meshMaterialModeOnly : meshMaterialApply;
    for (MeshObject* object = mesh->nObjects > 0 ? &mesh->objects[0] : nullptr; object; object = object->sibling) {
        meshHierarchyDraw(object, mesh->materials, scheme);
    }
    // Resets to the standard callback instead of the earlier one, so a callback installed by the
    // caller does not survive this call.
    meshMaterialCallback = meshMaterialApply;
}

void meshDrawBound(MeshBinding* binding, int32_t level, MeshData* mesh, int32_t scheme)
{
    meshUVNudgeSet(mesh, texLinearFiltering != 0);
    meshMaterialCallback = meshGlowFlag ? meshMaterialModeOnly : meshMaterialApply;
    // The entries must be in the same pre-order as the object walk, since they are matched by
    // position alone. A null level draws no objects, but postDraw still runs.
    MeshBindingEntry* entry = binding->levels[level];
    for (MeshObject* object = mesh->nObjects > 0 ? &mesh->objects[0] : nullptr; object && entry;
         object = object->sibling) {
        entry = meshHierarchyDrawBound(entry, object, mesh->materials, scheme);
    }
    if (binding->postDraw) {
        // Runs before the callback is reset, so anything postDraw draws in a glow pass still goes
        // through meshMaterialModeOnly.
        binding->postDraw(mesh, binding, level);
    }
    meshMaterialCallback = meshMaterialApply;
}

static void objectDrawChosen(MeshObject* object, const MeshMaterial* materials, int32_t scheme)
{
    // The order of the tests matters: an override wins even in wireframe, and the three
    // software-shaded paths below are reached only with lighting on, which is why they can end by
    // switching it back on unconditionally.
    if (meshOverrideOn) {
        meshObjectDrawShaded(object, materials, scheme);
    } else if (!rndLightingGet() || meshWireframe) {
        meshObjectDrawGL(object, materials, scheme);
    } else if (!glCapMrx.inHouse) {
        meshObjectDrawArrays(object, materials, scheme);
    } else if (glDll.glIsEnabled(GL_CLIP_PLANE0)) {
        meshObjectDrawImmediate(object, materials, scheme);
    } else {
        meshObjectDrawXform(object, materials, scheme);
    }
}

void meshHierarchyDraw(MeshObject* object, const MeshMaterial* materials, int32_t scheme)
{
    glDll.glPushMatrix();
    // Passes the matrix as sixteen floats starting at m11; its column-by-column layout is the one
    // GL expects.
    glDll.glMultMatrixf(&object->localMatrix.m11);
    shadeMatrixPush(&object->localMatrix);
    for (MeshObject* child = object->child; child; child = child->sibling) {
        meshHierarchyDraw(child, materials, scheme);
    }
    // Children first, then the object itself. meshObjectDrawXform leaves the modelview at identity
    // and depends on the glPopMatrix below to bring back the parent's matrix; children drawn after
    // it would lose their place in the hierarchy.
    objectDrawChosen(object, materials, scheme);
    shadeMatrixPop();
    glDll.glPopMatrix();
}

MeshBindingEntry* meshHierarchyDrawBound(MeshBindingEntry* entry, MeshObject* object, const MeshMaterial* materials,
                                         int32_t scheme)
{
    // Takes this object's entry and moves the cursor on; each child then returns the cursor past
    // its own subtree. An object at entry 4 with two leaf children uses 4, 5 and 6 and returns 7.
    // Skipping a subtree without advancing the cursor would give later objects the wrong entries.
    MeshBindingEntry* self = entry++;
    const Matrix4* matrix = &object->localMatrix;
    if (self->nodeCallback) {
        self->nodeCallback(self->words[2], &object->localMatrix, &self->matrix, self->words[0], self->words[1]);
        // Replaces the local matrix entirely, so whatever the entry's matrix holds after the
        // callback places this object and its whole subtree.
        matrix = &self->matrix;
    }
    glDll.glPushMatrix();
    glDll.glMultMatrixf(&matrix->m11);
    shadeMatrixPush(matrix);
    for (MeshObject* child = object->child; child; child = child->sibling) {
        entry = meshHierarchyDrawBound(entry, child, materials, scheme);
    }
    objectDrawChosen(object, materials, scheme);
    shadeMatrixPop();
    glDll.glPopMatrix();
    return entry;
}

void meshObjectDrawGL(MeshObject* object, const MeshMaterial* materials, int32_t scheme)
{
    glDll.glShadeModel(GL_SMOOTH);
    int lightingBefore = 0;
    bool lineSmooth = false;
    if (meshWireframe) {
        glDll.glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        // This path is entered with lighting either on or off, so the earlier setting is kept and
        // put back at the end.
        lightingBefore = rndSetLighting(0);
        glDll.glColor3ub(200, 200, 200);
        lineSmooth = glCapSupported(GL_LINE_SMOOTH);
        if (lineSmooth) {
            glDll.glEnable(GL_LINE_SMOOTH);
            glDll.glEnable(GL_BLEND);
            rndSetAdditiveBlend(0);
        }
        if (!meshWireframeKeepCulling) {
            glDll.glDisable(GL_CULL_FACE);
        }
    }
    polygonLoop(
        object, materials, scheme, true,
        [&](const MeshPolygon& p) {
            // One face normal serves the whole triangle, because GL keeps the current normal until
            // the next glNormal3f.
            if (!smooth(meshDrawMode)) {
                const Vector3 n = normalOf(object, p.iFaceNormal);
                glDll.glNormal3f(n.x, n.y, n.z);
            }
        },
        [&](const MeshPolygon& p, int c) {
            const MeshVertex& v = corner(object, p, c);
            if (smooth(meshDrawMode)) {
                const Vector3 n = normalOf(object, v.iVertexNormal);
                glDll.glNormal3f(n.x, n.y, n.z);
            }
            if (textured(meshDrawMode)) {
                texCoord(p, c);
            }
            glDll.glVertex3fv(&v.x);
        },
        [&] {
            if (lineSmooth) {
                glDll.glEnable(GL_BLEND);
            }
        });
    if (meshWireframe) {
        glDll.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        rndSetLighting(lightingBefore);
        if (lineSmooth) {
            glDll.glDisable(GL_LINE_SMOOTH);
        }
    }
}

void meshObjectDrawArrays(MeshObject* object, const MeshMaterial* materials, int32_t scheme)
{
    rndSetLighting(0);
    bool locked = false;
    meshVertexArrayBegin(object, &locked);
    // Vertices are sent by index, so the object's own array must stay bound and unchanged until
    // meshVertexArrayEnd.
    shadedLoop(object, materials, scheme, [&](const MeshPolygon& p, int c) { glDll.glArrayElement(cornerIndex(p, c)); });
    meshVertexArrayEnd(locked);
    rndSetLighting(1);
}

void meshObjectDrawImmediate(MeshObject* object, const MeshMaterial* materials, int32_t scheme)
{
    rndSetLighting(0);
    shadedLoop(object, materials, scheme,
               [&](const MeshPolygon& p, int c) { glDll.glVertex3fv(&corner(object, p, c).x); });
    rndSetLighting(1);
}

void meshObjectDrawXform(MeshObject* object, const MeshMaterial* materials, int32_t scheme)
{
    float projection[16], modelview[16];
    // Both matrices are read before the identities replace them: they feed the software transform,
    // and the projection is reloaded from this copy afterwards.
    glDll.glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glDll.glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glDll.glMatrixMode(GL_PROJECTION);
    // The array will already hold clip-space positions; with real matrices loaded GL would
    // transform them a second time.
    glDll.glLoadIdentity();
    glDll.glMatrixMode(GL_MODELVIEW);
    glDll.glLoadIdentity();
    glCapMrx.mrxEnable(MRX_PRETRANSFORMED);
    glDll.glShadeModel(GL_SMOOTH);
    rndSetLighting(0);

    const int32_t n = object->nVertices;
    // Rounds the room up to whole groups of four vertices: 5 asks for 8, and 8 stays 8.
    xformBuffersGrow((n + 3) & ~3);
    // A frustum projection is handled in one combined call; any other goes through eye space first
    // and then a full matrix multiplication. Either way xformClipBuffer ends up filled.
    if (xformProjectionIsFrustum(projection)) {
        xformVertexArray(n, xformClipBuffer, xformEyeBuffer, object->vertices, modelview, projection);
    } else {
        xformModelview(n, xformEyeBuffer, object->vertices, modelview);
        xformProjectGeneral(n, xformClipBuffer, xformEyeBuffer, projection);
    }
    // Four floats per vertex, tightly packed, because clip space carries w. The order matches
    // object->vertices, so the polygons' corner indices work unchanged.
    glDll.glVertexPointer(4, GL_FLOAT, 0, xformClipBuffer);
    glDll.glEnableClientState(GL_VERTEX_ARRAY);
    shadedLoop(object, materials, scheme, [&](const MeshPolygon& p, int c) { glDll.glArrayElement(cornerIndex(p, c)); });

    rndSetLighting(1);
    glDll.glMatrixMode(GL_PROJECTION);
    glDll.glLoadMatrixf(projection);
    // Modelview mode is selected last so that the hierarchy's glPopMatrix acts on the right stack.
    // The modelview matrix itself is not reloaded, so a direct caller has to push it beforehand
    // and pop it afterwards.
    glDll.glMatrixMode(GL_MODELVIEW);
    glCapMrx.mrxDisable(MRX_PRETRANSFORMED);
    glDll.glDisableClientState(GL_VERTEX_ARRAY);
}

void meshObjectDrawShaded(MeshObject* object, const MeshMaterial* materials, int32_t scheme)
{
    float m[16], inverse[16];
    // Read once per object, after the hierarchy has multiplied in the object's matrix; normals and
    // positions are then passed in object space together with this matrix and its inverse.
    glDll.glGetFloatv(GL_MODELVIEW_MATRIX, m);
    shadeMatrixInvert(inverse, m);
    const int lightingBefore = rndSetLighting(0);
    polygonLoop(
        object, materials, scheme, false, [](const MeshPolygon&) {},
        [&](const MeshPolygon& p, int c) {
            const MeshVertex& v = corner(object, p, c);
            // The colour is worked out per corner even for a flat polygon, since the position also
            // goes into the shading and differs between corners.
            const Vector3 n = normalOf(object, smooth(meshDrawMode) ? v.iVertexNormal : p.iFaceNormal);
            const Vector3 position = {v.x, v.y, v.z};
            uint8_t colour[4];
            meshOverrideVertexColor(&n, &position, m, inverse, colour);
            glDll.glColor4ub(colour[0], colour[1], colour[2], colour[3]);
            if (textured(meshDrawMode)) {
                texCoord(p, c);
            }
            glDll.glVertex3fv(&v.x);
        },
        [] {});
    rndSetLighting(lightingBefore);
}

// Draws a blend of two key frames, t = 0 giving a and t = 1 giving b. Polygons, materials and
// indices all come from a, so b needs vertices and normals in the same numbering, and
// texturePolygons needs an entry for each polygon of a.
void meshObjectDrawSmooth(MeshObject* a, MeshObject* b, const MeshPolygon* texturePolygons,
                          const MeshMaterial* materials, float t, int32_t scheme)
{
    float m[16], inverse[16];
    int lightingBefore = 0;
    // The matrices are filled only under an override, and normalSend reads them only then, so
    // meshOverrideOn must not change during the draw.
    if (meshOverrideOn) {
        glDll.glGetFloatv(GL_MODELVIEW_MATRIX, m);
        shadeMatrixInvert(inverse, m);
        lightingBefore = rndSetLighting(0);
    }
    auto blend = [t](const Vector3& x, const Vector3& y) {
        // Linear, without renormalising: halfway between (1,0,0) and (0,1,0) is (0.5,0.5,0), about
        // 0.71 long.
        return Vector3{t * y.x + (1 - t) * x.x, t * y.y + (1 - t) * x.y, t * y.z + (1 - t) * x.z};
    };
    auto normalSend = [&](const Vector3& n) {
        if (meshOverrideOn) {
            uint8_t colour[4];
            meshOverrideNormalColor(&n, m, inverse, colour);
            glDll.glColor4ub(colour[0], colour[1], colour[2], colour[3]);
        }
        glDll.glNormal3f(n.x, n.y, n.z);
    };
    int32_t shadeModel = -1;
    polygonLoop(
        a, materials, scheme, false,
        [&](const MeshPolygon& p) {
            const int32_t wanted = smooth(meshDrawMode) ? GL_SMOOTH : GL_FLAT;
            if (wanted != shadeModel) {
                glDll.glShadeModel(GLenum(wanted));
                shadeModel = wanted;
            }
            if (!smooth(meshDrawMode)) {
                normalSend(blend(normalOf(a, p.iFaceNormal), normalOf(b, p.iFaceNormal)));
            }
        },
        [&](const MeshPolygon& p, int c) {
            const uint16_t index = cornerIndex(p, c);
            const MeshVertex& va = a->vertices[index];
            const MeshVertex& vb = b->vertices[index];
            if (smooth(meshDrawMode)) {
                // The normal index of a's vertex is used in both frames; the one stored in b's
                // vertex is ignored.
                normalSend(blend(normalOf(a, va.iVertexNormal), normalOf(b, va.iVertexNormal)));
            }
            if (textured(meshDrawMode)) {
                // The polygon's position in a's array selects its texture coordinates, which works
                // because polygonLoop passes a reference to the array element and not a copy.
                const MeshPolygon& tp = texturePolygons[&p - a->polygons];
                texCoord(tp, c);
            }
            const Vector3 position = blend({va.x, va.y, va.z}, {vb.x, vb.y, vb.z});
            glDll.glVertex3fv(&position.x);
        },
        [] {});
    if (meshOverrideOn) {
        rndSetLighting(lightingBefore);
    }
}

void meshObjectDrawGLPlain(MeshObject* object, const MeshMaterial* materials)
{
    // Saves and restores the callback, so this can be called while another one is installed. The
    // scheme passed on is 0 because meshMaterialApplyPlain ignores it.
    const MeshMaterialFn before = meshMaterialCallback;
    meshMaterialCallback = meshMaterialApplyPlain;
    meshObjectDrawGL(object, materials, 0);
    meshMaterialCallback = before;
}

void meshObjectDrawSmoothPlain(MeshObject* a, MeshObject* b, const MeshPolygon* texturePolygons,
                               const MeshMaterial* materials, float t)
{
    const MeshMaterialFn before = meshMaterialCallback;
    meshMaterialCallback = meshMaterialApplyPlain;
    meshObjectDrawSmooth(a, b, texturePolygons, materials, t, 0);
    meshMaterialCallback = before;
}

void meshMaterialApply(const MeshMaterial* material, int32_t scheme)
{
    rndSetCulling(!(material->flags & MESH_MAT_TWO_SIDED));
    int texEnv = RND_TEXENV_MODULATE;
    // Replace shows the texture without the lit colour, which suits self-lit materials. It also
    // drops the vertex alpha where the texture supplies its own, so a fading self-lit material
    // goes back to modulate, except on the in-house library.
    if (meshForceReplace) {
        texEnv = RND_TEXENV_REPLACE;
    } else if (material->flags & MESH_MAT_SELF_LIT) {
        texEnv = meshFading && !glCapMrx.inHouse ? RND_TEXENV_MODULATE : RND_TEXENV_REPLACE;
    }
    rndSetTexEnv(texEnv);
    const float ambient[4] = {material->ambient[0] / 255.0f, material->ambient[1] / 255.0f,
                              material->ambient[2] / 255.0f, 1.0f};
    // The fade goes into the diffuse alpha, because GL lighting takes a vertex's alpha from the
    // diffuse material. Colour bytes are scaled to 0 to 1, so 51 becomes 0.2.
    const float diffuse[4] = {material->diffuse[0] / 255.0f, material->diffuse[1] / 255.0f,
                              material->diffuse[2] / 255.0f, meshFading ? meshFadeAlpha : 1.0f};
    shadeMaterialSet(ambient, nullptr);
    shadeMaterialSet(nullptr, diffuse);
    // Wireframe draws untextured even when the material has handles.
    const bool registered = material->registered && !meshWireframe;
    meshDrawMode = modeFor(material, registered);
    if (registered) {
        rndSetTexturing(1);
        // The mask wraps the scheme into the slot range, which works only while TR_SCHEMES is a
        // power of two: with eight slots, scheme 9 picks slot 1. It is reached only for registered
        // materials, whose handles are set.
        trBind(material->handles[scheme & (TR_SCHEMES - 1)]);
    } else {
        rndSetTexturing(0);
    }
    // Under an override the shade model is left alone, since a flat model would give the whole
    // triangle a single corner's colour; polygonLoop leaves GL_SMOOTH behind after each object.
    if (!meshOverrideOn) {
        glDll.glShadeModel(smooth(meshDrawMode) ? GL_SMOOTH : GL_FLAT);
    }
    shadeFrameSetup();
}

void meshMaterialApplyPlain(const MeshMaterial* material, int32_t)
{
    rndSetCulling(!(material->flags & MESH_MAT_TWO_SIDED));
    const bool isSmooth = (material->flags & MESH_MAT_SMOOTH) && enableSmoothing;
    // Always a textured mode, registered or not, so texture coordinates are sent for whatever
    // texture the caller has bound. Material colours and texture state are not touched.
    meshDrawMode = isSmooth ? MESH_DRAW_SMOOTH_TEXTURED : MESH_DRAW_FLAT_TEXTURED;
    if (!meshOverrideOn) {
        glDll.glShadeModel(isSmooth ? GL_SMOOTH : GL_FLAT);
    }
}

void meshMaterialModeOnly(const MeshMaterial* material, int32_t)
{
    // Sets no GL state at all. Registration is taken as it stands, so unlike meshMaterialApply
    // this keeps the textured modes in wireframe.
    meshDrawMode = modeFor(material, material->registered);
}
