// The labelled pings' saved section.  Layout, little-endian:
//
//   integer  n, the number of labelled pings
//   n times  chunk 0x40001000 of 88 + L bytes, the ping record:
//              0  16  list node (zero; ignored)       48  4  creation time
//             16   4  colour                           52  4  pulse duration
//             20   4  size                             56  4  pulse pause
//             24   4  minimum size                     60  4  evaluation period
//             28   4  minimum screen size              64  4  last evaluation
//             32  12  position x, y, z                 68  4  callback (ignored)
//             44   4  owner, a saved-object index      72  4  L
//                                                      76  4  other, an index
//                                                      80  4  camera distance
//                                                      84  4  kind
//             88   L  ship list {count, reserved, count words (zero; ignored)}
//                     and the label with its terminating zero
//            when L > 0, the ship list as a selection chunk
//
// A reader takes a record only when L holds the list of its count and a
// label of at most PING_LABEL_CAPACITY - 1 characters ended within L, and
// the selection chunk holds the same count of ships.
#include <cstring>

#include "core/lebytes.h"
#include "core/mem.h"
#include "core/sgchunk.h"
#include "ingame/ping.h"
#include "ingame/pinglocal.h"
#include "orders/sellist.h"
#include "universe/sgtable.h"
#include "universe/univ.h"

namespace {

constexpr int32_t PING_CHUNK = 0x40001000;
constexpr int32_t PING_RECORD_BYTES = 88;
constexpr int32_t PING_LIST_HEADER = 8;
// Labelled pings a section may hold.
constexpr int32_t PING_SAVED_MAX = 4096;
constexpr int32_t PING_USER_MAX = PING_LIST_HEADER + 4 * SEL_FIXED_CAPACITY + PING_LABEL_CAPACITY;

int32_t getInt(const uint8_t* at)
{
    return int32_t(lebytesU32(at));
}

void pingWrite(Ping* ping)
{
    const SelectionList* ships = pingShipsOf(ping);
    const char* label = pingLabelOf(ping);
    const auto labelBytes = int32_t(strnlen(label, PING_LABEL_CAPACITY - 1) + 1);
    const int32_t userBytes = PING_LIST_HEADER + 4 * ships->numShips + labelBytes;
    uint8_t record[PING_RECORD_BYTES + PING_USER_MAX] = {};
    uint8_t* r = record;
    lebytesPutU32(r + 16, ping->colour);
    lebytesPutF32(r + 20, ping->size);
    lebytesPutF32(r + 24, ping->minSize);
    lebytesPutF32(r + 28, ping->minScreenSize);
    lebytesPutF32(r + 32, ping->position.x);
    lebytesPutF32(r + 36, ping->position.y);
    lebytesPutF32(r + 40, ping->position.z);
    lebytesPutU32(r + 44, uint32_t(sgObjToIndex(ping->owner)));
    lebytesPutF32(r + 48, ping->creationTime);
    lebytesPutF32(r + 52, ping->pulseDuration);
    lebytesPutF32(r + 56, ping->pulsePause);
    lebytesPutF32(r + 60, ping->evaluatePeriod);
    lebytesPutF32(r + 64, ping->lastEvaluation);
    lebytesPutU32(r + 72, uint32_t(userBytes));
    lebytesPutU32(r + 76, uint32_t(sgObjToIndex(ping->other)));
    lebytesPutF32(r + 80, ping->cameraDistanceSq);
    lebytesPutU32(r + 84, ping->kind);
    uint8_t* user = r + PING_RECORD_BYTES;
    lebytesPutU32(user, uint32_t(ships->numShips));
    lebytesPutU32(user + 4, uint32_t(ships->reserved));
    std::memcpy(user + PING_LIST_HEADER + 4 * ships->numShips, label, size_t(labelBytes - 1));
    sgChunkWrite(PING_CHUNK, record, PING_RECORD_BYTES + userBytes);
    sgSelectionWrite(ships);
}

// One record; false (nothing kept) when refused.
bool pingRead()
{
    int32_t size = 0;
    const uint8_t* r = sgChunkRead(PING_CHUNK, PING_RECORD_BYTES + PING_LIST_HEADER + 1,
                                   PING_RECORD_BYTES + PING_USER_MAX, &size);
    if (r == nullptr) {
        return false;
    }
    const int32_t userBytes = getInt(r + 72);
    const uint8_t* user = r + PING_RECORD_BYTES;
    const int32_t count = getInt(user);
    if (userBytes != size - PING_RECORD_BYTES || count < 0 || count > SEL_FIXED_CAPACITY) {
        sgReadRefuse();
        return false;
    }
    const int32_t labelAt = PING_LIST_HEADER + 4 * count;
    const int32_t labelBytes = userBytes - labelAt;
    if (labelBytes < 1 || labelBytes > PING_LABEL_CAPACITY || user[userBytes - 1] != 0 ||
        std::memchr(user + labelAt, 0, size_t(labelBytes)) != user + userBytes - 1) {
        sgReadRefuse();
        return false;
    }
    UnivObject* owner = sgIndexToPtr(getInt(r + 44));
    UnivObject* other = sgIndexToPtr(getInt(r + 76));
    SelectionList* ships = sgSelectionReadAlloc();
    if (sgReadFailed() || ships == nullptr || ships->numShips != count) {
        if (ships != nullptr) {
            memRelease(ships);
        }
        sgReadRefuse();
        return false;
    }
    const Vector3 position = {lebytesF32(r + 32), lebytesF32(r + 36), lebytesF32(r + 40)};
    Ping* ping = pingLabelledNew(reinterpret_cast<const char*>(user + labelAt), &position, nullptr, count);
    ping->owner = owner;
    ping->other = other;
    ping->colour = lebytesU32(r + 16);
    ping->size = lebytesF32(r + 20);
    ping->minSize = lebytesF32(r + 24);
    ping->minScreenSize = lebytesF32(r + 28);
    ping->creationTime = lebytesF32(r + 48);
    ping->pulseDuration = lebytesF32(r + 52);
    ping->pulsePause = lebytesF32(r + 56);
    ping->evaluatePeriod = lebytesF32(r + 60);
    ping->lastEvaluation = lebytesF32(r + 64);
    ping->cameraDistanceSq = lebytesF32(r + 80);
    ping->kind = lebytesU32(r + 84);
    SelectionList* kept = pingShipsOf(ping);
    kept->numShips = count;
    kept->reserved = getInt(user + 4);
    std::memcpy(kept->ship, ships->ship, sizeof(Ship*) * size_t(count));
    memRelease(ships);
    return true;
}

} // namespace

void pingSave()
{
    int32_t n = 0;
    for (Ping* ping = pingFirst(); ping != nullptr; ping = pingNext(ping)) {
        n += ping->evaluate == pingLabelEvaluate ? 1 : 0;
    }
    sgIntWrite(n);
    for (Ping* ping = pingFirst(); ping != nullptr; ping = pingNext(ping)) {
        if (ping->evaluate == pingLabelEvaluate) {
            pingWrite(ping);
        }
    }
}

bool pingLoad()
{
    const int32_t n = sgIntRead();
    if (sgReadFailed() || n < 0 || n > PING_SAVED_MAX) {
        sgReadRefuse();
        return false;
    }
    for (int32_t k = 0; k < n; ++k) {
        if (!pingRead()) {
            pingAllRemove();
            return false;
        }
    }
    return true;
}
