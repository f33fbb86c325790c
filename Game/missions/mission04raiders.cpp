// Mission 4's small raider teams: the fighters and corvettes that wait
// hidden until the traders have gone and then, each after a delay of its
// own, assault the player's fleet, rebuilt from production as they lose
// ships; and the harassing fighters that return when the traders leave and
// hunt the resource collectors.  All of them defend the carrier and
// themselves; the first to find the player names itself the first striker.
#include <initializer_list>

#include "missions/mission04.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

// Runs five raider teams. For four of them a machine watch ranks the situation anew on each pass:
// team wiped out, attackers of the carrier, attackers of the team, then start delay and assault.
// The state it enters gives the orders, and once a danger has passed the same ranking leads back
// to the assault. The harassers differ: their machine watch mainly gathers the enemies near them,
// and their states move each other on. Global variables carry the assault signal, the teams'
// starts and the first striker between the machines.
constexpr auto holdsShips = mission04Holds;

constexpr int32_t MUSIC_TRACK = 12;

// Attacks the first of the selections that holds a ship.
void attackFirstOf(std::initializer_list<const char*> selections)
{
    // The order of the list is the priority. If no selection holds a ship, no order is given.
    for (const char* name : selections) {
        if (holdsShips(name)) {
            qivTeamAttack(qivSelectionByName(name));
            return;
        }
    }
}

void hiddenTeamInit()
{
    missionScopeMachine();
    qivShipsHide(missionOwnShips());
    // rebuild reads these counters, so they must be 0 before its first pass. They are made in the
    // machine scope, the one rebuild's callers have set when they call it.
    for (const char* name : {"requested", "needed", "newships", "DontBuild"}) {
        qivVarDefineWith(name, 0);
    }
}

// Losses asked for again, one request at a time: the runtime reads the
// number as a percentage of the starting count.
void rebuild(int32_t seconds)
{
    const int32_t count = qivTeamShipCount();
    // A wiped-out team is not rebuilt, and while DontBuild is 1 neither losses nor arrivals are
    // reckoned.
    if (count > 0 && qivVarRead("DontBuild") == 0) {
        const int32_t original = qivTeamOriginalCount();
        const int32_t requested = qivVarRead("requested");
        // Ships already asked for count as present. With 10 at the start, 7 left and none
        // requested, 3 are asked for and requested becomes 3. If 2 have joined when the pause
        // ends, 9 + 3 is not below 10, so nothing is asked, and the arrivals bring requested down
        // to 1.
        if (count + requested < original) {
            const int32_t needed = original - count - requested;
            qivVarDefineWith("needed", needed);
            qivTeamReplenish(needed);
            qivVarDefineWith("DontBuild", 1);
            qivTimerAddAndRun("BuildAgain", seconds);
            qivVarDefineWith("requested", requested + needed);
        }
        qivVarDefineWith("newships", qivTeamNewShipsTaken());
        if (qivVarRead("newships") != 0) {
            qivVarDefineWith("requested", qivVarRead("requested") - qivVarRead("newships"));
        }
    }
    // Must stand outside the block above, which is skipped while DontBuild is 1; inside it the
    // pause would never end.
    if (qivTimerDoneRemove("BuildAgain")) {
        qivVarDefineWith("DontBuild", 0);
    }
}

// The first team to come near the player names itself.
void strikeMark(int32_t flag, int32_t striker)
{
    // The flag is the team's own, while the test of G_ResourcersAttacked lets only the first team
    // through. The fighters pass 2 as striker and the corvettes 3 to 5; the harassers write 1
    // themselves, and 0 means nobody yet. Setting G_ResourcersAttacked also releases the ion
    // frigates' delay.
    if (missionOnce(flag, [] {
            return qivVarRead("G_ResourcersAttacked") != 1 &&
                   qivEnemiesNearTeam(qivSelectionByName("NearNone"), 15000.0f) > 0;
        })) {
        qivVarDefineWith("G_ResourcersAttacked", 1);
        qivVarDefineWith("G_FirstStriker", striker);
    }
}

