// Tutorial: the command bits and the right-click menu's ship type are
// built; the rest stands in until the module is built.
#include "script/tut.h"

#include <cstring>

#include "core/calllog.h"
#include "universe/type.h"

void tutImagesReset()
{
    STANDIN();
}

void tutShutdown()
{
    STANDIN();
}

int32_t tutorialGame = 0;
int32_t tutFinished = 0;

uint64_t tutCommandBits = TUT_COMMANDS_ALL;
int32_t tutGameFrozen = 0;
int32_t tutContextMenuShipType = -1;

const char* const tutCommandNames[] = {
    "QIVFrame",          "GameRunning",      "BuildManager",      "SensorsManager",    "ResearchManager",
    "PauseGame",         "Dock",             "Formation",         "Launch",            "Move",
    "MoveIssue",         "Attack",           "Harvest",           "CancelCommand",     "Scuttle",
    "Retire",            "ClickSelect",      "BandSelect",        "CancelSelect",      "Special",
    "BuildBuildShips",   "BuildPauseJobs",   "BuildCancelJobs",   "BuildClose",        "BuildArrows",
    "SensorsClose",      "ContextMenus",     "ContextFormDelta",  "ContextFormBroad",  "ContextFormX",
    "ContextFormClaw",   "ContextFormWall",  "ContextFormSphere", "ContextFormCustom", "Evasive",
    "Neutral",           "Agressive",        "TaskbarOpen",       "TaskbarClose",      "ResearchSelectTech",
    "ResearchSelectLab", "ResearchResearch", "ResearchClearLab",  "ResearchClose",     "Focus",
    "FocusCancel",       "MothershipFocus",  "LaunchSelectShips", "LaunchLaunch",      "LaunchLaunchAll",
    "LaunchClose",       "",
};

void tutCommandSet(int32_t bit, int32_t flag)
{
    if (bit < 0 || bit > 63) {
        return;
    }
    if (flag != 0) {
        tutCommandBits |= uint64_t(1) << bit;
    } else {
        tutCommandBits &= ~(uint64_t(1) << bit);
    }
    if (bit == TUT_COMMAND_GAMERUNNING) {
        tutGameFrozen = flag == 0 ? 1 : 0;
    }
}

void tutCommandsEnableAll()
{
    for (int32_t bit = 0; bit < 64; bit++) {
        tutCommandSet(bit, 1);
    }
}

void tutCommandsDisableAll()
{
    for (int32_t bit = 0; bit < 64; bit++) {
        tutCommandSet(bit, 0);
    }
}

int32_t tutCommandEnabled(const char* name)
{
    for (int32_t bit = 0; tutCommandNames[bit][0] != '\0'; bit++) {
        if (std::strcmp(tutCommandNames[bit], name) == 0) {
            return (tutCommandBits >> bit) & 1u ? 1 : 0;
        }
    }
    return 1;
}

int32_t tutContextMenuTypeIs(const char* shipTypeName)
{
    const int32_t type = typeShipTypeFromName(shipTypeName);
    return type >= 0 && type == tutContextMenuShipType ? 1 : 0;
}

void tutContextMenuReset()
{
    tutContextMenuShipType = -1;
}

void tutForgetShip(Ship*)
{
    STANDIN();
}

// The names posted (copied: events may be built in the caller's buffers)
// and their counts.
constexpr int32_t TUT_MESSAGE_NAMES = 256;
constexpr size_t TUT_MESSAGE_NAME_BYTES = 64;
static char tutMessageNames[TUT_MESSAGE_NAMES][TUT_MESSAGE_NAME_BYTES];
static int32_t tutMessageCounts[TUT_MESSAGE_NAMES];

void tutGameMessage(const char* name)
{
    STANDIN(CALL_LOG_QUIET);
    for (int32_t i = 0; i < TUT_MESSAGE_NAMES; i++) {
        if (tutMessageNames[i][0] == '\0') {
            std::strncpy(tutMessageNames[i], name, TUT_MESSAGE_NAME_BYTES - 1);
        }
        if (std::strncmp(tutMessageNames[i], name, TUT_MESSAGE_NAME_BYTES - 1) == 0) {
            tutMessageCounts[i]++;
            return;
        }
    }
}

int32_t tutGameMessageCount(const char* name)
{
    for (int32_t i = 0; i < TUT_MESSAGE_NAMES && tutMessageNames[i][0] != '\0'; i++) {
        if (std::strncmp(tutMessageNames[i], name, TUT_MESSAGE_NAME_BYTES - 1) == 0) {
            return tutMessageCounts[i];
        }
    }
    return 0;
}

int32_t tutPointersDrawn = 0;

void tutPointersDraw(int32_t, int32_t, int32_t, int32_t)
{
    STANDIN();
}

void tutRemoveAllPointers()
{
    STANDIN();
}

void tutClose()
{
    STANDIN();
}

void tutLevelPaths(char*, char*)
{
    STANDIN();
}

void tutLevelStart(const char*, const char*)
{
    STANDIN();
}

void tutImagesLoad()
{
    STANDIN();
}
