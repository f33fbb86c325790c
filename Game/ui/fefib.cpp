// Front-end screen files: the reader.  The byte layout is at the top of
// ui/fib.h.  Reading goes in two passes over the bytes: the first checks every
// count, offset and string against the file's size and counts the records,
// the second fills one heap block with them; the names point into a copy of
// the file's bytes kept with the records.
#include "ui/fefib.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/debug.h"
#include "core/file.h"
#include "core/main.h"
#include "core/mem.h"
#include "render/fontreg.h"
#include "ui/fe.h"

namespace {

// A view of the file's bytes that it does not own. The readers index without any range test, so an
// offset must have been proved by stringFits, arrayFits or the header test before it is read.
struct FibReader {
    const uint8_t* bytes;
    size_t size;
    char* why;
    size_t whySize;

    // Built byte by byte, low byte first, so an odd offset and any host byte order work: bytes 34
    // 12 (hex) read as 0x1234.
    uint16_t u16(size_t at) const { return uint16_t(bytes[at] | bytes[at + 1] << 8); }
    uint32_t u32(size_t at) const
    {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
               uint32_t(bytes[at + 3]) << 24;
    }
    int16_t s16(size_t at) const { return int16_t(u16(at)); }
    int32_t s32(size_t at) const { return int32_t(u32(at)); }

