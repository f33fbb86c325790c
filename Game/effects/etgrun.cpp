// The effect registry and the effect runtime.
#include "effects/etgrun.h"

#include <algorithm>
#include <cstring>

#include "core/calllog.h"
#include "core/debug.h"
#include "core/list.h"
#include "core/mem.h"
#include "core/rng.h"
#include "effects/dmg.h"
#include "effects/etg.h"
#include "effects/etgcode.h"
#include "effects/etgspawn.h"
#include "effects/part.h"
#include "effects/partrender.h"
#include "effects/partset.h"
#include "render/glcap.h"
#include "render/gldll.h"
#include "script/sp.h"
#include "universe/coll.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdraw.h"

// Keeps a fixed table of effect definitions found by file name and runs the effects made from
// them. Starting, spawning and bursting each size and fill one memory block, set its variables,
// record the start in the definition's history and link it into the universe lists and, except for
// world-rendered effects, the draw list. After that the step runs the definition's code segments
// and moves the effect, while drawing advances and renders its particle systems. The particle and
// spawn templates are shared state, so they must be filled in before the call that creates from
// them. The operations near the end unpack argument words for effect code and call the same
// routines.
EtgRegistryEntry etgRegistry[ETG_REGISTRY_SIZE] = {};
int32_t etgLoadVersion = 0;
// At 256 the limit in etgRateLimitHit equals the full history size; smaller values lower it in
// proportion.
int32_t etgEffectDensity = 256;

namespace {

constexpr int EFFECTS_STREAM = 1;
// Set once the startup segment ran (the step's window for it can hold two
// steps of an effect whose start delay ends exactly on a step).
constexpr uint32_t STATE_STARTED = 0x20;

// Only a backslash counts as a separator. The result points into the argument, so it lives no
// longer than that string does.
const char* baseName(const char* fileName)
{
    const char* slash = std::strrchr(fileName, '\\');
    return slash != nullptr ? slash + 1 : fileName;
}

// Undoes the cast in allocate, which stores the definition in the statics field that every
// universe object has.
EtgEffectDef* definitionOf(const Effect* effect)
{
    return reinterpret_cast<EtgEffectDef*>(effect->statics);
}

// Must be applied before the rate check and the allocation: the variant is a definition of its
// own, with its own start history and instance size.
EtgEffectDef* variantOf(EtgEffectDef* definition)
{
    if (glCapRenderer.type == GLCAP_RENDERER_SOFTWARE && definition->softwareVariant != nullptr) {
        return definition->softwareVariant;
    }
    return definition;
}

// The index counts 4-byte words. The copy moves raw bits, so a float parameter passed as a word
// keeps its value.
void varWordSet(Effect* effect, int32_t index, uint32_t value)
{
    std::memcpy(effect->variables + 4 * index, &value, 4);
}

// The variable area, scratch, stamps and slots of a new effect, its initial
// values and start parameters; the start goes into the definition's history.
void etgEffectVarsInit(Effect* effect, EtgEffectDef* definition, int32_t parameterCount, const uint32_t* parameters)
{
    const int32_t capacity = std::max(definition->particleBlockCount, 0);
    const int32_t words = definition->variableSize / 4;
    // The order of the areas behind the head is pointers, variables, key scratch, then one stamp
    // byte per variable word. etgInstanceSize adds up the same four areas, so the two must change
    // together.
    auto* base = reinterpret_cast<uint8_t*>(effect) + sizeof(Effect);
    effect->partSystems = reinterpret_cast<void**>(base);
    effect->variables = base + sizeof(void*) * static_cast<size_t>(capacity);
    effect->keyScratch = effect->variables + definition->variableSize;
    effect->keyStamps = effect->keyScratch + definition->keyScratchSize;
    std::memset(effect->partSystems, 0, sizeof(void*) * static_cast<size_t>(capacity));
    std::memset(effect->variables, 0, static_cast<size_t>(definition->variableSize));
    std::memset(effect->keyScratch, 0, static_cast<size_t>(definition->keyScratchSize));
    // Stamps start with all bits set, unlike the other areas, which start at zero.
    std::memset(effect->keyStamps, 255, static_cast<size_t>(words));
    effect->partSystemCapacity = capacity;
    effect->partSystemCount = 0;
    for (int32_t i = 0; i < definition->initialCount; ++i) {
        if (definition->initialIndices[i] < words) {
            varWordSet(effect, definition->initialIndices[i], definition->initialValues[i]);
        }
    }
    // Parameters are written after the initial values and so replace them in the first words. With
    // a variableSize of 12 there are 3 words, so 5 parameters store only the first 3.
    for (int32_t k = 0; k < std::min({parameterCount, ETG_START_PARAMETERS, words}); ++k) {
        varWordSet(effect, k, parameters[k]);
    }
    // Spin is cleared here, so a caller that wants spin has to set it after this call.
    effect->state = 0;
    effect->spin = 0.0f;
    effect->spinChange = 0.0f;
    // The history is a ring of start times; historyNext is the slot to be overwritten next and
    // therefore holds the oldest entry once the ring is full.
    if (definition->historySize > 0) {
        definition->history[definition->historyNext] = universe.time;
        definition->historyNext = (definition->historyNext + 1) % definition->historySize;
    }
}

Effect* allocate(EtgEffectDef* definition)
{
    const auto size = static_cast<size_t>(etgInstanceSize(definition));
    auto* effect = static_cast<Effect*>(memAlloc(size, MEM_POOLED));
    // Zeroing the block leaves list nodes, flags and owner empty, so callers set only what
    // differs.
    std::memset(static_cast<void*>(effect), 0, size);
    effect->objtype = OBJ_EffectType;
    effect->statics = reinterpret_cast<ObjStatics*>(definition);
    effect->elapsedTime = 0.0f;
    // Drag multiplies the velocity at each step, so 1 means no slowing; a zero left by the
    // clearing would stop the effect at its first step.
    effect->drag = 1.0f;
    effect->scale = 1.0f;
    return effect;
}

// Links a started effect into the all-objects and effects lists and places
// it for drawing.
void place(Effect* effect, const EtgEffectDef* definition, UnivObject* neighbour)
{
    // The flags are set before the effect is linked for drawing, so the insertion already sees
    // them.
    if ((definition->flags & ETG_DEF_SORTED) != 0) {
        effect->flags |= EFFECT_Sorted;
    }
    listAppend(&universe.allObjects, &effect->allNode, effect);
    listAppend(&universe.effects, &effect->effectNode, effect);
    // A world-rendered effect takes a separate path and does not enter the draw list here. The
    // others go beside a given neighbour, or by camera distance when there is none.
    if ((definition->flags & ETG_DEF_WORLD_RENDER) != 0) {
        effect->flags |= EFFECT_WorldRender;
        univWorldRenderAdd(effect);
    } else if (neighbour != nullptr) {
        univDrawListInsertBeside(effect, neighbour);
    } else {
        univDrawListInsertByDistance(effect);
    }
}

// Ships are the one object type read for a draw scale here; for any other owner the passed value
// comes back unchanged.
float ownerScale(const UnivObject* owner, float current)
{
    return owner->objtype == OBJ_ShipType ? static_cast<const Ship*>(owner)->drawScale : current;
}

} // namespace

