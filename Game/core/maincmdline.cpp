/*
 * Turns the command line into settings. mainCommandLineParse joins the file's text and the real
 * arguments and stores the result, and mainCommandOptionsParse then cuts it into tokens and looks
 * each one up in mainCommandOptions. A matching row stores its fixed value in a variable, calls a
 * handler, or does both; the first failure shows the usage text and stops the parse. The loop and
 * the handlers draw from one shared token cursor, so a handler may consume extra tokens, but
 * parses must not nest. mainCommandLineReset has to run before a parse, since parsing changes only
 * what the given options name.
 */
#include "core/maincmdline.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <strings.h>
#include "ai/stat.h"
#include "ai/statmode.h"
#include "core/debug.h"
#include "core/file.h"
#include "core/main.h"
#include "core/mainoptions.h"
#include "core/mainsystems.h"
#include "platform/fileopen.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/program.h"
#include "platform/settings.h"

// Per program: set by mainCommandLineReset, then by the command line.
int32_t mainDebugWindowEnabled;
int32_t mainSSEEnabled;
int32_t mainSSEForced;
int32_t main3DNowEnabled;
int32_t mainDirectSoundForced;
int32_t mainDirectSoundCoop;
int32_t mainWaveOutForced;
int32_t mainReverseStereo;
int32_t mainRasterSkip;
int32_t mainShowDamage;
int32_t mainSafeGL;
int32_t mainTripleBuffer;
int32_t mainNoDrawPixels;
int32_t mainGLDirectDraw;
int32_t mainRendererReset;
int32_t mainSavedModeRecovery;
int32_t mainFastFrontEnd;
int32_t mainDeviceCRCWrite;
char mainDeviceName[MAIN_DEVICE_NAME_CAPACITY];
int32_t mainDeviceGiven;
// No option has this as its row variable: deviceSelect sets it to 2 for the device name "d3d".
int32_t mainRenderSwapSkip;
int32_t mainNoGLHint;
int32_t mainNoKeyBindings;
int32_t mainNetLogLevel;
char mainNetLogFileName[MAIN_LOG_FILE_NAME_CAPACITY];
int32_t mainPacketRecordRequest;
int32_t mainPacketPlayRequest;
// Stays empty when "/packetPlay" ends the line without a name; mainPacketPlayRequest is 1 even so.
char mainPacketPlayFileName[MAIN_LOG_FILE_NAME_CAPACITY];
int32_t mainNoPalettes;
int32_t mainSensorsCameraCentred;
int32_t mainCloseCaptioned;
int32_t mainPilotView;

// Six of these flags start at 1, so a plain zero fill would not do. A setting added to this file
// needs its line here, or a value from an earlier parse survives. Variables that table rows change
// in other modules, such as mainFullscreen and showBackgrounds, are not touched here.
void mainCommandLineReset()
{
    mainDebugWindowEnabled = 0;
    mainSSEEnabled = 0;
    mainSSEForced = 0;
    main3DNowEnabled = 0;
    mainDirectSoundForced = 0;
    mainDirectSoundCoop = 0;
    mainWaveOutForced = 0;
    mainReverseStereo = 0;
    mainRasterSkip = 0;
    mainShowDamage = 1;
    mainSafeGL = 0;
    mainTripleBuffer = 0;
    mainNoDrawPixels = 0;
    mainGLDirectDraw = 1;
    mainRendererReset = 0;
    mainSavedModeRecovery = 1;
    mainFastFrontEnd = 1;
    mainDeviceCRCWrite = 0;
    std::fill(std::begin(mainDeviceName), std::end(mainDeviceName), '\0');
    mainDeviceGiven = 0;
    mainRenderSwapSkip = 0;
    mainNoGLHint = 0;
    mainNoKeyBindings = 0;
    mainNetLogLevel = 0;
    std::fill(std::begin(mainNetLogFileName), std::end(mainNetLogFileName), '\0');
    mainPacketRecordRequest = 0;
    mainPacketPlayRequest = 0;
    std::fill(std::begin(mainPacketPlayFileName), std::end(mainPacketPlayFileName), '\0');
    mainNoPalettes = 0;
    mainSensorsCameraCentred = 1;
    mainCloseCaptioned = 1;
    mainPilotView = 0;
    statStartUpReset();
}

