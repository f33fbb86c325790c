// The effect interpreter.
#include "effects/etgcode.h"

#include <algorithm>
#include <cstring>

#include "core/debug.h"
#include "core/rng.h"
#include "effects/etgdef.h"
#include "effects/etgfunc.h"
#include "universe/univ.h"

namespace {

// Ends a run: carries the position past the end of any segment.
constexpr int32_t RUN_END = 0x100000;
// The rngNext stream that opAlternate draws its picks from.
constexpr int32_t EFFECTS_STREAM = 1;

// Where a called block resumes: a segment index and a byte offset from the start of that segment.
struct ReturnPoint {
    int32_t segment;
    int32_t offset;
};

// The state of the current run, shared by the handlers, execute and the accessors at the end.
// There is one instance, so a new etgCodeRun replaces the place, the stack and the effect of the
// one before.
struct Interpreter {
    Effect* effect;
    const EtgEffectDef* definition;
    // Copies of the definition's segments. A run moves their positions, and the const definition
    // that other effects may share stays untouched.
    EtgCodeSegment segments[ETG_SEGMENTS];
    int32_t current;
    float time;
    float dt;
    // Length in seconds of the last opBetween block that was entered. The key opcodes divide by
    // it, so they belong inside such a block, where it is above zero.
    float keyDuration;
    // Cleared by etgCodeStepSet and not by etgCodeRun, so a deletion in one run is still seen
    // after further runs of the same step.
    bool deleted;
    ReturnPoint stack[ETG_CALL_STACK_DEPTH];
    int32_t depth;
};
Interpreter run;

// The index counts 32-bit words from the start of the instruction; word 0 is the opcode. The
// memcpy reads the raw bytes without asking for alignment or breaking aliasing rules.
uint32_t word(const uint8_t* instruction, int32_t index)
{
    uint32_t value;
    std::memcpy(&value, instruction + 4 * index, 4);
    return value;
}

float real(const uint8_t* instruction, int32_t index)
{
    float value;
    std::memcpy(&value, instruction + 4 * index, 4);
    return value;
}

// Variable offsets are in bytes from the start of the effect's variable block, not variable
// numbers.
uint32_t varWord(const Effect* effect, uint32_t offset)
{
    uint32_t value;
    std::memcpy(&value, effect->variables + offset, 4);
    return value;
}

float varReal(const Effect* effect, uint32_t offset)
{
    float value;
    std::memcpy(&value, effect->variables + offset, 4);
    return value;
}

void varWordSet(Effect* effect, uint32_t offset, uint32_t value)
{
    std::memcpy(effect->variables + offset, &value, 4);
}

void varRealSet(Effect* effect, uint32_t offset, float value)
{
    std::memcpy(effect->variables + offset, &value, 4);
}

// The offset is in bytes, while the index counts 4-byte slots behind it: offset 8 with index 2
// reads bytes 16 to 19.
float scratchReal(const Effect* effect, uint32_t offset, int32_t index)
{
    float value;
    std::memcpy(&value, effect->keyScratch + offset + 4 * index, 4);
    return value;
}

void scratchRealSet(Effect* effect, uint32_t offset, int32_t index, float value)
{
    std::memcpy(effect->keyScratch + offset + 4 * index, &value, 4);
}

// A timed block runs by falling into it; otherwise its jump lands behind it.
int32_t block(bool runs, const uint8_t* instruction, int32_t size, int32_t jumpWord)
{
    // The jump word is a distance from the start of this instruction, because execute adds the
    // result to the position. At position 100, a 12-byte test with jump word 40 continues at 112
    // when it runs and at 140 when it does not.
    return runs ? size : static_cast<int32_t>(word(instruction, jumpWord));
}

int32_t opNop(Effect*, const EtgEffectDef*, const uint8_t*)
{
    return 4;
}

int32_t opBefore(Effect*, const EtgEffectDef*, const uint8_t* instruction)
{
    return block(real(instruction, 2) > run.time, instruction, 12, 1);
}

int32_t opBeforeVar(Effect* effect, const EtgEffectDef*, const uint8_t* instruction)
{
    return block(varReal(effect, word(instruction, 2)) > run.time, instruction, 12, 1);
}

// The exact negation of opBefore's test, so for one time bound exactly one of the two blocks runs;
// at the bound itself it is this one.
int32_t opAfter(Effect*, const EtgEffectDef*, const uint8_t* instruction)
{
    return block(!(real(instruction, 2) > run.time), instruction, 12, 1);
}

int32_t opAfterVar(Effect* effect, const EtgEffectDef*, const uint8_t* instruction)
{
    return block(!(varReal(effect, word(instruction, 2)) > run.time), instruction, 12, 1);
}

bool atRuns(float at)
{
    const float since = run.time - at;
    return 5e-7f <= since && since < run.dt + 5e-7f;
}

int32_t opAt(Effect*, const EtgEffectDef*, const uint8_t* instruction)
{
    return block(atRuns(real(instruction, 2)), instruction, 12, 1);
}

int32_t opAtVar(Effect* effect, const EtgEffectDef*, const uint8_t* instruction)
{
    return block(atRuns(varReal(effect, word(instruction, 2))), instruction, 12, 1);
}

// A real in 16.16 fixed point.
uint32_t fixed(float value)
{
    // Drops what is finer than 1/65536: 1.5 becomes 98304. Going through int64_t keeps a negative
    // value defined, where a direct cast from float to unsigned would not be.
    return static_cast<uint32_t>(static_cast<int64_t>(value * 65536.0f));
}

// The remainder of the effect's time in periods, in 16.16 (a period of 0
// leaves the time whole).
uint32_t periodRemainder(float period)
{
    const uint32_t p = fixed(period);
    const uint32_t t = fixed(run.time);
    // The test also covers a period below 1/65536, which fixed turns into 0 and which would
    // otherwise divide by zero.
    return p == 0 ? t : t % p;
}

int32_t opEvery(Effect*, const EtgEffectDef*, const uint8_t* instruction)
{
    return block(periodRemainder(real(instruction, 2)) < fixed(run.dt), instruction, 12, 1);
}

int32_t opEveryVar(Effect* effect, const EtgEffectDef*, const uint8_t* instruction)
{
    const uint32_t remainder = periodRemainder(varReal(effect, word(instruction, 2)));
    // The bound is inclusive and one unit wider than opEvery's: with period 0.5 and dt 0.125, a
    // remainder of 8192 still runs here.
    return block(!(fixed(run.dt) + 1 < remainder), instruction, 12, 1);
}

// Words 1 and 2 hold the literal bounds, words 3 and 4 the offsets of variables that replace them,
// with 0xFFFFFFFF for none. The end is exclusive, so of two blocks that meet at one time only the
// later runs there.
int32_t opBetween(Effect* effect, const EtgEffectDef*, const uint8_t* instruction)
{
    const uint32_t startVariable = word(instruction, 3);
    const uint32_t endVariable = word(instruction, 4);
    const float start = startVariable != 0xFFFFFFFFu ? varReal(effect, startVariable) : real(instruction, 1);
    const float end = endVariable != 0xFFFFFFFFu ? varReal(effect, endVariable) : real(instruction, 2);
    const bool runs = start <= run.time && run.time < end;
    if (runs) {
        // Must be set before the keys inside the block execute. As start <= time < end holds here,
        // the duration cannot be zero.
        run.keyDuration = end - start;
    }
    return block(runs, instruction, 24, 5);
}

// Whether the key runs for its variable for the first time (then its stamp
// takes the key number).
bool keyCaptures(Effect* effect, const uint8_t* instruction)
{
    // One stamp byte per 4-byte variable, holding the low byte of the key number that last
    // captured it. Another key on the same variable changes the stamp, so a later return to the
    // first key captures anew.
    uint8_t& stamp = effect->keyStamps[word(instruction, 2) / 4];
    const auto key = static_cast<uint8_t>(word(instruction, 4));
    if (stamp == key) {
        return false;
    }
    stamp = key;
    return true;
}

// Integer keys move from the value captured on their first step to the
// target over the key's duration, in whole sixteenths of a second: the
// scratch keeps the captured value and the time spent in the key.  A key
// shorter than a sixteenth sets the target at once.
int32_t keyInt(Effect* effect, const uint8_t* instruction, uint32_t target)
{
    const uint32_t variable = word(instruction, 2);
    const uint32_t scratch = word(instruction, 3);
    if (keyCaptures(effect, instruction)) {
        const uint32_t captured = varWord(effect, variable);
        std::memcpy(effect->keyScratch + scratch, &captured, 4);
        scratchRealSet(effect, scratch, 1, 0.0f);
    }
    uint32_t captured;
    std::memcpy(&captured, effect->keyScratch + scratch, 4);
    // The current step counts at once, so the variable already moves on the step that captures it.
    const float spent = scratchReal(effect, scratch, 1) + run.dt;
    scratchRealSet(effect, scratch, 1, spent);
    const auto sixteenths = static_cast<int64_t>(run.keyDuration * 16.0f);
    // Rounds to the nearest sixteenth and stops at the full duration, so a late step cannot
    // overshoot the target.
    const auto done = std::min(static_cast<int64_t>(spent * 16.0f + 0.5f), sixteenths);
    // Both ends are read as signed 32-bit numbers and computed in 64 bits, which keeps negative
    // targets right and the product below from overflowing.
    int64_t value = static_cast<int32_t>(target);
    if (sixteenths > 0) {
        const int64_t from = static_cast<int32_t>(captured);
        // From 10 to 20 over one second with half a second spent, done is 8 of 16 and the value is
        // 10 + 10 * 8 / 16 = 15. The target is taken afresh on each step, so a target variable
        // that changes is followed.
        value = from + (value - from) * done / sixteenths;
    }
    varWordSet(effect, variable, static_cast<uint32_t>(value));
    return 20;
}

int32_t opKeyInt(Effect* effect, const EtgEffectDef*, const uint8_t* instruction)
{
    return keyInt(effect, instruction, word(instruction, 1));
}

int32_t opKeyIntVar(Effect* effect, const EtgEffectDef*, const uint8_t* instruction)
{
    return keyInt(effect, instruction, varWord(effect, word(instruction, 1)));
}

// The first step stores a slope, and each step adds slope times dt to whatever the variable then
// holds. From 2 to 6 over two seconds the slope is 2, so a dt of 0.25 adds 0.5. Unlike keyInt, the
// target counts only at the capture: a target variable that changes later has no effect until the
// key captures again.
int32_t keyFloat(Effect* effect, const uint8_t* instruction, float target)
{
    const uint32_t variable = word(instruction, 2);
    const uint32_t scratch = word(instruction, 3);
    if (keyCaptures(effect, instruction)) {
        scratchRealSet(effect, scratch, 0, (target - varReal(effect, variable)) / run.keyDuration);
    }
    varRealSet(effect, variable, varReal(effect, variable) + scratchReal(effect, scratch, 0) * run.dt);
    return 20;
}

int32_t opKeyFloat(Effect* effect, const EtgEffectDef*, const uint8_t* instruction)
{
    return keyFloat(effect, instruction, real(instruction, 1));
}

int32_t opKeyFloatVar(Effect* effect, const EtgEffectDef*, const uint8_t* instruction)
{
    return keyFloat(effect, instruction, varReal(effect, word(instruction, 1)));
}

float channel(uint32_t colour, int32_t index)
{
    return static_cast<float>((colour >> (8 * index)) & 0xFFu) / 255.0f;
}

// Colour keys: channels 0..1, red in the low byte; an RGB result keeps alpha 255.
int32_t keyColour(Effect* effect, const uint8_t* instruction, uint32_t target, int32_t channels)
{
    const uint32_t variable = word(instruction, 2);
    const uint32_t scratch = word(instruction, 3);
    const uint32_t current = varWord(effect, variable);
    if (keyCaptures(effect, instruction)) {
        for (int32_t c = 0; c < channels; ++c) {
            // One slope per channel, so the key's scratch needs three floats for RGB and four for
            // RGBA.
            scratchRealSet(effect, scratch, c, (channel(target, c) - channel(current, c)) / run.keyDuration);
        }
    }
    uint32_t packed = channels == 3 ? 0xFF000000u : 0;
    for (int32_t c = 0; c < channels; ++c) {
        // Clamping to 0..1 keeps the channel within 0..255, so its bits cannot spill into the
        // neighbouring channel when it is packed.
        const float value = std::clamp(channel(current, c) + scratchReal(effect, scratch, c) * run.dt, 0.0f, 1.0f);
        packed |= static_cast<uint32_t>(value * 255.0f) << (8 * c);
    }
    varWordSet(effect, variable, packed);
    return 20;
}

int32_t opKeyRgb(Effect* effect, const EtgEffectDef*, const uint8_t* instruction)
{
    return keyColour(effect, instruction, word(instruction, 1), 3);
}

int32_t opKeyRgbVar(Effect* effect, const EtgEffectDef*, const uint8_t* instruction)
{
    return keyColour(effect, instruction, varWord(effect, word(instruction, 1)), 3);
}

int32_t opKeyRgba(Effect* effect, const EtgEffectDef*, const uint8_t* instruction)
{
    return keyColour(effect, instruction, word(instruction, 1), 4);
}

int32_t opKeyRgbaVar(Effect* effect, const EtgEffectDef*, const uint8_t* instruction)
{
    return keyColour(effect, instruction, varWord(effect, word(instruction, 1)), 4);
}

int32_t opDelete(Effect*, const EtgEffectDef*, const uint8_t*)
{
    // Only marks the effect; the caller learns of it through etgCodeDeleted.
    run.deleted = true;
    return RUN_END;
}

int32_t opEnd(Effect*, const EtgEffectDef*, const uint8_t*)
{
    return RUN_END;
}

// The offset is absolute within the segment. Handlers that jump return 0 so that execute adds
// nothing to it.
void jump(int32_t segment, int32_t offset)
{
    run.current = segment;
    run.segments[segment].position = offset;
}

// Pushes a return point; a full stack ends the run.
bool push(int32_t offset)
{
    if (run.depth >= ETG_CALL_STACK_DEPTH) {
        debugWarningPrint(__FILE__, __LINE__, "effect call stack full: the run ends");
        return false;
    }
    // Saves the current segment, so it has to happen before jump changes it.
    run.stack[run.depth++] = {run.current, offset};
    return true;
}

int32_t opGoto(Effect*, const EtgEffectDef*, const uint8_t* instruction)
{
    const uint32_t segment = word(instruction, 1);
    // The unsigned comparison also catches a negative segment number; the run then ends instead of
    // indexing past the segments.
    if (segment >= ETG_SEGMENTS) {
        return RUN_END;
    }
    jump(static_cast<int32_t>(segment), static_cast<int32_t>(word(instruction, 2)));
    return 0;
}

int32_t opCall(Effect* effect, const EtgEffectDef* definition, const uint8_t* instruction)
{
    // 12 is the size of the call itself, so the return lands on the instruction behind it.
    if (!push(run.segments[run.current].position + 12)) {
        return RUN_END;
    }
    return opGoto(effect, definition, instruction);
}

int32_t opReturn(Effect*, const EtgEffectDef*, const uint8_t*)
{
    // A return outside any call ends the run.
    if (run.depth == 0) {
        return RUN_END;
    }
    const ReturnPoint point = run.stack[--run.depth];
    jump(point.segment, point.offset);
    return 0;
}

template <uint32_t First>
bool compare(uint32_t opcode, auto left, auto right)
{
    switch (opcode - First) {
    case ETG_CMP_EQ:
        return !(left < right) && !(right < left);
    case ETG_CMP_NE:
        return left < right || right < left;
    case ETG_CMP_GT:
        return left > right;
    case ETG_CMP_GE:
        return left >= right;
    case ETG_CMP_LT:
        return left < right;
    default:
        return left <= right;
    }
}

int32_t opIfInt(Effect* effect, const EtgEffectDef*, const uint8_t* instruction)
{
    const bool holds =
        compare<ETG_OP_IF_INT>(word(instruction, 0), varWord(effect, word(instruction, 1)), word(instruction, 2));
    return block(holds, instruction, 16, 3);
}

int32_t opIfIntVar(Effect* effect, const EtgEffectDef*, const uint8_t* instruction)
{
    const bool holds = compare<ETG_OP_IF_INT_VAR>(word(instruction, 0), varWord(effect, word(instruction, 1)),
                                                  varWord(effect, word(instruction, 2)));
    return block(holds, instruction, 16, 3);
}

int32_t opIfFloat(Effect* effect, const EtgEffectDef*, const uint8_t* instruction)
{
    const bool holds =
        compare<ETG_OP_IF_FLOAT>(word(instruction, 0), varReal(effect, word(instruction, 1)), real(instruction, 2));
    return block(holds, instruction, 16, 3);
}

int32_t opIfFloatVar(Effect* effect, const EtgEffectDef*, const uint8_t* instruction)
{
    const bool holds = compare<ETG_OP_IF_FLOAT_VAR>(word(instruction, 0), varReal(effect, word(instruction, 1)),
                                                    varReal(effect, word(instruction, 2)));
    return block(holds, instruction, 16, 3);
}

// Copies the raw 32 bits from the variable in word 1 to the one in word 2, whatever type they
// hold.
int32_t opMove(Effect* effect, const EtgEffectDef*, const uint8_t* instruction)
{
    varWordSet(effect, word(instruction, 2), varWord(effect, word(instruction, 1)));
    return 12;
}

int32_t opLoad(Effect* effect, const EtgEffectDef*, const uint8_t* instruction)
{
    varWordSet(effect, word(instruction, 2), word(instruction, 1));
    return 12;
}

// Word 1 names the function, word 2 the argument count, word 3 the result variable, and word 4
// tells whether the function receives the effect. From word 5 on, each argument is a pair of kind
// and value.
int32_t opCallFn(Effect* effect, const EtgEffectDef* definition, const uint8_t* instruction)
{
    const EtgFunctionRow* row = etgFunctionRowOf(word(instruction, 1));
    const uint32_t count = word(instruction, 2);
    // The count is checked before the fixed argument array is filled; an unknown function ends the
    // run as well.
    if (row == nullptr || count > ETG_CALL_ARGS_MAX) {
        return RUN_END;
    }
    EtgArg args[ETG_CALL_ARGS_MAX];
    // Goes from the last argument to the first; the decrement within the test lets the unsigned
    // index reach 0 without wrapping.
    for (uint32_t i = count; i-- > 0;) {
        const uint32_t kind = word(instruction, 5 + 2 * static_cast<int32_t>(i));
        const uint32_t value = word(instruction, 6 + 2 * static_cast<int32_t>(i));
        switch (kind) {
        case ETG_ARG_LITERAL:
        case ETG_ARG_VALUE:
            args[i] = value;
            break;
        case ETG_ARG_CONSTANT:
            args[i] = reinterpret_cast<EtgArg>(definition->constants + value);
            break;
        case ETG_ARG_VARIABLE_ADDRESS:
            // Passes the address inside the effect's own variables, so the function can write the
            // variable as well as read it.
            args[i] = reinterpret_cast<EtgArg>(effect->variables + value);
            break;
        default:
            // Passes the variable's value as it is before the call.
            args[i] = varWord(effect, value);
            break;
        }
    }
    // A row without a function yields 0, which is still stored in the result variable, and the run
    // goes on.
    const uint32_t result =
        row->function != nullptr ? row->function(word(instruction, 4) != 0 ? effect : nullptr, args) : 0;
    const uint32_t resultVariable = word(instruction, 3);
    if (resultVariable != 0xFFFFFFFFu) {
        varWordSet(effect, resultVariable, result);
    }
    // Five fixed words and two per argument: a call with three arguments is 20 + 24 = 44 bytes
    // long.
    return static_cast<int32_t>(20 + 8 * count);
}

// Picks one of several blocks at random. The return point is pushed first, word 3 bytes from this
// instruction, so an opReturn in the chosen block continues there.
int32_t opAlternate(Effect*, const EtgEffectDef* definition, const uint8_t* instruction)
{
    const uint32_t index = word(instruction, 1);
    if (index >= static_cast<uint32_t>(definition->alternateCount) ||
        !push(run.segments[run.current].position + static_cast<int32_t>(word(instruction, 3)))) {
        return RUN_END;
    }
    // Drawn before the span is checked, so an empty alternate still uses up one number of the
    // stream.
    const uint32_t number = rngNext(EFFECTS_STREAM);
    const EtgAlternate& alternate = definition->alternates[index];
    const auto span = static_cast<uint32_t>(alternate.entryCount - alternate.firstEntry);
    // With word 4 at 6, firstEntry 0 and entryCount 3, the number 7 gives 7 % 3 = 1 and picks
    // entry 7.
    const int32_t entry = static_cast<int32_t>(word(instruction, 4)) + alternate.firstEntry +
                          static_cast<int32_t>(span == 0 ? 0 : number % span);
    if (span == 0 || entry < 0 || entry >= definition->alternateEntryCount) {
        return RUN_END;
    }
    // The entry is a distance from this instruction, not an absolute offset, as execute adds it to
    // the position.
    return definition->alternateEntries[entry];
}

} // namespace

