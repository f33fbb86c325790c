// Speech events and speakers: a line named by its event word is filtered by
// the player's options and the category mask and queued on one of five
// speakers; the per-frame service starts the best queued line of every idle
// speaker on its stream.  The sentence and phrase tables give each actor's
// lines their priority, groups, variations and recorded parts.  Lines that
// name a player take the variant recorded for that player's name, and the
// second race's pilots say their own variant of some lines.  Every request
// is also kept in a log that tests read.  Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "audio/soundstream.h"

struct Ship;

// Speech event words (SpeechEventId) that the modules built so far request:
// the event number in bits 0-9, its category bit, the status (0x2000000) or
// command (0x4000000) bit, and the class in bits 28-31.
constexpr uint32_t SPEECH_CollectorLost = 0x02000893;
constexpr uint32_t SPEECH_CapitalShipLost = 0x02000896; // variation: the ship class
constexpr uint32_t SPEECH_ProbeArrived = 0x0200088E;
constexpr uint32_t SPEECH_UnitCapType = 0x020008A1;  // variation: the ship type
constexpr uint32_t SPEECH_UnitCapTotal = 0x020008A2;
constexpr uint32_t SPEECH_HotkeyGroupEmpty = 0x0280088C; // variation: the group
constexpr uint32_t SPEECH_ResourcesDelivered = 0x02000422;
constexpr uint32_t SPEECH_HoldFull = 0x02000424;
constexpr uint32_t SPEECH_ShipRetired = 0x020008BC; // variation: the ship type
constexpr uint32_t SPEECH_ResearchDocking = 0x02000468; // variation: the stage 0-2
constexpr uint32_t SPEECH_ResearchLinked = 0x02000469;
constexpr uint32_t SPEECH_HarvesterDone = 0x820008B4;
constexpr uint32_t SPEECH_HaltMove = 0x04000450;
constexpr uint32_t SPEECH_DockAcknowledged = 0x04000464;   // variation: the host's ship type
constexpr uint32_t SPEECH_RetireAcknowledged = 0x0400040E;
constexpr uint32_t SPEECH_AllianceFormed = 0x840008BE;     // variation: the other player
constexpr uint32_t SPEECH_AllianceBroken = 0x840008BF;
constexpr uint32_t SPEECH_HaltAttack = 0x04000452;
constexpr uint32_t SPEECH_SpecialAcknowledged = 0x04000472;
constexpr uint32_t SPEECH_AutoLaunch = 0x040008A9;
constexpr uint32_t SPEECH_MothershipCantMove = 0x040008C7;
constexpr uint32_t SPEECH_ResourcesInjected = 0x820008BA;
constexpr uint32_t SPEECH_NewMothership = 0x820008B5;
constexpr uint32_t SPEECH_PlayerEliminated = 0x02000AE9; // variation: the player
constexpr uint32_t SPEECH_MothershipArrived = 0x84000899;
constexpr uint32_t SPEECH_ResourcesSent = 0x840008C0;
constexpr uint32_t SPEECH_ResourcesReceived = 0x840008C1;

// An event word's bit: the line keeps no ship; its variation is the hot-key
// group it speaks of.
constexpr uint32_t SPEECH_NO_SHIP_REFERENCE = 0x00800000;

// The speaking-ship marker: the ship whose line started last (null when
// none, or when that line kept no ship) and, for a line that kept none, its
// variation (the hot-key group; -1 otherwise).  A ship leaving play is
// forgotten (speechCancelForShip).
extern Ship* speechLastSpeaker;
extern int32_t speechLastSpeakerGroup;

// Bits of an event word beside its number (bits 0-9) and category (one bit
// of 10-21).
constexpr uint32_t SPEECH_EVENT_NUMBER = 0x3FF;
constexpr int32_t SPEECH_EVENT_MAX = 820;
constexpr uint32_t SPEECH_FLEET_LINE = 0x00000800; // no ship context; also fleet command's category
constexpr uint32_t SPEECH_CATEGORIES = 0x003FFC00;
constexpr uint32_t SPEECH_CHATTER = 0x01000000;
constexpr uint32_t SPEECH_STATUS = 0x02000000;
constexpr uint32_t SPEECH_COMMAND = 0x04000000;
constexpr uint32_t SPEECH_IN_CINEMATICS = 0x60000000; // either bit: spoken while a cinematic plays
constexpr uint32_t SPEECH_UNSEEN_SHIP = 0x80000000;   // status or chatter of a ship not drawn
constexpr int32_t SPEECH_CLASS_SHIFT = 28;            // class 0 expires, class 1 is exclusive
// The fleet-intelligence category: the objectives window cancels it.
constexpr uint32_t SPEECH_CATEGORY_INTEL = 0x1000;

constexpr int32_t SPEECH_SPEAKERS = 5;
constexpr int32_t SPEECH_QUEUE_ITEMS = 10;
// Universe seconds between two lines of a speaker while a game runs in the
// game view and the tutorial does not hold it still.
constexpr float SPEECH_LINE_GAP = 1.5f;

enum : int32_t { SPEAKER_IDLE = 1, SPEAKER_PLAYING = 4 };

// One queued line.
struct SpeechItem {
    int32_t handle;   // made for the speaker (its stream in the low byte); -1: a free slot
    int32_t part;     // 0 for a group's first line; an appended line's place after it
    int32_t zero;
    int32_t actor;    // voice 0-4
    int32_t appended; // lines appended to this first line so far
    Ship* ship;       // the speaking ship, or null
    uint32_t event;   // -1 in a speaker's current line once it finished
    int32_t variation;
    int32_t pick;     // the group to speak, -1 for the automatic order
    uint16_t priority;
    int16_t extra;
    float queuedAt;
    float deadline; // universe time; negative: never expires
};

