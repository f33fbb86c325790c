// The counted sections of statics files: guns, nav lights, dock points, dock
// overrides and salvage points.  Each table is one zeroed heap block: its
// header, then its entries.
#include "universe/shipsections.h"

#include <cstdio>
#include <cstring>

#include "core/mem.h"
#include "core/tweak.h"
#include "orders/tactics.h"
#include "render/tr.h"
#include "universe/mex.h"
#include "universe/shipstatics.h"
#include "universe/type.h"
#include "universe/univ.h"

// A zeroed block of a table header followed by count entries; entries gets
// their address.
template <typename Table, typename Entry>
static Table* sectionTableNew(int32_t count, Entry*& (*entries)(Table*))
{
    // Header and entries share one allocation, so a single memRelease of the table pointer frees
    // both. With a 16-byte header and 40-byte entries, a count of 3 would ask for 16 + 3 * 40 =
    // 136 bytes. Callers pass a count from sectionCount, which is at least 1 and at most
    // STATICS_SECTION_MAX.
    size_t bytes = sizeof(Table) + sizeof(Entry) * size_t(count);
    auto* block = static_cast<uint8_t*>(memAlloc(bytes, 0));
    std::memset(block, 0, bytes);
    auto* table = reinterpret_cast<Table*>(block);
    // The accessor returns a reference to the table's own entry pointer, so this assignment stores
    // the address just behind the header inside the table itself.
    entries(table) = reinterpret_cast<Entry*>(block + sizeof(Table));
    return table;
}

// These accessors let the shared templates reach the entry pointer, which has a different member
// name in each table type. They return references because sectionTableNew assigns through them,
// while countedSectionLine reads through them.
static GunStatics*& gunEntries(GunStaticsSet* t) { return t->gunStatics; }
static NavLightStatic*& navEntries(NavLightStaticTable* t) { return t->navlightstatics; }
static DockStaticPoint*& dockEntries(DockStaticTable* t) { return t->dockstaticpoints; }
static DockOverride*& overrideEntries(DockOverrideTable* t) { return t->dockOverrides; }
static SalvageStaticPoint*& salvageEntries(SalvageStaticTable* t) { return t->salvageStaticPoints; }

// Reads a section's count; 0 for no table (a count below 1), -1 after refusing.
static int32_t sectionCount(const char* key, const char* value)
{
    // Read wide, so that a count beyond 32 bits is too large, not wrapped.
    long long count;
    // Only the leading number has to scan, so "12 guns" reads as 12. Text with no number in front
    // refuses the file.
    if (std::sscanf(value, "%lld", &count) != 1) {
        univStaticsRefuse("%s \"%.20s\" is not a number", key, value);
        return -1;
    }
    if (count > STATICS_SECTION_MAX) {
        // strspn steps over leading blanks so that the twenty characters quoted in the message go
        // to the number itself.
        univStaticsRefuse("%s %.20s is more than %d", key, value + std::strspn(value, " \t"),
                          int(STATICS_SECTION_MAX));
        return -1;
    }
    // Zero and negative counts both become 0, which callers treat as "no table" without refusing.
    // The cast cannot lose digits, because the upper bound was tested above.
    return count < 1 ? 0 : int32_t(count);
}

// A kind name looked up in its type table; refuses the file for an unknown one.
static bool sectionKind(int (*lookup)(const char*), const char* name, const char* what, int32_t* out)
{
    // The lookup reports an unknown name with a negative value. On that path out keeps its earlier
    // content and the file is refused.
    int value = lookup(name);
    if (value < 0) {
        univStaticsRefuse("unknown %s \"%.40s\"", what, name);
        return false;
    }
    *out = value;
    return true;
}

// ---- entry lines -----------------------------------------------------------

