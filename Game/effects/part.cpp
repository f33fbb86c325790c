// Particle systems: the template, creation, updating and animations.
#include "effects/part.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "core/calllog.h"
#include "core/debug.h"
#include "core/mem.h"
#include "core/rng.h"
#include "effects/partrender.h"
#include "effects/partset.h"
#include "universe/univ.h"

namespace {

constexpr int PARTICLE_STREAM = 0;
constexpr float TWO_PI = 6.283185307f;

// Value initialisation zeroes the whole template first, so any field not set here is 0 or null: no
// spread, no offsets, no animation, no orientation.
PartTemplate defaults()
{
    PartTemplate t{};
    t.drag = 1.0f;
    t.scale = 5.0f;
    t.xyzScale[0] = t.xyzScale[1] = t.xyzScale[2] = 1.0f;
    // Angle 2 pi with spread 2 pi gives angles from 0 up to 4 pi, so directions cover the full
    // circle. The radius terms stay 0, so default particles start on the axis and differ only in
    // direction.
    t.deltaR[1] = TWO_PI;
    t.deltaRSpread[1] = TWO_PI;
    t.length = 5.0f;
    for (float& c : t.colour) {
        c = 1.0f;
    }
    t.lifespan = 2.0f;
    t.specular = -1.0f;
    t.meshLoops = -1;
    t.texture = 0xFFFFFFFFu;
    t.slices = 8;
    t.rectangle[2] = 1;
    t.rectangle[3] = 1;
    t.textureFrameRate = 10.0f;
    t.meshFrameRate = 5.0f;
    t.textureLoop = 1;
    t.additive = 1;
    return t;
}

// The one pending creation callback. partCallbackSet fills it and partCreate empties it, so a
// setting serves a single system.
struct Callback {
    PartCallback function;
    int32_t offset;
    void* context;
};
Callback callback;

// Rounds the head up to the alignment of Particle, because the particle array starts right behind
// it in the same allocation. With an alignment of 8, a 28-byte head takes (28 + 7) / 8 * 8 = 32
// bytes. An unknown type gives 0, which partUpdate uses as its validity test.
int32_t headSize(uint32_t type)
{
    constexpr auto round = [](size_t bytes) {
        return static_cast<int32_t>((bytes + alignof(Particle) - 1) / alignof(Particle) * alignof(Particle));
    };
    switch (type) {
    case PART_POINTS:
    case PART_CUBES:
    case PART_LINES:
        return round(sizeof(PartSystem));
    case PART_MESH:
        return round(sizeof(PartMeshSystem));
    case PART_BILLBOARD:
        return round(sizeof(PartBillboardSystem));
    default:
        return 0;
    }
}

float randomized(float base, float spread)
{
    return partRandomize(base, spread);
}

// Fills one particle from the template. Each randomized value takes two numbers from the stream
// even when its spread is 0, so adding, removing or reordering these calls changes the look of
// everything drawn afterwards.
void initParticle(PartSystem* system, Particle* p, int32_t index)
{
    // Runs before any template field is read, so a callback that alters partTemplate affects this
    // very particle. The reference below sees such changes because it names the global, not a
    // copy.
    if (callback.function != nullptr) {
        callback.function(callback.offset, callback.context);
    }
    const PartTemplate& t = partTemplate;
    std::memset(p, 0, sizeof(Particle));
    const auto flagIf = [](uint8_t on, uint32_t flag) { return on != 0 ? flag : 0u; };
    p->flags = flagIf(t.specularFlag, PART_P_SPECULAR) | flagIf(t.alphaMode2, PART_P_ALPHA_MODE_2) |
               flagIf(t.additive, PART_P_ADDITIVE) | flagIf(t.pseudoBillboard, PART_P_PSEUDO_BILLBOARD) |
               flagIf(t.trueBillboard, PART_P_TRUE_BILLBOARD) | flagIf(t.noDepthWrite, PART_P_NO_DEPTH_WRITE);
    p->texture = 0xFFFFFFFFu;
    p->spriteRotation = randomized(t.spriteRotation, t.spriteRotationSpread);
    p->spriteRotationRate = randomized(t.spriteRotationRate, t.spriteRotationRateSpread);
    p->textureAnimation = t.textureAnimation;
    p->textureFrames = t.textureFrames;
    p->textureFrameRate = t.textureFrameRate;
    p->meshFrameRate = t.meshFrameRate;
    p->textureLoop = t.textureLoop;
    p->textureFrame = static_cast<float>(t.startFrame);
    p->meshAnimation = t.meshAnimation;
    p->meshFrames = t.meshFrames;
    p->meshFrame = t.meshStartFrame;
    p->meshLoops = t.meshLoops;

    // Places the particle on a ring: lof is the height along z, r the radius and theta the angle.
    // Sine goes to x and cosine to y, so theta 0 points along +y.
    const float lof = t.offsetLOF + randomized(t.deltaLOF, t.deltaLOFSpread);
    const float r = t.offsetR + randomized(t.deltaR[0], t.deltaRSpread[0]);
    const float theta = t.offsetTheta + randomized(t.deltaR[1], t.deltaRSpread[1]);
    float sine;
    float cosine;
    mathSinCosOf(theta, &sine, &cosine);
    p->position = {r * sine, r * cosine, lof};
    // Taken from the angle rather than from the position, so a particle at radius 0 still has a
    // direction to move in.
    p->direction = {sine, cosine, 0.0f};
    // The offset moves the start point only; the direction stays that of the ring. Particles past
    // the end of the array keep their plain ring position.
    if (t.offsetArray != nullptr && index < t.offsetCount) {
        p->position = vecAdd(p->position, t.offsetArray[index]);
    }
    vecUnitize(&p->direction);
    p->accelLOF = randomized(t.accelLOF, t.accelLOFSpread);
    p->accelR = randomized(t.accelR, t.accelRSpread);
    p->speedLOF = randomized(t.speedLOF, t.speedLOFSpread);
    p->speedR = randomized(t.speedR, t.speedRSpread);
    p->scale = randomized(t.scale, t.scaleSpread);
    p->scaleChange = randomized(t.scaleChange, t.scaleChangeSpread);

    const bool alpha = (t.flags & PART_USES_ALPHA) != 0;
    // Start colours may be as low as -1. partUpdate clamps to 0..1, but only for channels that
    // change.
    for (int32_t c = 0; c < 3; ++c) {
        p->colour[c] = std::clamp(randomized(t.colour[c], t.colourSpread[c]), -1.0f, 1.0f);
    }
    // Without alpha the fourth channel is exactly 1, which keeps the test in partUpdate from
    // switching blending on.
    p->colour[3] = alpha ? std::clamp(randomized(t.colour[3], t.colourSpread[3]), -1.0f, 1.0f) : 1.0f;
    for (int32_t c = 0; c < (alpha ? 4 : 3); ++c) {
        p->colourChange[c] = std::clamp(randomized(t.colourChange[c], t.colourChangeSpread[c]), -1.0f, 1.0f);
    }

    p->lighting = t.lighting;
    p->illumination = randomized(t.illumination, t.illuminationSpread);
    p->illuminationChange = randomized(t.illuminationChange, t.illuminationChangeSpread);
    p->specular = randomized(t.specular, t.specularSpread);
    p->colourScheme = t.colourScheme;
    p->lifespan = randomized(t.lifespan, t.lifespanSpread);
    p->wait = randomized(t.wait, t.waitSpread);
    p->length = randomized(t.length, t.lengthSpread);
    p->lengthChange = randomized(t.lengthChange, t.lengthChangeSpread);
    for (int32_t c = 0; c < 3; ++c) {
        p->addColour[c] = randomized(t.addColour[c], t.addColourSpread[c]);
    }
    p->mesh = t.mesh;
    for (int32_t a = 0; a < 3; ++a) {
        p->tumble[a] = randomized(t.tumble[a], t.tumbleSpread[a]);
        p->tumbleRate[a] = randomized(t.tumbleRate[a], t.tumbleRateSpread[a]);
    }
    // The per-axis scale replaces the tumble angles. These have already been drawn above, so the
    // stream advances equally with or without the flag.
    if ((t.flags & PART_XYZ_SCALE) != 0) {
        std::copy(std::begin(t.xyzScale), std::end(t.xyzScale), p->tumble);
        p->flags |= PART_P_XYZ_SCALE;
    }

    // Turns the local motion into world vectors once, at creation. A direction of (0, 1, 0) with
    // speedR 2 and speedLOF 3 gives the local velocity (0, 2, 3), which is then rotated and added
    // to the effect's velocity. The position is rotated before the origin is added, since the
    // origin is already in world space.
    if ((system->flags & PART_WORLD_SPACE) != 0 && t.orientation != nullptr) {
        const Matrix3* o = t.orientation;
        const Vector3 v = vecAdd(vecScaled(p->direction, p->speedR), {0.0f, 0.0f, p->speedLOF});
        const Vector3 a = vecAdd(vecScaled(p->direction, p->accelR), {0.0f, 0.0f, p->accelLOF});
        Vector3 world;
        mat3TransformVec(&world, o, &p->position);
        p->position = vecAdd(world, t.origin);
        mat3TransformVec(&world, o, &v);
        p->worldVelocity = vecAdd(world, t.effectVelocity);
        mat3TransformVec(&p->worldAcceleration, o, &a);
        mat3TransformVec(&world, o, &p->direction);
        vecUnitize(&world);
        p->direction = world;
    }
}

// Every particle of a new system from the template.
void partInitParticles(PartSystem* system)
{
    Particle* particles = partParticles(system);
    for (int32_t i = 0; i < system->count; ++i) {
        initParticle(system, &particles[i], i);
    }
}

// The index of the frame that follows whole frame index in a list of count
// readable entries; looping moves back to the loop start at a loop end.
int32_t nextTextureFrame(const PartTextureFrame* frames, int32_t count, int32_t index, bool loop)
{
    // A loop end in a list without a loop start falls through and is treated as an ordinary frame.
    if (loop && frames[index].mark == PART_FRAME_LOOP_END) {
        for (int32_t i = 0; i < count; ++i) {
            if (frames[i].mark == PART_FRAME_LOOP_START) {
                return i;
            }
        }
    }
    // The next entry is used only if it lies inside the list and is not the end marker. Past the
    // last frame, a looping animation restarts at 0 and any other holds its frame.
    if (index + 1 < count && frames[index + 1].texture != 0xFFFFFFFFu) {
        return index + 1;
    }
    return loop ? 0 : index;
}

// A mesh list can end with a null pointer or with one that has all bits set; neither may be used
// as a mesh.
bool meshEnds(const PartMeshFrame& frame)
{
    return frame.mesh == nullptr || frame.mesh == reinterpret_cast<MeshData*>(~uintptr_t{0});
}

} // namespace

