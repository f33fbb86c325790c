// A battle's dead leave no pointer behind: ships that are attack targets,
// guards and guarded, hosts and riders, blob members, pinged, selected and
// moved aside for die; afterwards no order, list or object names them, and
// further ticks (under the sanitizer, which poisons freed heap blocks) never
// touch them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/list.h"
#include "core/mem.h"
#include "ingame/ping.h"
#include "orders/cmd.h"
#include "orders/cmdentry.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "shiptypes/shiptypeops.h"
#include "tests/support/flying_scene.h"
#include "tests/support/test_universe.h"
#include "tests/support/universe_digest.h"
#include "universe/attach.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdeath.h"
#include "universe/univtick.h"

namespace {

// Sets up several kinds of pointers between ships, kills the ships pointed at within one tick, and
// then looks for their addresses in the places that held them. The order of the phases matters:
// the pointers are made, one tick lets the orders act, the deaths are marked, and the next tick
// removes the ships. From then on the dead are only addresses to compare, not objects to read.
// Twenty more ticks and a text digest of the universe then look for pointers that the direct
// checks do not cover.
class BattleDeaths : public TestUniverseFixture {
protected:
    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        sceneBlobSettings();
        for (Ship* s : contents.ships) {
            s->health = 1e9f; // only the ships the test kills die; blasts kill no survivor
        }
    }
    Ship* ship(int player, int index) { return contents.ships[size_t(player * TEST_SHIPS_PER_PLAYER + index)]; }
    Ship* frigate(int player) { return ship(player, 8); }
    // Ships 3 to 7 of a player serve as fighters and ship 8 as the frigate, so index must stay
    // within 0 to 4: fighter(0, 5) would already be the frigate.
    Ship* fighter(int player, int index) { return ship(player, 3 + index); }
};

bool inList(const LinkedList& list, const void* object)
{
    for (const ListNode* node = list.head; node != nullptr; node = node->next) {
        if (node->object == object) {
            return true;
        }
    }
    return false;
}

// Compares addresses only and never reads through the pointer, so it may be called with a ship
// whose memory has been freed.
bool gone(const UnivObject* object)
{
    return !inList(universe.allObjects, object) && !inList(universe.ships, object) &&
           !inList(universe.impactable, object) && !inList(universe.drawList, object);
}

int32_t keepPing(Ping*, void*, void*, int32_t)
{
    return 0;
}

// An order without such a list has a null pointer there, which counts as not listing the ship.
bool listsShip(const SelectionList* list, const Ship* ship)
{
    return list != nullptr && selListHasShip(list, ship);
}

} // namespace

TEST_F(BattleDeaths, TheDeadLeaveNoPointerBehind)
{
    univTickUpdate(UNIV_TICK_SECONDS);
    Ship* target = frigate(1);
    Ship* guard = fighter(0, 0);
    Ship* guarded = frigate(0);
    Ship* host = ship(1, 0);
    Ship* rider = fighter(1, 2);
    Ship* passer = fighter(1, 3);
    Ship* survivor = fighter(0, 4);
    Ship* riderOfHost = fighter(1, 4);
    ASSERT_NE(nullptr, target->blob) << "the ships are blob members";

    // Fighters of player 0 attack through an operation that only takes aim.
    ShipTypeOps& fighterOps = static_cast<ShipStatics*>(fighter(0, 1)->statics)->custshipheader;
    // The operation table lies in the statics the fighter points to, so this replacement acts on
    // every ship with the same statics until it is set to null below.
    fighterOps.attack = [](Ship*, UnivObject*, float) {};
    SelectionList* attackers = selListOfOne(fighter(0, 1));
    SelectionList* targets = selListOfOne(target);
    cmdAttackShips(&universe.orders, attackers, targets);
    SelectionList* guards = selListOfOne(guard);
    SelectionList* protectees = selListOfOne(guarded);
    cmdProtectShips(&universe.orders, guards, protectees);
    memRelease(attackers);
    memRelease(targets);
    memRelease(guards);
    memRelease(protectees);
    attachShipTo(riderOfHost, host);
    attachShipTo(rider, fighter(0, 3));
    survivor->movingAsideFor = passer;
    survivor->flags2 |= SHIP2_MovingAside;
    survivor->recentAttacker = target;
    survivor->recentAttackerTicks = 80;
    Ping* ping = pingNew(nullptr, target, keepPing, nullptr, 0, nullptr);
    selListInsertAt(target, selCurrent, 0);
    selListInsertAt(passer, selHotkeyGroups[1], 0);
    passer->hotkeyBits = uint16_t(1u << 6);

    univTickUpdate(UNIV_TICK_SECONDS);
    // Without this check the null target expected after the deaths could also mean that the attack
    // had never begun.
    ASSERT_EQ(static_cast<UnivObject*>(target), fighter(0, 1)->target) << "the attacker aims at its target";

    Ship* dead[] = {target, guard, guarded, host, rider, passer};
    for (Ship* s : dead) {
        s->health = 0.0f;
        univMarkObjectDying(s, 3);
    }
    univTickUpdate(UNIV_TICK_SECONDS);

    for (const Ship* s : dead) {
        EXPECT_TRUE(gone(s));
        for (GroupOrder* order = cmdOrderFirst(&universe.orders); order != nullptr; order = cmdOrderNext(order)) {
            EXPECT_FALSE(listsShip(order->ships, s));
            EXPECT_FALSE(listsShip(order->targets, s));
            EXPECT_FALSE(listsShip(order->protectList, s));
        }
        EXPECT_FALSE(listsShip(selCurrent, s));
        EXPECT_FALSE(listsShip(selHotkeyGroups[1], s));
        // The ping has to outlive its owner, since it is read here after the tick that removed the
        // ship.
        EXPECT_NE(static_cast<const UnivObject*>(s), ping->owner);
    }
    EXPECT_EQ(nullptr, attachRecord(riderOfHost)) << "a rider of a dead host is released";
    EXPECT_EQ(nullptr, survivor->movingAsideFor);
    EXPECT_EQ(nullptr, survivor->recentAttacker);
    EXPECT_EQ(nullptr, fighter(0, 1)->target);

    fighterOps.attack = nullptr;
    for (int tick = 0; tick < 20; ++tick) {
        univTickUpdate(UNIV_TICK_SECONDS);
    }
    const std::string digest = universeDigest();
    const size_t dangling = digest.find("=gone");
    // If the match is on the digest's first line, rfind returns npos, and adding 1 wraps it to 0,
    // the start of the text.
    const size_t lineStart = dangling == std::string::npos ? 0 : digest.rfind('\n', dangling) + 1;
    EXPECT_EQ(std::string::npos, dangling) << "a pointer to an object that is gone:\n"
                                           << digest.substr(lineStart, digest.find('\n', dangling) - lineStart);
}
