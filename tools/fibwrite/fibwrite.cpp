// Screen-file writer: records and readable source to ".fib" bytes.
#include "fibwrite.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

namespace fibwrite {

namespace {

// Turns source text into Screen records and Screen records into one block of bytes. The parsing
// side goes from parseSource through atomLine to atomOption, each handing its failure text up to
// be prefixed with the line number. The writing side reserves all fixed-size tables first, then
// appends strings behind them and patches their offsets into the tables. Positions are kept as
// offsets, not pointers, because each append may move the vector's memory.
void put16(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    out[at] = uint8_t(v);
    out[at + 1] = uint8_t(v >> 8);
}

void put32(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        out[at + size_t(i)] = uint8_t(v >> (8 * i));
    }
}

// Pads with zeros up to the next multiple; a size that already is one stays unchanged.
void align(std::vector<uint8_t>& out, size_t to)
{
    while (out.size() % to != 0) {
        out.push_back(0);
    }
}

// Appends a string to the pool at the end; its offset.
uint32_t pool(std::vector<uint8_t>& out, const std::string& text)
{
    const auto at = uint32_t(out.size());
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
    return at;
}

} // namespace

// The header takes 12 bytes and each screen record 20, so with two screens the first link table
// starts at 52; three links of 12 bytes then put its atoms at 88. Pool strings start only after
// the last table.
std::vector<uint8_t> write(const std::vector<Screen>& screens)
{
    std::vector<uint8_t> out(12, 0);
    std::memcpy(out.data(), "OVFIB 1", 7);
    put16(out, 10, uint32_t(screens.size()));
    const size_t screensAt = out.size();
    out.resize(screensAt + screens.size() * 20, 0);
    std::vector<size_t> linksAt, atomsAt;
    for (const Screen& s : screens) {
        align(out, 4);
        linksAt.push_back(out.size());
        out.resize(out.size() + s.links.size() * 12, 0);
        align(out, 4);
        // Two extra bytes put the atom table at an offset that is 2 past a multiple of 4; the next
        // screen's align brings the tables back into step.
        if (s.misalignAtoms) {
            out.resize(out.size() + 2, 0);
        }
        atomsAt.push_back(out.size());
        out.resize(out.size() + s.atoms.size() * 76, 0);
    }
    for (size_t i = 0; i < screens.size(); ++i) {
        const Screen& s = screens[i];
        const size_t at = screensAt + i * 20;
        // pool runs before put32 is entered, so the vector has already grown when the offset is
        // stored at the unchanged position.
        put32(out, at, pool(out, s.name));
        put16(out, at + 8, uint32_t(s.links.size()));
        put16(out, at + 10, uint32_t(s.atoms.size()));
        put32(out, at + 12, uint32_t(linksAt[i]));
        put32(out, at + 16, uint32_t(atomsAt[i]));
        for (size_t l = 0; l < s.links.size(); ++l) {
            const size_t link = linksAt[i] + l * 12;
            put32(out, link, pool(out, s.links[l].name));
            put32(out, link + 4, s.links[l].flags);
            put32(out, link + 8, pool(out, s.links[l].target));
        }
        for (size_t a = 0; a < s.atoms.size(); ++a) {
            const Atom& atom = s.atoms[a];
            const size_t p = atomsAt[i] + a * 76;
            // An unnamed atom keeps the zero from the reserved table. Offset 0 lies in the header,
            // so it can't be mistaken for a pooled string.
            if (!atom.name.empty()) {
                put32(out, p, pool(out, atom.name));
            }
            put32(out, p + 4, atom.flags);
            out[p + 12] = atom.type;
            put16(out, p + 14, atom.focusOrder);
            put32(out, p + 16, atom.colorA);
            put32(out, p + 20, atom.colorB);
            // Each edge fills the low half of a 4-byte slot and the upper half stays zero, so -1
            // is stored as FF FF 00 00, not sign-extended.
            put16(out, p + 24, uint16_t(atom.x));
            put16(out, p + 28, uint16_t(atom.y));
            put16(out, p + 32, uint16_t(atom.right));
            put16(out, p + 36, uint16_t(atom.bottom));
            uint32_t data = atom.rawData;
            // Texts take precedence over the value of type 12, and both over rawData, since all
            // three share the slot at 40.
            if (!atom.texts.empty()) {
                data = pool(out, atom.texts[0]);
                // Only the first text's offset is stored, so five strings must follow one another
                // in the pool with nothing between them. Missing ones repeat the last: "A|B" is
                // pooled as A, B, B, B, B, and texts past the fifth are dropped.
                for (size_t t = 1; t < 5; ++t) {
                    pool(out, atom.texts[t < atom.texts.size() ? t : atom.texts.size() - 1]);
                }
            } else if (atom.type == 12) {
                data = uint32_t(atom.value);
            }
            put32(out, p + 40, data);
            // Font and bitmap share the slot at 44; an atom that has both keeps the font.
            if (!atom.font.empty()) {
                put32(out, p + 44, pool(out, atom.font));
            } else if (!atom.bitmap.empty()) {
                put32(out, p + 44, pool(out, atom.bitmap));
            }
            out[p + 48] = atom.hotKeyModifiers;
            std::memcpy(&out[p + 49], atom.hotKeys.data(), 5);
            put32(out, p + 56, uint32_t(atom.borderType));
            put32(out, p + 60, uint32_t(atom.borderStyle));
        }
    }
    return out;
}

