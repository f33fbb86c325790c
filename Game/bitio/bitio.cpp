/*
 * Packs and unpacks bits through a one-byte rack, with a mask marking the next bit. Writers store
 * the rack whenever the mask runs out; readers work on a BitRun, a local copy of the state that
 * bitioRunEnd hands back. A finish call releases the record, which must not be used afterwards.
 */
#include "bitio/bitio.h"

#include <bit>

#include "core/mem.h"

// A new bit stream record on the game heap, released by the finish calls.
static BitFile* bitioNew(FILE* stream)
{
    auto* bitFile = static_cast<BitFile*>(memAlloc(sizeof(BitFile), 0));
    *bitFile = BitFile();
    bitFile->stream = stream;
    return bitFile;
}

BitFile* bitioReaderOnStream(FILE* stream)
{
    return bitioNew(stream);
}

int32_t bitioReaderFinish(BitFile* bitFile)
{
    int32_t count = bitFile->byteCount;
    memRelease(bitFile);
    return count;
}

BitFile* bitioWriterOpen(const char* fileName)
{
    FILE* stream = std::fopen(fileName, "wb");
    return stream ? bitioWriterOnStream(stream) : nullptr;
}

BitFile* bitioWriterOnStream(FILE* stream)
{
    return bitioNew(stream);
}

static void bitioRackWrite(BitFile* bitFile)
{
    if (putc_unlocked(bitFile->rack, bitFile->stream) == EOF) {
        bitFile->failed = true;
    }
    bitFile->byteCount++;
    bitFile->rack = 0;
    bitFile->mask = 0x80;
}

int32_t bitioWriterFinish(BitFile* bitFile)
{
    // After three bits the mask is 0x10 and the rack's five low bits are still zero, which pads
    // the byte.
    if (bitFile->mask != 0x80) {
        bitioRackWrite(bitFile);
    }
    int32_t count = bitFile->failed ? -1 : bitFile->byteCount;
    memRelease(bitFile);
    return count;
}

int32_t bitioWriterClose(BitFile* bitFile)
{
    // Read first, because the finish call releases the record.
    FILE* stream = bitFile->stream;
    int32_t count = bitioWriterFinish(bitFile);
    // Closing flushes buffered bytes, so a write can still fail here.
    if (std::fclose(stream) != 0) {
        count = -1;
    }
    return count;
}

void bitioPutBit(BitFile* bitFile, int bit)
{
    if (bit) {
        bitFile->rack |= bitFile->mask;
    }
    bitFile->mask >>= 1;
    if (bitFile->mask == 0) {
        bitioRackWrite(bitFile);
    }
}

void bitioPutBits(BitFile* bitFile, uint32_t value, int n)
{
    // An n of 0 writes nothing and avoids a negative shift. Value 5 with n 3 writes 1, 0, 1.
    for (uint32_t mask = n > 0 ? 1u << (n - 1) : 0; mask; mask >>= 1) {
        bitioPutBit(bitFile, (value & mask) != 0);
    }
}

int bitioGetBit(BitFile* bitFile)
{
    return int(bitioGetBits(bitFile, 1));
}

uint32_t bitioGetBits(BitFile* bitFile, int n)
{
    BitRun run = bitioRunBegin(bitFile);
    const uint32_t value = bitioRunTake(&run, n);
    bitioRunEnd(&run);
    return value;
}

// The bits of the rack not read yet are those from mask down: none when mask
// is 0x80 (a new byte is due), else as many as mask's bit number + 1.
BitRun bitioRunBegin(BitFile* bitFile)
{
    const int count = bitFile->mask == 0x80 ? 0 : int(std::bit_width(unsigned(bitFile->mask)));
    const uint64_t pending = uint64_t(uint32_t(bitFile->rack)) & ((uint64_t(1) << count) - 1u);
    return BitRun{bitFile, pending, count, bitFile->rack, 0, bitFile->failed};
}

void bitioRunEnd(BitRun* run)
{
    BitFile* bitFile = run->file;
    bitFile->rack = run->rack;
    bitFile->byteCount += run->bytes;
    bitFile->failed = run->failed;
    // Reverses the count made in bitioRunBegin: 3 bits left give mask 0x04.
    bitFile->mask = run->count == 0 ? uint8_t(0x80) : uint8_t(1u << (run->count - 1));
}
