// Mouse: the pointer, the clip rectangle, the cursor modes and pictures, the
// hint line and the pending second click.
#include "ui/mouse.h"

#include <cstdio>
#include <cstring>

#include "core/calllog.h"
#include "core/debug.h"
#include "core/file.h"
#include "core/kbd.h"
#include "core/lang.h"
#include "core/main.h"
#include "core/maingame.h"
#include "core/mem.h"
#include "core/tweakfiles.h"
#include "ingame/io.h"
#include "ingame/mr.h"
#include "net/netcmd.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "platform/window.h"
#include "render/glcap.h"
#include "render/glc.h"
#include "render/gldll.h"
#include "render/glfont.h"
#include "render/fontreg.h"
#include "render/lif.h"
#include "render/rndstate.h"
#include "render/tr.h"
#include "script/nis.h"
#include "script/sp.h"
#include "script/tut.h"
#include "shiptypes/dddfrigate.h"
#include "shiptypes/gravwell.h"
#include "ui/fe.h"
#include "ui/kb.h"
#include "ui/region.h"
#include "universe/shipstatics.h"
#include "universe/type.h"
#include "universe/demo.h"
#include "universe/univ.h"
#include "universe/univtick.h"

// Follows the pointer, decides which cursor mode fits the selection, the hovered object and the
// held keys, and draws the cursor and the hint line. The hover variables feed mouseContextAnalyse,
// whose bits and suggestion mouseCursorModeChoose weighs against the keys; mouseCursorDraw shows
// the result and then resets the hover kind, so analysis and hint have to come before it in a
// frame. A save-under keeps the pixels beneath the cursor, so that a frame which redraws little
// can take the cursor away or leave it standing. A first click on a special cursor stores the
// selection in mousePendingSelection, and mouseDoubleClickHandle turns that copy into an order.
int32_t mouseInputDisabled = 0;
int32_t mouseCursorX = 0;
int32_t mouseCursorY = 0;
uint16_t mouseDemoWord = 0;
int32_t mouseCurrentMode = MOUSE_NORMAL;
uint32_t mouseModeFlags = 0;
int32_t mouseCursorVisible = 1;
// In seconds; mouseInit replaces it with the system's setting. It is added to universe.time, so
// the wait runs on the game clock.
float mouseDoubleClickTime = 0.5f;

// Holds either a MOUSE_HOVER_ value or a plain ship type. mouseSuggestion switches on both kinds
// at once, so their numbers must not overlap.
int32_t mouseHoverKind = MOUSE_HOVER_NOTHING;
int32_t mouseHoverShipType = -1;
// A borrowed pointer: mouseShipRemoved clears it when the ship goes, and mouseHoverFrameEnd drops
// it when MOUSE_HOVERED was not set again for the frame.
UnivObject* mouseHoverObject = nullptr;
float mouseHoverDistance = 1e21f;
uint8_t mouseHoverSeenBits = 0;
// The game time after which the hint of a ship no longer hovered disappears.
float mouseHoverTextTime = 0.0f;
int32_t mouseHoverPlayerIndex = -1;
// The last object hovered, with the time and mouse position below. It stays when the pointer moves
// on to empty space.
UnivObject* mouseLastHoverObject = nullptr;
float mouseLastHoverTime = 0.0f;
int32_t mouseLastHoverX = 0;
int32_t mouseLastHoverY = 0;

// The context values are rebuilt from zero by each mouseContextAnalyse and are only as fresh as
// its last call.
uint32_t mouseContextFlags = 0;
int32_t mouseSelectedCount = 0;
int32_t mouseSelectedCollectors = 0;
int32_t mouseContextCursor = MOUSE_SUGGEST_NONE;

// Raw storage, because a SelectionList is followed by as many ship pointers as it holds. A
// selection copied in must fit SEL_FIXED_CAPACITY.
alignas(SelectionList) static unsigned char mousePendingBlock[SEL_LIST_BYTES(SEL_FIXED_CAPACITY)];
SelectionList* const mousePendingSelection = reinterpret_cast<SelectionList*>(mousePendingBlock);
// Zero means that no click is waiting; otherwise the game time at which the wait ends.
float mousePendingDeadline = 0.0f;

// The special-attack linger: the mode kept on screen, and until when.
static constexpr float MOUSE_LINGER_SECONDS = 1.0f;
static constexpr float MOUSE_HOVER_FAR = 1e21f;

namespace {

// Per program: the rectangle the pointer is held in, and whether it is.
PrimRect mouseClipRect{};
bool mouseClipRectOn = false;

// mouseExit assigns a fresh MouseState, so the initial values here are also the state after
// shutdown.
struct MouseState {
    // Slots with the same file name hold the same pointer, so a picture may be released only once.
    LifHeader* pictures[MOUSE_CURSOR_SLOTS] = {};
    GLuint textures[MOUSE_CURSOR_SLOTS] = {};
    bool texturesMade = false;
    // Draws left until the cursor comes back, counted down by mouseCursorDraw; 0 when no delay
    // runs.
    uint16_t onDelay = 0;
    // What the system was last told, so that platCursorShow is called only on a change.
    bool systemCursorHidden = false;
    int32_t lingerMode = 0;
    float lingerUntil = 0.0f;
    int32_t hintFont = 0;
    // The hint on show: its kind and the hovered ship's type, seen bits and owner.
    int32_t hintKind = MOUSE_HOVER_NOTHING;
    int32_t hintShipType = -1;
    uint8_t hintSeenBits = 0;
    int32_t hintPlayerIndex = -1;
    // The save-under: the screen rectangle kept under the cursor and the
    // cursor drawn over it (mode and place).  onScreen: that cursor is still
    // in the frame buffer, over pixels that are still the saved ones; kept:
    // this frame leaves it there, so it is not drawn again.
    uint8_t* saved = nullptr;
    // The size of the buffer, not of the saved rectangle; the buffer grows when needed and is kept
    // until mouseExit.
    size_t savedBytes = 0;
    PrimRect savedRect{};
    bool underOnScreen = false;
    bool underKept = false;
    int32_t underMode = 0;
    int32_t underX = 0;
    int32_t underY = 0;
};

MouseState mouse;

// The position in this list is the slot number that mouseModeTable uses. Repeated names are meant:
// slots 9, 12, 13 and 14 share dialog.LiF.
const char* const mouseCursorFiles[MOUSE_CURSOR_SLOTS] = {
    "cursor.LiF",   "add.LiF",    "eye.LiF",      "attack.LiF",  "exclaim.LiF", "shield.LiF",
    "special_activate.LiF",        "special_activate.LiF",       "special_deactivate.LiF",
    "dialog.LiF",   "resource.LiF", "dock.LiF",   "dialog.LiF",  "dialog.LiF",  "dialog.LiF",
    "special_activate.LiF",        "support.LiF", "trader.LiF",
};

// Mode names (tutorial events) and the picture slot of each mode: -1 none,
// -2 the fallback arrow.
constexpr int32_t MOUSE_NO_PICTURE = -1;
// Both negative values give no picture in mouseCursorImage. That the camera modes draw nothing at
// all is decided by the mode in mouseCursorDraw, not by this value.
constexpr int32_t MOUSE_ARROW = -2;
// Indexed by mode, so the order of the rows has to follow the mode numbers.
const struct {
    const char* name;
    int32_t slot;
} mouseModeTable[MOUSE_MODE_COUNT] = {
    {"Mouse_NormalMouse", 0},        {"Mouse_RotateCamera", MOUSE_NO_PICTURE},
    {"Mouse_ZoomCamera", MOUSE_NO_PICTURE},
    {"Mouse_AddShips", 1},           {"Mouse_FocusNoSelect", 2},  {"Mouse_Movement", 0},
    {"Mouse_BandBoxAttack", 3},      {"Mouse_ForceAttack", 4},    {"Mouse_Guard", 5},
    {"Mouse_SpecialAttack", 6},      {"Mouse_SpecialOpActivate", 7},
    {"Mouse_SpecialOpDeactivate", 8}, {"Mouse_Gui", 9},           {"Mouse_Resource", 10},
    {"Mouse_Derelict", MOUSE_ARROW}, {"Mouse_Docking", 11},       {"Mouse_SmallDocking", 11},
    {"Mouse_Research", 12},          {"Mouse_Sensors", 13},       {"Mouse_Build", 14},
    {"Mouse_Salvage", 15},           {"Mouse_Support", 16},       {"Mouse_Traders", 17},
    {"Mouse_EnemyShip", MOUSE_ARROW}, {"Mouse_AlliedShip", MOUSE_ARROW},
};

// Keys the mode choice reads.
constexpr int MOUSE_KEY_RIGHT_BUTTON = 2;
constexpr int MOUSE_KEY_SHIFT = 16;
constexpr int MOUSE_KEY_CONTROL = 17;
constexpr int MOUSE_KEY_ALT = 18;
constexpr int MOUSE_KEY_G = 71;
// An action number of the key binding table, not a key code: it is asked through kbBoundKeyDown
// and so follows the player's own binding.
constexpr int32_t MOUSE_ACTION_SHIP_SPECIAL = 13;

bool mouseKeyHeld(int key)
{
    return (kbdLatchedState[key] & KBD_DOWN) != 0;
}

const ShipStatics* mouseStatics(const Ship* ship)
{
    return static_cast<const ShipStatics*>(ship->statics);
}

// Accepts null, so callers can test the hovered object with it before they cast to Ship.
bool mouseIsShip(const UnivObject* object)
{
    return object != nullptr && object->objtype == OBJ_ShipType;
}

} // namespace

