// Flight manoeuvres: picks and tests by weight with their exact draws, the
// keyword lines and the statics' Default column, the rotation and stop
// helpers, and every manoeuvre flown on a free ship with real physics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "../support/stream_draws.h"
#include "../support/test_universe.h"
#include "../support/tweak_kept.h"
#include "core/mem.h"
#include "core/rng.h"
#include "orders/flightman.h"
#include "orders/tactics.h"
#include "shiptypes/fighter.h"
#include "universe/aitrack.h"
#include "universe/phys.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

// Follows a manoeuvre from its weighted choice to the end of its flight. The list tests build
// weight tables with listOf and peek at the random stream before each call, so they check both the
// exact result and the number of draws taken. The flying tests share the FreeShip fixture: reset
// puts one ship into a known state, flightmanBegin starts a manoeuvre, and tick steps it and
// integrates physics until the step reports the end. Several of them read the manoeuvre's data
// block by byte offset and so depend on its layout. The last test compares loaded fighter statics
// with their Default column.
constexpr float PI = 3.14159265f;

// Fills the running sums and the total along with the weights, since picks need all three to
// agree. Missing weights are zero: {10, 0, 0, 0, 0, 0, 5} gives sums of 10 for the first six
// entries, then 15, and a total of 15. More weights than FLIGHTMAN_LIST_ENTRIES would be written
// past the array.
FlightmanList listOf(std::vector<int32_t> weights)
{
    FlightmanList list{};
    int32_t sum = 0;
    for (size_t j = 0; j < weights.size(); ++j) {
        list.probability[j] = weights[j];
    }
    for (int32_t j = 0; j < FLIGHTMAN_LIST_ENTRIES; ++j) {
        sum += list.probability[j];
        list.cumulative[j] = sum;
    }
    list.total = sum;
    return list;
}

TEST(FlightmanPick, AWeightedDrawFromTheSituationsListWithOneDrawPerNonEmptyList)
{
    // The member pointer names the list that the situation reads. The field first is the manoeuvre
    // number of entry 0, and later entries count up from it, so entry 6 stands for first + 6.
    struct Case {
        int32_t kind;
        FlightmanList FlightmanProbs::*list;
        int32_t first;
    };
    const Case cases[] = {
        {FLIGHTMAN_EVASIVE_FRONT, &FlightmanProbs::evasiveFront, FLIGHTMAN_ROLLAWAY},
        {FLIGHTMAN_EVASIVE_BEHIND, &FlightmanProbs::evasiveBehind, FLIGHTMAN_ROLLAWAY},
        {FLIGHTMAN_EVASIVE_PURE, &FlightmanProbs::evasivePure, FLIGHTMAN_ROLLAWAY},
        {FLIGHTMAN_TURNAROUND, &FlightmanProbs::turnaround, FLIGHTMAN_NOTHING},
        {FLIGHTMAN_AIP, &FlightmanProbs::aip, 8},
    };
    // A fixed seed makes the draws repeatable, so the frequency check below cannot fail by chance
    // from one run to the next.
    rngStreamReset(10);
    for (const Case& c : cases) {
        FlightmanProbs probs{};
        // Only entries 0 and 6 have weight, out of a total of 15: r from 0 to 9 picks entry 0 and
        // r from 10 to 14 picks entry 6.
        probs.*c.list = listOf({10, 0, 0, 0, 0, 0, 5});
        int32_t firsts = 0;
        StreamDraws draws;
        for (int i = 0; i < 300; ++i) {
            // Looks at the value this pick is about to draw without taking it, so the expected
            // manoeuvre is known exactly and not just on average.
            const uint32_t r = draws.peek(i) % 15u;
            const int32_t picked = flightmanPick(&probs, c.kind);
            EXPECT_EQ(r < 10 ? c.first : c.first + 6, picked) << c.kind;
            firsts += picked == c.first ? 1 : 0;
        }
        EXPECT_EQ(300, draws.count());
        // 300 x 10/15 = 200 are expected with a standard deviation of about 8, so 30 either way is
        // a wide margin.
        EXPECT_NEAR(200, firsts, 30) << "chance 10/15";

        // A test of one entry: 1 when r < its weight.
        draws.mark();
        // The single test compares r with the entry's own weight and not with the running sums:
        // entry 6 passes for r below 5, although a pick would choose it for r from 10 up.
        for (int i = 0; i < 20; ++i) {
            const uint32_t r = draws.peek(i) % 15u;
            EXPECT_EQ(r < 5 ? 1 : 0, flightmanProbTest(&probs, c.kind, c.first + 6));
        }
        EXPECT_EQ(20, draws.count());
        draws.mark();
        // An entry of weight 0 in a list that has a total still costs its draw, so the stream
        // moves on equally whichever entry is tested.
        EXPECT_EQ(0, flightmanProbTest(&probs, c.kind, c.first + 1)) << "weight 0";
        EXPECT_EQ(1, draws.count());

        // An empty list draws nothing.
        probs.*c.list = listOf({0, 0, 0, 0, 0, 0, 0});
        draws.mark();
        EXPECT_EQ(FLIGHTMAN_NOTHING, flightmanPick(&probs, c.kind));
        EXPECT_EQ(0, flightmanProbTest(&probs, c.kind, c.first));
        EXPECT_EQ(0, draws.count());
    }
    StreamDraws draws;
    FlightmanProbs full{};
    // The turnaround list has weight, yet the situations 0, 6 and 7 and a null record all give the
    // empty answer. None of them may touch the stream, or a rejected call would shift every later
    // random result.
    full.turnaround = listOf({1, 1, 1, 1, 1, 1, 1});
    EXPECT_EQ(FLIGHTMAN_NOTHING, flightmanPick(&full, 0)) << "unknown situation";
    EXPECT_EQ(FLIGHTMAN_NOTHING, flightmanPick(&full, 6));
    EXPECT_EQ(FLIGHTMAN_NOTHING, flightmanPick(nullptr, FLIGHTMAN_TURNAROUND)) << "no record";
    EXPECT_EQ(0, flightmanProbTest(&full, 7, FLIGHTMAN_NOTHING));
    EXPECT_EQ(0, draws.count());
}