bool halfStrength()
{
    // Integer division rounds down: a team that began with 7 is at half strength with 3 ships but
    // not with 4. A team that began with one ship does not qualify while it lives, since 1 / 2 is
    // 0.
    return qivTeamOriginalCount() / 2 >= qivTeamShipCount();
}

bool attackedInto(const char* selection)
{
    // Refills the selection as well as testing it, so a holdsShips on the same name right
    // afterwards sees the present attackers.
    return qivAttackersOfCurrentTeam(qivSelectionByName(selection)) > 0;
}

void enterDead()
{
    qivEnterState("Dead", nullptr, nullptr);
}

// Defending the carrier: the first selection when it holds a ship, else a
// flank attack on the carrier's corvette attackers.
template <const char* First>
void defendMothershipWatch()
{
    missionScopeState();
    if (holdsShips(First)) {
        qivTeamAttack(qivSelectionByName(First));
    } else {
        qivTeamFlankAttack(qivSelectionByName("AttackingCorvettes"));
    }
}

// Named arrays, because a string literal cannot be a template argument and the watch, which takes
// no arguments, needs the name built in.
constexpr char ATTACKING_FIGHTERS[] = "AttackingFighters";
constexpr char ATTACKING_CAPITALS[] = "AttackingCapitalShips";

template <const char* First>
void enterDefendMothership()
{
    qivEnterState("DefendMothership", nullptr, defendMothershipWatch<First>);
}

// --- the hidden fighters ----------------------------------------------------------------

void fightersAssaultWatch()
{
    missionScopeState();
    strikeMark(17, 2);
    attackFirstOf({"PlayerCapitalShips", "PlayerFighters", "PlayerCorvettes"});
}

void enterFightersAssault()
{
    qivEnterState("AssaultMothership", nullptr, fightersAssaultWatch);
}

void fightersTimerWatch()
{
    missionScopeState();
    // fightersWatch enters this state again on each pass until the start, so flag 15 keeps the
    // delay from being drawn anew.
    if (missionOnce(15, [] { return qivTeamGotMessage("AttackPlayerMothership") != 0; })) {
        qivTimerAddAndRun("FighterDelay", qivRandomRange(30, 100));
    }
    if (missionOnce(16, [] { return qivTimerDone("FighterDelay") != 0; })) {
        // From now on fightersWatch chooses the assault and no longer this state. The ships have
        // been hidden since the init and must be shown before they attack.
        qivVarDefineWith("G_StartingTimer", 1);
        qivShipsUnhide(missionOwnShips());
        enterFightersAssault();
    }
}

void fightersDefendWatch()
{
    missionScopeState();
    // The attackers are refreshed first because && stops early; with halfStrength in front, the
    // test below could read an old selection. A team under attack but above half strength matches
    // neither test and stays here without a new order.
    if (attackedInto("AttackFighters") && halfStrength()) {
        qivTeamAttack(qivSelectionByName("AttackFighters"));
    }
    if (!holdsShips("AttackFighters")) {
        enterFightersAssault();
    }
}

// At half strength or less the fighters turn on their own attackers.
void fightersWatch()
{
    missionScopeMachine();
    rebuild(10);
    const bool assault = qivVarRead("G_AssaultMsgSent") == 1;
    const bool started = qivVarRead("G_StartingTimer") == 1;
    // Before the assault signal a team that is not attacked, with no attackers of the carrier to
    // meet, matches no branch. It stays hidden and without a state, since fightersInit enters
    // none.
    if (qivTeamShipCount() == 0) {
        enterDead();
    } else if (holdsShips("EnemyAttackers")) {
        enterDefendMothership<ATTACKING_FIGHTERS>();
    } else if (attackedInto("AttackFighters") && halfStrength()) {
        qivEnterState("DefendYourSelf", nullptr, fightersDefendWatch);
    } else if (assault && !started) {
        qivEnterState("AttackTimer", nullptr, fightersTimerWatch);
    } else if (assault && started) {
        enterFightersAssault();
    }
}

