// The effect event tables and their scripts.
//
// The scripts are tweak scripts.  An event key's value is split into tokens
// at commas, blanks and tabs; a file token names an effect file under
// "ETG\", compiled once however many lines name it; where a key allows it,
// the exact word "NULL" empties the slot (its list is released) instead.
// A line naming a race, class, gun sound, derelict type or special event the
// type tables do not hold is refused with a warning, as is a line with too
// few tokens.
#include "effects/etg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "core/calllog.h"
#include "core/debug.h"
#include "core/mem.h"
#include "core/tweak.h"
#include "core/tweakfiles.h"
#include "effects/etgcompile.h"
#include "effects/etgrun.h"
#include "render/mesh.h"
#include "ui/hr.h"
#include "universe/type.h"

// Holds the tables that map game events to lists of compiled effects, and fills them from scripts.
// etgEventTablesLoad sets defaults and reads the scripts; each key's reader splits its line, turns
// names into table indices and passes the file token to slotFile, which compiles the file and
// appends the definition. Lists own only their pointer arrays, while the definitions are held in
// the registry and may be shared by several lists. For that reason etgReloadChangedEffects renews
// definitions in place, so the pointers in the lists stay valid.
EtgEventList* etgDeathEvents[ETG_RACES][ETG_SHIP_CLASSES][ETG_DEATH_CAUSES] = {};
EtgEventList* etgDerelictDeathEvents[ETG_DERELICT_TYPES][ETG_DEATH_CAUSES] = {};
EtgEventList* etgGunEvents[ETG_RACES][ETG_GUN_SOUND_TYPES][ETG_GUN_SLOTS] = {};
// Red is in the lowest byte, then green and blue, with alpha in the highest.
uint32_t etgBulletColors[ETG_RACES][ETG_GUN_SOUND_TYPES] = {};
// The second index is 0 for the asteroid effect and 1 for the gaseous one.
EtgEventList* etgHarvestEffects[ETG_RACES][2] = {};
EtgEventList* etgTractorBeamEffects[ETG_RACES] = {};
EtgEventList* etgSpecialPurposeEffects[ETG_SPECIAL_EFFECT_COUNT] = {};
EtgEventList* etgDamageEvents[ETG_SHIP_CLASSES][ETG_DAMAGE_LEVELS] = {};
EtgEventList* etgHyperspaceEvent = nullptr;
int32_t etgBigBoomFactors[ETG_RACES][ETG_SHIP_CLASSES] = {};
int32_t etgDerelictBigBoomFactors[ETG_DERELICT_TYPES] = {};
// Holds the script's NumberEffects value only while the scripts are being read; -1 otherwise.
int32_t etgNumberEffects = -1;
int32_t etgEventTablesLoaded = 0;
// Lowest density that etgEffectDensitySet accepts; a script line may replace it.
int32_t etgHistoryScalarMin = 64;
float etgSoftwareScalarDamage = 0.707f;
float etgSoftwareScalarHit = 0.707f;
float etgSoftwareScalarFire = 0.866f;

