// Draw list and visibility.
#include "universe/univdraw.h"

#include "core/list.h"
#include "core/mem.h"
#include "core/tweakfiles.h"
#include "render/camera.h"
#include "universe/otherstatics.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univtick.h"

// Filters the universe's objects by their squared distance from the camera's look-at point, and
// stores in each accepted object its vector and squared distance to the eye, which serves as the
// sort key. A rebuild sorts the draw list far to near by that key, and the insert functions use
// the same key to place single objects between rebuilds. The draw list and the near-minor list
// link an object through the same drawNode, so it can stand in just one of them at a time. Hiding
// sets SOF_Hidden and unlinks the object, while unhiding only clears the flag, so the object comes
// back at a later rebuild.
static constexpr int UNIV_CLASS_COUNT = 9;

// Per program: squared visibility limits by ship class, filled on the first rebuild.
static float univRenderLimitByClass[UNIV_CLASS_COUNT];
static bool univRenderLimitsFilled = false;

// The order of the values must follow the shipclass numbers, because univIsListed uses shipclass
// as the index. They are copied once, so a limit changed after the first rebuild does not reach
// this table.
static void univRenderLimitsFill()
{
    const float limits[UNIV_CLASS_COUNT] = {
        RENDER_LIMIT_MOTHERSHIP, RENDER_LIMIT_HEAVYCRUISER, RENDER_LIMIT_CARRIER,
        RENDER_LIMIT_DESTROYER,  RENDER_LIMIT_FRIGATE,      RENDER_LIMIT_CORVETTE,
        RENDER_LIMIT_FIGHTER,    RENDER_LIMIT_RESOURCE,     RENDER_LIMIT_NONCOMBAT,
    };
    for (int index = 0; index < UNIV_CLASS_COUNT; ++index) {
        univRenderLimitByClass[index] = limits[index];
    }
    univRenderLimitsFilled = true;
}

static void univCameraDistanceSet(UnivObject* object, const Vector3* eye)
{
    object->toCamera = {eye->x - object->position.x, eye->y - object->position.y, eye->z - object->position.z};
    object->cameraDistSq = vecDot(&object->toCamera, &object->toCamera);
}

// The parameter d is a squared distance, so the limits are squared too: a limit of 100000000 lists
// an object nearer than 10000 units.
static bool univIsListed(const UnivObject* object, float d)
{
    // This test comes before the hidden test, so an object with SOF_AlwaysSortFront is listed at
    // any distance, even when it is hidden.
    if (object->flags & SOF_AlwaysSortFront) {
        return true;
    }
    if (object->flags & SOF_Hidden) {
        return false;
    }
    const bool big = (object->flags & SOF_BigShip) != 0;
    if (object->objtype == OBJ_ShipType) {
        const auto* statics = static_cast<const ShipStatics*>(object->statics);
        // Zero means the type has no limit of its own, and the limit of its class decides instead.
        if (statics->renderlistLimit != 0.0f) {
            return d < statics->renderlistLimit;
        }
        const int32_t shipClass = statics->shipclass;
        // The range test guards the table index; a class outside 0 to 8 gets the general viewable
        // distance.
        const float limit = (shipClass >= 0 && shipClass < UNIV_CLASS_COUNT) ? univRenderLimitByClass[shipClass]
                                                                              : RENDER_VIEWABLE_DISTANCE_SQR;
        return d < limit;
    }
    if (object->objtype == OBJ_DerelictType) {
        const auto* statics = static_cast<const DerelictStatics*>(object->statics);
        if (statics->renderlistLimit != 0.0f) {
            return d < statics->renderlistLimit;
        }
    }
    // Reached by everything that is not a ship, except derelicts with a limit of their own;
    // SOF_BigShip matters just here.
    return d < (big ? RENDER_MAXVIEWABLE_DISTANCE_SQR : RENDER_VIEWABLE_DISTANCE_SQR);
}

void univDrawListRebuild()
{
    const Camera* camera = camCurrent;
    if (camera == nullptr) {
        return;
    }
    if (!univRenderLimitsFilled) {
        univRenderLimitsFill();
    }
    listDetachAll(&universe.drawList);
    // Objects other than ships that carry SOF_SortByOwnDistance are sorted apart and appended
    // behind the rest, even where they are farther away. Keys 900 and 400 in the main list with
    // 1600 and 100 here end up as 900, 400, 1600, 100.
    LinkedList ownDistance;
    listSetEmpty(&ownDistance);
    for (ListNode* node = universe.allObjects.head; node != nullptr; node = node->next) {
        auto* object = static_cast<UnivObject*>(node->object);
        // Visibility is measured from the look-at point, but the sort key set below is measured
        // from the eye.
        const float d = vecDistanceSquared(camera->lookatpoint, object->position);
        if (!univIsListed(object, d)) {
            continue;
        }
        univCameraDistanceSet(object, &camera->eyeposition);
        if (object->objtype != OBJ_ShipType && (object->flags & SOF_SortByOwnDistance)) {
            listAppend(&ownDistance, &object->drawNode, object);
        } else {
            listAppend(&universe.drawList, &object->drawNode, object);
        }
    }
    listSortFarToNear(&universe.drawList);
    if (ownDistance.count != 0) {
        listSortFarToNear(&ownDistance);
        while (ownDistance.head != nullptr) {
            ListNode* node = ownDistance.head;
            // A node leaves one list before it joins the other. Its object pointer is read after
            // the unlink, so listNodeUnlink has to leave that field alone.
            listNodeUnlink(node);
            listAppend(&universe.drawList, node, node->object);
        }
    }
}

