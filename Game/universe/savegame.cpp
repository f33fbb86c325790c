// Saved games: the header and the order of the modules' sections.
//
// After the version word (core/sgchunk.h) a saved game holds, chunk after
// chunk:
//
//   header   integer  single-player flag of the game (1 campaign or tutorial)
//            integer  the level's music track
//            integer  number of players
//            block    144 bytes: eight player names of 18 bytes
//            8 x      integers race, base colour, stripe colour
//            integer  mission number (single-player file), or
//            block    616 bytes: the game description (other files)
//            integers the statics' load flags and team colours (not in the
//                     tutorial)
//   body     integer the number of objects, then each object (sgobject.h)
//            integer the number of blobs, then each blob
//            the universe record and its lists (sguniv.h), the main
//            camera commands among them (render/camcmd.h)
//            the four ID tables (ships, resources, derelicts, missiles)
//            the nebulae (effects/nebsave.cpp)
//            the construction manager's factories and carriers (ingame/cm.h)
//            the computer players with their teams and the named variables
//                     (ai/aiplayersave.h)
//            the campaign's state (script/sp.h)
//            single-player game: the mission script runtime (script/qiv.h),
//            the objectives (script/po.h), the trader (ingame/tm.h), the
//            labelled pings (ingame/ping.h) and a string, the latest
//            mission autosave (ui/gp.h); the tutorial's state (script/tut.h)
//            the current selection, the ten hot-key groups (selections)
//            integers azimuth and elevation of the background (float bits),
//            string   its file name
//            string   the lighting file name ("" or one character: default)
//            12 integers the sensors manager's level settings (bit patterns)
//                     and static level (ingame/sm.h)
//            25 blocks the random streams
//            integer  the speech category mask
//            integer  the camera's player-out flag
//            the build jobs (ingame/cm.h), only when there are any
//
// Loading reads the whole file into one heap block first: sgOpenGameFile
// checks the version, the header and the framing of every chunk before it
// takes anything, and sgReadGameBody reads the body from the same bytes.
#include "universe/savegame.h"

#include <cstring>
#include <initializer_list>

#include "ai/aiplayersave.h"
#include "ai/aivar.h"
#include "audio/soundevent.h"
#include "core/calllog.h"
#include "core/debug.h"
#include "core/file.h"
#include "core/lebytes.h"
#include "core/maingame.h"
#include "core/mem.h"
#include "core/rng.h"
#include "core/sgchunk.h"
#include "effects/neb.h"
#include "ingame/cm.h"
#include "ingame/ping.h"
#include "ingame/rm.h"
#include "ingame/sm.h"
#include "ingame/tm.h"
#include "net/netglue.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "render/btg.h"
#include "render/camcmd.h"
#include "render/camera.h"
#include "render/light.h"
#include "render/starshell.h"
#include "render/teamcolor.h"
#include "missions/missions.h"
#include "script/po.h"
#include "script/qiv.h"
#include "script/sp.h"
#include "script/tut.h"
#include "ui/gp.h"
#include "universe/levelfile.h"
#include "universe/sgobject.h"
#include "universe/sgtable.h"
#include "universe/sguniv.h"
#include "universe/staticsload.h"
#include "universe/univ.h"

// Largest file a load takes (far beyond any game this program can hold).
constexpr int32_t SG_FILE_MAX = 256 * 1024 * 1024;
constexpr int32_t SG_NAMES_BYTES = MAIN_PLAYER_NAMES * int32_t(MAIN_PLAYER_NAME_BYTES);
static_assert(SG_NAMES_BYTES == 144);
constexpr int32_t SG_GAME_DESCRIPTION_BYTES = 616;

// The saved game's header as read, before any of it is taken.
struct SgHeader {
    int32_t singlePlayer;
    int32_t songNumber;
    int32_t players;
    char names[MAIN_PLAYER_NAMES][MAIN_PLAYER_NAME_BYTES];
    int32_t race[8];
    uint32_t base[8];
    uint32_t stripe[8];
    int32_t mission;
    GameDescription description;
    int32_t staticsFlags[STATICS_FLAG_WORDS];
};

// The file between sgOpenGameFile and sgReadGameBody (per load).
static uint8_t* sgFileBytes = nullptr;
static int32_t sgFileSize = 0;

// --- header ----------------------------------------------------------------

