// Options screens: the renderer and screen-mode choice.  Two lists choose a
// rendering device and one of its modes; Accept in the front end carries the
// choice out, and a new renderer or mode must be confirmed within the
// countdown or the previous one comes back.  The texture pool's size is set
// beside them.
#include <GL/gl.h>

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "audio/soundevent.h"
#include "core/debug.h"
#include "core/lang.h"
#include "core/main.h"
#include "core/maingame.h"
#include "core/mainrender.h"
#include "core/task.h"
#include "ingame/mr.h"
#include "net/mg.h"
#include "platform/time.h"
#include "render/dispmode.h"
#include "render/fontreg.h"
#include "render/glc.h"
#include "render/glcap.h"
#include "render/glfont.h"
#include "render/nopal.h"
#include "render/prim.h"
#include "render/rdev.h"
#include "ui/fe.h"
#include "ui/oplocal.h"
#include "ui/region.h"
#include "ui/uiclist.h"

// Set when the confirmation box opens and cleared by either answer or by the timeout.
int32_t opCountdownActive = 0;
float opCountdownStart = 0.0f;
int32_t opChosenWidth = 640, opChosenHeight = 480, opChosenDepth = 16;

namespace {

constexpr const char* OP_LIST_FONT = "Arial_12.kff";
// Devices beyond the sixteenth are left out of the list; the limit on modes below works the same
// way.
constexpr int32_t OP_DEVICES_MAX = 16;
constexpr int32_t OP_MODES_MAX = 64;
constexpr int32_t OP_POOL_STEP = 16, OP_POOL_MIN = 16, OP_POOL_MAX = 128;
// These two replace the normal list colours for a mode the current device does not offer, so it
// stands out even when highlighted.
constexpr uint32_t OP_MODE_UNOFFERED_HIGHLIGHT = 0xFF00FF00u;
constexpr uint32_t OP_MODE_UNOFFERED = 0xFF7F7F7Fu;
constexpr uint32_t OP_POOL_UNUSED_COLOUR = 0xFF0096BFu;
// The press, enter and exit events just redraw the arrow; the release is what steps the pool.
constexpr uint32_t OP_POOL_ARROW_FILTER = RPE_ENTER | RPE_EXIT | RPE_LEFT_DOWN | RPE_LEFT_UP;

// The names are copies cut to 63 characters, while the device pointer refers into the render
// device list and is not owned here.
struct OptionsDeviceRow {
    int32_t type;
    char driverName[64];
    char displayName[64];
    RenderDevice* device;
};

struct OpMode {
    int32_t width, height, depth;
};

// Per program: the device rows (count -1 before the first build), the chosen
// and the current row, the current row's modes, the lists while their
// screen is open.
struct {
    OptionsDeviceRow rows[OP_DEVICES_MAX];
    int32_t count = -1;
    // The chosen row is the device the player wants; the current row is the one whose modes are
    // compared and listed. They can differ until the mode list is filled again.
    int32_t chosen = -1;
    int32_t current = -1;
    OpMode modes[OP_MODES_MAX];
    int32_t modeCount = -1; // -1: no mode array
    int32_t chosenMode = 0;
    // Driver name of the last Direct3D device loaded successfully. The renderer kind alone cannot
    // tell two such devices apart, so this name decides which one is running.
    char d3dName[64] = "";
    UicListWindow* renderList = nullptr;
    UicListWindow* resolutionList = nullptr;
} opVideo;

// Per change: what a revert puts back.
struct {
    int32_t vendorDriver;
    uint32_t caps, caps2;
    // Put back by the countdown's revert alone: a failed load has not changed the index yet.
    uint32_t deviceIndex;
} opUndo;

// Always terminates the copy, cuts what does not fit and turns a null text into an empty one.
void opTextCopy(char* out, size_t capacity, const char* text)
{
    std::snprintf(out, capacity, "%s", text != nullptr ? text : "");
}

// Width, height and depth must all match one entry; a null device offers nothing.
bool opModeOffered(const RenderDevice* device, int32_t width, int32_t height, int32_t depth)
{
    for (const RenderDeviceMode* mode = device != nullptr ? device->modes : nullptr; mode != nullptr;
         mode = mode->next) {
        if (mode->width == width && mode->height == height && mode->depth == depth) {
            return true;
        }
    }
    return false;
}

bool opModeOfferedByCurrent(const OpMode& mode)
{
    return opVideo.current >= 0 &&
           opModeOffered(opVideo.rows[opVideo.current].device, mode.width, mode.height, mode.depth);
}

// Compares the choice with the running mode, so accepting without a change of mode or device loads
// nothing.
bool opModeChanged()
{
    return opChosenWidth != mainScreenWidth || opChosenHeight != mainScreenHeight || opChosenDepth != mainScreenDepth;
}

int32_t opListRowHeight()
{
    const int32_t previous = glfontSelect(fontRegAcquire(OP_LIST_FONT));
    // Rows are one and a half font heights, rounded down: a height of 15 gives 22. The caller gets
    // at least 1, so a row never has zero height.
    const int32_t height = glfontHeight() * 3 / 2;
    glfontSelect(previous);
    return std::max(height, 1);
}

uint32_t opItemColour(const UicListItem* item)
{
    return (item->flags & UIC_ITEM_HIGHLIGHTED) ? feColourListSelected : feColourListStandard;
}

// The current row's modes, the chosen mode highlighted, into the list.
void opModeListFill(int32_t row)
{
    opVideo.current = row;
    // The array is refilled even when the list is not on screen. A negative row has no device and
    // leaves it empty.
    opVideo.modeCount = 0;
    opVideo.chosenMode = 0;
    const RenderDevice* device = row >= 0 ? opVideo.rows[row].device : nullptr;
    for (const RenderDeviceMode* mode = device != nullptr ? device->modes : nullptr;
         mode != nullptr && opVideo.modeCount < OP_MODES_MAX; mode = mode->next) {
        opVideo.modes[opVideo.modeCount++] = {mode->width, mode->height, mode->depth};
    }
    // Walks from the end so that the first of several equal entries wins; without a match the
    // choice stays at entry 0.
    for (int32_t i = opVideo.modeCount - 1; i >= 0; --i) {
        const OpMode& mode = opVideo.modes[i];
        if (mode.width == opChosenWidth && mode.height == opChosenHeight && mode.depth == opChosenDepth) {
            opVideo.chosenMode = i;
        }
    }
    UicListWindow* list = opVideo.resolutionList;
    if (list == nullptr) {
        return;
    }
    uicListClear(list);
    for (int32_t i = 0; i < opVideo.modeCount; ++i) {
        // Items carry the index into the mode array, not a pointer, so the draw and highlight code
        // checks it against the current count.
        uicListItemInsert(list, uintptr_t(i),
                          UIC_ITEM_SELECTABLE | (i == opVideo.chosenMode ? UIC_ITEM_HIGHLIGHTED : 0), 0);
    }
    regionTreeDirty(&list->region);
}

// The highlighted device is the chosen one; its modes fill the other list.
void opDeviceHighlightFollow(int32_t row)
{
    opVideo.chosen = row;
    // The row's draw callback comes through here on each redraw. Without this test the mode list
    // would be cleared, refilled and marked dirty every time; a count of -1 forces one fill.
    if (row != opVideo.current || opVideo.modeCount < 0) {
        opModeListFill(row);
    }
}

// The highlighted mode is the chosen one.
void opModeHighlightFollow(int32_t index)
{
    // Rejects an index left from a longer list or one used before the modes were loaded, when the
    // count is -1.
    if (index < 0 || index >= opVideo.modeCount) {
        return;
    }
    opVideo.chosenMode = index;
    opChosenWidth = opVideo.modes[index].width;
    opChosenHeight = opVideo.modes[index].height;
    opChosenDepth = opVideo.modes[index].depth;
}

// A display name cut from its end, at least one character kept, until it fits.
void opTextFit(char* text, int32_t width)
{
    // Removes one character at a time and measures again, since the width of a text depends on its
    // letters.
    for (size_t n = std::strlen(text); n > 1 && glfontWidth(text) > width; --n) {
        text[n - 1] = '\0';
    }
}

void opDeviceRowDraw(PrimRect* rect, UicListItem* item)
{
    const auto row = int32_t(item->userData);
    if (row < 0 || row >= opVideo.count) {
        return;
    }
    // Drawing also carries the selection: the highlighted row becomes the chosen device here, even
    // without a highlight event from the list.
    if (item->flags & UIC_ITEM_HIGHLIGHTED) {
        opDeviceHighlightFollow(row);
    }
    const uint32_t colour = opItemColour(item);
    const int32_t previous = glfontSelect(fontRegAcquire(OP_LIST_FONT));
    const OptionsDeviceRow& device = opVideo.rows[row];
    const char* kind = device.type == RDEV_TYPE_OPENGL ? "(GL)" : device.type == RDEV_TYPE_D3D ? "(D3D)" : "(SW)";
    // Tags are right-aligned in a column as wide as "(D3D)", so the device names all start at the
    // same x.
    const int32_t kindEnd = rect->x0 + glfontWidth("(D3D)");
    glfontPrint(kindEnd - glfontWidth(kind), rect->y0, colour, kind);
    const int32_t nameX = kindEnd + glfontWidth(" ");
    // Fitting shortens the text in place, so it works on a copy and the row keeps its full name.
    char name[64];
    opTextCopy(name, sizeof name, device.displayName);
    opTextFit(name, rect->x1 - nameX);
    glfontPrint(nameX, rect->y0, colour, name);
    glfontSelect(previous);
}

void opModeRowDraw(PrimRect* rect, UicListItem* item)
{
    const auto index = int32_t(item->userData);
    if (index < 0 || index >= opVideo.modeCount) {
        return;
    }
    const bool highlighted = (item->flags & UIC_ITEM_HIGHLIGHTED) != 0;
    if (highlighted) {
        opModeHighlightFollow(index);
    }
    const OpMode& mode = opVideo.modes[index];
    uint32_t colour = opItemColour(item);
    // Asks the device of the current row, not the running one, so the colours change with the
    // device highlighted.
    if (!opModeOfferedByCurrent(mode)) {
        colour = highlighted ? OP_MODE_UNOFFERED_HIGHLIGHT : OP_MODE_UNOFFERED;
    }
    const int32_t previous = glfontSelect(fontRegAcquire(OP_LIST_FONT));
    const int32_t centre = (rect->x0 + rect->x1) / 2;
    char text[32];
    std::snprintf(text, sizeof text, "%dx%d", mode.width, mode.height);
    // The size ends here and the depth starts one letter width further on, so both columns line up
    // in every row. With a row from x 100 to 300 the size ends at 209.
    const int32_t end = centre + 9;
    glfontPrint(end - glfontWidth(text), rect->y0, colour, text);
    std::snprintf(text, sizeof text, "%d bit", mode.depth);
    glfontPrint(end + glfontWidth("I"), rect->y0, colour, text);
    glfontSelect(previous);
}

void OP_Resolution(const char*, FibAtom* atom)
{
    auto* list = static_cast<UicListWindow*>(atom->control);
    if (atom->status & FAS_CREATING) {
        // Makes the modes count as not loaded. If the device list was built first, its fill found
        // no list to write to; the next device highlight then fills this one.
        opVideo.modeCount = -1;
        opVideo.resolutionList = list;
        uicListConfigure(list, nullptr, nullptr, 0, opModeRowDraw, opListRowHeight(), UIC_LIST_SELECTABLE);
        return;
    }
    if (atom->status & FAS_DELETING) {
        // The window goes away with its screen; a stale pointer would be used by the next fill or
        // by opListsChoiceTake.
        opVideo.resolutionList = nullptr;
        return;
    }
    if (list->lastEvent == UIC_LIST_EVENT_HIGHLIGHT && list->highlighted != nullptr) {
        opModeHighlightFollow(int32_t(list->highlighted->userData));
    }
}

void OP_Render(const char*, FibAtom* atom)
{
    auto* list = static_cast<UicListWindow*>(atom->control);
    if (atom->status & FAS_CREATING) {
        // Must come before the rows are inserted, since it sets both their number and the one to
        // highlight.
        opDeviceListBuild();
        opVideo.renderList = list;
        uicListConfigure(list, nullptr, nullptr, 0, opDeviceRowDraw, opListRowHeight(), UIC_LIST_SELECTABLE);
        for (int32_t i = 0; i < opVideo.count; ++i) {
            uicListItemInsert(list, uintptr_t(i),
                              UIC_ITEM_SELECTABLE | (i == opVideo.chosen ? UIC_ITEM_HIGHLIGHTED : 0), 0);
        }
        // Loads the modes of the chosen row; without a chosen row the index is -1 and the mode
        // list ends up empty.
        opModeListFill(opVideo.chosen);
        trNoPalResizePool(noPalMB);
        return;
    }
    if (atom->status & FAS_DELETING) {
        opVideo.renderList = nullptr;
        return;
    }
    if (list->lastEvent == UIC_LIST_EVENT_HIGHLIGHT && list->highlighted != nullptr) {
        opDeviceHighlightFollow(int32_t(list->highlighted->userData));
    }
}

// A language text with its first "%d" replaced by the number; the text is
// data and never used as a format.
void opNumberInsert(char* out, size_t capacity, const char* text, int32_t number)
{
    // Only the first mark is replaced; a text without one is copied unchanged.
    const char* mark = std::strstr(text, "%d");
    if (mark == nullptr) {
        opTextCopy(out, capacity, text);
        return;
    }
    // Prints the part before the mark, the number and the rest after the two characters of the
    // mark: "in %d seconds" with 20 becomes "in 20 seconds".
    std::snprintf(out, capacity, "%.*s%d%s", int(mark - text), text, number, mark + 2);
}

void OP_DrawCountdownBox(FibAtom*, Region* region)
{
    const int32_t previous = glfontSelect(fontRegAcquire("default.kff"));
    const int32_t line = glfontHeight();
    // Centres three lines vertically: a region from y 100 to 200 with lines of 20 starts them at
    // 120, 140 and 160.
    const int32_t top = (region->y0 + region->y1) / 2 - line * 3 / 2;
    char third[256];
    // The text names two seconds less than the countdown's length: 22 - 2 = 20.
    opNumberInsert(third, sizeof third, langStrings[strOPCountdown2], int32_t(OP_COUNTDOWN_SECONDS) - 2);
    const char* lines[3] = {langStrings[strOPCountdown0], langStrings[strOPCountdown1], third};
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t x = (region->x0 + region->x1 - glfontWidth(lines[i])) / 2;
        glfontPrint(x, top + i * line, OP_TEXT_COLOUR, lines[i]);
    }
    glfontSelect(previous);
}

