// Loading screen: the bars, the progress reports and packets, the dropouts,
// the abort confirmation and the screen's frames.
#include "ui/hr.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "Win32/borea.h"
#include "Win32/borealog.h"
#include "core/calllog.h"
#include "core/debug.h"
#include "core/kbd.h"
#include "core/lang.h"
#include "core/perftimer.h"
#include "effects/etg.h"
#include "net/autodownloadmap.h"
#include "net/net.h"
#include "net/netcmd.h"
#include "net/netglue.h"
#include "platform/message.h"
#include "platform/time.h"
#include "render/fontreg.h"
#include "render/glc.h"
#include "render/glcap.h"
#include "render/glfont.h"
#include "render/prim.h"
#include "render/rnd.h"
#include "render/teamcolor.h"
#include "script/sp.h"
#include "ui/fe.h"
#include "ui/fefib.h"
#include "ui/fer.h"
#include "ui/hrlocal.h"
#include "ui/mouse.h"
#include "ui/region.h"
#include "ui/uicedit.h"
#include "universe/univtick.h"

// While count is 0, as here, hrBarWeightsBuild leaves no weights: hrOverallProgress then gives 0
// whatever the bar, and hrProgressReport does not wait for the other players, because bar 0 is not
// bar -1.
TweakHorseBars horseTotalNumBars = {};
// Milliseconds, compared with the clock in hrProgressReport. At 0 the throttle holds a report back
// only when the last redraw lies in the future.
float horseRaceRenderTime = 0.0f;
float HorseRacePlayerDropoutTime = 10.0f;
uint32_t HorseRaceDropoutColor = 0xff4b4b4bu;

HrBarWeights hrBarWeights = {};
int32_t hrCurrentBar = 0;
int32_t hrLoadingScreenActive = 0;
int32_t hrLoadAborted = 0;
int32_t hrPictureReloadRequested = 0;
HrShellLinks hrShell = {};

