/*
 * Opens a real window with a rendering context and reads its pixels back. open() brings up the
 * display, the window, the library and the context in turn, and close() takes them down in
 * reverse, also after a failure halfway. Both kinds of library fill the shared table glDll,
 * through which drawing and reading go, so only one screen should be open at a time.
 */
#include "tests/support/gl_screen.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>

#include "core/mainoptions.h"
#include "platform/dynlib.h"
#include "platform/gl/glwindow.h"
#include "platform/window.h"
#include "render/glcap.h"
#include "render/gldll.h"
#include "render/rndstate.h"
#include "tests/support/xvfb.h"

std::ostream& operator<<(std::ostream& out, const GLTestPixel& pixel)
{
    return out << "(" << int(pixel.r) << ", " << int(pixel.g) << ", " << int(pixel.b) << ", " << int(pixel.a)
               << ")";
}

bool glTestNear(const GLTestPixel& pixel, int r, int g, int b, int tolerance)
{
    // The channels widen to int before subtracting, so differences can't wrap. Alpha is not
    // compared. With tolerance 2, a wanted 128 accepts 126 to 130.
    return std::abs(pixel.r - r) <= tolerance && std::abs(pixel.g - g) <= tolerance &&
           std::abs(pixel.b - b) <= tolerance;
}

GLTestScreen::~GLTestScreen()
{
    close();
}

bool GLTestScreen::open(const char* library, int width, int height, std::string* why)
{
    close();
    auto fail = [&](const std::string& reason) {
        if (why) {
            *why = reason;
        }
        // The reason is stored before closing, and callers build its text before that, so the
        // error it quotes is the one from the failed step.
        close();
        return false;
    };
    if (!xvfbDisplayUp(why)) {
        return false;
    }
    if (!platDisplayOpen()) {
        return fail("the video system does not open on the test's X server");
    }
    window_ = platWindowCreate("GL test", width, height, PLAT_WINDOW_BORDERED);
    if (!window_) {
        return fail("no window");
    }
    platWindowShow(window_, PlatShow::Show);
    width_ = width;
    height_ = height;
    // The device enumeration has found no quirks on this device.
    mainRendererCaps = 0;
    mainRendererCaps2 = 0;
    platLibraryRendererFolderSet(OV_BINARY_DIR);
    // Set before loading, so that close() also resets the table when the load fails.
    library_ = library;
    if (!glCapLoadLibrary(library)) {
        return fail(std::string("cannot load ") + library + ": " + platLibraryError());
    }
    inHouse_ = strcasecmp(library, "mrx.dll") == 0;
    if (inHouse_) {
        // This detection comes before the first calls through glCapMrx; another follows below,
        // once the context is current.
        glCapDetect();
        glCapMrx.mrxSelectDevice("sw", "");
        auto initPosition = reinterpret_cast<MrxAuxInitPositionFn>(glDll.wglGetProcAddress("mrxauxInitPosition"));
        if (!initPosition || !glCapMrx.mrxCreateWindow(window_, width, 24) ||
            !initPosition(0, 0, width, height, 24)) {
            return fail("the in-house library binds no context");
        }
    } else {
        surface_ = platGLSurfaceGet(window_);
        PlatPixelFormat format;
        format.flags = PLAT_PFD_DRAW_TO_WINDOW | PLAT_PFD_SUPPORT_OPENGL | PLAT_PFD_DOUBLEBUFFER;
        format.colorBits = 24;
        format.depthBits = 16;
        const int index = glDll.wglChoosePixelFormat(surface_, &format);
        if (index == 0 || !glDll.wglSetPixelFormat(surface_, index, &format)) {
            return fail(std::string("no pixel format: ") + platGLError());
        }
        context_ = glDll.wglCreateContext(surface_);
        if (!context_ || !glDll.wglMakeCurrent(surface_, context_)) {
            return fail(std::string("no context: ") + platGLError());
        }
    }
    glCapDetect();
    glDll.glViewport(0, 0, width, height);
    return true;
}

// Steps whose handle is null are skipped, so a partly opened or already closed screen is accepted.
// The library goes last because the earlier steps still call through its entries.
void GLTestScreen::close()
{
    if (inHouse_ && window_) {
        glCapMrx.mrxDeleteWindow(window_);
    }
    if (context_) {
        glDll.wglMakeCurrent(nullptr, nullptr);
        glDll.wglDeleteContext(context_);
        context_ = nullptr;
    }
    if (surface_) {
        platGLSurfaceRelease(window_, surface_);
        surface_ = nullptr;
    }
    if (window_) {
        platWindowDestroy(window_);
        window_ = nullptr;
    }
    if (!library_.empty()) {
        platLibraryCloseNamed(library_.c_str());
        glCapFeaturesReset();
        glDll = GLFunctionTable{};
        library_.clear();
    }
    inHouse_ = false;
}

void GLTestScreen::present()
{
    glDll.glFlush();
    if (!inHouse_) {
        glDll.wglSwapBuffers(surface_);
    }
}

std::vector<GLTestPixel> GLTestScreen::block(int x, int y, int width, int height) const
{
    std::vector<GLTestPixel> bottomUp(size_t(width) * size_t(height));
    glDll.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // OpenGL counts rows from the bottom, so y is turned round. In a window 480 high, a block at y
    // 10 of height 20 starts at GL row 450; its last row read, 469, is the top one, and the loop
    // below puts it first. The pixels land directly in GLTestPixel, whose fields must stay four
    // bytes in RGBA order.
    glDll.glReadPixels(x, height_ - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<GLTestPixel> topDown(bottomUp.size());
    for (int row = 0; row < height; ++row) {
        std::copy_n(bottomUp.begin() + ptrdiff_t(row) * width, width,
                    topDown.begin() + ptrdiff_t(height - 1 - row) * width);
    }
    return topDown;
}

GLTestPixel GLTestScreen::pixel(int x, int y) const
{
    return block(x, y, 1, 1)[0];
}

void glTestFlat2D()
{
    rndStateReset();
    glDll.glMatrixMode(GL_PROJECTION);
    glDll.glLoadIdentity();
    glDll.glMatrixMode(GL_MODELVIEW);
    glDll.glLoadIdentity();
    rndSetLighting(0);
    // Switched off directly as well, so the result doesn't depend on what rndSetLighting passes
    // on.
    glDll.glDisable(GL_LIGHTING);
    glDll.glDisable(GL_DEPTH_TEST);
}
