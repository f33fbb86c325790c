// The tutorial: commands, game messages, lesson points, level start and the
// saved-game chunks.
#include "script/tut.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "core/calllog.h"
#include "core/debug.h"
#include "core/file.h"
#include "core/sgchunk.h"
#include "ingame/tb.h"
#include "missions/missions.h"
#include "platform/paths.h"
#include "script/qiv.h"
#include "script/sp.h"
#include "script/tutoverlay.h"
#include "script/tutpointer.h"
#include "script/tutquery.h"
#include "ui/fib.h"
#include "universe/coll.h"
#include "universe/levelfile.h"
#include "universe/type.h"

// Holds the tutorial's shared state and the calls that change it: the command mask, the message
// queue, the two lesson file names and the shell's hooks. Other code posts messages and tests the
// mask, while the script sets the mask from comma lists and polls the queue. Saving a lesson point
// shifts the current file name into the previous one, and the back button reloads either through
// the hooks. The hooks must be registered before lessons can be saved or the tutorial started,
// because a null hook is skipped. Saving and loading must keep the same chunk order.
int32_t tutorialGame = 0;
int32_t tutFinished = 0;

uint64_t tutCommandBits = TUT_COMMANDS_ALL;
int32_t tutGameFrozen = 0;
int32_t tutContextMenuShipType = -1;
int32_t tutSelectedLatch = 0;

char tutMessages[TUT_MESSAGES][TUT_NAME_BYTES];
int32_t tutMessageCount = 0;
char tutLessonFile[TUT_LESSON_FILE_BYTES];
char tutPreviousLessonFile[TUT_LESSON_FILE_BYTES];

static TutShellHooks tutShell = {};

// The tutorial's level name by game type (only the tutorial has one).
static const char* const tutTutorialNames[] = {"", "Tutorial1"};

// A name's position is its bit number, so entries must not be reordered: TUT_COMMAND_BUILDARROWS,
// 24, relies on "BuildArrows" standing at index 24. The empty name at the end stops the search in
// tutCommandBit.
const char* const tutCommandNames[] = {
    "QIVFrame",          "GameRunning",      "BuildManager",      "SensorsManager",    "ResearchManager",
    "PauseGame",         "Dock",             "Formation",         "Launch",            "Move",
    "MoveIssue",         "Attack",           "Harvest",           "CancelCommand",     "Scuttle",
    "Retire",            "ClickSelect",      "BandSelect",        "CancelSelect",      "Special",
    "BuildBuildShips",   "BuildPauseJobs",   "BuildCancelJobs",   "BuildClose",        "BuildArrows",
    "SensorsClose",      "ContextMenus",     "ContextFormDelta",  "ContextFormBroad",  "ContextFormX",
    "ContextFormClaw",   "ContextFormWall",  "ContextFormSphere", "ContextFormCustom", "Evasive",
    "Neutral",           "Agressive",        "TaskbarOpen",       "TaskbarClose",      "ResearchSelectTech",
    "ResearchSelectLab", "ResearchResearch", "ResearchClearLab",  "ResearchClose",     "Focus",
    "FocusCancel",       "MothershipFocus",  "LaunchSelectShips", "LaunchLaunch",      "LaunchLaunchAll",
    "LaunchClose",       "",
};

void tutShutdown()
{
    CALL_TRACE();
}

void tutShellHooksSet(const TutShellHooks& hooks)
{
    tutShell = hooks;
}

// ---- commands ---------------------------------------------------------------

void tutCommandSet(int32_t bit, int32_t flag)
{
    if (bit < 0 || bit > 63) {
        return;
    }
    if (flag != 0) {
        // The 1 is widened before the shift because bits above 31 are in use, such as
        // "LaunchClose" at 50.
        tutCommandBits |= uint64_t(1) << bit;
    } else {
        tutCommandBits &= ~(uint64_t(1) << bit);
    }
    // tutGameFrozen mirrors this one bit, so the mask should be changed through this function;
    // tutLoadState writes it directly and restores the flag itself.
    if (bit == TUT_COMMAND_GAMERUNNING) {
        tutGameFrozen = flag == 0 ? 1 : 0;
    }
}

void tutCommandsEnableAll()
{
    // Going bit by bit through tutCommandSet also releases tutGameFrozen, which assigning
    // TUT_COMMANDS_ALL to the mask would not do.
    for (int32_t bit = 0; bit < 64; bit++) {
        tutCommandSet(bit, 1);
    }
}