// "name type lit dark delay size lodLimit texture"
static bool tweakStaticsNavLight(char* value, NavLightStatic* light)
{
    char* w[8];
    float reals[4];
    // The word count is tested first, so the conversions behind it only look at words that were
    // found. minLOD goes straight into the entry, while the reals wait in a local array until the
    // name and type have passed too.
    if (univStaticsWords(value, w, 8) != 8 || !univStaticsReal(w[2], &reals[0]) ||
        !univStaticsReal(w[3], &reals[1]) || !univStaticsReal(w[4], &reals[2]) ||
        !univStaticsReal(w[5], &reals[3]) || !univStaticsInt(w[6], &light->minLOD)) {
        univStaticsRefuse("NavLight line does not hold name, type, four reals, a detail limit and a texture");
        return false;
    }
    if (!univStaticsNameCopy(light->name, sizeof light->name, w[0], "NavLight") ||
        !sectionKind(typeNavLightFromName, w[1], "nav light type", &light->lightType)) {
        return false;
    }
    light->lightOnTime = reals[0];
    light->lightOffTime = reals[1];
    light->startDelay = reals[2];
    light->size = reals[3];
    // The texture is registered last, so a line refused for its name or type registers nothing.
    // The literal word "NULL" stands for no texture and is stored as -1.
    light->texture = std::strcmp(w[7], "NULL") == 0 ? -1 : trRegisterName(w[7], nullptr, nullptr);
    return true;
}

// "name kind p0 p1 p2 heading up"
static bool tweakStaticsDockPoint(char* value, DockStaticPoint* dock)
{
    char* w[7];
    // Parameters and axis codes are written into the entry while the line is still being checked.
    // A line that fails halfway leaves a partly filled entry, but it also refuses the file, and
    // univShipStaticsLoad then releases the whole record.
    if (univStaticsWords(value, w, 7) != 7 || !univStaticsReal(w[2], &dock->parameters[0]) ||
        !univStaticsReal(w[3], &dock->parameters[1]) || !univStaticsReal(w[4], &dock->parameters[2]) ||
        !univStaticsInt(w[5], &dock->headingdirection) || !univStaticsInt(w[6], &dock->updirection)) {
        univStaticsRefuse("DockPoint line does not hold name, kind, three reals and two axis codes");
        return false;
    }
    return univStaticsNameCopy(dock->name, sizeof dock->name, w[0], "DockPoint") &&
           sectionKind(typeDockPointFromName, w[1], "dock point kind", &dock->type);
}

// "race shipType docking heading up launching x y z [dockPointName]"
static bool tweakStaticsDockOveride(char* value, DockOverride* override)
{
    char* w[10];
    int words = univStaticsWords(value, w, 10);
    int32_t codes[4];
    float offset[3];
    // The dock point name is optional: nine words end with the offset and ten add the name. Both
    // loops below test this flag first, so they do nothing for any other word count.
    bool scanned = words == 9 || words == 10;
    for (int i = 0; scanned && i < 4; ++i) {
        // The codes are stored as 16-bit fields, so the range is checked while they are still 32
        // bits wide. A code of 40000 refuses the line here, where the later cast would turn it
        // into -25536.
        scanned = univStaticsInt(w[2 + i], &codes[i]) && codes[i] >= INT16_MIN && codes[i] <= INT16_MAX;
    }
    for (int i = 0; scanned && i < 3; ++i) {
        scanned = univStaticsReal(w[6 + i], &offset[i]);
    }
    if (!scanned) {
        univStaticsRefuse("DockOveride line does not hold race, ship type, four codes, an offset and a name");
        return false;
    }
    // Race and ship type are looked up by name and stored as numbers. An unknown name refuses the
    // file with its own message from sectionKind.
    if (!sectionKind(typeRaceFromName, w[0], "race", &override->race) ||
        !sectionKind(typeShipTypeFromName, w[1], "ship type", &override->shipType)) {
        return false;
    }
    override->useNewOrientation = int16_t(codes[0]);
    override->heading = int16_t(codes[1]);
    override->up = int16_t(codes[2]);
    override->useNewOffsetOnLaunch = int16_t(codes[3]);
    // The file's axes are reordered and its first one is negated: an offset written as "1 2 3" is
    // stored as (2, 3, -1).
    override->offset = Vector3{offset[1], offset[2], -offset[0]};
    // This flag tells an override without a name from one whose name field is merely zeroed. The
    // name is copied only for a ten-word line, since w[9] is not filled otherwise.
    override->hasDockPointName = words == 10 ? 1 : 0;
    return words != 10 ||
           univStaticsNameCopy(override->dockPointName, sizeof override->dockPointName, w[9], "DockOveride");
}

