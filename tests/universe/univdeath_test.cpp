// Deaths and removal: queueing once, explosion kinds, the dying passes of
// ships, resources, derelicts and missiles, the order of a ship's fan-out,
// ships inside a dying host, detaching, hot-key groups, research groups and
// counting a research ship's loss once whichever way it leaves.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/calllog.h"
#include "core/list.h"
#include "core/mem.h"
#include "effects/etg.h"
#include "ingame/rm.h"
#include "orders/cmd.h"
#include "orders/dock.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "render/trail.h"
#include "tests/support/test_universe.h"
#include "universe/level.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univcaps.h"
#include "universe/univdeath.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

namespace {

// Compares addresses only and does not read the object itself, so it can be asked about a ship or
// missile whose memory has already been released. An empty list gives false.
bool inList(const LinkedList& list, const void* object)
{
    for (const ListNode* node = list.head; node != nullptr; node = node->next) {
        if (node->object == object) {
            return true;
        }
    }
    return false;
}

// The logged calls among names, in the order they were made.
std::vector<std::string> loggedAmong(const std::vector<std::string>& names)
{
    // The log drives the outer loop, so the result keeps call order and repeats a name for every
    // time it was called. A name listed twice in names would be recorded twice per call, so
    // callers list each name once.
    std::vector<std::string> seen;
    for (size_t index = 0; index < callLogCount(); ++index) {
        for (const std::string& name : names) {
            if (name == callLogEntry(index)) {
                seen.push_back(name);
            }
        }
    }
    return seen;
}

// A death effect list of one definition that removes its owner after the
// given time.
struct RemovingDeathList {
    // The entries point at the definition inside the same object. A copy would still point at the
    // original's definition, which is why copying is deleted. An instance must also outlive any
    // death event slot that holds its list.
    explicit RemovingDeathList(float removalTime) { definition.ownerRemovalTime = removalTime; }
    RemovingDeathList(const RemovingDeathList&) = delete;
    RemovingDeathList& operator=(const RemovingDeathList&) = delete;
    // The cast relies on entries having the shape the effect code reads: a count followed directly
    // by that many effect pointers, here one.
    EtgEventList* list() { return reinterpret_cast<EtgEventList*>(&entries); }
    EtgEffectDef definition{};
    struct {
        int32_t count;
        EtgEffectDef* effects[1];
    } entries = {1, {&definition}};
};

// Ships are addressed by player and by a fixed index within the player's block: 1 is the
// collector, 3 onwards are the fighters and 8 is the frigate. Tests queue deaths directly, so the
// huge health given in SetUp does not keep a chosen victim alive.
class Deaths : public TestUniverseFixture {
protected:
    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        for (Ship* s : contents.ships) {
            s->health = 1e9f; // blasts of the dying kill no neighbour
        }
        // Read here while the frigate still exists. The trail test clears the universe before it
        // adds its first missile and could no longer fetch the statics from a ship.
        missileStatics_ = frigate(0)->statics;
    }
    // The fixture stores one player's ships after another's, so fighter(1, 1) becomes ship(1, 4),
    // at TEST_SHIPS_PER_PLAYER + 4. The index is not range checked.
    Ship* ship(int player, int index) { return contents.ships[size_t(player * TEST_SHIPS_PER_PLAYER + index)]; }
    Ship* frigate(int player) { return ship(player, 8); }
    Ship* collector(int player) { return ship(player, 1); }
    Ship* fighter(int player, int index) { return ship(player, 3 + index); }
    // Works off whatever the queueing calls left behind without running a whole tick, so the
    // universe's time stands still and a check sees only the effect of the deaths.
    void dyingPasses()
    {
        univDyingShipsPass();
        univDyingResourcesPass();
        univDyingDerelictsPass();
        univDyingMissilesPass();
    }
    // True once the object is in none of these eight lists. The dying queues and the running
    // effects are not looked at, so tests check those separately. It works for freed objects
    // because only addresses are compared.
    bool gone(const UnivObject* object) const
    {
        return !inList(universe.allObjects, object) && !inList(universe.minorObjects, object) &&
               !inList(universe.ships, object) && !inList(universe.impactable, object) &&
               !inList(universe.resources, object) && !inList(universe.derelicts, object) &&
               !inList(universe.missiles, object) && !inList(universe.drawList, object);
    }
    // Builds the missile by hand on the game heap, because its death releases it there. The caller
    // must let it die or clear the universe.
    Missile* addMissile()
    {
        auto* missile = static_cast<Missile*>(memAlloc(sizeof(Missile), 0));
        *missile = Missile{};
        // The fields and list nodes follow the blank assignment above. Blanking the record after
        // listAppend would wipe the links and corrupt the lists.
        missile->objtype = OBJ_MissileType;
        missile->statics = missileStatics_;
        missile->missileId = 7;
        missile->damage = 30.0f;
        // The draw list is left out on purpose: a missile counts as out of view until a test
        // appends its drawNode.
        listAppend(&universe.allObjects, &missile->allNode, missile);
        listAppend(&universe.missiles, &missile->missileNode, missile);
        listAppend(&universe.impactable, &missile->impactNode, missile);
        return missile;
    }
    // Statics for the test's missiles, kept beyond a cleared universe.
    decltype(UnivObject::statics) missileStatics_ = nullptr;
};

} // namespace

