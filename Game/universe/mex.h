// Mesh extension data: the named points and volumes of an object's mesh that
// the simulation needs (gun mounts, nozzles, engine points, dock, salvage and
// nav light points, the collision sphere and box).
//
// File layout, little-endian, fields packed one after the other:
//   0   char[8]  magic "mannngo" with its terminating zero (letters in any case)
//   8   u16      not read
//   10  u16      chunk count
//   12  chunks, one after the other:
//         0   char[4]  chunk type, zero-terminated ("Gun", "Dok", "Col", ...)
//         4   char[8]  chunk name, zero-terminated
//         12  u32      size of the data that follows
//         16  size bytes of data (f32 values, some colour bytes and names)
//
// Every chunk header and its data must lie inside the file, and the type and
// name fields must be terminated; a file that breaks this is refused.  The
// loaded data keeps the file's bytes in one heap block with a table of the
// chunks in file order.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/vecmath.h"

struct GunStaticsSet;
struct DockStaticTable;
struct SalvageStaticTable;
struct NavLightStaticTable;
struct NozzleStatic;
struct RepairNozzleStatic;
struct StaticsCollision;

constexpr size_t MEX_HEADER_SIZE = 12;
constexpr size_t MEX_CHUNK_HEAD_SIZE = 16;

// One chunk of a loaded file; data points into the loaded block.
struct MexChunk {
    char type[4];
    char name[8];
    uint32_t size;
    const uint8_t* data;
};

struct MexData {
    uint32_t chunkCount;
    const MexChunk* chunks;
};

// Checks the layout of a mesh extension image; false with a reason in why
// (always terminated) when it must be refused.
bool mexCheck(const void* bytes, size_t size, char* why, size_t whyCapacity);

// A new MexData holding a copy of the image; a bad image ends the program
// ("Invalid MEX file" for a wrong magic, a reason naming the file otherwise).
MexData* mexFromBytes(const void* bytes, size_t size, const char* fileName);
// Loads a file through the file module into a new MexData (fatal as above, and
// the file module's fatal error for a file that cannot be read).
MexData* mexLoad(const char* fileName);
// Releases the data; null is ignored.
void mexFree(MexData* mex);

// The first chunk whose type and name both match, without regard to case;
// null when there is none (or when mex is null).
const MexChunk* mexChunkFind(const MexData* mex, const char* type, const char* name);
// The first dock ("Dok"/"Dock"), salvage ("Sal"/"SALVAGE") or nav light
// ("Nav"/"Nav") chunk whose data carries the point name, without regard to case.
const MexChunk* mexDockChunkFind(const MexData* mex, const char* pointName);
const MexChunk* mexSalvageChunkFind(const MexData* mex, const char* pointName);
const MexChunk* mexNavChunkFind(const MexData* mex, const char* pointName);

// Reads the f32 at offset of the chunk's data; false (out unchanged) when it
// does not lie inside the data.
bool mexChunkReal(const MexChunk* chunk, size_t offset, float* out);
// Reads count consecutive f32 values starting at offset; false (out unchanged)
// unless all of them lie inside the data.
bool mexChunkReals(const MexChunk* chunk, size_t offset, float* out, size_t count);
// Reads the byte at offset; false when it lies outside the data.
bool mexChunkByte(const MexChunk* chunk, size_t offset, uint8_t* out);

// Copies a direction: normalised when any component is nonzero, (1, 0, 0)
// for the zero vector.
void mexCopyDirection(Vector3* destination, const Vector3* source);

// Fills of the statics loaders.  Each takes what it finds and warns about
// what it does not (points keep the values the statics file gave them); a
// null mex only warns.  A chunk whose data are too short for its kind counts
// as missing.
// Guns: position, direction and (when the statics left both at 0) the
// cosine limits from the "Gun%d" chunk of each gun.
void mexGunsFill(GunStaticsSet* guns, const MexData* mex);
// Dock and salvage points: index, position, direction and cone cosine of the
// chunk that carries each point's name.
void mexDockPointsFill(DockStaticTable* table, const MexData* mex);
void mexSalvagePointsFill(SalvageStaticTable* table, const MexData* mex);
// Nav lights: position and colour of the chunk that carries each light's name.
void mexNavLightsFill(NavLightStaticTable* table, const MexData* mex);
// New nozzle records from the "Gun" chunks "Gun0" (resource nozzle), "Beam0"
// (capture beam) and "Rep0" (repair nozzle); null when the chunk is missing.
NozzleStatic* mexResNozzleGet(const MexData* mex);
NozzleStatic* mexBeamNozzleGet(const MexData* mex);
RepairNozzleStatic* mexRepairNozzleGet(const MexData* mex);
// The position of engine point "Eng<engine>" (0-3) into destination; left
// unchanged when there is none.
void mexEngineNozzleGet(Vector3* destination, const MexData* mex, int engine);
// The collision sphere ("Col0") and box ("Rct0") with the box scales (0
// counts as 1) and offsets applied; nothing without mesh extension data.
void mexCollisionFill(StaticsCollision* coll, const MexData* mex, float scaleForward, float scaleUp,
                      float scaleRight, float offsetX, float offsetY, float offsetZ);