static void sgHeaderWrite()
{
    sgIntWrite(singlePlayerGame != 0 ? 1 : 0);
    sgIntWrite(levelSongNumber);
    sgIntWrite(universe.numPlayers);
    sgBlockWrite(playerNameTable, SG_NAMES_BYTES);
    for (int32_t slot = 0; slot < 8; ++slot) {
        sgIntWrite(universe.players[slot].race);
        sgIntWrite(int32_t(teamColorSchemes[slot].textureColors.base));
        sgIntWrite(int32_t(teamColorSchemes[slot].textureColors.stripe));
    }
    if (singlePlayerGame != 0) {
        sgIntWrite(singlePlayerMission);
    } else {
        uint8_t image[SG_GAME_DESCRIPTION_BYTES];
        netglueDescriptionEncode(gameDescription, image);
        sgBlockWrite(image, SG_GAME_DESCRIPTION_BYTES);
    }
    if (mainGameMode != MAIN_MODE_TUTORIAL) {
        int32_t words[STATICS_FLAG_WORDS];
        univStaticsSaveFlags(words);
        for (int32_t word : words) {
            sgIntWrite(word);
        }
    }
}

// Reads the header into *header without taking any of it; false when the
// header does not fit what this program writes.
static bool sgHeaderRead(SgHeader* header)
{
    std::memset(static_cast<void*>(header), 0, sizeof *header);
    header->singlePlayer = sgIntRead();
    header->songNumber = sgIntRead();
    header->players = sgIntRead();
    sgBlockReadInto(header->names, SG_NAMES_BYTES);
    for (int32_t slot = 0; slot < 8; ++slot) {
        header->race[slot] = sgIntRead();
        header->base[slot] = uint32_t(sgIntRead());
        header->stripe[slot] = uint32_t(sgIntRead());
    }
    if (header->singlePlayer != 0) {
        header->mission = sgIntRead();
    } else {
        uint8_t image[SG_GAME_DESCRIPTION_BYTES];
        if (sgBlockReadInto(image, SG_GAME_DESCRIPTION_BYTES)) {
            netglueDescriptionDecode(image, &header->description);
        }
    }
    if (mainGameMode != MAIN_MODE_TUTORIAL) {
        for (int32_t& word : header->staticsFlags) {
            word = sgIntRead();
        }
    }
    bool fits = header->singlePlayer == 0 || header->singlePlayer == 1;
    fits = fits && header->players >= 1 && header->players <= MAIN_PLAYER_NAMES;
    for (int32_t slot = 0; slot < 8; ++slot) {
        fits = fits && header->race[slot] >= 0 && header->race[slot] < UNIV_RACE_COUNT;
        header->names[slot][MAIN_PLAYER_NAME_BYTES - 1] = '\0';
    }
    if (!fits) {
        sgReadRefuse();
    }
    return !sgReadFailed();
}

// Takes a header that was read whole.
static void sgHeaderTake(const SgHeader& header)
{
    levelSongNumber = header.songNumber;
    mainPlayersInGame = uint16_t(header.players);
    std::memcpy(playerNameTable, header.names, sizeof playerNameTable);
    for (int32_t slot = 0; slot < 8; ++slot) {
        universe.players[slot].race = header.race[slot];
        teamColorSchemes[slot].textureColors.base = header.base[slot];
        teamColorSchemes[slot].textureColors.stripe = header.stripe[slot];
    }
    if (header.singlePlayer != 0) {
        singlePlayerMission = header.mission;
        // The computer players' script teams name their watches in this
        // mission's table.
        qivMissionWatchesRegister(mainGameMode == MAIN_MODE_TUTORIAL ? MISSION_TUTORIAL_INDEX : header.mission - 1);
    } else {
        gameDescription = header.description;
    }
    if (mainGameMode != MAIN_MODE_TUTORIAL) {
        univStaticsLoadFlags(header.staticsFlags);
    }
    if (header.singlePlayer == 0 && !(gameDescription.flag & GAME_HARVESTING_ENABLED)) {
        rmShipTypeAllowSet(R1, ResourceCollector, false);
        rmShipTypeAllowSet(R2, ResourceCollector, false);
    }
}

// The main camera commands, inside the universe's section.
static void sgCameraCommandsWrite()
{
    camCmdSave(&camCmdMain);
}

static bool sgCameraCommandsRead()
{
    return camCmdLoad(&camCmdMain);
}

// --- writing ---------------------------------------------------------------