struct SpeakerQueue {
    SpeechItem items[SPEECH_QUEUE_ITEMS];
    SpeechItem current; // the line playing or last played
    int32_t state;      // SPEAKER_IDLE or SPEAKER_PLAYING
    int32_t next;       // slot of the line to start next, -1 when empty
    int32_t busy;       // set while a cancel walks the queue
    float idleSince;    // universe time the last line finished
};

// Per program: the five speakers, their streams (-1: none) and the count of
// exclusive (class 1) lines now playing.
extern SpeakerQueue speechSpeakers[SPEECH_SPEAKERS];
extern int32_t speechStreams[SPEECH_SPEAKERS];
extern int32_t speechExclusiveCount;
// The voice file the speakers' lines are read from (from start-up).
extern SoundStreamFile speechVoiceFile;

// Requests a speech event: ship or null, the event word, the variation (-1
// random; the hot-key group of a line that keeps no ship), the voice (-1
// the ship's), the player the line is for (-1 any), a priority word that is
// not used, the seconds after which a class-0 line that has not started is
// dropped (negative: never) and a last word that is not used.  The item's
// handle, 0 when a probe answered with a ship sound, -1 when refused.
int32_t speechEventRequest(Ship* ship, uint32_t event, int32_t variation, int32_t actor, int32_t playerIndex,
                           int32_t priority, float delay, int32_t last);
// The whole request: also the group to speak (pick, -1 the automatic
// order), the handle of an earlier line whose group this line joins (-1 a
// new group; refused when no queued first line has that handle) and a
// 16-bit value kept with the item.
int32_t speechEventRequest(Ship* ship, uint32_t event, int32_t variation, int32_t pick, int32_t actor,
                           int32_t playerIndex, int32_t group, float delay, int32_t extra);

// Drops the lines of speaker 0 whose event word shares a bit with the mask
// and fades its stream out over the time when its current line does.
void speechCancelByMask(uint32_t mask, float fadeTime);
// The same on all five speakers (their idle time restarts at 0).
void speechCancelAllByMask(float fadeTime, uint32_t mask);
// Chooses the line a speaker starts next (expiring class-0 lines first).
void speechQueuePickNext(int32_t speaker);
// The per-frame service of the five speakers.
void speechQueueService();
// One request as the log keeps it.
struct SpeechRequestRecord {
    Ship* ship;
    uint32_t event;
    int32_t variation;
    int32_t playerIndex;
};

// Requests made since the last speechRequestsClear (those not kept included).
size_t speechRequestCount();
// The request at index, in the order made, or null beyond the requests kept.
const SpeechRequestRecord* speechRequestGet(size_t index);
// Forgets the requests made so far.
void speechRequestsClear();

// The damage report of one of the local player's ships: its mothership at
// most once a SPEECH_MOSHIP_WARNING_TIME, any other ship at most once a
// SPEECH_WARNING_TIME (collectors, carriers, heavy cruisers below a quarter
// of their health and controllers for themselves, other ships for their
// hot-key group, at most once an interval for the group).
void speechShipStatusReport(Ship* ship);

// Speech start-up: the sentence and phrase tables (a missing file ends the
// program), the seven streams, the voice file, a stream for each speaker,
// the music and the voice treatments; every speaker idle and empty.  0, or
// -1 when the tables cannot be read or the streams cannot be set up.  And
// shut-down.
int32_t speechSystemStart();
void speechSystemStop();
// Every speaker idle with an empty queue; no exclusive line.
void speechSpeakersClear();
// Drops the queued lines that name a ship leaving play, fades out a line it
// is saying (100 s) and forgets it as the speaker.
void speechCancelForShip(Ship* ship);
// Empties every speaker's queue and fades out its line (0.5 s): pause,
// mission end, options, movies.
void speechQueuesReset();

// The sentence and phrase tables ("speechsentence_comp.lut" and
// "speechphrase_comp.lut" images, copied): false, with none loaded, when
// either is shorter than its head, a cell reaches past the sentence table,
// there are no actors or more than the five speakers, or a phrase entry has
// fewer than three words.  Until tables are loaded every line has priority
// 0 and no recorded parts, and there are five actors.
bool speechTablesSet(const uint8_t* sentence, size_t sentenceSize, const uint8_t* phrase, size_t phraseSize);
void speechTablesRelease();
bool speechTablesLoaded();
uint32_t speechSentenceGeneration();
uint32_t speechPhraseGeneration();
int32_t speechActorCount();
// The block bits of a speaker's stream (speakers beyond the fourth, and
// beyond the actors, take the first speaker's).
int16_t speechBlockBits(int32_t speaker);
// The priority of an actor's line (0 without a cell).
uint16_t speechPriority(int32_t actor, int32_t event);
// A voice-file offset of a part that was not recorded.
constexpr uint32_t SPEECH_PART_MISSING = 0xFFFFFFFFu;
// The parts of an actor's line (event number 0..820): variation -1 or below
// a random one, pick a group or -1 for the automatic order (events 375 and
// 749 strictly in turn, the others shuffled by weight, every group once
// before any repeats).  The count of parts with *offsets their voice-file
// offsets; 0 when a part is missing or there are none; -1 when the line was
// not recorded or the variation is out of range.
int32_t speechPhraseLookup(int32_t actor, int32_t event, int32_t variation, int32_t pick, const uint32_t** offsets);

// The per-frame speech step (speaker queues and music), first in each frame.
void speechFrameTick();

// The first selected ship's acknowledgement of an order onto the objects of
// the band-box list (with Shift held: a forced attack, answered by what they
// are): 1 when the order may go out, 0 when the pilot refused to fire on
// their own side.
int32_t speechSelectionAck();
