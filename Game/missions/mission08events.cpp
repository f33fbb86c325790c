// Mission 8's narration and pace.  "Events" tells the story: the trap and
// its inhibitors, the parley with the first swarms and the battle it turns
// into, the research offer, the old prison ship, a mothership's escape and
// the way out once all three are destroyed; its machine watch breaks into
// whatever it tells when one of those happens or an objective is clicked.
// "Master" sends the motherships their waves, held back while a strong
// swarm is still in the field, and calls in the multi-beam frigates.
#include "missions/mission08.h"
#include "missions/missionbriefing.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivtut.h"
#include "script/qivvars.h"

namespace {

// Drives two team machines by polling: a state's init starts a line, a timer or a camera move, and
// its watch tests for the end and enters the next state. The "Events" chain runs from the location
// card through the trap and the parley to "NullState", where it rests until eventsWatch enters
// another state. Messages tie it to the swarms: "Stopped" opens the parley, "UnderAttack" cuts it
// short, and "Attack" turns the visitors hostile. "WaveAll", sent in the middle of the trap scene,
// starts both the wave cycle of "Master" and the research countdown. Progress is shared through
// named variables such as "InNullState", "Playback", "Escaping" and "SkipCancelFocus".
constexpr uint32_t SPEECH_IM_LOST = 0x10000A35u;
constexpr uint32_t SPEECH_ITS_A_TRAP = 0x10001236u;
constexpr uint32_t SPEECH_INHIBITORS = 0x10001237u;
constexpr uint32_t SPEECH_INDEED = 0x10001238u;
constexpr uint32_t SPEECH_LAST_CHANCE = 0x1000423Bu;
constexpr uint32_t SPEECH_WERE_THE_SAME = 0x10000B17u;
constexpr uint32_t SPEECH_YOULL_FAIL = 0x1000423Du;
constexpr uint32_t SPEECH_ATTACK_BEGUN = 0x10001303u;
constexpr uint32_t SPEECH_ADDED_RESEARCH = 0x10001239u;
constexpr uint32_t SPEECH_ENEMY_GOING_HERE = 0x1000123Fu;
constexpr uint32_t SPEECH_JUST_LIKE_PELMORA = 0x10000B05u;
constexpr uint32_t SPEECH_YEAH_YOURE_RIGHT = 0x10001306u;
constexpr uint32_t SPEECH_WE_CAN_LEAVE = 0x10001304u;
constexpr int32_t SOUND_FOCUS = 262;
constexpr int32_t MUSIC_PARLEY = 14;
constexpr int32_t SENSORS_ZOOM = 45000;
constexpr int32_t SWARM_STRONG_SHIPS = 7;
constexpr int32_t SWARM_STRONG_PODS = 2;

// The order is English, French, German, Spanish, Italian, the same in each MissionText here; a new
// text has to keep it.
const MissionText locationCard = {"The Great Nave", "La Grande Nef", "Das Grosse Kirchenschiff", "La Gran Nave",
                                  "La Grande Navata"};
// Serves as the long description of both primary objectives, "DestroyP2" and "DestroyAtt", so a
// change of wording shows in both.
const MissionText trapText = {
    "It's a trap. Sensors show three hyperspace inhibitors in a triangle around us; any one of them keeps the "
    "fleet from jumping, so all three must be destroyed. The nebula confuses the sensors, but enemy ships seem to "
    "be closing in.",
    "C'est un piege. Les capteurs montrent trois inhibiteurs d'hyperespace en triangle autour de nous ; un seul "
    "suffit a bloquer la flotte, il faut les detruire tous. La nebuleuse brouille les capteurs, mais des vaisseaux "
    "ennemis semblent approcher.",
    "Eine Falle. Die Sensoren zeigen drei Hyperraum-Inhibitoren im Dreieck um uns; jeder einzelne haelt die Flotte "
    "fest, alle drei muessen zerstoert werden. Der Nebel stoert die Sensoren, doch feindliche Schiffe scheinen "
    "sich zu naehern.",
    "Es una trampa. Los sensores muestran tres inhibidores de hiperespacio en triangulo; basta uno para retener la "
    "flota, hay que destruirlos todos. La nebulosa confunde los sensores, pero parece que se acercan naves "
    "enemigas.",
    ("E' una trappola. I sensori mostrano tre inibitori di iperspazio a triangolo; ne basta uno per trattenere la "
     "flotta, vanno distrutti tutti. La nebulosa confonde i sensori, ma sembra che navi nemiche si avvicinino.")};
const MissionText fieldGoneText = {
    "The inhibitor field is gone. The hyperspace module is back online.",
    "Le champ inhibiteur a disparu. Le module d'hyperespace est de nouveau operationnel.",
    "Das Inhibitorfeld ist fort. Das Hyperraummodul ist wieder bereit.",
    "El campo inhibidor ha desaparecido. El modulo de hiperespacio vuelve a funcionar.",
    "Il campo inibitore e' sparito. Il modulo iperspaziale e' di nuovo operativo."};
const MissionText hyperspaceText = {"          Hyperspace", "         Hyperespace", "           Hyperraum",
                                    "         Hiperespacio", "           Iperspazio"};
// The two objectives read the same in every language.
const char* const DESTROY_INHIBITORS = "Destroy the Hyperspace Inhibitors";
const char* const DESTROY_ATTACKERS = "Destroy the Attackers";

// One string of comma-separated message names, handed whole to qivTutGameMessageSeen.
// parleyFocusCheck takes a hit as a sign that the player wants the camera.
const char* const FOCUS_MESSAGES =
    "Game_BandBoxFocus,Game_ClickFocus,KB_FocusMothership,KB_CancelFocus,KB_Focus,KB_Sensors,TB_SensorsManager";

SelectionBuffer* shipsOf(const char* team)
{
    return qivTeamShipsByName(team);
}

// Treats any non-zero result as the end of the line. Where 1 and 2 lead to different states, the
// watch uses intelEnded() instead.
bool lineEnded()
{
    return qivIntelEventEnded() != 0;
}

// Called from two places, because the pings have to appear whether the Inhibitors state is played
// or passed over.
void pingMotherships()
{
    qivPingShips(shipsOf("MSTeam1"), "MS1");
    qivPingShips(shipsOf("MSTeam2"), "MS2");
    qivPingShips(shipsOf("MSTeam3"), "MS3");
}

// One cancel for each of the doubled focus calls made in lbxIn0aWatch and pelmoraInit.
void focusCancelTwice()
{
    qivCameraFocusCancel();
    qivCameraFocusCancel();
}

void locationCardInit();
void locationCardWatch();
void wait1Watch();
void imLostWatch();
void itsATrapWatch();
void inhibitorsWatch();
void indeedWatch();
void waitForStoppedWatch();
void lbxIn0aWatch();
void lastChanceWatch();
void wereTheSameWatch();
void youllFailWatch();
void attackBegunDelayWatch();
void attackBegunWatch();
void addedResearchWatch();
void lbxIn1Watch();
void enemyGoingHereWatch();
void lbxIn2Watch();
void pelmoraWatch();
void yeahYoureRightWatch();
void weCanLeaveWatch();

// The letterbox comes in and a four-second timer runs.
void letterboxInit()
{
    missionScopeState();
    qivLetterboxIn(30);
    // LBXIn0a, LBXIn1 and LBXIn2 share this init and this timer name. Their watches read the
    // seconds left and do not remove the timer.
    qivTimerAddAndRun("LBXTimer", 4);
}

// A named array, because a string literal cannot be a pointer or reference template argument.
// wait1Watch asks for the timer by the same constant, so the two names cannot drift apart.
constexpr char LAUNCHING[] = "Launching";
constexpr char ATTACK_MESSAGE_DELAY[] = "AttackMessageDelay";

void nullInit()
{
    missionScopeState();
    // eventsWatch tests this flag before it offers research; interrupt() clears it when a new
    // telling starts.
    qivVarDefineWith("InNullState", 1);
}

void enterNull()
{
    // No watch is given, so from here the story moves on when eventsWatch enters another state.
    qivEnterState("NullState", nullInit, nullptr);
}

void enterLocationCard()
{
    qivEnterState("LocationCard", locationCardInit, locationCardWatch);
}

void locationCardInit()
{
    missionScopeState();
    qivTimerAddAndRun("LocationCardTimer", 2);
}

// The card shows two seconds after the start and Wait1 adds eight more, so the first spoken line
// comes about ten seconds in.
void locationCardWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("LocationCardTimer") != 0) {
        qivShowLocationCard(5000, missionText(locationCard));
        qivEnterState("Wait1", missionTimerInit<LAUNCHING, 8>, wait1Watch);
    }
}

