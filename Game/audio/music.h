// Music tracks: numbered pieces of one music data file played through two
// sound streams, a game channel for the background tracks 0..16 and an event
// channel for the cinematic and scripted tracks 17..47.  An event track
// interrupts the game track, which resumes afterwards; every frame the game
// track's level follows the situation (the nearest ship, battle tracks, the
// full-screen managers).  Music plays only while speech is on.  Main thread.
#pragma once
#include <cstddef>
#include <cstdint>

#include "audio/sound.h"
#include "audio/soundstream.h"

constexpr int32_t MUSIC_TRACKS = 48;
constexpr int32_t MUSIC_GAME_TRACK_LAST = 16;   // 0..16 play on the game channel
constexpr int32_t MUSIC_BACKGROUND_LAST = 11;   // 0..11 are background tracks the game channel returns to
constexpr int32_t MUSIC_TUTORIAL_TRACK = 9;
constexpr int32_t MUSIC_RESUMING_LAST = 30;     // an event track up to 30 hands back to the game track
constexpr int32_t MUSIC_OWN_VOLUME_TRACK = 28;  // plays at its own level whatever the music volume
constexpr size_t MUSIC_HEADER_RECORD_BYTES = 12;
constexpr size_t MUSIC_HEADER_BYTES = MUSIC_HEADER_RECORD_BYTES * size_t(MUSIC_TRACKS + 1);

// One track of the music header.
struct MusicTrackRecord {
    uint32_t offset;    // of the track's item in the music data file
    int16_t flags;      // stream item flags (the file flag is added when queued)
    uint16_t blockBits;
    uint8_t volume;     // 0..255
    uint8_t channels;   // 1 or 2
};

struct MusicHeader {
    uint32_t generation;
    MusicTrackRecord tracks[MUSIC_TRACKS];
};

// Reads the music header ("OV_Music.wxh": 12-byte little-endian records,
// record 0 holding the generation id at offset 4, track t in record t + 1).
// False, with header untouched, when the image is shorter than the 49
// records or a track's channel count is not 1 or 2.
bool musicHeaderRead(const uint8_t* bytes, size_t size, MusicHeader* header);

enum : int32_t {
    MUSIC_STOPPED = 0,
    MUSIC_STARTING = 2,
    MUSIC_PLAYING = 4,
    MUSIC_STOPPING = 7,
    MUSIC_SWITCHING = 10, // to pendingTrack once the stream has gone quiet
};

struct MusicChannel {
    SoundHandle stream;    // -1 none
    int32_t state;
    int32_t track;         // queued or playing, -1 none
    int32_t pendingTrack;  // -1 none
    int16_t targetVolume;  // the level queued with; -1 once a fade-out was asked for
};

enum : int32_t { MUSIC_EVENT_CHANNEL, MUSIC_GAME_CHANNEL, MUSIC_CHANNELS };

// Per program: the two channels, the header and the data file.
extern MusicChannel musicChannels[MUSIC_CHANNELS];
extern MusicHeader musicHeader;
extern SoundStreamFile musicDataFile;
// The last background track (0..11) started, to which the game channel returns.
extern int32_t musicGameTrack;
// Set by the music volume setters: the next update applies the level at once.
extern int32_t musicVolumeChanged;
// The level slopes from the "MUSIC_" tunables (audio start-up); 0 when the
// distances do not span a range.
extern float musicActiveSlope, musicInactiveSlope, musicBattleSlope;

void musicSlopesCompute();
// The music's share of the speech start-up: the header and the data file
// loaded and checked against each other, a stream for each channel on the
// two rings (SOUND_STREAM_RING_BYTES each); both channels stopped.  0, or -1
// when the header cannot be read or a stream cannot be had.
int32_t musicSystemStart(uint8_t* eventRing, uint8_t* gameRing);
void musicSystemStop();
// Both channels stopped, without streams (also the state before start-up).
void musicChannelsClear();

// Starts a track: 0, or -1 while speech is off or for a track outside 0..47.
int32_t musicTrackStart(int32_t track);
// Fades out a track (-1: the one playing, the game channel's first) over the
// seconds: 0, or -1 for a game track the game channel is not playing.
int32_t musicTrackStop(int32_t track, float seconds);
// The per-frame step (start of the world's sound update).
void musicFrameUpdate();
// The game channel's track.
int32_t musicTrackCurrent();
// Outside single-player games: the game channel to the next or previous
// track, wrapping within 0..16, with a half-second fade.
void musicTrackNext();
void musicTrackPrev();
// Queues a track on a channel at the level of its record and the music volume.
void musicItemQueue(MusicChannel* channel, int32_t track);
// The level of the playing game track for this frame.
int32_t musicGameLevel(int32_t track);

// The same entries for the other subsystems.
void soundEventTrackBegin(int32_t track);
void soundEventTrackFadeOut(float seconds);
void soundEventTrackFadeOutAt(int32_t track, float seconds);
