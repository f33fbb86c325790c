// Tweak scripts: text files of key and value lines through which modules set
// their tunables. A module binds each key to a value parser and to the
// variable (or the field of a record) that receives it.
//
// Line syntax (lines of up to 649 characters; the rest of a longer line is
// skipped):
//   - an empty line, or one starting with "[" or "]", is skipped;
//   - trailing blanks and tabs go, then everything from the first ";" and
//     from the first "//" (comments); leading blanks and tabs are skipped;
//   - the key runs up to the first blank, tab or "="; blanks and tabs after
//     that one character are skipped and the rest is the value ("KEY = 5"
//     gives "= 5"), right-trimmed of blanks, tabs, CR and LF;
//   - unknown keys are ignored; the first table row of a key wins; a later
//     line for the same key overrides an earlier one.
// Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

constexpr size_t TWEAK_LINE_CAPACITY = 650;
constexpr size_t TWEAK_FILE_NAME_CAPACITY = 56;

// Parses value (a modifiable text) and stores the result at destination,
// which holds size bytes; directory is the loader's, passed through.
using TweakValueParser = void (*)(const char* directory, char* value, void* destination, size_t size);

// A row of a module's table; the table ends with a row whose key is null.
struct TweakEntry {
    const char* key;
    TweakValueParser parser;
    void* variable;
    size_t size;
};

// A row of a table that fills records: the destination in a record R is R +
// offset.
struct TweakStructEntry {
    const char* key;
    TweakValueParser parser;
    ptrdiff_t offset;
    size_t size;
};

// Table rows that carry their destination's size.
template <typename T>
constexpr TweakEntry tweakEntry(const char* key, TweakValueParser parser, T& variable)
{
    return {key, parser, &variable, sizeof variable};
}
// A row whose destination is count consecutive variables starting at first
// (for parsers that fill a field and the ones after it).
template <typename T>
constexpr TweakEntry tweakEntryFields(const char* key, TweakValueParser parser, T& first, size_t count)
{
    return {key, parser, &first, sizeof first * count};
}
// A struct-table row for field, a member of the template record.
template <typename R, typename F>
TweakStructEntry tweakStructEntry(const char* key, TweakValueParser parser, const R& templateRecord, const F& field)
{
    return {key, parser,
            reinterpret_cast<const char*>(&field) - reinterpret_cast<const char*>(&templateRecord), sizeof field};
}

// Rows keyed by their destination as the code writes it, so that each key is
// written once: TWEAK_ROW(burstSpeed, parser) is the row "burstSpeed" of that
// variable, and the indexed form TWEAK_ROW(capitalSideModifiers[TRANS_UP],
// parser) the row "capitalSideModifiers[TRANS_UP]" of that element (the index
// is written as the script spells it, an enumerator).  TWEAK_FIELD(record,
// field, parser) is the struct-table row "field" of a member of the template
// record, in the same two forms.  A variable whose key differs from its name
// is written out with tweakEntry.
#define TWEAK_ROW(destination, parser) tweakEntry(#destination, parser, destination)
#define TWEAK_FIELD(record, field, parser) tweakStructEntry(#field, parser, record, record.field)
// A struct-table row whose key is not its field's name (a field of a nested
// record, or an element keyed by a number).
#define TWEAK_FIELD_AS(key, record, field, parser) tweakStructEntry(key, parser, record, record.field)

// The name of the script being read, set before each parser call so that a
// parser can reopen the file to read a section of its own.
extern char tweakCurrentFileName[TWEAK_FILE_NAME_CAPACITY];
// The number (from 1) of the line whose value the parser is given.
extern int32_t tweakCurrentLineNumber;

