// Saved games' screens: the lists, the name entry, saving with its overwrite
// question, loading, deleting, recordings, quick save and load.
#include "ui/gp.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "audio/music.h"
#include "audio/soundevent.h"
#include "core/calllog.h"
#include "core/debug.h"
#include "core/file.h"
#include "core/lang.h"
#include "core/mem.h"
#include "ingame/mr.h"
#include "net/mg.h"
#include "net/netcmd.h"
#include "platform/paths.h"
#include "render/fontreg.h"
#include "render/glfont.h"
#include "script/sp.h"
#include "script/tut.h"
#include "ui/fe.h"
#include "ui/gplocal.h"
#include "ui/uic.h"
#include "ui/uicedit.h"
#include "ui/uiclist.h"

// The folder names end in a backslash because gpPathJoin puts the file name straight after them.
const char GP_SINGLE_PLAYER_DIR[] = "SavedGames\\SinglePlayer\\";
const char GP_TRAINING_DIR[] = "SavedGames\\Training\\";
const char GP_MULTI_PLAYER_DIR[] = "SavedGames\\MultiPlayer\\";
const char GP_RECORDED_DIR[] = "SavedGames\\RecordedGames\\";
const char GP_QUICK_SAVE[] = "Quick Save";

// The hooks into the game. Any of them may be null, so each use tests its pointer first.
GpShellLinks gpShell = {};
// The folder the lists and saves work on, null until one is chosen. It must point at one of the
// arrays above, not at a copy, since IG_DeleteGame compares the pointer itself.
const char* gpDirectory = nullptr;
// Nonzero when a saved game starts through singlePlayerStart rather than gameStart;
// gpSavedGameStart reads it, so it must be right before a load.
int32_t gpSingleKind = 0;
int32_t gpTraining = 0;
// Index into gpSavedGames, and also the userData of the matching list row.
int32_t gpSelectedIndex = 0;
// The name last confirmed in the text entry; while it is not empty it takes precedence over the
// list's selection when saving.
char gpNameBuffer[GP_NAME_BYTES] = {};
char gpMissionAutosavePath[GP_PATH_BYTES] = {};

