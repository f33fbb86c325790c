// Formation geometry, sorting, slot assignment, leaving, speed and names, on
// small hand-made fleets whose sizes and places the tests choose.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "core/mem.h"
#include "core/tweak.h"
#include "orders/cmd.h"
#include "orders/formation.h"
#include "orders/sellist.h"
#include "orders/tactics.h"
#include "shiptypes/proximitysensor.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

// Checks formation geometry and ship order on fleets built by hand, without running the universe.
// The fixture owns the ships and their statics, while the order's list only points at them; a
// ship's place in that list is its member number, with the leader at 0. Tests add ships, choose a
// shape, call the position or init function and read back offsets in the leader's frame as up,
// right and forward. Setting the list's count to zero starts a new fleet, and the earlier ships
// stay alive until the test ends. The vote table test at the end needs only orders.
const Matrix3 identity = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// Ships of one type each with their own statics; the order's ship list holds
// them in the order they were added.
class FormationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // There is room for 64 ships. The add helper appends without a check, so no test may have
        // more than that in the list at once.
        order.ships = selListAlloc(64);
        order.formationType = DELTA_FORMATION;
    }
    void TearDown() override
    {
        memRelease(order.ships);
        // Sphere formations can leave tables in this global. Freeing them alone would hand the
        // next test a dangling pointer, so it is set to null as well.
        if (formationSphereTables != nullptr) {
            formationSphereTablesFree(formationSphereTables);
            formationSphereTables = nullptr;
        }
    }
    // Every ship gets statics of its own, so size, padding modifier and speed can differ between
    // ships of one type. Ids count up from 1 and do not start again when a test empties the list.
    Ship* add(float size, Vector3 position = {0, 0, 0}, int32_t type = LightInterceptor, float modifier = 1.0f)
    {
        statics.push_back(std::make_unique<ShipStatics>());
        ShipStatics* s = statics.back().get();
        s->collision.collspheresize = size;
        s->formationPaddingModifier = modifier;
        s->maxvelocity = 100.0f;
        ships.push_back(std::make_unique<Ship>());
        Ship* ship = ships.back().get();
        ship->objtype = OBJ_ShipType;
        ship->statics = s;
        ship->shipType = type;
        ship->position = position;
        ship->rotation = identity;
        ship->shipId = uint16_t(ships.size());
        order.ships->ship[order.ships->numShips++] = ship;
        return ship;
    }
    void fleet(int32_t count, float size, int32_t type = LightInterceptor)
    {
        for (int32_t i = 0; i < count; ++i) {
            add(size, {0, 0, 0}, type);
        }
    }
    Vector3 offset(int32_t index) const { return order.ships->ship[index]->formationOffset; }
    // Returns a copy of the pointers, so a list taken before a sort or a removal keeps the old
    // order for comparison.
    std::vector<Ship*> list() const { return {order.ships->ship, order.ships->ship + order.ships->numShips}; }

    GroupOrder order{};
    std::vector<std::unique_ptr<ShipStatics>> statics;
    std::vector<std::unique_ptr<Ship>> ships;
};

// Being a macro, it reports a failure at the line of the test that used it. Each value is
// evaluated once into a local. A braced Vector3 needs parentheses of its own in the call, because
// the preprocessor splits arguments at the commas inside braces.
#define EXPECT_OFFSET(expected, actual, message)              \
    do {                                                      \
        const Vector3 e_ = (expected);                        \
        const Vector3 a_ = (actual);                          \
        EXPECT_NEAR(e_.x, a_.x, 1e-3f) << message << " (up)";      \
        EXPECT_NEAR(e_.y, a_.y, 1e-3f) << message << " (right)";   \
        EXPECT_NEAR(e_.z, a_.z, 1e-3f) << message << " (forward)"; \
    } while (0)

