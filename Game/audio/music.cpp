// Music tracks: the header, the two channels, starting and stopping tracks,
// the per-frame step of both channels and the game track's level.
#include "audio/music.h"

#include <algorithm>
#include <cstring>

#include "audio/soundevent.h"
#include "audio/speech.h"
#include "core/calllog.h"
#include "core/debug.h"
#include "core/file.h"
#include "core/mem.h"
#include "ingame/mr.h"
#include "ingame/sm.h"
#include "script/nis.h"
#include "script/sp.h"

MusicChannel musicChannels[MUSIC_CHANNELS];
MusicHeader musicHeader = {};
SoundStreamFile musicDataFile;
int32_t musicGameTrack = 0;
int32_t musicVolumeChanged = 0;
float musicActiveSlope = 0.0f, musicInactiveSlope = 0.0f, musicBattleSlope = 0.0f;

namespace {

constexpr float MUSIC_SWITCH_FADE = 1.0f; // a game track making way for another
constexpr float MUSIC_QUICK_FADE = 0.5f;
constexpr int32_t MUSIC_STREAM_BLOCK_BITS = 1024;
constexpr uint32_t MUSIC_CLASS_2_SPEECH = 0x20000000;
constexpr const char* MUSIC_HEADER_FILE = "SoundFX\\OV_Music.wxh";
constexpr const char* MUSIC_DATA_FILE = "OV_Music.wxd";

MusicChannel& musicEvent()
{
    return musicChannels[MUSIC_EVENT_CHANNEL];
}

MusicChannel& musicGame()
{
    return musicChannels[MUSIC_GAME_CHANNEL];
}

// A channel without a stream counts as idle, so musicTrackStart takes its direct path for it and
// musicItemQueue then skips the enqueue.
bool musicIdle(const MusicChannel& channel)
{
    return channel.stream < 0 || soundstreamidle(channel.stream);
}

void musicFadeOut(MusicChannel& channel, float seconds)
{
    // The -1 marks a fade as asked for and is what musicFadeWhileAudible and musicEventStep test.
    // musicItemQueue overwrites it with a level of 0 or more.
    channel.targetVolume = -1;
    if (channel.stream >= 0) {
        soundstreamlevelramp(channel.stream, -1, seconds);
    }
}

bool musicStartingOrPlaying(const MusicChannel& channel)
{
    return channel.state == MUSIC_PLAYING || channel.state == MUSIC_STARTING;
}

// States 7 and 10 while the stream still sounds: a fade-out, once.
void musicFadeWhileAudible(MusicChannel& channel)
{
    // With the mark set, a running ramp is left alone, so calling this every frame does not
    // restart the fade. A new fade is requested when the ramp has ended with the stream still
    // above zero.
    if (channel.targetVolume != -1 ||
        (!soundstreamramping(channel.stream) && soundstreamvolumeget(channel.stream) > 0)) {
        musicFadeOut(channel, MUSIC_QUICK_FADE);
    }
}

void musicPendingStart(MusicChannel& channel)
{
    channel.track = channel.pendingTrack;
    // Emptied as the number moves into track, so one request starts one track. With nothing
    // pending, nothing is queued and the state stays MUSIC_SWITCHING.
    channel.pendingTrack = -1;
    if (channel.track >= 0) {
        musicItemQueue(&channel, channel.track);
    }
}

void musicGameStep()
{
    MusicChannel& game = musicGame();
    switch (game.state) {
    case MUSIC_STARTING:
        // The start is complete once the stream has reached exactly the level it was queued with.
        // A stream that sounds at another level without a ramp is ramped there, so the state
        // cannot hang on a missed level.
        if (soundstreamvolumeget(game.stream) == game.targetVolume) {
            game.state = MUSIC_PLAYING;
        } else if (!soundstreamramping(game.stream) && !musicIdle(game)) {
            soundstreamlevelramp(game.stream, game.targetVolume, MUSIC_QUICK_FADE);
        }
        break;
    case MUSIC_PLAYING:
        if (musicIdle(game)) {
            // While an event track is active, musicTrackStart notes the number without queueing
            // it. The stopped state set here then keeps this case from running again on the next
            // frame.
            game.state = MUSIC_STOPPED;
            musicTrackStart(game.track); // background tracks loop
        } else {
            // The flag is consumed here, so a volume change takes effect without a ramp for one
            // frame and later frames glide over MUSIC_FADE_TIME again. It stays set while the game
            // channel is in another state.
            const float time = musicVolumeChanged != 0 ? 0.0f : MUSIC_FADE_TIME;
            musicVolumeChanged = 0;
            soundstreamlevelramp(game.stream, musicGameLevel(game.track), time);
        }
        break;
    case MUSIC_STOPPING:
        if (musicIdle(game)) {
            game.state = MUSIC_STOPPED;
        } else {
            musicFadeWhileAudible(game);
        }
        break;
    case MUSIC_SWITCHING:
        if (musicIdle(game)) {
            musicPendingStart(game);
        } else {
            musicFadeWhileAudible(game);
        }
        break;
    default:
        break;
    }
}

void musicEventStep()
{
    MusicChannel& event = musicEvent();
    switch (event.state) {
    case MUSIC_STARTING:
        if (!musicIdle(event)) {
            event.state = MUSIC_PLAYING;
        }
        break;
    case MUSIC_PLAYING:
        // While nisIsPlaying is set, an event channel whose stream has run out still counts as
        // playing. That holds the game track back, because musicTrackStart queues it only when the
        // event state is below 1.
        if (!musicIdle(event) || nisIsPlaying != 0) {
            if (event.targetVolume == -1) {
                musicFadeOut(event, MUSIC_QUICK_FADE);
                event.state = MUSIC_STOPPING;
            }
        } else {
            event.state = MUSIC_STOPPING;
        }
        break;
    case MUSIC_STOPPING:
        if (musicIdle(event)) {
            // The state must drop to stopped before musicTrackStart is called, or that call would
            // see an active event channel and not queue the game track.
            event.state = MUSIC_STOPPED;
            if (event.track <= MUSIC_RESUMING_LAST) {
                musicTrackStart(musicGameTrack);
            }
        } else {
            musicFadeWhileAudible(event);
        }
        break;
    case MUSIC_SWITCHING:
        if (musicIdle(event)) {
            musicPendingStart(event);
        } else {
            musicFadeWhileAudible(event);
        }
        break;
    default:
        break;
    }
}

uint32_t musicLittle32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t musicLittle16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

void musicStep(int32_t delta)
{
    if (singlePlayerGame != 0) {
        return;
    }
    MusicChannel& game = musicGame();
    const int32_t count = MUSIC_GAME_TRACK_LAST + 1;
    // A channel without a track counts as being on track 0, and adding count keeps the dividend
    // from going negative: from 0, a delta of -1 gives (0 - 1 + 17) % 17 = 16, and from 16, a
    // delta of 1 gives 34 % 17 = 0.
    const int32_t next = (std::max(game.track, 0) + delta + count) % count;
    if (musicIdle(game)) {
        musicTrackStart(next);
        return;
    }
    // This path does not go through musicTrackStart, so it has to remember the background track
    // itself.
    if (next <= MUSIC_BACKGROUND_LAST) {
        musicGameTrack = next;
    }
    game.pendingTrack = next;
    game.state = MUSIC_SWITCHING;
    musicFadeOut(game, MUSIC_QUICK_FADE);
}

} // namespace

