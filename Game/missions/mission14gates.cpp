// Mission 14's gate waves coming in: the names of each gate's teams, waves
// and selections; the player's threat measured in a gate's box; and the
// first states of the gate teams, which wait out of the level until their
// wave is sent and then come through the gate.
#include "missions/mission14.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivgame.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

// The total has to exceed the limit, not just reach it. Four frigates weigh 4 * 612 = 2448 and
// send nothing; a fifth makes 3060 and brings wave 1.
constexpr int32_t WAVE1_THREAT = 2800;
constexpr int32_t WAVE2_THREAT = 4800;
constexpr int32_t DAMAGED_GATE = 39000;
constexpr int32_t ARRIVAL_SECONDS = 17;
// IF ONCE flags of the waiting teams: five for each gate in table order.
constexpr int32_t OUT_FLAGS = 8;

// Index i means the same class here, in WEIGHTS and in a wave's classSelections, so the three have
// to be reordered together.
const char* const CLASSES[6] = {"CLASS_Fighter",   "CLASS_Corvette", "CLASS_Frigate",
                                "CLASS_Destroyer", "CLASS_Carrier",  "CLASS_HeavyCruiser"};
constexpr int32_t WEIGHTS[6] = {62, 222, 612, 1425, 2000, 3700};

} // namespace

