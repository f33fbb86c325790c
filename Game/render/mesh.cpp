// Meshes: the ".geo" reader, team-coloured material textures, re-colouring
// and the texture-coordinate adjustments.
//
// Mesh file, little-endian; every offset is absolute from the start of the
// file, 0 meaning "none" where a field is optional.
//
//   header, 68 bytes:
//     0  8  magic "TMQ99ba" and a zero byte (a mismatch only disables the
//           sub-texel offsets)
//     12 4  offset of an auxiliary block (not read)
//     24 4  i32 public material count      28 4  i32 local material count
//     32 4  offset of the object array     36 4  offset of the material array
//     40 4  i32 object count               (8-12, 16-24, 44-68 not read)
//   object, 112 bytes, object k at object array + 112 k:
//     0  4  offset of the name             8  4  i32 vertex count
//     20 4  i32 polygon count              24 4  offset of the vertices
//     28 4  offset of the normals          32 4  offset of the polygons
//     36 4  offset of a further object link (kept, not followed)
//     40 4  offset of the first child      44 4  offset of the next sibling
//     48 64 local matrix, 16 floats column by column
//     (4-8 and 12-20 not read; links point at object records)
//   vertex, 16 bytes: float x, y, z; i32 normal index
//   normal, 16 bytes: float x, y, z; 4 bytes not read
//   polygon, 40 bytes: i32 face normal index; u16 corners 0, 1, 2; u16
//     material number; floats u0, v0, u1, v1, u2, v2; u16 nudge bits; u8
//     kind; u8 texture size exponents
//   material, 32 bytes, public then local ones:
//     0  4  offset of the name             4  3  ambient red, green, blue
//     8  3  diffuse red, green, blue       20 4  offset of the texture name
//     24 2  u16 flags (0x02 smooth, 0x08 two-sided, 0x40 self-lit)
//     (12-20, 26-32 not read)
//   names are zero-terminated texts inside the file.
//
// The file gives no normal count: a normal array holds as many normals as
// its object's vertices and polygons refer to, and must lie in the file.
// Every count, offset and index is checked before the records are built;
// the object links must form a tree from the first object (each object
// reached at most once).
#include "render/mesh.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <strings.h>
#include <vector>

#include "core/calllog.h"
#include "core/crc32.h"
#include "core/debug.h"
#include "core/file.h"
#include "core/lebytes.h"
#include "core/mem.h"
#include "render/lod.h"
#include "render/teamcolor.h"
#include "universe/otherstatics.h"
#include "universe/shipstatics.h"
#include "universe/type.h"
#include "universe/univ.h"

namespace {

// Checks the bytes of a mesh file, builds them into one heap block whose records point at one
// another, and then looks after that block: textures, team colours, texture coordinates and node
// searches. Loading runs from meshLoad through meshLoadTry to meshParse, after which the textured
// materials are registered with the mesh as owner. The path stored in the mesh later yields both
// the texture directory and the team colour flags. Flattening, counting and the matrix walk visit
// objects in one shared order, object then children then next sibling, so a position in the
// flattened array identifies a node.
constexpr size_t HEADER_SIZE = 68;
constexpr size_t OBJECT_SIZE = 112;
constexpr size_t VERTEX_SIZE = 16;
constexpr size_t NORMAL_SIZE = 16;
constexpr size_t POLYGON_SIZE = 40;
constexpr size_t MATERIAL_SIZE = 32;
constexpr char MAGIC[8] = {'T', 'M', 'Q', '9', '9', 'b', 'a', '\0'};
constexpr size_t PATH_CAPACITY = 256;

// A view of the file's bytes plus the caller's buffer for the fault text. The number readers check
// nothing themselves, so a range has to be proved with fits or the header size test before it is
// read.
struct Reader {
    const uint8_t* bytes;
    size_t size;
    char* why;
    size_t whyCapacity;

