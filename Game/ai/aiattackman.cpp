// Attack manager of the computer players.
//
// The personality draws one probability per mission kind in the order FAST,
// GUARD, BIG, HUGE, TAKEOUT, FANCY_TAKEOUT, the three strikes, HARASS_BIG,
// HARASS_SMALL, CAPTURE, MINE, CLOAKGEN, GRAVWELL; each draw is stored under
// the kind it names (HARASS_BIG is kind 10, drawn before HARASS_SMALL, kind 9).
#include "ai/aiattackman.h"

#include <vector>

#include "ai/aidefenseman.h"
#include "ai/aifleetman.h"
#include "ai/aihandlers.h"
#include "ai/aimove.h"
#include "ai/aimovenav.h"
#include "ai/aiorders.h"
#include "ai/aiordersatk.h"
#include "ai/aiplayer.h"
#include "ai/airesourceman.h"
#include "ai/aiteam.h"
#include "ai/aiutil.h"
#include "ai/aiutilfleet.h"
#include "ai/aiutilpick.h"
#include "ai/aivar.h"
#include "ai/stat.h"
#include "core/mem.h"
#include "core/rng.h"
#include "net/netglue.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "script/sp.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

// Runs a computer player's attack side. aiaInit draws a set of mission odds once; after that
// aiaStep deletes idle empty teams, turns special pool ships into teams, keeps recon going and
// fills or redirects the attack slots, ending with the wave variable. Missions pass through
// aiaGiveMission, which checks feature bits and conditions before it issues an order. aiaSwarmStep
// is a separate route that splits the pool into linked groups of three teams. Most functions read
// aiCurrentPlayer, so it must be set first, and team and ship removals must reach aiaTeamDeleted
// and aiaShipDied to keep slots and target lists valid.
int32_t aiaEnemyBlobsPerRecon = 5;
uint8_t aiaNumArmadaTeams[AI_LEVELS] = {0, 1, 2};
// Rows follow the draw order, columns the level. Mission values are weighed against a draw of 0 to
// 255, so 130 passes about 51 percent of the time and 256 or more would pass every time. The last
// row is different: it is weighed against a draw of 0 to 100.
uint32_t aiaProb[AIA_ROWS][AI_LEVELS] = {
    {130, 130, 130}, {120, 120, 120}, {100, 100, 100}, {0, 0, 70},   {100, 100, 100}, {50, 50, 50},
    {15, 15, 15},    {100, 100, 100}, {115, 115, 115}, {60, 60, 60}, {0, 0, 0},       {80, 80, 80},
    {0, 0, 55},      {0, 0, 55},      {0, 0, 55},      {0, 0, 25},
};
// Half-width of the spread around the matching aiaProb entry. Each default is no larger than its
// probability; a larger one would wrap below zero in the unsigned sum of aiaDrawProbability, and
// the kamikaze test, which compares unsigned, would then see a huge value.
uint32_t aiaRange[AIA_ROWS][AI_LEVELS] = {
    {50, 50, 50}, {50, 50, 50}, {50, 50, 50}, {0, 0, 40}, {50, 50, 50}, {40, 40, 40},
    {15, 15, 15}, {60, 60, 60}, {70, 70, 70}, {30, 30, 30}, {0, 0, 0},   {40, 40, 40},
    {0, 0, 45},   {0, 0, 35},   {0, 0, 35},   {0, 0, 20},
};


