// Speech events and speakers: requests, the five speaker queues, the choice
// of the next line, the per-frame service and the cancels.
#include "audio/speech.h"

#include <bit>
#include <cstring>
#include <iterator>

#include "audio/sound.h"
#include "audio/soundevent.h"
#include "audio/soundstream.h"
#include "audio/speechlocal.h"
#include "core/calllog.h"
#include "core/kbd.h"
#include "core/maingame.h"
#include "core/rng.h"
#include "ingame/mr.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "script/nis.h"
#include "script/tut.h"
#include "universe/shipstatics.h"
#include "universe/type.h"
#include "universe/univ.h"
#include "universe/univdraw.h"

// Turns requests for spoken lines into queued items on five speakers and plays one line at a time
// on each speaker's stream. A request is logged, tested against options and game state, given a
// speaker and perhaps a different event, and put into a free slot; the queue then chooses its next
// line. The per-frame service ends lines whose stream has gone idle and starts the chosen ones, so
// a request itself never makes speech start. Cancels empty slots and fade the playing line,
// leaving its bookkeeping to the service, while resets wipe the speakers outright. The queues, the
// exclusive count and the last-speaker marker are shared plain globals with no lock here.
Ship* speechLastSpeaker = nullptr;
int32_t speechLastSpeakerGroup = -1;

namespace {

// A free slot, and an idle, empty speaker.
constexpr SpeechItem speechFreeItem()
{
    // Handle -1 is what marks a slot as free; the searches test it before they look at an item's
    // other fields.
    SpeechItem item = {};
    item.handle = -1;
    item.pick = -1;
    return item;
}

constexpr SpeakerQueue speechEmptySpeaker()
{
    SpeakerQueue speaker = {};
    for (SpeechItem& item : speaker.items) {
        item = speechFreeItem();
    }
    speaker.current = speechFreeItem();
    // An event value of all ones means that nothing is being said. Left at zero, an idle speaker
    // would look as if it were saying event 0, and the repeat test in speechEventRequest compares
    // against this field.
    speaker.current.event = uint32_t(-1);
    speaker.state = SPEAKER_IDLE;
    speaker.next = -1;
    return speaker;
}

constexpr SpeakerQueue SPEECH_EMPTY_SPEAKER = speechEmptySpeaker();

} // namespace

SpeakerQueue speechSpeakers[SPEECH_SPEAKERS] = {SPEECH_EMPTY_SPEAKER, SPEECH_EMPTY_SPEAKER, SPEECH_EMPTY_SPEAKER,
                                                SPEECH_EMPTY_SPEAKER, SPEECH_EMPTY_SPEAKER};
int32_t speechStreams[SPEECH_SPEAKERS] = {-1, -1, -1, -1, -1};
// The number of class 1 lines now playing over all speakers. While it is above zero, new chatter
// requests are refused; chatter already queued is not affected.
int32_t speechExclusiveCount = 0;

