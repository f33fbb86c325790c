// Cameras: angle normalisation, the eye, zoom limits with the focused ships,
// the player's wheel, keys and mouse, the sensitivity slider, pick rays and
// the pilot view.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/kbd.h"
#include "orders/sellist.h"
#include "render/camera.h"
#include "universe/otherstatics.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

// Exercises a camera set up at distance 1000, whose angle, declination, distance and look-at point
// are the inputs from which camEyeUpdate derives the eye. Player input arrives through globals for
// the wheel, the mouse movement and the latched buttons; camUserControl turns them into zoom or
// rotation, uses them up and reports what it did. The focused ships come in through a function
// pointer and raise the closest zoom. Since these globals outlive a test, the fixture clears the
// input both before and after each one.
constexpr float TWO_PI = 6.283185307f;

class Cameras : public ::testing::Test {
protected:
    void SetUp() override
    {
        camSetup(&camera, 1000.0f);
        camWheelForwardRequest = camWheelBackRequest = camWheelFine = 0;
        camMouseDeltaX = camMouseDeltaY = camKeyZoomInHeld = camKeyZoomOutHeld = 0;
        camMouseSensitivity = 1.0f;
        std::memset(kbdLatchedState, 0, sizeof kbdLatchedState);
    }
    void TearDown() override
    {
        // The pointer set by the zoom test would otherwise go on supplying its ships to whatever
        // asks for the closest zoom later.
        camFocusShips = nullptr;
        camWheelForwardRequest = camWheelBackRequest = camWheelFine = 0;
        camMouseDeltaX = camMouseDeltaY = camKeyZoomInHeld = camKeyZoomOutHeld = 0;
        camMouseSensitivity = 1.0f;
        std::memset(kbdLatchedState, 0, sizeof kbdLatchedState);
    }
    Camera camera{};
};

TEST_F(Cameras, AnglesAreBroughtBackOnceAndTheDeclinationClamped)
{
    const struct {
        float angle, expected;
    } cases[] = {{6.4f, 6.4f - TWO_PI}, {-0.1f, TWO_PI - 0.1f}, {13.0f, 13.0f - TWO_PI}, {1.0f, 1.0f}};
    // One call takes off or adds a single turn: 13.0 becomes 6.717, which is still above a full
    // turn of 6.283.
    for (const auto& c : cases) {
        camera.angle = c.angle;
        camEyeUpdate(&camera);
        EXPECT_FLOAT_EQ(c.expected, camera.angle) << c.angle;
    }
    // The declination is held within 85 degrees either way, short of the 90 at which the line of
    // sight would be parallel to a vertical up vector. The second call starts from the clamped
    // value: 1.484 - 4.0 = -2.516, held to -1.484.
    camDeclinationAdd(&camera, 1.6f);
    EXPECT_NEAR(1.48353f, camera.declination, 1e-5f);
    camDeclinationAdd(&camera, -4.0f);
    EXPECT_NEAR(-1.48353f, camera.declination, 1e-5f);
}

TEST_F(Cameras, TheEyeOrbitsTheLookAtPoint)
{
    camera.lookatpoint = {10.0f, 20.0f, 30.0f};
    camEyeUpdate(&camera);
    EXPECT_FLOAT_EQ(1010.0f, camera.eyeposition.x);
    EXPECT_FLOAT_EQ(20.0f, camera.eyeposition.y);
    EXPECT_FLOAT_EQ(30.0f, camera.eyeposition.z);
    // A quarter turn moves the eye from the x axis to the y axis. The declination shortens the
    // horizontal reach to 1000 * cos(0.5), about 878, and takes z to about 479 below the look-at
    // point.
    camera.declination = 0.5f;
    camera.angle = TWO_PI / 4;
    camEyeUpdate(&camera);
    EXPECT_NEAR(10.0f, camera.eyeposition.x, 1e-3f);
    EXPECT_NEAR(20.0f + 1000.0f * std::cos(0.5f), camera.eyeposition.y, 1e-2f);
    EXPECT_LT(camera.eyeposition.z, 30.0f) << "a positive declination puts the eye below";
    EXPECT_NEAR(1000.0f, std::sqrt(vecDistanceSquared(camera.eyeposition, camera.lookatpoint)), 1e-2f);
}