// Reads directory + fileName through the file module (archives first) and
// hands each known key's value to its parser. A missing file ends the program.
int tweakFileLoad(const char* directory, const char* fileName, const TweakEntry* table);
// The same, writing into record.
int tweakFileLoadStruct(const char* directory, const char* fileName, const TweakStructEntry* table, void* record);
// The same, but read straight from the disk (directory + fileName relative
// to the working directory, no archives, no data path); a missing file is
// skipped.
int tweakFileLoadDirect(const char* directory, const char* fileName, const TweakEntry* table);
// The lines of an open C stream (a file in memory, for one) as the file
// fileName in directory, read as tweakFileLoadDirect reads its file.
void tweakStreamLoad(const char* directory, const char* fileName, FILE* stream, const TweakEntry* table);

const TweakEntry* tweakTableFind(const TweakEntry* table, const char* key);
const TweakStructEntry* tweakStructTableFind(const TweakStructEntry* table, const char* key);
// Splits a line in place into key and value; false for a line to skip.
bool tweakLineSplit(char* line, char** key, char** value);
// Removes trailing blanks, tabs, carriage returns and line feeds in place.
void tweakTrimRight(char* text);
// Rewrites "," as a blank and "?" as "0" in place.
void tweakCommasToSpaces(char* text);
// 1 when the text, after leading blanks, tabs, commas and line feeds, is
// "TRUE" or "YES" in any case; also 1 when the first character left is a
// control character 1-9 (as scripts have always been read); otherwise 0.
int tweakTextIsTrue(const char* text);

// Value parsers. A value that does not scan leaves the destination as it
// was; a destination too small for what a row stores is left alone too.
void tweakReadReal(const char* directory, char* value, void* destination, size_t size);        // "%f" f32
void tweakReadRealSquared(const char* directory, char* value, void* destination, size_t size); // f32 squared
void tweakReadInt(const char* directory, char* value, void* destination, size_t size);         // "%d" i32
void tweakReadUint(const char* directory, char* value, void* destination, size_t size);        // "%d" i32
void tweakReadShort(const char* directory, char* value, void* destination, size_t size);       // "%d" i16
void tweakReadUshort(const char* directory, char* value, void* destination, size_t size);      // "%d" i16
void tweakReadByte(const char* directory, char* value, void* destination, size_t size);        // low 8 bits
void tweakReadUbyte(const char* directory, char* value, void* destination, size_t size);       // low 8 bits
void tweakReadBool(const char* directory, char* value, void* destination, size_t size);        // 1/0, i32
void tweakReadBoolByte(const char* directory, char* value, void* destination, size_t size);    // 1/0, u8
// "BIT%d": sets that bit of a 32-bit or 16-bit variable, never clears one.
void tweakReadBitFlag(const char* directory, char* value, void* destination, size_t size);
void tweakReadBitFlag16(const char* directory, char* value, void* destination, size_t size);
// "%d,%d,%d": red, green, blue (low 8 bits each) in bytes 0-2, 255 in byte 3.
void tweakReadColor(const char* directory, char* value, void* destination, size_t size);
// "%d,%d,%d,%d": r | g << 8 | b << 16 | a << 24, components not masked.
void tweakReadColorRGBA(const char* directory, char* value, void* destination, size_t size);
// "%f,%f,%f" as x, y, z; swizzled: a, b, c stored as (b, c, -a).
void tweakReadVector(const char* directory, char* value, void* destination, size_t size);
void tweakReadVectorSwizzled(const char* directory, char* value, void* destination, size_t size);
// The whole value into a character array (cut to fit), or as a new heap copy
// whose pointer is stored; an earlier copy (a repeated key) is released, so
// the destination must start null or hold a copy of the game heap.
void tweakReadStringCopy(const char* directory, char* value, void* destination, size_t size);
void tweakReadStringDup(const char* directory, char* value, void* destination, size_t size);
// Degrees: to radians, or the cosine, sine, tangent or squared cosine, f32.
void tweakReadDegToRad(const char* directory, char* value, void* destination, size_t size);
void tweakReadCosDeg(const char* directory, char* value, void* destination, size_t size);
void tweakReadSinDeg(const char* directory, char* value, void* destination, size_t size);
void tweakReadTanDeg(const char* directory, char* value, void* destination, size_t size);
void tweakReadCosSqDeg(const char* directory, char* value, void* destination, size_t size);
// The kinds of name that the parsers below look up, and their readers, which
// the modules that own the names register at start-up: the type names of the
// universe and the formation types of the orders. A reader answers the value
// of a name, -1 for a name it does not know. Looking a name up before its
// reader is registered ends the program.
enum class TweakNames : int { ShipType, Race, ShipClass, Tactics, GunKind, GunSound, Bullet, Formation, Count };
using TweakNameReader = int (*)(const char* name);
void tweakNameReaderSet(TweakNames kind, TweakNameReader reader);

