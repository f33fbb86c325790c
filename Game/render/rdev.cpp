// Rendering devices: the list of devices with their display modes, its CRC,
// and the device statistics look-up.  The list lives outside the game's heap:
// it is made before the heap's users start and freed after they stop.
#include "render/rdev.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "core/crc32.h"
#include "core/lang.h"
#include "platform/display.h"
#include "render/dispmode.h"

DevStatsRow* devTable = nullptr;
int32_t devTableCount = 0;

namespace {

RenderDevice* rdevList = nullptr;
int32_t rdevCount = 0;

constexpr int32_t RDEV_NAME_KEPT = 63;
constexpr int32_t RDEV_MODE_WIDTH_MIN = 640;
constexpr int32_t RDEV_MODE_WIDTH_LIMIT = 9793;
constexpr int32_t RDEV_MODE_HEIGHT_MIN = 480;
constexpr int32_t RDEV_SOFTWARE_WIDTH_MAX = 1600;
// Widest mode when no listed device has any.
constexpr int32_t RDEV_WIDEST_UNKNOWN = 9999;

// The mode bits of the flag word: 16 and 32 bits at the five widths.
struct RdevModeBit {
    int32_t width;
    uint32_t bit16, bit32;
};
constexpr RdevModeBit rdevModeBits[] = {
    {640, 0x80000000u, 0x4000000u},  {800, 0x40000000u, 0x2000000u}, {1024, 0x20000000u, 0x1000000u},
    {1280, 0x10000000u, 0x800000u}, {1600, 0x8000000u, 0x400000u},
};

// The sizes the software device draws: a width range over one height.
struct RdevSoftwareSize {
    int32_t widthLow, widthHigh, height;
};
constexpr RdevSoftwareSize rdevSoftwareSizes[] = {
    {640, 655, 480}, {800, 815, 600}, {1024, 1039, 768}, {1280, 1280, 1024}, {1600, 1600, 1200},
};

// The standard modes of a device whose display gave none.
constexpr int32_t rdevStandardSizes[][2] = {{640, 480}, {800, 600}, {1024, 768}};

// The default OpenGL device's name in the language (English, French,
// German, Spanish, Italian).
const char* const rdevDefaultOpenGLNames[] = {
    "Default OpenGL", "OpenGL Standard", "Standard-OpenGL", "OpenGL predeterminado", "OpenGL di Default",
};

RenderDevice* rdevNew(int32_t type, const char* displayName)
{
    auto* device = new RenderDevice{};
    device->type = type;
    std::snprintf(device->displayName, RDEV_NAME_KEPT + 1, "%s", displayName);
    return device;
}

void rdevModeAppend(RenderDevice* device, int32_t width, int32_t height, int32_t depth)
{
    auto* mode = new RenderDeviceMode{width, height, depth, nullptr};
    RenderDeviceMode** tail = &device->modes;
    while (*tail != nullptr) {
        tail = &(*tail)->next;
    }
    *tail = mode;
}

void rdevModesFree(RenderDevice* device)
{
    for (RenderDeviceMode* mode = device->modes; mode != nullptr;) {
        RenderDeviceMode* next = mode->next;
        delete mode;
        mode = next;
    }
    device->modes = nullptr;
}

// The primary display's modes that a device may use: 16 or 32 bits, at
// least 640 x 480 and narrower than 9793.
void rdevModesFromDisplay(RenderDevice* device)
{
    PlatDisplayMode mode;
    for (int index = 0; dispModeAt(index, &mode); ++index) {
        if ((mode.bitsPerPixel == 16 || mode.bitsPerPixel == 32) && mode.width >= RDEV_MODE_WIDTH_MIN &&
            mode.width < RDEV_MODE_WIDTH_LIMIT && mode.height >= RDEV_MODE_HEIGHT_MIN) {
            rdevModeAppend(device, mode.width, mode.height, mode.bitsPerPixel);
        }
    }
}

void rdevModesStandard(RenderDevice* device)
{
    for (const auto& size : rdevStandardSizes) {
        rdevModeAppend(device, size[0], size[1], 16);
    }
}

bool rdevSoftwareSize(int32_t width, int32_t height)
{
    for (const RdevSoftwareSize& size : rdevSoftwareSizes) {
        if (width >= size.widthLow && width <= size.widthHigh && height == size.height) {
            return true;
        }
    }
    return false;
}

bool rdevModeKept(const RenderDevice* device, const RenderDeviceMode* mode)
{
    if (mode->depth != 16 && mode->depth != 32) {
        return false;
    }
    if (mode->depth == 32 && ((device->type == RDEV_TYPE_D3D && (device->flags & RDEV_FLAG_NO_32BIT)) ||
                              (device->type == RDEV_TYPE_OPENGL &&
                               (device->flags & (RDEV_FLAG_NO_32BIT | RDEV_FLAG_NO_32BIT_OPENGL))))) {
        return false;
    }
    if (device->type == RDEV_TYPE_SOFTWARE && !rdevSoftwareSize(mode->width, mode->height)) {
        return false;
    }
    for (const RdevModeBit& bit : rdevModeBits) {
        if (bit.width == mode->width && (device->flags & (mode->depth == 16 ? bit.bit16 : bit.bit32))) {
            return false;
        }
    }
    return true;
}

void rdevListPut(RenderDevice* device)
{
    rdevModesFilter(device);
    device->next = rdevList;
    rdevList = device;
    ++rdevCount;
}

int32_t rdevWidestMode()
{
    int32_t widest = 0;
    bool any = false;
    for (const RenderDevice* device = rdevList; device != nullptr; device = device->next) {
        for (const RenderDeviceMode* mode = device->modes; mode != nullptr; mode = mode->next) {
            any = true;
            widest = mode->width > widest ? mode->width : widest;
        }
    }
    return any ? widest : RDEV_WIDEST_UNKNOWN;
}

// The software device: the display's 16-bit modes up to 1600 wide, or the
// standard ones with the larger sizes that some listed device reaches.
RenderDevice* rdevSoftwareDevice(const RenderDevice* display)
{
    RenderDevice* device = rdevNew(RDEV_TYPE_SOFTWARE, "Software");
    if (display->modes == nullptr) {
        rdevModesStandard(device);
        const int32_t widest = rdevWidestMode();
        if (widest >= 1280) {
            rdevModeAppend(device, 1280, 1024, 16);
        }
        if (widest >= 1600) {
            rdevModeAppend(device, 1600, 1200, 16);
        }
        return device;
    }
    for (const RenderDeviceMode* mode = display->modes; mode != nullptr; mode = mode->next) {
        if (mode->depth == 16 && mode->width <= RDEV_SOFTWARE_WIDTH_MAX) {
            rdevModeAppend(device, mode->width, mode->height, 16);
        }
    }
    return device;
}

} // namespace