// Indexed by opcode, so the rows must keep the order of the opcode numbers. Execution advances by
// what the handler returns and not by the size given here; for opCallFn the 28 fits one argument
// only. A null handler ends the run.
const EtgOpcodeRow etgOpcodeTable[ETG_OP_COUNT + 1] = {
    {4, opNop},          {12, opBefore},      {12, opBeforeVar},   {12, opAfter},       {12, opAfterVar},
    {12, opAt},          {12, opAtVar},       {24, opBetween},     {12, opEvery},       {12, opEveryVar},
    {24, nullptr},       {24, nullptr},       {24, nullptr},       {24, nullptr},       {24, nullptr},
    {24, nullptr},       {24, nullptr},       {24, nullptr},       {24, nullptr},       {24, nullptr},
    {24, nullptr},       {24, nullptr},       {24, nullptr},       {24, nullptr},       {24, nullptr},
    {24, nullptr},       {20, opKeyIntVar},   {20, opKeyFloatVar}, {20, opKeyRgbVar},   {20, opKeyRgbaVar},
    {20, opKeyInt},      {20, opKeyFloat},    {20, opKeyRgb},      {20, opKeyRgba},     {4, opDelete},
    {4, opEnd},          {4, opNop},          {12, opGoto},        {12, opCall},        {4, opReturn},
    {4, nullptr},        {4, nullptr},        {16, opIfInt},       {16, opIfInt},       {16, opIfInt},
    {16, opIfInt},       {16, opIfInt},       {16, opIfInt},       {16, opIfIntVar},    {16, opIfIntVar},
    {16, opIfIntVar},    {16, opIfIntVar},    {16, opIfIntVar},    {16, opIfIntVar},    {16, opIfFloat},
    {16, opIfFloat},     {16, opIfFloat},     {16, opIfFloat},     {16, opIfFloat},     {16, opIfFloat},
    {16, opIfFloatVar},  {16, opIfFloatVar},  {16, opIfFloatVar},  {16, opIfFloatVar},  {16, opIfFloatVar},
    {16, opIfFloatVar},  {16, nullptr},       {16, nullptr},       {16, nullptr},       {16, nullptr},
    {12, opMove},        {12, opLoad},        {28, opCallFn},      {20, opAlternate},   {20, nullptr},
    {0, nullptr},
};

