// Conversions between the service's byte texts and UTF-16 texts.
//
// Byte texts are in the Windows-1252 code page, the one code page the game's
// texts use.  A UTF-16 unit that code page cannot show becomes '?'.
#pragma once
#include <string>

namespace QORCommon {

// Converts count bytes of in into count UTF-16 units of out (out[0] becomes
// 0 first, so a missing in gives an empty text).  Returns out.
char16_t* AnsiToWide(char16_t* out, const char* in, int count);
// Converts count UTF-16 units of in into count bytes of out.  Returns out.
char* WideToAnsi(char* out, const char16_t* in, int count);

// Whole-text conversions; the result ends at the first 0 of the input.
std::u16string StringToWString(const std::string& text);
std::u16string StringToWString(const char* text);
std::string WStringToString(const std::u16string& text);

} // namespace QORCommon