void tutCommandsDisableAll()
{
    // This clears "GameRunning" as well, so it leaves the game frozen until that bit is set again.
    for (int32_t bit = 0; bit < 64; bit++) {
        tutCommandSet(bit, 0);
    }
}

// The bit of a command name, -1 for a name that is no command.
static int32_t tutCommandBit(const char* name)
{
    for (int32_t bit = 0; tutCommandNames[bit][0] != '\0'; bit++) {
        if (std::strcmp(tutCommandNames[bit], name) == 0) {
            return bit;
        }
    }
    return -1;
}

int32_t tutCommandsSetByNames(const char* list, int32_t flag)
{
    TutListReader reader = {list};
    char name[TUT_NAME_BYTES];
    while (tutListNext(&reader, name)) {
        const int32_t bit = tutCommandBit(name);
        if (bit >= 0) {
            tutCommandSet(bit, flag);
        }
    }
    return 0;
}

int32_t tutCommandEnabled(const char* name)
{
    const int32_t bit = tutCommandBit(name);
    // "Scuttle" is entry 14, so bit 14 decides; an unknown name gives -1 and answers 1 before any
    // shift is made.
    return bit < 0 || ((tutCommandBits >> bit) & 1u) != 0 ? 1 : 0;
}

// ---- comma lists ------------------------------------------------------------

static bool tutListEnds(char c)
{
    return c == '\0' || c == '\n' || c == '\r';
}

// Names are taken exactly as written, without trimming blanks: "A,,B" gives "A", "" and "B", and
// "A, B" gives " B" with its leading blank. A comma that ends the text adds no further name.
bool tutListNext(TutListReader* reader, char out[TUT_NAME_BYTES])
{
    const char* at = reader->at;
    if (at == nullptr || tutListEnds(*at)) {
        return false;
    }
    int32_t length = 0;
    for (; !tutListEnds(*at) && *at != ','; at++) {
        // Characters beyond the buffer are skipped, not left for the next call, so an overlong
        // name still counts as one entry.
        if (length < TUT_NAME_BYTES - 1) {
            out[length++] = *at;
        }
    }
    out[length] = '\0';
    reader->at = *at == ',' ? at + 1 : at;
    return true;
}

// ---- the right-click menu ---------------------------------------------------

int32_t tutContextMenuTypeIs(const char* shipTypeName)
{
    const int32_t type = typeShipTypeFromName(shipTypeName);
    // An unknown name must not match: without the test for a negative type, a lookup result of -1
    // would equal the -1 that means no menu was opened.
    return type >= 0 && type == tutContextMenuShipType ? 1 : 0;
}

void tutContextMenuReset()
{
    tutContextMenuShipType = -1;
}

// ---- game messages ----------------------------------------------------------

// Every name posted (copied: names may be built in the caller's buffers) and
// its count, for the posting modules' tests.
constexpr int32_t TUT_TALLY_NAMES = 256;
constexpr size_t TUT_TALLY_NAME_BYTES = 64;
static char tutTallyNames[TUT_TALLY_NAMES][TUT_TALLY_NAME_BYTES];
static int32_t tutTallyCounts[TUT_TALLY_NAMES];

static void tutTally(const char* name)
{
    for (int32_t i = 0; i < TUT_TALLY_NAMES; i++) {
        // The first free entry takes the new name and then matches itself in the comparison below,
        // which counts the first post. Once all 256 entries are taken, further new names are not
        // counted.
        if (tutTallyNames[i][0] == '\0') {
            std::snprintf(tutTallyNames[i], TUT_TALLY_NAME_BYTES, "%s", name);
        }
        // Compares the 63 characters an entry can keep, so a longer name still finds its shortened
        // copy.
        if (std::strncmp(tutTallyNames[i], name, TUT_TALLY_NAME_BYTES - 1) == 0) {
            tutTallyCounts[i]++;
            return;
        }
    }
}

int32_t tutGameMessageCount(const char* name)
{
    for (int32_t i = 0; i < TUT_TALLY_NAMES && tutTallyNames[i][0] != '\0'; i++) {
        if (std::strncmp(tutTallyNames[i], name, TUT_TALLY_NAME_BYTES - 1) == 0) {
            return tutTallyCounts[i];
        }
    }
    return 0;
}

void tutGameMessage(const char* name)
{
    // Counted before the game test, so posts in other games show up in tutGameMessageCount without
    // entering the queue.
    tutTally(name);
    if (singlePlayerGame == 0 && tutorialGame == 0) {
        return;
    }
    debugPrintf("\ntutGameMessage: '%s'", name);
    if (tutMessageCount < TUT_MESSAGES) {
        std::snprintf(tutMessages[tutMessageCount], TUT_NAME_BYTES, "%s", name);
        tutMessageCount++;
    }
}

