// Renderer library selection: which renderer library (the system OpenGL or
// the in-house library "mrx.dll") and device the game starts with, the
// in-house library's set-up, and the renderer hand-overs of the main module.
// Main thread only.
#pragma once
#include <cstdint>

struct PlatWindow;
struct DevStatsRow;

// The device statistics file, in the data folder.
constexpr char DEVSTATS_FILE_NAME[] = "devstats.dat";

// The picking scale of the camera's pick ray, from the aspect ratio.
extern float mainPickScale;

// Chooses and loads the renderer library when the main window is created:
// the saved choice, or the defaults ("mrx.dll", device "sw", 640x480x16) on
// a first start, a changed device list or "/sw"; the defaults again when the
// saved library does not load.  False, after the fatal box, when not even the
// defaults load.
bool mainRendererChoose(PlatWindow* window);
// The in-house library's set-up: the game heap's allocators, the window and
// DirectDraw feature codes, and the device.
void mainMrxConfigure(const char* d3dName);
// The in-house renderer's re-initialisation after a display-mode change
// (only its Direct3D device has one); 1.
int mainMrxReinit();
// The picking scale from the renderer's aspect ratio; 1.
int mainAspectScaleCompute();

// Per program: set by the video options screen: look for a vendor's driver
// first (there are none here: the system library is loaded either way).
extern int32_t mainVendorDriver;

// The renderer type in use (GLCAP_RENDERER_*).
int32_t mainRendererKindGet();
// Sizes the window to the resolution in use (the cursor confinement kept)
// and the root region with it; mainRootRegionResize's result.
int mainWindowResize();
// Records the choice in use, for mainVideoModeRevert.
void mainVideoModeBackup();
// Load the system OpenGL library, or the in-house library with a device,
// taking the current renderer down first; 1 loaded, 0 failed (the caller
// reverts).
int mainOpenGLLoad(int unused);
int mainMrxDeviceLoad(const char* device, const char* d3dName);
// Loads the renderer of the backup (the default one when that fails).
void mainVideoModeRevert();
// Takes the modules and the renderer down and closes every renderer library; 1.
int mainShutdownRenderer();
// The in-house software device at 640 x 480, 16-bit colour; 1 loaded.  On
// failure the fatal box is shown and the main window closed.
int mainDefaultRendererLoad();
// Start-up, when the renderer chosen did not start: the default one in its
// place, started as the first one is (no module holds renderer objects
// yet); 1 started, 0 failed.
int mainDefaultRendererStart();
// F12 released: writes the renderer's name under the in-house library, and
// with Ctrl and Shift held switches to the default renderer.
void mainRendererSwitchKey(bool ctrlAndShift);
// The modules that own renderer objects, around every change: told of it,
// taken down before, brought up after (each step logged by name).
void mainRendererModulesNotify();
void mainRendererModulesDown();
void mainRendererModulesUp();

// Reads "devstats.dat" into the device statistics table (Game/render/rdev.h):
// every line of four hexadecimal numbers whose first is nonzero, in file
// order; comments (";") and short lines are skipped.  A missing file gives
// no table, with a warning.
void mainDevStatsInit();
// Frees the table.
void mainDevStatsFree();
// One line of the file as a row; false when it is not one.
bool mainDevStatsLineParse(const char* line, DevStatsRow* row);
