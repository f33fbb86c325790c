// Text entries: the buffer, the cursor and the view, typed keys, the draw.
#include "ui/uicedit.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "core/kbd.h"
#include "core/lang.h"
#include "core/mem.h"
#include "render/fontreg.h"
#include "render/glfont.h"
#include "ui/fe.h"
#include "ui/ferdeco.h"
#include "ui/uic.h"
#include "ui/uicfocus.h"

// Runs a one-line text entry as a control. While it has a buffer, the functions keep 0 <=
// firstVisible <= cursor <= text length < capacity. Events reach uicEditProcess, which hands keys
// to keyProcess; that edits the text, moves the cursor or reports to the screen by setting
// lastEvent and running the callback of the atom's name. Whatever moves the cursor ends in
// uicEditScrollToCursor, and uicEditDraw prints from the place chosen there. uicEditCreate must
// come first, and after uicEditBufferFree the entry needs uicEditCapacitySet before it can be
// edited again.
const char uicWordSeparators[] = " \\/()`'\".,";
const char uicFileNameForbidden[] = "\\/:*?\"<>|";

namespace {

constexpr uint32_t UIC_EDIT_FILTER =
    RPE_ENTER | RPE_EXIT | RPE_ENTER_LEFT_HELD | RPE_EXIT_LEFT_HELD | RPE_LEFT_DOWN | RPE_LEFT_UP | RPE_KEY_DOWN;
// The text box's inset with a bitmap border.
constexpr int32_t UIC_EDIT_INSET_X = 11;
constexpr int32_t UIC_EDIT_INSET_Y = 6;
// Most "x" characters a password shows.
constexpr int32_t UIC_EDIT_PASSWORD_MAX = 255;
constexpr int UIC_KEY_CONTROL = 17;
constexpr uint32_t KEY_BACKSPACE = 8, KEY_TAB = 9, KEY_RETURN = 13, KEY_ESCAPE = 27, KEY_PAGE_UP = 33,
                   KEY_PAGE_DOWN = 34, KEY_END = 35, KEY_HOME = 36, KEY_LEFT = 37, KEY_RIGHT = 39, KEY_DELETE = 46,
                   KEY_SPACE = 0x20;
// keyProcess stores the raw key code in pageKey and uicEditPageStep compares it with the public
// constants, so the two pairs must stay equal.
static_assert(KEY_PAGE_UP == uint32_t(UIC_EDIT_PAGE_UP) && KEY_PAGE_DOWN == uint32_t(UIC_EDIT_PAGE_DOWN));

// A keyboard layout: its digit keys unshifted and shifted, and its other
// keys as "code:unshifted/shifted" in hexadecimal (00 none).
struct UicKeyLayout {
    const char* digits;
    const char* shiftedDigits;
    const char* others;
};

// The keyboard language number picks the row, so the order of the rows matters. A digit string
// needs ten codes, for the keys '0' to '9' in turn. The pieces of the third string join into one,
// so a piece followed by another must end in a space, or two items would run together.
const UicKeyLayout uicKeyLayouts[UIC_KEYBOARD_LANGUAGES] = {
    {"30 31 32 33 34 35 36 37 38 39", "29 21 40 23 24 25 5E 26 2A 28",
     "20:20/20 2D:2D/5F 3A:3A/00 3B:3B/00 3C:3C/00 3D:3D/2B 3E:3E/00 3F:3F/00 40:40/00 6A:2A/00 6B:2B/00 "
     "6D:2D/00 6E:2E/00 6F:2F/00 BA:3B/3A BB:3D/2B BC:2C/3C BD:2D/5F BE:2E/3E BF:2F/3F C0:60/7E DB:5B/7B "
     "DC:5C/7C DD:5D/7D DE:27/22"},
    {"E0 26 E9 22 27 28 2D E8 5F E7", "30 31 32 33 34 35 36 37 38 39",
     "20:20/20 2C:2C/3F 2D:2D/5F 3A:3A/00 3B:3B/00 3C:3C/00 3D:3D/2B 3E:3E/00 3F:3F/00 40:40/00 6A:2A/00 "
     "6B:2B/00 6D:2D/00 6E:2E/00 6F:2F/00 A7:21/A7 BA:3B/3A BB:3D/2B BC:3B/2E BD:29/B0 BE:3A/2F BF:2F/3F "
     "C0:B2/00 DB:88/A8 DC:2A/B5 DD:24/A3 DE:27/22 F9:F9/25"},
    {"30 31 32 33 34 35 36 37 38 39", "3D 21 22 A7 24 25 26 2F 28 29",
     "20:20/20 2C:2C/3F 3A:3A/00 3B:3B/00 3C:3C/00 3D:3D/00 3E:3E/00 3F:3F/00 40:40/00 6A:2A/00 6B:2B/00 "
     "6D:2D/00 6E:2E/00 6F:2F/00 BA:3B/3A BB:B4/60 BC:2C/3B BD:DF/3F BE:2E/3A BF:2F/3F C0:88/B0 C8:2D/5F "
     "DB:FC/DC DC:23/27 DD:2B/2A DE:27/22 E4:E4/C4 F6:F6/D6"},
    {"30 31 32 33 34 35 36 37 38 39", "3D 21 22 B7 24 25 26 2F 28 29",
     "20:20/20 2D:2D/5F 3A:3A/00 3B:3B/00 3C:3C/00 3D:3D/2B 3E:3E/00 3F:3F/00 40:40/00 6A:2A/00 6B:2B/00 "
     "6D:2D/00 6E:2E/00 6F:2F/00 B4:B4/A8 BA:3B/3A BB:A1/BF BC:2C/3B BD:27/3F BE:2E/3A BF:2F/3F C0:BA/AA "
     "C8:2D/5F DB:60/5E DC:E7/C7 DD:2B/2A DE:27/22 E7:E7/C7 F1:F1/D1"},
    {"30 31 32 33 34 35 36 37 38 39", "3D 21 22 A3 24 25 26 2F 28 29",
     "20:20/20 2D:2D/5F 3A:3A/00 3B:3B/00 3C:3C/00 3D:3D/2B 3E:3E/00 3F:3F/00 40:40/00 6A:2A/00 6B:2B/00 "
     "6D:2D/00 6E:2E/00 6F:2F/00 BA:3B/3A BB:EC/5E BC:2C/3B BD:27/3F BE:2E/3A BF:2F/3F C0:5C/7C C8:2D/5F "
     "DB:E8/E9 DC:F9/A7 DD:2B/2A DE:E0/B0 F1:F2/E7"},
};

struct UicKeyTables {
    uint8_t chars[UIC_KEYBOARD_LANGUAGES][256][2];
};

// Starts from zeros, which mean "types nothing", and reads the layout's own list last, so a key
// listed there overrides what the loops before it stored.
UicKeyTables uicKeyCharTablesBuild()
{
    UicKeyTables tables{};
    for (int language = 0; language < UIC_KEYBOARD_LANGUAGES; ++language) {
        auto& table = tables.chars[language];
        for (int key = 'A'; key <= 'Z'; ++key) {
            table[key][0] = uint8_t(key - 'A' + 'a');
            table[key][1] = uint8_t(key);
        }
        // The second column stays 0, so a keypad digit with Shift held types nothing.
        for (int key = 0x60; key <= 0x69; ++key) {
            table[key][0] = uint8_t('0' + key - 0x60);
        }
        const UicKeyLayout& layout = uicKeyLayouts[language];
        char* end = nullptr;
        const char* plain = layout.digits;
        const char* shifted = layout.shiftedDigits;
        for (int key = '0'; key <= '9'; ++key) {
            // strtoul skips the leading space and leaves end just after the number, so each pass
            // picks up where the last one stopped: "30 31" gives 0x30, then 0x31.
            table[key][0] = uint8_t(std::strtoul(plain, &end, 16));
            plain = end;
            table[key][1] = uint8_t(std::strtoul(shifted, &end, 16));
            shifted = end;
        }
        for (const char* at = layout.others; *at != '\0';) {
            // For "6D:2D/00" the first call stops at the colon and end + 1 steps over it; the
            // second stops at the slash, stepped over likewise. Key 0x6D so gets 0x2D unshifted
            // and 0 shifted.
            const auto key = std::strtoul(at, &end, 16);
            table[key][0] = uint8_t(std::strtoul(end + 1, &end, 16));
            table[key][1] = uint8_t(std::strtoul(end + 1, &end, 16));
            at = end;
            while (*at == ' ') {
                ++at;
            }
        }
    }
    return tables;
}

// The tables are built on the first call and shared by later ones, so a change of keyboard
// language needs no rebuild.
const UicKeyTables& uicKeyCharTables()
{
    static const UicKeyTables tables = uicKeyCharTablesBuild();
    return tables;
}

int32_t textLength(const UicEdit* entry)
{
    return int32_t(std::strlen(entry->text));
}

bool isSeparator(char c)
{
    // strchr also finds the terminator of the list, so without the first test '\0' would count as
    // a separator.
    return c != '\0' && std::strchr(uicWordSeparators, c) != nullptr;
}

void callbackRun(UicEdit* entry, int32_t why)
{
    // Must be set before the callback runs, as the callback has no other argument that tells it
    // the reason.
    entry->lastEvent = why;
    FibAtom* atom = entry->region.atom;
    feCallbackRun(atom->name, atom, 0);
}

// Width of n characters of the text from first, or of n "x" for a password.
int32_t shownWidth(const UicEdit* entry, int32_t first, int32_t n)
{
    // Scrolling, clipping and the caret measure through here, so a password has to be measured as
    // the "x" characters that are drawn, not as its real text.
    if (entry->editFlags & UIC_EDIT_PASSWORD) {
        static const auto xs = [] {
            std::array<char, UIC_EDIT_PASSWORD_MAX + 1> line{};
            line.fill('x');
            return line;
        }();
        return glfontWidthN(xs.data(), n < UIC_EDIT_PASSWORD_MAX ? n : UIC_EDIT_PASSWORD_MAX);
    }
    return glfontWidthN(entry->text + first, n);
}

// Looks the key up in the table of the current language, lets the behaviour flags veto the
// character, and inserts what is left. Keys with a case of their own in keyProcess do not come
// here.
void characterType(UicEdit* entry, uint32_t data)
{
    const uint32_t key = data & ~REGION_KEY_SHIFT;
    const bool shifted = (data & REGION_KEY_SHIFT) != 0;
    int32_t language = langKeyboardLanguage;
    // An unknown language types with the first layout here, while uicKeyChar answers 0 for it.
    if (language < 0 || language >= UIC_KEYBOARD_LANGUAGES) {
        language = 0;
    }
    uint8_t c = 0;
    if (key < 256) {
        const uint8_t* entryChars = uicKeyCharTables().chars[language][key];
        if (entry->editFlags & UIC_EDIT_DIGITS) {
            const bool digit = (key >= 0x30 && key <= 0x39) || (key >= 0x60 && key <= 0x69);
            c = digit ? entryChars[0] : 0;
        } else {
            c = entryChars[shifted ? 1 : 0];
        }
    }
    if ((entry->editFlags & UIC_EDIT_NO_SPACE) && key == KEY_SPACE) {
        c = 0;
    }
    if (c != 0) {
        uicEditCharInsert(entry, char(c));
    }
    // Reports even when nothing was inserted, such as for a key without a character or when the
    // buffer is full.
    if (entry->editFlags & UIC_EDIT_EVERY_KEY) {
        callbackRun(entry, UIC_EDIT_EVENT_KEY);
    }
}

void keyProcess(UicEdit* entry, uint32_t data)
{
    const uint32_t key = data & ~REGION_KEY_SHIFT;
    switch (key) {
    case KEY_BACKSPACE: uicEditBackspace(entry); break;
    case KEY_TAB:
        // Key catchers are suspended while the entry captures the keys, so Tab is passed on by
        // hand. The catcher's own id goes along because uicTabKey reads the number of focus stops
        // from it.
        if (Region* catcher = regionChildFindByProcess(&entry->region, uicTabKey); catcher != nullptr) {
            uicTabKey(catcher, catcher->id, RPE_KEY_DOWN, 0);
        }
        break;
    case KEY_RETURN:
        // The screen hears of Return while the capture is still on. Ending it leaves RS_FOCUS
        // alone, so the entry stays focused but no longer takes typed keys.
        callbackRun(entry, UIC_EDIT_EVENT_RETURN);
        if (!(entry->editFlags & UIC_EDIT_KEEP_CAPTURE)) {
            entry->region.status &= ~RS_KEY_CAPTURE;
            regionKeyCatchersSuspended = 0;
        }
        break;
    case KEY_ESCAPE:
        // The entry's own callback runs first, then the screen's cancel control is activated.
        callbackRun(entry, UIC_EDIT_EVENT_ESCAPE);
        uicEscapeKey(&entry->region, 0, RPE_KEY_DOWN, 0);
        break;
    case KEY_PAGE_UP:
    case KEY_PAGE_DOWN:
        if (entry->editFlags & UIC_EDIT_PAGE_KEYS) {
            // Stored before the callback, which can then ask uicEditPageStep for the direction.
            entry->pageKey = int32_t(key);
            callbackRun(entry, UIC_EDIT_EVENT_PAGE);
        }
        break;
    // End and Home are oversized moves that uicEditCursorMove cuts to the text: from cursor 5 in
    // 12 characters, End gives 12 and Home gives 0.
    case KEY_END: uicEditCursorMove(entry, 0x7FFF); break;
    case KEY_HOME: uicEditCursorMove(entry, -0x8000); break;
    case KEY_LEFT:
        if (kbdLatchedState[UIC_KEY_CONTROL] & KBD_DOWN) {
            uicEditWordLeft(entry);
        } else {
            uicEditCursorMove(entry, -1);
        }
        break;
    case KEY_RIGHT:
        if (kbdLatchedState[UIC_KEY_CONTROL] & KBD_DOWN) {
            uicEditWordRight(entry);
        } else {
            uicEditCursorMove(entry, 1);
        }
        break;
    case KEY_DELETE: uicEditDeleteChar(entry); break;
    default: characterType(entry, data); break;
    }
}

} // namespace