    uint32_t u32(size_t at) const { return lebytesU32(bytes + at); }
    int32_t i32(size_t at) const { return int32_t(u32(at)); }
    uint16_t u16(size_t at) const { return lebytesU16(bytes + at); }
    float f32(size_t at) const { return lebytesF32(bytes + at); }
    // The arguments are widened to long long, so every format passed here must use %lld. The
    // result is false so that a check can return it directly; a long message is cut to the buffer.
    bool fail(const char* format, long long a = 0, long long b = 0) const
    {
        std::snprintf(why, whyCapacity, format, a, b);
        return false;
    }
    // An array of count records of size bytes at offset lies in the file.
    bool fits(uint32_t offset, int64_t count, size_t recordSize) const
    {
        // The sum is made in 64 bits, so a large 32-bit offset cannot wrap round and pass. Three
        // vertices at offset 1000 need 1000 + 3 * 16 = 1048 bytes of file. An empty array passes
        // with any offset, as nothing will be read from it. Callers rule out negative counts
        // first, since the cast would turn them into huge ones.
        return count == 0 || (offset != 0 && uint64_t(offset) + uint64_t(count) * recordSize <= size);
    }
    // A zero-terminated text at offset; its length.
    bool text(uint32_t offset, size_t* length) const
    {
        if (offset >= size) {
            return false;
        }
        // The search stops at the end of the file, so a name that runs to the last byte without a
        // zero is refused instead of being read past the buffer.
        const void* end = std::memchr(bytes + offset, 0, size - offset);
        if (!end) {
            return false;
        }
        *length = size_t(static_cast<const uint8_t*>(end) - (bytes + offset));
        return true;
    }
};

// What the check pass learns of an object for the build pass.
struct ObjectPlan {
    // Without the closing zero; the build pass reuses it so that the name is not measured again.
    size_t nameLength;
    // One more than the highest normal index used, since the file states no count.
    int32_t nNormals;
    int32_t child, sibling, link; // object numbers, -1 none
};

// Rounds up to a multiple of 16: 0 stays 0, 17 becomes 32 and 32 stays 32. The check pass and
// Carver::take both use it, which keeps the space counted equal to the space consumed.
size_t align16(size_t n)
{
    return (n + 15) & ~size_t(15);
}

// The object number of a link offset, -1 for none; false when the offset is
// not an object record.
bool objectLink(uint32_t offset, uint32_t arrayOffset, int32_t count, int32_t* number)
{
    if (offset == 0) {
        *number = -1;
        return true;
    }
    // The lower bound is tested first because the unsigned subtraction would wrap below it. With
    // the array at 68, a link of 292 is 224 bytes in and gives object 2; 300 falls inside a record
    // and is refused, and so is 292 when the mesh has two objects.
    if (offset < arrayOffset || (offset - arrayOffset) % OBJECT_SIZE != 0 ||
        (offset - arrayOffset) / OBJECT_SIZE >= uint32_t(count)) {
        return false;
    }
    *number = int32_t((offset - arrayOffset) / OBJECT_SIZE);
    return true;
}

// Every object reached at most once from the first through child and
// sibling links.
bool hierarchyIsTree(const std::vector<ObjectPlan>& plans)
{
    // Uses its own stack, so a long chain of links does not deepen the call stack here. Meeting an
    // object twice means a cycle or a shared child. The recursive walks further down depend on
    // this test to end, and the flattened array depends on it to fit in nObjects entries. Objects
    // that no link reaches are accepted.
    std::vector<uint8_t> seen(plans.size(), 0);
    std::vector<int32_t> pending;
    if (!plans.empty()) {
        pending.push_back(0);
    }
    while (!pending.empty()) {
        const int32_t k = pending.back();
        pending.pop_back();
        if (seen[size_t(k)]) {
            return false;
        }
        seen[size_t(k)] = 1;
        for (int32_t next : {plans[size_t(k)].child, plans[size_t(k)].sibling}) {
            if (next >= 0) {
                pending.push_back(next);
            }
        }
    }
    return true;
}

// Hands out consecutive pieces of a block without checking its end. The pieces taken must
// therefore add up to what the check pass counted; a new array in the build pass needs a matching
// term in blockSize.
struct Carver {
    uint8_t* at;
    template <typename T>
    T* take(size_t count)
    {
        T* p = reinterpret_cast<T*>(at);
        // Advancing in steps of 16 keeps the next record array as well aligned as the block's
        // start.
        at += align16(count * sizeof(T));
        return p;
    }
    char* text(const char* source, size_t length)
    {
        char* p = reinterpret_cast<char*>(at);
        std::memcpy(p, source, length);
        p[length] = '\0';
        // Texts are packed without padding, so after the first text the position is no longer
        // aligned and take must not be called again.
        at += length + 1;
        return p;
    }
    char* text(const Reader& r, uint32_t offset, size_t length)
    {
        return text(reinterpret_cast<const char*>(r.bytes + offset), length);
    }
};

} // namespace

void meshInit()
{
    CALL_TRACE();
}

void meshClose()
{
    CALL_TRACE();
}

