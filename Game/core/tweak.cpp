/*
 * Turns lines of script text into values in the caller's variables, steered by tables that pair a
 * key with a parser, a destination and a size. The file loaders and tweakStreamLoad meet in
 * tweakLinesRead, which numbers and splits lines, sets the two current-position globals and calls
 * a lambda; the lambda finds the key's row and runs its parser. Parsers scan the text and check
 * the destination's size before they write to it. Those that take names go through
 * tweakNameReaders, so tweakNameReaderSet must have run for a kind before a script line uses it.
 */
#include "core/tweak.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "core/debug.h"
#include "core/file.h"
#include "core/mem.h"
#include "core/vecmath.h"
#include "platform/fileopen.h"

char tweakCurrentFileName[TWEAK_FILE_NAME_CAPACITY];
int32_t tweakCurrentLineNumber;

// pi/180 as the 32-bit float 0.017453292 (bits 0x3C8EFA35). Angle products
// are formed in double precision; the trigonometry is the math module's, so
// that tunables come out with the same bits on every machine.
static const float TWEAK_DEG_TO_RAD = 0.017453292f;
// Names in values are read with "%63s".
static const size_t TWEAK_NAME_CAPACITY = 64;

static bool tweakBlank(char c)
{
    return c == ' ' || c == '\t';
}

void tweakTrimRight(char* text)
{
    size_t length = std::strlen(text);
    while (length > 0 && (tweakBlank(text[length - 1]) || text[length - 1] == '\r' || text[length - 1] == '\n')) {
        text[--length] = '\0';
    }
}

bool tweakLineSplit(char* line, char** key, char** value)
{
    // Looks at the first character before blanks are skipped, so an indented "[" does not make a
    // section line here; it would become part of a key.
    if (line[0] == '\0' || line[0] == '[' || line[0] == ']') {
        return false;
    }
    size_t length = std::strlen(line);
    while (length > 0 && tweakBlank(line[length - 1])) {
        line[--length] = '\0';
    }
    // Both cuts apply to the whole line, so neither a key nor a value can contain ";" or "//", not
    // even inside quotes.
    if (char* comment = std::strchr(line, ';')) {
        *comment = '\0';
    }
    if (char* comment = std::strstr(line, "//")) {
        *comment = '\0';
    }
    char* start = line;
    while (tweakBlank(*start)) {
        ++start;
    }
    if (*start == '\0') {
        return false;
    }
    // "KEY=5" gives the key "KEY" and the value "5". A line that starts with "=" gives an empty
    // key, not a skipped line.
    char* end = start + std::strcspn(start, " \t=");
    // When the key runs to the end of the line, end stays on the terminator, so the value is an
    // empty string and never null.
    if (*end != '\0') {
        *end++ = '\0';
        while (tweakBlank(*end)) {
            ++end;
        }
    }
    // Needed although the line was trimmed above: in "KEY 5 ; note" the cut at ";" leaves a new
    // trailing blank after the 5.
    tweakTrimRight(end);
    *key = start;
    *value = end;
    return true;
}

// Linear and case-sensitive. The scan stops only at a match or at the row with the null key, so a
// table without that row would be read past its end.
const TweakEntry* tweakTableFind(const TweakEntry* table, const char* key)
{
    for (; table->key; ++table) {
        if (!std::strcmp(table->key, key)) {
            return table;
        }
    }
    return nullptr;
}

const TweakStructEntry* tweakStructTableFind(const TweakStructEntry* table, const char* key)
{
    for (; table->key; ++table) {
        if (!std::strcmp(table->key, key)) {
            return table;
        }
    }
    return nullptr;
}

void tweakCommasToSpaces(char* text)
{
    for (; *text; ++text) {
        if (*text == ',') {
            *text = ' ';
        } else if (*text == '?') {
            *text = '0';
        }
    }
}