uint8_t uicKeyChar(int32_t language, uint32_t key, bool shifted)
{
    if (language < 0 || language >= UIC_KEYBOARD_LANGUAGES || key >= 256) {
        return 0;
    }
    return uicKeyCharTables().chars[language][key][shifted ? 1 : 0];
}

UicEdit* uicEditCreate(Region* parent, FibAtom* atom, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // The region is allocated with extra room for the entry's own fields. Region has to stay the
    // first member of UicEdit, since the casts between the two rely on a shared address.
    auto* entry = reinterpret_cast<UicEdit*>(regionChildCreate(parent, reinterpret_cast<uintptr_t>(atom), x, y, width,
                                                               height, sizeof(UicEdit) - sizeof(Region),
                                                               UIC_EDIT_FILTER));
    if (atom->flags & FAF_DISABLED) {
        entry->region.status |= RS_DISABLED;
    }
    regionProcessFnSet(&entry->region, uicEditProcess);
    regionDrawFnSet(&entry->region, uicEditDraw);
    entry->region.atom = atom;
    entry->borderColour = atom->colorB;
    entry->textColour = atom->colorA;
    entry->screen = nullptr;
    // A null text and a capacity of 0 must be in place before uicEditCapacitySet, which reads both
    // to choose between allocating and resizing.
    entry->text = nullptr;
    entry->capacity = 0;
    uicEditCapacitySet(entry, UIC_EDIT_DEFAULT_CAPACITY);
    entry->cursor = 0;
    entry->firstVisible = 0;
    entry->font = fontRegAcquire("default.kff");
    const bool inset = (atom->flags & FAF_BITMAP_BORDER) != 0;
    // With a bitmap border, x 100 and width 200 give a text box from 111 to 289; without one the
    // text uses the full rectangle.
    entry->textRect = PrimRect{x + (inset ? UIC_EDIT_INSET_X : 0), y + (inset ? UIC_EDIT_INSET_Y : 0),
                               x + width - (inset ? UIC_EDIT_INSET_X : 0), y + height - (inset ? UIC_EDIT_INSET_Y : 0)};
    entry->lastEvent = 0;
    entry->editFlags = 0;
    entry->pageKey = 0;
    entry->shadowColour = 0;
    atom->control = entry;
    return entry;
}

