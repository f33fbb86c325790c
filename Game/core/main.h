// Program shell: entry, window and main loop.
#pragma once

// Runs the whole program with its command line; returns the exit code.
int mainEntry(int argc, char** argv);

// Ends the program in order (shutdown through the window) with the exit code.
[[noreturn]] void mainFatalExit(int code);

// Shows the last error text in the non-fatal box; true when the user chose Cancel.
bool mainNonFatalBox();
// Developer output: the debug log file when enabled, and the debug window's pane.
void mainDebugMessageOut(int pane, const char* text);
// Asks the main window to close; the game then shuts down normally. Returns 0.
int mainCloseRequest();
