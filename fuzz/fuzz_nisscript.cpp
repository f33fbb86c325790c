// Arbitrary bytes as a cinematic's script, a member of an archive in memory,
// read against a scene of two ships: every event made has a known code, an
// object index inside the scene (a target too), static slots 0..3, and the
// list is sorted; the blocks the events own are released.
#include <cstdint>
#include <cstring>

#include "core/bigfile.h"
#include "core/mem.h"
#include "fuzz_fatal.h"
#include "memory_archive.h"
#include "script/nislocal.h"

namespace {

// A scene of two static ships, categories 0 and 1.
NisHeader* scene()
{
    static float keys[2][10 * NIS_STATIC_KEYS] = {};
    static NisObjectRecord records[2];
    static NisHeader header;
    for (int i = 0; i < 2; ++i) {
        NisObjectRecord& r = records[i];
        r = {};
        r.category = uint32_t(i);
        r.parent = -1;
        r.keyCount = NIS_STATIC_KEYS;
        std::strcpy(r.name, "Carrier");
        r.times = keys[i];
        r.tcb = reinterpret_cast<const SplineTCB*>(keys[i] + NIS_STATIC_KEYS);
        r.x = r.y = r.z = keys[i] + 4 * NIS_STATIC_KEYS;
        r.rx = r.ry = r.rz = keys[i] + 7 * NIS_STATIC_KEYS;
    }
    header = {};
    header.length = 10;
    header.loopTime = -1;
    header.objectCount = 2;
    header.objects = records;
    header.focusObject = -1;
    return &header;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzFatalExitSet();
    fuzzArchiveOpen({{"nis\\fuzz.script", data, size}});
    NisHeader* header = scene();
    nisParser = {};
    nisState = {};
    if (!fuzzUntilFatal([&] { nisScriptRead(header, "nis\\fuzz.script"); })) {
        nisScriptEnd();
    }
    for (int32_t i = 0; i < header->eventCount; ++i) {
        const NisEvent& e = header->events[i];
        if (e.code < 0 || e.code >= NIS_EV_CODES || e.object < 0 || e.object >= header->objectCount ||
            (e.code == NIS_EV_ATTACK && (e.param[0].i < 0 || e.param[0].i >= header->objectCount)) ||
            (i > 0 && header->events[i - 1].time > e.time)) {
            __builtin_trap();
        }
        if ((e.code == NIS_EV_STATIC_ON && static_cast<const NisStatic*>(e.param[0].p)->slot >= NIS_STATIC_SLOTS) ||
            (e.code == NIS_EV_STATIC_OFF && (e.param[0].i < 0 || e.param[0].i >= NIS_STATIC_SLOTS))) {
            __builtin_trap();
        }
    }
    for (int32_t i = 0; i < header->eventCount; ++i) {
        nisEventRelease(&header->events[i]);
    }
    memRelease(header->events);
    bigFileArchivesClose();
    return 0;
}
