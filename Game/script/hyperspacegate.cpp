// Hyperspace gates: made from the level's gate points, mirrored in named
// variables, drawn at the end of the scene and saved with the script runtime.
#include "script/hyperspacegate.h"

#include <strings.h>

#include <cstring>

#include "ai/aivar.h"
#include "core/calllog.h"
#include "core/lebytes.h"
#include "core/mem.h"
#include "core/sgchunk.h"
#include "render/gldll.h"
#include "render/rndstate.h"
#include "script/qiv.h"
#include "script/sp.h"
#include "universe/otherstatics.h"
#include "universe/sgtable.h"
#include "universe/univ.h"
#include "universe/univdraw.h"
#include "universe/univnew.h"

// Owns one heap array of gate records and its count, which the functions here share. Creation
// fills it from the level's points, and loading swaps in a checked list. After that, damage and
// death reports find a gate by its derelict pointer, while the point functions find it by exact
// position. Drawing skips a gate that is inactive or has lost its derelict, so the record itself
// stays until the whole list is freed. Saving and loading must agree on the field offsets and on
// the order of the values in the stream.
int32_t hyperspaceWindowsDrawn = 1;
float HYPERSPACEGATE_WAYPOINTDIST = 800.0f;

namespace {

// Per level: the gates of the current mission.
HyperspaceGateRecord* hsGates = nullptr;
// Creation raises this one record at a time, so a loop bounded by it stays within the entries
// already taken.
int32_t hsGateCount = 0;

// Half of 1.08, so the rectangle comes out 8 percent larger than the gate's height and width
// constants.
constexpr float HS_GATE_EXTENT = 0.54f;
constexpr uint8_t HS_GATE_ALPHA = 90;
constexpr uint32_t HS_GATE_FILL = 0x00ff5a46u;    // red 70, green 90, blue 255 (red in the low byte)
constexpr uint32_t HS_GATE_OUTLINE = 0x00ff826eu; // red 110, green 130, blue 255
constexpr float HS_GATE_LINE_WIDTH = 2.0f;

// Offsets in a gate's saved record.
constexpr int32_t HS_AT_ACTIVE = 0;
// Three floats fill bytes 4 to 15, so the angle follows at 16; the name takes bytes 32 to 47 and
// closes the 48-byte record. Saving and loading share these offsets, so moving one makes existing
// saves read wrongly.
constexpr int32_t HS_AT_POSITION = 4;
constexpr int32_t HS_AT_ANGLE = 16;
constexpr int32_t HS_AT_STATE = 20;
constexpr int32_t HS_AT_ZERO = 24;
constexpr int32_t HS_AT_DERELICT = 28;
constexpr int32_t HS_AT_NAME = 32;

// A health as the variable holds it: truncated, within the 32-bit range.
int32_t hsHealthValue(float health)
{
    // The negated test also catches NaN, which becomes 0. The range is checked before the cast
    // because converting a float outside the int32 range is undefined; 99.9 simply becomes 99.
    if (!(health > -2147483648.0f)) {
        return health != health ? 0 : INT32_MIN;
    }
    return health < 2147483648.0f ? int32_t(health) : INT32_MAX;
}

HyperspaceGateRecord* hsGateOf(const Derelict* derelict)
{
    // A null argument must find nothing: gates whose derelict died hold null as well and would
    // otherwise match.
    for (int32_t i = 0; derelict != nullptr && i < hsGateCount; ++i) {
        if (hsGates[i].derelict == derelict) {
            return &hsGates[i];
        }
    }
    return nullptr;
}

bool hsAt(const HyperspaceGateRecord& gate, const float* point)
{
    // Exact comparison works because the position is copied from the point without arithmetic. A
    // recomputed coordinate that differs in its last bit finds no gate.
    return gate.position.x == point[0] && gate.position.y == point[1] && gate.position.z == point[2];
}

// The gate's variable (made with the gate; a gate sharing its first 14
// characters with an earlier one shares that one's variable).
void hsVariableSet(const HyperspaceGateRecord& gate, int32_t value)
{
    aivarWrite(aivarLookup(gate.name), value);
}

void hsColour(uint32_t colour, uint8_t alpha)
{
    glDll.glColor4ub(GLubyte(colour), GLubyte(colour >> 8), GLubyte(colour >> 16), alpha);
}

// The rectangle's four corners as one primitive of the mode.
void hsRectangle(GLenum mode, float hx, float hy)
{
    // The corners run around the perimeter, so the same four vertices serve both a filled quad and
    // a closed line loop.
    glDll.glBegin(mode);
    glDll.glVertex3f(-hx, -hy, 0.0f);
    glDll.glVertex3f(hx, -hy, 0.0f);
    glDll.glVertex3f(hx, hy, 0.0f);
    glDll.glVertex3f(-hx, hy, 0.0f);
    glDll.glEnd();
}

// A filled rectangle of half-extents (hx, hy) about the origin of the
// current frame, outlined in the second colour with the line width.
void hyperspaceGateQuadDraw(float hx, float hy, uint32_t fill, uint32_t outline, uint8_t alpha, float lineWidth)
{
    hsColour(fill, alpha);
    hsRectangle(GL_QUADS, hx, hy);
    glDll.glLineWidth(lineWidth);
    hsColour(outline, alpha);
    hsRectangle(GL_LINE_LOOP, hx, hy);
    glDll.glLineWidth(1.0f);
}

void hyperspaceGateDraw(const HyperspaceGateRecord& gate)
{
    const Derelict* derelict = gate.derelict;
    // The null test has to come before the draw list test, since a gate can still be active after
    // its derelict died.
    if (spBetweenMissions != 0 || derelict == nullptr || !univIsDrawListMember(derelict)) {
        return;
    }
    Matrix4 frame;
    mat4FromMat3Pos(&frame, &derelict->rotation, &derelict->worldCollCentre);
    glDll.glPushMatrix();
    glDll.glMultMatrixf(reinterpret_cast<const GLfloat*>(&frame));
    rndSetAdditiveBlend(1);
    // Plane 0 is the one the hyperspace windows use to cut ships; left enabled, it could cut the
    // gate's rectangle too.
    glDll.glDisable(GL_CLIP_PLANE0);
    rndSetCulling(0);
    rndSetTexturing(0);
    const int lighting = rndSetLighting(0);
    glDll.glEnable(GL_BLEND);
    // The rectangle is translucent, so it must not write depth and hide things drawn after it.
    glDll.glDepthMask(GL_FALSE);
    // The height constant lies along the frame's x axis and the width along y, the same layout as
    // the ship windows.
    hyperspaceGateQuadDraw(HS_GATE_EXTENT * HYPERSPACEGATE_HEIGHT, HS_GATE_EXTENT * HYPERSPACEGATE_WIDTH, HS_GATE_FILL,
                           HS_GATE_OUTLINE, HS_GATE_ALPHA, HS_GATE_LINE_WIDTH);
    glDll.glDepthMask(GL_TRUE);
    glDll.glPopMatrix();
    glDll.glDisable(GL_BLEND);
    rndSetLighting(lighting);
    rndSetCulling(1);
    rndSetAdditiveBlend(0);
}

// The gates of a block of saved records replace the list; the derelicts
// are found from their indices.  False (nothing kept) on a bad record.
bool hyperspaceGatesSet(const uint8_t* block, int32_t size)
{
    const int32_t count = size / HYPERSPACE_GATE_RECORD_BYTES;
    // The records are built in a separate array, so a bad one can be dropped without touching the
    // current list.
    auto* gates = static_cast<HyperspaceGateRecord*>(memAlloc(sizeof(HyperspaceGateRecord) * size_t(count), 0));
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* at = block + i * HYPERSPACE_GATE_RECORD_BYTES;
        HyperspaceGateRecord& gate = gates[i];
        gate.active = int32_t(lebytesU32(at + HS_AT_ACTIVE));
        gate.position = {lebytesF32(at + HS_AT_POSITION), lebytesF32(at + HS_AT_POSITION + 4),
                         lebytesF32(at + HS_AT_POSITION + 8)};
        gate.angle = lebytesF32(at + HS_AT_ANGLE);
        gate.state = int32_t(lebytesU32(at + HS_AT_STATE));
        gate.zero = int32_t(lebytesU32(at + HS_AT_ZERO));
        std::memcpy(gate.name, at + HS_AT_NAME, HYPERSPACE_GATE_NAME_BYTES);
        gate.name[HYPERSPACE_GATE_NAME_BYTES - 1] = '\0';
        const int32_t index = int32_t(lebytesU32(at + HS_AT_DERELICT));
        // The mask admits derelicts only. A null result is accepted below, because a gate whose
        // derelict died is saved that way.
        gate.derelict = static_cast<Derelict*>(sgIndexToPtr(index, 1u << OBJ_DerelictType));
        // The raw saved bytes are searched, not the copy, whose last byte has just been forced to
        // zero. The end must lie within the first 15 bytes, as names keep at most 14 characters.
        const bool named = std::memchr(at + HS_AT_NAME, '\0', HYPERSPACE_GATE_NAME_KEPT + 1) != nullptr;
        const bool gateKind = gate.derelict == nullptr || gate.derelict->derelictType == HyperspaceGate;
        if (sgReadFailed() || !named || !gateKind || (gate.active != 0 && gate.active != 1) ||
            (gate.state != HYPERSPACE_GATE_STANDING && gate.state != HYPERSPACE_GATE_DESTROYED)) {
            memRelease(gates);
            return false;
        }
    }
    // The old list is released only now that each new record has passed.
    hyperspaceGatesFree();
    hsGates = gates;
    hsGateCount = count;
    return true;
}

} // namespace