TEST_F(Cameras, ZoomStaysWithinTheLimitsUnlessTheyAreIgnored)
{
    camZoomScale(&camera, 0.001f, false);
    EXPECT_FLOAT_EQ(CAMERA_MIN_ZOOMOUT_DISTANCE, camera.distance);
    camZoomScale(&camera, 1e6f, false);
    EXPECT_FLOAT_EQ(CAMERA_MAX_ZOOMOUT_DISTANCE, camera.distance);
    camera.ignoreZoom = 1;
    // The distance is at the maximum from the call before, so doubling it can only take effect if
    // the limit is really skipped.
    camZoomScale(&camera, 2.0f, false);
    EXPECT_FLOAT_EQ(2.0f * CAMERA_MAX_ZOOMOUT_DISTANCE, camera.distance);
}

TEST_F(Cameras, FocusedShipsAndDerelictsRaiseTheClosestZoom)
{
    static ShipStatics shipStatics{};
    static DerelictStatics derelictStatics{};
    static Ship ship{};
    static Derelict derelict{};
    shipStatics.minimumZoomDistance = 300.0f;
    derelictStatics.minimumZoomDistance = 450.0f;
    ship.objtype = OBJ_ShipType;
    ship.statics = &shipStatics;
    derelict.objtype = OBJ_DerelictType;
    derelict.statics = &derelictStatics;
    // The list is static because the function pointer below accepts only a lambda without
    // captures, and such a lambda can name static variables but not ordinary locals.
    static std::vector<uint8_t> block(SEL_LIST_BYTES(2));
    static SelectionList* list = reinterpret_cast<SelectionList*>(block.data());
    list->numShips = 1;
    list->ship[0] = &ship;
    // A derelict travels in the list as a Ship pointer. Its objtype has to be looked at before its
    // statics are read, since the two kinds of statics are different types.
    list->ship[1] = reinterpret_cast<Ship*>(&derelict);
    camFocusShips = [] { return static_cast<const SelectionList*>(list); };
    EXPECT_FLOAT_EQ(300.0f, camClosestZoom(&camera));
    list->numShips = 2;
    // The largest minimum wins: 300 from the ship against 450 from the derelict.
    EXPECT_FLOAT_EQ(450.0f, camClosestZoom(&camera));
    // 1000 * 0.01 = 10 is raised to the ships' limit of 450. The next call, with the ship limit
    // off, halves that to 225.
    camZoomScale(&camera, 0.01f, true);
    EXPECT_FLOAT_EQ(450.0f, camera.distance);
    camZoomScale(&camera, 0.5f, false);
    EXPECT_FLOAT_EQ(225.0f, camera.distance) << "without the ship limit";
}

TEST_F(Cameras, TheWheelKeysAndMouseMoveTheCamera)
{
    camWheelBackRequest = 1;
    EXPECT_EQ(CAM_USER_ZOOMED, camUserControl(&camera, false));
    // One coarse step back multiplies the distance by 1.15.
    EXPECT_FLOAT_EQ(1150.0f, camera.distance);
    EXPECT_EQ(0, camWheelBackRequest) << "the event is consumed";
    camWheelForwardRequest = 1;
    camWheelFine = 1;
    camMouseSensitivity = 2.0f;
    camUserControl(&camera, false);
    // The sensitivity scales the step's departure from 1, not the factor itself: 1 - 2 * 0.1 =
    // 0.8, so 1150 becomes 920.
    EXPECT_FLOAT_EQ(1150.0f * 0.8f, camera.distance) << "the fine wheel steps by 0.9, doubled";
    camMouseSensitivity = 1.0f;
    // Only the left button: nothing moves and the movement is dropped.
    const Camera before = camera;
    kbdLatchedState[1] = KBD_DOWN;
    camMouseDeltaX = 40;
    camMouseDeltaY = 30;
    EXPECT_EQ(0u, camUserControl(&camera, false));
    // The whole camera is compared, so the eye must not have been touched either.
    EXPECT_EQ(0, std::memcmp(&before, &camera, sizeof camera));
    // Movement made without an acting button is thrown away; if it were kept, the camera would
    // jump as soon as the right button went down.
    EXPECT_EQ(0, camMouseDeltaX);
    EXPECT_EQ(0, camMouseDeltaY);
    // The right button rotates.
    kbdLatchedState[1] = 0;
    kbdLatchedState[2] = KBD_DOWN;
    camMouseDeltaX = 40;
    camMouseDeltaY = 30;
    EXPECT_EQ(CAM_USER_ROTATED, camUserControl(&camera, false));
    EXPECT_FLOAT_EQ(40 * CAMERA_ANGLE_ROT, camera.angle);
    EXPECT_FLOAT_EQ(30 * CAMERA_DECLINATION_ROT, camera.declination);
    // Both buttons zoom: upwards out, downwards in.
    kbdLatchedState[1] = KBD_DOWN;
    const float distance = camera.distance;
    camMouseDeltaY = -10;
    EXPECT_EQ(CAM_USER_ZOOMED, camUserControl(&camera, false));
    // The factor grows linearly with the movement, not as a power: ten counts upwards give 1 + 10
    // * (CAMERA_ZOOM_OUT - 1).
    EXPECT_FLOAT_EQ(distance * ((1.0f - CAMERA_ZOOM_OUT) * -10.0f + 1.0f), camera.distance);
    camMouseDeltaY = 10;
    camUserControl(&camera, false);
    // The distance saved before both drags is multiplied by both factors, because the second zoom
    // starts from the result of the first.
    EXPECT_NEAR(distance * ((1.0f - CAMERA_ZOOM_OUT) * -10.0f + 1.0f) * (1.0f - (1.0f - CAMERA_ZOOM_IN) * 10.0f),
                camera.distance, 1e-3f);
}

