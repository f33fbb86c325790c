// The mission library's questions, searches and filters.
#include "script/qivquery.h"

#include <cstring>

#include "ai/aimove.h"
#include "ai/aiteam.h"
#include "core/vecmath.h"
#include "ingame/mv.h"
#include "orders/cmd.h"
#include "orders/dock.h"
#include "orders/sel.h"
#include "render/camera.h"
#include "render/rndscene.h"
#include "script/qiv.h"
#include "universe/aitrack.h"
#include "universe/shipstatics.h"
#include "universe/type.h"
#include "universe/univ.h"

namespace {

// Counts only together with dockShipLatched: qivShipIsDocked wants both before it calls a visible
// ship docked.
constexpr uint32_t QIV_SHIP_DOCKED_BIT = SHIP2_StayDocked; // 0x1000
// Read inverted by qivShipIsLaunched: while the bit is set the ship has not finished launching.
constexpr uint32_t QIV_SHIP_LAUNCH_BIT = 0x20000000u;
constexpr uint32_t QIV_SHIP_HOLDS_CAPTURE = 0x1000000u;
constexpr uint32_t QIV_AIT_STATUS_DOCKING = 0x4000u;
constexpr uint16_t QIV_SWITCHED_SIDES = 0x100;
// Handed to aitrackWithinCubeOfPoint, so attackers are picked by a box around one ship of the
// team, not by the squared distances used elsewhere here.
constexpr float QIV_ATTACKER_CUBE = 10000.0f;

// A ship without an owner gives -1, so it matches neither player 0 nor player 1. It still passes a
// "not player 0" test such as the one in qivSelectOwn.
int32_t qivPlayerIndexOf(const Ship* ship)
{
    return ship->owner != nullptr ? int32_t(ship->owner->index) : -1;
}

bool qivShipLive(const Ship* ship)
{
    return (ship->flags & (SOF_Dead | SOF_Hidden)) == 0;
}

// Free to be found by an enemy search: not held, disabled, in hyperspace or
// hidden.
bool qivShipFindable(const Ship* ship)
{
    // SOF_Dead is not among these bits, so each enemy search tests it beside this call.
    return (ship->flags & (SOF_Salvaged | SOF_Disabled | SOF_Hyperspace | SOF_Hidden)) == 0;
}

// Saves the square root, so callers compare with distance * distance. Offsets of 100, 200 and 200
// give 10000 + 40000 + 40000 = 90000, exactly the limit for a distance of 300: in range for the
// tests with <=, out of range for qivSelectNearPoint, which uses <.
float qivSquaredDistance(const Vector3& a, const float* b)
{
    const float dx = a.x - b[0], dy = a.y - b[1], dz = a.z - b[2];
    return dx * dx + dy * dy + dz * dz;
}

// A missing current team becomes a null list, which qivCount turns into 0, so most team questions
// need one check for both cases.
const SelectionList* qivTeamList()
{
    return qivCurrentTeam != nullptr ? qivCurrentTeam->shipList.list : nullptr;
}

int32_t qivCount(const SelectionList* list)
{
    return list != nullptr ? list->numShips : 0;
}

// The output of a search, emptied; null when it cannot take ships.
SelectionBuffer* qivOutput(SelectionBuffer* selection)
{
    if (selection == nullptr || selection->list == nullptr) {
        return nullptr;
    }
    // Only the count is reset. A caller whose input is this same selection must take what it needs
    // from it before this call.
    selection->list->numShips = 0;
    return selection;
}

// Every ship of the universe that passes, into the emptied output.
template <typename Pass> int32_t qivSearch(SelectionBuffer* selection, Pass pass)
{
    // The output is emptied before the first ship is tested, so a pass function must not depend on
    // the ships the selection held.
    SelectionBuffer* out = qivOutput(selection);
    if (out == nullptr) {
        return 0;
    }
    for (const ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        auto* ship = static_cast<Ship*>(node->object);
        if (pass(ship)) {
            selBufferAppend(out, ship);
        }
    }
    return out->list->numShips;
}

// A per-ship percent: 100 x value / maximum, and the team's whole or worst.
template <typename Value, typename Maximum> int32_t qivTeamMean(Value value, Maximum maximum)
{
    const SelectionList* list = qivTeamList();
    if (qivCount(list) == 0) {
        return 0;
    }
    // Divides the sums rather than averaging the percents, so ships with a large maximum weigh
    // more. Ships at 50 of 100 and 900 of 900 give 950 / 1000 = 95, not the 75 that a mean of 50
    // and 100 would give.
    float sum = 0.0f, sumMax = 0.0f;
    for (int32_t i = 0; i < list->numShips; ++i) {
        sum += value(list->ship[i]);
        sumMax += maximum(list->ship[i]);
    }
    // When no ship has a maximum (a team of ships without fuel tanks, say) the answer is 0 and the
    // division is skipped. The percent is truncated, not rounded.
    return sumMax > 0.0f ? int32_t(100.0f * sum / sumMax) : 0;
}

template <typename Value, typename Maximum> int32_t qivTeamWorst(Value value, Maximum maximum)
{
    const SelectionList* list = qivTeamList();
    if (qivCount(list) == 0) {
        return 0;
    }
    // Starts above 100 so that a ship at full value still replaces it. The empty team has already
    // returned, so at least one ship is compared.
    int32_t worst = 110;
    for (int32_t i = 0; i < list->numShips; ++i) {
        const float most = maximum(list->ship[i]);
        // A ship whose maximum is 0 counts as 0 percent and so pulls the worst down to 0, whereas
        // in qivTeamMean it adds nothing to the maximum. Truncation makes 199 of 200 read as 99.
        const int32_t percent = most > 0.0f ? int32_t(100.0f * value(list->ship[i]) / most) : 0;
        worst = percent < worst ? percent : worst;
    }
    return worst;
}

float qivHealth(const Ship* ship)
{
    return ship->health;
}
float qivMaxHealth(const Ship* ship)
{
    return univShipStaticsOf(ship)->maxhealth;
}
float qivFuel(const Ship* ship)
{
    return ship->fuel;
}
float qivMaxFuel(const Ship* ship)
{
    return univShipStaticsOf(ship)->maxfuel;
}

// A filter: in place when target and source are one selection, else a copy.
template <typename Pass> int32_t qivFilter(SelectionBuffer* target, SelectionBuffer* source, Pass pass)
{
    // With either selection missing the target is left as it was, unlike the searches, which empty
    // their output first.
    if (target == nullptr || target->list == nullptr || source == nullptr || source->list == nullptr) {
        return 0;
    }
    // The test compares the buffers, not their lists. The copy path below empties the target
    // before it reads the source, so two different buffers must have two different lists.
    if (target == source) {
        SelectionList* list = target->list;
        // The index moves on only when a ship passes, because a removal puts an untested ship in
        // the same place. With A, B, C and A failing, C moves to the front and is tested next,
        // then B. Filtering in place can therefore change which ship is first, while the copy path
        // keeps the source's order.
        for (int32_t i = 0; i < list->numShips;) {
            if (pass(list->ship[i])) {
                ++i;
            } else {
                // The last ship takes this place and is tested next.
                selListRemove(list, list->ship[i]);
            }
        }
        return list->numShips;
    }
    target->list->numShips = 0;
    for (int32_t i = 0; i < source->list->numShips; ++i) {
        if (pass(source->list->ship[i])) {
            selBufferAppend(target, source->list->ship[i]);
        }
    }
    return target->list->numShips;
}

const Ship* qivFirstShip(const SelectionBuffer* selection)
{
    // The order and tactics questions answer for this one ship, so the order of ships within a
    // selection matters to them.
    return selection != nullptr && qivCount(selection->list) > 0 ? selection->list->ship[0] : nullptr;
}

} // namespace

