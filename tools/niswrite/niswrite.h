// Writes cinematic scene files (".nis") from records or from a text
// description: objects and cameras with their key frames.  The writer adds
// the guard entries the curves read around the keys: one before the first
// key, and a copy of the last key at its time; a record with a single key
// is written static (five copies of the pose).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace niswrite {

struct Key {
    float time;
    float x, y, z;    // file axes
    float rx, ry, rz; // degrees
    float tension = 0, continuity = 0, bias = 0;
};

struct Object {
    uint32_t category = 0; // 0..12
    std::string name;      // type name, optionally with "(n)"
    std::string parent;    // empty for none
    std::vector<Key> keys;
};

struct Scene {
    float length = 0;
    float loopTime = -1;
    std::vector<Object> objects;
    std::vector<std::vector<Key>> cameras;
};

// Text lines, "#" starting a comment:
//   length <seconds>
//   loop <seconds>                 (negative: no loop)
//   object <category> <name>       categories "R1" ... "Misc" as the script names them
//   parent <name>                  of the last object
//   camera
//   key <time> <x> <y> <z> <rx> <ry> <rz> [<tension> <continuity> <bias>]
//                                  of the last object or camera
bool parse(const std::string& text, Scene* scene, std::string* error);
std::vector<uint8_t> write(const Scene& scene);
// The category number of a script name, -1 when unknown.
int32_t categoryFromName(const std::string& name);

} // namespace niswrite
