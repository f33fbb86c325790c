// Speakers on the sample speech with the stream reader and the mixer driven
// by hand: a line's parts play on its speaker's stream framed by radio
// clicks and the speaker is free again once its stream runs dry; a quiet or
// unrecorded line plays nothing; the options' preview plays untreated on
// the pilot's own speaker; the treatments by category and the pilots' radio
// roughened by their ship's damage.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/mixer.h"
#include "audio/soundevent.h"
#include "audio/soundstream.h"
#include "audio/speech.h"
#include "audio/speechlocal.h"
#include "audio_fixture.h"
#include "core/file.h"
#include "script/nis.h"
#include "script/sp.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

// Recorded lines of the sample speech (data/SoundFX/voice.txt).
constexpr uint32_t COLLECTOR_LOST = 0x02000893;  // fleet command, actor 0
constexpr uint32_t MOVE_ACK = 0x0400044E;        // pilots 1-3
constexpr uint32_t UNRECORDED = 0x02000894;

class SampleSpeech : public ::testing::Test {
protected:
    void SetUp() override
    {
        testSoundLibraryStart();
        soundStreamReaderManual = true;
        ASSERT_TRUE(fileBasePathSet((std::string(OV_BINARY_DIR) + "/data/").c_str()));
        soundEventTablesLoad();
        kept = soundSettings;
        soundSettings.speechVolume = 1.0f;
        speechOnKept = soundSpeechOn;
        soundSpeechOn = 1;
        ASSERT_EQ(0, speechSystemStart());
        universe.time = 10.0f;
    }
    void TearDown() override
    {
        soundStarted.store(0);
        soundstreamreaderjoin();
        speechSystemStop();
        soundEventTablesRelease();
        uint32_t ringBytes = 0, workBytes = 0;
        soundstreamcountset(0, &ringBytes, &workBytes);
        soundStreamReaderManual = false;
        soundSettings = kept;
        soundSpeechOn = speechOnKept;
        fileBasePathSet("");
    }
    // One frame: the speakers' service, then a reader pass and a mixed block.
    static void frame()
    {
        speechFrameTick();
        soundstreamreaderpass();
        int16_t block[MIXER_BLOCK_SAMPLES];
        mixerblockmix(block, MIXER_BLOCK_SAMPLES, nullptr, 0);
    }
    template <typename Test>
    static int framesUntil(Test test, int limit = 2000)
    {
        int frames = 0;
        while (!test() && frames < limit) {
            frame();
            ++frames;
        }
        return frames;
    }
    static bool playing(int32_t speaker) { return !soundstreamidle(speechStreams[speaker]); }

    SoundSettings kept;
    int32_t speechOnKept = 0;
};

TEST_F(SampleSpeech, ALinePlaysOnItsSpeakerWhichIsFreeOnceItRunsDry)
{
    ASSERT_GE(speechEventRequest(nullptr, COLLECTOR_LOST, 0, 0, -1, 0, -1.0f, 0), 0);
    frame();
    EXPECT_EQ(SPEAKER_PLAYING, speechSpeakers[0].state);
    const int started = framesUntil([] { return playing(0); });
    ASSERT_LT(started, 2000);
    EXPECT_EQ(255, soundstreamvolumeget(speechStreams[0]));
    EXPECT_FALSE(playing(1));
    const int played = framesUntil([] { return !playing(0); });
    EXPECT_GT(played, 20) << "the whole recorded line, about half a second";
    ASSERT_LT(played, 2000);
    frame();
    EXPECT_EQ(SPEAKER_IDLE, speechSpeakers[0].state);
    EXPECT_EQ(uint32_t(-1), speechSpeakers[0].current.event);
}

// A pilot's line is framed by the two radio clicks (interface samples of
// about 3 and 5 blocks) when sound effects are on.
// The speech system's stop frees the rings and the work area its streams run
// on; the streams go with them, so a later stop of the sound library with
// speech off (whose swipe clears every stream's ring) writes into none of them.
TEST_F(SampleSpeech, AStopForgetsTheStreamsOnItsRings)
{
    soundStarted.store(0);
    soundstreamreaderjoin();
    speechSystemStop();
    EXPECT_EQ(0, soundStreamCount);
    soundstreamreaderjoin();
    uint8_t ring[SOUND_STREAM_RING] = {};
    EXPECT_EQ(-1, soundstreamslotassign(ring, sizeof ring, 16)) << "no stream is left to assign";
    ASSERT_EQ(0, speechSystemStart());
}

