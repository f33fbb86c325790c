// Construction: build jobs as every machine runs them (charges, counts,
// pause, cancel), the factory rows of a single-player game with their 16.16
// charge and the resources warning, the rows' edits, ships leaving, and the
// saved-game chunks of both.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "audio/speech.h"
#include "core/calllog.h"
#include "core/lebytes.h"
#include "core/maingame.h"
#include "core/sgchunk.h"
#include "core/tweakfiles.h"
#include "ingame/cm.h"
#include "net/net.h"
#include "net/netglue.h"
#include "script/sp.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_universe.h"
#include "universe/sgtable.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univcaps.h"

namespace {

// Gives each test the first player's mothership as factory and the light interceptor as the ship
// to build. Two separate mechanisms are driven: jobs, through cmBuildCommandRun and cmJobsUpdate,
// and factory rows, through cmFactoryRowOrder and cmFactoriesUpdate. One update call is one tick,
// and both charge player->resourceUnits.
class Building : public TestUniverseFixture {
protected:
    ShipStatics* fighter = nullptr;
    int32_t savedCost = 0, savedTime = 0;
    Ship* mothership = nullptr;
    PlayerRecord* player = &universe.players[0];

    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        fighter = univShipStatics(LightInterceptor, R1);
        // The statics are shared by all ships of the type and costs() overwrites them, so the
        // original values are kept for TearDown.
        savedCost = fighter->buildCost;
        savedTime = fighter->buildTime;
        mothership = contents.motherships[0];
        universe.curPlayer = player;
        universe.curPlayerIndex = 0;
        mainGameRunning = 1;
        netMultiplayerGame = 0;
        // The warning, the refund ratio and the speech list are changed by single tests, so each
        // test starts from an armed warning, a full refund and no requests.
        cmResourcesWarnArmed = 1;
        cmFloatRefundRatio = 1.0f;
        speechRequestsClear();
    }
    void TearDown() override
    {
        fighter->buildCost = savedCost;
        fighter->buildTime = savedTime;
        // Jobs hold pointers to their creator ships, so they go before the base fixture takes its
        // universe apart.
        cmJobsClear();
        for (int32_t& pending : cmPendingBuilt) {
            pending = 0;
        }
        mainGameReset();
        TestUniverseFixture::TearDown();
    }
    // Call this before a job or row is started: a job carries its own cost and build time, and
    // later changes to the statics are not meant to be tested here.
    void costs(int32_t cost, int32_t ticks)
    {
        fighter->buildCost = cost;
        fighter->buildTime = ticks;
    }
    // Walks the list from its head and gives null past the end. The index is a position, not an
    // identity: once the first job is removed, job(0) is the one that followed it.
    BuildJob* job(int32_t index = 0)
    {
        ListNode* node = cmJobs.head;
        for (int32_t i = 0; i < index && node != nullptr; ++i) {
            node = node->next;
        }
        return node != nullptr ? static_cast<BuildJob*>(node->object) : nullptr;
    }
    // The word is a count, alone to add or combined with CM_COUNT_SET or CM_COUNT_LOWER. Player 0
    // and race R1 are fixed; without a creator the job belongs to the mothership.
    void add(uint32_t word, Ship* creator = nullptr)
    {
        cmBuildCommandRun(CM_JOB_ADD, int32_t(word), LightInterceptor, R1, 0, creator ? creator : mothership);
    }
    // Fighters built for the player (they are put inside their factory).
    int32_t fightersOf(int32_t owner) { return universe.stats[owner].acquiredByType[LightInterceptor]; }
    // Looked up anew on each call, because clearing or loading replaces the factories and a kept
    // pointer would be stale. Null when the mothership has none.
    BuildFactory* factory() { return cmFactoryFind(mothership); }
    // The units a single-player row charges for one ship.
    int32_t rowChargeForOneShip(int32_t cost, int32_t ticks)
    {
        costs(cost, ticks);
        // Far above the dearest case, so the balance never runs short and the difference at the
        // end is purely what the row charged.
        player->resourceUnits = 1000000;
        cmFactoryRowOrder(factory(), fighter, 1);
        for (int32_t tick = 0; tick < ticks; ++tick) {
            cmFactoriesUpdate();
        }
        return 1000000 - player->resourceUnits;
    }
    // Counts since the list was last cleared, which is in SetUp.
    size_t speechOf(uint32_t event)
    {
        size_t count = 0;
        for (size_t i = 0; i < speechRequestCount(); ++i) {
            count += speechRequestGet(i)->event == event ? 1 : 0;
        }
        return count;
    }
};

