// System start-up and shutdown.
#include "core/mainsystems.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "Win32/borea.h"
#include "ai/aiplayer.h"
#include "audio/chatter.h"
#include "audio/music.h"
#include "audio/soundevent.h"
#include "audio/subtitle.h"
#include "core/bigfile.h"
#include "core/crc32.h"
#include "core/debug.h"
#include "core/file.h"
#include "core/kbd.h"
#include "core/lang.h"
#include "core/main.h"
#include "core/maincmdline.h"
#include "core/maindebug.h"
#include "core/maingame.h"
#include "core/mainmenu.h"
#include "core/mainoptions.h"
#include "core/mainrender.h"
#include "core/mem.h"
#include "core/msgqueue.h"
#include "core/rng.h"
#include "core/task.h"
#include "core/tweakfiles.h"
#include "core/vecmath.h"
#include "effects/cloud.h"
#include "effects/dmg.h"
#include "effects/etg.h"
#include "effects/neb.h"
#include "effects/part.h"
#include "ingame/chat.h"
#include "ingame/cm.h"
#include "ingame/io.h"
#include "ingame/lm.h"
#include "ingame/mr.h"
#include "ingame/mv.h"
#include "ingame/ping.h"
#include "ingame/rm.h"
#include "ingame/sm.h"
#include "ingame/sv.h"
#include "ingame/tb.h"
#include "ingame/tm.h"
#include "ingame/to.h"
#include "net/autodownloadmap.h"
#include "net/lg.h"
#include "net/mg.h"
#include "net/net.h"
#include "net/netcmd.h"
#include "net/netglue.h"
#include "orders/formation.h"
#include "orders/sel.h"
#include "orders/tactics.h"
#include "platform/paths.h"
#include "platform/program.h"
#include "platform/time.h"
#include "platform/vmem.h"
#include "render/animatic.h"
#include "render/bink.h"
#include "render/btg.h"
#include "render/detail.h"
#include "render/dispmode.h"
#include "render/fontreg.h"
#include "render/glc.h"
#include "render/glcap.h"
#include "render/light.h"
#include "render/mesh.h"
#include "render/prim.h"
#include "render/rnd.h"
#include "render/shade.h"
#include "render/teamcolor.h"
#include "render/tr.h"
#include "render/trailglow.h"
#include "render/xform.h"
#include "script/nis.h"
#include "script/qivgame.h"
#include "script/spline.h"
#include "script/tut.h"
#include "script/tutoverlay.h"
#include "ui/cp.h"
#include "ui/cs.h"
#include "ui/fe.h"
#include "ui/fer.h"
#include "ui/gp.h"
#include "ui/hr.h"
#include "ui/mouse.h"
#include "ui/op.h"
#include "ui/region.h"
#include "ui/uic.h"
#include "universe/demo.h"
#include "universe/gun.h"
#include "universe/savegame.h"
#include "universe/type.h"
#include "universe/univdraw.h"
#include "universe/univtick.h"

// Per program: set by mainSystemsReset, then by start-up and the command line.
uint8_t mainStartedFlags[MAIN_START_FLAGS];
// Becomes 1 in step 31 of mainStartSteps, before the first screen opens, and returns to 0 at the
// end of mainSystemsStop.
int32_t mainSystemsReady;
// MAIN_HEAP_SIZE_DEFAULT stands for "no size given". mainSystemsPrepare replaces it with the size
// really used, so later readers see the final figure.
size_t mainHeapSize;
// Nonzero makes mainSystemsPrepare skip its own search for the data folder.
int32_t mainDataPathGiven;
int32_t mainDiscPathGiven;
// Three fields separated by tabs, the middle one being the language name. Empty until step 11 of
// mainSystemsPrepare.
char mainVersionText[64];
// Word 0 is the CRC of the program's code, words 1 and 2 come from the tables of contents of the
// archives, and word 3 stays 0. They are written to the log early in mainStartSteps.
uint32_t mainCheckWords[4];

// Must run before the command line is read, because it puts back the values that stand for "not
// given" and would wipe out any setting already taken from there.
void mainSystemsReset()
{
    std::fill(std::begin(mainStartedFlags), std::end(mainStartedFlags), 0);
    mainSystemsReady = 0;
    mainHeapSize = MAIN_HEAP_SIZE_DEFAULT;
    mainDataPathGiven = 0;
    mainDiscPathGiven = 0;
    std::fill(std::begin(mainVersionText), std::end(mainVersionText), '\0');
    std::fill(std::begin(mainCheckWords), std::end(mainCheckWords), 0);
}

const char MAIN_ARCHIVE_NAME[] = "Ostravine.big";
const char MAIN_UPDATE_ARCHIVE_NAME[] = "Update.big";
const char MAIN_LOCK_FILE_NAME[] = "AutoLock.txt";

