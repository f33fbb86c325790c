// Tutorial: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

void tutImagesReset();
void tutShutdown();

// Nonzero while the tutorial runs.
extern int32_t tutorialGame;
// Bit 1 set: the universe ticks; clear: the universe is held and bit 0
// alternates on every run of the universe task.
extern uint32_t tutFlags;
// Raised when the tutorial's script completes it.
extern int32_t tutFinished;

// Nonzero while the tutorial allows the named command ("Scuttle", ...); every
// command is allowed until the tutorial's command bits exist.
int32_t tutCommandEnabled(const char* name);

// Posts a named game event to the tutorial while it runs.
void tutGameMessage(const char* name);
// How often the event of the name was posted.  Stand-in: kept for tests.
int32_t tutGameMessageCount(const char* name);

struct Ship;
// The tutorial drops its pointers to a departing ship.
void tutForgetShip(Ship* ship);

// The tutorial pointers, drawn once a frame from the rectangle's centre.
void tutPointersDraw(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// Set when the pointers were drawn in this frame; the render task clears it.
extern int32_t tutPointersDrawn;

// Removes every tutorial pointer.
void tutRemoveAllPointers();

// Hides the tutorial's boxes and frees its images.
void tutClose();

// The tutorial level's directory and file.
void tutLevelPaths(char* directory, char* fileName);

// Loads the tutorial level and starts its script.
void tutLevelStart(const char* directory, const char* fileName);

// Loads the tutorial button images.
void tutImagesLoad();