// "name kind"
static bool tweakStaticsSalvagePoint(char* value, SalvageStaticPoint* point)
{
    char* w[2];
    if (univStaticsWords(value, w, 2) != 2) {
        univStaticsRefuse("SalvagePoint line does not hold a name and a kind");
        return false;
    }
    // The name is copied before the kind is looked up, so a line with both wrong is reported for
    // its name.
    return univStaticsNameCopy(point->name, sizeof point->name, w[0], "SalvagePoint") &&
           sectionKind(typeAttachPointFromName, w[1], "salvage point kind", &point->type);
}

// ---- counted sections ------------------------------------------------------

// A section of one count key and entry lines of one key.
template <typename Table, typename Entry>
struct CountedSection {
    // The first five members describe the section and are given by the caller. The last two are
    // the scan's progress and are left out of the initialisers, so they start as null and 0.
    const char* countKey;
    const char* entryKey;
    Entry*& (*entries)(Table*);
    // A pointer to the count member of Table, which lets one template set and read a count that is
    // named differently in each table type.
    int32_t Table::*count;
    bool (*parse)(char* value, Entry* entry);
    // Null until the count line has been accepted, which makes it the marker for the phase the
    // scan is in as well as the result.
    Table* table;
    // The number of entry lines stored so far, and so the index the next one goes to.
    int32_t read;
};

// Called for the lines of the file with the section as state; returning true asks for the next
// line and false ends the scan. The count key has to come before the entries, because entry lines
// seen while there is no table are passed over.
template <typename Table, typename Entry>
static bool countedSectionLine(char* key, char* value, void* state)
{
    auto* s = static_cast<CountedSection<Table, Entry>*>(state);
    if (!s->table) {
        if (std::strcmp(key, s->countKey) != 0) {
            return true;
        }
        int32_t count = sectionCount(s->countKey, value);
        // A refused count (-1) and a count that means no table (0) both stop here with the table
        // still null. Only the first has marked the file as refused.
        if (count <= 0) {
            return false;
        }
        s->table = sectionTableNew<Table, Entry>(count, s->entries);
        // The arrow binds tighter than ->*, so this reads as s->table->*(s->count): the count
        // member of the new table.
        s->table->*s->count = count;
        return true;
    }
    if (std::strcmp(key, s->entryKey) == 0) {
        if (!s->parse(value, &s->entries(s->table)[s->read])) {
            return false;
        }
        ++s->read;
    }
    // Ends the scan once the table is full. With a count of 3 the third entry raises read to 3, 3
    // < 3 is false, and a fourth entry line is never looked at, so the index stays inside the
    // block.
    return s->read < s->table->*s->count;
}

// The section is taken by value, and this private copy serves as the scan's state. The table is
// returned even if the scan ended in a refusal, so that the caller can store it in the record and
// have it released with the rest.
template <typename Table, typename Entry>
static Table* countedSectionRead(const char* directory, const char* fileName, CountedSection<Table, Entry> section)
{
    univStaticsScan(directory, fileName, countedSectionLine<Table, Entry>, &section);
    return section.table;
}

// The caller owns the table. In this program's ship records it is stored in navlightStaticInfo and
// released with navLightStaticsFree, not with a plain memRelease.
NavLightStaticTable* tweakStaticsNavLightCount(const char* directory, const char* fileName)
{
    return countedSectionRead<NavLightStaticTable, NavLightStatic>(
        directory, fileName,
        {"NUMBER_OF_NAV_LIGHTS", "NavLight", navEntries, &NavLightStaticTable::numNAVLights, tweakStaticsNavLight});
}

static DockStaticTable* tweakStaticsDockPointCount(const char* directory, const char* fileName)
{
    return countedSectionRead<DockStaticTable, DockStaticPoint>(
        directory, fileName,
        {"NUMBER_OF_DOCK_POINTS", "DockPoint", dockEntries, &DockStaticTable::numDockPoints, tweakStaticsDockPoint});
}

