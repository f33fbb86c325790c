// Meshes: the ".geo" reader on files written by the mesh writer (records,
// hierarchy, refused faults), team-coloured textures and re-colouring, the
// alternative file, the texture-coordinate adjustments, hierarchy walks, and
// every mesh of the sample data.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/crc32.h"
#include "core/debug.h"
#include "binwrite/binwrite.h"
#include "core/file.h"
#include "core/lebytes.h"
#include "geowrite/geowrite.h"
#include "render/mesh.h"
#include "render/teamcolor.h"
#include "render/tr.h"
#include "tests/support/fake_gl.h"
#include "tests/support/fatal_exit.h"
#include "tests/support/temp_folder.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

// Builds small meshes from text, turns them into file bytes and checks what the mesh code makes of
// them, either straight from memory or through files in a temporary folder. The fixture opens the
// texture registry before a test and closes it afterwards, so tests free their meshes before they
// end. Debug messages gather in this string, which lets a test assert that a call warned or stayed
// quiet. The team-colour flags, the file base path and the debug outputs outlive a single test, so
// teardown puts them back.
std::string warnings;
void warningsKeep(int, const char* text)
{
    warnings += text;
}

// A root with two children (the second with a child of its own) and a
// second top-level object; two materials, the first textured.
const char* const TREE = R"(
material hull ambient 10 20 30 diffuse 200 100 50 flags smooth texture hull
material trim ambient 1 2 3 diffuse 4 5 6 flags twosided,selflit
object Root
translate 1 2 3
normal 0 0 1
normal 1 0 0
vertex 0 0 0 1
vertex 1 0 0 0
vertex 0 1 0 1
triangle 0 0 1 2 hull 0 0 1 0 0 1 nudge 5 size 6 5
triangle 1 0 2 1 trim 0.25 0.5 1 1 0 0.75 kind 2
object GunA parent Root
translate 0 0 5
object GunB parent Root
object Tip parent GunB
object Other
)";

// Turns mesh text into the bytes of a ".geo" file. A fault in the text is recorded as a test
// failure with the parser's message, but the function still goes on to write whatever was parsed.
std::vector<uint8_t> build(const std::string& text)
{
    geowrite::Mesh mesh;
    std::string error;
    EXPECT_TRUE(geowrite::parse(text, &mesh, &error)) << error;
    return geowrite::write(mesh);
}

// Reads bytes held in memory, with no file behind them; the path just gives the mesh its name.
// EXPECT is used because gtest's ASSERT macros cannot return from a function with a result, so a
// caller may get null. The caller owns the mesh and must pass it to meshFree.
MeshData* parse(const std::vector<uint8_t>& bytes, const char* path = "Test\\Tree.geo")
{
    char why[160] = "";
    MeshData* mesh = meshParse(bytes.data(), bytes.size(), path, why, sizeof why);
    EXPECT_TRUE(mesh) << why;
    return mesh;
}

// Gives each test a fake GL and a fresh texture registry. The fake GL is a member, so it exists
// before SetUp calls trInit and is still there when TearDown calls trClose.
class Meshes : public ::testing::Test {
protected:
    void SetUp() override
    {
        warnings.clear();
        DebugOutputs outputs;
        outputs.messageOut = warningsKeep;
        debugOutputsSet(outputs);
        trInit();
    }
    void TearDown() override
    {
        trClose();
        debugOutputsSet(DebugOutputs{});
        fileBasePathSet("");
        // The flags sit in the shared ship statics, so a player left set here would make a later
        // test register textures where it expects none. Just the R1 StandardFrigate is cleared: a
        // test that marks another type must clear that itself.
        std::memset(univShipStatics(StandardFrigate, R1)->teamColor, 0, 8);
    }
    FakeGL gl;
};

