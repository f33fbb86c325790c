// The particle template setters and the particle system modifiers.
#include "effects/partset.h"

#include <cmath>
#include <cstdio>

#include "core/debug.h"
#include "effects/etgcode.h"
#include "effects/etgcompile.h"
#include "effects/etgdef.h"
#include "effects/etgspawn.h"
#include "universe/univ.h"

namespace {

// Effect code calls these functions with an array of argument words. The set functions write the
// shared partTemplate, while the modify functions turn the first word into a system of the running
// effect and write that system or its particles. A handle that names no system makes the call do
// nothing, and the table functions return 0 whatever happens. Frame and offset lists are passed as
// addresses, which are accepted only inside the running definition's constant block and are kept
// as pointers, not copied. The template keeps its values between calls until a setter overwrites
// them or partSetDefaults reloads it.
float f(const EtgArg* args, int32_t index)
{
    return etgArgFloat(args[index]);
}

uint32_t w(const EtgArg* args, int32_t index)
{
    return etgArgWord(args[index]);
}

int32_t s(const EtgArg* args, int32_t index)
{
    return static_cast<int32_t>(etgArgWord(args[index]));
}

// Index 0 is the low byte, so a packed colour holds red, green, blue and alpha from the low end
// up. The byte 0x80 becomes 128 / 255, about 0.502.
float byteChannel(uint32_t colour, int32_t index)
{
    return static_cast<float>((colour >> (8 * index)) & 0xFFu) / 255.0f;
}

// Colour setters with an alpha argument switch the flag on and the three-channel ones switch it
// off, so the last one called decides it.
void usesAlpha(bool on)
{
    partTemplate.flags = on ? partTemplate.flags | PART_USES_ALPHA : partTemplate.flags & ~PART_USES_ALPHA;
}

// With three channels the fourth value comes from the alpha parameter. With four it comes from the
// arguments and the parameter is ignored.
void fourFrom(float* destination, const EtgArg* args, int32_t channels, float alpha)
{
    for (int32_t c = 0; c < channels; ++c) {
        destination[c] = f(args, c);
    }
    if (channels == 3) {
        destination[3] = alpha;
    }
}

// How many whole records of the size lie between the address and the end of
// the running definition's constant block; 0 when the address lies outside.
int32_t recordsInConstants(EtgArg address, size_t size)
{
    const EtgEffectDef* definition = etgCodeDefinition();
    if (definition == nullptr || definition->constants == nullptr) {
        return 0;
    }
    // The addresses are compared as integers because the argument may point anywhere. With a block
    // of 64 bytes, an address 16 bytes in and records of 12 bytes, 48 bytes are left and the
    // result is 4. A partial record at the end is not counted.
    const auto start = reinterpret_cast<uintptr_t>(definition->constants);
    const uintptr_t end = start + static_cast<uintptr_t>(definition->constantSize);
    if (address < start || address >= end) {
        return 0;
    }
    return static_cast<int32_t>((end - address) / size);
}

// The readable entries of a frame list, up to and with its end entry.
template <typename Frame, typename Ends>
int32_t frameCount(EtgArg address, Ends ends)
{
    // The record count bounds the search, so a list without an end entry stops at the end of the
    // block instead of running past it. An address outside the block gives 0 records and nothing
    // is read.
    const int32_t records = recordsInConstants(address, sizeof(Frame));
    const auto* frames = reinterpret_cast<const Frame*>(address);
    for (int32_t i = 0; i < records; ++i) {
        if (ends(frames[i])) {
            return i + 1;
        }
    }
    return records;
}

// The end entry is the one whose texture has all bits set, and it is included in the count.
int32_t textureFrameCount(EtgArg address)
{
    return frameCount<PartTextureFrame>(address, [](const PartTextureFrame& frame) {
        return frame.texture == 0xFFFFFFFFu;
    });
}

// Either a null mesh or a pointer with all bits set ends the list.
int32_t meshFrameCount(EtgArg address)
{
    return frameCount<PartMeshFrame>(address, [](const PartMeshFrame& frame) {
        return frame.mesh == nullptr || frame.mesh == reinterpret_cast<MeshData*>(~uintptr_t{0});
    });
}

// Runs the callback on each particle of the system named by args[0], so the callers' own values
// start at args[1]. An unknown handle skips the loop.
template <typename Each>
void eachParticle(const EtgArg* args, Each each)
{
    PartSystem* system = partSystemOfHandle(w(args, 0));
    if (system == nullptr) {
        return;
    }
    Particle* particles = partParticles(system);
    for (int32_t i = 0; i < system->count; ++i) {
        each(particles[i]);
    }
}

void particleFlag(Particle& p, uint32_t flag, bool on)
{
    p.flags = on ? p.flags | flag : p.flags & ~flag;
}

} // namespace

