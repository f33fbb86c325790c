// The universe task and tick.
#include "universe/univtick.h"

#include <cstdio>

#include "ai/aiplayer.h"
#include "audio/speech.h"
#include "core/lang.h"
#include "core/list.h"
#include "core/maingame.h"
#include "core/mem.h"
#include "core/task.h"
#include "core/tweak.h"
#include "core/tweakfiles.h"
#include "effects/cloud.h"
#include "effects/etg.h"
#include "effects/neb.h"
#include "ingame/chat.h"
#include "ingame/cm.h"
#include "ingame/mr.h"
#include "ingame/ping.h"
#include "ingame/rm.h"
#include "net/autodownloadmap.h"
#include "Win32/borea.h"
#include "net/bounty.h"
#include "net/captain.h"
#include "net/crates.h"
#include "net/lag.h"
#include "net/net.h"
#include "net/netcmd.h"
#include "net/netglue.h"
#include "orders/cmd.h"
#include "orders/cmdexec.h"
#include "orders/protect.h"
#include "orders/tactics.h"
#include "render/camcmd.h"
#include "render/starshell.h"
#include "script/qiv.h"
#include "script/sp.h"
#include "script/tut.h"
#include "shiptypes/minelayer.h"
#include "ui/fe.h"
#include "ui/hr.h"
#include "universe/bob.h"
#include "universe/coll.h"
#include "universe/staticsload.h"
#include "universe/univ.h"
#include "universe/univdeath.h"
#include "universe/univdraw.h"
#include "universe/univelim.h"
#include "universe/univnew.h"
#include "universe/univpass.h"
#include "universe/univstats.h"

// Multiplayer game options of the game description.
static constexpr uint16_t UNIV_OPTION_INJECTIONS = 0x40;
// Adds ResLumpSumAmmount to each player still in the game, once, on the tick whose frame equals
// ResLumpSumTime.
static constexpr uint16_t UNIV_OPTION_LUMP_SUM = 0x80;
static constexpr uint16_t UNIV_OPTION_HYPERSPACE = 0x4000;
// The captain waits this much longer than the others before a game ends.
static constexpr float UNIV_CAPTAIN_GAME_OVER_DELAY = 5.0f;
// Sync packets taken in one task run during turbo playback. A packet drives up to two ticks, so
// one run can advance the game by 18 ticks.
static constexpr int32_t UNIV_TURBO_PACKETS = 9;
// A mask on the count of task runs: a probe goes out when the low five bits are zero, so on every
// 32nd count.
static constexpr int32_t UNIV_LAG_PROBE_MASK = 31;
// Value of a player record's state that excludes the player from injections, regeneration and the
// resource speech.
static constexpr int32_t UNIV_PLAYER_OUT = 1;
static constexpr float UNIV_WORLD_SIZE = 20000.0f;
static constexpr float UNIV_CAMERA_DISTANCE = 5000.0f;
static constexpr int UNIV_WORLD_RENDER_SLOTS = 3;

// Per game: set by univGameReset.
int32_t univLevelLoadState;
// Polled by univTask after each pass and cleared once the recording has been started.
int32_t univRecordingRequest;
// Per mission: set by univMissionReset.
int32_t univPaused;
// Unlike univPaused, this does not stop the tick: frame and time go on, bullets, missiles and
// effects still move, but orders are not executed and ships get univPassShipsPaused.
int32_t univPausedByScript;
int32_t univFastForward;

// Nonzero only while univClear is releasing the objects.
int32_t univClearingUniverse = 0;
Camera univCamera = {};

// Rate and frame are a pair for univPaced: the rate is a bit mask, not a period. With 255 and 86
// the regrowth check runs on frames 86, 342, 598 and so on.
int32_t REGROW_RESOURCES_CHECK_RATE = 255;
int32_t REGROW_RESOURCES_CHECK_FRAME = 86;
// Also a mask, used with frame 0: regeneration runs on frames 256, 512, 768 and so on.
int32_t regenerateRUrate = 255;
// Both the threshold below which a player receives resources and the ceiling that regeneration
// fills up to.
int32_t regenerateRUsIfUnder = 400;
int32_t regenerateRUs = 25;