EtgEffectDef* etgRegistryLookup(const char* fileName, bool add)
{
    const char* name = baseName(fileName);
    // The whole table is searched before a row is taken, so one name never gets a second row even
    // when a free row comes earlier.
    for (const EtgRegistryEntry& entry : etgRegistry) {
        if (entry.definition != nullptr && std::strcmp(entry.definition->name, name) == 0) {
            return entry.definition;
        }
    }
    if (!add) {
        return nullptr;
    }
    for (EtgRegistryEntry& entry : etgRegistry) {
        if (entry.definition == nullptr) {
            auto* definition = static_cast<EtgEffectDef*>(memAlloc(sizeof(EtgEffectDef), 0));
            *definition = {};
            // The name is cloned because the caller's string need not outlive the call.
            definition->name = memStrClone(name);
            // A count of -1 marks the definition as not compiled. rowDefinition refuses such rows,
            // and the size calculations treat the count as 0.
            definition->particleBlockCount = -1;
            definition->ownerRemovalTime = -1.0f;
            definition->ownerHideTime = -1.0f;
            entry = {definition, etgLoadVersion};
            return definition;
        }
    }
    debugWarningPrintf(__FILE__, __LINE__, "effect registry full: \"%s\" not added", name);
    return nullptr;
}

// Without freeRecord the name and the record stay, so the registry row still finds the definition
// and pointers to it remain valid, but it counts as uncompiled again.
void etgDefinitionFree(EtgEffectDef* definition, bool freeRecord)
{
    // Takes the pointer by reference so that it is nulled after release; a second call then finds
    // nothing to free.
    const auto release = [](auto*& pointer) {
        if (pointer != nullptr) {
            memRelease(pointer);
            pointer = nullptr;
        }
    };
    if (freeRecord) {
        release(definition->name);
    }
    release(definition->initialIndices);
    release(definition->initialValues);
    release(definition->constants);
    release(definition->alternates);
    release(definition->alternateEntries);
    for (EtgCodeSegment& segment : definition->segments) {
        release(segment.code);
        segment = {};
    }
    release(definition->history);
    // Counts are reset along with their arrays, so loops over them do not touch released memory.
    definition->initialCount = 0;
    definition->constantSize = 0;
    definition->alternateCount = 0;
    definition->alternateEntryCount = 0;
    definition->historySize = 0;
    definition->particleBlockCount = -1;
    if (freeRecord) {
        memRelease(definition);
    }
}

