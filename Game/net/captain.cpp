// Captaincy: the proposal, pause and hand-over protocol (layout in captain.h).
#include "net/captain.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/calllog.h"
#include "core/debug.h"
#include "core/file.h"
#include "core/maincmdline.h"
#include "core/perftimer.h"
#include "net/net.h"
#include "net/netcmd.h"
#include "net/netglue.h"

// Per game: reset by captainGameStart.
int32_t captainState;
// The player named in this machine's next proposal. It moves on with each proposal and wraps at
// the player count: 1, 2, 0, 1 with three players.
int32_t captainNextCandidate = 1;
// Per player, the number of the next sync packet he expects, as reported in his pause
// acknowledgement. 0 means that no answer has come.
int32_t captainSyncStatus[8];
// Follows the state found when the last event arrived, before that event was handled; an executed
// sync packet clears it.
int32_t captainTransferInProgress;
// While nonzero, timers, queued packets and events are left unhandled by captainPacketsProcess and
// captainStateMachine.
int32_t captainDisabled;
// Renewed waits for pause acknowledgements so far; entering CAPTAIN_NORMAL sets it back to 0.
static int32_t captainRetries;
// The player whose pause this machine obeys, or itself when it called the pause. An order to
// become captain is accepted from this player alone.
static int32_t captainOrganiser = -1;
// Timers 0 (captain silent), 1 (no volunteer), 2 (never started), 3 (pause acks).
static PerfTimer captainTimers[4];

constexpr char CAPTAIN_LOG_FILE[] = "captaincylog.txt";
constexpr int32_t CAPTAIN_LOG_LENGTH = 200;
constexpr int32_t CAPTAIN_PLAYERS = 8;

// ---- the log ------------------------------------------------------------------

void captainLogOpen()
{
    if (mainNetLogLevel != 0) {
        fileLogReset(CAPTAIN_LOG_FILE);
    }
}

// Formats once for every target; text beyond CAPTAIN_LOG_LENGTH is cut. The file is written only
// when network logging is on.
void captainLog(int32_t toScreen, const char* format, ...)
{
    char text[CAPTAIN_LOG_LENGTH + 1];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    debugPrint("\n");
    debugPrint(text);
    if (toScreen) {
        netcmdShowMessage(text);
    }
    if (mainNetLogLevel != 0) {
        const std::time_t now = std::time(nullptr);
        std::tm utc{};
        gmtime_r(&now, &utc);
        // The 16 extra bytes hold the newline, the eight characters of the time, the space and the
        // closing zero.
        char line[CAPTAIN_LOG_LENGTH + 16];
        std::snprintf(line, sizeof line, "\n%2d:%2d:%2d %s", utc.tm_hour, utc.tm_min, utc.tm_sec, text);
        fileLogAppend(CAPTAIN_LOG_FILE, line);
    }
}

// ---- packets ----------------------------------------------------------------

static void captainPacketBuild(uint8_t* packet, int32_t kind, uint32_t value, const int32_t* statuses)
{
    // Clears the long form whatever will be sent, so the caller's buffer must have
    // CAPTAIN_PACKET_STATUS_SIZE bytes even for a short packet.
    std::memset(packet, 0, CAPTAIN_PACKET_STATUS_SIZE);
    NetPacketHeader header{};
    header.type = NETCMD_PKT_CAPTAINCY;
    header.sender = uint16_t(netMyPlayerIndex);
    header.number = value;
    netcmdHeaderWrite(packet, header);
    // Bit 7 tells the receiver that the status table follows; a be-captain packet with its table
    // carries 0x84.
    netcmdWrite16(packet + 24, uint16_t(kind | (statuses != nullptr ? 0x80 : 0)));
    if (statuses != nullptr) {
        for (int32_t i = 0; i < CAPTAIN_PLAYERS; i++) {
            netcmdWrite32(packet + 28 + 4 * i, uint32_t(statuses[i]));
        }
    }
}

