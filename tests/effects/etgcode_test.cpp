// The effect interpreter run on definitions built by the test assembler.
#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "core/rng.h"
#include "effects/etgcode.h"
#include "effects/etgfunc.h"
#include "tests/support/etg_assembler.h"

namespace {

// Assembles small effect programs, runs them step by step in the interpreter and reads the
// variables afterwards. EtgAssembler hands out variables and emits instructions, build gives the
// definition, and EtgTestEffect holds the instance data that the code reads and writes. Most
// programs count with "inc", whose result goes back into its own argument, so a variable tells how
// often a block ran. The time of the step belongs to the interpreter, not to the effect, so it
// must be set before each run. A step of 1/16 s is exact in binary, so step times carry no
// rounding error.
constexpr float STEP = 1.0f / 16.0f;

// Runs the each-frame segment once per 1/16 s step from the first step.
void stepRun(EtgTestEffect& test, const EtgEffectDef* definition, int32_t step)
{
    // The time is computed from the step number instead of being summed up, so step 16 is exactly
    // 1 s and a test may start at any step.
    etgCodeStepSet(static_cast<float>(step) * STEP, STEP);
    etgCodeRun(&test.effect, definition, ETG_SEGMENT_EACH_FRAME);
}

TEST(EtgCode, AConstantAtRunsOnceOnTheStepThatPassesIt)
{
    EtgAssembler as;
    const int32_t count = as.variable(0);
    const int32_t when = as.variable(0);
    // The time lies between step 8 (0.5) and step 9 (0.5625), so step 9 is the first to pass it.
    const int32_t block = as.at(0.515625f);
    as.call("inc", count, {etgAsmVariable(ETG_ARG_INT, count)});
    as.load(1, when);
    as.close(block);
    const EtgEffectDef* definition = as.build();
    EtgTestEffect test(definition);
    // The loop goes on well past step 9 to show that the block does not run again.
    for (int32_t step = 1; step <= 20; ++step) {
        stepRun(test, definition, step);
        if (test.word(when) == 1) {
            EXPECT_EQ(step, 9) << "the step whose time is 0.5625";
            // Cleared so that a second run of the block would be caught here with its own step
            // number.
            test.set(when, 0);
        }
    }
    EXPECT_EQ(test.word(count), 1u);
}

TEST(EtgCode, EveryRunsOnEachStepPassingAMultipleOfThePeriod)
{
    EtgAssembler as;
    const int32_t fixedCount = as.variable(0);
    const int32_t varCount = as.variable(0);
    // The same period once as a constant in the instruction and once in a variable, because the
    // two forms are separate opcodes with different rounding.
    const int32_t period = as.variableFloat(0.25f);
    const int32_t fixedBlock = as.every(0.25f);
    as.call("inc", fixedCount, {etgAsmVariable(ETG_ARG_INT, fixedCount)});
    as.close(fixedBlock);
    const int32_t varBlock = as.timedVar(ETG_OP_EVERY_VAR, period);
    as.call("inc", varCount, {etgAsmVariable(ETG_ARG_INT, varCount)});
    as.close(varBlock);
    const EtgEffectDef* definition = as.build();
    EtgTestEffect test(definition);
    for (int32_t step = 1; step <= 16; ++step) {
        stepRun(test, definition, step);
    }
    // Four periods in one second.  The variable form also runs when the
    // remainder is one whole step (remainder <= step + 1 in 16.16).
    EXPECT_EQ(test.word(fixedCount), 4u);
    // The eight are steps 4, 8, 12 and 16, where nothing remains, and steps 1, 5, 9 and 13, where
    // one step remains.
    EXPECT_EQ(test.word(varCount), 8u);
}

TEST(EtgCode, BeforeAfterAndBetweenFromConstantsOrVariables)
{
    EtgAssembler as;
    const int32_t before = as.variable(0);
    const int32_t after = as.variable(0);
    const int32_t between = as.variable(0);
    const int32_t start = as.variableFloat(0.5f);
    int32_t b = as.before(0.25f);
    as.call("inc", before, {etgAsmVariable(ETG_ARG_INT, before)});
    as.close(b);
    b = as.after(0.75f);
    as.call("inc", after, {etgAsmVariable(ETG_ARG_INT, after)});
    as.close(b);
    // The start comes from the variable (0.5), so the constant 0 is not used; -1 in the last place
    // means that the end is the constant 0.625.
    b = as.between(0.0f, 0.625f, start, -1);
    as.call("inc", between, {etgAsmVariable(ETG_ARG_INT, between)});
    as.close(b);
    const EtgEffectDef* definition = as.build();
    EtgTestEffect test(definition);
    for (int32_t step = 1; step <= 16; ++step) {
        stepRun(test, definition, step);
    }
    // The start of a block's time belongs to it and the end does not: step 4 (0.25) is outside
    // before, step 12 (0.75) is inside after, and step 10 (0.625) is outside between.
    EXPECT_EQ(test.word(before), 3u); // 1/16 .. 3/16
    EXPECT_EQ(test.word(after), 5u);  // 12/16 .. 16/16
    EXPECT_EQ(test.word(between), 2u); // 8/16 and 9/16
    // 0.625 - 0.5: the duration for keys is taken from the variable's start, not from the unused
    // constant.
    EXPECT_FLOAT_EQ(etgCodeKeyDuration(), 0.125f);
}

// One comparison with both operands as raw 32-bit words; for the float opcodes the words hold the
// bit patterns of the reals.
struct ConditionCase {
    uint32_t opcode;
    uint32_t left;
    uint32_t right;
    bool holds;
};

TEST(EtgCode, ConditionsOrderIntsUnsignedAndCompareReals)
{
    // Keeps the bits of the real. 0.0 and -0.0 have different bits and must still compare equal,
    // so the float opcodes cannot compare words.
    const auto f = [](float v) { return std::bit_cast<uint32_t>(v); };
    const ConditionCase cases[] = {
        {ETG_OP_IF_INT + ETG_CMP_GT, 0xFFFFFFFFu, 1, true}, // -1 > 1 as unsigned
        {ETG_OP_IF_INT + ETG_CMP_LT, 0xFFFFFFFFu, 1, false},
        {ETG_OP_IF_INT + ETG_CMP_EQ, 7, 7, true},
        {ETG_OP_IF_INT + ETG_CMP_NE, 7, 7, false},
        {ETG_OP_IF_INT + ETG_CMP_GE, 7, 7, true},
        {ETG_OP_IF_INT + ETG_CMP_LE, 8, 7, false},
        {ETG_OP_IF_FLOAT + ETG_CMP_GT, f(-1.0f), f(1.0f), false},
        {ETG_OP_IF_FLOAT + ETG_CMP_LT, f(-1.0f), f(1.0f), true},
        {ETG_OP_IF_FLOAT + ETG_CMP_EQ, f(0.0f), f(-0.0f), true},
        {ETG_OP_IF_FLOAT + ETG_CMP_NE, f(2.5f), f(2.5f), false},
        {ETG_OP_IF_FLOAT + ETG_CMP_LE, f(2.5f), f(2.5f), true},
        {ETG_OP_IF_FLOAT + ETG_CMP_GE, f(2.0f), f(2.5f), false},
    };
    for (const ConditionCase& c : cases) {
        // Each case runs twice, with the right operand in the instruction and then in a variable;
        // the left one is a variable both times.
        for (bool fromVariable : {false, true}) {
            EtgAssembler as;
            const int32_t left = as.variable(c.left);
            const int32_t right = as.variable(c.right);
            const int32_t result = as.variable(0);
            // The variable forms lie at one fixed distance from the constant forms, so the same
            // shift serves the int and the float opcodes.
            const uint32_t opcode = fromVariable ? c.opcode + (ETG_OP_IF_INT_VAR - ETG_OP_IF_INT) : c.opcode;
            const int32_t block = as.condition(opcode, left, fromVariable ? static_cast<uint32_t>(right) : c.right);
            as.load(1, result);
            as.close(block);
            const EtgEffectDef* definition = as.build();
            EtgTestEffect test(definition);
            stepRun(test, definition, 1);
            EXPECT_EQ(test.word(result) == 1, c.holds) << "opcode " << opcode;
        }
    }
}

TEST(EtgCode, AFloatKeyCapturesItsRateAndALaterKeyRecaptures)
{
    EtgAssembler as;
    const int32_t value = as.variableFloat(0.0f);
    // Both keys share these four bytes, where the captured rate is kept. The last argument of key
    // numbers the key, and a new number makes the rate be captured again.
    const int32_t scratch = as.scratch(4);
    int32_t b = as.between(1.0f, 2.0f);
    as.key(ETG_OP_KEY_FLOAT, std::bit_cast<uint32_t>(10.0f), value, scratch, 0);
    as.close(b);
    b = as.between(2.0f, 2.5f);
    as.key(ETG_OP_KEY_FLOAT, std::bit_cast<uint32_t>(0.0f), value, scratch, 1);
    as.close(b);
    const EtgEffectDef* definition = as.build();
    EtgTestEffect test(definition);
    for (int32_t step = 1; step <= 15; ++step) {
        stepRun(test, definition, step);
    }
    EXPECT_FLOAT_EQ(test.real(value), 0.0f);
    stepRun(test, definition, 16); // time 1: the key captures rate 10
    // The rate is (10 - 0) / 1 s, which is 10 * 1/16 = 0.625 for each step.
    EXPECT_FLOAT_EQ(test.real(value), 0.625f);
    stepRun(test, definition, 17);
    EXPECT_FLOAT_EQ(test.real(value), 1.25f);
    test.setReal(value, 5.0f); // a change from elsewhere keeps the captured rate
    for (int32_t step = 18; step <= 31; ++step) {
        stepRun(test, definition, step);
    }
    const float reached = test.real(value);
    // 5 + 8.75 = 13.75, beyond the key's target of 10: a key adds its rate and does not stop at
    // the target.
    EXPECT_FLOAT_EQ(reached, 5.0f + 14 * 0.625f);
    stepRun(test, definition, 32); // time 2: the second key, back to 0 over 0.5 s
    // The second key starts from 13.75 and has 0.5 s to reach 0, so one step takes off 27.5 / 16 =
    // 1.71875.
    EXPECT_FLOAT_EQ(test.real(value), reached - reached / 0.5f * STEP);
}

TEST(EtgCode, ColourKeysInterpolateChannelsAndAnRgbKeyKeepsAlpha255)
{
    EtgAssembler as;
    const int32_t rgb = as.variable(0x00000000u);
    const int32_t rgba = as.variable(0x00000000u);
    const int32_t target = as.variable(0x80FF00FFu);
    // Four bytes for each channel: three for an RGB key, four when alpha moves too.
    const int32_t rgbScratch = as.scratch(12);
    const int32_t rgbaScratch = as.scratch(16);
    const int32_t b = as.between(0.0f, 1.0f);
    as.key(ETG_OP_KEY_RGB, 0x80FF00FFu, rgb, rgbScratch, 0);
    as.key(ETG_OP_KEY_RGBA_VAR, static_cast<uint32_t>(target), rgba, rgbaScratch, 0);
    as.close(b);
    const EtgEffectDef* definition = as.build();
    EtgTestEffect test(definition);
    for (int32_t step = 0; step < 16; ++step) {
        stepRun(test, definition, step);
        // Neither the start's alpha of 0 nor the target's 0x80 shows: an RGB key writes 255 from
        // its first step.
        EXPECT_EQ(test.word(rgb) >> 24, 255u);
    }
    // The channels are held to a range and not to an exact value, to leave room for what rounding
    // loses over sixteen steps.
    EXPECT_GE(test.word(rgb) & 0xFFu, 0xF0u);
    EXPECT_EQ((test.word(rgb) >> 8) & 0xFFu, 0u);
    EXPECT_GE((test.word(rgb) >> 16) & 0xFFu, 0xF0u);
    EXPECT_GE(test.word(rgba) >> 24, 0x70u);
    EXPECT_LE(test.word(rgba) >> 24, 0x80u);
}

TEST(EtgCode, IntKeysMoveInSixteenthsAndAKeyShorterThanASixteenthSetsTheTarget)
{
    EtgAssembler as;
    const int32_t value = as.variable(0);
    const int32_t shortValue = as.variable(5);
    const int32_t scratch = as.scratch(8);
    const int32_t shortScratch = as.scratch(8);
    int32_t b = as.between(0.0f, 1.0f);
    as.key(ETG_OP_KEY_INT, 160, value, scratch, 0);
    as.close(b);
    // Half a sixteenth long, so the key has no whole sixteenth to spread its change over and sets
    // 9 at once.
    b = as.between(0.0f, 0.03125f);
    as.key(ETG_OP_KEY_INT, 9, shortValue, shortScratch, 0);
    as.close(b);
    const EtgEffectDef* definition = as.build();
    EtgTestEffect test(definition);
    // A step of no length at time 0 lets the keys capture their start while the long key does not
    // move yet.
    etgCodeStepSet(0.0f, 0.0f);
    etgCodeRun(&test.effect, definition, ETG_SEGMENT_EACH_FRAME);
    EXPECT_EQ(test.word(shortValue), 9u);
    EXPECT_EQ(test.word(value), 0u);
    for (int32_t step = 1; step < 16; ++step) {
        stepRun(test, definition, step);
        // 160 over sixteen sixteenths is 10 for each step.
        EXPECT_EQ(test.word(value), static_cast<uint32_t>(10 * step));
    }
}

TEST(EtgCode, AnAlternateChoosesByItsWeightsFromTheEffectsStream)
{
    EtgAssembler as;
    const int32_t a = as.variable(0);
    const int32_t bCount = as.variable(0);
    const int32_t after = as.variable(0);
    const int32_t block = as.alternate({3, 1});
    as.alternative(block, 0);
    as.call("inc", a, {etgAsmVariable(ETG_ARG_INT, a)});
    // The return leaves the alternative and goes on behind the whole block; without it the run
    // would go on into the next alternative's code.
    as.op(ETG_OP_RETURN);
    as.alternative(block, 1);
    as.call("inc", bCount, {etgAsmVariable(ETG_ARG_INT, bCount)});
    as.op(ETG_OP_RETURN);
    as.alternateEnd(block);
    as.call("inc", after, {etgAsmVariable(ETG_ARG_INT, after)});
    const EtgEffectDef* definition = as.build();
    EtgTestEffect test(definition);

    constexpr int32_t runs = 64;
    rngStreamReset(1);
    uint32_t expectA = 0;
    for (int32_t i = 0; i < runs; ++i) {
        // Predicts the choice: the weights 3 and 1 make four entries, and a draw modulo 4 below 3
        // picks the first alternative.
        expectA += rngNext(1) % 4 < 3 ? 1 : 0;
    }
    // Set back to the same start, so that the runs see the very draws that were counted above.
    // This holds only while one run takes one draw.
    rngStreamReset(1);
    for (int32_t i = 0; i < runs; ++i) {
        stepRun(test, definition, 1);
    }
    EXPECT_EQ(test.word(a), expectA);
    EXPECT_EQ(test.word(bCount), runs - expectA);
    EXPECT_EQ(test.word(after), static_cast<uint32_t>(runs)) << "each alternative resumes behind the block";
}

TEST(EtgCode, GotoCallAndReturnAcrossSegments)
{
    EtgAssembler as;
    const int32_t trace = as.variable(0);
    // Appends a digit to trace (trace * 10 + digit), so the final number shows the order in which
    // the marks ran.
    const auto mark = [&](uint32_t digit) {
        const int32_t ten = as.variable(10);
        const int32_t d = as.variable(digit);
        as.call("mult", trace, {etgAsmVariable(ETG_ARG_INT, trace), etgAsmVariable(ETG_ARG_INT, ten)});
        as.call("add", trace, {etgAsmVariable(ETG_ARG_INT, trace), etgAsmVariable(ETG_ARG_INT, d)});
    };
    // A subroutine in the time-index segment.
    as.segment(ETG_SEGMENT_TIME_INDEX);
    // Ends the segment before the subroutine, so that only a call to its offset reaches that code.
    as.op(ETG_OP_END);
    const int32_t subroutine = as.here();
    mark(2);
    as.op(ETG_OP_RETURN);
    as.segment(ETG_SEGMENT_EACH_FRAME);
    mark(1);
    as.jumpTo(ETG_OP_CALL, ETG_SEGMENT_TIME_INDEX, subroutine);
    mark(3);
    const int32_t skip = as.here();
    // The target 0 stands in until patchTarget fills in the real offset; left as it is, the jump
    // would go back to the first mark.
    as.jumpTo(ETG_OP_GOTO, ETG_SEGMENT_EACH_FRAME, 0);
    mark(9); // jumped over
    as.patchTarget(skip, as.here());
    mark(4);
    const EtgEffectDef* definition = as.build();
    EtgTestEffect test(definition);
    stepRun(test, definition, 1);
    // 1, then 2 in the other segment, then 3 after the return, then 4; a 9 in the number would
    // mean that the goto was not taken.
    EXPECT_EQ(test.word(trace), 1234u);
}

TEST(EtgCode, ACallWithoutReturnStopsAtTwentyAndTheNextRunStartsAfresh)
{
    EtgAssembler as;
    const int32_t count = as.variable(0);
    as.call("inc", count, {etgAsmVariable(ETG_ARG_INT, count)});
    as.jumpTo(ETG_OP_CALL, ETG_SEGMENT_EACH_FRAME, 0);
    const EtgEffectDef* definition = as.build();
    EtgTestEffect test(definition);
    stepRun(test, definition, 1);
    // The count goes up once before the first call and once after each call that still finds room
    // on the stack, hence the depth plus one.
    EXPECT_EQ(test.word(count), static_cast<uint32_t>(ETG_CALL_STACK_DEPTH + 1));
    stepRun(test, definition, 2);
    // Twice the same number: the full call stack of the first run does not carry over into the
    // second.
    EXPECT_EQ(test.word(count), static_cast<uint32_t>(2 * (ETG_CALL_STACK_DEPTH + 1)));
}

TEST(EtgCode, DeleteEndsTheRunAndMarksTheStep)
{
    EtgAssembler as;
    const int32_t count = as.variable(0);
    as.op(ETG_OP_NOP);
    as.op(ETG_OP_DELETE);
    as.call("inc", count, {etgAsmVariable(ETG_ARG_INT, count)});
    const EtgEffectDef* definition = as.build();
    EtgTestEffect test(definition);
    stepRun(test, definition, 1);
    EXPECT_TRUE(etgCodeDeleted());
    // The inc behind the delete is not reached: the run ends at the delete itself.
    EXPECT_EQ(test.word(count), 0u);
    // The mark stays after the run for the caller to read, and setting the next step clears it.
    etgCodeStepSet(1.0f, STEP);
    EXPECT_FALSE(etgCodeDeleted());
}

TEST(EtgCode, CallArgumentsByKindAndResultsIntoVariables)
{
    EtgAssembler as;
    const int32_t real = as.variableFloat(1.5f);
    const int32_t sum = as.variable(0);
    const int32_t colour = as.variable(0);
    const int32_t untouched = as.variable(77);
    as.call("fadd", sum, {etgAsmVariable(ETG_ARG_FLOAT, real), etgAsmLiteralFloat(2.25f)});
    as.call("int2Color", colour, {etgAsmLiteral(1), etgAsmLiteral(2), etgAsmLiteral(3)});
    // A result index of -1 throws the result away, so the argument keeps its 77.
    as.call("inc", -1, {etgAsmVariable(ETG_ARG_INT, untouched)});
    // Copies the word as it is, without converting int to float, so the float variable ends up
    // with the bits of 77.
    as.move(untouched, real);
    const EtgEffectDef* definition = as.build();
    EtgTestEffect test(definition);
    stepRun(test, definition, 1);
    EXPECT_FLOAT_EQ(test.real(sum), 3.75f);
    // The first argument lands in the lowest byte, and alpha is 255 without being given.
    EXPECT_EQ(test.word(colour), 0xFF030201u);
    EXPECT_EQ(test.word(untouched), 77u);
    EXPECT_EQ(test.word(real), 77u);
}

TEST(EtgCode, TheOpcodeTableSizesEveryInstruction)
{
    // The row behind the last opcode has size 0.
    EXPECT_EQ(etgOpcodeTable[ETG_OP_COUNT].size, 0);
    EXPECT_EQ(etgOpcodeTable[ETG_OP_BETWEEN].size, 24);
    EXPECT_EQ(etgOpcodeTable[ETG_OP_KEY_INT_VAR].size, 20);
    // 20 bytes of call and 8 for one argument. Calls with more arguments are longer than this
    // table entry.
    EXPECT_EQ(etgOpcodeTable[ETG_OP_CALLFN].size, 28);
    EXPECT_EQ(etgOpcodeTable[ETG_OP_IF_FLOAT_VAR + ETG_CMP_LE].size, 16);
    EXPECT_EQ(etgOpcodeTable[ETG_OP_ALTERNATE].size, 20);
    // Numbers that no instruction uses have no handler.
    for (uint32_t unused : {10u, 25u, 40u, 41u, 66u, 69u, 74u}) {
        EXPECT_EQ(etgOpcodeTable[unused].handler, nullptr) << unused;
    }
}

} // namespace
