// The command line: options written as "/name" or "-name", some followed by
// an argument, looked up in one self-documenting table. The text of
// "commandLine.txt" beside the executable comes before the real command line,
// and the combined text is kept as the setting "CmdLine". An unknown option,
// a missing argument or a refused one shows the usage text, after which the
// program ends. Main thread only, before start-up.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr size_t MAIN_COMMAND_LINE_CAPACITY = 8704; // assembled text, with terminator
constexpr size_t MAIN_COMMAND_FILE_MAX = 8191;      // bytes read from "commandLine.txt"
constexpr size_t MAIN_DEVICE_NAME_CAPACITY = 16;
constexpr size_t MAIN_LOG_FILE_NAME_CAPACITY = 288;

// Row flags of the option table.
constexpr uint32_t MAIN_OPTION_LISTED = 1;   // shown in the usage text
constexpr uint32_t MAIN_OPTION_ARGUMENT = 2; // the next token is the argument

// A row of the option table, which ends with a row whose name is null. A row
// without help text is a section heading of the usage text and never matches.
struct MainCommandOption {
    uint32_t flags;
    const char* name;
    int (*handler)(const char* text); // 0 refuses the text
    int32_t* variable;                // set to value whenever the option is given
    int32_t value;
    const char* help;
};
extern const MainCommandOption mainCommandOptions[];

// Assembles the command line (file text, separator, real text), stores it as
// "CmdLine" and parses it. 0 when every option was accepted, -1 when the
// usage text was shown (the program then ends with 0).
int mainCommandLineParse(const char* commandLine);
// Builds the text to parse from the bytes of "commandLine.txt" (null when
// there is none) and the real command line, cut to capacity.
void mainCommandLineAssemble(const char* fileBytes, size_t fileSize, const char* commandLine, char* out,
                             size_t capacity);
// Parses an assembled text: 0, or -1 after the usage text was shown.
int mainCommandOptionsParse(const char* text);
// The usage text for an offending token, into out (cut to capacity).
void mainUsageTextBuild(const char* offending, char* out, size_t capacity);
// Shows the usage text for an offending token.
void mainUsageShow(const char* offending);

// The settings below back to their values before any command line (part of
// mainProgramReset).
void mainCommandLineReset();
// Settings that only the command line sets, read by the modules named.
extern int32_t mainDebugWindowEnabled;  // debug window
extern int32_t mainSSEEnabled;          // renderer: SSE routines allowed when detected
extern int32_t mainSSEForced;
extern int32_t main3DNowEnabled;
extern int32_t mainDirectSoundForced;   // sound: no DirectSound here
extern int32_t mainDirectSoundCoop;
extern int32_t mainWaveOutForced;
extern int32_t mainReverseStereo;       // sound: left and right swapped
extern int32_t mainRasterSkip;          // renderer: interlaced software display
extern int32_t mainShowDamage;          // effects: ship damage shown (default 1)
extern int32_t mainSafeGL;              // renderer: optimised GL features off
extern int32_t mainTripleBuffer;
extern int32_t mainNoDrawPixels;
extern int32_t mainGLDirectDraw;        // default 1
extern int32_t mainRendererReset;       // "/sw": renderer back to its defaults
extern int32_t mainSavedModeRecovery;   // default 1
extern int32_t mainFastFrontEnd;        // default 1; "/noFastFE" toggles it
extern int32_t mainDeviceCRCWrite;
extern char mainDeviceName[MAIN_DEVICE_NAME_CAPACITY];
extern int32_t mainDeviceGiven;
extern int32_t mainRenderSwapSkip;      // render task: frames between buffer swaps
extern int32_t mainNoGLHint;
extern int32_t mainNoKeyBindings;
extern int32_t mainNetLogLevel;         // 0 off, 1 on, 2 verbose
extern char mainNetLogFileName[MAIN_LOG_FILE_NAME_CAPACITY];
extern int32_t mainPacketRecordRequest;
extern int32_t mainPacketPlayRequest;
extern char mainPacketPlayFileName[MAIN_LOG_FILE_NAME_CAPACITY];
extern int32_t mainNoPalettes;
extern int32_t mainSensorsCameraCentred; // default 1
extern int32_t mainCloseCaptioned;       // default 1
extern int32_t mainPilotView;
