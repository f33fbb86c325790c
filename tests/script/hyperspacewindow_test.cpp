// Hyperspace windows: the steps of each phase and the crossing's speeds, the
// hold at a phase's end and the campaign's arrival hold, the clip plane of
// every state (the ship's own, a host's for an attached ship, none while the
// jump fails), the fatal unknown state, the rectangle and line drawn where
// the window stands, the desaturated line colour, and an effect that ends by
// itself leaving the window.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../support/fake_gl.h"
#include "../support/fatal_exit.h"
#include "effects/etgrun.h"
#include "render/rndscene.h"
#include "script/hyperspacegate.h"
#include "script/hyperspacewindow.h"
#include "script/sp.h"
#include "universe/attach.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

// The box: width 40 along x, height 20 along y, length 100 along z around
// z 0; the collision centre 10 in front of it.  Drawn at scale 2.
constexpr float W = 40.0f, H = 20.0f, L = 50.0f, O = 10.0f, S = 2.0f;

// One ship with a plain box, whose window the tests set or advance by hand. L is half the box's
// length, while W and H are whole sides.
class Window : public ::testing::Test {
protected:
    void SetUp() override
    {
        statics.collision.boxCorner = {-20.0f, -10.0f, -50.0f};
        statics.collision.boxExtent = {40.0f, 20.0f, 100.0f};
        statics.collision.sphereCentre = {0.0f, 0.0f, 10.0f};
        // With no colour of its own, the ship's window line falls back to the default colour,
        // which the drawing test relies on.
        statics.hyperspaceColor = HS_WINDOW_COLOUR_UNSET;
        ship = make();
        // The game mode is kept and put back after the test, because other tests share this
        // global. The remaining ones return to fixed values.
        keptSinglePlayer = singlePlayerGame;
        singlePlayerGame = 1;
        spArrivalHold = 0;
        spHyperspaceFails = 0;
        hyperspaceWindowsDrawn = 1;
    }
    void TearDown() override
    {
        singlePlayerGame = keptSinglePlayer;
        spArrivalHold = 0;
        spHyperspaceFails = 0;
        hyperspaceWindowsDrawn = 1;
    }
    // Makes a ship with its own hyperspace record and the shared statics. Ship and record are
    // allocated singly, so the pointers stay valid when a second ship makes the vectors grow.
    Ship* make()
    {
        ships.push_back(std::make_unique<Ship>());
        records.push_back(std::make_unique<ShipHyperspaceRecord>());
        Ship* s = ships.back().get();
        s->objtype = OBJ_ShipType;
        s->statics = &statics;
        s->rotation = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        s->drawScale = S;
        s->hyperspaceRecord = records.back().get();
        return s;
    }
    ShipHyperspaceRecord& record(const Ship* s) const { return *spShipHyperspaceRecord(s); }
    ShipHyperspaceRecord& record() const { return record(ship); }
    // Puts the window straight into a phase without hyperspaceWindowStart. Flags and effect stay
    // as they were.
    void at(int32_t state, float progress)
    {
        record().windowState = state;
        record().windowProgress = progress;
        record().windowSliceRate = 0.075f;
    }
    // Advances until the state changes; the number of advances.
    int advancesInState()
    {
        const int32_t state = record().windowState;
        int count = 0;
        // The limit ends the loop for a window that never leaves its state.
        while (record().windowState == state && count < 1000) {
            hyperspaceWindowAdvance(ship);
            ++count;
        }
        return count;
    }
    // The fake's text for a plane across the ship's z axis. OpenGL keeps the points where c * z +
    // d is at least 0: with c -1 and d 25, whatever has z up to 25 remains.
    static std::string clip(float c, float d)
    {
        char text[96];
        std::snprintf(text, sizeof text, "glClipPlane(%d, [0 0 %g %g])", GL_CLIP_PLANE0, double(c), double(d));
        return text;
    }

    ShipStatics statics{};
    std::vector<std::unique_ptr<Ship>> ships;
    std::vector<std::unique_ptr<ShipHyperspaceRecord>> records;
    Ship* ship = nullptr;
    int32_t keptSinglePlayer = 0;
};

