// Mesh animations: the ".MAD" reader, the per-ship binding and the running
// animation.
//
// Animation file, little-endian; offsets are absolute file offsets unless
// said otherwise:
//   12 4  i32 size S of the string block: the last S bytes of the file
//   28 4  i32 channel count             32 4  offset of the channel array
//   36 4  i32 animation count           40 16n the animation table
//   (0-12, 16-28 not read)
//   animation, 16 bytes: offset of the name in the string block; float start
//     time; float end time; u32 flags (bit 0: loops)
//   channel, 48 bytes: 0 offset of the name in the string block (the mesh
//     object it drives); 8 u32 animation mask (bit n: moves in animation n);
//     12 i32 key count K; 16 offset of K key times; 20 offset of K (tension,
//     continuity, bias) triples; 24 six offsets of K-value curves 0 to 5
//     (4-8 not read)
// Curves: translation (curve 1, curve 2, -curve 0), rotation angles 3, 4, 5.
// Every count, offset and name is checked against the body (the bytes before
// the string block) or the string block; times must be finite with each
// animation's end not before its start.
#include "render/mad.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

#include "core/crc32.h"
#include "core/debug.h"
#include "core/file.h"
#include "core/lebytes.h"
#include "core/mem.h"
#include "render/lod.h"
#include "render/mesh.h"
#include "script/nisorient.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

// Copies an animation file into one memory block and plays its animations on the mesh objects of
// ships. madFileParse checks the bytes before copying them, and madBindingCreate ties mesh objects
// to the channels of the same name. While an animation runs, madAnimAdvance moves the ship's clock
// and adds each step to accumulatedStep, madNodeAnimate steps a node's curves by that sum, and
// madDrawDone clears it after the draw. A binding is allocated, created and then started, in that
// order; a negative currentAnimation means that nothing runs.
constexpr size_t HEADER_SIZE = 40;
constexpr size_t ANIMATION_SIZE = 16;
constexpr size_t CHANNEL_SIZE = 48;

// A view of the file that keeps its two regions apart: records and keys must lie in the body,
// names in the string block. It owns neither the bytes nor the message buffer.
struct Reader {
    const uint8_t* bytes;
    size_t body;    // bytes before the string block
    size_t strings; // its size
    char* why;
    size_t whyCapacity;

    // Neither reader checks its offset, so fits must have accepted the range first, or the size
    // check in the case of the header.
    uint32_t u32(size_t at) const { return lebytesU32(bytes + at); }
    float f32(size_t at) const { return lebytesF32(bytes + at); }
    // The arguments are widened to long long, so every format passed here has to use %lld, even
    // for 32-bit values.
    bool fail(const char* format, long long a = 0, long long b = 0) const
    {
        std::snprintf(why, whyCapacity, format, a, b);
        return false;
    }
    bool fits(uint32_t offset, int64_t count, size_t recordSize) const
    {
        // The sum is made in 64 bits so that it cannot wrap: offset 4294967280 with eight 4-byte
        // values ends at 4294967312, where 32 bits would give 16 and pass. A negative count must
        // be refused by the caller beforehand, as the cast would make it huge. With a count of 0
        // the offset is not looked at.
        return count == 0 || uint64_t(offset) + uint64_t(count) * recordSize <= body;
    }
    // A zero-terminated name at offset in the string block; its length.
    bool name(uint32_t offset, size_t* length) const
    {
        if (offset >= strings) {
            return false;
        }
        const uint8_t* start = bytes + body + offset;
        // The search ends with the string block, so a name without a terminator is refused instead
        // of being read past the end of the file.
        const void* end = std::memchr(start, 0, strings - offset);
        if (!end) {
            return false;
        }
        *length = size_t(static_cast<const uint8_t*>(end) - start);
        return true;
    }
};

// Rounds up to a multiple of 16: 0 stays 0, 1 gives 16, 20 gives 32 and 48 stays 48.
size_t align16(size_t n)
{
    return (n + 15) & ~size_t(15);
}