TEST(FlightmanKeywords, LinesFillOneListOfOneTacticsAndColumn)
{
    struct Case {
        const char* line;
        int32_t tactics;
        int32_t column;
        std::vector<int32_t> weights; // empty: the line is ignored
    };
    // The numbers form one comma-separated word. "5 6 7" therefore sets only the first weight and
    // leaves the other six at the 3 they started with, "1,2" sets two, and the ? in "4,?,9" reads
    // as 0. The rows without weights cover unknown words, a missing list, overlong words and an
    // overlong list; their -1 is not used as an index, because the loop goes on to the next case
    // first.
    const Case cases[] = {
        {"Evasive Default 0,20,20,20,20,20,0", 0, 9, {0, 20, 20, 20, 20, 20, 0}},
        {"Neutral CLASS_Fighter 5 6 7", 1, CLASS_Fighter, {5, 3, 3, 3, 3, 3, 3}},
        {"Aggressive CLASS_Frigate 1,2", 2, CLASS_Frigate, {1, 2, 3, 3, 3, 3, 3}},
        {"Aggressive\tCLASS_Frigate\t4,?,9", 2, CLASS_Frigate, {4, 0, 9, 3, 3, 3, 3}},
        {"Sneaky Default 1,1,1,1,1,1,1", -1, 0, {}},
        {"Evasive CLASS_Nothing 1,1,1,1,1,1,1", -1, 0, {}},
        {"Evasive Default", -1, 0, {}},
        {"Evasive DefaultDefaultDefaultDefaultDefaultDefaultDefaultDefaultDefault 1", -1, 0, {}},
        {"Evasive Default 1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1", -1, 0, {}},
        {"EvasiveEvasiveEvasiveEvasiveEvasiveEvasive Default 1", -1, 0, {}},
    };
    for (const Case& c : cases) {
        // Static storage outlives the iteration, so the table is cleared and refilled for every
        // case; otherwise the weights of one line would leak into the next.
        static FlightmanProbTable table;
        std::memset(&table, 0, sizeof table);
        for (auto& row : table) {
            for (FlightmanProbs& probs : row) {
                probs.evasivePure = listOf({3, 3, 3, 3, 3, 3, 3});
            }
        }
        static FlightmanProbTable before;
        // The snapshot is taken after the filling with 3s, so it shows both that an ignored line
        // changed nothing and that a good line left the other columns alone.
        std::memcpy(&before, &table, sizeof table);
        // The handler takes a writable text, so the line is copied out of its literal first.
        std::string text = c.line;
        flightmanEvasivePure(nullptr, text.data(), &table, sizeof table);
        if (c.weights.empty()) {
            EXPECT_EQ(0, std::memcmp(&before, &table, sizeof table)) << c.line;
            continue;
        }
        const FlightmanList& list = table[c.tactics][c.column].evasivePure;
        const FlightmanList expected = listOf(c.weights);
        // Comparing the whole list also covers the running sums and the total, which have to be
        // rebuilt when the line changes only some of the weights.
        EXPECT_EQ(0, std::memcmp(&expected, &list, sizeof list)) << c.line;
        for (int32_t column = 0; column < FLIGHTMAN_PROB_COLUMNS; ++column) {
            if (column != c.column) {
                EXPECT_EQ(0, std::memcmp(&before[c.tactics][column], &table[c.tactics][column], sizeof(FlightmanProbs)))
                    << c.line << " changed column " << column;
            }
        }
    }
    static FlightmanProbTable table;
    std::string line = "Neutral Default 1,2,3,4,5,6,7";
    // The size is one byte less than the table. The table is a fresh static and so all zero, which
    // makes a total of 0 at tactics 1 and column 9 proof that nothing was written.
    flightmanTurnaround(nullptr, line.data(), &table, sizeof table - 1);
    EXPECT_EQ(0, table[1][9].turnaround.total) << "a destination too small is left alone";
}

