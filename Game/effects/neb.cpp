// Nebulae: creation from a level's layout, linking, drift, removal and fading.
#include "effects/neb.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "core/calllog.h"
#include "core/debug.h"
#include "core/mem.h"
#include "core/rng.h"
#include "effects/cloudbolt.h"
#include "effects/nebdraw.h"
#include "effects/spacefog.h"
#include "universe/otherstatics.h"
#include "universe/univ.h"
#include "universe/univnew.h"

// Builds nebulae as chunks scattered in a box and joined by chains of tendrils, and keeps them up
// to date while the game runs. nebCreateFromLayout allocates both arrays, places the chunks, links
// them, drops those left without a tendril and then creates the game objects. After that
// nebFrameUpdate moves the chunks, and nebChunkRemoved hides tendrils and splits chains when an
// object goes. Headers sit in a fixed global array, and chunks, tendrils and objects point at one
// another, so the arrays must not move once the objects exist. Most random choices come from one
// stream, so adding, removing or reordering a draw changes everything drawn later.
float NEB_FOG_RED = 0.1f, NEB_FOG_GREEN = 0.3f, NEB_FOG_BLUE = 0.7f;
float NEB_BG_SCALAR = 0.2f;
float NEB_TENDRIL_RED_DEV = 0.05f, NEB_TENDRIL_GREEN_DEV = 0.05f, NEB_TENDRIL_BLUE_DEV = 0.1f;
float NEB_DISTANCE_DESATURATION = 127.0f;
float NEB_MAX_TENDRIL_ANGULAR_DEVIATION = 45.0f;
float NEB_MAX_TENDRIL_DISTANCE = 80000.0f;
float NEB_PICK_DISTANCE_THRESHOLD = 12000.0f;
float NEB_PICK_DISTANCE_MINTHRESH = 500.0f;
float NEB_SHUFFLE_DISTANCE = 550.0f;
float NEB_VEL_RAN_MULTIPLIER = 0.4f;
float NEB_RAN_RANGE = 3.0f;
float NEB_VEL_BASE = 0.4f;
float NEB_TENDRIL_RADIUS_BASE = 200.0f;
float NEB_TENDRIL_RADIUS_RANGE = 400.0f;

const TweakEntry nebTweakTable[] = {
    TWEAK_ROW(NEB_RADIUS, tweakReadReal),
    TWEAK_ROW(NEB_FOG_RED, tweakReadReal),
    TWEAK_ROW(NEB_FOG_GREEN, tweakReadReal),
    TWEAK_ROW(NEB_FOG_BLUE, tweakReadReal),
    TWEAK_ROW(NEB_BG_SCALAR, tweakReadReal),
    TWEAK_ROW(NEB_TENDRIL_RED_DEV, tweakReadReal),
    TWEAK_ROW(NEB_TENDRIL_GREEN_DEV, tweakReadReal),
    TWEAK_ROW(NEB_TENDRIL_BLUE_DEV, tweakReadReal),
    TWEAK_ROW(NEB_DISTANCE_DESATURATION, tweakReadReal),
    TWEAK_ROW(NEB_MAX_TENDRIL_ANGULAR_DEVIATION, tweakReadReal),
    TWEAK_ROW(NEB_MAX_TENDRIL_DISTANCE, tweakReadReal),
    TWEAK_ROW(NEB_PICK_DISTANCE_THRESHOLD, tweakReadReal),
    TWEAK_ROW(NEB_PICK_DISTANCE_MINTHRESH, tweakReadReal),
    TWEAK_ROW(NEB_SHUFFLE_DISTANCE, tweakReadReal),
    TWEAK_ROW(NEB_VEL_RAN_MULTIPLIER, tweakReadReal),
    TWEAK_ROW(NEB_RAN_RANGE, tweakReadReal),
    TWEAK_ROW(NEB_VEL_BASE, tweakReadReal),
    TWEAK_ROW(NEB_TENDRIL_RADIUS_BASE, tweakReadReal),
    TWEAK_ROW(NEB_TENDRIL_RADIUS_RANGE, tweakReadReal),
    {nullptr, nullptr, nullptr, 0},
};

NebulaHeader nebNebulae[NEB_MAX_NEBULAE];
int32_t nebNebulaCount = 0;
// A running total: nebAlloc adds to it, while nebTubeLevelFree and nebChunksCompact subtract.
// nebHeaderFree does not subtract the chunk and tendril arrays; nebModuleClose sets the total to 0
// afterwards.
uint32_t nebBytesAllocated = 0;
int32_t nebAttributeFlags = 0;