PartSystem* partSystemOfHandle(uint32_t handle)
{
    const Effect* effect = etgCodeEffect();
    // Handle 1 is slot 0, so with three systems the handles 1 to 3 are valid and 4 gives null. The
    // slot itself can also hold null, which is why callers test the result rather than the handle.
    if (effect == nullptr || handle == 0 || handle > static_cast<uint32_t>(effect->partSystemCount)) {
        return nullptr;
    }
    return static_cast<PartSystem*>(effect->partSystems[handle - 1]);
}

// The origin and velocity are copied, but the orientation and the velocity source are kept as
// pointers. The caller's matrix and vector must therefore outlive each use of the template that
// follows them.
void partTemplateAim(const Vector3* origin, const Matrix3* orientation, const Vector3* velocity)
{
    partTemplate.origin = *origin;
    partTemplate.orientation = orientation;
    partTemplate.effectVelocity = *velocity;
    partTemplate.effectVelocitySource = velocity;
}

void partSetTexture(TextureHandle texture, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    partTemplate.texture = texture;
    partTemplate.rectangle[0] = x0;
    partTemplate.rectangle[1] = y0;
    partTemplate.rectangle[2] = x1;
    partTemplate.rectangle[3] = y1;
}

void partSetMesh(MeshData* mesh)
{
    partTemplate.mesh = mesh;
}

uint32_t partSetTextureFn(Effect*, const EtgArg* a)
{
    partSetTexture(w(a, 0), s(a, 1), s(a, 2), s(a, 3), s(a, 4));
    return 0;
}

uint32_t partModifyTextureFn(Effect*, const EtgArg* a)
{
    if (PartSystem* system = partSystemOfHandle(w(a, 0))) {
        partModifyTexture(system, w(a, 1), s(a, 2), s(a, 3), s(a, 4), s(a, 5));
    }
    return 0;
}

uint32_t partSetMeshFn(Effect*, const EtgArg* a)
{
    partSetMesh(etgEffectMeshAt(s(a, 0)));
    return 0;
}

// Reloads the whole template, flags included, and clears the spawn template with it. Setters
// called earlier lose their effect, so this has to come before them.
uint32_t partSetDefaults(Effect*, const EtgArg*)
{
    partTemplate = partTemplateDefaults;
    etgSpawnTemplateClear();
    return 0;
}

uint32_t partSetDrag(Effect*, const EtgArg* a)
{
    // The template stores the share that is kept, not the share lost: an argument of 0.1 is stored
    // as 0.9. partModifyDragFn makes the same conversion.
    partTemplate.drag = 1.0f - f(a, 0);
    return 0;
}

uint32_t partSetScaleDist(Effect*, const EtgArg* a)
{
    partTemplate.scaleSpread = f(a, 0);
    // The flag follows the value just stored, so a later call with a nonzero spread takes it away
    // again.
    partTemplate.flags = partTemplate.scaleSpread == 0.0f ? partTemplate.flags | PART_UNIFORM_SCALE
                                                          : partTemplate.flags & ~PART_UNIFORM_SCALE;
    return 0;
}

uint32_t partSetXYZScale(Effect*, const EtgArg* a)
{
    for (int32_t i = 0; i < 3; ++i) {
        partTemplate.xyzScale[i] = f(a, i);
    }
    // Nothing else here clears this flag by itself; it goes when partSetDefaults reloads the
    // flags.
    partTemplate.flags |= PART_XYZ_SCALE;
    return 0;
}