// Call this before the runs of a step: etgCodeRun takes over the time and dt set here and does not
// clear the deletion mark.
void etgCodeStepSet(float time, float dt)
{
    run.time = time;
    run.dt = dt;
    run.deleted = false;
}

namespace {

// Executes the current segment until its position reaches its end; an
// opcode without handler ends the run.
void execute(Effect* effect, const EtgEffectDef* definition)
{
    for (;;) {
        EtgCodeSegment& segment = run.segments[run.current];
        // Running off the end of a segment ends the whole run, even inside a call; only opReturn
        // goes back to the caller.
        if (segment.position >= segment.size) {
            return;
        }
        const uint8_t* instruction = segment.code + segment.position;
        const uint32_t opcode = word(instruction, 0);
        // Opcodes outside the table are treated like those without a handler, so the table is
        // never read past its rows.
        const EtgOpcodeHandler handler = opcode < ETG_OP_COUNT ? etgOpcodeTable[opcode].handler : nullptr;
        if (handler == nullptr) {
            return;
        }
        const int32_t advance = handler(effect, definition, instruction);
        // Looks the segment up again, since a jump may have changed the current one while the
        // handler ran.
        run.segments[run.current].position += advance;
    }
}

} // namespace

// Starts at offset 0 of the given segment, which must be below ETG_SEGMENTS. All segments are
// copied, because a goto or call can enter any of them.
void etgCodeRun(Effect* effect, const EtgEffectDef* definition, int32_t segment)
{
    for (int32_t s = 0; s < ETG_SEGMENTS; ++s) {
        run.segments[s] = definition->segments[s];
        run.segments[s].position = 0;
    }
    run.current = segment;
    run.depth = 0;
    run.effect = effect;
    run.definition = definition;
    execute(effect, definition);
}