void uicEditCapacitySet(UicEdit* entry, int32_t size)
{
    // A buffer always holds at least its terminator.
    if (size < 1) {
        size = 1;
    }
    // Measured before the resize, because a smaller buffer may lose the terminator.
    const int32_t length = entry->text != nullptr ? textLength(entry) : 0;
    if (entry->text == nullptr) {
        entry->text = static_cast<char*>(memAlloc(size_t(size), 0));
    } else {
        entry->text = static_cast<char*>(memResize(entry->text, size_t(size), 0));
    }
    // A text of 20 characters put into 16 bytes is dropped whole, not cut. The empty case comes
    // here too, which clears a newly allocated buffer.
    if (length >= size || length == 0) {
        std::memset(entry->text, 0, size_t(size));
        entry->cursor = entry->firstVisible = 0;
    } else if (size > entry->capacity) {
        // Growing zeroes just the added bytes, so the text and cursor survive.
        std::memset(entry->text + entry->capacity, 0, size_t(size - entry->capacity));
    }
    entry->capacity = size;
    if (entry->cursor > textLength(entry)) {
        entry->cursor = textLength(entry);
    }
}

void uicEditTextSet(UicEdit* entry, const char* text, int32_t cursor)
{
    // The text may be the entry's own (a screen that completed it in place).
    const size_t keep = std::min(std::strlen(text), size_t(entry->capacity - 1));
    std::memmove(entry->text, text, keep);
    std::memset(entry->text + keep, 0, size_t(entry->capacity) - keep);
    const int32_t length = int32_t(keep);
    // A cursor past the end lands behind the last character kept, and a negative one at 0.
    entry->cursor = std::max(0, std::min({cursor, length, entry->capacity - 1}));
    uicEditScrollToCursor(entry);
}

