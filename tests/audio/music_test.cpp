// Music tracks on two streams driven by hand: switching game tracks, an
// event track interrupting one and handing back, stopping battle and
// background tracks, looping, the level table and a volume change without a
// fade, the refusals, and the header reader.
#include <gtest/gtest.h>

#include <vector>

#include "audio/dspenc.h"
#include "audio/mixer.h"
#include "audio/music.h"
#include "audio/soundevent.h"
#include "audio/soundstream.h"
#include "audio_fixture.h"
#include "core/file.h"
#include "ingame/mr.h"
#include "ingame/sm.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr uint32_t BLOCK_BYTES = 64;
// 512 bits, which fits the 16-bit field of a track record.
constexpr int32_t BLOCK_BITS = 8 * BLOCK_BYTES;
// Blocks of a fade of one second and of half a second.
constexpr int BLOCKS_1S = 87;
// At 22050 samples a second and 256 to a block, one second is 86.1 blocks and half a second 43.1,
// both rounded up.
constexpr int BLOCKS_HALF = 44;

// Gives each test two streams, a freshly built music file and known values in the music globals,
// and puts the globals it borrowed back afterwards. Nothing moves by itself: time passes only when
// a test calls frame.
class Music : public ::testing::Test {
protected:
    void SetUp() override
    {
        testSoundLibraryStart();
        // With the reader in manual mode the rings are filled only by the passes that frame makes,
        // so counts of frames come out the same in each run.
        soundStreamReaderManual = true;
        uint32_t ringBytes = 0, workBytes = 0;
        // Reports how large the rings and the work area must be, so it has to come before the
        // buffers are sized and laid out.
        soundstreamcountset(2, &ringBytes, &workBytes);
        for (auto& ring : rings) {
            ring.assign(ringBytes, 0);
        }
        work.assign(workBytes, 0);
        ASSERT_EQ(0, soundstreamlayout(work.data(), workBytes));
        ASSERT_TRUE(fileBasePathSet((folder.path() + "/").c_str()));
        // A long loop for the game tracks, a short one for track 3, a piece
        // of a second and a half for the event tracks.
        std::vector<DspencStreamItem> items = {{tone(330.0, 30.0), BLOCK_BITS, 1, ""},
                                               {tone(660.0, 0.5), BLOCK_BITS, 1, ""},
                                               {tone(880.0, 1.5), BLOCK_BITS, 1, ""}};
        std::vector<uint8_t> bytes;
        std::vector<uint32_t> offsets;
        ASSERT_TRUE(dspencStreamBuild(5, true, items, &bytes, &offsets));
        folder.write("OV_Music.wxd", std::string(bytes.begin(), bytes.end()));
        musicChannelsClear();
        ASSERT_EQ(5, soundstreamsourceopen("OV_Music.wxd", &musicDataFile));
        musicHeader.generation = 5;
        for (int32_t t = 0; t < MUSIC_TRACKS; ++t) {
            // Tracks above the last game track share the piece of a second and a half, track 3
            // gets the short loop and the others the long one.
            const size_t item = t > MUSIC_GAME_TRACK_LAST ? 2 : t == 3 ? 1 : 0;
            // The 200 is the track's own volume, from which the expected levels below are worked
            // out: 200 x 1.0 x 0.75 = 150 at full music volume.
            musicHeader.tracks[t] = {offsets[item], 0, uint16_t(BLOCK_BITS), 200, 1};
        }
        musicChannels[MUSIC_EVENT_CHANNEL].stream =
            soundstreamslotassign(rings[0].data(), SOUND_STREAM_RING_BYTES, BLOCK_BITS);
        musicChannels[MUSIC_GAME_CHANNEL].stream =
            soundstreamslotassign(rings[1].data(), SOUND_STREAM_RING_BYTES, BLOCK_BITS);
        speechKept = soundSpeechOn;
        soundSpeechOn = 1;
        musicKept = soundSettings.musicVolume;
        soundSettings.musicVolume = 1.0f;
        sceneKept = mrSceneShown;
        mrSceneShown = 1;
        smOpen = 0;
        soundNearestDistance = 1.0e21f;
        MUSIC_DISTANCE_SILENT = 1024.0f;
        MUSIC_DISTANCE_MAX = 5120.0f;
        MUSIC_MAXGAME_VOL = 0.75f;
        // The slopes are derived from the distances and volumes, so they must be computed again
        // after any of these change.
        musicSlopesCompute();
    }
    void TearDown() override
    {
        soundStarted.store(0);
        // The reader is joined and the music stopped before the stream count drops to 0, because
        // the buffers they work on are freed with the fixture.
        soundstreamreaderjoin();
        musicSystemStop();
        uint32_t ringBytes = 0, workBytes = 0;
        soundstreamcountset(0, &ringBytes, &workBytes); // the rings and work area go with the test
        soundStreamReaderManual = false;
        soundSettings.musicVolume = musicKept;
        soundSpeechOn = speechKept;
        soundNearestDistance = 0.0f;
        MUSIC_DISTANCE_SILENT = MUSIC_DISTANCE_MAX = MUSIC_MAXGAME_VOL = MUSIC_FADE_TIME = 0.0f;
        mrSceneShown = sceneKept;
        smOpen = 0;
        fileBasePathSet("");
    }
    static std::vector<uint8_t> tone(double hz, double seconds)
    {
        // The sample count assumes 22050 samples a second, and the block size has to match the
        // BLOCK_BITS given to the stream slots.
        const std::vector<float> samples = toneSamples(hz, 9000.0, size_t(seconds * 22050.0));
        return dspencEncode(samples.data(), samples.size(), 128, BLOCK_BYTES).bytes;
    }
    // One frame: the music step, then a reader pass and a mixed block.
    static void frame()
    {
        // The order matters: what the music step starts or changes is read and mixed in the same
        // frame, while a stream that runs dry in the mix is noticed only by the next frame's step.
        // The mixed samples are thrown away.
        musicFrameUpdate();
        soundstreamreaderpass();
        int16_t block[MIXER_BLOCK_SAMPLES];
        mixerblockmix(block, MIXER_BLOCK_SAMPLES, nullptr, 0);
    }
    // Frames until the test holds, at most limit; the frames taken.
    template <typename Test>
    static int framesUntil(Test test, int limit = 400)
    {
        // The test is tried before each frame, so a condition that already holds costs 0 frames. A
        // result below limit proves that the condition was met; one equal to limit usually means
        // it was not.
        int frames = 0;
        while (!test() && frames < limit) {
            frame();
            ++frames;
        }
        return frames;
    }
    static const MusicChannel& game() { return musicChannels[MUSIC_GAME_CHANNEL]; }
    static const MusicChannel& event() { return musicChannels[MUSIC_EVENT_CHANNEL]; }
    void playGameTrack(int32_t track)
    {
        ASSERT_EQ(0, musicTrackStart(track));
        ASSERT_LT(framesUntil([] { return game().state == MUSIC_PLAYING; }), 400);
    }