// Per program: the universe task's count of its runs.
static int32_t univTaskTickCount = 0;
// Per game, cleared by its tear-down: this machine's ready packet sent, every
// player known ready.
static int32_t univReadySent = 0;
// The captain sets this when netcmdAllPlayersReady reports true; every other machine infers it
// from the first sync packet it takes in.
static int32_t univAllReady = 0;

static const TweakEntry univGalaxyTable[] = {
    tweakEntry("BackgroundColor", tweakReadColor, universe.backgroundColor),
    {nullptr, nullptr, nullptr, 0},
};

// Counts runs of the task, not game frames: it also advances while loading, during each turn of
// the download loop and while the game is paused.
int32_t univTaskTicks()
{
    return univTaskTickCount;
}

static bool univIsCaptain()
{
    return netMyPlayerIndex == netCaptainIndex;
}

// Either one sends even a game without network play through univSyncStep, so that its ticks are
// driven by packets.
static bool univRecordingOrPlayback()
{
    return netRecording || netPlayback;
}

// ---- the tick ---------------------------------------------------------------

static void univSpeakForLocalPlayer(uint32_t event)
{
    PlayerRecord* local = universe.curPlayer;
    if (local != nullptr && local->state != UNIV_PLAYER_OUT) {
        speechEventRequest(nullptr, event, 0, -1, local->index, 0, 0.0f, 0);
    }
}

// The balance and both statistics must change together, since the report checks resource totals
// against their sources.
static void univInjectAll(int32_t amount)
{
    for (uint16_t index = 0; index < universe.numPlayers && index < UNIV_PLAYER_RECORDS; ++index) {
        PlayerRecord* player = &universe.players[index];
        if (player->state != UNIV_PLAYER_OUT) {
            player->resourceUnits += amount;
            universe.stats[index].ruInjected += amount;
            universe.stats[index].totalGained += amount;
        }
    }
}

void univInjectResources()
{
    univInjectAll(int32_t(gameDescription.ResInjAmmount));
}

void univInjectLumpSum()
{
    univInjectAll(int32_t(gameDescription.ResLumpSumAmmount));
}

// Tops up poor players without lifting them above the threshold. With 400 and 25, a player holding
// 100 gets 25, one holding 390 gets 10, and one holding 400 or more gets nothing.
static void univRegenerate()
{
    for (uint16_t index = 0; index < universe.numPlayers && index < UNIV_PLAYER_RECORDS; ++index) {
        PlayerRecord* player = &universe.players[index];
        if (player->state == UNIV_PLAYER_OUT || player->resourceUnits >= regenerateRUsIfUnder) {
            continue;
        }
        // Positive here, because players at or above the threshold were skipped.
        const int32_t room = regenerateRUsIfUnder - player->resourceUnits;
        const int32_t added = regenerateRUs < room ? regenerateRUs : room;
        player->resourceUnits += added;
        universe.stats[index].ruGenerated += added;
    }
}

// The game-over deadlines; true when the game ended.
static bool univGameOverStep()
{
    // Zero means that no end is scheduled; any other value is the universe time at which the game
    // closes.
    if (universe.gameOverTime != 0.0f) {
        if (universe.gameOverAnnounceTime != 0.0f && universe.time >= universe.gameOverAnnounceTime) {
            univGameOverBanner();
            // Zeroing the time makes the banner appear once, although this step runs on every tick
            // until the deadline.
            universe.gameOverAnnounceTime = 0.0f;
        }
        // The captain's machine adds its delay to a local copy, so the shared deadline is
        // unchanged. With a deadline of 100 the others leave at 100 and the captain at 105.
        float deadline = universe.gameOverTime;
        if (netMultiplayerGame && univIsCaptain()) {
            deadline += UNIV_CAPTAIN_GAME_OVER_DELAY;
        }
        if (universe.time >= deadline) {
            spCloseGameScreens();
            // A lost campaign game stops running and opens the game-over screen; network games,
            // the credits and a finished campaign go straight back to the main menu.
            if (singlePlayerGame && !mainEndCredits && !spCampaignEnded) {
                mainGameRunning = 0;
                mrModesReset();
                feScreenOpen(mrGameRegion, "SP_Game_Over");
            } else {
                QuitToMain(nullptr, nullptr);
            }
            return true;
        }
    } else if (netMultiplayerGame && netSyncOverrun) {
        mrBannerTextSet(langStrings[strSyncPktQOverrun], 0);
        // Setting the deadline moves the following ticks into the branch above, so the overrun is
        // announced once and the game then ends in the usual way.
        universe.gameOverTime = universe.time + WAIT_TIME_TO_QUIT;
    }
    return false;
}

