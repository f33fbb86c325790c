// Subtitles: the queue, its codes, building a region's lines from it, the two
// layouts and the player's skip.
#include "audio/subtitle.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "core/calllog.h"
#include "core/lang.h"
#include "render/glfont.h"
#include "universe/univ.h"

// Texts wait in a locked queue until subtitleCardsBuild turns the last run of entries sharing an
// actor and speech word into one subtitle. It strips their leading codes, joins the rest, wraps it
// into the chosen region's own text buffer and has a layout give each line a start, a duration and
// a position. Language 0 gets pages, the others a scroll. Only the queue is shared between
// threads; the regions, themes and join buffer have no lock.
SubtitleTheme subtitleThemes[SUBTITLE_THEME_COUNT] = {};
SubtitleRegion subtitleRegions[SUBTITLE_REGION_COUNT] = {};
float scrollDwellStart = 0.7f;
float scrollDwellEnd = 0.5f;
float scrollShortest = 0.25f;
float subtitleShortest = 1.2f;
float* subtitleTime = &universe.time;
int32_t subtitleRegion1Idle = 0;

namespace {

// Per program, under the lock (the stream reader thread queues too).
std::mutex subtitleQueueLock;
SubtitleEntry subtitleQueue[SUBTITLE_QUEUE_MAX];
int32_t subtitleQueueCount = 0;

// Main thread: the subtitle being built, and its wrapped lines.
char subtitleJoined[SUBTITLE_JOINED_MAX + 1];
// These point into the text buffer of the region built last, so they hold only until that region
// is built again.
char* subtitleLinesFound[SUBTITLE_REGION_LINES_MAX];

// The shortest scroll: a scroll time of 0 would make the speed infinite.
constexpr float SUBTITLE_SCROLL_TIME_LEAST = 1.0f / 86.0f;

// Upper-case letters give -1, so "#tA" leaves the theme alone and the "A" stays in the text.
int32_t subtitleHexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// The pixel height of a line in the font, and the width of a text in it.
int32_t subtitleLineHeight(FontHandle font)
{
    const FontHandle kept = glfontSelect(font);
    const int32_t height = glfontHeight() + 1;
    glfontSelect(kept);
    // Never below 1, because both layouts divide by the height.
    return std::max(height, 1);
}

int32_t subtitleLineX(const SubtitleRegion* region, const SubtitleTheme* theme, const char* text)
{
    if (theme->centred == 0) {
        return 0;
    }
    const FontHandle kept = glfontSelect(theme->font);
    const int32_t width = glfontWidth(text);
    glfontSelect(kept);
    return (region->screenX1 - region->screenX0 - width) / 2;
}

// Copies the theme's values into the line, so a later change of the theme leaves laid-out lines as
// they are. The text is only pointed to and must live as long as the line; index is not checked
// against maxLines.
void subtitleLineSet(SubtitleRegion* region, const SubtitleTheme* theme, int32_t index, char* text, float start,
                     float duration, int32_t y)
{
    SubtitleLine& line = region->lines[index];
    line.startTime = start;
    line.duration = duration;
    line.fadeIn = theme->fadeIn;
    line.fadeOut = theme->fadeOut;
    line.colour = theme->colour;
    line.dropShadow = theme->dropShadow;
    line.font = theme->font;
    line.xOffset = subtitleLineX(region, theme, text);
    line.yOffset = y;
    line.text = text;
}

void subtitleLayoutEnd(SubtitleRegion* region, const SubtitleTheme* theme, int32_t count)
{
    region->lineCount = count;
    region->picture = theme->hasPicture != 0 ? theme->picture : TR_INVALID_HANDLE;
}

// Appends text to the subtitle being built (cut where the buffer ends).
int32_t subtitleJoin(int32_t used, const char* text, int32_t length)
{
    // n is zero or negative once the buffer is full. A full queue still fits: 7 texts of 2039
    // bytes and 6 blanks make 14279 of 14280.
    const int32_t n = std::min(length, SUBTITLE_JOINED_MAX - used);
    if (n > 0) {
        std::memcpy(subtitleJoined + used, text, size_t(n));
        used += n;
    }
    subtitleJoined[used] = '\0';
    return used;
}

const SubtitleTheme* subtitleThemeOf(int32_t actor)
{
    return &subtitleThemes[actor >= 0 && actor < SUBTITLE_THEME_COUNT ? actor : 0];
}

} // namespace

