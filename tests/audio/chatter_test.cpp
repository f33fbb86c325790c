// Battle chatter on the test universe: the weight, distance, time and place
// rolls against the draws of stream 8, the speakers' picks, the chase test,
// the loss tallies, the battle standing's strict thresholds, the lines of a
// lost ship, the slider and the script's keys.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "../support/stream_draws.h"
#include "../support/test_universe.h"
#include "audio/chatter.h"
#include "audio/soundevent.h"
#include "audio/speech.h"
#include "core/rng.h"
#include "core/tweak.h"
#include "ingame/ping.h"
#include "universe/gun.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univtick.h"

namespace {

// The tests seed and read this stream, so it must be the one chatter draws from.
constexpr int CHATTER_STREAM = 8;

// Chatter works on global tables, settings and the camera. SetUp keeps the settings and the eye
// position before changing them, and TearDown puts them back, so a test may change any event row
// without repairing it.
class Chatter : public TestUniverseFixture {
protected:
    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        settings = soundSettings;
        soundSettings.voiceChoice[1] = soundSettings.voiceChoice[2] = soundSettings.voiceChoice[3] = 1;
        speechSpeakersClear();
        chatterDefaultsSet();
        // A fixed seed makes the rolls the same on each run, so checks that depend on luck, such
        // as finding a speaker, have a steady result.
        rngStateSet(CHATTER_STREAM, 123456789u, 362436069u, 521288629u, 0u, 380116160u);
        universe.time = 100.0f;
        eyeKept = univCamera.eyeposition;
        univCamera.eyeposition = {0.0f, 0.0f, 0.0f};
        speechRequestsClear();
    }
    void TearDown() override
    {
        // The chatter state is restored before the base fixture takes the universe down.
        univCamera.eyeposition = eyeKept;
        chatterDefaultsSet();
        speechQueuesReset();
        soundSettings = settings;
        TestUniverseFixture::TearDown();
    }
    Ship* own(int index) const { return contents.ships[size_t(index)]; }
    // The ships lie player by player in one array, so the second player's start after
    // TEST_SHIPS_PER_PLAYER of the local player's.
    Ship* enemy(int index) const { return contents.ships[size_t(TEST_SHIPS_PER_PLAYER + index)]; }
    // Every roll passes: full weight and frequency, no distance falloff.
    static void everyRollPasses()
    {
        // A weight of 65536 stands for 1, as the script's 0.5 is stored as 32768. With the global
        // modifier at 256, also 1, no 15-bit roll reaches the limit. The huge distance keeps the
        // falloff next to nothing.
        batGlobalFrequencyModifier = 256;
        for (ChatterEvent& event : chatterEvents) {
            event.randomWeight = 65536;
            event.maxDistance = 1.0e12;
        }
    }
    // Gives the event numbers in the order requested, so the first element is the first line
    // chosen.
    static std::vector<uint32_t> requested()
    {
        std::vector<uint32_t> events;
        for (size_t i = 0; i < speechRequestCount(); ++i) {
            events.push_back(speechRequestGet(i)->event);
        }
        return events;
    }
    // A roll is the low 15 bits of a draw, 0 to 32767. A limit of 32768 therefore always passes
    // and 16384 passes half the time.
    static uint32_t roll(const StreamDraws& draws, int index) { return draws.peek(index) & 0x7FFF; }
    SoundSettings settings;
    Vector3 eyeKept{};
};

TEST_F(Chatter, TheDefaultWeightRollPassesBelow468AndTheDistanceRollFallsOff)
{
    Ship* ship = own(3);
    // The distance limit is 32768 scaled by what is left of the range: at 500 of 1000 it is 16384.
    // From 1000 on the line is dropped before a second draw.
    const struct {
        float distance;
        double passBelow; // of the second draw; 0: no second draw
    } cases[] = {{0.0f, 32768.0}, {500.0f, 16384.0}, {1000.0f, 0.0}, {1500.0f, 0.0}};
    for (const auto& c : cases) {
        univCamera.eyeposition = {ship->position.x + c.distance, ship->position.y, ship->position.z};
        int weightPasses = 0;
        for (int i = 0; i < 400; ++i) {
            // Marks the stream just before the call, so that the same draws can be read afterwards
            // and the expected outcome worked out from them.
            StreamDraws draws(CHATTER_STREAM);
            const size_t before = speechRequestCount();
            // A second passes between tries. The time test must not add a draw of its own, or the
            // exact counts below would not hold.
            universe.time += 1.0f;
            chatterSay(-1, STAT_Grp_InMineField, ship, 0);
            const bool weight = roll(draws, 0) < 468;
            weightPasses += weight ? 1 : 0;
            const bool distance = weight && c.passBelow > 0.0 && double(roll(draws, 1)) < c.passBelow;
            // The number of draws matters as much as the outcome: one when the weight roll fails
            // or the ship is too far away, two otherwise.
            ASSERT_EQ(weight && c.passBelow > 0.0 ? 2 : 1, draws.count()) << c.distance;
            ASSERT_EQ(distance ? 1u : 0u, speechRequestCount() - before) << c.distance;
        }
        // Makes sure the second roll was reached at all; 468 of 32768 gives some six passes in 400
        // tries.
        EXPECT_GT(weightPasses, 0) << "about 1.4 % of 400 tries";
    }
}

