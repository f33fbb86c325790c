/*
 * Drives a byte ring that stores each record as a 4-byte length word followed by its payload. Each
 * test calls make first and then passes records through the fixture's one queue with put and get;
 * TearDown destroys that queue. Besides the returned text, the tests check offsets, counters and
 * raw buffer words, so they pin down where records land as well as their order. The last test
 * shares the queue between two threads and takes the lock around each access while both run.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/mem.h"
#include "core/msgqueue.h"

namespace {

class MsgQueueTest : public ::testing::Test {
protected:
    void make(uint32_t size) { msgQueueCreate(&queue, size); }
    void TearDown() override { msgQueueDestroy(&queue); }
    void put(const std::string& text) { msgQueuePut(&queue, text.data(), uint32_t(text.size())); }
    std::string get()
    {
        // The string copies the record's n bytes, so what a test compares no longer depends on the
        // queue's memory.
        const uint8_t* data;
        uint32_t n = msgQueueGet(&queue, &data);
        return std::string(reinterpret_cast<const char*>(data), n);
    }
    uint32_t wordAt(uint32_t offset)
    {
        uint32_t w;
        std::memcpy(&w, queue.buffer + offset, 4);
        return w;
    }
    MsgQueue queue;
};

TEST_F(MsgQueueTest, FullQueueDropsAndKeepsTheOldestWhole)
{
    make(20000);
    // Each six-digit text takes 4 + 6 = 10 bytes, so 1999 records fill 19990 of the 20000 bytes
    // and leave 10 free at the end. The seven-character put needs 11 and is dropped.
    for (int i = 0; i < 1999; ++i) {
        put(std::to_string(100000 + i));
    }
    EXPECT_EQ(19990u, queue.bytesInUse);
    put("1234567");
    EXPECT_EQ(1u, queue.overflowCount);
    EXPECT_EQ(1999u, queue.recordCount);
    EXPECT_EQ("100000", get());
    put("1234567");
    EXPECT_EQ(2u, queue.overflowCount) << "10 free bytes at the start are still too few";
    EXPECT_EQ("100001", get());
    // Two gets have freed 20 bytes at the start, so the 11-byte record now fits there.
    // totalBytesPut counts accepted bytes only and does not fall on a get.
    put("1234567");
    EXPECT_EQ(2u, queue.overflowCount);
    EXPECT_EQ(19990u - 20 + 11, queue.bytesInUse);
    EXPECT_EQ(19990u + 11, queue.totalBytesPut);
}

TEST_F(MsgQueueTest, RecordsWrapToTheStartInOrder)
{
    make(100);
    put(std::string(40, 'a'));
    put(std::string(40, 'b'));
    EXPECT_EQ(88u, queue.writeOffset);
    EXPECT_EQ(std::string(40, 'a'), get());
    // The record needs 24 bytes but only 12 remain after offset 88, so it goes to the start, where
    // the first get freed 44.
    put(std::string(20, 'c'));
    EXPECT_EQ(0xFFFFFFFFu, wordAt(88)) << "wrap marker left behind";
    EXPECT_EQ(20u, wordAt(0));
    EXPECT_EQ(24u, queue.writeOffset);
    const uint8_t* data;
    EXPECT_EQ(40u, msgQueuePeek(&queue, &data));
    EXPECT_EQ(44u, queue.readOffset) << "peek does not move";
    EXPECT_EQ(std::string(40, 'b'), get());
    EXPECT_EQ(20u, msgQueuePeek(&queue, &data));
    EXPECT_EQ(88u, queue.readOffset) << "peek follows the marker without moving";
    EXPECT_EQ(std::string(20, 'c'), get());
    EXPECT_EQ(0u, queue.recordCount);
    EXPECT_EQ(0u, queue.bytesInUse);
}

TEST_F(MsgQueueTest, OffsetsStartOverWhereNoLengthWordFits)
{
    make(20);
    // 4 + 14 = 18 bytes leave 2 at the end, too few for a length word, so writeOffset returns to
    // 0. It then equals readOffset with a record still stored, so equal offsets alone do not mean
    // an empty queue.
    put(std::string(14, 'x'));
    EXPECT_EQ(0u, queue.writeOffset);
    put("yy");
    EXPECT_EQ(1u, queue.overflowCount) << "the ring is full up to the oldest record";
    EXPECT_EQ(std::string(14, 'x'), get());
    EXPECT_EQ(0u, queue.readOffset);
    put("yy");
    EXPECT_EQ("yy", get());
}

TEST_F(MsgQueueTest, EmptyAndZeroLengthRecords)
{
    make(64);
    // A non-null start value shows that a get on an empty queue writes null itself. A stored
    // zero-length record also returns 0, but with a non-null pointer.
    const uint8_t* data = reinterpret_cast<const uint8_t*>(1);
    EXPECT_EQ(0u, msgQueueGet(&queue, &data));
    EXPECT_EQ(nullptr, data);
    msgQueuePut(&queue, nullptr, 0);
    EXPECT_EQ(1u, queue.recordCount);
    EXPECT_EQ(0u, msgQueueGet(&queue, &data));
    EXPECT_NE(nullptr, data);
    EXPECT_EQ(0u, queue.recordCount);
    put(std::string(61, 'z'));
    EXPECT_EQ(1u, queue.overflowCount) << "a record larger than the ring is dropped";
    put("kept");
    msgQueueReset(&queue);
    EXPECT_EQ(0u, queue.recordCount);
    EXPECT_EQ(0u, queue.totalBytesPut);
    EXPECT_EQ(0u, queue.overflowCount);
    EXPECT_EQ(0u, msgQueueGet(&queue, &data));
}

// A producer thread and the consumer hand over records under the lock; the
// producer puts a dropped record again, so every record arrives exactly once.
TEST_F(MsgQueueTest, TwoThreadsLoseAndDuplicateNothing)
{
    make(4096);
    constexpr uint32_t records = 50000;
    std::thread producer([this] {
        uint8_t record[64];
        for (uint32_t seq = 0; seq < records;) {
            // Lengths run from 4 to 63 and so fit the 64-byte buffers: seq 61 gives 5 bytes, the
            // number and one fill byte.
            uint32_t length = 4 + seq % 60;
            std::memcpy(record, &seq, 4);
            std::memset(record + 4, int(seq & 0xFF), length - 4);
            msgQueueLock(&queue);
            // Reading the counter before and after the put under one lock ties any change to this
            // put.
            uint32_t drops = queue.overflowCount;
            msgQueuePut(&queue, record, length);
            bool dropped = queue.overflowCount != drops;
            msgQueueUnlock(&queue);
            if (dropped) {
                std::this_thread::yield();
            } else {
                ++seq;
            }
        }
    });
    uint32_t expected = 0;
    bool intact = true;
    while (expected < records && intact) {
        uint8_t copy[64];
        msgQueueLock(&queue);
        const uint8_t* data;
        bool got = queue.recordCount > 0;
        uint32_t length = got ? msgQueueGet(&queue, &data) : 0;
        if (got) {
            // The copy is made before unlocking, because the producer may reuse the record's space
            // afterwards.
            std::memcpy(copy, data, length);
        }
        msgQueueUnlock(&queue);
        if (!got) {
            std::this_thread::yield();
            continue;
        }
        uint32_t seq;
        std::memcpy(&seq, copy, 4);
        intact = seq == expected && length == 4 + seq % 60;
        for (uint32_t i = 4; i < length && intact; ++i) {
            intact = copy[i] == (seq & 0xFF);
        }
        ++expected;
    }
    producer.join();
    EXPECT_TRUE(intact) << "record " << expected - 1;
    EXPECT_EQ(records, expected);
    EXPECT_EQ(0u, queue.recordCount);
}

} // namespace
