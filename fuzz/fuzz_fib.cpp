// Feeds arbitrary bytes to the screen-file reader: a file that passes the
// check is loaded (every name and text read), registered and unloaded;
// nothing may read outside the bytes.  The fonts a file names are not there:
// their registration ends with the font loader's fatal error (caught here
// through the replaceable fatal exit), never a crash.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_fatal.h"
#include "render/fontreg.h"
#include "ui/fe.h"
#include "ui/fefib.h"

namespace {

int fuzzSetUp()
{
    fuzzFatalExitSet();
    fontRegClear();
    return feInit();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    [[maybe_unused]] static const int ready = fuzzSetUp();
    char why[256];
    if (!feFibCheck(data, size, why, sizeof why)) {
        return 0;
    }
    FibFile* file = nullptr;
    if (!fuzzUntilFatal([&] { file = feFibFromBytes(data, size, "fuzz.fib"); })) {
        fontRegFreeAll();
        return 0;
    }
    size_t total = 0;
    for (uint16_t s = 0; s < file->nScreens; ++s) {
        const FibScreen& screen = file->screens[s];
        total += std::strlen(screen.name);
        for (uint16_t l = 0; l < screen.nLinks; ++l) {
            if (screen.links[l].flags & FLF_VALID) {
                total += std::strlen(screen.links[l].name) + std::strlen(screen.links[l].target);
            }
        }
        for (uint16_t a = 0; a < screen.nAtoms; ++a) {
            const FibAtom& atom = screen.atoms[a];
            total += atom.name ? std::strlen(atom.name) : 0;
            for (const char* text : atom.texts) {
                total += text ? std::strlen(text) : 0;
            }
            total += atom.fontName ? std::strlen(atom.fontName) : 0;
            total += atom.bitmapName ? std::strlen(atom.bitmapName) : 0;
        }
    }
    feFibUnload(file);
    fontRegFreeAll();
    return total == size_t(-1);
}
