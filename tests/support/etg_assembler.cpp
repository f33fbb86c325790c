/*
 * Builds effect definitions in memory as 32-bit words appended to per-segment byte buffers, and
 * sets up an effect whose variables such code can run on. Emitting methods append to the currently
 * selected segment, and those that open a block return its byte offset, or a block index for
 * alternates, so that its jump can be filled in once the end is known. Variables, key scratch and
 * constants are handed out as growing byte offsets. build() comes last: it points the definition
 * at the assembler's own buffers, and EtgTestEffect then sizes its storage from that definition.
 */
#include "etg_assembler.h"

#include <bit>
#include <cstring>
#include <stdexcept>

#include "effects/etgcode.h"
#include "effects/etgfunc.h"

EtgAsmArg etgAsmLiteral(uint32_t value)
{
    return {ETG_ARG_LITERAL, value};
}

EtgAsmArg etgAsmLiteralFloat(float value)
{
    return {ETG_ARG_LITERAL, std::bit_cast<uint32_t>(value)};
}

EtgAsmArg etgAsmVariable(uint32_t kind, int32_t offset)
{
    return {kind, static_cast<uint32_t>(offset)};
}

EtgAsmArg etgAsmConstant(int32_t offset)
{
    return {ETG_ARG_CONSTANT, static_cast<uint32_t>(offset)};
}

EtgAssembler::EtgAssembler()
{
    // Eight particle blocks apply unless particleBlocks() is called; the two owner times have no
    // setter here, so they stay at -1 up to build().
    definition_.particleBlockCount = 8;
    definition_.ownerRemovalTime = -1.0f;
    definition_.ownerHideTime = -1.0f;
}

void EtgAssembler::segment(int32_t segment)
{
    segment_ = segment;
}

int32_t EtgAssembler::here() const
{
    return static_cast<int32_t>(code_[segment_].size());
}

void EtgAssembler::put(uint32_t word)
{
    // Code grows by whole words only, so instruction offsets are multiples of 4. The buffer holds
    // bytes, hence memcpy rather than a word store.
    auto& code = code_[segment_];
    const size_t at = code.size();
    code.resize(at + 4);
    std::memcpy(code.data() + at, &word, 4);
}

void EtgAssembler::putFloat(float value)
{
    put(std::bit_cast<uint32_t>(value));
}

// Writes into the currently selected segment, so that must still be the one the instruction was
// emitted into. The word index counts from the opcode as word 0.
void EtgAssembler::patch(int32_t offset, int32_t wordIndex, uint32_t value)
{
    std::memcpy(code_[segment_].data() + offset + 4 * wordIndex, &value, 4);
}

int32_t EtgAssembler::variable()
{
    const int32_t offset = variables_;
    variables_ += 4;
    return offset;
}

int32_t EtgAssembler::variable(uint32_t initial)
{
    const int32_t offset = variable();
    // Initial values are indexed by word in a single byte, so a variable with an initial value
    // must lie among the first 256 words: offset 12 is stored as index 3.
    initialIndices_.push_back(static_cast<uint8_t>(offset / 4));
    initialValues_.push_back(initial);
    return offset;
}

int32_t EtgAssembler::variableFloat(float initial)
{
    return variable(std::bit_cast<uint32_t>(initial));
}

// Offsets are packed without padding: asking for 3 bytes and then 4 returns 0 and 3.
int32_t EtgAssembler::scratch(int32_t bytes)
{
    const int32_t offset = scratch_;
    scratch_ += bytes;
    return offset;
}

int32_t EtgAssembler::constant(const std::vector<uint32_t>& words)
{
    const auto offset = static_cast<int32_t>(constants_.size());
    constants_.resize(constants_.size() + 4 * words.size());
    std::memcpy(constants_.data() + offset, words.data(), 4 * words.size());
    return offset;
}

int32_t EtgAssembler::timed(uint32_t opcode, float time)
{
    const int32_t at = here();
    put(opcode);
    // Placeholder for the jump distance in word 1, which close() fills in.
    put(0);
    putFloat(time);
    return at;
}

int32_t EtgAssembler::before(float time)
{
    return timed(ETG_OP_BEFORE, time);
}

int32_t EtgAssembler::after(float time)
{
    return timed(ETG_OP_AFTER, time);
}

int32_t EtgAssembler::at(float time)
{
    return timed(ETG_OP_AT, time);
}

