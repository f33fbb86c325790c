// Mission 16's capital-ship assault.  "AssaultGeneral" fights every group of
// the Emperor's capital ships: it keeps the team's enemy list, moves the team
// at the player's mothership until it is told to engage, picks an attack
// pattern by the ship types the team holds and its targets by fixed chains,
// some filters tried only by chance.  "AssaultTeam" holds the assault group
// until it is released, takes it by hyperspace to one of five sets of
// formation points, and replaces a team once after it has been destroyed.
#include <initializer_list>

#include "missions/mission16.h"
#include "missions/missions.h"
#include "orders/cmd.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivgame.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

// While the team is marked "AssaultingPlayer", it looks this far for enemies. The shorter
// ENEMIES_NEAR below is the fallback for a team whose list would otherwise be empty.
constexpr float ENEMIES_NEAR_PLAYER_FLEET = 20000.0f;
constexpr float ENEMIES_NEAR = 10000.0f;
constexpr int32_t CLOSE_TO_MOTHERSHIP = 15000;
constexpr float PLAYER_FORCE_REACHED = 20000.0f;
constexpr int32_t ASSAULT_SPEED = 250;

const float* mothershipCentre()
{
    return qivSelectionCentre("Mothership");
}

void moveToMothershipWatch();
void prioritizeInit();
void attackGeneralInit();
void attackGeneralWatch();
void gravWellsInit();
void gravWellsWatch();
void surgicalStrikeInit();
void surgicalStrikeWatch();
void cruiserInit();
void cruiserWatch();
void missileInit();
void missileWatch();
void guardMasterInit();
void guardMasterWatch();

// --- AssaultGeneral: moving and engaging -------------------------------------------

void moveToMothershipInit()
{
    missionScopeState();
    // The approach is made neutral, and moveToMothershipWatch makes the team aggressive again when
    // "Engage" arrives. A new way out of this state has to do the same.
    qivTeamBeNeutral();
    // G_AlreadyMoving counts the entries that are to keep the order they already have. With a
    // value of 2, the next two teams to come here get no new destination, and the third is sent on
    // normally. A team that keeps its order but is not in fact moving is caught by the order check
    // in the watch.
    if (qivVarRead("G_AlreadyMoving") != 0) {
        qivVarDecrement("G_AlreadyMoving");
    } else if (mission16Is("EliteHarrassIonFrigs") && qivPlayerRace() != 0) {
        qivTeamGoToPoint(qivPointByName("ElmariSBPoint"));
    } else {
        qivTeamGoToPoint(mothershipCentre());
    }
    qivVarDefineWith("MovingToMothership", 1);
}

void enterMoveToMothership()
{
    qivEnterState("MoveToMothership", moveToMothershipInit, moveToMothershipWatch);
}

void enterPrioritize()
{
    qivEnterState("PrioritizeAttack", prioritizeInit, nullptr);
}

// The approach ends through "Engage", which either comes from outside or is sent by the team to
// itself when it is near enough. The message is tested before the distance, so a team that sends
// it to itself acts on it in a later run of this watch.
void moveToMothershipWatch()
{
    missionScopeState();
    if (qivTeamGotMessage("Engage") != 0) {
        qivVarRemove("MovingToMothership");
        // One team stands for the whole assault group here, so G_Assaults rises by one for an
        // assault and not by one for every team in it.
        if (mission16Is("AssaultCruiser1")) {
            qivVarIncrement("G_Assaults");
        }
        qivTeamBeAggressive();
        enterPrioritize();
        return;
    }
    if (qivPointsDistance(qivCurrentTeamCentre(), mothershipCentre()) < CLOSE_TO_MOTHERSHIP) {
        // From here on assaultGeneralWatch fills the enemy list from "MothershipSurrounding" and
        // no longer from the group's own list. The mark stays until generalNullInit removes it,
        // not merely until the team moves away again.
        qivVarDefineWith("CloseToMothership", 1);
        qivMessageToTeam(qivCurrentTeam, "Engage");
    }
    // A team that has lost its move order, or reached another point such as "ElmariSBPoint"
    // without being told to engage, is sent on to the mothership.
    if (qivShipsOrderKind(missionOwnShips()) != ORDER_MOVE) {
        qivTeamGoToPoint(mothershipCentre());
    }
}

