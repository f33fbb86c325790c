// The trader screen: "Trader_Interface" of "Trader_Interface.fib", opened
// over the game view.  Opening and closing, the list's clicks and buying.
#include <algorithm>
#include <iterator>

#include "audio/soundevent.h"
#include "core/debug.h"
#include "core/maingame.h"
#include "core/tweakfiles.h"
#include "ingame/io.h"
#include "ingame/mr.h"
#include "ingame/mv.h"
#include "ingame/rm.h"
#include "ingame/sv.h"
#include "ingame/tb.h"
#include "ingame/tm.h"
#include "ingame/tmlocal.h"
#include "net/net.h"
#include "render/fontreg.h"
#include "render/rnd.h"
#include "ui/fe.h"
#include "ui/fefib.h"
#include "ui/mouse.h"
#include "ui/region.h"
#include "universe/univ.h"
#include "universe/univtick.h"

// Runs the trader screen from opening to leaving, with tmScreen as the state shared with the
// drawing code. tmScreenOpen loads the screen file when needed, prepares the view and chooses a
// first technology. Clicks on the list arrive in tmListProcess and purchases in TM_AcceptOffer;
// both mark the remembered regions dirty so that a redraw shows the result. TM_Leave closes the
// screen and ends in tmScreenForget, which tmReset also calls for a screen left open.
TmScreenState tmScreen = {0, nullptr, -1, -1, 0, 0, 0, 0, {}};

namespace {

constexpr const char* TM_SCREEN_FILE = "FEMan\\Trader_Interface.fib";
constexpr const char* TM_SCREEN_NAME = "Trader_Interface";
constexpr uint32_t TM_SOUND_OPEN_A = 282, TM_SOUND_OPEN_B = 261, TM_SOUND_CLOSE_A = 283, TM_SOUND_CLOSE_B = 256;

// Per program: the screen file, loaded on the first opening.
FibFile* tmScreenFile = nullptr;

void tmChoose(int32_t technology)
{
    tmScreen.purchase = int16_t(technology);
    tmScreen.shown = technology;
}

void TM_Leave(const char*, FibAtom*)
{
    // The deletion comes before tmScreenForget, which nulls the base pointer. The overlay returns
    // only if ioHide reported it as shown at opening.
    if (tmScreen.base != nullptr) {
        feScreenDelete(tmScreen.base, 0);
    }
    if (tmScreen.overlayWasShown != 0) {
        ioShow();
    }
    mrSceneShown = 1;
    soundEventPlaySound(nullptr, TM_SOUND_CLOSE_A, nullptr);
    soundEventPlaySound(nullptr, TM_SOUND_CLOSE_B, nullptr);
    tmScreenForget();
    svReset();
}

void TM_AcceptOffer(const char*, FibAtom*)
{
    const int32_t technology = tmScreen.purchase;
    PlayerRecord* local = universe.curPlayer;
    if (technology < 0 || local == nullptr) {
        return;
    }
    const int32_t cost = tmTechCost(technology);
    // A cost equal to the units is still accepted. A refusal leaves the units and the choice alone
    // and changes only the dialogue.
    if (cost > local->resourceUnits) {
        tmDialogState = TM_DIALOG_CANT_AFFORD;
    } else {
        local->resourceUnits -= cost;
        tmTechTradeState[technology] = TM_TECH_OWNED;
        rmTechGrant(local, 1u << technology);
        // With no purchase set, the next drawing in TM_TechList chooses the first technology for
        // sale that the player can still pay.
        tmScreen.purchase = -1;
        tmScreen.shown = -1;
        tmDialogState = tmScreen.affordable != 0 ? TM_DIALOG_BOUGHT : TM_DIALOG_BOUGHT_NONE_LEFT;
    }
    tmRegionsDirty();
}

void tmTablesRegister()
{
    static const FeCallbackRow callbacks[] = {
        {TM_Leave, "TM_Leave"},
        {TM_AcceptOffer, "TM_AcceptOffer"},
        {nullptr, nullptr},
    };
    feCallbackTableRegister(callbacks);
    tmDrawCallbacksRegister();
}

} // namespace