PartTemplate partTemplate = defaults();
const PartTemplate partTemplateDefaults = defaults();

// Must be called anew before each creation that needs it, as partCreate drops the callback when it
// is done.
void partCallbackSet(PartCallback function, int32_t offset, void* context)
{
    callback = {function, offset, context};
}

// Takes two numbers from the stream on each call, also when the sign is then overridden. A
// negative spread is multiplied by -1, so the result never falls below the base: base 10, spread
// -4 and u 0.5 give 10 + (-1)(0.5)(-4) = 12.
float partRandomize(float base, float spread)
{
    const float u = static_cast<float>(rngNext(PARTICLE_STREAM) % 1000000u) / 1000000.0f;
    float sign = (rngNext(PARTICLE_STREAM) & 1u) != 0 ? 1.0f : -1.0f;
    if (spread < 0.0f) {
        sign = -1.0f;
    }
    return base + sign * u * spread;
}

int32_t partHeadSize(const PartSystem* system)
{
    return headSize(system->type);
}

Particle* partParticles(PartSystem* system)
{
    // The offset comes from the type, so the type must be set before this is called and must not
    // change afterwards.
    return reinterpret_cast<Particle*>(reinterpret_cast<uint8_t*>(system) + partHeadSize(system));
}

// The count is clamped to what the 16-bit field can hold before it sizes the allocation. The type
// must be one that headSize knows. The placement argument is not used.
PartSystem* partCreate(uint32_t type, int32_t count, int32_t)
{
    const int32_t head = headSize(type);
    count = std::clamp(count, 0, 65535);
    auto* system = static_cast<PartSystem*>(
        memAlloc(static_cast<size_t>(head) + sizeof(Particle) * static_cast<size_t>(count), 0));
    // Clearing the head is enough, as initParticle clears each particle itself.
    std::memset(system, 0, static_cast<size_t>(head));
    const PartTemplate& t = partTemplate;
    // Type, flags and count have to be in place before partInitParticles: the type locates the
    // array, the count bounds the loop and the flags decide on world space.
    system->type = type;
    system->flags = t.flags;
    system->active = 1;
    system->count = static_cast<uint16_t>(count);
    system->lastUpdate = universe.time;
    system->drag = t.drag;
    system->rotation = t.spriteRotation;
    system->rotationRate = t.spriteRotationRate;
    if (type == PART_MESH) {
        auto* mesh = static_cast<PartMeshSystem*>(system);
        mesh->texture = t.texture;
        // Only the pointer is kept, so the matrix must stay valid for as long as the system's
        // orientation is read. The origin is copied.
        mesh->orientation = t.orientation;
        mesh->origin = t.origin;
    } else if (type == PART_BILLBOARD) {
        auto* bill = static_cast<PartBillboardSystem*>(system);
        bill->texture = t.texture;
        std::copy(std::begin(t.rectangle), std::end(t.rectangle), bill->rectangle);
        bill->position = t.origin;
        bill->slices = t.slices;
        bill->orientation = t.orientation;
    }
    partInitParticles(system);
    callback = {};
    return system;
}

