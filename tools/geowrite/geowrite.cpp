// Mesh writer: text meshes and ".geo" bytes.
#include "geowrite/geowrite.h"

#include <cstring>
#include <sstream>

#include "binwrite/binwrite.h"

namespace geowrite {

namespace {

// Always returns false, so parse can fill in the message and leave with a single return statement.
bool fault(std::string* error, int line, const std::string& text)
{
    *error = "line " + std::to_string(line) + ": " + text;
    return false;
}

// A repeated name resolves to its first material, and -1 means there is none. The index is the
// number that a triangle record stores.
int findByName(const std::vector<Material>& materials, const std::string& name)
{
    for (size_t i = 0; i < materials.size(); ++i) {
        if (materials[i].name == name) {
            return int(i);
        }
    }
    return -1;
}

// Gives the earliest object of that name, or -1. parse calls it before adding the new object, so
// an object cannot become its own parent.
int findObject(const std::vector<Object>& objects, const std::string& name)
{
    for (size_t i = 0; i < objects.size(); ++i) {
        if (objects[i].name == name) {
            return int(i);
        }
    }
    return -1;
}

// Reads the rest of a material line as keyword groups in any order. A keyword left out keeps the
// default from Material, and a repeated colour replaces the earlier one. The material joins the
// mesh only once the whole line has been accepted.
bool parseMaterial(std::istringstream& in, Mesh* mesh, std::string* why)
{
    Material m;
    if (!(in >> m.name)) {
        *why = "material without a name";
        return false;
    }
    std::string word;
    while (in >> word) {
        if (word == "ambient" || word == "diffuse") {
            uint8_t* rgb = word == "ambient" ? m.ambient : m.diffuse;
            for (int i = 0; i < 3; ++i) {
                // An int, because a stream would read a uint8_t as a single character, and because
                // 256 or -1 must be refused, not wrapped.
                int v;
                if (!(in >> v) || v < 0 || v > 255) {
                    *why = word + " needs three values 0-255";
                    return false;
                }
                rgb[i] = uint8_t(v);
            }
        } else if (word == "flags") {
            // The list is read as one word, so it takes no blanks: "smooth,selflit" gives 0x02 |
            // 0x40 = 0x42, but in "smooth, selflit" the second name is refused as an unknown
            // material word.
            std::string list;
            in >> list;
            std::istringstream names(list);
            std::string flag;
            while (std::getline(names, flag, ',')) {
                if (flag == "smooth") {
                    m.flags |= 0x02;
                } else if (flag == "twosided") {
                    m.flags |= 0x08;
                } else if (flag == "selflit") {
                    m.flags |= 0x40;
                } else {
                    *why = "unknown material flag " + flag;
                    return false;
                }
            }
        } else if (word == "texture") {
            in >> m.texture;
        } else {
            *why = "unknown material word " + word;
            return false;
        }
    }
    mesh->materials.push_back(m);
    return true;
}

// Adds to the last object, so the mesh must already hold one; parse tests that first. Corner and
// normal numbers are not compared with the object's lists here, because its vertices and normals
// may still follow; parse does that after the last line.
bool parseTriangle(std::istringstream& in, Mesh* mesh, std::string* why)
{
    Triangle t;
    std::string material;
    int v0, v1, v2;
    if (!(in >> t.normal >> v0 >> v1 >> v2 >> material)) {
        *why = "triangle needs NORMAL V0 V1 V2 MATERIAL";
        return false;
    }
    for (float& uv : t.uv) {
        if (!(in >> uv)) {
            *why = "triangle needs six texture coordinates";
            return false;
        }
    }
    // Looked up at once, unlike corners and normals, so a material must be declared before the
    // first triangle that uses it.
    const int number = findByName(mesh->materials, material);
    if (number < 0) {
        *why = "unknown material " + material;
        return false;
    }
    t.corners[0] = uint16_t(v0);
    t.corners[1] = uint16_t(v1);
    t.corners[2] = uint16_t(v2);
    t.material = uint16_t(number);
    std::string word;
    while (in >> word) {
        int a = 0, b = 0;
        // A keyword whose number is missing fails its own condition and falls through to the last
        // branch, so a bare "nudge" is reported as a bad word.
        if (word == "nudge" && in >> a) {
            t.nudge = uint16_t(a);
        } else if (word == "kind" && in >> a) {
            t.kind = uint8_t(a);
        } else if (word == "size" && in >> a >> b) {
            // Both exponents share one byte, the first in the high four bits: "size 6 5" gives
            // 0x65.
            t.sizeExponents = uint8_t(a << 4 | (b & 0x0F));
        } else {
            *why = "bad triangle word " + word;
            return false;
        }
    }
    mesh->objects.back().triangles.push_back(t);
    return true;
}

} // namespace

// Everything is collected in a local mesh that is copied to out only after the final checks, so a
// failed parse leaves out as it was. Statements such as vertex or matrix apply to the object
// declared last.
bool parse(const std::string& text, Mesh* out, std::string* error)
{
    Mesh mesh;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Without a '#', find returns npos and substr keeps the whole line. A name can therefore
        // never contain '#'.
        line = line.substr(0, line.find('#'));
        std::istringstream in(line);
        std::string word;
        if (!(in >> word)) {
            continue;
        }
        std::string why;
        bool ok = true;
        if (word == "material") {
            ok = parseMaterial(in, &mesh, &why);
        } else if (word == "object") {
            Object object;
            std::string parentWord, parent;
            if (!(in >> object.name)) {
                return fault(error, number, "object without a name");
            }
            if (in >> parentWord) {
                // The parent's number is stored inside the test itself. Only objects already in
                // the list are searched, so a parent always has a lower number than its children
                // and no cycle can arise.
                if (parentWord != "parent" || !(in >> parent) || (object.parent = findObject(mesh.objects, parent)) < 0) {
                    return fault(error, number, "parent must name an earlier object");
                }
            }
            if (mesh.objects.empty() && object.parent >= 0) {
                return fault(error, number, "the first object has no parent");
            }
            mesh.objects.push_back(object);
        } else if (word == "magic") {
            mesh.magic = false;
        } else if (mesh.objects.empty()) {
            // Must stay below material, object and magic, which may come first in the text, and
            // above the statements that follow, which use objects.back() and need an object there.
            return fault(error, number, word + " before any object");
        } else if (word == "translate") {
            float* m = mesh.objects.back().matrix;
            // Sets only the translation elements, so a translate after a matrix keeps the other 13
            // values, whereas a matrix after a translate replaces all 16.
            ok = bool(in >> m[12] >> m[13] >> m[14]);
            why = "translate needs X Y Z";
        } else if (word == "matrix") {
            for (float& v : mesh.objects.back().matrix) {
                ok = ok && bool(in >> v);
            }
            why = "matrix needs 16 values";
        } else if (word == "normal") {
            Normal n;
            ok = bool(in >> n.x >> n.y >> n.z);
            // Added before ok is tested; when the read fails, the test after the chain ends the
            // parse and the local mesh is dropped.
            mesh.objects.back().normals.push_back(n);
            why = "normal needs X Y Z";
        } else if (word == "vertex") {
            Vertex v;
            ok = bool(in >> v.x >> v.y >> v.z >> v.normal);
            mesh.objects.back().vertices.push_back(v);
            why = "vertex needs X Y Z NORMAL";
        } else if (word == "triangle") {
            ok = parseTriangle(in, &mesh, &why);
        } else {
            return fault(error, number, "unknown statement " + word);
        }
        if (!ok) {
            return fault(error, number, why);
        }
    }
    // Waits for the end of the text because an object's statements may come in any order: a
    // triangle may precede its vertices, and a vertex its normal.
    for (const Object& object : mesh.objects) {
        for (const Triangle& t : object.triangles) {
            for (uint16_t c : t.corners) {
                if (c >= object.vertices.size()) {
                    return fault(error, number, "object " + object.name + ": a triangle names a missing vertex");
                }
            }
            // A negative number turns into a huge size_t and is refused by the same comparison.
            if (size_t(t.normal) >= object.normals.size()) {
                return fault(error, number, "object " + object.name + ": a triangle names a missing normal");
            }
        }
        for (const Vertex& v : object.vertices) {
            if (size_t(v.normal) >= object.normals.size()) {
                return fault(error, number, "object " + object.name + ": a vertex names a missing normal");
            }
        }
    }
    *out = mesh;
    return true;
}

