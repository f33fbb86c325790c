// Named variables.
#include "ai/aivar.h"

#include <cstdio>
#include <cstring>

#include "core/debug.h"
#include "core/lebytes.h"
#include "core/mem.h"
#include "core/sgchunk.h"

namespace {

// Keeps the variables as a growing array of pointers to separately allocated records and finds
// them by linear search on the name. Resizing the array moves just the pointers, so an AIVar
// pointer held by a caller stays valid until that variable is deleted or the store is released.
// The pointer to the render variable is cached beside the array, and deleting, releasing and
// loading have to keep it in step. Saving writes the head and then the blocks in store order.
// Loading checks the head in the stream first, gathers the blocks in one buffer, and lets
// aivarLoadBlocks check the names before it builds anything.
AIVar** aivarStore;
int32_t aivarCount;
int32_t aivarCapacity;
int32_t aivarCounter;
AIVar* aivarRenderMain;

constexpr const char* AIVAR_RENDER_MAIN_NAME = "RenderMainScreen";
// Most variables a saved store may claim room for.
constexpr int32_t AIVAR_SAVED_CAPACITY_MAX = 1 << 16;

// Zeroing all 48 bytes first leaves the two bytes beyond the 46 kept ones at zero, so a cut name
// still ends in NUL. It also matters for saving, because the whole array is copied into the block,
// tail included.
void aivarNameStore(char* destination, const char* name)
{
    std::memset(destination, 0, AIVAR_NAME_BYTES);
    std::strncpy(destination, name, AIVAR_NAME_KEPT);
}

// Names are equal over the characters the store keeps.
bool aivarNamesMatch(const char* stored, const char* name, size_t kept)
{
    return std::strncmp(stored, name, kept) == 0;
}

// The first growth gives 64 slots and later ones add 32, so 64, 96, 128. After a load the steps
// start from the saved capacity instead: 70 grows to 102.
void aivarAppend(AIVar* variable)
{
    if (aivarCount >= aivarCapacity) {
        const int32_t capacity = aivarCapacity == 0 ? AIVAR_INITIAL_CAPACITY : aivarCapacity + AIVAR_GROWTH;
        aivarStore = static_cast<AIVar**>(memResize(aivarStore, sizeof(AIVar*) * size_t(capacity), 0));
        aivarCapacity = capacity;
    }
    aivarStore[aivarCount++] = variable;
}

// Does not touch aivarCounter, so names made after a release do not repeat earlier ones. The
// cached render pointer must be cleared here because its variable has just been freed with the
// rest.
void aivarReleaseAll()
{
    for (int32_t i = 0; i < aivarCount; i++) {
        debugPrintf("\nWarning Var %s not closed", aivarStore[i]->name);
        memRelease(aivarStore[i]);
    }
    memRelease(aivarStore);
    aivarStore = nullptr;
    aivarCount = 0;
    aivarCapacity = 0;
    aivarRenderMain = nullptr;
}

} // namespace

void aivarInitAll()
{
    // Resets the fields without freeing what they held, so a filled store has to go through
    // aivarFreeAll first. They must be reset before aivarNew runs, since that searches the store
    // and appends to it.
    aivarStore = nullptr;
    aivarCount = 0;
    aivarCapacity = 0;
    aivarCounter = 0;
    aivarRenderMain = aivarNew(AIVAR_RENDER_MAIN_NAME);
}

void aivarFreeAll()
{
    aivarReleaseAll();
}

void aivarFreeAllForLevel()
{
    aivarReleaseAll();
}

AIVar* aivarNew(const char* name)
{
    // Checking for duplicates here keeps lookups unambiguous; two names that differ only after
    // character 46 count as duplicates. aivarSetName makes no such check.
    if (aivarLookup(name) != nullptr) {
        return nullptr;
    }
    auto* variable = static_cast<AIVar*>(memAlloc(sizeof(AIVar), 0));
    variable->value = 0;
    aivarNameStore(variable->name, name);
    aivarAppend(variable);
    return variable;
}

AIVar* aivarLookup(const char* name)
{
    for (int32_t i = 0; i < aivarCount; i++) {
        if (aivarNamesMatch(aivarStore[i]->name, name, AIVAR_NAME_KEPT)) {
            return aivarStore[i];
        }
    }
    return nullptr;
}

AIVar* aivarLookupSuffix(const char* name)
{
    for (int32_t i = 0; i < aivarCount; i++) {
        const char* stored = aivarStore[i]->name;
        const char* dot = std::strchr(stored, '.');
        const char* suffix = dot == nullptr ? stored : dot + 1;
        // The stored text was cut at 46 characters counted from its start, so the suffix can hold
        // only what the scope left over. With "T1.Speed" the suffix starts at offset 3 and 43
        // characters are compared, which lets a cut long name still match.
        if (aivarNamesMatch(suffix, name, size_t(AIVAR_NAME_KEPT - (suffix - stored)))) {
            return aivarStore[i];
        }
    }
    return nullptr;
}

void aivarDelete(AIVar* variable)
{
    if (variable == nullptr) {
        return;
    }
    if (variable == aivarRenderMain) {
        aivarRenderMain = nullptr;
    }
    const int32_t index = aivarToIndex(variable);
    // Filling the gap with the last entry avoids shifting the array, but changes that entry's
    // index. When the deleted variable is itself the last, the assignment is harmless and the
    // lowered count drops it. A variable absent from the store is still freed.
    if (index >= 0) {
        aivarStore[index] = aivarStore[aivarCount - 1];
        --aivarCount;
    }
    memRelease(variable);
}