TEST(FlightmanKeywords, TheNextTokenStopsAtTheEndOrALineFeed)
{
    // From the 1 of 12 the function skips the word and the blanks and lands on the 3 of 34. From
    // there it meets the line feed and gives null, although 56 follows. Blanks with nothing behind
    // them also give null, not a pointer to an empty word.
    char text[] = "12 \t 34\n56";
    char* next = flightmanTokenNext(text);
    ASSERT_NE(nullptr, next);
    EXPECT_EQ('3', *next);
    EXPECT_EQ(nullptr, flightmanTokenNext(next)) << "a line feed ends the text";
    char last[] = "7";
    EXPECT_EQ(nullptr, flightmanTokenNext(last));
    char trailing[] = "7   ";
    EXPECT_EQ(nullptr, flightmanTokenNext(trailing));
}

// A free interceptor far from everything, flown with real physics.
class FreeShip : public TestUniverseFixture {
protected:
    // Covers the manoeuvre tweak table for the fixture's lifetime. SlalomWaypointsStopAtFifteen
    // writes into that table and does not put the old value back itself.
    TweakTableKept kept{flightmanTweakTable};
    Ship* ship = nullptr;
    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        ship = contents.ships[3];
        reset();
    }
    // The ship at rest far out, heading +x with up +z.
    void reset()
    {
        // Ends a running manoeuvre before the state is overwritten, so a test may call reset
        // between two flights or in the middle of one.
        flightmanEnd(ship);
        ship->manoeuvreSide = 0;
        ship->enginesOff = 0;
        ship->position = {0.0f, 0.0f, -40000.0f};
        const Vector3 heading = {1.0f, 0.0f, 0.0f};
        const Vector3 up = {0.0f, 0.0f, 1.0f};
        aitrackSetOrientation(ship, &heading, &up);
        ship->velocity = {0.0f, 0.0f, 0.0f};
        ship->rotationSpeed = {0.0f, 0.0f, 0.0f};
        // So much fuel that running dry does not decide how long a manoeuvre lasts.
        ship->fuel = 1.0e9f;
        universe.time = 10.0f;
    }
    void TearDown() override
    {
        flightmanEnd(ship);
        TestUniverseFixture::TearDown();
    }
    // One tick: a manoeuvre step, then physics; 1 when the manoeuvre is over.
    int32_t tick()
    {
        // The universe tick is not run here, so the clock and the frame number are moved on by
        // hand before the step that may read them.
        universe.time += universe.step;
        universe.frame++;
        const int32_t done = flightmanExecute(ship);
        // Physics also runs on the tick in which the manoeuvre ends, so the ship's motion has no
        // gap there.
        physIntegrateShip(ship, universe.step);
        return done;
    }
    // Ticks until the manoeuvre is over; the ticks it took, or -1 past limit.
    int fly(int limit)
    {
        // Counting starts at 1, so a manoeuvre that is over at its first step gives 1 and the
        // callers can test for a result above 0.
        for (int ticks = 1; ticks <= limit; ++ticks) {
            if (tick() != 0) {
                return ticks;
            }
        }
        return -1;
    }
    // The third column of the rotation is the forward axis; the barrel roll test reads the first
    // column as up.
    Vector3 heading() const { return {ship->rotation.m13, ship->rotation.m23, ship->rotation.m33}; }
};

