// The game set-up pages' controls: each shows its description field as its
// screen opens and stores a click or a committed entry, then shows which
// game type the options match.  The same callbacks serve every variant of
// the pages (creating, changing, viewing, skirmish) and the LAN lobby.
#include "net/lg.h"
#include "net/mg.h"
#include "net/mglocal.h"
#include "net/mgtype.h"
#include "ui/cs.h"
#include "ui/fe.h"
#include "ui/uicedit.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

// Per game set-up: the description and scenario as MG_SetupGame found them.
MgSetupCopy mgSetupCopy;

namespace {

bool built(const FibAtom* atom)
{
    return (atom->status & (FAS_CREATING | FAS_DELETING)) != 0;
}

// A radio group over one byte of the description.
void radioByte(const char* name, FibAtom* atom, uint8_t* field)
{
    if (atom->status & FAS_CREATING) {
        feRadioStateSet(name, *field);
    } else if ((atom->status & FAS_DELETING) == 0) {
        *field = uint8_t(atom->value);
        mgGameTypeMatch();
    }
}

// A toggle over a flags bit (inverted: ticked means the bit is clear).
void toggleBit(FibAtom* atom, uint16_t bit, bool inverted = false, bool match = true)
{
    uint16_t& flags = gameDescription.flag;
    if (atom->status & FAS_CREATING) {
        feAtomCheckedSet(atom, ((flags & bit) != 0) != inverted);
        return;
    }
    if (atom->status & FAS_DELETING) {
        return;
    }
    const bool ticked = (atom->status & FAS_CHECKED) != 0;
    flags = ticked != inverted ? uint16_t(flags | bit) : uint16_t(flags & ~bit);
    if (match) {
        mgGameTypeMatch();
    }
}

// One of the two victory toggles: at least one of them stays set, the other
// being ticked again when this one is cleared while it is clear.
void victoryToggle(FibAtom* atom, uint16_t bit, uint16_t other, const char* otherName)
{
    toggleBit(atom, bit, false, false);
    if (!built(atom) && (gameDescription.flag & (bit | other)) == 0) {
        gameDescription.flag |= other;
        feToggleStateSet(otherName, 1);
    }
    if (!built(atom)) {
        mgGameTypeMatch();
    }
}

// A digits-only entry over a resource number; minutes are stored as
// universe ticks (960 a minute), at most the largest u32.  Enter also ticks
// the entry's toggle.
void resourceEntry(FibAtom* atom, uint32_t* field, int32_t capacity, bool minutes, const char* toggle, uint16_t bit)
{
    auto* entry = static_cast<UicEdit*>(atom->control);
    if (entry == nullptr || (atom->status & FAS_DELETING)) {
        return;
    }
    if (atom->status & FAS_CREATING) {
        uicEditCapacitySet(entry, capacity);
        uicEditFlagsAdd(entry, UIC_EDIT_DIGITS);
        char text[16];
        std::snprintf(text, sizeof text, "%" PRIu32, minutes ? *field / MG_TICKS_PER_MINUTE : *field);
        uicEditTextSet(entry, text, int32_t(std::strlen(text)));
        return;
    }
    if (entry->lastEvent != UIC_EDIT_EVENT_RETURN && entry->lastEvent != UIC_EDIT_EVENT_FOCUS_LOST) {
        return;
    }
    const unsigned long long value = std::strtoull(entry->text, nullptr, 10);
    const unsigned long long stored = minutes ? value * MG_TICKS_PER_MINUTE : value;
    *field = stored > UINT32_MAX ? UINT32_MAX : uint32_t(stored);
    if (entry->lastEvent == UIC_EDIT_EVENT_RETURN) {
        gameDescription.flag |= bit;
        feToggleStateSet(toggle, 1);
    }
    mgGameTypeMatch();
}

// The entry of a field of the top screen, by name.
UicEdit* passwordEntry(const char* name)
{
    FibAtom* atom = feStackTop > 0 ? feAtomFind(feScreenStack[feStackTop].screen, name) : nullptr;
    return atom != nullptr ? static_cast<UicEdit*>(atom->control) : nullptr;
}

void passwordCreate(FibAtom* atom)
{
    auto* entry = static_cast<UicEdit*>(atom->control);
    if (entry == nullptr || (atom->status & FAS_CREATING) == 0) {
        return;
    }
    uicEditCapacitySet(entry, MG_GAME_PASSWORD_CAPACITY);
    uicEditFlagsAdd(entry, UIC_EDIT_PASSWORD);
    char text[MG_GAME_PASSWORD_CAPACITY];
    size_t n = 0;
    for (; n + 1 < sizeof text && gameDescription.password[n] != 0; ++n) {
        text[n] = gameDescription.password[n] < 256 ? char(gameDescription.password[n]) : '?';
    }
    text[n] = '\0';
    uicEditTextSet(entry, text, int32_t(n));
}

} // namespace