TEST(ExplosionKinds, IonCannonsAndLasersGiveTheBiggerKindAtOrBelowTheThreshold)
{
    struct Case {
        int32_t weaponKind;
        float health;
        int32_t threshold;
        int32_t kind;
    };
    // The rows cover both sides of the threshold, with equality counting as below. Weapon 3 at
    // health 50 against threshold 50 gives kind 1, while 50.5 gives 0. Weapon 1 at 40 against 50
    // gives 2. Kinds -1, -7 and 18 give 0 even at zero health.
    const Case cases[] = {
        {-1, 0.0f, 0, 0},   {0, 0.0f, 0, 1},    {1, 0.0f, 0, 2},   {5, -3.0f, 0, 2},  {17, 0.0f, 0, 2},
        {9, 0.0f, 0, 1},    {11, 0.0f, 0, 1},   {15, 0.0f, 0, 1},  {1, 0.5f, 0, 0},   {1, 40.0f, 50, 2},
        {3, 50.0f, 50, 1},  {3, 50.5f, 50, 0},  {18, 0.0f, 0, 0},  {-7, 0.0f, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.kind, univExplosionKind(c.weaponKind, c.health, c.threshold))
            << "weapon " << c.weaponKind << " health " << c.health << " threshold " << c.threshold;
    }
}

// Each kind of object goes to its own queue through the same marking call, and the second mark
// must find the first and add nothing. A duplicate notice would make the pass handle an object
// that the first notice had already freed.
TEST_F(Deaths, AnObjectHitTwiceInOneTickIsQueuedOnce)
{
    Ship* victim = frigate(1);
    victim->health = 0.0f;
    callLogClear();
    univMarkObjectDying(victim, 1);
    univMarkObjectDying(victim, 1);
    univMarkObjectDying(contents.asteroids[0], 0);
    univMarkObjectDying(contents.asteroids[0], 0);
    univMarkObjectDying(contents.shipwreck, -1);
    univMarkObjectDying(contents.shipwreck, -1);
    // Asserted rather than expected, because the notice is read through the queue's head below and
    // an empty queue would have none.
    ASSERT_EQ(1u, universe.dyingShips.count);
    EXPECT_EQ(1u, universe.dyingResources.count);
    EXPECT_EQ(1u, universe.dyingDerelicts.count);
    // The victim has zero health and was hit by weapon 1, which gives kind 2, as in the table
    // above.
    EXPECT_EQ(2, static_cast<UnivDeathNotice*>(universe.dyingShips.head->object)->explosionKind);
    // The flag is set at queueing, before a dying pass has run.
    EXPECT_NE(0u, victim->flags & SOF_Dead);
    EXPECT_EQ(nullptr, contents.shipwreck->blob) << "a dying derelict leaves its blob at once";
    dyingPasses();
    EXPECT_TRUE(gone(victim));
    EXPECT_TRUE(gone(contents.asteroids[0]));
    EXPECT_TRUE(gone(contents.shipwreck));
    // The counts are unsigned, so the sum is zero only when all three queues are empty.
    EXPECT_EQ(0u, universe.dyingShips.count + universe.dyingResources.count + universe.dyingDerelicts.count);
}

TEST_F(Deaths, AScuttleGetsKindZeroAndAnImmobileShipNoCareenSpin)
{
    struct Case {
        const char* name;
        uint8_t immobile;
        bool spins;
    };
    const Case cases[] = {{"mobile", 0, true}, {"immobile", 1, false}};
    for (size_t index = 0; index < std::size(cases); ++index) {
        const Case& c = cases[index];
        // Each case takes the frigate of a different player, since the first one is already dead
        // when the second case runs.
        Ship* victim = frigate(int(index));
        victim->health = 0.0f;
        // Starts from no rotation, so a component that is non-zero afterwards must come from the
        // queued death.
        victim->rotationSpeed = {0.0f, 0.0f, 0.0f};
        auto* statics = static_cast<ShipStatics*>(victim->statics);
        const uint8_t immobile = statics->immobile;
        statics->immobile = c.immobile;
        univQueueShipDeath(victim, -1);
        // Restored right after queueing, because the statics outlast this ship and may serve
        // others. The spin is already decided by then: it is checked below without a dying pass.
        statics->immobile = immobile;
        // No pass runs between the cases, so the first notice is still queued and the newest one
        // is at the tail.
        const auto* notice = static_cast<UnivDeathNotice*>(universe.dyingShips.tail->object);
        EXPECT_EQ(static_cast<UnivObject*>(victim), notice->object) << c.name;
        EXPECT_EQ(0, notice->explosionKind) << c.name;
        const Vector3& spin = victim->rotationSpeed;
        EXPECT_EQ(c.spins, spin.x != 0.0f || spin.y != 0.0f || spin.z != 0.0f) << c.name;
    }
}