    TempFolder folder;
    // The stream slots hold raw pointers into these buffers, so they must not be resized once the
    // slots are assigned.
    std::vector<uint8_t> rings[2];
    std::vector<uint8_t> work;
    float musicKept = 0.0f;
    int32_t speechKept = 0;
    int32_t sceneKept = 0;
};

TEST_F(Music, AnotherGameTrackWaitsForTheFirstToFadeOut)
{
    playGameTrack(4);
    // The call is accepted at once, but the new track is only noted as pending while the old one
    // fades.
    ASSERT_EQ(0, musicTrackStart(5));
    EXPECT_EQ(MUSIC_SWITCHING, game().state);
    EXPECT_EQ(5, game().pendingTrack);
    EXPECT_EQ(4, game().track) << "until the stream is quiet";
    // Each frame mixes one block, so the number of frames measures the length of the fade.
    const int frames = framesUntil([] { return game().track == 5; });
    EXPECT_NEAR(BLOCKS_1S, frames, 3) << "a one-second fade";
    EXPECT_EQ(MUSIC_STARTING, game().state);
    EXPECT_EQ(5, musicGameTrack);
}

TEST_F(Music, AnEventTrackInterruptsTheGameTrackWhichResumes)
{
    playGameTrack(4);
    ASSERT_EQ(0, musicTrackStart(20));
    EXPECT_EQ(MUSIC_STOPPING, game().state);
    // The game channel gives up its track number while the event track has the floor, yet track 4
    // has to be remembered for the return.
    EXPECT_EQ(-1, game().track);
    EXPECT_EQ(20, event().track);
    const int faded = framesUntil([] { return soundstreamidle(game().stream); });
    EXPECT_NEAR(BLOCKS_HALF, faded, 3) << "the game track fades over half a second";
    framesUntil([] { return event().state == MUSIC_STOPPED; });
    EXPECT_EQ(4, game().track) << "the game track again once the event track ended";
    EXPECT_LT(framesUntil([] { return game().state == MUSIC_PLAYING; }), 100);

    // Track 28 keeps the game channel's track number.
    ASSERT_EQ(0, musicTrackStart(28));
    EXPECT_EQ(4, game().track);
}