namespace {

constexpr uint32_t GP_NAME_COLOUR = 0xFFDDAA01u;
// A recording is two files: the saved start under its plain name and the packets under that name
// plus this ending.
constexpr const char* GP_PACKETS = ".pkts";

// Per program: the saved games listed (heap copies of their names).
std::vector<char*> gpSavedGames;
// Per program: the path that waits for the overwrite answer, and whether a
// recording (1) or a saved game (0) is to go there.
char gpOverwritePath[GP_PATH_BYTES] = {};
int32_t gpOverwriteRecording = 0;
// Per program: the screens' controls.
struct GpState {
    UicListWindow* list;
    UicEdit* entry;
    FontHandle font;
};
// The controls are borrowed from the screens: the window callbacks set them on creation and null
// them on deletion, so users test them first.
GpState gp = {};

bool gpRunning()
{
    return gpShell.gameRunning != nullptr && *gpShell.gameRunning != 0;
}

void gpUnpause()
{
    // Only a single-player game is resumed here; in multiplayer the pause state is left as it is.
    if (singlePlayerGame && gpShell.gamePaused != nullptr) {
        *gpShell.gamePaused = 0;
    }
}

// The message box keeps the text it is given: the texts composed here live
// in one buffer of the module.
char gpMessageText[GP_PATH_BYTES + 256];

void gpMessageBox(int32_t first, int32_t second)
{
    std::snprintf(gpMessageText, sizeof gpMessageText, "%s %s", langStrings[first], langStrings[second]);
    mgShowMessageBox(gpMessageText);
}

// The names of a folder of the data folder (none when it does not exist).
void gpFolderNames(const char* directory, std::vector<std::string>* names)
{
    char disk[FILE_PATH_CAPACITY];
    std::vector<PlatDirEntry> entries;
    // FILE_NO_ARCHIVE is passed because the folder is listed on disk.
    if (!fileDiskPathGet(directory, FILE_NO_ARCHIVE, disk, sizeof disk) || !platDirList(disk, entries)) {
        return;
    }
    for (const PlatDirEntry& entry : entries) {
        if (!entry.directory && !entry.name.empty()) {
            names->push_back(entry.name);
        }
    }
}

void gpNamesFree()
{
    // The vector holds bare pointers from memAlloc, so each name is released before the vector
    // forgets it.
    for (char* name : gpSavedGames) {
        memRelease(name);
    }
    gpSavedGames.clear();
}

bool gpPathJoin(char* out, size_t capacity, const char* directory, const char* name)
{
    const int n = std::snprintf(out, capacity, "%s%s", directory, name);
    // snprintf returns the length it needed, so a result equal to the capacity is already cut
    // short: "ab\" and "games" need 8 characters plus the NUL and fail with a capacity of 8.
    return n > 0 && size_t(n) < capacity;
}

// "Quick Save" first, then by name ignoring case.
bool gpGameNameCompare(const char* a, const char* b)
{
    const bool quickA = strcasecmp(a, GP_QUICK_SAVE) == 0;
    const bool quickB = strcasecmp(b, GP_QUICK_SAVE) == 0;
    // Only when exactly one of the two is the quick save does it decide the order. Two equal names
    // fall through and compare as not less, which the sort requires.
    if (quickA != quickB) {
        return quickA;
    }
    return strcasecmp(a, b) < 0;
}

void gpListItemDraw(PrimRect* rect, UicListItem* item)
{
    const FontHandle previous = glfontSelect(gp.font);
    const uint32_t colour = (item->flags & UIC_ITEM_HIGHLIGHTED) ? feColourListSelected : feColourListStandard;
    // The row stores just an index and the name is looked up at drawing time, so the rows must be
    // refilled whenever gpSavedGames changes.
    glfontPrint(rect->x0, rect->y0, colour, gpSavedGameName(int32_t(item->userData)));
    glfontSelect(previous);
}

// The list window filled again from the names, the selection highlighted.
void gpListFill()
{
    if (gp.list == nullptr) {
        return;
    }
    uicListClear(gp.list);
    for (size_t i = 0; i < gpSavedGames.size(); ++i) {
        const uint32_t flags = UIC_ITEM_SELECTABLE | (int32_t(i) == gpSelectedIndex ? UIC_ITEM_HIGHLIGHTED : 0);
        uicListItemInsert(gp.list, uintptr_t(i), flags, 0);
    }
}

// The selection as the list shows it.
void gpSelectionFromList()
{
    // With nothing highlighted, or no list on screen, the earlier index stays in force.
    if (gp.list != nullptr && gp.list->highlighted != nullptr) {
        gpSelectedIndex = int32_t(gp.list->highlighted->userData);
    }
}

bool gpSelectedPath(char* path, size_t capacity, const char* directory)
{
    gpSelectionFromList();
    // An empty list is refused here too, as index 0 is not below a count of 0.
    if (directory == nullptr || gpSelectedIndex < 0 || gpSelectedIndex >= gpSavedGameCount()) {
        return false;
    }
    return gpPathJoin(path, capacity, directory, gpSavedGames[size_t(gpSelectedIndex)]);
}

// One handler serves three callback names and runs for creation, deletion and list events, told
// apart by the atom's status. Creation picks the folder by name, loads the names and then fills
// the window; later events only follow the highlight.
void FE_GameWindowInit(const char* name, FibAtom* atom)
{
    UicListWindow* list = static_cast<UicListWindow*>(atom->control);
    if (atom->status & FAS_DELETING) {
        gp.list = nullptr;
        return;
    }
    if (atom->status & FAS_CREATING) {
        if (std::strcmp(name, "FE_RecordedGameWindowInit") == 0) {
            gpDirectory = GP_RECORDED_DIR;
        } else if (std::strcmp(name, "FE_TutorialGameWindowInit") == 0) {
            // Both kind flags are set along with the folder, so that a load from this list starts
            // as single player in tutorial mode.
            gpDirectory = GP_TRAINING_DIR;
            gpSingleKind = 1;
            gpTraining = 1;
            if (gpShell.tutorialModeSet != nullptr) {
                gpShell.tutorialModeSet(1);
            }
        } else {
            gpDirectory = gpSavedGameDirGet();
        }
        // Needs gpDirectory, and resets the selection to the first name, which gpListFill then
        // highlights.
        gpGameListLoad();
        gp.list = list;
        if (list != nullptr) {
            const FontHandle previous = glfontSelect(gp.font);
            const int32_t height = glfontHeight();
            glfontSelect(previous);
            // Rows are one and a half font heights, so a height of 12 gives 18; the lower limit
            // keeps a zero font height from giving zero-high rows.
            uicListConfigure(list, nullptr, nullptr, 0, gpListItemDraw, std::max(1, height + height / 2),
                             UIC_LIST_SELECTABLE | UIC_LIST_KEYBOARD);
            gpListFill();
        }
        return;
    }
    if (list != nullptr && list->lastEvent == UIC_LIST_EVENT_HIGHLIGHT && list->highlighted != nullptr) {
        gpSelectedIndex = int32_t(list->highlighted->userData);
        if (gp.entry != nullptr) {
            // Copies the highlighted name into the entry, so an existing game can be saved over
            // without retyping its name.
            const char* selected = gpSavedGameName(gpSelectedIndex);
            uicEditTextSet(gp.entry, selected, int32_t(std::strlen(selected)));
        }
    }
}

void IG_TextEntryWindowInit(const char*, FibAtom* atom)
{
    UicEdit* entry = static_cast<UicEdit*>(atom->control);
    if (entry == nullptr) {
        return;
    }
    if (atom->status & FAS_CREATING) {
        gp.entry = entry;
        uicEditCapacitySet(entry, GP_NAME_CAPACITY);
        uicEditFlagsAdd(entry, UIC_EDIT_FILE_NAME);
        return;
    }
    if (atom->status & FAS_DELETING) {
        gp.entry = nullptr;
        return;
    }
    // Typing alone does not reach gpNameBuffer; the text is taken when the entry loses focus or
    // Return is pressed.
    if (entry->lastEvent == UIC_EDIT_EVENT_FOCUS_LOST || entry->lastEvent == UIC_EDIT_EVENT_RETURN) {
        std::snprintf(gpNameBuffer, sizeof gpNameBuffer, "%s", entry->text);
    }
}

// The path a save goes to: the typed name, else the selected saved game;
// false (with the message shown) when there is neither or the name is refused.
bool gpSavePath(char* path, size_t capacity)
{
    // gpReset leaves the folder null, so it is worked out afresh from the current game.
    if (gpDirectory == nullptr) {
        gpDirectory = gpSavedGameDirGet();
    }
    // A refused typed name ends the save with a message; it does not fall back to the selection.
    if (gpNameBuffer[0] != '\0') {
        if (!gpSaveNameValid(gpNameBuffer) || !gpPathJoin(path, capacity, gpDirectory, gpNameBuffer)) {
            gpMessageBox(strErrorInSaveGameName, strAtLeast2Chars);
            return false;
        }
        return true;
    }
    if (!gpSelectedPath(path, capacity, gpDirectory)) {
        gpMessageBox(strErrorInSaveGameName, strAtLeast2Chars);
        return false;
    }
    return true;
}

void gpOverwriteAsk(const char* path, int32_t recording)
{
    // The path is copied because the callers build it in a local array that is gone by the time
    // the question is answered.
    std::snprintf(gpOverwritePath, sizeof gpOverwritePath, "%s", path);
    gpOverwriteRecording = recording;
    feScreenOpen(mrGameRegion, "OverwriteGamePopup");
}

// Makes the folder of a saved game's path when it is missing.
void gpFolderEnsure(const char* path)
{
    char folder[GP_PATH_BYTES];
    std::snprintf(folder, sizeof folder, "%s", path);
    // Cuts the path at its last backslash, so "SavedGames\Training\Foo" leaves
    // "SavedGames\Training"; a path without one creates nothing.
    char* end = std::strrchr(folder, '\\');
    char disk[FILE_PATH_CAPACITY];
    if (end != nullptr) {
        *end = '\0';
        if (fileDiskPathGet(folder, FILE_NO_ARCHIVE, disk, sizeof disk)) {
            platDirCreate(disk);
        }
    }
}

bool gpWrite(const char* path)
{
    gpFolderEnsure(path);
    // Only a result of 1 counts as written, and a missing hook counts as a failure.
    return gpShell.gameWrite != nullptr && gpShell.gameWrite(path) == 1;
}

void IG_SaveGame(const char* name, FibAtom* atom)
{
    char path[GP_PATH_BYTES];
    if (!gpSavePath(path, sizeof path)) {
        return;
    }
    // An existing file hands the rest over to OverwriteGameYes; the save screen stays open and the
    // game is not unpaused yet.
    if (fileCheckExists(path, 0)) {
        gpOverwriteAsk(path, 0);
        return;
    }
    // On failure the screen stays up so that another name can be tried.
    if (!gpWrite(path)) {
        mgShowMessageBox(langStrings[strPatchUnableWriteFile]);
        return;
    }
    netcmdShowMessage(langStrings[strSavedGame]);
    SCREEN_Disappear(name, atom);
    gpUnpause();
}

void IG_SaveRecordedGame(const char* name, FibAtom* atom)
{
    char path[GP_PATH_BYTES];
    if (!gpSavePath(path, sizeof path)) {
        return;
    }
    if (fileCheckExists(path, 0)) {
        gpOverwriteAsk(path, 1);
        return;
    }
    // Nothing is saved at this point: the recorder is just given the path, so the folder has to be
    // made here rather than by gpWrite.
    gpFolderEnsure(path);
    netcmdRecordSetName(path);
    SCREEN_Disappear(name, atom);
    gpUnpause();
}

void OverwriteGameYes(const char*, FibAtom*)
{
    // gpOverwriteAsk has noted which kind of file waits. A recording needs no gpFolderEnsure,
    // since the question is asked only when its file was found there.
    if (gpOverwriteRecording) {
        gpOverwriteRecording = 0;
        netcmdRecordSetName(gpOverwritePath);
    } else {
        netcmdShowMessage(langStrings[gpWrite(gpOverwritePath) ? strSavedGame : strPatchUnableWriteFile]);
    }
    // The save screen is still open under the question, so all screens are closed rather than just
    // the popup.
    feScreensDeleteAll();
    gpUnpause();
}

void OverwriteGameNo(const char* name, FibAtom* atom)
{
    SCREEN_Disappear(name, atom);
}

// The messages of a saved game that will not load; true when it will.
bool gpLoadable(const char* path)
{
    // Without a check hook the game is refused with the general message; -2 selects the message
    // about the file version.
    const int32_t check = gpShell.gameCheck != nullptr ? gpShell.gameCheck(path) : -1;
    if (check == 0) {
        return true;
    }
    // The message names the saved game it refuses.
    const char* name = std::strrchr(path, '\\') != nullptr ? std::strrchr(path, '\\') + 1 : path;
    std::snprintf(gpMessageText, sizeof gpMessageText, "%s\n\"%s\"",
                  langStrings[check == -2 ? strErrorInvalidSaveGameFileVersion : strErrorInvalidSaveGameFile], name);
    mgShowMessageBox(gpMessageText);
    return false;
}

// Ends the running game and starts the saved one.
void gpSavedGameStart(const char* path)
{
    // Relies on gpSingleKind and gpTraining, which the caller must have set. The running game ends
    // first, and the tutorial mode is set before the start that depends on it.
    if (gpShell.gameEnd != nullptr && gpRunning()) {
        gpShell.gameEnd();
    }
    if (gpSingleKind) {
        if (gpShell.tutorialModeSet != nullptr) {
            gpShell.tutorialModeSet(gpTraining);
        }
        if (gpShell.singlePlayerStart != nullptr) {
            gpShell.singlePlayerStart(path);
        }
    } else if (gpShell.gameStart != nullptr) {
        gpShell.gameStart(path);
    }
}

void IG_LoadGame(const char* name, FibAtom* atom)
{
    char path[GP_PATH_BYTES];
    // The path is built and checked while the list is still up, because deleting the list window
    // clears gp.list. The training folder is used whenever gpTraining is set, whatever gpDirectory
    // holds.
    if (!gpSelectedPath(path, sizeof path, gpTraining ? GP_TRAINING_DIR : gpDirectory) || !gpLoadable(path)) {
        return;
    }
    SCREEN_Disappear(name, atom);
    soundEventTrackFadeOut(1.0f);
    // The hold spans the whole change of game and is released last; an early return added in
    // between would leave it on.
    soundEventHoldSet(1);
    gpSavedGameStart(path);
    gpUnpause();
    soundEventHoldSet(0);
}

void LoadRecordedGame(const char* name, FibAtom* atom)
{
    char path[GP_PATH_BYTES];
    if (!gpSelectedPath(path, sizeof path, gpDirectory) || !gpLoadable(path)) {
        return;
    }
    SCREEN_Disappear(name, atom);
    // The saved start first, then its packets from path + ".pkts".
    netcmdPlaybackSetName(path);
    // Recordings go through gameStart directly, so gpSingleKind plays no part here.
    if (gpShell.gameStart != nullptr) {
        gpShell.gameStart(path);
    }
    netcmdPlaybackStart();
}

void IG_DeleteGame(const char* name, FibAtom* atom)
{
    char path[GP_PATH_BYTES];
    if (!gpSelectedPath(path, sizeof path, gpDirectory)) {
        return;
    }
    SCREEN_Disappear(name, atom);
    fileRemove(path);
    // Other folders have no packet file. The join works on the full path, turning "Foo" into
    // "Foo.pkts".
    if (gpDirectory == GP_RECORDED_DIR) {
        char packets[GP_PATH_BYTES];
        if (gpPathJoin(packets, sizeof packets, path, GP_PACKETS)) {
            fileRemove(packets);
        }
    }
    // gpSelectedPath has already checked the index. The name is released before its pointer is
    // erased.
    memRelease(gpSavedGames[size_t(gpSelectedIndex)]);
    gpSavedGames.erase(gpSavedGames.begin() + gpSelectedIndex);
    // Keeps the selection on a row: deleting index 2 of 3 names selects 1, and deleting the only
    // name gives 0.
    if (gpSelectedIndex >= gpSavedGameCount()) {
        gpSelectedIndex = gpSavedGameCount() > 0 ? gpSavedGameCount() - 1 : 0;
    }
    // Later names have moved down by one, so rows still on screen need new indices.
    gpListFill();
}

void IG_StopRecording(const char* name, FibAtom* atom)
{
    netcmdRecordStop();
    SCREEN_Disappear(name, atom);
    gpUnpause();
}

void IG_StopPlayback(const char*, FibAtom*)
{
    debugPrint("\nStop playback.");
}

void SP_Restart_Level(const char*, FibAtom*)
{
    if (gpMissionAutosavePath[0] != '\0') {
        // gpSavedGameLoad does not set the kind itself, so a mission restart states it first:
        // single player, no tutorial.
        gpSingleKind = 1;
        gpTraining = 0;
        gpSavedGameLoad(gpMissionAutosavePath);
    }
}

void FE_GameName(FibAtom*, Region* region)
{
    if (gpSavedGameCount() == 0) {
        return;
    }
    gpSelectionFromList();
    char upper[GP_PATH_BYTES];
    // Works on a copy, so the upper case shows on screen but never reaches the stored name. The
    // cast below matters because toupper is undefined for negative character values.
    std::snprintf(upper, sizeof upper, "%s", gpSavedGameName(gpSelectedIndex));
    for (char* c = upper; *c != '\0'; ++c) {
        *c = char(std::toupper(static_cast<unsigned char>(*c)));
    }
    const FontHandle previous = glfontSelect(gp.font);
    glfontPrint(region->x0, region->y0, GP_NAME_COLOUR, upper);
    glfontSelect(previous);
}

// Ties the names used by the screens' atoms to functions. Three names share FE_GameWindowInit,
// which compares the name it is called with, so renaming a row means changing it there too. The
// row of nulls closes the table.
const FeCallbackRow gpCallbacks[] = {
    {FE_GameWindowInit, "FE_GameWindowInit"},
    {FE_GameWindowInit, "FE_RecordedGameWindowInit"},
    {FE_GameWindowInit, "FE_TutorialGameWindowInit"},
    {IG_TextEntryWindowInit, "IG_TextEntryWindowInit"},
    {IG_SaveGame, "IG_SaveGame"},
    {IG_SaveRecordedGame, "IG_SaveRecordedGame"},
    {IG_LoadGame, "IG_LoadGame"},
    {LoadRecordedGame, "LoadRecordedGame"},
    {IG_DeleteGame, "IG_DeleteGame"},
    {IG_StopRecording, "IG_StopRecording"},
    {IG_StopPlayback, "IG_StopPlayback"},
    {IG_StartEscapeMenu, "IG_StartEscapeMenu"},
    {OverwriteGameYes, "OverwriteGameYes"},
    {OverwriteGameNo, "OverwriteGameNo"},
    {SP_Restart_Level, "SP_Restart_Level"},
    {nullptr, nullptr},
};
const FeDrawCallbackRow gpDrawCallbacks[] = {
    {FE_GameName, "FE_GameName"},
    {nullptr, nullptr},
};

} // namespace

