// One scheduler call with 1, 10 and 32 tasks that run on every call: the cost
// of the stack switches into and out of each task.
#include <benchmark/benchmark.h>

#include "core/task.h"

static int benchRuns = 0;

static void benchTask()
{
    for (;;) {
        taskYield();
        ++benchRuns;
    }
}

static void BM_taskRunPending(benchmark::State& state)
{
    taskSystemOpen(240.0f);
    for (int64_t i = 0; i < state.range(0); ++i) {
        taskLaunch(benchTask, 1.0f, TASK_EVERY_CALL);
    }
    for (auto _ : state) {
        taskRunPending(1);
    }
    benchmark::DoNotOptimize(benchRuns);
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
    taskSystemClose();
}
BENCHMARK(BM_taskRunPending)->Arg(1)->Arg(10)->Arg(32);
