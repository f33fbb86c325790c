// The attack manager of the advanced computer player on the test universe:
// the personality against a replayed stream 6 (each draw stored under the
// kind it names), slot filling that gives up after 100 failed tests, a
// capture probability above 255, the forced wave and the beginner's wave
// variable, and recon slots that stay compacted.
#include <gtest/gtest.h>

#include <algorithm>

#include "../support/computer_player.h"
#include "ai/aiattackman.h"
#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "ai/aivar.h"
#include "core/rng.h"
#include "net/net.h"
#include "universe/univ.h"

namespace {

struct StreamState {
    uint32_t x, y, z, borrow, lcg;
    static StreamState now()
    {
        StreamState s{};
        rngStateGet(RNG_COMPUTER_PLAYER_STREAM, &s.x, &s.y, &s.z, &s.borrow, &s.lcg);
        return s;
    }
    void restore() const { rngStateSet(RNG_COMPUTER_PLAYER_STREAM, x, y, z, borrow, lcg); }
    bool operator==(const StreamState& o) const
    {
        return x == o.x && y == o.y && z == o.z && borrow == o.borrow && lcg == o.lcg;
    }
};

class AiAttack : public ComputerPlayerFixture {
protected:
    void TearDown() override
    {
        universe.time = 0.0f;
        ComputerPlayerFixture::TearDown();
    }
};

TEST_F(AiAttack, ThePersonalityStoresEachDrawUnderTheKindItNames)
{
    const StreamState start = StreamState::now();
    aiaInit(computer);
    const StreamState after = StreamState::now();
    start.restore();
    uint32_t draws[19];
    for (uint32_t& draw : draws) {
        draw = rngNext(RNG_COMPUTER_PLAYER_STREAM);
    }
    EXPECT_TRUE(after == StreamState::now()) << "nineteen draws";
    EXPECT_EQ(int32_t(draws[0] % 3) + 2, aivarRead(aivarLookup(computer->waveVarName)));
    EXPECT_FLOAT_EQ(2900.0f + 500.0f * float(double(draws[1]) / 4294967296.0), computer->nextWaveTime);
    // Rows in draw order with their PROB and RANGE at AI_ADV, and the kind
    // each is stored under.
    struct Row {
        int32_t kind;
        uint32_t prob, range;
    };
    const Row rows[15] = {{AIA_FLEET_FAST, 130, 50},       {AIA_FLEET_GUARD, 120, 50},    {AIA_FLEET_BIG, 100, 50},
                          {AIA_FLEET_HUGE, 70, 40},        {AIA_TAKEOUT, 100, 50},        {AIA_FANCY_TAKEOUT, 50, 40},
                          {AIA_FIGHTER_STRIKE, 15, 15},    {AIA_CORVETTE_STRIKE, 100, 60}, {AIA_FRIGATE_STRIKE, 115, 70},
                          {AIA_HARASS_BIG, 60, 30},        {AIA_HARASS_SMALL, 0, 0},      {AIA_CAPTURE, 80, 40},
                          {AIA_MINE, 55, 45},              {AIA_CLOAKGEN, 55, 35},        {AIA_GRAVWELL, 55, 35}};
    for (int32_t i = 0; i < 15; i++) {
        const Row& row = rows[i];
        const uint32_t expected = row.prob - row.range + draws[2 + i] % (2 * row.range + 1);
        EXPECT_EQ(int32_t(expected), computer->missionProb[row.kind]) << "row " << i;
    }
    const bool kamikaze = draws[17] % 101 < 25 - 20 + draws[18] % 41;
    EXPECT_EQ(kamikaze, (computer->features[1] & 0x80000u) != 0);
}

TEST_F(AiAttack, SlotFillingStopsAfterAHundredFailedTests)
{
    for (int32_t& p : computer->missionProb) {
        p = 0;
    }
    const StreamState start = StreamState::now();
    aiaFillSlot(0);
    const StreamState after = StreamState::now();
    start.restore();
    for (int i = 0; i < 2 * AIA_FILL_TRIES; i++) {
        rngNext(RNG_COMPUTER_PLAYER_STREAM);
    }
    EXPECT_TRUE(after == StreamState::now()) << "a kind and a test per try";
    ASSERT_EQ(1, computer->numAttackTeams);
    EXPECT_EQ(0u, computer->attackTeams[0]->moves.count) << "no mission: the team stays without moves";
}

TEST_F(AiAttack, ACaptureProbabilityAbove255AlwaysPasses)
{
    for (int32_t& p : computer->missionProb) {
        p = 0;
    }
    computer->missionProb[AIA_CAPTURE] = 300;
    computer->features[1] |= 0x20000u;
    universe.time = 601.0f;
    aiaFillSlot(0);
    ASSERT_EQ(1, computer->numAttackTeams);
    EXPECT_GT(computer->attackTeams[0]->moves.count, 0u) << "the capture mission";
    universe.time = 100.0f;
    aiaFillSlot(1);
    ASSERT_EQ(2, computer->numAttackTeams);
    EXPECT_EQ(0u, computer->attackTeams[1]->moves.count) << "no capture before 600 s, and the others fail";
}

TEST_F(AiAttack, TheFirstWaveIsForcedAndABeginnerNeverHolds)
{
    AIVar* wave = aivarLookup(computer->waveVarName);
    ASSERT_NE(nullptr, wave);
    ASSERT_GE(computer->nextWaveTime, 2900.0f);
    ASSERT_LT(computer->nextWaveTime, 3400.0f);
    computer->universeRUs = 5000;
    universe.time = 2000.0f;
    const int32_t held = aivarRead(wave);
    aiaWaveStep();
    EXPECT_EQ(held, aivarRead(wave)) << "teams wait";
    const float first = computer->nextWaveTime;
    universe.time = first + 1.0f;
    aiaWaveStep();
    EXPECT_EQ(-1, aivarRead(wave));
    EXPECT_GE(computer->nextWaveTime, first + 3400.0f);
    EXPECT_LT(computer->nextWaveTime, first + 3800.0f);
    aivarWrite(wave, 3);
    computer->level = AI_BEG;
    universe.time = 10.0f;
    aiaWaveStep();
    EXPECT_EQ(-1, aivarRead(wave));
}

TEST_F(AiAttack, ReconSlotsStayCompacted)
{
    AITeam* teams[3];
    for (AITeam*& team : teams) {
        team = aitNewTeam(ATTACK_TEAM);
        computer->reconTeams[computer->numReconTeams++] = team;
    }
    computer->harassTeam = teams[1];
    aitDeleteTeam(computer, teams[0], true);
    ASSERT_EQ(2, computer->numReconTeams);
    EXPECT_EQ(teams[2], computer->reconTeams[0]);
    EXPECT_EQ(teams[1], computer->reconTeams[1]);
    EXPECT_EQ(nullptr, computer->reconTeams[2]);
    aitDeleteTeam(computer, teams[1], true);
    EXPECT_EQ(nullptr, computer->harassTeam);
    ASSERT_EQ(1, computer->numReconTeams);
    EXPECT_EQ(teams[2], computer->reconTeams[0]);
}

TEST_F(AiAttack, MachinesStartingTheSameNetworkGameDrawTheSamePersonality)
{
    struct Start {
        int8_t target;
        int32_t missions[AIA_MISSION_KINDS];
        float nextWave;
        uint32_t attackFeatures;
    };
    // A machine: its stream from the start, stirred by the shared game (the
    // clock plays no part in a network game), then the computer player.
    const auto start = [] {
        rngStreamReset(RNG_COMPUTER_PLAYER_STREAM);
        aiplayerBeginGame(2, 1, 1);
        auto* player = static_cast<AIPlayer*>(aiplayerNew(&universe.players[0], AI_ADV));
        Start s{};
        s.target = aiTargets[1];
        std::copy(player->missionProb, player->missionProb + AIA_MISSION_KINDS, s.missions);
        s.nextWave = player->nextWaveTime;
        s.attackFeatures = player->features[1];
        aiplayerDelete(player);
        aiplayerEndGame();
        return s;
    };
    netMultiplayerGame = 1;
    const Start one = start();
    const Start two = start();
    netMultiplayerGame = 0;
    EXPECT_EQ(one.target, two.target);
    for (int32_t kind = 0; kind < AIA_MISSION_KINDS; kind++) {
        EXPECT_EQ(one.missions[kind], two.missions[kind]) << kind;
    }
    EXPECT_EQ(one.nextWave, two.nextWave);
    EXPECT_EQ(one.attackFeatures, two.attackFeatures);
    aivarInitAll();
}

} // namespace
