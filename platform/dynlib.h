// Shared libraries loaded at run time.
#pragma once

struct PlatLibrary;

// Loads a library by file name (searched as the system searches); null when
// it cannot be loaded.
PlatLibrary* platLibraryOpen(const char* name);
// Address of an exported symbol, null when the library has none of that name.
void* platLibrarySymbol(PlatLibrary* library, const char* name);
// Unloads the library; null is ignored.
void platLibraryClose(PlatLibrary* library);
// Text of the latest loading failure (empty when there was none).
const char* platLibraryError();
