// The campaign's end-of-mission hyperspace jump: the roll call that gathers
// the fleet around the mothership (with its screen and counters), the
// departure of the roll call through its windows, the white-out and the
// movie, the request of the next mission and the arrival of the carried
// fleet in it, after which the mission's script starts.  The jump's state
// lives in the campaign record (hyperspaceState, departStep, stateTime, the
// roll-call counts); the per-ship steps are the transit's (sptransit).
#include <cstdio>

#include "ai/aiplayer.h"
#include "ai/aivar.h"
#include "audio/music.h"
#include "audio/soundevent.h"
#include "audio/speech.h"
#include "core/calllog.h"
#include "core/file.h"
#include "core/mem.h"
#include "effects/dmg.h"
#include "ingame/mr.h"
#include "ingame/sm.h"
#include "ingame/tm.h"
#include "net/alliance.h"
#include "orders/cmd.h"
#include "orders/cmdentry.h"
#include "orders/dock.h"
#include "orders/parade.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "render/animatic.h"
#include "render/camcmd.h"
#include "render/glfont.h"
#include "render/prim.h"
#include "script/hyperspacewindow.h"
#include "script/sp.h"
#include "script/tut.h"
#include "shiptypes/dddfrigate.h"
#include "shiptypes/mothership.h"
#include "shiptypes/researchship.h"
#include "ui/fe.h"
#include "ui/fefib.h"
#include "ui/fib.h"
#include "ui/region.h"
#include "universe/aiship.h"
#include "universe/aitrack.h"
#include "universe/levelfile.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univnew.h"

namespace {

// Speech of the jump: the strike craft are called in, the fleet is ready,
// the jump is called off.
constexpr uint32_t SP_SPEECH_DOCK_CALL = 0x0200089Bu;
constexpr uint32_t SP_SPEECH_READY = 0x0200089Cu;
constexpr uint32_t SP_SPEECH_ABORT = 0x0400089Du;
constexpr uint32_t SP_SPEECH_MISSION_MASK = 0x10000000u;
// Seconds of universe time between the last ship reporting ready and the start of the departure.
constexpr float SP_READY_PAUSE = 2.5f;
constexpr float SP_MUSIC_FADE = 1.5f;
constexpr uint32_t SP_DOCK_FOR_JUMP = 0x10;
// The same bit as SP_DOCK_FOR_JUMP with 0x100 added; GoNowHyperspace passes it in place of the
// plain docking call.
constexpr uint32_t SP_DOCK_AT_ONCE = 0x110;
constexpr uint32_t SP_NAVIGATE_TO_MOTHERSHIP = 51;
constexpr const char* SP_ROLL_CALL_SCREEN = "HyperspaceRollCall";

// Per jump (not saved): the end of the ready pause, the movie still to
// play, the open roll-call screen.
float spRollCallPauseEnd = 0.0f;
// Splits state 5 in two: set when the white-out begins, cleared once the movie has been asked for.
int32_t spAnimaticPending = 0;
// Null while no screen is open, which spRollCallOpen and spRollCallScreenClose both test, so a
// second open or close does nothing.
Region* spRollCallScreen = nullptr;
// Per game: the roll-call screen's file, loaded the first time the screen
// opens (its callbacks registered once per program).
constexpr const char* SP_ROLL_CALL_FILE = FE_SCREEN_FOLDER "Hyperspace_Roll_Call.fib";
FibFile* spRollCallFib = nullptr;
bool spRollCallRegistered = false;

// Falls back to the first player record while no current player is set, so the result is never
// null.
PlayerRecord* spLocal()
{
    return universe.curPlayer != nullptr ? universe.curPlayer : &universe.players[0];
}

// Can be null, so callers outside the state steps test it before use.
Ship* spLocalMothership()
{
    return spLocal()->mothership;
}

bool spCapital(const Ship* ship)
{
    return univShipStaticsOf(ship)->isCapitalShip != 0;
}

// A ship the roll call looks at: friendly, neither cryo tray nor probe, not
// being salvaged.
bool spRollCallShip(const Ship* ship)
{
    return allianceShipIsFriendly(ship, spLocal()) != 0 && ship->shipType != CryoTray && ship->shipType != Probe &&
           (ship->flags & SOF_Salvaged) == 0;
}

bool spOrderIs(const Ship* ship, uint16_t type)
{
    return ship->order != nullptr && ship->order->type == type;
}

// The friendly ships that are no capital ships, in a new list (memRelease).
SelectionList* spFriendlyStrikeCraft()
{
    // Room for every ship in the universe plus one, so the loop needs no bounds check and an empty
    // universe still asks for a list of one.
    SelectionList* list = selListAlloc(int32_t(universe.ships.count) + 1);
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        auto* ship = static_cast<Ship*>(node->object);
        if (allianceShipIsFriendly(ship, spLocal()) != 0 && !spCapital(ship)) {
            list->ship[list->numShips++] = ship;
        }
    }
    return list;
}