TEST_F(Deaths, ADyingShipIsForgottenInTheSpecifiedOrderAndFreedWithoutADeathEffect)
{
    Ship* victim = frigate(1);
    Ship* other = frigate(0);
    // Kept now, since the ship's memory is released before the lookup by id further down.
    const uint16_t id = victim->shipId;
    // The surviving frigate gets every kind of reference the test knows: attacker, recent object
    // and the ship it moves aside for. Left in place, these would dangle once the victim is freed.
    // The non-zero tick counts show that the timers are reset too.
    other->recentAttacker = victim;
    other->recentAttackerTicks = 40;
    other->recentObject = victim;
    other->recentObjectTicks = 40;
    other->movingAsideFor = victim;
    // The victim stands first, so its removal must also move the survivor from slot 0's neighbour
    // down to slot 0.
    selListInsertAt(victim, selCurrent, 0);
    selListInsertAt(other, selCurrent, 1);
    callLogClear();
    univQueueShipDeath(victim, -1);
    univDyingShipsPass();
    // The death, then (no death effect is listed) the extraction with the release of the ship's data.
    const std::vector<std::string> names = {
        "tacticsShipDiedRemove", "chatterShipLost", "aiplayerForgetDeadShip",
        "camCmdShipRemove", "spForgetDeadShip", "soundEventShipRemoved", "ioSelectionUpdate", "mvShipRemoved",
        "mouseShipRemoved", "univMothershipLost", "nisForgetObject", "univStatsShipDied", "soundEventShipStopAll",
        "mrFocusCycleForget",
    };
    const std::vector<std::string> order = {
        "tacticsShipDiedRemove", "chatterShipLost", "aiplayerForgetDeadShip",
        "camCmdShipRemove", "spForgetDeadShip", "soundEventShipRemoved", "ioSelectionUpdate", "mvShipRemoved",
        "mouseShipRemoved", "univMothershipLost", "nisForgetObject", "univStatsShipDied", "tacticsShipDiedRemove",
        "aiplayerForgetDeadShip", "spForgetDeadShip", "soundEventShipStopAll", "mrFocusCycleForget",
    };
    EXPECT_EQ(order, loggedAmong(names));
    EXPECT_TRUE(gone(victim));
    EXPECT_EQ(nullptr, univShipFromId(id, true));
    EXPECT_EQ(nullptr, other->recentAttacker);
    EXPECT_EQ(0, other->recentAttackerTicks);
    EXPECT_EQ(nullptr, other->recentObject);
    EXPECT_EQ(0, other->recentObjectTicks);
    EXPECT_EQ(nullptr, other->movingAsideFor);
    ASSERT_EQ(1, selCurrent->numShips);
    EXPECT_EQ(other, selCurrent->ship[0]);
}

TEST_F(Deaths, ADestroyedCarrierFreesItsShipsInsideWithItsCauseAndKiller)
{
    // Static because the destroy hook is a plain function pointer and its lambda cannot capture a
    // local. The contents survive a run of the test, so they are cleared first.
    static std::vector<std::pair<int32_t, int32_t>> destroyed;
    destroyed.clear();
    Ship* host = ship(0, 0);
    ASSERT_NE(nullptr, host->shipsInside);
    auto* statics = static_cast<ShipStatics*>(fighter(0, 0)->statics);
    // The hook runs while the ship can still be read, so cause and killer are copied out here;
    // after the call the ships are gone.
    statics->custshipheader.destroy = [](Ship* s) { destroyed.emplace_back(s->deathCause, s->killerPlayer); };
    auto* inside = static_cast<ShipsInside*>(host->shipsInside);
    for (int index = 0; index < 2; ++index) {
        Ship* docked = fighter(0, index);
        // Docking is imitated in two steps. Detaching takes the fighter out of the universe's
        // lists and hides it but keeps its memory, which frees its shipsNode to be linked into the
        // host's list. Appending it while still linked in the universe's ships would damage both
        // lists.
        univDetachDeadShip(docked);
        EXPECT_TRUE(gone(docked));
        EXPECT_NE(0u, docked->flags & SOF_Hidden);
        listAppend(&inside->ships, &docked->shipsNode, docked);
    }
    // Set on the host alone. The fighters are given neither value, so what the hook records must
    // have been handed down from the host.
    host->deathCause = DEATH_WeaponHit;
    host->killerPlayer = 1;
    univDestroyShipNow(host);
    // The hook belongs to the shared statics and is removed before later code can destroy another
    // such ship through it.
    statics->custshipheader.destroy = nullptr;
    EXPECT_TRUE(gone(host));
    ASSERT_EQ(2u, destroyed.size());
    for (const auto& [cause, killer] : destroyed) {
        EXPECT_EQ(DEATH_WeaponHit, cause);
        EXPECT_EQ(1, killer);
    }
}

