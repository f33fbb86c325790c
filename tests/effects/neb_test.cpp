// Nebulae: creation from a layout on the test universe (flat boxes, dropped
// candidates, at most two tendrils a chunk, one-tendril chains hidden),
// picking by distance and turn, drift within its limit, removal splitting a
// chain, fading, the saved-game section (exact round trip, refused damage),
// the drawing (hidden tendrils, joints, fade, range) and the space fog.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/lebytes.h"
#include "core/mainoptions.h"
#include "core/mem.h"
#include "core/rng.h"
#include "core/sgchunk.h"
#include "effects/cloud.h"
#include "effects/neb.h"
#include "effects/nebdraw.h"
#include "effects/spacefog.h"
#include "render/camera.h"
#include "tests/support/fake_gl.h"
#include "tests/support/fatal_exit.h"
#include "tests/support/neb_chain.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_universe.h"
#include "universe/otherstatics.h"
#include "universe/sgtable.h"
#include "universe/statics.h"
#include "universe/univ.h"

namespace {

std::vector<ResourceObject*> nebulaObjects()
{
    std::vector<ResourceObject*> found;
    for (ListNode* node = universe.resources.head; node != nullptr; node = node->next) {
        auto* object = static_cast<ResourceObject*>(node->object);
        // The type is tested first because the tests read kindData as a pointer to a nebula chunk,
        // which holds for this type of object.
        if (object->objtype == OBJ_NebulaType) {
            found.push_back(object);
        }
    }
    return found;
}

// The nebula module opens after the universe and closes before it, since chunks and universe
// objects point at each other.
struct Nebulae : TestUniverseFixture {
    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        nebModuleInit();
    }
    void TearDown() override
    {
        nebModuleClose();
        TestUniverseFixture::TearDown();
    }
    NebulaHeader* create(const Vector3& size, int32_t chunks, int32_t tendrils, int32_t* linked = nullptr)
    {
        const Vector3 centre = {0.0f, 0.0f, 1000.0f};
        const int32_t count = nebCreateFromLayout(&centre, &size, chunks, tendrils);
        if (linked != nullptr) {
            *linked = count;
        }
        // The newest nebula sits in the last used slot. This needs a creation that succeeded:
        // after a refusal the same expression would name an older nebula, which is why the refusal
        // test calls nebCreateFromLayout directly.
        return &nebNebulae[nebNebulaCount - 1];
    }
};

TEST_F(Nebulae, AFlatLayoutKeepsOnlyLinkedChunksEachWithItsObject)
{
    int32_t linked = 0;
    // A box with no height puts each candidate at the centre's z of 1000.
    NebulaHeader* nebula = create({60000.0f, 60000.0f, 0.0f}, 10000, 40, &linked);
    EXPECT_GT(linked, 0);
    EXPECT_LE(linked, 40);
    ASSERT_GT(nebula->chunkCount, 0u);
    EXPECT_LT(nebula->chunkCount, 200u) << "most of 10000 candidates are dropped";
    const std::vector<ResourceObject*> objects = nebulaObjects();
    ASSERT_EQ(objects.size(), nebula->chunkCount);
    for (uint32_t i = 0; i < nebula->chunkCount; ++i) {
        const NebChunk& chunk = nebula->chunks[i];
        EXPECT_FLOAT_EQ(chunk.home.z, 1000.0f) << "one flat layer";
        EXPECT_GE(chunk.tendrilCount, 1u);
        EXPECT_LE(chunk.tendrilCount, 2u);
        EXPECT_EQ(chunk.flags & (NEB_CHUNK_DROPPED | NEB_CHUNK_TAKEN), 0u);
        EXPECT_EQ(chunk.header, nebula);
        ASSERT_NE(chunk.object, nullptr);
        // The link must hold in both directions, because code starting from the object finds its
        // chunk through kindData.
        EXPECT_EQ(chunk.object->kindData, &chunk);
        EXPECT_EQ(chunk.object->position.x, chunk.home.x);
        EXPECT_EQ(nebChunkFromIndex(nebula, int32_t(i)), &chunk);
        EXPECT_EQ(nebChunkToIndex(nebula, &chunk), int32_t(i));
        for (uint32_t k = 0; k < chunk.tendrilCount; ++k) {
            const NebTendril* t = chunk.tendrils[k];
            ASSERT_NE(t, nullptr);
            // ends[k] says which end of tendril k this chunk is. A wrong entry would make a walk
            // along the chain turn back or leave it.
            EXPECT_EQ(chunk.ends[k] == NEB_END_FIRST ? t->first : t->second, &chunk);
        }
    }
    // Chains run from a start to an end through their links.
    for (uint32_t i = 0; i < nebula->tendrilCount; ++i) {
        const NebTendril& t = nebula->tendrils[i];
        // Fewer tendrils may be linked than were asked for. The records left over have a null
        // first chunk and carry no chain data to check.
        if (t.first == nullptr) {
            continue;
        }
        EXPECT_EQ((t.flags & NEB_TENDRIL_CHAIN_START) != 0, t.previous == nullptr);
        EXPECT_EQ((t.flags & NEB_TENDRIL_CHAIN_END) != 0, t.next == nullptr);
        if (t.next != nullptr) {
            // Neighbouring tendrils share a chunk: where one ends, the next begins.
            EXPECT_EQ(t.next->first, t.second);
        }
        // The helper returns a squared distance, so the root is taken before comparing with the
        // threshold, which is a plain length.
        EXPECT_LT(std::sqrt(vecDistanceSquared(t.first->home, t.second->home)), NEB_PICK_DISTANCE_THRESHOLD);
    }
    // Indexes just outside both ends of the array must give null, not a neighbouring address.
    EXPECT_EQ(nebChunkFromIndex(nebula, -1), nullptr);
    EXPECT_EQ(nebChunkFromIndex(nebula, int32_t(nebula->chunkCount)), nullptr);
}