TEST_F(Window, ALeavingWindowOpensInSixStepsCrossesByItsSpeedsAndClosesInSix)
{
    hyperspaceWindowStart(ship, 0.075f, 1, 0);
    EXPECT_EQ(HS_WINDOW_OPEN_LEAVE, record().windowState);
    EXPECT_EQ(1.0f, record().windowProgress);
    EXPECT_EQ(nullptr, record().windowEffect);
    EXPECT_EQ(6, advancesInState());
    ASSERT_EQ(HS_WINDOW_CROSS_LEAVE, record().windowState);
    EXPECT_EQ(1.0f, record().windowProgress);

    // The crossing's steps by the band the progress starts them in.
    std::map<std::string, int> bands;
    std::map<std::string, float> step;
    // Progress runs from 1 to -1. Seven steps of 0.075 reach 0.475, 13 of 0.0375 reach -0.0125, 16
    // of 0.02475 reach -0.4085, and the ninth of 0.0675 passes -1. A step takes the speed of the
    // band it starts in, even if it ends in the next.
    while (record().windowState == HS_WINDOW_CROSS_LEAVE) {
        const float before = record().windowProgress;
        const char* band = before >= 0.5f   ? "fast start"
                           : before >= 0.0f ? "slow"
                           : before > -0.4f ? "slower"
                                            : "finish";
        hyperspaceWindowAdvance(ship);
        ++bands[band];
        // The last advance changes the state, so the progress no longer belongs to the crossing
        // and their difference would not be a step.
        if (record().windowState == HS_WINDOW_CROSS_LEAVE) {
            step[band] = before - record().windowProgress;
        }
    }
    EXPECT_EQ((std::map<std::string, int>{{"fast start", 7}, {"slow", 13}, {"slower", 16}, {"finish", 9}}), bands);
    EXPECT_FLOAT_EQ(0.075f, step["fast start"]);
    EXPECT_FLOAT_EQ(0.0375f, step["slow"]);
    EXPECT_FLOAT_EQ(0.02475f, step["slower"]);
    EXPECT_FLOAT_EQ(0.0675f, step["finish"]);

    ASSERT_EQ(HS_WINDOW_CLOSE_LEAVE, record().windowState);
    EXPECT_EQ(6, advancesInState());
    EXPECT_EQ(HS_WINDOW_GONE, record().windowState);
    // A leaving window ends in a state of its own, with these fixed values, and not in
    // HS_WINDOW_NONE as an arriving one does.
    EXPECT_EQ(-2.0f, record().windowProgress);
    EXPECT_EQ(0.0f, record().windowSliceRate);
    hyperspaceWindowAdvance(ship);
    EXPECT_EQ(HS_WINDOW_GONE, record().windowState) << "a gone window stays";
}

TEST_F(Window, AnArrivingWindowEndsWithNoWindow)
{
    // The third argument picks the direction: 1 starts the leaving phases, 0 the arriving ones.
    hyperspaceWindowStart(ship, 0.075f, 0, 0);
    const int32_t expected[] = {HS_WINDOW_OPEN_ARRIVE, HS_WINDOW_CROSS_ARRIVE, HS_WINDOW_CLOSE_ARRIVE};
    for (int32_t state : expected) {
        ASSERT_EQ(state, record().windowState);
        advancesInState();
    }
    EXPECT_EQ(HS_WINDOW_NONE, record().windowState);
}

TEST_F(Window, AHoldingWindowStopsAtThePhasesEnd)
{
    // Opening and closing run from 1 to 0, the crossing from 1 to -1. The progress must stop
    // exactly on the end value although the steps do not divide the range evenly.
    const struct {
        int32_t state;
        float end;
    } cases[] = {{HS_WINDOW_OPEN_LEAVE, 0.0f}, {HS_WINDOW_CROSS_LEAVE, -1.0f}, {HS_WINDOW_CLOSE_ARRIVE, 0.0f}};
    for (const auto& c : cases) {
        at(c.state, 1.0f);
        record().windowFlags = HS_WINDOW_HOLD;
        // Far more advances than a free phase needs: 6 for opening or closing and 45 for a
        // crossing at this rate.
        for (int i = 0; i < 100; ++i) {
            hyperspaceWindowAdvance(ship);
        }
        EXPECT_EQ(c.state, record().windowState) << c.state;
        EXPECT_EQ(c.end, record().windowProgress) << c.state;
    }
}

