/*
 * Builds a small set of sound data in memory and puts the sound-event layer into a known state
 * around it. testSoundEventsStart starts the library, loads banks, tables and curves into the
 * globals and makes the camera current; testSoundEventsStop undoes this, and both must be called
 * in pairs because the state is shared by the whole program. Objects and ships made by the test
 * class go into the global draw list, and mix moves the sound forward.
 */
#include "sound_event_fixture.h"

#include <cmath>
#include <cstring>

#include "audio/dspenc.h"
#include "audio/mixer.h"
#include "audio/sound.h"
#include "audio_fixture.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univtick.h"

int testEntryBin(int32_t entry)
{
    // Neighbouring entries lie four bins apart, from 8 for entry 0 to 24 for entry 4, so the bin
    // tells which entry is heard.
    return 8 + 4 * entry;
}

const std::vector<uint8_t>& testBankBytes()
{
    // Built on the first call and kept to the program's end. Registered banks point into these
    // bytes, so the image must not go away while a bank is in use.
    static const std::vector<uint8_t> bytes = [] {
        std::vector<DspencBankEntry> entries;
        const double seconds[TEST_ENTRIES] = {0.6, 0.3, 0.3, 1.0, 0.5};
        for (int32_t i = 0; i < TEST_ENTRIES; ++i) {
            entries.push_back(toneEntry(binCentreHz(testEntryBin(i)), 8000.0, seconds[i]));
        }
        entries[TEST_LOOP].looping = true;
        entries[TEST_LOOP].loopStartBlock = 2;
        // The loop runs to the last block, which leaves this entry no tail; TEST_TAILED ends its
        // loop at block 30 and keeps the blocks after it.
        entries[TEST_LOOP].loopEndBlock = entries[TEST_LOOP].sound.blocks;
        entries[TEST_TAILED].looping = true;
        entries[TEST_TAILED].loopStartBlock = 2;
        entries[TEST_TAILED].loopEndBlock = 30;
        return dspencBankBuild(7, entries);
    }();
    return bytes;
}

void testCurvesLoad(int16_t points, int16_t rows, const std::vector<int32_t>& range,
                    const std::vector<int32_t>& volume, int16_t bands, const std::vector<float>& gains)
{
    std::vector<uint32_t> gainBits;
    for (float g : gains) {
        uint32_t bits;
        // The table builder takes 32-bit words, so the gains travel as bit patterns; a plain
        // conversion would turn 0.8 into 0.
        std::memcpy(&bits, &g, 4);
        gainBits.push_back(bits);
    }
    const auto v = dspencCurveTableBuild(points, rows, {volume.begin(), volume.end()});
    const auto r = dspencCurveTableBuild(points, rows, {range.begin(), range.end()});
    const auto f = dspencCurveTableBuild(bands, points, gainBits);
    soundEventCurvesRelease(&soundCurves);
    ASSERT_TRUE(soundEventCurvesParse(v.data(), int32_t(v.size()), r.data(), int32_t(r.size()), f.data(),
                                      int32_t(f.size()), &soundCurves));
    soundEventLutPrepare();
}

namespace {

// Cells of V = 3 for every object 0..highest and event 0..events-1, each
// listing the samples its event gives.
std::vector<uint8_t> table(int16_t events, int16_t highest, std::vector<std::vector<int16_t>> samples)
{
    std::vector<int16_t> cells;
    for (int object = 0; object <= highest; ++object) {
        for (int event = 0; event < events; ++event) {
            // Events past the last list reuse it, so one list can serve a whole table: with 18
            // events and a single list, events 0 to 17 give the same samples. There must be at
            // least one list, and a list holds at most three samples.
            const std::vector<int16_t>& list = samples[size_t(std::min<int>(event, int(samples.size()) - 1))];
            cells.push_back(int16_t(list.size()));
            for (int i = 0; i < 3; ++i) {
                cells.push_back(i < int(list.size()) ? list[size_t(i)] : 0);
            }
        }
    }
    return dspencEventTableBuild(7, 3, events, highest, cells);
}

} // namespace

void testSoundDataLoad(std::vector<uint8_t>* tableBytes)
{
    const std::vector<uint8_t>& bank = testBankBytes();
    for (SoundBank& b : soundEventBanks) {
        ASSERT_EQ(7, soundbankregister(&b, bank.data(), bank.size()));
    }
    tableBytes[SOUND_TABLE_UI] = table(8, 0, {{TEST_LOOP}, {TEST_TAILED}, {TEST_TAILED}, {TEST_TAILED},
                                              {TEST_TAILED}, {TEST_TAILED}, {TEST_SHOT},
                                              {TEST_SHOT, TEST_SHOT_B, TEST_LONG}});
    tableBytes[SOUND_TABLE_GUN] = table(3, 18, {{TEST_TAILED}, {TEST_SHOT}, {TEST_LOOP}});
    tableBytes[SOUND_TABLE_SHIP_COMMON] =
        table(6, 59, {{TEST_LOOP}, {TEST_TAILED}, {TEST_SHOT_B}, {TEST_LONG}, {TEST_LONG}, {TEST_LONG}});
    tableBytes[SOUND_TABLE_SHIP] = table(18, 0, {{TEST_TAILED}});
    tableBytes[SOUND_TABLE_DERELICT] = table(2, 55, {{TEST_LOOP}, {TEST_SHOT_B}});
    tableBytes[SOUND_TABLE_EXPLOSION] = table(7, 0, {{TEST_LONG}});
    tableBytes[SOUND_TABLE_SPECIAL_HIT] = table(7, 0, {{TEST_LONG}});
    for (int t = 0; t < SOUND_TABLE_COUNT; ++t) {
        ASSERT_TRUE(soundEventTableParse(tableBytes[t].data(), int32_t(tableBytes[t].size()), &soundEventTables[t]));
    }
    const int16_t rows = 73;
    std::vector<int32_t> range, volume;
    for (int r = 0; r < rows; ++r) {
        range.insert(range.end(), {1000, 2000, 4000});
        volume.insert(volume.end(), {200, 100, 0});
    }
    std::vector<float> gains;
    for (float g : {0.8f, 0.5f, 0.25f}) {
        gains.insert(gains.end(), DSP_BANDS, g);
    }
    testCurvesLoad(3, rows, range, volume, DSP_BANDS, gains);
}