MeshData* meshParse(const uint8_t* bytes, size_t size, const char* path, char* why, size_t whyCapacity)
{
    const Reader r{bytes, size, why, whyCapacity};
    // Comes before the header fields are read, because the readers do no range test.
    if (size < HEADER_SIZE) {
        r.fail("file of %lld bytes is shorter than the header", (long long)size);
        return nullptr;
    }
    const int32_t nPublic = r.i32(24), nLocal = r.i32(28), nObjects = r.i32(40);
    const uint32_t objectOffset = r.u32(32), materialOffset = r.u32(36);
    // Added in 64 bits, as two large 32-bit counts could overflow. Each count is also tested for a
    // negative value on its own, since -1 and 5 would add up to a plausible 4.
    const int64_t nMaterials = int64_t(nPublic) + nLocal;
    if (nPublic < 0 || nLocal < 0 || nMaterials > 0xFFFF || !r.fits(materialOffset, nMaterials, MATERIAL_SIZE)) {
        r.fail("material counts %lld and %lld do not fit the file", nPublic, nLocal);
        return nullptr;
    }
    if (nObjects < 0 || nObjects > MESH_OBJECTS_MAX || !r.fits(objectOffset, nObjects, OBJECT_SIZE)) {
        r.fail("object count %lld does not fit the file (at most %lld)", nObjects, MESH_OBJECTS_MAX);
        return nullptr;
    }

    // Check pass: every count, offset and index, and the space to build.
    size_t blockSize = align16(sizeof(MeshData)) + align16(size_t(nObjects) * sizeof(MeshObject)) +
                       align16(size_t(nMaterials) * sizeof(MeshMaterial));
    // Counted apart from the records because texts get no padding. The path is copied into the
    // block too, hence its length plus the zero.
    size_t textSize = std::strlen(path) + 1;
    std::vector<ObjectPlan> plans(static_cast<size_t>(nObjects));
    for (int32_t k = 0; k < nObjects; ++k) {
        const size_t o = objectOffset + OBJECT_SIZE * size_t(k);
        ObjectPlan& plan = plans[size_t(k)];
        const uint32_t nameOffset = r.u32(o);
        plan.nameLength = 0;
        // An offset of 0 is an unnamed object: it adds nothing to the text space and ends up with
        // a null name.
        if (nameOffset != 0 && !r.text(nameOffset, &plan.nameLength)) {
            r.fail("object %lld: name outside the file", k);
            return nullptr;
        }
        textSize += nameOffset != 0 ? plan.nameLength + 1 : 0;
        const int32_t nVertices = r.i32(o + 8), nPolygons = r.i32(o + 20);
        const uint32_t vertexOffset = r.u32(o + 24), normalOffset = r.u32(o + 28), polygonOffset = r.u32(o + 32);
        if (nVertices < 0 || !r.fits(vertexOffset, nVertices, VERTEX_SIZE)) {
            r.fail("object %lld: vertex count %lld does not fit the file", k, nVertices);
            return nullptr;
        }
        if (nPolygons < 0 || !r.fits(polygonOffset, nPolygons, POLYGON_SIZE)) {
            r.fail("object %lld: polygon count %lld does not fit the file", k, nPolygons);
            return nullptr;
        }
        // Starting at -1 makes an object without vertices and polygons need -1 + 1 = 0 normals,
        // which fits accepts. If the highest index seen is 7, eight normals or 128 bytes must lie
        // in the file.
        int64_t highestNormal = -1;
        for (int32_t v = 0; v < nVertices; ++v) {
            const int32_t n = r.i32(vertexOffset + VERTEX_SIZE * size_t(v) + 12);
            if (n < 0) {
                r.fail("object %lld: vertex %lld has a negative normal index", k, v);
                return nullptr;
            }
            highestNormal = n > highestNormal ? n : highestNormal;
        }
        for (int32_t p = 0; p < nPolygons; ++p) {
            const size_t at = polygonOffset + POLYGON_SIZE * size_t(p);
            const int32_t n = r.i32(at);
            if (n < 0) {
                r.fail("object %lld: polygon %lld has a negative normal index", k, p);
                return nullptr;
            }
            highestNormal = n > highestNormal ? n : highestNormal;
            for (size_t c = 0; c < 3; ++c) {
                // Corners are numbered within their own object, so the limit is this object's
                // vertex count and not a total for the mesh.
                if (r.u16(at + 4 + 2 * c) >= nVertices) {
                    r.fail("object %lld: polygon %lld names a vertex beyond the object's", k, p);
                    return nullptr;
                }
            }
            // Public and local materials share one numbering, public first. Later code such as
            // meshObjectUVScale indexes the material array with this number and does not test it
            // again.
            if (r.u16(at + 10) >= nMaterials) {
                r.fail("object %lld: polygon %lld names a material beyond the mesh's", k, p);
                return nullptr;
            }
        }
        // Has to follow both loops, since vertices and polygons alike can raise the highest index.
        if (!r.fits(normalOffset, highestNormal + 1, NORMAL_SIZE)) {
            r.fail("object %lld: the normals referred to (%lld) do not fit the file", k, highestNormal + 1);
            return nullptr;
        }
        plan.nNormals = int32_t(highestNormal + 1);
        // Proves just that each link names a record. Whether the links loop back is decided after
        // this loop, once all plans are filled.
        if (!objectLink(r.u32(o + 36), objectOffset, nObjects, &plan.link) ||
            !objectLink(r.u32(o + 40), objectOffset, nObjects, &plan.child) ||
            !objectLink(r.u32(o + 44), objectOffset, nObjects, &plan.sibling)) {
            r.fail("object %lld: a link is not an object record", k);
            return nullptr;
        }
        // These three terms mirror the three take calls per object in the build pass, with the
        // same counts and the same rounding.
        blockSize += align16(size_t(nVertices) * sizeof(MeshVertex)) +
                     align16(size_t(plan.nNormals) * sizeof(MeshNormal)) +
                     align16(size_t(nPolygons) * sizeof(MeshPolygon));
    }
    if (!hierarchyIsTree(plans)) {
        r.fail("the object links do not form a tree");
        return nullptr;
    }
    // Each material can bring two texts, its name and its texture name; each is measured here and
    // copied in the build pass.
    for (int64_t m = 0; m < nMaterials; ++m) {
        const size_t at = materialOffset + MATERIAL_SIZE * size_t(m);
        for (uint32_t offset : {r.u32(at), r.u32(at + 20)}) {
            size_t length = 0;
            if (offset != 0 && !r.text(offset, &length)) {
                r.fail("material %lld: name outside the file", m);
                return nullptr;
            }
            textSize += offset != 0 ? length + 1 : 0;
        }
    }

    // Build pass: one block, records first, texts last.
    auto* block = static_cast<uint8_t*>(memAlloc(blockSize + textSize, MEM_FROM_TOP));
    // From here on nothing can fail: the offsets, counts and indices read below were proved by the
    // check pass, which is why the file is read again without tests.
    Carver carve{block};
    auto* mesh = carve.take<MeshData>(1);
    // The comparison covers all 8 bytes, including the zero. MESH_NUDGE_NEVER makes meshUVNudgeSet
    // return at once for this mesh.
    mesh->nudgeState = std::memcmp(bytes, MAGIC, sizeof MAGIC) == 0 ? MESH_NUDGE_OFF : MESH_NUDGE_NEVER;
    mesh->nPublicMaterials = nPublic;
    mesh->nLocalMaterials = nLocal;
    mesh->nObjects = nObjects;
    mesh->objects = carve.take<MeshObject>(size_t(nObjects));
    mesh->materials = carve.take<MeshMaterial>(size_t(nMaterials));
    for (int32_t k = 0; k < nObjects; ++k) {
        const size_t o = objectOffset + OBJECT_SIZE * size_t(k);
        const ObjectPlan& plan = plans[size_t(k)];
        MeshObject& object = mesh->objects[k];
        object.index = k;
        object.nVertices = r.i32(o + 8);
        object.nPolygons = r.i32(o + 20);
        object.nNormals = plan.nNormals;
        object.vertices = carve.take<MeshVertex>(size_t(object.nVertices));
        object.normals = carve.take<MeshNormal>(size_t(object.nNormals));
        object.polygons = carve.take<MeshPolygon>(size_t(object.nPolygons));
        // The whole object array has already been taken, so a link may point at an object that is
        // filled in a later turn of the loop.
        object.link = plan.link >= 0 ? &mesh->objects[plan.link] : nullptr;
        object.child = plan.child >= 0 ? &mesh->objects[plan.child] : nullptr;
        object.sibling = plan.sibling >= 0 ? &mesh->objects[plan.sibling] : nullptr;
        // Copies the floats in file order through one pointer, so Matrix4 must hold its 16
        // elements consecutively from m11, column by column.
        float* m = &object.localMatrix.m11;
        for (size_t i = 0; i < 16; ++i) {
            m[i] = r.f32(o + 48 + 4 * i);
        }
        for (int32_t v = 0; v < object.nVertices; ++v) {
            const size_t at = r.u32(o + 24) + VERTEX_SIZE * size_t(v);
            object.vertices[v] = {r.f32(at), r.f32(at + 4), r.f32(at + 8), r.i32(at + 12)};
        }
        for (int32_t n = 0; n < object.nNormals; ++n) {
            const size_t at = r.u32(o + 28) + NORMAL_SIZE * size_t(n);
            object.normals[n] = {r.f32(at), r.f32(at + 4), r.f32(at + 8), 0};
        }
        for (int32_t p = 0; p < object.nPolygons; ++p) {
            const size_t at = r.u32(o + 32) + POLYGON_SIZE * size_t(p);
            MeshPolygon& polygon = object.polygons[p];
            polygon.iFaceNormal = r.i32(at);
            polygon.iV0 = r.u16(at + 4);
            polygon.iV1 = r.u16(at + 6);
            polygon.iV2 = r.u16(at + 8);
            polygon.iMaterial = r.u16(at + 10);
            // Treats s0, t0, s1, t1, s2, t2 as six consecutive floats; the nudge and scale
            // functions below rely on the same order in MeshPolygon.
            float* uv = &polygon.s0;
            for (size_t i = 0; i < 6; ++i) {
                uv[i] = r.f32(at + 12 + 4 * i);
            }
            polygon.nudgeFlags = r.u16(at + 36);
            polygon.kind = bytes[at + 38];
            polygon.sizeExponents = bytes[at + 39];
        }
    }
    for (int64_t m = 0; m < nMaterials; ++m) {
        const size_t at = materialOffset + MATERIAL_SIZE * size_t(m);
        MeshMaterial& material = mesh->materials[m];
        std::memcpy(material.ambient, bytes + at + 4, 3);
        std::memcpy(material.diffuse, bytes + at + 8, 3);
        material.flags = r.u16(at + 24);
        // Parsing touches no texture. A material stays unregistered, with null handles, until
        // materialRegister succeeds, and meshFree skips it in that state.
        material.registered = 0;
        material.handles = nullptr;
    }
    // Texts.
    for (int32_t k = 0; k < nObjects; ++k) {
        const uint32_t nameOffset = r.u32(objectOffset + OBJECT_SIZE * size_t(k));
        MeshObject& object = mesh->objects[k];
        object.name = nameOffset != 0 ? carve.text(r, nameOffset, plans[size_t(k)].nameLength) : nullptr;
        // The low 16 bits of the name's CRC-32, the same kind of check that MadChannel carries; an
        // unnamed object gets 0.
        object.nameCheck = object.name ? crc32Low16(object.name, std::strlen(object.name)) : 0;
    }
    for (int64_t m = 0; m < nMaterials; ++m) {
        const size_t at = materialOffset + MATERIAL_SIZE * size_t(m);
        const char** fields[2] = {&mesh->materials[m].name, &mesh->materials[m].textureName};
        const uint32_t offsets[2] = {r.u32(at), r.u32(at + 20)};
        for (size_t i = 0; i < 2; ++i) {
            size_t length = 0;
            *fields[i] = offsets[i] != 0 && r.text(offsets[i], &length) ? carve.text(r, offsets[i], length) : nullptr;
        }
    }
    mesh->fileName = carve.text(path, std::strlen(path));
    return mesh;
}

