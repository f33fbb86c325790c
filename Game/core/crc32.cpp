/*
 * Folds a buffer into a CRC one byte at a time through a table built at compile time, so no set-up
 * call has to come first.
 */
#include "core/crc32.h"

#include <array>

static constexpr std::array<uint32_t, 256> crc32TableBuild()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t value = i;
        for (int bit = 0; bit < 8; ++bit) {
            value = (value & 1) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
        }
        // Entry 0x80 shows the steps: seven shifts bring it to 1, and the eighth gives 0xEDB88320.
        table[i] = value;
    }
    return table;
}

static constexpr std::array<uint32_t, 256> crc32Table = crc32TableBuild();

uint32_t crc32Calc(const void* buffer, size_t length)
{
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    // With length 0 the two inversions cancel and the result is 0.
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) {
        crc = crc32Table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

uint16_t crc32Low16(const void* buffer, size_t length)
{
    return uint16_t(crc32Calc(buffer, length) & 0xFFFF);
}
