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
// The time of the playing cinematic in seconds.
extern float nisCurrentTime;

// Clears the cinematics fade and letterbox state.
void nisGameEndReset();

// Skips the playing cinematic to its end.
void nisSkipToEnd();
// Nonzero while the cinematic's fade or letterbox changes.
extern int32_t nisFadeTransition;
extern int32_t nisLetterboxTransition;

// The cinematic fade to black: 0 none, 1 fully faded.
extern float nisFadeLevel;
