// Arbitrary bytes as the options file "Ostravine.cfg": reading must keep every
// text within its variable, and the file written afterwards must read back
// to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "core/mainoptions.h"

static std::string fuzzFolder()
{
    char pattern[] = "/tmp/fuzz_options.XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) {
        std::abort();
    }
    setenv("XDG_STATE_HOME", made, 1);
    setenv("XDG_CONFIG_HOME", made, 1);
    return made;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = fuzzFolder();
    (void)folder;
    const std::string path = mainOptionsPath();
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size) {
            std::fwrite(data, 1, size, file);
        }
        std::fclose(file);
    }
    mainOptionsLoad();
    const std::string first = mainOptionsText();
    mainOptionsSave();
    mainOptionsLoad();
    if (mainOptionsText() != first) {
        __builtin_trap();
    }
    return 0;
}
