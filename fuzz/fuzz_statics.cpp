// Feeds arbitrary text to the statics readers as the statics files of a
// frigate and of a fighter type (which reads its flight-manoeuvre lines) and
// as a derelict statics file, members of an archive in memory that also holds
// a valid mesh extension; bad files must be refused, never read past.  A
// malformed file may also end with its fatal error (a level-of-detail file
// naming its own member, say), caught here through the replaceable fatal exit.
#include <cstddef>
#include <cstdint>

#include "core/bigfile.h"
#include "fuzz_fatal.h"
#include "memory_archive.h"
#include "universe/otherstatics.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

// A valid mesh extension: the magic, one chunk "Col" / "Col0" of 20 bytes.
static const uint8_t fuzzHull[] = {
    'm', 'a', 'n', 'n', 'n', 'g', 'o', 0, 0, 0, 1, 0,             // magic, one chunk
    'C', 'o', 'l', 0, 'C', 'o', 'l', '0', 0, 0, 0, 0, 20, 0, 0, 0, // "Col" / "Col0", 20 bytes
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x20, 0x41,
};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    [[maybe_unused]] static const bool ready = (fuzzFatalExitSet(), true);
    fuzzArchiveOpen({{"R1\\StandardFrigate.shp", data, size},
                     {"R1\\LightInterceptor.shp", data, size},
                     {"Derelicts\\Shipwreck.shp", data, size},
                     {"R1\\Hull.mex", fuzzHull, sizeof fuzzHull}});

    static ShipStatics ship;
    ship = ShipStatics{};
    fuzzUntilFatal([] {
        if (univShipStaticsLoad(&ship, StandardFrigate, R1)) {
            univShipStaticsFinish(&ship);
        }
    });
    univShipStaticsFree(&ship);
    // A fighter type reads its own keys too: the flight-manoeuvre lines.
    ship = ShipStatics{};
    fuzzUntilFatal([] {
        if (univShipStaticsLoad(&ship, LightInterceptor, R1)) {
            univShipStaticsFinish(&ship);
        }
    });
    univShipStaticsFree(&ship);

    static DerelictStatics derelict;
    derelict = DerelictStatics{};
    // A read refused frees what it took; one ended by a fatal error leaves it.
    const bool ended = fuzzUntilFatal([] {
        if (univDerelictStaticsRead(&derelict, 20)) {
            univDerelictStaticsFree(&derelict);
        }
    });
    if (!ended) {
        univDerelictStaticsFree(&derelict);
    }
    bigFileArchivesClose();
    return 0;
}
