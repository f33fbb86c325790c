// Front-end screen files (".fib"): the byte layout, and the native records a
// loaded file becomes.
//
// A screen file holds one or more screens; a screen is a list of links and a
// list of atoms.  Atom 0 is the screen itself (its rectangle and the
// screen-wide flags); later atoms lie in front of earlier ones.  Coordinates
// are pixels of a 640 x 480 layout.  All numbers are little-endian; every
// offset is a byte offset from the start of the file; strings end with a NUL.
//
//   header, 12 bytes at 0:   0 (10) not read; 10 u16 screen count
//   screen, 20 bytes each from 12:
//     0 u32 name offset; 4 u32 not read; 8 u16 link count; 10 u16 atom count;
//     12 u32 link array offset; 16 u32 atom array offset (both multiples of 4)
//   link, 12 bytes:  0 u32 name offset; 4 u32 flags (bit 0: offsets valid); 8 u32 target screen name offset
//   atom, 76 bytes:
//     0 u32 name offset (0 none); 4 u32 flags; 8 u32 status; 12 u8 type; 13 not read;
//     14 u16 focus order; 16 ColorRGBA A; 20 ColorRGBA B;
//     24 s16 x; 26 layout x; 28 s16 y; 30 layout y; 32 s16 right edge; 34 layout width;
//     36 s16 bottom edge; 38 layout height (the layout words are the loader's);
//     40 u32 data: texts offset (static text), value (radio), else 0;
//     44 u32 font file name (static text) or bitmap base name (bitmap button) offset;
//     48 u8 hot-key modifiers (bit 0 Ctrl, 1 Alt, 2 Shift); 49 u8[5] hot key per language;
//     54 not read; 56 s32 border type; 60 s32 border style; 64 u32 region (run time); 68 (8) not read
//   texts of a static text: consecutive strings, one per language in language order.
#pragma once
#include <cstddef>
#include <cstdint>

struct Region;
struct FibAtom;

constexpr size_t FIB_HEADER_SIZE = 12;
constexpr size_t FIB_SCREEN_SIZE = 20;
constexpr size_t FIB_LINK_SIZE = 12;
constexpr size_t FIB_ATOM_SIZE = 76;
// Languages of the texts and hot keys: English, French, German, Spanish, Italian.
constexpr int FIB_LANGUAGES = 5;
// The layout the coordinates are authored for.
constexpr int32_t FIB_LAYOUT_WIDTH = 640;
constexpr int32_t FIB_LAYOUT_HEIGHT = 480;
// List windows: their file width includes a 2-pixel gap and a 16-pixel scroll bar.
constexpr int32_t FIB_LIST_SCROLL_ROOM = 18;

// Atom types.
enum : uint8_t {
    FA_USER_REGION = 1,
    FA_STATIC_TEXT = 2,
    FA_BUTTON = 3,
    FA_CHECK_BOX = 4,
    FA_TOGGLE = 5,
    FA_SCROLL_BAR = 6,
    FA_FRAME_7 = 7,
    FA_TEXT_ENTRY = 8,
    FA_FRAME_9 = 9,
    FA_FRAME_10 = 10,
    FA_MENU_ITEM = 11,
    FA_RADIO = 12,
    FA_RECTANGLE = 13,
    FA_PICTURE = 14,
    FA_DIVIDER = 15,
    FA_LIST_WINDOW = 16,
    FA_BITMAP_BUTTON = 17,
    FA_SLIDER_H = 18,
    FA_SLIDER_V = 19,
    FA_DRAG_BUTTON = 20,
    FA_IMAGE = 21,
};

// Atom flags.
enum : uint32_t {
    FAF_LINK = 0x00000001,
    FAF_CALLBACK = 0x00000002,
    FAF_DATA_NOT_TEXT = 0x00000004,
    FAF_MODAL = 0x00000008,
    FAF_POPUP = 0x00000010,
    FAF_CALL_ON_CREATE = 0x00000020,
    FAF_FILL = 0x00000040,
    FAF_DEFAULT = 0x00000080,
    FAF_CANCEL = 0x00000100,
    FAF_DRAGGABLE = 0x00000400,
    FAF_BITMAP_BORDER = 0x00000800,
    FAF_DISABLED = 0x00001000,
    FAF_NO_BASE_OVERLAP = 0x00002000,
    FAF_CALL_ON_DELETE = 0x00004000,
    FAF_HIDDEN = 0x00008000,
    FAF_ALIGN_LEFT = 0x00010000,
    FAF_ALIGN_RIGHT = 0x00020000,
    FAF_ALIGN_CENTRE = 0x00030000,
    FAF_ALIGN_MASK = 0x00030000,
    FAF_STRETCH = 0x00040000,
    FAF_PRINT_MODE_MASK = 0x0FF00000,
};
constexpr int FAF_PRINT_MODE_SHIFT = 20;

// Link flags: bit 0 says both names are present.
constexpr uint32_t FLF_VALID = 0x1;

// Atom status bits (run time).
enum : uint32_t {
    FAS_BORDER_ALTERNATE = 0x1,
    FAS_CHECKED = 0x2,
    FAS_CREATING = 0x4,
    FAS_DELETING = 0x8,
};

// Hot-key modifier bits.
enum : uint8_t {
    FIB_HOTKEY_CTRL = 0x1,
    FIB_HOTKEY_ALT = 0x2,
    FIB_HOTKEY_SHIFT = 0x4,
};

using FeDrawCallbackFn = void (*)(FibAtom* atom, Region* region);

struct FibLink {
    const char* name;   // null unless flags has FLF_VALID
    uint32_t flags;
    const char* target; // null unless flags has FLF_VALID
};

struct FibAtom {
    const char* name;   // null: no name
    uint32_t flags;
    uint32_t status;
    uint8_t type;
    uint16_t focusOrder; // 0: not reachable by keys
    uint32_t colorA;    // ColorRGBA, red in the low byte
    uint32_t colorB;
    // Placed for the display; the layout fields keep the file's values.
    int32_t x, y, width, height;
    int32_t layoutX, layoutY, layoutWidth, layoutHeight;
    // The data word: a static text's texts (one per language, never null
    // for a text atom: a missing language reads ""), a radio's value.
    const char* texts[FIB_LANGUAGES];
    int32_t value;
    // Run time: the draw callback of a user region, the control of a text
    // entry or list window.
    FeDrawCallbackFn drawCallback;
    void* control;
    const char* fontName;   // static text: the font file
    int32_t font;           // static text: its font handle
    const char* bitmapName; // bitmap button: the base of its four pictures
    uint8_t hotKeyModifiers;
    uint8_t hotKeys[FIB_LANGUAGES];
    int32_t borderType;
    int32_t borderStyle;
    Region* region;         // run time: the atom's region
};

struct FibFile;

struct FibScreen {
    const char* name;
    uint16_t nLinks;
    uint16_t nAtoms;    // at least 1
    FibLink* links;
    FibAtom* atoms;
    int32_t keepLayout; // neither centred nor stretched (menus, the roll call)
    FibFile* file;
};

// A loaded screen file: one heap block holding the records and a copy of the
// file's bytes, which the names point into.
struct FibFile {
    const char* fileName;
    uint16_t nScreens;
    FibScreen* screens;
};
