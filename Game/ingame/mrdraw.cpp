// The game view's drawing: the scene through the renderer's hook, then what
// lies over it and belongs to no screen: the band box, the mission script's
// fleet-intelligence box, the formation name, the banner lines; and the
// formation chosen with Tab, applied a second after the last press.
#include <GL/gl.h>

#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/calllog.h"
#include "core/lang.h"
#include "core/main.h"
#include "core/maingame.h"
#include "core/tweakfiles.h"
#include "ingame/mr.h"
#include "ingame/mrlocal.h"
#include "ingame/mv.h"
#include "ingame/sm.h"
#include "ingame/to.h"
#include "net/captain.h"
#include "net/net.h"
#include "net/netcmd.h"
#include "orders/formation.h"
#include "orders/sel.h"
#include "orders/selring.h"
#include "orders/sellist.h"
#include "render/camcmd.h"
#include "render/camera.h"
#include "render/glcap.h"
#include "render/gldll.h"
#include "render/glfont.h"
#include "render/prim.h"
#include "render/rnd.h"
#include "render/rndscene.h"
#include "render/rndstate.h"
#include "script/nis.h"
#include "script/qivpresent.h"
#include "script/sp.h"
#include "script/tut.h"
#include "ui/fe.h"
#include "ui/mouse.h"
#include "universe/univ.h"