// The lobby's message box with two lines.
void opMessageBox(int32_t first, int32_t second)
{
    // Static, so the text still exists after this function returns; the next message overwrites
    // it.
    static char text[512];
    std::snprintf(text, sizeof text, "%s\n%s", langStrings[first], langStrings[second]);
    mgShowMessageBox(text);
}

void opVideoFailed()
{
    opMessageBox(strOPFailed0, strOPFailed1);
    opGlcRestore();
}

void opCountdownOpen()
{
    opCountdownActive = 1;
    // The start is taken in game time, the same clock the countdown's length is given in.
    opCountdownStart = taskGameTime;
    feScreenOpen(mrGameRegion, "Countdown_Message_Box");
}

// The undo state of a change about to start.
void opUndoTake()
{
    // Taken before a load changes these values. The screen mode is not among them;
    // mainVideoModeBackup keeps that.
    opUndo.vendorDriver = mainVendorDriver;
    opUndo.caps = mainRendererCaps;
    opUndo.caps2 = mainRendererCaps2;
    opUndo.deviceIndex = mainDeviceIndex;
}

// The chosen mode and the device's flag words for the load.
void opModeAndFlagsSet(const OptionsDeviceRow& row)
{
    // The current and the requested size are set together, so the load finds no trace of the old
    // mode. The backup must already have been made.
    mainScreenWidth = mainRequestedWidth = opChosenWidth;
    mainScreenHeight = mainRequestedHeight = opChosenHeight;
    mainScreenDepth = mainRequestedDepth = opChosenDepth;
    // Reads the device without a null test: callers get here after opModeOffered found the mode,
    // which a null device cannot pass.
    mainRendererCaps = row.device->flags;
    mainRendererCaps2 = row.device->flags2;
}

