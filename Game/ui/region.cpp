// Region processor: the tree walk, event delivery, deferred deletion and the
// render list.
#include "ui/region.h"

#include <cstring>
#include <strings.h>

#include "core/calllog.h"
#include "core/debug.h"
#include "core/kbd.h"
#include "core/mem.h"
#include "core/task.h"
#include "ui/fe.h"
#include "ui/fib.h"
#include "ui/mouse.h"
#include "universe/demo.h"

// Each pass walks the region tree depth first, children before their parent and siblings from head
// to tail, so the head of a child list is the frontmost region and sees input first. On the way it
// sends mouse and key events to process callbacks, narrowing a mask so that regions further back
// miss what was already taken. Regions to redraw are queued in the same front-to-back walk, and
// the list is later drawn from its end so that nearer regions paint over farther ones. Deleting a
// region that is being walked only marks it; its parent's loop frees it afterwards.
void regionNoDraw(Region*)
{
}

uint32_t regionNoProcess(Region*, uintptr_t, uint32_t, uint32_t)
{
    return 0;
}

// Per program: the root and the processor's state, from start-up to shutdown.
Region regionRoot = {0, 0, 0, 0, regionNoDraw, regionNoProcess};
// Set when a region accepts a left press. While it is set, the walk gives mouse processing to that
// region alone.
Region* regionCaptured = nullptr;
Region* regionLastPressed = nullptr;
// Starts at 1 so that a new region, whose drawFrame is zeroed, counts as not yet queued.
uint32_t regionFrameCounter = 1;
// While nonzero, key combinations are ignored; regions with RS_KEY_CAPTURE still drain the key
// buffer.
int32_t regionKeyCatchersSuspended = 0;
int32_t regionRenderCount = 0;
int32_t regionRenderHighWater = 0;

// Per program: the render list (REGION_RENDER_LIST_SIZE entries) and its room.
static RegionRenderEntry* regionRenderList = nullptr;
static int32_t regionRenderCapacity = 0;
static struct {
    TaskHandle task = -1;
    int32_t started;
    int32_t dirtyOnly;       // the front end redraws only dirty regions this pass
} region;

// Mouse key codes of the keyboard state.
enum : int {
    KEY_MOUSE_LEFT = 1,
    KEY_MOUSE_RIGHT = 2,
    KEY_WHEEL_UP = 3,
    KEY_WHEEL_DOWN = 5,
    KEY_LEFT_DOUBLE = 6,
    KEY_RIGHT_DOUBLE = 7,
    KEY_MIDDLE_DOUBLE = 248,
};

static bool keyHeld(int key)
{
    return (kbdLatchedState[key] & KBD_DOWN) != 0;
}

// Unlike keyHeld, this stays true after the key is let go, until the press is consumed.
static bool keyPressPending(int key)
{
    return (kbdLatchedState[key] & KBD_PRESSED_MASK) != 0;
}

int regionInit()
{
    CALL_TRACE();
    regionRenderCapacity = REGION_RENDER_LIST_SIZE;
    regionRenderList = static_cast<RegionRenderEntry*>(
        memAlloc(sizeof(RegionRenderEntry) * size_t(regionRenderCapacity), MEM_FROM_TOP));
    regionRenderCount = 0;
    regionRoot = Region{0, 0, 0, 0, regionNoDraw, regionNoProcess};
    regionCaptured = nullptr;
    regionLastPressed = nullptr;
    regionKeyCatchersSuspended = 0;
    region.task = taskLaunch(regionProcessTask, 1.0f, TASK_EVERY_CALL);
    region.started = 1;
    // Returns 0 on success and 1 when the task could not be launched, which shows as a negative
    // handle.
    return region.task < 0 ? 1 : 0;
}

