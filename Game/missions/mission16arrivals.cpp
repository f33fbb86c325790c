// Mission 16's teams that join the fight later.  "AssaultStart" holds them
// until they are called: the battle groups and the defectors wait outside
// the level, the strike craft docked in their carrier.  A battle group
// comes back where it left when the flagship releases it and reports in
// position until it is sent to attack; the defectors come in marked
// friendly when the scene machine calls them, two of their groups changing
// sides and two fighting on the player's side under "ShadowPlayer"; strike
// craft launch on their carrier's order.
#include <initializer_list>
#include <vector>

#include "ai/aiteam.h"
#include "missions/mission16.h"
#include "missions/missions.h"
#include "orders/sellist.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivgame.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"
#include "universe/univ.h"
#include "universe/univcaps.h"

namespace {

// The two defector teams that fight on the player's side: friendly to all,
// and shown as allied ships.
constexpr uint32_t DEFECTOR_FRIENDLY = 0x100;
constexpr uint32_t DEFECTOR_ALLIED = 0x2000;
constexpr float FIGHT_NEAR = 20000.0f;

// --- AssaultStart ------------------------------------------------------------------

void dockWatch();
void chooseTaskWatch();
void delayWatch();
void hyperspaceOutWatch();
void hyperspaceInWatch();
void defectorInWatch();
void giveOverWatch();

void dockInit()
{
    missionScopeState();
    for (const char* team :
         {"EliteHarrassBombers", "EliteHarrassCorvettes", "ABReinforce1", "ABReinforce2", "HCReinforce1"}) {
        if (mission16Is(team)) {
            mission16DoubleStrength();
            qivTeamDockInstantly(qivTeamByName("EliteHarrassCarrier"));
            return;
        }
    }
}

void dockWatch()
{
    missionScopeState();
    if (qivTeamGotMessage("Launch") != 0) {
        qivTeamLaunch();
        qivEnterState("ChooseTask", nullptr, chooseTaskWatch);
    }
}

void chooseTaskWatch()
{
    missionScopeState();
    if (qivTeamAllLaunched() != 0) {
        mission16StartOnCurrent(mission16StrikeCraftAssault);
    }
}

void delayInit()
{
    missionScopeState();
    qivTimerAddAndRun("DelayStart", 2);
}

void hyperspaceOutInit()
{
    missionScopeState();
    qivTeamFlagsAssign(MISSION16_OUTSIDE_FLAGS);
    qivTeamHyperspaceOut();
}

void enterHyperspaceOut()
{
    qivEnterState("HyperspaceOut", hyperspaceOutInit, hyperspaceOutWatch);
}

void delayWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("DelayStart") != 0) {
        enterHyperspaceOut();
    }
}

void hyperspaceInInit()
{
    missionScopeState();
    qivTeamHyperspaceIn(qivCurrentTeamCentre());
}

// Where each defector team comes in, and whether it is one of the two
// groups handed over (they change sides at the latest 60 s after the call).
struct Defector {
    const char* team;
    const char* point;
    bool handedOver;
};

const Defector defectorRows[] = {
    {"DefectorMissileDestroyers", "DefectorCarrierIn", true},
    {"DefectorDestroyer", "DefectorDestroyerIn", false},
    {"DefectorFrigates", "DefectorFrigatesIn", true},
    {"DefectorIonFrigs", "DefectorIonFrigsIn", false},
};

void defectorInInit()
{
    missionScopeState();
    qivShipsMarkFriendly(missionOwnShips());
    for (const Defector& row : defectorRows) {
        if (!mission16Is(row.team)) {
            continue;
        }
        if (!row.handedOver) {
            qivTeamFlagsOn(DEFECTOR_FRIENDLY);
            qivTeamFlagsOn(DEFECTOR_ALLIED);
            mission16DoubleStrength();
        }
        qivTeamHyperspaceIn(qivPointByName(row.point));
        if (row.handedOver) {
            qivTimerAddAndRun("Overkill", 60);
        }
        return;
    }
}

