// The settings store with 10,000 values: parsing a file of that size, and a
// start's worth of reads and one write against a store that holds them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "platform/settings.h"

static const int BENCH_SETTINGS = 10000;

static const std::string& benchSettingsText()
{
    static const std::string text = [] {
        std::string out;
        for (int i = 0; i < BENCH_SETTINGS; ++i) {
            out += i % 2 ? "string name" + std::to_string(i) + " a text value of some length\n"
                         : "dword name" + std::to_string(i) + " " + std::to_string(i * 7) + "\n";
        }
        return out;
    }();
    return text;
}

// A configuration folder holding the 10,000 values, set up once.
static void benchSettingsFolder()
{
    static bool ready = false;
    if (ready) {
        return;
    }
    ready = true;
    static char pattern[] = "/tmp/ov-bench-settings-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::abort();
    }
    setenv("XDG_CONFIG_HOME", pattern, 1);
    platSettingsEnsure();
    const std::string& text = benchSettingsText();
    FILE* out = std::fopen(platSettingsPath().c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
    std::atexit([] {
        std::remove(platSettingsPath().c_str());
        rmdir((std::string(pattern) + "/ostravine").c_str());
        rmdir(pattern);
    });
}

static void BM_SettingsParse(benchmark::State& state)
{
    const std::string& text = benchSettingsText();
    for (auto _ : state) {
        benchmark::DoNotOptimize(platSettingsParse(text.data(), text.size()));
    }
    state.SetItemsProcessed(state.iterations() * BENCH_SETTINGS);
}
BENCHMARK(BM_SettingsParse)->Unit(benchmark::kMillisecond);

// Twelve reads, as a start of the game makes them.
static void BM_SettingsReadTwelve(benchmark::State& state)
{
    benchSettingsFolder();
    uint32_t value = 0;
    for (auto _ : state) {
        for (int i = 0; i < 12; ++i) {
            benchmark::DoNotOptimize(platSettingDwordGet(("name" + std::to_string(i * 800)).c_str(), &value));
        }
    }
}
BENCHMARK(BM_SettingsReadTwelve)->Unit(benchmark::kMicrosecond);

// One write rewrites the whole file.
static void BM_SettingsWriteOne(benchmark::State& state)
{
    benchSettingsFolder();
    uint32_t round = 0;
    for (auto _ : state) {
        platSettingDwordSet("name4000", round++);
    }
}
BENCHMARK(BM_SettingsWriteOne)->Unit(benchmark::kMillisecond);