TEST_F(FormationTest, SlotsOfEachShapeForSmallCounts)
{
    // Ships of size 10 at padding 1: every gap of the arm shapes is
    // (10 + 10) x 1.5 = 30; the wall spaces at 10 x 2 + 20 = 40.
    struct Case {
        int32_t type;
        int32_t count;
        int32_t mirrored;
        std::vector<Vector3> slots; // members 1 up
    };
    // Member 5 of a claw is the second ship on the first of four arms. Only its forward step
    // grows, by 1.1, giving 30 + 33 = 63, while up and right stay at twice 30.
    const float claw5 = 30.0f + 30.0f * 1.1f;
    // Mirroring swaps right and left, so member 1 goes to the left first. In a delta or broad the
    // members alternate between two arms, which puts member 3 at twice the gap on the side of
    // member 1. A wall fills rows from the leader outwards and then downwards: five ships make
    // rows of three, four ships rows of two.
    const Case cases[] = {
        {DELTA_FORMATION, 3, 0, {{0, 30, -30}, {0, -30, -30}}},
        {DELTA_FORMATION, 4, 1, {{0, -30, -30}, {0, 30, -30}, {0, -60, -60}}},
        {BROAD_FORMATION, 4, 0, {{0, 30, 0}, {0, -30, 0}, {0, 60, 0}}},
        {DELTA3D_FORMATION, 5, 0, {{30, 30, 0}, {30, -30, 0}, {-30, 30, 0}, {-30, -30, 0}}},
        {DELTA3D_FORMATION, 3, 1, {{30, -30, 0}, {30, 30, 0}}},
        {CLAW_FORMATION, 6, 0, {{30, 30, 30}, {30, -30, 30}, {-30, 30, 30}, {-30, -30, 30}, {60, 60, claw5}}},
        {WALL_FORMATION, 5, 0, {{0, 40, 0}, {0, 80, 0}, {-40, 0, 0}, {-40, 40, 0}}},
        {WALL_FORMATION, 4, 1, {{0, -40, 0}, {-40, 0, 0}, {-40, -40, 0}}},
    };
    for (const Case& c : cases) {
        order.ships->numShips = 0;
        fleet(c.count, 10.0f);
        order.formationType = c.type;
        order.formationMirrored = c.mirrored;
        formationPositionsCompute(&order);
        EXPECT_OFFSET((Vector3{0, 0, 0}), offset(0), "leader of type " << c.type);
        for (size_t i = 0; i < c.slots.size(); ++i) {
            EXPECT_OFFSET(c.slots[i], offset(int32_t(i + 1)), "type " << c.type << " member " << i + 1);
        }
    }
}

TEST_F(FormationTest, GapsFollowSizesPaddingModifiersAndTheClawBend)
{
    // A leader of 20 and a member of 10 with modifier 1.2 in a delta:
    // g = (20 + 12) x 1.5.
    add(20.0f);
    add(10.0f, {0, 0, 0}, LightInterceptor, 1.2f);
    formationPositionsCompute(&order);
    EXPECT_OFFSET((Vector3{0, 48, -48}), offset(1), "padded member");
    order.paddingMode = 1;
    // Padding mode 1 reads this global entry, and doubling it turns the gap of 48 into 96. It goes
    // back to 1 right after the computation, because later tests read the same table.
    formationPadding[1] = 2.0f;
    formationPositionsCompute(&order);
    formationPadding[1] = 1.0f;
    EXPECT_OFFSET((Vector3{0, 96, -96}), offset(1), "loose padding");

    // Claw: members 1-4 bend by 1.0, 5-8 by 1.1, 9-12 by 1.21.
    order.ships->numShips = 0;
    order.paddingMode = 0;
    fleet(10, 10.0f);
    order.formationType = CLAW_FORMATION;
    formationPositionsCompute(&order);
    // With ten ships member 9 is third on the first arm: 30 + 33 + 36.3 = 99.3 forward, and a
    // plain 3 x 30 = 90 up.
    EXPECT_NEAR(30.0f + 33.0f + 30.0f * 1.21f, offset(9).z, 1e-3f);
    EXPECT_NEAR(90.0f, offset(9).x, 1e-3f);
}