TEST_F(SampleSpeech, PilotsLinesAreFramedByRadioClicks)
{
    const auto blocksPlayed = [](int32_t effectsOn) {
        soundEffectsOn = effectsOn;
        speechQueuesReset();
        universe.time += 10.0f;
        EXPECT_GE(speechEventRequest(nullptr, MOVE_ACK, 0, 2, -1, 0, -1.0f, 0), 0);
        EXPECT_LT(framesUntil([] { return playing(2); }), 2000);
        return framesUntil([] { return !playing(2); });
    };
    const int32_t effectsKept = soundEffectsOn;
    const int plain = blocksPlayed(0);
    const int clicked = blocksPlayed(1);
    soundEffectsOn = effectsKept;
    EXPECT_GT(plain, 20);
    EXPECT_GE(clicked, plain + 6) << "both clicks";
}

TEST_F(SampleSpeech, QuietAndUnrecordedLinesPlayNothing)
{
    struct Case {
        const char* what;
        uint32_t event;
        float volume;
    };
    const Case cases[] = {
        {"not recorded", UNRECORDED, 1.0f},
        {"below the perceptible volume", COLLECTOR_LOST, SPEECH_MIN_PERCEPTABLE_VOL / 255.0f * 0.5f},
    };
    SPEECH_MIN_PERCEPTABLE_VOL = 4.0f;
    for (const Case& c : cases) {
        speechQueuesReset();
        soundSettings.speechVolume = c.volume;
        ASSERT_GE(speechEventRequest(nullptr, c.event, 0, 0, -1, 0, -1.0f, 0), 0) << c.what;
        frame();
        EXPECT_EQ(50, framesUntil([] { return playing(0); }, 50)) << c.what;
        EXPECT_EQ(SPEAKER_IDLE, speechSpeakers[0].state) << c.what << ": free at the next frame";
    }
    SPEECH_MIN_PERCEPTABLE_VOL = 0.0f;
}

TEST_F(SampleSpeech, WhileAnExclusiveLinePlaysOtherLinesAreQuieter)
{
    SPEECH_SINGLEPLAYER_RATIO = 0.5f;
    ASSERT_GE(speechEventRequest(nullptr, 0x10000000 | COLLECTOR_LOST, 0, 0, -1, 0, -1.0f, 0), 0);
    ASSERT_LT(framesUntil([] { return playing(0); }), 2000);
    EXPECT_EQ(255, soundstreamvolumeget(speechStreams[0]));
    ASSERT_EQ(1, speechExclusiveCount);
    ASSERT_GE(speechEventRequest(nullptr, MOVE_ACK, 0, 1, -1, 0, -1.0f, 0), 0);
    ASSERT_LT(framesUntil([] { return playing(1); }), 2000);
    EXPECT_EQ(127, soundstreamvolumeget(speechStreams[1]));
    SPEECH_SINGLEPLAYER_RATIO = 0.0f;
}

TEST_F(SampleSpeech, ThePreviewPlaysOnThePilotsOwnSpeaker)
{
    soundSettings.speechVolume = 0.5f;
    soundEventVoiceTest(2);
    ASSERT_LT(framesUntil([] { return playing(2); }), 2000);
    EXPECT_EQ(127, soundstreamvolumeget(speechStreams[2]));
    for (int32_t speaker : {0, 1, 3, 4}) {
        EXPECT_FALSE(playing(speaker)) << speaker;
    }
    soundEventVoiceTest(0);
    soundEventVoiceTest(4);
    EXPECT_EQ(10, framesUntil([] { return playing(0) || playing(4); }, 10)) << "only pilots 1-3";
}