TEST_F(FreeShip, EveryManoeuvreIsFlownToItsEndAndFreesItsBlock)
{
    const int32_t numbers[] = {FLIGHTMAN_NOTHING,   FLIGHTMAN_FLIPTURN,      FLIGHTMAN_HARDBANK,  FLIGHTMAN_IMMELMAN,
                               FLIGHTMAN_SPLITS,    FLIGHTMAN_SPINROLL,      FLIGHTMAN_FLATSPIN,  FLIGHTMAN_BARRELROLL,
                               FLIGHTMAN_WHIPSTRAFE, FLIGHTMAN_LOOP,         FLIGHTMAN_HALFROLLUP, FLIGHTMAN_DOUBLEROLL,
                               FLIGHTMAN_HALFROLL,  FLIGHTMAN_ROLLAWAY,      FLIGHTMAN_SOFTBANK,  FLIGHTMAN_SPLITSEVASIVE,
                               FLIGHTMAN_SLALOM,    FLIGHTMAN_SIDESTEP,      FLIGHTMAN_LOYOYO,    FLIGHTMAN_HIYOYO,
                               FLIGHTMAN_SANDWICH};
    for (int32_t number : numbers) {
        reset();
        ship->firing = 0;
        // The argument -1 leaves the variant to the manoeuvre where it has one. A target is passed
        // to all of them so that those needing one, such as the sandwich, have it.
        flightmanBegin(ship, number, -1, contents.ships[TEST_SHIPS_PER_PLAYER + 3]);
        EXPECT_EQ(number, ship->flightmanNumber);
        EXPECT_EQ(1, ship->firing) << "marked firing";
        if (number != FLIGHTMAN_NOTHING) {
            ASSERT_NE(nullptr, ship->flightmanData) << number;
            // Each data block begins with its own size as a 32-bit integer, which can be read
            // without knowing the type of the block.
            int32_t size = 0;
            std::memcpy(&size, ship->flightmanData, sizeof size);
            EXPECT_GE(size, 8) << number;
        }
        const int ticks = fly(60 * 16);
        EXPECT_GT(ticks, 0) << "manoeuvre " << number << " never ended";
        // No flightmanEnd is called between the flight and these checks, so the step that reported
        // the end must itself have released the block and cleared the number.
        EXPECT_EQ(nullptr, ship->flightmanData) << number;
        EXPECT_EQ(0, ship->flightmanNumber) << number;
    }
}

TEST_F(FreeShip, NumbersWithoutOperationsEndAtTheirFirstStep)
{
    for (int32_t number : {0, 8, 22, 24, 25, 26, -3}) {
        StreamDraws draws;
        flightmanBegin(ship, number, -1);
        EXPECT_EQ(nullptr, ship->flightmanData);
        EXPECT_EQ(0, draws.count()) << "no init, no draw";
        // The first step reports the end and clears the number, so a caller that waits for a
        // manoeuvre to finish does not wait on one that has nothing to do.
        EXPECT_EQ(1, flightmanExecute(ship)) << number;
        EXPECT_EQ(0, ship->flightmanNumber);
    }
    EXPECT_EQ(1, flightmanExecute(ship)) << "nothing running: over";
}