uint32_t partSetOffsetArray(Effect*, const EtgArg* a)
{
    // The list carries no end entry, so the count is the number of whole vectors up to the end of
    // the constant block. It is an upper bound for reading and can include constants that follow
    // the array.
    const int32_t count = recordsInConstants(a[0], sizeof(Vector3));
    if (count == 0) {
        debugPrint("\noffset array outside the effect's constants");
    }
    // The pointer and the count change together: a rejected address leaves null with 0, never an
    // old pointer with a new count.
    partTemplate.offsetArray = count > 0 ? reinterpret_cast<const Vector3*>(a[0]) : nullptr;
    partTemplate.offsetCount = count;
    return 0;
}

// Writes three channels only, so the template's alpha value stays as it was while its alpha flag
// goes off.
uint32_t partSetColor(Effect*, const EtgArg* a)
{
    for (int32_t c = 0; c < 3; ++c) {
        partTemplate.colour[c] = byteChannel(w(a, 0), c);
    }
    usesAlpha(false);
    return 0;
}

uint32_t partSetColorA(Effect*, const EtgArg* a)
{
    for (int32_t c = 0; c < 4; ++c) {
        partTemplate.colour[c] = byteChannel(w(a, 0), c);
    }
    usesAlpha(true);
    return 0;
}

uint32_t partSetColorDist(Effect*, const EtgArg* a)
{
    fourFrom(partTemplate.colourSpread, a, 3, 0.0f);
    usesAlpha(false);
    return 0;
}

uint32_t partSetColorADist(Effect*, const EtgArg* a)
{
    fourFrom(partTemplate.colourSpread, a, 4, 0.0f);
    usesAlpha(true);
    return 0;
}

// The fourth channel is filled with 1.0 here, whereas the other three-channel setters that go
// through fourFrom fill it with 0.
uint32_t partSetDeltaColor(Effect*, const EtgArg* a)
{
    fourFrom(partTemplate.colourChange, a, 3, 1.0f);
    usesAlpha(false);
    return 0;
}

uint32_t partSetDeltaColorA(Effect*, const EtgArg* a)
{
    fourFrom(partTemplate.colourChange, a, 4, 0.0f);
    usesAlpha(true);
    return 0;
}

uint32_t partSetDeltaColorDist(Effect*, const EtgArg* a)
{
    fourFrom(partTemplate.colourChangeSpread, a, 3, 0.0f);
    usesAlpha(false);
    return 0;
}

uint32_t partSetDeltaColorADist(Effect*, const EtgArg* a)
{
    fourFrom(partTemplate.colourChangeSpread, a, 4, 0.0f);
    usesAlpha(true);
    return 0;
}

uint32_t partSetLighting(Effect*, const EtgArg* a)
{
    partTemplate.lighting = static_cast<uint8_t>(w(a, 0));
    return 0;
}

uint32_t partSetIsWorldSpace(Effect*, const EtgArg* a)
{
    // Just the low byte of the word counts as the truth value, so 0x100 reads as false. The
    // billboard and depth switches below test the whole word instead.
    partTemplate.flags = (w(a, 0) & 0xFFu) != 0 ? partTemplate.flags | PART_WORLD_SPACE
                                                 : partTemplate.flags & ~PART_WORLD_SPACE;
    return 0;
}

uint32_t partSetVelocityInWorldSpace(Effect*, const EtgArg* a)
{
    partTemplate.flags = (w(a, 0) & 0xFFu) != 0 ? partTemplate.flags | PART_WORLD_VELOCITY
                                                 : partTemplate.flags & ~PART_WORLD_VELOCITY;
    return 0;
}

uint32_t partSetCircleSlices(Effect*, const EtgArg* a)
{
    // The word is read as signed, so one with its top bit set is negative and falls under the
    // lower limit. Both 2 and 64 are accepted, and the range check also guarantees that the value
    // fits the 16-bit field.
    const auto slices = static_cast<int32_t>(w(a, 0));
    if (slices < 2 || slices > 64) {
        debugPrint("\ninsane number of slices, using default of 8");
        partTemplate.slices = 8;
    } else {
        partTemplate.slices = static_cast<uint16_t>(slices);
    }
    return 0;
}