int32_t EtgAssembler::every(float period)
{
    return timed(ETG_OP_EVERY, period);
}

// Same layout as timed(), with a variable's byte offset in place of the time, so close() handles
// both alike.
int32_t EtgAssembler::timedVar(uint32_t opcode, int32_t variable)
{
    const int32_t at = here();
    put(opcode);
    put(0);
    put(static_cast<uint32_t>(variable));
    return at;
}

int32_t EtgAssembler::between(float start, float end, int32_t startVariable, int32_t endVariable)
{
    const int32_t at = here();
    put(ETG_OP_BETWEEN);
    putFloat(start);
    putFloat(end);
    put(static_cast<uint32_t>(startVariable));
    put(static_cast<uint32_t>(endVariable));
    // The jump comes last here, as word 5, after both times and both variable offsets; an omitted
    // variable goes out as -1, all bits set.
    put(0);
    return at;
}

int32_t EtgAssembler::condition(uint32_t opcode, int32_t left, uint32_t right)
{
    const int32_t at = here();
    put(opcode);
    put(static_cast<uint32_t>(left));
    put(right);
    put(0);
    return at;
}

void EtgAssembler::close(int32_t block)
{
    uint32_t opcode;
    std::memcpy(&opcode, code_[segment_].data() + block, 4);
    // The jump word depends on the layout: 5 for between, 3 for conditions, 1 for timed blocks.
    // BETWEEN is tested first, and every other opcode from ETG_OP_IF_INT upwards counts as a
    // condition, so the opcode order matters.
    const int32_t jumpWord = opcode == ETG_OP_BETWEEN ? 5 : opcode >= ETG_OP_IF_INT ? 3 : 1;
    // The distance runs from the block's own opcode, not from the jump word: a block at 24 closed
    // at 60 gets 36.
    patch(block, jumpWord, static_cast<uint32_t>(here() - block));
}

void EtgAssembler::key(uint32_t opcode, uint32_t target, int32_t variable, int32_t scratch, uint32_t number)
{
    put(opcode);
    put(target);
    put(static_cast<uint32_t>(variable));
    put(static_cast<uint32_t>(scratch));
    put(number);
}

void EtgAssembler::op(uint32_t opcode)
{
    put(opcode);
}

void EtgAssembler::jumpTo(uint32_t opcode, int32_t segment, int32_t target)
{
    put(opcode);
    put(static_cast<uint32_t>(segment));
    put(static_cast<uint32_t>(target));
}

void EtgAssembler::patchTarget(int32_t instruction, int32_t target)
{
    // Word 2 is the target in what jumpTo() emits, after the opcode and the segment. Unlike block
    // jumps, the target is stored as given, not made relative.
    patch(instruction, 2, static_cast<uint32_t>(target));
}

void EtgAssembler::move(int32_t source, int32_t destination)
{
    put(ETG_OP_MOVE);
    put(static_cast<uint32_t>(source));
    put(static_cast<uint32_t>(destination));
}

void EtgAssembler::load(uint32_t value, int32_t destination)
{
    put(ETG_OP_LOAD);
    put(value);
    put(static_cast<uint32_t>(destination));
}

void EtgAssembler::call(const char* function, int32_t result, std::initializer_list<EtgAsmArg> args)
{
    const int32_t row = etgFunctionFind(function);
    // An unknown name throws before anything is emitted, so the code stays as it was.
    if (row < 0) {
        throw std::invalid_argument(std::string("no effect function ") + function);
    }
    callRow(row, etgFunctionTable[row].passesEffect != 0, result, args);
}

// Takes the row and the effect flag as given, without consulting the function table. The call
// takes five words plus two per argument, so two arguments make 36 bytes.
void EtgAssembler::callRow(int32_t row, bool passesEffect, int32_t result, std::initializer_list<EtgAsmArg> args)
{
    put(ETG_OP_CALLFN);
    put(static_cast<uint32_t>(row));
    put(static_cast<uint32_t>(args.size()));
    put(static_cast<uint32_t>(result));
    put(passesEffect ? 1 : 0);
    for (const EtgAsmArg& arg : args) {
        put(arg.kind);
        put(arg.value);
    }
}

