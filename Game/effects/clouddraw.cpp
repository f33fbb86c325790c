// Dust clouds' drawing: ball meshes and the cloud with its lightning.
#include "effects/clouddraw.h"

#include <GL/gl.h>

#include <algorithm>
#include <numeric>

#include "core/mainoptions.h"
#include "core/mem.h"
#include "core/rng.h"
#include "effects/cloud.h"
#include "effects/cloudbolt.h"
#include "render/clip.h"
#include "render/detail.h"
#include "render/glcap.h"
#include "render/gldll.h"
#include "render/rndstate.h"
#include "render/shade.h"

namespace {

// Builds ball meshes from a shared quarter-circle angle table, keeps five randomly jittered unit
// balls, and draws a cloud as one blended ball with its bolts on top. cloudMeshesBuild has to run
// first: until then cloudMeshOfLevel returns null and cloudBallDraw draws nothing. Each frame
// cloudLightningDraw tests visibility, takes its colour from cloudColorBrighten, picks a mesh by
// level and passes both to cloudBallDraw. The angle table, its built flag and the mesh array are
// the state shared by these steps.
constexpr int CLOUD_STREAM = 4;
constexpr float HALF_PI = 1.57079632679490f;
// The rendering device's second quirk word: flat shading for blended balls.
constexpr uint32_t DEVICE_FLAT_BLENDED_BALLS = 0x4;
// Sent as a pair around the ball's drawing, on the in-house renderer only.
constexpr uint32_t MRX_FEATURE_CLOUD_BEGIN = 0x4000;
constexpr uint32_t MRX_FEATURE_CLOUD_END = 0x4001;

// cos and sin of m x (pi/2) / i for 0 <= m <= i <= 5; equal fractions share
// one entry's bits.
struct Angle {
    float cosine;
    float sine;
};
// Indexed [i][m]. Row 0 and the entries with m > i are never filled, so lookups need i >= 1 and m
// <= i.
Angle angles[CLOUD_BALL_LEVELS + 1][CLOUD_BALL_LEVELS + 1];
bool anglesBuilt = false;

void cloudAngleTableBuild()
{
    // Rows must go upwards, since a reducible fraction copies from a lower row that is already
    // filled. For i = 4, m = 2 the gcd is 2, so the entry is taken from angles[2][1], the same 45
    // degrees.
    for (int32_t i = 1; i <= CLOUD_BALL_LEVELS; ++i) {
        for (int32_t m = 0; m <= i; ++m) {
            const int32_t g = std::gcd(m, i);
            if (g > 1 || m == 0) {
                const int32_t ri = m == 0 ? 1 : i / g;
                const int32_t rm = m == 0 ? 0 : m / g;
                if (ri < i) {
                    angles[i][m] = angles[ri][rm];
                    continue;
                }
            }
            mathSinCosOf(static_cast<float>(m) * HALF_PI / static_cast<float>(i), &angles[i][m].sine,
                         &angles[i][m].cosine);
        }
    }
    anglesBuilt = true;
}

// The azimuth of the m-th vertex of a ring of 4j: quadrant by quadrant.
Angle azimuth(int32_t j, int32_t m)
{
    // j must be at least 1, as it divides here. Vertex 7 of the ring with j = 3 lies in quadrant 7
    // / 3 = 2 with remainder 1: 30 degrees turned by 180, which is 210.
    const Angle a = angles[j][m % j];
    switch ((m / j) & 3) {
    case 0: return a;
    case 1: return {-a.sine, a.cosine};
    case 2: return {-a.cosine, -a.sine};
    default: return {a.sine, -a.cosine};
    }
}

// Level n sits at index n - 1. A null vertices pointer marks a level that is not built.
CloudBallMesh meshes[CLOUD_BALL_LEVELS];

// Numbers the vertices of a ball of level n ring by ring from the north pole. For n = 2 the ring
// sizes are 1, 4, 8, 4, 1 and their first indices 0, 1, 5, 13, 17.
struct Rings {
    int32_t n;
    // Ring r (0 the north pole, 2n the south pole): its vertex count and first index.
    int32_t size(int32_t r) const { return r == 0 || r == 2 * n ? 1 : 4 * std::min(r, 2 * n - r); }
    int32_t start(int32_t r) const
    {
        int32_t s = 0;
        for (int32_t i = 0; i < r; ++i) {
            s += size(i);
        }
        return s;
    }
    // The modulo closes the ring, so the vertex after the last is the first again. At a pole,
    // whose size is 1, every m gives the single vertex.
    int32_t index(int32_t r, int32_t m) const { return start(r) + m % size(r); }
};

} // namespace