void univNearMinorListRebuild()
{
    const Camera* camera = camCurrent;
    if (camera == nullptr) {
        return;
    }
    // This list keeps the order of the minor-objects list and is not sorted.
    listDetachAll(&universe.nearMinorList);
    for (ListNode* node = universe.minorObjects.head; node != nullptr; node = node->next) {
        auto* object = static_cast<UnivObject*>(node->object);
        if (object->flags & SOF_Hidden) {
            continue;
        }
        if (vecDistanceSquared(camera->lookatpoint, object->position) < RENDER_VIEWABLE_DISTANCE_SQR) {
            univCameraDistanceSet(object, &camera->eyeposition);
            listAppend(&universe.nearMinorList, &object->drawNode, object);
        }
    }
}

static float univDrawDistance(const void* object)
{
    return static_cast<const UnivObject*>(object)->cameraDistSq;
}

void univDrawDistanceRegister()
{
    listDistanceReaderSet(univDrawDistance);
}

bool univIsDrawListMember(const UnivObject* object)
{
    // True for the near-minor list as well, since that list links objects through the same node.
    return object->drawNode.list != nullptr;
}

void univDrawListUnlink(UnivObject* object)
{
    if (univIsDrawListMember(object)) {
        listNodeDetach(&object->drawNode);
    }
}

void univDrawListInsertByDistance(UnivObject* object)
{
    if (object->flags & SOF_Hidden) {
        return;
    }
    univCameraDistanceSet(object, &univCamera.eyeposition);
    LinkedList* list = &universe.drawList;
    if (object->flags & SOF_SortByOwnDistance) {
        for (ListNode* node = list->tail; node != nullptr; node = node->prev) {
            // Searching from the tail stops at the last node that is farther away, so the object
            // lands in front of its equals. In 900, 400, 400, 100 a new 400 goes right after the
            // 900.
            if (static_cast<UnivObject*>(node->object)->cameraDistSq > object->cameraDistSq) {
                listInsertAfter(node, &object->drawNode, object);
                return;
            }
        }
    } else {
        for (ListNode* node = list->head; node != nullptr; node = node->next) {
            // Searching from the head stops at the first nearer node, so the object lands behind
            // its equals: in 900, 400, 400, 100 a new 400 goes right before the 100.
            if (static_cast<UnivObject*>(node->object)->cameraDistSq < object->cameraDistSq) {
                listInsertBefore(node, &object->drawNode, object);
                return;
            }
        }
    }
    listAppend(list, &object->drawNode, object);
}

void univDrawListInsertBeside(UnivObject* object, UnivObject* neighbour)
{
    // Being linked is not enough for the neighbour: it must be in the draw list itself, not in the
    // near-minor list.
    if (neighbour->drawNode.list != &universe.drawList || (object->flags & SOF_Hidden)) {
        return;
    }
    if (object->flags & SOF_SortByOwnDistance) {
        univDrawListInsertByDistance(object);
        return;
    }
    // Taking over the neighbour's key keeps the list sorted although the object's own position is
    // not looked at.
    object->cameraDistSq = neighbour->cameraDistSq;
    object->toCamera = neighbour->toCamera;
    listInsertAfter(&neighbour->drawNode, &object->drawNode, object);
}

void univUnlinkEffectObject(UnivObject* object)
{
    // Both nodes lie inside the object's memory, so they must leave their lists before that memory
    // is released.
    univDrawListUnlink(object);
    listNodeUnlink(&object->allNode);
    memRelease(object);
}

void univWorldRenderAdd(UnivObject* object)
{
    // The loop variable is a reference to the slot, so the assignment writes into the array
    // itself.
    for (UnivObject*& slot : universe.worldRender) {
        if (slot == nullptr) {
            slot = object;
            return;
        }
    }
}

void univWorldRenderRemove(UnivObject* object)
{
    constexpr int slots = 3;
    for (int index = 0; index < slots; ++index) {
        if (universe.worldRender[index] != object) {
            continue;
        }
        universe.worldRender[index] = nullptr;
        // With slots holding 10, 20 and 30, removing 10 moves 30 to the front and leaves 30, 20,
        // empty.
        for (int last = slots - 1; last > index; --last) {
            if (universe.worldRender[last] != nullptr) {
                universe.worldRender[index] = universe.worldRender[last];
                universe.worldRender[last] = nullptr;
                break;
            }
        }
        return;
    }
}

void univHideObject(UnivObject* object)
{
    univDrawListUnlink(object);
    object->flags |= SOF_Hidden;
}

static bool univHideAllKind(uint32_t objtype)
{
    return objtype == OBJ_ShipType || objtype == OBJ_BulletType || objtype == OBJ_DerelictType ||
           objtype == OBJ_EffectType || objtype == OBJ_MissileType;
}

void univHideAllObjects()
{
    for (ListNode* node = universe.allObjects.head; node != nullptr; node = node->next) {
        auto* object = static_cast<UnivObject*>(node->object);
        if ((object->flags & SOF_Hide) || !univHideAllKind(object->objtype)) {
            continue;
        }
        // The mark tells univUnhideAllObjects to leave this object hidden. Each hide needs its
        // unhide before the next hide, or the second pass would mark the objects that the first
        // one hid.
        if (object->flags & SOF_Hidden) {
            object->flags |= SOF_HiddenBeforeHideAll;
        } else {
            univHideObject(object);
        }
    }
}

void univUnhideAllObjects()
{
    for (ListNode* node = universe.allObjects.head; node != nullptr; node = node->next) {
        auto* object = static_cast<UnivObject*>(node->object);
        if (object->flags & SOF_HiddenBeforeHideAll) {
            object->flags &= ~SOF_HiddenBeforeHideAll;
        } else {
            // Clears the flag whatever the object's kind is, and leaves the draw list as it
            // stands.
            object->flags &= ~SOF_Hidden;
        }
    }
}