bool musicHeaderRead(const uint8_t* bytes, size_t size, MusicHeader* header)
{
    if (bytes == nullptr || size < MUSIC_HEADER_BYTES) {
        return false;
    }
    // Everything is decoded into a local copy, so a bad channel count in a late record cannot
    // leave the caller's header half replaced.
    MusicHeader read = {};
    read.generation = musicLittle32(bytes + 4);
    for (int32_t t = 0; t < MUSIC_TRACKS; ++t) {
        // Record 0 is skipped: track 0 starts at byte 12 and track 47 at byte 576, ending at 588,
        // the smallest size accepted above.
        const uint8_t* record = bytes + MUSIC_HEADER_RECORD_BYTES * size_t(t + 1);
        MusicTrackRecord& track = read.tracks[t];
        track.offset = musicLittle32(record);
        track.flags = int16_t(musicLittle16(record + 4));
        track.blockBits = musicLittle16(record + 6);
        track.volume = record[8];
        track.channels = record[9];
        if (track.channels != 1 && track.channels != 2) {
            return false;
        }
    }
    *header = read;
    return true;
}

void musicSlopesCompute()
{
    CALL_TRACE();
    const float span = MUSIC_DISTANCE_MAX - MUSIC_DISTANCE_SILENT;
    if (span == 0.0f) {
        musicActiveSlope = musicInactiveSlope = musicBattleSlope = 0.0f;
        return;
    }
    // Each slope is the gain in level per unit of distance. musicGameLevel adds it to the minimum,
    // so the level meets the maximum exactly where the distance reaches MUSIC_DISTANCE_MAX.
    musicActiveSlope = (MUSIC_MAXGAME_VOL - MUSIC_MINACTIVE_VOL) / span;
    musicInactiveSlope = (MUSIC_MAXGAME_VOL - MUSIC_MININACTIVE_VOL) / span;
    musicBattleSlope = (MUSIC_MAXBATTLE_VOL - MUSIC_MINBATTLE_VOL) / span;
}