static const char COMMAND_FILE_NAME[] = "commandLine.txt";
// Between the file's text and the real command line; parses as nothing.
static const char COMMAND_SEPARATOR[] = "  /--/  ";
// With '=' among the separators, "/logFilePath=net.txt" and "/logFilePath net.txt" give the same
// two tokens. Quotes have no special meaning, so an argument ends at the first space, tab, comma
// or equals sign.
static const char TOKEN_SEPARATORS[] = " \t,=";

// The parse in progress, so that a handler can take the next token itself
// (cleared by each parse).
static struct {
    // strtok_r writes terminators into the text it cuts, so the parse works on this copy and the
    // caller's text stays whole. Tokens point into it and hold only until the next parse
    // overwrites it.
    char text[MAIN_COMMAND_LINE_CAPACITY];
    char* cursor;
} parse;

// Null at the end of the text. A token taken here by a handler is gone for the main loop, which
// goes on with the one after it.
static char* tokenNext()
{
    return strtok_r(nullptr, TOKEN_SEPARATORS, &parse.cursor);
}

// Copies text into a fixed buffer; 0 (and the buffer kept) when it does not fit.
static int textCopy(char* out, size_t capacity, const char* text)
{
    size_t length = std::strlen(text);
    // The terminator needs a place too: the 16 bytes of mainDeviceName take a name of at most 15
    // characters.
    if (length >= capacity) {
        return 0;
    }
    std::memcpy(out, text, length + 1);
    return 1;
}

static int debugBreakOff(const char*)
{
    debugBreakSet(false);
    return 1;
}

static int debugToFileOn(const char*)
{
    debugToFileSet(true);
    return 1;
}

static int heapSizeSet(const char* argument)
{
    char* end = nullptr;
    long size = std::strtol(argument, &end, 10);
    // Only text without any leading number is refused; "128abc" counts as 128.
    if (end == argument) {
        return 0;
    }
    // Negative numbers fall under the limit as well, so none reaches the cast, where it would
    // become a huge size. "/heap 64" gives the default and "/heap 65" gives 65.
    mainHeapSize = size <= 64 ? MAIN_HEAP_SIZE_DEFAULT : static_cast<size_t>(size);
    return 1;
}

static int dataPathSet(const char* argument)
{
    return fileBasePathSet(argument) ? 1 : 0;
}

// There are no drive types here: a disc is any folder that exists.
static int discPathSet(const char* argument)
{
    // The order of the tests matters: fileDiscPathSet is called only for a folder that exists. A
    // bad path gets its own message box and still returns 1, so the remaining options are parsed
    // instead of ending in the usage text.
    PlatFileInfo info = platFileInfo(argument);
    if (!info.exists || !info.directory || !fileDiscPathSet(argument)) {
        // The precision limits the quoted path to 288 characters, and the fixed words with the
        // terminator take 40 more, so the 64 spare bytes are enough for the whole sentence.
        char text[MAIN_LOG_FILE_NAME_CAPACITY + 64];
        std::snprintf(text, sizeof text, "'%.*s' Is not a valid CD-ROM; path ignored.",
                      int(MAIN_LOG_FILE_NAME_CAPACITY), argument);
        platMessageBox("Invalid CD-ROM path", text, PlatBoxButtons::Ok, PlatBoxIcon::None);
    }
    return 1;
}

// Options that select hardware this system does not have.
static int noEffectHere(const char* option)
{
    debugWarningPrintf(__FILE__, __LINE__, "The option '%s' has no effect on this system.", option);
    return 1;
}

// Flips the value instead of clearing it: given once it turns the default 1 into 0, but given both
// in the file and on the real command line it ends at 1 again.
static int fastFrontEndToggle(const char*)
{
    mainFastFrontEnd = !mainFastFrontEnd;
    return 1;
}

// Each size becomes a function of its own with the handler signature, so a row can carry its
// resolution without an argument. When several are given the last one wins. The requested depth is
// left alone.
template <int32_t WIDTH, int32_t HEIGHT>
static int resolutionRequest(const char*)
{
    mainRequestedWidth = WIDTH;
    mainRequestedHeight = HEIGHT;
    mainResolutionRequested = 1;
    return 1;
}

static int deviceSelect(const char* argument)
{
    // The copy comes first so that a name that is too long is refused before mainDeviceGiven or
    // mainRenderSwapSkip changes.
    if (!textCopy(mainDeviceName, sizeof mainDeviceName, argument)) {
        return 0;
    }
    mainDeviceGiven = 1;
    if (strcasecmp(argument, "d3d") == 0) {
        mainRenderSwapSkip = 2;
    }
    return 1;
}

