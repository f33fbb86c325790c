// Two advanced computer players and no human on the sample skirmish level,
// twenty minutes of game time on the real universe tick with the sample's
// start-up scripts: both build ships, collectors deliver resource units,
// both raise attack teams and each destroys ships of the other. The test
// prints per player and minute the ships acquired, units harvested, teams by
// kind, ships destroyed and ships lost. A second run with another heap layout
// gives the same digest on every tick.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "core/maingame.h"
#include "core/mainoptions.h"
#include "core/mem.h"
#include "net/net.h"
#include "net/netglue.h"
#include "tests/support/game_start.h"
#include "tests/support/start_up_scripts.h"
#include "tests/support/universe_digest.h"
#include "universe/univ.h"
#include "universe/univtick.h"

namespace {

constexpr int TICKS_PER_MINUTE = 16 * 60;
constexpr int MINUTES = 20;

struct Minute {
    int32_t acquired[2];
    int32_t harvested[2];
    int32_t kills[2];
    int32_t lost[2];
    int32_t teams[2][4]; // by team type
};

class Skirmish : public ::testing::Test {
protected:
    void SetUp() override
    {
        gameDescription.aiplayerDifficultyLevel = 100;
    }
    void TearDown() override
    {
        if (mainGameRunning) {
            mainGameEnd();
        }
    }
    // Begins the skirmish and hands player 0 to an advanced computer player
    // that faces player 1.
    static void begin()
    {
        StartNewGame(nullptr, nullptr);
        ASSERT_EQ(1, mainGameRunning);
        ASSERT_NE(nullptr, universe.players[1].aiPlayer);
        aiTargets[0] = 1;
        aiTargets[1] = 0;
        universe.players[0].aiPlayer = aiplayerNew(&universe.players[0], AI_ADV);
        aiplayerLevelStart(universe.players[0].aiPlayer);
    }
    static Minute sample()
    {
        Minute m{};
        for (int p = 0; p < 2; ++p) {
            m.acquired[p] = universe.stats[p].shipsAcquired;
            const auto* computer = static_cast<const AIPlayer*>(universe.players[p].aiPlayer);
            m.harvested[p] = universe.stats[p].ruCollected;
            m.kills[p] = universe.stats[p].kills;
            m.lost[p] = universe.stats[p].losses;
            for (int32_t t = 0; computer != nullptr && t < computer->numTeams; ++t) {
                const int32_t type = computer->teams[t]->teamType;
                if (type >= 0 && type < 4) {
                    m.teams[p][type]++;
                }
            }
        }
        return m;
    }
    // Plays the twenty minutes: the digest hash of every tick and a sample
    // every minute.
    static void play(std::vector<uint64_t>* hashes, std::vector<Minute>* minutes)
    {
        for (int minute = 0; minute < MINUTES && mainGameRunning; ++minute) {
            for (int tick = 0; tick < TICKS_PER_MINUTE && mainGameRunning; ++tick) {
                univTickUpdate(universe.step);
                hashes->push_back(universeDigestHash());
            }
            minutes->push_back(sample());
        }
    }
    GameStartEnvironment environment;
    StartUpScripts scripts;
    OneComputerSkirmish settings;
};

TEST_F(Skirmish, TwoComputerPlayersBuildHarvestAndDestroyEachOthersShips)
{
    begin();
    std::vector<uint64_t> first;
    std::vector<Minute> minutes;
    play(&first, &minutes);
    ASSERT_FALSE(minutes.empty());
    bool attackTeams[2] = {false, false};
    for (size_t i = 0; i < minutes.size(); ++i) {
        const Minute& m = minutes[i];
        for (int p = 0; p < 2; ++p) {
            std::printf("minute %2zu player %d: acquired %3d harvested %6d destroyed %3d lost %3d teams attack %d "
                        "defence %d resource %d script %d\n",
                        i + 1, p, m.acquired[p], m.harvested[p], m.kills[p], m.lost[p], m.teams[p][ATTACK_TEAM],
                        m.teams[p][DEFENSE_TEAM], m.teams[p][RESOURCE_TEAM], m.teams[p][SCRIPT_TEAM]);
            attackTeams[p] = attackTeams[p] || m.teams[p][ATTACK_TEAM] > 0;
        }
    }
    const Minute& last = minutes.back();
    for (int p = 0; p < 2; ++p) {
        EXPECT_GT(last.acquired[p], 0) << "player " << p << " built ships";
        EXPECT_GT(last.harvested[p], 0) << "player " << p << "'s collectors delivered";
        EXPECT_TRUE(attackTeams[p]) << "player " << p << " raised attack teams";
        EXPECT_GT(last.kills[p], 0) << "player " << p << " destroyed ships of the other";
    }
    mainGameEnd();

    std::vector<void*> held;
    for (int i = 0; i < 41; ++i) {
        held.push_back(memAlloc(static_cast<size_t>(40 + i * 36), 0));
    }
    begin();
    std::vector<uint64_t> second;
    std::vector<Minute> again;
    play(&second, &again);
    for (void* block : held) {
        memRelease(block);
    }
    ASSERT_EQ(first.size(), second.size());
    for (size_t tick = 0; tick < first.size(); ++tick) {
        ASSERT_EQ(first[tick], second[tick]) << "tick " << tick + 1;
    }
}

} // namespace