// The returned mesh owns two blocks, to be given back with cloudBallFree. The angle table is built
// on demand, so this also works before cloudMeshesBuild.
CloudBallMesh cloudBallBuild(float a, float b, float c, int32_t n)
{
    CloudBallMesh mesh{};
    if (n < 1 || n > CLOUD_BALL_LEVELS || a <= 0.0f || b <= 0.0f || c <= 0.0f) {
        return mesh;
    }
    if (!anglesBuilt) {
        cloudAngleTableBuild();
    }
    const Rings rings{n};
    // Both counts must match exactly what the loops below write, because the writes are not
    // bounds-checked. Level 5 gives 102 vertices and 200 triangles.
    mesh.vertexCount = 4 * n * n + 2;
    mesh.triangleCount = 8 * n * n;
    mesh.vertices =
        static_cast<CloudBallVertex*>(memAlloc(sizeof(CloudBallVertex) * static_cast<size_t>(mesh.vertexCount), 0));
    mesh.triangles = static_cast<int32_t*>(memAlloc(sizeof(int32_t) * 3 * static_cast<size_t>(mesh.triangleCount), 0));
    int32_t v = 0;
    for (int32_t r = 0; r <= 2 * n; ++r) {
        const int32_t fromPole = std::min(r, 2 * n - r);
        // The angle is measured from the nearer pole and the southern half only flips the cosine.
        // With n = 2, ring 3 uses 45 degrees with a negated cosine, which is 135.
        const Angle polar = angles[n][fromPole];
        const float cosTheta = r <= n ? polar.cosine : -polar.cosine;
        const float sinTheta = polar.sine;
        for (int32_t m = 0; m < rings.size(r); ++m) {
            // A pole has no azimuth, and azimuth() would divide by zero for it.
            const Angle phi = fromPole == 0 ? Angle{1.0f, 0.0f} : azimuth(fromPole, m);
            CloudBallVertex& vertex = mesh.vertices[v++];
            vertex.position = {a * sinTheta * phi.cosine, b * sinTheta * phi.sine, c * cosTheta};
            // The normal is the ellipsoid's surface gradient, so it points along the position only
            // when the three radii are equal.
            vertex.normal = {vertex.position.x / (a * a), vertex.position.y / (b * b), vertex.position.z / (c * c)};
            vecUnitize(&vertex.normal);
        }
    }
    int32_t* t = mesh.triangles;
    const auto triangle = [&t](int32_t p, int32_t q, int32_t s) {
        t[0] = p;
        t[1] = q;
        t[2] = s;
        t += 3;
    };
    // Each band between a ring and the next one towards its pole, quadrant by
    // quadrant, wound outwards.
    for (int32_t d = 1; d <= n; ++d) {
        for (int32_t half = 0; half < 2; ++half) {
            // At d = n both halves use ring n as their outer ring, so the equator's vertices are
            // shared and the halves join without a gap.
            const int32_t outer = half == 0 ? d : 2 * n - d;
            const int32_t inner = half == 0 ? d - 1 : 2 * n - d + 1;
            for (int32_t q = 0; q < 4; ++q) {
                for (int32_t k = 0; k < d; ++k) {
                    const int32_t p0 = rings.index(outer, q * d + k);
                    const int32_t p1 = rings.index(outer, q * d + k + 1);
                    const int32_t i0 = rings.index(inner, q * (d - 1) + k);
                    // The southern half mirrors the northern one, which reverses the winding;
                    // swapping two corners keeps its faces turned outwards.
                    half == 0 ? triangle(p0, p1, i0) : triangle(p1, p0, i0);
                }
                // Fills the gaps between the triangles above with d - 1 inverted ones per
                // quadrant. The band at a pole (d = 1) has none.
                for (int32_t k = 0; k + 1 < d; ++k) {
                    const int32_t i0 = rings.index(inner, q * (d - 1) + k);
                    const int32_t i1 = rings.index(inner, q * (d - 1) + k + 1);
                    const int32_t p1 = rings.index(outer, q * d + k + 1);
                    half == 0 ? triangle(i0, p1, i1) : triangle(p1, i0, i1);
                }
            }
        }
    }
    return mesh;
}

