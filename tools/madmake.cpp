// Writes a ".MAD" animation file from its text key lists (the layout is at
// the top of Game/render/mad.cpp).
//
//   madmake <animation.txt> <output.MAD>
//
// One statement a line, "#" starts a comment:
//   animation NAME START END [loop]      numbered from 0 in file order
//   channel NAME [ANIMATION,...]         the mesh object it drives and the
//                                        animations it moves in
//   key TIME TENSION CONTINUITY BIAS C0 C1 C2 C3 C4 C5
//                                        a key of the last channel: curve
//                                        values (translation is (C1, C2, -C0),
//                                        C3-C5 rotation angles in radians)
// Channels carry their keys in time order; give a repeated first and last
// key as the curves' guard entries.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "binwrite/binwrite.h"
#include "binwrite/toolfiles.h"

namespace {

// Reads the statements of a key list into animations and channels, then lays them out as one
// binary file. main checks each line as it comes and stops at the first fault, so the output is
// written only when the whole text was read. A channel line refers to animations by name and a key
// line belongs to the latest channel, so the order of lines matters. write places fixed-size
// records first, then the key arrays, then the names, and links them by offsets.
struct Animation {
    std::string name;
    float start, end;
    bool loop;
};

// tcb holds tension, continuity and bias in that order. The fields have no defaults; main adds a
// key to a channel only after all ten numbers were read.
struct Key {
    float time, tcb[3], curves[6];
};

// Bit n of mask stands for animation n in file order; it stays 0 when the channel line lists none.
struct Channel {
    std::string name;
    uint32_t mask = 0;
    std::vector<Key> keys;
};

std::vector<uint8_t> write(const std::vector<Animation>& animations, const std::vector<Channel>& channels)
{
    std::string strings;
    // Returns an offset within the string block, not within the file. Each call appends, so equal
    // names are stored twice.
    auto name = [&](const std::string& s) {
        const uint32_t at = uint32_t(strings.size());
        strings += s;
        strings += '\0';
        return at;
    };
    // With 2 animations and 1 channel the channel records start at 72 and the first key array at
    // 120.
    const size_t channelsAt = 40 + 16 * animations.size();
    size_t at = channelsAt + 48 * channels.size();
    std::vector<uint8_t> out(at, 0);
    binwritePut32(out, 28, uint32_t(channels.size()));
    binwritePut32(out, 32, uint32_t(channelsAt));
    binwritePut32(out, 36, uint32_t(animations.size()));
    for (size_t a = 0; a < animations.size(); ++a) {
        const size_t p = 40 + 16 * a;
        binwritePut32(out, p, name(animations[a].name));
        binwritePutFloat(out, p + 4, animations[a].start);
        binwritePutFloat(out, p + 8, animations[a].end);
        binwritePut32(out, p + 12, animations[a].loop ? 1 : 0);
    }
    for (size_t c = 0; c < channels.size(); ++c) {
        const Channel& channel = channels[c];
        const size_t p = channelsAt + 48 * c;
        const size_t k = channel.keys.size();
        binwritePut32(out, p, name(channel.name));
        binwritePut32(out, p + 8, channel.mask);
        binwritePut32(out, p + 12, uint32_t(k));
        // Appends one array for the channel's k keys and stores its file offset in the record. The
        // resize may move the buffer, so places are kept as offsets, never as pointers.
        auto array = [&](size_t slot, size_t floatsPerKey, auto value) {
            const size_t where = out.size();
            out.resize(where + 4 * floatsPerKey * k, 0);
            for (size_t i = 0; i < k; ++i) {
                for (size_t f = 0; f < floatsPerKey; ++f) {
                    // Values of one key lie together: with 3 floats per key, float 2 of key 1 is
                    // at where + 20.
                    binwritePutFloat(out, where + 4 * (floatsPerKey * i + f), value(channel.keys[i], f));
                }
            }
            binwritePut32(out, p + slot, uint32_t(where));
        };
        array(16, 1, [](const Key& key, size_t) { return key.time; });
        array(20, 3, [](const Key& key, size_t f) { return key.tcb[f]; });
        // Each curve gets an array of its own; their offsets fill slots 24 to 44, the last words
        // of the 48-byte record.
        for (size_t curve = 0; curve < 6; ++curve) {
            array(24 + 4 * curve, 1, [curve](const Key& key, size_t) { return key.curves[curve]; });
        }
    }
    // The names come last, so their block starts at the file size less this length.
    binwritePut32(out, 12, uint32_t(strings.size()));
    out.insert(out.end(), strings.begin(), strings.end());
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: madmake <animation.txt> <output.MAD>\n");
        return 2;
    }
    std::string text;
    if (!toolInputRead("madmake", argv[1], &text)) {
        return 1;
    }
    std::istringstream in(text);
    std::vector<Animation> animations;
    std::vector<Channel> channels;
    std::string line;
    int number = 0;
    // Returns 1 so that main can report and exit in one statement; number is captured by reference
    // and names the current line.
    auto fail = [&](const char* what) {
        std::fprintf(stderr, "madmake: %s: line %d: %s\n", argv[1], number, what);
        return 1;
    };
    while (std::getline(in, line)) {
        ++number;
        // A '#' cuts the line wherever it stands, so names can't contain one. Without it find
        // gives npos and substr keeps the whole line.
        std::istringstream words(line.substr(0, line.find('#')));
        std::string kind;
        if (!(words >> kind)) {
            continue;
        }
        if (kind == "animation") {
            Animation a;
            std::string loop;
            if (!(words >> a.name >> a.start >> a.end)) {
                return fail("animation needs NAME START END");
            }
            a.loop = bool(words >> loop) && loop == "loop";
            animations.push_back(a);
        } else if (kind == "channel") {
            Channel c;
            std::string list;
            if (!(words >> c.name)) {
                return fail("channel needs a name");
            }
            if (words >> list) {
                std::istringstream names(list);
                std::string animation;
                while (std::getline(names, animation, ',')) {
                    // The index found is the bit to set: with idle and run as animations 0 and 1,
                    // "idle,run" gives 1 | 2 = 3. Of equal names the first is taken.
                    size_t a = 0;
                    while (a < animations.size() && animations[a].name != animation) {
                        ++a;
                    }
                    if (a == animations.size()) {
                        return fail("channel names an animation not given before it");
                    }
                    c.mask |= 1u << a;
                }
            }
            channels.push_back(c);
        } else if (kind == "key") {
            Key k;
            // The test for a channel comes first, as channels.back() below needs one. After a
            // failed read, ok stays false and the remaining reads are skipped.
            bool ok = !channels.empty() && bool(words >> k.time >> k.tcb[0] >> k.tcb[1] >> k.tcb[2]);
            for (float& v : k.curves) {
                ok = ok && bool(words >> v);
            }
            if (!ok) {
                return fail("key needs TIME T C B and six curve values, after a channel");
            }
            // Keys stay in the order of the text; nothing sorts them by time.
            channels.back().keys.push_back(k);
        } else {
            return fail("unknown statement");
        }
    }
    const std::vector<uint8_t> bytes = write(animations, channels);
    return toolOutputWrite("madmake", argv[2], bytes) ? 0 : 1;
}