const char* mouseCursorModeName(int32_t mode)
{
    return (mode >= 0 && mode < MOUSE_MODE_COUNT) ? mouseModeTable[mode].name : "";
}

// Swaps rows in place from both ends inwards. With five rows, 0 and 4 change places, then 1 and 3,
// and the pointers meet on row 2, which stays. The scratch row is large enough because
// mousePictureLoad has already limited the pixel count and so also the width.
void mouseImageFlip(LifHeader* image)
{
    const size_t row = size_t(image->width) * 4;
    uint8_t scratch[MOUSE_CURSOR_PIXELS_MAX * 4];
    uint8_t* top = image->data;
    uint8_t* bottom = image->data + row * size_t(image->height - 1);
    while (top < bottom) {
        std::memcpy(scratch, top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, scratch, row);
        top += row;
        bottom -= row;
    }
}

// Loads one picture; null when the file is not there.
static LifHeader* mousePictureLoad(const char* file)
{
    char path[96];
    std::snprintf(path, sizeof path, "%s%s", MOUSE_CURSOR_FOLDER, file);
    // A missing file is no error: the modes of that slot fall back to the vector arrow.
    if (fileCheckExists(path, 0) == 0) {
        return nullptr;
    }
    LifHeader* image = trLifLoad(path, MEM_FROM_TOP);
    // The limits are checked before the flip, which relies on them. The product is taken in 64
    // bits so that a huge width and height cannot wrap around to a small number.
    if ((image->flags & LIF_FLAG_PALETTED) || image->width <= 0 || image->height <= 0 ||
        int64_t(image->width) * image->height > MOUSE_CURSOR_PIXELS_MAX) {
        debugFatalExitf(__FILE__, __LINE__,
                        "mouseInit: cursor picture %s is %d x %d%s; a cursor is a true-colour picture of at most "
                        "%d pixels",
                        path, int(image->width), int(image->height),
                        (image->flags & LIF_FLAG_PALETTED) ? " and paletted" : "", int(MOUSE_CURSOR_PIXELS_MAX));
    }
    // Pixel copies and textures start with the bottom row, so the picture is turned over once
    // here.
    mouseImageFlip(image);
    return image;
}

static void mousePositionFromSystem(int32_t* x, int32_t* y)
{
    int sx = 0;
    int sy = 0;
    // The system reports screen coordinates; taking off the window's corner makes them relative to
    // the window.
    platPointerPosition(&sx, &sy);
    MainRect rect;
    mainWindowRectGet(&rect);
    *x = sx - rect.left;
    *y = sy - rect.top;
}

int mouseInit()
{
    CALL_TRACE();
    mousePositionFromSystem(&mouseCursorX, &mouseCursorY);
    for (int32_t slot = 0; slot < MOUSE_CURSOR_SLOTS; ++slot) {
        // Slots that share a file share its picture.
        mouse.pictures[slot] = nullptr;
        // Only lower slots are searched, as they are already filled. If a shared file is missing,
        // the copied pointer is null and the load below is simply tried again.
        for (int32_t earlier = 0; earlier < slot; ++earlier) {
            if (std::strcmp(mouseCursorFiles[earlier], mouseCursorFiles[slot]) == 0) {
                mouse.pictures[slot] = mouse.pictures[earlier];
                break;
            }
        }
        if (mouse.pictures[slot] == nullptr) {
            mouse.pictures[slot] = mousePictureLoad(mouseCursorFiles[slot]);
        }
    }
    mouseDoubleClickTime = float(platDoubleClickSeconds());
    mouse.hintFont = fontRegAcquire(TW_CURSORTEXT_FONT);
    return 0;
}

// Can be called at any time: it does nothing to OpenGL when no textures exist, and the next
// hardware draw makes them anew from the pictures, which stay loaded.
void mouseCursorTexturesFree()
{
    if (mouse.texturesMade) {
        glDll.glDeleteTextures(MOUSE_CURSOR_SLOTS, mouse.textures);
        // A deleted texture may have been the current one, so the remembered binding is dropped.
        trCurrentInvalidate();
    }
    std::memset(mouse.textures, 0, sizeof mouse.textures);
    mouse.texturesMade = false;
}

void mouseExit()
{
    CALL_TRACE();
    // The texture names are lost when the state is reset below, so the textures go first.
    mouseCursorTexturesFree();
    for (int32_t slot = 0; slot < MOUSE_CURSOR_SLOTS; ++slot) {
        LifHeader* picture = mouse.pictures[slot];
        if (picture == nullptr) {
            continue;
        }
        // Every slot that shares the picture is cleared before the release; otherwise slots 12 to
        // 14 would release slot 9's picture again.
        for (int32_t later = slot; later < MOUSE_CURSOR_SLOTS; ++later) {
            if (mouse.pictures[later] == picture) {
                mouse.pictures[later] = nullptr;
            }
        }
        memRelease(picture);
    }
    memRelease(mouse.saved);
    mouse = MouseState{};
    mouseClipRect = {};
    mouseClipRectOn = false;
}