void etgRegistryFree()
{
    for (EtgRegistryEntry& entry : etgRegistry) {
        if (entry.definition != nullptr) {
            etgDefinitionFree(entry.definition, true);
        }
        entry = {};
    }
}

int32_t etgInstanceSize(const EtgEffectDef* definition)
{
    const int32_t capacity = std::max(definition->particleBlockCount, 0);
    // For example, 2 particle blocks, 16 bytes of variables and 8 of key scratch with 8-byte
    // pointers add 16 + 16 + 8 + 4 = 44 bytes to the head.
    return static_cast<int32_t>(sizeof(Effect) + sizeof(void*) * static_cast<size_t>(capacity)) +
           definition->variableSize + definition->keyScratchSize + definition->variableSize / 4;
}

// Does not consult the rate limit, but the start is still recorded in the history, so it counts
// against later spawns of the same definition.
Effect* etgStartEffect(EtgEffectDef* definition, UnivObject* owner, const Vector3* position, const Vector3* velocity,
                       const Matrix3* orientation, float scale, uint32_t flags, int32_t parameterCount,
                       const uint32_t* parameters)
{
    CALL_TRACE();
    definition = variantOf(definition);
    Effect* effect = allocate(definition);
    effect->flags = flags | EFFECT_Always;
    // Without an owner the distance starts at a very large value, so the effect ranks as far away
    // until something updates it.
    effect->cameraDistSq = owner != nullptr ? owner->cameraDistSq : 1e21f;
    const Vector3 none = {0.0f, 0.0f, 0.0f};
    // Each of position, velocity and orientation falls back on its own: the argument, then the
    // owner, then zero or the identity matrix.
    effect->position = position != nullptr ? *position : owner != nullptr ? owner->position : none;
    effect->velocity = velocity != nullptr ? *velocity : owner != nullptr ? owner->velocity : none;
    if (orientation != nullptr) {
        effect->rotation = *orientation;
    } else if (owner != nullptr) {
        effect->rotation = owner->rotation;
    } else {
        effect->rotation = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    }
    effect->owner = owner;
    effect->attachedChildren = 0;
    effect->scale = scale != 0.0f ? scale : 1.0f;
    // Has to come before place, so that the effect is complete when it enters the shared lists.
    etgEffectVarsInit(effect, definition, parameterCount, parameters);
    place(effect, definition, owner);
    return effect;
}

// Walks the ring backwards from the newest start and counts those at most one second old. A
// definition without a history is never limited.
int32_t etgRateLimitHit(const EtgEffectDef* definition)
{
    const int32_t size = definition->historySize;
    if (size <= 0 || definition->history == nullptr) {
        return 0;
    }
    int32_t starts = 0;
    int32_t index = definition->historyNext;
    for (int32_t i = 0; i < size; ++i) {
        // Adding size before subtracting 1 keeps the index from going negative: with size 4 and
        // historyNext 1 the walk visits 0, 3, 2, 1.
        index = (index + size - 1) % size;
        // Entries get older along the walk, so the first one past a second ends the count.
        if (universe.time - definition->history[index] > 1.0f) {
            break;
        }
        ++starts;
    }
    // A history of 8 at density 128 gives 8 * 128 / 256 = 4, so a start is refused once 4 others
    // lie within the last second.
    const int32_t limit = size * etgEffectDensity / 256;
    if (starts >= limit) {
        return 1;
    }
    // Below the limit every start is admitted; the draw keeps the effects
    // stream's sequence as it was.
    rngNext(EFFECTS_STREAM);
    return 0;
}

