// Debug, warning and error reporting.
//
// Every module reports through these calls.  Formats are always the
// program's own literal texts: a text that comes from data or from another
// machine is passed as an argument to "%s", never as the format.  Every
// message is cut to 2047 characters.  Main thread only.
#pragma once
#include <cstddef>

// Every text shown or logged through these calls has its bytes that are not
// text escaped (debugTextEscape), so that data quoted in a message cannot act
// on a terminal or break a log line.

// Exit code of the process after a fatal error.
constexpr int DEBUG_FATAL_EXIT_CODE = 65237;
// Size of every message buffer (at most one character less is kept).
constexpr int DEBUG_TEXT_SIZE = 2048;

// Plain developer message (debug log file when enabled, debug window pane 0).
void debugPrint(const char* text);
void debugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Warning "\n<file> (<line>): Warning- <text>" to the developer output; the program goes on.
void debugWarningPrint(const char* file, int line, const char* text);
void debugWarningPrintf(const char* file, int line, const char* format, ...) __attribute__((format(printf, 3, 4)));
// Non-fatal error "\n<file> (<line>): Non-fatal error - <text>" into the last
// error text and the non-fatal box; the program goes on.  Returns 0.
int debugNonFatalPrint(const char* file, int line, const char* text);
int debugNonFatalPrintf(const char* file, int line, const char* format, ...) __attribute__((format(printf, 3, 4)));
// Fatal error "\n<file> (<line>): Fatal error - <text>" (the formatted call
// writes "Fatal Error"): into the last error text and the developer output,
// then the orderly fatal exit with DEBUG_FATAL_EXIT_CODE.  A null file prints
// as "(null)".
[[noreturn]] void debugFatalExit(const char* file, int line, const char* text);
[[noreturn]] void debugFatalExitf(const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Where reports end up: the program shell's outputs, which it registers at
// start-up (its developer output with the log file and the debug window, its
// non-fatal box, its fatal exit through the main window's shutdown). Without
// them (before start-up, and in programs without the shell) developer text
// goes to standard error, a non-fatal error is written there and goes on,
// and a fatal error leaves any task and ends the process with its code.
struct DebugOutputs {
    void (*messageOut)(int pane, const char* text) = nullptr;
    bool (*nonFatalBox)() = nullptr;      // shows debugLastError(); true when the user chose Cancel
    void (*fatalExit)(int code) = nullptr; // never returns
};
// Registers the outputs; a null entry keeps that report's own output.
void debugOutputsSet(const DebugOutputs& outputs);
// A harness whose fatal exit returned control to it (by an exception) goes
// on: the next fatal error is reported as a first one.
void debugFatalRecovered();

// Writes text into out (capacity bytes, cut to fit, always terminated) with
// each byte that is not text written as "\xNN": control characters other than
// line feeds and tabs, DEL, and bytes that do not form a UTF-8 character.
void debugTextEscape(const char* text, char* out, size_t capacity);

// The most recent fatal or non-fatal error message ("" before the first).
const char* debugLastError();

// Debug-to-file setting ("/debugToFile"): developer output also goes to "debugMessages.txt".
void debugToFileSet(bool on);
bool debugToFileEnabled();
// Debug-break setting: fatal errors, and non-fatal ones the user cancels,
// stop in an attached debugger.
void debugBreakSet(bool on);
bool debugBreakEnabled();