void regionExit()
{
    CALL_TRACE();
    // The loop relies on regionDelete unlinking the head child. A region still marked
    // RS_PROCESSING would only be flagged and stay linked, so shutdown must run outside the tree
    // walk. The render list is released later because regionDelete scans it.
    while (regionRoot.child != nullptr) {
        regionDelete(regionRoot.child);
    }
    if (region.task >= 0 && taskRecordGet(region.task) != nullptr) {
        taskRemove(region.task);
    }
    region.task = -1;
    memRelease(regionRenderList);
    regionRenderList = nullptr;
    regionRenderCapacity = 0;
    region.started = 0;
    regionRenderCount = 0;
}

// Appends r at the tail, behind its siblings: it is walked after them and drawn before them. The
// old links of r are overwritten, so it must already be unlinked.
static void regionLink(Region* r, Region* parent)
{
    r->parent = parent;
    r->next = nullptr;
    r->prev = nullptr;
    if (parent->child == nullptr) {
        parent->child = r;
        return;
    }
    Region* last = parent->child;
    while (last->next != nullptr) {
        last = last->next;
    }
    last->next = r;
    r->prev = last;
}

// A null parent means the root. The extraBytes follow the Region in the same allocation and are
// not cleared here. The right and bottom edges are exclusive: x = 10 and width = 5 give x1 = 15
// and cover columns 10 to 14.
Region* regionChildCreate(Region* parent, uintptr_t id, int32_t x, int32_t y, int32_t width, int32_t height,
                          size_t extraBytes, uint32_t filter)
{
    auto* r = static_cast<Region*>(memAlloc(sizeof(Region) + extraBytes, 0));
    std::memset(r, 0, sizeof(Region));
    r->x0 = x;
    r->y0 = y;
    r->x1 = x + width;
    r->y1 = y + height;
    r->draw = regionNoDraw;
    r->process = regionNoProcess;
    r->filter = filter;
    r->status = RS_DIRTY;
    r->id = id;
    listSetEmpty(&r->overlays);
    regionLink(r, parent != nullptr ? parent : &regionRoot);
    return r;
}

// Unused slots are zeroed. A count of 0 is allowed and gives a region whose key combination never
// matches; a count out of range ends the program.
int regionKeysSet(Region* r, int n, const uint8_t* keys)
{
    if (n < 0 || n > REGION_KEYS_MAX) {
        debugFatalExitf(__FILE__, __LINE__, "regionKeysSet: %d keys for region 0x%zx; at most %d", n,
                        size_t(r->id), REGION_KEYS_MAX);
    }
    r->nKeys = int16_t(n);
    for (int i = 0; i < REGION_KEYS_MAX; ++i) {
        r->keys[i] = i < n ? keys[i] : 0;
    }
    return n;
}

// The empty rectangle can never contain the cursor, so the region responds to keys only.
Region* regionKeyCatcherCreate(Region* parent, uintptr_t id, uint32_t filter, RegionProcessFn process, int nKeys,
                               const uint8_t* keys)
{
    Region* r = regionChildCreate(parent, id, 0, 0, 0, 0, 0, filter);
    r->process = process != nullptr ? process : regionNoProcess;
    regionKeysSet(r, nKeys, keys);
    return r;
}

RegionDrawFn regionDrawFnSet(Region* r, RegionDrawFn draw)
{
    const RegionDrawFn old = r->draw;
    // Null becomes the do-nothing function, so callers can invoke draw without a test, and
    // regionDrawQueue can recognise a region with nothing to draw.
    r->draw = draw != nullptr ? draw : regionNoDraw;
    return old;
}

RegionProcessFn regionProcessFnSet(Region* r, RegionProcessFn process)
{
    const RegionProcessFn old = r->process;
    r->process = process != nullptr ? process : regionNoProcess;
    return old;
}

uint32_t regionFilterSet(Region* r, uint32_t filter)
{
    const uint32_t old = r->filter;
    r->filter = filter;
    return old;
}

uintptr_t regionUserDataSet(Region* r, uintptr_t userData)
{
    const uintptr_t old = r->userData;
    r->userData = userData;
    return old;
}