// --- AssaultGeneral: the attack patterns -------------------------------------------

// A pattern that picks one target at random from its chain and attacks it
// on the move; it picks again when its pick is empty.
struct SinglePick {
    const char* state;
    const char* pick;
    const Mission16Filter* filters;
    int32_t count;
};

// The order of the rows is the order of preference. A single type listed ahead of its class is
// preferred to the rest of that class: ion cannon frigates are taken before other frigates, and
// both before fighters.
const Mission16Filter frigateChain[] = {
    {"CLASS_Corvette", true, 0},    {"IonCannonFrigate", false, 0},  {"CLASS_Frigate", true, 0},
    {"CLASS_Fighter", true, 0},     {"StandardDestroyer", false, 0}, {"HeavyCruiser", false, 0},
    {"MissileDestroyer", false, 0}, {"Carrier", false, 0},           {"Mothership", false, 0},
};
const Mission16Filter ionChain[] = {
    {"HeavyCruiser", false, 0}, {"IonCannonFrigate", false, 0}, {"StandardDestroyer", false, 0},
    {"CLASS_Frigate", true, 0}, {"Carrier", false, 0},          {"MissileDestroyer", false, 0},
    {"Mothership", false, 0},   {"CLASS_Corvette", true, 0},
};
const Mission16Filter primaryDestroyerChain[] = {
    {"Mothership", false, 0},        {"HeavyCruiser", false, 0},     {"Carrier", false, 0},
    {"StandardDestroyer", false, 0}, {"MissileDestroyer", false, 0}, {"CLASS_Frigate", true, 0},
};
const Mission16Filter secondaryDestroyerChain[] = {
    {"HeavyCruiser", false, 0}, {"StandardDestroyer", false, 0}, {"MissileDestroyer", false, 0},
    {"CLASS_Frigate", true, 0}, {"Carrier", false, 0},           {"Mothership", false, 0},
};

// Takes the row count from the array itself, so a chain can grow without a number to keep in step.
// The pattern keeps a pointer to the rows, so they must outlive it, as the arrays at namespace
// scope do.
template <size_t N>
constexpr SinglePick singlePick(const char* state, const char* pick, const Mission16Filter (&filters)[N])
{
    return {state, pick, filters, int32_t(N)};
}

const SinglePick frigateAssault = singlePick("FrigateAssault", "FATargets", frigateChain);
const SinglePick ionCannonAssault = singlePick("IonCannonAssault", "IonTargets", ionChain);
const SinglePick primaryDestroyerAssault =
    singlePick("PrimaryDestroyerAssault", "Destroyer1Targets", primaryDestroyerChain);
const SinglePick secondaryDestroyerAssault =
    singlePick("SecondaryDestroyerAssault", "Destroyer2Targets", secondaryDestroyerChain);

void enterAttackGeneral()
{
    qivEnterState("AttackGeneral", attackGeneralInit, attackGeneralWatch);
}

// The pattern is a template argument because a state takes plain functions with no data of their
// own. Every pattern so gets its own init and watch, and each of those watches has its own row in
// assaultWatches.
template <const SinglePick& Pattern>
void singlePickWatch();

template <const SinglePick& Pattern>
void enterSinglePick();

