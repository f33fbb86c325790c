// The statics head's derivation steps, shared by every kind's loader.
#include "universe/statics.h"

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/debug.h"
#include "core/file.h"
#include "core/mem.h"
#include "core/tweak.h"
#include "core/tweakfiles.h"
#include "render/lod.h"
#include "universe/mex.h"

// Parses the text of a statics file and turns the raw numbers in the record's head into the values
// the simulation divides and multiplies by. A load starts by naming the record and file in a
// shared loading state; the line scanner, name copier and file-key handlers then report bad input
// there, and the first refusal stops the scan. The derivation steps run on a filled head, since
// they need its mass, moments, health and mesh extension. Two shared default assets stand in for
// named ones, and the freeing code compares against them before releasing anything.
float AVOID_OBJ_PADDING_SCALE = 1.6f;
float AVOID_OBJ_PADDING_SCALE_BIG = 2.0f;
float GLOBAL_SHIP_SPEED_MODIFIER = 1.0f;

// Both defaults are shared between records, so code that frees or replaces a record's table must
// compare with these pointers first.
LodTable* univStaticsDefaultLod = nullptr;
MexData* univStaticsDefaultMex = nullptr;

// There is a single loading state, so beginning another load discards the refusal of the previous
// one.
StaticsLoading univStaticsLoading;

// Keeps the directory and file name as pointers, so both strings must stay alive until the last
// refusal report. Clearing the refused flag matters too: a flag left set would make
// univStaticsScan read no lines.
void univStaticsLoadingBegin(ObjStatics* record, const char* directory, const char* fileName)
{
    univStaticsLoading.record = record;
    univStaticsLoading.directory = directory;
    univStaticsLoading.fileName = fileName;
    univStaticsLoading.refused = false;
    univStaticsLoading.why[0] = '\0';
}

void univStaticsRefuse(const char* format, ...)
{
    // The first refusal wins, so the stored reason names the original fault and not a consequence
    // of it.
    if (univStaticsLoading.refused) {
        return;
    }
    univStaticsLoading.refused = true;
    va_list args;
    va_start(args, format);
    std::vsnprintf(univStaticsLoading.why, sizeof univStaticsLoading.why, format, args);
    va_end(args);
}

void univStaticsRefusalReport(const char* what)
{
    debugNonFatalPrintf(__FILE__, __LINE__, "%s %s%s refused: %s", what, univStaticsLoading.directory,
                        univStaticsLoading.fileName, univStaticsLoading.why);
}

// Splits each line into key and value and hands them to the callback. Reading ends at the end of
// the file, when the callback returns false, or when anything inside it refuses the file; only the
// last marks the load as failed.
void univStaticsScan(const char* directory, const char* fileName, bool (*line)(char* key, char* value, void* state),
                     void* state)
{
    char path[FILE_NAME_CAPACITY];
    // snprintf returns the length it needed without the terminator, so a result equal to the
    // buffer size already means a cut path.
    if (std::snprintf(path, sizeof path, "%s%s", directory, fileName) >= int(sizeof path)) {
        univStaticsRefuse("path too long");
        return;
    }
    FileHandle handle = fileOpen(path, FILE_TEXT);
    char text[TWEAK_LINE_CAPACITY];
    while (!univStaticsLoading.refused && fileTextLineGet(handle, text, sizeof text) != FILE_END_OF_FILE) {
        char* key;
        char* value;
        if (tweakLineSplit(text, &key, &value) && !line(key, value, state)) {
            break;
        }
    }
    fileHandleClose(handle);
}

// Cuts the value in place and points words into it, so the words live only as long as that buffer.
// "1, 2,3" gives three words, and an empty value gives 0. More words than fit gives capacity + 1,
// which a caller can tell apart from an exact fit.
int univStaticsWords(char* value, char* words[], int capacity)
{
    tweakCommasToSpaces(value);
    int count = 0;
    char* p = value;
    while (true) {
        while (*p == ' ' || *p == '\t') {
            ++p;
        }
        if (!*p) {
            return count;
        }
        if (count == capacity) {
            return capacity + 1;
        }
        words[count++] = p;
        while (*p && *p != ' ' && *p != '\t') {
            ++p;
        }
        if (*p) {
            *p++ = '\0';
        }
    }
}

