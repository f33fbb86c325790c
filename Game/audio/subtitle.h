// Subtitles: stand-in until the module is built; each call is only logged,
// and the lines queued are kept so that tests can read them.  The line
// breaker is the module's own.
#pragma once
#include <cstddef>
#include <cstdint>

#include "render/fontreg.h"

// The most text bytes of one queued line.
constexpr int32_t SUBTITLE_TEXT_MAX = 2039;

void subtitleSystemStart();
void subtitleSystemStop();

// Queues a line (any thread): the actor (theme), the speech event word, the
// text of length bytes (cut to SUBTITLE_TEXT_MAX) and the seconds it shows.
int32_t subtitleEnqueue(int32_t actor, uint32_t speechWord, const char* text, int32_t length, float duration);

// One queued line as the stand-in keeps it.
struct SubtitleRecord {
    int32_t actor;
    uint32_t speechWord;
    int32_t length;
    float duration;
    char text[SUBTITLE_TEXT_MAX + 1];
};
// Lines queued since the last clear (those not kept included).
size_t subtitleRecordCount();
// A copy of the line at index, in the order queued; false beyond the lines kept.
bool subtitleRecordGet(size_t index, SubtitleRecord* record);
void subtitleRecordsClear();

// Word-wraps the first length bytes of text (it may end sooner) to width
// pixels in the font: each line is copied, terminated, into buffer and its
// start stored in lines.  A line ends at "#n" or a backslash and "n" (blanks
// and line ends after it skipped), at a newline or carriage return (blanks
// after it skipped), or before a character that would overflow: after the
// line's last blank, the blanks at the cut dropped, or where it overflows
// when it has none.  Stops when buffer (bufferBytes) or lines (maxLines) is
// full; returns the number of lines.
int32_t subtitleLineBreak(int32_t width, FontHandle font, int32_t length, const char* text, char* buffer,
                          int32_t bufferBytes, char** lines, int32_t maxLines);

// A subtitle region, as far as the render task reads it.
struct SubtitleRegion {
    int32_t screenX0, screenY0, screenX1, screenY1; // pixels
    uint8_t enabled;
    int32_t lineCount;
};
constexpr int SUBTITLE_REGION_COUNT = 4;
extern SubtitleRegion subtitleRegions[SUBTITLE_REGION_COUNT];
// The seconds against which the cards are shown.
extern float* subtitleTime;
// Turns the queued subtitles into cards in their regions (once per frame).
void subtitleCardsBuild();
// Draws one region's cards.
void subtitleCardsRender(SubtitleRegion* region);

// Subtitle regions back to none; the level's subtitles start.
void subtitleRegionsReset();

void subtitleLevelStart();

// The fleet-intelligence wait's flag (region 1): 0 nothing to report, 1 the
// region emptied by itself or a script skipped, 2 the player skipped.
extern int32_t subtitleRegion1Idle;
// True when any enabled region has lines.
bool subtitleAnyActive();
