// Colour picker: the hue/saturation square and the value bar with their
// pictures and markers, the picking on them, the race's preview ship in the
// picked colours, the numbers, swatches and recent pairs.
#include <cstdio>
#include <cstring>

#include "core/file.h"
#include "core/mainoptions.h"
#include "core/mem.h"
#include "render/color.h"
#include "render/fontreg.h"
#include "render/glc.h"
#include "render/glfont.h"
#include "render/lif.h"
#include "render/prim.h"
#include "render/tr.h"
#include "ui/cplocal.h"
#include "ui/fe.h"
#include "ui/fib.h"
#include "ui/mouse.h"
#include "ui/region.h"

namespace {

// Draws the colour picker and turns mouse events on its square and bar into colours.
// cpPickersSetUp hooks cpPickerProcess to the two regions; a pick changes the edited colour,
// recolours the preview and marks the screen dirty. The draw callbacks then show what the shared
// state cp holds, and create a texture when its handle is negative. cpTexturesFree puts handles
// and pointers back to that unset state, so a later draw can build them again.
constexpr int32_t CP_SQUARE = 256;
constexpr int32_t CP_BAR_WIDTH = 32;
constexpr int32_t CP_LEVELS = 256;
constexpr uint32_t CP_PICKER_EVENTS = RPE_LEFT_HELD | RPE_EXIT_LEFT_HELD | RPE_LEFT_DOWN | RPE_LEFT_UP;
// The lowest value the bar lets the user pick for the base colour; the stripe may go down to 0.
constexpr int32_t CP_BASE_VALUE_MIN = 150;
constexpr uint32_t CP_BLACK = 0xFF000000u;
constexpr uint32_t CP_WHITE = 0xFFFFFFFFu;
const char* const CP_FONT = "Arial_12.kff";
const char* const CP_PREVIEW_PATHS[] = {"ColorPicker\\Race1\\Race1.lif", "ColorPicker\\Race2\\Race2.lif"};

PrimRect cpRect(const Region* region)
{
    return {region->x0, region->y0, region->x1, region->y1};
}

uint32_t cpHsvPixel(float hue, float saturation, float value)
{
    float r = value, g = value, b = value;
    // Hue 1 is the same colour as hue 0, so it is folded back before the conversion. The results
    // are truncated, not rounded: 0.5 becomes 127.
    colorFromHSV(&r, &g, &b, hue >= 1.0f ? 0.0f : hue, saturation, value);
    return colorRGBA(uint32_t(r * 255.0f), uint32_t(g * 255.0f), uint32_t(b * 255.0f));
}

CpColour& cpEdited()
{
    return cp.colours[cp.editing];
}

// Scales a pixel offset to a level from 0 to 255: offset 64 of 128 gives 128. Offsets outside the
// region are clamped, and a region without size gives 0.
int32_t cpLevel(int32_t offset, int32_t size)
{
    const int32_t level = size > 0 ? offset * CP_LEVELS / size : 0;
    return level < 0 ? 0 : (level > CP_LEVELS - 1 ? CP_LEVELS - 1 : level);
}

// The picked colour follows the mouse on one of the pickers.
void cpPickAt(const Region* region)
{
    CpColour& colour = cpEdited();
    const int32_t width = region->x1 - region->x0, height = region->y1 - region->y0;
    if (region == cp.squareRegion) {
        colour.hue = cpLevel(mouseCursorX - region->x0, width);
        // Saturation grows upwards. The extra 1 makes the bottom pixel row, y1 - 1, level 0; in a
        // region 256 high the top row is then level 255.
        colour.saturation = cpLevel(region->y1 - mouseCursorY - 1, height);
    } else {
        const int32_t least = cp.editing == CP_EDIT_BASE ? CP_BASE_VALUE_MIN : 0;
        const int32_t value = cpLevel(region->y1 - mouseCursorY - 1, height);
        colour.value = value < least ? least : value;
    }
    // The new hue, saturation and value have to be carried over to the colour's other components
    // first, because the preview is tinted from the picked colours.
    cpColourFromHsv(&colour);
    cpPreviewColourize();
    cpRedrawAll();
}

uint32_t cpPickerProcess(Region* region, uintptr_t, uint32_t event, uint32_t)
{
    if (event == RPE_LEFT_DOWN) {
        // Confines the cursor to the picker while the button is down, so a drag cannot slip onto
        // other controls.
        const PrimRect rect = cpRect(region);
        mouseClipRectSet(&rect);
        cpPickAt(region);
    } else if (event == RPE_LEFT_HELD) {
        cpPickAt(region);
    } else if (event == RPE_LEFT_UP || event == RPE_EXIT_LEFT_HELD) {
        // Both ways a drag can end lift the confinement; otherwise the cursor would stay locked to
        // the picker.
        mouseClipRectSet(nullptr);
        cpPreviewColourize();
        // The bar's picture depends on hue and saturation, which only the square changes. It is
        // rebuilt once at the end of the drag rather than at each mouse step.
        if (region == cp.squareRegion) {
            cpValueTextureBuild();
        }
        cpRedrawAll();
    }
    return REGION_RESULT_DIRTY;
}

// The preview's picture of the player's race, loaded when missing.
bool cpPreviewLoad()
{
    // The picture stays loaded until cpPreviewFree, so a change of PlayerRace shows only after
    // that call. Race 1 has its own picture and any other value takes the first. When the file is
    // missing the callers do without a preview.
    if (cp.preview == nullptr) {
        const char* path = CP_PREVIEW_PATHS[PlayerRace == 1 ? 1 : 0];
        if (!fileCheckExists(path, 0)) {
            return false;
        }
        cp.preview = trLifLoad(path, 0);
    }
    return true;
}

void cpFrame(const Region* region, const FibAtom* atom)
{
    const PrimRect rect = cpRect(region);
    primRectFrame2D(&rect, 1, atom->colorA);
}

// --- draw callbacks -------------------------------------------------------------

// "CP_BaseRed" .. "CP_StripeValue": one component as a number.
void CP_Number(FibAtom* atom, Region* region)
{
    static const char* const components[] = {"Red", "Green", "Blue", "Hue", "Saturation", "Value"};
    // One function serves all twelve number fields and tells them apart by name: "CP_StripeHue"
    // loses its 9-letter prefix and leaves "Hue", while "CP_Base" has 7 letters. An unknown
    // component shows 0.
    const bool stripe = std::strncmp(atom->name, "CP_Stripe", 9) == 0;
    const char* component = atom->name + (stripe ? 9 : 7);
    const CpColour& colour = cp.colours[stripe ? CP_EDIT_STRIPE : CP_EDIT_BASE];
    const int32_t values[] = {colour.red, colour.green, colour.blue, colour.hue, colour.saturation, colour.value};
    int32_t value = 0;
    for (int i = 0; i < 6; ++i) {
        if (std::strcmp(component, components[i]) == 0) {
            value = values[i];
        }
    }
    const PrimRect rect = cpRect(region);
    // Clears the old digits, which would otherwise show through the new ones.
    if (feRedrawDirtyOnly()) {
        primRectFill2D(&rect, CP_BLACK);
    }
    if (atom->flags & FAF_BITMAP_BORDER) {
        primRectFrame2D(&rect, 1, atom->colorA);
    }
    // The font is acquired at the first draw and kept in cp for the later ones.
    if (cp.font == 0) {
        cp.font = fontRegAcquire(CP_FONT);
    }
    const FontHandle previous = glfontSelect(cp.font);
    char text[16];
    std::snprintf(text, sizeof text, "%d", int(value));
    // Centres the text vertically: a field 20 high with a font 12 high starts 4 pixels down.
    glfontPrint(rect.x0 + 3, rect.y0 + (rect.y1 - rect.y0 - glfontHeight()) / 2, atom->colorA, text);
    glfontSelect(previous);
}

void CP_ColourPreview(FibAtom* atom, Region* region)
{
    const bool stripe = std::strcmp(atom->name, "CP_StripeColorPreview") == 0;
    const PrimRect swatch = {region->x0, region->y0, region->x1, region->y1 - 1};
    primRectFill2D(&swatch, cpColourPack(cp.colours[stripe ? CP_EDIT_STRIPE : CP_EDIT_BASE]));
    cpFrame(region, atom);
}

void CP_PreviewImage(FibAtom* atom, Region* region)
{
    if (!cpPreviewLoad()) {
        cpFrame(region, atom);
        return;
    }
    // The texture calls below take these colours, so they must exist before the first one.
    if (cp.previewColours == nullptr) {
        cpPreviewColourize();
    }
    const PrimRect rect = cpRect(region);
    const bool paletted = (cp.preview->flags & LIF_FLAG_PALETTED) != 0;
    // A paletted picture keeps its indices in the texture and receives the tinted palette at each
    // bind, so new colours need no upload. A picture without a palette has the tint in its pixels,
    // which are sent again on each later draw.
    if (cp.previewTexture < 0) {
        cp.previewTexture = paletted ? trPalettedTextureCreate(cp.preview->data, cp.previewColours, cp.preview->width,
                                                                cp.preview->height)
                                     : trRGBTextureCreate(cp.previewColours, cp.preview->width, cp.preview->height,
                                                          (cp.preview->flags & LIF_FLAG_ALPHA) != 0);
    } else if (!paletted) {
        trRGBTextureUpdate(cp.previewTexture, cp.previewColours, cp.preview->width, cp.preview->height);
    }
    if (paletted) {
        trPalettedTextureBind(cp.previewTexture, cp.previewColours);
    } else {
        trRGBTextureBind(cp.previewTexture);
    }
    primRectTextured2D(&rect);
    cpFrame(region, atom);
}

void CP_HueSaturation(FibAtom* atom, Region* region)
{
    const PrimRect around = {region->x0 - 4, region->y0 - 5, region->x1 + 4, region->y1 + 4};
    primRectFill2D(&around, atom->colorA);
    const PrimRect rect = cpRect(region);
    if (cp.squareTexture < 0) {
        cpSquareBuild(); // freed by a renderer change while the picker is up
    }
    if (cp.squareTexture >= 0) {
        trRGBTextureBind(cp.squareTexture);
        primRectTextured2D(&rect);
    }
    primLine2D(rect.x0, rect.y1, rect.x1, rect.y1, atom->colorA);
    const CpColour& colour = cpEdited();
    const int32_t width = rect.x1 - rect.x0, height = rect.y1 - rect.y0;
    // Reverses the scaling of cpPickAt: in a region 256 wide and high, hue 128 lies 129 pixels
    // from the left edge and saturation 255 lies 255 above the bottom.
    const float x = float(rect.x0 + 1 + width * colour.hue / CP_LEVELS);
    const float y = float(rect.y1 - height * colour.saturation / CP_LEVELS);
    // A black circle with a white one shifted by a pixel keeps the marker visible on light and
    // dark colours alike.
    primCircleFrameGL2D(x, y, 4.0f, 8, CP_BLACK);
    primCircleFrameGL2D(x - 1.0f, y - 1.0f, 4.0f, 8, CP_WHITE);
}

void CP_Value(FibAtom* atom, Region* region)
{
    const PrimRect rect = cpRect(region);
    const int32_t arrowLeft = rect.x0 - cpValueArrowWidth;
    if (!feRedrawDirtyOnly()) {
        // Reaches half an arrow beyond both ends of the bar, because the arrow is centred on the
        // value and sticks out at the extremes.
        const PrimRect marks = {arrowLeft, rect.y0 - cpValueArrowHeight / 2, rect.x0,
                                rect.y1 + cpValueArrowHeight / 2};
        primRectFill2D(&marks, CP_BLACK);
    }
    // Value 0 sits at the bottom edge; in a bar 256 high, value 255 sits 255 pixels above it.
    const int32_t y = rect.y1 - (rect.y1 - rect.y0) * cpEdited().value / CP_LEVELS;
    const PrimTriangle arrow = {arrowLeft, y - cpValueArrowHeight / 2, rect.x0 - 1, y, arrowLeft,
                                y + cpValueArrowHeight / 2};
    primTriangleFrame2D(&arrow, 1, cpValueArrowColor);
    // Here the bar is shaded directly between its corners, from the full-value colour at the top
    // to black at the bottom, and follows hue and saturation on each draw. The other branch shows
    // the prebuilt texture.
    if (glcIsOn()) {
        const CpColour& colour = cpEdited();
        const uint32_t top = cpHsvPixel(float(colour.hue) / 255.0f, float(colour.saturation) / 255.0f, 1.0f);
        const uint32_t colours[4] = {top, CP_BLACK, CP_BLACK, top};
        primRectGouraud2D(&rect, colours);
    } else {
        if (cp.valueTexture < 0) {
            cpValueTextureBuild();
        }
        if (cp.valueTexture >= 0) {
            trRGBTextureBind(cp.valueTexture);
            primRectTextured2D(&rect);
        }
    }
    primRectFrame2D(&rect, 1, atom->colorA);
}

// "CP_PreviousDraw0" .. "4": the base colour with a band of the stripe.
void CP_PreviousDraw(FibAtom* atom, Region* region)
{
    const size_t length = std::strlen(atom->name);
    // The last character of the name selects the pair: "CP_PreviousDraw3" gives 3. A name that
    // ends in anything outside the list draws nothing.
    const int index = length > 0 ? atom->name[length - 1] - '0' : -1;
    if (index < 0 || index >= MAIN_RECENT_COLOURS) {
        return;
    }
    const PrimRect rect = cpRect(region);
    primRectFill2D(&rect, PrevColorBase[index]);
    const int32_t height = rect.y1 - rect.y0;
    // In a swatch 30 high the stripe band runs from 10 to 18 below the top.
    const PrimRect band = {rect.x0, rect.y0 + height / 3, rect.x1, rect.y0 + 3 * height / 5};
    primRectFill2D(&band, PrevColorDetail[index]);
}

const FeDrawCallbackRow cpDrawCallbacks[] = {
    {CP_Number, "CP_BaseRed"},
    {CP_Number, "CP_BaseGreen"},
    {CP_Number, "CP_BaseBlue"},
    {CP_Number, "CP_BaseHue"},
    {CP_Number, "CP_BaseSaturation"},
    {CP_Number, "CP_BaseValue"},
    {CP_Number, "CP_StripeRed"},
    {CP_Number, "CP_StripeGreen"},
    {CP_Number, "CP_StripeBlue"},
    {CP_Number, "CP_StripeHue"},
    {CP_Number, "CP_StripeSaturation"},
    {CP_Number, "CP_StripeValue"},
    {CP_ColourPreview, "CP_BaseColorPreview"},
    {CP_ColourPreview, "CP_StripeColorPreview"},
    {CP_PreviewImage, "CP_PreviewImage"},
    {CP_HueSaturation, "CP_HueSaturation"},
    {CP_Value, "CP_Value"},
    {CP_PreviousDraw, "CP_PreviousDraw0"},
    {CP_PreviousDraw, "CP_PreviousDraw1"},
    {CP_PreviousDraw, "CP_PreviousDraw2"},
    {CP_PreviousDraw, "CP_PreviousDraw3"},
    {CP_PreviousDraw, "CP_PreviousDraw4"},
    {nullptr, nullptr},
};

} // namespace