namespace {

// Names accepted for an atom's type byte; atomLine also takes the plain number, for types without
// a name.
const std::map<std::string, uint8_t> typeNames = {
    {"user", 1},      {"text", 2},     {"button", 3},  {"checkbox", 4},      {"toggle", 5},   {"scrollbar", 6},
    {"frame7", 7},    {"entry", 8},    {"frame9", 9},  {"frame10", 10},      {"menuitem", 11}, {"radio", 12},
    {"rect", 13},     {"picture", 14}, {"divider", 15}, {"list", 16},        {"bitmapbutton", 17},
    {"sliderh", 18},  {"sliderv", 19}, {"drag", 20},   {"image", 21},
};

// Bits that the "flags" option ORs together. "centre" is the bits of "left" and "right" combined,
// so giving both means the same; bits 20 to 27 are left to the "print" option.
const std::map<std::string, uint32_t> flagNames = {
    {"link", 0x1},          {"callback", 0x2},  {"nottext", 0x4},    {"modal", 0x8},     {"popup", 0x10},
    {"oncreate", 0x20},     {"fill", 0x40},     {"default", 0x80},   {"cancel", 0x100},  {"draggable", 0x400},
    {"border", 0x800},      {"disabled", 0x1000}, {"nobaseoverlap", 0x2000}, {"ondelete", 0x4000},
    {"left", 0x10000},      {"right", 0x20000}, {"centre", 0x30000}, {"stretch", 0x40000},
};

// Splits a line into words; a quoted part keeps its blanks (quotes removed).
std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> out;
    std::string word;
    // Records that a word has begun even if it is still empty, so "" yields an empty word while a
    // run of blanks yields none.
    bool quoted = false, any = false;
    for (char c : line) {
        // Quotes may open in the middle of a word, so text="A B" becomes the single word text=A B.
        // An unclosed quote runs to the end of the line.
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && std::isspace(static_cast<unsigned char>(c))) {
            if (any) {
                out.push_back(word);
            }
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (any) {
        out.push_back(word);
    }
    return out;
}

// Empty parts in the middle are kept but one at the end is not: "a||b" gives three parts, "a|"
// gives one and an empty text gives none. Callers that count parts or take the last one depend on
// this.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) {
        out.push_back(part);
    }
    return out;
}

bool number(const std::string& text, long* value)
{
    // Without this check strtol would stop at once on the terminator, and an empty text would pass
    // as 0.
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    *value = std::strtol(text.c_str(), &end, 0);
    // The whole text must have been used, so "12x" fails. Base 0 accepts 0x1F as hexadecimal and
    // reads a leading 0 as octal, so 010 is 8.
    return *end == 0;
}

