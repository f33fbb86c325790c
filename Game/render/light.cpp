// Lighting: "Light.script", the shading tables, and handing the lights on.
//
// Shading table (".jsf"), little-endian: a 20-byte header (not read), then
// 44-byte records for as many as fit whole, read only when the file has at
// least 64 bytes:
//   0  4  i32 type: 5 an ambient record, any other value a light record
//   4  12 float x, y, z: the light's direction (light records)
//   36 3  red, green, blue bytes
//   40 4  float intensity
//   (16-36 and 39 not read)
// An ambient record sets the global ambient to min(2 x byte x intensity /
// 255, 1) per channel.  A light record's direction (x, y, z) becomes the
// position (-y, -z, x, 0) (turned -90 degrees about z, then about x); its
// diffuse colour is byte x intensity / 255, its ambient 0.3 times that, its
// specular white.
//
// "Light.script" keys: "lightType" selects the set the following lines fill
// ("default", "player0" .. "player7"; an unknown name keeps the selection;
// lines before any selection are ignored); "ambient", "diffuse", "specular"
// "%f,%f,%f" colours of the selected set (alpha 1); "position" "%f,%f,%f,%f"
// of the default set whatever is selected.
#include "render/light.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstring>

#include "core/calllog.h"
#include "core/file.h"
#include "core/lebytes.h"
#include "core/mem.h"
#include "core/tweak.h"
#include "core/vecmath.h"
#include "render/gldll.h"
#include "render/shade.h"

LightInfo lightSets[LIGHT_SETS] = {};
LightInfo* lightCurrent = nullptr;
LightInfo lightSecond = {};
float lightGlobalAmbient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
char lightCurrentName[LIGHT_NAME_CAPACITY] = "";
char lightRequestedName[LIGHT_NAME_CAPACITY] = "";

namespace {

constexpr char DEFAULT_TABLE[] = "jsf\\default.jsf";
constexpr size_t HEADER_SIZE = 20;
constexpr size_t RECORD_SIZE = 44;
constexpr size_t LEAST_SIZE = 64;
constexpr int32_t AMBIENT_RECORD = 5;
const char* const SET_NAMES[LIGHT_SETS] = {"default", "player0", "player1", "player2", "player3",
                                           "player4", "player5", "player6", "player7"};

// The set "Light.script" lines fill while it is read; null before any.
LightInfo* lightSelected = nullptr;

LightInfo& defaultSet()
{
    return lightSets[0];
}

void lightTypeParse(const char*, char* value, void*, size_t)
{
    for (int32_t i = 0; i < LIGHT_SETS; ++i) {
        if (std::strcmp(value, SET_NAMES[i]) == 0) {
            lightSelected = &lightSets[i];
            lightSelected->type = i;
        }
    }
}

// ambient, diffuse, specular: offsets into the selected set.
void lightColourParse(const char*, char* value, void* destination, size_t)
{
    float rgb[3];
    if (!lightSelected || std::sscanf(value, "%f,%f,%f", &rgb[0], &rgb[1], &rgb[2]) != 3) {
        return;
    }
    const ptrdiff_t offset = static_cast<char*>(destination) - reinterpret_cast<char*>(&lightSets[0]);
    float* colour = reinterpret_cast<float*>(reinterpret_cast<char*>(lightSelected) + offset);
    colour[0] = rgb[0];
    colour[1] = rgb[1];
    colour[2] = rgb[2];
    colour[3] = 1.0f;
}

void lightPositionParse(const char*, char* value, void*, size_t)
{
    float p[4];
    if (std::sscanf(value, "%f,%f,%f,%f", &p[0], &p[1], &p[2], &p[3]) == 4) {
        std::memcpy(defaultSet().position, p, sizeof p);
    }
}

const TweakEntry lightScriptKeys[] = {
    {"lightType", lightTypeParse, nullptr, 0},
    tweakEntry("ambient", lightColourParse, lightSets[0].ambient),
    tweakEntry("diffuse", lightColourParse, lightSets[0].diffuse),
    tweakEntry("specular", lightColourParse, lightSets[0].specular),
    {"position", lightPositionParse, nullptr, 0},
    {nullptr, nullptr, nullptr, 0},
};

float capped(float v)
{
    return v < 1.0f ? v : 1.0f;
}

void lightRecordRead(LightInfo& light, const uint8_t* record)
{
    const float x = lebytesF32(record + 4), y = lebytesF32(record + 8), z = lebytesF32(record + 12);
    const float intensity = lebytesF32(record + 40);
    light.position[0] = -y;
    light.position[1] = -z;
    light.position[2] = x;
    light.position[3] = 0.0f;
    for (int c = 0; c < 3; ++c) {
        light.ambient[c] = float(record[36 + c]) * 0.3f * intensity / 255.0f;
        light.diffuse[c] = float(record[36 + c]) * intensity / 255.0f;
        light.specular[c] = 1.0f;
    }
    light.ambient[3] = light.diffuse[3] = light.specular[3] = 1.0f;
}

void glLightSend(GLenum gl, const LightInfo& light)
{
    glDll.glLightfv(gl, GL_AMBIENT, light.ambient);
    glDll.glLightfv(gl, GL_DIFFUSE, light.diffuse);
    glDll.glLightfv(gl, GL_SPECULAR, light.specular);
}

} // namespace

