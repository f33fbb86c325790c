// Mesh animations: ".MAD" animation files read into checked native records
// (the layout is at the top of mad.cpp), and the per-ship binding that
// drives every mesh object of every level of detail by the channel of the
// same name: six spline curves per channel (three positions, three rotation
// angles), advanced while the mesh is drawn, with the running animation
// started, advanced, looped, stopped and paused here.  Also the ship types'
// animation lists that the statics read.  Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/vecmath.h"
#include "render/meshdraw.h"
#include "script/spline.h"

struct Ship;
struct ShipStatics;

// An animation: its name, start and end times, and whether it loops.
constexpr uint32_t MAD_ANIM_LOOPS = 0x1;
struct MadAnimation {
    const char* name;
    float startTime;
    float endTime;
    uint32_t flags;
};

// A channel drives the mesh object of its name: bit n of the mask is set
// when it moves in animation n; keyCount keys with their times, tension /
// continuity / bias and six value curves.
struct MadChannel {
    const char* name;
    uint16_t nameCheck; // low 16 bits of the name's CRC-32
    uint32_t animationMask;
    int32_t keyCount;
    const float* times;
    const SplineTCB* parameters;
    const float* curves[6];
};

// A loaded animation file: one heap block.
struct MadHeader {
    int32_t nChannels;
    MadChannel* channels;
    int32_t nAnimations;
    MadAnimation* animations;
};

// At most 32 animations (one mask bit each).
constexpr int32_t MAD_ANIMATIONS_MAX = 32;
constexpr int32_t MAD_CHANNELS_MAX = 256;

// The running state of one ship's animations.  The ship's draw binding
// (Ship::gunBindings) points at drawBinding while an animation runs and at
// savedBinding's target otherwise.
struct MadChannelState {
    Spline curves[6]; // curves[0].segment -1: not moving in the current animation
};
struct MadBinding {
    MadHeader* header;
    int32_t creationWords[2];
    int32_t currentAnimation; // -1: none runs
    int32_t paused;
    float startTime;
    float currentTime;
    float accumulatedStep; // since the last draw: the curves' next step
    MadChannelState* channels;
    MeshBinding* savedBinding;
    MeshBinding drawBinding;
    MeshBindingEntry* entries;
    int32_t nEntries;
};

// A ship type's animation lists (the statics' "BindAnimations" and "Mad*"
// keys): the file, two start-up entries, and the index lists.
struct MadAnimList {
    int32_t count;
    int32_t* indices;
};
struct MadAnimInfo {
    MadHeader* header;
    struct {
        int32_t enabled;
        int32_t animation;
    } start[2];
    MadAnimList gunAnims[4];        // open, close, open when damaged, close when damaged
    MadAnimList dockAnims[4];
    MadAnimList mothershipAnims[2]; // open, close
    MadAnimList specialAnims[4];
};
// Frees the lists, the file and the record; null is ignored.
void madAnimInfoFree(MadAnimInfo* info);

// Loads an animation file; a file that is not a well-formed animation file
// ends the program naming it and the fault.
MadHeader* madFileLoad(const char* path);
// The native records of a file's bytes; null with the fault in why.
MadHeader* madFileParse(const uint8_t* bytes, size_t size, char* why, size_t whyCapacity);
void madFileFree(MadHeader* header);
// The animation of that name (any case); none ends the program: "Unable to
// find animation '%s'.".
int32_t madAnimIndexFind(const MadHeader* header, const char* name);
// The channel of that name (case-sensitive), or -1.
int32_t madChannelFind(const MadHeader* header, const char* name);

// The bytes a ship's binding needs for its type (the statics' level-of-detail
// table and animation file), and a new zeroed one.
size_t madBindingSize(const ShipStatics* statics);
MadBinding* madBindingAlloc(const ShipStatics* statics);
// Fills the ship's binding (ship->animation, madBindingAlloc's block): one
// entry per mesh object of each mesh level, bound to its channel; unless
// keepStates, every channel's curves over its keys, no animation, not paused.
void madBindingCreate(Ship* ship, const ShipStatics* statics, bool keepStates);
void madAnimStart(Ship* ship, int32_t n);
// 1 when a non-looping animation just ended (and was stopped).
int32_t madAnimAdvance(Ship* ship, float dt);
void madAnimStop(Ship* ship);
void madAnimPause(Ship* ship, int32_t pause);
// Node callbacks of the binding's entries: an animated node's matrix (1), or
// its local matrix when its channel does not move now (0); a paused node
// keeps the matrix it had.
int madNodeAnimate(void* word, const Matrix4* local, Matrix4* out, void* ship, void* channel);
int madNodeFrozen(void* word, const Matrix4* local, Matrix4* out, void* ship, void* channel);
// After each bound draw: the step is used up.
void madDrawDone(MeshData* mesh, MeshBinding* binding, int32_t level);
// The rotation and translation of a node now (its first-level mesh local
// matrix without a running animation), leaving the animation state alone.
void madNodeMatrixGet(Matrix3* rotation, Vector3* translation, Ship* ship, int32_t node, int32_t channel);

// The statics' animation keys: a new zeroed record holding the type's
// animation file (directory + type name + ".MAD"); null with a warning when
// the file is missing.
MadAnimInfo* madAnimInfoLoad(const char* directory, const char* typeName);
// Reads count lists from a value: each a count, then that many animation
// names (blanks or commas between), into index arrays.  A name the file
// lacks ends the program: "Unable to find animation '%s' for ship type %s.".
// A value that does not scan is refused with a warning and leaves the rest
// of the lists empty.
void madAnimListsRead(const MadHeader* header, MadAnimList* lists, int32_t count, char* value, const char* typeName);
// "%d , %s , %d , %s": the two start-up entries (an enabled value of 1 takes
// the named animation).
void madStartInfoRead(MadAnimInfo* info, char* value, const char* typeName);
