// A credits page: the background with its picture, the links with their two
// pictures, the keys, and the fades that the page's first link draws.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/debug.h"
#include "core/file.h"
#include "core/kbd.h"
#include "core/main.h"
#include "core/mainoptions.h"
#include "core/mem.h"
#include "render/color.h"
#include "render/gldll.h"
#include "render/lif.h"
#include "render/prim.h"
#include "render/tr.h"
#include "ui/credlocal.h"
#include "ui/fe.h"

namespace {

// Builds, draws and feeds input to one credits page. The script's links become child regions of
// the background, and credPageFinish marks the first one as the drawer of the fades. A click, a
// key or the time-out starts a fade through credLinkFollow; the drawer advances it each frame, and
// when it has run out credFollowedArrive opens the next script, closes the program or ends the
// credits. That last step can free the very region being drawn, so the drawing code touches
// nothing of the page afterwards.
constexpr uint32_t CRED_LINK_EVENTS = RPE_ENTER | RPE_EXIT | RPE_ENTER_LEFT_HELD | RPE_EXIT_LEFT_HELD | RPE_LEFT_DOWN;
constexpr uint32_t CRED_BACKGROUND_EVENTS = RPE_ENTER | RPE_BUTTON_BITS;
// Id of the key regions among the background's children. They are not CredLinks, so loops over the
// children must skip them before casting.
constexpr uintptr_t CRED_KEY_CATCHER = uintptr_t(-1);
constexpr float CRED_KEY_FADE_SECONDS = 0.5f;
constexpr float CRED_TIMEOUT_AT_ONCE = 1e-6f;
constexpr uint8_t CRED_KEY_ESCAPE = 27;
constexpr uint8_t CRED_KEY_SPACE = 32;
constexpr uint8_t CRED_KEY_RETURN = 13;

// The fade's alpha (0-255, beyond while it runs out) and its value in the
// previous frame.
int32_t credFadeAlpha = 0;
// The end of a fade is judged by this value, so the fully faded frame is drawn once before the
// page changes.
int32_t credFadePrevious = 0;

uint32_t credLinkKind(const Region* region)
{
    // Masks off the fader mark: an id of 0x83 is still kind 3, a game link.
    return uint32_t(region->id) & CRED_LINK_KIND_MASK;
}

bool credIsLink(const Region* region)
{
    return region->id != CRED_KEY_CATCHER;
}

PrimRect credRect(const Region* region)
{
    return {region->x0, region->y0, region->x1, region->y1};
}

// The fade's share of its time so far.
float credFadeShare()
{
    // Not clamped, so it passes 1 once the time is up; the fades count on that to notice their
    // end.
    return float((credNow() - credFadeStart) / double(credFadeTime));
}

// The page's link reached by a fade out: acts by its kind.  The link's
// region may be freed here, so everything needed is copied first.
void credFollowedArrive()
{
    CredLink* link = credFollowed;
    // Cleared before acting, since the cases below may free the link or build a new page.
    credFollowed = nullptr;
    if (link == nullptr) {
        return;
    }
    char target[CRED_TEXT_CAPACITY];
    std::memcpy(target, link->target, sizeof target);
    const PrimRect page = credRect(credBaseRegion);
    switch (credLinkKind(&link->region)) {
    case CRED_LINK_SCREEN: {
        // A cross-fade's picture becomes the next page's: it is not read again.
        CredImage* kept = credPendingImage;
        // Taken out of the global first, because credRegionsFree would release the picture along
        // with the page. It is put back before the script runs, where the Image keyword picks it
        // up.
        credPendingImage = nullptr;
        credRegionsFree();
        credPendingImage = kept;
        credScriptRun(target);
        break;
    }
    case CRED_LINK_EXIT:
        credFadeState = CRED_FADE_NONE;
        mainWebPageOpen(target);
        mainCloseRequest();
        break;
    case CRED_LINK_GAME:
        // Frees the regions, which is why the page rectangle was copied beforehand for the black
        // fill.
        credEnd();
        feFullRedrawRequest = 1;
        primRectFill2D(&page, colorRGBA(0, 0, 0));
        kbdStateClearAll();
        credGameReturn();
        break;
    default:
        break;
    }
}

// The fade drawer's part of its drawing.
void credFadeDraw(const PrimRect& page)
{
    const float share = credFadeShare();
    if (credFadeState == CRED_FADE_IN) {
        // Falls from 255 to below 0: halfway through it is 127, and at 1.2 times the fade time it
        // is -51. The next frame then sees a negative previous value and ends the fade.
        credFadeAlpha = int32_t(255.0f - share * 255.0f);
        if (credFadePrevious < 0) {
            credFadeState = CRED_FADE_NONE;
        } else {
            primRectFillTranslucent2D(&page, colorRGBA(0, 0, 0, uint32_t(std::max(credFadeAlpha, 0))));
            regionTreeDirty(credBaseRegion);
        }
    } else if (credFadeState == CRED_FADE_OUT || credFadeState == CRED_FADE_CROSS) {
        // Rises from 0 to 255 and beyond, so the alpha is capped before it goes into a colour
        // byte.
        credFadeAlpha = int32_t(share * 255.0f);
        const uint32_t alpha = uint32_t(std::min(credFadeAlpha, 255));
        if (credFadeState == CRED_FADE_CROSS && credPendingImage != nullptr) {
            glDll.glEnable(GL_BLEND);
            credImageDraw(credPendingImage, colorRGBA(255, 255, 255, alpha));
            glDll.glDisable(GL_BLEND);
        } else {
            primRectFillTranslucent2D(&page, colorRGBA(0, 0, 0, alpha));
        }
        // Marks the whole page for redraw, so the fade gets its next frame even when nothing else
        // changes.
        regionTreeDirty(credBaseRegion);
        if (credFadePrevious >= 255) {
            credFollowedArrive();
            // Leaves without storing the previous alpha: a new page has already set its own in
            // credPageFinish, and overwriting it would break that page's fade in.
            return;
        }
    }
    credFadePrevious = credFadeAlpha;
}

void credLinkDraw(Region* region)
{
    CredLink* link = reinterpret_cast<CredLink*>(region);
    const PrimRect rect = credRect(region);
    // The texture handles start at -1 and are passed by address, so that the bind can fill them
    // in.
    if (region->status & RS_MOUSE_INSIDE) {
        trLifPictureBind(link->pictureA, &link->textureA);
    } else {
        trLifPictureBind(link->pictureB, &link->textureB);
    }
    primRectTextured2D(&rect);
    // Stays last in the function, because the fade may free this region.
    if (region->id & CRED_LINK_FADER) {
        credFadeDraw(credRect(credBaseRegion));
    }
}

uint32_t credLinkProcess(Region* region, uintptr_t, uint32_t event, uint32_t)
{
    CredLink* link = reinterpret_cast<CredLink*>(region);
    // Clicks count only while no fade runs, so a second click cannot redirect or restart one under
    // way.
    if (event == RPE_LEFT_DOWN && credFadeState == CRED_FADE_NONE) {
        const uint32_t kind = credLinkKind(region);
        // A web link acts at once and the page stays up; with the time-out cancelled it then waits
        // for the viewer.
        if (kind == CRED_LINK_WEB) {
            mainWebPageOpen(link->target);
            credTimeout = 0.0f;
        } else {
            credLinkFollow(link, false);
            regionTreeDirty(credBaseRegion);
            if (kind == CRED_LINK_SCREEN) {
                credTimeout = 0.0f;
            }
        }
    }
    // Returned for every event, so that entering and leaving swaps the link's picture.
    return REGION_RESULT_DIRTY;
}

void credBackgroundDraw(Region*)
{
    // Black shows wherever the picture does not reach, such as the borders and the remainder
    // beyond the whole tiles.
    glDll.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glDll.glClear(GL_COLOR_BUFFER_BIT);
    credImageDraw(credCurrentImage, colorRGBA(255, 255, 255));
}

uint32_t credBackgroundProcess(Region*, uintptr_t, uint32_t event, uint32_t)
{
    if (event == RPE_LEFT_UP && (credFlags & CRED_FLAG_KEYS)) {
        credTimeout = 0.0f;
    } else if (event == RPE_KEY_DOWN) {
        if (credFadeState != CRED_FADE_NONE) {
            // Makes a running fade end half a second from now. One second into a two-second fade
            // the time becomes 1.5, and the share jumps from 0.5 to about 0.67.
            credFadeTime = float(credNow() - credFadeStart) + CRED_KEY_FADE_SECONDS;
        } else {
            credFadeTime = CRED_KEY_FADE_SECONDS;
            // Expires at the next look: the time since the script's start,
            // rounded down (a float may round it up), and never 0, which is none.
            const double since = credNow() - credScriptStart;
            float timeout = float(since);
            if (double(timeout) > since) {
                timeout = std::nextafter(timeout, 0.0f);
            }
            credTimeout = std::max(timeout, CRED_TIMEOUT_AT_ONCE);
            // Without the flag a key leaves the credits, whatever the script named as its time-out
            // target.
            if (!(credFlags & CRED_FLAG_KEYS)) {
                std::snprintf(credTimeoutTarget, sizeof credTimeoutTarget, "gameon");
            }
        }
    }
    return 0;
}

LifHeader* credLinkPictureLoad(const char* name)
{
    char path[FILE_NAME_CAPACITY];
    credPicturePath(name, path, sizeof path);
    return trLifLoad(path, 0);
}

} // namespace

