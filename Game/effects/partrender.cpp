// Particle drawing by system type.
#include "effects/partrender.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include "core/mainoptions.h"
#include "core/mem.h"
#include "core/vecmath.h"
#include "effects/part.h"
#include "render/glcap.h"
#include "render/gldll.h"
#include "render/mesh.h"
#include "render/meshdraw.h"
#include "render/rndscene.h"
#include "render/rndstate.h"
#include "render/shade.h"
#include "render/tr.h"

namespace {

// Devices with this first flag word bit draw additive colours in one pass.
constexpr uint32_t DEVICE_NO_SECOND_PASS = 0x80000;
// The in-house library's point-mode extension argument.
constexpr uint32_t MRX_POINT_MODE = 0x3000;
// Upper bound on the GL point size: a particle of scale 5 draws at size 3, one of scale 2 at size
// 2.
constexpr float POINT_SIZE_MAX = 3.0f;
// When this many grey copies exist, the next new one empties the whole cache first; no single
// entry is evicted.
constexpr int32_t GREY_CACHE_SIZE = 127;
constexpr uint8_t GREY_LEVEL = 200;
// Means "draw untextured". usable() rejects it before any registry index is derived from it.
constexpr TextureHandle NO_TEXTURE = 0xFFFFFFFFu;

// Identity placement and scale 1 until partEffectFrameSet is called. Meshes read its velocity,
// rotation, position and scale to work in the effect's own frame.
PartEffectFrame frame = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {}, {}, {},
                         1.0f};
// Read by mesh particles with PART_P_XYZ_SCALE. While set is false, the other fields are not used.
struct ShipContext {
    bool set;
    Matrix3 rotation;
    Vector3 position;
    // Red is the lowest byte, then green, then blue. The value 0xFF000000 adds no colour.
    uint32_t hyperspaceColour;
};
ShipContext ship = {};

// Pairs a registry handle with the GL texture made from it. The cache owns the GL name until
// partGreyTexturesFlush deletes it.
struct GreyTexture {
    TextureHandle handle;
    GLuint name;
};
GreyTexture greyTextures[GREY_CACHE_SIZE];
// Entries below this index are valid; whatever sits above it is stale and ignored.
int32_t greyCount = 0;

// What every routine shares for one draw.
struct DrawState {
    bool inHouse;
    // Queried only on the in-house library, since fog is neither changed nor restored elsewhere.
    // It stays false otherwise.
    bool fogWasOn;
};

// A lifespan of exactly 0 still counts as alive; only a negative one is dead.
bool alive(const Particle& p)
{
    return p.lifespan >= 0.0f;
}

// A particle still waiting is alive but not drawn. The draw loops count it as living before they
// skip it, so a system whose particles are all waiting stays active.
bool shown(const Particle& p)
{
    return alive(p) && p.wait <= 0.0f;
}

// A handle the texture registry holds; effect data can name any number.
bool usable(TextureHandle handle)
{
    // The range check must come before the registry read below, which would otherwise index
    // outside the array.
    if (handle == NO_TEXTURE || trHandleIndex(handle) >= TR_REGISTRY_SIZE) {
        return false;
    }
    return (trTextureRegistry[trHandleIndex(handle)].flags & TF_INUSE) != 0;
}

// The entry is dereferenced unchecked, so pass only handles that usable() has accepted.
bool alphaTexture(TextureHandle handle)
{
    return (trEntryGet(handle)->flags & TF_ALPHA) != 0;
}

// Illumination 0 makes no GL call and leaves the ambient in force as it is. partRender saves the
// light model ambient before the draw and puts it back afterwards, so nothing set here outlives
// one system.
void ambientFor(const Particle& p)
{
    if (p.illumination != 0.0f) {
        const GLfloat ambient[4] = {p.illumination, p.illumination, p.illumination, 1.0f};
        glDll.glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    }
}

// Alpha mode 2 fogs the particle on the in-house library while the scene
// itself is not fogged.
void fogFor(const DrawState& state, const Particle& p)
{
    // In a fogged scene the fog state is left alone, so every particle is fogged along with its
    // surroundings.
    if (!state.inHouse || state.fogWasOn) {
        return;
    }
    if ((p.flags & PART_P_ALPHA_MODE_2) != 0) {
        glDll.glEnable(GL_FOG);
    } else {
        glDll.glDisable(GL_FOG);
    }
}

// The three-component call makes GL set alpha to 1, so a system without PART_USES_ALPHA draws
// opaque whatever its fourth component holds.
void colourSend(const PartSystem* system, const float* colour)
{
    if ((system->flags & PART_USES_ALPHA) != 0) {
        glDll.glColor4f(colour[0], colour[1], colour[2], colour[3]);
    } else {
        glDll.glColor3f(colour[0], colour[1], colour[2]);
    }
}

// The bias is global GL state. The routines that set it per particle call biasClear once after
// their loop.
void biasSet(const float* add)
{
    glDll.glPixelTransferf(GL_RED_BIAS, add[0]);
    glDll.glPixelTransferf(GL_GREEN_BIAS, add[1]);
    glDll.glPixelTransferf(GL_BLUE_BIAS, add[2]);
}

void biasClear()
{
    const float none[3] = {0.0f, 0.0f, 0.0f};
    biasSet(none);
}

