// The alternative mission 5: the fleet near the raiders' base, two raider
// carriers to destroy before either reaches its goal point.  The mission
// init starts the 124 team machines and saves; the mission watch shows the
// location card, opens the way to hyperspace once both carriers are gone,
// opens the technologies and offers ion or plasma weapons after 20 s.
// "MissionFlow" on "DummyTeam" tells the opening with the universe paused,
// calls the raiders in, and then answers the carriers' scene, the first
// fight, a carrier at its goal, the player in the defence range and the
// carriers' end from its hub "Done".
#include <cstdio>

#include "missions/mission05oem.h"
#include "missions/missionbriefing.h"
#include "missions/missions.h"
#include "missions/missionwatch.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivtut.h"
#include "script/qivvars.h"

namespace {

const char* const SCRIPT_NAME = "Mission05_OEM";

constexpr uint32_t SPEECH_PLANETOID = 0x10001329u;
constexpr uint32_t SPEECH_RAIDER_FLEET = 0x1000132Au;
constexpr uint32_t SPEECH_DESTROY_CARRIERS = 0x1000132Bu;
constexpr uint32_t SPEECH_PLASMA = 0x10001207u;
constexpr uint32_t SPEECH_ION = 0x10001206u;
constexpr uint32_t SPEECH_FIGHTERS_LAUNCH = 0x1000132Cu;
constexpr uint32_t SPEECH_YOU_LOSE = 0x1000132Du;
constexpr uint32_t SPEECH_DEFENCE_RANGE = 0x1000132Eu;
constexpr uint32_t SPEECH_ITS_OVER = 0x1000132Fu;
constexpr int32_t SOUND_FOCUS = 262;
constexpr int32_t MUSIC_BATTLE = 12;

// English, French, German, Spanish, Italian: the texts below keep the same order of languages.
const MissionText saveTitle = {"05 - The Raiders' Base", "05 - La base des pillards", "05 - Die Basis der Pluenderer",
                               "05 - La base de los saqueadores", "05 - La base dei predoni"};
const MissionText locationText = {"Deep Space - The Raiders' Base", "Espace lointain - La base des pillards",
                                  "Tiefer Raum - Die Basis der Pluenderer",
                                  "Espacio profundo - La base de los saqueadores",
                                  "Spazio profondo - La base dei predoni"};
const MissionText destroyCarriersText = {"Destroy the Enemy Carriers", "Detruire les transporteurs ennemis",
                                         "Die feindlichen Traegerschiffe zerstoeren",
                                         "Destruir los portanaves enemigos", "Distruggere le portaerei nemiche"};
const MissionText hyperspaceText = {"          Hyperspace", "         Hyperespace", "           Hyperraum",
                                    "         Hiperespacio", "           Iperspazio"};

void objective(const char* name, const MissionText& text)
{
    qivObjectiveAddPrimary(name, missionText(text), missionText(text));
}

// A pointer at the first ship of a team.
void pointAtTeam(const char* pointer, const char* team)
{
    // The selection is shared by all pointers, so it is cleared first; otherwise ships of the team
    // before would still be in it.
    SelectionBuffer* ships = qivSelectionByName("PointerShips");
    qivSelectionClear(ships);
    qivSelectionAdd(ships, qivTeamShipsByName(team));
    qivTutPointShip(pointer, "PointerShips");
}

// The focus is set twice, and fightersLaunchedWatch cancels it twice; keep the two in step.
void focusTwice(const char* team)
{
    qivCameraFocus(qivTeamShipsByName(team));
    qivCameraFocus(qivTeamShipsByName(team));
}

// Does not remove the timer. The one name serves state after state, so a state that waits on it
// has to start it again in its init, as those below do.
bool fuckTimerOut()
{
    return qivTimerDone("FuckTimer") != 0;
}

bool lineEnded()
{
    return qivIntelEventEnded() != 0;
}

void planetoidInit()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_PLANETOID, 0);
    // One second after the speech starts, the next state takes over and waits for the line to end.
    // The raider fleet step follows the same pattern in two states.
    qivTimerAddAndRun("FuckTimer", 1);
}

void doneWatch();
void openSensorsWatch();
void planetoidWatch();
void planetoidPointerWatch();
void raiderFleetWatch();
void raiderFleetPointerWatch();
void destroyBadGuysWatch();
void techAvailableWatch();
void startNisWatch();
void fightersLaunchedWatch();
void youLoseWatch();
void youllGetYoursWatch();
void dontGoThereWatch();
void dontGoHereWatch();
void itsOverWatch();