TEST_F(Window, TheCampaignsArrivalHoldKeepsTheWindowOpenUntilItIsCleared)
{
    spArrivalHold = 1;
    at(HS_WINDOW_OPEN_ARRIVE, 1.0f);
    for (int i = 0; i < 20; ++i) {
        hyperspaceWindowAdvance(ship);
    }
    EXPECT_EQ(HS_WINDOW_OPEN_ARRIVE, record().windowState);
    EXPECT_EQ(0.0f, record().windowProgress);
    spArrivalHold = 0;
    // The progress already stands at 0, so a single advance is enough to move on.
    hyperspaceWindowAdvance(ship);
    EXPECT_EQ(HS_WINDOW_CROSS_ARRIVE, record().windowState) << "on the first advance after";

    // The hold needs both the flag and a single-player game. Starting at progress 0 leaves only
    // the hold to keep the state.
    singlePlayerGame = 0;
    spArrivalHold = 1;
    at(HS_WINDOW_OPEN_ARRIVE, 0.0f);
    hyperspaceWindowAdvance(ship);
    EXPECT_EQ(HS_WINDOW_CROSS_ARRIVE, record().windowState) << "a multiplayer game does not hold";
}

TEST_F(Window, EachStateCutsTheShipByItsOwnPlaneUnlessTheJumpFails)
{
    const float p = 0.5f;
    // The box reaches from z -50 to 50, with the bow at 50. While crossing at 0.5 the plane is at
    // z 25: a leaving ship keeps what lies behind it, an arriving one what lies in front. Around
    // the crossing the plane stands at an end of the box: an arriving ship is cut away while its
    // window opens and whole while it closes, and a leaving one is cut away while its window
    // closes.
    const struct {
        int32_t state;
        bool cuts;
        float c, d;
    } cases[] = {
        {HS_WINDOW_OPEN_LEAVE, false, 0, 0},      {HS_WINDOW_OPEN_ARRIVE, true, 1, -L},
        {HS_WINDOW_CROSS_LEAVE, true, -1, L * p}, {HS_WINDOW_CROSS_ARRIVE, true, 1, -L * p},
        {HS_WINDOW_CLOSE_LEAVE, true, -1, -L},    {HS_WINDOW_CLOSE_ARRIVE, true, 1, L},
    };
    FakeGL gl;
    for (const auto& c : cases) {
        // When the jump fails, the ship must stay whole, so neither a plane nor the enable may be
        // sent.
        for (int32_t fails : {0, 1}) {
            spHyperspaceFails = fails;
            at(c.state, p);
            gl.clear();
            hyperspaceEffectUpdate(ship, 1);
            std::vector<std::string> expected;
            if (c.cuts && fails == 0) {
                expected = {clip(c.c, c.d), fakeGLCall("glEnable", GLenum(GL_CLIP_PLANE0))};
            }
            EXPECT_EQ(expected, gl.only({"glClipPlane", "glEnable"})) << c.state << " fails " << fails;
        }
    }
}

