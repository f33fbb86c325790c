// The player list in the lower left of the sensors map and the tactical
// overlay: one line per player still in the game, from the last player at
// the bottom upwards, with the team colour, the name, the alliance with the
// local player, the bounty and whether the player quit or dropped out.
#include <algorithm>
#include <cstdio>

#include "core/calllog.h"
#include "core/lang.h"
#include "core/maingame.h"
#include "core/tweakfiles.h"
#include "ingame/sm.h"
#include "ingame/smlocal.h"
#include "net/alliance.h"
#include "net/bounty.h"
#include "net/netcmd.h"
#include "net/netglue.h"
#include "orders/sel.h"
#include "render/glfont.h"
#include "render/prim.h"
#include "render/teamcolor.h"
#include "script/sp.h"
#include "ui/hr.h"
#include "ui/mouse.h"
#include "universe/univ.h"

namespace {

constexpr uint32_t SM_PLAYER_LIST_WHITE = 0xFFFFFFFFu;
constexpr int32_t SM_PLAYER_PLAYING = 0;

bool smPlayerLeft(int32_t player)
{
    const int32_t state = netcmdPlayerState[player];
    return state == NETCMD_PLAYER_LEFT || state == NETCMD_PLAYER_DROPPED;
}

// The player's name, at most the name table's width.
const char* smPlayerName(int32_t player, char* name, size_t bytes)
{
    std::snprintf(name, bytes, "%.*s", int(MAIN_PLAYER_NAME_BYTES), playerNameTable[player]);
    return name;
}

// Calls line(player, top) for every player in the game, last player first,
// each line one font height high with the bottom margin as the gap between.
template <typename LineFn>
int32_t smPlayerLinesWalk(const SelRect* rect, LineFn line)
{
    const int32_t h = glfontHeight();
    int32_t bottom = rect->y1 - smTweaks.playerListMarginY;
    static_assert(NETCMD_MAX_PLAYERS == MAIN_PLAYER_NAMES && NETCMD_MAX_PLAYERS == TEAM_COLOR_PLAYERS);
    const int32_t players = std::min(int32_t(universe.numPlayers), NETCMD_MAX_PLAYERS);
    for (int32_t player = players - 1; player >= 0; --player) {
        if (universe.players[player].state != SM_PLAYER_PLAYING) {
            continue;
        }
        if (line(player, bottom - h)) {
            return player;
        }
        bottom -= h + smTweaks.playerListMarginY;
    }
    return -1;
}

} // namespace

void smPlayerListDraw(const SelRect* rect)
{
    CALL_TRACE();
    const FontHandle kept = glfontSelect(selFonts[2]);
    const int32_t h = glfontHeight();
    const int32_t local = universe.curPlayer != nullptr ? universe.curPlayer->index : -1;
    const bool bounties = !singlePlayerGame && gameDescription.bountySize != BOUNTY_OPTION_OFF;
    smPlayerLinesWalk(rect, [&](int32_t player, int32_t top) {
        const bool gone = smPlayerLeft(player);
        int32_t x = rect->x0 + smTweaks.playerListMarginX;
        const PrimRect swatch = {x, top, x + h, top + h};
        primRectFill2D(&swatch, gone ? HorseRaceDropoutColor : teamColorSchemes[player].textureColors.base);
        x += h + smTweaks.playerListTextMargin;
        char name[MAIN_PLAYER_NAME_BYTES + 1];
        smPlayerName(player, name, sizeof name);
        glfontPrint(x, top, gone ? HorseRaceDropoutColor : smTweaks.playerListTextColor, name);
        x += glfontWidth(name) + glfontWidth(" ");
        const char* allied = langStrings[strPlayersAllied];
        if (player != local && allianceArePlayersAllied(local, player)) {
            glfontPrint(x, top, gone ? HorseRaceDropoutColor : alliescolor, allied);
        }
        x += glfontWidth(allied);
        const uint32_t plain = gone ? HorseRaceDropoutColor : SM_PLAYER_LIST_WHITE;
        if (bounties) {
            char bounty[16];
            std::snprintf(bounty, sizeof bounty, "B: %d", int(bountyGetLevel(&universe.players[player])));
            glfontPrint(x, top, plain, bounty);
            x += glfontWidth(bounty) + glfontWidth(" ");
        }
        if (gone) {
            const int32_t text = netcmdPlayerState[player] == NETCMD_PLAYER_LEFT ? strQuit : strDroppedOut;
            glfontPrint(x, top, HorseRaceDropoutColor, langStrings[text]);
        }
        return false;
    });
    glfontSelect(kept);
}

int32_t smPlayerListHit(const SelRect* rect)
{
    const FontHandle kept = glfontSelect(selFonts[2]);
    const int32_t h = glfontHeight();
    const int32_t local = universe.curPlayer != nullptr ? universe.curPlayer->index : -1;
    const int32_t hit = smPlayerLinesWalk(rect, [&](int32_t player, int32_t top) {
        if (player == local || mouseCursorY < top || mouseCursorY >= top + h) {
            return false;
        }
        char name[MAIN_PLAYER_NAME_BYTES + 1];
        const int32_t left = rect->x0 + smTweaks.playerListMarginX;
        const int32_t right = left + h + smTweaks.playerListTextMargin + glfontWidth(smPlayerName(player, name, sizeof name));
        return mouseCursorX >= left && mouseCursorX < right;
    });
    glfontSelect(kept);
    return hit;
}