int32_t tutGameMessageSeen(const char* list)
{
    // The answer has to be taken before the queue is emptied.
    const int32_t seen = tutGameMessageWaiting(list);
    tutGameMessagesClear();
    return seen;
}

int32_t tutGameMessageWaiting(const char* list)
{
    TutListReader reader = {list};
    char name[TUT_NAME_BYTES];
    int32_t seen = 0;
    while (seen == 0 && tutListNext(&reader, name)) {
        for (int32_t i = 0; i < tutMessageCount; i++) {
            // The empty name that two commas in a row produce is skipped here, so it can never
            // match a message.
            if (name[0] != '\0' && strcasecmp(tutMessages[i], name) == 0) {
                seen = 1;
                break;
            }
        }
    }
    return seen;
}

void tutGameMessagesClear()
{
    // Only the count is reset; the old texts stay in place until they are overwritten, so
    // tutMessages must be read no further than tutMessageCount.
    tutMessageCount = 0;
}

// ---- lesson points ----------------------------------------------------------

// The lesson points' folder, made when it is missing (a fresh data folder
// has none, and a save into it would fail).
static void tutLessonFolderMake()
{
    char disk[TUT_LESSON_FILE_BYTES * 2];
    if (fileDiskPathGet("SavedGames\\Training", 0, disk, sizeof disk)) {
        platDirCreate(disk);
    }
}

int32_t tutLessonSave(const char* name)
{
    tutLessonFolderMake();
    collBlobsRebuild();
    collBlobsSortMembers();
    // The current name must move to the previous slot before it is overwritten: after saving A and
    // then B, previous holds A and current holds B. Both are set before the hook runs, so a
    // tutSaveState made during the save writes the new names.
    std::memcpy(tutPreviousLessonFile, tutLessonFile, sizeof tutLessonFile);
    std::snprintf(tutLessonFile, sizeof tutLessonFile, "SavedGames\\Training\\%s", name);
    return tutShell.saveGame != nullptr ? tutShell.saveGame(tutLessonFile) : 0;
}

void tutLessonRestart(int32_t previous)
{
    // Going back makes the previous lesson point the current one. Without a previous one the
    // current file is reloaded.
    if (previous != 0 && tutPreviousLessonFile[0] != '\0') {
        std::memcpy(tutLessonFile, tutPreviousLessonFile, sizeof tutLessonFile);
    }
    // checkGame returns 0 for a file that can be loaded. This is tested before any screen is
    // closed, so a refused file leaves the running game as it is.
    if (tutShell.checkGame == nullptr || tutShell.reloadLesson == nullptr || tutLessonFile[0] == '\0' ||
        tutShell.checkGame(tutLessonFile) != 0) {
        return;
    }
    // Ending the game clears the tutorial's state: the reload gets its own copy.
    char file[TUT_LESSON_FILE_BYTES];
    std::memcpy(file, tutLessonFile, sizeof file);
    tutCommandsEnableAll();
    spCloseGameScreens();
    tbShowForce(0);
    tutShell.reloadLesson(file);
}

// ---- the tutorial's start ---------------------------------------------------

void Tutorial1(const char* name, FibAtom* atom)
{
    const uint32_t status = atom != nullptr ? atom->status : 0;
    if ((status & FAS_CREATING) != 0) {
        tutSelectedLatch = 0;
        return;
    }
    if ((status & FAS_DELETING) == 0) {
        if (tutShell.gameTypeSet != nullptr) {
            tutShell.gameTypeSet(1);
        }
        // Set before the start, so that if starting the game deletes the menu's atom, the deletion
        // branch keeps the game type just set.
        tutSelectedLatch = 1;
        debugPrint("\nTutorial1 started");
        if (tutShell.startSinglePlayer != nullptr) {
            tutShell.startSinglePlayer(name);
        }
    } else if (tutSelectedLatch == 0 && tutShell.gameTypeSet != nullptr) {
        tutShell.gameTypeSet(0);
    }
}

void tutLevelPaths(char* directory, char* fileName)
{
    const char* name = tutTutorialNames[tutorialGame != 0 ? 1 : 0];
    std::snprintf(directory, TUT_LESSON_FILE_BYTES, "Tutorials\\%s\\", name);
    std::snprintf(fileName, TUT_LESSON_FILE_BYTES, "%s.mission", name);
    tutCommandsEnableAll();
}

