// Alliances between players.
#include "net/alliance.h"

#include <cstdio>
#include <cstring>

#include "audio/speech.h"
#include "core/lang.h"
#include "core/maingame.h"
#include "core/tweakfiles.h"
#include "ingame/chat.h"
#include "net/net.h"
#include "net/netcmd.h"
#include "orders/attack.h"
#include "orders/cmd.h"
#include "orders/sellist.h"
#include "ui/hr.h"
#include "universe/univ.h"

// Keeps the alliance masks, in which bit n of a player's record stands for player n, and carries
// requests and breaks between machines. allianceRequest notes an open request and sends a message;
// allianceRequestReceived either shows the other side's message or, if it answers an open request,
// issues the form command. Neither touches the allies mask: that changes in allianceFormed, which
// updates both records, drops attack orders between the two and tells the local player.
constexpr uint16_t SPECIAL_FriendlyToAll = 0x100;
constexpr float ALLIANCE_SPEECH_DELAY = 5.0f;

// Per game: raised by allianceFormed.
int32_t allianceChanged;

int32_t allianceShipIsFriendly(const Ship* ship, const PlayerRecord* player)
{
    // Tested before the null checks, so a ship friendly to all is friendly to a null player too,
    // and a ship without an owner matches a null player.
    if (ship->owner == player || (ship->special & SPECIAL_FriendlyToAll) != 0) {
        return 1;
    }
    if (player == nullptr || ship->owner == nullptr) {
        return 0;
    }
    // The remainder keeps the shift within the mask's 16 bits; an owner with index 3 is looked up
    // as 0x0008.
    return (player->allies & (1u << (ship->owner->index % 16))) != 0 ? 1 : 0;
}

bool allianceArePlayersAllied(int32_t a, int32_t b)
{
    if (a == b) {
        return true;
    }
    // The limits differ because a picks a record and b picks a bit. Equal numbers have already
    // returned true, even out of range. Only a's mask is read, so swapping the arguments can
    // change the answer when allianceSide has skipped one of the two.
    if (a < 0 || a >= UNIV_PLAYER_RECORDS || b < 0 || b >= 16) {
        return false;
    }
    return (universe.players[a].allies & (1u << b)) != 0;
}

// A notice: two texts, a blank between, in the allies' colour.
static void allianceNotice(const char* first, const char* second)
{
    char text[160];
    std::snprintf(text, sizeof text, "%s %s", first, second);
    chatNoticeAdd(text, alliescolor);
}

// The player's name from the game's name table (18 bytes, maybe unended).
static const char* alliancePlayerName(int32_t player, char* buffer, size_t size)
{
    const char* name = player >= 0 && player < MAIN_PLAYER_NAMES ? playerNameTable[player] : "";
    // The precision stops the read at the end of the name field even when no zero byte is there. A
    // number outside the table gives an empty name, and the result lives in the caller's buffer.
    std::snprintf(buffer, size, "%.*s", int(strnlen(name, MAIN_PLAYER_NAME_BYTES)), name);
    return buffer;
}

static bool alliancePlayerValid(int32_t player)
{
    return player >= 0 && player < universe.numPlayers && player < NETCMD_MAX_PLAYERS;
}

void allianceRequest(int32_t player)
{
    if (!alliancePlayerValid(player) || !alliancePlayerValid(netMyPlayerIndex) || player == netMyPlayerIndex) {
        return;
    }
    char name[32];
    allianceNotice(langStrings[strAllianceRequest], alliancePlayerName(player, name, sizeof name));
    // The first argument is a mask of addressees: player 3 becomes 0x0008.
    hrAllianceSend(uint16_t(1u << player), netMyPlayerIndex, NETCMD_CHAT_KIND_ALLIANCE);
    PlayerRecord* local = &universe.players[netMyPlayerIndex];
    // This bit is what later turns the other player's message into an answer instead of a new
    // request.
    local->allianceRequest |= uint16_t(1u << player);
    // One deadline serves the whole mask: asking one player at frame 100 and another at frame 1000
    // leaves both requests with 2440.
    local->allianceRequestFrame = universe.frame + ALLIANCE_REQUEST_FRAMES;
}

void allianceRequestReceived(const uint8_t* packet, uint32_t size)
{
    if (size < NETCMD_HEADER_SIZE) {
        return;
    }
    const uint32_t sender = netcmdRead32(packet + 4);
    // The sender comes from the packet and must be checked before it is used as a shift count.
    // Values above the signed range turn negative in the cast and are refused.
    if (!alliancePlayerValid(int32_t(sender)) || int32_t(sender) == netMyPlayerIndex ||
        !alliancePlayerValid(netMyPlayerIndex)) {
        return;
    }
    PlayerRecord* local = &universe.players[netMyPlayerIndex];
    const uint16_t bit = uint16_t(1u << sender);
    if ((local->allianceRequest & bit) != 0) {
        // Cleared before the command goes out, so a repeated message does not issue a second one.
        local->allianceRequest &= uint16_t(~bit);
        netcmdAllianceRequest(ALLIANCE_FORM, netMyPlayerIndex, int32_t(sender));
    } else {
        char name[32];
        allianceNotice(alliancePlayerName(int32_t(sender), name, sizeof name), langStrings[strAsksToFormAlliance]);
    }
}

