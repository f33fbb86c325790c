// The main camera commands in a saved game.
//
// Between the orders and the object lists of the universe's section:
//
//   context  chunk 0x80000090: the context record, its current and first
//            entries as positions in its stack (-1: none)
//            integer  the number of stack entries, oldest first
//   entries  per entry chunk 0x80000080 with its target camera, then a
//            selection chunk of its ships
//
// The reader refuses positions outside the stack and more entries than the
// stack ever holds; ships that were not saved drop out of their entries.
#include "render/camcmd.h"

#include <cstring>

#include "core/mem.h"
#include "core/sgchunk.h"
#include "orders/sellist.h"
#include "universe/sgimage.h"
#include "universe/sgtable.h"

namespace {

// Writes a context as one chunk, an entry count and the entries, and reads them back in the same
// order. The current and first entries are pointers, so the field table's custom functions turn
// them into stack positions on saving; on loading they park the positions in file-level words
// until there are entries to index. Loading builds everything aside and replaces the context only
// once all of it has been read. Because these functions share file-level variables, saves and
// loads must not overlap.
constexpr int32_t SG_CAMERA_CONTEXT = int32_t(0x80000090u);
constexpr int32_t SG_CAMERA_ENTRY = int32_t(0x80000080u);

// Serves the entries' target cameras and, through SgCodec<Camera>, the context's drawn camera. A
// field added to Camera needs a row here, or camCmdSaveTablesCheck reports it.
constexpr auto cameraFields = std::to_array<SgField<Camera>>({
    sgValue<Camera, &Camera::flags>(),
    sgValue<Camera, &Camera::angle>(),
    sgValue<Camera, &Camera::declination>(),
    sgValue<Camera, &Camera::distance>(),
    sgValue<Camera, &Camera::eyeposition>(),
    sgValue<Camera, &Camera::lookatpoint>(),
    sgValue<Camera, &Camera::oldlookatpoint>(),
    sgValue<Camera, &Camera::upvector>(),
    sgValue<Camera, &Camera::fieldofview>(),
    sgValue<Camera, &Camera::clipPlaneNear>(),
    sgValue<Camera, &Camera::clipPlaneFar>(),
    sgValue<Camera, &Camera::closestZoom>(),
    sgValue<Camera, &Camera::farthestZoom>(),
    sgValue<Camera, &Camera::ignoreZoom>(),
});
constexpr auto cameraLayout = sgLayoutOf(cameraFields);
// Fifteen 4-byte values would not fit the count alone: four leading words, four vectors of 12
// bytes, five floats and the one-byte ignoreZoom make 16 + 48 + 20 + 1 = 85, padded to 88 to stay
// a multiple of the alignment of 4.
constexpr uint16_t SG_CAMERA_BYTES = 88;
static_assert(cameraLayout.end <= SG_CAMERA_BYTES);

// The stack positions of the context's two entries: where the writer finds
// them, and the words the reader keeps until the stack is read.
const CameraCommand* writing = nullptr;
int32_t currentWord = -1;
int32_t firstWord = -1;

// Walks the list that camCmdSave put in writing, so it works only during a save. With entries A,
// B, C from the head, B gives 1; an entry not in the stack gives -1, which loading turns into
// null.
int32_t positionOf(const CameraFocusEntry* entry)
{
    int32_t position = 0;
    for (const ListNode* node = writing->stack.head; node != nullptr; node = node->next, ++position) {
        if (node->object == entry) {
            return position;
        }
    }
    return -1;
}

int32_t currentPut(const CameraCommand& context)
{
    return positionOf(context.currentEntry);
}
// The context argument is ignored because no entry exists yet; camCmdLoad resolves the word at its
// end.
void currentGet(CameraCommand&, int32_t word)
{
    currentWord = word;
}
int32_t firstPut(const CameraCommand& context)
{
    return positionOf(context.firstEntry);
}
void firstGet(CameraCommand&, int32_t word)
{
    firstWord = word;
}

} // namespace

// This specialisation must precede contextFields, whose actualCamera row uses it, and must stand
// outside the unnamed namespace, which is why that is closed and reopened around it.
template <> struct SgCodec<Camera> {
    static constexpr uint16_t bytes = SG_CAMERA_BYTES, align = 4;
    static void put(const Camera& camera, uint8_t* o) { sgImageValuesPut(cameraFields, cameraLayout, camera, o); }
    static void get(Camera& camera, const uint8_t* i) { sgImageValuesGet(cameraFields, cameraLayout, camera, i); }
};

