// Loading a 1 MB member from an archive (stored and LZSS-packed) against a
// plain read of the same bytes from a loose file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/bigfile.h"
#include "core/file.h"

// The first benchmark to run has benchData build a temporary folder, and later ones reuse it, so
// this setup stays outside the timed loops. The two archive benchmarks differ only in the name
// they give benchMemberLoad, while PlainRead goes through stdio. All report throughput over the
// same byte count, so their rates compare directly.
static const size_t BENCH_SIZE = 1 << 20;

struct BenchData {
    std::string folder;
    std::string loose;
};

static std::string benchText()
{
    static const char* words[] = {"ship ", "Mothership ", "resource ", "1.25, ", "\r\n", "; note\r\n", "TW_"};
    // The fixed seed gives the same text on every run, so the packed member costs the same to
    // unpack.
    std::mt19937 generator(3);
    std::string text;
    while (text.size() < BENCH_SIZE) {
        text += words[generator() % 7];
    }
    // The last word can overshoot by up to 10 bytes, so the text is cut to the exact size the
    // buffers hold.
    return text.substr(0, BENCH_SIZE);
}

// A folder holding the text loose and in a stored and a packed archive.
static const BenchData& benchData()
{
    static BenchData data;
    if (!data.folder.empty()) {
        return data;
    }
    // mkdtemp writes the final name over the Xs, so this must be a writable array.
    char pattern[] = "/tmp/ov-bench-bigfile-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::abort();
    }
    data.folder = pattern;
    data.loose = data.folder + "/Loose.txt";
    std::string text = benchText();
    FILE* out = std::fopen(data.loose.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
    std::vector<BigFileSource> sources = {{data.loose, "Member.txt"}};
    bigFileFastCreate((data.folder + "/stored.big").c_str(), sources, false, false);
    bigFileFastCreate((data.folder + "/packed.big").c_str(), sources, true, false);
    fileBasePathSet(data.folder.c_str());
    // Registered after data is constructed, so it runs before data is destroyed. The files go
    // first because rmdir only removes an empty folder.
    std::atexit([] {
        for (const char* name : {"/Loose.txt", "/stored.big", "/packed.big"}) {
            std::remove((data.folder + name).c_str());
        }
        rmdir(data.folder.c_str());
    });
    return data;
}

static void benchMemberLoad(benchmark::State& state, const char* archive)
{
    // Must come before the open, as it creates the archives and sets the base path.
    benchData();
    bigFileArchivesOpen(archive, nullptr);
    std::vector<char> buffer(BENCH_SIZE);
    for (auto _ : state) {
        benchmark::DoNotOptimize(fileLoadInto("Member.txt", buffer.data(), buffer.size(), 0));
    }
    bigFileArchivesClose();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(BENCH_SIZE));
}

static void ArchiveLoadStored(benchmark::State& state)
{
    benchMemberLoad(state, "stored.big");
}
BENCHMARK(ArchiveLoadStored);

static void ArchiveLoadPacked(benchmark::State& state)
{
    benchMemberLoad(state, "packed.big");
}
BENCHMARK(ArchiveLoadPacked);

static void PlainRead(benchmark::State& state)
{
    const BenchData& data = benchData();
    std::vector<char> buffer(BENCH_SIZE);
    for (auto _ : state) {
        // Opening and closing are timed here, whereas benchMemberLoad keeps its archive open
        // across iterations.
        FILE* in = std::fopen(data.loose.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), in));
        std::fclose(in);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(BENCH_SIZE));
}
BENCHMARK(PlainRead);
