// The credits' run: start and end, a script read into a page, and the task
// that follows the time-out and draws each frame.
#include "ui/cred.h"

#include <cstdio>
#include <cstring>

#include "audio/music.h"
#include "audio/soundevent.h"
#include "core/debug.h"
#include "core/main.h"
#include "core/mem.h"
#include "core/tweak.h"
#include "platform/time.h"
#include "render/glc.h"
#include "render/rnd.h"
#include "ui/credlocal.h"
#include "ui/fe.h"
#include "ui/mouse.h"

// Runs the credits from start to end as a task that takes the render task's place. credStart
// launches the task, and credScriptRun builds a page by passing each script line to a keyword
// reader. Every frame the task checks the time-out, which may start a fade towards a link, and
// then draws the regions; the page's fade drawer acts on the link once the fade has run out.
// credEnd restores what credStart switched off, and credGameReturn lets the task finish its
// current frame and stop.
uint32_t credFlags = 0;
char credFolder[CRED_TEXT_CAPACITY] = "";
int32_t credFadeState = CRED_FADE_NONE;
float credFadeTime = 0.5f;
float credTimeout = 0.0f;
char credTimeoutTarget[CRED_TEXT_CAPACITY] = "";
int32_t credMouseOn = 1;
CredImage* credCurrentImage = nullptr;
CredImage* credPendingImage = nullptr;
int32_t credRunning = 0;

Region* credBaseRegion = nullptr;
Region* credBackgroundRegion = nullptr;
// The time-out is measured from this moment, the fades from credFadeStart, so restarting a fade
// does not move the time-out.
double credScriptStart = 0.0;
double credFadeStart = 0.0;
CredLink* credFollowed = nullptr;

