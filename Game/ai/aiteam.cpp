// Computer-player teams.
#include "ai/aiteam.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "ai/aifleetman.h"
#include "ai/aimove.h"
#include "ai/aimovectl.h"
#include "ai/aimovenav.h"
#include "ai/aiplayer.h"
#include "ai/aiutil.h"
#include "ai/aiutilfleet.h"
#include "core/debug.h"
#include "core/lebytes.h"
#include "core/mem.h"
#include "orders/cmd.h"
#include "orders/tactics.h"
#include "script/qiv.h"
#include "script/sp.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

// Steps a team pauses before a fresh move runs, indexed by skill. aitNewTeam and aitAdvance load
// the value and aitStep counts it down: with 2 the move is held for two steps and processed on the
// third, with 0 it is processed on the first.
uint8_t aitTeamMoveDelay[AIT_SKILLS] = {2, 1, 1, 0, 0};
int32_t aitDefaultFormation = 1;
// Strength factor that aitTargetNeedsHelp passes to aiuShipsOutmatched when it weighs the gathered
// defenders against their targets.
float aitDefTeamNeedsHelpStrength = 1.2f;

namespace {

// Starting teamFlags by skill. aitNewTeam picks the entry with twice the player's level, so level
// 1 reads entry 2 (0x08) and level 2 reads entry 4 (0x1F). A loaded team takes its flags from the
// save instead.
constexpr uint32_t AIT_SKILL_FLAGS[AIT_SKILLS] = {0x00, 0x00, 0x08, 0x1E, 0x1F};
// Bits that show a team has something to do with cloaking. aitAdvance tests the whole group first,
// so teams without cloakers, a field generator or a cloaking partner skip aitCloakManage.
constexpr uint32_t AIT_CLOAK_STATUS = AIT_STATUS_CLOAKERS_VISIBLE | AIT_STATUS_CLOAKERS_CLOAKED |
                                      AIT_STATUS_FIELD_OFF | AIT_STATUS_FIELD_ON | AIT_STATUS_CLOAKED_BY_SUPPORT;
constexpr int32_t AIT_STRONGEST_PLACES = 10;
constexpr float AIT_HOME_SECONDS_MOTHERSHIP = 40.0f;
constexpr float AIT_HOME_SECONDS_OTHER = 30.0f;
// Upper bound for the team type in a saved chunk; aitTeamChunkDecode accepts 0 to 3.
constexpr int32_t AIT_TYPES = 4;
// Codes of the support-lost callbacks in saved games.
constexpr int32_t AIT_LOST_NONE = 0, AIT_LOST_REASSIGN = 1, AIT_LOST_DROP = 2;

// Borrowed table, not copied: the array given to aitWatchTableSet has to stay alive. A function's
// position in it is its number in saved games, so reordering the entries changes what existing
// saves refer to.
const AitWatchFn* aitWatches;
int32_t aitWatchCount;

int32_t aitShipCount(const AITeam* team)
{
    return team->shipList.list == nullptr ? 0 : team->shipList.list->numShips;
}

Ship* aitFirstShip(const AITeam* team)
{
    return aitShipCount(team) > 0 ? team->shipList.list->ship[0] : nullptr;
}

// Gives -1 for a team without a current move, so callers can test type < 0 instead of checking the
// pointer first.
int32_t aitCurType(const AITeam* team)
{
    return team->curMove == nullptr ? -1 : team->curMove->moveType;
}

bool aitIsAttackType(int32_t type)
{
    return type == MOVE_SIMPLEATTACK || type == MOVE_ATTACK || type == MOVE_FLANKATTACK;
}

// Rebuilds both sums from zero instead of adjusting them, so it can be called after ships join or
// leave without drift. An empty team ends with 0 in both.
void aitRecount(AITeam* team)
{
    team->firePower = 0;
    team->buildValue = 0;
    for (int32_t i = 0; i < aitShipCount(team); i++) {
        int32_t strength = 0, value = 0;
        aiuShipWorth(&strength, &value, team->shipList.list->ship[i]);
        team->firePower += strength;
        team->buildValue += value;
    }
}

// Compares each ship with the first one, so types A, A, B give mixed. An empty team or a single
// ship counts as single type. Exactly one of the two bits is set afterwards; neither being set
// means the answer was not yet worked out, which aitTeamSingleType relies on.
void aitTypeBitsCompute(AITeam* team)
{
    team->teamStatus &= ~(AIT_STATUS_SINGLE_TYPE | AIT_STATUS_MIXED_TYPES);
    const SelectionList* ships = team->shipList.list;
    bool mixed = false;
    for (int32_t i = 1; ships != nullptr && i < ships->numShips; i++) {
        mixed = mixed || ships->ship[i]->shipType != ships->ship[0]->shipType;
    }
    team->teamStatus |= mixed ? AIT_STATUS_MIXED_TYPES : AIT_STATUS_SINGLE_TYPE;
}

void aitRingFree(AITeam* team)
{
    if (team->msgRing == nullptr) {
        return;
    }
    for (char* text : team->msgRing->texts) {
        memRelease(text);
    }
    memRelease(team->msgRing);
    team->msgRing = nullptr;
}

// The move and its owned list go without the move's close function.
void aitMovesFree(AITeam* team)
{
    // Takes the head again on each pass, so the loop ends because aimDiscard unlinks the move it
    // is given.
    while (team->moves.head != nullptr) {
        aimDiscard(static_cast<AITeamMove*>(team->moves.head->object));
    }
    team->curMove = nullptr;
}

// Messages the team left in the rings of its player's other teams.
void aitForgetMessagesFrom(const AIPlayer* aiPlayer, const AITeam* sender)
{
    for (int32_t t = 0; t < aiPlayer->numTeams; t++) {
        AITeamMsgRing* ring = aiPlayer->teams[t]->msgRing;
        for (int32_t s = 0; ring != nullptr && s < AIT_RING_SLOTS; s++) {
            if (ring->senders[s] == sender) {
                memRelease(ring->texts[s]);
                ring->texts[s] = nullptr;
                ring->senders[s] = nullptr;
            }
        }
    }
}

// Switching on and switching off issue the same special order, so the order itself does not tell
// the direction. The status bits are the record of the present state and must change together with
// each order; otherwise the next toggle would go the wrong way.
void aitSpecialToggle(AITeam* team, uint32_t from, uint32_t to)
{
    aiuIssueSpecial(team->shipList.list, nullptr);
    team->teamStatus = (team->teamStatus & ~from) | to;
}

// The cloak field of a generator team follows the move of the team it cloaks.
void aitFieldFollow(AITeam* generator, const AITeamMove* move)
{
    if (move == nullptr || aitShipCount(generator) == 0) {
        return;
    }
    const int32_t type = move->moveType;
    // The field goes on for recon, attack and stay-near moves, and off again for a temporary
    // guard. Other moves leave it as it is, so a field switched on for an attack stays on through
    // a plain move-to that follows.
    if ((generator->teamStatus & AIT_STATUS_FIELD_OFF) != 0 &&
        (type == MOVE_SHIPRECON || type == MOVE_SIMPLEATTACK || type == MOVE_ATTACK || type == MOVE_STAYNEAR)) {
        aitSpecialToggle(generator, AIT_STATUS_FIELD_OFF, AIT_STATUS_FIELD_ON);
    } else if ((generator->teamStatus & AIT_STATUS_FIELD_ON) != 0 && type == MOVE_TEMPGUARD) {
        aitSpecialToggle(generator, AIT_STATUS_FIELD_ON, AIT_STATUS_FIELD_OFF);
    }
}

// Needs a current move, which aitAdvance sets just before the call. It handles three separate
// roles: the team's own cloaked fighters, a generator team that copies the team it supports, and a
// cloaked team that drives its generator.
void aitCloakManage(AITeam* team)
{
    const AITeamMove* move = team->curMove;
    const int32_t type = move->moveType;
    if ((team->teamStatus & AIT_STATUS_CLOAKERS_VISIBLE) != 0) {
        if (type == MOVE_MOVETO || type == MOVE_PATHPOINT || type == MOVE_SHIPRECON || type == MOVE_SIMPLEATTACK ||
            type == MOVE_ATTACK) {
            aitSpecialToggle(team, AIT_STATUS_CLOAKERS_VISIBLE, AIT_STATUS_CLOAKERS_CLOAKED);
        }
    } else if ((team->teamStatus & AIT_STATUS_CLOAKERS_CLOAKED) != 0) {
        if (type == MOVE_TEMPGUARD) {
            aitSpecialToggle(team, AIT_STATUS_CLOAKERS_CLOAKED, AIT_STATUS_CLOAKERS_VISIBLE);
        }
    }
    // Here the team itself is the generator: it looks at what its partner is doing now, because
    // its own move says nothing about when the field is needed.
    if (team->supportTeam != nullptr && (team->teamStatus & (AIT_STATUS_FIELD_OFF | AIT_STATUS_FIELD_ON)) != 0) {
        aitFieldFollow(team, team->supportTeam->curMove);
    }
    // The reverse direction: the cloaked team has just changed its move, so its generator is
    // switched at once instead of waiting for the generator's own next move change.
    if (team->supportTeam != nullptr && (team->teamStatus & AIT_STATUS_CLOAKED_BY_SUPPORT) != 0) {
        aitFieldFollow(team->supportTeam, move);
    }
}

// The move after done becomes current with its tactics, formation, cloak
// and delay.
void aitAdvance(AITeam* team, const AITeamMove* done, AITeamMove* next)
{
    team->curMove = next;
    const SelectionList* ships = team->shipList.list;
    const int32_t count = aitShipCount(team);
    // Orders go out only when the tactics differ from those of the finished move, which avoids
    // repeating an order the ships already follow.
    if ((team->teamFlags & AIT_FLAG_TACTICS_CHANGE) != 0 && next->tactics != done->tactics && count > 0) {
        aiuIssueTactics(ships, next->tactics);
    }
    // The inherited formation is written into the move itself, so a run of such moves passes it
    // along: formation 1, same, same leaves 1 in all three. Without the copy, the third move would
    // compare against the marker instead of a real formation.
    if (next->formation == AIM_SAME_FORMATION) {
        next->formation = done->formation;
    } else if (next->formation != AIM_NO_FORMATION && next->formation != done->formation && count > 1) {
        aiuIssueTeamFormation(ships, next->formation);
    }
    if ((team->teamStatus & AIT_CLOAK_STATUS) != 0 && (team->teamFlags & AIT_FLAG_CLOAK_MANAGEMENT) != 0) {
        aitCloakManage(team);
    }
    team->moveDelay = aitTeamMoveDelay[team->skill];
}

// One team's step; false when the team was deleted.
bool aitStep(AIPlayer* aiPlayer, AITeam* team)
{
    aihCheckEvents(team);
    // Event handling can mark the team for deletion. It is carried out here, after the handlers
    // have returned, so that they do not work on freed memory.
    if ((team->teamStatus & AIT_STATUS_DELETE) != 0) {
        aitDeleteTeam(aiPlayer, team, true);
        return false;
    }
    // The first move is taken straight from the list head without aitAdvance, so no tactics,
    // formation or cloak change is issued for it.
    if (team->curMove == nullptr) {
        if (team->moves.head == nullptr) {
            return true;
        }
        team->curMove = static_cast<AITeamMove*>(team->moves.head->object);
    }
    AITeamMove* current = team->curMove;
    if (current->moveType == MOVE_IDLE) {
        return true;
    }
    if (current->moveType == MOVE_DELETETEAM) {
        aitDeleteTeam(aiPlayer, team, true);
        return false;
    }
    if (team->moveDelay != 0) {
        team->moveDelay--;
        return true;
    }
    // A zero result means the move is still running and gets another call next step. A move
    // without a process function never finishes here and stays current until something else
    // replaces it.
    if (current->processFn == nullptr || current->processFn(team) == 0) {
        return true;
    }
    if ((team->teamStatus & AIT_STATUS_DELETE) != 0) {
        aitDeleteTeam(aiPlayer, team, true);
        return false;
    }
    // Read again instead of reusing current, because the process function receives the team and
    // can change its current move.
    AITeamMove* done = team->curMove;
    if (done->node.next != nullptr) {
        aitAdvance(team, done, static_cast<AITeamMove*>(done->node.next->object));
    } else {
        // If the finished moves were kept rather than removed, the list still has a head and the
        // next step starts again from it, so a list of kept moves runs in a loop.
        team->curMove = nullptr;
    }
    // Freed only now, because aitAdvance still reads the finished move's tactics, formation and
    // link to its successor. The close function therefore runs when curMove already points past
    // this move.
    if (done->removeWhenDone) {
        if (done->closeFn != nullptr) {
            done->closeFn(team, done);
        }
        aimFree(done);
    }
    return true;
}

// Judges a supporting team by its first ship, so a team led by another type does not count even if
// a generator flies further back in its list.
bool aitCloakedByGenerator(const AIPlayer* aiPlayer, const AITeam* target)
{
    for (int32_t t = 0; t < aiPlayer->numTeams; t++) {
        const AITeam* other = aiPlayer->teams[t];
        const Ship* first = aitFirstShip(other);
        if (other->supportTeam == target && first != nullptr && first->shipType == CloakGenerator) {
            return true;
        }
    }
    return false;
}

bool aitNotSupportType(const Ship* ship)
{
    return ship->shipType != GravWellGenerator && ship->shipType != CloakGenerator;
}

int32_t aitClassOf(const Ship* ship)
{
    return univShipStaticsOf(ship)->shipclass;
}

} // namespace