namespace {

// The mission kind each drawn row is stored under.
constexpr int32_t AIA_ROW_KIND[AIA_ROW_KAMIKAZE] = {
    AIA_FLEET_FAST,      AIA_FLEET_GUARD,     AIA_FLEET_BIG,      AIA_FLEET_HUGE,   AIA_TAKEOUT,
    AIA_FANCY_TAKEOUT,   AIA_FIGHTER_STRIKE,  AIA_CORVETTE_STRIKE, AIA_FRIGATE_STRIKE, AIA_HARASS_BIG,
    AIA_HARASS_SMALL,    AIA_CAPTURE,         AIA_MINE,           AIA_CLOAKGEN,     AIA_GRAVWELL,
};
// Feature word 1 bit of each mission kind.
constexpr uint32_t AIA_KIND_FEATURE[AIA_MISSION_KINDS] = {
    0x10, 0x20, 0x40, 0x80, 0x100, 0x200, 0x1000, 0x2000, 0x4000, 0x10000, 0x10000, 0x20000, 0x40000,
    0x100000, 0x200000,
};
constexpr uint32_t AIA_RECON_PROBE = 0x1;
constexpr uint32_t AIA_RECON_MORE = 0x2;
constexpr uint32_t AIA_HARASS = 0x10000;
constexpr uint32_t AIA_KAMIKAZE = 0x80000;
constexpr int32_t AIA_RECON_PROBE_MODE = 0;
constexpr int32_t AIA_RECON_FIGHTER_MODE = 2;
constexpr float AIA_CAPTURE_AFTER = 600.0f;
constexpr int32_t AIA_SCOUT_FUEL_LOW = 15;
constexpr float AIA_IDLE_ENEMY_CUBE = 3000.0f;
constexpr int32_t AIA_WAITING_TEAMS = 4;
constexpr int32_t AIA_WAITING_TEAMS_RICH = 10;
constexpr int32_t AIA_RICH_UNITS = 12000;
// The first deadline falls 2900 to 3400 into the game; each later one is 3400 to 3800 after the
// deadline before it, not after the step that noticed it.
constexpr float AIA_FIRST_WAVE = 2900.0f;
constexpr float AIA_FIRST_WAVE_SPREAD = 500.0f;
constexpr float AIA_NEXT_WAVE = 3400.0f;
constexpr float AIA_NEXT_WAVE_SPREAD = 400.0f;
// In a game won by capturing capital ships: the capture probability is
// redrawn as CAPTURE_VICTORY_BASE + draw mod CAPTURE_VICTORY_SPREAD, then
// raised by CAPTURE_VICTORY_RAISE (275 to 325: the test always passes).
constexpr uint32_t AIA_CAPTURE_VICTORY_SPREAD = 51;
constexpr int32_t AIA_CAPTURE_VICTORY_BASE = 155;
constexpr int32_t AIA_CAPTURE_VICTORY_RAISE = 120;
// The swarm step: its manager flag (new swarm targets), the team status it
// becomes, and the special flag of a ship a mission marked.
constexpr uint32_t AIA_NEW_SWARM_TARGETS = 0x100;
// Set on the attackers of a new group in aiaSwarmGroup while the manager flag above is up.
constexpr uint32_t AIA_TAKE_SWARM_TARGETS = 0x400000;
constexpr uint16_t AIA_MARKED_SHIP = 0x8000;

// Clamps the level so that it can index the columns of the tunable tables.
int32_t aiaLevel(const AIPlayer* aiPlayer)
{
    return aiPlayer->level < AI_BEG ? AI_BEG : (aiPlayer->level > AI_ADV ? AI_ADV : aiPlayer->level);
}

// PROB +- RANGE, uniform, in unsigned arithmetic.
uint32_t aiaDrawProbability(int32_t row, int32_t level)
{
    // A probability of 130 with a range of 50 gives 80 + draw mod 101, so 80 to 180. A zero range
    // still takes one number from the stream, which keeps the count of draws the same for every
    // level.
    const uint32_t range = aiaRange[row][level];
    return aiaProb[row][level] - range + rngNext(RNG_COMPUTER_PLAYER_STREAM) % (2u * range + 1u);
}

float aiaUnitDraw()
{
    return float(double(rngNext(RNG_COMPUTER_PLAYER_STREAM)) / 4294967296.0);
}

// A team that has not received ships may have no list at all, so null counts as zero. A result
// above zero is what makes ship[0] valid to read elsewhere.
int32_t aiaShips(const AITeam* team)
{
    return team->shipList.list == nullptr ? 0 : team->shipList.list->numShips;
}

// A new team in the next slot of slots; null when they are full.
AITeam* aiaNewSlotTeam(AITeam** slots, int32_t* count, int32_t capacity)
{
    if (*count >= capacity) {
        return nullptr;
    }
    AITeam* team = aitNewTeam(ATTACK_TEAM);
    if (team != nullptr) {
        slots[(*count)++] = team;
    }
    return team;
}

// A missing pool list counts as holding no ships.
bool aiaPoolHas(const AIPlayer* aiPlayer, int32_t shipType, int32_t count)
{
    const SelectionList* pool = aiPlayer->pool.list;
    int32_t found = 0;
    for (int32_t k = 0; pool != nullptr && k < pool->numShips; k++) {
        found += pool->ship[k]->shipType == shipType ? 1 : 0;
    }
    return found >= count;
}

// Missions for the special ships of the pool; true when a team was made.
bool aiaSpecialShips(const AIPlayer* aiPlayer)
{
    // The first combination found in the pool decides the outcome: if its mission is refused, the
    // result is false and the later combinations wait for another step. The heavy pairs therefore
    // come before the single generators.
    if (aiaPoolHas(aiPlayer, HeavyCruiser, 1) && aiaPoolHas(aiPlayer, MissileDestroyer, 1)) {
        return aiaNewMissionTeam(AIA_FLEET_HUGE);
    }
    if (aiaPoolHas(aiPlayer, StandardDestroyer, 1) && aiaPoolHas(aiPlayer, StandardFrigate, 2)) {
        return aiaNewMissionTeam(AIA_FLEET_BIG);
    }
    if (aiaPoolHas(aiPlayer, GravWellGenerator, 1)) {
        return aiaNewMissionTeam(AIA_GRAVWELL);
    }
    if (aiaPoolHas(aiPlayer, CloakGenerator, 1)) {
        return aiaNewMissionTeam(AIA_CLOAKGEN);
    }
    return false;
}

void aiaReconUpkeep(AIPlayer* aiPlayer)
{
    const int32_t fleets = aiuEnemyFleetCount();
    const int32_t recon = aiPlayer->numReconTeams;
    // The test for zero teams comes first and also guards the division. The division is whole:
    // with 2 teams and the default of 5, 11 fleets give 5 and no new team, while 12 give 6 and one
    // more. At most one team is added per step.
    if (recon == 0 || (recon < AIPLAYER_RECON_TEAMS && fleets / recon > aiaEnemyBlobsPerRecon)) {
        AITeam* team = aiaNewSlotTeam(aiPlayer->reconTeams, &aiPlayer->numReconTeams, AIPLAYER_RECON_TEAMS);
        if (team != nullptr) {
            aioRecon(team, AIA_RECON_FIGHTER_MODE);
        }
    }
}

// An idle team with ships attacks the enemies near it, else the facing
// mothership.
void aiaIdleTeamTarget(AIPlayer* aiPlayer, AITeam* team)
{
    // The team must hold at least one ship, since its first ship is the centre of the search;
    // aiaServeSlots checks this before calling.
    SelectionList* near = aiuEnemiesNearShip(team->shipList.list->ship[0], AIA_IDLE_ENEMY_CUBE);
    // Filters the list in place, source and destination being the same. Hostile motherships drop
    // out here, so one is attacked only through the fallback below, when nothing else is near.
    selListCopyIf(near, near, [](const Ship* ship) { return aiuIsNotHostileMothership(ship); });
    if (near->numShips > 0) {
        aitClearMoves(team);
        // The list goes along with the order and is not released on this path; only the path with
        // no targets left frees it.
        aioAttackTargets(team, near);
        return;
    }
    memRelease(near);
    Ship* facing = aiuPlayerMothership(aiPlayer->player);
    if (facing != nullptr) {
        aitClearMoves(team);
        aioAttackShip(team, facing);
    }
}

float aiaDistanceSq(const Vector3& a, const Vector3& b)
{
    const float x = a.x - b.x;
    const float y = a.y - b.y;
    const float z = a.z - b.z;
    return x * x + y * y + z * z;
}

void aiaServeSlots(AIPlayer* aiPlayer)
{
    for (int32_t slot = 0; slot < AIPLAYER_ATTACK_TEAMS; slot++) {
        AITeam* team = aiPlayer->attackTeams[slot];
        if (team == nullptr) {
            // Counted again for each empty slot, because filling the previous one may have added a
            // waiting team. Below 4 waiting teams a slot is filled at once; from 4 to 9 only while
            // the player holds more than 12000 resource units.
            const int32_t waiting = aitCountTeamsAwaitingShips(ATTACK_TEAM);
            if (waiting < AIA_WAITING_TEAMS ||
                (waiting < AIA_WAITING_TEAMS_RICH && aiPlayer->player->resourceUnits > AIA_RICH_UNITS)) {
                aiaFillSlot(slot);
            }
            continue;
        }
        if (!aitTeamIdle(team)) {
            continue;
        }
        if (aiaShips(team) == 0) {
            aitDeleteTeam(aiPlayer, team, true);
        } else {
            aiaIdleTeamTarget(aiPlayer, team);
        }
    }
    // Comes after the slots are served, so the count of waiting armada teams reflects the orders
    // just given.
    aiaArmadaStep();
}

void aiaTempGuardsRelease(const AIPlayer* aiPlayer)
{
    // Walks all the player's teams, not just the attack slots, since the status alone tells who is
    // on temporary guard.
    for (int32_t t = 0; t < aiPlayer->numTeams; t++) {
        if ((aiPlayer->teams[t]->teamStatus & AIA_TEMP_GUARD) != 0) {
            aitSkipToMove(aiPlayer->teams[t], MOVE_TEMPGUARD);
        }
    }
}

// Takes the address of the player's field so that it can be cleared. An emptied list is freed and
// set to null, because null is what makes aiaArmadaStep pick a new enemy fleet. The search stops
// at the first match, so a ship is expected at most once per list.
void aiaListForget(SelectionList** list, const Ship* ship)
{
    if (*list == nullptr) {
        return;
    }
    for (int32_t k = 0; k < (*list)->numShips; k++) {
        if ((*list)->ship[k] == ship) {
            selListRemoveOrdered(*list, (*list)->ship[k]);
            break;
        }
    }
    if ((*list)->numShips == 0) {
        memRelease(*list);
        *list = nullptr;
    }
}

} // namespace