// The texture path of a textured material.
static void materialTexturePath(const MeshData* mesh, const MeshMaterial& material, char* out)
{
    meshTexturePathBuild(out, PATH_CAPACITY, mesh->fileName, material.textureName);
}

// A null result, which meshMaterialsRegister gives when no player is flagged, leaves the material
// unregistered. meshRecolor then tries again on a later call.
static void materialRegister(MeshData* mesh, MeshMaterial& material)
{
    char texturePath[PATH_CAPACITY];
    materialTexturePath(mesh, material, texturePath);
    material.handles = meshMaterialsRegister(texturePath, mesh);
    material.registered = material.handles != nullptr;
}

// Returns null with the fault in why when the bytes do not parse. If an alternate file exists it
// is loaded in place of the named one, and the mesh records the path really used.
MeshData* meshLoadTry(const char* path, char* why, size_t whyCapacity)
{
    char alternate[PATH_CAPACITY];
    const char* chosen = path;
    if (meshPathAlternateExists(path)) {
        meshPathAlternate(alternate, sizeof alternate, path);
        chosen = alternate;
    }
    void* bytes = nullptr;
    const int32_t size = fileLoadAlloc(chosen, &bytes, 0);
    MeshData* mesh = meshParse(static_cast<const uint8_t*>(bytes), size_t(size), chosen, why, whyCapacity);
    // The mesh holds copies of everything it needs, texts included, so the file's bytes can go
    // whether or not parsing succeeded.
    memRelease(bytes);
    if (!mesh) {
        return nullptr;
    }
    const int32_t nMaterials = mesh->nPublicMaterials + mesh->nLocalMaterials;
    // Registration waits for the finished mesh because its address is passed as the owner of the
    // textures.
    for (int32_t m = 0; m < nMaterials; ++m) {
        if (mesh->materials[m].textureName) {
            materialRegister(mesh, mesh->materials[m]);
        }
    }
    return mesh;
}