static void captainBroadcast(int32_t kind, uint32_t value)
{
    uint8_t packet[CAPTAIN_PACKET_STATUS_SIZE];
    captainPacketBuild(packet, kind, value, nullptr);
    netglueBroadcastAny(packet, CAPTAIN_PACKET_SIZE);
}

static void captainSendTo(int32_t player, int32_t kind, uint32_t value, const int32_t* statuses)
{
    uint8_t packet[CAPTAIN_PACKET_STATUS_SIZE];
    captainPacketBuild(packet, kind, value, statuses);
    netgluePointAny(player, packet, statuses != nullptr ? CAPTAIN_PACKET_STATUS_SIZE : CAPTAIN_PACKET_SIZE);
}

// ---- timers -----------------------------------------------------------------

static void captainTimerStart(int32_t timer)
{
    // Timers other than 0 and 1 take the acknowledgement time; captainEnter starts only 3 of them.
    const float seconds = timer == 0   ? netglueCaptainSilentTimeout
                          : timer == 1 ? netglueProposalTimeout
                                       : netgluePauseAcksTimeout;
    perfTimerStart(&captainTimers[timer], seconds);
}

static void captainTimerStop(int32_t timer)
{
    perfTimerInit(&captainTimers[timer]);
}

static void captainTimersStop()
{
    for (int32_t timer = 0; timer < 4; timer++) {
        captainTimerStop(timer);
    }
}

// ---- the state machine --------------------------------------------------------

static int32_t captainOwnStatus()
{
    // Expecting number 120 means that this machine needs no sync packet below 120.
    return int32_t(netcmdNextSyncExpected);
}

static void captainStatusesClear()
{
    std::memset(captainSyncStatus, 0, sizeof captainSyncStatus);
}

// Sets the state first and then runs its entry actions. Entering the same state again is
// meaningful: it proposes the next candidate, or renews the wait for acknowledgements.
static void captainEnter(int32_t state)
{
    captainState = state;
    switch (state) {
    case CAPTAIN_NORMAL:
        captainLog(0, "Cap:Transition to state normal");
        captainTimerStart(0);
        captainRetries = 0;
        captainStatusesClear();
        break;
    case CAPTAIN_WAIT_FOR_PROPOSALS: {
        captainLog(0, "Cap:Transition to state wait for proposals");
        captainTimerStart(1);
        captainLog(0, "Cap:Proposing new captain %d", captainNextCandidate);
        uint8_t packet[CAPTAIN_PACKET_STATUS_SIZE];
        captainPacketBuild(packet, 1, uint32_t(captainNextCandidate), nullptr);
        netglueBroadcastAny(packet, CAPTAIN_PACKET_SIZE);
        // A copy goes into this machine's own queue, so that a proposal naming this player comes
        // back through captainPacketHandle like anybody else's and makes it organise the pause.
        msgQueueLock(&netcmdCaptaincyQueue);
        msgQueuePut(&netcmdCaptaincyQueue, packet, CAPTAIN_PACKET_SIZE);
        msgQueueUnlock(&netcmdCaptaincyQueue);
        captainNextCandidate = netPlayerCount > 0 ? (captainNextCandidate + 1) % netPlayerCount : 0;
        break;
    }
    case CAPTAIN_GOT_PROPOSAL_FOR_ME:
        // Timer 0 is left running here: the proposal alone does not start a pause, this machine
        // must also find the captain silent or be told that he left.
        captainLog(0, "Cap:Transition to state Got proposal for me");
        break;
    case CAPTAIN_WAIT_FOR_PAUSE_ACKS:
        captainLog(0, "Cap:Transition to state Wait for pause acks");
        captainTimerStart(3);
        break;
    case CAPTAIN_PAUSED:
        captainLog(0, "Cap:Transition to state Paused");
        break;
    default:
        break;
    }
}

