// Bit streams over C streams: bits are packed most significant bit first, a
// value of n bits is written and read most significant bit first, and a
// writer pads its last partial byte with zero bits.
#pragma once
#include <cstdint>
#include <cstdio>

// One open bit stream, a record on the game heap.
struct BitFile {
    FILE* stream = nullptr;
    uint8_t mask = 0x80;   // the bit of rack read or written next; 0x80 when a new byte is due
    int32_t rack = 0;      // the byte being assembled (writer) or the last byte read (reader)
    int32_t byteCount = 0; // bytes written or read so far
    bool failed = false;   // the reader ran past the end of its stream, or a byte write failed
};

// Reader over an open stream, starting at its current position.
BitFile* bitioReaderOnStream(FILE* stream);
// Frees the reader and returns the bytes it read; the stream stays open.
int32_t bitioReaderFinish(BitFile* bitFile);

// Writer on a new file (opened "wb"); null when it cannot be opened.
BitFile* bitioWriterOpen(const char* fileName);
// Writer over an open stream.
BitFile* bitioWriterOnStream(FILE* stream);
// Writes the pending partial byte, frees the writer and returns the bytes
// written, or -1 when a write failed; the stream stays open.
int32_t bitioWriterFinish(BitFile* bitFile);
// As bitioWriterFinish, and closes the stream.
int32_t bitioWriterClose(BitFile* bitFile);

void bitioPutBit(BitFile* bitFile, int bit);
// Appends the low n bits of value (n at most 32).
void bitioPutBits(BitFile* bitFile, uint32_t value, int n);

// The next bit, 0 or 1. Past the end of the stream: 0, and failed is set.
int bitioGetBit(BitFile* bitFile);
// The next n bits as a number (n at most 32); 0 bits past the end.
uint32_t bitioGetBits(BitFile* bitFile, int n);

// A run of reads that takes many short fields (the expander's tokens): the
// reader's state held in a local record from bitioRunBegin to bitioRunEnd,
// with the reader itself not used in between.  The bits, the bytes read and
// the stream position are those of the same reads through bitioGetBits: a
// byte is read only when a field needs one more bit.
struct BitRun {
    BitFile* file;
    uint64_t pending; // the bits of the last byte read not taken yet, in the low count bits
    int count;        // 0 to 7 between fields
    int32_t rack;
    int32_t bytes; // bytes read during the run
    bool failed;   // as the reader's: set once a read ran past the end
};
BitRun bitioRunBegin(BitFile* bitFile);
void bitioRunEnd(BitRun* run);
// The next n bits (n at most 32); 0 bits past the end of the stream.
inline uint32_t bitioRunTake(BitRun* run, int n)
{
    while (run->count < n) {
        const int byte = getc_unlocked(run->file->stream);
        if (byte == EOF) {
            run->failed = true;
            const uint64_t value = run->pending << (n - run->count);
            run->pending = 0;
            run->count = 0;
            return uint32_t(value);
        }
        run->pending = (run->pending << 8) | uint32_t(byte);
        run->count += 8;
        run->rack = byte;
        run->bytes++;
    }
    run->count -= n;
    const uint64_t value = run->pending >> run->count;
    run->pending &= (uint64_t(1) << run->count) - 1u;
    return uint32_t(value);
}
