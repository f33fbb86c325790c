// Mission 3's enemy frigate teams "EnemyFrig01", "EnemyFrig02" and
// "ImNotDeadYet": they attack the cryo trays from the tenth down, turn on
// salvage corvettes, corvettes and fighters that come near, help each other,
// notice when they are being seized, and flee to "DiddleOutHere" and leave
// by hyperspace when beaten.  The first flight stops every team's watch.
#include "missions/mission03.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

constexpr uint32_t SPEECH_SALVAGE_CORVETTE_NEAR = 0x10000727u;
constexpr int32_t SEIZED = 2;
const char* const SALCAP = "SalCapCorvette";

bool teamEmpty(const char* team)
{
    return qivSelectionCount(qivTeamShipsByName(team)) == 0;
}

// With no watch of its own, this state is left only if the team's machine watch enters another
// one.
void enterNull()
{
    qivEnterState(
        "NullState",
        [] {
            missionScopeState();
            qivVarDefineWith("InNULLState", 1);
        },
        nullptr);
}

// --- the procedures every team shares ------------------------------------------------

// The player's salvage corvettes close to the team's first ship.
int32_t salvageScan(float distance)
{
    // Callers act on exactly 1 and exactly 0 of the returned result. The ships found stay in
    // "SalCaps", for which the speech event is then raised.
    SelectionBuffer* near = qivSelectionByName("SalCapTest");
    qivEnemiesNearTeam(near, distance);
    qivEnemiesNearSelection(near, 2500.0f);
    return qivSelectType(qivSelectionByName("SalCaps"), near, SALCAP);
}

bool seized()
{
    return qivSelectSpecialKind(qivSelectionByName("Captured"), missionOwnShips(), SEIZED) > 0;
}

// The second call filters the selection in place, as both source and result. The list is used
// beyond this team: attackMainInit copies a seized fellow team's capturers from it.
void listCapturers(const char* name)
{
    SelectionBuffer* capturers = qivSelectionByName(name);
    qivEnemiesNearTeam(capturers, 500.0f);
    qivSelectType(capturers, capturers, SALCAP);
}

// The highest-numbered tray team that still has ships.
SelectionBuffer* trayChoice()
{
    // With CryoTray10 and CryoTray09 empty and a ship left in CryoTray08, the loop returns
    // CryoTray08's ships. Null means no tray is left, and the callers then enter the escape.
    static const char* const trays[] = {"CryoTray10", "CryoTray09", "CryoTray08", "CryoTray07", "CryoTray06",
                                        "CryoTray05", "CryoTray04", "CryoTray03", "CryoTray02", "CryoTray01"};
    for (const char* tray : trays) {
        SelectionBuffer* ships = qivTeamShipsByName(tray);
        if (qivSelectionCount(ships) > 0) {
            return ships;
        }
    }
    return nullptr;
}

// An attack choice holds while its targets live and its time lasts.
bool holds(const char* targets)
{
    return qivSelectionCount(qivSelectionByName(targets)) > 0 && qivTimerSecondsLeft("AttackTimer") > 0;
}

// The salvage-corvette watch of every team: false when the watch stops here.
bool watchSalvageCorvettes(float secondScan)
{
    // Any team's flight sets G_Escaping, so the other machine watches stop here too, before their
    // loss and seizure tests. State watches do not pass this test, which lets escapeWatch finish
    // the flight.
    if (qivVarRead("InNULLState") != 0 || qivVarRead("G_Escaping") != 0) {
        return false;
    }
    // The teams share G_SalCapNearby, so one team's sighting keeps the others from starting
    // theirs. The story sets it too, after the salvage hand-off.
    if (qivVarRead("G_SalCapNearby") == 0 && salvageScan(8000.0f) == 1) {
        qivVarDefineWith("G_SalCapNearby", 1);
        qivTimerAddAndRun("SalCapTimer", 4);
    }
    if (qivTimerDoneRemove("SalCapTimer")) {
        // Four seconds later the scan is repeated, so a corvette that merely passed raises no
        // speech. A result of 0 clears the flag for a new sighting; after 1 it stays set.
        qivVarDefineWith("NumSalCaps", salvageScan(secondScan));
        const int32_t found = qivVarRead("NumSalCaps");
        if (found == 1) {
            qivShipSpeechEvent(qivSelectionByName("SalCaps"), SPEECH_SALVAGE_CORVETTE_NEAR, 0);
            qivTimerAddAndRun("G_SalCapNearbyRepeat", 40);
        } else if (found == 0) {
            qivVarDefineWith("G_SalCapNearby", 0);
        }
    }
    return true;
}

