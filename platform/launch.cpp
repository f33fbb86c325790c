#include "platform/launch.h"
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

bool platUrlOpen(const char* url)
{
    char opener[] = "xdg-open";
    char* argv[] = {opener, const_cast<char*>(url), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, opener, nullptr, nullptr, argv, environ) != 0) {
        return false;
    }
    // The opener is reaped in the background; the game never waits for it.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return true;
}