void aitTeamListInit(AIPlayer* aiPlayer)
{
    aiPlayer->teams = static_cast<AITeam**>(memAlloc(sizeof(AITeam*) * AIT_LIST_INITIAL, 0));
    aiPlayer->teamCapacity = AIT_LIST_INITIAL;
    aiPlayer->numTeams = 0;
}

// Meant for tearing down the whole player: teams are freed without their close or delete
// callbacks, and no ship goes back to the pool. aitDeleteTeam is the route for removing one team
// during play.
void aitTeamListFree(AIPlayer* aiPlayer)
{
    for (int32_t t = 0; t < aiPlayer->numTeams; t++) {
        AITeam* team = aiPlayer->teams[t];
        selBufferFree(&team->shipList);
        aitMovesFree(team);
        aitRingFree(team);
        memRelease(team);
    }
    memRelease(aiPlayer->teams);
    aiPlayer->teams = nullptr;
    aiPlayer->teamCapacity = 0;
    aiPlayer->numTeams = 0;
}

// The owner is aiCurrentPlayer, so a team can be created only while a player is being stepped or
// set up; with none the result is null. The zero fill leaves the current move, ring, support links
// and callbacks empty.
AITeam* aitNewTeam(int32_t teamType)
{
    AIPlayer* owner = aiCurrentPlayer;
    if (owner == nullptr) {
        debugPrintf("\nNo computer player to own a team of type %d", teamType);
        return nullptr;
    }
    auto* team = static_cast<AITeam*>(memAlloc(sizeof(AITeam), 0));
    std::memset(team, 0, sizeof *team);
    team->teamType = teamType;
    team->aiplayer = owner;
    selBufferInit(&team->shipList);
    listSetEmpty(&team->moves);
    team->formation = AIM_NO_FORMATION;
    team->tactics = AIM_NEUTRAL_TACTICS;
    // Level 0 gives skill 0, level 1 gives 2 and level 2 gives 4. The clamp keeps the result
    // inside both skill tables even for a negative or larger level.
    const int32_t skill = std::clamp(2 * owner->level, 0, AIT_SKILLS - 1);
    team->skill = uint8_t(skill);
    team->teamFlags = AIT_SKILL_FLAGS[skill];
    team->moveDelay = aitTeamMoveDelay[skill];
    if (owner->numTeams >= owner->teamCapacity) {
        owner->teamCapacity += AIT_LIST_GROWTH;
        owner->teams = static_cast<AITeam**>(memResize(owner->teams, sizeof(AITeam*) * size_t(owner->teamCapacity), 0));
    }
    owner->teams[owner->numTeams++] = team;
    return team;
}