// Per program run: from mainSystemsPrepare to mainSystemsStop or abort.
static struct {
    // The first block of the game heap, owned here: reserved in mainSystemsPrepare and given back
    // in mainPreparedStop, after the heap built on it is closed.
    void* heapBlock = nullptr;
    // Size of the whole reservation, which is 128 bytes more than mainHeapSize. The release needs
    // this figure and not the heap size.
    size_t heapBlockBytes = 0;
    std::string dataPath;           // the data path in use, empty for the working directory
    FileHandle lockFile = 0;
    // A step is recorded when it begins, so after a failure it names the step that failed. 0 means
    // nothing is prepared, or everything has been stopped again.
    int prepareStep = 0;            // last step of mainSystemsPrepare entered
    int startStep = 0;              // last step of mainSystemsStart entered
    bool starting = false;          // mainSystemsStart is running
    bool stopDeferred = false;      // a stop asked for while starting
    // Callers receive a pointer into this buffer, so an error text stays readable after the
    // failing function returns, until another error is written or mainSystemsPrepare runs again.
    char error[512] = {};
} startup;

// The archive error texts by language: incompatible file, cannot open.
static const char* const mainArchiveErrors[LANG_COUNT][2] = {
    {"Incompatible file: %s", "Unable to open file: %s"},
    {"Fichier incompatible: %s", "Impossible d\u2019ouvrir le fichier: %s"},
    {"Datei nicht kompatibel: %s", "Datei kann nicht ge\u00f6ffnet werden: %s"},
    {"Archivo incompatible: %s", "Imposible abrir archivo: %s"},
    {"File incompatibile: %s", "Impossibile aprire il file: %s"},
};

// Growth heaps come straight from the system; each keeps its mapping size
// in front of the block it hands out.
static constexpr size_t GROWTH_PREFIX = 64;

// Handed to memHeapInit as the source of further heap blocks. The system wants the mapping size
// back on release and the heap does not pass it, so it is stored at the start: a request for 1000
// bytes maps 1064, writes 1064 at the front and returns the address 64 bytes in. Null when the
// system has no memory to give.
static void* mainGrowthBlock(size_t bytes)
{
    auto* raw = static_cast<char*>(platMemoryReserve(bytes + GROWTH_PREFIX));
    if (!raw) {
        return nullptr;
    }
    *reinterpret_cast<size_t*>(raw) = bytes + GROWTH_PREFIX;
    return raw + GROWTH_PREFIX;
}

// Takes only blocks that came from mainGrowthBlock, since it steps back 64 bytes to find the
// stored size. The first heap block has no such prefix and is released separately in
// mainPreparedStop. The size is read before the call, while the mapping still exists.
static void mainGrowthRelease(void* block)
{
    char* raw = static_cast<char*>(block) - GROWTH_PREFIX;
    platMemoryRelease(raw, *reinterpret_cast<size_t*>(raw));
}

// The in-house renderers (software and Direct3D devices) set their own
// display mode.
static bool mainRendererInHouse()
{
    return glCapRenderer.type == GLCAP_RENDERER_SOFTWARE || glCapRenderer.type == GLCAP_RENDERER_D3D;
}

// Tests and clears in one go, so a module is closed at most once for each time it was started,
// even if a stop function runs again.
static bool mainFlagTake(int flag)
{
    const bool up = mainStartedFlags[flag] != 0;
    mainStartedFlags[flag] = 0;
    return up;
}

// A setting other than the default is taken as it is, with neither limit applied. Otherwise the
// heap gets 40 percent of physical memory, held between the default and the maximum: 1,000,000,000
// bytes of memory ask for about 400,000,000. Giving the default size explicitly cannot be told
// apart from giving none.
size_t mainHeapSizeFor(size_t setting, uint64_t physicalMemory)
{
    if (setting != MAIN_HEAP_SIZE_DEFAULT) {
        return setting;
    }
    const float share = float(physicalMemory) * 0.4f;
    // Compared as floats before the conversion, so a very large share never has to fit into
    // size_t.
    if (share > float(MAIN_HEAP_SIZE_MAX)) {
        return MAIN_HEAP_SIZE_MAX;
    }
    const size_t product = size_t(share);
    return product > MAIN_HEAP_SIZE_DEFAULT ? product : setting;
}

// Null means the timer is good enough, and the buffer is then left untouched. On failure the
// return value is the caller's own buffer.
const char* mainTimerCheck(int64_t frequency, char* buffer, size_t capacity)
{
    if (frequency <= 0) {
        std::snprintf(buffer, capacity, "Unable to query system performance timer.");
        return buffer;
    }
    // A slower counter would make the counts per tick in mainStartSteps zero, and the next step
    // divides by that number. A frequency exactly equal to the tick rate passes, with one count
    // per tick.
    if (frequency < MAIN_TICKS_PER_SECOND) {
        std::snprintf(buffer, capacity, "System performance timer runs at %d Hz.  We need at least %d Hz.",
                      int(frequency), MAIN_TICKS_PER_SECOND);
        return buffer;
    }
    return nullptr;
}

