// Main-menu screens: the main screen files and callback tables, the
// main menu's callbacks and the input-demo hooks.
#include "core/mainmenu.h"

#include <cstdio>
#include <cstring>

#include "ai/aiplayer.h"
#include "ai/stat.h"
#include "audio/chatter.h"
#include "audio/music.h"
#include "core/calllog.h"
#include "core/debug.h"
#include "core/file.h"
#include "core/lang.h"
#include "core/main.h"
#include "core/maingame.h"
#include "core/mainoptions.h"
#include "core/mainvo.h"
#include "core/mem.h"
#include "core/task.h"
#include "ingame/mr.h"
#include "ingame/sm.h"
#include "net/mg.h"
#include "net/net.h"
#include "net/netcmd.h"
#include "render/animatic.h"
#include "render/camera.h"
#include "render/fontreg.h"
#include "render/glc.h"
#include "render/glcap.h"
#include "render/glfont.h"
#include "render/prim.h"
#include "script/tut.h"
#include "ui/cp.h"
#include "ui/cred.h"
#include "ui/fe.h"
#include "ui/fefib.h"
#include "ui/fib.h"
#include "ui/gp.h"
#include "ui/kblist.h"
#include "ui/op.h"
#include "ui/region.h"
#include "universe/demo.h"
#include "universe/savegame.h"
#include "universe/univtick.h"

// The main screen files, loaded at start-up in this order; each entry's
// loaded file from mainScreensLoad to mainScreensUnload.
static struct {
    const char* name;
    FibFile* file;
} mainScreenFiles[] = {
    {FE_SCREEN_FOLDER "Front_End.fib", nullptr},
    {FE_SCREEN_FOLDER "Sensors_Manager.fib", nullptr},
    {FE_SCREEN_FOLDER "Research_manager.fib", nullptr},
    {FE_SCREEN_FOLDER "In_game_ESC_menu.fib", nullptr},
    {FE_SCREEN_FOLDER "CSM-All.fib", nullptr},
    {FE_SCREEN_FOLDER "TaskBar.fib", nullptr},
    {FE_SCREEN_FOLDER "Single_Player_objective.fib", nullptr},
};

// Drops the int32_t result of QuitToMain so that the function has the void form the callback table
// takes.
static void mainQuitToMain(const char* name, FibAtom* atom)
{
    QuitToMain(name, atom);
}

// Whether a callback runs because its screen is being built; buttons that
// start something ignore that call.
// The credits' music track and flags.
constexpr int32_t MAIN_CREDITS_TRACK = 28;
constexpr uint32_t MAIN_CREDITS_FLAGS = 13;

// A null atom counts as a real press, so a callback called straight from code, without a button,
// still does its work.
static bool mainCreateCall(const FibAtom* atom)
{
    return atom != nullptr && (atom->status & FAS_CREATING) != 0;
}

// Deletes the screen on top and opens another under the game view.
static void mainScreenReplace(const char* name, FibAtom* atom, const char* screen)
{
    // The old screen goes first because the deletion works on the screen on top; once the new one
    // is open, that would be the new one.
    SCREEN_Disappear(name, atom);
    feScreenOpen(mrGameRegion, screen);
}

// A start button: the tutorial, or a game after which no tutorial is asked
// for; either starts without the tutorial alert.
static void mainStartButton(const char* name, FibAtom* atom, bool tutorial, FeCallbackFn start)
{
    // Must come before the flags below: otherwise merely building the screen that holds the button
    // would change tutorialGame or TutorialNeeded and start a game.
    if (mainCreateCall(atom)) {
        return;
    }
    if (tutorial) {
        tutorialGame = 1;
    } else {
        TutorialNeeded = 0;
    }
    // Set before the start function is called, so that the function already finds it set.
    mainSkipTutorialAlert = 1;
    start(name, atom);
}

void TA_StartTutorial(const char* name, FibAtom* atom)
{
    mainStartButton(name, atom, true, StartSinglePlayerGame);
}

void TA_StartSinglePlayer(const char* name, FibAtom* atom)
{
    mainStartButton(name, atom, false, StartSinglePlayerGame);
}

