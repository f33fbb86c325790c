// The video-option switches and the language choice of the options screens.
#include "core/mainvo.h"

#include <GL/gl.h>

#include <cstring>

#include "core/lang.h"
#include "core/mainoptions.h"
#include "render/fontreg.h"
#include "render/glcap.h"
#include "render/gldll.h"
#include "render/tr.h"
#include "ui/fe.h"
#include "ui/fib.h"
#include "ui/op.h"
#include "ui/region.h"

// Binds named on-screen switches to integer settings through one table and reloads the interface
// when another language is chosen. Registration hands each table name to the front end with a
// single shared callback, which looks its row up again by that name. The callback has two paths:
// while an atom is being created the setting flows into the atom, otherwise the atom's checked
// state flows into the setting, its twin and the renderer. The language callback splits the same
// way.
int32_t mainMagFilter = 1;

namespace {

enum : uint32_t {
    VO_MARK = 0x1,          // sets the custom-effects mark after every call
    VO_FILTER = 0x2,        // refilters every texture after a change
    VO_STIPPLE = 0x4,       // switches polygon stipple after a change
    VO_CREATE_BACKUP = 0x8, // the create call backs up the video settings and clears the mark
};

struct VideoOptionRow {
    const char* name;
    const char* twin; // null: none
    int32_t* setting;
    uint32_t flags;
};

// Twins name each other and point at the same setting, so a pair has to be edited together. Only
// the first of a pair carries VO_MARK: pressing VO_BitmapTrails changes enableTrails but leaves
// opEffectsCustomised alone.
const VideoOptionRow mainVideoOptions[] = {
    {"VO_Filter", "VO_BitmapFilter", &texLinearFiltering, VO_FILTER | VO_CREATE_BACKUP | VO_MARK},
    {"VO_BitmapFilter", "VO_Filter", &texLinearFiltering, VO_FILTER},
    {"VO_MagFilter", nullptr, &mainMagFilter, VO_FILTER | VO_CREATE_BACKUP},
    {"VO_Background", "VO_BitmapBackground", &showBackgrounds, VO_MARK},
    {"VO_BitmapBackground", "VO_Background", &showBackgrounds, 0},
    {"VO_Smoothing", "VO_BitmapSmoothing", &enableSmoothing, VO_MARK},
    {"VO_BitmapSmoothing", "VO_Smoothing", &enableSmoothing, 0},
    {"VO_Stipple", "VO_BitmapStipple", &enableStipple, VO_STIPPLE | VO_MARK},
    {"VO_BitmapStipple", "VO_Stipple", &enableStipple, VO_STIPPLE},
    {"VO_Trails", "VO_BitmapTrails", &enableTrails, VO_MARK},
    {"VO_BitmapTrails", "VO_Trails", &enableTrails, 0},
    {"VO_Hit", "VO_BitmapHitEffects", &etgHitEffectsEnabled, VO_MARK},
    {"VO_BitmapHitEffects", "VO_Hit", &etgHitEffectsEnabled, 0},
    {"VO_Damage", "VO_BitmapDamage", &etgDamageEffectsEnabled, VO_MARK},
    {"VO_BitmapDamage", "VO_Damage", &etgDamageEffectsEnabled, 0},
    {"VO_Muzzle", "VO_BitmapMuzzle", &etgFireEffectsEnabled, VO_MARK},
    {"VO_BitmapMuzzle", "VO_Muzzle", &etgFireEffectsEnabled, 0},
    {"VO_Bullet", "VO_BitmapBullet", &etgBulletEffectsEnabled, VO_MARK},
    {"VO_BitmapBullet", "VO_Bullet", &etgBulletEffectsEnabled, 0},
    {"VO_SensorsBlobs", "VO_BitmapSensorsBlobs", &fuzzyBlobs, VO_MARK},
    {"VO_BitmapSensorsBlobs", "VO_SensorsBlobs", &fuzzyBlobs, 0},
    {"VO_InstantTransition", "VO_BitmapInstantTransition", &InstantTransition, VO_MARK},
    {"VO_BitmapInstantTransition", "VO_InstantTransition", &InstantTransition, 0},
};

// Exact, case-sensitive match; name must not be null, which the caller checks first.
const VideoOptionRow* mainVideoOptionFind(const char* name)
{
    for (const auto& row : mainVideoOptions) {
        if (std::strcmp(row.name, name) == 0) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

void mainVideoOptionsRegister()
{
    for (const auto& row : mainVideoOptions) {
        feCallbackRegister(row.name, mainVideoOptionToggle);
    }
    feCallbackRegister("VO_Language", VO_Language);
}

void mainVideoOptionToggle(const char* name, FibAtom* atom)
{
    const VideoOptionRow* row = name != nullptr ? mainVideoOptionFind(name) : nullptr;
    if (row == nullptr) {
        return;
    }
    // The atom is read without a null check, so callers must pass one.
    if (atom->status & FAS_CREATING) {
        if (row->flags & VO_CREATE_BACKUP) {
            opVideoSettingsBackup();
            opEffectsCustomised = 0;
        }
        feAtomCheckedSet(atom, *row->setting);
    } else {
        *row->setting = (atom->status & FAS_CHECKED) != 0 ? 1 : 0;
        // The setting is stored before this point because the steps below read the globals it
        // points to. Checking VO_Stipple sets enableStipple to 1, shows 1 on VO_BitmapStipple,
        // then enables the GL state.
        if (row->twin != nullptr) {
            feToggleStateSet(row->twin, *row->setting);
        }
        if (row->flags & VO_FILTER) {
            // The argument is texLinearFiltering for every row with this flag, so pressing
            // VO_MagFilter applies the current texture filtering again, whatever mainMagFilter
            // holds.
            trFilterSet(texLinearFiltering != 0);
        }
        // Without glCapMrx.inHouse the setting and the twin still change, but the GL state is not
        // touched.
        if ((row->flags & VO_STIPPLE) && glCapMrx.inHouse) {
            if (enableStipple) {
                glDll.glEnable(GL_POLYGON_STIPPLE);
            } else {
                glDll.glDisable(GL_POLYGON_STIPPLE);
            }
        }
    }
    if (row->flags & VO_MARK) {
        opEffectsCustomised = 1;
    }
}

void VO_Language(const char* name, FibAtom* atom)
{
    if (atom->status & FAS_CREATING) {
        feRadioStateSet(name, langLanguage);
        return;
    }
    // A value outside the languages leaves the texts as they are.
    if (!langStringsLoad(atom->value)) {
        return;
    }
    // Reached only once the new strings are loaded, so a refused value causes no font reload or
    // redraw.
    fontRegReloadLanguage();
    regionRoot.status |= RS_DIRTY;
    if (atom->region != nullptr) {
        regionTreeDirty(atom->region);
    }
    // Slot 0 is skipped and feStackTop is itself a used index, hence the inclusive bound.
    for (int32_t i = 1; i <= feStackTop; ++i) {
        if (feScreenStack[i].screen != nullptr) {
            feScreenHotKeysSet(feScreenStack[i].screen);
        }
    }
}