bool univStaticsReal(const char* word, float* out)
{
    char* end;
    float value = std::strtof(word, &end);
    // Rejects a word with no number and one with trailing text, such as "1.5x"; the output is then
    // left unchanged.
    if (end == word || *end) {
        return false;
    }
    *out = value;
    return true;
}

bool univStaticsInt(const char* word, int32_t* out)
{
    char* end;
    // strtol sets errno on overflow but does not clear it on success, so an old error would reject
    // a good number. The explicit range test covers platforms where long is wider than 32 bits.
    errno = 0;
    long value = std::strtol(word, &end, 10);
    if (end == word || *end || errno || value < INT32_MIN || value > INT32_MAX) {
        return false;
    }
    *out = int32_t(value);
    return true;
}

bool univStaticsNameCopy(char* destination, size_t capacity, const char* name, const char* what)
{
    size_t length = std::strlen(name);
    // The terminator needs a place as well: a capacity of 20 admits 19 characters. A longer name
    // is refused, not shortened, and the destination stays untouched.
    if (length >= capacity) {
        univStaticsRefuse("%s name \"%.40s\" is longer than %d characters", what, name, int(capacity - 1));
        return false;
    }
    std::memcpy(destination, name, length + 1);
    return true;
}

// NaN fails the comparison and infinity fails the finite test, so the value can serve as a
// divisor.
static bool staticsPositive(float value)
{
    return value > 0.0f && std::isfinite(value);
}

// A file named by a statics file, joined to its directory; refuses the file
// for a name that would leave the data folder or a path that does not fit.
static bool staticsJoinedPath(char* path, size_t capacity, const char* directory, const char* name)
{
    if (!fileNameIsSafe(name)) {
        univStaticsRefuse("file name \"%.60s\" leaves the data folder", name);
        return false;
    }
    if (std::snprintf(path, capacity, "%s%s", directory ? directory : "", name) >= int(capacity)) {
        univStaticsRefuse("file name \"%.60s\" is too long", name);
        return false;
    }
    return true;
}

// Frees the table a previous setting left behind unless it is the shared default, so a repeated
// key does not leak. The pointer is cleared before the path check, so a refused name leaves null
// instead of a freed table.
static void tweakStaticsLODFile(const char* directory, char* value, void* destination, size_t)
{
    auto* lod = static_cast<LodTable**>(destination);
    if (*lod && *lod != univStaticsDefaultLod) {
        lodTableFree(*lod);
    }
    *lod = nullptr;
    if (std::strcmp(value, "DefaultShip") == 0) {
        *lod = univStaticsDefaultLod;
        return;
    }
    char path[FILE_NAME_CAPACITY];
    if (staticsJoinedPath(path, sizeof path, directory, value)) {
        *lod = lodFileRead(directory, value);
    }
}

// Loads a mesh extension named by a statics file; a bad file refuses the
// statics instead of ending the program.
static MexData* staticsMexLoad(const char* path)
{
    void* bytes = nullptr;
    int32_t size = fileLoadAlloc(path, &bytes, 0);
    char why[96];
    MexData* mex = nullptr;
    // The bytes are checked before they are converted. They are released on both paths, so the
    // extension returned must not point into them.
    if (mexCheck(bytes, size_t(size), why, sizeof why)) {
        mex = mexFromBytes(bytes, size_t(size), path);
    } else {
        univStaticsRefuse("Invalid MEX file %.80s: %s", path, why);
    }
    memRelease(bytes);
    return mex;
}

// Falls back to the shared default whenever no extension gets loaded. A missing file only prints a
// warning and the load goes on, while a file that fails its check also refuses the statics.
static void tweakStaticsMexFile(const char* directory, char* value, void* destination, size_t)
{
    auto* mex = static_cast<MexData**>(destination);
    if (*mex && *mex != univStaticsDefaultMex) {
        mexFree(*mex);
    }
    *mex = univStaticsDefaultMex;
    if (std::strcmp(value, "DefaultShip") == 0) {
        return;
    }
    char path[FILE_NAME_CAPACITY];
    if (!staticsJoinedPath(path, sizeof path, directory, value)) {
        return;
    }
    if (fileCheckExists(path, 0)) {
        *mex = staticsMexLoad(path);
        if (!*mex) {
            *mex = univStaticsDefaultMex;
        }
    } else {
        debugPrintf("\n WARNING: Could not locate mex %s", path);
    }
}