// Unhooks the team from whatever refers to it before freeing it. With returnShips its ships go
// back to the player's pool; without it the ship list is simply freed.
void aitDeleteTeam(AIPlayer* aiPlayer, AITeam* team, bool returnShips)
{
    int32_t slot = -1;
    for (int32_t t = 0; t < aiPlayer->numTeams; t++) {
        AITeam* other = aiPlayer->teams[t];
        if (other == team) {
            slot = t;
        } else if (other->supportTeam == team) {
            if (other->supportLostCB != nullptr) {
                other->supportLostCB(other);
            }
            other->supportTeam = nullptr;
        }
        // A team that took a message from this one no longer names it as
        // the sender: the script's "MsgSender" would reach a freed team.
        if (other->msgSender == team) {
            other->msgSender = nullptr;
        }
    }
    aimForgetTeam(aiPlayer, team);
    if (returnShips) {
        while (aitShipCount(team) > 0) {
            Ship* ship = team->shipList.list->ship[0];
            // The ship is entered in the pool before it leaves the team, so at no point is it in
            // neither list. The loop ends because each pass removes the ship at index 0.
            selBufferAppendUnique(&aiPlayer->pool, ship);
            selListRemoveOrdered(team->shipList.list, ship);
        }
    }
    selBufferFree(&team->shipList);
    // Close functions run when the ship list is already freed, so they must cope with a team
    // without ships.
    aitClearMoves(team);
    aitRingFree(team);
    // The callback sees a team with no ships, moves or messages that is still present in the
    // player's team array, since the slot is vacated further down.
    if (team->deleteCB != nullptr) {
        team->deleteCB(team);
    }
    aifTeamDeleted(aiPlayer, team);
    if (returnShips) {
        aitForgetMessagesFrom(aiPlayer, team);
    }
    if (slot >= 0) {
        // The last team fills the gap, so team order is not kept and indexes held across a
        // deletion may point to another team. aitStepAll allows for this by repeating the index. A
        // slot of -1 means the team was not listed, and the array stays untouched.
        aiPlayer->teams[slot] = aiPlayer->teams[aiPlayer->numTeams - 1];
        aiPlayer->numTeams--;
    }
    if (singlePlayerGame) {
        qivForgetTeam(team);
    }
    memRelease(team);
}