// --- the harassing fighters ------------------------------------------------------------

void prowlingWatch();
void defendSelfWatch();
void assaultEnemyWatch();

void enterProwling()
{
    qivEnterState(
        "Prowling",
        [] {
            missionScopeState();
            qivTeamPatrolPath(qivPathByName("HarrassPath"));
        },
        prowlingWatch);
}

void neverLandWatch()
{
    missionScopeState();
    if (mission04ArriveOnMessage("TradersGone", "HarrassIn")) {
        enterProwling();
    }
}

void prowlingWatch()
{
    missionScopeState();
    // Attackers come before targets: InTheArea is looked at only when nobody attacks the
    // harassers.
    if (!attackedInto("AttackHarrassers")) {
        if (holdsShips("InTheArea")) {
            qivEnterState(
                "AssaultEnemy",
                [] {
                    missionScopeState();
                    qivMusicPlay(MUSIC_TRACK);
                    qivVarDefineWith("G_ResourcersAttacked", 1);
                    if (missionOnce(19, [] { return qivVarRead("G_FirstStriker") == 0; })) {
                        qivVarDefineWith("G_FirstStriker", 1);
                    }
                },
                assaultEnemyWatch);
        }
        return;
    }
    qivVarDefineWith("G_ResourcersAttacked", 1);
    // The harassers claim the first strike only while G_FirstStriker is 0, so a team that came
    // first through strikeMark keeps its place.
    if (missionOnce(18, [] { return qivVarRead("G_FirstStriker") == 0; })) {
        qivVarDefineWith("G_FirstStriker", 1);
    }
    qivEnterState("DefendSelf", nullptr, defendSelfWatch);
}

void defendSelfWatch()
{
    missionScopeState();
    if (attackedInto("AttackHarrassers")) {
        qivTeamAttack(qivSelectionByName("AttackHarrassers"));
    } else {
        enterProwling();
    }
}

void assaultEnemyWatch()
{
    missionScopeState();
    // Attackers are not tested in this state. The harassers stay on their targets until the area
    // is empty, and only back in Prowling do they turn on whoever attacks them.
    if (holdsShips("ResourcersNearby") || holdsShips("InTheArea")) {
        attackFirstOf({"ResourcersNearby", "InTheArea"});
    } else {
        enterProwling();
    }
}

void harassInit()
{
    missionScopeMachine();
    qivEnterState(
        "NeverNeverLand",
        [] {
            missionScopeState();
            qivTeamHyperspaceOut();
        },
        neverLandWatch);
}

// The player's resource ships near the harassers, for them and the
// briefings.
void harassWatch()
{
    missionScopeMachine();
    if (qivTeamShipCount() == 0) {
        enterDead();
        return;
    }
    // Refreshes the selections that the prowling and assault watches read. Each type is selected
    // by a call of its own, so the controllers go through ResourcersTemp before they join the
    // collectors.
    SelectionBuffer* area = qivSelectionByName("InTheArea");
    qivEnemiesNearTeam(area, 5000.0f);
    qivSelectType(qivSelectionByName("ResourcersTemp"), area, "ResourceController");
    qivSelectType(qivSelectionByName("ResourcersNearby"), area, "ResourceCollector");
    qivSelectionAdd(qivSelectionByName("ResourcersNearby"), qivSelectionByName("ResourcersTemp"));
}

// --- the hidden corvettes ------------------------------------------------------------------

// One corvette team's names and numbers.
struct Corvettes {
    const char* attackers;
    const char* starting;
    const char* timeExists;
    const char* delay;
    // Bounds of the random start delay; 40 and 100 put the start between 40 and 100 seconds after
    // the draw.
    int32_t delayLow, delayHigh;
    // Both go to strikeMark: the team's one-time flag and the number it leaves in G_FirstStriker.
    int32_t strikeFlag, striker;
};

