// One triangle facing +z, read as a mesh, for tests that draw a mesh and
// look for it among the calls: the mesh and the bytes it was read from live
// as long as the record.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "geowrite/geowrite.h"
#include "render/mesh.h"

class TriangleMesh {
public:
    TriangleMesh()
    {
        static const char* const text = R"(
material hull ambient 255 255 255 diffuse 255 255 255
object Root
normal 0 0 1
vertex -10 -10 0 0
vertex 10 -10 0 0
vertex 0 10 0 0
triangle 0 0 1 2 hull 0 0 0 0 0 0
)";
        geowrite::Mesh source;
        if (!geowrite::parse(text, &source, &error)) {
            return;
        }
        bytes = geowrite::write(source);
        char why[160];
        mesh = meshParse(bytes.data(), bytes.size(), "x", why, sizeof why);
        if (mesh == nullptr) {
            error = why;
        }
    }
    ~TriangleMesh() { meshFree(mesh); }
    TriangleMesh(const TriangleMesh&) = delete;
    TriangleMesh& operator=(const TriangleMesh&) = delete;

    MeshData* mesh = nullptr; // null when it could not be read (error says why)
    std::string error;

private:
    std::vector<uint8_t> bytes;
};
