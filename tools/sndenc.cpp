// Sound encoder: turns 16-bit PCM, or sounds it synthesises, into coded
// spectral blocks, ".bnk" sound banks and stream files.
//
//   sndenc bank <out.bnk> <id> <entry>...
//   sndenc banks <description.txt> <out folder> <id>
//   sndenc blocks <in.pcm> <rate> <out>
//   sndenc stream <out> <old|new> <id> <item>...
//   sndenc music <description.txt> <out.wxd> <out.wxh> <id>
//
// An entry is a source followed by any of the modifiers:
//   tone:<hz>:<seconds>:<amplitude>[:<rate>]     a sine
//   noise:<seconds>:<amplitude>:<cutoff hz>[:<rate>]
//                                                white noise through a one-pole
//                                                low-pass (a fixed generator:
//                                                every run gives the same bytes)
//   pcm:<file>:<rate>                            raw 16-bit little-endian mono
//   :mix:<hz>:<amplitude>                        adds a sine
//   :decay:<per second>                          an exponential fall
//   :attack:<seconds>                            a linear rise from silence
//   :loop:<first block>:<end block>              a looping sample; blocks from
//                                                the end block on are its tail
// Sounds of other rates than 22050 Hz are resampled, and rates below it keep
// 64 bins.  "blocks" writes the coded blocks alone and prints their bit count
// and number.
//
// A bank description has lines (blank lines and everything from ';' on are
// skipped):
//   bank <name.bnk>              starts a bank, written to the out folder
//   entry <index> <entry>        the entry of that index
//   entries <first>-<last> <entry>  the same sound in each of those entries
// The entries of a bank must cover 0..n-1, each once.
//
// A stream item is "<coded blocks file>:<block bits>[:stereo][:info:<text file>]";
// stereo data holds the left and the right block of every block in turn.  An
// item that is not a whole number of blocks is refused.  "stream" prints the
// file offset of every item, one a line.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "audio/dspenc.h"

static bool sndencReadFile(const std::string& path, std::vector<uint8_t>* bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "sndenc: cannot open %s\n", path.c_str());
        return false;
    }
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

static bool sndencReadPcm(const std::string& path, std::vector<float>* samples)
{
    std::vector<uint8_t> bytes;
    if (!sndencReadFile(path, &bytes)) {
        return false;
    }
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        samples->push_back(float(int16_t(uint16_t(bytes[i] | bytes[i + 1] << 8))));
    }
    return true;
}

static bool sndencWrite(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = f && std::fclose(f) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "sndenc: cannot write %s\n", path.c_str());
    }
    return ok;
}

