// The per-frame update of the world's sounds on the test universe: what may
// be heard at once, the damage sound of the nearest damaged ship, derelicts,
// and the tunables' zero defaults.
#include <gtest/gtest.h>

#include "audio/soundevent.h"
#include "sound_event_fixture.h"
#include "tests/support/test_universe.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdraw.h"
#include "universe/univtick.h"

namespace {

class SoundWorld : public TestUniverseFixture {
protected:
    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        testSoundEventsStart(&camera, tableBytes);
        camera.lookatpoint = {0.0f, 1000.0f, 0.0f};
        univCamera = camera;
        // Every ship far out of hearing until a test brings it near.
        for (Ship* s : contents.ships) {
            s->position.x *= 10.0f;
        }
        contents.shipwreck->position = {40000.0f, 0.0f, 0.0f};
    }
    void TearDown() override
    {
        testSoundEventsStop();
        TestUniverseFixture::TearDown();
    }
    Ship* shipOf(int player, int index) const
    {
        return contents.ships[size_t(player * TEST_SHIPS_PER_PLAYER + index)];
    }
    // Puts the ship on the camera's line of sight at the distance.
    void place(UnivObject* object, float distance)
    {
        object->position = {0.0f, distance, 0.0f};
        if (object->objtype == OBJ_ShipType) {
            static_cast<Ship*>(object)->enginePosition = object->position;
        }
    }
    void frame()
    {
        univDrawListRebuild();
        soundEventWorldTick();
    }
    static bool playing(SoundHandle handle) { return handle >= 0 && !soundhandleidle(handle); }

    Camera camera{};
    std::vector<uint8_t> tableBytes[SOUND_TABLE_COUNT];
};

// Engines of the nearest five ships are heard; fighters met after them are silenced.
TEST_F(SoundWorld, FiveEnginesAreHeard)
{
    std::vector<Ship*> fighters;
    for (int player = 0; player < 2; ++player) {
        for (int index = 3; index < 8; ++index) {
            fighters.push_back(shipOf(player, index));
        }
    }
    for (size_t i = 0; i < fighters.size(); ++i) {
        place(fighters[i], 200.0f + 150.0f * float(i));
    }
    univDrawListRebuild();
    for (Ship* s : fighters) {
        ASSERT_GT(soundEventPlaySound(s, 0x400, nullptr), 0) << "the engine-start event";
    }
    frame();
    for (size_t i = 0; i < fighters.size(); ++i) {
        const ShipSoundRecord& record = fighters[i]->soundRecord;
        if (i < 5) {
            EXPECT_TRUE(playing(record.engineChannel)) << i;
        } else {
            EXPECT_EQ(-1, record.engineChannel) << i;
            EXPECT_EQ(-1, record.ambientChannel) << i;
        }
    }
    EXPECT_FLOAT_EQ(200.0f, soundNearestDistance);
}

// Three capital ships are heard, then only the local mothership.
TEST_F(SoundWorld, ThreeCapitalShipsAndTheLocalMothership)
{
    ShipStatics* frigates[2] = {static_cast<ShipStatics*>(shipOf(0, 8)->statics),
                                static_cast<ShipStatics*>(shipOf(1, 8)->statics)};
    for (ShipStatics* s : frigates) {
        s->isCapitalShip = 1;
    }
    Ship* const order[] = {contents.motherships[1], shipOf(0, 8), shipOf(1, 8), shipOf(1, 1), contents.motherships[0]};
    for (size_t i = 0; i < 5; ++i) {
        place(order[i], 500.0f + 300.0f * float(i));
        order[i]->velocity = {0.0f, 0.0f, 80.0f};
    }
    frame();
    EXPECT_TRUE(playing(order[0]->soundRecord.engineChannel));
    EXPECT_TRUE(playing(order[1]->soundRecord.engineChannel));
    EXPECT_TRUE(playing(order[2]->soundRecord.engineChannel));
    EXPECT_EQ(-1, order[3]->soundRecord.engineChannel) << "the fourth ship is silenced";
    EXPECT_EQ(-1, order[3]->soundRecord.ambientChannel);
    EXPECT_TRUE(playing(order[4]->soundRecord.engineChannel)) << "the local mothership is always heard";
    // A ship at rest makes no engine sound.
    order[0]->velocity = {0.0f, 0.0f, 0.0f};
    frame();
    EXPECT_EQ(-1, order[0]->soundRecord.engineState);
    for (ShipStatics* s : frigates) {
        s->isCapitalShip = 0;
    }
}