    // Formats the reason into why, cut to whySize, and returns false so that a check can return
    // the call itself. The format attribute counts from 2 because the implicit object is argument
    // 1.
    bool fail(const char* format, ...) const __attribute__((format(printf, 2, 3)))
    {
        va_list args;
        va_start(args, format);
        std::vsnprintf(why, whySize, format, args);
        va_end(args);
        return false;
    }
    // A NUL-ended string starts at the offset and ends inside the file.
    bool stringFits(uint32_t offset) const
    {
        // The offset is compared first; otherwise size - offset would wrap and memchr would search
        // past the end of the file.
        return offset < size && std::memchr(bytes + offset, 0, size - offset) != nullptr;
    }
    bool arrayFits(uint32_t offset, size_t count, size_t recordSize) const
    {
        // Summed in 64 bits so that a large offset cannot wrap to a small one: 0xFFFFFFF0 plus 32
        // bytes would come to 16 in 32 bits and pass. An empty array passes too, provided its
        // offset is not beyond the end.
        return uint64_t(offset) + uint64_t(count) * recordSize <= size;
    }
};

// Totals over all screens, gathered by the checking pass. fibBuild sizes its link and atom arrays
// from them.
struct FibCounts {
    size_t links = 0;
    size_t atoms = 0;
};

// The type an atom ends up with: a text in the data word makes a static text
// of any atom but a radio button, unless the data is flagged as no text.
uint8_t fibAtomType(uint8_t type, uint32_t flags, uint32_t data)
{
    // Data 120 on an unflagged bitmap button makes it a static text, and its font word then names
    // a font instead of a bitmap. A radio button is exempt because its data word is its value.
    if (data != 0 && type != FA_RADIO && !(flags & FAF_DATA_NOT_TEXT)) {
        return FA_STATIC_TEXT;
    }
    return type;
}

// Checks the strings that fibAtomRead will turn into pointers, choosing them by the same resolved
// type; the two must stay in step. The caller has already shown that the record itself lies in the
// file.
bool fibAtomCheck(const FibReader& in, size_t at, const char* screen, uint16_t index)
{
    const uint32_t name = in.u32(at + 0);
    const uint32_t flags = in.u32(at + 4);
    const uint8_t type = fibAtomType(in.bytes[at + 12], flags, in.u32(at + 40));
    const uint32_t data = in.u32(at + 40);
    const uint32_t font = in.u32(at + 44);
    if (name != 0 && !in.stringFits(name)) {
        return in.fail("screen %s, atom %u: name at %u outside the file", screen, index, name);
    }
    // Only the first text is proved here; fibTexts tests the ones after it as it walks. For other
    // types the data word is not an offset, so it is left alone.
    if (type == FA_STATIC_TEXT && data != 0 && !in.stringFits(data)) {
        return in.fail("screen %s, atom %u: text at %u outside the file", screen, index, data);
    }
    if ((type == FA_STATIC_TEXT || type == FA_BITMAP_BUTTON) && font != 0 && !in.stringFits(font)) {
        return in.fail("screen %s, atom %u: %s name at %u outside the file", screen, index,
                       type == FA_STATIC_TEXT ? "font" : "bitmap", font);
    }
    return true;
}

// Each step makes the next one's reads valid: header, screen table, screen name, arrays, then the
// records in them. When it returns false the counts are partial and must not be used.
bool fibCheck(const FibReader& in, FibCounts* counts)
{
    if (in.size < FIB_HEADER_SIZE) {
        return in.fail("%zu bytes, shorter than the %zu-byte header", in.size, FIB_HEADER_SIZE);
    }
    const uint16_t nScreens = in.u16(10);
    if (!in.arrayFits(FIB_HEADER_SIZE, nScreens, FIB_SCREEN_SIZE)) {
        return in.fail("%u screens do not fit in %zu bytes", nScreens, in.size);
    }
    for (uint16_t s = 0; s < nScreens; ++s) {
        const size_t at = FIB_HEADER_SIZE + size_t(s) * FIB_SCREEN_SIZE;
        const uint32_t name = in.u32(at);
        // Checked before anything else in the screen, because the later messages print the name.
        if (!in.stringFits(name)) {
            return in.fail("screen %u: name at %u outside the file", s, name);
        }
        const char* screen = reinterpret_cast<const char*>(in.bytes + name);
        const uint16_t nLinks = in.u16(at + 8);
        const uint16_t nAtoms = in.u16(at + 10);
        const uint32_t links = in.u32(at + 12);
        const uint32_t atoms = in.u32(at + 16);
        if (nAtoms == 0) {
            return in.fail("screen %s has no atoms", screen);
        }
        if (!in.arrayFits(links, nLinks, FIB_LINK_SIZE)) {
            return in.fail("screen %s: %u links at %u outside the file", screen, nLinks, links);
        }
        if (!in.arrayFits(atoms, nAtoms, FIB_ATOM_SIZE)) {
            return in.fail("screen %s: %u atoms at %u outside the file", screen, nAtoms, atoms);
        }
        for (uint16_t l = 0; l < nLinks; ++l) {
            const size_t link = links + size_t(l) * FIB_LINK_SIZE;
            // Names of a link without FLF_VALID go unchecked; fibBuild stores null for them and
            // never follows their offsets.
            if ((in.u32(link + 4) & FLF_VALID) &&
                (!in.stringFits(in.u32(link)) || !in.stringFits(in.u32(link + 8)))) {
                return in.fail("screen %s, link %u: a name outside the file", screen, l);
            }
        }
        for (uint16_t a = 0; a < nAtoms; ++a) {
            if (!fibAtomCheck(in, atoms + size_t(a) * FIB_ATOM_SIZE, screen, a)) {
                return false;
            }
        }
        // Screens that point at the same array in the file are counted separately, since fibBuild
        // gives each screen its own records.
        counts->links += nLinks;
        counts->atoms += nAtoms;
    }
    return true;
}

const char* fibString(const uint8_t* bytes, uint32_t offset)
{
    return reinterpret_cast<const char*>(bytes + offset);
}

// The texts of a static text: up to one string per language, consecutive;
// languages past the end of the file read "".
void fibTexts(const FibReader& in, const uint8_t* copy, uint32_t offset, FibAtom* atom)
{
    static const char empty[] = "";
    for (const char*& text : atom->texts) {
        text = empty;
    }
    if (offset == 0) {
        return;
    }
    // Offsets are tested against the input but point into the copy, which has the same layout.
    // With "Yes" at 100 and "Oui" at 104 in a file of 108 bytes, the third language starts at 108,
    // fails the test and keeps "".
    for (int language = 0; language < FIB_LANGUAGES && in.stringFits(offset); ++language) {
        atom->texts[language] = fibString(copy, offset);
        offset += uint32_t(std::strlen(atom->texts[language]) + 1);
    }
}

// Needs bytes that passed fibCheck. It fills the layout rectangle only; the placed x, y, width and
// height are set by fibBuild once the whole screen is read.
void fibAtomRead(const FibReader& in, const uint8_t* copy, size_t at, FibAtom* atom)
{
    *atom = FibAtom{};
    const uint32_t name = in.u32(at + 0);
    atom->name = name != 0 ? fibString(copy, name) : nullptr;
    atom->flags = in.u32(at + 4);
    atom->type = in.bytes[at + 12];
    atom->focusOrder = in.u16(at + 14);
    atom->colorA = in.u32(at + 16);
    atom->colorB = in.u32(at + 20);
    const int16_t x = in.s16(at + 24);
    const int16_t y = in.s16(at + 28);
    const int16_t right = in.s16(at + 32);
    const int16_t bottom = in.s16(at + 36);
    // Decided on the type stored in the file, before the data word can change it, so a list window
    // that becomes a static text still gives up the scroll room.
    const int32_t scrollRoom = atom->type == FA_LIST_WINDOW ? FIB_LIST_SCROLL_ROOM : 0;
    atom->layoutX = x;
    atom->layoutY = y;
    // The file stores corners and the atom stores a size: x 10 and right 110 give a width of 100,
    // less any scroll room.
    atom->layoutWidth = int16_t(right - x - scrollRoom);
    atom->layoutHeight = int16_t(bottom - y);
    const uint32_t data = in.u32(at + 40);
    const uint32_t font = in.u32(at + 44);
    // From here on the branches test the resolved type, as fibAtomCheck did.
    atom->type = fibAtomType(atom->type, atom->flags, data);
    if (atom->type == FA_RADIO) {
        atom->value = int32_t(data);
    }
    // Offset 0 for the other types sets every language to "", so the texts are never null.
    fibTexts(in, copy, atom->type == FA_STATIC_TEXT ? data : 0, atom);
    if (font != 0 && atom->type == FA_STATIC_TEXT) {
        atom->fontName = fibString(copy, font);
        atom->font = fontRegAcquire(atom->fontName);
    } else if (font != 0 && atom->type == FA_BITMAP_BUTTON) {
        atom->bitmapName = fibString(copy, font);
    }
    atom->hotKeyModifiers = in.bytes[at + 48];
    std::memcpy(atom->hotKeys, in.bytes + at + 49, FIB_LANGUAGES);
    atom->borderType = in.s32(at + 56);
    atom->borderStyle = in.s32(at + 60);
}

// Works on resolved types, so the atoms must have been read first; a menu item that its data word
// turned into a static text does not count.
bool fibScreenKeepsLayout(const FibScreen& screen)
{
    if (std::strcmp(screen.name, "HyperspaceRollCall") == 0) {
        return true;
    }
    for (uint16_t a = 0; a < screen.nAtoms; ++a) {
        if (screen.atoms[a].type == FA_MENU_ITEM) {
            return true;
        }
    }
    return false;
}

// Rounds up to a multiple of 16: 1 gives 16, 16 stays 16, 17 gives 32.
constexpr size_t fibAligned(size_t n)
{
    return (n + 15) & ~size_t(15);
}

// The block holds the FibFile, screens, links, atoms, byte copy and file name, in that order. The
// FibFile comes first so that releasing its pointer frees everything. The counts must come from
// fibCheck on these same bytes, as the filling loops do not test for room.
FibFile* fibBuild(const FibReader& in, const FibCounts& counts, const char* fileName)
{
    const uint16_t nScreens = in.u16(10);
    const size_t nameLength = std::strlen(fileName) + 1;
    const size_t screensAt = fibAligned(sizeof(FibFile));
    const size_t linksAt = screensAt + fibAligned(nScreens * sizeof(FibScreen));
    const size_t atomsAt = linksAt + fibAligned(counts.links * sizeof(FibLink));
    const size_t bytesAt = atomsAt + fibAligned(counts.atoms * sizeof(FibAtom));
    const size_t nameAt = bytesAt + in.size;
    auto* block = static_cast<uint8_t*>(memAlloc(nameAt + nameLength, MEM_FROM_TOP));
    auto* file = reinterpret_cast<FibFile*>(block);
    auto* links = reinterpret_cast<FibLink*>(block + linksAt);
    auto* atoms = reinterpret_cast<FibAtom*>(block + atomsAt);
    uint8_t* copy = block + bytesAt;
    // Must precede the record loops, because fibTexts measures its strings in the copy.
    std::memcpy(copy, in.bytes, in.size);
    std::memcpy(block + nameAt, fileName, nameLength);
    file->fileName = reinterpret_cast<const char*>(block + nameAt);
    file->nScreens = nScreens;
    file->screens = reinterpret_cast<FibScreen*>(block + screensAt);

    for (uint16_t s = 0; s < nScreens; ++s) {
        const size_t at = FIB_HEADER_SIZE + size_t(s) * FIB_SCREEN_SIZE;
        FibScreen& screen = file->screens[s];
        screen.name = fibString(copy, in.u32(at));
        screen.nLinks = in.u16(at + 8);
        screen.nAtoms = in.u16(at + 10);
        const uint32_t linkArray = in.u32(at + 12);
        const uint32_t atomArray = in.u32(at + 16);
        // A warning is enough, since the records are read byte by byte and never through a cast
        // pointer.
        if (linkArray % 4 != 0) {
            debugPrintf("\nWARNING links %s not byte aligned", fileName);
        }
        if (atomArray % 4 != 0) {
            debugPrintf("\nWARNING atoms %s not byte aligned", fileName);
        }
        screen.links = links;
        screen.atoms = atoms;
        screen.file = file;
        // The links pointer, like atoms below, runs on across screens, so each screen's array
        // starts where the previous one ended.
        for (uint16_t l = 0; l < screen.nLinks; ++l, ++links) {
            const size_t link = linkArray + size_t(l) * FIB_LINK_SIZE;
            links->flags = in.u32(link + 4);
            const bool valid = (links->flags & FLF_VALID) != 0;
            links->name = valid ? fibString(copy, in.u32(link)) : nullptr;
            links->target = valid ? fibString(copy, in.u32(link + 8)) : nullptr;
        }
        for (uint16_t a = 0; a < screen.nAtoms; ++a, ++atoms) {
            fibAtomRead(in, copy, atomArray + size_t(a) * FIB_ATOM_SIZE, atoms);
        }
        screen.keepLayout = fibScreenKeepsLayout(screen) ? 1 : 0;
        for (uint16_t a = 0; a < screen.nAtoms; ++a) {
            FibAtom& atom = screen.atoms[a];
            if (screen.keepLayout) {
                atom.x = atom.layoutX;
                atom.y = atom.layoutY;
                atom.width = atom.layoutWidth;
                atom.height = atom.layoutHeight;
            } else {
                feAtomPlace(&atom);
            }
        }
    }
    return file;
}

} // namespace