// The team's own seizure: true when the watch stops or a state was entered.
bool watchSeizure(const char* captured, const char* capturers, QivFn capturedWatch)
{
    // The flag keeps a seized team from entering "ImCaptured" afresh on every pass. The captured
    // watch removes it once no ship is seized, which arms this test again.
    if (qivVarRead(captured) != 0) {
        return true;
    }
    if (seized()) {
        qivVarDefineWith(captured, 1);
        listCapturers(capturers);
        qivEnterState("ImCaptured", nullptr, capturedWatch);
        return true;
    }
    return false;
}

// At a mean health of 30, or with one ship left in either other team, the team fights on.
bool beatenWith(const char* other1, const char* other2)
{
    return teamEmpty(other1) && teamEmpty(other2) && qivTeamMeanHealth() <= 29;
}

// Indexed by FRIG1, FRIG2 and INDY, in that order. The story reads the same variables to count a
// fled team as gone.
const char* const ESCAPED[] = {"G_EnemyFrig01Escaped", "G_EnemyFrig02Escaped", "G_ImNotDeadYetEscaped"};

// The team index is a template argument because a watch is a plain function without parameters.
// The flag is set before the jump, so the story counts the team as gone even while its ships still
// exist.
template <int32_t F>
void escapeWatch()
{
    missionScopeState();
    if (qivTeamNearPoint(qivPointByName("DiddleOutHere"), 1000.0f)) {
        qivVarDefineWith(ESCAPED[F], 1);
        qivTeamHalt();
        qivTeamHyperspaceOut();
        enterNull();
    }
}

template <int32_t F>
void enterEscape()
{
    qivEnterState(
        "Escape",
        [] {
            missionScopeState();
            qivTeamBeEvasive();
            qivTeamSpeedLimit(150);
            qivTeamGoToPoint(qivPointByName("DiddleOutHere"));
            qivVarDefineWith("G_Escaping", 1);
        },
        escapeWatch<F>);
}

// --- "EnemyFrig01" and "EnemyFrig02" ---------------------------------------------------

enum : int32_t { FRIG1, FRIG2, INDY };

// No general body exists: FRIG1 and FRIG2 each have a specialization, and "ImNotDeadYet" does not
// use this state.
template <int32_t F>
void attackMainInit();
template <int32_t F>
void attackMainWatch();

template <int32_t F>
void enterAttackMain()
{
    qivEnterState("AttackMain", attackMainInit<F>, attackMainWatch<F>);
}

// Both inits leave "AttackMain" on every path, so this watch merely repeats the choice if the team
// is still in the state.
template <int32_t F>
void attackMainWatch()
{
    missionScopeState();
    enterAttackMain<F>();
}

template <int32_t F>
void cryoTraysWatch()
{
    missionScopeState();
    // When the tray is gone or the time is up, the team makes its whole choice again and can turn
    // to ships that have come near meanwhile.
    if (!holds("AttackTargets01")) {
        enterAttackMain<F>();
    }
}

template <int32_t F>
void enterAttackCryoTrays()
{
    qivEnterState(
        "AttackCryoTrays",
        [] {
            missionScopeState();
            SelectionBuffer* tray = trayChoice();
            if (tray == nullptr) {
                enterEscape<F>();
                return;
            }
            qivTeamAttack(tray);
            qivSelectionAdd(qivSelectionByName("AttackTargets01"), tray);
        },
        cryoTraysWatch<F>);
}

// An attack on a selection that holds while "AttackTimer" lasts; the busy
// flag (if any) goes when it ends.
struct HeldAttack {
    const char* state;
    const char* targets;
    const char* busy;
};

// Indexed by the enum below, so both need the same order. The first team's four rows must stay
// ahead of the second's two, because heldWatch compares the index with E2_CORVETTES to pick the
// team.
constexpr HeldAttack HELD[] = {
    {"AttackSalCap", "E1Capturers", "G_EF1BusySalCap"},   {"ProtectFrigates", "BadDudes", nullptr},
    {"AttackCorvettes", "E1CorvetteBaddies", "G_EF1BusyCorvettes"}, {"AttackFighters", "E1FighterBaddies", "G_EF1BusyFighters"},
    {"AttackCorvettes", "E2CorvetteBaddies", nullptr},    {"AttackFighters", "E2FighterBaddies", nullptr},
};
enum : int32_t { E1_SALCAP, E1_PROTECT, E1_CORVETTES, E1_FIGHTERS, E2_CORVETTES, E2_FIGHTERS };

