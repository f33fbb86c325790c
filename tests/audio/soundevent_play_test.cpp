// Sound events placed in the world: sample choice, the distance curves and
// the pan as the real mixer plays them into memory, and the rules of each
// family.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "audio/dspenc.h"

#include "audio/mixer.h"
#include "audio/soundevent.h"
#include "audio_fixture.h"
#include "core/list.h"
#include "core/rng.h"
#include "ingame/mr.h"
#include "ingame/sm.h"
#include "sound_event_fixture.h"
#include "universe/gun.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

using SoundEventPlay = SoundEventTest;

// The sample words of a table cell: its count, then its samples.
TEST_F(SoundEventPlay, LookupTakesTheFirstSampleOfCellsOfNoneOrOneAndEachOfThree)
{
    // Cells of V = 3: event 0 counts 0, event 1 counts 1, event 2 counts 3.
    std::vector<uint8_t> bytes = dspencEventTableBuild(1, 3, 3, 0, {0, 5, 0, 0, 1, 6, 0, 0, 3, 7, 8, 9});
    // The lookup answers with the position of a sample word counted from the first cell, not with
    // the sample stored there. A cell is V + 1 = 4 words, so event 0 gives 0 * 4 + 1 = 1, event 1
    // gives 1 * 4 + 1 = 5 and event 2 gives 9 to 11. The 5 expected for event 1 is thus a
    // position, although the data also holds a sample 5.
    SoundEventTable t;
    ASSERT_TRUE(soundEventTableParse(bytes.data(), int32_t(bytes.size()), &t));
    uint32_t before[5], after[5];
    // The five state words of random stream 11 are kept so that a draw by either of the next two
    // lookups would show as a difference.
    rngStateGet(11, &before[0], &before[1], &before[2], &before[3], &before[4]);
    EXPECT_EQ(1, soundEventLookup(&t, 0, 0));
    EXPECT_EQ(5, soundEventLookup(&t, 0, 1));
    rngStateGet(11, &after[0], &after[1], &after[2], &after[3], &after[4]);
    EXPECT_TRUE(std::equal(before, before + 5, after)) << "a single variation draws no random number";
    std::set<int32_t> seen;
    // With three samples to draw from, 200 tries leave practically no chance that one of them
    // never comes up.
    for (int i = 0; i < 200; ++i) {
        const int32_t index = soundEventLookup(&t, 0, 2);
        ASSERT_GE(index, 9);
        ASSERT_LE(index, 11);
        seen.insert(index);
    }
    EXPECT_EQ(3u, seen.size());
    // Objects above the highest and cells beyond the file's end play nothing.
    EXPECT_EQ(-1, soundEventLookup(&t, 1, 0));
    EXPECT_EQ(-1, soundEventLookup(&t, -1, 0));
    // Event 3 would begin at word 12, just past the 12 words given to the builder.
    EXPECT_EQ(-1, soundEventLookup(&t, 0, 3));
    EXPECT_EQ(-1, soundEventLookup(&t, 0, 0xFF));
    EXPECT_EQ(-1, soundEventLookup(nullptr, 0, 0));
}

// Each refused table goes into the same struct that held a good one, so this also shows that a
// failed parse leaves nothing of the earlier table behind.
TEST_F(SoundEventPlay, DamagedTableHeadersAreRefused)
{
    std::vector<uint8_t> good = dspencEventTableBuild(1, 1, 2, 0, {1, 0, 1, 0});
    SoundEventTable t;
    EXPECT_TRUE(soundEventTableParse(good.data(), int32_t(good.size()), &t));
    // The header is seven 16-bit words, 14 bytes, so 13 bytes end inside it.
    EXPECT_FALSE(soundEventTableParse(good.data(), 13, &t));
    EXPECT_EQ(nullptr, t.bytes);
    // Each case breaks one header field and leaves the other two valid: negative variations, no
    // events, a negative highest object. A highest object of 0 is valid, as the good table shows.
    for (auto [v, e, h] : {std::tuple{-1, 2, 0}, std::tuple{1, 0, 0}, std::tuple{1, 2, -1}}) {
        std::vector<uint8_t> bad = dspencEventTableBuild(1, int16_t(v), int16_t(e), int16_t(h), {1, 0});
        EXPECT_FALSE(soundEventTableParse(bad.data(), int32_t(bad.size()), &t)) << v << " " << e << " " << h;
    }
}

