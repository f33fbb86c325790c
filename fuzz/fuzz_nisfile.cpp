// Feeds arbitrary bytes to the cinematic scene reader: a file that passes
// has every record's arrays inside the header's own key block, names that
// end inside their fields, categories 0..12, no parent resolved yet and
// times in order; poses and references read only what it built.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "script/nis.h"

namespace {

template <typename Record>
void check(const NisHeader* h, const Record& r, size_t keyFloats)
{
    const float* lo = h->keys;
    const float* hi = h->keys + keyFloats;
    const float* arrays[8] = {r.times, reinterpret_cast<const float*>(r.tcb), r.x, r.y, r.z, r.rx, r.ry, r.rz};
    for (int i = 0; i < 8; ++i) {
        const int32_t n = i == 1 ? 3 * r.keyCount : r.keyCount;
        if (r.keyCount < 2 || arrays[i] < lo || arrays[i] + n > hi) {
            __builtin_trap();
        }
    }
    for (int32_t k = 1; k < r.keyCount; ++k) {
        if (!(r.times[k] >= r.times[k - 1]) || !std::isfinite(r.x[k])) {
            __builtin_trap();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    char why[128];
    NisHeader* h = nisParse(bytes.data(), bytes.size(), why, sizeof why);
    if (h == nullptr) {
        if (std::memchr(why, '\0', sizeof why) == nullptr) {
            __builtin_trap();
        }
        return 0;
    }
    size_t keyFloats = 0;
    for (int32_t i = 0; i < h->objectCount; ++i) {
        keyFloats += 10 * size_t(h->objects[i].keyCount);
    }
    for (int32_t i = 0; i < h->cameraCount; ++i) {
        keyFloats += 10 * size_t(h->cameras[i].keyCount);
    }
    for (int32_t i = 0; i < h->objectCount; ++i) {
        const NisObjectRecord& r = h->objects[i];
        if (r.category > NIS_CAT_MISC || r.parent != -1 || std::memchr(r.name, '\0', sizeof r.name) == nullptr ||
            std::memchr(r.parentName, '\0', sizeof r.parentName) == nullptr) {
            __builtin_trap();
        }
        check(h, r, keyFloats);
    }
    for (int32_t i = 0; i < h->cameraCount; ++i) {
        check(h, h->cameras[i], keyFloats);
    }
    Vector3 position;
    Matrix3 orientation;
    nisFindObjectPose(&position, &orientation, h, -1, -1, -1);
    nisObjectIndexByName(h, "R1\\Carrier (1)");
    nisDelete(h);
    return 0;
}