TEST_F(Nebulae, TwoCandidatesMakeOneHiddenTendrilAndTheLinkingStops)
{
    int32_t linked = 0;
    // Two chunks allow a single link, so four of the five tendrils asked for stay unused. The one
    // that is made is both the start and the end of its chain.
    NebulaHeader* nebula = create({1000.0f, 1000.0f, 1000.0f}, 2, 5, &linked);
    EXPECT_EQ(linked, 1);
    ASSERT_EQ(nebula->chunkCount, 2u);
    const NebTendril& t = nebula->tendrils[0];
    EXPECT_EQ(t.flags & (NEB_TENDRIL_CHAIN_START | NEB_TENDRIL_CHAIN_END | NEB_TENDRIL_HIDDEN),
              NEB_TENDRIL_CHAIN_START | NEB_TENDRIL_CHAIN_END | NEB_TENDRIL_HIDDEN);
    EXPECT_EQ(nebulaObjects().size(), 2u) << "its chunks keep their objects";
    for (uint32_t i = 1; i < 5; ++i) {
        EXPECT_EQ(nebula->tendrils[i].first, nullptr);
    }
}

TEST_F(Nebulae, CreationIsTheSameFromTheSameStreamAndANinthNebulaIsRefused)
{
    // Both streams are put back before each of the two compared creations. Without that the second
    // layout would carry on from where the first left the streams.
    rngStreamReset(4);
    rngStreamReset(5);
    NebulaHeader* a = create({30000.0f, 30000.0f, 30000.0f}, 2000, 20);
    // The positions are copied out because closing the module ends the first nebula, and the
    // second then takes the same slot.
    std::vector<Vector3> homes;
    for (uint32_t i = 0; i < a->chunkCount; ++i) {
        homes.push_back(a->chunks[i].home);
    }
    nebModuleClose();
    rngStreamReset(4);
    rngStreamReset(5);
    NebulaHeader* b = create({30000.0f, 30000.0f, 30000.0f}, 2000, 20);
    ASSERT_EQ(b->chunkCount, homes.size());
    for (uint32_t i = 0; i < b->chunkCount; ++i) {
        // The bytes are compared, so even a difference in the last bit counts.
        EXPECT_EQ(std::memcmp(&b->chunks[i].home, &homes[i], sizeof(Vector3)), 0);
    }
    while (nebNebulaCount < NEB_MAX_NEBULAE) {
        create({1000.0f, 1000.0f, 1000.0f}, 10, 2);
    }
    const Vector3 centre = {0.0f, 0.0f, 0.0f};
    const Vector3 size = {1000.0f, 1000.0f, 1000.0f};
    // With the array full, the refusal is a return of 0 linked tendrils, and the count stays where
    // it was.
    EXPECT_EQ(nebCreateFromLayout(&centre, &size, 10, 2), 0);
    EXPECT_EQ(nebNebulaCount, NEB_MAX_NEBULAE);
}

TEST_F(Nebulae, HarvestingFadesTheChunksTendrils)
{
    NebulaHeader* nebula = create({20000.0f, 20000.0f, 20000.0f}, 1000, 10);
    NebChunk& chunk = nebula->chunks[0];
    // The call is given the object and reaches the tendrils through the chunk its kindData points
    // to. The new fade must appear on one or two of them, as many as the chunk has.
    nebFadeAttachedTendrils(chunk.object, 0.25f);
    for (uint32_t k = 0; k < chunk.tendrilCount; ++k) {
        EXPECT_EQ(chunk.tendrils[k]->fade, 0.25f);
    }
    EXPECT_EQ(chunk.fullValue, float(static_cast<const ResourceStatics*>(chunk.object->statics)->resourcevalue));
    // An empty nebula that still has a chunk object breaks the module's own rule, and the call
    // must stop the program. EXPECT_EXIT runs the call in a child process, so this test goes on
    // afterwards.
    nebula->chunkCount = 0;
    EXPECT_EXIT(nebFadeAttachedTendrils(chunk.object, 0.5f), testFatalExit(), "numChunks == 0");
    nebula->chunkCount = 1;
}