void opLoadFailed()
{
    // The old flags and vendor mark go back before the mode revert, in the same order of
    // dependence as in opCountdownRevert. The caller reopens the sound output.
    mainRendererCaps = opUndo.caps;
    mainRendererCaps2 = opUndo.caps2;
    mainVendorDriver = opUndo.vendorDriver;
    mainVideoModeRevert();
    opVideoFailed();
}

void opLoadPrepare(const OptionsDeviceRow& row)
{
    // Every path after this call has to reopen the sound output, whether the load succeeds or
    // fails.
    soundEventOutputClose();
    // Has to precede opModeAndFlagsSet, which overwrites the mode being saved.
    mainVideoModeBackup();
    opGlcOff();
    opModeAndFlagsSet(row);
}

void opCountdownRevert(bool closeBox)
{
    opCountdownActive = 0;
    // False when the caller has already deleted every screen, box included; closing one more would
    // hit the screen just opened.
    if (closeBox) {
        SCREEN_Disappear(nullptr, nullptr);
    }
    soundEventOutputClose();
    opGlcOff();
    // The renderer on trial is shut down before the old values return, and the 2-D layer goes off
    // ahead of it.
    mainShutdownRenderer();
    mainVendorDriver = opUndo.vendorDriver;
    mainRendererCaps = opUndo.caps;
    mainRendererCaps2 = opUndo.caps2;
    mainVideoModeRevert();
    opGlcRestore();
    soundEventOutputReopen();
    // The load had set the index to the device on trial; restoring it makes the device list
    // highlight the previous one again.
    mainDeviceIndex = opUndo.deviceIndex;
}