// The rows must stay in the order of STD1, STD2 and MISSILE, whose values 0 to 2 index them.
const Corvettes CORVETTES[3] = {
    {"AttackC1", "G_CStartingTimer", "G_CTimeExists", "Corvette1Delay", 40, 100, 23, 3},
    {"AttackC2", "G_C2StartingTimer", "G_C2TimeExists", "Corvette2Delay", 50, 150, 24, 4},
    {"AttackMc", "G_MCStartingTimer", "G_MCTimeExists", "MCorvetteDelay", 40, 120, 25, 5},
};
enum : int32_t { STD1, STD2, MISSILE };

template <int32_t C>
void corvetteAssaultWatch()
{
    missionScopeState();
    strikeMark(CORVETTES[C].strikeFlag, CORVETTES[C].striker);
    // Missile corvettes go for fighters and corvettes only, while the standard ones put resource
    // ships first.
    if constexpr (C == MISSILE) {
        attackFirstOf({"PlayerFighters", "PlayerCorvettes"});
    } else {
        attackFirstOf({"PlayerResourcers", "PlayerFighters", "PlayerCapitalShips"});
    }
}

template <int32_t C>
void enterCorvetteAssault()
{
    qivEnterState("AssaultMothership", nullptr, corvetteAssaultWatch<C>);
}

bool flagIs(const char* name, int32_t value)
{
    return qivVarRead(name) == value;
}

// The first corvettes draw their delay and may start in the same step;
// the others draw it in one step and start in a later one.
template <int32_t C>
void corvetteTimerWatch()
{
    missionScopeState();
    const Corvettes& row = CORVETTES[C];
    // Read before the draw and not updated by it. For StdCorvette2 the first pass draws the delay
    // while drawn stays false, so the start can come in the next pass at the earliest. The
    // variable also prevents a second draw when corvetteWatch enters this state again.
    const bool drawn = flagIs(row.timeExists, 1);
    if (!drawn) {
        qivTimerAddAndRun(row.delay, qivRandomRange(row.delayLow, row.delayHigh));
        qivVarDefineWith(row.timeExists, 1);
    }
    if ((drawn || C == STD1) && qivTimerDone(row.delay) && !flagIs(row.starting, 1)) {
        qivVarDefineWith(row.starting, 1);
        qivShipsUnhide(missionOwnShips());
        enterCorvetteAssault<C>();
    }
}

template <int32_t C>
void enterCorvetteTimer()
{
    qivEnterState("AssaultTimer", nullptr, corvetteTimerWatch<C>);
}

template <int32_t C>
void corvetteWaitingWatch()
{
    missionScopeState();
    if (C == MISSILE) {
        if (flagIs("G_AssaultMsgSent", 1) && !flagIs("OnceOnly", 1)) {
            qivVarDefineWith("OnceOnly", 1);
            enterCorvetteTimer<C>();
        }
    } else if (flagIs("G_AssaultMsgSent", 1)) {
        enterCorvetteTimer<C>();
    }
}

// The standard corvettes turn on their attackers at half strength; the
// missile corvettes whenever they are attacked.
template <int32_t C>
void corvetteDefendWatch()
{
    missionScopeState();
    const char* attackers = CORVETTES[C].attackers;
    if (C == MISSILE) {
        if (holdsShips(attackers)) {
            qivTeamAttack(qivSelectionByName(attackers));
        } else {
            enterCorvetteAssault<C>();
        }
    } else if (attackedInto(attackers) && halfStrength()) {
        // A standard team that is attacked while above half strength matches neither this test nor
        // the next, so it stays here without a new order.
        qivTeamAttack(qivSelectionByName(attackers));
    } else if (!holdsShips(attackers)) {
        enterCorvetteAssault<C>();
    }
}