// Moves a layout coordinate by half the spare width: a display 100 pixels wider than the layout
// adds 50, and a narrower one gives a negative shift.
int32_t feCentreX(int32_t x)
{
    return x + (mainScreenWidth - FIB_LAYOUT_WIDTH) / 2;
}

int32_t feCentreY(int32_t y)
{
    return y + (mainScreenHeight - FIB_LAYOUT_HEIGHT) / 2;
}

static bool feLayoutContains(int32_t x, int32_t y)
{
    return 0 <= x && x < FIB_LAYOUT_WIDTH && 0 <= y && y < FIB_LAYOUT_HEIGHT;
}

// Starts from the layout rectangle each time, so it can be repeated for another display size
// without shifts adding up.
void feAtomPlace(FibAtom* atom)
{
    atom->x = atom->layoutX;
    atom->y = atom->layoutY;
    atom->width = atom->layoutWidth;
    atom->height = atom->layoutHeight;
    if (atom->flags & FAF_STRETCH) {
        const int32_t left = feCentreX(0);
        const int32_t top = feCentreY(0);
        const int32_t right = feCentreX(FIB_LAYOUT_WIDTH - 1);
        const int32_t bottom = feCentreY(FIB_LAYOUT_HEIGHT - 1);
        atom->x = feCentreX(atom->x);
        atom->y = feCentreY(atom->y);
        // An atom touching the layout's edge is extended to the display's edge while its far side
        // stays put. With a margin of 80, y 0 and height 100 become y 80, then height 180 and y 0;
        // the height must be changed before y is cleared.
        if (atom->y <= top) {
            atom->height = atom->y + atom->height;
            atom->y = 0;
        }
        if (atom->x <= left) {
            atom->width = atom->x + atom->width;
            atom->x = 0;
        }
        // Uses the y and height adjusted above, so an atom that touches both edges ends up
        // spanning the display, with y plus height at mainScreenHeight - 1.
        if (atom->y + atom->height >= bottom) {
            atom->height = mainScreenHeight - 1 - atom->y;
        }
        if (atom->x + atom->width >= right) {
            atom->width = mainScreenWidth - 1 - atom->x;
        }
        return;
    }
    // Tested in layout coordinates, before centring, so the outcome does not depend on the display
    // size. One corner inside the layout is enough to keep the atom visible.
    const int32_t x0 = atom->x, y0 = atom->y, x1 = atom->x + atom->width, y1 = atom->y + atom->height;
    if (!feLayoutContains(x0, y0) && !feLayoutContains(x1, y0) && !feLayoutContains(x0, y1) &&
        !feLayoutContains(x1, y1)) {
        atom->flags |= FAF_HIDDEN;
    }
    atom->x = feCentreX(atom->x);
    atom->y = feCentreY(atom->y);
}

