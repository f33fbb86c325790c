// Player elimination and game end.
#include "universe/univelim.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "ai/aiplayer.h"
#include "ai/stat.h"
#include "audio/speech.h"
#include "core/calllog.h"
#include "core/lang.h"
#include "core/maingame.h"
#include "core/rng.h"
#include "core/tweakfiles.h"
#include "ingame/io.h"
#include "ingame/mr.h"
#include "ingame/mv.h"
#include "net/netcmd.h"
#include "net/netglue.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "render/camera.h"
#include "script/sp.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdamage.h"
#include "universe/univdeath.h"
#include "universe/univstats.h"

// Takes players out of the game and decides when the game is over. A ship's death comes in through
// univMothershipLost, which looks for a replacement mothership and, when the owner is out, calls
// univEliminatePlayer and then univTestForWinner. Elimination marks the player's record, dooms its
// fleet and reports the loss, but it does not test for a winner itself, so that call has to follow
// it. The winner test reads the state fields of the player records and sets two future times in
// the universe; the banner text is composed separately from the same records.
char univGameOverText[201] = "";

namespace {

// With this bit set, a player whose mothership dies without a replacement is out, even with
// counted ships left.
constexpr uint16_t OPTION_LAST_MOTHERSHIP = 0x0002;
// With this bit set, several remaining players can end the game together as allies.
constexpr uint16_t OPTION_ALLIED_VICTORY = 0x0800;
constexpr size_t ELIM_MESSAGE = 100;
constexpr size_t ELIM_BANNER = 200;

bool elimSinglePlayer()
{
    return singlePlayerGame != 0;
}

// The player's name as the game set-up keeps it (18 bytes, maybe unended).
std::string elimPlayerName(int32_t index)
{
    // An index outside 0 to 7 gives an empty name instead of a read outside the name table.
    if (index < 0 || index >= 8) {
        return std::string();
    }
    return std::string(playerNameTable[index], strnlen(playerNameTable[index], MAIN_PLAYER_NAME_BYTES));
}

void elimGameOverStart()
{
    // Both times count from the present moment, so another call starts both waits afresh.
    universe.gameOverAnnounceTime = universe.time + WAIT_TIME_TO_WIN;
    universe.gameOverTime = universe.time + WAIT_TIME_TO_QUIT;
}

// Every ship of the player is locked and dies 5 to 10 seconds later.
void elimFleetDisable(PlayerRecord* player)
{
    const float lo = PLAYERLOSE_SHIPDEATHTIMEMIN, hi = PLAYERLOSE_SHIPDEATHTIMEMAX;
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        auto* ship = static_cast<Ship*>(node->object);
        if (ship->owner != player) {
            continue;
        }
        // A salvaged ship is not disabled, gets no death time and uses no random draw, but it
        // still loses its selection and hotkey groups below.
        if ((ship->flags & SOF_Salvaged) == 0) {
            ship->flags |= SOF_Disabled;
            // One draw per ship in list order. Adding, dropping or reordering draws changes the
            // values that later users of this stream receive.
            const uint32_t draw = rngNext(RNG_UNIVERSE_STREAM);
            // The 32-bit draw is scaled onto the span from lo to hi: with limits 5 and 10, a draw
            // of 2147483648 adds 2.5 to the 5, and the ship dies 7.5 after now.
            ship->deathTime = universe.time + lo + float(draw) * (hi - lo) / 4294967296.0f;
            if (!elimSinglePlayer() && ship->shipType != Mothership) {
                univAddRandomSpin(ship);
            }
        }
        ship->flags &= ~SOF_Selectable;
        selShipRemove(selCurrent, ship);
        univShipLeaveHotkeyGroups(ship, 0);
    }
    ioSelectionUpdate();
    // The toggle is called just when the mode is on, so it cannot switch it on by mistake.
    if (mvMode != MV_OFF) {
        mvModeToggle();
    }
}

} // namespace

void univEliminatePlayer(int32_t playerIndex, int32_t reason)
{
    // The last player record is not a playing one and cannot be eliminated.
    if (playerIndex < 0 || playerIndex >= UNIV_PLAYER_RECORDS - 1 || statsGathering) {
        return;
    }
    PlayerRecord* player = &universe.players[playerIndex];
    // The fleet doomed below dies later, and those deaths can lead back here through
    // univMothershipLost; this test makes such repeats do nothing.
    if (player->state == 1) {
        return;
    }
    player->mothership = nullptr;
    player->state = 1;
    player->outMark = 2;
    universe.stats[playerIndex].timeEliminated = universe.time;
    universe.stats[playerIndex].eliminationCause = reason;
    aiplayerPlayerEliminated(player);
    const bool local = playerIndex == universe.curPlayerIndex;
    if (local) {
        camPlayerOut = 1;
    }
    speechEventRequest(nullptr, SPEECH_PlayerEliminated, playerIndex, -1, playerIndex, 0, 0.0f, 0);
    if (!elimSinglePlayer()) {
        char message[ELIM_MESSAGE + 1];
        // A text longer than 100 characters is cut, and the terminator still fits.
        std::snprintf(message, sizeof message, "%s %s", elimPlayerName(playerIndex).c_str(),
                      langStrings[strPlayerHasDied]);
        netcmdShowMessage(message);
    }
    elimFleetDisable(player);
    if (local) {
        // Single player comes first and ignores the reason; otherwise a player who dropped out
        // gets a text of its own, and every other reason reads as a defeat.
        const char* text = elimSinglePlayer()             ? langStrings[strQuestIsLost]
                           : reason == ELIM_DROPPED_OUT ? langStrings[strHaveBeenDroppedOut]
                                                         : langStrings[strHaveBeenDefeated];
        mrBannerTextSet(text, 0);
    }
    if (!elimSinglePlayer()) {
        const std::string name = elimPlayerName(playerIndex) + langStrings[strStatsDiedStats];
        univStatsReportWrite(name.c_str());
    }
}

