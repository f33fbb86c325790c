// The functions effect code calls: the table, its arithmetic, random
// numbers, the owner and sound functions, conversions and changes to the
// calling effect.  The interpreter calls nothing for a row whose function
// is null.
#include "effects/etgfunc.h"

#include <bit>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "audio/chatter.h"
#include "audio/soundevent.h"
#include "core/debug.h"
#include "core/rng.h"
#include "core/vecmath.h"
#include "effects/dmg.h"
#include "effects/etgcode.h"
#include "effects/etgcompile.h"
#include "effects/etgrun.h"
#include "effects/etgspawn.h"
#include "effects/partset.h"
#include "universe/univ.h"

// An argument is as wide as an address, so it is first cut to its low 32 bits and those bits are
// then read as a real, with no numeric conversion. The word 0x3F800000 gives 1.0, not
// 1065353216.0. The word must therefore already hold a real's bit pattern; an int needs
// fnInt2Float first.
float etgArgFloat(EtgArg arg)
{
    return std::bit_cast<float>(static_cast<uint32_t>(arg));
}

// The inverse of etgArgFloat. Each function here that yields a real must return it through this,
// since a plain cast to uint32_t would truncate 1.5 to 1 instead of keeping its bits, 0x3FC00000.
uint32_t etgFloatWord(float value)
{
    return std::bit_cast<uint32_t>(value);
}

