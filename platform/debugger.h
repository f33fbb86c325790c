// Debugger presence and breaks, for the error reports' debug-break setting.
#pragma once

// True when a debugger (a tracer) is attached to the process.
bool platDebuggerAttached();
// Stops in the attached debugger; does nothing when none is attached.
void platDebugBreak();