void spSpeakForLocal(uint32_t event)
{
    speechEventRequest(nullptr, event, 0, -1, spLocal()->index, -1, 5.0f, -1);
}

void spRollCallScreenClose()
{
    if (spRollCallScreen != nullptr) {
        feScreenDelete(spRollCallScreen, FE_DELETE_IF_SCREEN);
        spRollCallScreen = nullptr;
    }
}

// A counter of the roll-call screen, centred in its region.
void spCounterDraw(Region* region, int32_t count)
{
    // The longest 32-bit value, -2147483648, takes 11 characters and a terminator, so 16 bytes
    // hold any count.
    char text[16];
    std::snprintf(text, sizeof text, "%d", int(count));
    // The font selected before is kept and put back below, so the drawing that follows is not left
    // with the counter's font.
    const FontHandle kept = glfontSelect(selFonts[0]);
    const PrimRect rect = {region->x0, region->y0, region->x1, region->y1};
    glfontPrintCentredRect(&rect, 0xffffffffu, text);
    glfontSelect(kept);
}

void spRollCallOpen()
{
    // Counted before the early return, so the counts are fresh even when no screen opens.
    spRollCallCount();
    // Without the front end (a test, a headless node) the fleet jumps with no screen.
    if (spRollCallScreen != nullptr || !feStarted) {
        return;
    }
    // The screen's buttons and counters, registered the first time it opens.
    if (!spRollCallRegistered) {
        static const FeCallbackRow callbacks[] = {
            {AbortHyperspace, "AbortHyperspace"}, {GoNowHyperspace, "GoNowHyperspace"}, {nullptr, nullptr}};
        static const FeDrawCallbackRow draws[] = {
            {ShipsRemainingDraw, "ShipsRemainingDraw"}, {ShipsDockedDraw, "ShipsDockedDraw"}, {nullptr, nullptr}};
        feCallbackTableRegister(callbacks);
        feDrawCallbackTableRegister(draws);
        spRollCallRegistered = true;
    }
    // Without its file the roll call runs on without a screen: the fleet
    // still gathers and jumps once it is ready.
    if (spRollCallFib == nullptr && fileCheckExists(SP_ROLL_CALL_FILE, 0) != 0) {
        // The file stays loaded when the screen closes and is reused by the next jump;
        // spRollCallScreenUnload gives it back.
        spRollCallFib = feFibLoad(SP_ROLL_CALL_FILE);
    }
    // Covers both a file that is absent and one without this screen. The region pointer stays
    // null, so later closes do nothing.
    if (feScreenLookup(SP_ROLL_CALL_SCREEN) == nullptr) {
        return;
    }
    spRollCallScreen = feScreenOpen(mrGameRegion, SP_ROLL_CALL_SCREEN);
}

// Every host of the local player launches the docked ships that have room
// outside; auto-launch returns; the input unlocks.
void spFleetReleased()
{
    SpCampaignState& s = spCampaignState;
    spGameInputUnlock();
    cmdAutoLaunchOfHost(spLocal());
    cmdAutoLaunchSet(uint32_t(s.savedAutoLaunch), spLocal()->index);
}


// The roll call steps its going capital ships; with the jump failing the
// ships stay, and the call is over once every one reported done.
int32_t spRollCallDeparturesStep()
{
    bool allDone = true;
    for (ListNode* node = universe.ships.head; node != nullptr;) {
        auto* ship = static_cast<Ship*>(node->object);
        // The next node is read before the ship is stepped, because a ship that departs leaves the
        // list being walked.
        node = node->next;
        if (!spShipGoesWithRollCall(ship)) {
            continue;
        }
        if (spShipDepartureStep(ship, 0) == 0) {
            allDone = false;
        }
    }
    // Two different endings. In a failing jump the ships stay in the universe, so only their own
    // reports can end the call; in a good one the reports are ignored and the walk below looks for
    // ships still present.
    if (spCampaignState.hyperspaceFails != 0) {
        return allDone ? 1 : 0;
    }
    // A ship that has left is out of the universe: the call is over when
    // none is left in it.
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        if (spShipGoesWithRollCall(static_cast<Ship*>(node->object))) {
            return 0;
        }
    }
    return 1;
}

