// Fixed scenarios whose universe digest is taken after every tick, for the
// determinism checks: the tests run each twice with the game heap laid out
// differently, and the digest program (tests/digest_ticks) runs them in the
// gcc and the clang build so that the test command can compare the two.
//
// Adding a scenario: write its play function in digest_scenarios.cpp (build
// the objects, then give commands and call digestTick once per tick until it
// returns false or the scenario is over) and add a row to the table there.
// A scenario that starts a game of its own (from the sample data, as the
// program does) marks its row so.
// Keep each to a few thousand ship-ticks' worth of seconds in the sanitizer
// build; the name is one word (letters, digits and dashes).
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

struct TestUniverse;
struct DigestRun;

struct DigestScenario {
    const char* name;
    // Plays the scenario in the built test universe (random streams reset).
    void (*play)(DigestRun* run, TestUniverse* contents);
    // The scenario starts and ends a game of its own instead: no test
    // universe is built and play gets none.
    bool ownGame = false;
};

// Every scenario, in the order the digest program runs them.
std::span<const DigestScenario> digestScenarios();
// The scenario of that name, or null.
const DigestScenario* digestScenarioFind(const std::string& name);

// One universe tick of a playing scenario, then the run's observer; false
// when the observer ended the run (the scenario stops then).
bool digestTick(DigestRun* run);

// Called after every tick with its number (from 1); false ends the run.
using DigestObserver = std::function<bool(int tick)>;
// Plays the scenario in a fresh test universe and closes it again; returns the
// ticks run.  heapPattern: sizes of blocks held in the game heap for the run
// (every size divisible by 3 pooled), so that a second run lays the heap out
// differently.  The universe tunables a scenario sets are restored after it.
int digestScenarioRun(const DigestScenario& scenario, const std::vector<size_t>& heapPattern,
                      const DigestObserver& observer);
// The digest hash after every tick.
std::vector<uint64_t> digestScenarioHashes(const DigestScenario& scenario, const std::vector<size_t>& heapPattern);
// The digest text after the tick (empty when the scenario ends before it).
std::string digestScenarioTextAt(const DigestScenario& scenario, const std::vector<size_t>& heapPattern, int tick);
