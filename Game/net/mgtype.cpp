// Game types: the record's keys and its application to the game description.
#include "net/mgtype.h"

#include <cstring>

#include "core/calllog.h"
#include "net/netglue.h"

namespace {

constexpr uint8_t GAME_TYPE_BYTE_UNSET = 0xFF;
constexpr uint32_t GAME_TYPE_WORD_UNSET = 0xFFFFFFFFu;

const GameType keysTemplate = {};

void applyByte(uint8_t value, uint8_t* field)
{
    if (value != GAME_TYPE_BYTE_UNSET) {
        *field = value;
    }
}

void applyWord(uint32_t value, uint32_t* field)
{
    if (value != GAME_TYPE_WORD_UNSET) {
        *field = value;
    }
}

} // namespace

const TweakStructEntry mgGameTypeKeys[] = {
    TWEAK_FIELD_AS("type.flag", keysTemplate, flag, tweakReadBitFlag16),
    TWEAK_FIELD_AS("type.flagNeeded", keysTemplate, flagNeeded, tweakReadBitFlag16),
    TWEAK_FIELD_AS("type.numComputers", keysTemplate, numComputers, tweakReadUbyte),
    TWEAK_FIELD_AS("type.startingFleet", keysTemplate, startingFleet, tweakReadUbyte),
    TWEAK_FIELD_AS("type.bountySize", keysTemplate, bountySize, tweakReadUbyte),
    TWEAK_FIELD_AS("type.startingResources", keysTemplate, startingResources, tweakReadUbyte),
    TWEAK_FIELD_AS("type.resourceInjectionInterval", keysTemplate, resInjInterval, tweakReadUint),
    TWEAK_FIELD_AS("type.resourceInjectionsAmount", keysTemplate, resInjAmount, tweakReadUint),
    TWEAK_FIELD_AS("type.resourceLumpSumTime", keysTemplate, resLumpSumTime, tweakReadUint),
    TWEAK_FIELD_AS("type.resourceLumpSumAmount", keysTemplate, resLumpSumAmount, tweakReadUint),
    {nullptr, nullptr, 0, 0},
};

void mgGameTypeClear(GameType* type)
{
    std::memset(type, 0xFF, sizeof *type);
    type->flag = 0;
    type->flagNeeded = 0;
}

void mgGameTypeApply(const GameType* type)
{
    GameDescription& d = gameDescription;
    d.flag = uint16_t((d.flag & ~type->flagNeeded) | (type->flag & type->flagNeeded));
    applyByte(type->startingFleet, &d.startingFleet);
    applyByte(type->bountySize, &d.bountySize);
    applyByte(type->startingResources, &d.startingResources);
    applyWord(type->resInjInterval, &d.ResInjInterval);
    applyWord(type->resInjAmount, &d.ResInjAmmount);
    applyWord(type->resLumpSumTime, &d.ResLumpSumTime);
    applyWord(type->resLumpSumAmount, &d.ResLumpSumAmmount);
}

void mgGameTypeMatch()
{
    STANDIN(); // waits for the lobby's table of game types
}