namespace {

constexpr const char* EFFECTS_FOLDER = "ETG\\";
constexpr int32_t TOKENS_MAX = 8;
constexpr size_t TOKEN_CAPACITY = 256;

struct Tokens {
    char token[TOKENS_MAX][TOKEN_CAPACITY];
    int32_t count;
};

// Runs of separators count as one, so "a,, b" gives two tokens and there are no empty ones.
// Anything after the eighth token is dropped.
void tokenize(const char* value, Tokens* tokens)
{
    tokens->count = 0;
    const char* p = value;
    while (tokens->count < TOKENS_MAX) {
        p += std::strspn(p, ", \t");
        if (*p == '\0') {
            return;
        }
        const size_t length = std::strcspn(p, ", \t");
        // A token over 255 characters is cut, but p still moves on by the full length, so the rest
        // does not turn into another token.
        std::snprintf(tokens->token[tokens->count], TOKEN_CAPACITY, "%.*s", static_cast<int>(length), p);
        ++tokens->count;
        p += length;
    }
}

void refuse(const char* key, const char* value, const char* why)
{
    debugWarningPrintf(__FILE__, __LINE__, "%s %s: %s; the line is ignored", key, value, why);
}

// Enough tokens, else a warning.
bool tokensAtLeast(const Tokens& t, int32_t count, const char* key, const char* value)
{
    if (t.count >= count) {
        return true;
    }
    refuse(key, value, "too few values");
    return false;
}

// A name of a type table as an index below limit, else a warning.
bool indexOf(int (*lookup)(const char*), const char* name, int32_t limit, const char* key, const char* value,
             int32_t* index)
{
    const int found = lookup(name);
    // The limit matters as well as the sign: an index past the event table's size would write
    // outside it. On failure the caller's index is left untouched.
    if (found < 0 || found >= limit) {
        refuse(key, value, "a name the type tables do not hold");
        return false;
    }
    *index = found;
    return true;
}

// The word's position is the cause index in the death tables, so the order must stay. Unlike an
// unknown race or class, which only costs the line, an unknown word here ends the program.
int32_t deathCause(const char* word)
{
    static const char* const causes[ETG_DEATH_CAUSES] = {"damage", "projectile", "beam", "collision", "special"};
    for (int32_t i = 0; i < ETG_DEATH_CAUSES; ++i) {
        if (std::strcmp(word, causes[i]) == 0) {
            return i;
        }
    }
    debugFatalExitf(__FILE__, __LINE__, "Unrecognised explosion type '%s'", word);
}

// The order must agree with the level numbers used to index etgDamageEvents. An unknown word is
// fatal, as for death causes.
int32_t damageLevel(const char* word)
{
    static const char* const levels[ETG_DAMAGE_LEVELS] = {"light", "heavy", "dying"};
    for (int32_t i = 0; i < ETG_DAMAGE_LEVELS; ++i) {
        if (std::strcmp(word, levels[i]) == 0) {
            return i;
        }
    }
    debugFatalExitf(__FILE__, __LINE__, "Unrecognized damage type '%s'", word);
}

int32_t wholeNumber(const char* token)
{
    // A token without leading digits gives 0, and values beyond 32 bits are clamped: 3000000000
    // becomes 2147483647.
    return static_cast<int32_t>(std::clamp<long long>(std::strtoll(token, nullptr, 10), INT32_MIN, INT32_MAX));
}

EtgEffectDef* compileNamed(const char* name)
{
    char path[TOKEN_CAPACITY + 8];
    std::snprintf(path, sizeof path, "%s%s", EFFECTS_FOLDER, name);
    // etgReloadChangedEffects compiles with reload mode on, so ordinary compiles set it off
    // explicitly.
    etgCompileReloadModeSet(false);
    return etgCompileFile(path);
}

// Releases the list block only; the definitions it points to are left alone. The caller's pointer
// becomes null, so the next append starts a new list.
void listFree(EtgEventList*& list)
{
    if (list != nullptr) {
        memRelease(list);
        list = nullptr;
    }
}

// Builds a block one entry longer, copies the old pointers and then frees the old block. Entries
// keep the order of the script lines, which dmgPlayEffect relies on when it indexes the list by
// the ship's lod.
void listAppend(EtgEventList*& list, EtgEffectDef* definition)
{
    const int32_t count = list != nullptr ? list->count : 0;
    auto* grown = static_cast<EtgEventList*>(
        memAlloc(sizeof(EtgEventList) + sizeof(EtgEffectDef*) * static_cast<size_t>(count + 1), MEM_FROM_TOP));
    grown->count = count + 1;
    for (int32_t i = 0; i < count; ++i) {
        grown->effects[i] = list->effects[i];
    }
    grown->effects[count] = definition;
    listFree(list);
    list = grown;
}

// A file token for a slot: "NULL" empties it (when allowed), anything else
// appends its compiled definition.
void slotFile(EtgEventList*& slot, const char* token, bool nullAllowed)
{
    // Lets a later line discard the entries collected so far and begin again. The match is
    // case-sensitive, and where it is not allowed the word is compiled as a file name.
    if (nullAllowed && std::strcmp(token, "NULL") == 0) {
        listFree(slot);
        return;
    }
    // A file that yields no definition adds no entry, so the files after it take lower positions.
    if (EtgEffectDef* definition = compileNamed(token)) {
        listAppend(slot, definition);
    }
}

// The race and gun sound that begin a gun line.
bool raceAndGun(const Tokens& t, const char* key, const char* value, int32_t* race, int32_t* gun)
{
    // Three tokens are the minimum: race, gun sound and at least one value. The checks stop at the
    // first failure, so a bad line gives one warning.
    return tokensAtLeast(t, 3, key, value) && indexOf(typeRaceFromName, t.token[0], ETG_RACES, key, value, race) &&
           indexOf(typeGunSoundFromName, t.token[1], ETG_GUN_SOUND_TYPES, key, value, gun);
}

// Shared by the four gun keys, which differ only in the slot they fill.
void gunEvent(const char* key, const char* value, int32_t slot)
{
    Tokens t;
    tokenize(value, &t);
    int32_t race = 0;
    int32_t gun = 0;
    if (raceAndGun(t, key, value, &race, &gun)) {
        slotFile(etgGunEvents[race][gun][slot], t.token[2], true);
    }
}

void readLoadEffect(const char*, char* value, void*, size_t)
{
    Tokens t;
    tokenize(value, &t);
    if (tokensAtLeast(t, 1, "LoadEffect", value)) {
        // The result is not kept here: the line only has the file compiled ahead of its use by an
        // event.
        compileNamed(t.token[0]);
    }
}

void readSoftwareVersion(const char*, char* value, void*, size_t)
{
    Tokens t;
    tokenize(value, &t);
    if (!tokensAtLeast(t, 2, "SoftwareVersion", value)) {
        return;
    }
    EtgEffectDef* hardware = compileNamed(t.token[0]);
    EtgEffectDef* software = compileNamed(t.token[1]);
    // Both files must have compiled, and a definition is never made its own variant.
    if (hardware != nullptr && software != nullptr && hardware != software) {
        hardware->softwareVariant = software;
    }
}

void readDeathEvent(const char*, char* value, void*, size_t)
{
    const char* key = "setDeathEvent";
    Tokens t;
    tokenize(value, &t);
    // The first token decides the line's form: race, class, cause and file, or derelict type,
    // cause and file. A name known as a race is never tried as a derelict, and a name that is
    // neither is refused by the derelict branch.
    if (t.count > 0 && typeRaceFromName(t.token[0]) >= 0) {
        int32_t race = 0;
        int32_t shipClass = 0;
        if (tokensAtLeast(t, 4, key, value) && indexOf(typeRaceFromName, t.token[0], ETG_RACES, key, value, &race) &&
            indexOf(typeClassFromName, t.token[1], ETG_SHIP_CLASSES, key, value, &shipClass)) {
            // The cause word is looked up only after the names have passed, so a line refused for
            // its race or class does not reach the fatal exit.
            slotFile(etgDeathEvents[race][shipClass][deathCause(t.token[2])], t.token[3], true);
        }
        return;
    }
    int32_t derelict = 0;
    if (tokensAtLeast(t, 3, key, value) &&
        indexOf(typeDerelictFromName, t.token[0], ETG_DERELICT_TYPES, key, value, &derelict)) {
        slotFile(etgDerelictDeathEvents[derelict][deathCause(t.token[1])], t.token[2], true);
    }
}

void readFireEvent(const char*, char* value, void*, size_t)
{
    gunEvent("setFireEvent", value, ETG_GUN_FIRE);
}

void readHitEvent(const char*, char* value, void*, size_t)
{
    gunEvent("setHitEvent", value, ETG_GUN_HIT);
}

void readBulletDestroyEvent(const char*, char* value, void*, size_t)
{
    gunEvent("setBulletDestroyEvent", value, ETG_GUN_BULLET_DESTROY);
}

void readBulletEffect(const char*, char* value, void*, size_t)
{
    gunEvent("setBulletEffect", value, ETG_GUN_BULLET);
}

void readBigBoomFactor(const char*, char* value, void*, size_t)
{
    const char* key = "bigBoomFactor";
    Tokens t;
    tokenize(value, &t);
    // The same two forms as for death events, but ending in a number that replaces the default
    // factor: race, class and factor, or derelict type and factor.
    if (t.count > 0 && typeRaceFromName(t.token[0]) >= 0) {
        int32_t race = 0;
        int32_t shipClass = 0;
        if (tokensAtLeast(t, 3, key, value) && indexOf(typeRaceFromName, t.token[0], ETG_RACES, key, value, &race) &&
            indexOf(typeClassFromName, t.token[1], ETG_SHIP_CLASSES, key, value, &shipClass)) {
            etgBigBoomFactors[race][shipClass] = wholeNumber(t.token[2]);
        }
        return;
    }
    int32_t derelict = 0;
    if (tokensAtLeast(t, 2, key, value) &&
        indexOf(typeDerelictFromName, t.token[0], ETG_DERELICT_TYPES, key, value, &derelict)) {
        etgDerelictBigBoomFactors[derelict] = wholeNumber(t.token[1]);
    }
}

void readBulletColor(const char*, char* value, void*, size_t)
{
    Tokens t;
    tokenize(value, &t);
    int32_t race = 0;
    int32_t gun = 0;
    // raceAndGun asks for only three tokens, so the three colour channels need their own check.
    if (raceAndGun(t, "setBulletColor", value, &race, &gun) && tokensAtLeast(t, 5, "setBulletColor", value)) {
        // Keeps the low eight bits and does not clamp: 256 becomes 0 and -1 becomes 255.
        const auto channel = [&](int32_t i) { return static_cast<uint32_t>(wholeNumber(t.token[i])) & 0xFFu; };
        // Alpha is always full. The channels 255, 128, 0 pack to 0xFF0080FF.
        etgBulletColors[race][gun] = channel(2) | channel(3) << 8 | channel(4) << 16 | 0xFFu << 24;
    }
}

void readAsteroidEffect(const char*, char* value, void*, size_t)
{
    Tokens t;
    tokenize(value, &t);
    int32_t race = 0;
    if (tokensAtLeast(t, 2, "setAsteroidEffect", value) &&
        indexOf(typeRaceFromName, t.token[0], ETG_RACES, "setAsteroidEffect", value, &race)) {
        // "NULL" is not accepted here, so lines for one race can only add to its list.
        slotFile(etgHarvestEffects[race][0], t.token[1], false);
    }
}

void readGaseousEffect(const char*, char* value, void*, size_t)
{
    Tokens t;
    tokenize(value, &t);
    int32_t race = 0;
    if (tokensAtLeast(t, 2, "setGaseousEffect", value) &&
        indexOf(typeRaceFromName, t.token[0], ETG_RACES, "setGaseousEffect", value, &race)) {
        slotFile(etgHarvestEffects[race][1], t.token[1], false);
    }
}

void readTractorBeamEffect(const char*, char* value, void*, size_t)
{
    Tokens t;
    tokenize(value, &t);
    int32_t race = 0;
    if (tokensAtLeast(t, 2, "setTractorBeamEffect", value) &&
        indexOf(typeRaceFromName, t.token[0], ETG_RACES, "setTractorBeamEffect", value, &race)) {
        slotFile(etgTractorBeamEffects[race], t.token[1], false);
    }
}

void readSpecialPurposeEffect(const char*, char* value, void*, size_t)
{
    Tokens t;
    tokenize(value, &t);
    int32_t event = 0;
    if (tokensAtLeast(t, 2, "setSpecialPurposeEffect", value) &&
        indexOf(typeEffectEventFromName, t.token[0], ETG_SPECIAL_EFFECT_COUNT, "setSpecialPurposeEffect", value,
                &event)) {
        slotFile(etgSpecialPurposeEffects[event], t.token[1], false);
    }
}

void readDamageEvent(const char*, char* value, void*, size_t)
{
    Tokens t;
    tokenize(value, &t);
    int32_t shipClass = 0;
    if (tokensAtLeast(t, 3, "setDamageEvent", value) &&
        indexOf(typeClassFromName, t.token[0], ETG_SHIP_CLASSES, "setDamageEvent", value, &shipClass)) {
        // Damage events are kept per class without a race, so every race shares them.
        slotFile(etgDamageEvents[shipClass][damageLevel(t.token[1])], t.token[2], true);
    }
}

void readHyperspaceEvent(const char*, char* value, void*, size_t)
{
    Tokens t;
    tokenize(value, &t);
    if (tokensAtLeast(t, 1, "setHyperspaceEvent", value)) {
        slotFile(etgHyperspaceEvent, t.token[0], true);
    }
}

// Stores the number first, then restarts the compiled-file count and begins the progress phase.
// Files compiled before this line are therefore not in the count.
void readNumberEffects(const char* directory, char* value, void* destination, size_t size)
{
    tweakReadInt(directory, value, destination, size);
    etgCompileFilesCountReset();
    hrPhaseBegin();
}

// Each key is paired with its reader. The event readers write to the tables directly and need no
// destination; the remaining rows name the variable to fill. The null row ends the table.
const TweakEntry etgEventScriptTable[] = {
    {"LoadEffect", readLoadEffect, nullptr, 0},
    {"SoftwareVersion", readSoftwareVersion, nullptr, 0},
    {"setDeathEvent", readDeathEvent, nullptr, 0},
    {"setFireEvent", readFireEvent, nullptr, 0},
    {"setHitEvent", readHitEvent, nullptr, 0},
    {"setBulletDestroyEvent", readBulletDestroyEvent, nullptr, 0},
    {"bigBoomFactor", readBigBoomFactor, nullptr, 0},
    {"setBulletEffect", readBulletEffect, nullptr, 0},
    {"setBulletColor", readBulletColor, nullptr, 0},
    {"setAsteroidEffect", readAsteroidEffect, nullptr, 0},
    {"setGaseousEffect", readGaseousEffect, nullptr, 0},
    {"setTractorBeamEffect", readTractorBeamEffect, nullptr, 0},
    {"setSpecialPurposeEffect", readSpecialPurposeEffect, nullptr, 0},
    {"setDamageEvent", readDamageEvent, nullptr, 0},
    {"setHyperspaceEvent", readHyperspaceEvent, nullptr, 0},
    tweakEntry("NumberEffects", readNumberEffects, etgNumberEffects),
    TWEAK_ROW(etgHistoryScalarMin, tweakReadInt),
    TWEAK_ROW(etgSoftwareScalarDamage, tweakReadReal),
    TWEAK_ROW(etgSoftwareScalarHit, tweakReadReal),
    TWEAK_ROW(etgSoftwareScalarFire, tweakReadReal),
    {nullptr, nullptr, nullptr, 0},
};
// Has to be raised together with each key added to the table.
static_assert(std::size(etgEventScriptTable) == 21, "20 keys and the end row");

// Passes each list by reference, so the callback can null it. etgDamageEvents and
// etgHyperspaceEvent are not visited; etgEventTablesFree handles those two itself.
template <typename Each>
void eachList(Each each)
{
    for (auto& race : etgDeathEvents) {
        for (auto& shipClass : race) {
            for (EtgEventList*& list : shipClass) {
                each(list);
            }
        }
    }
    for (auto& derelict : etgDerelictDeathEvents) {
        for (EtgEventList*& list : derelict) {
            each(list);
        }
    }
    for (auto& race : etgGunEvents) {
        for (auto& gun : race) {
            for (EtgEventList*& list : gun) {
                each(list);
            }
        }
    }
    for (auto& race : etgHarvestEffects) {
        for (EtgEventList*& list : race) {
            each(list);
        }
    }
    for (EtgEventList*& list : etgTractorBeamEffects) {
        each(list);
    }
    for (EtgEventList*& list : etgSpecialPurposeEffects) {
        each(list);
    }
}

// The seven scripts, read in this order.
constexpr const char* EVENT_SCRIPTS[] = {"general.script", "R1.script", "R2.script",     "P1.script",
                                         "P2.script",      "P3.script", "Traders.script"};

} // namespace

