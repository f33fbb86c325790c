/*
 * Exercises a cooperative scheduler whose tasks run on their own stacks and hand control back with
 * taskYield. taskLaunch enters a task at once and returns at its first yield; each taskRunPending
 * then adds ticks, here 240 to the second, and resumes the tasks that are due in slot order. The
 * small task functions record what happened in the globals events, runs and callTimes, which the
 * fixtures clear before each test. Timed calls are served by a task of their own, so they can only
 * happen on that task's runs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/task.h"
#include "platform/fiber.h"

namespace {

std::vector<std::string> events;
int runs = 0;

void countingTask()
{
    for (;;) {
        // The yield comes before the count, so the entry made by taskLaunch does not count as a
        // run.
        taskYield();
        ++runs;
    }
}

class Task : public ::testing::Test {
protected:
    void SetUp() override
    {
        taskSystemOpen(240.0f);
        events.clear();
        runs = 0;
    }
    void TearDown() override { taskSystemClose(); }
};

TEST_F(Task, PeriodicRunsCarryTheRemainderAndStopAtEight)
{
    struct Step {
        int ticks;
        int runs;
        uint32_t carried;
    };
    // The period is 240 / 16 = 15 ticks. 200 ticks hold 13 periods and 5 ticks: 8 runs are made,
    // the other 5 are dropped, and only the 5 ticks are carried. The last step adds 10 to them and
    // reaches 15.
    const Step steps[] = {{14, 0, 14}, {1, 1, 0}, {30, 2, 0}, {200, 8, 5}, {0, 0, 5}, {10, 1, 0}};
    TaskHandle handle = taskLaunch(countingTask, 1.0f / 16.0f, 0);
    ASSERT_EQ(0, handle);
    EXPECT_EQ(15u, taskRecordGet(handle)->periodTicks);
    for (const Step& step : steps) {
        runs = 0;
        taskRunPending(step.ticks);
        EXPECT_EQ(step.runs, runs) << "after " << step.ticks << " ticks";
        EXPECT_EQ(step.carried, taskRecordGet(handle)->carriedTicks) << "after " << step.ticks << " ticks";
    }
}

TEST_F(Task, EveryCallTaskRunsOnZeroTicksButPeriodicDoesNot)
{
    taskLaunch(countingTask, 1.0f, TASK_EVERY_CALL);
    taskLaunch(countingTask, 1.0f / 16.0f, 0);
    taskRunPending(0);
    EXPECT_EQ(1, runs);
    EXPECT_FLOAT_EQ(0.0f, taskGameTime);
    taskRunPending(1000);
    // One run from the first call, then one for the every-call task and 8 for the periodic one,
    // whose 1000 ticks hold 66 periods.
    EXPECT_EQ(1 + 1 + 8, runs);
}

void runsLeftTask()
{
    for (;;) {
        taskYield();
        events.push_back(std::to_string(taskRunsLeft));
    }
}

TEST_F(Task, RunsLeftCountsDownTheResumptionsOfACall)
{
    taskLaunch(runsLeftTask, 0.125f, 0);
    // 0.125 s is 30 ticks, so 90 ticks give three runs. The value includes the run in progress and
    // therefore ends at 1.
    taskRunPending(90);
    EXPECT_EQ((std::vector<std::string>{"3", "2", "1"}), events);
}

TEST_F(Task, PausedTaskNeitherRunsNorCatchesUp)
{
    TaskHandle handle = taskLaunch(countingTask, 1.0f / 16.0f, 0);
    taskRunPending(10);
    taskSuspend(handle);
    // The 150 ticks pass unseen by the paused task, which keeps the 10 carried before: 10 + 4 is
    // still short of 15, and one more tick makes it run.
    taskRunPending(150);
    EXPECT_EQ(0, runs);
    taskContinue(handle);
    taskRunPending(4);
    EXPECT_EQ(0, runs);
    taskRunPending(1);
    EXPECT_EQ(1, runs);
}

TEST_F(Task, PauseStatesAreSavedAndRestored)
{
    TaskHandle a = taskLaunch(countingTask, 1.0f, TASK_EVERY_CALL);
    TaskHandle b = taskLaunch(countingTask, 1.0f, TASK_EVERY_CALL);
    // b is paused on its own before all are suspended, so the restore must bring back each task's
    // earlier state and leave b paused.
    taskSuspend(b);
    taskAllSuspend();
    EXPECT_TRUE(taskRecordGet(a)->flags & TASK_PAUSED);
    taskRunPending(0);
    EXPECT_EQ(0, runs);
    taskPauseStateRestore();
    EXPECT_FALSE(taskRecordGet(a)->flags & TASK_PAUSED);
    EXPECT_TRUE(taskRecordGet(b)->flags & TASK_PAUSED);
}

void laterTask()
{
    events.push_back("later entered");
    for (;;) {
        taskYield();
        events.push_back("later");
    }
}

void launcherTask()
{
    taskYield();
    events.push_back("launcher");
    // The new task is entered inside this call and runs to its first yield before the launcher
    // goes on.
    taskLaunch(laterTask, 1.0f, TASK_EVERY_CALL);
    events.push_back("launcher goes on");
    for (;;) {
        taskYield();
        events.push_back("launcher");
    }
}

TEST_F(Task, TaskLaunchedDuringACallRunsInTheSameCallAfterItsFirstYield)
{
    taskLaunch(launcherTask, 1.0f, TASK_EVERY_CALL);
    taskRunPending(0);
    // The new task takes slot 1, which the walk over the slots has yet to reach, so it is also
    // resumed in this call.
    EXPECT_EQ((std::vector<std::string>{"launcher", "later entered", "launcher goes on", "later"}), events);
    events.clear();
    taskRunPending(0);
    EXPECT_EQ((std::vector<std::string>{"launcher", "later"}), events);
}

void exitingTask()
{
    taskYield();
    events.push_back("exiting");
    taskExit();
}

void watcherTask()
{
    for (;;) {
        taskYield();
        events.push_back(taskRecordGet(0) ? "slot 0 taken" : "slot 0 free");
    }
}

TEST_F(Task, ExitFreesTheSlotAtOnceAndTheNextLaunchReusesIt)
{
    taskLaunch(exitingTask, 1.0f / 16.0f, 0);
    taskLaunch(watcherTask, 1.0f, TASK_EVERY_CALL);
    // 45 ticks make three runs due for the task in slot 0. The watcher in slot 1 runs later in the
    // same call and already finds the slot free.
    taskRunPending(45);
    // The exit drops the task's two remaining runs.
    EXPECT_EQ((std::vector<std::string>{"exiting", "slot 0 free"}), events);
    EXPECT_EQ(0, taskLaunch(countingTask, 1.0f, TASK_EVERY_CALL));
}

void returningTask()
{
    taskYield();
    events.push_back("returns");
}

TEST_F(Task, ReturningFromTheTaskFunctionEndsItLikeExit)
{
    taskLaunch(returningTask, 1.0f, TASK_EVERY_CALL);
    taskRunPending(0);
    // The second call adds no event, as the task ended when its function returned.
    taskRunPending(0);
    EXPECT_EQ((std::vector<std::string>{"returns"}), events);
    EXPECT_EQ(nullptr, taskRecordGet(0));
}

TEST_F(Task, RemovingTheTopTaskLowersTheHighWaterMarkByOneOnly)
{
    taskLaunch(countingTask, 1.0f, TASK_EVERY_CALL);
    taskLaunch(countingTask, 1.0f, TASK_EVERY_CALL);
    taskLaunch(countingTask, 1.0f, TASK_EVERY_CALL);
    EXPECT_EQ(3, taskHighWaterMark());
    // Slot 1 becomes a gap below the mark, which stays at 3. Removing slot 2 lowers it to 2
    // although slot 1 is free as well, and the next launch fills that gap.
    taskRemove(1);
    EXPECT_EQ(3, taskHighWaterMark());
    taskRemove(2);
    EXPECT_EQ(2, taskHighWaterMark());
    EXPECT_EQ(1, taskLaunch(countingTask, 1.0f, TASK_EVERY_CALL));
}

void removerTask()
{
    for (;;) {
        taskYield();
        events.push_back("remover");
        taskRemove(1);
        // Removing itself comes last because that call does not return.
        taskRemove(0);
        events.push_back("not reached");
    }
}

TEST_F(Task, ATaskMayRemoveAnotherAndRemovingItselfEndsIt)
{
    taskLaunch(removerTask, 1.0f, TASK_EVERY_CALL);
    taskLaunch(countingTask, 1.0f, TASK_EVERY_CALL);
    taskRunPending(0);
    EXPECT_EQ((std::vector<std::string>{"remover"}), events);
    // The counting task was removed before the walk reached its slot.
    EXPECT_EQ(0, runs);
    EXPECT_EQ(nullptr, taskRecordGet(0));
    EXPECT_EQ(nullptr, taskRecordGet(1));
}

TEST_F(Task, LaunchRefusesAPeriodBelowOneTickAndAFullTable)
{
    // 1/480 s is half a tick and is refused, while 1/240 s, exactly one tick, is accepted below. A
    // task that runs on every call needs no period.
    EXPECT_EQ(-1, taskLaunch(countingTask, 1.0f / 480.0f, 0));
    EXPECT_EQ(-1, taskLaunch(countingTask, 0.0f, 0));
    EXPECT_EQ(0, taskLaunch(countingTask, 0.0f, TASK_EVERY_CALL));
    for (int i = 1; i < TASK_SLOTS; ++i) {
        ASSERT_EQ(i, taskLaunch(countingTask, 1.0f / 240.0f, 0));
    }
    EXPECT_EQ(-1, taskLaunch(countingTask, 1.0f, TASK_EVERY_CALL));
}

int nestedDepth(int depth)
{
    // Each level keeps its own value across the yield at the bottom. From depth 20 the sum is 7 x
    // (20 + 19 + ... + 0) = 1470, which comes out wrong if the stack is not preserved.
    int local = depth * 7;
    if (depth > 0) {
        local += nestedDepth(depth - 1);
    } else {
        taskYield();
    }
    return local;
}

void deepYieldTask()
{
    taskYield();
    events.push_back(std::to_string(nestedDepth(20)));
    taskExit();
}

TEST_F(Task, YieldFromDeepInsideTheCallTreeKeepsTheLocals)
{
    taskLaunch(deepYieldTask, 1.0f, TASK_EVERY_CALL);
    taskRunPending(0);
    // The first call stops at the innermost yield, so nothing is recorded until the second unwinds
    // the recursion.
    EXPECT_TRUE(events.empty());
    taskRunPending(0);
    EXPECT_EQ((std::vector<std::string>{std::to_string(7 * 20 * 21 / 2)}), events);
}

void reenteringTask()
{
    for (;;) {
        taskYield();
        ++runs;
        taskRunPending(1000);
    }
}

TEST_F(Task, SchedulerCalledFromInsideATaskDoesNothing)
{
    taskLaunch(reenteringTask, 1.0f, TASK_EVERY_CALL);
    taskRunPending(0);
    EXPECT_EQ(1, runs);
    // Had the inner call counted its 1000 ticks, the game time would be above 4 s.
    EXPECT_FLOAT_EQ(0.0f, taskGameTime);
}

TEST_F(Task, GameTimeKeepsPaceAfterLongUptimes)
{
    // About 46 hours: far past the point where adding 1/240 s to a float
    // would no longer change it.
    taskRunPending(40000000);
    const float before = taskGameTime;
    for (int i = 0; i < 240; ++i) {
        taskRunPending(1);
    }
    // Near 166667 s neighbouring floats are 1/64 s apart, so the difference of two such times is
    // allowed an error of two of those steps.
    EXPECT_NEAR(1.0, double(taskGameTime) - double(before), 1.0 / 32.0);
    EXPECT_EQ(40000240u, taskGameTicks);
}

std::vector<float> callTimes;

int32_t onceCallback(int32_t first, int32_t second, TimedCallback*)
{
    callTimes.push_back(taskGameTime);
    EXPECT_EQ(3, first);
    EXPECT_EQ(-4, second);
    return 1;
}

int32_t repeatingCallback(int32_t, int32_t, TimedCallback*)
{
    callTimes.push_back(taskGameTime);
    return 0;
}

class TimedCalls : public Task {
protected:
    void SetUp() override
    {
        // The scheduler must be open before the timed calls start, and TearDown stops them before
        // closing it.
        Task::SetUp();
        callTimes.clear();
        taskTimedCallsStart();
    }
    void TearDown() override
    {
        taskTimedCallsStop();
        Task::TearDown();
    }
};

TEST_F(TimedCalls, FirstCallOnTheFirstRunAtOrAfterTheIntervalAndNeverAfterANonzeroResult)
{
    // 2400 is a multiple of 15, so no ticks are carried and later runs fall on whole sixteenths of
    // a second. The call added at 10 s is due at 10.5; the runs go on to 12.5 s without a second
    // one.
    taskRunPending(2400);
    ASSERT_FLOAT_EQ(10.0f, taskGameTime);
    taskTimedCallAdd(onceCallback, 3, -4, 0.5f);
    for (int i = 0; i < 40; ++i) {
        taskRunPending(15);
    }
    EXPECT_EQ((std::vector<float>{10.5f}), callTimes);
}

TEST_F(TimedCalls, IntervalIsLengthenedToTheTasksPeriodAndCountsFromTheLastCall)
{
    // After the call at 0.125 the next is due 0.1 s later, at 0.225, and happens on the run at
    // 0.25. Counting from the start instead would put the third call at 0.3125.
    taskTimedCallAdd(repeatingCallback, 0, 0, 0.1f);
    for (int i = 0; i < 8; ++i) {
        taskRunPending(15);
    }
    // Runs every 1/16 s: due at 0.125, then 0.25, 0.375, 0.5.
    EXPECT_EQ((std::vector<float>{0.125f, 0.25f, 0.375f, 0.5f}), callTimes);
}

TimedCallback* victim = nullptr;

int32_t removingCallback(int32_t, int32_t, TimedCallback*)
{
    // -1 marks the remover's own calls; a call of the victim would add a game time instead.
    callTimes.push_back(-1.0f);
    taskTimedCallRemove(victim);
    return 0;
}

TEST_F(TimedCalls, ACallbackMayRemoveAnotherRecordDuringTheWalk)
{
    // The remover is added first and both calls are due on the first run, so the victim is taken
    // off the list before its turn.
    taskTimedCallAdd(removingCallback, 0, 0, 0.0f);
    victim = taskTimedCallAdd(repeatingCallback, 0, 0, 0.0f);
    taskRunPending(15);
    taskRunPending(15);
    EXPECT_EQ((std::vector<float>{-1.0f, -1.0f}), callTimes);
}

TEST_F(TimedCalls, RemovingARecordThatIsNotListedDoesNothing)
{
    TimedCallback stranger;
    taskTimedCallAdd(repeatingCallback, 0, 0, 0.0f);
    taskTimedCallRemove(&stranger);
    taskRunPending(15);
    EXPECT_EQ(1u, callTimes.size());
}

void onMainStack(int code)
{
    // The stack of the task that left is no longer in use: shutting the
    // scheduler down from here frees it safely.
    const bool onMain = platFiberCurrent() == platFiberThread() && !taskInside();
    taskSystemClose();
    // Exit code 99 reports that the function ran on the wrong stack or still inside a task.
    std::_Exit(onMain ? code : 99);
}

void leavingTask()
{
    taskYield();
    taskLeaveToMain(onMainStack, 42);
}

TEST(TaskDeath, LeavingToMainRunsOnTheMainStackAndMayFreeTheTask)
{
    // The block runs in a child process. 42 can only arrive through onMainStack; 98 would mean
    // that control came back to the caller of taskRunPending.
    EXPECT_EXIT(
        {
            taskSystemOpen(240.0f);
            taskLaunch(leavingTask, 1.0f, TASK_EVERY_CALL);
            taskRunPending(0);
            std::_Exit(98);
        },
        ::testing::ExitedWithCode(42), "");
}

} // namespace
