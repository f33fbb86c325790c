// Sound sits above the simulation: a battle whose guns play their sound
// events, with the world's sounds updated and mixed after every tick, gives the same
// universe after every tick as the same battle with sound off, and every
// random stream but the sound's own (11) and the mixer's (2) draws the same.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "audio/mixer.h"
#include "audio/soundevent.h"
#include "core/rng.h"
#include "universe/gun.h"
#include "sound_event_fixture.h"
#include "tests/support/test_universe.h"
#include "tests/support/universe_digest.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdraw.h"
#include "universe/univtick.h"

namespace {

struct BattleRun {
    std::vector<std::string> digests;
    std::vector<std::array<uint32_t, 5 * RNG_STREAMS>> streams;
    int32_t soundsHeard = 0;
    int32_t shotsHeard = 0; // shots whose sound event played
};

BattleRun runBattle(bool sound)
{
    BattleRun run;
    testUniverseStart();
    rngAllReset();
    TestUniverse contents;
    testUniverseBuild(&contents);
    Camera camera{};
    std::vector<uint8_t> tableBytes[SOUND_TABLE_COUNT];
    testSoundEventsStart(&camera, tableBytes);
    soundEffectsOn = sound ? 1 : 0;
    camera.eyeposition = {0.0f, -1500.0f, 1500.0f};
    camera.lookatpoint = {0.0f, 1200.0f, 0.0f};
    univCamera = camera;
    // The fleets face each other 1,600 apart; the fighters fire their first
    // gun at the other side's frigate every fourth tick (the shot sound
    // forgotten at once, so that every shot plays one).
    for (Ship* s : contents.ships) {
        s->position.x = s->position.x < 0.0f ? -800.0f : 800.0f;
        s->health = 1e6f;
    }
    for (int tick = 0; tick < 120; ++tick) {
        for (int player = 0; tick % 4 == player && player < 2; ++player) {
            Ship* target = contents.ships[size_t((1 - player) * TEST_SHIPS_PER_PLAYER + 8)];
            for (int index = 3; index < 8; ++index) {
                Ship* fighter = contents.ships[size_t(player * TEST_SHIPS_PER_PLAYER + index)];
                auto* guns = static_cast<ShipGunSet*>(fighter->guns);
                gunFireBullet(fighter, &guns->guns[0], target);
                run.shotsHeard += fighter->soundRecord.gunChannel > 0 ? 1 : 0;
                fighter->soundRecord.gunChannel = -1;
            }
        }
        univDrawListRebuild();
        univTickUpdate(UNIV_TICK_SECONDS);
        soundEventWorldTick();
        int16_t block[MIXER_BLOCK_SAMPLES];
        for (int b = 0; b < 5; ++b) {
            mixerblockmix(block, MIXER_BLOCK_SAMPLES, nullptr, 0);
        }
        run.soundsHeard += soundActiveChannels.load();
        run.digests.push_back(universeDigest());
        std::array<uint32_t, 5 * RNG_STREAMS> states{};
        for (int stream = 0; stream < RNG_STREAMS; ++stream) {
            if (stream != 2 && stream != 11) {
                uint32_t* s = &states[size_t(5 * stream)];
                rngStateGet(stream, &s[0], &s[1], &s[2], &s[3], &s[4]);
            }
        }
        run.streams.push_back(states);
    }
    soundEffectsOn = 1;
    testSoundEventsStop();
    testUniverseStop();
    return run;
}

TEST(SoundDeterminism, TheSimulationIsTheSameWithSoundOnAndOff)
{
    const BattleRun on = runBattle(true);
    const BattleRun off = runBattle(false);
    EXPECT_GT(on.shotsHeard, 0) << "the guns were heard";
    EXPECT_EQ(0, off.soundsHeard);
    ASSERT_EQ(on.digests.size(), off.digests.size());
    for (size_t tick = 0; tick < on.digests.size(); ++tick) {
        ASSERT_EQ(on.digests[tick], off.digests[tick]) << "the runs part at tick " << tick + 1;
        ASSERT_EQ(on.streams[tick], off.streams[tick]) << "a simulation stream parts at tick " << tick + 1;
    }
    EXPECT_NE(on.digests.front(), on.digests.back()) << "the battle moves";
}

} // namespace
