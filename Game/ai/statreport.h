// The texts of the fight statistics: the log "statlog.txt" of the gathering
// modes and the report "stattable.txt" of the ratios.  Main thread only.
#pragma once
#include <cstddef>
#include <string>

constexpr char STAT_LOG_FILE_NAME[] = "statlog.txt";
constexpr char STAT_TABLE_FILE_NAME[] = "stattable.txt";
// Characters a log text keeps (the rest is cut).
constexpr size_t STAT_LOG_TEXT_BYTES = 200;

// Formats the text (cut to 199 characters), sends "\nSTATLOG:" and the text
// to the debug output and appends the text to "statlog.txt".
void statLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Empties "statlog.txt".
void statLogReset();
// The report of every enabled race pair: a header line, a column pair per
// enabled type of race B, then a row per enabled type of race A with the
// resource-unit and kill ratio of each record.
std::string statTableText();
// Writes the report to "stattable.txt" beside "statfile.bin".
void statWriteTable();