// Only the nearest damaged ship has a damage sound; its event follows the
// health ratio.
TEST_F(SoundWorld, OnlyTheNearestDamagedShipHasADamageSound)
{
    SFX_DAMAGERATIO_ENABLE = 1;
    SFX_DAMAGERATIO_LIGHT = 0.6f;
    SFX_DAMAGERATIO_MEDIUM = 0.4f;
    SFX_DAMAGERATIO_HEAVY = 0.2f;
    Ship* nearer = shipOf(0, 8);
    Ship* farther = shipOf(1, 8);
    place(nearer, 600.0f);
    place(farther, 900.0f);
    for (Ship* s : {nearer, farther}) {
        s->health = 0.3f * s->statics->maxhealth;
    }
    frame();
    EXPECT_TRUE(playing(nearer->soundRecord.damageChannel));
    EXPECT_EQ(0x404, nearer->soundRecord.damageEvent);
    EXPECT_EQ(-1, farther->soundRecord.damageChannel);
    const struct {
        float ratio;
        int32_t event;
    } steps[] = {{0.5f, 0x403}, {0.1f, 0x405}, {0.3f, 0x404}};
    for (const auto& step : steps) {
        nearer->health = step.ratio * nearer->statics->maxhealth;
        frame();
        EXPECT_EQ(step.event, nearer->soundRecord.damageEvent) << step.ratio;
        EXPECT_TRUE(playing(nearer->soundRecord.damageChannel)) << step.ratio;
        EXPECT_EQ(-1, farther->soundRecord.damageChannel) << step.ratio;
    }
    SFX_DAMAGERATIO_ENABLE = 0;
    SFX_DAMAGERATIO_LIGHT = SFX_DAMAGERATIO_MEDIUM = SFX_DAMAGERATIO_HEAVY = 0.0f;
}

TEST_F(SoundWorld, DerelictsHaveAmbienceAndStopOutOfRange)
{
    place(contents.shipwreck, 700.0f);
    frame();
    EXPECT_TRUE(playing(contents.shipwreck->ambientChannel));
    EXPECT_FLOAT_EQ(700.0f, soundNearestDistance);
    place(contents.shipwreck, 4500.0f);
    frame();
    EXPECT_EQ(-1, contents.shipwreck->ambientChannel);
}

// Without "Soundevent.script" values every tunable is 0: no damage sound, a
// direction table of zeros, and random ambience that may play again at once.
TEST_F(SoundWorld, ZeroTunablesMeanNoDamageAndRandomAmbienceAtOnce)
{
    soundEventAngleTableBuild();
    for (float gain : soundDirectionTable) {
        ASSERT_EQ(0.0f, gain);
    }
    Ship* s = shipOf(0, 8);
    place(s, 600.0f);
    s->health = 0.01f;
    universe.time = 10.0f;
    frame();
    EXPECT_EQ(-1, s->soundRecord.damageChannel);
    const SoundHandle first = s->soundRecord.randomChannel;
    ASSERT_TRUE(playing(first));
    soundchannelclear(first & 0xFF); // the random sound ends
    frame();
    EXPECT_EQ(-1, s->soundRecord.randomChannel);
    EXPECT_FLOAT_EQ(10.0f, s->soundRecord.randomNextTime);
    universe.time += 0.0625f;
    frame();
    EXPECT_TRUE(playing(s->soundRecord.randomChannel));
    universe.time = 0.0f;
}

// A removed ship has all its sounds stopped and stays silent while it is
// still listed; a held world plays nothing.
TEST_F(SoundWorld, RemovedShipsAndHeldSound)
{
    Ship* s = shipOf(1, 8);
    place(s, 600.0f);
    s->velocity = {0.0f, 0.0f, 80.0f};
    frame();
    ASSERT_TRUE(playing(s->soundRecord.engineChannel));
    soundEventShipRemoved(s);
    EXPECT_EQ(-2, s->soundRecord.engineChannel);
    EXPECT_EQ(-1, s->soundRecord.ambientChannel);
    frame();
    EXPECT_EQ(-2, s->soundRecord.engineChannel);
    EXPECT_EQ(-1, s->soundRecord.ambientChannel);

    Ship* t = shipOf(0, 8);
    place(t, 700.0f);
    soundEventHold = 1;
    frame();
    EXPECT_EQ(-1, t->soundRecord.ambientChannel);
    soundEventHold = 0;
    frame();
    EXPECT_TRUE(playing(t->soundRecord.ambientChannel));
}

} // namespace
