// Mesh animations: the ".MAD" reader (the sample files, refused faults),
// names, a ship's binding over a level-of-detail mesh, the running
// animation (loop wrap, non-looping end restoring the draw binding, pause,
// a channel without its mask bit), node matrices, and the statics' keys.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/crc32.h"
#include "binwrite/binwrite.h"
#include "core/file.h"
#include "core/lebytes.h"
#include "core/mem.h"
#include "geowrite/geowrite.h"
#include "render/lod.h"
#include "render/mad.h"
#include "render/mesh.h"
#include "tests/support/fake_gl.h"
#include "tests/support/fatal_exit.h"
#include "tests/support/temp_folder.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

std::vector<uint8_t> sampleFile(const char* name)
{
    const std::string bytes = readWholeFile(std::string(OV_BINARY_DIR "/data/") + name);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

TEST(MadFile, TheSampleFileReads)
{
    const std::vector<uint8_t> bytes = sampleFile("R1/MissileDestroyer.MAD");
    ASSERT_FALSE(bytes.empty());
    char why[160] = "";
    MadHeader* header = madFileParse(bytes.data(), bytes.size(), why, sizeof why);
    ASSERT_TRUE(header) << why;
    ASSERT_EQ(header->nAnimations, 2);
    EXPECT_STREQ(header->animations[1].name, "GunsClose");
    EXPECT_EQ(header->animations[1].startTime, 1.0f);
    EXPECT_EQ(header->animations[1].endTime, 2.0f);
    ASSERT_EQ(header->nChannels, 1);
    const MadChannel& gun = header->channels[0];
    EXPECT_STREQ(gun.name, "Gun");
    EXPECT_EQ(gun.nameCheck, crc32Low16("Gun", 3));
    // Bits 0 and 1 are set: the channel moves in both animations.
    EXPECT_EQ(gun.animationMask, 3u);
    EXPECT_EQ(gun.keyCount, 5);
    EXPECT_EQ(gun.times[2], 1.0f);
    EXPECT_EQ(gun.curves[2][2], 170.0f);
    EXPECT_EQ(gun.curves[0][0], 75.0f);
    EXPECT_EQ(madChannelFind(header, "Gun"), 0);
    // Channel names are matched with case and give -1 when absent; animation names are matched
    // without case, and a missing one ends the program.
    EXPECT_EQ(madChannelFind(header, "gun"), -1);
    EXPECT_EQ(madAnimIndexFind(header, "gunsopen"), 0);
    EXPECT_EXIT(madAnimIndexFind(header, "Spin"), testFatalExit(), "Unable to find animation 'Spin'\\.");
    madFileFree(header);
}

TEST(MadFile, FaultsAreRefused)
{
    const std::vector<uint8_t> good = sampleFile("R1/MissileDestroyer.MAD");
    ASSERT_FALSE(good.empty());
    // The file offset of the first channel record, read from header offset 32. The cases below add
    // field offsets to it: the name at 0, the key count at 12, the key times at 16 and six curve
    // offsets from 24 on.
    const size_t channel = lebytesU32(good.data() + 32);
    // Header offset 12 holds the size of the string block at the file's end, 28 the channel count
    // and 36 the animation count. The first animation record is at 40, with its start time at 44
    // and its end time at 48. NaN needs care of its own: end < start is false for it, so that test
    // alone would let it pass.
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* message;
    } cases[] = {
        {"short header", [](auto& b) { b.resize(39); }, "shorter than the header"},
        {"string block larger than the file", [](auto& b) { binwritePut32(b, 12, uint32_t(b.size())); }, "string block"},
        {"negative string block", [](auto& b) { binwritePut32(b, 12, 0xFFFFFFFF); }, "string block"},
        {"too many animations", [](auto& b) { binwritePut32(b, 36, 33); }, "animation count"},
        {"animations beyond the body", [](auto& b) { binwritePut32(b, 36, 30); }, "animation count"},
        {"channels beyond the body", [&](auto& b) { binwritePut32(b, 28, 40); }, "channel count"},
        {"animation name outside the strings", [](auto& b) { binwritePut32(b, 40, 5000); }, "animation 0: name"},
        {"end before start", [](auto& b) { binwritePutFloat(b, 48, -1.0f); }, "not a span"},
        {"a time that is not a number", [](auto& b) { binwritePutFloat(b, 44, std::nanf("")); }, "not a span"},
        {"channel name outside", [&](auto& b) { binwritePut32(b, channel, 9999); }, "channel 0: name"},
        {"key count too large", [&](auto& b) { binwritePut32(b, channel + 12, 100000); }, "keys do not fit"},
        {"negative key count", [&](auto& b) { binwritePut32(b, channel + 12, 0x80000000); }, "keys do not fit"},
        {"curve beyond the body", [&](auto& b) { binwritePut32(b, channel + 24 + 20, uint32_t(b.size())); }, "curve 5"},
        {"key times inside the strings", [&](auto& b) { binwritePut32(b, channel + 16, uint32_t(b.size() - 8)); },
         "keys do not fit"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        char why[160] = "";
        EXPECT_EQ(madFileParse(bytes.data(), bytes.size(), why, sizeof why), nullptr) << c.what;
        EXPECT_NE(std::strstr(why, c.message), nullptr) << c.what << ": " << why;
    }
}

// A ship of a type whose one mesh level holds a hull with a "Gun" node and a
// "Lamp" node that no channel drives, and an animation file with the gun's
// channel: animation 0 "Open" 0..1 and 1 "Spin" 1..3 looping (the channel
// moves in "Open" only).
class Animated : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Objects are numbered in the order given: Hull 0, Gun 1, Lamp 2. The tests below reach
        // the gun by its 1.
        geowrite::Mesh source;
        std::string error;
        ASSERT_TRUE(geowrite::parse("material m ambient 1 1 1 diffuse 1 1 1\n"
                                    "object Hull\nobject Gun parent Hull\ntranslate 0 150 -75\n"
                                    "object Lamp parent Hull\ntranslate 1 2 3\n",
                                    &source, &error))
            << error;
        meshBytes = geowrite::write(source);
        char why[160];
        mesh = meshParse(meshBytes.data(), meshBytes.size(), "x", why, sizeof why);
        ASSERT_TRUE(mesh) << why;
        table.nLevels = 2;
        table.level[0] = {LOD_MESH, 0, 0, 0, 0, mesh, meshHierarchyFlatten(mesh)};
        table.level[1] = {LOD_SUBPIXEL, 0, 0, 0, 0, nullptr, nullptr};
        statics.LODFile = &table;

        // Keys (guard, then 0, 1, 3, guard): the gun's height 150, 170, 150.
        std::vector<uint8_t> file(40 + 32, 0);
        // The names start at 0, 5 and 10 in this block; the name fields written below hold those
        // offsets.
        const std::string strings = std::string("Open") + '\0' + "Spin" + '\0' + "Gun" + '\0';
        // This is 72: the 40-byte header and two 16-byte animation records. The 48-byte channel
        // record follows, and the key data is appended after it.
        const size_t channel = file.size();
        file.resize(channel + 48, 0);
        // The first and last keys repeat the ones next to them as guards, so that each real key
        // has a neighbour on both sides.
        const float times[5] = {0, 0, 1, 3, 3};
        const float heights[5] = {150, 150, 170, 150, 150};
        // The slot gets the file's size before the growth, which is where the first of the five
        // floats will lie. Null values write the fill five times, giving a constant curve.
        auto floats = [&](size_t slot, const float* values, float fill) {
            binwritePut32(file, channel + slot, uint32_t(file.size()));
            for (int k = 0; k < 5; ++k) {
                file.resize(file.size() + 4);
                binwritePutFloat(file, file.size() - 4, values ? values[k] : fill);
            }
        };
        binwritePut32(file, 28, 1);
        binwritePut32(file, 32, uint32_t(channel));
        binwritePut32(file, 36, 2);
        binwritePut32(file, 40, 0);
        binwritePutFloat(file, 48, 1.0f);
        binwritePut32(file, 56, 5);
        binwritePutFloat(file, 60, 1.0f);
        binwritePutFloat(file, 64, 3.0f);
        binwritePut32(file, 68, MAD_ANIM_LOOPS);
        binwritePut32(file, channel, 10);
        // Bit 0 alone: the channel belongs to "Open" and not to "Spin", which the test of the
        // missing mask bit relies on.
        binwritePut32(file, channel + 8, 0x1);
        binwritePut32(file, channel + 12, 5);
        floats(16, times, 0);
        binwritePut32(file, channel + 20, uint32_t(file.size()));
        file.resize(file.size() + 5 * 12, 0);
        floats(24, nullptr, 75);
        floats(28, nullptr, 0);
        floats(32, heights, 0);
        floats(36, nullptr, 0);
        floats(40, nullptr, 0);
        floats(44, nullptr, 0);
        // The strings go last, after the key data, and their size tells the reader where the block
        // begins. The file vector is gone when SetUp returns, while info.header is used until
        // TearDown.
        binwritePut32(file, 12, uint32_t(strings.size()));
        file.insert(file.end(), strings.begin(), strings.end());
        info.header = madFileParse(file.data(), file.size(), why, sizeof why);
        ASSERT_TRUE(info.header) << why;
        statics.madStatic = &info;

        ship = std::make_unique<Ship>();
        ship->statics = &statics;
        // A binding set beforehand, so that a test can see it replaced when an animation starts
        // and put back at the end.
        ship->gunBindings = &gunBinding;
        ship->animation = madBindingAlloc(&statics);
        madBindingCreate(ship.get(), &statics, false);
        binding = static_cast<MadBinding*>(ship->animation);
    }
    void TearDown() override
    {
        // The binding and the hierarchy hold pointers to the mesh's objects, so both go before the
        // mesh.
        memRelease(ship->animation);
        madFileFree(info.header);
        meshHierarchyFree(table.level[0].hierarchy);
        meshFree(mesh);
    }
    // The gun node's matrix as the draw would take it.
    Matrix4 gunMatrix(int* animated = nullptr)
    {
        MeshBindingEntry& entry = binding->drawBinding.levels[0][1];
        Matrix4 out{};
        // The callback writes entry.matrix and returns 1 when a channel moved the node, 0 when
        // none did. A node without a callback is drawn with its object's local matrix.
        const int result = entry.nodeCallback
                               ? entry.nodeCallback(entry.words[2], &entry.object->localMatrix, &entry.matrix,
                                                    entry.words[0], entry.words[1])
                               : 0;
        out = entry.nodeCallback ? entry.matrix : entry.object->localMatrix;
        if (animated) {
            *animated = result;
        }
        return out;
    }
    std::vector<uint8_t> meshBytes;
    MeshData* mesh = nullptr;
    LodTable table{};
    ShipStatics statics{};
    MadAnimInfo info{};
    MeshBinding gunBinding{};
    std::unique_ptr<Ship> ship;
    MadBinding* binding = nullptr;
};

