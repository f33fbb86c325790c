// Fleet production manager of the computer players: the build queues of the
// attack, defence and script teams and the resource manager's single slot,
// the budget split between them, the hand-over of new ships to the teams that wait for them, and the income
// reserve.  (Research for what the queues lack waits for the research
// manager's technology queries.)  Runs inside the managers step with aiCurrentPlayer set.
#pragma once

#include <cstdint>

#include "core/list.h"
#include "core/tweak.h"

struct AIPlayer;
struct AITeam;
struct BuildRequest;
struct Ship;
struct ShipStatics;

constexpr int32_t AIF_DONE_VAR_BYTES = 48;
// Request flag: to the front of its queue, and chosen first in the split.
constexpr int32_t AIF_URGENT = 0x1;

// Ships a team waits for.
struct ShipsAwaited {
    ListNode node;
    int32_t shipType;
    int32_t count; // still to be handed over
    AITeam* team;
    char doneVar[AIF_DONE_VAR_BYTES]; // named variable set to 1 with the last ship
};

// Tunables ("AIPlayer.script").
extern float aifAttackBuildRatio;   // "ATTMAN_BUILDPRIORITY_RATIO" 0.3
extern float aifDefenseBuildRatio;  // "DEFMAN_BUILDPRIORITY_RATIO" 0.3
extern float aifResourceBuildRatio; // "RESMAN_BUILDPRIORITY_RATIO" 0.4
extern uint8_t aifResearchDelay[3]; // "AIF_RESEARCH_DELAY[AI_BEG..AI_ADV]" 2, 1, 0

// The fleet manager's start for a new player: the first step to come, the
// alliances to reconsider, both builders the player's mothership.
void aifInit(AIPlayer* aiPlayer);
// New ships of the pool go to waiting teams or the resource manager.
void aifDistributeNewShips();
// Gives the ship to the first record of its type: true when one was found.
bool aifAwaitedTake(LinkedList* awaited, Ship* ship);
// Puts a share of the income aside, or pays a debt of the reserve.
void aifReserveStep();
void aifSavingRateReset(AIPlayer* aiPlayer);
// The production step: labs put on what the queue heads lack (on the steps
// the level's research delay allows), the budget split over the heads that
// can be built, pending counts, finished requests freed.
void aifBuildQueuesStep();
// The budget split over the four sources' head requests (each may be null).
void aifBudgetBuild(BuildRequest* script, BuildRequest* attack, BuildRequest* defense, BuildRequest* resource);
// A departing ship: a builder that dies is forgotten by every request.
void aifShipDied(AIPlayer* aiPlayer, Ship* ship);
// A team being deleted: its awaited records go and its manager forgets it
// (the team code removes its messages from the other teams' rings).
void aifTeamDeleted(AIPlayer* aiPlayer, AITeam* team);
// Takes the team out of a manager's slots (the last used slot moves into its
// place and the count falls); returns the slot it held, -1 when none.
int32_t aifTeamSlotRemove(AITeam** slots, int32_t* count, const AITeam* team);
// Whether aiCurrentPlayer may build the ship type: its mothership exists, its
// race has the type, the type's statics are loaded, collectors only in single
// player or with collectors allowed; unless raceOnly (the script teams'
// flag), the mothership's build table must also list the type (whether it
// is researched is not asked).
bool aifShipTypeAvailable(int32_t shipType, bool raceOnly);
// Queues count ships of the type for the team (AIF_URGENT: at the front) and
// notes that the team awaits them; the named variable is set to 1 once the
// last has been handed over.  A resource team's request is ignored.
void aifRequestShipsForTeam(int32_t shipType, int32_t count, AITeam* team, const char* doneVariable,
                            int32_t flags);
// Fills the resource manager's slot (a later call in the same step wins).
void aifResourceRequestSet(int32_t shipType, int32_t count, int32_t flags);