MadBinding* bindingOf(Ship* ship)
{
    return static_cast<MadBinding*>(ship->animation);
}

// The first key at exactly that time; the key count when none is.
int32_t keyAt(const MadChannel& channel, float time)
{
    // The comparison is exact, with no tolerance: for key times 0, 2.5 and 5, time 2.5 gives 1,
    // while time 3 gives 3, the key count, which is not a valid key index.
    for (int32_t k = 0; k < channel.keyCount; ++k) {
        if (channel.times[k] == time) {
            return k;
        }
    }
    return channel.keyCount;
}

// All six curves are placed alike, which lets curve 0's time and segment speak for the whole
// channel. madAnimStart relies on this when it marks an idle channel by setting the segment of
// curve 0 alone to -1.
void curvesPlace(MadChannelState& state, float time, int32_t segment)
{
    for (Spline& curve : state.curves) {
        curve.time = time;
        curve.segment = segment;
    }
}

// The node's matrix from the six curve values; false when a curve ran out.
bool curvesMatrix(MadChannelState& state, float step, Matrix4* out)
{
    float v[6];
    for (int i = 0; i < 6; ++i) {
        v[i] = splineStep(&state.curves[i], step);
        // On this return the output matrix is untouched, so the caller has to supply another, but
        // the curves before this one have already been stepped.
        if (v[i] == SPLINE_END) {
            return false;
        }
    }
    Matrix3 rotation;
    nisEulerToMatrixIdentity(&rotation, v[3], v[4], v[5]);
    const Vector3 translation = {v[1], v[2], -v[0]};
    mat4FromMat3Pos(out, &rotation, &translation);
    return true;
}

} // namespace