bool feFibCheck(const uint8_t* bytes, size_t size, char* why, size_t whySize)
{
    const FibReader in{bytes, size, why, whySize};
    FibCounts counts;
    return fibCheck(in, &counts);
}

// The caller may free the bytes afterwards and owns the result until feFibUnload. A failed check
// ends the program here instead of returning null.
FibFile* feFibFromBytes(const uint8_t* bytes, size_t size, const char* fileName)
{
    char why[256];
    const FibReader in{bytes, size, why, sizeof why};
    FibCounts counts;
    if (!fibCheck(in, &counts)) {
        debugFatalExitf(__FILE__, __LINE__, "feFibLoad: bad screen file %s: %s", fileName, why);
    }
    FibFile* file = fibBuild(in, counts, fileName);
    // Screens are registered only once the whole block is filled, so the table never refers to a
    // half-built one.
    for (uint16_t s = 0; s < file->nScreens; ++s) {
        feScreenRegister(&file->screens[s]);
    }
    return file;
}

FibFile* feFibLoad(const char* fileName)
{
    void* bytes = nullptr;
    const int32_t size = fileLoadAlloc(fileName, &bytes, 0);
    FibFile* file = feFibFromBytes(static_cast<const uint8_t*>(bytes), size_t(size), fileName);
    memRelease(bytes);
    return file;
}

void feFibUnload(FibFile* file)
{
    if (file == nullptr) {
        return;
    }
    // The screens lie inside the block, so they leave the table before it is released.
    for (uint16_t s = 0; s < file->nScreens; ++s) {
        feScreenUnregister(&file->screens[s]);
    }
    memRelease(file);
}
