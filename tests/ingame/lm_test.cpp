// The launch manager on its sample screen: the list's headings over the
// docked types, launching the highlighted type, the auto-launch switches and
// the host carrier dying while the screen is open.
#include "gameview_fixture.h"

#include <vector>

#include "../support/sample_fonts.h"
#include "audio/speech.h"
#include "core/file.h"
#include "core/mainmenu.h"
#include "ingame/cm.h"
#include "ingame/lm.h"
#include "ingame/tb.h"
#include "net/net.h"
#include "ui/fe.h"
#include "ui/uiclist.h"
#include "universe/shipstatics.h"

namespace {

// Drives the launch manager without a mouse, by running its button callbacks by name and reading
// the globals they change. SetUp makes player 0 the local player with a mothership and no
// automatic launches, and a test then opens the screen with lmScreenOpen. The list's contents are
// checked apart from the screen, straight from the ship counts. Host, lock flags and current type
// are shared globals, so they are set afresh for each test.
class LaunchManager : public GameScreensTest {
protected:
    PlayerRecord* player = &universe.players[0];
    Ship* mothership = nullptr;

    void SetUp() override
    {
        GameScreensTest::SetUp();
        tbLockFlags = 0;
        lmInit();
        universe.curPlayer = player;
        universe.curPlayerIndex = 0;
        mothership = contents.motherships[0];
        player->mothership = mothership;
        player->autoLaunch = 0;
        lmHostIndex = 0;
        // The same value is expected later, after opening with nothing docked.
        lmCurrentType = 59;
        speechRequestsClear();
    }
    void TearDown() override
    {
        // A test may end with the screen still open, so it is closed before lmExit.
        lmCloseIfOpen();
        lmExit();
        tbLockFlags = 0;
        GameScreensTest::TearDown();
    }
    static FibAtom* atom(const char* name) { return feAtomFind(feScreenFind("Launch_Manager"), name); }
    // Runs the callback only. The atom's own state does not change as it would under a real click,
    // so a test of a switch must set the status bits itself.
    static void press(const char* name) { feCallbackRun(name, atom(name), 0); }
    static std::vector<int32_t> items()
    {
        int32_t list[LM_ORDER_LENGTH];
        // The buffer has room for the whole order, and the returned count says how much of it was
        // filled.
        const int32_t n = lmListItems(list, LM_ORDER_LENGTH);
        return std::vector<int32_t>(list, list + n);
    }
    SampleFonts fonts;
};

TEST_F(LaunchManager, HeadingsStandAboveTheDockedTypesOfTheirClassOnly)
{
    std::fill(std::begin(lmShipCounts), std::end(lmShipCounts), 0);
    lmShipCounts[HeavyCorvette] = 2;
    EXPECT_EQ((std::vector<int32_t>{LM_CORVETTE_HEADING, HeavyCorvette}), items()) << "only corvettes docked";
    // The bomber is counted before the interceptor but listed after it, so the list keeps its own
    // fixed order.
    lmShipCounts[AttackBomber] = 1;
    lmShipCounts[LightInterceptor] = 3;
    EXPECT_EQ((std::vector<int32_t>{LM_FIGHTER_HEADING, LightInterceptor, AttackBomber, LM_CORVETTE_HEADING,
                                    HeavyCorvette}),
              items());
    // A heading goes when the last ship of its class does.
    lmShipCounts[HeavyCorvette] = 0;
    EXPECT_EQ((std::vector<int32_t>{LM_FIGHTER_HEADING, LightInterceptor, AttackBomber}), items());
}

TEST_F(LaunchManager, OpensOnTheMothershipAndLaunchWithNothingHighlightedDoesNothing)
{
    // With no ship passed, the mothership becomes the host.
    ASSERT_EQ(1, lmScreenOpen(mrGameRegion, nullptr));
    EXPECT_EQ(1, lmActive);
    EXPECT_EQ(mothership, lmHost);
    EXPECT_EQ(TB_LOCK_LAUNCH, tbLockFlags);
    EXPECT_EQ(0, mrSceneShown);
    EXPECT_EQ(59, lmCurrentType) << "nothing docked";
    // The order count is taken after opening, so a change can come only from the button.
    const size_t orders = universe.orders.count;
    press("LM_Launch");
    EXPECT_EQ(orders, universe.orders.count);
    EXPECT_EQ(0u, speechRequestCount()) << "no speech without a launch";
    press("LM_Close");
    EXPECT_EQ(0, lmActive);
    EXPECT_EQ(0u, tbLockFlags);
    EXPECT_EQ(1, mrSceneShown);
    netPlayback = 1;
    EXPECT_EQ(0, lmScreenOpen(mrGameRegion, nullptr)) << "refused in playback";
    netPlayback = 0;
}

TEST_F(LaunchManager, ASwitchTurnedOffAndOnSendsTheBitClearedThenSet)
{
    // Set before opening, because the switch takes its first state from this bit. The sense is
    // inverted: bit set means unchecked.
    player->autoLaunch = 1;
    ASSERT_EQ(1, lmScreenOpen(mrGameRegion, nullptr));
    FibAtom* toggle = atom("LM_AutoLaunchM");
    ASSERT_NE(nullptr, toggle);
    EXPECT_EQ(0u, toggle->status & FAS_CHECKED) << "checked means not auto-launching";
    toggle->status |= FAS_CHECKED;
    feCallbackRun("LM_AutoLaunchM", toggle, 0);
    EXPECT_EQ(0u, player->autoLaunch & 1);
    toggle->status &= ~FAS_CHECKED;
    feCallbackRun("LM_AutoLaunchM", toggle, 0);
    EXPECT_EQ(1u, player->autoLaunch & 1);
    EXPECT_NE(0u, atom("LM_AutoLaunchC1")->flags & FAF_DISABLED) << "no carrier in slot 1";
}

TEST_F(LaunchManager, WhenTheHostCarrierDiesTheScreenMovesToThePreviousHost)
{
    Ship* carrier = contents.ships[8];
    const int32_t type = carrier->shipType;
    // One of the sample ships stands in as a carrier; its own type is put back at the end.
    carrier->shipType = Carrier;
    cmFactoryAdd(carrier, 0);
    ASSERT_EQ(1, lmScreenOpen(mrGameRegion, carrier));
    EXPECT_EQ(1, lmHostIndex);
    EXPECT_EQ(carrier, lmHost);
    cmShipDied(carrier);
    // The carrier had host index 1. Once both calls are done the screen must stay open on index 0,
    // the mothership.
    lmShipRemoved(carrier);
    EXPECT_EQ(1, lmActive) << "still open";
    EXPECT_EQ(0, lmHostIndex);
    EXPECT_EQ(mothership, lmHost);
    carrier->shipType = type;
}

} // namespace