MeshData* meshLoad(const char* path)
{
    char why[160];
    MeshData* mesh = meshLoadTry(path, why, sizeof why);
    if (!mesh) {
        debugFatalExitf(__FILE__, __LINE__, "meshLoad: bad mesh file %s: %s", path, why);
    }
    return mesh;
}

void meshFree(MeshData* mesh)
{
    if (!mesh) {
        return;
    }
    // The textures and handle arrays have to go first: the material records that lead to them lie
    // inside the block released at the end.
    const int32_t nMaterials = mesh->nPublicMaterials + mesh->nLocalMaterials;
    for (int32_t m = 0; m < nMaterials; ++m) {
        MeshMaterial& material = mesh->materials[m];
        if (!material.registered) {
            continue;
        }
        for (int32_t i = 0; i < TR_SCHEMES; ++i) {
            if (material.handles[i] != TR_INVALID_HANDLE) {
                trTextureRelease(material.handles[i]);
            }
        }
        // Each handle array is a separate allocation made by meshMaterialsRegister, not part of
        // the mesh's block.
        memRelease(material.handles);
    }
    memRelease(mesh);
}

// The text before the first backslash and between the first and the second;
// false without a second backslash.
static bool pathOwner(const char* path, char* first, char* second, size_t capacity)
{
    const char* one = std::strchr(path, '\\');
    const char* two = one ? std::strchr(one + 1, '\\') : nullptr;
    // The lengths must be below capacity to leave room for the zero, so a 64-byte buffer takes
    // names of up to 63 characters. "Derelicts\Wreck\a.geo" gives "Derelicts" and "Wreck"; forward
    // slashes do not count as separators.
    if (!two || size_t(one - path) >= capacity || size_t(two - one - 1) >= capacity) {
        return false;
    }
    std::memcpy(first, path, size_t(one - path));
    first[one - path] = '\0';
    std::memcpy(second, one + 1, size_t(two - one - 1));
    second[two - one - 1] = '\0';
    return true;
}

// Finds the flags, one per colour scheme, that tell which players need a coloured copy of the
// textures under this path. Null means no team colours: the path has no owner part, its first part
// is no known race, or its second part is not recognised. The last case also prints a warning.
const uint8_t* meshTeamColorInfo(const char* path)
{
    char first[64], second[64];
    if (!pathOwner(path, first, second, sizeof first)) {
        return nullptr;
    }
    if (strcasecmp(first, "Derelicts") == 0) {
        const int type = typeDerelictFromName(second);
        return type >= 0 && type < UNIV_DERELICT_TYPES ? derelictStatics[type].teamColor : nullptr;
    }
    const int race = typeRaceFromName(first);
    if (race < 0) {
        return nullptr;
    }
    const int type = typeShipTypeFromName(second);
    // A known ship type still has to belong to this race, which is bit number race in the type's
    // mask.
    if (type >= 0 && (univShipTypeRaceMask(type) & (1u << race))) {
        return univShipStatics(type, race)->teamColor;
    }
    // Missiles and mines are tried when the name is no ship type; their statics are indexed by
    // race, so the race must also lie within those shorter ranges.
    if (type < 0 && strcasecmp(second, "MISSILE") == 0 && race < UNIV_MISSILE_RACES) {
        return missileStatics[race].teamColor;
    }
    if (type < 0 && strcasecmp(second, "MINE") == 0 && race < UNIV_MINE_RACES) {
        return mineStatics[race].teamColor;
    }
    debugWarningPrintf(__FILE__, __LINE__, "Don't know how to team colorize '%s' for '%s'", second, first);
    return nullptr;
}

static const TextureColorInfo* playerColors(int32_t player)
{
    return &teamColorSchemes[player].textureColors;
}

// Returns a new array of TR_SCHEMES handles that the caller must release. Without team colour
// flags slot 0 holds the plain texture; with flags, slot i holds the texture in player i's
// colours, or the invalid handle if player i is not flagged.
TextureHandle* meshMaterialsRegister(const char* path, void* owner)
{
    TextureHandle slots[TR_SCHEMES];
    const uint8_t* flags = meshTeamColorInfo(path);
    if (!flags) {
        slots[0] = trRegisterName(path, nullptr, owner);
        for (int32_t i = 1; i < TR_SCHEMES; ++i) {
            slots[i] = TR_INVALID_HANDLE;
        }
    } else {
        bool any = false;
        for (int32_t i = 0; i < TR_SCHEMES; ++i) {
            slots[i] = flags[i] ? trRegisterName(path, playerColors(i), owner) : TR_INVALID_HANDLE;
            any = any || flags[i];
        }
        // With flags present but none set there is nothing to draw with, so no array is made and
        // the caller sees null.
        if (!any) {
            return nullptr;
        }
    }
    auto* block = static_cast<TextureHandle*>(memAlloc(sizeof slots, MEM_FROM_TOP));
    std::memcpy(block, slots, sizeof slots);
    return block;
}

