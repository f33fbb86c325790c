// Team moves: the common record, its queue rules and the move-type table.
#include "ai/aimove.h"

#include <cstring>

#include "ai/aiteam.h"
#include "ai/aiutilfleet.h"
#include "core/debug.h"
#include "core/lebytes.h"
#include "core/mem.h"
#include "orders/sellist.h"

namespace {

// An idle move is never done.
int32_t aimIdleProcess(AITeam*)
{
    return 0;
}

constexpr int32_t AIM_FORMATIONS = 9;
constexpr int32_t AIM_TACTICS = 3;

} // namespace

// Types whose process is null here run with the type's own Part; a queue
// holding one leaves it unprocessed.
const AimMoveType aimMoveTypes[AIM_MOVE_TYPES] = {
    {"MOVE_IDLE", false, aimIdleProcess},   {"MOVE_GUARDSHIPS", true, nullptr},
    {"MOVE_DEFMOTHERSHIP", true, nullptr},  {"MOVE_TEMPGUARD", false, nullptr},
    {"MOVE_GETSHIPSVAR", false, nullptr},   {"MOVE_FORMATION", false, nullptr},
    {"MOVE_MOVETO", false, nullptr},        {"MOVE_PATHPOINT", false, nullptr},
    {"MOVE_MOVEEACH", false, nullptr},      {"MOVE_INTERCEPT", false, nullptr},
    {"MOVE_MOVETOHALT", false, nullptr},    {"MOVE_PATROLPATH", false, nullptr},
    {"MOVE_ACTIVEPATROL", false, nullptr},  {"MOVE_ACTIVERECON", false, nullptr},
    {"MOVE_SHIPRECON", true, nullptr},      {"MOVE_NOP", false, nullptr},
    {"MOVE_SPECIAL", true, nullptr},        {"MOVE_SIMPLEATTACK", true, nullptr},
    {"MOVE_ATTACK", true, nullptr},         {"MOVE_FLANKATTACK", true, nullptr},
    {"MOVE_MOVEATTACK", true, nullptr},     {"MOVE_HARASS", false, nullptr},
    {"MOVE_SWARMATTACK", false, nullptr},   {"MOVE_SWARMDEFEND", false, nullptr},
    {"MOVE_SWARMPOD", false, nullptr},      {"MOVE_GETSHIPS", false, nullptr},
    {"MOVE_DOCK", false, nullptr},          {"MOVE_LAUNCH", false, nullptr},
    {"MOVE_REINFORCE", false, nullptr},     {"MOVE_VARSET", false, nullptr},
    {"MOVE_VARINC", false, nullptr},        {"MOVE_VARDEC", false, nullptr},
    {"MOVE_VARWAIT", false, nullptr},       {"MOVE_VARDESTROY", false, nullptr},
    {"MOVE_GUARDSUPPORT", false, nullptr},  {"MOVE_SUPPORT", true, nullptr},
    {"MOVE_FANCYATTACK", false, nullptr},   {"MOVE_STAYNEAR", true, nullptr},
    {"MOVE_HARVEST", false, nullptr},       {"MOVE_SHIPMARK", false, nullptr},
    {"MOVE_CAPTURE", false, nullptr},       {"MOVE_MINEAREA", false, nullptr},
    {"MOVE_LAYMINES", false, nullptr},      {"MOVE_FINDSUPPORT", false, nullptr},
    {"MOVE_HARVESTNEAREST", false, nullptr}, {"MOVE_REPOSITION", false, nullptr},
    {"MOVE_KAMIKAZE", true, nullptr},       {"MOVE_HYPERSPACE", false, nullptr},
    {"MOVE_DELETETEAM", false, nullptr},
};

namespace {

// The function slots of a type (a loaded move gets them again).
void aimFunctionsSet(AITeamMove* move)
{
    if (move->moveType == MOVE_DELETETEAM) {
        move->processFn = nullptr;
        move->shipDiedFn = nullptr;
        move->closeFn = nullptr;
    } else {
        move->processFn = aimMoveTypes[move->moveType].process;
        move->shipDiedFn = aimCommonShipDied;
        move->closeFn = aimCommonClose;
    }
    move->objectRemovedFn = nullptr;
}

} // namespace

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
    aimFunctionsSet(move);
    aihClearHandlers(&move->handlers);
    return move;
}