// The data path: the environment's "OV_Data", else the data folder that the
// build lays out beside the program, else the working directory.
static void mainDataPathFind()
{
    const char* environment = std::getenv("OV_Data");
    // A variable that is set but empty counts as not set. One whose path is refused gives a
    // warning and falls through to the folder beside the program.
    if (environment != nullptr && environment[0] != '\0') {
        if (fileBasePathSet(environment)) {
            startup.dataPath = environment;
            mainStartedFlags[MAIN_FLAG_DATA_PATH] = 1;
            return;
        }
        debugWarningPrintf(__FILE__, __LINE__, "OV_Data is too long; the data folder is not used.");
    }
    const std::string beside = platProgramDir() + "/data";
    // The folder counts only if the main archive is in it. When it is not, dataPath stays empty
    // and the working directory serves.
    if (fileCheckExists((beside + "/" + MAIN_ARCHIVE_NAME).c_str(), FILE_LITERAL_PATH) && fileBasePathSet(beside.c_str())) {
        startup.dataPath = beside;
    }
}

// The archive error for a failed open, in the language in use.
static const char* mainArchiveError()
{
    // A language number out of range uses the first row, English, because this can run before the
    // language has been checked against the loaded texts.
    const char* const* texts = mainArchiveErrors[(langLanguage >= 0 && langLanguage < LANG_COUNT) ? langLanguage : 0];
    const std::string prefix = startup.dataPath.empty() ? std::string() : startup.dataPath + "/";
    const char* name = MAIN_ARCHIVE_NAME;
    const char* text = texts[1];
    // The update archive is tested first, and -1 marks a file of the wrong kind. With language 1
    // and a bad update archive the text is "Fichier incompatible: Update.big". When neither file
    // gives -1, the message is that the main archive cannot be opened.
    if (bigFileArchiveValid((prefix + MAIN_UPDATE_ARCHIVE_NAME).c_str()) == -1) {
        name = MAIN_UPDATE_ARCHIVE_NAME;
        text = texts[0];
    } else if (bigFileArchiveValid((prefix + MAIN_ARCHIVE_NAME).c_str()) == -1) {
        text = texts[0];
    }
    std::snprintf(startup.error, sizeof startup.error, text, name);
    return startup.error;
}

// CRC-32 of the program's own code; 0 when it cannot be found.
static uint32_t mainProgramCrc()
{
    const void* code = nullptr;
    size_t size = 0;
    return platProgramCode(&code, &size) ? crc32Calc(code, size) : 0;
}

void mainProgramStart()
{
    mainProgramReset();
    mainGameReset();
    netGameReset();
    netglueSettingsReset();
    univGameReset();
    univMissionReset();
    demoRequestsReset();
    debugOutputsSet({mainDebugMessageOut, mainNonFatalBox, mainFatalExit});
    typeNamesRegister();
    formationNamesRegister();
    demoHooksRegister();
    univDrawDistanceRegister();
}

// Returns null on success, else an error text. A failure undoes nothing here: the flags and
// prepareStep tell mainSystemsStop how far it got. The order matters, since the data path must be
// set before the archives open by bare name, and the heap must stand before anything is loaded
// into it.
const char* mainSystemsPrepare()
{
    // Forgets the heap block and the lock file without releasing them, so the systems must be
    // stopped before they are prepared again.
    startup = {};
    startup.prepareStep = 1;
    std::memset(mainStartedFlags, 0, sizeof mainStartedFlags);

    startup.prepareStep = 2;
    // Comes before the heap exists, and its counterpart netcmdClose accordingly runs after the
    // heap is gone, in mainSystemsStop.
    netcmdInit(1);
    netcmdNetlogConfigure(mainNetLogLevel, mainNetLogFileName);
    netcmdRecordSaveHookSet(sgWriteGameFile);
    mathSqrtTableInit();
    kbdInit();
    fontRegClear();
    mainStartedFlags[MAIN_FLAG_FONTS] = 1;

    startup.prepareStep = 3;
    if (!mainDataPathGiven) {
        mainDataPathFind();
    }
    // A disc path has no meaning here unless "/CDpath" gives one.

    startup.prepareStep = 5;
    // Writes the result over the setting. If the systems are prepared a second time, a size that
    // differs from the default is then taken as given and not worked out again.
    mainHeapSize = mainHeapSizeFor(mainHeapSize, platPhysicalMemory());

    startup.prepareStep = 6;
    startup.heapBlockBytes = mainHeapSize + 128;
    startup.heapBlock = platMemoryReserve(startup.heapBlockBytes);
    if (!startup.heapBlock) {
        std::snprintf(startup.error, sizeof startup.error, "Error allocating heap of size %zu", mainHeapSize);
        return startup.error;
    }
    // Set apart from the memory flag below, so that the block is still released when memHeapInit
    // fails on it.
    mainStartedFlags[MAIN_FLAG_HEAP_BLOCK] = 1;

    startup.prepareStep = 7;
    if (memHeapInit(startup.heapBlock, mainHeapSize, mainGrowthBlock) != 0) {
        std::snprintf(startup.error, sizeof startup.error, "Error starting memory manager with heap size %zu at %p",
                      mainHeapSize, startup.heapBlock);
        return startup.error;
    }
    mainStartedFlags[MAIN_FLAG_MEMORY] = 1;

    startup.prepareStep = 8;
    // prepareStep is already 8 here, so mainPreparedStop calls bigFileArchivesClose even after a
    // failed open.
    if (!bigFileArchivesOpen(MAIN_ARCHIVE_NAME, MAIN_UPDATE_ARCHIVE_NAME)) {
        return mainArchiveError();
    }

    startup.prepareStep = 9;
    bigFileNewerScan(startup.dataPath.empty() ? "." : startup.dataPath.c_str());

    startup.prepareStep = 10;
    mainCheckWords[0] = mainProgramCrc();
    // Needs the archives open, which is why the check words are filled only now.
    bigFileTocsCrc(&mainCheckWords[1], &mainCheckWords[2]);
    mainCheckWords[3] = 0;

    startup.prepareStep = 11;
    std::snprintf(mainVersionText, sizeof mainVersionText, "OstravineV1B\t%s\t05", langLanguageName(langLanguage));

    startup.prepareStep = 12;
    tweakAllFilesLoad();
    return nullptr;
}

