// Child processes for the end-to-end tests: started without a shell, with
// their standard output and error in a file.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

using Clock = std::chrono::steady_clock;

// How long a test waits for a child to reach a state or to end: generous, so
// that a heavily loaded machine only makes the test slower.
constexpr std::chrono::seconds CHILD_WAIT_LIMIT{120};

struct Child {
    pid_t pid = -1;
    std::string output;
};

// Starts arguments[0] (looked up on PATH) with this process's environment
// plus extraEnvironment ("NAME=value" entries, which replace inherited ones
// of the same name); pid -1 when it cannot be started.
Child spawnChild(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment,
                 const std::string& outputFile);
// Waits for the child to end; its exit status (128 + signal when killed), or
// -1 after the time.
int waitChild(Child& child, std::chrono::milliseconds limit);
// Kills the child if it still runs and reaps it.
void stopChild(Child& child);
