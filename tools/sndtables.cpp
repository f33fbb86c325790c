// Writes the sound-event look-up tables and the distance-curve tables from
// their readable source.
//
//   sndtables <source.txt> <output folder> <generation id>
//
// Every event table gets the generation id; the curve tables carry none.
// Source lines (blank lines and everything from ';' on are skipped):
//   table NAME variations V events E objects H
//       starts the event table NAME (".lut"): V sample numbers per cell, E
//       events per object, H the highest object number (cells exist for
//       objects 0..H)
//   cell OBJECTS EVENTS SAMPLE...
//       the cell of each object and event index (each a number or a range
//       "a-b"): the count of the samples given, then the samples (bank entry
//       indices); at most V of them
//   curves points P rows N
//       starts "Range.lut" and "Volume.lut": N rows of P points each
//   row ROWS range R... volume L...
//       the P increasing distances (the first above 0) and the P volumes
//       (0..255) of each row (a number or a range "a-b")
//   bands B points Q
//       starts "Frequency.lut": Q points of B band gains (B at most 9)
//   point J GAIN...
//       the B band gains of point J
// Rows and points that the source leaves out are all zero; cells left out
// hold one variation of sample 0.
//
// Event table layout (little-endian 16-bit words after a 4-byte unused head):
//   word 2-3 generation id, word 4 V, word 5 E, word 6 H, then from word 7
//   the cells of V + 1 words, object-major.
// Curve table layout: 4 unused bytes, i16 P (or B), i16 N (or Q), then the
//   values row by row: i32 distances or volumes, f32 band gains.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "audio/dspenc.h"

namespace {

constexpr int TABLE_MAX_WORD = 32767;
constexpr int BANDS_MAX = 9;

struct EventTable {
    int variations = 0;
    int events = 0;
    int highest = 0;
    std::vector<int16_t> cells; // (highest + 1) x events cells of variations + 1 words
};

struct Source {
    std::map<std::string, EventTable> tables;
    int points = 0;
    int rows = 0;
    std::vector<int32_t> range;
    std::vector<int32_t> volume;
    bool curvesSeen = false;
    int bands = 0;
    int frequencyPoints = 0;
    std::vector<float> gains;
    bool bandsSeen = false;
};

struct Parser {
    Source source;
    EventTable* current = nullptr;
    std::string fileName;
    int line = 0;
    bool failed = false;

    // Reports the fault of the current line; an empty reason adds nothing to
    // a fault already reported.
    void fail(const std::string& why)
    {
        if (!why.empty()) {
            std::fprintf(stderr, "%s:%d: %s\n", fileName.c_str(), line, why.c_str());
        }
        failed = true;
    }

    bool number(const std::string& text, long low, long high, long* value)
    {
        char* end = nullptr;
        long v = std::strtol(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0' || v < low || v > high) {
            fail("\"" + text + "\" is not a number from " + std::to_string(low) + " to " + std::to_string(high));
            return false;
        }
        *value = v;
        return true;
    }

    bool span(const std::string& text, long high, long* first, long* last)
    {
        size_t dash = text.find('-');
        if (dash == std::string::npos) {
            return number(text, 0, high, first) && (*last = *first, true);
        }
        return number(text.substr(0, dash), 0, high, first) && number(text.substr(dash + 1), *first, high, last);
    }

    // "word VALUE" pairs of a header line, in order.
    bool header(std::istringstream& in, const std::vector<const char*>& words, long high, std::vector<long>* values)
    {
        for (const char* word : words) {
            std::string key, text;
            long v;
            if (!(in >> key >> text) || key != word || !number(text, 0, high, &v)) {
                if (!failed) {
                    fail(std::string("expected \"") + word + " <number>\"");
                }
                return false;
            }
            values->push_back(v);
        }
        return true;
    }