namespace {

constexpr uint32_t HR_SOFTWARE_DIRTY_ON = 0x4600;
constexpr uint32_t HR_SOFTWARE_DIRTY_OFF = 0x4601;
constexpr int32_t HR_SOFTWARE_FULL_REDRAWS = 10000;
constexpr int32_t HR_FULL_REDRAWS = 3;
constexpr int32_t HR_SEND_EVERY = 6;
constexpr uint32_t HR_ROW_BLACK = 0xff000000u;
constexpr uint32_t HR_PANEL = 0x40000000u;
constexpr size_t HR_ROW_NAME_BYTES = 18;
constexpr int32_t HR_ESCAPE = 27;
constexpr int32_t HR_CHAT_ENTRY_CAPACITY = 254;

// One player's race, per load.  progress and bar are also written by the
// network thread: every field but drawnGone is read and written under
// hrPlayersLock.
struct HrPlayer {
    // Progress over the whole load, not within the current bar.
    float progress;
    int32_t bar;
    char status[HR_STATUS_TEXT_BYTES];
    // Started by hrBegin, restarted by each packet from a player still present, tested in
    // hrProgressReport and disabled by hrEnd.
    PerfTimer dropout;
    int32_t drawnGone; // main thread only
};
HrPlayer hrPlayers[HR_PLAYERS];
std::mutex hrPlayersLock;
// Set by a received progress packet: the bars are drawn again next frame.
std::atomic<int32_t> hrPlayersDirty{0};

// Per load: set by hrBegin, cleared by hrEnd.
struct HrScreen {
    int32_t firstPhasePending;
    int32_t fullRedraws;
    // Counts from 0 at hrBegin and again after a picture reload; the background is loaded in frame
    // 1.
    int32_t frame;
    int64_t lastRedrawMs; // 0: a bar just began, redraw at once
    int32_t sendCountdown;
    Region* root;           // the module's root region: a tree of its own
    Region* screen;         // the open screen's base
    Region* confirm;        // the open abort confirmation, or null
    Region* progressRegion; // remembered by the draw callbacks
    Region* chatRegion;
    UicEdit* chatEntry;
    // Set only between hrPictureRegionHide and hrPictureRegionRestore, that is, within one frame.
    Region* pictureRegion;
    RegionDrawFn pictureDraw;
    FontHandle font;
};
HrScreen hr = {};
// The root of the loading screen's own region tree, apart from the game's:
// its frames process and draw only the loading screen.
Region hrRootRegion = {};

const int32_t hrDefaultWidth = 640;
const int32_t hrDefaultHeight = 480;

bool hrNetworkGame()
{
    return netMultiplayerGame != 0;
}

bool hrCampaignGame()
{
    return singlePlayerGame != 0;
}

bool hrSoftwareRenderer()
{
    return glCapMrx.inHouse && glCapRenderer.type == GLCAP_RENDERER_SOFTWARE;
}

// The software renderer's count is so large that its frames stay full redraws for practically the
// whole load; other renderers get a few, then draw over what is already on screen.
int32_t hrFullRedrawCount()
{
    return hrSoftwareRenderer() ? HR_SOFTWARE_FULL_REDRAWS : HR_FULL_REDRAWS;
}

bool hrPlayerGone(int32_t player)
{
    const int32_t state = netcmdPlayerState[player];
    return state == NETCMD_PLAYER_LEFT || state == NETCMD_PLAYER_DROPPED;
}

// Bars 1, 3 and 4 are part of every load. A bar left out here must have no hrPhaseBegin call
// either: hrCurrentBar only counts those calls, so an extra one would shift all later bars by one
// weight.
bool hrBarIncluded(int32_t bar)
{
    switch (bar) {
    case 0: return autodownloadmapNeeded() != 0;
    case 2: return etgEventTablesLoaded == 0;
    default: return true;
    }
}

int64_t hrNowMs()
{
    const int64_t frequency = platCounterFrequency();
    const int64_t counter = platCounterRead();
    // Whole seconds and remainder are converted separately, so that counter * 1000 cannot overflow
    // on a large counter. With frequency 10000000 and counter 25000000: 2 * 1000 + 5000000 * 1000
    // / 10000000 = 2500.
    return frequency > 0 ? counter / frequency * 1000 + counter % frequency * 1000 / frequency : 0;
}

// The loaders do not return to the main loop between reports, so the report and the redraw call
// this at several points to keep the connection served.
void hrServiceConnection()
{
    if (boreaPumpOn.load()) {
        boreaServicePipes();
    }
}

void hrProgressPacketBuild(uint8_t* packet, float fraction)
{
    std::memset(packet, 0, HR_PROGRESS_PACKET_SIZE);
    netcmdWrite16(packet, NETCMD_PKT_HORSE_RACE);
    // The header's sender too: the command layer takes a packet only from
    // the player of the connection it came on.
    netcmdWrite16(packet + 2, uint16_t(netMyPlayerIndex));
    netcmdWrite16(packet + 24, uint16_t(netMyPlayerIndex));
    netcmdWrite16(packet + 26, uint16_t(hrCurrentBar));
    const float overall = hrOverallProgress(fraction);
    uint32_t bits = 0;
    // The float's bit pattern is copied unchanged into an integer, which netcmdWrite32 can store;
    // hrProgressReceive reverses the step.
    std::memcpy(&bits, &overall, sizeof bits);
    netcmdWrite32(packet + 28, bits);
}

void hrBarDraw(int32_t x0, int32_t y, int32_t width, float fraction, uint32_t colour)
{
    // A received progress is not limited to 1 when it is stored, so the limit is applied here to
    // keep the bar inside its width.
    fraction = fraction > 1.0f ? 1.0f : fraction < 0.0f ? 0.0f : fraction;
    // With x0 100, width 200 and fraction 0.25 the bar runs from 100 to 150, 4 pixels high. A
    // fraction that gives less than one pixel draws nothing.
    const PrimRect bar{x0, y, x0 + int32_t(float(width) * fraction), y + 4};
    if (bar.x1 > bar.x0) {
        primRectFill2D(&bar, colour);
    }
}

// Each player takes two text lines: the name with its status, then the bar. The box around both is
// repainted first, which erases the previous text.
void hrNetworkRowsDraw(Region* region, int32_t line)
{
    int32_t y = region->y0 + line;
    for (int32_t player = 0; player < netPlayerCount && player < HR_PLAYERS; ++player) {
        const bool gone = hrPlayerGone(player);
        const TextureColorInfo colours = teamColorSchemes[player].textureColors;
        const uint32_t base = gone ? HorseRaceDropoutColor : colours.base;
        float progress = 0.0f;
        char status[HR_STATUS_TEXT_BYTES];
        {
            // The network thread may write these fields at any moment; they are copied out so that
            // the lock is not held while drawing.
            std::lock_guard<std::mutex> lock(hrPlayersLock);
            progress = hrPlayers[player].progress;
            std::memcpy(status, hrPlayers[player].status, sizeof status);
        }
        // The row of a player who is gone no longer changes, so after it has been painted once it
        // is left alone except in full redraws. The bar below is still drawn each time.
        if (hr.fullRedraws > 0 || !hrPlayers[player].drawnGone) {
            const PrimRect row{region->x0 - 5, y - 3, region->x1 + 10, y - 3 + 2 * line - 2};
            primRectFill2D(&row, HR_ROW_BLACK);
            if (gone) {
                const int32_t text = netcmdPlayerState[player] == NETCMD_PLAYER_LEFT ? strQuit : strDroppedOut;
                glfontPrint(region->x0, y, HorseRaceDropoutColor, langStrings[text]);
            } else {
                char name[HR_ROW_NAME_BYTES];
                hrPlayerNameGet(player, name, sizeof name);
                glfontPrint(region->x0, y, base, name);
                if (status[0] != '\0') {
                    glfontPrint(region->x0 + 150, y, base, status);
                }
            }
            primRectFrame2D(&row, 1, gone ? HorseRaceDropoutColor : colours.stripe);
        }
        hrPlayers[player].drawnGone = gone ? 1 : 0;
        y += line;
        hrBarDraw(region->x0, y, region->x1 - region->x0, progress, base);
        y += line;
    }
}

void HR_DrawPlayersProgress(FibAtom*, Region* region)
{
    // Remembered so that hrScreenRedraw can mark the region dirty when new progress arrives; until
    // the first draw it is null and nothing is marked.
    hr.progressRegion = region;
    const FontHandle previous = glfontSelect(hr.font);
    const int32_t line = glfontHeight();
    float progress = 0.0f;
    {
        std::lock_guard<std::mutex> lock(hrPlayersLock);
        // The single bar of a game without network reads record 0, while hrProgressReceive files a
        // packet under its sender, here netMyPlayerIndex. The bar moves only if that index is 0.
        progress = hrPlayers[0].progress;
    }
    const TextureColorInfo colours = teamColorSchemes[0].textureColors;
    if (hrNetworkGame()) {
        hrNetworkRowsDraw(region, line);
    } else if (hrCampaignGame()) {
        // A left edge of 0 means that no place for the campaign bar is known, and nothing is
        // drawn.
        if (hrCampaignBar.x0 != 0) {
            const int32_t width = hrCampaignBar.x1 - hrCampaignBar.x0;
            hrBarDraw(hrCampaignBar.x0, hrCampaignBar.y0, width, progress, hrCampaignBarColour);
        }
    } else {
        // The panel is translucent: painted again over a kept frame it would blend with itself and
        // grow darker. It is drawn in full redraws only, and the bar alone in the frames after
        // them.
        if (hr.fullRedraws > 0) {
            const PrimRect panel{region->x0, region->y0, region->x1, region->y1};
            primRectFillTranslucent2D(&panel, HR_PANEL);
            primRectFrame2D(&panel, 1, colours.stripe);
            char name[HR_ROW_NAME_BYTES];
            hrPlayerNameGet(netMyPlayerIndex, name, sizeof name);
            glfontPrint(region->x0, region->y0, colours.base, name);
        }
        hrBarDraw(region->x0, region->y0 + line, region->x1 - region->x0, progress, colours.base);
    }
    glfontSelect(previous);
}

void HR_DrawChatBox(FibAtom*, Region* region)
{
    hr.chatRegion = region;
    const PrimRect box{region->x0, region->y0, region->x1, region->y1};
    primRectFill2D(&box, HR_ROW_BLACK);
    feAtomFrameDraw(region);
    const FontHandle previous = glfontSelect(hr.font);
    hrChatLinesDraw(region->x0, region->y0, glfontHeight());
    glfontSelect(previous);
}

// Called once while the control is created, to remember and set it up, and afterwards for its
// events: Return sends the line, any other key is checked against the width.
void HR_ChatTextEntry(const char*, FibAtom* atom)
{
    UicEdit* entry = static_cast<UicEdit*>(atom->control);
    if (entry == nullptr) {
        return;
    }
    if (atom->status & FAS_CREATING) {
        hr.chatEntry = entry;
        uicEditFlagsAdd(entry, UIC_EDIT_KEEP_CAPTURE | UIC_EDIT_EVERY_KEY);
        uicEditCapacitySet(entry, HR_CHAT_ENTRY_CAPACITY);
        return;
    }
    if (entry->lastEvent == UIC_EDIT_EVENT_RETURN) {
        // Everyone but this player: for index 2 the mask is 0xFF without bit 2, 0xFB.
        const uint16_t others = uint16_t(0xFF & ~(1u << netMyPlayerIndex));
        hrChatSend(others, entry->text, uint16_t(netMyPlayerIndex));
        debugPrintf("text entry: %s\n", entry->text);
        // The mask leaves this player out, so the own line is added to the history here. The entry
        // is cleared last because the send, the log and this call all read its text.
        hrChatLocalAdd(netMyPlayerIndex, entry->text);
        uicEditTextSet(entry, "", 0);
    } else if (entry->lastEvent == UIC_EDIT_EVENT_KEY) {
        char name[HR_ROW_NAME_BYTES];
        hrPlayerNameGet(netMyPlayerIndex, name, sizeof name);
        const FontHandle previous = glfontSelect(entry->font);
        const int32_t width = glfontWidthF("%s >  %s", name, entry->text);
        glfontSelect(previous);
        // The text is measured as it will appear, with the name in front. When it comes within 30
        // pixels of the entry's width the last character is taken back, so a line cannot outgrow
        // the box.
        if (width > atom->width - 30) {
            uicEditBackspace(entry);
        }
    }
}

void hrConfirmClose()
{
    // May be called with no confirmation open, as hrEnd does; clearing the pointer prevents a
    // second delete.
    if (hr.confirm != nullptr) {
        feScreenDelete(hr.confirm, 0);
        hr.confirm = nullptr;
    }
}

void HR_AbortLoadingYes(const char*, FibAtom*)
{
    // Only raises the flag: the screen stays open until hrEnd. The flag also keeps hrEscapeCheck
    // from opening the question again.
    hrLoadAborted = 1;
    if (hrNetworkGame()) {
        netcmdSendPlayerLeft(netMyPlayerIndex);
    }
    hrConfirmClose();
}

void HR_AbortLoadingNo(const char*, FibAtom*)
{
    hrConfirmClose();
}

const FeCallbackRow hrCallbacks[] = {
    {HR_ChatTextEntry, "HR_ChatTextEntry"},
    {HR_AbortLoadingYes, "HR_AbortLoadingYes"},
    {HR_AbortLoadingNo, "HR_AbortLoadingNo"},
    {nullptr, nullptr},
};
const FeDrawCallbackRow hrDrawCallbacks[] = {
    {HR_DrawPlayersProgress, "HR_DrawPlayersProgress"},
    {HR_DrawChatBox, "HR_DrawChatBox"},
    {nullptr, nullptr},
};

// Escape in a network game opens the abort confirmation, or closes it.
void hrEscapeCheck()
{
    if (!hrNetworkGame() || kbdLatchedState[HR_ESCAPE] == 0) {
        return;
    }
    // Takes one press off the count, so a single Escape cannot open the confirmation and close it
    // again at the next check.
    --kbdLatchedState[HR_ESCAPE];
    if (kbdLiveState[HR_ESCAPE] != 0) {
        --kbdLiveState[HR_ESCAPE];
    }
    if (hr.confirm != nullptr) {
        hrConfirmClose();
    } else if (!hrLoadAborted) {
        // Opened under the module's own root, since the frames of the loading screen process and
        // draw no other tree.
        hr.confirm = feScreenOpen(hr.root, "AbortLoadConfirm");
    }
}

void hrKeysToChat()
{
    if (hr.chatEntry != nullptr) {
        // Capture is given back to the chat entry after each pass, so the player can type without
        // clicking it first. The entry is null on a screen that created none.
        hr.chatEntry->region.status |= RS_KEY_CAPTURE;
    }
    kbdBufferFlush();
}

// Hides the picture atom's own drawing for a frame drawn over the picture
// kept on screen.
void hrPictureRegionHide()
{
    if (hr.screen == nullptr) {
        return;
    }
    for (Region* r = hr.screen->child; r != nullptr; r = r->next) {
        // Only the first picture child is hidden. Its own draw function is kept in hr.pictureDraw
        // and must be put back in the same frame by hrPictureRegionRestore.
        if (r->draw == ferPictureDraw || r->draw == ferImageAtomDraw) {
            hr.pictureRegion = r;
            hr.pictureDraw = regionDrawFnSet(r, regionNoDraw);
            return;
        }
    }
}

void hrPictureRegionRestore()
{
    if (hr.pictureRegion != nullptr) {
        regionDrawFnSet(hr.pictureRegion, hr.pictureDraw);
        hr.pictureRegion = nullptr;
    }
}

bool hrMessageWaiting()
{
    PlatMessage message;
    // Without a dispatch function the answer is false, so the loop in hrScreenRedraw never calls a
    // null pointer.
    return hrShell.messageDispatch != nullptr && platMessagePeek(&message, false);
}

} // namespace