void univMothershipLost(Ship* ship)
{
    CALL_TRACE();
    PlayerRecord* owner = ship->owner;
    if (owner == nullptr) {
        return;
    }
    bool eliminated = false;
    if (owner->mothership == ship) {
        if (elimSinglePlayer()) {
            // In single player the loss ends the game just for player 0; another owner merely
            // loses its mothership pointer.
            if (owner->index == 0) {
                univEliminatePlayer(0, ELIM_DEFEATED);
                eliminated = true;
            } else {
                owner->mothership = nullptr;
            }
        } else if (!univFindNewMothership(owner)) {
            // Without the option, a player with counted ships left plays on without a mothership.
            if ((gameDescription.flag & OPTION_LAST_MOTHERSHIP) != 0 || owner->capTotal == 0) {
                univEliminatePlayer(owner->index, ELIM_DEFEATED);
                eliminated = true;
            } else {
                owner->mothership = nullptr;
            }
        }
    } else if (!elimSinglePlayer() && owner->capTotal == 0) {
        // A death other than the mothership's takes the owner out when no counted ship remains.
        // capTotal is read as it stands now, so the dying ship must have been taken off it before
        // this call.
        univEliminatePlayer(owner->index, ELIM_DEFEATED);
        eliminated = true;
    }
    if (eliminated) {
        univTestForWinner();
    }
}

int32_t univFindNewMothership(PlayerRecord* player)
{
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        auto* ship = static_cast<Ship*>(node->object);
        // The present mothership is passed over because it may be the very ship that is dying.
        if ((ship->flags & SOF_Dead) != 0 || ship->owner != player || ship == player->mothership) {
            continue;
        }
        if (ship->shipType == Carrier || static_cast<ShipStatics*>(ship->statics)->shipclass == CLASS_Mothership) {
            // Looks at the old mothership, so it must run before the pointer is replaced. The
            // speech is left out when the old one was not of type Mothership, as when one Carrier
            // follows another.
            if (player->mothership != nullptr && player->mothership->shipType == Mothership && mainGameRunning) {
                speechEventRequest(nullptr, SPEECH_NewMothership, 0, -1, player->index, 0, 0.0f, 0);
            }
            player->mothership = ship;
            return 1;
        }
    }
    return 0;
}

void univTestForWinner()
{
    if (statsGathering) {
        return;
    }
    if (elimSinglePlayer()) {
        if (universe.players[0].state == 1) {
            elimGameOverStart();
        }
        return;
    }
    int32_t playing = 0;
    int32_t first = -1;
    for (int32_t index = 0; index < universe.numPlayers && index < UNIV_PLAYER_RECORDS - 1; ++index) {
        if (universe.players[index].state == 0) {
            first = first < 0 ? index : first;
            ++playing;
        }
    }
    // Covers zero as well as one remaining player, so the game also ends when the last ones go out
    // together.
    if (playing < 2) {
        elimGameOverStart();
        return;
    }
    if ((gameDescription.flag & OPTION_ALLIED_VICTORY) != 0) {
        const uint16_t allies = universe.players[first].allies;
        for (int32_t index = first + 1; index < universe.numPlayers && index < UNIV_PLAYER_RECORDS - 1; ++index) {
            // The allies mask of the first remaining player decides alone. With players 0, 2 and 3
            // still in, it needs bits 2 and 3, that is 0x0C; one missing bit lets the game go on.
            if (universe.players[index].state == 0 && (allies & (1u << index)) == 0) {
                return;
            }
        }
        elimGameOverStart();
    }
}

void univGameOverBanner()
{
    CALL_TRACE();
    if (elimSinglePlayer()) {
        return;
    }
    int32_t playing[UNIV_PLAYER_RECORDS - 1];
    int32_t count = 0;
    int32_t dropped = 0, otherOut = 0;
    for (int32_t index = 0; index < universe.numPlayers && index < UNIV_PLAYER_RECORDS - 1; ++index) {
        if (universe.players[index].state == 0) {
            // The loop bound equals the array size, so count cannot run past its end.
            playing[count++] = index;
        } else if (index != universe.curPlayerIndex) {
            // The local player is left out of both counts, so a local loss does not affect the
            // test for everyone else having dropped out.
            ++otherOut;
            dropped += universe.stats[index].eliminationCause == ELIM_DROPPED_OUT ? 1 : 0;
        }
    }
    std::string text;
    if (count == 0) {
        text = langStrings[strAllPlayersDead];
    } else {
        for (int32_t at = 0; at < count; ++at) {
            if (at > 0) {
                // Each name brings a space behind it. For Red, Blue and Green, with strAnd reading
                // "and", the text becomes "Red , Blue and Green ".
                text += at == count - 1 ? std::string(langStrings[strAnd]) + " " : std::string(", ");
            }
            text += elimPlayerName(playing[at]) + " ";
        }
        // When every other player who is out dropped out, and at least one did, this text replaces
        // the names joined above.
        if (otherOut > 0 && dropped == otherOut) {
            text = langStrings[strAllOtherPlayersDroppedOut];
        } else {
            text += " ";
            text += count == 1 ? langStrings[strPlayerHasVaz] : langStrings[strPlayersHaveVaz];
        }
    }
    // The text is cut to 200 characters and copied to the global buffer, which remains after the
    // local string is gone.
    std::snprintf(univGameOverText, sizeof univGameOverText, "%.*s", int(ELIM_BANNER), text.c_str());
    mrBannerTextSet(univGameOverText, 1);
}
