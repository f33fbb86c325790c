// Mission 7's script: the fleet harvests a resource-rich nebula until a
// strange mothership arrives and attacks it with swarms, while the
// hyperspace module charges.  The mission init starts the teams' machines;
// the mission watch keeps account of the resources taken, lowers the
// sensors' static as they run out, and opens technologies.
#include <cstdint>

#include "missions/mission07.h"
#include "missions/missions.h"
#include "missions/missionwatches.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivvars.h"

namespace {

// Starts the machines of the nebula's teams and then, on each run of the watch, turns the
// resources left in the world into a level of sensor static and opens technologies. The figures
// stored by the init are the base for this: WorldStartRUs stays as the full amount, while
// PreviousWorldRUs moves along with every run. The other files of the mission get their texts,
// team machines and static level through the functions at the end.
const char* const SCRIPT_NAME = "Mission07";
constexpr int32_t FULL_STATIC = 160;

// The position in this table is the number mission07Text takes: 0 is the harvest objective, 3 the
// hyperdrive message and 6 the nebula's name. A text put in the middle would shift those after it,
// so new ones belong at the end.
const MissionText texts[] = {
    {"Harvest the nebula's resources", "Recolter les ressources de la nebuleuse", "Die Rohstoffe des Nebels abbauen",
     "Recolectar los recursos de la nebulosa", "Raccogliere le risorse della nebulosa"},
    {"Defend the fleet", "Defendre la flotte", "Die Flotte verteidigen", "Defender la flota", "Difendere la flotta"},
    {"          Hyperspace", "         Hyperespace", "           Hyperraum", "         Hiperespacio",
     "           Iperspazio"},
    {"Coordinates are set. Engage the hyperdrive.", "Coordonnees fixees. Activez l'hyperpropulsion.",
     "Koordinaten gesetzt. Hyperantrieb aktivieren.", "Coordenadas fijadas. Activad el hiperimpulsor.",
     "Coordinate impostate. Attivare l'iperguida."},
    {"Protect the Resource Collectors", "Proteger les collecteurs de ressources", "Die Rohstoffsammler schuetzen",
     "Proteger los recolectores", "Proteggere i raccoglitori"},
    {"Enemy forces are closing on the Resource Collectors. Assign combat ships to protect them.",
     "L'ennemi se concentre sur les collecteurs. Affectez des vaisseaux de combat a leur protection.",
     "Der Feind sammelt sich an den Rohstoffsammlern. Teilt Kampfschiffe zu ihrem Schutz ein.",
     "El enemigo se concentra en los recolectores. Asignad naves de combate para protegerlos.",
     "Il nemico si concentra sui raccoglitori. Assegnate navi da combattimento a proteggerli."},
    {"The Mirel Nebula", "La nebuleuse de Mirel", "Der Mirel-Nebel", "La nebulosa de Mirel", "La nebulosa di Mirel"},
};
const MissionText saveTitle = {"07 - The Mirel Nebula", "07 - La nebuleuse de Mirel", "07 - Der Mirel-Nebel",
                               "07 - La nebulosa de Mirel", "07 - La nebulosa di Mirel"};

// The teams the init starts, in its order.
struct Start {
    const char* team;
    const Mission07Machine* machine;
};
// Three like groups, each of two pods and three swarms, share two machines between them, with the
// mothership before and the events machine on Dummy1 after. A machine is thus run by several teams
// and must not assume it has only one.
const Start starts[] = {
    {"P2Mothership", &mission07Mothership},
    {"FuelPod1WAVE1", &mission07PreAttackPod},
    {"FuelPod1WAVE2", &mission07PreAttackPod},
    {"Swarmer1WAVE1", &mission07PreAttackSwarm},
    {"Swarmer1WAVE2A", &mission07PreAttackSwarm},
    {"Swarmer1WAVE2B", &mission07PreAttackSwarm},
    {"FuelPod2WAVE1", &mission07PreAttackPod},
    {"FuelPod2WAVE2", &mission07PreAttackPod},
    {"Swarmer2WAVE1", &mission07PreAttackSwarm},
    {"Swarmer2WAVE2A", &mission07PreAttackSwarm},
    {"Swarmer2WAVE2B", &mission07PreAttackSwarm},
    {"FuelPod3WAVE1", &mission07PreAttackPod},
    {"FuelPod3WAVE2", &mission07PreAttackPod},
    {"Swarmer3WAVE1", &mission07PreAttackSwarm},
    {"Swarmer3WAVE2A", &mission07PreAttackSwarm},
    {"Swarmer3WAVE2B", &mission07PreAttackSwarm},
    {"Dummy1", &mission07Events},
};

void watchResources()
{
    qivVarWrite("CurrentRUs", qivUniverseRUsLeft());
    const int32_t current = qivVarRead("CurrentRUs");
    qivVarWrite("G_HarvestedRUs", qivVarRead("HarvestedRUs") + (qivVarRead("PreviousWorldRUs") - current));
    // Moved up only after the difference above has been taken; done earlier, the difference would
    // be 0 on every run.
    qivVarWrite("PreviousWorldRUs", current);
    qivSensorsStatic(mission07StaticLevel(current, qivVarRead("WorldStartRUs")));
}

void watchTechnology()
{
    // Either of two drives, this one or MassDrive1Kt below, opens Chassis2. Both steps may fire,
    // and the second then allows the same research again.
    if (missionOnce(31, [] { return qivTechOwned("MassDrive10Kt") != 0; })) {
        qivTechAllowResearch("Chassis2");
    }
    // SetMediumGuns marks the research as opened, so the step also holds off if the variable has
    // already been set.
    if (missionOnce(32, [] { return qivTechOwned("Chassis2") != 0 && qivVarRead("SetMediumGuns") == 0; })) {
        qivTechAllowResearch("MediumGuns");
        qivVarDefineWith("SetMediumGuns", 1);
    }
    if (missionOnce(33, [] { return qivTechOwned("MassDrive1Kt") != 0; })) {
        qivTechAllowResearch("Chassis2");
    }
    // Only a player without this drive gets the timer, and the drive is opened 15 to 25 later.
    if (missionOnce(34, [] { return qivTechOwned("MassDrive1Mt") == 0; })) {
        qivTimerAddAndRun("Tech1Mt", qivRandomRange(15, 25));
    }
    // Needs no once-number, because the finished timer is removed by the test itself. The speech
    // is the same one mission 6 uses for its capital ship drive line.
    if (qivTimerDoneRemove("Tech1Mt")) {
        qivSpeechEvent(0x10001213u, 0);
        qivTechAllowResearch("MassDrive1Mt");
    }
}

} // namespace