static void univMultiplayerResourceStep()
{
    const uint16_t options = gameDescription.flag;
    if ((options & UNIV_OPTION_INJECTIONS) &&
        int64_t(universe.frame) - universe.lastInjectionFrame == int64_t(gameDescription.ResInjInterval)) {
        // The next injection is measured from this one. With an interval of 1000 they fall on
        // frames 1000, 2000 and 3000. The test is for equality, so it relies on running every
        // tick; an interval of 0 never matches, as frames start at 1.
        universe.lastInjectionFrame = int32_t(universe.frame);
        univInjectResources();
        univSpeakForLocalPlayer(SPEECH_ResourcesInjected);
    }
    if ((options & UNIV_OPTION_LUMP_SUM) && universe.frame == gameDescription.ResLumpSumTime) {
        univInjectLumpSum();
        univSpeakForLocalPlayer(SPEECH_ResourcesInjected);
    }
    PlayerRecord* local = universe.curPlayer;
    // An unanswered alliance request lapses on exactly this frame.
    if (local != nullptr && universe.frame == local->allianceRequestFrame) {
        local->allianceRequest = 0;
    }
}

// True when the counter's bits under the mask equal frame. Even pacing needs a rate of the form
// 2^n - 1, giving a period of rate + 1, and a frame no larger than the rate, else it never
// matches.
static bool univPaced(uint32_t counter, int32_t rate, int32_t frame)
{
    return (counter & uint32_t(rate)) == uint32_t(frame);
}

// Advances the game by one step; 1 means that the game ended and the remaining passes were
// skipped. Networked machines have to run these passes in the same order, because the universe
// checksum compares their results.
static int32_t univTickSteps(float step)
{
    // univStateInit leaves the frame at 0, so the first tick of a game sees frame 1, which several
    // steps below test for.
    ++universe.frame;
    universe.step = step;
    universe.time += step;
    const uint32_t frame = universe.frame;

    if (univGameOverStep()) {
        return 1;
    }
    if (!singlePlayerGame && univPaced(frame, regenerateRUrate, 0)) {
        univRegenerate();
    }
    if (mainQuitRequested) {
        // Cleared before quitting, so that one request cannot also end the next game.
        mainQuitRequested = 0;
        spCloseGameScreens();
        QuitToMain(nullptr, nullptr);
        return 1;
    }
    // The first tick has no blobs to reuse, so it rebuilds whatever the pacing says. Ticks between
    // rebuilds only sort the members of the existing blobs, and the battle scan is considered only
    // on those.
    if (frame == 1 || univPaced(frame, REFRESH_COLLBLOB_RATE, REFRESH_COLLBLOB_FRAME)) {
        collBlobsRebuild();
    } else {
        if (univPaced(frame, REFRESH_COLLBLOB_RATE, REFRESH_COLLBLOB_BATTLEPING_FRAME)) {
            pingBattleScan();
        }
        collBlobsSortMembers();
    }
    cloudFrameUpdate();
    nebFrameUpdate();
    cmJobsUpdate();
    cmFactoriesUpdate();
    if (univPaced(frame, REFRESH_RESEARCH_RATE, REFRESH_RESEARCH_FRAME)) {
        rmResearchUpdate();
    }
    if (!singlePlayerGame) {
        univMultiplayerResourceStep();
    }
    // These counters are per tick, so they are zeroed before the collision passes.
    collNavigations = 0;
    collNavCandidates = 0;
    collNavTests = 0;
    if (frame == 1) {
        univShipsFirstTick();
        if (!singlePlayerGame) {
            // Runs after univShipsFirstTick, so the starting values are taken once the ships have
            // had their first-tick handling.
            univStatsStartFleetValue();
        }
    }
    if (singlePlayerGame) {
        spHyperspaceStep();
    } else if (gameDescription.flag & UNIV_OPTION_HYPERSPACE) {
        spHyperspaceListsStep();
    }
    collWeaponPass();
    cratesUpdate();
    aiplayerStepAll();
    // Under a script pause orders stay in the list unexecuted and are picked up when the pause
    // ends.
    if (!univPausedByScript) {
        cmdOrdersExecute(&universe.orders);
        cmdProtectRetaliate(&universe.orders);
    }
    tacticsRetreatCheck();
    minelayerMineFormationsUpdate();
    collShipPass();
    univPassMinorAsteroids();
    univPassBullets();
    univPassMissiles();
    // The paused ship pass replaces three passes: derelicts and resources do not advance either.
    if (univPausedByScript) {
        univPassShipsPaused();
    } else {
        univPassDerelicts();
        univPassResources();
        univPassShips();
    }
    univPassEffects();
    univWrecksPass();
    univDyingShipsPass();
    univDyingResourcesPass();
    univDyingDerelictsPass();
    univDyingMissilesPass();
    if (univPaced(frame, REGROW_RESOURCES_CHECK_RATE, REGROW_RESOURCES_CHECK_FRAME)) {
        univRegrowResources();
    }
    // The mission change waits until the object passes of this tick are over. An aborted load ends
    // the game, and the flag is cleared after the quit so that it does not affect a later load.
    if (spNextMissionPending) {
        spNextMission();
        if (mainLoadAborted) {
            QuitToMain(nullptr, nullptr);
            mainLoadAborted = 0;
            return 1;
        }
    }
    // univStateInit zeroes bountiesChecked, so the first tick computes the fleet values at once
    // instead of waiting for the paced frame.
    if (universe.bountiesChecked == 0 || univPaced(frame, CHECK_BOUNTIES_RATE, CHECK_BOUNTIES_FRAME)) {
        universe.bountiesChecked = 1;
        bountyFleetValues();
    }
    return 0;
}

