// Subtitles: stand-in until the module is built; it keeps the first lines
// queued after each clear.
#include "audio/subtitle.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "core/calllog.h"

static constexpr size_t SUBTITLE_RECORDS_KEPT = 16;

// Per program, under the lock (the stream reader thread queues lines too):
// cleared by subtitleRecordsClear.
static std::mutex subtitleLock;
static SubtitleRecord subtitleRecords[SUBTITLE_RECORDS_KEPT];
static size_t subtitleRecordTotal = 0;

void subtitleSystemStart()
{
    STANDIN();
}

void subtitleSystemStop()
{
    STANDIN();
}

int32_t subtitleEnqueue(int32_t actor, uint32_t speechWord, const char* text, int32_t length, float duration)
{
    // Quiet: the stream reader thread calls it, and the call log is the main thread's.
    STANDIN(CALL_LOG_QUIET);
    std::lock_guard lock(subtitleLock);
    if (subtitleRecordTotal < SUBTITLE_RECORDS_KEPT) {
        SubtitleRecord& record = subtitleRecords[subtitleRecordTotal];
        record.actor = actor;
        record.speechWord = speechWord;
        record.length = std::clamp(length, 0, SUBTITLE_TEXT_MAX);
        record.duration = duration;
        std::memcpy(record.text, text, size_t(record.length));
        record.text[record.length] = '\0';
    }
    ++subtitleRecordTotal;
    return 0;
}

size_t subtitleRecordCount()
{
    std::lock_guard lock(subtitleLock);
    return subtitleRecordTotal;
}

bool subtitleRecordGet(size_t index, SubtitleRecord* record)
{
    std::lock_guard lock(subtitleLock);
    if (index >= subtitleRecordTotal || index >= SUBTITLE_RECORDS_KEPT) {
        return false;
    }
    *record = subtitleRecords[index];
    return true;
}

void subtitleRecordsClear()
{
    std::lock_guard lock(subtitleLock);
    subtitleRecordTotal = 0;
}

SubtitleRegion subtitleRegions[SUBTITLE_REGION_COUNT] = {};
float* subtitleTime = nullptr;

void subtitleCardsBuild()
{
    STANDIN();
}

void subtitleCardsRender(SubtitleRegion*)
{
    STANDIN();
}

void subtitleRegionsReset()
{
    STANDIN();
}

void subtitleLevelStart()
{
    STANDIN();
}

int32_t subtitleRegion1Idle = 0;

bool subtitleAnyActive()
{
    for (const SubtitleRegion& region : subtitleRegions) {
        if (region.enabled != 0 && region.lineCount > 0) {
            return true;
        }
    }
    return false;
}