// Serves only to name fields in the key table; the values read go into the record passed to
// univStaticsHeadRead.
static ObjStatics headTemplate;


// The head keys that every kind's statics file may set.
static const TweakStructEntry headKeys[] = {
    TWEAK_FIELD(headTemplate, LODFile, tweakStaticsLODFile),
    TWEAK_FIELD(headTemplate, pMexData, tweakStaticsMexFile),
    TWEAK_FIELD(headTemplate, mass, tweakReadReal),
    TWEAK_FIELD(headTemplate, momentOfInertiaX, tweakReadReal),
    TWEAK_FIELD(headTemplate, momentOfInertiaY, tweakReadReal),
    TWEAK_FIELD(headTemplate, momentOfInertiaZ, tweakReadReal),
    TWEAK_FIELD(headTemplate, collBoxScaleRight, tweakReadReal),
    TWEAK_FIELD(headTemplate, collBoxScaleUp, tweakReadReal),
    TWEAK_FIELD(headTemplate, collBoxScaleForward, tweakReadReal),
    TWEAK_FIELD(headTemplate, collBoxOffsetX, tweakReadReal),
    TWEAK_FIELD(headTemplate, collBoxOffsetY, tweakReadReal),
    TWEAK_FIELD(headTemplate, collBoxOffsetZ, tweakReadReal),
    TWEAK_FIELD(headTemplate, maxvelocity, tweakReadReal),
    TWEAK_FIELD(headTemplate, maxrot, tweakReadReal),
    TWEAK_FIELD(headTemplate, maxhealth, tweakReadReal),
    TWEAK_FIELD(headTemplate, minCollDamage, tweakReadReal),
    TWEAK_FIELD(headTemplate, maxCollDamage, tweakReadReal),
    TWEAK_FIELD(headTemplate, preciseSelection, tweakReadUint),
    {nullptr, nullptr, 0, 0},
};


// The two file handlers free whatever the record's pointers hold, so on entry LODFile and pMexData
// must be null, a shared default or owned by the record.
void univStaticsHeadRead(const char* directory, const char* fileName, ObjStatics* record)
{
    tweakFileLoadStruct(directory, fileName, headKeys, record);
}

// Checks the divisors before writing anything, so on failure the record is unchanged and why names
// the first bad key.
bool univStaticsCollisionSetup(ObjStatics* statics, char* why, size_t whyCapacity)
{
    const struct {
        const char* key;
        float value;
    } divisors[] = {
        {"mass", statics->mass},
        {"momentOfInertiaX", statics->momentOfInertiaX},
        {"momentOfInertiaY", statics->momentOfInertiaY},
        {"momentOfInertiaZ", statics->momentOfInertiaZ},
    };
    for (const auto& divisor : divisors) {
        if (!staticsPositive(divisor.value)) {
            std::snprintf(why, whyCapacity,
                          std::isfinite(divisor.value) ? "%s must be above 0 (it is %g)"
                                                       : "%s must be a finite number (it is %g)",
                          divisor.key, double(divisor.value));
            return false;
        }
    }

    StaticsCollision* coll = &statics->collision;
    mexCollisionFill(coll, statics->pMexData, statics->collBoxScaleForward, statics->collBoxScaleUp,
                     statics->collBoxScaleRight, statics->collBoxOffsetX, statics->collBoxOffsetY,
                     statics->collBoxOffsetZ);
    // Zero means that no modifier is given; multiplying by it would shrink the radius to nothing.
    if (coll->approxcollmodifier != 0.0f) {
        coll->approxRadius *= coll->approxcollmodifier;
    }
    if (coll->avoidcollmodifier != 0.0f) {
        coll->avoidRadius *= coll->avoidcollmodifier;
    }
    // Padding follows the modifier. An avoid radius of 500 with modifier 1.5 becomes 750 and pads
    // to 1200 at the default scale of 1.6; exactly 1000 still takes the smaller scale.
    coll->avoidRadiusPadded = coll->avoidRadius *
                              (coll->avoidRadius > 1000.0f ? AVOID_OBJ_PADDING_SCALE_BIG : AVOID_OBJ_PADDING_SCALE);

    statics->inverseMass = 1.0f / statics->mass;
    statics->inverseMomentOfInertiaX = 1.0f / statics->momentOfInertiaX;
    statics->inverseMomentOfInertiaY = 1.0f / statics->momentOfInertiaY;
    statics->inverseMomentOfInertiaZ = 1.0f / statics->momentOfInertiaZ;
    return true;
}

