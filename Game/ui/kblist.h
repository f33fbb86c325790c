// The key-binding lists of the options screens: the list of the nineteen
// actions with their bound keys, where Return, Space or a double click waits
// for the next key and binds it, the pool list of the bindable keys, and the
// reset to the defaults.  Main thread only.
#pragma once
#include <cstdint>

#include "render/prim.h"
#include "ui/fib.h"
#include "ui/uiclist.h"

// Row colours of an unbound action and of one waiting for its key.
constexpr uint32_t KB_COLOUR_UNBOUND = 0xFF1414FFu;
constexpr uint32_t KB_COLOUR_WAITING = 0xFF14FFFFu;

// The key captured for the highlighted action (low 8 bits): a bindable key
// moves to it from any other action; another key keeps the old binding and
// opens the invalid-key screen ("In_Game_Invalid_Key" in a game).
void kbKeyAssign(uint32_t key);

// The front-end callbacks of the options screens.
void OP_KeyBindingsList(const char* name, FibAtom* atom);
void OP_KeyBindingsPoolList(const char* name, FibAtom* atom);
void OP_KeyResetToDefault(const char* name, FibAtom* atom);

// The lists' draws: the title, an action's row, a row of two pool keys.
void kbListTitleDraw(PrimRect* rect);
void kbListRowDraw(PrimRect* rect, UicListItem* item);
void kbPoolRowDraw(PrimRect* rect, UicListItem* item);
