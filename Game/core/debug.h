// Debug, warning and error reporting.
#pragma once

// Plain developer message.
void debugPrint(const char* text);
void debugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Warning: reported, the program goes on.
void debugWarningPrint(const char* file, int line, const char* text);
void debugWarningPrintf(const char* file, int line, const char* format, ...) __attribute__((format(printf, 3, 4)));
// Non-fatal error box; returns 0.
int debugNonFatalPrint(const char* file, int line, const char* text);
int debugNonFatalPrintf(const char* file, int line, const char* format, ...) __attribute__((format(printf, 3, 4)));
// Fatal error: orderly shutdown, exit code 65237.
[[noreturn]] void debugFatalExit(const char* file, int line, const char* text);
[[noreturn]] void debugFatalExitf(const char* file, int line, const char* format, ...) __attribute__((format(printf, 3, 4)));