int tweakTextIsTrue(const char* text)
{
    while (tweakBlank(*text) || *text == ',' || *text == '\n') {
        ++text;
    }
    // Compares character codes, not digits: the text "1" has code 49 and so counts as false. Code
    // 9, the tab, has already been skipped by the loop above.
    if (*text >= 1 && *text <= 9) {
        return 1;
    }
    // The whole remaining text must match, so "YES please" is false. Trailing blanks do no harm in
    // loaded values because tweakLineSplit has removed them.
    return !strcasecmp(text, "TRUE") || !strcasecmp(text, "YES");
}

// Loading ----------------------------------------------------------------

// Hands the lines that a reader delivers to the parsers of a table. Lines
// longer than the syntax allows are cut, and the rest is skipped.
template <typename LineRead, typename LineUse>
static void tweakLinesRead(const char* fileName, LineRead lineRead, LineUse lineUse)
{
    // One byte more than the capacity lets a reader return 650 characters plus the terminator. A
    // length of 650 is thereby the mark of a line that is too long, while 649 is the longest line
    // taken whole.
    char line[TWEAK_LINE_CAPACITY + 1];
    bool skipping = false;
    int32_t number = 0;
    for (int length; (length = lineRead(line, sizeof line)) != FILE_END_OF_FILE;) {
        bool overlong = size_t(length) == TWEAK_LINE_CAPACITY;
        // Remembers whether this piece continues a cut line before skipping is updated for the
        // next piece. A line of 1500 characters arrives as 650, 650 and 200: the first is used,
        // the other two are dropped, and the line after them is read normally.
        bool tail = skipping;
        skipping = overlong;
        if (tail) {
            continue;
        }
        // Counted after the tail test and before the split, so a long line counts once, while
        // empty lines and comment lines count too and the number matches what a text editor shows.
        ++number;
        // Cuts an overlong piece to 649 characters. For a shorter line this writes behind its
        // terminator and changes nothing.
        line[TWEAK_LINE_CAPACITY - 1] = '\0';
        char* key = nullptr;
        char* value = nullptr;
        if (tweakLineSplit(line, &key, &value)) {
            // Set again for each line, not once per file, because a parser may load another script
            // in between and leave that script's name and line number here.
            memStrCopyBounded(tweakCurrentFileName, fileName, sizeof tweakCurrentFileName);
            tweakCurrentLineNumber = number;
            lineUse(key, value);
        }
    }
}

// directory + fileName in path; a path that does not fit ends the program.
static void tweakPathBuild(const char* directory, const char* fileName, char* path, size_t capacity)
{
    // The two parts are joined without a separator, so directory must bring its own trailing
    // slash. A null directory counts as empty.
    int length = std::snprintf(path, capacity, "%s%s", directory ? directory : "", fileName);
    // snprintf returns the length the full text needs without its terminator, so a result equal to
    // capacity already means that the path was cut.
    if (length < 0 || size_t(length) >= capacity) {
        debugFatalExitf(__FILE__, __LINE__, "tweakFileLoad: path too long: %s%s", directory ? directory : "", fileName);
    }
}

// Shared body of tweakFileLoad and tweakFileLoadStruct, which differ only in how lineUse finds the
// destination. The file stays open while the parsers run, and the result is 0 whenever the
// function returns.
template <typename LineUse>
static int tweakFileRead(const char* directory, const char* fileName, LineUse lineUse)
{
    char path[FILE_NAME_CAPACITY];
    tweakPathBuild(directory, fileName, path, sizeof path);
    FileHandle handle = fileOpen(path, FILE_TEXT);
    tweakLinesRead(
        fileName, [handle](char* line, size_t capacity) { return fileTextLineGet(handle, line, capacity); }, lineUse);
    fileHandleClose(handle);
    return 0;
}

int tweakFileLoad(const char* directory, const char* fileName, const TweakEntry* table)
{
    return tweakFileRead(directory, fileName, [directory, table](const char* key, char* value) {
        if (const TweakEntry* row = tweakTableFind(table, key)) {
            row->parser(directory, value, row->variable, row->size);
        }
    });
}

