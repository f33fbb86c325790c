// Sound encoder: turns 16-bit PCM, or tones it synthesises, into coded
// spectral blocks and ".bnk" sound banks.
//
//   sndenc bank <out.bnk> <id> <entry>...
//   sndenc blocks <in.pcm> <rate> <out>
// An entry is "tone:<hz>:<seconds>:<amplitude>[:<rate>]" or
// "pcm:<file>:<rate>", either followed by ":loop:<first block>:<end block>"
// for a looping sample.  PCM files are raw 16-bit little-endian mono; other
// rates than 22050 Hz are resampled, and rates below it keep 64 bins.
// "blocks" writes the coded blocks alone and prints their bit count and number.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "audio/dspenc.h"

static bool sndencReadPcm(const std::string& path, std::vector<float>* samples)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        std::fprintf(stderr, "sndenc: cannot open %s\n", path.c_str());
        return false;
    }
    uint8_t pair[2];
    while (std::fread(pair, 1, 2, f) == 2) {
        samples->push_back(float(int16_t(uint16_t(pair[0] | pair[1] << 8))));
    }
    std::fclose(f);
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

// Samples at 22050 Hz of a source at its rate; the coded bins follow the rate.
static DspencSound sndencCode(const std::vector<float>& samples, int rate)
{
    std::vector<float> at22050 = rate == 22050 ? samples : dspencResample(samples.data(), samples.size(), rate, 22050);
    return dspencEncode(at22050.data(), at22050.size(), rate >= 22050 ? 128 : 64, 0);
}

static bool sndencEntry(const std::string& text, DspencBankEntry* entry)
{
    std::vector<std::string> p = sndencSplit(text);
    std::vector<float> samples;
    double rate = 22050.0;
    size_t next;
    if (p[0] == "tone" && p.size() >= 4) {
        double hz, seconds, amplitude;
        if (!sndencNumber(p[1], &hz) || !sndencNumber(p[2], &seconds) || !sndencNumber(p[3], &amplitude) ||
            seconds <= 0.0 || seconds > 600.0) {
            return false;
        }
        next = 4;
        if (p.size() > 4 && p[4] != "loop") {
            if (!sndencNumber(p[4], &rate)) {
                return false;
            }
            next = 5;
        }
        for (size_t i = 0; i < size_t(seconds * rate); ++i) {
            samples.push_back(float(amplitude * std::sin(2.0 * std::numbers::pi * hz * double(i) / rate)));
        }
    } else if (p[0] == "pcm" && p.size() >= 3) {
        if (!sndencNumber(p[2], &rate) || !sndencReadPcm(p[1], &samples)) {
            return false;
        }
        next = 3;
    } else {
        return false;
    }
    if (rate < 1000.0 || rate > 192000.0) {
        return false;
    }
    entry->sampleRate = int32_t(rate);
    entry->sound = sndencCode(samples, entry->sampleRate);
    if (next < p.size()) {
        double first, end;
        if (p.size() != next + 3 || p[next] != "loop" || !sndencNumber(p[next + 1], &first) ||
            !sndencNumber(p[next + 2], &end) || first < 0.0 || end < first || end > entry->sound.blocks) {
            return false;
        }
        entry->looping = true;
        entry->loopStartBlock = uint32_t(first);
        entry->loopEndBlock = uint32_t(end);
    }
    return true;
}

static int sndencUsage()
{
    std::fprintf(stderr, "usage: sndenc bank <out.bnk> <id> <entry>...\n"
                         "       sndenc blocks <in.pcm> <rate> <out>\n"
                         "entry: tone:<hz>:<seconds>:<amplitude>[:<rate>] or pcm:<file>:<rate>,\n"
                         "       optionally followed by :loop:<first block>:<end block>\n");
    return 2;
}

int main(int argc, char** argv)
{
    if (argc >= 5 && std::strcmp(argv[1], "bank") == 0) {
        double id;
        if (!sndencNumber(argv[3], &id) || id < 0.0 || id > 4294967295.0) {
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
        return sndencWrite(argv[2], dspencBankBuild(uint32_t(id), entries)) ? 0 : 1;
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
    return sndencUsage();
}