// Differs from the campaign button only in the start function it passes on; the flags are set the
// same way for both.
void TA_StartSkirmish(const char* name, FibAtom* atom)
{
    mainStartButton(name, atom, false, StartNewGame);
}

// After a movie or an alert: the whole front end is drawn again.
static void mainFrontEndRedraw()
{
    regionRoot.status |= RS_DIRTY;
    feFullRedrawRequest = 1;
}

void VideoPlay(const char*, FibAtom*)
{
    // Remembers whether the layer was on, so that it is switched off only for the movie and a
    // layer that was already off stays off afterwards.
    const int layerOn = glcIsOn();
    if (layerOn) {
        glcSwitch(0);
    }
    animaticPlay(0, nullptr);
    if (layerOn) {
        glcSwitch(1);
    }
    mainFrontEndRedraw();
}

void TutorialAlertCancel(const char*, FibAtom*)
{
    // Clears the whole stack instead of replacing the top screen, so the main menu ends up as the
    // only open screen however many lay under the alert.
    feScreensDeleteAll();
    feScreenOpen(mrGameRegion, "Main_game_screen");
    mainFrontEndRedraw();
}

void NewGameSelectColour(const char*, FibAtom*)
{
    cpScreenOpen(&PlayerBaseColor, &PlayerStripeColor);
}

void SinglePlayerOptions(const char* name, FibAtom* atom)
{
    if (mainCreateCall(atom)) {
        return;
    }
    mainScreenReplace(name, atom, "Create_new_game");
}

void SinglePlayerGame(const char* name, FibAtom* atom)
{
    mainScreenReplace(name, atom, "Create_new_game");
}

void SelectSinglePlayerGame(const char*, FibAtom*)
{
    gpLoadScreenOpen("S");
}

void SelectMultiPlayerGame(const char*, FibAtom*)
{
    gpLoadScreenOpen("M");
}

// Starts the save selected in the load screen once the file checks out;
// a file of another version, or any other bad file, is refused with a
// message and the load screen stays.
static void mainSelectedSaveLoad(bool singlePlayer)
{
    char path[FILE_PATH_CAPACITY];
    // Without a selected file nothing happens: no message appears and the load screen stays as it
    // is.
    if (!gpSelectedFileGet(path, int32_t(sizeof path))) {
        return;
    }
    // 0 means the file can be loaded, -2 that its version is wrong; any other value, such as -1,
    // gets the general invalid-file message.
    const int32_t check = sgCheckGameFile(path);
    if (check == 0) {
        if (singlePlayer) {
            mainSavedSinglePlayerStart(path);
        } else {
            mainSavedGameStart(path);
        }
        return;
    }
    mgShowMessageBox(langStrings[check == -2 ? strErrorInvalidSaveGameFileVersion : strErrorInvalidSaveGameFile]);
}

void LoadMultiSinglePlayerGameFromMain(const char*, FibAtom*)
{
    // Whether the save starts as a single-player game follows from gpSingleKind alone; the file's
    // path is not consulted for it.
    mainSelectedSaveLoad(gpSingleKind != 0);
}

void BackFromSinglePlayer(const char* name, FibAtom* atom)
{
    cpReset();
    mainScreenReplace(name, atom, "Single_player_options");
}

void BackFromSinglePlayerOptions(const char* name, FibAtom* atom)
{
    cpReset();
    mainScreenReplace(name, atom, "Main_game_screen");
}

void FE_Multiplayer_Game(const char*, FibAtom*)
{
    mgEnterScreens(0);
}

void IG_Cancel(const char* name, FibAtom* atom)
{
    // Only a game without a network is unpaused here; in a network game the pause state is left
    // untouched.
    if (!netMultiplayerGame) {
        univPaused = 0;
    }
    SCREEN_Disappear(name, atom);
}

// The player of the open drop dialog; -1 while it is closed.
int32_t mainDropPlayer = -1;

void mainPlayerDropScreen(int32_t player)
{
    mrModesReset();
    // Set before the screen opens, so that the dialog's callbacks find a valid player from the
    // start. The key suspension on the next line is undone by mainDropDialogEnd, which every way
    // of closing the dialog goes through.
    mainDropPlayer = player;
    mrKeyInputSuspend();
    feScreenOpen(mrGameRegion, "Player_Drop");
}

