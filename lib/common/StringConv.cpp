/*
 * Converts text between Windows-1252 bytes and 16-bit units, one to one, through a shared pair of
 * per-character functions. AnsiToWide and WideToAnsi convert a given count into the caller's
 * buffer, zeros included, while the string versions stop at the first zero.
 */
#include "lib/common/StringConv.h"

#include <cstring>

namespace QORCommon {

// Windows-1252 bytes 0x80 to 0x9F; the five unassigned bytes stand for the
// control code of the same number, as the system's own conversion does.
static const char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

static char16_t byteToUnit(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0) {
        // Byte 0x80 takes entry 0 and becomes 0x20AC.
        return kHighControls[byte - 0x80];
    }
    return char16_t(byte);
}

static char unitToByte(char16_t unit)
{
    if (unit < 0x80 || (unit >= 0xA0 && unit < 0x100)) {
        return char(unit);
    }
    // Units outside the direct ranges are looked up in the table: 0x20AC is found at index 0 and
    // gives 0x80, while 0x0085 is not there and becomes '?'.
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == unit) {
            return char(0x80 + i);
        }
    }
    return '?';
}

char16_t* AnsiToWide(char16_t* out, const char* in, int count)
{
    if (!out) {
        return nullptr;
    }
    // Written even for count 0 or a null input, so out needs room for at least one unit. No
    // terminator is added after the converted units; the count must include the source's zero to
    // get one.
    out[0] = 0;
    if (in) {
        for (int i = 0; i < count; ++i) {
            out[i] = byteToUnit(static_cast<unsigned char>(in[i]));
        }
    }
    return out;
}

char* WideToAnsi(char* out, const char16_t* in, int count)
{
    if (!out) {
        return nullptr;
    }
    out[0] = 0;
    if (in) {
        for (int i = 0; i < count; ++i) {
            out[i] = unitToByte(in[i]);
        }
    }
    return out;
}

std::u16string StringToWString(const std::string& text)
{
    std::u16string wide;
    for (char byte : text) {
        if (byte == 0) {
            break;
        }
        wide.push_back(byteToUnit(static_cast<unsigned char>(byte)));
    }
    return wide;
}

std::u16string StringToWString(const char* text)
{
    return text ? StringToWString(std::string(text)) : std::u16string();
}

std::string WStringToString(const std::u16string& text)
{
    std::string narrow;
    for (char16_t unit : text) {
        if (unit == 0) {
            break;
        }
        narrow.push_back(unitToByte(unit));
    }
    return narrow;
}

} // namespace QORCommon
