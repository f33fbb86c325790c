// Cinematics: stand-in until the module is built.
#include "script/nis.h"

#include "core/calllog.h"
#include "core/task.h"

int32_t nisIsPlaying = 0;

// Per program: the task, from start-up to shutdown.
static TaskHandle nisTask = -1;

void nisStartup()
{
    STANDIN();
    nisTask = taskLaunch(callLogIdleTask, 1.0f / 16.0f, 0);
    taskSuspend(nisTask);
}

void nisShutdown()
{
    STANDIN();
    if (nisTask >= 0 && taskRecordGet(nisTask) != nullptr) {
        taskRemove(nisTask);
    }
    nisTask = -1;
}

void nisForgetObject(UnivObject*)
{
    STANDIN();
}

void nisReleaseShip(UnivObject*)
{
    STANDIN();
}

int32_t nisLetterboxOn = 0;
float nisLetterboxLevel = 0.0f;
float nisLetterboxInTime = 0.0f;
float nisLetterboxOutTime = 0.0f;
float nisLetterboxElapsed = 0.0f;
int32_t nisTaskContinueRequested = 0;
NisStatic* nisStaticSlots[NIS_STATIC_SLOTS] = {};

void nisTaskContinueRequest()
{
    STANDIN();
    nisTaskContinueRequested = 1;
}

void nisStaticOn(NisStatic* block)
{
    STANDIN();
    if (block != nullptr && block->slot >= 0 && block->slot < NIS_STATIC_SLOTS) {
        nisStaticSlots[block->slot] = block;
    }
}

void nisStaticOff(int32_t slot)
{
    STANDIN();
    if (slot >= 0 && slot < NIS_STATIC_SLOTS) {
        nisStaticSlots[slot] = nullptr;
    }
}
float nisCurrentTime = 0.0f;

void nisGameEndReset()
{
    STANDIN();
}

void nisSkipToEnd()
{
    STANDIN();
}

int32_t nisFadeTransition = 0;
int32_t nisLetterboxTransition = 0;

float nisFadeLevel = 0.0f;
float nisFadeTarget = 0.0f;
float nisFadeRate = 0.0f;
