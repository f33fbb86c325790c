// The renderer library and its entry-point table.  The game links no
// graphics library: every GL call goes through glDll, filled at run time from
// the one renderer library that is loaded.
//
// Six entries (glBegin, glBindTexture, glDeleteTextures, glGenTextures,
// glEnable, glDisable) are called through replaceable slots: the named slot
// is what drawing code calls, glDll.own keeps the library's address.  The
// dither wrappers and the software 2-D layer sit in the called slots of
// glEnable and glDisable; the 2-D layer also takes over glDrawPixels,
// glRasterPos2f, glColor3ub and glClear while it is on.
#pragma once
#include <cstdint>

#include "mrx/glentries.h"

struct PlatLibrary;

#define GL_DLL_SLOT(result, name, parameters, arguments) result(*name) parameters = nullptr;
#define GL_DLL_NO_SLOT(result, name, parameters, arguments)

struct GLFunctionTable {
    PlatLibrary* module = nullptr; // null when no library is loaded
    uint8_t vendorLibrary = 0;     // the file name points at a graphics vendor's driver
    GL_CORE_ENTRIES(GL_DLL_SLOT, GL_DLL_SLOT)
    GL_WGL_ENTRIES(GL_DLL_SLOT)
    GL_OPTIONAL_ENTRIES(GL_DLL_SLOT)
    struct {
        GL_CORE_ENTRIES(GL_DLL_NO_SLOT, GL_DLL_SLOT)
    } own;
};

// Per program: overwritten by every load.
extern GLFunctionTable glDll;

// Loads the library and fills the table: the 104 core names (all required
// but glColorTableEXT), the window-system names (all or none when the
// library has wglSwapBuffers; the platform's serve those it lacks) and the
// two optional names.  False when the library does not load, a required core
// name is missing or the window-system group is incomplete; the library then
// stays loaded with what was found.
bool glDllLoad(const char* fileName);
// Fetches the drawing entries again from the loaded library (glDrawPixels,
// glRasterPos2f, glClear, glColor3ub, glEnable, glDisable) and sets the
// called glEnable and glDisable slots as the loader does.
void glDllReloadDrawEntries();
// The dither wrappers: dithering is off exactly while blending is on.
void glDllEnableWrap(GLenum capability);
void glDllDisableWrap(GLenum capability);
// Called by the core runtime after a renderer change; nothing to do here.
void glDllRendererChanged();
// Forgets the library once the program has closed it: the table is empty
// until the next load.
void glDllUnloaded();
