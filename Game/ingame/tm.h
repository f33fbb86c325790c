// The trader: the technologies the local player of a campaign can buy for
// resource units (offered, bought or owned, each at a base price scaled by a
// percentage), the trader's dialogue, the lock that keeps the screen shut,
// the trader's saved-game section, and the single-player research
// permissions (tmTechAllowed) that the research manager reads.  The trader
// screen ("Trader_Interface" of "Trader_Interface.fib", tmscreen: opening,
// the list's clicks, buying, closing; tmdraw: the list, costs, resource
// units, dialogue, information and picture) changes the local player's
// record directly: traders exist in single-player games only.  Main thread
// only.
#pragma once
#include <cstdint>

struct Region;

// Start-up (nothing to do) and shutdown (the screen's regions forgotten,
// the dialogue texts freed).
void tmInit();
void tmExit();

// Set once the trader was started in this game.
extern int32_t tmStarted;

// Game start: every trade state and every research permission 0; a screen
// the last game ended with open is forgotten, so that it opens again.
void tmReset();

// Technology slots of the trade tables (0-29 used, identifiers as the
// research module's).
constexpr int32_t TM_TECH_FLAGS = 50;

// Per game: in a single-player game the research manager offers technology
// t (0-29) only while its flag is set; mission scripts set them.
extern uint16_t tmTechAllowed[TM_TECH_FLAGS];
// Sets the flag of the technology of that identifier (unknown: nothing);
// a newly set flag refreshes the open research manager.
void tmTechMakeAvailable(const char* technology);
// The flag of the technology of that identifier, 0 when unknown.
int16_t tmTechAvailableGet(const char* technology);

// Trade states.
enum : int32_t {
    TM_TECH_NOT_OFFERED = 0,
    TM_TECH_FOR_SALE = 1,
    TM_TECH_OWNED = 2, // bought, granted or researched: no longer offered
};
extern int32_t tmTechTradeState[TM_TECH_FLAGS];
// Base prices in resource units (100 each at start-up; kept across games).
extern int32_t tmTechPrice[TM_TECH_FLAGS];
// The price scale in percent (100 at start-up; kept across games, not saved).
extern int16_t tmPriceScale;

// By index (outside 0-49 nothing).
void tmTechTradeStateSet(int32_t technology, int32_t state);
void tmTechStatesClear();
// By identifier ("IonWeapons"); an unknown identifier changes nothing and
// answers 0.  Offering leaves a bought technology bought; buying also grants
// it to the local player.
void tmTechForSaleSet(const char* technology);
void tmTechBoughtSet(const char* technology);
int32_t tmTechForSale(const char* technology);
int32_t tmTechBought(const char* technology);
void tmTechPriceSet(const char* technology, int32_t price);
int32_t tmTechPriceGet(const char* technology);
void tmPriceScaleSet(int16_t percent);
uint16_t tmPriceScaleGet();
// What the local player pays for technology t (scale x base / 100,
// truncated), and whether their resource units cover it.
int32_t tmTechCost(int32_t technology);
bool tmTechAffordable(int32_t technology);

// The trader's dialogue: one text per dialogue state, owned copies (null:
// the trader's greeting is shown).
constexpr int32_t TM_DIALOG_TEXTS = 6;
extern char* tmDialogText[TM_DIALOG_TEXTS];
enum : int16_t {
    TM_DIALOG_GREETING = 0,         // set at opening
    TM_DIALOG_SELECTED = 1,         // a technology chosen for purchase
    TM_DIALOG_CANT_AFFORD = 2,      // a click or an accept the player cannot pay
    TM_DIALOG_BOUGHT_NONE_LEFT = 3, // bought; nothing else affordable was listed
    TM_DIALOG_BOUGHT = 4,           // bought; more is affordable
};
extern int16_t tmDialogState;
// State 0-5 gets a copy of the text (null: none); other states nothing.
void tmDialogTextSet(int32_t state, const char* text);
// The text the dialogue box shows for the present state.
const char* tmDialogTextShown();

// Nonzero: the screen refuses to open.
extern int32_t tmLocked;
void tmLockSet(int32_t flag);

// Opens the screen under the parent: 0 (nothing changes) while locked, in
// playback, while paused or when open already, else 1.
int32_t tmScreenOpen(Region* parent);
// The same under the game view, as the right-click command does.
int32_t tmScreenOpenFromScript();
int32_t tmScreenIsOpen();

// Saved game (single player): the permissions, trade states and prices as
// blocks, the six dialogue texts and the lock.  The loader refuses a trade
// state outside 0-2 and leaves the tables as they were then; false when
// refused.
void tmSave();
bool tmLoad();