void hyperspaceOutWatch()
{
    missionScopeState();
    if (qivTeamGotMessage("ReleaseBattleGroup1") != 0 && mission16InGroup(mission16BattleGroup1)) {
        qivEnterState("HyperspaceIn", hyperspaceInInit, hyperspaceInWatch);
    } else if (qivTeamGotMessage("ReleaseBattleGroup2") != 0 && mission16InGroup(mission16BattleGroup2)) {
        qivEnterState("HyperspaceIn", hyperspaceInInit, hyperspaceInWatch);
    } else if (qivTeamGotMessage("InComesDefector") != 0 && mission16InGroup(mission16Defectors)) {
        qivEnterState("HyperspaceInDefector", defectorInInit, defectorInWatch);
    }
}

void hyperspaceInWatch()
{
    missionScopeState();
    if (mission16BackInLevel()) {
        if (mission16InGroup(mission16BattleGroup1)) {
            mission16Send("ImperialFlagship", "BG1InPosition");
        } else if (mission16InGroup(mission16BattleGroup2)) {
            mission16Send("ImperialFlagship", "BG2InPosition");
        }
    }
    if (qivTeamGotMessage("Attack") != 0) {
        mission16StartOnCurrent(mission16AssaultGeneral);
    }
}

void enterGiveOver()
{
    qivEnterState("SuperOverKillGiveOver", nullptr, giveOverWatch);
}

// The current team's ships become the player's: they leave the computer's
// unit caps and count in the player's, as every ship the player is given.
void teamGiveOver()
{
    const SelectionList* team = qivCurrentTeam != nullptr ? qivCurrentTeam->shipList.list : nullptr;
    std::vector<Ship*> given;
    if (team != nullptr) {
        given.assign(team->ship, team->ship + team->numShips);
    }
    qivTeamSwitchSides();
    PlayerRecord* player = &universe.players[0];
    for (Ship* ship : given) {
        if (ship->owner == player) {
            univCapsShipRemoved(ship, &universe.players[1]);
            univCapsShipAdded(ship, player);
        }
    }
}

// A handed-over group changes sides once its hand-over has been given.
template <int32_t Flag>
bool handOver(const char* given)
{
    if (missionOnce(Flag, [given] { return qivVarRead(given) != 0; })) {
        teamGiveOver();
        enterGiveOver();
        return true;
    }
    return false;
}

void defectorInWatch()
{
    missionScopeState();
    if (mission16BackInLevel()) {
        if (mission16Is("DefectorMissileDestroyers")) {
            if (handOver<17>("G_GiveOverMissile")) {
                return;
            }
        } else if (mission16Is("DefectorFrigates")) {
            if (handOver<18>("G_GiveOverFrigates")) {
                return;
            }
        } else {
            mission16StartOnCurrent(mission16ShadowPlayer);
            return;
        }
    }
    if (qivTimerDoneRemove("Overkill") != 0) {
        enterGiveOver();
    }
}

void giveOverWatch()
{
    missionScopeState();
    if (qivTeamShipCount() > 0) {
        teamGiveOver();
    }
}

void assaultStartInit()
{
    missionScopeMachine();
    SelectionBuffer* temp = qivSelectionByName("Temp");
    if (qivSelectClass(temp, missionOwnShips(), "CLASS_Fighter") > 0 ||
        qivSelectClass(temp, missionOwnShips(), "CLASS_Corvette") > 0) {
        qivEnterState("Dock", dockInit, dockWatch);
    } else if (qivSelectType(temp, missionOwnShips(), "Carrier") > 0) {
        qivEnterState("Delay", delayInit, delayWatch);
    } else {
        enterHyperspaceOut();
    }
}

void assaultStartWatch()
{
    missionScopeMachine();
    mission16StopWhenGone<16>();
}

// --- ShadowPlayer ------------------------------------------------------------------

void attackWatch();
void takeoutOtherWatch();