// Compares the records with the lines of TREE. A vertex line is x, y, z and a normal index; a
// triangle line is a normal index, three vertex indices, a material and three texture-coordinate
// pairs.
TEST_F(Meshes, RecordsComeFromTheFile)
{
    MeshData* mesh = parse(build(TREE));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->nudgeState, MESH_NUDGE_OFF);
    EXPECT_EQ(mesh->nPublicMaterials, 2);
    EXPECT_EQ(mesh->nObjects, 5);
    EXPECT_STREQ(mesh->fileName, "Test\\Tree.geo");
    const MeshObject& root = mesh->objects[0];
    EXPECT_STREQ(root.name, "Root");
    EXPECT_EQ(root.nameCheck, crc32Low16("Root", 4));
    EXPECT_EQ(root.nVertices, 3);
    EXPECT_EQ(root.nNormals, 2);
    // The translation lies in the fourth column: "translate 1 2 3" puts 1 in m14 and 3 in m34.
    EXPECT_EQ(root.localMatrix.m14, 1.0f);
    EXPECT_EQ(root.localMatrix.m34, 3.0f);
    EXPECT_EQ(root.vertices[2].y, 1.0f);
    EXPECT_EQ(root.vertices[2].iVertexNormal, 1);
    EXPECT_EQ(root.normals[1].x, 1.0f);
    const MeshPolygon& p = root.polygons[0];
    EXPECT_EQ(p.iV1, 1);
    EXPECT_EQ(p.t2, 1.0f);
    EXPECT_EQ(p.nudgeFlags, 5);
    // The two size exponents share a byte, the first in the high half: "size 6 5" gives 0x65,
    // which stands for a texture of 2^6 = 64 by 2^5 = 32 texels.
    EXPECT_EQ(p.sizeExponents, 0x65);
    EXPECT_EQ(root.polygons[1].kind, 2);
    EXPECT_EQ(root.polygons[1].iMaterial, 1);
    const MeshMaterial& hull = mesh->materials[0];
    EXPECT_STREQ(hull.name, "hull");
    EXPECT_STREQ(hull.textureName, "hull");
    EXPECT_EQ(hull.ambient[2], 30);
    EXPECT_EQ(hull.diffuse[0], 200);
    EXPECT_EQ(hull.flags, MESH_MAT_SMOOTH);
    EXPECT_EQ(mesh->materials[1].flags, MESH_MAT_TWO_SIDED | MESH_MAT_SELF_LIT);
    EXPECT_EQ(mesh->materials[1].textureName, nullptr);
    // Parsing alone registers no texture; that is left to loading by path or to re-colouring.
    EXPECT_EQ(hull.registered, 0);
    // Root's children are GunA then GunB; Tip under GunB; Other next to Root.
    EXPECT_EQ(root.child, &mesh->objects[1]);
    EXPECT_EQ(mesh->objects[1].sibling, &mesh->objects[2]);
    EXPECT_EQ(mesh->objects[2].child, &mesh->objects[3]);
    EXPECT_EQ(root.sibling, &mesh->objects[4]);
    meshFree(mesh);
}

// Each case breaks a valid file in one way; the reader must refuse it and
// say what is wrong.
TEST_F(Meshes, FaultsAreRefused)
{
    const std::vector<uint8_t> good = build(TREE);
    // Object records start at byte 68 and are 112 bytes each, so root + 112 * 3 is Tip, root + 112
    // * 4 is Other and root + 112 * 5 is just past the last one. Within a record the child offset
    // is at 40 and the sibling offset at 44. A change to the record layout must be carried into
    // these numbers.
    const size_t root = 68, material = lebytesU32(good.data() + 36);
    // The offsets are read from the undamaged file and stay right for the cases, since each case
    // works on a copy of it.
    const uint32_t vertices = lebytesU32(good.data() + root + 24), polygons = lebytesU32(good.data() + root + 32);
    // The damage sits just over a limit where it can: root has vertices 0 to 2, so index 3 is
    // refused, and with two materials number 2 is refused. For the tree faults, Tip is given Root
    // as its child, which closes a loop, and Other is given Tip, which GunB already has.
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* message;
    } cases[] = {
        {"short header", [](auto& b) { b.resize(60); }, "shorter than the header"},
        {"negative material count", [](auto& b) { binwritePut32(b, 24, 0xFFFFFFFF); }, "material counts"},
        {"materials beyond the file", [](auto& b) { binwritePut32(b, 28, 100000); }, "material counts"},
        {"too many objects", [](auto& b) { binwritePut32(b, 40, MESH_OBJECTS_MAX + 1); }, "object count"},
        {"objects beyond the file", [&](auto& b) { binwritePut32(b, 32, uint32_t(b.size() - 100)); }, "object count"},
        {"vertex count too large", [&](auto& b) { binwritePut32(b, root + 8, 1000000); }, "vertex count"},
        {"negative polygon count", [&](auto& b) { binwritePut32(b, root + 20, 0x80000000); }, "polygon count"},
        {"vertex index", [&](auto& b) { b[polygons + 6] = 3; }, "names a vertex"},
        {"material number", [&](auto& b) { b[polygons + 10] = 2; }, "names a material"},
        {"normal index beyond the file", [&](auto& b) { binwritePut32(b, vertices + 12, 100000); }, "normals referred to"},
        {"negative normal index", [&](auto& b) { binwritePut32(b, polygons, 0xFFFFFFF0); }, "negative normal"},
        {"child not an object record", [&](auto& b) { binwritePut32(b, root + 40, root + 4); }, "not an object"},
        {"sibling past the objects", [&](auto& b) { binwritePut32(b, root + 44, root + 112 * 5); }, "not an object"},
        {"a cycle", [&](auto& b) { binwritePut32(b, root + 112 * 3 + 40, root); }, "tree"},
        {"two parents", [&](auto& b) { binwritePut32(b, root + 112 * 4 + 40, root + 112 * 3); }, "tree"},
        {"unterminated name", [&](auto& b) { binwritePut32(b, root, uint32_t(b.size() - 1)); b.back() = 'x'; }, "name"},
        {"material name outside", [&](auto& b) { binwritePut32(b, material + 20, uint32_t(b.size())); }, "name outside"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that one case's damage cannot hide the fault of the next.
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        char why[160] = "";
        EXPECT_EQ(meshParse(bytes.data(), bytes.size(), "x", why, sizeof why), nullptr) << c.what;
        // Matching the message as well as the null result shows that the intended check refused
        // the file, not an earlier one that happened to trip.
        EXPECT_NE(std::strstr(why, c.message), nullptr) << c.what << ": " << why;
    }
}

