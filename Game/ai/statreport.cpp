// The log and the report of the fight statistics.
#include "ai/statreport.h"

#include <cstdarg>
#include <cstdio>

#include "ai/stat.h"
#include "core/debug.h"
#include "core/file.h"
#include "universe/type.h"

void statLog(const char* format, ...)
{
    char text[STAT_LOG_TEXT_BYTES];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    // The text goes in as an argument, not as the format, so a percent sign in it is printed as it
    // is.
    debugPrintf("\nSTATLOG:%s", text);
    fileLogAppend(STAT_LOG_FILE_NAME, text);
}

void statLogReset()
{
    fileLogReset(STAT_LOG_FILE_NAME);
}

namespace {

void statAppendf(std::string* out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void statAppendf(std::string* out, const char* format, ...)
{
    // The limit holds for one appended piece, not for the report; a longer piece is cut. Rows are
    // built from a name piece and one piece per cell pair, which keeps each well below it.
    char text[160];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    *out += text;
}

} // namespace

std::string statTableText()
{
    std::string out;
    for (int32_t raceA = 0; raceA < STAT_RACE_COUNT; ++raceA) {
        for (int32_t raceB = 0; raceB < STAT_RACE_COUNT; ++raceB) {
            if (statRacePairMark(raceA, raceB) == 0) {
                continue;
            }
            statAppendf(&out, "Statistics for %s VS %s\n", typeRaceName(raceA), typeRaceName(raceB));
            // The leading tab skips the column of row names, so the heads stand above their cells.
            out += '\t';
            for (int32_t c = 0; c < STAT_INDEX_COUNT; ++c) {
                // The same test and order as for the cells below; if the two differed, the ratios
                // would stand under the wrong types.
                if (statRaceOfIndex(c) == raceB && statTypeMark(c) != 0) {
                    statAppendf(&out, "%dRU\t%dKill\t", int(c), int(c));
                }
            }
            for (int32_t r = 0; r < STAT_INDEX_COUNT; ++r) {
                if (statRaceOfIndex(r) != raceA || statTypeMark(r) == 0) {
                    continue;
                }
                int32_t type = 0;
                int32_t race = 0;
                statIndexDecode(r, &type, &race);
                // Each row starts with the line break that ends the line before it, so the last
                // row is closed only by the blank line after the loop.
                statAppendf(&out, "\n%2d %2s %20s\t", int(r), typeRaceName(race), typeShipTypeName(type));
                for (int32_t c = 0; c < STAT_INDEX_COUNT; ++c) {
                    if (statRaceOfIndex(c) == raceB && statTypeMark(c) != 0) {
                        // A stalemate prints as 0.000 twice, as does a record zeroed for a refresh
                        // and not filled since.
                        const StatRecord* record = statRecordAt(r, c);
                        statAppendf(&out, "%4.3f\t%4.3f\t", double(record->ruRatio), double(record->killRatio));
                    }
                }
            }
            out += "\n\n";
        }
    }
    return out;
}

void statWriteTable()
{
    // The text is built anew from the whole table, so each call replaces the report with one
    // covering every enabled pair.
    const std::string text = statTableText();
    fileSave(STAT_TABLE_FILE_NAME, text.data(), text.size());
}