// Filters belong to the texture object, not to the context, so the intended texture must be bound
// before this call.
void filterSet(GLint filter)
{
    glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

// The scene camera's eye, from the view matrix of the scene.
Vector3 sceneEye()
{
    // Inverts a view matrix made of rotation and translation: the eye is minus the transposed
    // rotation times the translation. With no rotation and a translation of (0, 0, -10), the eye
    // is at (0, 0, 10). The shortcut needs a rotation part free of scale.
    const float* m = rndSceneModelView;
    const Vector3 t = {m[12], m[13], m[14]};
    return {-(m[0] * t.x + m[1] * t.y + m[2] * t.z), -(m[4] * t.x + m[5] * t.y + m[6] * t.z),
            -(m[8] * t.x + m[9] * t.y + m[10] * t.z)};
}

// Multiplies onto the current GL matrix, so the caller must have pushed one if the change is to be
// undone. Passing the address of m11 relies on the 16 floats lying contiguously.
void matrixMultiply(const Matrix3& rotation, const Vector3& position)
{
    Matrix4 m;
    mat4FromMat3Pos(&m, &rotation, &position);
    glDll.glMultMatrixf(&m.m11);
}

// The direction a line particle is drawn along: its direction of travel, or
// +z when it has none.
Vector3 travel(const PartSystem* system, const Particle& p)
{
    // In the effect's frame, velocity is the radial part plus speedLOF along z; in world space it
    // is already combined. The result has unit length, so a caller can scale it to a line length.
    Vector3 d = (system->flags & PART_WORLD_SPACE) != 0
                    ? p.worldVelocity
                    : vecAdd(vecScaled(p.direction, p.speedR), {0.0f, 0.0f, p.speedLOF});
    // The comparison is negated so that NaN counts as no movement too. The fallback applies only
    // when all three components are this small, where normalising would divide by a length whose
    // square underflows.
    const auto none = [](float c) { return !(std::fabs(c) >= 1e-19f); };
    if (none(d.x) && none(d.y) && none(d.z)) {
        return {0.0f, 0.0f, 1.0f};
    }
    vecUnitize(&d);
    return d;
}

// A mesh particle's velocity in the frame it is drawn in.
Vector3 meshVelocity(const PartSystem* system, const Particle& p)
{
    // Effect-space particles use only their radial velocity. World-space ones use their velocity
    // as it is with PART_WORLD_VELOCITY, else relative to the effect: a particle and an effect
    // both moving at (0, 0, 50) give zero, which the callers replace with +z.
    if ((system->flags & PART_WORLD_SPACE) == 0) {
        return vecScaled(p.direction, p.speedR);
    }
    if ((system->flags & PART_WORLD_VELOCITY) != 0) {
        return p.worldVelocity;
    }
    return vecSub(p.worldVelocity, frame.velocity);
}

// Puts back what the untextured, unlit points and lines changed: their
// attributes pushed, the blending, texturing and lighting.
void primitivesStateRestore(bool blend, int texturing, int lighting)
{
    // The arguments must be the values saved by the caller, and its glPushAttrib must still be on
    // the stack, since this pops one level.
    if (blend) {
        glDll.glDisable(GL_BLEND);
    }
    rndSetTexturing(texturing);
    rndSetLighting(lighting);
    glDll.glPopAttrib();
    rndSetAdditiveBlend(0);
}

// ---- points ----

int32_t pointsDraw(PartSystem* system, const DrawState& state)
{
    Particle* particles = partParticles(system);
    glDll.glPushAttrib(GL_POINT_BIT);
    const int texturing = rndSetTexturing(0);
    const int lighting = rndSetLighting(0);
    const bool blend = (system->flags & PART_USES_ALPHA) != 0;
    if (blend) {
        glDll.glEnable(GL_BLEND);
        // Blending mode is chosen once, from the first particle, and holds for every point in the
        // system.
        rndSetAdditiveBlend((particles[0].flags & PART_P_ADDITIVE) != 0 ? 1 : 0);
    }
    int32_t living = 0;
    for (int32_t i = 0; i < system->count; ++i) {
        const Particle& p = particles[i];
        living += alive(p) ? 1 : 0;
        if (!shown(p)) {
            continue;
        }
        ambientFor(p);
        glDll.glPointSize(std::min(p.scale, POINT_SIZE_MAX));
        if (state.inHouse) {
            glCapMrx.mrxFeature(MRX_POINT_MODE);
        }
        // Each point gets its own glBegin and glEnd because glPointSize is not allowed between the
        // two.
        glDll.glBegin(GL_POINTS);
        colourSend(system, p.colour);
        glDll.glVertex3f(p.position.x, p.position.y, p.position.z);
        glDll.glEnd();
    }
    primitivesStateRestore(blend, texturing, lighting);
    return living;
}

// ---- cubes ----

void cubeDraw(float half)
{
    struct Face {
        float normal[3];
        float corners[4][3];
    };
    // Corners of a cube reaching from -1 to 1, multiplied by half when drawn. Each face lists its
    // corners counter-clockwise as seen from outside, so reordering them would turn the face away
    // under back-face culling. One normal per face gives flat shading.
    static const Face faces[6] = {
        {{-1, 0, 0}, {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}},
        {{0, 1, 0}, {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}}},
        {{1, 0, 0}, {{1, 1, -1}, {1, 1, 1}, {1, -1, 1}, {1, -1, -1}}},
        {{0, -1, 0}, {{1, -1, -1}, {1, -1, 1}, {-1, -1, 1}, {-1, -1, -1}}},
        {{0, 0, 1}, {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}},
        {{0, 0, -1}, {{-1, 1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, -1}}},
    };
    glDll.glBegin(GL_QUADS);
    for (const Face& f : faces) {
        glDll.glNormal3f(f.normal[0], f.normal[1], f.normal[2]);
        for (const auto& c : f.corners) {
            glDll.glVertex3f(c[0] * half, c[1] * half, c[2] * half);
        }
    }
    glDll.glEnd();
}