// Detaches r together with its subtree and frees nothing. The mouse capture is dropped if r holds
// it, or the rest of the tree would stay shut out of mouse input.
Region* regionUnlink(Region* r)
{
    if (r->prev != nullptr) {
        r->prev->next = r->next;
    } else if (r->parent != nullptr && r->parent->child == r) {
        r->parent->child = r->next;
    }
    if (r->next != nullptr) {
        r->next->prev = r->prev;
    }
    r->parent = nullptr;
    r->prev = nullptr;
    r->next = nullptr;
    if (regionCaptured == r) {
        regionCaptured = nullptr;
    }
    return r;
}

void regionLinkLast(Region* r, Region* parent)
{
    regionLink(r, parent);
}

// A null newParent leaves r detached, and the caller then has to keep track of it.
void regionReparent(Region* r, Region* newParent)
{
    regionUnlink(r);
    if (newParent != nullptr) {
        regionLink(r, newParent);
    }
}

void regionTreeDirty(Region* r)
{
    r->status |= RS_DIRTY;
    for (Region* c = r->child; c != nullptr; c = c->next) {
        regionTreeDirty(c);
    }
}

// RS_DIRTY is cleared when a region's turn in the walk ends, but RS_REDRAW_TREE is tested when the
// turn begins. A refresh asked for from inside a region's own callback therefore still takes
// effect on the next pass, and covers children linked in the meantime.
void regionTreeRefresh(Region* r)
{
    r->status |= RS_REDRAW_TREE;
    for (Region* c = r->child; c != nullptr; c = c->next) {
        c->status |= RS_REDRAW_TREE;
    }
    regionTreeDirty(r);
}

// Every ancestor and every region behind an ancestor: the regions drawn
// beneath r.  With a rectangle, only those that overlap it.
static void regionBelowDirty(Region* r, const Region* overlap)
{
    for (Region* p = r->parent; p != nullptr; p = p->parent) {
        for (Region* q = p; q != nullptr; q = q->next) {
            // Edges are exclusive, so rectangles spanning 0 to 10 and 10 to 20 only touch and do
            // not count as overlapping.
            if (overlap == nullptr || (q->x0 < overlap->x1 && overlap->x0 < q->x1 && q->y0 < overlap->y1 &&
                                       overlap->y0 < q->y1)) {
                q->status |= RS_DIRTY;
            }
        }
    }
}

// Marks the ancestors of r and the siblings behind them; r and its own children are left as they
// are.
void regionChildrenDirty(Region* r)
{
    regionBelowDirty(r, nullptr);
}

void regionFiltersClear(Region* r)
{
    r->filter &= ~RPE_MASKABLE_BITS;
    for (Region* c = r->child; c != nullptr; c = c->next) {
        regionFiltersClear(c);
    }
}

// Searches the siblings of r, including r itself, not its children. The root and detached regions
// have no parent and give null.
Region* regionChildFindByProcess(Region* r, RegionProcessFn process)
{
    if (r->parent == nullptr) {
        return nullptr;
    }
    for (Region* c = r->parent->child; c != nullptr; c = c->next) {
        if (c->process == process) {
            return c;
        }
    }
    return nullptr;
}

// Depth first, ignoring case, and the first match wins. The starting region itself is not tested.
Region* regionFindByAtomName(Region* root, const char* name)
{
    for (Region* c = root->child; c != nullptr; c = c->next) {
        if (c->atom != nullptr && c->atom->name != nullptr && strcasecmp(c->atom->name, name) == 0) {
            return c;
        }
        if (Region* found = regionFindByAtomName(c, name)) {
            return found;
        }
    }
    return nullptr;
}

