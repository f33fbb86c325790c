// Writes the fight-statistics table "statfile.bin" from its readable form.
//
//   statmake <table.txt> <statfile.bin>
//
// Each line that is not blank or a comment (";") is one duel result of side A
// against side B:
//   raceA typeA raceB typeB countA countB survivorsA survivorsB healthA healthB
//   ruRatio killRatio duration
// with races and ship types by name.  The record of (B, A) is made as its
// mirror unless a line gives it too; every type named gets its record against
// itself.  All other records stay zero (not computed).
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "ai/stat.h"
#include "binwrite/toolfiles.h"
#include "universe/type.h"

namespace {

bool statmakeLine(const std::string& line, int number, std::vector<bool>* given, std::vector<int32_t>* named)
{
    std::istringstream in(line);
    std::string raceA, typeA, raceB, typeB;
    int countA = 0, countB = 0, survivorsA = 0, survivorsB = 0;
    StatRecord r{};
    if (!(in >> raceA >> typeA >> raceB >> typeB >> countA >> countB >> survivorsA >> survivorsB >> r.healthA >>
          r.healthB >> r.ruRatio >> r.killRatio >> r.duration)) {
        std::fprintf(stderr, "statmake: line %d: expected 13 fields\n", number);
        return false;
    }
    const int32_t i = statIndexOf(typeShipTypeFromName(typeA.c_str()), typeRaceFromName(raceA.c_str()));
    const int32_t j = statIndexOf(typeShipTypeFromName(typeB.c_str()), typeRaceFromName(raceB.c_str()));
    if (i < 0 || j < 0 || i == j) {
        std::fprintf(stderr, "statmake: line %d: no pair of two table entries\n", number);
        return false;
    }
    const auto inByte = [](int v) { return v >= 0 && v <= 255; };
    if (countA < 1 || countB < 1 || !inByte(countA) || !inByte(countB) || !inByte(survivorsA) ||
        !inByte(survivorsB)) {
        std::fprintf(stderr, "statmake: line %d: counts must be 1-255, survivors 0-255\n", number);
        return false;
    }
    int32_t type = 0, race = 0;
    statIndexDecode(i, &type, &race);
    r.typeA = uint8_t(type);
    r.raceA = uint8_t(race);
    statIndexDecode(j, &type, &race);
    r.typeB = uint8_t(type);
    r.raceB = uint8_t(race);
    r.countA = uint8_t(countA);
    r.countB = uint8_t(countB);
    r.survivorsA = uint8_t(survivorsA);
    r.survivorsB = uint8_t(survivorsB);
    const size_t cell = size_t(i) * STAT_INDEX_COUNT + size_t(j);
    if ((*given)[cell]) {
        std::fprintf(stderr, "statmake: line %d: the pair is given twice\n", number);
        return false;
    }
    (*given)[cell] = true;
    *statRecordAt(i, j) = r;
    const size_t mirrorCell = size_t(j) * STAT_INDEX_COUNT + size_t(i);
    if (!(*given)[mirrorCell]) {
        StatRecord mirrored = r;
        statMirror(&mirrored);
        *statRecordAt(j, i) = mirrored;
    }
    named->push_back(i);
    named->push_back(j);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: statmake <table.txt> <statfile.bin>\n");
        return 2;
    }
    std::string text;
    if (!toolInputRead("statmake", argv[1], &text)) {
        return 1;
    }
    statTableClear();
    std::vector<bool> given(size_t(STAT_INDEX_COUNT) * STAT_INDEX_COUNT, false);
    std::vector<int32_t> named;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        const size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == ';') {
            continue;
        }
        if (!statmakeLine(line, number, &given, &named)) {
            return 1;
        }
    }
    for (int32_t index : named) {
        statRecordSelf(statRecordAt(index, index), index);
    }
    std::vector<uint8_t> bytes(STAT_FILE_BYTES);
    statTableWrite(bytes.data(), bytes.size());
    return toolOutputWrite("statmake", argv[2], bytes) ? 0 : 1;
}
