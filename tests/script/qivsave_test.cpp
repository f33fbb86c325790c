// The script runtime's saved-game section: a round trip of every table, the
// level watch by mission index, the current team by index, and refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/temp_folder.h"
#include "ai/aiutil.h"
#include "core/lebytes.h"
#include "core/sgchunk.h"
#include "ingame/sm.h"
#include "missions/missions.h"
#include "qiv_fixture.h"
#include "script/hyperspacegate.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/timer.h"
#include "universe/univtick.h"

namespace {

// Does nothing; its address is what matters, since the save turns the watch into a mission index
// and back.
void sampleWatch()
{
}

const MissionScript sample = {"mission01", nullptr, sampleWatch, nullptr, 0};

// fill() builds a runtime, save() writes it through a real file and load() reads the bytes back as
// one section. The refusal tests damage those bytes between the two and then check with
// expectEmpty().
class SavedRuntime : public QivFixture {
protected:
    void SetUp() override
    {
        QivFixture::SetUp();
        // The save finds a watch through the mission slots. Without this entry sampleWatch would
        // be stored as -1 and come back as none.
        missionScriptSlotSet(0, &sample);
    }
    void TearDown() override
    {
        missionScriptSlotSet(0, nullptr);
        QivFixture::TearDown();
    }
    // A runtime with one entry in every table.
    void fill()
    {
        // Set before the timer starts: a wait of 30 begun at 50 ends at 80.
        universe.time = 50.0f;
        scriptTeam("Alpha");
        AITeam* beta = scriptTeam("Beta");
        qivBeginMission("mission01", nullptr, sampleWatch);
        inScope(QIV_SCOPE_STATE, "Beta");
        qivCurrentTeam = beta;
        // A negative value shows that the sign survives the trip.
        qivMissionWord = -7;
        qivSelectionByName("Escorts");
        AIPath* path = qivRegisterPath("Patrol", 2, 1);
        aiuPathSetPoint(1.0f, 2.0f, 3.0f, 0, path);
        aiuPathSetPoint(4.0f, 5.0f, 6.0f, 1, path);
        qivRegisterPoint("Gate", 7.0f, 8.0f, 9.0f, 10.0f);
        volSphereSet(qivRegisterVolume("Arena"), {1.0f, 1.0f, 1.0f}, 500.0f);
        timerAddAndRun("Beta.Wait", 30);
        // A briefing of Beta's runs.
        qivFocusTeam = beta;
        univPausedByScript = 1;
        smFleetIntel = 1;
        qivSensorsKeptDistance = 150000;
        qivIntelStart = 42.5f;
    }
    static std::string save()
    {
        TempFolder folder;
        const std::string path = folder.path() + "/script.sav";
        EXPECT_TRUE(sgWriteFile(path.c_str(), qivSaveState));
        // The bytes are read while the folder object still exists, as the file lives in it.
        return readWholeFile(path);
    }
    static bool load(const std::string& bytes)
    {
        // A return of 0 means the reader accepted the bytes. Both paths call sgReadEnd(), so a
        // refusal does not leave a reading open for the next case.
        if (sgReadBegin(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()) != 0) {
            sgReadEnd();
            return false;
        }
        // Bytes left over after the last table count as a failure, not just tables that cannot be
        // read.
        const bool loaded = qivLoadState() && sgReadAtEnd();
        sgReadEnd();
        return loaded;
    }
    static void expectEmpty(const char* what)
    {
        // A refused load must clear what was there before as well as what it had already read, so
        // the check covers the tables, the timers, the gates and the two pointers.
        for (int32_t table = 0; table < QIV_TABLES; ++table) {
            EXPECT_EQ(0, qivTableCount(table)) << what;
        }
        EXPECT_EQ(0, timerCount()) << what;
        EXPECT_EQ(0, hyperspaceGateCount()) << what;
        EXPECT_EQ(nullptr, qivLevelWatch) << what;
        EXPECT_EQ(nullptr, qivCurrentTeam) << what;
    }
};

// Offsets of the chunks of a saved section (after the version word).
std::vector<size_t> chunkOffsets(const std::string& bytes)
{
    std::vector<size_t> offsets;
    // The version word takes the first 4 bytes. A chunk has an 8-byte header whose second word is
    // the payload size, so a chunk at 4 with 48 bytes of payload puts the next one at 60.
    for (size_t at = 4; at + 8 <= bytes.size();) {
        offsets.push_back(at);
        at += 8 + lebytesU32(reinterpret_cast<const uint8_t*>(bytes.data()) + at + 4);
    }
    return offsets;
}

TEST_F(SavedRuntime, EverythingComesBack)
{
    fill();
    const std::string bytes = save();
    // Everything is wiped or changed first, so the values found afterwards must come from the
    // saved bytes.
    qivReset();
    qivCurrentTeam = nullptr;
    qivFocusTeam = nullptr;
    univPausedByScript = 0;
    qivGameControlReset();
    qivIntelClockReset();
    ASSERT_TRUE(load(bytes));
    // The team pointer is checked through a lookup by name.
    EXPECT_EQ(qivTeamByName("Beta"), qivFocusTeam);
    EXPECT_EQ(1, univPausedByScript);
    EXPECT_EQ(1, smFleetIntel);
    EXPECT_EQ(150000, qivSensorsKeptDistance);
    EXPECT_FLOAT_EQ(42.5f, qivIntelStart);
    EXPECT_STREQ("mission01", qivLevelName);
    EXPECT_EQ(sampleWatch, qivLevelWatch);
    EXPECT_EQ(QIV_SCOPE_STATE, qivScope);
    EXPECT_STREQ("Beta", qivScopeName);
    EXPECT_EQ(qivTeamByName("Beta"), qivCurrentTeam);
    EXPECT_EQ(-7, qivMissionWord);
    // Saved as "Escorts" and found as "escorts": lookups ignore case.
    ASSERT_NE(nullptr, qivSelectionLookup("escorts"));
    EXPECT_EQ(0, qivSelectionLookup("escorts")->list->numShips);
    EXPECT_EQ(16, qivSelectionLookup("escorts")->capacity);
    const AIPath* path = qivPathLookup("patrol");
    ASSERT_NE(nullptr, path);
    EXPECT_EQ(2, path->count);
    EXPECT_EQ(1, path->closed);
    EXPECT_FLOAT_EQ(5.0f, path->points[1].y);
    EXPECT_FLOAT_EQ(10.0f, qivPointLookup("Gate")[3]);
    // The point is 399 from the centre of a sphere of radius 500, so both the centre and the
    // radius must have come back.
    EXPECT_EQ(1, volContainsPoint(*qivVolumeByName("Arena"), {400.0f, 1.0f, 1.0f}));
    EXPECT_EQ(16, qivTableCapacity(QIV_POINTS));
    universe.time = 60.0f;
    // The timer ends at 80, and 80 - 60 = 20.
    EXPECT_EQ(20, timerSecondsLeft("Beta.Wait"));
    // Comparing whole saves also covers fields that have no check of their own above.
    EXPECT_EQ(bytes, save()) << "a loaded state saves the same bytes";
}

TEST_F(SavedRuntime, AScopeNameIsSavedWithoutWhatALongerNameLeftBehindIt)
{
    fill();
    const std::string clean = save();
    // The long name goes into the buffer first, so its tail lies behind the terminator of "Beta".
    // The save must not carry that tail, or equal states would give different bytes.
    inScope(QIV_SCOPE_STATE, "mission01-and-more");
    inScope(QIV_SCOPE_STATE, "Beta");
    EXPECT_EQ(clean, save());
}

TEST_F(SavedRuntime, NoTeamAndAnUnknownWatchLoadAsNone)
{
    fill();
    qivCurrentTeam = nullptr;
    // This function belongs to no mission slot, so the save has no index for it.
    qivLevelWatch = [] {};
    const std::string bytes = save();
    const std::vector<size_t> at = chunkOffsets(bytes);
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    // The 8 skips the chunk's header; chunk 5 holds the watch index and chunk 6 the team index.
    EXPECT_EQ(uint32_t(-1), lebytesU32(data + at[5] + 8)) << "watch index";
    EXPECT_EQ(uint32_t(-1), lebytesU32(data + at[6] + 8)) << "team index";
    // -1 means none and is accepted, unlike -2, which the damaged cases show being refused.
    ASSERT_TRUE(load(bytes));
    EXPECT_EQ(nullptr, qivLevelWatch);
    EXPECT_EQ(nullptr, qivCurrentTeam);
    qivTick(); // a level without a watch stops ticking
}

TEST_F(SavedRuntime, DamagedSectionsAreRefusedAndLeaveNothing)
{
    fill();
    const std::string good = save();
    const std::vector<size_t> at = chunkOffsets(good);
    // The cases name chunks by number, so a change in the layout or in what fill() creates stops
    // the test here instead of damaging the wrong word.
    ASSERT_EQ(32u, at.size());
    struct Case {
        const char* what;
        size_t chunk;
        int32_t value; // written over the chunk's first word
    };
    // The values sit just outside what is accepted, such as 17 entries for a capacity of 16 or a
    // flag of 2. The oversized gate block is a whole number of records, so its count alone is
    // wrong. The last value is the bit pattern of a float NaN.
    const Case cases[] = {
        {"a gate block of one byte", 1, 1},
        {"more gates than a save may hold", 1, (HYPERSPACE_GATES_SAVED_MAX + 1) * HYPERSPACE_GATE_RECORD_BYTES},
        {"scope 3", 2, 3},
        {"scope -1", 2, -1},
        {"mission index 18", 5, 18},
        {"mission index -2", 5, -2},
        {"team beyond the list", 6, 99},
        {"team -2", 6, -2},
        {"selections above capacity", 8, 17},
        {"negative selection capacity", 9, -1},
        {"selections beyond the limit", 9, QIV_SAVED_TABLE_MAX + 1},
        {"paths above capacity", 12, 40},
        {"path of another count", 15, 3},
        {"negative path count", 15, -1},
        {"points above capacity", 16, 17},
        {"volumes above capacity", 20, 17},
        {"timers above capacity", 25, 17},
        {"focus team beyond the list", 27, 99},
        {"universe pause 2", 28, 2},
        {"sensors mode 2", 29, 2},
        {"negative kept zoom distance", 30, -1},
        {"an intelligence wait that began at no time", 31, int32_t(0x7FC00000)},
    };
    for (const Case& c : cases) {
        std::string bad = good;
        // Damages one word of a fresh copy, so a refusal can come from that word alone.
        lebytesPutU32(reinterpret_cast<uint8_t*>(bad.data()) + at[c.chunk] + 8, uint32_t(c.value));
        EXPECT_FALSE(load(bad)) << c.what;
        expectEmpty(c.what);
        // The runtime is filled again so that the next refusal has something to clear; on empty
        // tables expectEmpty() would prove nothing.
        fill();
    }
    // Names without their terminator: scope, level, selection and labels.
    for (size_t chunk : {size_t(3), size_t(4), size_t(10), size_t(14), size_t(18), size_t(22)}) {
        std::string bad = good;
        // All 48 bytes of the name are overwritten, which leaves no room for a terminating zero.
        bad.replace(at[chunk] + 8, 48, 48, 'N');
        EXPECT_FALSE(load(bad)) << "name in chunk " << chunk;
        expectEmpty("name");
        fill();
    }
    // Cut at every chunk and inside the last one.
    for (size_t end : at) {
        EXPECT_FALSE(load(good.substr(0, end))) << "cut at " << end;
        expectEmpty("cut");
        fill();
    }
    // Here the last header is whole but its payload is one byte short.
    EXPECT_FALSE(load(good.substr(0, good.size() - 1)));
    expectEmpty("cut inside");
}

} // namespace
