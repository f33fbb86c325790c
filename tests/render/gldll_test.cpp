// The renderer library loader on tiny libraries that export chosen names,
// and the names of the renderer libraries on this system.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/mainoptions.h"
#include "platform/dynlib.h"
#include "render/glcap.h"
#include "render/gldll.h"
#include "tests/support/fake_gl.h"
#include "tests/support/temp_folder.h"

namespace {

std::string testLibrary(const char* name)
{
    return std::string(OV_TESTGL_DIR) + "/" + name + ".so";
}

class Loader : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The loader reads these flag words while it fills the table, so a bit left over from an
        // earlier test, such as the 0x20 of the dither test, would change which entries land in
        // the slots.
        mainRendererCaps = 0;
        mainRendererCaps2 = 0;
    }
    void TearDown() override
    {
        // Names whose load failed are closed too: a failed load can leave its library open, as the
        // missing core name test shows with its module pointer.
        for (const std::string& file : loaded) {
            platLibraryCloseNamed(file.c_str());
        }
        // Covers the in-house test stopping at an assertion before its own close; closing a name
        // that is not open just returns 0.
        platLibraryCloseNamed("mrx.dll");
        platLibraryRendererFolderSet("");
        glCapFeaturesReset();
        // Empties the table last, so no pointer into a closed library reaches the next test.
        glDll = GLFunctionTable{};
    }
    bool load(const char* name)
    {
        // Recorded before the attempt, so that TearDown also closes a library whose load returns
        // false.
        loaded.push_back(testLibrary(name));
        return glDllLoad(loaded.back().c_str());
    }
    std::vector<std::string> loaded;
};

TEST_F(Loader, OptionalNamesMayBeMissing)
{
    ASSERT_TRUE(load("testgl_core")) << platLibraryError();
    EXPECT_EQ(nullptr, glDll.glColorTableEXT);
    EXPECT_EQ(nullptr, glDll.glLockArraysEXT);
    EXPECT_EQ(nullptr, glDll.glUnlockArraysEXT);
    EXPECT_NE(nullptr, glDll.glEvalMesh2);
    // Without window-system names of its own, the platform's serve.
    EXPECT_EQ(platGLContextCreate, glDll.wglCreateContext);
    EXPECT_EQ(platGLSwapBuffers, glDll.wglSwapBuffers);
    EXPECT_EQ(platGLProcAddress, glDll.wglGetProcAddress);
    // The called slots hold the library's own entries.
    EXPECT_NE(nullptr, glDll.own.glBegin);
    // Equal pointers mean that no wrapper was put in between. With the 0x20 bit set, glEnable and
    // glDisable would differ here.
    EXPECT_EQ(glDll.own.glBegin, glDll.glBegin);
    EXPECT_EQ(glDll.own.glGenTextures, glDll.glGenTextures);
    EXPECT_EQ(glDll.own.glEnable, glDll.glEnable);
    EXPECT_EQ(glDll.own.glDisable, glDll.glDisable);
}

TEST_F(Loader, AMissingCoreNameFailsButTheRestIsFilled)
{
    EXPECT_FALSE(load("testgl_no_evalmesh2"));
    // A false result does not undo the load: the module stays open and the names that were found
    // stay in their slots, so the caller still has a library to close.
    EXPECT_NE(nullptr, glDll.module);
    EXPECT_EQ(nullptr, glDll.glEvalMesh2);
    EXPECT_NE(nullptr, glDll.glEvalMesh1);
    EXPECT_NE(nullptr, glDll.glArrayElement);
    EXPECT_NE(nullptr, glDll.glColorTableEXT);
}

TEST_F(Loader, WindowSystemGroupIsAllOrNoneWithSwapBuffers)
{
    // This library is refused although the platform could serve a whole group, so a partial set is
    // not topped up. The complete library is then loaded over the same table.
    EXPECT_FALSE(load("testgl_wgl_partial"));
    ASSERT_TRUE(load("testgl_wgl"));
    // The library's own window-system entries are kept.
    EXPECT_NE(nullptr, glDll.wglSwapBuffers);
    EXPECT_NE(platGLSwapBuffers, glDll.wglSwapBuffers);
    EXPECT_NE(platGLContextCreate, glDll.wglCreateContext);
    EXPECT_NE(nullptr, glDll.glLockArraysEXT);
    EXPECT_NE(nullptr, glDll.glUnlockArraysEXT);
}

