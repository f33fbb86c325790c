// Splits arbitrary bytes into tweak lines and hands every value to every
// value parser, each with a destination of its own size; nothing may be
// written outside a destination (the sanitizers watch the guard bytes).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/mem.h"
#include "core/tweak.h"

static const TweakValueParser fuzzParsers[] = {
    tweakReadReal, tweakReadRealSquared, tweakReadInt, tweakReadShort, tweakReadByte, tweakReadBool,
    tweakReadBoolByte, tweakReadBitFlag, tweakReadBitFlag16, tweakReadColor, tweakReadColorRGBA, tweakReadVector,
    tweakReadVectorSwizzled, tweakReadStringCopy, tweakReadDegToRad, tweakReadCosDeg, tweakReadSinDeg,
    tweakReadTanDeg, tweakReadCosSqDeg, tweakReadShipType, tweakReadRace, tweakReadShipClass, tweakReadTactics,
    tweakReadGunType, tweakReadGunSoundType, tweakReadBulletType, tweakReadShipTypeReal, tweakReadShipTypeInt,
    tweakReadShipTypeQuad, tweakReadTacticClassReal, tweakReadTacticClassCosDeg, tweakReadRaceShipTypeEntry,
    tweakReadRealAndRoot, tweakReadRealDup,
};

static const size_t FUZZ_GUARD = 16;
// Lines of one input that are parsed (enough for every shape of line).
static const int FUZZ_LINES = 64;

// Runs a parser on a copy of the value into a destination of size bytes
// followed by guard bytes that must stay as they were.
static void fuzzParse(TweakValueParser parser, const char* value, size_t size)
{
    static uint8_t destination[sizeof(TweakRaceShipTypeBlock) + FUZZ_GUARD];
    std::memset(destination + size, 0x5A, FUZZ_GUARD);
    std::string text = value;
    parser(nullptr, text.data(), destination, size);
    for (size_t i = size; i < size + FUZZ_GUARD; ++i) {
        if (destination[i] != 0x5A) {
            std::abort();
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string input(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    for (int lines = 0; start <= input.size() && lines < FUZZ_LINES; ++lines) {
        size_t end = input.find('\n', start);
        std::string line = input.substr(start, std::min(end, input.size()) - start).substr(0, TWEAK_LINE_CAPACITY - 1);
        start = end == std::string::npos ? input.size() + 1 : end + 1;
        line = line.c_str();
        char* key = nullptr;
        char* value = nullptr;
        if (!tweakLineSplit(line.data(), &key, &value)) {
            continue;
        }
        tweakTextIsTrue(value);
        for (TweakValueParser parser : fuzzParsers) {
            for (size_t bytes : {size_t(0), size_t(1), size_t(4), size_t(12), size_t(59 * 20), sizeof(TweakRaceShipTypeBlock)}) {
                fuzzParse(parser, value, bytes);
            }
        }
        char* copy = nullptr;
        std::string text = value;
        tweakReadStringDup(nullptr, text.data(), &copy, sizeof copy);
        memRelease(copy);
        tweakCommasToSpaces(value);
    }
    return 0;
}
