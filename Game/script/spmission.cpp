// The campaign's mission flow: the mission paths, the per-game reset, the
// developer warp start's first line, the campaign keywords of a mission
// file, the fleet-strength ratio, the mission scripts' table, the start of a
// new campaign (or of a warp start's mission), the end of a level, of the
// game and of the campaign.
#include <cstdio>
#include <cstring>

#include "ai/aiplayer.h"
#include "audio/soundevent.h"
#include "core/calllog.h"
#include "core/maingame.h"
#include "core/debug.h"
#include "core/file.h"
#include "core/mem.h"
#include "effects/etg.h"
#include "effects/neb.h"
#include "ingame/io.h"
#include "ingame/mr.h"
#include "ingame/ping.h"
#include "ingame/rm.h"
#include "ingame/sm.h"
#include "ingame/tm.h"
#include "missions/missions.h"
#include "orders/cmd.h"
#include "orders/sel.h"
#include "render/camcmd.h"
#include "render/trail.h"
#include "render/trload.h"
#include "script/po.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/sp.h"
#include "ui/gp.h"
#include "ui/hr.h"
#include "universe/bob.h"
#include "universe/levelfile.h"
#include "universe/shipstatics.h"
#include "universe/staticsload.h"
#include "universe/univ.h"
#include "universe/univdeath.h"
#include "universe/univdraw.h"
#include "universe/univelim.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

// Takes the campaign from one mission to the next around spCampaignState, the two path buffers and
// the list of pending ships. spLevelReset has to run before spGameStart, which follows the warp
// target found there: it either builds mission 1 with the opening cinematic or creates a fleet for
// a later mission. spNextMission destroys what stayed behind, rebuilds the universe and loads the
// following mission for the ships waiting on the pending list. spLevelEnd drops those ships unless
// a next mission is pending. The fleet-strength ratio compares the player's ships and resources
// with a low and a high bound for each mission.
char spMissionDirectory[SP_MISSION_DIRECTORY_BYTES] = "";
char spMissionFile[SP_MISSION_FILE_BYTES] = "";
// 0 for a normal campaign start, otherwise the mission, 2 to 16, that spGameStart goes straight
// to.
int32_t spWarpMission = 0;
// A running sum: the callback given to spFleetStrengthRatioCompute adds to it, so it means nothing
// outside that call.
float spFleetStrength = 0.0f;
float spFleetStrengthRatio = 0.0f;
// Indexed by mission number. A low bound of 0 counts as "no range given" and keeps the ratio at 0.
float spBaseFleetStrengthLow[SP_FLEET_STRENGTH_LEVELS] = {};
float spBaseFleetStrengthHigh[SP_FLEET_STRENGTH_LEVELS] = {};
int32_t spCampaignEnded = 0;

namespace {

constexpr int32_t SP_LEFT_BEHIND = 1003;
constexpr int32_t SP_MISSION_LAST = 16;

// The watch of the table's index, or none for 17, 18 and every index
// outside the table.
SpLevelWatch spWatchAt(int32_t index)
{
    // The range test comes first, so missionScriptAt is only asked for indices of the table; an
    // entry may still be null or have no watch.
    const MissionScript* script = index >= 0 && index < MISSION_SCRIPT_COUNT ? missionScriptAt(index) : nullptr;
    return script != nullptr ? script->watch : nullptr;
}

int32_t spOtherPlayerRace(int32_t race)
{
    return race == R1 ? R2 : R1;
}

// "onMissionComplete": a cinematic number and a word, commas allowed.
void spReadMissionComplete(const char*, char* value, void*, size_t)
{
    // The commas are blanked in place because %31s would take them into the word: "3,NOHYPERSPACE"
    // would give ",NOHYPERSPACE" and miss the comparison below.
    for (char* c = value; *c != '\0'; ++c) {
        *c = *c == ',' ? ' ' : *c;
    }
    int32_t number = 0;
    char word[32] = "";
    // The number alone is enough. "3" leaves the word empty, so the hyperspace jump stays on; a
    // value with no number changes neither field.
    if (std::sscanf(value, "%d %31s", &number, word) < 1) {
        return;
    }
    spCampaignState.completeNis = number;
    spCampaignState.completeHyperspace = std::strcmp(word, "NOHYPERSPACE") == 0 ? 0 : 1;
}

// The null row ends the table. spReadMissionComplete ignores the destination given in its row and
// writes its two fields directly.
const TweakEntry spMissionKeywords[] = {
    tweakEntry("onMissionComplete", spReadMissionComplete, spCampaignState.completeNis),
    tweakEntry("onMissionLoad", tweakReadInt, spCampaignState.loadNis),
    tweakEntry("MissionStartEnemyRUs", tweakReadInt, universe.players[1].resourceUnits),
    tweakEntry("MissionStartEnemyRace", tweakReadRace, universe.players[1].race),
    tweakEntry("Asteroid0sCanMove", tweakReadBool, spCampaignState.asteroidsCanMove),
    {nullptr, nullptr, nullptr, 0},
};

// The strength of one ship: its statics' build cost, none for a mothership.
float spShipStrength(const Ship* ship)
{
    return ship->shipType == Mothership ? 0.0f : float(univShipStaticsOf(ship)->buildCost);
}

} // namespace