// Starts the pause as its organiser. The caller passes the timer of the state being left, which
// must not fire during the pause.
static void captainOrganisePause(int32_t runningTimer)
{
    captainTimerStop(runningTimer);
    // netcmdSyncSource names the player whose sync packets are executed; -1 names nobody, so the
    // statuses compared later hold still.
    netcmdSyncSource = -1;
    captainStatusesClear();
    captainSyncStatus[netMyPlayerIndex] = captainOwnStatus();
    captainOrganiser = netMyPlayerIndex;
    captainBroadcast(2, uint32_t(netMyPlayerIndex));
    captainEnter(CAPTAIN_WAIT_FOR_PAUSE_ACKS);
}

// The other side of captainOrganisePause: stops following the old captain, then reports this
// machine's next expected sync number to the organiser and waits.
static void captainAcknowledgePause(int32_t runningTimer, int32_t organiser)
{
    captainTimerStop(runningTimer);
    netcmdSyncSource = -1;
    captainOrganiser = organiser;
    captainSendTo(organiser, 3, uint32_t(captainOwnStatus()), nullptr);
    captainEnter(CAPTAIN_PAUSED);
}

// Takes over the captaincy. captainSyncStatus must already hold this player's own entry, because
// numbering continues from it.
static void captainBecome()
{
    const int32_t me = netMyPlayerIndex;
    netCaptainIndex = me;
    netcmdSyncSource = me;
    netcmdResendWaiting = 0;
    captainLog(0, "Cap:I become captain %d", me);
    const int32_t own = captainSyncStatus[me];
    netcmdNextSyncToIssue = uint32_t(own);
    // Announced before the catch-up packets, since the others take this player as their sync
    // source only on this packet.
    captainBroadcast(5, uint32_t(me));
    netcmdDropTimersSet();
    for (int32_t player = 0; player < netPlayerCount && player < CAPTAIN_PLAYERS; player++) {
        int32_t status = captainSyncStatus[player];
        // A status of 0 is a player who never acknowledged, and one at or above ours lacks
        // nothing. With ours at 120, a player at 117 is sent 117, 118 and 119.
        if (player == me || status == 0 || status >= own) {
            continue;
        }
        if (own - status > NETCMD_RESEND_SLOTS) {
            status = own - NETCMD_RESEND_SLOTS; // the store holds no older packets
        }
        for (int32_t number = status; number < own; number++) {
            if (netcmdResendStoreSend(uint32_t(number), uint16_t(me), false, netgluePointAny, player)) {
                captainLog(0, "Cap:Sending sync pkt %d to %d", number, player);
            } else {
                captainLog(0, "Cap:ERROR sending catch-up sync pkt %d to %d", number, player);
            }
        }
    }
    // Has to come last: entering this state clears the status table that the loop above reads.
    captainEnter(CAPTAIN_NORMAL);
}

// Runs when timer 3 expires and picks the player who is furthest ahead, because only he can supply
// the packets that the others lack.
static void captainDecide()
{
    bool acknowledged = false;
    for (int32_t player = 0; player < CAPTAIN_PLAYERS; player++) {
        if (player != netMyPlayerIndex && captainSyncStatus[player] != 0) {
            acknowledged = true;
        }
    }
    // With two players there is nobody else to wait for. With more, silence from all of them
    // renews the wait up to the retry limit, while a single answer is enough to decide.
    if (!acknowledged && netPlayerCount >= 3 && captainRetries < netgluePauseAcksRetries) {
        captainRetries++;
        captainEnter(CAPTAIN_WAIT_FOR_PAUSE_ACKS);
        return;
    }
    captainTimerStop(3);
    const int32_t* s = captainSyncStatus;
    captainLog(0, "Cap: Sync status: %d %d %d %d %d %d %d %d", s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]);
    // Starting from this player and replacing only on a strictly higher status lets the organiser
    // keep a tie: with 50, 52, 52 player 2 stays, but player 0 hands over to player 1.
    int32_t best = netMyPlayerIndex;
    for (int32_t player = 0; player < CAPTAIN_PLAYERS; player++) {
        if (s[player] > s[best]) {
            best = player; // the first of the highest, so the lowest index among equals
        }
    }
    if (best == netMyPlayerIndex) {
        captainBecome();
        return;
    }
    // The whole table goes along, because the chosen player needs it to bring the others up to
    // date.
    captainSendTo(best, 4, uint32_t(netMyPlayerIndex), captainSyncStatus);
    captainLog(0, "Telling %d to be captain", best);
    captainEnter(CAPTAIN_PAUSED);
}

