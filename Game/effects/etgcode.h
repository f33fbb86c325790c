// The effect interpreter: the instruction encoding of compiled effects and
// the runner of their code segments, on behalf of one effect at a time.
//
// An instruction is a run of 32-bit words, the opcode first.  "Offset"
// words are byte offsets into the effect's variable area; "jump" words are
// byte distances from the start of the instruction; times are 32-bit reals
// in seconds.
#pragma once
#include <cstdint>

struct Effect;
struct EtgEffectDef;

enum : uint32_t {
    ETG_OP_NOP = 0,
    ETG_OP_BEFORE = 1, // jump, time
    ETG_OP_BEFORE_VAR = 2, // jump, offset of a float variable
    ETG_OP_AFTER = 3,
    ETG_OP_AFTER_VAR = 4,
    ETG_OP_AT = 5,
    ETG_OP_AT_VAR = 6,
    ETG_OP_BETWEEN = 7, // start, end, start variable or -1, end variable or -1, jump
    ETG_OP_EVERY = 8,
    ETG_OP_EVERY_VAR = 9,
    // Keys: target (constant, or source variable), key variable, its scratch, key number.
    ETG_OP_KEY_INT_VAR = 26,
    ETG_OP_KEY_FLOAT_VAR = 27,
    ETG_OP_KEY_RGB_VAR = 28,
    ETG_OP_KEY_RGBA_VAR = 29,
    ETG_OP_KEY_INT = 30,
    ETG_OP_KEY_FLOAT = 31,
    ETG_OP_KEY_RGB = 32,
    ETG_OP_KEY_RGBA = 33,
    ETG_OP_DELETE = 34,
    ETG_OP_END = 35,
    ETG_OP_YIELD = 36,
    ETG_OP_GOTO = 37, // segment, target offset in it
    ETG_OP_CALL = 38,
    ETG_OP_RETURN = 39,
    // Conditions: left variable, constant or right variable, jump.  Each
    // group is =, !=, >, >=, <, <= in this order.
    ETG_OP_IF_INT = 42,
    ETG_OP_IF_INT_VAR = 48,
    ETG_OP_IF_FLOAT = 54,
    ETG_OP_IF_FLOAT_VAR = 60,
    ETG_OP_MOVE = 70, // source, destination
    ETG_OP_LOAD = 71, // constant, destination
    // Function, argument count n, result variable or -1, passes-effect flag,
    // then n pairs {kind, value}.
    ETG_OP_CALLFN = 72,
    // Alternate index, entry count, resume distance, first entry of its table.
    ETG_OP_ALTERNATE = 73,
    ETG_OP_COUNT = 75,
};
// The comparisons of a condition group, added to its first opcode.
constexpr uint32_t ETG_CMP_EQ = 0;
constexpr uint32_t ETG_CMP_NE = 1;
constexpr uint32_t ETG_CMP_GT = 2;
constexpr uint32_t ETG_CMP_GE = 3;
constexpr uint32_t ETG_CMP_LT = 4;
constexpr uint32_t ETG_CMP_LE = 5;
// Marks a goto or call whose target is still a label name (compile time only).
constexpr uint32_t ETG_OP_LABEL_PENDING = 0x4000;

// Argument kinds of a function call.
enum : uint32_t {
    ETG_ARG_INT = 1,
    ETG_ARG_FLOAT = 2,
    ETG_ARG_RGB = 3,
    ETG_ARG_RGBA = 4,
    ETG_ARG_LITERAL = 6,
    ETG_ARG_VALUE = 7,
    ETG_ARG_CONSTANT = 8, // the address of the definition's constant block plus the value
    ETG_ARG_VARIABLE_ADDRESS = 9, // the address of the effect's variable area plus the value
};
constexpr int32_t ETG_CALL_ARGS_MAX = 16;
// Return points that may be outstanding in one run.
constexpr int32_t ETG_CALL_STACK_DEPTH = 20;

// One row of the opcode table: the instruction's size in bytes (a call's is
// 20 + 8 per argument) and its handler, which returns the distance to
// advance; null for opcodes that are never emitted.
using EtgOpcodeHandler = int32_t (*)(Effect* effect, const EtgEffectDef* definition, const uint8_t* instruction);
struct EtgOpcodeRow {
    int32_t size;
    EtgOpcodeHandler handler;
};
// By opcode, then an end row {0, null}.
extern const EtgOpcodeRow etgOpcodeTable[ETG_OP_COUNT + 1];

// Sets the clock of the effect about to run: its elapsed time including this
// step, and the step; clears the deleted flag.
void etgCodeStepSet(float time, float dt);
// Runs one segment of the definition for the effect from its start.
void etgCodeRun(Effect* effect, const EtgEffectDef* definition, int32_t segment);
// Runs the current segment from the offset until its block ends, then goes
// back to where the run stood (a per-particle block inside a run).
void etgCodeRunFrom(Effect* effect, const EtgEffectDef* definition, int32_t offset);
// Whether the effect asked to be deleted in this step, and asking for it.
bool etgCodeDeleted();
void etgCodeDeleteSet();
// The duration of the current key block.
float etgCodeKeyDuration();
// The effect whose code runs (or ran last) and its definition.
Effect* etgCodeEffect();
const EtgEffectDef* etgCodeDefinition();