void hrPlayerNameGet(int32_t player, char* out, size_t capacity)
{
    out[0] = '\0';
    if (hrNetworkGame()) {
        // At most 17 bytes are copied, and the zero is added here, so the name in the row need not
        // end within them. capacity must be at least 1, or the subtraction wraps.
        const size_t n = capacity - 1 < HR_ROW_NAME_BYTES - 1 ? capacity - 1 : HR_ROW_NAME_BYTES - 1;
        std::memcpy(out, gameDescription.playerRows[player].name, n);
        out[n] = '\0';
    } else if (hrShell.playerName != nullptr) {
        std::snprintf(out, capacity, "%s", hrShell.playerName(player));
    }
}

int32_t hrScreenWidth()
{
    return hrShell.screenWidth != nullptr ? *hrShell.screenWidth : hrDefaultWidth;
}

int32_t hrScreenHeight()
{
    return hrShell.screenHeight != nullptr ? *hrShell.screenHeight : hrDefaultHeight;
}

int32_t hrFrameNumber()
{
    return hr.frame;
}

int32_t hrFullRedrawsLeft()
{
    return hr.fullRedraws;
}

void hrBarWeightsBuild()
{
    hrBarWeights.count = 0;
    const int32_t bars = horseTotalNumBars.count < HR_TWEAK_BARS_MAX ? horseTotalNumBars.count : HR_TWEAK_BARS_MAX;
    float sum = 0.0f;
    for (int32_t bar = 0; bar < bars; ++bar) {
        // The weights array holds HR_BARS entries, so this stop also keeps the index below inside
        // it.
        if (bar >= HR_BARS) {
            debugFatalExitf(__FILE__, __LINE__, "You must specify whether or not to load bar %i here", bar);
        }
        if (hrBarIncluded(bar)) {
            // Included bars are packed together, so an index into the weights is not a bar number.
            // With 10, 20, 20, 30, 20 and bars 0 and 2 left out, the list is 20, 30, 20; divided
            // by 70 it becomes about 0.29, 0.43, 0.29, and index 1 stands for bar 3.
            hrBarWeights.weights[hrBarWeights.count++] = horseTotalNumBars.bars[bar];
            sum += horseTotalNumBars.bars[bar];
        }
    }
    if (sum == 1.0f) {
        return;
    }
    for (int32_t i = 0; i < hrBarWeights.count; ++i) {
        // Weights that add up to nothing share the race equally.
        hrBarWeights.weights[i] = sum > 0.0f ? hrBarWeights.weights[i] / sum : 1.0f / float(hrBarWeights.count);
    }
}