template <const SinglePick& Pattern>
void singlePickInit()
{
    missionScopeState();
    // A count of 0 means that the enemy list is empty or holds nothing the chain names.
    // AttackGeneral covers both: it draws from the whole list, and with an empty list its watch
    // goes on to the player's mothership.
    if (mission16Chain(mission16Targets(), mission16AssaultEnemy(), Pattern.filters, Pattern.count) == 0) {
        enterAttackGeneral();
        return;
    }
    // Comparing addresses tells which pattern this instance serves, so flag 13 is touched by the
    // ion cannon pattern alone. The test stands after the chain, so the message goes out when
    // BG2IonFrigates first has something to attack, and is not repeated when it picks again.
    if (&Pattern == &ionCannonAssault && missionOnce(13, [] { return mission16Is("BG2IonFrigates"); })) {
        qivMessageToAll("BG2Attacking");
    }
    SelectionBuffer* pick = qivSelectionByName(Pattern.pick);
    // The chain's result is scratch space that other chains overwrite, so the chosen ship goes
    // into the pattern's own named selection, which the watch can still test later.
    mission16RandomPick(pick, mission16Targets());
    qivTeamMoveAttack(pick);
}

template <const SinglePick& Pattern>
void enterSinglePick()
{
    qivEnterState(Pattern.state, singlePickInit<Pattern>, singlePickWatch<Pattern>);
}

template <const SinglePick& Pattern>
void singlePickWatch()
{
    missionScopeState();
    if (qivSelectionCount(qivSelectionByName(Pattern.pick)) == 0) {
        enterSinglePick<Pattern>();
    }
}

// The first four rows are tried by chance and the rest always. All four are passed over in about
// 38 of 100 searches (0.8 x 0.8 x 0.75 x 0.8 = 0.384); corvettes and fighters are then still found
// through their classes.
const Mission16Filter missileChain[] = {
    {"SalCapCorvette", false, 5},   {"HeavyDefender", false, 5},    {"AttackBomber", false, 4},
    {"HeavyInterceptor", false, 5}, {"CLASS_Corvette", true, 0},    {"CLASS_Fighter", true, 0},
    {"IonCannonFrigate", false, 0}, {"CLASS_Frigate", true, 0},     {"StandardDestroyer", false, 0},
    {"HeavyCruiser", false, 0},     {"MissileDestroyer", false, 0}, {"Carrier", false, 0},
    {"Mothership", false, 0},
};

void enterMissile()
{
    qivEnterState("MissileDestroyerAssault", missileInit, missileWatch);
}

void missileInit()
{
    missionScopeState();
    SelectionBuffer* missileTargets = qivSelectionByName("MissileTargets");
    // Unlike the single-pick patterns, this one attacks everything the chain found. The chain
    // therefore fills the named selection directly, and missileWatch searches again when the whole
    // selection is empty, not after the first loss.
    if (mission16EnemyChain(missileTargets, missileChain) > 0) {
        qivTeamAttack(missileTargets);
    } else {
        enterAttackGeneral();
    }
}

void missileWatch()
{
    missionScopeState();
    if (qivSelectionCount(qivSelectionByName("MissileTargets")) == 0) {
        enterMissile();
    }
}

void enterGuardMaster()
{
    qivEnterState("GuardMaster", guardMasterInit, guardMasterWatch);
}

void enterGravWells()
{
    qivEnterState("SurgicalStrikeGravWells", gravWellsInit, gravWellsWatch);
}

void enterSurgicalStrike()
{
    qivEnterState("SurgicalStrike", surgicalStrikeInit, surgicalStrikeWatch);
}

// "AttackingGravWells" separates two reasons for finding no generator. Without the mark there was
// none to begin with, and the team turns to SurgicalStrike. With it, the team has already hunted
// them, so the mark is cleared and the team returns to guarding.
void gravWellsInit()
{
    missionScopeState();
    if (qivSelectType(mission16Targets(), mission16AssaultEnemy(), "GravWellGenerator") > 0) {
        qivVarDefineWith("AttackingGravWells", 1);
        SelectionBuffer* pick = qivSelectionByName("GravSSTargets");
        const bool attacked = qivAttackersOfCurrentTeam(qivSelectionByName("Attackers")) > 0;
        mission16RandomPick(pick, mission16Targets());
        // A team under attack keeps moving while it attacks; one that nobody is attacking gets the
        // plain attack order.
        if (attacked) {
            qivTeamMoveAttack(pick);
        } else {
            qivTeamAttack(pick);
        }
    } else if (qivVarRead("AttackingGravWells") != 0) {
        qivVarRemove("AttackingGravWells");
        enterGuardMaster();
    } else {
        enterSurgicalStrike();
    }
}