TEST_F(Music, StoppingABattleTrackHandsBackAndStoppingABackgroundTrackDoesNot)
{
    // Track 14 stands for the battle tracks, after which the earlier track 4 comes back. Track 5
    // is a background track and leaves the channel empty.
    const struct {
        int32_t track;
        int32_t after; // the game channel's track once the stop is done
    } cases[] = {{14, 4}, {5, -1}};
    for (const auto& c : cases) {
        playGameTrack(4);
        if (c.track != 4) {
            ASSERT_EQ(0, musicTrackStart(c.track));
            framesUntil([&c] { return game().track == c.track && game().state == MUSIC_PLAYING; });
        }
        // Naming a track other than the one playing is refused and must leave the music alone, so
        // each case tries the other's number first.
        EXPECT_EQ(-1, musicTrackStop(c.track == 14 ? 5 : 14, 0.5f)) << "not the track playing";
        ASSERT_EQ(0, musicTrackStop(c.track, 0.5f));
        framesUntil([] { return soundstreamidle(game().stream); });
        // The stream went idle during the last mix, after that frame's music step had run. One
        // more frame lets the step see it and act.
        frame();
        EXPECT_EQ(c.after, game().track) << c.track;
        // Lets the channel settle before the next case: playing track 4 again after the battle
        // track, stopped after the background one.
        framesUntil([] { return game().state == MUSIC_STOPPED || game().state == MUSIC_PLAYING; });
    }
}

TEST_F(Music, ABackgroundTrackThatEndsStartsOverAtOnce)
{
    playGameTrack(3); // the short piece
    framesUntil([] { return soundstreamidle(game().stream); });
    // The next music step finds the stream idle and starts the same track again, so the state is
    // back at starting and not stopped.
    frame();
    EXPECT_EQ(3, game().track);
    EXPECT_EQ(MUSIC_STARTING, game().state);
    EXPECT_FALSE(soundstreamidle(game().stream));
}

TEST_F(Music, AVolumeChangeAppliesWithoutAFade)
{
    MUSIC_FADE_TIME = 2.0f;
    playGameTrack(4);
    // 200 x 1.0 x 0.75 = 150. A fade of two seconds takes about 172 blocks, some of which may have
    // passed inside playGameTrack.
    const int settled = framesUntil([] { return soundstreamvolumeget(game().stream) == 150; });
    EXPECT_GT(settled, 100) << "no ship near: e x m x MAXGAME, reached over MUSIC_FADE_TIME";
    EXPECT_LT(settled, 400);
    const int32_t before = soundstreamvolumeget(game().stream);
    soundSettings.musicVolume = 0.5f;
    // The flag tells the music step that the setting changed; the step clears it once the change
    // is taken up.
    musicVolumeChanged = 1;
    // Both conditions are needed. Before the first step no ramp is running, so a wait for the end
    // of the ramp alone would stop at once with the old volume.
    const int frames = framesUntil([before] { return soundstreamvolumeget(game().stream) != before &&
                                                     !soundstreamramping(game().stream); });
    EXPECT_EQ(0, musicVolumeChanged);
    EXPECT_LE(frames, 25) << "the shortest ramp, not MUSIC_FADE_TIME";
    // 200 x 0.5 = 100, times 0.75 gives 75.
    EXPECT_EQ(int32_t(100 * MUSIC_MAXGAME_VOL), soundstreamvolumeget(game().stream));
}

TEST_F(Music, TracksOutsideTheTableAndMusicWithoutSpeechAreRefused)
{
    EXPECT_EQ(-1, musicTrackStart(48));
    EXPECT_EQ(-1, musicTrackStart(-2));
    // Track 4 is a valid number, so the refusal comes from the speech switch alone. Stopping is
    // still accepted, even with nothing playing.
    soundSpeechOn = 0;
    EXPECT_EQ(-1, musicTrackStart(4));
    EXPECT_EQ(0, musicTrackStop(4, 1.0f));
    EXPECT_EQ(MUSIC_STOPPED, game().state);
}