uint32_t partSetAnimationFn(Effect*, const EtgArg* a)
{
    const int32_t count = textureFrameCount(a[0]);
    // The template points into the definition's constants, so that block must stay in place as
    // long as the frames are in use. An address outside the block switches the animation off with
    // null and 0 frames.
    partTemplate.textureAnimation = count > 0 ? reinterpret_cast<const PartTextureFrame*>(a[0]) : nullptr;
    partTemplate.textureFrames = count;
    partTemplate.textureFrameRate = f(a, 1);
    // Stored as 0 or 1, while partSetLoopFlag writes the low byte of its argument to the same
    // field unchanged.
    partTemplate.textureLoop = w(a, 2) != 0 ? 1 : 0;
    return 0;
}

uint32_t partSetMeshAnimationFn(Effect*, const EtgArg* a)
{
    const int32_t count = meshFrameCount(a[0]);
    partTemplate.meshAnimation = count > 0 ? reinterpret_cast<const PartMeshFrame*>(a[0]) : nullptr;
    partTemplate.meshFrames = count;
    partTemplate.meshFrameRate = f(a, 1);
    partTemplate.meshLoops = static_cast<int8_t>(w(a, 2));
    return 0;
}

uint32_t partSetLoopFlag(Effect*, const EtgArg* a)
{
    partTemplate.textureLoop = static_cast<uint8_t>(w(a, 0));
    return 0;
}

uint32_t partSetStartFrame(Effect*, const EtgArg* a)
{
    partTemplate.startFrame = static_cast<uint16_t>(w(a, 0));
    return 0;
}

uint32_t partSetAlphaMode(Effect*, const EtgArg* a)
{
    const uint32_t mode = w(a, 0);
    // The two modes exclude each other. Mode 1 sets the first field, mode 2 the second, and other
    // values clear both.
    partTemplate.additive = mode == 1 ? 1 : 0;
    partTemplate.alphaMode2 = mode == 2 ? 1 : 0;
    return 0;
}

uint32_t partSetSpecular(Effect*, const EtgArg* a)
{
    const float exponent = f(a, 0);
    partTemplate.specularFlag = exponent != 0.0f ? 1 : 0;
    // An exponent of 0 turns the flag off but leaves the template's previous exponent in place.
    // partModifySpecularFn differs: it writes the 0 into the particles too.
    if (exponent != 0.0f) {
        partTemplate.specular = exponent;
    }
    return 0;
}

uint32_t partSetColorScheme(Effect*, const EtgArg* a)
{
    partTemplate.colourScheme = static_cast<uint8_t>(w(a, 0));
    return 0;
}

uint32_t partSetTrueBillboard(Effect*, const EtgArg* a)
{
    partTemplate.trueBillboard = w(a, 0) != 0 ? 1 : 0;
    return 0;
}

uint32_t partSetPseudoBillboard(Effect*, const EtgArg* a)
{
    partTemplate.pseudoBillboard = w(a, 0) != 0 ? 1 : 0;
    return 0;
}

uint32_t partSetDepthWrite(Effect*, const EtgArg* a)
{
    // The field has the opposite sense of the argument: a nonzero word asks for depth writes and
    // stores 0.
    partTemplate.noDepthWrite = w(a, 0) != 0 ? 0 : 1;
    return 0;
}

// The texture is written both to the system and to its existing particles, since each particle
// holds its own. The rectangle is kept for billboards only; a mesh system ignores it. Other types
// return before the loop, so their particles stay untouched.
void partModifyTexture(PartSystem* system, TextureHandle texture, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    if (system->type == PART_BILLBOARD) {
        auto* bill = static_cast<PartBillboardSystem*>(system);
        bill->texture = texture;
        bill->rectangle[0] = x0;
        bill->rectangle[1] = y0;
        bill->rectangle[2] = x1;
        bill->rectangle[3] = y1;
    } else if (system->type == PART_MESH) {
        static_cast<PartMeshSystem*>(system)->texture = texture;
    } else {
        debugPrint("\nparticle system is not of type PART_BILLBOARD");
        return;
    }
    Particle* particles = partParticles(system);
    for (int32_t i = 0; i < system->count; ++i) {
        particles[i].texture = texture;
    }
}

// Moves the position held by the system and leaves its particles as they are.
void partModifyBillPosition(PartSystem* system, const Vector3* position)
{
    if (system->type != PART_BILLBOARD) {
        debugPrint("\npartModifyBillPosition needs a PART_BILLBOARD");
        return;
    }
    static_cast<PartBillboardSystem*>(system)->position = *position;
}