TEST_F(Animated, TheBindingCoversEveryMeshObject)
{
    // Hull, Gun and Lamp each get an entry although there is a single channel, so an entry's index
    // is its object's index.
    EXPECT_EQ(binding->nEntries, 3);
    EXPECT_EQ(binding->currentAnimation, -1);
    EXPECT_EQ(binding->drawBinding.levels[1], nullptr);
    MeshBindingEntry* entries = binding->drawBinding.levels[0];
    ASSERT_TRUE(entries);
    EXPECT_STREQ(entries[0].object->name, "Hull");
    EXPECT_EQ(entries[0].nodeCallback, nullptr);
    EXPECT_EQ(entries[1].nodeCallback, &madNodeAnimate);
    EXPECT_EQ(entries[1].words[0], ship.get());
    EXPECT_EQ(entries[2].nodeCallback, nullptr); // a mesh object without a channel
    EXPECT_EQ(binding->drawBinding.postDraw, &madDrawDone);
}

TEST_F(Animated, RunningAnOpeningMovesTheNode)
{
    madAnimStart(ship.get(), 0);
    EXPECT_EQ(ship->gunBindings, &binding->drawBinding);
    EXPECT_EQ(madAnimAdvance(ship.get(), 0.5f), 0);
    int animated = 0;
    // The height checked below fits a cubic Hermite curve: the middle of 150 and 170 is 160, the
    // tangent at the first key is (170 - 150) / 1 = 20 and at the second (150 - 150) / 3 = 0,
    // which adds 20 / 8 = 2.5.
    const Matrix4 m = gunMatrix(&animated);
    EXPECT_EQ(animated, 1);
    // Halfway from 150 to 170 with the tangents of the keys 150, 170, 150.
    EXPECT_NEAR(m.m24, 162.5f, 1e-3);
    // Curve 0 holds 75 and reaches the matrix as z with its sign turned.
    EXPECT_EQ(m.m34, -75.0f);
    EXPECT_EQ(m.m11, 1.0f);
    // Advances add up in accumulatedStep until the mesh has been drawn; clearing it keeps the next
    // draw from applying the same step twice.
    madDrawDone(mesh, &binding->drawBinding, 0);
    EXPECT_EQ(binding->accumulatedStep, 0.0f);
    // The lamp keeps its own matrix.
    EXPECT_EQ(binding->drawBinding.levels[0][2].nodeCallback, nullptr);

    Matrix3 rotation;
    Vector3 translation;
    // Asks for the node's pose outside a draw. It must not move the stored curves on, or the next
    // drawn pose would jump.
    madNodeMatrixGet(&rotation, &translation, ship.get(), 1, 0);
    EXPECT_NEAR(translation.y, 162.5f, 1e-3);
    EXPECT_EQ(binding->channels[0].curves[2].time, 0.5f); // the state was left alone
}

