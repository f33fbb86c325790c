// Shared libraries loaded at run time.
//
// The game names its renderer libraries as the files of the system it was
// made for; here they map to this system's: "opengl32.dll" is the system's
// libGL.so.1 and "mrx.dll" the in-house renderer library libmrx.so in the
// renderer folder (the program's folder unless set).  Every other ".dll"
// name, and every name with a backslash (the vendor drivers' folders), is
// not found.  Other names go to the system's search as written.
#pragma once

struct PlatLibrary;

// Loads a library by file name; null when it cannot be loaded.  Each
// successful call gives a handle of its own.
PlatLibrary* platLibraryOpen(const char* name);
// Address of an exported symbol, null when the library has none of that name
// or the handle is closed.
void* platLibrarySymbol(PlatLibrary* library, const char* name);
// Closes the handle; null and closed handles are ignored.
void platLibraryClose(PlatLibrary* library);
// True while a handle opened under this name (letters in any case) is open.
bool platLibraryIsLoaded(const char* name);
// Closes every open handle opened under this name (letters in any case),
// each exactly once; returns how many were closed.
int platLibraryCloseNamed(const char* name);
// Text of the latest loading failure (empty when there was none).
const char* platLibraryError();
// The folder in which "mrx.dll" is looked for; empty puts back the program's
// folder.
void platLibraryRendererFolderSet(const char* folder);