// Works in two passes: the first checks every count, offset and name and adds up the memory
// needed, the second copies without further checks. Whatever the second pass reads must therefore
// have been checked in the first. On failure it returns null with the reason in the caller's
// buffer, and nothing has been allocated.
MadHeader* madFileParse(const uint8_t* bytes, size_t size, char* why, size_t whyCapacity)
{
    Reader r{bytes, 0, 0, why, whyCapacity};
    if (size < HEADER_SIZE) {
        r.fail("file of %lld bytes is shorter than the header", (long long)size);
        return nullptr;
    }
    const int32_t stringSize = int32_t(r.u32(12));
    // The subtraction cannot wrap because the file is known to hold the header. In a file of 100
    // bytes a string block of 60 is accepted and leaves a body of 40; 61 is refused.
    if (stringSize < 0 || size_t(stringSize) > size - HEADER_SIZE) {
        r.fail("string block of %lld bytes does not fit the file", stringSize);
        return nullptr;
    }
    r.strings = size_t(stringSize);
    r.body = size - r.strings;
    const int32_t nChannels = int32_t(r.u32(28)), nAnimations = int32_t(r.u32(36));
    const uint32_t channelOffset = r.u32(32);
    // Three animations, for example, need a body of at least 40 + 48 = 88 bytes.
    if (nAnimations < 0 || nAnimations > MAD_ANIMATIONS_MAX || !r.fits(40, nAnimations, ANIMATION_SIZE)) {
        r.fail("animation count %lld does not fit the file (at most %lld)", nAnimations, MAD_ANIMATIONS_MAX);
        return nullptr;
    }
    if (nChannels < 0 || nChannels > MAD_CHANNELS_MAX || !r.fits(channelOffset, nChannels, CHANNEL_SIZE)) {
        r.fail("channel count %lld does not fit the file (at most %lld)", nChannels, MAD_CHANNELS_MAX);
        return nullptr;
    }
    // This sum has to match the take calls below, piece by piece and with the same rounding. The
    // string block comes last and is not rounded; the extra byte is for the terminator added after
    // it.
    size_t blockSize = align16(sizeof(MadHeader)) + align16(size_t(nChannels) * sizeof(MadChannel)) +
                       align16(size_t(nAnimations) * sizeof(MadAnimation)) + r.strings + 1;
    for (int32_t a = 0; a < nAnimations; ++a) {
        const size_t at = HEADER_SIZE + ANIMATION_SIZE * size_t(a);
        size_t length;
        if (!r.name(r.u32(at), &length)) {
            r.fail("animation %lld: name outside the string block", a);
            return nullptr;
        }
        const float start = r.f32(at + 4), end = r.f32(at + 8);
        // Equal start and end times are accepted, so the playing code must cope with an animation
        // of no length. Infinite or NaN times would defeat its comparisons and its wrapping.
        if (!std::isfinite(start) || !std::isfinite(end) || end < start) {
            r.fail("animation %lld: times are not a span", a);
            return nullptr;
        }
    }
    for (int32_t c = 0; c < nChannels; ++c) {
        const size_t at = channelOffset + CHANNEL_SIZE * size_t(c);
        size_t length;
        if (!r.name(r.u32(at), &length)) {
            r.fail("channel %lld: name outside the string block", c);
            return nullptr;
        }
        const int32_t keys = int32_t(r.u32(at + 12));
        if (keys < 0 || !r.fits(r.u32(at + 16), keys, 4) || !r.fits(r.u32(at + 20), keys, 12)) {
            r.fail("channel %lld: %lld keys do not fit the file", c, keys);
            return nullptr;
        }
        for (int i = 0; i < 6; ++i) {
            if (!r.fits(r.u32(at + 24 + 4 * size_t(i)), keys, 4)) {
                r.fail("channel %lld: curve %lld does not fit the file", c, i);
                return nullptr;
            }
        }
        // Seven float arrays per channel, the key times and six curves, and one array of spline
        // parameters. With five keys each float array takes 20 bytes, rounded to 32, so the seven
        // take 224.
        blockSize += align16(size_t(keys) * 4) * 7 + align16(size_t(keys) * sizeof(SplineTCB));
    }

    auto* block = static_cast<uint8_t*>(memAlloc(blockSize, MEM_FROM_TOP));
    uint8_t* at = block;
    // Hands out the next piece of the block, moving on by the rounded size so that every piece
    // starts at a multiple of 16 from the block's start.
    auto take = [&](size_t bytesWanted) {
        uint8_t* p = at;
        at += align16(bytesWanted);
        return p;
    };
    auto* header = reinterpret_cast<MadHeader*>(take(sizeof(MadHeader)));
    header->nChannels = nChannels;
    header->nAnimations = nAnimations;
    header->channels = reinterpret_cast<MadChannel*>(take(size_t(nChannels) * sizeof(MadChannel)));
    header->animations = reinterpret_cast<MadAnimation*>(take(size_t(nAnimations) * sizeof(MadAnimation)));
    auto floats = [&](uint32_t offset, int32_t count) {
        auto* out = reinterpret_cast<float*>(take(size_t(count) * 4));
        for (int32_t k = 0; k < count; ++k) {
            out[k] = r.f32(offset + 4 * size_t(k));
        }
        return out;
    };
    for (int32_t c = 0; c < nChannels; ++c) {
        const size_t in = channelOffset + CHANNEL_SIZE * size_t(c);
        MadChannel& channel = header->channels[c];
        channel.animationMask = r.u32(in + 8);
        channel.keyCount = int32_t(r.u32(in + 12));
        channel.times = floats(r.u32(in + 16), channel.keyCount);
        auto* parameters = reinterpret_cast<SplineTCB*>(take(size_t(channel.keyCount) * sizeof(SplineTCB)));
        for (int32_t k = 0; k < channel.keyCount; ++k) {
            const size_t p = r.u32(in + 20) + 12 * size_t(k);
            parameters[k] = {r.f32(p), r.f32(p + 4), r.f32(p + 8)};
        }
        channel.parameters = parameters;
        for (int i = 0; i < 6; ++i) {
            channel.curves[i] = floats(r.u32(in + 24 + 4 * size_t(i)), channel.keyCount);
        }
    }
    // The string block, copied whole; names point into the copy.
    char* strings = reinterpret_cast<char*>(at);
    // The names were checked as offsets into this block, so adding an offset to the copy's start
    // is enough. The file's bytes can be released afterwards, as nothing in the header points into
    // them.
    std::memcpy(strings, bytes + r.body, r.strings);
    strings[r.strings] = '\0';
    for (int32_t a = 0; a < nAnimations; ++a) {
        const size_t in = HEADER_SIZE + ANIMATION_SIZE * size_t(a);
        header->animations[a] = {strings + r.u32(in), r.f32(in + 4), r.f32(in + 8), r.u32(in + 12)};
    }
    for (int32_t c = 0; c < nChannels; ++c) {
        MadChannel& channel = header->channels[c];
        channel.name = strings + r.u32(channelOffset + CHANNEL_SIZE * size_t(c));
        // A 16-bit check of the name, compared before the name itself in madChannelBind. Different
        // names can share a value, so a match still needs the full comparison.
        channel.nameCheck = crc32Low16(channel.name, std::strlen(channel.name));
    }
    return header;
}