// False means the key is unknown. True means only that a reader ran; the line may still have been
// refused with a warning.
bool etgEventLineRead(const char* key, const char* value)
{
    const TweakEntry* entry = tweakTableFind(etgEventScriptTable, key);
    if (entry == nullptr) {
        return false;
    }
    // Readers take a writable string, so they get a copy. A value longer than the buffer is cut.
    char text[TWEAK_LINE_CAPACITY];
    std::snprintf(text, sizeof text, "%s", value);
    entry->parser(EFFECTS_FOLDER, text, entry->variable, entry->size);
    return true;
}

void etgEventTablesLoad()
{
    CALL_TRACE();
    // Sets the pointers to null without releasing anything, so lists from an earlier load must be
    // freed with etgEventTablesFree beforehand.
    eachList([](EtgEventList*& list) { list = nullptr; });
    // Defaults go in before the scripts are read, so that script lines can override them.
    for (auto& race : etgBigBoomFactors) {
        std::fill(std::begin(race), std::end(race), ETG_BIG_BOOM_DEFAULT);
    }
    std::fill(std::begin(etgDerelictBigBoomFactors), std::end(etgDerelictBigBoomFactors), ETG_BIG_BOOM_DEFAULT);
    for (auto& race : etgBulletColors) {
        std::fill(std::begin(race), std::end(race), R2BulletColor);
    }
    // Race 0 was given the other colour by the loop above and is corrected here.
    std::fill(std::begin(etgBulletColors[0]), std::end(etgBulletColors[0]), R1BulletColor);
    // Meshes and definitions of an earlier load go before the first script line, as every effect
    // is compiled anew below.
    etgEffectMeshesFree();
    etgRegistryFree();
    etgCompileFilesCountReset();
    // Order matters: a later script adds to the lists of an earlier one, or empties them with
    // "NULL".
    for (const char* script : EVENT_SCRIPTS) {
        tweakFileLoad(EFFECTS_FOLDER, script, etgEventScriptTable);
    }
    etgNumberEffects = -1;
    etgEventTablesLoaded = 1;
}