// A chain of n chunks 1000 apart on the x axis, made by hand.
NebulaHeader* chainBuild(int32_t n)
{
    return nebTestChain(n, 1000.0f);
}

// These tests use chains made by hand and need no test universe, so the nebula module alone is
// opened and closed.
struct NebulaChain : ::testing::Test {
    void SetUp() override { nebModuleInit(); }
    void TearDown() override { nebModuleClose(); }
};

TEST_F(NebulaChain, RemovingAMiddleChunkSplitsTheChainWithTwoNewOpenEnds)
{
    NebulaHeader* h = chainBuild(5);
    // A bare object on the stack is enough: the type, the pointer to the chunk and the pointer
    // back are filled in, and the rest stays zero.
    ResourceObject object{};
    object.objtype = OBJ_NebulaType;
    object.kindData = &h->chunks[2];
    h->chunks[2].object = &object;
    nebChunkRemoved(&object);
    // Removal marks the chunk dead and cuts the link on both sides, so neither the object nor the
    // chunk keeps a pointer to the other.
    EXPECT_NE(h->chunks[2].flags & NEB_CHUNK_DEAD, 0u);
    EXPECT_EQ(h->chunks[2].object, nullptr);
    EXPECT_EQ(object.kindData, nullptr);
    // The outer tendrils keep their far ends and get new open ends; the two
    // at the chunk are hidden.
    const uint32_t open = NEB_TENDRIL_CHAIN_START | NEB_TENDRIL_CHAIN_END;
    // Chunk 2 lies between tendrils 1 and 2. Tendril 0 was already a start and gains an end;
    // tendril 3 was already an end and gains a start. Comparing for equality also shows that
    // neither became hidden.
    EXPECT_EQ(h->tendrils[0].flags, open);
    EXPECT_NE(h->tendrils[1].flags & NEB_TENDRIL_HIDDEN, 0u);
    EXPECT_NE(h->tendrils[2].flags & NEB_TENDRIL_HIDDEN, 0u);
    EXPECT_EQ(h->tendrils[3].flags, open);
}

TEST_F(NebulaChain, PickingFollowsTurnAndDistanceAndMostTendrilsStartAChain)
{
    // Four more chunks as candidates for the link after 0 -> 1.
    NebulaHeader* h = chainBuild(6);
    NebChunk* c = h->chunks;
    // The hand-made chain is cut back to its first link, leaving chunks 2 to 5 as free candidates
    // without tendrils.
    for (int i = 2; i < 6; ++i) {
        c[i].tendrilCount = 0;
        c[i].tendrils[0] = nullptr;
        c[i].tendrils[1] = nullptr;
    }
    // Chunk 1 keeps the tendril from chunk 0 in its first slot; its second slot is opened for the
    // link to be picked.
    c[1].tendrilCount = 1;
    c[1].tendrils[1] = nullptr;
    h->tendrilCount = 1;
    // Taken chunks are passed over. Both ends of the existing link are marked so that neither can
    // be picked again.
    c[0].flags = NEB_CHUNK_TAKEN;
    c[1].flags = NEB_CHUNK_TAKEN;
    const struct {
        Vector3 at;
        bool picked;
    } cases[] = {
        {{1400.0f, 0.0f, 0.0f}, false},                // nearer than the smallest link
        {{1000.0f, 3000.0f, 0.0f}, false},             // a 90 degree turn
        {{3000.0f, 1000.0f, 0.0f}, true},              // 26.6 degrees
        {{14000.0f, 0.0f, 0.0f}, false},               // beyond the pick distance
    };
    for (int i = 0; i < 4; ++i) {
        c[2 + i].home = cases[i].at;
    }
    // The link being extended runs along x from chunk 0 to chunk 1, so turns are measured against
    // that line. Candidate i sits at chunk 2 + i, which makes the third one chunk 4.
    EXPECT_EQ(nebChunkPick(h, 1, &c[0], &c[1]), &c[4]);
    // This place is 1500 straight ahead of chunk 1, nearer than chunk 4 at about 2236, so it must
    // win.
    c[5].home = {2500.0f, 0.0f, 0.0f};
    EXPECT_EQ(nebChunkPick(h, 1, &c[0], &c[1]), &c[5]) << "the nearest of the eligible";
    c[5].tendrilCount = 2;
    EXPECT_EQ(nebChunkPick(h, 1, &c[0], &c[1]), &c[4]) << "two tendrils make a chunk ineligible";
    c[5].tendrilCount = 0;
    c[3].tendrilCount = 1;
    // Chunks 0 and 1 also have a tendril each but are taken, which leaves chunk 3 as the free
    // chunk with the most links.
    EXPECT_EQ(nebChunkPick(h, 0, nullptr, nullptr), &c[3]) << "the first of the most-linked";
    // Once freed, chunk 0 ties with chunk 3 at one tendril, and the lower index wins.
    c[0].flags = 0;
    EXPECT_EQ(nebChunkPick(h, 0, nullptr, nullptr), &c[0]) << "the first of equals";
    EXPECT_EQ(nebChunkPick(h, 1, nullptr, nullptr), &c[0]);
    // Chunk 0 is near too, but already joined to chunk 1. Chunk 2 lies only 400 away, a spot
    // refused earlier; with no second chunk given, that does not rule it out.
    EXPECT_EQ(nebChunkPick(h, 1, &c[1], nullptr), &c[2]) << "the first near partner not joined to it yet";
    c[3].tendrilCount = 0;
}