void spReadBaseFleetStrength(const char*, char* value, void*, size_t)
{
    for (char* c = value; *c != '\0'; ++c) {
        *c = *c == ',' ? ' ' : *c;
    }
    int32_t mission = -1;
    float low = 0.0f;
    float high = 0.0f;
    // All three values are required before anything is stored: "5, 1200, 3400" sets the bounds of
    // mission 5 to 1200 and 3400, while "5, 1200" leaves them as they were.
    if (std::sscanf(value, "%d %f %f", &mission, &low, &high) != 3 || mission < 0 ||
        mission >= SP_FLEET_STRENGTH_LEVELS) {
        debugPrintf("\nBaseFleetStrengthForLevel: \"%s\" names no mission of 0 to 23; the line is ignored", value);
        return;
    }
    spBaseFleetStrengthLow[mission] = low;
    spBaseFleetStrengthHigh[mission] = high;
}

void spMissionPaths(int32_t mission)
{
    // Two digits always: a number outside the campaign names no mission.
    const int number = mission >= 0 && mission <= 99 ? int(mission) : 0;
    // Mission 7 gives "SinglePlayer\Mission07\" and "Mission07.mission". Both buffers are
    // overwritten on each call, so they name the mission asked for last.
    std::snprintf(spMissionDirectory, sizeof spMissionDirectory, "SinglePlayer\\Mission%02d\\", number);
    std::snprintf(spMissionFile, sizeof spMissionFile, "Mission%02d.mission", number);
}

int32_t spWarpTargetRead()
{
    if (fileCheckExists("Warp.script", 0) == 0) {
        return 0;
    }
    const FileHandle file = fileOpen("Warp.script", FILE_QUIET);
    if (file == 0) {
        return 0;
    }
    char line[100] = "";
    const int length = fileTextLineGet(file, line, sizeof line);
    fileHandleClose(file);
    char word[100] = "";
    int32_t mission = 0;
    // Only the first line of the file counts, and it must read like "WarpTo 5". Mission 1 is
    // refused along with numbers past the last, which leaves the normal start to handle it.
    if (length <= 0 || std::sscanf(line, "%99s %d", word, &mission) != 2 || std::strcmp(word, "WarpTo") != 0 ||
        mission < 2 || mission > SP_MISSION_LAST) {
        return 0;
    }
    return mission;
}

void spLevelReset()
{
    CALL_TRACE();
    SpCampaignState& s = spCampaignState;
    // Other kinds of game keep the old warp target and mission number, so these two mean something
    // only in a campaign.
    if (singlePlayerGame != 0) {
        spWarpMission = spWarpTargetRead();
        s.missionNumber = spWarpMission != 0 ? spWarpMission : 1;
    }
    s.hyperspaceAllowed = 0;
    spNextMissionPending = 0;
    spCampaignEnded = 0;
    s.hyperspaceFails = 0;
    s.asteroidsCanMove = 0;
    s.computerManagersOn = 0;
    s.rusHarvested = 0;
    s.hyperspaceState = 0;
    smHyperspaceButtonEnable(0);
    // The ships of an earlier game went with its universe; only the nodes
    // are ours.
    spLoadAbandon();
    selBufferInit(&s.outList);
    if (singlePlayerGame != 0) {
        poLevelInit();
        qivIntelClockReset();
    }
}