template <int32_t H>
void heldWatch()
{
    missionScopeState();
    if (!holds(HELD[H].targets)) {
        // Dropping a corvette or fighter flag lets the second team take such targets again.
        if (HELD[H].busy != nullptr) {
            qivVarRemove(HELD[H].busy);
        }
        enterAttackMain<(H < E2_CORVETTES ? FRIG1 : FRIG2)>();
    }
}

// The caller fills the row's target selection first; were it empty, the watch would end the attack
// on its first pass.
template <int32_t H>
void enterHeld()
{
    qivEnterState(
        HELD[H].state,
        [] {
            missionScopeState();
            qivTeamAttack(qivSelectionByName(HELD[H].targets));
        },
        heldWatch<H>);
}

void startAttackTimer(int32_t low, int32_t high)
{
    qivTimerSetSeconds("AttackTimer", qivRandomRange(low, high));
    qivTimerRun("AttackTimer");
}

// The first team's choice: a fellow team's capturers, nearby salvage
// corvettes (until seven are lost), the fellow teams' attackers, then
// corvettes, fighters or the trays by their numbers.
template <>
void attackMainInit<FRIG1>()
{
    missionScopeState();
    startAttackTimer(4, 10);
    if (qivVarRead("G_EnemyFrig02Captured") != 0 || qivVarRead("G_ImNotDeadYetCaptured") != 0) {
        qivVarDefineWith("G_EF1BusySalCap", 1);
        const bool second = qivVarRead("G_EnemyFrig02Captured") != 0;
        qivSelectionAdd(qivSelectionByName("E1Capturers"),
                        qivSelectionByName(second ? "E2Capturers" : "INDYCapturers"));
        enterHeld<E1_SALCAP>();
        return;
    }
    SelectionBuffer* nearby = qivSelectionByName("Nearby");
    qivEnemiesNearTeam(nearby, 5000.0f);
    // The loss count is tested first, so from the seventh loss on the list is not refilled and the
    // choice moves on.
    if (qivVarRead("G_SalcapKilled") < 7 && qivSelectType(qivSelectionByName("E1Capturers"), nearby, SALCAP) > 0) {
        enterHeld<E1_SALCAP>();
        return;
    }
    SelectionBuffer* badDudes = qivSelectionByName("BadDudes");
    if (qivAttackersOfTeam(qivTeamByName("ImNotDeadYet"), badDudes) == 0) {
        qivAttackersOfTeam(qivTeamByName("EnemyFrig02"), badDudes);
    }
    if (qivSelectionCount(badDudes) > 0) {
        enterHeld<E1_PROTECT>();
        return;
    }
    // Corvettes outrank fighters: 3 corvettes and 20 fighters nearby lead to the corvettes. With 2
    // corvettes the fighters decide: 6 leave the team on the trays, 8 are attacked with the busy
    // flag set, and 12 are attacked without it. The flag claims a group for this team alone; 10 or
    // more fighters, or 7 or more corvettes, stay open to the second team.
    const int32_t corvettes = qivSelectClass(qivSelectionByName("E1CorvetteBaddies"), nearby, "CLASS_Corvette");
    if (corvettes < 3) {
        const int32_t fighters = qivSelectClass(qivSelectionByName("E1FighterBaddies"), nearby, "CLASS_Fighter");
        if (fighters < 7) {
            enterAttackCryoTrays<FRIG1>();
            return;
        }
        if (fighters < 10) {
            qivVarDefineWith("G_EF1BusyFighters", 1);
        }
        enterHeld<E1_FIGHTERS>();
        return;
    }
    if (corvettes < 7) {
        qivVarDefineWith("G_EF1BusyCorvettes", 1);
    }
    enterHeld<E1_CORVETTES>();
}

void frig2SalCapWatch()
{
    missionScopeState();
    if (qivSelectionCount(qivSelectionByName("E2Capturers")) == 0) {
        enterAttackMain<FRIG2>();
    }
}

void frig2EnterSalCap()
{
    qivEnterState(
        "AttackSalCap",
        [] {
            missionScopeState();
            qivTeamAttack(qivSelectionByName("E2Capturers"));
        },
        frig2SalCapWatch);
}

