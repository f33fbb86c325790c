// The sensors manager on the test universe: the map camera from the level
// settings, the hyperspace button (created, pressed, deleted) by game kind,
// the focus list losing its ships and the saved section.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../support/fake_gl.h"
#include "../support/font_record.h"
#include "../support/temp_folder.h"
#include "core/calllog.h"
#include "core/lebytes.h"
#include "core/mem.h"
#include "core/rng.h"
#include "core/sgchunk.h"
#include "core/tweakfiles.h"
#include "render/camera.h"
#include "render/color.h"
#include "gameview_fixture.h"
#include "ingame/ping.h"
#include "ingame/sm.h"
#include "ingame/smlocal.h"
#include "net/netglue.h"
#include "orders/sellist.h"
#include "script/sp.h"
#include "ui/fib.h"
#include "universe/bob.h"

namespace {

// Shared fixture for the sensors manager tests. Most of what they change is global, so a value set
// in a test has to be put back in TearDown or it reaches the next test. The hyperspace button is a
// bare Region owned by the fixture, not one created through the screen code.
class SensorsManagerTest : public GameViewTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, and the old option flags and jump cost are read before the
        // cost is overwritten, so TearDown has the true values to write back.
        GameViewTest::SetUp();
        keptOptions = gameDescription.flag;
        keptCost = tweakHyperspaceCosts[LightInterceptor].set;
        tweakHyperspaceCosts[LightInterceptor].set = 1; // the type may jump
    }
    void TearDown() override
    {
        AbortHyperspace(nullptr, nullptr); // a started jump gives the fleet's launches back
        if (spGameInputLocked != 0) {
            spGameInputUnlock(); // and the game view its input, or no later test opens the map
        }
        gameDescription.flag = keptOptions;
        tweakHyperspaceCosts[LightInterceptor].set = keptCost;
        singlePlayerGame = 0;
        spHyperspaceAvailable = 0;
        smHyperspaceMode = 0;
        // After a creating call this global points at the fixture's own button, so it is cleared
        // before the fixture object goes away.
        smHyperspaceButtonRegion = nullptr;
        smFleetIntel = 0;
        // A test that stops at a failed ASSERT can leave a list behind. It came from memAlloc,
        // hence memRelease.
        if (smFocusList != nullptr) {
            memRelease(smFocusList);
            smFocusList = nullptr;
        }
        smFocusPending = 0;
        // The call is a toggle: without the check it would switch the move mode on when a test had
        // already left it off.
        if (mvMode != MV_OFF) {
            mvModeToggle();
        }
        GameViewTest::TearDown();
    }
    // The hyperspace button's callback with the atom status of the call.
    void hyperspaceCall(uint32_t status)
    {
        // Status 0 serves as a press in these tests, while FAS_CREATING and FAS_DELETING play the
        // screen opening and closing. The region goes along in the atom, which is how the callback
        // gets to know the button.
        atom.status = status;
        atom.region = &button;
        SM_Hyperspace("SM_Hyperspace", &atom);
    }
    bool disabled() const { return (button.status & RS_DISABLED) != 0; }
    void allowOptions(bool allow)
    {
        // Only bit 0x4000 changes and the other options stay. The casts bring the int result of
        // the bit operation back to the 16 bits of the field.
        gameDescription.flag = allow ? uint16_t(gameDescription.flag | 0x4000)
                                     : uint16_t(gameDescription.flag & ~0x4000);
    }

    FibAtom atom{};
    Region button{};
    uint16_t keptOptions = 0;
    int32_t keptCost = 0;
};

TEST_F(SensorsManagerTest, TheViewResetTakesTheLevelSettingsButNotItsRingFactor)
{
    // A starting value other than the expected one, so that the last check proves the reset wrote
    // the factor. That factor is 5625/4096, which a float holds exactly, so plain equality is
    // enough.
    smCircleBorder = 2.0f;
    smViewReset();
    EXPECT_EQ(150000.0f, smCamera.distance);
    EXPECT_EQ(6250.0f, smCamera.clipPlaneNear);
    EXPECT_EQ(1000000.0f, smCamera.clipPlaneFar);
    EXPECT_EQ(50000.0f, smCamera.closestZoom);
    EXPECT_EQ(250000.0f, smCamera.farthestZoom);
    EXPECT_EQ(1.373291015625f, smCircleBorder);
}