// --- the current team --------------------------------------------------------

int32_t qivIsCurrentTeam(const AITeam* team)
{
    // A null team matches when there is no current team.
    return team == qivCurrentTeam ? 1 : 0;
}

int32_t qivTeamShipCount()
{
    return qivCount(qivTeamList());
}

int32_t qivTeamOriginalCount()
{
    return qivCurrentTeam != nullptr ? qivCurrentTeam->origShipCount : 0;
}

int32_t qivTeamNewShipsTaken()
{
    if (qivCurrentTeam == nullptr) {
        return 0;
    }
    // Reading consumes the count: a second call before more ships join returns 0, so only one
    // caller can act on each arrival.
    const int32_t count = qivCurrentTeam->newShips;
    qivCurrentTeam->newShips = 0;
    return count;
}

int32_t qivTeamMeanHealth()
{
    return qivTeamMean(qivHealth, qivMaxHealth);
}

int32_t qivTeamWorstHealth()
{
    return qivTeamWorst(qivHealth, qivMaxHealth);
}

int32_t qivTeamMeanFuel()
{
    return qivTeamMean(qivFuel, qivMaxFuel);
}

int32_t qivTeamWorstFuel()
{
    return qivTeamWorst(qivFuel, qivMaxFuel);
}

int32_t qivTeamNearPoint(const float* point, float distance)
{
    const SelectionList* list = qivTeamList();
    const float limit = distance * distance;
    // One ship in range is enough, and a ship exactly at the distance counts. A null point ends
    // the loop at once and gives 0.
    for (int32_t i = 0; point != nullptr && i < qivCount(list); ++i) {
        if (qivSquaredDistance(list->ship[i]->position, point) <= limit) {
            return 1;
        }
    }
    return 0;
}

