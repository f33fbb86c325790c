// Named timers: counting on universe time, pauses, the table's order and
// growth, long names, and the saved block.
#include <gtest/gtest.h>

#include <string>

#include "../support/temp_folder.h"
#include "core/lebytes.h"
#include "core/sgchunk.h"
#include "script/timer.h"
#include "universe/univ.h"

namespace {

// The timer table and the universe clock are globals that every test shares, so both are reset
// before each test and the table is emptied again afterwards.
class Timers : public ::testing::Test {
protected:
    void SetUp() override
    {
        timerRemoveAll();
        // The tests add seconds to this start value, so a reading depends on the time passed since
        // 100 and not on the clock itself.
        universe.time = 100.0f;
    }
    void TearDown() override { timerRemoveAll(); }
};

TEST_F(Timers, SecondsLeftAreTruncatedAndAReadAtZeroStopsTheTimer)
{
    struct Case {
        int32_t seconds;
        float after;
        int32_t left;
        int32_t done;
    };
    // The fraction is dropped and not rounded: 10 - 0.5 = 9.5 reads 9. After 9.5 seconds the
    // remaining 0.5 reads 0, so the timer is done half a second early, and after 12 seconds the
    // result stays at 0 instead of going to -2. A timer of zero seconds is done at once.
    const Case cases[] = {
        {10, 0.0f, 10, 0}, {10, 0.5f, 9, 0}, {10, 9.0f, 1, 0}, {10, 9.5f, 0, 1}, {10, 12.0f, 0, 1}, {0, 0.0f, 0, 1},
    };
    for (const Case& c : cases) {
        timerRemoveAll();
        universe.time = 100.0f;
        timerAddAndRun("T", c.seconds);
        universe.time += c.after;
        EXPECT_EQ(c.left, timerSecondsLeft("T")) << c.seconds << " s after " << c.after;
        EXPECT_EQ(c.done, timerIsDone("T"));
        EXPECT_EQ(c.done == 0 ? 1 : 0, timerLookup("T")->running) << "a read at zero stops it";
    }
    // An unknown name gives 0 from all three calls, so a missing timer does not count as done.
    EXPECT_EQ(0, timerSecondsLeft("Missing"));
    EXPECT_EQ(0, timerIsDone("Missing"));
    EXPECT_EQ(0, timerHalt("Missing"));
}

TEST_F(Timers, AStoppedTimerIsDoneAndHaltKeepsTheSecondsLeft)
{
    // Added but never run, the timer is not running, and that alone makes it done.
    timerAdd("T");
    EXPECT_EQ(1, timerIsDone("T"));
    timerAddAndRun("H", 30);
    universe.time += 10.5f;
    // 30 - 10.5 = 19.5 is cut to 19, and the whole number becomes the new duration. The half
    // second is lost, and the next run counts down from 19 to 15 after four seconds.
    EXPECT_EQ(19, timerHalt("H"));
    EXPECT_EQ(0, timerLookup("H")->running);
    EXPECT_FLOAT_EQ(19.0f, timerLookup("H")->duration);
    timerRun("H");
    universe.time += 4.0f;
    EXPECT_EQ(15, timerSecondsLeft("H"));
    // A finished timer is removed as it is read. H still has 15 seconds to go, so the same call
    // answers 0 for it.
    EXPECT_EQ(1, timerIsDoneRemove("T"));
    EXPECT_EQ(nullptr, timerLookup("T"));
    EXPECT_EQ(0, timerIsDoneRemove("H"));
}

TEST_F(Timers, APausedTimerReadsTheMaximumAndResumesWithItsSecondsLeft)
{
    timerAddAndRun("T", 20);
    universe.time += 3.2f;
    EXPECT_EQ(16, timerSecondsLeft("T"));
    timerPause(timerLookup("T"));
    universe.time += 5.0f;
    // A paused timer reads this constant instead of its own 16 seconds, which also keeps it from
    // looking done. The five paused seconds are not charged to it: after the resume it reads 16
    // again.
    EXPECT_EQ(TIMER_PAUSED_SECONDS, timerSecondsLeft("T"));
    EXPECT_EQ(0, timerIsDone("T"));
    timerResume(timerLookup("T"));
    EXPECT_EQ(16, timerSecondsLeft("T"));
}

TEST_F(Timers, PauseOthersGoesByPrefixAndResumeAllKeepsTheTimeLeft)
{
    // "Alphabet" shares the letters of the prefix but not its dot, and "Clock" has no dot at all,
    // so both must be paused.
    for (const char* name : {"Alpha.T", "Beta.T", "Clock", "Alphabet"}) {
        timerAddAndRun(name, 10);
    }
    timerPauseOthers("Alpha.");
    EXPECT_EQ(0, timerLookup("Alpha.T")->paused);
    EXPECT_EQ(1, timerLookup("Beta.T")->paused);
    EXPECT_EQ(1, timerLookup("Clock")->paused);
    EXPECT_EQ(1, timerLookup("Alphabet")->paused);
    universe.time += 6.0f;
    // Only the timer left running loses the six seconds, 10 - 6 = 4. The others resume with their
    // full ten.
    EXPECT_EQ(4, timerSecondsLeft("Alpha.T"));
    timerResumeAll();
    EXPECT_EQ(10, timerSecondsLeft("Beta.T"));
    EXPECT_EQ(10, timerSecondsLeft("Clock"));
}

TEST_F(Timers, NamesKeepCaseAndLongNamesAreFoundAgainByTheirFullText)
{
    timerAdd("Wait");
    EXPECT_EQ(nullptr, timerLookup("wait"));
    const std::string longName(50, 'W');
    timerAddAndRun(longName.c_str(), 5);
    EXPECT_EQ(2, timerCount());
    // The stored name holds 46 of the 50 characters. A lookup by the full text must still reach
    // it, or the second add below would make a third timer.
    EXPECT_STREQ(std::string(46, 'W').c_str(), timerAt(1)->name);
    EXPECT_EQ(0, timerIsDone(longName.c_str())) << "found, still running";
    timerAdd(longName.c_str());
    EXPECT_EQ(2, timerCount()) << "no second timer of the same name";
}

TEST_F(Timers, TheSeventeenthTimerGrowsTheTableAndRemovalMovesTheOthersDown)
{
    // The sixteenth timer (i = 15) fills the first table, and the next one doubles it to 32.
    for (int32_t i = 0; i < 17; ++i) {
        timerAdd(("T" + std::to_string(i)).c_str());
        EXPECT_EQ(i < 16 ? 16 : 32, timerCapacity());
    }
    timerRemove("T0");
    EXPECT_EQ(16, timerCount());
    // Removing the first timer shifts each later one down a place and keeps their order: index 0
    // now holds T1 and index 15 holds T16.
    for (int32_t i = 0; i < 16; ++i) {
        EXPECT_EQ("T" + std::to_string(i + 1), std::string(timerAt(i)->name));
    }
}

// Runs the body as a save into a temporary folder and returns the file's bytes. The body is a
// plain function pointer, so a lambda passed here can capture nothing.
std::string saveBytes(void (*body)())
{
    TempFolder folder;
    const std::string path = folder.path() + "/timers.sav";
    EXPECT_TRUE(sgWriteFile(path.c_str(), body));
    return readWholeFile(path);
}

TEST_F(Timers, TheSaveWritesTheWholeArrayWithUnusedRecordsZero)
{
    timerAddAndRun("Alpha.T", 10);
    timerAdd("Beta.T");
    timerAdd("Gone");
    timerAdd("Clock");
    timerRemove("Gone");
    timerPause(timerLookup("Clock"));
    const std::string bytes = saveBytes(timerSaveAll);
    // version, two integer chunks, then the block chunk of 16 x 64 bytes
    ASSERT_EQ(size_t(4 + 12 + 12 + 8 + 1024), bytes.size());
    // Each integer chunk takes 12 bytes with its value in the last four: capacity at 4 + 8 = 12,
    // count at 16 + 8 = 24. The block chunk starts at 28 with its length at 32, and the records
    // follow at 36.
    const auto* at = reinterpret_cast<const uint8_t*>(bytes.data());
    EXPECT_EQ(16u, lebytesU32(at + 12));
    EXPECT_EQ(3u, lebytesU32(at + 24));
    EXPECT_EQ(1024u, lebytesU32(at + 32));
    const uint8_t* records = at + 36;
    // The range begins with the fourth record, which held Clock until the removal moved it down,
    // so a slot once used must be zero again too.
    for (size_t i = 3 * 64; i < 1024; ++i) {
        ASSERT_EQ(0, records[i]) << "unused byte " << i;
    }

    ASSERT_EQ(0, sgReadBegin(at, bytes.size()));
    // The table is emptied first so that what is counted below can only have come from the saved
    // bytes.
    timerRemoveAll();
    ASSERT_TRUE(timerLoadAll());
    sgReadEnd();
    EXPECT_EQ(3, timerCount());
    EXPECT_EQ(16, timerCapacity());
    EXPECT_STREQ("Clock", timerAt(2)->name);
    EXPECT_EQ(1, timerAt(2)->paused);
    universe.time += 2.0f;
    EXPECT_EQ(8, timerSecondsLeft("Alpha.T"));
}

void emptySave()
{
    timerSaveAll();
}

TEST_F(Timers, AnEmptyTableSavesNoBlock)
{
    const std::string bytes = saveBytes(emptySave);
    EXPECT_EQ(size_t(4 + 24), bytes.size());
}

TEST_F(Timers, DamagedSavesAreRefused)
{
    struct Case {
        const char* what;
        int32_t capacity;
        int32_t count;
        int32_t blockBytes;
        int32_t badRecord; // -1 none; else a record whose name has no end
    };
    // A capacity of 16 needs a block of exactly 16 x 64 = 1024 bytes: 1023 is one byte short and
    // 1088 is one whole record too long.
    const Case cases[] = {
        {"negative capacity", -16, 0, 0, -1},
        {"count above capacity", 16, 17, 1024, -1},
        {"negative count", 16, -1, 1024, -1},
        {"capacity beyond the limit", TIMER_SAVED_MAX + 1, 0, 0, -1},
        {"block too short", 16, 3, 1023, -1},
        {"block too long", 16, 3, 1088, -1},
        {"name without terminator", 16, 3, 1024, 1},
    };
    for (const Case& c : cases) {
        // The lambda below cannot capture, so the row reaches it through this static pointer,
        // which must be set before each save.
        static const Case* current;
        current = &c;
        const std::string bytes = saveBytes([] {
            sgIntWrite(current->capacity);
            sgIntWrite(current->count);
            if (current->blockBytes > 0) {
                std::string block(size_t(current->blockBytes), '\0');
                if (current->badRecord >= 0) {
                    // Fills all 48 bytes at the start of the record with letters, so no zero byte
                    // ends the name. For record 1 these are bytes 64 to 111 of the block.
                    block.replace(size_t(current->badRecord) * 64, 48, 48, 'N');
                }
                sgBlockWrite(block.data(), current->blockBytes);
            }
        });
        ASSERT_EQ(0, sgReadBegin(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        EXPECT_FALSE(timerLoadAll()) << c.what;
        EXPECT_TRUE(sgReadFailed()) << c.what;
        sgReadEnd();
        // A refused load leaves neither timers nor a table behind.
        EXPECT_EQ(0, timerCount()) << c.what;
        EXPECT_EQ(0, timerCapacity()) << c.what;
    }
}

} // namespace