// The fleet arrives at "StartPointPlayer": 1 once every friendly ship of the
// pending list has.
int32_t spFleetArrivalStep()
{
    float point[4];
    spStartPointGet(point);
    // The loop never stops at the first unfinished ship, so each friendly ship advances on every
    // call. A list without friendly ships counts as arrived at once.
    bool all = true;
    for (ListNode* node = spPendingList.head; node != nullptr; node = node->next) {
        auto* ship = static_cast<Ship*>(node->object);
        if (allianceShipIsFriendly(ship, spLocal()) != 0 && spShipArrivalStep(ship, point, 0) == 0) {
            all = false;
        }
    }
    return all ? 1 : 0;
}

// Ends a failed jump: back to idle, the pending ships released, input and auto-launch restored.
// The failure flag is cleared last, so the next jump starts without it.
void spFailureExit()
{
    SpCampaignState& s = spCampaignState;
    s.hyperspaceState = 0;
    spPendingRelease(0, 0);
    spFleetReleased();
    tutGameMessage("Game_HyperspaceFailed");
    s.hyperspaceFails = 0;
}

// One step of the jump. State 0 is idle, 2 gathers, 3 pauses, 4 aligns and departs, 5 holds the
// white-out and plays the movie, 6 sounds the arrival, 7 brings the fleet in and 8 goes straight
// to the failure exit. The mothership is looked up afresh on each call, so no pointer to it is
// carried from one mission into the next.
void spStateStep()
{
    SpCampaignState& s = spCampaignState;
    Ship* mothership = spLocalMothership();
    switch (s.hyperspaceState) {
    case 2:
        // The count must come before the gathering: it resets shipsRemaining, and spRollCallGather
        // then adds one for each marked ship still turning. With all ships marked and one off its
        // heading, the count gives 0, the gathering makes it 1 and the state stays 2. In the other
        // order the turning ship would be forgotten.
        spRollCallCount();
        spRollCallGather();
        if (s.shipsRemaining == 0) {
            spRollCallScreenClose();
            // State 4 compares against this time, which has already passed when the pause ends:
            // ready at 100 gives a stateTime of 100 and a departure no earlier than 102.5.
            s.stateTime = universe.time;
            s.hyperspaceState = 3;
            s.departStep = 0;
            spSpeakForLocal(SP_SPEECH_READY);
            spRollCallPauseEnd = universe.time + SP_READY_PAUSE;
        }
        break;
    case 3:
        if (universe.time >= spRollCallPauseEnd) {
            s.hyperspaceState = 4;
        }
        break;
    case 4:
        if (s.departStep == 0) {
            // Alignment is checked again after the pause, and the ships go on being turned until
            // all marked ones share the mothership's heading. Only then are the departures
            // scheduled, once, since departStep becomes 1 in the same step.
            const bool aligned = spRollCallGather();
            if (universe.time >= s.stateTime && aligned) {
                for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
                    auto* ship = static_cast<Ship*>(node->object);
                    if (spShipGoesWithRollCall(ship)) {
                        spShipDepartureSchedule(ship, mothership);
                    }
                }
                s.departStep = 1;
                tutGameMessage("Game_BeginHyperspace");
                // A failing jump keeps the level's music and makes no jump sound, as the fleet
                // stays where it is.
                if (s.hyperspaceFails == 0) {
                    soundEventPlaySound(mothership, SOUND_MOTHERSHIP_HYPERSPACE, nullptr);
                    musicTrackStop(musicTrackCurrent(), SP_MUSIC_FADE);
                }
            }
        } else if (spRollCallDeparturesStep() != 0) {
            if (s.hyperspaceFails != 0) {
                spFailureExit();
                break;
            }
            // From here stateTime is the end of the white-out; state 5 does nothing until it is
            // reached.
            s.stateTime = universe.time + HYPERSPACE_WHITEOUTTIME;
            spAnimaticPending = 1;
            s.hyperspaceState = 5;
            speechCancelAllByMask(0.5f, SP_SPEECH_MISSION_MASK);
            spWhiteoutLevel = 1.0f;
            spWhiteoutOn = 1;
        }
        break;
    case 5:
        if (universe.time < s.stateTime) {
            break;
        }
        if (spAnimaticPending != 0) {
            animaticPlay(s.missionNumber, 0);
            // Mission 15 still leads on to another mission; from 16 on the campaign is marked as
            // ended and the game-over time is set.
            if (s.missionNumber >= 16) {
                spCampaignEnded = 1;
                universe.gameOverTime = universe.time;
            }
            spWhiteoutOn = 0;
            spAnimaticPending = 0;
            // The state stays 5 with the movie flag clear, so the following step passes both tests
            // and requests the next mission.
            break;
        }
        for (ListNode* node = spPendingList.head; node != nullptr; node = node->next) {
            dmgClearPointers(static_cast<Ship*>(node->object));
        }
        // Stays set until the fleet has arrived in state 7.
        spBetweenMissions = 1;
        spNextMissionPending = 1;
        s.hyperspaceState = 6;
        break;
    case 6:
        soundEventPlaySound(mothership, SOUND_MOTHERSHIP_HYPERSPACE, nullptr);
        // State 6 lasts a single step, so the arrival sound is started once and not on each step
        // of the arrival.
        s.hyperspaceState = 7;
        break;
    case 7:
        if (spFleetArrivalStep() != 0) {
            // The jump is back to idle, the pending ships are released and the input is unlocked
            // before the mission's script starts, so the script begins with the arrival finished.
            s.hyperspaceState = 0;
            spBetweenMissions = 0;
            spPendingRelease(0, 0);
            spFleetReleased();
            if (s.loadNis <= 0) {
                spLevelMusicStart();
            }
            spMissionScriptStart(s.missionNumber);
            if (universe.players[1].aiPlayer != nullptr) {
                aiplayerLevelStart(universe.players[1].aiPlayer);
            }
            // Started last, after the script and the computer player. In this case the level music
            // was not started above.
            if (s.loadNis > 0) {
                spNisStartAtPlayer(s.loadNis);
            }
        }
        break;
    case 8: spFailureExit(); break;
    default: break;
    }
}

} // namespace