// Packs three or four comma-separated bytes with the first in the lowest byte; without a fourth
// the top byte stays 0xFF. "255,128,0" gives 0xFF0080FF.
bool colour(const std::string& text, uint32_t* out)
{
    const std::vector<std::string> parts = split(text, ',');
    if (parts.size() != 3 && parts.size() != 4) {
        return false;
    }
    uint32_t c = 0xFF000000u;
    for (size_t i = 0; i < parts.size(); ++i) {
        long v;
        if (!number(parts[i], &v) || v < 0 || v > 255) {
            return false;
        }
        c = (c & ~(0xFFu << (8 * i))) | uint32_t(v) << (8 * i);
    }
    *out = c;
    return true;
}

// A key: one letter or digit (its virtual-key code is its upper-case
// character) or a number.
bool keyCode(const std::string& text, uint8_t* out)
{
    // Tested before the number, so "5" means the character's code 0x35; the code 5 itself has to
    // be written as 0x5.
    if (text.size() == 1 && std::isalnum(static_cast<unsigned char>(text[0]))) {
        *out = uint8_t(std::toupper(static_cast<unsigned char>(text[0])));
        return true;
    }
    long v;
    if (!number(text, &v) || v < 0 || v > 255) {
        return false;
    }
    *out = uint8_t(v);
    return true;
}

// The game's texts are 8-bit (Windows-1252); the source is UTF-8.  Two-byte
// sequences of the code points 0x80-0xFF become their single byte.
std::string eightBit(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c == 0xC2 || c == 0xC3) && i + 1 < text.size()) {
            // The lead byte's two low bits become the top two bits of the result: C3 A9 gives 0xC0
            // | 0x29 = 0xE9. Other bytes pass through unchanged.
            out += char(((c & 0x03) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F));
            ++i;
        } else {
            out += char(c);
        }
    }
    return out;
}

// Applies one KEY=VALUE option to the atom. Several conditions also convert the value, so a known
// key with an unusable value falls through the chain to the final "bad option" message. New
// branches must keep that property.
bool atomOption(const std::string& key, const std::string& value, Atom* atom, std::string* why)
{
    long n = 0;
    if (key == "flags") {
        for (const std::string& f : split(value, ',')) {
            const auto it = flagNames.find(f);
            if (it == flagNames.end()) {
                *why = "unknown flag '" + f + "'";
                return false;
            }
            atom->flags |= it->second;
        }
    } else if (key == "print" && number(value, &n) && n >= 0 && n <= 255) {
        // Occupies bits 20 to 27 of the same flags word, so print=3 adds 0x300000. It is ORed in,
        // so it combines with "flags" in either order.
        atom->flags |= uint32_t(n) << 20;
    } else if (key == "focus" && number(value, &n) && n >= 0 && n <= 0xFFFF) {
        atom->focusOrder = uint16_t(n);
    } else if (key == "a" && colour(value, &atom->colorA)) {
    } else if (key == "b" && colour(value, &atom->colorB)) {
    } else if (key == "text") {
        atom->texts = split(eightBit(value), '|');
        // split returns nothing for an empty value; the one empty text keeps write on its texts
        // branch, so the atom still gets five empty strings.
        if (atom->texts.empty()) {
            atom->texts.push_back("");
        }
    } else if (key == "font") {
        atom->font = value;
    } else if (key == "bitmap") {
        atom->bitmap = value;
    } else if (key == "value" && number(value, &n)) {
        atom->value = int32_t(n);
    } else if (key == "key") {
        std::vector<std::string> parts = split(value, '+');
        // All parts but the last are modifiers; ctrl+s sets bit 0x1 and the key code 0x53.
        for (size_t i = 0; i + 1 < parts.size(); ++i) {
            if (parts[i] == "ctrl") {
                atom->hotKeyModifiers |= 0x1;
            } else if (parts[i] == "alt") {
                atom->hotKeyModifiers |= 0x2;
            } else if (parts[i] == "shift") {
                atom->hotKeyModifiers |= 0x4;
            } else {
                *why = "unknown modifier '" + parts[i] + "'";
                return false;
            }
        }
        uint8_t code;
        if (parts.empty() || !keyCode(parts.back(), &code)) {
            *why = "bad key '" + value + "'";
            return false;
        }
        // One key serves all five slots, whereas "keys" sets each slot separately and leaves the
        // modifiers alone.
        atom->hotKeys.fill(code);
    } else if (key == "keys") {
        const std::vector<std::string> parts = split(value, '/');
        if (parts.size() != 5) {
            *why = "keys needs five keys";
            return false;
        }
        for (size_t i = 0; i < 5; ++i) {
            if (!keyCode(parts[i], &atom->hotKeys[i])) {
                *why = "bad key '" + parts[i] + "'";
                return false;
            }
        }
    } else if (key == "border") {
        const std::vector<std::string> parts = split(value, ',');
        long type, style;
        if (parts.size() != 2 || !number(parts[0], &type) || !number(parts[1], &style)) {
            *why = "border needs TYPE,STYLE";
            return false;
        }
        atom->borderType = int32_t(type);
        atom->borderStyle = int32_t(style);
    } else {
        *why = "bad option '" + key + "=" + value + "'";
        return false;
    }
    return true;
}

