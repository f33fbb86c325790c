// Mesh writer: turns the readable text meshes that tools/geomake reads into
// the bytes of ".geo" mesh files (the layout is at the top of
// Game/render/mesh.cpp).  Tests build their mesh fixtures with it.
//
// Text mesh, one statement a line, "#" starts a comment:
//   material NAME ambient R G B diffuse R G B [flags F[,F...]] [texture NAME]
//                 flags: smooth, twosided, selflit
//   object NAME [parent NAME]        the objects follow in file order; the
//                                    first has no parent (the top level)
//   translate X Y Z                  the object's local matrix: a translation,
//   matrix M0 .. M15                 or 16 floats column by column
//   normal X Y Z                     numbered from 0 within the object
//   vertex X Y Z NORMAL
//   triangle NORMAL V0 V1 V2 MATERIAL U0 V0 U1 V1 U2 V2 [nudge BITS] [kind K]
//            [size LOG2W LOG2H]
//   magic broken                     writes another magic (no sub-texel offsets)
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace geowrite {

struct Material {
    std::string name;
    uint8_t ambient[3] = {0, 0, 0};
    uint8_t diffuse[3] = {0, 0, 0};
    uint16_t flags = 0;
    std::string texture; // empty: untextured
};

struct Triangle {
    int32_t normal = 0;
    uint16_t corners[3] = {0, 0, 0};
    uint16_t material = 0;
    float uv[6] = {0, 0, 0, 0, 0, 0};
    uint16_t nudge = 0;
    uint8_t kind = 0;
    uint8_t sizeExponents = 0;
};

struct Vertex {
    float x, y, z;
    int32_t normal;
};

struct Normal {
    float x, y, z;
};

struct Object {
    std::string name;
    int parent = -1; // object number, -1 top level
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::vector<Vertex> vertices;
    std::vector<Normal> normals;
    std::vector<Triangle> triangles;
};

struct Mesh {
    std::vector<Material> materials; // all public
    std::vector<Object> objects;
    bool magic = true;
};

// Parses a text mesh; false with the line and the fault in error.
bool parse(const std::string& text, Mesh* out, std::string* error);
// The bytes of the mesh file.
std::vector<uint8_t> write(const Mesh& mesh);

} // namespace geowrite