void rdevModesFilter(RenderDevice* device)
{
    RenderDeviceMode* old = device->modes;
    RenderDeviceMode* kept = nullptr;
    RenderDeviceMode** tail = &kept;
    for (int32_t depth : {16, 32}) {
        for (RenderDeviceMode* mode = old; mode != nullptr; mode = mode->next) {
            if (mode->depth == depth && rdevModeKept(device, mode)) {
                auto* copy = new RenderDeviceMode{mode->width, mode->height, mode->depth, nullptr};
                *tail = copy;
                tail = &copy->next;
            }
        }
    }
    rdevModesFree(device);
    device->modes = kept;
}

int32_t rdevEnumerate()
{
    rdevListFree();
    // No Direct3D drivers and no 3Dfx board here: the default OpenGL device
    // takes the flags of no device (0 and 0) and the primary display's modes.
    RenderDevice display{}; // the primary display's modes
    rdevModesFromDisplay(&display);
    const int32_t language = langLanguage >= 0 && langLanguage < 5 ? langLanguage : 0;
    RenderDevice* opengl = rdevNew(RDEV_TYPE_OPENGL, rdevDefaultOpenGLNames[language]);
    for (const RenderDeviceMode* mode = display.modes; mode != nullptr; mode = mode->next) {
        rdevModeAppend(opengl, mode->width, mode->height, mode->depth);
    }
    if (opengl->modes == nullptr) {
        rdevModesStandard(opengl);
    }
    rdevListPut(opengl);
    rdevListPut(rdevSoftwareDevice(&display));
    rdevModesFree(&display);
    return 1;
}

RenderDevice* rdevListGet()
{
    return rdevList;
}

void rdevListFree()
{
    for (RenderDevice* device = rdevList; device != nullptr;) {
        RenderDevice* next = device->next;
        rdevModesFree(device);
        delete device;
        device = next;
    }
    rdevList = nullptr;
    rdevCount = 0;
}

uint32_t rdevListCRC()
{
    if (rdevList == nullptr) {
        return 0;
    }
    std::vector<RenderDevice> block(static_cast<size_t>(rdevCount));
    int32_t n = 0;
    for (const RenderDevice* device = rdevList; device != nullptr && n < rdevCount; device = device->next) {
        std::memcpy(&block[n], device, sizeof(RenderDevice));
        block[n].modes = nullptr;
        block[n].next = nullptr;
        ++n;
    }
    return crc32Calc(block.data(), sizeof(RenderDevice) * size_t(n));
}

void rdevStatsLookup(uint32_t primaryKey, uint32_t secondaryKey, uint32_t* flags, uint32_t* flags2)
{
    const DevStatsRow* found = nullptr;
    for (int32_t i = 0; secondaryKey != 0 && found == nullptr && i < devTableCount; ++i) {
        if (devTable[i].secondaryKey == secondaryKey) {
            found = &devTable[i];
        }
    }
    for (int32_t i = 0; found == nullptr && i < devTableCount; ++i) {
        if (devTable[i].primaryKey == primaryKey) {
            found = &devTable[i];
        }
    }
    *flags = found != nullptr ? found->flags : 0;
    *flags2 = found != nullptr ? found->flags2 : 0;
}