void regionDelete(Region* r)
{
    // The overlays go at once, even when the region itself has to wait.
    listFreeAllObjects(&r->overlays);
    if (region.dirtyOnly) {
        regionBelowDirty(r, r);
    }
    // The region is on the current walk path, so its callback or the loop over its children is
    // still using it. The flag stops further events, and the parent's loop calls regionDelete
    // again once RS_PROCESSING is cleared.
    if (r->status & RS_PROCESSING) {
        r->status |= RS_DELETE_PENDING;
        if (r->filter & RPE_KEY_BITS) {
            regionKeyCatchersSuspended = 0;
        }
        if (r->child != nullptr) {
            // When a child's callback deletes its parent, the remaining children are still walked
            // in this pass. Without their filter bits they receive no more maskable events.
            regionFiltersClear(r);
        }
        return;
    }
    while (r->child != nullptr) {
        regionDelete(r->child);
    }
    regionUnlink(r);
    if (regionLastPressed == r) {
        regionLastPressed = nullptr;
    }
    for (int32_t i = 0; i < regionRenderCount; ++i) {
        if (regionRenderList[i].region == r) {
            // The entry is neutralised instead of removed, which keeps the order and the indices.
            // Its region pointer is dangling from here on, so fn must be checked before region is
            // read.
            regionRenderList[i].fn = regionNoDraw;
        }
    }
    memRelease(r);
}

// Moves r to the front of its siblings, but behind the leading RS_KEEP_ON_TOP ones unless r has
// that flag too. With siblings A (kept on top), B, C, raising C gives A, C, B and returns B, the
// region it was placed before. If nothing moves, r is returned.
Region* regionRaise(Region* r)
{
    Region* parent = r->parent;
    if (parent == nullptr || parent->child == r) {
        return r;
    }
    Region* target = parent->child;
    if (!(r->status & RS_KEEP_ON_TOP)) {
        while (target->next != nullptr && (target->status & RS_KEEP_ON_TOP)) {
            target = target->next;
        }
    }
    if (target == r) {
        return r;
    }
    // This clears the links of r, hence the saved parent, and also releases the mouse capture if r
    // had it.
    regionUnlink(r);
    r->parent = parent;
    r->next = target;
    r->prev = target->prev;
    if (target->prev != nullptr) {
        target->prev->next = r;
    } else {
        parent->child = r;
    }
    target->prev = r;
    return target;
}

// Coordinates are absolute, not relative to the parent, so the whole subtree has to be shifted.
void regionMove(Region* r, int32_t dx, int32_t dy)
{
    for (Region* c = r->child; c != nullptr; c = c->next) {
        regionMove(c, dx, dy);
    }
    r->x0 += dx;
    r->x1 += dx;
    r->y0 += dy;
    r->y1 += dy;
    r->status |= RS_DIRTY;
}

// Returns 1 when the callback was run, whatever it answered, and 0 when the region is disabled,
// awaiting deletion, or the event is missing from its filter or the mask. Callers use this to
// decide whether a press was taken.
int regionEventSend(Region* r, uint32_t event, uint32_t data, const uint32_t* passMask)
{
    if (r->status & (RS_DISABLED | RS_DELETE_PENDING)) {
        return 0;
    }
    if ((r->filter & *passMask & event) == 0) {
        return 0;
    }
    // During the walk r is marked RS_PROCESSING, so it is still valid afterwards even if the
    // callback deletes it.
    const uint32_t result = r->process(r, r->id, event, data);
    if (result & REGION_RESULT_DIRTY) {
        r->status |= RS_DIRTY;
    }
    return 1;
}

void regionRenderListAdd(RegionDrawFn fn, Region* r)
{
    if (regionRenderCount >= regionRenderCapacity) {
        debugFatalExitf(__FILE__, __LINE__, "Tried to add render function 0x%zx for region 0x%zx.  All %d in use",
                        size_t(reinterpret_cast<uintptr_t>(fn)), size_t(reinterpret_cast<uintptr_t>(r)),
                        regionRenderCapacity);
    }
    regionRenderList[regionRenderCount].fn = fn;
    regionRenderList[regionRenderCount].region = r;
    ++regionRenderCount;
    if (regionRenderCount > regionRenderHighWater) {
        regionRenderHighWater = regionRenderCount;
    }
}

void regionDrawQueue(Region* r)
{
    // Queues a region at most once per frame, although both its own turn and a dirty ancestor may
    // ask for it.
    if (r->drawFrame < regionFrameCounter) {
        if (r->draw != regionNoDraw) {
            regionRenderListAdd(r->draw, r);
        }
        r->drawFrame = regionFrameCounter;
    }
}