// The user's writable folder, where the lock file and the logs go; the data
// folder may be read-only.  Without that folder there is no lock file (the
// platform has said why), rather than one written elsewhere.
static FileHandle mainLockFileOpen()
{
    // The handle stays open for the whole run and is closed by mainSystemsStop. A result of 0
    // means there is no lock file, and start-up goes on without one.
    const std::string folder = platUserStateDir();
    if (folder.empty()) {
        return 0;
    }
    const std::string path = folder + "/" + MAIN_LOCK_FILE_NAME;
    return fileOpen(path.c_str(), FILE_WRITE | FILE_LITERAL_PATH);
}

// The intro movies, stage by stage, with window messages taken between them.
static void mainIntroPlay()
{
    mainIntroActivation = 1;
    for (int stage = 0; stage < 4; ++stage) {
        // Empties the message queue before each stage. A close found here reaches mainSystemsStop
        // while start-up is still running, where it is put off and not carried out in the middle
        // of a movie.
        while (mainMessageDispatchOne()) {
        }
        switch (stage) {
        case 0:
            binkInit(-1);
            break;
        case 1:
            binkPlay("Movies\\tovrin.bik", 0, 0, 0, 1, 29);
            break;
        case 2:
            binkPlay("Movies\\zorvathintro.bik", 0, 0, 0, 1, 30);
            break;
        case 3:
            binkClose();
            mainIntroModeLeave();
            break;
        }
    }
    mainIntroActivation = 0;
}

// Begins the input demo asked for: a recording, or else a playback of a demo
// that exists. Both use the demo name with the resolution appended.
static void mainInputDemosBegin()
{
    // Without a request nothing is built or opened. When both are asked for, recording wins and
    // the playback is not begun.
    if (!demoRecordRequested && !demoReplayRequested) {
        return;
    }
    char name[DEMO_NAME_CAPACITY];
    // The name "test" at 640 by 480 becomes "test640x480.dem", so demos made at different
    // resolutions do not share a file.
    const int length = std::snprintf(name, sizeof name, "%s%dx%d.dem", demoRequestName,
                                     int(mainScreenWidth), int(mainScreenHeight));
    // snprintf returns the length it wanted to write, so a value at or above the capacity means
    // the name was cut short. A cut name could match another demo, so both requests are dropped
    // instead.
    if (length < 0 || size_t(length) >= sizeof name) {
        debugWarningPrint(__FILE__, __LINE__, "Input demo name is too long; no demo");
        demoRecordRequested = demoReplayRequested = 0;
        return;
    }
    if (demoRecordRequested) {
        aiplayerFixedSeedUse = 1;
        demoCaptureBegin(name, mainDemoSettingsBuild);
    } else if (fileCheckExists(name, 0) == 0 ||
               !demoReplayBegin(name, mainDemoReplayBegin, mainDemoReplayEnd)) {
        // Clears the request when the file is missing or the playback does not begin, so that no
        // later reader of it expects a demo.
        demoReplayRequested = 0;
    }
}

// The saved-game screens' switch between the tutorial and the campaign.
static void mainTutorialModeSet(int32_t tutorial)
{
    mainGameMode = tutorial ? MAIN_MODE_TUTORIAL : MAIN_MODE_CAMPAIGN;
}

// The loading screen's name of a player outside a network game.
static const char* mainLoadingPlayerName(int32_t player)
{
    // A number outside the table gives an empty string and not null, so the caller always has a
    // text to show.
    return player >= 0 && player < MAIN_PLAYER_NAMES ? playerNameTable[player] : "";
}

