// Arbitrary bytes as the options file "Ostravine.cfg", read from memory:
// reading must keep every text within its variable, and the text that the
// options file is saved with must read back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/mainoptions.h"
#include "core/tweak.h"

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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Every input is read over the defaults, not over the last input's values.
    mainOptionsReset();
    fuzzOptionsRead(data, size);
    const std::string first = mainOptionsText();
    fuzzOptionsRead(first.data(), first.size());
    if (mainOptionsText() != first) {
        __builtin_trap();
    }
    return 0;
}
