// LZSS compression of bit streams.
//
// Stream layout (no header), bits most significant first:
//   literal  1, then the byte (8 bits)
//   match    0, then the window position (12 bits), then length - 2 (4 bits)
//   end      0, then 12 zero bits (a match at position 0, no length)
// The window holds 4096 bytes, positions count modulo 4096 and the first
// byte of a stream goes to position 1; matches are 2 to 17 bytes long and
// may overlap the bytes they produce.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bitio/bitio.h"

// Returned by lzssExpandToBuffer for a damaged stream.
constexpr int32_t LZSS_DAMAGED = -1;

// Compresses the input stream to its end onto the bit writer. The output
// depends only on the input bytes.
void lzssCompressStream(FILE* input, BitFile* output);

// Expands the stream up to its end token into buffer (capacity bytes) and
// returns the bytes produced, or LZSS_DAMAGED when the stream ends before its
// end token or would write past capacity; the buffer is then partly written.
int32_t lzssExpandToBuffer(BitFile* input, void* buffer, int32_t capacity);

// The same over memory: compresses size bytes into a new byte array (for the
// archive builder, which decides per member whether packing pays).
std::vector<uint8_t> lzssCompressBytes(const uint8_t* data, size_t size);
// Expands a stream held in memory, as lzssExpandToBuffer.
int32_t lzssExpandBytes(const uint8_t* stream, size_t size, void* buffer, int32_t capacity);