TEST_F(Chatter, TheTimeAndPlaceTestsThinRepeatsOut)
{
    // A reference into the global table, so chatterCanSay sees the values set here.
    ChatterEvent& event = chatterEvents[STAT_Cap_Damaged];
    const struct {
        double minWavelength, expWavelength;
        float since;
        // The limit is 32768 * (since / minWavelength) ^ expWavelength: 5 of 10 seconds gives
        // 16384, and with exponent 2 a quarter, 8192.
        double timeBelow; // -1: passes without a draw
    } cases[] = {
        {0.0, 1.0, 0.5f, -1.0},       // any time passed is enough
        {10.0, 1.0, 5.0f, 16384.0},   // half the wavelength: half the rolls
        {10.0, 2.0, 5.0f, 8192.0},    // shaped by the exponent
        {10.0, 1.0, 11.0f, -1.0},     // beyond the wavelength
        {10.0, 1.0, -50.0f, -1.0},    // said in an earlier game: the clock was reset since
    };
    for (const auto& c : cases) {
        event.minWavelength = c.minWavelength;
        event.expWavelength = c.expWavelength;
        // Set once for 50 queries, which holds only because chatterCanSay does not record the line
        // as said. A negative since puts the last time in the future.
        event.lastTime = universe.time - c.since;
        for (int i = 0; i < 50; ++i) {
            StreamDraws draws(CHATTER_STREAM);
            const int32_t said = chatterCanSay(STAT_Cap_Damaged, own(0));
            if (c.timeBelow < 0.0) {
                ASSERT_EQ(1, said);
                ASSERT_EQ(0, draws.count());
            } else {
                ASSERT_EQ(double(roll(draws, 0)) < c.timeBelow ? 1 : 0, said) << c.since;
                ASSERT_EQ(1, draws.count());
            }
        }
    }

    // Within the wavelength, the place test follows: half the proximity, half the rolls.
    event.minWavelength = 10.0;
    event.expWavelength = 1.0;
    // Exactly at the wavelength a draw is still made, unlike at 11 seconds. That is why two draws
    // are counted below.
    event.lastTime = universe.time - 10.0f; // the time roll is below 32768: always passes
    event.minRepeatProximity = 100.0;
    // The last place is 50 units from the ship along x, half of the proximity of 100, so the limit
    // for the second draw is 16384.
    event.lastPosition = {own(0)->position.x + 50.0f, own(0)->position.y, own(0)->position.z};
    for (int i = 0; i < 50; ++i) {
        StreamDraws draws(CHATTER_STREAM);
        const int32_t said = chatterCanSay(STAT_Cap_Damaged, own(0));
        ASSERT_EQ(2, draws.count());
        ASSERT_EQ(roll(draws, 1) < 16384 ? 1 : 0, said);
    }
}

TEST_F(Chatter, SpeakersArePickedInAtMostTheTriesAllowed)
{
    // None of these belongs to the local player, so every try costs a draw and fails, and the
    // count ends exactly at batMouthpieceTries.
    std::vector<Ship*> enemies = {enemy(1), enemy(2), enemy(3)};
    StreamDraws draws(CHATTER_STREAM);
    EXPECT_EQ(nullptr, chatterPickOwnShip(enemies.data(), int32_t(enemies.size())));
    EXPECT_EQ(batMouthpieceTries, draws.count());
    draws.mark();
    EXPECT_EQ(nullptr, chatterPickShipFrom(own(1), enemies.data(), 0));
    EXPECT_EQ(0, draws.count()) << "no ships, no draws";

    // One of the four ships is now the local player's. The random tries may still miss it, so null
    // is a valid answer as well.
    enemies.push_back(own(1));
    Ship* picked = chatterPickShipFrom(enemy(2), enemies.data(), int32_t(enemies.size()));
    EXPECT_TRUE(picked == nullptr || picked == enemy(2) || picked == own(1)) << "the given ship or the local player's";
    std::vector<Ship*> mine = {own(1), own(2)};
    // Every candidate qualifies here, so the first try must succeed.
    EXPECT_NE(nullptr, chatterPickOwnShip(mine.data(), 2));
}