float hrOverallProgress(float fraction)
{
    float overall = 0.0f;
    // With weights 0.2, 0.5, 0.3, bar 1 and fraction 0.4 the result is 0.2 + 0.5 * 0.4 = 0.4. Once
    // hrCurrentBar is past the last weight, the sum of all weights is returned.
    for (int32_t i = 0; i < hrCurrentBar && i < hrBarWeights.count; ++i) {
        overall += hrBarWeights.weights[i];
    }
    if (hrCurrentBar < hrBarWeights.count) {
        overall += hrBarWeights.weights[hrCurrentBar] * fraction;
    }
    return overall;
}

void hrBegin()
{
    CALL_TRACE();
    hrBarWeightsBuild();
    if (glcIsOn()) {
        glcSwitch(0);
    }
    hrCurrentBar = 0;
    // A load with a map download allows twice the silence before a player is dropped: 20 seconds
    // for the default of 10.
    const float dropout = HorseRacePlayerDropoutTime * (autodownloadmapNeeded() ? 2.0f : 1.0f);
    {
        std::lock_guard<std::mutex> lock(hrPlayersLock);
        for (HrPlayer& player : hrPlayers) {
            player.progress = 0.0f;
            player.bar = 0;
            player.status[0] = '\0';
            player.drawnGone = 0;
            perfTimerStart(&player.dropout, dropout);
        }
    }
    hrChatLinesClear();
    // Clears the regions and counters of an earlier load; it has to come before the screen is
    // opened, which fills them again.
    hr = HrScreen{};
    hr.firstPhasePending = 1;
    // Without the front end (a game started by a test or a tool) there is
    // nothing to show; the bars and packets work all the same.
    if (feStarted) {
        // Once per program: the screens stay loaded for the next game.
        if (feScreenLookup("Horse_Race") == nullptr) {
            feCallbackTableRegister(hrCallbacks);
            feDrawCallbackTableRegister(hrDrawCallbacks);
            feFibLoad("FEMan\\Horse_Race.fib");
        }
        mouseCursorOff();
        // Built anew for each load, with no children and the current screen size.
        hrRootRegion = Region{0, 0, hrScreenWidth(), hrScreenHeight(), regionNoDraw, regionNoProcess};
        hr.root = &hrRootRegion;
        const char* screen = hrCampaignGame()  ? "Horse_Race_Single"
                             : hrNetworkGame() ? "Horse_Race"
                                               : "Horse_Race_NonNetwork";
        hr.screen = feScreenOpen(hr.root, screen);
        hr.font = fontRegAcquire("Arial_12.kff");
        hrLoadingScreenActive = 1;
    }
    if (hrLoadingScreenActive && hrSoftwareRenderer() && feRedrawDirtyOnly()) {
        glCapMrx.mrxFeature(HR_SOFTWARE_DIRTY_ON);
    }
    hr.fullRedraws = hrFullRedrawCount();
    hrPictureReloadRequested = 0;
}

