// The tutorial overlay: text box, buttons, image row and their images.
#include "script/tutoverlay.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "audio/speech.h"
#include "audio/subtitle.h"
#include "core/calllog.h"
#include "core/lang.h"
#include "core/mem.h"
#include "ingame/mr.h"
#include "render/fontreg.h"
#include "render/glfont.h"
#include "render/lif.h"
#include "render/prim.h"
#include "render/rndstate.h"
#include "render/tr.h"
#include "script/tut.h"
#include "script/tutpointer.h"
#include "ui/fe.h"
#include "ui/mouse.h"
#include "ui/region.h"
#include "ui/uic.h"

// Draws the tutorial's text box, its next and back buttons and a row of pictures as child regions
// of one overlay that covers the screen. Each show call takes a use of the overlay and each hide
// call gives it up, so the overlay exists only while at least one child does. The box's frame
// places the buttons, so the text should be set and shown before them. Button presses are only
// noted for the script to collect, except the back button, which restarts a lesson at once. Images
// are loaded once into a table and stay there until tutClose.
TutTextBox tutTextBox = {};
int32_t tutNextPressed = 0;
int32_t tutBackPrevious = 0;
// The extra entry holds the 0 that ends a full row. Image 0 can therefore never be shown in a row;
// it belongs to the next button.
int32_t tutImageRow[TUT_IMAGE_ROW_MAX + 1];

// The speech of the tutorial's texts: fleet command's category.
constexpr uint32_t TUT_SPEECH_MASK = 0x800;
constexpr float TUT_SPEECH_FADE = 0.1f;
// The colours here are written with alpha in the top byte, then blue, green and red: this one is
// alpha 0xC0 with blue 0x40.
constexpr uint32_t TUT_BOX_COLOUR = 0xC0400000u;  // dark blue, translucent
constexpr uint32_t TUT_TEXT_COLOUR = 0xFF80FFFFu; // pale yellow
constexpr int32_t TUT_IMAGE_SIZE = 64;
constexpr int32_t TUT_NEXT_WIDTH = 64, TUT_BACK_WIDTH = 128, TUT_BUTTON_HEIGHT = 32;
// First image of each button's set of three, in the order on, off, mouse-over; tutButtonDraw adds
// the state to it.
enum : int32_t { TUT_IMAGE_NEXT = 0, TUT_IMAGE_PREVIOUS = 3, TUT_IMAGE_RESTART = 6 };

// The regions' own atoms, which give them their names.
static FibAtom tutWrapperAtom = {.name = "TutorialWrapper"};
static FibAtom tutTextAtom = {.name = "TutorialText"};
static FibAtom tutImageAtom = {.name = "TutorialImage"};
static FibAtom tutNextAtom = {.name = "TutorialNext", .type = FA_BUTTON};
static FibAtom tutBackAtom = {.name = "TutorialBack", .type = FA_BUTTON};

static Region* tutOverlay = nullptr;
// Number of child regions alive under the overlay: text, image row, next button and back button,
// so 0 to 4.
static int32_t tutOverlayUses = 0;
static Region* tutText = nullptr;
static Region* tutImages = nullptr;
static Region* tutNext = nullptr;
static Region* tutBack = nullptr;

Region* tutOverlayRegion()
{
    return tutOverlay;
}
Region* tutTextRegion()
{
    return tutText;
}
Region* tutImageRegion()
{
    return tutImages;
}
Region* tutNextRegion()
{
    return tutNext;
}
Region* tutBackRegion()
{
    return tutBack;
}

int32_t tutScreenWidth()
{
    return regionRoot.x1 - regionRoot.x0;
}

int32_t tutScreenHeight()
{
    return regionRoot.y1 - regionRoot.y0;
}

// ---- the overlay region -----------------------------------------------------

// The screens the tutorial stays above; it gives way to every other.
static const char* const tutManagerScreens[] = {"Construction_manager", "Launch_Manager", "Research_Manager",
                                                "Sensors_manager"};