// Executes from an offset of the current segment and then puts the place back, so that an
// enclosing run can go on where it was. It relies on the segments copied by an earlier etgCodeRun
// and has to be given the same definition.
void etgCodeRunFrom(Effect* effect, const EtgEffectDef* definition, int32_t offset)
{
    const int32_t segment = run.current;
    const int32_t position = run.segments[segment].position;
    const int32_t depth = run.depth;
    // Only this segment's position needs saving: a jump sets the position of whichever segment it
    // enters.
    run.segments[segment].position = offset;
    execute(effect, definition);
    run.current = segment;
    run.segments[segment].position = position;
    // Drops return points left behind when the nested code ended inside a call.
    run.depth = depth;
}

// True if any run since the last etgCodeStepSet deleted the effect.
bool etgCodeDeleted()
{
    return run.deleted;
}

// Unlike opDelete this does not end the run; the instructions that follow still execute.
void etgCodeDeleteSet()
{
    run.deleted = true;
}

// Keeps its value after the block and between runs, until another opBetween block is entered.
float etgCodeKeyDuration()
{
    return run.keyDuration;
}

// The effect of the latest etgCodeRun; it is not cleared when that run ends.
Effect* etgCodeEffect()
{
    return run.effect;
}

const EtgEffectDef* etgCodeDefinition()
{
    return run.definition;
}