// Runs code first, then follows the owner, then moves and turns, and finally decides whether the
// effect is finished. The caller does the freeing when the result is nonzero.
int32_t etgStepEffect(Effect* effect, float dt)
{
    effect->elapsedTime += dt;
    const float time = effect->elapsedTime;
    // Spawned effects can start with a negative elapsed time as a delay; until it reaches zero
    // they neither run code nor move.
    if (time < 0.0f) {
        return 0;
    }
    EtgEffectDef* definition = definitionOf(effect);
    // Time and step are handed to the code runner before any segment runs, because the segments
    // share them.
    etgCodeStepSet(time, dt);
    // With a delay of 0.1 and steps of 0.05 the times 0.0 and 0.05 both pass this test; the state
    // bit makes the startup segment run at the first of them only.
    if ((effect->state & STATE_STARTED) == 0 && time <= dt + 0.005f) {
        effect->state |= STATE_STARTED;
        etgCodeRun(effect, definition, ETG_SEGMENT_STARTUP);
    }
    etgCodeRun(effect, definition, ETG_SEGMENT_TIME_INDEX);
    // The time-index segment may have asked for deletion, in which case the per-frame segment is
    // skipped.
    if (!etgCodeDeleted()) {
        etgCodeRun(effect, definition, ETG_SEGMENT_EACH_FRAME);
    }
    const UnivObject* owner = effect->owner;
    if (owner != nullptr) {
        if ((effect->flags & EFFECT_FollowOrientation) != 0) {
            effect->rotation = owner->rotation;
        }
        // Owner values are copied before the velocity is applied below, so a position follower
        // ends the step at the owner's position plus its own velocity times dt.
        if ((effect->flags & EFFECT_FollowPosition) != 0) {
            effect->position = owner->position;
        }
        if ((effect->flags & EFFECT_FollowVelocity) != 0) {
            effect->velocity = owner->velocity;
        } else {
            // Drag applies per step, not per second, and is left out while the velocity is copied
            // from the owner.
            effect->velocity = vecScaled(effect->velocity, effect->drag);
        }
        if ((effect->flags & EFFECT_FollowScale) != 0) {
            effect->scale = ownerScale(owner, effect->scale);
        }
    } else {
        effect->velocity = vecScaled(effect->velocity, effect->drag);
    }
    effect->position = vecAdd(effect->position, vecScaled(effect->velocity, dt));
    // The change is added once per step without dt, while the resulting spin is a rate that is
    // multiplied by dt for the angle.
    effect->spin += effect->spinChange;
    if (effect->spin != 0.0f) {
        float sine;
        float cosine;
        mathSinCosOf(effect->spin * dt, &sine, &cosine);
        Matrix3 turn;
        mat3RotZ(&turn, cosine, sine);
        // The copy keeps the multiplication from reading the matrix it is writing.
        const Matrix3 before = effect->rotation;
        mat3Multiply(&effect->rotation, &turn, &before);
    }
    const bool deleting = (effect->state & EFFECT_STATE_DELETE_COUNT) != 0 || etgCodeDeleted();
    // An effect that has been drawn at least once finishes as soon as deletion is asked for.
    if ((effect->state & EFFECT_STATE_DRAWN) != 0) {
        return deleting ? 1 : 0;
    }
    // An undrawn effect gets a short grace so that it can still appear: the count goes 1, 2, 3,
    // and the fourth step returns 1. A nonzero count keeps deletion pending on later steps even if
    // the code does not ask again.
    if (deleting) {
        effect->state = (effect->state & ~EFFECT_STATE_DELETE_COUNT) |
                        std::min((effect->state & EFFECT_STATE_DELETE_COUNT) + 1, uint32_t{EFFECT_STATE_DELETE_COUNT});
        return (effect->state & EFFECT_STATE_DELETE_COUNT) > 3 ? 1 : 0;
    }
    return 0;
}