// The steps of mainSystemsStart; null on success, else the error text.
static const char* mainStartSteps()
{
    // Each step number is stored before its work begins. Modules with a flag set it once their
    // start has succeeded, so an early return leaves an accurate record. Modules without one are
    // closed by step number, so moving a call to another step means changing the matching
    // "reached" test in mainStartedModulesStop.
    startup.startStep = 1;
    mainLockKeysSave();
    mainStartedFlags[MAIN_FLAG_LOCK_KEYS] = 1;

    startup.startStep = 2;
    // A language number the options file got wrong falls back to English
    // rather than leaving every text unset.
    if (!langStringsLoad(langLanguage)) {
        langStringsLoad(0);
    }
    mainStartedFlags[MAIN_FLAG_STRINGS] = 1;

    startup.startStep = 3;
    debugPrintf("\nOstravine CRC = 0x%x 0x%x 0x%x 0x%x", mainCheckWords[0], mainCheckWords[1], mainCheckWords[2],
                mainCheckWords[3]);

    startup.startStep = 4;
    const int64_t frequency = platCounterFrequency();
    if (const char* error = mainTimerCheck(frequency, startup.error, sizeof startup.error)) {
        return error;
    }
    // Whole counts only, the remainder is lost. If the tick rate were 60, a 1000 Hz counter would
    // give 16 counts per tick.
    mainCountsPerTick = frequency / MAIN_TICKS_PER_SECOND;
    mainStartedFlags[MAIN_FLAG_TIMER] = 1;

    startup.startStep = 5;
    // Passes on the rate that the rounded count really yields, not the constant: in the example
    // just given, 1000 / 16 is 62 and not 60. This too is an integer division, made before the
    // conversion to float.
    taskSystemOpen(float(frequency / mainCountsPerTick));
    mainStartedFlags[MAIN_FLAG_TASKS] = 1;

    startup.startStep = 6;
    startup.lockFile = mainLockFileOpen();

    startup.startStep = 7;
    if (regionInit() != 0) {
        return "Unable to start the region processor.";
    }
    mainStartedFlags[MAIN_FLAG_REGIONS] = 1;

    startup.startStep = 8;
    soundEventSystemStart();
    mainStartedFlags[MAIN_FLAG_SOUND] = 1;

    startup.startStep = 9;
    if (mainPlayIntros) {
        mainIntroPlay();
    }

    startup.startStep = 10;
    const RndInitParams params = {mainScreenWidth, mainScreenHeight, mainWindowGet()};
    // A nonzero result from rndInit is a failure. The default renderer then gets one try, and
    // start-up gives up only if that fails as well.
    if (rndInit(&params) != 0 && !mainDefaultRendererStart()) {
        return "couldn't initialize default rendering system";
    }

    startup.startStep = 11;
    if (mouseInit() != 0) {
        return "Unable to start mouse.";
    }
    mainStartedFlags[MAIN_FLAG_MOUSE] = 1;

    startup.startStep = 12;
    mrInit();
    mainStartedFlags[MAIN_FLAG_GAME_VIEW] = 1;
    ioInit();
    mainStartedFlags[MAIN_FLAG_RENDERER] = 1;
    mainStartedFlags[MAIN_FLAG_INFO_OVERLAY] = 1;

    startup.startStep = 13;
    lightInit();
    mainStartedFlags[MAIN_FLAG_LIGHTS] = 1;

    startup.startStep = 14;
    taskLaunch(rndFrameTask, 1.0f, TASK_EVERY_CALL);

    startup.startStep = 15;
    trInit();
    mainStartedFlags[MAIN_FLAG_TEXTURES] = 1;

    startup.startStep = 16;
    taskTimedCallsStart();
    mainStartedFlags[MAIN_FLAG_TIMED_CALLS] = 1;

    startup.startStep = 17;
    univModuleInit();
    mainStartedFlags[MAIN_FLAG_UNIVERSE] = 1;
    taskLaunch(univTask, 1.0f / 16.0f, 0);

    startup.startStep = 18;
    autodownloadmapInit();
    netcmdDropInit();
    netcmdDropScreenHookSet(mainPlayerDropScreen);
    // The same writer is given to the command recorder in mainSystemsPrepare and to the save
    // screens in step 26, so all three write a saved game through one function.
    qivAutosaveWriterSet(sgWriteGameFile);
    netcmdQueuesCreate();
    netcmdResendStoreInit();
    mainStartedFlags[MAIN_FLAG_NET_QUEUES] = 1;

    startup.startStep = 19;
    taskLaunch(netcmdCaptainTask, 1.0f / 8.0f, 0);

    startup.startStep = 20;
    gunModuleInit();
    mainStartedFlags[MAIN_FLAG_GUNS] = 1;
    selStartup();
    mainStartedFlags[MAIN_FLAG_SELECTIONS] = 1;
    uicInit();
    mainStartedFlags[MAIN_FLAG_CONTROLS] = 1;

    startup.startStep = 21;
    meshInit();
    glcInit();
    xformInit();
    // mesh, glc and xform have no flags. If the front end fails, step 21 has still been reached,
    // so those three are closed while feExit is skipped.
    if (feInit() != 0) {
        return "Unable to start front end.";
    }
    mainStartedFlags[MAIN_FLAG_FRONT_END] = 1;
    // Mostly addresses, not copies, so a later change of resolution or capability is seen through
    // these links without setting them again.
    hrShell = HrShellLinks{&mainScreenWidth,   &mainScreenHeight,      &mainNoDrawPixels,    &mainSafeGL,
                           &mainRendererCaps2, mainMessageDispatchOne, mainLoadingPlayerName};

    startup.startStep = 22;
    mainCursorClipSet(mainCursorConfineAtStart);
    mainStartedFlags[MAIN_FLAG_CURSOR_CLIP] = 1;

    startup.startStep = 23;
    mainScreensLoad();
    mainStartedFlags[MAIN_FLAG_SCREENS] = 1;

    startup.startStep = 24;
    tacticsStartup();
    lmInit();
    mainStartedFlags[MAIN_FLAG_LAUNCH] = 1;
    tmInit();
    rmInit();
    mainStartedFlags[MAIN_FLAG_RESEARCH] = 1;
    smInit();
    mainStartedFlags[MAIN_FLAG_SENSORS] = 1;
    svInit();
    mainStartedFlags[MAIN_FLAG_SHIP_VIEW] = 1;
    pingInit();
    mainStartedFlags[MAIN_FLAG_PINGS] = 1;
    chatterScriptLoad();
    mainStartedFlags[MAIN_FLAG_CHATTER] = 1;

    startup.startStep = 25;
    teamColorInit();
    mainStartedFlags[MAIN_FLAG_TEAM_COLOURS] = 1;
    // Has to be settled before cpInit, which is handed the addresses of both colours.
    if (!ColorsPicked) {
        // Never picked: the fleet starts in the default pair.
        PlayerBaseColor = teamColorSchemes[0].textureColors.base;
        PlayerStripeColor = teamColorSchemes[0].textureColors.stripe;
    }
    cpInit(&PlayerBaseColor, &PlayerStripeColor);
    mainStartedFlags[MAIN_FLAG_COLOUR_PICKER] = 1;

    startup.startStep = 26;
    subtitleSystemStart();
    mainStartedFlags[MAIN_FLAG_SUBTITLES] = 1;
    tutImagesReset();
    mainTutorialHooksRegister();
    mainStartedFlags[MAIN_FLAG_TUTORIAL] = 1;
    // Has no flag, and is undone by the test for step 26.
    animaticListLoad();
    csInit();
    mainStartedFlags[MAIN_FLAG_SCENARIO_PICKER] = 1;
    gpInit();
    gpShell =
        GpShellLinks{sgWriteGameFile,     sgCheckGameFile,  mainGameEnd, mainSavedSinglePlayerStart, mainSavedGameStart,
                     mainTutorialModeSet, &mainGameRunning, &univPaused, &mainPacketRecordRequest};
    mainStartedFlags[MAIN_FLAG_SAVE_SCREENS] = 1;

    startup.startStep = 27;
    mgStartup();
    lgStartup();
    tweakGameTypesLoad();
    mainStartedFlags[MAIN_FLAG_LOBBIES] = 1;

    startup.startStep = 28;
    cmInit();
    mainStartedFlags[MAIN_FLAG_CONSTRUCTION] = 1;
    rngAllReset();
    mainStartedFlags[MAIN_FLAG_RANDOM] = 1;
    splineStartup();
    mainStartedFlags[MAIN_FLAG_SPLINES] = 1;
    nisShell = {&mainGameRunning, &mainScreenWidth, &mainScreenHeight};
    nisStartup();
    mainStartedFlags[MAIN_FLAG_CINEMATICS] = 1;
    netcmdPendingMoveInit();
    mainStartedFlags[MAIN_FLAG_PENDING_MOVE] = 1;
    toInit();
    mainStartedFlags[MAIN_FLAG_TACTICAL_OVERLAY] = 1;

    startup.startStep = 29;
    dmgModuleInit();
    etgEffectDensitySet(etgHistoryScalar);
    cloudModuleInit();
    shadeInit();
    nebModuleInit();
    btgInit();
    detailInit();
    partModuleInit();
    mvInit();
    trailInit();
    // One flag at the end of the step, which on closing covers only the trails. The other effect
    // modules go by step 29 having been reached.
    mainStartedFlags[MAIN_FLAG_EFFECTS] = 1;

    startup.startStep = 30;
    mainTickBaseReset();

    startup.startStep = 31;
    ferInit();
    primInit();
    // Raised before opInit and before the first screen opens, so code called from there already
    // sees the systems as ready.
    mainSystemsReady = 1;
    mainStartedFlags[MAIN_FLAG_PRIMITIVES] = 1;
    opInit();

    startup.startStep = 32;
    soundEventTrackBegin(0);
    // Needs the regions, the game view and the loaded screens, from steps 7, 12 and 23.
    feScreenOpen(mrGameRegion, "Main_game_screen");
    mouseCursorOn();

    startup.startStep = 33;
    mainInputDemosBegin();

    startup.startStep = 34;
    if (glCapRenderer.type != GLCAP_RENDERER_SOFTWARE) {
        glcSwitch(1);
    }

    startup.startStep = 35;
    mainStartedFlags[MAIN_FLAG_STARTED] = 1;
    return nullptr;
}

