// Feeds arbitrary text to the statics readers as the statics files of a
// frigate and of a fighter type (which reads its flight-manoeuvre lines) and
// as a derelict statics file, in a data folder of their own that also holds a
// valid mesh extension; bad files must be refused, never read past.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/file.h"
#include "universe/otherstatics.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

static const std::string& fuzzFolder()
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/ov-fuzz-statics-XXXXXX";
        std::string path = mkdtemp(pattern) ? pattern : "/tmp";
        std::string r1 = path + "/R1";
        std::string derelicts = path + "/Derelicts";
        std::string mex = r1 + "/Hull.mex";
        std::error_code error;
        std::filesystem::create_directories(r1, error);
        std::filesystem::create_directories(derelicts, error);
        static const unsigned char hull[] = {
            'm', 'a', 'n', 'n', 'n', 'g', 'o', 0, 0, 0, 1, 0,             // magic, one chunk
            'C', 'o', 'l', 0, 'C', 'o', 'l', '0', 0, 0, 0, 0, 20, 0, 0, 0, // "Col" / "Col0", 20 bytes
            0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x20, 0x41,
        };
        if (FILE* out = std::fopen(mex.c_str(), "wb")) {
            std::fwrite(hull, 1, sizeof hull, out);
            std::fclose(out);
        }
        fileBasePathSet(path.c_str());
        return path;
    }();
    return folder;
}

static void fuzzWrite(const std::string& path, const uint8_t* data, size_t size)
{
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
        if (size > 0) {
            std::fwrite(data, 1, size, out);
        }
        std::fclose(out);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& folder = fuzzFolder();
    fuzzWrite(folder + "/R1/StandardFrigate.shp", data, size);
    fuzzWrite(folder + "/R1/LightInterceptor.shp", data, size);
    fuzzWrite(folder + "/Derelicts/Shipwreck.shp", data, size);

    static ShipStatics ship;
    ship = ShipStatics{};
    if (univShipStaticsLoad(&ship, StandardFrigate, R1)) {
        univShipStaticsFinish(&ship);
    }
    univShipStaticsFree(&ship);
    // A fighter type reads its own keys too: the flight-manoeuvre lines.
    ship = ShipStatics{};
    if (univShipStaticsLoad(&ship, LightInterceptor, R1)) {
        univShipStaticsFinish(&ship);
    }
    univShipStaticsFree(&ship);

    static DerelictStatics derelict;
    derelict = DerelictStatics{};
    if (univDerelictStaticsRead(&derelict, 20)) {
        univDerelictStaticsFree(&derelict);
    }
    return 0;
}
