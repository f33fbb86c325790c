// Game begin and end.
#include "core/maingame.h"

#include <cstdio>
#include <cstring>

#include "Win32/borea.h"
#include "ai/aiplayer.h"
#include "ai/stat.h"
#include "ai/statmode.h"
#include "audio/music.h"
#include "audio/soundevent.h"
#include "audio/subtitle.h"
#include "core/calllog.h"
#include "core/debug.h"
#include "core/lang.h"
#include "core/maincmdline.h"
#include "core/mainoptions.h"
#include "core/mainsystems.h"
#include "core/msgqueue.h"
#include "core/rng.h"
#include "core/tweakfiles.h"
#include "effects/cloud.h"
#include "effects/etg.h"
#include "effects/neb.h"
#include "effects/part.h"
#include "ingame/chat.h"
#include "ingame/cm.h"
#include "ingame/io.h"
#include "ingame/mr.h"
#include "ingame/ping.h"
#include "ingame/rm.h"
#include "ingame/tb.h"
#include "ingame/tm.h"
#include "net/autodownloadmap.h"
#include "net/bounty.h"
#include "net/captain.h"
#include "net/lg.h"
#include "net/mg.h"
#include "net/net.h"
#include "net/netcmd.h"
#include "net/netglue.h"
#include "orders/sel.h"
#include "orders/tactics.h"
#include "platform/time.h"
#include "render/btg.h"
#include "render/camera.h"
#include "render/detail.h"
#include "render/glc.h"
#include "render/glcap.h"
#include "render/rndstate.h"
#include "render/teamcolor.h"
#include "render/tr.h"
#include "render/trail.h"
#include "render/trload.h"
#include "script/hyperspacegate.h"
#include "script/nis.h"
#include "script/sp.h"
#include "script/tut.h"
#include "script/tutoverlay.h"
#include "script/tutpointer.h"
#include "ui/cp.h"
#include "ui/cred.h"
#include "ui/cs.h"
#include "ui/fe.h"
#include "ui/fib.h"
#include "ui/gp.h"
#include "ui/hr.h"
#include "ui/mouse.h"
#include "ui/op.h"
#include "universe/bob.h"
#include "universe/levelfile.h"
#include "universe/savegame.h"
#include "universe/staticsload.h"
#include "universe/univ.h"
#include "universe/univcaps.h"
#include "universe/univstats.h"
#include "universe/univtick.h"

// Per game: set by mainGameReset.
int32_t mainGameRunning;
// Raised while a level loads and tested by the start functions once mainGameBegin has returned;
// they then leave through QuitToMain.
int32_t mainLoadAborted;
int32_t mainQuitRequested;
// QuitToMain must read this before it ends the game, because mainGameReset clears it.
int32_t mainEndCredits;

// The game being started.
int32_t mainGameMode;
// Humans and computer players together once a game is set up; a network start holds only the
// humans here for a while and adds the computers last.
uint16_t mainPlayersInGame;
uint16_t mainLocalPlayer;
// Nonzero where this machine runs the computer player of the slot. In a network game the other
// machines' computer players stay 0 here.
uint8_t mainComputerPlayers[8];
char playerNameTable[MAIN_PLAYER_NAMES][MAIN_PLAYER_NAME_BYTES];
// For a network game, the human slot whose machine runs the computer player of this slot.
uint8_t mainComputerHosts[8];
char mainLevelDirectory[MAIN_LEVEL_PATH_SIZE];
char mainLevelFile[MAIN_LEVEL_PATH_SIZE];
int32_t mainSkipTutorialAlert;
// Not cleared by mainGameReset: the tables are loaded by the first game that gets that far and are
// kept for the later ones.
int32_t mainEffectTablesLoaded;