TEST_F(Meshes, ABadFileEndsTheProgramNamingIt)
{
    TempFolder data;
    data.write("Bad.geo", std::string(40, 'x'));
    ASSERT_TRUE(fileBasePathSet((data.path() + "/").c_str()));
    // EXPECT_EXIT compares the text with the child process's stderr, so the fixture's handler,
    // which would only append the message to a string, is removed first.
    debugOutputsSet(DebugOutputs{});
    EXPECT_EXIT(meshLoad("Bad.geo"), testFatalExit(), "meshLoad: bad mesh file Bad.geo: file of 40 bytes");
}

TEST_F(Meshes, SubTexelOffsetsApplyOnceAndComeOff)
{
    MeshData* mesh = parse(build(TREE));
    // Copies, not references: the calls below change the polygons in place, and these keep the
    // values from before.
    const MeshPolygon before = mesh->objects[0].polygons[0];
    const MeshPolygon other = mesh->objects[0].polygons[1];
    // The nudge value 5 is binary 101, so two coordinates move: s0 by 0.6 / 64 = 0.009375 and t0
    // by 0.6 / 32 = 0.01875.
    meshUVNudgeSet(mesh, true);
    const MeshPolygon on = mesh->objects[0].polygons[0];
    // Bits 0 and 2: U0 += 0.6 / 64, V0 += 0.6 / 32.
    EXPECT_FLOAT_EQ(on.s0, before.s0 + 0.6f / 64);
    EXPECT_FLOAT_EQ(on.t0, before.t0 + 0.6f / 32);
    EXPECT_EQ(on.s1, before.s1);
    EXPECT_TRUE(on.nudgeFlags & MESH_NUDGE_APPLIED);
    meshUVNudgeSet(mesh, true);
    // The applied mark in nudgeFlags makes a second call do nothing; without it the offsets would
    // add up with each call.
    EXPECT_EQ(std::memcmp(&on, &mesh->objects[0].polygons[0], sizeof on), 0);
    // Kind 2 is never offset.
    EXPECT_EQ(std::memcmp(&other, &mesh->objects[0].polygons[1], sizeof other), 0);
    meshUVNudgeSet(mesh, false);
    // Adding and then subtracting the offset can leave a rounding difference, hence the float
    // comparison. The flags must return to exactly 5, with the applied mark gone.
    EXPECT_FLOAT_EQ(mesh->objects[0].polygons[0].s0, before.s0);
    EXPECT_FLOAT_EQ(mesh->objects[0].polygons[0].t0, before.t0);
    EXPECT_EQ(mesh->objects[0].polygons[0].nudgeFlags, 5);
    meshFree(mesh);

    // A file with the "broken" magic is read as usual but is marked so that its coordinates are
    // not offset, even on request. The comparison below is therefore exact.
    std::string broken = TREE;
    broken += "magic broken\n";
    mesh = parse(build(broken));
    EXPECT_EQ(mesh->nudgeState, MESH_NUDGE_NEVER);
    meshUVNudgeSet(mesh, true);
    EXPECT_EQ(mesh->objects[0].polygons[0].s0, before.s0);
    meshFree(mesh);
}