PartSystem* partCreateRandomCount(uint32_t type, float count, float spread)
{
    const float value = partRandomize(count, spread);
    // The limits are tested as floats before the cast, so a huge value cannot overflow the
    // integer. Fractions are cut off (5.9 gives 5); negative values and NaN give 0.
    const int32_t whole = value >= 65535.0f ? 65535 : value > 0.0f ? static_cast<int32_t>(value) : 0;
    return partCreate(type, whole, PART_PLACE_RING);
}

void partTextureAnimStep(PartSystem* system, Particle* p, float step)
{
    if (p->textureFrameRate == 0.0f || p->textureAnimation == nullptr || p->textureFrames <= 0) {
        return;
    }
    const float next = p->textureFrame + p->textureFrameRate * step;
    auto index = static_cast<int32_t>(p->textureFrame);
    const auto target = static_cast<int32_t>(next);
    if (target == index) {
        p->textureFrame = next;
        return;
    }
    // The start frame comes from the template and may lie outside the list, so it is clamped
    // before it is used as an index.
    index = std::clamp(index, 0, p->textureFrames - 1);
    // Walks frame by frame instead of jumping to the target, so that loop marks and the list end
    // count even when one long step passes several frames.
    for (int32_t passed = target - static_cast<int32_t>(p->textureFrame); passed > 0; --passed) {
        index = nextTextureFrame(p->textureAnimation, p->textureFrames, index, p->textureLoop != 0);
    }
    p->textureFrame = static_cast<float>(index) + (next - std::floor(next));
    const PartTextureFrame& frame = p->textureAnimation[index];
    const uint32_t r = frame.rectangle;
    // The new frame is handed on with the system, not stored in the particle. The rectangle's
    // bytes come out lowest first: 0x20100804 gives 4, 8, 16, 32.
    partModifyTexture(system, frame.texture, static_cast<int32_t>(r & 0xFFu), static_cast<int32_t>((r >> 8) & 0xFFu),
                      static_cast<int32_t>((r >> 16) & 0xFFu), static_cast<int32_t>(r >> 24));
}