// The particles share the caller's frame list rather than copying it, so the list must outlive
// them or be replaced first. Null with a count of 0 takes the animation away.
void partModifyAnimation(PartSystem* system, const PartTextureFrame* frames, int32_t count)
{
    if (system->type != PART_BILLBOARD && system->type != PART_MESH) {
        debugPrint("\npartModifyAnimation needs a PART_BILLBOARD or PART_MESH");
        return;
    }
    Particle* particles = partParticles(system);
    for (int32_t i = 0; i < system->count; ++i) {
        particles[i].textureAnimation = frames;
        particles[i].textureFrames = count;
    }
}

// Changes the texture frame rate of existing billboard particles; a mesh system is refused here
// although partModifyAnimation accepts one.
void partModifyFramerate(PartSystem* system, float rate)
{
    if (system->type != PART_BILLBOARD) {
        debugPrint("\npartModifyFramerate needs a PART_BILLBOARD");
        return;
    }
    Particle* particles = partParticles(system);
    for (int32_t i = 0; i < system->count; ++i) {
        particles[i].textureFrameRate = rate;
    }
}

// Replaces the mesh frame list and its length in one step for each particle, so that the length
// always belongs to the list. The frames are shared, not copied.
void partModifyMorph(PartSystem* system, const PartMeshFrame* frames, int32_t count)
{
    if (system->type != PART_MESH) {
        debugPrint("\npartModifyMorph needs a PART_MESH");
        return;
    }
    Particle* particles = partParticles(system);
    for (int32_t i = 0; i < system->count; ++i) {
        particles[i].meshAnimation = frames;
        particles[i].meshFrames = count;
    }
}

void partModifyMorphFramerate(PartSystem* system, float rate)
{
    if (system->type != PART_MESH) {
        debugPrint("\npartModifyMorphFramerate needs a PART_MESH");
        return;
    }
    Particle* particles = partParticles(system);
    for (int32_t i = 0; i < system->count; ++i) {
        particles[i].meshFrameRate = rate;
    }
}

uint32_t partModifyDragFn(Effect*, const EtgArg* a)
{
    PartSystem* system = partSystemOfHandle(w(a, 0));
    if (system == nullptr) {
        return 0;
    }
    float x = 1.0f - f(a, 1);
    // Rounding can leave a tiny remainder where zero is meant. An argument of 1.00005 gives about
    // -0.00005, which becomes 0 here and passes the range check instead of being refused.
    if (std::fabs(x) < 0.0001f) {
        x = 0.0f;
    }
    // A converted value outside 0 to 1 keeps the system's old drag. An argument of 1.5 gives -0.5
    // and is refused; the message shows the converted value, not the argument.
    if (x < 0.0f || x > 1.0f) {
        char text[64];
        std::snprintf(text, sizeof text, "\ndrag coefficient out of range (%f)", static_cast<double>(x));
        debugPrint(text);
        return 0;
    }
    system->drag = x;
    return 0;
}

uint32_t partModifyColorAFn(Effect*, const EtgArg* a)
{
    PartSystem* system = partSystemOfHandle(w(a, 0));
    if (system == nullptr) {
        return 0;
    }
    const uint32_t colour = w(a, 1);
    const float alpha = byteChannel(colour, 3);
    // Alpha bytes 254 and 255 count as opaque, since 254 / 255 is about 0.9961. Byte 253 gives
    // about 0.9922 and sets the flag. The flag belongs to the system, while the colour goes to
    // each particle.
    system->flags = alpha > 0.996f ? system->flags & ~PART_USES_ALPHA : system->flags | PART_USES_ALPHA;
    Particle* particles = partParticles(system);
    for (int32_t i = 0; i < system->count; ++i) {
        for (int32_t c = 0; c < 4; ++c) {
            particles[i].colour[c] = byteChannel(colour, c);
        }
    }
    return 0;
}

// Takes three floats as they come, without clamping. partModifyAddColorFn writes the same field
// from one packed colour, so whichever runs last wins.
uint32_t partModifyColorBiasFn(Effect*, const EtgArg* a)
{
    eachParticle(a, [a](Particle& p) {
        for (int32_t c = 0; c < 3; ++c) {
            p.addColour[c] = f(a, 1 + c);
        }
    });
    return 0;
}