namespace {

constexpr size_t SPEECH_REQUESTS_KEPT = 256;

// Per program: cleared by speechRequestsClear.
SpeechRequestRecord speechRequests[SPEECH_REQUESTS_KEPT];
// Counts every request since the last clear, also those beyond the 256 that are stored, so it can
// be larger than the number of readable records.
size_t speechRequestTotal = 0;

// Events whose fuel-less ship says the out-of-fuel line instead, and what a
// probe or proximity sensor plays for them.
constexpr uint32_t SPEECH_MOVE_ACK = 0x0400044E;
constexpr uint32_t SPEECH_MOVE_ACK_GROUP = 0x0480044D;
constexpr uint32_t SPEECH_OUT_OF_FUEL = 0x8200045A;
constexpr uint32_t SPEECH_OUT_OF_FUEL_VARIED = 0x82800732;
constexpr uint32_t SPEECH_LOW_FUEL = 0x82000459;
constexpr uint32_t SPEECH_LOW_FUEL_VARIED = 0x82800731;
constexpr uint32_t SPEECH_PROBE_ACK_SOUND = 0x80E;
// The fleet line that the fifth speaker says.
constexpr uint32_t SPEECH_SPEAKER4_LINE = 0x200006ED;
// Speed of the fades of cancels and resets.
constexpr float SPEECH_SHIP_GONE_FADE = 100.0f;
constexpr float SPEECH_RESET_FADE = 0.5f;
// The sound layer's random stream (never the simulation's), for voices.
constexpr int SPEECH_VOICE_STREAM = 11;
// Lines that name a player: an alliance formed or broken, a player
// eliminated; the first two have a variant for each of the recorded names.
constexpr uint32_t SPEECH_ALLIANCE_FORMED_NAMED = 0x02000AEA;
constexpr uint32_t SPEECH_ALLIANCE_BROKEN_NAMED = 0x02000AEB;
// Also the comparison length in speechRecordedName. It is longer than each recorded name with its
// terminator, so a match covers the whole name.
constexpr size_t SPEECH_NAME_BYTES = 18;
// The player names that have recorded lines of their own.
constexpr char SPEECH_RECORDED_NAMES[][SPEECH_NAME_BYTES] = {
    "Amber",   "Anvil",    "Arrow",   "Aster",  "Beacon",  "Bolt",    "Breaker", "Cinder", "Comet",
    "Corsair", "Drift",    "Ember",   "Falcon", "Flint",   "Glacier", "Harrier", "Helix",  "Hunter",
    "Lance",   "Lynx",     "Meteor",  "Nomad",  "Onyx",    "Orbit",   "Pilgrim", "Quasar", "Raven",
    "Sable",   "Sentinel", "Spectre", "Talon",  "Tempest", "Vortex"};
static_assert(std::size(SPEECH_RECORDED_NAMES) == 33);
// Lines with a variant for the second race.
constexpr uint32_t SPEECH_RACE_LINES[][2] = {
    {0x4000125F, 0x40001260}, {0x40001273, 0x40001274}, {0x40040299, 0x4004029A}};

// The acknowledgements of an order onto what is under the pointer: a plain
// order; with Shift held, a forced attack on own ships (or, now and then,
// the refusal that stops it), on one kind of resource (the variation) or on
// several kinds.  The refusal is given only after a plain answer, never
// twice in a row, and not before the first one.
constexpr uint32_t SPEECH_ACK_ORDER = 0x04000451;
constexpr uint32_t SPEECH_ACK_FORCE_OWN = 0x04000453;
constexpr uint32_t SPEECH_ACK_REFUSE_OWN = 0x04000454;
constexpr uint32_t SPEECH_ACK_RESOURCE = 0x04000455;
constexpr uint32_t SPEECH_ACK_RESOURCES = 0x04000456;
constexpr int32_t SPEECH_KEY_SHIFT = 16;
bool speechSpecialAnswerAllowed = false;

// Damage reports: the lines, the delay of those that may wait, and per
// program the universe times of each player's last mothership report and of
// each hot-key group's last report.
constexpr uint32_t SPEECH_MOTHERSHIP_DAMAGED = 0x2000897;
constexpr uint32_t SPEECH_COLLECTOR_DAMAGED = 0x2000892;
constexpr uint32_t SPEECH_CARRIER_DAMAGED = 0x2000415;
constexpr uint32_t SPEECH_CRUISER_DAMAGED = 0x2000416;
constexpr uint32_t SPEECH_CONTROLLER_DAMAGED = 0x2000425;
constexpr uint32_t SPEECH_CAPITAL_DAMAGED_UNSEEN = 0x2000895;
constexpr uint32_t SPEECH_GROUP_DAMAGED = 0x280042F;
constexpr uint32_t SPEECH_GROUP_DAMAGED_UNSEEN = 0x2800889;
constexpr float SPEECH_REPORT_DELAY = 5.0f;
float speechMothershipReportTime[UNIV_PLAYER_RECORDS] = {};
float speechGroupReportTime[SEL_HOTKEY_GROUPS] = {};

// The class is the top bits of the event word. Class 0 lines can expire while they wait, and class
// 1 lines silence chatter while they play.
int32_t speechClass(uint32_t event)
{
    return int32_t(event >> SPEECH_CLASS_SHIFT);
}

void speechSlotFree(SpeechItem* item)
{
    *item = speechFreeItem();
}

void speechSpeakerClear(SpeakerQueue* speaker)
{
    *speaker = SPEECH_EMPTY_SPEAKER;
}

// Keeps the first 256 requests and only counts later ones. It runs before any test, so refused
// requests are recorded too, with the event and variation as the caller gave them.
void speechLog(Ship* ship, uint32_t event, int32_t variation, int32_t playerIndex)
{
    if (speechRequestTotal < SPEECH_REQUESTS_KEPT) {
        speechRequests[speechRequestTotal] = {ship, event, variation, playerIndex};
    }
    ++speechRequestTotal;
}

// One of the three pilot voices that are on, from a random start; -1 when
// all three are off.
int32_t speechVoicePick()
{
    const int32_t first = int32_t(rngNext(SPEECH_VOICE_STREAM) % 3u);
    for (int32_t k = 0; k < 3; ++k) {
        // Voices are numbered 1 to 3. A start of 2 tries voices 3, 1 and 2 in that order, and the
        // first one switched on is taken.
        const int32_t voice = (first + k) % 3 + 1;
        if (soundSettings.voiceChoice[voice] != 0) {
            return voice;
        }
    }
    return -1;
}

// The option switches and the cinematic, exclusive and mask tests of a
// request.
bool speechAllowed(uint32_t event, int32_t actor)
{
    // Only the upper end of the actor is tested. A negative actor passes, because it asks
    // speechEventRequest to choose a voice or fall back to actor 0.
    if (soundSpeechOn == 0 || soundEventHold != 0 || int32_t(event & SPEECH_EVENT_NUMBER) > SPEECH_EVENT_MAX ||
        actor >= speechActorCount()) {
        return false;
    }
    if (nisIsPlaying != 0 && (event & SPEECH_IN_CINEMATICS) == 0) {
        return false;
    }
    if ((event & SPEECH_CHATTER) != 0 && (speechExclusiveCount > 0 || soundSettings.battleChatter == 0)) {
        return false;
    }
    if (((event & SPEECH_STATUS) != 0 && soundSettings.statusSpeech == 0) ||
        ((event & SPEECH_COMMAND) != 0 && soundSettings.commandSpeech == 0)) {
        return false;
    }
    // At least one category bit of the event must be switched on in the settings, so an event that
    // carries no category bit is refused.
    return (event & SPEECH_CATEGORIES & soundSettings.speechCategories) != 0;
}

bool speechIsLocal(const Ship* ship)
{
    return ship->owner != nullptr && universe.curPlayer != nullptr && ship->owner == universe.curPlayer;
}

// The interval since the last report has passed; a time ahead of the clock
// is from an earlier game and long past.
bool speechReportDue(float last, float interval)
{
    // With a last time of 120 and an interval of 30, a report is due once the clock is past 150,
    // and at once if the clock reads 5. The player and group times start at zero, so their first
    // report also waits until the clock has passed one interval.
    return universe.time > last + interval || universe.time < last;
}

// The first hot-key group that holds the ship, or -1.
int32_t speechHotkeyGroupOf(const Ship* ship)
{
    // A ship in groups 2 and 5 counts for group 2 alone, so its damage uses that group's report
    // time.
    for (int32_t group = 0; group < SEL_HOTKEY_GROUPS; ++group) {
        if (selListHasShip(selHotkeyGroups[group], ship) != 0) {
            return group;
        }
    }
    return -1;
}

// The index of the player's name among the recorded ones, or -1.
int32_t speechRecordedName(int32_t player)
{
    if (player < 0 || player >= MAIN_PLAYER_NAMES) {
        return -1;
    }
    for (size_t k = 0; k < std::size(SPEECH_RECORDED_NAMES); ++k) {
        // The match is exact and case-sensitive. The position in the table becomes the line's
        // variation, so the order of the names must agree with the order of the recorded variants.
        if (std::strncmp(playerNameTable[player], SPEECH_RECORDED_NAMES[k], SPEECH_NAME_BYTES) == 0) {
            return int32_t(k);
        }
    }
    return -1;
}

// The named-player variants: an alliance line names a player with a
// recorded name, else it says no name; an elimination is spoken only of
// another player with a recorded name.  False when the line is refused.
bool speechNamePlayer(uint32_t* event, int32_t* variation)
{
    // On entry the variation is a player index; on exit it is an index into the recorded names. If
    // player 2 is called Comet, an alliance line leaves here as the named event with variation 8.
    if (*event == SPEECH_AllianceFormed || *event == SPEECH_AllianceBroken) {
        const int32_t name = speechRecordedName(*variation);
        if (name >= 0) {
            *event = *event == SPEECH_AllianceFormed ? SPEECH_ALLIANCE_FORMED_NAMED : SPEECH_ALLIANCE_BROKEN_NAMED;
            *variation = name;
        } else {
            *variation = 0;
        }
    } else if (*event == SPEECH_PlayerEliminated) {
        const int32_t name = speechRecordedName(*variation);
        if (name < 0 || *variation == int32_t(universe.curPlayerIndex)) {
            return false;
        }
        *variation = name;
    }
    return true;
}

// The second race's pilots say their own variant of some lines.
uint32_t speechRaceVariant(uint32_t event)
{
    if (mainGameRunning == 0 || universe.curPlayer == nullptr || universe.curPlayer->race != R2) {
        return event;
    }
    for (const auto& pair : SPEECH_RACE_LINES) {
        if (event == pair[0]) {
            return pair[1];
        }
    }
    return event;
}

// The item is dropped from the queue (its slot freed).
void speechItemDrop(SpeakerQueue* speaker, int32_t slot)
{
    // Clearing the next index along with the slot keeps the service from starting an empty item.
    // Callers pick again afterwards, since this does not look for a replacement.
    speechSlotFree(&speaker->items[slot]);
    if (speaker->next == slot) {
        speaker->next = -1;
    }
}

// The line starts on the speaker's stream; the speaking-ship marker
// follows it.
void speechItemStart(int32_t speaker, const SpeechItem& item)
{
    speechLinePlay(speaker, item);
    // At most one of the two markers is set. A line that refers to no ship leaves its variation as
    // the group, while any other line leaves its ship, which can be null, and group -1.
    if (item.ship == nullptr && (item.event & SPEECH_NO_SHIP_REFERENCE) != 0) {
        speechLastSpeaker = nullptr;
        speechLastSpeakerGroup = item.variation;
    } else {
        speechLastSpeaker = item.ship;
        speechLastSpeakerGroup = -1;
    }
}

void speechStreamFade(int32_t speaker, float fadeTime)
{
    // A negative stream handle means that the speaker has no stream. Volume -1 asks the stream to
    // fade out and then stop, which the service later sees as an idle stream.
    if (speechStreams[speaker] >= 0) {
        soundstreamlevelramp(speechStreams[speaker], -1, fadeTime);
    }
}

// Drops the waiting lines that share a bit with the mask and fades the playing one if it matches.
// The playing line stays current until its stream is idle, so that speechQueueService can take it
// off the exclusive count.
void speechCancelOn(int32_t index, uint32_t mask, float fadeTime)
{
    SpeakerQueue* speaker = &speechSpeakers[index];
    // The service starts nothing on a busy speaker. The mark covers the time in which slots are
    // emptied and the next index may not yet point to a valid choice.
    speaker->busy = 1;
    for (int32_t slot = 0; slot < SPEECH_QUEUE_ITEMS; ++slot) {
        if (speaker->items[slot].handle != -1 && (speaker->items[slot].event & mask) != 0) {
            speechItemDrop(speaker, slot);
        }
    }
    if (speaker->current.handle != -1 && speaker->current.event != uint32_t(-1) &&
        (speaker->current.event & mask) != 0) {
        speechStreamFade(index, fadeTime);
    }
    speaker->busy = 0;
    speechQueuePickNext(index);
}

} // namespace