// For returns from scenes that left the universe running; the ones that paused it, the opening and
// the defence warning, use the entry below.
constexpr QivFn enterDone = missionBriefingHub<nullptr, doneWatch>;
// The opening or the defence warning over: the universe runs again.
constexpr QivFn enterAlmostDone = missionBriefingHubBack<nullptr, doneWatch>;

void openSensorsInit()
{
    missionScopeState();
    // With the 2 seconds of missionFlowInit before it, the first line starts about 4 seconds after
    // the machine.
    qivTimerAddAndRun("FIOpenSensorsTimer", 2);
}

void transInInit()
{
    missionScopeState();
    qivLetterboxIn(90);
    // TransIn needs no watch because its init goes straight on; the letterbox comes in while
    // OpenSensors waits.
    qivEnterState("OpenSensors", openSensorsInit, openSensorsWatch);
}

void openSensorsWatch()
{
    missionScopeState();
    if (missionOnce(3, [] { return qivTimerDone("FIOpenSensorsTimer") != 0; })) {
        qivSensorsOpen(1);
        qivUniversePause();
        qivEnterState("FIPlanetoid", planetoidInit, planetoidWatch);
    }
}

void planetoidWatch()
{
    missionScopeState();
    if (fuckTimerOut()) {
        qivEnterState("FIPlanetoidPointer", nullptr, planetoidPointerWatch);
    }
}

void raiderFleetInit()
{
    missionScopeState();
    qivTutRemoveAllPointers();
    qivSpeechEvent(SPEECH_RAIDER_FLEET, 0);
    qivTimerAddAndRun("FuckTimer", 1);
}

void planetoidPointerWatch()
{
    missionScopeState();
    if (lineEnded()) {
        qivMessageToAll("ComeOnDown");
        qivEnterState("FISkelvarFleet", raiderFleetInit, raiderFleetWatch);
    }
}

void raiderFleetPointerInit()
{
    missionScopeState();
    // Runs one second into the line. These pointers are taken down by raiderFleetPointerWatch when
    // the line ends.
    pointAtTeam("CarrierPOINTER1", "SkelvarCarrier1");
    pointAtTeam("CarrierPOINTER2", "SkelvarCarrier2");
    pointAtTeam("FrigPOINTER1", "SkelvarFrigs1");
    pointAtTeam("FrigPOINTER2", "SkelvarFrigs2");
}

void raiderFleetWatch()
{
    missionScopeState();
    if (fuckTimerOut()) {
        qivEnterState("FISkelvarFleetPointer", raiderFleetPointerInit, raiderFleetPointerWatch);
    }
}

void destroyBadGuysInit()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_DESTROY_CARRIERS, 0);
    // mission05OemWatch sets the objective's state by this name once both carriers are gone, so
    // the two strings must match.
    objective("DestroyEnemyCarriers", destroyCarriersText);
}

void raiderFleetPointerWatch()
{
    missionScopeState();
    if (lineEnded()) {
        qivTutRemoveAllPointers();
        qivEnterState("FIDestroyBadGuys", destroyBadGuysInit, destroyBadGuysWatch);
    }
}

void destroyBadGuysWatch()
{
    missionScopeState();
    if (lineEnded()) {
        qivLetterboxOut(60);
        // The universe has been paused since OpenSensors, so the way back must be the entry that
        // runs it again; enterDone would leave it paused.
        enterAlmostDone();
    }
}

void techAvailableInit()
{
    missionScopeState();
    // mission05OemWatch sets at most one of the two, so the order of the tests decides nothing.
    // The state then lasts a fixed 7 seconds instead of waiting for the line to end.
    if (qivVarRead("G_WeGetPlaz") == 1) {
        qivSpeechEvent(SPEECH_PLASMA, 0);
    } else if (qivVarRead("G_WeGetIonz") == 1) {
        qivSpeechEvent(SPEECH_ION, 0);
    }
    qivTimerAddAndRun("FuckTimer", 7);
}

void techAvailableWatch()
{
    missionScopeState();
    if (fuckTimerOut()) {
        enterDone();
    }
}

void startNisInit()
{
    missionScopeState();
    qivLetterboxIn(60);
    qivTimerAddAndRun("FakeNISTimer", 2);
}

void fightersLaunchedInit()
{
    missionScopeState();
    qivMessageToAll("LaunchMoreFighters");
}