// Re-colours one registered material's slots to the players' colours now.
static void materialRecolor(MeshMaterial& material, const uint8_t* flags, const char* texturePath, void* owner)
{
    TextureHandle* slots = material.handles;
    auto releaseAll = [&] {
        for (int32_t i = 0; i < TR_SCHEMES; ++i) {
            if (slots[i] != TR_INVALID_HANDLE) {
                trColorSchemeSet(slots[i]);
                slots[i] = TR_INVALID_HANDLE;
            }
        }
    };
    // A player whose colours already form another slot's scheme: start over.
    bool conflict = false;
    // Looks for a slot whose present scheme equals the new colours of a different flagged player.
    // If slot 0 still holds the scheme that player 1 is about to get, recolouring slot by slot
    // would mix the two up, so all slots are emptied and filled afresh. A slot that matches its
    // own player's colours is no conflict, hence k != i.
    for (int32_t i = 0; i < TR_SCHEMES && !conflict; ++i) {
        if (slots[i] == TR_INVALID_HANDLE) {
            continue;
        }
        for (int32_t k = 0; k < TR_SCHEMES && !conflict; ++k) {
            conflict = k != i && flags[k] &&
                       trColorSchemeFind(playerColors(k), trHandleIndex(slots[i])) == trHandleScheme(slots[i]);
        }
    }
    TextureHandle existing = TR_INVALID_HANDLE;
    if (conflict) {
        releaseAll();
    } else {
        for (int32_t i = 0; i < TR_SCHEMES; ++i) {
            if (slots[i] == TR_INVALID_HANDLE) {
                continue;
            }
            // Taken before the flag test, so even a slot that is emptied just below still supplies
            // the texture index for trColorSchemeReplace.
            if (existing == TR_INVALID_HANDLE) {
                existing = slots[i];
            }
            if (!flags[i]) {
                trColorSchemeSet(slots[i]);
                slots[i] = TR_INVALID_HANDLE;
            }
        }
    }
    // Three cases per flagged player: a filled slot is recoloured in place, an empty one gets a
    // scheme on the texture already known, and with no texture known it is registered by name.
    // After a conflict with players 0 and 1 flagged, slot 0 goes by name and slot 1 then builds on
    // slot 0's texture.
    for (int32_t k = 0; k < TR_SCHEMES; ++k) {
        if (!flags[k]) {
            continue;
        }
        if (slots[k] != TR_INVALID_HANDLE) {
            trColorSchemeRecolor(slots[k], playerColors(k));
        } else if (existing != TR_INVALID_HANDLE) {
            slots[k] = trColorSchemeReplace(trHandleIndex(existing), playerColors(k));
        } else {
            slots[k] = trRegisterName(texturePath, playerColors(k), owner);
            existing = slots[k];
        }
    }
}

void meshRecolor(MeshData* mesh)
{
    if (!mesh) {
        return;
    }
    const uint8_t* flags = meshTeamColorInfo(mesh->fileName);
    // Without flags the materials carry a plain texture that does not depend on player colours, so
    // there is nothing to redo.
    if (!flags) {
        return;
    }
    const int32_t nMaterials = mesh->nPublicMaterials + mesh->nLocalMaterials;
    for (int32_t m = 0; m < nMaterials; ++m) {
        MeshMaterial& material = mesh->materials[m];
        if (!material.textureName) {
            continue;
        }
        // Registering reads the players' colours as they are now, so such a material needs no
        // recolouring afterwards.
        if (!material.registered) {
            materialRegister(mesh, material);
            continue;
        }
        char texturePath[PATH_CAPACITY];
        materialTexturePath(mesh, material, texturePath);
        materialRecolor(material, flags, texturePath, mesh);
    }
}

void meshTexturePathBuild(char* out, size_t capacity, const char* meshPath, const char* textureName)
{
    const char* slash = std::strrchr(meshPath, '\\');
    // Counts the backslash as part of the directory; a mesh path without one gives 0 and leaves
    // the bare texture name. "r1\ship\a.geo" with "hull" becomes "R1\SHIP\HULL", since the loop
    // below raises the directory as well as the name.
    const size_t directory = slash ? size_t(slash - meshPath) + 1 : 0;
    std::snprintf(out, capacity, "%.*s%s", int(directory), meshPath, textureName);
    for (char* c = out; *c; ++c) {
        *c = char(std::toupper(static_cast<unsigned char>(*c)));
    }
}

// Copies the path component by component, turning forward slashes into backslashes and putting a
// 'p' third from the end of a component that contains a dot. "a/b/ship.geo" becomes
// "a\b\ship.peo": the last part has 8 characters and index 8 - 3 = 5 is the 'g'.
void meshPathAlternate(char* out, size_t capacity, const char* path)
{
    size_t n = 0;
    auto put = [&](char c) {
        // Keeps one byte free for the closing zero, so an overlong path is cut and not overrun.
        if (n + 1 < capacity) {
            out[n++] = c;
        }
    };
    const char* component = path;
    while (*component) {
        const char* end = component + std::strcspn(component, "\\/");
        const size_t length = size_t(end - component);
        const bool dotted = std::memchr(component, '.', length) != nullptr;
        for (size_t i = 0; i < length; ++i) {
            put(dotted && length >= 3 && i == length - 3 ? 'p' : component[i]);
        }
        if (*end && !dotted) {
            put('\\');
        }
        component = *end ? end + 1 : end;
    }
    if (capacity > 0) {
        out[n] = '\0';
    }
}