// Shorter form for lines that are not appended to another: no pick, no group and no extra value.
// Its two unnamed arguments are ignored.
int32_t speechEventRequest(Ship* ship, uint32_t event, int32_t variation, int32_t actor, int32_t playerIndex,
                           int32_t, float delay, int32_t)
{
    return speechEventRequest(ship, event, variation, -1, actor, playerIndex, -1, delay, 0);
}

// Returns the handle of the queued line, -1 when it is refused, or 0 when a probe or proximity
// sensor answered with a plain sound. The steps depend on their order: the event is rewritten for
// fuel, name and race before its priority is looked up, and all refusals come before the slot is
// filled.
int32_t speechEventRequest(Ship* ship, uint32_t event, int32_t variation, int32_t pick, int32_t actor,
                           int32_t playerIndex, int32_t group, float delay, int32_t extra)
{
    CALL_TRACE();
    speechLog(ship, event, variation, playerIndex);
    if (!speechAllowed(event, actor)) {
        return -1;
    }
    int32_t speaker;
    // Lines without a ship, and fleet lines even with one, go to the speaker of the given actor. A
    // ship pointer that turns out to be another kind of object is dropped and the line is still
    // spoken.
    if (ship == nullptr || (event & SPEECH_FLEET_LINE) != 0) {
        if (ship != nullptr && ship->objtype != OBJ_ShipType) {
            ship = nullptr;
        }
        // Player index -1 addresses everyone. Any other index must be the current player's, except
        // in a cinematic, where the line is played regardless.
        if (playerIndex != -1 && playerIndex != int32_t(universe.curPlayerIndex) && nisIsPlaying == 0) {
            return -1;
        }
        actor = actor > 0 ? actor : 0;
        speaker = event == SPEECH_SPEAKER4_LINE ? 4 : actor;
    } else {
        const bool statusOrChatter = (event & (SPEECH_STATUS | SPEECH_CHATTER)) != 0;
        // A ship speaks for itself only if it belongs to the current player or a cinematic runs.
        // Status and chatter lines also need the ship to be on the draw list, unless the event is
        // marked for unseen ships.
        if (ship->objtype != OBJ_ShipType ||
            (!univIsDrawListMember(ship) && statusOrChatter && (event & SPEECH_UNSEEN_SHIP) == 0) ||
            (!speechIsLocal(ship) && nisIsPlaying == 0)) {
            return -1;
        }
        if (event == SPEECH_MOVE_ACK || event == SPEECH_MOVE_ACK_GROUP) {
            if (ship->shipType == Probe || ship->shipType == ProximitySensor) {
                soundEventPlaySound(ship, SPEECH_PROBE_ACK_SOUND, nullptr);
                return 0;
            }
            const ShipStatics* statics = univShipStaticsOf(ship);
            // Requiring a positive maximum keeps ships that use no fuel, and so may show zero,
            // from reporting an empty tank.
            if (statics != nullptr && statics->maxfuel > 0.0f && ship->fuel <= 0.0f) {
                // A single ship's answer loses its variation and stays the plain out-of-fuel line.
                // A group's answer keeps it: group variation 3 with no fuel becomes the varied
                // line with variation 3 further down.
                variation = event == SPEECH_MOVE_ACK ? -1 : variation;
                event = SPEECH_OUT_OF_FUEL;
            }
        }
        if (actor < 0) {
            // This is a reference into the ship's own record, so the voice picked for its first
            // line is kept for later ones. If all voices are off, -1 is stored, the request is
            // refused below, and the next request tries again.
            int32_t& voice = ship->soundRecord.speechItem;
            if (voice < 0 || voice >= speechActorCount()) {
                voice = speechVoicePick();
            }
            actor = voice;
        }
        speaker = actor;
    }
    if (speaker < 0) {
        return -1;
    }
    // This must come before -1 is turned into 0; after that, every request would look as if it had
    // a variation and the plain fuel lines could never be chosen.
    if (variation >= 0 && event == SPEECH_OUT_OF_FUEL) {
        event = SPEECH_OUT_OF_FUEL_VARIED;
    } else if (variation >= 0 && event == SPEECH_LOW_FUEL) {
        event = SPEECH_LOW_FUEL_VARIED;
    }
    variation = variation == -1 ? 0 : variation;
    SpeakerQueue* queue = &speechSpeakers[speaker];
    // Refuses a line that this speaker is saying right now. Copies still waiting are not compared
    // here; the service drops one if it would follow its twin directly.
    if (queue->current.event == event && queue->current.variation == variation) {
        return -1;
    }
    if (!speechNamePlayer(&event, &variation)) {
        return -1;
    }
    event = speechRaceVariant(event);
    SpeechItem* item = nullptr;
    for (SpeechItem& slot : queue->items) {
        if (slot.handle == -1) {
            item = &slot;
            break;
        }
    }
    // A full queue refuses the new line whatever its priority; nothing that waits is pushed out
    // for it.
    if (item == nullptr) {
        return -1;
    }
    SpeechItem* head = nullptr;
    if (group >= 0) {
        for (SpeechItem& slot : queue->items) {
            // The group is the handle of a line still waiting in this speaker's queue, and only
            // its first part counts as the head. Once that line has started its slot is free, so
            // later parts are refused.
            if (slot.handle == group && slot.part == 0) {
                head = &slot;
                break;
            }
        }
        if (head == nullptr) {
            return -1;
        }
    }
    speechSlotFree(item);
    if (head != nullptr) {
        // The parts of one group share the head's handle, and the head itself counts how many were
        // appended.
        item->handle = head->handle;
        item->part = head->appended++;
    } else {
        item->handle = soundhandlemake(speaker);
    }
    item->pick = pick;
    item->extra = int16_t(extra);
    item->actor = actor;
    // Without the pointer, speechCancelForShip does not find this line, so it survives the loss of
    // the ship that caused it.
    item->ship = (event & SPEECH_NO_SHIP_REFERENCE) != 0 ? nullptr : ship;
    item->event = event;
    item->variation = variation;
    item->priority = speechPriority(actor, int32_t(event & SPEECH_EVENT_NUMBER));
    item->queuedAt = universe.time;
    // A delay of 5 at time 100 gives the deadline 105. A negative delay is stored as it is and
    // means that the line never expires. A delay of 0 keeps the line only until the clock moves on
    // and the queue is picked again.
    item->deadline = delay >= 0.0f ? universe.time + delay : delay;
    speechQueuePickNext(speaker);
    // The slot can still be read after the pick: a new line's deadline is either negative or not
    // before the current time, so the pick cannot have freed it.
    return item->handle;
}

