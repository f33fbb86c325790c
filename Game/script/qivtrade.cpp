// Stand-ins until the trader screen is built.
#include "script/qivtrade.h"

#include "core/calllog.h"

void qivTechOfferForSale(const char*) { STANDIN(); }
void qivTechSetPrice(const char*, int32_t) { STANDIN(); }
void qivTraderBlock(int32_t) { STANDIN(); }
void qivTraderDialogue(int32_t, const char*) { STANDIN(); }
void qivTraderOpen() { STANDIN(); }
int32_t qivTraderIsOpen()
{
    STANDIN(CALL_LOG_QUIET);
    return 0;
}