static bool tutOtherScreenOpen()
{
    // Starts at 1, so the bottom screen of the stack never counts as another screen. The second
    // bound keeps the index inside the array whatever feStackTop holds.
    for (int32_t i = 1; i <= feStackTop && i < FE_STACK_SIZE; i++) {
        const FibScreen* screen = feScreenStack[i].screen;
        if (screen == nullptr || screen->name == nullptr) {
            continue;
        }
        bool manager = false;
        for (const char* name : tutManagerScreens) {
            manager = manager || std::strcmp(screen->name, name) == 0;
        }
        if (!manager) {
            return true;
        }
    }
    return false;
}

static void tutOverlayDraw(Region* region)
{
    // Raising is repeated at each draw, which brings the overlay back above a manager screen
    // opened after it. With any other named screen open it is left where it is.
    if (region->prev != nullptr && !tutOtherScreenOpen()) {
        regionRaise(region);
    }
}

// Links region and atom both ways. The atoms are static and outlive their regions, so whoever
// deletes a region must also clear the atom's pointer, as the hide functions do.
static Region* tutAtomRegion(Region* region, FibAtom* atom)
{
    region->atom = atom;
    atom->region = region;
    return region;
}

static Region* tutOverlayTake()
{
    // The first use creates the overlay and later ones share it. Each call must be matched by one
    // tutOverlayRelease of the child made for it, or the count never returns to 0.
    if (tutOverlayUses++ == 0) {
        // The game's region is the parent while there is one; otherwise the overlay hangs from the
        // root.
        Region* parent = mrGameRegion != nullptr ? mrGameRegion : &regionRoot;
        tutOverlay =
            tutAtomRegion(regionChildCreate(parent, 0, 0, 0, tutScreenWidth(), tutScreenHeight(), 0, RPF_ALWAYS_REDRAW),
                          &tutWrapperAtom);
        regionDrawFnSet(tutOverlay, tutOverlayDraw);
        regionRaise(tutOverlay);
    }
    return tutOverlay;
}

// Deletes one of the overlay's regions (when it exists) and gives up its use.
static void tutOverlayRelease(Region** region)
{
    // A region that is not there gives up no use, so hiding twice cannot upset the count.
    if (*region == nullptr) {
        return;
    }
    regionDelete(*region);
    *region = nullptr;
    // The child is deleted before this point, so the overlay is empty when the last use goes.
    if (--tutOverlayUses == 0) {
        regionDelete(tutOverlay);
        tutOverlay = nullptr;
        tutWrapperAtom.region = nullptr;
    }
}

// ---- the text box -----------------------------------------------------------

void tutTextBoxSet(int32_t x, int32_t y, int32_t width, int32_t height, int32_t scaled)
{
    const int32_t W = tutScreenWidth(), H = tutScreenHeight();
    // Scaled positions are stretched from a 640 by 480 layout: on a 1280 by 960 screen 320, 240
    // becomes 640, 480. Unscaled ones keep their pixels in a 640 by 480 area centred on the
    // screen, so there x moves by 320 and y by 240. Width and height are pixels in both cases.
    if (scaled != 0) {
        x = int32_t(float(x) / 640.0f * float(W));
        y = int32_t(float(H) * (float(y) / 480.0f));
    } else {
        x += (W - 640) / 2;
        y += (H - 480) / 2;
    }
    // The text keeps a margin of 5 pixels on each side, so a box 200 wide wraps its text at 190.
    // tutTextShow adds the margin back when it makes the region.
    tutTextBox.textX = x + 5;
    tutTextBox.textY = y + 5;
    tutTextBox.wrapWidth = width - 10;
    tutTextBox.minHeight = height - 10;
    tutTextBox.frame[0] = x;
    tutTextBox.frame[1] = y;
    tutTextBox.frame[2] = x + width;
    tutTextBox.frame[3] = y + height;
}