UicEdit* uicEditFlagsAdd(UicEdit* entry, uint32_t bits)
{
    entry->editFlags |= bits;
    return entry;
}

int32_t uicEditBackspace(UicEdit* entry)
{
    if (entry->cursor <= 0) {
        return 0;
    }
    char* at = entry->text + entry->cursor;
    // Moves the tail with its terminator one place left: "abcd" with cursor 2 becomes "acd" with
    // cursor 1.
    std::memmove(at - 1, at, std::strlen(at) + 1);
    --entry->cursor;
    uicEditScrollToCursor(entry);
    return 1;
}

int32_t uicEditDeleteChar(UicEdit* entry)
{
    char* at = entry->text + entry->cursor;
    if (*at == '\0') {
        return 0;
    }
    // The cursor and the characters before it do not change, so no scrolling is needed.
    std::memmove(at, at + 1, std::strlen(at + 1) + 1);
    return 1;
}

int32_t uicEditCursorMove(UicEdit* entry, int32_t delta)
{
    const int32_t old = entry->cursor;
    // Widened to 64 bits so that a large delta cannot overflow before it is cut to the text.
    const int64_t moved = int64_t(old) + delta;
    entry->cursor = int32_t(std::max<int64_t>(0, std::min<int64_t>(moved, textLength(entry))));
    uicEditScrollToCursor(entry);
    return old - entry->cursor;
}