void etgGameStartReset()
{
    CALL_TRACE();
    for (int32_t slot = 0; slot < ETG_EFFECT_MESHES; ++slot) {
        if (MeshData* mesh = etgEffectMeshAt(slot)) {
            meshRecolor(mesh);
        }
    }
    // Definitions outlive a game, so each history array is refilled to keep values of the previous
    // game out of the new one. Empty rows and definitions without a history are skipped.
    for (const EtgRegistryEntry& entry : etgRegistry) {
        if (entry.definition != nullptr && entry.definition->history != nullptr) {
            std::fill(entry.definition->history, entry.definition->history + entry.definition->historySize, -1e21f);
        }
    }
}

void etgMeshUVScale()
{
    CALL_TRACE();
    for (int32_t slot = 0; slot < ETG_EFFECT_MESHES; ++slot) {
        if (MeshData* mesh = etgEffectMeshAt(slot)) {
            meshUVScale(mesh);
        }
    }
}

void etgEventTablesFree()
{
    CALL_TRACE();
    // The lists still point to freed definitions for a moment, which does no harm because listFree
    // never follows those pointers.
    etgRegistryFree();
    etgEffectMeshesFree();
    eachList(listFree);
    // The two tables that eachList leaves out.
    for (auto& shipClass : etgDamageEvents) {
        for (EtgEventList*& list : shipClass) {
            listFree(list);
        }
    }
    listFree(etgHyperspaceEvent);
    etgEventTablesLoaded = 0;
}