void imLostInit()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_IM_LOST, 0);
    qivTimerAddAndRun("LBX", 8);
}

void wait1Watch()
{
    missionScopeState();
    if (qivTimerDone(LAUNCHING) != 0) {
        qivEnterState("ImLost", imLostInit, imLostWatch);
    }
}

void itsATrapInit()
{
    missionScopeState();
    qivSensorsOpen(SENSORS_ZOOM);
    qivSpeechEvent(SPEECH_ITS_A_TRAP, 0);
}

void imLostWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("LBX") != 0) {
        qivLetterboxIn(90);
    }
    if (lineEnded()) {
        // Has two receivers in this file: masterWatch enters "InitialAttack", and eventsWatch
        // starts the research timer.
        qivMessageToAll("WaveAll");
        qivEnterState("ItsATrap", itsATrapInit, itsATrapWatch);
    }
}

void inhibitorsInit()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_INHIBITORS, 0);
    qivTutPointShips("MoShip1", shipsOf("MSTeam1"));
    qivTutPointShips("MoShip2", shipsOf("MSTeam2"));
    qivTutPointShips("MoShip3", shipsOf("MSTeam3"));
    // A replay started by a click on the objective draws the pointers again but leaves out the
    // pings, which the first telling has already placed.
    if (qivVarRead("Playback") == 0) {
        pingMotherships();
    }
}