// The position kept inside the clip rectangle.
static void mouseClipClamp(int32_t* x, int32_t* y)
{
    // The right and bottom edges are outside the rectangle: with x1 = 640 the largest x is 639.
    if (*x < mouseClipRect.x0) {
        *x = mouseClipRect.x0;
    } else if (*x > mouseClipRect.x1 - 1) {
        *x = mouseClipRect.x1 - 1;
    }
    if (*y < mouseClipRect.y0) {
        *y = mouseClipRect.y0;
    } else if (*y > mouseClipRect.y1 - 1) {
        *y = mouseClipRect.y1 - 1;
    }
}

void mousePositionPoll()
{
    // During a demo or with input disabled, the position and the system pointer are left as they
    // are.
    if (mouseInputDisabled || demoPlayback) {
        return;
    }
    int32_t x = 0;
    int32_t y = 0;
    mousePositionFromSystem(&x, &y);
    // The unclamped position is stored first, so the comparison below shows whether the clip
    // rectangle changed it; the system pointer is warped only then.
    mouseCursorX = x;
    mouseCursorY = y;
    if (mouseClipRectOn) {
        mouseClipClamp(&x, &y);
        if (x != mouseCursorX || y != mouseCursorY) {
            mouseCursorMoveTo(x, y);
        }
    }
    const bool inside = mouseCursorX >= 0 && mouseCursorX < mainScreenWidth && mouseCursorY >= 0 &&
                        mouseCursorY < mainScreenHeight;
    // The system cursor should be hidden exactly while the pointer is inside the window, so a
    // difference between the two flags means a border was crossed.
    if (inside != mouse.systemCursorHidden) {
        platCursorShow(!inside);
        mouse.systemCursorHidden = inside;
    }
}

// Clamps to the screen, 0 to 639 for a width of 640. The variables are set along with the warp, so
// code that runs before the next poll already sees the new place.
void mouseCursorMoveTo(int32_t x, int32_t y)
{
    x = x < 0 ? 0 : (x > mainScreenWidth - 1 ? mainScreenWidth - 1 : x);
    y = y < 0 ? 0 : (y > mainScreenHeight - 1 ? mainScreenHeight - 1 : y);
    mouseCursorX = x;
    mouseCursorY = y;
    platCursorWarp(mainWindowGet(), x, y);
}

// Null switches clipping off. The rectangle is copied, so the caller need not keep it.
void mouseClipRectSet(const PrimRect* rect)
{
    mouseClipRectOn = rect != nullptr;
    if (rect != nullptr) {
        mouseClipRect = *rect;
    }
}

void mouseCursorOn()
{
    CALL_TRACE();
    mouseCursorVisible = 1;
}

void mouseCursorOff()
{
    mouseCursorVisible = 0;
}

// The extra one is there because mouseCursorDraw counts down before it tests: with n = 2 the
// counter starts at 3, two draws pass and the third shows the cursor. This does not hide the
// cursor itself, and n = -1 gives 0, which is no delay.
void mouseCursorOnDelay(int16_t n)
{
    mouse.onDelay = uint16_t(n + 1);
}

void mouseInputDisable()
{
    mouseCursorOff();
    mouseInputDisabled = 1;
}

// Shows the cursor even if mouseCursorOff had hidden it before the input was disabled.
void mouseInputEnable()
{
    mouseCursorOn();
    mouseInputDisabled = 0;
}

void mouseCursorModeSet(int32_t mode)
{
    // The tutorial hears only of changes. mouseCursorModeChoose passes through MOUSE_NORMAL on
    // each run, and that step counts as a change as well.
    if (tutorialGame && mode != mouseCurrentMode) {
        tutGameMessage(mouseCursorModeName(mode));
    }
    mouseCurrentMode = mode;
}

void mouseModeFlagsSet(uint32_t bits)
{
    mouseModeFlags |= bits;
}

void mouseModeFlagsClear(uint32_t bits)
{
    mouseModeFlags &= ~bits;
}

// The context bits of a selected ship that is also the hovered object.
static void mouseHoveredShipBits(const Ship* ship)
{
    // Reached only when the hovered ship is itself selected. The switchable bit offers activation;
    // the switched-on bit turns that offer into deactivation in mouseSelectedMode.
    switch (ship->shipType) {
    case CloakedFighter:
    case CloakGenerator:
        mouseContextFlags |= MOUSE_CONTEXT_SWITCHABLE;
        if (ship->flags & SOF_Cloaked) {
            mouseContextFlags |= MOUSE_CONTEXT_SWITCHED_ON;
        }
        break;
    case DDDFrigate:
        mouseContextFlags |= MOUSE_CONTEXT_SWITCHABLE;
        if (dddFrigateState(ship) == DDDF_DRONES_OUT) {
            mouseContextFlags |= MOUSE_CONTEXT_SWITCHED_ON;
        }
        break;
    case GravWellGenerator:
        mouseContextFlags |= MOUSE_CONTEXT_SWITCHABLE;
        if (gravWellGeneratorState(ship) == GRAVWELL_ON) {
            mouseContextFlags |= MOUSE_CONTEXT_SWITCHED_ON;
        }
        break;
    // Has no switched-on state here, so its cursor always offers activation.
    case MinelayerCorvette: mouseContextFlags |= MOUSE_CONTEXT_SWITCHABLE; break;
    case Carrier:
    case Mothership: mouseContextFlags |= MOUSE_CONTEXT_HOVER_GUI | MOUSE_CONTEXT_HOVER_BUILDER; break;
    case ResearchShip: mouseContextFlags |= MOUSE_CONTEXT_HOVER_GUI | MOUSE_CONTEXT_HOVER_RESEARCH; break;
    case SensorArray: mouseContextFlags |= MOUSE_CONTEXT_HOVER_GUI | MOUSE_CONTEXT_HOVER_SENSORS; break;
    case AdvanceSupportFrigate:
    case RepairCorvette: mouseContextFlags |= MOUSE_CONTEXT_HOVER_SUPPORT; break;
    default: break;
    }
}

