// Speech events: stand-in until the module is built; each request is logged
// and its ship and words are kept, so that tests can check what was asked.
// The speaking-ship marker is kept as each request were spoken at once.
#pragma once
#include <cstddef>
#include <cstdint>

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

// Requests a speech event; the speech handle, or -1 when refused.
int32_t speechEventRequest(Ship* ship, uint32_t event, int32_t variation, int32_t actor, int32_t playerIndex,
                           int32_t priority, float delay, int32_t last);

// One request as the stand-in keeps it.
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

// The damage and status report of one of the local player's ships, spoken at
// most once per interval.
void speechShipStatusReport(Ship* ship);

// Speech start-up with the music (0, or -1 when its streams cannot be set
// up) and shut-down.
int32_t speechSystemStart();
void speechSystemStop();
// Drops the queued and playing lines that name a ship leaving play.
void speechCancelForShip(Ship* ship);
// Empties every speaker's queue (pause, mission end, options, movies).
void speechQueuesReset();

// The per-frame speech step (speaker queues and music), first in each frame.
void speechFrameTick();

// The force-attack acknowledgement for the objects of the band-box list: 1
// when the order may go out.  Stand-in: always 1.
int32_t speechSelectionAck();