// Volume and bands at a distance, from the curve of every row: 0 gives full
// volume and flat bands, a range point its own volume and gains, the third
// point is the end of what can be heard.
TEST_F(SoundEventPlay, SpectrumAtDistanceFollowsTheCurve)
{
    // Volume falls linearly between points and the fraction is dropped: at 500 it is 255 - 55 *
    // 0.5 = 227.5, played as 227, and at 1500 it is 200 - 100 * 0.5 = 150. The bands run the same
    // way, from 1.0 at distance 0, so 1500 gives 0.8 - 0.3 * 0.5 = 0.65.
    const struct {
        float distance;
        int32_t volume;
        float band;
        int32_t inRange;
    } cases[] = {
        {0.0f, 255, 1.0f, 1},    {500.0f, 227, 0.9f, 1},  {1000.0f, 200, 0.8f, 1},
        {1500.0f, 150, 0.65f, 1}, {2000.0f, 100, 0.5f, 1}, {4000.0f, 0, 0.0f, 1},
        {4000.5f, 0, 1.0f, 0},
    };
    for (const auto& c : cases) {
        // The bands start at 0, so the flat 1.0 expected out of range shows that the call writes
        // them even when it returns volume 0.
        float bands[DSP_BANDS] = {};
        EXPECT_EQ(c.volume, soundEventSpectrumAtDistance(0, c.distance, bands)) << c.distance;
        // Only the distance of exactly 4000 is left out here: it is still in range, but with a
        // volume of 0.
        if (c.volume > 0 || c.inRange == 0) {
            for (float b : bands) {
                EXPECT_NEAR(c.band, b, 1e-5) << c.distance;
            }
        }
        EXPECT_EQ(c.inRange, soundEventInRange(17, c.distance)) << c.distance;
        // The squared form must agree with the plain one on both sides of the limit. 4000 squared
        // is 16000000 and 4000.5 squared is about 16004000, which a float still tells apart.
        EXPECT_EQ(c.inRange, soundEventInRangeSq(17, c.distance * c.distance)) << c.distance;
    }
    float bands[DSP_BANDS] = {};
    EXPECT_EQ(0, soundEventSpectrumAtDistance(73, 0.0f, bands)) << "a row past the table";
    // A row below 0 is out of range even at distance 0, where a valid row is in range.
    EXPECT_EQ(0, soundEventInRange(-1, 0.0f));
}

// The curve example: points 1000, 2000, 4000 with volumes 200, 100, 0.
TEST_F(SoundEventPlay, CurveSlopesAndSpansAreDerivedAtLoad)
{
    // The six gains are two bands for each of three points, point by point: 0.5 and 1.0 at 1000,
    // 0.25 and 1.0 at 2000, 0.0 and 0.5 at 4000.
    testCurvesLoad(3, 1, {1000, 2000, 4000}, {200, 100, 0}, 2, {0.5f, 1.0f, 0.25f, 1.0f, 0.0f, 0.5f});
    // Slopes are stored as drops from the point before, and the first point drops from full volume
    // at distance 0: 255 - 200 = 55, then 200 - 100 and 100 - 0.
    EXPECT_EQ(55, soundCurves.volumeSlope[0]);
    EXPECT_EQ(100, soundCurves.volumeSlope[1]);
    EXPECT_EQ(100, soundCurves.volumeSlope[2]);
    // The span is also measured from the point before, so the entries are 1 / 1000, 1 / 1000 and 1
    // / 2000.
    EXPECT_FLOAT_EQ(0.001f, soundCurves.reciprocalSpan[0]);
    EXPECT_FLOAT_EQ(0.001f, soundCurves.reciprocalSpan[1]);
    EXPECT_FLOAT_EQ(0.0005f, soundCurves.reciprocalSpan[2]);
    // Same order as the gains, with 1.0 as the value before the first point. Band 0 drops 0.5,
    // 0.25, 0.25 and band 1 drops 0, 0, 0.5.
    const float bandSlopes[6] = {0.5f, 0.0f, 0.25f, 0.0f, 0.25f, 0.5f};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(bandSlopes[i], soundCurves.bandSlope[i]) << i;
    }
    // Bands that the table does not give stay flat.
    float bands[DSP_BANDS] = {};
    // 1500 lies 500 past the first point, and 500 * 0.001 is half the span: volume 200 - 100 * 0.5
    // = 150, band 0 gain 0.5 - 0.25 * 0.5 = 0.375.
    EXPECT_EQ(150, soundEventSpectrumAtDistance(0, 1500.0f, bands));
    EXPECT_FLOAT_EQ(0.375f, bands[0]);
    EXPECT_FLOAT_EQ(1.0f, bands[8]);
}

