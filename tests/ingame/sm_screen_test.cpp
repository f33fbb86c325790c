// The sensors manager's screen on the sample screen file over the test
// universe: the panels laid out at the screen's edges and slid in by the
// opening, the transition lengths, the refusals of the closing, the closing
// back to the game view, the pan button, the focus on picked ships and the
// keys of the map.
#include <algorithm>
#include <cmath>

#include "../support/fake_gl.h"
#include "../support/font_record.h"
#include "../support/sample_fonts.h"
#include "core/calllog.h"
#include "core/lang.h"
#include "core/file.h"
#include "core/mainmenu.h"
#include "core/mainoptions.h"
#include "core/mem.h"
#include "core/task.h"
#include "gameview_fixture.h"
#include "ingame/sm.h"
#include "ingame/smlocal.h"
#include "ingame/tb.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "render/camcmd.h"
#include "ui/fe.h"
#include "ui/fib.h"
#include "ui/uic.h"
#include "universe/bob.h"
#include "universe/type.h"
#include "universe/univ.h"

namespace {

// Opens the map with SensorsManager and moves it on by advancing the game's tick counter and
// calling the viewport's draw function. The transitions, camera glide and closing therefore run on
// simulated time, and a test has to run enough of it before the map accepts events.
class SensorsScreen : public GameViewTest {
protected:
    // The base path has to be set before the screen files are loaded from it, and the callbacks
    // registered before a screen is opened. The main camera gets a known position because the map
    // camera takes its look-at point from it, and mrSceneShown starts at 1 so that the switch to
    // the map can be seen as a change to 0.
    void SetUp() override
    {
        GameViewTest::SetUp();
        ASSERT_TRUE(fileBasePathSet(OV_BINARY_DIR "/data/"));
        ASSERT_EQ(0, feInit());
        mainScreensLoad();
        smCallbacksRegister();
        smUniverseSizeX = smUniverseSizeY = smUniverseSizeZ = 100000.0f; // whatever level an earlier test loaded
        smViewReset();
        smHoldHandlersIdle();
        tbLockFlags = 0;
        InstantTransition = 0;
        camCmdMain.actualCamera.lookatpoint = {1000.0f, 2000.0f, 0.0f};
        camCmdMain.actualCamera.eyeposition = {1000.0f, -2000.0f, 3000.0f};
        camCmdMain.actualCamera.clipPlaneFar = 200000.0f;
        camCurrent = &camCmdMain.actualCamera;
        mrSceneShown = 1;
    }
    // A test may stop with the map still open, so it is closed before the screens it uses are
    // deleted. The focus list and the transition flags are cleared as well, since they are globals
    // that would otherwise carry over into the next test.
    void TearDown() override
    {
        if (smOpen != 0) {
            smScreenClose();
        }
        smFocusListFree();
        smFocusPending = 0;
        smFocusMothershipOnClose = 0;
        InstantTransition = 0;
        tbLockFlags = 0;
        mrSceneShown = 1;
        smViewReset();
        feScreensDeleteAll();
        mainScreensUnload();
        feExit();
        fileBasePathSet("");
        GameViewTest::TearDown();
    }
    // One frame of the map after that many 1/240 s ticks.
    static void frame(int32_t ticks)
    {
        // The ticks are added before the drawing so that the frame sees the time as already
        // passed.
        taskGameTicks += uint64_t(ticks);
        SM_ViewPort(nullptr, nullptr);
    }
    // Frames of 64 ticks until the transition has run for that many seconds.
    static void run(float seconds)
    {
        // Two seconds, for example, are 480 ticks: seven frames of 64 and a last one of 32, so the
        // total is exact.
        for (int32_t left = int32_t(seconds * 240.0f); left > 0; left -= 64) {
            frame(left < 64 ? left : 64);
        }
    }
    // Looks the screen up by name on each call, so no region pointer is kept across a closing that
    // deletes it.
    static Region* regionOf(int32_t atom) { return feScreenFind("Sensors_manager")->atoms[atom].region; }
    static void rectIs(const Region* r, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const char* what)
    {
        EXPECT_EQ(x0, r->x0) << what;
        EXPECT_EQ(y0, r->y0) << what;
        EXPECT_EQ(x1, r->x1) << what;
        EXPECT_EQ(y1, r->y1) << what;
    }
};

// The file's atoms: 1 the viewport (100..640), 2 the left panel (0..100).
constexpr int32_t VIEWPORT = 1, LEFT_PANEL = 2;

TEST_F(SensorsScreen, OpeningLaysThePanelsOutAtTheEdgesAndSlidesThemIn)
{
    // Sets up both ends of a 10 second transition whose switch from the game view to the map lies
    // at 5 seconds.
    SensorsManager(nullptr, nullptr);
    ASSERT_EQ(1, smOpen);
    EXPECT_EQ(1, smZoomingOut);
    EXPECT_NE(0u, tbLockFlags & TB_LOCK_SENSORS);
    EXPECT_EQ(10.0f, smZoomLengths[0]);
    EXPECT_EQ(5.0f, smZoomLengths[1]);
    // Off screen, the viewport over the whole screen.
    rectIs(regionOf(LEFT_PANEL), -100, 0, 0, H, "the left panel waits off screen, as high as the screen");
    rectIs(regionOf(VIEWPORT), 0, 0, W, H, "the viewport at the start");

    run(5.1f);
    EXPECT_EQ(0, mrSceneShown) << "from the switch time the map is drawn";
    // After 5.1 of 10 seconds the panel has covered 51 of its 100 pixels: -100 + 51 = -49.
    EXPECT_NEAR(-49, regionOf(LEFT_PANEL)->x0, 1) << "half way";
    // Brings the total to 10.5 seconds, past the end of the transition, so the panels must stand
    // exactly at their final places.
    run(5.4f);
    EXPECT_EQ(0, smZoomingOut);
    rectIs(regionOf(LEFT_PANEL), 0, 0, 100, H, "the left panel at the screen's edge");
    rectIs(regionOf(VIEWPORT), 100, 0, W, H, "the viewport fills the rest");
    EXPECT_NEAR(150000.0f, smCamera.distance, 1.0f) << "the map camera pulled back to the initial distance";
    EXPECT_NEAR(1000.0f, smCamera.lookatpoint.x, 0.01f);
}

TEST_F(SensorsScreen, TheMapIsDrawnOverTheSkyAroundItsOwnEye)
{
    InstantTransition = 1;
    SensorsManager(nullptr, nullptr);
    run(0.2f);
    ASSERT_EQ(0, smZoomingOut);
    // Created after the opening has finished, so its call record starts with the single frame
    // drawn below.
    FakeGL gl;
    const std::vector<double> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The fake hands these matrices back when the code reads the current ones, which makes the
    // later reload of the projection recognisable as an identity matrix.
    gl.values[GL_MODELVIEW_MATRIX] = identity;
    gl.values[GL_PROJECTION_MATRIX] = identity;
    frame(1);
    const Vector3& eye = smCamera.eyeposition;
    const auto sky = std::find(gl.calls.begin(), gl.calls.end(), fakeGLCall("glTranslatef", eye.x, eye.y, eye.z));
    ASSERT_NE(gl.calls.end(), sky) << "the sky moved to the map camera's eye";
    // The search starts at the sky's translation, so a reload that came before the sky does not
    // count.
    const auto back = std::find(sky, gl.calls.end(), std::string("glLoadMatrixf([1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1])"));
    EXPECT_NE(gl.calls.end(), back) << "then the map's own projection again";
}

// The main callback table binds the map's button by both of its names.
TEST_F(SensorsScreen, BothButtonNamesOfTheMainTableOpenTheMap)
{
    for (const char* name : {"SensorsManager", "TB_SensorsManager"}) {
        SCOPED_TRACE(name);
        FibAtom atom = {};
        feCallbackRun(name, &atom, 0);
        EXPECT_EQ(1, smOpen);
        // Closes without a transition, so that the second name starts from a closed map and its
        // opening is a real result.
        smScreenClose();
        ASSERT_EQ(0, smOpen);
    }
}

TEST_F(SensorsScreen, InstantTransitionsAreShortButNotForTheBriefing)
{
    InstantTransition = 1;
    SensorsManager(nullptr, nullptr);
    EXPECT_EQ(0.1f, smZoomLengths[0]);
    EXPECT_EQ(0.05f, smZoomLengths[1]);
    // The instant transition is 24 ticks long with the switch at 12. Ten ticks stay before the
    // switch, three more pass it at 13, and twelve more make 25, past the end.
    frame(10);
    EXPECT_EQ(1, mrSceneShown) << "the game view until 0.05 s";
    frame(3);
    EXPECT_EQ(1, smZoomingOut);
    EXPECT_EQ(0, mrSceneShown) << "the map from 0.05 s on";
    frame(12);
    EXPECT_EQ(0, smZoomingOut);
    smScreenClose();

    // InstantTransition is still 1 here, so the full 10 seconds come from the briefing flag alone.
    // The flag is cleared right after the opening because this fixture's TearDown does not reset
    // it.
    smFleetIntel = 1;
    SensorsManager(nullptr, nullptr);
    smFleetIntel = 0;
    EXPECT_EQ(10.0f, smZoomLengths[0]);
    EXPECT_EQ(1, smOpen);
}

TEST_F(SensorsScreen, ClosingIsRefusedDuringTheOpeningAndRunsTheTimelineBack)
{
    SensorsManager(nullptr, nullptr);
    ASSERT_NE(nullptr, feTopScreenRegionFind("SM_Close"));
    run(2.0f);
    SM_Close("SM_Close", nullptr);
    EXPECT_EQ(0, smZoomingIn) << "not during the opening";
    // Completes the opening at 10.5 seconds in total; the refused closing did not disturb it.
    run(8.5f);
    ASSERT_EQ(0, smZoomingOut);
    // Read before the closing starts, because the camera may move during the transition.
    const float distance = smCamera.distance;
    SM_Close("SM_Close", nullptr);
    EXPECT_EQ(1, smZoomingIn);
    EXPECT_EQ(distance, smInitialDistance) << "the next opening starts where the player left";
    EXPECT_EQ(0u, tbLockFlags & TB_LOCK_SENSORS);
    // The closing runs the timeline backwards from 10 seconds, so after 5.6 it stands at 4.4,
    // below the switch at 5. The map's screen is still open then, and the next 5 seconds take it
    // past the end.
    run(5.6f);
    EXPECT_EQ(1, mrSceneShown) << "past the switch time the game view is back";
    EXPECT_EQ(&camCmdMain.actualCamera, camCurrent);
    EXPECT_EQ(1, smOpen);
    run(5.0f);
    EXPECT_EQ(0, smOpen);
    EXPECT_EQ(0, smZoomingIn);
    EXPECT_EQ(nullptr, feTopScreenRegionFind("SM_Close")) << "the screen is gone";
}

TEST_F(SensorsScreen, ThePanButtonMovesTheTargetWithinTheUniverseAndAClickRecentres)
{
    SensorsManager(nullptr, nullptr);
    run(10.5f);
    smPanTarget = {5000.0f, 5000.0f, 0.0f};
    // No drag at all is what the pan button treats as a click.
    uicDragDeltaX = 0;
    uicDragDeltaY = 0;
    SM_Pan("SM_Pan", nullptr);
    EXPECT_EQ(0.0f, smPanTarget.x) << "a click recentres on the world origin";
    EXPECT_EQ(0.0f, smPanTarget.y);
    // Looking along +y: dragging up moves forward.
    smCamera.eyeposition = {0.0f, -100000.0f, 0.0f};
    smCamera.lookatpoint = {0.0f, 0.0f, 0.0f};
    smCamera.distance = 100000.0f;
    // The expected step is 10 pixels * 0.001 * the distance of 100000 = 1000 units. The sign is
    // negative because dragging up lowers y on the screen.
    uicDragDeltaY = -10;
    SM_Pan("SM_Pan", nullptr);
    EXPECT_NEAR(1000.0f, smPanTarget.y, 0.01f) << "10 pixels of 0.001 of the distance";
    EXPECT_NEAR(0.0f, smPanTarget.x, 0.01f);
    // Unlimited, this drag would move the target by 10000000 units; it is held at 100000, the
    // universe's size along y set in SetUp.
    uicDragDeltaY = -100000;
    SM_Pan("SM_Pan", nullptr);
    EXPECT_NEAR(100000.0f, smPanTarget.y, 1.0f) << "held on the universe's ellipse";
    uicDragDeltaY = 0;
    // The look-at point glides towards the target.
    const float before = smCamera.lookatpoint.y;
    // One frame of 64 ticks covers a part of the way, so the check asks for movement towards the
    // target and not for arrival.
    frame(64);
    EXPECT_GT(smCamera.lookatpoint.y, before);
}

TEST_F(SensorsScreen, TheFocusKeyZoomsOntoTheLargestClusterOfTheSelection)
{
    SensorsManager(nullptr, nullptr);
    run(10.5f);
    interceptor(0)->position = {0.0f, 0.0f, 0.0f};
    interceptor(1)->position = {1000.0f, 0.0f, 0.0f};
    interceptor(2)->position = {20000.0f, 0.0f, 0.0f};
    // The distant ship comes first in the selection, so a cluster simply built around the first
    // entry would give the wrong result.
    select({interceptor(2), interceptor(0), interceptor(1)});
    smViewportProcess(smViewportRegion, 'F', RPE_KEY_DOWN, 0);
    ASSERT_NE(nullptr, smFocusList);
    EXPECT_EQ(2, smFocusList->numShips) << "the ship 20000 away is left out";
    EXPECT_EQ(1, smFocusPending);
    EXPECT_EQ(1, smZoomingIn);
    EXPECT_EQ('F', mrLastKey);
    // The focus list is separate from the selection, so leaving out the distant ship does not
    // deselect it.
    EXPECT_EQ(3, selCurrent->numShips) << "the selection itself is kept";
    // Every event is ignored during the transition.
    smViewportProcess(smViewportRegion, 'F', RPE_KEY_DOWN, 0);
    EXPECT_EQ(2, smFocusList->numShips);

    // The last picked ships die before the hand-over: no focus is started.
    smFocusShipRemove(interceptor(0));
    smFocusShipRemove(interceptor(1));
    EXPECT_EQ(nullptr, smFocusList);
    // The main camera's focus is noted before the closing, so that a focus started at the
    // hand-over would show up as a change in its kind or time.
    const int32_t focusKind = camCmdMain.focusKind;
    const float focusTime = camCmdMain.focusTime;
    run(10.6f);
    EXPECT_EQ(0, smOpen);
    EXPECT_EQ(focusKind, camCmdMain.focusKind);
    EXPECT_EQ(focusTime, camCmdMain.focusTime);
}

TEST_F(SensorsScreen, ABandBoxPicksTheOwnShipsInsideItAndZoomsOntoThem)
{
    SensorsManager(nullptr, nullptr);
    run(10.5f);
    // Two own ships and an enemy lie inside the box dragged from 50 to 200, and a third own ship
    // lies outside it. The enemy shows that the picking goes by owner as well as by place.
    drawAt(interceptor(0), 100, 100);
    drawAt(interceptor(1), 120, 110);
    drawAt(enemy(0), 110, 105);
    drawAt(interceptor(2), 900, 700);
    mouseCursorX = 50;
    mouseCursorY = 50;
    smViewportProcess(smViewportRegion, 0, RPE_LEFT_DOWN, 0);
    mouseCursorX = 200;
    mouseCursorY = 200;
    smViewportProcess(smViewportRegion, 0, RPE_LEFT_HELD, 0);
    ASSERT_NE(nullptr, smBandBoxGet()) << "the band box is shown while dragged";
    EXPECT_EQ(50, smBandBoxGet()->x0);
    // The far edge is one past the mouse position, so the pixel under the mouse at 200 belongs to
    // the box.
    EXPECT_EQ(201, smBandBoxGet()->x1);
    smViewportProcess(smViewportRegion, 0, RPE_LEFT_UP, 0);
    EXPECT_EQ(nullptr, smBandBoxGet());
    ASSERT_NE(nullptr, smFocusList);
    // The ships are compared in id order, so the order in which the picking finds them does not
    // matter.
    EXPECT_EQ(std::vector<Ship*>({interceptor(0), interceptor(1)}), byId(entriesOf(smFocusList)))
        << "own ships inside the box; the enemy and the ship outside are left";
    EXPECT_EQ(1, smZoomingIn);
}

TEST_F(SensorsScreen, TheHoverTextNamesWhatLiesUnderTheMouseAsTheSensorsSeeIt)
{
    // The strings are replaced with distinct known texts, because the checks compare the text
    // returned for each case. The old pointers are kept for the end of the test.
    const char* kept[] = {langStrings[strAlliedUnits], langStrings[strEnemyUnits], langStrings[strUnexplored]};
    langStrings[strAlliedUnits] = "Allied units";
    langStrings[strEnemyUnits] = "Enemy units";
    langStrings[strUnexplored] = "Unexplored";
    drawAt(interceptor(0), 100, 100);
    drawAt(enemy(0), 300, 300);
    // The entries have to follow the list's header directly in memory, since the blob is given a
    // pointer to the header alone. The 2 in the header matches the two entries.
    struct {
        BlobList list;
        UnivObject* entries[2];
    } members = {{2, 0}, {interceptor(0), enemy(0)}};
    Blob blob{};
    blob.members = &members.list;
    struct Case {
        const char* what;
        uint32_t flags;
        int32_t sensorLevel;
        int32_t x, y;
        const char* text;
    };
    // Flag 0x10 marks a blob covered by the sensors; without it the blob lies in the fog. The last
    // case has the mouse over the own ship, yet gets the general text for enemies and not the
    // ship's type.
    const Case cases[] = {
        {"an own ship: its type", 0x10, 0, 100, 100, typeShipTypeNiceName(LightInterceptor)},
        {"an enemy", 0x10, 0, 300, 300, "Enemy units"},
        {"nothing under the mouse", 0x10, 0, 600, 600, nullptr},
        {"the fog without a sensor array", 0, 0, 600, 600, "Unexplored"},
        {"the fog with one: the kind", 0, 2, 100, 100, "Enemy units"},
    };
    for (const Case& c : cases) {
        blob.flags = c.flags;
        mouseCursorX = c.x;
        mouseCursorY = c.y;
        const char* text = smHoverText(&blob, c.sensorLevel);
        EXPECT_STREQ(c.text, text) << c.what;
    }
    // With no blob under the mouse there is no text, and the missing blob must not be read.
    EXPECT_EQ(nullptr, smHoverText(nullptr, 0));
    langStrings[strAlliedUnits] = kept[0];
    langStrings[strEnemyUnits] = kept[1];
    langStrings[strUnexplored] = kept[2];
}

TEST_F(SensorsScreen, HotKeyGroupNumbersStandOverTheirShips)
{
    SampleFonts fonts;
    FontPrintRecord printed;
    selStartup();
    drawAt(interceptor(0), 100, 100);
    drawAt(interceptor(1), 400, 300);
    // The higher group is filled first, but the labels are expected in order of group number, so
    // group 0 is printed before group 2.
    selHotkeyGroups[2]->numShips = 1;
    selHotkeyGroups[2]->ship[0] = interceptor(0);
    selHotkeyGroups[0]->numShips = 1;
    selHotkeyGroups[0]->ship[0] = interceptor(1);
    smHotkeyGroupLabelsDraw(&modelView, &projection);
    // The groups are emptied before the checks, because the assertion on the count can end the
    // test early and would leave them filled for later tests.
    selHotkeyGroups[2]->numShips = 0;
    selHotkeyGroups[0]->numShips = 0;
    ASSERT_EQ(2u, printed.texts.size());
    EXPECT_EQ("10", printed.texts[0].text) << "group 0 is labelled 10";
    EXPECT_NEAR(400, printed.texts[0].x, 1);
    EXPECT_NEAR(300, printed.texts[0].y, 1);
    EXPECT_EQ("2", printed.texts[1].text);
    EXPECT_NEAR(100, printed.texts[1].x, 1);
    EXPECT_EQ(colorRGBA(250, 250, 250), printed.texts[1].colour);
}

TEST_F(SensorsScreen, FleetIntelligenceIgnoresTheFocusKeyAndPicking)
{
    smFleetIntel = 1;
    SensorsManager(nullptr, nullptr);
    // The opening is run to its end first, as events are ignored during a transition and the test
    // would then pass for the wrong reason.
    run(10.5f);
    select({interceptor(0)});
    smViewportProcess(smViewportRegion, 'F', RPE_KEY_DOWN, 0);
    smViewportProcess(smViewportRegion, '3', RPE_KEY_DOWN, 0);
    smViewportProcess(smViewportRegion, 0, RPE_LEFT_DOWN, 0);
    smViewportProcess(smViewportRegion, 0, RPE_LEFT_UP, 0);
    // Cleared before the checks so that the briefing mode does not reach later tests.
    smFleetIntel = 0;
    EXPECT_EQ(nullptr, smFocusList);
    EXPECT_EQ(0, smZoomingIn);
}

TEST_F(SensorsScreen, AGroupKeyPressedTwiceZoomsOntoTheGroupAndAltZoomsAtOnce)
{
    SensorsManager(nullptr, nullptr);
    run(10.5f);
    selListCopy(selHotkeyGroups[3], selCurrent);
    // The group is set by hand to one ship and the selection is emptied, so the first key press
    // has something visible to select.
    selHotkeyGroups[3]->numShips = 1;
    selHotkeyGroups[3]->ship[0] = interceptor(4);
    selCurrent->numShips = 0;
    // A second press is recognised by the last key, so it is cleared to make the next press count
    // as the first.
    mrLastKey = 0;
    smViewportProcess(smViewportRegion, '3', RPE_KEY_DOWN, 0);
    EXPECT_EQ(0, smZoomingIn) << "once selects";
    ASSERT_EQ(1, selCurrent->numShips);
    EXPECT_EQ(interceptor(4), selCurrent->ship[0]);
    smViewportProcess(smViewportRegion, '3', RPE_KEY_DOWN, 0);
    EXPECT_EQ(1, smZoomingIn) << "twice at once zooms";
    ASSERT_NE(nullptr, smFocusList);
    EXPECT_EQ(interceptor(4), smFocusList->ship[0]);
    run(10.6f);
    // The closing must be complete, or the second opening below would not start from a closed map.
    ASSERT_EQ(0, smOpen);

    SensorsManager(nullptr, nullptr);
    run(10.5f);
    // Cleared again so that the zoom can come from Alt and not from a repeated key.
    mrLastKey = 0;
    // Index 18 is the Windows virtual key code for Alt. The key is released right after the event,
    // as the keyboard state is global.
    kbdLatchedState[18] = KBD_DOWN;
    smViewportProcess(smViewportRegion, '3', RPE_KEY_DOWN, 0);
    kbdLatchedState[18] = 0;
    EXPECT_EQ(1, smZoomingIn) << "Alt zooms at once";
    selHotkeyGroups[3]->numShips = 0;
}

} // namespace