TEST_F(Chatter, APursuerBehindThatPointsAtTheShipChasesIt)
{
    Ship* ship = own(3);
    Ship* pursuer = enemy(3);
    ship->rotation = {1, 0, 0, 0, 1, 0, 0, 0, 1}; // heading +z
    const Vector3 at = ship->position;
    // The second matrix turns the ship half round about x, which makes it head towards -z. A chase
    // needs both the place behind and the nose pointing at the ship.
    const struct {
        Vector3 offset;
        Matrix3 rotation;
        int32_t chased;
    } cases[] = {
        {{0, 0, -100}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1},   // behind, heading at the ship
        {{0, 0, -100}, {1, 0, 0, 0, -1, 0, 0, 0, -1}, 0}, // behind, heading away
        {{0, 0, 100}, {1, 0, 0, 0, -1, 0, 0, 0, -1}, 0},  // in front, heading at the ship
        {{80, 0, -100}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 0},  // behind but outside the cone
    };
    for (const auto& c : cases) {
        pursuer->position = {at.x + c.offset.x, at.y + c.offset.y, at.z + c.offset.z};
        pursuer->rotation = c.rotation;
        EXPECT_EQ(c.chased, chatterIsChased(ship, pursuer)) << c.offset.x << " " << c.offset.z;
    }
}

TEST_F(Chatter, LossesFadeWithTheSquareOfTheTimeSince)
{
    PingBattle battle{};
    Ship* frigate = enemy(8);
    // The expected amounts come from the same statics and tactics that the tally uses, so the test
    // does not depend on the balance of the ship data.
    const float power = gunShipTypeFirepower(univShipStaticsOf(frigate), frigate->tactics);
    const float value = float(univShipStaticsOf(frigate)->buildCost);
    chatterShipHitTally(frigate, &battle);
    EXPECT_FLOAT_EQ(value, battle.enemyLosses.value);
    EXPECT_FLOAT_EQ(power, battle.enemyLosses.power);
    EXPECT_FLOAT_EQ(0.0f, battle.friendlyLosses.value);
    universe.time += 2.0f;
    chatterShipHitTally(frigate, &battle);
    // After 2 seconds the old sum is divided by 2 * 2 before the new loss is added: a cost of 100
    // gives 25 + 100 = 125.
    EXPECT_FLOAT_EQ(value / 4.0f + value, battle.enemyLosses.value);
    EXPECT_FLOAT_EQ(universe.time, battle.enemyLosses.time);
    chatterShipHitTally(own(8), &battle);
    EXPECT_GT(battle.friendlyLosses.value, 0.0f) << "the local player's losses on their own side";
}

// A battle ping's record of the ships given.
struct BattleOf {
    explicit BattleOf(std::vector<Ship*> ships)
    {
        // The ship pointers follow the PingBattle header in the same memory, so the room for them
        // is added to its size. The storage must keep its size from here on, because battle points
        // into it.
        storage.resize(sizeof(PingBattle) + ships.size() * sizeof(Ship*));
        // Value initialisation zeroes the loss tallies, so they add nothing to the standing.
        battle = new (storage.data()) PingBattle{};
        battle->shipCount = int32_t(ships.size());
        battle->radius = 1000.0f;
        for (size_t i = 0; i < ships.size(); ++i) {
            battle->ships[i] = ships[i];
        }
    }
    std::vector<unsigned char> storage;
    PingBattle* battle;
    Ping ping{};
};

