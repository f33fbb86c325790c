// CRC-32 for name look-ups and check words: the CRC of ISO 3309 and the ZIP
// and PNG formats (reflected polynomial 0xEDB88320, initial value 0xFFFFFFFF,
// final inversion), one table look-up per byte.
#pragma once
#include <cstddef>
#include <cstdint>

uint32_t crc32Calc(const void* buffer, size_t length);
// The low 16 bits of crc32Calc.
uint16_t crc32Low16(const void* buffer, size_t length);
