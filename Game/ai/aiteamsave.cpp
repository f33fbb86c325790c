// A computer player's teams, moves and paths in the saved-game stream.
#include "ai/aiteamsave.h"

#include <cstring>

#include "ai/aimove.h"
#include "ai/aimovesave.h"
#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "core/debug.h"
#include "core/mem.h"
#include "core/sgchunk.h"
#include "orders/sellist.h"
#include "universe/sgtable.h"

namespace {

// Most teams a saved player may claim room for, and moves a saved queue may
// hold (far beyond what a game makes).
constexpr int32_t AIT_SAVED_TEAMS_MAX = 1 << 16;
constexpr int32_t AIT_SAVED_MOVES_MAX = 1 << 16;

// What a team chunk keeps for the links made once every team is read.
struct TeamLinks {
    int32_t curMove;
    int32_t support;
    int32_t sender;
    // One place per ring slot. teamLoad fills these with -1 first, so a team saved without a ring
    // still passes the range checks in aitFixTeams.
    int32_t ringSenders[AIT_RING_SLOTS];
};

void ringSave(const AITeamMsgRing* ring)
{
    sgIntWrite(ring->nextSlot);
    for (int32_t s = 0; s < AIT_RING_SLOTS; s++) {
        sgStringWrite(ring->texts[s] != nullptr ? ring->texts[s] : "");
        sgIntWrite(aiplayerTeamToIndex(ring->senders[s]));
    }
}

// Reads the fields in the order ringSave wrote them. The ring is handed to the team before the
// first read, so a refused load leaves it owned by the team.
bool ringLoad(AITeam* team, TeamLinks* links)
{
    auto* ring = static_cast<AITeamMsgRing*>(memAlloc(sizeof(AITeamMsgRing), 0));
    std::memset(ring, 0, sizeof *ring);
    team->msgRing = ring;
    ring->nextSlot = sgIntRead();
    if (ring->nextSlot < 0 || ring->nextSlot >= AIT_RING_SLOTS) {
        debugPrintf("\nSaved team refused: message slot %d", ring->nextSlot);
        ring->nextSlot = 0;
        sgReadRefuse();
        return false;
    }
    for (int32_t s = 0; s < AIT_RING_SLOTS && !sgReadFailed(); s++) {
        char* text = sgStringReadAlloc();
        // The ring marks an empty slot by a null text, so a text of no characters is freed and
        // turned back into null.
        if (text != nullptr && text[0] == '\0') {
            memRelease(text);
            text = nullptr;
        }
        ring->texts[s] = text;
        // The sender may be a team that is not read yet, so its place is kept here and becomes a
        // pointer in aitFixTeams.
        links->ringSenders[s] = sgIntRead();
    }
    return !sgReadFailed();
}

// Writes chunk, ships, move count, moves and ring in the order teamLoad reads them; a change of
// order here must be made there too. The pointers to the current move, support team and message
// sender go into the chunk as places in their lists.
void teamSave(const AIPlayer* aiPlayer, const AITeam* team)
{
    uint8_t chunk[AIT_CHUNK_BYTES];
    aitTeamChunkEncode(team, aiplayerToIndex(aiPlayer), aimMoveToIndex(team, team->curMove),
                       aiplayerTeamToIndex(team->supportTeam), aiplayerTeamToIndex(team->msgSender), chunk);
    sgChunkWrite(AIT_TEAM_CHUNK, chunk, int32_t(AIT_CHUNK_BYTES));
    sgSelBufferWrite(&team->shipList);
    sgIntWrite(int32_t(team->moves.count));
    for (const ListNode* node = team->moves.head; node != nullptr; node = node->next) {
        aitSaveMove(team, static_cast<const AITeamMove*>(node->object));
    }
    // No mark is written here for a missing ring: the reader learns of it from hasRing, which
    // comes out of the team's chunk.
    if (team->msgRing != nullptr) {
        ringSave(team->msgRing);
    }
}

// The next team of the player, appended to its list; false when refused.
bool teamLoad(AIPlayer* aiPlayer, TeamLinks* links)
{
    int32_t size = 0;
    const uint8_t* chunk = sgChunkRead(AIT_TEAM_CHUNK, int32_t(AIT_CHUNK_BYTES), int32_t(AIT_CHUNK_BYTES), &size);
    if (chunk == nullptr) {
        return false;
    }
    AitTeamChunkIndices indices{};
    AITeam* team = aitTeamChunkDecode(chunk, size_t(size), &indices);
    if (team == nullptr) {
        sgReadRefuse();
        return false;
    }
    team->aiplayer = aiPlayer;
    // Appended before the remaining checks, so a team refused further down is already in the list
    // and goes with the player. There is no test for room here: aitLoadTeams has made sure that
    // the count fits the capacity.
    aiPlayer->teams[aiPlayer->numTeams++] = team;
    links->curMove = indices.curMove;
    links->support = indices.support;
    links->sender = indices.sender;
    for (int32_t& sender : links->ringSenders) {
        sender = -1;
    }
    if (indices.owner != aiplayerToIndex(aiPlayer)) {
        debugPrintf("\nSaved team refused: owner %d in the teams of player %d", indices.owner,
                    aiplayerToIndex(aiPlayer));
        sgReadRefuse();
        return false;
    }
    sgSelBufferRead(&team->shipList);
    const int32_t moves = sgIntRead();
    if (moves < 0 || moves > AIT_SAVED_MOVES_MAX) {
        debugPrintf("\nSaved team refused: %d moves", moves);
        sgReadRefuse();
        return false;
    }
    for (int32_t m = 0; m < moves; m++) {
        if (!aitLoadMove(team)) {
            return false;
        }
    }
    // The read of the ships is not tested at its call; a failure there is caught here, before the
    // ring is read.
    return !sgReadFailed() && (!indices.hasRing || ringLoad(team, links));
}

// True for -1, which means none, or for a place in the list: with 3 teams, -1 to 2 pass and 3 does
// not.
bool teamPlaceFits(const AIPlayer* aiPlayer, int32_t place)
{
    return place >= -1 && place < aiPlayer->numTeams;
}

// Every link of the player's teams from the places their chunks kept.
bool aitFixTeams(AIPlayer* aiPlayer, const TeamLinks* links)
{
    for (int32_t t = 0; t < aiPlayer->numTeams; t++) {
        AITeam* team = aiPlayer->teams[t];
        const TeamLinks& link = links[t];
        // Checked before any pointer is made from these places. With an empty queue only -1 passes
        // as the current move.
        bool fits = link.curMove >= -1 && link.curMove < int32_t(team->moves.count) &&
                    teamPlaceFits(aiPlayer, link.support) && teamPlaceFits(aiPlayer, link.sender);
        for (int32_t sender : link.ringSenders) {
            fits = fits && teamPlaceFits(aiPlayer, sender);
        }
        if (!fits) {
            debugPrintf("\nSaved team %d refused: current move %d of %u, support %d, sender %d among %d teams", t,
                        link.curMove, team->moves.count, link.support, link.sender, aiPlayer->numTeams);
            sgReadRefuse();
            return false;
        }
        team->curMove = aimIndexToMove(team, link.curMove);
        team->supportTeam = aiplayerIndexToTeam(aiPlayer, link.support);
        team->msgSender = aiplayerIndexToTeam(aiPlayer, link.sender);
        for (int32_t s = 0; team->msgRing != nullptr && s < AIT_RING_SLOTS; s++) {
            team->msgRing->senders[s] = aiplayerIndexToTeam(aiPlayer, link.ringSenders[s]);
        }
        for (ListNode* node = team->moves.head; node != nullptr; node = node->next) {
            if (!aitFixMove(aiPlayer, team, static_cast<AITeamMove*>(node->object))) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

void aitSaveTeams(const AIPlayer* aiPlayer)
{
    sgIntWrite(aiPlayer->teamCapacity);
    sgIntWrite(aiPlayer->numTeams);
    for (int32_t t = 0; t < aiPlayer->numTeams; t++) {
        teamSave(aiPlayer, aiPlayer->teams[t]);
    }
}

bool aitLoadTeams(AIPlayer* aiPlayer, int32_t roomForTeams, int32_t numTeams)
{
    const int32_t room = sgIntRead();
    const int32_t count = sgIntRead();
    // Both numbers are stored twice, here and in the player's record, and must agree. Requiring
    // room to be at least count keeps the appends in teamLoad inside the array allocated below.
    if (sgReadFailed() || room != roomForTeams || count != numTeams || count < 0 || room < count ||
        room > AIT_SAVED_TEAMS_MAX) {
        debugPrintf("\nSaved teams refused: %d of room %d, the player's record holds %d of %d", count, room,
                    numTeams, roomForTeams);
        sgReadRefuse();
        return false;
    }
    aiPlayer->teams = static_cast<AITeam**>(memAlloc(sizeof(AITeam*) * size_t(room > 0 ? room : 1), 0));
    aiPlayer->teamCapacity = room;
    // teamLoad uses numTeams as the next free place, so it restarts at 0 and counts the teams
    // actually read.
    aiPlayer->numTeams = 0;
    auto* links = static_cast<TeamLinks*>(memAlloc(sizeof(TeamLinks) * size_t(count > 0 ? count : 1), 0));
    bool loaded = true;
    for (int32_t t = 0; t < count && loaded; t++) {
        // Team t lands at place t of the list, which is why aitFixTeams can index links the same
        // way.
        loaded = teamLoad(aiPlayer, &links[t]);
    }
    // Skipped after a failed read, when later entries of links were never filled.
    loaded = loaded && aitFixTeams(aiPlayer, links);
    memRelease(links);
    return loaded;
}
