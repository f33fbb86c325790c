// Text entries: a one-line editable text in a text-box frame (player names,
// passwords, chat lines, saved-game names, addresses, numbers).  The owning
// screen sets the capacity, the text and the behaviour flags from the atom's
// create callback and hears of everything through the callback bound to the
// atom's name, which reads lastEvent.  Typing works while the entry captures
// the keys (RS_KEY_CAPTURE): from the focus or a Return on it until Return,
// Tab or the focus's loss.  Typed keys become characters of the Windows-1252
// code page through the table of the keyboard language.  Main thread only.
#pragma once
#include <cstdint>

#include "render/prim.h"
#include "ui/fib.h"
#include "ui/region.h"

// Behaviour flags.
constexpr uint32_t UIC_EDIT_KEEP_CAPTURE = 0x001; // Return reports but typing goes on
constexpr uint32_t UIC_EDIT_PASSWORD = 0x002;     // shown as "x"
constexpr uint32_t UIC_EDIT_DIGITS = 0x004;       // only the digit keys, unshifted
constexpr uint32_t UIC_EDIT_NO_FRAME = 0x008;
constexpr uint32_t UIC_EDIT_NO_SPACE = 0x010;
constexpr uint32_t UIC_EDIT_EVERY_KEY = 0x020;  // each typed key reports 5
constexpr uint32_t UIC_EDIT_PAGE_KEYS = 0x040;  // the page keys report 7
constexpr uint32_t UIC_EDIT_SHADOW = 0x080;     // printed with shadowColour
constexpr uint32_t UIC_EDIT_FILE_NAME = 0x100;  // no character a file name may not hold

// lastEvent: why the callback runs.
constexpr int32_t UIC_EDIT_EVENT_ACTIVATED = 1; // pressed, or Return on it while not typing
constexpr int32_t UIC_EDIT_EVENT_FOCUS_LOST = 2;
constexpr int32_t UIC_EDIT_EVENT_RETURN = 3;
constexpr int32_t UIC_EDIT_EVENT_ESCAPE = 4;
constexpr int32_t UIC_EDIT_EVENT_KEY = 5;
constexpr int32_t UIC_EDIT_EVENT_PAGE = 7; // the key in pageKey
// The keys pageKey holds.
constexpr int32_t UIC_EDIT_PAGE_UP = 33, UIC_EDIT_PAGE_DOWN = 34;

constexpr int32_t UIC_EDIT_DEFAULT_CAPACITY = 1024;
// The keyboard languages of the character tables.
constexpr int32_t UIC_KEYBOARD_LANGUAGES = 5;

struct UicEdit {
    Region region;
    uint32_t borderColour; // the atom's second colour
    uint32_t textColour;   // the atom's first colour: text and caret
    FibScreen* screen;
    char* text;       // capacity bytes, NUL-terminated
    int32_t capacity; // bytes
    int32_t cursor;   // characters before the cursor
    int32_t firstVisible;
    int32_t font;
    PrimRect textRect; // where the text is printed
    int32_t lastEvent;
    uint32_t editFlags;
    int32_t pageKey; // the page key last reported
    uint32_t shadowColour;
};

// Separators of the word moves, and the characters a file name refuses.
extern const char uicWordSeparators[];
extern const char uicFileNameForbidden[];
// The character a key types in a keyboard language (0 none, also for a
// language or key out of range): the letters lower-case, upper-case shifted;
// the keypad digits unshifted only.
uint8_t uicKeyChar(int32_t language, uint32_t key, bool shifted);

// An entry for the atom (its data word then holds it) with an empty text of
// the default capacity, disabled when the atom starts so.
UicEdit* uicEditCreate(Region* parent, FibAtom* atom, int32_t x, int32_t y, int32_t width, int32_t height);
// A buffer of size bytes (at least 1); a text that no longer fits empties.
void uicEditCapacitySet(UicEdit* entry, int32_t size);
// The text (its first capacity - 1 characters) and the cursor within it.
void uicEditTextSet(UicEdit* entry, const char* text, int32_t cursor);
UicEdit* uicEditFlagsAdd(UicEdit* entry, uint32_t bits);
// 1 when a character went: before the cursor, at the cursor.
int32_t uicEditBackspace(UicEdit* entry);
int32_t uicEditDeleteChar(UicEdit* entry);
// The cursor moved by delta within the text; old minus new place.
int32_t uicEditCursorMove(UicEdit* entry, int32_t delta);
// To the previous word's start, past the next word's end; 1 when it moved.
int32_t uicEditWordLeft(UicEdit* entry);
int32_t uicEditWordRight(UicEdit* entry);
// 1 when the character went in at the cursor.
int32_t uicEditCharInsert(UicEdit* entry, char c);
// The view keeps the cursor inside the text rectangle; 1 when it moved.
int32_t uicEditScrollToCursor(UicEdit* entry);
// Frees the text (the front end, when the screen goes).
void uicEditBufferFree(UicEdit* entry);
// The page key last reported: -1 Page Up, 1 Page Down, 0 none.
int32_t uicEditPageStep(const UicEdit* entry);

// The entry's process function (by which the focus tells an entry) and draw.
uint32_t uicEditProcess(Region* region, uintptr_t id, uint32_t event, uint32_t data);
void uicEditDraw(Region* region);