// A mothership that a script, a cinematic or a ship type takes out at once
// is no player's mothership afterwards, whether its record goes at once or
// its wreck stays while its death effect plays.
TEST_F(Deaths, AMothershipTakenOutAtOnceIsNoPlayersMothershipAnyMore)
{
    RemovingDeathList deathList(1.0f);
    PlayerRecord* player = &universe.players[1];
    struct Case {
        const char* name;
        bool withDeathEffect;
        void (*leave)(Ship*);
    };
    const Case cases[] = {
        {"destroyed at once", false, univDestroyShipNow},
        {"dies at once without a death effect", false, univShipDiesNow},
        {"dies at once, its wreck kept", true, univShipDiesNow},
        {"taken out alive", false, univExtractShip},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 at = {0.0f, 0.0f, -6000.0f};
        Ship* mothership = univNewShipLinked(Mothership, player->race, &at, 1, 2);
        ASSERT_NE(nullptr, mothership);
        mothership->health = 1e9f;
        // The player's pointer is set by hand for each round, so every way out starts with a
        // mothership to lose.
        player->mothership = mothership;
        const int32_t shipClass = static_cast<ShipStatics*>(mothership->statics)->shipclass;
        // A reference to the one slot for this ship's race and class. It is filled for the wreck
        // case only and emptied right after the call, while the ship itself may already be freed.
        EtgEventList*& slot = etgDeathEvents[mothership->race][shipClass][0];
        slot = c.withDeathEffect ? deathList.list() : nullptr;
        c.leave(mothership);
        slot = nullptr;
        EXPECT_EQ(nullptr, player->mothership);
        EXPECT_EQ(0, player->state) << "a death outside the dying pass eliminates nobody";
        if (c.withDeathEffect) {
            // With a death effect the record is still alive as a wreck, so it must be extracted
            // here before the next case. In the other cases the pointer is already dead and must
            // not be followed.
            ASSERT_TRUE(inList(universe.ships, mothership));
            univExtractShip(mothership);
        }
    }
}

// Regrowth counts only asteroids that were used up. With 0 units the count goes from 3 to 2 and
// nothing breaks; with 120 units left it stays at 3 and the asteroid breaks once.
TEST_F(Deaths, AHarvestedOutAsteroidLowersItsRegrowthCountOneWithUnitsLeftBreaksUp)
{
    struct Case {
        const char* name;
        int32_t units;
        int32_t countAfter;
        size_t breaks;
    };
    const Case cases[] = {
        {"harvested out", 0, 2, 0},
        {"destroyed with units left", 120, 3, 1},
    };
    for (size_t index = 0; index < std::size(cases); ++index) {
        const Case& c = cases[index];
        // The volume lives on the stack for one round. That is long enough because the asteroid
        // pointing at it is freed within the same round.
        LevelResourceLayout volume{};
        volume.currentCount = 3;
        ResourceObject* asteroid = contents.asteroids[index];
        asteroid->regrowthVolume = &volume;
        asteroid->resourceValue = c.units;
        callLogClear();
        univQueueResourceDeath(asteroid);
        univDyingResourcesPass();
        EXPECT_EQ(c.countAfter, volume.currentCount) << c.name;
        EXPECT_EQ(c.breaks, callLogCountOf("harvestAsteroidBreak")) << c.name;
        EXPECT_TRUE(gone(asteroid)) << c.name;
    }
}