static int logFileNameSet(const char* argument)
{
    return textCopy(mainNetLogFileName, sizeof mainNetLogFileName, argument);
}

// A statistics index, 0 to 82; -1 for any other text.
static int32_t statIndexToken(const char* text)
{
    // Null is accepted because callers pass the result of tokenNext directly. Allowing digits only
    // rules out signs and option names, and the limit of two characters keeps atoi from
    // overflowing: "07" gives 7, while "007" and "-1" give -1.
    if (text == nullptr || *text == '\0' || std::strspn(text, "0123456789") != std::strlen(text) ||
        std::strlen(text) > 2) {
        return -1;
    }
    const int32_t index = std::atoi(text);
    return index < STAT_INDEX_COUNT ? index : -1;
}

static int statsFancySet(const char* argument)
{
    return textCopy(statStartUp.fancyFileName, sizeof statStartUp.fancyFileName, argument);
}

// Takes both numbers itself, because the argument flag supplies only one token; the text passed in
// is the option name, which is therefore what the usage text quotes on failure. The pair is
// written only when both are valid: "/statsPair 3 12" stores 3 and 12, while "/statsPair 3 99"
// leaves the old pair.
static int statsPairSet(const char*)
{
    const int32_t a = statIndexToken(tokenNext());
    const int32_t b = a < 0 ? -1 : statIndexToken(tokenNext());
    if (b < 0) {
        return 0;
    }
    statStartUp.pairIndices[0] = a;
    statStartUp.pairIndices[1] = b;
    return 1;
}

// The name is optional, which is why the row lacks the argument flag: with the flag, a missing
// name would end the parse. Whatever token follows is taken as the name, even one that starts with
// '/', so the option can go without a name only at the end of the line.
static int packetPlaySet(const char*)
{
    const char* name = tokenNext();
    // Cleared first because textCopy keeps the buffer when it refuses; a name that is too long
    // thus leaves no earlier name behind.
    mainPacketPlayFileName[0] = '\0';
    return name ? textCopy(mainPacketPlayFileName, sizeof mainPacketPlayFileName, name) : 1;
}

constexpr uint32_t L = MAIN_OPTION_LISTED;
constexpr uint32_t A = MAIN_OPTION_ARGUMENT;