void hyperspaceGatesFree()
{
    memRelease(hsGates);
    hsGates = nullptr;
    hsGateCount = 0;
}

int32_t hyperspaceGateCount()
{
    return hsGateCount;
}

const HyperspaceGateRecord* hyperspaceGateAt(int32_t index)
{
    return index >= 0 && index < hsGateCount ? &hsGates[index] : nullptr;
}

int32_t hyperspaceIsGateName(const char* label)
{
    // Gives exactly 1 or 0 because creation adds the results up to count gates. Only the prefix
    // matters, so "Gateway" matches while "gat" does not.
    return label != nullptr && strncasecmp(label, "gate", 4) == 0 ? 1 : 0;
}

void hyperspaceGatesCreate(int32_t pointCount)
{
    hyperspaceGatesFree();
    const int32_t points = pointCount < qivTableCount(QIV_POINTS) ? pointCount : qivTableCount(QIV_POINTS);
    int32_t count = 0;
    // The first pass sizes the array and the second fills it. Both must use the same name test, or
    // the second would write past the end.
    for (int32_t i = 0; i < points; ++i) {
        count += hyperspaceIsGateName(qivLabelAt(QIV_POINTS, i)->name);
    }
    if (count == 0) {
        return;
    }
    hsGates = static_cast<HyperspaceGateRecord*>(memAlloc(sizeof(HyperspaceGateRecord) * size_t(count), 0));
    for (int32_t i = 0; i < points; ++i) {
        const QivLabel* label = qivLabelAt(QIV_POINTS, i);
        if (hyperspaceIsGateName(label->name) == 0) {
            continue;
        }
        const auto* point = static_cast<const float*>(label->object);
        HyperspaceGateRecord& gate = hsGates[hsGateCount++];
        gate.active = 1;
        gate.position = {point[0], point[1], point[2]};
        gate.angle = point[3];
        gate.state = HYPERSPACE_GATE_STANDING;
        gate.zero = 0;
        // Clearing all 16 bytes first ends the name whatever its length. "GATE_NORTH_ENTRANCE" is
        // kept as "GATE_NORTH_ENT", 14 characters followed by two zero bytes.
        std::memset(gate.name, 0, sizeof gate.name);
        std::memcpy(gate.name, label->name, strnlen(label->name, HYPERSPACE_GATE_NAME_KEPT));
        const HyperspaceGatePlace place = {gate.position, gate.angle};
        gate.derelict = univNewHyperspaceGate(&place);
        aivarWrite(aivarNew(gate.name), hsHealthValue(gate.derelict->health));
    }
}