void hrEnd()
{
    CALL_TRACE();
    mouseCursorOn();
    {
        std::lock_guard<std::mutex> lock(hrPlayersLock);
        for (HrPlayer& player : hrPlayers) {
            perfTimerDisable(&player.dropout);
        }
    }
    // Remembered because the flag is cleared before the screen is taken down, while the renderer
    // needs its clean-up only if a screen was open.
    const bool wasOpen = hrLoadingScreenActive != 0;
    hrLoadingScreenActive = 0;
    hrConfirmClose();
    if (hr.screen != nullptr) {
        feScreenDelete(hr.screen, FE_DELETE_IF_SCREEN);
    }
    hrPictureFree();
    hrPictureReloadRequested = 0;
    // Comes after the deletions, which need the pointers held in hr.
    hr = HrScreen{};
    if (wasOpen && glCapMrx.inHouse) {
        if (glCapRenderer.type == GLCAP_RENDERER_SOFTWARE) {
            glCapMrx.mrxFeature(HR_SOFTWARE_DIRTY_OFF);
        }
        glCapMrx.mrxSuperClear();
    }
}

void hrPhaseBegin()
{
    CALL_TRACE();
    // hrBegin has already chosen bar 0, so the first phase only uses up the flag; each later call
    // moves on by one.
    if (hr.firstPhasePending) {
        hr.firstPhasePending = 0;
    } else {
        ++hrCurrentBar;
    }
    // Zero makes the next hrProgressReport redraw at once, before the throttle is considered.
    hr.lastRedrawMs = 0;
    uint8_t packet[HR_PROGRESS_PACKET_SIZE];
    hrProgressPacketBuild(packet, 0.0f);
    if (hrNetworkGame()) {
        netcmdSendHorseRacePacket(packet, sizeof packet);
    } else {
        // Without a network the packet goes straight to the receiver, so both kinds of game record
        // progress through the same code.
        hrProgressReceive(packet, sizeof packet);
    }
}