int tweakFileLoadStruct(const char* directory, const char* fileName, const TweakStructEntry* table, void* record)
{
    return tweakFileRead(directory, fileName, [directory, table, record](const char* key, char* value) {
        if (const TweakStructEntry* row = tweakStructTableFind(table, key)) {
            // The address is formed from record on each call, so one table can fill many records.
            // The record must have the type that the table's offsets were taken from.
            row->parser(directory, value, static_cast<char*>(record) + row->offset, row->size);
        }
    });
}

// One line of a C stream without its line end (a CR before the LF goes too).
static int tweakStreamLineGet(FILE* stream, char* line, size_t capacity)
{
    // Reading the first character ahead of the loop tells the end of the stream from an empty
    // line, which returns 0. A last line without a line feed is still delivered, and the end is
    // reported by the next call.
    int c = getc_unlocked(stream);
    if (c == EOF) {
        return FILE_END_OF_FILE;
    }
    size_t length = 0;
    while (c != EOF && c != '\n' && length + 1 < capacity) {
        line[length++] = char(c);
        // Once the buffer is full the next character stays in the stream. Otherwise a line of
        // exactly 650 characters would lose its line feed here, and tweakLinesRead would drop the
        // following line as the tail of this one.
        if (length + 1 < capacity) {
            c = getc_unlocked(stream);
        }
    }
    // A CR goes only when the LF was really read after it. In a full buffer c is still the last
    // stored character, so a CR there stays.
    if (length > 0 && line[length - 1] == '\r' && c == '\n') {
        --length;
    }
    line[length] = '\0';
    return int(length);
}

// Reads from the stream's current position to its end and leaves the stream open; closing it is up
// to the caller.
void tweakStreamLoad(const char* directory, const char* fileName, FILE* stream, const TweakEntry* table)
{
    tweakLinesRead(
        fileName, [stream](char* line, size_t capacity) { return tweakStreamLineGet(stream, line, capacity); },
        [directory, table](const char* key, char* value) {
            if (const TweakEntry* row = tweakTableFind(table, key)) {
                row->parser(directory, value, row->variable, row->size);
            }
        });
}

int tweakFileLoadDirect(const char* directory, const char* fileName, const TweakEntry* table)
{
    char path[FILE_PATH_CAPACITY];
    tweakPathBuild(directory, fileName, path, sizeof path);
    // A file of the user's own folder: never a link, never anything but a file.
    FILE* stream = platFileOpen(path, "r", PLAT_OPEN_NO_LINK);
    if (!stream) {
        // A missing file is not an error: the variables keep their values and the result is 0, the
        // same as after a file that was read and closed without trouble.
        return 0;
    }
    tweakStreamLoad(directory, fileName, stream, table);
    return std::fclose(stream);
}

// Parsers ----------------------------------------------------------------

template <typename T>
static void tweakStore(void* destination, size_t size, T value)
{
    // The type of value decides how many bytes are written, which is why callers cast before the
    // call. A larger destination gets its first bytes set and keeps the rest; memcpy asks for no
    // alignment.
    if (size >= sizeof value) {
        std::memcpy(destination, &value, sizeof value);
    }
}

// The bytes at offset of a destination of size bytes; null when they do not fit.
static void* tweakSlot(void* destination, size_t size, size_t offset, size_t bytes)
{
    // offset must come from an index that is not negative. For index -1 of a float array, offset
    // is 4 below zero, wrapped; adding 4 gives 0, which passes the test and would yield an address
    // in front of the array.
    return offset + bytes <= size ? static_cast<char*>(destination) + offset : nullptr;
}

static bool tweakScanReal(const char* value, float* real)
{
    // An empty text makes sscanf return EOF, not 0, hence the test for exactly 1. Text behind the
    // number is ignored, so "5abc" reads as 5.
    return std::sscanf(value, "%f", real) == 1;
}

static bool tweakScanInt(const char* value, int* integer)
{
    return std::sscanf(value, "%d", integer) == 1;
}