TEST_F(Meshes, EdgeScalingMovesOnlyExactEdges)
{
    MeshData* mesh = parse(build(TREE), "R1\\StandardFrigate\\Tree.geo");
    MeshMaterial& hull = mesh->materials[0];
    // With no player using the ship type, registration returns null instead of an array of
    // handles.
    hull.handles = meshMaterialsRegister("R1\\STANDARDFRIGATE\\HULL", mesh);
    ASSERT_TRUE(hull.handles == nullptr);  // no player uses the type
    univShipStatics(StandardFrigate, R1)->teamColor[0] = 1;
    hull.handles = meshMaterialsRegister("R1\\STANDARDFRIGATE\\HULL", mesh);
    ASSERT_TRUE(hull.handles);
    // The handles were stored by hand here, so the material has to be marked registered by hand
    // too.
    hull.registered = 1;
    trEntryGet(hull.handles[0])->width = 64;
    MeshPolygon& p = mesh->objects[0].polygons[0]; // 0 0 1 0 0 1 plus a nudge
    // Moves one coordinate off the texture's edge, so the test covers both kinds: 0 and 1 are
    // pulled inwards, 0.5 must stay put.
    p.s1 = 0.5f;
    meshUVScale(mesh);
    // An inset of just over half a texel: 0.51 / 64 is about 0.00797, so 0 becomes 0.00797 and 1
    // becomes 0.99203.
    const float e = 0.51f / 64;
    EXPECT_FLOAT_EQ(p.s0, e);
    EXPECT_FLOAT_EQ(p.t0, e);
    EXPECT_EQ(p.s1, 0.5f);
    EXPECT_FLOAT_EQ(p.t2, 1 - e);
    // The second polygon's material is untextured: untouched.
    EXPECT_EQ(mesh->objects[0].polygons[1].s1, 1.0f);
    meshFree(mesh);
}

TEST_F(Meshes, TeamColoursFollowThePath)
{
    ShipStatics* frigate = univShipStatics(StandardFrigate, R1);
    frigate->teamColor[1] = frigate->teamColor[3] = 1;
    teamColorPlayerSet(1, colorRGBA(10, 20, 30), colorRGBA(40, 50, 60));
    teamColorPlayerSet(3, colorRGBA(70, 80, 90), colorRGBA(100, 110, 120));
    // The result is indexed by player. The race and ship type in the path select the statics whose
    // teamColor flags say which slots get a handle.
    TextureHandle* slots = meshMaterialsRegister("R1\\STANDARDFRIGATE\\HULL", nullptr);
    ASSERT_TRUE(slots);
    EXPECT_EQ(slots[0], TR_INVALID_HANDLE);
    ASSERT_NE(slots[1], TR_INVALID_HANDLE);
    ASSERT_NE(slots[3], TR_INVALID_HANDLE);
    // Players share one registry entry per texture and differ in the scheme part of the handle,
    // which picks their colour pair within that entry.
    EXPECT_EQ(trHandleIndex(slots[1]), trHandleIndex(slots[3]));
    EXPECT_NE(trHandleScheme(slots[1]), trHandleScheme(slots[3]));
    EXPECT_EQ(trColorInfoGet(trHandleIndex(slots[3]))[trHandleScheme(slots[3])].base, colorRGBA(70, 80, 90));
    EXPECT_TRUE(warnings.empty());

    // No owner (one backslash, an unknown race): registered once without
    // colours, quietly; a known race with an unknown type warns.
    for (const char* path : {"HULL", "DEFAULTSHIP\\HULL", "XX\\FOO\\HULL"}) {
        TextureHandle* plain = meshMaterialsRegister(path, nullptr);
        ASSERT_TRUE(plain) << path;
        // An unowned texture has its one handle in slot 0, whichever players are in the game; slot
        // 5 shows that the rest are not filled in.
        EXPECT_NE(plain[0], TR_INVALID_HANDLE) << path;
        EXPECT_EQ(plain[5], TR_INVALID_HANDLE) << path;
    }
    // Checked before the next call, which is meant to warn and would spoil this.
    EXPECT_TRUE(warnings.empty()) << warnings;
    // The unknown type warns but still yields handles, so a mesh with an unfamiliar folder name
    // keeps its texture.
    EXPECT_TRUE(meshMaterialsRegister("R1\\Gizmo\\HULL", nullptr));
    EXPECT_NE(warnings.find("Don't know how to team colorize 'Gizmo' for 'R1'"), std::string::npos) << warnings;
    EXPECT_NE(meshTeamColorInfo("R1\\Missile\\x"), nullptr);
    EXPECT_NE(meshTeamColorInfo("r2\\MINE\\x"), nullptr);
    EXPECT_NE(meshTeamColorInfo("Derelicts\\Shipwreck\\x"), nullptr);
}

