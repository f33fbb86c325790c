// The compiled effect: a definition's code segments, variables, constants,
// alternates and start history, as the compiler builds it and the runtime
// and the interpreter read it.
#pragma once
#include <cstdint>

// Definition flags.
enum : uint32_t {
    ETG_DEF_DELETES_ITSELF = 0x1, // the effect ends by itself: it may outlive what started it
    ETG_DEF_SORTED = 0x2,
    ETG_DEF_WORLD_RENDER = 0x4,
};

// The three code segments of a definition, in this order.
enum : int32_t { ETG_SEGMENT_STARTUP, ETG_SEGMENT_EACH_FRAME, ETG_SEGMENT_TIME_INDEX, ETG_SEGMENTS };

// One code segment: its instructions (32-bit words) and their size in bytes;
// the position is the interpreter's.
struct EtgCodeSegment {
    uint8_t* code;
    int32_t size;
    int32_t position;
};

// An "alternate" block: its entries are alternateEntries[firstEntry ..
// firstEntry + entryCount), each the distance from the alternate
// instruction to one alternative.
struct EtgAlternate {
    int32_t firstEntry;
    int32_t entryCount;
};

// A compiled effect.  The flags come first: the universe reads them.
struct EtgEffectDef {
    uint32_t flags;
    char* name; // file name without directory
    EtgEffectDef* softwareVariant; // used instead while the software renderer is active
    int32_t particleBlockCount; // particle-system slots of each effect; -1 while not compiled
    int32_t variableSize; // bytes of variables (4 each)
    int32_t keyScratchSize; // bytes of key interpolation scratch
    int32_t instanceSize; // bytes of one effect of this definition
    uint8_t* initialIndices; // word index of each initialised variable
    uint32_t* initialValues;
    int32_t initialCount;
    uint8_t* constants; // the data declared at top level
    int32_t constantSize;
    int32_t alternateCount;
    EtgAlternate* alternates;
    int32_t* alternateEntries;
    int32_t alternateEntryCount;
    EtgCodeSegment segments[ETG_SEGMENTS];
    // The effect time at which its code first removes its owner
    // (deleteParentShip), read from the constant start times of the blocks
    // around the call; -1 when the code never does.  The universe removes a
    // wreck by it, so that every machine removes it at the same tick.
    float ownerRemovalTime = -1.0f;
    // Likewise the effect time at which it first hides its owner
    // (hideParentShip); the universe hides a kept wreck by it.
    float ownerHideTime = -1.0f;
    int32_t historySize; // starts kept for the frequency limit; 0 or less: no limit
    int32_t historyNext;
    float* history; // universe times of the latest starts; -1e21 marks an empty slot
};
