// The functions effect code calls: one fixed table searched by name at
// compile time and called by row at run time.
#pragma once
#include <cstdint>

struct Effect;
struct EtgCompiler;

// An argument as the interpreter passes it: a 32-bit word, or an address
// into the definition's constants or the effect's variables.
using EtgArg = uintptr_t;
// Arguments in source order; the effect is null unless the row passes it.
// The result is one word (a real as its 32-bit bit pattern).
using EtgFunction = uint32_t (*)(Effect* effect, const EtgArg* args);
using EtgCompileHook = void (*)(EtgCompiler* compiler);

// Result and parameter kinds.
enum : uint8_t { ETG_KIND_NONE, ETG_KIND_INT, ETG_KIND_FLOAT, ETG_KIND_RGB, ETG_KIND_RGBA, ETG_KIND_DATA = 8 };
// A parameter that names an effect mesh: a mesh file name compiles to its
// effect-mesh slot (a literal int); a number or an int variable is a slot.
constexpr uint8_t ETG_KIND_MESH = 9;
constexpr int32_t ETG_FUNCTION_PARAMETERS = 11;

struct EtgFunctionRow {
    const char* name; // null in the end row
    EtgFunction function;
    uint8_t resultKind;
    uint8_t passesEffect;
    EtgCompileHook compileHook;
    uint8_t parameterCount;
    uint8_t parameterKinds[ETG_FUNCTION_PARAMETERS];
};

// The table, then an end row whose name is null.
extern const EtgFunctionRow etgFunctionTable[];
extern const int32_t etgFunctionCount;
// Operations that compiled code calls by these numbers, not by name: the
// per-particle block of a creator, "spawn", "createEffects", and the
// template texture and mesh setters and the texture modifier of the keywords
// "setTexture", "setMesh" and "modifyTexture".
enum : uint32_t {
    ETG_OPERATION_BASE = 0x1000,
    ETG_OPERATION_PARTICLE_BLOCK = 0x1000,
    ETG_OPERATION_SPAWN,
    ETG_OPERATION_BURST,
    ETG_OPERATION_SET_TEXTURE,
    ETG_OPERATION_MODIFY_TEXTURE,
    ETG_OPERATION_SET_MESH,
};
constexpr int32_t ETG_OPERATIONS = 6;
extern const EtgFunctionRow etgOperationTable[ETG_OPERATIONS];
// The row a compiled call names (a table row or an operation), or null.
const EtgFunctionRow* etgFunctionRowOf(uint32_t function);

// The first row of the name, or -1.
int32_t etgFunctionFind(const char* name);

// Arguments as words and reals.
inline uint32_t etgArgWord(EtgArg arg)
{
    return static_cast<uint32_t>(arg);
}
float etgArgFloat(EtgArg arg);
uint32_t etgFloatWord(float value);