static void captainUnexpected(int32_t event)
{
    captainLog(0, "Cap:Unexpected event %d in state %d", event, captainState);
}

// Every timer, packet and executed sync packet ends up here. The meaning of value depends on the
// event: the proposed player, the pause organiser or a sync status. An event that does not fit the
// state is logged and leaves the state as it was.
void captainStateMachine(int32_t event, int32_t from, int32_t value, const int32_t* statuses)
{
    if (captainDisabled || netPlayerCount < 2) {
        return;
    }
    if (event != CAPTAIN_EVENT_PACKET_EXECUTED) {
        captainLog(0, "Cap:Received event %d in state %d from %d Misc=%d", event, captainState, from, value);
        captainTransferInProgress = captainState != CAPTAIN_NORMAL ? 1 : 0;
    } else {
        captainTransferInProgress = 0;
    }
    // Only proposals use this; in an acknowledgement the same number is a sync status.
    const bool forMe = value == netMyPlayerIndex;
    switch (captainState) {
    case CAPTAIN_NORMAL:
        if (event == CAPTAIN_EVENT_CAPTAIN_SILENT || event == CAPTAIN_EVENT_CAPTAIN_LEFT) {
            captainTimerStop(0);
            captainEnter(CAPTAIN_WAIT_FOR_PROPOSALS);
        } else if (event == CAPTAIN_EVENT_PROPOSAL) {
            if (forMe) {
                captainEnter(CAPTAIN_GOT_PROPOSAL_FOR_ME);
            }
        } else if (event == CAPTAIN_EVENT_PAUSE) {
            // A pause is obeyed even if this machine has not yet missed the captain.
            captainAcknowledgePause(0, value);
        } else if (event != CAPTAIN_EVENT_PACKET_EXECUTED) {
            captainUnexpected(event);
        }
        break;
    case CAPTAIN_WAIT_FOR_PROPOSALS:
        if (event == CAPTAIN_EVENT_NO_VOLUNTEER) {
            captainTimerStop(1);
            // Nobody took up the last proposal, so entering the state again names the next
            // candidate and restarts timer 1.
            captainEnter(CAPTAIN_WAIT_FOR_PROPOSALS);
        } else if (event == CAPTAIN_EVENT_PROPOSAL) {
            if (forMe) {
                captainOrganisePause(1);
            }
        } else if (event == CAPTAIN_EVENT_PAUSE) {
            captainAcknowledgePause(1, value);
        } else if (event == CAPTAIN_EVENT_PACKET_EXECUTED) {
            // A sync packet was executed after all, so the captain is still working and the search
            // is dropped.
            captainTimerStop(1);
            captainEnter(CAPTAIN_NORMAL);
        } else {
            captainUnexpected(event);
        }
        break;
    case CAPTAIN_GOT_PROPOSAL_FOR_ME:
        if (event == CAPTAIN_EVENT_CAPTAIN_SILENT || event == CAPTAIN_EVENT_CAPTAIN_LEFT) {
            captainOrganisePause(0);
        } else if (event == CAPTAIN_EVENT_PAUSE) {
            captainAcknowledgePause(0, value);
        } else {
            captainUnexpected(event);
        }
        break;
    case CAPTAIN_WAIT_FOR_PAUSE_ACKS:
        if (event == CAPTAIN_EVENT_PAUSE_ACK) {
            // The sender's number comes from the packet and is checked before it indexes the
            // table. A repeated acknowledgement overwrites the earlier one.
            if (from >= 0 && from < CAPTAIN_PLAYERS) {
                captainSyncStatus[from] = value;
            }
        } else if (event == CAPTAIN_EVENT_PAUSE_ACKS_OVER) {
            captainDecide();
        } else {
            captainUnexpected(event);
        }
        break;
    case CAPTAIN_PAUSED:
        if (event == CAPTAIN_EVENT_BE_CAPTAIN && statuses != nullptr) {
            captainLog(0, "Cap:I'm told to be captain from %d", from);
            // The organiser's table replaces the local one; captainBecome reads this player's own
            // number from it as well.
            std::memcpy(captainSyncStatus, statuses, sizeof captainSyncStatus);
            const int32_t* s = captainSyncStatus;
            captainLog(0, "Cap: Sync status: %d %d %d %d %d %d %d %d", s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]);
            captainBecome();
        } else if (event == CAPTAIN_EVENT_NEW_CAPTAIN) {
            captainEnter(CAPTAIN_NORMAL);
        } else {
            captainUnexpected(event);
        }
        break;
    default:
        captainLog(0, "Cap:Unexpected event %d in unknown state %d", event, captainState);
        break;
    }
}