// The dialog ends: the game view takes keys again.
static void mainDropDialogEnd()
{
    mainDropPlayer = -1;
    mrKeyInputResume();
}

// The order matters. The player is reported while mainDropPlayer still holds the index, then the
// dialog's state ends, and only then does the screen go. Deleting the screen first could run
// UTY_PlayerDropped with the index still set, which would report a heartbeat for the very player
// being dropped.
void UTY_DropPlayer(const char* name, FibAtom* atom)
{
    netcmdPlayerDropped(mainDropPlayer);
    mainDropDialogEnd();
    SCREEN_Disappear(name, atom);
}

void UTY_DontDropPlayer(const char* name, FibAtom* atom)
{
    // Keeping the player is reported as if a heartbeat had just arrived from that player.
    netcmdHeartbeatReceived(mainDropPlayer);
    mainDropDialogEnd();
    SCREEN_Disappear(name, atom);
}

// Draws nothing; it uses the draw callback to notice that its atom is being deleted. If
// mainDropPlayer is still 0 or more at that point, neither button has handled the dialog, so the
// player is kept and the keys are given back. After a button the index is already -1 and nothing
// is done twice.
void UTY_PlayerDropped(FibAtom* atom, Region*)
{
    if ((atom->status & FAS_DELETING) != 0 && mainDropPlayer >= 0) {
        netcmdHeartbeatReceived(mainDropPlayer);
        mainDropDialogEnd();
    }
}

void FE_SHOWCREDITS(const char*, FibAtom* atom)
{
    if (mainCreateCall(atom)) {
        return;
    }
    soundEventTrackBegin(MAIN_CREDITS_TRACK);
    credStart("Credits\\", MAIN_CREDITS_FLAGS);
    credScriptRun("Credits-button.cred");
}

// The first word of a text (all of it without a blank) into word (room size).
static void mainFirstWord(char* word, size_t size, const char* text)
{
    // Stops at the first blank, at the end of the text or when the room is full, always keeping
    // one byte for the terminator: a 64-byte buffer takes at most 63 characters. A null text gives
    // an empty word, and "4.6 Core" gives "4.6". The size must be at least 1.
    size_t n = 0;
    while (text != nullptr && text[n] != '\0' && text[n] != ' ' && n + 1 < size) {
        word[n] = text[n];
        ++n;
    }
    word[n] = '\0';
}

void FE_DrawVersionNum(FibAtom*, Region* region)
{
    const PrimRect rect = {region->x0, region->y0, region->x1, region->y1};
    primRectFill2D(&rect, 0xFF000000);
    // In the front end's font, selected when its screens were loaded.
    const int32_t line = glfontHeight();
    char text[160];
    std::snprintf(text, sizeof text, "%s OstravineV1B.05&S&0&2", langStrings[strVersion]);
    glfontPrint(region->x0, region->y0 + line, 0xFFFFFFFF, text);
    // OpenGL strings are unsigned bytes, hence the cast. The pointer may be null, in which case an
    // empty line is printed.
    const auto* renderer = reinterpret_cast<const char*>(glCapRenderer.renderer);
    glfontPrint(region->x0, region->y0 + 2 * line, 0xFFFFFFFF, renderer != nullptr ? renderer : "");
    char library[64];
    char version[64];
    mainFirstWord(library, sizeof library, mainGLToSelect);
    mainFirstWord(version, sizeof version, reinterpret_cast<const char*>(glCapRenderer.version));
    std::snprintf(text, sizeof text, "%s v%s", library, version);
    glfontPrint(region->x0, region->y0 + 3 * line, 0xFFFFFFFF, text);
}

