// The function table of effect code: its rows, arithmetic, random numbers
// and conversions.
#include <gtest/gtest.h>

#include <bit>
#include <memory>

#include "core/list.h"
#include "core/rng.h"
#include "effects/etgcode.h"
#include "effects/etgfunc.h"
#include "effects/etgrun.h"
#include "universe/univ.h"

namespace {

// Effect functions are reached here by name: etgFunctionFind gives the row, and the row's function
// takes an array of argument words and returns one 32-bit word, whatever type the value has.
// Floats travel as bit patterns, packed by real and unpacked with bit_cast. This helper passes a
// null effect, so it suits functions that work from their arguments alone, while callOn serves
// those that act on an effect. The random stream and the deletion flag outlive a single call, so
// the tests reset them before looking.
uint32_t call(const char* name, std::initializer_list<EtgArg> args)
{
    const int32_t row = etgFunctionFind(name);
    EXPECT_GE(row, 0) << name;
    return etgFunctionTable[row].function(nullptr, std::data(args));
}

// Keeps the bits instead of converting the number: 1.0f becomes the word 0x3F800000, whereas a
// plain conversion would pass 1 and drop any fraction.
EtgArg real(float value)
{
    return std::bit_cast<uint32_t>(value);
}

TEST(EtgFunc, RowsLieWhereCompiledCodeFindsThem)
{
    struct Row {
        const char* name;
        int32_t index;
    };
    // The indices are fixed numbers, so a row inserted or moved in the table shifts those after it
    // and fails here. The samples run from the first row, 0, to the last, 152.
    for (const Row r : {Row{"setDefaults", 0}, Row{"setSpriteDeltaRot", 21}, Row{"setDepthWrite", 68},
                        Row{"modifyDrag", 69}, Row{"modifyPseudoBillboard", 98}, Row{"createSprites", 99},
                        Row{"inc", 104}, Row{"frandom", 116}, Row{"deleteParentShip", 120},
                        Row{"setEffOffsetLOF", 128}, Row{"effModifyXYZ", 141}, Row{"float2Int", 147},
                        Row{"floats2ColorA", 152}}) {
        EXPECT_EQ(etgFunctionFind(r.name), r.index) << r.name;
    }
    EXPECT_EQ(etgFunctionCount, 153);
    // The row after the 153 counted ones has a null name, which marks the end of the table.
    EXPECT_EQ(etgFunctionTable[153].name, nullptr);
    EXPECT_EQ(etgFunctionFind("nothing"), -1);
}

TEST(EtgFunc, ArithmeticAndConversions)
{
    // The words are read as signed and the quotient is cut toward zero: 7 / -2 is -3.5 and gives
    // -3. Unsigned division would give 0, and rounding down would give -4.
    EXPECT_EQ(call("div", {7, static_cast<uint32_t>(-2)}), static_cast<uint32_t>(-3));
    // A zero divisor yields 0 instead of stopping the program.
    EXPECT_EQ(call("div", {7, 0}), 0u);
    // The lowest int32 divided by -1 has no int32 result, so the dividend comes back unchanged.
    EXPECT_EQ(call("div", {0x80000000u, 0xFFFFFFFFu}), 0x80000000u);
    EXPECT_EQ(call("sub", {2, 5}), static_cast<uint32_t>(-3));
    EXPECT_EQ(std::bit_cast<float>(call("fdiv", {real(1.0f), real(4.0f)})), 0.25f);
    EXPECT_EQ(call("float2Int", {real(-2.75f)}), static_cast<uint32_t>(-2));
    // A value too large for int32 stops at the highest one, where a bare C++ cast would be
    // undefined.
    EXPECT_EQ(call("float2Int", {real(1e20f)}), 0x7FFFFFFFu);
    EXPECT_EQ(std::bit_cast<float>(call("int2Float", {static_cast<uint32_t>(-3)})), -3.0f);
    // The first argument fills the lowest byte and the third the third byte; without an alpha
    // argument the top byte is 0xFF.
    EXPECT_EQ(call("int2Color", {1, 2, 3}), 0xFF030201u);
    // An integer component keeps just its low byte: 0x101 becomes 0x01 and is not capped at 0xFF.
    EXPECT_EQ(call("int2Color", {0x101, 2, 3}), 0xFF030201u);
    EXPECT_EQ(call("int2ColorA", {1, 2, 3, 4}), 0x04030201u);
    // Float components are scaled by 255 and cut, not rounded: 0.5 gives 127.5 and so 0x7F.
    EXPECT_EQ(call("floats2Color", {real(1.0f), real(0.5f), real(0.0f)}), 0xFF007FFFu);
}

TEST(EtgFunc, RandomNumbersDrawFromTheEffectsStreamOnlyWhenTheyMust)
{
    rngStreamReset(1);
    // An empty or reversed range returns its lower argument without drawing, so such calls leave
    // the sequence of later random numbers unchanged.
    EXPECT_EQ(call("irandom", {3, 3}), 3u);
    EXPECT_EQ(call("irandom", {5, 2}), 5u);
    EXPECT_EQ(std::bit_cast<float>(call("frandom", {real(1.0f), real(1.0f)})), 1.0f);
    // This would be the second or a later number had a call above drawn one; it matches the first
    // number after a fresh reset only if none did.
    const uint32_t first = rngNext(1);
    rngStreamReset(1);
    EXPECT_EQ(rngNext(1), first) << "no draw so far";
    for (int32_t i = 0; i < 200; ++i) {
        // The arguments are low and high pairs for three components: the first is pinned to 10,
        // the second may vary and is not checked, and the third is pinned to 0. Alpha is 255.
        const uint32_t colour = call("crandom", {10, 10, 0, 255, 0, 0});
        EXPECT_EQ(colour & 0xFFu, 10u);
        EXPECT_EQ((colour >> 16) & 0xFFu, 0u);
        EXPECT_EQ(colour >> 24, 255u);
        const uint32_t value = call("irandom", {2, 6});
        EXPECT_GE(value, 2u);
        // The upper bound is excluded: 2 and 6 allow 2, 3, 4 and 5.
        EXPECT_LT(value, 6u);
    }
}

// Like call, but hands over an effect and also checks that the row is marked as taking one, since
// a function that reads its effect depends on that mark.
uint32_t callOn(Effect* effect, const char* name, std::initializer_list<EtgArg> args)
{
    const int32_t row = etgFunctionFind(name);
    EXPECT_GE(row, 0) << name;
    EXPECT_EQ(etgFunctionTable[row].passesEffect, 1) << name;
    return etgFunctionTable[row].function(effect, std::data(args));
}

TEST(EtgFunc, TheOwnerFunctions)
{
    Effect effect{};
    effect.objtype = OBJ_EffectType;
    // The speed returned is the length of the vector: 6 and 8 give 10 here, and the ship's 3 and 4
    // give 5 below, so the two sources cannot be confused.
    effect.velocity = {0.0f, 6.0f, 8.0f};
    // Without an owner.
    EXPECT_EQ(callOn(&effect, "getColorScheme", {}), 0u);
    EXPECT_FLOAT_EQ(std::bit_cast<float>(callOn(&effect, "getEffectVelocity", {})), 10.0f) << "its own velocity";
    EXPECT_NE(callOn(&effect, "playChatter", {7}), 0u) << "nothing to speak for";
    EXPECT_EQ(effect.state & EFFECT_STATE_CHATTER, 0u);
    EXPECT_EQ(callOn(&effect, "deleteParentShip", {}), 0u) << "nothing to let go of";
    EXPECT_EQ(etgFunctionTable[etgFunctionFind("hideParentShip")].function, nullptr)
        << "hiding the owner is the universe's";
    // A ship owner.
    auto ship = std::make_unique<Ship>();
    ship->objtype = OBJ_ShipType;
    ship->colourScheme = 5;
    ship->velocity = {3.0f, 4.0f, 0.0f};
    effect.owner = ship.get();
    EXPECT_EQ(callOn(&effect, "getColorScheme", {}), 5u);
    EXPECT_FLOAT_EQ(std::bit_cast<float>(callOn(&effect, "getEffectVelocity", {})), 5.0f) << "the owner's";
    // A missile owner has no colour scheme to give.
    UnivObject missile{};
    missile.objtype = OBJ_MissileType;
    effect.owner = &missile;
    EXPECT_EQ(callOn(&effect, "getColorScheme", {}), 0u);
    // The result differs from the case without an owner, which returned a non-zero value for the
    // same call.
    EXPECT_EQ(callOn(&effect, "playChatter", {7}), 0u) << "only ships speak";
    callOn(&effect, "deleteParentShip", {});
    EXPECT_EQ(effect.owner, nullptr) << "a missile owner is only let go of";
}

// deleteParentShip lets go of the owner, and so do the effects it attached to
// that owner: the nearest ones of the same owner around it in the effects
// list (by distance, behind first at equal distance); others keep theirs.  The ship stays (the universe takes
// it out) and forgets the let-go effects in its damage-effect slots.
TEST(EtgFunc, DeleteParentShipLetsGoOfTheOwnerAndItsAttachedChildren)
{
    auto ship = std::make_unique<Ship>();
    ship->objtype = OBJ_ShipType;
    UnivObject other{};
    other.objtype = OBJ_ShipType;
    // The list: the caller at 3, another owner's effect at 2.
    Effect effects[6]{};
    // Entry 2 belongs to another owner and sits right behind the caller, so the search has to step
    // over it without counting it as a child.
    UnivObject* owners[6] = {ship.get(), ship.get(), &other, ship.get(), ship.get(), ship.get()};
    LinkedList list{};
    for (int i = 0; i < 6; ++i) {
        effects[i].objtype = OBJ_EffectType;
        effects[i].owner = owners[i];
        listAppend(&list, &effects[i].effectNode, &effects[i]);
    }
    Effect& caller = effects[3];
    // With three children to release, the search goes outward from index 3. At distance 1, index 2
    // has another owner and index 4 is released; at distance 2, index 1 and then index 5 are
    // released. The count is then used up, so index 0 at distance 3 keeps its owner.
    caller.attachedChildren = 3;
    // Set beforehand so that the check below can show the call clearing it.
    caller.state = EFFECT_STATE_CHATTER;
    ship->damageEffects[0][0] = &effects[1];
    ship->damageEffects[1][1] = &effects[0];
    callOn(&caller, "deleteParentShip", {});
    EXPECT_EQ(caller.owner, nullptr);
    EXPECT_EQ(caller.state & EFFECT_STATE_CHATTER, 0u);
    EXPECT_EQ(effects[4].owner, nullptr) << "one ahead";
    EXPECT_EQ(effects[1].owner, nullptr) << "two behind";
    EXPECT_EQ(effects[5].owner, nullptr) << "two ahead, the third child";
    EXPECT_EQ(effects[0].owner, ship.get()) << "three behind: beyond the count";
    EXPECT_EQ(effects[2].owner, &other) << "another owner's effect";
    EXPECT_EQ(ship->damageEffects[0][0], nullptr) << "a let-go damage effect leaves its slot";
    // This slot stays filled because effect 0 kept its owner; slots are cleared by effect, not all
    // at once.
    EXPECT_EQ(ship->damageEffects[1][1], &effects[0]);
    // The nodes are part of the local array and point into the local list, so they are detached
    // before both go out of scope.
    for (Effect& e : effects) {
        listNodeDetach(&e.effectNode);
    }
}

TEST(EtgFunc, DamageDoneDeletesTheEffectThisStep)
{
    Effect effect{};
    // Setting the step clears the deletion flag, so a flag left by earlier code cannot disturb the
    // first check. The flag belongs to the current step and not to the effect: moving on to 1.0 +
    // 0.0625 clears it again.
    etgCodeStepSet(1.0f, 0.0625f);
    EXPECT_FALSE(etgCodeDeleted());
    callOn(&effect, "damageDone", {});
    EXPECT_TRUE(etgCodeDeleted());
    etgCodeStepSet(1.0625f, 0.0625f);
    EXPECT_FALSE(etgCodeDeleted());
}

} // namespace