void tweakReadReal(const char*, char* value, void* destination, size_t size)
{
    float real = 0;
    if (tweakScanReal(value, &real)) {
        tweakStore(destination, size, real);
    }
}

void tweakReadRealSquared(const char*, char* value, void* destination, size_t size)
{
    float real = 0;
    if (tweakScanReal(value, &real)) {
        tweakStore(destination, size, real * real);
    }
}

// Scans "%d" and stores it as a T (cut to its width).
template <typename T>
static void tweakIntegerStore(const char* value, void* destination, size_t size)
{
    int integer = 0;
    if (tweakScanInt(value, &integer)) {
        tweakStore(destination, size, T(integer));
    }
}

void tweakReadInt(const char*, char* value, void* destination, size_t size)
{
    tweakIntegerStore<int32_t>(value, destination, size);
}

void tweakReadUint(const char* directory, char* value, void* destination, size_t size)
{
    // Signed storage gives the same bits: "-1" leaves 4294967295 in an unsigned variable.
    tweakReadInt(directory, value, destination, size);
}

void tweakReadShort(const char*, char* value, void* destination, size_t size)
{
    tweakIntegerStore<int16_t>(value, destination, size);
}

void tweakReadUshort(const char* directory, char* value, void* destination, size_t size)
{
    // The cut to 16 bits keeps the pattern: 40000 is stored as 0x9C40, which an unsigned variable
    // reads back as 40000.
    tweakReadShort(directory, value, destination, size);
}

void tweakReadByte(const char*, char* value, void* destination, size_t size)
{
    // Only the low 8 bits remain, so 300 is stored as 44 and -1 as 255.
    tweakIntegerStore<uint8_t>(value, destination, size);
}

void tweakReadUbyte(const char* directory, char* value, void* destination, size_t size)
{
    tweakReadByte(directory, value, destination, size);
}

void tweakReadBool(const char*, char* value, void* destination, size_t size)
{
    // Unlike the number parsers this one stores for any text: whatever is not true writes 0. It
    // needs 4 bytes, so a one-byte bool must use tweakReadBoolByte or it stays unchanged.
    tweakStore(destination, size, int32_t(tweakTextIsTrue(value)));
}

void tweakReadBoolByte(const char*, char* value, void* destination, size_t size)
{
    tweakStore(destination, size, uint8_t(tweakTextIsTrue(value)));
}

// The bit number of a "BIT%d" value below limit; -1 otherwise.
static int tweakBitNumber(const char* value, int limit)
{
    int bit = -1;
    // "BIT" must be in capitals. The limit keeps the callers' shifts within the width of their
    // variable: with limit 32, "BIT31" gives 31 and "BIT32" gives -1.
    if (std::strncmp(value, "BIT", 3) != 0 || !tweakScanInt(value + 3, &bit) || bit < 0 || bit >= limit) {
        return -1;
    }
    return bit;
}

void tweakReadBitFlag(const char*, char* value, void* destination, size_t size)
{
    int bit = tweakBitNumber(value, 32);
    uint32_t flags = 0;
    if (bit >= 0 && size >= sizeof flags) {
        // The old flags are read first, so repeated lines of one key add up instead of replacing
        // each other: "BIT0" and then "BIT3" turn 0 into 9. The variable therefore needs a defined
        // starting value.
        std::memcpy(&flags, destination, sizeof flags);
        tweakStore(destination, size, uint32_t(flags | 1u << bit));
    }
}

void tweakReadBitFlag16(const char*, char* value, void* destination, size_t size)
{
    int bit = tweakBitNumber(value, 16);
    uint16_t flags = 0;
    if (bit >= 0 && size >= sizeof flags) {
        std::memcpy(&flags, destination, sizeof flags);
        tweakStore(destination, size, uint16_t(flags | 1u << bit));
    }
}

