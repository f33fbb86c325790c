// The running program as other programs of the same user see it: the
// single-instance lock and the program's message port.
//
// Both live in the user's runtime folder ($XDG_RUNTIME_DIR/ostravine, or a
// private folder under /tmp when the desktop sets none), which only that user
// can enter.  The lock is an exclusive lock on a file named after the lock;
// it is held until the process ends.  The port is a local datagram socket
// that takes two requests: the name of the port's signal message (a
// registered message), which is then posted to the program's queue, and
// "raise", which brings its window to the front.  Anything else, and
// requests from other users, are dropped.  (Termination signals post the
// same message through platProgramSignalsCatch, with or without a port.)
#pragma once
#include <cstddef>
#include <cstdint>

enum class PlatInstanceLock { Acquired, HeldElsewhere, Unavailable };

// Takes the named lock; HeldElsewhere while another process holds it,
// Unavailable when the runtime folder or the lock file cannot be had.
PlatInstanceLock platInstanceLock(const char* name);
// Gives the lock back before the process ends (tests).
void platInstanceUnlock();

// Opens the port of that name, which posts signalMessage when asked to.
bool platPortOpen(const char* name, uint32_t signalMessage);
// Closes the port.
void platPortClose();
// Sends a request to the port of that name; false when no program listens.
bool platPortSend(const char* name, const char* request);
// The request that raises the program's window.
constexpr const char* PLAT_PORT_RAISE = "raise";

// What a request received at a port with that signal message asks for: the
// bytes as received, of any length and content.
enum class PlatPortRequest { Ignored, Raise, SignalMessage };
PlatPortRequest platPortRequestParse(const char* bytes, size_t length, uint32_t signalMessage);

// The runtime folder (created on first use); empty when it cannot be used.
const char* platRuntimeFolder();
