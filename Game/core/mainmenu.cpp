// Main-menu screens: the main screen files and callback tables; the
// input-demo hooks stand in until the module is built and are only logged.
#include "core/mainmenu.h"

#include "core/calllog.h"
#include "core/debug.h"
#include "core/main.h"
#include "core/maingame.h"
#include "render/fontreg.h"
#include "render/glfont.h"
#include "ui/fe.h"
#include "ui/fefib.h"
#include "ui/fib.h"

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

static void mainQuitToMain(const char* name, FibAtom* atom)
{
    QuitToMain(name, atom);
}

static const FeCallbackRow mainCallbacks[] = {
    {StartNewGame, "StartNewGame"},
    {QuitGame, "QuitGame"},
    {mainQuitToMain, "QuitToMain"},
    {FE_HideMenuOrGotoQuitGame, "FE_HideMenuOrGotoQuitGame"},
    {nullptr, nullptr},
};

static const FeDrawCallbackRow mainDrawCallbacks[] = {
    {nullptr, nullptr},
};

void mainScreensLoad()
{
    CALL_TRACE();
    glfontSelect(fontRegAcquire("default.kff"));
    for (auto& entry : mainScreenFiles) {
        entry.file = feFibLoad(entry.name);
    }
    feCallbackTableRegister(mainCallbacks);
    feDrawCallbackTableRegister(mainDrawCallbacks);
}

void mainScreensUnload()
{
    CALL_TRACE();
    for (auto& entry : mainScreenFiles) {
        feFibUnload(entry.file);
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
    feScreenOpen(feScreenStack[feStackTop].base, "Quit_game");
}

void mainDemoSettingsBuild(uint8_t** block, int32_t* size)
{
    STANDIN();
    *block = nullptr;
    *size = 0;
}

void mainDemoReplayBegin(const uint8_t*, int32_t)
{
    STANDIN();
}

void mainDemoReplayEnd()
{
    STANDIN();
}
