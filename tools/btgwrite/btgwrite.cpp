// The background file's layout: an 84-byte header, 40-byte vertices,
// bitmaps of 40 bytes and their name, 16-byte triangles, all little-endian.
#include "btgwrite/btgwrite.h"

#include <cstring>
#include <sstream>

namespace btgwrite {

namespace {

// Reads a background from lines of text into records, and lays records out as bytes; the two
// halves meet only in the Background struct. The byte side only appends, so the order of the calls
// in write is itself the file's layout, and the counts in the header tell how many records of each
// kind follow.
void put32(std::vector<uint8_t>* out, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        out->push_back(uint8_t(value >> (8 * i)));
    }
}

void put64(std::vector<uint8_t>* out, double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // The low half goes first, which makes the eight bytes little-endian as a whole.
    put32(out, uint32_t(bits));
    put32(out, uint32_t(bits >> 32));
}

} // namespace

// Starts from an empty Background and stops at the first bad line; on failure the output keeps
// what was read up to then.
bool parse(const std::string& text, Background* out, std::string* error)
{
    *out = Background{};
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream words(line);
        std::string word;
        if (!(words >> word) || word[0] == '#') {
            continue;
        }
        // Stays false for an unknown first word, so such a line fails just like one with missing
        // numbers; extra words at the end are ignored.
        bool ok = false;
        if (word == "canvas") {
            ok = static_cast<bool>(words >> out->width >> out->height);
        } else if (word == "background") {
            ok = static_cast<bool>(words >> out->red >> out->green >> out->blue);
        } else if (word == "vertex") {
            Vertex v{};
            ok = static_cast<bool>(words >> v.x >> v.y >> v.red >> v.green >> v.blue >> v.alpha >> v.brightness);
            out->vertices.push_back(v);
        } else if (word == "bitmap") {
            Bitmap b{};
            ok = static_cast<bool>(words >> b.x >> b.y >> b.red >> b.green >> b.blue >> b.alpha >> b.name);
            out->bitmaps.push_back(b);
        } else if (word == "triangle") {
            std::array<int32_t, 3> t{};
            ok = static_cast<bool>(words >> t[0] >> t[1] >> t[2]);
            out->triangles.push_back(t);
        }
        if (!ok) {
            *error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
            return false;
        }
    }
    return true;
}

std::vector<uint8_t> write(const Background& b)
{
    std::vector<uint8_t> out;
    put32(&out, 0);
    put32(&out, uint32_t(b.vertices.size()));
    put32(&out, uint32_t(b.bitmaps.size()));
    put32(&out, uint32_t(b.triangles.size()));
    // Zero-fills bytes 16 to 27; the later resizes do the same for 36 to 47 and 60 to 83, so each
    // field lands at its fixed offset.
    out.resize(28, 0);
    put32(&out, uint32_t(b.width));
    put32(&out, uint32_t(b.height));
    out.resize(48, 0);
    put32(&out, uint32_t(b.red));
    put32(&out, uint32_t(b.green));
    put32(&out, uint32_t(b.blue));
    out.resize(84, 0);
    for (const Vertex& v : b.vertices) {
        put32(&out, 0);
        put64(&out, v.x);
        put64(&out, v.y);
        for (int32_t value : {v.red, v.green, v.blue, v.alpha, v.brightness}) {
            put32(&out, uint32_t(value));
        }
    }
    for (const Bitmap& m : b.bitmaps) {
        put32(&out, 0);
        put64(&out, m.x);
        put64(&out, m.y);
        // The name's length ends the fixed 40 bytes; no terminator follows the name, so a 5-letter
        // name makes the record 45 bytes.
        for (int32_t value : {m.red, m.green, m.blue, m.alpha, int32_t(m.name.size())}) {
            put32(&out, uint32_t(value));
        }
        out.insert(out.end(), m.name.begin(), m.name.end());
    }
    for (const auto& t : b.triangles) {
        put32(&out, 0);
        for (int32_t index : t) {
            put32(&out, uint32_t(index));
        }
    }
    return out;
}

} // namespace btgwrite
