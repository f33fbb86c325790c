// Saved games' screens: the lists of saved games and recordings (load, save,
// delete), the naming and overwrite questions, quick save and quick load,
// the recording and playback entries, the restart of a campaign level and
// the choice of the in-game escape menu.  The screens come from the screen
// files; this module gives their callbacks and the saved-game folders, all
// under the data folder:
//   "SavedGames\SinglePlayer\"   campaign games (and the missions' autosaves)
//   "SavedGames\Training\"       tutorial games
//   "SavedGames\MultiPlayer\"    skirmish and network games
//   "SavedGames\RecordedGames\"  recordings: the saved start N and its packets N.pkts
// The quick save is "Quick Save" in the folder of the game's kind.  A name
// the player types stays inside its folder: it holds none of the characters
// a file name refuses, is at least 2 characters long and does not begin
// with a full stop.  Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t GP_NAME_BYTES = 32;
constexpr int32_t GP_NAME_CAPACITY = 30;
constexpr size_t GP_PATH_BYTES = 260;

extern const char GP_SINGLE_PLAYER_DIR[];
extern const char GP_TRAINING_DIR[];
extern const char GP_MULTI_PLAYER_DIR[];
extern const char GP_RECORDED_DIR[];
extern const char GP_QUICK_SAVE[];

// What the saved-game screens need of the program shell, registered at
// start-up: the save, the check and the two starts from a saved game, the
// end of the running game and the game-mode switch; the running, paused and
// the record-everything flags.  Without them nothing is saved or loaded.
struct GpShellLinks {
    int32_t (*gameWrite)(const char* path); // 1 saved
    int32_t (*gameCheck)(const char* path); // 0 loadable, -2 another version, else -1
    void (*gameEnd)();
    void (*singlePlayerStart)(const char* path);
    void (*gameStart)(const char* path);
    void (*tutorialModeSet)(int32_t tutorial); // the tutorial, else the campaign
    const int32_t* gameRunning;
    int32_t* gamePaused;
    const int32_t* recordEverything; // "/packetRecord"
};
extern GpShellLinks gpShell;

// Per program: the folder of the list shown last (null after gpReset), the
// kind of game it lists, the saved games listed and the selected one; the
// last name the name entry reported.
extern const char* gpDirectory;
extern int32_t gpSingleKind;
extern int32_t gpTraining;
extern int32_t gpSelectedIndex;
extern char gpNameBuffer[GP_NAME_BYTES];
// The escape menu chosen last (0 to 6).
extern int32_t gpEscapeVariant;
// The mission scripts' last autosave (empty: none), restarted by "SP_Restart_Level".
extern char gpMissionAutosavePath[GP_PATH_BYTES];

// Start-up: the callback tables and the fonts; shutdown: the list.  gpReset
// (game end) forgets the folder.
void gpInit();
void gpExit();
void gpReset();

// Opens "Load_game" for the single-player saves (a kind beginning with "S")
// or the others.
void gpLoadScreenOpen(const char* kind);
// 1 with the selected saved game's path (its folder and name) in path, of
// the capacity given; 0 when the list is empty or the path does not fit.
int32_t gpSelectedFileGet(char* path, int32_t capacity);
// Saved games of the training folder whose names do not begin with a full stop.
int32_t gpTrainingGamesCount();
// The folder of the running game's kind (or, outside a game, of the kind the
// load screen was opened for), null when there is none.
const char* gpSavedGameDirGet();

// The list of gpDirectory: the names beginning with a full stop and the
// packet files left out, each name once whatever its case, "Quick Save"
// first and the rest by name ignoring case.  The selection goes to the first.
void gpGameListLoad();
int32_t gpSavedGameCount();
const char* gpSavedGameName(int32_t index);
// 1 when a typed saved-game name may be used (the rules above).
int32_t gpSaveNameValid(const char* name);

// The key commands.
void gpQuickSave();
void gpQuickLoad();
// Loads a saved game (single-player kind from gpSingleKind and gpTraining):
// nothing when the file is missing, a message for a file that will not load.
void gpSavedGameLoad(const char* path);
// Chooses the escape menu for the game that runs and opens it.
void gpEscapeMenuOpen();