// Row order is the order of the usage text, and the first matching name wins. Rows without L work
// but stay out of that text. Options may share a variable, and the last one given decides: with
// "/window" in the file and "/fullscreen" on the real command line, mainFullscreen ends at 1. A
// handler that calls tokenNext itself must not have the A flag unless it wants a further token.
const MainCommandOption mainCommandOptions[] = {
    {0, "/debug", nullptr, &mainDebugWindowEnabled, 1, " - Enable debug window."},
    {0, "/nodebugInt", debugBreakOff, nullptr, 0, " - Fatal errors don't genereate an int 3 before exiting."},
    {0, "/debugToFile", debugToFileOn, nullptr, 0, " - output debugging info to a file."},
    {L, "SYSTEM OPTIONS", nullptr, nullptr, 0, nullptr},
    {L | A, "/heap", heapSizeSet, nullptr, 0, " <n> - Sets size of global memory heap to [n]."},
    {L | A, "/prepath", dataPathSet, &mainDataPathGiven, 1, " <path> - Sets path to search for opening files."},
    {L | A, "/CDpath", discPathSet, &mainDiscPathGiven, 1, " <path> - Sets path to CD-ROM in case of ambiguity."},
    {0, "/freemouse", nullptr, &mainCursorConfineAtStart, 0,
     " - Mouse free to move about entire screen at startup.  Use <CTRL>F11 to toggle during play."},
    {L, "PROCESSOR OPTIONS", nullptr, nullptr, 0, nullptr},
    {L, "/enableSSE", noEffectHere, &mainSSEEnabled, 1, " - allow use of SSE if support is detected."},
    {L, "/forceSSE", noEffectHere, &mainSSEForced, 1, " - force usage of SSE even if determined to be unavailable."},
    {L, "/enable3DNow", noEffectHere, &main3DNowEnabled, 1, " - allow use of 3DNow! if support is detected."},
    {L, "SOUND OPTIONS", nullptr, nullptr, 0, nullptr},
    {L, "/dsound", noEffectHere, &mainDirectSoundForced, 1,
     " - forces mixer to write to DirectSound driver, even if driver reports not certified."},
    {L, "/dsoundCoop", noEffectHere, &mainDirectSoundCoop, 1,
     " - switches to co-operative mode of DirectSound (if supported) to allow sharing with other applications."},
    {L, "/waveout", noEffectHere, &mainWaveOutForced, 1,
     " - forces mixer to write to Waveout even if a DirectSound supported object is available."},
    {L, "/reverseStereo", nullptr, &mainReverseStereo, 1, " - swap the left and right audio channels."},
    {L, "DETAIL OPTIONS", nullptr, nullptr, 0, nullptr},
    {L, "/rasterSkip", nullptr, &mainRasterSkip, 1, " - enable interlaced display with software renderer."},
    {L, "/noBG", nullptr, &showBackgrounds, 0, " - disable display of galaxy backgrounds."},
    {L, "/noFilter", nullptr, &texLinearFiltering, 0, " - disable bi-linear filtering of textures."},
    {L, "/noSmooth", nullptr, &enableSmoothing, 0, " - do not use polygon smoothing."},
    {L, "/stipple", nullptr, &enableStipple, 1, " - enable stipple alpha with software renderer."},
    {L, "/noShowDamage", nullptr, &mainShowDamage, 0, " - Disables showing ship damage effects."},
    {L, "VIDEO MODE OPTIONS", nullptr, nullptr, 0, nullptr},
    {L, "/safeGL", nullptr, &mainSafeGL, 1, " - don't use possibly buggy optimized features of OpenGL for rendering."},
    {L, "/triple", nullptr, &mainTripleBuffer, 1, " - use when frontend menus are flickering madly."},
    {L, "/nodrawpixels", nullptr, &mainNoDrawPixels, 1, " - use when background images don't appear while loading."},
    {L, "/noswddraw", noEffectHere, &mainSoftwareDirectDraw, 0, " - don't use DirectDraw for the software renderer."},
    {L, "/noglddraw", noEffectHere, &mainGLDirectDraw, 0, " - don't use DirectDraw to setup OpenGL renderers."},
    {L, "/sw", nullptr, &mainRendererReset, 1, " - reset rendering system to defaults at startup."},
    {0, "/noSavedMode", nullptr, &mainSavedModeRecovery, 0, " - disable recovery of previous display mode."},
    {L, "/noFastFE", fastFrontEndToggle, nullptr, 0, " - disable fast frontend rendering."},
    {L, "/fullscreen", nullptr, &mainFullscreen, 1, " - display fullscreen with software renderer (default)."},
    {L, "/window", nullptr, &mainFullscreen, 0, " - display in a window."},
    {0, "/noBorder", nullptr, &mainBorderedWindow, 0, " - no border on window."},
    {0, "/d3dDeviceCRC", noEffectHere, &mainDeviceCRCWrite, 1, " - generate d3dDeviceCRC.txt for video troubleshooting."},
    {0, "/minny", resolutionRequest<320, 240>, nullptr, 0, " - run at 320x240 resolution."},
    {L, "/640", resolutionRequest<640, 480>, nullptr, 0, " - run at 640x480 resolution (default)."},
    {L, "/800", resolutionRequest<800, 600>, nullptr, 0, " - run at 800x600 resolution."},
    {L, "/1024", resolutionRequest<1024, 768>, nullptr, 0, " - run at 1024x768 resolution."},
    {L, "/1280", resolutionRequest<1280, 1024>, nullptr, 0, " - run at 1280x1024 resolution."},
    {L, "/1600", resolutionRequest<1600, 1200>, nullptr, 0, " - run at 1600x1200 resolution."},
    {L | A, "/device", deviceSelect, nullptr, 0, " <dev> - select an mRX device by name, eg. sw, fx, d3d."},
    {L, "/nohint", nullptr, &mainNoGLHint, 1, " - disable usage of OpenGL perspective correction hints."},
    {0, "/noPause", nullptr, &mainNoPause, 1, " - don't pause when you alt-tab."},
    {0, "/noMinimize", nullptr, &mainNoMinimize, 1, " - don't minimize when you alt-tab."},
    {0, "/disableAVI", nullptr, &mainPlayIntros, 0, " - don't display intro sequences."},
    {0, "/NoBind", nullptr, &mainNoKeyBindings, 1, " - disable key bindings so that debug keys work."},
    {0, "/logOff", nullptr, &mainNetLogLevel, 0, " - turns of network logging file"},
    {0, "/logOn", nullptr, &mainNetLogLevel, 1, " - turns network logging file on"},
    {0, "/logOnVerbose", nullptr, &mainNetLogLevel, 2, " - turns verbose network logging file on"},
    {A, "/logFilePath", logFileNameSet, nullptr, 0, "=filepath.txt"},
    {0, "/packetRecord", nullptr, &mainPacketRecordRequest, 1, " - record packets of this multiplayer game"},
    {0, "/packetPlay", packetPlaySet, &mainPacketPlayRequest, 1, " <fileName> - play back packet recording"},
    {0, "/statsGather", nullptr, &statStartUp.gatherRaces, 1, " - compute the fight statistics of all race pairs."},
    {A, "/statsFancy", statsFancySet, &statStartUp.fancyFights, 1, " <file> - run the fancy fights of the file."},
    {0, "/statsPair", statsPairSet, &statStartUp.computePair, 1, " <a> <b> - set up the duel of two statistics indices."},
    {L, "TEXTURES", nullptr, nullptr, 0, nullptr},
    {L, "/nopal", nullptr, &mainNoPalettes, 1, " - disable paletted texture support."},
    {L, "MISC OPTIONS", nullptr, nullptr, 0, nullptr},
    {0, "/smCentreCamera", nullptr, &mainSensorsCameraCentred, 0,
     " - centres the SM world plane about 0,0,0 rather than the camera."},
    {0, "/closeCaptioned", nullptr, &mainCloseCaptioned, 1, " - close captioned for the hearing impared."},
    {L, "/pilotView", nullptr, &mainPilotView, 1, " - enable pilot view.  Focus on single ship and hit Q to toggle."},
    {0, nullptr, nullptr, nullptr, 0, nullptr},
};
// The count includes the section headings and the closing null row, so adding or removing a row
// means changing this number.
static_assert(sizeof mainCommandOptions / sizeof mainCommandOptions[0] == 65);

