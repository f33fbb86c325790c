// A probe on the sensors map: one probe not yet sent is moved by itself
// (the Move key and the dispatch button start its move, the confirming click
// sends it with its own speech), a sent one or a probe among other ships is
// not; and the briefing's skip button.

#include "audio/speech.h"
#include "audio/subtitle.h"
#include "gameview_fixture.h"
#include "ingame/mr.h"
#include "ingame/mrlocal.h"
#include "ingame/sm.h"
#include "ingame/smlocal.h"
#include "shiptypes/probe.h"
#include "ui/region.h"
#include "universe/univ.h"

namespace {

// Turns an interceptor into a probe by changing its type and pointing its type data at the
// fixture's own record. Tests then choose between a sent and an unsent probe by writing
// data.dispatched.
class SensorsMapProbe : public GameViewTest {
protected:
    // The base fixture has to run first, since it provides the ship that is altered here. The
    // speech requests are cleared last so that spoke() finds just what the test itself caused.
    void SetUp() override
    {
        GameViewTest::SetUp();
        probe = interceptor(0);
        keptType = probe->shipType;
        keptData = probe->typeData;
        keptSize = probe->typeDataSize;
        probe->shipType = Probe;
        probe->typeData = reinterpret_cast<decltype(probe->typeData)>(&data);
        probe->typeDataSize = int32_t(sizeof data);
        smHoldHandlersIdle();
        speechRequestsClear();
    }
    // The ship's own type and data go back before the base teardown, so the ship does not keep a
    // pointer into this fixture, whose record dies with it.
    void TearDown() override
    {
        probe->shipType = keptType;
        probe->typeData = keptData;
        probe->typeDataSize = keptSize;
        smOpen = 0;
        smHyperspaceMode = 0;
        GameViewTest::TearDown();
    }
    // The map stands open (no transition runs).
    static void mapOpen() { smOpen = 1; }
    // Searches the recorded requests for the event, so it tells whether a speech was asked for but
    // not how often or in what order.
    bool spoke(uint32_t event) const
    {
        for (size_t i = 0; i < speechRequestCount(); ++i) {
            const SpeechRequestRecord* r = speechRequestGet(i);
            if (r != nullptr && r->event == event) {
                return true;
            }
        }
        return false;
    }

    Ship* probe = nullptr;
    // All zero means a probe that has not been sent.
    ProbeData data = {0, 0.0f};
    int32_t keptType = 0;
    decltype(Ship::typeData) keptData = nullptr;
    int32_t keptSize = 0;
};

TEST_F(SensorsMapProbe, OnlyALoneProbeNotSentYetMovesByItself)
{
    const struct {
        const char* what;
        bool sent;
        bool withInterceptor;
        bool alone;
    } cases[] = {
        {"a probe not sent yet", false, false, true},
        {"a sent probe", true, false, false},
        {"a probe among other ships", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The ship points at this record, so the change is seen through the ship without touching
        // it.
        data.dispatched = c.sent ? 1 : 0;
        if (c.withInterceptor) {
            select({probe, interceptor(1)});
        } else {
            select({probe});
        }
        EXPECT_EQ(c.alone, mrProbeMoveCheck());
    }
    // The last case left the record unsent, so the refusal here comes from the ship's type.
    select({interceptor(1)});
    EXPECT_FALSE(mrProbeMoveCheck()) << "no probe";
}

TEST_F(SensorsMapProbe, TheDispatchButtonMovesALoneProbeAndDropsProbesFromOtherSelections)
{
    mapOpen();
    select({probe});
    SM_Dispatch("SM_Dispatch", nullptr);
    EXPECT_NE(MV_OFF, mvMode) << "the probe's move started";
    EXPECT_EQ(std::vector<Ship*>({probe}), selected());
    // Switches the running move off again, so that the second press has to start one itself.
    mvModeToggle();

    select({probe, interceptor(1)});
    SM_Dispatch("SM_Dispatch", nullptr);
    EXPECT_NE(MV_OFF, mvMode);
    EXPECT_EQ(std::vector<Ship*>({interceptor(1)}), selected()) << "the probe leaves a group's move";
}

TEST_F(SensorsMapProbe, TheMoveKeyStartsALoneProbesMoveOnTheMapButASentProbeMovesAsAnyShip)
{
    mapOpen();
    select({probe});
    mrMoveKey();
    EXPECT_NE(MV_OFF, mvMode);
    EXPECT_EQ(std::vector<Ship*>({probe}), selected());
    mvModeToggle();

    // The same probe is still selected; the sent flag is the one thing that differs from the first
    // press.
    data.dispatched = 1;
    mrMoveKey();
    EXPECT_TRUE(selected().empty()) << "the ordinary move, which probes leave";
}

TEST_F(SensorsMapProbe, TheConfirmingClickSendsTheProbeWithItsOwnSpeech)
{
    mapOpen();
    select({probe});
    SM_Dispatch("SM_Dispatch", nullptr);
    ASSERT_EQ(MV_PLANE, mvMode);
    // The destination is set directly instead of being pointed at with the mouse. A height offset
    // of zero keeps it on the plane.
    mvPlanePoint = {5000.0f, 6000.0f, 0.0f};
    mvHeightOffset = 0.0f;
    // Releasing the left button is what confirms the move: the mode ends, the order is given and
    // the speech is requested.
    smViewportProcess(nullptr, 0, RPE_LEFT_UP, 0);
    EXPECT_EQ(MV_OFF, mvMode);
    ASSERT_NE(nullptr, orderOf(probe));
    EXPECT_EQ(ORDER_MOVE, orderOf(probe)->type);
    EXPECT_TRUE(spoke(0x0400088Du)) << "the probe's dispatch";
    EXPECT_FALSE(spoke(0x0400044Fu)) << "not the ordinary move's";
}

TEST_F(SensorsMapProbe, ClosingTheMapEndsALoneProbesMove)
{
    mapOpen();
    select({probe});
    SM_Dispatch("SM_Dispatch", nullptr);
    ASSERT_NE(MV_OFF, mvMode);
    SM_Close("SM_Close", nullptr);
    EXPECT_EQ(MV_OFF, mvMode);
    // SM_Close starts a closing that takes frames to finish, and none are run here, so the screen
    // is closed directly.
    smScreenClose();
}

// Uses no fixture, so the subtitle region's state is saved and put back by hand.
TEST(SensorsBriefing, TheSkipEndsTheWaitAndHurriesTheBriefingsSubtitlesOff)
{
    SubtitleRegion& region = subtitleRegions[1];
    SubtitleLine* keptLines = region.lines;
    const int32_t keptCount = region.lineCount;
    SubtitleLine line = {};
    // A line starting at the current subtitle time has no time elapsed, so its shortened duration
    // can be compared with the fade-out time directly. The 10 seconds it begins with must be gone
    // afterwards.
    line.startTime = *subtitleTime;
    line.duration = 10.0f;
    region.lines = &line;
    region.lineCount = 1;
    region.skipped = 0;
    subtitleRegion1Idle = 0;
    SM_Skip("SM_Skip", nullptr);
    // These checks do not stop the test on failure, which matters because the region still points
    // at a local line until the code below restores it.
    EXPECT_EQ(2, subtitleRegion1Idle) << "the player skipped";
    EXPECT_EQ(1, region.skipped);
    EXPECT_FLOAT_EQ(smTweaks.skipFadeoutTime, line.duration);
    region.lines = keptLines;
    region.lineCount = keptCount;
    region.skipped = 0;
    subtitleRegion1Idle = 0;
}

} // namespace