namespace {

constexpr int NEB_STREAM = 5;
constexpr int32_t NEB_PICK_CANDIDATES = 16;
// nebChunkDrift uses the difference of the two limits, 245 - 160 = 85, as the farthest a chunk may
// stray from its home.
constexpr float NEB_INNER_LIMIT = 160.0f;
constexpr float NEB_OUTER_LIMIT = 245.0f;
constexpr float NEB_DEGREES_PER_RADIAN = 57.2957764f;
constexpr uint8_t NEB_BASE_ALPHA = 0xa3;

// The block comes back zeroed, which the linking relies on: null ends mark a tendril as free.
// Whoever releases the block has to take the same size off the total.
void* nebAlloc(size_t bytes)
{
    nebBytesAllocated += uint32_t(bytes);
    void* block = memAlloc(bytes, 0);
    std::memset(block, 0, bytes);
    return block;
}

// Spreads evenly around a: for 0.1 and 0.05 the result runs from 0.05 to just under 0.15. A spread
// of 0 gives a itself and draws nothing.
float nebRandomAround(float a, float b)
{
    return nebRandomUpTo(2.0f * b) - b + a;
}

// The fraction is cut off, not rounded, so 0.3 gives 76. Limiting is needed because the random
// spread can push a channel below 0 or above 1, and the excess would spill into the neighbouring
// channel.
uint32_t nebChannelByte(float value)
{
    const int32_t byte = int32_t(value * 255.0f);
    return byte < 0 ? 0u : byte > 255 ? 255u : uint32_t(byte);
}

void nebTendrilInit(NebTendril* tendril)
{
    *tendril = {};
    const uint32_t red = nebChannelByte(nebRandomAround(NEB_FOG_RED, NEB_TENDRIL_RED_DEV));
    const uint32_t green = nebChannelByte(nebRandomAround(NEB_FOG_GREEN, NEB_TENDRIL_GREEN_DEV));
    const uint32_t blue = nebChannelByte(nebRandomAround(NEB_FOG_BLUE, NEB_TENDRIL_BLUE_DEV));
    // Alpha is in the top byte and red in the lowest. The default fog colour without any spread
    // gives 25, 76 and 178, packed as 0xa3b24c19.
    tendril->baseColour = uint32_t(NEB_BASE_ALPHA) << 24 | blue << 16 | green << 8 | red;
    tendril->drawnColour = tendril->baseColour;
    tendril->baseAlpha = NEB_BASE_ALPHA;
    tendril->fade = 1.0f;
}

// A random unit direction (clouds' stream) times one of NEB_RAN_RANGE speed
// steps above NEB_VEL_BASE (nebulae's stream).
void nebChunkVelocityNew(NebChunk* chunk)
{
    Vector3 direction;
    cloudRandomDirection(&direction);
    // The number is drawn even when there are no steps, so the stream advances by one either way.
    // With the defaults the step is 0, 1 or 2 and the speed 0.4, 0.8 or 1.2.
    const uint32_t r = rngNext(NEB_STREAM);
    const int32_t steps = int32_t(NEB_RAN_RANGE);
    const float step = steps > 0 ? float(r % uint32_t(steps)) : 0.0f;
    chunk->velocity = vecScaled(direction, step * NEB_VEL_RAN_MULTIPLIER + NEB_VEL_BASE);
}

void nebChunkInit(NebChunk* chunk)
{
    *chunk = {};
    chunk->innerLimit = NEB_INNER_LIMIT;
    chunk->outerLimit = NEB_OUTER_LIMIT;
    nebChunkVelocityNew(chunk);
}

// Spreads the chunks over a box around centre: a size of 1000 gives -500 to just under 500 on that
// axis. The header is set after nebChunkInit, which clears the whole chunk.
void nebChunksPlace(NebulaHeader* header, const Vector3& centre, const Vector3& size)
{
    for (uint32_t i = 0; i < header->chunkCount; ++i) {
        NebChunk* chunk = &header->chunks[i];
        nebChunkInit(chunk);
        const float x = nebRandomUpTo(size.x) - 0.5f * size.x;
        const float y = nebRandomUpTo(size.y) - 0.5f * size.y;
        const float z = nebRandomUpTo(size.z) - 0.5f * size.z;
        chunk->home = {centre.x + x, centre.y + y, centre.z + z};
        chunk->header = header;
    }
}

// Two tendrils are the limit, one leading in and one leading out, so chunks form chains and never
// branch. The taken flag bars chunks already tried or used for the chain being built.
bool nebEligible(const NebChunk& chunk)
{
    return (chunk.flags & NEB_CHUNK_TAKEN) == 0 && chunk.tendrilCount < 2;
}

float nebDistance(const NebChunk* a, const NebChunk* b)
{
    return std::sqrt(vecDistanceSquared(a->home, b->home));
}

// True when a tendril already joins the two chunks.
bool nebJoined(const NebChunk* a, const NebChunk* b)
{
    for (uint32_t i = 0; i < a->tendrilCount && i < uint32_t(NEB_CHUNK_TENDRILS); ++i) {
        const NebTendril* t = a->tendrils[i];
        if (t != nullptr && ((t->first == a && t->second == b) || (t->first == b && t->second == a))) {
            return true;
        }
    }
    return false;
}

// The turn, in degrees, from the link from -> current to current -> c.
float nebTurnAngle(const NebChunk* from, const NebChunk* current, const NebChunk* c)
{
    Vector3 u = vecSub(current->home, from->home);
    Vector3 v = vecSub(c->home, current->home);
    vecUnitize(&u);
    vecUnitize(&v);
    float d = vecDot(&u, &v);
    // Rounding may leave the dot product of two unit vectors a hair outside
    // [-1, 1], which would turn the square root below into no number.
    d = d > 1.0f ? 1.0f : d < -1.0f ? -1.0f : d;
    // d is the cosine and the root is the sine of the turn, so 0 means straight on and 180
    // straight back. For d = 0.5 the root is 0.866 and the turn 60 degrees, too sharp for the
    // default limit of 45.
    return std::fabs(mathAtan2(std::sqrt((1.0f + d) * (1.0f - d)), d)) * NEB_DEGREES_PER_RADIAN;
}

// Does not check for room: both chunks must have fewer than two tendrils, which nebEligible and
// the loop in nebTendrilsLink see to. Each chunk also records which end of the tendril it holds.
void nebJoin(NebTendril* tendril, NebChunk* a, NebChunk* b)
{
    tendril->first = a;
    tendril->second = b;
    a->tendrils[a->tendrilCount] = tendril;
    a->ends[a->tendrilCount++] = NEB_END_FIRST;
    b->tendrils[b->tendrilCount] = tendril;
    b->ends[b->tendrilCount++] = NEB_END_SECOND;
    tendril->direction = vecSub(b->home, a->home);
    vecUnitize(&tendril->direction);
}

// Free means that neither end is set, so a tendril counts as used as soon as nebJoin has run on
// it.
NebTendril* nebTendrilFree(NebulaHeader* header)
{
    for (uint32_t i = 0; i < header->tendrilCount; ++i) {
        NebTendril* t = &header->tendrils[i];
        if (t->first == nullptr && t->second == nullptr) {
            return t;
        }
    }
    return nullptr;
}

void nebTakenClear(NebulaHeader* header)
{
    for (uint32_t i = 0; i < header->chunkCount; ++i) {
        header->chunks[i].flags &= ~NEB_CHUNK_TAKEN;
    }
}

// Each turn of the outer loop builds one chain: a starting pair, then one chunk after another
// until no chunk fits, the length is used up or the tendrils run out. Every completed turn uses at
// least one tendril, so the loop ends.
void nebTendrilsLink(NebulaHeader* header)
{
    for (;;) {
        nebTakenClear(header);
        NebTendril* tendril = nebTendrilFree(header);
        if (tendril == nullptr) {
            break;
        }
        nebTendrilInit(tendril);
        NebChunk* r = nullptr;
        NebChunk* q = nullptr;
        while (q == nullptr) {
            r = nebChunkPick(header, 0, nullptr, nullptr);
            if (r == nullptr) {
                break;
            }
            // Marked before the partner is sought, so the chunk cannot be its own partner. If no
            // partner is found the mark stays, and the next pick must return a different chunk,
            // which makes this loop end.
            r->flags |= NEB_CHUNK_TAKEN;
            q = nebChunkPick(header, 1, r, nullptr);
        }
        if (q == nullptr) {
            // No chunk left that could start a chain.
            break;
        }
        q->flags |= NEB_CHUNK_TAKEN;
        nebJoin(tendril, r, q);
        tendril->flags |= NEB_TENDRIL_CHAIN_START;
        NebTendril* last = tendril;
        // The budget limits the chain's total length, but it is checked after a link is made, so
        // the last link may go beyond it.
        float budget = NEB_MAX_TENDRIL_DISTANCE - nebDistance(r, q);
        // A chunk that already had a tendril from an earlier chain is full once this one reaches
        // it, and the chain stops there.
        while (budget > 0.0f && q->tendrilCount < 2) {
            NebChunk* s = nebChunkPick(header, 1, r, q);
            if (s == nullptr) {
                break;
            }
            s->flags |= NEB_CHUNK_TAKEN;
            NebTendril* link = nebTendrilFree(header);
            if (link == nullptr) {
                break;
            }
            nebJoin(link, q, s);
            last->next = link;
            link->previous = last;
            last = link;
            budget -= nebDistance(q, s);
            if (!(budget > 0.0f)) {
                break;
            }
            // Moves one chunk along, so that the next turn is measured from the link just made.
            r = q;
            q = s;
        }
        // A chain of a single tendril carries both the start and the end flag, which
        // nebChunksCompact looks for.
        last->flags |= NEB_TENDRIL_CHAIN_END;
    }
    nebTakenClear(header);
}

// Translates a pointer into the old array to the same chunk in the new one; null, the mark of a
// free tendril, stays null.
NebChunk* nebMoved(NebChunk* old, NebChunk* oldBase, NebChunk* newBase, const uint32_t* newIndex)
{
    return old == nullptr ? nullptr : &newBase[newIndex[old - oldBase]];
}

// Copies the chunks that have a tendril into a smaller array, keeping their order, and redirects
// the tendrils to it. The tendril array stays where it is, so the pointers held by the chunks
// remain valid. The result counts the tendrils in use, including those hidden below.
int32_t nebChunksCompact(NebulaHeader* header)
{
    uint32_t kept = 0;
    for (uint32_t i = 0; i < header->chunkCount; ++i) {
        NebChunk& chunk = header->chunks[i];
        if (chunk.tendrilCount == 0) {
            chunk.flags |= NEB_CHUNK_DROPPED;
        } else {
            ++kept;
        }
    }
    NebChunk* old = header->chunks;
    const uint32_t oldCount = header->chunkCount;
    auto* chunks = static_cast<NebChunk*>(nebAlloc(sizeof(NebChunk) * (kept > 0 ? kept : 1)));
    // Entries of dropped chunks are never filled in. That does no harm, as a dropped chunk has no
    // tendrils and so no tendril asks for its new place.
    auto* newIndex = static_cast<uint32_t*>(memAlloc(sizeof(uint32_t) * (oldCount > 0 ? oldCount : 1), 0));
    uint32_t at = 0;
    for (uint32_t i = 0; i < oldCount; ++i) {
        if ((old[i].flags & NEB_CHUNK_DROPPED) == 0) {
            newIndex[i] = at;
            chunks[at] = old[i];
            chunks[at].header = header;
            ++at;
        }
    }
    for (uint32_t i = 0; i < header->tendrilCount; ++i) {
        NebTendril& t = header->tendrils[i];
        t.first = nebMoved(t.first, old, chunks, newIndex);
        t.second = nebMoved(t.second, old, chunks, newIndex);
    }
    memRelease(newIndex);
    // Uses the same minimum of one chunk as the allocation in nebCreateFromLayout, so that the
    // total comes out right.
    nebBytesAllocated -= uint32_t(sizeof(NebChunk) * (oldCount > 0 ? oldCount : 1));
    memRelease(old);
    header->chunks = chunks;
    header->chunkCount = kept;
    for (uint32_t i = 0; i < kept; ++i) {
        // Has to wait until the chunks are in their final array, since the call is given addresses
        // inside it.
        univNewNebula(0, &chunks[i].home, &chunks[i]);
    }
    int32_t linked = 0;
    for (uint32_t i = 0; i < header->tendrilCount; ++i) {
        NebTendril& t = header->tendrils[i];
        if (t.first == nullptr) {
            continue;
        }
        ++linked;
        // Both flags together mean a chain of one link; it is kept but hidden.
        if ((t.flags & NEB_TENDRIL_CHAIN_START) != 0 && (t.flags & NEB_TENDRIL_CHAIN_END) != 0) {
            t.flags |= NEB_TENDRIL_HIDDEN;
        }
    }
    int32_t duplicates = 0;
    for (uint32_t i = 0; i < header->tendrilCount; ++i) {
        const NebTendril& t = header->tendrils[i];
        // Looks for pairs of chunks joined twice, in either direction. They are only reported;
        // nothing is changed.
        for (uint32_t j = i + 1; j < header->tendrilCount && t.first != nullptr; ++j) {
            const NebTendril& o = header->tendrils[j];
            if (t.first == o.first && t.second == o.second) {
                debugPrintf("\ntendril == otherTendril (%d)", ++duplicates);
            } else if (t.first == o.second && t.second == o.first) {
                debugPrintf("\ntendril ~= otherTendril (%d)", ++duplicates);
            }
        }
    }
    return linked;
}

void nebHeaderFree(NebulaHeader* header)
{
    // Objects that outlive their nebula (the game's end frees nebulae first)
    // must not reach the freed chunks.
    for (uint32_t i = 0; i < header->chunkCount; ++i) {
        if (header->chunks[i].object != nullptr) {
            header->chunks[i].object->kindData = nullptr;
        }
    }
    // The tube arrays are reachable only through the tendrils, so they have to go before the
    // tendril array does.
    for (uint32_t i = 0; i < header->tendrilCount; ++i) {
        for (NebTubeLevel& level : header->tendrils[i].levels) {
            nebTubeLevelFree(&level);
        }
    }
    memRelease(header->tendrils);
    memRelease(header->chunks);
    *header = {};
}

} // namespace