void cpDrawCallbacksRegister()
{
    feDrawCallbackTableRegister(cpDrawCallbacks);
}

void cpPickersSetUp()
{
    // Both pointers are kept because cpPickAt and cpPickerProcess tell the square from the bar by
    // comparing regions. A screen without one of them leaves it null, and it is skipped below.
    cp.squareRegion = feTopScreenRegionFind("CP_HueSaturation");
    cp.valueRegion = feTopScreenRegionFind("CP_Value");
    for (Region* region : {cp.squareRegion, cp.valueRegion}) {
        if (region != nullptr) {
            regionProcessFnSet(region, cpPickerProcess);
            regionFilterSet(region, CP_PICKER_EVENTS);
        }
    }
}

void cpRedrawAll()
{
    // With the stack top at 0 there is no screen to mark, so calls made while the picker is closed
    // do nothing.
    if (feStackTop > 0 && feScreenStack[feStackTop].base != nullptr) {
        regionTreeDirty(feScreenStack[feStackTop].base);
    }
}

void cpSquareBuild()
{
    // The pixel buffer is reused by later builds and lives until cpTexturesFree.
    if (cp.squareImage == nullptr) {
        cp.squareImage = static_cast<uint32_t*>(memAlloc(sizeof(uint32_t) * CP_SQUARE * CP_SQUARE, 0));
    }
    for (int32_t row = 0; row < CP_SQUARE; ++row) {
        // Saturation falls from 1 in the top row to 0 in the bottom one, while value drops only
        // from 1 to 192/255, about 0.75, so the lower edge is a light grey instead of white. The
        // last column has hue 1, which cpHsvPixel folds to 0, so both side edges match.
        const float saturation = float(255 - row) / 255.0f;
        const float value = float(255 - row / 4) / 255.0f;
        for (int32_t column = 0; column < CP_SQUARE; ++column) {
            cp.squareImage[row * CP_SQUARE + column] = cpHsvPixel(float(column) / 255.0f, saturation, value);
        }
    }
    if (cp.squareTexture < 0) {
        cp.squareTexture = trRGBTextureCreate(cp.squareImage, CP_SQUARE, CP_SQUARE, false);
    } else {
        trRGBTextureUpdate(cp.squareTexture, cp.squareImage, CP_SQUARE, CP_SQUARE);
    }
}