void OP_Countdown_Yes(const char*, FibAtom* atom)
{
    if (atom->status & (FAS_CREATING | FAS_DELETING)) {
        return;
    }
    // Keeping the new mode needs no more than stopping the countdown; the undo values stay until
    // the next change overwrites them.
    opCountdownActive = 0;
    SCREEN_Disappear(nullptr, nullptr);
    opGlcRestore();
    const char* generic = langStrings[strGDIGenericRenderer];
    // Falls back to the English name when the language data has no text, so the comparison below
    // still has something to match.
    if (generic == LANG_NO_STRING || generic[0] == '\0') {
        generic = "GDI Generic";
    }
    const auto* renderer = reinterpret_cast<const char*>(glCapRenderer.renderer);
    // The renderer name can be null before the comparison, which ignores case. A match leaves the
    // mode in place and only informs the player.
    if (renderer != nullptr && strcasecmp(renderer, generic) == 0) {
        opMessageBox(strGDIGeneric0, strGDIGeneric1);
    }
}

void OP_Countdown_No(const char*, FibAtom* atom)
{
    if (atom->status & (FAS_CREATING | FAS_DELETING)) {
        return;
    }
    opCountdownRevert(true);
}

bool opPaletteless()
{
    return glCapRenderer.noPalette != 0;
}

