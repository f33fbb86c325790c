// Colour picker: the colour-scalar curves, the picked colours, the recent
// pairs and the screen's buttons.
#include "ui/cp.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "core/calllog.h"
#include "ui/cplocal.h"
#include "core/debug.h"
#include "core/mainoptions.h"
#include "core/mem.h"
#include "core/tweak.h"
#include "render/color.h"
#include "universe/type.h"

// Keeps, for each race, two curves that turn a colour's hue into a brightness factor, and
// maintains the list of recent colour pairs. cpInit registers the callbacks, frees old curves,
// lets the script rows append points and then stretches each curve over hue 0 to 1. From then on
// cpColourizeScalars looks up a colour pair through cpScalarCurveEval, until cpExit frees the
// arrays.
ScalarCurve cpBaseCurves[CP_RACES] = {};
ScalarCurve cpStripeCurves[CP_RACES] = {};
int32_t cpValueArrowWidth = 16;
int32_t cpValueArrowHeight = 16;
uint32_t cpValueArrowColor = 0xFFFFFFFFu;

namespace {

constexpr size_t CP_RACE_NAME_CAPACITY = 16;

// The point at the place (0 the front, count the end), the arrays grown by one.
void cpCurvePointInsert(ScalarCurve& curve, int32_t place, float hue, float scalar)
{
    // The count goes up only at the end, so the size and the shift below still work with the old
    // number of points.
    const auto bytes = sizeof(float) * size_t(curve.count + 1);
    curve.hue = static_cast<float*>(memResize(curve.hue, bytes, 0));
    curve.scalar = static_cast<float*>(memResize(curve.scalar, bytes, 0));
    // Runs from the back so that no point is overwritten before it is copied; an insert at the end
    // shifts nothing.
    for (int32_t i = curve.count; i > place; --i) {
        curve.hue[i] = curve.hue[i - 1];
        curve.scalar[i] = curve.scalar[i - 1];
    }
    curve.hue[place] = hue;
    curve.scalar[place] = scalar;
    ++curve.count;
}

// "RACE,HUE,SCALAR": the point appended to the race's curve of the table.
void cpScalarParse(const char* directory, char* value, ScalarCurve* curves)
{
    char race[CP_RACE_NAME_CAPACITY] = "";
    float hue = 0.0f;
    float scalar = 0.0f;
    const char* comma = std::strchr(value, ',');
    const size_t length = comma != nullptr ? size_t(comma - value) : 0;
    // A name needs 1 to 15 characters to leave room for the terminator. A value without a comma
    // gets index -1, so the test below stops before it reads past the null comma.
    const int index = length > 0 && length < sizeof race
                          ? (std::memcpy(race, value, length), race[length] = '\0', typeRaceFromName(race))
                          : -1;
    if (index < 0 || index >= CP_RACES || std::sscanf(comma + 1, "%f,%f", &hue, &scalar) != 2) {
        debugWarningPrintf(__FILE__, __LINE__, "%s%s: bad scalar point '%s'", directory != nullptr ? directory : "",
                           tweakCurrentFileName, value);
        return;
    }
    cpCurvePointInsert(curves[index], curves[index].count, hue, scalar);
}

void cpBaseScalarParse(const char* directory, char* value, void*, size_t)
{
    cpScalarParse(directory, value, cpBaseCurves);
}

void cpStripeScalarParse(const char* directory, char* value, void*, size_t)
{
    cpScalarParse(directory, value, cpStripeCurves);
}

void cpColourParse(const char*, char* value, void* destination, size_t)
{
    int r = 255;
    int g = 255;
    int b = 255;
    // Anything but three numbers leaves the destination at its earlier value; a component keeps
    // its low 8 bits, so 256 becomes 0.
    if (std::sscanf(value, "%d,%d,%d", &r, &g, &b) == 3) {
        *static_cast<uint32_t*>(destination) = colorRGBA(uint32_t(r) & 0xFF, uint32_t(g) & 0xFF, uint32_t(b) & 0xFF);
    }
}

const TweakEntry cpTweakTable[] = {
    {"baseScalar", cpBaseScalarParse, nullptr, 0},
    {"stripeScalar", cpStripeScalarParse, nullptr, 0},
    tweakEntry("cpValueArrowWidth", tweakReadInt, cpValueArrowWidth),
    tweakEntry("cpValueArrowHeight", tweakReadInt, cpValueArrowHeight),
    tweakEntry("cpValueArrowColor", cpColourParse, cpValueArrowColor),
    {nullptr, nullptr, nullptr, 0},
};

// From hue 0 to hue 1: the first and last scalars extended (1 for an empty curve).
void cpCurveComplete(ScalarCurve& curve)
{
    // A lone point (0.5, 0.8) becomes (0, 0.8), (0.5, 0.8), (1, 0.8). An empty curve gets (0, 1)
    // here, which the second step then repeats at hue 1.
    if (curve.count == 0 || curve.hue[0] != 0.0f) {
        cpCurvePointInsert(curve, 0, 0.0f, curve.count == 0 ? 1.0f : curve.scalar[0]);
    }
    if (curve.hue[curve.count - 1] != 1.0f) {
        cpCurvePointInsert(curve, curve.count, 1.0f, curve.scalar[curve.count - 1]);
    }
}

void cpCurveFree(ScalarCurve& curve)
{
    memRelease(curve.hue);
    memRelease(curve.scalar);
    curve = ScalarCurve{};
}

float cpHueOf(uint32_t colour)
{
    float hue = 0.0f;
    float saturation = 0.0f;
    float value = 0.0f;
    colorToHSV(&hue, &saturation, &value, float(colorRed(colour)) / 255.0f, float(colorGreen(colour)) / 255.0f,
               float(colorBlue(colour)) / 255.0f);
    return hue;
}

void cpCurvesFree()
{
    for (int race = 0; race < CP_RACES; ++race) {
        cpCurveFree(cpBaseCurves[race]);
        cpCurveFree(cpStripeCurves[race]);
    }
}

} // namespace