TEST_F(FreeShip, ArgumentsDrawOnlyWhenNegativeAndTheFlatSpinOnceMore)
{
    struct Case {
        int32_t number;
        int32_t argument;
        int draws;
    };
    // A negative argument, -5 as well as -1, costs one draw in manoeuvres that choose a variant.
    // The loop and the whip strafe take none even then. The flat spin draws once more for its
    // angle: 2 draws with -1, and still 1 when the argument is given.
    const Case cases[] = {
        {FLIGHTMAN_BARRELROLL, -1, 1}, {FLIGHTMAN_BARRELROLL, 1, 0}, {FLIGHTMAN_FLATSPIN, -1, 2},
        {FLIGHTMAN_FLATSPIN, 0, 1},    {FLIGHTMAN_LOOP, -1, 0},      {FLIGHTMAN_WHIPSTRAFE, -1, 0},
        {FLIGHTMAN_SLALOM, -1, 1},     {FLIGHTMAN_SIDESTEP, -5, 1},  {FLIGHTMAN_LOYOYO, -1, 0},
        {FLIGHTMAN_NOTHING, -1, 0},
    };
    for (const Case& c : cases) {
        StreamDraws draws;
        flightmanBegin(ship, c.number, c.argument);
        EXPECT_EQ(c.draws, draws.count()) << c.number << " with " << c.argument;
        flightmanEnd(ship);
    }
}

TEST_F(FreeShip, ABeginDuringAManoeuvreFreesItKeepsTheFlagsAndLosesCopying)
{
    flightmanBegin(ship, FLIGHTMAN_LOOP, 0);
    // These three values differ from those of a fresh begin, so the checks can tell what the
    // second begin keeps from what it resets. The flags survive it and go only when flightmanEnd
    // is called below.
    ship->flightmanFlags = 0x5;
    ship->flightmanCopying = 1;
    ship->flightmanState = 3;
    flightmanBegin(ship, FLIGHTMAN_BARRELROLL, 0);
    EXPECT_EQ(FLIGHTMAN_BARRELROLL, ship->flightmanNumber);
    EXPECT_EQ(0x5, ship->flightmanFlags);
    EXPECT_EQ(0, ship->flightmanCopying);
    EXPECT_EQ(0, ship->flightmanState);
    flightmanEnd(ship);
    EXPECT_EQ(0, ship->flightmanFlags);
}

TEST_F(FreeShip, ABarrelRollTurnsOnceRoundAndARollingShipFinishesSooner)
{
    flightmanBegin(ship, FLIGHTMAN_BARRELROLL, 0);
    const Vector3 up = {ship->rotation.m11, ship->rotation.m21, ship->rotation.m31};
    const int atRest = fly(30 * 16);
    ASSERT_GT(atRest, 0);
    EXPECT_GT(ship->rotationSpeed.z, 0.0f) << "a right roll";
    // Turned through at least a full roll: the up axis has come round again.
    const Vector3 nowUp = {ship->rotation.m11, ship->rotation.m21, ship->rotation.m31};
    // A dot product above 0.5 puts the up axis within 60 degrees of where it began, which leaves
    // room for overshoot; a half roll would give about -1.
    EXPECT_GT(vecDot(&up, &nowUp), 0.5f);

    reset();
    // The ship already rolls at one radian a second in the direction of the manoeuvre, so the same
    // angle is covered in fewer ticks.
    ship->rotationSpeed = {0.0f, 0.0f, 1.0f};
    flightmanBegin(ship, FLIGHTMAN_BARRELROLL, 0);
    const int rolling = fly(30 * 16);
    ASSERT_GT(rolling, 0);
    EXPECT_LT(rolling, atRest);
}