// Curve files that do not agree or break their ranges are refused (every
// sound is then out of range) with a message.
TEST_F(SoundEventPlay, CurveTablesOfDifferentShapesAreRefused)
{
    // Values are passed as raw 32-bit words, so the gains appear as float bit patterns: 0x3F800000
    // is 1.0f and 0x7FC00000 is a NaN.
    const auto curve = [](int16_t a, int16_t b, std::vector<uint32_t> values) {
        return dspencCurveTableBuild(a, b, values);
    };
    const auto volume = curve(3, 1, {200, 100, 0});
    const auto range = curve(3, 1, {1000, 2000, 4000});
    const auto gains = curve(1, 3, {0x3F800000u, 0x3F800000u, 0x3F800000u});
    // The first four cases differ in shape: a second row, a missing range point, a missing gain,
    // and ten gains per point. The rest agree in shape but hold bad contents: a span of length 0
    // between two points or before the first, whose reciprocal could not be taken, a volume above
    // 255, a gain that is not a number, and a file one byte short.
    const struct {
        std::vector<uint8_t> volume, range, gains;
        const char* message;
    } cases[] = {
        {curve(3, 2, {200, 100, 0, 200, 100, 0}), range, gains, "do not match"},
        {volume, curve(2, 1, {1000, 2000}), gains, "do not match"},
        {volume, range, curve(1, 2, {0x3F800000u, 0x3F800000u}), "do not match"},
        {volume, range, curve(10, 3, std::vector<uint32_t>(30, 0x3F800000u)), "do not match"},
        {volume, curve(3, 1, {1000, 1000, 4000}), gains, "damaged"},
        {volume, curve(3, 1, {0, 1000, 4000}), gains, "damaged"},
        {curve(3, 1, {300, 100, 0}), range, gains, "damaged"},
        {volume, range, curve(1, 3, {0x3F800000u, 0x7FC00000u, 0x3F800000u}), "damaged"},
        {std::vector<uint8_t>(volume.begin(), volume.end() - 1), range, gains, "damaged"},
    };
    for (const auto& c : cases) {
        SoundCurves curves;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(soundEventCurvesParse(c.volume.data(), int32_t(c.volume.size()), c.range.data(),
                                           int32_t(c.range.size()), c.gains.data(), int32_t(c.gains.size()),
                                           &curves));
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string::npos, said.find(c.message)) << said;
        // A refused set leaves the point count at 0, and that count is what the release below also
        // brings the global curves to.
        EXPECT_EQ(0, curves.points);
    }
    soundEventCurvesRelease(&soundCurves);
    EXPECT_EQ(0, soundEventInRange(0, 0.0f)) << "without curves every sound is out of range";
}

// Distance in the PCM: an explosion straight ahead of the camera plays at
// 255 from distance 0, at the first point's volume and gains from its
// distance, and not at all beyond the third point.
TEST_F(SoundEventPlay, DistanceScalesThePlayedLevel)
{
    const double hz = binCentreHz(testEntryBin(TEST_LONG));
    // Plays one explosion at the given distance, mixes it, and returns its handle with the level
    // of its tone. A refused sound gives handle -1, which the last two checks read.
    const auto levelAt = [&](float distance) {
        UnivObject* o = object({0.0f, distance, 0.0f});
        const SoundHandle handle = soundEventPlaySound(o, 0x1000, nullptr);
        const std::vector<int16_t> pcm = mix(30);
        // Every channel is emptied and the active count put back to 0, so that one measurement
        // does not sound into the next.
        for (int32_t i = 0; i < SOUND_CHANNELS; ++i) {
            soundchannelclear(i);
        }
        soundActiveChannels.store(0);
        return std::pair{handle, toneLevel(pcm, 2 * 256 * 4, 2, 256 * 20, hz)};
    };
    // The level at distance 0 is the reference for the ratio below; the floor of 1000 keeps that
    // ratio from being one of near silence.
    const auto [nearHandle, full] = levelAt(0.0f);
    ASSERT_GT(nearHandle, 0);
    ASSERT_GT(full, 1000.0);
    const auto [firstHandle, first] = levelAt(1000.0f);
    ASSERT_GT(firstHandle, 0);
    // Volume and band gain multiply: 200 / 255 * 0.8 is about 0.627 of the full level.
    EXPECT_NEAR(200.0 / 255.0 * 0.8, first / full, 0.03);
    EXPECT_EQ(-1, levelAt(4001.0f).first);
    EXPECT_EQ(-1, levelAt(4000.0f).first) << "the third point's volume of 0 plays nothing";
}