// Per program: set by the programs that watch every tick.
static UnivTickObserver univTickObserver;

void univTickObserverSet(UnivTickObserver observer)
{
    univTickObserver = observer;
}

// Runs one tick and then the observer, which is called even for a tick that ended the game.
// Callers must stop ticking when the result is nonzero.
int32_t univTickUpdate(float step)
{
    const int32_t ended = univTickSteps(step);
    if (univTickObserver != nullptr) {
        univTickObserver();
    }
    return ended;
}

// ---- the task ---------------------------------------------------------------

static void univLoadStep()
{
    // The flag may already be set by an abort during the map download, and mainGameBegin may set
    // it too, which is why it is tested again below.
    if (!mainLoadAborted) {
        mainGameBegin(nullptr);
    }
    hrEnd();
    // Set for an aborted load as well, so the task does not enter the load step again on its next
    // pass.
    univLevelLoadState = UNIV_LOAD_LOADED;
    if (mainLoadAborted) {
        QuitToMain(nullptr, nullptr);
        mainLoadAborted = 0;
    } else if (netMultiplayerGame) {
        captainGameStart();
    }
}

// The map check of a network game; true when files must be downloaded first.
static bool univMapCheck()
{
    if (!netLanGame) {
        boreaCloseRoutingConnection();
    }
    const int32_t players = gameDescription.numPlayers;
    // The scenario name may fill its array without a terminator. The precision limits how much is
    // read, and the extra byte leaves room for the terminating zero.
    char pattern[sizeof gameDescription.scenarioFile + 1];
    std::snprintf(pattern, sizeof pattern, "%.*s", int(sizeof gameDescription.scenarioFile),
                  gameDescription.scenarioFile);
    // Player 0 sends the variant of this game's player count.
    const int32_t sendFrom = netMyPlayerIndex == 0 ? players : 0;
    // In a four-player game player 0 passes 4 for both last arguments and everyone else passes 0.
    autodownloadmapSetLevel(pattern, players, sendFrom, sendFrom);
    // Called whether or not a download follows; the matching hrEnd is in univLoadStep, which both
    // paths reach.
    hrBegin();
    if (!autodownloadmapNeeded()) {
        return false;
    }
    hrPhaseBegin();
    if (netMyPlayerIndex == 0) {
        autodownloadmapListFiles();
    }
    autodownloadmapStatusText();
    return true;
}

// The map download: a loop that only the loading screen's redraws interrupt.
static void univMapDownload()
{
    // Player 0 sends and the others receive. The loop ends when the transfer is complete, or on a
    // receiver when loading is aborted; univLoadStep then sees the flag and does not begin the
    // game.
    for (;;) {
        ++univTaskTickCount;
        autodownloadmapNothing();
        if (netMyPlayerIndex == 0) {
            if (autodownloadmapSendNextFile()) {
                hrProgressReport(1.0f);
                return;
            }
            hrProgressReport(autodownloadmapSentFraction());
        } else {
            if (autodownloadmapAllReceived()) {
                hrProgressReport(1.0f);
                return;
            }
            hrProgressReport(autodownloadmapReceivedFraction());
            if (mainLoadAborted) {
                return;
            }
        }
    }
}