void tutTextBoxAtSubtitles()
{
    const SubtitleRegion& region = subtitleRegions[1];
    // Only the frame changes, not the text position or wrap width. Buttons shown next then line up
    // with the subtitle area instead of a text box.
    tutTextBox.frame[0] = region.screenX0;
    tutTextBox.frame[1] = region.screenY0;
    tutTextBox.frame[2] = region.screenX1;
    tutTextBox.frame[3] = region.screenY1;
}

static bool tutWordBreak(char c)
{
    return c == ' ' || c == '\n' || c == '-' || c == '\0';
}

// Finds how much of the text fits on one line by adding a word at a time and measuring the whole
// line so far in the selected font. Returns false, with step untouched, when not even the first
// word fits or no word comes before a newline or the end; callers must stop then. On true at least
// one character was used, so a loop over the text always advances.
bool tutWrapLine(const char* text, int32_t width, TutWrapStep* step)
{
    int32_t end = 0;
    for (;;) {
        int32_t word = end;
        // Blanks and hyphens are measured with the word after them. If "known" of "well-known"
        // does not fit, the line ends after "well" and the next one starts with the hyphen.
        while (text[word] == ' ' || text[word] == '-') {
            word++;
        }
        if (text[word] == '\n' || text[word] == '\0') {
            // Blanks before a newline stay on the line; at the end they go.
            end = text[word] == '\n' && end > 0 ? word : end;
            break;
        }
        int32_t after = word;
        while (!tutWordBreak(text[after])) {
            after++;
        }
        // end still marks the last word that fitted, so breaking here cuts the line before the
        // word that is too wide.
        if (glfontWidthN(text, after) > width) {
            break;
        }
        end = after;
    }
    if (end == 0) {
        return false;
    }
    const char* next = text + end;
    // Skips the whole run of blanks and newlines, so several newlines in a row give one line break
    // and no empty lines.
    while (*next == ' ' || *next == '\n') {
        next++;
    }
    step->length = end;
    step->next = next;
    return true;
}

// Counts lines the way tutTextBoxDraw lays them out. A line that cannot be wrapped is counted too,
// so the result is at least 1, even for an empty text. The font to measure with must be selected
// first.
int32_t tutWrapSteps(const char* text, int32_t width)
{
    int32_t steps = 0;
    const char* at = text;
    do {
        steps++;
        TutWrapStep step;
        if (!tutWrapLine(at, width, &step)) {
            break;
        }
        at = step.next;
    } while (*at != '\0');
    return steps;
}

static void tutTextBoxDraw(Region* region)
{
    // Pointers not drawn yet are drawn before the box is filled, so the box and its text come out
    // on top of them.
    if (tutPointersDrawn == 0) {
        tutPointersDraw(region->x0, region->y0, region->x1, region->y1);
    }
    const PrimRect rect = {region->x0, region->y0, region->x1, region->y1};
    primRectFillTranslucent2D(&rect, TUT_BOX_COLOUR);
    if (tutTextBox.text == nullptr) {
        return;
    }
    const FontHandle previous = glfontSelect(tutTextBox.font);
    const int32_t lineHeight = glfontHeight();
    // The region was made 10 wider than wrapWidth, so this gives the same width that tutTextShow
    // counted lines with.
    const int32_t width = region->x1 - region->x0 - 10;
    const char* at = tutTextBox.text;
    for (int32_t line = 0; *at != '\0'; line++) {
        TutWrapStep step;
        if (!tutWrapLine(at, width, &step)) {
            break;
        }
        glfontPrintF(region->x0 + 5, region->y0 + 5 + line * lineHeight, TUT_TEXT_COLOUR, "%.*s", int(step.length), at);
        at = step.next;
    }
    // The caller's font is put back, as other drawing may rely on the one it selected.
    glfontSelect(previous);
}

