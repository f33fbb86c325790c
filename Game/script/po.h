// Mission objectives: the current mission's objectives (name, text, state,
// primary or secondary) with their popups, and the modal objectives window
// "Single_Player_Objective" that shows a popup's text while the universe is
// paused for the script.  Objective names keep 31 characters and are
// compared with case over what is kept.  Main thread only.
#pragma once
#include <cstdint>

#include "core/list.h"

struct Region;
struct FibAtom;

constexpr int32_t PO_NAME_BYTES = 32;
constexpr int32_t PO_NAME_KEPT = 31;
constexpr int32_t PO_TABLE_GROWTH = 8;
// Largest objective table and popup list a saved game may hold.
constexpr int32_t PO_SAVED_MAX = 4096;

struct PoPopup {
    ListNode node;
    uint8_t show; // 1 when the popup was opened at once
    uint8_t one;
    char* text;   // owned
};

struct MissionObjective {
    char name[PO_NAME_BYTES];
    char* text; // owned
    PoPopup* popup;
    int32_t state; // 0 open, 1 done, or what the script sets
    int32_t primary;
};

extern PoPopup* poCurrentPopup;
extern Region* poWindow;

// Per level: forgets the table and the popups, registers the window's
// callbacks.
void poLevelInit();
void poLevelEnd();
// A new objective, or null when the name exists.  An objective named
// "hyperspace" (any case) never has a popup.
MissionObjective* poObjectiveAdd(const char* name, const char* text, const char* popupText, int32_t show,
                                 int32_t primary);
// Appends a popup; with show it becomes the window's text, the window opens
// and null is returned.
PoPopup* poShowPopup(const char* text, int32_t show);
MissionObjective* poObjectiveSetState(const char* name, int32_t state);
int32_t poObjectiveState(const char* name);
// 1 when every objective's state is not 0 (also with none).
int32_t poAllComplete();
void poObjectiveRemove(const char* name);
void poRemoveAll();
MissionObjective* poObjectiveLookup(const char* name);
int32_t poObjectiveCount();
MissionObjective* poObjectiveAt(int32_t index);
// The player clicked the objective: the variable "CLICK_<name>" is made with
// 1 (kept as it is when it exists).
void poClickMessage(const char* name);

// The modal window: the universe pauses for the script while it is open;
// closing it fades out the fleet intelligence's speech (1 s).
void poWindowOpen(Region* parent);
void PO_CloseObjectiveWindow(const char* name, FibAtom* atom);
void PO_TextDraw(FibAtom* atom, Region* region);
// Lays the current popup's text out in the region, word by word.
void poPopupTextDraw(const Region* region);
// The lines the text breaks into for a width (the layout of the draw).
int32_t poTextLines(const char* text, int32_t width, int32_t (*measure)(const char* text, int32_t n),
                    void (*line)(const char* text, int32_t n, void* context), void* context);
void poPopupFree(PoPopup* popup);
void poPopupsFree();

// Saved form: the popups (count, then each a 24-byte block and its text),
// the objective count and capacity, then each objective's 52-byte block
// (its popup as an index, -1 for none) and its text.
void poSaveState();
// Reads the saved form into an empty module; false (refused, nothing kept)
// for counts out of range, a name without its terminator, a popup index
// outside the list or a missing text.
bool poLoadState();
