// Rendering devices: stand-in until the module is built, for what the program
// shell calls.
#pragma once
#include <cstdint>

// A display mode a device offers.
struct RenderDeviceMode {
    int32_t width, height, depth;
    RenderDeviceMode* next;
};

// Device types.
constexpr int32_t RDEV_TYPE_OPENGL = 1;
constexpr int32_t RDEV_TYPE_D3D = 2;
constexpr int32_t RDEV_TYPE_SOFTWARE = 4;

// A rendering device: its type, its driver and display names, the two flag
// words it gives the renderer, its modes.
struct RenderDevice {
    int32_t type;
    char driverName[64];
    char displayName[64];
    uint32_t flags, flags2;
    RenderDeviceMode* modes;
    RenderDevice* next;
};

// The first device of the list: here the system OpenGL library and the
// in-house software device, each with the same few modes.
RenderDevice* rdevListGet();

// Builds the list of rendering devices with their display modes.
void rdevEnumerate();
// Frees the list.
void rdevListFree();
// CRC-32 over the device list: the start compares it with the saved one to
// notice changed graphics hardware.
uint32_t rdevListCRC();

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