void tutLevelStart(const char* directory, const char* fileName)
{
    // The objects are read before the script begins, so its init can find them in the universe.
    levelReadObjectsPass(directory, fileName);
    tutLessonFile[0] = '\0';
    tutPreviousLessonFile[0] = '\0';
    if (tutorialGame != 0) {
        const MissionScript* script = missionScriptAt(MISSION_TUTORIAL_INDEX);
        qivBeginMission(script->levelName, script->init, script->watch);
    }
}

// ---- saved games ------------------------------------------------------------

void tutSaveState()
{
    sgStringWrite(tutLessonFile);
    sgStringWrite(tutPreviousLessonFile);
    uint8_t bits[8];
    // The mask is stored as two 32-bit halves, the low one first.
    sgPutU32(bits, uint32_t(tutCommandBits));
    sgPutU32(bits + 4, uint32_t(tutCommandBits >> 32));
    sgBlockWrite(bits, sizeof bits);
    sgBlockWrite(tutBuildArrows, TUT_BUILD_ARROW_TYPES);
    const int32_t box[4] = {tutTextBox.textX, tutTextBox.textY, tutTextBox.wrapWidth, tutTextBox.minHeight};
    for (int32_t value : box) {
        uint8_t word[4];
        sgPutU32(word, uint32_t(value));
        sgBlockWrite(word, sizeof word);
    }
    uint8_t frame[16];
    for (int32_t i = 0; i < 4; i++) {
        sgPutU32(frame + 4 * i, uint32_t(tutTextBox.frame[i]));
    }
    sgBlockWrite(frame, sizeof frame);
    const int32_t flags[4] = {tutTextBox.shown, tutNextButtonShown(), tutBackButtonShown(), tutGameFrozen};
    for (int32_t value : flags) {
        uint8_t word[4];
        sgPutU32(word, uint32_t(value));
        sgBlockWrite(word, sizeof word);
    }
}

static int32_t tutWordAt(const uint8_t* at)
{
    // The lowest byte comes first: 10 02 00 00 in hexadecimal gives 0x210, or 528. The bytes are
    // combined unsigned, so one of 0x80 or more in the top place gives a negative value without a
    // signed shift.
    return int32_t(uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24);
}

static int32_t tutWordRead()
{
    uint8_t word[4];
    sgBlockReadInto(word, sizeof word);
    return tutWordAt(word);
}

bool tutLoadState()
{
    // Everything is read into locals first, and the tutorial's state is touched only after
    // sgReadFailed has been asked. A refused file therefore changes none of it.
    char lesson[TUT_LESSON_FILE_BYTES];
    char previous[TUT_LESSON_FILE_BYTES];
    sgStringReadInto(lesson, sizeof lesson);
    sgStringReadInto(previous, sizeof previous);
    uint8_t bits[8];
    sgBlockReadInto(bits, sizeof bits);
    uint8_t arrows[TUT_BUILD_ARROW_TYPES];
    sgBlockReadInto(arrows, sizeof arrows);
    int32_t box[4];
    for (int32_t& value : box) {
        value = tutWordRead();
    }
    uint8_t frame[16];
    sgBlockReadInto(frame, sizeof frame);
    int32_t flags[4];
    for (int32_t& value : flags) {
        value = tutWordRead();
    }
    if (sgReadFailed()) {
        return false;
    }
    std::memcpy(tutLessonFile, lesson, sizeof lesson);
    std::memcpy(tutPreviousLessonFile, previous, sizeof previous);
    tutCommandBits = uint64_t(uint32_t(tutWordAt(bits))) | uint64_t(uint32_t(tutWordAt(bits + 4))) << 32;
    std::memcpy(tutBuildArrows, arrows, sizeof arrows);
    tutTextBox.textX = box[0];
    tutTextBox.textY = box[1];
    tutTextBox.wrapWidth = box[2];
    tutTextBox.minHeight = box[3];
    for (int32_t i = 0; i < 4; i++) {
        tutTextBox.frame[i] = tutWordAt(frame + 4 * i);
    }
    // The script shows its text and buttons again: nothing of them is rebuilt.
    tutGameFrozen = flags[3] != 0 ? 1 : 0;
    // Button presses, messages, pointers and the opened menu belong to the game before the load,
    // so they are dropped lest the restored script react to them.
    tutNextPressed = 0;
    tutGameMessagesClear();
    tutRemoveAllPointers();
    tutPointedShipForget();
    tutContextMenuReset();
    return true;
}
