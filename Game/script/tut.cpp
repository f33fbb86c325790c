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
int32_t tutFinished = 0;

int32_t tutCommandEnabled(const char*)
{
    STANDIN(CALL_LOG_QUIET);
    return 1;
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