TEST_F(Loader, EnvironmentIsPreparedBeforeTheLibraryLoads)
{
    // Cleared first, so that the values seen below must come from the loader and not from the
    // shell or from an earlier load in this process.
    unsetenv("FX_GLIDE_NO_SPLASH");
    unsetenv("__GL_FORCE_K3D");
    ASSERT_TRUE(load("testgl_core"));
    // The int lives inside the loaded library, and its value of 1 tells what the library itself
    // found, which a getenv in the test could not show.
    auto* seen = static_cast<int*>(platLibrarySymbol(glDll.module, "testglSplashSeen"));
    ASSERT_NE(nullptr, seen);
    EXPECT_EQ(1, *seen);
    EXPECT_STREQ("0", std::getenv("__GL_FORCE_K3D"));
    EXPECT_STREQ("0", std::getenv("__GL_FORCE_KNI"));
}

TEST_F(Loader, VendorFlagFollowsTheFileName)
{
    // The folder part decides, and its case counts: 3dfx\WinNT gives 1 while 3DFX\WinNT gives 0,
    // and a bare opengl32.dll gives 0.
    const struct {
        const char* name;
        uint8_t vendor;
    } cases[] = {
        {"opengl32.dll", 0},
        {"3dfx\\WinNT\\opengl32.dll", 1},
        {"C:\\Games\\dll\\Win9x\\opengl32.dll", 1},
        {"3DFX\\WinNT\\opengl32.dll", 0},
    };
    for (const auto& c : cases) {
        // The result is ignored on purpose, as the paths with folders open no library on this
        // system. The flag has to follow the name even when the load fails.
        glDllLoad(c.name);
        EXPECT_EQ(c.vendor, glDll.vendorLibrary) << c.name;
        platLibraryCloseNamed(c.name);
    }
}

TEST_F(Loader, DitherWrappersOnlyWithTheDeviceQuirk)
{
    // Set before the load, because the choice between wrapper and plain entry is made there.
    mainRendererCaps2 = 0x20;
    ASSERT_TRUE(load("testgl_core"));
    EXPECT_EQ(glDllEnableWrap, glDll.glEnable);
    EXPECT_EQ(glDllDisableWrap, glDll.glDisable);

    FakeGL fake;
    // The recorder puts its own entries into the table, so the wrappers go back into the two slots
    // by hand.
    glDll.glEnable = glDllEnableWrap;
    glDll.glDisable = glDllDisableWrap;
    glDll.glEnable(GL_BLEND);
    glDll.glEnable(GL_DEPTH_TEST);
    glDll.glDisable(GL_BLEND);
    glDll.glDisable(GL_DEPTH_TEST);
    // Four calls become six: enabling GL_BLEND first turns dithering off, disabling it first turns
    // dithering on again, and GL_DEPTH_TEST passes through with nothing added.
    EXPECT_EQ((std::vector<std::string>{fakeGLCall("glDisable", GL_DITHER), fakeGLCall("glEnable", GL_BLEND),
                                         fakeGLCall("glEnable", GL_DEPTH_TEST), fakeGLCall("glEnable", GL_DITHER),
                                         fakeGLCall("glDisable", GL_BLEND), fakeGLCall("glDisable", GL_DEPTH_TEST)}),
              fake.calls);
}

TEST_F(Loader, DrawEntriesReloadAfterTheTwoDLayer)
{
    ASSERT_TRUE(load("testgl_core"));
    auto drawPixels = glDll.glDrawPixels;
    auto enable = glDll.glEnable;
    // Emptied by hand to play the part of a layer that took the slots over; the reload has to
    // bring back the very pointers remembered above.
    glDll.glDrawPixels = nullptr;
    glDll.glEnable = nullptr;
    glDll.glClear = nullptr;
    glDllReloadDrawEntries();
    EXPECT_EQ(drawPixels, glDll.glDrawPixels);
    EXPECT_EQ(enable, glDll.glEnable);
    EXPECT_NE(nullptr, glDll.glClear);
}