void spLevelScriptLoad(const char* directory, const char* fileName)
{
    SpCampaignState& s = spCampaignState;
    // The defaults go in before the file is read, since a mission file may leave out any keyword
    // and would otherwise inherit the previous mission's values.
    s.rusHarvested = 0;
    s.completeNis = 0;
    s.loadNis = 0;
    s.completeHyperspace = 1;
    // This is also only a default: MissionStartEnemyRace in the file overrides it, so it must stay
    // ahead of the load.
    universe.players[1].race = spOtherPlayerRace(universe.players[0].race);
    tweakFileLoad(directory, fileName, spMissionKeywords);
    if (s.completeNis < 0 || s.completeNis > SP_NIS_COUNT || s.loadNis < 0 || s.loadNis > SP_NIS_COUNT) {
        debugPrintf("\n%s%s: a cinematic number outside 1 to %d is ignored", directory, fileName, int(SP_NIS_COUNT));
        // Each number is judged by itself: 13 here with a load cinematic of 4 becomes 0 and 4.
        // Zero means no cinematic and passes without a message.
        s.completeNis = s.completeNis < 0 || s.completeNis > SP_NIS_COUNT ? 0 : s.completeNis;
        s.loadNis = s.loadNis < 0 || s.loadNis > SP_NIS_COUNT ? 0 : s.loadNis;
    }
    nebClearForGame();
}

void spFleetStrengthRatioCompute(int32_t mission, void (*strength)())
{
    spFleetStrengthRatio = 0.0f;
    if (mission < 0 || mission >= SP_FLEET_STRENGTH_LEVELS) {
        return;
    }
    const float low = spBaseFleetStrengthLow[mission];
    const float high = spBaseFleetStrengthHigh[mission];
    // Besides an unset range this turns away equal or reversed bounds, so the division below never
    // has a zero divisor; written as a negation, it also catches NaN.
    if (low == 0.0f || !(low < high)) {
        return;
    }
    spFleetStrength = 0.0f;
    // The callback only adds, hence the reset just before it. Callers choose whose strength is
    // measured: the pending ships or a warp start's fleet.
    strength();
    const float s = spFleetStrength;
    if (s <= low) {
        spFleetStrengthRatio = 0.0f;
    } else if (s >= high) {
        spFleetStrengthRatio = 1.0f;
    } else {
        // With bounds of 1000 and 3000, a strength of 1500 gives 500 / 2000 = 0.25.
        const float ratio = (s - low) / (high - low);
        spFleetStrengthRatio = ratio < 0.0f ? 0.0f : ratio > 1.0f ? 1.0f : ratio;
    }
}

void spPendingFleetStrength()
{
    const PlayerRecord* player = &universe.players[0];
    for (const ListNode* node = spPendingList.head; node != nullptr; node = node->next) {
        const auto* ship = static_cast<const Ship*>(node->object);
        if (ship->owner != player) {
            continue;
        }
        spFleetStrength += spShipStrength(ship);
        const auto* inside = static_cast<const ShipsInside*>(ship->shipsInside);
        // Ships inside a DDDFrigate are not counted, though the frigate itself is. For other ships
        // the count goes one level deep: ships inside those inside are not followed.
        if (ship->shipType == DDDFrigate || inside == nullptr) {
            continue;
        }
        for (const ListNode* in = inside->ships.head; in != nullptr; in = in->next) {
            spFleetStrength += spShipStrength(static_cast<const Ship*>(in->object));
        }
    }
    // Unspent resource units weigh the same as build cost, so saving them does not lower the
    // measured strength.
    spFleetStrength += float(player->resourceUnits);
}

void spMissionSpecialSetup()
{
    // Works on ships already in the universe, so callers run it after the mission's objects have
    // been read; earlier it would find no carriers to flag.
    if (spCampaignState.missionNumber != 10) {
        return;
    }
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        auto* ship = static_cast<Ship*>(node->object);
        if (ship->shipType == Carrier && ship->owner == &universe.players[1]) {
            ship->flags3 |= 0x20u;
        }
    }
}

void spMissionScriptStart(int32_t mission)
{
    CALL_TRACE();
    // Missions count from 1 and table entries from 0, so mission 10 is entry 9. Entries past the
    // campaign's sixteen cannot be started from here.
    const MissionScript* script = mission >= 1 && mission <= SP_MISSION_LAST ? missionScriptAt(mission - 1) : nullptr;
    if (script == nullptr) {
        debugFatalExitf(__FILE__, __LINE__, "\nUnsupported mission #%d", int(mission));
    }
    qivBeginMission(script->levelName, script->init, script->watch);
}