void musicChannelsClear()
{
    for (MusicChannel& channel : musicChannels) {
        channel = {-1, MUSIC_STOPPED, -1, -1, -1};
    }
}

int32_t musicSystemStart(uint8_t* eventRing, uint8_t* gameRing)
{
    musicChannelsClear();
    void* bytes = nullptr;
    const int32_t size = fileLoadAlloc(MUSIC_HEADER_FILE, &bytes, FILE_FROM_TOP);
    // A negative load result becomes size 0, which musicHeaderRead rejects, so a failed load ends
    // in the same branch as a malformed header.
    const bool read = musicHeaderRead(static_cast<const uint8_t*>(bytes), size_t(std::max(size, 0)), &musicHeader);
    memRelease(bytes);
    if (!read) {
        debugPrintf("%s is not a music header.\n", MUSIC_HEADER_FILE);
        return -1;
    }
    const int64_t generation = soundstreamsourceopen(MUSIC_DATA_FILE, &musicDataFile);
    // The comparison is made in 64 bits, so a negative result never equals an unsigned generation
    // id. A mismatch is reported but does not stop the start-up.
    if (generation != int64_t(musicHeader.generation)) {
        debugPrint("Music data file does not match lookup table.  Not from same generate.\n");
    }
    musicEvent().stream = soundstreamslotassign(eventRing, SOUND_STREAM_RING_BYTES, MUSIC_STREAM_BLOCK_BITS);
    musicGame().stream = soundstreamslotassign(gameRing, SOUND_STREAM_RING_BYTES, MUSIC_STREAM_BLOCK_BITS);
    if (musicEvent().stream < 0 || musicGame().stream < 0) {
        musicSystemStop();
        return -1;
    }
    return 0;
}

void musicSystemStop()
{
    soundstreamsourceclose(&musicDataFile);
    musicChannelsClear();
}

void musicItemQueue(MusicChannel* channel, int32_t track)
{
    const MusicTrackRecord& record = musicHeader.tracks[track];
    const float volume = track == MUSIC_OWN_VOLUME_TRACK ? 1.0f : soundSettings.musicVolume;
    // A record volume of 200 at a music volume of 0.5 queues at 100. The clamp also keeps the
    // level clear of -1, the mark of a fade-out.
    channel->targetVolume = int16_t(std::clamp(float(record.volume) * volume, 0.0f, 255.0f));
    SoundStreamItemSpec spec;
    // The detour through uint16_t prevents sign extension: a negative flags value would otherwise
    // set all the upper 16 bits of the item's flags.
    spec.flags = uint32_t(uint16_t(record.flags)) | SOUND_STREAM_FILE;
    spec.file = &musicDataFile;
    spec.offset = record.offset;
    spec.volume = channel->targetVolume;
    spec.pan = 0;
    spec.channels = int16_t(record.channels);
    spec.blockBits = int16_t(record.blockBits);
    spec.subtitleActor = -1;
    spec.subtitleFlags = 0xFFFFFFFFu;
    if (channel->stream >= 0) {
        soundstreamenqueue(channel->stream, spec, 0);
    }
    channel->state = MUSIC_STARTING;
}

int32_t musicTrackStart(int32_t track)
{
    if (soundSpeechOn == 0 || track < 0 || track >= MUSIC_TRACKS) {
        return -1;
    }
    // Remembered before it is known whether the track can be queued, so a background track
    // requested during an event track is the one musicEventStep returns to.
    if (track <= MUSIC_BACKGROUND_LAST) {
        musicGameTrack = track;
    }
    MusicChannel& game = musicGame();
    MusicChannel& event = musicEvent();
    if (track <= MUSIC_GAME_TRACK_LAST) {
        if (musicIdle(game)) {
            game.track = track;
            if (event.state < 1) {
                musicItemQueue(&game, track);
            }
        } else {
            // The stream is still busy, so the number waits in pendingTrack until musicGameStep
            // finds the stream idle. A further request before then replaces it.
            game.pendingTrack = track;
            game.state = MUSIC_SWITCHING;
            musicFadeOut(game, MUSIC_SWITCH_FADE);
        }
        return 0;
    }
    if (musicIdle(event)) {
        // The event track is queued at once, while the game track is still fading on its own
        // stream.
        if (musicStartingOrPlaying(game)) {
            game.state = MUSIC_STOPPING;
            musicFadeOut(game, MUSIC_QUICK_FADE);
        }
        event.track = track;
        musicItemQueue(&event, track);
        if (track != MUSIC_OWN_VOLUME_TRACK) {
            game.track = -1;
        }
    } else {
        event.pendingTrack = track;
        event.state = MUSIC_SWITCHING;
        musicFadeOut(event, MUSIC_QUICK_FADE);
    }
    return 0;
}