void aiaInit(AIPlayer* aiPlayer)
{
    const int32_t level = aiaLevel(aiPlayer);
    static_assert(AIPLAYER_WAVE_NAME_BYTES == AIVAR_NAME_BYTES, "the wave name is a variable's name");
    // The name must be made before the variable is created under it; aiaWaveStep finds the
    // variable again by this stored name.
    aivarMakeUniqueName(aiPlayer->waveVarName);
    AIVar* wave = aivarNew(aiPlayer->waveVarName);
    // Starts the wave variable at 2, 3 or 4.
    aivarWrite(wave, int32_t(rngNext(RNG_COMPUTER_PLAYER_STREAM) % 3) + 2);
    aiPlayer->nextWaveTime = AIA_FIRST_WAVE + AIA_FIRST_WAVE_SPREAD * aiaUnitDraw();
    // All values here come from one random stream, so adding, dropping or reordering a draw
    // changes every value drawn after it. The table maps each row to its kind because the two
    // harass rows are drawn in the opposite order to their kinds.
    for (int32_t row = 0; row < AIA_ROW_KAMIKAZE; row++) {
        aiPlayer->missionProb[AIA_ROW_KIND[row]] = int32_t(aiaDrawProbability(row, level));
    }
    const bool captureVictory = aiplayerCaptureVictoryGame();
    if (captureVictory) {
        // Replaces the value the loop just stored. The loop's own capture draw is still taken, so
        // the later rows get the same numbers in either type of game.
        aiPlayer->missionProb[AIA_CAPTURE] =
            int32_t(rngNext(RNG_COMPUTER_PLAYER_STREAM) % AIA_CAPTURE_VICTORY_SPREAD) + AIA_CAPTURE_VICTORY_BASE;
    }
    aiPlayer->numArmadaTeams = aiaNumArmadaTeams[level];
    if (captureVictory) {
        aiPlayer->missionProb[AIA_CAPTURE] += AIA_CAPTURE_VICTORY_RAISE;
    }
    // The chance, 0 to 100, is drawn before the threshold. With the default tunables the top level
    // has a threshold of 5 to 45; the two lower levels have 0, and no unsigned value is below
    // that, so they never get the bit.
    const uint32_t chance = rngNext(RNG_COMPUTER_PLAYER_STREAM) % 101u;
    if (chance < aiaDrawProbability(AIA_ROW_KAMIKAZE, level)) {
        aiPlayer->features[1] |= AIA_KAMIKAZE;
    }
}

