// Tutorial: stand-in until the module is built.
#include "script/tut.h"

#include <cstring>

#include "core/calllog.h"

void tutImagesReset()
{
    STANDIN();
}

void tutShutdown()
{
    STANDIN();
}

int32_t tutorialGame = 0;
uint32_t tutFlags = 0;

int32_t tutCommandEnabled(const char*)
{
    STANDIN(CALL_LOG_QUIET);
    return 1;
}

void tutForgetShip(Ship*)
{
    STANDIN();
}

// The names posted and their counts (the names are the callers' literals).
constexpr int32_t TUT_MESSAGE_NAMES = 32;
static const char* tutMessageNames[TUT_MESSAGE_NAMES];
static int32_t tutMessageCounts[TUT_MESSAGE_NAMES];

void tutGameMessage(const char* name)
{
    STANDIN(CALL_LOG_QUIET);
    for (int32_t i = 0; i < TUT_MESSAGE_NAMES; i++) {
        if (tutMessageNames[i] == nullptr || std::strcmp(tutMessageNames[i], name) == 0) {
            tutMessageNames[i] = name;
            tutMessageCounts[i]++;
            return;
        }
    }
}

int32_t tutGameMessageCount(const char* name)
{
    for (int32_t i = 0; i < TUT_MESSAGE_NAMES && tutMessageNames[i] != nullptr; i++) {
        if (std::strcmp(tutMessageNames[i], name) == 0) {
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