// The carriers' scene: the camera on the first carrier while its fighters
// launch.
void startNisWatch()
{
    missionScopeState();
    if (qivTimerDone("FakeNISTimer") != 0) {
        qivSoundEvent(SOUND_FOCUS);
        focusTwice("SkelvarCarrier1");
        qivMessageToAll("LaunchYourFighters");
        qivSpeechEvent(SPEECH_FIGHTERS_LAUNCH, 0);
        // Restarted before the next state is entered, because fightersLaunchedInit starts no
        // timer: on the old one, already run out, the scene would end at the first tick.
        qivTimerAddAndRun("FakeNISTimer", 15);
        qivEnterState("WaitForFightersLaunched", fightersLaunchedInit, fightersLaunchedWatch);
    }
}

void fightersLaunchedWatch()
{
    missionScopeState();
    if (qivTimerDone("FakeNISTimer") != 0) {
        qivSoundEvent(SOUND_FOCUS);
        qivCameraFocusCancel();
        qivCameraFocusCancel();
        qivLetterboxOut(45);
        enterDone();
    }
}

// A carrier at its goal: the camera shows the one that made it.
void youLoseInit()
{
    missionScopeState();
    SelectionBuffer* winners = qivSelectionByName("WinnerShips");
    // Finds the winner by counting: the first carrier's ships are taken out of the selection, and
    // a smaller count means it was there. With 3 enemies near the point, 2 left gives the first
    // carrier and 3 left the second. If both arrived, the first is shown.
    const int32_t near = qivEnemiesNearPoint(winners, qivPointByName("LoosePoint"), 1000.0f);
    qivSelectionRemove(winners, qivTeamShipsByName("SkelvarCarrier1"));
    qivSoundEvent(SOUND_FOCUS);
    focusTwice(qivSelectionCount(winners) < near ? "SkelvarCarrier1" : "SkelvarCarrier2");
    qivSpeechEvent(SPEECH_YOU_LOSE, 0);
}

void youLoseWatch()
{
    missionScopeState();
    if (lineEnded()) {
        qivMissionFailed();
    }
}

void youllGetYoursInit()
{
    missionScopeState();
    qivTutRemoveAllPointers();
    // Play goes on for four seconds before the warning; the universe is paused only in
    // dontGoThereInit.
    qivTimerAddAndRun("GettingYoursTimer", 4);
}

void dontGoThereInit()
{
    missionScopeState();
    qivSensorsOpen(1);
    qivUniversePause();
    qivSpeechEvent(SPEECH_DEFENCE_RANGE, 0);
    qivTimerAddAndRun("FuckTimer", 1);
}

void youllGetYoursWatch()
{
    missionScopeState();
    if (qivTimerDone("GettingYoursTimer") != 0) {
        qivLetterboxIn(45);
        qivEnterState("DontGoThere", dontGoThereInit, dontGoThereWatch);
    }
}

void dontGoHereInit()
{
    missionScopeState();
    qivTutPointVolume("DefensePOINTER", "DefenceRange");
    // The range is shown for 4 seconds, and the warning then ends by time, whether or not the
    // speech is over.
    qivTimerAddAndRun("FuckTimer", 4);
}

void dontGoThereWatch()
{
    missionScopeState();
    if (fuckTimerOut()) {
        qivEnterState("DontGoHere", dontGoHereInit, dontGoHereWatch);
    }
}

void dontGoHereWatch()
{
    missionScopeState();
    if (fuckTimerOut()) {
        qivLetterboxOut(30);
        enterAlmostDone();
    }
}

void itsOverInit()
{
    missionScopeState();
    qivTimerAddAndRun("FuckTimer", 6);
}

void illMissYouInit()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_ITS_OVER, 0);
}

void itsOverWatch()
{
    missionScopeState();
    if (fuckTimerOut()) {
        // The last state has no watch, and nothing leads from it to the hub: after the carriers'
        // end the flow answers no more events.
        qivEnterState("IllMissYou", illMissYouInit, nullptr);
    }
}

