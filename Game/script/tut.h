// Tutorial: the lesson's command bits and the right-click menu's ship type
// are built; the rest stands in until the module is built (each call only
// logged).
#pragma once
#include <cstdint>

void tutImagesReset();
void tutShutdown();

// Nonzero while the tutorial runs.
extern int32_t tutorialGame;
// Raised when the tutorial's script completes it.
extern int32_t tutFinished;

// The game commands the current lesson allows: bit n stands for the n-th
// name of tutCommandNames.  Outside the tutorial every bit is set, so the
// tests change nothing in other games.  While "GameRunning" is clear the
// universe is held and the universe task flips "QIVFrame" on every run,
// running the tutorial's script each time it becomes set.
extern uint64_t tutCommandBits;
constexpr uint64_t TUT_COMMANDS_ALL = ~uint64_t(0);
enum : int32_t { TUT_COMMAND_QIVFRAME = 0, TUT_COMMAND_GAMERUNNING = 1 };
// The command names in bit order, ended by an empty name.
extern const char* const tutCommandNames[];
// 1 while "GameRunning" is clear.
extern int32_t tutGameFrozen;
// Sets (flag nonzero) or clears one bit (0 to 63).
void tutCommandSet(int32_t bit, int32_t flag);
void tutCommandsEnableAll();
void tutCommandsDisableAll();
// Nonzero while the named command's bit is set ("Scuttle", ...); a name that
// is no command gates nothing.
int32_t tutCommandEnabled(const char* name);

// The ship type of the ship whose right-click menu the game view last opened
// in the tutorial; -1 for none.
extern int32_t tutContextMenuShipType;
// 1 when the named ship type ("ResourceCollector", ...) is that type.
int32_t tutContextMenuTypeIs(const char* shipTypeName);
void tutContextMenuReset();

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