TEST_F(Cameras, TheSliderSetsSensitivitiesByPowersOfTwo)
{
    const struct {
        int32_t slider;
        float sensitivity;
    } cases[] = {{0, 0.5f}, {50, 1.0f}, {100, 2.0f}};
    // The three points fit 2 to the power (slider - 50) / 50, so the middle of the slider is
    // neutral and its ends halve and double.
    for (const auto& c : cases) {
        camMouseSensitivitySet(c.slider);
        EXPECT_FLOAT_EQ(c.sensitivity, camMouseSensitivity) << c.slider;
    }
}

TEST_F(Cameras, PickRaysGoThroughTheScreenPoint)
{
    camera.lookatpoint = {0.0f, 0.0f, 0.0f};
    camEyeUpdate(&camera); // eye on +x, looking along -x
    Vector3 ray{};
    // The centre of the screen gives the bare forward vector at length 0.49; the ray is not
    // normalised.
    camPickRay(&ray, &camera, 320.0f, 240.0f, 640.0f, 480.0f);
    EXPECT_NEAR(-0.49f, ray.x, 1e-6f);
    EXPECT_NEAR(0.0f, ray.y, 1e-6f);
    EXPECT_NEAR(0.0f, ray.z, 1e-6f);
    camPickRay(&ray, &camera, 640.0f, 0.0f, 640.0f, 480.0f);
    EXPECT_NEAR(0.5f, ray.y, 1e-6f) << "the right edge: forward x up is +y";
    // Half the height counts as 0.5 * 480 / 640 = 0.375, so one pixel covers the same amount in
    // both directions.
    EXPECT_NEAR(0.375f, ray.z, 1e-6f) << "the top edge, scaled by the aspect";
}

TEST_F(Cameras, ThePilotViewSitsOnTheShip)
{
    ShipStatics statics{};
    // Only the x extent is non-zero, so the height of the eye can come from nothing else: 100 *
    // 0.6936 for this type and race.
    statics.collision.boxExtent = {100.0f, 0.0f, 0.0f};
    Ship ship{};
    ship.statics = &statics;
    ship.shipType = 1; // AttackBomber
    ship.race = 1;
    ship.position = {10.0f, 0.0f, 0.0f};
    // The matrix is symmetric, so it reads the same by rows and by columns.
    ship.rotation = {0, 0, 1, 0, 1, 0, 1, 0, 0}; // up +z, heading +x
    camShipDistance(&camera, &ship);
    EXPECT_NEAR(69.36f, camera.eyeposition.z, 1e-3f);
    // The look-at point lies one unit along the heading from the ship's x of 10.
    EXPECT_FLOAT_EQ(11.0f, camera.lookatpoint.x);
    EXPECT_FLOAT_EQ(1.0f, camera.upvector.z);
    ship.shipType = 59;
    camShipDistance(&camera, &ship);
    EXPECT_NEAR(50.0f, camera.eyeposition.z, 1e-3f) << "types beyond the table take 0.5";
}

} // namespace