void enterInhibitors()
{
    qivEnterState("Inhibitors", inhibitorsInit, inhibitorsWatch);
}

void waitForStoppedInit()
{
    missionScopeState();
    // Both the full telling and the shortened one end here, so the objective is added and the
    // letterbox, sensors and pointers are put away on either path. A replay goes to "NullState"
    // instead and does not add the objective again.
    qivObjectiveAddPrimary("DestroyP2", DESTROY_INHIBITORS, missionText(trapText));
    qivLetterboxOut(30);
    qivSensorsClose();
    qivTutRemoveAllPointers();
}

void enterWaitForStopped()
{
    qivEnterState("WaitForStopped", waitForStoppedInit, waitForStoppedWatch);
}

// The result of the line's wait, kept in "IntelEnded".
int32_t intelEnded()
{
    // The wait is asked for once per pass and the stored answer is compared: 0 stays in the state,
    // 1 goes on to the next line, 2 cuts the rest of the trap scene.
    qivVarDefineWith("IntelEnded", qivIntelEventEnded());
    return qivVarRead("IntelEnded");
}

void itsATrapWatch()
{
    missionScopeState();
    const int32_t ended = intelEnded();
    if (ended == 1) {
        enterInhibitors();
    } else if (ended == 2) {
        // The Inhibitors state is passed over on this path, and its init would have set the pings,
        // so they are set here.
        pingMotherships();
        enterWaitForStopped();
    }
}

void inhibitorsWatch()
{
    missionScopeState();
    const int32_t ended = intelEnded();
    if (ended == 0) {
        return;
    }
    qivTutRemoveAllPointers();
    // Tested before the result, so a replay ends in "NullState" for 1 and 2 alike. Removing the
    // variable lets the next click define it afresh.
    if (qivVarRead("Playback") != 0) {
        qivVarRemove("Playback");
        qivLetterboxOut(30);
        qivSensorsClose();
        qivTutRemoveAllPointers();
        enterNull();
    } else if (ended == 2) {
        enterWaitForStopped();
    } else {
        qivEnterState("Indeed", missionLineInit<SPEECH_INDEED>, indeedWatch);
    }
}

void indeedWatch()
{
    missionScopeState();
    if (lineEnded()) {
        enterWaitForStopped();
    }
}