// Works in three passes: the offset of each block is computed, the fixed-size records are filled
// in, and the names are appended behind them. Numbers in the mesh are not checked here; each
// parent must be -1 or a valid object number, as parse ensures.
std::vector<uint8_t> write(const Mesh& mesh)
{
    constexpr size_t HEADER = 68, OBJECT = 112, MATERIAL = 32;
    const size_t objectsAt = HEADER;
    const size_t materialsAt = objectsAt + OBJECT * mesh.objects.size();
    size_t at = materialsAt + MATERIAL * mesh.materials.size();
    std::vector<size_t> vertexAt, normalAt, polygonAt;
    // Each object's vertices, normals and triangles lie together. With one object, one material, 3
    // vertices, 1 normal and 1 triangle, the materials start at 68 + 112 = 180, the vertices at
    // 212, the normals at 260 and the triangle at 276, and the names begin at 316.
    for (const Object& object : mesh.objects) {
        vertexAt.push_back(at);
        at += 16 * object.vertices.size();
        normalAt.push_back(at);
        at += 16 * object.normals.size();
        polygonAt.push_back(at);
        at += 40 * object.triangles.size();
    }
    std::vector<uint8_t> out(at, 0);
    // Appends a zero-terminated string and returns its offset. The buffer may move as it grows, so
    // the code around it keeps offsets, not pointers, across a call.
    auto text = [&](const std::string& s) -> uint32_t {
        const size_t where = out.size();
        out.insert(out.end(), s.begin(), s.end());
        out.push_back(0);
        return uint32_t(where);
    };

    const char magic[8] = {'T', 'M', 'Q', '9', '9', 'b', 'a', '\0'};
    // Both choices fill exactly 8 bytes; the literal has seven characters and its terminating
    // zero.
    std::memcpy(out.data(), mesh.magic ? magic : "TMQ98xx", 8);
    binwritePut32(out, 24, uint32_t(mesh.materials.size()));
    binwritePut32(out, 28, 0);
    binwritePut32(out, 32, uint32_t(objectsAt));
    binwritePut32(out, 36, uint32_t(materialsAt));
    binwritePut32(out, 40, uint32_t(mesh.objects.size()));

    // Links: children in file order under their parent, the top level chained
    // from the first object.
    std::vector<int> firstChild(mesh.objects.size(), -1), nextSibling(mesh.objects.size(), -1);
    std::vector<int> lastChild(mesh.objects.size(), -1);
    int lastTop = -1;
    for (size_t k = 0; k < mesh.objects.size(); ++k) {
        const int parent = mesh.objects[k].parent;
        // A reference to the tail of the list this object belongs to, so the assignment at the end
        // of the loop moves that tail on. For A, B (parent A), C (parent A), D, the first child of
        // A is B, B is followed by C, and A by D.
        int& last = parent < 0 ? lastTop : lastChild[size_t(parent)];
        if (last >= 0) {
            nextSibling[size_t(last)] = int(k);
        } else if (parent >= 0) {
            firstChild[size_t(parent)] = int(k);
        }
        last = int(k);
    }
    // Offset 0 can mean "no object" because the header occupies it; object 0 itself is at 68.
    auto link = [&](int k) { return k < 0 ? 0u : uint32_t(objectsAt + OBJECT * size_t(k)); };

    for (size_t k = 0; k < mesh.objects.size(); ++k) {
        const Object& object = mesh.objects[k];
        const size_t o = objectsAt + OBJECT * k;
        binwritePut32(out, o + 8, uint32_t(object.vertices.size()));
        binwritePut32(out, o + 20, uint32_t(object.triangles.size()));
        // An empty block gets offset 0, since its computed position would be that of whatever
        // comes next. The number of normals is not written anywhere.
        binwritePut32(out, o + 24, object.vertices.empty() ? 0 : uint32_t(vertexAt[k]));
        binwritePut32(out, o + 28, object.normals.empty() ? 0 : uint32_t(normalAt[k]));
        binwritePut32(out, o + 32, object.triangles.empty() ? 0 : uint32_t(polygonAt[k]));
        binwritePut32(out, o + 40, link(firstChild[k]));
        binwritePut32(out, o + 44, link(nextSibling[k]));
        for (size_t i = 0; i < 16; ++i) {
            binwritePutFloat(out, o + 48 + 4 * i, object.matrix[i]);
        }
        for (size_t v = 0; v < object.vertices.size(); ++v) {
            const size_t p = vertexAt[k] + 16 * v;
            binwritePutFloat(out, p, object.vertices[v].x);
            binwritePutFloat(out, p + 4, object.vertices[v].y);
            binwritePutFloat(out, p + 8, object.vertices[v].z);
            binwritePut32(out, p + 12, uint32_t(object.vertices[v].normal));
        }
        for (size_t n = 0; n < object.normals.size(); ++n) {
            const size_t p = normalAt[k] + 16 * n;
            binwritePutFloat(out, p, object.normals[n].x);
            binwritePutFloat(out, p + 4, object.normals[n].y);
            binwritePutFloat(out, p + 8, object.normals[n].z);
        }
        for (size_t t = 0; t < object.triangles.size(); ++t) {
            const Triangle& tri = object.triangles[t];
            const size_t p = polygonAt[k] + 40 * t;
            // The 40 bytes are the normal (4), three corners (6), material (2), six texture
            // coordinates (24), nudge (2), kind (1) and size exponents (1).
            binwritePut32(out, p, uint32_t(tri.normal));
            for (size_t c = 0; c < 3; ++c) {
                binwritePut16(out, p + 4 + 2 * c, tri.corners[c]);
            }
            binwritePut16(out, p + 10, tri.material);
            for (size_t i = 0; i < 6; ++i) {
                binwritePutFloat(out, p + 12 + 4 * i, tri.uv[i]);
            }
            binwritePut16(out, p + 36, tri.nudge);
            out[p + 38] = tri.kind;
            out[p + 39] = tri.sizeExponents;
        }
    }
    // Strings come last because they vary in length: appending them moves none of the offsets
    // already written.
    for (size_t k = 0; k < mesh.objects.size(); ++k) {
        const uint32_t name = text(mesh.objects[k].name);
        binwritePut32(out, objectsAt + OBJECT * k, name);
    }
    for (size_t m = 0; m < mesh.materials.size(); ++m) {
        const Material& material = mesh.materials[m];
        const size_t p = materialsAt + MATERIAL * m;
        binwritePut32(out, p, text(material.name));
        std::memcpy(&out[p + 4], material.ambient, 3);
        std::memcpy(&out[p + 8], material.diffuse, 3);
        // Offset 0 marks an untextured material; an empty string is not stored for it.
        binwritePut32(out, p + 20, material.texture.empty() ? 0 : text(material.texture));
        binwritePut16(out, p + 24, material.flags);
    }
    return out;
}

} // namespace geowrite