void gravWellsWatch()
{
    missionScopeState();
    if (qivSelectionCount(qivSelectionByName("GravSSTargets")) != 0) {
        return;
    }
    // An empty pick means that the one chosen generator is gone, not that all are. The enemy list
    // is searched again, and the carrier is told "NoGravWells" when nothing is left in it.
    if (qivSelectType(qivSelectionByName("GravWells"), mission16AssaultEnemy(), "GravWellGenerator") > 0) {
        enterGravWells();
        return;
    }
    if (mission16Is("EliteHarrassIonFrigs")) {
        mission16Send("EliteHarrassCarrier", "NoGravWells");
    }
    enterGuardMaster();
}

const Mission16Filter surgicalChain[] = {
    {"CloakGenerator", false, 0}, {"ResourceCollector", false, 0}, {"ResourceController", false, 0},
    {"DDDFrigate", false, 0},     {"DFGFrigate", false, 0},        {"SalCapCorvette", false, 0},
    {"SensorArray", false, 0},    {"CLASS_Frigate", true, 0},      {"CLASS_Destroyer", true, 0},
    {"Mothership", false, 0},
};

void surgicalStrikeInit()
{
    missionScopeState();
    // The number of targets is drawn only when none is pending, because the watch enters this
    // state again for every further target and a fresh draw would undo its countdown.
    if (qivVarRead("NumTargets") == 0) {
        qivVarDefineWith("NumTargets", qivRandomRange(2, 5));
    }
    // When the chain finds nothing, no order is given. The pick stays empty, so the watch goes on
    // counting down and the state still comes to an end.
    if (mission16EnemyChain(mission16Targets(), surgicalChain) > 0) {
        SelectionBuffer* pick = qivSelectionByName("SSTargets");
        mission16RandomPick(pick, mission16Targets());
        qivTeamMoveAttack(pick);
    }
}

void surgicalStrikeWatch()
{
    missionScopeState();
    if (qivSelectionCount(qivSelectionByName("SSTargets")) != 0) {
        return;
    }
    // With a draw of 3, the first two empty picks leave 2 and 1 and start another strike. The
    // third leaves 0, which removes the count and passes the team to IonCannonAssault.
    qivVarDecrement("NumTargets");
    if (qivVarRead("NumTargets") != 0) {
        enterSurgicalStrike();
    } else {
        qivVarRemove("NumTargets");
        enterSinglePick<ionCannonAssault>();
    }
}

// Frigates stand here twice: first with a chance of 1 in 4, and last without one, so that they are
// still found when nothing else is. If frigates, ion cannon frigates and the mothership are all in
// the list, the first row wins 1/4 of the searches, the second 3/4 x 1/3 = 1/4, and the mothership
// the remaining half.
const Mission16Filter cruiserChain[] = {
    {"CLASS_Frigate", true, 4},     {"IonCannonFrigate", false, 3}, {"Mothership", false, 0},
    {"HeavyCruiser", false, 0},     {"Carrier", false, 0},          {"StandardDestroyer", false, 0},
    {"MissileDestroyer", false, 0}, {"CLASS_Frigate", true, 0},
};
// What an honour-guard cruiser looks for besides.
const Mission16Filter honourCruiserChain[] = {
    {"HeavyCorvette", false, 0},
    {"HeavyDefender", false, 0},
    {"CLASS_Corvette", true, 0},
    {"CLASS_Fighter", true, 0},
};

void enterCruiser()
{
    qivEnterState("CruiserAssault", cruiserInit, cruiserWatch);
}

