// Message queues.
#include "core/msgqueue.h"

#include <cstring>

#include "core/mem.h"

// Puts append at the write offset, gets consume at the read offset, and both step through
// msgOffsetAdvance, so reader and writer wrap at the same places. Equal offsets mean either empty
// or full, and recordCount decides which.
constexpr uint32_t WRAP_MARKER = 0xFFFFFFFF;
constexpr uint32_t LENGTH_BYTES = 4;

// Records of any length leave the next length word unaligned, so words are moved byte by byte.
static void msgWordPut(uint8_t* p, uint32_t value)
{
    p[0] = uint8_t(value);
    p[1] = uint8_t(value >> 8);
    p[2] = uint8_t(value >> 16);
    p[3] = uint8_t(value >> 24);
}

static uint32_t msgWordGet(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// An offset advanced to where no length word fits any more starts over at 0.
static uint32_t msgOffsetAdvance(const MsgQueue* queue, uint32_t offset, uint64_t bytes)
{
    uint64_t next = offset + bytes;
    // With size 64, a record ending at 60 leaves the offset there, with just enough room for a
    // wrap marker; one ending at 61 moves it to 0.
    return queue->size - next < LENGTH_BYTES ? 0 : uint32_t(next);
}

void msgQueueCreate(MsgQueue* queue, uint32_t size)
{
    queue->buffer = static_cast<uint8_t*>(memAlloc(size, MEM_FROM_TOP));
    queue->size = size;
    msgQueueReset(queue);
}

void msgQueueDestroy(MsgQueue* queue)
{
    memRelease(queue->buffer);
    queue->buffer = nullptr;
    queue->size = 0;
    // With no records and size 0, a later peek finds nothing and a put is dropped, so neither
    // touches the null buffer.
    msgQueueReset(queue);
}

void msgQueueReset(MsgQueue* queue)
{
    queue->writeOffset = 0;
    queue->readOffset = 0;
    queue->recordCount = 0;
    queue->bytesInUse = 0;
    queue->totalBytesPut = 0;
    queue->overflowCount = 0;
}

void msgQueueLock(MsgQueue* queue)
{
    queue->mutex.lock();
}

void msgQueueUnlock(MsgQueue* queue)
{
    queue->mutex.unlock();
}

void msgQueuePut(MsgQueue* queue, const void* data, uint32_t length)
{
    // Summed in 64 bits: a length near 2^32 would otherwise wrap to a tiny need and pass the fit
    // tests.
    uint64_t need = uint64_t(length) + LENGTH_BYTES;
    uint32_t w = queue->writeOffset;
    uint32_t r = queue->readOffset;
    bool full = queue->recordCount > 0 && w == r;
    bool wrapped = queue->recordCount > 0 && w < r; // free space is [w, r)
    // A record is never split. With size 64, w 40 and r 24, a need of 30 is dropped, although 48
    // bytes are free in two pieces of 24.
    bool fitsHere = wrapped ? need <= r - w : need <= queue->size - w;
    // Past the end the record starts at 0 and must stay clear of the oldest one.
    bool fitsAtStart = !wrapped && need <= r;
    if (full || (!fitsHere && !fitsAtStart)) {
        queue->overflowCount++;
        return;
    }
    if (!fitsHere) {
        // The marker always fits, because msgOffsetAdvance never leaves an offset with less than a
        // word behind it. The skipped tail is not counted in bytesInUse.
        msgWordPut(queue->buffer + w, WRAP_MARKER);
        w = 0;
    }
    msgWordPut(queue->buffer + w, length);
    if (length > 0) {
        std::memcpy(queue->buffer + w + LENGTH_BYTES, data, length);
    }
    queue->writeOffset = msgOffsetAdvance(queue, w, need);
    queue->bytesInUse += uint32_t(need);
    queue->totalBytesPut += uint32_t(need);
    queue->recordCount++;
}

// Offset of the oldest record, past a wrap marker.
static uint32_t msgOldest(const MsgQueue* queue)
{
    uint32_t r = queue->readOffset;
    return msgWordGet(queue->buffer + r) == WRAP_MARKER ? 0 : r;
}

uint32_t msgQueuePeek(MsgQueue* queue, const uint8_t** data)
{
    *data = nullptr;
    if (queue->recordCount == 0) {
        return 0;
    }
    uint32_t r = msgOldest(queue);
    *data = queue->buffer + r + LENGTH_BYTES;
    return msgWordGet(queue->buffer + r);
}

uint32_t msgQueueGet(MsgQueue* queue, const uint8_t** data)
{
    uint32_t length = msgQueuePeek(queue, data);
    // The count is tested because a length of 0 may also be a real record, which must still be
    // removed.
    if (queue->recordCount == 0) {
        return 0;
    }
    uint64_t taken = uint64_t(length) + LENGTH_BYTES;
    // Advancing from msgOldest, not readOffset, steps over a wrap marker together with the record
    // after it.
    queue->readOffset = msgOffsetAdvance(queue, msgOldest(queue), taken);
    queue->bytesInUse -= uint32_t(taken);
    queue->recordCount--;
    return length;
}