// Lighting stays as partRender set it from the first particle, which is why the faces carry
// normals. Points and lines switch lighting off instead.
int32_t cubesDraw(PartSystem* system, const DrawState&)
{
    Particle* particles = partParticles(system);
    const bool blend = (system->flags & PART_USES_ALPHA) != 0;
    if (blend) {
        rndSetAdditiveBlend(0);
        glDll.glEnable(GL_BLEND);
    }
    int32_t living = 0;
    for (int32_t i = 0; i < system->count; ++i) {
        const Particle& p = particles[i];
        living += alive(p) ? 1 : 0;
        if (!shown(p)) {
            continue;
        }
        glDll.glPushMatrix();
        glDll.glTranslatef(p.position.x, p.position.y, p.position.z);
        colourSend(system, p.colour);
        ambientFor(p);
        // Edge scale / 2 about the centre.
        cubeDraw(p.scale * 0.25f);
        glDll.glPopMatrix();
    }
    if (blend) {
        glDll.glDisable(GL_BLEND);
    }
    return living;
}

// ---- lines ----

int32_t linesDraw(PartSystem* system, const DrawState& state)
{
    Particle* particles = partParticles(system);
    // Saves the line width, which changes per particle below; primitivesStateRestore pops it.
    glDll.glPushAttrib(GL_LINE_BIT);
    const bool blend = (system->flags & PART_USES_ALPHA) != 0;
    if (blend) {
        rndSetAdditiveBlend(0);
        glDll.glEnable(GL_BLEND);
    }
    const int texturing = rndSetTexturing(0);
    const int lighting = rndSetLighting(0);
    int32_t living = 0;
    for (int32_t i = 0; i < system->count; ++i) {
        const Particle& p = particles[i];
        living += alive(p) ? 1 : 0;
        if (!shown(p)) {
            continue;
        }
        ambientFor(p);
        fogFor(state, p);
        // Unlike points, lines choose additive blending particle by particle.
        rndSetAdditiveBlend((p.flags & PART_P_ADDITIVE) != 0 ? 1 : 0);
        glDll.glLineWidth(p.scale);
        colourSend(system, p.colour);
        Vector3 d = travel(system, p);
        // A NaN length means none was given, and the line keeps the unit length from travel().
        // With length 5 and travel along +z, a particle at the origin draws to (0, 0, 5).
        if (!std::isnan(p.length)) {
            d = vecScaled(d, p.length);
        }
        const Vector3 end = vecAdd(p.position, d);
        glDll.glBegin(GL_LINES);
        glDll.glVertex3f(p.position.x, p.position.y, p.position.z);
        glDll.glVertex3f(end.x, end.y, end.z);
        glDll.glEnd();
    }
    primitivesStateRestore(blend, texturing, lighting);
    return living;
}

// ---- meshes ----

bool meshUsable(const MeshData* mesh)
{
    // An all-ones pointer counts as absent just like null; both tests must precede the reads
    // through the pointer. Later code can then take objects[0] without checking.
    return mesh != nullptr && mesh != reinterpret_cast<const MeshData*>(~uintptr_t{0}) && mesh->nObjects > 0 &&
           mesh->objects != nullptr;
}

// The channel-wise sum of the two colours, scaled so that its largest
// channel is 1.
void partColorNormalize(const float* add, const float* colour, float* out)
{
    // Adding (0.5, 0, 0) to (1, 0.5, 0.25) gives (1.5, 0.5, 0.25), which is divided by 1.5 to
    // about (1, 0.33, 0.17). A dim sum is brightened the same way, while an all-zero sum is left
    // undivided. Only three channels are written, so alpha in the output survives.
    float largest = 0.0f;
    for (int32_t c = 0; c < 3; ++c) {
        out[c] = add[c] + colour[c];
        largest = std::max(largest, out[c]);
    }
    if (largest > 0.0f) {
        for (int32_t c = 0; c < 3; ++c) {
            out[c] /= largest;
        }
    }
}

