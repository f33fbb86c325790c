// Sound encoder: turns 16-bit PCM, or sounds it synthesises, into coded
// spectral blocks, ".bnk" sound banks and stream files.
//
//   sndenc bank <out.bnk> <id> <entry>...
//   sndenc banks <description.txt> <out folder> <id>
//   sndenc blocks <in.pcm> <rate> <out>
//   sndenc stream <out> <old|new> <id> <item>...
//   sndenc music <description.txt> <out.wxd> <out.wxh> <id>
//   sndenc voice <description.txt> <out.vce> <sentence.lut> <phrase.lut> <id>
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
static DspencSound sndencCode(const std::vector<float>& samples, int rate, uint32_t blockBytes)
{
    std::vector<float> at22050 = rate == 22050 ? samples : dspencResample(samples.data(), samples.size(), rate, 22050);
    return dspencEncode(at22050.data(), at22050.size(), rate >= 22050 ? 128 : 64, blockBytes);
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

// blockBytes: the size every block is cut to, 0 the smallest that holds them.
static bool sndencEntry(const std::string& text, DspencBankEntry* entry, uint32_t blockBytes = 0)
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
    entry->sound = sndencCode(samples, entry->sampleRate, blockBytes);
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
                         "       sndenc voice <description.txt> <out.vce> <sentence.lut> <phrase.lut> <id>\n"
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

// The recorded speech of a description file (blank lines and everything from
// ';' on skipped):
//   blocks <b0> <b1> <b2> <b3>   bytes per coded block of speakers 0-3 (the
//                                fifth speaker's lines take the first's)
//   events <E>                   events per actor
//   actors <A>                   actors (at most 5)
//   part <name> <entry> [<text>] a recorded part, synthesised from the entry,
//                                with its subtitle text (the rest of the line)
//   cell <actor> <event> <priority> <groups> <variations>
//                                a line of an actor
//   phrase <weight> <part>...    the next phrase of the last cell, groups in
//                                turn and the variations of each group within;
//                                its parts in order ("-" a missing part) and
//                                the group's weight in the shuffled order
// Every cell needs groups x variations phrases.  Writes the voice stream file
// (new layout) and the sentence and phrase tables.
namespace {

struct SndencVoicePart {
    std::string entry;
    std::string text;
    std::map<uint32_t, uint32_t> itemOfBlockBytes; // the part coded at each block size
};

struct SndencVoiceCell {
    int actor, event, priority, groups, variations;
    size_t firstPhrase;
};

struct SndencVoice {
    uint32_t blockBytes[4] = {};
    int events = 0, actors = 0;
    std::map<std::string, SndencVoicePart> parts;
    std::vector<SndencVoiceCell> cells;
    std::vector<std::pair<int, std::vector<std::string>>> phrases; // weight and part names
};

bool sndencVoiceLine(const std::string& text, SndencVoice* voice)
{
    std::istringstream words(text);
    std::string word;
    if (!(words >> word)) {
        return true;
    }
    if (word == "blocks") {
        for (uint32_t& bytes : voice->blockBytes) {
            if (!(words >> bytes) || bytes < 1 || bytes > 260) {
                return false;
            }
        }
        return true;
    }
    if (word == "events") {
        return bool(words >> voice->events) && voice->events > 0 && voice->events <= 1024;
    }
    if (word == "actors") {
        return bool(words >> voice->actors) && voice->actors > 0 && voice->actors <= 5;
    }
    if (word == "part") {
        std::string name;
        SndencVoicePart part;
        if (!(words >> name >> part.entry) || name == "-") {
            return false;
        }
        std::getline(words >> std::ws, part.text);
        return voice->parts.emplace(name, part).second;
    }
    if (word == "cell") {
        SndencVoiceCell cell;
        cell.firstPhrase = voice->phrases.size();
        return bool(words >> cell.actor >> cell.event >> cell.priority >> cell.groups >> cell.variations) &&
               cell.actor >= 0 && cell.actor < voice->actors && cell.event >= 0 && cell.event < voice->events &&
               cell.priority >= 0 && cell.priority <= 65535 && cell.groups > 0 && cell.variations > 0 &&
               (voice->cells.push_back(cell), true);
    }
    if (word == "phrase" && !voice->cells.empty()) {
        int weight;
        std::vector<std::string> names;
        for (std::string name; words >> name;) {
            names.push_back(name);
        }
        return bool(std::istringstream(names.empty() ? "" : names.front()) >> weight) && weight >= 0 &&
               weight <= 255 && names.size() >= 2 &&
               (voice->phrases.push_back({weight, {names.begin() + 1, names.end()}}), true);
    }
    return false;
}

} // namespace

static int sndencVoice(const char* description, const std::string& voiceFile, const std::string& sentenceFile,
                       const std::string& phraseFile, uint32_t id)
{
    std::ifstream in(description);
    if (!in) {
        std::fprintf(stderr, "sndenc: cannot open %s\n", description);
        return 1;
    }
    SndencVoice voice;
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        if (!sndencVoiceLine(text.substr(0, text.find(';')), &voice)) {
            std::fprintf(stderr, "%s:%d: bad line\n", description, line);
            return 1;
        }
    }
    if (voice.actors == 0 || voice.events == 0 || voice.blockBytes[0] == 0) {
        std::fprintf(stderr, "%s: no blocks, events or actors\n", description);
        return 1;
    }
    // Cells and their phrases; each part coded at the block size of every
    // actor that says it.
    std::vector<DspencStreamItem> items;
    std::vector<uint16_t> sentence(11 + size_t(voice.actors) * size_t(voice.events) * 4, 0);
    sentence[2] = uint16_t(id);
    sentence[3] = uint16_t(id >> 16);
    sentence[4] = 4;
    sentence[5] = uint16_t(voice.events);
    sentence[6] = uint16_t(voice.actors);
    for (int k = 0; k < 4; ++k) {
        sentence[size_t(7 + k)] = uint16_t(voice.blockBytes[k] * 8);
    }
    size_t mostParts = 0;
    for (const auto& phrase : voice.phrases) {
        mostParts = std::max(mostParts, phrase.second.size());
    }
    const size_t entryWords = 3 + mostParts;
    std::vector<uint32_t> phrase = {0, id, uint32_t(entryWords)};
    phrase.resize(3 + voice.phrases.size() * entryWords, 0);
    for (size_t c = 0; c < voice.cells.size(); ++c) {
        const SndencVoiceCell& cell = voice.cells[c];
        const size_t count = size_t(cell.groups) * size_t(cell.variations);
        const size_t end = c + 1 < voice.cells.size() ? voice.cells[c + 1].firstPhrase : voice.phrases.size();
        if (end - cell.firstPhrase != count) {
            std::fprintf(stderr, "%s: cell %d %d has %zu phrases, not %zu\n", description, cell.actor, cell.event,
                         end - cell.firstPhrase, count);
            return 1;
        }
        const size_t at = 11 + (size_t(cell.actor) * size_t(voice.events) + size_t(cell.event)) * 4;
        sentence[at] = uint16_t(cell.priority);
        sentence[at + 1] = uint16_t(cell.groups);
        sentence[at + 2] = uint16_t(cell.variations);
        sentence[at + 3] = uint16_t(cell.firstPhrase);
        const uint32_t blockBytes = voice.blockBytes[cell.actor < 4 ? cell.actor : 0];
        for (size_t k = 0; k < count; ++k) {
            const auto& [weight, names] = voice.phrases[cell.firstPhrase + k];
            uint32_t* entry = &phrase[3 + (cell.firstPhrase + k) * entryWords];
            const size_t sameVariationBefore = cell.firstPhrase + k - size_t(cell.variations);
            const uint32_t before = k >= size_t(cell.variations) ? phrase[3 + sameVariationBefore * entryWords + 1] : 0;
            entry[1] = (before + uint32_t(weight)) & 0xFFu;
            entry[2] = uint32_t(names.size());
            for (size_t n = 0; n < names.size(); ++n) {
                if (names[n] == "-") {
                    entry[3 + n] = 0xFFFFFFFFu;
                    continue;
                }
                auto part = voice.parts.find(names[n]);
                if (part == voice.parts.end()) {
                    std::fprintf(stderr, "%s: no part %s\n", description, names[n].c_str());
                    return 1;
                }
                auto [item, isNew] = part->second.itemOfBlockBytes.emplace(blockBytes, uint32_t(items.size()));
                if (isNew) {
                    DspencBankEntry coded;
                    if (!sndencEntry(part->second.entry, &coded, blockBytes)) {
                        std::fprintf(stderr, "%s: bad entry of part %s\n", description, names[n].c_str());
                        return 1;
                    }
                    DspencStreamItem streamItem;
                    streamItem.data = coded.sound.bytes;
                    streamItem.blockBits = coded.sound.blockBits;
                    streamItem.info = part->second.text;
                    items.push_back(streamItem);
                }
                entry[3 + n] = item->second; // the item's index until the offsets are known
            }
        }
    }
    std::vector<uint8_t> bytes;
    std::vector<uint32_t> offsets;
    if (!dspencStreamBuild(id, true, items, &bytes, &offsets)) {
        std::fprintf(stderr, "sndenc: a part is not a whole number of blocks of its size\n");
        return 1;
    }
    std::vector<uint8_t> sentenceBytes, phraseBytes;
    for (uint16_t w : sentence) {
        sentenceBytes.insert(sentenceBytes.end(), {uint8_t(w), uint8_t(w >> 8)});
    }
    for (size_t k = 0; k < voice.phrases.size(); ++k) {
        uint32_t* entry = &phrase[3 + k * entryWords];
        for (uint32_t n = 0; n < entry[2]; ++n) {
            entry[3 + n] = entry[3 + n] == 0xFFFFFFFFu ? entry[3 + n] : offsets[entry[3 + n]];
        }
    }
    for (uint32_t w : phrase) {
        phraseBytes.insert(phraseBytes.end(), {uint8_t(w), uint8_t(w >> 8), uint8_t(w >> 16), uint8_t(w >> 24)});
    }
    return sndencWrite(voiceFile, bytes) && sndencWrite(sentenceFile, sentenceBytes) &&
                   sndencWrite(phraseFile, phraseBytes)
               ? 0
               : 1;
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
    if (argc == 7 && std::strcmp(argv[1], "voice") == 0) {
        return sndencId(argv[6], &id) ? sndencVoice(argv[2], argv[3], argv[4], argv[5], id) : sndencUsage();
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
        DspencSound sound = sndencCode(samples, int(rate), 0);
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