TEST_F(Deaths, AMissileShowsItsHitEffectOnlyWithAValueAndWhenDrawn)
{
    EtgEffectDef definition{};
    struct {
        int32_t count;
        EtgEffectDef* effects[1];
    } hitList = {1, {&definition}};
    struct Case {
        const char* name;
        int32_t value;
        bool drawn;
        size_t effects;
    };
    // Two conditions must both hold: a value of -1 suppresses the effect even in view, and value 0
    // shows it only for a missile in the draw list. The missile is removed in all three cases.
    const Case cases[] = {
        {"flight ended", -1, true, 0},
        {"exploded where drawn", 0, true, 1},
        {"exploded out of view", 0, false, 0},
    };
    for (const Case& c : cases) {
        Missile* missile = addMissile();
        missile->hitEffect = &hitList;
        if (c.drawn) {
            listAppend(&universe.drawList, &missile->drawNode, missile);
        }
        // A ship that remembers the missile must lose that reference whether or not an effect is
        // shown.
        frigate(0)->recentObject = missile;
        frigate(0)->recentObjectTicks = 5;
        callLogClear();
        univQueueMissileDeath(missile, c.value);
        univDyingMissilesPass();
        EXPECT_EQ(c.effects, callLogCountOf("etgStartEffect")) << c.name;
        EXPECT_TRUE(gone(missile)) << c.name;
        EXPECT_EQ(nullptr, frigate(0)->recentObject) << c.name;
    }
}

TEST_F(Deaths, AMissilesTrailIsFreedWithItWhetherItDiesOrTheUniverseIsCleared)
{
    // Counts the used blocks of heap 0. Comparing the count before and after reveals a leaked
    // trail without knowing its address.
    const auto blocksInUse = [] {
        MemHeapReport heap{};
        memHeapReportGet(0, &heap);
        return heap.usedBlocks;
    };
    const float parameters[2] = {-1.0f, -1.0f};
    // In an empty universe only the missile's own blocks come and go.
    univTearDownGame();
    for (const bool cleared : {false, true}) {
        SCOPED_TRACE(cleared ? "universe cleared" : "missile died");
        // Measured before the missile and its trail are allocated, so both blocks must be returned
        // for the counts to match. Measuring later would let a leaked trail pass.
        const int before = blocksInUse();
        Missile* missile = addMissile();
        missile->trail = trailMissileCreate(nullptr, missile, parameters);
        if (cleared) {
            univTearDownGame();
        } else {
            // The value -1 ends the flight without a hit effect, so no effect can add blocks of
            // its own to the count.
            univQueueMissileDeath(missile, -1);
            univDyingMissilesPass();
        }
        EXPECT_EQ(before, blocksInUse());
    }
}

TEST_F(Deaths, ALostCollectorLeavesItsLoadAsADustCloudUnlessItCarriedNothing)
{
    DUSTCLOUD_RCOLLECTOR_BLOWUP_SCALE = 0.5f;
    struct Case {
        int32_t carried;
        bool cloud;
        int32_t value;
    };
    // The scale of 0.5 turns 301 carried units into 150.5, and the cloud holds the whole part,
    // 150. An odd load is used so that the rounding down shows. A load of 0 makes no cloud at all.
    const Case cases[] = {{0, false, 0}, {301, true, 150}};
    for (size_t index = 0; index < std::size(cases); ++index) {
        const Case& c = cases[index];
        Ship* victim = collector(int(index));
        victim->carriedResources = c.carried;
        const size_t before = universe.resources.count;
        univQueueShipDeath(victim, -1);
        univDyingShipsPass();
        ASSERT_EQ(before + (c.cloud ? 1u : 0u), universe.resources.count) << c.carried;
        if (c.cloud) {
            // A new cloud is appended to the resources, so the tail is the one this death made.
            const auto* cloud = static_cast<const ResourceObject*>(universe.resources.tail->object);
            EXPECT_EQ(uint32_t(OBJ_DustType), cloud->objtype);
            EXPECT_EQ(c.value, cloud->resourceValue);
        }
    }
    // The scale is a global tuning value, so it is set back for the tests that follow.
    DUSTCLOUD_RCOLLECTOR_BLOWUP_SCALE = 1.0f;
}

TEST_F(Deaths, ADerelictIsForgottenBySalvagersAndFreedWhenNoEffectRuns)
{
    Derelict* wreck = contents.shipwreck;
    Ship* salvager = frigate(0);
    // The frigate is made a salvager by flag and given a forgetShip hook; both are undone after
    // the pass because the statics are shared. The hook only stores the pointer it receives, which
    // is compared later without being followed.
    salvager->flags2 |= SHIP2_Salvager;
    static UnivObject* forgotten = nullptr;
    forgotten = nullptr;
    auto* statics = static_cast<ShipStatics*>(salvager->statics);
    statics->custshipheader.forgetShip = [](Ship*, UnivObject* departing) { forgotten = departing; };
    const uint16_t id = wreck->derelictId;
    // No derelict death effect is registered here, so the pass has no reason to keep a wreck and
    // frees it at once.
    univQueueDerelictDeath(wreck, 1);
    univDyingDerelictsPass();
    statics->custshipheader.forgetShip = nullptr;
    salvager->flags2 &= ~uint32_t(SHIP2_Salvager);
    EXPECT_EQ(static_cast<UnivObject*>(wreck), forgotten);
    EXPECT_TRUE(gone(wreck));
    EXPECT_EQ(nullptr, univDerelictFromId(id));
}

