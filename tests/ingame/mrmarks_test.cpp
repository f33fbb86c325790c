// The move-to marks on the test universe, call by call through the recording
// renderer: the pulse line's points and colours along the line and near its
// end, the shared phase's advance and wrap, which marks a ship gets (none
// for fighters, only the circle for a formation's follower, the attack
// colours), the tactical overlay drawing them for own ships only, and the
// sphere and its sweep with the sweep's pause.
#include <algorithm>
#include <string>
#include <vector>

#include "../orders/orders_fixture.h"
#include "../support/fake_gl.h"
#include "core/tweakfiles.h"
#include "ingame/mr.h"
#include "ingame/to.h"
#include "render/color.h"
#include "render/prim.h"

namespace {

constexpr uint32_t LINE = 0xFF102030u, PULSE = 0xFF405060u, ATTACK_LINE = 0xFF000070u, ATTACK_PULSE = 0xFF0000F0u;

std::string colourCall(uint32_t c)
{
    return fakeGLCall("glColor4ub", colorRed(c), colorGreen(c), colorBlue(c), colorAlpha(c));
}

class MoveMarks : public OrdersTest {
protected:
    void SetUp() override
    {
        OrdersTest::SetUp();
        kept = {TW_MOVETO_LINE_COLOR, TW_MOVETO_PULSE_COLOR, TW_ATTMOVETO_LINE_COLOR, TW_ATTMOVETO_PULSE_COLOR};
        TW_MOVETO_LINE_COLOR = LINE;
        TW_MOVETO_PULSE_COLOR = PULSE;
        TW_ATTMOVETO_LINE_COLOR = ATTACK_LINE;
        TW_ATTMOVETO_PULSE_COLOR = ATTACK_PULSE;
        universe.time = 10.0f;
        mrPulse = {0.0f, universe.time, 0};
        mrSweep = {0.0f, 0.0f, universe.time};
    }
    void TearDown() override
    {
        TW_MOVETO_LINE_COLOR = kept[0];
        TW_MOVETO_PULSE_COLOR = kept[1];
        TW_ATTMOVETO_LINE_COLOR = kept[2];
        TW_ATTMOVETO_PULSE_COLOR = kept[3];
        universe.time = 0.0f;
        OrdersTest::TearDown();
    }
    // The colour and vertex calls of the line drawn.
    std::vector<std::string> lineCalls(float phase, float length, float size)
    {
        mrPulse.phase = phase;
        const Vector3 a = {0.0f, 0.0f, 0.0f}, b = {length, 0.0f, 0.0f};
        gl.clear();
        result = mrPulseLineDraw(&a, &b, size, LINE, PULSE);
        return gl.only({"glColor4ub", "glVertex3f"});
    }
    static std::vector<std::string> points(std::initializer_list<std::pair<float, uint32_t>> at)
    {
        std::vector<std::string> out;
        for (const auto& [x, colour] : at) {
            out.push_back(colourCall(colour));
            out.push_back(fakeGLCall("glVertex3f", x, 0.0f, 0.0f));
        }
        return out;
    }
    size_t count(const char* call) const
    {
        size_t n = 0;
        for (const std::string& c : gl.calls) {
            n += c == call ? 1 : 0;
        }
        return n;
    }
    std::vector<uint32_t> kept;
    FakeGL gl;
    int32_t result = -1;
};

TEST_F(MoveMarks, ThePulseBrightensTheLineAroundItAndRunsOutToTheEnd)
{
    // Length 1000, pulse 50 at a quarter: it stands at 250, brightens from
    // 150, stays to 262.5 and fades back by 400.
    EXPECT_EQ(points({{0, LINE}, {150, LINE}, {150, LINE}, {250, PULSE}, {250, PULSE}, {262.5f, PULSE},
                      {262.5f, PULSE}, {400, LINE}, {400, LINE}, {1000, LINE}}),
              lineCalls(0.25f, 1000, 50));
    EXPECT_EQ(0, result);
    EXPECT_EQ(0, mrPulse.restarted);
    // Near the end the pulse colour runs out to the end.
    EXPECT_EQ(points({{0, LINE}, {870, LINE}, {870, LINE}, {970, PULSE}, {970, PULSE}, {1000, PULSE}}),
              lineCalls(0.97f, 1000, 50));
    EXPECT_EQ(1, result);
    // At the start the pulse is new and the line begins in its colour.
    EXPECT_EQ(points({{0, PULSE}, {10, PULSE}, {10, PULSE}, {10.5f, PULSE}, {10.5f, PULSE}, {160, LINE},
                      {160, LINE}, {1000, LINE}}),
              lineCalls(0.01f, 1000, 50));
    EXPECT_EQ(1, mrPulse.restarted);
    // A pulse too big for the line shrinks by fifths until it fits half;
    // a line shorter than the destination circle's radius is at its end.
    lineCalls(0.5f, 100, 90);
    EXPECT_EQ(1, result);
}

TEST_F(MoveMarks, OnePhaseAdvancesWithUniverseTimeAndWraps)
{
    mrPulse.phase = 0.2f;
    universe.time += 1.0f; // half of the two seconds a pulse takes
    lineCalls(mrPulse.phase, 1000, 50);
    EXPECT_FLOAT_EQ(0.7f, mrPulse.phase);
    lineCalls(mrPulse.phase, 1000, 50);
    EXPECT_FLOAT_EQ(0.7f, mrPulse.phase) << "a second line of the frame shares the phase";
    universe.time += 1.0f;
    lineCalls(mrPulse.phase, 1000, 50);
    EXPECT_EQ(0.0f, mrPulse.phase);
    EXPECT_EQ(1, mrPulse.restarted);
}

TEST_F(MoveMarks, FightersGetNoneFollowersOnlyTheirCircleAndAnAttackItsColours)
{
    Ship* fighter = interceptor(0);
    fighter->ownDestination = {5000.0f, 0.0f, 0.0f};
    mrMoveToMarksDraw(fighter);
    EXPECT_EQ(0u, count(fakeGLCall("glBegin", GL_LINES).c_str()) + count(fakeGLCall("glBegin", GL_LINE_STRIP).c_str()));

    Ship* leader = frigate();
    Ship* follower = ship(0);
    leader->worldCollCentre = leader->position;
    leader->ownDestination = vecAdd(leader->position, {5000.0f, 0.0f, 0.0f});
    ShipList members{leader, follower};
    GroupOrder formation{};
    formation.ships = members;
    GroupOrder attack{};
    attack.type = ORDER_ATTACK;
    GroupOrder* keptFormation[2] = {leader->formationOrder, follower->formationOrder};
    GroupOrder* keptOrder = leader->order;
    leader->formationOrder = &formation;
    follower->formationOrder = &formation;

    gl.clear();
    mrMoveToMarksDraw(follower);
    EXPECT_EQ(0u, count(fakeGLCall("glBegin", GL_LINES).c_str())) << "no line for a follower";
    EXPECT_EQ(1u, count(fakeGLCall("glBegin", GL_LINE_STRIP).c_str())) << "its circle";

    gl.clear();
    mrPulse.phase = 0.0f; // the pulse restarts on this frame's line
    mrMoveToMarksDraw(leader);
    EXPECT_EQ(1u, count(fakeGLCall("glBegin", GL_LINES).c_str()));
    EXPECT_EQ(2u, count(fakeGLCall("glBegin", GL_LINE_STRIP).c_str())) << "destination and ship circles";
    EXPECT_EQ(1, formation.moveMarkFlash) << "the formation takes the restart";
    EXPECT_EQ(colourCall(PULSE), gl.only({"glColor4ub", "glColor4f"}).back()) << "the ship circle flashes";
    EXPECT_TRUE(primIn2DMode == 0 || primIn2DMode == 1);

    leader->order = &attack;
    gl.clear();
    mrMoveToMarksDraw(leader);
    const std::vector<std::string> colours = gl.only({"glColor4ub"});
    EXPECT_NE(colours.end(), std::find(colours.begin(), colours.end(), colourCall(ATTACK_LINE)));
    EXPECT_EQ(colours.end(), std::find(colours.begin(), colours.end(), colourCall(LINE)));

    leader->order = keptOrder;
    leader->formationOrder = keptFormation[0];
    follower->formationOrder = keptFormation[1];
    leader->ownDestination = {0.0f, 0.0f, 0.0f};
    fighter->ownDestination = {0.0f, 0.0f, 0.0f};
}

TEST_F(MoveMarks, TheTacticalOverlayMarksOwnShipsWithADestinationOnly)
{
    Ship* own = frigate();
    Ship* other = enemy(0);
    own->ownDestination = vecAdd(own->position, {4000.0f, 0.0f, 0.0f});
    other->ownDestination = vecAdd(other->position, {4000.0f, 0.0f, 0.0f});
    own->worldCollCentre = own->position;
    listSetEmpty(&universe.drawList);
    for (Ship* s : {own, other}) {
        s->screenX = 0.0f;
        s->screenY = 0.0f;
        s->screenRadius = 0.5f; // too big for an icon
        listAppend(&universe.drawList, &s->drawNode, s);
    }
    toIconsDraw();
    EXPECT_EQ(1u, count(fakeGLCall("glBegin", GL_LINES).c_str())) << "one move line, the own ship's";
    own->ownDestination = {0.0f, 0.0f, 0.0f};
    gl.clear();
    toIconsDraw();
    EXPECT_EQ(0u, count(fakeGLCall("glBegin", GL_LINES).c_str()));
    for (Ship* s : {own, other}) {
        listNodeUnlink(&s->drawNode);
    }
    listSetEmpty(&universe.drawList);
    other->ownDestination = {0.0f, 0.0f, 0.0f};
}

TEST_F(MoveMarks, ASphereIsThreeCirclesAndItsSweepPausesBetweenPasses)
{
    UnivObject object{};
    object.position = {100.0f, 200.0f, 300.0f};
    mrSphereDraw(&object, 1000.0f, LINE);
    EXPECT_EQ(3u, count(fakeGLCall("glBegin", GL_LINE_STRIP).c_str()));

    const auto sweepAt = [&](float time) {
        universe.time = time;
        gl.clear();
        mrSphereSweepDraw(&object, 1000.0f, PULSE);
        return count(fakeGLCall("glBegin", GL_LINE_STRIP).c_str());
    };
    EXPECT_EQ(1u, sweepAt(10.1f)); // 750 down
    EXPECT_NEAR(750.0f, mrSweep.offset, 0.01f);
    EXPECT_EQ(0u, sweepAt(10.3f)) << "past the bottom: a pause starts";
    EXPECT_EQ(0.0f, mrSweep.offset);
    EXPECT_EQ(0u, sweepAt(10.6f)) << "paused";
    EXPECT_EQ(0u, sweepAt(10.81f));
    EXPECT_EQ(1u, sweepAt(10.85f)) << "the next sweep";
}

} // namespace