bool meshPathAlternateExists(const char* path)
{
    char alternate[PATH_CAPACITY];
    meshPathAlternate(alternate, sizeof alternate, path);
    // A path that already has the alternate form maps to itself, and the comparison keeps it from
    // counting as its own alternate.
    return std::strcmp(alternate, path) != 0 && fileCheckExists(alternate, 0) != 0;
}

void meshObjectUVNudge(MeshObject* object, bool on)
{
    for (int32_t p = 0; p < object->nPolygons; ++p) {
        MeshPolygon& polygon = object->polygons[p];
        if (polygon.kind > 1) {
            continue;
        }
        // The mark is kept per polygon, so asking for the state a polygon already has changes
        // nothing and the offset cannot be added twice.
        const bool applied = polygon.nudgeFlags & MESH_NUDGE_APPLIED;
        if (applied == on) {
            continue;
        }
        // The high four bits give the exponent for s and the low four the one for t. A value of
        // 0x78 means 128 by 256 texels, so du is 0.6 / 128 = 0.0046875 and dv is 0.6 / 256 =
        // 0.00234375.
        float du = 0.6f / float(1u << (polygon.sizeExponents >> 4));
        float dv = 0.6f / float(1u << (polygon.sizeExponents & 0x0F));
        if (on) {
            polygon.nudgeFlags |= MESH_NUDGE_APPLIED;
        } else {
            polygon.nudgeFlags &= uint16_t(~MESH_NUDGE_APPLIED);
            // Negated steps run through the same direction bits and so take back what switching on
            // added, apart from float rounding.
            du = -du;
            dv = -dv;
        }
        float* uv = &polygon.s0;
        for (int corner = 0; corner < 3; ++corner) {
            // Each corner owns four bits, lowest first: s up, s down, t up, t down. Flags of
            // 0x0120 leave corner 0 alone, lower s1 by du and raise s2 by du. The applied mark
            // must stay clear of these twelve bits.
            const unsigned bits = polygon.nudgeFlags >> (4 * corner);
            if (bits & 1) uv[2 * corner] += du;
            if (bits & 2) uv[2 * corner] -= du;
            if (bits & 4) uv[2 * corner + 1] += dv;
            if (bits & 8) uv[2 * corner + 1] -= dv;
        }
    }
}

void meshUVNudgeSet(MeshData* mesh, bool on)
{
    // The state of the whole mesh is tested first, so repeated calls do not walk the polygons. A
    // polygon changed directly through meshObjectUVNudge is still handled by its own mark.
    if (mesh->nudgeState == MESH_NUDGE_NEVER || (mesh->nudgeState == MESH_NUDGE_ON) == on) {
        return;
    }
    mesh->nudgeState = on ? MESH_NUDGE_ON : MESH_NUDGE_OFF;
    for (int32_t k = 0; k < mesh->nObjects; ++k) {
        meshObjectUVNudge(&mesh->objects[k], on);
    }
}

void meshObjectUVScale(MeshObject* object, const MeshMaterial* materials)
{
    for (int32_t p = 0; p < object->nPolygons; ++p) {
        MeshPolygon& polygon = object->polygons[p];
        const MeshMaterial& material = materials[polygon.iMaterial];
        // The texture's size is looked up through slot 0, so polygons whose material has no handle
        // there keep their coordinates.
        if (!material.registered || material.handles[0] == TR_INVALID_HANDLE) {
            continue;
        }
        const TextureEntry* entry = trEntryGet(material.handles[0]);
        if (!entry || entry->width <= 0) {
            continue;
        }
        // Pulls edge coordinates about half a texel inwards. For a width of 256, e is 0.51 / 256,
        // about 0.00199, so 0 becomes 0.00199 and 1 becomes 0.99801.
        const float e = 0.51f / float(entry->width);
        float* uv = &polygon.s0;
        for (size_t i = 0; i < 6; ++i) {
            // The comparison is exact on purpose of the two edge values alone: coordinates in
            // between are kept, and a second pass finds no 0 or 1 left to move. A corner that the
            // nudge has already shifted off the edge is passed over too.
            if (uv[i] == 0.0f) {
                uv[i] = e;
            }
            if (uv[i] == 1.0f) {
                uv[i] = 1.0f - e;
            }
        }
    }
}

void meshUVScale(MeshData* mesh)
{
    for (int32_t k = 0; k < mesh->nObjects; ++k) {
        meshObjectUVScale(&mesh->objects[k], mesh->materials);
    }
}

int meshUVDump(const MeshObject* object)
{
    // Opened for appending, so successive dumps collect in one file; 0 is returned when it cannot
    // be opened.
    FILE* out = fileDiskStreamOpen("uv.txt", 0, "a");
    if (!out) {
        return 0;
    }
    std::fprintf(out, "-----\n%d\n", object->nPolygons);
    for (int32_t p = 0; p < object->nPolygons; ++p) {
        const MeshPolygon& q = object->polygons[p];
        std::fprintf(out, "%d [%0.20f %0.20f] [%0.20f %0.20f] [%0.20f %0.20f]\n", p, double(q.s0), double(q.t0),
                     double(q.s1), double(q.t1), double(q.s2), double(q.t2));
    }
    std::fclose(out);
    return 1;
}

// Hierarchy walks.

