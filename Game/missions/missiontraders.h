// The traders' answer to a player who fires on them, as the missions they
// visit play it: fleet intelligence's three warnings, from the first
// ("TradersFirstWarning") through twelve seconds to cease fire
// ("FICeaseFire") to the last ("TradersTellPlayer"), after which the traders
// strike at the fleet by the player's mothership.  The variables between the
// two machines: "G_PlayerHasAttackedTraders" (the traders see an attack),
// "G_TradersObliteratePlayer" (the warnings have run out).
#pragma once

#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivvars.h"

// --- fleet intelligence's warnings --------------------------------------------
//
// EnterIdle takes fleet intelligence back to its hub: after the cease-fire
// when the player stopped firing in time.  The warnings' watches go into the
// mission's watch table.

void missionTradersWarningInit();
void missionTradersCeaseFireInit();
void missionTradersFinalWarningInit();
// The traders strike back; fleet intelligence stays in this state for good.
void missionTradersFinalWarningWatch();

template <QivFn EnterIdle>
void missionTradersCeaseFireWatch()
{
    missionScopeState();
    const char* const withdraw = "G_GivePlayerTimeToWithdrawAttack";
    if (qivVarRead("G_PlayerHasAttackedTraders") == 0 && qivTimerDoneRemove(withdraw) != 0) {
        EnterIdle();
    } else if (qivVarRead("G_PlayerHasAttackedTraders") == 1 && qivTimerDoneRemove(withdraw) != 0) {
        qivEnterState("TradersTellPlayer", missionTradersFinalWarningInit, missionTradersFinalWarningWatch);
    }
}

template <QivFn EnterIdle>
void missionTradersWarningWatch()
{
    missionScopeState();
    if (qivIntelEventEnded() != 0) {
        qivEnterState("FICeaseFire", missionTradersCeaseFireInit, missionTradersCeaseFireWatch<EnterIdle>);
    }
}

// Fleet intelligence's first warning, from its hub.
template <QivFn EnterIdle>
void missionTradersWarn()
{
    qivEnterState("TradersFirstWarning", missionTradersWarningInit, missionTradersWarningWatch<EnterIdle>);
}

// --- the traders' strike ------------------------------------------------------

// The current team attacks the player's ships in "MothershipSphere"
// (gathered in "PlayerFleet"): into "TraderTargets" the destroyers, else the
// frigates, else the mothership, else all of them.
void missionTradersStrike();
// The strike goes on: targets are left and the "Traders" team attacks.
bool missionTradersStriking();

// The traders' states from the attack on: "UnderAttackWatch" while the
// player fires, then either back on their way once nothing attacks them, or
// the strike "TradersObliteratePlayer", which never ends: new targets
// whenever these are gone.  The watches go into the mission's watch table.
struct MissionTradersAttacked {
    QivFn back;        // nothing attacks them any more: the traders' way on
    QivFn strikeBegin; // or null: first in the strike's init
    QivFn strikeWatch; // or null: first in the strike's watch
};

template <const MissionTradersAttacked& T>
void missionTradersStrikeInit()
{
    missionScopeState();
    if (T.strikeBegin != nullptr) {
        T.strikeBegin();
    }
    missionTradersStrike();
}

template <const MissionTradersAttacked& T>
void missionTradersStrikeWatch()
{
    missionScopeState();
    if (T.strikeWatch != nullptr) {
        T.strikeWatch();
    }
    if (!missionTradersStriking()) {
        qivEnterState("TradersObliteratePlayer", missionTradersStrikeInit<T>, missionTradersStrikeWatch<T>);
    }
}

template <const MissionTradersAttacked& T>
void missionTradersUnderAttackWatch()
{
    missionScopeState();
    if (qivVarRead("G_TradersObliteratePlayer") == 1) {
        qivEnterState("TradersObliteratePlayer", missionTradersStrikeInit<T>, missionTradersStrikeWatch<T>);
    } else if (qivAttackersOfCurrentTeam(qivSelectionByName("Null8723487238")) == 0) {
        qivVarRemove("G_PlayerHasAttackedTraders");
        T.back();
    }
}

// The traders have seen the player's attack.
template <const MissionTradersAttacked& T>
void missionTradersAttackSeen()
{
    qivVarDefineWith("G_PlayerHasAttackedTraders", 1);
    qivEnterState("UnderAttackWatch", nullptr, missionTradersUnderAttackWatch<T>);
}