void gpInit()
{
    CALL_TRACE();
    feCallbackTableRegister(gpCallbacks);
    feDrawCallbackTableRegister(gpDrawCallbacks);
    gp.font = fontRegAcquire("Arial_12.kff");
    gpNameBuffer[0] = '\0';
}

void gpExit()
{
    CALL_TRACE();
    // The names belong to this module and are released; the controls belong to the screens and are
    // just forgotten.
    gpNamesFree();
    gp.list = nullptr;
    gp.entry = nullptr;
    gpNameBuffer[0] = '\0';
}

void gpReset()
{
    // The next save asks gpSavedGameDirGet again, and until a folder is set gpGameListLoad yields
    // an empty list.
    gpDirectory = nullptr;
}

const char* gpSavedGameDirGet()
{
    // More than a getter: it refreshes the kind flags that gpSavedGameStart reads. With no game
    // running, gpSingleKind keeps what the load screen or an earlier game set, while gpTraining is
    // refreshed on every call.
    if (gpRunning()) {
        gpSingleKind = singlePlayerGame != 0;
    }
    gpTraining = tutorialGame != 0;
    if (gpSingleKind) {
        return gpTraining ? GP_TRAINING_DIR : GP_SINGLE_PLAYER_DIR;
    }
    return GP_MULTI_PLAYER_DIR;
}