int32_t qivTeamIsDocking()
{
    // Asks the team's own status bit, not its ships; qivTeamAllDocked is the one that looks at the
    // ships.
    return qivCurrentTeam != nullptr && (qivCurrentTeam->teamStatus & QIV_AIT_STATUS_DOCKING) != 0 ? 1 : 0;
}

int32_t qivTeamAllDocked()
{
    const SelectionList* list = qivTeamList();
    // Without this check an empty team would fall through the loop and count as fully docked.
    if (qivCount(list) == 0) {
        return 0;
    }
    for (int32_t i = 0; i < list->numShips; ++i) {
        if (qivShipIsDocked(list->ship[i]) == 0) {
            return 0;
        }
    }
    return 1;
}

int32_t qivTeamAllLaunched()
{
    const SelectionList* list = qivTeamList();
    // An empty team has not launched, for the same reason as in qivTeamAllDocked.
    if (qivCount(list) == 0) {
        return 0;
    }
    for (int32_t i = 0; i < list->numShips; ++i) {
        if (qivShipIsLaunched(list->ship[i]) == 0) {
            return 0;
        }
    }
    return 1;
}

int32_t qivAttackersOfCurrentTeam(SelectionBuffer* selection)
{
    // With no current team this still empties the selection, because qivAttackersOfTeam clears its
    // output before it looks at the team.
    return qivAttackersOfTeam(qivCurrentTeam, selection);
}

// --- ships and selections -------------------------------------------------------

int32_t qivSelectionCount(const SelectionBuffer* selection)
{
    return selection != nullptr ? qivCount(selection->list) : 0;
}

void qivSelectionClear(SelectionBuffer* selection)
{
    qivSelectionEmptyList(selection);
}

int32_t qivShipsOrderKind(const SelectionBuffer* selection)
{
    const Ship* ship = qivFirstShip(selection);
    // 0 stands for an empty selection as well as for a first ship without an order.
    return ship != nullptr && ship->order != nullptr ? int32_t(ship->order->type) : 0;
}

int32_t qivShipsOrderFlags(const SelectionBuffer* selection)
{
    const Ship* ship = qivFirstShip(selection);
    return ship != nullptr && ship->order != nullptr ? int32_t(ship->order->flags) : 0;
}

int32_t qivShipsTactics(const SelectionBuffer* selection)
{
    const Ship* ship = qivFirstShip(selection);
    return ship != nullptr ? ship->tactics : -1;
}

int32_t qivShipsCountOfType(const SelectionBuffer* selection, const char* typeName)
{
    const int32_t type = typeShipTypeFromName(typeName);
    int32_t count = 0;
    for (int32_t i = 0; selection != nullptr && i < qivCount(selection->list); ++i) {
        count += selection->list->ship[i]->shipType == type ? 1 : 0;
    }
    return count;
}