// The charge per tick is cost over ticks: 150 / 50 = 3 and 100 / 50 = 2. With a balance of 1
// against a charge of 3 the job takes the 1 and still moves on a tick. Its own spent field then
// rises by the full 3, while the player's ruSpent rises by the 1 really paid. Only a balance of 0
// stops it.
TEST_F(Building, AJobChargesWhatItCanAndStandsStillOnNothing)
{
    const struct {
        const char* what;
        int32_t cost, ticks, balance;
        int32_t balanceAfter, ticksLeftAfter;
        float spentAfter;
    } cases[] = {
        {"no units: no charge, no progress", 100, 50, 0, 0, 50, 0.0f},
        {"one unit pays part of a charge of 3; the tick counts", 150, 50, 1, 0, 49, 3.0f},
        {"a charge of 2", 100, 50, 10, 8, 49, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cmJobsClear();
        costs(c.cost, c.ticks);
        add(1);
        player->resourceUnits = c.balance;
        const int32_t spentBefore = universe.stats[0].ruSpent;
        cmJobsUpdate();
        ASSERT_NE(nullptr, job());
        EXPECT_EQ(c.balanceAfter, player->resourceUnits);
        EXPECT_EQ(c.ticksLeftAfter, job()->ticksLeft);
        EXPECT_EQ(c.spentAfter, job()->spent);
        EXPECT_EQ(c.balance - c.balanceAfter, universe.stats[0].ruSpent - spentBefore) << "spent counts what was paid";
    }
}

// 49 ticks of 2 make 98. The 50th brings 100 and the completion adds 1, so a ship costs 101. Then
// spent and ticksLeft start over for the second ship, and the job disappears in the same tick that
// finishes it.
TEST_F(Building, AJobOfCost100Over50TicksChargesTwoATickAndOneAtTheEnd)
{
    costs(100, 50);
    player->resourceUnits = 1000;
    const int32_t before = fightersOf(0);
    add(2);
    for (int32_t tick = 0; tick < 49; ++tick) {
        cmJobsUpdate();
    }
    EXPECT_EQ(1000 - 98, player->resourceUnits);
    cmJobsUpdate();
    EXPECT_EQ(1000 - 101, player->resourceUnits) << "100, then one more at the completion";
    EXPECT_EQ(before + 1, fightersOf(0));
    ASSERT_NE(nullptr, job());
    EXPECT_EQ(1, job()->count);
    EXPECT_EQ(50, job()->ticksLeft);
    EXPECT_EQ(0.0f, job()->spent);
    for (int32_t tick = 0; tick < 50; ++tick) {
        cmJobsUpdate();
    }
    EXPECT_EQ(before + 2, fightersOf(0));
    EXPECT_EQ(nullptr, job()) << "the batch is over";
}

// A lowering is refused only if the count is already 1; otherwise it is subtracted in full, with
// no stop at 1 or 0. So 2 lowered by 5 gives -3, and the job stays in the list until the next
// update removes it. Setting to 0 does not wait for that update.
TEST_F(Building, CountWordsSetLowerAndAdd)
{
    add(1);
    add(CM_COUNT_LOWER | 1);
    EXPECT_EQ(1, job()->count) << "a count of 1 is never lowered";
    add(1);
    add(CM_COUNT_LOWER | 5);
    EXPECT_EQ(-3, job()->count);
    cmJobsUpdate();
    EXPECT_EQ(nullptr, job()) << "removed on the next tick";
    add(CM_COUNT_LOWER | 1);
    EXPECT_EQ(nullptr, job()) << "a lowering makes no job";
    add(CM_COUNT_SET | 4);
    EXPECT_EQ(4, job()->count);
    add(3);
    EXPECT_EQ(7, job()->count);
    add(CM_COUNT_SET | 2);
    EXPECT_EQ(2, job()->count);
    add(CM_COUNT_SET | 0);
    EXPECT_EQ(nullptr, job()) << "a count set to 0 removes the job at once";
    // Only the low 16 bits count: 0x10000 | 3 is read as 3, and player 0x10000 as player 0.
    cmBuildCommandRun(CM_JOB_ADD, 0x10000 | 3, LightInterceptor, R1, 0x10000, mothership);
    ASSERT_NE(nullptr, job()) << "16-bit count word and player";
    EXPECT_EQ(3, job()->count);
    EXPECT_EQ(0, job()->player);
}

// Type, race, player and creator together identify a job. The two jobs here differ just in the
// creator, so the second add makes a job of its own instead of raising the first one's count.
TEST_F(Building, PauseResumeAndCancelFindTheirJobsByAllFourKeys)
{
    Ship* collector = contents.ships[1];
    add(3);
    add(3, collector);
    cmBuildCommandRun(CM_JOB_PAUSE, 0, LightInterceptor, R1, 0, mothership);
    EXPECT_EQ(1, job(0)->paused);
    EXPECT_EQ(0, job(1)->paused) << "another creator";
    // The balance must be above 0, or the second job would stand still too and prove nothing about
    // the pause.
    player->resourceUnits = 100;
    cmJobsUpdate();
    EXPECT_EQ(fighter->buildTime, job(0)->ticksLeft) << "a paused job stands still";
    EXPECT_EQ(fighter->buildTime - 1, job(1)->ticksLeft);
    cmBuildCommandRun(CM_JOB_RESUME, 0, LightInterceptor, R1, 0, mothership);
    EXPECT_EQ(0, job(0)->paused);

    // The refund is the ratio times what the job has spent, cut to whole units: 0.5 x 7.9 = 3.95
    // gives 3, and 10 + 3 = 13.
    job(0)->spent = 7.9f;
    player->resourceUnits = 10;
    cmFloatRefundRatio = 0.5f;
    cmBuildCommandRun(CM_JOB_CANCEL, 0, LightInterceptor, R1, 0, mothership);
    EXPECT_EQ(13, player->resourceUnits) << "trunc(0.5 x 7.9)";
    EXPECT_EQ(1u, cmJobs.count);
    EXPECT_EQ(collector, job(0)->creator);
    cmBuildCommandRun(CM_JOB_CANCEL, 0, LightInterceptor, R2, 0, collector);
    EXPECT_EQ(1u, cmJobs.count) << "no job of that race";
}

// A factory has 35 rows, for types 0 to 34, so 35 is the first type refused. A bad command is
// dropped without making a job; an owner who has left is noticed only when the jobs are next
// updated.
TEST_F(Building, JobsOfAnotherRaceOrBeyondTheRowsAndUnknownOperationsAreDropped)
{
    cmBuildCommandRun(CM_JOB_ADD, 1, LightInterceptor, R2, 0, mothership);
    cmBuildCommandRun(CM_JOB_ADD, 1, 35, R1, 0, mothership);
    cmBuildCommandRun(CM_JOB_ADD, 1, -1, R1, 0, mothership);
    cmBuildCommandRun(9, 1, LightInterceptor, R1, 0, mothership);
    cmBuildCommandRun(0, 1, LightInterceptor, R1, 0, mothership);
    EXPECT_EQ(0u, cmJobs.count);
    add(1);
    universe.players[0].state = 1;
    cmJobsUpdate();
    universe.players[0].state = 0;
    EXPECT_EQ(0u, cmJobs.count) << "the owner left the game";
}

// The charge per tick is split into whole units and a fraction in 1/65536. For 100 over 30 that is
// 3 and 21845. Thirty ticks give 90 and 655350 / 65536, which is 9 whole units and 65526 left
// over. That is at least half, so one more is charged: 90 + 9 + 1 = 100. The last two cases charge
// 40000 and 35000 a tick, more than the 32767 that a signed 16.16 number can hold.
TEST_F(Building, SinglePlayerRowsChargeWholeUnitsAndOneMoreForAHalfLeft)
{
    const struct {
        int32_t cost, ticks, charged;
    } cases[] = {
        {100, 50, 100}, {100, 30, 100}, {85, 5, 85}, {10, 3, 10}, {1, 3, 1}, {40000, 1, 40000}, {70000, 2, 70000},
    };
    for (const auto& c : cases) {
        const int32_t before = fightersOf(0);
        EXPECT_EQ(c.charged, rowChargeForOneShip(c.cost, c.ticks)) << c.cost << " over " << c.ticks;
        EXPECT_EQ(before + 1, fightersOf(0));
        const BuildRow& row = factory()->rows[LightInterceptor];
        EXPECT_EQ(0, row.count);
        EXPECT_EQ(0, row.total) << "the batch is over";
    }
    EXPECT_EQ(size_t(std::size(cases)), speechOf(CM_SPEECH_SHIP_BUILT));
}

// The interceptor's row wants 2 and finds 1, so it takes what is there, sets the balance to 0 and
// still counts its tick. The minelayer's row comes later in type order and finds nothing.
TEST_F(Building, ARowThatEmptiesTheBalanceStopsEveryOtherRowThatTick)
{
    costs(100, 50);
    ShipStatics* minelayer = univShipStatics(MinelayerCorvette, R1);
    ASSERT_GT(MinelayerCorvette, LightInterceptor) << "rows advance in type order";
    cmFactoryRowOrder(factory(), fighter, 2);
    cmFactoryRowOrder(factory(), minelayer, 1);
    const int32_t laterTicks = factory()->rows[MinelayerCorvette].ticksLeft;
    player->resourceUnits = 1;
    cmFactoriesUpdate();
    EXPECT_EQ(0, player->resourceUnits) << "set to 0";
    EXPECT_EQ(49, factory()->rows[LightInterceptor].ticksLeft);
    EXPECT_EQ(laterTicks, factory()->rows[MinelayerCorvette].ticksLeft) << "no row advances once it is 0";
    EXPECT_EQ(1u, speechOf(CM_SPEECH_RESOURCES_OUT));
    cmFactoriesUpdate();
    EXPECT_EQ(49, factory()->rows[LightInterceptor].ticksLeft) << "nothing at 0";

    struct Step {
        int32_t balance;
        size_t warnings;
    };
    // The warning is spoken once and then disarmed. Emptying the balance again from 2 or from 1
    // stays silent, and 299 is too little to arm it again. A tick that starts with 300 does, so
    // the next emptying from 2 gives the second warning.
    const Step steps[] = {{2, 1}, {299, 1}, {1, 1}, {300, 1}, {2, 2}};
    for (const Step& s : steps) {
        player->resourceUnits = s.balance;
        cmFactoriesUpdate();
        EXPECT_EQ(s.warnings, speechOf(CM_SPEECH_RESOURCES_OUT)) << "balance " << s.balance;
    }
}

// The three obstacles are tried one at a time, each lifted before the next, so each must stop the
// row by itself. After three updates the row still has its 50 ticks and nothing has been charged.
TEST_F(Building, PausedFrozenAndPlayedBackRowsStandStill)
{
    costs(100, 50);
    player->resourceUnits = 1000;
    cmFactoryRowOrder(factory(), fighter, 1);
    BuildRow& row = factory()->rows[LightInterceptor];
    row.paused = 1;
    cmFactoriesUpdate();
    row.paused = 0;
    cmBuildFreeze();
    cmFactoriesUpdate();
    cmBuildUnfreeze();
    netPlayback = 1;
    cmFactoriesUpdate();
    netPlayback = 0;
    EXPECT_EQ(50, row.ticksLeft);
    EXPECT_EQ(1000, player->resourceUnits);
    // Clearing a row does not throw away the ship under construction. The count of fighters is
    // taken after the clear, so it is the next update that delivers the ship, with 50 ticks still
    // to go.
    cmMothershipRowClear(LightInterceptor);
    const int32_t before = fightersOf(0);
    cmFactoriesUpdate();
    EXPECT_EQ(before + 1, fightersOf(0)) << "the ship in progress finishes at once";
    EXPECT_EQ(factory(), cmCurrentFactory);
}

// An edit goes to different places: on an idle row it changes the list entry's pending number, on
// a running row the row's count and total together. Going down, pending may return to 0, but a
// running row stops at 1: here 2, 1, and 1 again.
TEST_F(Building, RowEditsKeepARunningBatchAtLeastOneShip)
{
    ShipListEntry entry = {0, 1, 0, {0, 0}, LightInterceptor, fighter};
    ShipListEntry list[] = {entry, {-1, 0, 0, {0, 0}, 0, nullptr}};
    // The global points to an array on this test's stack, so it is set back to null before the
    // test returns.
    cmShipList = list;
    singlePlayerGame = 0;
    gameDescription.flag = 0x200; // the unit-caps option
    const int32_t totalCaps = ShipTotalCaps;
    ShipTotalCaps = 0;
    cmScreen.flashEntry = -1;
    EXPECT_FALSE(cmFactoryRowIncrement(factory(), &list[0])) << "beyond the unit caps";
    EXPECT_EQ(0, cmScreen.flashEntry) << "the entry flashes";
    EXPECT_EQ(0, list[0].pending);
    ShipTotalCaps = totalCaps;
    gameDescription.flag = 0;
    EXPECT_TRUE(cmFactoryRowIncrement(factory(), &list[0]));
    EXPECT_EQ(1, list[0].pending) << "an idle row gathers pending ships";
    cmFactoryRowDecrement(factory(), &list[0]);
    EXPECT_EQ(0, list[0].pending);
    cmFactoryRowOrder(factory(), fighter, 1);
    BuildRow& row = factory()->rows[LightInterceptor];
    EXPECT_TRUE(cmFactoryRowIncrement(factory(), &list[0]));
    EXPECT_EQ(2, row.count);
    EXPECT_EQ(2, row.total);
    cmFactoryRowDecrement(factory(), &list[0]);
    cmFactoryRowDecrement(factory(), &list[0]);
    EXPECT_EQ(1, row.count) << "cancel removes a running row, lowering never does";
    EXPECT_EQ(1, row.total);
    cmShipList = nullptr;
}

// Both a factory and a job refer to the ship by pointer, and so does cmCurrentFactory through its
// factory. All must let go when the ship dies. The second job has another creator and must
// survive, which shows that jobs are chosen by creator and not cleared as a whole.
TEST_F(Building, AFactoryShipLeavingTakesItsFactoryAndJobs)
{
    ASSERT_NE(nullptr, factory());
    add(2);
    cmBuildCommandRun(CM_JOB_ADD, 1, LightInterceptor, R2, 1, contents.motherships[1]);
    cmCurrentFactory = factory();
    cmShipDied(mothership);
    EXPECT_EQ(nullptr, cmFactoryFind(mothership));
    EXPECT_EQ(nullptr, cmCurrentFactory);
    ASSERT_EQ(1u, cmJobs.count);
    EXPECT_EQ(contents.motherships[1], job()->creator);
}

TEST_F(Building, FactoriesStayWhileTheFleetIsCarriedIntoTheNextMission)
{
    ASSERT_NE(nullptr, factory());
    factory()->rows[LightInterceptor].count = 2;
    spBetweenMissions = 1;
    cmFactoriesClear();
    // Reset before the assertion, which leaves the test if it fails; the flag would then stay set
    // for the tests that follow.
    spBetweenMissions = 0;
    ASSERT_EQ(factory(), cmFactoryFind(mothership)) << "kept with its rows";
    EXPECT_EQ(2, factory()->rows[LightInterceptor].count);
    cmFactoriesClear();
    EXPECT_EQ(nullptr, cmFactoryFind(mothership)) << "freed at the end of a game";
}

// ---- saved games --------------------------------------------------------------

std::string saveOf(void (*body)())
{
    TempFolder folder;
    const std::string path = folder.path() + "/cm";
    EXPECT_TRUE(sgWriteFile(path.c_str(), body));
    return readWholeFile(path);
}

// Reads four little-endian bytes at any offset, aligned or not. Nothing checks the offset against
// the size, so at + 4 must lie within the bytes.
uint32_t wordAt(const std::string& bytes, size_t at)
{
    return lebytesU32(reinterpret_cast<const uint8_t*>(bytes.data()) + at);
}

// The counterpart of wordAt, lowest byte first: 0x10000 is stored as 0, 0, 1, 0. It overwrites in
// place and leaves the length unchanged.
void putWord(std::string* bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        (*bytes)[at + size_t(i)] = char(uint8_t(value >> (8 * i)));
    }
}