// The selection's bits and counts.
static void mouseSelectionAnalyse()
{
    // Adds to counts and bits that mouseContextAnalyse has just cleared, so it must not be called
    // on its own.
    const SelectionList* selected = selCurrent;
    for (int32_t i = 0; i < selected->numShips; ++i) {
        const Ship* ship = selected->ship[i];
        const ShipStatics* statics = mouseStatics(ship);
        if (ship->shipType == ResourceCollector) {
            ++mouseSelectedCollectors;
            mouseContextFlags |= MOUSE_CONTEXT_DOCKS_BIG;
        }
        if (statics->canSingleClickSpecialActivate) {
            mouseContextFlags |= MOUSE_CONTEXT_SINGLE_CLICK;
        }
        if (ship == mouseHoverObject) {
            mouseHoveredShipBits(ship);
        }
        const int32_t shipClass = statics->shipclass;
        // Fighters and corvettes count as small dockers, except the repair corvette, which docks
        // like the collectors.
        if (shipClass == CLASS_Corvette || shipClass == CLASS_Fighter) {
            mouseContextFlags |= ship->shipType == RepairCorvette ? MOUSE_CONTEXT_DOCKS_BIG : MOUSE_CONTEXT_DOCKS_SMALL;
        } else if (shipClass == CLASS_Resource || shipClass == CLASS_NonCombat) {
            // One such ship in the selection is enough to withhold the attack cursor over an
            // enemy.
            mouseContextFlags |= MOUSE_CONTEXT_NONCOMBAT;
        }
        switch (ship->shipType) {
        case HeavyCorvette:
        case MissileDestroyer: mouseContextFlags |= MOUSE_CONTEXT_SPECIAL_ATTACKER; break;
        case Carrier: mouseContextFlags |= MOUSE_CONTEXT_CARRIER; break;
        case AdvanceSupportFrigate:
        case RepairCorvette: mouseContextFlags |= MOUSE_CONTEXT_SUPPORTER; break;
        case SalCapCorvette: mouseContextFlags |= MOUSE_CONTEXT_SALVAGER; break;
        default: break;
        }
        // Only the first ship can set the bit, and any later ship of another type removes it. Two
        // salvage corvettes and a carrier lose it at the carrier; with the carrier first it is
        // never set.
        if (i == 0) {
            if (ship->shipType == SalCapCorvette) {
                mouseContextFlags |= MOUSE_CONTEXT_ALL_SALVAGERS;
            }
        } else if (ship->shipType != SalCapCorvette) {
            mouseContextFlags &= ~MOUSE_CONTEXT_ALL_SALVAGERS;
        }
    }
}

// The suggested mode for what is hovered while ships are selected.
static int32_t mouseSuggestion()
{
    // Gives a wish, not yet the cursor: mouseSelectedMode still checks whether the selection can
    // act on it.
    const UnivObject* hovered = mouseHoverObject;
    switch (mouseHoverKind) {
    case MOUSE_HOVER_DERELICT:
        // A ghost ship among the derelicts is treated as an enemy, whether it is known by the
        // object or only by the recorded type.
        return (mouseIsShip(hovered) && static_cast<const Ship*>(hovered)->shipType == Ghostship) ||
                       mouseHoverShipType == Ghostship
                   ? MOUSE_ENEMY_SHIP
                   : MOUSE_DERELICT;
    case MOUSE_HOVER_ALLIED: return MOUSE_ALLIED_SHIP;
    case MOUSE_HOVER_RESOURCE:
        // Such a resource can be attacked like an enemy, but only when no collector is selected;
        // with a collector nothing is suggested.
        if (hovered != nullptr && (hovered->special & MOUSE_RESOURCE_TARGET_BITS) != 0) {
            return mouseSelectedCollectors == 0 ? MOUSE_ENEMY_SHIP : MOUSE_SUGGEST_NONE;
        }
        return MOUSE_RESOURCE;
    case MOUSE_HOVER_ENEMY:
    case Ghostship: return MOUSE_ENEMY_SHIP;
    case AdvanceSupportFrigate:
    case RepairCorvette:
    case ResourceCollector:
    case JunkYardHQ: return MOUSE_SMALL_DOCKING;
    case Carrier:
    case Mothership:
        // Docking is suggested as soon as one selected ship can dock, otherwise building.
        return (mouseContextFlags & (MOUSE_CONTEXT_DOCKS_BIG | MOUSE_CONTEXT_DOCKS_SMALL)) ? MOUSE_DOCKING
                                                                                            : MOUSE_BUILD;
    case CloakedFighter:
    case CloakGenerator:
    case DDDFrigate:
    case GravWellGenerator:
    case MinelayerCorvette: return MOUSE_SPECIAL_OP_ACTIVATE;
    case ResearchShip: return MOUSE_RESEARCH;
    case ResourceController: return MOUSE_DOCKING;
    case SensorArray: return MOUSE_SENSORS;
    case Drone: return MOUSE_SUGGEST_NONE;
    case CryoTray:
        // Salvage needs a selection of nothing but salvage corvettes and is not suggested in the
        // first single-player mission.
        return ((mouseContextFlags & MOUSE_CONTEXT_ALL_SALVAGERS) && !(singlePlayerGame && singlePlayerMission == 1))
                   ? MOUSE_SALVAGE
                   : MOUSE_SUGGEST_NONE;
    case MOUSE_HOVER_TRADER_CITY: return MOUSE_TRADERS;
    default:
        // Ownership is judged by the first selected ship alone.
        if (mouseIsShip(hovered) && selCurrent->numShips > 0 &&
            static_cast<const Ship*>(hovered)->owner == selCurrent->ship[0]->owner) {
            return MOUSE_SUGGEST_OWN_SHIP;
        }
        return MOUSE_SUGGEST_NONE;
    }
}

void mouseContextAnalyse()
{
    CALL_TRACE();
    mouseContextFlags = 0;
    mouseSelectedCount = selCurrent->numShips;
    mouseSelectedCollectors = 0;
    mouseContextCursor = MOUSE_SUGGEST_NONE;
    if (mouseSelectedCount > 0) {
        // Comes before mouseSuggestion, which reads the collector count and the docking bits set
        // here.
        mouseSelectionAnalyse();
        if (mouseHoverKind != MOUSE_HOVER_NOTHING) {
            mouseContextCursor = mouseSuggestion();
            // A selected carrier over a fighter or corvette overrides the suggestion made above: a
            // hovered repair corvette, for example, changes from small docking to support.
            if (mouseIsShip(mouseHoverObject) && (mouseContextFlags & MOUSE_CONTEXT_CARRIER)) {
                const int32_t shipClass = mouseStatics(static_cast<const Ship*>(mouseHoverObject))->shipclass;
                if (shipClass == CLASS_Corvette || shipClass == CLASS_Fighter) {
                    mouseContextCursor = MOUSE_SUPPORT;
                }
            }
        }
        return;
    }
    // With nothing selected, only ships inside the band box or a trader city matter to the cursor.
    if (selBandBoxList->numShips > 0) {
        mouseContextFlags |= MOUSE_CONTEXT_PICKING;
    } else if (mouseHoverKind == MOUSE_HOVER_TRADER_CITY ||
               (mouseHoverKind == MOUSE_HOVER_ALLIED && mouseHoverShipType == MOUSE_HOVER_TRADER_CITY)) {
        mouseContextCursor = MOUSE_TRADERS;
    }
}

// A pending click whose wait has passed is forgotten.
static void mouseSpecialClickResolve()
{
    // Zero is tested first, as it stands for no pending click. When the time is up the dock flag
    // goes too, which lets mouseLeftDownRecord store a new selection.
    if (mousePendingDeadline != 0.0f && universe.time > mousePendingDeadline) {
        mousePendingSelection->numShips = 0;
        mouseModeFlagsClear(MOUSE_DOCK_PENDING);
        mousePendingDeadline = 0.0f;
    }
}