// The names are what the screens' buttons are bound by, so they must match the screen files letter
// for letter, while the functions may be renamed freely. Two names may share a function, as both
// alert cancels do. The null row ends the table and must stay last.
static const FeCallbackRow mainCallbacks[] = {
    {TA_StartTutorial, "TA_StartTutorial"},
    {Tutorial1, "Tutorial1"},
    {TA_StartSinglePlayer, "TA_StartSinglePlayer"},
    {TA_StartSkirmish, "TA_StartSkirmish"},
    {VideoPlay, "VideoPlay"},
    {TutorialAlertCancel, "TutorialAlertCancel"},
    {TutorialAlertCancel, "TutorialSkirmishAlertCancel"},
    {SinglePlayerOptions, "SinglePlayerOptions"},
    {SinglePlayerGame, "SinglePlayerGame"},
    {SelectSinglePlayerGame, "SelectSinglePlayerGame"},
    {LoadMultiSinglePlayerGameFromMain, "LoadMultiSinglePlayerGameFromMain"},
    {SelectMultiPlayerGame, "SelectMultiPlayerGame"},
    {StartSinglePlayerGame, "StartSinglePlayerGame"},
    {BackFromSinglePlayer, "BackFromSinglePlayer"},
    {BackFromSinglePlayerOptions, "BackFromSinglePlayerOptions"},
    {StartNewGame, "StartNewGame"},
    {FE_Multiplayer_Game, "FE_Multiplayer_Game"},
    {FE_SHOWCREDITS, "FE_SHOWCREDITS"},
    {QuitGame, "QuitGame"},
    {mainQuitToMain, "QuitToMain"},
    {IG_Cancel, "IG_Cancel"},
    {NewGameSelectColour, "NewGameSelectColour"},
    {FE_HideMenuOrGotoQuitGame, "FE_HideMenuOrGotoQuitGame"},
    {UTY_DropPlayer, "UTY_DropPlayer"},
    {UTY_DontDropPlayer, "UTY_DontDropPlayer"},
    {OP_KeyBindingsList, "OP_KeyBindingsList"},
    {OP_KeyBindingsPoolList, "OP_KeyBindingsPoolList"},
    {OP_KeyResetToDefault, "OP_KeyResetToDefault"},
    {SensorsManager, "SensorsManager"},
    {SensorsManager, "TB_SensorsManager"},
    {nullptr, nullptr},
};

static const FeDrawCallbackRow mainDrawCallbacks[] = {
    {FE_DrawVersionNum, "FE_DrawVersionNum"},
    {UTY_PlayerDropped, "UTY_PlayerDropped"},
    {nullptr, nullptr},
};

void mainScreensLoad()
{
    CALL_TRACE();
    // The font is selected before the screens load and stays selected; FE_DrawVersionNum relies on
    // it for its line height and text.
    glfontSelect(fontRegAcquire("default.kff"));
    for (auto& entry : mainScreenFiles) {
        entry.file = feFibLoad(entry.name);
    }
    feCallbackTableRegister(mainCallbacks);
    mainVideoOptionsRegister();
    feCallbackTableRegister(mrMenuCallbacks);
    feDrawCallbackTableRegister(mainDrawCallbacks);
    opCallbacksRegister();
    opKeyBindingsInit();
}

void mainScreensUnload()
{
    CALL_TRACE();
    for (auto& entry : mainScreenFiles) {
        feFibUnload(entry.file);
        // Cleared so that no entry keeps pointing to an unloaded file; mainScreensLoad fills the
        // entries again.
        entry.file = nullptr;
    }
}

void QuitGame(const char*, FibAtom*)
{
    debugPrint("\nQuit game, baby!");
    mainCloseRequest();
}

void FE_HideMenuOrGotoQuitGame(const char*, FibAtom*)
{
    // Opens in the same base region as the screen now on top, so feStackTop must index an open
    // screen here.
    feScreenOpen(feScreenStack[feStackTop].base, "Quit_game");
}

// The settings an input demo records so that playback runs under the same
// conditions, each with its type.
enum : uint32_t { MAIN_DEMO_INTEGER = 0, MAIN_DEMO_FLAG = 1, MAIN_DEMO_REAL = 2 };
// The order of the rows is the format of the block: playback matches rows by position, so
// inserting, removing or reordering rows changes what an already recorded demo means.
static const struct {
    // Only compared when a block is applied; the value is copied as four raw bytes whatever its
    // type.
    uint32_t type;
    void* value; // four bytes
} mainDemoSettings[] = {
    {MAIN_DEMO_FLAG, &InstantTransition},     {MAIN_DEMO_REAL, &taskGameTime},
    {MAIN_DEMO_FLAG, &aiplayerFixedSeedUse},  {MAIN_DEMO_FLAG, &statsGathering},
    {MAIN_DEMO_REAL, &camMouseSensitivity},   {MAIN_DEMO_INTEGER, &batGlobalFrequencyModifier},
};
// Four bytes of type followed by four bytes of value.
static constexpr int32_t MAIN_DEMO_ROW_BYTES = 8;
// The block grows from this size in steps of it.
static constexpr int32_t MAIN_DEMO_BLOCK_STEP = 256;