// Changes the current matrix without pushing it, so the caller must push first. When scaled comes
// back true, normal correction has been switched on and the caller must switch it off after
// drawing.
void partMeshTransform(const PartSystem* system, const Particle& p, bool rescale, bool* scaled)
{
    *scaled = false;
    if ((p.flags & PART_P_XYZ_SCALE) != 0) {
        // Such a particle is placed by the ship, not by its own position, and its tumble values
        // serve as scale factors per axis instead of angles.
        if (ship.set) {
            matrixMultiply(ship.rotation, ship.position);
        }
        glDll.glRotatef(180.0f, 1.0f, 0.0f, 0.0f);
        glDll.glScalef(p.tumble[0], p.tumble[1], p.tumble[2]);
        // Scaling by different factors distorts normal lengths, so GL must bring them back to unit
        // length for lighting.
        glDll.glEnable(GL_NORMALIZE);
        *scaled = true;
        return;
    }
    glDll.glTranslatef(p.position.x, p.position.y, p.position.z);
    // Billboard meshes skip the turn into their heading; pseudo billboards get their orientation
    // later from partPseudoBillboardMatrix.
    if ((p.flags & (PART_P_PSEUDO_BILLBOARD | PART_P_TRUE_BILLBOARD)) == 0) {
        Vector3 heading = meshVelocity(system, p);
        if (heading.x == 0.0f && heading.y == 0.0f && heading.z == 0.0f) {
            heading = {0.0f, 0.0f, 1.0f};
        }
        vecUnitize(&heading);
        Matrix3 turn;
        mat3FromHeading(&turn, &heading);
        matrixMultiply(turn, {0.0f, 0.0f, 0.0f});
    }
    // Tumble is in radians while glRotatef takes degrees: 0.5 becomes about 28.6. The turns are
    // applied in x, y, z order, and swapping them would change the pose.
    constexpr float DEGREES = 57.29577951f;
    if (p.tumble[0] != 0.0f) {
        glDll.glRotatef(p.tumble[0] * DEGREES, 1.0f, 0.0f, 0.0f);
    }
    if (p.tumble[1] != 0.0f) {
        glDll.glRotatef(p.tumble[1] * DEGREES, 0.0f, 1.0f, 0.0f);
    }
    if (p.tumble[2] != 0.0f) {
        glDll.glRotatef(p.tumble[2] * DEGREES, 0.0f, 0.0f, 1.0f);
    }
    // At scale 1 no axis is scaled at all: neither length nor the effect's scale is consulted, and
    // scaled stays false.
    if (p.scale == 1.0f) {
        return;
    }
    // A zero effect scale is treated as 1 to avoid dividing by it.
    const float effectScale = frame.scale != 0.0f ? frame.scale : 1.0f;
    const float s = p.scale / effectScale;
    // A length of 5 makes z follow the other axes; any other length scales z on its own. With
    // scale 2 and effect scale 2, s is 1: length 5 gives z = 1, length 6 gives z = 3.
    const float z = p.length != 5.0f ? p.length / effectScale : s;
    glDll.glScalef(s, s, z);
    // GL_RESCALE_NORMAL corrects normals by a single factor, which is right only for uniform
    // scaling. A separate z, or no support for it, needs full normalisation.
    glDll.glEnable(rescale && z == s ? GL_RESCALE_NORMAL : GL_NORMALIZE);
    *scaled = true;
}

// Turns the particle about its direction of travel to face the camera.
void partPseudoBillboardMatrix(const PartSystem* system, const Particle& p)
{
    Vector3 eye = sceneEye();
    if ((system->flags & PART_WORLD_SPACE) == 0) {
        // The eye in the effect's frame: M^-1 = M^T / s^2.
        const Vector3 away = vecSub(eye, frame.position);
        // The rotation includes the effect's scale, which is why the transpose alone is not the
        // inverse. At scale 2 the transpose doubles where it should halve, and dividing by 4
        // corrects that. A zero scale skips the division.
        mat3TransposeTransformVec(&eye, &away, &frame.rotation);
        const float s2 = frame.scale * frame.scale;
        if (s2 != 0.0f) {
            eye = vecScaled(eye, 1.0f / s2);
        }
    }
    Vector3 direction = meshVelocity(system, p);
    if (direction.x == 0.0f && direction.y == 0.0f && direction.z == 0.0f) {
        direction = {0.0f, 0.0f, 1.0f};
    }
    // Runs from the eye to the particle, in spite of its name.
    const Vector3 toEye = vecSub(p.position, eye);
    Vector3 right;
    // Crossing twice with the direction gives an axis square to the travel that leans towards the
    // eye. For travel along +z, a particle at the origin and an eye at (10, 0, 0), up becomes (10,
    // 0, 0) before normalising. The mesh's x axis thus faces the camera and its z axis follows the
    // travel.
    vecCross(&right, &direction, &toEye);
    Vector3 up;
    vecCross(&up, &direction, &right);
    vecUnitize(&direction);
    vecUnitize(&right);
    vecUnitize(&up);
    Matrix3 m;
    mat3FromColumns(&m, &up, &right, &direction);
    // This push is undone by meshesDraw after the mesh is drawn, in addition to its own pop for
    // the particle.
    glDll.glPushMatrix();
    matrixMultiply(m, {0.0f, 0.0f, 0.0f});
}

