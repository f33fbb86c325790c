// Message boxes.  Every box is also written to standard error; without a
// display standard error is all there is, and the box answers OK.
#pragma once

enum class PlatBoxButtons { Ok, OkCancel };
enum class PlatBoxIcon { None, Stop, Information };
// The answers.
constexpr int PLAT_BOX_OK = 1;
constexpr int PLAT_BOX_CANCEL = 2;

// Shows a modal box and returns the button chosen.
int platMessageBox(const char* caption, const char* text, PlatBoxButtons buttons, PlatBoxIcon icon);

// Replaces the box on the screen by a function of the caller's (tests); the
// text still goes to standard error.  Null shows real boxes again.
using PlatMessageBoxHandler = int (*)(const char* caption, const char* text, PlatBoxButtons buttons);
void platMessageBoxHandlerSet(PlatMessageBoxHandler handler);
