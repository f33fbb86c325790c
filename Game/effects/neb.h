// Nebulae: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>
#include "core/tweak.h"

// The tunables of "Nebulae.script".
extern const TweakEntry nebTweakTable[];
void nebModuleInit();
void nebModuleClose();
struct UnivObject;
// Per-tick nebula update.
void nebFrameUpdate();
// Links a nebula chunk object to its chunk record (its kindData); returns the link.
void* nebChunkLinkObject(UnivObject* object);
// The chunk's object went away.
void nebChunkRemoved(UnivObject* object);
// The record of a nebula chunk (its object's kindData): the units it held,
// the share harvested by weapons (0-1), and its flags.
struct NebChunk {
    float fullValue;
    float harvested;
    uint32_t flags;
};
constexpr uint32_t NEB_CHUNK_DEAD = 0x4;
// The tendrils attached to the chunk fade to the share of its units left.
// Stand-in: logged.
void nebFadeAttachedTendrils(UnivObject* chunk, float share);

struct Vector3;
// A nebula field of count pieces from a level's Resources line; it reads the
// line's attribute flags from nebAttributeFlags during the call.
void nebCreateFromLayout(const Vector3* centre, float first, float second, float third, float spacing,
                         int32_t count);
extern int32_t nebAttributeFlags;

// Nebulae back to none for a game.
void nebClearForGame();
