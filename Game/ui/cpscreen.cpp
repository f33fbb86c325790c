// Colour picker: the picked colours, the edited variables and the buttons of
// the screen "Select_colour".
#include <cstdio>
#include <cstring>

#include "core/mainoptions.h"
#include "ingame/mr.h"
#include "render/color.h"
#include "render/teamcolor.h"
#include "ui/cplocal.h"
#include "ui/fe.h"
#include "ui/fib.h"

// Holds the pair of colours being picked in cp and moves it between packed values, red/green/blue
// and hue/saturation/value. Creating the CP_BaseColor button sets up the pickers and their
// pictures; deleting it writes the pair back through the pointers given by cpScreenOpen or
// cpColoursAttach. In between, the button callbacks change the pair, the edited half or the race,
// then refresh the pictures. ColorsPicked records whether the pair counts as chosen or still
// equals the defaults.
CpState cp = {{}, CP_EDIT_BASE, nullptr, nullptr, 0, nullptr, -1, -1, nullptr, nullptr, -1, nullptr, nullptr};

namespace {

// Marks a recent slot as empty by its base colour. With red in the low byte this is opaque black,
// so a stored pair with a black base counts as empty too.
constexpr uint32_t CP_EMPTY_PAIR = 0xFF000000u;
const char* const CP_SCREEN = "Select_colour";

// Truncates instead of rounding: 1.0 gives 255 and 0.5 gives 127. The input has to lie within 0 to
// 1 for the result to be a valid component.
int32_t cpComponent(float unit)
{
    return int32_t(unit * 255.0f);
}

// Red, green and blue come straight from the packed bytes, so packing an opaque colour again gives
// the same number. The comparisons in cpPickedAreDefaults and cpColoursStore depend on that.
CpColour cpColourUnpack(uint32_t packed)
{
    CpColour colour = {int32_t(colorRed(packed)), int32_t(colorGreen(packed)), int32_t(colorBlue(packed)), 0, 0, 0};
    float hue = 0.0f, saturation = 0.0f, value = 0.0f;
    colorToHSV(&hue, &saturation, &value, float(colour.red) / 255.0f, float(colour.green) / 255.0f,
               float(colour.blue) / 255.0f);
    colour.hue = cpComponent(hue);
    colour.saturation = cpComponent(saturation);
    colour.value = cpComponent(value);
    return colour;
}

// Button callbacks run on creation and deletion of their atom as well as on a press; these status
// bits tell the calls apart.
bool cpCreating(const FibAtom* atom)
{
    return (atom->status & FAS_CREATING) != 0;
}

bool cpDeleting(const FibAtom* atom)
{
    return (atom->status & FAS_DELETING) != 0;
}

bool cpPickedAreDefaults()
{
    uint32_t base = 0, stripe = 0;
    cpDefaultsLoad(&base, &stripe);
    return cpColourPack(cp.colours[CP_EDIT_BASE]) == base && cpColourPack(cp.colours[CP_EDIT_STRIPE]) == stripe;
}

// The colour being edited changes: the toggles follow, the value bar shows it.
void cpEditingSet(int32_t editing)
{
    // Set ahead of the rebuild below, because the value bar shows the colour being edited.
    cp.editing = editing;
    feToggleStateSet("CP_BaseColor", editing == CP_EDIT_BASE);
    feToggleStateSet("CP_StripeColor", editing == CP_EDIT_STRIPE);
    cpValueTextureBuild();
    cpRedrawAll();
}

void CP_BaseColor(const char*, FibAtom* atom)
{
    // This one button does the setup and teardown for the whole screen, so the other callbacks
    // need not repeat it.
    if (cpCreating(atom)) {
        cpPickersSetUp();
        cpSquareBuild();
        cpEditingSet(CP_EDIT_BASE);
        cpPreviewColourize();
    } else if (cpDeleting(atom)) {
        // The pair reaches the caller's variables here, when the screen goes; until then the edits
        // live only in cp.
        cpColoursStore();
        cpTexturesFree();
        cp.squareRegion = nullptr;
        cp.valueRegion = nullptr;
    } else {
        cpEditingSet(CP_EDIT_BASE);
    }
}

void CP_StripeColor(const char*, FibAtom* atom)
{
    if (!cpCreating(atom) && !cpDeleting(atom)) {
        cpEditingSet(CP_EDIT_STRIPE);
    }
}

void CP_Default(const char*, FibAtom* atom)
{
    if (cpCreating(atom) || cpDeleting(atom)) {
        return;
    }
    uint32_t base = 0, stripe = 0;
    cpDefaultsLoad(&base, &stripe);
    cpColoursSet(base, stripe);
    cpPreviewFree();
    ColorsPicked = 1;
    cpValueTextureBuild();
    cpRedrawAll();
}

void CP_Previous(const char* name, FibAtom* atom)
{
    int index = -1;
    // The slot number is the tail of the button's name: CP_Previous3 reads slot 3. The range check
    // protects both array reads below.
    if (cpCreating(atom) || cpDeleting(atom) || std::sscanf(name, "CP_Previous%d", &index) != 1 || index < 0 ||
        index >= MAIN_RECENT_COLOURS) {
        return;
    }
    if (PrevColorBase[index] != CP_EMPTY_PAIR) {
        cpColoursSet(PrevColorBase[index], PrevColorDetail[index]);
        cpValueTextureBuild();
        cpPreviewColourize();
        cpRedrawAll();
    }
    // Reached for an empty slot too, although the pair itself is then left alone.
    ColorsPicked = 1;
}

void CP_Race(const char* name, FibAtom* atom)
{
    // Compared before PlayerRace changes, so the pair is measured against the defaults in force
    // until now. A pair that differs from them survives a switch of race.
    ColorsPicked = cpPickedAreDefaults() ? 0 : 1;
    if (!cpCreating(atom) && !cpDeleting(atom)) {
        const int32_t race = std::strcmp(name, "CP_RaceTwo") == 0 ? 1 : 0;
        if (race != PlayerRace && ColorsPicked == 0) {
            // Untouched colours: the new race starts from its own defaults.
            PlayerRace = race;
            uint32_t base = 0, stripe = 0;
            cpDefaultsLoad(&base, &stripe);
            cpColoursSet(base, stripe);
        }
        PlayerRace = race;
    }
    feToggleStateSet("CP_RaceOne", PlayerRace == 0);
    feToggleStateSet("CP_RaceTwo", PlayerRace == 1);
    cpPreviewFree();
    cpValueTextureBuild();
    cpRedrawAll();
}

// The five CP_Previous rows share one callback, which finds its slot from the name. The null row
// ends the table.
const FeCallbackRow cpCallbacks[] = {
    {CP_BaseColor, "CP_BaseColor"}, {CP_StripeColor, "CP_StripeColor"}, {CP_Default, "CP_Default"},
    {CP_Previous, "CP_Previous0"},  {CP_Previous, "CP_Previous1"},      {CP_Previous, "CP_Previous2"},
    {CP_Previous, "CP_Previous3"},  {CP_Previous, "CP_Previous4"},      {CP_Race, "CP_RaceOne"},
    {CP_Race, "CP_RaceTwo"},        {nullptr, nullptr},
};

} // namespace

