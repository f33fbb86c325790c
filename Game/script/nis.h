// Cinematics: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

// Nonzero while a cinematic plays.
extern int32_t nisIsPlaying;

// Launches the cinematics task (every 1/16 s), paused.
void nisStartup();
void nisShutdown();

// Nonzero while a cinematic plays (set when one starts, cleared when it ends).
extern int32_t nisIsPlaying;

struct UnivObject;
// Both playing cinematics drop a departing ship or derelict.
void nisForgetObject(UnivObject* object);
// Both playing cinematics release every entry of a departing missile.
void nisReleaseShip(UnivObject* object);

// The letterbox: on while a cinematic's bars are in, and the share 0..1 of
// their height while they move (0 when still).
extern int32_t nisLetterboxOn;
extern float nisLetterboxLevel;
// The bars' slide: seconds of the slide in and out (0 none) and the seconds
// the running slide has taken.
extern float nisLetterboxInTime;
extern float nisLetterboxOutTime;
extern float nisLetterboxElapsed;
// Asks for the cinematics task to run (the letterbox slides and the fade);
// the request is applied by the campaign's per-frame step.
void nisTaskContinueRequest();
extern int32_t nisTaskContinueRequested;

// A static overlay: streaks across the screen in one of four slots.
// Lengths are in screen units where the width is 2, heights where the height
// is 2 (+1 at the top); colours are centres and spreads in 0..1.
struct NisStatic {
    int32_t slot;
    int32_t streakCount;
    int32_t streakCountSpread;
    float streakLength;
    float streakLengthSpread;
    float height;
    float heightSpread;
    float hue, hueSpread;
    float lightness, lightnessSpread;
    float saturation, saturationSpread;
    float alpha, alphaSpread;
    uint8_t blend;
    uint8_t textured;
    int32_t texture; // -1 none
};
constexpr int32_t NIS_STATIC_SLOTS = 4;
// The overlay in each slot, or null.
extern NisStatic* nisStaticSlots[NIS_STATIC_SLOTS];
// Puts the block into its slot (a slot outside 0..3 is ignored); the noise
// texture is not built yet.
void nisStaticOn(NisStatic* block);
void nisStaticOff(int32_t slot);
// The time of the playing cinematic in seconds.
extern float nisCurrentTime;

// Clears the cinematics fade and letterbox state.
void nisGameEndReset();

// Skips the playing cinematic to its end.
void nisSkipToEnd();
// Nonzero while the cinematic's fade or letterbox changes.
extern int32_t nisFadeTransition;
extern int32_t nisLetterboxTransition;

// The cinematic fade to black: 0 none, 1 fully faded; the level the fade
// moves to and its rate in levels per second (the task moves it by rate/16
// each step).
extern float nisFadeLevel;
extern float nisFadeTarget;
extern float nisFadeRate;