void cloudBallFree(CloudBallMesh* mesh)
{
    memRelease(mesh->vertices);
    memRelease(mesh->triangles);
    *mesh = {};
}

// Triangles share vertices by index, so moving a position bends the ball without opening seams.
void cloudBallJitter(CloudBallMesh* mesh)
{
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        // Takes two numbers per vertex, even when the offset is 0: a size of 0 to 9 steps, then a
        // sign. The five balls together have 230 vertices and use 460 draws.
        float g = static_cast<float>(rngNext(CLOUD_STREAM) % 10u) * DUSTCLOUD_RAN_MULTIPLIER;
        if ((rngNext(CLOUD_STREAM) & 1u) != 0) {
            g = -g;
        }
        Vector3& p = mesh->vertices[i].position;
        p = {p.x + g, p.y + g, p.z + g};
    }
}

void cloudMeshesBuild()
{
    cloudAngleTableBuild();
    // The order of levels decides which random numbers each ball receives. The records are
    // overwritten without being released, so cloudMeshesFree belongs between two builds.
    for (int32_t n = CLOUD_BALL_LEVELS; n >= 1; --n) {
        meshes[n - 1] = cloudBallBuild(1.0f, 1.0f, 1.0f, n);
        cloudBallJitter(&meshes[n - 1]);
    }
}

void cloudMeshesFree()
{
    for (CloudBallMesh& mesh : meshes) {
        if (mesh.vertices != nullptr) {
            cloudBallFree(&mesh);
        }
    }
    anglesBuilt = false;
}

const CloudBallMesh* cloudMeshOfLevel(int32_t n)
{
    return n >= 1 && n <= CLOUD_BALL_LEVELS && meshes[n - 1].vertices != nullptr ? &meshes[n - 1] : nullptr;
}

void cloudBallDraw(const CloudBallMesh* mesh, float scale, const uint8_t colour[4])
{
    if (mesh == nullptr) {
        return;
    }
    detailPolysAdd(mesh->triangleCount / 2);
    const auto scaled = [scale](const Vector3& p) { return Vector3{p.x * scale, p.y * scale, p.z * scale}; };
    // This path sends no colour and ignores the colour argument; the current GL colour set by the
    // caller applies.
    if (glCapMrx.inHouse) {
        glDll.glShadeModel(GL_SMOOTH);
        glDll.glBegin(GL_TRIANGLES);
        for (int32_t i = 0; i < 3 * mesh->triangleCount; ++i) {
            const CloudBallVertex& v = mesh->vertices[mesh->triangles[i]];
            const Vector3 p = scaled(v.position);
            glDll.glNormal3fv(&v.normal.x);
            glDll.glVertex3f(p.x, p.y, p.z);
        }
        glDll.glEnd();
        return;
    }
    // Light is worked into the vertex colours below, so GL lighting must be off or it would be
    // applied twice. The returned state is put back at the end.
    const int lighting = rndSetLighting(0);
    float modelview[16];
    float inverse[16];
    // State has to be read before glBegin, since GL allows no queries between glBegin and glEnd.
    glDll.glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    shadeMatrixInvert(inverse, modelview);
    const bool flat = (mainRendererCaps2 & DEVICE_FLAT_BLENDED_BALLS) != 0 && glDll.glIsEnabled(GL_BLEND);
    glDll.glShadeModel(flat ? GL_FLAT : GL_SMOOTH);
    glDll.glBegin(GL_TRIANGLES);
    for (int32_t i = 0; i < 3 * mesh->triangleCount; ++i) {
        const CloudBallVertex& v = mesh->vertices[mesh->triangles[i]];
        const Vector3 p = scaled(v.position);
        uint8_t lit[4] = {colour[0], colour[1], colour[2], colour[3]};
        shadeVerticesLit(0, 0, &p, &v.normal, lit, modelview, inverse);
        glDll.glNormal3fv(&v.normal.x);
        glDll.glColor4ub(lit[0], lit[1], lit[2], lit[3]);
        glDll.glVertex3f(p.x, p.y, p.z);
    }
    glDll.glEnd();
    rndSetLighting(lighting);
}

