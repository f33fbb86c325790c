/*
 * Builds small hand-placed scenes and checks which objects end up on the universe's draw lists, in
 * what order, and how hiding, unlinking and the world-render slots change that. The fixture's
 * builders append objects to a universe list; a rebuild then sorts them into a draw list, or a
 * direct insertion call places a single one. Results are read from the list itself or from an
 * object's membership. Scenes share the global universe and camera pointers, so set-up resets
 * them, and an object built after a rebuild stays unlisted until it is inserted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "core/mem.h"
#include "render/camera.h"
#include "universe/otherstatics.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdraw.h"
#include "universe/univtick.h"

namespace {

// Hand-made objects on the x axis in an empty universe; the camera looks at
// the origin from (0, 0, 100).
class DrawList : public ::testing::Test {
protected:
    Camera camera{};
    // These vectors own the objects, while the universe lists hold raw pointers into them. Holding
    // each through unique_ptr keeps its address fixed when a vector grows, so pointers returned by
    // the builders stay valid.
    std::vector<std::unique_ptr<Ship>> ships;
    std::vector<std::unique_ptr<Derelict>> derelicts;
    std::vector<std::unique_ptr<ResourceObject>> resources;
    std::vector<std::unique_ptr<ShipStatics>> shipStatics;
    std::vector<std::unique_ptr<DerelictStatics>> derelictStaticsOwned;

    void SetUp() override
    {
        univIdTablesInit();
        univStateInit();
        camSetup(&camera, 100.0f);
        camera.eyeposition = {0.0f, 0.0f, 100.0f};
        // camCurrent points at the fixture's member but univCamera receives a copy, so the eye
        // position has to be set before this step.
        camCurrent = &camera;
        univCamera = camera;
        // An entry left from an earlier test would push the first added object out of slot 0,
        // where the slot test expects it.
        for (UnivObject*& slot : universe.worldRender) {
            slot = nullptr;
        }
    }
    void TearDown() override
    {
        // The camera dies with the fixture, so the global pointer must not outlive it.
        camCurrent = nullptr;
        univIdTablesFree();
    }

    // Takes the squared distance from the origin and stores its root as x: 0.9e8 becomes about
    // 9487. Seen from the eye, the squared distance is larger by 100 * 100. Flags are ORed in, so
    // the object's flags must already hold a defined value.
    void place(UnivObject* object, float distanceSquared, uint32_t flags)
    {
        object->position = {std::sqrt(distanceSquared), 0.0f, 0.0f};
        object->flags |= flags;
        listAppend(&universe.allObjects, &object->allNode, object);
    }
    // Gives every ship its own statics, so a renderlistLimit affects that ship alone. The limit is
    // in squared units, and the cases below show a nonzero one overriding the class limit both
    // ways. At 0 the class limit decides.
    Ship* ship(int32_t shipClass, float distanceSquared, float renderlistLimit = 0.0f, uint32_t flags = 0)
    {
        shipStatics.push_back(std::make_unique<ShipStatics>());
        shipStatics.back()->shipclass = shipClass;
        shipStatics.back()->renderlistLimit = renderlistLimit;
        ships.push_back(std::make_unique<Ship>());
        Ship* object = ships.back().get();
        object->objtype = OBJ_ShipType;
        object->statics = shipStatics.back().get();
        place(object, distanceSquared, flags);
        return object;
    }
    Derelict* derelict(float distanceSquared, float renderlistLimit = 0.0f, uint32_t flags = 0)
    {
        derelictStaticsOwned.push_back(std::make_unique<DerelictStatics>());
        derelictStaticsOwned.back()->renderlistLimit = renderlistLimit;
        derelicts.push_back(std::make_unique<Derelict>());
        Derelict* object = derelicts.back().get();
        object->objtype = OBJ_DerelictType;
        object->statics = derelictStaticsOwned.back().get();
        place(object, distanceSquared, flags);
        return object;
    }
    // Links the object itself instead of calling place(), because a minor asteroid belongs on
    // minorObjects and not on allObjects.
    ResourceObject* asteroid(float distanceSquared, uint32_t flags = 0, bool minor = false)
    {
        resources.push_back(std::make_unique<ResourceObject>());
        ResourceObject* object = resources.back().get();
        object->objtype = OBJ_AsteroidType;
        object->position = {std::sqrt(distanceSquared), 0.0f, 0.0f};
        object->flags = flags;
        listAppend(minor ? &universe.minorObjects : &universe.allObjects, &object->allNode, object);
        return object;
    }
    std::vector<UnivObject*> drawList() const
    {
        std::vector<UnivObject*> objects;
        for (ListNode* node = universe.drawList.head; node != nullptr; node = node->next) {
            objects.push_back(static_cast<UnivObject*>(node->object));
        }
        return objects;
    }
};

} // namespace

TEST_F(DrawList, VisibilityByClassKindAndFlags)
{
    struct Case {
        const char* what;
        UnivObject* object;
        bool listed;
    };
    // The builders run while this array is initialised, so every object exists before the single
    // rebuild. The eye's height adds only 1.0e4 to the squared distances, little beside the 0.9e8
    // and 1.1e8 that bracket the fighter limit. The last case shows SOF_AlwaysSortFront overriding
    // both SOF_Hidden and a huge distance.
    const Case cases[] = {
        {"fighter inside its class limit", ship(CLASS_Fighter, 0.9e8f), true},
        {"fighter beyond its class limit", ship(CLASS_Fighter, 1.1e8f), false},
        {"mothership farther out", ship(CLASS_Mothership, 3.0e8f), true},
        {"ship beyond its own limit", ship(CLASS_Mothership, 2.0e6f, 1.0e6f), false},
        {"ship inside its own limit", ship(CLASS_Fighter, 2.0e8f, 3.0e8f), true},
        {"normal derelict", derelict(2.0e8f), false},
        {"very big derelict", derelict(2.0e8f, 0.0f, SOF_BigShip), true},
        {"derelict inside its own limit", derelict(4.5e8f, 5.0e8f), true},
        {"asteroid", asteroid(0.5e8f), true},
        {"very big asteroid", asteroid(3.0e8f, SOF_BigShip), true},
        {"hidden asteroid", asteroid(0.0f, SOF_Hidden), false},
        {"hidden but always listed", asteroid(1.0e12f, SOF_Hidden | SOF_AlwaysSortFront), true},
    };
    univDrawListRebuild();
    for (const Case& c : cases) {
        EXPECT_EQ(c.listed, univIsDrawListMember(c.object)) << c.what;
    }
}

TEST_F(DrawList, SortedFarToNearWithOwnDistanceObjectsLast)
{
    UnivObject* near = asteroid(10.0f);
    UnivObject* far = asteroid(1000.0f);
    UnivObject* ownFar = asteroid(5000.0f, SOF_SortByOwnDistance);
    UnivObject* ownNear = asteroid(20.0f, SOF_SortByOwnDistance);
    UnivObject* ownShip = ship(CLASS_Fighter, 3000.0f, 0.0f, SOF_SortByOwnDistance);
    UnivObject* middle = asteroid(500.0f);
    univDrawListRebuild();
    // Plain objects come first, far to near, and the flagged asteroids follow in their own
    // far-to-near run: 3000, 1000, 500, 10, then 5000, 20. The ship carries the same flag but
    // still sorts among the plain objects.
    const std::vector<UnivObject*> expected = {ownShip, far, middle, near, ownFar, ownNear};
    EXPECT_EQ(expected, drawList());
    // The sort key is the squared distance from the eye.
    EXPECT_FLOAT_EQ(10.0f + 100.0f * 100.0f, near->cameraDistSq);
    // The vector runs from object to eye, so z is 100 - 0 and positive.
    EXPECT_FLOAT_EQ(100.0f, near->toCamera.z);
}

TEST_F(DrawList, NothingWithoutACamera)
{
    UnivObject* object = asteroid(10.0f);
    // Both rebuilds must cope with a null camera; at this distance the asteroid would otherwise be
    // listed.
    camCurrent = nullptr;
    univDrawListRebuild();
    univNearMinorListRebuild();
    EXPECT_FALSE(univIsDrawListMember(object));
}

TEST_F(DrawList, InsertionAtAnEqualDistance)
{
    UnivObject* far = asteroid(9.0e6f);
    UnivObject* existing = asteroid(400.0f);
    univDrawListRebuild();
    UnivObject* normal = asteroid(400.0f);
    // On a tie a plain object goes behind the one already listed.
    univDrawListInsertByDistance(normal);
    EXPECT_EQ((std::vector<UnivObject*>{far, existing, normal}), drawList());
    univDrawListUnlink(normal);
    // On the same tie a flagged object goes in front instead. The plain one was unlinked first, so
    // only one listed object has this distance.
    UnivObject* own = asteroid(400.0f, SOF_SortByOwnDistance);
    univDrawListInsertByDistance(own);
    EXPECT_EQ((std::vector<UnivObject*>{far, own, existing}), drawList());
    UnivObject* hidden = asteroid(1.0f, SOF_Hidden);
    univDrawListInsertByDistance(hidden);
    EXPECT_FALSE(univIsDrawListMember(hidden));
}

TEST_F(DrawList, InsertBesideTakesTheNeighboursPlaceAndDistance)
{
    UnivObject* far = asteroid(9.0e6f);
    UnivObject* neighbour = asteroid(4.0e6f);
    UnivObject* near = asteroid(1.0f);
    univDrawListRebuild();
    // At the origin its own squared distance would be 10000, nearer than the last asteroid's
    // 10001, so sorting by distance would put it at the end. Landing before that asteroid shows
    // the neighbour decides the place.
    UnivObject* bullet = asteroid(0.0f);
    univDrawListInsertBeside(bullet, neighbour);
    EXPECT_EQ((std::vector<UnivObject*>{far, neighbour, bullet, near}), drawList());
    EXPECT_EQ(neighbour->cameraDistSq, bullet->cameraDistSq);
    UnivObject* outside = asteroid(0.0f);
    univDrawListUnlink(neighbour);
    // An unlinked neighbour has no place to lend, so the new object stays unlisted.
    univDrawListInsertBeside(outside, neighbour);
    EXPECT_FALSE(univIsDrawListMember(outside));
}

TEST_F(DrawList, NearMinorListHoldsTheVisibleSmallAsteroids)
{
    UnivObject* close = asteroid(100.0f, 0, true);
    UnivObject* away = asteroid(2.0e8f, 0, true);
    UnivObject* hidden = asteroid(100.0f, SOF_Hidden, true);
    univNearMinorListRebuild();
    // The node's list pointer tells the near minor list from the main draw list, which plain
    // membership might not.
    EXPECT_EQ(&universe.nearMinorList, close->drawNode.list);
    EXPECT_FALSE(univIsDrawListMember(away));
    EXPECT_FALSE(univIsDrawListMember(hidden));
    EXPECT_EQ(1u, universe.nearMinorList.count);
}

TEST_F(DrawList, WorldRenderSlotsStayAtTheFront)
{
    UnivObject* objects[4] = {asteroid(1.0f), asteroid(2.0f), asteroid(3.0f), asteroid(4.0f)};
    // There are three slots, so the fourth object finds none free and is not stored.
    for (UnivObject* object : objects) {
        univWorldRenderAdd(object);
    }
    EXPECT_EQ(objects[0], universe.worldRender[0]);
    EXPECT_EQ(objects[2], universe.worldRender[2]);
    // The last filled slot moves into the gap: 0, 1, 2 becomes 2, 1, empty. Filled slots stay
    // contiguous but lose their order.
    univWorldRenderRemove(objects[0]);
    EXPECT_EQ(objects[2], universe.worldRender[0]);
    EXPECT_EQ(objects[1], universe.worldRender[1]);
    EXPECT_EQ(nullptr, universe.worldRender[2]);
    univWorldRenderRemove(objects[3]); // never had a slot
    EXPECT_EQ(objects[1], universe.worldRender[1]);
}

TEST_F(DrawList, HideAllThenUnhideAllKeepsTheHiddenHidden)
{
    Ship* shown = ship(CLASS_Fighter, 10.0f);
    Ship* hiddenBefore = ship(CLASS_Fighter, 10.0f, 0.0f, SOF_Hidden);
    // SOF_Hide is a different flag from SOF_Hidden: here it exempts the ship from hide-all.
    Ship* exempt = ship(CLASS_Fighter, 10.0f, 0.0f, SOF_Hide);
    Derelict* wreck = derelict(10.0f);
    ResourceObject* rock = asteroid(10.0f);
    univDrawListRebuild();
    // Hiding takes effect on the draw list at once, without a rebuild. It covers ships and
    // derelicts but leaves asteroids alone.
    univHideAllObjects();
    EXPECT_NE(0u, shown->flags & SOF_Hidden);
    EXPECT_FALSE(univIsDrawListMember(shown));
    EXPECT_NE(0u, wreck->flags & SOF_Hidden);
    EXPECT_EQ(0u, exempt->flags & SOF_Hidden);
    EXPECT_EQ(0u, rock->flags & SOF_Hidden);
    EXPECT_TRUE(univIsDrawListMember(rock));
    univUnhideAllObjects();
    EXPECT_EQ(0u, shown->flags & SOF_Hidden);
    EXPECT_EQ(0u, wreck->flags & SOF_Hidden);
    EXPECT_NE(0u, hiddenBefore->flags & SOF_Hidden);
    EXPECT_EQ(0u, hiddenBefore->flags & SOF_HiddenBeforeHideAll);
    univDrawListRebuild();
    EXPECT_TRUE(univIsDrawListMember(shown));
    EXPECT_FALSE(univIsDrawListMember(hiddenBefore));
}

TEST_F(DrawList, AnEffectObjectRemovedOutrightLeavesBothListsAndIsFreed)
{
    UnivObject* kept = asteroid(10.0f);
    // Allocated with memAlloc and kept out of the owning vectors because the unlink call frees it.
    // It is zeroed because place() ORs into the flags and the list nodes must start out empty.
    auto* effect = static_cast<UnivObject*>(memAlloc(sizeof(UnivObject), 0));
    std::memset(static_cast<void*>(effect), 0, sizeof *effect);
    effect->objtype = OBJ_EffectType;
    place(effect, 20.0f, 0);
    univDrawListRebuild();
    ASSERT_TRUE(univIsDrawListMember(effect));
    // The pointer dangles after this call, so the checks below look only at the lists and the
    // heap.
    univUnlinkEffectObject(effect);
    EXPECT_EQ(1u, universe.allObjects.count);
    EXPECT_EQ((std::vector<UnivObject*>{kept}), drawList());
    EXPECT_EQ(nullptr, memHeapCheck());
}
