// Lighting: at most two directional lights and a global ambient colour,
// from the start-up script "Light.script" and from the shading tables
// (".jsf", under "jsf\"; "jsf\default.jsf" by default) that levels,
// cinematics and saved games load; handed every frame to GL (lights 0 and
// 1) and to the software shading.  Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

// One light: its type (from "lightType", not used by the renderer) and its
// colours and position (w 0: a direction).
struct LightInfo {
    int32_t type;
    float ambient[4];
    float diffuse[4];
    float specular[4];
    float position[4];
};

// The sets "default", "player0" .. "player7" (only the default set is ever
// current), the current light 0 (null until first applied), light 1, the
// global ambient colour, and the names of the current and the last requested
// shading table (per program).
constexpr int32_t LIGHT_SETS = 9;
constexpr size_t LIGHT_NAME_CAPACITY = 128;
extern LightInfo lightSets[LIGHT_SETS];
extern LightInfo* lightCurrent;
extern LightInfo lightSecond;
extern float lightGlobalAmbient[4];
extern char lightCurrentName[LIGHT_NAME_CAPACITY];
extern char lightRequestedName[LIGHT_NAME_CAPACITY];

// Reads "Light.script".
void lightInit();
void lightClose();
// The lights lit (the shading module keeps the count).
void lightCountSet(int32_t n);
int32_t lightCountGet();
// Makes the default set light 0, with one light.
void lightDefaultSet();
// Loads a shading table (null: the last requested one again); a missing
// file leaves the default set with one light.
void lightJsfLoad(const char* name);
// Reads a shading table's bytes into the lights: the first light record
// into light 0, the second into light 1 (later ones are ignored), ambient
// records into the global ambient colour.  The light records read; a file
// shorter than 64 bytes has none.
int32_t lightJsfParse(const uint8_t* bytes, size_t size);
// The current colours to GL and the shading; the directions and the global
// ambient (after the camera's modelview is loaded).
void lightApply();
void lightPositionsApply();
float lightCos(float a);
float lightSin(float a);