// Removes expired lines and then stores the slot to play next, or -1 for an empty queue. It must
// run after each change to the slots, because the service trusts the stored index.
void speechQueuePickNext(int32_t index)
{
    SpeakerQueue* speaker = &speechSpeakers[index];
    for (int32_t slot = 0; slot < SPEECH_QUEUE_ITEMS; ++slot) {
        const SpeechItem& item = speaker->items[slot];
        // Deadlines are tested only here, so a line expires at the next pick and not at the moment
        // its time passes. Lines of other classes wait as long as they must.
        if (item.handle != -1 && item.deadline >= 0.0f && item.deadline < universe.time &&
            speechClass(item.event) == 0) {
            speechSlotFree(&speaker->items[slot]);
        }
    }
    int32_t best = -1;
    for (int32_t slot = 0; slot < SPEECH_QUEUE_ITEMS; ++slot) {
        const SpeechItem& item = speaker->items[slot];
        if (item.handle == -1) {
            continue;
        }
        if (best < 0) {
            best = slot;
            continue;
        }
        // Between two lines of the same class the higher priority wins, and at equal priority the
        // older one: of two lines queued at 10.0 and 12.0, the first is played first. If the times
        // are equal too, the lower slot stays chosen.
        const SpeechItem& chosen = speaker->items[best];
        const int32_t cls = speechClass(item.event);
        const int32_t chosenCls = speechClass(chosen.event);
        if (cls > chosenCls ||
            (cls <= chosenCls && (item.priority > chosen.priority ||
                                  (item.priority == chosen.priority && item.queuedAt < chosen.queuedAt)))) {
            best = slot;
        }
    }
    speaker->next = best;
}