int32_t EtgAssembler::alternate(std::initializer_list<int32_t> weights)
{
    AlternateBlock block{here(), segment_, weights, static_cast<int32_t>(entries_.size())};
    int32_t total = 0;
    for (int32_t weight : weights) {
        total += weight;
    }
    // Reserves one entry per unit of weight: weights 1 and 3 take four entries, starting at
    // firstEntry.
    entries_.resize(entries_.size() + static_cast<size_t>(total), 0);
    put(ETG_OP_ALTERNATE);
    // Must be read before the push_back below, so that it is this block's own index.
    put(static_cast<uint32_t>(alternates_.size()));
    put(static_cast<uint32_t>(total));
    put(0);
    put(static_cast<uint32_t>(block.firstEntry));
    alternates_.push_back({0, total});
    alternateBlocks_.push_back(block);
    return static_cast<int32_t>(alternateBlocks_.size()) - 1;
}

void EtgAssembler::alternative(int32_t block, int32_t index)
{
    const AlternateBlock& b = alternateBlocks_[block];
    int32_t entry = b.firstEntry;
    // Skips the entries of the earlier alternatives. With weights 1 and 3, alternative 1 starts
    // one entry in and fills three, all with the same offset from the alternate instruction; a
    // weight of 0 fills none.
    for (int32_t i = 0; i < index; ++i) {
        entry += b.weights[i];
    }
    for (int32_t i = 0; i < b.weights[index]; ++i) {
        entries_[entry + i] = here() - b.instruction;
    }
}

void EtgAssembler::alternateEnd(int32_t block)
{
    const AlternateBlock& b = alternateBlocks_[block];
    // Word 3 was emitted as 0 and now gets the distance from the instruction to the end of the
    // block.
    patch(b.instruction, 3, static_cast<uint32_t>(here() - b.instruction));
}

void EtgAssembler::flags(uint32_t flags)
{
    definition_.flags = flags;
}

void EtgAssembler::particleBlocks(int32_t count)
{
    definition_.particleBlockCount = count;
}

void EtgAssembler::history(int32_t size)
{
    history_.assign(static_cast<size_t>(size), -1e21f);
}

// The definition borrows the vectors' storage, and adding code or data afterwards can move it, so
// finish emitting first or call build() again to refresh the pointers and sizes.
EtgEffectDef* EtgAssembler::build()
{
    EtgEffectDef& d = definition_;
    d.name = name_.data();
    d.variableSize = variables_;
    d.keyScratchSize = scratch_;
    d.initialIndices = initialIndices_.data();
    d.initialValues = initialValues_.data();
    d.initialCount = static_cast<int32_t>(initialValues_.size());
    d.constants = constants_.data();
    d.constantSize = static_cast<int32_t>(constants_.size());
    d.alternateCount = static_cast<int32_t>(alternates_.size());
    d.alternates = alternates_.data();
    d.alternateEntries = entries_.data();
    d.alternateEntryCount = static_cast<int32_t>(entries_.size());
    for (int32_t s = 0; s < ETG_SEGMENTS; ++s) {
        d.segments[s] = {code_[s].data(), static_cast<int32_t>(code_[s].size()), 0};
    }
    d.historySize = static_cast<int32_t>(history_.size());
    d.historyNext = 0;
    d.history = history_.data();
    return &d;
}

// The extra word in each buffer keeps it non-empty even when the definition uses no variables or
// scratch. There is one stamp per variable word, plus one.
EtgTestEffect::EtgTestEffect(const EtgEffectDef* definition)
    : variables(static_cast<size_t>(definition->variableSize) + 4, 0),
      scratch(static_cast<size_t>(definition->keyScratchSize) + 4, 0),
      stamps(static_cast<size_t>(definition->variableSize) / 4 + 1, 255)
{
    effect.objtype = OBJ_EffectType;
    // The effect points into this object's own vectors, which must not be resized while it is in
    // use.
    effect.variables = variables.data();
    effect.keyScratch = scratch.data();
    effect.keyStamps = stamps.data();
    for (int32_t i = 0; i < definition->initialCount; ++i) {
        set(4 * definition->initialIndices[i], definition->initialValues[i]);
    }
}

uint32_t EtgTestEffect::word(int32_t offset) const
{
    uint32_t value;
    std::memcpy(&value, variables.data() + offset, 4);
    return value;
}

float EtgTestEffect::real(int32_t offset) const
{
    return std::bit_cast<float>(word(offset));
}

void EtgTestEffect::set(int32_t offset, uint32_t value)
{
    std::memcpy(variables.data() + offset, &value, 4);
}

void EtgTestEffect::setReal(int32_t offset, float value)
{
    set(offset, std::bit_cast<uint32_t>(value));
}
