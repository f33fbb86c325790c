/*
 * Maps the game's library names to files here, loads them with dlopen and lists each successful
 * open in openLibraries. That list decides which handles are valid: symbol lookup and closing
 * search it before touching a handle. The calls that take a name to test or close match the name
 * the caller gave at opening, not the file it was mapped to.
 */
#include "platform/dynlib.h"

#include <dlfcn.h>
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/program.h"

struct PlatLibrary {
    void* handle = nullptr;
    std::string name; // as the caller gave it
};

// Per program: every handle open now, and the latest failure.
static std::vector<PlatLibrary*> openLibraries;
static std::string lastError;
static std::string rendererFolder;

static bool nameIs(const char* name, const char* dllName)
{
    return strcasecmp(name, dllName) == 0;
}

static bool endsWithDll(const char* name)
{
    const size_t length = std::strlen(name);
    // The length test keeps the pointer from starting before the beginning of a shorter name.
    return length >= 4 && strcasecmp(name + length - 4, ".dll") == 0;
}

// The system file a name stands for; empty when there is none here.
static std::string libraryFile(const char* name)
{
    // The two mapped names end in ".dll" too, so they must be matched before the rule below that
    // turns such names away.
    if (nameIs(name, "opengl32.dll")) {
        return "libGL.so.1";
    }
    if (nameIs(name, "mrx.dll")) {
        const std::string folder = rendererFolder.empty() ? platProgramDir() : rendererFolder;
        return folder + "/libmrx.so";
    }
    if (endsWithDll(name) || std::strchr(name, '\\')) {
        return std::string();
    }
    return name;
}

PlatLibrary* platLibraryOpen(const char* name)
{
    if (!name) {
        lastError = "no library name";
        return nullptr;
    }
    const std::string file = libraryFile(name);
    if (file.empty()) {
        lastError = std::string(name) + ": no such library on this system";
        return nullptr;
    }
    // RTLD_NOW makes unresolved functions fail here rather than at a later call. Opening one file
    // twice gives two PlatLibrary objects, each holding its own dlopen reference.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = dlerror();
        lastError = error ? error : file + ": cannot load library";
        return nullptr;
    }
    auto* library = new PlatLibrary;
    library->handle = handle;
    library->name = name;
    openLibraries.push_back(library);
    return library;
}

static bool isOpen(PlatLibrary* library)
{
    // Compares addresses only, so the pointer asked about is not dereferenced.
    return library && std::find(openLibraries.begin(), openLibraries.end(), library) != openLibraries.end();
}

void* platLibrarySymbol(PlatLibrary* library, const char* name)
{
    if (!isOpen(library)) {
        return nullptr;
    }
    dlerror();
    return dlsym(library->handle, name);
}

void platLibraryClose(PlatLibrary* library)
{
    if (!isOpen(library)) {
        return;
    }
    openLibraries.erase(std::find(openLibraries.begin(), openLibraries.end(), library));
    dlclose(library->handle);
    delete library;
}

bool platLibraryIsLoaded(const char* name)
{
    return std::any_of(openLibraries.begin(), openLibraries.end(),
                       [&](const PlatLibrary* library) { return nameIs(library->name.c_str(), name); });
}

int platLibraryCloseNamed(const char* name)
{
    int closed = 0;
    // Runs from the end because closing erases the entry: with three entries, closing index 1
    // moves the last one to 1, already visited, and the loop goes on at 0.
    for (size_t i = openLibraries.size(); i-- > 0;) {
        if (nameIs(openLibraries[i]->name.c_str(), name)) {
            platLibraryClose(openLibraries[i]);
            ++closed;
        }
    }
    return closed;
}

const char* platLibraryError()
{
    return lastError.c_str();
}

void platLibraryRendererFolderSet(const char* folder)
{
    rendererFolder = folder ? folder : "";
}