static std::vector<std::string> sndencSplit(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t colon; (colon = text.find(':', start)) != std::string::npos; start = colon + 1) {
        parts.push_back(text.substr(start, colon - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

static bool sndencNumber(const std::string& text, double* value)
{
    char* end = nullptr;
    *value = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && std::isfinite(*value);
}

// The numbers of fields first..first+count-1 of p.
static bool sndencNumbers(const std::vector<std::string>& p, size_t first, size_t count, double* values)
{
    if (first + count > p.size()) {
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        if (!sndencNumber(p[first + i], &values[i])) {
            return false;
        }
    }
    return true;
}

// Samples at 22050 Hz of a source at its rate; the coded bins follow the rate.
static DspencSound sndencCode(const std::vector<float>& samples, int rate)
{
    std::vector<float> at22050 = rate == 22050 ? samples : dspencResample(samples.data(), samples.size(), rate, 22050);
    return dspencEncode(at22050.data(), at22050.size(), rate >= 22050 ? 128 : 64, 0);
}

// The source part of an entry: the samples and their rate; next is the first
// field after it.
static bool sndencSource(const std::vector<std::string>& p, std::vector<float>* samples, double* rate, size_t* next)
{
    double v[3];
    size_t fields;
    if ((p[0] == "tone" || p[0] == "noise") && sndencNumbers(p, 1, 3, v)) {
        fields = 4;
    } else if (p[0] == "pcm" && p.size() >= 3 && sndencNumber(p[2], rate)) {
        *next = 3;
        return *rate >= 1000.0 && *rate <= 192000.0 && sndencReadPcm(p[1], samples);
    } else {
        return false;
    }
    *rate = 22050.0;
    if (double given; p.size() > fields && sndencNumber(p[fields], &given)) {
        *rate = given;
        ++fields;
    }
    *next = fields;
    double seconds = p[0] == "tone" ? v[1] : v[0];
    if (seconds <= 0.0 || seconds > 600.0 || *rate < 1000.0 || *rate > 192000.0) {
        return false;
    }
    size_t count = size_t(seconds * *rate);
    if (p[0] == "tone") {
        for (size_t i = 0; i < count; ++i) {
            samples->push_back(float(v[2] * std::sin(2.0 * std::numbers::pi * v[0] * double(i) / *rate)));
        }
        return true;
    }
    // A fixed xorshift generator, so that the data never change between builds.
    uint32_t state = 0x9E3779B9u;
    double smoothing = 1.0 - std::exp(-2.0 * std::numbers::pi * v[2] / *rate), level = 0.0, peak = 1e-9;
    std::vector<double> noise(count);
    for (size_t i = 0; i < count; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        level += smoothing * (double(state) / 2147483648.0 - 1.0 - level);
        noise[i] = level;
        peak = std::max(peak, std::fabs(level));
    }
    for (double n : noise) {
        samples->push_back(float(v[1] * n / peak));
    }
    return true;
}

static bool sndencEntry(const std::string& text, DspencBankEntry* entry)
{
    std::vector<std::string> p = sndencSplit(text);
    std::vector<float> samples;
    double rate;
    size_t next;
    if (!sndencSource(p, &samples, &rate, &next)) {
        return false;
    }
    bool loop = false;
    double loopFirst = 0.0, loopEnd = 0.0;
    while (next < p.size()) {
        double v[2];
        const std::string& modifier = p[next];
        if (modifier == "mix" && sndencNumbers(p, next + 1, 2, v)) {
            for (size_t i = 0; i < samples.size(); ++i) {
                samples[i] += float(v[1] * std::sin(2.0 * std::numbers::pi * v[0] * double(i) / rate));
            }
            next += 3;
        } else if (modifier == "decay" && sndencNumbers(p, next + 1, 1, v) && v[0] >= 0.0) {
            for (size_t i = 0; i < samples.size(); ++i) {
                samples[i] *= float(std::exp(-v[0] * double(i) / rate));
            }
            next += 2;
        } else if (modifier == "attack" && sndencNumbers(p, next + 1, 1, v) && v[0] > 0.0) {
            for (size_t i = 0; i < samples.size() && double(i) < v[0] * rate; ++i) {
                samples[i] *= float(double(i) / (v[0] * rate));
            }
            next += 2;
        } else if (modifier == "loop" && sndencNumbers(p, next + 1, 2, v) && v[0] >= 0.0 && v[1] >= v[0]) {
            loop = true;
            loopFirst = v[0];
            loopEnd = v[1];
            next += 3;
        } else {
            return false;
        }
    }
    if (samples.empty()) {
        return false;
    }
    entry->sampleRate = int32_t(rate);
    entry->sound = sndencCode(samples, entry->sampleRate);
    if (loop) {
        if (loopEnd > entry->sound.blocks) {
            return false;
        }
        entry->looping = true;
        entry->loopStartBlock = uint32_t(loopFirst);
        entry->loopEndBlock = uint32_t(loopEnd);
    }
    return true;
}

static int sndencUsage()
{
    std::fprintf(stderr, "usage: sndenc bank <out.bnk> <id> <entry>...\n"
                         "       sndenc banks <description.txt> <out folder> <id>\n"
                         "       sndenc blocks <in.pcm> <rate> <out>\n"
                         "       sndenc stream <out> <old|new> <id> <item>...\n"
                         "       sndenc music <description.txt> <out.wxd> <out.wxh> <id>\n"
                         "entry: tone:<hz>:<seconds>:<amplitude>[:<rate>], noise:<seconds>:<amplitude>:<cutoff>[:<rate>]\n"
                         "       or pcm:<file>:<rate>, followed by any of :mix:<hz>:<amplitude>, :decay:<per second>,\n"
                         "       :attack:<seconds>, :loop:<first block>:<end block>\n"
                         "item:  <coded blocks file>:<block bits>[:stereo][:info:<text file>]\n");
    return 2;
}

static bool sndencId(const char* text, uint32_t* id)
{
    double value;
    if (!sndencNumber(text, &value) || value < 0.0 || value > 4294967295.0 || value != std::floor(value)) {
        return false;
    }
    *id = uint32_t(value);
    return true;
}

// The banks of a description file, each written into the folder.
static int sndencBanks(const char* description, const std::string& folder, uint32_t id)
{
    std::ifstream in(description);
    if (!in) {
        std::fprintf(stderr, "sndenc: cannot open %s\n", description);
        return 1;
    }
    std::vector<std::pair<std::string, std::map<long, DspencBankEntry>>> banks;
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        std::istringstream words(text.substr(0, text.find(';')));
        std::string word, what, spec;
        if (!(words >> word)) {
            continue;
        }
        char* end = nullptr;
        bool ok = false;
        if (word == "bank" && words >> what) {
            banks.push_back({what, {}});
            ok = true;
        } else if ((word == "entry" || word == "entries") && !banks.empty() && words >> what >> spec) {
            long first = std::strtol(what.c_str(), &end, 10), last = first;
            if (word == "entries" && *end == '-') {
                last = std::strtol(end + 1, &end, 10);
            }
            DspencBankEntry entry;
            ok = *end == '\0' && first >= 0 && last >= first && last < 4096 && sndencEntry(spec, &entry);
            for (long index = first; ok && index <= last; ++index) {
                ok = banks.back().second.emplace(index, entry).second;
            }
        }
        if (!ok) {
            std::fprintf(stderr, "%s:%d: bad line\n", description, line);
            return 1;
        }
    }
    for (const auto& [name, entries] : banks) {
        std::vector<DspencBankEntry> list;
        for (const auto& [index, entry] : entries) {
            if (index != long(list.size())) {
                std::fprintf(stderr, "sndenc: bank %s has no entry %zu\n", name.c_str(), list.size());
                return 1;
            }
            list.push_back(entry);
        }
        if (!sndencWrite(folder + "/" + name, dspencBankBuild(id, list))) {
            return 1;
        }
    }
    return 0;
}

static bool sndencStreamItem(const std::string& text, DspencStreamItem* item)
{
    std::vector<std::string> p = sndencSplit(text);
    double bits;
    if (p.size() < 2 || !sndencNumber(p[1], &bits) || bits < 8.0 || bits > 2080.0) {
        return false;
    }
    item->blockBits = uint32_t(bits);
    size_t next = 2;
    if (next < p.size() && p[next] == "stereo") {
        item->channels = 2;
        ++next;
    }
    if (next + 2 == p.size() && p[next] == "info") {
        std::vector<uint8_t> info;
        if (!sndencReadFile(p[next + 1], &info)) {
            return false;
        }
        item->info.assign(info.begin(), info.end());
        next += 2;
    }
    return next == p.size() && sndencReadFile(p[0], &item->data);
}

// The music of a description file: lines "track <first>[-<last>] <volume>
// <entry>" (blank lines and everything from ';' on skipped), the tracks of a
// range sharing one synthesised item.  Every track 0..47 must be named once.
// Writes the stream file (new layout) and its header of 12-byte records:
// record 0 the id at offset 4, track t in record t + 1 (offset, item flags
// 0, block bits, volume, channels 1).
static int sndencMusic(const char* description, const std::string& dataFile, const std::string& headerFile,
                       uint32_t id)
{
    constexpr int tracks = 48;
    std::ifstream in(description);
    if (!in) {
        std::fprintf(stderr, "sndenc: cannot open %s\n", description);
        return 1;
    }
    std::vector<DspencStreamItem> items;
    std::vector<std::pair<int, int>> itemOf(tracks, {-1, 0}); // item and volume of each track
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        std::istringstream words(text.substr(0, text.find(';')));
        std::string word, range, spec;
        int volume = 0;
        if (!(words >> word)) {
            continue;
        }
        char* end = nullptr;
        bool ok = word == "track" && words >> range >> volume >> spec && volume >= 0 && volume <= 255;
        long first = ok ? std::strtol(range.c_str(), &end, 10) : 0, last = first;
        if (ok && *end == '-') {
            last = std::strtol(end + 1, &end, 10);
        }
        DspencBankEntry entry;
        ok = ok && *end == '\0' && first >= 0 && last >= first && last < tracks && sndencEntry(spec, &entry);
        for (long t = first; ok && t <= last; ++t) {
            ok = itemOf[size_t(t)].first < 0;
            itemOf[size_t(t)] = {int(items.size()), volume};
        }
        if (!ok) {
            std::fprintf(stderr, "%s:%d: bad line\n", description, line);
            return 1;
        }
        DspencStreamItem item;
        item.data = entry.sound.bytes;
        item.blockBits = entry.sound.blockBits;
        items.push_back(item);
    }
    std::vector<uint8_t> bytes;
    std::vector<uint32_t> offsets;
    if (!dspencStreamBuild(id, true, items, &bytes, &offsets)) {
        std::fprintf(stderr, "sndenc: an item is not a whole number of blocks of its size\n");
        return 1;
    }
    std::vector<uint8_t> header(12 * (tracks + 1), 0);
    const auto put = [&header](size_t at, uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            header[at + size_t(i)] = uint8_t(value >> (8 * i));
        }
    };
    put(4, id, 4);
    for (int t = 0; t < tracks; ++t) {
        const auto [item, volume] = itemOf[size_t(t)];
        if (item < 0) {
            std::fprintf(stderr, "%s: no track %d\n", description, t);
            return 1;
        }
        const size_t record = 12 * size_t(t + 1);
        put(record, offsets[size_t(item)], 4);
        put(record + 6, items[size_t(item)].blockBits, 2);
        header[record + 8] = uint8_t(volume);
        header[record + 9] = 1;
    }
    return sndencWrite(dataFile, bytes) && sndencWrite(headerFile, header) ? 0 : 1;
}

