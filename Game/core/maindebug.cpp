// The debug window: panes, their history buffers, the layout lines of the
// options file.
#include "core/maindebug.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/debug.h"
#include "core/file.h"
#include "core/main.h"
#include "core/maincmdline.h"
#include "core/mainoptions.h"
#include "platform/textwindow.h"

// Reads the window layout from the options file, builds a text window with its panes from it, and
// writes developer text into them. mainDebugWindowCreate fills mainDebugLayout and the pane table
// and sets the open flag, which the write, close and save functions test before they touch the
// window. Text goes to the screen and into the pane's history buffer in one call, at a cursor kept
// per pane. The config readers also work on their own: each call opens the file and scans it from
// the top for one key.
DebugPane mainDebugPanes[MAIN_DEBUG_PANES] = {};
MainDebugLayout mainDebugLayout = {};

// Per program: the window while it is open.
static PlatTextWindow* debugWindow = nullptr;

static const char DEBUG_TITLE[] = "Ostravine Debug Window";
static const char DEBUG_LOCATION_KEY[] = "Location";
static const char DEBUG_SIZE_KEY[] = "Size";
static const char DEBUG_FONT_KEY[] = "Font";
static const char DEBUG_PANE_KEY[] = "Pane";
static const char DEBUG_MESSAGES_FILE[] = "debugMessages.txt";
// The frame allowance of the default position beside the main window.
static constexpr int32_t DEBUG_FRAME = 4;
static constexpr int32_t DEBUG_DEFAULT_BUFFER_LINES = 100;
// The font line is the longest one the save writes: 4 letters, 4 blanks, 120 digits and the
// newline make 129 characters. A line of more than 1023 characters reaches the readers in pieces,
// and each piece is matched as a line of its own.
static constexpr size_t DEBUG_CONFIG_LINE = 1024;

// The value of the key in a line: after the key and its separators (blanks,
// tabs, '='); null when the line is not the key's.
static const char* mainConfigValue(const char* line, const char* key)
{
    const size_t length = std::strlen(key);
    if (std::strncmp(line, key, length) != 0) {
        return nullptr;
    }
    const char* at = line + length;
    // A separator must follow directly, so that a key does not match a longer one that begins with
    // it: "Pane1" is refused for a line that starts with "Pane10".
    if (*at != ' ' && *at != '\t' && *at != '=') {
        return nullptr;
    }
    while (*at == ' ' || *at == '\t' || *at == '=') {
        ++at;
    }
    return at;
}

// Scans for the first line of the key that has a value. A key with nothing behind it is passed
// over and the search goes on, so a later line can still supply the value. A missing file and a
// missing key end the same way, with the default copied and 0 returned.
int mainConfigStringRead(const char* fileName, const char* key, const char* defaultValue, char* out,
                         size_t capacity)
{
    if (FILE* file = std::fopen(fileName, "r")) {
        char line[DEBUG_CONFIG_LINE];
        while (std::fgets(line, sizeof line, file) != nullptr) {
            const char* value = mainConfigValue(line, key);
            if (value == nullptr || *value == '\0' || *value == '\n') {
                continue;
            }
            std::snprintf(out, capacity, "%s", value);
            // fgets keeps the newline; it is cut here, after the copy, and a value already
            // shortened by the capacity simply has none left to cut.
            out[std::strcspn(out, "\n")] = '\0';
            std::fclose(file);
            return 1;
        }
        std::fclose(file);
    }
    std::snprintf(out, capacity, "%s", defaultValue);
    return 0;
}