TEST_F(FreeShip, RollHelpersTorqueOnlyBelowTheirCapAndStopHelpersCountTheBandAsStill)
{
    struct Case {
        float rate;
        float cap;
        bool torque;
    };
    const float strength = ship->rotStrength[ROT_ROLLRIGHT];
    // The cap is exclusive: a rate of 0.99 under a cap of 1 still gets torque, a rate of exactly 1
    // gets none. The angle is added up in all four cases, so a ship at its cap still gets to the
    // end of its roll.
    const Case cases[] = {{0.0f, 1.0f, true}, {0.99f, 1.0f, true}, {1.0f, 1.0f, false}, {1.5f, 1.0f, false}};
    for (const Case& c : cases) {
        float accumulator = 0.0f;
        ship->rotationSpeed = {0.0f, 0.0f, c.rate};
        ship->torque = {0.0f, 0.0f, 0.0f};
        EXPECT_EQ(0, flightmanRollRight(ship, &accumulator, PI, c.cap, 0.25f));
        EXPECT_FLOAT_EQ(c.rate * universe.step, accumulator) << "the rate before this tick's torque";
        EXPECT_FLOAT_EQ(c.torque ? 0.25f * strength : 0.0f, ship->torque.z) << c.rate;
    }
    // The roll is 0.01 short of its goal. At a rate of 1 a tick of a sixteenth of a second adds
    // 0.0625, which passes PI, so the helper reports the end and leaves the torque alone although
    // the rate is below the cap of 2.
    float accumulator = PI - 0.01f;
    ship->rotationSpeed = {0.0f, 0.0f, 1.0f};
    ship->torque = {0.0f, 0.0f, 0.0f};
    EXPECT_EQ(1, flightmanRollRight(ship, &accumulator, PI, 2.0f, 0.25f));
    EXPECT_EQ(0.0f, ship->torque.z) << "done: nothing applied";
    accumulator = 0.0f;
    ship->rotationSpeed = {0.0f, 0.0f, -1.0f};
    EXPECT_EQ(0, flightmanRollLeft(ship, &accumulator, PI, 2.0f, 0.25f));
    // A left roll is a negative torque about z and is scaled by the left strength, not the right
    // one.
    EXPECT_FLOAT_EQ(-0.25f * ship->rotStrength[ROT_ROLLLEFT], ship->torque.z);

    struct Stop {
        float rate;
        int32_t still;
        float torque;
    };
    const float moment = ship->statics->momentOfInertiaZ;
    // Rates up to 0.3 either way, the limit included, count as still and get no torque. Just
    // outside, the helper applies what would cancel the whole rate in one tick, rate x moment /
    // step, but no more than the strength of the opposite direction: a right roll of 0.31 is
    // braked with the left strength and a negative sign.
    const Stop stops[] = {
        {0.3f, 1, 0.0f},
        {-0.3f, 1, 0.0f},
        {0.31f, 0, -std::min(0.31f * moment / universe.step, ship->rotStrength[ROT_ROLLLEFT])},
        {-0.31f, 0, std::min(0.31f * moment / universe.step, ship->rotStrength[ROT_ROLLRIGHT])},
        {-0.01f, 1, 0.0f},
    };
    for (const Stop& s : stops) {
        ship->rotationSpeed = {0.0f, 0.0f, s.rate};
        ship->torque = {0.0f, 0.0f, 0.0f};
        EXPECT_EQ(s.still, flightmanStopRoll(ship)) << s.rate;
        EXPECT_FLOAT_EQ(s.torque, ship->torque.z) << s.rate;
    }
}

TEST_F(FreeShip, TheFlatSpinTurnsThroughOneOfFourAngles)
{
    std::set<int> angles;
    // Stops as soon as all four angles have turned up. With even odds, 40 attempts miss one of
    // them about once in 25,000 runs.
    for (int attempt = 0; attempt < 40 && angles.size() < 4; ++attempt) {
        StreamDraws draws;
        // The low two bits of the draw choose the angle, 450 + 60k degrees, so k = 3 gives 630.
        // The argument is given as 0, which makes the angle's draw the first one taken.
        const uint32_t k = draws.peek(0) & 3u;
        flightmanBegin(ship, FLIGHTMAN_FLATSPIN, 0);
        float angle = 0.0f;
        // The angle lies eight bytes into the block, in radians; 0.017453292 is one degree.
        std::memcpy(&angle, static_cast<const char*>(ship->flightmanData) + 8, sizeof angle);
        const int degrees = int(std::lround(angle / 0.017453292f));
        EXPECT_EQ(450 + 60 * int(k), degrees);
        angles.insert(degrees);
        flightmanEnd(ship);
    }
    EXPECT_EQ((std::set<int>{450, 510, 570, 630}), angles);
    ship->rotationSpeed = {0.0f, 0.0f, 0.0f};
    flightmanBegin(ship, FLIGHTMAN_FLATSPIN, 1);
    // The angle has to be read before the flight, because the block is gone once the manoeuvre
    // ends.
    float angle = 0.0f;
    std::memcpy(&angle, static_cast<const char*>(ship->flightmanData) + 8, sizeof angle);
    float turned = 0.0f;
    int ticks = 0;
    for (; ticks < 60 * 16 && ship->flightmanNumber != 0; ++ticks) {
        // Adds the rate before the tick changes it, which is how the rotation helpers count their
        // angle too. The half radian allowed below covers small differences between the two sums.
        turned += ship->rotationSpeed.x * universe.step;
        tick();
    }
    EXPECT_NE(0, ticks);
    EXPECT_EQ(0, ship->flightmanNumber);
    EXPECT_GE(turned, angle - 0.5f) << "a left flat spin through its angle";
}