// The word "atom" itself counts, hence seven. The atom may be half filled on failure; parseSource
// then discards it.
bool atomLine(const std::vector<std::string>& w, Atom* atom, std::string* why)
{
    if (w.size() < 7) {
        *why = "atom needs TYPE NAME X Y RIGHT BOTTOM";
        return false;
    }
    long n;
    const auto type = typeNames.find(w[1]);
    if (type != typeNames.end()) {
        atom->type = type->second;
    } else if (number(w[1], &n) && n >= 0 && n <= 255) {
        atom->type = uint8_t(n);
    } else {
        *why = "unknown atom type '" + w[1] + "'";
        return false;
    }
    atom->name = w[2] == "-" ? "" : w[2];
    int16_t* edges[] = {&atom->x, &atom->y, &atom->right, &atom->bottom};
    for (int i = 0; i < 4; ++i) {
        // The edges are stored in 16 bits, so a value outside that range is refused rather than
        // cut.
        if (!number(w[size_t(3 + i)], &n) || n < -32768 || n > 32767) {
            *why = "bad coordinate '" + w[size_t(3 + i)] + "'";
            return false;
        }
        *edges[i] = int16_t(n);
    }
    for (size_t i = 7; i < w.size(); ++i) {
        // Splits at the first '=', so the value may contain more of them.
        const size_t eq = w[i].find('=');
        if (eq == std::string::npos) {
            *why = "option without '=': '" + w[i] + "'";
            return false;
        }
        if (!atomOption(w[i].substr(0, eq), w[i].substr(eq + 1), atom, why)) {
            return false;
        }
    }
    return true;
}

} // namespace

// Appends to the given screens without clearing them, and on failure leaves those read so far.
// Links and atoms belong to the latest "screen" line, which is why one must come first.
bool parseSource(const std::string& text, std::vector<Screen>* screens, std::string* error)
{
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const size_t comment = line.find(';');
        // A ';' starts a comment only if no quote comes before it, which protects a ';' inside
        // quoted text; with no quote, find returns npos, which is greater than any position. A
        // line with an earlier quote is kept whole, so it can't carry a comment at its end.
        if (comment != std::string::npos && line.find('"') > comment) {
            line.resize(comment);
        }
        const std::vector<std::string> w = words(line);
        if (w.empty()) {
            continue;
        }
        std::string why;
        if (w[0] == "screen" && w.size() == 2) {
            screens->push_back(Screen{w[1]});
        } else if (screens->empty()) {
            why = "a '" + w[0] + "' line before the first screen";
        } else if (w[0] == "link" && w.size() == 3) {
            screens->back().links.push_back(Link{w[1], w[2]});
        } else if (w[0] == "atom") {
            Atom atom;
            if (atomLine(w, &atom, &why)) {
                screens->back().atoms.push_back(atom);
            }
        } else {
            why = "unknown line";
        }
        if (!why.empty()) {
            *error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
    }
    return true;
}

} // namespace fibwrite