// Particle systems advance here and not in the step, so their motion follows the draw calls.
void etgDrawEffect(Effect* effect)
{
    if (effect->elapsedTime < 0.0f) {
        return;
    }
    const UnivObject* owner = effect->owner;
    if (owner != nullptr && (effect->flags & EFFECT_FollowScale) != 0) {
        // Read again because the owner's scale can change between the last step and this draw.
        effect->scale = ownerScale(owner, effect->scale);
    }
    PartEffectFrame frame;
    // The scale is folded into the rotation, so the matrix built from it below both turns and
    // enlarges.
    mat3Scale(&frame.rotation, &effect->rotation, effect->scale);
    frame.position = effect->position;
    frame.velocity = effect->velocity;
    mat3TransposeTransformVec(&frame.localVelocity, &effect->velocity, &frame.rotation);
    frame.scale = effect->scale;
    Matrix4 matrix;
    mat4FromMat3Pos(&matrix, &frame.rotation, &effect->position);
    std::memcpy(frame.matrix, &matrix, sizeof frame.matrix);
    // The frame is shared state for the particle code and must be set before the updates and
    // renders in the loop.
    partEffectFrameSet(frame);
    for (int32_t i = 0; i < effect->partSystemCount; ++i) {
        auto* system = static_cast<PartSystem*>(effect->partSystems[i]);
        if (system == nullptr) {
            continue;
        }
        const float since = universe.time - system->lastUpdate;
        // A system whose last update lies ahead of the universe clock is drawn without being
        // advanced, and keeps its time stamp.
        if (since >= 0.0f) {
            partUpdate(system, since);
            system->lastUpdate = universe.time;
        }
        // These particles are already in world coordinates, so no effect matrix is pushed;
        // applying one would move them twice.
        if ((system->flags & PART_WORLD_SPACE) != 0) {
            if (owner != nullptr && owner->objtype == OBJ_ShipType) {
                const auto* ship = static_cast<const Ship*>(owner);
                partShipContextSet(&frame.rotation, &effect->position, univShipStaticsOf(ship)->hyperspaceColor);
            } else {
                partShipContextSet(nullptr, nullptr, 0);
            }
            partRender(system);
            continue;
        }
        // The owner's matrix goes on the stack first and the effect's after it, so vertices pass
        // through the effect's transform and then the owner's. The effect's position is thus read
        // relative to the owner.
        if ((effect->flags & EFFECT_OwnerFrame) != 0 && owner != nullptr) {
            glDll.glPushMatrix();
            Matrix3 ownerRotation;
            mat3Scale(&ownerRotation, &owner->rotation, ownerScale(owner, 1.0f));
            Matrix4 ownerMatrix;
            mat4FromMat3Pos(&ownerMatrix, &ownerRotation, &owner->position);
            glDll.glMultMatrixf(&ownerMatrix.m11);
        } else {
            if (system->type == PART_BILLBOARD) {
                partModifyBillPosition(system, &effect->position);
            }
            glDll.glPushMatrix();
        }
        glDll.glMultMatrixf(frame.matrix);
        partRender(system);
        // Balances the one push made in either branch above.
        glDll.glPopMatrix();
    }
    // Clears the context a ship owner may have left, so it does not carry over to what is drawn
    // next.
    partShipContextSet(nullptr, nullptr, 0);
    // Tells etgStepEffect that deletion no longer has to wait.
    effect->state |= EFFECT_STATE_DRAWN;
}

// The owner forgets the effect: a bullet its effect (it would free it again
// when it hits, or after the effect had freed itself), a ship the
// damage-effect slots and the hyperspace window that hold it.
static void ownerForgetsEffect(Effect* effect)
{
    if (effect->owner != nullptr && effect->owner->objtype == OBJ_BulletType) {
        auto* bullet = static_cast<Bullet*>(effect->owner);
        // Compared first, because the bullet may by now hold a different effect, which must keep
        // its link.
        if (bullet->bulletEffect == effect) {
            bullet->bulletEffect = nullptr;
        }
    }
    if (effect->owner != nullptr && effect->owner->objtype == OBJ_ShipType) {
        ShipHyperspaceRecord* hyperspace = spShipHyperspaceRecord(static_cast<Ship*>(effect->owner));
        if (hyperspace != nullptr && hyperspace->windowEffect == effect) {
            hyperspace->windowEffect = nullptr;
        }
    }
    dmgForgetEffect(effect);
}

// The order matters: ownerForgetsEffect finds the object to update through effect->owner, so the
// field is cleared last.
void etgEffectLeaveOwner(Effect* effect)
{
    ownerForgetsEffect(effect);
    effect->owner = nullptr;
}

// Leaves the Effect block itself allocated and in the all-objects list; etgEffectEnd shows the
// second half of the removal. The owner pointer is still followed here, so it must be null or
// point to a live object.
void etgEffectFreeParts(Effect* effect)
{
    CALL_TRACE();
    ownerForgetsEffect(effect);
    for (int32_t i = 0; i < effect->partSystemCount; ++i) {
        if (effect->partSystems[i] != nullptr) {
            memRelease(effect->partSystems[i]);
            effect->partSystems[i] = nullptr;
        }
    }
    // With the count at zero, later draws find no systems.
    effect->partSystemCount = 0;
    if ((effect->flags & EFFECT_WorldRender) != 0) {
        univWorldRenderRemove(effect);
    }
    // The list pointer tells whether the node is linked, so an effect already off the list is not
    // detached again.
    if (effect->effectNode.list != nullptr) {
        listNodeDetach(&effect->effectNode);
    }
}

// Clears the effects' side only; links from the object to its effects are left as they are. The
// effects keep running at their last position and velocity.
void etgForgetOwner(UnivObject* object)
{
    for (ListNode* node = universe.effects.head; node != nullptr; node = node->next) {
        auto* effect = static_cast<Effect*>(node->object);
        if (effect->owner == object) {
            effect->owner = nullptr;
        }
    }
}