    void table(std::istringstream& in)
    {
        std::string name;
        std::vector<long> v;
        if (!(in >> name) || !header(in, {"variations", "events", "objects"}, TABLE_MAX_WORD, &v)) {
            return fail(failed ? "" : "expected a table name");
        }
        if (v[0] < 1 || v[1] < 1 || source.tables.count(name)) {
            return fail("a table needs a new name, at least one variation and one event");
        }
        EventTable& t = source.tables[name];
        t.variations = int(v[0]);
        t.events = int(v[1]);
        t.highest = int(v[2]);
        size_t words = size_t(t.variations + 1) * size_t(t.events) * size_t(t.highest + 1);
        if (words > 8u << 20) {
            return fail("the table is too large");
        }
        t.cells.assign(words, 0);
        current = &t;
    }

    void cell(std::istringstream& in)
    {
        if (!current) {
            return fail("a cell before any table");
        }
        std::string objects, events, text;
        long first, last, firstEvent, lastEvent, sample;
        if (!(in >> objects >> events) || !span(objects, current->highest, &first, &last) ||
            !span(events, current->events - 1, &firstEvent, &lastEvent)) {
            return fail(failed ? "" : "expected \"cell <objects> <events> <sample>...\"");
        }
        std::vector<int16_t> samples;
        while (in >> text) {
            if (!number(text, 0, TABLE_MAX_WORD, &sample)) {
                return;
            }
            samples.push_back(int16_t(sample));
        }
        if (samples.empty() || int(samples.size()) > current->variations) {
            return fail("a cell holds 1 to " + std::to_string(current->variations) + " samples");
        }
        for (long object = first; object <= last; ++object) {
            for (long event = firstEvent; event <= lastEvent; ++event) {
                size_t at = size_t(current->variations + 1) * size_t(event + object * current->events);
                current->cells[at] = int16_t(samples.size());
                for (size_t i = 0; i < samples.size(); ++i) {
                    current->cells[at + 1 + i] = samples[i];
                }
            }
        }
    }

    void curves(std::istringstream& in)
    {
        std::vector<long> v;
        if (source.curvesSeen || !header(in, {"points", "rows"}, TABLE_MAX_WORD, &v) || v[0] < 1 || v[1] < 1) {
            return fail(failed ? "" : "one \"curves points <P> rows <N>\" line with P and N above 0");
        }
        source.curvesSeen = true;
        source.points = int(v[0]);
        source.rows = int(v[1]);
        source.range.assign(size_t(v[0] * v[1]), 0);
        source.volume.assign(size_t(v[0] * v[1]), 0);
    }

    void row(std::istringstream& in)
    {
        std::string rows, word, text;
        long first, last;
        if (!source.curvesSeen) {
            return fail("a row before the curves line");
        }
        if (!(in >> rows) || !span(rows, source.rows - 1, &first, &last)) {
            return fail(failed ? "" : "expected \"row <rows> range ... volume ...\"");
        }
        std::vector<int32_t> range, volume;
        for (auto [key, values, low, high] : {std::tuple{"range", &range, 1L, 2147483647L},
                                             std::tuple{"volume", &volume, 0L, 255L}}) {
            if (!(in >> word) || word != key) {
                return fail(std::string("expected \"") + key + "\"");
            }
            for (int j = 0; j < source.points; ++j) {
                long v;
                if (!(in >> text) || !number(text, low, high, &v)) {
                    return fail(failed ? "" : "a row needs " + std::to_string(source.points) + " values each");
                }
                values->push_back(int32_t(v));
            }
        }
        for (int j = 1; j < source.points; ++j) {
            if (range[size_t(j)] <= range[size_t(j) - 1]) {
                return fail("the distances of a row must increase");
            }
        }
        for (long r = first; r <= last; ++r) {
            for (int j = 0; j < source.points; ++j) {
                source.range[size_t(r * source.points + j)] = range[size_t(j)];
                source.volume[size_t(r * source.points + j)] = volume[size_t(j)];
            }
        }
    }