// Keeps index and fraction in meshFrame as the texture animation does, but the resulting mesh
// belongs to the particle alone.
void partMeshAnimStep(Particle* p, float step)
{
    if (p->meshFrameRate == 0.0f || p->meshAnimation == nullptr || p->meshFrames <= 0) {
        return;
    }
    const float next = p->meshFrame + p->meshFrameRate * step;
    auto index = static_cast<int32_t>(p->meshFrame);
    const auto target = static_cast<int32_t>(next);
    if (target == index) {
        p->meshFrame = next;
        return;
    }
    const PartMeshFrame* frames = p->meshAnimation;
    index = std::clamp(index, 0, p->meshFrames - 1);
    for (int32_t passed = target - static_cast<int32_t>(p->meshFrame); passed > 0; --passed) {
        if (frames[index].mark == PART_FRAME_LOOP_END && p->meshLoops != 0) {
            // A positive count loses one per jump back; a negative one is never reduced and loops
            // for ever. At 0 the end mark is ignored and the animation runs on to the last frame,
            // where it stays.
            if (p->meshLoops > 0) {
                --p->meshLoops;
            }
            // If the list has no loop start, the animation stays on the loop end.
            int32_t start = index;
            for (int32_t i = 0; i < p->meshFrames; ++i) {
                if (frames[i].mark == PART_FRAME_LOOP_START) {
                    start = i;
                    break;
                }
            }
            index = start;
        } else if (index + 1 < p->meshFrames && !meshEnds(frames[index + 1])) {
            ++index;
        } else if (p->meshLoops != 0) {
            // Wrapping at the end of the list goes back to the first frame without using up a
            // loop.
            index = 0;
        }
    }
    p->meshFrame = static_cast<float>(index) + (next - std::floor(next));
    p->mesh = frames[index].mesh;
}

