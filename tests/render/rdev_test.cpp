/*
 * Runs the render-device enumeration on a display whose mode list each test supplies, and checks
 * the list it builds: order, names, flags, modes and CRC. The fixture installs a fake backend that
 * reads displayModes, so a test fills that vector first, calls rdevEnumerate() and then walks the
 * list from rdevListGet(). The list, the backend, the vector and the language are globals shared
 * by the tests, so the teardown puts them back. The last test needs none of this: it hands mode
 * lists of its own to rdevModesFilter().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/lang.h"
#include "platform/display.h"
#include "render/dispmode.h"
#include "render/rdev.h"

namespace {

// Has to be filled before rdevEnumerate(); left empty, it is a display that reports no modes.
std::vector<PlatDisplayMode> displayModes;

// False past the last index is the only end mark a caller gets; with an empty vector index 0
// already fails.
bool fakeGet(int index, PlatDisplayMode* mode)
{
    if (index < 0 || size_t(index) >= displayModes.size()) {
        return false;
    }
    *mode = displayModes[size_t(index)];
    return true;
}

// Accepts each mode and switches nothing, so the real screen keeps its mode.
bool fakeChange(const PlatDisplayMode*)
{
    return true;
}

const DispBackend fakeBackend = {fakeGet, fakeChange};

// Writes the modes in list order, as in "640x480x16 800x600x16", so one comparison covers both
// content and order; a list without modes gives an empty text.
std::string modesOf(const RenderDevice* device)
{
    std::string text;
    for (const RenderDeviceMode* mode = device->modes; mode != nullptr; mode = mode->next) {
        text += (text.empty() ? "" : " ") + std::to_string(mode->width) + "x" + std::to_string(mode->height) + "x" +
                std::to_string(mode->depth);
    }
    return text;
}

// The devices are listed on a display whose modes the test gives.
class RenderDevices : public ::testing::Test {
protected:
    void SetUp() override { dispBackendSet(&fakeBackend); }
    void TearDown() override
    {
        rdevListFree();
        dispBackendSet(nullptr);
        displayModes.clear();
        langLanguage = 0;
    }
};

TEST_F(RenderDevices, TheSoftwareDeviceComesFirstAndTheDefaultOpenGLDeviceTakesNoDevicesFlags)
{
    // Of the nine modes six reach OpenGL: 1024x768 goes for its 24 bits, 600x400 for its size and
    // 9800x600 for its width.
    displayModes = {{1600, 1200, 16}, {1600, 1200, 32}, {640, 480, 16}, {1152, 864, 16}, {1024, 768, 24},
                    {640, 480, 32},   {600, 400, 16},   {9800, 600, 16}, {1280, 1024, 16}};
    // The result is no device count: it is 1 while the list holds two devices.
    EXPECT_EQ(1, rdevEnumerate());
    const RenderDevice* software = rdevListGet();
    ASSERT_NE(nullptr, software);
    const RenderDevice* opengl = software->next;
    ASSERT_NE(nullptr, opengl);
    EXPECT_EQ(nullptr, opengl->next);
    EXPECT_EQ(RDEV_TYPE_SOFTWARE, software->type);
    EXPECT_STREQ("Software", software->displayName);
    EXPECT_EQ(RDEV_TYPE_OPENGL, opengl->type);
    EXPECT_STREQ("Default OpenGL", opengl->displayName);
    EXPECT_STREQ("", opengl->driverName);
    EXPECT_EQ(0u, opengl->flags);
    EXPECT_EQ(0u, opengl->flags2);
    EXPECT_EQ("1600x1200x16 640x480x16 1152x864x16 1280x1024x16 1600x1200x32 640x480x32", modesOf(opengl))
        << "16 bits first, each depth in the display's order; other depths, small and huge modes left out";
    EXPECT_EQ("1600x1200x16 640x480x16 1280x1024x16", modesOf(software)) << "only the sizes it draws";
}

TEST_F(RenderDevices, WithoutDisplayModesBothTakeTheStandardOnes)
{
    // No modes were set, so fakeGet() fails at once, and the enumeration still succeeds with three
    // 16-bit modes for each device.
    EXPECT_EQ(1, rdevEnumerate());
    EXPECT_EQ("640x480x16 800x600x16 1024x768x16", modesOf(rdevListGet()));
    EXPECT_EQ("640x480x16 800x600x16 1024x768x16", modesOf(rdevListGet()->next));
}

TEST_F(RenderDevices, TheDefaultDeviceIsNamedInTheLanguage)
{
    const char* names[] = {"Default OpenGL", "OpenGL Standard", "Standard-OpenGL", "OpenGL predeterminado",
                           "OpenGL di Default"};
    for (int32_t language = 0; language < 5; ++language) {
        langLanguage = language;
        // The list is not freed between rounds, so this also checks that a new enumeration
        // replaces the old name.
        rdevEnumerate();
        EXPECT_STREQ(names[language], rdevListGet()->next->displayName) << language;
    }
}

TEST_F(RenderDevices, TheListsCRCIsStableAndFollowsTheDevicesNotTheirModes)
{
    // 0 is kept for "no list", which is why a real list must give something else below.
    EXPECT_EQ(0u, rdevListCRC()) << "no list";
    displayModes = {{640, 480, 16}};
    rdevEnumerate();
    const uint32_t first = rdevListCRC();
    EXPECT_NE(0u, first);
    rdevEnumerate();
    EXPECT_EQ(first, rdevListCRC()) << "the same hardware twice";
    displayModes = {{800, 600, 16}, {1024, 768, 32}};
    rdevEnumerate();
    EXPECT_EQ(first, rdevListCRC()) << "modes are not part of it";
    // Language 2 renames the default device to "Standard-OpenGL", which is enough to change the
    // CRC.
    langLanguage = 2;
    rdevEnumerate();
    EXPECT_NE(first, rdevListCRC());
    rdevListFree();
    EXPECT_EQ(nullptr, rdevListGet());
    EXPECT_EQ(0u, rdevListCRC());
}

TEST(RenderDeviceModes, TheFlagsRemoveTheirModes)
{
    struct Case {
        const char* what;
        int32_t type;
        uint32_t flags;
        const char* kept;
    };
    // The input holds the 32-bit modes first and an extra 24-bit one, so even the case without
    // flags shows work done: 16 bits move to the front and 24 bits drop out.
    const Case cases[] = {
        {"nothing removed", RDEV_TYPE_D3D, 0, "1600x1200x16 800x600x16 1600x1200x32 800x600x32"},
        {"1600 wide at 32 bits", RDEV_TYPE_D3D, 0x400000, "1600x1200x16 800x600x16 800x600x32"},
        {"1600 wide at 16 bits", RDEV_TYPE_D3D, 0x8000000, "800x600x16 1600x1200x32 800x600x32"},
        {"800 wide at 16 bits", RDEV_TYPE_OPENGL, 0x40000000, "1600x1200x16 1600x1200x32 800x600x32"},
        {"no 32 bits on Direct3D", RDEV_TYPE_D3D, RDEV_FLAG_NO_32BIT, "1600x1200x16 800x600x16"},
        {"the OpenGL bit leaves Direct3D alone", RDEV_TYPE_D3D, RDEV_FLAG_NO_32BIT_OPENGL,
         "1600x1200x16 800x600x16 1600x1200x32 800x600x32"},
        {"no 32 bits on OpenGL", RDEV_TYPE_OPENGL, RDEV_FLAG_NO_32BIT_OPENGL, "1600x1200x16 800x600x16"},
        {"either bit on OpenGL", RDEV_TYPE_OPENGL, RDEV_FLAG_NO_32BIT, "1600x1200x16 800x600x16"},
    };
    for (const Case& c : cases) {
        RenderDevice device{};
        device.type = c.type;
        device.flags = c.flags;
        // Points at the link to fill next, so the first mode needs no special case and the array's
        // order is kept.
        RenderDeviceMode** tail = &device.modes;
        for (const RenderDeviceMode& m : {RenderDeviceMode{1600, 1200, 32, nullptr}, RenderDeviceMode{1600, 1200, 16, nullptr},
                                          RenderDeviceMode{800, 600, 32, nullptr}, RenderDeviceMode{800, 600, 16, nullptr},
                                          RenderDeviceMode{800, 600, 24, nullptr}}) {
            auto* mode = new RenderDeviceMode(m);
            *tail = mode;
            tail = &mode->next;
        }
        rdevModesFilter(&device);
        EXPECT_EQ(c.kept, modesOf(&device)) << c.what;
        for (RenderDeviceMode* mode = device.modes; mode != nullptr;) {
            // Read before the delete, as the link goes with its node.
            RenderDeviceMode* next = mode->next;
            delete mode;
            mode = next;
        }
    }
}

} // namespace