// A type name: its value (-1 when unknown) as an i32.
void tweakReadShipType(const char* directory, char* value, void* destination, size_t size);
void tweakReadRace(const char* directory, char* value, void* destination, size_t size);
void tweakReadShipClass(const char* directory, char* value, void* destination, size_t size);
void tweakReadTactics(const char* directory, char* value, void* destination, size_t size);
void tweakReadGunType(const char* directory, char* value, void* destination, size_t size);
void tweakReadGunSoundType(const char* directory, char* value, void* destination, size_t size);
void tweakReadBulletType(const char* directory, char* value, void* destination, size_t size);
void tweakReadFormation(const char* directory, char* value, void* destination, size_t size);
// "<ship type> %f" / "<ship type> %d": the element of a per-ship-type array.
void tweakReadShipTypeReal(const char* directory, char* value, void* destination, size_t size);
void tweakReadShipTypeInt(const char* directory, char* value, void* destination, size_t size);
// "<ship type> v1 v2 v3 v4": the type's 20-byte record v1, v3, v2, v4 (f32)
// and a set flag (i32) of 1.
void tweakReadShipTypeQuad(const char* directory, char* value, void* destination, size_t size);
// "<tactics> <class or Default> %f": element [tactics][class] of a float
// array of 10 columns per tactics row ("Default" is column 9); the second
// stores the cosine of an angle in degrees.
void tweakReadTacticClassReal(const char* directory, char* value, void* destination, size_t size);
void tweakReadTacticClassCosDeg(const char* directory, char* value, void* destination, size_t size);
// "<race> <ship type> a b c i j" into a TweakRaceShipTypeBlock: the triple
// (b, c, -a), i and j at [race][ship type].
void tweakReadRaceShipTypeEntry(const char* directory, char* value, void* destination, size_t size);
// "%f" into a pair of f32 fields: the value and its square root, or the
// value twice (a setting and the copy it is restored from).
void tweakReadRealAndRoot(const char* directory, char* value, void* destination, size_t size);
void tweakReadRealDup(const char* directory, char* value, void* destination, size_t size);
// A count, then that many reals separated by blanks, tabs or commas: the
// count (i32) followed by the reals (f32). A missing real, or more than the
// destination holds, ends the program.
void tweakReadHorseBars(const char* directory, char* value, void* destination, size_t size);

constexpr int TWEAK_RACES = 6;
constexpr int TWEAK_SHIP_TYPES = 59;
constexpr int TWEAK_CLASS_COLUMNS = 10; // the nine classes, then "Default"

// The destination of tweakReadRaceShipTypeEntry.
struct TweakRaceShipTypeBlock {
    float vectors[TWEAK_RACES][TWEAK_SHIP_TYPES][3];
    int32_t first[TWEAK_RACES][TWEAK_SHIP_TYPES];
    int32_t second[TWEAK_RACES][TWEAK_SHIP_TYPES];
};
static_assert(sizeof(TweakRaceShipTypeBlock) == 7080);

// The per-ship-type record of tweakReadShipTypeQuad.
struct TweakShipTypeQuad {
    float values[4];
    int32_t set;
};
static_assert(sizeof(TweakShipTypeQuad) == 20);