namespace {

constexpr auto contextFields = std::to_array<SgField<CameraCommand>>({
    sgValue<CameraCommand, &CameraCommand::stack>(),
    sgCustom<CameraCommand, &CameraCommand::currentEntry>(currentPut, currentGet),
    sgValue<CameraCommand, &CameraCommand::fleetViewOn>(),
    sgValue<CameraCommand, &CameraCommand::actualCamera>(),
    sgValue<CameraCommand, &CameraCommand::mode>(),
    sgValue<CameraCommand, &CameraCommand::focusKind>(),
    sgValue<CameraCommand, &CameraCommand::focusTime>(),
    sgValue<CameraCommand, &CameraCommand::userBits>(),
    sgValue<CameraCommand, &CameraCommand::fitPending>(),
    sgValue<CameraCommand, &CameraCommand::pauseStart>(),
    sgValue<CameraCommand, &CameraCommand::justSwitched>(),
    sgValue<CameraCommand, &CameraCommand::flags>(),
    sgCustom<CameraCommand, &CameraCommand::firstEntry>(firstPut, firstGet),
});
constexpr auto contextLayout = sgLayoutOf(contextFields);
// A table that outgrows the chunk stops the build instead of overrunning the image buffer in
// camCmdSave.
static_assert(contextLayout.end <= 144, "the context's chunk is 144 bytes");
constexpr uint32_t SG_CONTEXT_BYTES = 144;

} // namespace

void camCmdSave(const CameraCommand* context)
{
    // Must be set before the chunk is written, since currentPut and firstPut search this context's
    // stack from inside that call.
    writing = context;
    uint8_t image[SG_CONTEXT_BYTES];
    sgImageChunkWrite(SG_CAMERA_CONTEXT, contextFields, contextLayout, *context, image, SG_CONTEXT_BYTES);
    writing = nullptr;
    sgIntWrite(int32_t(context->stack.count));
    for (const ListNode* node = context->stack.head; node != nullptr; node = node->next) {
        const auto* entry = static_cast<const CameraFocusEntry*>(node->object);
        // Zeroed so that bytes no field covers, such as those after ignoreZoom, are not written
        // with leftover stack contents.
        uint8_t camera[SG_CAMERA_BYTES] = {};
        SgCodec<Camera>::put(entry->camera, camera);
        sgChunkWrite(SG_CAMERA_ENTRY, camera, SG_CAMERA_BYTES);
        sgSelectionWrite(entry->focus);
    }
}

bool camCmdLoad(CameraCommand* context)
{
    // A refused file leaves the fresh default context.
    camCmdClose(context);
    camCmdInit(context);
    const uint8_t* image = sgChunkRead(SG_CAMERA_CONTEXT, SG_CONTEXT_BYTES, SG_CONTEXT_BYTES, nullptr);
    if (image == nullptr) {
        return false;
    }
    // Decoded into a local, so the context keeps its defaults if a later check fails.
    CameraCommand read = {};
    sgImageValuesGet(contextFields, contextLayout, read, image);
    sgImagePointersGet(contextFields, contextLayout, read, image);
    const int32_t count = sgIntRead();
    // Positions must index the stack or be -1: with a count of 3 they run from -1 to 2, and with a
    // count of 0 only -1 passes. The indexing at the end relies on this.
    if (count < 0 || count > MAX_CAMERA_STACKS || currentWord < -1 || currentWord >= count || firstWord < -1 ||
        firstWord >= count) {
        sgReadRefuse();
        return false;
    }
    // One slot more than needed, so an empty stack still asks for a nonzero size.
    auto** entries = static_cast<CameraFocusEntry**>(memAlloc(sizeof(CameraFocusEntry*) * size_t(count + 1), 0));
    int32_t made = 0;
    for (; made < count && !sgReadFailed(); ++made) {
        Camera camera = {};
        if (const uint8_t* data = sgChunkRead(SG_CAMERA_ENTRY, SG_CAMERA_BYTES, SG_CAMERA_BYTES, nullptr)) {
            SgCodec<Camera>::get(camera, data);
        }
        SelectionList* ships = sgSelectionReadAlloc();
        if (ships == nullptr) {
            break;
        }
        // The entry holds its own copy of the ships, so the list just read is released at once.
        entries[made] = camCmdEntryNew(&camera, ships);
        memRelease(ships);
    }
    // Both tests are needed: a break leaves made below count, while a failure during the last
    // round can still reach count.
    const bool loaded = !sgReadFailed() && made == count;
    if (loaded) {
        camCmdClose(context);
        *context = read;
        // The list record copied from the file does not link these entries, so it is emptied
        // before they are appended in file order, the order the positions refer to.
        listSetEmpty(&context->stack);
        for (int32_t i = 0; i < count; ++i) {
            listAppend(&context->stack, &entries[i]->node, entries[i]);
        }
        context->currentEntry = currentWord >= 0 ? entries[currentWord] : nullptr;
        context->firstEntry = firstWord >= 0 ? entries[firstWord] : nullptr;
    } else {
        // These entries are in no list yet, so camCmdClose would not find them; one release each
        // also frees the ships, which share the entry's block.
        for (int32_t i = 0; i < made; ++i) {
            memRelease(entries[i]);
        }
    }
    memRelease(entries);
    return loaded;
}

const char* camCmdSaveTablesCheck()
{
    const char* report = sgTableCoverage("camera", cameraFields, nullptr, 0);
    return report != nullptr ? report : sgTableCoverage("camera commands", contextFields, nullptr, 0);
}