int32_t subtitleEnqueue(int32_t actor, uint32_t speechWord, const char* text, int32_t length, float duration)
{
    std::lock_guard lock(subtitleQueueLock);
    if (subtitleQueueCount >= SUBTITLE_QUEUE_MAX) {
        return 0;
    }
    SubtitleEntry& entry = subtitleQueue[subtitleQueueCount++];
    entry.actor = actor;
    entry.speechWord = speechWord;
    // A null text or a length of zero or less still takes a slot, as an empty entry. The cut at
    // SUBTITLE_TEXT_MAX leaves room for the terminator.
    entry.length = text != nullptr ? int32_t(strnlen(text, size_t(std::clamp(length, 0, SUBTITLE_TEXT_MAX)))) : 0;
    entry.duration = duration;
    if (entry.length > 0) {
        std::memcpy(entry.text, text, size_t(entry.length));
    }
    entry.text[entry.length] = '\0';
    return 0;
}

int32_t subtitleQueuedCount()
{
    std::lock_guard lock(subtitleQueueLock);
    return subtitleQueueCount;
}

bool subtitleQueuedGet(int32_t index, SubtitleEntry* entry)
{
    std::lock_guard lock(subtitleQueueLock);
    if (index < 0 || index >= subtitleQueueCount) {
        return false;
    }
    *entry = subtitleQueue[index];
    return true;
}

void subtitleQueueClear()
{
    std::lock_guard lock(subtitleQueueLock);
    subtitleQueueCount = 0;
}

// "#r2#t5Hello" sets region 2 and theme 5 and returns 6, the index of the "H". Parsing stops at
// the first character that does not open a pair, so codes further on stay in the text.
int32_t subtitleCodesParse(const char* text, int32_t length, int32_t* region, int32_t* theme, bool* continued)
{
    int32_t i = 0;
    while (i + 1 < length && (text[i] == '#' || text[i] == '\\')) {
        const char code = text[i + 1];
        const char next = i + 2 < length ? text[i + 2] : '\0';
        i += 2;
        if (code == '+') {
            *continued = true;
        } else if (code == 'r' && next >= '0' && next <= '9') {
            // The digit is consumed even when out of range, so "#r7" shows no stray 7.
            if (next - '0' < SUBTITLE_REGION_COUNT) {
                *region = next - '0';
            }
            ++i;
        } else if (code == 't' && subtitleHexDigit(next) >= 0) {
            *theme = subtitleHexDigit(next);
            ++i;
        } else if (code == 'c') {
            *region = SUBTITLE_CAPTION_REGION;
            *theme = SUBTITLE_CAPTION_THEME;
        }
    }
    return i;
}

void subtitleLayoutPaged(SubtitleRegion* region, const SubtitleTheme* theme, char** lines, int32_t count,
                         float duration, float now)
{
    const int32_t h = subtitleLineHeight(theme->font);
    const int32_t perPage = std::max((region->screenY1 - region->screenY0) / h, 1);
    // At least one page, so that a count of 0 does not divide by zero below.
    const int32_t pages = std::max((count + perPage - 1) / perPage, 1);
    const float pageTime = std::max(subtitleShortest, duration) / float(pages);
    for (int32_t i = 0; i < count; ++i) {
        subtitleLineSet(region, theme, i, lines[i], now + float(i / perPage) * pageTime, pageTime,
                        h * (i % perPage));
    }
    region->scrollDistance = 0.0f;
    region->skipped = 0;
    subtitleLayoutEnd(region, theme, count);
}

void subtitleLayoutScroll(SubtitleRegion* region, const SubtitleTheme* theme, char** lines, int32_t count,
                          float duration, float now)
{
    const int32_t h = subtitleLineHeight(theme->font);
    const int32_t fit = (region->screenY1 - region->screenY0) / h;
    const int32_t excess = std::max((count - fit) * h, 0);
    const float dwell = duration - scrollDwellStart - scrollDwellEnd;
    float speed = 1.0f;
    region->scrollDistance = 0.0f;
    if (excess > 0) {
        float scrollTime = dwell >= 0.0f ? dwell : scrollShortest;
        scrollTime = std::max(scrollTime, SUBTITLE_SCROLL_TIME_LEAST);
        region->scrollStart = now + scrollDwellStart;
        region->scrollEnd = region->scrollStart + scrollTime;
        region->scrollDistance = -float(excess);
        speed = float(excess) / scrollTime;
    }
    for (int32_t i = 0; i < count; ++i) {
        const int32_t y = i * h;
        // The first count - fit lines leave through the top; the last fit lines are still in view
        // when the scroll ends.
        const bool scrollsOut = i < count - fit;
        if (i < fit) {
            subtitleLineSet(region, theme, i, lines[i], now,
                            scrollsOut ? scrollDwellStart + float(y) / speed : duration, y);
        } else {
            const float start = now + scrollDwellStart + float((i - fit) * h) / speed;
            // A line that both enters and leaves is shown while it crosses the fit rows; the
            // others stay through the rest of the scroll and the closing pause.
            const float shown = scrollsOut ? float(fit * h) / speed : scrollDwellEnd + float(count * h - y) / speed;
            subtitleLineSet(region, theme, i, lines[i], start, shown, y);
        }
    }
    region->skipped = 0;
    subtitleLayoutEnd(region, theme, count);
}