// The settings as they were when a playback began, until it ends.
static uint8_t* mainDemoSavedBlock = nullptr;
static int32_t mainDemoSavedSize = 0;

// Packs the rows without gaps and returns the bytes used, not the capacity. The six settings take
// 48 bytes, so the first 256 are enough; the block would first grow at the 33rd row, which needs
// 264.
void mainDemoSettingsBuild(uint8_t** block, int32_t* size)
{
    CALL_TRACE();
    int32_t capacity = MAIN_DEMO_BLOCK_STEP;
    auto* bytes = static_cast<uint8_t*>(memAlloc(size_t(capacity), 0));
    int32_t used = 0;
    for (const auto& row : mainDemoSettings) {
        if (used + MAIN_DEMO_ROW_BYTES > capacity) {
            capacity += MAIN_DEMO_BLOCK_STEP;
            // Resizing may move the block, so the pointer is taken anew.
            bytes = static_cast<uint8_t*>(memResize(bytes, size_t(capacity), 0));
        }
        std::memcpy(bytes + used, &row.type, 4);
        std::memcpy(bytes + used + 4, row.value, 4);
        used += MAIN_DEMO_ROW_BYTES;
    }
    *block = bytes;
    *size = used;
}

// Rows are applied as they are read, so those before a short or mismatched row keep their new
// values. With a size of 20, two rows are applied, the 4 bytes left are ignored and 16 is
// returned.
int32_t mainDemoSettingsApply(const uint8_t* block, int32_t size)
{
    int32_t used = 0;
    for (const auto& row : mainDemoSettings) {
        if (size - used < MAIN_DEMO_ROW_BYTES) {
            break;
        }
        uint32_t type;
        // Copied instead of read through a cast pointer, since the block need not be aligned for a
        // uint32_t.
        std::memcpy(&type, block + used, 4);
        // A different type means that the block's rows no longer line up with the table, so the
        // rows after it can't be trusted either.
        if (type != row.type) {
            debugNonFatalPrintf(__FILE__, __LINE__, "mainDemoSettingsApply: setting %d has type %u, not %u",
                           int(&row - mainDemoSettings), unsigned(type), unsigned(row.type));
            break;
        }
        std::memcpy(row.value, block + used + 4, 4);
        used += MAIN_DEMO_ROW_BYTES;
    }
    return used;
}

void mainDemoReplayBegin(const uint8_t* block, int32_t size)
{
    CALL_TRACE();
    // A block still held from an earlier playback is released before its pointer is overwritten,
    // which would otherwise leak it.
    if (mainDemoSavedBlock != nullptr) {
        memRelease(mainDemoSavedBlock);
    }
    // Has to run before the demo's block is applied; afterwards the player's own values would be
    // gone.
    mainDemoSettingsBuild(&mainDemoSavedBlock, &mainDemoSavedSize);
    mainDemoSettingsApply(block, size);
}

void mainDemoReplayEnd()
{
    CALL_TRACE();
    // Restores the settings before any screen or game changes. Clearing the pointer makes a second
    // call skip this step, so old values are not applied again and the block is not released
    // twice.
    if (mainDemoSavedBlock != nullptr) {
        mainDemoSettingsApply(mainDemoSavedBlock, mainDemoSavedSize);
        memRelease(mainDemoSavedBlock);
        mainDemoSavedBlock = nullptr;
        mainDemoSavedSize = 0;
    }
    // When this is set, the settings are restored but the running game and the open screens are
    // left alone.
    if (demoPlaybackStopped) {
        return;
    }
    // A running game has to be torn down through QuitToMain, with null arguments because no button
    // was pressed; without a game it is enough to rebuild the menu.
    if (mainGameRunning) {
        QuitToMain(nullptr, nullptr);
    } else {
        feScreensDeleteAll();
        feScreenOpen(mrGameRegion, "Main_game_screen");
    }
}
