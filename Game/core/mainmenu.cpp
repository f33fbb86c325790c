// Main-menu screens: the main screen files and callback tables, the
// main menu's callbacks and the input-demo hooks.
#include "core/mainmenu.h"

#include <cstring>

#include "ai/aiplayer.h"
#include "ai/stat.h"
#include "audio/chatter.h"
#include "core/calllog.h"
#include "core/debug.h"
#include "core/main.h"
#include "core/maingame.h"
#include "core/mainoptions.h"
#include "core/mem.h"
#include "core/task.h"
#include "ingame/mr.h"
#include "render/camera.h"
#include "render/fontreg.h"
#include "render/glfont.h"
#include "ui/fe.h"
#include "ui/fefib.h"
#include "ui/fib.h"
#include "universe/demo.h"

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

// The settings an input demo records so that playback runs under the same
// conditions, each with its type.
enum : uint32_t { MAIN_DEMO_INTEGER = 0, MAIN_DEMO_FLAG = 1, MAIN_DEMO_REAL = 2 };
static const struct {
    uint32_t type;
    void* value; // four bytes
} mainDemoSettings[] = {
    {MAIN_DEMO_FLAG, &InstantTransition},     {MAIN_DEMO_REAL, &taskGameTime},
    {MAIN_DEMO_FLAG, &aiplayerFixedSeedUse},  {MAIN_DEMO_FLAG, &statsGathering},
    {MAIN_DEMO_REAL, &camMouseSensitivity},   {MAIN_DEMO_INTEGER, &batGlobalFrequencyModifier},
};
static constexpr int32_t MAIN_DEMO_ROW_BYTES = 8;
// The block grows from this size in steps of it.
static constexpr int32_t MAIN_DEMO_BLOCK_STEP = 256;

// The settings as they were when a playback began, until it ends.
static uint8_t* mainDemoSavedBlock = nullptr;
static int32_t mainDemoSavedSize = 0;

void mainDemoSettingsBuild(uint8_t** block, int32_t* size)
{
    CALL_TRACE();
    int32_t capacity = MAIN_DEMO_BLOCK_STEP;
    auto* bytes = static_cast<uint8_t*>(memAlloc(size_t(capacity), 0));
    int32_t used = 0;
    for (const auto& row : mainDemoSettings) {
        if (used + MAIN_DEMO_ROW_BYTES > capacity) {
            capacity += MAIN_DEMO_BLOCK_STEP;
            bytes = static_cast<uint8_t*>(memResize(bytes, size_t(capacity), 0));
        }
        std::memcpy(bytes + used, &row.type, 4);
        std::memcpy(bytes + used + 4, row.value, 4);
        used += MAIN_DEMO_ROW_BYTES;
    }
    *block = bytes;
    *size = used;
}

int32_t mainDemoSettingsApply(const uint8_t* block, int32_t size)
{
    int32_t used = 0;
    for (const auto& row : mainDemoSettings) {
        if (size - used < MAIN_DEMO_ROW_BYTES) {
            break;
        }
        uint32_t type;
        std::memcpy(&type, block + used, 4);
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
    if (mainDemoSavedBlock != nullptr) {
        memRelease(mainDemoSavedBlock);
    }
    mainDemoSettingsBuild(&mainDemoSavedBlock, &mainDemoSavedSize);
    mainDemoSettingsApply(block, size);
}

void mainDemoReplayEnd()
{
    CALL_TRACE();
    if (mainDemoSavedBlock != nullptr) {
        mainDemoSettingsApply(mainDemoSavedBlock, mainDemoSavedSize);
        memRelease(mainDemoSavedBlock);
        mainDemoSavedBlock = nullptr;
        mainDemoSavedSize = 0;
    }
    if (demoPlaybackStopped) {
        return;
    }
    if (mainGameRunning) {
        QuitToMain(nullptr, nullptr);
    } else {
        feScreensDeleteAll();
        feScreenOpen(mrGameRegion, "Main_game_screen");
    }
}