void MG_StartingFleet(const char* name, FibAtom* atom)
{
    radioByte(name, atom, &gameDescription.startingFleet);
}

void MG_BountySize(const char* name, FibAtom* atom)
{
    radioByte(name, atom, &gameDescription.bountySize);
}

void MG_StartingResources(const char* name, FibAtom* atom)
{
    radioByte(name, atom, &gameDescription.startingResources);
}

void MG_StartShip(const char* name, FibAtom* atom)
{
    uint16_t& flags = gameDescription.flag;
    if (atom->status & FAS_CREATING) {
        feRadioStateSet(name, (flags & GAME_START_SHIP) != 0 ? 1 : 0);
    } else if ((atom->status & FAS_DELETING) == 0) {
        flags = atom->value != 0 ? uint16_t(flags | GAME_START_SHIP) : uint16_t(flags & ~GAME_START_SHIP);
        mgGameTypeMatch();
    }
}

void MG_LastMotherShip(const char*, FibAtom* atom)
{
    victoryToggle(atom, GAME_LAST_MOTHERSHIP, GAME_CAPTURE_CAPITAL, "MG_CaptureCapitalShip");
}

void MG_CaptureCapitalShip(const char*, FibAtom* atom)
{
    victoryToggle(atom, GAME_CAPTURE_CAPITAL, GAME_LAST_MOTHERSHIP, "MG_LastMotherShip");
}

void MG_Hyperspace(const char*, FibAtom* atom)
{
    toggleBit(atom, GAME_HYPERSPACE);
}

void MG_AlliedVictory(const char*, FibAtom* atom)
{
    toggleBit(atom, GAME_ALLIED_VICTORY);
}

void MG_ResearchEnabled(const char*, FibAtom* atom)
{
    toggleBit(atom, GAME_RESEARCH_ENABLED);
}

void MG_UnitCapsEnabled(const char*, FibAtom* atom)
{
    toggleBit(atom, GAME_UNIT_CAPS);
}

// The box reads "No fuel burn": ticked clears the fuel-burn bit.
void MG_NoFuelBurn(const char*, FibAtom* atom)
{
    toggleBit(atom, GAME_FUEL_BURN, true);
}

void MG_CratesEnabled(const char*, FibAtom* atom)
{
    toggleBit(atom, GAME_CRATES);
}

void MG_HarvestingEnabled(const char*, FibAtom* atom)
{
    toggleBit(atom, GAME_HARVESTING_ENABLED);
}

void MG_ResourceInjections(const char*, FibAtom* atom)
{
    toggleBit(atom, GAME_RESOURCE_INJECTIONS);
}

void MG_ResourceLumpSum(const char*, FibAtom* atom)
{
    toggleBit(atom, GAME_RESOURCE_LUMP_SUM);
}

void MG_PasswordProtected(const char*, FibAtom* atom)
{
    toggleBit(atom, GAME_PASSWORD_PROTECTED, false, false);
}

void MG_ResourceInjectionInterval(const char*, FibAtom* atom)
{
    resourceEntry(atom, &gameDescription.ResInjInterval, 10, true, "MG_ResourceInjections", GAME_RESOURCE_INJECTIONS);
}

