// Trader: stand-in until the module is built; each call is only logged.
// Built: the single-player research permissions (tmTechAllowed).
#pragma once
#include <cstdint>

void tmInit();
void tmExit();

// Set once the trader was started in this game.
extern int32_t tmStarted;

// Clears the trader's offers and every research permission.
void tmReset();

// Per game: in a single-player game the research manager offers technology
// t (0-29) only while its flag is set; mission scripts set them.
constexpr int32_t TM_TECH_FLAGS = 50;
extern uint16_t tmTechAllowed[TM_TECH_FLAGS];
// Sets the flag of the technology of that identifier (unknown: nothing);
// a newly set flag refreshes the open research manager.
void tmTechMakeAvailable(const char* technology);
// The flag of the technology of that identifier, 0 when unknown.
int16_t tmTechAvailableGet(const char* technology);

struct Region;
// Opens the trader over the parent.
void tmScreenOpen(Region* parent);

// A technology's trade state; TM_TECH_OWNED: the trader no longer offers it.
constexpr int32_t TM_TECH_OWNED = 2;
void tmTechTradeStateSet(int32_t technology, int32_t state);
