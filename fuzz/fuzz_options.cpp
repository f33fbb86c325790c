// Arbitrary bytes as the options file "Ostravine.cfg", read from memory:
// reading must keep every text within its variable, and the text that the
// options file is saved with must read back to the same text.  The key map
// read from it, settled, binds no key twice and only keys that can be bound.  The same
// bytes as a file on disk give the debug window's layout lines: each value
// stays within its buffer, and a pane taken from them is a sensible one.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/maindebug.h"

#include "core/mainoptions.h"
#include "core/tweak.h"
#include "ui/kb.h"

// Reads bytes as the options file; a memory stream cannot be empty, so the
// empty input reads as an empty file.
static void fuzzOptionsRead(const void* bytes, size_t size)
{
    FILE* stream = size ? fmemopen(const_cast<void*>(bytes), size, "r") : std::fopen("/dev/null", "r");
    if (!stream) {
        __builtin_trap();
    }
    tweakStreamLoad("", MAIN_OPTIONS_FILE_NAME, stream, mainOptionsTable);
    std::fclose(stream);
}

// The bytes as a disk file of the target's own; its path.
static const std::string& fuzzLayoutFile(const uint8_t* data, size_t size)
{
    static const std::string path = [] {
        char pattern[] = "/tmp/fuzz-options-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (made == nullptr) {
            __builtin_trap();
        }
        return std::string(made) + "/" + MAIN_OPTIONS_FILE_NAME;
    }();
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr || (size != 0 && std::fwrite(data, 1, size, out) != size) || std::fclose(out) != 0) {
        __builtin_trap();
    }
    return path;
}

static void fuzzLayoutRead(const uint8_t* data, size_t size)
{
    const std::string& path = fuzzLayoutFile(data, size);
    char value[64 + 1];
    value[64] = 'x';
    for (const char* key : {"Location", "Size", "Pane0", "Pane1", "Pane2", "Pane3"}) {
        mainConfigStringRead(path.c_str(), key, "", value, 64);
        if (value[64] != 'x' || std::strlen(value) > 63) {
            __builtin_trap();
        }
        DebugPane pane{};
        if (mainDebugPaneParse(value, &pane) &&
            (pane.width <= 0 || pane.height <= 0 || pane.bufferLines < pane.height ||
             int64_t(pane.width) * pane.bufferLines > MAIN_DEBUG_PANE_BUFFER_LIMIT)) {
            __builtin_trap();
        }
    }
    uint8_t font[MAIN_DEBUG_FONT_BYTES + 1];
    font[MAIN_DEBUG_FONT_BYTES] = 0xA5;
    mainConfigHexRead(path.c_str(), "Font", font, MAIN_DEBUG_FONT_BYTES);
    if (font[MAIN_DEBUG_FONT_BYTES] != 0xA5) {
        __builtin_trap();
    }
}

// Every action holds a key that can be bound, or none; no key is held twice.
static void fuzzKeyMapCheck()
{
    kbBindingsLoad();
    bool held[256] = {};
    for (int32_t i = 0; i < KB_ACTIONS; ++i) {
        const KeyBindingRow& row = kbBindingTable[i];
        if (row.boundKey == 0) {
            if (row.state != KB_UNBOUND) {
                __builtin_trap();
            }
            continue;
        }
        if (row.boundKey > 255 || !kbKeyBindable[row.boundKey] || held[row.boundKey] || row.state != KB_BOUND ||
            kbKeyTranslate(int32_t(row.boundKey)) != int32_t(row.actionKey)) {
            __builtin_trap();
        }
        held[row.boundKey] = true;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzLayoutRead(data, size);
    // Every input is read over the defaults, not over the last input's values.
    mainOptionsReset();
    fuzzOptionsRead(data, size);
    const std::string first = mainOptionsText();
    fuzzOptionsRead(first.data(), first.size());
    if (mainOptionsText() != first) {
        __builtin_trap();
    }
    fuzzKeyMapCheck();
    return 0;
}
