// Program shell: entry, window and main loop.
#pragma once

// Runs the whole program with its command line; returns the exit code.
int mainEntry(int argc, char** argv);

// Ends the program in order (shutdown through the window) with the exit code.
[[noreturn]] void mainFatalExit(int code);
