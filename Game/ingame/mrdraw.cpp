// The game view's drawing: the scene through the renderer's hook, then what
// lies over it and belongs to no screen: the band box, the formation name,
// the banner lines; and the formation chosen with Tab, applied a second
// after the last press.
#include <cstdio>
#include <cstring>

#include "core/calllog.h"
#include "core/main.h"
#include "core/maingame.h"
#include "core/tweakfiles.h"
#include "ingame/mr.h"
#include "ingame/mrlocal.h"
#include "ingame/mv.h"
#include "net/netcmd.h"
#include "orders/formation.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "render/camera.h"
#include "render/glfont.h"
#include "render/prim.h"
#include "render/rnd.h"
#include "script/nis.h"
#include "script/tut.h"
#include "universe/univ.h"

namespace {

// The two banner lines and where they stand.
constexpr size_t MR_BANNER_BYTES = 100;
struct MrBanner {
    int32_t shown;
    char text[MR_BANNER_BYTES];
};
MrBanner mrBanners[2] = {};
constexpr int32_t mrBannerY[2] = {200, 260};
constexpr uint32_t MR_WHITE = 0xFFFFFFFF;
// Seconds the formation name stays and the formation waits after the last Tab.
constexpr float MR_FORMATION_WAIT = 1.0f;
constexpr int32_t MR_PARADE = -1;

void mrPrintCentredX(int32_t y, uint32_t colour, const char* text)
{
    glfontPrint((mainScreenWidth - glfontWidth(text)) / 2, y, colour, text);
}

void mrFormationNameDraw()
{
    if (!mrFormationShown || !tutCommandEnabled("Formation")) {
        return;
    }
    const char* name = formationNiceName(mrFormationIndex);
    const int32_t previous = glfontSelect(mrSmallFont);
    glfontPrint(0, 0, MR_WHITE, name != nullptr ? name : "");
    if (universe.time >= mrFormationShownTime + MR_FORMATION_WAIT) {
        mrFormationShown = 0;
    }
    glfontSelect(previous);
}

void mrPendingFormationApply()
{
    if (mrFormationPending == nullptr || !tutCommandEnabled("Formation") ||
        universe.time < mrFormationTabTime + MR_FORMATION_WAIT) {
        return;
    }
    mrFormationTabTime = universe.time;
    selListDropProbes(selCurrent);
    if (selCurrent->numShips == 0) {
        return;
    }
    const bool parade = selListFindParadeHost(selCurrent) >= 0;
    if (parade) {
        mrFormationIndex = MR_PARADE;
    }
    const char* name = parade ? formationNiceName(MR_PARADE) : formationTypeName(mrFormationIndex);
    char event[64];
    std::snprintf(event, sizeof event, "Game_Formation_%s", name != nullptr ? name : "");
    tutGameMessage(event);
    mrFormationPending = nullptr;
    Ship* first = selCurrent->ship[0];
    if (parade) {
        mrSpeakShip(first, MR_SPEECH_FORMATION, 6);
        netcmdParadeShips(&universe.orders, selCurrent);
    } else {
        mrSpeakShip(first, MR_SPEECH_FORMATION, mrFormationIndex);
        netcmdFormationSet(&universe.orders, selCurrent, mrFormationIndex);
    }
}

} // namespace

void mrGameRegionDraw(Region*)
{
    if (!mrGameViewShown) {
        return;
    }
    rndRenderFunction(camCurrent);
    if (!nisIsPlaying) {
        mrTacticalDisplaySync(mainCapsLockState());
    }
    if (mrLeftHoldHandler != mrIdleHold && mrBandRect.x1 > mrBandRect.x0) {
        const PrimRect rect = {mrBandRect.x0, mrBandRect.y0, mrBandRect.x1, mrBandRect.y1};
        primRectFrame2D(&rect, 1, TW_SELECT_BOX_COLOR);
    }
    mrFormationNameDraw();
    mrPendingFormationApply();
    mrBannersDraw();
    mvStipplePhase += 1.5f;
    mvStipplePattern = static_cast<uint16_t>(0xFF00FF00u >> (static_cast<uint32_t>(mvStipplePhase) % 16u));
}

void mrBannerTextSet(const char* text, int line)
{
    CALL_TRACE();
    if (line < 0 || line > 1) {
        return;
    }
    std::strncpy(mrBanners[line].text, text, MR_BANNER_BYTES - 1);
    mrBanners[line].text[MR_BANNER_BYTES - 1] = '\0';
    mrBanners[line].shown = 1;
}

void mrBannersClear()
{
    for (MrBanner& banner : mrBanners) {
        banner.shown = 0;
        banner.text[0] = '\0';
    }
}

const char* mrBannerText(int line)
{
    return mrBanners[line].shown ? mrBanners[line].text : nullptr;
}

void mrBannersDraw()
{
    for (int line = 0; line < 2; line++) {
        if (mrBanners[line].shown) {
            const int32_t previous = glfontSelect(mrBannerFont);
            mrPrintCentredX(mrBannerY[line], MR_WHITE, mrBanners[line].text);
            glfontSelect(previous);
        }
    }
}