char* aivarMakeUniqueName(char* buffer)
{
    std::snprintf(buffer, AIVAR_NAME_BYTES, "_V%d", aivarCounter);
    // A counter read back from a saved game may stand at the top of its
    // range: it wraps round as an unsigned count would.
    aivarCounter = int32_t(uint32_t(aivarCounter) + 1u);
    return buffer;
}

const char* aivarNameOf(const AIVar* variable)
{
    return variable == nullptr ? nullptr : variable->name;
}

void aivarSetName(AIVar* variable, const char* name)
{
    if (variable != nullptr) {
        aivarNameStore(variable->name, name);
    }
}

void aivarWrite(AIVar* variable, int32_t value)
{
    if (variable != nullptr) {
        variable->value = value;
    }
}

int32_t aivarRead(const AIVar* variable)
{
    return variable == nullptr ? 0 : variable->value;
}

int32_t aivarToIndex(const AIVar* variable)
{
    if (variable != nullptr) {
        for (int32_t i = 0; i < aivarCount; i++) {
            if (aivarStore[i] == variable) {
                return i;
            }
        }
    }
    return -1;
}

AIVar* aivarFromIndex(int32_t index)
{
    return index >= 0 && index < aivarCount ? aivarStore[index] : nullptr;
}

AIVar* aivarRenderMainScreen()
{
    return aivarRenderMain;
}

AivarSavedHead aivarSavedHead()
{
    return {aivarCapacity, aivarCount, aivarCounter};
}

void aivarBlockEncode(const AIVar* variable, uint8_t* block)
{
    lebytesPutU32(block, uint32_t(variable->value));
    std::memcpy(block + 4, variable->name, AIVAR_NAME_BYTES);
}

bool aivarLoadBlocks(const AivarSavedHead& head, const uint8_t* blocks, size_t size)
{
    aivarReleaseAll();
    if (head.capacity < 0 || head.capacity > AIVAR_SAVED_CAPACITY_MAX || head.count < 0 ||
        head.count > head.capacity || size != size_t(head.count) * AIVAR_BLOCK_BYTES) {
        debugPrintf("\nSaved variables refused: %d of room %d in %zu bytes", head.count, head.capacity, size);
        return false;
    }
    // Every name is checked before the first variable is allocated, so a refusal never leaves a
    // half-built store. The counter is also set only after this loop and keeps its value when the
    // blocks are refused.
    for (int32_t i = 0; i < head.count; i++) {
        const uint8_t* block = blocks + size_t(i) * AIVAR_BLOCK_BYTES;
        if (std::memchr(block + 4, 0, AIVAR_NAME_BYTES) == nullptr) {
            debugPrintf("\nSaved variable %d refused: its name has no end", i);
            aivarReleaseAll();
            return false;
        }
    }
    aivarCounter = head.counter;
    if (head.capacity > 0) {
        aivarStore = static_cast<AIVar**>(memAlloc(sizeof(AIVar*) * size_t(head.capacity), 0));
        aivarCapacity = head.capacity;
    }
    for (int32_t i = 0; i < head.count; i++) {
        const uint8_t* block = blocks + size_t(i) * AIVAR_BLOCK_BYTES;
        auto* variable = static_cast<AIVar*>(memAlloc(sizeof(AIVar), 0));
        variable->value = int32_t(lebytesU32(block));
        std::memcpy(variable->name, block + 4, AIVAR_NAME_BYTES);
        aivarStore[aivarCount++] = variable;
    }
    // The old cached pointer died with the released store, so it is looked up again by name. A
    // save without this variable gets a fresh one of value 0, appended after the loaded entries so
    // their positions hold.
    aivarRenderMain = aivarLookup(AIVAR_RENDER_MAIN_NAME);
    if (aivarRenderMain == nullptr) {
        aivarRenderMain = aivarNew(AIVAR_RENDER_MAIN_NAME);
    }
    return true;
}

void aivarSaveAll()
{
    // The order of these three integers must match the reads in aivarLoadAll, as the stream calls
    // carry no field names.
    sgIntWrite(aivarCapacity);
    sgIntWrite(aivarCount);
    sgIntWrite(aivarCounter);
    for (int32_t i = 0; i < aivarCount; i++) {
        uint8_t block[AIVAR_BLOCK_BYTES];
        aivarBlockEncode(aivarStore[i], block);
        sgBlockWrite(block, int32_t(AIVAR_BLOCK_BYTES));
    }
}

bool aivarLoadAll()
{
    AivarSavedHead head;
    head.capacity = sgIntRead();
    head.count = sgIntRead();
    head.counter = sgIntRead();
    // The head is checked here as well because the buffer size below comes from it. The cap of
    // 65536 variables bounds that buffer at 3,407,872 bytes.
    if (sgReadFailed() || head.capacity < 0 || head.capacity > AIVAR_SAVED_CAPACITY_MAX || head.count < 0 ||
        head.count > head.capacity) {
        debugPrintf("\nSaved variables refused: %d of room %d", head.count, head.capacity);
        sgReadRefuse();
        return false;
    }
    const size_t bytes = size_t(head.count) * AIVAR_BLOCK_BYTES;
    // The extra byte keeps the request above zero when the save holds no variables.
    auto* blocks = static_cast<uint8_t*>(memAlloc(bytes + 1, 0));
    for (int32_t i = 0; i < head.count && !sgReadFailed(); i++) {
        sgBlockReadInto(blocks + size_t(i) * AIVAR_BLOCK_BYTES, int32_t(AIVAR_BLOCK_BYTES));
    }
    // A failed read skips aivarLoadBlocks, so the present store is left as it was; once
    // aivarLoadBlocks is entered, the present store is gone whether it succeeds or not.
    const bool loaded = !sgReadFailed() && aivarLoadBlocks(head, blocks, bytes);
    memRelease(blocks);
    if (!loaded) {
        sgReadRefuse();
    }
    return loaded;
}
