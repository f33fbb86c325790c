// A skirmish on the sample level played with the mouse and keys: a band box
// round the starting fleet selects it, the move key enters the move mode,
// the mouse places the destination and a click orders the move; after the
// ticks the ships stand near the destination.  Played twice with different
// heap layouts, the per-tick digests agree.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ai/aiplayer.h"
#include "../support/game_start.h"
#include "../support/null_renderer.h"
#include "../support/ui_input.h"
#include "../support/universe_digest.h"
#include "core/main.h"
#include "core/maingame.h"
#include "core/mainoptions.h"
#include "core/mem.h"
#include "ingame/mr.h"
#include "ingame/mv.h"
#include "net/net.h"
#include "net/netglue.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "render/camera.h"
#include "render/rndscene.h"
#include "ui/mouse.h"
#include "ui/region.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdraw.h"
#include "universe/univtick.h"

namespace {

constexpr int32_t W = 1000;
constexpr int32_t H = 800;
constexpr float DISTANCE = 30000.0f;

// The game view's frames as the render task draws them: the camera over the
// fleet, the objects projected with its matrices, the view drawn and the
// move interface's post-scene step run.
class PlayedSkirmish {
public:
    explicit PlayedSkirmish(FakeGL& gl) : gl_(gl) {}

    void frame()
    {
        univDrawListRebuild();
        for (ListNode* node = universe.drawList.head; node != nullptr; node = node->next) {
            selShipsScreenProject(&modelView_, &projection_, static_cast<UnivObject*>(node->object));
        }
        mrGameRegionDraw(mrGameRegion);
        if (rndPostSceneCallback != nullptr) {
            void (*step)() = rndPostSceneCallback;
            rndPostSceneCallback = nullptr;
            step();
        }
    }
    // Looks straight down at the point from DISTANCE above it.
    void lookAt(Vector3 point)
    {
        camera_.lookatpoint = point;
        camera_.eyeposition = {point.x, point.y, point.z + DISTANCE};
        camera_.upvector = {0.0f, 1.0f, 0.0f};
        camera_.distance = DISTANCE;
        camCurrent = &camera_;
        modelView_ = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -point.x, -point.y, -point.z - DISTANCE, 1};
        // The pick ray's field of view: 0.5 / 0.49 across half the width.
        const float n = 1.0f;
        const float f = 1000000.0f;
        projection_ = {};
        projection_.m11 = 0.98f;
        projection_.m22 = 0.98f * W / H;
        projection_.m33 = -(f + n) / (f - n);
        projection_.m43 = -1.0f;
        projection_.m34 = -2.0f * f * n / (f - n);
        gl_.values[GL_MODELVIEW_MATRIX] = asDoubles(modelView_);
        gl_.values[GL_PROJECTION_MATRIX] = asDoubles(projection_);
    }
    // The world point under a pixel on the plane at the height z.
    Vector3 pointAt(int32_t x, int32_t y, float z) const
    {
        const float nx = (static_cast<float>(x) - W / 2.0f) / (W / 2.0f);
        const float ny = -(static_cast<float>(y) - H / 2.0f) / (H / 2.0f);
        const float depth = camera_.eyeposition.z - z;
        return {camera_.eyeposition.x + nx * depth / projection_.m11,
                camera_.eyeposition.y + ny * depth / projection_.m22, z};
    }

private:
    static std::vector<double> asDoubles(const Matrix4& m)
    {
        const float* f = &m.m11;
        return std::vector<double>(f, f + 16);
    }
    FakeGL& gl_;
    Camera camera_{};
    Matrix4 modelView_{};
    Matrix4 projection_{};
};

