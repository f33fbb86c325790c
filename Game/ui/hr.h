// Loading screen: keeps the program alive while a game is set up.  The
// loaders of statics, effects and textures run inside one call; they report
// their progress here, and the screen redraws itself from inside their calls,
// pumps the window messages, services the network, trades progress packets
// with the other players of a network game, drops players who stopped
// reporting, carries a small chat and lets the player abort a network load
// with Escape.
//
// The screens are "Horse_Race_Single" (campaign), "Horse_Race" (network game)
// and "Horse_Race_NonNetwork" (any other game) of "FEMan\Horse_Race.fib";
// every player's bar races to the right.  The load is split into up to five
// bars, in the order the loaders start them:
//   0 map download (only when one is needed)   1 ship statics
//   2 effect scripts (only before the first game since start-up)
//   3 texture images                            4 texture upload
// "horseTotalNumBars" gives a weight per bar; the included bars' weights are
// normalised to sum 1.
//
// Progress packet (32 bytes, little-endian): the 24-byte game packet header
// with type 0x0911 and a zero command count, then u16 sender at 24, u16 bar
// at 26, f32 overall progress 0..1 at 28.
//
// Chat packet (little-endian): u16 type 0xB1AB at 0, u32 sender at 4, u16
// relayed flag at 24, u16 kind at 26 (1 chat text, 2 alliance message), u16
// recipient mask at 28 (bit n: player n); kind 1: UTF-16 text at 36, a zero
// character, then two zero bytes (40 + 2n bytes for n characters); kind 2:
// u8 alliance code at 36, 293 bytes in all.
//
// Threads: hrProgressReceive and hrChatReceive also run on the network
// service thread; they touch only the players' progress records and the chat
// lines, each under its own lock.  Everything else is the main thread's.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/tweak.h"

// Most weights "horseTotalNumBars" may hold (the loading screen uses five).
constexpr int HR_TWEAK_BARS_MAX = 16;
// The bars the game can place.
constexpr int HR_BARS = 5;
constexpr int HR_PLAYERS = 8;
constexpr int HR_CHAT_LINES = 10;
constexpr size_t HR_CHAT_TEXT_BYTES = 516;
constexpr size_t HR_STATUS_TEXT_BYTES = 100;
constexpr uint32_t HR_PROGRESS_PACKET_SIZE = 32;
constexpr uint32_t HR_CHAT_TEXT_OFFSET = 36;
constexpr uint32_t HR_ALLIANCE_PACKET_SIZE = 293;
// The longest chat text sent: 255 characters.
constexpr int32_t HR_CHAT_CHARS_MAX = 255;

// "horseTotalNumBars": a count and that many weights.
struct TweakHorseBars {
    int32_t count;
    float bars[HR_TWEAK_BARS_MAX];
};

// Tunables, per program: "horseTotalNumBars" and "horseRaceRenderTime"
// (milliseconds between redraws) of "Tweak.script";
// "HorseRacePlayerDropoutTime" (seconds, 10) and "HorseRaceDropoutColor"
// (0xff4b4b4b) of "NetTweak.script".
extern TweakHorseBars horseTotalNumBars;
extern float horseRaceRenderTime;
extern float HorseRacePlayerDropoutTime;
extern uint32_t HorseRaceDropoutColor;

// The included bars' weights, normalised, built by hrBegin.
struct HrBarWeights {
    int32_t count;
    float weights[HR_BARS];
};
extern HrBarWeights hrBarWeights;

// Per load, set by hrBegin: the bar being loaded (an index into the weights).
extern int32_t hrCurrentBar;

// Nonzero while the loading screen is open.
extern int32_t hrLoadingScreenActive;
// Set when the player aborted the load; every loader stops at its next
// check.  The universe task clears it after the return to the main menu.
extern int32_t hrLoadAborted;
// Set by the window's activation: the next frame rebuilds the background.
extern int32_t hrPictureReloadRequested;

// What the screen needs of the program shell, registered at start-up: the
// screen size, the command-line switches "/nodrawpixels" and "/safeGL", the
// rendering device's second flag word, a function that dispatches one
// waiting window message (false when none waits or the program is quitting),
// and the name of a player outside a network game.  Without them the screen
// is 640 x 480, pumps no messages and prints empty names.
struct HrShellLinks {
    const int32_t* screenWidth;
    const int32_t* screenHeight;
    const int32_t* noDrawPixels;
    const int32_t* safeGL;
    const uint32_t* deviceFlags2;
    bool (*messageDispatch)();
    const char* (*playerName)(int32_t player);
};
extern HrShellLinks hrShell;

// Opens and closes the loading screen.  A bar list that names a bar of 5 or
// more is a fatal error ("You must specify whether or not to load bar %i here").
void hrBegin();
void hrEnd();
// Builds hrBarWeights from "horseTotalNumBars" and the bars this load includes.
void hrBarWeightsBuild();
// The overall progress for a fraction of the current bar: the weights of the
// bars before it plus its own weight times the fraction.
float hrOverallProgress(float fraction);
// Starts the next bar: the first call after hrBegin stays on bar 0.  Redraws
// at the next report and tells the others where this machine stands.
void hrPhaseBegin();
// Reports the fraction of the current bar done (above 1 counts as 1).  0 when
// throttled, and in the last bar of a network game while a player still
// loads; else 1.  A caller that must wait for everyone calls it with 1 until
// it returns 1 or the load is aborted.
int32_t hrProgressReport(float fraction);
// A progress packet, this machine's own or another's; one of another size or
// from a player number out of range is ignored.
void hrProgressReceive(const uint8_t* packet, uint32_t size);
// The progress and bar last recorded for a player (tests, the drawing).
float hrPlayerProgress(int32_t player);
int32_t hrPlayerBar(int32_t player);
// The map download's status line of the local player.
void hrStatusTextSet(int32_t player, const char* text);
// Asks the next frame to rebuild the background picture (window activation).
void hrPictureReloadRequest();

// Chat.  Sends a chat text to the players of the mask: the result of the
// send, -1 when the text cannot be converted.
int32_t hrChatSend(uint16_t recipients, const char* text, uint16_t sender);
// Sends an alliance message of the kind and code.
void hrAllianceSend(uint16_t recipients, uint16_t sender, uint16_t kind, uint8_t code = 0);
// A received or relayed chat packet: chat text to the first open chat (this
// screen, the lobbies', the game's), alliance messages to the alliances.
// Packets too short or too long for their kind are ignored.
void hrChatReceive(const uint8_t* packet, uint32_t size);
// The chat history (empty text: a free line); text into out of capacity.
int32_t hrChatLinePlayer(int32_t line);
void hrChatLineText(int32_t line, char* out, size_t capacity);
// Adds a chat line of a kind-1 packet whose text at 36 is 8-bit.
void hrChatLineAdd(const uint8_t* packet, uint32_t size);