static void flattenInto(MeshObject* object, MeshHierarchyEntry*& out)
{
    // Siblings are looped over and children recursed into, while out is one cursor shared by all
    // levels. If object 0 has child 1 and sibling 2, and 1 has child 3, the order is 0, 1, 3, 2.
    for (; object; object = object->sibling) {
        *out++ = {nullptr, nullptr, 0, 0, object};
        flattenInto(object->child, out);
    }
}

// Returns a new array that the caller frees with meshHierarchyFree. nObjects is an upper limit:
// objects that no link reaches get no entry, and the places left at the end stay zeroed. An empty
// mesh still gets one zeroed entry.
MeshHierarchyEntry* meshHierarchyFlatten(const MeshData* mesh)
{
    const size_t count = size_t(mesh->nObjects > 0 ? mesh->nObjects : 1);
    auto* array = static_cast<MeshHierarchyEntry*>(memAlloc(count * sizeof(MeshHierarchyEntry), MEM_FROM_TOP));
    std::memset(array, 0, count * sizeof(MeshHierarchyEntry));
    MeshHierarchyEntry* out = array;
    if (mesh->nObjects > 0) {
        flattenInto(&mesh->objects[0], out);
    }
    return array;
}

void meshHierarchyFree(MeshHierarchyEntry* array)
{
    if (array) {
        memRelease(array);
    }
}

// Entries the flattened array of the mesh holds: the objects reached from
// the first through the links.
static int32_t reachedCount(const MeshObject* object)
{
    // Counted through the links instead of taken from nObjects, because a zeroed tail entry has a
    // null object that meshNodeFind would otherwise follow.
    int32_t n = 0;
    for (; object; object = object->sibling) {
        n += 1 + reachedCount(object->child);
    }
    return n;
}

// Pass null as after for the first match and the previous result to go on from there. The array
// must have been flattened from this same mesh, since the count comes from the mesh's links. Names
// are compared case-sensitively.
MeshHierarchyEntry* meshNodeFind(MeshHierarchyEntry* after, MeshHierarchyEntry* array, const MeshData* mesh,
                                 const char* name)
{
    const int32_t count = mesh->nObjects > 0 ? reachedCount(&mesh->objects[0]) : 0;
    for (MeshHierarchyEntry* entry = after ? after + 1 : array; entry < array + count; ++entry) {
        if (entry->object->name && std::strcmp(entry->object->name, name) == 0) {
            return entry;
        }
    }
    return nullptr;
}

// The result is a position in the flattened array of the first level of detail, not the object's
// index in the file; -1 covers a missing table or hierarchy as well as an unknown name.
int32_t meshNodeIndexFind(const ShipStatics* statics, const char* name)
{
    const LodTable* table = statics->LODFile;
    if (!table || table->nLevels < 1 || !table->level[0].hierarchy) {
        return -1;
    }
    MeshHierarchyEntry* flat = table->level[0].hierarchy;
    const MeshHierarchyEntry* entry = meshNodeFind(nullptr, flat, table->level[0].pData, name);
    return entry ? int32_t(entry - flat) : -1;
}

static bool nodeMatrixWalk(const MeshObject* object, const Matrix4& parent, const MeshHierarchyEntry*& entry,
                           const void* key, Matrix4* out, Matrix4* outLocal)
{
    for (; object; object = object->sibling) {
        Matrix4 m;
        mat4Multiply(&m, &parent, &object->localMatrix);
        // The cursor moves on by one for each object visited, before its children are entered.
        // That matches the order of flattenInto, so the entry tested belongs to this object; any
        // other order would compare the wrong key.
        if ((entry++)->bindingKey == key) {
            *out = m;
            *outLocal = object->localMatrix;
            return true;
        }
        if (nodeMatrixWalk(object->child, m, entry, key, out, outLocal)) {
            return true;
        }
    }
    return false;
}

// Gives the node whose entry carries the key its matrix accumulated from the top-level object
// down, along with its own local matrix. Without a match the result is 0, out is the identity and
// outLocal is left as it was.
int meshNodeMatrix(Matrix4* out, Matrix4* outLocal, const MeshHierarchyEntry* array, const MeshData* mesh,
                   const void* key)
{
    static constexpr Matrix4 IDENTITY = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    *out = IDENTITY;
    if (mesh->nObjects <= 0) {
        return 0;
    }
    const MeshHierarchyEntry* entry = array;
    return nodeMatrixWalk(&mesh->objects[0], IDENTITY, entry, key, out, outLocal) ? 1 : 0;
}

static int walkFrom(void* context, MeshObject* object, MeshWalkFn pre, MeshWalkFn post)
{
    // Callbacks get the object's index in the file's object array. A nonzero return ends the
    // entire walk, and the post callbacks of the objects above are then not called.
    if (pre && pre(context, object, object->index)) {
        return 1;
    }
    // Goes through the children alone; siblings of the starting object are left to the caller, as
    // meshWalk does for the top level.
    for (MeshObject* child = object->child; child; child = child->sibling) {
        if (walkFrom(context, child, pre, post)) {
            return 1;
        }
    }
    return post && post(context, object, object->index) ? 1 : 0;
}

int meshHierarchyWalk(void* context, MeshObject* object, MeshWalkFn pre, MeshWalkFn post)
{
    return walkFrom(context, object, pre, post);
}

int meshWalk(const MeshData* mesh, void* context, MeshWalkFn pre, MeshWalkFn post)
{
    // The first object can have siblings, so each of them starts a walk of its own; the first
    // nonzero result ends them all.
    for (MeshObject* object = mesh->nObjects > 0 ? &mesh->objects[0] : nullptr; object; object = object->sibling) {
        if (walkFrom(context, object, pre, post)) {
            return 1;
        }
    }
    return 0;
}