namespace {

constexpr int32_t FIB_CREATE_STATUS = 0x4;
// How long a leaving machine waits for the glue to send its notices.
constexpr int MAIN_LEAVE_SEND_MS = 100;
// The sound event track of the main menu, and of the end credits.
constexpr int32_t MAIN_MENU_TRACK = 0;
constexpr int32_t MAIN_CREDITS_TRACK = 28;

// The precision limits how much of the name is read as well as written, so a source that fills its
// field without a terminator is accepted. The slot is not checked and must lie inside the table.
void mainPlayerNameSet(int32_t slot, const char* name)
{
    std::snprintf(playerNameTable[slot], MAIN_PLAYER_NAME_BYTES, "%.*s", int(MAIN_PLAYER_NAME_BYTES - 1), name);
}

bool mainNetworkGame()
{
    return netMultiplayerGame != 0;
}

bool mainCampaign()
{
    return mainGameMode == MAIN_MODE_CAMPAIGN;
}

bool mainTutorial()
{
    return mainGameMode == MAIN_MODE_TUTORIAL;
}

bool mainSinglePlayer()
{
    return singlePlayerGame != 0;
}

// The computer colours of a race: one pair for race 0, one for any other.
TextureColorInfo mainComputerColours(int32_t race)
{
    return teamColorDefaults[race == 0 ? 1 : 0];
}

// Step 5: colours, races and names of the players.
void mainPlayersDescribe(bool newGame)
{
    if (mainNetworkGame()) {
        // Humans take the first slots and computers the rest: with 5 players of whom 2 are
        // computers, slots 0 to 2 are human and 3 and 4 are not.
        const int32_t humans = mainPlayersInGame - gameDescription.numComputers;
        for (int32_t slot = 0; slot < mainPlayersInGame && slot < 8; ++slot) {
            const PlayerRow& row = gameDescription.playerRows[slot];
            PlayerRecord& player = universe.players[slot];
            // A race number outside the known ones falls back to R1, so that it cannot be used as
            // an index later.
            player.race = row.race < UNIV_RACE_COUNT ? int32_t(row.race) : int32_t(R1);
            if (slot < humans) {
                if (row.colorsPicked != 0) {
                    teamColorPlayerSet(slot, row.baseColor, row.stripeColor);
                } else {
                    const TextureColorInfo colours = teamColorSchemes[slot].textureColors;
                    teamColorPlayerSet(slot, colours.base, colours.stripe);
                }
                char name[MAIN_PLAYER_NAME_BYTES];
                // The name field of the row need not end in a terminator, hence the fixed-length
                // copy and the one set by hand.
                std::memcpy(name, row.name, MAIN_PLAYER_NAME_BYTES - 1);
                name[MAIN_PLAYER_NAME_BYTES - 1] = '\0';
                mainPlayerNameSet(slot, name);
            } else {
                TextureColorInfo colours = teamColorSchemes[slot].textureColors;
                if (slot == 1 && ColorsPicked) {
                    colours = mainComputerColours(player.race);
                }
                teamColorPlayerSet(slot, colours.base, colours.stripe);
                char name[MAIN_PLAYER_NAME_BYTES];
                // Computers are numbered from 1 after the humans: with 3 humans, slot 3 gives 3 -
                // 3 + 1 = 1.
                std::snprintf(name, sizeof name, "%s %i", langStrings[strComputerName], slot - netPlayerCount + 1);
                mainPlayerNameSet(slot, name);
            }
        }
        return;
    }
    // For a saved game only the colours are set, from the schemes of the slots. Races, names and
    // the computer player marks are left alone.
    if (!newGame) {
        for (int32_t slot = 0; slot < universe.numPlayers && slot < 8; ++slot) {
            const TextureColorInfo colours = teamColorSchemes[slot].textureColors;
            teamColorPlayerSet(slot, colours.base, colours.stripe);
        }
        return;
    }
    if (ColorsPicked) {
        teamColorPlayerSet(0, PlayerBaseColor, PlayerStripeColor);
    } else {
        const TextureColorInfo colours = teamColorSchemes[0].textureColors;
        teamColorPlayerSet(0, colours.base, colours.stripe);
    }
    // Any race other than 0 is treated as 1, and the opponents below get the other of the two.
    const int32_t race = PlayerRace == 0 ? 0 : 1;
    universe.players[0].race = race;
    if (mainTutorial()) {
        universe.players[1].race = race == 0 ? 1 : 0;
        mainComputerPlayers[1] = 1;
        return;
    }
    debugPrintf("\nplayer is race %d", PlayerRace);
    for (int32_t slot = 1; slot < mainPlayersInGame && slot < 8; ++slot) {
        universe.players[slot].race = race == 0 ? 1 : 0;
    }
    const TextureColorInfo computer = mainComputerColours(universe.players[1].race);
    teamColorPlayerSet(1, computer.base, computer.stripe);
    // With two players the opponent in slot 1 is marked as a computer here, whatever the start
    // function put there.
    if (mainCampaign() || mainPlayersInGame == 2) {
        mainComputerPlayers[1] = 1;
    }
}

// Step 7: the level's paths and its statics pass; false when the level name
// pattern is refused.
bool mainLevelPathsAndStatics(bool newGame)
{
    // A tutorial gets its paths and statics pass for new and saved games alike. Campaign, skirmish
    // and network games do this only when new; for a saved one the function reports success
    // without touching the paths.
    if (mainTutorial()) {
        tutLevelPaths(mainLevelDirectory, mainLevelFile);
    } else if (mainCampaign()) {
        if (!newGame) {
            return true;
        }
        spMissionPaths(singlePlayerMission);
        std::snprintf(mainLevelDirectory, sizeof mainLevelDirectory, "%s", spMissionDirectory);
        std::snprintf(mainLevelFile, sizeof mainLevelFile, "%s", spMissionFile);
    } else {
        if (!newGame) {
            return true;
        }
        const char* pattern = mainNetworkGame() ? gameDescription.scenarioFile : csScenarioPattern(spCurrentSelected);
        // One byte longer than the field, because a pattern that fills the field has no terminator
        // of its own.
        char pat[sizeof gameDescription.scenarioFile + 1];
        std::snprintf(pat, sizeof pat, "%.*s", int(sizeof gameDescription.scenarioFile), pattern);
        if (!levelMultiplayerPaths(pat, mainPlayersInGame, mainLevelDirectory, sizeof mainLevelDirectory,
                                   mainLevelFile, sizeof mainLevelFile)) {
            debugPrintf("\nThe level name \"%s\" is refused.", pat);
            return false;
        }
    }
    levelReadStaticsPass(mainLevelDirectory, mainLevelFile);
    return true;
}

// Step 9: every player of a new game.
void mainPlayersReset()
{
    universe.numPlayers = mainPlayersInGame;
    univStatsClear();
    // Set before the loop, which asks for each player's starting bounty level from the same fleet
    // size.
    bountySetSize(gameDescription.startingFleet);
    // Record 8 lies behind the eight player slots and is reset apart from them; the loops over the
    // players stop before it.
    universe.players[8] = PlayerRecord{};
    universe.players[8].index = 8;
    for (int32_t slot = 0; slot < mainPlayersInGame && slot < 8; ++slot) {
        PlayerRecord& player = universe.players[slot];
        player.mothership = nullptr;
        player.resourceUnits = 0;
        player.state = 0;
        player.autoLaunch = 31;
        player.bountyLevel = bountyStartLevel(gameDescription.startingFleet);
        univCapsClearPlayer(&player);
        // The last argument is 1 only for a computer player of the campaign.
        rmPlayerInit(&player, 1, mainCampaign() && mainComputerPlayers[slot] != 0 ? 1 : 0);
        player.outMark = 0;
        player.aiPlayer = nullptr;
        player.index = uint16_t(slot);
        // Only slots marked for this machine get a computer player; the others keep the null set
        // above, which later code tests before using it. The campaign uses level 2, other games
        // take the level from the chosen percentage.
        if (mainComputerPlayers[slot] != 0) {
            const int32_t level = mainCampaign() ? 2 : opLevelFromPercent(gameDescription.aiplayerDifficultyLevel);
            player.aiPlayer = aiplayerNew(&player, level);
        }
    }
}

// Step 12 of a skirmish or network game: the starting resources.
int32_t mainStartingResources()
{
    // Any value other than 0, 1 or 2 gives 10 units.
    switch (gameDescription.startingResources) {
    case 0:
        return resourceStartSmall;
    case 1:
        return resourceStartMedium;
    case 2:
        return resourceStartLarge;
    default:
        return 10;
    }
}

// Puts the level's objects and the rules of the mode in place. It needs the paths from
// mainLevelPathsAndStatics and the players from mainPlayersReset or the saved game, since slot 1's
// computer player is handed over in the tutorial and campaign branches.
void mainModeSetUp(bool newGame)
{
    if (mainTutorial()) {
        spComputerPlayerHandOver(universe.players[1].aiPlayer, 0);
        if (newGame) {
            tutLevelStart(mainLevelDirectory, mainLevelFile);
        }
        tutImagesLoad();
    } else if (mainCampaign()) {
        spComputerPlayerHandOver(universe.players[1].aiPlayer, 0);
        if (newGame) {
            spGameStart();
        }
    } else {
        statLoad();
        // When the statistics start-up takes the place of the game, a quit is requested and no
        // level objects are read.
        if (newGame && statStartUpReplacesGame()) {
            mainQuitRequested = 1;
        } else if (newGame) {
            levelReadObjectsPass(mainLevelDirectory, mainLevelFile);
            const int32_t resources = mainStartingResources();
            for (int32_t slot = 0; slot < universe.numPlayers && slot < 8; ++slot) {
                universe.players[slot].resourceUnits = resources;
            }
            universe.startingResources = resources;
            // With harvesting off, the collector is barred for both races, so it does not matter
            // who plays which.
            if ((gameDescription.flag & GAME_HARVESTING_ENABLED) == 0) {
                rmShipTypeAllowSet(R1, ResourceCollector, false);
                rmShipTypeAllowSet(R2, ResourceCollector, false);
            }
            statStartUpAfterLevel();
        }
    }
    if (netcmdMenuRecordingActive()) {
        camPlayerOut = 1;
    }
}

// Step 13.
void mainGameStartDraws(bool newGame)
{
    if (!newGame) {
        soundEventTrackBegin(levelSongNumber);
        return;
    }
    // Takes one number from the universe stream, so it has to come after rngAllReset. Removing or
    // moving the draw would shift every later number of that stream.
    const uint32_t sync = rngNext(RNG_UNIVERSE_STREAM);
    debugPrintf("\nSYNC NUMBER: %d", int32_t(sync));
    // With research switched off outside single-player games, the players are granted the wide
    // mask at once; otherwise the mask is 0.
    const bool grantAll = !mainSinglePlayer() && (gameDescription.flag & GAME_RESEARCH_ENABLED) == 0;
    for (int32_t slot = 0; slot < universe.numPlayers && slot < 8; ++slot) {
        rmTechGrant(&universe.players[slot], grantAll ? 0x7FFFFFFFu : 0u);
    }
    // A loop of its own, so that every player's technology is granted before the first computer
    // player starts.
    for (int32_t slot = 0; slot < universe.numPlayers && slot < 8; ++slot) {
        if (universe.players[slot].aiPlayer != nullptr) {
            aiplayerLevelStart(universe.players[slot].aiPlayer);
        }
    }
}

// The last steps of the set-up, also after an aborted load.
void mainGameBeginFinish()
{
    if (mainLoadAborted) {
        trAllGLFree(true);
    }
    bobBiggestRadiusForLevel();
    if (!mainLoadAborted) {
        // The upper byte is forced to 255, whatever the level's colour holds there.
        rndSetClearColor(universe.backgroundColor | 0xFF000000u);
    }
    // Releases the hold that mainGameBegin sets for the loading. It runs for aborted loads too,
    // which would otherwise leave it set.
    soundEventHoldSet(0);
    if (mainTutorial()) {
        soundEventTrackBegin(levelSongNumber);
    }
    // Set after an aborted load as well, so this flag does not tell that a level is there;
    // mainLoadAborted does.
    mainGameRunning = 1;
}

// Opens a front-end screen over the game region; a screen the front end has
// not loaded is reported and nothing opens.
void mainScreenOpen(const char* name)
{
    if (feScreenLookup(name) == nullptr) {
        debugNonFatalPrintf(__FILE__, __LINE__, "the screen \"%s\" is not loaded", name);
        return;
    }
    feScreenOpen(mrGameRegion, name);
}

} // namespace