TEST_F(Window, AnAttachedShipIsCutByItsHostsWindowInTheHostsFrame)
{
    Ship* host = make();
    host->worldCollCentre = {100.0f, 0.0f, 0.0f};
    ShipAttachment attachment{};
    attachment.host = host;
    ship->attach = &attachment;
    EXPECT_EQ(0, hyperspaceShipUnattached(ship));
    EXPECT_EQ(1, hyperspaceShipUnattached(host));

    // A host state without a cutting plane still fills in the equation, as 0 0 1 0. For the
    // crossing at 0.25, d is 50 * 0.25 = 12.5.
    const struct {
        int32_t state;
        double c, d;
    } cases[] = {{HS_WINDOW_NONE, 1, 0},
                 {HS_WINDOW_OPEN_LEAVE, 1, 0},
                 {HS_WINDOW_CROSS_LEAVE, -1, L * 0.25},
                 {HS_WINDOW_CLOSE_ARRIVE, 1, L}};
    spHyperspaceFails = 1; // does not keep a host's window from cutting its riders
    for (const auto& c : cases) {
        record(host).windowState = c.state;
        record(host).windowProgress = 0.25f;
        // The nines show that all four values are written.
        double equation[4] = {9, 9, 9, 9};
        hyperspaceHostClipEquation(host, equation);
        EXPECT_EQ((std::vector<double>{0, 0, c.c, c.d}), std::vector<double>(equation, equation + 4)) << c.state;
    }

    // The rider's own state would give the plane 1, -25. The host is still in its closing state
    // from the last case, so 1, 50 shows that the host's window decides.
    at(HS_WINDOW_CROSS_ARRIVE, 0.5f);
    FakeGL gl;
    hyperspaceEffectUpdate(ship, 0);
    // OpenGL transforms a clip plane by the modelview matrix in force at the call. The host's
    // matrix and scale must therefore be set before glClipPlane, and the pop afterwards does not
    // move the plane.
    const std::vector<std::string> calls =
        gl.only({"glPushMatrix", "glLoadMatrixf", "glScalef", "glClipPlane", "glEnable", "glPopMatrix"});
    ASSERT_EQ(6u, calls.size());
    EXPECT_EQ("glPushMatrix()", calls[0]);
    EXPECT_EQ(0u, calls[1].rfind("glLoadMatrixf(", 0)) << "from the scene's view, not the rider's frame";
    EXPECT_EQ(fakeGLCall("glScalef", S, S, S), calls[2]);
    EXPECT_EQ(clip(1.0f, L), calls[3]) << "the host's closing window";
    EXPECT_EQ("glPopMatrix()", calls[5]);
    // The attachment is a local variable, so the ship lets go of it before it disappears.
    ship->attach = nullptr;
}

TEST_F(Window, AStateOutsideTheMachineIsFatal)
{
    at(9, 0.5f);
    // The call runs in a child process, so its exit does not end the test program.
    EXPECT_EXIT(hyperspaceEffectUpdate(ship, 1), testFatalExit(), "unknown hyperspace state 9");
}