// Also true for zero of zero, so it is meaningful only with ships selected, as in
// mouseSelectedMode.
static bool mouseAllCollectors()
{
    return mouseSelectedCollectors == mouseSelectedCount;
}

// The mode with ships selected.
static int32_t mouseSelectedMode()
{
    // The first matching test wins, so the order is the priority: held keys first, then docking
    // and support, then the suggestions a context bit confirms.
    const uint32_t f = mouseContextFlags;
    const int32_t s = mouseContextCursor;
    const bool shift = mouseKeyHeld(MOUSE_KEY_SHIFT);
    const bool control = mouseKeyHeld(MOUSE_KEY_CONTROL);
    const bool alt = mouseKeyHeld(MOUSE_KEY_ALT);
    if (shift) {
        return control ? MOUSE_FORCE_ATTACK : MOUSE_ADD_SHIPS;
    }
    // Tested before Control or Alt alone, which would otherwise claim the combination.
    if ((control && alt) || mouseKeyHeld(MOUSE_KEY_G)) {
        return MOUSE_GUARD;
    }
    // If the selection has none of the three abilities, the key has no effect and the tests go on.
    if (kbBoundKeyDown(MOUSE_ACTION_SHIP_SPECIAL)) {
        if (f & MOUSE_CONTEXT_SPECIAL_ATTACKER) {
            return MOUSE_SPECIAL_ATTACK;
        }
        if (f & MOUSE_CONTEXT_SUPPORTER) {
            return MOUSE_SUPPORT;
        }
        if (f & MOUSE_CONTEXT_SALVAGER) {
            return MOUSE_SALVAGE;
        }
    }
    if (alt) {
        return MOUSE_FOCUS_NO_SELECT;
    }
    if (control) {
        // A selection of collectors alone gets no attack cursor.
        return mouseAllCollectors() ? MOUSE_NORMAL : MOUSE_BAND_BOX_ATTACK;
    }
    // From here on a context bit counts only together with a suggestion.
    if (s == MOUSE_SUGGEST_NONE) {
        return MOUSE_NORMAL;
    }
    if (s == MOUSE_TRADERS) {
        return MOUSE_TRADERS;
    }
    if ((f & MOUSE_CONTEXT_DOCKS_BIG) && s == MOUSE_DOCKING) {
        return MOUSE_DOCKING;
    }
    // Small ships accept both docking suggestions: a selected fighter over a carrier is suggested
    // MOUSE_DOCKING and gets MOUSE_SMALL_DOCKING here. The bit test leaves out the case where the
    // hovered ship is a selected support ship.
    if ((f & MOUSE_CONTEXT_DOCKS_SMALL) && !(f & MOUSE_CONTEXT_HOVER_SUPPORT) &&
        (s == MOUSE_DOCKING || s == MOUSE_SMALL_DOCKING)) {
        return MOUSE_SMALL_DOCKING;
    }
    // Keeps support away from targets that are not friendly ships to repair. What passes includes
    // a plain own ship, so a selected support ship offers support over it.
    if (s != MOUSE_RESOURCE && s != MOUSE_DERELICT && s != MOUSE_TRADERS && s != MOUSE_ENEMY_SHIP &&
        s != MOUSE_ALLIED_SHIP) {
        if (s == MOUSE_SUPPORT) {
            return MOUSE_SUPPORT;
        }
        if ((f & MOUSE_CONTEXT_SUPPORTER) && !(f & MOUSE_CONTEXT_HOVER_SUPPORT)) {
            return MOUSE_SUPPORT;
        }
    }
    // A context bit and the suggestion it confirms.
    static constexpr struct {
        uint32_t bit;
        int32_t suggested, mode;
    } confirmed[] = {
        {MOUSE_CONTEXT_SWITCHED_ON, MOUSE_SPECIAL_OP_ACTIVATE, MOUSE_SPECIAL_OP_DEACTIVATE},
        {MOUSE_CONTEXT_SWITCHABLE, MOUSE_SPECIAL_OP_ACTIVATE, MOUSE_SPECIAL_OP_ACTIVATE},
        {MOUSE_CONTEXT_HOVER_GUI, MOUSE_GUI, MOUSE_GUI},
        {MOUSE_CONTEXT_HOVER_BUILDER, MOUSE_BUILD, MOUSE_BUILD},
        {MOUSE_CONTEXT_HOVER_RESEARCH, MOUSE_RESEARCH, MOUSE_RESEARCH},
        {MOUSE_CONTEXT_HOVER_SENSORS, MOUSE_SENSORS, MOUSE_SENSORS},
    };
    // Rows are tried in order. A ship that is switched on carries both switch bits, so the
    // deactivating row has to stand before the activating one.
    for (const auto& rule : confirmed) {
        if ((f & rule.bit) && s == rule.suggested) {
            return rule.mode;
        }
    }
    // One collector among the selected ships is enough for the resource cursor.
    if (mouseSelectedCollectors > 0 && s == MOUSE_RESOURCE) {
        return MOUSE_RESOURCE;
    }
    // Over an enemy, salvage corvettes alone get the salvage cursor; this must precede the attack
    // test below.
    if ((f & MOUSE_CONTEXT_ALL_SALVAGERS) && (s == MOUSE_ENEMY_SHIP || s == MOUSE_SALVAGE)) {
        return MOUSE_SALVAGE;
    }
    if (!(f & MOUSE_CONTEXT_NONCOMBAT) && s == MOUSE_ENEMY_SHIP) {
        return MOUSE_BAND_BOX_ATTACK;
    }
    if ((f & MOUSE_CONTEXT_SINGLE_CLICK) && s == MOUSE_DERELICT) {
        return MOUSE_SALVAGE;
    }
    return MOUSE_NORMAL;
}

// Outside a running game the mode stays as it is. The context must have been analysed first, since
// its counts and bits are read here.
void mouseCursorModeChoose()
{
    CALL_TRACE();
    if (!mainGameRunning) {
        return;
    }
    mouseCursorModeSet(MOUSE_NORMAL);
    mouseSpecialClickResolve();
    int32_t mode = MOUSE_NORMAL;
    // With key input suspended only Alt still counts; the selection and the other keys are
    // ignored.
    if (mrKeyInputSuspended) {
        mode = mouseKeyHeld(MOUSE_KEY_ALT) ? MOUSE_FOCUS_NO_SELECT : MOUSE_NORMAL;
    } else if (mouseSelectedCount > 0) {
        mode = mouseSelectedMode();
    } else if ((mouseContextFlags & MOUSE_CONTEXT_PICKING) && mouseKeyHeld(MOUSE_KEY_SHIFT)) {
        mode = MOUSE_ADD_SHIPS;
    } else if (mouseKeyHeld(MOUSE_KEY_ALT)) {
        mode = MOUSE_FOCUS_NO_SELECT;
    } else if (mouseContextCursor == MOUSE_TRADERS) {
        mode = MOUSE_TRADERS;
    }
    mouseCursorModeSet(mode);
}