int regionRenderListMeets(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    for (int32_t i = 0; i < regionRenderCount; ++i) {
        const Region* r = regionRenderList[i].region;
        // fn is tested first because the region of a neutralised entry may already be freed.
        if (regionRenderList[i].fn != regionNoDraw && r->x0 < x1 && x0 < r->x1 && r->y0 < y1 && y0 < r->y1) {
            return 1;
        }
    }
    return 0;
}

void regionRenderListDraw()
{
    for (int32_t i = regionRenderCount - 1; i >= 0; --i) {
        regionRenderList[i].fn(regionRenderList[i].region);
    }
    // Advancing the counter lets every region be queued again. The list itself is emptied at the
    // start of the next pass.
    ++regionFrameCounter;
}

static void regionSubtreeDrawQueue(Region* r)
{
    for (Region* c = r->child; c != nullptr; c = c->next) {
        regionDrawQueue(c);
        regionSubtreeDrawQueue(c);
    }
}

static void regionMouseProcess(Region* r, const uint32_t* passMask, uint32_t* result)
{
    const int32_t mx = mouseCursorX;
    const int32_t my = mouseCursorY;
    if (r->x0 <= mx && mx < r->x1 && r->y0 <= my && my < r->y1) {
        if (keyHeld(KEY_WHEEL_UP)) {
            // Called whether or not the region's filter accepts wheel events.
            kbdKeyUp(KEY_WHEEL_UP);
            regionEventSend(r, RPE_WHEEL_UP, 0, passMask);
        }
        if (keyHeld(KEY_WHEEL_DOWN)) {
            kbdKeyUp(KEY_WHEEL_DOWN);
            regionEventSend(r, RPE_WHEEL_DOWN, 0, passMask);
        }
        if ((r->filter & *passMask & RPE_LEFT_DOUBLE) && keyPressPending(KEY_LEFT_DOUBLE)) {
            // A double click counts only if this region also took the last left press. Otherwise
            // the press is consumed without an event.
            if (r == regionLastPressed) {
                regionEventSend(r, RPE_LEFT_DOUBLE, 0, passMask);
            } else {
                debugPrint("\nSecond of double click in new region");
            }
            kbdPressConsume(KEY_LEFT_DOUBLE);
            *result &= ~RPE_LEFT_DOUBLE;
        }
        if ((r->filter & *passMask & RPE_RIGHT_DOUBLE) && keyPressPending(KEY_RIGHT_DOUBLE)) {
            regionEventSend(r, RPE_RIGHT_DOUBLE, 0, passMask);
            kbdPressConsume(KEY_RIGHT_DOUBLE);
            *result &= ~RPE_RIGHT_DOUBLE;
        }
        if ((r->filter & *passMask & RPE_MIDDLE_DOUBLE) && keyPressPending(KEY_MIDDLE_DOUBLE)) {
            regionEventSend(r, RPE_MIDDLE_DOUBLE, 0, passMask);
            kbdPressConsume(KEY_MIDDLE_DOUBLE);
            *result &= ~RPE_MIDDLE_DOUBLE;
        }
        // On the pass in which the cursor enters, only the enter events are sent; button presses
        // are looked at from the next pass on.
        if (r->status & RS_MOUSE_INSIDE) {
            if (keyHeld(KEY_MOUSE_LEFT)) {
                if (!(r->status & RS_LEFT_PRESSED)) {
                    // Only a delivered press sets the pressed flag and the capture. The button
                    // bits are removed from the result either way, so a region that ignores the
                    // click still shields those behind it.
                    if (regionEventSend(r, RPE_LEFT_DOWN, 0, passMask)) {
                        r->status |= RS_LEFT_PRESSED;
                        regionCaptured = r;
                        regionLastPressed = r;
                    }
                    *result &= ~RPE_BUTTON_BITS;
                } else {
                    regionEventSend(r, RPE_LEFT_HELD, 0, passMask);
                }
            } else if (r->status & RS_LEFT_PRESSED) {
                regionEventSend(r, RPE_LEFT_UP, 0, passMask);
                regionCaptured = nullptr;
                r->status &= ~RS_LEFT_PRESSED;
                *result &= ~RPE_BUTTON_BITS;
            }
            if (keyHeld(KEY_MOUSE_RIGHT)) {
                if (!(r->status & RS_RIGHT_PRESSED)) {
                    if (regionEventSend(r, RPE_RIGHT_DOWN, 0, passMask)) {
                        r->status |= RS_RIGHT_PRESSED;
                    }
                    *result &= ~RPE_BUTTON_BITS;
                } else {
                    regionEventSend(r, RPE_RIGHT_HELD, 0, passMask);
                }
            } else if (r->status & RS_RIGHT_PRESSED) {
                regionEventSend(r, RPE_RIGHT_UP, 0, passMask);
                r->status &= ~RS_RIGHT_PRESSED;
                *result &= ~RPE_BUTTON_BITS;
            }
        } else {
            // RS_LEFT_PRESSED survives leaving the region while the button stays down, so dragging
            // back in resumes the press and the capture.
            if (r->status & RS_LEFT_PRESSED) {
                regionEventSend(r, RPE_ENTER_LEFT_HELD, 0, passMask);
                regionCaptured = r;
                regionLastPressed = r;
            }
            if (r->status & RS_RIGHT_PRESSED) {
                regionEventSend(r, RPE_ENTER_RIGHT_HELD, 0, passMask);
            }
            regionEventSend(r, RPE_ENTER, 0, passMask);
            r->status |= RS_MOUSE_INSIDE;
        }
        return;
    }
    if (r->status & RS_MOUSE_INSIDE) {
        r->status &= ~RS_MOUSE_INSIDE;
        if (r->status & RS_LEFT_PRESSED) {
            regionEventSend(r, RPE_EXIT_LEFT_HELD, 0, passMask);
        }
        if (r->status & RS_RIGHT_PRESSED) {
            regionEventSend(r, RPE_EXIT_RIGHT_HELD, 0, passMask);
        }
        regionEventSend(r, RPE_EXIT, 0, passMask);
    }
    // A release outside the region sends no RPE_LEFT_UP; the press is just forgotten and the
    // region redrawn. Clearing the capture cannot rob another region, since the walk comes here
    // only when r holds it or nobody does.
    if (!keyHeld(KEY_MOUSE_LEFT)) {
        if (r->status & RS_LEFT_PRESSED) {
            r->status |= RS_DIRTY;
        }
        r->status &= ~RS_LEFT_PRESSED;
        regionCaptured = nullptr;
    }
}