TEST_F(FreeShip, TheSlalomZigzagsThroughItsLegsAndGivesUpAWaypointAfterItsTime)
{
    // Mirrors the slalom's data block. With four-byte fields it takes 4 + 4 + 15 x 12 + 4 = 192
    // bytes, the size checked below, so a change to the block's layout must be repeated here.
    struct SlalomView {
        int32_t size;
        int32_t count;
        Vector3 waypoints[15];
        float time;
    };
    // The low two bits of the argument add up to three legs to a base of two, and bit 0x100 swaps
    // the side of the first leg. So 0x102 makes four waypoints beginning at negative y, and 0x001
    // makes three beginning at positive y.
    for (int32_t argument : {0x000, 0x001, 0x102, 0x103}) {
        reset();
        flightmanBegin(ship, FLIGHTMAN_SLALOM, argument);
        SlalomView view;
        std::memcpy(&view, ship->flightmanData, sizeof view);
        EXPECT_EQ(192, view.size);
        EXPECT_EQ(2 + (argument & 3), view.count);
        // Heading +x, right = heading x up = -y: A = 1000 (h - r), B = 1000 (h + r).
        const float firstSide = (argument & 0x100) != 0 ? -1000.0f : 1000.0f;
        for (int32_t i = 0; i < view.count; ++i) {
            // The legs go out and back in turn: y runs 1000, 0, 1000, 0 while x grows by 1000 each
            // time.
            const float side = i % 2 == 0 ? firstSide : 0.0f;
            EXPECT_NEAR(1000.0f * float(i + 1), view.waypoints[i].x, 0.1f) << argument << " leg " << i;
            EXPECT_NEAR(side, view.waypoints[i].y, 0.1f) << argument << " leg " << i;
        }
    }
    reset();
    // A ship that cannot thrust gives each waypoint up after 10 seconds.
    flightmanBegin(ship, FLIGHTMAN_SLALOM, 1);
    ship->enginesOff = 1;
    const int ticks = fly(60 * 16);
    // Three waypoints x 10 seconds x 16 ticks = 480, with a tick of slack for each change of
    // waypoint.
    EXPECT_NEAR(3 * 10 * 16, ticks, 3) << "three waypoints, ten seconds each";
    reset();
    // The reset has switched the engines on again, so this is the same slalom with thrust, and it
    // must finish in fewer than those 480 ticks.
    flightmanBegin(ship, FLIGHTMAN_SLALOM, 1);
    const int flown = fly(60 * 16);
    EXPECT_GT(flown, 0);
    EXPECT_LT(flown, 3 * 10 * 16) << "reaching its waypoints, not timing out";
}

TEST_F(FreeShip, SlalomWaypointsStopAtFifteen)
{
    const TweakEntry* base = tweakTableFind(flightmanTweakTable, "SLALOM_BASEITERATIONS");
    ASSERT_NE(nullptr, base);
    // A base of 40 plus the 3 from the argument asks for 43 legs, while the block has room for
    // fifteen waypoints. The count must be limited before they are written, or they would run past
    // the end of the block.
    const int32_t many = 40;
    std::memcpy(base->variable, &many, sizeof many);
    flightmanBegin(ship, FLIGHTMAN_SLALOM, 3);
    int32_t count = 0;
    std::memcpy(&count, static_cast<const char*>(ship->flightmanData) + 4, sizeof count);
    EXPECT_EQ(15, count);
}

