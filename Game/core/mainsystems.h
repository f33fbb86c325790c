// System start-up and shutdown, in two stages around the creation of the main
// window: mainSystemsPrepare (memory, files, archives, tunables) and
// mainSystemsStart (timing, tasks, rendering, interface, simulation, audio,
// networking, front end). Each module brought up is marked in a table of
// start flags; shutdown closes exactly the flagged modules, roughly in
// reverse order. Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int MAIN_START_FLAGS = 56;
// The start flags, by what each marks (9, 40 and 42 mark nothing; 17, 25,
// 26, 37 and 47 are set by game begin and cleared by game end).
constexpr int MAIN_FLAG_DEBUG_WINDOW = 0;
constexpr int MAIN_FLAG_DATA_PATH = 1;
constexpr int MAIN_FLAG_HEAP_BLOCK = 2;
constexpr int MAIN_FLAG_MEMORY = 3;
constexpr int MAIN_FLAG_TIMER = 4;
constexpr int MAIN_FLAG_TASKS = 5;
constexpr int MAIN_FLAG_MOUSE = 6;
constexpr int MAIN_FLAG_REGIONS = 7;
constexpr int MAIN_FLAG_RENDERER = 8;
constexpr int MAIN_FLAG_UNIVERSE = 10;
constexpr int MAIN_FLAG_SELECTIONS = 11;
constexpr int MAIN_FLAG_GAME_VIEW = 12;
constexpr int MAIN_FLAG_CONTROLS = 13;
constexpr int MAIN_FLAG_FRONT_END = 14;
constexpr int MAIN_FLAG_CURSOR_CLIP = 15;
constexpr int MAIN_FLAG_CONSTRUCTION = 16;
constexpr int MAIN_FLAG_EFFECT_TABLES = 17;
constexpr int MAIN_FLAG_SCREENS = 18;
constexpr int MAIN_FLAG_PENDING_MOVE = 19;
constexpr int MAIN_FLAG_FONTS = 20;
constexpr int MAIN_FLAG_TACTICAL_OVERLAY = 21;
constexpr int MAIN_FLAG_EFFECTS = 22;
constexpr int MAIN_FLAG_LIGHTS = 23;
constexpr int MAIN_FLAG_TEXTURES = 24;
constexpr int MAIN_FLAG_GAME_ITEM = 25;
constexpr int MAIN_FLAG_TASK_BAR = 26;
constexpr int MAIN_FLAG_SENSORS = 27;
constexpr int MAIN_FLAG_COLOUR_PICKER = 28;
constexpr int MAIN_FLAG_TEAM_COLOURS = 29;
constexpr int MAIN_FLAG_SCENARIO_PICKER = 30;
constexpr int MAIN_FLAG_RANDOM = 31;
constexpr int MAIN_FLAG_SPLINES = 32;
constexpr int MAIN_FLAG_CINEMATICS = 33;
constexpr int MAIN_FLAG_NET_QUEUES = 34;
constexpr int MAIN_FLAG_GUNS = 35;
constexpr int MAIN_FLAG_LOBBIES = 36;
constexpr int MAIN_FLAG_COMPUTER_PLAYERS = 37;
constexpr int MAIN_FLAG_STRINGS = 38;
constexpr int MAIN_FLAG_LAUNCH = 39;
constexpr int MAIN_FLAG_RESEARCH = 41;
constexpr int MAIN_FLAG_PRIMITIVES = 43;
constexpr int MAIN_FLAG_TIMED_CALLS = 44;
constexpr int MAIN_FLAG_INFO_OVERLAY = 45;
constexpr int MAIN_FLAG_SAVE_SCREENS = 46;
constexpr int MAIN_FLAG_GAME_ITEM2 = 47;
constexpr int MAIN_FLAG_SHIP_VIEW = 48;
constexpr int MAIN_FLAG_PINGS = 49;
constexpr int MAIN_FLAG_CHATTER = 50;
constexpr int MAIN_FLAG_SUBTITLES = 51;
constexpr int MAIN_FLAG_TUTORIAL = 52;
constexpr int MAIN_FLAG_LOCK_KEYS = 53;
constexpr int MAIN_FLAG_SOUND = 54;
constexpr int MAIN_FLAG_STARTED = 55;

// The start flags and the start-up settings below back to their values
// before start-up (part of mainProgramReset).
void mainSystemsReset();

// One byte per module or resource, 1 while it is up.
extern uint8_t mainStartedFlags[MAIN_START_FLAGS];
// Set once every module is up; activation restores the cursor confinement and
// the tasks' pause states only while it is set.
extern int32_t mainSystemsReady;

// The heap size setting in bytes; "/heap" sets it.
constexpr size_t MAIN_HEAP_SIZE_DEFAULT = 18874368;
constexpr size_t MAIN_HEAP_SIZE_MAX = 67108864;
extern size_t mainHeapSize;
// The heap size for a setting on a machine with the given physical memory:
// the default setting grows to 0.4 of the memory (single precision,
// truncated) when that is larger, at most 64 MB; any other setting stays.
size_t mainHeapSizeFor(size_t setting, uint64_t physicalMemory);

// Set by the command line: a data path or a disc path given there wins over
// the environment.
extern int32_t mainDataPathGiven;
extern int32_t mainDiscPathGiven;

// File names of the main and the update archive, under the data path.
extern const char MAIN_ARCHIVE_NAME[];
extern const char MAIN_UPDATE_ARCHIVE_NAME[];
// The lock file, held open from start-up to shutdown in the user's folder.
extern const char MAIN_LOCK_FILE_NAME[];

// "OstravineV1B", a tab, the name of the language in use, a tab, "05".
extern char mainVersionText[64];
// Check words written to the debug output at start-up: the program's code,
// the main and the update archive's tables.
extern uint32_t mainCheckWords[4];

// The text of a performance counter that is too slow for the scheduler
// (below 240 Hz), written into buffer; null when the frequency will do.
const char* mainTimerCheck(int64_t frequency, char* buffer, size_t capacity);

// The first step of the program, before anything else runs (the tests, fuzz
// targets, benchmarks and tools take it too): the state of every lifetime at
// its start (mainProgramReset, mainGameReset, netGameReset, univGameReset,
// univMissionReset, demoRequestsReset), then the hooks through which the
// runtime reaches the modules above it: the shell's report outputs, the name
// readers of the tweak parsers, the input demo's part in the scheduler and
// the keyboard, the sort key of the draw list.
void mainProgramStart();
// Before the window. Null on success, else the error text.
const char* mainSystemsPrepare();
// After the window and the display mode. Null on success, else the error text.
const char* mainSystemsStart();
// Closes exactly what is flagged, in order. Called while mainSystemsStart
// runs (a close message during the intro movies), it waits for start-up to
// end.
void mainSystemsStop();
// After a failed start-up: closes every module that start had brought up
// (threads included) while the heap is still there, then what the first
// stage opened.
void mainSystemsAbort();