void mainCommandLineAssemble(const char* fileBytes, size_t fileSize, const char* commandLine, char* out,
                             size_t capacity)
{
    // Without room for even the terminator nothing can be written, and capacity - 1 below would
    // wrap around to a huge length.
    if (capacity == 0) {
        return;
    }
    std::string text;
    if (fileBytes) {
        fileSize = std::min(fileSize, MAIN_COMMAND_FILE_MAX);
        size_t start = 0;
        // Anything before the first '/' or '-' is dropped, so "Options: /window" yields "/window".
        // A file with neither character yields no text at all.
        while (start < fileSize && fileBytes[start] != '/' && fileBytes[start] != '-') {
            start++;
        }
        text.assign(fileBytes + start, fileSize - start);
        // Line breaks are not token separators, so without this "/window" and "/sw" on two lines
        // would read as one unknown option. A zero byte would end the text early for the parser.
        for (char& c : text) {
            if (c == '\r' || c == '\n' || c == '\f' || c == '\v' || c == '\0') {
                c = ' ';
            }
        }
        // The cast matters where char is signed: bytes from 0x80 up would otherwise compare as
        // negative and be trimmed as if they were blanks.
        while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') {
            text.pop_back();
        }
    }
    if (!text.empty() && commandLine && commandLine[0]) {
        text += COMMAND_SEPARATOR;
    }
    if (commandLine) {
        text += commandLine;
    }
    // The cut falls on the end, which is the real command line. With the capacity of 8704, a full
    // file text of 8191 and the 8 characters of the separator leave 504 for it.
    size_t length = std::min(text.size(), capacity - 1);
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
}

static const MainCommandOption* optionFind(const char* token)
{
    for (const MainCommandOption* row = mainCommandOptions; row->name; row++) {
        // Without the help test the token "textures" would match the heading "TEXTURES" and be
        // accepted silently. Case is ignored, but the whole name must match; there are no
        // abbreviations.
        if (row->help && strcasecmp(row->name, token) == 0) {
            return row;
        }
    }
    return nullptr;
}