// The Emperor's capital groups, in the order the defectors look for the
// player's fights with them.
const char* const candidates[] = {
    "AssaultCruiser1",
    "AssaultTeamDestroyer1",
    "AssaultMissileDestroyer1",
    "AssaultMissileDestroyer2",
    "AssaultTeamDestroyer2",
    "AssaultTeamIonCannon",
    "AssaultTeamFrigs",
    "BG1HeavyCruiser",
    "BG1Destroyer1",
    "BG1Destroyer2",
    "BG1Destroyer3",
    "BG1Frigates",
    "BG1IonFrigates",
    "BG2HeavyCruiser",
    "BG2Frigates",
    "BG2IonFrigates",
};

void takeoutOtherInit();

void enterAttack();

void attackInit()
{
    missionScopeState();
    for (const char* candidate : candidates) {
        if (qivVarRead("AttackWithoutPlayer") != 0) {
            break;
        }
        if (qivAttackersOfTeam(qivTeamByName(candidate), qivSelectionByName("MyBuddies")) > 0 &&
            qivTeamNearPoint(qivTeamCentre(candidate), FIGHT_NEAR) != 0) {
            qivTeamAttack(mission16ShipsOf(candidate));
            return;
        }
    }
    if (qivVarRead("AttackWithoutPlayer") == 0) {
        qivVarDefineWith("AttackWithoutPlayer", 1);
        enterAttack();
    } else {
        qivEnterState("TakeoutOtherTargets", takeoutOtherInit, takeoutOtherWatch);
    }
}

void enterAttack()
{
    qivEnterState("Attack", attackInit, attackWatch);
}

void attackWatch()
{
    missionScopeState();
    if (mission16AttackEnded()) {
        qivVarRemove("AttackWithoutPlayer");
        enterAttack();
    }
}

void rearVolumeCheck()
{
    if (qivVarRead("G_DefectorInRearVol") == 0 &&
        qivPointInVolume(qivVolumeByName("RearFleetChecker"), qivCurrentTeamCentre()) != 0) {
        qivVarDefineWith("G_DefectorInRearVol", 1);
    }
}

void takeoutOtherInit()
{
    missionScopeState();
    rearVolumeCheck();
    qivTeamAttack(mission16ShipsOf(mission16HasShips("EliteGuardCarrier") ? "EliteGuardCarrier" : "ImperialFlagship"));
}

void takeoutOtherWatch()
{
    missionScopeState();
    rearVolumeCheck();
    if (mission16AttackEnded()) {
        enterAttack();
    }
}

void shadowNullInit()
{
    missionScopeState();
    if ((mission16Is("DefectorDestroyer") && !mission16HasShips("DefectorIonFrigs")) ||
        (mission16Is("DefectorIonFrigs") && !mission16HasShips("DefectorDestroyer"))) {
        qivVarRemove("G_DefectorInRearVol");
    }
}

void shadowPlayerInit()
{
    missionScopeMachine();
    enterAttack();
}

void shadowPlayerWatch()
{
    missionScopeMachine();
    if (missionOnce(15, [] { return qivTeamShipCount() == 0; })) {
        qivEnterState("NullState", shadowNullInit, nullptr);
    }
}

const AitWatchFn arrivalWatches[] = {
    assaultStartWatch, dockWatch,     chooseTaskWatch,   delayWatch,  hyperspaceOutWatch, hyperspaceInWatch,
    defectorInWatch,   giveOverWatch, shadowPlayerWatch, attackWatch, takeoutOtherWatch,
};

} // namespace

const Mission16Machine mission16AssaultStart = {"AssaultStart", assaultStartInit, assaultStartWatch};
const Mission16Machine mission16ShadowPlayer = {"ShadowPlayer", shadowPlayerInit, shadowPlayerWatch};

const AitWatchFn* mission16ArrivalWatches(int32_t* count)
{
    *count = int32_t(sizeof arrivalWatches / sizeof arrivalWatches[0]);
    return arrivalWatches;
}