// Recomputes type bits and strength after the append, since both read the ship list. The new ship
// also starts the cloak bookkeeping as visible or field off, which is the state aitCloakManage
// toggles from.
void aitInsertShip(AITeam* team, Ship* ship)
{
    selBufferAppend(&team->shipList, ship);
    aitTypeBitsCompute(team);
    if (ship->shipType == CloakedFighter) {
        team->teamStatus |= AIT_STATUS_CLOAKERS_VISIBLE;
    } else if (ship->shipType == CloakGenerator) {
        team->teamStatus |= AIT_STATUS_FIELD_OFF;
    }
    aitRecount(team);
    team->newShips++;
}

// Reports whether the ship was in the team. The strength sums are left to the caller, as
// aitForgetDeadShip does with aitRecount.
bool aitDropShip(AITeam* team, Ship* ship)
{
    return team->shipList.list != nullptr && selListRemove(team->shipList.list, ship) != 0;
}

// Ignores letter case and compares at most AIT_NAME_KEPT characters, so names that differ only
// beyond that length match the same team. The first match in list order wins.
AITeam* aitScriptTeamFind(const char* name)
{
    const AIPlayer* owner = aiCurrentPlayer;
    for (int32_t t = 0; owner != nullptr && t < owner->numTeams; t++) {
        AITeam* team = owner->teams[t];
        if (team->teamType == SCRIPT_TEAM && strncasecmp(team->teamName, name, AIT_NAME_KEPT) == 0) {
            return team;
        }
    }
    return nullptr;
}

void aitStepAll()
{
    AIPlayer* aiPlayer = aiCurrentPlayer;
    // A deletion moves the last team into the freed slot, so the index is repeated. With 5 teams
    // and number 2 deleted, team 4 lands in slot 2, the count drops to 4 and slot 2 is stepped
    // again; without this the moved team would miss its turn.
    for (int32_t i = 0; i < aiPlayer->numTeams; i++) {
        if (!aitStep(aiPlayer, aiPlayer->teams[i])) {
            i--;
        }
    }
}

// The text is cloned, so the caller keeps its own string. Slots are written in turn and wrap to 0,
// which means a full ring loses its oldest message rather than refusing the new one.
void aitPostMessage(AITeam* sender, AITeam* receiver, const char* text)
{
    if (text == nullptr || text[0] == '\0') {
        return;
    }
    if (receiver->msgRing == nullptr) {
        receiver->msgRing = static_cast<AITeamMsgRing*>(memAlloc(sizeof(AITeamMsgRing), 0));
        std::memset(receiver->msgRing, 0, sizeof(AITeamMsgRing));
    }
    AITeamMsgRing* ring = receiver->msgRing;
    memRelease(ring->texts[ring->nextSlot]);
    ring->texts[ring->nextSlot] = memStrClone(text);
    ring->senders[ring->nextSlot] = sender;
    ring->nextSlot = (ring->nextSlot + 1) % AIT_RING_SLOTS;
}

// Consumes one matching message per call and remembers its sender in the team. The match is exact,
// including letter case, and goes by slot number, so among equal texts the lowest slot is taken,
// not necessarily the oldest.
int32_t aitTakeMessage(AITeam* team, const char* text)
{
    AITeamMsgRing* ring = team->msgRing;
    if (ring == nullptr || text == nullptr) {
        return 0;
    }
    for (int32_t s = 0; s < AIT_RING_SLOTS; s++) {
        if (ring->texts[s] != nullptr && std::strcmp(ring->texts[s], text) == 0) {
            memRelease(ring->texts[s]);
            ring->texts[s] = nullptr;
            team->msgSender = ring->senders[s];
            ring->senders[s] = nullptr;
            return 1;
        }
    }
    return 0;
}

void aitForgetDeadShip(AIPlayer* aiPlayer, Ship* ship)
{
    for (int32_t t = 0; t < aiPlayer->numTeams; t++) {
        if (aitDropShip(aiPlayer->teams[t], ship)) {
            aitRecount(aiPlayer->teams[t]);
        }
    }
    // A second pass, so that move handlers run when no team of this player lists the ship any
    // more. All queued moves are told, not just the current one, since later moves can hold the
    // ship too.
    for (int32_t t = 0; t < aiPlayer->numTeams; t++) {
        AITeam* team = aiPlayer->teams[t];
        for (ListNode* node = team->moves.head; node != nullptr; node = node->next) {
            auto* move = static_cast<AITeamMove*>(node->object);
            if (move->shipDiedFn != nullptr) {
                move->shipDiedFn(team, move, ship);
            }
        }
    }
}