// The caller never sees null: a file that fails the checks ends the program with its path and the
// reason.
MadHeader* madFileLoad(const char* path)
{
    void* bytes = nullptr;
    const int32_t size = fileLoadAlloc(path, &bytes, 0);
    char why[160];
    MadHeader* header = madFileParse(static_cast<const uint8_t*>(bytes), size_t(size), why, sizeof why);
    memRelease(bytes);
    if (!header) {
        debugFatalExitf(__FILE__, __LINE__, "madFileLoad: bad animation file %s: %s", path, why);
    }
    return header;
}

// Channels, keys, animations and names all lie in the header's own block, so one release frees
// everything.
void madFileFree(MadHeader* header)
{
    if (header) {
        memRelease(header);
    }
}

// Ignores case and returns the first match; an unknown name ends the program.
int32_t madAnimIndexFind(const MadHeader* header, const char* name)
{
    for (int32_t a = 0; a < header->nAnimations; ++a) {
        if (strcasecmp(header->animations[a].name, name) == 0) {
            return a;
        }
    }
    debugFatalExitf(__FILE__, __LINE__, "Unable to find animation '%s'.", name);
}

// Unlike the animation search, this one respects case and reports an unknown name as -1, which
// madNodeMatrixGet accepts and answers with the resting matrix.
int32_t madChannelFind(const MadHeader* header, const char* name)
{
    for (int32_t c = 0; c < header->nChannels; ++c) {
        if (std::strcmp(header->channels[c].name, name) == 0) {
            return c;
        }
    }
    return -1;
}

void madAnimInfoFree(MadAnimInfo* info)
{
    if (!info) {
        return;
    }
    for (MadAnimList* lists : {info->gunAnims, info->dockAnims, info->specialAnims}) {
        for (int i = 0; i < 4; ++i) {
            memRelease(lists[i].indices);
        }
    }
    for (MadAnimList& list : info->mothershipAnims) {
        memRelease(list.indices);
    }
    madFileFree(info->header);
    memRelease(info);
}

// ---- the binding ---------------------------------------------------------------

static int32_t meshEntryCount(const ShipStatics* statics)
{
    // One entry for each object of each MESH level that has a mesh. madBindingCreate must walk
    // exactly these levels, because the entry array is sized by this count.
    int32_t entries = 0;
    const LodTable* table = statics->LODFile;
    for (int32_t i = 0; table && i < table->nLevels; ++i) {
        if ((table->level[i].flags & LOD_TYPE_MASK) == LOD_MESH && table->level[i].pData) {
            entries += table->level[i].pData->nObjects;
        }
    }
    return entries;
}

static const MadHeader* headerOf(const ShipStatics* statics)
{
    const auto* info = static_cast<const MadAnimInfo*>(statics->madStatic);
    return info ? info->header : nullptr;
}

