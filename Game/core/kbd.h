// Keyboard state: one state byte per key code that the game polls, and a
// short buffer of typed keys for text entry and key catching.
//
// Key codes are virtual-key codes after the keyboard-language remap; the
// mouse uses 1 left, 2 right, 4 middle, 3 wheel away, 5 wheel towards the
// user, 6, 7 and 248 the left, right and middle double clicks.
//
// State byte: bit 0 down; bits 1-2 pressed (set to 1 by a press, kept after
// the release until cleared); bits 3-7 repeat count, raised by each press
// and auto-repeat modulo 32, cleared by the release.
//
// Main thread only.
#pragma once
#include <cstdint>

constexpr uint8_t KBD_DOWN = 0x01;
constexpr uint8_t KBD_PRESSED_MASK = 0x06;
constexpr uint8_t KBD_PRESSED_ONE = 0x02;
constexpr uint8_t KBD_REPEAT_MASK = 0xF8;
constexpr uint8_t KBD_REPEAT_ONE = 0x08;
constexpr int KBD_BUFFER_SIZE = 15;

// Written by the handlers below.
extern uint8_t kbdLiveState[256];
// What the game reads: the live bytes, copied as they change unless an input
// demo is recorded or played back (then the demo writes it).
extern uint8_t kbdLatchedState[256];
// Capture modes: 0 normal; KBD_CAPTURE_BINDING, where every press goes to the
// mode's handler and nowhere else; KBD_CAPTURE_CONSTRUCTION, where every press
// but Shift is offered to the mode's handler first and goes on as usual
// unless the handler took it.
constexpr uint16_t KBD_CAPTURE_BINDING = 1;
constexpr uint16_t KBD_CAPTURE_CONSTRUCTION = 2;
constexpr uint16_t KBD_CAPTURE_MODES = 3;
extern uint16_t kbdCaptureMode;
// Keyboard language: 0 English, 1 French, 2 German, 3 Spanish, 4 Italian.
extern int32_t kbdLanguage;

// The key handlers of the modules above the keyboard, each registered by its
// owner at start-up and kept until it sets another (null: none).
// A capture mode's handler: the key-binding capture of the options screen, the
// construction manager's keys. Answers nonzero when it took the key.
using KbdCaptureHandler = int (*)(int key, int shift);
void kbdCaptureHandlerSet(uint16_t mode, KbdCaptureHandler handler);
// The input demo's part. While a demo records or plays, the demo and not the
// keyboard writes the latched state; Escape pressed during a playback ends it
// and is itself forgotten.
constexpr int KBD_DEMO_NONE = 0;
constexpr int KBD_DEMO_RECORDING = 1;
constexpr int KBD_DEMO_PLAYBACK = 2;
struct KbdDemoHooks {
    int (*state)() = nullptr;        // KBD_DEMO_NONE, KBD_DEMO_RECORDING or KBD_DEMO_PLAYBACK
    void (*playbackEnd)() = nullptr; // ends the playback
};
void kbdDemoHooksSet(const KbdDemoHooks& hooks);

void kbdInit();
void kbdClose();
// A first press, an auto-repeat and a release.
void kbdKeyDown(int key);
void kbdKeyRepeat(int key);
void kbdKeyUp(int key);
// Takes one unconsumed press of a key: lowers the pressed field and clears the
// repeat count, in both arrays; a key with no press pending is left alone.
void kbdPressConsume(int key);
// Both state arrays to 0 and the buffer emptied.
void kbdStateClearAll();
// Clears the pressed field of every latched key that is no longer down.
void kbdReleasedClear();
// Appends a key to the buffer; Shift, the mouse codes and 0 never enter it,
// and a key beyond the 15th is dropped.
void kbdBufferPush(int key, int shift);
// Takes the oldest key (0 when empty), its Shift flag through shift; the
// key's live and latched bytes become 0.
int kbdBufferPop(int* shift);
void kbdBufferFlush();
// Entries in the buffer.
int kbdBufferCount();
// The remapped code of a virtual key for keyboard language 1 to 4 (0 for
// codes of 256 and above); the code itself for any other language.
int kbdRemap(int language, int key);