// The mode drawn this frame: the linger, open screens and move mode.
static int32_t mouseDrawnMode()
{
    // Works out what to draw without changing mouseCurrentMode, so clicks still act on the chosen
    // mode. It does clear a linger that has ended.
    int32_t mode = mouseCurrentMode;
    if (mouse.lingerMode != 0 && mode == MOUSE_NORMAL) {
        // A linger set on a clock further on (the game before this one, or
        // before a saved game was loaded) is over too; the slack of a
        // second more keeps the float sum's rounding out of it.
        const bool fromLaterClock = mouse.lingerUntil - universe.time > 2.0f * MOUSE_LINGER_SECONDS;
        // With a linger until 11.0, a draw at 10.5 still shows the old mode and one at 11.0 ends
        // it. If the clock has gone back to 3.0, the difference of 8 exceeds 2 and the linger ends
        // at once.
        if (mouse.lingerUntil > universe.time && !fromLaterClock) {
            mode = mouse.lingerMode;
        } else {
            mouse.lingerMode = 0;
        }
    }
    // Front-end screens get the normal cursor, unless the script's roll call allows the game
    // cursors.
    if (feStackTop != 0 && !spRollCallCursorsAllowed) {
        mode = MOUSE_NORMAL;
    }
    if ((mouseModeFlags & MOUSE_MOVE_MODE) && mode != MOUSE_FOCUS_NO_SELECT) {
        mode = MOUSE_NORMAL;
    }
    return mode;
}

// Null stands for a bad mode, a mode without a slot and a file that was not found; mouseCursorDraw
// then uses the vector arrow, except for the camera modes. The picture stays owned here and is
// gone after mouseExit.
const LifHeader* mouseCursorImage(int32_t mode)
{
    if (mode < 0 || mode >= MOUSE_MODE_COUNT || mouseModeTable[mode].slot < 0) {
        return nullptr;
    }
    return mouse.pictures[mouseModeTable[mode].slot];
}

static bool mouseHardware()
{
    return glCapRenderer.type != GLCAP_RENDERER_SOFTWARE && !glcIsOn();
}

// A texture of each picture, its rows as the picture keeps them.
static void mouseCursorTexturesMake()
{
    // Names are made for all slots, so the deletion can also pass the whole array, even where a
    // slot has no picture.
    glDll.glGenTextures(MOUSE_CURSOR_SLOTS, mouse.textures);
    trCurrentInvalidate();
    for (int32_t slot = 0; slot < MOUSE_CURSOR_SLOTS; ++slot) {
        const LifHeader* picture = mouse.pictures[slot];
        if (picture == nullptr) {
            continue;
        }
        glDll.glBindTexture(GL_TEXTURE_2D, mouse.textures[slot]);
        // One texel covers one pixel, so nearest filtering and clamping keep the edges sharp and
        // free of the opposite border.
        glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
        glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
        glDll.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, picture->width, picture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                           picture->data);
    }
    mouse.texturesMade = true;
}

// A shared picture gives its lowest slot, so only that slot's texture is ever drawn for it.
static int32_t mouseSlotOf(const LifHeader* picture)
{
    for (int32_t slot = 0; slot < MOUSE_CURSOR_SLOTS; ++slot) {
        if (mouse.pictures[slot] == picture) {
            return slot;
        }
    }
    return 0;
}

// The arrow's extent from its tip.
constexpr int32_t MOUSE_ARROW_WIDTH = 16;
// One more than the farthest offsets the arrow uses, 15 across and 16 down. mouseCursorUnderRect
// relies on them, so a changed arrow needs changed extents.
constexpr int32_t MOUSE_ARROW_HEIGHT = 17;

void mouseVectorArrowDraw(int32_t x, int32_t y)
{
    const PrimTriangle fill{x, y, x + 4, y + 16, x + 15, y + 7};
    // The outline's right corner lies one pixel left of the fill's.
    const PrimTriangle outline{x, y, x + 4, y + 16, x + 14, y + 7};
    primTriangleFill2D(&fill, 0xFF0CB020u);
    primTriangleFrame2D(&outline, 1, 0xFFC8C8C8u);
}

// The picture with its top-left corner at (x, y).
static void mousePictureDraw(const LifHeader* picture, int32_t x, int32_t y)
{
    if (!mouseHardware()) {
        // The rows run from the bottom up, as pixel copies take them.
        glDll.glRasterPos2f(primScreenToGLX(float(x)), primScreenToGLY(float(y + picture->height)));
        glDll.glDrawPixels(picture->width, picture->height, GL_RGBA, GL_UNSIGNED_BYTE, picture->data);
        return;
    }
    glDll.glBindTexture(GL_TEXTURE_2D, mouse.textures[mouseSlotOf(picture)]);
    const int texturing = rndSetTexturing(1);
    const int environment = rndSetTexEnv(RND_TEXENV_MODULATE);
    const float left = primScreenToGLX(float(x)), right = primScreenToGLX(float(x + picture->width));
    const float top = primScreenToGLY(float(y)), bottom = primScreenToGLY(float(y + picture->height));
    // White, so that the modulating environment leaves the picture's colours unchanged.
    glDll.glColor4ub(255, 255, 255, 255);
    glDll.glBegin(GL_QUADS);
    // Row 0 of the texture is the bottom of the picture, so the top corners take the coordinate 1.
    glDll.glTexCoord2f(0.0f, 1.0f);
    glDll.glVertex2f(left, top);
    glDll.glTexCoord2f(0.0f, 0.0f);
    glDll.glVertex2f(left, bottom);
    glDll.glTexCoord2f(1.0f, 0.0f);
    glDll.glVertex2f(right, bottom);
    glDll.glTexCoord2f(1.0f, 1.0f);
    glDll.glVertex2f(right, top);
    glDll.glEnd();
    // The previous states go back, and the binding made directly above is reported as unknown, so
    // later draws do not rely on a stale texture.
    rndSetTexEnv(environment);
    rndSetTexturing(texturing);
    trCurrentInvalidate();
}

// The hover information read this frame is reset for the next.
static void mouseHoverFrameEnd()
{
    mouseHoverDistance = MOUSE_HOVER_FAR;
    mouseHoverKind = MOUSE_HOVER_NOTHING;
    // The flag has to be set anew for each frame: set once, it keeps the object through this call,
    // and the next call without it drops the object.
    if (mouseModeFlags & MOUSE_HOVERED) {
        mouseModeFlagsClear(MOUSE_HOVERED);
    } else {
        mouseHoverObject = nullptr;
    }
    if (mouseHoverObject != nullptr) {
        mouseLastHoverObject = mouseHoverObject;
        mouseLastHoverTime = universe.time;
        mouseLastHoverX = mouseCursorX;
        mouseLastHoverY = mouseCursorY;
    }
}