void tutTextShow(const char* text)
{
    // Hiding first releases the old text and gives up its use of the overlay; creating a second
    // region over the first would lose both.
    if (tutTextBox.shown != 0) {
        tutTextHide();
    }
    tutTextBox.font = fontRegAcquire(tutScreenWidth() < 1024 ? "SimplixSSK_13.kff" : "ScrollingText.kff");
    // The font is selected before measuring, because both the line count and the line height
    // depend on it.
    const FontHandle previous = glfontSelect(tutTextBox.font);
    const int32_t textHeight = tutWrapSteps(text, tutTextBox.wrapWidth) * glfontHeight();
    glfontSelect(previous);
    // The box grows for long texts but never shrinks below the height set for it: 4 lines of 16
    // make 64, so a minHeight of 90 stays 90 and the region becomes 100 high.
    const int32_t height = std::max(tutTextBox.minHeight, textHeight);
    Region* overlay = tutOverlayTake();
    tutText = tutAtomRegion(regionChildCreate(overlay, 0, tutTextBox.textX - 5, tutTextBox.textY - 5,
                                              tutTextBox.wrapWidth + 10, height + 10, 0, RPF_ALWAYS_REDRAW),
                            &tutTextAtom);
    regionDrawFnSet(tutText, tutTextBoxDraw);
    // The frame follows the height actually used, which puts buttons made from here on directly
    // under the box.
    tutTextBox.frame[0] = tutTextBox.textX - 5;
    tutTextBox.frame[1] = tutTextBox.textY - 5;
    tutTextBox.frame[2] = tutTextBox.textX + tutTextBox.wrapWidth + 5;
    tutTextBox.frame[3] = tutTextBox.textY + height + 5;
    // The box owns this string until tutTextHide releases it.
    tutTextBox.text = memStrClone(text);
    tutTextBox.shown = 1;
}

void tutTextHide()
{
    tutOverlayRelease(&tutText);
    tutTextAtom.region = nullptr;
    if (tutTextBox.text != nullptr) {
        memRelease(tutTextBox.text);
        tutTextBox.text = nullptr;
    }
    tutTextBox.shown = 0;
    // Pointers and speech go with the text they belong to, so pointers for a new text must be made
    // after tutTextShow, which may come through here.
    tutRemoveAllPointers();
    speechCancelByMask(TUT_SPEECH_MASK, TUT_SPEECH_FADE);
}

// ---- buttons ----------------------------------------------------------------

struct TutImage {
    LifHeader* image = nullptr;
    // 0 counts as a valid texture, so tests must compare with -1 or below 0, not with 0.
    int32_t texture = -1; // -1: not loaded
};
static TutImage tutImageTable[TUT_IMAGES];

int32_t tutImageTexture(int32_t index)
{
    return index >= 0 && index < TUT_IMAGES ? tutImageTable[index].texture : -1;
}

static void tutImageDraw(int32_t index, const PrimRect& rect)
{
    const int32_t texture = tutImageTexture(index);
    // An image that is not loaded, or an index outside the table, draws nothing.
    if (texture < 0) {
        return;
    }
    rndSetTexturing(1);
    trRGBTextureBind(texture);
    primRectTextured2D(&rect);
    // Texturing is switched off again so that plain fills drawn later are not affected.
    rndSetTexturing(0);
}

// The button's image for the mouse: off outside, mouse-over inside, on while
// the left button holds it.
static void tutButtonDraw(Region* region, int32_t firstImage)
{
    const bool inside = mouseCursorX >= region->x0 && mouseCursorX < region->x1 && mouseCursorY >= region->y0 &&
                        mouseCursorY < region->y1;
    // Added to the set's first image. For the restart set, which starts at 6, the result is 7 with
    // the mouse outside, 8 with it over the button and 6 while pressed. Moving out while holding
    // the button shows the off image.
    const int32_t state = !inside ? 1 : (region->status & RS_LEFT_PRESSED) != 0 ? 0 : 2;
    tutImageDraw(firstImage + state, {region->x0, region->y0, region->x1, region->y1});
}

static void tutNextDraw(Region* region)
{
    tutButtonDraw(region, TUT_IMAGE_NEXT);
}