int32_t qivShipIsDocked(const Ship* ship)
{
    // Hidden but not in hyperspace is taken as being inside another ship. Such a ship is docked
    // unless dockShipServicedInside reports it; any other ship must have the docked bit and be
    // latched. A ship hidden by hyperspace goes to the second test, so a jump alone does not count
    // as docking.
    if ((ship->flags & SOF_Hidden) != 0 && (ship->flags & SOF_Hyperspace) == 0) {
        return dockShipServicedInside(ship) != 0 ? 0 : 1;
    }
    return (ship->flags2 & QIV_SHIP_DOCKED_BIT) != 0 && dockShipLatched(ship) != 0 ? 1 : 0;
}

int32_t qivShipIsLaunched(const Ship* ship)
{
    return (ship->flags2 & QIV_SHIP_LAUNCH_BIT) == 0 ? 1 : 0;
}

int32_t qivShipsHeldCount(const SelectionBuffer* selection)
{
    int32_t count = 0;
    for (int32_t i = 0; selection != nullptr && i < qivCount(selection->list); ++i) {
        count += (selection->list->ship[i]->flags & SOF_Salvaged) != 0 ? 1 : 0;
    }
    return count;
}

int32_t qivTeamPathProgress()
{
    const AITeam* team = qivCurrentTeam;
    if (team == nullptr || qivCount(team->shipList.list) == 0) {
        return -1;
    }
    // Falls back to the head of the move queue without making it current, so asking does not
    // advance the team.
    const AITeamMove* move = team->curMove;
    if (move == nullptr && team->moves.head != nullptr) {
        move = static_cast<const AITeamMove*>(team->moves.head->object);
    }
    if (move == nullptr) {
        return -1;
    }
    switch (move->moveType) {
    case MOVE_PATROLPATH: return move->started != 0 ? 0 : 1;
    case MOVE_PATHPOINT: return move->data.point.pointIndex + 1;
    default: return -1;
    }
}

int32_t qivShipsOnScreen(const SelectionBuffer* selection)
{
    int32_t count = 0;
    // The camera is checked in the loop condition, so without one no ship is tested and the count
    // stays 0.
    for (int32_t i = 0; camCurrent != nullptr && selection != nullptr && i < qivCount(selection->list); ++i) {
        count += rndObjectInFront(selection->list->ship[i], camCurrent) ? 1 : 0;
    }
    return count;
}

int32_t qivShipsInFormation(const SelectionBuffer* selection, int32_t formationType)
{
    for (int32_t i = 0; selection != nullptr && i < qivCount(selection->list); ++i) {
        const GroupOrder* formation = selection->list->ship[i]->formationOrder;
        // One matching ship is enough here, and -1 accepts any type. qivSelectedInFormation
        // differs on both points.
        if (formation != nullptr && (formationType == -1 || formation->formationType == formationType)) {
            return 1;
        }
    }
    return 0;
}

int32_t qivSelectedInFormation(int32_t formationType)
{
    // Every selected ship has to be in the formation, so an empty selection is turned away first
    // or it would pass. The type must match exactly; -1 is no wildcard here.
    if (selCurrent->numShips == 0) {
        return 0;
    }
    for (int32_t i = 0; i < selCurrent->numShips; ++i) {
        const GroupOrder* formation = selCurrent->ship[i]->formationOrder;
        if (formation == nullptr || formation->formationType != formationType) {
            return 0;
        }
    }
    return 1;
}

int32_t qivSelectedCount()
{
    return selCurrent->numShips;
}

int32_t qivSelectedIsType(int32_t index, const char* typeName)
{
    // The range check has to come first, since && stops before the array is read with a bad index.
    return index >= 0 && index < selCurrent->numShips &&
                   selCurrent->ship[index]->shipType == typeShipTypeFromName(typeName)
               ? 1
               : 0;
}

int32_t qivGetPlayerSelection(SelectionBuffer* selection)
{
    if (selection == nullptr || selection->list == nullptr) {
        return 0;
    }
    while (selection->list->numShips > 0) {
        selListRemoveOrdered(selection->list, selection->list->ship[0]);
    }
    for (int32_t i = 0; i < selCurrent->numShips; ++i) {
        selBufferAppend(selection, selCurrent->ship[i]);
    }
    // This is the count of the player's selection, not of the list just filled.
    return selCurrent->numShips;
}