// Expects a handle accepted by usable(), and for a lit particle a mesh with at least one material.
void partMeshTextureSetup(const PartSystem* system, const Particle& p, TextureHandle texture, const MeshData* mesh)
{
    rndSetTexturing(1);
    trBind(texture);
    if (alphaTexture(texture) || (system->flags & PART_USES_ALPHA) != 0) {
        glDll.glEnable(GL_BLEND);
        glDll.glDisable(GL_ALPHA_TEST);
        rndSetAdditiveBlend((p.flags & PART_P_ADDITIVE) != 0 ? 1 : 0);
    }
    filterSet(GL_LINEAR);
    if (p.lighting != 0) {
        const MeshMaterial& material = mesh->materials[0];
        // Keeps the material's ambient to diffuse proportion while taking the hue from the
        // particle, judging by the red channel alone. Ambient 64 over diffuse 128 gives 0.5, so a
        // colour of 0.8 gets ambient 0.4. A red diffuse of 0 gives no ambient instead of a
        // division by zero.
        const float ratio = material.diffuse[0] != 0 ? float(material.ambient[0]) / float(material.diffuse[0]) : 0.0f;
        const GLfloat ambient[4] = {p.colour[0] * ratio, p.colour[1] * ratio, p.colour[2] * ratio, 1.0f};
        glDll.glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
        glDll.glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, p.colour);
        rndSetMaterial(RND_MATERIAL_RESET, GL_AMBIENT, ambient);
        rndSetLighting(1);
    } else {
        rndSetLighting(0);
    }
}

// The frame after the current one of a morph, or the current one.
const MeshData* morphNext(const Particle& p, int32_t index)
{
    // With four frames and index 3, a looping animation blends towards frame 0, while one that
    // does not loop blends frame 3 with itself and so holds still. An unusable next frame is
    // handled the same way as running past the end.
    const PartMeshFrame* frames = p.meshAnimation;
    if (index + 1 < p.meshFrames && meshUsable(frames[index + 1].mesh)) {
        return frames[index + 1].mesh;
    }
    if (p.meshLoops != 0 && meshUsable(frames[0].mesh)) {
        return frames[0].mesh;
    }
    return frames[index].mesh;
}

// The smooth draws receive both objects but only the first one's polygon list, so the vertex,
// normal and polygon counts must agree.
bool morphable(const MeshObject* a, const MeshObject* b)
{
    return a->nVertices == b->nVertices && a->nNormals == b->nNormals && a->nPolygons == b->nPolygons;
}

void meshParticleDraw(const PartSystem* system, const Particle& p, MeshData* mesh, TextureHandle texture)
{
    const bool textured = usable(texture);
    // The whole part picks the frame and the fraction is the blend: 2.25 blends frame 2 a quarter
    // of the way to its successor. An index out of range or an unusable frame falls through to the
    // particle's static mesh.
    const int32_t index = static_cast<int32_t>(p.meshFrame);
    if (p.meshAnimation != nullptr && index >= 0 && index < p.meshFrames && meshUsable(p.meshAnimation[index].mesh)) {
        MeshData* current = p.meshAnimation[index].mesh;
        MeshObject* a = &current->objects[0];
        MeshObject* b = &morphNext(p, index)->objects[0];
        if (!morphable(a, b)) {
            b = a;
        }
        const float t = p.meshFrame - std::floor(p.meshFrame);
        // Normals blended between two frames are generally shorter than unit length, so GL has to
        // normalise them.
        glDll.glEnable(GL_NORMALIZE);
        if (textured) {
            partMeshTextureSetup(system, p, texture, current);
            meshObjectDrawSmoothPlain(a, b, a->polygons, current->materials, t);
        } else {
            meshObjectDrawSmooth(a, b, a->polygons, current->materials, t, p.colourScheme);
        }
        glDll.glDisable(GL_NORMALIZE);
        return;
    }
    if (textured) {
        partMeshTextureSetup(system, p, texture, mesh);
        meshObjectDrawGLPlain(&mesh->objects[0], mesh->materials);
    } else {
        meshObjectDrawGL(&mesh->objects[0], mesh->materials, p.colourScheme);
    }
}