void tmScreenForget()
{
    // The opening locked no input, so the closing releases none: another
    // holder's lock (a script's, a cinematic's) stays.
    tbLockClear(TB_LOCK_TRADER);
    std::fill(std::begin(tmScreen.regions), std::end(tmScreen.regions), nullptr);
    tmScreen.base = nullptr;
    tmScreen.purchase = -1;
    // tmScreenOpen refuses while this flag is set, and tmReset uses it to tell whether there is a
    // screen to forget.
    tmScreen.open = 0;
    rndManagerScreenOn = 0;
}

void tmRegionsDirty()
{
    for (Region* region : tmScreen.regions) {
        // A region enters the table when it is first drawn, so an entry can still be null here.
        if (region != nullptr) {
            region->status |= RS_DIRTY;
        }
    }
}

int32_t tmFirstForSale(bool affordable)
{
    for (int32_t t = 0; t < TM_TECH_FLAGS; ++t) {
        if (tmTechTradeState[t] == TM_TECH_FOR_SALE && (!affordable || tmTechAffordable(t))) {
            return t;
        }
    }
    return -1;
}

uint32_t tmListProcess(Region* region, uintptr_t, uint32_t event, uint32_t)
{
    // A network game takes no clicks before every player is in.
    if (netMultiplayerGame != 0 && netGameStarted == 0) {
        return 0;
    }
    const int32_t technology = tmListEntryAt(region, mouseCursorY);
    if (technology >= 0) {
        debugPrintf("\nSelected %i", int(technology));
        // A left click on an affordable entry changes both the purchase and the shown technology;
        // on one too dear it keeps the earlier choice. A right click changes only what is shown.
        // Wheel events reach the redraw below without changing either.
        if (event == RPE_LEFT_DOWN) {
            if (tmTechAffordable(technology)) {
                tmChoose(technology);
                tmDialogState = TM_DIALOG_SELECTED;
            } else {
                tmDialogState = TM_DIALOG_CANT_AFFORD;
            }
        } else if (event == RPE_RIGHT_DOWN) {
            tmScreen.shown = technology;
        }
    }
    tmRegionsDirty();
    return 0;
}

int32_t tmScreenOpen(Region* parent)
{
    if (tmLocked != 0 || netPlayback != 0 || univPaused != 0 || tmScreen.open != 0) {
        return 0;
    }
    // This runs on the first opening and again after tmScreenFileUnload, which nulls the pointer.
    if (tmScreenFile == nullptr) {
        tmTablesRegister();
        tmScreenFile = feFibLoad(TM_SCREEN_FILE);
    }
    // Looked up before the view, the sounds or the open flag are touched, so a missing screen
    // leaves the game view as it was.
    if (feScreenLookup(TM_SCREEN_NAME) == nullptr) {
        debugWarningPrintf(__FILE__, __LINE__, "tmScreenOpen: no screen \"%s\"", TM_SCREEN_NAME);
        return 0;
    }
    mrSceneShown = 0;
    tmScreen.open = 1;
    rndManagerScreenOn = 1;
    rndClearAllBuffers();
    tmScreen.listFont = fontRegAcquire(TM_TechListFont);
    tmScreen.dialogFont = fontRegAcquire(TM_Font);
    tmDialogState = TM_DIALOG_GREETING;
    if (mvMode != MV_OFF) {
        mvModeToggle();
    }
    soundEventSilenceWorld(0.5f);
    soundEventPlaySound(nullptr, TM_SOUND_OPEN_A, nullptr);
    soundEventPlaySound(nullptr, TM_SOUND_OPEN_B, nullptr);
    tmScreen.base = feScreenOpen(parent, TM_SCREEN_NAME);
    tmScreen.overlayWasShown = ioHide();
    // The first technology for sale is chosen even when it costs too much; accepting it then
    // brings the text for an unpaid offer. With nothing for sale both fields become -1.
    tmChoose(tmFirstForSale(false));
    mouseCursorOn();
    tbLockSet(TB_LOCK_TRADER);
    return 1;
}

void tmScreenFileUnload()
{
    if (tmScreenFile != nullptr) {
        feFibUnload(tmScreenFile);
        tmScreenFile = nullptr;
    }
}

int32_t tmScreenOpenFromScript()
{
    return tmScreenOpen(mrGameRegion);
}
