// Capital ships: the missile destroyer's volleys and its missile
// regeneration, the carrier's retrofit queue, its prize list as ships leave
// and as it dies, and the saved-game fixes of the big hosts' records.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/mem.h"
#include "orders/cmd.h"
#include "orders/cmdentry.h"
#include "orders/sellist.h"
#include "shiptypes/carrier.h"
#include "shiptypes/dddfrigate.h"
#include "shiptypes/missiledestroyer.h"
#include "shiptypes/mothership.h"
#include "shiptypes/salcap.h"
#include "shiptypes/shiptypeops.h"
#include "shiptypes_fixture.h"
#include "universe/gun.h"
#include "universe/sgtable.h"
#include "universe/shipstatics.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

namespace {

// A destroyer at y = -3000 with two launchers and three targets at y = -1500, at x = 0, 400 and
// 800. With fewer launchers than targets, the second volley step already has to wrap around the
// target list.
class MissileVolleys : public ShipTypesFixture {
protected:
    void SetUp() override
    {
        ShipTypesFixture::SetUp();
        // The marks have to be set before univStaticsLoadMarked is called, and both come before
        // the destroyer is made.
        for (int32_t race : {R1, R2}) {
            missileStatics[race].loadFlags |= STATICS_NEEDED;
        }
        univStaticsLoadMarked(false);
        destroyer = make(MissileDestroyer, R1, {0.0f, -3000.0f, 0.0f}, 0);
        guns = static_cast<ShipGunSet*>(destroyer->guns);
        ASSERT_EQ(2, guns->numGuns);
        ASSERT_EQ(GUN_MissileLauncher, guns->guns[0].gunstatic->Type);
        // The sample destroyer has one launcher: its turret becomes a second.
        secondLauncher = *guns->guns[0].gunstatic;
        // Only this ship's gun slot is redirected, so the gun statics it pointed at stay
        // unchanged. The copy is a member of the fixture because the ship still points at it after
        // SetUp returns.
        guns->guns[1].gunstatic = &secondLauncher;
        guns->guns[1].numMissiles = secondLauncher.MaxMissiles;
        data = static_cast<MissileDestroyerData*>(static_cast<void*>(destroyer->typeData));
        s = static_cast<const MissileDestroyerStatics*>(univShipStaticsOf(destroyer)->typeStaticData);
        for (int i = 0; i < 3; ++i) {
            Ship* target = contents.ships[size_t(TEST_SHIPS_PER_PLAYER + 3 + i)];
            place(target, {float(i) * 400.0f, -3000.0f + 1500.0f, 0.0f});
            targets.push_back(target);
        }
    }
    // The targets of the missiles launched since the mark.
    std::vector<UnivObject*> launchedSince(size_t mark) const
    {
        std::vector<UnivObject*> seen;
        size_t at = 0;
        // The mark is the number of missiles launched earlier. Counting from the head works as
        // long as new missiles join at the tail and none has left the list, which is why the tests
        // using it never run a universe tick.
        for (const ListNode* node = universe.missiles.head; node != nullptr; node = node->next, ++at) {
            if (at >= mark) {
                seen.push_back(static_cast<const Missile*>(node->object)->target);
            }
        }
        return seen;
    }
    SelectionList* targetList() const
    {
        // Sized for all the targets, so a test may lower numShips but must not raise it. The
        // caller releases the list with memRelease.
        SelectionList* list = selListAlloc(int32_t(targets.size()));
        for (Ship* target : targets) {
            list->ship[list->numShips++] = target;
        }
        return list;
    }
    Ship* destroyer = nullptr;
    ShipGunSet* guns = nullptr;
    GunStatics secondLauncher{};
    MissileDestroyerData* data = nullptr;
    const MissileDestroyerStatics* s = nullptr;
    std::vector<Ship*> targets;
};

// The call returns 0 while the volley goes on and 1 once it is over. Time moves only where the
// test adds to universe.time, so each launch belongs to one known step.
TEST_F(MissileVolleys, SuccessiveLaunchersTakeSuccessiveTargetsAndTheNextStepGoesOn)
{
    // With a volley time of 0 the half-time step below would not fall inside any wait.
    ASSERT_GT(s->MissileVolleyTime, 0.0f);
    SelectionList* list = targetList();
    EXPECT_EQ(0, missileDestroyerSpecialTargets(destroyer, list));
    EXPECT_EQ(MISSILE_VOLLEY_FIRING, data->volleyState);
    EXPECT_EQ((std::vector<UnivObject*>{targets[0], targets[1]}), launchedSince(0));
    // Within the volley time nothing more is launched.
    universe.time += s->MissileVolleyTime * 0.5f;
    EXPECT_EQ(0, missileDestroyerSpecialTargets(destroyer, list));
    EXPECT_EQ(2u, universe.missiles.count);
    // This is 1.5 volley times after the first step. Two targets were used, so the launchers go on
    // with index 2 and then 3, which wraps to 0.
    universe.time += s->MissileVolleyTime;
    EXPECT_EQ(0, missileDestroyerSpecialTargets(destroyer, list));
    EXPECT_EQ((std::vector<UnivObject*>{targets[2], targets[0]}), launchedSince(2)) << "the third, then around";
    // Launchers in range and empty: the volley is over.
    guns->guns[0].numMissiles = 0;
    guns->guns[1].numMissiles = 0;
    // More than a full volley time passes, so the wait between steps cannot be the reason that
    // nothing is launched.
    universe.time += s->MissileVolleyTime * 1.5f;
    EXPECT_EQ(1, missileDestroyerSpecialTargets(destroyer, list));
    EXPECT_EQ(MISSILE_VOLLEY_IDLE, data->volleyState);
    EXPECT_EQ(0, data->volleyIndex);
    // An empty list ends the volley too.
    list->numShips = 0;
    universe.time += s->MissileVolleyTime * 1.5f;
    EXPECT_EQ(1, missileDestroyerSpecialTargets(destroyer, list));
    memRelease(list);
}

TEST_F(MissileVolleys, ATargetOutOfEveryLauncherRangeIsApproachedInstead)
{
    // The target is moved along y only, so the heading's y alone shows the turn. With a range of
    // 5000, for example, the centres would be 0.95 * 5000 + 400 = 5150 apart.
    place(targets[0], {0.0f, -3000.0f + 0.95f * guns->guns[0].gunstatic->BulletRange + 400.0f, 0.0f});
    SelectionList* one = selListOfOne(destroyer);
    SelectionList* list = targetList();
    // The list holds three ships; cutting the count to one leaves only the distant target, as the
    // other two are near enough to be fired at.
    list->numShips = 1;
    cmdSpecialShips(&universe.orders, one, list);
    const float before = surface(destroyer, targets[0]);
    // Full universe ticks are needed here, because the order has to be carried out and the ship
    // has to turn and move; calling the special function alone would not show that.
    for (int tick = 0; tick < 16 * 10; ++tick) {
        univTickUpdate(UNIV_TICK_SECONDS);
    }
    EXPECT_EQ(0u, universe.missiles.count) << "at least 0.9 of the range away: no launch";
    // The third column of the rotation is the ship's forward direction. A y above 0.9 means it
    // points within about 26 degrees of the y axis.
    const Vector3 heading = {destroyer->rotation.m13, destroyer->rotation.m23, destroyer->rotation.m33};
    EXPECT_GT(heading.y, 0.9f) << "it turned towards the target";
    EXPECT_LT(surface(destroyer, targets[0]), before) << "and flies at it";
    memRelease(one);
    memRelease(list);
}

// Both launchers start level at 3, so the first missile shows the tie rule and the second shows
// that the launcher with fewer is chosen.
TEST_F(MissileVolleys, MissilesComeBackOnlyAfterTheLagAndToTheEmptiestLauncherFirst)
{
    guns->guns[0].numMissiles = 3;
    guns->guns[1].numMissiles = 3;
    SelectionList* list = targetList();
    // An empty list launches nothing, so the counts stay at 3, but the call still sets the moment
    // from which the lag is measured.
    list->numShips = 0;
    missileDestroyerSpecialTargets(destroyer, list); // a volley step now
    const float volleyAt = universe.time;
    // The last update in this loop runs just before the lag ends, since the condition is checked
    // before each call.
    for (int tick = 0; universe.time < volleyAt + s->MissileLagVolleyTime; ++tick) {
        missileDestroyerFrameUpdate(destroyer);
        universe.time += 1.0f / 16.0f;
    }
    EXPECT_EQ(3, guns->guns[0].numMissiles) << "nothing during the lag";
    EXPECT_EQ(3, guns->guns[1].numMissiles);
    // Set from volleyAt instead of added to, because the loop may overshoot the end of the lag by
    // up to 1/16 of a second.
    universe.time = volleyAt + s->MissileLagVolleyTime + 0.1f;
    missileDestroyerFrameUpdate(destroyer);
    EXPECT_EQ(4, guns->guns[0].numMissiles) << "a tie goes to the first";
    EXPECT_EQ(3, guns->guns[1].numMissiles);
    // Called again at the same time: the second launcher now has fewer missiles, but the
    // regeneration time since the last one has not passed.
    missileDestroyerFrameUpdate(destroyer);
    EXPECT_EQ(3, guns->guns[1].numMissiles) << "not before the regeneration time";
    universe.time += s->MissileRegenerateTime + 0.1f;
    missileDestroyerFrameUpdate(destroyer);
    EXPECT_EQ(4, guns->guns[1].numMissiles) << "the one with fewer";
    // A full launcher gains nothing.
    guns->guns[0].numMissiles = guns->guns[0].gunstatic->MaxMissiles;
    // Both must be full; otherwise the missile would simply go to the other launcher and the limit
    // would not be tested.
    guns->guns[1].numMissiles = secondLauncher.MaxMissiles;
    universe.time += s->MissileRegenerateTime + 0.1f;
    missileDestroyerFrameUpdate(destroyer);
    EXPECT_EQ(guns->guns[0].gunstatic->MaxMissiles, guns->guns[0].numMissiles);
    EXPECT_EQ(secondLauncher.MaxMissiles, guns->guns[1].numMissiles);
    memRelease(list);
}

class BigHosts : public ShipTypesFixture {
protected:
    static int32_t insideCount(const Ship* host)
    {
        // A host may have no record of ships inside, which counts as 0.
        const auto* inside = static_cast<const ShipsInside*>(host->shipsInside);
        return inside != nullptr ? int32_t(inside->ships.count) : 0;
    }
    // Appends one entry across the four parallel arrays, at the old count. The caller must stay
    // within their size.
    static void queue(HostPrizes* h, int32_t type, int32_t race, float seconds, uint8_t colour)
    {
        const int32_t at = h->retrofitCount++;
        h->retrofitType[at] = type;
        h->retrofitRace[at] = race;
        h->retrofitTime[at] = seconds;
        h->retrofitColour[at] = colour;
    }
};

// One tick of 1/16 = 0.0625 seconds runs out both the 0.01 and the 0.02 entry. If the pass moved
// on after removing entry 0, the interceptor moved into its place would be skipped and two entries
// would remain.
TEST_F(BigHosts, RunOutRetrofitEntriesBecomeShipsInsideAndEntriesWithoutStaticsVanish)
{
    Ship* carrier = make(Carrier, R1, {0.0f, 6000.0f, 0.0f}, 0);
    HostPrizes* h = hostPrizesOf(carrier);
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(0, h->retrofitCount);
    // The case depends on this type having no statics loaded; with them it would come out as a
    // ship like the interceptor.
    ASSERT_EQ(nullptr, univShipStaticsIfLoaded(P3Megaship, P3));
    // Two run out this tick, the unloaded one first: its place is taken by the
    // last entry, which must be examined in the same pass.
    queue(h, P3Megaship, P3, 0.01f, 1);
    queue(h, StandardFrigate, R2, 30.0f, 2);
    queue(h, LightInterceptor, R1, 0.02f, 3);
    const int32_t before = insideCount(carrier);
    carrierFrameUpdate(carrier);
    ASSERT_EQ(1, h->retrofitCount);
    EXPECT_EQ(StandardFrigate, h->retrofitType[0]);
    // The frigate's entry changes its place during the pass but must be counted down once only: 30
    // - 0.0625 = 29.9375.
    EXPECT_FLOAT_EQ(30.0f - 1.0f / 16.0f, h->retrofitTime[0]);
    ASSERT_EQ(before + 1, insideCount(carrier)) << "only the loaded type comes out";
    const auto* inside = static_cast<const ShipsInside*>(carrier->shipsInside);
    // The new ship is expected at the tail, behind any ships that were inside before.
    const auto* built = static_cast<const Ship*>(inside->ships.tail->object);
    EXPECT_EQ(LightInterceptor, built->shipType);
    EXPECT_EQ(3, built->colourScheme);
    EXPECT_EQ(&universe.players[0], built->owner);
}

TEST_F(BigHosts, ALeavingPrizeFreesItsSlotAndPointAndADeadHostGivesPrizesTheirFlagsBack)
{
    Ship* carrier = make(Carrier, R1, {0.0f, 6000.0f, 0.0f}, 0);
    HostPrizes* h = hostPrizesOf(carrier);
    Ship* prize = contents.ships[TEST_SHIPS_PER_PLAYER + 8];
    Ship* held = contents.ships[TEST_SHIPS_PER_PLAYER + 7];
    auto* status = static_cast<DockStatus*>(carrier->dockStatus);
    ASSERT_GT(status->numDockPoints, 2);
    // The test fills the prize slots directly instead of docking a ship, so it has to count the
    // dock point's user itself.
    status->points[2].users = 1;
    h->prizes[1] = prize;
    h->prizeDockPoint[1] = 2;
    h->prizes[3] = held;
    h->prizeDockPoint[3] = 2;
    carrierForgetShip(carrier, contents.ships[0]);
    EXPECT_EQ(prize, h->prizes[1]) << "another ship leaving changes nothing";
    carrierForgetShip(carrier, prize);
    EXPECT_EQ(nullptr, h->prizes[1]);
    EXPECT_EQ(0, status->points[2].users);
    // The slot is already empty, so this second call finds no prize and must not lower the user
    // count again.
    carrierForgetShip(carrier, prize);
    EXPECT_EQ(0, status->points[2].users) << "never below 0";

    h->prizes[1] = prize;
    // Both ships get the same flags of a prize being received. Only the tug flag set afterwards
    // differs, so it alone accounts for the different results.
    for (Ship* ship : {prize, held}) {
        ship->flags = (ship->flags & ~SOF_Selectable) | SOF_Salvaged;
        ship->flags2 |= SHIP2_PrizeReceiving;
    }
    held->flags3 |= SHIP3_HeldByTug;
    carrierDied(carrier);
    // Masking with both flags checks two things at once: selectable is set again and salvaged is
    // cleared.
    EXPECT_EQ(SOF_Selectable, prize->flags & (SOF_Selectable | SOF_Salvaged));
    EXPECT_EQ(0u, prize->flags2 & SHIP2_PrizeReceiving);
    EXPECT_EQ(SOF_Salvaged, held->flags & (SOF_Selectable | SOF_Salvaged)) << "a tug keeps its prize";
}

TEST_F(BigHosts, SavedRecordsNameTheirObjectsBySaveIndex)
{
    Ship* carrier = make(Carrier, R1, {0.0f, 6000.0f, 0.0f}, 0);
    Ship* mothership = contents.motherships[0];
    Ship* frigate = make(DDDFrigate, R1, {0.0f, -6000.0f, 0.0f}, 0);
    Ship* prize = contents.ships[TEST_SHIPS_PER_PLAYER + 8];
    auto* drones = static_cast<DDDFrigateData*>(static_cast<void*>(frigate->typeData));
    // Without this drone, index 3 would be added for a null object and the round trip would prove
    // nothing.
    ASSERT_NE(nullptr, drones->drones[5]);
    hostPrizesOf(carrier)->prizes[2] = prize;
    hostPrizesOf(mothership)->prizes[4] = prize;
    mothershipDoorUserSet(mothership, prize);
    sgObjTableBegin();
    for (UnivObject* object : {static_cast<UnivObject*>(carrier), static_cast<UnivObject*>(prize),
                               static_cast<UnivObject*>(mothership), static_cast<UnivObject*>(drones->drones[5])}) {
        // An object's index is its place in the order of adding: carrier 0, prize 1, mothership 2,
        // drone 3. Anything not added is saved as -1.
        sgObjTableAdd(object);
    }
    // saveFix overwrites the pointer fields in place with indices, so a slot is read here as a
    // number. Until loadFix has run, these fields must not be followed as pointers.
    const auto index = [](const void* slot) { return int32_t(reinterpret_cast<intptr_t>(slot)); };
    for (Ship* host : {carrier, mothership, frigate}) {
        shipTypeOpsTable[size_t(host->shipType)]->saveFix(host);
    }
    EXPECT_EQ(1, index(hostPrizesOf(carrier)->prizes[2]));
    EXPECT_EQ(-1, index(hostPrizesOf(carrier)->prizes[0]));
    EXPECT_EQ(1, index(hostPrizesOf(mothership)->prizes[4]));
    EXPECT_EQ(1, index(mothershipDoorUser(mothership)));
    EXPECT_EQ(3, index(drones->drones[5]));
    // The table must still hold the same objects in the same order, since loadFix turns each index
    // back into a pointer through it. It is freed only after this.
    for (Ship* host : {carrier, mothership, frigate}) {
        shipTypeOpsTable[size_t(host->shipType)]->loadFix(host);
    }
    EXPECT_EQ(prize, hostPrizesOf(carrier)->prizes[2]);
    EXPECT_EQ(nullptr, hostPrizesOf(carrier)->prizes[0]);
    EXPECT_EQ(prize, hostPrizesOf(mothership)->prizes[4]);
    EXPECT_EQ(prize, mothershipDoorUser(mothership));
    EXPECT_EQ(nullptr, drones->drones[4]) << "a drone outside the table is no object";
    sgTablesFree();
}

} // namespace