// The hub: one answer per tick, the battle music besides.
void doneWatch()
{
    missionScopeState();
    // A branch that enters a state returns at once, so two states are not entered in one tick.
    // What the variables announce while a scene plays is picked up when the hub is back.
    if (missionOnce(4, [] { return qivVarRead("G_WeGetPlaz") != 0 || qivVarRead("G_WeGetIonz") != 0; })) {
        qivEnterState("TechAvailable", techAvailableInit, techAvailableWatch);
        return;
    }
    if (missionOnce(5, [] { return qivTeamGotMessage("PlayFakeNIS") != 0; })) {
        qivEnterState("StartNIS", startNisInit, startNisWatch);
        return;
    }
    if (missionOnce(6, [] { return qivTeamGotMessage("MusicIsaWorldWithinItself") != 0; })) {
        // No return here: music changes no state, so the later events can still be answered in the
        // same tick.
        qivMusicPlay(MUSIC_BATTLE);
    }
    if (missionOnce(7, [] { return qivTeamGotMessage("WeMadeItHere") != 0; })) {
        qivEnterState("YouLoose", youLoseInit, youLoseWatch);
        return;
    }
    if (missionOnce(8, [] {
            return qivEnemiesInVolume(qivVolumeByName("DefenceRange"), qivSelectionByName("YoullGetYours")) != 0;
        })) {
        qivEnterState("YoullGetYours", youllGetYoursInit, youllGetYoursWatch);
        return;
    }
    if (missionOnce(9, [] { return qivVarRead("G_ByeByeLove") == 1; })) {
        qivEnterState("ItsOverBetweenUs", itsOverInit, itsOverWatch);
    }
}

void missionFlowInit()
{
    missionScopeMachine();
    qivTimerAddAndRun("FuckTimer", 2);
}

void missionFlowWatch()
{
    missionScopeMachine();
    // The machine's watch goes on beside the states, and the timer is not removed when it is read;
    // without the once guard the opening would start over.
    if (missionOnce(1, fuckTimerOut)) {
        qivEnterState("TransIn", transInInit, nullptr);
    }
}

void startOn(const Mission05OemMachine& machine, const char* teamName)
{
    // A team that does not exist is skipped without a message, and the mission starts without that
    // machine.
    AITeam* team = qivTeamByName(teamName);
    if (team != nullptr) {
        qivStartTeamMachine(machine.name, machine.init, machine.watch, team);
    }
}

// A defence-gun series: 1-18, 21-38 and 41-58.
void startDefenceSeries(const Mission05OemMachine& machine, const char* format)
{
    for (int32_t n = 1; n <= 58; ++n) {
        // Skips 19, 20, 39 and 40: 39 % 20 is 19 and 40 % 20 is 0. That leaves 54 names per
        // series. The format needs one %d for the number: 21 gives "PDefenseS21".
        if (n % 20 == 19 || n % 20 == 0) {
            continue;
        }
        char name[QIV_NAME_BYTES];
        std::snprintf(name, sizeof name, format, n);
        startOn(machine, name);
    }
}

// Researching a mass driver opens the next chassis, the second chassis the
// medium guns.  The heavy chassis's mark is written without being made, so
// it is opened again on every tick.
void watchTechnologies()
{
    // The tests rely on a mark that does not exist yet reading as 0. They are separate ifs, so
    // several technologies can open in one tick.
    if (qivTechOwned("MassDrive1Kt") != 0 && qivVarRead("SetTechOnce1") == 0) {
        qivTechAllowResearch("Chassis1");
        qivVarDefineWith("SetTechOnce1", 1);
    }
    if (qivTechOwned("MassDrive10Kt") != 0 && qivVarRead("SetTechOnce2") == 0) {
        qivTechAllowResearch("Chassis2");
        qivVarDefineWith("SetTechOnce2", 1);
    }
    if (qivTechOwned("MassDrive100Kt") != 0 && qivVarRead("SetCapitalChassis") == 0) {
        qivTechAllowResearch("Chassis3");
        qivVarWrite("SetCapitalChassis", 1);
    }
    if (qivTechOwned("Chassis2") != 0 && qivVarRead("SetMediumGuns") == 0) {
        qivTechAllowResearch("MediumGuns");
        qivVarDefineWith("SetMediumGuns", 1);
    }
}

bool techOpen(const char* name)
{
    return qivTechResearchAllowed(name) != 0 || qivTechOwned(name) != 0;
}

// TransIn and IllMissYou have no entry because they have no watch; the watch of a new state
// belongs here.
const AitWatchFn flowWatches[] = {
    missionFlowWatch,     doneWatch,           openSensorsWatch,   planetoidWatch,  planetoidPointerWatch,
    raiderFleetWatch,     raiderFleetPointerWatch, destroyBadGuysWatch, techAvailableWatch, startNisWatch,
    fightersLaunchedWatch, youLoseWatch,       youllGetYoursWatch, dontGoThereWatch, dontGoHereWatch,
    itsOverWatch,
};

} // namespace