// The key texts are spelled "OVERIDES" and "DockOveride" because they are matched exactly with
// strcmp. Changing the spelling here would make the reader skip the section in files that use it.
static DockOverrideTable* tweakStaticsDockOverideCount(const char* directory, const char* fileName)
{
    return countedSectionRead<DockOverrideTable, DockOverride>(
        directory, fileName,
        {"NUMBER_OF_DOCK_OVERIDES", "DockOveride", overrideEntries, &DockOverrideTable::numDockOverrides,
         tweakStaticsDockOveride});
}

// ---- salvage section -------------------------------------------------------

struct SalvageSection {
    // Null until step 0 has accepted a count. Later steps use it without a test, since the step
    // only advances past 0 once the table exists.
    SalvageStaticTable* table;
    int step; // 0 count, 1-4 the need keys in turn, 5 points
    int32_t read;
};

// Works as a sequence in which only the key of the current step is recognised. The keys must
// therefore stand in the order of the steps array: a "SalvagePoint" line that comes before
// "WILL_FIT_CARRIER" is skipped.
static bool salvageSectionLine(char* key, char* value, void* state)
{
    auto* s = static_cast<SalvageSection*>(state);
    static const char* const steps[] = {"NUMBER_OF_SALVAGE_POINTS", "NUM_NEEDED_FOR_SALVAGE", "NEED_BIGR1",
                                        "NEED_BIGR2", "WILL_FIT_CARRIER", "SalvagePoint"};
    if (std::strcmp(key, steps[s->step]) != 0) {
        return true;
    }
    switch (s->step) {
    case 0: {
        int32_t count = sectionCount(key, value);
        // As in countedSectionLine, both a refusal and an absent table end the scan with nothing
        // allocated.
        if (count <= 0) {
            return false;
        }
        s->table = sectionTableNew<SalvageStaticTable, SalvageStaticPoint>(count, salvageEntries);
        s->table->numSalvagePoints = count;
        break;
    }
    case 1:
        if (std::sscanf(value, "%d", &s->table->numNeededForSalvage) != 1) {
            univStaticsRefuse("NUM_NEEDED_FOR_SALVAGE \"%.20s\" is not a number", value);
            return false;
        }
        break;
    case 2:
        s->table->needBigR1 = tweakTextIsTrue(value);
        break;
    case 3:
        s->table->needBigR2 = tweakTextIsTrue(value);
        break;
    case 4:
        s->table->willFitCarrier = tweakTextIsTrue(value);
        break;
    default:
        if (!tweakStaticsSalvagePoint(value, &s->table->salvageStaticPoints[s->read])) {
            return false;
        }
        // The step stays at 5 while points are read, so this case returns before the increment
        // below. The scan ends when read reaches the declared number of points.
        return ++s->read < s->table->numSalvagePoints;
    }
    ++s->step;
    return true;
}

// The salvage section of a statics file: null when it has no points.
static SalvageStaticTable* tweakStaticsSalvageNeeds(const char* directory, const char* fileName)
{
    SalvageSection section = {};
    univStaticsScan(directory, fileName, salvageSectionLine, &section);
    return section.table;
}

// Runs in the middle of the pass over the ship's keyword table and starts a scan of its own. It
// ignores its directory and value arguments and takes both names from univStaticsLoading, so
// univStaticsLoadingBegin must have run before the keyword table is read.
void tweakStaticsSalvagePointCount(const char*, char*, void* destination, size_t)
{
    auto* field = static_cast<SalvageStaticTable**>(destination);
    // If the key appears twice in a file, the table of the first appearance is released here
    // before the section is read again.
    memRelease(*field);
    *field = tweakStaticsSalvageNeeds(univStaticsLoading.directory, univStaticsLoading.fileName);
    if (*field) {
        mexSalvagePointsFill(*field, univStaticsLoading.record->pMexData);
    }
}

// ---- guns ------------------------------------------------------------------

static GunStatics gunTemplate;