TEST_F(NebulaChain, DriftNeverLeavesItsLimitAndSpeedsComeInSteps)
{
    NebulaHeader* h = chainBuild(2);
    NebChunk& chunk = h->chunks[0];
    // The drift starts at the highest of the three speeds checked below.
    chunk.velocity = {1.2f, 0.0f, 0.0f};
    std::set<int> speeds;
    for (int tick = 0; tick < 5000; ++tick) {
        nebChunkDrift(&chunk);
        // The limit applies to the distance from home, not to each axis. The small margin allows
        // for float rounding.
        ASSERT_LE(std::sqrt(vecLengthSquared(chunk.offset)), 85.0f + 1e-3f) << tick;
        // Speeds are stored as whole tenths, so 0.4, 0.8 and 1.2 become 4, 8 and 12 and rounding
        // noise cannot add entries to the set.
        speeds.insert(int(std::lround(std::sqrt(vecLengthSquared(chunk.velocity)) * 10.0f)));
    }
    // More than one entry is required, so a drift that kept its first speed throughout would fail.
    EXPECT_TRUE(speeds.size() > 1 && speeds.size() <= 3);
    for (int s : speeds) {
        EXPECT_TRUE(s == 4 || s == 8 || s == 12) << s;
    }
}

// ---- saved games --------------------------------------------------------------

std::string sectionWrite()
{
    TempFolder folder;
    const std::string path = folder.path() + "/neb";
    EXPECT_TRUE(sgWriteFile(path.c_str(), nebWriteSave));
    return readWholeFile(path);
}

bool sectionRead(const std::string& bytes)
{
    // Zero means that reading could begin; any other result already counts as a refusal.
    if (sgReadBegin(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()) != 0) {
        return false;
    }
    // Bytes left over after the section are a failure too. The position must be tested before the
    // read is ended on the next line.
    const bool ok = nebReadSave() && sgReadAtEnd();
    // The read is ended whether or not the section was accepted, so the next call can begin a new
    // one.
    sgReadEnd();
    return ok;
}

// The set-up gives the section something to lose: built tubes, an offset, a harvested share and a
// fade away from their defaults. It also fills the object table through which saved chunks find
// their universe objects.
struct NebulaSaved : Nebulae {
    void SetUp() override
    {
        Nebulae::SetUp();
        nebula = create({30000.0f, 30000.0f, 30000.0f}, 3000, 30);
        // Draw once so that the tubes exist.
        FakeGL gl;
        Camera camera{};
        camera.eyeposition = {0.0f, 0.0f, 200000.0f};
        camera.lookatpoint = {0.0f, 0.0f, 0.0f};
        camera.clipPlaneFar = 1e6f;
        nebDrawAll(&camera);
        // The fine tube is rendered directly, so tendril 0 has it whatever level the distant
        // camera led nebDrawAll to choose.
        nebTendrilRender(&nebula->tendrils[0], NEB_LEVEL_FINE);
        nebula->chunks[1].offset = {3.0f, -4.0f, 5.0f};
        // Values such as 0.375 are exact in binary, so the later comparisons need no tolerance.
        nebula->chunks[1].harvested = 0.375f;
        nebula->tendrils[0].fade = 0.5f;
        // The table has to be complete before the section is written or read. It stays in place
        // for the whole test, which lets restored chunks point at the very same objects.
        sgObjTableBegin();
        for (ListNode* node = universe.allObjects.head; node != nullptr; node = node->next) {
            sgObjTableAdd(static_cast<UnivObject*>(node->object));
        }
    }
    void TearDown() override
    {
        sgTablesFree();
        Nebulae::TearDown();
    }
    NebulaHeader* nebula = nullptr;
};