// Pan in the PCM: straight to the left the right side is silent; within two
// radii of the eye the sound is centred.
TEST_F(SoundEventPlay, PanIsSeenAsTheBalance)
{
    // Offsets have x to the right, y ahead and z up. The angle runs from -90 at the left to 90 at
    // the right.
    const Vector3 left = {-1500.0f, 0.0f, 0.0f};
    EXPECT_EQ(-90, soundEventPanAngle(&left, 500.0f, 1500.0f));
    const Vector3 right = {1500.0f, 0.0f, 0.0f};
    EXPECT_EQ(90, soundEventPanAngle(&right, 500.0f, 1500.0f));
    const Vector3 ahead = {0.0f, 1500.0f, 300.0f};
    EXPECT_EQ(0, soundEventPanAngle(&ahead, 500.0f, 1530.0f)) << "height is not pan";
    // Two radii of 800 are 1600, more than the distance of 1500, so the same offset that gave -90
    // at radius 500 is now centred.
    EXPECT_EQ(0, soundEventPanAngle(&left, 800.0f, 1500.0f));

    SoundHandle handle = soundEventPlaySound(object(left), 0x1000, nullptr);
    ASSERT_GT(handle, 0);
    std::vector<int16_t> pcm = mix(40);
    EXPECT_GT(sideLevel(pcm, 0, 256 * 24), 500.0);
    EXPECT_LT(sideLevel(pcm, 1, 256 * 24), 5.0);
    // The sound is stopped without a fade and the mixer run on before the next one starts, so the
    // left-only sound does not tip the balance measured below.
    soundchannelstop(handle, 0.0f);
    mix(25);
    handle = soundEventPlaySound(object({-600.0f, 0.0f, 0.0f}), 0x1000, nullptr);
    ASSERT_GT(handle, 0);
    pcm = mix(40);
    EXPECT_NEAR(sideLevel(pcm, 0, 256 * 24), sideLevel(pcm, 1, 256 * 24), 1.0);
}

// The angle lies between the ship's heading, the third column of its rotation, and the line to the
// eye. The ship is 1000 ahead on y, so a heading of y = -1 faces the eye and gives 0, y = 1 shows
// the tail and gives 180, and a heading along x gives 90.
TEST_F(SoundEventPlay, HeadingAngleFromNoseToTail)
{
    Ship* s = ship(CLASS_Fighter, LightInterceptor, {0.0f, 1000.0f, 0.0f});
    s->rotation = {};
    s->rotation.m23 = -1.0f; // heading towards the eye
    EXPECT_EQ(0, soundEventHeadingAngle(s));
    s->rotation.m23 = 1.0f;
    EXPECT_EQ(180, soundEventHeadingAngle(s));
    // The y part is cleared before x is set, so the heading stays a unit vector and not a
    // diagonal.
    s->rotation.m23 = 0.0f;
    s->rotation.m13 = 1.0f;
    EXPECT_EQ(90, soundEventHeadingAngle(s));
}

