// Sensors manager: the module state, "sensors.script", start-up, the level
// settings and the map camera, the hyperspace button, the map toggles, the
// focus list and the saved section.
#include "ingame/sm.h"

#include <cstring>
#include <iterator>

#include "audio/soundevent.h"
#include "audio/speech.h"
#include "audio/subtitle.h"
#include "core/calllog.h"
#include "core/mem.h"
#include "core/sgchunk.h"
#include "core/tweak.h"
#include "ingame/mv.h"
#include "ingame/smlocal.h"
#include "net/netglue.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "script/sp.h"
#include "ui/fe.h"
#include "ui/fib.h"
#include "ui/region.h"
#include "universe/univ.h"

// Holds the sensors manager's shared state and the code that sets it up, saves it and answers its
// buttons. Start-up reads the script values first and then derives the camera from the level
// settings; loading a game restores those settings and derives the camera again through the same
// smViewReset. The hyperspace button keeps smHyperspaceMode and the move mode in step, so that
// leaving one also ends the other. The focus list is a heap block owned through smFocusList,
// released and set to null in one place.
Camera smCamera = {};

// These values are the defaults for a level. They are written to saved games, and the camera does
// not follow a change until smViewReset runs.
float smDepthCueRadius = 50000.0f;
float smDepthCueStartRadius = 20000.0f;
float smCircleBorder = SM_CIRCLE_BORDER;
float smZoomMax = 250000.0f;
float smZoomMin = 50000.0f;
float smZoomMinFactor = 8.0f;
float smZoomMaxFactor = 4.0f;
float smInitialDistance = 150000.0f;
float smUniverseSizeX = 100000.0f;
float smUniverseSizeY = 100000.0f;
float smUniverseSizeZ = 100000.0f;

int32_t smOpen = 0;
int32_t smFleetIntel = 0;
int32_t smZoomingIn = 0;
int32_t smZoomingOut = 0;
int32_t smHyperspaceMode = 0;
uint32_t smStaticLevel = 0;
int32_t smTacticalOverlayShown = 0;
int32_t smShowResources = 1;
int32_t smShowNonResources = 1;
int32_t smFocusMothershipOnClose = 0;
// Null means no focus list. Removing the last ship also brings it back to null, so a list emptied
// that way is not left behind.
SelectionList* smFocusList = nullptr;
int32_t smFocusPending = 0;
// Set while the button exists and null otherwise; SM_Hyperspace maintains it on creation and
// deletion.
Region* smHyperspaceButtonRegion = nullptr;

namespace {

// The flag table is indexed directly by ship type, so its size has to match the number of types.
static_assert(SM_SHIP_TYPES == size_t(UNIV_SHIP_TYPE_COUNT));

// Built at compile time. Types in none of the three lists keep 0, and a type may appear in
// several.
constexpr std::array<uint8_t, SM_SHIP_TYPES> smDisplayTable()
{
    std::array<uint8_t, SM_SHIP_TYPES> flags{};
    for (int32_t type : {AdvanceSupportFrigate, Carrier, CloakGenerator, DDDFrigate, DFGFrigate, GravWellGenerator,
                         HeavyCruiser, IonCannonFrigate, MissileDestroyer, ResearchShip, ResourceCollector,
                         ResourceController, SensorArray, StandardDestroyer, StandardFrigate, P1IonArrayFrigate,
                         P1Mothership, P2FuelPod, P2Mothership, P2MultiBeamFrigate, P3Destroyer, P3Frigate,
                         P3Megaship, FloatingCity, CargoBarge, MiningBase, ResearchStation, JunkYardHQ}) {
        flags[size_t(type)] |= SM_DISPLAY_ICON;
    }
    for (int32_t type : {Carrier, HeavyCruiser, Mothership, HeadShotAsteroid, CryoTray, P1Mothership, P2Mothership,
                         P3Megaship, FloatingCity, MiningBase, ResearchStation}) {
        // Flags are combined, not replaced: Carrier ends up with icon and mesh, while Mothership
        // has the mesh and no battle ping but no icon.
        flags[size_t(type)] |= SM_DISPLAY_MESH;
    }
    for (int32_t type : {Mothership, Probe, ProximitySensor, Drone, TargetDrone, CryoTray}) {
        flags[size_t(type)] |= SM_DISPLAY_NO_BATTLE_PING;
    }
    return flags;
}

} // namespace