void aitForgetRemovedObject(AIPlayer* aiPlayer, UnivObject* object)
{
    for (int32_t t = 0; t < aiPlayer->numTeams; t++) {
        AITeam* team = aiPlayer->teams[t];
        for (ListNode* node = team->moves.head; node != nullptr; node = node->next) {
            auto* move = static_cast<AITeamMove*>(node->object);
            if (move->objectRemovedFn != nullptr) {
                move->objectRemovedFn(team, move, object);
            }
        }
    }
}

void aitRemoveCurrentMove(AITeam* team)
{
    AITeamMove* current = team->curMove;
    if (current == nullptr) {
        return;
    }
    // The successor is read before the close function and the free, as the node lives inside the
    // move. Unlike aitAdvance, this path issues no tactics or formation and sets no delay.
    ListNode* next = current->node.next;
    if (current->closeFn != nullptr) {
        current->closeFn(team, current);
    }
    aimFree(current);
    team->curMove = next == nullptr ? nullptr : static_cast<AITeamMove*>(next->object);
}

// Frees the moves in front of the first one of the given type, beginning at the current move,
// without calling their close functions.
void aitSkipToMove(AITeam* team, int32_t moveType)
{
    AITeamMove* move = team->curMove;
    while (move != nullptr && move->moveType != moveType) {
        ListNode* next = move->node.next;
        if (next == nullptr) {
            team->curMove = nullptr;
            return;
        }
        aimFree(move);
        move = static_cast<AITeamMove*>(next->object);
    }
    team->curMove = move;
}

void aitClearMoves(AITeam* team)
{
    while (team->moves.head != nullptr) {
        auto* move = static_cast<AITeamMove*>(team->moves.head->object);
        if (move->closeFn != nullptr) {
            move->closeFn(team, move);
        }
        aimFree(move);
    }
    team->curMove = nullptr;
}

// Stops at the first move of another kind, so attacks queued behind, say, a move-to stay in the
// list.
void aitDropAttackMoves(AITeam* team)
{
    while (team->curMove != nullptr && aitIsAttackType(team->curMove->moveType)) {
        aitRemoveCurrentMove(team);
    }
}

int32_t aitCountTeamsWithStatus(uint32_t status)
{
    int32_t count = 0;
    for (int32_t t = 0; t < aiCurrentPlayer->numTeams; t++) {
        count += (aiCurrentPlayer->teams[t]->teamStatus & status) != 0 ? 1 : 0;
    }
    return count;
}

// Made for walking the teams: start with null and pass the last result back in. A previous team
// that is no longer listed ends the walk with null, so a team must not be deleted before asking
// for its successor.
AITeam* aitNextTeamWithStatus(const AITeam* previous, uint32_t status)
{
    int32_t t = 0;
    if (previous != nullptr) {
        while (t < aiCurrentPlayer->numTeams && aiCurrentPlayer->teams[t] != previous) {
            t++;
        }
        t++;
    }
    for (; t < aiCurrentPlayer->numTeams; t++) {
        if ((aiCurrentPlayer->teams[t]->teamStatus & status) != 0) {
            return aiCurrentPlayer->teams[t];
        }
    }
    return nullptr;
}

// A team without a current move counts as waiting too, alongside those in one of the two get-ships
// moves.
int32_t aitCountTeamsAwaitingShips(int32_t teamType)
{
    int32_t count = 0;
    for (int32_t t = 0; t < aiCurrentPlayer->numTeams; t++) {
        const AITeam* team = aiCurrentPlayer->teams[t];
        const int32_t type = aitCurType(team);
        if ((teamType == AIT_ANY_TEAM || team->teamType == teamType) &&
            (type < 0 || type == MOVE_GETSHIPSVAR || type == MOVE_GETSHIPS)) {
            count++;
        }
    }
    return count;
}

bool aitTeamIdle(const AITeam* team)
{
    const int32_t type = aitCurType(team);
    return type < 0 || type == MOVE_IDLE;
}

bool aitTeamIdleOrGettingShips(const AITeam* team)
{
    const int32_t type = aitCurType(team);
    return type < 0 || type == MOVE_IDLE || type == MOVE_GETSHIPSVAR || type == MOVE_GETSHIPS;
}

bool aitTeamGuarding(const AITeam* team)
{
    const int32_t type = aitCurType(team);
    return type == MOVE_GUARDSHIPS || type == MOVE_PATROLPATH || type == MOVE_ACTIVEPATROL ||
           type == MOVE_GUARDSUPPORT;
}

bool aitTeamAttacking(const AITeam* team)
{
    return aitIsAttackType(aitCurType(team));
}

// A team without any move is not available, nor is one defending the mothership or docking. An
// attacking team is refused when its targets pass the subset test against the given ships; a null
// list skips that test.
bool aitTeamAvailable(const AITeam* team, const SelectionList* ships)
{
    const int32_t type = aitCurType(team);
    if (type < 0 || type == MOVE_DEFMOTHERSHIP || type == MOVE_DOCK) {
        return false;
    }
    if (aitIsAttackType(type) && team->curMove->targets != nullptr && ships != nullptr &&
        selListIsSubset(team->curMove->targets, ships)) {
        return false;
    }
    return true;
}

// Measures from the average position of the ships, so stragglers shift the result. A team with no
// ships counts as arrived, which keeps a wait for it from lasting forever.
bool aitTeamArrived(const AITeam* team, float x, float y, float z, float distance)
{
    const int32_t count = aitShipCount(team);
    if (count == 0) {
        return true;
    }
    Vector3 centre = {0.0f, 0.0f, 0.0f};
    for (int32_t i = 0; i < count; i++) {
        centre = vecAdd(centre, team->shipList.list->ship[i]->position);
    }
    centre = vecScaled(centre, 1.0f / float(count));
    const Vector3 point = {x, y, z};
    if (vecDistanceSquared(centre, point) < distance * distance) {
        return true;
    }
    // A first ship whose destination is exactly zero is taken to have no travel order left, so the
    // team counts as arrived even outside the distance.
    const Vector3& destination = aitFirstShip(team)->ownDestination;
    return destination.x == 0.0f && destination.y == 0.0f && destination.z == 0.0f;
}