void tweakReadColor(const char*, char* value, void* destination, size_t size)
{
    int red = 0;
    int green = 0;
    int blue = 0;
    // A blank after a comma is accepted, one before it ends the scan and nothing is stored.
    // "255,128,0" is stored as 0xFF0080FF.
    if (std::sscanf(value, "%d,%d,%d", &red, &green, &blue) == 3) {
        tweakStore(destination, size,
                   uint32_t(red & 0xFF) | uint32_t(green & 0xFF) << 8 | uint32_t(blue & 0xFF) << 16 | 0xFF000000u);
    }
}

void tweakReadColorRGBA(const char*, char* value, void* destination, size_t size)
{
    int red = 0;
    int green = 0;
    int blue = 0;
    int alpha = 0;
    if (std::sscanf(value, "%d,%d,%d,%d", &red, &green, &blue, &alpha) == 4) {
        // Without masks a component above 255 spills into the next one: a red of 256 sets the
        // lowest bit of green. Three components without an alpha store nothing.
        tweakStore(destination, size, uint32_t(red) | uint32_t(green) << 8 | uint32_t(blue) << 16 | uint32_t(alpha) << 24);
    }
}

static void tweakVectorStore(void* destination, size_t size, float x, float y, float z)
{
    const float vector[3] = {x, y, z};
    // Stores the three floats together or not at all, so a row for these parsers must cover 12
    // bytes.
    if (size >= sizeof vector) {
        std::memcpy(destination, vector, sizeof vector);
    }
}

void tweakReadVector(const char*, char* value, void* destination, size_t size)
{
    float a = 0;
    float b = 0;
    float c = 0;
    if (std::sscanf(value, "%f,%f,%f", &a, &b, &c) == 3) {
        tweakVectorStore(destination, size, a, b, c);
    }
}

void tweakReadVectorSwizzled(const char*, char* value, void* destination, size_t size)
{
    float a = 0;
    float b = 0;
    float c = 0;
    if (std::sscanf(value, "%f,%f,%f", &a, &b, &c) == 3) {
        // "1,2,3" is stored as (2, 3, -1).
        tweakVectorStore(destination, size, b, c, -a);
    }
}

void tweakReadStringCopy(const char*, char* value, void* destination, size_t size)
{
    if (size > 0) {
        memStrCopyBounded(static_cast<char*>(destination), value, size);
    }
}

void tweakReadStringDup(const char*, char* value, void* destination, size_t size)
{
    // Leaves before the copy is made; in a destination too small for a pointer, tweakStore would
    // drop the new copy and nothing would own it.
    if (size < sizeof(char*)) {
        return;
    }
    // A repeated key replaces its earlier copy, which goes back to the heap.
    char* earlier = nullptr;
    std::memcpy(&earlier, destination, sizeof earlier);
    // The new pointer is stored before the old text is released, so the variable never points to
    // released memory. Any other place that kept the old pointer does so afterwards.
    tweakStore(destination, size, memStrClone(value));
    if (earlier) {
        memRelease(earlier);
    }
}

// The angle of a value in degrees as radians (double); false when it does not scan.
static bool tweakScanRadians(const char* value, double* radians)
{
    float degrees = 0;
    if (!tweakScanReal(value, &degrees)) {
        return false;
    }
    *radians = double(degrees) * double(TWEAK_DEG_TO_RAD);
    return true;
}

void tweakReadDegToRad(const char*, char* value, void* destination, size_t size)
{
    double radians = 0;
    // radians is set only when the scan succeeds, so a value that is no number never reaches the
    // conversion. 180 gives about 3.1415926.
    if (tweakScanRadians(value, &radians)) {
        tweakStore(destination, size, float(radians));
    }
}

void tweakReadCosDeg(const char*, char* value, void* destination, size_t size)
{
    double radians = 0;
    if (tweakScanRadians(value, &radians)) {
        tweakStore(destination, size, float(mathCosDouble(radians)));
    }
}

void tweakReadSinDeg(const char*, char* value, void* destination, size_t size)
{
    double radians = 0;
    if (tweakScanRadians(value, &radians)) {
        tweakStore(destination, size, float(mathSinDouble(radians)));
    }
}