const std::array<uint8_t, SM_SHIP_TYPES> smDisplayFlags = smDisplayTable();
SmTweaks smTweaks;
BobProperties smFogBobProperties = {};
SmFogWeights smFogWeights = {};

namespace {

// Sound events of the hyperspace button.
constexpr uint32_t SM_SOUND_MOVE_CANCEL = 266;
// Game options: hyperspace allowed outside the campaign.
constexpr uint16_t SM_OPTION_HYPERSPACE = 0x4000;
// The order type hyperspace orders are checked against.
constexpr uint16_t SM_ORDER_HYPERSPACE = 10;
// The briefing's skip: the wait's flag for a skip by the player, the speech
// categories of the fleet intelligence, and its subtitle region.
constexpr int32_t SM_BRIEFING_SKIPPED = 2;
// A mask with bits 11 to 16 set, so one cancel call covers the whole group of categories.
constexpr uint32_t SM_BRIEFING_SPEECH = 0x1F800;
constexpr int32_t SM_BRIEFING_REGION = 1;
// The distance the map camera is set up at, before the first view reset.
constexpr float SM_SETUP_DISTANCE = 90000.0f;

// "sensors.script", in table order.
const TweakEntry smTweakTable[] = {
    tweakEntry("smBlobUpdateRate", tweakReadInt, smTweaks.blobUpdateRate),
    tweakEntry("smSelectedFlashSpeed", tweakReadReal, smTweaks.selectedFlashSpeed),
    tweakEntry("smFocusScalar", tweakReadReal, smTweaks.focusScalar),
    tweakEntry("smFocusRadius", tweakReadReal, smTweaks.focusRadius),
    tweakEntry("smZoomLength", tweakReadReal, smTweaks.zoomLength),
    tweakEntry("smMainViewZoomLength", tweakReadReal, smTweaks.mainViewZoomLength),
    tweakEntry("smPlayerListTextColor", tweakReadColor, smTweaks.playerListTextColor),
    tweakEntry("smCursorTextColor", tweakReadColor, smTweaks.cursorTextColor),
    tweakEntry("smTOColor", tweakReadColor, smTweaks.toColor),
    tweakEntry("smWorldPlaneColor", tweakReadColor, smTweaks.worldPlaneColor),
    tweakEntry("smPlayerListTextMargin", tweakReadInt, smTweaks.playerListTextMargin),
    tweakEntry("smPlayerListMarginX", tweakReadInt, smTweaks.playerListMarginX),
    tweakEntry("smPlayerListMarginY", tweakReadInt, smTweaks.playerListMarginY),
    tweakEntry("smTOBottomCornerX", tweakReadInt, smTweaks.toBottomCornerX),
    tweakEntry("smTOBottomCornerY", tweakReadInt, smTweaks.toBottomCornerY),
    tweakEntry("smTOLineSpacing", tweakReadInt, smTweaks.toLineSpacing),
    tweakEntry("smTickLength", tweakReadReal, smTweaks.tickLength),
    tweakEntry("smClosestDistance", tweakReadReal, smTweaks.closestDistance),
    tweakEntry("smProjectionScale", tweakReadReal, smTweaks.projectionScale),
    tweakEntry("smSelectionWidth", tweakReadInt, smTweaks.selectionWidth),
    tweakEntry("smSelectionHeight", tweakReadInt, smTweaks.selectionHeight),
    TWEAK_ROW(smZoomMaxFactor, tweakReadReal),
    TWEAK_ROW(smZoomMinFactor, tweakReadReal),
    tweakEntry("smHotKeyOffsetX", tweakReadInt, smTweaks.hotKeyOffsetX),
    tweakEntry("smHotKeyOffsetY", tweakReadInt, smTweaks.hotKeyOffsetY),
    tweakEntry("smClosestMargin", tweakReadReal, smTweaks.closestMargin),
    tweakEntry("smFarthestMargin", tweakReadReal, smTweaks.farthestMargin),
    tweakEntry("smBlobCircleSize", tweakReadReal, smTweaks.blobCircleSize),
    tweakEntry("smShortFootLength", tweakReadReal, smTweaks.shortFootLength),
    tweakEntry("smBlobColor", tweakReadColor, smTweaks.blobColor),
    tweakEntry("smBlobColorHigh", tweakReadColor, smTweaks.blobColorHigh),
    tweakEntry("smBlobColorLow", tweakReadColor, smTweaks.blobColorLow),
    tweakEntry("smTORadius", tweakReadReal, smTweaks.toRadius),
    tweakEntry("smPanSpeedMultiplier", tweakReadReal, smTweaks.panSpeedMultiplier),
    tweakEntry("smPanTrack", tweakReadReal, smTweaks.panTrack),
    tweakEntry("smPanEvalThreshold", tweakReadReal, smTweaks.panEvalThreshold),
    tweakEntry("smCursorPanX", tweakReadInt, smTweaks.cursorPanX),
    tweakEntry("smCursorPanY", tweakReadInt, smTweaks.cursorPanY),
    tweakEntry("smMaxFrameTicks", tweakReadInt, smTweaks.maxFrameTicks),
    tweakEntry("smSkipFadeoutTime", tweakReadReal, smTweaks.skipFadeoutTime),
    tweakEntry("smWorldPlaneDistanceFactor", tweakReadReal, smTweaks.worldPlaneDistanceFactor),
    tweakEntry("smPanUnivExtentMult", tweakReadReal, smTweaks.panUnivExtentMult),
    tweakEntry("FOWBobDensityLow", tweakReadReal, smFogBobProperties.densityLow),
    tweakEntry("FOWBobDensityHigh", tweakReadReal, smFogBobProperties.densityHigh),
    tweakEntry("FOWBobStartSphereSize", tweakReadReal, smFogBobProperties.startSphereSize),
    tweakEntry("FOWBobRadiusCombineMargin", tweakReadReal, smFogBobProperties.radiusCombineMargin),
    tweakEntryFields("FOWBobOverlapFactor", tweakReadRealAndRoot, smFogBobProperties.overlapFactor, 2),
    tweakEntry("FOWBobSmallestRadius", tweakReadReal, smFogBobProperties.smallestRadius),
    tweakEntryFields("FOWBobBiggestRadius", tweakReadRealDup, smFogBobProperties.biggestRadius, 2),
    tweakEntry("FOW_AsteroidK1", tweakReadReal, smFogWeights.asteroidK1),
    tweakEntry("FOW_AsteroidK2", tweakReadReal, smFogWeights.asteroidK2),
    tweakEntry("FOW_AsteroidK3", tweakReadReal, smFogWeights.asteroidK3),
    tweakEntry("FOW_AsteroidK4", tweakReadReal, smFogWeights.asteroidK4),
    tweakEntry("FOW_DustGasK2", tweakReadReal, smFogWeights.dustGasK2),
    tweakEntry("FOW_DustGasK3", tweakReadReal, smFogWeights.dustGasK3),
    tweakEntry("FOW_DustGasK4", tweakReadReal, smFogWeights.dustGasK4),
    tweakEntry("smFOWBlobUpdateTime", tweakReadReal, smTweaks.fogBlobUpdateTime),
    {nullptr, nullptr, nullptr, 0},
};

// The eleven level settings in their saved order.
float* const SM_SAVED_SETTINGS[] = {
    &smDepthCueRadius, &smDepthCueStartRadius, &smCircleBorder,  &smZoomMax,
    &smZoomMin,        &smZoomMinFactor,       &smZoomMaxFactor, &smInitialDistance,
    &smUniverseSizeX,  &smUniverseSizeY,       &smUniverseSizeZ,
};

// Applies outside the campaign; SM_Hyperspace uses the campaign's own availability flag instead.
bool smHyperspaceByOptions()
{
    return (gameDescription.flag & SM_OPTION_HYPERSPACE) != 0;
}

// The region must not be null, so callers check it first. It is marked dirty in both cases so that
// the new look gets drawn.
void smButtonDisabledSet(Region* region, bool disabled)
{
    if (disabled) {
        region->status |= RS_DISABLED;
    } else {
        // The complement is computed as an int, and the cast brings it back to the 16-bit status
        // before the other bits are kept.
        region->status &= uint16_t(~RS_DISABLED);
    }
    region->status |= RS_DIRTY;
}

// Any nonzero value counts as on and becomes 0, so the flag ends up as exactly 0 or 1.
void smToggle(int32_t* flag)
{
    *flag = *flag != 0 ? 0 : 1;
}

} // namespace