bool aiaShipTypeAvailable(int32_t shipType, const AIPlayer* aiPlayer)
{
    const int32_t race = aiPlayer->player->race;
    // The race's bit is tested first, so a race outside the mask is refused without looking up its
    // statics. Race 1, for example, needs bit 0x2.
    if ((univShipTypeRaceMask(shipType) & (1u << race)) == 0 || univShipStaticsIfLoaded(shipType, race) == nullptr) {
        return false;
    }
    return shipType != ResourceCollector || singlePlayerGame || (gameDescription.flag & GAME_HARVESTING_ENABLED) != 0;
}

void aiaClose(AIPlayer* aiPlayer)
{
    // Clearing the fields as well lets aiaListForget return early if a ship departs after the
    // close.
    for (SelectionList** list : {&aiPlayer->armadaTargets, &aiPlayer->swarmTargets}) {
        memRelease(*list);
        *list = nullptr;
    }
}

void aiaFirstStep()
{
    AIPlayer* aiPlayer = aiCurrentPlayer;
    // Both teams depend on the count at entry: the second is still made after the first has raised
    // it.
    if (aiPlayer->numReconTeams == 0) {
        if ((aiPlayer->features[1] & AIA_RECON_PROBE) != 0) {
            AITeam* team = aiaNewSlotTeam(aiPlayer->reconTeams, &aiPlayer->numReconTeams, AIPLAYER_RECON_TEAMS);
            if (team != nullptr) {
                aioRecon(team, AIA_RECON_PROBE_MODE);
            }
        }
        if ((aiPlayer->features[1] & AIA_RECON_MORE) != 0) {
            AITeam* team = aiaNewSlotTeam(aiPlayer->reconTeams, &aiPlayer->numReconTeams, AIPLAYER_RECON_TEAMS);
            if (team != nullptr) {
                aioRecon(team, AIA_RECON_FIGHTER_MODE);
            }
        }
    }
    // The draw stands last, so a number is taken from the stream only when there is no harass team
    // and the feature bit is set. The default value of 30 to 90 passes roughly 12 to 35 percent of
    // the time.
    if (aiPlayer->harassTeam == nullptr && (aiPlayer->features[1] & AIA_HARASS) != 0 &&
        int32_t(rngNext(RNG_COMPUTER_PLAYER_STREAM) & 255u) < aiPlayer->missionProb[AIA_HARASS_BIG]) {
        // Created outside the attack slots, so it does not use up one of them and aiaStep does not
        // hand it new targets. The field is its only record here, which is why aiaTeamDeleted
        // clears it.
        aiPlayer->harassTeam = aitNewTeam(ATTACK_TEAM);
        if (aiPlayer->harassTeam != nullptr) {
            aioHarass(aiPlayer->harassTeam);
        }
    }
}

// True means an order was issued; on false the team is left as it was, and the caller may try
// another kind or delete it. The forced flag skips neither the feature bit nor most conditions: it
// lifts the own mothership test of the huge fleet and is passed on to the big fleet's order.
bool aiaGiveMission(AITeam* team, int32_t kind, bool forced)
{
    const AIPlayer* aiPlayer = aiCurrentPlayer;
    if (kind < 0 || kind >= AIA_MISSION_KINDS || (aiPlayer->features[1] & AIA_KIND_FEATURE[kind]) == 0) {
        return false;
    }
    const bool facing = aiuPlayerMothership(aiPlayer->player) != nullptr;
    switch (kind) {
    case AIA_FLEET_FAST:
        if (!facing) {
            return false;
        }
        aioAttackFleetFast(team);
        return true;
    case AIA_FLEET_GUARD:
        if (!facing) {
            return false;
        }
        aioAttackFleetGuard(team);
        return true;
    case AIA_FLEET_BIG:
        if (!facing) {
            return false;
        }
        aioAttackFleetBig(team, forced);
        return true;
    case AIA_FLEET_HUGE: {
        const Ship* own = aiPlayer->player->mothership;
        // Unless forced, the player's own flagship must be of the type Mothership; having none, or
        // one of another type, refuses the mission.
        if (!facing || (!forced && (own == nullptr || own->shipType != Mothership))) {
            return false;
        }
        aioAttackFleetHuge(team);
        return true;
    }
    case AIA_TAKEOUT:
    case AIA_FANCY_TAKEOUT: {
        // The target is looked up before any order is given, so a player who knows no suitable
        // enemy ship gets no mission from either kind.
        Ship* target = aiaTakeOutTarget();
        if (target == nullptr) {
            return false;
        }
        if (kind == AIA_TAKEOUT) {
            aioTakeOutTarget(team, target);
        } else {
            aioFancyTakeOutTarget(team, target);
        }
        return true;
    }
    case AIA_FIGHTER_STRIKE:
        aioFighterStrike(team);
        return true;
    case AIA_CORVETTE_STRIKE:
        aioCorvetteStrike(team);
        return true;
    case AIA_FRIGATE_STRIKE:
        aioFrigateStrike(team);
        return true;
    case AIA_HARASS_SMALL:
    case AIA_HARASS_BIG:
        aioHarass(team);
        return true;
    case AIA_CAPTURE:
        if (universe.time <= AIA_CAPTURE_AFTER) {
            return false;
        }
        aioCapture(team);
        return true;
    case AIA_MINE:
        aioMine(team);
        return true;
    case AIA_CLOAKGEN:
        aioSupportGenerator(team, CloakGenerator);
        return true;
    case AIA_GRAVWELL:
        aioSupportGenerator(team, GravWellGenerator);
        return true;
    default:
        return false;
    }
}