void tweakReadTanDeg(const char*, char* value, void* destination, size_t size)
{
    double radians = 0;
    if (tweakScanRadians(value, &radians)) {
        tweakStore(destination, size, float(mathTanDouble(radians)));
    }
}

void tweakReadCosSqDeg(const char*, char* value, void* destination, size_t size)
{
    double radians = 0;
    if (tweakScanRadians(value, &radians)) {
        // Rounded to float before it is squared. Squaring the double and rounding afterwards could
        // change the last bit of the stored value.
        float cosine = float(mathCosDouble(radians));
        tweakStore(destination, size, cosine * cosine);
    }
}

// The name readers, registered by their owners; kept for the program.
static TweakNameReader tweakNameReaders[int(TweakNames::Count)];

void tweakNameReaderSet(TweakNames kind, TweakNameReader reader)
{
    // A kind outside the enumerators is ignored. The test and the array size rest on ShipType
    // being first and Count last, so a new kind belongs between them. Registering a kind again
    // replaces its reader.
    if (kind >= TweakNames::ShipType && kind < TweakNames::Count) {
        tweakNameReaders[int(kind)] = reader;
    }
}

// The value of a name of a kind, through the kind's reader.
static int tweakNameValue(TweakNames kind, const char* name)
{
    const TweakNameReader reader = tweakNameReaders[int(kind)];
    // The array starts out zeroed, so a kind that nobody registered is found here as null instead
    // of being called.
    if (reader == nullptr) {
        debugFatalExitf(__FILE__, __LINE__, "tweak: no reader of names of kind %d is registered (reading \"%s\")",
                        int(kind), name);
    }
    return reader(name);
}

// Stores the value of the first word as a name of a kind.
static void tweakTypeStore(char* value, void* destination, size_t size, TweakNames kind)
{
    char name[TWEAK_NAME_CAPACITY];
    // The 63 leaves room for the terminator and must change together with TWEAK_NAME_CAPACITY. An
    // unknown name is not skipped: the reader's -1 replaces the variable's earlier value.
    if (std::sscanf(value, "%63s", name) == 1) {
        tweakStore(destination, size, int32_t(tweakNameValue(kind, name)));
    }
}

// This parser and the seven after it, up to tweakReadFormation, differ only in the kind whose
// reader translates the name.
void tweakReadShipType(const char*, char* value, void* destination, size_t size)
{
    tweakTypeStore(value, destination, size, TweakNames::ShipType);
}

void tweakReadRace(const char*, char* value, void* destination, size_t size)
{
    tweakTypeStore(value, destination, size, TweakNames::Race);
}

void tweakReadShipClass(const char*, char* value, void* destination, size_t size)
{
    tweakTypeStore(value, destination, size, TweakNames::ShipClass);
}

void tweakReadTactics(const char*, char* value, void* destination, size_t size)
{
    tweakTypeStore(value, destination, size, TweakNames::Tactics);
}

void tweakReadGunType(const char*, char* value, void* destination, size_t size)
{
    tweakTypeStore(value, destination, size, TweakNames::GunKind);
}

void tweakReadGunSoundType(const char*, char* value, void* destination, size_t size)
{
    tweakTypeStore(value, destination, size, TweakNames::GunSound);
}

void tweakReadBulletType(const char*, char* value, void* destination, size_t size)
{
    tweakTypeStore(value, destination, size, TweakNames::Bullet);
}

void tweakReadFormation(const char*, char* value, void* destination, size_t size)
{
    tweakTypeStore(value, destination, size, TweakNames::Formation);
}

void tweakReadShipTypeReal(const char*, char* value, void* destination, size_t size)
{
    char name[TWEAK_NAME_CAPACITY];
    float real = 0;
    if (std::sscanf(value, "%63s %f", name, &real) != 2) {
        return;
    }
    int type = tweakNameValue(TweakNames::ShipType, name);
    // size is that of the whole array and the type's value is the index. The sign is tested first
    // because tweakSlot cannot recognise a negative index. With 59 floats, 236 bytes, type 58 ends
    // exactly at 236 and fits, while 59 does not.
    if (void* slot = type >= 0 ? tweakSlot(destination, size, size_t(type) * sizeof real, sizeof real) : nullptr) {
        std::memcpy(slot, &real, sizeof real);
    }
}

