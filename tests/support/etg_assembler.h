// A small assembler of the effect instruction encoding, for tests: builds a
// definition instruction by instruction (timed blocks, keys, flow,
// conditions, function calls, alternates), and an effect whose variables
// the definition's code runs on.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "effects/etgdef.h"
#include "universe/univ.h"

struct EtgAsmArg {
    uint32_t kind;
    uint32_t value;
};
EtgAsmArg etgAsmLiteral(uint32_t value);
EtgAsmArg etgAsmLiteralFloat(float value);
EtgAsmArg etgAsmVariable(uint32_t kind, int32_t offset);
EtgAsmArg etgAsmConstant(int32_t offset);

class EtgAssembler {
public:
    EtgAssembler();
    // The segment the next instructions go into.
    void segment(int32_t segment);
    // Byte offset of the next instruction in the current segment.
    int32_t here() const;

    // A variable word (its byte offset), with an initial value or none.
    int32_t variable();
    int32_t variable(uint32_t initial);
    int32_t variableFloat(float initial);
    // Key scratch bytes (their offset).
    int32_t scratch(int32_t bytes);
    // Constant data (its offset in the constant block).
    int32_t constant(const std::vector<uint32_t>& words);

    // Opens a block; close() patches its jump to behind what follows.
    int32_t before(float time);
    int32_t after(float time);
    int32_t at(float time);
    int32_t every(float period);
    int32_t timedVar(uint32_t opcode, int32_t variable); // BEFORE_VAR, AFTER_VAR, AT_VAR, EVERY_VAR
    int32_t between(float start, float end, int32_t startVariable = -1, int32_t endVariable = -1);
    int32_t condition(uint32_t opcode, int32_t left, uint32_t right);
    void close(int32_t block);

    void key(uint32_t opcode, uint32_t target, int32_t variable, int32_t scratch, uint32_t number);
    void op(uint32_t opcode); // NOP, DELETE, END, YIELD, RETURN
    void jumpTo(uint32_t opcode, int32_t segment, int32_t target); // GOTO, CALL
    // Patches the target of a goto or call emitted earlier at the offset.
    void patchTarget(int32_t instruction, int32_t target);
    void move(int32_t source, int32_t destination);
    void load(uint32_t value, int32_t destination);
    void call(const char* function, int32_t result, std::initializer_list<EtgAsmArg> args);
    void callRow(int32_t row, bool passesEffect, int32_t result, std::initializer_list<EtgAsmArg> args);

    // An alternate block whose alternatives have these weights; begin each
    // alternative with alternative(), end it with op(ETG_OP_RETURN), and
    // the block with alternateEnd().
    int32_t alternate(std::initializer_list<int32_t> weights);
    void alternative(int32_t block, int32_t index);
    void alternateEnd(int32_t block);

    void flags(uint32_t flags);
    void particleBlocks(int32_t count);
    void history(int32_t size);
    // The definition (valid while the assembler lives).
    EtgEffectDef* build();
    const std::vector<uint8_t>& code(int32_t segment) const { return code_[segment]; }

private:
    int32_t timed(uint32_t opcode, float time);
    void put(uint32_t word);
    void putFloat(float value);
    void patch(int32_t offset, int32_t wordIndex, uint32_t value);

    struct AlternateBlock {
        int32_t instruction;
        int32_t segment;
        std::vector<int32_t> weights;
        int32_t firstEntry;
    };
    std::vector<uint8_t> code_[ETG_SEGMENTS];
    int32_t segment_ = ETG_SEGMENT_EACH_FRAME;
    int32_t variables_ = 0;
    int32_t scratch_ = 0;
    std::vector<uint8_t> initialIndices_;
    std::vector<uint32_t> initialValues_;
    std::vector<uint8_t> constants_;
    std::vector<EtgAlternate> alternates_;
    std::vector<AlternateBlock> alternateBlocks_;
    std::vector<int32_t> entries_;
    std::vector<float> history_;
    std::string name_ = "test.ebg";
    EtgEffectDef definition_{};
};

// An effect of a definition with its own variable area, scratch and stamps
// (stamps 255, scratch and variables 0, then the initial values).
struct EtgTestEffect {
    explicit EtgTestEffect(const EtgEffectDef* definition);
    uint32_t word(int32_t offset) const;
    float real(int32_t offset) const;
    void set(int32_t offset, uint32_t value);
    void setReal(int32_t offset, float value);

    Effect effect{};
    std::vector<uint8_t> variables;
    std::vector<uint8_t> scratch;
    std::vector<uint8_t> stamps;
};
