/*
 * Builds a time-stamped line in a stack buffer and appends it whole, doing nothing while
 * mainNetLogLevel is 0. Opening resets the file first, then appends the local date. Both re-read
 * the switch, so a change takes effect at the next call.
 */
#include "Win32/borealog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/file.h"
#include "core/maincmdline.h"

// Control characters, whoever wrote them into an argument, print as '?'.
static void boreaLogScrub(char* text)
{
    for (char* at = text; *at; ++at) {
        // Unsigned, so that bytes from 0x80 up are not negative and thus below 0x20.
        unsigned char c = static_cast<unsigned char>(*at);
        if (c < 0x20 || c == 0x7F) {
            *at = '?';
        }
    }
}

void boreaLogOpen()
{
    if (mainNetLogLevel == 0) {
        return;
    }
    fileLogReset(BOREA_LOG_FILE_NAME);
    std::time_t now = std::time(nullptr);
    std::tm local{};
    char date[16] = "";
    if (localtime_r(&now, &local)) {
        std::strftime(date, sizeof date, "%a %b %d %Y", &local);
    }
    char line[64];
    std::snprintf(line, sizeof line, "Todays date is: %s\n", date);
    fileLogAppend(BOREA_LOG_FILE_NAME, line);
}

int boreaLogPrint(const char* format, ...)
{
    if (mainNetLogLevel == 0) {
        return 0;
    }
    constexpr int prefixLength = 9;
    // The last two bytes are for line feed and terminator: a full message puts them at 209 and
    // 210.
    char line[prefixLength + BOREA_LOG_MESSAGE_LENGTH + 2];
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::snprintf(line, prefixLength + 1, "%02d:%02d:%02d ", utc.tm_hour, utc.tm_min, utc.tm_sec);
    va_list args;
    va_start(args, format);
    std::vsnprintf(line + prefixLength, BOREA_LOG_MESSAGE_LENGTH + 1, format, args);
    va_end(args);
    // Must precede the line feed, which would otherwise become '?' too.
    boreaLogScrub(line + prefixLength);
    size_t end = std::strlen(line);
    line[end] = '\n';
    line[end + 1] = '\0';
    return fileLogAppend(BOREA_LOG_FILE_NAME, line);
}

void boreaLogClose() {}
