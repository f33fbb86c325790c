// Writes the ".geo" mesh file of a text mesh, once for every output named.
//
//   geomake <mesh.txt> [--scale S] <output.geo> [<output.geo> ...]
//
// The text format is described in geowrite/geowrite.h; --scale multiplies
// every position and translation (one shape serves types of several sizes).
// Output folders are made as needed.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "geomake: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    geowrite::Mesh mesh;
    std::string error;
    if (!geowrite::parse(text.str(), &mesh, &error)) {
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
        const std::filesystem::path path(argv[i]);
        std::error_code ignored;
        std::filesystem::create_directories(path.parent_path(), ignored);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "geomake: cannot write %s\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