TEST_F(Animated, TheEndOfAnAnimation)
{
    // A non-looping animation returns 1 at the advance that passes its end,
    // and the ship draws with its previous binding again.
    madAnimStart(ship.get(), 0);
    EXPECT_EQ(madAnimAdvance(ship.get(), 0.75f), 0);
    EXPECT_EQ(madAnimAdvance(ship.get(), 0.5f), 1);
    EXPECT_EQ(binding->currentAnimation, -1);
    EXPECT_EQ(ship->gunBindings, &gunBinding);

    // A looping one of length 2 from 1, at 2.8, advanced by 0.5: 1.3.
    madAnimStart(ship.get(), 1);
    binding->currentTime = 2.8f;
    // The time passes the end at 3 by 0.3, which is carried over past the start at 1; going back
    // to exactly 1 would lose it.
    EXPECT_EQ(madAnimAdvance(ship.get(), 0.5f), 0);
    EXPECT_FLOAT_EQ(binding->currentTime, 1.3f);
    EXPECT_EQ(binding->currentAnimation, 1);
}

TEST_F(Animated, AChannelWithoutItsMaskBitKeepsTheLocalMatrix)
{
    madAnimStart(ship.get(), 1);
    // A segment of -1 marks a curve that is not running: this is animation 1, and the channel's
    // mask 0x1 lacks bit 1.
    EXPECT_EQ(binding->channels[0].curves[0].segment, -1);
    madAnimAdvance(ship.get(), 0.5f);
    // Starts at 1, so that the 0 expected below has to come from the callback.
    int animated = 1;
    const Matrix4 m = gunMatrix(&animated);
    EXPECT_EQ(animated, 0);
    EXPECT_EQ(std::memcmp(&m, &mesh->objects[1].localMatrix, sizeof m), 0);
}