// Takes one packet apart and turns it into an event. Packets too short for the fixed part are
// dropped.
void captainPacketHandle(const uint8_t* packet, uint32_t size)
{
    if (size < CAPTAIN_PACKET_SIZE) {
        return;
    }
    const int32_t sender = netcmdRead16(packet + 2);
    const int32_t value = int32_t(netcmdRead32(packet + 4));
    const uint16_t kindWord = netcmdRead16(packet + 24);
    const int32_t kind = kindWord & 0x7F;
    int32_t statuses[CAPTAIN_PLAYERS];
    // A packet flagged as having statuses but too short for them counts as having none, which
    // makes a be-captain order ignored.
    const bool withStatuses = (kindWord & 0x80) != 0 && size >= CAPTAIN_PACKET_STATUS_SIZE;
    if (withStatuses) {
        for (int32_t i = 0; i < CAPTAIN_PLAYERS; i++) {
            statuses[i] = int32_t(netcmdRead32(packet + 28 + 4 * i));
        }
    }
    // Leaving, pausing and taking over are announcements a player makes about himself, so the
    // sender must be the player named.
    const bool fromNamed = sender == value;
    switch (kind) {
    case 0:
        // Only the current captain's departure matters. Setting the index to -1 also keeps a
        // repeated packet from raising the event twice.
        if (fromNamed && value == netCaptainIndex) {
            netCaptainIndex = -1;
            netcmdSyncSource = -1;
            captainStateMachine(CAPTAIN_EVENT_CAPTAIN_LEFT, sender, value, nullptr);
        }
        break;
    case 1:
        captainStateMachine(CAPTAIN_EVENT_PROPOSAL, sender, value, nullptr);
        break;
    case 2:
        if (fromNamed) {
            captainStateMachine(CAPTAIN_EVENT_PAUSE, sender, value, nullptr);
        } else {
            captainLog(0, "Cap:Pause from %d naming %d ignored", sender, value);
        }
        break;
    case 3:
        captainStateMachine(CAPTAIN_EVENT_PAUSE_ACK, sender, value, nullptr);
        break;
    case 4:
        if (sender == captainOrganiser && withStatuses) {
            captainStateMachine(CAPTAIN_EVENT_BE_CAPTAIN, sender, value, statuses);
        } else {
            captainLog(0, "Cap:Be-captain from %d ignored", sender);
        }
        break;
    case 5:
        // The index is checked before it becomes the captain's.
        if (!fromNamed || value < 0 || value >= netPlayerCount) {
            captainLog(0, "Cap:New captain %d from %d ignored", value, sender);
            break;
        }
        captainLog(0, "Cap:New captain acknowledged %d", value);
        // The new captain is adopted in whatever state this machine is; the event afterwards only
        // serves to end the pause.
        netCaptainIndex = value;
        netcmdSyncSource = value;
        netcmdResendWaiting = 0;
        netcmdDropTimersSet();
        captainStateMachine(CAPTAIN_EVENT_NEW_CAPTAIN, sender, value, nullptr);
        break;
    default:
        captainLog(0, "Invalid transfer captaincy packet (kind %d from %d)", kind, sender);
        break;
    }
}