TEST_F(Meshes, RecolouringFollowsThePlayersColours)
{
    TempFolder data;
    const std::vector<uint8_t> bytes = build(TREE);
    data.write("R1/StandardFrigate/Tree.geo", std::string(bytes.begin(), bytes.end()));
    ASSERT_TRUE(fileBasePathSet((data.path() + "/").c_str()));
    ShipStatics* frigate = univShipStatics(StandardFrigate, R1);

    // No player uses the type yet: the material stays unregistered.
    MeshData* mesh = meshLoad("R1\\StandardFrigate\\Tree.geo");
    EXPECT_EQ(mesh->materials[0].registered, 0);
    EXPECT_EQ(mesh->materials[1].registered, 0);

    frigate->teamColor[0] = frigate->teamColor[2] = 1;
    teamColorPlayerSet(0, colorRGBA(200, 0, 0), colorRGBA(0, 0, 200));
    teamColorPlayerSet(2, colorRGBA(0, 200, 0), colorRGBA(200, 200, 0));
    // Re-colouring also does the registration that loading had to skip, now that players 0 and 2
    // use the type.
    meshRecolor(mesh);
    MeshMaterial& hull = mesh->materials[0];
    ASSERT_EQ(hull.registered, 1);
    const int32_t entry = trHandleIndex(hull.handles[0]);
    // The registry name is the mesh's folder plus the material's texture name, in upper case.
    EXPECT_STREQ(trTextureRegistry[entry].name, "R1\\STANDARDFRIGATE\\HULL");
    // The two references match the two players who use the texture.
    EXPECT_EQ(trTextureRegistry[entry].referenceCount, 2);

    // Player 2 leaves, player 5 joins, player 0 changes colours.
    frigate->teamColor[2] = 0;
    frigate->teamColor[5] = 1;
    teamColorPlayerSet(0, colorRGBA(1, 2, 3), colorRGBA(4, 5, 6));
    teamColorPlayerSet(5, colorRGBA(7, 8, 9), colorRGBA(10, 11, 12));
    // The mesh and its registry entry are kept; just the slots and colour pairs change. One player
    // leaves and one joins, so the reference count checked below is still 2.
    meshRecolor(mesh);
    EXPECT_EQ(hull.handles[2], TR_INVALID_HANDLE);
    ASSERT_NE(hull.handles[5], TR_INVALID_HANDLE);
    EXPECT_EQ(trHandleIndex(hull.handles[5]), entry);
    const TextureColorInfo* pairs = trColorInfoGet(entry);
    EXPECT_EQ(pairs[trHandleScheme(hull.handles[0])].base, colorRGBA(1, 2, 3));
    EXPECT_EQ(pairs[trHandleScheme(hull.handles[5])].stripe, colorRGBA(10, 11, 12));
    EXPECT_EQ(trTextureRegistry[entry].referenceCount, 2);

    meshFree(mesh);
    // The entry number is a plain copy and outlives the mesh, whereas the hull reference must not
    // be used after meshFree.
    EXPECT_EQ(trTextureRegistry[entry].referenceCount, 0);
}

TEST_F(Meshes, TheAlternativeFileIsPreferred)
{
    char out[64];
    meshPathAlternate(out, sizeof out, "R1/Frigate\\Frigate.geo");
    EXPECT_STREQ(out, "R1\\Frigate\\Frigate.peo");
    // In both expected results the third character from the end of a dotted component becomes "p":
    // "Frigate.geo" gives "Frigate.peo", and "a.b" gives "p.b".
    meshPathAlternate(out, sizeof out, "a.b\\c.geo");
    EXPECT_STREQ(out, "p.bc.peo"); // a dotted component keeps no separator

    TempFolder data;
    const std::vector<uint8_t> plain = build(TREE);
    // One object against the five of TREE, so the object count tells which of the two files was
    // loaded.
    const std::vector<uint8_t> other = build("material m ambient 1 1 1 diffuse 1 1 1 texture skin\nobject Only\n");
    data.write("Derelicts/Shipwreck/W.geo", std::string(plain.begin(), plain.end()));
    ASSERT_TRUE(fileBasePathSet((data.path() + "/").c_str()));
    EXPECT_FALSE(meshPathAlternateExists("Derelicts\\Shipwreck\\W.geo"));
    data.write("Derelicts/Shipwreck/W.peo", std::string(other.begin(), other.end()));
    // The same question gets a new answer once the file is there, so the earlier "no" was not
    // remembered.
    EXPECT_TRUE(meshPathAlternateExists("Derelicts\\Shipwreck\\W.geo"));
    MeshData* mesh = meshLoad("Derelicts\\Shipwreck\\W.geo");
    EXPECT_EQ(mesh->nObjects, 1);
    // The mesh carries the name of the file really read, not of the one asked for.
    EXPECT_STREQ(mesh->fileName, "Derelicts\\Shipwreck\\W.peo");
    meshFree(mesh);
}