float nebRandomUpTo(float x)
{
    return nebRandomUpToFrom(NEB_STREAM, x);
}

// Returns a multiple of 1/10000 from 0 up to but not including x: for 0.1 there are 1000 steps,
// the highest being 0.0999. An x of 0 draws nothing, while one too small or too large for the
// range still uses up a number before giving 0.
float nebRandomUpToFrom(int stream, float x)
{
    if (x == 0.0f) {
        return 0.0f;
    }
    const uint32_t r = rngNext(stream);
    const float scaled = x * 10000.0f;
    // A spread below a ten-thousandth, or a negative one, leaves no range.
    if (!(scaled >= 1.0f) || scaled >= 4294967296.0f) {
        return 0.0f;
    }
    return float(r % uint32_t(scaled)) / 10000.0f;
}

void nebTubeLevelAlloc(NebTubeLevel* level, int32_t vertexCount)
{
    // Lets a level be sized again without a leak. The level must be zeroed or hold earlier arrays,
    // and the new count is stored only afterwards because freeing uses the old one.
    nebTubeLevelFree(level);
    const size_t bytes = sizeof(float) * 3 * size_t(vertexCount);
    level->vertexCount = vertexCount;
    level->positions = static_cast<float*>(nebAlloc(bytes));
    level->normals = static_cast<float*>(nebAlloc(bytes));
}