bool credLinkAdd(uint32_t kind, char* value)
{
    int32_t x = 0, y = 0;
    char nameA[CRED_TEXT_CAPACITY], nameB[CRED_TEXT_CAPACITY];
    char target[CRED_TEXT_CAPACITY] = "";
    // The first four fields are required, the target is not. Checked before the pictures are
    // loaded, so a refused line leaves nothing to release.
    if (std::sscanf(value, "%d %d %255s %255s %255s", &x, &y, nameA, nameB, target) < 4 ||
        credBackgroundRegion == nullptr) {
        return false;
    }
    LifHeader* pictureA = credLinkPictureLoad(nameA);
    LifHeader* pictureB = credLinkPictureLoad(nameB);
    // Script positions count from the corner of the centred layout: x 100 on a screen 1024 wide
    // lands at 292.
    const int32_t left = x + (mainScreenWidth - CRED_LAYOUT_WIDTH) / 2;
    const int32_t top = y + (mainScreenHeight - CRED_LAYOUT_HEIGHT) / 2;
    // The link's size is that of picture A, and picture B is drawn into the same rectangle. The
    // extra bytes hold the CredLink fields after its leading Region, which makes the casts between
    // the two valid.
    Region* region = regionChildCreate(credBackgroundRegion, kind, left, top, pictureA->width, pictureA->height,
                                       sizeof(CredLink) - sizeof(Region), CRED_LINK_EVENTS);
    CredLink* link = reinterpret_cast<CredLink*>(region);
    link->pictureA = pictureA;
    link->pictureB = pictureB;
    link->textureA = -1;
    link->textureB = -1;
    std::memcpy(link->target, target, sizeof target);
    regionProcessFnSet(region, credLinkProcess);
    regionDrawFnSet(region, credLinkDraw);
    return true;
}