int mainCommandOptionsParse(const char* text)
{
    size_t length = std::strlen(text);
    // Text longer than 8703 characters is cut silently. What mainCommandLineParse passes always
    // fits, as its buffer has the same capacity.
    length = std::min(length, sizeof parse.text - 1);
    std::memcpy(parse.text, text, length);
    parse.text[length] = '\0';
    for (char* token = strtok_r(parse.text, TOKEN_SEPARATORS, &parse.cursor); token; token = tokenNext()) {
        // "-x", "--x", "//x" and "-/x" all read as "/x".
        while (token[0] && (token[1] == '/' || token[1] == '-')) {
            token++;
        }
        if (token[0] == '-') {
            token[0] = '/';
        }
        // By now a token made only of slashes and dashes is down to one '/'. This is how the
        // separator vanishes: "/--/" shrinks through "--/" and "-/" to "/" and is skipped instead
        // of being reported as unknown.
        if (std::strspn(token, "/-") == std::strlen(token)) {
            continue;
        }
        const MainCommandOption* row = optionFind(token);
        if (!row) {
            mainUsageShow(token);
            return -1;
        }
        // Stored before the handler runs, so the value stays even when the handler then refuses.
        // Options handled before a failure are not undone either.
        if (row->variable) {
            *row->variable = row->value;
        }
        if (row->handler) {
            const char* given = token;
            if (row->flags & MAIN_OPTION_ARGUMENT) {
                // The argument bypasses the prefix clean-up above, so a path such as
                // "//server/data" or a name starting with '-' reaches the handler unchanged.
                given = tokenNext();
                if (!given) {
                    mainUsageShow(token);
                    return -1;
                }
            }
            if (row->handler(given) == 0) {
                // Quotes what was refused: "/heap abc" reports 'abc', whereas "/heap" at the end
                // of the line reports '/heap'.
                mainUsageShow(given);
                return -1;
            }
        }
    }
    return 0;
}

// The offending token must not be null. The text is built at full length first and cut only when
// copied, so a small buffer loses the last options, never the line that names the error.
void mainUsageTextBuild(const char* offending, char* out, size_t capacity)
{
    std::string text = "Invalid or unrecognised command line option: '";
    text += offending;
    text += "'\r\n";
    for (const MainCommandOption* row = mainCommandOptions; row->name; row++) {
        if (!(row->flags & MAIN_OPTION_LISTED)) {
            continue;
        }
        // A row without help is a heading and gets an empty line before it, which separates the
        // sections.
        if (row->help) {
            text += std::string("    ") + row->name + row->help + "\r\n";
        } else {
            text += std::string("\r\n") + row->name + "\r\n";
        }
    }
    if (capacity == 0) {
        return;
    }
    size_t length = std::min(text.size(), capacity - 1);
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
}

void mainUsageShow(const char* offending)
{
    constexpr size_t capacity = 8192;
    char* text = static_cast<char*>(std::malloc(capacity));
    // The box must appear even without memory for the list, since a failed parse gives the user no
    // other explanation.
    if (!text) {
        platMessageBox("Command-Line Usage", "Cannot allocate memory for help.", PlatBoxButtons::Ok,
                       PlatBoxIcon::None);
        return;
    }
    mainUsageTextBuild(offending, text, capacity);
    platMessageBox("Command-line usage", text, PlatBoxButtons::Ok, PlatBoxIcon::None);
    std::free(text);
}

int mainCommandLineParse(const char* commandLine)
{
    std::string fileText;
    bool haveFile = false;
    std::string dir = platProgramDir();
    // An unknown program folder, or a file that does not open, is no error; the real command line
    // is then used alone.
    if (!dir.empty()) {
        std::string path = dir + "/" + COMMAND_FILE_NAME;
        if (FILE* file = platFileOpen(path.c_str(), "rb")) {
            char bytes[MAIN_COMMAND_FILE_MAX];
            size_t got = std::fread(bytes, 1, sizeof bytes, file);
            std::fclose(file);
            // Assigned with its length, because the bytes carry no terminator and may contain
            // zeros, which mainCommandLineAssemble turns into spaces.
            fileText.assign(bytes, got);
            haveFile = true;
        }
    }
    static char assembled[MAIN_COMMAND_LINE_CAPACITY];
    mainCommandLineAssemble(haveFile ? fileText.data() : nullptr, fileText.size(), commandLine, assembled,
                            sizeof assembled);
    // Stored before parsing, so the setting holds the full text even when an option in it is
    // refused.
    platSettingStringSet("CmdLine", assembled);
    return mainCommandOptionsParse(assembled);
}
