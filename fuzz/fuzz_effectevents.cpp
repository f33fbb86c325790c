// Reads arbitrary text as the first effect event script, beside six empty
// ones, with two effect files in an archive in memory: one that compiles
// and the input itself.  Lines the tables cannot hold must be refused, never
// written outside a table; a compile error or an unknown death cause or
// damage level ends with its fatal error, caught here.
#include <cstddef>
#include <cstdint>

#include "core/bigfile.h"
#include "effects/etg.h"
#include "fuzz_fatal.h"
#include "memory_archive.h"

static const char fuzzEffect[] = "particleBlocks(1)\nstartup\n{\nsetDefaults()\ncreatePoints(2, 0)\n}\n";
static const uint8_t fuzzEmpty[] = {';', '\n'};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    [[maybe_unused]] static const bool ready = (fuzzFatalExitSet(), true);
    const auto* effect = reinterpret_cast<const uint8_t*>(fuzzEffect);
    fuzzArchiveOpen({{"ETG\\general.script", data, size},
                     {"ETG\\R1.script", fuzzEmpty, sizeof fuzzEmpty},
                     {"ETG\\R2.script", fuzzEmpty, sizeof fuzzEmpty},
                     {"ETG\\P1.script", fuzzEmpty, sizeof fuzzEmpty},
                     {"ETG\\P2.script", fuzzEmpty, sizeof fuzzEmpty},
                     {"ETG\\P3.script", fuzzEmpty, sizeof fuzzEmpty},
                     {"ETG\\Traders.script", fuzzEmpty, sizeof fuzzEmpty},
                     {"ETG\\a.ebg", effect, sizeof fuzzEffect - 1},
                     {"ETG\\self.ebg", data, size}});
    fuzzUntilFatal([] { etgEventTablesLoad(); });
    etgEventTablesFree();
    bigFileArchivesClose();
    return 0;
}