void cpValueTextureBuild()
{
    static uint32_t bar[CP_LEVELS * CP_BAR_WIDTH];
    const CpColour& colour = cpEdited();
    float value = 1.0f;
    // Steps down by 1/256 per row: row 128 has value 0.5 and the last row 1/256, just short of
    // black.
    for (int32_t row = 0; row < CP_LEVELS; ++row, value -= 1.0f / 256.0f) {
        const uint32_t pixel = cpHsvPixel(float(colour.hue) / 255.0f, float(colour.saturation) / 255.0f, value);
        for (int32_t column = 0; column < CP_BAR_WIDTH; ++column) {
            bar[row * CP_BAR_WIDTH + column] = pixel;
        }
    }
    if (cp.valueTexture < 0) {
        cp.valueTexture = trRGBTextureCreate(bar, CP_BAR_WIDTH, CP_LEVELS, false);
    } else {
        trRGBTextureUpdate(cp.valueTexture, bar, CP_BAR_WIDTH, CP_LEVELS);
    }
}

void cpPreviewColourize()
{
    if (!cpPreviewLoad()) {
        return;
    }
    const LifHeader* image = cp.preview;
    const bool paletted = (image->flags & LIF_FLAG_PALETTED) != 0;
    // A paletted picture needs only its 256 palette entries tinted, any other picture each of its
    // pixels.
    const int32_t count = paletted ? 256 : image->width * image->height;
    const auto* source = reinterpret_cast<const ColorRGBA*>(paletted ? image->palette : image->data);
    // The buffer is sized for the picture now loaded and is not resized later, so the two must be
    // released together, as cpPreviewFree does.
    if (cp.previewColours == nullptr) {
        cp.previewColours = static_cast<uint32_t*>(memAlloc(sizeof(uint32_t) * size_t(count), 0));
    }
    const uint32_t base = cpColourPack(cp.colours[CP_EDIT_BASE]);
    const uint32_t stripe = cpColourPack(cp.colours[CP_EDIT_STRIPE]);
    float baseFactor = 1.0f, stripeFactor = 1.0f;
    // Uses the same choice of race as cpPreviewLoad, so the factors belong to the picture shown.
    cpColourizeScalars(&baseFactor, &stripeFactor, base, stripe, PlayerRace == 1 ? 1 : 0);
    // Tints from the untouched source into the separate buffer each time, so repeated picks do not
    // build up on one another.
    trImageTeamColorize(cp.previewColours, source, image->baseMask, image->stripeMask, base, stripe, count,
                        image->flags, baseFactor, stripeFactor);
}

void cpPreviewFree()
{
    memRelease(cp.preview);
    memRelease(cp.previewColours);
    if (cp.previewTexture >= 0) {
        trRGBTextureDelete(cp.previewTexture);
    }
    // Null pointers and -1 are what the loading and drawing code tests for, so the next preview
    // draw starts afresh with the current race.
    cp.preview = nullptr;
    cp.previewColours = nullptr;
    cp.previewTexture = -1;
}

void cpTexturesFree()
{
    cpPreviewFree();
    // Setting both handles to -1 makes CP_HueSaturation and the textured branch of CP_Value build
    // their pictures again when they are next drawn.
    for (int32_t* texture : {&cp.squareTexture, &cp.valueTexture}) {
        if (*texture >= 0) {
            trRGBTextureDelete(*texture);
        }
        *texture = -1;
    }
    memRelease(cp.squareImage);
    cp.squareImage = nullptr;
}
