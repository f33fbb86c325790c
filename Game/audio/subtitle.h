// Subtitles: what is being said, and location and story cards, in up to four
// screen regions.  Texts arrive in a short queue (any thread: the stream
// reader queues the texts of speech, the mission scripts their cards); once
// per frame the render task turns the queue into laid-out lines of a region,
// timed against the subtitle clock, and draws each region's lines with fades,
// scrolling and a speaker picture.  An actor number picks a theme (colour,
// font, fades, shadow, centring, picture); codes at the start of a text pick
// another region or theme.  The look comes from "Subtitle.script".
// Everything but the queue belongs to the main thread.
#pragma once
#include <cstddef>
#include <cstdint>

#include "render/color.h"
#include "render/fontreg.h"
#include "render/tr.h"

// The most text bytes of one queued entry (longer texts are cut).
constexpr int32_t SUBTITLE_TEXT_MAX = 2039;
constexpr int32_t SUBTITLE_QUEUE_MAX = 7;
constexpr int SUBTITLE_THEME_COUNT = 16;
constexpr int SUBTITLE_REGION_COUNT = 4;
// The most lines a region keeps (a script asking for more gets this many).
constexpr int32_t SUBTITLE_REGION_LINES_MAX = 64;
// Bytes of the text of one subtitle: every queued entry joined with blanks.
constexpr int32_t SUBTITLE_JOINED_MAX = SUBTITLE_QUEUE_MAX * (SUBTITLE_TEXT_MAX + 1);
// Bytes of a region's wrapped lines (each line adds its terminator).
constexpr int32_t SUBTITLE_REGION_TEXT_BYTES = 2 * SUBTITLE_JOINED_MAX;

// Where "#c" puts a text: the captions' region and theme.
constexpr int32_t SUBTITLE_CAPTION_REGION = 2;
constexpr int32_t SUBTITLE_CAPTION_THEME = 14;

// One queued text.
struct SubtitleEntry {
    int32_t actor;       // the theme, 0..15 (others show in theme 0)
    uint32_t speechWord; // entries in a row with the same actor and word make one subtitle
    int32_t length;      // bytes of text
    float duration;      // seconds it should show
    char text[SUBTITLE_TEXT_MAX + 1];
};

struct SubtitleTheme {
    ColorRGBA colour;      // alpha 255
    TextureHandle picture; // the speaker picture, when hasPicture
    uint8_t hasPicture;
    uint8_t picturePlayer; // whose team colours tint the picture
    uint8_t dropShadow;
    uint8_t centred;
    int32_t margin; // kept; the layout does not use it
    FontHandle font;
    float fadeIn, fadeOut; // seconds
};

// One laid-out line of a region.
struct SubtitleLine {
    float startTime;
    float duration; // negative: removed at the next draw
    float fadeIn, fadeOut;
    ColorRGBA colour;
    int32_t dropShadow;
    FontHandle font;
    int32_t xOffset, yOffset; // from the region's top left
    char* text;               // into the region's text
};

struct SubtitleRegion {
    float scrollStart, scrollEnd; // subtitle times
    float scrollDistance;         // pixels; negative moves up, 0 no scrolling
    TextureHandle picture;        // the current speaker's, TR_INVALID_HANDLE none
    uint8_t skipped;              // the lines were hurried off (subtitleRegionScroll)
    uint8_t continued;            // the subtitle said more follows ("#+")
    int32_t x0, y0, x1, y1;       // in a 640 x 480 frame; x1 0: no region
    int32_t screenX0, screenY0, screenX1, screenY1; // pixels
    uint8_t scaleX, scaleY; // scale each axis with the resolution, or keep the size and centre
    uint8_t enabled;
    int32_t iconOffsetX, iconOffsetY; // the picture from the region's top left
    int32_t maxLines;
    int32_t lineCount;
    SubtitleLine* lines; // maxLines of them, from start-up to shutdown
    char text[SUBTITLE_REGION_TEXT_BYTES];
};

// Per program (main thread): the themes, the regions and the settings.
extern SubtitleTheme subtitleThemes[SUBTITLE_THEME_COUNT];
extern SubtitleRegion subtitleRegions[SUBTITLE_REGION_COUNT];
extern float scrollDwellStart; // pause before a long text starts scrolling
extern float scrollDwellEnd;   // pause after it has scrolled
extern float scrollShortest;   // scroll time when the text is shorter than both pauses
extern float subtitleShortest; // least time a page is shown
// The seconds against which the lines are shown: the universe time, or the
// playing cinematic's while region 0 is drawn.
extern float* subtitleTime;
// The fleet-intelligence wait's flag (region 1): 0 nothing to report, 1 the
// region emptied by itself or a script skipped, 2 the player skipped.
extern int32_t subtitleRegion1Idle;

// The keys of "Subtitle.script".
struct TweakEntry;
extern const TweakEntry subtitleTweakTable[];

// Start-up: empty queue, themes and regions, "Subtitle.script" read, the
// regions mapped to the screen with their line arrays, region 2 enabled.
void subtitleSystemStart();
// Frees the line arrays.
void subtitleSystemStop();
// Maps every defined region from the 640 x 480 frame to the screen, scaled
// or kept in size and centred per axis.
void subtitleRegionsToScreen();
// Every region without lines (game start and end, movies).
void subtitleRegionsReset();
// Level start: no lines; the speaker pictures again when the local race or a
// picture player's colours changed.
void subtitleLevelStart();

// Queues a text (any thread); a full queue drops it.  Returns 0.
int32_t subtitleEnqueue(int32_t actor, uint32_t speechWord, const char* text, int32_t length, float duration);
// The entries queued and not yet built; a copy of one (false beyond them).
int32_t subtitleQueuedCount();
bool subtitleQueuedGet(int32_t index, SubtitleEntry* entry);
// Drops what is queued.
void subtitleQueueClear();

// Reads the codes at the start of a text ("#+" more follows, "#r" digit a
// region, "#t" hex digit a theme, "#c" the captions' region and theme; any
// other "#" or "\" pair is skipped) into the given values; returns the number
// of code bytes.  A region or theme out of range leaves the value.
int32_t subtitleCodesParse(const char* text, int32_t length, int32_t* region, int32_t* theme, bool* continued);

// The per-frame step: the last subtitle queued (its entries joined) replaces
// the lines of its region.
void subtitleCardsBuild();
// Draws one region's lines (render task): fades, scrolling, shadow and the
// speaker picture; removes the lines whose time is over.
void subtitleCardsRender(SubtitleRegion* region);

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

// Lays out count wrapped lines in a region for the theme over duration
// seconds from now: pages of what fits, or one scroll through them.
void subtitleLayoutPaged(SubtitleRegion* region, const SubtitleTheme* theme, char** lines, int32_t count,
                         float duration, float now);
void subtitleLayoutScroll(SubtitleRegion* region, const SubtitleTheme* theme, char** lines, int32_t count,
                          float duration, float now);

// True when any enabled region has lines.
bool subtitleAnyActive();
// Makes the region's lines finish within seconds (the player's skip): lines
// not yet shown go at the next draw, longer ones fade out within the time.
void subtitleRegionScroll(int32_t region, float seconds);