TEST_F(SensorsManagerTest, TheHyperspaceButtonIsEnabledByTheCampaignOrTheGameOptions)
{
    struct Case {
        const char* what;
        int32_t campaign;
        int32_t available;
        bool options;
        bool disabledBefore;
        bool disabledAfter;
    };
    // In the campaign rows the option is set against the expected result, and in the last row the
    // campaign's permission is, so reading the wrong source fails. Where a change is expected the
    // button starts in the opposite state; the two skirmish rows with hyperspace start once
    // disabled and once enabled, to show that neither is touched.
    const Case cases[] = {
        {"campaign, jump allowed", 1, 1, false, true, false},
        {"campaign, jump not allowed", 1, 0, true, false, true},
        {"skirmish with hyperspace: left as it is", 0, 0, true, true, true},
        {"skirmish with hyperspace, enabled in the file", 0, 0, true, false, false},
        {"skirmish without hyperspace", 0, 1, false, false, true},
    };
    for (const Case& c : cases) {
        singlePlayerGame = c.campaign;
        spHyperspaceAvailable = c.available;
        allowOptions(c.options);
        button.status = c.disabledBefore ? RS_DISABLED : 0;
        hyperspaceCall(FAS_CREATING);
        EXPECT_EQ(&button, smHyperspaceButtonRegion) << c.what;
        EXPECT_EQ(c.disabledAfter, disabled()) << c.what;
    }
    // From here the button is reached through the remembered region alone. Once the deleting call
    // has cleared that pointer, enabling has nothing to act on and the button keeps the disabled
    // state set just before.
    smHyperspaceButtonEnable(1);
    EXPECT_FALSE(disabled());
    smHyperspaceButtonEnable(0);
    EXPECT_TRUE(disabled());
    hyperspaceCall(FAS_DELETING);
    EXPECT_EQ(nullptr, smHyperspaceButtonRegion);
    smHyperspaceButtonEnable(1);
    EXPECT_TRUE(disabled()) << "no button, nothing changes";
}

TEST_F(SensorsManagerTest, PressingTheButtonStartsOrCancelsAHyperspaceDispatch)
{
    allowOptions(false);
    // The same two interceptors stay selected through the refused presses, the dispatch and its
    // cancelling, up to the press that drops them.
    select({interceptor(0), interceptor(1)});
    hyperspaceCall(0);
    EXPECT_EQ(0, smHyperspaceMode) << "the game has no hyperspace";
    EXPECT_EQ(MV_OFF, mvMode);

    allowOptions(true);
    smFleetIntel = 1;
    hyperspaceCall(0);
    EXPECT_EQ(0, smHyperspaceMode) << "not during a briefing";
    smFleetIntel = 0;

    hyperspaceCall(0);
    EXPECT_EQ(1, smHyperspaceMode);
    EXPECT_NE(MV_OFF, mvMode);
    EXPECT_EQ(2, selCurrent->numShips);
    hyperspaceCall(0);
    EXPECT_EQ(0, smHyperspaceMode) << "a second press cancels";
    EXPECT_EQ(MV_OFF, mvMode);

    // Ships that cannot jump are dropped; none left ends the move mode.
    tweakHyperspaceCosts[LightInterceptor].set = 0;
    // The move mode is switched on by hand first. Otherwise it would already be off, and the check
    // below would pass even if the press did nothing about it.
    mvModeToggle();
    hyperspaceCall(0);
    EXPECT_EQ(0, smHyperspaceMode);
    EXPECT_EQ(0, selCurrent->numShips);
    EXPECT_EQ(MV_OFF, mvMode);

    // Deleting the button while a dispatch runs cancels it.
    tweakHyperspaceCosts[LightInterceptor].set = 1;
    // The previous press emptied the selection, so a ship is selected again. The ASSERT below
    // matters because deleting the button proves nothing unless a dispatch is running.
    select({interceptor(0)});
    hyperspaceCall(0);
    ASSERT_EQ(1, smHyperspaceMode);
    hyperspaceCall(FAS_DELETING);
    EXPECT_EQ(0, smHyperspaceMode);
    EXPECT_EQ(MV_OFF, mvMode);
}

