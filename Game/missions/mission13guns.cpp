// Mission 13's defector, relay and gun emplacements.  The defector leaves at
// once, comes back by hyperspace at its point and leaves for good when told;
// the relay "JunkyardHQ" stands by to be docked with; the large and the
// small guns fire at the player's ships within their reach, the two
// families taking turns in looking for targets ("G_GunTimer"), and the first
// gun to open fire raises "G_AutoGuns".
#include "missions/mission13.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivgame.h"
#include "script/qivquery.h"
#include "script/qivvars.h"

namespace {

constexpr uint32_t DEFECTOR_FLAGS[] = {128, 256};
constexpr uint32_t RELAY_FLAG = 8192;
constexpr uint32_t EMPLACEMENT_FLAG = 4096;
constexpr float GUN_REACH = 9000.0f;
constexpr int32_t DAMAGED_PERCENT = 99;

// --- Defector ------------------------------------------------------------------------

void defectorWaitingWatch()
{
    missionScopeState();
    if (missionOnce(13, [] { return qivTeamGotMessage("GetGoneYou") != 0; })) {
        qivEnterState(
            "Leaving",
            [] {
                missionScopeState();
                qivTeamHyperspaceOut();
            },
            nullptr);
    }
}

void preWaitWatch()
{
    missionScopeState();
    qivEnterState(
        "Waiting",
        [] {
            missionScopeState();
            qivTeamHyperspaceIn(qivPointByName("DefectorPoint"));
        },
        defectorWaitingWatch);
}

void defectorInit()
{
    missionScopeMachine();
    for (uint32_t flag : DEFECTOR_FLAGS) {
        qivTeamFlagsOn(flag);
    }
    qivTeamHyperspaceOut();
    qivShipsMarkFriendly(missionOwnShips());
    qivEnterState("PreWait", nullptr, preWaitWatch);
}

// --- JydHq and Prox ------------------------------------------------------------------

void relayInit()
{
    missionScopeMachine();
    qivTeamFlagsOn(RELAY_FLAG);
    qivShipsMarkFriendly(missionOwnShips());
    qivEnterState("Waiting", nullptr, nullptr);
}

void proxInit()
{
    missionScopeMachine();
    qivTeamFlagsOn(EMPLACEMENT_FLAG);
    qivEnterState("Wait", nullptr, nullptr);
}

// --- LGuns and SGuns ------------------------------------------------------------------

struct GunFamily {
    int32_t turn; // the value of "G_GunTimer" while the family looks for targets
    const char* near;
    int32_t (*filter)(SelectionBuffer* target, SelectionBuffer* source);
    const char* filtered;
    const char* damaged;
    int32_t deadFlag, firstAttackFlag;
};

const GunFamily families[2] = {
    {0, "NearGuns", qivSelectCapital, "CapsNearGuns", "InjuredNearGuns", 16, 17},
    {1, "sNearGuns", qivSelectNonCapital, "sStrikeNearGuns", "sInjuredNearGuns", 18, 19},
};

template <int32_t F>
void gunWaitingWatch();
template <int32_t F>
void gunAttackWatch();

// The enemies within reach and the family's choices among them.
template <int32_t F>
SelectionBuffer* targetsFound()
{
    const GunFamily& family = families[F];
    SelectionBuffer* near = qivSelectionByName(family.near);
    qivEnemiesNearTeam(near, GUN_REACH);
    family.filter(qivSelectionByName(family.filtered), near);
    qivSelectDamaged(qivSelectionByName(family.damaged), near, DAMAGED_PERCENT);
    return near;
}

template <int32_t F>
void enterGunWaiting()
{
    qivEnterState("Waiting", nullptr, gunWaitingWatch<F>);
}

// The family's class first, then the damaged, then anything within reach;
// with nothing there the gun waits again.
template <int32_t F>
void gunAttackInit()
{
    missionScopeState();
    const GunFamily& family = families[F];
    SelectionBuffer* near = targetsFound<F>();
    SelectionBuffer* const choices[] = {qivSelectionByName(family.filtered), qivSelectionByName(family.damaged), near};
    missionAttackFirst(choices);
    if (!mission13Holds(near)) {
        enterGunWaiting<F>();
    }
}

template <int32_t F>
void enterGunAttack()
{
    qivEnterState("Attack", gunAttackInit<F>, gunAttackWatch<F>);
}

template <int32_t F>
void gunWaitingWatch()
{
    missionScopeState();
    if (qivVarRead("G_GunTimer") == families[F].turn &&
        qivEnemiesNearTeam(qivSelectionByName(families[F].near), GUN_REACH) >= 1) {
        enterGunAttack<F>();
    }
}

// Once attacking, the gun chooses its target anew on every tick.
template <int32_t F>
void gunAttackWatch()
{
    missionScopeState();
    if (missionOnce(families[F].firstAttackFlag, [] { return qivVarRead("G_AutoGuns") != 1; })) {
        qivVarDefineWith("G_AutoGuns", 1);
    }
    if (!mission13Holds(targetsFound<F>())) {
        enterGunWaiting<F>();
    } else {
        enterGunAttack<F>();
    }
}

template <int32_t F>
void gunWatch()
{
    missionScopeMachine();
    if (missionOnce(families[F].deadFlag, [] { return qivTeamShipCount() < 1; })) {
        qivEnterState("Dead", nullptr, nullptr);
    }
}

template <int32_t F>
void gunInit()
{
    missionScopeMachine();
    qivTeamFlagsOn(EMPLACEMENT_FLAG);
    enterGunWaiting<F>();
}

const AitWatchFn gunWatches[] = {
    preWaitWatch,      defectorWaitingWatch, gunWatch<0>,        gunWaitingWatch<0>,
    gunAttackWatch<0>, gunWatch<1>,          gunWaitingWatch<1>, gunAttackWatch<1>,
};

} // namespace

const Mission13Machine mission13Defector = {"Defector", defectorInit, nullptr};
const Mission13Machine mission13JydHq = {"JydHq", relayInit, nullptr};
const Mission13Machine mission13Prox = {"Prox", proxInit, nullptr};
const Mission13Machine mission13LGuns = {"LGuns", gunInit<0>, gunWatch<0>};
const Mission13Machine mission13SGuns = {"SGuns", gunInit<1>, gunWatch<1>};

const AitWatchFn* mission13GunWatches(int32_t* count)
{
    *count = int32_t(sizeof gunWatches / sizeof gunWatches[0]);
    return gunWatches;
}