static void sgBodyWrite()
{
    sgHeaderWrite();
    sgObjectsWrite();
    sgBlobsWrite();
    sgUnivCameraSectionSet(sgCameraCommandsWrite, sgCameraCommandsRead);
    sgUnivStateWrite();
    for (const UnivIdTable* table : {&univShipIds, &univResourceIds, &univDerelictIds, &univMissileIds}) {
        univIdTableWrite(table);
    }
    nebWriteSave();
    cmFactoriesSave();
    aiplayerSaveAll();
    spSaveState();
    if (singlePlayerGame != 0) {
        qivSaveState();
        poSaveState();
        tmSave();
        pingSave();
        sgStringWrite(gpMissionAutosavePath);
        if (mainGameMode == MAIN_MODE_TUTORIAL) {
            tutSaveState();
        }
    }
    sgSelectionWrite(selCurrent);
    for (const SelectionList* group : selHotkeyGroups) {
        sgSelectionWrite(group);
    }
    float angles[2] = {btgAzimuthGet(), btgElevationGet()};
    for (float angle : angles) {
        uint32_t bits;
        std::memcpy(&bits, &angle, sizeof bits);
        sgIntWrite(int32_t(bits));
    }
    sgStringWrite(btgFileName());
    sgStringWrite(lightCurrentName);
    smSave();
    rngStateSave();
    sgIntWrite(int32_t(soundSettings.speechCategories));
    sgIntWrite(camPlayerOut);
    cmJobsSave();
}

int32_t sgWriteGameFile(const char* fileName)
{
    char disk[FILE_PATH_CAPACITY * 2];
    if (!fileDiskPathGet(fileName, 0, disk, sizeof disk)) {
        return 0;
    }
    // What cannot be saved is found before anything is written.
    if (!sgObjTableFill()) {
        sgTablesFree();
        return 0;
    }
    spSaveTableAdd();
    sgBlobTableFill();
    const bool saved = sgWriteFile(disk, sgBodyWrite);
    sgTablesFree();
    return saved ? 1 : 0;
}

// --- reading ---------------------------------------------------------------

// Loads the whole file into a new heap block; false (nothing kept) when it
// is missing, unreadable or too large.
static bool sgFileLoad(const char* fileName, uint8_t** bytes, int32_t* size)
{
    *bytes = nullptr;
    *size = 0;
    const FileHandle file = fileOpen(fileName, FILE_QUIET);
    if (file == 0) {
        return false;
    }
    const int32_t length = filePositionSet(file, 0, 2);
    filePositionSet(file, 0, 0);
    bool ok = length >= 0 && length <= SG_FILE_MAX;
    if (ok) {
        *bytes = static_cast<uint8_t*>(memAlloc(size_t(length) + 1, 0));
        ok = fileDataRead(file, *bytes, size_t(length)) == size_t(length);
    }
    fileHandleClose(file);
    if (!ok) {
        memRelease(*bytes);
        *bytes = nullptr;
        return false;
    }
    *size = length;
    return true;
}

// Checks version, header and framing of a loaded file; the reader is left
// after the header.  0, -1 or -2 as sgCheckGameFile.
static int32_t sgFileCheck(const uint8_t* bytes, int32_t size, SgHeader* header)
{
    const int32_t version = sgReadBegin(bytes, size_t(size));
    if (version != 0) {
        return version;
    }
    if (!sgHeaderRead(header) || !sgReadFramingCheck()) {
        return -1;
    }
    return 0;
}

int32_t sgCheckGameBytes(const uint8_t* bytes, size_t size)
{
    if (size > size_t(SG_FILE_MAX)) {
        return -1;
    }
    auto* header = static_cast<SgHeader*>(memAlloc(sizeof(SgHeader), 0));
    const int32_t result = sgFileCheck(bytes, int32_t(size), header);
    sgReadEnd();
    memRelease(header);
    return result;
}

int32_t sgCheckGameFile(const char* fileName)
{
    CALL_TRACE();
    uint8_t* bytes;
    int32_t size;
    if (!sgFileLoad(fileName, &bytes, &size)) {
        return -1;
    }
    const int32_t result = sgCheckGameBytes(bytes, size_t(size));
    memRelease(bytes);
    return result;
}

// Takes a loaded file (a heap block) as the open game: the version check's
// result, 0 with the header taken, otherwise with the block released.
static int32_t sgOpenLoaded(uint8_t* bytes, int32_t size)
{
    memRelease(sgFileBytes);
    sgReadEnd();
    sgFileBytes = bytes;
    sgFileSize = size;
    auto* header = static_cast<SgHeader*>(memAlloc(sizeof(SgHeader), 0));
    const int32_t result = sgFileCheck(sgFileBytes, sgFileSize, header);
    if (result == 0) {
        sgHeaderTake(*header);
    } else {
        sgReadEnd();
        memRelease(sgFileBytes);
        sgFileBytes = nullptr;
        sgFileSize = 0;
    }
    memRelease(header);
    return result;
}

int32_t sgOpenGameFile(const char* fileName)
{
    uint8_t* bytes;
    int32_t size;
    if (!sgFileLoad(fileName, &bytes, &size)) {
        return 0;
    }
    const int32_t result = sgOpenLoaded(bytes, size);
    if (result != 0) {
        debugPrintf("\nError %d loading game %s", int(result), fileName);
    }
    return result == 0 ? 1 : 0;
}