const Mission05OemMachine mission05OemMissionFlow = {"MissionFlow", missionFlowInit, missionFlowWatch};

// The flag is the caller's own once number and must not serve anything else in its scope. The
// message goes to all teams; the hub starts the music for the first one it sees and not again for
// later ones.
void mission05OemBattleBegun(int32_t flag)
{
    if (missionOnce(flag, [] { return true; })) {
        qivMessageToAll("MusicIsaWorldWithinItself");
    }
}

void mission05OemInit()
{
    missionScopeMission(SCRIPT_NAME);
    startOn(mission05OemMissionFlow, "DummyTeam");
    const char* const carriers[2] = {"SkelvarCarrier1", "SkelvarCarrier2"};
    const char* const frigates[2] = {"SkelvarFrigs1", "SkelvarFrigs2"};
    for (int32_t i = 0; i < 2; ++i) {
        startOn(mission05OemCarriers[i], carriers[i]);
    }
    for (int32_t i = 0; i < 2; ++i) {
        startOn(mission05OemFrigates[i], frigates[i]);
    }
    for (const Mission05OemMachine& machine : mission05OemProtection) {
        // Here a machine carries the name of its team; renaming the machine alone would leave it
        // without a team, and startOn would skip it.
        startOn(machine, machine.name);
    }
    for (const Mission05OemMachine& machine : mission05OemAttackers) {
        startOn(machine, machine.name);
    }
    startOn(mission05OemHunter, "ResourceHaters");
    startDefenceSeries(mission05OemDefenceSmall, "PDefenseS%d");
    startDefenceSeries(mission05OemDefenceLarge, "PDefenseL%d");
    // Comes after the last startOn, so the save is made with the machines already started.
    qivAutosave(10, missionText(saveTitle));
}

void mission05OemWatch()
{
    missionScopeMission(SCRIPT_NAME);
    if (missionOnce(53, [] { return true; })) {
        qivShowLocationCard(10000, missionText(locationText));
    }
    if (missionOnce(54, [] {
            return qivSelectionCount(qivTeamShipsByName("SkelvarCarrier1")) == 0 &&
                   qivSelectionCount(qivTeamShipsByName("SkelvarCarrier2")) == 0;
        })) {
        qivMusicStop(12.0f);
        // Read by doneWatch, which tells the carriers' end from the hub; the mission watch itself
        // plays no speech.
        qivVarDefineWith("G_ByeByeLove", 1);
        qivObjectiveSetState("DestroyEnemyCarriers", 1);
        objective("Hyperspace", hyperspaceText);
    }
    watchTechnologies();
    if (missionOnce(55, [] { return true; })) {
        qivTimerAddAndRun("G_PlayIonOrPlasmaEvent", 20);
    }
    if (missionOnce(56, [] { return qivTimerDone("G_PlayIonOrPlasmaEvent") != 0; })) {
        // Offers the weapon the player lacks: with ion open or owned it is plasma, otherwise with
        // plasma it is ion. Ion is tested first, so with both the plasma speech plays. With
        // neither nothing is set, and as the guard is spent there is no second offer.
        if (techOpen("IonWeapons")) {
            qivVarDefineWith("G_WeGetPlaz", 1);
            qivTechAllowResearch("PlasmaWeapons");
        } else if (techOpen("PlasmaWeapons")) {
            qivVarDefineWith("G_WeGetIonz", 1);
            qivTechAllowResearch("IonWeapons");
        }
    }
}

const AitWatchFn* mission05OemWatchTable(int32_t* count)
{
    // Static, because the table is handed to the join and has to outlive the call. Its 160 entries
    // are the limit for the three parts together, so check the size when adding many watches.
    static AitWatchFn table[160];
    static int32_t tableCount = 0;
    const MissionWatchPart parts[] = {mission05OemFlowWatches, mission05OemCarrierWatches, mission05OemTeamWatches};
    return missionWatchTableJoin(table, int32_t(sizeof table / sizeof table[0]), &tableCount, parts,
                                 int32_t(sizeof parts / sizeof parts[0]), count);
}

const AitWatchFn* mission05OemFlowWatches(int32_t* count)
{
    *count = int32_t(sizeof flowWatches / sizeof flowWatches[0]);
    return flowWatches;
}
