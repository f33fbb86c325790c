// Key bindings: nineteen commands whose keys the player may move.  The game's
// command code is written against a fixed action key per command; the table
// says which key the player bound to each action, and kbKeyTranslate turns a
// pressed key into the action key it stands for.  Defaults follow the
// interface language; the bound keys are kept in the options file
// (mainHotKeys of core/mainoptions.h); the options screens edit them in the
// lists of ui/kblist.h.  Main thread only.
#pragma once
#include <cstdint>

constexpr int32_t KB_ACTIONS = 19;

// Row states.
enum : uint32_t { KB_BOUND = 0, KB_UNBOUND = 1, KB_WAITING = 2 };

struct KeyBindingRow {
    uint32_t action;     // 0-18, also the row's name string (strkbNEXT_FORMATION + action)
    uint32_t actionKey;  // the key the command code acts on; never changes
    uint32_t boundKey;   // 0: none
    uint32_t defaultKey; // this language's default
    uint32_t state;
};

// The rows of the interface language (null before kbBindingsSetup).
extern KeyBindingRow* kbBindingTable;
// One flag per key code: the key can be bound.
extern uint8_t kbKeyBindable[256];
// One language-string index per key code: the key's display name (-1 none).
extern int32_t kbKeyNameString[256];

// Start-up: the bindable keys (none with "/NoBind", Q not with
// "/pilotView"), the key names, the language's table and the saved keys,
// each settled so that no key is bound twice (the later row keeps it) and no
// unbindable key is bound (its row falls back to the action key).
void kbBindingsSetup();
// kbBindingsSetup without the lists' font: the tables, the key names and the
// saved keys settled.
void kbBindingsLoad();
// The action key a pressed key stands for: an unbindable key is itself; a
// bindable key gives the action key of the row bound to it, or 0.
int32_t kbKeyTranslate(int32_t key);
// Nonzero while the key bound to the action is held.
int32_t kbBoundKeyDown(int32_t action);
// The key bound to the action; 0 when none, or before the table exists.
int32_t kbBoundKeyGet(int32_t action);
// Accept: the rows become the backup and their keys the saved keys.
void kbBindingsCommit();
// Cancel: the rows back from the backup.
void kbBindingsRestore();
// Every row back to its default key.
void kbBindingsDefault();
// A short fixed-width name of a key (low 8 bits): "---" for 0, "[ERR]" for a
// key without one.
const char* opKeyNameGet(uint32_t key);