// Can be called repeatedly: the pointers are set to null, so a second call neither releases nor
// subtracts anything.
void nebTubeLevelFree(NebTubeLevel* level)
{
    const size_t bytes = sizeof(float) * 3 * size_t(level->vertexCount > 0 ? level->vertexCount : 0);
    for (float** array : {&level->positions, &level->normals}) {
        if (*array != nullptr) {
            nebBytesAllocated -= uint32_t(bytes);
            memRelease(*array);
            *array = nullptr;
        }
    }
}

void nebModuleInit()
{
    CALL_TRACE();
    nebDrawStamp = 0;
    nebBytesAllocated = 0;
    nebNebulaCount = 0;
    // Clears the headers without releasing what they point to, so nebulae that still exist must be
    // closed first.
    for (NebulaHeader& header : nebNebulae) {
        header = {};
    }
    rngStreamReset(NEB_STREAM);
    nebFogColorSet();
    nebBlendSample();
}

void nebModuleClose()
{
    CALL_TRACE();
    for (int32_t i = 0; i < nebNebulaCount; ++i) {
        nebHeaderFree(&nebNebulae[i]);
    }
    nebNebulaCount = 0;
    nebBytesAllocated = 0;
}

void nebClearForGame()
{
    CALL_TRACE();
    rngStreamReset(NEB_STREAM);
    nebModuleClose();
    nebBackgroundRestore();
    spaceFogActive = 0;
}

