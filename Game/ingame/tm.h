// Trader: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

void tmInit();
void tmExit();

// Set once the trader was started in this game.
extern int32_t tmStarted;

// Clears the trader's offers.
void tmReset();

struct Region;
// Opens the trader over the parent.
void tmScreenOpen(Region* parent);

// A technology's trade state; TM_TECH_OWNED: the trader no longer offers it.
constexpr int32_t TM_TECH_OWNED = 2;
void tmTechTradeStateSet(int32_t technology, int32_t state);
