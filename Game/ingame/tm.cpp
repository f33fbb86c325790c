// The trader's model: trade states, prices and their scale, the dialogue
// texts, the lock, the research permissions and the saved-game section.
#include "ingame/tm.h"

#include <algorithm>
#include <iterator>

#include "core/calllog.h"
#include "core/lebytes.h"
#include "core/mem.h"
#include "core/sgchunk.h"
#include "ingame/rm.h"
#include "ingame/tmlocal.h"
#include "universe/univ.h"

// Keeps the trader's tables and answers by slot or by technology name; tmTechOf turns a name into
// the one index that the permission, state and price tables share. The screen's files read these
// tables directly, and tmTechCost applies the scale at the moment of asking. tmInit sets the
// prices at start-up, tmReset clears states and permissions for a game, and tmSave and tmLoad
// carry the tables, texts and lock in one fixed order.
uint16_t tmTechAllowed[TM_TECH_FLAGS] = {};
int32_t tmTechTradeState[TM_TECH_FLAGS] = {};
int32_t tmTechPrice[TM_TECH_FLAGS] = {};
int16_t tmPriceScale = 100;
char* tmDialogText[TM_DIALOG_TEXTS] = {};
int16_t tmDialogState = TM_DIALOG_GREETING;
int32_t tmLocked = 0;
int32_t tmStarted = 0;

namespace {

constexpr int32_t TM_START_PRICE = 100;
constexpr const char* TM_GREETING = "Welcome, traveller. Look over our technologies; each one is yours for its price.";

// Block sizes of the saved section.
constexpr int32_t TM_ALLOWED_BYTES = TM_TECH_FLAGS * 2;
constexpr int32_t TM_WORDS_BYTES = TM_TECH_FLAGS * 4;

// A null name gives -1. Callers take a negative result as unknown and otherwise index the tables
// with no further check, so a known name has to resolve below TM_TECH_FLAGS.
int32_t tmTechOf(const char* technology)
{
    return technology != nullptr ? rmTechFromName(technology) : -1;
}

bool tmSlot(int32_t technology)
{
    return technology >= 0 && technology < TM_TECH_FLAGS;
}

void tmDialogTextsFree()
{
    for (char*& text : tmDialogText) {
        if (text != nullptr) {
            memRelease(text);
        }
        // A nulled slot cannot be released twice, and tmDialogTextShown answers it with the
        // greeting.
        text = nullptr;
    }
}

void tmWordsWrite(const int32_t* words)
{
    uint8_t image[TM_WORDS_BYTES];
    for (int32_t t = 0; t < TM_TECH_FLAGS; ++t) {
        sgPutU32(image + 4 * t, uint32_t(words[t]));
    }
    sgBlockWrite(image, TM_WORDS_BYTES);
}

void tmWordsRead(const uint8_t* image, int32_t* words)
{
    for (int32_t t = 0; t < TM_TECH_FLAGS; ++t) {
        words[t] = int32_t(lebytesU32(image + 4 * t));
    }
}

} // namespace

// The prices hold from start-up on, through every game of the run.
void tmInit()
{
    CALL_TRACE();
    std::fill(std::begin(tmTechPrice), std::end(tmTechPrice), TM_START_PRICE);
}

void tmExit()
{
    CALL_TRACE();
    std::fill(std::begin(tmScreen.regions), std::end(tmScreen.regions), nullptr);
    tmScreen.base = nullptr;
    tmScreenFileUnload();
    tmDialogTextsFree();
}

void tmReset()
{
    // This drops the screen's lock and its open flag; while that flag stayed set, tmScreenOpen
    // would answer 0 in the next game too.
    if (tmScreen.open != 0) {
        tmScreenForget();
    }
    tmTechStatesClear();
    std::fill(std::begin(tmTechAllowed), std::end(tmTechAllowed), uint16_t(0));
}

void tmTechMakeAvailable(const char* technology)
{
    const int32_t t = tmTechOf(technology);
    if (t < 0) {
        return;
    }
    // Noted before the flag is set, so that allowing the same technology again causes no second
    // refresh.
    const bool fresh = tmTechAllowed[t] == 0;
    tmTechAllowed[t] = 1;
    if (fresh && rmScreenActive != 0) {
        rmScreenRefresh();
    }
}

int16_t tmTechAvailableGet(const char* technology)
{
    const int32_t t = tmTechOf(technology);
    return t >= 0 ? int16_t(tmTechAllowed[t]) : 0;
}

void tmTechTradeStateSet(int32_t technology, int32_t state)
{
    // The state is stored as given: unlike tmTechBoughtSet this grants nothing, and unlike
    // tmTechForSaleSet it can take an owned technology back to for sale.
    if (tmSlot(technology)) {
        tmTechTradeState[technology] = state;
    }
}

void tmTechStatesClear()
{
    std::fill(std::begin(tmTechTradeState), std::end(tmTechTradeState), TM_TECH_NOT_OFFERED);
}

void tmTechForSaleSet(const char* technology)
{
    const int32_t t = tmTechOf(technology);
    if (t >= 0 && tmTechTradeState[t] != TM_TECH_OWNED) {
        tmTechTradeState[t] = TM_TECH_FOR_SALE;
    }
}

