// The mission library's traders: each call forwards to the trader module,
// and those a mission's presentation follows are traced in the call log.
#include "script/qivtrade.h"

#include "core/calllog.h"
#include "ingame/tm.h"

void qivTechOfferForSale(const char* name)
{
    CALL_TRACE();
    tmTechForSaleSet(name);
}

void qivTechSetPrice(const char* name, int32_t price)
{
    CALL_TRACE();
    tmTechPriceSet(name, price);
}

int32_t qivTechIsForSale(const char* name)
{
    return tmTechForSale(name);
}

int32_t qivTechPrice(const char* name)
{
    return tmTechPriceGet(name);
}

void qivTraderPriceScaleSet(int32_t percent)
{
    CALL_TRACE();
    tmPriceScaleSet(int16_t(percent));
}

int32_t qivTraderPriceScale()
{
    return tmPriceScaleGet();
}

void qivTraderBlock(int32_t flag)
{
    CALL_TRACE();
    tmLockSet(flag);
}

void qivTraderDialogue(int32_t line, const char* text)
{
    CALL_TRACE();
    tmDialogTextSet(line, text);
}

void qivTraderOpen()
{
    CALL_TRACE();
    tmScreenOpenFromScript();
}

int32_t qivTraderIsOpen()
{
    return tmScreenIsOpen();
}