void subtitleCardsBuild()
{
    CALL_TRACE();
    subtitleTime = &universe.time;
    // Held until the function returns, so no entry can change while it is read. The mutex is not
    // recursive: nothing called below may use the queue functions.
    std::lock_guard lock(subtitleQueueLock);
    if (subtitleQueueCount == 0) {
        return;
    }
    // Only the last subtitle of the queue is shown: find where it starts.
    int32_t first = 0;
    // With entries of actors 1, 1, 3, 3 and one speech word, first ends at 2 and the two of actor
    // 1 are dropped unseen.
    for (int32_t i = 1; i < subtitleQueueCount; ++i) {
        const SubtitleEntry& previous = subtitleQueue[i - 1];
        if (subtitleQueue[i].actor != previous.actor || subtitleQueue[i].speechWord != previous.speechWord) {
            first = i;
        }
    }
    const SubtitleEntry& head = subtitleQueue[first];
    int32_t regionIndex = 1;
    int32_t themeIndex = head.actor;
    bool continued = false;
    int32_t skip = subtitleCodesParse(head.text, head.length, &regionIndex, &themeIndex, &continued);
    int32_t used = subtitleJoin(0, head.text + skip, head.length - skip);
    float duration = head.duration;
    for (int32_t i = first + 1; i < subtitleQueueCount; ++i) {
        const SubtitleEntry& entry = subtitleQueue[i];
        bool ignored = false;
        // Codes of later entries can still move the whole subtitle to another region or theme, the
        // last one winning, but only the first entry's "#+" counts.
        skip = subtitleCodesParse(entry.text, entry.length, &regionIndex, &themeIndex, &ignored);
        used = subtitleJoin(used, " ", 1);
        used = subtitleJoin(used, entry.text + skip, entry.length - skip);
        duration += entry.duration;
    }
    // Emptied before the region is checked, so a text for an undefined region does not stay
    // queued.
    subtitleQueueCount = 0;

    SubtitleRegion* region = &subtitleRegions[regionIndex];
    region->continued = continued ? 1 : 0;
    if (region->lines == nullptr || region->maxLines <= 0) {
        return; // a region the script did not define shows nothing
    }
    const SubtitleTheme* theme = subtitleThemeOf(themeIndex);
    // Wrapping overwrites the text that the region's old lines point to, so a layout must follow
    // to replace them. A count of 0 then leaves the region empty.
    const int32_t count =
        subtitleLineBreak(region->screenX1 - region->screenX0, theme->font, used, subtitleJoined, region->text,
                          SUBTITLE_REGION_TEXT_BYTES, subtitleLinesFound,
                          std::min(region->maxLines, SUBTITLE_REGION_LINES_MAX));
    if (langLanguage == 0) {
        subtitleLayoutPaged(region, theme, subtitleLinesFound, count, duration, *subtitleTime);
    } else {
        subtitleLayoutScroll(region, theme, subtitleLinesFound, count, duration, *subtitleTime);
    }
}

bool subtitleAnyActive()
{
    for (const SubtitleRegion& region : subtitleRegions) {
        if (region.enabled != 0 && region.lineCount > 0) {
            return true;
        }
    }
    return false;
}

// With 0.5 seconds at time 12, a line that began at 10 for 8 seconds gets a duration of 2.5 and
// fades until 12.5. Lines with no more than that left keep their times.
void subtitleRegionScroll(int32_t index, float seconds)
{
    if (index < 0 || index >= SUBTITLE_REGION_COUNT) {
        return;
    }
    SubtitleRegion& region = subtitleRegions[index];
    const float now = *subtitleTime;
    for (int32_t i = 0; i < region.lineCount; ++i) {
        SubtitleLine& line = region.lines[i];
        if (line.startTime > now) {
            // Drawing passes over lines whose start lies ahead, so the start is moved to now for
            // the negative duration to remove the line.
            line.startTime = now;
            line.duration = -1.0f;
        } else if (line.startTime + line.duration - now > seconds) {
            line.fadeOut = seconds;
            line.duration = now + seconds - line.startTime;
        }
    }
    // Keeps the drawing from reporting region 1 as emptied by itself; the next layout clears it.
    region.skipped = 1;
}