// The layout is the binding, then one state per channel, then the mesh entries; madBindingCreate
// computes its pointers with the same rounding, so the two must change together. A ship type
// without animations has no channel states but still gets its entries.
size_t madBindingSize(const ShipStatics* statics)
{
    const MadHeader* header = headerOf(statics);
    const size_t channels = header ? size_t(header->nChannels) : 0;
    return align16(sizeof(MadBinding)) + align16(channels * sizeof(MadChannelState)) +
           size_t(meshEntryCount(statics)) * sizeof(MeshBindingEntry);
}

MadBinding* madBindingAlloc(const ShipStatics* statics)
{
    const size_t size = madBindingSize(statics);
    auto* binding = static_cast<MadBinding*>(memAlloc(size, 0));
    // Zeroed memory is not yet an idle binding: currentAnimation 0 would mean that animation 0
    // runs, with no header behind it. madBindingCreate without keepStates sets it to -1.
    std::memset(static_cast<void*>(binding), 0, size);
    return binding;
}

namespace {

// What madChannelBind needs from one call to the next; the next pointer runs on across the levels,
// so that their entries follow one another in one array.
struct BindWalk {
    Ship* ship;
    const MadHeader* header;
    MeshBindingEntry* next;
};

int madChannelBind(void* context, MeshObject* object, int32_t)
{
    auto* walk = static_cast<BindWalk*>(context);
    // Every visited object uses up an entry, even one that no channel drives, which keeps the
    // entries in step with the order of the walk.
    MeshBindingEntry& entry = *walk->next++;
    entry.nodeCallback = nullptr;
    entry.words[0] = walk->ship;
    entry.object = object;
    for (int32_t c = 0; object->name && walk->header && c < walk->header->nChannels; ++c) {
        const MadChannel& channel = walk->header->channels[c];
        if (channel.nameCheck == object->nameCheck && std::strcmp(channel.name, object->name) == 0) {
            entry.nodeCallback = madNodeAnimate;
            // The channel index travels inside a pointer-sized word and is turned back into a
            // number by madNodeAnimate.
            entry.words[1] = reinterpret_cast<void*>(intptr_t(c));
            entry.words[2] = nullptr;
            break;
        }
    }
    return 0;
}

} // namespace

void madBindingCreate(Ship* ship, const ShipStatics* statics, bool keepStates)
{
    MadBinding* binding = bindingOf(ship);
    const MadHeader* header = headerOf(statics);
    binding->header = const_cast<MadHeader*>(header);
    uint8_t* after = reinterpret_cast<uint8_t*>(binding) + align16(sizeof(MadBinding));
    binding->channels = reinterpret_cast<MadChannelState*>(after);
    const size_t channels = header ? size_t(header->nChannels) : 0;
    binding->entries = reinterpret_cast<MeshBindingEntry*>(after + align16(channels * sizeof(MadChannelState)));
    binding->nEntries = meshEntryCount(statics);
    // Lets madDrawDone get from the draw binding, which is all it receives, back to the ship's
    // binding.
    binding->drawBinding.word = binding;
    binding->drawBinding.postDraw = madDrawDone;
    BindWalk walk{ship, header, binding->entries};
    const LodTable* table = statics->LODFile;
    for (int32_t i = 0; i < LOD_LEVELS_MAX; ++i) {
        binding->drawBinding.levels[i] = nullptr;
        if (table && i < table->nLevels && (table->level[i].flags & LOD_TYPE_MASK) == LOD_MESH &&
            table->level[i].pData) {
            // Each level starts where the walk of the previous one ended: with meshes of 4 and 2
            // objects, level 0 begins at entry 0 and level 1 at entry 4.
            binding->drawBinding.levels[i] = walk.next;
            meshWalk(table->level[i].pData, &walk, madChannelBind, nullptr);
        }
    }
    // The pointers and entries above are rebuilt either way. With keepStates the curves, the
    // current animation and the paused flag stay as they are in the binding.
    if (keepStates) {
        return;
    }
    for (size_t c = 0; c < channels; ++c) {
        const MadChannel& channel = header->channels[c];
        for (int i = 0; i < 6; ++i) {
            splineSetTCB(&binding->channels[c].curves[i], channel.keyCount, channel.curves[i], channel.times,
                         channel.parameters);
        }
    }
    binding->currentAnimation = -1;
    binding->paused = 0;
}