void spLevelMusicStart()
{
    // A negative song number means the level has no music to start.
    if (levelSongNumber >= 0) {
        musicTrackStart(levelSongNumber);
    }
}

// Used alike to schedule, to step and to detect the end of the departure. The mark alone is not
// enough: a marked ship that is being salvaged drops out.
bool spShipGoesWithRollCall(const Ship* ship)
{
    return spRollCallShip(ship) && spCapital(ship) && (ship->flags2 & SP_SHIP2_GOES) != 0;
}

// Recomputes both counters from nothing. With 3 ships inside the mothership, one marked and one
// unmarked capital ship, and 2 strike craft outside, shipsDocked is 3 + 1 = 4 and shipsRemaining
// is 1 + 2 = 3.
void spRollCallCount()
{
    SpCampaignState& s = spCampaignState;
    s.shipsDocked = 0;
    s.shipsRemaining = 0;
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        const auto* ship = static_cast<const Ship*>(node->object);
        if (!spRollCallShip(ship)) {
            continue;
        }
        const auto* inside = static_cast<const ShipsInside*>(ship->shipsInside);
        // What a DDDFrigate carries is left out of the docked figure.
        if (inside != nullptr && ship->shipType != DDDFrigate) {
            s.shipsDocked += int32_t(inside->ships.count);
        }
        if (!spCapital(ship)) {
            ++s.shipsRemaining;
        } else if (ship->shipType != Mothership) {
            // The mothership herself appears in neither counter, though the ships inside her were
            // added above.
            ++((ship->flags2 & SP_SHIP2_GOES) != 0 ? s.shipsDocked : s.shipsRemaining);
        }
    }
}