uint32_t partModifyAddColorFn(Effect*, const EtgArg* a)
{
    eachParticle(a, [a](Particle& p) {
        for (int32_t c = 0; c < 3; ++c) {
            p.addColour[c] = byteChannel(w(a, 1), c);
        }
    });
    return 0;
}

uint32_t partModifyDeltaColorFn(Effect*, const EtgArg* a)
{
    eachParticle(a, [a](Particle& p) {
        for (int32_t c = 0; c < 4; ++c) {
            p.colourChange[c] = f(a, 1 + c);
        }
    });
    return 0;
}

uint32_t partModifyLightingFn(Effect*, const EtgArg* a)
{
    eachParticle(a, [a](Particle& p) { p.lighting = static_cast<uint8_t>(w(a, 1)); });
    return 0;
}

uint32_t partModifyAnimationFn(Effect*, const EtgArg* a)
{
    PartSystem* system = partSystemOfHandle(w(a, 0));
    if (system != nullptr) {
        // The address is checked against the running effect's constants before the particles
        // receive it. A bad address therefore removes their animation instead of leaving the old
        // one.
        const int32_t count = textureFrameCount(a[1]);
        partModifyAnimation(system, count > 0 ? reinterpret_cast<const PartTextureFrame*>(a[1]) : nullptr, count);
    }
    return 0;
}

uint32_t partModifyFramerateFn(Effect*, const EtgArg* a)
{
    PartSystem* system = partSystemOfHandle(w(a, 0));
    if (system != nullptr) {
        partModifyFramerate(system, f(a, 1));
    }
    return 0;
}

uint32_t partModifyMeshFn(Effect*, const EtgArg* a)
{
    if (PartSystem* system = partSystemOfHandle(w(a, 0))) {
        MeshData* mesh = etgEffectMeshAt(s(a, 1));
        Particle* particles = partParticles(system);
        for (int32_t i = 0; i < system->count; ++i) {
            particles[i].mesh = mesh;
        }
    }
    return 0;
}

uint32_t partModifyMeshAnimationFn(Effect*, const EtgArg* a)
{
    PartSystem* system = partSystemOfHandle(w(a, 0));
    if (system != nullptr) {
        const int32_t count = meshFrameCount(a[1]);
        partModifyMorph(system, count > 0 ? reinterpret_cast<const PartMeshFrame*>(a[1]) : nullptr, count);
    }
    return 0;
}

uint32_t partModifyMeshFramerateFn(Effect*, const EtgArg* a)
{
    PartSystem* system = partSystemOfHandle(w(a, 0));
    if (system != nullptr) {
        partModifyMorphFramerate(system, f(a, 1));
    }
    return 0;
}

// Both flags are rewritten for each particle, so choosing one mode clears the other and a value
// other than 1 or 2 clears both.
uint32_t partModifyAlphaModeFn(Effect*, const EtgArg* a)
{
    eachParticle(a, [a](Particle& p) {
        particleFlag(p, PART_P_ADDITIVE, w(a, 1) == 1);
        particleFlag(p, PART_P_ALPHA_MODE_2, w(a, 1) == 2);
    });
    return 0;
}

// The exponent and its flag are written together, so an exponent of 0 also switches the flag off.
uint32_t partModifySpecularFn(Effect*, const EtgArg* a)
{
    eachParticle(a, [a](Particle& p) {
        p.specular = f(a, 1);
        particleFlag(p, PART_P_SPECULAR, f(a, 1) != 0.0f);
    });
    return 0;
}

uint32_t partModifyColorSchemeFn(Effect*, const EtgArg* a)
{
    eachParticle(a, [a](Particle& p) { p.colourScheme = static_cast<uint8_t>(w(a, 1)); });
    return 0;
}

uint32_t partModifyTrueBillboardFn(Effect*, const EtgArg* a)
{
    eachParticle(a, [a](Particle& p) { particleFlag(p, PART_P_TRUE_BILLBOARD, w(a, 1) != 0); });
    return 0;
}

uint32_t partModifyPseudoBillboardFn(Effect*, const EtgArg* a)
{
    eachParticle(a, [a](Particle& p) { particleFlag(p, PART_P_PSEUDO_BILLBOARD, w(a, 1) != 0); });
    return 0;
}
