// Research dependency tables: the technology identifiers and the loading of
// "ResearchDepend.script".
//
// The script has 192 keys: for each prefix SPR1, SPR2, MPR1, MPR2, MPCR1,
// MPCR2 (the six tables, in that order) the key prefix + "ShipDepend", the
// key prefix + "TechDepend" and one key prefix + identifier per technology
// (its research time, a signed decimal).  A ShipDepend or TechDepend line is
//
//   <ship type name or technology identifier> <identifier>[{blank|,}<identifier>]...
//
// and sets that ship type's (technology's) entry to the mask of the named
// technologies; an identifier that names none sets bit 31.  Keys may repeat;
// every line is taken in file order.
#include <cstdio>

#include "core/tweak.h"
#include "ingame/rm.h"
#include "universe/type.h"

// Per program: loaded at start-up, reloaded between games.
int32_t rmDepTables[RM_TABLES][RM_TABLE_ENTRIES] = {};

static const TypeNameRow rmTechTable[] = {
    {0, "NewAlloys"},
    {1, "MassDrive1Kt"},
    {2, "CoolingSystems"},
    {3, "CloakDefenseFighter"},
    {4, "TargetingSystems"},
    {5, "PlasmaWeapons"},
    {6, "Chassis1"},
    {7, "MassDrive10Kt"},
    {8, "MediumGuns"},
    {9, "MineLayerTech"},
    {10, "Chassis2"},
    {11, "AdvancedCoolingSystems"},
    {12, "MassDrive100Kt"},
    {13, "FireControl"},
    {14, "SupportRefuelTech"},
    {15, "AdvanceTacticalSupport"},
    {16, "IonWeapons"},
    {17, "DDDFDFGFTech"},
    {18, "Chassis3"},
    {19, "MassDrive1Mt"},
    {20, "AdvancedFireControl"},
    {21, "MissileWeapons"},
    {22, "ConstructionTech"},
    {23, "HeavyGuns"},
    {24, "ProximityDetector"},
    {25, "SensorsArrayTech"},
    {26, "GravityWellGeneratorTech"},
    {27, "CloakGeneratorTech"},
    {28, "RepairTech"},
    {29, "SalvageTech"},
    {30, "NumTechnologies"},
    {0, nullptr},
};

const char* rmTechName(int32_t technology)
{
    return technology >= 0 && technology < RM_TECHNOLOGIES ? typeTableName(rmTechTable, uint16_t(technology))
                                                           : nullptr;
}

int32_t rmTechFromName(const char* name)
{
    const int value = typeTableValue(rmTechTable, name);
    return value >= 0 && value < RM_TECHNOLOGIES ? value : -1;
}

// Longest word of a dependency line; a longer one names nothing.
static constexpr size_t RM_WORD_CAPACITY = 64;

static bool rmIsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The next word of text at *at into word (empty at the end); a word longer
// than 63 characters comes back as "" with *tooLong set.
static void rmNextWord(const char** at, char* word, bool* tooLong)
{
    const char* p = *at;
    while (rmIsBlank(*p)) {
        ++p;
    }
    size_t length = 0;
    *tooLong = false;
    while (*p != '\0' && !rmIsBlank(*p)) {
        if (length + 1 < RM_WORD_CAPACITY) {
            word[length++] = *p;
        } else {
            *tooLong = true;
        }
        ++p;
    }
    word[length] = '\0';
    if (*tooLong) {
        word[0] = '\0';
    }
    *at = p;
}

// Reads "<first word> <identifiers>": the first word into first, the mask of
// the identifiers into *mask; false when the line sets nothing.
static bool rmDependLineRead(char* value, char* first, uint32_t* mask)
{
    const char* at = value;
    bool tooLong;
    rmNextWord(&at, first, &tooLong);
    while (rmIsBlank(*at)) {
        ++at;
    }
    if (*at == '\0' || tooLong || first[0] == '\0') {
        return false;
    }
    char* rest = value + (at - value);
    for (char* c = rest; *c != '\0'; ++c) {
        if (*c == ',') {
            *c = ' ';
        }
    }
    *mask = 0;
    const char* word = rest;
    char name[RM_WORD_CAPACITY];
    for (;;) {
        rmNextWord(&word, name, &tooLong);
        if (name[0] == '\0' && !tooLong) {
            break;
        }
        const int32_t technology = rmTechFromName(name);
        *mask |= technology >= 0 ? 1u << technology : RM_FORBIDDEN;
    }
    return true;
}