void cpInit(uint32_t* baseColour, uint32_t* stripeColour)
{
    CALL_TRACE();
    cpReset();
    cp.editedBase = baseColour;
    cp.editedStripe = stripeColour;
    cpColoursSet(*baseColour, *stripeColour);
    cpCallbacksRegister();
    cpDrawCallbacksRegister();
    // The script rows only append, so points left from an earlier cpInit would stay in front of
    // the new ones.
    cpCurvesFree();
    tweakFileLoad(nullptr, "colPick.script", cpTweakTable);
    // Must follow the whole script: a point read after completion would land behind the one at hue
    // 1.
    for (int race = 0; race < CP_RACES; ++race) {
        cpCurveComplete(cpBaseCurves[race]);
        cpCurveComplete(cpStripeCurves[race]);
    }
}

void cpExit()
{
    CALL_TRACE();
    cpTexturesFree();
    cpCurvesFree();
}

float cpScalarCurveEval(const ScalarCurve& curve, float hue)
{
    if (hue < 0.0f || hue > 1.0f) {
        hue = 0.0f;
    }
    for (int32_t i = 0; i + 1 < curve.count; ++i) {
        // Between (0, 1.0) and (0.5, 0.6), hue 0.25 gives t = 0.5 and the result 0.8. Two points
        // at the same hue have no span, so the first one's scalar is used instead of dividing by
        // zero.
        if (curve.hue[i] <= hue && hue <= curve.hue[i + 1]) {
            const float span = curve.hue[i + 1] - curve.hue[i];
            const float t = span > 0.0f ? (hue - curve.hue[i]) / span : 0.0f;
            return curve.scalar[i] + (curve.scalar[i + 1] - curve.scalar[i]) * t;
        }
    }
    return curve.count > 0 ? curve.scalar[curve.count - 1] : 1.0f;
}

void cpPreviousRemember(uint32_t base, uint32_t stripe)
{
    // With pairs A B C D E, remembering C gives C B A D E, while a new F gives F A B C D. Base and
    // stripe must both match.
    for (int i = 0; i < MAIN_RECENT_COLOURS; ++i) {
        if (PrevColorBase[i] == base && PrevColorDetail[i] == stripe) {
            std::swap(PrevColorBase[0], PrevColorBase[i]);
            std::swap(PrevColorDetail[0], PrevColorDetail[i]);
            return;
        }
    }
    for (int i = MAIN_RECENT_COLOURS - 1; i > 0; --i) {
        PrevColorBase[i] = PrevColorBase[i - 1];
        PrevColorDetail[i] = PrevColorDetail[i - 1];
    }
    PrevColorBase[0] = base;
    PrevColorDetail[0] = stripe;
}


void cpColourizeScalars(float* baseFactor, float* stripeFactor, uint32_t base, uint32_t stripe, int32_t race)
{
    // A race without curves gets neutral factors, which also keeps the table index in range.
    if (race < 0 || race >= CP_RACES) {
        *baseFactor = 1.0f;
        *stripeFactor = 1.0f;
        return;
    }
    *baseFactor = cpScalarCurveEval(cpBaseCurves[race], cpHueOf(base));
    *stripeFactor = cpScalarCurveEval(cpStripeCurves[race], cpHueOf(stripe));
}