class SkirmishWithTheMouse : public ::testing::Test {
protected:
    void SetUp() override
    {
        keptWidth = mainScreenWidth;
        keptHeight = mainScreenHeight;
        mainScreenWidth = W;
        mainScreenHeight = H;
        testNullRendererSelect();
        input = new UiInput();
        environment = new GameStartEnvironment();
        regionInit();
        mrInit();
        mvInit();
        selStartup();
    }
    void TearDown() override
    {
        if (mvMode != MV_OFF) {
            mvModeToggle();
        }
        mrModesReset();
        if (mainGameRunning) {
            mainGameEnd();
        }
        selShutdown();
        mrExit();
        regionExit();
        camCurrent = nullptr;
        delete environment;
        delete input;
        testRendererUnload();
        mainScreenWidth = keptWidth;
        mainScreenHeight = keptHeight;
    }
    static std::vector<Ship*> fleet()
    {
        std::vector<Ship*> ships;
        for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
            auto* ship = static_cast<Ship*>(node->object);
            if (ship->owner == &universe.players[0] && (ship->flags & SOF_Selectable) != 0) {
                ships.push_back(ship);
            }
        }
        return ships;
    }
    // One game: select, move, tick; the digest of every tick.
    std::vector<std::string> play(Vector3* destination, std::vector<Ship*>* moved)
    {
        StartNewGame(nullptr, nullptr);
        EXPECT_EQ(1, mainGameRunning);
        PlayedSkirmish view(environment->renderer());
        univTickUpdate(universe.step); // the ships' collision boxes
        Vector3 low = {1e21f, 1e21f, 1e21f};
        Vector3 high = {-1e21f, -1e21f, -1e21f};
        for (Ship* ship : fleet()) {
            low = {std::fmin(low.x, ship->position.x), std::fmin(low.y, ship->position.y),
                   std::fmin(low.z, ship->position.z)};
            high = {std::fmax(high.x, ship->position.x), std::fmax(high.y, ship->position.y),
                    std::fmax(high.z, ship->position.z)};
        }
        const Vector3 middle = {(low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2};
        view.lookAt(middle);
        view.frame();
        // A band box round the whole view takes the fleet.
        UiInput::moveAndPass(5, 5);
        UiInput::down(PlatButton::Left);
        UiInput::pass();
        UiInput::moveAndPass(W - 5, H - 5);
        view.frame();
        UiInput::up(PlatButton::Left);
        UiInput::pass();
        std::vector<Ship*> selected(selCurrent->ship, selCurrent->ship + selCurrent->numShips);
        EXPECT_EQ(fleet().size(), selected.size()) << "the band box selects the sample fleet";
        // The move key, the mouse 100 pixels to the right, a click.
        UiInput::key('M');
        EXPECT_EQ(MV_PLANE, mvMode);
        UiInput::moveAndPass(W / 2 + 100, H / 2);
        view.frame();
        *destination = mvPlanePoint;
        UiInput::down(PlatButton::Left);
        UiInput::pass();
        UiInput::up(PlatButton::Left);
        UiInput::pass();
        EXPECT_EQ(MV_OFF, mvMode);
        std::vector<std::string> digests;
        for (int tick = 0; tick < 16 * 120; ++tick) {
            univTickUpdate(universe.step);
            digests.push_back(universeDigest());
        }
        moved->clear();
        for (Ship* ship : selected) {
            if (!univShipStaticsOf(ship)->immobile) {
                moved->push_back(ship);
            }
        }
        return digests;
    }

    UiInput* input = nullptr;
    GameStartEnvironment* environment = nullptr;
    OneComputerSkirmish settings;
    int32_t keptWidth = 0;
    int32_t keptHeight = 0;
};

TEST_F(SkirmishWithTheMouse, TheSelectedFleetFliesToTheClickedPointAndTwoRunsAgree)
{
    Vector3 destination{};
    std::vector<Ship*> moved;
    const std::vector<std::string> first = play(&destination, &moved);
    ASSERT_FALSE(moved.empty());
    EXPECT_GT(std::fabs(destination.x - camCurrent->lookatpoint.x), 1000.0f) << "the mouse moved the destination";
    for (Ship* ship : moved) {
        const float dx = ship->position.x - destination.x;
        const float dy = ship->position.y - destination.y;
        EXPECT_LT(std::sqrt(dx * dx + dy * dy), 3000.0f) << "ship " << ship->shipId << " near the destination";
    }
    mainGameEnd();
    // Another heap layout: blocks held across the second game.
    std::vector<void*> held;
    for (int i = 0; i < 37; ++i) {
        held.push_back(memAlloc(static_cast<size_t>(48 + i * 24), 0));
    }
    Vector3 again{};
    const std::vector<std::string> second = play(&again, &moved);
    for (void* block : held) {
        memRelease(block);
    }
    EXPECT_EQ(destination.x, again.x);
    ASSERT_EQ(first.size(), second.size());
    for (size_t tick = 0; tick < first.size(); ++tick) {
        ASSERT_TRUE(first[tick] == second[tick]) << "tick " << tick << ": "
                                                 << universeDigestDifference(first[tick], second[tick]);
    }
}

} // namespace
