// Network traffic of a 1,000-ship battle between two headless nodes
// (tests/netnode) on loopback: each side re-issues attacks to its ships in
// groups of 20 every 2 s of game time; beside it the same fleets idle.
// Reported per run: bytes sent per universe tick by the player that is not
// the captain and by the captain (which sends every sync packet), and the
// largest sync packet.  Goals: under 256 bytes per tick for a player in
// battle, under 64 idle.  The run plays in real time (30 s each).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr int FRAMES = 480;

struct Traffic {
    double sent = -1;
    double largest = 0;
};

Traffic trafficOf(const std::string& file)
{
    Traffic traffic;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string kind, sent, largest;
        fields >> kind;
        if (kind == "traffic") {
            fields >> sent >> traffic.sent >> largest >> traffic.largest;
        }
    }
    return traffic;
}

void BM_netBattleTraffic(benchmark::State& state, const char* mode)
{
    for (auto _ : state) {
        TempFolder folder;
        const std::string port = std::to_string(20000 + getpid() % 40000);
        std::vector<Child> nodes;
        for (int index = 0; index < 2; index++) {
            const std::string file = folder.path() + "/node" + std::to_string(index) + ".txt";
            nodes.push_back(spawnChild({OV_BINARY_DIR "/netnode", std::to_string(index), "2", port,
                                        std::to_string(FRAMES), file, "1", "25", "15", mode},
                                       {}, file + ".log"));
        }
        bool ok = true;
        for (Child& node : nodes) {
            ok = waitChild(node, CHILD_WAIT_LIMIT) == 0 && ok;
        }
        if (!ok) {
            state.SkipWithError("a node failed");
            return;
        }
        const Traffic captain = trafficOf(folder.path() + "/node0.txt");
        const Traffic player = trafficOf(folder.path() + "/node1.txt");
        state.counters["player_bytes_per_tick"] = player.sent / FRAMES;
        state.counters["captain_bytes_per_tick"] = captain.sent / FRAMES;
        state.counters["largest_sync_packet"] = captain.largest;
    }
}
BENCHMARK_CAPTURE(BM_netBattleTraffic, battle, "battle")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_netBattleTraffic, idle, "idle")->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
