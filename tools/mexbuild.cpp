// Writes a binary mesh extension file (".mex") from its readable source.
//
//   mexbuild <source.mex.txt> <output.mex>
//
// Source lines (blank lines and lines starting with ';' are skipped; numbers
// are reals unless noted; angles in degrees):
//   sphere  x y z radius                     collision sphere ("Col" / "Col0")
//   box     x y z  ex ey ez                  collision box corner and extents ("Rct" / "Rct0")
//   gun     NAME  x y z  dx dy dz  a1 a2     gun mount or nozzle ("Gun" / NAME)
//   nozzle  NAME  x y z                      position-only nozzle ("Gun" / NAME)
//   engine  NAME  x y z                      engine point ("Eng" / NAME)
//   dock    NAME  x y z  dx dy dz  a1 a2     dock point ("Dok" / "Dock", NAME in the data)
//   salvage NAME  x y z  dx dy dz  a1 a2     salvage point ("Sal" / "SALVAGE", NAME in the data)
//   nav     NAME  x y z  r g b               nav light point ("Nav" / "Nav"; r g b are bytes)
// Chunk names hold at most 7 characters, point names at most 19.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Chunk {
    std::string type;
    std::string name;
    std::vector<uint8_t> data;
};

void putU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(uint8_t(v >> (8 * i)));
    }
}

void putReal(std::vector<uint8_t>& out, float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    putU32(out, bits);
}

void putText(std::vector<uint8_t>& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

bool readReals(std::istringstream& in, std::vector<uint8_t>& out, int count)
{
    for (int i = 0; i < count; ++i) {
        float v;
        if (!(in >> v)) {
            return false;
        }
        putReal(out, v);
    }
    return true;
}

// Parses one source line into a chunk; returns an error text or null.
const char* parseLine(const std::string& line, Chunk& chunk)
{
    std::istringstream in(line);
    std::string word;
    in >> word;
    std::string name;
    if (word == "sphere") {
        chunk = {"Col", "Col0", {}};
        putU32(chunk.data, 0);
        if (!readReals(in, chunk.data, 4)) {
            return "sphere needs x y z radius";
        }
    } else if (word == "box") {
        chunk = {"Rct", "Rct0", {}};
        putU32(chunk.data, 0);
        if (!readReals(in, chunk.data, 6)) {
            return "box needs x y z ex ey ez";
        }
    } else if (word == "gun" || word == "nozzle" || word == "engine") {
        if (!(in >> name) || name.size() > 7) {
            return "chunk name missing or longer than 7 characters";
        }
        chunk = {word == "engine" ? "Eng" : "Gun", name, {}};
        if (!readReals(in, chunk.data, word == "gun" ? 8 : 3)) {
            return word == "gun" ? "gun needs x y z dx dy dz a1 a2" : "point needs x y z";
        }
    } else if (word == "dock" || word == "salvage") {
        if (!(in >> name) || name.size() > 19) {
            return "point name missing or longer than 19 characters";
        }
        chunk = word == "dock" ? Chunk{"Dok", "Dock", {}} : Chunk{"Sal", "SALVAGE", {}};
        if (!readReals(in, chunk.data, 8)) {
            return "point needs x y z dx dy dz a1 a2";
        }
        putText(chunk.data, name);
    } else if (word == "nav") {
        if (!(in >> name) || name.size() > 19) {
            return "nav light name missing or longer than 19 characters";
        }
        chunk = {"Nav", "Nav", {}};
        if (!readReals(in, chunk.data, 3)) {
            return "nav needs x y z r g b";
        }
        int r, g, b;
        if (!(in >> r >> g >> b) || r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255) {
            return "nav colour needs three bytes r g b";
        }
        // The file keeps red, blue, green in that order.
        chunk.data.push_back(uint8_t(r));
        chunk.data.push_back(uint8_t(b));
        chunk.data.push_back(uint8_t(g));
        chunk.data.push_back(0);
        putText(chunk.data, name);
    } else {
        return "unknown line kind";
    }
    std::string rest;
    if (in >> rest) {
        return "extra words at the end of the line";
    }
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mexbuild <source.mex.txt> <output.mex>\n");
        return 2;
    }
    std::ifstream source(argv[1]);
    if (!source) {
        std::fprintf(stderr, "mexbuild: cannot open %s\n", argv[1]);
        return 1;
    }
    std::vector<Chunk> chunks;
    std::string line;
    for (int number = 1; std::getline(source, line); ++number) {
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == ';') {
            continue;
        }
        Chunk chunk;
        if (const char* error = parseLine(line, chunk)) {
            std::fprintf(stderr, "%s:%d: %s\n", argv[1], number, error);
            return 1;
        }
        chunks.push_back(std::move(chunk));
    }
    if (chunks.size() > 0xFFFF) {
        std::fprintf(stderr, "%s: too many chunks\n", argv[1]);
        return 1;
    }

    std::vector<uint8_t> out;
    putText(out, "mannngo");
    out.push_back(0);
    out.push_back(0);
    out.push_back(uint8_t(chunks.size()));
    out.push_back(uint8_t(chunks.size() >> 8));
    for (const Chunk& chunk : chunks) {
        uint8_t head[12] = {};
        std::memcpy(head, chunk.type.c_str(), chunk.type.size());
        std::memcpy(head + 4, chunk.name.c_str(), chunk.name.size());
        out.insert(out.end(), head, head + sizeof head);
        putU32(out, uint32_t(chunk.data.size()));
        out.insert(out.end(), chunk.data.begin(), chunk.data.end());
    }
    std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
    output.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    if (!output) {
        std::fprintf(stderr, "mexbuild: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