TEST_F(Deaths, AShipLeavingItsHotkeyGroupsAnnouncesTheGroupsItEmptied)
{
    Ship* leaving = fighter(0, 0);
    Ship* staying = fighter(0, 1);
    selListInsertAt(leaving, selHotkeyGroups[0], 0);
    selListInsertAt(leaving, selHotkeyGroups[2], 0);
    selListInsertAt(staying, selHotkeyGroups[2], 1);
    // Group n is held in bit n + 5, so bits 5 and 7 stand for groups 0 and 2. Bit 0 belongs to
    // neither group, and the check for zero shows that the whole field is cleared.
    leaving->hotkeyBits = uint16_t((1u << 5) | (1u << 7) | 1u);
    universe.time = 12.5f;
    callLogClear();
    // The second argument asks for the announcement. The ship leaves two groups but empties only
    // group 0, so there is one speech request and one emptied time, 12.5, while group 2 keeps its
    // other fighter and a time of 0.
    univShipLeaveHotkeyGroups(leaving, 1);
    EXPECT_EQ(0, leaving->hotkeyBits);
    EXPECT_EQ(0, selHotkeyGroups[0]->numShips);
    ASSERT_EQ(1, selHotkeyGroups[2]->numShips);
    EXPECT_EQ(staying, selHotkeyGroups[2]->ship[0]);
    EXPECT_EQ(12.5f, selHotkeyGroupEmptiedTime[0]);
    EXPECT_EQ(0.0f, selHotkeyGroupEmptiedTime[2]);
    EXPECT_EQ(1u, callLogCountOf("speechEventRequest"));

    // The bits decide which groups a ship is taken out of. They were not needed before, because
    // the first call dealt only with the other fighter.
    staying->hotkeyBits = uint16_t(1u << 7);
    callLogClear();
    univShipLeaveHotkeyGroups(staying, 0);
    EXPECT_EQ(0, selHotkeyGroups[2]->numShips);
    EXPECT_EQ(0u, callLogCountOf("speechEventRequest")) << "a release does not announce";
}

// Marking the slave alone must reach the master through the links, flag both as a dying group and
// queue both, each exactly once.
TEST_F(Deaths, AResearchGroupDiesWhole)
{
    Ship* master = fighter(1, 0);
    Ship* slave = fighter(1, 1);
    auto* masterLink = static_cast<ResearchLink*>(memAlloc(sizeof(ResearchLink), 0));
    auto* slaveLink = static_cast<ResearchLink*>(memAlloc(sizeof(ResearchLink), 0));
    *masterLink = ResearchLink{};
    *slaveLink = ResearchLink{};
    // The node links the slave into the master's group and sits on the stack, so it has to stay in
    // scope until the dying pass has taken the group apart.
    ListNode slaveNode{};
    testResearchGroupLink(master, masterLink, slave, slaveLink, &slaveNode);
    univMarkGroupDying(slave, 0);
    // The flags are read before the pass, while both ships and their links are still in place.
    EXPECT_NE(0u, masterLink->linkFlags & RESEARCH_LINK_GROUP_DYING);
    EXPECT_NE(0u, slaveLink->linkFlags & RESEARCH_LINK_GROUP_DYING);
    EXPECT_EQ(2u, universe.dyingShips.count);
    univDyingShipsPass();
    EXPECT_TRUE(gone(master));
    EXPECT_TRUE(gone(slave));
}