void cruiserInit()
{
    missionScopeState();
    const bool honour = qivVarRead("HonourGuardCruiser") != 0;
    // The second chain runs only for an honour-guard cruiser, and only when the first found
    // nothing, so small craft never draw it away from a capital ship.
    const bool found = mission16EnemyChain(mission16Targets(), cruiserChain) > 0 ||
                       (honour && mission16EnemyChain(mission16Targets(), honourCruiserChain) > 0);
    if (found) {
        // Finding a target cancels the wait, so that the next empty search starts a new one and
        // does not meet an old timer that has already run out.
        qivTimerRemove("CruiserReissue");
        SelectionBuffer* pick = qivSelectionByName("CruiserTargets");
        if (qivRandomRange(0, 4) != 0) {
            // The first ship of the result is the usual choice and gets a plain attack. A draw of
            // 0 instead gives a random ship of the result, attacked on the move.
            qivSelectIndex(pick, mission16Targets(), 0);
            qivTeamAttack(pick);
        } else {
            mission16RandomPick(pick, mission16Targets());
            qivTeamMoveAttack(pick);
        }
    } else if (honour && qivTimerDone("CruiserReissue") != 0) {
        qivTimerRemove("CruiserReissue");
        enterGuardMaster();
    } else if (honour) {
        qivTimerAddAndRun("CruiserReissue", qivRandomRange(10, 15));
    } else {
        enterAttackGeneral();
    }
}

void cruiserWatch()
{
    missionScopeState();
    // The timer is tested but not removed here, because cruiserInit has to see it finished in
    // order to choose GuardMaster.
    if (qivSelectionCount(qivSelectionByName("CruiserTargets")) == 0 || qivTimerDone("CruiserReissue") != 0) {
        enterCruiser();
    }
}

void carrierInit()
{
    missionScopeState();
    qivTeamBeEvasive();
    if (mission16Is("BG2Carrier")) {
        for (const char* team : {"BG2HeavyCruiser", "BG2Frigates", "BG2IonFrigates"}) {
            mission16Send(team, "Launch");
        }
    }
}

// The pattern of the first ship type the team holds.
void prioritizeInit()
{
    missionScopeState();
    const auto holds = [](const char* type) { return qivShipsCountOfType(missionOwnShips(), type) > 0; };
    if (holds("StandardFrigate")) {
        enterSinglePick<frigateAssault>();
    } else if (holds("IonCannonFrigate")) {
        if (mission16Is("EliteHarrassIonFrigs")) {
            enterGravWells();
        } else {
            enterSinglePick<ionCannonAssault>();
        }
    } else if (holds("MissileDestroyer")) {
        enterMissile();
    } else if (holds("StandardDestroyer")) {
        if (mission16Is("BG1Destroyer1")) {
            enterSinglePick<primaryDestroyerAssault>();
        } else {
            enterSinglePick<secondaryDestroyerAssault>();
        }
    } else if (holds("HeavyCruiser")) {
        if (mission16InGroup(mission16HonourGuard)) {
            // Must be set before enterCruiser, since cruiserInit reads it to choose its chains and
            // its fallback.
            qivVarDefineWith("HonourGuardCruiser", 1);
        }
        enterCruiser();
    } else if (holds("Carrier")) {
        qivEnterState("CarrierAssault", carrierInit, nullptr);
    } else {
        enterAttackGeneral();
    }
}

void attackPlayersMothershipInit()
{
    missionScopeState();
    qivTeamAttackPlayerMothership();
}

void attackGeneralInit()
{
    missionScopeState();
    if (qivVarRead("MovingToMothership") != 0) {
        enterMoveToMothership();
        return;
    }
    SelectionBuffer* pick = qivSelectionByName("AGTargets");
    mission16RandomPick(pick, mission16AssaultEnemy());
    qivTeamMoveAttack(pick);
}

