// Feeds arbitrary bytes to the mesh reader: a mesh that passes has every
// object, vertex, normal, polygon and material it names walked, the
// hierarchy flattened and the texture coordinates nudged both ways; nothing
// may read outside the records.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "render/mesh.h"

static int countName(void*, MeshObject* object, int32_t)
{
    return object->name && std::strlen(object->name) == size_t(-1);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    char why[160];
    MeshData* mesh = meshParse(data, size, "R1\\StandardFrigate\\StandardFrigate.geo", why, sizeof why);
    if (!mesh) {
        return 0;
    }
    double sum = 0;
    for (int32_t k = 0; k < mesh->nObjects; ++k) {
        const MeshObject& object = mesh->objects[k];
        for (int32_t p = 0; p < object.nPolygons; ++p) {
            const MeshPolygon& polygon = object.polygons[p];
            sum += object.normals[polygon.iFaceNormal].x;
            for (uint16_t corner : {polygon.iV0, polygon.iV1, polygon.iV2}) {
                sum += object.normals[object.vertices[corner].iVertexNormal].y;
            }
            sum += mesh->materials[polygon.iMaterial].flags;
        }
    }
    MeshHierarchyEntry* flat = meshHierarchyFlatten(mesh);
    meshWalk(mesh, nullptr, countName, countName);
    meshNodeFind(nullptr, flat, mesh, "Gun");
    meshHierarchyFree(flat);
    meshUVNudgeSet(mesh, true);
    meshUVNudgeSet(mesh, false);
    meshFree(mesh);
    return sum == 1e300;
}