bool partUpdate(PartSystem* system, float dt)
{
    // Without a known head size the particles cannot be located, so the system is reported as
    // finished.
    if (headSize(system->type) == 0) {
        debugPrint("\n!! invalid particle system !!");
        return true;
    }
    if (system->rotationRate != 0.0f) {
        system->rotation += system->rotationRate * dt;
    }
    const bool world = (system->flags & PART_WORLD_SPACE) != 0;
    const float drag = system->drag;
    bool live = false;
    Particle* particles = partParticles(system);
    for (int32_t i = 0; i < system->count; ++i) {
        Particle* p = &particles[i];
        // Done before the wait test, so mesh particles turn even while they are waiting.
        if (system->type == PART_MESH) {
            for (int32_t a = 0; a < 3; ++a) {
                p->tumble[a] += p->tumbleRate[a] * dt;
            }
        }
        // Waiting keeps the system alive and uses up no lifespan. What is left of the step is
        // dropped: a wait of 0.1 with a step of 0.25 becomes 0, and the particle starts moving on
        // the next update.
        if (p->wait > 0.0f) {
            p->wait = std::max(p->wait - dt, 0.0f);
            live = true;
            continue;
        }
        if (p->textureAnimation != nullptr) {
            partTextureAnimStep(system, p, dt);
        }
        if (p->meshAnimation != nullptr) {
            partMeshAnimStep(p, dt);
        }
        if (p->spriteRotationRate != 0.0f) {
            p->spriteRotation += p->spriteRotationRate * dt;
        }
        if (p->lengthChange != 0.0f) {
            p->length += p->lengthChange * dt;
            if (std::isnan(p->length)) {
                p->length = 1.0f;
            }
        }
        if (!world) {
            // Moves with the speeds from before this step; acceleration and then drag take effect
            // from the next one. Drag is applied once per call whatever the step length, so 0.9
            // turns a speed of 10 into 9 for short and long steps alike.
            p->position.z += p->speedLOF * dt;
            p->position = vecAdd(p->position, vecScaled(p->direction, p->speedR * dt));
            p->speedLOF += p->accelLOF * dt;
            p->speedR += p->accelR * dt;
            if (drag != 1.0f) {
                p->speedLOF *= drag;
                p->speedR *= drag;
            }
        } else if ((p->flags & PART_P_XYZ_SCALE) == 0) {
            p->position = vecAdd(p->position, vecScaled(vecAdd(p->worldVelocity, p->worldAcceleration), dt));
            p->worldVelocity = vecAdd(p->worldVelocity, vecScaled(p->worldAcceleration, dt));
            p->worldVelocity = vecScaled(p->worldVelocity, drag);
            p->worldAcceleration = vecScaled(p->worldAcceleration, drag);
        }
        if (p->scaleChange != 0.0f) {
            p->scale = std::max(p->scale + p->scaleChange * dt, 0.0f);
        }
        for (int32_t c = 0; c < 3; ++c) {
            if (p->colourChange[c] != 0.0f) {
                p->colour[c] = std::clamp(p->colour[c] + p->colourChange[c] * dt, 0.0f, 1.0f);
            }
        }
        if ((system->flags & PART_USES_ALPHA) != 0 && p->colourChange[3] != 0.0f) {
            p->colour[3] = std::clamp(p->colour[3] + p->colourChange[3] * dt, 0.0f, 1.0f);
        }
        // One particle below full alpha switches the whole system to blending, and nothing in this
        // function switches it back.
        if (p->colour[3] < 1.0f) {
            system->flags |= PART_USES_ALPHA;
        }
        if (p->lighting != 0) {
            p->illumination = std::clamp(p->illumination + p->illuminationChange * dt, 0.0f, 1.0f);
        }
        // Spent particles are not removed or skipped; they go on being advanced until no particle
        // is waiting or has lifespan left.
        p->lifespan -= dt;
        if (p->lifespan > 0.0f) {
            live = true;
        }
    }
    return !live;
}

// partCreate leaves the template as it found it, so settings carry over from one system to the
// next until they are overwritten or the defaults are restored here or in partReset.
void partModuleInit()
{
    CALL_TRACE();
    partTemplate = partTemplateDefaults;
    partGreyTexturesFlush();
}

void partReset()
{
    CALL_TRACE();
    partTemplate = partTemplateDefaults;
    partGreyTexturesFlush();
}