namespace {

// The random functions below all draw from this one stream, so adding, dropping or reordering a
// draw in one of them changes the values that later calls of the others receive.
constexpr int EFFECTS_STREAM = 1;

// One-letter and two-letter forms of the kinds, used in the result and parameter columns of the
// tables below. ETG_KIND_MESH has no short form and is written out.
constexpr uint8_t I = ETG_KIND_INT;
constexpr uint8_t F = ETG_KIND_FLOAT;
constexpr uint8_t C = ETG_KIND_RGB;
constexpr uint8_t CA = ETG_KIND_RGBA;
constexpr uint8_t D = ETG_KIND_DATA;
constexpr uint8_t N = ETG_KIND_NONE;

// Builds one table row. The parameter count is taken from the list itself, so the two cannot
// disagree, and the unused places of parameterKinds stay 0, which is ETG_KIND_NONE. The list may
// hold at most ETG_FUNCTION_PARAMETERS kinds, because the loop copies without checking; the
// longest one used, that of carandom, has 8.
constexpr EtgFunctionRow row(const char* name, EtgFunction function, uint8_t result, uint8_t passesEffect,
                             std::initializer_list<uint8_t> kinds, EtgCompileHook hook = nullptr)
{
    EtgFunctionRow r{name, function, result, passesEffect, hook, static_cast<uint8_t>(kinds.size()), {}};
    int i = 0;
    for (uint8_t kind : kinds) {
        r.parameterKinds[i++] = kind;
    }
    return r;
}

// Reads an argument as a signed int. Going through the low 32 bits first makes the word 0xFFFFFFFF
// come out as -1 even where an argument is 64 bits wide.
int32_t s(EtgArg arg)
{
    return static_cast<int32_t>(static_cast<uint32_t>(arg));
}

// The way back from s: a negative int becomes its two's complement word, so -1 is returned as
// 0xFFFFFFFF.
uint32_t w(int32_t value)
{
    return static_cast<uint32_t>(value);
}

uint32_t fnInc(Effect*, const EtgArg* a) { return w(s(a[0]) + 1); }
uint32_t fnDec(Effect*, const EtgArg* a) { return w(s(a[0]) - 1); }
// Unlike fnDiv this does not test the divisor: dividing by 0.0 follows the floating-point rules,
// and the resulting infinity or NaN is passed on as the result word.
uint32_t fnFdiv(Effect*, const EtgArg* a) { return etgFloatWord(etgArgFloat(a[0]) / etgArgFloat(a[1])); }
uint32_t fnFmult(Effect*, const EtgArg* a) { return etgFloatWord(etgArgFloat(a[0]) * etgArgFloat(a[1])); }
uint32_t fnFadd(Effect*, const EtgArg* a) { return etgFloatWord(etgArgFloat(a[0]) + etgArgFloat(a[1])); }
uint32_t fnFsub(Effect*, const EtgArg* a) { return etgFloatWord(etgArgFloat(a[0]) - etgArgFloat(a[1])); }

// Integer division truncating towards zero; a divisor of 0 (or the one
// quotient that overflows) gives 0.
uint32_t fnDiv(Effect*, const EtgArg* a)
{
    // Both operands are widened to 64 bits, so that -2147483648 / -1 can be divided at all: the
    // quotient 2147483648 does not fit a signed 32-bit int, and its low word 0x80000000 is
    // returned. Ordinary quotients drop the fraction, as in -7 / 2 = -3.
    const int64_t divisor = s(a[1]);
    return divisor == 0 ? 0 : static_cast<uint32_t>(static_cast<int64_t>(s(a[0])) / divisor);
}

// Products, sums and differences are formed on unsigned words, where overflow wraps by definition.
// The low 32 bits equal those of the signed result, so negative operands work too: -2 * 3 is
// 0xFFFFFFFE * 3, which wraps to 0xFFFFFFFA, or -6.
uint32_t fnMult(Effect*, const EtgArg* a) { return etgArgWord(a[0]) * etgArgWord(a[1]); }
uint32_t fnAdd(Effect*, const EtgArg* a) { return etgArgWord(a[0]) + etgArgWord(a[1]); }
uint32_t fnSub(Effect*, const EtgArg* a) { return etgArgWord(a[0]) - etgArgWord(a[1]); }
uint32_t fnSin(Effect*, const EtgArg* a) { return etgFloatWord(mathSin(etgArgFloat(a[0]))); }
uint32_t fnCos(Effect*, const EtgArg* a) { return etgFloatWord(mathCos(etgArgFloat(a[0]))); }

// A real drawn between the two arguments. A draw of half the word range, 2147483648, with bounds 2
// and 6 gives 2 + 2147483648 * 4 / 4294967296 = 4.
uint32_t fnFrandom(Effect*, const EtgArg* a)
{
    const float lo = etgArgFloat(a[0]);
    const float hi = etgArgFloat(a[1]);
    // Written as a negated test so that a NaN bound also ends here, as do equal or reversed
    // bounds. The lower argument is returned and no number is drawn, so such a call leaves the
    // stream where it was.
    if (!(hi > lo)) {
        return etgFloatWord(lo);
    }
    // A float keeps 24 significant bits, so the highest draws round up to 4294967296 and the upper
    // bound itself can be returned. Code that uses the result must not count on it staying below
    // hi.
    const auto r = static_cast<float>(rngNext(EFFECTS_STREAM));
    return etgFloatWord(lo + r * (hi - lo) / 4294967296.0f);
}

// The upper bound is excluded: 3 and 7 give 3, 4, 5 or 6. The bounds are compared as unsigned
// words, and when lo is not below hi the result is lo without a draw, which also keeps the modulus
// from being 0.
uint32_t fnIrandom(Effect*, const EtgArg* a)
{
    const uint32_t lo = etgArgWord(a[0]);
    const uint32_t hi = etgArgWord(a[1]);
    return lo >= hi ? lo : lo + rngNext(EFFECTS_STREAM) % (hi - lo);
}

// One channel drawn in lo..hi (hi raised to lo + 1 below lo), masked to a byte.
uint32_t channelRandom(EtgArg loArg, EtgArg hiArg)
{
    const uint32_t lo = etgArgWord(loArg);
    uint32_t hi = etgArgWord(hiArg);
    // Reversed bounds still give a small range instead of a wrapped one: lo 200 with hi 100 makes
    // hi 201, so the channel is 200 or 201.
    if (lo > hi) {
        hi = lo + 1;
    }
    // Both ends count, unlike in fnIrandom: 10..12 is a range of 3. For lo 0 and hi 0xFFFFFFFF the
    // count wraps to 0; the draw is then used whole, since a modulus of 0 is undefined.
    const uint32_t range = hi - lo + 1;
    // Drawn whatever the range, even for equal bounds, so each channel takes exactly one number
    // from the stream.
    const uint32_t r = rngNext(EFFECTS_STREAM);
    return (lo + (range == 0 ? r : r % range)) & 0xFFu;
}

uint32_t fnCrandom(Effect*, const EtgArg* a)
{
    // Each channel is drawn in its own statement because the operands of | have no fixed order of
    // evaluation. Blue, then green, then red is thus the same with each compiler; swapping these
    // lines would give other colours from the same stream state. The arguments themselves come in
    // red, green, blue pairs.
    const uint32_t blue = channelRandom(a[4], a[5]);
    const uint32_t green = channelRandom(a[2], a[3]);
    const uint32_t red = channelRandom(a[0], a[1]);
    return 0xFF000000u | blue << 16 | green << 8 | red;
}

uint32_t fnCarandom(Effect*, const EtgArg* a)
{
    // Alpha is drawn before the colour channels, so a call takes four numbers from the stream
    // where fnCrandom takes three.
    const uint32_t alpha = channelRandom(a[6], a[7]);
    const uint32_t blue = channelRandom(a[4], a[5]);
    const uint32_t green = channelRandom(a[2], a[3]);
    const uint32_t red = channelRandom(a[0], a[1]);
    return alpha << 24 | blue << 16 | green << 8 | red;
}

// A real truncated towards zero; beyond the int range it saturates, and a
// NaN is 0.
uint32_t fnFloat2Int(Effect*, const EtgArg* a)
{
    const float value = etgArgFloat(a[0]);
    // Only a NaN differs from itself. It has to be caught before the comparisons below, which are
    // false for it and would let it reach the cast, where converting it is undefined.
    if (!(value == value)) {
        return 0;
    }
    // 2147483647 has no exact float, so the limit is the next power of two; the largest float
    // below it, 2147483520, still converts normally.
    if (value >= 2147483648.0f) {
        return 0x7FFFFFFFu;
    }
    // Strictly below, because -2147483648 is exact as a float and fits an int32_t, so it can go
    // through the cast.
    if (value < -2147483648.0f) {
        return 0x80000000u;
    }
    return w(static_cast<int32_t>(value));
}

// Ints beyond 16777216 in magnitude may be rounded, as a float has 24 significant bits: 16777217
// becomes 16777216.
uint32_t fnInt2Float(Effect*, const EtgArg* a) { return etgFloatWord(static_cast<float>(s(a[0]))); }

// Packs red into the lowest byte, then green, then blue, with alpha fixed at 255: 255, 128, 0
// gives 0xFF0080FF. Each component keeps only its low byte, so it cannot disturb its neighbour,
// and 256 counts as 0.
uint32_t fnInt2Color(Effect*, const EtgArg* a)
{
    return 0xFF000000u | (etgArgWord(a[2]) & 0xFFu) << 16 | (etgArgWord(a[1]) & 0xFFu) << 8 |
           (etgArgWord(a[0]) & 0xFFu);
}

// Same byte order as fnInt2Color, with the fourth argument as alpha. The components are joined as
// they are, so they are expected in 0..255.
uint32_t fnInt2ColorA(Effect*, const EtgArg* a)
{
    return etgArgWord(a[3]) << 24 | etgArgWord(a[2]) << 16 | etgArgWord(a[1]) << 8 | etgArgWord(a[0]);
}

// Scales a real in 0..1 to a byte, truncating: 1.0 gives 255 and 0.5 gives 127. A value somewhat
// above 1 wraps instead of stopping at 255, as 2.0 gives 510 and so 254, but the mask keeps it out
// of the next channel.
uint32_t byteOf(EtgArg arg)
{
    return static_cast<uint32_t>(static_cast<int32_t>(etgArgFloat(arg) * 255.0f)) & 0xFFu;
}

uint32_t fnFloats2Color(Effect*, const EtgArg* a)
{
    return 0xFF000000u | byteOf(a[2]) << 16 | byteOf(a[1]) << 8 | byteOf(a[0]);
}

uint32_t fnFloats2ColorA(Effect*, const EtgArg* a)
{
    return byteOf(a[3]) << 24 | byteOf(a[2]) << 16 | byteOf(a[1]) << 8 | byteOf(a[0]);
}

uint32_t etgThisOffsetXYZ(Effect*, const EtgArg*)
{
    debugPrint("\netgThisOffsetXYZ not implemented yet!");
    return 0;
}

uint32_t etgThisScaleVelocity(Effect* effect, const EtgArg* a)
{
    debugPrint("\netgThisScaleVelocity not implemented yet!");
    effect->velocity = vecScaled(effect->velocity, etgArgFloat(a[0]));
    return 0;
}

// Replaces the spin instead of adding to it. Like the other functions that change the calling
// effect, it uses the pointer untested and so depends on its table row having passesEffect set to
// 1.
uint32_t fnEffModifySpin(Effect* effect, const EtgArg* a)
{
    effect->spin = etgArgFloat(a[0]);
    return 0;
}

uint32_t fnEffModifyDeltaSpin(Effect* effect, const EtgArg* a)
{
    effect->spinChange = etgArgFloat(a[0]);
    return 0;
}

uint32_t fnEffModifyOffsetTime(Effect* effect, const EtgArg* a)
{
    effect->elapsedTime -= etgArgFloat(a[0]);
    return 0;
}

uint32_t fnEffModifyDrag(Effect* effect, const EtgArg* a)
{
    effect->drag = 1.0f - etgArgFloat(a[0]);
    return 0;
}

} // namespace