void waitForStoppedWatch()
{
    missionScopeState();
    // Sent by an "IntroAttack" swarm when it halts within 10000 of "StartPointPlayer".
    if (qivTeamGotMessage("Stopped") != 0) {
        qivEnterState("LBXIn0a", letterboxInit, lbxIn0aWatch);
    }
}

void lastChanceInit()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_LAST_CHANCE, 0);
    qivMusicPlay(MUSIC_PARLEY);
}

void lbxIn0aWatch()
{
    missionScopeState();
    // Fires once, two seconds into the four-second timer, so the letterbox is already moving when
    // the camera turns; the line starts when the timer reaches 0. The missionOnce flags 10 to 14
    // belong to this machine, and the swarms and guards use 1 to 9, 15 and 16, so a new one takes
    // another number.
    if (missionOnce(14, [] { return qivTimerSecondsLeft("LBXTimer") <= 2; })) {
        qivSoundEvent(SOUND_FOCUS);
        qivCameraFocus(shipsOf("Swarmer1TeamLeader"));
        qivCameraFocus(shipsOf("Swarmer1TeamLeader"));
    }
    if (qivTimerSecondsLeft("LBXTimer") == 0) {
        qivEnterState("LastChance", lastChanceInit, lastChanceWatch);
    }
}

// A player who moves the camera during the parley keeps it: the script
// lets go of the letterbox and leaves the camera alone from then on.
void parleyFocusCheck()
{
    // The variable is tested first, so the letterbox is sent out once however often the player
    // moves the camera. attackBegunDelayInit and attackBegunInit read it later, to leave the
    // letterbox and camera as they are.
    if (qivVarRead("SkipCancelFocus") == 0 && qivTutGameMessageSeen(FOCUS_MESSAGES) != 0) {
        qivVarDefineWith("SkipCancelFocus", 1);
        qivLetterboxOut(30);
    }
}

void attackBegunDelayInit()
{
    missionScopeState();
    // Swarms still in "IntroAttack" answer this by dropping their friendly mark and starting the
    // "GenericMothershipSwarm" machine.
    qivMessageToAll("Attack");
    if (qivVarRead("SkipCancelFocus") == 0) {
        qivLetterboxOut(30);
    }
    qivTimerAddAndRun(ATTACK_MESSAGE_DELAY, 3);
}

// A parley state: on to the next line once this one has ended, or to the
// battle as soon as a swarm is attacked.
bool parleyOver(void (*next)())
{
    parleyFocusCheck();
    // True tells the caller that the state has already been left. The callers that also listen for
    // "UnderAttack" test this first, so one pass does not enter two states.
    if (lineEnded()) {
        next();
        return true;
    }
    return false;
}

void enterAttackBegunDelay()
{
    qivEnterState("AttackBegunDelay", attackBegunDelayInit, attackBegunDelayWatch);
}

void enterWereTheSame()
{
    qivEnterState("WereTheSame", missionLineInit<SPEECH_WERE_THE_SAME>, wereTheSameWatch);
}

void enterYoullFail()
{
    qivEnterState("YoullFail", missionLineInit<SPEECH_YOULL_FAIL>, youllFailWatch);
}

void lastChanceWatch()
{
    missionScopeState();
    if (!parleyOver(enterWereTheSame) && qivTeamGotMessage("UnderAttack") != 0) {
        enterAttackBegunDelay();
    }
}

void wereTheSameWatch()
{
    missionScopeState();
    if (!parleyOver(enterYoullFail) && qivTeamGotMessage("UnderAttack") != 0) {
        enterAttackBegunDelay();
    }
}

void youllFailWatch()
{
    missionScopeState();
    // The result is not needed: the next state is already the start of the battle, and
    // "UnderAttack" is not asked for while this line runs.
    parleyOver(enterAttackBegunDelay);
}