void mouseCursorDraw()
{
    CALL_TRACE();
    // Counted before the visibility test; a hidden cursor would otherwise return early and never
    // come back.
    if (mouse.onDelay != 0 && --mouse.onDelay == 0) {
        mouseCursorOn();
    }
    // This return also skips mouseHoverFrameEnd, so the hover data stays unchanged while the
    // cursor is hidden or input is disabled.
    if (!mouseCursorVisible || mouseInputDisabled) {
        return;
    }
    // Made at the first draw that needs them, which also covers a draw after
    // mouseCursorTexturesFree.
    if (mouseHardware() && !mouse.texturesMade) {
        mouseCursorTexturesMake();
    }
    // Remembers whether 2D mode was entered here, so that a caller already in it is not thrown out
    // at the end.
    const bool entered = !primIn2DMode;
    if (entered) {
        primEnter2D();
    }
    glDll.glEnable(GL_BLEND);
    rndSetAdditiveBlend(0);
    const int32_t mode = mouseDrawnMode();
    // Good for one draw only; mouseCursorUnderSave has to decide again in the next frame.
    if (mouse.underKept) {
        mouse.underKept = false; // still in the frame buffer from an earlier frame
    } else if (mode != MOUSE_ROTATE_CAMERA && mode != MOUSE_ZOOM_CAMERA) {
        const LifHeader* picture = mouseCursorImage(mode);
        if (picture != nullptr) {
            mousePictureDraw(picture, mouseCursorX, mouseCursorY);
        } else {
            mouseVectorArrowDraw(mouseCursorX, mouseCursorY);
        }
    }
    // The second runs from the first draw of the special-attack cursor. Since lingerMode is then
    // set, draws that show only the linger cannot extend it.
    if (mode == MOUSE_SPECIAL_ATTACK && mouse.lingerMode == 0) {
        mouse.lingerMode = MOUSE_SPECIAL_ATTACK;
        mouse.lingerUntil = universe.time + MOUSE_LINGER_SECONDS;
    }
    glDll.glDisable(GL_BLEND);
    if (entered) {
        primLeave2D();
    }
    mouseHoverFrameEnd();
}

// The rectangle the cursor of that mode covers at the mouse, with a pixel to
// spare on each side; empty when no cursor is drawn.
static PrimRect mouseCursorUnderRect(int32_t mode)
{
    if (!mouseCursorVisible || mouseInputDisabled || mode == MOUSE_ROTATE_CAMERA || mode == MOUSE_ZOOM_CAMERA) {
        return PrimRect{};
    }
    const LifHeader* picture = mouseCursorImage(mode);
    // Two pixels are added to each dimension: without hardware drawing, a picture 32 wide at x =
    // 100 is kept from 99 up to, but not including, 133.
    const int32_t width = (picture != nullptr ? picture->width : MOUSE_ARROW_WIDTH) + 2;
    const int32_t height = (picture != nullptr ? picture->height : MOUSE_ARROW_HEIGHT) + 2;
    const int32_t x = mouseHardware() ? mouseCursorX : mouseCursorX - 1;
    const int32_t y = mouseHardware() ? mouseCursorY : mouseCursorY - 1;
    return PrimRect{x, y, x + width, y + height};
}

// The saved pixels back in their place: the cursor drawn over them is gone.
static void mouseCursorUnderPut()
{
    const PrimRect& r = mouse.savedRect;
    // Cleared before the early return, so the cursor counts as gone even when there was nothing to
    // put back.
    mouse.underOnScreen = false;
    if (mouse.saved == nullptr || r.x1 == r.x0) {
        return;
    }
    const bool entered = !primIn2DMode;
    if (entered) {
        primEnter2D();
    }
    // The raster position is the lower left corner, because glReadPixels delivered the rows from
    // the bottom up.
    glDll.glRasterPos2f(primScreenToGLX(float(r.x0)), primScreenToGLY(float(r.y1)));
    glDll.glDrawPixels(r.x1 - r.x0, r.y1 - r.y0, GL_RGBA, GL_UNSIGNED_BYTE, mouse.saved);
    if (entered) {
        primLeave2D();
    }
}

// Belongs after the frame's other draws and before mouseCursorDraw: what it reads must be the
// finished picture without the new cursor.
void mouseCursorUnderSave()
{
    CALL_TRACE();
    const int32_t mode = mouseDrawnMode();
    // Same mode and same place: the old cursor and the pixels saved for it are both still right,
    // so neither is touched.
    if (mouse.underOnScreen && mode == mouse.underMode && mouseCursorX == mouse.underX &&
        mouseCursorY == mouse.underY) {
        mouse.underKept = true;
        return;
    }
    // Nothing drew over the old cursor this frame (the restore before the
    // frame's draws would have taken it away), so its pixels still match.
    if (mouse.underOnScreen) {
        // Without this the old cursor would be read in as background and later put back as a
        // trail.
        mouseCursorUnderPut();
    }
    mouse.underKept = false;
    const PrimRect rect = mouseCursorUnderRect(mode);
    // No cursor will be drawn, and the empty rectangle keeps an older one from being put back.
    if (rect.x1 == rect.x0) {
        mouse.savedRect = PrimRect{};
        return;
    }
    const int32_t width = rect.x1 - rect.x0;
    const int32_t height = rect.y1 - rect.y0;
    const size_t bytes = size_t(width) * size_t(height) * 4;
    // The old contents are not needed, so the buffer is replaced rather than copied. A rectangle
    // of 34 by 34 pixels takes 4624 bytes.
    if (bytes > mouse.savedBytes) {
        memRelease(mouse.saved);
        mouse.saved = static_cast<uint8_t*>(memAlloc(bytes, 0));
        mouse.savedBytes = bytes;
    }
    mouse.savedRect = rect;
    // OpenGL counts rows from the bottom: on a screen 480 high, a rectangle ending at y1 = 134 is
    // read from row 346.
    glDll.glReadPixels(rect.x0, mainScreenHeight - rect.y1, width, height, GL_RGBA, GL_UNSIGNED_BYTE, mouse.saved);
    mouse.underOnScreen = true;
    mouse.underMode = mode;
    mouse.underX = mouseCursorX;
    mouse.underY = mouseCursorY;
}

// Has to run before the regions are drawn. The old cursor goes if the mouse has moved or a region
// about to be drawn touches it; otherwise it stays and mouseCursorUnderSave may keep it. A change
// of mode alone is left to that call.
void mouseCursorUnderRestore()
{
    CALL_TRACE();
    if (!mouse.underOnScreen) {
        return;
    }
    const PrimRect& r = mouse.savedRect;
    if (mouseCursorX != mouse.underX || mouseCursorY != mouse.underY ||
        regionRenderListMeets(r.x0, r.y0, r.x1, r.y1)) {
        mouseCursorUnderPut();
    }
}

// For when the frame buffer no longer holds what was saved: nothing is put back, and the next save
// starts afresh. The buffer itself is kept for reuse.
void mouseCursorUnderForget()
{
    mouse.underOnScreen = false;
    mouse.underKept = false;
}

void mouseLeftDownRecord()
{
    CALL_TRACE();
    // While a docking click waits, a further press must not replace the selection stored by the
    // first.
    if (feStackTop != 0 || (mouseModeFlags & MOUSE_DOCK_PENDING)) {
        return;
    }
    switch (mouseCurrentMode) {
    case MOUSE_SPECIAL_OP_ACTIVATE:
    case MOUSE_SPECIAL_OP_DEACTIVATE:
    case MOUSE_SUPPORT: break;
    case MOUSE_DOCKING:
    // Only docking blocks later presses; the other special modes record the selection again with
    // each press.
    case MOUSE_SMALL_DOCKING: mouseModeFlagsSet(MOUSE_DOCK_PENDING); break;
    default: return;
    }
    // Copies just the part of the list in use, and it is a copy because the click itself may
    // change the current selection.
    std::memcpy(mousePendingSelection, selCurrent, SEL_LIST_BYTES(selCurrent->numShips));
    mousePendingDeadline = universe.time + mouseDoubleClickTime;
}