// Gives an object one radius for every test, with no avoidance padding added. The square is stored
// alongside, so 50 gives 2500.
void univStaticsRadiiSet(StaticsCollision* coll, float radius)
{
    coll->approxRadius = radius;
    coll->avoidRadius = radius;
    coll->avoidRadiusPadded = radius;
    coll->sphereRadius = radius;
    coll->collspheresize = radius;
    coll->radiusSquared = radius * radius;
}

void univStaticsHealthDefaults(ObjStatics* statics)
{
    // The defaults apply only when both limits are zero; a file that sets just one keeps the other
    // at 0.
    if (statics->minCollDamage == 0.0f && statics->maxCollDamage == 0.0f) {
        statics->minCollDamage = COLLDAMAGE_DEFAULTMIN_FRACTION * statics->maxhealth;
        statics->maxCollDamage = COLLDAMAGE_DEFAULTMAX_FRACTION * statics->maxhealth;
    }
    // Zero health leaves the inverse as it was instead of dividing by zero. The inverse does not
    // follow later changes to maxhealth.
    if (statics->maxhealth != 0.0f) {
        statics->inverseHealth = 1.0f / statics->maxhealth;
    }
}

// Multiplies in place, so it must run once per load; a second call would scale everything again.
// Thrust turns from acceleration into force: 5 with mass 10 and modifier 1 becomes 50. The speed
// modifier also scales top speed but leaves rotation alone.
void univStaticsScaleStrengths(ObjStatics* statics, float thrust[6], float rotation[6])
{
    float m = GLOBAL_SHIP_SPEED_MODIFIER;
    float force = statics->mass * m;
    for (int i = 0; i < 6; ++i) {
        thrust[i] *= force;
    }
    // Yaw, pitch and roll pairs turn about the X, Y and Z axes.
    const float moments[3] = {statics->momentOfInertiaX, statics->momentOfInertiaY, statics->momentOfInertiaZ};
    for (int i = 0; i < 6; ++i) {
        // Integer division pairs the entries: 0 and 1 use the X moment, 2 and 3 the Y, 4 and 5 the
        // Z.
        rotation[i] *= moments[i / 2];
    }
    statics->maxvelocity *= m;
}

void univStaticsFreeHead(ObjStatics* statics)
{
    if (statics->pMexData && statics->pMexData != univStaticsDefaultMex) {
        mexFree(statics->pMexData);
    }
    if (statics->LODFile && statics->LODFile != univStaticsDefaultLod) {
        lodTableFree(statics->LODFile);
    }
    // Clears the head from its start through collBoxOffsetZ, which drops the freed pointers too.
    // Fields declared after that one keep their values.
    std::memset(statics, 0, offsetof(ObjStatics, collBoxOffsetZ) + sizeof statics->collBoxOffsetZ);
}

// Flag 0 lands in the highest bit, so flags set at 0 and 2 pack to 0xA0. Any non-zero flag counts
// as set, and univTeamColorUnpack returns it as 1.
uint8_t univTeamColorPack(const uint8_t flags[8])
{
    uint8_t packed = 0;
    for (int i = 0; i < 8; ++i) {
        if (flags[i]) {
            packed |= uint8_t(0x80 >> i);
        }
    }
    return packed;
}

void univTeamColorUnpack(uint8_t flags[8], uint8_t packed)
{
    for (int i = 0; i < 8; ++i) {
        flags[i] = (packed & (0x80 >> i)) ? 1 : 0;
    }
}