// A hyperspace dispatch is cancelled: the mode goes and the move mode ends.
void smHyperspaceCancel()
{
    smHyperspaceMode = 0;
    // mvModeToggle switches either way. Without this test, a cancel with the move mode already off
    // would turn it on.
    if (mvMode != MV_OFF) {
        mvModeToggle();
    }
}

void smInit()
{
    CALL_TRACE();
    // Loaded first because the script can change the two zoom factors, which smViewReset below
    // uses for the clip planes.
    tweakFileLoad(nullptr, "sensors.script", smTweakTable);
    smCallbacksRegister();
    camSetup(&smCamera, SM_SETUP_DISTANCE);
    // Comes after camSetup so that the level settings win: the setup distance of 90000 is replaced
    // by smInitialDistance, 150000 by default.
    smViewReset();
    smHyperspaceMode = 0;
    smHoldHandlersIdle();
}

void smExit()
{
    CALL_TRACE();
}

// Carries the level settings over to the map camera. Call it after changing any of the zoom
// settings or the initial distance; the camera keeps its old values until then.
void smViewReset()
{
    smCamera.distance = smInitialDistance;
    // With the defaults the near plane is 50000 / 8 = 6250 and the far plane 250000 * 4 = 1000000.
    // Both lie outside the zoom range, and smZoomMinFactor must not be zero.
    smCamera.clipPlaneNear = smZoomMin / smZoomMinFactor;
    smCamera.clipPlaneFar = smZoomMax * smZoomMaxFactor;
    smCamera.closestZoom = smZoomMin;
    smCamera.farthestZoom = smZoomMax;
    smCircleBorder = SM_CIRCLE_BORDER;
}

