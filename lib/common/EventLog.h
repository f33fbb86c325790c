// The service library's event log: a text file to which every entry is
// appended and which is closed again after it.  Each entry is four lines:
//
//   <LEVEL> -
//   \tLogged: <local time as asctime prints it>
//   \tText:   <text>
//   <empty line>
//
// Levels 0 and 1 are "ERROR", 2 "WARNING", 3 "INFORMATIONAL", others "UNKNOWN".
// One process-wide lock keeps entries from different threads apart.
#pragma once
#include <atomic>
#include <cstdint>
#include <sstream>
#include <string>

namespace QORCommon {

// The log file is "QOREventLog.txt" in the user's state folder unless
// EventLogSetFile names another; an empty name turns the log off.
void EventLogSetFile(const std::string& path);
std::string EventLogFile();

// Appends one entry; does nothing for a missing or empty text or when the
// file cannot be opened (the entry is then lost).
void EventLogWrite(int32_t level, const char* text);
const char* EventLogLevelName(int32_t level);

// Text gathered for one entry.
class EventLogEntry {
public:
    explicit EventLogEntry(const char* text = nullptr, int32_t level = 0);
    EventLogEntry(const EventLogEntry&) = delete;
    EventLogEntry& operator=(const EventLogEntry&) = delete;
    // Uncounts the entry; writes nothing.
    ~EventLogEntry();

    std::ostringstream& Text() { return mText; }
    // Appends text (when given), then Flush(level).
    void Write(const char* text = nullptr, int32_t level = 0);
    // Writes the gathered text at level (the entry's own level when 0), then empties it.
    void Flush(int32_t level = 0);

    // Number of entries alive in the process.
    static int32_t LiveCount() { return sLive.load(); }

private:
    int32_t mLevel;
    std::ostringstream mText;
    static std::atomic<int32_t> sLive;
};

} // namespace QORCommon