// Used for a mission chosen by the pool's content, so the probabilities are not consulted and the
// forced flag is set.
bool aiaNewMissionTeam(int32_t kind)
{
    AIPlayer* aiPlayer = aiCurrentPlayer;
    AITeam* team = aiaNewSlotTeam(aiPlayer->attackTeams, &aiPlayer->numAttackTeams, AIPLAYER_ATTACK_TEAMS);
    if (team == nullptr) {
        return false;
    }
    if (aiaGiveMission(team, kind, true)) {
        return true;
    }
    aitDeleteTeam(aiPlayer, team, true);
    return false;
}

void aiaFillSlot(int32_t slot)
{
    AIPlayer* aiPlayer = aiCurrentPlayer;
    if (slot < 0 || slot >= AIPLAYER_ATTACK_TEAMS || aiPlayer->attackTeams[slot] != nullptr) {
        return;
    }
    AITeam* team = aitNewTeam(ATTACK_TEAM);
    if (team == nullptr) {
        return;
    }
    // Writes the slot directly and raises the count, so the slot should be the first free one.
    // aiaServeSlots meets this by visiting slots in rising order; a gap would put a null team in
    // the range that aiaStep walks.
    aiPlayer->attackTeams[slot] = team;
    aiPlayer->numAttackTeams++;
    // Only failed probability tests use up the 100 tries; a kind that passes but is refused by its
    // conditions is drawn again at no cost. When the tries run out the team keeps its slot without
    // a mission, and aiaStep deletes teams that are idle and empty.
    for (int32_t failed = 0; failed < AIA_FILL_TRIES;) {
        const int32_t kind = int32_t(rngNext(RNG_COMPUTER_PLAYER_STREAM) % uint32_t(AIA_MISSION_KINDS));
        if (int32_t(rngNext(RNG_COMPUTER_PLAYER_STREAM) & 255u) >= aiPlayer->missionProb[kind]) {
            failed++;
        } else if (aiaGiveMission(team, kind, false)) {
            return;
        }
    }
}

AITeam* aiaSendScout(SelectionList* targets)
{
    AIPlayer* aiPlayer = aiCurrentPlayer;
    if (targets == nullptr || targets->numShips == 0) {
        return nullptr;
    }
    Vector3 centre;
    float radius = 0.0f;
    selCentreCompute(&centre, targets, &radius);
    AITeam* nearest = nullptr;
    float best = 0.0f;
    for (int32_t r = 0; r < aiPlayer->numReconTeams; r++) {
        AITeam* team = aiPlayer->reconTeams[r];
        if (aiaShips(team) == 0) {
            continue;
        }
        // Squared distances are enough for a comparison and save the root. Each team is measured
        // by its first ship, and on a tie the earlier slot wins.
        const float d = aiaDistanceSq(team->shipList.list->ship[0]->position, centre);
        if (nearest == nullptr || d < best) {
            nearest = team;
            best = d;
        }
    }
    if (nearest == nullptr) {
        return nullptr;
    }
    // The move gets its own copy of the targets, because the caller's list stays with the player,
    // who shrinks it as ships die and frees it in aiaClose.
    AITeamMove* move = aimCreate(MOVE_SHIPRECON, selListDuplicate(targets, "aiaScout", 0), 1, 1, AIM_NO_FORMATION,
                                 AIM_EVASIVE_TACTICS);
    move->processFn = aimProcessShipRecon;
    move->shipDiedFn = aimShipDiedShipRecon;
    move->closeFn = aimCloseShipRecon;
    aihSetFuelLow(move, AIA_SCOUT_FUEL_LOW, true, true, AIH_DOCK_TO_REFUEL);
    aihSetTeamEmpty(move, AIH_RECON_RESTART);
    // The handlers are attached before this point, so the move is complete when it cuts in ahead
    // of what the team was doing.
    aimInterruptWithMove(nearest, move);
    return nearest;
}