int32_t musicTrackStop(int32_t track, float seconds)
{
    if (soundSpeechOn == 0) {
        return 0;
    }
    MusicChannel& game = musicGame();
    MusicChannel& event = musicEvent();
    if (track == -1) {
        // The game channel wins when both are active. With neither active the number stays -1 and
        // the call ends below with 0.
        track = musicStartingOrPlaying(game) ? game.track : musicStartingOrPlaying(event) ? event.track : -1;
    }
    if (track > MUSIC_GAME_TRACK_LAST && track < MUSIC_TRACKS) {
        if (!musicIdle(event)) {
            musicFadeOut(event, seconds);
        }
        // Set even when the stream is already idle, so that the next musicEventStep completes the
        // stop and can hand back to the game track.
        event.state = MUSIC_STOPPING;
        speechCancelAllByMask(1.0f, MUSIC_CLASS_2_SPEECH);
        return 0;
    }
    if (track < 0 || track > MUSIC_GAME_TRACK_LAST) {
        return 0;
    }
    if (track != game.track) {
        return -1;
    }
    if (musicStartingOrPlaying(game)) {
        musicFadeOut(game, seconds);
        game.state = MUSIC_STOPPING;
        game.track = -1;
        // Tracks 12..16 give way to the remembered background track. This comes after the state
        // change because musicTrackStart may set MUSIC_SWITCHING, which must not be overwritten by
        // MUSIC_STOPPING.
        if (track > MUSIC_BACKGROUND_LAST) {
            musicTrackStart(musicGameTrack);
        }
    }
    return 0;
}

int32_t musicGameLevel(int32_t track)
{
    const float e = float(musicHeader.tracks[std::clamp(track, 0, MUSIC_TRACKS - 1)].volume);
    const float m = soundSettings.musicVolume;
    const bool battle = track > MUSIC_TUTORIAL_TRACK;
    float v;
    // Outside the world view the distance plays no part and a fixed factor applies. The tutorial
    // track is 9, so battle covers 10 and up.
    if (smOpen != 0 || mrSceneShown == 0) {
        const float f = battle ? MUSIC_MINBATTLE_VOL : smOpen != 0 ? MUSIC_SENSORS_VOL : MUSIC_MANAGERS_VOL;
        v = m * e * f;
    } else if (track == MUSIC_TUTORIAL_TRACK) {
        v = m * e * MUSIC_TUTORIAL_VOL;
    } else {
        const float l = float(int32_t(e * m));
        const float d = soundNearestDistance;
        const bool moving = soundNearestMoving != 0;
        if (d <= MUSIC_DISTANCE_SILENT) {
            v = l * (battle ? MUSIC_MINBATTLE_VOL : moving ? MUSIC_MINACTIVE_VOL : MUSIC_MININACTIVE_VOL);
        } else if (d > MUSIC_DISTANCE_MAX) {
            v = l * (battle ? MUSIC_MAXBATTLE_VOL : MUSIC_MAXGAME_VOL);
        } else {
            // The minimum applies at the silent distance, where h is 0, and the level rises in a
            // straight line from there. The slopes must have been computed first, as they are 0
            // until then.
            const float h = d - MUSIC_DISTANCE_SILENT;
            v = battle   ? l * (MUSIC_MINBATTLE_VOL + h * musicBattleSlope)
                : moving ? l * (h * musicActiveSlope + MUSIC_MINACTIVE_VOL)
                         : l * (h * musicInactiveSlope + MUSIC_MININACTIVE_VOL);
        }
        v = std::clamp(v, 0.0f, e);
    }
    return int32_t(std::clamp(v, 0.0f, 255.0f));
}

void musicFrameUpdate()
{
    // The game channel is stepped first, so a game track restarted by musicEventStep gets its own
    // first step on the next frame.
    if (musicGame().stream >= 0) {
        musicGameStep();
    }
    if (musicEvent().stream >= 0) {
        musicEventStep();
    }
}

int32_t musicTrackCurrent()
{
    return musicGame().track;
}

void musicTrackNext()
{
    musicStep(1);
}

void musicTrackPrev()
{
    musicStep(-1);
}

void soundEventTrackBegin(int32_t track)
{
    CALL_TRACE();
    musicTrackStart(track);
}

void soundEventTrackFadeOut(float seconds)
{
    CALL_TRACE();
    musicTrackStop(-1, seconds);
}

void soundEventTrackFadeOutAt(int32_t track, float seconds)
{
    CALL_TRACE();
    musicTrackStop(track, seconds);
}