static void univDrawListsRefresh()
{
    if (universe.drawListFrozen) {
        return;
    }
    // Pacing follows task runs rather than universe.frame, so the lists are still refreshed while
    // the game is paused and the frame stands still.
    const uint32_t ticks = uint32_t(univTaskTickCount);
    if (universe.frame == 1 || univPaced(ticks, REFRESH_RENDERLIST_RATE, REFRESH_RENDERLIST_FRAME)) {
        univDrawListRebuild();
    }
    if (universe.frame == 1 || univPaced(ticks, REFRESH_MINORRENDERLIST_RATE, REFRESH_MINORRENDERLIST_FRAME)) {
        univNearMinorListRebuild();
    }
}

static void univSinglePlayerStep()
{
    if (univPaused) {
        return;
    }
    constexpr uint64_t running = uint64_t(1) << TUT_COMMAND_GAMERUNNING, frame = uint64_t(1) << TUT_COMMAND_QIVFRAME;
    // While the tutorial holds the game no tick runs. The frame bit flips on every run and qivTick
    // is called only when it becomes set, so on every other run.
    if (tutorialGame && (tutCommandBits & running) == 0) {
        tutCommandBits ^= frame;
        if (tutCommandBits & frame) {
            qivTick();
        }
        return;
    }
    univTickUpdate(UNIV_TICK_SECONDS);
}

static void univSyncStep()
{
    // A machine other than the captain's reports ready once. Recordings and playbacks have nobody
    // to wait for.
    if (!univRecordingOrPlayback() && !univAllReady && !univIsCaptain() && !univReadySent) {
        netcmdSendReady(netMyPlayerIndex);
        univReadySent = 1;
    }
    if (netMultiplayerGame) {
        chatPendingFlush();
        captainPacketsProcess();
        netcmdDropCheck();
        if ((univTaskTickCount & UNIV_LAG_PROBE_MASK) == 0) {
            lagProbeSend();
        }
    }
    // Returns before a packet is taken, so a paused playback resumes at the same packet.
    if (univRecordingOrPlayback() && univPaused) {
        return;
    }
    const int32_t syncLoops = (univRecordingOrPlayback() && netPlaybackTurbo) ? UNIV_TURBO_PACKETS : 1;
    for (int32_t syncLoop = 0; syncLoop < syncLoops; ++syncLoop) {
        // The result is 0 when there is no packet to play, and 2 when both ticks of the packet
        // should run without a yield between them.
        const int32_t intake = netcmdReceiveSyncPacket(&universe.orders);
        if (intake == 0) {
            continue;
        }
        if (netMultiplayerGame) {
            // A packet arriving shows that the game is under way, so no ready message is needed
            // any more.
            univAllReady = 1;
            captainNetworkTrouble();
        }
        netcmdPrintQueueStats();
        if (univTickUpdate(UNIV_TICK_SECONDS)) {
            return;
        }
        if (intake != 2 && syncLoops == 1) {
            // Spreads the packet's two ticks over two turns of the task. Turbo playback skips this
            // to run as fast as it can.
            taskYield();
        }
        // Other tasks may have ended the game during the yield, so this is tested before the
        // second tick.
        if (!mainGameRunning) {
            return;
        }
        if (univTickUpdate(UNIV_TICK_SECONDS)) {
            return;
        }
    }
}

static void univRunningStep()
{
    ++univTaskTickCount;
    univDrawListsRefresh();
    if (!netMultiplayerGame && !univRecordingOrPlayback()) {
        univSinglePlayerStep();
    } else {
        univSyncStep();
    }
}