void madAnimStart(Ship* ship, int32_t n)
{
    MadBinding* binding = bindingOf(ship);
    const MadHeader* header = binding->header;
    if (!header || n < 0 || n >= header->nAnimations) {
        debugFatalExitf(__FILE__, __LINE__, "madAnimStart: no animation %d", int(n));
    }
    // There is room for one earlier binding, which madAnimStop puts back, so each start is to be
    // paired with a stop.
    binding->savedBinding = static_cast<MeshBinding*>(ship->gunBindings);
    ship->gunBindings = &binding->drawBinding;
    binding->currentAnimation = n;
    binding->accumulatedStep = 0.0f;
    binding->startTime = binding->currentTime = header->animations[n].startTime;
    for (int32_t c = 0; c < header->nChannels; ++c) {
        const MadChannel& channel = header->channels[c];
        MadChannelState& state = binding->channels[c];
        // Bit n of the mask tells whether the channel moves in animation n: mask 5 covers
        // animations 0 and 2. In the others, madNodeAnimate sees the -1 and returns the node's
        // local matrix.
        if (!(channel.animationMask & (1u << n))) {
            state.curves[0].segment = -1;
            continue;
        }
        curvesPlace(state, binding->startTime, keyAt(channel, binding->startTime));
    }
}

void madAnimStop(Ship* ship)
{
    MadBinding* binding = bindingOf(ship);
    ship->gunBindings = binding->savedBinding;
    binding->currentAnimation = -1;
}

// Returns 1 only on the step that ends an animation that does not loop, after stopping it; paused,
// idle and running all give 0.
int32_t madAnimAdvance(Ship* ship, float dt)
{
    MadBinding* binding = bindingOf(ship);
    if (binding->paused || binding->currentAnimation < 0) {
        return 0;
    }
    const MadAnimation& animation = binding->header->animations[binding->currentAnimation];
    const float start = animation.startTime, end = animation.endTime;
    float t = binding->currentTime + dt;
    // Reaching the end exactly does not stop it: with end 6 and time 5.5, a step of 0.5 plays time
    // 6 and the following step ends the animation.
    if (t > end) {
        if (!(animation.flags & MAD_ANIM_LOOPS)) {
            madAnimStop(ship);
            return 1;
        }
        // The overshoot carries on from the start: in a loop from 2 to 6, time 5.5 plus a step of
        // 1 gives 6.5, which becomes 2.5.
        if (end > start) {
            t = t - end + start;
            while (t + dt > end && dt < end - start) {
                t = t - end + start;
            }
        } else {
            t = start; // a loop of no length stays at its start
        }
    }
    binding->currentTime = t;
    // Steps add up while the ship is not drawn, so that the next draw moves the curves by all the
    // time passed since the last one.
    binding->accumulatedStep += dt;
    return 0;
}

int madNodeAnimate(void*, const Matrix4* local, Matrix4* out, void* shipWord, void* channelWord)
{
    auto* ship = static_cast<Ship*>(shipWord);
    MadBinding* binding = bindingOf(ship);
    const int32_t c = int32_t(reinterpret_cast<intptr_t>(channelWord));
    // The test for a running animation has to come first: the header may be null for a ship type
    // without animations, and madAnimStart refuses to start one there.
    if (binding->currentAnimation < 0 || c < 0 || c >= binding->header->nChannels ||
        binding->channels[c].curves[0].segment == -1) {
        *out = *local;
        return 0;
    }
    MadChannelState& state = binding->channels[c];
    const MadAnimation& animation = binding->header->animations[binding->currentAnimation];
    const float start = animation.startTime, end = animation.endTime;
    float step = binding->accumulatedStep;
    if (state.curves[0].time + step > end) {
        if (!(animation.flags & MAD_ANIM_LOOPS)) {
            // The last step is cut short so that the node lands on the end pose and not beyond it.
            step = end - state.curves[0].time;
        } else if (end > start) {
            // The remainder folds several missed loops into one: in a loop from 2 to 6, curve time
            // 5 and a sum of 10 reach 15, which is 9 past the end; 9 modulo 4 is 1, so the curves
            // restart at 2 and step by 1 to time 3.
            step = std::fmod(state.curves[0].time + step - end, end - start);
            curvesPlace(state, start, keyAt(binding->header->channels[c], binding->startTime));
        } else {
            step = 0.0f;
        }
    }
    if (!curvesMatrix(state, step, out)) {
        *out = *local;
        return 0;
    }
    return 1;
}

