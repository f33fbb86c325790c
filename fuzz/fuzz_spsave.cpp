// The campaign's saved chunks (the state block, the pending list and the
// out list): any bytes are refused with no list kept, or load a state whose
// checked words are in their ranges.
#include <cstddef>
#include <cstdint>

#include "core/sgchunk.h"
#include "fuzz_fatal.h"
#include "script/sp.h"
#include "universe/sgtable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (fuzzFatalExitSet(), true);
    (void)quiet;
    sgObjTableBegin();
    if (sgReadBegin(data, size) == 0) {
        if (spLoadState()) {
            const SpCampaignState& s = spCampaignState;
            if (s.missionNumber < 0 || s.missionNumber > 16 || s.hyperspaceState < 0 || s.hyperspaceState > 8 ||
                spOutList.list == nullptr) {
                __builtin_trap();
            }
        } else if (spPendingList.count != 0 || spOutList.list != nullptr) {
            __builtin_trap();
        }
    }
    sgReadEnd();
    spLoadAbandon();
    sgTablesFree();
    return 0;
}