void tweakReadShipTypeInt(const char*, char* value, void* destination, size_t size)
{
    char name[TWEAK_NAME_CAPACITY];
    int integer = 0;
    if (std::sscanf(value, "%63s %d", name, &integer) != 2) {
        return;
    }
    int type = tweakNameValue(TweakNames::ShipType, name);
    int32_t stored = integer;
    if (void* slot = type >= 0 ? tweakSlot(destination, size, size_t(type) * sizeof stored, sizeof stored) : nullptr) {
        std::memcpy(slot, &stored, sizeof stored);
    }
}

void tweakReadShipTypeQuad(const char*, char* value, void* destination, size_t size)
{
    char name[TWEAK_NAME_CAPACITY];
    float v[4] = {};
    if (std::sscanf(value, "%63s %f %f %f %f", name, &v[0], &v[1], &v[2], &v[3]) != 5) {
        return;
    }
    int type = tweakNameValue(TweakNames::ShipType, name);
    // The middle two numbers change places: "1 2 3 4" after the name is stored as 1, 3, 2, 4. The
    // flag tells types that had a line from those that had none, provided that the array starts
    // zeroed.
    TweakShipTypeQuad quad = {{v[0], v[2], v[1], v[3]}, 1};
    if (void* slot = type >= 0 ? tweakSlot(destination, size, size_t(type) * sizeof quad, sizeof quad) : nullptr) {
        std::memcpy(slot, &quad, sizeof quad);
    }
}

// The element [tactics][class] of a float array with 10 columns per row for
// "<tactics> <class or Default> %f"; null when the names or the slot do not fit.
static void* tweakTacticClassSlot(char* value, void* destination, size_t size, float* real)
{
    char tactics[TWEAK_NAME_CAPACITY];
    char shipClass[TWEAK_NAME_CAPACITY];
    if (std::sscanf(value, "%63s %63s %f", tactics, shipClass, real) != 3) {
        return nullptr;
    }
    int row = tweakNameValue(TweakNames::Tactics, tactics);
    // "Default" is compared here, in exactly this spelling, before the class reader is asked, and
    // maps to column 9.
    int column = !std::strcmp(shipClass, "Default") ? TWEAK_CLASS_COLUMNS - 1
                                                    : tweakNameValue(TweakNames::ShipClass, shipClass);
    // The column needs its own upper limit: column 10 would land in column 0 of the next row,
    // which tweakSlot cannot notice. Too large a row is left to tweakSlot, which checks it against
    // the array's size.
    if (row < 0 || column < 0 || column >= TWEAK_CLASS_COLUMNS) {
        return nullptr;
    }
    // Row 2 with "Default" is element 2 * 10 + 9 = 29, at byte 116.
    return tweakSlot(destination, size, (size_t(row) * TWEAK_CLASS_COLUMNS + size_t(column)) * sizeof(float), sizeof(float));
}

void tweakReadTacticClassReal(const char*, char* value, void* destination, size_t size)
{
    float real = 0;
    if (void* slot = tweakTacticClassSlot(value, destination, size, &real)) {
        std::memcpy(slot, &real, sizeof real);
    }
}

void tweakReadTacticClassCosDeg(const char*, char* value, void* destination, size_t size)
{
    float degrees = 0;
    if (void* slot = tweakTacticClassSlot(value, destination, size, &degrees)) {
        // degrees was filled by tweakTacticClassSlot during its scan. The angle is formed as in
        // tweakScanRadians, so both ways give the same cosine for the same text.
        float cosine = float(mathCosDouble(double(degrees) * double(TWEAK_DEG_TO_RAD)));
        std::memcpy(slot, &cosine, sizeof cosine);
    }
}

