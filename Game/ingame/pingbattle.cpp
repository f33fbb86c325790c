// Battle pings: on the battle frames of the universe tick, while no battle
// ping exists, every collision blob with a ship firing or under attack is
// split into fights of the ships taking part; each fight gets a ping that
// lives one evaluation period, whose record of the ships on both sides the
// battle chatter judges at its evaluation.
#include <algorithm>
#include <vector>

#include "audio/chatter.h"
#include "core/calllog.h"
#include "ingame/ping.h"
#include "ingame/pinglocal.h"
#include "ingame/sm.h"
#include "net/alliance.h"
#include "orders/cmd.h"
#include "orders/sellist.h"
#include "universe/bob.h"
#include "universe/univ.h"

BobProperties pingBobProperties = {};

namespace {

// Dying, hidden, disabled or being salvaged: out of any fight.
constexpr uint32_t PING_BATTLE_OUT = SOF_Dead | SOF_Hidden | SOF_Disabled | SOF_Salvaged;

int32_t pingBlobEnemies(const Blob* blob)
{
    return blob->enemyCapitalCount + blob->enemyStrikeCount + blob->enemyOtherCount;
}

bool pingBattleHolds(const PingBattle* battle, const Ship* ship)
{
    return std::find(battle->ships, battle->ships + battle->shipCount, ship) != battle->ships + battle->shipCount;
}

// Counts the ship to its side of the battle (sign +1 joining, -1 leaving).
void pingBattleCount(PingBattle* battle, const Ship* ship, int32_t sign)
{
    if (allianceShipIsFriendly(ship, universe.curPlayer) != 0) {
        battle->friendlyShips += sign;
    } else {
        battle->enemyShips += sign;
    }
}

// The targets of the record's attack orders join the battle while there is
// room; each order is walked once however many of its ships take part.
void pingBattleTargetsAdd(PingBattle* battle, int32_t capacity)
{
    std::vector<const GroupOrder*> walked;
    for (int32_t i = 0; i < battle->shipCount; ++i) {
        const GroupOrder* order = battle->ships[i]->order;
        if (order == nullptr || order->type != ORDER_ATTACK || order->targets == nullptr ||
            std::find(walked.begin(), walked.end(), order) != walked.end()) {
            continue;
        }
        walked.push_back(order);
        for (int32_t t = 0; t < order->targets->numShips && battle->shipCount < capacity; ++t) {
            Ship* target = order->targets->ship[t];
            if (pingBattleShipFilter(nullptr, target) != 0 && !pingBattleHolds(battle, target)) {
                battle->ships[battle->shipCount++] = target;
                pingBattleCount(battle, target, +1);
            }
        }
    }
}

void pingBattleAdd(Blob* blob)
{
    LinkedList groups = {nullptr, nullptr, 0};
    bobCollectFiltered(&pingBobProperties, &groups, blob, pingBattleShipFilter);
    const int32_t capacity = std::max(pingBlobEnemies(blob) + blob->friendlyShipCount, blob->members->count);
    for (ListNode* node = groups.head; node != nullptr; node = node->next) {
        auto* group = static_cast<Blob*>(node->object);
        void* data = nullptr;
        const auto bytes = int32_t(sizeof(PingBattle) + sizeof(Ship*) * size_t(capacity));
        Ping* ping = pingNew(&group->centre, nullptr, pingBattleEvaluate, &data, bytes, nullptr);
        pingLookApply(ping, pingTweaks.battle, PING_BATTLE);
        ping->size = group->radius;
        auto* battle = static_cast<PingBattle*>(data);
        battle->enemyShips = pingBlobEnemies(group);
        battle->friendlyShips = group->friendlyShipCount;
        battle->radius = group->radius;
        UnivObject** members = bobListEntries(group->members);
        battle->shipCount = std::min(group->members->count, capacity);
        for (int32_t i = 0; i < battle->shipCount; ++i) {
            battle->ships[i] = static_cast<Ship*>(members[i]);
        }
        pingBattleTargetsAdd(battle, capacity);
    }
    bobTreeFree(&groups);
}

} // namespace

int32_t pingBattleShipFilter(Blob*, UnivObject* object)
{
    if (object == nullptr || object->objtype != OBJ_ShipType || (object->flags & PING_BATTLE_OUT) != 0) {
        return 0;
    }
    const auto* ship = static_cast<const Ship*>(object);
    if (ship->shipType < 0 || size_t(ship->shipType) >= SM_SHIP_TYPES ||
        (smDisplayFlags[size_t(ship->shipType)] & SM_DISPLAY_NO_BATTLE_PING) != 0) {
        return 0;
    }
    const bool attackedByOther = ship->recentAttackerTicks != 0 && ship->recentAttacker != nullptr &&
                                 ship->recentAttacker->owner != universe.curPlayer;
    return ship->firing != 0 || attackedByOther ? 1 : 0;
}

void pingBattleScan()
{
    CALL_TRACE();
    if (pingFindByCallback(pingBattleEvaluate) != nullptr) {
        return;
    }
    for (ListNode* node = universe.blobs.head; node != nullptr; node = node->next) {
        auto* blob = static_cast<Blob*>(node->object);
        if ((blob->flags & (BLOB_ATTACKED | BLOB_FIRING)) != 0 && blob->members != nullptr) {
            pingBattleAdd(blob);
        }
    }
}

int32_t pingBattleEvaluate(Ping* ping, void*, void* userData, int32_t event)
{
    auto* battle = static_cast<PingBattle*>(userData);
    if (event == 0) {
        if (battle->enemyShips == 0 && battle->friendlyShips == 0) {
            return 1;
        }
        if (battle->enemyShips == 0) {
            chatterPingShipsReport(ping, battle);
        } else if (battle->friendlyShips == 0) {
            chatterPingStep();
        } else {
            chatterBattleAnalyze(ping, battle);
        }
        return 1;
    }
    UnivObject* leaving = pingDyingObject;
    if (leaving == nullptr || leaving->objtype != OBJ_ShipType) {
        return 0;
    }
    auto* ship = static_cast<Ship*>(leaving);
    Ship** end = battle->ships + battle->shipCount;
    Ship** at = std::find(battle->ships, end, ship);
    if (at == end) {
        return 0;
    }
    chatterShipHitTally(ship, battle);
    pingBattleCount(battle, ship, -1);
    *at = battle->ships[--battle->shipCount];
    return battle->shipCount == 0 ? 1 : 0;
}