static void tutBackDraw(Region* region)
{
    tutButtonDraw(region, tutBackPrevious != 0 ? TUT_IMAGE_PREVIOUS : TUT_IMAGE_RESTART);
}

uint32_t tutNextButtonCallback(Region*, FibAtom*, uint32_t event, uint32_t)
{
    if (event == UIC_ACTIVATE) {
        // The press is only noted here; it stays set until tutNextPressedTake reads it.
        tutNextPressed = 1;
    }
    return 0;
}

uint32_t tutBackButtonCallback(Region*, FibAtom*, uint32_t event, uint32_t)
{
    if (event == UIC_ACTIVATE) {
        tutLessonRestart(tutBackPrevious);
    }
    return 0;
}

static Region* tutButtonCreate(FibAtom* atom, int32_t x, int32_t width, UicButtonCallbackFn callback, RegionDrawFn draw)
{
    // This use of the overlay is given up by the button's hide function.
    Region* overlay = tutOverlayTake();
    // The button's top edge is the bottom of the frame as it is now; a frame changed later does
    // not move it.
    UicButton* button =
        uicButtonCreate(overlay, atom, x, tutTextBox.frame[3], width, TUT_BUTTON_HEIGHT, callback, FA_BUTTON);
    regionDrawFnSet(&button->region, draw);
    return tutAtomRegion(&button->region, atom);
}

void tutNextButtonShow()
{
    // Hiding first gives up the use of a button that is already shown, so showing twice keeps the
    // count right.
    tutNextButtonHide();
    tutNext =
        tutButtonCreate(&tutNextAtom, tutTextBox.frame[0] + 128, TUT_NEXT_WIDTH, tutNextButtonCallback, tutNextDraw);
}

void tutNextButtonHide()
{
    tutOverlayRelease(&tutNext);
    tutNextAtom.region = nullptr;
}

int32_t tutNextPressedTake()
{
    // Reads and clears in one step, so each press is reported once.
    const int32_t pressed = tutNextPressed;
    tutNextPressed = 0;
    return pressed;
}

static void tutBackButtonShow(int32_t previous)
{
    tutBackButtonHide();
    // Must follow the hide call, which resets this to 0. It chooses both the picture and the
    // lesson that tutLessonRestart reloads.
    tutBackPrevious = previous;
    tutBack = tutButtonCreate(&tutBackAtom, tutTextBox.frame[0], TUT_BACK_WIDTH, tutBackButtonCallback, tutBackDraw);
}

void tutRestartButtonShow()
{
    tutBackButtonShow(0);
}

void tutPreviousButtonShow()
{
    tutBackButtonShow(1);
}

void tutBackButtonHide()
{
    tutOverlayRelease(&tutBack);
    tutBackAtom.region = nullptr;
    tutBackPrevious = 0;
}

int32_t tutNextButtonShown()
{
    return tutNext != nullptr ? 1 : 0;
}

int32_t tutBackButtonShown()
{
    return tutBack != nullptr ? 1 : 0;
}

// ---- the image row ----------------------------------------------------------

// The images' names in the first language, which the scripts use, and the
// names the other languages give their own pictures (the rest are shared).
static const char* const tutImageNames[TUT_IMAGES + 1] = {"Tut_Next_On",
                                                          "Tut_Next_Off",
                                                          "Tut_Next_Mouse",
                                                          "Tut_previous_on",
                                                          "Tut_previous_off",
                                                          "Tut_previous_mouse",
                                                          "Tut_restart_on",
                                                          "Tut_restart_off",
                                                          "Tut_restart_mouse",
                                                          "Tut_Rightclick",
                                                          "Tut_Key_F",
                                                          "Tut_Key_M",
                                                          "Tut_Key_Shift",
                                                          "Tut_Key_Ctrl",
                                                          "Tut_Key_Alt",
                                                          "Tut_Key_Space",
                                                          "Tut_Key_Tab",
                                                          "Tut_Mouse_ButtonR",
                                                          "Tut_Mouse_ButtonR_MoveLRUD",
                                                          "Tut_Mouse_ButtonR_MoveLR",
                                                          "Tut_Mouse_ButtonR_MoveU",
                                                          "Tut_Mouse_ButtonR_MoveD",
                                                          "Tut_Mouse_ButtonLR_MoveUD",
                                                          "Tut_Mouse_ButtonLR_MoveU",
                                                          "Tut_Mouse_ButtonLR_MoveD",
                                                          "Tut_Mouse_ButtonL",
                                                          "Tut_Mouse_ButtonL_MoveLRUD",
                                                          "Tut_Mouse_ButtonM",
                                                          "Tut_Mouse_Middle_RollD",
                                                          "Tut_Mouse_Middle_RollU",
                                                          "Tut_Mouse_Middle_RollUD",
                                                          "Tut_Mouse_Lbandbox",
                                                          ""};
