// The whole fatal path: a fatal error raised inside a task leaves the task,
// drops queued input, shuts the game down through the window and exits with
// the fatal exit code.  SDL's dummy video driver gives the child a window.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "core/debug.h"
#include "core/kbd.h"
#include "core/main.h"
#include "core/mainsystems.h"
#include "core/task.h"
#include "platform/fiber.h"
#include "platform/message.h"
#include "platform/msgbox.h"
#include "tests/support/fatal_exit.h"

namespace {

constexpr int KEY = 'Q';

int boxes = 0;

int answerOk(const char*, const char*, PlatBoxButtons)
{
    ++boxes;
    return PLAT_BOX_OK;
}

// Runs last, inside exit(): by then shutdown must have closed the scheduler
// and the heap, from the main stack, and the queued key must not have arrived.
void checkShutdown()
{
    bool onMain = platFiberCurrent() == platFiberThread() && !taskInside();
    bool stopped = !mainStartedFlags[MAIN_FLAG_TASKS] && !mainStartedFlags[MAIN_FLAG_MEMORY];
    bool keyUnseen = (kbdLatchedState[KEY] & KBD_DOWN) == 0;
    std::fprintf(stderr, "\nshutdown: main stack %d, stopped %d, key unseen %d, boxes %d\n", onMain, stopped,
                 keyUnseen, boxes);
}

void failingTask()
{
    taskYield();
    debugFatalExitf("ship.cpp", 77, "engine %d lost", 3);
}

void runToFatal()
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    platMessageBoxHandlerSet(answerOk);
    ASSERT_EQ(nullptr, mainSystemsPrepare());
    ASSERT_NE(nullptr, mainWindowCreate());
    ASSERT_EQ(nullptr, mainSystemsStart());
    std::atexit(checkShutdown);
    taskLaunch(failingTask, 1.0f, TASK_EVERY_CALL);
    PlatInputEvent key;
    key.kind = PlatInputKind::KeyDown;
    key.key = KEY;
    platInputInject(key);
    taskRunPending(0);
}

TEST(FatalPath, FatalErrorInATaskShutsDownThenExits)
{
    EXPECT_EXIT(runToFatal(), testFatalExit(),
                "\nship\\.cpp \\(77\\): Fatal Error - engine 3 lost.*"
                "shutdown: main stack 1, stopped 1, key unseen 1, boxes 1");
}

} // namespace