int32_t mission07StaticLevel(int32_t left, int32_t atStart)
{
    // Guards the division: a world that started with no resources gets no static.
    if (atStart <= 0) {
        return 0;
    }
    // Scales the share left to 0 to 160, rounding down: 5000 left of 20000 gives 5000 * 160 /
    // 20000 = 40. The product is taken in 64 bits, since in 32 it would overflow from 13421773
    // resources on.
    return int32_t(int64_t(left) * FULL_STATIC / atStart);
}

const char* mission07Text(int32_t text)
{
    // A number outside the table, negative ones included, gives an empty text, so callers never
    // get a null pointer from here.
    if (text < 0 || text >= int32_t(sizeof texts / sizeof texts[0])) {
        return "";
    }
    return missionText(texts[text]);
}

void mission07StartOn(const char* team, const Mission07Machine& machine)
{
    AITeam* found = qivTeamByName(team);
    // A team that is not found is passed over, and the init goes on with the next one in its list.
    if (found != nullptr) {
        qivStartTeamMachine(machine.name, machine.init, machine.watch, found);
    }
}

// Takes whatever team is current at the call, so it belongs in code that runs for a team.
void mission07StartOnCurrent(const Mission07Machine& machine)
{
    qivStartTeamMachine(machine.name, machine.init, machine.watch, qivCurrentTeam);
}

void mission07Init()
{
    missionScopeMission(SCRIPT_NAME);
    for (const Start& start : starts) {
        mission07StartOn(start.team, *start.machine);
    }
    // Stored before the first run of the watch, which divides by WorldStartRUs and compares with
    // PreviousWorldRUs.
    qivVarDefineWith("WorldStartRUs", qivUniverseRUsLeft());
    qivVarDefineWith("PreviousWorldRUs", qivUniverseRUsLeft());
    qivVarDefineWith("CurrentRUs", qivUniverseRUsLeft());
    qivVarDefineWith("G_HarvestedRUs", 0);
    // The same level mission07StaticLevel gives while nothing has been taken, so the static does
    // not jump when the watch takes over.
    qivSensorsStatic(FULL_STATIC);
    qivAutosave(7, missionText(saveTitle));
}

void mission07Watch()
{
    // The scope comes first, as both steps below read and write script variables.
    missionScopeMission(SCRIPT_NAME);
    watchResources();
    watchTechnology();
}

const AitWatchFn* mission07WatchTable(int32_t* count)
{
    // Joined once, on the first call, and kept from then on; the caller gets a pointer into it and
    // must not free it.
    static const std::vector<AitWatchFn> table =
        missionWatchesJoined({mission07EventWatches, mission07MothershipWatches, mission07SwarmWatches});
    *count = int32_t(table.size());
    return table.data();
}
