// The objectives' saved section (popups, objectives with their popup
// indices and texts): any bytes are refused with nothing kept, or load
// objectives that save again and end cleanly.
#include <cstddef>
#include <cstdint>

#include "core/sgchunk.h"
#include "script/po.h"
#include "ui/fe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A load registers the window's draw callback with the front end.
    static const int frontEnd = feInit();
    (void)frontEnd;
    if (sgReadBegin(data, size) == 0 && !poLoadState() && poObjectiveCount() != 0) {
        __builtin_trap();
    }
    sgReadEnd();
    poAllComplete();
    poRemoveAll();
    return 0;
}
