// Sample missiles and mines in the running universe: with the sample statics
// of either race a missile turns after an enemy
// ship that flies across its path and hits it, and a forced mine laid with
// its placement point off its launch axis flies there and holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/list.h"
#include "core/mem.h"
#include "core/vecmath.h"
#include "tests/support/test_universe.h"
#include "universe/aishipmissile.h"
#include "universe/bob.h"
#include "universe/otherstatics.h"
#include "universe/phys.h"
#include "universe/staticsload.h"
#include "universe/univ.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

namespace {

class SampleWeapons : public TestUniverseFixture {
protected:
    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        for (int32_t race : {R1, R2}) {
            missileStatics[race].loadFlags |= STATICS_NEEDED;
            mineStatics[race].loadFlags |= STATICS_NEEDED;
        }
        univStaticsLoadMarked(false);
        for (int32_t race : {R1, R2}) {
            ASSERT_TRUE(missileStatics[race].loadFlags & STATICS_LOADED) << race;
            ASSERT_TRUE(mineStatics[race].loadFlags & STATICS_LOADED) << race;
        }
        testUniverseSampleBlobsSet();
        universe.blobResetRequest = 1;
    }
    void TearDown() override
    {
        univBobProperties = BobProperties{};
        TestUniverseFixture::TearDown();
    }

    // A missile of the race's sample statics, in flight at the origin, as a
    // launcher leaves it: linked into the all-objects, impactable and missiles
    // lists, with its steering strengths; the blob pass gives it a blob.
    static Missile* newMissile(int32_t race, MovingStatics* statics, int32_t type)
    {
        auto* missile = static_cast<Missile*>(memAlloc(sizeof(Missile), 0));
        std::memset(missile, 0, sizeof(Missile));
        missile->objtype = OBJ_MissileType;
        missile->flags = SOF_Rotatable | SOF_Impactable | SOF_NotBumpable | SOF_TakesDamage;
        missile->statics = statics;
        missile->missileType = type;
        missile->race = race;
        missile->health = statics->maxhealth;
        missile->maxTravel = universe.step * statics->maxvelocity;
        missile->cameraDistSq = 1.0f;
        std::memcpy(missile->thrustStrength, statics->thruststrength, sizeof missile->thrustStrength);
        std::memcpy(missile->rotStrength, statics->rotstrength, sizeof missile->rotStrength);
        std::memcpy(missile->turnSpeed, statics->turnspeed, sizeof missile->turnSpeed);
        missile->missileId = universe.nextMissileId;
        univIdTableSet(&univMissileIds, missile->missileId, missile);
        universe.nextMissileId = uint16_t(universe.nextMissileId + 1);
        const Vector3 origin = {0.0f, 0.0f, 0.0f};
        univObjPlace(missile, &origin, false);
        listAppend(&universe.allObjects, &missile->allNode, missile);
        listAppend(&universe.impactable, &missile->impactNode, missile);
        listAppend(&universe.missiles, &missile->missileNode, missile);
        return missile;
    }
    static void place(UnivObject* object, const Vector3& position, const Vector3& velocity)
    {
        univObjPlace(object, &position, false);
        object->velocity = velocity;
    }
    static float distance(const Vector3& a, const Vector3& b)
    {
        Vector3 d = {a.x - b.x, a.y - b.y, a.z - b.z};
        return vecLength(&d);
    }
    static float cubeDistance(const Vector3& a, const Vector3& b)
    {
        return std::max({std::abs(a.x - b.x), std::abs(a.y - b.y), std::abs(a.z - b.z)});
    }
    static bool isStill(const UnivObject* object)
    {
        return object->velocity.x == 0.0f && object->velocity.y == 0.0f && object->velocity.z == 0.0f;
    }
    static bool stillInFlight(const Missile* missile)
    {
        for (const ListNode* node = universe.missiles.head; node != nullptr; node = node->next) {
            if (node->object == missile) {
                return (missile->flags & SOF_Dead) == 0;
            }
        }
        return false;
    }
    // The ship of that index in the player's fleet.
    Ship* shipOf(int player, int index) const { return contents.ships[size_t(player * TEST_SHIPS_PER_PLAYER + index)]; }
};

} // namespace