void hyperspaceGateDestroyAt(const float* point)
{
    for (int32_t i = 0; point != nullptr && i < hsGateCount; ++i) {
        // There is no early exit, so gates sharing a point are all marked. The derelict pointer
        // and the variable are left alone.
        if (hsAt(hsGates[i], point)) {
            hsGates[i].state = HYPERSPACE_GATE_DESTROYED;
            hsGates[i].active = 0;
        }
    }
}

Derelict* hyperspaceGateShipAt(const float* point)
{
    for (int32_t i = 0; point != nullptr && i < hsGateCount; ++i) {
        if (hsAt(hsGates[i], point)) {
            // The state is not looked at, so a gate marked destroyed still gives its derelict
            // until that has died.
            return hsGates[i].derelict;
        }
    }
    return nullptr;
}

void hyperspaceGateDamaged(Derelict* derelict)
{
    CALL_TRACE();
    if (const HyperspaceGateRecord* gate = hsGateOf(derelict)) {
        hsVariableSet(*gate, hsHealthValue(derelict->health));
    }
}

void hyperspaceGateShipDied(Derelict* derelict)
{
    if (HyperspaceGateRecord* gate = hsGateOf(derelict)) {
        hsVariableSet(*gate, -1);
        // The list holds a plain pointer, so it must be dropped here; later lookups, drawing and
        // saving then see null.
        gate->derelict = nullptr;
    }
}