static void mousePendingClear()
{
    mouseModeFlagsClear(MOUSE_DOCK_PENDING);
    mousePendingDeadline = 0.0f;
}

// The pending ships become the selection and get the special order.
static void mouseSpecialIssue(SelectionList* ships, SelectionList* targets)
{
    // The selection is replaced first and its dependents updated, so the order goes out for the
    // ships now shown as selected. Null targets mean a special order without a target.
    std::memcpy(selCurrent, ships, SEL_LIST_BYTES(ships->numShips));
    ioSelectionUpdate();
    tutGameMessage("Game_DoubleClickSpecial");
    netcmdSpecialShips(&universe.orders, ships, targets);
}

// Returns 1 when the click has been used up by an order and 0 otherwise, including the case where
// only part of the pending ships could take the order.
int32_t mouseDoubleClickHandle()
{
    if (selCurrent->numShips == 0) {
        return 0;
    }
    SelectionList* pending = mousePendingSelection;
    const bool hoverSmall =
        mouseIsShip(mouseHoverObject) &&
        (mouseStatics(static_cast<Ship*>(mouseHoverObject))->shipclass == CLASS_Corvette ||
         mouseStatics(static_cast<Ship*>(mouseHoverObject))->shipclass == CLASS_Fighter);
    // Carriers support only fighters and corvettes; repair corvettes and support frigates accept
    // any hovered ship.
    if (mouseIsShip(mouseHoverObject) &&
        ((hoverSmall && selListFindType(pending, Carrier) != nullptr) ||
         selListFindType(pending, RepairCorvette) != nullptr ||
         selListFindType(pending, AdvanceSupportFrigate) != nullptr)) {
        // The filter removes ships from the pending list itself, so the full list is kept aside
        // for the comparison below.
        SelectionList* kept = selListDuplicate(pending, "mouseDoubleClick", 0);
        selListFilterSpecialTarget(pending, 1);
        if (pending->numShips > 0) {
            SelectionList* target = selListOfOne(static_cast<Ship*>(mouseHoverObject));
            mouseSpecialIssue(pending, target);
            memRelease(target);
            int32_t result = 1;
            // If 2 of 3 ships pass the filter, those 2 get the order, the list goes back to 3 and
            // the result is 0. If all pass, the list is emptied and the result is 1.
            if (pending->numShips != kept->numShips) {
                std::memcpy(pending, kept, SEL_LIST_BYTES(kept->numShips));
                result = 0;
            } else {
                pending->numShips = 0;
            }
            memRelease(kept);
            return result;
        }
        // No ship could support the target; the click may still switch an ability on or off, so
        // the tests go on.
        memRelease(kept);
        mousePendingClear();
    }
    if (!(mouseContextFlags & MOUSE_CONTEXT_SWITCHABLE)) {
        return 0;
    }
    if (selListFilterCanSpecial(pending) == 0) {
        mousePendingClear();
        return 0;
    }
    // No target: the ships switch their own ability.
    mouseSpecialIssue(pending, nullptr);
    pending->numShips = 0;
    return 1;
}

// Has to run before mouseCursorDraw, which resets the hover kind this reads.
void mouseHintTextDraw()
{
    if (!mainGameRunning || !mrSceneShown || nisIsPlaying || univPausedByScript ||
        (kbdLatchedState[MOUSE_KEY_RIGHT_BUTTON] & KBD_DOWN)) {
        return;
    }
    // A hovered ship renews the hint from what the picking recorded of it;
    // over anything else the last ship's hint stays until its time is up.
    const int32_t kind = mouseHoverKind;
    if (kind == MOUSE_HOVER_DERELICT || kind == MOUSE_HOVER_NOTHING || kind == MOUSE_HOVER_RESOURCE) {
        // Only the kind is cleared; the other hint fields are not read while it says nothing.
        if (universe.time > mouseHoverTextTime) {
            mouse.hintKind = MOUSE_HOVER_NOTHING;
        }
    } else {
        mouse.hintKind = kind;
        mouse.hintShipType = mouseHoverShipType;
        mouse.hintSeenBits = mouseHoverSeenBits;
        mouse.hintPlayerIndex = mouseHoverPlayerIndex;
    }
    // A negative ship type is turned away here, before it could reach the name lookup.
    if (mouse.hintKind == MOUSE_HOVER_NOTHING || mouse.hintKind == MOUSE_HOVER_RESOURCE ||
        mouse.hintKind == MOUSE_HOVER_DERELICT || mouse.hintShipType < 0) {
        return;
    }
    const int32_t previous = glfontSelect(mouse.hintFont);
    const int32_t x = TW_CURSORTEXT_X;
    // The offset is measured up from the bottom edge, so the line keeps its place at any screen
    // height.
    const int32_t y = mainScreenHeight - TW_CURSORTEXT_Y;
    const char* name = typeShipTypeNiceName(mouse.hintShipType);
    const bool foreign = mouse.hintKind == MOUSE_HOVER_ENEMY || mouse.hintKind == MOUSE_HOVER_ALLIED;
    // An enemy not yet identified shows a general text, so the hint does not reveal its type or
    // owner.
    if (mouse.hintKind == MOUSE_HOVER_ENEMY && (mouse.hintSeenBits & MOUSE_ENEMY_IDENTIFIED_BITS) == 0) {
        glfontPrint(x, y, TW_CURSORTEXT_COLOR, langStrings[strEnemyShip]);
    } else if (foreign && !singlePlayerGame) {
        // The owner's name is added only in multiplayer games; an index outside the name table
        // gives an empty name.
        const int32_t player = mouse.hintPlayerIndex;
        glfontPrintF(x, y, TW_CURSORTEXT_COLOR, "%s \x96 %s",
                     player >= 0 && player < MAIN_PLAYER_NAMES ? playerNameTable[player] : "", name);
    } else {
        glfontPrint(x, y, TW_CURSORTEXT_COLOR, name);
    }
    glfontSelect(previous);
}

// Stronger than the reset at the end of a frame: the object and its type go even if MOUSE_HOVERED
// was set. The record of the last hover stays.
void mouseHoverReset()
{
    mouseHoverKind = MOUSE_HOVER_NOTHING;
    mouseHoverShipType = -1;
    mouseHoverObject = nullptr;
    mouseHoverDistance = MOUSE_HOVER_FAR;
    mouseModeFlags &= ~MOUSE_HOVERED;
}

// Must be called before the ship's memory is released, since the pending list and both hover
// variables hold plain pointers that a later double click or draw would follow.
void mouseShipRemoved(Ship* ship)
{
    CALL_TRACE();
    selListRemoveOrdered(mousePendingSelection, ship);
    if (mouseHoverObject == ship) {
        mouseHoverObject = nullptr;
    }
    if (mouseLastHoverObject == ship) {
        mouseLastHoverObject = nullptr;
    }
}

