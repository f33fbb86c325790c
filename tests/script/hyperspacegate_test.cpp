// Hyperspace gates: made from the gate points with their variables, found
// and destroyed by exact position, their variables following the derelict's
// health and death, drawn at the end of the scene, saved with the derelict by
// index and refused when damaged; and a team sent to the nearest gate.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "../support/fake_gl.h"
#include "../support/temp_folder.h"
#include "ai/aimove.h"
#include "ai/aiteam.h"
#include "ai/aivar.h"
#include "core/lebytes.h"
#include "core/sgchunk.h"
#include "qiv_fixture.h"
#include "script/hyperspacegate.h"
#include "script/qivteam.h"
#include "universe/otherstatics.h"
#include "universe/sgtable.h"
#include "universe/univdamage.h"

namespace {

// Gates, variables and the object table are global, so the fixture builds them for each test and
// frees them after it.
class Gates : public QivFixture {
protected:
    void SetUp() override
    {
        QivFixture::SetUp();
        univHyperspaceGateStaticsBuild(&derelictStatics[HyperspaceGate]);
        aivarInitAll();
        hyperspaceWindowsDrawn = 1;
    }
    void TearDown() override
    {
        // The gates go before the variables they keep up to date, the reverse of the order in
        // which they came up.
        hyperspaceGatesFree();
        aivarFreeAll();
        sgTablesFree();
        // Loading a save can change this global, so it is set back here for tests outside this
        // fixture as well.
        hyperspaceWindowsDrawn = 1;
        QivFixture::TearDown();
    }
    // Points "GATE_North", "Rally", "gate_south" and a gate with a long name.
    static void fourPoints()
    {
        // Four points make three gates. "Rally" lies between them, so point and gate numbers
        // differ: gate_south is point 2 but gate 1. The last name has 19 characters, more than a
        // gate keeps.
        qivRegisterPoint("GATE_North", 0.0f, 10000.0f, 0.0f, 0.0f);
        qivRegisterPoint("Rally", 1.0f, 2.0f, 3.0f, 0.0f);
        qivRegisterPoint("gate_south", 0.0f, -10000.0f, 0.0f, 1.5f);
        qivRegisterPoint("GATE_Beyond_The_Rim", 10000.0f, 0.0f, 0.0f, 0.0f);
    }
    static int32_t variable(const char* name) { return aivarRead(aivarLookup(name)); }
    static std::string save()
    {
        TempFolder folder;
        const std::string path = folder.path() + "/gates.sav";
        EXPECT_TRUE(sgWriteFile(path.c_str(), hyperspaceGatesSave));
        // The return value is built before the folder's destructor runs, so the file is still
        // there to be read.
        return readWholeFile(path);
    }
    static bool load(const std::string& bytes)
    {
        // Zero means the reading began. sgReadEnd is called on both paths, so a refused file does
        // not stay open for the next load.
        if (sgReadBegin(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()) != 0) {
            sgReadEnd();
            return false;
        }
        // Loading counts as successful only if the gates also used up the data; bytes left over
        // make it fail.
        const bool loaded = hyperspaceGatesLoad() && sgReadAtEnd();
        sgReadEnd();
        return loaded;
    }
};

TEST_F(Gates, EachGatePointGetsAGateWithItsVariable)
{
    fourPoints();
    // The argument counts points, not gates: 4 go in and 3 gates come out.
    hyperspaceGatesCreate(qivTableCount(QIV_POINTS));
    ASSERT_EQ(3, hyperspaceGateCount());
    const char* names[] = {"GATE_North", "gate_south", "GATE_Beyond_Th"};
    for (int32_t i = 0; i < 3; ++i) {
        const HyperspaceGateRecord* gate = hyperspaceGateAt(i);
        EXPECT_STREQ(names[i], gate->name) << "the first 14 characters";
        EXPECT_EQ(1, gate->active);
        EXPECT_EQ(HYPERSPACE_GATE_STANDING, gate->state);
        ASSERT_NE(nullptr, gate->derelict);
        EXPECT_EQ(HyperspaceGate, gate->derelict->derelictType);
        // The comparison is exact on purpose, since gates are later looked up by exact position.
        EXPECT_EQ(gate->position.y, gate->derelict->position.y);
        EXPECT_EQ(20000, variable(names[i])) << "the derelict's health";
    }
    EXPECT_EQ(1.5f, hyperspaceGateAt(1)->angle);

    hyperspaceGatesCreate(1);
    EXPECT_EQ(1, hyperspaceGateCount()) << "only the first points count; the old list is gone";
    hyperspaceGatesCreate(0);
    EXPECT_EQ(0, hyperspaceGateCount());
    // An index beyond the list gives null, so callers can probe without asking for the count
    // first.
    EXPECT_EQ(nullptr, hyperspaceGateAt(0));

    // The name has to begin with the four letters in any case, and nothing need follow them. "GAT"
    // is too short and "AGATE" has them in the wrong place.
    EXPECT_EQ(1, hyperspaceIsGateName("gAtE"));
    EXPECT_EQ(0, hyperspaceIsGateName("GAT"));
    EXPECT_EQ(0, hyperspaceIsGateName("AGATE"));
}

TEST_F(Gates, GatesAreFoundAndDestroyedOnlyAtTheirExactPosition)
{
    fourPoints();
    hyperspaceGatesCreate(qivTableCount(QIV_POINTS));
    const float north[3] = {0.0f, 10000.0f, 0.0f};
    // The next float below 10000 is about 9999.999. Even this smallest possible step must miss,
    // which shows that no tolerance is applied.
    const float nearly[3] = {0.0f, std::nextafter(10000.0f, 0.0f), 0.0f};
    EXPECT_EQ(hyperspaceGateAt(0)->derelict, hyperspaceGateShipAt(north));
    EXPECT_EQ(nullptr, hyperspaceGateShipAt(nearly));
    hyperspaceGateDestroyAt(nearly);
    EXPECT_EQ(1, hyperspaceGateAt(0)->active);
    hyperspaceGateDestroyAt(north);
    // A destroyed gate keeps its place in the list and is only marked, so gate_south is still gate
    // 1 below.
    EXPECT_EQ(0, hyperspaceGateAt(0)->active);
    EXPECT_EQ(HYPERSPACE_GATE_DESTROYED, hyperspaceGateAt(0)->state);
    EXPECT_EQ(1, hyperspaceGateAt(1)->active);
}

TEST_F(Gates, TheVariableFollowsTheHealthAndIsMinusOneOnceTheGateDied)
{
    fourPoints();
    hyperspaceGatesCreate(qivTableCount(QIV_POINTS));
    Derelict* north = hyperspaceGateAt(0)->derelict;
    // 20000 - 1234.75 = 18765.25, stored as 18765. The damage routine updates the variable itself;
    // the test makes no further call.
    univInflictDamage(north, 1234.75f, 0, 0, -1);
    EXPECT_EQ(18765, variable("GATE_North")) << "truncated";
    EXPECT_EQ(20000, variable("gate_south"));
    // Converting a float outside the range of int32_t is undefined in C++, so the value has to be
    // limited before the conversion.
    north->health = -1.0e12f;
    hyperspaceGateDamaged(north);
    EXPECT_EQ(INT32_MIN, variable("GATE_North")) << "held in range";

    // Death cuts the link from gate to derelict. The health is still -1.0e12, so a gate that still
    // knew the derelict would write INT32_MIN again on the next damage call instead of keeping -1.
    hyperspaceGateShipDied(north);
    EXPECT_EQ(-1, variable("GATE_North"));
    const float at[3] = {0.0f, 10000.0f, 0.0f};
    EXPECT_EQ(nullptr, hyperspaceGateShipAt(at));
    hyperspaceGateDamaged(north);
    EXPECT_EQ(-1, variable("GATE_North")) << "the gate no longer knows it";
    hyperspaceGateShipDied(contents.shipwreck); // not a gate: nothing
}

TEST_F(Gates, ActiveGatesWhoseDerelictIsDrawnAreDrawnInItsFrame)
{
    fourPoints();
    hyperspaceGatesCreate(qivTableCount(QIV_POINTS));
    // Being in the draw list is what makes a derelict count as drawn. The third gate is left out
    // of it, and the second is destroyed below, so each of the two conditions excludes one gate.
    for (int32_t i = 0; i < 2; ++i) {
        Derelict* derelict = hyperspaceGateAt(i)->derelict;
        listAppend(&universe.drawList, &derelict->drawNode, derelict);
    }
    const float south[3] = {0.0f, -10000.0f, 0.0f};
    hyperspaceGateDestroyAt(south);
    FakeGL gl;
    hyperspaceGatesRender();
    // The x side takes the height and the y side the width. At 0.54 to either side of the centre,
    // the rectangle is 1.08 times the named size.
    const float x = 0.54f * HYPERSPACEGATE_HEIGHT;
    const float y = 0.54f * HYPERSPACEGATE_WIDTH;
    std::vector<std::string> drawn = {"glPushMatrix()"};
    // Appends the calls for one rectangle. Fill and outline share the corners, their order, blue
    // 255 and alpha 90, and differ in mode, red and green.
    const auto rectangle = [&drawn, x, y](GLenum mode, GLubyte red, GLubyte green) {
        drawn.push_back(fakeGLCall("glColor4ub", red, green, GLubyte(255), GLubyte(90)));
        drawn.push_back(fakeGLCall("glBegin", mode));
        for (const auto& [cx, cy] : {std::pair{-x, -y}, std::pair{x, -y}, std::pair{x, y}, std::pair{-x, y}}) {
            drawn.push_back(fakeGLCall("glVertex3f", cx, cy, 0.0f));
        }
        drawn.push_back("glEnd()");
    };
    rectangle(GL_QUADS, 70, 90);
    drawn.push_back(fakeGLCall("glLineWidth", 2.0f));
    rectangle(GL_LINE_LOOP, 110, 130);
    // The line width is GL state that outlives the call, so it has to return to 1 for whatever is
    // drawn next.
    drawn.push_back(fakeGLCall("glLineWidth", 1.0f));
    drawn.push_back("glPopMatrix()");
    EXPECT_EQ(drawn, gl.only({"glPushMatrix", "glPopMatrix", "glColor4ub", "glBegin", "glVertex3f", "glEnd",
                              "glLineWidth"}))
        << "only the first gate: the second is destroyed, the third not drawn";
    // Depth writes go off once and come back on. Their place among the drawing calls is not
    // compared here.
    const std::vector<std::string> depth = {fakeGLCall("glDepthMask", GLboolean(GL_FALSE)),
                                            fakeGLCall("glDepthMask", GLboolean(GL_TRUE))};
    EXPECT_EQ(depth, gl.only({"glDepthMask"}));
    // The list nodes are part of the derelicts, while the draw list outlives this test, so they
    // are taken out before the teardown.
    for (int32_t i = 0; i < 2; ++i) {
        listNodeDetach(&hyperspaceGateAt(i)->derelict->drawNode);
    }
}

TEST_F(Gates, SavedGatesKeepTheirDerelictByIndexAndDamageIsRefused)
{
    fourPoints();
    hyperspaceGatesCreate(qivTableCount(QIV_POINTS));
    // A save refers to derelicts by their index in this table: the ship is 0 and the gates'
    // derelicts are 1 to 3. The table is filled before the third gate loses its derelict below,
    // while the pointer can still be read.
    sgObjTableBegin();
    sgObjTableAdd(contents.ships[0]);
    for (int32_t i = 0; i < 3; ++i) {
        sgObjTableAdd(hyperspaceGateAt(i)->derelict);
    }
    const float south[3] = {0.0f, -10000.0f, 0.0f};
    hyperspaceGateDestroyAt(south);
    hyperspaceGateShipDied(hyperspaceGateAt(2)->derelict);
    // The flag is saved as 0 and set to 1 before loading, so the 0 seen afterwards can only come
    // from the file. The gates differ likewise: one stands, one is destroyed and one has lost its
    // derelict.
    hyperspaceWindowsDrawn = 0;
    Derelict* north = hyperspaceGateAt(0)->derelict;
    const std::string bytes = save();

    hyperspaceGatesFree();
    hyperspaceWindowsDrawn = 1;
    ASSERT_TRUE(load(bytes));
    EXPECT_EQ(0, hyperspaceWindowsDrawn);
    ASSERT_EQ(3, hyperspaceGateCount());
    EXPECT_EQ(north, hyperspaceGateAt(0)->derelict);
    EXPECT_EQ(0, hyperspaceGateAt(1)->active);
    EXPECT_EQ(nullptr, hyperspaceGateAt(2)->derelict);
    EXPECT_STREQ("GATE_Beyond_Th", hyperspaceGateAt(2)->name);
    EXPECT_EQ(-10000.0f, hyperspaceGateAt(1)->position.y);
    EXPECT_EQ(1.5f, hyperspaceGateAt(1)->angle);
    // Saving the loaded gates must give the same bytes, which covers the fields not compared one
    // by one, including the missing derelict.
    EXPECT_EQ(bytes, save());

    // The block follows the flag and size chunks (12 bytes each after the
    // file's head) and its own chunk head.
    const size_t block = bytes.size() - 3 * HYPERSPACE_GATE_RECORD_BYTES;
    // Returns a damaged copy and leaves the good bytes alone. A record takes 48 bytes; the offsets
    // used are 0 for active, 20 for state, 28 for the derelict's index and 32 for the name. For
    // instance, put(1, 20, 3) writes at block + 68.
    const auto put = [&bytes, block](int32_t gate, int32_t offset, uint32_t value) {
        std::string bad = bytes;
        lebytesPutU32(reinterpret_cast<uint8_t*>(bad.data()) + block + size_t(gate * 48 + offset), value);
        return bad;
    };
    std::string unnamed = bytes;
    // All 16 bytes of the first gate's name become letters, so no terminating zero is left in the
    // field.
    unnamed.replace(block + 32, 16, 16, 'G');
    std::string oddSize = bytes;
    // The 8 bytes before the block are its chunk head, and the 4 before those are the value of the
    // size chunk. 47 is one byte short of a record.
    lebytesPutU32(reinterpret_cast<uint8_t*>(oddSize.data()) + block - 8 - 4, 47);
    const struct {
        const char* what;
        std::string bytes;
    } refused[] = {
        {"a ship where the derelict stands", put(0, 28, 0)},
        {"an index beyond the table", put(0, 28, 9)},
        {"active 2", put(1, 0, 2)},
        {"state 3", put(1, 20, 3)},
        {"a name without its end", unnamed},
        {"a size that is no whole gate", oddSize},
        {"cut short", bytes.substr(0, bytes.size() - 5)},
    };
    for (const auto& bad : refused) {
        EXPECT_FALSE(load(bad.bytes)) << bad.what;
    }
    EXPECT_EQ(3, hyperspaceGateCount()) << "a refused block keeps nothing of its own";

    hyperspaceGatesFree();
    // Saved while there are no gates. Three are created again before loading, so the load has
    // something to remove.
    const std::string none = save();
    hyperspaceGatesCreate(qivTableCount(QIV_POINTS));
    ASSERT_TRUE(load(none));
    EXPECT_EQ(0, hyperspaceGateCount()) << "a size of 0 frees the gates";
}

class NearestGate : public Gates {
protected:
    void SetUp() override
    {
        Gates::SetUp();
        team = scriptTeam("Raiders");
        // The team's only ship; the tests measure gate distances from its position.
        aitInsertShip(team, ship(12));
        qivCurrentTeam = team;
    }
    // The destinations of the team's moves, first to last.
    std::vector<Vector3> destinations() const
    {
        std::vector<Vector3> out;
        for (const ListNode* node = team->moves.head; node != nullptr; node = node->next) {
            const auto* move = static_cast<const AITeamMove*>(node->object);
            EXPECT_EQ(MOVE_MOVETO, move->moveType);
            EXPECT_EQ(1, move->wait);
            EXPECT_EQ(1, move->removeWhenDone);
            out.push_back(move->data.point.destination);
        }
        return out;
    }
    AITeam* team = nullptr;
};

TEST_F(NearestGate, ATieTakesTheLaterGateAndTheApproachFacesTheTeam)
{
    const Vector3 from = ship(12)->position;
    // GATE_A and GATE_B lie 3000 to either side of the ship, the tie under test. Two nearer points
    // must not win: Far, 1 away, has no gate name, and GATE_Lone, 100 away, is beyond the three
    // points that gates are made from.
    qivRegisterPoint("GATE_A", from.x + 3000.0f, from.y, from.z, 0.0f);
    qivRegisterPoint("Far", from.x + 1.0f, from.y, from.z, 0.0f); // no gate name
    qivRegisterPoint("GATE_B", from.x - 3000.0f, from.y, from.z, 0.0f);
    qivRegisterPoint("GATE_Lone", from.x, from.y + 100.0f, from.z, 0.0f);
    hyperspaceGatesCreate(3); // the last gate point has no gate
    const HyperspaceGateRecord* later = hyperspaceGateAt(1);
    ASSERT_STREQ("GATE_B", later->name);

    qivTeamGoToNearestGate();
    const Vector3 centre = later->derelict->position;
    // The third column of the rotation matrix is the direction the gate faces.
    Vector3 heading = {later->derelict->rotation.m13, later->derelict->rotation.m23, later->derelict->rotation.m33};
    const Vector3 toGate = vecSub(centre, from);
    // A positive product means the heading points the way the team flies, so the approach point
    // would lie behind the gate. GATE_B is at -3000 in x: a heading of (-1, 0, 0) gives 3000 and
    // is turned to (1, 0, 0). The approach point is then 800 on the near side of the centre, 2200
    // from the ship.
    if (vecDot(&toGate, &heading) > 0.0f) {
        heading = vecScaled(heading, -1.0f);
    }
    const std::vector<Vector3> moves = destinations();
    ASSERT_EQ(2u, moves.size());
    const Vector3 approach = vecAdd(centre, vecScaled(heading, 800.0f));
    EXPECT_FLOAT_EQ(approach.x, moves[0].x);
    EXPECT_FLOAT_EQ(approach.y, moves[0].y);
    EXPECT_FLOAT_EQ(approach.z, moves[0].z);
    // The second move ends in the gate's centre, so the team flies through the approach point
    // first.
    EXPECT_EQ(centre.x, moves[1].x);
    EXPECT_LT(vecDistanceSquared(moves[0], from), vecDistanceSquared(centre, from))
        << "the approach point lies on the team's side";
}

TEST_F(NearestGate, NoGateOrNoShipsKeepTheMoves)
{
    // Gives the team one ordinary move, whose survival the later counts show. Registering a point
    // makes no gate by itself.
    ASSERT_NE(nullptr, qivTeamGoToPoint(qivRegisterPoint("GATE_Empty", 5.0f, 0.0f, 0.0f, 0.0f)));
    qivTeamGoToNearestGate(); // a gate point without a gate
    EXPECT_EQ(1u, team->moves.count);

    // Now the gate exists, so the missing ship is the only reason left for adding no move.
    hyperspaceGatesCreate(qivTableCount(QIV_POINTS));
    aitDropShip(team, ship(12));
    qivTeamGoToNearestGate();
    EXPECT_EQ(1u, team->moves.count) << "an empty team";
    // Without a current team the call has nothing to work on and must simply return.
    qivCurrentTeam = nullptr;
    qivTeamGoToNearestGate();
}

} // namespace