namespace {

// The two banner lines and where they stand.
constexpr size_t MR_BANNER_BYTES = 100;
// The flag and the text are kept apart: only shown decides whether a line is drawn. The text holds
// at most 99 bytes and its terminator.
struct MrBanner {
    int32_t shown;
    char text[MR_BANNER_BYTES];
};
// Zeroed at start, so both lines begin hidden.
MrBanner mrBanners[2] = {};
constexpr int32_t mrBannerY[2] = {200, 260};
constexpr uint32_t MR_WHITE = 0xFFFFFFFF;
// Seconds the formation name stays and the formation waits after the last Tab.
constexpr float MR_FORMATION_WAIT = 1.0f;
// The index that stands for the parade. mrkeys.cpp writes it as a plain -1, so the two must change
// together.
constexpr int32_t MR_PARADE = -1;
// Seconds the dropped-player notices stay after the last drop.
constexpr float MR_DROP_NOTICE_TIME = 15.0f;

constexpr int32_t MR_MESSAGE_X = 400;
constexpr int32_t MR_MESSAGE_LINE = 12;
// The front end's full-redraw request seen in the last frame without the scene.
int32_t mrFullRedrawSeen = 0;

// Packs red into the lowest byte and alpha into the highest: (70, 70, 255, 255) becomes
// 0xFFFF4646. Nothing is masked, so a component above 255 would spill into its neighbour.
uint32_t mrRGBA(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return r | (g << 8) | (b << 16) | (a << 24);
}

// The height of one cinematic bar: the screen less a 1.85:1 picture, halved.
int32_t mrLetterboxBar()
{
    // Multiplying before dividing keeps the precision in integers: 1024x768 gives a picture 553
    // high and a bar of 107.
    return (mainScreenHeight - mainScreenWidth * 20 / 37) / 2;
}

// Confines drawing to the picture between the bars. It only switches the scissor test on; without
// a letterbox it leaves the GL state as it found it.
void mrLetterboxScissor()
{
    if (nisIsPlaying && nisLetterboxOn) {
        // GL counts the scissor box from the bottom edge, but the bars are equal, so one height
        // serves both ends.
        const int32_t b = mrLetterboxBar();
        glDll.glEnable(GL_SCISSOR_TEST);
        glDll.glScissor(0, b, mainScreenWidth, mainScreenHeight - 2 * b);
    }
}

// A request stays set for exactly one frame without the scene.
void mrFullRedrawHandOver()
{
    // The first frame without the scene only notes the request; the next one clears request and
    // note together, so that whoever polls the request has a whole frame to see it.
    if (mrFullRedrawSeen) {
        feFullRedrawRequest = 0;
        mrFullRedrawSeen = 0;
    } else if (feFullRedrawRequest) {
        mrFullRedrawSeen = 1;
    }
}

// The cinematic fade: black with the fade level as its alpha between the bars.
void mrFadeDraw()
{
    // A level of 0 means the full bar here, not none. Any other level scales it: 0.5 of a 107
    // pixel bar gives 53.
    const int32_t bar = nisLetterboxLevel == 0.0f ? mrLetterboxBar()
                                                  : static_cast<int32_t>(mrLetterboxBar() * nisLetterboxLevel);
    const float w = static_cast<float>(mainScreenWidth);
    const float h = static_cast<float>(mainScreenHeight);
    // Pixels are turned into the range -1 to 1 across the screen, with y flipped so that row 0 is
    // at the top. The quad reaches slightly past the side edges and 7 pixels into each bar, so no
    // unfaded seam shows at the border.
    const float x0 = (-1.0f + 0.325f) / w * 2.0f - 1.0f;
    const float x1 = (w + 0.325f) / w * 2.0f - 1.0f;
    const float y0 = 1.0f - (static_cast<float>(bar - 7) + 0.325f) / h * 2.0f;
    const float y1 = 1.0f - (h - static_cast<float>(bar) + 7.0f + 0.325f) / h * 2.0f;
    // Blending is put back as it was found, because later drawing may rely on either state.
    const GLboolean blending = glDll.glIsEnabled(GL_BLEND);
    glDll.glEnable(GL_BLEND);
    glDll.glColor4f(0.0f, 0.0f, 0.0f, nisFadeLevel);
    glDll.glBegin(GL_QUADS);
    glDll.glVertex2f(x0, y0);
    glDll.glVertex2f(x1, y0);
    glDll.glVertex2f(x1, y1);
    glDll.glVertex2f(x0, y1);
    glDll.glEnd();
    if (!blending) {
        glDll.glDisable(GL_BLEND);
    }
}

// The width is measured in the font selected at the moment, so callers select theirs first.
void mrPrintCentredX(int32_t y, uint32_t colour, const char* text)
{
    glfontPrint((mainScreenWidth - glfontWidth(text)) / 2, y, colour, text);
}

// Prints first and checks the time afterwards, so the name is seen for at least one frame. While
// the command is disabled the flag stays set.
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

// Runs once per drawn frame and acts when Tab has rested for a second. Each press moves
// mrFormationTabTime on: presses at 10.0 and 10.4 give one order, at 11.4 or later.
void mrPendingFormationApply()
{
    if (mrFormationPending == nullptr || !tutCommandEnabled("Formation") ||
        universe.time < mrFormationTabTime + MR_FORMATION_WAIT) {
        return;
    }
    // Restarting the wait before the empty check matters: if dropping the probes leaves no ship,
    // the choice stays pending and is tried again a second later, not every frame.
    mrFormationTabTime = universe.time;
    selListDropProbes(selCurrent);
    if (selCurrent->numShips == 0) {
        return;
    }
    // A parade host in the selection overrides the formation that was chosen.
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
        // Speech variant 6 means the parade, which is why mrFormationSet passes 7 for the custom
        // formation, whose own index is 6.
        mrSpeakShip(first, MR_SPEECH_FORMATION, 6);
        netcmdParadeShips(&universe.orders, selCurrent);
    } else {
        mrSpeakShip(first, MR_SPEECH_FORMATION, mrFormationIndex);
        netcmdFormationSet(&universe.orders, selCurrent, mrFormationIndex);
    }
}

} // namespace

// The dropped-player notices of a network game: their number, after those
// older than 15 s were forgotten together.
int32_t mrDroppedNoticesCount()
{
    if (!netMultiplayerGame) {
        return 0;
    }
    std::lock_guard<std::recursive_mutex> lock(netcmdDropMutex);
    if (netcmdDroppedCount > 0 && universe.time >= netcmdDroppedTime + MR_DROP_NOTICE_TIME) {
        netcmdDroppedCount = 0;
    }
    return netcmdDroppedCount;
}