void tmTechBoughtSet(const char* technology)
{
    const int32_t t = tmTechOf(technology);
    if (t < 0) {
        return;
    }
    // Ownership is recorded even without a local player; only the grant is then left out. The
    // grant takes a bit mask, so slot 3 becomes 8.
    tmTechTradeState[t] = TM_TECH_OWNED;
    if (universe.curPlayer != nullptr) {
        rmTechGrant(universe.curPlayer, 1u << t);
    }
}

int32_t tmTechForSale(const char* technology)
{
    const int32_t t = tmTechOf(technology);
    return t >= 0 && tmTechTradeState[t] == TM_TECH_FOR_SALE ? 1 : 0;
}

int32_t tmTechBought(const char* technology)
{
    const int32_t t = tmTechOf(technology);
    return t >= 0 && tmTechTradeState[t] == TM_TECH_OWNED ? 1 : 0;
}

void tmTechPriceSet(const char* technology, int32_t price)
{
    if (const int32_t t = tmTechOf(technology); t >= 0) {
        tmTechPrice[t] = price;
    }
}

int32_t tmTechPriceGet(const char* technology)
{
    const int32_t t = tmTechOf(technology);
    return t >= 0 ? tmTechPrice[t] : 0;
}

void tmPriceScaleSet(int16_t percent)
{
    tmPriceScale = percent;
}

uint16_t tmPriceScaleGet()
{
    return uint16_t(tmPriceScale);
}

int32_t tmTechCost(int32_t technology)
{
    if (!tmSlot(technology)) {
        return 0;
    }
    // A 16-bit percentage times a 32-bit price can pass 32 bits, hence the 64-bit product.
    // Dividing last keeps the precision: scale 150 and price 75 give 11250 / 100 = 112.
    return int32_t(int64_t(tmPriceScale) * tmTechPrice[technology] / 100);
}

bool tmTechAffordable(int32_t technology)
{
    return universe.curPlayer != nullptr && tmTechCost(technology) <= universe.curPlayer->resourceUnits;
}

void tmDialogTextSet(int32_t state, const char* text)
{
    if (state < 0 || state >= TM_DIALOG_TEXTS) {
        return;
    }
    // The copy first: the text may be the one it replaces.
    char* copy = text != nullptr ? memStrClone(text) : nullptr;
    // This ends the life of a pointer that tmDialogTextShown returned earlier for this state, so a
    // caller should fetch the text anew for each use.
    if (tmDialogText[state] != nullptr) {
        memRelease(tmDialogText[state]);
    }
    tmDialogText[state] = copy;
}

const char* tmDialogTextShown()
{
    const int32_t state = tmDialogState;
    const char* text = state >= 0 && state < TM_DIALOG_TEXTS ? tmDialogText[state] : nullptr;
    return text != nullptr ? text : TM_GREETING;
}

void tmLockSet(int32_t flag)
{
    tmLocked = flag;
}

int32_t tmScreenIsOpen()
{
    return tmScreen.open;
}

// --- saved game ---------------------------------------------------------------

void tmSave()
{
    // tmLoad reads the same order and sizes: 100 bytes of permissions, 200 of states, 200 of
    // prices, six strings and the lock. A change here needs its match there.
    uint8_t allowed[TM_ALLOWED_BYTES];
    for (int32_t t = 0; t < TM_TECH_FLAGS; ++t) {
        sgPutU16(allowed + 2 * t, tmTechAllowed[t]);
    }
    sgBlockWrite(allowed, TM_ALLOWED_BYTES);
    tmWordsWrite(tmTechTradeState);
    tmWordsWrite(tmTechPrice);
    for (const char* text : tmDialogText) {
        sgStringWrite(text);
    }
    sgIntWrite(tmLocked);
}

bool tmLoad()
{
    uint8_t allowed[TM_ALLOWED_BYTES];
    uint8_t states[TM_WORDS_BYTES];
    uint8_t prices[TM_WORDS_BYTES];
    // The whole section goes into locals first, so that a refusal leaves the live tables and texts
    // as they were.
    sgBlockReadInto(allowed, TM_ALLOWED_BYTES);
    sgBlockReadInto(states, TM_WORDS_BYTES);
    sgBlockReadInto(prices, TM_WORDS_BYTES);
    char* texts[TM_DIALOG_TEXTS] = {};
    for (char*& text : texts) {
        text = sgStringReadAlloc();
    }
    const int32_t locked = sgIntRead();
    int32_t tradeStates[TM_TECH_FLAGS];
    tmWordsRead(states, tradeStates);
    const bool statesValid = std::all_of(std::begin(tradeStates), std::end(tradeStates), [](int32_t state) {
        return state >= TM_TECH_NOT_OFFERED && state <= TM_TECH_OWNED;
    });
    if (sgReadFailed() || !statesValid) {
        sgReadRefuse();
        // On this path the strings just read were handed to no one, so they are released here.
        for (char* text : texts) {
            if (text != nullptr) {
                memRelease(text);
            }
        }
        return false;
    }
    for (int32_t t = 0; t < TM_TECH_FLAGS; ++t) {
        tmTechAllowed[t] = lebytesU16(allowed + 2 * t);
    }
    std::copy(std::begin(tradeStates), std::end(tradeStates), std::begin(tmTechTradeState));
    tmWordsRead(prices, tmTechPrice);
    // The old texts go before their pointers are overwritten. The copy then passes ownership of
    // the loaded strings to tmDialogText, which is why they are not released here.
    tmDialogTextsFree();
    std::copy(std::begin(texts), std::end(texts), std::begin(tmDialogText));
    tmLocked = locked;
    return true;
}