void attackGeneralWatch()
{
    missionScopeState();
    if (qivSelectionCount(qivSelectionByName("AGTargets")) != 0) {
        return;
    }
    if (qivSelectionCount(mission16AssaultEnemy()) != 0) {
        enterAttackGeneral();
    } else {
        // This state has no watch, so the team does not go back to its pattern by itself when new
        // enemies appear. What can still move it is the machine's own watch.
        qivEnterState("AttackPlayersMothership", attackPlayersMothershipInit, nullptr);
    }
}

// A team in neither group gets no guard order here and just waits for "Engage".
void guardMasterInit()
{
    missionScopeState();
    if (mission16InGroup(mission16EliteHarrass)) {
        qivTeamGuardShips(mission16ShipsOf("EliteHarrassCarrier"));
    } else if (mission16InGroup(mission16HonourGuard)) {
        qivTeamGuardMothership();
    }
}

void guardMasterWatch()
{
    missionScopeState();
    if (qivTeamGotMessage("Engage") != 0) {
        enterPrioritize();
    }
}

void generalNullInit()
{
    missionScopeState();
    // Keeps assaultGeneralWatch from entering this state again in every run while the team has no
    // ships, which would repeat the death message to the flagship. replenishWatch removes the mark
    // once the team is whole again.
    qivVarDefineWith("InNullState", 1);
    qivVarRemove("MovingToMothership");
    qivVarRemove("CloseToMothership");
    if (mission16InGroup(mission16AssaultGroup)) {
        mission16Send("ImperialFlagship", "AssaultDead");
    } else if (mission16InGroup(mission16HonourGuard)) {
        mission16Send("ImperialFlagship", "HonourDead");
    }
}

// There are three ways to start: the honour guard waits at its post, a team that has already met
// the player's force fights at once, and the others first approach the mothership.
void assaultGeneralInit()
{
    missionScopeMachine();
    qivTeamBeAggressive();
    if (mission16InGroup(mission16HonourGuard)) {
        enterGuardMaster();
    } else if (qivVarRead("G_AssaultingPlayer") != 0) {
        // The global mark is a hand-over from moveToAssaultWatch. It is turned into the team's
        // "AssaultingPlayer" and removed at once, so that the next team to start this machine does
        // not take it for its own.
        qivVarRemove("G_AssaultingPlayer");
        qivVarDefineWith("AssaultingPlayer", 1);
        // The list is filled here because the attack patterns entered next search it before the
        // machine's watch has had a run to build it.
        qivEnemiesNearTeam(mission16AssaultEnemy(), ENEMIES_NEAR_PLAYER_FLEET);
        enterPrioritize();
    } else {
        if (mission16InGroup(mission16EliteHarrass)) {
            mission16DoubleStrength();
        }
        enterMoveToMothership();
    }
}

// The group's own enemy list, where the flagship's command keeps it.
struct EnemyList {
    const Mission16Group* teams;
    const char* list;
};

const EnemyList enemyLists[] = {
    {&mission16BattleGroup1, "BG1Baddies"},     {&mission16BattleGroup2, "BG2Baddies"},
    {&mission16AssaultGroup, "AssaultBaddies"}, {&mission16EliteHarrass, "EliteHarrassBaddies"},
    {&mission16HonourGuard, "HonourBaddies"},
};