void lightInit()
{
    CALL_TRACE();
    lightCurrent = nullptr;
    lightSelected = nullptr;
    tweakFileLoad(nullptr, "Light.script", lightScriptKeys);
    lightSelected = nullptr;
    lightCurrent = nullptr;
}

void lightClose()
{
    CALL_TRACE();
}

void lightCountSet(int32_t n)
{
    shadeLightCount = n;
}

int32_t lightCountGet()
{
    return shadeLightCount;
}

void lightDefaultSet()
{
    if (lightCurrent == &defaultSet()) {
        lightCountSet(1);
        return;
    }
    lightCurrent = &defaultSet();
    static const float AMBIENT[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    // A level is also read without a renderer (a headless node, the level
    // readers' tests and fuzzing): the set is then only kept for the shading
    // tables, and the next lightApply sends it.
    if (glDll.glLightfv != nullptr) {
        glLightSend(GL_LIGHT0, *lightCurrent);
        glDll.glLightModelfv(GL_LIGHT_MODEL_AMBIENT, AMBIENT);
    }
    shadeLightSet(0, lightCurrent->diffuse, lightCurrent->ambient);
    shadeAmbientSet(AMBIENT);
    lightCountSet(1);
    memStrCopyBounded(lightCurrentName, DEFAULT_TABLE, sizeof lightCurrentName);
}

int32_t lightJsfParse(const uint8_t* bytes, size_t size)
{
    int32_t lights = 0;
    if (size < LEAST_SIZE) {
        return 0;
    }
    for (size_t at = HEADER_SIZE; at + RECORD_SIZE <= size; at += RECORD_SIZE) {
        const uint8_t* record = bytes + at;
        if (int32_t(lebytesU32(record)) == AMBIENT_RECORD) {
            const float intensity = lebytesF32(record + 40);
            for (int c = 0; c < 3; ++c) {
                lightGlobalAmbient[c] = capped(2.0f * (float(record[36 + c]) * intensity / 255.0f));
            }
            lightGlobalAmbient[3] = 1.0f;
        } else if (lights < 2) {
            lightRecordRead(lights == 0 ? defaultSet() : lightSecond, record);
            ++lights;
        }
    }
    return lights;
}

void lightJsfLoad(const char* name)
{
    if (name) {
        memStrCopyBounded(lightRequestedName, name, sizeof lightRequestedName);
    }
    char loading[LIGHT_NAME_CAPACITY];
    memStrCopyBounded(loading, lightRequestedName, sizeof loading);
    lightDefaultSet();
    if (!fileCheckExists(loading, 0)) {
        return;
    }
    void* bytes = nullptr;
    const int32_t size = fileLoadAlloc(loading, &bytes, 0);
    const int32_t lights = lightJsfParse(static_cast<const uint8_t*>(bytes), size_t(size));
    memRelease(bytes);
    memStrCopyBounded(lightCurrentName, loading, sizeof lightCurrentName);
    lightCountSet(lights);
}

void lightApply()
{
    if (!lightCurrent) {
        lightJsfLoad(DEFAULT_TABLE);
    }
    glDll.glEnable(GL_LIGHT0);
    glLightSend(GL_LIGHT0, *lightCurrent);
    shadeLightSet(0, lightCurrent->diffuse, lightCurrent->ambient);
    if (lightCountGet() == 2) {
        glDll.glEnable(GL_LIGHT1);
        glLightSend(GL_LIGHT1, lightSecond);
        shadeLightSet(1, lightSecond.diffuse, lightSecond.ambient);
    } else {
        glDll.glDisable(GL_LIGHT1);
    }
}

void lightPositionsApply()
{
    float modelview[16];
    glDll.glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    if (lightCurrent) {
        glDll.glLightfv(GL_LIGHT0, GL_POSITION, lightCurrent->position);
        shadeLightTransform(0, lightCurrent->position, modelview);
    }
    if (lightCountGet() == 2) {
        glDll.glLightfv(GL_LIGHT1, GL_POSITION, lightSecond.position);
        shadeLightTransform(1, lightSecond.position, modelview);
    }
    glDll.glLightModelfv(GL_LIGHT_MODEL_AMBIENT, lightGlobalAmbient);
    shadeAmbientSet(lightGlobalAmbient);
}

float lightCos(float a)
{
    return mathCos(a);
}

float lightSin(float a)
{
    return mathSin(a);
}