bool aitTeamDoingSpecial(const AITeam* team)
{
    const Ship* first = aitFirstShip(team);
    if (first == nullptr) {
        return false;
    }
    const GroupOrder* order = cmdShipOrderGet(&universe.orders, first);
    return order != nullptr && order->type == ORDER_SPECIAL;
}

// Looks through queued moves as well as current ones, so a ship scheduled for a later attack
// already counts as targeted.
bool aitShipTargeted(const AIPlayer* aiPlayer, const Ship* ship)
{
    for (int32_t t = 0; t < aiPlayer->numTeams; t++) {
        for (const ListNode* node = aiPlayer->teams[t]->moves.head; node != nullptr; node = node->next) {
            const auto* move = static_cast<const AITeamMove*>(node->object);
            if (aitIsAttackType(move->moveType) && move->targets != nullptr && selListHasShip(move->targets, ship)) {
                return true;
            }
        }
    }
    return false;
}

bool aitTeamSingleType(AITeam* team)
{
    if ((team->teamStatus & (AIT_STATUS_SINGLE_TYPE | AIT_STATUS_MIXED_TYPES)) == 0) {
        aitTypeBitsCompute(team);
    }
    return (team->teamStatus & AIT_STATUS_SINGLE_TYPE) != 0;
}

// Turns time into distance: 40 seconds at speed 300 reach 12000 units. Both sides are compared
// squared to spare the root. A mixed team uses its slowest ship's speed, but the distance is taken
// from the first ship.
bool aitTeamWithinTime(const AITeam* team, const Ship* ship, float seconds)
{
    const Ship* first = aitFirstShip(team);
    if (first == nullptr) {
        return false;
    }
    const bool single = (team->teamStatus & AIT_STATUS_MIXED_TYPES) == 0;
    const float speed = single ? tacticsMaxVelocityGet(first) : aiuSlowestSpeed(team->shipList.list);
    const float reach = seconds * speed;
    return vecDistanceSquared(first->position, ship->position) < reach * reach;
}

bool aitTeamNearHome(const AITeam* team)
{
    const Ship* home = team->aiplayer->player->mothership;
    if (home == nullptr) {
        return false;
    }
    return aitTeamWithinTime(team, home,
                             home->shipType == Mothership ? AIT_HOME_SECONDS_MOTHERSHIP : AIT_HOME_SECONDS_OTHER);
}

// The first ship decides the class for the whole team, and then all its ships are counted. Without
// a mothership no team is near home, so each strike craft team counts as away. The limit itself is
// still allowed: 10 ships do not exceed 10.
bool aitAwayStrikeCraftExceeds(int32_t limit)
{
    int32_t count = 0;
    for (int32_t t = 0; t < aiCurrentPlayer->numTeams; t++) {
        const AITeam* team = aiCurrentPlayer->teams[t];
        const Ship* first = aitFirstShip(team);
        if (first != nullptr && (aitClassOf(first) == CLASS_Fighter || aitClassOf(first) == CLASS_Corvette) &&
            !aitTeamNearHome(team)) {
            count += aitShipCount(team);
        }
    }
    return count > limit;
}

// Pools the ships of the other defence teams attacking the same targets and weighs them together.
// If nobody else is on these targets, help is needed without any comparison.
bool aitTargetNeedsHelp(const AITeam* team, const SelectionList* targets)
{
    AiuFixedList room;
    SelectionList* gathered = room.list();
    for (int32_t t = 0; t < aiCurrentPlayer->numTeams; t++) {
        const AITeam* other = aiCurrentPlayer->teams[t];
        if (other == team || other->teamType != DEFENSE_TEAM || !aitIsAttackType(aitCurType(other)) ||
            other->curMove->targets == nullptr || !selListsSameShips(other->curMove->targets, targets)) {
            continue;
        }
        // The pooled list has fixed room, so ships beyond SEL_FIXED_CAPACITY are left out and the
        // defenders are then judged weaker than they are.
        for (int32_t i = 0; i < aitShipCount(other) && gathered->numShips < SEL_FIXED_CAPACITY; i++) {
            gathered->ship[gathered->numShips++] = other->shipList.list->ship[i];
        }
    }
    if (gathered->numShips == 0) {
        return true;
    }
    return aiuShipsOutmatched(gathered, targets, aitDefTeamNeedsHelpStrength);
}

// Keeps a sorted table of the best ten by build value. Values 50, 80, 60 end as 80, 60, 50, so n
// of 2 gives the team worth 60. Both 0 and 1 ask for the strongest; a negative n or one beyond the
// placed teams gives null.
AITeam* aitNthStrongestTeam(int32_t n)
{
    AITeam* ranked[AIT_STRONGEST_PLACES];
    int32_t placed = 0;
    for (int32_t t = 0; t < aiCurrentPlayer->numTeams; t++) {
        AITeam* team = aiCurrentPlayer->teams[t];
        int32_t at = placed;
        // Strictly smaller, so teams of equal value keep their list order.
        while (at > 0 && ranked[at - 1]->buildValue < team->buildValue) {
            at--;
        }
        if (at >= AIT_STRONGEST_PLACES) {
            continue;
        }
        // With a full table the shift starts at the last place, which drops the weakest entry
        // instead of writing past the array.
        const int32_t last = std::min(placed, AIT_STRONGEST_PLACES - 1);
        for (int32_t k = last; k > at; k--) {
            ranked[k] = ranked[k - 1];
        }
        ranked[at] = team;
        placed = std::min(placed + 1, AIT_STRONGEST_PLACES);
    }
    const int32_t place = n == 0 ? 0 : n - 1;
    return place >= 0 && place < placed ? ranked[place] : nullptr;
}