TEST_F(Animated, PausingFreezesThePose)
{
    madAnimStart(ship.get(), 0);
    madAnimAdvance(ship.get(), 0.25f);
    // Pausing works the pose out once, at 0.25, and swaps the callback for one that leaves that
    // matrix alone.
    madAnimPause(ship.get(), 1);
    MeshBindingEntry& gun = binding->drawBinding.levels[0][1];
    EXPECT_EQ(gun.nodeCallback, &madNodeFrozen);
    const float frozen = gun.matrix.m24;
    EXPECT_GT(frozen, 150.0f);
    EXPECT_EQ(madAnimAdvance(ship.get(), 0.5f), 0);
    EXPECT_EQ(binding->currentTime, 0.25f);
    EXPECT_EQ(gunMatrix().m24, frozen);
    // Resuming continues from the stored curves.
    madAnimPause(ship.get(), 0);
    EXPECT_EQ(gun.nodeCallback, &madNodeAnimate);
    // The first 0.25 is already in the stored curves but still in accumulatedStep, as no draw has
    // cleared it. Left there it would count twice and give the pose at 0.75 instead of 0.5, where
    // the height is 162.5.
    binding->accumulatedStep = 0.0f;
    madAnimAdvance(ship.get(), 0.25f);
    EXPECT_NEAR(gunMatrix().m24, 162.5f, 1e-3);
}