int32_t uicEditWordLeft(UicEdit* entry)
{
    if (entry->cursor <= 0) {
        return 0;
    }
    const char* text = entry->text;
    // Steps back over separators, then to the start of the word before them. In "foo, bar" the
    // cursor goes from 8 to 5, and from 5 to 0.
    int32_t at = entry->cursor - 1;
    while (at > 0 && isSeparator(text[at])) {
        --at;
    }
    while (at > 0 && !isSeparator(text[at - 1])) {
        --at;
    }
    entry->cursor = at;
    uicEditScrollToCursor(entry);
    return 1;
}

int32_t uicEditWordRight(UicEdit* entry)
{
    const int32_t length = textLength(entry);
    if (entry->cursor >= length - 1) {
        return 0;
    }
    const char* text = entry->text;
    // Skips separators, then the word, and stops right behind it: in "foo, bar" from 3 to 8, not
    // to the start of a word.
    int32_t at = entry->cursor;
    while (at < length && isSeparator(text[at])) {
        ++at;
    }
    while (at < length && !isSeparator(text[at])) {
        ++at;
    }
    entry->cursor = at;
    uicEditScrollToCursor(entry);
    return 1;
}

int32_t uicEditCharInsert(UicEdit* entry, char c)
{
    // The test sits here and not in the key handling, so direct callers are held to it as well.
    // uicEditTextSet does not apply it.
    if ((entry->editFlags & UIC_EDIT_FILE_NAME) && c != '\0' && std::strchr(uicFileNameForbidden, c) != nullptr) {
        return 0;
    }
    const int32_t length = textLength(entry);
    if (length + 1 >= entry->capacity - 1) {
        return 0;
    }
    char* at = entry->text + entry->cursor;
    // The count takes in the terminator: inserting 'x' into "abc" at cursor 1 moves three bytes,
    // "bc" and the zero, and gives "axbc".
    std::memmove(at + 1, at, size_t(length - entry->cursor) + 1);
    *at = c;
    ++entry->cursor;
    uicEditScrollToCursor(entry);
    return 1;
}