int32_t hrProgressReport(float fraction)
{
    CALL_TRACE();
    if (fraction > 1.0f) {
        fraction = 1.0f;
    }
    hrServiceConnection();
    uint8_t packet[HR_PROGRESS_PACKET_SIZE];
    hrProgressPacketBuild(packet, fraction);
    bool redrawn = false;
    bool sent = false;
    if (hr.lastRedrawMs == 0) {
        hrScreenRedraw();
        redrawn = true;
    }
    // During the map download player 0 sends with every report, ahead of the throttle; the
    // countdown below is then skipped.
    if (hrNetworkGame() && univLevelLoadState == UNIV_LOAD_DOWNLOADING && netMyPlayerIndex == 0) {
        netcmdSendHorseRacePacket(packet, sizeof packet);
        sent = true;
    }
    const int64_t now = hrNowMs();
    if (now - hr.lastRedrawMs < int64_t(horseRaceRenderTime)) {
        // The clock stands before the last redraw. Taking the present as the new mark keeps the
        // throttle from lasting until the clock catches up.
        if (hr.lastRedrawMs > now) {
            hr.lastRedrawMs = now;
        }
        return 0;
    }
    // 0 is reserved for "redraw at once", so a clock reading of 0 is stored as 1.
    hr.lastRedrawMs = now != 0 ? now : 1;
    if (!hrNetworkGame()) {
        hrProgressReceive(packet, sizeof packet);
    } else if (!sent) {
        // The countdown goes from 6 to 0 over six reports that pass the throttle, and the sixth
        // sends. This keeps network traffic well below the redraw rate.
        if (hr.sendCountdown <= 0) {
            hr.sendCountdown = HR_SEND_EVERY;
        }
        if (--hr.sendCountdown == 0) {
            netcmdSendHorseRacePacket(packet, sizeof packet);
        }
    }
    if (!redrawn) {
        hrScreenRedraw();
    }
    if (!hrNetworkGame()) {
        return 1;
    }
    // Expired players are collected under the lock and reported after its release: std::mutex is
    // not recursive, so a call that came back to hrPlayerProgress, for example, would block for
    // good.
    bool expired[HR_PLAYERS] = {};
    {
        std::lock_guard<std::mutex> lock(hrPlayersLock);
        for (int32_t player = 0; player < netPlayerCount && player < HR_PLAYERS; ++player) {
            expired[player] = player != netMyPlayerIndex && !hrPlayerGone(player) &&
                              perfTimerCheckExpired(&hrPlayers[player].dropout) != 0;
        }
    }
    for (int32_t player = 0; player < HR_PLAYERS; ++player) {
        if (expired[player]) {
            netcmdPlayerLeft(player, 1);
        }
    }
    // Only the last bar waits for the others; in the earlier ones a report that passes the
    // throttle returns 1.
    if (hrCurrentBar != hrBarWeights.count - 1) {
        return 1;
    }
    std::lock_guard<std::mutex> lock(hrPlayersLock);
    for (int32_t player = 0; player < netPlayerCount && player < HR_PLAYERS; ++player) {
        // The weights are summed as floats and may end slightly below 1, hence 0.999. Players who
        // left or were dropped do not hold up the start.
        if (!hrPlayerGone(player) && hrPlayers[player].progress < 0.999f) {
            return 0;
        }
    }
    return 1;
}