TEST_F(FormationTest, SensorsAndTargetDronesUseFixedSizesWithoutPaddingScale)
{
    // A radius of 100 must give a gap of 200. The ships' own size of 5 would give only (5 + 5) x
    // 1.5 = 15 in the arm shapes, so the two rules cannot be confused.
    ProximitySensorStatics sensor = {100.0f};
    // Every gap is twice the leader's search radius.
    const std::pair<int32_t, Vector3> secondMember[] = {
        {DELTA_FORMATION, {0, -200, -200}}, {BROAD_FORMATION, {0, -200, 0}}, {DELTA3D_FORMATION, {200, -200, 0}},
        {CLAW_FORMATION, {200, -200, 200}}, {WALL_FORMATION, {-200, 0, 0}},
    };
    for (const auto& [type, expected] : secondMember) {
        order.ships->numShips = 0;
        for (int i = 0; i < 3; ++i) {
            add(5.0f, {0, 0, 0}, ProximitySensor);
            statics.back()->typeStaticData = &sensor;
        }
        order.formationType = type;
        formationPositionsCompute(&order);
        // Member 1 sits 200 to the right in all five shapes, so the table lists only member 2,
        // where the shapes differ.
        EXPECT_NEAR(200.0f, offset(1).y, 1e-3f) << type;
        EXPECT_OFFSET(expected, offset(2), "sensors in type " << type);
    }
    order.ships->numShips = 0;
    fleet(3, 5.0f, TargetDrone);
    order.formationType = WALL_FORMATION;
    formationPositionsCompute(&order);
    // The wall uses a fixed spacing of 2000 for target drones, whatever their size.
    EXPECT_OFFSET((Vector3{0, 2000, 0}), offset(1), "target drone wall");
    order.formationType = DELTA_FORMATION;
    formationPositionsCompute(&order);
    // In a delta their size counts again: (5 + 5) x 1.5 = 15.
    EXPECT_OFFSET((Vector3{0, 15, -15}), offset(1), "target drones fly padded outside a wall");
}

TEST_F(FormationTest, SphereRingTables)
{
    FormationSphereTable* tables = formationSphereTablesBuild();
    const int32_t capacities[] = {7, 13, 21, 31, 45, 61};
    for (int32_t k = 0; k < 6; ++k) {
        EXPECT_EQ(capacities[k], tables[k].capacity) << k;
        EXPECT_EQ(k + 1, tables[k].ringCount);
    }
    EXPECT_EQ(3285, tables[49].capacity);
    // Table 2 has 5 + 8 + 5 = 18 places on its rings. With the two poles and the ship at the
    // centre that makes the capacity of 21 checked above.
    EXPECT_EQ(5, tables[2].rings[0].shipsOnRing);
    EXPECT_EQ(8, tables[2].rings[1].shipsOnRing);
    EXPECT_EQ(5, tables[2].rings[2].shipsOnRing);
    formationSphereTablesFree(tables);
}

TEST_F(FormationTest, SphereRadiusByCentreSizeAndRingCountWithinItsClamps)
{
    struct Case {
        float centreSize;
        int32_t count;
        float radius;
    };
    // The radius is the centre's size x 4 x the number of rings, counted as at least two, and is
    // then kept between 500 and 3500. A centre of 100 with three rings gives 1200. A centre of 700
    // has one ring but counts two, so 5600 is cut to 3500.
    const Case cases[] = {
        {10.0f, 3, 500.0f},           // 10 x 4 x max(1, 2) under the minimum
        {100.0f, 20, 1200.0f},        // 20 slots: table 2, three rings
        {200.0f, 8, 1600.0f},         // 8 slots: table 1, two rings
        {700.0f, 3, 3500.0f},         // big centre: 700 x 4 x 2, over the maximum
    };
    order.formationType = SPHERE_FORMATION;
    for (const Case& c : cases) {
        order.ships->numShips = 0;
        add(c.centreSize);
        fleet(c.count - 1, 10.0f);
        formationPositionsCompute(&order);
        // Members 1 and 2 take the poles before any ring place is used. The stored direction is
        // the offset brought to length one, so it points away from the centre.
        EXPECT_OFFSET((Vector3{0, 0, c.radius}), offset(1), "north pole of centre " << c.centreSize);
        EXPECT_OFFSET((Vector3{0, 0, -c.radius}), offset(2), "south pole of centre " << c.centreSize);
        EXPECT_OFFSET((Vector3{0, 0, -1}), order.ships->ship[2]->formationDirection, "south direction");
    }
    // The first ring of table 0 (four places at elevation 0) for members 3-6.
    order.ships->numShips = 0;
    // Seven ships fill table 0 exactly: the leader in the centre, two on the poles and four on the
    // ring, a quarter turn apart.
    fleet(7, 10.0f);
    formationPositionsCompute(&order);
    EXPECT_OFFSET((Vector3{500, 0, 0}), offset(3), "ring place 1");
    EXPECT_OFFSET((Vector3{0, 500, 0}), offset(4), "ring place 2");
    EXPECT_OFFSET((Vector3{-500, 0, 0}), offset(5), "ring place 3");
    EXPECT_OFFSET((Vector3{0, -500, 0}), offset(6), "ring place 4");
}