// Runs as the last step of mainGameEnd, whose earlier steps still ask for the mode and the
// single-player flag. The number of players and the effect table mark are not touched.
void mainGameReset()
{
    mainGameRunning = 0;
    univPaused = 0;
    mainLoadAborted = 0;
    mainQuitRequested = 0;
    mainEndCredits = 0;
    mainSkipTutorialAlert = 0;
    // Set by a campaign or tutorial game's start; a skirmish or a network
    // game after it must not run on the single-player rules or its mode.
    singlePlayerGame = 0;
    mainGameMode = MAIN_MODE_SKIRMISH;
}

// Sets up a game and loads its level; null means a new game, otherwise the name of a saved one.
// Failure is reported only through mainLoadAborted. The start functions place the call between
// hrBegin and hrEnd and test the flag afterwards.
void mainGameBegin(const char* savedGame)
{
    CALL_TRACE();
    const bool newGame = savedGame == nullptr;
    soundEventTrackFadeOutAt(MAIN_MENU_TRACK, 1.0f);
    if (!newGame && !sgOpenGameFile(savedGame)) {
        // A saved game that cannot be opened is an aborted load: nothing of
        // it is read.
        mainLoadAborted = 1;
        mainGameBeginFinish();
        return;
    }
    // Needed before mainPlayersDescribe, which loops up to this count when it colours the players
    // of a saved game.
    universe.numPlayers = mainPlayersInGame;
    // Every game counts its ships in the unit caps from its start, whatever
    // an earlier game switched off and never back on (the duel of the
    // one-duel statistics mode).
    univCapsEnable();
    univCapsLoadScript(mainPlayersInGame);
    tbInit();
    // Each started flag records a part that mainGameEnd has to shut down, so a set-up that stopped
    // early is undone only as far as it got.
    mainStartedFlags[MAIN_FLAG_TASK_BAR] = 1;
    tmStarted = 0;
    glcSwitch(0);
    cmJobsClear();
    partReset();
    if (newGame) {
        if (mainCampaign()) {
            aiplayerBeginGame(2, 1, 1);
        } else {
            aiplayerSetBigotryAll(gameDescription.aiplayerBigotry);
            aiplayerBeginGame(mainPlayersInGame, gameDescription.unused194[0], gameDescription.numComputers);
        }
        mainStartedFlags[MAIN_FLAG_COMPUTER_PLAYERS] = 1;
        cpPreviousRemember(PlayerBaseColor, PlayerStripeColor);
        for (PlayerRecord& player : universe.players) {
            player.allies = 0;
            player.allianceRequest = 0;
            player.allianceRequestFrame = 0;
        }
    }
    mainPlayersDescribe(newGame);
    // A playback opens the chat even when the game is not a network game.
    if (mainNetworkGame() || netPlayback) {
        chatInit();
        mainStartedFlags[MAIN_FLAG_GAME_ITEM2] = 1;
    }
    // A refused level name does not return at once: the flag makes the steps below skip the
    // loading, and the common finish still runs.
    if (!mainLevelPathsAndStatics(newGame)) {
        mainLoadAborted = 1;
    }
    if (newGame && !mainSinglePlayer()) {
        statStartUpBeforeLevel();
    }
    soundEventHoldSet(1);
    if (!mainLoadAborted) {
        univStaticsLoadMarked(mainSinglePlayer());
        // Takes over an abort noticed during the loading, but does not clear one that is already
        // set.
        mainLoadAborted = hrLoadAborted != 0 ? 1 : mainLoadAborted;
    }
    if (!mainLoadAborted) {
        if (newGame) {
            mainPlayersReset();
        }
        trailColorsRecolorShips();
        trailColorsRecolorMissiles();
        tmReset();
        // What the player did in the last game (or in the menus after it) is
        // no answer to this game's scripts.
        tutGameMessagesClear();
        if (!newGame) {
            if (!sgReadGameBody()) {
                // A file refused part-way ends the set-up as an aborted load.
                mainLoadAborted = 1;
                mainGameBeginFinish();
                return;
            }
        } else {
            univStateInit();
            // Before mainModeSetUp and mainGameStartDraws, so that the set-up of each new game
            // starts from freshly reset streams.
            rngAllReset();
            // Start times after the reset: the previous game's time is gone.
            for (int32_t slot = 0; slot < mainPlayersInGame && slot < 8; ++slot) {
                universe.players[slot].startTime = universe.time;
            }
        }
        mainModeSetUp(newGame);
        mainGameStartDraws(newGame);
        // The first game loads the tables; any later one only resets their state.
        if (!mainEffectTablesLoaded) {
            etgEventTablesLoad();
            mainEffectTablesLoaded = 1;
            mainStartedFlags[MAIN_FLAG_EFFECT_TABLES] = 1;
        } else {
            etgGameStartReset();
        }
        pingTimesReset();
        subtitleRegionsReset();
        subtitleLevelStart();
        trPendingLoad();
        if (!mainLoadAborted) {
            etgMeshUVScale();
            mainStartedFlags[MAIN_FLAG_GAME_ITEM] = 1;
            // Reports full progress again until the call accepts it. The abort flag is tested in
            // each round so that an aborted load cannot keep the loop going.
            while (!hrProgressReport(1.0f) && !mainLoadAborted) {
            }
        }
    }
    mainGameBeginFinish();
}