void hyperspaceGatesRender()
{
    for (int32_t i = 0; i < hsGateCount; ++i) {
        if (hsGates[i].active != 0) {
            hyperspaceGateDraw(hsGates[i]);
        }
    }
}

void hyperspaceGatesSave()
{
    sgIntWrite(hyperspaceWindowsDrawn);
    const int32_t size = hsGateCount * HYPERSPACE_GATE_RECORD_BYTES;
    sgIntWrite(size);
    if (size == 0) {
        return;
    }
    auto* block = static_cast<uint8_t*>(memAlloc(size_t(size), 0));
    // The name copy below writes 15 of its 16 bytes, so this clearing is what gives byte 47 of
    // each record a defined value.
    std::memset(block, 0, size_t(size));
    for (int32_t i = 0; i < hsGateCount; ++i) {
        const HyperspaceGateRecord& gate = hsGates[i];
        uint8_t* at = block + i * HYPERSPACE_GATE_RECORD_BYTES;
        lebytesPutU32(at + HS_AT_ACTIVE, uint32_t(gate.active));
        lebytesPutF32(at + HS_AT_POSITION, gate.position.x);
        lebytesPutF32(at + HS_AT_POSITION + 4, gate.position.y);
        lebytesPutF32(at + HS_AT_POSITION + 8, gate.position.z);
        lebytesPutF32(at + HS_AT_ANGLE, gate.angle);
        lebytesPutU32(at + HS_AT_STATE, uint32_t(gate.state));
        lebytesPutU32(at + HS_AT_ZERO, uint32_t(gate.zero));
        lebytesPutU32(at + HS_AT_DERELICT, uint32_t(sgObjToIndex(gate.derelict)));
        std::memcpy(at + HS_AT_NAME, gate.name, HYPERSPACE_GATE_NAME_KEPT + 1);
    }
    sgBlockWrite(block, size);
    memRelease(block);
}

bool hyperspaceGatesLoad()
{
    const int32_t drawn = sgIntRead();
    const int32_t size = sgIntRead();
    // Negative sizes need their own test: -48 divides evenly by 48 and is below the maximum count.
    // A valid size for three gates is 144.
    if (sgReadFailed() || size < 0 || size % HYPERSPACE_GATE_RECORD_BYTES != 0 ||
        size / HYPERSPACE_GATE_RECORD_BYTES > HYPERSPACE_GATES_SAVED_MAX) {
        sgReadRefuse();
        return false;
    }
    if (size == 0) {
        // An empty block is a valid save without gates, so gates from before the load must go.
        hyperspaceGatesFree();
    } else {
        int32_t got = 0;
        const uint8_t* block = sgChunkRead(SG_BLOCK, size, size, &got);
        if (block == nullptr || !hyperspaceGatesSet(block, size)) {
            sgReadRefuse();
            return false;
        }
    }
    // Set last, so a refused load leaves the flag as it was.
    hyperspaceWindowsDrawn = drawn != 0 ? 1 : 0;
    return true;
}