TEST_F(SensorsManagerTest, InTheCampaignTheButtonStartsTheJumpWhenItIsAllowed)
{
    // Both ways of the campaign are tried in one run: with spHyperspaceAvailable at 0 a press
    // opens a dispatch, and with 1 it goes to spHyperspaceStart, which is counted in the call log.
    singlePlayerGame = 1;
    select({interceptor(0)});
    hyperspaceCall(0);
    EXPECT_EQ(0u, callLogCountOf("spHyperspaceStart"));
    EXPECT_EQ(1, smHyperspaceMode) << "without the campaign's jump, a dispatch";
    // This press cancels the dispatch, so that the next one starts from mode 0 and is not taken as
    // a cancel.
    hyperspaceCall(0);
    spHyperspaceAvailable = 1;
    hyperspaceCall(0);
    EXPECT_EQ(1u, callLogCountOf("spHyperspaceStart"));
    EXPECT_EQ(0, smHyperspaceMode);
}

TEST_F(SensorsManagerTest, TheFocusListLosesDepartingShipsAndGoesWhenEmpty)
{
    // The list is allocated with memAlloc because the global takes it over, and TearDown gives
    // back a leftover with memRelease. SEL_LIST_BYTES(3) leaves room for exactly the three ships
    // filled in here.
    smFocusList = static_cast<SelectionList*>(memAlloc(SEL_LIST_BYTES(3), 0));
    smFocusList->numShips = 3;
    smFocusList->ship[0] = interceptor(0);
    smFocusList->ship[1] = interceptor(1);
    smFocusList->ship[2] = interceptor(2);
    smFocusPending = 1;
    // A ship that is not in the list leaves it alone; removing the first of 0, 1, 2 then gives 1,
    // 2.
    smFocusShipRemove(interceptor(3));
    EXPECT_EQ(3, smFocusList->numShips);
    smFocusShipRemove(interceptor(0));
    ASSERT_EQ(2, smFocusList->numShips);
    EXPECT_EQ(interceptor(1), smFocusList->ship[0]) << "the others move down in order";
    EXPECT_EQ(interceptor(2), smFocusList->ship[1]);
    smFocusShipRemove(interceptor(1));
    smFocusShipRemove(interceptor(2));
    EXPECT_EQ(nullptr, smFocusList);
    EXPECT_EQ(0, smFocusPending);
    // With no list at all the call has to return quietly; reaching the end of the test is the
    // check.
    smFocusShipRemove(interceptor(2));
}

