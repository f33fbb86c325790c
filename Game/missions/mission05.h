// Mission 5 inside: what its files share.  The mission watch and the texts
// (mission05), fleet intelligence (mission05intel), the interceptor wings
// (mission05wings), the frigate teams (mission05frigates), the destroyers,
// support frigate and carrier (mission05capital), and the collectors,
// probes, defenders and kamikaze wings (mission05small), on the rules of
// target choice that all team machines share (mission05rules).
#pragma once
#include <cstdint>

#include "ai/aiteam.h"
#include "script/qiv.h"

struct SelectionBuffer;

// A machine by the name it is started under, with its functions.
struct Mission05Machine {
    const char* name;
    QivFn init;
    QivFn watch;
};

// One filter of a target choice: a ship type or class from a source selection.
struct Mission05Filter {
    bool byType; // qivSelectType, else qivSelectClass
    const char* name;
    const char* source;
};
// Fills the target selection from the first filter that yields a ship, or
// adds the whole last source; the current team attacks what it holds.
// False when nothing was found (the caller enters its fallback state).
bool mission05TargetChoice(const char* target, const Mission05Filter* filters, int32_t count, const char* last);
template <int32_t N>
bool mission05TargetChoice(const char* target, const Mission05Filter (&filters)[N], const char* last)
{
    return mission05TargetChoice(target, filters, N, last);
}
// The player's salvage corvettes within 15000 of the current team.
bool mission05SalvageSearch(const char* look, const char* found);
// The team's attack on its target selection is still running.
bool mission05AttackRunning(const char* targets, const char* team);
// The act-3 advance: the motherships in the mothership's volume into
// "Mothership", attacked by the current team.
void mission05Act3Advance(const char* found);
// The attackers of the current team without its motherships: ships remain.
bool mission05AttackedByMoreThanMotherships(const char* attackers);
// Enemy frigates among the team's attackers are reported by the team's
// number; only that team clears the report, once nothing attacks it.
void mission05ReportFrigateAttack(const char* attackers, const char* frigates, const char* scratch, const char* report,
                                  int32_t number);
// An empty team that does not wait yet enters "AllDeadWaitForShips" with the
// watch; true when it did.  The watch asks whether ships have come (the wait
// then ends).
bool mission05WaitWhenEmpty(QivFn watch);
bool mission05ShipsArrived();
// The fleet-intelligence wait, kept as the team variable "IntelEvent".

// The machines of each file, in the order the init starts them, and their
// watches for the saved game.
extern const Mission05Machine mission05IntelMachine;
extern const Mission05Machine mission05CollectorMachine;
extern const Mission05Machine mission05WingMachine;
extern const Mission05Machine mission05FrigateMachine;
extern const Mission05Machine mission05DestroyerMachine;
extern const Mission05Machine mission05SupportMachine;
extern const Mission05Machine mission05ProbeMachine;
extern const Mission05Machine mission05DefenderMachine;
extern const Mission05Machine mission05CarrierMachine;
extern const Mission05Machine mission05KamikazeMachines[2];
const AitWatchFn* mission05IntelWatches(int32_t* count);
const AitWatchFn* mission05WingWatches(int32_t* count);
const AitWatchFn* mission05FrigateWatches(int32_t* count);
const AitWatchFn* mission05CapitalWatches(int32_t* count);
const AitWatchFn* mission05SmallWatches(int32_t* count);
