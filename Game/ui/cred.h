// End credits: a scripted slideshow that takes over the screen.  A ".cred"
// script (a tweak file: one keyword and its value per line) names a
// full-screen JPEG picture, links made of two ".lif" pictures (shown with
// the mouse over the link and otherwise) and a time-out.  A screen link runs
// another script, a web link opens a page, an exit link opens a page and
// closes the program, a game link ends the credits; pages fade in, fade out
// to black or cross-fade to the next picture.  While the credits run, their
// own task draws every frame in place of the render task.  Main thread only.
#pragma once
#include <cstdint>

#include "core/task.h"

// credFlags bits.  Keys: Escape, Space and Return all end a page (only
// Escape otherwise, and it leaves the credits), and a click cancels the
// time-out.  Music fade: the music fades out on the way back to the game.
// Language: the pictures lie in the current language's subfolder.
constexpr uint32_t CRED_FLAG_KEYS = 0x02;
constexpr uint32_t CRED_FLAG_MUSIC_FADE = 0x04;
constexpr uint32_t CRED_FLAG_LANGUAGE = 0x08;

// Fade states.
enum : int32_t {
    CRED_FADE_NONE = 0,
    CRED_FADE_IN = 1,
    CRED_FADE_OUT = 2,
    CRED_FADE_CROSS = 3,
};

// Link kinds (the region id's low bits); CRED_LINK_FADER marks the page's
// first link, whose drawing runs the fades.
enum : uint32_t {
    CRED_LINK_SCREEN = 0,
    CRED_LINK_WEB = 1,
    CRED_LINK_EXIT = 2,
    CRED_LINK_GAME = 3,
    CRED_LINK_KIND_MASK = 0x7F,
    CRED_LINK_FADER = 0x80,
};

// Pictures are cut into square tiles of this many pixels; a remainder
// narrower or lower than a tile is not drawn.
constexpr int32_t CRED_TILE = 64;
constexpr int32_t CRED_TEXT_CAPACITY = 256;

// A slide picture: its size and its tiles (row by row), GL texture names.
struct CredImage {
    int32_t width;
    int32_t height;
    int32_t columns;
    int32_t rows;
    int32_t* tiles;
};

extern uint32_t credFlags;
extern char credFolder[CRED_TEXT_CAPACITY];
extern int32_t credFadeState;
extern float credFadeTime;         // seconds
extern float credTimeout;          // seconds after the script's start; 0 none
extern char credTimeoutTarget[CRED_TEXT_CAPACITY];
extern int32_t credMouseOn;
extern CredImage* credCurrentImage; // null: none
extern CredImage* credPendingImage; // the target of a cross-fade
// 1 from credStart to credEnd.
extern int32_t credRunning;

// Prepares the credits from a script folder ("Credits\\"): the render task
// paused, the credits task started.  The caller then runs the first script.
void credStart(const char* folder, uint32_t flags);
// Builds the page of a script of the folder.
void credScriptRun(const char* scriptName);
// Leaves the credits: the page freed, the render task resumed.
void credEnd();
// The credits task: the time-out, then a frame drawn.
void credTask();
// Deletes the page's regions and link pictures, and both slide pictures.
void credRegionsFree();
