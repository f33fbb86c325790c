// Message queues: mutex-guarded rings of length-prefixed byte records, the
// only way other threads hand data to the main thread.
//
// A record in the ring is a u32 length (little-endian) and that many bytes.
// A length word of 0xFFFFFFFF where a record would start marks a wrap: the
// next record starts at offset 0.  Offsets always leave room for a length
// word before the end of the ring.
//
// Put, get and peek do not lock: the caller holds msgQueueLock around them,
// and copies a record's bytes before unlocking if it keeps them, since the
// next put may overwrite them.  Create and destroy belong to the main thread.
#pragma once
#include <cstdint>
#include <mutex>

struct MsgQueue {
    std::mutex mutex;
    uint8_t* buffer = nullptr;  // the ring, from the game heap
    uint32_t size = 0;          // ring size in bytes
    uint32_t writeOffset = 0;   // where the next record starts
    uint32_t readOffset = 0;    // where the oldest record starts
    uint32_t recordCount = 0;   // records waiting
    uint32_t bytesInUse = 0;    // sum of (length + 4) over the waiting records
    uint32_t totalBytesPut = 0; // statistics: sum of (length + 4) over every record put
    uint32_t overflowCount = 0; // statistics: records dropped because the queue was full
};

// Allocates a ring of size bytes and resets the counters.
void msgQueueCreate(MsgQueue* queue, uint32_t size);
// Frees the ring.
void msgQueueDestroy(MsgQueue* queue);
// Empties the queue and clears its statistics.
void msgQueueReset(MsgQueue* queue);
void msgQueueLock(MsgQueue* queue);
void msgQueueUnlock(MsgQueue* queue);
// Appends a record of length bytes, or drops it and counts an overflow when it does not fit.
void msgQueuePut(MsgQueue* queue, const void* data, uint32_t length);
// Length of the oldest record, with *data pointing at its bytes inside the
// ring, and removes it; 0 (and *data null) when the queue is empty.  A record
// of length 0 also gives 0: recordCount tells the two apart.
uint32_t msgQueueGet(MsgQueue* queue, const uint8_t** data);
// As msgQueueGet, but the record stays in the queue.
uint32_t msgQueuePeek(MsgQueue* queue, const uint8_t** data);