    void bands(std::istringstream& in)
    {
        std::string text;
        long count = 0;
        std::vector<long> v;
        if (source.bandsSeen || !(in >> text) || !number(text, 1, BANDS_MAX, &count) ||
            !header(in, {"points"}, TABLE_MAX_WORD, &v) || v[0] < 1) {
            return fail(failed ? "" : "one \"bands <B> points <Q>\" line with B from 1 to 9 and Q above 0");
        }
        source.bandsSeen = true;
        source.bands = int(count);
        source.frequencyPoints = int(v[0]);
        source.gains.assign(size_t(count * v[0]), 0.0f);
    }

    void point(std::istringstream& in)
    {
        std::string text;
        long j;
        if (!source.bandsSeen) {
            return fail("a point before the bands line");
        }
        if (!(in >> text) || !number(text, 0, source.frequencyPoints - 1, &j)) {
            return fail(failed ? "" : "expected \"point <index> <gain>...\"");
        }
        for (int b = 0; b < source.bands; ++b) {
            char* end = nullptr;
            if (!(in >> text)) {
                return fail("a point needs " + std::to_string(source.bands) + " gains");
            }
            float gain = std::strtof(text.c_str(), &end);
            if (*end != '\0' || !(gain >= 0.0f && gain <= 16.0f)) {
                return fail("\"" + text + "\" is not a gain from 0 to 16");
            }
            source.gains[size_t(j * source.bands + b)] = gain;
        }
    }

    void parse(const std::string& text)
    {
        std::istringstream in(text);
        std::string word;
        if (!(in >> word)) {
            return;
        }
        if (word == "table") {
            table(in);
        } else if (word == "cell") {
            cell(in);
        } else if (word == "curves") {
            curves(in);
        } else if (word == "row") {
            row(in);
        } else if (word == "bands") {
            bands(in);
        } else if (word == "point") {
            point(in);
        } else {
            fail("unknown line \"" + word + "\"");
        }
    }
};

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = f && std::fclose(f) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "sndtables: cannot write %s\n", path.c_str());
    }
    return ok;
}

bool writeAll(const Source& source, const std::string& folder, uint32_t id)
{
    bool ok = true;
    for (const auto& [name, t] : source.tables) {
        ok = writeFile(folder + "/" + name, dspencEventTableBuild(id, int16_t(t.variations), int16_t(t.events),
                                                                   int16_t(t.highest), t.cells)) &&
             ok;
    }
    if (source.curvesSeen) {
        for (auto [name, values] : {std::pair{"Range.lut", &source.range}, std::pair{"Volume.lut", &source.volume}}) {
            const std::vector<uint32_t> words(values->begin(), values->end());
            ok = writeFile(folder + "/" + name,
                           dspencCurveTableBuild(int16_t(source.points), int16_t(source.rows), words)) &&
                 ok;
        }
    }
    if (source.bandsSeen) {
        std::vector<uint32_t> words;
        for (float gain : source.gains) {
            uint32_t bits;
            std::memcpy(&bits, &gain, sizeof bits);
            words.push_back(bits);
        }
        ok = writeFile(folder + "/Frequency.lut",
                       dspencCurveTableBuild(int16_t(source.bands), int16_t(source.frequencyPoints), words)) &&
             ok;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    char* end = nullptr;
    unsigned long long id = argc == 4 ? std::strtoull(argv[3], &end, 0) : 0;
    if (argc != 4 || *end != '\0' || id > 0xFFFFFFFFull) {
        std::fprintf(stderr, "usage: sndtables <source.txt> <output folder> <generation id>\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "sndtables: cannot open %s\n", argv[1]);
        return 1;
    }
    Parser parser;
    parser.fileName = argv[1];
    std::string text;
    while (std::getline(in, text)) {
        ++parser.line;
        parser.parse(text.substr(0, text.find(';')));
    }
    if (parser.failed) {
        return 1;
    }
    return writeAll(parser.source, argv[2], uint32_t(id)) ? 0 : 1;
}