// Ends and starts lines for each speaker in turn. Both can happen in one call, so a waiting line
// may follow in the same frame when no pause is required.
void speechQueueService()
{
    for (int32_t index = 0; index < SPEECH_SPEAKERS; ++index) {
        SpeakerQueue* speaker = &speechSpeakers[index];
        if (speaker->state == SPEAKER_PLAYING && soundstreamidle(speechStreams[index])) {
            // Undoes the increment made when the line started. The test against zero matters
            // because a reset can have cleared the count in the meantime.
            if (speechClass(speaker->current.event) == 1 && speechExclusiveCount > 0) {
                --speechExclusiveCount;
            }
            const int32_t next = speaker->next;
            // If the line chosen to follow is the same as the one just finished, it is dropped and
            // another is picked, so the speaker does not repeat itself at once.
            if (next >= 0 && speaker->items[next].event == speaker->current.event &&
                speaker->items[next].variation == speaker->current.variation) {
                speechItemDrop(speaker, next);
                speechQueuePickNext(index);
            }
            speaker->current.event = uint32_t(-1);
            speaker->state = SPEAKER_IDLE;
            // The pause before the next line is measured from here.
            speaker->idleSince = universe.time;
        }
        if (speaker->state != SPEAKER_IDLE || speaker->next < 0 || speaker->busy != 0) {
            continue;
        }
        // The pause between lines is kept only in a running game with its scene shown and not
        // frozen by the tutorial. Elsewhere lines follow each other directly.
        if (mainGameRunning != 0 && mrSceneShown != 0 && tutGameFrozen == 0 &&
            universe.time < speaker->idleSince + SPEECH_LINE_GAP) {
            continue;
        }
        if (speaker->items[speaker->next].handle == -1) {
            speechQueuePickNext(index);
            if (speaker->next < 0) {
                continue;
            }
        }
        // The item is copied before its slot is freed. From here on the playing line lives only in
        // current, and its slot can take a new request.
        speaker->current = speaker->items[speaker->next];
        speechSlotFree(&speaker->items[speaker->next]);
        speechItemStart(index, speaker->current);
        if (speechClass(speaker->current.event) == 1) {
            ++speechExclusiveCount;
        }
        // The next index still names the slot just emptied, so a new choice has to be made before
        // the speaker is left.
        speechQueuePickNext(index);
        speaker->state = SPEAKER_PLAYING;
    }
}

