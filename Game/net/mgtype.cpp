// Game types: the record's keys, its application to the game description,
// the type the options match and the game-type radio group.
#include "net/mgtype.h"

#include <cstring>

#include "core/tweakfiles.h"
#include "net/mglocal.h"
#include "net/netglue.h"
#include "ui/fe.h"

// Moves game options between the loaded type table and gameDescription, in both directions. A type
// picked by radio button or by name is written over the description, and mgGameTypeMatch goes the
// other way, searching the table for a type that the present options satisfy. Both directions
// treat a field of all one bits as not set, so a type touches and tests only what it names. The
// result is kept in mgCurrentGameType, an index into the table that equals the table's count when
// nothing matches, so test it before using it as an index.
int32_t mgCurrentGameType;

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
    TWEAK_FIELD_AS("type.resourceInjectionInterval", keysTemplate, resourceInjectionInterval, tweakReadUint),
    TWEAK_FIELD_AS("type.resourceInjectionsAmount", keysTemplate, resourceInjectionsAmount, tweakReadUint),
    TWEAK_FIELD_AS("type.resourceLumpSumTime", keysTemplate, resourceLumpSumTime, tweakReadUint),
    TWEAK_FIELD_AS("type.resourceLumpSumAmount", keysTemplate, resourceLumpSumAmount, tweakReadUint),
    {nullptr, nullptr, 0, 0},
};

// Filling with 0xFF sets all the byte and word fields to their unset values at once. The name is
// filled too and has no terminating zero until one is written. The flag words go back to 0, since
// an empty mask is what leaves the flags alone.
void mgGameTypeClear(GameType* type)
{
    std::memset(type, 0xFF, sizeof *type);
    type->flag = 0;
    type->flagNeeded = 0;
}

void mgGameTypeApply(const GameType* type)
{
    GameDescription& d = gameDescription;
    // Bits outside the mask stay and bits inside it come from the type. With flags 0x0005, mask
    // 0x0006 and type flag 0x0002 the result is 0x0003: bit 0 kept, bit 1 set, bit 2 cleared.
    d.flag = uint16_t((d.flag & ~type->flagNeeded) | (type->flag & type->flagNeeded));
    applyByte(type->startingFleet, &d.startingFleet);
    applyByte(type->bountySize, &d.bountySize);
    applyByte(type->startingResources, &d.startingResources);
    applyWord(type->resourceInjectionInterval, &d.ResInjInterval);
    applyWord(type->resourceInjectionsAmount, &d.ResInjAmmount);
    applyWord(type->resourceLumpSumTime, &d.ResLumpSumTime);
    applyWord(type->resourceLumpSumAmount, &d.ResLumpSumAmmount);
}

// Whether the description's options are those of the type: every field it
// sets, and the flag bits its mask names.
static bool mgGameTypeMatches(const GameType& type)
{
    // A type with an empty mask and no set field passes every test, so in the table it would hide
    // the types after it.
    const GameDescription& d = gameDescription;
    if ((d.flag & type.flagNeeded) != (type.flag & type.flagNeeded)) {
        return false;
    }
    const uint8_t bytes[3][2] = {{type.startingFleet, d.startingFleet},
                                 {type.bountySize, d.bountySize},
                                 {type.startingResources, d.startingResources}};
    for (const auto& pair : bytes) {
        if (pair[0] != GAME_TYPE_BYTE_UNSET && pair[0] != pair[1]) {
            return false;
        }
    }
    const uint32_t words[4][2] = {{type.resourceInjectionInterval, d.ResInjInterval},
                                  {type.resourceInjectionsAmount, d.ResInjAmmount},
                                  {type.resourceLumpSumTime, d.ResLumpSumTime},
                                  {type.resourceLumpSumAmount, d.ResLumpSumAmmount}};
    for (const auto& pair : words) {
        if (pair[0] != GAME_TYPE_WORD_UNSET && pair[0] != pair[1]) {
            return false;
        }
    }
    return true;
}

static int32_t mgGameTypeCount()
{
    // With no table loaded the count is 0, which keeps the callers from touching the null pointer.
    return tweakGameTypes != nullptr ? tweakGameTypes->count : 0;
}

void mgGameTypeMatch()
{
    const int32_t count = mgGameTypeCount();
    int32_t index = 0;
    while (index < count && !mgGameTypeMatches(tweakGameTypes->types()[index])) {
        ++index;
    }
    mgCurrentGameType = index;
    feRadioStateSet("MG_GameType", index);
}

void mgGameTypeSelectByName(const char* name)
{
    // The loop goes on after a hit, so of two types with one name the later is applied over the
    // earlier. An unknown name changes nothing.
    for (int32_t index = 0; index < mgGameTypeCount(); ++index) {
        const GameType& type = tweakGameTypes->types()[index];
        if (std::strcmp(type.name, name) == 0) {
            mgGameTypeApply(&type);
            mgCurrentGameType = index;
        }
    }
}

void MG_GameType(const char* name, FibAtom* atom)
{
    if (atom->status & FAS_CREATING) {
        feRadioStateSet(name, mgCurrentGameType);
        return;
    }
    // The custom entry's value equals the count, so choosing it leaves the options as they are.
    if ((atom->status & FAS_DELETING) != 0 || atom->value < 0 || atom->value >= mgGameTypeCount()) {
        return;
    }
    mgGameTypeApply(&tweakGameTypes->types()[atom->value]);
    // Must be set before the create callbacks run again, because the creating branch above reads
    // it.
    mgCurrentGameType = atom->value;
    if (feStackTop > 0) {
        feCreateCallbacksRun(feScreenStack[feStackTop].screen);
    }
}

void MG_PickGameType(const char*, FibAtom* atom)
{
    if ((atom->status & (FAS_CREATING | FAS_DELETING)) != 0) {
        return;
    }
    mgGameTypeSelectByName(MG_DEFAULT_GAME_TYPE);
    feRadioStateSet("MG_GameType", mgCurrentGameType);
}