TEST_F(Meshes, HierarchyWalksInPreOrder)
{
    MeshData* mesh = parse(build(TREE));
    // The array points at the mesh's own objects, so it is released before the mesh at the end of
    // the test.
    MeshHierarchyEntry* flat = meshHierarchyFlatten(mesh);
    const char* order[] = {"Root", "GunA", "GunB", "Tip", "Other"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_STREQ(flat[i].object->name, order[i]);
    }
    // A null start searches from the beginning. With a start entry the search begins after it, so
    // repeated calls can step through equal names; starting from GunB or from the last entry finds
    // nothing more. Names are compared with case.
    EXPECT_EQ(meshNodeFind(nullptr, flat, mesh, "GunB"), &flat[2]);
    EXPECT_EQ(meshNodeFind(&flat[2], flat, mesh, "GunB"), nullptr);
    EXPECT_EQ(meshNodeFind(&flat[4], flat, mesh, "Other"), nullptr);
    EXPECT_EQ(meshNodeFind(nullptr, flat, mesh, "gunb"), nullptr);

    // GunA's world matrix is Root's translation times its own.
    int key = 0;
    flat[1].bindingKey = &key;
    Matrix4 world, local;
    ASSERT_EQ(meshNodeMatrix(&world, &local, flat, mesh, &key), 1);
    EXPECT_EQ(world.m14, 1.0f);
    // Root's z of 3 plus GunA's own 5; the local matrix keeps the 5 alone.
    EXPECT_EQ(world.m34, 8.0f);
    EXPECT_EQ(local.m34, 5.0f);
    // The address of the warnings string serves as a key that no entry is bound to, so the lookup
    // reports 0.
    EXPECT_EQ(meshNodeMatrix(&world, &local, flat, mesh, &warnings), 0);

    std::string seen;
    struct Walk {
        static int pre(void* context, MeshObject* object, int32_t index)
        {
            *static_cast<std::string*>(context) += std::string(object->name) + std::to_string(index) + " ";
            // A nonzero result stops the walk and makes meshWalk return 1, which is why Other is
            // missing from the expected text.
            return std::strcmp(object->name, "Tip") == 0;
        }
    };
    EXPECT_EQ(meshWalk(mesh, &seen, Walk::pre, nullptr), 1);
    EXPECT_EQ(seen, "Root0 GunA1 GunB2 Tip3 ");
    meshHierarchyFree(flat);
    meshFree(mesh);
}

// Every mesh the build lays out in the data folder reads.
TEST_F(Meshes, SampleMeshesRead)
{
    int count = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator(OV_BINARY_DIR "/data")) {
        if (file.path().extension() != ".geo") {
            continue;
        }
        const std::string bytes = readWholeFile(file.path().string());
        char why[160] = "";
        MeshData* mesh = meshParse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "x", why, sizeof why);
        EXPECT_TRUE(mesh) << file.path() << ": " << why;
        int32_t polygons = 0;
        // A mesh that failed to parse has been reported by EXPECT but has not ended the test, so
        // the loop condition guards against null.
        for (int32_t k = 0; mesh && k < mesh->nObjects; ++k) {
            polygons += mesh->objects[k].nPolygons;
        }
        if (file.path().string().find("/R1/") != std::string::npos) {
            EXPECT_GE(polygons, 12) << file.path();
            EXPECT_LE(polygons, 40) << file.path();
            EXPECT_TRUE(mesh->materials[0].textureName) << file.path();
        }
        meshFree(mesh);
        ++count;
    }
    // Without a lower bound an empty data folder would pass, as the loop would have checked
    // nothing.
    EXPECT_GE(count, 21 + 26);
}

} // namespace