// Without a button the request is dropped, not remembered. In the campaign, a button created later
// takes its state from spHyperspaceAvailable.
void smHyperspaceButtonEnable(int32_t enable)
{
    if (smHyperspaceButtonRegion != nullptr) {
        smButtonDisabledSet(smHyperspaceButtonRegion, enable == 0);
    }
}

// Takes an object out of the focus list, for instance before the pointer becomes invalid. Without
// a list, there is nothing to do.
void smFocusShipRemove(UnivObject* object)
{
    if (smFocusList == nullptr) {
        return;
    }
    SelectionList* list = smFocusList;
    // Packs the list in place and keeps its order. Removing A from A, B, A, C leaves B, C and a
    // count of 2, so duplicates go as well.
    int32_t kept = 0;
    for (int32_t i = 0; i < list->numShips; ++i) {
        if (static_cast<UnivObject*>(list->ship[i]) != object) {
            list->ship[kept++] = list->ship[i];
        }
    }
    list->numShips = kept;
    // An empty list is released instead of kept, and the pending focus goes with it because no
    // ship is left to focus on.
    if (kept == 0) {
        smFocusListFree();
        smFocusPending = 0;
    }
}

// May be called with no list. Setting the pointer to null keeps a second call from releasing the
// same block again.
void smFocusListFree()
{
    if (smFocusList != nullptr) {
        memRelease(smFocusList);
    }
    smFocusList = nullptr;
}

// Writes twelve words: the eleven settings in table order, then the static level. smLoad reads the
// same sequence, so a change to the table changes the saved format.
void smSave()
{
    for (const float* setting : SM_SAVED_SETTINGS) {
        uint32_t bits;
        // Copies the bit pattern, not the number: 1.0f is written as 0x3F800000 and comes back
        // exactly, where a conversion to int would lose fractions.
        std::memcpy(&bits, setting, sizeof bits);
        sgIntWrite(int32_t(bits));
    }
    sgIntWrite(int32_t(smStaticLevel));
}

bool smLoad()
{
    // All the words go into a local buffer first, so a failed read leaves the current settings
    // untouched.
    uint32_t words[std::size(SM_SAVED_SETTINGS) + 1];
    for (uint32_t& word : words) {
        word = uint32_t(sgIntRead());
    }
    if (sgReadFailed()) {
        return false;
    }
    for (size_t k = 0; k < std::size(SM_SAVED_SETTINGS); ++k) {
        std::memcpy(SM_SAVED_SETTINGS[k], &words[k], sizeof words[k]);
    }
    smStaticLevel = words[std::size(SM_SAVED_SETTINGS)];
    // The camera is not saved here, so its distance, zoom limits and clip planes are derived again
    // from the restored settings.
    smViewReset();
    return true;
}