void etgEffectLengthSet(Effect* effect, float length)
{
    CALL_TRACE();
    // A definition without variables has no word to write, and the bytes at that address would
    // belong to the next area.
    if (definitionOf(effect)->variableSize >= 4) {
        std::memcpy(effect->variables, &length, 4);
    }
}

void etgEffectEnd(Effect* effect)
{
    CALL_TRACE();
    const EtgEffectDef* definition = definitionOf(effect);
    // The effect stays linked and allocated in this case, and its own code has to notice the new
    // end time during a later step.
    if ((definition->flags & ETG_DEF_DELETES_ITSELF) != 0) {
        if (definition->variableSize >= 8) {
            std::memcpy(effect->variables + 4, &effect->elapsedTime, 4);
        }
        return;
    }
    etgEffectFreeParts(effect);
    univUnlinkEffectObject(effect);
}

// Returns null when the rate limit refuses the start, so callers must not assume an effect.
// Attaching needs an owner on the spawner, since the child follows that owner and not the spawner.
Effect* etgSpawnEffect(Effect* spawner, EtgEffectDef* definition, int32_t parameterCount, const uint32_t* parameters)
{
    definition = variantOf(definition);
    if (etgRateLimitHit(definition) != 0) {
        return nullptr;
    }
    const EtgSpawnTemplate& t = etgSpawnTemplate;
    Effect* effect = allocate(definition);
    if (t.attachParent != 0 && spawner->owner != nullptr) {
        effect->flags = EFFECT_Always | EFFECT_FollowPosition | EFFECT_FollowVelocity;
        effect->owner = spawner->owner;
        ++spawner->attachedChildren;
    } else {
        effect->flags = EFFECT_Always;
    }
    effect->lod = spawner->lod;
    effect->cameraDistSq = spawner->cameraDistSq;
    // A timeOffset of 0.5 starts the clock at -0.5, so stepping and drawing do nothing until half
    // a second has passed.
    effect->elapsedTime = -t.timeOffset;
    // Built in the spawner's local axes, with z as the line the LOF offset runs along. An offsetR
    // of 2 and offsetLOF of 5 give (2, 0, 5); the turn about z then moves x and y around a circle
    // of radius 2 and leaves z at 5.
    Vector3 v = {t.offsetR, 0.0f, t.offsetLOF};
    if (t.offsetR != 0.0f) {
        float sine;
        float cosine;
        mathSinCosOf(t.offsetAngle, &sine, &cosine);
        Matrix3 turn;
        mat3RotZ(&turn, cosine, sine);
        const Vector3 radial = v;
        mat3TransposeTransformVec(&v, &radial, &turn);
    }
    v = vecAdd(v, {t.offsetXYZ[0], t.offsetXYZ[1], t.offsetXYZ[2]});
    Vector3 offset;
    // The local offset is turned into world axes only after all its parts are summed, so offsetXYZ
    // also follows the spawner's orientation.
    mat3TransformVec(&offset, &spawner->rotation, &v);
    effect->position = vecAdd(spawner->position, offset);
    if (t.changeLOF[0] != 0.0f || t.changeLOF[1] != 0.0f) {
        float sine;
        float cosine;
        Matrix3 first;
        Matrix3 second;
        mathSinCosOf(t.changeLOF[0], &sine, &cosine);
        mat3RotZ(&first, cosine, sine);
        mathSinCosOf(t.changeLOF[1], &sine, &cosine);
        mat3RotY(&second, cosine, sine);
        Matrix3 change;
        // The combined change is applied on the right of the spawner's rotation, so the angles are
        // relative to the spawner's own axes.
        mat3Multiply(&change, &first, &second);
        mat3Multiply(&effect->rotation, &spawner->rotation, &change);
    } else {
        effect->rotation = spawner->rotation;
    }
    effect->motionBits = 0;
    effect->placed = 1;
    effect->drag = spawner->drag;
    effect->velocity = spawner->velocity;
    collUpdateWorldBounds(effect);
    etgEffectVarsInit(effect, definition, parameterCount, parameters);
    effect->attachedChildren = 0;
    effect->scale = spawner->scale;
    // Set after etgEffectVarsInit, which zeroes both spin fields.
    effect->spin = t.spin;
    effect->spinChange = t.spinChange;
    place(effect, definition, (definition->flags & ETG_DEF_WORLD_RENDER) != 0 ? nullptr : spawner);
    return effect;
}