namespace {

constexpr float CRED_FADE_SECONDS = 0.5f;

TaskHandle credTaskHandle = -1;
// Remembers whether the layer was on before the credits, so that credEnd switches it back on only
// in that case.
int32_t credLayerWasOn = 0;
// Set by a game link's end, inside the task's own frame: the task ends after it.
int32_t credTaskEnding = 0;

// --- the script's keywords ---------------------------------------------------

void credReadImage(const char*, char* value, void*, size_t)
{
    // After a cross-fade the pending picture is already on the screen, so it becomes the current
    // one and the name in the script is not loaded. Within one script, Image therefore has to come
    // before CrossFadeLink, or it would take that line's picture.
    if (credPendingImage != nullptr) {
        credImageFree(credCurrentImage);
        credCurrentImage = credPendingImage;
        credPendingImage = nullptr;
        return;
    }
    credImageFree(credCurrentImage);
    credCurrentImage = credImageLoad(value);
}

void credReadCrossFade(const char*, char* value, void*, size_t)
{
    float seconds = 0.0f;
    char name[CRED_TEXT_CAPACITY];
    // The limit of 255 leaves room for the terminator in a buffer of 256. Nothing is changed
    // unless both fields are read.
    if (std::sscanf(value, "%f %255s", &seconds, name) != 2) {
        debugWarningPrintf(__FILE__, __LINE__, "credits: CrossFadeLink needs seconds and a picture: \"%s\".", value);
        return;
    }
    credFadeTime = seconds;
    credImageFree(credPendingImage);
    credPendingImage = credImageLoad(name);
}

// In a link's value "https:" is followed by '/' (the script writes another
// character there, since "//" starts a comment), and commas are blanks.
void credLinkValueFix(char* value)
{
    // Index 6 is the character right after the six of "https:"; the test for the terminator keeps
    // a value that ends there unchanged.
    if (char* scheme = std::strstr(value, "https:"); scheme != nullptr && scheme[6] != '\0') {
        scheme[6] = '/';
    }
    // Blanks are what the scanning in credLinkAdd splits on: "10,20,a.lif,b.lif" becomes "10 20
    // a.lif b.lif". A comma inside a name splits it as well.
    for (char* c = value; *c != '\0'; ++c) {
        if (*c == ',') {
            *c = ' ';
        }
    }
}

// The link kind is a template argument, which gives each keyword its own function of the reader
// signature used by the table.
template <uint32_t Kind>
void credReadLink(const char*, char* value, void*, size_t)
{
    credLinkValueFix(value);
    if (!credLinkAdd(Kind, value)) {
        debugWarningPrintf(__FILE__, __LINE__, "credits: a link needs x, y and two pictures: \"%s\".", value);
    }
}

void credReadTimeOut(const char*, char* value, void*, size_t)
{
    float seconds = 0.0f;
    char target[CRED_TEXT_CAPACITY] = "";
    // The target may be left out; the buffer starts zeroed, so the copy below then stores an empty
    // target.
    if (std::sscanf(value, "%f %255s", &seconds, target) < 1) {
        debugWarningPrintf(__FILE__, __LINE__, "credits: TimeOut needs seconds and a target: \"%s\".", value);
        return;
    }
    credTimeout = seconds;
    std::memcpy(credTimeoutTarget, target, sizeof target);
}

const TweakEntry CRED_KEYWORDS[] = {
    {"Image", credReadImage, nullptr, 0},
    {"CrossFadeLink", credReadCrossFade, nullptr, 0},
    {"ScreenLink", credReadLink<CRED_LINK_SCREEN>, nullptr, 0},
    {"WebLink", credReadLink<CRED_LINK_WEB>, nullptr, 0},
    {"ExitLink", credReadLink<CRED_LINK_EXIT>, nullptr, 0},
    {"GameLink", credReadLink<CRED_LINK_GAME>, nullptr, 0},
    {"TimeOut", credReadTimeOut, nullptr, 0},
    tweakEntry("Mouse", tweakReadBool, credMouseOn),
    {nullptr, nullptr, nullptr, 0},
};

// --- the time-out --------------------------------------------------------------

// Every link of the kind starts its fade out.
void credLinksOfKindFollow(uint32_t kind)
{
    // Each follow replaces credFollowed, so with several links of the kind the last one in the
    // list is acted on. Key catchers are children too, but carry the id -1 and are no CredLink.
    for (Region* child = credBackgroundRegion->child; child != nullptr; child = child->next) {
        if (child->id != uintptr_t(-1) && (child->id & CRED_LINK_KIND_MASK) == kind) {
            credLinkFollow(reinterpret_cast<CredLink*>(child), false);
        }
    }
}

void credTimeoutCheck()
{
    // A time-out of 5 with a script started at second 100 does nothing before second 105.
    if (credTimeout == 0.0f || credBackgroundRegion == nullptr || credNow() < credScriptStart + credTimeout) {
        return;
    }
    if (std::strcmp(credTimeoutTarget, "exit") == 0) {
        credLinksOfKindFollow(CRED_LINK_EXIT);
        soundEventTrackBegin(0);
    } else if (std::strcmp(credTimeoutTarget, "gameon") == 0) {
        credLinksOfKindFollow(CRED_LINK_GAME);
        if (credFlags & CRED_FLAG_MUSIC_FADE) {
            soundEventTrackFadeOut(credFadeTime);
            soundEventTrackBegin(0);
        }
    } else {
        // Any other target names a link by its target text. The first match is followed, with a
        // cross-fade when a pending picture is loaded.
        for (Region* child = credBackgroundRegion->child; child != nullptr; child = child->next) {
            if (child->id != uintptr_t(-1) &&
                std::strcmp(reinterpret_cast<CredLink*>(child)->target, credTimeoutTarget) == 0) {
                credLinkFollow(reinterpret_cast<CredLink*>(child), credPendingImage != nullptr);
                break;
            }
        }
    }
    // Cleared so that the time-out fires once, even when no link matched.
    credTimeout = 0.0f;
}

void credFrameDraw()
{
    // With a partial redraw the old cursor's pixels must be put back before the regions draw, and
    // the new background saved before the cursor goes on top. A full redraw paints over
    // everything, so the saved pixels are dropped.
    const bool dirtyOnly = feRedrawDirtyOnly() != 0;
    if (dirtyOnly) {
        mouseCursorUnderRestore();
    } else {
        mouseCursorUnderForget();
    }
    regionRenderListDraw();
    soundEventWorldTick();
    if (dirtyOnly) {
        mouseCursorUnderSave();
    }
    if (credMouseOn) {
        mouseCursorDraw();
    }
    // The flag skips the swap for one frame and is then cleared.
    if (feStackEmptied) {
        feStackEmptied = 0;
    } else {
        rndFlushAndSwap();
    }
}

} // namespace