void hrProgressReceive(const uint8_t* packet, uint32_t size)
{
    if (packet == nullptr || size != HR_PROGRESS_PACKET_SIZE) {
        return;
    }
    const uint16_t sender = netcmdRead16(packet + 24);
    // The number comes from the packet and is used as an index below, so it is checked first.
    if (sender >= HR_PLAYERS) {
        return;
    }
    const uint16_t bar = netcmdRead16(packet + 26);
    const uint32_t bits = netcmdRead32(packet + 28);
    float progress = 0.0f;
    std::memcpy(&progress, &bits, sizeof progress);
    // Written as a negation because a NaN fails every comparison: NaN and negative values both
    // become 0.
    if (!(progress >= 0.0f)) {
        progress = 0.0f; // not a number
    }
    std::lock_guard<std::mutex> lock(hrPlayersLock);
    if (hrNetworkGame()) {
        const int32_t state = netcmdPlayerState[sender];
        boreaLogPrint("hr: recv hrpacket from %d status %d", int(sender), int(state));
        // A late packet from a player already gone does not start the timer again, though its
        // progress is still recorded.
        if (!hrPlayerGone(sender)) {
            perfTimerRestart(&hrPlayers[sender].dropout);
        }
    }
    hrPlayers[sender].bar = bar;
    hrPlayers[sender].progress = progress;
    // Only a flag is set, as this may be the network thread; the main thread marks the region in
    // hrScreenRedraw.
    hrPlayersDirty.store(1);
}