static int mainHexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Unlike the string reader this stops at the first line of the key, even one without a value. A
// digit that is not hexadecimal ends it with 0 after earlier bytes were already stored, so the
// contents of out count only when 1 is returned.
int mainConfigHexRead(const char* fileName, const char* key, uint8_t* out, size_t byteCount)
{
    FILE* file = std::fopen(fileName, "r");
    if (file == nullptr) {
        return 0;
    }
    char line[DEBUG_CONFIG_LINE];
    const char* value = nullptr;
    while (value == nullptr && std::fgets(line, sizeof line, file) != nullptr) {
        value = mainConfigValue(line, key);
    }
    std::fclose(file);
    // The extra character is normally the newline: 60 bytes need 120 digits and one more
    // character, 121 in all. The test also keeps the loop below inside the line.
    if (value == nullptr || std::strlen(value) < byteCount * 2 + 1) {
        return 0;
    }
    for (size_t i = 0; i < byteCount; ++i) {
        const int high = mainHexDigit(value[2 * i]);
        const int low = mainHexDigit(value[2 * i + 1]);
        if (high < 0 || low < 0) {
            return 0;
        }
        // The first digit is the upper half: "A3" gives 10 and 3, and 10 * 16 + 3 is 163.
        out[i] = static_cast<uint8_t>(high << 4 | low);
    }
    return 1;
}

// Writes the pane only after all checks have passed, so a refused line leaves it as it was. Flags,
// cursor and buffer are not set here; the caller marks the pane as used and allocates the buffer.
bool mainDebugPaneParse(const char* value, DebugPane* pane)
{
    int x = 0, y = 0, width = 0, height = 0, bufferLines = 0;
    if (std::sscanf(value, "%d, %d, %d, %d, %d", &x, &y, &width, &height, &bufferLines) != 5) {
        return false;
    }
    // The product is formed in 64 bits because two large 32-bit numbers from the file could
    // overflow before they are compared with the limit. A pane 60 wide with 100 lines needs 6000
    // characters.
    if (width <= 0 || height <= 0 || bufferLines <= 0 || bufferLines < height ||
        int64_t(width) * bufferLines > MAIN_DEBUG_PANE_BUFFER_LIMIT) {
        return false;
    }
    pane->x = x;
    pane->y = y;
    pane->width = width;
    pane->height = height;
    pane->bufferLines = bufferLines;
    return true;
}

// Draws characters at the pane's cursor, storing them in its buffer when asked.
static void mainDebugCharsDraw(DebugPane* pane, const char* text, int32_t count, bool store)
{
    if (count < 1) {
        return;
    }
    if (store) {
        // Only what fits between the cursor and the end of the row is stored; a longer copy would
        // run into the next row, or past the buffer on the last one. The cursor is not moved here,
        // that is left to the callers.
        const int32_t room = pane->width - pane->cursorColumn;
        const int32_t stored = std::min(count, room);
        if (stored > 0) {
            std::memcpy(pane->buffer + size_t(pane->cursorLine) * size_t(pane->width) + size_t(pane->cursorColumn),
                        text, size_t(stored));
        }
    }
    platTextWindowText(debugWindow, pane->x + pane->cursorColumn, pane->y + pane->cursorLine - pane->topLine, text,
                       count);
}

// Blanks the buffer first and then uses its first row as the source of blanks for each visible
// row. The cursor line serves as the loop counter, and topLine must already be 0 so that the rows
// land at 0 to height - 1.
static void mainDebugPaneClear(DebugPane* pane)
{
    pane->cursorColumn = 0;
    pane->topLine = 0;
    std::memset(pane->buffer, ' ', size_t(pane->width) * size_t(pane->bufferLines));
    for (pane->cursorLine = 0; pane->cursorLine < pane->height; ++pane->cursorLine) {
        mainDebugCharsDraw(pane, pane->buffer, pane->width, false);
    }
    pane->cursorLine = 0;
}

static void mainDebugNewLine(DebugPane* pane)
{
    pane->cursorColumn = 0;
    pane->cursorLine++;
    if (pane->cursorLine < pane->topLine + pane->height) {
        return;
    }
    pane->topLine++;
    if (pane->topLine + pane->height >= pane->bufferLines) {
        // Full: the oldest line goes, the view stays on the last lines.
        const size_t width = size_t(pane->width);
        std::memmove(pane->buffer, pane->buffer + width, width * size_t(pane->bufferLines - 1));
        std::memset(pane->buffer + width * size_t(pane->bufferLines - 1), ' ', width);
        pane->topLine = pane->bufferLines - pane->height;
    }
    if (pane->cursorLine >= pane->bufferLines) {
        // With as many buffer lines as visible ones, say 30, the cursor reaches 30 at the first
        // scroll and goes back to 29, the row just blanked.
        pane->cursorLine = pane->bufferLines - 1;
    }
    platTextWindowScrollUp(debugWindow, pane->x, pane->y, pane->x + pane->width, pane->y + pane->height);
    mainDebugCharsDraw(pane, pane->buffer + size_t(pane->bufferLines - 1) * size_t(pane->width), pane->width, false);
}