void aimAppend(AITeam* team, AITeamMove* move)
{
    listAppend(&team->moves, &move->node, move);
}

void aimFree(AITeamMove* move)
{
    if (move->node.list != nullptr) {
        listNodeUnlink(&move->node);
    }
    memRelease(move);
}

void aimCommonShipDied(AITeam* team, AITeamMove* move, Ship* ship)
{
    if (move->targets == nullptr) {
        return;
    }
    const bool wasTarget = selListRemove(move->targets, ship) != 0;
    if (wasTarget && move->moveType == MOVE_ATTACK && team->curMove == move) {
        move->started = 0;
    }
}

void aimCommonClose(AITeam*, AITeamMove* move)
{
    memRelease(move->targets);
    move->targets = nullptr;
}

void aitInsertCurrentMove(AITeam* team, AITeamMove* move, AITeamMove* before)
{
    const SelectionList* ships = team->shipList.list;
    const int32_t count = ships == nullptr ? 0 : ships->numShips;
    if (move->tactics != before->tactics && count > 0) {
        aiuIssueTactics(ships, move->tactics);
    }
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
        if (current->moveType != MOVE_GETSHIPSVAR && current->moveType != MOVE_GETSHIPS) {
            current->started = 0;
        }
        aitInsertCurrentMove(team, move, current);
        return;
    }
    aimAppend(team, move);
    listMoveToHead(&move->node);
    team->curMove = move;
}

void aimMoveChunkEncode(const AITeamMove* move, uint8_t* chunk)
{
    std::memset(chunk, 0, AIM_CHUNK_BYTES);
    lebytesPutU32(chunk + 16, uint32_t(move->moveType));
    lebytesPutU32(chunk + 20, move->targets != nullptr ? 1u : 0u);
    for (int32_t i = 0; i < AIM_TYPE_WORDS; i++) {
        lebytesPutU32(chunk + 24 + 4 * i, uint32_t(move->typeData[i]));
    }
    aihHandlersToIndices(chunk + 72, &move->handlers);
    chunk[248] = move->started;
    chunk[249] = move->wait;
    chunk[250] = move->removeWhenDone;
    lebytesPutU32(chunk + 252, uint32_t(move->formation));
    lebytesPutU32(chunk + 256, uint32_t(move->tactics));
}

AITeamMove* aimMoveChunkDecode(const uint8_t* chunk, size_t size, bool* hasTargets)
{
    if (size != AIM_CHUNK_BYTES) {
        debugPrintf("\nSaved move refused: %zu bytes", size);
        return nullptr;
    }
    const int32_t moveType = int32_t(lebytesU32(chunk + 16));
    const int32_t formation = int32_t(lebytesU32(chunk + 252));
    const int32_t tactics = int32_t(lebytesU32(chunk + 256));
    if (moveType < 0 || moveType >= AIM_MOVE_TYPES) {
        debugPrintf("\nSaved move refused: unknown move type %d", moveType);
        return nullptr;
    }
    if (chunk[249] > 1 || chunk[250] > 1 || formation < 0 || formation >= AIM_FORMATIONS || tactics < 0 ||
        tactics >= AIM_TACTICS) {
        debugPrintf("\nSaved move refused: flags %d %d, formation %d, tactics %d", chunk[249], chunk[250], formation,
                    tactics);
        return nullptr;
    }
    auto* move = aimCreate(moveType, nullptr, chunk[249], chunk[250], formation, tactics);
    for (int32_t i = 0; i < AIM_TYPE_WORDS; i++) {
        move->typeData[i] = int32_t(lebytesU32(chunk + 24 + 4 * i));
    }
    if (!aihHandlersFromIndices(&move->handlers, chunk + 72)) {
        debugPrintf("\nSaved move refused: a handler outside the table");
        aimFree(move);
        return nullptr;
    }
    move->started = chunk[248];
    *hasTargets = lebytesU32(chunk + 20) != 0;
    return move;
}
