/*
 * Turns scene text into records, and records into the bytes of a cinematic file. The parser fills
 * a Scene line by line and refuses objects and cameras without keys, which the writer relies on,
 * since it reads the first key of each record unchecked. The writer reserves the header and the
 * fixed-size records first, appends each record's key arrays behind them while filling in their
 * offsets, and puts the name strings last.
 */
#include "niswrite/niswrite.h"

#include <cstring>
#include <sstream>

namespace niswrite {

namespace {

// A name's position is the category number stored in the file, so "P1" gives 2. Reordering the
// list changes what gets written.
const char* const CATEGORY_NAMES[] = {"R1",         "R2",        "P1",      "P2",        "P3",  "Traders", "Asteroids",
                                      "DustClouds", "GasClouds", "Nebulae", "Derelicts", "ETG", "Misc"};

// Stores the lowest byte first: 0x01020304 becomes 04 03 02 01. The four bytes must already exist,
// as nothing here grows the vector.
void putU32(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        out[at + size_t(i)] = uint8_t(v >> (8 * i));
    }
}

void putF32(std::vector<uint8_t>& out, size_t at, float v)
{
    uint32_t bits;
    // Copies the bit pattern; a plain conversion to an integer would drop the fraction.
    std::memcpy(&bits, &v, 4);
    putU32(out, at, bits);
}

// The entries written for a record's keys, guards included.
std::vector<Key> entries(const std::vector<Key>& keys)
{
    if (keys.size() == 1) {
        return std::vector<Key>(5, keys[0]);
    }
    std::vector<Key> out;
    Key first = keys.front();
    // The leading guard sits as far before the first key as the second lies after it, so times 2,
    // 5 give -1, 2, 5, 5.
    first.time -= keys.size() > 1 ? keys[1].time - keys[0].time : 1.0f;
    out.push_back(first);
    out.insert(out.end(), keys.begin(), keys.end());
    out.push_back(keys.back());
    // Reached with three keys: times 0, 2, 5 become -2, 0, 2, 5, 5, 5.
    if (out.size() == 5) {
        out.push_back(keys.back()); // five entries would read as static
    }
    return out;
}

// Appends a record's eight arrays; returns their offsets.
std::vector<uint32_t> arrays(std::vector<uint8_t>& out, const std::vector<Key>& keys)
{
    std::vector<uint32_t> offsets;
    // Offsets count from the start of the file, because the arrays go straight into the output
    // buffer. Four entries take 16 bytes for times, 48 for the triples and 16 for each of the six
    // pose arrays.
    auto array = [&](auto value, int width) {
        offsets.push_back(uint32_t(out.size()));
        for (const Key& k : keys) {
            for (int i = 0; i < width; ++i) {
                const size_t at = out.size();
                out.resize(at + 4);
                putF32(out, at, value(k, i));
            }
        }
    };
    array([](const Key& k, int) { return k.time; }, 1);
    // The three curve parameters are interleaved per entry, unlike the pose values, which get one
    // array per component.
    array([](const Key& k, int i) { return i == 0 ? k.tension : i == 1 ? k.continuity : k.bias; }, 3);
    array([](const Key& k, int) { return k.x; }, 1);
    array([](const Key& k, int) { return k.y; }, 1);
    array([](const Key& k, int) { return k.z; }, 1);
    array([](const Key& k, int) { return k.rx; }, 1);
    array([](const Key& k, int) { return k.ry; }, 1);
    array([](const Key& k, int) { return k.rz; }, 1);
    return offsets;
}

} // namespace

int32_t categoryFromName(const std::string& name)
{
    for (int32_t i = 0; i < int32_t(sizeof CATEGORY_NAMES / sizeof CATEGORY_NAMES[0]); ++i) {
        if (name == CATEGORY_NAMES[i]) {
            return i;
        }
    }
    return -1;
}