static bool regionKeysAll(const Region* r, bool (*test)(int))
{
    // Without this, an empty key set would match on every pass.
    if (r->nKeys <= 0) {
        return false;
    }
    for (int i = 0; i < r->nKeys; ++i) {
        if (!test(r->keys[i])) {
            return false;
        }
    }
    return true;
}

static void regionKeysConsume(const Region* r)
{
    for (int i = 0; i < r->nKeys; ++i) {
        kbdPressConsume(r->keys[i]);
    }
}

static void regionKeyProcess(Region* r, const uint32_t* passMask)
{
    if (r->status & RS_KEY_CAPTURE) {
        int shift = 0;
        // Empties the whole buffer, even if the region's filter then refuses the events. Code 0
        // marks the end.
        for (int key = kbdBufferPop(&shift); key != 0; key = kbdBufferPop(&shift)) {
            regionEventSend(r, RPE_KEY_DOWN, uint32_t(key) | (shift ? REGION_KEY_SHIFT : 0), passMask);
        }
        return;
    }
    if (!(r->filter & RPE_KEY_BITS) || regionKeyCatchersSuspended) {
        return;
    }
    // The combination is already down. It remains so while all its keys are held, and letting go
    // of a single one ends it with RPE_KEY_UP.
    if (r->status & RS_KEYS_DOWN) {
        if (regionKeysAll(r, keyHeld)) {
            if (r->filter & *passMask & RPE_KEY_HELD) {
                regionEventSend(r, RPE_KEY_HELD, 0, passMask);
            } else if ((r->filter & *passMask & RPE_KEY_REPRESS) && regionKeysAll(r, keyPressPending)) {
                regionKeysConsume(r);
                regionEventSend(r, RPE_KEY_REPRESS, 0, passMask);
            }
        } else {
            regionEventSend(r, RPE_KEY_UP, 0, passMask);
            r->status &= ~RS_KEYS_DOWN;
        }
        return;
    }
    if (regionKeysAll(r, keyPressPending)) {
        // Presses are consumed only after delivery, so a region that is masked out leaves them
        // pending for others.
        if (regionEventSend(r, RPE_KEY_DOWN, 0, passMask)) {
            regionKeysConsume(r);
            r->status |= RS_KEYS_DOWN;
        }
    } else {
        r->status &= ~RS_KEYS_DOWN;
    }
}