// The notice goes out first, while the connections still exist; with the pump on, the pipes are
// then served once and the machine waits 100 ms. mainGameEnd calls this before netglueGameEnded
// forgets the connections.
void mainNetworkGameLeave()
{
    netcmdSendLeftNotice(netMyPlayerIndex);
    captainGameEnded();
    if (boreaPumpOn) {
        boreaServicePipes();
        platSleepMs(MAIN_LEAVE_SEND_MS);
    }
}

// Takes a game down after a normal end and after an aborted load alike, which is why many steps
// depend on a started flag. The flags and the game mode are read all the way through, so
// mainGameReset has to stay at the end.
void mainGameEnd()
{
    if (glCapRenderer.type != GLCAP_RENDERER_SOFTWARE) {
        glcSwitch(1);
    }
    teamColorsLoad();
    subtitleRegionsReset();
    if (mainSinglePlayer()) {
        tutRemoveAllPointers();
    }
    if (mainNetworkGame()) {
        mainNetworkGameLeave();
        // The glue forgets the game: its name, its connections and start
        // state; an internet captain keeps the name so that the lobby
        // deletes the game's object once it is back in its chat room.
        if (boreaPumpOn) {
            netglueGameEnded();
        }
    }
    for (PlayerRecord& player : universe.players) {
        player.allies = 0;
        player.allianceRequest = 0;
        player.allianceRequestFrame = 0;
    }
    bobBiggestRadiusReset();
    if (mainStartedFlags[MAIN_FLAG_GAME_ITEM2]) {
        chatExit();
        mainStartedFlags[MAIN_FLAG_GAME_ITEM2] = 0;
    }
    univStatsReportWrite(langStrings[strStatsGameEndStats]);
    univPlayersRelease();
    rmDependenciesReset();
    hyperspaceGatesFree();
    if (mainSinglePlayer()) {
        spGameEndCleanup();
    }
    if (mainStartedFlags[MAIN_FLAG_SAVE_SCREENS]) {
        gpReset();
    }
    tacticsShutdown();
    cloudResetForGame();
    nebClearForGame();
    btgRelease();
    detailReset();
    univTearDownGame();
    // The flag is set only when a new game starts the computer players, and it is cleared here so
    // that they are not ended twice.
    if (mainStartedFlags[MAIN_FLAG_COMPUTER_PLAYERS]) {
        aiplayerEndGame();
        mainStartedFlags[MAIN_FLAG_COMPUTER_PLAYERS] = 0;
    }
    netcmdNetlogClose();
    if (netPlayback) {
        netcmdPlaybackClose();
    }
    if (mainTutorial()) {
        tutClose();
    }
    pingAllRemove();
    univGameEndHook();
    univCameraAndPlayersInit();
    selReset();
    ioSelectionUpdate();
    netcmdInit(0);
    if (mainStartedFlags[MAIN_FLAG_NET_QUEUES]) {
        autodownloadmapReset();
        netcmdDropReset();
        msgQueueReset(&netcmdCommandQueue);
        msgQueueReset(&netcmdSyncQueue);
        msgQueueReset(&netcmdResentSyncQueue);
        msgQueueReset(&netcmdCaptaincyQueue);
        netcmdResendStoreReset();
    }
    rndSetClearColor(0);
    trUnreferencedRemove();
    mrModesReset();
    if (mainStartedFlags[MAIN_FLAG_TASK_BAR]) {
        tbExit();
        mainStartedFlags[MAIN_FLAG_TASK_BAR] = 0;
    }
    nisGameEndReset();
    mouseClipRectSet(nullptr);
    // The effect tables outlive the game, so their flag follows mainEffectTablesLoaded instead of
    // being cleared like the others.
    mainStartedFlags[MAIN_FLAG_EFFECT_TABLES] = mainEffectTablesLoaded ? 1 : 0;
    mainStartedFlags[MAIN_FLAG_GAME_ITEM] = 0;
    mainGameReset();
}