// Rebuilds the enemy list in every run, and the attack patterns search what it leaves. The sources
// are tried in a fixed order: the mothership's surroundings, the enemies near a team assaulting
// the player's force, and then the group's list. If the one chosen gives nothing, enemies within
// 10000 of the team are used.
void assaultGeneralWatch()
{
    missionScopeMachine();
    SelectionBuffer* list = mission16AssaultEnemy();
    qivSelectionClear(list);
    if (qivVarRead("CloseToMothership") != 0) {
        qivSelectionAdd(list, qivSelectionByName("MothershipSurrounding"));
    } else if (qivVarRead("AssaultingPlayer") != 0) {
        // The ship count is tested first so that a destroyed team does not leave through this
        // return; it has to reach the check for the null state at the end.
        if (qivTeamShipCount() > 0 && qivEnemiesNearTeam(list, ENEMIES_NEAR_PLAYER_FLEET) == 0) {
            enterMoveToMothership();
            return;
        }
    } else {
        for (const EnemyList& row : enemyLists) {
            if (mission16InGroup(*row.teams)) {
                qivSelectionAdd(list, qivSelectionByName(row.list));
                break;
            }
        }
    }
    if (qivSelectionCount(list) == 0) {
        qivEnemiesNearTeam(list, ENEMIES_NEAR);
    }
    if (qivVarRead("InNullState") == 0 && qivTeamShipCount() == 0) {
        qivEnterState("NullState", generalNullInit, nullptr);
    }
}

// --- AssaultTeam -------------------------------------------------------------------

void guardingWatch();
// AssaultStart has functions of the same names, hyperspaceOutInit and hyperspaceOutWatch. The
// unnamed namespaces keep the two pairs apart, and these belong to AssaultTeam.
void hyperspaceOutWatch();
void intoPositionWatch();
void alignWatch();
void moveToAssaultWatch();
void replenishWatch();

void enterGuarding()
{
    qivEnterState("Guarding", nullptr, guardingWatch);
}

void hyperspaceOutInit()
{
    missionScopeState();
    qivTeamHyperspaceOut();
    qivTimerAddAndRun("HyperspaceTimer", 12);
}

void moveToAssaultInit()
{
    missionScopeState();
    // The limit holds for the whole way, until moveToAssaultWatch lifts it on reaching the
    // player's force.
    qivTeamSpeedLimit(ASSAULT_SPEED);
    qivTeamAttack(qivSelectionByName("PlayerForce"));
}

// Two calls lead out of guarding. "ReleaseAssaultGroup" starts a delay of 20 seconds and then the
// jump, which lasts another 12, so the team comes in no sooner than 32 seconds after the call.
// "PlayerFleetOnTheWay" sends it through normal space at once, even while the delay is running.
void guardingWatch()
{
    missionScopeState();
    if (qivTeamGotMessage("ReleaseAssaultGroup") != 0) {
        qivTimerAddAndRun("AssaultTimer", 20);
    }
    if (qivTimerDoneRemove("AssaultTimer") != 0) {
        qivEnterState("HyperspaceOut", hyperspaceOutInit, hyperspaceOutWatch);
        return;
    }
    if (qivTeamGotMessage("PlayerFleetOnTheWay") != 0) {
        qivEnterState("MoveToAssault", moveToAssaultInit, moveToAssaultWatch);
    }
}

// Each assault team's five formation points, numbered 1 to 5.
const struct {
    const char* team;
    const char* points;
} formationPoints[] = {
    {"AssaultTeamDestroyer1", "Destroy1FormSpot%d"},
    {"AssaultTeamDestroyer2", "Destroy2FormSpot%d"},
    {"AssaultTeamIonCannon", "IonFrigFormSpot%d"},
    {"AssaultTeamFrigs", "FrigFormSpot%d"},
    {"AssaultCruiser1", "CruiserFormSpot%d"},
    {"AssaultMissileDestroyer1", "Corvette1FormSpot%d"},
    {"AssaultMissileDestroyer2", "Corvette2FormSpot%d"},
};

void intoPositionInit()
{
    missionScopeState();
    // G_FormPoint must hold its number before the 12 seconds outside have passed. All teams read
    // the same variable, so they arrive in one matching set. With 3, AssaultTeamFrigs comes in at
    // "FrigFormSpot3"; a value outside 1 to 5 gives no order to come in.
    const int32_t set = qivVarRead("G_FormPoint");
    if (set < 1 || set > 5) {
        return;
    }
    for (const auto& row : formationPoints) {
        if (mission16Is(row.team)) {
            char point[QIV_NAME_BYTES];
            qivTextWithNumber(point, sizeof point, row.points, set);
            qivTeamHyperspaceIn(qivPointByName(point));
            return;
        }
    }
}

void hyperspaceOutWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("HyperspaceTimer") != 0) {
        qivEnterState("HyperspaceIntoPosition", intoPositionInit, intoPositionWatch);
    }
}

void alignInit()
{
    missionScopeState();
    // Sent once by each team as it enters the state, so the flagship hears from every assault team
    // separately. The team then holds until "Attack" comes.
    mission16Send("ImperialFlagship", "AssaultInPosition");
}

void intoPositionWatch()
{
    missionScopeState();
    if (mission16BackInLevel()) {
        qivEnterState("Align", alignInit, alignWatch);
    }
}

void alignWatch()
{
    missionScopeState();
    if (qivTeamGotMessage("Attack") != 0) {
        mission16StartOnCurrent(mission16AssaultGeneral);
    }
}

void moveToAssaultWatch()
{
    missionScopeState();
    if (qivTeamNearPoint(qivSelectionCentre("PlayerForce"), PLAYER_FORCE_REACHED) != 0) {
        qivTeamSpeedUnlimit();
        // Must be set before the machine starts, because assaultGeneralInit reads it to skip the
        // approach to the mothership and fight at once.
        qivVarDefineWith("G_AssaultingPlayer", 1);
        mission16StartOnCurrent(mission16AssaultGeneral);
    }
}

void replenishInit()
{
    missionScopeState();
    qivTeamReplenish(100);
}

void replenishWatch()
{
    missionScopeState();
    // The answer is not used: this call starts no attack while the team is being replaced.
    qivTeamGotMessage("PlayerFleetOnTheWay");
    // The team reports and returns to Guarding only at its full original number. From there it
    // waits for a release just as it did the first time.
    if (qivTeamShipCount() == qivTeamOriginalCount()) {
        mission16Send("ImperialFlagship", "AssaultReplenished");
        // The replaced team reports its next death again, so that the
        // flagship learns when the group has been lost a second time.
        qivVarRemove("InNullState");
        enterGuarding();
    }
}

void assaultTeamInit()
{
    missionScopeMachine();
    enterGuarding();
}

void assaultTeamWatch()
{
    missionScopeMachine();
    // Flag 14 lets this block run once, which is what limits an assault team to one replacement:
    // when the replaced team is destroyed too, nothing here starts another.
    if (missionOnce(14, [] { return qivTeamShipCount() == 0; })) {
        if (mission16InGroup(mission16AssaultGroup)) {
            qivEnterState("Replenish", replenishInit, replenishWatch);
        } else {
            mission16EnterNull();
        }
    }
}

// Holds the two machine watches and the watch of every state above that has one, with a separate
// row for each single-pick pattern. A new state or pattern with a watch belongs here too.
const AitWatchFn assaultWatches[] = {
    assaultGeneralWatch,
    moveToMothershipWatch,
    singlePickWatch<frigateAssault>,
    singlePickWatch<ionCannonAssault>,
    singlePickWatch<primaryDestroyerAssault>,
    singlePickWatch<secondaryDestroyerAssault>,
    missileWatch,
    gravWellsWatch,
    surgicalStrikeWatch,
    cruiserWatch,
    attackGeneralWatch,
    guardMasterWatch,
    assaultTeamWatch,
    guardingWatch,
    hyperspaceOutWatch,
    intoPositionWatch,
    alignWatch,
    moveToAssaultWatch,
    replenishWatch,
};

} // namespace

const Mission16Machine mission16AssaultGeneral = {"AssaultGeneral", assaultGeneralInit, assaultGeneralWatch};
const Mission16Machine mission16AssaultTeam = {"AssaultTeam", assaultTeamInit, assaultTeamWatch};

const AitWatchFn* mission16AssaultWatches(int32_t* count)
{
    *count = int32_t(sizeof assaultWatches / sizeof assaultWatches[0]);
    return assaultWatches;
}