void aiaArmadaStep()
{
    AIPlayer* aiPlayer = aiCurrentPlayer;
    // The count must exceed the armada size: with the default tunables one waiting team is enough
    // at the lowest level, while the highest needs three.
    if (aitCountTeamsWithStatus(AIA_ARMADA_WAITING) <= int32_t(aiPlayer->numArmadaTeams)) {
        return;
    }
    // A fleet is picked only while no target list is held. Once chosen it stays the target until
    // its last ship is forgotten and the list becomes null.
    if (aiPlayer->armadaTargets == nullptr) {
        Vector3 point;
        SelectionList* ships = nullptr;
        aiPlayer->armadaHasOwnShips = aiuPickAttackFleet(&point, &ships);
        aiPlayer->armadaTargets = ships;
        if (aiPlayer->armadaHasOwnShips == 0 && ships != nullptr) {
            aiPlayer->armadaScout = aiaSendScout(ships);
            return;
        }
    }
    // Covers a scout that was deleted, which clears the field, and an earlier attempt that found
    // no recon team with ships. The same targets are then given to another team.
    if (aiPlayer->armadaTargets != nullptr && aiPlayer->armadaHasOwnShips == 0 && aiPlayer->armadaScout == nullptr) {
        aiPlayer->armadaScout = aiaSendScout(aiPlayer->armadaTargets);
    }
}

// The wave variable is normally left alone while it is -1 or higher; this function acts once it
// has dropped to -2 or below. The checks above that come first and force it to -1: for the lowest
// level, for a universe without resources, and when the deadline passes.
void aiaWaveStep()
{
    AIPlayer* aiPlayer = aiCurrentPlayer;
    AIVar* wave = aivarLookup(aiPlayer->waveVarName);
    if (wave == nullptr) {
        return;
    }
    if (aiPlayer->level == AI_BEG) {
        aivarWrite(wave, -1);
        return;
    }
    if (aiPlayer->universeRUs == 0) {
        // With no resources left the guards are released on every step, so no team stays held.
        aiaTempGuardsRelease(aiPlayer);
        aivarWrite(wave, -1);
        return;
    }
    if (universe.time > aiPlayer->nextWaveTime) {
        aivarWrite(wave, -1);
        aiPlayer->nextWaveTime += AIA_NEXT_WAVE + AIA_NEXT_WAVE_SPREAD * aiaUnitDraw();
        return;
    }
    const int32_t v = aivarRead(wave);
    // Release runs over several steps. From -2 the value goes to -102, -202 and -302, releasing
    // the guards each time; the next step finds it below -300 and starts again at 2, 3 or 4. Steps
    // of 100 thus act as a short counter that also catches teams going on guard slightly later.
    if (v < -300) {
        aivarWrite(wave, int32_t(rngNext(RNG_COMPUTER_PLAYER_STREAM) % 3) + 2);
    } else if (v <= -2) {
        aiaTempGuardsRelease(aiPlayer);
        aivarWrite(wave, v - 100);
    }
}

void aiaStep()
{
    AIPlayer* aiPlayer = aiCurrentPlayer;
    // The index stays put after a deletion, since the last team has moved into this slot and must
    // be checked too. The count shrinks instead, which ends the loop.
    for (int32_t slot = 0; slot < aiPlayer->numAttackTeams;) {
        AITeam* team = aiPlayer->attackTeams[slot];
        if (aitTeamIdle(team) && aiaShips(team) == 0) {
            aitDeleteTeam(aiPlayer, team, true);
        } else {
            slot++;
        }
    }
    // When a special team was made, the slots and the armada are left for the next step.
    const bool made = aiPlayer->pool.list != nullptr && aiPlayer->pool.list->numShips > 0 && aiaSpecialShips(aiPlayer);
    if ((aiPlayer->features[1] & AIA_RECON_MORE) != 0) {
        aiaReconUpkeep(aiPlayer);
    }
    if (aiPlayer->features[1] != 0 && !made) {
        aiaServeSlots(aiPlayer);
    }
    aiaWaveStep();
}

bool aiaIsTakeOutCandidate(const Ship* ship)
{
    // This test and the targeted test take the view of aiCurrentPlayer, so the answer holds only
    // for the player whose step is running.
    if (!aiuIsNotHostileMothership(ship)) {
        return false;
    }
    const int32_t shipClass = univShipStaticsOf(ship)->shipclass;
    const int32_t type = ship->shipType;
    const bool big = shipClass == CLASS_HeavyCruiser || shipClass == CLASS_Carrier || shipClass == CLASS_Destroyer;
    const bool frigate = shipClass == CLASS_Frigate && type != AdvanceSupportFrigate && type != DFGFrigate &&
                         type != ResourceController;
    return (big || frigate) && !aitShipTargeted(aiCurrentPlayer, ship);
}

Ship* aiaTakeOutTarget()
{
    const AIPlayer* aiPlayer = aiCurrentPlayer;
    // The first pass only counts, to size one allocation for the worst case in which every known
    // ship qualifies; the second pass can then add without a bounds check.
    int32_t known = 0;
    for (const SelectionBuffer& buffer : aiPlayer->primaryEnemyShips) {
        known += buffer.list == nullptr ? 0 : buffer.list->numShips;
    }
    if (known == 0) {
        return nullptr;
    }
    auto* candidates = static_cast<SelectionList*>(memAlloc(SEL_LIST_BYTES(known), 0));
    candidates->numShips = 0;
    for (const SelectionBuffer& buffer : aiPlayer->primaryEnemyShips) {
        for (int32_t k = 0; buffer.list != nullptr && k < buffer.list->numShips; k++) {
            Ship* ship = buffer.list->ship[k];
            if (aiaIsTakeOutCandidate(ship)) {
                candidates->ship[candidates->numShips++] = ship;
            }
        }
    }
    Ship* target = statStrongestShip(candidates, statFilterAny);
    // Only the temporary list is freed; the ship returned was never owned by it.
    memRelease(candidates);
    return target;
}