TEST_F(NebulaSaved, EveryChunkTendrilAndTubeComesBackExactly)
{
    // Without a built tube the vertex array comparisons below would pass on empty arrays and show
    // nothing.
    ASSERT_NE(nebula->tendrils[0].flags & NEB_TENDRIL_BUILT, 0u);
    const std::string bytes = sectionWrite();
    // The copied header keeps the old array addresses. They are needed later to turn old chunk and
    // tendril pointers into indexes after the arrays have been replaced.
    const NebulaHeader before = *nebula;
    std::vector<NebChunk> chunks(before.chunks, before.chunks + before.chunkCount);
    std::vector<NebTendril> tendrils(before.tendrils, before.tendrils + before.tendrilCount);
    std::vector<std::vector<float>> arrays;
    for (const NebTendril& t : tendrils) {
        for (const NebTubeLevel& l : t.levels) {
            // An array that was not built becomes an empty vector, which stands for null in the
            // comparison below. A built one holds three floats for each vertex.
            arrays.emplace_back(l.positions, l.positions + (l.positions ? 3 * l.vertexCount : 0));
            arrays.emplace_back(l.normals, l.normals + (l.normals ? 3 * l.vertexCount : 0));
        }
    }
    const uint32_t stamp = nebDrawStamp;
    nebModuleClose();
    // The stamp is wiped so that the right value can come only from the section.
    nebDrawStamp = 0;
    ASSERT_TRUE(sectionRead(bytes));
    ASSERT_EQ(nebNebulaCount, 1);
    EXPECT_EQ(nebDrawStamp, stamp);
    ASSERT_EQ(nebula->chunkCount, chunks.size());
    ASSERT_EQ(nebula->tendrilCount, tendrils.size());
    // For a null chunk the index must be -1, the same value the old side uses for an unused
    // tendril end.
    const auto chunkIndex = [&](const NebChunk* c) { return nebChunkToIndex(nebula, c); };
    for (size_t i = 0; i < chunks.size(); ++i) {
        const NebChunk& a = chunks[i];
        const NebChunk& b = nebula->chunks[i];
        EXPECT_EQ(a.flags, b.flags);
        EXPECT_EQ(a.drawStamp, b.drawStamp);
        EXPECT_EQ(a.tendrilCount, b.tendrilCount);
        EXPECT_EQ(a.harvested, b.harvested);
        EXPECT_EQ(a.fullValue, b.fullValue);
        // One comparison covers three vectors and so relies on home, velocity and offset lying
        // next to each other in the chunk, in any order but without a gap.
        EXPECT_EQ(std::memcmp(&a.home, &b.home, 3 * sizeof(Vector3)), 0) << "home, velocity and offset";
        EXPECT_EQ(a.object, b.object);
        EXPECT_EQ(b.object->kindData, &b);
        for (int k = 0; k < NEB_CHUNK_TENDRILS; ++k) {
            EXPECT_EQ(a.ends[k], b.ends[k]);
            // The arrays are new after loading, so links are compared as indexes, with -1 for
            // none, and not as addresses.
            const int32_t ia = a.tendrils[k] ? int32_t(a.tendrils[k] - before.tendrils) : -1;
            const int32_t ib = b.tendrils[k] ? int32_t(b.tendrils[k] - nebula->tendrils) : -1;
            EXPECT_EQ(ia, ib);
        }
    }
    // This counter must advance in the order the copies were made: by tendril, then level, then
    // positions before normals. A change to either loop has to be made in the other.
    size_t array = 0;
    for (size_t i = 0; i < tendrils.size(); ++i) {
        const NebTendril& a = tendrils[i];
        const NebTendril& b = nebula->tendrils[i];
        EXPECT_EQ(a.flags, b.flags);
        EXPECT_EQ(a.drawStamp, b.drawStamp);
        EXPECT_EQ(a.first ? int32_t(a.first - before.chunks) : -1, chunkIndex(b.first));
        EXPECT_EQ(a.second ? int32_t(a.second - before.chunks) : -1, chunkIndex(b.second));
        EXPECT_EQ(std::memcmp(&a.direction, &b.direction, sizeof(Vector3)), 0);
        EXPECT_EQ(a.radius, b.radius);
        EXPECT_EQ(a.drawnColour, b.drawnColour);
        EXPECT_EQ(a.baseColour, b.baseColour);
        EXPECT_EQ(a.fade, b.fade);
        EXPECT_EQ(a.baseAlpha, b.baseAlpha);
        for (int l = 0; l < 2; ++l) {
            EXPECT_EQ(a.levels[l].vertexCount, b.levels[l].vertexCount);
            EXPECT_EQ(std::memcmp(a.levels[l].frame, b.levels[l].frame, sizeof a.levels[l].frame), 0);
            for (const float* got : {b.levels[l].positions, b.levels[l].normals}) {
                const std::vector<float>& want = arrays[array++];
                // Both sides must agree on whether the array exists before its bytes are compared,
                // which is why this check stops the test.
                ASSERT_EQ(got != nullptr, !want.empty());
                if (got != nullptr) {
                    EXPECT_EQ(std::memcmp(got, want.data(), want.size() * sizeof(float)), 0);
                }
            }
        }
    }
    // Writing the restored state again also covers saved fields that have no comparison of their
    // own above.
    EXPECT_EQ(sectionWrite(), bytes) << "written again the same";
}

