// Scenario picker: the multiplayer and skirmish scenarios (maps) of
// "MultiPlayer\", one entry per scenario with its variants for different
// numbers of players merged into a player range, and the picker screen
// "Load_a_scenario" that makes one current.
//
// A scenario's variants sit in folders named after it with the player count
// in place of the last digit ("Duel2", "Duel3", ...), each holding the level
// file of the folder's name ("MultiPlayer\Duel2\Duel2.level").  The names
// come from the lines of "multiPlayerMissions.script" (empty lines and those
// beginning with ";" or "//" left out) and from the folders of "MultiPlayer\".
// A level's first line of at least three characters in square brackets is
// the scenario's title; without one the level's path stands for it.
// Main thread only.
#pragma once
#include <cstdint>

struct ScenarioEntry {
    char* displayName; // heap copies
    char* namePattern; // the folder name with "%d" for its player count
    char* prefix;      // the folder name before the player count
    uint32_t maxPlayers;
    uint32_t minPlayers;
};

// Per program, from csInit to csExit: the entries sorted by display name
// (ignoring case) and their count.
extern ScenarioEntry* scenarioList;
extern int32_t scenarioCount;
// The current scenario (the options file's "spCurrentSelected").
extern int32_t spCurrentSelected;
// Nonzero while the picker screen is open.
extern int32_t csPickerOpen;

// Start-up: the draw callbacks and the list (a missing
// "multiPlayerMissions.script" is a fatal error); an index the list does not
// hold becomes the scenario whose name begins with "Default" (else the
// first).  Shutdown frees the list.
void csInit();
void csExit();
// Builds the list (csInit's scan).
void csScenarioScan();
// The first entry whose display name begins with the text, ignoring case; 0
// when none does.
int32_t csScenarioFindDefault(const char* name);
// The first entry whose display name equals the name (ignoring case) becomes
// current; nothing changes when none does.
void csScenarioSelect(const char* name);
// Whether a scenario can take the game's players: 0 (refused) when it has
// fewer places than human players; else 1, with the computer players cut to
// the places left.
int32_t csPlayerCountFits(int32_t index);
// Opens the picker over the game region.
void csScreenOpen();

// The level name pattern and the least number of players of a scenario
// ("" and 0 for an index the list does not hold).
const char* csScenarioPattern(int32_t index);
int32_t csScenarioMinPlayers(int32_t index);

// The description of the highlighted scenario, from the first of its
// variants' "description.txt" files (player counts 2 to 8): the text in the
// interface's language (English when it has none), wrapped to the picker's
// description box, its font, colour and drop shadow, and the game type it
// may carry.  Kept while the picker shows the entry.
struct GameType;
constexpr int32_t CS_DESCRIPTION_LINES = 64;
struct CsDescription {
    char* text;       // lines joined by a backslash and "n"; null: none
    char* lineBuffer; // the wrapped lines
    char* lines[CS_DESCRIPTION_LINES];
    int32_t lineCount;
    int32_t font; // 0 until set
    uint32_t colour;
    int32_t dropShadow;
    GameType* gameType; // null: none
};
extern CsDescription csDescription;
// Reads the entry's description (freeing the one before) and marks the box
// for drawing.
void csPreviewUpdate(int32_t index);
void csDescriptionFree();
// The description box's draw callback: the text from the box's top left,
// inset by 3 pixels, over black.
struct FibAtom;
struct Region;
void CS_ScenarioBitmap(FibAtom* atom, Region* region);