TEST_F(FormationTest, SphereAroundAGuardedShipGivesTheLeaderASlot)
{
    Ship* charge = add(10.0f);
    // The add helper has also put the charge into the order. It is taken out again because the
    // guarded ship is the centre of the sphere and not a member.
    order.ships->numShips = 0;
    fleet(2, 10.0f);
    order.formationType = SPHERE_FORMATION;
    order.flags = ORDERFLAG_PROTECT;
    order.protectList = selListOfOne(charge);
    formationPositionsCompute(&order);
    // With the charge at the centre every member moves up one slot, so the leader takes the north
    // pole that member 1 has otherwise.
    EXPECT_OFFSET((Vector3{0, 0, 500}), offset(0), "leader on the north pole");
    EXPECT_OFFSET((Vector3{0, 0, -500}), offset(1), "member on the south pole");
    // An empty charge list centres the sphere on the leader instead.
    order.protectList->numShips = 0;
    formationPositionsCompute(&order);
    EXPECT_OFFSET((Vector3{0, 0, 0}), offset(0), "leader at the centre");
    // The fixture's TearDown releases only the order's own ship list, so the test frees this one
    // itself.
    memRelease(order.protectList);
}

TEST_F(FormationTest, SortingKeepsTheBiggestShipOrACloakGeneratorLeading)
{
    // Sizes far apart: only the sorted first ship is tried as leader.
    add(10.0f, {0, 0, 0});
    add(10.0f, {0, 0, 100});
    Ship* mothership = add(500.0f, {0, 0, 5000}, Mothership);
    add(10.0f, {0, 0, 50});
    formationOrderInit(&order, DELTA_FORMATION, 1);
    // The mothership was added third and stands 5000 away from the others, so only its size can
    // have brought it to the front.
    EXPECT_EQ(mothership, order.ships->ship[0]);
    EXPECT_EQ(1, order.sortedBySize);

    order.ships->numShips = 0;
    add(500.0f, {0, 0, 0}, Mothership);
    Ship* cloak = add(50.0f, {0, 0, 0}, CloakGenerator);
    add(10.0f, {0, 0, 0});
    formationOrderInit(&order, WALL_FORMATION, 1);
    // The generator leads with size 50 against the mothership's 500, so its type is ranked ahead
    // of size.
    EXPECT_EQ(cloak, order.ships->ship[0]);
}

TEST_F(FormationTest, NearlyEqualShipsTryEveryLeaderAndMembersTakeTheirNearestSlots)
{
    // Four ships of size 10 standing exactly on a delta led by L; the ship at
    // (0, 30, -30) is nearest the centroid and sorts first, but L leads the
    // arrangement without error.
    add(10.0f, {0, 60, -60});
    add(10.0f, {0, 30, -30});
    Ship* leader = add(10.0f, {0, 0, 0});
    add(10.0f, {0, -30, -30});
    const std::vector<Ship*> before = list();
    formationOrderInit(&order, DELTA_FORMATION, 1);
    // The rotations are the identity, so places relative to the leader can be read as offsets. The
    // ship at (0, 30, -30) takes slot 1, the one at (0, -30, -30) slot 2 and the one at (0, 60,
    // -60) slot 3, each standing exactly on its slot.
    EXPECT_EQ((std::vector<Ship*>{leader, before[1], before[3], before[0]}), list());
    EXPECT_EQ(0.0f, formationError(&order));

    // One ship a little smaller than 0.7 of the others: the sorted first
    // leads, though another leader would fit better.
    order.ships->numShips = 0;
    Ship* big = add(10.0f, {0, 30, -30});
    add(10.0f, {0, 0, 0});
    add(6.0f, {0, -30, -30});
    // The size ratio is 6 / 10 = 0.6, which rules out trying other leaders, although the ship at
    // the origin would lead this delta without error.
    formationOrderInit(&order, DELTA_FORMATION, 1);
    EXPECT_EQ(big, order.ships->ship[0]);
}

