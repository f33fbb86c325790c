// The tutorial: starting its level and script, the game commands the current
// lesson allows (a 64-bit mask the rest of the game tests before it acts),
// the queue of game messages the script waits on, lesson points (saved games
// the back button returns to) and the tutorial's saved-game chunks.  The
// questions the script asks are script/tutquery.h; what it shows on the
// screen is script/tutoverlay.h and script/tutpointer.h.  Main thread only.
#pragma once
#include <cstdint>

struct FibAtom;
struct Ship;

void tutImagesReset();
// Module shut-down: nothing to release.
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
enum : int32_t { TUT_COMMAND_QIVFRAME = 0, TUT_COMMAND_GAMERUNNING = 1, TUT_COMMAND_BUILDARROWS = 24 };
// The command names in bit order, ended by an empty name.
extern const char* const tutCommandNames[];
// 1 while "GameRunning" is clear.
extern int32_t tutGameFrozen;
// Sets (flag nonzero) or clears one bit (0 to 63).
void tutCommandSet(int32_t bit, int32_t flag);
void tutCommandsEnableAll();
void tutCommandsDisableAll();
// Sets or clears the bit of every listed command name; names that are no
// command are ignored.  0.
int32_t tutCommandsSetByNames(const char* list, int32_t flag);
// Nonzero while the named command's bit is set ("Scuttle", ...); a name that
// is no command gates nothing.
int32_t tutCommandEnabled(const char* name);

// Comma lists of names: a newline, a carriage return or the end of the text
// ends the list; two commas in a row give an empty name, which matches
// nothing.  Each reader keeps its own place.
constexpr int32_t TUT_NAME_BYTES = 256;
struct TutListReader {
    const char* at;
};
// The next name (at most TUT_NAME_BYTES - 1 characters kept) into out;
// false when the list is used up.
bool tutListNext(TutListReader* reader, char out[TUT_NAME_BYTES]);

// The ship type of the ship whose right-click menu the game view last opened
// in the tutorial; -1 for none.
extern int32_t tutContextMenuShipType;
// 1 when the named ship type ("ResourceCollector", ...) is that type.
int32_t tutContextMenuTypeIs(const char* shipTypeName);
void tutContextMenuReset();

// Game messages: the names of what the player just did, posted by the
// interface in scripted games (nothing is recorded in other games).  At most
// TUT_MESSAGES wait; later ones are dropped until the script looks.
constexpr int32_t TUT_MESSAGES = 16;
extern char tutMessages[TUT_MESSAGES][TUT_NAME_BYTES];
extern int32_t tutMessageCount;
void tutGameMessage(const char* name);
// 1 when a listed name equals (without case) a waiting message; the queue is
// emptied either way.
int32_t tutGameMessageSeen(const char* list);
// The same, with the queue kept: for a script that asks after several names
// in one tick and empties the queue itself.
int32_t tutGameMessageWaiting(const char* list);
void tutGameMessagesClear();
// How often the name was posted since start-up, in any game; the interface
// modules' tests follow their posts with it.
int32_t tutGameMessageCount(const char* name);

// The saved games of the current and the previous lesson point.
constexpr int32_t TUT_LESSON_FILE_BYTES = 256;
extern char tutLessonFile[TUT_LESSON_FILE_BYTES];
extern char tutPreviousLessonFile[TUT_LESSON_FILE_BYTES];
// Saves a lesson point "SavedGames\Training\<name>": the collision blobs are
// rebuilt and sorted first so that the save starts clean.  The save's result
// (1 saved).
int32_t tutLessonSave(const char* name);
// The back button: reloads the previous lesson point (previous nonzero,
// when there is one) or the current one.  Nothing when that file is missing
// or no saved game this program loads.
void tutLessonRestart(int32_t previous);

// What the tutorial needs of the program shell, which registers it at
// start-up: the saved-game writer and checker, setting the game type, the
// single-player start and the reload of a lesson point (end the game, then
// load the file as a tutorial game).
struct TutShellHooks {
    int32_t (*saveGame)(const char* fileName);
    int32_t (*checkGame)(const char* fileName);
    void (*gameTypeSet)(int32_t type);
    void (*startSinglePlayer)(const char* name);
    void (*reloadLesson)(const char* fileName);
};
void tutShellHooksSet(const TutShellHooks& hooks);

// The main menu's tutorial button (front-end callback "Tutorial1").
void Tutorial1(const char* name, FibAtom* atom);
// Set when the button started the tutorial.
extern int32_t tutSelectedLatch;

// The tutorial level's directory and file ("Tutorials\Tutorial1\",
// "Tutorial1.mission"; capacities of TUT_LESSON_FILE_BYTES); every command
// is enabled.
void tutLevelPaths(char* directory, char* fileName);
// Reads the level's objects, forgets the lesson points and begins the
// tutorial's script.
void tutLevelStart(const char* directory, const char* fileName);

// What the simulation's modules reach of the pointers (script/tutpointer.h):
// a ship that dies or leaves loses its pointers; the ship whose health-bar
// or hot-key pointer is shown (the last one made wins) and the pointer
// rectangles the selection overlays write that ship's bar and group number
// into each time they draw it (null when none).
void tutForgetShip(Ship* ship);
extern Ship* tutPointedShip;
extern int32_t* tutHealthBarRect;
extern int32_t* tutHotkeyRect;

// The tutorial's saved-game chunks; the loader is false when the file was
// refused.
void tutSaveState();
bool tutLoadState();