// Teams are judged by their first ship and the first fit is taken. Cloak generators prefer an
// attack team of ordinary frigates that no generator covers yet, then a resource team led by a
// controller. Gravity well generators take frigates, destroyers or heavy cruisers. Other types get
// null.
AITeam* aitFindSupportTarget(int32_t shipType)
{
    const AIPlayer* aiPlayer = aiCurrentPlayer;
    if (shipType == CloakGenerator) {
        for (int32_t t = 0; t < aiPlayer->numAttackTeams; t++) {
            AITeam* team = aiPlayer->attackTeams[t];
            const Ship* first = team == nullptr ? nullptr : aitFirstShip(team);
            if (first != nullptr && aitClassOf(first) == CLASS_Frigate && aitNotSupportType(first) &&
                !aitCloakedByGenerator(aiPlayer, team)) {
                return team;
            }
        }
        for (int32_t t = 0; t < aiPlayer->numResourceTeams; t++) {
            AITeam* team = aiPlayer->resourceTeams[t];
            const Ship* first = team == nullptr ? nullptr : aitFirstShip(team);
            if (first != nullptr && first->shipType == ResourceController) {
                return team;
            }
        }
        return nullptr;
    }
    if (shipType == GravWellGenerator) {
        for (int32_t t = 0; t < aiPlayer->numAttackTeams; t++) {
            AITeam* team = aiPlayer->attackTeams[t];
            const Ship* first = team == nullptr ? nullptr : aitFirstShip(team);
            // Leaves out teams of the support ships themselves, which would otherwise pass the
            // frigate check and end up guarding each other.
            if (first == nullptr || !aitNotSupportType(first)) {
                continue;
            }
            const int32_t shipClass = aitClassOf(first);
            if (shipClass == CLASS_Frigate || shipClass == CLASS_Destroyer || shipClass == CLASS_HeavyCruiser) {
                return team;
            }
        }
    }
    return nullptr;
}

// A gravity well link goes one way, from supporter to target. A cloak link goes both ways, because
// each side's move change must reach the other. The callbacks differ: a supporter that loses its
// target looks for a new one, while a target that loses its generator just drops the link.
void aitLinkSupport(AITeam* supporter, AITeam* target)
{
    supporter->supportTeam = target;
    supporter->supportLostCB = aitReassignSupportTeam;
    const Ship* first = aitFirstShip(supporter);
    if (first != nullptr && first->shipType == CloakGenerator) {
        target->teamStatus |= AIT_STATUS_CLOAKED_BY_SUPPORT;
        target->supportTeam = supporter;
        target->supportLostCB = aitDropSupportTeam;
    }
}

void aitReassignSupportTeam(AITeam* team)
{
    const Ship* first = aitFirstShip(team);
    if (first == nullptr) {
        return;
    }
    AITeam* target = aitFindSupportTarget(first->shipType);
    if (target == nullptr) {
        return;
    }
    aitLinkSupport(team, target);
    // The guard move goes in relative to the current move and takes over its handlers, so the
    // team's event reactions carry on. With no current move there are no handlers to take, and the
    // move is put in as an interrupt.
    AITeamMove* guard = aimCreateGuardSupportMove(1, 0);
    if (team->curMove != nullptr) {
        guard->handlers = team->curMove->handlers;
        aitInsertCurrentMove(team, guard, team->curMove);
    } else {
        aimInterruptWithMove(team, guard);
    }
}

void aitDropSupportTeam(AITeam* team)
{
    team->supportTeam = nullptr;
}

// Searches from the current move onward and changes the first support move found. It gives up at
// an idle move, because the team does not get past that by itself.
void aitSetSupportTargets(AITeam* team, const SelectionList* ships)
{
    for (ListNode* node = team->curMove == nullptr ? nullptr : &team->curMove->node; node != nullptr;
         node = node->next) {
        auto* move = static_cast<AITeamMove*>(node->object);
        if (move->moveType == MOVE_IDLE) {
            return;
        }
        if (move->moveType == MOVE_SUPPORT) {
            memRelease(move->targets);
            // The move gets its own copy, since it frees its target list itself; the caller keeps
            // ownership of the list passed in.
            move->targets = selListDuplicate(ships, "supt", 0);
            return;
        }
    }
}

// ---- saved form -------------------------------------------------------------

namespace {

// A null function and one that is not in the table both give -1, which loads back as null.
int32_t aitWatchToId(AitWatchFn watch)
{
    for (int32_t i = 0; watch != nullptr && i < aitWatchCount; i++) {
        if (aitWatches[i] == watch) {
            return i;
        }
    }
    return -1;
}

// Tells a saved null (-1, accepted) apart from a number outside the current table, which makes the
// decoder refuse the team.
bool aitWatchFromId(int32_t id, AitWatchFn* watch)
{
    if (id == -1) {
        *watch = nullptr;
        return true;
    }
    if (id < 0 || id >= aitWatchCount) {
        return false;
    }
    *watch = aitWatches[id];
    return true;
}

void aitNameCopy(char* destination, const uint8_t* source)
{
    // Copies the full field and forces the last byte to zero, because saved bytes need not contain
    // a terminator and later string compares would run on.
    std::memcpy(destination, source, AIT_NAME_BYTES);
    destination[AIT_NAME_BYTES - 1] = '\0';
}

} // namespace

void aitWatchTableSet(const AitWatchFn* watches, int32_t count)
{
    aitWatches = watches;
    aitWatchCount = count;
}