TEST_F(Loader, InHouseEntriesOnlyForTheWholeName)
{
    // The in-house library is libmrx.so in the renderer folder: the in-house
    // test library stands in for it.
    TempFolder folder;
    // The link makes the test library reachable under the one file name that the in-house name
    // maps to, whatever the case of "MRX.DLL".
    std::filesystem::create_symlink(testLibrary("testgl_inhouse"), folder.path() + "/libmrx.so");
    platLibraryRendererFolderSet(folder.path().c_str());
    ASSERT_EQ(1, glCapLoadLibrary("MRX.DLL")) << platLibraryError();
    ASSERT_NE(nullptr, glCapMrx.mrxFeature);
    EXPECT_EQ(0x1002u, glCapMrx.mrxFeature(0x1001));
    // Null shows that a name the in-house library lacks gets no guard here, so callers must test
    // this slot before using it.
    EXPECT_EQ(nullptr, glCapMrx.mrxSetAllocs);
    platLibraryCloseNamed("MRX.DLL");

    // The same library by another name is a plain OpenGL library.
    glCapFeaturesReset();
    loaded.push_back(testLibrary("testgl_inhouse"));
    ASSERT_EQ(1, glCapLoadLibrary(loaded.back().c_str()));
    EXPECT_EQ(0u, glCapMrx.mrxFeature(0x1001)); // the guard
    // The same slot was null above, so a pointer here cannot be the library's own entry: under
    // another name both slots hold guards.
    EXPECT_NE(nullptr, glCapMrx.mrxSetAllocs);
}

// The renderer file names of the game map to this system's libraries; the
// others are not found.
TEST(LibraryNames, RendererFilesMapToThisSystem)
{
    PlatLibrary* system = platLibraryOpen("OpenGL32.DLL");
    ASSERT_NE(nullptr, system) << platLibraryError();
    EXPECT_NE(nullptr, platLibrarySymbol(system, "glBegin"));
    for (const char* name : {"3dfxvgl.dll", "mrxsw.dll", "mrxd3d.dll", "glide2x.dll", "3dfx\\WinNT\\opengl32.dll",
                             "C:\\Ostravine\\dll\\Win9x\\opengl32.dll"}) {
        EXPECT_EQ(nullptr, platLibraryOpen(name)) << name;
        EXPECT_NE(std::string::npos, std::string(platLibraryError()).find(name)) << name;
    }
    platLibraryRendererFolderSet("/nowhere/at/all");
    EXPECT_EQ(nullptr, platLibraryOpen("mrx.dll"));
    EXPECT_NE(std::string::npos, std::string(platLibraryError()).find("/nowhere/at/all/libmrx.so"));
    // These tests have no fixture to clean up, so the folder is set back by hand.
    platLibraryRendererFolderSet("");
    platLibraryClose(system);
}

// Unloading by name closes each handle opened under the name exactly once,
// and a closed handle finds nothing any more.
TEST(LibraryNames, UnloadByNameClosesEachHandleOnce)
{
    PlatLibrary* first = platLibraryOpen("opengl32.dll");
    PlatLibrary* second = platLibraryOpen("OPENGL32.dll");
    PlatLibrary* other = platLibraryOpen("libm.so.6");
    ASSERT_TRUE(first && second && other);
    EXPECT_TRUE(platLibraryIsLoaded("opengl32.DLL"));
    // Two handles were opened under different spellings, and the count of 2 shows that names are
    // compared without case.
    EXPECT_EQ(2, platLibraryCloseNamed("opengl32.dll"));
    EXPECT_FALSE(platLibraryIsLoaded("opengl32.dll"));
    EXPECT_EQ(0, platLibraryCloseNamed("opengl32.dll"));
    // The old pointer may still be passed in after its close, so a lookup has to recognise it as
    // closed instead of using it.
    EXPECT_EQ(nullptr, platLibrarySymbol(first, "glBegin"));
    platLibraryClose(first); // already closed: ignored
    EXPECT_NE(nullptr, platLibrarySymbol(other, "cos"));
    platLibraryClose(other);
}

} // namespace
