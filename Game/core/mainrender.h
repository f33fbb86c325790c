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

// Reads "devstats.dat" into the device statistics table (Game/render/rdev.h):
// every line of four hexadecimal numbers whose first is nonzero, in file
// order; comments (";") and short lines are skipped.  A missing file gives
// no table, with a warning.
void mainDevStatsInit();
// Frees the table.
void mainDevStatsFree();
// One line of the file as a row; false when it is not one.
bool mainDevStatsLineParse(const char* line, DevStatsRow* row);
