// The test universe for the ship-type tests, with the mine statics of both
// races loaded, and helpers that place, turn and re-arm ships.
#pragma once
#include <gtest/gtest.h>

#include "../support/test_universe.h"
#include "core/rng.h"
#include "universe/aitrack.h"
#include "universe/coll.h"
#include "universe/gun.h"
#include "universe/otherstatics.h"
#include "universe/staticsload.h"
#include "universe/univ.h"
#include "universe/univnew.h"

class ShipTypesFixture : public TestUniverseFixture {
protected:
    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        // Marking only sets a flag; the load below picks up what is marked, so the marks have to
        // come first.
        for (int32_t race : {R1, R2}) {
            mineStatics[race].loadFlags |= STATICS_NEEDED;
        }
        univStaticsLoadMarked(false);
        testUniverseSampleBlobsSet();
        rngAllReset();
        universe.time = 100.0f;
    }
    // Makes a linked ship, then puts it through place, so that a test starts from a ship with no
    // motion or force left from its creation.
    static Ship* make(int32_t type, int32_t race, Vector3 at, uint16_t player)
    {
        Ship* ship = univNewShipLinked(type, race, &at, player, 2);
        place(ship, at);
        return ship;
    }
    // At rest at the point, its flight begun.
    static void place(Ship* ship, Vector3 at)
    {
        ship->position = at;
        ship->velocity = {0.0f, 0.0f, 0.0f};
        ship->rotationSpeed = {0.0f, 0.0f, 0.0f};
        ship->force = {0.0f, 0.0f, 0.0f};
        ship->torque = {0.0f, 0.0f, 0.0f};
        // The collision centre is stored as a world point of its own, so it has to move with the
        // ship or distances would still be taken from the old place.
        ship->worldCollCentre = at;
        ship->flyState = 2;
    }
    // The point must differ from the ship's position and not lie straight above or below it, or
    // the heading has no length or runs along the fixed up vector.
    static void face(Ship* ship, const Vector3& at)
    {
        Vector3 heading = vecSub(at, ship->position);
        vecUnitize(&heading);
        const Vector3 up = {0.0f, 0.0f, 1.0f};
        aitrackSetOrientation(ship, &heading, &up);
    }
    // Every gun ready to fire again.
    static void gunsReady(Ship* ship)
    {
        auto* set = static_cast<ShipGunSet*>(ship->guns);
        for (int32_t i = 0; set != nullptr && i < set->numGuns; ++i) {
            // With the clock started at 100, the last shot lies 1100 seconds back.
            set->guns[i].lastFireTime = -1000.0f;
        }
    }
    static float surface(const Ship* from, const UnivObject* to)
    {
        Vector3 v;
        aitrackVecToTargetCentre(from, to, &v);
        return collSurfaceDist(from, to, vecLength(&v));
    }
};