void attackBegunInit()
{
    missionScopeState();
    // The camera is let go when a ship of this type is in view and the player has not taken the
    // camera over. The state is also entered by a click on "DestroyAtt", so this init can run more
    // than once.
    if (qivTutShipsInViewOfTypes("P2AdvanceSwarmer") != 0 && qivVarRead("SkipCancelFocus") == 0) {
        qivSoundEvent(SOUND_FOCUS);
        focusCancelTwice();
    }
    qivSpeechEvent(SPEECH_ATTACK_BEGUN, 0);
    qivObjectiveAddPrimary("DestroyAtt", DESTROY_ATTACKERS, missionText(trapText));
}

void enterAttackBegun()
{
    qivEnterState("AttackBegun", attackBegunInit, attackBegunWatch);
}

void attackBegunDelayWatch()
{
    missionScopeState();
    if (qivTimerDone(ATTACK_MESSAGE_DELAY) != 0) {
        enterAttackBegun();
    }
}

void attackBegunWatch()
{
    missionScopeState();
    if (lineEnded()) {
        // Cleared once the battle line is over, so a later click on the objective does not act on
        // the parley's camera choice.
        qivVarRemove("SkipCancelFocus");
        enterNull();
    }
}

void addedResearchInit()
{
    missionScopeState();
    // The second race's line directly follows the first: race 0 gets 0x10001239, any other
    // 0x1000123A.
    qivSpeechEvent(SPEECH_ADDED_RESEARCH + (qivPlayerRace() != 0 ? 1u : 0u), 0);
    qivTechAllowResearch("DDDFDFGFTech");
}

void addedResearchWatch()
{
    // Does not wait for the line to end. "NullState" is entered on the first pass, while the
    // speech may still be running.
    missionScopeState();
    enterNull();
}

void enemyGoingHereInit()
{
    missionScopeState();
    qivSensorsOpen(SENSORS_ZOOM);
    // The universe stays paused until enemyGoingHereWatch sees the line end and resumes it, so a
    // new way out of this state needs the resume too.
    qivUniversePause();
    qivSpeechEvent(SPEECH_ENEMY_GOING_HERE, 0);
    // This ping outlives the state; yeahYoureRightWatch removes it after the prison ship has been
    // told.
    qivPingPoint(qivPointByName("GhostshipPointy"), "Ghostship");
    qivTimerAddAndRun("PointerSwitch", 2);
    qivTimerAddAndRun("MoShipPointerKill", 3);
    qivObjectiveSetState("DestroyAtt", 1);
}

void enterEnemyGoingHere()
{
    qivEnterState("EnemyGoingHere", enemyGoingHereInit, enemyGoingHereWatch);
}

void lbxIn1Watch()
{
    missionScopeState();
    if (qivTimerSecondsLeft("LBXTimer") == 0) {
        enterEnemyGoingHere();
    }
}

void enemyGoingHereWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("PointerSwitch") != 0) {
        qivTutPointVolume("CheckVol", "PointVolume");
    }
    if (qivTimerDoneRemove("MoShipPointerKill") != 0) {
        qivTutRemovePointer("Moship");
    }
    if (lineEnded()) {
        qivTutRemoveAllPointers();
        qivSensorsClose();
        qivLetterboxOut(90);
        qivUniverseResume();
        enterNull();
    }
}

void pelmoraInit()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_JUST_LIKE_PELMORA, 0);
    // Issued twice, and undone by focusCancelTwice when the last prison ship line ends.
    qivCameraFocusDerelict("PrisonShipOld");
    qivCameraFocusDerelict("PrisonShipOld");
}

void lbxIn2Watch()
{
    missionScopeState();
    if (qivTimerSecondsLeft("LBXTimer") == 0) {
        qivEnterState("JustLikePelmora", pelmoraInit, pelmoraWatch);
    }
}

void pelmoraWatch()
{
    missionScopeState();
    if (lineEnded()) {
        qivEnterState("YeahYoureRight", missionLineInit<SPEECH_YEAH_YOURE_RIGHT>, yeahYoureRightWatch);
    }
}

void yeahYoureRightWatch()
{
    missionScopeState();
    if (lineEnded()) {
        qivLetterboxOut(90);
        qivSoundEvent(SOUND_FOCUS);
        focusCancelTwice();
        qivPingRemove("Ghostship");
        enterNull();
    }
}

