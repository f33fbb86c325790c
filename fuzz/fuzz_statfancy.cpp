// Arbitrary bytes as a fancy-fight file, a member of an archive in memory:
// the list holds at most 100 fights, each with table indices, counts 1 to
// 255, a known formation and tactics; the marking pass reads the same bytes.
#include <cstdint>

#include "ai/stat.h"
#include "ai/statfancy.h"
#include "memory_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzArchiveOpen({{"fancy.script", data, size}});
    statFancyRead("fancy.script");
    if (statFancyCount() < 0 || statFancyCount() > STAT_FANCY_MAX) {
        __builtin_trap();
    }
    for (int32_t k = 0; k < statFancyCount(); ++k) {
        const StatFancyFight* f = statFancyAt(k);
        if (f->indexA >= STAT_INDEX_COUNT || f->indexB >= STAT_INDEX_COUNT || f->countA == 0 || f->countB == 0 ||
            f->repetitions < 0 || f->formationA < 0 || f->formationA > 8 || f->formationB < 0 ||
            f->formationB > 8 || f->tacticsA < 0 || f->tacticsA > 2 || f->tacticsB < 0 || f->tacticsB > 2) {
            __builtin_trap();
        }
    }
    statScriptLoad("fancy.script");
    return 0;
}