double credNow()
{
    return double(platCounterRead()) / double(platCounterFrequency());
}

void credStart(const char* folder, uint32_t flags)
{
    credFlags = flags;
    credLayerWasOn = glcIsOn();
    if (credLayerWasOn) {
        glcSwitch(0);
    }
    credFadeTime = CRED_FADE_SECONDS;
    // Set to null without freeing, so an earlier run must have ended through credEnd, which
    // releases both pictures.
    credCurrentImage = nullptr;
    credPendingImage = nullptr;
    std::snprintf(credFolder, sizeof credFolder, "%s", folder);
    // Counts as a finished fade out, which makes the first credScriptRun open its page with a fade
    // in.
    credFadeState = CRED_FADE_OUT;
    credTaskEnding = 0;
    credRunning = 1;
    taskSuspend(MAIN_RENDER_TASK_SLOT);
    credTaskHandle = taskLaunch(credTask, 1.0f, TASK_EVERY_CALL);
}

void credScriptRun(const char* scriptName)
{
    // Centres the layout: a 1024 x 768 screen gives 192 and 144. The previous page must already be
    // freed, since the region pointers are overwritten below.
    const int32_t x = (mainScreenWidth - CRED_LAYOUT_WIDTH) / 2;
    const int32_t y = (mainScreenHeight - CRED_LAYOUT_HEIGHT) / 2;
    credBaseRegion = regionChildCreate(nullptr, 0, x, y, CRED_LAYOUT_WIDTH, CRED_LAYOUT_HEIGHT, 0, RPF_MODAL);
    regionRaise(credBaseRegion);
    credBackgroundRegion = regionChildCreate(credBaseRegion, 0, x, y, CRED_LAYOUT_WIDTH, CRED_LAYOUT_HEIGHT, 0,
                                             RPE_ENTER | RPE_BUTTON_BITS);
    credPageRegionsSet();
    // A page left through black fades in from black. After a cross-fade the state becomes none,
    // because the new picture is already fully visible.
    credFadeState = credFadeState == CRED_FADE_OUT ? CRED_FADE_IN : CRED_FADE_NONE;
    credScriptStart = credNow();
    // The defaults come before the load, so that the script's own keywords can replace them and
    // nothing carries over from the last page.
    credTimeout = 0.0f;
    credMouseOn = 1;
    credFadeTime = CRED_FADE_SECONDS;
    tweakFileLoad(credFolder, scriptName, CRED_KEYWORDS);
    credPageFinish();
    // Taken after the pictures are loaded, so that loading time does not use up the fade. The
    // time-out, by contrast, runs from before the load.
    credFadeStart = credNow();
    if (credMouseOn) {
        mouseInputEnable();
    } else {
        mouseInputDisable();
    }
    mainWindowTopmostSet(mainFullscreen);
}

void credEnd()
{
    // Does not stop the credits task: callers follow up with credGameReturn.
    credFolder[0] = '\0';
    taskContinue(MAIN_RENDER_TASK_SLOT);
    credRegionsFree();
    mouseInputEnable();
    if (credLayerWasOn) {
        glcSwitch(1);
    }
    credRunning = 0;
}

void credGameReturn()
{
    credTaskEnding = 1;
}

void credTask()
{
    // Gives control back at once, so the caller can run the first script before a frame is drawn.
    taskYield();
    for (;;) {
        credTimeoutCheck();
        credFrameDraw();
        // Looked at after the frame, because the flag is raised while that frame is being drawn.
        if (credTaskEnding) {
            credTaskEnding = 0;
            credTaskHandle = -1;
            taskExit();
        }
        taskYield();
    }
}

void credRegionsFree()
{
    if (credBaseRegion != nullptr) {
        // The links are found by walking the region tree, so their pictures have to be released
        // before the regions are deleted.
        credLinksFree();
        regionDelete(credBaseRegion);
    }
    credBaseRegion = nullptr;
    credBackgroundRegion = nullptr;
    // Pointed into the regions just deleted.
    credFollowed = nullptr;
    credImageFree(credCurrentImage);
    credImageFree(credPendingImage);
    credCurrentImage = nullptr;
    credPendingImage = nullptr;
}