// The rows describe fields of GunStatics by their offset in gunTemplate. gunSectionLine adds that
// offset to the gun being filled, so the template serves only for layout and types. The
// per-tactics damages are not listed because gunClose computes them.
static const TweakStructEntry gunKeys[] = {
    TWEAK_FIELD(gunTemplate, Type, tweakReadGunType),
    TWEAK_FIELD(gunTemplate, SoundType, tweakReadGunSoundType),
    TWEAK_FIELD(gunTemplate, BulletType, tweakReadBulletType),
    TWEAK_FIELD(gunTemplate, MinAngle, tweakReadCosDeg),
    TWEAK_FIELD(gunTemplate, MaxAngle, tweakReadCosDeg),
    TWEAK_FIELD(gunTemplate, minturnangle, tweakReadDegToRad),
    TWEAK_FIELD(gunTemplate, maxturnangle, tweakReadDegToRad),
    TWEAK_FIELD(gunTemplate, mindeclination, tweakReadDegToRad),
    TWEAK_FIELD(gunTemplate, maxdeclination, tweakReadDegToRad),
    TWEAK_FIELD(gunTemplate, maxanglespeed, tweakReadDegToRad),
    TWEAK_FIELD(gunTemplate, maxdeclinationspeed, tweakReadDegToRad),
    TWEAK_FIELD(gunTemplate, angletracking, tweakReadReal),
    TWEAK_FIELD(gunTemplate, declinationtracking, tweakReadReal),
    TWEAK_FIELD(gunTemplate, MaxMissiles, tweakReadInt),
    TWEAK_FIELD(gunTemplate, TriggerHappy, tweakReadCosDeg),
    TWEAK_FIELD(gunTemplate, DamageLo, tweakReadReal),
    TWEAK_FIELD(gunTemplate, DamageHi, tweakReadReal),
    TWEAK_FIELD(gunTemplate, BulletLength, tweakReadReal),
    TWEAK_FIELD(gunTemplate, BulletLifeTime, tweakReadReal),
    TWEAK_FIELD(gunTemplate, BulletSpeed, tweakReadReal),
    TWEAK_FIELD(gunTemplate, BulletRange, tweakReadReal),
    TWEAK_FIELD(gunTemplate, BulletMass, tweakReadReal),
    TWEAK_FIELD(gunTemplate, FireTime, tweakReadReal),
    TWEAK_FIELD(gunTemplate, BurstFireTime, tweakReadReal),
    TWEAK_FIELD(gunTemplate, BurstWaitTime, tweakReadReal),
    TWEAK_FIELD(gunTemplate, BarrelLength, tweakReadReal),
    TWEAK_FIELD(gunTemplate, RecoilLength, tweakReadReal),
    TWEAK_FIELD(gunTemplate, OffsetX, tweakReadReal),
    TWEAK_FIELD(gunTemplate, OffsetY, tweakReadReal),
    TWEAK_FIELD(gunTemplate, OffsetZ, tweakReadReal),
    TWEAK_FIELD(gunTemplate, SlaveDriver, tweakReadInt),
    {nullptr, nullptr, 0, 0},
};


// The tactics bonus row of a ship class: fighters 0, corvettes 1, none -1.
static int gunBonusRow(int32_t shipClass)
{
    // Callers must test for a negative row before indexing the bonus tables; they use it to leave
    // damages, ranges and speeds unscaled.
    return shipClass == CLASS_Fighter ? Tactics_Fighter : shipClass == CLASS_Corvette ? Tactics_Corvette : -1;
}

// The state of one scan over the gun section. It carries the ship record as well, because the new
// set is stored there at once and the ship class picks the bonus row.
struct GunSection {
    ShipStatics* statics;
    GunStaticsSet* set;
    GunStatics* gun;
    int state; // 0 count, 1 awaiting "GUN", 2 awaiting "{", 3 inside the braces
};