int32_t qivPointsDistance(const float* a, const float* b)
{
    const Vector3 from = {a[0], a[1], a[2]};
    // Both points must be valid arrays of three floats, as neither is checked. The fraction is
    // dropped, so a distance of 99.9 reads as 99.
    return int32_t(mathFastSqrt(double(qivSquaredDistance(from, b))));
}

int32_t qivPointInVolume(const LevelVolume* volume, const float* point)
{
    // A missing volume or point counts as outside.
    return volume != nullptr && point != nullptr ? volContainsPoint(*volume, {point[0], point[1], point[2]}) : 0;
}

int32_t qivPlayerRace()
{
    return universe.players[0].race;
}

int32_t qivMoveCursorDistance()
{
    return int32_t(mvLastDistance);
}

int32_t qivMoveCursorHeight()
{
    return int32_t(mvLastHeight);
}

// --- searches ------------------------------------------------------------------

int32_t qivShipsInVolume(const LevelVolume* volume, SelectionBuffer* selection)
{
    if (volume == nullptr) {
        // A search in which nothing passes, used for its side effect: the selection still ends up
        // empty instead of keeping old ships.
        return qivSearch(selection, [](const Ship*) { return false; });
    }
    return qivSearch(selection,
                     [&](const Ship* ship) { return qivShipLive(ship) && volContainsPoint(*volume, ship->position); });
}

int32_t qivEnemiesInVolume(const LevelVolume* volume, SelectionBuffer* selection)
{
    return qivSearch(selection, [&](const Ship* ship) {
        // An enemy is a ship of player 0, because the scripts speak for the computer's side. The
        // volume is tested last, after the cheap flag and owner checks.
        return volume != nullptr && qivPlayerIndexOf(ship) == 0 && (ship->flags & SOF_Dead) == 0 &&
               qivShipFindable(ship) && volContainsPoint(*volume, ship->position);
    });
}

int32_t qivEnemiesInVolumeScan(const LevelVolume* volume, SelectionBuffer* selection)
{
    return qivEnemiesInVolume(volume, selection);
}

int32_t qivEnemiesNearTeam(SelectionBuffer* selection, float distance)
{
    const SelectionList* team = qivTeamList();
    if (qivCount(team) == 0) {
        // Called only to empty the output, so that old results do not survive when there is no
        // team to measure from.
        qivOutput(selection);
        return 0;
    }
    // Distances are measured from the team's first ship alone; an enemy close to another member
    // but far from this one is not found.
    const Ship* reference = team->ship[0];
    const float limit = distance * distance;
    return qivSearch(selection, [&](const Ship* ship) {
        const float at[3] = {reference->position.x, reference->position.y, reference->position.z};
        return qivPlayerIndexOf(ship) == 0 && (ship->flags & SOF_Dead) == 0 && qivShipFindable(ship) &&
               (ship == reference || qivSquaredDistance(ship->position, at) <= limit);
    });
}

int32_t qivEnemiesNearSelection(SelectionBuffer* selection, float distance)
{
    if (selection == nullptr || qivCount(selection->list) == 0) {
        return qivSearch(selection, [](const Ship*) { return false; });
    }
    const SelectionList* list = selection->list;
    // The last ship is the fallback reference. The loop below replaces it with the first ship of
    // player 0, so for a list of own, enemy, own the reference is the second ship.
    const Ship* reference = list->ship[list->numShips - 1];
    for (int32_t i = 0; i < list->numShips; ++i) {
        if (qivPlayerIndexOf(list->ship[i]) == 0) {
            reference = list->ship[i];
            break;
        }
    }
    // The reference has to be settled by now: qivSearch empties this very selection before it
    // tests any ship.
    const float at[3] = {reference->position.x, reference->position.y, reference->position.z};
    const float limit = distance * distance;
    return qivSearch(selection, [&](const Ship* ship) {
        return qivPlayerIndexOf(ship) == 0 && (ship->flags & SOF_Dead) == 0 && qivShipFindable(ship) &&
               (ship == reference || qivSquaredDistance(ship->position, at) <= limit);
    });
}

int32_t qivEnemiesNearPoint(SelectionBuffer* selection, const float* point, float distance)
{
    const float limit = distance * distance;
    return qivSearch(selection, [&](const Ship* ship) {
        // There is no owner test here, so ships of every player are returned, unlike the searches
        // near a team or a selection.
        return point != nullptr && (ship->flags & SOF_Dead) == 0 && qivShipFindable(ship) &&
               qivSquaredDistance(ship->position, point) <= limit;
    });
}