// Handles the button's creation, its deletion and its presses. Creation and deletion return early,
// so everything after them is a press.
void SM_Hyperspace(const char*, FibAtom* atom)
{
    if (atom == nullptr) {
        return;
    }
    const bool campaign = singlePlayerGame != 0;
    if ((atom->status & FAS_CREATING) != 0) {
        smHyperspaceButtonRegion = atom->region;
        if (smHyperspaceButtonRegion != nullptr) {
            if (campaign) {
                // In the campaign the button starts out enabled only if hyperspace is available at
                // that moment; later changes arrive through smHyperspaceButtonEnable.
                smButtonDisabledSet(smHyperspaceButtonRegion, spHyperspaceAvailable == 0);
            } else if (!smHyperspaceByOptions()) {
                smButtonDisabledSet(smHyperspaceButtonRegion, true);
            }
        }
        return;
    }
    if ((atom->status & FAS_DELETING) != 0) {
        smHyperspaceButtonRegion = nullptr;
        // If the button goes away during a hyperspace dispatch, the dispatch is cancelled with it.
        // An ordinary move mode is left running, since smHyperspaceMode is 0 then.
        if ((campaign || smHyperspaceByOptions()) && mvMode != MV_OFF && smHyperspaceMode != 0) {
            soundEventPlaySound(nullptr, SM_SOUND_MOVE_CANCEL, nullptr);
            smHyperspaceCancel();
        }
        return;
    }
    if (!campaign && !smHyperspaceByOptions()) {
        return;
    }
    // When the campaign offers hyperspace, the press starts the level's jump and no ships are
    // picked. Otherwise it continues below as a dispatch of the selection.
    if (campaign && spHyperspaceAvailable != 0) {
        spHyperspaceStart();
        return;
    }
    // While the fleet intelligence is active a press neither starts nor cancels a dispatch.
    if (smFleetIntel != 0) {
        return;
    }
    // A second press acts as a cancel and leaves the selection as it is.
    if (smHyperspaceMode != 0) {
        smHyperspaceCancel();
        soundEventPlaySound(nullptr, SM_SOUND_MOVE_CANCEL, nullptr);
        return;
    }
    // Both calls work on the current selection itself, so ships that cannot go are also
    // deselected. The count is tested afterwards because these calls may empty it.
    selListDropDocking(selCurrent, SM_ORDER_HYPERSPACE);
    selListDropNoHyperspace(selCurrent);
    if (selCurrent->numShips > 0) {
        smHyperspaceMode = 1;
        // A move mode that is already on is taken over as it stands; toggling it here would end
        // it.
        if (mvMode == MV_OFF) {
            mvModeToggle();
        }
    } else if (mvMode != MV_OFF) {
        soundEventPlaySound(nullptr, SM_SOUND_MOVE_CANCEL, nullptr);
        mvModeToggle();
    }
}

void SM_TacticalOverlay(const char*, FibAtom*)
{
    smToggle(&smTacticalOverlayShown);
}

void SM_Resource(const char*, FibAtom*)
{
    smToggle(&smShowResources);
}

void SM_NonResource(const char*, FibAtom*)
{
    smToggle(&smShowNonResources);
}

void SM_Skip(const char*, FibAtom*)
{
    // Records that the wait ended by the player's skip, as distinct from the briefing running out
    // by itself.
    subtitleRegion1Idle = SM_BRIEFING_SKIPPED;
    // Speech and subtitles get the same fade time, so the voice and its text leave together.
    speechCancelByMask(SM_BRIEFING_SPEECH, smTweaks.skipFadeoutTime);
    subtitleRegionScroll(SM_BRIEFING_REGION, smTweaks.skipFadeoutTime);
}

// Pairs handlers with the names they are looked up by, so renaming a string breaks the link even
// if the code still builds. The null row ends the table.
void smCallbacksRegister()
{
    static const FeCallbackRow callbacks[] = {
        {SM_Dispatch, "SM_Dispatch"},
        {SM_Hyperspace, "SM_Hyperspace"},
        {SM_TacticalOverlay, "SM_TacticalOverlay"},
        {SM_NonResource, "SM_NonResource"},
        {SM_Resource, "SM_Resource"},
        {SM_Close, "SM_Close"},
        {SM_CancelDispatch, "SM_CancelDispatch"},
        {SM_Pan, "SM_Pan"},
        {SM_CancelMoveOrClose, "SM_CancelMoveOrClose"},
        {SM_Skip, "SM_Skip"},
        {nullptr, nullptr},
    };
    feCallbackTableRegister(callbacks);
    // The viewport is a draw callback and is registered on its own, apart from the table of event
    // callbacks.
    feDrawCallbackRegister("SM_ViewPort", SM_ViewPort);
}