// Ends the running game and opens the screens that fit its kind: the main screen after a local
// game, the LAN or internet screens after a network game. The start functions also call it, with
// null arguments, to clean up an aborted load.
int32_t QuitToMain(const char*, FibAtom*)
{
    CALL_TRACE();
    // Kept from before mainGameEnd, so that the choice of screens below rests on the game being
    // left and not on the state after its end.
    const bool network = mainNetworkGame();
    debugPrint("\nQuit to main menu!");
    feScreensDeleteAll();
    soundEventTrackFadeOut(1.0f);
    soundEventHoldSet(1);
    const int32_t credits = mainEndCredits;
    mainGameEnd();
    if (credits) {
        soundEventTrackBegin(MAIN_CREDITS_TRACK);
        credStart("Credits\\", 13);
        credScriptRun("Credits-GameEnd.cred");
    } else {
        soundEventTrackBegin(MAIN_MENU_TRACK);
    }
    if (!network) {
        mainScreenOpen("Main_game_screen");
    } else if (netLanGame) {
        lgEnterScreens(1);
    } else {
        mgEnterScreens(1);
    }
    soundEventHoldSet(0);
    soundEventWorldTick();
    return 0;
}

// Starts a campaign mission or, when the mode was set to tutorial beforehand, a lesson. It may
// return with nothing started but the alert screen opened; the player's choice there has to call
// it again.
void StartSinglePlayerGame(const char* name, FibAtom*)
{
    CALL_TRACE();
    cpReset();
    // The first lesson sets the skip mark itself, because the advice to play the tutorial would
    // make no sense there.
    if (name != nullptr && strcasecmp(name, "Tutorial1") == 0) {
        mainSkipTutorialAlert = 1;
    }
    if (!mainSkipTutorialAlert && gpTrainingGamesCount() == 0 && TutorialNeeded) {
        mainScreenOpen("Tutorial_Alert");
        return;
    }
    debugPrint("\nNew single player game started");
    feScreensDeleteAll();
    mainSkipTutorialAlert = 0;
    singlePlayerGame = 1;
    // A tutorial mode chosen through mainTutorialGameTypeSet is kept; any other mode becomes the
    // campaign.
    if (mainGameMode != MAIN_MODE_TUTORIAL) {
        mainGameMode = MAIN_MODE_CAMPAIGN;
    }
    // Slot 0 is the player; slot 1 is marked as the computer in mainPlayersDescribe.
    mainPlayersInGame = 2;
    mainLocalPlayer = 0;
    mainPlayerNameSet(0, "Player");
    spLevelReset();
    hrBegin();
    mainGameBegin(nullptr);
    hrEnd();
    if (mainLoadAborted) {
        QuitToMain(nullptr, nullptr);
        mainLoadAborted = 0;
    } else {
        spOpeningMovie(0);
    }
}