// Uses a point system purely as a source of positions, directions and delays: it is created, read
// once and released, and is never stored in a slot.
void etgCreateEffectBurst(Effect* spawner, EtgEffectDef* definition, int32_t count, int32_t spread,
                          int32_t parameterCount, const uint32_t* parameters)
{
    definition = variantOf(definition);
    if (spread != 0) {
        const auto range = static_cast<uint32_t>(2 * spread);
        // A count of 10 with spread 3 draws 0 to 5 and subtracts 3, giving 7 to 12. A spread of 0
        // draws no random number.
        count += static_cast<int32_t>(range == 0 ? 0 : rngNext(EFFECTS_STREAM) % range) - spread;
    }
    partTemplateAim(&spawner->position, &spawner->rotation, &spawner->velocity);
    PartSystem* system = partCreate(PART_POINTS, count, PART_PLACE_RING);
    const bool world = (partTemplate.flags & PART_WORLD_SPACE) != 0;
    Particle* particles = partParticles(system);
    for (int32_t i = 0; i < system->count; ++i) {
        // Checked per particle because each start below enters the history, so a burst can reach
        // the limit part way; the remaining particles are then skipped.
        if (etgRateLimitHit(definition) != 0) {
            continue;
        }
        Particle& p = particles[i];
        Effect* effect = allocate(definition);
        effect->flags = EFFECT_Always;
        effect->lod = spawner->lod;
        effect->cameraDistSq = spawner->cameraDistSq;
        // The particle's wait becomes the start delay, so effects of one burst can begin at
        // different times.
        effect->elapsedTime = -p.wait;
        effect->drag = system->drag;
        Vector3 v = p.direction;
        if (p.speedR != 0.0f) {
            v = vecScaled(v, p.speedR);
        }
        // The z part is replaced outright by the LOF speed, after the radial speed has scaled the
        // direction.
        v.z = p.speedLOF;
        p.direction = v;
        // World-space particles already carry final position and velocity; local ones still need
        // the spawner's rotation and position.
        if (world) {
            effect->velocity = p.worldVelocity;
            effect->position = p.position;
        } else {
            mat3TransformVec(&effect->velocity, &spawner->rotation, &v);
            Vector3 at;
            mat3TransformVec(&at, &spawner->rotation, &p.position);
            effect->position = vecAdd(at, spawner->position);
        }
        // Builds axes whose third column points along the particle's motion. The vectors are made
        // unit length only after both cross products, which need just their directions.
        Vector3 heading;
        mat3TransformVec(&heading, &spawner->rotation, &v);
        const Vector3 firstColumn = {spawner->rotation.m11, spawner->rotation.m21, spawner->rotation.m31};
        Vector3 right;
        vecCross(&right, &heading, &firstColumn);
        Vector3 up;
        vecCross(&up, &heading, &right);
        vecUnitize(&heading);
        vecUnitize(&right);
        vecUnitize(&up);
        mat3FromColumns(&effect->rotation, &up, &right, &heading);
        if (!world) {
            collUpdateWorldBounds(effect);
        }
        etgEffectVarsInit(effect, definition, parameterCount, parameters);
        effect->attachedChildren = 0;
        effect->scale = spawner->scale;
        effect->spin = etgSpawnTemplate.spin;
        effect->spinChange = etgSpawnTemplate.spinChange;
        place(effect, definition, (definition->flags & ETG_DEF_WORLD_RENDER) != 0 ? nullptr : spawner);
    }
    // The effects hold copies of the particle values, so nothing points into the system any more.
    memRelease(system);
}

// The id packs the three table indices, so it stays meaningful across runs where the pointer would
// not. Race 2, sound 3, slot 1 gives 0x20301.
int32_t etgGunEventToId(const EtgEventList* list)
{
    for (int32_t race = 0; race < ETG_RACES; ++race) {
        for (int32_t sound = 0; sound < ETG_GUN_SOUND_TYPES; ++sound) {
            for (int32_t slot = 0; slot < ETG_GUN_SLOTS; ++slot) {
                if (etgGunEvents[race][sound][slot] == list) {
                    return race << 16 | sound << 8 | slot;
                }
            }
        }
    }
    return -1;
}

EtgEventList* etgGunEventFromId(int32_t id)
{
    // Covers the -1 of a list that was not found, and keeps the shift below to nonnegative values.
    if (id < 0) {
        return nullptr;
    }
    const int32_t race = id >> 16;
    const int32_t sound = (id >> 8) & 0xFF;
    const int32_t slot = id & 0xFF;
    // An id from outside may name indices beyond the table, so each one is checked before the
    // lookup.
    if (race >= ETG_RACES || sound >= ETG_GUN_SOUND_TYPES || slot >= ETG_GUN_SLOTS) {
        return nullptr;
    }
    return etgGunEvents[race][sound][slot];
}