int main(int argc, char** argv)
{
    uint32_t id;
    if (argc >= 5 && std::strcmp(argv[1], "bank") == 0) {
        if (!sndencId(argv[3], &id)) {
            return sndencUsage();
        }
        std::vector<DspencBankEntry> entries;
        for (int i = 4; i < argc; ++i) {
            DspencBankEntry entry;
            if (!sndencEntry(argv[i], &entry)) {
                std::fprintf(stderr, "sndenc: bad entry %s\n", argv[i]);
                return sndencUsage();
            }
            entries.push_back(entry);
        }
        return sndencWrite(argv[2], dspencBankBuild(id, entries)) ? 0 : 1;
    }
    if (argc == 5 && std::strcmp(argv[1], "banks") == 0) {
        return sndencId(argv[4], &id) ? sndencBanks(argv[2], argv[3], id) : sndencUsage();
    }
    if (argc == 5 && std::strcmp(argv[1], "blocks") == 0) {
        std::vector<float> samples;
        double rate;
        if (!sndencNumber(argv[3], &rate) || rate < 1000.0 || rate > 192000.0) {
            return sndencUsage();
        }
        if (!sndencReadPcm(argv[2], &samples)) {
            return 1;
        }
        DspencSound sound = sndencCode(samples, int(rate));
        std::printf("%u %u\n", sound.blockBits, sound.blocks);
        return sndencWrite(argv[4], sound.bytes) ? 0 : 1;
    }
    if (argc >= 6 && std::strcmp(argv[1], "stream") == 0) {
        bool newLayout = std::strcmp(argv[3], "new") == 0;
        if ((!newLayout && std::strcmp(argv[3], "old") != 0) || !sndencId(argv[4], &id)) {
            return sndencUsage();
        }
        std::vector<DspencStreamItem> items;
        for (int i = 5; i < argc; ++i) {
            DspencStreamItem item;
            if (!sndencStreamItem(argv[i], &item)) {
                std::fprintf(stderr, "sndenc: bad item %s\n", argv[i]);
                return sndencUsage();
            }
            items.push_back(item);
        }
        std::vector<uint8_t> bytes;
        std::vector<uint32_t> offsets;
        if (!dspencStreamBuild(id, newLayout, items, &bytes, &offsets)) {
            std::fprintf(stderr, "sndenc: an item is not a whole number of blocks of its size\n");
            return 1;
        }
        for (uint32_t offset : offsets) {
            std::printf("%u\n", offset);
        }
        return sndencWrite(argv[2], bytes) ? 0 : 1;
    }
    if (argc == 6 && std::strcmp(argv[1], "music") == 0) {
        return sndencId(argv[5], &id) ? sndencMusic(argv[2], argv[3], argv[4], id) : sndencUsage();
    }
    return sndencUsage();
}