namespace {

// Folds three cases into null: no effect, no owner, and an owner that is not a ship. The type test
// is what makes the downcast valid, so callers need only check the result.
Ship* ownerShip(const Effect* effect)
{
    UnivObject* owner = effect != nullptr ? effect->owner : nullptr;
    return owner != nullptr && owner->objtype == OBJ_ShipType ? static_cast<Ship*>(owner) : nullptr;
}

uint32_t fnPlaySound(Effect* effect, const EtgArg* a)
{
    if (effect != nullptr) {
        soundEventObjPlay(effect, etgArgWord(a[0]));
    }
    return 0;
}

// The effect lets go of its owner, and so do as many effects of the same
// owner around it in the effects list (nearest first, behind before ahead) as
// it attached to that owner.  Taking the owner out of the universe is the
// universe's: it removes a kept wreck at the time the definition gives, the
// same on every machine.
uint32_t fnDeleteParentShip(Effect* effect, const EtgArg*)
{
    // Kept in a local because the walk below compares other effects with this owner while effects
    // are being detached from it.
    UnivObject* owner = effect->owner;
    if (owner == nullptr) {
        return 0;
    }
    // Only a ship for which fnPlayChatter marked this effect is reported to the sound code.
    // Clearing the mark keeps this effect from reporting it a second time.
    if (owner->objtype == OBJ_ShipType && (effect->state & EFFECT_STATE_CHATTER) != 0) {
        soundEventShipRemoved(static_cast<Ship*>(owner));
        effect->state &= ~EFFECT_STATE_CHATTER;
    }
    // The number of effects still to release. With 0 the loop does not run and only the calling
    // effect lets go.
    int32_t left = effect->attachedChildren;
    ListNode* behind = effect->effectNode.prev;
    ListNode* ahead = effect->effectNode.next;
    // Handles one list node and moves its cursor one step outward. Nodes of other owners are
    // passed over without being counted. The step is read after etgEffectLeaveOwner, so the walk
    // relies on that call leaving the node and its links in place.
    const auto release = [&](ListNode** node, bool forward) {
        auto* other = static_cast<Effect*>((*node)->object);
        if (other->owner == owner) {
            etgEffectLeaveOwner(other);
            --left;
        }
        *node = forward ? (*node)->next : (*node)->prev;
    };
    // Takes one node behind and one ahead on each pass, and stops when the count is used up or
    // both ends of the list are reached. With two to release, owners A, B, [A], A, A behind to
    // ahead, the first pass skips B and frees the near A ahead, and the second frees the far A
    // behind.
    while (left > 0 && (behind != nullptr || ahead != nullptr)) {
        if (behind != nullptr) {
            release(&behind, false);
        }
        // The count is tested again because the node behind may just have been the last one due;
        // without it one effect too many could be released.
        if (left > 0 && ahead != nullptr) {
            release(&ahead, true);
        }
    }
    // The calling effect goes last and is not part of the count, as both cursors start beside its
    // own node.
    etgEffectLeaveOwner(effect);
    return 0;
}

// Nonzero when the event was spoken (or there is no owner to speak for);
// a word, since effect code keeps the result in a 32-bit variable.
uint32_t fnPlayChatter(Effect* effect, const EtgArg* a)
{
    if (effect == nullptr) {
        return 0;
    }
    // With nobody to speak, the call reports success, so effect code that tests the result does
    // not take it for a refusal. An owner that is not a ship gives 0 instead, through the test
    // below.
    if (effect->owner == nullptr) {
        return 1;
    }
    Ship* ship = ownerShip(effect);
    if (ship == nullptr || chatterSay(-1, static_cast<int32_t>(etgArgWord(a[0])), ship, -1) == -1) {
        return 0;
    }
    // Set only once the event was accepted. fnDeleteParentShip reads this mark to decide whether
    // the sound code must be told that the ship is going.
    effect->state |= EFFECT_STATE_CHATTER;
    return 1;
}

uint32_t fnDeathCries(Effect* effect, const EtgArg*)
{
    if (Ship* ship = ownerShip(effect)) {
        chatterShipLost(ship);
    }
    return 0;
}

// Scheme 0 stands in when the owner is missing or is not a ship, so the result alone does not tell
// that case from a ship that uses scheme 0.
uint32_t fnGetColorScheme(Effect* effect, const EtgArg*)
{
    const Ship* ship = ownerShip(effect);
    return ship != nullptr ? ship->colourScheme : 0;
}

// Gives a speed, the length of the velocity, not a vector. The owner's velocity is preferred, and
// the effect's own counts only when it has no owner; without an effect the result is 0.0.
uint32_t fnGetEffectVelocity(Effect* effect, const EtgArg*)
{
    if (effect == nullptr) {
        return etgFloatWord(0.0f);
    }
    const Vector3& v = effect->owner != nullptr ? effect->owner->velocity : effect->velocity;
    return etgFloatWord(static_cast<float>(mathFastSqrt(vecLengthSquared(v))));
}

// A damage effect that ends itself leaves its ship's damage slots.
uint32_t fnDamageDone(Effect* effect, const EtgArg*)
{
    // Only the damage slots need the effect; the delete request below is made even when there is
    // none.
    if (effect != nullptr) {
        dmgForgetEffect(effect);
    }
    etgCodeDeleteSet();
    return 0;
}

} // namespace