void rmShipDependRead(const char*, char* value, void* destination, size_t size)
{
    char first[RM_WORD_CAPACITY];
    uint32_t mask;
    if (size < sizeof(int32_t) * RM_TABLE_ENTRIES || !rmDependLineRead(value, first, &mask)) {
        return;
    }
    const int shipType = typeShipTypeFromName(first);
    if (shipType >= 0 && shipType < RM_SHIP_ENTRIES) {
        static_cast<int32_t*>(destination)[shipType] = int32_t(mask);
    }
}

void rmTechDependRead(const char*, char* value, void* destination, size_t size)
{
    char first[RM_WORD_CAPACITY];
    uint32_t mask;
    if (size < sizeof(int32_t) * RM_TABLE_ENTRIES || !rmDependLineRead(value, first, &mask)) {
        return;
    }
    const int32_t technology = rmTechFromName(first);
    if (technology >= 0) {
        static_cast<int32_t*>(destination)[RM_PREREQ_AT + technology] = int32_t(mask);
    }
}

static const char* const rmTablePrefixes[RM_TABLES] = {"SPR1", "SPR2", "MPR1", "MPR2", "MPCR1", "MPCR2"};
static constexpr int32_t RM_KEYS_PER_TABLE = 2 + RM_TECHNOLOGIES;
static constexpr size_t RM_KEY_CAPACITY = 40;

// Per program: the script's keys and rows, built on first use.
static char rmKeys[RM_TABLES * RM_KEYS_PER_TABLE][RM_KEY_CAPACITY];
static TweakEntry rmTweakTable[RM_TABLES * RM_KEYS_PER_TABLE + 1];

static void rmTweakTableBuild()
{
    int32_t row = 0;
    for (int32_t table = 0; table < RM_TABLES; ++table) {
        int32_t* entries = rmDepTables[table];
        const size_t tableBytes = sizeof rmDepTables[table];
        std::snprintf(rmKeys[row], RM_KEY_CAPACITY, "%sShipDepend", rmTablePrefixes[table]);
        rmTweakTable[row] = {rmKeys[row], rmShipDependRead, entries, tableBytes};
        ++row;
        std::snprintf(rmKeys[row], RM_KEY_CAPACITY, "%sTechDepend", rmTablePrefixes[table]);
        rmTweakTable[row] = {rmKeys[row], rmTechDependRead, entries, tableBytes};
        ++row;
        for (int32_t t = 0; t < RM_TECHNOLOGIES; ++t) {
            std::snprintf(rmKeys[row], RM_KEY_CAPACITY, "%s%s", rmTablePrefixes[table], rmTechName(t));
            rmTweakTable[row] = {rmKeys[row], tweakReadInt, &entries[RM_TIME_AT + t], sizeof entries[0]};
            ++row;
        }
    }
    rmTweakTable[row] = {nullptr, nullptr, nullptr, 0};
}

void rmDependenciesLoad()
{
    if (rmTweakTable[0].key == nullptr) {
        rmTweakTableBuild();
    }
    tweakFileLoad("", "ResearchDepend.script", rmTweakTable);
    for (int32_t table = 0; table < RM_TABLES; ++table) {
        rmTechListBuild(table + 1, rmDepTables[table]);
    }
}

void rmDependenciesReset()
{
    for (int32_t* entries : rmDepTables) {
        for (int32_t e = 0; e < RM_TABLE_ENTRIES; ++e) {
            if (e < RM_SHIP_ENTRIES || (e >= RM_PREREQ_AT && e < RM_TIME_AT)) {
                entries[e] = 0;
            }
        }
    }
    rmDependenciesLoad();
}
