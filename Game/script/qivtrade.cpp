// The mission library's traders: each call forwards to the trader module.
#include "script/qivtrade.h"

#include "ingame/tm.h"

void qivTechOfferForSale(const char* name)
{
    tmTechForSaleSet(name);
}

void qivTechSetPrice(const char* name, int32_t price)
{
    tmTechPriceSet(name, price);
}

void qivTraderBlock(int32_t flag)
{
    tmLockSet(flag);
}

void qivTraderDialogue(int32_t line, const char* text)
{
    tmDialogTextSet(line, text);
}

void qivTraderOpen()
{
    tmScreenOpenFromScript();
}

int32_t qivTraderIsOpen()
{
    return tmScreenIsOpen();
}