// A row's position is the number by which etgFunctionRowOf finds it, so the order matters to
// anything that holds such numbers. The kinds must match what the function reads from its
// arguments, and a function that uses the effect needs 1 in the passesEffect column. One function
// may serve two names with different kinds, as for modifyColor and modifyColorA. A row with a null
// function still lets its name be found.
const EtgFunctionRow etgFunctionTable[] = {
    // Particle template setters.
    row("setDefaults", partSetDefaults, N, 0, {}),
    row("setDrag", partSetDrag, N, 0, {F}),
    row("setScale", partSetFloat<&PartTemplate::scale>, N, 0, {F}),
    row("setXYZScale", partSetXYZScale, N, 0, {F, F, F}),
    row("setScaleDist", partSetScaleDist, N, 0, {F}),
    row("setDeltaScale", partSetFloat<&PartTemplate::scaleChange>, N, 0, {F}),
    row("setDeltaScaleDist", partSetFloat<&PartTemplate::scaleChangeSpread>, N, 0, {F}),
    row("setOffsetLOF", partSetFloat<&PartTemplate::offsetLOF>, N, 0, {F}),
    row("setOffsetR", partSetFloat<&PartTemplate::offsetR>, N, 0, {F}),
    row("setOffsetTheta", partSetFloat<&PartTemplate::offsetTheta>, N, 0, {F}),
    row("setOffsetArray", partSetOffsetArray, N, 0, {D}),
    row("setDeltaLOF", partSetFloat<&PartTemplate::deltaLOF>, N, 0, {F}),
    row("setDeltaLOFDist", partSetFloat<&PartTemplate::deltaLOFSpread>, N, 0, {F}),
    row("setDeltaR", partSetPair<&PartTemplate::deltaR>, N, 0, {F, F}),
    row("setDeltaRDist", partSetPair<&PartTemplate::deltaRSpread>, N, 0, {F, F}),
    row("setVelLOF", partSetFloat<&PartTemplate::speedLOF>, N, 0, {F}),
    row("setVelLOFDist", partSetFloat<&PartTemplate::speedLOFSpread>, N, 0, {F}),
    row("setVelR", partSetFloat<&PartTemplate::speedR>, N, 0, {F}),
    row("setVelRDist", partSetFloat<&PartTemplate::speedRSpread>, N, 0, {F}),
    row("setSpriteRot", partSetFloat<&PartTemplate::spriteRotation>, N, 0, {F}),
    row("setSpriteRotAngle", partSetFloat<&PartTemplate::spriteRotation>, N, 0, {F}),
    row("setSpriteDeltaRot", partSetFloat<&PartTemplate::spriteRotationRate>, N, 0, {F}),
    row("setDeltaVelLOF", partSetFloat<&PartTemplate::accelLOF>, N, 0, {F}),
    row("setDeltaVelLOFDist", partSetFloat<&PartTemplate::accelLOFSpread>, N, 0, {F}),
    row("setDeltaVelR", partSetFloat<&PartTemplate::accelR>, N, 0, {F}),
    row("setDeltaVelRDist", partSetFloat<&PartTemplate::accelRSpread>, N, 0, {F}),
    row("setSpriteRotDist", partSetFloat<&PartTemplate::spriteRotationSpread>, N, 0, {F}),
    row("setSpriteDeltaRot", partSetFloat<&PartTemplate::spriteRotationRate>, N, 0, {F}),
    row("setSpriteDeltaRotDist", partSetFloat<&PartTemplate::spriteRotationRateSpread>, N, 0, {F}),
    row("setColor", partSetColor, N, 0, {C}),
    row("setColorDist", partSetColorDist, N, 0, {F, F, F}),
    row("setDeltaColor", partSetDeltaColor, N, 0, {F, F, F}),
    row("setDeltaColorDist", partSetDeltaColorDist, N, 0, {F, F, F}),
    row("setColorA", partSetColorA, N, 0, {CA}),
    row("setColorADist", partSetColorADist, N, 0, {F, F, F, F}),
    row("setDeltaColorA", partSetDeltaColorA, N, 0, {F, F, F, F}),
    row("setDeltaColorADist", partSetDeltaColorADist, N, 0, {F, F, F, F}),
    row("setAddColor", partSetTriple<&PartTemplate::addColour>, N, 0, {F, F, F}),
    row("setAddColorDist", partSetTriple<&PartTemplate::addColourSpread>, N, 0, {F, F, F}),
    row("setLighting", partSetLighting, N, 0, {I}),
    row("setIsWorldSpace", partSetIsWorldSpace, N, 0, {I}),
    row("setVelocityInWorldSpace", partSetVelocityInWorldSpace, N, 0, {I}),
    row("setIllum", partSetFloat<&PartTemplate::illumination>, N, 0, {F}),
    row("setIllumDist", partSetFloat<&PartTemplate::illuminationSpread>, N, 0, {F}),
    row("setDeltaIllum", partSetFloat<&PartTemplate::illuminationChange>, N, 0, {F}),
    row("setDeltaIllumDist", partSetFloat<&PartTemplate::illuminationChangeSpread>, N, 0, {F}),
    row("setLifespan", partSetFloat<&PartTemplate::lifespan>, N, 0, {F}),
    row("setLifespanDist", partSetFloat<&PartTemplate::lifespanSpread>, N, 0, {F}),
    row("setWaitSpan", partSetFloat<&PartTemplate::wait>, N, 0, {F}),
    row("setWaitSpanDist", partSetFloat<&PartTemplate::waitSpread>, N, 0, {F}),
    row("setLength", partSetFloat<&PartTemplate::length>, N, 0, {F}),
    row("setLengthDist", partSetFloat<&PartTemplate::lengthSpread>, N, 0, {F}),
    row("setDeltaLength", partSetFloat<&PartTemplate::lengthChange>, N, 0, {F}),
    row("setDeltaLengthDist", partSetFloat<&PartTemplate::lengthChangeSpread>, N, 0, {F}),
    row("setCircleSlices", partSetCircleSlices, N, 0, {I}),
    row("setTumble", partSetTriple<&PartTemplate::tumble>, N, 0, {F, F, F}),
    row("setDeltaTumble", partSetTriple<&PartTemplate::tumbleRate>, N, 0, {F, F, F}),
    row("setAnimation", partSetAnimationFn, N, 0, {D, F, I}),
    row("setMeshAnimation", partSetMeshAnimationFn, N, 0, {D, F, I}),
    row("setMeshStartFrame", partSetFloat<&PartTemplate::meshStartFrame>, N, 0, {F}),
    row("setFramerate", partSetFloat<&PartTemplate::textureFrameRate>, N, 0, {F}),
    row("setLoopFlag", partSetLoopFlag, N, 0, {I}),
    row("setStartFrame", partSetStartFrame, N, 0, {I}),
    row("setAlphaMode", partSetAlphaMode, N, 0, {I}),
    row("setSpecular", partSetSpecular, N, 0, {F}),
    row("setColorScheme", partSetColorScheme, N, 0, {I}),
    row("setTrueBillboard", partSetTrueBillboard, N, 0, {I}),
    row("setPseudoBillboard", partSetPseudoBillboard, N, 0, {I}),
    row("setDepthWrite", partSetDepthWrite, N, 0, {I}, etgCompileDepthWriteHook),
    // Modifiers of existing particle systems.
    row("modifyDrag", partModifyDragFn, N, 0, {I, F}),
    row("modifyScale", partModifyFloat<&Particle::scale>, N, 0, {I, F}),
    row("modifyDeltaScale", partModifyFloat<&Particle::scaleChange>, N, 0, {I, F}),
    row("modifyDeltaLength", partModifyFloat<&Particle::lengthChange>, N, 0, {I, F}),
    row("modifyColorA", partModifyColorAFn, N, 0, {I, CA}),
    row("modifyColor", partModifyColorAFn, N, 0, {I, C}),
    row("modifyColorBias", partModifyColorBiasFn, N, 0, {I, F, F, F}),
    row("modifyAddColor", partModifyAddColorFn, N, 0, {I, C}),
    row("modifyDeltaColor", partModifyDeltaColorFn, N, 0, {I, F, F, F, F}),
    row("modifyLighting", partModifyLightingFn, N, 0, {I, F}),
    row("modifyIllum", partModifyFloat<&Particle::illumination>, N, 0, {I, F}),
    row("modifyDeltaIllum", partModifyFloat<&Particle::illuminationChange>, N, 0, {I, F}),
    row("modifyLifespan", partModifyFloat<&Particle::lifespan>, N, 0, {I, F}),
    row("modifyAnimation", partModifyAnimationFn, N, 0, {I, D}),
    row("modifyFramerate", partModifyFramerateFn, N, 0, {I, F}),
    row("modifyVelLOF", partModifyFloat<&Particle::speedLOF>, N, 0, {I, F}),
    row("modifyDeltaVelLOF", partModifyFloat<&Particle::accelLOF>, N, 0, {I, F}),
    row("modifyVelR", partModifyFloat<&Particle::speedR>, N, 0, {I, F}),
    row("modifyDeltaVelR", partModifyFloat<&Particle::accelR>, N, 0, {I, F}),
    row("modifyMesh", partModifyMeshFn, N, 0, {I, ETG_KIND_MESH}),
    row("modifyMeshAnimation", partModifyMeshAnimationFn, N, 0, {I, D}),
    row("modifyMeshFramerate", partModifyMeshFramerateFn, N, 0, {I, F}),
    row("modifyLength", partModifyFloat<&Particle::length>, N, 0, {I, F}),
    row("modifyLength", partModifyFloat<&Particle::length>, N, 0, {I, F}),
    row("modifyAlphaMode", partModifyAlphaModeFn, N, 0, {I, I}),
    row("modifyAlphaMode", partModifyAlphaModeFn, N, 0, {I, I}),
    row("modifySpecular", partModifySpecularFn, N, 0, {I, F}),
    row("modifyColorScheme", partModifyColorSchemeFn, N, 0, {I, I}),
    row("modifyTrueBillboard", partModifyTrueBillboardFn, N, 0, {I, I}),
    row("modifyPseudoBillboard", partModifyPseudoBillboardFn, N, 0, {I, I}),
    // Particle-system creators.
    row("createSprites", etgCreateSprites, I, 1, {I, I}, etgCompileParticleBlockHook),
    row("createCircles", etgCreateCircles, I, 1, {I, I}, etgCompileParticleBlockHook),
    row("createPoints", etgCreatePoints, I, 1, {I, I}, etgCompileParticleBlockHook),
    row("createLines", etgCreateLines, I, 1, {I, I}, etgCompileParticleBlockHook),
    row("createMeshes", etgCreateMeshes, I, 1, {I, I}, etgCompileParticleBlockHook),
    // Arithmetic.
    row("inc", fnInc, I, 0, {I}),
    row("dec", fnDec, I, 0, {I}),
    row("fdiv", fnFdiv, F, 0, {F, F}),
    row("fmult", fnFmult, F, 0, {F, F}),
    row("fadd", fnFadd, F, 0, {F, F}),
    row("fsub", fnFsub, F, 0, {F, F}),
    row("div", fnDiv, I, 0, {I, I}),
    row("mult", fnMult, I, 0, {I, I}),
    row("add", fnAdd, I, 0, {I, I}),
    row("sub", fnSub, I, 0, {I, I}),
    row("sin", fnSin, F, 0, {F}),
    row("cos", fnCos, F, 0, {F}),
    // Random numbers.
    row("frandom", fnFrandom, F, 0, {F, F}),
    row("irandom", fnIrandom, I, 0, {I, I}),
    row("crandom", fnCrandom, C, 0, {I, I, I, I, I, I}),
    row("carandom", fnCarandom, CA, 0, {I, I, I, I, I, I, I, I}),
    // The owner and sounds.
    row("deleteParentShip", fnDeleteParentShip, I, 1, {}),
    row("hideParentShip", nullptr, I, 1, {}),
    row("playSound", fnPlaySound, I, 1, {I}),
    row("playChatter", fnPlayChatter, I, 1, {I}),
    row("deathCries", fnDeathCries, I, 1, {}),
    row("getColorScheme", fnGetColorScheme, I, 1, {}),
    row("getEffectVelocity", fnGetEffectVelocity, F, 1, {}),
    row("damageDone", fnDamageDone, I, 1, {}),
    // The spawn template.
    row("setEffOffsetLOF", etgSetEffOffsetLOF, N, 0, {F}),
    row("setEffChangeLOF", etgSetEffChangeLOF, N, 0, {F, F}),
    row("setEffOffsetR", etgSetEffOffsetR, N, 0, {F, F}),
    row("setEffOffsetXYZ", etgSetEffOffsetXYZ, N, 0, {F, F, F}),
    row("setEffOffsetVelLOF", etgSetEffOffsetVelLOF, N, 0, {F}),
    row("setEffOffsetSpin", etgSetEffOffsetSpin, N, 0, {F}),
    row("setEffOffsetTime", etgSetEffOffsetTime, N, 0, {F}),
    row("setEffOffsetDrag", etgSetEffOffsetDrag, N, 1, {F}),
    row("setEffDrag", etgSetEffDrag, N, 0, {F}),
    row("setEffDefaults", etgSetEffDefaults, N, 0, {}),
    row("setEffAttachParent", etgSetEffAttachParent, N, 0, {I}),
    row("setEffSpin", etgSetEffSpin, N, 0, {I}),
    row("setEffDeltaSpin", etgSetEffDeltaSpin, N, 0, {I}),
    // The calling effect.
    row("effModifyXYZ", etgThisOffsetXYZ, N, 1, {F, F, F}),
    row("effScaleVelocity", etgThisScaleVelocity, N, 1, {F}),
    row("effModifySpin", fnEffModifySpin, N, 1, {F}),
    row("effModifyDeltaSpin", fnEffModifyDeltaSpin, N, 1, {F}),
    row("effModifyOffsetTime", fnEffModifyOffsetTime, N, 1, {F}),
    row("effModifyDrag", fnEffModifyDrag, N, 1, {F}),
    // Conversions.
    row("float2Int", fnFloat2Int, I, 0, {F}),
    row("int2Float", fnInt2Float, F, 0, {I}),
    row("int2Color", fnInt2Color, C, 0, {I, I, I}),
    row("int2ColorA", fnInt2ColorA, CA, 0, {I, I, I, I}),
    row("floats2Color", fnFloats2Color, C, 0, {F, F, F}),
    row("floats2ColorA", fnFloats2ColorA, CA, 0, {F, F, F, F}),
    {nullptr, nullptr, 0, 0, nullptr, 0, {}},
};
// Leaves out the end row, so an index below this count has a name.
const int32_t etgFunctionCount = static_cast<int32_t>(std::size(etgFunctionTable)) - 1;
// Adding or removing a row stops the build until the number here is changed with it.
static_assert(std::size(etgFunctionTable) == 154, "153 rows and the end row");