TEST_F(NebulaSaved, DamagedSectionsAreRefusedWithNothingLeft)
{
    const std::string bytes = sectionWrite();
    // Offsets: version 4, two integer chunks of 12 bytes, the chunk count,
    // then the first chunk record's data at 4 + 12 x 3 + 8.
    const size_t firstChunk = 4 + 36 + 8;
    // Each chunk record takes 88 bytes of data and an 8-byte header, and the harvested shares
    // follow the last one. With two chunks the offset is 48 + 96 + 88 + 8 = 240.
    const size_t harvested = firstChunk + (nebula->chunkCount - 1) * (88 + 8) + 88 + 8;
    // Past the shares, at 4 bytes a chunk, come a 12-byte integer chunk and another header. With
    // two chunks that is 240 + 8 + 20 = 268.
    const size_t firstTendril = harvested + 4 * nebula->chunkCount + 12 + 8;
    // Each case overwrites one 32-bit field of an otherwise good section, so a refusal can be put
    // down to that field. The values are raw bits: 0x40000000 is the float 2.0, and 0xFFFFFFFF is
    // -1 as a signed count.
    const struct {
        const char* what;
        size_t at;
        uint32_t value;
    } cases[] = {
        {"nine nebulae", 4 + 12 + 8, 9},
        {"a negative chunk count", 4 + 24 + 8, 0xFFFFFFFFu},
        {"four tendrils on a chunk", firstChunk + 8, 4},
        {"a tendril number past the nebula", firstChunk + 56, 1000000},
        {"a tendril end of 3", firstChunk + 68, 3},
        {"an object that is no nebula chunk", firstChunk + 80, 0},
        {"another nebula's number", firstChunk + 84, 1},
        {"a harvested share above 1", harvested, 0x40000000u},
        {"a chunk number past the nebula", firstTendril + 8, 1000000},
        {"a tube of seven sides", firstTendril + 52 + 84, 7},
        {"a tube of more vertices", firstTendril + 52, 37},
    };
    for (const auto& k : cases) {
        std::string damaged = bytes;
        for (int b = 0; b < 4; ++b) {
            // The low byte goes first, as in the file: 9 is written as 9, 0, 0, 0.
            damaged[k.at + size_t(b)] = char(uint8_t(k.value >> (8 * b)));
        }
        // The module is emptied before each case, so a count of zero afterwards shows that the
        // refused read kept nothing.
        nebModuleClose();
        EXPECT_FALSE(sectionRead(damaged)) << k.what;
        EXPECT_EQ(nebNebulaCount, 0) << k.what;
        for (ResourceObject* object : nebulaObjects()) {
            // A read may fail after some objects have been linked to their new chunks. Those links
            // must be undone, or the objects would point into arrays that are gone.
            EXPECT_EQ(object->kindData, nullptr) << k.what;
        }
    }
    nebModuleClose();
    EXPECT_FALSE(sectionRead(bytes.substr(0, bytes.size() - 5))) << "cut short";
    EXPECT_EQ(nebNebulaCount, 0);
}

// ---- drawing --------------------------------------------------------------------

struct NebulaDrawn : NebulaChain {
    // The recorder is a member, so it is in place before the set-up and for each draw in the test.
    FakeGL gl;
    Camera camera{};
    void SetUp() override
    {
        NebulaChain::SetUp();
        camera.eyeposition = {1500.0f, 0.0f, 20000.0f};
        camera.lookatpoint = {1500.0f, 0.0f, 0.0f};
        camera.clipPlaneFar = 100000.0f;
    }
    size_t quadBatches() const { return gl.only({"glBegin"}).size(); }
};

TEST_F(NebulaDrawn, HiddenTendrilsAreNeverDrawnAndUnusedRecordsAreSkipped)
{
    NebulaHeader* h = chainBuild(3);
    // With both tendrils hidden nothing may be drawn, and no tube may be built for them either.
    h->tendrils[0].flags |= NEB_TENDRIL_HIDDEN;
    h->tendrils[1].flags |= NEB_TENDRIL_HIDDEN;
    nebDrawAll(&camera);
    EXPECT_EQ(quadBatches(), 0u);
    EXPECT_EQ(h->tendrils[0].flags & NEB_TENDRIL_BUILT, 0u);
    h->tendrils[1].flags &= ~NEB_TENDRIL_HIDDEN;
    // A zeroed record has no first chunk and counts as unused, yet the middle chunk still refers
    // to it. Drawing must pass over both the tube and the joint there.
    h->tendrils[0] = {};
    // The recorded calls are dropped so that the next count covers a single draw.
    gl.clear();
    nebDrawAll(&camera);
    EXPECT_EQ(quadBatches(), 1u) << "one tube, no joint beside an empty record";
}

TEST_F(NebulaDrawn, AJointOnlyWhereExactlyTwoVisibleTendrilsMeet)
{
    NebulaHeader* h = chainBuild(3);
    nebDrawAll(&camera);
    EXPECT_EQ(quadBatches(), 2u) << "the joint waits for the tubes of the first frame";
    gl.clear();
    nebDrawAll(&camera);
    // Two tubes (one batch each) and the joint at the middle chunk: six.
    EXPECT_EQ(quadBatches(), 2u + 6u);
    gl.clear();
    h->tendrils[1].flags |= NEB_TENDRIL_HIDDEN;
    // Tendril 0 is kept without an open end, so the missing joint is down to the hidden neighbour.
    h->tendrils[0].flags &= ~NEB_TENDRIL_CHAIN_END;
    nebDrawAll(&camera);
    EXPECT_EQ(quadBatches(), 1u) << "one visible tendril: no joint";
}