TEST_F(Music, TheGameTracksLevelFollowsTheScene)
{
    MUSIC_MINACTIVE_VOL = 0.25f;
    MUSIC_MININACTIVE_VOL = 0.125f;
    MUSIC_MAXBATTLE_VOL = 2.5f;
    MUSIC_MINBATTLE_VOL = 0.5f;
    MUSIC_SENSORS_VOL = 0.375f;
    MUSIC_MANAGERS_VOL = 0.25f;
    MUSIC_TUTORIAL_VOL = 0.625f;
    musicSlopesCompute();
    // The factors are all exact in binary, so the products are too and the fraction is simply cut
    // off: 100 x 0.125 = 12.5 gives 12, and 100 x 0.375 = 37.5 gives 37.
    soundSettings.musicVolume = 0.5f; // e 200: l = 100
    const struct {
        int32_t track;
        float distance;
        int32_t moving, sensors, scene;
        int32_t level;
    } cases[] = {
        {4, 6000.0f, 0, 0, 1, 75},   // beyond the maximum: l x MAXGAME
        {4, 1.0e21f, 0, 0, 1, 75},   // no ship in view
        {4, 500.0f, 1, 0, 1, 25},    // near and moving
        {4, 500.0f, 0, 0, 1, 12},    // near and still
        {4, 3072.0f, 1, 0, 1, 50},   // half way: 0.25 + 2048 x 0.5 / 4096
        {12, 3072.0f, 0, 0, 1, 150}, // a battle track half way: 0.5 + 2048 x 2 / 4096
        {12, 6000.0f, 0, 0, 1, 200}, // 250, held to the track's volume
        {4, 6000.0f, 0, 1, 1, 37},   // the sensors manager: m x e x SENSORS
        {4, 6000.0f, 0, 0, 0, 25},   // another manager
        {12, 6000.0f, 0, 0, 0, 50},  // a battle track behind a manager
        {9, 6000.0f, 0, 0, 1, 62},   // the tutorial track
    };
    for (const auto& c : cases) {
        soundNearestDistance = c.distance;
        soundNearestMoving = c.moving;
        smOpen = c.sensors;
        mrSceneShown = c.scene;
        EXPECT_EQ(c.level, musicGameLevel(c.track)) << c.track << " at " << c.distance;
    }
    smOpen = 0;
    soundNearestMoving = 0;
    // TearDown does not touch these volumes, so the test clears them itself.
    MUSIC_MINACTIVE_VOL = MUSIC_MININACTIVE_VOL = MUSIC_MAXBATTLE_VOL = MUSIC_MINBATTLE_VOL = 0.0f;
    MUSIC_SENSORS_VOL = MUSIC_MANAGERS_VOL = MUSIC_TUTORIAL_VOL = 0.0f;

    // Without the script's distances the slopes are 0, not a division by zero.
    MUSIC_DISTANCE_SILENT = MUSIC_DISTANCE_MAX = 0.0f;
    // Both distances are 0 now, so their difference, the divisor of the slopes, is 0 as well.
    musicSlopesCompute();
    EXPECT_EQ(0.0f, musicActiveSlope);
}

// Needs no fixture, as the reader works on bytes in memory alone.
TEST(MusicHeader, RecordsAreReadLittleEndianAndBadHeadersRefused)
{
    std::vector<uint8_t> bytes(MUSIC_HEADER_BYTES, 0);
    bytes[4] = 0x78;
    bytes[5] = 0x56;
    bytes[6] = 0x34;
    bytes[7] = 0x12;
    for (int32_t t = 0; t < MUSIC_TRACKS; ++t) {
        // Records are 12 bytes long and follow a 12-byte head, so track t starts at 12 x (t + 1).
        uint8_t* record = bytes.data() + 12 * (t + 1);
        // Low byte first: the offset is t + 256, which makes 0x12F for track 47.
        record[0] = uint8_t(t);
        record[1] = 1;
        record[4] = 1;
        record[6] = 0x00;
        // 0x0200 is 512; read in the wrong byte order it would be 2.
        record[7] = 0x02;
        record[8] = uint8_t(100 + t);
        record[9] = t == 7 ? 2 : 1;
    }
    MusicHeader header = {};
    ASSERT_TRUE(musicHeaderRead(bytes.data(), bytes.size(), &header));
    EXPECT_EQ(0x12345678u, header.generation);
    EXPECT_EQ(0x100u + 47u, header.tracks[47].offset);
    EXPECT_EQ(1, header.tracks[3].flags);
    EXPECT_EQ(512, header.tracks[3].blockBits);
    EXPECT_EQ(147, header.tracks[47].volume);
    EXPECT_EQ(2, header.tracks[7].channels);

    MusicHeader kept = header;
    EXPECT_FALSE(musicHeaderRead(bytes.data(), bytes.size() - 1, &header)) << "short by a byte";
    // The channel count of track 9, whose record starts at byte 120. If records were written
    // straight into the result, the 3 would show up there.
    bytes[12 * 10 + 9] = 3;
    EXPECT_FALSE(musicHeaderRead(bytes.data(), bytes.size(), &header)) << "three channels";
    EXPECT_EQ(kept.tracks[9].channels, header.tracks[9].channels) << "a refused header changes nothing";
    EXPECT_FALSE(musicHeaderRead(nullptr, 0, &header));
}

} // namespace