void NP_Draw(FibAtom*, Region* region)
{
    const PrimRect rect{region->x0, region->y0, region->x1, region->y1};
    primRectFill2D(&rect, 0xFF000000u);
    const int32_t previous = glfontSelect(fontRegAcquire(OP_FONT));
    char text[16];
    // A renderer that uses palettes has no such pool in use and shows 0MB, whatever size is set.
    std::snprintf(text, sizeof text, "%dMB", opPaletteless() ? noPalMB : 0);
    if (opPaletteless()) {
        const int32_t x = region->x0 - 5;
        // The text starts 5 pixels left of the region, outside the area filled above, so it gets a
        // background of its own.
        const PrimRect back{x, region->y0, x + glfontWidth(text), region->y0 + glfontHeight()};
        primRectFill2D(&back, 0xFF000000u);
        glfontPrint(x, region->y0, OP_TEXT_COLOUR, text);
    } else {
        glfontPrint(region->x0, region->y0, OP_POOL_UNUSED_COLOUR, text);
    }
    glfontSelect(previous);
}

uint32_t opTexturePoolStep(Region* region, uint32_t event, int32_t step)
{
    // Acts on release, so holding the button down does not repeat the step.
    if (event == RPE_LEFT_UP && opPaletteless()) {
        // Stays within 16 to 128: a step up from 128 gives 144 and is cut back to 128, a step down
        // from 16 gives 0 and returns to 16.
        noPalMB = std::clamp(noPalMB + step, OP_POOL_MIN, OP_POOL_MAX);
        trNoPalResizePool(noPalMB);
    }
    regionTreeDirty(region);
    // The size is drawn by another region, which has to be redrawn along with the arrow.
    if (Region* display = feTopScreenRegionFind("NP_Draw")) {
        regionTreeDirty(display);
    }
    return REGION_RESULT_DIRTY;
}

uint32_t opTexturePoolIncrease(Region* region, uintptr_t, uint32_t event, uint32_t)
{
    return opTexturePoolStep(region, event, OP_POOL_STEP);
}

uint32_t opTexturePoolDecrease(Region* region, uintptr_t, uint32_t event, uint32_t)
{
    return opTexturePoolStep(region, event, -OP_POOL_STEP);
}