int32_t qivFindShipsOfType(SelectionBuffer* selection, const char* typeName, int32_t playerIndex)
{
    const int32_t type = typeShipTypeFromName(typeName);
    return qivSearch(selection, [&](const Ship* ship) {
        // A player index of -1 finds ships without an owner, as that is what qivPlayerIndexOf
        // gives for them.
        return qivShipLive(ship) && ship->shipType == type && qivPlayerIndexOf(ship) == playerIndex;
    });
}

int32_t qivFindEnemyShipsOfType(SelectionBuffer* selection, const char* typeName)
{
    return qivFindShipsOfType(selection, typeName, 0);
}

int32_t qivFindOwnShipsOfType(SelectionBuffer* selection, const char* typeName)
{
    // Own means exactly player 1 here, which is narrower than qivSelectOwn, where every ship not
    // of player 0 passes.
    return qivFindShipsOfType(selection, typeName, 1);
}

int32_t qivFindShipsOfClass(SelectionBuffer* selection, const char* className, int32_t playerIndex)
{
    const int32_t shipClass = typeClassFromName(className);
    return qivSearch(selection, [&](const Ship* ship) {
        return qivShipLive(ship) && univShipStaticsOf(ship)->shipclass == shipClass &&
               qivPlayerIndexOf(ship) == playerIndex;
    });
}

int32_t qivFindEnemyShipsOfClass(SelectionBuffer* selection, const char* className)
{
    return qivFindShipsOfClass(selection, className, 0);
}

int32_t qivFindOwnShipsOfClass(SelectionBuffer* selection, const char* className)
{
    return qivFindShipsOfClass(selection, className, 1);
}

int32_t qivAttackersOfTeam(const AITeam* team, SelectionBuffer* selection)
{
    // Emptied before the team is checked, so a missing or empty team leaves no old attackers
    // behind.
    SelectionBuffer* out = qivOutput(selection);
    if (out == nullptr || team == nullptr || qivCount(team->shipList.list) == 0) {
        return 0;
    }
    const SelectionList* ships = team->shipList.list;
    const Ship* reference = nullptr;
    // Takes the first ship that is not hidden and then stops. If the whole team is hidden there is
    // no place to measure from and the answer is 0.
    for (int32_t i = 0; i < ships->numShips && reference == nullptr; ++i) {
        reference = (ships->ship[i]->flags & SOF_Hidden) == 0 ? ships->ship[i] : nullptr;
    }
    if (reference == nullptr) {
        return 0;
    }
    for (const ListNode* node = universe.orders.head; node != nullptr; node = node->next) {
        const auto* order = static_cast<const GroupOrder*>(node->object);
        // Besides plain attack orders, an order of any other type counts when it carries the
        // passive-attack or move-attack flag.
        const bool attacking = order->type == ORDER_ATTACK ||
                               (order->flags & (ORDERFLAG_PASSIVEATTACK | ORDERFLAG_MOVEATTACK)) != 0;
        // The null checks come before selListsOverlap, which needs the target list. One team ship
        // among the targets is enough for the order to count.
        if (!attacking || order->targets == nullptr || order->ships == nullptr ||
            selListsOverlap(order->targets, ships) == 0) {
            continue;
        }
        for (int32_t i = 0; i < order->ships->numShips; ++i) {
            Ship* attacker = order->ships->ship[i];
            // Each attacker is measured against the one reference ship, not against the ship it is
            // attacking.
            if (aitrackWithinCubeOfPoint(attacker, &reference->position, QIV_ATTACKER_CUBE) != 0) {
                // Appended uniquely so that a ship found in two matching orders is counted once.
                selBufferAppendUnique(out, attacker);
            }
        }
    }
    return out->list->numShips;
}

// --- filters -------------------------------------------------------------------

int32_t qivSelectEnemies(SelectionBuffer* target, SelectionBuffer* source)
{
    return qivFilter(target, source, [](const Ship* ship) { return qivPlayerIndexOf(ship) == 0; });
}