namespace {

// The pool's ships of a swarm player, sorted by their part in the swarm.
struct AiaSwarm {
    std::vector<Ship*> pods, marked, advance, swarmers, frigates, motherships;
};

AiaSwarm aiaSwarmSort(const SelectionList* pool)
{
    AiaSwarm swarm;
    for (int32_t k = 0; k < pool->numShips; k++) {
        Ship* ship = pool->ship[k];
        // The mark matters only for the two swarmer types. Both go into one list when marked, and
        // its length later sets the number of groups.
        const bool marked = (ship->special & AIA_MARKED_SHIP) != 0;
        switch (ship->shipType) {
        case P2FuelPod:
            swarm.pods.push_back(ship);
            break;
        case P2AdvanceSwarmer:
            (marked ? swarm.marked : swarm.advance).push_back(ship);
            break;
        case P2Swarmer:
            (marked ? swarm.marked : swarm.swarmers).push_back(ship);
            break;
        case P2MultiBeamFrigate:
            swarm.frigates.push_back(ship);
            break;
        case P2Mothership:
            swarm.motherships.push_back(ship);
            break;
        // Other types are left out of the sorting and so remain in the pool.
        default:
            break;
        }
    }
    return swarm;
}

// The ship leaves the pool for the team.
void aiaSwarmHand(AIPlayer* aiPlayer, AITeam* team, Ship* ship)
{
    // Removal comes first, so a ship is never in the pool and a team at the same time.
    selBufferRemove(&aiPlayer->pool, ship);
    aitInsertShip(team, ship);
}

// Resource teams whose attackers and refuellers are empty give their pods
// back to the pool and go, with both.
void aiaSwarmDissolve(AIPlayer* aiPlayer)
{
    for (int32_t r = 0; r < aiPlayer->numResourceTeams;) {
        // Follows the links set by aiaSwarmGroup: pod team to attackers, attackers to refuellers.
        // Both are read before anything is deleted. A pod team without attackers counts as empty
        // and is dissolved too.
        AITeam* pods = aiPlayer->resourceTeams[r];
        AITeam* attackers = pods->supportTeam;
        AITeam* refuellers = attackers == nullptr ? nullptr : attackers->supportTeam;
        if ((attackers != nullptr && aiaShips(attackers) > 0) || (refuellers != nullptr && aiaShips(refuellers) > 0)) {
            r++;
            continue;
        }
        // Guards against deleting the pod team twice, should the links lead back to it.
        if (refuellers != nullptr && refuellers != pods) {
            aitDeleteTeam(aiPlayer, refuellers, true);
        }
        if (attackers != nullptr) {
            aitDeleteTeam(aiPlayer, attackers, true);
        }
        // The index is not advanced, because the slot is expected to hold another team now.
        aitDeleteTeam(aiPlayer, pods, true);
    }
}

// One swarm group: attackers, refuellers guarding the group's pods and the
// pod team; false (nothing made) when a slot array is full.
bool aiaSwarmGroup(AIPlayer* aiPlayer, const std::vector<Ship*>& pods, const std::vector<Ship*>& refuelling)
{
    // All three arrays are checked before anything is created, so a group is never left half made
    // and the new teams are used below without a null test.
    if (aiPlayer->numAttackTeams >= AIPLAYER_ATTACK_TEAMS || aiPlayer->numDefenseTeams >= AIPLAYER_DEFENSE_TEAMS ||
        aiPlayer->numResourceTeams >= AIPLAYER_RESOURCE_TEAMS) {
        return false;
    }
    auto* podList = static_cast<SelectionList*>(memAlloc(SEL_LIST_BYTES(int32_t(pods.size())), 0));
    podList->numShips = 0;
    for (Ship* pod : pods) {
        podList->ship[podList->numShips++] = pod;
    }
    AITeam* attackers = aiaNewSlotTeam(aiPlayer->attackTeams, &aiPlayer->numAttackTeams, AIPLAYER_ATTACK_TEAMS);
    aioSwarmAttack(attackers);
    if ((aiPlayer->managerFlags & AIA_NEW_SWARM_TARGETS) != 0) {
        attackers->teamStatus |= AIA_TAKE_SWARM_TARGETS;
    }
    AITeam* refuellers = aidNewTeam(aiPlayer);
    // The guard order gets a separate list of the pods; it is not freed here.
    aioSwarmGuard(refuellers, podList);
    AITeam* podTeam = airNewTeam(aiPlayer);
    aioFuelPod(podTeam);
    for (Ship* pod : pods) {
        aiaSwarmHand(aiPlayer, podTeam, pod);
    }
    // Attackers and refuellers point at each other, and the pod team points at the attackers.
    // aiaSwarmDissolve depends on this chain to find a whole group from its pod team.
    attackers->supportTeam = refuellers;
    refuellers->supportTeam = attackers;
    podTeam->supportTeam = attackers;
    // The swarmers start with the refuellers and the attackers start empty, so it is the
    // refuellers' ships that keep a fresh group from being dissolved.
    for (Ship* ship : refuelling) {
        aiaSwarmHand(aiPlayer, refuellers, ship);
    }
    return true;
}

// A ship of its own attack team with the order; false when the slots are full.
bool aiaSwarmSingle(AIPlayer* aiPlayer, Ship* ship, void (*order)(AITeam*))
{
    AITeam* team = aiaNewSlotTeam(aiPlayer->attackTeams, &aiPlayer->numAttackTeams, AIPLAYER_ATTACK_TEAMS);
    if (team == nullptr) {
        return false;
    }
    order(team);
    aiaSwarmHand(aiPlayer, team, ship);
    return true;
}

} // namespace