// The images a language names itself: 0 to 8 and 15 carry its marker; the
// key letter, Shift and Ctrl vary.
constexpr int32_t TUT_OWN_IMAGES = 13;
// Entry k is the image that name k of each language row replaces, so this table and the rows below
// must keep the same order.
static const int32_t tutOwnImageIndex[TUT_OWN_IMAGES] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 15};
static const char* const tutOwnImageNames[4][TUT_OWN_IMAGES] = {
    {"Tut_fr_Next_On", "Tut_fr_Next_Off", "Tut_fr_Next_Mouse", "Tut_fr_previous_on", "Tut_fr_previous_off",
     "Tut_fr_previous_mouse", "Tut_fr_restart_on", "Tut_fr_restart_off", "Tut_fr_restart_mouse", "Tut_Key_D",
     "Tut_fr_Key_Shift", "Tut_fr_Key_Ctrl", "Tut_fr_Key_Space"},
    {"Tut_ger_Next_On", "Tut_ger_Next_Off", "Tut_ger_Next_Mouse", "Tut_ger_previous_on", "Tut_ger_previous_off",
     "Tut_ger_previous_mouse", "Tut_ger_restart_on", "Tut_ger_restart_off", "Tut_ger_restart_mouse", "Tut_Key_W",
     "Tut_ger_Key_Shift", "Tut_ger_Key_Ctrl", "Tut_ger_Key_Space"},
    {"Tut_sp_Next_On", "Tut_sp_Next_Off", "Tut_sp_Next_Mouse", "Tut_sp_previous_on", "Tut_sp_previous_off",
     "Tut_sp_previous_mouse", "Tut_sp_restart_on", "Tut_sp_restart_off", "Tut_sp_restart_mouse", "Tut_Key_D",
     "Tut_sp_Key_Shift", "Tut_Key_Ctrl", "Tut_sp_Key_Space"},
    {"Tut_it_Next_On", "Tut_it_Next_Off", "Tut_it_Next_Mouse", "Tut_it_previous_on", "Tut_it_previous_off",
     "Tut_it_previous_mouse", "Tut_it_restart_on", "Tut_it_restart_off", "Tut_it_restart_mouse", "Tut_Key_M",
     "Tut_Key_Shift", "Tut_Key_Ctrl", "Tut_it_Key_Space"},
};

const char* tutImageName(int32_t language, int32_t index)
{
    if (index < 0 || index >= TUT_IMAGES) {
        return "";
    }
    // Languages 1 to 4 use rows 0 to 3. Language 2 and image 11 match at k = 9 and give
    // "Tut_Key_W". Any other language skips the loop and gets the shared "Tut_Key_M".
    for (int32_t k = 0; language >= 1 && language <= 4 && k < TUT_OWN_IMAGES; k++) {
        if (tutOwnImageIndex[k] == index) {
            return tutOwnImageNames[language - 1][k];
        }
    }
    return tutImageNames[index];
}

int32_t tutImageIndex(const char* name)
{
    for (int32_t i = 0; tutImageNames[i][0] != '\0'; i++) {
        if (std::strcmp(tutImageNames[i], name) == 0) {
            return i;
        }
    }
    // An unknown name gives 0, the same value that ends an image row, so tutImageRowDraw stops at
    // it.
    return 0;
}

