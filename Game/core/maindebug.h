// The debug window: a developer's console beside the main window that shows
// the developer messages in up to four text panes, each a scrolling grid of
// characters with its own history buffer.  It exists only with the debug
// window option ("/debug"); its place, size, font and pane layout are kept
// in the options file after the option rows.  Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int MAIN_DEBUG_PANES = 4;
constexpr size_t MAIN_DEBUG_FONT_BYTES = 60;

struct DebugPane {
    uint32_t flags; // bit 0: in use
    int32_t x, y;   // top-left corner in the window, in character cells
    int32_t width;  // characters per line
    int32_t height; // visible lines
    int32_t cursorColumn;
    int32_t cursorLine;
    int32_t topLine; // first buffer line shown
    int32_t bufferLines;
    char* buffer; // width x bufferLines characters, row after row, no terminators (C heap)
};
constexpr uint32_t DEBUG_PANE_IN_USE = 0x1;

// Per program: the panes, and the window's layout in memory.
extern DebugPane mainDebugPanes[MAIN_DEBUG_PANES];
struct MainDebugLayout {
    int32_t x, y;          // screen position
    int32_t columns, lines; // size in character cells
    uint8_t font[MAIN_DEBUG_FONT_BYTES]; // the font description, kept as read and written back
    bool fontRead;          // a "Font" line was read
    bool open;
};
extern MainDebugLayout mainDebugLayout;

// Creates the window and its panes from the options file's layout lines (the
// defaults where they are missing); nothing when it is open.  A window that
// cannot be made leaves it closed.
void mainDebugWindowCreate();
// Frees the panes and destroys the window when it is open.
void mainDebugWindowClose();
// Appends the layout lines to the options file when the window is open.
void mainDebugWindowLayoutSave();
// The pane half of the developer output: writes the text into the pane
// when the window is open and the pane in use.
void mainDebugPaneWrite(int pane, const char* text);

// A key's value in the options file: 1 when found (the value cut to
// capacity - 1), else 0 with the default copied.
int mainConfigStringRead(const char* fileName, const char* key, const char* defaultValue, char* out,
                         size_t capacity);
// A key's value as byteCount bytes of two hexadecimal digits each, high
// digit first: 1 when the first line of the key holds them all and more.
int mainConfigHexRead(const char* fileName, const char* key, uint8_t* out, size_t byteCount);
// One "Pane" line's numbers (x, y, width, height, buffer lines) as a pane;
// false for a line that does not give five numbers or gives a pane that is
// not sensible (sizes of 0 or less, fewer buffer lines than visible lines, a
// buffer beyond MAIN_DEBUG_PANE_BUFFER_LIMIT characters).
bool mainDebugPaneParse(const char* value, DebugPane* pane);
constexpr int64_t MAIN_DEBUG_PANE_BUFFER_LIMIT = 16 << 20;