void gpLoadScreenOpen(const char* kind)
{
    // Only the first letter counts: a capital S means single player, anything else multiplayer.
    // The choice has to be stored before the screen opens, because its list window reads it
    // through gpSavedGameDirGet.
    gpSingleKind = kind[0] == 'S';
    gpDirectory = gpSingleKind ? GP_SINGLE_PLAYER_DIR : GP_MULTI_PLAYER_DIR;
    if (feStarted) {
        feScreenOpen(mrGameRegion, "Load_game");
    }
}

void gpGameListLoad()
{
    gpNamesFree();
    gpSelectedIndex = 0;
    if (gpDirectory == nullptr) {
        return;
    }
    std::vector<std::string> names;
    gpFolderNames(gpDirectory, &names);
    std::vector<std::string> kept;
    for (const std::string& name : names) {
        // Hides dot files and the packet files of recordings. Reading name[0] is fine as
        // gpFolderNames drops empty names.
        if (name[0] == '.' || name.find(GP_PACKETS) != std::string::npos) {
            continue;
        }
        // Names differing only in case count as one game, and the first one listed wins: "Alpha"
        // followed by "ALPHA" keeps "Alpha".
        const bool taken = std::any_of(kept.begin(), kept.end(), [&](const std::string& other) {
            return strcasecmp(other.c_str(), name.c_str()) == 0;
        });
        if (!taken) {
            kept.push_back(name);
        }
    }
    std::stable_sort(kept.begin(), kept.end(), [](const std::string& a, const std::string& b) {
        return gpGameNameCompare(a.c_str(), b.c_str());
    });
    for (const std::string& name : kept) {
        // The extra byte carries the NUL. gpNamesFree or IG_DeleteGame releases the copy.
        char* copy = static_cast<char*>(memAlloc(name.size() + 1, 0));
        std::memcpy(copy, name.c_str(), name.size() + 1);
        gpSavedGames.push_back(copy);
    }
}

