/*
 * Pins the CRC to known values; the 16-bit form is its low half.
 */
#include <gtest/gtest.h>

#include "core/crc32.h"

namespace {

TEST(Crc32, CheckWordsOfTheStandardCrc)
{
    EXPECT_EQ(0u, crc32Calc("abc", 0));
    EXPECT_EQ(0xCBF43926u, crc32Calc("123456789", 9));
    EXPECT_EQ(0x3926u, crc32Low16("123456789", 9));
}

} // namespace