// The order is fixed: linking measures distances between placed chunks, and compaction needs the
// finished links. Negative counts are taken as 0. The result is the number of tendrils in use; 0
// means that nothing was linked or that there was no slot left.
int32_t nebCreateFromLayout(const Vector3* centre, const Vector3* size, int32_t chunks, int32_t tendrils)
{
    CALL_TRACE();
    if (nebNebulaCount >= NEB_MAX_NEBULAE) {
        debugWarningPrintf(__FILE__, __LINE__, "A level may hold %d nebulae; a further one is left out",
                           NEB_MAX_NEBULAE);
        return 0;
    }
    NebulaHeader* header = &nebNebulae[nebNebulaCount++];
    header->chunkCount = chunks > 0 ? uint32_t(chunks) : 0u;
    header->tendrilCount = tendrils > 0 ? uint32_t(tendrils) : 0u;
    header->chunks = static_cast<NebChunk*>(nebAlloc(sizeof(NebChunk) * (header->chunkCount > 0 ? header->chunkCount : 1)));
    header->tendrils =
        static_cast<NebTendril*>(nebAlloc(sizeof(NebTendril) * (header->tendrilCount > 0 ? header->tendrilCount : 1)));
    // Gives every tendril its colour now, because linking initialises again only the first tendril
    // of each chain.
    for (uint32_t i = 0; i < header->tendrilCount; ++i) {
        nebTendrilInit(&header->tendrils[i]);
    }
    nebChunksPlace(header, *centre, *size);
    nebTendrilsLink(header);
    return nebChunksCompact(header);
}