static void tutImageRowDraw(Region* region)
{
    // Pictures are drawn from the left, 64 pixels apart, up to the first 0.
    for (int32_t k = 0; k < TUT_IMAGE_ROW_MAX && tutImageRow[k] != 0; k++) {
        const int32_t x = region->x0 + TUT_IMAGE_SIZE * k;
        tutImageDraw(tutImageRow[k], {x, region->y0, x + TUT_IMAGE_SIZE, region->y0 + TUT_IMAGE_SIZE});
    }
}

void tutImageRowShow(const char* list)
{
    tutImageRowHide();
    TutListReader reader = {list};
    char name[TUT_NAME_BYTES];
    int32_t n = 0;
    // The limit is tested first, so at most TUT_IMAGE_ROW_MAX names are taken and the closing 0
    // always has room.
    while (n < TUT_IMAGE_ROW_MAX && tutListNext(&reader, name)) {
        tutImageRow[n++] = tutImageIndex(name);
    }
    tutImageRow[n] = 0;
    Region* overlay = tutOverlayTake();
    // The row sits in the lower right corner: three pictures on a 1024 by 768 screen start at x
    // 832, y 704 and are 192 wide.
    tutImages = tutAtomRegion(regionChildCreate(overlay, 0, tutScreenWidth() - n * TUT_IMAGE_SIZE,
                                                tutScreenHeight() - TUT_IMAGE_SIZE, n * TUT_IMAGE_SIZE, TUT_IMAGE_SIZE,
                                                0, RPF_ALWAYS_REDRAW),
                              &tutImageAtom);
    regionDrawFnSet(tutImages, tutImageRowDraw);
}

void tutImageRowHide()
{
    tutOverlayRelease(&tutImages);
    tutImageAtom.region = nullptr;
    // Clearing the first entry is enough to empty the row, since drawing stops there.
    tutImageRow[0] = 0;
}

// ---- images -----------------------------------------------------------------

void tutImagesReset()
{
    CALL_TRACE();
    // Only forgets the entries and frees nothing, so it is meant for a table that holds no loaded
    // images; tutClose is what releases them.
    for (TutImage& image : tutImageTable) {
        image = {};
    }
}

void tutImagesLoad()
{
    for (int32_t i = 0; i < TUT_IMAGES; i++) {
        TutImage& image = tutImageTable[i];
        // Images already loaded are kept, so calling this again costs little. It also means a
        // changed language shows only after tutClose has emptied the table.
        if (image.texture != -1) {
            continue;
        }
        char path[TUT_NAME_BYTES];
        std::snprintf(path, sizeof path, "feman\\texdecorative\\%s.LiF", tutImageName(langLanguage, i));
        // The picture is kept next to its texture, and tutClose has to free both.
        image.image = trLifLoad(path, 8);
        image.texture = trRGBTextureCreate(reinterpret_cast<const ColorRGBA*>(image.image->data), image.image->width,
                                           image.image->height, (image.image->flags & LIF_FLAG_ALPHA) != 0);
    }
}

void tutClose()
{
    // The regions go before the images, so none is left that would draw a deleted texture. The
    // hide calls do nothing for parts not shown, and the last one takes the overlay with it.
    tutTextHide();
    tutImageRowHide();
    tutNextButtonHide();
    tutBackButtonHide();
    for (TutImage& image : tutImageTable) {
        if (image.texture != -1) {
            trRGBTextureDelete(image.texture);
        }
        if (image.image != nullptr) {
            memRelease(image.image);
        }
        // Back to the unloaded state, so tutImagesLoad loads everything afresh and a second
        // tutClose frees nothing twice.
        image = {};
    }
    // Lifts the lesson's limits, and with "GameRunning" set again the universe is no longer held.
    tutCommandsEnableAll();
    // A later tutorial game asks only about its own menus.
    tutContextMenuReset();
}