TEST_F(SampleWeapons, ASampleMissileTurnsAfterACrossingEnemyAndHitsIt)
{
    for (int player : {0, 1}) {
        const int enemy = 1 - player;
        const int32_t race = universe.players[player].race;
        Ship* launcher = shipOf(player, 3);
        Ship* target = shipOf(enemy, 4);
        // The target crosses the missile's launch line at right angles, well ahead of it.
        place(target, {800.0f, 1500.0f, 3000.0f}, {0.0f, 200.0f, 0.0f});
        const float health = target->health;
        Missile* missile = newMissile(race, &missileStatics[race], MISSILE_Regular);
        ASSERT_EQ(&missileStatics[race], missile->statics);
        ASSERT_EQ(missile, univMissileFromId(missile->missileId));
        ASSERT_NE(0.0f, missile->thrustStrength[TRANS_UP]) << "a sample missile can turn";
        place(missile, {-1200.0f, 1500.0f, 3000.0f}, {400.0f, 0.0f, 0.0f});
        missile->timeToLive = 20.0f;
        missile->damage = 10.0f;
        missile->player = &universe.players[player];
        missile->owner = launcher;
        missile->target = target;
        int tick = 0;
        for (; tick < 320 && stillInFlight(missile); ++tick) {
            univTickUpdate(UNIV_TICK_SECONDS);
        }
        EXPECT_LT(tick, 320) << "race " << race << ": the missile is still flying";
        EXPECT_LT(target->health, health) << "race " << race;
        EXPECT_GT(target->position.y, 1500.0f + 200.0f * UNIV_TICK_SECONDS * 4.0f)
            << "race " << race << ": the target was moving";
    }
}

TEST_F(SampleWeapons, ASampleMineLaidOffItsAxisReachesItsPlacementPointAndHolds)
{
    struct Case {
        const char* name;
        Vector3 slot; // from the launch point; the mine points along +x
    };
    const Case cases[] = {
        {"above and aside", {150.0f, -200.0f, 120.0f}},
        {"behind", {-250.0f, 40.0f, -60.0f}},
    };
    for (int32_t race : {R1, R2}) {
        for (const Case& c : cases) {
            const Vector3 layAt = {-2000.0f, -6000.0f, 0.0f};
            const Vector3 slot = {layAt.x + c.slot.x, layAt.y + c.slot.y, layAt.z + c.slot.z};
            // A forced mine as a minelayer lays it, with the sample mine statics.
            MineStatics* statics = &mineStatics[race];
            Missile* mine = newMissile(race, statics, MISSILE_Mine);
            mine->forced = 1;
            mine->mineState = MINE_Leaving;
            mine->maxTravel = UNIV_TICK_SECONDS * statics->maxvelocity_FORCED;
            mine->placePoint = slot;
            mine->timeToLive = 1000.0f;
            mine->player = &universe.players[race == R1 ? 0 : 1];
            place(mine, layAt, {60.0f, 0.0f, 0.0f});
            // It stops for good only inside the arrival cube around its point.
            int tick = 0;
            for (; tick < 1200 && !(tick > 0 && isStill(mine)); ++tick) {
                univTickUpdate(UNIV_TICK_SECONDS);
            }
            EXPECT_LT(tick, 1200) << c.name << ", race " << race << ": still moving";
            EXPECT_LE(cubeDistance(mine->position, slot), 10.0f) << c.name << ", race " << race;
            EXPECT_EQ(MINE_Holding, mine->mineState) << c.name << ", race " << race;
            const Vector3 held = mine->position;
            for (int more = 0; more < 48; ++more) {
                univTickUpdate(UNIV_TICK_SECONDS);
            }
            EXPECT_TRUE(held.x == mine->position.x && held.y == mine->position.y && held.z == mine->position.z)
                << c.name << ", race " << race << ": it holds";
            mine->timeToLive = 0.0f; // out of the way of the next case
            univTickUpdate(UNIV_TICK_SECONDS);
            univTickUpdate(UNIV_TICK_SECONDS);
        }
    }
}
