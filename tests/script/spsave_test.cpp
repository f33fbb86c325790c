// The campaign's chunks of a saved game: the state block and the two lists
// read back as written, every damaged word or entry refused with a message
// that names it, and a game saved while ships wait in hyperspace and others
// are still leaving plays on after the load exactly as the saving game did.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "ai/aivar.h"
#include "core/debug.h"
#include "core/file.h"
#include "core/lebytes.h"
#include "core/list.h"
#include "core/mem.h"
#include "core/sgchunk.h"
#include "net/netglue.h"
#include "orders/sellist.h"
#include "script/sp.h"
#include "tests/support/digest_scenarios.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_universe.h"
#include "tests/support/universe_digest.h"
#include "universe/savegame.h"
#include "universe/sgtable.h"
#include "universe/univ.h"
#include "universe/univtick.h"

namespace {

// File offsets of the campaign's chunks in a stream of spSaveState alone:
// the version word, the block chunk, then the pending list's chunk (its
// count and indices) and the out list's.
constexpr size_t BLOCK_AT = 4 + 8;
// The pending list's chunk follows the 84 bytes of the block with its own header of 8, so the
// count sits at 12 + 84 + 8 = 104 and the first index at 108. A change to the block's size moves
// both.
constexpr size_t PENDING_COUNT_AT = BLOCK_AT + 84 + 8;
constexpr size_t PENDING_FIRST_AT = PENDING_COUNT_AT + 4;

// Gives each test a campaign state with empty lists and an object table of the test universe. A
// test takes the state as bytes with stream, damages a word with withWord where wanted, and reads
// the bytes back with load.
class CampaignSave : public TestUniverseFixture {
protected:
    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        kept = spCampaignState;
        spCampaignState.pendingList = {};
        spCampaignState.outList = {};
        sgObjTableBegin();
        // The lists are saved as indices into this table, counted in the order of adding:
        // contents.ships[12] is index 12. The asteroid comes last and so has the index
        // contents.ships.size(), a valid entry that is no ship.
        for (Ship* ship : contents.ships) {
            sgObjTableAdd(reinterpret_cast<UnivObject*>(ship));
        }
        sgObjTableAdd(reinterpret_cast<UnivObject*>(contents.asteroids[0]));
    }
    void TearDown() override
    {
        // The read is ended and the load abandoned while the test's state is still in place. Only
        // then does the kept state return, so neither call works on it.
        sgReadEnd();
        spLoadAbandon();
        sgTablesFree();
        spCampaignState = kept;
        TestUniverseFixture::TearDown();
    }
    static void pend(Ship* ship)
    {
        auto* node = static_cast<ListNode*>(memAlloc(sizeof(ListNode), 0));
        listAppend(&spPendingList, node, ship);
    }
    static std::string stream()
    {
        TempFolder folder;
        const std::string path = folder.path() + "/campaign";
        EXPECT_TRUE(sgWriteFile(path.c_str(), spSaveState));
        return readWholeFile(path);
    }
    // Takes the bytes by value, so the caller's good stream stays whole for the next case. The
    // word goes in low byte first, as lebytesU32 reads it: 5000 (0x1388) becomes 88 13 00 00.
    static std::string withWord(std::string bytes, size_t at, uint32_t value)
    {
        for (int i = 0; i < 4; ++i) {
            bytes[at + size_t(i)] = char(uint8_t(value >> (8 * i)));
        }
        return bytes;
    }
    // Ends what an earlier load left open, so calls can follow one another. The read stays open on
    // return, which lets the caller ask sgReadFailed. sgReadBegin has to accept even damaged bytes
    // here, so a refusal comes from spLoadState.
    static bool load(const std::string& bytes)
    {
        sgReadEnd();
        spLoadAbandon();
        EXPECT_EQ(0, sgReadBegin(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        return spLoadState();
    }
    // A state with every word set and both lists filled.
    void fill()
    {
        // Each value lies inside what a load accepts, and the damage test steps outside one at a
        // time: mission 7 against 17 and -1, state 4 against 1 and 9, sub-step 1 against 2,
        // cinematic 4 against 13.
        SpCampaignState& s = spCampaignState;
        s.missionNumber = 7;
        s.completeNis = 5;
        s.completeHyperspace = 0;
        s.loadNis = 4;
        s.hyperspaceState = 4;
        s.savedAutoLaunch = 31;
        s.reserved = 0x5a5a;
        s.shipsDocked = 3;
        s.shipsRemaining = 2;
        s.departStep = 1;
        s.stateTime = 123.5f;
        s.rusHarvested = 4400;
        s.computerManagersOn = 1;
        s.asteroidsCanMove = 1;
        s.hyperspaceAllowed = 1;
        s.hyperspaceFails = 1;
        pend(contents.ships[3]);
        pend(contents.ships[12]);
        selBufferInit(&s.outList);
        selBufferAppend(&s.outList, contents.ships[5]);
    }
    SpCampaignState kept{};
};

} // namespace

TEST_F(CampaignSave, TheBlockAndBothListsReadBackAsWritten)
{
    fill();
    // The copy shares its list pointers with the live state, which is dropped before the load, so
    // only its plain words are compared afterwards.
    const SpCampaignState written = spCampaignState;
    const std::string bytes = stream();
    ASSERT_EQ(uint32_t(SG_BLOCK), lebytesU32(reinterpret_cast<const uint8_t*>(bytes.data()) + 4));
    ASSERT_EQ(84u, lebytesU32(reinterpret_cast<const uint8_t*>(bytes.data()) + 8));
    // The list words carry no address: 0, 0 and the count; the capacity and 0.
    const auto* block = reinterpret_cast<const uint8_t*>(bytes.data()) + BLOCK_AT;
    EXPECT_EQ(0u, lebytesU32(block + 44));
    EXPECT_EQ(0u, lebytesU32(block + 48));
    EXPECT_EQ(2u, lebytesU32(block + 52));
    EXPECT_EQ(0u, lebytesU32(block + 64));

    spLoadAbandon();
    spCampaignState = SpCampaignState{};
    // Set by hand because it lies outside the state just cleared; the 0 expected after the load
    // then proves that the load itself cleared it.
    spNextMissionPending = 1;
    ASSERT_TRUE(load(bytes));
    const SpCampaignState& s = spCampaignState;
    EXPECT_EQ(0, spNextMissionPending) << "a load never carries a pending jump";
    EXPECT_EQ(written.missionNumber, s.missionNumber);
    EXPECT_EQ(written.completeNis, s.completeNis);
    EXPECT_EQ(written.completeHyperspace, s.completeHyperspace);
    EXPECT_EQ(written.loadNis, s.loadNis);
    EXPECT_EQ(written.hyperspaceState, s.hyperspaceState);
    EXPECT_EQ(written.savedAutoLaunch, s.savedAutoLaunch);
    EXPECT_EQ(written.reserved, s.reserved);
    EXPECT_EQ(written.shipsDocked, s.shipsDocked);
    EXPECT_EQ(written.shipsRemaining, s.shipsRemaining);
    EXPECT_EQ(written.departStep, s.departStep);
    EXPECT_EQ(written.stateTime, s.stateTime);
    EXPECT_EQ(written.rusHarvested, s.rusHarvested);
    EXPECT_EQ(written.computerManagersOn, s.computerManagersOn);
    EXPECT_EQ(written.asteroidsCanMove, s.asteroidsCanMove);
    EXPECT_EQ(written.hyperspaceAllowed, s.hyperspaceAllowed);
    EXPECT_EQ(written.hyperspaceFails, s.hyperspaceFails);
    ASSERT_EQ(2u, s.pendingList.count);
    EXPECT_EQ(contents.ships[3], s.pendingList.head->object);
    EXPECT_EQ(contents.ships[12], s.pendingList.tail->object);
    ASSERT_NE(nullptr, s.outList.list);
    ASSERT_EQ(1, s.outList.list->numShips);
    EXPECT_EQ(contents.ships[5], s.outList.list->ship[0]);
    // The capacity must match the room allocated for the one ship read: a larger one would let the
    // append below write past the list instead of growing it.
    EXPECT_EQ(1, s.outList.capacity) << "the out list has room for the ships read";
    // The out list grows again when a ship leaves later.
    selBufferAppend(&spCampaignState.outList, contents.ships[6]);
    EXPECT_EQ(2, spCampaignState.outList.list->numShips);
}

TEST_F(CampaignSave, EveryDamagedWordOrEntryIsRefusedWithItsReason)
{
    fill();
    const std::string good = stream();
    const size_t asteroidIndex = contents.ships.size();
    // Every case changes one word of a good stream, so the message can only come from that word.
    // Within the block, 0 is missionNumber, 12 loadNis, 16 hyperspaceState, 36 departStep and 80
    // hyperspaceFails; offset 8 of the stream is the block chunk's size. The pending list holds 3
    // and 12: writing 12 over the first entry makes the pair 12, 12, and a count of 3 asks for one
    // index more than the chunk has.
    const struct {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"mission 17", withWord(good, BLOCK_AT + 0, 17), "mission number"},
        {"mission -1", withWord(good, BLOCK_AT + 0, uint32_t(-1)), "mission number"},
        {"state 1", withWord(good, BLOCK_AT + 16, 1), "state is unknown"},
        {"state 9", withWord(good, BLOCK_AT + 16, 9), "state is unknown"},
        {"sub-step 2", withWord(good, BLOCK_AT + 36, 2), "sub-step"},
        {"cinematic 13", withWord(good, BLOCK_AT + 12, 13), "cinematic number"},
        {"fails flag 2", withWord(good, BLOCK_AT + 80, 2), "flag"},
        {"short block", withWord(good, 8, 80), "state block"},
        {"an asteroid pending", withWord(good, PENDING_FIRST_AT, uint32_t(asteroidIndex)), "not a ship"},
        {"an index past the table", withWord(good, PENDING_FIRST_AT, 5000), "not a ship"},
        {"a ship twice", withWord(good, PENDING_FIRST_AT, 12), "twice in the pending list"},
        {"a count past the chunk", withWord(good, PENDING_COUNT_AT, 3), "pending list's chunk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(load(c.bytes));
        EXPECT_TRUE(sgReadFailed());
        EXPECT_NE(nullptr, std::strstr(debugLastError(), c.message)) << debugLastError();
        EXPECT_EQ(0u, spPendingList.count) << "a refused load keeps no list";
        EXPECT_EQ(nullptr, spOutList.list);
    }
    // The same ship twice in the out list.
    spLoadAbandon();
    // These words get accepted values again after the refused loads, so the doubled ship is the
    // stream's one fault. selBufferAppend itself takes the same ship twice.
    spCampaignState.missionNumber = 1;
    spCampaignState.hyperspaceState = 0;
    spCampaignState.departStep = 0;
    selBufferInit(&spCampaignState.outList);
    selBufferAppend(&spCampaignState.outList, contents.ships[5]);
    selBufferAppend(&spCampaignState.outList, contents.ships[5]);
    EXPECT_FALSE(load(stream()));
    EXPECT_NE(nullptr, std::strstr(debugLastError(), "twice in the out list")) << debugLastError();
}

namespace {

// A saved game under the data folder's "SavedGames", removed afterwards.
struct SaveFile {
    // The name is in the game's own form, with a backslash and relative to the data folder; the
    // process id keeps test runs side by side from sharing a file.
    std::string name;
    SaveFile()
    {
        mkdir(OV_BINARY_DIR "/data/SavedGames", 0755);
        name = "SavedGames\\test-" + std::to_string(getpid()) + "-hyperspace";
    }
    ~SaveFile() { fileRemove(name.c_str()); }
};

} // namespace

TEST(CampaignSaveRoundTrip, ShipsInHyperspaceAndLeavingComeBackAndPlayOnAsTheSavingGame)
{
    SaveFile save;
    int savedAt = 0;
    std::string savedDigest;
    std::vector<uint64_t> after;
    uint32_t pendingAtSave = 0;
    int32_t leavingAtSave = 0;
    // The callback runs once per tick. At the first tick with both kinds of ship it saves, and
    // from the next tick on it records a hash each time, so after[0] belongs to tick savedAt + 1.
    digestScenarioRun(*digestScenarioFind("hyperspace-transit"), {}, [&](int tick) {
        const int32_t leaving = spOutList.list != nullptr ? spOutList.list->numShips : 0;
        const bool asked = spPendingList.head != nullptr &&
                           spShipHyperspaceRecord(static_cast<const Ship*>(spPendingList.head->object))->arriving != 0;
        if (savedAt == 0 && asked && leaving > 0) {
            universe.players[8].index = 8;
            if (aivarRenderMainScreen() == nullptr) {
                aivarInitAll();
            }
            EXPECT_EQ(1, sgWriteGameFile(save.name.c_str()));
            savedAt = tick;
            savedDigest = universeDigest();
            pendingAtSave = spPendingList.count;
            leavingAtSave = leaving;
        } else if (savedAt != 0) {
            after.push_back(universeDigestHash());
        }
        return true;
    });
    // Without a save and a long run after it, the comparison loop below would have little or
    // nothing to check and still pass.
    ASSERT_NE(0, savedAt) << "the scenario has ships asked back from hyperspace while another still leaves";
    ASSERT_GT(after.size(), 100u) << "the ships come back after the save";

    testUniverseStart();
    testUniverseSampleBlobsSet();
    const uint16_t flag = gameDescription.flag;
    gameDescription.flag |= 0x4000;
    ASSERT_EQ(1, sgOpenGameFile(save.name.c_str()));
    ASSERT_EQ(1, sgReadGameBody());
    EXPECT_EQ(pendingAtSave, spPendingList.count);
    ASSERT_NE(nullptr, spOutList.list);
    EXPECT_EQ(leavingAtSave, spOutList.list->numShips);
    EXPECT_EQ("", universeDigestDifference(savedDigest, universeDigest()));
    // The loaded universe is ticked without the scenario and has to match the saving game's hash
    // each time. ASSERT stops at the first tick that differs, which shows where the two games
    // part.
    for (size_t tick = 0; tick < after.size(); ++tick) {
        univTickUpdate(UNIV_TICK_SECONDS);
        ASSERT_EQ(after[tick], universeDigestHash()) << "tick " << savedAt + int(tick) + 1;
    }
    EXPECT_EQ(0u, spPendingList.count) << "every ship has arrived again";
    gameDescription.flag = flag;
    testUniverseStop();
}
