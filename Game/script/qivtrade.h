// The mission library's traders: technologies offered and priced in the
// trader screen, its dialogue lines, and the screen opened or kept shut for
// a script.  Main thread only.
#pragma once
#include <cstdint>

// Offers the technology in the trader screen unless the player has it.
void qivTechOfferForSale(const char* name);
// 1 while the technology is offered in the trader screen.
int32_t qivTechIsForSale(const char* name);
// The technology's trader price in resource units (set and read).
void qivTechSetPrice(const char* name, int32_t price);
int32_t qivTechPrice(const char* name);
// The scale of every trader price, in percent (set and read).
void qivTraderPriceScaleSet(int32_t percent);
int32_t qivTraderPriceScale();
// 1 keeps the trader screen from opening; 0 allows it again.
void qivTraderBlock(int32_t flag);
// Line n (0-5) of the trader's dialogue becomes a copy of the text.
void qivTraderDialogue(int32_t line, const char* text);
// Opens the trader screen for the script; 1 while it is open.
void qivTraderOpen();
int32_t qivTraderIsOpen();
