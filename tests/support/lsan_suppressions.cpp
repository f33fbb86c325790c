// What the leak check at a test program's exit needs of the system libraries.
#include <cstdlib>

// Leaks inside system libraries that a test program cannot free (the desktop
// bus connection SDL opens, X11 caches); the program's own leaks are still
// reported.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\nleak:libX11.so\n";
}

// The sanitizer's record of the dynamic thread-local blocks goes stale when a
// library with such blocks is unloaded (the renderer libraries a test loads
// and closes), and the leak check at exit then reads through it and crashes.
// Those blocks are not followed: no memory the tests keep is reachable only
// through them (static thread-local storage is still followed).
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}

#if OV_LEAK_CHECK_AT_EXIT
namespace {

// The leak check stops every thread at exit and can crash on the system GL's
// helper threads that are alive or winding down then: the software
// rasteriser's (it rasterises on the calling thread instead, the same pixels)
// and the shader disk cache's writer (the tests compile their few shaders
// anew). Set before any test opens a GL, and inherited by the programs a test
// starts; a value already in the environment is kept.
struct SystemGLOnOneThread {
    SystemGLOnOneThread()
    {
        setenv("LP_NUM_THREADS", "0", 0);
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    }
};

const SystemGLOnOneThread systemGLOnOneThread;

} // namespace
#endif