void allianceBreak(int32_t player)
{
    if (alliancePlayerValid(player) && player != netMyPlayerIndex && allianceArePlayersAllied(netMyPlayerIndex, player)) {
        netcmdAllianceRequest(ALLIANCE_BREAK, netMyPlayerIndex, player);
    }
}

void allianceBreakAll()
{
    // The local player and those who are not allies need no test here, since allianceBreak skips
    // them.
    for (int32_t player = 0; player < universe.numPlayers && player < NETCMD_MAX_PLAYERS; player++) {
        allianceBreak(player);
    }
}

// Orders of a and b that attack each other's ships forget them.
static void allianceTargetsForget(int32_t a, int32_t b)
{
    for (ListNode* node = universe.orders.head; node != nullptr; node = node->next) {
        GroupOrder* order = static_cast<GroupOrder*>(node->object);
        // The ship count is tested here because the order's owner is read from its first ship
        // below.
        if ((order->type != ORDER_ATTACK && (order->flags & ORDERFLAG_PASSIVEATTACK) == 0) ||
            order->ships == nullptr || order->ships->numShips == 0 || order->targets == nullptr) {
            continue;
        }
        const PlayerRecord* owner = order->ships->ship[0]->owner;
        if (owner == nullptr || (owner->index != a && owner->index != b)) {
            continue;
        }
        const int32_t other = owner->index == a ? b : a;
        SelectionList* targets = order->targets;
        int32_t i = 0;
        while (i < targets->numShips) {
            Ship* target = targets->ship[i];
            if (target->objtype == OBJ_ShipType && target->owner != nullptr && target->owner->index == other) {
                cmdShipsTargetForget(order, target);
                // The last target fills the gap and i stays put, so the moved one is examined
                // next. With three targets and a match at 0, the old slot 2 lands in slot 0 and
                // the count drops to 2. The order of the targets is not kept.
                targets->numShips--;
                targets->ship[i] = targets->ship[targets->numShips];
            } else {
                i++;
            }
        }
    }
}

// One side of a form or break: player's masks gain or lose other.
static void allianceSide(int32_t type, int32_t player, int32_t other)
{
    PlayerRecord* record = &universe.players[player];
    // A player whose state is nonzero keeps both masks as they are, while the other side is still
    // updated.
    if (record->state != 0) {
        return;
    }
    const uint16_t bit = uint16_t(1u << other);
    if (type == ALLIANCE_FORM) {
        record->allies |= bit;
        record->allianceRequest &= uint16_t(~bit);
        if (player == netMyPlayerIndex) {
            speechEventRequest(nullptr, SPEECH_AllianceFormed, other, 0, player, 0, ALLIANCE_SPEECH_DELAY, 0);
        }
    } else {
        record->allies &= uint16_t(~bit);
        record->allianceRequest &= uint16_t(~bit);
        if (player == netMyPlayerIndex) {
            speechEventRequest(nullptr, SPEECH_AllianceBroken, 0, 0, player, 0, 0.0f, 0);
        }
    }
}

void allianceFormed(int32_t type, int32_t a, int32_t b)
{
    if ((type != ALLIANCE_FORM && type != ALLIANCE_BREAK) || !alliancePlayerValid(a) || !alliancePlayerValid(b) ||
        a == b) {
        return;
    }
    allianceChanged = 1;
    universe.blobResetRequest = 1;
    allianceSide(type, a, b);
    allianceSide(type, b, a);
    char name[32];
    const int32_t local = netMyPlayerIndex;
    if (type == ALLIANCE_FORM) {
        // Done on each machine, whoever the local player is, because orders belong to the shared
        // simulation; only the notices depend on local.
        allianceTargetsForget(a, b);
        if (local == a) {
            allianceNotice(langStrings[strAllianceFormed], alliancePlayerName(b, name, sizeof name));
        } else if (local == b) {
            allianceNotice(langStrings[strAllianceFormed], alliancePlayerName(a, name, sizeof name));
        }
    } else if (local == a) {
        // Here a is the player who broke the alliance, as allianceBreak passes the local index
        // first. The two sides therefore get different texts.
        allianceNotice(langStrings[strAllianceBroken], alliancePlayerName(b, name, sizeof name));
    } else if (local == b) {
        allianceNotice(alliancePlayerName(a, name, sizeof name), langStrings[strHasBrokenAlliance]);
    }
}
