/*
 * Starts a program with both output streams going to one file, and lets the caller wait for it or
 * kill it. The pid in Child carries the state between calls: spawnChild sets it, and waitChild and
 * stopChild put it back to -1 once the process is reaped. A wait that times out leaves the pid
 * set, so stopChild can still end that child.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

extern char** environ;

Child spawnChild(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment,
                 const std::string& outputFile)
{
    // A name given in extraEnvironment replaces the inherited entry: the
    // child's getenv finds the first entry of a name.
    auto overridden = [&](const char* entry) {
        for (const std::string& extra : extraEnvironment) {
            // The length takes in the '=', so an extra PATH=/bin gives 5 and matches PATH= but not
            // PATHEXT=.
            const size_t length = extra.find('=') + 1;
            if (std::strncmp(entry, extra.c_str(), length) == 0) {
                return true;
            }
        }
        return false;
    };
    // The sanitizer's record of dynamic thread-local blocks goes stale when
    // the program unloads a renderer library, and its exit-time leak pass
    // then crashes; the tests' own processes turn that record off the same
    // way (lsan_suppressions.cpp).
    constexpr const char* ASAN = "ASAN_OPTIONS=";
    constexpr const char* NO_TLS_RECORD = "intercept_tls_get_addr=0";
    bool asanOptions = false;
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        if (overridden(*e)) {
            continue;
        }
        if (std::strncmp(*e, ASAN, std::strlen(ASAN)) == 0) {
            environment.emplace_back(std::string(*e) + ":" + NO_TLS_RECORD);
            asanOptions = true;
        } else {
            environment.emplace_back(*e);
        }
    }
    if (!asanOptions) {
        environment.emplace_back(std::string(ASAN) + NO_TLS_RECORD);
    }
    environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
    std::vector<char*> argv;
    for (const auto& a : arguments) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    // These pointers borrow the strings' storage, so the environment has to be complete before
    // they are taken.
    std::vector<char*> envp;
    for (const auto& e : environment) {
        envp.push_back(const_cast<char*>(e.c_str()));
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // File actions run in the order added, so descriptor 1 is already the file when it is copied
    // to 2. The two then share one file offset and don't overwrite each other's text.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    Child child;
    child.output = outputFile;
    if (posix_spawnp(&child.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        child.pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

int waitChild(Child& child, std::chrono::milliseconds limit)
{
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        int status = 0;
        if (waitpid(child.pid, &status, WNOHANG) == child.pid) {
            child.pid = -1;
            // A child ended by SIGKILL (9) gives 137.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

void stopChild(Child& child)
{
    // A pid of -1 must not reach kill, which would signal every process it may.
    if (child.pid > 0) {
        kill(child.pid, SIGKILL);
        waitpid(child.pid, nullptr, 0);
        child.pid = -1;
    }
}