SpLevelWatch spMissionWatchByIndex(int32_t index)
{
    return index >= 0 && index <= MISSION_TUTORIAL_INDEX ? spWatchAt(index) : nullptr;
}

int32_t spMissionIndexOfWatch(SpLevelWatch watch)
{
    // The lowest matching index wins. A null watch matches the first index without one, and
    // spMissionWatchByIndex turns that index back into null.
    for (int32_t index = 0; index <= MISSION_NO_WATCH + 1; ++index) {
        if (spWatchAt(index) == watch) {
            return index;
        }
    }
    return -1;
}

SpLevelWatch spMissionWatchFromIndex(int32_t index)
{
    return index == -1 ? nullptr : spMissionWatchByIndex(index);
}

int32_t spPointByName(float out[4], const char* name)
{
    const float* point = qivPointLookup(name);
    for (int i = 0; i < 4; ++i) {
        // An unknown name still fills the output with zeros, so callers that ignore the result, as
        // spGameStart does, get the origin and not stale values.
        out[i] = point != nullptr ? point[i] : 0.0f;
    }
    return point != nullptr ? 1 : 0;
}

int32_t spStartPointGet(float out[4])
{
    // The fourth value is a heading in degrees, which spNisPlay converts to radians.
    return spPointByName(out, "StartPointPlayer");
}

int32_t spCameraStartPosition(Vector3* out)
{
    const float* point = qivPointLookup("StartCameraPosition");
    *out = point != nullptr ? Vector3{point[0], point[1], point[2]} : Vector3{0.0f, 0.0f, 0.0f};
    return point != nullptr ? 1 : 0;
}

void spGameStart()
{
    CALL_TRACE();
    SpCampaignState& s = spCampaignState;
    universe.players[1].resourceUnits = 0;
    spFleetStrengthRatio = 0.0f;
    tmTechStatesClear();
    gpMissionAutosavePath[0] = '\0'; // the restart offers this campaign's saves only
    if (spWarpMission == 0) {
        spMissionPaths(1);
        levelReadObjectsPass(spMissionDirectory, spMissionFile);
        spMissionSpecialSetup();
        spMissionScriptStart(1);
        spNisStartAtPlayer(SP_NIS_OPENING);
        return;
    }
    univCurPlayerSet(0);
    spMissionPaths(s.missionNumber);
    spFleetStrengthRatioCompute(s.missionNumber, spWarpFleetStrength);
    levelReadMissionBasic(spMissionDirectory, spMissionFile);
    float start[4];
    // The level loader registers the points, so this has to follow the mission read; before it the
    // fleet would be placed at the origin.
    spStartPointGet(start);
    spWarpFleetCreate(start);
    spMissionSpecialSetup();
    spWarpTechGrant(s.missionNumber);
    camCmdFocusPlayer(&camCmdMain, 0);
    spLevelMusicStart();
    spMissionScriptStart(s.missionNumber);
    // A warp start skips the opening cinematic and plays the mission's own load cinematic, if it
    // names one.
    if (s.loadNis > 0) {
        spNisStartAtPlayer(s.loadNis);
    }
}