// A gun's closing brace: its kinds are checked and its damages per tactics set.
static bool gunClose(GunSection* s)
{
    GunStatics* gun = s->gun;
    // The checks wait for the closing brace because the keys inside a gun may come in any order.
    // SoundType is accepted from 0 to 17, and the other two between their first and last named
    // kinds.
    if (gun->Type < GUN_Fixed || gun->Type > GUN_MineLauncher || gun->SoundType < 0 || gun->SoundType > 17 ||
        gun->BulletType < BULLET_Projectile || gun->BulletType > BULLET_Beam) {
        univStaticsRefuse("gun %d has an unknown Type, SoundType or BulletType", int(gun - s->set->gunStatics));
        return false;
    }
    // The ship class comes from the keyword table, which univShipStaticsLoad reads before the
    // sections. Reading guns earlier would pick the bonus row from an unset class.
    int row = gunBonusRow(s->statics->shipclass);
    for (int t = 0; t < TACTICS_COUNT; ++t) {
        float bonus = row < 0 ? 1.0f : DamageBonus[row][t];
        // DamageLo and DamageHi keep the file's values and the arrays hold the scaled ones. A
        // DamageLo of 10 with a bonus of 1.2 gives 12 for that tactic; without a bonus row it
        // stays 10.
        gun->damageLo[t] = row < 0 ? gun->DamageLo : gun->DamageLo * bonus;
        gun->damageHi[t] = row < 0 ? gun->DamageHi : gun->DamageHi * bonus;
    }
    return true;
}

// A small state machine over the lines. Unlike the other sections it does not stop after a number
// of entries: after a closing brace it waits for the next "GUN" until the file ends, so guns may
// be listed in any order.
static bool gunSectionLine(char* key, char* value, void* state)
{
    auto* s = static_cast<GunSection*>(state);
    switch (s->state) {
    case 0:
        if (std::strcmp(key, "NUMBER_OF_GUNS") == 0) {
            int32_t count = sectionCount(key, value);
            if (count <= 0) {
                return false;
            }
            s->set = sectionTableNew<GunStaticsSet, GunStatics>(count, gunEntries);
            s->set->numGuns = count;
            // The set is attached to the record immediately, so that a refusal further down still
            // leaves it where univShipStaticsFree will find and release it.
            s->statics->gunStaticInfo = s->set;
            s->state = 1;
        }
        return true;
    case 1:
        if (std::strcmp(key, "GUN") == 0) {
            int32_t index;
            // With four guns, indices 0 to 3 are accepted and 4 refuses the file. This check keeps
            // the pointer below inside the allocated block.
            if (!univStaticsInt(value, &index) || index < 0 || index >= s->set->numGuns) {
                univStaticsRefuse("GUN \"%.20s\" is not a gun index from 0 to %d", value, int(s->set->numGuns - 1));
                return false;
            }
            s->gun = &s->set->gunStatics[index];
            // The block is zeroed, so the default of -1 has to be set before the gun's keys are
            // read; a SlaveDriver key inside the braces then replaces it.
            s->gun->SlaveDriver = -1;
            s->state = 2;
        }
        return true;
    case 2:
        if (key[0] == '{') {
            s->state = 3;
        }
        return true;
    default:
        if (key[0] == '}') {
            s->state = 1;
            return gunClose(s);
        }
        // Keys that are not in the table are ignored. Because this runs only between braces, a key
        // of the same name elsewhere in the file does not touch a gun.
        if (const TweakStructEntry* row = tweakStructTableFind(gunKeys, key)) {
            row->parser(univStaticsLoading.directory, value, reinterpret_cast<char*>(s->gun) + row->offset,
                        row->size);
        }
        return true;
    }
}

// The bullet ranges per tactics from the guns, and the guns' defaults.
static void gunRanges(ShipStatics* statics)
{
    GunStaticsSet* set = statics->gunStaticInfo;
    int row = gunBonusRow(statics->shipclass);
    for (int t = 0; t < TACTICS_COUNT; ++t) {
        float rangeBonus = row < 0 ? 1.0f : BulletRangeBonus[row][t];
        float speedBonus = row < 0 ? 1.0f : BulletSpeedBonus[row][t];
        // Reading gun 0 without a test relies on a set never being created with a count below 1.
        // Both extremes start from it and the loop then widens them.
        float longest = set->gunStatics[0].BulletRange * rangeBonus;
        float shortest = longest;
        for (int32_t i = 0; i < set->numGuns; ++i) {
            GunStatics* gun = &set->gunStatics[i];
            // The per-gun defaults are filled once, during the first tactic, so a derived lifetime
            // uses that tactic's range and speed bonuses. With both bonuses at 1, a range of 3000
            // and a speed of 1000 give a lifetime of 3.
            if (t == 0) {
                if (gun->angletracking == 0.0f) {
                    gun->angletracking = 1.0f;
                }
                if (gun->declinationtracking == 0.0f) {
                    gun->declinationtracking = 1.0f;
                }
                // A gun without a speed keeps a lifetime of 0 rather than an infinite one.
                float speed = gun->BulletSpeed * speedBonus;
                if (gun->BulletLifeTime == 0.0f && speed != 0.0f) {
                    gun->BulletLifeTime = (gun->BulletRange * rangeBonus) / speed;
                }
            }
            float range = gun->BulletRange * rangeBonus;
            longest = range > longest ? range : longest;
            shortest = range < shortest ? range : shortest;
        }
        // Replaces ranges that the keyword table may have read from the file, so for a ship with
        // guns the guns decide. Ranges of 2000 and 3000 without a bonus give a longest of 3000, a
        // shortest of 2000 and a square of 9000000.
        statics->bulletRange[t] = longest;
        statics->minBulletRange[t] = shortest;
        statics->bulletRangeSquared[t] = longest * longest;
    }
}