TEST_F(SensorsManagerTest, TheSavedSectionKeepsTheLevelSettingsAndTheStaticLevel)
{
    smZoomMax = 300000.0f;
    smInitialDistance = 123456.0f;
    smUniverseSizeZ = 40000.0f;
    smStaticLevel = 42;
    smCircleBorder = 1.5f;
    TempFolder folder;
    const std::string path = folder.path() + "/sm.sav";
    ASSERT_TRUE(sgWriteFile(path.c_str(), smSave));
    std::string bytes = readWholeFile(path);
    // The globals get other values before loading, so the numbers checked below can only come from
    // the file.
    smZoomMax = 250000.0f;
    smInitialDistance = 150000.0f;
    smUniverseSizeZ = 100000.0f;
    smStaticLevel = 0;

    ASSERT_EQ(0, sgReadBegin(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    EXPECT_TRUE(smLoad());
    // Being at the end shows that smLoad read exactly as much as smSave wrote.
    EXPECT_TRUE(sgReadAtEnd());
    sgReadEnd();
    EXPECT_EQ(300000.0f, smZoomMax);
    EXPECT_EQ(123456.0f, smInitialDistance);
    EXPECT_EQ(40000.0f, smUniverseSizeZ);
    EXPECT_EQ(42u, smStaticLevel);
    EXPECT_EQ(123456.0f, smCamera.distance) << "the view is reset from what was loaded";
    EXPECT_EQ(300000.0f, smCamera.farthestZoom);
    // The factor was 1.5 when the section was saved, yet it reads the reset's own value, since
    // loading ends in a view reset.
    EXPECT_EQ(1.373291015625f, smCircleBorder);

    // A section cut short is refused and changes nothing.
    bytes.resize(bytes.size() - 12);
    // 7 is neither the saved 42 nor the 0 set before, so a load that stored part of the section
    // would show. Opening the shortened data still succeeds; it is smLoad that refuses it.
    smStaticLevel = 7;
    ASSERT_EQ(0, sgReadBegin(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    EXPECT_FALSE(smLoad());
    sgReadEnd();
    EXPECT_EQ(7u, smStaticLevel);
    // The settings go back first and the reset comes last, because the camera takes its distances
    // from them.
    smZoomMax = 250000.0f;
    smInitialDistance = 150000.0f;
    smUniverseSizeZ = 100000.0f;
    smStaticLevel = 0;
    smViewReset();
}

TEST_F(SensorsManagerTest, StaticShowsAboveLevelTenFromAStreamOfItsOwnAndMovesItsPings)
{
    // Copies the five state words of one random stream, so two moments can be compared as a whole.
    // A single number drawn in between changes them.
    const auto state = [](int stream) {
        uint32_t x, y, z, borrow, lcg;
        rngStateGet(stream, &x, &y, &z, &borrow, &lcg);
        return std::vector<uint32_t>{x, y, z, borrow, lcg};
    };
    const std::vector<uint32_t> players = state(RNG_COMPUTER_PLAYER_STREAM), universeStream = state(RNG_UNIVERSE_STREAM);
    smStaticLevel = 10;
    const std::vector<uint32_t> before = state(18);
    smStaticDraw(&modelView, &projection);
    EXPECT_EQ(before, state(18)) << "no static at 10";
    smStaticLevel = 5000; // beyond the 600 slots
    // Pings come and go over the frames, so many are drawn before the list is looked at.
    for (int frame = 0; frame < 2000; ++frame) {
        smStaticDraw(&modelView, &projection);
    }
    EXPECT_NE(before, state(18));
    EXPECT_EQ(players, state(RNG_COMPUTER_PLAYER_STREAM)) << "the computer players' stream is left alone";
    EXPECT_EQ(universeStream, state(RNG_UNIVERSE_STREAM));
    int32_t weirdness = 0;
    for (Ping* p = pingFirst(); p != nullptr; p = pingNext(p)) {
        const char* label = pingLabel(p);
        ASSERT_NE(nullptr, label);
        // Only the first nine characters are compared, as the labels differ after them. A ping of
        // another kind in the list would fail here.
        EXPECT_EQ(0, std::strncmp(label, "Weirdness", 9));
        ++weirdness;
    }
    EXPECT_GE(weirdness, 1);
    EXPECT_LE(weirdness, 3) << "one ping per label at most";
    pingAllRemove();
    smStaticLevel = 0;
}

TEST_F(SensorsManagerTest, InMoveModeBlobsWithSeenShipsGetAFootToThePlane)
{
    FakeGL gl;
    struct {
        BlobList list;
    } none = {{0, 0}};
    // Three cases against a plane at height 0: one blob 5000 above it with flag 0x10, one 4000
    // below it without the flag but with enemy ships counted, and one only 1000 above it.
    Blob covered{}, fog{}, low{};
    covered.centre = {12345.0f, 0.0f, 5000.0f};
    covered.radius = 2000.0f;
    covered.flags = 0x10;
    covered.friendlyShipCount = 1;
    fog.centre = {-20000.0f, 0.0f, -4000.0f};
    fog.radius = 2000.0f;
    fog.enemyStrikeCount = 2;
    fog.members = &none.list;
    low.centre = {30000.0f, 0.0f, 1000.0f};
    low.radius = 2000.0f;
    low.flags = 0x10;
    low.friendlyShipCount = 1;
    LinkedList blobs;
    listSetEmpty(&blobs);
    for (Blob* b : {&covered, &fog, &low}) {
        // The list links the nodes inside the blobs, which live on the stack, so it must not be
        // used after this test.
        listAppend(&blobs, &b->node, b);
    }
    smCamera.eyeposition = {0.0f, -100000.0f, 50000.0f};
    smCamera.lookatpoint = {0.0f, 0.0f, 0.0f};
    select({interceptor(0)});
    mvModeToggle();
    mvPlanePoint = {12345.0f, 0.0f, 0.0f};
    smBlobsDraw(&smCamera, &blobs, &modelView, &projection, 0);
    // Looks for a call by its exact recorded text, so a foot has to end at the blob's own x and y
    // with z equal to the plane's height.
    const auto drew = [&gl](const std::string& call) {
        return std::find(gl.calls.begin(), gl.calls.end(), call) != gl.calls.end();
    };
    EXPECT_TRUE(drew(fakeGLCall("glVertex3f", 12345.0f, 0.0f, 0.0f))) << "the covered blob's foot";
    EXPECT_TRUE(drew(fakeGLCall("glVertex3f", -20000.0f, 0.0f, 0.0f))) << "seen enemies in the fog";
    EXPECT_FALSE(drew(fakeGLCall("glVertex3f", 30000.0f, 0.0f, 0.0f))) << "a foot shorter than the shortest";
    // The first draw's calls are dropped, or the old foot would be found again below.
    gl.clear();
    mvModeToggle();
    smBlobsDraw(&smCamera, &blobs, &modelView, &projection, 0);
    EXPECT_FALSE(drew(fakeGLCall("glVertex3f", 12345.0f, 0.0f, 0.0f))) << "no marks outside the move mode";
    // Called while the fake GL still stands in for the library.
    smDrawStateFree();
}

TEST_F(SensorsManagerTest, OverTheGameViewTheCompassIsDimmedAndItsLabelsWaitForTheOverlays)
{
    FontPrintRecord printed;
    Camera camera{};
    camSetup(&camera, 10000.0f);
    camera.fieldofview = 60.0f;
    camera.clipPlaneFar = 300000.0f;
    camera.farthestZoom = 100000.0f;
    camera.lookatpoint = {0.0f, 0.0f, 0.0f};
    camEyeUpdate(&camera);
    smCompassGameViewDraw(&camera, &modelView, &projection);
    // The dimming factor is 0.6: a red of 223 comes down to about 134.
    EXPECT_EQ(colorScaleClamped(colorRGBA(223, 115, 25), 0.6f), smCurWorldPlaneColor);
    ASSERT_TRUE(smCompassLabelsQueued());
    smCompassLabelsDraw();
    EXPECT_FALSE(smCompassLabelsQueued()) << "printed once, then gone";
    ASSERT_FALSE(printed.texts.empty());
    for (const PrintedText& label : printed.texts) {
        // Labels are whole bearings 15 degrees apart, written with leading zeros, such as 015.
        ASSERT_EQ(3u, label.text.size()) << label.text;
        EXPECT_EQ(0, std::stoi(label.text) % 15) << label.text;
        EXPECT_EQ(smCurWorldPlaneColor, label.colour);
    }
}

TEST(SensorsCompass, BearingsHaveAtLeastThreeDigitsAndExactly360StaysSo)
{
    // The bearing is 30 minus the angle, with 360 added when that is negative: 45 gives -15 and so
    // 345, 180 gives -150 and so 210. -330 gives exactly 360, which is not folded to 000.
    const struct {
        float degrees;
        const char* text;
    } cases[] = {{30.0f, "000"}, {15.0f, "015"}, {-60.0f, "090"}, {45.0f, "345"}, {180.0f, "210"}, {-330.0f, "360"}};
    for (const auto& c : cases) {
        char text[8];
        smCompassBearingText(c.degrees, text, sizeof text);
        EXPECT_STREQ(c.text, text) << c.degrees;
    }
}

} // namespace