// Writes fields at fixed offsets, least significant byte first. Pointers cannot be saved, so the
// caller supplies indexes for the owner, current move, supporting team and message sender. Ships,
// moves and message texts are not part of the chunk; of the ring it holds just whether there is
// one.
void aitTeamChunkEncode(const AITeam* team, int32_t ownerIndex, int32_t curMoveIndex, int32_t supportIndex,
                        int32_t senderIndex, uint8_t* chunk)
{
    // Clears the gaps between fields, such as bytes 13 to 15 after the one-byte delay, so equal
    // teams give equal chunks.
    std::memset(chunk, 0, AIT_CHUNK_BYTES);
    lebytesPutU32(chunk + 0, uint32_t(team->teamType));
    lebytesPutU32(chunk + 4, team->teamStatus);
    lebytesPutU32(chunk + 8, team->teamFlags);
    chunk[12] = team->moveDelay;
    lebytesPutU32(chunk + 16, uint32_t(team->newShips));
    lebytesPutU32(chunk + 20, uint32_t(ownerIndex));
    lebytesPutU32(chunk + 24, uint32_t(team->shipList.capacity));
    lebytesPutU32(chunk + 32, uint32_t(team->firePower));
    lebytesPutU32(chunk + 36, uint32_t(team->buildValue));
    chunk[40] = team->skill;
    lebytesPutU32(chunk + 52, team->moves.count);
    lebytesPutU32(chunk + 56, uint32_t(curMoveIndex));
    lebytesPutU32(chunk + 68, uint32_t(supportIndex));
    const int32_t lost = team->supportLostCB == aitReassignSupportTeam ? AIT_LOST_REASSIGN
                         : team->supportLostCB == aitDropSupportTeam   ? AIT_LOST_DROP
                                                                       : AIT_LOST_NONE;
    lebytesPutU32(chunk + 72, uint32_t(lost));
    lebytesPutU32(chunk + 76, team->msgRing != nullptr ? 1u : 0u);
    lebytesPutU32(chunk + 80, uint32_t(senderIndex));
    // The three names start 48 bytes apart (84, 132, 180, then the next field at 228), so
    // AIT_NAME_BYTES may not exceed 48 without moving all later offsets here and in the decoder.
    std::memcpy(chunk + 84, team->teamName, AIT_NAME_BYTES);
    std::memcpy(chunk + 132, team->fsmName, AIT_NAME_BYTES);
    std::memcpy(chunk + 180, team->stateName, AIT_NAME_BYTES);
    lebytesPutU32(chunk + 228, uint32_t(aitWatchToId(team->fsmWatch)));
    lebytesPutU32(chunk + 232, uint32_t(aitWatchToId(team->stateWatch)));
    lebytesPutU32(chunk + 236, uint32_t(team->scriptShipType));
    lebytesPutU32(chunk + 240, uint32_t(team->origShipCount));
    lebytesPutU32(chunk + 244, uint32_t(team->tactics));
    lebytesPutU32(chunk + 248, uint32_t(team->formation));
}

// Returns a team that is not yet joined to anything: owner, current move, support link, sender and
// ring are null and the ship list is empty. The indexes go out through indices for the caller to
// resolve. On refusal the result is null and indices is left unwritten.
AITeam* aitTeamChunkDecode(const uint8_t* chunk, size_t size, AitTeamChunkIndices* indices)
{
    if (size != AIT_CHUNK_BYTES) {
        debugPrintf("\nSaved team refused: %zu bytes", size);
        return nullptr;
    }
    const int32_t teamType = int32_t(lebytesU32(chunk));
    const int32_t lost = int32_t(lebytesU32(chunk + 72));
    AitWatchFn fsmWatch = nullptr, stateWatch = nullptr;
    // All checks come before the allocation, so a refusal has nothing to free. The skill check
    // matters because aitAdvance uses it to index the delay table.
    if (teamType < 0 || teamType >= AIT_TYPES || chunk[40] >= AIT_SKILLS || lost < AIT_LOST_NONE ||
        lost > AIT_LOST_DROP || !aitWatchFromId(int32_t(lebytesU32(chunk + 228)), &fsmWatch) ||
        !aitWatchFromId(int32_t(lebytesU32(chunk + 232)), &stateWatch)) {
        debugPrintf("\nSaved team refused: type %d, skill %d, support code %d", teamType, chunk[40], lost);
        return nullptr;
    }
    auto* team = static_cast<AITeam*>(memAlloc(sizeof(AITeam), 0));
    std::memset(team, 0, sizeof *team);
    team->teamType = teamType;
    team->teamStatus = lebytesU32(chunk + 4);
    team->teamFlags = lebytesU32(chunk + 8);
    team->moveDelay = chunk[12];
    team->newShips = int32_t(lebytesU32(chunk + 16));
    selBufferInit(&team->shipList);
    team->firePower = int32_t(lebytesU32(chunk + 32));
    team->buildValue = int32_t(lebytesU32(chunk + 36));
    team->skill = chunk[40];
    listSetEmpty(&team->moves);
    team->supportLostCB = lost == AIT_LOST_REASSIGN ? aitReassignSupportTeam
                          : lost == AIT_LOST_DROP   ? aitDropSupportTeam
                                                    : nullptr;
    aitNameCopy(team->teamName, chunk + 84);
    aitNameCopy(team->fsmName, chunk + 132);
    aitNameCopy(team->stateName, chunk + 180);
    team->fsmWatch = fsmWatch;
    team->stateWatch = stateWatch;
    team->scriptShipType = int32_t(lebytesU32(chunk + 236));
    team->origShipCount = int32_t(lebytesU32(chunk + 240));
    team->tactics = int32_t(lebytesU32(chunk + 244));
    team->formation = int32_t(lebytesU32(chunk + 248));
    indices->owner = int32_t(lebytesU32(chunk + 20));
    indices->curMove = int32_t(lebytesU32(chunk + 56));
    indices->support = int32_t(lebytesU32(chunk + 68));
    indices->sender = int32_t(lebytesU32(chunk + 80));
    indices->hasRing = lebytesU32(chunk + 76) != 0;
    return team;
}
