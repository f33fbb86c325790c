// Leaks inside system libraries that a test program cannot free (the desktop
// bus connection SDL opens, X11 caches); the program's own leaks are still
// reported.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\nleak:libX11.so\n";
}