// Indexed by the operation number less ETG_OPERATION_BASE, so the rows must keep the order of the
// enum: ETG_OPERATION_SET_MESH, 0x1005, is row 5. etgFunctionFind does not search this table, so
// these names cannot be reached from effect text through it.
const EtgFunctionRow etgOperationTable[ETG_OPERATIONS] = {
    row("(particle block)", etgParticleBlockSet, N, 1, {I}),
    row("(spawn)", etgSpawnOperation, N, 1, {}),
    row("(createEffects)", etgBurstOperation, N, 1, {}),
    row("(setTexture)", partSetTextureFn, N, 0, {I, I, I, I, I}),
    row("(modifyTexture)", partModifyTextureFn, N, 0, {I, I, I, I, I, I}),
    row("(setMesh)", partSetMeshFn, N, 0, {I}),
};

const EtgFunctionRow* etgFunctionRowOf(uint32_t function)
{
    if (function < static_cast<uint32_t>(etgFunctionCount)) {
        return &etgFunctionTable[function];
    }
    // The subtraction is unsigned, so one comparison checks both ends: a number below the base,
    // such as 200, wraps to a huge value and fails just as 0x1006 does, and both give null.
    if (function - ETG_OPERATION_BASE < static_cast<uint32_t>(ETG_OPERATIONS)) {
        return &etgOperationTable[function - ETG_OPERATION_BASE];
    }
    return nullptr;
}

// A linear, case-sensitive search. It stops at etgFunctionCount, so the null name of the end row
// never reaches strcmp. The index returned is the number etgFunctionRowOf accepts; -1 must be
// tested for before it is used as one.
int32_t etgFunctionFind(const char* name)
{
    for (int32_t i = 0; i < etgFunctionCount; ++i) {
        if (std::strcmp(etgFunctionTable[i].name, name) == 0) {
            return i;
        }
    }
    return -1;
}