// A spin arrow filling the region: up for the increase, down for the decrease.
void opSpinArrowDraw(Region* region, bool up)
{
    const int32_t middle = (region->x0 + region->x1) / 2;
    // The minus 1 keeps the corners within the region's last column and row.
    const PrimTriangle arrow =
        up ? PrimTriangle{region->x0, region->y1 - 1, region->x1 - 1, region->y1 - 1, middle, region->y0}
           : PrimTriangle{region->x0, region->y0, region->x1 - 1, region->y0, middle, region->y1 - 1};
    primTriangleFill2D(&arrow, OP_TEXT_COLOUR);
}

// Built, an arrow takes the mouse and, unless the atom starts disabled,
// steps the pool.
template <bool Up>
void opTexturePoolArrowCreate(const char*, FibAtom* atom)
{
    if (!(atom->status & FAS_CREATING) || atom->region == nullptr) {
        return;
    }
    regionFilterSet(atom->region, OP_POOL_ARROW_FILTER);
    // A disabled atom gets no process function, so its arrow is still drawn but clicking it
    // changes nothing.
    if (!(atom->flags & FAF_DISABLED)) {
        regionProcessFnSet(atom->region, Up ? opTexturePoolIncrease : opTexturePoolDecrease);
    }
}

template <bool Up>
void opTexturePoolArrow(FibAtom*, Region* region)
{
    opSpinArrowDraw(region, Up);
}

} // namespace

bool opDeviceListExists()
{
    // A list that was built but holds no device counts as existing; -1 alone means it was not
    // built.
    return opVideo.count >= 0;
}

void opDeviceListBuild()
{
    opVideo.count = 0;
    // Stays -1 when no device matches the running renderer, and opVideoModeApply then does
    // nothing.
    opVideo.chosen = -1;
    for (RenderDevice* device = rdevListGet(); device != nullptr && opVideo.count < OP_DEVICES_MAX;
         device = device->next) {
        OptionsDeviceRow& row = opVideo.rows[opVideo.count++];
        row.type = device->type;
        opTextCopy(row.driverName, sizeof row.driverName, device->driverName);
        opTextCopy(row.displayName, sizeof row.displayName, device->displayName);
        row.device = device;
    }
    const int32_t running = mainRendererKindGet();
    for (int32_t i = 0; i < opVideo.count; ++i) {
        const OptionsDeviceRow& row = opVideo.rows[i];
        const bool gl = row.type == RDEV_TYPE_OPENGL;
        const bool d3d = row.type == RDEV_TYPE_D3D;
        // Without a known index the row is guessed from the running renderer. The loop goes on
        // after a match, so the last fitting row wins.
        if ((running == GLCAP_RENDERER_OPENGL && gl) ||
            (running == GLCAP_RENDERER_D3D && d3d && std::strcmp(row.driverName, opVideo.d3dName) == 0) ||
            (running == GLCAP_RENDERER_SOFTWARE && !gl && !d3d)) {
            opVideo.chosen = i;
        }
    }
    // A known index beats the match by kind: with OpenGL devices in rows 0 and 2 the loop picks 2,
    // but index 0 brings back row 0. The wide type keeps the unsigned index from being compared as
    // a negative number.
    if (mainDeviceIndex != 0xFFFFFFFFu && int64_t(mainDeviceIndex) < opVideo.count) {
        opVideo.chosen = int32_t(mainDeviceIndex);
        opVideo.current = opVideo.chosen;
    }
}

void opDeviceChosenIsCurrent()
{
    opVideo.current = opVideo.chosen;
}

void opListsChoiceTake()
{
    // The device goes first because the mode's index refers to the array its row fills. A closed
    // list leaves the earlier choice alone.
    if (opVideo.renderList != nullptr && opVideo.renderList->highlighted != nullptr) {
        opDeviceHighlightFollow(int32_t(opVideo.renderList->highlighted->userData));
    }
    if (opVideo.resolutionList != nullptr && opVideo.resolutionList->highlighted != nullptr) {
        opModeHighlightFollow(int32_t(opVideo.resolutionList->highlighted->userData));
    }
}