// True when no marked ship is still turning. Ships not yet marked do not make it false; they show
// up in shipsRemaining instead, so state 2 tests that count. Without a mothership the result is
// false.
bool spRollCallGather()
{
    SpCampaignState& s = spCampaignState;
    Ship* mothership = spLocalMothership();
    if (mothership == nullptr) {
        return false;
    }
    bool aligned = true;
    // The third column of the mothership's rotation is the heading the others take up.
    const Vector3 target = {mothership->rotation.m13, mothership->rotation.m23, mothership->rotation.m33};
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        auto* ship = static_cast<Ship*>(node->object);
        if (!spRollCallShip(ship) || !spCapital(ship)) {
            continue;
        }
        // Cleared on every step, and before the mothership is skipped, so it applies to her too.
        ship->motionBits = 0;
        if (ship->shipType == Mothership) {
            continue;
        }
        if ((ship->flags2 & SP_SHIP2_GOES) != 0) {
            // A copy for each ship, since the call takes a pointer; the shared target stays the
            // same for the next one.
            Vector3 heading = target;
            if (aitrackTurnToHeading(ship, &heading, HYPERSPACE_HEADINGACCURACY, HYPERSPACE_HEADINGACCURACY,
                                     univShipStaticsOf(ship)->sinbank, 0) == 0) {
                ++s.shipsRemaining;
                aligned = false;
            }
        } else if (vecDistanceSquared(ship->position, mothership->position) < HYPERSPACE_RANGE) {
            // The test above uses the squared distance, so HYPERSPACE_RANGE is a squared length: a
            // reach of 1000 units would be 1000000. A ship in range that is still launching is not
            // marked yet and goes on counting as remaining.
            if (!spOrderIs(ship, ORDER_LAUNCH)) {
                ship->flags2 |= SP_SHIP2_GOES;
            }
        } else {
            // Repeated on each step with the mothership's current position, so a distant ship
            // follows her if she has moved.
            aishipNavigateToPoint(ship, &mothership->position, SP_NAVIGATE_TO_MOTHERSHIP, 0.0f, nullptr);
        }
    }
    return aligned;
}

// Returns 0 when the jump is refused, 2 when it has just begun, or the current state when one is
// already running.
int32_t spHyperspaceStart()
{
    CALL_TRACE();
    SpCampaignState& s = spCampaignState;
    if (s.hyperspaceAllowed == 0) {
        return 0;
    }
    // The permission is spent before the checks below, so a call that returns at one of them has
    // used it as well.
    s.hyperspaceAllowed = 0;
    smHyperspaceButtonEnable(0);
    if (s.hyperspaceState != 0) {
        return s.hyperspaceState;
    }
    Ship* mothership = spLocalMothership();
    if (mothership == nullptr) {
        return 0;
    }
    camCmdFocusMothership(&camCmdMain);
    s.hyperspaceState = 2;
    // Saved before it is switched off; the abort and the release of the fleet both restore this
    // value.
    s.savedAutoLaunch = int32_t(spLocal()->autoLaunch);
    cmdAutoLaunchSet(0, spLocal()->index);

    cmdLaunchOrdersOfPlayerCancel(spLocal());
    SelectionList* craft = spFriendlyStrikeCraft();
    // The call is spoken only when there are craft to call in and the docking order was accepted.
    if (craft->numShips > 0 && dockShips(&universe.orders, craft, SP_DOCK_FOR_JUMP, nullptr) != 0) {
        spSpeakForLocal(SP_SPEECH_DOCK_CALL);
    }
    memRelease(craft);
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        auto* ship = static_cast<Ship*>(node->object);
        if (allianceShipIsFriendly(ship, spLocal()) == 0 || (ship->flags & SOF_Salvaged) != 0) {
            continue;
        }
        if (ship->shipType == DDDFrigate) {
            dddFrigateDronesRecallIfOut(ship);
        } else if (ship->shipType == ResearchShip) {
            researchShipUnlink(ship);
        }
    }

    // Sets each ship's starting mark. The mothership always goes, and ships already in parade go
    // at once. The others lose any mark left from an earlier jump and must earn it by range in
    // spRollCallGather.
    SelectionList* capital = selFriendlyCapitalGet();
    for (int32_t i = 0; i < capital->numShips;) {
        Ship* ship = capital->ship[i];
        if (ship->shipType == Mothership) {
            ship->flags2 |= SP_SHIP2_GOES;
        } else if (paradeShipInParade(ship)) {
            ship->flags2 |= SP_SHIP2_GOES | SP_SHIP2_PARADE;
        } else {
            ship->flags2 &= ~SP_SHIP2_GOES;
        }
        if (spCapital(ship) && spOrderIs(ship, ORDER_LAUNCH)) {
            // The last entry takes the launching ship's place and the index stays, so the moved
            // entry is examined too. With 4 ships and index 1 launching, entry 3 moves to 1 and
            // the count becomes 3. Ships dropped here keep their launch order instead of being
            // sent to parade.
            capital->ship[i] = capital->ship[--capital->numShips];
        } else {
            ++i;
        }
    }
    if (capital->numShips > 0) {
        cmdRemoveShipsFromOrders(&universe.orders, capital);
        cmdParadeShips(&universe.orders, capital);
    }
    memRelease(capital);

    spCloseGameScreens();
    spGameInputLock(SP_LOCK_INTERFACE);
    spRollCallOpen();
    return s.hyperspaceState;
}

