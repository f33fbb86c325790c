// Drawing for real in a test: a window on the test program's own X server
// with a current rendering context of a renderer library, filled into the
// game's entry-point table, and the pixels read back.
#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

struct PlatWindow;
struct PlatGLSurface;
struct PlatGLContext;

// One pixel as read back.
struct GLTestPixel {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
    bool operator==(const GLTestPixel&) const = default;
};
std::ostream& operator<<(std::ostream& out, const GLTestPixel& pixel);
// Whether every channel of the colour is within tolerance of r, g, b.
bool glTestNear(const GLTestPixel& pixel, int r, int g, int b, int tolerance = 2);
// The 2-D mode the render task's overlays assume, on the current context:
// the cached render state reset, identity matrices, no lighting, no depth
// test.
void glTestFlat2D();

class GLTestScreen {
public:
    GLTestScreen() = default;
    GLTestScreen(const GLTestScreen&) = delete;
    GLTestScreen& operator=(const GLTestScreen&) = delete;
    ~GLTestScreen();

    // Opens a window of that size and binds a context of the library to it:
    // "opengl32.dll" (the system's libGL.so.1) or "mrx.dll" (the in-house
    // library, device "sw"); the capabilities are detected afterwards.  False,
    // the reason in *why, when there is no X server or no context.
    bool open(const char* library, int width, int height, std::string* why = nullptr);
    // Releases the context and the window, and unloads the library.
    void close();

    // Presents the back buffer as the renderer does it.
    void present();
    // The pixel at x, y counted from the top-left corner of the window, read
    // from the buffer being drawn (the back buffer until present()).
    GLTestPixel pixel(int x, int y) const;
    // A block of pixels, rows from the top.
    std::vector<GLTestPixel> block(int x, int y, int width, int height) const;

    PlatWindow* window() const { return window_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    bool inHouse_ = false;
    PlatWindow* window_ = nullptr;
    PlatGLSurface* surface_ = nullptr;
    PlatGLContext* context_ = nullptr;
    std::string library_;
    int width_ = 0;
    int height_ = 0;
};
