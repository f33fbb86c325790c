// A battle of the ship types of this folder for both races, with research
// ships linking, gravity wells holding ships, cloak fields and salvage
// corvettes capturing enemy ships, defense fighters beaming bullets and the
// other races' ships joining the second side, run twice
// with different heap layouts: the same universe digest after every tick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/test_universe.h"
#include "../support/tweak_kept.h"
#include "../support/universe_digest.h"
#include "core/mem.h"
#include "core/rng.h"
#include "orders/cmdentry.h"
#include "orders/dock.h"
#include "orders/sellist.h"
#include "orders/tactics.h"
#include "shiptypes/cloakfighter.h"
#include "shiptypes/cloakgenerator.h"
#include "shiptypes/gravwell.h"
#include "universe/aitrack.h"
#include "universe/otherstatics.h"
#include "universe/staticsload.h"
#include "universe/univcaps.h"
#include "universe/univ.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

namespace {

constexpr int32_t FLEET[] = {HeavyInterceptor, HeavyInterceptor,  AttackBomber,     CloakedFighter,
                             LightDefender,    LightCorvette,     HeavyCorvette,    MultiGunCorvette,
                             MinelayerCorvette, StandardFrigate,  IonCannonFrigate, DFGFrigate,
                             AdvanceSupportFrigate, RepairCorvette, Carrier, MissileDestroyer,
                             HeavyCruiser,     StandardDestroyer, DDDFrigate};
// The other races' ships, on the second side: the missile corvette fires
// volleys, the rest attack.
struct Stranger {
    int32_t type;
    int32_t race;
};
constexpr Stranger STRANGERS[] = {{P1MissileCorvette, P1}, {P1IonArrayFrigate, P1}, {P2MultiBeamFrigate, P2},
                                  {P2Swarmer, P2},         {P2Swarmer, P2},         {P3Frigate, P3}};
// The servicers repair their own side instead of attacking; the missile
// destroyer fires volleys at the enemy.
bool servicer(int32_t type)
{
    return type == AdvanceSupportFrigate || type == RepairCorvette || type == Carrier;
}

std::vector<std::string> runBattle(const std::vector<size_t>& heapPattern, int ticks)
{
    std::vector<void*> held;
    for (size_t size : heapPattern) {
        held.push_back(memAlloc(size, size % 3 == 0 ? uint32_t(MEM_POOLED) : 0u));
    }
    TweakTableKept kept{tacticsTweakTable};
    testUniverseStart();
    for (int32_t race : {R1, R2}) {
        mineStatics[race].loadFlags |= STATICS_NEEDED;
        univShipStatics(GravWellGenerator, race)->loadFlags |= STATICS_NEEDED;
        univShipStatics(CloakGenerator, race)->loadFlags |= STATICS_NEEDED;
    }
    univShipStatics(DefenseFighter, R1)->loadFlags |= STATICS_NEEDED;
    univShipStatics(SensorArray, R1)->loadFlags |= STATICS_NEEDED;
    for (const Stranger& stranger : STRANGERS) {
        univShipStatics(stranger.type, stranger.race)->loadFlags |= STATICS_NEEDED;
    }
    missileStatics[P1].loadFlags |= STATICS_NEEDED;
    univStaticsLoadMarked(false);
    testUniverseSampleBlobsSet();
    tacticsStartup();
    rngAllReset();
    SelectionList* sides[2];
    for (uint16_t player = 0; player < 2; ++player) {
        // Each side's mothership waits far off: a player without one loses
        // the game at its first loss.
        const Vector3 home = {player == 0 ? -20000.0f : 20000.0f, 0.0f, 0.0f};
        Ship* mothership = univNewShipLinked(Mothership, player == 0 ? R1 : R2, &home, player, 2);
        univCapsShipAdded(mothership, &universe.players[player]);
        universe.players[player].mothership = mothership;
    }
    for (uint16_t player = 0; player < 2; ++player) {
        sides[player] = selListAlloc(int32_t(std::size(FLEET)));
        const int32_t race = player == 0 ? R1 : R2;
        for (size_t i = 0; i < std::size(FLEET); ++i) {
            const Vector3 at = {player == 0 ? -2500.0f : 2500.0f, float(i) * 250.0f, player == 0 ? 0.0f : 800.0f};
            Ship* ship = univNewShipLinked(FLEET[i], race, &at, player, 2);
            sides[player]->ship[sides[player]->numShips++] = ship;
        }
    }
    for (int player = 0; player < 2; ++player) {
        SelectionList* attackers = selListDuplicate(sides[player], "battle", 0);
        cmdAttackShips(&universe.orders, attackers, sides[1 - player]);
        memRelease(attackers);
        for (int32_t i = 0; i < sides[player]->numShips; ++i) {
            if (servicer(sides[player]->ship[i]->shipType)) {
                SelectionList* one = selListOfOne(sides[player]->ship[i]);
                cmdSpecialShips(&universe.orders, one, sides[player]);
                memRelease(one);
            } else if (sides[player]->ship[i]->shipType == MissileDestroyer) {
                SelectionList* one = selListOfOne(sides[player]->ship[i]);
                cmdSpecialShips(&universe.orders, one, sides[1 - player]);
                memRelease(one);
            }
        }
        // The cloaked fighters fight cloaked.
        for (int32_t i = 0; i < sides[player]->numShips; ++i) {
            if (sides[player]->ship[i]->shipType == CloakedFighter) {
                cloakedFighterSpecialActivate(sides[player]->ship[i]);
            }
        }        // Research ships link into a station behind the lines; a gravity
        // well between the fleets holds what comes near.
        const int32_t race = player == 0 ? R1 : R2;
        SelectionList* research = selListAlloc(4);
        for (int i = 0; i < 4; ++i) {
            const Vector3 at = {player == 0 ? -9000.0f : 9000.0f, 3000.0f + 700.0f * float(i), 0.0f};
            research->ship[research->numShips++] = univNewShipLinked(ResearchShip, race, &at, player, 2);
        }
        dockShips(&universe.orders, research, DOCK_WITH_RESEARCH_PARTNER, nullptr);
        memRelease(research);
        const Vector3 well = {0.0f, player == 0 ? 1000.0f : 3000.0f, 400.0f};
        gravWellGeneratorSpecialActivate(univNewShipLinked(GravWellGenerator, race, &well, player, 2));
        // A cloak generator hides part of each fleet.
        const Vector3 cloak = {player == 0 ? -2500.0f : 2500.0f, 1500.0f, player == 0 ? 0.0f : 800.0f};
        cloakGeneratorSpecialActivate(univNewShipLinked(CloakGenerator, race, &cloak, player, 2));
        // Three salvage corvettes go for the enemy fleet.
        SelectionList* salvagers = selListAlloc(3);
        for (int i = 0; i < 3; ++i) {
            const Vector3 at = {player == 0 ? -4000.0f : 4000.0f, 600.0f * float(i), 200.0f};
            salvagers->ship[salvagers->numShips++] = univNewShipLinked(SalCapCorvette, race, &at, player, 2);
        }
        cmdSpecialShips(&universe.orders, salvagers, sides[1 - player]);
        memRelease(salvagers);
    }
    SelectionList* strangers = selListAlloc(int32_t(std::size(STRANGERS)));
    for (size_t i = 0; i < std::size(STRANGERS); ++i) {
        const Vector3 at = {3500.0f, 300.0f * float(i), -400.0f};
        strangers->ship[strangers->numShips++] = univNewShipLinked(STRANGERS[i].type, STRANGERS[i].race, &at, 1, 2);
    }
    cmdAttackShips(&universe.orders, strangers, sides[0]);
    SelectionList* volley = selListOfOne(strangers->ship[0]);
    cmdSpecialShips(&universe.orders, volley, sides[0]);
    memRelease(volley);
    memRelease(strangers);
    // Each side keeps a sensor array behind its lines.
    for (uint16_t player = 0; player < 2; ++player) {
        const Vector3 at = {player == 0 ? -12000.0f : 12000.0f, -3000.0f, 0.0f};
        univNewShipLinked(SensorArray, R1, &at, player, 2);
    }
    // Defense fighters of the first race shoot down what comes at its fleet.
    for (int i = 0; i < 3; ++i) {
        const Vector3 at = {-1800.0f, 900.0f * float(i), 300.0f};
        Ship* guard = univNewShipLinked(DefenseFighter, R1, &at, 0, 2);
        const Vector3 heading = {1.0f, 0.0f, 0.0f};
        const Vector3 up = {0.0f, 0.0f, 1.0f};
        aitrackSetOrientation(guard, &heading, &up);
    }
    std::vector<std::string> digests;
    for (int tick = 0; tick < ticks; ++tick) {
        univTickUpdate(UNIV_TICK_SECONDS);
        digests.push_back(universeDigest());
    }
    memRelease(sides[0]);
    memRelease(sides[1]);
    tacticsShutdown();
    testUniverseStop();
    for (void* block : held) {
        memRelease(block);
    }
    return digests;
}

TEST(ShipTypesDeterminism, TheBattleGivesTheSameDigestEveryTickWhateverTheHeapLayout)
{
    const int ticks = 16 * 40;
    const std::vector<std::string> first = runBattle({}, ticks);
    const std::vector<std::string> second = runBattle({24, 96, 1000, 33, 4096, 72, 512}, ticks);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(first[i], second[i]) << "tick " << i + 1 << "\n" << universeDigestDifference(first[i], second[i]);
    }
}

} // namespace