// Saved games name a ship by its index in the object table, so the table is filled from all
// objects before anything is saved. A ship built later would not be in it; the tests therefore
// stop before any ship is finished.
class BuildingSaved : public Building {
protected:
    void SetUp() override
    {
        Building::SetUp();
        sgObjTableBegin();
        for (ListNode* node = universe.allObjects.head; node != nullptr; node = node->next) {
            sgObjTableAdd(static_cast<UnivObject*>(node->object));
        }
    }
    void TearDown() override
    {
        sgReadEnd();
        Building::TearDown();
    }
    // Leaves the read open, so the caller or TearDown ends it, and a caller that loads again ends
    // it first. The reader's result must agree with the read's own failure state, whichever way it
    // went.
    bool load(const std::string& bytes, bool (*reader)())
    {
        EXPECT_EQ(0, sgReadBegin(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        const bool loaded = reader();
        EXPECT_EQ(loaded, !sgReadFailed());
        return loaded;
    }
};

// Header words of the factory section: version, the count chunk.
constexpr size_t FACTORY_COUNT_AT = 4 + 8;
// A chunk starts with a type word and a size word. The count's chunk has these at 4 and 8 and its
// value at 12, so the first factory's chunk starts at 16 and its contents at 24.
constexpr size_t FIRST_FACTORY_AT = FACTORY_COUNT_AT + 4;

// A factory's contents are 16 bytes of list node, written as zeros because pointers mean nothing
// in a file, then the ship's index at 16 and the rows from 24 on, 36 bytes each. With 35 rows that
// is 24 + 35 x 36 = 1284, the size checked.
TEST_F(BuildingSaved, FactoriesAreWrittenFieldByFieldAndReadBack)
{
    costs(100, 30);
    player->resourceUnits = 1000;
    cmFactoryRowOrder(factory(), fighter, 3);
    cmFactoriesUpdate();
    factory()->rows[LightInterceptor].selected = 1;
    const uint32_t factories = cmFactories.count;
    const std::string bytes = saveOf(cmFactoriesSave);
    ASSERT_EQ(factories, wordAt(bytes, FACTORY_COUNT_AT));
    EXPECT_EQ(0x80000600u, wordAt(bytes, FIRST_FACTORY_AT));
    EXPECT_EQ(1284u, wordAt(bytes, FIRST_FACTORY_AT + 4));
    const size_t image = FIRST_FACTORY_AT + 8;
    EXPECT_EQ(std::string(16, '\0'), bytes.substr(image, 16)) << "the list node";
    EXPECT_EQ(uint32_t(sgObjToIndex(mothership)), wordAt(bytes, image + 16));
    const size_t row = image + 24 + 36 * LightInterceptor;
    // The state after one tick of 100 over 30: three ships ordered, 30 ticks of which 29 are left,
    // and the fraction 21845. The last word names the statics, race in the upper half and type in
    // the lower.
    const uint32_t golden[9] = {3, 3, 30, 29, 21845, 1, 0, 3, uint32_t(R1 * 65536 + LightInterceptor)};
    for (size_t k = 0; k < 9; ++k) {
        EXPECT_EQ(golden[k], wordAt(bytes, row + 4 * k)) << "row word " << k;
    }
    EXPECT_EQ(0xFFFFFFFFu, wordAt(bytes, image + 24 + 36 * HeavyInterceptor + 32)) << "no statics";
    // Copied by value, since loading replaces the factories and a reference to the old row would
    // not outlast it.
    const BuildRow saved = factory()->rows[LightInterceptor];

    ASSERT_TRUE(load(bytes, cmFactoriesLoad));
    ASSERT_EQ(factories, cmFactories.count);
    ASSERT_NE(nullptr, factory());
    const BuildRow& loaded = factory()->rows[LightInterceptor];
    EXPECT_EQ(0, std::memcmp(&saved, &loaded, sizeof saved));
}

// Each case changes one word in a fresh copy of a good file, so the refusal can only come from
// that word. The limits are tight where they can be: 1280 is one word short of 1284, and 0x10000
// is the first value above a 16-bit fraction. The offset image + 24 + 32 is the statics word of
// row 0.
TEST_F(BuildingSaved, BadFactoryChunksAreRefused)
{
    const std::string good = saveOf(cmFactoriesSave);
    const size_t image = FIRST_FACTORY_AT + 8;
    const struct {
        const char* what;
        size_t at;
        uint32_t value;
    } cases[] = {
        {"a count beyond the saved objects", FACTORY_COUNT_AT, 100000},
        {"a negative count", FACTORY_COUNT_AT, 0xFFFFFFFFu},
        {"a factory chunk of another size", FIRST_FACTORY_AT + 4, 1280},
        {"a ship index beyond the table", image + 16, 9999},
        {"a row naming statics of another type", image + 24 + 32, uint32_t(R1 * 65536 + LightInterceptor)},
        {"a row naming a type beyond the rows", image + 24 + 32, 40},
        {"a fraction beyond 16 bits", image + 24 + 16, 0x10000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bad = good;
        putWord(&bad, c.at, c.value);
        EXPECT_FALSE(load(bad, cmFactoriesLoad));
        EXPECT_EQ(0u, cmFactories.count) << "nothing of a refused section stays";
        sgReadEnd();
    }
}

// A file without jobs holds just the 4 bytes of the version. With one job follow a chunk of 12
// with the marker, one of 12 with the count, and one of 68: an 8-byte head and 60 bytes of job,
// made of 16 for the list node and eleven words.
TEST_F(BuildingSaved, JobsAreSavedOnlyWhenThereAreAnyAndReadBackFieldByField)
{
    EXPECT_EQ(4u, saveOf(cmJobsSave).size()) << "no jobs: no marker";
    costs(100, 30);
    player->resourceUnits = 1000;
    add(4);
    cmJobsUpdate();
    job()->paused = 1;
    const std::string bytes = saveOf(cmJobsSave);
    ASSERT_EQ(4u + 12 + 12 + 68, bytes.size());
    EXPECT_EQ(0xB11DB11Du, wordAt(bytes, 12));
    EXPECT_EQ(1u, wordAt(bytes, 24));
    EXPECT_EQ(0x80000000u, wordAt(bytes, 28));
    EXPECT_EQ(60u, wordAt(bytes, 32));
    const size_t image = 36;
    const float perTick = 100.0f / 30.0f;
    // The charge is a float, so its bit pattern is compared. It appears twice in the expected
    // words, as the charge per tick and as the amount spent, which are equal after one tick.
    uint32_t perTickBits;
    std::memcpy(&perTickBits, &perTick, 4);
    const uint32_t golden[] = {4, LightInterceptor, R1, 100, perTickBits, perTickBits, 30, 29, 0,
                               uint32_t(sgObjToIndex(mothership)), 1};
    for (size_t k = 0; k < std::size(golden); ++k) {
        EXPECT_EQ(golden[k], wordAt(bytes, image + 16 + 4 * k)) << "job word " << k;
    }
    // The list is emptied first, so the job found after loading can only come from the file.
    cmJobsClear();
    ASSERT_TRUE(load(bytes, cmJobsLoad));
    ASSERT_EQ(1u, cmJobs.count);
    EXPECT_EQ(4, job()->count);
    EXPECT_EQ(perTick, job()->costPerTick);
    EXPECT_EQ(mothership, job()->creator);
    EXPECT_EQ(1, job()->paused);
    sgReadEnd();

    // The offsets follow from the order of the words checked above, which begin at image + 16. The
    // type is word 1 at image + 20, the build time word 6 at 40, the player word 8 at 48 and the
    // creator word 9 at 52. A build time of 0 must be refused because the charge per tick is the
    // cost divided by it.
    const struct {
        const char* what;
        size_t at;
        uint32_t value;
    } cases[] = {
        {"a ship type beyond the rows", image + 20, 35},
        {"a player beyond the records", image + 48, 9},
        {"a build time of 0", image + 40, 0},
        {"a creator beyond the table", image + 52, 5000},
        {"a job block of another size", 32, 56},
        {"a job count beyond the objects", 24, 100000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bad = bytes;
        putWord(&bad, c.at, c.value);
        EXPECT_FALSE(load(bad, cmJobsLoad));
        EXPECT_EQ(0u, cmJobs.count);
        sgReadEnd();
    }
    // Cut after the version word, just as a save without jobs is. The missing marker must count as
    // an empty list and not as a failed read.
    std::string unmarked = bytes.substr(0, 4);
    EXPECT_TRUE(load(unmarked, cmJobsLoad)) << "the end of the file: no jobs";
    EXPECT_EQ(0u, cmJobs.count);
}

} // namespace