namespace {

// A system of the type in the effect's next slot, named by slot + 1; a
// definition that creates more systems than it has slots drops the extra
// ones with a warning.
uint32_t create(Effect* effect, const uintptr_t* args, uint32_t type)
{
    if (effect->partSystemCount >= effect->partSystemCapacity) {
        const char* name = definitionOf(effect)->name;
        debugWarningPrintf(__FILE__, __LINE__, "effect \"%s\" creates more particle systems than its %d slots",
                           name != nullptr ? name : "", effect->partSystemCapacity);
        // Drops the pending particle callback too; otherwise it would stay set for whichever
        // creator runs next.
        partCallbackSet(nullptr, 0, nullptr);
        return 0;
    }
    partTemplateAim(&effect->position, &effect->rotation, &effect->velocity);
    // Going through int32_t first restores the sign: an argument word of 0xFFFFFFFF becomes -1 and
    // not a huge count.
    const auto count = static_cast<float>(static_cast<int32_t>(args[0]));
    const auto spread = static_cast<float>(static_cast<int32_t>(args[1]));
    effect->partSystems[effect->partSystemCount++] = partCreateRandomCount(type, count, spread);
    // The count was already raised, so it equals slot + 1: the first system is named 1, which
    // leaves 0 to mean that none was created.
    return static_cast<uint32_t>(effect->partSystemCount);
}

} // namespace

uint32_t etgCreateSprites(Effect* effect, const uintptr_t* args)
{
    return create(effect, args, PART_BILLBOARD);
}

uint32_t etgCreateCircles(Effect* effect, const uintptr_t* args)
{
    // Written to the shared template before create uses it; apart from this a circle is made
    // exactly like a sprite.
    partTemplate.texture = 0xFFFFFFFFu;
    return create(effect, args, PART_BILLBOARD);
}

uint32_t etgCreatePoints(Effect* effect, const uintptr_t* args)
{
    return create(effect, args, PART_POINTS);
}

uint32_t etgCreateLines(Effect* effect, const uintptr_t* args)
{
    return create(effect, args, PART_LINES);
}

uint32_t etgCreateMeshes(Effect* effect, const uintptr_t* args)
{
    return create(effect, args, PART_MESH);
}

namespace {

// The context is the effect given to etgParticleBlockSet, so the block runs with that effect's
// variables.
void particleBlockRun(int32_t offset, void* context)
{
    auto* effect = static_cast<Effect*>(context);
    etgCodeRunFrom(effect, definitionOf(effect), offset);
}

// The compiled definition of a registry row, or null.
EtgEffectDef* rowDefinition(uintptr_t row)
{
    // The row is unsigned, so a negative number from effect code becomes very large and fails this
    // one test.
    if (row >= static_cast<uintptr_t>(ETG_REGISTRY_SIZE)) {
        return nullptr;
    }
    EtgEffectDef* definition = etgRegistry[row].definition;
    return definition != nullptr && definition->particleBlockCount >= 0 ? definition : nullptr;
}

void wordsOf(const uintptr_t* args, int32_t count, uint32_t* words)
{
    for (int32_t i = 0; i < count; ++i) {
        words[i] = static_cast<uint32_t>(args[i]);
    }
}

} // namespace

uint32_t etgParticleBlockSet(Effect* effect, const uintptr_t* args)
{
    // Only registers the block; it has to run before the creator call whose particles it serves.
    partCallbackSet(particleBlockRun, static_cast<int32_t>(args[0]), effect);
    return 0;
}

uint32_t etgSpawnOperation(Effect* effect, const uintptr_t* args)
{
    EtgEffectDef* definition = rowDefinition(args[0]);
    // The clamp bounds the copy into the fixed array below: a count of 12 passes on 8 parameters,
    // a negative one passes none.
    const int32_t count = std::clamp(static_cast<int32_t>(args[1]), 0, ETG_START_PARAMETERS);
    if (definition != nullptr) {
        uint32_t parameters[ETG_START_PARAMETERS];
        wordsOf(args + 2, count, parameters);
        // The result is ignored, so a spawn refused by the rate limit passes silently, as does an
        // unusable row.
        etgSpawnEffect(effect, definition, count, parameters);
    }
    return 0;
}

uint32_t etgBurstOperation(Effect* effect, const uintptr_t* args)
{
    EtgEffectDef* definition = rowDefinition(args[0]);
    const int32_t count = std::clamp(static_cast<int32_t>(args[3]), 0, ETG_START_PARAMETERS);
    if (definition != nullptr) {
        uint32_t parameters[ETG_START_PARAMETERS];
        // Parameters start at word 4 here, after row, count, spread and parameter count.
        wordsOf(args + 4, count, parameters);
        etgCreateEffectBurst(effect, definition, static_cast<int32_t>(args[1]), static_cast<int32_t>(args[2]), count,
                             parameters);
    }
    return 0;
}