uint32_t cpColourPack(const CpColour& colour)
{
    return colorRGBA(uint32_t(colour.red) & 0xFF, uint32_t(colour.green) & 0xFF, uint32_t(colour.blue) & 0xFF);
}

void cpColourFromHsv(CpColour* colour)
{
    // A full turn of hue is red again; the conversion takes hues below 1.
    const float hue = colour->hue >= 255 ? 0.0f : float(colour->hue) / 255.0f;
    float r = 0.0f, g = 0.0f, b = 0.0f;
    colorFromHSV(&r, &g, &b, hue, float(colour->saturation) / 255.0f, float(colour->value) / 255.0f);
    colour->red = cpComponent(r);
    colour->green = cpComponent(g);
    colour->blue = cpComponent(b);
}

void cpColoursSet(uint32_t base, uint32_t stripe)
{
    cp.colours[CP_EDIT_BASE] = cpColourUnpack(base);
    cp.colours[CP_EDIT_STRIPE] = cpColourUnpack(stripe);
}

void cpDefaultsLoad(uint32_t* base, uint32_t* stripe)
{
    teamColorsLoad();
    *base = teamColorSchemes[0].textureColors.base;
    *stripe = teamColorSchemes[0].textureColors.stripe;
}

void cpCallbacksRegister()
{
    feCallbackTableRegister(cpCallbacks);
}

void cpReset()
{
    // Only forgets the regions; nothing is deleted here.
    cp.squareRegion = nullptr;
    cp.valueRegion = nullptr;
}

void cpScreenOpen(uint32_t* baseColour, uint32_t* stripeColour)
{
    // Both pointers are kept and written through when the screen is deleted, so the variables must
    // live at least that long. The picked pair is not read from them here, unlike in
    // cpColoursAttach.
    cp.editedBase = baseColour;
    cp.editedStripe = stripeColour;
    feScreenOpen(mrGameRegion, CP_SCREEN);
}

void cpColoursAttach(uint32_t* baseColour, uint32_t* stripeColour)
{
    cp.editedBase = baseColour;
    cp.editedStripe = stripeColour;
    cpColoursSet(*baseColour, *stripeColour);
}

void cpColoursStore()
{
    uint32_t defaultBase = 0, defaultStripe = 0;
    cpDefaultsLoad(&defaultBase, &defaultStripe);
    const uint32_t base = cpColourPack(cp.colours[CP_EDIT_BASE]);
    const uint32_t stripe = cpColourPack(cp.colours[CP_EDIT_STRIPE]);
    if (cp.editedBase == nullptr || cp.editedStripe == nullptr) {
        return;
    }
    // Compared before the variables are overwritten. The flag is only ever raised here: a pair
    // equal to both the defaults and the old values leaves it as it was.
    if (base != defaultBase || stripe != defaultStripe || base != *cp.editedBase || stripe != *cp.editedStripe) {
        ColorsPicked = 1;
    }
    *cp.editedBase = base;
    *cp.editedStripe = stripe;
}