TEST_F(FreeShip, SandwichWaypointsLieHalfWayAt45DegreesEitherSide)
{
    Ship* target = contents.ships[TEST_SHIPS_PER_PLAYER + 3];
    // The target is 2000 ahead, so half way is 1000. Swung by 45 degrees that gives about 707
    // forward and 707 to the side, with only the sign of y depending on the ship's side.
    target->position = {ship->position.x + 2000.0f, ship->position.y, ship->position.z};
    for (uint8_t side : {uint8_t(0), uint8_t(1)}) {
        ship->manoeuvreSide = side;
        flightmanBegin(ship, FLIGHTMAN_SANDWICH, 0, target);
        Vector3 waypoint;
        // In this block the waypoint follows directly after the four-byte size.
        std::memcpy(&waypoint, static_cast<const char*>(ship->flightmanData) + 4, sizeof waypoint);
        const float sign = side == 0 ? 1.0f : -1.0f;
        EXPECT_NEAR(1000.0f * 0.70710678f, waypoint.x - ship->position.x, 0.5f);
        EXPECT_NEAR(sign * 1000.0f * 0.70710678f, waypoint.y - ship->position.y, 0.5f)
            << "the leader swings counter-clockwise, the wingman clockwise";
        EXPECT_NEAR(0.0f, waypoint.z - ship->position.z, 0.01f);
        flightmanEnd(ship);
    }
}

TEST_F(FreeShip, AWhipStrafeOfAShipAboveItsTargetPointsItsNoseDown)
{
    ship->manoeuvreSide = 1;
    flightmanBegin(ship, FLIGHTMAN_WHIPSTRAFE, 0);
    int ticks = 0;
    // Waits for the first change of state. The limit of 480 ticks turns a manoeuvre that stays in
    // state 0 into a failed check below instead of an endless loop.
    while (ship->flightmanState == 0 && ticks < 30 * 16) {
        tick();
        ++ticks;
    }
    EXPECT_EQ(1, ship->flightmanState);
    // The ship began level along +x; a heading z below -0.97 is within about 14 degrees of
    // straight down.
    EXPECT_LT(heading().z, -0.97f);
}

TEST(FighterStatics, TheSampleInterceptorsFillEveryClassFromTheirDefaultColumn)
{
    testUniverseStart();
    for (int32_t race : {R1, R2}) {
        const ShipStatics* statics = univShipStatics(LightInterceptor, race);
        ASSERT_NE(nullptr, statics->typeStaticData);
        // The type data is an untyped pointer. The cast holds because the light interceptor's
        // record is a FighterStatics; other ship types need not have one.
        const auto* record = static_cast<const FighterStatics*>(statics->typeStaticData);
        for (int32_t tactics = 0; tactics < 3; ++tactics) {
            const FlightmanProbs& fallback = record->manoeuvreProbs[tactics][FLIGHTMAN_DEFAULT_COLUMN];
            EXPECT_GT(fallback.evasivePure.total, 0) << race << " " << tactics;
            EXPECT_GT(fallback.turnaround.total, 0);
            // Stops before the Default column, so that column is not compared with itself. A class
            // without a line of its own must hold a byte for byte copy of it.
            for (int32_t column = 0; column < FLIGHTMAN_DEFAULT_COLUMN; ++column) {
                const FlightmanProbs& probs = record->manoeuvreProbs[tactics][column];
                // Fighters under Evasive are the one pair with their own line in the sample data,
                // which shows that filling in the defaults does not overwrite what was read.
                if (column == CLASS_Fighter && tactics == Evasive) {
                    EXPECT_NE(0, std::memcmp(&probs, &fallback, sizeof probs)) << "its own line";
                } else {
                    EXPECT_EQ(0, std::memcmp(&probs, &fallback, sizeof probs)) << race << " " << tactics << " "
                                                                               << column;
                }
            }
        }
    }
    testUniverseStop();
}

} // namespace