int32_t meshesDraw(PartSystem* system, const DrawState& state)
{
    // The cast relies on partRender choosing this routine by the system's type.
    auto* meshSystem = static_cast<PartMeshSystem*>(system);
    Particle* particles = partParticles(system);
    glDll.glColor3ub(200, 200, 200);
    const bool rescale = glCapSupported(GL_RESCALE_NORMAL) != 0;
    bool bias = false;
    bool shipAdd = false;
    float shipColour[3] = {0.0f, 0.0f, 0.0f};
    // The first particle decides for the whole system. Ship-scaled systems leave bias off, so the
    // hyperspace colour reaches them through partColorNormalize.
    if (system->count > 0 && (particles[0].flags & PART_P_XYZ_SCALE) != 0) {
        if (ship.set && ship.hyperspaceColour != 0xFF000000u) {
            shipAdd = true;
            for (int32_t c = 0; c < 3; ++c) {
                // Dividing by 256 turns a byte of 0x80 into exactly 0.5, while 0xFF stays just
                // below 1.
                shipColour[c] = float((ship.hyperspaceColour >> (8 * c)) & 0xFFu) / 256.0f;
            }
        }
    } else {
        bias = glCapSupported(GLCAP_COLOR_BIAS) != 0;
    }
    if (!bias) {
        rndSetTexEnv(RND_TEXENV_MODULATE);
    }
    // Read before the loop because partMeshTextureSetup switches lighting per particle; the saved
    // value goes back at the end.
    const int lighting = rndLightingGet();
    const int texturing = rndSetTexturing(0);
    TextureHandle texture = usable(meshSystem->texture) ? meshSystem->texture : NO_TEXTURE;
    bool blended = false;
    int32_t living = 0;
    for (int32_t i = 0; i < system->count; ++i) {
        Particle& p = particles[i];
        living += alive(p) ? 1 : 0;
        if (!shown(p)) {
            continue;
        }
        ambientFor(p);
        fogFor(state, p);
        MeshData* mesh = meshUsable(p.mesh) ? p.mesh : nullptr;
        const bool specular = (p.flags & PART_P_SPECULAR) != 0;
        if (specular) {
            meshOverrideColorSet(0, 200, 200, 200, 200);
            if (mesh != nullptr) {
                shadeAdjustSet(0, p.specular);
            }
        } else {
            meshOverrideColorSet(-1, 0, 0, 0, 0);
        }
        glDll.glDepthMask((p.flags & PART_P_NO_DEPTH_WRITE) != 0 ? GL_FALSE : GL_TRUE);
        glDll.glPushMatrix();
        if (mesh != nullptr) {
            bool scaled = false;
            // Must follow the push above, as the transform multiplies onto the current matrix.
            partMeshTransform(system, p, rescale, &scaled);
            const bool alpha = (system->flags & PART_USES_ALPHA) != 0;
            if (alpha) {
                glDll.glEnable(GL_BLEND);
                blended = true;
            }
            float colour[4] = {p.colour[0], p.colour[1], p.colour[2], alpha ? p.colour[3] : 1.0f};
            if (specular) {
                // Clamps first, as converting an out-of-range float to a byte is undefined. The
                // fraction is dropped, so 0.5 becomes 127.
                const auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
                meshOverrideColorSet(0, byte(colour[0]), byte(colour[1]), byte(colour[2]),
                                     alpha ? byte(colour[3]) : 255);
            }
            // The ship's colour replaces the particle's own added colour rather than joining it.
            const float* add = shipAdd ? shipColour : p.addColour;
            if (bias) {
                biasSet(add);
            } else if (add[0] + add[1] + add[2] > 0.0f) {
                // Without bias the added colour is folded into the draw colour. The specular
                // override above was already taken from the unmixed colour.
                partColorNormalize(add, p.colour, colour);
            }
            colourSend(system, colour);
            // The choice persists: later particles without a usable texture of their own keep
            // drawing with this one.
            if (p.textureAnimation == nullptr && usable(p.texture)) {
                texture = p.texture;
            }
            const bool pseudo = (p.flags & PART_P_PSEUDO_BILLBOARD) != 0;
            if (pseudo) {
                partPseudoBillboardMatrix(system, p);
            }
            meshParticleDraw(system, p, mesh, texture);
            if (pseudo) {
                glDll.glPopMatrix();
            }
            if (scaled) {
                glDll.glDisable(GL_NORMALIZE);
                if (rescale) {
                    glDll.glDisable(GL_RESCALE_NORMAL);
                }
            }
        }
        glDll.glPopMatrix();
    }
    // Overrides and the shading adjustment are set inside the loop and would otherwise leak into
    // the next meshes drawn.
    shadeAdjustSet(0, -1.0f);
    meshOverrideColorSet(-1, 0, 0, 0, 0);
    if (bias) {
        biasClear();
    }
    glDll.glDepthMask(GL_TRUE);
    if (blended) {
        glDll.glDisable(GL_BLEND);
    }
    if (usable(texture)) {
        filterSet(GL_NEAREST);
    }
    rndSetTexturing(texturing);
    rndSetLighting(lighting);
    return living;
}

// ---- billboards ----

struct BillboardFrame {
    Vector3 position;
    Matrix3 rotation;
};

// Leaves a matrix pushed, which billboardsDraw pops at its end under the same condition that led
// to this call. A system without an orientation gets the identity.
BillboardFrame partBillboardSetup(const PartBillboardSystem* system)
{
    BillboardFrame b = {system->position, {1, 0, 0, 0, 1, 0, 0, 0, 1}};
    if (system->orientation != nullptr) {
        b.rotation = *system->orientation;
    }
    glDll.glPushMatrix();
    return b;
}

// The uv array holds left, top, right and bottom in the order u0, v0, u1, v1. Corners turn about
// the centre while their texture coordinates stay put: at a quarter turn with half 1, corner (1,
// -1) moves to (1, 1).
void quadDraw(float half, float rotation, const float* uv)
{
    const float corners[4][2] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    const float tex[4][2] = {{uv[0], uv[1]}, {uv[2], uv[1]}, {uv[2], uv[3]}, {uv[0], uv[3]}};
    float sine = 0.0f;
    float cosine = 1.0f;
    if (rotation != 0.0f) {
        mathSinCosOf(rotation, &sine, &cosine);
    }
    glDll.glBegin(GL_QUADS);
    for (int32_t i = 0; i < 4; ++i) {
        const float x = corners[i][0];
        const float y = corners[i][1];
        glDll.glTexCoord2f(tex[i][0], tex[i][1]);
        glDll.glVertex3f(x * cosine - y * sine, x * sine + y * cosine, 0.0f);
    }
    glDll.glEnd();
}