// ---- the game's calls -----------------------------------------------------------

void captainGameStart()
{
    CALL_TRACE();
    captainLogOpen();
    captainLog(0, "Cap:I Am %d in %d-player game", netMyPlayerIndex, netPlayerCount);
    captainTimersStop();
    captainNextCandidate = 1;
    captainOrganiser = -1;
    captainTransferInProgress = 0;
    // The lobby named the captain; its sync packets are the ones executed.
    netcmdSyncSource = netCaptainIndex;
    // Starts timer 0 and clears the retries and statuses, so it must follow captainTimersStop.
    captainEnter(CAPTAIN_NORMAL);
}

// Handles the expired timers first and then empties the queue, so a proposal that a timer queues
// here is dealt with in the same call.
void captainPacketsProcess()
{
    if (captainDisabled || netPlayerCount < 2) {
        return;
    }
    // Indexed by timer; timer 2 has no event and ends the program if it ever expires.
    static constexpr int32_t events[4] = {CAPTAIN_EVENT_CAPTAIN_SILENT, CAPTAIN_EVENT_NO_VOLUNTEER, 0,
                                          CAPTAIN_EVENT_PAUSE_ACKS_OVER};
    for (int32_t timer = 0; timer < 4; timer++) {
        if (captainTimers[timer].enabled && perfTimerCheckExpired(&captainTimers[timer])) {
            if (timer == 2) {
                debugFatalExitf(__FILE__, __LINE__, "Unknown timer %d timed out", timer);
            }
            // Restarted before the event is handled, so that a stop or a new start made by the
            // state machine has the last word. The other order would revive a timer just stopped.
            perfTimerRestart(&captainTimers[timer]);
            captainStateMachine(events[timer], netMyPlayerIndex, 0, nullptr);
        }
    }
    for (;;) {
        uint8_t packet[CAPTAIN_PACKET_STATUS_SIZE];
        msgQueueLock(&netcmdCaptaincyQueue);
        if (netcmdCaptaincyQueue.recordCount == 0) {
            msgQueueUnlock(&netcmdCaptaincyQueue);
            return;
        }
        const uint8_t* data;
        uint32_t size = msgQueueGet(&netcmdCaptaincyQueue, &data);
        // Anything beyond the longest packet form is cut off, so the copy fits the buffer.
        size = size < sizeof packet ? size : uint32_t(sizeof packet);
        if (data != nullptr) {
            std::memcpy(packet, data, size);
        }
        // Released before the packet is handled, because a departing captain's packet can lead
        // captainEnter to lock this queue for its proposal.
        msgQueueUnlock(&netcmdCaptaincyQueue);
        captainPacketHandle(packet, size);
    }
}

// Acts as the sign of life from the captain: it restarts the silence timer and reports an executed
// packet, which calls off a search still waiting for proposals.
void captainNetworkTrouble()
{
    CALL_TRACE();
    if (captainDisabled || netPlayerCount < 2) {
        return;
    }
    // A stopped timer stays stopped, so a pause is not disturbed by the silence timer.
    if (captainTimers[0].enabled) {
        perfTimerRestart(&captainTimers[0]);
    }
    captainStateMachine(CAPTAIN_EVENT_PACKET_EXECUTED, netMyPlayerIndex, 0, nullptr);
}

// Tells the others that the captain is leaving, so that they can look for a new one at once
// instead of waiting for timer 0.
void captainGameEnded()
{
    if (netMultiplayerGame && netcmdIsCaptain()) {
        captainBroadcast(0, uint32_t(netMyPlayerIndex));
    }
}

