// Little-endian fields written into a byte vector at a position, for the
// tools that write the sample data's binary files and the tests' fixtures.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

inline void binwritePut16(std::vector<uint8_t>& out, size_t at, uint16_t v)
{
    out[at] = uint8_t(v);
    out[at + 1] = uint8_t(v >> 8);
}

inline void binwritePut32(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        out[at + size_t(i)] = uint8_t(v >> (8 * i));
    }
}

inline void binwritePutFloat(std::vector<uint8_t>& out, size_t at, float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    binwritePut32(out, at, bits);
}