TEST_F(SoundEventPlay, EffectsOffGiveZeroAndNoHandleIsEverZero)
{
    // Zero is kept for "effects are off" and -1 for a refused sound, so a started sound must give
    // a positive handle however often channels are reused.
    for (int i = 0; i < 40; ++i) {
        const SoundHandle handle = soundEventPlaySound(nullptr, 0x106, nullptr);
        ASSERT_GT(handle, 0);
        // The low byte of a handle is its channel number.
        soundchannelclear(handle & 0xFF);
        soundActiveChannels.store(0);
    }
    soundEffectsOn = 0;
    EXPECT_EQ(0, soundEventPlaySound(nullptr, 0x106, nullptr));
    EXPECT_EQ(0, soundEventHandleStop(5, 0));
    soundEffectsOn = 1;
    // The low byte of an event is its number within the family, and the bits above it choose the
    // family: 0x106 is event 6 of family 1.
    EXPECT_EQ(-1, soundEventPlaySound(nullptr, 0x0005, nullptr)) << "family 0";
    EXPECT_EQ(-1, soundEventPlaySound(nullptr, 0x2005, nullptr)) << "an unknown family";
}

// Screen ambience: one at a time, each replacing the last with a half-second fade.
TEST_F(SoundEventPlay, InterfaceAmbienceReplacesTheLastWithAFade)
{
    // An ambience returns -1 even when it starts. Its handle is found in soundUiAmbience, whereas
    // the click below returns its own.
    EXPECT_EQ(-1, soundEventPlaySound(nullptr, 0x100, nullptr));
    const SoundHandle first = soundUiAmbience;
    ASSERT_GT(first, 0);
    EXPECT_EQ(101, channelOf(first)->priority);
    EXPECT_EQ(-1, soundEventPlaySound(nullptr, 0x101, nullptr));
    ASSERT_NE(first, soundUiAmbience);
    const SoundChannel* old = channelOf(first);
    ASSERT_NE(nullptr, old);
    // The replaced sound still holds its channel at this point, so for a moment both ambiences are
    // in the mixer.
    EXPECT_TRUE(old->status == SOUND_FADING || old->status == SOUND_LEAVE_LOOP);
    const SoundHandle click = soundEventPlaySound(nullptr, 0x106, nullptr);
    ASSERT_GT(click, 0);
    EXPECT_EQ(100, channelOf(click)->priority);
    EXPECT_EQ(255, int(channelOf(click)->volume));
}

// The mixer counts a fade in blocks of 256 frames. Half a second at 22050 Hz is 11025 frames, and
// 11025 / 256 = 43.07 gives 43 steps.
TEST_F(SoundEventPlay, AmbienceFadeOfHalfASecond)
{
    soundEventPlaySound(nullptr, 0x100, nullptr); // the looping sample without a tail
    const SoundHandle first = soundUiAmbience;
    ASSERT_GT(first, 0);
    soundEventPlaySound(nullptr, 0x105, nullptr);
    ASSERT_NE(nullptr, channelOf(first));
    EXPECT_EQ(SOUND_FADING, channelOf(first)->status);
    EXPECT_EQ(43, channelOf(first)->volumeSteps);
}

// The ship's sound record remembers the running engine, and that is what refuses the second start.
// The far ship is refused for its distance instead.
TEST_F(SoundEventPlay, ASecondEngineIsRefused)
{
    Ship* s = ship(CLASS_Fighter, LightInterceptor, {0.0f, 500.0f, 0.0f});
    const SoundHandle engine = soundEventPlaySound(s, 0x400, nullptr);
    ASSERT_GT(engine, 0);
    EXPECT_EQ(engine, s->soundRecord.engineChannel);
    EXPECT_EQ(2, s->soundRecord.engineState);
    EXPECT_EQ(98, channelOf(engine)->priority);
    EXPECT_EQ(-1, soundEventPlaySound(s, 0x400, nullptr));
    // Other ship-common events play at the ship class's second row.
    EXPECT_GT(soundEventPlaySound(s, 0x403, nullptr), 0);
    // A ship beyond its class row hears nothing.
    Ship* far = ship(CLASS_Fighter, LightInterceptor, {0.0f, 5000.0f, 0.0f});
    EXPECT_EQ(-1, soundEventPlaySound(far, 0x400, nullptr));
    EXPECT_EQ(-1, far->soundRecord.engineState);
}