// Acts on the first speaker only; the other four keep their lines.
void speechCancelByMask(uint32_t mask, float fadeTime)
{
    speechCancelOn(0, mask, fadeTime);
}

void speechCancelAllByMask(float fadeTime, uint32_t mask)
{
    for (int32_t index = 0; index < SPEECH_SPEAKERS; ++index) {
        // Setting the idle time to zero removes the remaining pause for a line that survives the
        // cancel, once the clock itself is past the gap. A line that is still fading sets the time
        // again when it ends.
        speechSpeakers[index].idleSince = 0.0f;
        speechCancelOn(index, mask, fadeTime);
    }
}

size_t speechRequestCount()
{
    return speechRequestTotal;
}

const SpeechRequestRecord* speechRequestGet(size_t index)
{
    // Both limits are needed: after 300 requests, indexes 0 to 255 give a record and 256 to 299
    // give null.
    return index < speechRequestTotal && index < SPEECH_REQUESTS_KEPT ? &speechRequests[index] : nullptr;
}

// Only the count is reset. The old records stay in memory but cannot be reached until they are
// overwritten.
void speechRequestsClear()
{
    speechRequestTotal = 0;
}

// Chooses the damage line for one of the current player's ships and limits how often it is said.
// The time is stored after a request whether or not it was accepted, so a refused line also uses
// up the interval.
void speechShipStatusReport(Ship* ship)
{
    CALL_TRACE();
    if (ship == nullptr || !speechIsLocal(ship)) {
        return;
    }
    const float now = universe.time;
    const int32_t player = int32_t(ship->owner->index);
    if (ship->shipType == Mothership) {
        // Motherships are timed per player and not per ship, so several of them share one
        // interval. The range test protects the table from an owner index outside it.
        if (player >= 0 && player < UNIV_PLAYER_RECORDS &&
            speechReportDue(speechMothershipReportTime[player], SPEECH_MOSHIP_WARNING_TIME)) {
            speechEventRequest(ship, SPEECH_MOTHERSHIP_DAMAGED, 0, 0, -1, 0, SPEECH_REPORT_DELAY, 0);
            speechMothershipReportTime[player] = now;
        }
        return;
    }
    float& shipTime = ship->soundRecord.statusReportTime;
    if (!speechReportDue(shipTime, SPEECH_WARNING_TIME)) {
        return;
    }
    const bool drawn = univIsDrawListMember(ship);
    const bool big = ship->shipType == Carrier || ship->shipType == HeavyCruiser;
    if (ship->shipType == ResourceCollector) {
        speechEventRequest(ship, SPEECH_COLLECTOR_DAMAGED, 0, 0, -1, 0, SPEECH_REPORT_DELAY, 0);
    } else if (drawn && ship->shipType == Carrier) {
        speechEventRequest(ship, SPEECH_CARRIER_DAMAGED, 0, -1, -1, 0, 0.0f, 0);
    } else if (drawn && ship->shipType == HeavyCruiser) {
        // A heavy cruiser reports only below a quarter of its health: with a maximum of 8000, it
        // stays silent at 2000 and speaks at 1999. Returning here leaves its time unchanged, so
        // the next hit can still report.
        if (ship->health >= univShipStaticsOf(ship)->maxhealth * 0.25f) {
            return;
        }
        speechEventRequest(ship, SPEECH_CRUISER_DAMAGED, 0, -1, -1, 0, 0.0f, 0);
    } else if (drawn && ship->shipType == ResourceController) {
        speechEventRequest(ship, SPEECH_CONTROLLER_DAMAGED, 0, -1, -1, 0, 0.0f, 0);
    } else if (!drawn && big) {
        // One event serves both large ships when they are off screen; variation 0 is the carrier
        // and 1 the heavy cruiser. Actor 0 speaks, and the line may wait five seconds.
        speechEventRequest(ship, SPEECH_CAPITAL_DAMAGED_UNSEEN, ship->shipType == Carrier ? 0 : 1, 0, -1, 0,
                           SPEECH_REPORT_DELAY, 0);
    } else {
        // Any other ship reports for its hot-key group, at most once an
        // interval for the group; the ship's own time stays.
        const int32_t group = speechHotkeyGroupOf(ship);
        if (group >= 0 && speechReportDue(speechGroupReportTime[group], SPEECH_WARNING_TIME)) {
            if (drawn) {
                speechEventRequest(ship, SPEECH_GROUP_DAMAGED, group, -1, -1, 0, 0.0f, 0);
            } else {
                // The null ship sends this through the fleet path of speechEventRequest, so actor
                // 0 speaks for a group that is not in view. The seen case uses the ship's own
                // voice.
                speechEventRequest(nullptr, SPEECH_GROUP_DAMAGED_UNSEEN, group, 0, -1, 0, SPEECH_REPORT_DELAY, 0);
            }
            speechGroupReportTime[group] = now;
        }
        return;
    }
    shipTime = now;
}