// Starts a skirmish or a network game. A skirmish is loaded before the function returns. For a
// network game only the player tables are filled, and univLevelLoadState is set to 1 in place of a
// call to mainGameBegin.
void StartNewGame(const char*, FibAtom* atom)
{
    if (atom != nullptr && (atom->status & FIB_CREATE_STATUS) != 0) {
        return;
    }
    CALL_TRACE();
    if (!mainNetworkGame() && !mainSkipTutorialAlert && gpTrainingGamesCount() == 0 && TutorialNeeded) {
        mainScreenOpen("Tutorial_Skirmish_Alert");
        return;
    }
    if (!mainNetworkGame()) {
        int32_t players = 0, local = 0;
        if (mainPacketPlayRequest && !netcmdMenuRecordingActive()) {
            netcmdNetlogOpen();
        }
        // The playback supplies the player count and the local slot. If it cannot be started, the
        // ordinary skirmish set-up in the other branch is used.
        if (mainPacketPlayRequest && !netcmdMenuRecordingActive() &&
            netcmdPlaybackStartNumbered(mainPacketPlayFileName, &players, &local)) {
            mainPlayersInGame = uint16_t(players);
            mainLocalPlayer = uint16_t(local);
            std::memset(mainComputerPlayers, 0, sizeof mainComputerPlayers);
        } else {
            // One human and the computers: with 3 computers there are 4 players, and slots 1 to 3
            // are marked.
            mainPlayersInGame = uint16_t(1 + gameDescription.numComputers);
            std::memset(mainComputerPlayers, 0, sizeof mainComputerPlayers);
            for (int32_t slot = 1; slot <= gameDescription.numComputers && slot < 8; ++slot) {
                mainComputerPlayers[slot] = 1;
            }
            mainLocalPlayer = 0;
        }
        // Tested before anything is torn down, so that the player is still in the menus when the
        // message appears.
        if (!mainCampaign() && csScenarioMinPlayers(spCurrentSelected) > mainPlayersInGame) {
            char text[256];
            const char* format = langStrings[strMinNumPlayersRequired];
            // The format comes from the language strings, so it is used only when it takes exactly
            // the one integer passed; otherwise its text is shown as it stands.
            if (univStatsFormatFits(format, "d")) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
                std::snprintf(text, sizeof text, format, csScenarioMinPlayers(spCurrentSelected));
#pragma GCC diagnostic pop
            } else {
                std::snprintf(text, sizeof text, "%s", format);
            }
            mgSetMessageTexts(text, nullptr);
            mgShowScreen(MG_MESSAGE_BOX, MG_MODE_POPUP);
            return;
        }
    }
    // Cleared only now, past the checks, so a start refused for too few players keeps the mark and
    // does not show the alert again.
    mainSkipTutorialAlert = 0;
    debugPrint("\nNew game started");
    netGameStarted = 1;
    mgEndOnlineSession();
    feScreensDeleteAll();
    if (!mainNetworkGame()) {
        for (int32_t slot = 0; slot < mainPlayersInGame && slot < 8; ++slot) {
            if (mainComputerPlayers[slot] != 0) {
                char name[MAIN_PLAYER_NAME_BYTES];
                std::snprintf(name, sizeof name, "%s %i", langStrings[strComputerName], slot);
                mainPlayerNameSet(slot, name);
            } else {
                mainPlayerNameSet(slot, PlayerName);
            }
        }
        spLevelReset();
        hrBegin();
        mainGameBegin(nullptr);
        hrEnd();
        // Tested after hrEnd, so the loading screen is closed before the menus come back.
        if (mainLoadAborted) {
            QuitToMain(nullptr, nullptr);
            mainLoadAborted = 0;
        }
        return;
    }
    cmQueuedBuildsClear();
    debugPrintf("\nsigsPlayerIndex %d", netMyPlayerIndex);
    netPlayerStatesClear();
    mainPlayersInGame = uint16_t(netPlayerCount);
    mainLocalPlayer = uint16_t(netMyPlayerIndex);
    netcmdNetlogOpen();
    if (!netcmdMenuRecordingActive()) {
        int32_t players = 0, local = 0;
        if (mainPacketPlayRequest) {
            netcmdPlaybackStartNumbered(mainPacketPlayFileName, &players, &local);
        } else if (mainPacketRecordRequest) {
            netcmdRecordNumberedName();
        }
    }
    std::memset(mainComputerPlayers, 0, sizeof mainComputerPlayers);
    int32_t host = 0;
    const int32_t humans = netPlayerCount;
    // Deals the computer players out to the humans in turn: with 3 humans and 4 computers, slots
    // 3, 4, 5 and 6 go to hosts 0, 1, 2 and 0. Each machine must come to the same table, so it
    // depends only on the shared counts.
    for (int32_t slot = humans; slot < humans + gameDescription.numComputers && slot < 8; ++slot) {
        mainComputerHosts[slot] = uint8_t(host);
        // Marks only the computers this machine hosts, so mainPlayersReset creates each of them on
        // one machine.
        if (host == netMyPlayerIndex) {
            mainComputerPlayers[slot] = 1;
        }
        host = host + 1 < humans ? host + 1 : 0;
    }
    // The total is set after the slots are dealt out.
    mainPlayersInGame = uint16_t(humans + gameDescription.numComputers);
    spLevelReset();
    univLevelLoadState = 1;
    if (mainPlayersInGame == 1) {
        netOnePlayerGame = 1;
    }
}