// The statics' keys on the sample data: the missile destroyer's gun lists,
// the mothership's door lists and its "Hangardoor" node.
class AnimatedStatics : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fileBasePathSet(OV_BINARY_DIR "/data/")); }
    // The statics are still zeroed here when the load ran in a child process, so
    // univShipStaticsFree has to accept that state.
    void TearDown() override
    {
        univShipStaticsFree(&statics);
        fileBasePathSet("");
    }
    FakeGL gl;
    ShipStatics statics{};
};

TEST_F(AnimatedStatics, TheListsNameTheFilesAnimations)
{
    ASSERT_TRUE(univShipStaticsLoad(&statics, MissileDestroyer, R1));
    const auto* info = static_cast<const MadAnimInfo*>(statics.madStatic);
    ASSERT_TRUE(info);
    // Indices are places in the file's animation list, where "GunsOpen" is 0 and "GunsClose" is 1.
    // The third list is empty.
    ASSERT_EQ(info->gunAnims[0].count, 1);
    EXPECT_EQ(info->gunAnims[0].indices[0], 0);
    ASSERT_EQ(info->gunAnims[1].count, 1);
    EXPECT_EQ(info->gunAnims[1].indices[0], 1);
    EXPECT_EQ(info->gunAnims[2].count, 0);
    EXPECT_EQ(info->start[0].enabled, 0);
    EXPECT_EQ(statics.numMeshObjects, 2);
    // Gives back the first type's data before the same struct is filled again; info must not be
    // used until it is fetched anew below.
    univShipStaticsFree(&statics);

    ASSERT_TRUE(univShipStaticsLoad(&statics, Mothership, R2));
    info = static_cast<const MadAnimInfo*>(statics.madStatic);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->mothershipAnims[1].count, 1);
    EXPECT_EQ(info->mothershipAnims[1].indices[0], 1);
    EXPECT_EQ(madChannelFind(info->header, "Hangardoor"), 0);
    // Node and channel numbers differ: the door is the file's channel 0 but the mesh's object 1.
    EXPECT_EQ(meshNodeIndexFind(&statics, "Hangardoor"), 1);
    EXPECT_EQ(meshNodeIndexFind(&statics, "Gun"), -1);
}

TEST_F(AnimatedStatics, AMissingAnimationNameEndsTheProgram)
{
    TempFolder data;
    const std::string mad = readWholeFile(OV_BINARY_DIR "/data/R1/MissileDestroyer.MAD");
    data.write("R1/MissileDestroyer.MAD", mad);
    // Each list is a count followed by that many names. The file has "GunsOpen" and "GunsClose",
    // so the first list resolves and "GunsShut" in the second does not.
    data.write("R1/MissileDestroyer.shp", "mass 10\nmomentOfInertiaX 1\nmomentOfInertiaY 1\nmomentOfInertiaZ 1\n"
                                          "BindAnimations TRUE\nMadGunAnims 1, GunsOpen, 1, GunsShut, 0, 0\n");
    ASSERT_TRUE(fileBasePathSet((data.path() + "/").c_str()));
    EXPECT_EXIT(univShipStaticsLoad(&statics, MissileDestroyer, R1), testFatalExit(),
                "Unable to find animation 'GunsShut' for ship type MissileDestroyer\\.");
}

} // namespace