// Empties every speaker without touching the streams, so a line that is sounding plays on
// unrecorded. speechQueuesReset is the variant that fades them first.
void speechSpeakersClear()
{
    for (SpeakerQueue& speaker : speechSpeakers) {
        speechSpeakerClear(&speaker);
    }
    speechExclusiveCount = 0;
}

// Removes each reference to a ship that is going away: waiting lines, playing lines and the
// last-speaker marker. A pointer left behind would be used after the ship is gone.
void speechCancelForShip(Ship* ship)
{
    CALL_TRACE();
    if (ship == nullptr) {
        return;
    }
    for (int32_t index = 0; index < SPEECH_SPEAKERS; ++index) {
        SpeakerQueue* speaker = &speechSpeakers[index];
        speaker->busy = 1;
        for (int32_t slot = 0; slot < SPEECH_QUEUE_ITEMS; ++slot) {
            if (speaker->items[slot].handle != -1 && speaker->items[slot].ship == ship) {
                speechItemDrop(speaker, slot);
            }
        }
        if (speaker->current.ship == ship) {
            speechStreamFade(index, SPEECH_SHIP_GONE_FADE);
            // The line stays current while it fades, so its ship pointer has to be cleared
            // separately.
            speaker->current.ship = nullptr;
        }
        speaker->busy = 0;
        speechQueuePickNext(index);
    }
    if (speechLastSpeaker == ship) {
        speechLastSpeaker = nullptr;
    }
}