// Wraps the steps so that a stop requested meanwhile waits until they are over. When it is then
// carried out, the result is still null, so mainSystemsReady, and not the return value, tells
// whether the systems are up. After an error the waiting request is dropped, and stopping is left
// to the caller.
const char* mainSystemsStart()
{
    // Must be cleared again before the waiting stop is carried out, or mainSystemsStop would only
    // put it off once more.
    startup.starting = true;
    const char* error = mainStartSteps();
    startup.starting = false;
    if (startup.stopDeferred) {
        startup.stopDeferred = false;
        if (error == nullptr) {
            mainSystemsStop();
        }
    }
    return error;
}

// Closes every module that mainSystemsStart brought up, flag by flag, in
// shutdown order; the modules without a flag of their own close when the
// step that started them was reached.
static void mainStartedModulesStop()
{
    // Stays 0 if start-up never began, as after a failed mainSystemsPrepare. The step tests then
    // all fail and only flagged modules and the calls without a condition run.
    const int reached = startup.startStep;
    if (mainFlagTake(MAIN_FLAG_STRINGS)) {
        langStringsFree();
    }
    if (mainFlagTake(MAIN_FLAG_UNIVERSE)) {
        univModuleClose();
    }
    if (mainFlagTake(MAIN_FLAG_COMPUTER_PLAYERS)) {
        aiplayerEndGame();
    }
    if (mainFlagTake(MAIN_FLAG_SOUND)) {
        soundEventSystemStop();
    }
    if (mainFlagTake(MAIN_FLAG_TIMED_CALLS)) {
        taskTimedCallsStop();
    }
    if (mainFlagTake(MAIN_FLAG_NET_QUEUES)) {
        autodownloadmapFree();
        netcmdDropClose();
        netcmdQueuesDestroy();
        netcmdResendStoreFree();
    }
    // partReset stands in this group as the counterpart of partModuleInit. The trails close under
    // their own flag just below.
    if (reached >= 29) {
        dmgModuleClose();
        cloudModuleClose();
        shadeClose();
        nebModuleClose();
        btgClose();
        detailClose();
        partReset();
    }
    if (mainFlagTake(MAIN_FLAG_EFFECTS)) {
        trailClose();
    }
    if (mainFlagTake(MAIN_FLAG_TACTICAL_OVERLAY)) {
        toExit();
    }
    if (mainFlagTake(MAIN_FLAG_PENDING_MOVE)) {
        netcmdPendingMoveClose();
    }
    if (mainFlagTake(MAIN_FLAG_COLOUR_PICKER)) {
        cpExit();
    }
    if (mainFlagTake(MAIN_FLAG_RANDOM)) {
        rngClose();
    }
    if (mainFlagTake(MAIN_FLAG_SPLINES)) {
        splineShutdown();
    }
    if (mainFlagTake(MAIN_FLAG_CINEMATICS)) {
        nisShutdown();
    }
    if (mainFlagTake(MAIN_FLAG_SCENARIO_PICKER)) {
        csExit();
    }
    if (reached >= 26) {
        animaticListClear();
    }
    if (mainFlagTake(MAIN_FLAG_SAVE_SCREENS)) {
        gpExit();
    }
    if (mainFlagTake(MAIN_FLAG_LOBBIES)) {
        mgShutdown();
        lgShutdown();
    }
    // Runs without a condition, so also when step 27, which loads these, was never reached.
    tweakGameTypesFree();
    if (mainFlagTake(MAIN_FLAG_TEAM_COLOURS)) {
        teamColorClose();
    }
    if (mainFlagTake(MAIN_FLAG_SENSORS)) {
        smExit();
    }
    if (mainFlagTake(MAIN_FLAG_SUBTITLES)) {
        subtitleSystemStop();
    }
    if (mainFlagTake(MAIN_FLAG_TUTORIAL)) {
        tutShutdown();
    }
    if (mainFlagTake(MAIN_FLAG_CHATTER)) {
        chatterClose();
    }
    if (mainFlagTake(MAIN_FLAG_PINGS)) {
        pingExit();
    }
    if (mainFlagTake(MAIN_FLAG_SHIP_VIEW)) {
        svExit();
    }
    if (mainFlagTake(MAIN_FLAG_TASK_BAR)) {
        tbExit();
    }
    if (mainFlagTake(MAIN_FLAG_CONSTRUCTION)) {
        cmExit();
    }
    if (mainFlagTake(MAIN_FLAG_LAUNCH)) {
        lmExit();
    }
    if (reached >= 24) {
        tmExit();
        chatShutdown();
    }
    if (mainFlagTake(MAIN_FLAG_RESEARCH)) {
        rmExit();
    }
    if (mainFlagTake(MAIN_FLAG_LIGHTS)) {
        lightClose();
    }
    if (mainFlagTake(MAIN_FLAG_SCREENS)) {
        mainScreensUnload();
    }
    // This flag is set in mainSystemsPrepare, not in the start steps. Taking it here means the
    // same test in mainPreparedStop finds it cleared and does not free the fonts twice.
    if (mainFlagTake(MAIN_FLAG_FONTS)) {
        fontRegFreeAll();
    }
    if (mainFlagTake(MAIN_FLAG_FRONT_END)) {
        feExit();
    }
    if (mainFlagTake(MAIN_FLAG_CONTROLS)) {
        uicExit();
    }
    if (mainFlagTake(MAIN_FLAG_EFFECT_TABLES)) {
        etgEventTablesFree();
    }
    if (mainFlagTake(MAIN_FLAG_INFO_OVERLAY)) {
        ioExit();
    }
    if (mainFlagTake(MAIN_FLAG_TEXTURES)) {
        trClose();
    }
    if (reached >= 21) {
        glcClose();
    }
    // Comes after trClose and glcClose, which run while the rendering context still exists. The
    // display mode is put back first, and only for the system library, as the in-house devices
    // handle their own.
    if (mainFlagTake(MAIN_FLAG_RENDERER)) {
        if (!mainRendererInHouse()) {
            dispModeRestore();
        }
        rndContextRelease();
    }
    if (mainFlagTake(MAIN_FLAG_GAME_VIEW)) {
        mrExit();
    }
    if (mainFlagTake(MAIN_FLAG_REGIONS)) {
        regionExit();
    }
    if (mainFlagTake(MAIN_FLAG_GUNS)) {
        gunModuleClose();
    }
    if (mainFlagTake(MAIN_FLAG_SELECTIONS)) {
        selShutdown();
    }
    if (mainFlagTake(MAIN_FLAG_MOUSE)) {
        mouseExit();
    }
    // Runs whether or not any start step was reached, as it has neither a flag nor a step test.
    boreaShutdown();
    if (mainFlagTake(MAIN_FLAG_PRIMITIVES)) {
        primClose();
    }
    if (reached >= 31) {
        ferExit();
    }
    // Stands near the end, after the modules whose tasks it ran, such as the universe and the
    // command queues, have been closed.
    if (mainFlagTake(MAIN_FLAG_TASKS)) {
        taskSystemClose();
    }
    if (reached >= 21) {
        meshClose();
        xformClose();
    }
    // These three have nothing to close here. Their marks are only cleared, so that the table does
    // not show them as started.
    mainFlagTake(MAIN_FLAG_TIMER);
    mainFlagTake(MAIN_FLAG_CURSOR_CLIP);
    mainFlagTake(MAIN_FLAG_STARTED);
    // Turns off the step tests for any later call, as taking the flags does for the flagged
    // modules.
    startup.startStep = 0;
}

