// The effects compiler: effect source text (statements, blocks, timed and
// key blocks, labels, alternates, calls of the function table, assignments,
// declarations and constant data) into a compiled definition of the effect
// registry.  One compilation at a time; main thread only.
//
// A compile error names the effect file and the statement's line.  It is a
// fatal error, or a non-fatal one while the reload mode is on (the reload of
// changed effects); the compilation then gives null and leaves the registry
// row uncompiled.  Every buffer and count limit of the language is such an
// error: nothing is written past a buffer.
#pragma once
#include <cstddef>
#include <cstdint>

struct EtgCompiler;
struct EtgEffectDef;
struct MeshData;

// Limits of one file.
constexpr int32_t ETG_STARTUP_BYTES = 16384;
constexpr int32_t ETG_EACH_FRAME_BYTES = 16384;
constexpr int32_t ETG_TIME_INDEX_BYTES = 8192;
constexpr int32_t ETG_CONSTANT_BYTES = 32768;
constexpr int32_t ETG_NAMES_MAX = 256;
constexpr int32_t ETG_BLOCK_LEVELS = 10;
constexpr int32_t ETG_ALTERNATES_MAX = 32;
constexpr int32_t ETG_ALTERNATE_ENTRIES_MAX = 128;
// The largest effect file read.
constexpr int32_t ETG_SOURCE_BYTES_MAX = 1 << 20;
// Slots of the meshes effect files name.
constexpr int32_t ETG_EFFECT_MESHES = 128;

// The registry's definition of the file (path as "ETG\name"), compiled when
// it is not yet; null after a compile error in reload mode.  A missing file
// is the file module's fatal error.
EtgEffectDef* etgCompileFile(const char* path);
// Compiles source text into an uncompiled definition (fileName for
// messages); false after a compile error, the definition left uncompiled.
bool etgCompileSource(EtgEffectDef* definition, const char* text, size_t size, const char* fileName);

// Compile errors are non-fatal while on.
void etgCompileReloadModeSet(bool on);
bool etgCompileReloadMode();
// The text of the last compile error ("" before the first).
const char* etgCompileLastError();

// Restarts the count of files compiled that the load progress reports.
void etgCompileFilesCountReset();

// Compile hooks of the function table: a literal 0 given to setDepthWrite
// makes the definition sorted; a creator's call followed by a block runs the
// block once for each particle it creates.
void etgCompileDepthWriteHook(EtgCompiler* compiler);
void etgCompileParticleBlockHook(EtgCompiler* compiler);

// The slot of a mesh file, loading the mesh into a free slot the first
// time; -1 when the slots are full or the file is no mesh (why says which).
int32_t etgEffectMeshFind(const char* fileName, char* why, size_t whyCapacity);
// The mesh of a slot, or null.
MeshData* etgEffectMeshAt(int32_t slot);
// Frees every effect mesh and empties the slots.
void etgEffectMeshesFree();
