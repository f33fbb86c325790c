// Team moves: the common record, its queue rules and the shared helpers.
#include "ai/aimove.h"

#include <cstring>

#include "ai/aiteam.h"
#include "ai/aiutilfleet.h"
#include "core/mem.h"
#include "orders/sellist.h"
#include "universe/univ.h"

// Builds, queues, interrupts and frees the moves of a computer player's team. A move starts
// zeroed, which leaves it off any list, and is either appended to the team's queue or inserted
// before another move and made current. Insertion also orders the tactics and formation changes,
// so code that sets the team's current move by another route gets no such orders. The target list
// belongs to the move from creation until the close function or the discard frees it.
AITeamMove* aimCreate(int32_t moveType, SelectionList* targets, int32_t wait, int32_t removeWhenDone,
                      int32_t formation, int32_t tactics)
{
    auto* move = static_cast<AITeamMove*>(memAlloc(sizeof(AITeamMove), 0));
    std::memset(move, 0, sizeof *move);
    move->moveType = moveType;
    move->targets = targets;
    move->wait = uint8_t(wait != 0);
    move->removeWhenDone = uint8_t(removeWhenDone != 0);
    move->formation = formation;
    move->tactics = tactics;
    move->shipDiedFn = aimCommonShipDied;
    move->closeFn = aimCommonClose;
    move->savedLink = -1;
    aihClearHandlers(&move->handlers);
    return move;
}

AITeamMove* aimAppend(AITeam* team, AITeamMove* move)
{
    listAppend(&team->moves, &move->node, move);
    return move;
}

void aimFree(AITeamMove* move)
{
    if (move->node.list != nullptr) {
        listNodeUnlink(&move->node);
    }
    memRelease(move);
}

// The type data is a union, so the move type alone decides which pointers may be released; a type
// that gains an owned pointer needs a case here. The move itself goes last, since its fields are
// read until then.
void aimDiscard(AITeamMove* move)
{
    memRelease(move->targets);
    switch (move->moveType) {
    case MOVE_MOVEEACH: memRelease(move->data.points); break;
    case MOVE_PATROLPATH: memRelease(move->data.patrol.path); break;
    case MOVE_SHIPRECON: memRelease(move->data.seen); break;
    case MOVE_SWARMATTACK:
        selBufferFree(&move->data.swarmAttack.returning);
        memRelease(move->data.swarmAttack.others);
        break;
    case MOVE_SWARMDEFEND:
        selBufferFree(&move->data.swarmDefend.refuel);
        memRelease(move->data.swarmDefend.ready);
        memRelease(move->data.swarmDefend.pods);
        break;
    case MOVE_HARVEST:
        memRelease(move->data.harvest.remaining);
        memRelease(move->data.harvest.assigned);
        memRelease(move->data.harvest.collectors);
        break;
    default: break;
    }
    aimFree(move);
}

void aimCommonShipDied(AITeam* team, AITeamMove* move, Ship* ship)
{
    if (move->targets == nullptr) {
        return;
    }
    const bool wasTarget = selListRemove(move->targets, ship) != 0;
    // Phase 0 makes aimProcessAttack order the attack again on the targets left, or finish if the
    // list is now empty.
    if (wasTarget && move->moveType == MOVE_ATTACK && team->curMove == move) {
        move->started = 0;
    }
}

void aimCommonClose(AITeam*, AITeamMove* move)
{
    memRelease(move->targets);
    // attackOver clears the pointer in the same way, so a move that has already dropped its list
    // reaches this point with null rather than a stale pointer.
    move->targets = nullptr;
}

void aitInsertCurrentMove(AITeam* team, AITeamMove* move, AITeamMove* before)
{
    const SelectionList* ships = team->shipList.list;
    const int32_t count = aimShipCount(team);
    if (move->tactics != before->tactics && count > 0) {
        aiuIssueTactics(ships, move->tactics);
    }
    // The placeholder is replaced by the real number, so a later comparison with this move works:
    // after a move in formation 2, a request of 8 is stored as 2 and orders nothing, while 4 is
    // ordered if the team has at least two ships.
    if (move->formation == AIM_SAME_FORMATION) {
        move->formation = before->formation;
    } else if (move->formation != AIM_NO_FORMATION && move->formation != before->formation && count > 1) {
        aiuIssueTeamFormation(ships, move->formation);
    }
    listInsertBefore(&before->node, &move->node, move);
    team->curMove = move;
}

void aimInterruptWithMove(AITeam* team, AITeamMove* move)
{
    AITeamMove* current = team->curMove;
    if (current != nullptr) {
        // A get-ships move keeps its phase, because starting over would repeat its first step.
        if (current->moveType != MOVE_GETSHIPSVAR && current->moveType != MOVE_GETSHIPS) {
            current->started = 0;
        }
        aitInsertCurrentMove(team, move, current);
        return;
    }
    // With no current move there is nothing to insert before, so the move is linked at the tail
    // and then brought to the head. No tactics or formation orders go out on this path.
    aimAppend(team, move);
    listMoveToHead(&move->node);
    team->curMove = move;
}

void aimInsertWithHandlers(AITeam* team, AITeamMove* sub)
{
    AITeamMove* current = team->curMove;
    // The block is copied by value, fired flags included, so later changes to one move's slots do
    // not reach the other. The team must have a current move.
    sub->handlers = current->handlers;
    aitInsertCurrentMove(team, sub, current);
}

int32_t aimShipCount(const AITeam* team)
{
    return team->shipList.list == nullptr ? 0 : team->shipList.list->numShips;
}

Ship* aimFirstShip(const AITeam* team)
{
    return aimShipCount(team) > 0 ? team->shipList.list->ship[0] : nullptr;
}

Vector3 aimTeamCentre(const AITeam* team)
{
    const int32_t count = aimShipCount(team);
    Vector3 centre = {0.0f, 0.0f, 0.0f};
    for (int32_t i = 0; i < count; i++) {
        centre = vecAdd(centre, team->shipList.list->ship[i]->position);
    }
    // The test keeps an empty team from dividing by zero; ships at x 0 and 100 give 50.
    return count == 0 ? centre : vecScaled(centre, 1.0f / float(count));
}