// What mainSystemsPrepare opened, the heap last.
static void mainPreparedStop()
{
    if (mainFlagTake(MAIN_FLAG_FONTS)) {
        fontRegFreeAll();
    }
    if (startup.prepareStep >= 8) {
        bigFileArchivesClose();
        fileDecompBufferRelease();
    }
    if (startup.prepareStep >= 2) {
        kbdClose();
    }
    // The strings go first because they lie in the heap. memHeapClose then hands each growth block
    // to mainGrowthRelease, and the first block follows below.
    if (mainFlagTake(MAIN_FLAG_MEMORY)) {
        tweakHeapStringsFree();
        memHeapClose(mainGrowthRelease);
    }
    if (mainFlagTake(MAIN_FLAG_HEAP_BLOCK)) {
        platMemoryRelease(startup.heapBlock, startup.heapBlockBytes);
        startup.heapBlock = nullptr;
    }
    mainFlagTake(MAIN_FLAG_DATA_PATH);
    startup.prepareStep = 0;
}

// May be called more than once and at any stage: before mainSystemsPrepare or after a finished
// stop it returns at once, and after a failure it closes just what had been opened. Saving the
// options and leaving a network game come first, while the modules they rely on are still up.
void mainSystemsStop()
{
    // The intro movies take window messages while start-up runs; a close
    // among them stops the systems once start-up is done.
    if (startup.starting) {
        startup.stopDeferred = true;
        return;
    }
    // mainPreparedStop sets the step back to 0, which is what makes a second call do nothing.
    if (startup.prepareStep == 0) {
        return;
    }
    // A close while a network game runs leaves it as the game's menu does,
    // while the command layer and the glue still send.
    if (mainGameRunning && netMultiplayerGame) {
        mainNetworkGameLeave();
    }
    // Read now because mainPreparedStop clears prepareStep before the command layer is closed.
    const bool netcmdUp = startup.prepareStep >= 2;
    if (startup.lockFile) {
        fileHandleClose(startup.lockFile);
        startup.lockFile = 0;
    }
    mainOptionsSave();
    if (mainDebugWindowEnabled) {
        mainDebugWindowLayoutSave();
    }
    mainDebugWindowClose();
    // A capture or playback is ended before its modules close. Recording is tested first, so only
    // one of the two is ended.
    if (demoRecording) {
        demoCaptureEnd();
    } else if (demoPlayback) {
        demoReplayEnd();
    }
    mainStartedModulesStop();
    mainPreparedStop();
    if (netcmdUp) {
        netcmdClose();
    }
    // The keys were saved in the first start step and are put back after everything else is down.
    if (mainFlagTake(MAIN_FLAG_LOCK_KEYS)) {
        mainLockKeysRestore();
    }
    mainSystemsReady = 0;
}

void mainSystemsAbort()
{
    // Modules that start brought up, threads among them, stop while the heap
    // they use is still there.
    mainSystemsStop();
    // mainSystemsStop returns early when nothing has been prepared, without reaching its own call,
    // so the debug window is closed here as well. After a full stop this is a repeated close.
    mainDebugWindowClose();
}
