// Particle systems: one allocation of a small head and a fixed number of
// particle records of one type, created from the module's creation template
// and advanced when their effect is drawn.  Particles draw from random
// stream 0 only and never touch the simulation.
#pragma once
#include <cstdint>

#include "core/vecmath.h"

struct MeshData;
using TextureHandle = uint32_t;

enum : uint32_t { PART_POINTS, PART_CUBES, PART_LINES, PART_MESH, PART_BILLBOARD };

// Template and system flags.
enum : uint32_t {
    PART_UNIFORM_SCALE = 0x1, // the scale spread is 0
    PART_USES_ALPHA = 0x2, // colours carry alpha: drawn with blending
    PART_WORLD_SPACE = 0x4,
    PART_WORLD_VELOCITY = 0x8,
    PART_XYZ_SCALE = 0x40,
};
// Particle flags.
enum : uint32_t {
    PART_P_SPECULAR = 0x1,
    PART_P_ALPHA_MODE_2 = 0x2,
    PART_P_NO_DEPTH_WRITE = 0x4,
    PART_P_ADDITIVE = 0x8,
    PART_P_PSEUDO_BILLBOARD = 0x10,
    PART_P_TRUE_BILLBOARD = 0x20,
    PART_P_XYZ_SCALE = 0x40,
};

// Frame list marks.
enum : uint32_t { PART_FRAME_LOOP_START = 1, PART_FRAME_LOOP_END = 2 };
// A texture animation frame ("subTextureDWORD"): rectangle bytes x0, y0,
// x1, y1 from the low byte up; a texture of -1 ends the list.
struct PartTextureFrame {
    TextureHandle texture;
    uint32_t rectangle;
    uint32_t mark;
};
// A mesh animation frame ("morphAnimDWORD"); a null mesh ends the list.
struct PartMeshFrame {
    MeshData* mesh;
    uint32_t mark;
    uint32_t unused;
};

struct PartSystem {
    uint32_t type;
    uint32_t flags;
    uint8_t active; // 0 once a draw finds no particle alive
    uint16_t count;
    float lastUpdate; // universe time
    float drag;
    float rotation;
    float rotationRate;
};
struct PartMeshSystem : PartSystem {
    TextureHandle texture;
    const Matrix3* orientation;
    Vector3 origin;
};
struct PartBillboardSystem : PartSystem {
    TextureHandle texture; // -1: filled discs
    int32_t rectangle[4]; // texels x0, y0, x1, y1
    Vector3 position; // the origin at creation, then the effect position before each draw
    uint16_t slices;
    const Matrix3* orientation;
};

struct Particle {
    float lifespan; // alive while not negative
    float wait;
    float speedLOF;
    float speedR;
    float accelLOF;
    float accelR;
    Vector3 direction; // radial, unit
    Vector3 position; // local, or world for world-space systems
    float colour[4];
    float colourChange[4];
    float scale;
    float scaleChange;
    uint8_t lighting;
    float illumination;
    float illuminationChange;
    float length;
    float lengthChange;
    TextureHandle texture; // -1: the system's
    float spriteRotation;
    float spriteRotationRate;
    Vector3 worldVelocity;
    Vector3 worldAcceleration;
    float addColour[3];
    const PartTextureFrame* textureAnimation;
    int32_t textureFrames; // entries of the list that lie inside its constant block
    float textureFrameRate;
    uint8_t textureLoop;
    float textureFrame;
    float tumble[3]; // or the per-axis scale with PART_P_XYZ_SCALE
    float tumbleRate[3];
    MeshData* mesh;
    float meshFrameRate;
    const PartMeshFrame* meshAnimation;
    int32_t meshFrames;
    float meshFrame;
    float specular;
    uint8_t colourScheme;
    int8_t meshLoops; // negative: for ever
    uint32_t flags;
};

// The creation template.
struct PartTemplate {
    Vector3 effectVelocity;
    const Vector3* effectVelocitySource;
    uint32_t flags;
    float drag;
    float scale, scaleSpread;
    float xyzScale[3];
    float scaleChange, scaleChangeSpread;
    float offsetLOF, offsetR, offsetTheta;
    const Vector3* offsetArray;
    int32_t offsetCount; // entries of the array that lie inside its constant block
    float deltaLOF, deltaLOFSpread;
    float deltaR[2], deltaRSpread[2]; // radius, angle
    float speedLOF, speedLOFSpread;
    float speedR, speedRSpread;
    float accelLOF, accelLOFSpread;
    float accelR, accelRSpread;
    float spriteRotation, spriteRotationSpread;
    float spriteRotationRate, spriteRotationRateSpread;
    float length, lengthSpread;
    float lengthChange, lengthChangeSpread;
    float colour[4], colourSpread[4];
    float colourChange[4], colourChangeSpread[4];
    uint8_t lighting;
    float illumination, illuminationSpread;
    float illuminationChange, illuminationChangeSpread;
    float lifespan, lifespanSpread;
    float wait, waitSpread;
    MeshData* mesh;
    float specular, specularSpread;
    uint8_t colourScheme;
    int8_t meshLoops;
    TextureHandle texture;
    Vector3 origin;
    const Matrix3* orientation;
    uint16_t slices;
    int32_t rectangle[4];
    const PartTextureFrame* textureAnimation;
    int32_t textureFrames;
    const PartMeshFrame* meshAnimation;
    int32_t meshFrames;
    float textureFrameRate;
    float meshFrameRate;
    float meshStartFrame;
    uint8_t textureLoop;
    uint16_t startFrame;
    float tumble[3], tumbleSpread[3];
    float tumbleRate[3], tumbleRateSpread[3];
    float addColour[3], addColourSpread[3];
    uint8_t specularFlag;
    uint8_t alphaMode2;
    uint8_t noDepthWrite;
    uint8_t additive;
    uint8_t pseudoBillboard;
    uint8_t trueBillboard;
};

extern PartTemplate partTemplate;
extern const PartTemplate partTemplateDefaults;

// The per-particle creation callback: runs before each particle is set up.
using PartCallback = void (*)(int32_t offset, void* context);
void partCallbackSet(PartCallback callback, int32_t offset, void* context);

// Ring placement, the one effects use.
constexpr int32_t PART_PLACE_RING = 1;
// A system of the type with count particles from the template, at the
// current universe time; freed with memRelease.
PartSystem* partCreate(uint32_t type, int32_t count, int32_t placement);
// As partCreate with count = partRandomize(count, spread), within 0..65535.
PartSystem* partCreateRandomCount(uint32_t type, float count, float spread);
// Advances the system; true when no particle is waiting or alive.
bool partUpdate(PartSystem* system, float step);
// base + s u spread, u in [0, 1) and s = +-1 from random stream 0 (always -1
// for a negative spread).
float partRandomize(float base, float spread);
// Bytes of the system's head (0 for an unknown type); the particles follow.
int32_t partHeadSize(const PartSystem* system);
Particle* partParticles(PartSystem* system);

// Advances a particle's texture or mesh animation by the step.
void partTextureAnimStep(PartSystem* system, Particle* particle, float step);
void partMeshAnimStep(Particle* particle, float step);

void partModuleInit();
void partReset();