void tweakReadRaceShipTypeEntry(const char*, char* value, void* destination, size_t size)
{
    char race[TWEAK_NAME_CAPACITY];
    char shipType[TWEAK_NAME_CAPACITY];
    float a = 0;
    float b = 0;
    float c = 0;
    int i = 0;
    int j = 0;
    if (size < sizeof(TweakRaceShipTypeBlock) ||
        std::sscanf(value, "%63s %63s %f %f %f %d %d", race, shipType, &a, &b, &c, &i, &j) != 7) {
        return;
    }
    int r = tweakNameValue(TweakNames::Race, race);
    int t = tweakNameValue(TweakNames::ShipType, shipType);
    // The entry is written through array indices, not through tweakSlot, so both indices need both
    // limits here. An unknown race or ship type leaves the block as it was.
    if (r < 0 || r >= TWEAK_RACES || t < 0 || t >= TWEAK_SHIP_TYPES) {
        return;
    }
    auto* block = static_cast<TweakRaceShipTypeBlock*>(destination);
    // The same reordering as in tweakReadVectorSwizzled: the numbers 1 2 3 4 5 after the names
    // give the triple (2, 3, -1), first 4 and second 5.
    block->vectors[r][t][0] = b;
    block->vectors[r][t][1] = c;
    block->vectors[r][t][2] = -a;
    block->first[r][t] = i;
    block->second[r][t] = j;
}

static void tweakPairStore(void* destination, size_t size, float first, float second)
{
    const float pair[2] = {first, second};
    // Needs 8 bytes. A row made by tweakEntry for a single float has 4 and would store nothing;
    // tweakEntryFields with a count of 2 covers both fields.
    if (size >= sizeof pair) {
        std::memcpy(destination, pair, sizeof pair);
    }
}

void tweakReadRealAndRoot(const char*, char* value, void* destination, size_t size)
{
    float real = 0;
    if (tweakScanReal(value, &real)) {
        // 9 is stored as 9 and 3. A negative number is stored as it is, with NaN as its root.
        tweakPairStore(destination, size, real, std::sqrt(real));
    }
}

void tweakReadRealDup(const char*, char* value, void* destination, size_t size)
{
    float real = 0;
    if (tweakScanReal(value, &real)) {
        tweakPairStore(destination, size, real, real);
    }
}

void tweakReadHorseBars(const char*, char* value, void* destination, size_t size)
{
    // Read wide, so that a count beyond 32 bits is too many, not wrapped.
    long long count = 0;
    int consumed = 0;
    // "%n" does not add to the result of sscanf, so one conversion means that the count was read;
    // consumed then tells where the reals begin. A value without a count leaves the destination
    // alone.
    if (std::sscanf(value, "%lld%n", &count, &consumed) != 1) {
        return;
    }
    // The order matters: a negative count is caught before the cast to unsigned, and a tiny size
    // before the subtraction could wrap. A destination of 44 bytes takes up to (44 - 4) / 4 = 10
    // reals.
    if (count < 0 || size < sizeof(int32_t) || uint64_t(count) > (size - sizeof(int32_t)) / sizeof(float)) {
        debugFatalExitf(__FILE__, __LINE__, "Invalid specification in tweak.script %s", value);
    }
    int32_t stored = int32_t(count);
    std::memcpy(destination, &stored, sizeof stored);
    const char* at = value + consumed;
    for (int32_t i = 0; i < stored; ++i) {
        // "%f" skips blanks by itself but not commas, so the separators are stepped over first.
        // For "2, 0.5,1" the reals 0.5 and 1 go to bytes 4 and 8, behind the count at byte 0.
        at += std::strspn(at, " \t,");
        float real = 0;
        int length = 0;
        if (std::sscanf(at, "%f%n", &real, &length) != 1) {
            debugFatalExitf(__FILE__, __LINE__, "Invalid specification in tweak.script %s", value);
        }
        // Numbers beyond the announced count are never read, and a count of 0 stores just the
        // count.
        std::memcpy(static_cast<char*>(destination) + sizeof stored + size_t(i) * sizeof real, &real, sizeof real);
        at += length;
    }
}