void weCanLeaveInit()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_WE_CAN_LEAVE, 0);
    qivObjectiveAddPrimary("Hyperspace", missionText(hyperspaceText), missionText(fieldGoneText));
    // The old objective is closed in the same step that opens the hyperspace one, once the third
    // mothership is counted dead.
    qivObjectiveSetState("DestroyP2", 1);
}

void weCanLeaveWatch()
{
    missionScopeState();
    if (lineEnded()) {
        enterNull();
    }
}

// Leaves whatever "Events" tells for the state given.
void interrupt(const char* state, QivFn init, QivFn watch)
{
    // Cleared before the new state starts, so the research offer waits until that telling has run
    // through to nullInit. The interrupted state is not resumed: the tellings entered this way all
    // end in "NullState".
    qivVarDefineWith("InNullState", 0);
    qivEnterState(state, init, watch);
}

bool prisonShipSighted()
{
    // Tries levels 3, 2, 1 and 0 and stops at the first that reports a sighting, so one level is
    // enough.
    for (int32_t level = 3; level >= 0; --level) {
        if (qivDerelictSeenBy("PrisonShipOld", level) != 0) {
            return true;
        }
    }
    return false;
}

void eventsInit()
{
    missionScopeMachine();
    qivVarDefineWith("IntelEnded", 0);
    // Cleared before the first line, so an earlier skip cannot count against it.
    qivIntelSkipClear();
    enterLocationCard();
}

void eventsWatch()
{
    missionScopeMachine();
    // The order of the tests is their rank: escape, all motherships dead, research, prison ship,
    // clicks. A branch that enters a state returns at once, so one pass makes at most one change,
    // and a click not yet reached keeps its variable for a later pass. The escape is told 30
    // seconds after the message.
    if (missionOnce(10, [] { return qivTeamGotMessage("ImOuttaHere") != 0; })) {
        qivMusicStop(4.0f);
        qivTimerAddAndRun("EscapingTimer", 30);
    }
    if (qivTimerDoneRemove("EscapingTimer") != 0) {
        // From now on a click on "DestroyP2" tells the escape again instead of replaying the
        // inhibitors.
        qivVarDefineWith("Escaping", 1);
        interrupt("LBXIn1", letterboxInit, lbxIn1Watch);
        return;
    }
    if (missionOnce(11, [] { return qivVarRead("G_MothershipsDead") == 3; })) {
        interrupt("WeCanLeave", weCanLeaveInit, weCanLeaveWatch);
        return;
    }
    if (missionOnce(12, [] { return qivTeamGotMessage("WaveAll") != 0; })) {
        qivTimerAddAndRun("Research", qivRandomRange(180, 250));
    }
    // The order matters: the timer is asked for, and removed, only while the story rests. If it
    // runs out after 200 seconds in the middle of a line, it is kept and the offer follows at
    // "NullState". If the technology is already owned by then, the timer is used up and no offer
    // is made.
    if (qivVarRead("InNullState") != 0 && qivTimerDoneRemove("Research") != 0 &&
        qivTechOwned("DDDFDFGFTech") == 0) {
        interrupt("AddedResearch", addedResearchInit, addedResearchWatch);
        return;
    }
    if (missionOnce(13, prisonShipSighted)) {
        interrupt("LBXIn2", letterboxInit, lbxIn2Watch);
        return;
    }
    if (qivVarRead("G_CLICK_DestroyP2") != 0) {
        qivVarRemove("G_CLICK_DestroyP2");
        if (qivVarRead("Escaping") != 0) {
            interrupt("EnemyGoingHere", enemyGoingHereInit, enemyGoingHereWatch);
        } else {
            // Has to be set before enterInhibitors(), whose init and watch read it. The sensors
            // are opened here because a replay does not pass through ItsATrap, which opens them
            // the first time.
            qivVarDefineWith("Playback", 1);
            qivVarDefineWith("InNullState", 0);
            qivSensorsOpen(SENSORS_ZOOM);
            enterInhibitors();
        }
    } else if (qivVarRead("G_CLICK_DestroyAtt") != 0) {
        qivVarRemove("G_CLICK_DestroyAtt");
        interrupt("AttackBegun", attackBegunInit, attackBegunWatch);
    }
}

