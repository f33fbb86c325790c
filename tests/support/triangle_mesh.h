// One triangle facing +z, read as a mesh, for tests that draw a mesh and
// look for it among the calls: the mesh and the bytes it was read from live
// as long as the record.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "geowrite/geowrite.h"
#include "render/mesh.h"

class TriangleMesh {
public:
    // The corners lie reach from the centre; the material's ambient is grey
    // at that level (its diffuse is white).
    explicit TriangleMesh(int reach = 10, int ambient = 255)
    {
        char text[320];
        std::snprintf(text, sizeof text,
                      "material hull ambient %d %d %d diffuse 255 255 255\n"
                      "object Root\n"
                      "normal 0 0 1\n"
                      "vertex %d %d 0 0\n"
                      "vertex %d %d 0 0\n"
                      "vertex 0 %d 0 0\n"
                      "triangle 0 0 1 2 hull 0 0 0 0 0 0\n",
                      ambient, ambient, ambient, -reach, -reach, reach, -reach, reach);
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
