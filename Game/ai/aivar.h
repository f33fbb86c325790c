// Named variables: one flat store of named 32-bit integers per game, shared
// by the computer players, their team moves, the mission scripts and the
// campaign.  Positions in the store are stable until a variable is deleted
// (the last one then moves into its place), so saved games keep variables by
// position.  Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t AIVAR_NAME_BYTES = 48;
// Characters of a name that the store keeps; lookups compare this many, so a
// longer name is found again by its full text and by its cut form alike.
constexpr int32_t AIVAR_NAME_KEPT = 46;
constexpr int32_t AIVAR_INITIAL_CAPACITY = 64;
constexpr int32_t AIVAR_GROWTH = 32;
// Bytes of a variable's saved block: the value, then the 48 name bytes.
constexpr size_t AIVAR_BLOCK_BYTES = 52;

struct AIVar {
    int32_t value;
    char name[AIVAR_NAME_BYTES]; // NUL-terminated, at most AIVAR_NAME_KEPT characters
};

// Forgets the store (the unique-name counter restarts) and makes
// "RenderMainScreen" with value 0; a new game calls it.
void aivarInitAll();
// Frees every variable, reporting each as not closed; the counter keeps its
// value.  At game end and when a level script ends.
void aivarFreeAll();
void aivarFreeAllForLevel();

// A new variable of value 0, or null when one of that name exists.
AIVar* aivarNew(const char* name);
// The first variable of that name, or null.
AIVar* aivarLookup(const char* name);
// The first variable whose name after its first '.' (the whole name when it
// has none) is the given one: a scoped variable found without its scope.
AIVar* aivarLookupSuffix(const char* name);
// Removes the variable (null is ignored); the last variable takes its place.
void aivarDelete(AIVar* variable);
// Writes "_V<counter>" into buffer (AIVAR_NAME_BYTES) and raises the counter.
char* aivarMakeUniqueName(char* buffer);
const char* aivarNameOf(const AIVar* variable); // null for null
void aivarSetName(AIVar* variable, const char* name);
void aivarWrite(AIVar* variable, int32_t value);
int32_t aivarRead(const AIVar* variable); // 0 for null
// Position in the store, -1 for null or absent; -1 and positions outside
// the store give null.
int32_t aivarToIndex(const AIVar* variable);
AIVar* aivarFromIndex(int32_t index);
// The "RenderMainScreen" variable, or null when it does not exist.
AIVar* aivarRenderMainScreen();

// Saved form.  The head is three integers (capacity, count, counter), then
// one block of AIVAR_BLOCK_BYTES per variable in store order.
struct AivarSavedHead {
    int32_t capacity;
    int32_t count;
    int32_t counter;
};
AivarSavedHead aivarSavedHead();
void aivarBlockEncode(const AIVar* variable, uint8_t* block);
// Rebuilds the store (the one held is released first) from a saved head and
// its blocks (count blocks of AIVAR_BLOCK_BYTES, size bytes in all).  A count
// outside 0..capacity, a negative capacity, a size that does not hold the
// blocks or a name without its terminator is refused: false, and the store is
// left empty.
bool aivarLoadBlocks(const AivarSavedHead& head, const uint8_t* blocks, size_t size);
// The store in the saved-game stream: three integer chunks (the head), then
// one block chunk per variable; and back (false, the file refused, when the
// head or a block does not fit).
void aivarSaveAll();
bool aivarLoadAll();