// The second team helps only once a team is below half health, with what
// the first team is not busy with.
template <>
void attackMainInit<FRIG2>()
{
    missionScopeState();
    startAttackTimer(6, 14);
    // Either of the first two teams raises this flag when its mean health falls below 50; until
    // then the second team stays on the trays.
    if (qivVarRead("G_HelpEnemyFrig01") != 0) {
        if (qivVarRead("G_ImNotDeadYetCaptured") != 0 && teamEmpty("EnemyFrig01")) {
            qivSelectionAdd(qivSelectionByName("E2Capturers"), qivSelectionByName("INDYCapturers"));
            frig2EnterSalCap();
            return;
        }
        SelectionBuffer* nearby = qivSelectionByName("Nearby");
        qivEnemiesNearTeam(nearby, 5000.0f);
        qivSelectType(qivSelectionByName("E2Capturers"), nearby, SALCAP);
        // The salvage corvettes leave the selection first so that they cannot count towards the
        // corvettes below.
        qivSelectionRemove(nearby, qivSelectionByName("E2Capturers"));
        if (qivSelectClass(qivSelectionByName("E2CorvetteBaddies"), nearby, "CLASS_Corvette") > 2 &&
            qivVarRead("G_EF1BusyCorvettes") != 1) {
            enterHeld<E2_CORVETTES>();
            return;
        }
        if (qivSelectClass(qivSelectionByName("E2FighterBaddies"), nearby, "CLASS_Fighter") > 6 &&
            qivVarRead("G_EF1BusyFighters") != 1) {
            enterHeld<E2_FIGHTERS>();
            return;
        }
    }
    enterAttackCryoTrays<FRIG2>();
}

// The first two teams' seizure flags and capturer lists.
struct PairTeam {
    const char* captured;
    const char* capturers;
};

constexpr PairTeam PAIR[2] = {
    {"G_EnemyFrig01Captured", "E1Capturers"},
    {"G_EnemyFrig02Captured", "E2Capturers"},
};

// Removing the flag lets a later seizure be noticed and ends the fellow teams' reason to choose
// the capturers as targets.
template <int32_t F>
void pairCapturedWatch()
{
    missionScopeState();
    if (!seized()) {
        qivVarRemove(PAIR[F].captured);
        enterAttackMain<F>();
    }
}

template <int32_t F>
void pairInit()
{
    missionScopeMachine();
    // The timer is only added here; attackMainInit sets and runs it. It must exist before the
    // state below is entered, whose watch reads it.
    qivTimerAdd("AttackTimer");
    qivTeamBeAggressive();
    enterAttackCryoTrays<F>();
}

// The first team checks its losses before its flight, the second after.
void frig1Watch()
{
    missionScopeMachine();
    if (!watchSalvageCorvettes(8000.0f)) {
        return;
    }
    // The numbers given to missionOnce run from 1 to 8 in the story and from 9 to 16 here, and no
    // two tests share one.
    if (missionOnce(9, [] { return qivTeamShipCount() == 0; })) {
        enterNull();
        return;
    }
    if (missionOnce(10, [] { return qivTeamMeanHealth() < 50; })) {
        qivVarDefineWith("G_HelpEnemyFrig01", 1);
    }
    if (missionOnce(11, [] { return beatenWith("EnemyFrig02", "ImNotDeadYet"); })) {
        enterEscape<FRIG1>();
        return;
    }
    watchSeizure(PAIR[FRIG1].captured, PAIR[FRIG1].capturers, pairCapturedWatch<FRIG1>);
}

void frig2Watch()
{
    missionScopeMachine();
    if (!watchSalvageCorvettes(8000.0f)) {
        return;
    }
    if (missionOnce(12, [] { return beatenWith("EnemyFrig01", "ImNotDeadYet"); })) {
        enterEscape<FRIG2>();
        return;
    }
    if (missionOnce(13, [] { return qivTeamMeanHealth() < 50; })) {
        qivVarDefineWith("G_HelpEnemyFrig01", 1);
    }
    if (missionOnce(14, [] { return qivTeamShipCount() == 0; })) {
        enterNull();
        return;
    }
    watchSeizure(PAIR[FRIG2].captured, PAIR[FRIG2].capturers, pairCapturedWatch<FRIG2>);
}

// --- "ImNotDeadYet" ------------------------------------------------------------------

void indyCryoTraysWatch();