void aiaSwarmStep()
{
    AIPlayer* aiPlayer = aiCurrentPlayer;
    if (aiPlayer->pool.list == nullptr || aiPlayer->pool.list->numShips == 0) {
        return;
    }
    // Must run before the pool is read, since it returns pods that can be used for new groups at
    // once. The list pointer is fetched again afterwards for the same reason.
    aiaSwarmDissolve(aiPlayer);
    const SelectionList* pool = aiPlayer->pool.list;
    if (pool == nullptr || (selListFindType(pool, P2FuelPod) == nullptr && selListFindType(pool, P2Mothership) == nullptr)) {
        return;
    }
    // The sorted lists are copies of the ship pointers, so taking ships out of the pool below does
    // not disturb the loops.
    const AiaSwarm swarm = aiaSwarmSort(pool);
    const size_t groups = swarm.marked.empty() ? 1 : swarm.marked.size();
    const size_t podsPer = swarm.pods.size() / groups;
    // Ends the step when there are fewer pods than groups, so each group made below has at least
    // one pod. The new targets flag stays set for a later step.
    if (podsPer == 0) {
        return;
    }
    size_t podRest = swarm.pods.size() % groups;
    const size_t swarmersPer = swarm.swarmers.size() / groups;
    const size_t swarmerRest = swarm.swarmers.size() % groups;
    size_t nextPod = 0, nextSwarmer = 0;
    for (size_t g = 0; g < groups; g++) {
        // Spare pods go one each to the first groups: 7 pods in 3 groups give 3, 2 and 2.
        const size_t podCount = podsPer + (podRest > 0 ? 1 : 0);
        podRest -= podRest > 0 ? 1 : 0;
        const std::vector<Ship*> pods(swarm.pods.begin() + ptrdiff_t(nextPod),
                                      swarm.pods.begin() + ptrdiff_t(nextPod + podCount));
        std::vector<Ship*> refuelling;
        if (g < swarm.marked.size()) {
            refuelling.push_back(swarm.marked[g]);
        }
        if (g == 0) {
            refuelling.insert(refuelling.end(), swarm.advance.begin(), swarm.advance.end());
        }
        // Spare swarmers all go to the first group, as do the unmarked advance swarmers: 8
        // swarmers in 3 groups give 4, 2 and 2.
        const size_t swarmerCount = swarmersPer + (g == 0 ? swarmerRest : 0);
        refuelling.insert(refuelling.end(), swarm.swarmers.begin() + ptrdiff_t(nextSwarmer),
                          swarm.swarmers.begin() + ptrdiff_t(nextSwarmer + swarmerCount));
        if (!aiaSwarmGroup(aiPlayer, pods, refuelling)) {
            break;
        }
        nextPod += podCount;
        nextSwarmer += swarmerCount;
    }
    for (Ship* frigate : swarm.frigates) {
        if (!aiaSwarmSingle(aiPlayer, frigate, aioSwarmFrigate)) {
            break;
        }
    }
    for (size_t m = 0; m < swarm.motherships.size(); m++) {
        if (m == 0) {
            if (!aiaSwarmSingle(aiPlayer, swarm.motherships[0], aioSwarmMothership)) {
                break;
            }
        } else {
            // Only the first mothership gets a team; further ones leave the pool without joining
            // one.
            selBufferRemove(&aiPlayer->pool, swarm.motherships[m]);
        }
    }
    // Cleared after the loop, so all groups made in this step took the status, not just the first.
    aiPlayer->managerFlags &= ~AIA_NEW_SWARM_TARGETS;
}

void aiaTeamDeleted(AIPlayer* aiPlayer, AITeam* team)
{
    if (aiPlayer->harassTeam == team) {
        aiPlayer->harassTeam = nullptr;
    }
    if (aiPlayer->armadaScout == team) {
        aiPlayer->armadaScout = nullptr;
    }
    // A negative result means the team was not in the recon slots, and only then are the attack
    // slots searched. The harass team is in neither array, so both searches simply find nothing.
    if (aifTeamSlotRemove(aiPlayer->reconTeams, &aiPlayer->numReconTeams, team) < 0) {
        aifTeamSlotRemove(aiPlayer->attackTeams, &aiPlayer->numAttackTeams, team);
    }
}

void aiaShipDied(AIPlayer* aiPlayer, Ship* ship)
{
    aiaListForget(&aiPlayer->armadaTargets, ship);
    aiaListForget(&aiPlayer->swarmTargets, ship);
}