static void tweakStaticsGuns(ShipStatics* statics, const char* directory, const char* fileName)
{
    GunSection section = {statics, nullptr, nullptr, 0};
    univStaticsScan(directory, fileName, gunSectionLine, &section);
    // A refused file may have left the set half read, so no ranges are worked out from it.
    if (univStaticsLoading.refused) {
        return;
    }
    if (statics->gunStaticInfo) {
        gunRanges(statics);
    } else if (statics->shiptype == ResourceCollector) {
        // A collector without guns still gets a range, namely the distance at which it harvests,
        // and this takes the place of any range given in its file.
        for (int t = 0; t < TACTICS_COUNT; ++t) {
            statics->bulletRange[t] = ASTEROID_HARVEST_RANGE;
            statics->bulletRangeSquared[t] = ASTEROID_HARVEST_RANGE * ASTEROID_HARVEST_RANGE;
        }
    }
}

// ---- the whole pass --------------------------------------------------------

void univShipSectionsRead(ShipStatics* statics, const char* directory, const char* fileName)
{
    const MexData* mex = statics->pMexData;
    statics->dockStaticInfo = tweakStaticsDockPointCount(directory, fileName);
    // Once a section has refused the file, the remaining ones are not scanned. The tables stored
    // so far stay in the record for the caller to release.
    if (!univStaticsLoading.refused) {
        statics->dockOverideInfo = tweakStaticsDockOverideCount(directory, fileName);
    }
    if (statics->dockStaticInfo) {
        mexDockPointsFill(statics->dockStaticInfo, mex);
    }
    if (statics->shiptype == ResourceCollector) {
        statics->resNozzleStatic = mexResNozzleGet(mex);
    }
    // This flag and the ship type must already be set when the sections are read: the flag comes
    // from the keyword table and the type from the start of the load.
    if (statics->repairBeamCapable) {
        statics->repairNozzleStatic = mexRepairNozzleGet(mex);
    }
    if (statics->shiptype == SalCapCorvette) {
        statics->salvageNozzleStatic = mexBeamNozzleGet(mex);
    }
    if (!univStaticsLoading.refused) {
        statics->navlightStaticInfo = tweakStaticsNavLightCount(directory, fileName);
    }
    if (statics->navlightStaticInfo) {
        mexNavLightsFill(statics->navlightStaticInfo, mex);
    }
    if (!univStaticsLoading.refused) {
        tweakStaticsGuns(statics, directory, fileName);
    }
    if (GunStaticsSet* guns = statics->gunStaticInfo) {
        for (int32_t i = 0; i < guns->numGuns; ++i) {
            // A gun's index is its place in the array, whatever order the "GUN" blocks had in the
            // file.
            guns->gunStatics[i].index = i;
        }
        mexGunsFill(guns, mex);
    }
    // This also covers ships without guns whose ranges came from the keyword table, which sets no
    // squares. A range of 2500 gives 6250000. For a ship with guns it repeats the result of
    // gunRanges.
    if (statics->bulletRange[0] != 0.0f) {
        for (int t = 0; t < TACTICS_COUNT; ++t) {
            statics->bulletRangeSquared[t] = statics->bulletRange[t] * statics->bulletRange[t];
        }
    }
}