void credLinkFollow(CredLink* link, bool cross)
{
    credFadeState = cross ? CRED_FADE_CROSS : CRED_FADE_OUT;
    // Both values restart at 0; a leftover 255 from an earlier fade would count as arrived on the
    // first frame.
    credFadeAlpha = 0;
    credFadePrevious = 0;
    credFadeStart = credNow();
    credFollowed = link;
}

void credPageRegionsSet()
{
    regionFilterSet(credBackgroundRegion, CRED_BACKGROUND_EVENTS);
    regionProcessFnSet(credBackgroundRegion, credBackgroundProcess);
    regionDrawFnSet(credBackgroundRegion, credBackgroundDraw);
}

void credPageFinish()
{
    // Read before the key catchers are added, since they become children of the background as well
    // and could be mistaken for a link.
    Region* first = credBackgroundRegion->child;
    if (first == nullptr) {
        // Without a link nothing could fade the page or leave it.
        debugWarningPrintf(__FILE__, __LINE__, "credits: a page without a link; back to the game.");
        credEnd();
        credGameReturn();
        return;
    }
    // Added to the id without disturbing the kind in the low bits.
    first->id |= CRED_LINK_FADER;
    const uint8_t keys[] = {CRED_KEY_ESCAPE, CRED_KEY_SPACE, CRED_KEY_RETURN};
    // The keys are taken from the front of the array, so without the flag only Escape is caught.
    const int count = (credFlags & CRED_FLAG_KEYS) ? 3 : 1;
    for (int i = 0; i < count; ++i) {
        regionKeyCatcherCreate(credBackgroundRegion, CRED_KEY_CATCHER, RPE_KEY_DOWN, credBackgroundProcess, 1,
                               &keys[i]);
    }
    // A fade in starts from black, whatever the credits shown before in this
    // run left behind (a page that stood when they ended leaves it below 0,
    // which would count this fade as run out at its first frame).
    credFadeAlpha = credFadeState == CRED_FADE_IN ? 255 : std::min(credFadeAlpha, 255);
    credFadePrevious = credFadeAlpha;
}

void credLinksFree()
{
    // Needs a live background region. Only the pictures and textures go here, and the link
    // pointers stay set, so the regions have to be deleted right after.
    for (Region* child = credBackgroundRegion->child; child != nullptr; child = child->next) {
        if (!credIsLink(child)) {
            continue;
        }
        CredLink* link = reinterpret_cast<CredLink*>(child);
        memRelease(link->pictureA);
        memRelease(link->pictureB);
        // A picture that was never shown still has -1 and no texture to delete.
        if (link->textureA >= 0) {
            trRGBTextureDelete(link->textureA);
        }
        if (link->textureB >= 0) {
            trRGBTextureDelete(link->textureB);
        }
    }
}