void spNextMission()
{
    CALL_TRACE();
    SpCampaignState& s = spCampaignState;
    // Saved here and restored after univStateInit, so the game clock runs on across missions. The
    // mothership pointer stays good only if she has already left universe.ships, as the loop below
    // destroys every ship there.
    const uint32_t frame = universe.frame;
    const float step = universe.step;
    const float time = universe.time;
    Ship* mothership = universe.players[0].mothership;
    // The ships left behind go at once; so do the ships that scripts or
    // orders sent away and never brought back.
    for (uint32_t most = universe.ships.count; universe.ships.head != nullptr && most > 0; --most) {
        // The count taken beforehand limits the passes, so the loop ends even if a ship were to
        // stay at the head.
        auto* ship = static_cast<Ship*>(universe.ships.head->object);
        ship->deathCause = SP_LEFT_BEHIND;
        univDestroyShipNow(ship);
    }
    for (ListNode* node = spPendingList.head; node != nullptr;) {
        auto* ship = static_cast<Ship*>(node->object);
        // Read before the node can be released below. Ships whose record is not forced stay on the
        // list and travel to the next mission.
        ListNode* next = node->next;
        const ShipHyperspaceRecord* record = spShipHyperspaceRecord(ship);
        if (record != nullptr && record->forced != 0) {
            listNodeUnlink(node);
            memRelease(node);
            ship->deathCause = SP_LEFT_BEHIND;
            univFreeShip(ship);
        }
        node = next;
    }
    rmDependenciesReset();
    univTearDownGame();
    univStateInit();
    universe.frame = frame;
    universe.step = step;
    universe.time = time;
    universe.players[0].mothership = mothership;

    universe.players[1].aiPlayer = aiplayerNew(&universe.players[1], 2);
    spComputerPlayerHandOver(universe.players[1].aiPlayer, 0);
    qivSensorsStatic(0);
    s.computerManagersOn = 0;
    s.asteroidsCanMove = 0;

    ++s.missionNumber;
    spMissionPaths(s.missionNumber);
    universe.players[1].race = spOtherPlayerRace(universe.players[0].race);
    hrBegin();
    levelReadStaticsPass(spMissionDirectory, spMissionFile);
    // Sounds are held from here until after the load. The abort path also runs through the
    // matching release and hrEnd, so neither is left open.
    soundEventHoldSet(1);
    univStaticsLoadMarked(true);
    // A player who left the loading screen goes back to the main menu (the
    // universe tick sees mainLoadAborted): the new mission is not built.
    const bool aborted = hrLoadAborted != 0;
    if (!aborted) {
        trailColorsRecolorShips();
        trailColorsRecolorMissiles();
        // The carried ships are still on the pending list at this point, which is why that list is
        // measured and not the universe.
        spFleetStrengthRatioCompute(s.missionNumber, spPendingFleetStrength);
        levelReadMissionBasic(spMissionDirectory, spMissionFile);
        cmdFormationsSnap(&universe.orders);
        spMissionSpecialSetup();
        etgGameStartReset();
        trPendingLoad();
    }
    soundEventHoldSet(0);
    hrEnd();
    if (aborted) {
        mainLoadAborted = 1;
    } else {
        univDrawListRebuild();
    }
    bobBiggestRadiusForLevel();
    // Cleared last, because spLevelEnd keeps the pending ships and the input lock for as long as
    // this is set.
    spNextMissionPending = 0;
}

void spLevelEnd()
{
    CALL_TRACE();
    // The script runtime's tables hold the level's paths, points and volumes
    // in every game (the level loader registers them), so they go with every
    // level.
    poLevelEnd();
    qivMissionCleanup();
    if (singlePlayerGame == 0) {
        spOutListClear();
        spPendingRelease(1, 1);
        return;
    }
    pingAllRemove();
    // Between missions the pending ships are the player's surviving fleet, so they, the out list
    // and a jump in progress must outlive the old level.
    if (spNextMissionPending != 0) {
        return;
    }
    spGameInputUnlock();
    spOutListClear();
    spPendingRelease(1, 1);
    // A level that ends in the middle of a jump would otherwise leave the jump's screen and
    // whiteout over whatever comes next.
    if (spCampaignState.hyperspaceState != 0) {
        spHyperspaceScreenClose();
        camCmdFlagsClear(&camCmdMain, 7);
        spWhiteoutOn = 0;
        spWhiteoutLevel = 0.0f;
    }
}

void spGameEndCleanup()
{
    CALL_TRACE();
    qivResetRunState();
    spRollCallScreenUnload();
    qivSensorsStatic(0);
    soundEventSpeechMaskSet(0x800, 1);
    // The end of the campaign stopped the game view's drawing of the
    // universe; the next game draws it again.
    mrSceneShown = 1;
}

void spCampaignEnd()
{
    CALL_TRACE();
    // Emptied before the update so that the interface sees no selected ships.
    selCurrent->numShips = 0;
    ioSelectionUpdate();
    // Stays off until spGameEndCleanup turns it on again.
    mrSceneShown = 0;
    spCampaignEnded = 1;
    universe.gameOverTime = universe.time;
}

void spMissionFailed()
{
    CALL_TRACE();
    // The elimination comes first, since the winner test has to find player 0 already out.
    univEliminatePlayer(0, ELIM_MISSION_LOST);
    univTestForWinner();
}