TEST_F(FormationTest, CustomFormationKeepsThePresentPlacesAroundTheCentralShip)
{
    add(10.0f, {100, 0, 0});
    Ship* central = add(10.0f, {0, 0, 10});
    add(10.0f, {-100, 0, 0});
    add(10.0f, {0, 50, 0});
    // A leader turned a quarter about its heading: up is world y, right is -x.
    central->rotation = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    order.formationType = CUSTOM_FORMATION;
    formationPositionsCompute(&order);
    // The computation moves the central ship to the front, and the other three keep their order
    // behind it.
    ASSERT_EQ(central, order.ships->ship[0]);
    // Seen from the central ship this one is at (100, 0, -10). Right is -x, so 100 becomes -100 on
    // the right axis; up is y, which gives 0, and forward stays -10.
    EXPECT_OFFSET((Vector3{0, -100, -10}), offset(1), "the ship at +x sits to the left");
    EXPECT_OFFSET((Vector3{0, 100, -10}), offset(2), "the ship at -x sits to the right");
    EXPECT_OFFSET((Vector3{50, 0, -10}), offset(3), "the ship at +y sits above");
    EXPECT_EQ(0.0f, formationError(&order));
}

TEST_F(FormationTest, LeavingMovesTheShipsOfTheSameArmUp)
{
    struct Case {
        int32_t type;
        int32_t count;
        int32_t removed;
        std::vector<int> after; // original indices
    };
    // The gap is closed along the arm first, and the last ship of the list then fills the place
    // left at the arm's end. Removing 1 from a broad of six moves 3 to slot 1 and 5 to slot 3. In
    // a delta3d of nine the arms are four apart, so 5 moves to slot 1 and the last ship, 8, to
    // slot 5. Walls and spheres have no arms, so the last ship goes straight into the gap, as it
    // does when the leader leaves.
    const Case cases[] = {
        {DELTA_FORMATION, 6, 2, {0, 1, 4, 3, 5}},
        {BROAD_FORMATION, 6, 1, {0, 3, 2, 5, 4}},
        {DELTA_FORMATION, 5, 3, {0, 1, 2, 4}},
        {DELTA_FORMATION, 2, 1, {0}},
        {DELTA3D_FORMATION, 9, 1, {0, 5, 2, 3, 4, 8, 6, 7}},
        {CLAW_FORMATION, 4, 2, {0, 1, 3}},
        {WALL_FORMATION, 5, 1, {0, 4, 2, 3}},
        {SPHERE_FORMATION, 4, 0, {3, 1, 2}},
        {DELTA_FORMATION, 5, 0, {4, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        order.ships->numShips = 0;
        fleet(c.count, 10.0f);
        order.formationType = c.type;
        const std::vector<Ship*> before = list();
        // The return value is the index the ship had before the list was rearranged.
        EXPECT_EQ(c.removed, formationShipRemove(&order, before[size_t(c.removed)])) << c.type;
        std::vector<Ship*> expected;
        for (int index : c.after) {
            expected.push_back(before[size_t(index)]);
        }
        EXPECT_EQ(expected, list()) << "type " << c.type << " removing " << c.removed;
    }
    // The first ship ever added belongs to the first case and is no longer in the list, so it
    // counts as not found.
    EXPECT_EQ(-1, formationShipRemove(&order, ships.front().get()));
}

TEST_F(FormationTest, TravelSpeedIsTheSlowestMembersTimesTheSpeedScale)
{
    fleet(3, 10.0f);
    // Statics are stored in the order of adding, so this slows member 1 alone. With the starting
    // scale the fleet travels at 40 x 0.7 = 28, although the leader could do 100.
    statics[1]->maxvelocity = 40.0f;
    formationOrderInit(&order, BROAD_FORMATION, 1);
    EXPECT_EQ(FORMATION_TRAVELVEL_MINSCALE, order.speedScale);
    EXPECT_FLOAT_EQ(40.0f * 0.7f, order.travelSpeed);
    order.speedScale = 1.0f;
    // The travel speed is a stored result, so a new scale takes effect only through this call.
    formationSpeedUpdate(&order);
    EXPECT_FLOAT_EQ(40.0f, order.travelSpeed);
}

TEST_F(FormationTest, HeadingLockFreezesTheLeadersOrientation)
{
    Ship* leader = add(10.0f);
    leader->rotation = {0, 1, 0, 1, 0, 0, 0, 0, -1};
    formationHeadingLock(&order, 1);
    EXPECT_EQ(1, order.headingLocked);
    const Matrix3& m = order.lockedOrientation;
    EXPECT_EQ((std::vector<float>{0, 1, 0, 1, 0, 0, 0, 0, 1}),
              (std::vector<float>{m.m11, m.m21, m.m31, m.m12, m.m22, m.m32, m.m13, m.m23, m.m33}));
    leader->rotation = identity;
    EXPECT_EQ(1.0f, order.lockedOrientation.m33) << "the lock keeps the frozen orientation";
    formationHeadingUnlock(&order);
    EXPECT_EQ(0, order.headingLocked);
}

TEST(FormationNames, KeywordsNiceNamesAndTheTweakParser)
{
    EXPECT_STREQ("DELTA3D_FORMATION", formationTypeName(DELTA3D_FORMATION));
    EXPECT_STREQ("NO_FORMATION", formationTypeName(NO_FORMATION));
    // Numbers without a name, above or below the range, give null, so a caller has to check before
    // printing.
    EXPECT_EQ(nullptr, formationTypeName(9));
    EXPECT_EQ(nullptr, formationTypeName(-1));
    // Keywords match whatever their case, and an unknown one gives -1, which is no formation type.
    EXPECT_EQ(CLAW_FORMATION, formationTypeFromName("claw_formation"));
    EXPECT_EQ(-1, formationTypeFromName("PICKET_FORMATION"));
    EXPECT_EQ(nullptr, formationNiceName(NO_FORMATION));

    // The starting value 99 is neither a formation nor the failure value, so a parser that left
    // the destination alone would be noticed. The second call shows that an unknown keyword
    // replaces an earlier good value with -1.
    int32_t type = 99;
    char value[] = "SPHERE_FORMATION";
    tweakReadFormation(nullptr, value, &type, sizeof type);
    EXPECT_EQ(SPHERE_FORMATION, type);
    char unknown[] = "STAR_FORMATION";
    tweakReadFormation(nullptr, unknown, &type, sizeof type);
    EXPECT_EQ(-1, type);
}

} // namespace

namespace {

// The move vote: one vote per call; the highest count wins, the first entry
// to reach it on ties; votes beyond the room are dropped.
TEST_F(FormationTest, TheVoteTableCountsOrdersAndKeepsTheFirstOnTies)
{
    // The orders stay empty because the votes are told apart by address alone.
    GroupOrder orders[3] = {};
    struct Case {
        const char* name;
        int32_t capacity;
        std::vector<int> votes;
        int winner; // -1: none
    };
    // In the tie order 0 is the first to reach two votes, yet order 2 wins, because its entry was
    // made first. With room for one entry the three votes for order 1 are lost, and order 0 wins
    // with a single vote.
    const Case cases[] = {
        {"no votes", 2, {}, -1},
        {"most votes", 3, {0, 1, 1, 2}, 1},
        {"a tie goes to the first entry", 3, {2, 0, 0, 2}, 2},
        {"a new order beyond the room is dropped", 1, {0, 1, 1, 1}, 0},
    };
    for (const Case& c : cases) {
        FormationVoteTable table;
        formationVoteInit(&table, c.capacity);
        for (int vote : c.votes) {
            formationVoteAdd(&table, &orders[vote]);
        }
        EXPECT_EQ(c.winner < 0 ? nullptr : &orders[c.winner], formationVoteWinner(&table)) << c.name;
        formationVoteFree(&table);
        // Freeing also clears the pointer, so a table that has been freed can be recognised.
        EXPECT_EQ(nullptr, table.entries);
    }
}

} // namespace