static void univTaskPass()
{
    // Only the captain polls for readiness, and the check stops once it has succeeded.
    if (netMultiplayerGame && netGameStarted && mainGameRunning && univIsCaptain() && !univAllReady &&
        netcmdAllPlayersReady()) {
        univAllReady = 1;
    }
    switch (univLevelLoadState) {
    case UNIV_LOAD_START:
        ++univTaskTickCount;
        // With no files to fetch the game loads in this same run; otherwise the download starts on
        // the next one.
        if (!univMapCheck()) {
            univLoadStep();
        } else {
            univLevelLoadState = UNIV_LOAD_DOWNLOADING;
        }
        break;
    case UNIV_LOAD_DOWNLOADING:
        univMapDownload();
        univLoadStep();
        break;
    // Loads without the map check.
    case UNIV_LOAD_START_GAME:
        ++univTaskTickCount;
        univLoadStep();
        break;
    default:
        if (mainGameRunning) {
            univRunningStep();
        } else if (!netGameStarted && netGameLaunched) {
            // The network layer has launched a game that has not started here yet, so it is
            // started from the task, outside any tick.
            StartNewGame(nullptr, nullptr);
        }
        break;
    }
}

void univTask()
{
    taskYield();
    for (;;) {
        univTaskPass();
        // Handled between passes, so a recording never begins in the middle of a packet's ticks.
        if (univRecordingRequest) {
            netcmdRecordStart();
            univRecordingRequest = 0;
        }
        taskYield();
    }
}

// ---- start-up, reset, clear, shut-down -------------------------------------

void univGameReset()
{
    univLevelLoadState = UNIV_LOAD_IDLE;
    univRecordingRequest = 0;
}

void univMissionReset()
{
    univPausedByScript = 0;
    univFastForward = 0;
}

void univCameraAndPlayersInit()
{
    // Loops over the player records are bounded by this count, so univPlayersRelease has to run
    // before it is zeroed.
    universe.numPlayers = 0;
    camSetup(&univCamera, UNIV_CAMERA_DISTANCE);
    camCmdReset(&camCmdMain);
}

void univPlayersRelease()
{
    for (uint16_t index = 0; index < universe.numPlayers && index < UNIV_PLAYER_RECORDS; ++index) {
        PlayerRecord* player = &universe.players[index];
        if (player->aiPlayer != nullptr) {
            aiplayerDelete(player->aiPlayer);
            player->aiPlayer = nullptr;
        }
        // The ships are freed separately by univClear, so the pointer is dropped here rather than
        // left dangling.
        player->mothership = nullptr;
    }
}

// Puts the universe record in its state before frame 1. Lists are emptied without freeing what
// they hold, so the objects of an earlier game must already have gone through univClear.
void univStateInit()
{
    universe.step = UNIV_TICK_SECONDS;
    universe.time = 0.0f;
    universe.worldSize = UNIV_WORLD_SIZE;
    // The previous shell is released first, so repeated calls do not leak one. The new shell's two
    // sizes, 19999 and 20000, come from worldSize, which must therefore be set beforehand.
    starShellFree(static_cast<StarShell*>(universe.starShell));
    universe.starShell = starShellCreate(NumStars, universe.worldSize - 1.0f, universe.worldSize);
    universe.frame = 0;
    universe.nextResourceId = 0;
    universe.nextDerelictId = 0;
    universe.nextShipId = 0;
    universe.nextMissileId = 0;
    univIdTablesReset();
    universe.gameOverAnnounceTime = 0.0f;
    universe.gameOverTime = 0.0f;
    universe.lastInjectionFrame = 0;
    universe.bountiesChecked = 0;
    universe.crateCount = 0;
    universe.crateCheckTime = 0.0f;
    universe.blobResetRequest = 0;
    listSetEmpty(&universe.drawList);
    listSetEmpty(&universe.nearMinorList);
    universe.drawListFrozen = 0;
    LinkedList* lists[] = {
        &universe.allObjects,     &universe.minorObjects,   &universe.effects,      &universe.ships,
        &universe.bullets,        &universe.resources,      &universe.derelicts,    &universe.impactable,
        &universe.missiles,       &universe.mineFormations, &universe.dyingResources, &universe.dyingDerelicts,
        &universe.dyingShips,     &universe.dyingMissiles,  &universe.blobs,        &universe.retreats,
        &universe.attackMemory,   &universe.regrowthVolumes,
    };
    for (LinkedList* list : lists) {
        listSetEmpty(list);
    }
}

void univModuleInit()
{
    // The tables have to exist before univStateInit resets them.
    univIdTablesInit();
    univStateInit();
    tweakFileLoad(nullptr, "Galaxy.script", univGalaxyTable);
    cmdOrderListInit(&universe.orders);
    univCameraAndPlayersInit();
    univStaticsTablesClear();
    for (UnivObject*& slot : universe.worldRender) {
        slot = nullptr;
    }
}