float hrPlayerProgress(int32_t player)
{
    if (player < 0 || player >= HR_PLAYERS) {
        return 0.0f;
    }
    std::lock_guard<std::mutex> lock(hrPlayersLock);
    return hrPlayers[player].progress;
}

int32_t hrPlayerBar(int32_t player)
{
    if (player < 0 || player >= HR_PLAYERS) {
        return 0;
    }
    std::lock_guard<std::mutex> lock(hrPlayersLock);
    return hrPlayers[player].bar;
}

void hrStatusTextSet(int32_t player, const char* text)
{
    if (player < 0 || player >= HR_PLAYERS) {
        return;
    }
    std::lock_guard<std::mutex> lock(hrPlayersLock);
    // Longer text is cut to 99 characters. text must not be null.
    std::snprintf(hrPlayers[player].status, sizeof hrPlayers[player].status, "%s", text);
    hrPlayersDirty.store(1);
}

void hrPictureReloadRequest()
{
    hrPictureReloadRequested = 1;
}

void hrScreenRedraw()
{
    if (!hrLoadingScreenActive) {
        return;
    }
    if (hrPictureReloadRequested) {
        hrPictureFree();
        hrPictureReloadRequested = 0;
        hr.fullRedraws = hrFullRedrawCount();
        // Back to frame 0, so the picture is loaded again in frame 1 and drawn through a new set
        // of full redraws.
        hr.frame = 0;
    }
    // The exchange reads and clears in one step, so a packet that arrives after it sets the flag
    // for the next frame and is not lost.
    if (hrPlayersDirty.exchange(0) && hr.progressRegion != nullptr) {
        hr.progressRegion->status |= RS_DIRTY;
    }
    if (hrChatDirtyTake() && hr.chatRegion != nullptr) {
        hr.chatRegion->status |= RS_DIRTY;
    }
    // A full frame repaints the whole tree. Otherwise the picture on screen is kept, and its
    // region must not draw over it; only dirty regions are painted.
    if (hr.fullRedraws > 0 || hrSoftwareRenderer()) {
        regionTreeDirty(hr.root);
    } else {
        hrPictureRegionHide();
    }
    hrServiceConnection();
    std::this_thread::yield();
    regionProcessPass(hr.root);
    hrKeysToChat();
    while (hrMessageWaiting()) {
        // One message at a time: its keys are handed to Escape and the chat entry before the next
        // is dispatched and the buffer is flushed.
        if (!hrShell.messageDispatch()) {
            break;
        }
        hrEscapeCheck();
        // While the abort confirmation is open, the chat entry gets no processing here.
        if (hr.confirm == nullptr && hr.chatEntry != nullptr) {
            regionSubtreeProcess(&hr.chatEntry->region);
        }
        hrKeysToChat();
        hrServiceConnection();
        std::this_thread::yield();
    }
    // Frame 0 goes out before the picture is loaded, so the screen appears without waiting for it.
    if (hr.frame == 1) {
        hrPictureLoad();
    }
    if (hrSoftwareRenderer() || hr.fullRedraws > 0) {
        // Drawn ahead of the region list, so that bars and chat lie on top of it.
        hrPictureDraw(hr.frame);
    } else {
        // With the full redraws used up the picture stays on screen, and its data is no longer
        // needed.
        hrPictureFree();
    }
    regionRenderListDraw();
    // Only after the list is drawn, or the hidden picture would be painted in this frame.
    hrPictureRegionRestore();
    // Frame 0 has no picture yet and is not counted: with a count of 3, frames 0 to 3 are full and
    // frame 4 is the first partial one.
    if (hr.fullRedraws > 0 && hr.frame != 0) {
        --hr.fullRedraws;
    }
    ++hr.frame;
    rndFlushAndSwap();
}