void speechQueuesReset()
{
    CALL_TRACE();
    for (int32_t index = 0; index < SPEECH_SPEAKERS; ++index) {
        speechStreamFade(index, SPEECH_RESET_FADE);
        speechSpeakerClear(&speechSpeakers[index]);
    }
    // The cleared speakers are idle, so the service will not see their lines end and cannot count
    // them down; the count is zeroed here instead.
    speechExclusiveCount = 0;
}

void speechFrameTick()
{
    CALL_TRACE();
    speechQueueService();
}

// Speaks the answer to an order and tells the caller whether it is obeyed: 0 only when the ships
// refuse to fire on their own side, otherwise 1.
int32_t speechSelectionAck()
{
    CALL_TRACE();
    if (selCurrent->numShips <= 0) {
        return 1;
    }
    uint32_t event = SPEECH_ACK_ORDER;
    int32_t variation = -1;
    int32_t answer = 1;
    if ((kbdLatchedState[SPEECH_KEY_SHIFT] & KBD_DOWN) != 0) {
        int32_t own = 0, others = 0;
        uint32_t kinds = 0; // bit per resource kind: asteroids, nebulae, gas clouds, dust clouds
        for (int32_t k = 0; k < selBandBoxList->numShips; ++k) {
            // The list can hold things other than ships, so each entry is read as a general object
            // until its type is known.
            const UnivObject* object = reinterpret_cast<const UnivObject*>(selBandBoxList->ship[k]);
            if (object->objtype == OBJ_ShipType) {
                ++(speechIsLocal(selBandBoxList->ship[k]) ? own : others);
            } else if (object->objtype >= OBJ_AsteroidType && object->objtype <= OBJ_DustType) {
                // The bit number comes from the distance to the asteroid type, which needs the
                // resource types to be consecutive.
                kinds |= 1u << (object->objtype - OBJ_AsteroidType);
            }
        }
        if (own > 0) {
            // The roll is a whole number from 0 to 99 and the limit is included, so a limit of 4
            // would refuse 5 times in 100.
            const float roll = float(rngNext(SPEECH_VOICE_STREAM) % 100u);
            const bool refuse = roll <= SPEECH_DISOBEY_FORCEDATTACK && speechSpecialAnswerAllowed;
            event = refuse ? SPEECH_ACK_REFUSE_OWN : SPEECH_ACK_FORCE_OWN;
            variation = refuse ? 0 : -1;
            answer = refuse ? 0 : 1;
        } else if (others == 0 && kinds == 0) {
            return 1;
        } else if (others == 0) {
            // Clearing the lowest bit leaves zero only if one kind was found. Gas clouds alone
            // give 4, which yields variation 2; asteroids with dust clouds give 9, where 9 & 8 is
            // 8, so the line for several kinds is used.
            const bool oneKind = (kinds & (kinds - 1)) == 0;
            event = oneKind ? SPEECH_ACK_RESOURCE : SPEECH_ACK_RESOURCES;
            variation = oneKind ? std::countr_zero(kinds) : -1;
        }
    }
    speechSpecialAnswerAllowed = answer != 0;
    // The first selected ship answers for the whole selection, in its own voice.
    speechEventRequest(selCurrent->ship[0], event, variation, -1, -1, -1, -1, 0.0f, -1);
    return answer;
}