// Frees the statics only when the object owns a private copy; shared ones are left alone. Clearing
// the pointer and the flag makes a second call harmless.
static void univPrivateStaticsFree(UnivObject* object)
{
    if (object->flags & SOF_OwnStatics) {
        memRelease(object->statics);
        object->statics = nullptr;
        object->flags &= ~SOF_OwnStatics;
    }
}

// Releases what an object owns, by kind, before the record is freed.
static void univObjectRelease(UnivObject* object)
{
    switch (object->objtype) {
    case OBJ_ShipType: {
        auto* ship = static_cast<Ship*>(object);
        ship->deathCause = DEATH_UniverseRemoved;
        univFreeShipData(ship);
        break;
    }
    case OBJ_AsteroidType:
    case OBJ_GasType:
        univPrivateStaticsFree(object);
        break;
    case OBJ_NebulaType:
        // The chunk is reported as removed while its statics are still there.
        nebChunkRemoved(object);
        univPrivateStaticsFree(object);
        break;
    case OBJ_DustType: {
        auto* cloud = static_cast<ResourceObject*>(object);
        if (cloud->kindData != nullptr) {
            cloudLookFree(cloud->kindData);
            cloud->kindData = nullptr;
        }
        univPrivateStaticsFree(object);
        break;
    }
    case OBJ_DerelictType:
        univFreeDerelictData(static_cast<Derelict*>(object));
        break;
    case OBJ_MissileType:
        univFreeMissileData(static_cast<Missile*>(object));
        break;
    case OBJ_EffectType:
        etgEffectFreeParts(static_cast<Effect*>(object));
        break;
    default:
        break;
    }
}

// Frees every object and empties every list of the universe.
static void univClear()
{
    univIdTablesFree();
    univClearingUniverse = 1;
    spLevelEnd();
    univClearForgetBegin();
    // The first pass frees only what the objects own and takes them off the draw list; the records
    // stay allocated until both loops are done, so release code can still reach other objects.
    for (ListNode* node = universe.allObjects.head; node != nullptr; node = node->next) {
        auto* object = static_cast<UnivObject*>(node->object);
        univObjectRelease(object);
        univDrawListUnlink(object);
    }
    // Minor objects are released more simply: private statics are all that is freed for them here.
    for (ListNode* node = universe.minorObjects.head; node != nullptr; node = node->next) {
        auto* object = static_cast<UnivObject*>(node->object);
        univPrivateStaticsFree(object);
        univDrawListUnlink(object);
    }
    univClearForgetEnd();
    listFreeAllObjects(&universe.allObjects);
    listFreeAllObjects(&universe.minorObjects);
    LinkedList* emptied[] = {&universe.effects,   &universe.ships,      &universe.bullets, &universe.resources,
                             &universe.derelicts, &universe.impactable, &universe.missiles};
    // These lists refer to records that were freed through the main list above, so they are only
    // emptied; freeing through them would free the same memory twice.
    for (LinkedList* list : emptied) {
        listSetEmpty(list);
    }
    univDyingListsFree();
    bobTreeFree(&universe.blobs);
    listFreeAllObjects(&universe.mineFormations);
    listFreeAllObjects(&universe.regrowthVolumes);
    univClearingUniverse = 0;
}

void univGameEndHook()
{
}

void univTearDownGame()
{
    // The ready handshake starts afresh for the next game.
    univReadySent = 0;
    univAllReady = 0;
    cmdOrderListFree(&universe.orders);
    pingAllRemove();
    cmFactoriesClear();
    // The AI players go before the ships and other objects that univClear frees.
    univPlayersRelease();
    univClear();
    for (int slot = 0; slot < UNIV_WORLD_RENDER_SLOTS; ++slot) {
        universe.worldRender[slot] = nullptr;
    }
}

void univModuleClose()
{
    cmdOrderListClose(&universe.orders);
    camCmdClose(&camCmdMain);
    univPlayersRelease();
    univClear();
    // Shared statics are freed after the objects, whose release functions may still use them.
    univStaticsFreeAll();
    starShellFree(static_cast<StarShell*>(universe.starShell));
    // Left null so that no pointer to the freed shell remains in the universe record.
    universe.starShell = nullptr;
}