TEST_F(Chatter, TheStandingComparesStrictlyAndNoEnemyMeansNoStandingLine)
{
    everyRollPasses();
    batStandingFriendlyPower = batStandingEnemyPower = 0.0f; // the standing is the value ratio: 1
    batMouthpieceTries = 64;                                  // the speaker is found
    const uint32_t fair = chatterEvents[STAT_Grp_StartBattleFair].speechEvent;
    const uint32_t advantaged = chatterEvents[STAT_Grp_StartBattleAdvantaged].speechEvent;
    // One frigate on each side gives a standing of exactly 1. A winning threshold of 1 is not
    // exceeded, so the fight is fair; 0.999 is exceeded, so the side is advantaged.
    const struct {
        float winning;
        uint32_t first;
    } cases[] = {{1.0f, fair}, {0.999f, advantaged}};
    for (const auto& c : cases) {
        batBSNWinning = c.winning;
        batBSNNeutral = 0.5f;
        batBSNKickingButt = 2.0f;
        BattleOf fight({own(8), enemy(8)});
        speechRequestsClear();
        // Moves time on so that the line said in the case before does not hold this one back.
        universe.time += 10.0f;
        chatterBattleAnalyze(&fight.ping, fight.battle);
        ASSERT_FALSE(requested().empty()) << c.winning;
        // Only the first request is compared, since the analysis may ask for further lines.
        EXPECT_EQ(c.first, requested()[0]) << c.winning;
    }

    // Both ships are the local player's, so there is no enemy to compare with, even though every
    // roll would pass.
    BattleOf alone({own(8), own(3)});
    speechRequestsClear();
    universe.time += 10.0f;
    chatterBattleAnalyze(&alone.ping, alone.battle);
    EXPECT_TRUE(requested().empty()) << "a standing of -1 says nothing";
}

TEST_F(Chatter, ALostShipsLineDependsOnItsClass)
{
    everyRollPasses();
    // With every roll passing, the silence for the mothership can only come from its class and not
    // from bad luck.
    const struct {
        Ship* ship;
        uint32_t first; // 0: nothing said
    } cases[] = {
        {own(8), chatterEvents[STAT_Cap_Dies].speechEvent},              // a frigate
        {own(3), chatterEvents[STAT_Fighter_WingmanLethal].speechEvent}, // an interceptor
        {own(0), 0u},                                                    // the mothership
    };
    for (const auto& c : cases) {
        speechRequestsClear();
        universe.time += 10.0f;
        chatterShipLost(c.ship);
        if (c.first == 0) {
            EXPECT_TRUE(requested().empty());
        } else {
            ASSERT_FALSE(requested().empty());
            EXPECT_EQ(c.first, requested()[0]);
        }
    }
}

TEST_F(Chatter, TheSliderSetsTheFrequencyOnAPowerCurve)
{
    // 256 stands for a frequency of 1, so the full slider gives about 2.83. Half the slider gives
    // 13, some 56 times less than 724, so most of the effect lies near the top.
    const struct {
        int32_t slider;
        int32_t frequency;
    } cases[] = {{0, 0}, {100, 724}, {50, 13}};
    for (const auto& c : cases) {
        chatterRateFromSlider(c.slider);
        EXPECT_EQ(c.frequency, batGlobalFrequencyModifier) << c.slider;
    }
}

TEST_F(Chatter, TheScriptSetsEventsByNameAndTheGlobalSettings)
{
    // The names and values are split by a comma and space, a tab or a plain space, and each form
    // must work. The line with the unknown event must be skipped without stopping the lines after
    // it.
    char script[] = "randomWeight CHAT_Docking, 0.5\n"
                    "maxDistance\tSTAT_Cap_Dies\t2500\n"
                    "minRepeatProximity NO_SUCH_EVENT 10\n"
                    "expWavelength STAT_F_ProxSensor_Detection 3\n"
                    "batGlobalFrequencyModifier 0.25\n"
                    "batMouthpieceTries 7\n"
                    "batBSNWinning 2.5\n";
    FILE* stream = fmemopen(script, std::strlen(script), "r");
    ASSERT_NE(nullptr, stream);
    tweakStreamLoad(nullptr, "BattleChatter.script", stream, chatterTweakTable);
    std::fclose(stream);
    // Weights are stored in 65536ths, so 0.5 becomes 32768. The global modifier is in 256ths, so
    // 0.25 becomes 64.
    EXPECT_EQ(32768, chatterEvents[CHAT_Docking].randomWeight);
    EXPECT_EQ(2500.0, chatterEvents[STAT_Cap_Dies].maxDistance);
    EXPECT_EQ(3.0, chatterEvents[STAT_F_ProxSensor_Detection].expWavelength);
    // Looks through the whole table, because a value for an unknown name could have landed in any
    // row.
    for (const ChatterEvent& event : chatterEvents) {
        EXPECT_EQ(0.0, event.minRepeatProximity) << event.name;
    }
    EXPECT_EQ(936, chatterEvents[CHAT_Docking_More].randomWeight) << "the next row is untouched";
    EXPECT_EQ(64, batGlobalFrequencyModifier);
    EXPECT_EQ(7, batMouthpieceTries);
    EXPECT_FLOAT_EQ(2.5f, batBSNWinning);
}

} // namespace