// Under fire it moves while it attacks; out of it, it attacks in place.
void indyEnterCryoTrays()
{
    qivEnterState(
        "AttackCryoTrays",
        [] {
            missionScopeState();
            SelectionBuffer* tray = trayChoice();
            if (tray == nullptr) {
                enterEscape<INDY>();
                return;
            }
            SelectionBuffer* targets = qivSelectionByName("AttackTargets");
            qivSelectionAdd(targets, tray);
            if (qivVarRead("AvoidingFire") != 0) {
                qivTeamMoveAttack(targets);
            } else {
                qivTeamAttack(targets);
            }
        },
        indyCryoTraysWatch);
}

void indyCryoTraysWatch()
{
    missionScopeState();
    if (qivVarRead("G_EnemyFrig02Captured") != 0 && teamEmpty("EnemyFrig01")) {
        enterEscape<INDY>();
    } else if (qivSelectionCount(qivSelectionByName("AttackTargets")) == 0 || qivVarRead("AttackReissued") != 0) {
        // This attack has no timer. The flag is cleared before the state is entered again, or
        // every pass would restart the attack.
        qivVarDefineWith("AttackReissued", 0);
        indyEnterCryoTrays();
    }
}

void indyCapturedWatch()
{
    missionScopeState();
    if (!seized()) {
        qivVarRemove("G_ImNotDeadYetCaptured");
        indyEnterCryoTrays();
    }
}

void indyInit()
{
    missionScopeMachine();
    qivTeamBeAggressive();
    // From 40 percent, a further loss of 11 points brings the team to the 29 at which beatenWith
    // holds once the other two teams are gone.
    qivTeamSetHealthPercent(40);
    // Both variables are set before the state is entered, because its init reads AvoidingFire to
    // choose between the moving and the standing attack.
    qivVarDefineWith("AvoidingFire", 0);
    qivVarDefineWith("AttackReissued", 0);
    indyEnterCryoTrays();
}

void indyWatch()
{
    missionScopeMachine();
    if (!watchSalvageCorvettes(9000.0f)) {
        return;
    }
    // Only the number of attackers matters here. The attack is reissued just when it changes
    // between none and some: under steady fire AvoidingFire stays 1 and the order is left alone.
    const bool attacked = qivAttackersOfCurrentTeam(qivSelectionByName("Null")) > 0;
    const int32_t avoiding = qivVarRead("AvoidingFire");
    if (avoiding == 0 && attacked) {
        qivVarDefineWith("AvoidingFire", 1);
        qivVarDefineWith("AttackReissued", 1);
    } else if (avoiding == 1 && !attacked) {
        qivVarDefineWith("AvoidingFire", 0);
        qivVarDefineWith("AttackReissued", 1);
    }
    if (missionOnce(15, [] { return beatenWith("EnemyFrig01", "EnemyFrig02"); })) {
        enterEscape<INDY>();
        return;
    }
    if (missionOnce(16, [] { return qivTeamShipCount() == 0; })) {
        enterNull();
        return;
    }
    watchSeizure("G_ImNotDeadYetCaptured", "INDYCapturers", indyCapturedWatch);
}

// Holds the machine watches and the state watches of this file, with one entry for each template
// instance; a new instance or state watch needs its own entry.
const AitWatchFn frigateWatches[] = {
    frig1Watch,
    frig2Watch,
    indyWatch,
    attackMainWatch<FRIG1>,
    attackMainWatch<FRIG2>,
    cryoTraysWatch<FRIG1>,
    cryoTraysWatch<FRIG2>,
    heldWatch<E1_SALCAP>,
    heldWatch<E1_PROTECT>,
    heldWatch<E1_CORVETTES>,
    heldWatch<E1_FIGHTERS>,
    heldWatch<E2_CORVETTES>,
    heldWatch<E2_FIGHTERS>,
    frig2SalCapWatch,
    pairCapturedWatch<FRIG1>,
    pairCapturedWatch<FRIG2>,
    indyCryoTraysWatch,
    indyCapturedWatch,
    escapeWatch<FRIG1>,
    escapeWatch<FRIG2>,
    escapeWatch<INDY>,
};

} // namespace

const Mission03Machine mission03FrigateMachines[] = {
    {"EnemyFrig01", pairInit<FRIG1>, frig1Watch},
    {"EnemyFrig02", pairInit<FRIG2>, frig2Watch},
    {"ImNotDeadYet", indyInit, indyWatch},
};
const int32_t mission03FrigateMachineCount =
    int32_t(sizeof mission03FrigateMachines / sizeof mission03FrigateMachines[0]);

const AitWatchFn* mission03FrigateWatches(int32_t* count)
{
    *count = int32_t(sizeof frigateWatches / sizeof frigateWatches[0]);
    return frigateWatches;
}