// Has three uses. Mode 0 picks the start of a chain, preferring a chunk that already has a
// tendril. Otherwise, with only from given, it returns the first unjoined chunk in reach. With
// current as well, it returns the nearest one that is neither too close nor too far and does not
// turn the chain too sharply. Null means that no chunk fits.
NebChunk* nebChunkPick(NebulaHeader* header, int32_t mode, const NebChunk* from, const NebChunk* current)
{
    NebChunk* candidates[NEB_PICK_CANDIDATES];
    int32_t found = 0;
    // Only the first 16 matches in array order are compared, so in a large nebula the result need
    // not be the nearest chunk of all.
    for (uint32_t i = 0; i < header->chunkCount && found < NEB_PICK_CANDIDATES; ++i) {
        NebChunk* c = &header->chunks[i];
        if (!nebEligible(*c)) {
            continue;
        }
        if (mode == 0) {
            candidates[found++] = c;
            continue;
        }
        if (from == nullptr) {
            return c;
        }
        if (current == nullptr) {
            if (nebDistance(from, c) < NEB_PICK_DISTANCE_THRESHOLD && !nebJoined(from, c)) {
                return c;
            }
            continue;
        }
        const float d = nebDistance(current, c);
        if (d < NEB_PICK_DISTANCE_THRESHOLD && d > NEB_PICK_DISTANCE_MINTHRESH && !nebJoined(current, c) &&
            nebTurnAngle(from, current, c) < NEB_MAX_TENDRIL_ANGULAR_DEVIATION) {
            candidates[found++] = c;
        }
    }
    if (mode == 0) {
        NebChunk* best = nullptr;
        for (int32_t i = 0; i < found; ++i) {
            // The strict comparison lets the earliest chunk win a tie.
            if (best == nullptr || candidates[i]->tendrilCount > best->tendrilCount) {
                best = candidates[i];
            }
        }
        return best;
    }
    if (from == nullptr || current == nullptr) {
        return nullptr;
    }
    NebChunk* best = nullptr;
    float bestDistance = 0.0f;
    for (int32_t i = 0; i < found; ++i) {
        const float d = nebDistance(current, candidates[i]);
        if (d != 0.0f && (best == nullptr || d < bestDistance)) {
            best = candidates[i];
            bestDistance = d;
        }
    }
    return best;
}

// Adds one velocity step per call. A step that would leave the limit of 85 is taken back and a new
// velocity drawn, so the chunk rests for that call: from 84.5, a step of 1.2 straight outward
// would reach 85.7 and is undone.
void nebChunkDrift(NebChunk* chunk)
{
    chunk->offset = vecAdd(chunk->offset, chunk->velocity);
    const float limit = chunk->outerLimit - chunk->innerLimit;
    if (vecLengthSquared(chunk->offset) > limit * limit) {
        chunk->offset = vecSub(chunk->offset, chunk->velocity);
        nebChunkVelocityNew(chunk);
    }
}