// Leaves the output matrix as it is, so a paused node keeps the one madAnimPause stored in its
// entry.
int madNodeFrozen(void*, const Matrix4*, Matrix4*, void*, void*)
{
    return 1;
}

// All nodes of a draw step by the same sum, so it may be cleared only after the last of them;
// clearing it in madNodeAnimate would hold the other nodes back.
void madDrawDone(MeshData*, MeshBinding* drawBinding, int32_t)
{
    static_cast<MadBinding*>(drawBinding->word)->accumulatedStep = 0.0f;
}

void madAnimPause(Ship* ship, int32_t pause)
{
    MadBinding* binding = bindingOf(ship);
    for (int32_t i = 0; i < binding->nEntries; ++i) {
        MeshBindingEntry& entry = binding->entries[i];
        if (pause && entry.nodeCallback == madNodeAnimate) {
            // The pose is computed into the entry before the callback is exchanged, because
            // madNodeFrozen writes none. Entries without a channel match neither test and keep
            // their null callback.
            madNodeAnimate(entry.words[2], &entry.object->localMatrix, &entry.matrix, entry.words[0], entry.words[1]);
            entry.nodeCallback = madNodeFrozen;
        } else if (!pause && entry.nodeCallback == madNodeFrozen) {
            entry.nodeCallback = madNodeAnimate;
        }
    }
    binding->paused = pause;
}

void madNodeMatrixGet(Matrix3* rotation, Vector3* translation, Ship* ship, int32_t node, int32_t channel)
{
    MadBinding* binding = bindingOf(ship);
    Matrix4 m;
    bool animated = false;
    if (binding->currentAnimation >= 0 && channel >= 0 && channel < binding->header->nChannels) {
        // Works on a copy, so that asking for a matrix does not disturb the curves being drawn.
        // The copy is placed at time 0 and taken to the current time in a single step.
        MadChannelState copy = binding->channels[channel];
        curvesPlace(copy, 0.0f, 0);
        animated = curvesMatrix(copy, binding->currentTime, &m);
    }
    if (!animated) {
        const LodTable* table = static_cast<const ShipStatics*>(ship->statics)->LODFile;
        const MeshHierarchyEntry* flat = table && table->nLevels > 0 ? table->level[0].hierarchy : nullptr;
        const MeshData* mesh = table && table->nLevels > 0 ? table->level[0].pData : nullptr;
        // With no animated matrix the node's resting matrix from level 0 is used, and where that
        // cannot be had either, the identity rotation with no translation.
        if (!flat || !mesh || node < 0 || node >= mesh->nObjects || !flat[node].object) {
            *rotation = {1, 0, 0, 0, 1, 0, 0, 0, 1};
            *translation = {0, 0, 0};
            return;
        }
        m = flat[node].object->localMatrix;
    }
    mat3FromMat4(rotation, &m);
    *translation = {m.m14, m.m24, m.m34};
}

// ---- the statics' animation keys -------------------------------------------------