int32_t gpSavedGameCount()
{
    return int32_t(gpSavedGames.size());
}

const char* gpSavedGameName(int32_t index)
{
    // The pointer returned still belongs to the list and dies with the next reload or deletion; a
    // bad index gives an empty string, not null.
    return index >= 0 && index < gpSavedGameCount() ? gpSavedGames[size_t(index)] : "";
}

int32_t gpSaveNameValid(const char* name)
{
    // "A" is too short and "AB" passes. A leading dot is refused because gpGameListLoad would hide
    // the file, and separators because they would lead into another folder.
    if (std::strlen(name) < 2 || name[0] == '.' || std::strpbrk(name, uicFileNameForbidden) != nullptr ||
        std::strpbrk(name, "/\\") != nullptr) {
        return 0;
    }
    return 1;
}

int32_t gpSelectedFileGet(char* path, int32_t capacity)
{
    // Tested before the cast, as a negative capacity would turn into a huge size_t.
    if (capacity <= 0) {
        return 0;
    }
    return gpSelectedPath(path, size_t(capacity), gpDirectory) ? 1 : 0;
}

int32_t gpTrainingGamesCount()
{
    // Reads the folder anew into a local list, so the names on screen and the selection are
    // untouched.
    std::vector<std::string> names;
    gpFolderNames(GP_TRAINING_DIR, &names);
    return int32_t(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n[0] != '.'; }));
}

