// The effects compiler.
//
// Source: one statement per line (see etgsource.h).  A statement is a
// keyword with its argument, a call of the function table, or an assignment
// "dest <- source"; keywords and calls may begin with "name <-", which names
// the variable that receives a call's result.  A word is the longest run of
// letters, digits and "-_{}#"; a token made only of "0123456789.-" is a
// number.  Names are declared before use (labels also later, for goto and
// call); code is only emitted inside startup, eachFrame and timeIndex.
//
// A block keyword records a pending block at the current level; the next
// "{" enters it and the matching "}" runs its close step, which patches the
// jump of its instruction.  Everything is checked against the limits of
// etgcompile.h before it is written.
#include "effects/etgcompile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <utility>

#include "core/debug.h"
#include "core/file.h"
#include "core/mem.h"
#include "effects/etg.h"
#include "effects/etgcode.h"
#include "effects/etgdef.h"
#include "effects/etgfunc.h"
#include "effects/etgrun.h"
#include "effects/etgsource.h"
#include "effects/part.h"
#include "render/mesh.h"
#include "render/tr.h"
#include "ui/hr.h"

namespace {

// Segments beside the three code segments.
constexpr int32_t SEGMENT_DECLARATIONS = 3;
// Statements outside every block run in this segment: int and float append constant data there
// instead of declaring names, and a label names a place in that data. Like the declarations
// segment it lies beyond the code segments, so inCode refuses code in it.
constexpr int32_t SEGMENT_TOP = 64;

// Kinds of names.
enum : uint8_t {
    // The four value kinds have the same numbers as ETG_ARG_INT to ETG_ARG_RGBA, and
    // startParameter and modifyTexture store a variable's kind directly as an argument kind.
    // isValueKind and the key opcodes also need them to stay consecutive and in this order.
    KIND_INT = 1,
    KIND_FLOAT = 2,
    KIND_RGB = 3,
    KIND_RGBA = 4,
    // A code label's value is an offset in its segment, a data label's an offset in the constant
    // block, an instance label's an offset in the variable area. None of the three takes room in
    // the variable area.
    KIND_CODE_LABEL = 7,
    KIND_DATA_LABEL = 8,
    KIND_INSTANCE_LABEL = 9,
};

// The buffer of every segment in Compiler is ETG_STARTUP_BYTES long, so neither of the other two
// capacities may exceed the first.
constexpr int32_t SEGMENT_CAPACITY[ETG_SEGMENTS] = {ETG_STARTUP_BYTES, ETG_EACH_FRAME_BYTES, ETG_TIME_INDEX_BYTES};
// This counts jumps, not label names: two gotos to the same later label take two entries.
constexpr int32_t FORWARD_LABELS_MAX = 256;
constexpr int32_t ARGUMENTS_MAX = ETG_CALL_ARGS_MAX;
constexpr int32_t PARTICLE_BLOCKS_MAX = 1024;
constexpr int32_t HISTORY_MAX = 4096;
// The per-particle setter call in front of a creator: 20 bytes and one argument.
constexpr int32_t PARTICLE_SETTER_BYTES = 28;
// Three words: opcode, segment, target offset. kwElse adds the same 12 bytes to the jump of an if.
constexpr int32_t GOTO_BYTES = 12;

// Variables and labels share one table and therefore one set of names. A label fills an entry too,
// so it counts towards ETG_NAMES_MAX.
struct Variable {
    char name[ETG_LINE_CAPACITY];
    int32_t offset; // of its word in the variable area
    int32_t scratch; // of its key scratch; -1 until a timeBlock gives it some
    uint32_t value; // initial value, or a label's value
    uint8_t hasInitial;
    uint8_t kind;
    uint8_t segment; // where it was declared; a code label's segment
};

struct Compiler;
struct Block;
using BlockStep = bool (*)(Compiler& c, Block& block);

// A block lives through three moments: pend records it, "{" runs its open step, "}" runs its close
// step. Either step may be null. The steps pass values to each other through data and data2.
struct Block {
    const char* keyword;
    BlockStep open;
    BlockStep close;
    int32_t segment; // current when the keyword was read
    int32_t start; // its instruction's offset in that segment
    // Depends on the block: the target segment of startup, eachFrame and timeIndex, the size of a
    // creator's call, or the index of an alternate. Otherwise 0.
    int32_t data;
    // Set by the open step for the close step: the segment to return to, or for a particle block
    // the offset of the goto to patch.
    int32_t data2;
    bool needsBraces; // false for the creators' optional per-particle block
    float time; // the constant effect time its code starts at; 0 for any other block
};

// The compile-time record of one alternate. Its entries are gathered here and merged into one
// table for the whole definition by assemble.
struct Alternate {
    int32_t segment;
    // Offset of the ETG_OP_ALTERNATE instruction, from which the entry distances are counted.
    int32_t instruction;
    int32_t outer; // the alternate it lies in, or -1
    int32_t entryCount;
    // Distances in bytes from the alternate's instruction to the code of an alternative. An
    // alternative of weight 3 appears three times.
    int32_t entries[ETG_ALTERNATE_ENTRIES_MAX];
};

// A jump to a label that was not yet declared when the jump was read. The jump's third word holds
// the index of this record until etgResolveForwardLabels replaces it.
struct ForwardLabel {
    char name[ETG_LINE_CAPACITY];
    // Line of the jump, so that an error found after the last line is still reported where the
    // jump stands.
    int32_t line;
};

// The "if" whose block ended last: an "else" must follow its "}" directly.
struct ClosedIf {
    int32_t segment;
    // -1 when there is no "if" an else could belong to.
    int32_t instruction;
    // Where the segment ended when the "}" was read. Any code emitted since then moves the end and
    // rules out an else.
    int32_t end;
    int32_t level;
};

// The state of one compilation; cleared at its start.
struct Compiler {
    EtgEffectDef* definition;
    // One of the three code segments, SEGMENT_DECLARATIONS or SEGMENT_TOP. It decides what int,
    // float and label mean.
    int32_t segment;
    uint8_t code[ETG_SEGMENTS][ETG_STARTUP_BYTES];
    int32_t used[ETG_SEGMENTS];
    uint8_t constants[ETG_CONSTANT_BYTES];
    int32_t constantSize;
    Variable variables[ETG_NAMES_MAX];
    int32_t variableCount;
    // Bytes given out in the variable area, 4 per value variable. It is also the offset the next
    // variable gets.
    int32_t variableSize;
    // Bytes of key scratch given out so far. It is counted apart from the variable area.
    int32_t scratchSize;
    Block blocks[ETG_BLOCK_LEVELS];
    // Number of open blocks. The open ones are blocks[0] to blocks[level - 1], and a pending one
    // waits just above them.
    int32_t level;
    bool pending; // blocks[level] waits for its "{"
    ClosedIf closedIf;
    int32_t keyVariable; // of the open timeBlock, or -1
    // End time of the last key in the open timeBlock, which is the start of the next key's
    // interval.
    float previousKeyTime;
    // Number of the next key. It runs on from one timeBlock to the next and restarts when a
    // segment block closes.
    uint32_t keyCounter;
    // Index of the innermost open alternate, or -1. An "alt" belongs to this one.
    int32_t currentAlternate;
    Alternate alternates[ETG_ALTERNATES_MAX];
    int32_t alternateCount;
    ForwardLabel forward[FORWARD_LABELS_MAX];
    int32_t forwardCount;
    // Set by emitCall and overwritten by the next call, so a compile hook has to use it before
    // anything else is emitted.
    int32_t callOffset; // the call just compiled, for the compile hooks
    int32_t callSize;
    EtgSourceReader reader;
    char fileName[ETG_LINE_CAPACITY];
    int32_t errorLine;
    // Set by the first error. The line loop stops on it, and nothing is assembled afterwards.
    bool failed;
    char error[512];
};
// The one compile state, too large for a stack and reset for every compilation. A compilation must
// therefore not start another one, which is why spawn and createEffects store just the registry
// row of the effect they name.
Compiler compiler;

// Per program.
bool reloadMode = false;
// Keeps the text of the last error after the compile state has been reset. A later successful
// compilation does not clear it.
char lastError[DEBUG_TEXT_SIZE];
int32_t filesCompiled = 0;

// A slot is free when its name is null. A used slot owns both the mesh and its copy of the name.
struct EffectMesh {
    MeshData* mesh;
    char* name;
};
// Per program, until the event tables are freed.
EffectMesh effectMeshes[ETG_EFFECT_MESHES];

bool fail(Compiler& c, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Records the first error and keeps it, since later ones are often consequences of it. The result
// is false in either case, so callers can write "return fail(...)" or put it behind "||".
bool fail(Compiler& c, const char* format, ...)
{
    if (!c.failed) {
        c.failed = true;
        c.errorLine = c.reader.line;
        va_list args;
        va_start(args, format);
        std::vsnprintf(c.error, sizeof c.error, format, args);
        va_end(args);
    }
    return false;
}

// Keeps the bits, so -1 becomes 0xFFFFFFFF, the word that stands for "no variable" and "no result"
// in instructions.
uint32_t u(int32_t value)
{
    return static_cast<uint32_t>(value);
}

// Stores the bit pattern, not a rounded value: 1.0f becomes 0x3F800000.
uint32_t floatWord(float value)
{
    return std::bit_cast<uint32_t>(value);
}

// Text helpers -------------------------------------------------------------

bool wordChar(char ch)
{
    // Braces count as letters of a word, so "{" and "}" are found in the keyword table like other
    // keywords. It also means that "}else" is read as a single word that matches neither, and each
    // has to stand alone.
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' ||
           ch == '_' || ch == '{' || ch == '}' || ch == '#';
}

bool blankChar(char ch)
{
    return ch == ' ' || ch == '\t';
}

const char* skipBlanks(const char* p)
{
    while (blankChar(*p)) {
        ++p;
    }
    return p;
}

// Copies text[0, length) trimmed of blanks and tabs.
void trimmedCopy(const char* text, size_t length, char* out)
{
    // Both loops stop at length 0, so text made only of blanks yields an empty string. The output
    // needs room for length + 1 characters.
    while (length > 0 && blankChar(*text)) {
        ++text;
        --length;
    }
    while (length > 0 && blankChar(text[length - 1])) {
        --length;
    }
    std::memcpy(out, text, length);
    out[length] = '\0';
}

size_t wordLength(const char* text)
{
    size_t n = 0;
    while (wordChar(text[n])) {
        ++n;
    }
    return n;
}

bool isNumber(const char* token)
{
    // This tests the characters, not the form: "-" and "1.2.3" pass too. The parse functions that
    // follow decide whether a value can be read.
    return *token != '\0' && std::strspn(token, "0123456789.-") == std::strlen(token);
}

// "%d": leading digits (with a sign); beyond the int range it saturates.
bool parseInt(const char* token, int32_t* value)
{
    // Reading stops at the first character that does not fit, so "3.7" gives 3 and is no error. An
    // end that has not moved means there were no digits.
    char* end = nullptr;
    const long long v = std::strtoll(token, &end, 10);
    if (end == token) {
        return false;
    }
    *value = static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
    return true;
}

bool parseFloat(const char* token, float* value)
{
    // strtof also reads hexadecimal numbers, "nan" and "inf". Refusing the letters x, n and i
    // keeps these out, while an exponent such as "1e3" is still accepted.
    if (std::strpbrk(token, "0123456789") == nullptr || std::strpbrk(skipBlanks(token), "xXnNiI") != nullptr) {
        return false;
    }
    char* end = nullptr;
    *value = std::strtof(token, &end);
    return end != token;
}

// "r,g,b[,a]" with components 0..1 into a packed colour, red lowest; alpha 1
// when only three are given.  Components outside 0..1 are clamped.
bool etgParseColor(const char* text, uint32_t* colour)
{
    // Alpha starts at 1 and keeps that value when the text gives just three components.
    float channel[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const char* p = text;
    int32_t count = 0;
    while (count < 4) {
        p = skipBlanks(p);
        char* end = nullptr;
        // With no digit left in the text there is no further component, and the loop ends with
        // what it has.
        if (std::strpbrk(p, "0123456789") == nullptr) {
            break;
        }
        const float v = std::strtof(p, &end);
        if (end == p || !std::isfinite(v)) {
            break;
        }
        channel[count++] = v;
        p = skipBlanks(end);
        if (*p != ',') {
            break;
        }
        ++p;
    }
    // Three components are the minimum. One or two are refused, and the colour is left untouched.
    if (count < 3) {
        return false;
    }
    uint32_t packed = 0;
    // Alpha goes in first and is shifted up to the top byte. The scaling truncates: "1,0.5,0"
    // gives the bytes 255, 127, 0 and the default 255, packed as 0xFF007FFF.
    for (int32_t i = 3; i >= 0; --i) {
        const auto byte = static_cast<uint32_t>(std::clamp(channel[i], 0.0f, 1.0f) * 255.0f);
        packed = packed << 8 | byte;
    }
    *colour = packed;
    return true;
}

// Splits text at any of the separators into at most max tokens (each cut to
// the line's size); false when there are more.
struct Tokens {
    char token[ARGUMENTS_MAX + 2][ETG_LINE_CAPACITY];
    int32_t count;
};

// A run of separators counts as one, so "a,, b" gives two tokens and there are no empty ones. When
// it returns false, the first max tokens are still valid, and numberDeclaration relies on that.
bool split(const char* text, const char* separators, Tokens* tokens, int32_t max)
{
    tokens->count = 0;
    const char* p = text;
    for (;;) {
        p += std::strspn(p, separators);
        if (*p == '\0') {
            return true;
        }
        const size_t length = std::strcspn(p, separators);
        if (tokens->count >= max) {
            return false;
        }
        // The copy relies on the text being shorter than ETG_LINE_CAPACITY, as pieces of a source
        // line are.
        std::memcpy(tokens->token[tokens->count], p, length);
        tokens->token[tokens->count][length] = '\0';
        ++tokens->count;
        p += length;
    }
}

// Too many and too few arguments give the same message. After success the caller may read tokens 0
// to min - 1 without looking at the count.
bool splitArguments(Compiler& c, const char* text, Tokens* tokens, int32_t min, int32_t max, const char* keyword)
{
    if (!split(text, ", \t", tokens, max) || tokens->count < min) {
        return min == max ? fail(c, "'%s' takes %d arguments", keyword, min)
                          : fail(c, "'%s' takes %d to %d arguments", keyword, min, max);
    }
    return true;
}

// Names ------------------------------------------------------------------

Variable* etgVariableFind(Compiler& c, const char* name)
{
    // The names are compared with case, in order of declaration. If a name was declared twice, the
    // first declaration is the one found.
    for (int32_t i = 0; i < c.variableCount; ++i) {
        if (std::strcmp(c.variables[i].name, name) == 0) {
            return &c.variables[i];
        }
    }
    return nullptr;
}

bool isValueKind(uint8_t kind)
{
    return kind >= KIND_INT && kind <= KIND_RGBA;
}

// Adds an entry for a variable or a label. For a label, the value is where it points. The result
// points into the compile state and stays valid until the next compilation.
Variable* etgVariableAdd(Compiler& c, const char* name, uint8_t kind, bool hasInitial, uint32_t value)
{
    if (*name == '\0') {
        fail(c, "a declaration without a name");
        return nullptr;
    }
    if (c.variableCount >= ETG_NAMES_MAX) {
        fail(c, "more than %d names", ETG_NAMES_MAX);
        return nullptr;
    }
    Variable& v = c.variables[c.variableCount++];
    std::snprintf(v.name, sizeof v.name, "%s", name);
    v.offset = c.variableSize;
    v.scratch = -1;
    v.value = value;
    v.hasInitial = hasInitial ? 1 : 0;
    v.kind = kind;
    // Jumps need this for code labels: the segment goes into the goto or call together with the
    // offset.
    v.segment = static_cast<uint8_t>(c.segment);
    // Every value kind takes one word, a packed colour included, so offsets are multiples of 4.
    if (isValueKind(kind)) {
        c.variableSize += 4;
    }
    return &v;
}

// A declared int, float, RGB or RGBA variable, or null after an error.
Variable* valueVariable(Compiler& c, const char* name)
{
    // The two errors are kept apart so that a label used as a variable is not reported as
    // undeclared.
    Variable* v = etgVariableFind(c, name);
    if (v == nullptr) {
        fail(c, "'%s' is not declared", name);
        return nullptr;
    }
    if (!isValueKind(v->kind)) {
        fail(c, "'%s' is a label, not a variable", name);
        return nullptr;
    }
    return v;
}

// Code ---------------------------------------------------------------------

bool inCode(const Compiler& c)
{
    return c.segment >= 0 && c.segment < ETG_SEGMENTS;
}

int32_t here(const Compiler& c)
{
    // Outside code this is 0, which lets callers take the start offset before emit reports the
    // misplaced statement.
    return inCode(c) ? c.used[c.segment] : 0;
}

// Appends whole instructions. The room is tested for all the words together, so an instruction
// that does not fit leaves the segment as it was.
bool emit(Compiler& c, std::initializer_list<uint32_t> words)
{
    if (!inCode(c)) {
        return fail(c, "code outside startup, eachFrame and timeIndex");
    }
    const auto bytes = static_cast<int32_t>(4 * words.size());
    int32_t& used = c.used[c.segment];
    if (used + bytes > SEGMENT_CAPACITY[c.segment]) {
        return fail(c, "the segment is longer than %d bytes", SEGMENT_CAPACITY[c.segment]);
    }
    for (uint32_t w : words) {
        std::memcpy(c.code[c.segment] + used, &w, 4);
        used += 4;
    }
    return true;
}

// Reads word number index of the instruction at the offset. The segment is a byte array, hence the
// memcpy in place of a pointer cast.
uint32_t codeWord(const Compiler& c, int32_t segment, int32_t offset, int32_t index)
{
    uint32_t w;
    std::memcpy(&w, c.code[segment] + offset + 4 * index, 4);
    return w;
}

// Overwrites one word of an instruction already emitted. Block jumps, alternates and labels are
// written as 0 or as a placeholder first and filled in this way.
void codePatch(Compiler& c, int32_t segment, int32_t offset, int32_t index, uint32_t value)
{
    std::memcpy(c.code[segment] + offset + 4 * index, &value, 4);
}

// Appends a call: function, arguments {kind, value}, result offset or -1.
bool emitCall(Compiler& c, uint32_t function, bool passesEffect, int32_t result, const uint32_t (*args)[2],
              int32_t count)
{
    if (!inCode(c)) {
        return fail(c, "code outside startup, eachFrame and timeIndex");
    }
    // Five header words and one {kind, value} pair per argument: a call with two arguments takes
    // 36 bytes.
    const int32_t size = 20 + 8 * count;
    // The room is tested for the complete call here, so the emits below cannot run out and their
    // results need no test.
    if (c.used[c.segment] + size > SEGMENT_CAPACITY[c.segment]) {
        return fail(c, "the segment is longer than %d bytes", SEGMENT_CAPACITY[c.segment]);
    }
    c.callOffset = c.used[c.segment];
    c.callSize = size;
    emit(c, {ETG_OP_CALLFN, function, u(count), u(result), passesEffect ? 1u : 0u});
    for (int32_t i = 0; i < count; ++i) {
        emit(c, {args[i][0], args[i][1]});
    }
    return true;
}

// Appends one word to the constant block. On failure the block keeps its length.
bool constant(Compiler& c, uint32_t word)
{
    if (c.constantSize + 4 > ETG_CONSTANT_BYTES) {
        return fail(c, "the constant data is longer than %d bytes", ETG_CONSTANT_BYTES);
    }
    std::memcpy(c.constants + c.constantSize, &word, 4);
    c.constantSize += 4;
    return true;
}

// Blocks -------------------------------------------------------------------

bool pend(Compiler& c, const char* keyword, BlockStep open, BlockStep close, int32_t start, int32_t data = 0,
          bool needsBraces = true)
{
    // The pending block is stored at blocks[level], so there must be a free entry above the open
    // ones.
    if (c.level >= ETG_BLOCK_LEVELS) {
        return fail(c, "blocks nested deeper than %d", ETG_BLOCK_LEVELS);
    }
    // The level does not change yet; kwOpen raises it. The segment is noted before an open step
    // can switch to another one.
    c.blocks[c.level] = {keyword, open, close, c.segment, start, data, 0, needsBraces, 0.0f};
    c.pending = true;
    return true;
}

// The close step of a block that patches its instruction: the block must
// end in the segment it began in.
bool sameSegment(Compiler& c, const Block& block)
{
    return block.segment == c.segment || fail(c, "'%s' block ends in another segment", block.keyword);
}

// The jump leads from the start of the instruction to the first byte behind the block. An "if" at
// offset 40 whose block ends at 80 gets the jump 40. jumpWord says which word of the instruction
// holds it.
bool closeJump(Compiler& c, Block& block, int32_t jumpWord)
{
    if (!sameSegment(c, block)) {
        return false;
    }
    codePatch(c, c.segment, block.start, jumpWord, u(here(c) - block.start));
    return true;
}

bool closeTimed(Compiler& c, Block& block)
{
    // Timed instructions are {opcode, jump, time}, so the jump is word 1.
    return closeJump(c, block, 1);
}

bool closeBetween(Compiler& c, Block& block)
{
    // ETG_OP_BETWEEN has its two times and two variable offsets in front of the jump, which puts
    // it in word 5.
    return closeJump(c, block, 5);
}

bool closeIf(Compiler& c, Block& block)
{
    if (!closeJump(c, block, 3)) {
        return false;
    }
    // kwClose has already lowered the level, so this is the level at which a following "else" is
    // read.
    c.closedIf = {c.segment, block.start, here(c), c.level};
    return true;
}

bool closeElse(Compiler& c, Block& block)
{
    if (!sameSegment(c, block)) {
        return false;
    }
    // Unlike the jumps of conditions, the target of a goto is an offset in the segment and not a
    // distance.
    codePatch(c, c.segment, block.start, 2, u(here(c)));
    return true;
}

bool openSegment(Compiler& c, Block& block)
{
    const int32_t target = block.data;
    block.data2 = c.segment;
    int32_t& used = c.used[target];
    // A segment may be opened more than once. The ETG_OP_END that closeSegment left is removed, so
    // the new code continues the earlier code instead of standing behind an end that stops the
    // run.
    if (used >= 4 && codeWord(c, target, used - 4, 0) == ETG_OP_END) {
        used -= 4;
    }
    c.segment = target;
    return true;
}

bool closeSegment(Compiler& c, Block& block)
{
    // The terminator goes in while the segment is still current. Switching back first would put it
    // into the wrong segment.
    if (!emit(c, {ETG_OP_END})) {
        return false;
    }
    c.segment = block.data2;
    c.keyCounter = 0;
    return true;
}

bool openDeclarations(Compiler& c, Block& block)
{
    // The previous segment is kept, so a variable block can stand inside a code segment and the
    // code goes on after it.
    block.data2 = c.segment;
    c.segment = SEGMENT_DECLARATIONS;
    return true;
}

bool closeDeclarations(Compiler& c, Block& block)
{
    c.segment = block.data2;
    return true;
}

bool closeTimeBlock(Compiler& c, Block&)
{
    // There is nothing to patch, because each key has its own ETG_OP_BETWEEN with a finished jump.
    // Clearing the variable makes a later "time" an error.
    c.keyVariable = -1;
    return true;
}

bool closeAlternate(Compiler& c, Block& block)
{
    if (!sameSegment(c, block)) {
        return false;
    }
    // Measured before the final ETG_OP_RETURN is added, hence the 4 added below. With 56 bytes
    // from the instruction to the end of the last alternative, the resume distance is 60, just
    // behind that return.
    const int32_t length = here(c) - block.start;
    if (!emit(c, {ETG_OP_RETURN})) {
        return false;
    }
    Alternate& a = c.alternates[block.data];
    codePatch(c, c.segment, block.start, 2, u(a.entryCount));
    codePatch(c, c.segment, block.start, 3, u(length + 4));
    // An "alt" after this block belongs to the enclosing alternate again.
    c.currentAlternate = a.outer;
    return true;
}

// A creator's call followed by "{": the call moves down behind the
// per-particle setter, and a goto behind it skips the block once the
// particles are made.
bool openParticleBlock(Compiler& c, Block& block)
{
    const int32_t start = block.start;
    const int32_t size = block.data;
    // The creator's call must still be the last thing in the segment, since it is about to be
    // moved and everything behind it would be overwritten.
    if (!sameSegment(c, block) || here(c) != start + size) {
        return fail(c, "'{' must follow its creator");
    }
    // Tested for the setter, the call and the goto together before anything moves, so the code is
    // not left half rearranged.
    if (start + PARTICLE_SETTER_BYTES + size + GOTO_BYTES > SEGMENT_CAPACITY[c.segment]) {
        return fail(c, "the segment is longer than %d bytes", SEGMENT_CAPACITY[c.segment]);
    }
    uint8_t* code = c.code[c.segment];
    // Source and destination overlap when the call is longer than the setter, so this has to be
    // memmove.
    std::memmove(code + start + PARTICLE_SETTER_BYTES, code + start, static_cast<size_t>(size));
    // Where the per-particle code will start. For a 36-byte call at 100, the setter takes 100 to
    // 128, the call 128 to 164, the goto 164 to 176, and head is 176.
    const int32_t head = start + PARTICLE_SETTER_BYTES + size + GOTO_BYTES;
    // The end goes back to the creator's old place so that emitCall writes the setter there.
    // Adding size afterwards counts the moved call again.
    c.used[c.segment] = start;
    const uint32_t setter[2][2] = {{ETG_ARG_LITERAL, u(head)}};
    emitCall(c, ETG_OPERATION_PARTICLE_BLOCK, true, -1, setter, 1);
    c.used[c.segment] += size;
    // The goto's target is not known until the block closes, so its offset is kept for
    // closeParticleBlock.
    block.data2 = here(c);
    return emit(c, {ETG_OP_GOTO, u(c.segment), 0});
}

bool closeParticleBlock(Compiler& c, Block& block)
{
    // The end stops the run over one particle. The goto is then pointed behind it, so the normal
    // run passes over the block.
    if (!sameSegment(c, block) || !emit(c, {ETG_OP_END})) {
        return false;
    }
    codePatch(c, c.segment, block.data2, 2, u(here(c)));
    return true;
}

// Keywords -----------------------------------------------------------------

enum : uint8_t { FORM_NONE, FORM_PARENTHESES, FORM_REST };

using KeywordHandler = bool (*)(Compiler& c, const char* argument);
// The form says how the argument is cut from the statement: nothing, the text in parentheses, or
// the rest of the line.
struct Keyword {
    const char* name;
    uint8_t form;
    KeywordHandler handler;
};

bool kwNop(Compiler& c, const char*)
{
    return emit(c, {ETG_OP_NOP});
}

// Gives the number to add to a group's first opcode, or -1 for an unknown operator.
int32_t comparisonOf(const char* op)
{
    static const struct {
        const char* name;
        int32_t comparison;
    } names[] = {{"=", ETG_CMP_EQ}, {"==", ETG_CMP_EQ}, {"!=", ETG_CMP_NE}, {"<>", ETG_CMP_NE},
                 {">", ETG_CMP_GT}, {">=", ETG_CMP_GE}, {"<", ETG_CMP_LT},  {"<=", ETG_CMP_LE}};
    for (const auto& n : names) {
        if (std::strcmp(n.name, op) == 0) {
            return n.comparison;
        }
    }
    return -1;
}

// The comparison that holds after the operands change places: "5 < x" becomes "x > 5". Equal and
// not equal stay as they are.
int32_t mirrored(int32_t comparison)
{
    switch (comparison) {
    case ETG_CMP_GT:
        return ETG_CMP_LT;
    case ETG_CMP_GE:
        return ETG_CMP_LE;
    case ETG_CMP_LT:
        return ETG_CMP_GT;
    case ETG_CMP_LE:
        return ETG_CMP_GE;
    default:
        return comparison;
    }
}

bool kwIf(Compiler& c, const char* argument)
{
    Tokens t;
    // The parts are separated by blanks alone, so "x > 3" works and "x>3" is one token and an
    // error.
    if (!split(argument, " \t", &t, 3) || t.count != 3) {
        return fail(c, "'if' takes a value, a comparison and a value");
    }
    int32_t comparison = comparisonOf(t.token[1]);
    if (comparison < 0) {
        return fail(c, "unknown comparison '%s'", t.token[1]);
    }
    const char* left = t.token[0];
    const char* right = t.token[2];
    if (isNumber(left) && isNumber(right)) {
        return fail(c, "a condition needs a variable");
    }
    // The left operand of the instruction is always a variable, so a number on the left changes
    // sides.
    if (isNumber(left)) {
        std::swap(left, right);
        comparison = mirrored(comparison);
    }
    const Variable* a = valueVariable(c, left);
    if (a == nullptr) {
        return false;
    }
    // The left variable's kind selects the group. Against a float variable "3" is read as 3.0; for
    // the other kinds the number is read as an integer.
    const bool real = a->kind == KIND_FLOAT;
    uint32_t opcode;
    uint32_t operand;
    if (isNumber(right)) {
        opcode = real ? ETG_OP_IF_FLOAT : ETG_OP_IF_INT;
        float f = 0.0f;
        int32_t i = 0;
        if (real ? !parseFloat(right, &f) : !parseInt(right, &i)) {
            return fail(c, "'%s' is no number", right);
        }
        operand = real ? floatWord(f) : u(i);
    } else {
        const Variable* b = valueVariable(c, right);
        if (b == nullptr) {
            return false;
        }
        opcode = real ? ETG_OP_IF_FLOAT_VAR : ETG_OP_IF_INT_VAR;
        operand = u(b->offset);
    }
    const int32_t start = here(c);
    // The group's first opcode plus the comparison gives the opcode: "x >= 3" on an int variable
    // is 42 + 3 = 45. The 0 is the jump, filled in by closeIf.
    return emit(c, {opcode + u(comparison), u(a->offset), operand, 0}) && pend(c, "if", nullptr, closeIf, start);
}

bool kwElse(Compiler& c, const char*)
{
    const ClosedIf& closed = c.closedIf;
    // An "else" is accepted when nothing was emitted since the "}" and it stands in the same
    // segment at the same level. Otherwise the goto emitted below would not end the block of the
    // "if".
    if (closed.instruction < 0 || closed.segment != c.segment || closed.end != here(c) || closed.level != c.level) {
        return fail(c, "'else' does not follow the block of an 'if'");
    }
    const uint32_t opcode = codeWord(c, closed.segment, closed.instruction, 0);
    if (opcode < ETG_OP_IF_INT || opcode > 69) {
        return fail(c, "'else' statement matches with an invalid 'if' (opcode %u)", opcode);
    }
    const int32_t start = here(c);
    // This goto ends the branch that was true and carries it over the else block. closeElse fills
    // in the target.
    if (!emit(c, {ETG_OP_GOTO, u(c.segment), 0})) {
        return false;
    }
    // The "if" jumped to the end of its block, which is now the goto. Moving the jump on by the
    // goto's 12 bytes leads to the first statement of the else block.
    codePatch(c, closed.segment, closed.instruction, 3, codeWord(c, closed.segment, closed.instruction, 3) + 12);
    // One "if" takes one "else"; a second one finds no match.
    c.closedIf.instruction = -1;
    return pend(c, "else", nullptr, closeElse, start);
}

// A label's name: the argument's first token.
void labelName(const char* argument, char* out)
{
    // The name ends at a blank, dot, comma, bracket or parenthesis; the rest of the argument is
    // ignored.
    const char* p = skipBlanks(argument);
    trimmedCopy(p, std::strcspn(p, " \t.,[]()"), out);
}

bool kwLabel(Compiler& c, const char* argument)
{
    char name[ETG_LINE_CAPACITY];
    labelName(argument, name);
    // The place decides the kind. In code the label marks the next instruction, among declarations
    // the variable declared next, and elsewhere the next word of constant data.
    if (inCode(c)) {
        return etgVariableAdd(c, name, KIND_CODE_LABEL, false, u(here(c))) != nullptr;
    }
    if (c.segment == SEGMENT_DECLARATIONS) {
        return etgVariableAdd(c, name, KIND_INSTANCE_LABEL, false, u(c.variableSize)) != nullptr;
    }
    return etgVariableAdd(c, name, KIND_DATA_LABEL, false, u(c.constantSize)) != nullptr;
}

bool compileStatement(Compiler& c, const char* line);

bool kwEventStart(Compiler& c, const char* argument)
{
    const int32_t saved = c.segment;
    // With the declarations segment current, "int a" in the list declares a variable instead of
    // appending constant data.
    c.segment = SEGMENT_DECLARATIONS;
    const char* p = argument;
    while (!c.failed && *p != '\0') {
        // The list is cut at every comma, so a colour with an initial value, which contains commas
        // itself, has to be declared in a variable block.
        const size_t length = std::strcspn(p, ",");
        char statement[ETG_LINE_CAPACITY];
        trimmedCopy(p, length, statement);
        if (*statement != '\0') {
            compileStatement(c, statement);
            // A block keyword would leave a pending block whose "{" cannot follow within the list.
            if (c.pending) {
                fail(c, "a block in a declaration list");
            }
        }
        p += length;
        if (*p == ',') {
            ++p;
        }
    }
    c.segment = saved;
    return !c.failed;
}

bool kwVariable(Compiler& c, const char*)
{
    return pend(c, "variable", openDeclarations, closeDeclarations, 0);
}

bool kwOpen(Compiler& c, const char*)
{
    if (!c.pending) {
        return fail(c, "'{' without a block");
    }
    c.pending = false;
    // The level goes up before the open step runs, so blocks pended inside this one get the next
    // entry.
    Block& block = c.blocks[c.level++];
    return block.open == nullptr || block.open(c, block);
}

bool kwClose(Compiler& c, const char*)
{
    if (c.level == 0) {
        return fail(c, "'}' without a block");
    }
    // The level goes down first, so the close step sees the level outside the block. The entry
    // stays readable because nothing is pended before the step returns.
    Block& block = c.blocks[--c.level];
    return block.close == nullptr || block.close(c, block);
}

// The target segment travels in data; openSegment switches to it when the "{" is read.
bool segmentBlock(Compiler& c, const char* keyword, int32_t segment)
{
    return pend(c, keyword, openSegment, closeSegment, 0, segment);
}

bool kwStartup(Compiler& c, const char*)
{
    return segmentBlock(c, "startup", ETG_SEGMENT_STARTUP);
}

bool kwEachFrame(Compiler& c, const char*)
{
    return segmentBlock(c, "eachFrame", ETG_SEGMENT_EACH_FRAME);
}

bool kwTimeIndex(Compiler& c, const char*)
{
    return segmentBlock(c, "timeIndex", ETG_SEGMENT_TIME_INDEX);
}

// Both limits are inclusive. Like parseInt it accepts text behind the digits, so "8.5" counts as
// 8.
bool intArgument(Compiler& c, const char* argument, const char* keyword, int32_t min, int32_t max, int32_t* value)
{
    char token[ETG_LINE_CAPACITY];
    trimmedCopy(argument, std::strlen(argument), token);
    if (!parseInt(token, value) || *value < min || *value > max) {
        return fail(c, "'%s' takes a whole number from %d to %d", keyword, min, max);
    }
    return true;
}

bool kwParticleBlocks(Compiler& c, const char* argument)
{
    // Replaces the default of 8 set by reset.
    return intArgument(c, argument, "particleBlocks", 0, PARTICLE_BLOCKS_MAX, &c.definition->particleBlockCount);
}

bool kwMaxFrequency(Compiler& c, const char* argument)
{
    // The number of floats in the definition's history. Without this keyword the size stays at -1
    // and assemble allocates none.
    return intArgument(c, argument, "maxFrequency", 0, HISTORY_MAX, &c.definition->historySize);
}

bool kwWorldRender(Compiler& c, const char*)
{
    c.definition->flags |= ETG_DEF_WORLD_RENDER;
    return true;
}

// A value of the kind: "%d", "%f" or a colour.
bool parseValue(const char* text, uint8_t kind, uint32_t* value)
{
    if (kind == KIND_INT) {
        int32_t i = 0;
        const bool ok = parseInt(text, &i);
        *value = u(i);
        return ok;
    }
    if (kind == KIND_FLOAT) {
        float f = 0.0f;
        const bool ok = parseFloat(text, &f);
        *value = floatWord(f);
        return ok;
    }
    return etgParseColor(text, value);
}

// "name" or "name = value".
bool declaration(Compiler& c, const char* rest, uint8_t kind)
{
    // The text before "=" is the name and the text behind it the value, a colour with its commas
    // included.
    const char* equals = std::strchr(rest, '=');
    char name[ETG_LINE_CAPACITY];
    trimmedCopy(rest, equals != nullptr ? static_cast<size_t>(equals - rest) : std::strlen(rest), name);
    uint32_t value = 0;
    if (equals != nullptr && !parseValue(skipBlanks(equals + 1), kind, &value)) {
        return fail(c, "'%s' is no initial value for '%s'", skipBlanks(equals + 1), name);
    }
    // "x = 0" and "x" both store 0, but just the first counts as having an initial value and
    // enters the definition's list.
    return etgVariableAdd(c, name, kind, equals != nullptr, value) != nullptr;
}

bool numberDeclaration(Compiler& c, const char* rest, uint8_t kind)
{
    // Inside code or a variable block the keyword declares a name. At the top level it appends a
    // bare number to the constant block.
    if (c.segment != SEGMENT_TOP) {
        return declaration(c, rest, kind);
    }
    Tokens t;
    // The result is ignored on purpose: the first number is used, and further text on the line
    // makes split return false without disturbing it.
    split(rest, ", \t", &t, 1);
    uint32_t value = 0;
    if (t.count == 0 || !parseValue(t.token[0], kind, &value)) {
        return fail(c, "constant data needs a number");
    }
    return constant(c, value);
}

bool kwInt(Compiler& c, const char* rest)
{
    return numberDeclaration(c, rest, KIND_INT);
}

bool kwFloat(Compiler& c, const char* rest)
{
    return numberDeclaration(c, rest, KIND_FLOAT);
}

bool kwRgb(Compiler& c, const char* rest)
{
    return declaration(c, rest, KIND_RGB);
}

bool kwRgba(Compiler& c, const char* rest)
{
    return declaration(c, rest, KIND_RGBA);
}

bool safeName(Compiler& c, const char* name)
{
    return fileNameIsSafe(name) || fail(c, "'%s' is no file name inside the data folder", name);
}

bool texture(Compiler& c, const char* name, bool effectsFolder, uint32_t* handle)
{
    char path[ETG_LINE_CAPACITY + 8];
    // setTexture and modifyTexture name files relative to the ETG folder, subTextureDWORD gives
    // the path as it is. The test below applies to the name from the source.
    std::snprintf(path, sizeof path, "%s%s", effectsFolder ? "ETG\\" : "", name);
    if (!safeName(c, name)) {
        return false;
    }
    *handle = trRegisterName(path, nullptr, nullptr);
    return true;
}

bool integers(Compiler& c, const Tokens& t, int32_t first, int32_t count, int32_t* values)
{
    for (int32_t i = 0; i < count; ++i) {
        if (!parseInt(t.token[first + i], &values[i])) {
            return fail(c, "'%s' is no whole number", t.token[first + i]);
        }
    }
    return true;
}

bool kwSubTextureDword(Compiler& c, const char* argument)
{
    Tokens t;
    int32_t values[2];
    uint32_t handle = 0;
    // The numbers are parsed and the texture registered before the first word is appended. The
    // result is three words: handle and the two numbers.
    return splitArguments(c, argument, &t, 3, 3, "subTextureDWORD") && integers(c, t, 1, 2, values) &&
           texture(c, t.token[0], false, &handle) && constant(c, handle) && constant(c, u(values[0])) &&
           constant(c, u(values[1]));
}

bool meshSlot(Compiler& c, const char* name, int32_t* slot)
{
    if (!safeName(c, name)) {
        return false;
    }
    char why[160];
    *slot = etgEffectMeshFind(name, why, sizeof why);
    return *slot >= 0 || fail(c, "mesh '%s': %s", name, why);
}

// A mesh frame: the mesh, the mark and a spare word, at an 8-byte boundary
// (data labels just before it move with it).
bool kwMorphAnimDword(Compiler& c, const char* argument)
{
    Tokens t;
    int32_t mark = 0;
    int32_t slot = -1;
    if (!splitArguments(c, argument, &t, 2, 2, "morphAnimDWORD") || !integers(c, t, 1, 1, &mark) ||
        !meshSlot(c, t.token[0], &slot)) {
        return false;
    }
    // The frame holds a pointer and needs an 8-byte boundary. Constants grow in steps of 4, so one
    // word of padding is enough.
    const int32_t unaligned = c.constantSize;
    if (c.constantSize % 8 != 0 && !constant(c, 0)) {
        return false;
    }
    // A data label declared just in front of the frame points to the unaligned offset. If padding
    // moved the frame from 20 to 24, labels with the value 20 become 24; without padding this
    // changes nothing.
    for (int32_t i = 0; i < c.variableCount; ++i) {
        Variable& v = c.variables[i];
        if (v.kind == KIND_DATA_LABEL && v.value == u(unaligned)) {
            v.value = u(c.constantSize);
        }
    }
    if (c.constantSize + static_cast<int32_t>(sizeof(PartMeshFrame)) > ETG_CONSTANT_BYTES) {
        return fail(c, "the constant data is longer than %d bytes", ETG_CONSTANT_BYTES);
    }
    // The frame holds the mesh pointer itself and not the slot, so the mesh has to stay loaded as
    // long as the definition is in use.
    const PartMeshFrame frame{etgEffectMeshAt(slot), u(mark), 0};
    std::memcpy(c.constants + c.constantSize, &frame, sizeof frame);
    c.constantSize += static_cast<int32_t>(sizeof frame);
    return true;
}

bool kwSetTexture(Compiler& c, const char* argument)
{
    Tokens t;
    int32_t values[4];
    uint32_t handle = 0;
    if (!splitArguments(c, argument, &t, 5, 5, "setTexture") || !integers(c, t, 1, 4, values) ||
        !texture(c, t.token[0], true, &handle)) {
        return false;
    }
    // Everything is known at compile time, the texture handle included, so the call carries
    // literals and reads no variable.
    const uint32_t args[5][2] = {{ETG_ARG_LITERAL, handle},
                                 {ETG_ARG_LITERAL, u(values[0])},
                                 {ETG_ARG_LITERAL, u(values[1])},
                                 {ETG_ARG_LITERAL, u(values[2])},
                                 {ETG_ARG_LITERAL, u(values[3])}};
    return emitCall(c, ETG_OPERATION_SET_TEXTURE, false, -1, args, 5);
}

bool kwModifyTexture(Compiler& c, const char* argument)
{
    Tokens t;
    int32_t values[4];
    uint32_t handle = 0;
    if (!splitArguments(c, argument, &t, 6, 6, "modifyTexture") || !integers(c, t, 2, 4, values)) {
        return false;
    }
    const Variable* system = valueVariable(c, t.token[0]);
    if (system == nullptr || !texture(c, t.token[1], true, &handle)) {
        return false;
    }
    // The first argument is a variable read when the call runs. Its kind can serve as the argument
    // kind because the two sets of numbers agree.
    const uint32_t args[6][2] = {{system->kind, u(system->offset)},
                                 {ETG_ARG_LITERAL, handle},
                                 {ETG_ARG_LITERAL, u(values[0])},
                                 {ETG_ARG_LITERAL, u(values[1])},
                                 {ETG_ARG_LITERAL, u(values[2])},
                                 {ETG_ARG_LITERAL, u(values[3])}};
    return emitCall(c, ETG_OPERATION_MODIFY_TEXTURE, false, -1, args, 6);
}

bool kwSetMesh(Compiler& c, const char* argument)
{
    char name[ETG_LINE_CAPACITY];
    trimmedCopy(argument, std::strlen(argument), name);
    int32_t slot = -1;
    if (!meshSlot(c, name, &slot)) {
        return false;
    }
    // The call gets the slot number; etgEffectMeshAt turns such a number into the mesh.
    const uint32_t args[1][2] = {{ETG_ARG_LITERAL, u(slot)}};
    return emitCall(c, ETG_OPERATION_SET_MESH, false, -1, args, 1);
}

// The operand of a timed block: a number, or a float variable (offset).
bool timeOperand(Compiler& c, const char* token, bool* isVariable, uint32_t* value)
{
    // For a number the result is the bits of the float, for a variable its offset. The caller
    // needs isVariable to choose the opcode that reads the word correctly.
    if (isNumber(token)) {
        float t = 0.0f;
        *isVariable = false;
        if (!parseFloat(token, &t)) {
            return fail(c, "'%s' is no time", token);
        }
        *value = floatWord(t);
        return true;
    }
    const Variable* v = valueVariable(c, token);
    if (v == nullptr) {
        return false;
    }
    if (v->kind != KIND_FLOAT) {
        return fail(c, "'%s' is no float variable", token);
    }
    *isVariable = true;
    *value = u(v->offset);
    return true;
}

bool timedBlock(Compiler& c, const char* argument, const char* keyword, uint32_t opcode)
{
    char token[ETG_LINE_CAPACITY];
    trimmedCopy(argument, std::strlen(argument), token);
    bool isVariable = false;
    uint32_t value = 0;
    if (!timeOperand(c, token, &isVariable, &value)) {
        return false;
    }
    // A constant "at" time is moved to the middle of its 1/32 second step, away from the step's
    // borders. 0.1 lies 0.00625 into its step, so it becomes 0.09375 + 0.015625 = 0.109375. Times
    // from variables are used as they are.
    if (opcode == ETG_OP_AT && !isVariable) {
        const float t = std::bit_cast<float>(value);
        value = floatWord(t - std::fmod(t, 1.0f / 32.0f) + 1.0f / 64.0f);
    }
    const int32_t start = here(c);
    // The variable form of a timed opcode is the constant form plus 1, so each pair in the opcode
    // list has to stay together.
    if (!emit(c, {isVariable ? opcode + 1 : opcode, 0, value}) || !pend(c, keyword, nullptr, closeTimed, start)) {
        return false;
    }
    // The block was just pended at blocks[level]. "before" and "every" do not delay their code to
    // a constant start, so their time stays 0.
    if (!isVariable && (opcode == ETG_OP_AT || opcode == ETG_OP_AFTER)) {
        c.blocks[c.level].time = std::bit_cast<float>(value);
    }
    return true;
}

bool kwAt(Compiler& c, const char* argument)
{
    return timedBlock(c, argument, "at", ETG_OP_AT);
}

bool kwEvery(Compiler& c, const char* argument)
{
    return timedBlock(c, argument, "every", ETG_OP_EVERY);
}

bool kwBefore(Compiler& c, const char* argument)
{
    return timedBlock(c, argument, "before", ETG_OP_BEFORE);
}

bool kwAfter(Compiler& c, const char* argument)
{
    return timedBlock(c, argument, "after", ETG_OP_AFTER);
}

bool kwBetween(Compiler& c, const char* argument)
{
    Tokens t;
    if (!splitArguments(c, argument, &t, 2, 2, "between")) {
        return false;
    }
    // The instruction has a constant and a variable word for both ends. Whichever is not used
    // keeps -1, and a variable word of -1 means that the constant counts.
    uint32_t constants[2] = {floatWord(-1.0f), floatWord(-1.0f)};
    uint32_t variables[2] = {u(-1), u(-1)};
    for (int32_t i = 0; i < 2; ++i) {
        bool isVariable = false;
        uint32_t value = 0;
        if (!timeOperand(c, t.token[i], &isVariable, &value)) {
            return false;
        }
        (isVariable ? variables : constants)[i] = value;
    }
    const int32_t start = here(c);
    if (!emit(c, {ETG_OP_BETWEEN, constants[0], constants[1], variables[0], variables[1], 0}) ||
        !pend(c, "between", nullptr, closeBetween, start)) {
        return false;
    }
    // With a constant start the block's code cannot begin earlier, which ownerCallTime uses. A
    // variable start leaves the time at 0.
    if (variables[0] == u(-1)) {
        c.blocks[c.level].time = std::bit_cast<float>(constants[0]);
    }
    return true;
}

bool kwTimeBlock(Compiler& c, const char* argument)
{
    char name[ETG_LINE_CAPACITY];
    trimmedCopy(argument, std::strlen(argument), name);
    Variable* v = valueVariable(c, name);
    if (v == nullptr) {
        return false;
    }
    // Scratch is given out once per variable, so several timeBlocks for the same variable share
    // it.
    if (v->scratch < 0) {
        // Indexed by kind, with an unused entry for 0: 4 bytes for an int or a float, 12 for RGB
        // and 16 for RGBA.
        static constexpr int32_t scratchBytes[] = {0, 4, 4, 12, 16};
        v->scratch = c.scratchSize;
        c.scratchSize += scratchBytes[v->kind];
    }
    c.keyVariable = static_cast<int32_t>(v - c.variables);
    // The first key's interval starts at time 0.
    c.previousKeyTime = 0.0f;
    // The timeBlock emits no instruction of its own; the keys inside it do.
    return pend(c, "timeBlock", nullptr, closeTimeBlock, here(c));
}

bool kwTime(Compiler& c, const char* argument)
{
    if (c.keyVariable < 0) {
        return fail(c, "'time' outside a timeBlock");
    }
    const Variable& v = c.variables[c.keyVariable];
    const size_t timeLength = std::strcspn(argument, ",");
    char timeText[ETG_LINE_CAPACITY];
    trimmedCopy(argument, timeLength, timeText);
    float t = 0.0f;
    // The comma is required, since it separates the time from a value that may contain commas
    // itself.
    if (argument[timeLength] != ',' || !isNumber(timeText) || !parseFloat(timeText, &t)) {
        return fail(c, "'time' takes a time and a value");
    }
    char valueText[ETG_LINE_CAPACITY];
    const char* valueStart = argument + timeLength + std::strspn(argument + timeLength, " \t,");
    trimmedCopy(valueStart, std::strlen(valueStart), valueText);
    uint32_t opcode;
    uint32_t target;
    // A declared variable takes precedence over a literal. A label of that name does not count,
    // and the text is then tried as a value.
    if (const Variable* source = etgVariableFind(c, valueText); source != nullptr && isValueKind(source->kind)) {
        // The kind of the animated variable picks the opcode within the group: for a float it is
        // 26 + 2 - 1 = 27.
        opcode = ETG_OP_KEY_INT_VAR + v.kind - KIND_INT;
        target = u(source->offset);
    } else if (parseValue(valueText, v.kind, &target)) {
        opcode = ETG_OP_KEY_INT + v.kind - KIND_INT;
    } else {
        return fail(c, "'%s' is neither a variable nor a value for '%s'", valueText, v.name);
    }
    // A key is a "between" of 24 bytes followed by a key instruction of 20, so the jump of 44
    // skips both outside the interval. Keys at 0.5 and 2 cover 0 to 0.5 and 0.5 to 2.
    if (!emit(c, {ETG_OP_BETWEEN, floatWord(c.previousKeyTime), floatWord(t), u(-1), u(-1), 24 + 20}) ||
        !emit(c, {opcode, target, u(v.offset), u(v.scratch), c.keyCounter++})) {
        return false;
    }
    c.previousKeyTime = t;
    return true;
}

bool jumpKeyword(Compiler& c, const char* argument, uint32_t opcode)
{
    char name[ETG_LINE_CAPACITY];
    labelName(argument, name);
    const Variable* label = etgVariableFind(c, name);
    // A label declared further up already has its final place, so the jump is complete at once.
    if (label != nullptr) {
        if (label->kind != KIND_CODE_LABEL) {
            return fail(c, "'%s' is no code label", name);
        }
        return emit(c, {opcode, label->segment, label->value});
    }
    if (*name == '\0') {
        return fail(c, "a jump without a label");
    }
    if (c.forwardCount >= FORWARD_LABELS_MAX) {
        return fail(c, "more than %d jumps to labels further down", FORWARD_LABELS_MAX);
    }
    ForwardLabel& f = c.forward[c.forwardCount];
    std::snprintf(f.name, sizeof f.name, "%s", name);
    f.line = c.reader.line;
    // The flag marks the jump as unfinished, and the third word holds the index of the forward
    // record in place of an offset. etgResolveForwardLabels replaces both.
    return emit(c, {opcode | ETG_OP_LABEL_PENDING, 0, u(c.forwardCount++)});
}

bool kwGoto(Compiler& c, const char* argument)
{
    return jumpKeyword(c, argument, ETG_OP_GOTO);
}

bool kwCall(Compiler& c, const char* argument)
{
    return jumpKeyword(c, argument, ETG_OP_CALL);
}

bool kwReturn(Compiler& c, const char*)
{
    return emit(c, {ETG_OP_RETURN});
}

bool kwEnd(Compiler& c, const char*)
{
    return emit(c, {ETG_OP_END});
}

bool kwDelete(Compiler& c, const char*)
{
    // The flag records for the whole definition that its code contains a delete, whether or not
    // that statement is ever reached.
    c.definition->flags |= ETG_DEF_DELETES_ITSELF;
    return emit(c, {ETG_OP_DELETE});
}

bool kwYield(Compiler& c, const char*)
{
    return emit(c, {ETG_OP_YIELD});
}

bool kwAlternate(Compiler& c, const char*)
{
    if (c.alternateCount >= ETG_ALTERNATES_MAX) {
        return fail(c, "more than %d alternates", ETG_ALTERNATES_MAX);
    }
    const int32_t index = c.alternateCount;
    const int32_t start = here(c);
    // Of the three zeros, closeAlternate fills in the entry count and the resume distance, and
    // assemble the first entry, which is not known until all alternates are read.
    if (!emit(c, {ETG_OP_ALTERNATE, u(index), 0, 0, 0})) {
        return false;
    }
    c.alternates[index].segment = c.segment;
    c.alternates[index].instruction = start;
    // Saved so that closing this alternate returns to the enclosing one.
    c.alternates[index].outer = c.currentAlternate;
    c.alternates[index].entryCount = 0;
    ++c.alternateCount;
    c.currentAlternate = index;
    return pend(c, "alternate", nullptr, closeAlternate, start, index);
}

bool kwAlt(Compiler& c, const char* argument)
{
    if (c.currentAlternate < 0) {
        return fail(c, "'alt' outside an alternate");
    }
    Alternate& a = c.alternates[c.currentAlternate];
    // The entries are distances from the alternate's instruction, which make sense within one
    // segment only.
    if (a.segment != c.segment) {
        return fail(c, "'alt' in another segment than its alternate");
    }
    int32_t weight = 0;
    if (!intArgument(c, argument, "alt", 0, ETG_ALTERNATE_ENTRIES_MAX, &weight)) {
        return false;
    }
    // Ends the previous alternative, so that it does not run on into this one. closeAlternate ends
    // the last one.
    if (a.entryCount > 0 && !emit(c, {ETG_OP_RETURN})) {
        return false;
    }
    if (a.entryCount + weight > ETG_ALTERNATE_ENTRIES_MAX) {
        return fail(c, "an alternate with more than %d entries", ETG_ALTERNATE_ENTRIES_MAX);
    }
    // The weight is expressed by repetition. With the instruction at 0, alt(3) stores 20 three
    // times; after 36 bytes of code and the return, alt(1) stores 60. Three of the four entries
    // then lead to the first alternative.
    for (int32_t i = 0; i < weight; ++i) {
        a.entries[a.entryCount++] = here(c) - a.instruction;
    }
    return true;
}

bool kwLine(Compiler& c, const char* rest)
{
    int32_t line = 0;
    char name[ETG_LINE_CAPACITY];
    // The file name is optional. The width 255 must stay below ETG_LINE_CAPACITY, the size of the
    // buffer.
    const int matched = std::sscanf(rest, "%d \"%255[^\"]\"", &line, name);
    if (matched < 1) {
        return fail(c, "'#line' takes a line number and a file name");
    }
    c.reader.line = line - 1;
    if (matched == 2) {
        std::snprintf(c.fileName, sizeof c.fileName, "%s", name);
    }
    return true;
}

// The registry row of an effect file that code spawns (added uncompiled
// when it is new).
bool effectRow(Compiler& c, const char* name, uint32_t* row)
{
    // The lookup gives a pointer, but code stores a number, so the table is searched for the row
    // that holds this definition.
    const EtgEffectDef* definition = etgRegistryLookup(name, true);
    for (int32_t i = 0; definition != nullptr && i < ETG_REGISTRY_SIZE; ++i) {
        if (etgRegistry[i].definition == definition) {
            *row = u(i);
            return true;
        }
    }
    return fail(c, "the effect registry has no room for '%s'", name);
}

// A start parameter: a number ("%f" with a point, else "%d") or a variable
// by value.
bool startParameter(Compiler& c, const char* token, uint32_t* arg)
{
    if (isNumber(token)) {
        // The point decides the type, as no parameter kinds are known here: "2" is passed as an
        // integer and "2.0" as a float.
        const bool real = std::strchr(token, '.') != nullptr;
        arg[0] = ETG_ARG_LITERAL;
        return parseValue(token, real ? KIND_FLOAT : KIND_INT, &arg[1]) || fail(c, "'%s' is no number", token);
    }
    const Variable* v = valueVariable(c, token);
    if (v == nullptr) {
        return false;
    }
    arg[0] = v->kind;
    arg[1] = u(v->offset);
    return true;
}

bool spawnCall(Compiler& c, const char* argument, const char* keyword, uint32_t operation, int32_t fixed)
{
    Tokens t;
    // The tokens are the effect's name, fixed - 1 whole numbers, and then the optional start
    // parameters.
    if (!splitArguments(c, argument, &t, fixed, fixed + ETG_START_PARAMETERS, keyword)) {
        return false;
    }
    // Has to hold the fixed arguments, the parameter count and ETG_START_PARAMETERS parameters.
    uint32_t args[ARGUMENTS_MAX][2];
    args[0][0] = ETG_ARG_LITERAL;
    if (!effectRow(c, t.token[0], &args[0][1])) {
        return false;
    }
    for (int32_t i = 1; i < fixed; ++i) {
        if (isNumber(t.token[i])) {
            args[i][0] = ETG_ARG_LITERAL;
            if (!parseValue(t.token[i], KIND_INT, &args[i][1])) {
                return fail(c, "'%s' is no number", t.token[i]);
            }
            continue;
        }
        const Variable* v = valueVariable(c, t.token[i]);
        if (v == nullptr) {
            return false;
        }
        // The fixed arguments are whole numbers, so the variable's word is read as an int whatever
        // its kind.
        args[i][0] = ETG_ARG_INT;
        args[i][1] = u(v->offset);
    }
    const int32_t parameters = t.count - fixed;
    // The number of start parameters goes in front of them. createEffects(e, 5, n, 1.0) becomes
    // row, 5, n, 1, 1.0: five arguments from four tokens.
    args[fixed][0] = ETG_ARG_LITERAL;
    args[fixed][1] = u(parameters);
    for (int32_t i = 0; i < parameters; ++i) {
        if (!startParameter(c, t.token[fixed + i], args[fixed + 1 + i])) {
            return false;
        }
    }
    return emitCall(c, operation, true, -1, args, fixed + 1 + parameters);
}

bool kwSpawn(Compiler& c, const char* argument)
{
    return spawnCall(c, argument, "spawn", ETG_OPERATION_SPAWN, 1);
}

bool kwCreateEffects(Compiler& c, const char* argument)
{
    return spawnCall(c, argument, "createEffects", ETG_OPERATION_BURST, 3);
}

// The whole word has to match, so the order does not matter for names like "alt" and "alternate".
// The entry with the matching name found first is used.
const Keyword keywords[] = {
    {"nop", FORM_NONE, kwNop},
    {"if", FORM_PARENTHESES, kwIf},
    {"else", FORM_NONE, kwElse},
    {"label", FORM_PARENTHESES, kwLabel},
    {"eventStart", FORM_PARENTHESES, kwEventStart},
    {"variable", FORM_NONE, kwVariable},
    {"{", FORM_NONE, kwOpen},
    {"}", FORM_NONE, kwClose},
    {"startup", FORM_NONE, kwStartup},
    {"eachFrame", FORM_NONE, kwEachFrame},
    {"timeIndex", FORM_NONE, kwTimeIndex},
    {"particleBlocks", FORM_PARENTHESES, kwParticleBlocks},
    {"maxFrequency", FORM_PARENTHESES, kwMaxFrequency},
    {"worldRender", FORM_NONE, kwWorldRender},
    {"int", FORM_REST, kwInt},
    {"float", FORM_REST, kwFloat},
    {"RGB", FORM_REST, kwRgb},
    {"RGBA", FORM_REST, kwRgba},
    {"subTextureDWORD", FORM_PARENTHESES, kwSubTextureDword},
    {"morphAnimDWORD", FORM_PARENTHESES, kwMorphAnimDword},
    {"setTexture", FORM_PARENTHESES, kwSetTexture},
    {"modifyTexture", FORM_PARENTHESES, kwModifyTexture},
    {"setMesh", FORM_PARENTHESES, kwSetMesh},
    {"at", FORM_PARENTHESES, kwAt},
    {"every", FORM_PARENTHESES, kwEvery},
    {"before", FORM_PARENTHESES, kwBefore},
    {"after", FORM_PARENTHESES, kwAfter},
    {"between", FORM_PARENTHESES, kwBetween},
    {"timeBlock", FORM_PARENTHESES, kwTimeBlock},
    {"time", FORM_PARENTHESES, kwTime},
    {"goto", FORM_PARENTHESES, kwGoto},
    {"call", FORM_PARENTHESES, kwCall},
    {"return", FORM_NONE, kwReturn},
    {"end", FORM_PARENTHESES, kwEnd},
    {"delete", FORM_PARENTHESES, kwDelete},
    {"yield", FORM_PARENTHESES, kwYield},
    {"alternate", FORM_NONE, kwAlternate},
    {"alt", FORM_PARENTHESES, kwAlt},
    {"nop", FORM_NONE, kwNop},
    {"#line", FORM_REST, kwLine},
    {"spawn", FORM_PARENTHESES, kwSpawn},
    {"createEffects", FORM_PARENTHESES, kwCreateEffects},
};
// Has to be changed together with the table when a keyword is added or removed.
static_assert(std::size(keywords) == 42);

// The text between the first "(" after the word and the next ")".
bool parenthesised(Compiler& c, const char* afterWord, const char* name, char* out)
{
    // Parentheses do not nest: the argument ends at the first ")" after the "(", and the text
    // behind it is ignored.
    const char* open = std::strchr(afterWord, '(');
    if (open == nullptr) {
        return fail(c, "'%s' needs '(' and ')'", name);
    }
    const char* close = std::strchr(open + 1, ')');
    if (close == nullptr) {
        return fail(c, "missing ')' after '%s'", name);
    }
    const auto length = static_cast<size_t>(close - (open + 1));
    std::memcpy(out, open + 1, length);
    out[length] = '\0';
    return true;
}

// The keyword the statement begins with, compiled; false when it is none.
bool etgCompileKeyword(Compiler& c, const char* statement, bool* matched)
{
    // The result and matched answer different questions. False means an error; true with matched
    // false means that the statement begins with no keyword and may be a function call or an
    // assignment.
    const size_t length = wordLength(statement);
    for (const Keyword& k : keywords) {
        // Comparing the length as well keeps a keyword from matching the beginning of a longer
        // word.
        if (std::strlen(k.name) != length || std::strncmp(k.name, statement, length) != 0) {
            continue;
        }
        *matched = true;
        char argument[ETG_LINE_CAPACITY] = "";
        if (k.form == FORM_PARENTHESES && !parenthesised(c, statement + length, k.name, argument)) {
            return false;
        }
        if (k.form == FORM_REST) {
            std::snprintf(argument, sizeof argument, "%s", skipBlanks(statement + length));
        }
        return k.handler(c, argument);
    }
    *matched = false;
    return true;
}

// Function calls -----------------------------------------------------------

bool callArgument(Compiler& c, const char* token, uint8_t parameterKind, uint32_t* arg)
{
    if (isNumber(token)) {
        arg[0] = ETG_ARG_LITERAL;
        // The parameter decides how the number is encoded: "2" given for a float parameter becomes
        // the bits of 2.0, and "2.5" given for an int becomes 2.
        return parseValue(token, parameterKind == ETG_KIND_FLOAT ? KIND_FLOAT : KIND_INT, &arg[1]) ||
               fail(c, "'%s' is no number", token);
    }
    const Variable* v = etgVariableFind(c, token);
    // For a mesh parameter an undeclared name is taken as a file name. The mesh is loaded now, and
    // its slot number becomes the argument.
    if (v == nullptr && parameterKind == ETG_KIND_MESH) {
        int32_t slot = -1;
        if (!meshSlot(c, token, &slot)) {
            return false;
        }
        arg[0] = ETG_ARG_LITERAL;
        arg[1] = u(slot);
        return true;
    }
    if (v == nullptr) {
        return fail(c, "'%s' is not declared", token);
    }
    if (parameterKind == ETG_KIND_MESH && v->kind != KIND_INT) {
        return fail(c, "'%s' names no mesh", token);
    }
    // The argument takes the parameter's kind and not the variable's, so the word is read as the
    // function expects it. A mesh variable holds a slot number and is read as an int.
    arg[0] = parameterKind == ETG_KIND_MESH ? uint32_t{ETG_KIND_INT} : parameterKind;
    switch (v->kind) {
    case KIND_CODE_LABEL:
        return fail(c, "'%s' is a code label", token);
    case KIND_DATA_LABEL:
        // A data label stands for an offset in the constant block, which has a meaning for data
        // parameters alone.
        if (parameterKind != ETG_KIND_DATA) {
            return fail(c, "data label '%s' given for a value", token);
        }
        arg[1] = v->value;
        return true;
    case KIND_INSTANCE_LABEL:
        // Gives the offset the label names, as if a variable were declared there. Whether a
        // variable really lies there is tested in etgResolveForwardLabels, once the area has its
        // full size.
        arg[1] = v->value;
        return true;
    default:
        arg[1] = u(v->offset);
        return true;
    }
}

// The owner's removal or hiding by a call in the open blocks: the latest
// constant start time among them (blocks that start at a variable time, or
// under a condition, count as starting at once); the earliest such call counts.
void ownerCallTime(const Compiler& c, float* slot)
{
    // Nested blocks delay each other, so the latest start counts. A call in at(2) inside after(1)
    // gives 2.015625, the "at" time after rounding. A negative slot means that no such call was
    // seen before.
    float time = 0.0f;
    for (int32_t i = 0; i < c.level; ++i) {
        time = std::max(time, c.blocks[i].time);
    }
    *slot = *slot < 0.0f ? time : std::min(*slot, time);
}

bool etgCompileFunctionCall(Compiler& c, int32_t row, const char* statement, const char* result)
{
    const EtgFunctionRow& function = etgFunctionTable[row];
    char text[ETG_LINE_CAPACITY];
    Tokens t;
    if (!parenthesised(c, statement + std::strlen(function.name), function.name, text)) {
        return false;
    }
    if (!split(text, ", \t", &t, ARGUMENTS_MAX)) {
        return fail(c, "a call with more than %d arguments", ARGUMENTS_MAX);
    }
    uint32_t args[ARGUMENTS_MAX][2];
    for (int32_t i = 0; i < t.count; ++i) {
        // Arguments beyond the parameters listed in the table have the kind ETG_KIND_NONE.
        const uint8_t kind = i < ETG_FUNCTION_PARAMETERS ? function.parameterKinds[i] : uint8_t{ETG_KIND_NONE};
        if (!callArgument(c, t.token[i], kind, args[i])) {
            return false;
        }
    }
    int32_t resultOffset = -1;
    if (*result != '\0') {
        const Variable* v = etgVariableFind(c, result);
        if (v == nullptr) {
            return fail(c, "'%s' is not declared", result);
        }
        // An instance label may take the result too; its value is the offset to write to.
        if (v->kind == KIND_INSTANCE_LABEL) {
            resultOffset = static_cast<int32_t>(v->value);
        } else if (isValueKind(v->kind)) {
            resultOffset = v->offset;
        } else {
            return fail(c, "'%s' cannot take a result", result);
        }
    }
    if (!emitCall(c, u(row), function.passesEffect != 0, resultOffset, args, t.count)) {
        return false;
    }
    // These two calls are recognised by name, and the definition notes the earliest time at which
    // the owner can be removed or hidden.
    if (std::strcmp(function.name, "deleteParentShip") == 0) {
        ownerCallTime(c, &c.definition->ownerRemovalTime);
    } else if (std::strcmp(function.name, "hideParentShip") == 0) {
        ownerCallTime(c, &c.definition->ownerHideTime);
    }
    // The hook has to run right after emitCall, because it reads the call through callOffset and
    // callSize. It may also pend a block.
    if (function.compileHook != nullptr) {
        function.compileHook(reinterpret_cast<EtgCompiler*>(&c));
    }
    // The hook returns nothing, so an error inside it shows in the failed flag.
    return !c.failed;
}

// Assignments ------------------------------------------------------------

bool etgCompileAssignment(Compiler& c, const char* line)
{
    const char* arrow = std::strstr(line, "<-");
    // Without an arrow there is nothing to assign, and the line produces no code and no error. An
    // empty line ends up here as well.
    if (arrow == nullptr) {
        return true;
    }
    char destination[ETG_LINE_CAPACITY];
    char source[ETG_LINE_CAPACITY];
    trimmedCopy(line, static_cast<size_t>(arrow - line), destination);
    trimmedCopy(arrow + 2, std::strlen(arrow + 2), source);
    const Variable* d = valueVariable(c, destination);
    if (d == nullptr) {
        return false;
    }
    if (*source == '\0') {
        return fail(c, "an assignment without a source");
    }
    if (isNumber(source)) {
        uint32_t value = 0;
        // A float destination gets a float. For an int or a colour variable the number is stored
        // as an integer word.
        if (!parseValue(source, d->kind == KIND_FLOAT ? KIND_FLOAT : KIND_INT, &value)) {
            return fail(c, "'%s' is no number", source);
        }
        return emit(c, {ETG_OP_LOAD, value, u(d->offset)});
    }
    const Variable* s = etgVariableFind(c, source);
    if (s == nullptr) {
        return fail(c, "'%s' is not declared", source);
    }
    // A label is assigned as its offset, which is known at compile time, so it is loaded as a
    // constant.
    if (s->kind == KIND_DATA_LABEL || s->kind == KIND_INSTANCE_LABEL) {
        return emit(c, {ETG_OP_LOAD, s->value, u(d->offset)});
    }
    if (s->kind == KIND_CODE_LABEL) {
        return fail(c, "'%s' is a code label", source);
    }
    // One word is copied unchanged. An int moved into a float variable keeps its bits and is not
    // converted.
    return emit(c, {ETG_OP_MOVE, u(s->offset), u(d->offset)});
}

// Statements ---------------------------------------------------------------

bool compileStatement(Compiler& c, const char* line)
{
    char result[ETG_LINE_CAPACITY] = "";
    const char* statement = line;
    // The part before the arrow matters to function calls. Keywords ignore it, and an assignment
    // splits the line again itself.
    if (const char* arrow = std::strstr(line, "<-")) {
        trimmedCopy(line, static_cast<size_t>(arrow - line), result);
        statement = skipBlanks(arrow + 2);
    }
    const size_t length = wordLength(statement);
    const bool opensBlock = length == 1 && statement[0] == '{';
    // Behind a block keyword only "{" is allowed. The exception is a creator, whose per-particle
    // block is optional: any other statement drops the pending block and is then compiled
    // normally.
    if (c.pending && !opensBlock) {
        if (c.blocks[c.level].needsBraces) {
            return fail(c, "'{' expected after '%s'", c.blocks[c.level].keyword);
        }
        c.pending = false;
    }
    bool matched = false;
    // Ends here on an error or after a compiled keyword. Keywords come before function names and
    // these before variables, so in "x <- name" a keyword or function of that name wins over a
    // variable.
    if (!etgCompileKeyword(c, statement, &matched) || matched) {
        return !c.failed;
    }
    char word[ETG_LINE_CAPACITY];
    trimmedCopy(statement, length, word);
    const int32_t row = etgFunctionFind(word);
    if (row >= 0) {
        return etgCompileFunctionCall(c, row, statement, result);
    }
    // Gets the whole line, because the destination in front of the arrow is needed again.
    return etgCompileAssignment(c, line);
}

// The size of the instruction at the offset of a finished segment.
int32_t instructionSize(const uint8_t* code, int32_t offset)
{
    uint32_t opcode;
    std::memcpy(&opcode, code + offset, 4);
    // A jump still waiting for its label has the flag in its opcode and the same size as the
    // finished one.
    opcode &= ~ETG_OP_LABEL_PENDING;
    if (opcode == ETG_OP_CALLFN) {
        uint32_t count;
        std::memcpy(&count, code + offset + 8, 4);
        return 20 + 8 * static_cast<int32_t>(count);
    }
    // An opcode outside the table counts as one word, so a walk through the segment still moves
    // on.
    return opcode < ETG_OP_COUNT ? etgOpcodeTable[opcode].size : 4;
}

// Replaces the label names of jumps by their targets, and checks that every
// variable a call reads or writes lies in the variable area (instance labels
// name offsets that may lie at its end).
bool etgResolveForwardLabels(Compiler& c)
{
    for (int32_t s = 0; s < ETG_SEGMENTS; ++s) {
        // The segment is walked instruction by instruction, since an operand may happen to have
        // the value of an opcode.
        for (int32_t at = 0; at < c.used[s]; at += instructionSize(c.code[s], at)) {
            const uint32_t opcode = codeWord(c, s, at, 0);
            if ((opcode & ETG_OP_LABEL_PENDING) != 0) {
                const ForwardLabel& f = c.forward[codeWord(c, s, at, 2)];
                const Variable* label = etgVariableFind(c, f.name);
                if (label == nullptr || label->kind != KIND_CODE_LABEL) {
                    // The reader stands at the end of the source by now, and fail takes its line
                    // from the reader.
                    c.reader.line = f.line;
                    return fail(c, "label '%s' is never declared in code", f.name);
                }
                // Clearing the flag and writing segment and offset makes this identical to a jump
                // whose label was known from the start.
                codePatch(c, s, at, 0, opcode & ~ETG_OP_LABEL_PENDING);
                codePatch(c, s, at, 1, label->segment);
                codePatch(c, s, at, 2, label->value);
                continue;
            }
            if (opcode != ETG_OP_CALLFN) {
                continue;
            }
            // The whole word has to fit: in an area of 12 bytes the offset 8 is accepted and 12 is
            // not.
            const auto inArea = [&](uint32_t offset) { return offset + 4 <= u(c.variableSize); };
            const uint32_t result = codeWord(c, s, at, 3);
            bool ok = result == u(-1) || inArea(result);
            // The argument pairs start behind the five header words, at word 5 for the kind and
            // word 6 for the value.
            for (uint32_t i = 0; i < codeWord(c, s, at, 2); ++i) {
                const uint32_t kind = codeWord(c, s, at, 5 + 2 * static_cast<int32_t>(i));
                const uint32_t value = codeWord(c, s, at, 6 + 2 * static_cast<int32_t>(i));
                // Literals, values, constants and addresses do not name a variable's word, so they
                // are left out of the test.
                if (kind != ETG_ARG_LITERAL && kind != ETG_ARG_VALUE && kind != ETG_ARG_CONSTANT &&
                    kind != ETG_ARG_VARIABLE_ADDRESS && !inArea(value)) {
                    ok = false;
                }
            }
            if (!ok) {
                return fail(c, "an instance label names no variable");
            }
        }
    }
    return true;
}

// Copies part of the compile state into memory of its own for the definition, because the next
// compilation overwrites the state. Zero bytes give null, not an empty block.
template <typename T>
T* copyBlock(const void* source, size_t bytes)
{
    if (bytes == 0) {
        return nullptr;
    }
    void* block = memAlloc(bytes, 0);
    std::memcpy(block, source, bytes);
    return static_cast<T*>(block);
}

// Fills the definition from the finished compile state.
// The initial-value lists: for every variable with an initial value, in
// declaration order, the index of its word and the value.
void etgInitialValuesBuild(Compiler& c)
{
    EtgEffectDef* d = c.definition;
    int32_t initialCount = 0;
    uint8_t indices[ETG_NAMES_MAX];
    uint32_t values[ETG_NAMES_MAX];
    for (int32_t i = 0; i < c.variableCount; ++i) {
        const Variable& v = c.variables[i];
        if (isValueKind(v.kind) && v.hasInitial != 0) {
            // The index of the word and not its byte offset: offset 20 gives 5. It is stored in
            // one byte, so ETG_NAMES_MAX must not exceed 256.
            indices[initialCount] = static_cast<uint8_t>(v.offset / 4);
            values[initialCount++] = v.value;
        }
    }
    d->initialCount = initialCount;
    d->initialIndices = copyBlock<uint8_t>(indices, static_cast<size_t>(initialCount));
    d->initialValues = copyBlock<uint32_t>(values, sizeof(uint32_t) * static_cast<size_t>(initialCount));
}

// Moves the finished state into the definition. It runs after the labels are resolved and copies
// the code as it stands then, so later patches would not reach the definition.
void assemble(Compiler& c)
{
    EtgEffectDef* d = c.definition;
    d->variableSize = c.variableSize;
    d->keyScratchSize = c.scratchSize;
    etgInitialValuesBuild(c);

    int32_t entryCount = 0;
    int32_t entries[ETG_ALTERNATES_MAX * ETG_ALTERNATE_ENTRIES_MAX];
    EtgAlternate records[ETG_ALTERNATES_MAX];
    for (int32_t i = 0; i < c.alternateCount; ++i) {
        const Alternate& a = c.alternates[i];
        // The entries of all alternates form one table, and the instruction gets the place of its
        // first one. With 4 and 2 entries, the alternates start at 0 and 4. This must happen
        // before the segments are copied below.
        codePatch(c, a.segment, a.instruction, 4, u(entryCount));
        records[i] = {0, a.entryCount};
        std::memcpy(entries + entryCount, a.entries, sizeof(int32_t) * static_cast<size_t>(a.entryCount));
        entryCount += a.entryCount;
    }
    d->alternateCount = c.alternateCount;
    d->alternates = copyBlock<EtgAlternate>(records, sizeof(EtgAlternate) * static_cast<size_t>(c.alternateCount));
    d->alternateEntryCount = entryCount;
    d->alternateEntries = copyBlock<int32_t>(entries, sizeof(int32_t) * static_cast<size_t>(entryCount));

    for (int32_t s = 0; s < ETG_SEGMENTS; ++s) {
        d->segments[s] = {copyBlock<uint8_t>(c.code[s], static_cast<size_t>(c.used[s])), c.used[s], 0};
    }
    d->constantSize = c.constantSize;
    d->constants = copyBlock<uint8_t>(c.constants, static_cast<size_t>(c.constantSize));
    d->historyNext = 0;
    // Both -1, the default, and an explicit maxFrequency(0) mean no history.
    if (d->historySize >= 1) {
        d->history = static_cast<float*>(memAlloc(sizeof(float) * static_cast<size_t>(d->historySize), 0));
        std::fill(d->history, d->history + d->historySize, -1e21f);
    } else {
        d->history = nullptr;
    }
    // Comes last, when the sizes in the definition are set.
    d->instanceSize = etgInstanceSize(d);
}

void reset(Compiler& c, EtgEffectDef* definition, const char* text, size_t size, const char* fileName)
{
    c.definition = definition;
    c.segment = SEGMENT_TOP;
    // Resetting the lengths is enough; old bytes behind them are not read, so the buffers are not
    // cleared.
    std::fill(std::begin(c.used), std::end(c.used), 0);
    c.constantSize = 0;
    c.variableCount = 0;
    c.variableSize = 0;
    c.scratchSize = 0;
    c.level = 0;
    c.pending = false;
    std::memset(c.blocks, 0, sizeof c.blocks);
    // An instruction of -1 keeps an "else" at the start of a file from matching the "if" of an
    // earlier compilation.
    c.closedIf = {0, -1, 0, 0};
    c.keyVariable = -1;
    c.previousKeyTime = 0.0f;
    c.keyCounter = 0;
    c.currentAlternate = -1;
    c.alternateCount = 0;
    c.forwardCount = 0;
    c.failed = false;
    c.error[0] = '\0';
    std::snprintf(c.fileName, sizeof c.fileName, "%s", fileName);
    etgSourceOpen(&c.reader, text, size);
    // These defaults have to be set before the first line is read, because particleBlocks and
    // maxFrequency replace them.
    definition->particleBlockCount = 8;
    definition->historySize = -1;
    definition->variableSize = 0;
    definition->keyScratchSize = 0;
    definition->softwareVariant = nullptr;
    definition->constantSize = 0;
    definition->flags = 0;
    // Negative means that no such call exists. ownerCallTime replaces it with a time of 0 or more.
    definition->ownerRemovalTime = -1.0f;
    definition->ownerHideTime = -1.0f;
}

// Compiles without reporting; the definition stays uncompiled after an error.
bool compile(EtgEffectDef* definition, const char* text, size_t size, const char* fileName)
{
    Compiler& c = compiler;
    // This overwrites the previous state, including its error, so a message has to be reported
    // before the next compilation starts.
    reset(c, definition, text, size, fileName);
    char line[ETG_LINE_CAPACITY];
    for (;;) {
        const int32_t read = etgReadSourceLine(&c.reader, line);
        if (read == ETG_LINE_END) {
            break;
        }
        if (read == ETG_LINE_TOO_LONG) {
            fail(c, "a line longer than %d characters", ETG_LINE_CAPACITY - 1);
        } else if (read == ETG_LINE_BRACKET) {
            fail(c, "missing ']'");
        } else {
            compileStatement(c, line);
        }
        if (c.failed) {
            break;
        }
    }
    // A creator on the last line is complete without braces. A block keyword there is still
    // waiting for its "{".
    if (!c.failed && c.pending && c.blocks[c.level].needsBraces) {
        fail(c, "'{' expected after '%s'", c.blocks[c.level].keyword);
    }
    if (!c.failed && c.level != 0) {
        fail(c, "a block is not closed at the end of the file");
    }
    // Labels may be declared as late as the last line, so the jumps to them are settled after the
    // whole source is read.
    if (!c.failed) {
        etgResolveForwardLabels(c);
    }
    if (c.failed) {
        // -1 marks the definition as uncompiled, and etgCompileFile tests for it. A later request
        // therefore compiles the file again.
        definition->particleBlockCount = -1;
        definition->historySize = 0;
        return false;
    }
    // The definition's blocks are allocated here and not earlier, so after an error there are none
    // to release. Textures and meshes loaded on the way stay registered.
    assemble(c);
    return true;
}

void report(const Compiler& c)
{
    // Written first, since the fatal report below ends the program.
    std::snprintf(lastError, sizeof lastError, "%s (%d): %s", c.fileName, c.errorLine, c.error);
    // In reload mode an error leaves the program running, and the callers get false or null.
    // Otherwise the first error is fatal.
    if (reloadMode) {
        debugNonFatalPrintf(c.fileName, c.errorLine, "%s", c.error);
    } else {
        debugFatalExitf(c.fileName, c.errorLine, "%s", c.error);
    }
}

void reportFile(const char* path, const char* text)
{
    Compiler& c = compiler;
    c.failed = true;
    c.errorLine = 0;
    std::snprintf(c.fileName, sizeof c.fileName, "%s", path);
    std::snprintf(c.error, sizeof c.error, "%s", text);
    report(c);
}

} // namespace

// Compiles text already in memory into a definition the caller provides, without touching the
// registry for that definition or the progress count.
bool etgCompileSource(EtgEffectDef* definition, const char* text, size_t size, const char* fileName)
{
    const bool ok = compile(definition, text, size, fileName);
    if (!ok) {
        report(compiler);
    }
    return ok;
}

// Returns the definition of a file and compiles it on the first request. The row is created before
// the file is examined, so after a failure it remains in the registry, still marked as uncompiled.
EtgEffectDef* etgCompileFile(const char* path)
{
    EtgEffectDef* definition = etgRegistryLookup(path, true);
    if (definition == nullptr) {
        reportFile(path, "the effect registry is full");
        return nullptr;
    }
    // Any other count means that the effect is compiled already, and the same definition is
    // shared.
    if (definition->particleBlockCount != -1) {
        return definition;
    }
    if (etgNumberEffects > 0) {
        // Reported before the file is counted: the third of 10 files shows 0.2. Without a known
        // total nothing is reported.
        hrProgressReport(static_cast<float>(filesCompiled) / static_cast<float>(etgNumberEffects));
        ++filesCompiled;
    }
    if (!fileNameIsSafe(path)) {
        reportFile(path, "the effect file lies outside the data folder");
        return nullptr;
    }
    // The size is tested before loading, so an oversized file is not read into memory.
    const int32_t size = fileSizeGet(path, 0);
    if (size > ETG_SOURCE_BYTES_MAX) {
        reportFile(path, "the effect file is larger than 1 MiB");
        return nullptr;
    }
    void* text = nullptr;
    const int32_t loaded = fileLoadAlloc(path, &text, 0);
    const bool ok = compile(definition, static_cast<const char*>(text), static_cast<size_t>(loaded), path);
    // Released before the report, which may not return. The message is kept in the compile state
    // and does not refer to the text.
    memRelease(text);
    if (!ok) {
        report(compiler);
        return nullptr;
    }
    return definition;
}

void etgCompileReloadModeSet(bool on)
{
    reloadMode = on;
}

bool etgCompileReloadMode()
{
    return reloadMode;
}

const char* etgCompileLastError()
{
    return lastError;
}

void etgCompileFilesCountReset()
{
    filesCompiled = 0;
}

void etgCompileDepthWriteHook(EtgCompiler* state)
{
    Compiler& c = *reinterpret_cast<Compiler*>(state);
    // Looks at the call just emitted: at least one argument, the first a literal, its value 0. A
    // variable there leaves the flag alone, since its value is not known while compiling.
    if (codeWord(c, c.segment, c.callOffset, 2) >= 1 && codeWord(c, c.segment, c.callOffset, 5) == ETG_ARG_LITERAL &&
        codeWord(c, c.segment, c.callOffset, 6) == 0) {
        c.definition->flags |= ETG_DEF_SORTED;
    }
}

void etgCompileParticleBlockHook(EtgCompiler* state)
{
    Compiler& c = *reinterpret_cast<Compiler*>(state);
    // The block is optional, so with no level left the creator still compiles. A "{" behind it
    // then finds no pending block and is reported.
    if (c.level >= ETG_BLOCK_LEVELS) {
        return;
    }
    // Records the creator's place and size for openParticleBlock, which moves the call if a "{"
    // follows.
    pend(c, "create", openParticleBlock, closeParticleBlock, c.callOffset, c.callSize, false);
}

int32_t etgEffectMeshFind(const char* fileName, char* why, size_t whyCapacity)
{
    // The search goes through the whole table before a slot is used, because the name may stand
    // behind a free slot. The first free one is remembered on the way.
    int32_t empty = -1;
    for (int32_t i = 0; i < ETG_EFFECT_MESHES; ++i) {
        if (effectMeshes[i].name == nullptr) {
            empty = empty < 0 ? i : empty;
        } else if (std::strcmp(effectMeshes[i].name, fileName) == 0) {
            return i;
        }
    }
    if (empty < 0) {
        std::snprintf(why, whyCapacity, "the %d effect mesh slots are full", ETG_EFFECT_MESHES);
        return -1;
    }
    if (!fileNameIsSafe(fileName) || fileCheckExists(fileName, 0) == 0) {
        std::snprintf(why, whyCapacity, "no such file");
        return -1;
    }
    // The table is changed after the mesh has loaded, so a failure leaves the slots as they were
    // and the reason in why.
    MeshData* mesh = meshLoadTry(fileName, why, whyCapacity);
    if (mesh == nullptr) {
        return -1;
    }
    // The name is copied because the caller's text may lie in a buffer that does not last. The
    // slot owns the copy.
    effectMeshes[empty] = {mesh, memStrClone(fileName)};
    return empty;
}

MeshData* etgEffectMeshAt(int32_t slot)
{
    // A number outside the table and an unused slot both give null.
    return slot >= 0 && slot < ETG_EFFECT_MESHES ? effectMeshes[slot].mesh : nullptr;
}

void etgEffectMeshesFree()
{
    for (EffectMesh& slot : effectMeshes) {
        // The name shows whether the slot is in use. Clearing it afterwards makes the slot free,
        // so calling this twice does no harm.
        if (slot.name != nullptr) {
            meshFree(slot.mesh);
            memRelease(slot.name);
        }
        slot = {};
    }
}
