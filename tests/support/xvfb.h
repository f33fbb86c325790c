// A private X server for tests that draw: Xvfb, on which Mesa's llvmpipe
// renders for real.  Each server takes a free display of its own
// (-displayfd), and ends with its object or with the test program.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

class XvfbServer {
public:
    XvfbServer() = default;
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;
    ~XvfbServer();

    // Starts a server with one 1024x768 screen of 24-bit colour and GLX, its
    // root window white.
    // With a folder, the screen's pixels are also kept in a file there
    // (screenFile()).  False, with the reason in error(), when it cannot start.
    bool start(const std::string& frameBufferFolder = "");
    // Ends the server (also done by the destructor).
    void stop();

    // ":N", empty before a start.
    const std::string& display() const { return display_; }
    // The file that mirrors the screen of a server started with a folder.
    std::string screenFile() const;
    const std::string& error() const { return error_; }

private:
    pid_t pid_ = -1;
    pid_t owner_ = -1; // the process that started the server
    std::string display_;
    std::string folder_;
    std::string error_;
};

// The test program's own server for drawing in process: started at the
// first call, with DISPLAY and SDL_VIDEODRIVER set for it.  False (the
// reason in *why) when it cannot start.
bool xvfbDisplayUp(std::string* why = nullptr);
// The screen file of the test program's own server (empty before it runs):
// what has been presented on it.
std::string xvfbDisplayScreenFile();
// The display of the test program's own server, ":N" (empty before it runs).
std::string xvfbDisplayName();

// An RGB picture, top row first.
struct XvfbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    // Red in the low byte, then green and blue; x right and y down from the top-left corner.
    uint32_t pixel(int x, int y) const;
};

// Reads the screen file of a server started with a folder (X window dump
// format, 24 or 32 bits a pixel).  False, the reason in *why, when it does not fit.
bool xvfbScreenRead(const std::string& file, XvfbImage* image, std::string* why = nullptr);
