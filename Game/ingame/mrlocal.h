// What the game view's files share inside the module.
#pragma once
#include <cstdint>

#include "core/kbd.h"
#include "core/mem.h"
#include "orders/sellist.h"

struct Ship;
struct UnivObject;

// Key codes the game view tests.
enum : int32_t {
    MR_KEY_SHIFT = 16,
    MR_KEY_CTRL = 17,
    MR_KEY_ALT = 18,
    MR_KEY_G = 71,
    MR_MOUSE_RIGHT = 2,
};
// Pixels of movement under which a press and release is a click, on each axis.
constexpr int32_t MR_CLICK_PIXELS = 6;

// Key-binding actions the game view looks up.
enum : int32_t { MR_ACTION_SPECIAL = 13, MR_ACTION_TACTICAL = 14 };

// Interface sound events.
enum : uint32_t {
    MR_SOUND_NEXT = 262,
    MR_SOUND_BACK = 263,
    MR_SOUND_PRESS = 264,
    MR_SOUND_ENTER_MOVE = 265,
    MR_SOUND_LEAVE_MOVE = 266,
    MR_SOUND_TACTICAL_ON = 268,
    MR_SOUND_TACTICAL_OFF = 269,
    MR_SOUND_HARVEST = 1024,
};

// Speech events of the game view.
enum : uint32_t {
    MR_SPEECH_MOVE = 0x0400044F,
    MR_SPEECH_MOTHERSHIP_MOVE = 0x04000898,
    MR_SPEECH_SELECTED = 0x0400044E,
    MR_SPEECH_MOTHERSHIP_SELECTED = 0x040008C6,
    MR_SPEECH_GUARD = 0x04000458,
    MR_SPEECH_ATTACK = 0x04000451,
    MR_SPEECH_HARVEST = 0x04000423,
    MR_SPEECH_FORMATION = 0x04000457,
    MR_SPEECH_GROUP_ASSIGNED_AGAIN = 0x048008B3,
    MR_SPEECH_GROUP_ASSIGNED = 0x0400088A,
    MR_SPEECH_GROUP_SELECTED = 0x0480044D,
    MR_SPEECH_KAMIKAZE_REFUSED = 0x04000478,
};

// A list with the interface's room, freed with its scope.
struct MrList {
    SelectionList* list = selListAlloc(SEL_FIXED_CAPACITY);
    MrList() = default;
    explicit MrList(UnivObject* object) { add(object); }
    ~MrList() { memRelease(list); }
    MrList(const MrList&) = delete;
    MrList& operator=(const MrList&) = delete;
    void add(UnivObject* object) { list->ship[list->numShips++] = reinterpret_cast<Ship*>(object); }
    int32_t count() const { return list->numShips; }
};

inline bool mrKeyHeld(int32_t key)
{
    return (kbdLatchedState[key] & KBD_DOWN) != 0;
}
// None of Shift, Ctrl and Alt is held.
inline bool mrNoModifiersHeld()
{
    return !mrKeyHeld(MR_KEY_SHIFT) && !mrKeyHeld(MR_KEY_CTRL) && !mrKeyHeld(MR_KEY_ALT);
}

// An interface sound with no object.
void mrSound(uint32_t event);
// Speech on a ship, and in the local player's form (on a ship or none).
void mrSpeakShip(Ship* ship, uint32_t event, int32_t variation);
void mrSpeakPlayer(Ship* ship, uint32_t event, int32_t variation);
// The selection acknowledgement of a click or band box that selected ships.
void mrSelectionSpeech(Ship* clicked);
// The move command (the M key and the menu's Move): immobile and docking
// ships dropped, then move mode toggled here or on the sensors map.
void mrMoveKey();
// The hyperspace key: the sensors map's hyperspace move, or the campaign's
// jump.
void mrHyperspaceKey();
// The selection move acknowledgement and order: the left release in move mode.
void mrMoveConfirm();

// Formation cycling: the index shown and pending (-1 the parade), the name
// pending (null when none), the last Tab press and the name display.
extern int32_t mrFormationIndex;
extern const char* mrFormationPending;
extern float mrFormationTabTime;
extern int32_t mrFormationShown;
extern float mrFormationShownTime;
// The fonts of the banner lines and of the formation name.
extern int32_t mrBannerFont;
extern int32_t mrSmallFont;