TEST_F(NebulaDrawn, FadeSetsTheAlphaAndOpenEndsAreClear)
{
    NebulaHeader* h = chainBuild(2);
    NebTendril& t = h->tendrils[0];
    // Clearing the flags removes both open chain ends, so the alpha depends on the fade and not on
    // an end.
    t.flags = 0;
    // The full alpha is 163 and fractions are cut off: half of it is 81.5, which gives 81.
    for (const auto& k : std::vector<std::pair<float, uint32_t>>{{1.0f, 163}, {0.5f, 81}, {0.0f, 0}}) {
        t.fade = k.first;
        nebDrawAll(&camera);
        EXPECT_EQ(t.drawnColour >> 24, k.second) << k.first;
    }
    // The coarse tube (no chunk object in view): 24 vertices, whose alpha
    // at open chain ends is none before and after the lighting.
    t.flags = NEB_TENDRIL_CHAIN_START | NEB_TENDRIL_CHAIN_END;
    gl.clear();
    nebDrawAll(&camera);
    const std::vector<std::string> colours = gl.only({"glColor4ub"});
    ASSERT_EQ(colours.size(), 25u) << "the nebula colour, then the vertices";
    // The first colour is the nebula's own and is skipped. Each later call is cut at its last
    // comma, which leaves the alpha argument to compare.
    for (size_t i = 1; i < colours.size(); ++i) {
        EXPECT_EQ(colours[i].substr(colours[i].rfind(", ")), ", 0)") << colours[i];
    }
}

TEST_F(NebulaDrawn, TendrilsBeyondTheRangeOrBehindTheCameraAreNotDrawn)
{
    chainBuild(2);
    // The nearer chunk is about 20006 from the eye, just past the range, so distance alone keeps
    // the tendril out.
    camera.clipPlaneFar = 18000.0f; // range 19800, both chunks about 20000 away
    nebDrawAll(&camera);
    EXPECT_EQ(quadBatches(), 0u);
    // The far plane is moved out again first. What stops the drawing now is the view direction,
    // which points away from the chain.
    camera.clipPlaneFar = 100000.0f;
    camera.lookatpoint = {1500.0f, 0.0f, 40000.0f};
    gl.clear();
    nebDrawAll(&camera);
    EXPECT_EQ(quadBatches(), 0u) << "behind the camera";
}

TEST_F(NebulaDrawn, TubesAreBuiltOnTheDrawingStreamWithTheirCountsAndSphere)
{
    NebulaHeader* h = chainBuild(2);
    // Streams 4 and 5 are the ones nebula creation depends on. If drawing moved them, what the
    // camera saw would change later layouts, so all five state words must stay as they were.
    uint32_t before[2][5];
    for (int s = 0; s < 2; ++s) {
        rngStateGet(4 + s, &before[s][0], &before[s][1], &before[s][2], &before[s][3], &before[s][4]);
    }
    nebDrawAll(&camera);
    for (int s = 0; s < 2; ++s) {
        uint32_t now[5];
        rngStateGet(4 + s, &now[0], &now[1], &now[2], &now[3], &now[4]);
        EXPECT_EQ(std::memcmp(now, before[s], sizeof now), 0) << "stream " << 4 + s;
    }
    const NebTendril& t = h->tendrils[0];
    EXPECT_EQ(t.levels[NEB_LEVEL_FINE].vertexCount, 36);
    EXPECT_EQ(t.levels[NEB_LEVEL_COARSE].vertexCount, 12);
    // The coarse tube runs from 550 to 450 along x (it stops short of its
    // chunks), so its sphere is centred between them.
    for (int32_t i = 0; i < 12; ++i) {
        // Positions are packed as three floats for each vertex, so vertex i starts at 3 x i.
        const Vector3 p = {t.levels[1].positions[3 * i], t.levels[1].positions[3 * i + 1],
                           t.levels[1].positions[3 * i + 2]};
        // The sphere must hold each vertex; the factor leaves room for rounding in the root.
        EXPECT_LE(std::sqrt(vecDistanceSquared(p, t.centre)), t.radius * 1.0001f);
    }
    EXPECT_GT(t.centre.x, 450.0f);
    EXPECT_LT(t.centre.x, 550.0f);
}

// ---- fog -------------------------------------------------------------------------

