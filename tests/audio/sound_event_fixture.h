// The sound-event layer on data of its own, with the sound library started
// without an output thread so that tests mix blocks by hand: four banks of
// the same tone entries, the seven event tables, curves of one shape for
// every row, and a camera at the origin looking along +y with +z up (+x is
// to the right).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "audio/soundevent.h"
#include "render/camera.h"

struct ShipStatics;

// Entries of the fixture's banks: a tone at a bin of its own each.
enum : int32_t {
    TEST_LOOP = 0,    // looping, bin 8
    TEST_SHOT = 1,    // bin 12
    TEST_SHOT_B = 2,  // bin 16
    TEST_LONG = 3,    // one second, bin 20
    TEST_TAILED = 4,  // looping with a tail, bin 24
    TEST_ENTRIES = 5,
};
// The bin of an entry's tone.
int testEntryBin(int32_t entry);

// The curve of every row: points 1000, 2000, 4000 with volumes 200, 100, 0
// and band gains 0.8, 0.5, 0.25 in every band.
constexpr float TEST_RANGE[3] = {1000.0f, 2000.0f, 4000.0f};

// The library started without a thread, the fixture's data loaded and the
// camera current; and the way back.
void testSoundEventsStart(Camera* camera, std::vector<uint8_t>* tableBytes);
void testSoundEventsStop();

class SoundEventTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Interleaved PCM of blocks mixed by hand.
    std::vector<int16_t> mix(int blocks);
    // A hand-made object in the draw list at the position (not linked into any universe list).
    UnivObject* object(const Vector3& position);
    // A hand-made ship of the class and type in the draw list at the position, its sound record set up.
    Ship* ship(int32_t shipClass, int32_t shipType, const Vector3& position);
    // The channel that holds a handle, or null when the handle is stale.
    const SoundChannel* channelOf(SoundHandle handle) const;

    Camera camera{};
    std::vector<uint8_t> tableBytes[SOUND_TABLE_COUNT];
    std::vector<std::unique_ptr<UnivObject>> objects;
    std::vector<std::unique_ptr<Ship>> ships;
    std::vector<std::unique_ptr<ShipStatics>> statics;
};

// The fixture's bank image (built once per program).
const std::vector<uint8_t>& testBankBytes();
// Parses curve files built of the values into soundCurves and derives the slopes.
void testCurvesLoad(int16_t points, int16_t rows, const std::vector<int32_t>& range,
                    const std::vector<int32_t>& volume, int16_t bands, const std::vector<float>& gains);
// Registers the fixture's banks and tables and loads its curves (the library
// must be started); soundEventTablesRelease-like clean-up in testSoundDataRelease.
void testSoundDataLoad(std::vector<uint8_t>* tableBytes);
void testSoundDataRelease();
// Root-mean-square level of one side (0 left, 1 right) of interleaved PCM from a frame on.
double sideLevel(const std::vector<int16_t>& pcm, int side, size_t firstFrame = 0);