// Collects a run of plain characters and draws it in one piece when a line end, a carriage return,
// the right edge or the end of the text is met. The cursor column stays at the start of the run
// until then, so the column reached is cursorColumn + pending.
void mainDebugPaneWrite(int index, const char* text)
{
    if (!mainDebugLayout.open || index < 0 || index >= MAIN_DEBUG_PANES ||
        (mainDebugPanes[index].flags & DEBUG_PANE_IN_USE) == 0) {
        return;
    }
    DebugPane* pane = &mainDebugPanes[index];
    const char* segment = text;
    int32_t pending = 0;
    for (const char* at = text; *at != '\0'; ++at) {
        // Wraps one column early: in a pane 60 wide a line takes 59 characters. The character at
        // hand has not been counted yet and opens the new run.
        if (pending + pane->cursorColumn >= pane->width - 1) {
            mainDebugCharsDraw(pane, segment, pending, true);
            mainDebugNewLine(pane);
            segment = at;
            pending = 0;
        }
        if (*at == '\r') {
            mainDebugCharsDraw(pane, segment, pending, true);
            pane->cursorColumn = 0;
            segment = at + 1;
            pending = 0;
        } else if (*at == '\n') {
            mainDebugCharsDraw(pane, segment, pending, true);
            mainDebugNewLine(pane);
            segment = at + 1;
            pending = 0;
        } else {
            ++pending;
        }
    }
    mainDebugCharsDraw(pane, segment, pending, true);
    // The column is kept, so the next write without a line end before it continues on the same
    // line.
    pane->cursorColumn += pending;
    platTextWindowPresent(debugWindow);
}

static bool mainDebugPairParse(const char* value, int32_t* a, int32_t* b)
{
    int first = 0, second = 0;
    if (std::sscanf(value, "%d, %d", &first, &second) != 2) {
        return false;
    }
    *a = first;
    *b = second;
    return true;
}