uint32_t cloudColorBrighten(const CloudLook* look)
{
    const bool holdsBolt = look->bolts[0] != 0 || look->bolts[1] != 0 || look->bolts[2] != 0;
    if (!holdsBolt) {
        return look->colour;
    }
    // The full brightening is reached at a charge of 0.5; a charge of 0.25 gives half of it.
    const float k = std::min(2.0f * look->charge, 1.0f);
    const auto add = static_cast<uint32_t>(static_cast<int32_t>(k * static_cast<float>(CLOUD_LIGHTNING_BRIGHTEN)));
    uint32_t colour = look->colour & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        // Each channel stops at 255, so no carry spills into the next one: 240 plus 32 becomes
        // 255, not 272. The alpha byte is left as it was.
        colour |= std::min((look->colour >> shift & 0xFFu) + add, 255u) << shift;
    }
    return colour;
}

void cloudLightningDraw(const CloudLook* look, int32_t detail)
{
    const bool fog = glDll.glIsEnabled(GL_FOG) != 0;
    if (fog) {
        glDll.glDisable(GL_FOG);
    }
    const float r = look->radius * look->scale;
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    // A non-zero result from either test counts as out of view here, clipBoxVisible included
    // despite its name. Only fog has been changed so far, so the early exit restores nothing else.
    const bool outside = (glCapMrx.inHouse && glCapMrx.mrxIsClipped(origin, r, r, r) != 0) ||
                         clipBoxVisible({-r, -r, -r}, 2.0f * r, 2.0f * r, 2.0f * r) != 0;
    if (outside) {
        if (fog) {
            glDll.glEnable(GL_FOG);
        }
        return;
    }
    const bool stipple = glDll.glIsEnabled(GL_POLYGON_STIPPLE) != 0;
    glDll.glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
    rndSetTexturing(0);
    if (glCapMrx.inHouse) {
        glCapMrx.mrxFeature(MRX_FEATURE_CLOUD_BEGIN);
        glDll.glShadeModel(stipple ? GL_FLAT : GL_SMOOTH);
    } else {
        glDll.glShadeModel(GL_SMOOTH);
    }
    glDll.glEnable(GL_BLEND);
    rndSetAdditiveBlend(0);
    // Without depth writes the ball cannot hide the bolts that are drawn after it inside its
    // volume.
    glDll.glDepthMask(GL_FALSE);
    const bool fast = glCapIsFast(GL_BLEND) != 0;
    const uint32_t colour = cloudColorBrighten(look);
    const uint8_t bytes[4] = {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
                              static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(fast || stipple ? 127 : 192)};
    glDll.glColor4ub(bytes[0], bytes[1], bytes[2], bytes[3]);
    // Level 3 (72 triangles) is used only with fast blending and detail 0 to 2, otherwise level 2
    // (32 triangles). The balls have unit radius, so r is the scale.
    cloudBallDraw(cloudMeshOfLevel(fast && detail >= 0 && detail <= 2 ? 3 : 2), r, bytes);
    glDll.glDisable(GL_BLEND);
    if (glCapMrx.inHouse) {
        glCapMrx.mrxFeature(MRX_FEATURE_CLOUD_END);
    }
    rndSetLighting(0);
    rndSetAdditiveBlend(1);
    for (uint8_t index : look->bolts) {
        if (const CloudBolt* bolt = cloudBoltFromIndex(index)) {
            cloudBoltSegmentDraw(bolt->start, bolt->end, cloudBoltDepth(cloudBoltLength(bolt)), detail,
                                 cloudBoltSideVector(bolt, cloudModelEye()));
        }
    }
    // These are fixed values, not the caller's saved ones; fog alone returns to what it was on
    // entry.
    glDll.glDepthMask(GL_TRUE);
    rndSetLighting(1);
    rndSetAdditiveBlend(0);
    if (fog) {
        glDll.glEnable(GL_FOG);
    }
}