// Takes the mask left over by the regions walked before r and returns the one for those walked
// after it.
static uint32_t regionProcessTree(Region* r, uint32_t passMask)
{
    r->status |= RS_PROCESSING;
    if (r->status & RS_REDRAW_TREE) {
        regionTreeDirty(r);
        r->status &= ~RS_REDRAW_TREE;
    }
    for (Region* c = r->child; c != nullptr;) {
        passMask = regionProcessTree(c, passMask);
        // Read after the recursion, because callbacks may have relinked siblings, and before
        // regionDelete, which unlinks and frees c.
        Region* next = c->next;
        if (c->status & RS_DELETE_PENDING) {
            regionDelete(c);
        }
        c = next;
    }
    // The children have already been walked with the fuller mask. From here the maskable events
    // are blocked for r itself and for everything walked after it.
    if ((r->filter & RPF_MODAL) && (passMask & RPF_MODAL)) {
        passMask &= ~RPE_MASKABLE_BITS;
    }
    // Changes go into a separate copy, so an event that r takes is hidden from later regions while
    // r still sees its own full mask, including in the key step below.
    uint32_t result = passMask;
    if ((regionCaptured == nullptr || regionCaptured == r) && (r->filter & RPE_MOUSE_BITS)) {
        regionMouseProcess(r, &passMask, &result);
    }
    regionKeyProcess(r, &passMask);

    // Must be cleared before returning, or the parent's regionDelete would only mark the region
    // again.
    r->status &= ~RS_PROCESSING;
    // Without dirty-only redraw every walked region is queued on each pass.
    if (!region.dirtyOnly || (r->filter & RPF_ALWAYS_REDRAW)) {
        r->status |= RS_DIRTY;
    }
    if (r->status & RS_DIRTY) {
        if (region.dirtyOnly) {
            // Drawing r paints over its descendants, so clean ones are queued as well.
            regionSubtreeDrawQueue(r);
        }
        regionDrawQueue(r);
        r->status &= ~RS_DIRTY;
    }
    return result;
}

void regionProcessPass(Region* root)
{
    mousePositionPoll();
    regionRenderCount = 0;
    if (demoRecording) {
        // Recording takes precedence over playback. The latched state is refreshed before the
        // frame is captured, and the walk then reads that same state.
        std::memcpy(kbdLatchedState, kbdLiveState, sizeof kbdLatchedState);
        demoCaptureFrame();
    } else if (demoPlayback) {
        demoReplayFrame();
    }
    region.dirtyOnly = feRedrawDirtyOnly();
    regionProcessTree(root, 0xFFFFFFFFu);
}

// Neither polls the mouse nor resets the render list, so what it queues is added to the entries
// already there.
void regionSubtreeProcess(Region* r)
{
    region.dirtyOnly = feRedrawDirtyOnly();
    regionProcessTree(r, 0xFFFFFFFFu);
}

void regionProcessTask()
{
    for (;;) {
        // Yields before the first pass, so the first run of the task processes nothing.
        taskYield();
        regionProcessPass();
    }
}