int32_t qivSelectOwn(SelectionBuffer* target, SelectionBuffer* source)
{
    // The exact opposite of qivSelectEnemies: ships of other players and ships without an owner
    // are kept too, so the two filters split a selection with nothing left over.
    return qivFilter(target, source, [](const Ship* ship) { return qivPlayerIndexOf(ship) != 0; });
}

int32_t qivSelectClass(SelectionBuffer* target, SelectionBuffer* source, const char* className)
{
    const int32_t shipClass = typeClassFromName(className);
    return qivFilter(target, source,
                     [&](const Ship* ship) { return univShipStaticsOf(ship)->shipclass == shipClass; });
}

int32_t qivSelectType(SelectionBuffer* target, SelectionBuffer* source, const char* typeName)
{
    const int32_t type = typeShipTypeFromName(typeName);
    return qivFilter(target, source, [&](const Ship* ship) { return ship->shipType == type; });
}

int32_t qivSelectCapital(SelectionBuffer* target, SelectionBuffer* source)
{
    return qivFilter(target, source, [](const Ship* ship) { return univShipStaticsOf(ship)->isCapitalShip != 0; });
}

int32_t qivSelectNonCapital(SelectionBuffer* target, SelectionBuffer* source)
{
    return qivFilter(target, source, [](const Ship* ship) { return univShipStaticsOf(ship)->isCapitalShip == 0; });
}

int32_t qivSelectNotDocked(SelectionBuffer* target, SelectionBuffer* source)
{
    return qivFilter(target, source, [](const Ship* ship) {
        // Only the hidden test of qivShipIsDocked is applied. A visible ship latched to another
        // passes this filter although qivShipIsDocked calls it docked.
        return !((ship->flags & SOF_Hidden) != 0 && (ship->flags & SOF_Hyperspace) == 0);
    });
}

int32_t qivSelectDamaged(SelectionBuffer* target, SelectionBuffer* source, int32_t percent)
{
    return qivFilter(target, source, [&](const Ship* ship) {
        // The limit is included: at 50 percent of a maximum of 800 a ship with 400 health is kept
        // and one with 401 is not. With 100 percent undamaged ships pass as well.
        return ship->health <= float(percent) * univShipStaticsOf(ship)->maxhealth / 100.0f;
    });
}

int32_t qivSelectMoving(SelectionBuffer* target, SelectionBuffer* source)
{
    return qivFilter(target, source, [](const Ship* ship) { return (ship->motionBits & 0x2) != 0; });
}

int32_t qivSelectSpecialKind(SelectionBuffer* target, SelectionBuffer* source, int32_t kind)
{
    return qivFilter(target, source, [&](const Ship* ship) { return qivShipIsSpecialKind(ship, kind) != 0; });
}

int32_t qivShipIsSpecialKind(const Ship* ship, int32_t kind)
{
    switch (kind) {
    case 1:
        // Both parts are needed: the right ship type and the flag for a capture in hand.
        return ship->shipType == SalCapCorvette && (ship->flags2 & QIV_SHIP_HOLDS_CAPTURE) != 0 ? 1 : 0;
    case 2:
        return (ship->flags & SOF_Salvaged) != 0 ? 1 : 0;
    case 3:
        switch (univShipStaticsOf(ship)->shipclass) {
        case CLASS_HeavyCruiser:
        case CLASS_Carrier:
        case CLASS_Destroyer:
        case CLASS_Fighter:
            return 1;
        case CLASS_Frigate:
            // Frigates and corvettes are combat ships except for the two support types named in
            // each case. A new support type of either class has to be excluded here, or it will
            // count as combat.
            return ship->shipType != CloakGenerator && ship->shipType != ResourceController ? 1 : 0;
        case CLASS_Corvette:
            return ship->shipType != RepairCorvette && ship->shipType != SalCapCorvette ? 1 : 0;
        // Classes not listed above are not combat ships, so a new fighting class must be added by
        // hand.
        default:
            return 0;
        }
    case 4:
        return (ship->special & QIV_SWITCHED_SIDES) != 0 ? 1 : 0;
    default:
        return 0;
    }
}

