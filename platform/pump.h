// Inside the platform layer: the sources of operating-system events that the
// message queue drains before it answers.
#pragma once

// Translates pending window-system events into messages (no-op without a display).
void platWindowEventsPump();
// Waits up to the time for a window-system event; false when no display is up.
bool platWindowEventsWait(int timeoutMs);
// Discards pending window-system events.
void platWindowEventsFlush();
// Turns requests that arrived at the program's port into messages.
void platPortPump();
// Turns a termination signal that arrived into its message.
void platProgramSignalsPump();
// Brings the program's most recent window to the front (a raise request).
void platWindowRaiseFront();
