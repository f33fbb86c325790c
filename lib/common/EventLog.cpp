/*
 * Appends text entries to a log file whose path is kept in process-wide state under a lock.
 * EventLogEntry gathers text in a stream, and its Flush hands that to EventLogWrite, which takes
 * the lock, finds the path, then opens, writes and closes the file. Destroying an entry does not
 * flush it, so text still gathered then is dropped.
 */
#include "lib/common/EventLog.h"

#include <cstdio>
#include <ctime>
#include <mutex>

#include "platform/fileopen.h"
#include "platform/paths.h"

namespace QORCommon {

// Process-wide log state, made on first use and kept to the very end, so
// that exceptions made or destroyed during static set-up and tear-down can
// still log.
struct LogState {
    std::mutex lock;
    bool fileChosen = false;
    std::string file;
};

static LogState& logState()
{
    static LogState* state = new LogState;
    return *state;
}

std::atomic<int32_t> EventLogEntry::sLive{0};

void EventLogSetFile(const std::string& path)
{
    LogState& state = logState();
    std::lock_guard<std::mutex> hold(state.lock);
    state.file = path;
    state.fileChosen = true;
}

// Caller holds the state's lock.
static const std::string& logFileLocked(LogState& state)
{
    // The flag is separate from the name because an empty name is a valid choice (log off) and
    // must not bring the default back.
    if (!state.fileChosen) {
        std::string folder = platUserStateDir();
        state.file = folder.empty() ? std::string() : folder + "/QOREventLog.txt";
        state.fileChosen = true;
    }
    return state.file;
}

std::string EventLogFile()
{
    LogState& state = logState();
    std::lock_guard<std::mutex> hold(state.lock);
    return logFileLocked(state);
}

const char* EventLogLevelName(int32_t level)
{
    switch (level) {
    case 0:
    case 1: return "ERROR";
    case 2: return "WARNING";
    case 3: return "INFORMATIONAL";
    default: return "UNKNOWN";
    }
}

void EventLogWrite(int32_t level, const char* text)
{
    if (!text || !*text) {
        return;
    }
    LogState& state = logState();
    std::lock_guard<std::mutex> hold(state.lock);
    // Uses the locked helper, not EventLogFile, which would take the same non-recursive mutex
    // again and deadlock.
    const std::string& path = logFileLocked(state);
    if (path.empty()) {
        return;
    }
    // Never through a link, never onto anything but a file.
    FILE* out = platFileOpen(path.c_str(), "a", PLAT_OPEN_NO_LINK);
    if (!out) {
        return;
    }
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // Stays empty when the local time cannot be had; the entry is still written.
    char stamp[64] = "";
    if (localtime_r(&now, &local)) {
        std::strftime(stamp, sizeof stamp, "%a %b %e %H:%M:%S %Y", &local);
    }
    std::fprintf(out, "%s - \n\tLogged: %s\n\tText:   %s\n\n", EventLogLevelName(level), stamp, text);
    std::fclose(out);
}

EventLogEntry::EventLogEntry(const char* text, int32_t level) : mLevel(level)
{
    ++sLive;
    if (text) {
        mText << text;
    }
}

EventLogEntry::~EventLogEntry()
{
    --sLive;
}

void EventLogEntry::Write(const char* text, int32_t level)
{
    if (text) {
        mText << text;
    }
    Flush(level);
}

void EventLogEntry::Flush(int32_t level)
{
    std::string text = mText.str();
    // Level 0 falls back to the entry's own level; when that is 0 too, the entry is headed ERROR.
    EventLogWrite(level != 0 ? level : mLevel, text.c_str());
    mText.str(std::string());
}

} // namespace QORCommon
