// Saved computer-player records: any bytes are refused or read into records
// that are then used and freed.  The first byte chooses the reader; the rest
// is its input.
//   0: the named variables: capacity, count and counter (three 32-bit
//      little-endian integers), then the variable blocks;
//   1: a team chunk; 2: a move chunk; 3: a computer player's chunk, in a
//      game of two players whose object table holds no ships;
//   4: the computer players' section of a saved game as chunks (without the
//      version word), in that same game.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ai/aimove.h"
#include "ai/aimovesave.h"
#include "ai/aiplayer.h"
#include "ai/aiplayersave.h"
#include "ai/aiteam.h"
#include "ai/aivar.h"
#include "core/lebytes.h"
#include "core/mem.h"
#include "core/sgchunk.h"
#include "universe/sgtable.h"
#include "universe/univ.h"

namespace {

void aivarsRead(const uint8_t* data, size_t size)
{
    if (size < 12) {
        return;
    }
    const AivarSavedHead head = {int32_t(lebytesU32(data)), int32_t(lebytesU32(data + 4)),
                                 int32_t(lebytesU32(data + 8))};
    if (aivarLoadBlocks(head, data + 12, size - 12)) {
        for (int32_t i = 0; i < head.count; i++) {
            AIVar* variable = aivarFromIndex(i);
            if (aivarLookup(aivarNameOf(variable)) == nullptr) {
                __builtin_trap();
            }
        }
        char name[AIVAR_NAME_BYTES];
        aivarNew(aivarMakeUniqueName(name));
    }
    aivarFreeAll();
}

void teamRead(const uint8_t* data, size_t size)
{
    AitTeamChunkIndices indices{};
    AITeam* team = aitTeamChunkDecode(data, size, &indices);
    if (team != nullptr) {
        if (team->teamType < ATTACK_TEAM || team->teamType > SCRIPT_TEAM || team->skill >= AIT_SKILLS) {
            __builtin_trap();
        }
        selBufferFree(&team->shipList);
        memRelease(team);
    }
}

bool noShips(int32_t index, Ship** ship)
{
    *ship = nullptr;
    return index == -1;
}

void moveRead(const uint8_t* data, size_t size)
{
    AimMoveFollows follows{};
    AITeamMove* move = aimMoveChunkDecode(data, size, noShips, &follows);
    if (move != nullptr) {
        if (move->moveType < 0 || move->moveType >= AIM_MOVE_TYPES) {
            __builtin_trap();
        }
        aimFree(move);
    }
}

void playerRead(const uint8_t* data, size_t size)
{
    universe.numPlayers = 2;
    universe.players[0].index = 0;
    universe.players[1].index = 1;
    AiplayerChunkTeams teams{};
    AIPlayer* aiPlayer = aiplayerChunkDecode(data, size, noShips, &teams);
    if (aiPlayer != nullptr) {
        if (aiplayerChunkTeamsFix(aiPlayer, teams) && teams.count == 0 && aiPlayer->harassTeam != nullptr) {
            __builtin_trap();
        }
        aiplayerDelete(aiPlayer);
    }
    universe.numPlayers = 0;
}

void sectionRead(const uint8_t* data, size_t size)
{
    universe.numPlayers = 2;
    universe.players[0].index = 0;
    universe.players[1].index = 1;
    auto* bytes = static_cast<uint8_t*>(memAlloc(size + 4, 0));
    sgPutU32(bytes, SG_VERSION);
    if (size != 0) {
        std::memcpy(bytes + 4, data, size);
    }
    sgObjTableBegin();
    sgReadBegin(bytes, size + 4);
    if (aiplayerLoadAll()) {
        for (const PlayerRecord& player : universe.players) {
            const auto* aiPlayer = static_cast<const AIPlayer*>(player.aiPlayer);
            for (int32_t t = 0; aiPlayer != nullptr && t < aiPlayer->numTeams; t++) {
                if (aiPlayer->teams[t]->aiplayer != aiPlayer) {
                    __builtin_trap();
                }
            }
        }
    }
    aiplayerLoadAbandon();
    aivarFreeAll();
    sgReadEnd();
    sgTablesFree();
    memRelease(bytes);
    universe.numPlayers = 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) {
        return 0;
    }
    switch (data[0]) {
    case 0:
        aivarsRead(data + 1, size - 1);
        break;
    case 1:
        teamRead(data + 1, size - 1);
        break;
    case 2:
        moveRead(data + 1, size - 1);
        break;
    case 3:
        playerRead(data + 1, size - 1);
        break;
    case 4:
        sectionRead(data + 1, size - 1);
        break;
    default:
        break;
    }
    return 0;
}