// The counterpart of StartSinglePlayerGame for a saved game. It shows no tutorial alert and sets
// neither the player count nor the name.
void mainSavedSinglePlayerStart(const char* file)
{
    CALL_TRACE();
    cpReset();
    debugPrint("\nNew single player game being loaded");
    feScreensDeleteAll();
    singlePlayerGame = 1;
    if (mainGameMode != MAIN_MODE_TUTORIAL) {
        mainGameMode = MAIN_MODE_CAMPAIGN;
    }
    spLevelReset();
    hrBegin();
    mainGameBegin(file);
    hrEnd();
    if (!mainLoadAborted) {
        // The argument tells a loaded game (1) from a new one (0).
        spOpeningMovie(1);
    } else {
        QuitToMain(nullptr, nullptr);
        mainLoadAborted = 0;
    }
}

// The mode and the tutorial flag are set together here so that they agree; mainGameReset changes
// only the mode.
void mainTutorialGameTypeSet(int32_t type)
{
    mainGameMode = type;
    tutorialGame = type == MAIN_MODE_TUTORIAL ? 1 : 0;
}

void mainTutorialStart(const char* name)
{
    StartSinglePlayerGame(name, nullptr);
}

// The order matters: mainGameEnd puts the mode back to skirmish, so the tutorial mode is set again
// before the load. Otherwise mainSavedSinglePlayerStart would take the file for a campaign game.
void mainTutorialLessonReload(const char* file)
{
    mainGameEnd();
    mainTutorialGameTypeSet(MAIN_MODE_TUTORIAL);
    mainSavedSinglePlayerStart(file);
}

// Hands the tutorial code the functions it calls back for saving, checking, mode setting, starting
// and reloading. They are matched by position, so the order in the braces must follow the hook
// structure.
void mainTutorialHooksRegister()
{
    tutShellHooksSet(
        {sgWriteGameFile, sgCheckGameFile, mainTutorialGameTypeSet, mainTutorialStart, mainTutorialLessonReload});
}

// Loads a saved game under the mode and single-player flag as they stand, without setting either;
// after mainGameReset that means a skirmish.
void mainSavedGameStart(const char* file)
{
    CALL_TRACE();
    debugPrint("\nNew game started");
    netGameStarted = 1;
    mgEndOnlineSession();
    feScreensDeleteAll();
    spLevelReset();
    hrBegin();
    mainGameBegin(file);
    hrEnd();
    if (mainLoadAborted) {
        QuitToMain(nullptr, nullptr);
        mainLoadAborted = 0;
    }
}