int32_t uicEditScrollToCursor(UicEdit* entry)
{
    const int32_t before = entry->firstVisible;
    // Widths depend on the selected font, so the entry's own is selected for measuring and the
    // caller's is put back before returning.
    const int32_t previous = glfontSelect(entry->font);
    if (entry->cursor < entry->firstVisible) {
        entry->firstVisible = entry->cursor;
    } else {
        const int32_t width = entry->textRect.x1 - entry->textRect.x0;
        // Drops characters on the left until the part before the cursor fits. With a box 100 wide,
        // characters 10 wide and cursor 12, firstVisible goes from 0 to 2. The view moves back
        // left just when the cursor passes its left edge.
        while (entry->firstVisible < entry->cursor &&
               shownWidth(entry, entry->firstVisible, entry->cursor - entry->firstVisible) > width) {
            ++entry->firstVisible;
        }
    }
    glfontSelect(previous);
    return entry->firstVisible != before ? 1 : 0;
}

int32_t uicEditPageStep(const UicEdit* entry)
{
    switch (entry->pageKey) {
    case UIC_EDIT_PAGE_UP: return -1;
    case UIC_EDIT_PAGE_DOWN: return 1;
    default: return 0;
    }
}

void uicEditBufferFree(UicEdit* entry)
{
    memRelease(entry->text);
    // Null text with capacity 0 is the state uicEditCapacitySet allocates from, and uicEditDraw
    // accepts it as empty.
    entry->text = nullptr;
    entry->capacity = 0;
    entry->cursor = entry->firstVisible = 0;
}

