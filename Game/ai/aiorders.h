// AI orders: a job for a team turned into a fixed sequence of team moves
// appended to its queue, with event slots armed on some of them and an idle
// move at the end.  Orders keep no state: what they decide is in the moves,
// the team's status bits and, for escorted pairs, two named variables.
// Callers that give an order again clear the team's moves first.  Main
// thread only, with aiCurrentPlayer set.
#pragma once
#include <cstdint>
#include <initializer_list>

struct AIPath;
struct AimAlternatives;
struct AITeam;
struct SelectionList;
struct Ship;

// Tunables ("AIPlayer.script").
extern int32_t aioGuardShipsNumCapital;
extern int32_t aioGuardShipsNumNonCapital;
extern int32_t aioGuardShipsFuelLow;
extern int32_t aioDefMothershipFuelLow;
extern int32_t aioPatrolFuelLow;
extern int32_t aioPatrolNumbersLow;
extern int32_t aioFastRovingFuelLow;
extern int32_t aioFastRovingNumbersLow;
extern int32_t aioSlowRovingFuelLow;
extern int32_t aioSlowRovingNumbersLow;
extern int32_t aioToutTargWcurFormation;
extern int32_t aioHarassInitialMoveFormation;
extern int32_t aioHarassFuelLow;
extern int32_t aioHarassNumbersLow;

// Team status bit of a harass team.
constexpr uint32_t AIO_STATUS_HARASS = 0x4;

// Kinds of resource support.
enum : int32_t { AIO_SUPPORT_FRIGATE, AIO_SUPPORT_CONTROLLER, AIO_SUPPORT_CARRIER };

// An alternative of a get-ships move: the type and how many tenths of one
// main-type ship it counts for.
struct AioAlternative {
    int32_t shipType;
    int8_t ratio;
};
// Appends a get-ships move (w 1, r 0) with the alternatives in the order
// given (a type given twice stands twice); random start draws the first.
void aioGetShips(AITeam* team, int32_t shipType, int32_t count, std::initializer_list<AioAlternative> list,
                 bool randomStart, int32_t requestFlags);

// The guard move takes the list.
void aioGuardShips(AITeam* team, SelectionList* ships);
// Modes 0 (a probe), 1 and 2 (an interceptor staging by blobs or fleets);
// any other mode appends nothing.
void aioRecon(AITeam* team, int32_t mode);
void aioDefendMothership(AITeam* team);
// Marks the team a harass team, flies it to a stand-off point short of the
// facing mothership and harasses (aioHarassDirect: fewer alternatives, no
// random start, a no-operation between).
void aioHarass(AITeam* team);
void aioHarassDirect(AITeam* team);
// Three to seven salvage corvettes (one draw) and the capture move.
void aioCapture(AITeam* team);
// Two to five minelayers (one draw) and the mine-area move.
void aioMine(AITeam* team);
// The path move takes the path.
void aioPatrol(AITeam* team, AIPath* path);
void aioFastRovingDefense(AITeam* team);
void aioSlowRovingDefense(AITeam* team);
// ships may be null; a kind outside the three appends only the idle move.
void aioResourceSupport(AITeam* team, SelectionList* ships, int32_t kind);
// shipType: CloakGenerator or GravWellGenerator.
void aioSupportGenerator(AITeam* team, int32_t shipType);
// The attack move takes the list.
void aioAttackTargets(AITeam* team, SelectionList* targets);
void aioAttackShip(AITeam* team, Ship* target);
// Harvesting the nearest blob with resources, again and again.
void aioHarvest(AITeam* team);
// A swarm group: the attackers, the refuellers (the move takes the pods
// list, which may be null) and the fuel pods.
void aioSwarmAttack(AITeam* team);
void aioSwarmGuard(AITeam* team, SelectionList* pods);
void aioFuelPod(AITeam* team);
void aioSwarmFrigate(AITeam* team);
void aioSwarmMothership(AITeam* team);
// alternatives may be null; a count of 0 asks for no ships.
void aioReinforce(AITeam* team, AITeam* reinforce, int32_t shipType, int32_t count,
                  const AimAlternatives* alternatives, int32_t requestFlags);
