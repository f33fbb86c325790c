#include "platform/dynlib.h"

#include <dlfcn.h>

#include <string>

static std::string lastError;

PlatLibrary* platLibraryOpen(const char* name)
{
    void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = dlerror();
        lastError = error ? error : "cannot load library";
    }
    return static_cast<PlatLibrary*>(handle);
}

void* platLibrarySymbol(PlatLibrary* library, const char* name)
{
    if (!library) {
        return nullptr;
    }
    dlerror();
    return dlsym(library, name);
}

void platLibraryClose(PlatLibrary* library)
{
    if (library) {
        dlclose(library);
    }
}

const char* platLibraryError()
{
    return lastError.c_str();
}