// The arguments are turned into text and joined, so they must be bare digits: MISSION14_WAVE(2, 1)
// gives "G2Wave1Found" and "G_TOTALWave1Gate2BoxFound". The strings fill Mission14Wave by
// position; two swapped ones would still compile and mix up the variables.
#define MISSION14_WAVE(G, W)                                                                                        \
    {                                                                                                               \
        "G" #G "Wave" #W "Found",                                                                                   \
            {"G" #G "Wave" #W "FighterFound", "G" #G "Wave" #W "CorvetteFound", "G" #G "Wave" #W "FrigateFound",    \
             "G" #G "Wave" #W "DestroyerFound", "G" #G "Wave" #W "CarrierFound", "G" #G "Wave" #W "CruiserFound"},  \
            "G_TOTALWave" #W "Gate" #G "BoxFound", "G" #G "Wave" #W "GateFound",                                    \
            "G_Gate" #G "Wave" #W "AttackGate" #G "Box", "G_Gate" #G "Wave" #W "AttackGateSphere",                  \
            "G_SHIPSG" #G "Wave" #W "GateFound", "G_SHIPSG" #G "Wave" #W "Found"                                   \
    }
// POINT is passed whole because its spelling differs between gates (GATE2, but Gate1). Teams,
// targets and paths share the order of the role enum.
#define MISSION14_GATE(G, POINT)                                                                                    \
    {                                                                                                               \
        POINT, "G_GATE" #G, "Gate" #G "Box", "Gate" #G "NearbySphere",                                              \
            {"G" #G "HC", "G" #G "Int", "G" #G "Bomber", "G" #G "SF", "G" #G "Des", "G" #G "MDes"},                 \
            {"G_Gate" #G "Wave1LaunchNow", "G_Gate" #G "Wave2LaunchNow"},                                           \
            {"G_Gate" #G "Wave1NowInLevel", "G_Gate" #G "Wave2NowInLevel"},                                         \
            {MISSION14_WAVE(G, 1), MISSION14_WAVE(G, 2)},                                                           \
            {"Gate" #G "Wave1HCTargets", "Gate" #G "Wave1IntTargets", "Gate" #G "Wave1BomTargets", nullptr,         \
             "Gate" #G "Wave2DesTargets", "Gate" #G "Wave2MDesTargets"},                                            \
            {"G" #G "HCPath", "G" #G "IntPath", "G" #G "BomberPath", "G" #G "SFPath", "G" #G "DesPath",             \
             "G" #G "MDesPath"},                                                                                    \
    }

// The place in this table, not the gate's number, picks the IF ONCE flags: gate 2 at index 0 takes
// 8 to 12, gate 3 at index 2 takes 18 to 22. The fight's flags begin at 23, so a fourth gate would
// run into them.
const Mission14Gate mission14Gates[MISSION14_GATES] = {
    MISSION14_GATE(2, "GATE2"),
    MISSION14_GATE(1, "Gate1"),
    MISSION14_GATE(3, "Gate3"),
};

#undef MISSION14_GATE
#undef MISSION14_WAVE

int32_t mission14GateRole(const Mission14Gate& gate)
{
    for (int32_t role = 0; role < 6; ++role) {
        if (missionIsTeam(gate.teams[role])) {
            return role;
        }
    }
    return -1;
}

int32_t mission14RoleWave(int32_t role)
{
    // Roles 4 and 5 give 1 and the others 0. So does -1, which callers have to rule out first.
    return role >= MISSION14_DES ? 1 : 0;
}

// Sorts the ships found in the box by class and adds up their weights: two corvettes and a
// destroyer give 2 * 222 + 1425 = 1869. A ship outside the six classes adds nothing.
void mission14MeasureGate(const Mission14Gate& gate, int32_t wave)
{
    const Mission14Wave& names = gate.waves[wave];
    SelectionBuffer* box = qivSelectionByName(names.boxSelection);
    qivEnemiesInVolume(qivVolumeByName(gate.box), box);
    int32_t total = 0;
    for (int32_t i = 0; i < 6; ++i) {
        SelectionBuffer* kind = qivSelectionByName(names.classSelections[i]);
        qivSelectClass(kind, box, CLASSES[i]);
        total += qivSelectionCount(kind) * WEIGHTS[i];
    }
    qivVarWrite(names.threat, total);
}

namespace {

const Mission14Gate* ownGate()
{
    for (const Mission14Gate& gate : mission14Gates) {
        if (mission14GateRole(gate) >= 0) {
            return &gate;
        }
    }
    return nullptr;
}

bool waveSpent(const Mission14Gate& gate)
{
    // The support frigates are left out: they may live on while wave 1 counts as spent.
    return missionTeamShips(gate.teams[MISSION14_HC]) == 0 && missionTeamShips(gate.teams[MISSION14_INT]) == 0 &&
           missionTeamShips(gate.teams[MISSION14_BOMBER]) == 0;
}

void inInit();
void inWatch();

// The gate's waves: wave 1 comes for a strong player at the box or a
// damaged gate, wave 2 for a stronger player or once wave 1 is spent.
void outWatch()
{
    missionScopeState();
    for (int32_t g = 0; g < MISSION14_GATES; ++g) {
        const Mission14Gate& gate = mission14Gates[g];
        const int32_t flags = OUT_FLAGS + 5 * g;
        const int32_t role = mission14GateRole(gate);
        // One team measures for its whole wave, HC for wave 1 and Des for wave 2, and just while
        // it waits in this state.
        if (role == MISSION14_HC) {
            if (missionOnce(flags, [] { return true; })) {
                qivVarDefineWith(gate.waves[0].threat, 0);
            }
            mission14MeasureGate(gate, 0);
            if (missionOnce(flags + 1, [&] {
                    return qivVarRead(gate.waves[0].threat) > WAVE1_THREAT || qivVarRead(gate.variable) < DAMAGED_GATE;
                })) {
                qivVarDefineWith(gate.launch[0], 1);
                qivTimerAddAndRun("G_PlayHyperspaceGateEvent", 1);
            }
        }
        if (role == MISSION14_DES) {
            if (missionOnce(flags + 2, [] { return true; })) {
                qivVarDefineWith(gate.waves[1].threat, 0);
            }
            mission14MeasureGate(gate, 1);
            // A heavy cruiser and a destroyer, 3700 + 1425 = 5125, send wave 2 whether or not wave
            // 1 has come.
            if (missionOnce(flags + 3, [&] { return qivVarRead(gate.waves[1].threat) > WAVE2_THREAT; })) {
                qivVarDefineWith(gate.launch[1], 1);
            }
        }
        // Has no role test, so a waiting team of one gate can send wave 2 of another. The arrival
        // timer has to be done as well as the launch set, so that wave 1 is not judged while still
        // on its way in.
        if (missionOnce(flags + 4, [&] {
                return qivVarRead(gate.launch[0]) != 0 && qivTimerDone(gate.arrival[0]) != 0 &&
                       (waveSpent(gate) || qivVarRead(gate.waves[1].threat) > WAVE2_THREAT);
            })) {
            qivVarDefineWith(gate.launch[1], 1);
        }
        // A team that has just set its own launch above leaves in the same tick. The return keeps
        // the loop from going on for a state the team has left.
        if (role >= 0 && qivVarRead(gate.launch[mission14RoleWave(role)]) == 1) {
            qivEnterState("HyperspaceIn", inInit, inWatch);
            return;
        }
    }
}

// Through a standing gate; a destroyed one keeps the team out for good.
void inInit()
{
    missionScopeState();
    const Mission14Gate* gate = ownGate();
    // Tested before the timer, so a lost gate neither moves the ships nor starts the arrival.
    if (gate == nullptr || qivVarRead(gate->variable) <= 0) {
        return;
    }
    const int32_t role = mission14GateRole(*gate);
    // One timer serves the whole wave, so one team of each wave starts it; if all did, each would
    // set it going again.
    if (role == MISSION14_HC) {
        qivTimerAddAndRun(gate->arrival[0], ARRIVAL_SECONDS);
    } else if (role == MISSION14_DES) {
        qivTimerAddAndRun(gate->arrival[1], ARRIVAL_SECONDS);
    }
    qivShipsGateOut(missionOwnShips(), qivPointByName(gate->point));
}

void inWatch()
{
    missionScopeState();
    if (missionOwnCount() == 0) {
        mission14NullEnter();
        return;
    }
    const Mission14Gate* gate = ownGate();
    // The timer is tested but not removed, because the other teams of the wave and outWatch read
    // it too. A gate that is not null means the role is 0 or more, so it can pick the wave.
    if (gate != nullptr && qivTimerDone(gate->arrival[mission14RoleWave(mission14GateRole(*gate))]) != 0) {
        mission14GateDecideEnter();
    }
}

void outInit()
{
    missionScopeState();
    qivShipsHide(missionOwnShips());
    qivTeamHyperspaceOut();
}

void gateInit()
{
    missionScopeMachine();
    // The machine has no watch of its own; from here on the states carry the team through waiting,
    // arrival and fight.
    qivEnterState("HyperspaceOut", outInit, outWatch);
}

// A state watch added to this file has to be listed here too, as this is what the joined table for
// the saved game takes from it.
const AitWatchFn gateWatches[] = {outWatch, inWatch};

} // namespace

const Mission14Machine mission14GateMachine = {"HyperspaceGateTeam", gateInit, nullptr};

const AitWatchFn* mission14GateWatches(int32_t* count)
{
    *count = int32_t(sizeof gateWatches / sizeof gateWatches[0]);
    return gateWatches;
}