uint32_t uicEditProcess(Region* region, uintptr_t, uint32_t event, uint32_t data)
{
    auto* entry = reinterpret_cast<UicEdit*>(region);
    switch (event) {
    case RPE_LEFT_DOWN:
        // Clearing comes first so that the entry losing the focus reports and ends its capture
        // before this one starts. Pressing an entry that already has the focus therefore reports
        // focus lost and then activated.
        uicFocusClear(nullptr);
        uicFocusSet(region);
        callbackRun(entry, UIC_EDIT_EVENT_ACTIVATED);
        uicPressSound();
        break;
    case RPE_ENTER:
    case RPE_EXIT:
    case RPE_EXIT_LEFT_HELD:
    case RPE_LEFT_UP: break;
    case RPE_KEY_DOWN: keyProcess(entry, data); break;
    default: return 0;
    }
    // The mouse events change nothing here, but the frame depends on the mouse state, so they
    // still ask for a redraw.
    return REGION_RESULT_DIRTY;
}

// The text box's state: live only on the top screen.
static int32_t uicEditFrameState(const UicEdit* entry)
{
    const uint16_t s = entry->region.status;
    if (!uicScreenOnTop(entry->screen)) {
        return 6;
    }
    const bool inside = (s & RS_MOUSE_INSIDE) != 0;
    // The order sets the priority: disabled wins over pressed, and pressed over focused.
    if (s & RS_DISABLED) {
        return 10;
    }
    if (s & RS_LEFT_PRESSED) {
        return inside ? 11 : 8;
    }
    if (s & RS_FOCUS) {
        return inside ? 8 : 7;
    }
    return inside ? 9 : 6;
}

void uicEditDraw(Region* region)
{
    auto* entry = reinterpret_cast<UicEdit*>(region);
    if (!(entry->editFlags & UIC_EDIT_NO_FRAME)) {
        ferButtonImagesDraw(region->x0, region->y0, region->x1, region->y1, uicEditFrameState(entry));
    }
    const int32_t previous = glfontSelect(entry->font);
    if (entry->editFlags & UIC_EDIT_SHADOW) {
        glfontModeSet(0x40, entry->shadowColour);
    }
    const PrimRect& rect = entry->textRect;
    const int32_t height = glfontHeight();
    // Centres the line: a box from 56 to 74 with a font 12 high starts at 59.
    const int32_t top = rect.y0 + (rect.y1 - rect.y0 - height) / 2;
    const int32_t width = rect.x1 - rect.x0;
    const int32_t length = entry->text != nullptr ? textLength(entry) : 0;
    if (length > 0) {
        // Cuts on the right, where text behind the cursor may run past the box; scrolling has
        // dealt with the left side.
        int32_t n = length - entry->firstVisible;
        while (n > 0 && shownWidth(entry, entry->firstVisible, n) > width) {
            --n;
        }
        if (entry->editFlags & UIC_EDIT_PASSWORD) {
            char xs[UIC_EDIT_PASSWORD_MAX + 1];
            const int32_t shown = n < UIC_EDIT_PASSWORD_MAX ? n : UIC_EDIT_PASSWORD_MAX;
            std::memset(xs, 'x', size_t(shown));
            glfontPrintN(rect.x0, top, entry->textColour, xs, shown);
        } else {
            glfontPrintN(rect.x0, top, entry->textColour, entry->text + entry->firstVisible, n);
        }
    }
    // The caret follows the key capture, not the focus, so it goes away when Return ends typing.
    if (region->status & RS_KEY_CAPTURE) {
        const int32_t x = rect.x0 + shownWidth(entry, entry->firstVisible, entry->cursor - entry->firstVisible) - 1;
        primLine2D(x, top + 2, x, top + height, entry->textColour);
    }
    // Font mode and selection are shared with other drawing, so both are reset here; otherwise the
    // shadow would carry over to later text.
    glfontModeSet(0, 0xFF000000u);
    glfontSelect(previous);
}