// Each kind, the low byte of the event, has two slots. Two sounds of kind 3 fill them and the
// third is dropped, until clearing the first one's channel makes room again.
TEST_F(SoundEventPlay, AThirdHitOfAKindIsDropped)
{
    UnivObject* o = object({0.0f, 500.0f, 0.0f});
    const SoundHandle first = soundEventPlaySound(o, 0x4003, nullptr);
    const SoundHandle second = soundEventPlaySound(o, 0x4003, nullptr);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    EXPECT_EQ(-1, soundEventPlaySound(o, 0x4003, nullptr));
    EXPECT_GT(soundEventPlaySound(o, 0x4004, nullptr), 0) << "another kind has slots of its own";
    EXPECT_EQ(-1, soundEventPlaySound(o, 0x4007, nullptr)) << "kinds above 6 have no slots";
    soundchannelclear(first & 0xFF);
    EXPECT_GT(soundEventPlaySound(o, 0x4003, nullptr), 0) << "a finished hit frees its slot";
}

// The gun supplies the sound type, but the handles are kept in the ship's record. Single shots and
// turret moves share gunChannel, while the loop has gunLoopChannel and so can start while a shot
// still sounds.
TEST_F(SoundEventPlay, GunsPlayThroughTheirShip)
{
    Ship* s = ship(CLASS_Frigate, StandardFrigate, {0.0f, 500.0f, 0.0f});
    GunStatics gunStatics{};
    gunStatics.SoundType = 3;
    ShipGun gun{};
    gun.gunstatic = &gunStatics;
    const SoundHandle shot = soundEventPlaySound(s, 0x201, &gun);
    ASSERT_GT(shot, 0);
    EXPECT_EQ(shot, s->soundRecord.gunChannel);
    EXPECT_EQ(-1, soundEventPlaySound(s, 0x201, &gun)) << "a shot waits for the last one";
    EXPECT_EQ(-1, soundEventPlaySound(s, 0x200, &gun)) << "so does the turret";
    const SoundHandle loop = soundEventPlaySound(s, 0x202, &gun);
    ASSERT_GT(loop, 0);
    EXPECT_EQ(1, s->soundRecord.gunLoopOn);
    EXPECT_EQ(-1, soundEventPlaySound(s, 0x202, &gun));
    // Stopping resets both the flag and the channel; the flag left at 1 would go on marking the
    // loop as running.
    soundEventShipLoopStop(s);
    EXPECT_EQ(0, s->soundRecord.gunLoopOn);
    EXPECT_EQ(-1, s->soundRecord.gunLoopChannel);
    EXPECT_EQ(-1, soundEventPlaySound(s, 0x201, nullptr)) << "a gun event needs its gun";
    EXPECT_EQ(-1, soundEventPlaySound(s, 0x801, &gun)) << "a ship event does not come with a gun";
    gunStatics.SoundType = 18;
    EXPECT_EQ(-1, soundEventPlaySound(s, 0x201, &gun)) << "the sound type is below the table's highest object";
}

// Objects outside the draw list, and the world while a manager covers it,
// hear only what the rules let through.
TEST_F(SoundEventPlay, OutsideTheDrawListOnlyHyperspaceSounds)
{
    Ship* s = ship(CLASS_Frigate, StandardFrigate, {0.0f, 500.0f, 0.0f});
    // Detaching the node is what takes the ship out of the draw list. Its distance stays 500, so
    // range is not the reason for the refusal that follows.
    listNodeDetach(&s->drawNode);
    EXPECT_EQ(-1, soundEventPlaySound(s, 0x801, nullptr));
    const SoundHandle window = soundEventPlaySound(s, 0x80b, nullptr);
    ASSERT_GT(window, 0);
    EXPECT_EQ(window, s->soundRecord.hyperspaceChannel);
    EXPECT_EQ(0, channelOf(window)->pan);
    EXPECT_GT(soundEventPlaySound(s, 0x80f, nullptr), 0);
}

// The two flags are tried one at a time, each put back before the next. The last play, with both
// back to normal, shows that the object itself could be heard all along.
TEST_F(SoundEventPlay, AFullScreenManagerLeavesOnlyTheInterface)
{
    UnivObject* o = object({0.0f, 500.0f, 0.0f});
    mrSceneShown = 0;
    EXPECT_EQ(-1, soundEventPlaySound(o, 0x1000, nullptr));
    EXPECT_GT(soundEventPlaySound(nullptr, 0x106, nullptr), 0);
    mrSceneShown = 1;
    smOpen = 1;
    EXPECT_EQ(-1, soundEventPlaySound(o, 0x1000, nullptr));
    smOpen = 0;
    EXPECT_GT(soundEventPlaySound(o, 0x1000, nullptr), 0);
}

} // namespace