void testSoundDataRelease()
{
    for (SoundBank& b : soundEventBanks) {
        soundbankrelease(&b);
    }
    for (SoundEventTable& t : soundEventTables) {
        t = SoundEventTable{};
    }
    soundEventCurvesRelease(&soundCurves);
}

double sideLevel(const std::vector<int16_t>& pcm, int side, size_t firstFrame)
{
    double sum = 0.0;
    size_t count = 0;
    // Left and right alternate, so one side's samples are two apart: side 1 from frame 10 starts
    // at index 21. With no frame left the level is 0 instead of a division by zero.
    for (size_t i = 2 * firstFrame + size_t(side); i < pcm.size(); i += 2, ++count) {
        sum += double(pcm[i]) * pcm[i];
    }
    return count ? std::sqrt(sum / double(count)) : 0.0;
}

void testSoundEventsStart(Camera* camera, std::vector<uint8_t>* tableBytes)
{
    testSoundLibraryStart();
    soundEffectsOn = 1;
    soundSpeechOn = 0;
    soundEventHold = 0;
    soundSettings.effectsVolume = 1.0f;
    soundUiAmbience = -1;
    soundEventHitSlotsReset();
    SFX_AMBIENT_VOLUME = 160;
    SFX_HYPERSPACE_VOLUME = 200;
    SFX_FLOAT_VELOCITY = 50.0f;
    // Loading registers banks, which needs the library started above; soundEventStarted is set
    // only after the data is in place.
    testSoundDataLoad(tableBytes);
    soundEventStarted = 1;
    camera->eyeposition = {0.0f, 0.0f, 0.0f};
    camera->lookatpoint = {0.0f, 10000.0f, 0.0f};
    camera->upvector = {0.0f, 0.0f, 1.0f};
    camera->distance = 10000.0f;
    // camCurrent keeps the caller's pointer, so the camera must stay alive until
    // testSoundEventsStop clears it.
    camCurrent = camera;
}

void testSoundEventsStop()
{
    SFX_AMBIENT_VOLUME = 0;
    SFX_HYPERSPACE_VOLUME = 0;
    SFX_FLOAT_VELOCITY = 0.0f;
    camCurrent = nullptr;
    soundEventStarted = 0;
    soundSpeechOn = 1; // back to the program's start: the speech tests rely on it
    // With soundStarted at 0 play requests are refused, so none can start on a bank while the data
    // is released below.
    soundStarted.store(0);
    testSoundDataRelease();
}

void SoundEventTest::SetUp()
{
    testSoundEventsStart(&camera, tableBytes);
    listSetEmpty(&universe.drawList);
}

void SoundEventTest::TearDown()
{
    testSoundEventsStop();
    // The nodes in the list belong to objects this fixture owns and is about to destroy; the
    // global list must not keep them.
    listSetEmpty(&universe.drawList);
}

std::vector<int16_t> SoundEventTest::mix(int blocks)
{
    std::vector<int16_t> pcm(size_t(blocks) * MIXER_BLOCK_SAMPLES);
    for (int b = 0; b < blocks; ++b) {
        mixerblockmix(&pcm[size_t(b) * MIXER_BLOCK_SAMPLES], MIXER_BLOCK_SAMPLES, nullptr, 0);
    }
    return pcm;
}

UnivObject* SoundEventTest::object(const Vector3& position)
{
    // Held by pointer, so the object and its list node stay put when the vector grows.
    objects.push_back(std::make_unique<UnivObject>());
    UnivObject* o = objects.back().get();
    o->objtype = OBJ_EffectType;
    o->position = position;
    // With the camera at the origin the squared distance is the position's product with itself:
    // (3000, 4000, 0) gives 25,000,000. It is not refreshed here when a test moves the camera.
    o->cameraDistSq = vecDot(&position, &position);
    listAppend(&universe.drawList, &o->drawNode, o);
    return o;
}

Ship* SoundEventTest::ship(int32_t shipClass, int32_t shipType, const Vector3& position)
{
    statics.push_back(std::make_unique<ShipStatics>());
    statics.back()->shipclass = shipClass;
    statics.back()->collision.approxRadius = 50.0f;
    statics.back()->maxhealth = 100.0f;
    statics.back()->inverseHealth = 0.01f;
    ships.push_back(std::make_unique<Ship>());
    Ship* s = ships.back().get();
    s->objtype = OBJ_ShipType;
    s->statics = statics.back().get();
    s->shipType = shipType;
    s->position = position;
    s->enginePosition = position;
    s->health = 100.0f;
    s->cameraDistSq = vecDot(&position, &position);
    soundEventObjInit(&s->soundRecord);
    listAppend(&universe.drawList, &s->drawNode, s);
    return s;
}

const SoundChannel* SoundEventTest::channelOf(SoundHandle handle) const
{
    const int32_t channel = soundhandlechannel(handle);
    // A reused channel carries a newer handle, so the index alone would not show that the old
    // sound is gone.
    return channel >= 0 && soundChannels[channel].handle == handle ? &soundChannels[channel] : nullptr;
}