void partCircleDraw(const Particle& p, int32_t slices)
{
    const auto byte = [](float v) { return static_cast<GLubyte>(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    glDll.glColor4ub(byte(p.colour[0]), byte(p.colour[1]), byte(p.colour[2]), byte(p.colour[3]));
    // At least one slice, since the modulo and the division below would fail on zero.
    slices = std::max(slices, 1);
    glDll.glBegin(GL_TRIANGLE_FAN);
    glDll.glVertex3f(0.0f, 0.0f, 0.0f);
    constexpr float TWO_PI = 6.283185307f;
    // One vertex more than there are slices closes the fan, and the modulo makes it land exactly
    // on the first: four slices give 0, 90, 180, 270 and 0 degrees. Scale is the radius here,
    // whereas textured quads use it as the full edge.
    for (int32_t i = 0; i <= slices; ++i) {
        float sine;
        float cosine;
        mathSinCosOf(TWO_PI * float(i % slices) / float(slices), &sine, &cosine);
        glDll.glVertex3f(cosine * p.scale, sine * p.scale, 0.0f);
    }
    glDll.glEnd();
}

// Binds the grey copy of an alpha texture for the additive second pass.
void partGreyTextureSubstitute(TextureHandle handle)
{
    // Binds through GL directly, not through trBind, so the caller must note it and invalidate the
    // tracked binding before the next trBind.
    for (int32_t i = 0; i < greyCount; ++i) {
        if (greyTextures[i].handle == handle) {
            glDll.glBindTexture(GL_TEXTURE_2D, greyTextures[i].name);
            return;
        }
    }
    if (greyCount >= GREY_CACHE_SIZE) {
        partGreyTexturesFlush();
    }
    const TextureEntry* entry = trEntryGet(handle);
    const int32_t width = std::max<int32_t>(entry->loadWidth, 1);
    const int32_t height = std::max<int32_t>(entry->loadHeight, 1);
    // Widened to size_t before multiplying, so that a large texture does not overflow 32-bit
    // arithmetic.
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    auto* pixels = static_cast<GLubyte*>(memAlloc(bytes, 0));
    // If the read-back writes nothing, the copy is fully transparent instead of holding leftover
    // memory.
    std::memset(pixels, 0, bytes);
    trBind(handle);
    glDll.glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    for (size_t i = 0; i < bytes; i += 4) {
        // Alpha is kept, so the copy has the texture's shape without its hue: (10, 20, 30, 128)
        // becomes (200, 200, 200, 128).
        pixels[i] = pixels[i + 1] = pixels[i + 2] = GREY_LEVEL;
    }
    GLuint name = 0;
    glDll.glGenTextures(1, &name);
    glDll.glBindTexture(GL_TEXTURE_2D, name);
    glDll.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    memRelease(pixels);
    // Only level 0 is uploaded. GL's default minifying filter expects mipmaps, and the texture
    // would be incomplete without this change.
    filterSet(GL_NEAREST);
    glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    greyTextures[greyCount++] = {handle, name};
}

int32_t billboardsDraw(PartSystem* system, const DrawState& state)
{
    auto* bill = static_cast<PartBillboardSystem*>(system);
    Particle* particles = partParticles(system);
    const bool local = (system->flags & PART_WORLD_SPACE) == 0;
    const BillboardFrame b = local ? partBillboardSetup(bill) : BillboardFrame{};
    rndSetCulling(0);
    // Depth testing stays as it was but nothing is written, so overlapping sprites do not cut
    // holes into each other.
    glDll.glDepthMask(GL_FALSE);
    glDll.glShadeModel(GL_SMOOTH);
    if (glCapRenderer.type != GLCAP_RENDERER_SOFTWARE) {
        rndSetTexEnv(RND_TEXENV_MODULATE);
    }
    TextureHandle texture = usable(bill->texture) ? bill->texture : NO_TEXTURE;
    const bool bias = glCapSupported(GLCAP_COLOR_BIAS) != 0;
    const bool secondPasses = (mainRendererCaps & DEVICE_NO_SECOND_PASS) == 0;
    bool boundRaw = false;
    int32_t living = 0;
    for (int32_t i = 0; i < system->count; ++i) {
        const Particle& p = particles[i];
        living += alive(p) ? 1 : 0;
        if (!shown(p)) {
            continue;
        }
        Vector3 at = p.position;
        if (local) {
            // Local particles are rotated by the system's orientation and then moved by its
            // position; world-space ones are used unchanged.
            mat3TransformVec(&at, &b.rotation, &p.position);
            at = vecAdd(at, b.position);
        }
        rndBillboardBegin(&at);
        if (p.textureAnimation == nullptr && usable(p.texture)) {
            texture = p.texture;
        }
        ambientFor(p);
        fogFor(state, p);
        bool second = false;
        // The added colour goes into the bias where that is supported, else into a second additive
        // pass. Devices flagged as needing no second pass get neither here.
        if (bias) {
            biasSet(p.addColour);
        } else if (secondPasses && p.addColour[0] + p.addColour[1] + p.addColour[2] > 0.0f) {
            second = true;
        }
        // Only an alpha of exactly 1 switches blending off, and a texture with alpha switches it
        // on again below.
        if (p.colour[3] != 1.0f) {
            glDll.glColor4f(p.colour[0], p.colour[1], p.colour[2], p.colour[3]);
            glDll.glEnable(GL_BLEND);
        } else {
            glDll.glColor3f(p.colour[0], p.colour[1], p.colour[2]);
            glDll.glDisable(GL_BLEND);
        }
        if (texture != NO_TEXTURE) {
            rndSetTexturing(1);
            // The previous particle may have left a grey copy bound behind trBind's back. Dropping
            // the tracked binding makes the following bind take effect.
            if (boundRaw) {
                trCurrentInvalidate();
                boundRaw = false;
            }
            trBind(texture);
            const bool alpha = alphaTexture(texture);
            if (alpha) {
                glDll.glEnable(GL_BLEND);
                glDll.glDisable(GL_ALPHA_TEST);
                rndSetAdditiveBlend((p.flags & PART_P_ADDITIVE) != 0 ? 1 : 0);
            }
            filterSet(GL_LINEAR);
            const TextureEntry* entry = trEntryGet(texture);
            // The rectangle is in texels: (0, 0, 32, 32) on a 64 by 64 texture gives coordinates 0
            // to 0.5. A zero size divides by 1 instead.
            const float w = entry->width > 0 ? float(entry->width) : 1.0f;
            const float h = entry->height > 0 ? float(entry->height) : 1.0f;
            const float uv[4] = {float(bill->rectangle[0]) / w, float(bill->rectangle[1]) / h,
                                 float(bill->rectangle[2]) / w, float(bill->rectangle[3]) / h};
            const float half = p.scale * 0.5f;
            quadDraw(half, p.spriteRotation, uv);
            if (second) {
                rndSetAdditiveBlend(1);
                // The second pass draws the same quad over the first in the added colour, with the
                // particle's own alpha so both fade together. Textures with alpha use their grey
                // copy, which keeps the texture's hue out of the added light.
                glDll.glColor4f(p.addColour[0], p.addColour[1], p.addColour[2], p.colour[3]);
                if (alpha) {
                    partGreyTextureSubstitute(texture);
                    boundRaw = true;
                }
                quadDraw(half, p.spriteRotation, uv);
            }
        } else {
            rndSetTexturing(0);
            partCircleDraw(p, bill->slices);
        }
        rndBillboardEnd();
    }
    if (boundRaw) {
        trCurrentInvalidate();
    }
    if (texture != NO_TEXTURE) {
        filterSet(GL_NEAREST);
    }
    // From here on fixed values are set, not saved ones: texturing off, culling on, depth writes
    // on and blending off.
    rndSetTexturing(0);
    rndSetCulling(1);
    glDll.glDepthMask(GL_TRUE);
    glDll.glDisable(GL_BLEND);
    if (bias) {
        biasClear();
    }
    rndSetAdditiveBlend(0);
    if (local) {
        glDll.glPopMatrix();
    }
    return living;
}

} // namespace

// Copied by value and used by every later partRender until the next call, so set it before drawing
// an effect's systems.
void partEffectFrameSet(const PartEffectFrame& effectFrame)
{
    frame = effectFrame;
}

// Passing null for either pointer clears the context. The values are copied, so the pointers need
// not outlive the call.
void partShipContextSet(const Matrix3* rotation, const Vector3* position, uint32_t hyperspaceColour)
{
    ship = rotation != nullptr && position != nullptr ? ShipContext{true, *rotation, *position, hyperspaceColour}
                                                      : ShipContext{};
}

// Saves lighting, ambient and, on the in-house library, fog around one type-specific draw. Returns
// the number of living particles, including those still waiting.
int32_t partRender(PartSystem* system)
{
    const int lighting = rndSetLighting(0);
    GLfloat ambient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glDll.glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient);
    DrawState state = {glCapMrx.inHouse != 0, false};
    if (state.inHouse) {
        state.fogWasOn = glDll.glIsEnabled(GL_FOG) != GL_FALSE;
    }
    // The first particle sets the lighting for the system; mesh particles with a texture then
    // choose their own.
    if (system->count > 0 && partParticles(system)[0].lighting != 0) {
        rndSetLighting(1);
    }
    int32_t living = 0;
    switch (system->type) {
    case PART_POINTS: living = pointsDraw(system, state); break;
    case PART_CUBES: living = cubesDraw(system, state); break;
    case PART_LINES: living = linesDraw(system, state); break;
    case PART_MESH: living = meshesDraw(system, state); break;
    case PART_BILLBOARD: living = billboardsDraw(system, state); break;
    // An unknown type draws nothing and counts no living particles, so the system is marked
    // inactive below.
    default: break;
    }
    if (state.inHouse) {
        if (state.fogWasOn) {
            glDll.glEnable(GL_FOG);
        } else {
            glDll.glDisable(GL_FOG);
        }
    }
    glDll.glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    // The flag is only ever cleared here, never set again.
    if (living == 0) {
        system->active = 0;
    }
    rndSetLighting(lighting);
    rndSetAdditiveBlend(0);
    return living;
}

// Runs when the cache is full and can also be called from outside. The GL context that created the
// names must be current. If the delete entry point is not loaded, the entries are forgotten
// without a GL call.
void partGreyTexturesFlush()
{
    for (int32_t i = 0; i < greyCount; ++i) {
        if (glDll.glDeleteTextures != nullptr) {
            glDll.glDeleteTextures(1, &greyTextures[i].name);
        }
    }
    greyCount = 0;
}

int32_t partGreyTextureCount()
{
    return greyCount;
}
