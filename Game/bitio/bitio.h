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
