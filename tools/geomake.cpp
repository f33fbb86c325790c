// Writes the ".geo" mesh file of a text mesh, once for every output named.
//
//   geomake <mesh.txt> [--scale S] <output.geo> [<output.geo> ...]
//
// The text format is described in geowrite/geowrite.h; --scale multiplies
// every position and translation (one shape serves types of several sizes).
// Output folders are made as needed.
#include <cstdio>
#include <string>

#include "binwrite/toolfiles.h"
#include "geowrite/geowrite.h"

int main(int argc, char** argv)
{
    int first = 2;
    float scale = 1.0f;
    if (argc > 3 && std::string(argv[2]) == "--scale") {
        scale = std::stof(argv[3]);
        first = 4;
    }
    if (argc <= first) {
        std::fprintf(stderr, "usage: geomake <mesh.txt> [--scale S] <output.geo> [<output.geo> ...]\n");
        return 2;
    }
    std::string text;
    if (!toolInputRead("geomake", argv[1], &text)) {
        return 1;
    }
    geowrite::Mesh mesh;
    std::string error;
    if (!geowrite::parse(text, &mesh, &error)) {
        std::fprintf(stderr, "geomake: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    for (geowrite::Object& object : mesh.objects) {
        for (geowrite::Vertex& v : object.vertices) {
            v.x *= scale;
            v.y *= scale;
            v.z *= scale;
        }
        for (int i = 12; i < 15; ++i) {
            object.matrix[i] *= scale;
        }
    }
    const std::vector<uint8_t> bytes = geowrite::write(mesh);
    for (int i = first; i < argc; ++i) {
        if (!toolOutputWrite("geomake", argv[i], bytes)) {
            return 1;
        }
    }
    return 0;
}