TEST_F(Window, TheRectangleStandsWhereTheWindowIsAndTheLineFadesWithIt)
{
    // The plane's z is scaled and the collision centre's 10 then subtracted unscaled: 50 * 2 - 10
    // = 90 at the bow, 40 at mid-crossing, -110 at the stern. The width grows with 1 - p while
    // opening, 0.75 * 40 = 30, and shrinks with p while closing. The line's alpha is 255 times the
    // same share, cut to a whole number: 63.75 gives 63.
    const struct {
        const char* what;
        int32_t state;
        float p;
        int32_t fails;
        float z, width;
        int lineAlpha; // -1: no line
    } cases[] = {
        {"opening at the bow", HS_WINDOW_OPEN_LEAVE, 0.25f, 0, L * S - O, 0.75f * W, 63},
        {"crossing", HS_WINDOW_CROSS_ARRIVE, 0.5f, 0, L * 0.5f * S - O, W, -1},
        {"closing at the stern", HS_WINDOW_CLOSE_LEAVE, 0.5f, 0, -L * S - O, 0.5f * W, 127},
        {"a failing jump closes at the bow", HS_WINDOW_CLOSE_LEAVE, 0.5f, 1, L * S - O, 0.5f * W, 127},
    };
    FakeGL gl;
    for (const auto& c : cases) {
        at(c.state, c.p);
        spHyperspaceFails = c.fails;
        gl.clear();
        hyperspaceWindowDraw(ship, 1);
        const std::vector<std::string> vertices = gl.only({"glVertex3f"});
        // Four corners for the fill and four for the outline, then two ends of the line while the
        // window opens or closes.
        ASSERT_EQ(c.lineAlpha < 0 ? 8u : 10u, vertices.size()) << c.what;
        EXPECT_EQ(fakeGLCall("glVertex3f", -0.54f * c.width, -0.54f * H, c.z), vertices[0]) << c.what;
        const std::vector<std::string> colours = gl.only({"glColor4ub"});
        ASSERT_LE(2u, colours.size());
        EXPECT_EQ(fakeGLCall("glColor4ub", GLubyte(70), GLubyte(90), GLubyte(255), GLubyte(90)), colours[0]);
        EXPECT_EQ(fakeGLCall("glColor4ub", GLubyte(110), GLubyte(130), GLubyte(255), GLubyte(90)), colours[1]);
        if (c.lineAlpha >= 0) {
            ASSERT_EQ(3u, colours.size());
            EXPECT_EQ(fakeGLCall("glVertex3f", 0.0f, -0.8f * H, c.z), vertices[8]) << c.what;
            uint8_t r = 0, g = 0, b = 0;
            // The line uses the default colour at 0.7 of its saturation, and only its alpha
            // changes with the window.
            hyperspaceColourDesaturate(HS_WINDOW_COLOUR_DEFAULT, 0.7f, &r, &g, &b);
            EXPECT_EQ(fakeGLCall("glColor4ub", GLubyte(r), GLubyte(g), GLubyte(b), GLubyte(c.lineAlpha)), colours[2])
                << c.what;
        }
        const std::vector<std::string> depth = {fakeGLCall("glDepthMask", GLboolean(GL_FALSE)),
                                                fakeGLCall("glDepthMask", GLboolean(GL_TRUE))};
        EXPECT_EQ(depth, gl.only({"glDepthMask"})) << c.what;
    }

    // Not drawn: a rider, hidden windows; the clip goes off in every case.
    at(HS_WINDOW_CROSS_LEAVE, 0.5f);
    // Each round has a single reason not to draw. hyperspaceGatesShow(0) shows the windows, so in
    // the first round only the 0 passed as the second argument prevents drawing;
    // hyperspaceGatesShow(1) hides them, so in the second the ship's own window stays away. The
    // clip plane must go off even then, or it would cut whatever is drawn next.
    for (int32_t own : {0, 1}) {
        hyperspaceGatesShow(own);
        gl.clear();
        hyperspaceWindowDraw(ship, own);
        EXPECT_EQ(std::vector<std::string>{fakeGLCall("glDisable", GLenum(GL_CLIP_PLANE0))},
                  gl.only({"glDisable", "glBegin"}))
            << "own " << own;
    }
    EXPECT_EQ(0, hyperspaceWindowsDrawn);
    hyperspaceGatesShow(0);
    EXPECT_EQ(1, hyperspaceWindowsDrawn);
}

TEST_F(Window, DesaturatingKeepsHueAndValue)
{
    // Red is the lowest byte of the colour and blue the third. The largest channel stays, and the
    // others move towards it: for red at 0.7, 255 * 0.3 = 76.5, cut to 76. With factor 0 blue
    // turns white, while black has no value to raise.
    const struct {
        uint32_t colour;
        float factor;
        uint8_t r, g, b;
    } cases[] = {
        {0xff0000ffu, 0.7f, 255, 76, 76},   // red: 30 % of white mixed in
        {0xffffffffu, 0.7f, 255, 255, 255}, // white has no saturation to lose
        {0xffff0000u, 0.0f, 255, 255, 255}, // blue with none left
        {0xff000000u, 0.7f, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // The outputs start at 1, so the zeros expected for black must really be written.
        uint8_t r = 1, g = 1, b = 1;
        hyperspaceColourDesaturate(c.colour, c.factor, &r, &g, &b);
        // Widened to int so that a failure prints numbers and not characters.
        EXPECT_EQ((std::vector<int>{c.r, c.g, c.b}), (std::vector<int>{r, g, b})) << std::hex << c.colour;
    }
}

TEST_F(Window, AnEffectThatEndsByItselfLeavesTheWindow)
{
    hyperspaceWindowStart(ship, 0.075f, 1, 0);
    // The effect lives on the stack and is linked both ways, by its owner and by the record.
    // Leaving must clear the record's pointer, because finishing the window would otherwise still
    // find an effect that was never allocated.
    Effect effect{};
    effect.objtype = OBJ_EffectType;
    effect.owner = ship;
    record().windowEffect = &effect;
    etgEffectLeaveOwner(&effect);
    EXPECT_EQ(nullptr, record().windowEffect);
    hyperspaceWindowFinish(ship); // nothing left to free
    EXPECT_EQ(HS_WINDOW_NONE, record().windowState);
}

} // namespace
