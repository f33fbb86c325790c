/*
 * Swaps in the null renderer by changing the folder the platform layer takes renderer libraries
 * from, and undoes a load.
 */
#include "tests/support/null_renderer.h"

#include <initializer_list>

#include "platform/dynlib.h"
#include "render/glcap.h"
#include "render/gldll.h"

void testNullRendererSelect(bool select)
{
    platLibraryRendererFolderSet(select ? OV_NULL_RENDERER_DIR : "");
}

void testNullRendererLoad()
{
    testNullRendererSelect();
    glCapLoadLibrary("mrx.dll");
    glCapDetect();
}

void testRendererUnload()
{
    for (const char* name : {"mrx.dll", "opengl32.dll"}) {
        platLibraryCloseNamed(name);
    }
    glCapFeaturesReset();
    // An emptied table keeps no entry that points into a library closed above.
    glDll = GLFunctionTable{};
    testNullRendererSelect(false);
}