TEST_F(SampleSpeech, TreatmentsFollowTheCategory)
{
    SpeechItem item = {};
    item.actor = 1;
    struct Case {
        uint32_t event;
        bool effect, eq, echo, clicks;
        int32_t actor;
    };
    const Case cases[] = {
        {0x0400, true, true, true, true, 1},     // pilots
        {0x0800, true, true, true, false, 1},    // fleet command
        {0x1000, true, true, true, false, 1},    // fleet intelligence
        {0x8000, true, false, true, true, 1},    // stronger radio
        {0x10000, true, false, true, true, 0},   // strongest radio, by the fleet's voice
        {0x2000, false, false, false, false, 1}, // plain
    };
    for (const Case& c : cases) {
        item.event = c.event | 5;
        const SpeechTreatment t = speechTreatmentFor(item, 1);
        EXPECT_EQ(c.effect, t.effect != nullptr) << std::hex << c.event;
        EXPECT_EQ(c.eq, t.eq != nullptr) << std::hex << c.event;
        EXPECT_EQ(c.echo, t.echo != nullptr) << std::hex << c.event;
        EXPECT_EQ(c.clicks, t.clicks) << std::hex << c.event;
        EXPECT_EQ(c.actor, t.actor) << std::hex << c.event;
    }
    item.event = 0x10000 | 5;
    EXPECT_FLOAT_EQ(2.5f, speechTreatmentFor(item, 1).effect->ScaleLevel);

    item.event = 0x0400 | 5;
    nisIsPlaying = 1;
    EXPECT_FALSE(speechTreatmentFor(item, 0).clicks) << "in a cinematic only speakers 1 and up click";
    EXPECT_TRUE(speechTreatmentFor(item, 1).clicks);
    EXPECT_EQ(nullptr, speechTreatmentFor(item, 1).eq);
    nisIsPlaying = 0;
}

// The sample scripts: strikecraft and capships noise 0.05; a wrecked
// ship's noise 0.4, dropouts 40 and 12, coded noise 30 and 4, a tone of
// level 2000 in 4 steps.
TEST_F(SampleSpeech, PilotsRadioGrowsRougherWithTheirShipsDamage)
{
    SPEECH_STIKEDAMAGE_MULT = 1.0f;
    SPEECH_CAPDAMAGE_MULT = 0.5f;
    SPEECH_STATUS_RATIO = 0.5f;
    struct Case {
        const char* what;
        int32_t shipClass;
        float health; // of 100
        uint32_t line;
        int32_t mission;
        float noise, scale, toneLevel;
        uint32_t breakDur, qnoiseRate, toneCount;
    };
    const Case cases[] = {
        {"whole fighter", CLASS_Fighter, 100.0f, 0, 1, 0.05f, 1.0f, 0.0f, 12, 0, 0},
        {"half-wrecked fighter", CLASS_Fighter, 50.0f, 0, 1, 0.225f, 1.0f, 0.0f, 6, 0, 0},
        {"its status report", CLASS_Corvette, 50.0f, SPEECH_STATUS, 1, 0.225f, 0.5f, 0.0f, 6, 0, 0},
        {"in the noisy mission", CLASS_Fighter, 50.0f, 0, 10, 0.225f, 1.0f, 0.0f, 6, 30, 0},
        {"half-wrecked frigate", CLASS_Frigate, 50.0f, 0, 1, 0.1375f, 1.0f, 500.0f, 9, 0, 4},
    };
    ShipStatics statics = {};
    statics.inverseHealth = 0.01f;
    auto ship = std::make_unique<Ship>();
    ship->statics = &statics;
    SpeechItem item = {};
    item.actor = 1;
    item.ship = ship.get();
    singlePlayerGame = 1;
    for (const Case& c : cases) {
        statics.shipclass = c.shipClass;
        ship->health = c.health;
        singlePlayerMission = c.mission;
        item.event = 0x0400 | c.line | 5;
        const VoiceEffect* effect = speechTreatmentFor(item, 1).effect;
        ASSERT_NE(nullptr, effect) << c.what;
        EXPECT_NEAR(c.noise, effect->NoiseLevel, 1e-5f) << c.what;
        EXPECT_FLOAT_EQ(c.scale, effect->ScaleLevel) << c.what;
        EXPECT_FLOAT_EQ(c.toneLevel, effect->ToneLevel) << c.what;
        EXPECT_EQ(40u, effect->BreakMaxRate) << c.what;
        EXPECT_EQ(c.breakDur, effect->BreakMaxDur) << c.what;
        EXPECT_EQ(c.qnoiseRate, effect->QNoiseMaxRate) << c.what;
        EXPECT_EQ(c.toneCount, effect->ToneCount) << c.what;
    }
    statics.shipclass = CLASS_Fighter;
    const VoiceEffect* fighter = speechTreatmentFor(item, 1).effect;
    statics.shipclass = CLASS_Frigate;
    EXPECT_NE(fighter, speechTreatmentFor(item, 1).effect) << "capital ships' pilots have a radio of their own";
    singlePlayerGame = 0;
    singlePlayerMission = 0;
    SPEECH_STIKEDAMAGE_MULT = SPEECH_CAPDAMAGE_MULT = SPEECH_STATUS_RATIO = 0.0f;
}

} // namespace