// The wreck stays as long as the death effect at full detail takes to remove
// its owner, is hidden when that effect hides its owner, and the universe
// then extracts it, whether or not the effect started here; an effect that
// never removes its owner leaves no wreck.
TEST_F(Deaths, AWreckStaysForItsDeathEffectsRemovalTimeThenTheUniverseExtractsIt)
{
    // One definition serves the ship and the derelict. It is also changed in place further down,
    // so the registered list picks up new times without being rebuilt.
    EtgEffectDef definition{};
    definition.ownerRemovalTime = 0.5f;
    definition.ownerHideTime = 0.25f;
    struct {
        int32_t count;
        EtgEffectDef* effects[1];
    } deathList = {1, {&definition}};
    auto* list = reinterpret_cast<EtgEventList*>(&deathList);
    Ship* victim = frigate(1);
    const int32_t shipClass = static_cast<ShipStatics*>(victim->statics)->shipclass;
    etgDeathEvents[victim->race][shipClass][0] = list;
    Derelict* wreck = contents.shipwreck;
    ASSERT_EQ(wreck->derelictType, TEST_SHIPWRECK);
    etgDerelictDeathEvents[wreck->derelictType][0] = list;
    univQueueShipDeath(victim, -1);
    univQueueDerelictDeath(wreck, -1);
    dyingPasses();
    ASSERT_EQ(2u, universe.effects.count) << "both death effects started";
    for (ListNode* node = universe.effects.head; node != nullptr; node = node->next) {
        EXPECT_NE(0u, static_cast<const Effect*>(node->object)->flags & EFFECT_AlwaysDrawn);
    }

    EXPECT_TRUE(inList(universe.allObjects, victim));
    EXPECT_TRUE(inList(universe.ships, victim)) << "the wreck stays in the lists";
    EXPECT_FALSE(inList(universe.impactable, victim));
    EXPECT_NE(0u, victim->flags & SOF_Dead);
    EXPECT_EQ(0u, victim->flags & SOF_Selectable);
    EXPECT_TRUE(inList(universe.allObjects, wreck));
    // The two kinds of wreck differ: a dead ship stays in the ships list, while a dead derelict
    // leaves the derelicts list and remains only among all objects.
    EXPECT_FALSE(inList(universe.derelicts, wreck));
    EXPECT_EQ(0u, universe.dyingShips.count + universe.dyingDerelicts.count);
    // The effect's times are relative to its start and are stored as absolute universe times.
    EXPECT_EQ(victim->wreckTime, universe.time + 0.5f);
    EXPECT_EQ(victim->wreckHideTime, universe.time + 0.25f);
    EXPECT_EQ(wreck->wreckHideTime, universe.time + 0.25f);
    EXPECT_EQ(0u, victim->flags & SOF_Hidden);

    // Copied because the hide time is reset to zero once the wreck is hidden, and the ship is
    // freed at the end of its time.
    const float leaves = victim->wreckTime;
    const float hides = victim->wreckHideTime;
    // Runs only those ticks that end before the removal time, so the wreck must survive each of
    // them. The hidden flag is predicted for the time after the tick: it is expected from the
    // first tick that ends at or past the hide time.
    while (universe.time + UNIV_TICK_SECONDS < leaves) {
        const bool due = universe.time + UNIV_TICK_SECONDS >= hides;
        univTickUpdate(UNIV_TICK_SECONDS);
        ASSERT_TRUE(inList(universe.allObjects, victim));
        EXPECT_EQ(due, (victim->flags & SOF_Hidden) != 0) << universe.time;
        EXPECT_EQ(due, (wreck->flags & SOF_Hidden) != 0) << universe.time;
    }
    EXPECT_EQ(victim->wreckHideTime, 0.0f) << "hidden once";
    // The first of these ticks reaches the removal time; the second leaves room for the extraction
    // to happen one tick later.
    univTickUpdate(UNIV_TICK_SECONDS);
    univTickUpdate(UNIV_TICK_SECONDS);
    EXPECT_TRUE(gone(victim));
    EXPECT_TRUE(gone(wreck));
    // An effect may outlive its wreck, and an owner pointer left in it would refer to freed
    // memory.
    for (ListNode* node = universe.effects.head; node != nullptr; node = node->next) {
        EXPECT_EQ(static_cast<const Effect*>(node->object)->owner, nullptr);
    }

    // Hiding at or after the removal hides nothing first.
    definition.ownerHideTime = 0.5f;
    Ship* third = collector(0);
    // Class and race are noted while the ship exists, because the slot has to be emptied after it
    // is gone.
    const int32_t thirdClass = static_cast<ShipStatics*>(third->statics)->shipclass;
    const int32_t thirdRace = third->race;
    etgDeathEvents[thirdRace][thirdClass][0] = list;
    univQueueShipDeath(third, -1);
    dyingPasses();
    EXPECT_EQ(third->wreckHideTime, 0.0f);
    // The limit of 100 ticks turns a wreck that is not extracted into a failed check instead of an
    // endless loop. The flags are read only while the ship is still listed.
    for (int i = 0; i < 100 && inList(universe.allObjects, third); ++i) {
        EXPECT_EQ(0u, third->flags & SOF_Hidden);
        univTickUpdate(UNIV_TICK_SECONDS);
    }
    EXPECT_TRUE(gone(third));
    etgDeathEvents[thirdRace][thirdClass][0] = nullptr;

    // Never removing its owner: no wreck, the effect plays on without it.
    definition.ownerRemovalTime = -1.0f;
    Ship* second = frigate(0);
    etgDeathEvents[second->race][shipClass][0] = list;
    univQueueShipDeath(second, -1);
    dyingPasses();
    EXPECT_TRUE(gone(second));
    // Both frigates are freed by now and their races can no longer be read from them, so the slot
    // of their class is emptied for every race. The list is a local and must not stay registered.
    for (auto& race : etgDeathEvents) {
        race[shipClass][0] = nullptr;
    }
    etgDerelictDeathEvents[TEST_SHIPWRECK][0] = nullptr;
}