void gpQuickSave()
{
    const char* directory = gpSavedGameDirGet();
    char path[GP_PATH_BYTES];
    if (directory == nullptr || !gpPathJoin(path, sizeof path, directory, GP_QUICK_SAVE)) {
        debugPrint("\ngpQuickSave couldn't find a dir");
        return;
    }
    // An earlier quick save is replaced without the overwrite question. The folder is used
    // locally, so gpDirectory stays as the lists left it.
    netcmdShowMessage(langStrings[gpWrite(path) ? strQuickSave : strPatchUnableWriteFile]);
    gpUnpause();
}

void gpSavedGameLoad(const char* path)
{
    // A missing file ends the load without a message, while one that fails the check is reported
    // by gpLoadable.
    if (!fileCheckExists(path, 0) || !gpLoadable(path)) {
        return;
    }
    gpSavedGameStart(path);
    gpUnpause();
}

void gpQuickLoad()
{
    // This call also sets the kind flags that gpSavedGameStart needs further down.
    const char* directory = gpSavedGameDirGet();
    char path[GP_PATH_BYTES];
    if (directory == nullptr || !gpPathJoin(path, sizeof path, directory, GP_QUICK_SAVE)) {
        debugPrint("\ngpQuickLoad couldn't find a dir");
        return;
    }
    gpSavedGameLoad(path);
}