// The second standard corvettes wait for the missile corvettes' loss, the
// missile corvettes for the first standard ones', before the watch starts
// their delay.
template <int32_t C>
void corvetteWatch()
{
    missionScopeMachine();
    // Corvettes wait 20 seconds between requests, twice as long as the fighters. The scope must be
    // set before this call, since rebuild does not set it.
    rebuild(20);
    const Corvettes& row = CORVETTES[C];
    const bool assault = flagIs("G_AssaultMsgSent", 1);
    const bool started = flagIs(row.starting, 1);
    if (qivTeamShipCount() == 0) {
        enterDead();
    } else if (holdsShips("EnemyAttackers")) {
        if constexpr (C == MISSILE) {
            enterDefendMothership<ATTACKING_FIGHTERS>();
        } else {
            enterDefendMothership<ATTACKING_CAPITALS>();
        }
    } else if (attackedInto(row.attackers)) {
        qivEnterState("DefendYourSelf", nullptr, corvetteDefendWatch<C>);
    } else if (!assault && !started) {
        qivEnterState("Waiting", nullptr, corvetteWaitingWatch<C>);
    } else if (!started && (C == STD1 ? assault : mission04TeamShips(C == STD2 ? "MissileCorvette1" : "StdCorvette1") == 0)) {
        // The branch before has taken the case without a signal, so the assault signal is already
        // there. StdCorvette2 gets here when MissileCorvette1 is down to 0 ships, and
        // MissileCorvette1 when StdCorvette1 is.
        enterCorvetteTimer<C>();
    } else if (assault && started) {
        enterCorvetteAssault<C>();
    }
}

template <int32_t C>
void corvetteInit()
{
    hiddenTeamInit();
    // The missile corvettes get no state here; corvetteWatch puts them into Waiting on a quiet
    // pass before the assault signal.
    if (C != MISSILE) {
        qivEnterState("Waiting", nullptr, corvetteWaitingWatch<C>);
    }
}

void fightersInit()
{
    hiddenTeamInit();
}

// Watches with a template argument need one entry for each value in use: two for
// defendMothershipWatch, three for each corvette watch. A watch for a new state must be added as
// well.
const AitWatchFn raiderWatches[] = {
    fightersWatch,
    defendMothershipWatch<ATTACKING_FIGHTERS>,
    defendMothershipWatch<ATTACKING_CAPITALS>,
    fightersAssaultWatch,
    fightersTimerWatch,
    fightersDefendWatch,
    harassWatch,
    neverLandWatch,
    prowlingWatch,
    defendSelfWatch,
    assaultEnemyWatch,
    corvetteWatch<STD1>,
    corvetteWatch<STD2>,
    corvetteWatch<MISSILE>,
    corvetteAssaultWatch<STD1>,
    corvetteAssaultWatch<STD2>,
    corvetteAssaultWatch<MISSILE>,
    corvetteTimerWatch<STD1>,
    corvetteTimerWatch<STD2>,
    corvetteTimerWatch<MISSILE>,
    corvetteWaitingWatch<STD1>,
    corvetteWaitingWatch<STD2>,
    corvetteWaitingWatch<MISSILE>,
    corvetteDefendWatch<STD1>,
    corvetteDefendWatch<STD2>,
    corvetteDefendWatch<MISSILE>,
};

} // namespace

// corvetteWatch counts StdCorvette1 and MissileCorvette1 by these names, so a renamed row must be
// changed there too.
const Mission04Machine mission04RaiderMachines[] = {
    {"RaiderFighters", fightersInit, fightersWatch},
    {"RaiderHarrassFighters", harassInit, harassWatch},
    {"StdCorvette1", corvetteInit<STD1>, corvetteWatch<STD1>},
    {"StdCorvette2", corvetteInit<STD2>, corvetteWatch<STD2>},
    {"MissileCorvette1", corvetteInit<MISSILE>, corvetteWatch<MISSILE>},
};
const int32_t mission04RaiderMachineCount = int32_t(sizeof mission04RaiderMachines / sizeof mission04RaiderMachines[0]);

// Hands out the static array itself, which the caller must not free; count is written untested and
// must point to an integer.
const AitWatchFn* mission04RaiderWatches(int32_t* count)
{
    *count = int32_t(sizeof raiderWatches / sizeof raiderWatches[0]);
    return raiderWatches;
}