void nebFrameUpdate()
{
    CALL_TRACE();
    // Every chunk with an object drifts, in view or not: which objects are
    // in view differs between machines, and drifting draws random numbers.
    for (int32_t n = 0; n < nebNebulaCount; ++n) {
        NebulaHeader& header = nebNebulae[n];
        for (uint32_t i = 0; i < header.chunkCount; ++i) {
            if (header.chunks[i].object != nullptr) {
                nebChunkDrift(&header.chunks[i]);
            }
        }
    }
}

// Completes the link in both directions: the object already knows its chunk through kindData, and
// the chunk now learns its object, which is what makes nebFrameUpdate move it. The resource value
// is remembered as the full amount, or 0 without statics.
void* nebChunkLinkObject(UnivObject* object)
{
    auto* resource = static_cast<ResourceObject*>(object);
    auto* chunk = static_cast<NebChunk*>(resource->kindData);
    if (chunk == nullptr) {
        return nullptr;
    }
    chunk->object = resource;
    const auto* statics = static_cast<const ResourceStatics*>(resource->statics);
    chunk->fullValue = statics != nullptr ? float(statics->resourcevalue) : 0.0f;
    return chunk;
}

void nebChunkRemoved(UnivObject* object)
{
    CALL_TRACE();
    auto* resource = static_cast<ResourceObject*>(object);
    auto* chunk = static_cast<NebChunk*>(resource->kindData);
    // The count is tested first so that, once all nebulae are closed, the chunk's memory is not
    // read.
    if (nebNebulaCount == 0 || chunk == nullptr || chunk->header == nullptr || chunk->header->chunkCount == 0) {
        return;
    }
    chunk->flags |= NEB_CHUNK_DEAD;
    // The object is about to be freed: nothing may reach it through the chunk.
    chunk->object = nullptr;
    resource->kindData = nullptr;
    for (uint32_t i = 0; i < chunk->tendrilCount && i < uint32_t(NEB_CHUNK_TENDRILS); ++i) {
        NebTendril* t = chunk->tendrils[i];
        if (t == nullptr) {
            continue;
        }
        t->flags |= NEB_TENDRIL_HIDDEN;
        // Splits the chain around the hidden tendril. If chunks A, B, C and D are joined by links
        // 1, 2 and 3, removing B hides 1 and 2, and link 3 becomes the start of what remains.
        if (t->previous != nullptr) {
            t->previous->flags |= NEB_TENDRIL_CHAIN_END;
        }
        if (t->next != nullptr) {
            t->next->flags |= NEB_TENDRIL_CHAIN_START;
        }
    }
}

// A tendril has a single fade value for both of its chunks, so the last chunk to set it decides.
void nebFadeAttachedTendrils(UnivObject* object, float fade)
{
    auto* chunk = static_cast<NebChunk*>(static_cast<ResourceObject*>(object)->kindData);
    if (chunk == nullptr) {
        return;
    }
    if (chunk->header == nullptr || chunk->header->chunkCount == 0) {
        debugFatalExit(__FILE__, __LINE__, "numChunks == 0 in nebFadeAttachedTendrils");
    }
    for (uint32_t i = 0; i < chunk->tendrilCount && i < uint32_t(NEB_CHUNK_TENDRILS); ++i) {
        if (chunk->tendrils[i] != nullptr) {
            chunk->tendrils[i]->fade = fade;
        }
    }
}

// Gives -1 for null or a pointer outside the header's array. Indices refer to the compacted array,
// so they hold only once creation has finished.
int32_t nebChunkToIndex(const NebulaHeader* header, const NebChunk* chunk)
{
    if (header == nullptr || chunk == nullptr || chunk < header->chunks || chunk >= header->chunks + header->chunkCount) {
        return -1;
    }
    return int32_t(chunk - header->chunks);
}

// The reverse of nebChunkToIndex; its -1 comes back as null.
NebChunk* nebChunkFromIndex(NebulaHeader* header, int32_t index)
{
    if (header == nullptr || index < 0 || uint32_t(index) >= header->chunkCount) {
        return nullptr;
    }
    return &header->chunks[index];
}

// Compares addresses over all slots, including those not in use, and gives -1 for null or a header
// kept elsewhere.
int32_t nebHeaderIndex(const NebulaHeader* header)
{
    for (int32_t i = 0; i < NEB_MAX_NEBULAE; ++i) {
        if (header == &nebNebulae[i]) {
            return i;
        }
    }
    return -1;
}