// One line per dropped player, centred on the screen: its name and whether
// it quit or dropped out.
void mrDroppedNoticesDraw(int32_t notices)
{
    // The lock was released after the count was taken, so the loop is bounded by both that count
    // and the current one.
    const int32_t previous = glfontSelect(mrBannerFont);
    const int32_t line = glfontHeight();
    int32_t y = mainScreenHeight / 2 - ((line + 4) * notices) / 2;
    std::lock_guard<std::recursive_mutex> lock(netcmdDropMutex);
    for (int32_t i = 0; i < notices && i < netcmdDroppedCount; i++, y += line + 4) {
        const int32_t player = netcmdDroppedPlayers[i];
        // The number is checked before it indexes the name table. A skipped entry still uses up
        // its row, as the loop header advances y.
        if (player < 0 || player >= NETCMD_MAX_PLAYERS) {
            continue;
        }
        char text[MAIN_PLAYER_NAME_BYTES + 64];
        std::snprintf(text, sizeof text, "%.*s %s", int(MAIN_PLAYER_NAME_BYTES), playerNameTable[player],
                      langStrings[netcmdPlayerState[player] == NETCMD_PLAYER_LEFT ? strQuit : strDroppedOut]);
        mrPrintCentredX(y, MR_WHITE, text);
    }
    glfontSelect(previous);
}

// Slots fill from 0, oldest first, and an empty text ends the list. The newest message is printed
// on the top row: of three, slot 2 stands at y 0, slot 1 at 12 and slot 0 at 24. Expired ones are
// removed after the drawing.
void mrNetMessagesDraw()
{
    std::lock_guard<std::mutex> lock(netcmdMessageMutex);
    int32_t newest = NETCMD_MESSAGE_SLOTS - 1;
    while (newest >= 0 && netcmdMessages[newest].text[0] == '\0') {
        newest--;
    }
    for (int32_t slot = newest, line = 0; slot >= 0; slot--, line++) {
        glfontPrint(MR_MESSAGE_X, line * MR_MESSAGE_LINE, MR_WHITE, netcmdMessages[slot].text);
    }
    // Only the front slot is tested, so a message leaves no earlier than those before it. Each
    // pass moves the rest down one slot and empties the last one used, which also ends the loop.
    while (netcmdMessages[0].text[0] != '\0' && netcmdMessages[0].expiry < universe.time) {
        int32_t last = 0;
        for (int32_t i = 1; i < NETCMD_MESSAGE_SLOTS && netcmdMessages[i].text[0] != '\0'; i++) {
            netcmdMessages[i - 1] = netcmdMessages[i];
            last = i;
        }
        netcmdMessages[last].text[0] = '\0';
        netcmdMessages[last].expiry = 0.0f;
    }
}

// Maps progress from 0 to 1 onto the flash. Opaque, it goes from black through blue (70, 70, 255)
// to a pale (225, 225, 255); at 0.25, c is 127 and the colour (34, 34, 126). Otherwise the blue
// first gains alpha and then, at full alpha, darkens to black.
uint32_t mrFlashColour(float progress, bool opaque)
{
    if (opaque) {
        if (progress < 0.5f) {
            const auto c = static_cast<uint32_t>(progress * 2.0f * 255.0f);
            return mrRGBA(c * 70 / 256, c * 70 / 256, c * 255 / 256, 255);
        }
        const auto c = static_cast<uint32_t>((progress - 0.5f) * 2.0f * 155.0f);
        return mrRGBA(70 + c, 70 + c, 255, 255);
    }
    if (progress < 0.5f) {
        return mrRGBA(0x46, 0x46, 0xFF, static_cast<uint32_t>(progress * 2.0f * 255.0f));
    }
    const auto c = static_cast<uint32_t>((1.0f - (progress - 0.5f) * 2.0f) * 255.0f);
    return mrRGBA(c * 70 / 256, c * 70 / 256, c * 255 / 256, 255);
}

Camera* mrViewCamera = nullptr;

