// The game view on the test universe: the region processor, the game region
// with its key catchers and the selections on a 1000 x 800 screen; ships are
// drawn at chosen pixels (projected as the renderer would, through a camera
// at the origin looking down -z) and fed with events through the platform.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../orders/orders_fixture.h"
#include "../support/null_renderer.h"
#include "../support/ui_input.h"
#include "core/calllog.h"
#include "core/file.h"
#include "core/kbd.h"
#include "core/main.h"
#include "core/maingame.h"
#include "core/mainmenu.h"
#include "ingame/cm.h"
#include "ingame/lm.h"
#include "ingame/mr.h"
#include "ingame/mv.h"
#include "ingame/sm.h"
#include "orders/sel.h"
#include "platform/message.h"
#include "render/camera.h"
#include "script/tut.h"
#include "ui/fe.h"
#include "ui/mouse.h"
#include "ui/region.h"
#include "universe/univtick.h"

class GameViewTest : public OrdersTest {
protected:
    static constexpr int32_t W = 1000;
    static constexpr int32_t H = 800;
    static constexpr float DEPTH = 1000.0f;

    void SetUp() override
    {
        keptWidth = mainScreenWidth;
        keptHeight = mainScreenHeight;
        keptCamera = camCurrent;
        keptMapDistance = smInitialDistance;
        mainScreenWidth = W;
        mainScreenHeight = H;
        testNullRendererSelect();
        input = new UiInput();
        OrdersTest::SetUp();
        regionInit();
        mrInit();
        mvInit();
        selStartup();
        mouseHoverReset();
        listSetEmpty(&universe.drawList);
        mainGameRunning = 1;
        univPaused = 0;
        callLogClear();
        projection.m11 = 1.0f;
        projection.m22 = 1.0f;
        projection.m33 = -(100000.0f + 1.0f) / (100000.0f - 1.0f);
        projection.m43 = -1.0f;
        projection.m34 = -2.0f * 100000.0f / (100000.0f - 1.0f);
    }
    void TearDown() override
    {
        for (UnivObject* object : drawn) {
            listNodeUnlink(&object->drawNode);
        }
        drawn.clear();
        listSetEmpty(&universe.drawList);
        if (mvMode != MV_OFF) {
            mvModeToggle();
        }
        mrModesReset();
        mrKeyInputResume();
        selReset();
        mrExit();
        regionExit();
        delete input;
        testRendererUnload();
        mainGameRunning = 0;
        univPaused = 0;
        mainScreenWidth = keptWidth;
        mainScreenHeight = keptHeight;
        camCurrent = keptCamera; // closing the sensors map makes its scratch camera current
        smInitialDistance = keptMapDistance; // and keeps the map camera's distance for the next opening
        OrdersTest::TearDown();
    }
    // Draws an object with its centre at a pixel, DEPTH in front of the camera.
    void drawAt(UnivObject* object, int32_t x, int32_t y)
    {
        const float nx = (static_cast<float>(x) + 0.5f - W / 2.0f) / (W / 2.0f);
        const float ny = -(static_cast<float>(y) + 0.5f - H / 2.0f) / (H / 2.0f);
        object->position = {nx * DEPTH, ny * DEPTH, -DEPTH};
        object->worldCollCentre = object->position;
        object->cameraDistSq = DEPTH * DEPTH;
        selShipsScreenProject(&modelView, &projection, object);
        if (std::find(drawn.begin(), drawn.end(), object) != drawn.end()) {
            listNodeUnlink(&object->drawNode); // drawn again: moved, not linked twice
        } else {
            drawn.push_back(object);
        }
        listAppend(&universe.drawList, &object->drawNode, object);
    }
    static void select(std::initializer_list<Ship*> ships)
    {
        selCurrent->numShips = 0;
        for (Ship* ship : ships) {
            selCurrent->ship[selCurrent->numShips++] = ship;
        }
    }
    static std::vector<Ship*> selected() { return entriesOf(selCurrent); }
    // A left drag from one pixel to another, a pass at each step.
    static void leftDrag(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        UiInput::moveAndPass(x0, y0);
        UiInput::down(PlatButton::Left);
        UiInput::pass();
        UiInput::moveAndPass(x1, y1);
        UiInput::up(PlatButton::Left);
        UiInput::pass();
    }
    static void hold(int key) { UiInput::keyDown(key); }
    static void release(int key) { UiInput::keyUp(key); }
    static const GroupOrder* orderOf(Ship* ship) { return cmdShipOrderGet(&universe.orders, ship); }

    Matrix4 modelView = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Matrix4 projection = {};
    std::vector<UnivObject*> drawn;
    UiInput* input = nullptr;
    int32_t keptWidth = 0;
    int32_t keptHeight = 0;
    Camera* keptCamera = nullptr;
    float keptMapDistance = 0.0f;
};

// The game view with the front end up and the program's main screens loaded
// from the sample data (the managers, the task bar and the menus live there).
class GameScreensTest : public GameViewTest {
protected:
    void SetUp() override
    {
        GameViewTest::SetUp();
        ASSERT_TRUE(fileBasePathSet(OV_BINARY_DIR "/data/"));
        ASSERT_EQ(0, feInit());
        mainScreensLoad();
    }
    void TearDown() override
    {
        feScreensDeleteAll();
        // The construction and launch managers keep the screen files of
        // their first opening; as at the program's stop, they go before the
        // front end, so that the next test's managers load them again.
        cmExit();
        lmExit();
        mainScreensUnload();
        feExit();
        fileBasePathSet("");
        GameViewTest::TearDown();
    }
};
