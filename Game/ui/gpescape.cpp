// The in-game escape menu: which of its screens the game that runs gets.
//   0 "In_game_esc_menu"                    a game that may be saved
//   1 "In_game_esc_menu2"                   a campaign game
//   2 "In_game_esc_menu_recording"          a game being recorded
//   3 "In_game_esc_menu_playing"            a recording played back
//   4 "In_game_esc_menu_tutorial"           the tutorial
//   5 "In_game_esc_menu_nosave"             a network game
//   6 "In_game_esc_menu_nosave_recording"   a network game being recorded
#include "core/calllog.h"
#include "ingame/mr.h"
#include "net/net.h"
#include "script/sp.h"
#include "script/tut.h"
#include "ui/fe.h"
#include "ui/gp.h"
#include "ui/gplocal.h"
#include "universe/univ.h"

int32_t gpEscapeVariant = 0;

namespace {

const char* const GP_ESCAPE_SCREENS[] = {
    "In_game_esc_menu",
    "In_game_esc_menu2",
    "In_game_esc_menu_recording",
    "In_game_esc_menu_playing",
    "In_game_esc_menu_tutorial",
    "In_game_esc_menu_nosave",
    "In_game_esc_menu_nosave_recording",
};

int32_t gpEscapeVariantChoose()
{
    if (tutorialGame) {
        return 4;
    }
    if (singlePlayerGame) {
        return 1;
    }
    if (netPlayback) {
        return 3;
    }
    const bool recordEverything = gpShell.recordEverything != nullptr && *gpShell.recordEverything != 0;
    if (!netRecording || recordEverything) {
        return netMultiplayerGame ? 5 : 0;
    }
    return netMultiplayerGame ? 6 : 2;
}

} // namespace

void IG_StartEscapeMenu(const char* name, FibAtom* atom)
{
    if (feStackTop > 0) {
        SCREEN_Disappear(name, atom);
    }
    if (singlePlayerGame && spCampaignEnded == 0 && universe.gameOverTime > 0.0f &&
        universe.gameOverTime <= universe.time) {
        feScreenOpen(mrGameRegion, "SP_Game_Over");
        return;
    }
    feScreenOpen(mrGameRegion, GP_ESCAPE_SCREENS[gpEscapeVariant]);
}

void gpEscapeMenuOpen()
{
    CALL_TRACE();
    gpEscapeVariant = gpEscapeVariantChoose();
    mrModesReset();
    FibAtom none = {};
    IG_StartEscapeMenu("IG_StartEscapeMenu", &none);
}