bool parse(const std::string& text, Scene* scene, std::string* error)
{
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // Where "key" lines go; null until the first object or camera, so an earlier key is refused.
    std::vector<Key>* keys = nullptr;
    while (std::getline(lines, line)) {
        ++number;
        if (const size_t hash = line.find('#'); hash != std::string::npos) {
            line.resize(hash);
        }
        std::istringstream in(line);
        std::string word;
        if (!(in >> word)) {
            continue;
        }
        bool ok = true;
        if (word == "length") {
            ok = bool(in >> scene->length);
        } else if (word == "loop") {
            ok = bool(in >> scene->loopTime);
        } else if (word == "object") {
            std::string category;
            Object object;
            ok = bool(in >> category >> object.name);
            const int32_t value = categoryFromName(category);
            ok = ok && value >= 0;
            object.category = uint32_t(value);
            scene->objects.push_back(object);
            // Taken anew after each push, which may move the objects and leave the old pointer
            // dangling.
            keys = &scene->objects.back().keys;
        } else if (word == "parent") {
            ok = !scene->objects.empty() && bool(in >> scene->objects.back().parent);
        } else if (word == "camera") {
            scene->cameras.emplace_back();
            keys = &scene->cameras.back();
        } else if (word == "key") {
            Key k{};
            ok = keys != nullptr && bool(in >> k.time >> k.x >> k.y >> k.z >> k.rx >> k.ry >> k.rz);
            // The three parameters count only as a full set; if one is missing, all become zero.
            if (ok && !(in >> k.tension >> k.continuity >> k.bias)) {
                k.tension = k.continuity = k.bias = 0;
            }
            if (ok) {
                keys->push_back(k);
            }
        } else {
            ok = false;
        }
        // On failure the scene keeps whatever was read before the bad line.
        if (!ok) {
            *error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
            return false;
        }
    }
    for (const Object& o : scene->objects) {
        if (o.keys.empty()) {
            *error = "object " + o.name + " has no keys";
            return false;
        }
    }
    for (const auto& c : scene->cameras) {
        if (c.empty()) {
            *error = "a camera has no keys";
            return false;
        }
    }
    return true;
}

std::vector<uint8_t> write(const Scene& scene)
{
    constexpr size_t HEADER = 132, OBJECT = 56, CAMERA = 44;
    // With two objects and one camera, the camera record starts at 132 + 2 * 56 = 244 and the
    // first array at 288. Bytes not set later stay zero.
    std::vector<uint8_t> out(HEADER + OBJECT * scene.objects.size() + CAMERA * scene.cameras.size(), 0);
    // Strings: offset 0 holds an empty name, so that parent 0 means none.
    std::string strings(1, '\0');
    // Returns the offset within the string table, not the file. The first name lands at 1, and a
    // repeated name is stored again.
    auto name = [&](const std::string& text) {
        const auto at = uint32_t(strings.size());
        strings += text;
        strings += '\0';
        return at;
    };
    for (size_t i = 0; i < scene.objects.size(); ++i) {
        const Object& o = scene.objects[i];
        const std::vector<Key> e = entries(o.keys);
        const std::vector<uint32_t> offsets = arrays(out, e);
        const size_t at = HEADER + OBJECT * i;
        putU32(out, at + 4, name(o.name));
        putU32(out, at + 8, o.parent.empty() ? 0 : name(o.parent));
        putU32(out, at + 12, o.category);
        putU32(out, at + 16, uint32_t(e.size()));
        for (size_t k = 0; k < 8; ++k) {
            putU32(out, at + 24 + 4 * k, offsets[k]);
        }
    }
    for (size_t i = 0; i < scene.cameras.size(); ++i) {
        const std::vector<Key> e = entries(scene.cameras[i]);
        const std::vector<uint32_t> offsets = arrays(out, e);
        const size_t at = HEADER + OBJECT * scene.objects.size() + CAMERA * i;
        putU32(out, at + 4, uint32_t(e.size()));
        for (size_t k = 0; k < 8; ++k) {
            putU32(out, at + 12 + 4 * k, offsets[k]);
        }
    }
    // The size at this point is where the strings will start, so this must run before they are
    // appended.
    putU32(out, 20, uint32_t(out.size()));
    putU32(out, 24, uint32_t(strings.size()));
    putF32(out, 28, scene.length);
    putF32(out, 32, scene.loopTime);
    putU32(out, 36, uint32_t(scene.objects.size()));
    putU32(out, 40, uint32_t(HEADER));
    putU32(out, 44, uint32_t(scene.cameras.size()));
    putU32(out, 48, uint32_t(HEADER + OBJECT * scene.objects.size()));
    out.insert(out.end(), strings.begin(), strings.end());
    return out;
}

} // namespace niswrite