// A dead ship tells the order layer at its death and again when its wreck is
// released; ships inside a host and ships taken out alive are told at their
// release only.  Whichever way a research ship leaves, its player loses one
// lab and one unit-cap count.  A second research ship stays counted, so a
// double uncount would show instead of stopping at zero.
TEST_F(Deaths, AResearchShipCostsOneLabAndOneCapCountOnEveryWayOut)
{
    RemovingDeathList deathList(1.0f);
    PlayerRecord* player = &universe.players[0];
    Ship* host = ship(0, 0);
    univCapsEnable();
    univCapsShipRemoved(host, player); // only the research ships count here
    const Vector3 at = {0.0f, 0.0f, 6000.0f};
    Ship* staying = univNewShipLinked(ResearchShip, player->race, &at, 0, 2);
    ASSERT_NE(nullptr, staying);
    staying->health = 1e9f;
    univCapsShipAdded(staying, player);
    const int32_t shipClass = static_cast<ShipStatics*>(staying->statics)->shipclass;
    // Labs are counted downwards, so losing one raises the first number: one lab in use gives -1,
    // none gives 0. The other three are the total, per type and per class unit counts, which fall
    // by one.
    const auto loss = [&] {
        int64_t labsLost = 0;
        for (const ResearchLab& lab : player->research.labs) {
            labsLost -= lab.state != LAB_NONE ? 1 : 0;
        }
        return std::array<int64_t, 4>{labsLost, player->capTotal,
                                      player->capByType[ResearchShip], player->capByClass[shipClass]};
    };
    const auto lessOne = [](std::array<int64_t, 4> counts) {
        counts[0] += 1;
        for (size_t index = 1; index < counts.size(); ++index) {
            counts[index] -= 1;
        }
        return counts;
    };
    struct Case {
        const char* name;
        // A std::function is needed because the cases capture locals. The counts from before are
        // passed in so that a case can also check a stage in the middle of leaving.
        std::function<void(Ship*, const std::array<int64_t, 4>&)> leave;
    };
    const Case cases[] = {
        {"dies, the death effect releases the wreck later",
         [&](Ship* leaving, const std::array<int64_t, 4>& before) {
             EtgEventList*& slot = etgDeathEvents[leaving->race][shipClass][0];
             slot = deathList.list();
             univQueueShipDeath(leaving, -1);
             univDyingShipsPass();
             slot = nullptr;
             ASSERT_TRUE(inList(universe.ships, leaving));
             // The loss must already show while the wreck is still listed. The same comparison
             // after the extraction then proves that releasing the wreck does not count it a
             // second time.
             EXPECT_EQ(lessOne(before), loss()) << "counted at the death";
             univExtractShip(leaving);
         }},
        {"dies without a death effect", [&](Ship* leaving, const std::array<int64_t, 4>&) {
             univQueueShipDeath(leaving, -1);
             univDyingShipsPass();
         }},
        {"destroyed at once", [&](Ship* leaving, const std::array<int64_t, 4>&) { univDestroyShipNow(leaving); }},
        {"docked, then dies inside its host",
         [&](Ship* leaving, const std::array<int64_t, 4>& before) {
             univDetachDeadShip(leaving);
             EXPECT_EQ(before, loss()) << "docking loses nothing";
             // Inside the host, the research ship is reached only through this list, so its loss
             // must be counted while the host is destroyed. The host was taken out of the unit
             // counts at the start, and its own end must not lower them further.
             listAppend(&static_cast<ShipsInside*>(host->shipsInside)->ships, &leaving->shipsNode, leaving);
             univDestroyShipNow(host);
         }},
        {"taken out alive", [&](Ship* leaving, const std::array<int64_t, 4>&) { univExtractShip(leaving); }},
    };
    ASSERT_NE(nullptr, host->shipsInside);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ship* leaving = univNewShipLinked(ResearchShip, player->race, &at, 0, 2);
        ASSERT_NE(nullptr, leaving);
        leaving->health = 1e9f;
        univCapsShipAdded(leaving, player);
        // Each round adds one ship, one unit count and one lab before the counts are taken, so
        // every way out has exactly one of each to lose.
        rmLabAdd(player);
        callLogClear();
        const std::array<int64_t, 4> before = loss();
        c.leave(leaving, before);
        EXPECT_EQ(lessOne(before), loss());
    }
}