// Draws from back to front: scene, tactical display, selection marks, texts, cinematic overlays,
// fade, and the flash on top. An early return also puts off the pending formation and the ageing
// of the notices.
void mrGameRegionDraw(Region*)
{
    const int32_t w = mainScreenWidth;
    const int32_t h = mainScreenHeight;
    if (!mrSceneShown || nisFadeLevel == 1.0f) {
        mrLetterboxScissor();
        mrFullRedrawHandOver();
        return;
    }
    // Where blending is slow, the opaque flash replaces the whole view instead of being laid over
    // it.
    if (!glCapIsFast(GL_BLEND) && spWhiteoutOn) {
        const PrimRect all = {0, 0, w, h};
        primRectFill2D(&all, mrFlashColour(spWhiteoutLevel, true));
        return;
    }
    // The move hooks are installed ahead of the render call below.
    if (mvMode != MV_OFF) {
        mvPieHook = mvPieDraw;
        mvHeightLineHook = mvHeightLineDraw;
        mvShipLinesHook = mvShipLinesDraw;
        rndPostSceneCallback = mvUpdate;
    }
    mrLetterboxScissor();
    // In a game the view draws the camera commands' camera, unless another
    // camera has been made current.
    if (mainGameRunning && !nisIsPlaying) {
        CameraCommand* command = camCmdUniverse();
        if (camCurrent == nullptr) {
            camCurrent = &command->actualCamera;
        }
        // The command camera is advanced only while it is the current one.
        if (camCurrent == &command->actualCamera) {
            camCmdUpdate(command);
        }
    }
    // A cinematic's camera drives the view until it is handed back.
    mrViewCamera = nisCameraActive && nisCamera != nullptr ? nisCamera : camCurrent;
    rndRenderFunction(mrViewCamera);
    if (feStackTop == 0) {
        mouseHintTextDraw();
    }
    rndSetTexturing(0);
    glDll.glDisable(GL_TEXTURE_2D);
    if (!nisIsPlaying) {
        mrTacticalDisplaySync(mainCapsLockState());
    }
    if (mrTacticalDisplay) {
        rndSetTexturing(0);
        toIconsDraw();
        toLegendDraw();
    }
    selRingsDraw();
    selPickRectsDraw();
    // Needs a hold in progress and a box at least one pixel wide, so a plain click draws no frame.
    if (mrLeftHoldHandler != mrIdleHold && mrBandRect.x1 > mrBandRect.x0) {
        const PrimRect rect = {mrBandRect.x0, mrBandRect.y0, mrBandRect.x1, mrBandRect.y1};
        primRectFrame2D(&rect, 1, TW_SELECT_BOX_COLOR);
    }
    if (singlePlayerGame) {
        qivPopupDraw();
    }
    mrFormationNameDraw();
    const int32_t notices = mrDroppedNoticesCount();
    if (captainTransferInProgress) {
        const int32_t previous = glfontSelect(mrBannerFont);
        const int32_t line = glfontHeight();
        mrPrintCentredX(h / 2 - ((line + 4) * notices) / 2 - line - 6, MR_WHITE, langStrings[strCaptainTransfering]);
        glfontSelect(previous);
    }
    if (notices > 0) {
        mrDroppedNoticesDraw(notices);
    }
    mrPendingFormationApply();
    if (netcmdMessages[0].text[0] != '\0') {
        mrNetMessagesDraw();
    }
    mrBannersDraw();
    if (smCompassLabelsQueued()) {
        smCompassLabelsDraw();
    }
    mvStipplePhase += 1.5f;
    // The 32-bit constant repeats its 16-bit half, so the shifted low half is a rotation and the
    // dashes run without a jump: a shift of 4 gives 0x0FF0, one of 12 gives 0xF00F.
    mvStipplePattern = static_cast<uint16_t>(0xFF00FF00u >> (static_cast<uint32_t>(mvStipplePhase) % 16u));
    nisOverlaysDraw();
    if (nisFadeLevel != 0.0f) {
        mrFadeDraw();
    }
    if (spWhiteoutOn) {
        const PrimRect all = {-1, 0, w, h};
        // The first half brightens the scene additively; from 0.5 on a solid fill hides it.
        const bool additive = spWhiteoutLevel < 0.5f;
        const int previous = additive ? rndSetAdditiveBlend(1) : 0;
        if (additive) {
            primRectFillTranslucent2D(&all, mrFlashColour(spWhiteoutLevel, false));
            rndSetAdditiveBlend(previous);
        } else {
            primRectFill2D(&all, mrFlashColour(spWhiteoutLevel, false));
        }
    }
}

// Longer text is cut to 99 bytes. strncpy writes no terminator when it cuts, hence the explicit
// one.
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

// Takes only 0 or 1. The pointer leads into the shared banner, so the next mrBannerTextSet or
// mrBannersClear changes what it shows.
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