// Compiles the registered effects again while lists and other holders keep their pointers. Each
// fresh definition is moved into the old record, and the fresh record's own registry row is
// emptied.
void etgReloadChangedEffects()
{
    etgEffectMeshesFree();
    // Rows with a lower version are still to be done, which also keeps a row from being handled
    // twice in this pass.
    ++etgLoadVersion;
    etgCompileReloadModeSet(true);
    for (int32_t row = 0; row < ETG_REGISTRY_SIZE; ++row) {
        EtgEffectDef* old = etgRegistry[row].definition;
        if (old == nullptr || etgRegistry[row].loadVersion >= etgLoadVersion) {
            continue;
        }
        char path[TOKEN_CAPACITY + 8];
        std::snprintf(path, sizeof path, "%s%s", EFFECTS_FOLDER, old->name);
        char* name = old->name;
        char hidden[] = "DON'T LOAD ME";
        // With its name swapped out, the old definition cannot be matched by name during the
        // compile. The substitute is a local array, so the real name must be back before this
        // iteration ends.
        old->name = hidden;
        EtgEffectDef* fresh = etgCompileFile(path);
        old->name = name;
        etgRegistry[row].loadVersion = etgLoadVersion;
        for (EtgRegistryEntry& added : etgRegistry) {
            // Looks for other rows bearing the same name, which include the one holding the fresh
            // definition. If the compile returned null, no row equals it and the old contents
            // stay.
            if (added.definition == nullptr || added.definition == old ||
                std::strcmp(added.definition->name, name) != 0) {
                continue;
            }
            if (added.definition == fresh) {
                // The variant link comes from a SoftwareVersion line, which is not read again
                // here, so it must be carried across the copy.
                EtgEffectDef* variant = old->softwareVariant;
                // The record and its name are still used below, so the false flag, unlike the true
                // for duplicates, goes with keeping them.
                etgDefinitionFree(old, false);
                memRelease(fresh->name);
                // The old name string moves into the copied contents, and the fresh one, released
                // just above, would otherwise leak.
                fresh->name = name;
                *old = *fresh;
                old->softwareVariant = variant;
                // Frees only the outer record, since everything it pointed to now belongs to the
                // old one.
                memRelease(fresh);
            } else {
                etgDefinitionFree(added.definition, true);
            }
            // Empties the row, so the old definition's row is the one left under this name.
            added = {};
        }
    }
    etgCompileReloadModeSet(false);
}

void etgEffectDensitySet(int32_t history)
{
    // The lower bound is itself held within 0 to 256, because std::clamp needs low <= high. With
    // the default minimum of 64, a request of 10 gives 64, 100 stays and 300 gives 256.
    etgEffectDensity = std::clamp(history, std::min(std::max(etgHistoryScalarMin, 0), 256), 256);
}