struct SpaceFog : TestUniverseFixture {
    FakeGL gl;
    // The renderer's caps are saved when the fixture is constructed, before the set-up overwrites
    // them, and are put back at the end.
    uint32_t caps = mainRendererCaps;
    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        // A device whose clear colour can be set.
        mainRendererCaps = 0;
        nebModuleInit();
        // A black background and an empty draw list mean that any colour or fog found later comes
        // from objects the test itself put in view.
        universe.backgroundColor = 0;
        listDetachAll(&universe.drawList);
    }
    void TearDown() override
    {
        // The list is emptied while the objects still exist, because its nodes are part of the
        // objects.
        listDetachAll(&universe.drawList);
        nebModuleClose();
        cloudResetForGame();
        mainRendererCaps = caps;
        TestUniverseFixture::TearDown();
    }
    void inView(UnivObject* object, float distance)
    {
        // The distance is stored squared, as the field holds it, and the object joins the list the
        // fog update looks through.
        object->cameraDistSq = distance * distance;
        listAppend(&universe.drawList, &object->drawNode, object);
    }
    std::string lastClear() const
    {
        const std::vector<std::string> clears = gl.only({"glClearColor"});
        // The last clear colour is the one that counts. With none recorded the empty text matches
        // no expected call.
        return clears.empty() ? "" : clears.back();
    }
    static std::string clearOf(int r, int g, int b)
    {
        // Colour parts are divided by 256, not 255, so the expected text must be built from the
        // same quotients as the recorded call.
        return fakeGLCall("glClearColor", GLfloat(r) / 256.0f, GLfloat(g) / 256.0f, GLfloat(b) / 256.0f, 1.0f);
    }
};

TEST_F(SpaceFog, DustCloudDensityDecidesFogAndBackground)
{
    ResourceObject* cloud = contents.dustCloud;
    // This is a reference into the statics the cloud points to, not a copy, so the old size is
    // kept and written back at the end.
    float& size = cloud->statics->collision.collspheresize;
    const float keep = size;
    // A density of 1.5: fog 0.9 at most, background + 0.3 x 255 x fog colour.
    size = 15.0f;
    inView(cloud, 1.0f);
    spaceFogFrameUpdate();
    EXPECT_EQ(spaceFogActive, 1);
    EXPECT_EQ(cloudInView, 1);
    EXPECT_EQ(gl.only({"glFogf"}).back(), fakeGLCall("glFogf", GLenum(GL_FOG_DENSITY), 0.9f));
    EXPECT_EQ(lastClear(), clearOf(51, 43, 29));
    // Exactly 0.01: no cloud, fog off and the plain background.
    float s = 0.1f;
    // In floats 0.1 x 0.1 comes out slightly above 0.01, so the size is lowered one float at a
    // time until the product is no longer above it. The assertion then makes sure the product hit
    // 0.01 exactly and did not skip below.
    while (s * 0.1f > 0.01f) {
        s = std::nextafter(s, 0.0f);
    }
    ASSERT_EQ(s * 0.1f, 0.01f);
    size = s;
    gl.clear();
    spaceFogFrameUpdate();
    // A density equal to the limit counts as no cloud; it has to be greater.
    EXPECT_EQ(spaceFogActive, 0);
    EXPECT_EQ(lastClear(), clearOf(0, 0, 0));
    size = keep;
}

TEST_F(SpaceFog, NebulaFogAndTintAndTheyComeBackOnceTheCloudsLeaveTheView)
{
    const Vector3 centre = {0.0f, 0.0f, 0.0f};
    const Vector3 box = {20000.0f, 20000.0f, 20000.0f};
    nebCreateFromLayout(&centre, &box, 1000, 10);
    ResourceObject* chunk = nebulaObjects().front();
    // 1600 / d x 0.15 = 0.05: no fog, the background tinted by the least
    // factor 0.1 (x 0.2 x 255 x (0.1, 0.3, 0.7)).
    inView(chunk, 1600.0f * 0.15f / 0.05f);
    spaceFogFrameUpdate();
    EXPECT_EQ(spaceFogActive, 0);
    // The distance is 4800, and the factor is 0.1 x 0.2 x 255 = 5.1. Times the three colour shares
    // that is 0.51, 1.53 and 3.57, cut to 0, 1 and 3.
    EXPECT_EQ(lastClear(), clearOf(0, 1, 3));
    // A dust cloud in view takes over; once it has gone the nebula has the
    // fog again (the flag tells of this frame, not of the game).
    inView(contents.dustCloud, 1e9f);
    gl.clear();
    spaceFogFrameUpdate();
    // The dust cloud is so far away that it adds nothing visible, yet its presence in the list is
    // enough to switch off the nebula's tint.
    EXPECT_EQ(cloudInView, 1);
    EXPECT_EQ(lastClear(), clearOf(0, 0, 0));
    listNodeDetach(&contents.dustCloud->drawNode);
    // The chunk is still in the draw list, so changing its stored distance is enough: 1600 / 1000
    // x 0.15 = 0.24, which is dense enough for fog.
    chunk->cameraDistSq = 1000.0f * 1000.0f; // density 0.24
    gl.clear();
    spaceFogFrameUpdate();
    EXPECT_EQ(cloudInView, 0);
    EXPECT_EQ(spaceFogActive, 1);
    EXPECT_EQ(gl.only({"glFogf"}).back(), fakeGLCall("glFogf", GLenum(GL_FOG_DENSITY), 0.24f));
}

} // namespace
