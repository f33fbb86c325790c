// Little-endian fields of loaded file bytes: readers that build native
// records from a checked buffer take their numbers through these (the
// caller has checked that the bytes are there), and writers of such bytes
// put them with the lebytesPut forms.
#pragma once
#include <cstdint>
#include <cstring>

inline uint16_t lebytesU16(const uint8_t* at)
{
    return uint16_t(at[0] | at[1] << 8);
}

inline uint32_t lebytesU32(const uint8_t* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

inline float lebytesF32(const uint8_t* at)
{
    const uint32_t bits = lebytesU32(at);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline void lebytesPutU32(uint8_t* at, uint32_t value)
{
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
    at[2] = uint8_t(value >> 16);
    at[3] = uint8_t(value >> 24);
}

inline void lebytesPutF32(uint8_t* at, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    lebytesPutU32(at, bits);
}
