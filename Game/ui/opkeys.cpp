// Options screens: the keys captured for the key bindings, and the start-up
// look at the stored key map.
#include "core/debug.h"
#include "ui/kblist.h"
#include "ui/op.h"

namespace {

constexpr int OP_KEY_ESCAPE = 27;

// The key map's text of a start: always the default one, whose first letter
// says so.
constexpr const char* opKeymapText = "Z";

} // namespace

void opKeyCaptured(int key)
{
    if (key != OP_KEY_ESCAPE) {
        kbKeyAssign(uint32_t(key));
    }
}

void opKeymapParse()
{
    if (opKeymapText[0] == '\0') {
        debugPrint("\nKeymap not found");
    }
}