MadAnimInfo* madAnimInfoLoad(const char* directory, const char* typeName)
{
    char path[FILE_NAME_CAPACITY];
    std::snprintf(path, sizeof path, "%s%s.MAD", directory ? directory : "", typeName);
    // An absent file is allowed and gives null with a warning, while one that exists but is
    // malformed ends the program in madFileLoad.
    if (!fileCheckExists(path, 0)) {
        debugWarningPrintf(__FILE__, __LINE__, "No animation file %s", path);
        return nullptr;
    }
    auto* info = static_cast<MadAnimInfo*>(memAlloc(sizeof(MadAnimInfo), 0));
    // The lists must start out null, as madAnimListsRead releases a list's old indices before it
    // fills the list.
    std::memset(static_cast<void*>(info), 0, sizeof *info);
    info->header = madFileLoad(path);
    return info;
}

// The next token of a list value (blanks, tabs and commas between).
static char* listToken(char** cursor)
{
    // Cuts the text in place, so tokens point into the caller's buffer: "2, fire,reload" gives
    // "2", "fire", "reload" and then null.
    char* token = *cursor + std::strspn(*cursor, " \t,");
    if (!*token) {
        return nullptr;
    }
    // The cursor is moved before the separator is overwritten, since the move depends on it. At
    // the end of the text it stays on the terminator, so that the next call finds nothing.
    char* end = token + std::strcspn(token, " \t,");
    *cursor = *end ? end + 1 : end;
    *end = '\0';
    return token;
}

// The index of a named animation of a ship type's file; none ends the
// program naming both.
static int32_t typeAnimIndex(const MadHeader* header, const char* name, const char* typeName)
{
    for (int32_t a = 0; a < header->nAnimations; ++a) {
        if (strcasecmp(header->animations[a].name, name) == 0) {
            return a;
        }
    }
    debugFatalExitf(__FILE__, __LINE__, "Unable to find animation '%s' for ship type %s.", name, typeName);
}

// The value holds, for each list, a count and then that many names: "2 open close 1 fire" fills
// list 0 with two indices and list 1 with one. A bad count or a lack of names stops the reading,
// and the lists after that point keep what they had.
void madAnimListsRead(const MadHeader* header, MadAnimList* lists, int32_t count, char* value, const char* typeName)
{
    char* cursor = value;
    for (int32_t l = 0; l < count; ++l) {
        MadAnimList& list = lists[l];
        memRelease(list.indices);
        list = {0, nullptr};
        const char* countText = listToken(&cursor);
        int n = 0;
        if (!countText || std::sscanf(countText, "%d", &n) != 1 || n < 0 || n > MAD_ANIMATIONS_MAX) {
            debugWarningPrintf(__FILE__, __LINE__, "Bad animation list \"%.60s\"", value);
            return;
        }
        if (n == 0) {
            continue;
        }
        list.indices = static_cast<int32_t*>(memAlloc(size_t(n) * sizeof(int32_t), 0));
        for (int i = 0; i < n; ++i) {
            const char* name = listToken(&cursor);
            if (!name) {
                debugWarningPrintf(__FILE__, __LINE__, "Animation list short of names");
                return;
            }
            list.indices[i] = typeAnimIndex(header, name, typeName);
            // The count grows with each index stored, so a list that announces three names and
            // gives two ends with a count of 2 and no unset index within it.
            list.count = i + 1;
        }
    }
}

// Reads pairs of a flag and a name, as in "1 open 0 none". Entries for which no full pair is left
// stay unchanged.
void madStartInfoRead(MadAnimInfo* info, char* value, const char* typeName)
{
    char* cursor = value;
    for (auto& entry : info->start) {
        const char* flag = listToken(&cursor);
        const char* name = listToken(&cursor);
        if (!flag || !name) {
            return;
        }
        int enabled = 0;
        // Only the number 1 enables an entry; 2 or text counts as off. The name of a disabled
        // entry is consumed but not looked up, so it need not exist in the file.
        entry.enabled = std::sscanf(flag, "%d", &enabled) == 1 && enabled == 1 ? 1 : 0;
        if (entry.enabled) {
            entry.animation = typeAnimIndex(info->header, name, typeName);
        }
    }
}
