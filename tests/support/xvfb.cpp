/*
 * Forks and runs an Xvfb process, learns its display number through a pipe, and decodes the dump
 * file in which it mirrors its screen. start() runs the child and waits for the number; stop()
 * ends and reaps it, but only in the process that forked it. xvfbDisplayUp() keeps one such server
 * and its folder in file-wide statics, which the two name functions read. xvfbScreenRead() checks
 * a dump's header and size before it fills an XvfbImage with packed RGB.
 */
#include "tests/support/xvfb.h"

#include <signal.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include "tests/support/temp_folder.h"

XvfbServer::~XvfbServer()
{
    stop();
}

bool XvfbServer::start(const std::string& frameBufferFolder)
{
    stop();
    error_.clear();
    folder_ = frameBufferFolder;
    int fds[2];
    if (pipe(fds) != 0) {
        error_ = "no pipe for the display number";
        return false;
    }
    // Xvfb writes its number to this descriptor. pipe() leaves it open across exec, so the child
    // inherits it under the same number.
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> arguments = {"Xvfb", "-displayfd", fd, "-screen", "0", "1024x768x24",
                                          "+extension", "GLX", "-nolisten", "tcp", "-noreset", "-wr"};
    if (!folder_.empty()) {
        arguments.insert(arguments.end(), {"-fbdir", folder_});
    }
    // The pointers lead into the strings of arguments, so that vector must not change from here
    // until execvp.
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    owner_ = parent;
    pid_ = fork();
    if (pid_ == 0) {
        // The server must not outlive a test program that crashes.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // A parent that died before prctl took effect would send no signal; the changed parent ID
        // shows that case.
        if (getppid() != parent) {
            _exit(127);
        }
        close(fds[0]);
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, 1);
            dup2(quiet, 2);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // With the parent's write end left open, the read below would never see end of file if the
    // server died.
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        error_ = "cannot fork for Xvfb";
        return false;
    }
    std::string number;
    char c = 0;
    ssize_t got = 0;
    while ((got = read(fds[0], &c, 1)) == 1 && c != '\n') {
        number += c;
    }
    close(fds[0]);
    // When execvp fails, the child exits and its write end closes, so the number stays empty.
    // stop() then reaps the child.
    if (number.empty()) {
        error_ = "Xvfb gave no display (is it installed?)";
        stop();
        return false;
    }
    display_ = ":" + number;
    return true;
}

void XvfbServer::stop()
{
    // A death test's child that ends through exit() runs this too: only the
    // process that started the server ends it.
    if (pid_ > 0 && getpid() == owner_) {
        kill(pid_, SIGTERM);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    // With pid_ back at -1, another stop() has nothing to signal or wait for.
    pid_ = -1;
    display_.clear();
}

std::string XvfbServer::screenFile() const
{
    return folder_ + "/Xvfb_screen0";
}

// Per program: the test program's own server and the folder of its screen file.
static std::unique_ptr<XvfbServer> displayServer;
static std::unique_ptr<TempFolder> displayFolder;

std::string xvfbDisplayScreenFile()
{
    return displayServer ? displayServer->screenFile() : std::string();
}

std::string xvfbDisplayName()
{
    return displayServer ? displayServer->display() : std::string();
}

bool xvfbDisplayUp(std::string* why)
{
    if (displayServer) {
        return true;
    }
    auto folder = std::make_unique<TempFolder>();
    auto started = std::make_unique<XvfbServer>();
    if (!started->start(folder->path())) {
        if (why) {
            *why = started->error();
        }
        return false;
    }
    setenv("DISPLAY", started->display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // Mesa's software rasteriser draws in the calling thread: no pool of
    // worker threads per test program on a shared machine.
    setenv("LP_NUM_THREADS", "0", 0);
    // Stored only after a successful start, so a failed call leaves both statics null and the next
    // call tries again.
    displayServer = std::move(started);
    displayFolder = std::move(folder);
    return true;
}

uint32_t XvfbImage::pixel(int x, int y) const
{
    // Three bytes a pixel, rows without padding: at width 4, pixel (1, 2) starts at (2 * 4 + 1) *
    // 3 = 27. The caller keeps x and y inside the picture.
    const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 3;
    return uint32_t(rgb[at]) | uint32_t(rgb[at + 1]) << 8 | uint32_t(rgb[at + 2]) << 16;
}

// The window dump's header: 25 big-endian 32-bit words, then the window name.
static uint32_t xwdWord(const std::string& bytes, size_t index)
{
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data()) + index * 4;
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

bool xvfbScreenRead(const std::string& file, XvfbImage* image, std::string* why)
{
    auto fail = [&](const char* reason) {
        if (why) {
            *why = file + ": " + reason;
        }
        return false;
    };
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 100) {
        return fail("shorter than a window dump header");
    }
    const uint32_t headerSize = xwdWord(bytes, 0);
    const uint32_t width = xwdWord(bytes, 4);
    const uint32_t height = xwdWord(bytes, 5);
    const uint32_t byteOrder = xwdWord(bytes, 7);
    const uint32_t bitsPerPixel = xwdWord(bytes, 11);
    const uint32_t bytesPerLine = xwdWord(bytes, 12);
    const uint32_t colours = xwdWord(bytes, 19);
    // Words 1, 2 and 13 are the dump's version, pixmap format and visual class. The size limits
    // keep width * 4 within 32768, so the product cannot wrap.
    if (xwdWord(bytes, 1) != 7 || xwdWord(bytes, 2) != 2 || (bitsPerPixel != 24 && bitsPerPixel != 32) ||
        width == 0 || height == 0 || width > 8192 || height > 8192 || bytesPerLine < width * (bitsPerPixel / 8) ||
        colours > 65536 || xwdWord(bytes, 13) != 4) {
        return fail("not a true-colour picture of 24 or 32 bits a pixel");
    }
    // The pixels follow the header, whose size includes the window name, and 12 bytes for each
    // colour map entry. The 64-bit sums keep large header values from wrapping past the size
    // check.
    const uint64_t data = uint64_t(headerSize) + uint64_t(colours) * 12;
    if (data + uint64_t(bytesPerLine) * height > bytes.size()) {
        return fail("shorter than its picture");
    }
    const size_t step = bitsPerPixel / 8;
    // The image is first touched here, so a file that fails a check leaves it as it was.
    image->width = int(width);
    image->height = int(height);
    image->rgb.resize(size_t(width) * height * 3);
    for (uint32_t y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint8_t*>(bytes.data()) + data + uint64_t(y) * bytesPerLine;
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = row + x * step;
            uint8_t* out = &image->rgb[(size_t(y) * width + x) * 3];
            // Least significant byte first: blue, green, red.
            const bool lsbFirst = byteOrder == 0;
            // Most significant byte first, a 32-bit pixel has its padding in p[0] and red in p[1]
            // (step - 3 = 1); a 24-bit one has red in p[0].
            out[0] = lsbFirst ? p[2] : p[step - 3];
            out[1] = lsbFirst ? p[1] : p[step - 2];
            out[2] = lsbFirst ? p[0] : p[step - 1];
        }
    }
    return true;
}