int32_t qivSelectIndex(SelectionBuffer* target, const SelectionBuffer* source, int32_t index)
{
    // The target is emptied before anything else is checked, so a bad index leaves it empty rather
    // than unchanged. Target and source must be separate selections, as the source is counted
    // after that.
    if (qivOutput(target) == nullptr || source == nullptr || index < 0 || index >= qivCount(source->list)) {
        return 0;
    }
    selBufferAppend(target, source->list->ship[index]);
    return 1;
}

int32_t qivSelectNearPoint(SelectionBuffer* target, const SelectionBuffer* source, const float* point,
                           float distance)
{
    if (qivOutput(target) == nullptr || source == nullptr || source->list == nullptr || point == nullptr) {
        return 0;
    }
    const float limit = distance * distance;
    for (int32_t i = 0; i < source->list->numShips; ++i) {
        // Strictly nearer, so a ship exactly at the distance is left out and a distance of 0 keeps
        // nothing.
        if (qivSquaredDistance(source->list->ship[i]->position, point) < limit) {
            selBufferAppend(target, source->list->ship[i]);
        }
    }
    return target->list->numShips;
}

int32_t qivSelectionAdd(SelectionBuffer* target, const SelectionBuffer* source)
{
    if (target == nullptr || target->list == nullptr) {
        return 0;
    }
    // Adding a selection to itself is skipped, since it could bring no new ship.
    for (int32_t i = 0; source != nullptr && source != target && i < qivCount(source->list); ++i) {
        selBufferAppendUnique(target, source->list->ship[i]);
    }
    // The total now held, not the number added: 3 ships plus 2, one of them shared, give 4.
    return target->list->numShips;
}

int32_t qivSelectionRemove(SelectionBuffer* target, const SelectionBuffer* source)
{
    if (target == nullptr || target->list == nullptr) {
        return 0;
    }
    // Handled apart because the loop below would be shrinking the very list it walks.
    if (source == target) {
        target->list->numShips = 0;
        return 0;
    }
    for (int32_t i = 0; source != nullptr && i < qivCount(source->list); ++i) {
        selBufferRemove(target, source->list->ship[i]);
    }
    return target->list->numShips;
}

// --- what was drawn --------------------------------------------------------------

int32_t qivShipsSeenBy(const SelectionBuffer* selection, int32_t level)
{
    if (level <= 0) {
        return 0;
    }
    const int32_t top = level < 7 ? level : 7;
    // Builds bits 1 to top. For level 3, (1 << 4) - 1 = 15, and dropping bit 0 leaves 14, so being
    // drawn at level 1, 2 or 3 counts. Level 9 is first cut to 7 and gives 254.
    const uint32_t mask = ((1u << (top + 1)) - 1u) & ~1u;
    for (int32_t i = 0; selection != nullptr && i < qivCount(selection->list); ++i) {
        if ((selection->list->ship[i]->seenBits & mask) != 0) {
            return 1;
        }
    }
    return 0;
}

void qivShipsSeenClear(SelectionBuffer* selection)
{
    for (int32_t i = 0; selection != nullptr && i < qivCount(selection->list); ++i) {
        selection->list->ship[i]->seenBits = 0;
    }
}

int32_t qivDerelictSeenBy(const char* typeName, int32_t level)
{
    const int32_t type = typeDerelictFromName(typeName);
    if (level < 0 || level > 7) {
        return 0;
    }
    for (const ListNode* node = universe.derelicts.head; node != nullptr; node = node->next) {
        const auto* derelict = static_cast<const Derelict*>(node->object);
        // Tests the one bit of this level, not all levels up to it, and level 0 is allowed. Level
        // 2 tests 4 here, while qivShipsSeenBy would test 6. One matching derelict is enough.
        if (derelict->derelictType == type && (derelict->seenBits & (1u << level)) != 0) {
            return 1;
        }
    }
    return 0;
}

int32_t qivDerelictSeenClear(const char* typeName)
{
    const int32_t type = typeDerelictFromName(typeName);
    for (const ListNode* node = universe.derelicts.head; node != nullptr; node = node->next) {
        auto* derelict = static_cast<Derelict*>(node->object);
        if (derelict->derelictType == type) {
            derelict->seenBits = 0;
            // Stops at the first derelict of the type, while qivDerelictSeenBy looks through all
            // of them.
            break;
        }
    }
    // Returns the derelict type the name stands for, whether or not one was found, so it is not a
    // count or a success flag.
    return type;
}
