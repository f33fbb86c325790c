// Rendering devices: the list the video options offer, built at start-up
// before a renderer is loaded, each device with the display modes it may
// use.  Here there is no Direct3D and no 3Dfx board: the list holds the
// default OpenGL device and the in-house software device, the modes of the
// primary display filtered for each.  New devices go to the head of the
// list, so the software device comes first.
#pragma once
#include <cstdint>

// A display mode a device offers (16 or 32 bits).
struct RenderDeviceMode {
    int32_t width, height, depth;
    RenderDeviceMode* next;
};

// Device types.
constexpr int32_t RDEV_TYPE_OPENGL = 1;
constexpr int32_t RDEV_TYPE_D3D = 2;
constexpr int32_t RDEV_TYPE_SOFTWARE = 4;

// A rendering device: its type, its driver name (empty for the devices the
// game makes up) and display name, the two flag words it gives the renderer,
// its modes (16-bit ones first).
struct RenderDevice {
    int32_t type;
    char driverName[64];
    char displayName[64];
    uint32_t flags, flags2;
    RenderDeviceMode* modes;
    RenderDevice* next;
};

// Device flag bits that remove display modes: no 32-bit modes on Direct3D
// and OpenGL devices, none on OpenGL devices; one mode each at 640, 800,
// 1024, 1280 and 1600 wide, 16 bits from 0x80000000 down, 32 bits from
// 0x4000000 down.
constexpr uint32_t RDEV_FLAG_NO_32BIT = 0x40;
constexpr uint32_t RDEV_FLAG_NO_32BIT_OPENGL = 0x80;

// The first device of the list (null before the list is built).
RenderDevice* rdevListGet();

// Builds the list of rendering devices with their display modes; 1.
int32_t rdevEnumerate();
// Frees every device and mode; the list is empty afterwards.
void rdevListFree();
// CRC-32 over the device records in list order, each with its links set to
// 0 (0 for an empty list): the start compares it with the saved one to
// notice changed graphics hardware.
uint32_t rdevListCRC();
// Rebuilds the device's modes (each made with new) in two passes, 16 bits and then 32, each in
// its order, keeping a mode only when its depth, the device's flags and (for
// the software device) its size allow it.
void rdevModesFilter(RenderDevice* device);

// A row of the device statistics table ("devstats.dat"): the CRC-32 keys of
// a device's description block and identifier record, and the two quirk
// words the device gets.
struct DevStatsRow {
    uint32_t primaryKey;
    uint32_t flags;
    uint32_t secondaryKey;
    uint32_t flags2;
};
// Per program: the table the program shell reads at window creation (null
// and 0 when the file holds no rows).
extern DevStatsRow* devTable;
extern int32_t devTableCount;

// The quirk words of a device: with a nonzero secondary key the first row
// whose secondary key equals it; otherwise, or when none does, the first row
// whose primary key equals the primary one; 0 and 0 when no row matches.
void rdevStatsLookup(uint32_t primaryKey, uint32_t secondaryKey, uint32_t* flags, uint32_t* flags2);