// --- Master ---------------------------------------------------------------------

// A swarm still strong in the field: enough ships, and fuel pods among them.
bool swarmStrong()
{
    // Both limits must be met: seven ships with two pods among them hold the next wave, while six
    // ships with three pods or twenty with one pod do not. The selection is filled by the
    // "GenericMothershipSwarm" machines, so it covers the ships of several teams.
    SelectionBuffer* swarm = qivSelectionByName("MothershipSwarm");
    return qivSelectionCount(swarm) >= SWARM_STRONG_SHIPS &&
           qivSelectType(qivSelectionByName("Pods"), swarm, "P2FuelPod") >= SWARM_STRONG_PODS;
}

void initialAttackWatch();
void preMBBattleWatch();

void preMBBattleInit()
{
    missionScopeState();
    // Each entry into this state is one wave, so preMBBattleWatch sends the next by entering the
    // same state again. The timer itself was added in masterInit and is only wound up here.
    qivMessageToAll("Wave");
    qivTimerSetSeconds("WaveTimer", 40);
    qivTimerRun("WaveTimer");
}

void enterPreMBBattle()
{
    qivEnterState("PreMBBattle", preMBBattleInit, preMBBattleWatch);
}

constexpr char PRE_MB[] = "PreMB";

void initialAttackWatch()
{
    missionScopeState();
    // The finished timer is asked for without being removed, so a wave held back goes out once the
    // swarm weakens. The first is due 120 seconds after "WaveAll".
    if (qivTimerDone(PRE_MB) != 0 && !swarmStrong()) {
        enterPreMBBattle();
    }
}

void preMBBattleWatch()
{
    missionScopeState();
    // 40 seconds is the least gap between waves: if the swarm stays strong until second 55, the
    // wave leaves at 55 and the count starts again.
    if (qivTimerDone("WaveTimer") != 0 && !swarmStrong()) {
        enterPreMBBattle();
    }
}

void masterInit()
{
    missionScopeMachine();
    // Runs from the start of the machine, not from "WaveAll". With the frigates' own delays, the
    // first team jumps in about 35 seconds after this and the last after 280 to 300.
    qivTimerAddAndRun("MultiBeamTimer", 30);
    qivTimerAdd("WaveTimer");
    qivTimerSetSeconds("WaveTimer", 0);
}

void masterWatch()
{
    missionScopeMachine();
    // In the pass that receives "WaveAll" the multi-beam timer is not looked at; if it has run
    // out, the call goes out on a following pass.
    if (qivTeamGotMessage("WaveAll") != 0) {
        qivEnterState("InitialAttack", missionTimerInit<PRE_MB, 120>, initialAttackWatch);
    } else if (qivTimerDoneRemove("MultiBeamTimer") != 0) {
        qivMessageToAll("MultiBeamsGoToIt");
    }
}

// Holds the watches of both machines and of all their states; inits are not listed. A state added
// above needs its watch entered here as well.
const AitWatchFn eventsWatches[] = {
    eventsWatch,        locationCardWatch,   wait1Watch,       imLostWatch,      itsATrapWatch,
    inhibitorsWatch,    indeedWatch,         waitForStoppedWatch, lbxIn0aWatch,  lastChanceWatch,
    wereTheSameWatch,   youllFailWatch,      attackBegunDelayWatch, attackBegunWatch, addedResearchWatch,
    lbxIn1Watch,        enemyGoingHereWatch, lbxIn2Watch,      pelmoraWatch,     yeahYoureRightWatch,
    weCanLeaveWatch,    masterWatch,         initialAttackWatch, preMBBattleWatch,
};

} // namespace

const Mission08Machine mission08Events = {"Events", eventsInit, eventsWatch};
const Mission08Machine mission08Master = {"Master", masterInit, masterWatch};

// The count follows from the table's size, so a new row needs no change here. The pointer refers
// to static storage, which the caller must not free.
const AitWatchFn* mission08EventsWatches(int32_t* count)
{
    *count = int32_t(sizeof eventsWatches / sizeof eventsWatches[0]);
    return eventsWatches;
}
