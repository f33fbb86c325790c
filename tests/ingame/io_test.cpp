// The information overlay on the test universe: rows in display order packed
// from the top slot, a row click narrowing (the recount 0.25 s later), Shift
// marks narrowing on the release, rows hidden behind a manager and shown by
// the tutorial, the rows flush right after a resolution change, the draw's
// colours.
#include <string>

#include "../support/font_record.h"
#include "../support/sample_fonts.h"
#include "core/task.h"
#include "core/tweakfiles.h"
#include "render/glfont.h"
#include "gameview_fixture.h"
#include "ingame/io.h"

namespace {

// Checks the information overlay by changing the selection in a test universe and reading the row
// slots back. A test selects ships, calls ioSelectionUpdate to recount them and compares rows()
// with the expected pairs of ship type and count. Clicks go through clickSlot and the simulated
// input rather than a direct call. The overlay's state is global, so the fixture starts the timed
// calls and the overlay before a test and puts the shared flags back after it.
class InfoOverlay : public GameViewTest {
protected:
    void SetUp() override
    {
        GameViewTest::SetUp();
        taskTimedCallsStart();
        ioInit();
        ioShown = 1;
    }
    // Undoes SetUp in reverse, so the overlay ends while timed calls still run. The two flags are
    // reset because a test may have hidden the rows or posed as the tutorial.
    void TearDown() override
    {
        ioExit();
        taskTimedCallsStop();
        tutorialGame = 0;
        ioShown = 1;
        GameViewTest::TearDown();
    }
    // The ship type shown in each linked slot, top first; unlinked slots end it.
    static std::vector<std::pair<int32_t, int32_t>> rows()
    {
        std::vector<std::pair<int32_t, int32_t>> shown;
        for (const IoRowSlot& slot : ioRowSlots) {
            if (!slot.linked) {
                break;
            }
            EXPECT_EQ(mrGameRegion, slot.region->parent);
            shown.emplace_back(slot.row->shipType, slot.row->count);
        }
        // The slots after the first unlinked one must be unlinked too, so a gap in the packing
        // fails here instead of shortening the result unnoticed.
        for (size_t i = shown.size(); i < IO_SLOTS; i++) {
            EXPECT_FALSE(ioRowSlots[i].linked) << "slot " << i;
        }
        return shown;
    }
    static void clickSlot(int32_t slot)
    {
        const Region* r = ioRowSlots[slot].region;
        UiInput::click(r->x0 + 20, r->y0 + 2);
    }
    SampleFonts fonts;
};

using Rows = std::vector<std::pair<int32_t, int32_t>>;

TEST_F(InfoOverlay, RowsFollowTheDisplayOrderFromTheTopSlot)
{
    select({frigate(), interceptor(0), interceptor(1), interceptor(2)});
    // The frigate is selected first yet expected second: the order of the rows does not come from
    // the order of the selection.
    ioSelectionUpdate();
    EXPECT_EQ((Rows{{LightInterceptor, 3}, {StandardFrigate, 1}}), rows());
    EXPECT_EQ(W - 200, ioRowSlots[0].region->x0);
    EXPECT_EQ(200, ioRowSlots[0].region->x1 - ioRowSlots[0].region->x0);
    EXPECT_LT(ioRowSlots[0].region->y0, ioRowSlots[1].region->y0);
    select({ship(0), ship(1)});
    ioSelectionUpdate();
    EXPECT_EQ((Rows{{ResourceCollector, 1}, {Mothership, 1}}), rows());
    select({});
    ioSelectionUpdate();
    EXPECT_EQ(Rows{}, rows());
}

TEST_F(InfoOverlay, TypesWithoutARowAreCountedNowhereAndNeverKept)
{
    const int32_t kept = interceptor(0)->shipType;
    interceptor(0)->shipType = TargetDrone;
    select({interceptor(0), interceptor(1)});
    ioSelectionUpdate();
    EXPECT_EQ((Rows{{LightInterceptor, 1}}), rows());
    // The retyped ship is still selected but has no row, so narrowing to the interceptors' row
    // must drop it.
    clickSlot(0);
    EXPECT_EQ(std::vector<Ship*>{interceptor(1)}, selected());
    interceptor(0)->shipType = kept;
    EXPECT_EQ(IO_NO_TYPE, ioTypeToRow[ResearchStationTower]);
    EXPECT_EQ(IO_NO_TYPE, ioTypeToRow[Drone]);
}

TEST_F(InfoOverlay, ARowClickNarrowsTheSelectionAndTheRowsFollowAQuarterSecondLater)
{
    select({frigate(), interceptor(0), interceptor(1)});
    ioSelectionUpdate();
    // Slot 1 is the frigate's row, below the two interceptors. The selection narrows at once,
    // while the rows wait for the timed recount.
    clickSlot(1);
    EXPECT_EQ(std::vector<Ship*>{frigate()}, selected());
    EXPECT_EQ((Rows{{LightInterceptor, 2}, {StandardFrigate, 1}}), rows()) << "not recounted yet";
    taskRunPending(30);
    EXPECT_EQ((Rows{{LightInterceptor, 2}, {StandardFrigate, 1}}), rows());
    // The run of 30 before this leaves the old rows and this further 60 replaces them, so the two
    // calls bracket the delay.
    taskRunPending(60);
    EXPECT_EQ((Rows{{StandardFrigate, 1}}), rows());
    // After the recount slot 0 holds the frigate's row, the one that was clicked in slot 1.
    EXPECT_EQ(0, ioRowSlots[0].row->marked) << "the recount clears the marks";
}

TEST_F(InfoOverlay, ShiftMarksRowsAndItsReleaseNarrowsToThemAll)
{
    select({ship(0), frigate(), interceptor(0), interceptor(1)});
    ioSelectionUpdate();
    ASSERT_EQ(3u, rows().size());
    hold(16);
    clickSlot(0);
    clickSlot(2);
    EXPECT_EQ(4u, selected().size()) << "nothing narrowed while Shift is held";
    EXPECT_EQ(1, ioRowSlots[0].row->marked);
    EXPECT_EQ(0, ioRowSlots[1].row->marked);
    EXPECT_EQ(1, ioRowSlots[2].row->marked);
    FontPrintRecord printed;
    ioRowDraw(ioRowSlots[0].region);
    ioRowDraw(ioRowSlots[1].region);
    // Two texts are printed for a row, the count and then the names, so indices 0 and 1 belong to
    // slot 0 and 2 and 3 to slot 1.
    ASSERT_EQ(4u, printed.texts.size());
    EXPECT_EQ(" 2", printed.texts[0].text);
    EXPECT_EQ(ioSelectedTextColor, printed.texts[0].colour);
    EXPECT_EQ(ioListTextColor, printed.texts[2].colour);
    // Widths are measured in the selected font, so the overlay's own font is selected for the
    // comparison.
    const FontHandle kept = glfontSelect(ioFont);
    EXPECT_EQ(printed.texts[1].x, printed.texts[0].x + glfontWidth(" 2")) << "the count ends at the names";
    glfontSelect(kept);
    EXPECT_EQ(printed.texts[1].x, printed.texts[3].x) << "names in one column";
    release(16);
    UiInput::pass();
    EXPECT_EQ((std::vector<Ship*>{ship(0), interceptor(0), interceptor(1)}), selected());

    ioSelectionUpdate();
    hold(16);
    UiInput::pass();
    release(16);
    UiInput::pass();
    EXPECT_EQ(3u, selected().size()) << "a release with nothing marked changes nothing";
}

TEST_F(InfoOverlay, AManagerHidesTheRowsTheTutorialShowsThemWhenSwitchedOff)
{
    select({frigate()});
    ioSelectionUpdate();
    EXPECT_EQ(1, ioHide());
    EXPECT_EQ(Rows{}, rows());
    ioSelectionUpdate();
    EXPECT_EQ(Rows{}, rows()) << "switched off";
    // The rows return although nothing has called ioShow: tutorialGame overrides the switch.
    tutorialGame = 1;
    ioSelectionUpdate();
    EXPECT_EQ((Rows{{StandardFrigate, 1}}), rows()) << "the tutorial shows them";
    tutorialGame = 0;
    ioHide();
    ioShow();
    EXPECT_EQ((Rows{{StandardFrigate, 1}}), rows());
}

TEST_F(InfoOverlay, AfterAResolutionChangeTheRowsAreFlushRightAtTheirHeights)
{
    const int32_t y0 = ioRowSlots[3].region->y0;
    mrGameRegion->x1 = 1280;
    ioReposition();
    // The loop takes in unlinked slots as well. With rows 200 wide, the new right edge of 1280
    // puts the left edge at 1080.
    for (const IoRowSlot& slot : ioRowSlots) {
        EXPECT_EQ(1080, slot.region->x0);
        EXPECT_EQ(1280, slot.region->x1);
    }
    EXPECT_EQ(y0, ioRowSlots[3].region->y0);
    mrGameRegion->x1 = W;
}

} // namespace