// The states run only while there is a mothership, which is why they use her without a test. If
// she is lost during the roll call the jump is called off; in any other state the jump waits.
void spHyperspaceStep()
{
    CALL_TRACE();
    spNisRequestsStep();
    spHyperspaceListsStep();
    if (spLocalMothership() == nullptr) {
        if (spCampaignState.hyperspaceState == 2) {
            AbortHyperspace(nullptr, nullptr);
        }
        return;
    }
    if (AIVar* trader = aivarLookup("Traders.PopUpGUI"); trader != nullptr && trader->value != 0) {
        // Reset before the screen opens, so each raising of the variable opens it once.
        aivarWrite(trader, 0);
        tmScreenOpen(mrGameRegion);
    }
    spStateStep();
}

void AbortHyperspace(const char*, FibAtom*)
{
    SpCampaignState& s = spCampaignState;
    // Only the roll call can be called off; from state 3 on the request is ignored. Both arguments
    // are unused, so spHyperspaceStep can pass nulls.
    if (s.hyperspaceState != 2) {
        return;
    }
    spSpeakForLocal(SP_SPEECH_ABORT);
    cmdAutoLaunchSet(uint32_t(s.savedAutoLaunch), spLocal()->index);
    s.hyperspaceState = 0;
    SelectionList* craft = spFriendlyStrikeCraft();
    if (craft->numShips > 0) {
        // Halts the craft that were ordered to dock when the jump began.
        cmdHaltShips(&universe.orders, craft);
    }
    memRelease(craft);
    spRollCallScreenClose();
}

// Hurries the gathering without changing the state: it stays 2, and the next steps move on by the
// usual count once shipsRemaining reaches 0.
void GoNowHyperspace(const char*, FibAtom*)
{
    if (spCampaignState.hyperspaceState != 2) {
        return;
    }
    Ship* mothership = spLocalMothership();
    SelectionList* craft = spFriendlyStrikeCraft();
    if (craft->numShips > 0) {
        dockShips(&universe.orders, craft, SP_DOCK_AT_ONCE, nullptr);
    }
    memRelease(craft);
    if (mothership != nullptr && mothership->race == R1) {
        mothershipDoorReset(mothership);
    }
    // One list of a single entry, refilled for each ship, because the order call takes a list.
    SelectionList* one = selListAlloc(1);
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        auto* ship = static_cast<Ship*>(node->object);
        if (allianceShipIsFriendly(ship, spLocal()) == 0 || !spCapital(ship)) {
            continue;
        }
        if (ship->shipType == DDDFrigate) {
            dddFrigateDronesStow(ship);
        }
        if (ship->shipType == Mothership) {
            continue;
        }
        one->ship[0] = ship;
        one->numShips = 1;
        // The ship leaves its old order and is stopped before it joins the mothership's parade, so
        // the old order no longer steers it.
        cmdRemoveShipsFromOrders(&universe.orders, one);
        aitrackClearVelAndSpin(ship);
        if (mothership != nullptr) {
            cmdParadeJoin(&universe.orders, ship, mothership);
        }
        // Marked here without the range test of spRollCallGather, however far away the ship is.
        ship->flags2 |= SP_SHIP2_GOES | SP_SHIP2_PARADE;
    }
    memRelease(one);
    if (mothership != nullptr && mothership->order != nullptr && mothership->order->type == ORDER_PARADE) {
        // Comes after the loop, so that every ship that joined is already a member when they are
        // snapped into place.
        paradeMembersSnap(mothership->order);
    }
    spRollCallScreenClose();
}

void ShipsRemainingDraw(FibAtom*, Region* region)
{
    spCounterDraw(region, spCampaignState.shipsRemaining);
}

void ShipsDockedDraw(FibAtom*, Region* region)
{
    spCounterDraw(region, spCampaignState.shipsDocked);
}

void spHyperspaceScreenClose()
{
    spRollCallScreenClose();
}

void spRollCallScreenUnload()
{
    // The screen is closed before the file it came from is unloaded. With the pointer null, the
    // next roll call loads the file again, while the callbacks stay registered.
    spRollCallScreenClose();
    if (spRollCallFib != nullptr) {
        feFibUnload(spRollCallFib);
        spRollCallFib = nullptr;
    }
}