void opVideoModeApply()
{
    if (!opDeviceListExists() || opVideo.chosen < 0 || opVideo.chosen >= opVideo.count) {
        return;
    }
    // Must run before opLoadPrepare and the vendor mark change what it records.
    opUndoTake();
    // Stays set for the whole switch and is cleared at the end, whether or not anything was
    // loaded.
    dispModeChanging = 1;
    const OptionsDeviceRow& row = opVideo.rows[opVideo.chosen];
    const int32_t running = mainRendererKindGet();
    debugPrintf("\nopVideoModeApply: %s at %dx%dx%d, running %d at %dx%dx%d", row.displayName, opChosenWidth,
                opChosenHeight, opChosenDepth, int(running), mainScreenWidth, mainScreenHeight, mainScreenDepth);
    // A mode the device lacks skips the load in all three branches, without a message or a
    // countdown.
    const bool offered = opModeOffered(row.device, opChosenWidth, opChosenHeight, opChosenDepth);
    if (row.type == RDEV_TYPE_D3D) {
        const bool same =
            running == GLCAP_RENDERER_D3D && !opModeChanged() && std::strcmp(row.driverName, opVideo.d3dName) == 0;
        if (!same && offered) {
            opLoadPrepare(row);
            if (mainMrxDeviceLoad("d3d", row.driverName)) {
                // Recorded after success only, so a failed load does not make this device look
                // like the running one.
                opTextCopy(opVideo.d3dName, sizeof opVideo.d3dName, row.driverName);
                mainDeviceIndex = uint32_t(opVideo.chosen);
                opCountdownOpen();
            } else {
                opLoadFailed();
            }
            // Runs after success and failure alike, since opLoadPrepare closed the output.
            soundEventOutputReopen();
            opGlcRestore();
        }
    } else if (row.type == RDEV_TYPE_OPENGL) {
        // OpenGL devices are told apart by their row index, where the Direct3D branch compares
        // driver names.
        const bool change =
            running != GLCAP_RENDERER_OPENGL || opModeChanged() || uint32_t(opVideo.chosen) != mainDeviceIndex;
        if (change && offered) {
            opLoadPrepare(row);
            mainVendorDriver = strcasecmp(row.displayName, "3dfx OpenGL") == 0 ? 1 : 0;
            if (mainOpenGLLoad(0)) {
                mainDeviceIndex = uint32_t(opVideo.chosen);
                opCountdownOpen();
            } else {
                opLoadFailed();
            }
            mainVendorDriver = 0;
            soundEventOutputReopen();
            platSleepMs(20);
            opGlcRestore();
        }
    } else {
        // Software rows are not told apart: while that renderer runs, only another mode counts as
        // a change.
        const bool change = running != GLCAP_RENDERER_SOFTWARE || opModeChanged();
        if (change && offered) {
            opLoadPrepare(row);
            if (mainMrxDeviceLoad("sw", "")) {
                mainDeviceIndex = uint32_t(opVideo.chosen);
                opCountdownOpen();
            } else {
                opLoadFailed();
            }
            soundEventOutputReopen();
            opGlcRestore();
        }
    }
    dispModeChanging = 0;
}

void opMainScreenReopen()
{
    // Deleting every screen takes the confirmation box along, which is why the revert is told not
    // to close it.
    feScreensDeleteAll();
    feScreenOpen(mrGameRegion, "Main_game_screen");
    opCountdownRevert(false);
}

void opGlcRestore()
{
    // The in-house software renderer runs without the layer; the topmost setting below is put back
    // in either case.
    if (!(glCapMrx.inHouse && glCapRenderer.type == GLCAP_RENDERER_SOFTWARE)) {
        glcSwitch(1);
    }
    mainWindowTopmostSet(mainFullscreen);
}

void opGlcOff()
{
    // The test makes a repeated call harmless, so each path can switch the layer off without
    // knowing its state.
    if (glcIsOn()) {
        glcSwitch(0);
    }
}

void opVideoCallbacksRegister()
{
    feCallbackRegister("OP_Resolution", OP_Resolution);
    feCallbackRegister("OP_Render", OP_Render);
    feCallbackRegister("OP_Countdown_Yes", OP_Countdown_Yes);
    feCallbackRegister("OP_Countdown_No", OP_Countdown_No);
    feDrawCallbackRegister("OP_DrawCountdownBox", OP_DrawCountdownBox);
    feDrawCallbackRegister("NP_Draw", NP_Draw);
    // Each arrow name is registered twice: here for its creation, and below for drawing its
    // region.
    feCallbackRegister("NP_Increase", opTexturePoolArrowCreate<true>);
    feCallbackRegister("NP_Decrease", opTexturePoolArrowCreate<false>);
    feDrawCallbackRegister("NP_Increase", opTexturePoolArrow<true>);
    feDrawCallbackRegister("NP_Decrease", opTexturePoolArrow<false>);
}