void mainDebugWindowCreate()
{
    if (debugToFileEnabled()) {
        fileLogReset(DEBUG_MESSAGES_FILE);
    }
    if (mainDebugLayout.open) {
        return;
    }
    const std::string options = mainOptionsPath();
    // Five numbers of at most 11 characters with four separators of two make 63, so a full pane
    // line and its terminator just fit.
    char value[64];
    char location[64];
    // With a main window 640 wide the default is "648, 0".
    std::snprintf(location, sizeof location, "%d, %d", mainScreenWidth + 2 * DEBUG_FRAME, 0);
    mainConfigStringRead(options.c_str(), DEBUG_LOCATION_KEY, location, value, sizeof value);
    if (!mainDebugPairParse(value, &mainDebugLayout.x, &mainDebugLayout.y)) {
        mainDebugPairParse(location, &mainDebugLayout.x, &mainDebugLayout.y);
    }
    mainConfigStringRead(options.c_str(), DEBUG_SIZE_KEY, "60, 30", value, sizeof value);
    if (!mainDebugPairParse(value, &mainDebugLayout.columns, &mainDebugLayout.lines) ||
        mainDebugLayout.columns < 1 || mainDebugLayout.lines < 1) {
        mainDebugLayout.columns = 60;
        mainDebugLayout.lines = 30;
    }
    mainDebugLayout.fontRead =
        mainConfigHexRead(options.c_str(), DEBUG_FONT_KEY, mainDebugLayout.font, MAIN_DEBUG_FONT_BYTES) != 0;
    debugWindow = platTextWindowCreate(DEBUG_TITLE, mainDebugLayout.x, mainDebugLayout.y, mainDebugLayout.columns,
                                       mainDebugLayout.lines);
    if (debugWindow == nullptr) {
        return;
    }
    mainDebugLayout.open = true;
    for (int i = 0; i < MAIN_DEBUG_PANES; ++i) {
        DebugPane* pane = &mainDebugPanes[i];
        *pane = {};
        char key[16];
        std::snprintf(key, sizeof key, "%s%d", DEBUG_PANE_KEY, i);
        if (mainConfigStringRead(options.c_str(), key, "", value, sizeof value) && mainDebugPaneParse(value, pane)) {
            pane->flags = DEBUG_PANE_IN_USE;
        } else if (i == 0) {
            *pane = {DEBUG_PANE_IN_USE, 0, 0, mainDebugLayout.columns, mainDebugLayout.lines, 0, 0, 0,
                     DEBUG_DEFAULT_BUFFER_LINES, nullptr};
            pane->bufferLines = std::max(pane->bufferLines, pane->height);
        }
        if ((pane->flags & DEBUG_PANE_IN_USE) == 0) {
            continue;
        }
        pane->buffer = static_cast<char*>(std::malloc(size_t(pane->width) * size_t(pane->bufferLines)));
        // Without a buffer the pane is taken out of use, which keeps writes and the layout save
        // away from it; the other panes still open.
        if (pane->buffer == nullptr) {
            pane->flags = 0;
            continue;
        }
        mainDebugPaneClear(pane);
    }
    platTextWindowPresent(debugWindow);
}

// The position is asked for before the window is destroyed, since the handle is of no use
// afterwards. Clearing each pane also drops its in-use flag and the pointer just freed.
void mainDebugWindowClose()
{
    if (!mainDebugLayout.open) {
        return;
    }
    for (DebugPane& pane : mainDebugPanes) {
        std::free(pane.buffer);
        pane = {};
    }
    int x = 0, y = 0;
    if (platTextWindowPosition(debugWindow, &x, &y)) {
        mainDebugLayout.x = x;
        mainDebugLayout.y = y;
    }
    platTextWindowDestroy(debugWindow);
    debugWindow = nullptr;
    mainDebugLayout.open = false;
}

// Must run before mainDebugWindowClose, which clears the open flag and the panes. The lines are
// appended and the readers take the first match, so an older layout still in the file would win
// over this one.
void mainDebugWindowLayoutSave()
{
    if (!mainDebugLayout.open) {
        return;
    }
    int x = 0, y = 0;
    if (platTextWindowPosition(debugWindow, &x, &y)) {
        mainDebugLayout.x = x;
        mainDebugLayout.y = y;
    }
    FILE* file = std::fopen(mainOptionsPath().c_str(), "a");
    if (file == nullptr) {
        return;
    }
    std::fprintf(file, "%s    %d, %d\n", DEBUG_LOCATION_KEY, mainDebugLayout.x, mainDebugLayout.y);
    std::fprintf(file, "%s    %d, %d\n", DEBUG_SIZE_KEY, mainDebugLayout.columns, mainDebugLayout.lines);
    if (mainDebugLayout.fontRead) {
        static const char digits[] = "0123456789ABCDEF";
        std::fprintf(file, "%s    ", DEBUG_FONT_KEY);
        for (uint8_t byte : mainDebugLayout.font) {
            std::fprintf(file, "%c%c", digits[byte >> 4], digits[byte & 15]);
        }
        std::fprintf(file, "\n");
    }
    for (int i = 0; i < MAIN_DEBUG_PANES; ++i) {
        const DebugPane& pane = mainDebugPanes[i];
        if ((pane.flags & DEBUG_PANE_IN_USE) != 0) {
            std::fprintf(file, "%s%d    %d, %d, %d, %d, %d\n\n", DEBUG_PANE_KEY, i, pane.x, pane.y, pane.width,
                         pane.height, pane.bufferLines);
        }
    }
    std::fclose(file);
}