int32_t sgOpenGameBytes(const uint8_t* bytes, size_t size)
{
    if (size > size_t(SG_FILE_MAX)) {
        return 0;
    }
    auto* copy = static_cast<uint8_t*>(memAlloc(size + 1, 0));
    if (size != 0) {
        std::memcpy(copy, bytes, size);
    }
    return sgOpenLoaded(copy, int32_t(size)) == 0 ? 1 : 0;
}

// Everything after the header, in the writer's order.
static void sgBodyRead()
{
    sgUnivCameraSectionSet(sgCameraCommandsWrite, sgCameraCommandsRead);
    if (!sgObjectsRead() || !sgBlobsRead() || !sgUnivStateRead()) {
        return;
    }
    // The sky is not saved: the loaded universe gets a new one.
    starShellFree(static_cast<StarShell*>(universe.starShell));
    universe.starShell = starShellCreate(NumStars, universe.worldSize - 1.0f, universe.worldSize);
    for (UnivIdTable* table : {&univShipIds, &univResourceIds, &univDerelictIds, &univMissileIds}) {
        univIdTableRead(table);
    }
    if (!nebReadSave() || !cmFactoriesLoad() || !aiplayerLoadAll() || !spLoadState()) {
        return;
    }
    if (singlePlayerGame != 0 && qivLoadState() && poLoadState() && tmLoad()) {
        pingLoad();
        if (!sgStringReadInto(gpMissionAutosavePath, sizeof gpMissionAutosavePath) ||
            (mainGameMode == MAIN_MODE_TUTORIAL && !tutLoadState())) {
            sgReadRefuse();
        }
    }
    sgSelectionReadInto(selCurrent, SEL_FIXED_CAPACITY);
    for (SelectionList* group : selHotkeyGroups) {
        sgSelectionReadInto(group, SEL_FIXED_CAPACITY);
    }
    float angles[2];
    for (float& angle : angles) {
        const uint32_t bits = uint32_t(sgIntRead());
        std::memcpy(&angle, &bits, sizeof angle);
    }
    char background[FILE_NAME_CAPACITY];
    sgStringReadInto(background, sizeof background);
    char lighting[LIGHT_NAME_CAPACITY];
    sgStringReadInto(lighting, sizeof lighting);
    smLoad();
    rngStateLoad();
    const uint32_t speechCategories = uint32_t(sgIntRead());
    const int32_t playerOut = sgIntRead();
    cmJobsLoad();
    if (sgReadFailed() || !sgReadAtEnd()) {
        sgReadRefuse();
        return;
    }
    sgObjectsFix();
    sgBlobsFix();
    listSetEmpty(&universe.effects);
    if (sgReadFailed()) {
        return;
    }
    for (PlayerRecord& player : universe.players) {
        rmDepTableSelect(&player);
    }
    btgAzimuthSet(angles[0]);
    btgElevationSet(angles[1]);
    if (background[0] != '\0' && fileNameIsSafe(background)) {
        btgLoad(background);
    }
    btgReload();
    if (std::strlen(lighting) < 2 || !fileNameIsSafe(lighting)) {
        lightDefaultSet();
    } else {
        lightJsfLoad(lighting);
    }
    soundSettings.speechCategories = speechCategories;
    camPlayerOut = playerOut;
}

int32_t sgReadGameBody()
{
    if (sgFileBytes == nullptr) {
        return 0;
    }
    sgBodyRead();
    const bool loaded = !sgReadFailed();
    if (!loaded) {
        // Nothing of a refused file stays in the game.
        aiplayerLoadAbandon();
        spLoadAbandon();
        nebModuleClose();
        cmJobsClear();
        cmFactoriesFree();
        aivarFreeAll();
        camCmdReset(&camCmdMain);
        sgUnivStateReleaseAll();
        sgObjectsReleaseAll();
        univIdTablesReset();
        selCurrent->numShips = 0;
        for (SelectionList* group : selHotkeyGroups) {
            group->numShips = 0;
        }
        if (singlePlayerGame != 0) {
            qivMissionCleanup();
            poRemoveAll();
        }
    }
    sgUnivTablesFree();
    sgObjectImagesFree();
    sgTablesFree();
    sgReadEnd();
    memRelease(sgFileBytes);
    sgFileBytes = nullptr;
    sgFileSize = 0;
    if (!loaded) {
        debugNonFatalPrint(__FILE__, __LINE__, "the saved game is damaged: the load ends");
    }
    return loaded ? 1 : 0;
}