void MG_ResourceInjectionAmount(const char*, FibAtom* atom)
{
    resourceEntry(atom, &gameDescription.ResInjAmmount, 6, false, "MG_ResourceInjections", GAME_RESOURCE_INJECTIONS);
}

void MG_ResourceLumpSumInterval(const char*, FibAtom* atom)
{
    resourceEntry(atom, &gameDescription.ResLumpSumTime, 10, true, "MG_ResourceLumpSum", GAME_RESOURCE_LUMP_SUM);
}

void MG_ResourceLumpSumAmount(const char*, FibAtom* atom)
{
    resourceEntry(atom, &gameDescription.ResLumpSumAmmount, 6, false, "MG_ResourceLumpSum", GAME_RESOURCE_LUMP_SUM);
}

void MG_GamePassword(const char*, FibAtom* atom)
{
    passwordCreate(atom);
}

void MG_GamePasswordConfirm(const char*, FibAtom* atom)
{
    passwordCreate(atom);
    auto* entry = static_cast<UicEdit*>(atom->control);
    if (entry == nullptr || built(atom)) {
        return;
    }
    if (entry->lastEvent != UIC_EDIT_EVENT_RETURN && entry->lastEvent != UIC_EDIT_EVENT_FOCUS_LOST) {
        return;
    }
    const UicEdit* first = passwordEntry("MG_GamePassword");
    if (first != nullptr && std::strcmp(first->text, entry->text) == 0) {
        netglueWiden(gameDescription.password, NETGLUE_PASSWORD_CHARS, entry->text);
    }
}

// ---- page navigation ------------------------------------------------------------

// The page of a kind (0 basic, 1 advanced, 2 resources) that fits this
// machine's part: creating a game, the captain changing it, a joined
// player's view, or a skirmish.
static int32_t mgOptionsPage(int32_t kind)
{
    if (!mgOnline && !mgLanMode) {
        return MG_SKIRMISH_BASIC + kind;
    }
    if (!mgInGameSetup) {
        return MG_BASIC_OPTIONS + kind;
    }
    return (netIsCaptainBeforeStart ? MG_BASIC_OPTIONS_CHANGE : MG_BASIC_OPTIONS_VIEW) + kind;
}

static void mgOptionsShow(FibAtom* atom, int32_t kind)
{
    const int32_t page = mgOptionsPage(kind);
    if (!built(atom) && mgCurrentScreen != page) {
        mgShowScreen(page, MG_MODE_REPLACE);
    }
}

void MG_BasicOptions(const char*, FibAtom* atom)
{
    mgOptionsShow(atom, 0);
}

void MG_AdvancedOptions(const char*, FibAtom* atom)
{
    mgOptionsShow(atom, 1);
}

void MG_ResourceOptions(const char*, FibAtom* atom)
{
    mgOptionsShow(atom, 2);
}

void MG_BackFromOptions(const char*, FibAtom* atom)
{
    if (built(atom)) {
        return;
    }
    if (!mgOnline && !mgLanMode) {
        mgShowScreen(MG_CONNECTION_METHOD, MG_MODE_REPLACE);
        return;
    }
    if (!mgInGameSetup) {
        lgViewedGameForget();
        mgShowScreen(mgLanMode ? MG_LCHANNEL_CHAT : MG_AVAILABLE_GAMES, MG_MODE_REPLACE);
        return;
    }
    if (netIsCaptainBeforeStart) {
        if (mgSetupCopy.valid) {
            std::lock_guard<std::recursive_mutex> lock(netglueDescriptionMutex);
            gameDescription = mgSetupCopy.description;
            spCurrentSelected = mgSetupCopy.scenario;
            mgSetupCopy.valid = false;
        }
        mgShowScreen(mgLanMode ? MG_LCAPTAIN_WAIT : MG_CAPTAIN_WAIT, MG_MODE_REPLACE);
    } else {
        mgShowScreen(mgLanMode ? MG_LPLAYER_WAIT : MG_PLAYER_WAIT, MG_MODE_REPLACE);
    }
}
