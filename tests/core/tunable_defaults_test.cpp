// The compiled defaults of the tunables: every row of every start-up script's
// table and of "Tactics.script" against the value its owner lists, one row
// per variable naming the module that owns it (a tunable whose owner lists
// no value starts at 0, an empty text or a null pointer, and is listed as
// such); and the sample scripts set nothing that only repeats a default, so
// that the defaults are what the tests see.  The values are taken as the
// program starts, before any test reads a script.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/tweak.h"
#include "core/tweakfiles.h"
#include "orders/tactics.h"

namespace {

// One expected starting value, as typed into TUNABLE_DEFAULTS and compared by expectCompiled with
// the bytes a table row is bound to. Entries are built by number(), text() and none(), which keep
// the fields consistent: a numeric entry has a null text, a text entry has number 0.0, and an
// entry without a value has both. Which of the two is compared is decided by the row's parser
// through shapeOf, not by the entry, so the entry has to be of the kind its row stores.
struct TunableDefault {
    // Compared with the table's key character by character, including case and any index between
    // brackets, so "RetreatDistance[*" is a prefix while "burstDamageLo[R1]" names a single row.
    const char* key; // "name[*" stands for every element of the array name
    // Serves the reader of a failure only: it is printed behind the key and takes no part in
    // finding or comparing a row, so a wrong module makes a message misleading but fails no test.
    const char* module;
    // Read only for rows whose shape is HeapText or Other, where a listed value is itself a
    // failure. For numeric shapes number(key, module, 0) and none(key, module) lead to the same
    // comparison with 0, and the choice between them just records whether the owner spells the
    // value out.
    bool listed;      // the owner lists a value; otherwise the tunable starts at 0
    // A double holds every 32-bit integer exactly, so a packed colour such as 0xFFAC6E00
    // (4289490432) passes through it without loss. The value is the one found in memory after any
    // conversion, not what a script line would spell: the camera's declination limit is listed as
    // radians(85), about 1.4835.
    double number;    // numbers, truth values and packed colours (red in the low byte)
    // Points at a string literal in the list, so it needs no owner. Null is compared like a text
    // without characters.
    const char* text; // texts; null for the others
};

// Builds an entry for a numeric, truth or colour row. Integers, floating values and hexadecimal
// colours all widen to double here and are narrowed again in expectCompiled to the type the row
// stores, so a value has to fit that type: 0xFF20DC20 fits an unsigned 32-bit row but not a signed
// one.
TunableDefault number(const char* key, const char* module, double value)
{
    return {key, module, true, value, nullptr};
}
// Builds an entry for a row whose characters lie in the variable itself, the shape Text. It
// doesn't suit a row that stores a pointer to its text: that shape refuses any listed value, so
// such rows use none().
TunableDefault text(const char* key, const char* module, const char* value)
{
    return {key, module, true, 0.0, value};
}
// Builds an entry whose expectation is 0 in whatever form the row has: 0 for numbers, no
// characters for a text buffer, a null pointer for a heap text, and zero bytes throughout for a
// parser the test doesn't know.
TunableDefault none(const char* key, const char* module)
{
    return {key, module, false, 0.0, nullptr};
}
// Converts degrees for tunables kept in radians, so that the list can show the rounder degree
// figure. radians(180) gives about 3.14159 and radians(0.1) about 0.0017453.
double radians(double degrees)
{
    // The work is done in double and narrowed to float only when compared, so the rounding here is
    // far below the tolerance of EXPECT_FLOAT_EQ.
    return degrees * 3.14159265358979323846 / 180.0;
}
double cosDegrees(double degrees)
{
    // std::cos expects radians, hence the conversion first; passing 2.0 straight through would
    // give about -0.416.
    return std::cos(radians(degrees));
}

// Rows whose parser is the row's own (rowDetails, AISHIP_OTHER_CALCULATIONS)
// bind no tunable of their own and are listed without a value.
const std::vector<TunableDefault> TUNABLE_DEFAULTS = {
    // "AIShip.script"
    number("VELOCITY_SCALE_FACTOR", "universe/aiship", 0.1),
    number("MISSILE_USE_VELOCITYPRED_DISTANCE", "universe/aiship", 62500),
    number("AVOID_OBJ_SCALE_FACTOR", "universe/aiship", 0.0001),
    number("COMBAT_AVOID_OBJ_SCALE_FACTOR", "universe/aiship", 0.00001),
    number("PROBE_AVOID_OBJ_SCALE_FACTOR", "universe/aiship", 0.00001),
    number("AVOID_OBJ_PADDING_SCALE", "universe/aiship", 1.6),
    number("AVOID_OBJ_PADDING_SCALE_BIG", "universe/aiship", 2),
    number("AVOID_OBJ_FORMATION_PADDING_SCALE", "universe/aiship", 2.55),
    number("AVOID_OBJ_MSHIP_MILPARADE_PADDING_SCALE", "universe/aiship", 1.55),
    number("AVOID_OBJ_R2MSHIP_MILPARADE_PADDING_SCALE", "universe/aiship", 0.75),
    number("AVOID_OBJ_OBSCUREDPOINT_SCALE", "universe/aiship", 1.55),
    number("AVOID_OBJ_ROW_PADDING_SCALE", "universe/aiship", 3),
    number("AVOID_SPREAD_OUT_DIST", "universe/aiship", 100),
    number("CAR_TURN_POWER", "universe/aiship", 0.1),
    number("FLYSHIP_HEADINGACCURACY", "universe/aiship", 0.999),
    number("FLYSHIP_ATTACKACCURACY", "universe/aiship", 0.999),
    number("CORVETTE_BANK", "universe/aiship", 0.707),
    number("FRIGATE_BANK", "universe/aiship", 0.5),
    number("DESTROYER_BANK", "universe/aiship", 0.35),
    number("MASSIVESHIP_BANK", "universe/aiship", 0.17),
    number("NOSHIP_BANK", "universe/aiship", 0.01),
    number("FRIGATE_TURNPITCH", "universe/aiship", 0.5236),
    number("DESTROYER_TURNPITCH", "universe/aiship", 0.4363),
    number("MASSIVESHIP_TURNPITCH", "universe/aiship", 0.3491),
    number("NOSHIP_TURNPITCH", "universe/aiship", 0.0001745),
    number("FRIGATE_DESCENDPITCH", "universe/aiship", 0.3491),
    number("DESTROYER_DESCENDPITCH", "universe/aiship", 0.2618),
    number("MASSIVESHIP_DESCENDPITCH", "universe/aiship", 0.1745),
    number("NOSHIP_DESCENDPITCH", "universe/aiship", 0.0001745),
    number("DESCEND_PITCH4_DIST", "universe/aiship", 0.25),
    number("DESCEND_PITCH3_DIST", "universe/aiship", 0.5),
    number("DESCEND_PITCH2_DIST", "universe/aiship", 0.75),
    number("MIN_DIST_FOR_FANCY_DESCEND", "universe/aiship", 100),
    number("MIN_ANGLE_FOR_FANCY_DESCEND", "universe/aiship", 0.577),
    number("MIN_DIST_TO_TRACK_HEADING", "universe/aiship", 20),
    number("MAX_ANGLE_FOR_TRACK_HEADING", "universe/aiship", 2.747),
    number("INTERCEPTORBREAK_TOLERANCE", "universe/aiship", 110),
    number("INTERCEPTORBREAK_MINVELOCITY", "universe/aiship", -200),
    number("ROW_GOING_MOSTLY_UPDOWN_ANGLE", "universe/aiship", 0.707),
    number("AVOID_ROW_SHIP_BY_SCALE", "universe/aiship", 4),
    number("AVOID_ROW_SHIP_BY_ADD", "universe/aiship", 200),
    number("AVOID_ROW_R1MOTHERSHIP_BY", "universe/aiship", 1000),
    number("ROW_GO_DOWN_INSTEAD_OF_UP_RATIO", "universe/aiship", 0.3),
    number("PASS_RIGHT_FACTOR", "universe/aiship", 1),
    number("USE_PASS_RIGHT_ANGLE", "universe/aiship", 0.97),
    number("AVOID_MIN_VEL", "universe/aiship", 1),
    number("DONTUSEVELOCITYPRED_IFBELOW", "universe/aiship", 1000),
    none("rowDetails", "universe/aiship"),
    none("AISHIP_OTHER_CALCULATIONS", "universe/aiship"),
    // "AITrack.script"
    number("ErrorVelocitySquared", "universe/aitrack", 0.05),
    number("StillVelocityLo", "universe/aitrack", -3),
    number("StillVelocityHi", "universe/aitrack", 3),
    number("StillRotLo", "universe/aitrack", -0.3),
    number("StillRotHi", "universe/aitrack", 0.3),
    number("STABILIZE_Z_LO", "universe/aitrack", -0.1),
    number("STABILIZE_Z_HI", "universe/aitrack", 0.1),
    number("AITRACKRIGHT_UPACCURACY", "universe/aitrack", 0.985),
    // "Camera.script"
    number("CAMERA_ANGLE_ROT", "render/camera", radians(0.1)),
    number("CAMERA_DECLINATION_ROT", "render/camera", radians(0.1)),
    number("CAMERA_MAX_DECLINATION", "render/camera", radians(85)),
    number("CAMERA_MIN_DECLINATION", "render/camera", radians(-85)),
    number("CAMERA_ZOOM_IN", "render/camera", 0.995),
    number("CAMERA_ZOOM_OUT", "render/camera", 1.005),
    number("CAMERA_KEY_ZOOM_IN", "render/camera", 0.9),
    number("CAMERA_KEY_ZOOM_OUT", "render/camera", 1.1),
    number("CAMERA_AUTO_ZOOM_IN", "render/camera", 0.95),
    number("CAMERA_AUTO_ZOOM_OUT", "render/camera", 1.05),
    number("CAMERA_FIELD_OF_VIEW", "render/camera", 90),
    number("CAMERA_CLIP_NEAR", "render/camera", 1),
    number("CAMERA_CLIP_FAR", "render/camera", 35000),
    number("CAMERA_CLIP_FAR_PLANET", "render/camera", 455000),
    number("CAMERA_WHEEL_ZOOM_IN", "render/camera", 0.85),
    number("CAMERA_WHEEL_ZOOM_OUT", "render/camera", 1.15),
    number("CAMERA_MAX_ZOOMOUT_DISTANCE", "render/camera", 10000),
    number("CAMERA_MIN_ZOOMOUT_DISTANCE", "render/camera", 10),
    number("CAMERA_FLOAT_SCALAR0", "render/camera", 1.05),
    number("CAMERA_FLOAT_SCALAR1", "render/camera", 1.1),
    number("CAMERA_FLOAT_DIST_SCALAR", "render/camera", 0.0075),
    number("CAMERA_FLOAT_OFFSET_SCALAR0", "render/camera", 0.3),
    number("CAMERA_FLOAT_OFFSET_SCALAR1", "render/camera", 0.3),
    number("CAMERA_FLOAT_OFFSET_SCALAR2", "render/camera", 0.4),
    number("CAMERA_MOUSE_SENS_MIN", "render/camera", -1),
    number("CAMERA_MOUSE_SENS_MAX", "render/camera", 1),
    // "CameraCommand.script"
    number("CAMERA_DEFAULT_DISTANCE", "render/camcmd", 4000),
    number("CAMERA_FAR_DISTANCE", "render/camcmd", 6000),
    number("CAMERA_FOCUSFAR_DISTANCE", "render/camcmd", 6000),
    number("CAMERA_MOTHERSHIPFOCUS_DISTANCE", "render/camcmd", 6000),
    number("CAMERA_MOTHERSHIPFOCUS_ANGLE", "render/camcmd", radians(180)),
    number("CAMERA_MOTHERSHIPFOCUS_DECLINATION", "render/camcmd", -0.5),
    number("GO_CAMERA_DELAY_TIME", "render/camcmd", 5),
    number("CAMERA_MAX_ZOOM_OUT_RATE", "render/camcmd", 40),
    number("CAMERA_SCREEN_BORDER", "render/camcmd", 25),
    number("CAMERA_NEAR_BORDER", "render/camcmd", 50),
    number("CAMERA_NEAR_BIGBORDER", "render/camcmd", 150),
    number("CLOSE_ON_ANGLE_SPEED", "render/camcmd", 10),
    number("CAMERA_ELASTIC_DISTANCE", "render/camcmd", 10000),
    number("CAMERA_ELASTIC_PULL_FACTOR", "render/camcmd", 1000),
    number("CAMERA_OUTBY_SCALE_ZOOM", "render/camcmd", 25),
    number("CAMERA_MIN_CLOSEFAST_RATE", "render/camcmd", 1),
    number("MAX_CAMERA_STACKS", "render/camcmd", 20),
    number("CAM_TRACK_ANG_AUTO", "render/camcmd", 0.05),
    number("CAM_TRACK_ANG_USER", "render/camcmd", 0.1),
    number("CAM_TRACK_DIST_AUTO", "render/camcmd", 0.015),
    number("CAM_TRACK_DIST_USER", "render/camcmd", 0.0714286),
    number("CAM_TRACK_DIST_THRESHOLD", "render/camcmd", 0.02),
    number("CAM_EXP_DIST_AUTO", "render/camcmd", 10),
    number("CAM_EXP_DIST_USER", "render/camcmd", 10),
    number("CAM_TRACK_POS", "render/camcmd", 0.02),
    number("CAM_TRACK_THRESHOLD", "render/camcmd", 0.02),
    number("CAM_EXP_POS", "render/camcmd", 3),
    number("CAM_CUBIC_EVAL_TWEAK", "render/camcmd", 1.6),
    number("CAM_CUBIC_EVAL_ANGLE_TWEAK", "render/camcmd", 2),
    number("CollapseTimeDelay", "render/camcmd", 7),
    // "CommandLayer.script"
    number("MAX_DIST_JOIN_GROUP_SQR", "orders/cmd", 4000000),
    number("PROTECT_GET_THIS_CLOSE_CAP", "orders/cmd", 2000),
    number("PROTECT_GET_THIS_CLOSE_STRIKE", "orders/cmd", 2000),
    number("PROTECT_STILL_VELOCITY", "orders/cmd", 20),
    number("HYPERSPACE", "orders/cmd", 0),
    number("WINGMAN_JOIN_MAX_DIST", "orders/cmd", 40000),
    number("FIGHTER_PAIRUP_PROB", "orders/cmd", 255),
    number("FIGHTER_PAIR_CHECK_RATE[Evasive]", "orders/cmd", 7),
    number("FIGHTER_PAIR_CHECK_RATE[Neutral]", "orders/cmd", 7),
    number("FIGHTER_PAIR_CHECK_RATE[Aggressive]", "orders/cmd", 7),
    number("FIGHTER_SINGLE_CHECK_RATE[Evasive]", "orders/cmd", 31),
    number("FIGHTER_SINGLE_CHECK_RATE[Neutral]", "orders/cmd", 31),
    number("FIGHTER_SINGLE_CHECK_RATE[Aggressive]", "orders/cmd", 31),
    number("FIGHTER_MAX_THREAT_DIST[Evasive]", "orders/cmd", 4000000),
    number("FIGHTER_MAX_THREAT_DIST[Neutral]", "orders/cmd", 4000000),
    number("FIGHTER_MAX_THREAT_DIST[Aggressive]", "orders/cmd", 4000000),
    number("MULTIPLETARGETS_RETARGET_RATE", "orders/cmd", 31),
    number("GLOBAL_SHIP_HEALTH_MODIFIER", "orders/cmd", 1),
    number("FIGHTER_BREAK_ANGLE_MIN", "orders/cmd", 25),
    number("FIGHTER_BREAK_ANGLE_MAX", "orders/cmd", 45),
    number("FIGHTER_BREAK_VERTICAL_ANGLE_MIN", "orders/cmd", 10),
    number("FIGHTER_BREAK_VERTICAL_ANGLE_MAX", "orders/cmd", 30),
    number("BombersUseBombingRun", "orders/cmd", 0),
    number("DISTMAXRATIO", "orders/cmd", 5),
    number("SHRINKMIN", "orders/cmd", 0.1),
    number("SHRINKMAX", "orders/cmd", 1),
    number("FLY_INTO_WORLD_PERCENT_DIST", "orders/cmd", 0.7),
    number("RESCONTROLLER_FOLLOW_BEHIND", "orders/cmd", 1.5),
    // "Formation.script"
    number("FORMATION_TRAVEL_SLOWEST_SHIP", "orders/formation", 1),
    number("DELTA_FORMATION_PADDING_SCALE", "orders/formation", 1.5),
    number("BROAD_FORMATION_PADDING_SCALE", "orders/formation", 1.5),
    number("DELTA3D_FORMATION_PADDING_SCALE", "orders/formation", 1.5),
    number("CLAW_FORMATION_PADDING_SCALE", "orders/formation", 1.5),
    number("CLAW_FORMATION_CURVATURE", "orders/formation", 1.1),
    number("WALL_FORMATION_PADDING_SCALE", "orders/formation", 2),
    number("WALL_FORMATION_PADDING", "orders/formation", 20),
    number("SPHERE_FORMATION_PADDING_SCALE", "orders/formation", 4),
    number("SPHERE_MINIMUM_RADIUS", "orders/formation", 500),
    number("SPHERE_MAXIMUM_RADIUS", "orders/formation", 3500),
    number("SPHERESIZE_IGNORE_NUMDECLINATIONS", "orders/formation", 600),
    number("STRIKECRAFT_PADDING_MODIFIER", "orders/formation", 1.2),
    number("FORMATION_TRAVELVEL_MAXSCALE", "orders/formation", 1),
    number("FORMATION_TRAVELVEL_MINSCALE", "orders/formation", 0.7),
    number("FORMATION_ERROR_BIG", "orders/formation", 10000),
    number("FORMATION_ERROR_NEGLIGIBLE", "orders/formation", 100),
    number("TARGETDRONE_FORMATION_SIZE", "orders/formation", 1000),
    // "Tweak.script"
    none("TM_TechListFont", "ingame/tm"),
    none("TM_Font", "ingame/tm"),
    text("DefaultScenario", "ui/cs", "Default"),
    none("useMission", "script/sp"),
    none("TW_DISTANCE_READOUT_FONT", "ingame/mv"),
    none("TW_CURSORTEXT_FONT", "ui/mouse"),
    text("cmShipListFontName", "ingame/cm", "OV_EuroseCond_11.kff"),
    text("svShipStatFontName", "ingame/sv", "OV_EuroseCond_11.kff"),
    text("lmShipListFontName", "ingame/lm", "OV_EuroseCond_11.kff"),
    text("rmTechListFontName", "ingame/rm", "OV_EuroseCond_11.kff"),
    text("rmTechInfoFontName", "ingame/rm", "Arial_12.kff"),
    text("ioShipListFontName", "ingame/io", "OV_EuroseCond_11.kff"),
    text("mgListOfGamesFontName", "net/mg", "Small_Fonts_8.kff"),
    text("mgChatWindowFontName", "net/mg", "Small_Fonts_8.kff"),
    text("mgUserNameFontName", "net/mg", "Small_Fonts_8.kff"),
    text("mgCurrentChannelFontName", "net/mg", "Small_Fonts_8.kff"),
    text("mgChannelListTitleFontName", "net/mg", "Small_Fonts_8.kff"),
    text("mgChannelListFontName", "net/mg", "Small_Fonts_8.kff"),
    text("mgGameListTitleFontName", "net/mg", "Small_Fonts_8.kff"),
    text("mgGameChatFontName", "net/mg", "Small_Fonts_8.kff"),
    text("mgGameUserNameFontName", "net/mg", "Small_Fonts_8.kff"),
    text("mgCurrentGameFontName", "net/mg", "Small_Fonts_8.kff"),
    text("mgOptionsFontName", "net/mg", "Small_Fonts_8.kff"),
    text("mgConnectingFontName", "net/mg", "Small_Fonts_8.kff"),
    text("mgMessageBoxFontName", "net/mg", "Small_Fonts_8.kff"),
    text("lgProtocalFontName", "net/lg", "EyeChartDisplayCapsSSK_bi11.kff"),
    none("poHeadingFontName", "script/qiv"),
    none("poTextFontName", "script/qiv"),
    none("TM_StandardTextColor", "ingame/tm"),
    none("TM_CantAffordTextColor", "ingame/tm"),
    none("TM_SelectionTextColor", "ingame/tm"),
    none("TM_SelectionRectColor", "ingame/tm"),
    none("R1BulletColor", "effects/etg"),
    none("R2BulletColor", "effects/etg"),
    none("TW_MOVE_PIZZA_COLOR", "ingame/mv"),
    none("TW_MOVE_ENEMY_COLOR", "ingame/mv"),
    none("TW_MOVE_HEADING_COLOR", "ingame/mv"),
    none("TW_MOVE_SPOKE_COLOR", "ingame/mv"),
    none("TW_MOVE_POINT_LINE_COLOR", "ingame/mv"),
    none("TW_MOVE_ORIGIN_COLOR", "ingame/mv"),
    none("TW_SELECT_BOX_COLOR", "ingame/mr"),
    none("TW_SHIP_LINE_COLOR", "ingame/mv"),
    none("TW_SHIP_LINE_CLOSEST_COLOR", "ingame/mv"),
    none("TW_DISTANCE_READOUT_COLOR", "ingame/mv"),
    none("TW_CURSORTEXT_COLOR", "ui/mouse"),
    none("TW_MOVETO_LINE_COLOR", "ingame/mr"),
    none("TW_MOVETO_PULSE_COLOR", "ingame/mr"),
    none("TW_ATTMOVETO_LINE_COLOR", "ingame/mr"),
    none("TW_ATTMOVETO_PULSE_COLOR", "ingame/mr"),
    none("TO_SPHERE_COLOR", "ingame/to"),
    none("TO_PULSE1_COLOR", "ingame/to"),
    none("TO_PULSE2_COLOR", "ingame/to"),
    none("TO_CROSS_COLOR1", "ingame/to"),
    none("TO_CROSS_COLOR2", "ingame/to"),
    number("FEC_ListItemTranslucent", "ui/uic", 0),
    number("FEC_ListItemTranslucentBorder", "ui/uic", 0),
    number("FEC_ListItemStandard", "ui/uic", 0),
    number("FEC_ListItemSelected", "ui/uic", 0),
    number("FEC_ListItemInactive", "ui/uic", 0),
    number("FEC_ListItemInvalid", "ui/uic", 0),
    number("FEC_Background", "ui/uic", 0),
    number("TB_SelectedColor", "ingame/tb", 0xFFFFFFFF),
    number("TB_HyperspaceColor", "ingame/tb", 0xFF20DC20),
    number("TB_CompleteColor", "ingame/tb", 0xFFC8A000),
    number("TB_IncompleteColor", "ingame/tb", 0xFF5A5A19),
    number("cmStandardTextColor", "ingame/cm", 0xFFAC6E00),
    number("cmClassHeadingTextColor", "ingame/cm", 0xFF00C8FF),
    number("cmSelectionTextColor", "ingame/cm", 0xFF69FFFF),
    number("cmBuildingTextColor", "ingame/cm", 0xFF00FF00),
    number("cmProgressShipColor", "ingame/cm", 0xFF376464),
    number("cmProgressTotalColor", "ingame/cm", 0xFF50B4B4),
    none("cmCapsExceededTextColor", "ingame/cm"),
    none("lmShipListTextColor", "ingame/lm"),
    none("lmShipSelectedTextColor", "ingame/lm"),
    number("lmUsedColor", "ingame/lm", 0xFF3232C8),
    number("lmAvailableColor", "ingame/lm", 0xFF32C832),
    none("rmSelectionTextColor", "ingame/rm"),
    none("rmResearchingTextColor", "ingame/rm"),
    none("rmCantResearchTextColor", "ingame/rm"),
    none("rmStandardTextColor", "ingame/rm"),
    none("rmClassHeadingTextColor", "ingame/rm"),
    none("rmProgressToGoColor", "ingame/rm"),
    none("rmProgressDoneColor0", "ingame/rm"),
    none("rmProgressDoneColor1", "ingame/rm"),
    none("rmLabActiveColor", "ingame/rm"),
    none("rmPulseColor", "ingame/rm"),
    none("rmNoResearchItemColor", "ingame/rm"),
    none("rmMarqueeOnColor", "ingame/rm"),
    none("rmMarqueeSemiOnColor", "ingame/rm"),
    none("rmMarqueeOffColor", "ingame/rm"),
    number("ioListTextColor", "ingame/io", 0xFFA06400),
    number("ioSelectedTextColor", "ingame/io", 0xFFFFFFFF),
    number("selShipResourceColor", "orders/sel", 0xFF174797),
    number("selShipDarkResourceColor", "orders/sel", 0xFF081B3A),
    number("selSelectingColor", "orders/sel", 0xFFC8C864),
    number("selShipHealthGreen", "orders/sel", 0xFF63E36B),
    number("selShipHealthYellow", "orders/sel", 0xFF1DD7D5),
    number("selShipHealthRed", "orders/sel", 0xFF1D1DD7),
    number("selShipHealthDarkGreen", "orders/sel", 0xFF429747),
    number("selShipHealthDarkYellow", "orders/sel", 0xFF138F8E),
    number("selShipHealthDarkRed", "orders/sel", 0xFF13138E),
    number("selShipHealthSolidGreen", "orders/sel", 0xFF429747),
    number("selShipHealthSolidYellow", "orders/sel", 0xFF138F8E),
    number("selShipHealthSolidRed", "orders/sel", 0xFF13138E),
    number("selFuelColorGreen", "orders/sel", 0xFFF93E2C),
    number("selFuelColorRed", "orders/sel", 0xFF1D1DD7),
    number("selFuelColorDarkGreen", "orders/sel", 0xFFA6291D),
    number("selFuelColorDarkRed", "orders/sel", 0xFF13138E),
    none("mgGameWhisperedColor", "net/mg"),
    none("mgGamePrivateChatColor", "net/mg"),
    none("mgGameNormalChatColor", "net/mg"),
    none("mgGameMessageChatColor", "net/mg"),
    none("mgWhisperedColor", "net/mg"),
    none("mgPrivateChatColor", "net/mg"),
    none("mgNormalChatColor", "net/mg"),
    none("mgMessageChatColor", "net/mg"),
    none("mgUserNameColor", "net/mg"),
    none("mgCurrentChannelColor", "net/mg"),
    none("mgChannelTitleColor", "net/mg"),
    none("mgChannelListNormalColor", "net/mg"),
    none("mgChannelListSelectedColor", "net/mg"),
    none("mgTitleFlashColor", "net/mg"),
    none("mgGameListTitleColor", "net/mg"),
    none("mgGameListNormalColor", "net/mg"),
    none("mgGameListSelectedColor", "net/mg"),
    none("mgGameListStartedColor", "net/mg"),
    none("mgGameListDiffVersionColor", "net/mg"),
    none("mgCurrentGameColor", "net/mg"),
    none("mgNumberOfHumansColor", "net/mg"),
    none("mgNumberOfComputersColor", "net/mg"),
    none("mgConnectingStatusColor", "net/mg"),
    none("mgMessageBoxColor", "net/mg"),
    none("lgProtocalFontColor", "net/lg"),
    number("alliescolor", "ingame/sm", 0xFF00FFFF),
    number("gcGamePrivateChatColor", "ingame/chat", 0xFF0000FF),
    number("gcGameWhisperedColor", "ingame/chat", 0xFF00FF00),
    number("gcGameNormalChatColor", "ingame/chat", 0xFFC8C8C8),
    none("TW_MOVE_ATTACK_POINT_LINE_COLOR_IN_RANGE", "ingame/mv"),
    none("TW_MOVE_ATTACK_POINT_LINE_COLOR_NOT_IN_RANGE", "ingame/mv"),
    none("TW_MOVE_ATTACK_PIE_COLOR", "ingame/mv"),
    none("TW_MOVE_ATTACK_SPOKE_COLOR", "ingame/mv"),
    number("versionColor", "core/mainmenu", 0xFFFFFFFF),
    none("TW_MOVE_HYPERSPACE_COLOUR", "ingame/mv"),
    none("TW_MOVE_POINT_HYPERSPACE_LINE_COLOR", "ingame/mv"),
    none("TW_MOVE_SPOKE_HYPERSPACE_COLOR", "ingame/mv"),
    none("TW_MOVE_HEADING_HYPERSPACE_COLOR", "ingame/mv"),
    none("TW_RU_READOUT_COLOR_BAD", "ingame/mv"),
    none("TW_RU_READOUT_COLOR_GOOD", "ingame/mv"),
    none("TW_OV_PING_COLOUR_IN", "orders/cmdhyperspace"),
    none("TW_OV_PING_COLOUR_OUT", "orders/cmdhyperspace"),
    none("TW_GRAVWELL_SPHERE_COLOUR", "ingame/to"),
    none("TW_CLOAKGENERATOR_SPHERE_COLOUR", "ingame/to"),
    none("TW_DFGF_SPHERE_COLOUR", "ingame/to"),
    none("TW_PROXIMITY_SPHERE_COLOUR", "ingame/to"),
    none("TW_PROXIMITY_SPHERE_COLOUR_FOUND", "ingame/to"),
    none("TW_PROXIMITY_RING_COLOUR", "ingame/to"),
    number("cmFloatRefundRatio", "ingame/cm", 1),
    number("RETALIATE_ZONE", "universe/shipstatics", 1000),
    number("BLAST_CONSTANT", "universe/univdamage", 100000),
    number("BLAST_RADIUS_MULTIPLE_DEFAULT", "universe/shipstatics", 1.5),
    number("BLAST_DAMAGE_MAX_PERCENT", "universe/univdamage", 0.5),
    number("BLAST_CONSTANT_SCUTTLE", "universe/univdamage", 150000),
    number("BLAST_RADIUS_SCUTTLE_BONUS", "universe/univdamage", 1.33),
    number("BLAST_DAMAGE_MAX_PERCENT_SCUTTLE", "universe/univdamage", 0.75),
    number("YAWEXPLOSIONROCKLO", "universe/univdamage", -100),
    number("YAWEXPLOSIONROCKHI", "universe/univdamage", 100),
    number("PITCHEXPLOSIONROCKLO", "universe/univdamage", -100),
    number("PITCHEXPLOSIONROCKHI", "universe/univdamage", 100),
    number("ROLLEXPLOSIONROCKLO", "universe/univdamage", -100),
    number("ROLLEXPLOSIONROCKHI", "universe/univdamage", 100),
    number("YAWROCKLO", "universe/univdamage", -100),
    number("YAWROCKHI", "universe/univdamage", 100),
    number("PITCHROCKLO", "universe/univdamage", -100),
    number("PITCHROCKHI", "universe/univdamage", 100),
    number("ROLLROCKLO", "universe/univdamage", -100),
    number("ROLLROCKHI", "universe/univdamage", 100),
    number("YAWCAREENLO", "universe/univdamage", -100),
    number("YAWCAREENHI", "universe/univdamage", 100),
    number("PITCHCAREENLO", "universe/univdamage", -100),
    number("PITCHCAREENHI", "universe/univdamage", 100),
    number("ROLLCAREENLO", "universe/univdamage", -100),
    number("ROLLCAREENHI", "universe/univdamage", 100),
    number("YAWCRAZYLO", "universe/univdamage", -10),
    number("YAWCRAZYHI", "universe/univdamage", 10),
    number("PITCHCRAZYLO", "universe/univdamage", -10),
    number("PITCHCRAZYHI", "universe/univdamage", 10),
    number("ROLLCRAZYLO", "universe/univdamage", -10),
    number("ROLLCRAZYHI", "universe/univdamage", 10),
    number("RENDER_VIEWABLE_FADE", "render/rnd", 3500),
    number("RENDER_MAXVIEWABLE_FADE", "render/rnd", 4500),
    number("BG_RADIUS", "render/btg", 20000),
    number("RENDER_FADE_MOTHERSHIP", "render/rnd", 1.0e8),
    number("RENDER_FADE_HEAVYCRUISER", "render/rnd", 1.0e8),
    number("RENDER_FADE_CARRIER", "render/rnd", 1.0e8),
    number("RENDER_FADE_DESTROYER", "render/rnd", 1.0e8),
    number("RENDER_FADE_FRIGATE", "render/rnd", 1.0e8),
    number("RENDER_FADE_CORVETTE", "render/rnd", 1.0e8),
    number("RENDER_FADE_FIGHTER", "render/rnd", 1.0e8),
    number("RENDER_FADE_RESOURCE", "render/rnd", 1.0e8),
    number("RENDER_FADE_NONCOMBAT", "render/rnd", 1.0e8),
    number("VERYBIGSHIP_SIZE", "universe/univnew", 1500),
    none("OUT_OF_FUEL_FRICTION", "universe/phys"),
    number("SHIP_CRAZY_FRICTION", "universe/phys", 0.95),
    number("DONT_DRIFT_FRICTION", "universe/phys", 0.99),
    number("CONSIDERED_STILL_LO", "universe/phys", -5),
    number("CONSIDERED_STILL_HI", "universe/phys", 5),
    number("pieMaxMoveHorizontal", "ingame/mv", 15000),
    number("pieMaxMoveVertical", "ingame/mv", 15000),
    none("pieCircleSizeMax", "ingame/mv"),
    none("pieCircleSizeMin", "ingame/mv"),
    number("TW_CURSORTEXT_DELAY_TIME", "ui/mouse", 1),
    number("TW_MOVETO_CIRCLE_RADIUS", "ingame/mr", 1.2),
    number("TW_MOVETO_PULSE_SPEED_SCALE", "ingame/mr", 2),
    number("TW_MOVETO_ENDCIRCLE_RADIUS", "ingame/mr", 160),
    none("TO_PULSE1_SPEED", "ingame/to"),
    none("TO_PULSE2_SPEED", "ingame/to"),
    none("TO_DELAY_PULSE1", "ingame/to"),
    none("TO_DELAY_PULSE2", "ingame/to"),
    none("TO_CROSS_HALF_SIZE", "ingame/to"),
    none("TO_PULSE1_SIZE", "ingame/to"),
    none("TO_PULSE2_SIZE", "ingame/to"),
    number("FLASH_TIMER", "render/rnd", 0.3),
    number("COLLDAMAGE_VELOCITY_TANGENT_SCALE", "universe/univdamage", 1000),
    number("COLLDAMAGE_DEFAULTMIN_FRACTION", "universe/shipstatics", 0.2),
    number("COLLDAMAGE_DEFAULTMAX_FRACTION", "universe/shipstatics", 1),
    number("PLAYERLOSE_SHIPDEATHTIMEMIN", "universe/univelim", 5),
    number("PLAYERLOSE_SHIPDEATHTIMEMAX", "universe/univelim", 10),
    number("WAIT_TIME_TO_QUIT", "universe/univelim", 10),
    number("WAIT_TIME_TO_WIN", "universe/univelim", 5),
    none("univBobDensityLow", "universe/bob"),
    none("univBobDensityHigh", "universe/bob"),
    none("univBobStartSphereSize", "universe/bob"),
    none("univBobRadiusCombineMargin", "universe/bob"),
    none("univBobSmallestRadius", "universe/bob"),
    number("FACEOFF_DISTANCE", "ai/stat", 5000),
    number("STATFIGHT_TIMEOUT_TIME", "ai/stat", 1000),
    none("GUNTUNE_SPEED", "universe/gun"),
    none("selMinSelectionRadius", "orders/sel"),
    number("selDepthSelectMultiplier", "orders/sel", 3.5),
    none("TW_NOONE_SEE_TIME", "universe/univpass"),
    none("TW_FIRST_SEE_TIME", "universe/univpass"),
    none("TW_SECOND_SEE_TIME", "universe/univpass"),
    none("horseRaceRenderTime", "ui/hr"),
    number("tweakMinDistBeforeTargetLoss", "universe/aishipmissile", 0),
    number("tweakRandomNess[Evasive]", "universe/aishipmissile", 0),
    number("tweakRandomNess[Neutral]", "universe/aishipmissile", 0),
    number("tweakRandomNess[Aggressive]", "universe/aishipmissile", 0),
    number("tweakBoostIfDodging", "universe/aishipmissile", 0),
    number("tweakBoostIfFlightMan", "universe/aishipmissile", 0),
    number("GC_SCROLL_TIME", "ingame/chat", 2.5),
    number("attrVELOCITY_TOWARDS", "universe/level", 200),
    none("attrVELOCITY_TOWARDS_DEVIATION", "universe/level"),
    number("attrKillerCollDamage", "universe/univdamage", 5000),
    number("attrHEADSHOTVELOCITY_TOWARDS", "universe/level", 400),
    none("attrHEADSHOTVELOCITY_TOWARDS_DEVIATION", "universe/level"),
    number("attrHEADSHOTKillerCollDamage", "universe/univdamage", 10000),
    number("attrRING_WIDTH_SCALE", "universe/level", 0.5),
    none("capitalSideModifiers[TRANS_UP]", "universe/shipstatics"),
    none("capitalSideModifiers[TRANS_DOWN]", "universe/shipstatics"),
    none("capitalSideModifiers[TRANS_RIGHT]", "universe/shipstatics"),
    none("capitalSideModifiers[TRANS_LEFT]", "universe/shipstatics"),
    none("capitalSideModifiers[TRANS_FORWARD]", "universe/shipstatics"),
    none("capitalSideModifiers[TRANS_BACK]", "universe/shipstatics"),
    number("friendlyFireModifier", "universe/univdamage", 0.5),
    none("TW_RETIRE_MONEYBACK_RATIO", "orders/dock"),
    number("mrNumberDoublePressTime", "ingame/mr", 0.5),
    number("mrFastMoveShipClickTime", "ingame/mr", 0.5),
    number("TW_ScuttleReconfirmTime", "ingame/mr", 3),
    none("TW_Bounty_ResourcesCollected", "net/bounty"),
    none("TW_Bounty_ResourcesInPossesion", "net/bounty"),
    none("TW_Bounty_CurrentShipWorth", "net/bounty"),
    none("TW_Bounty_AllyStrength", "net/bounty"),
    none("TW_Bounty_ResourcesKilled", "net/bounty"),
    none("TW_HARVESTER_DAMAGE_PER_SECOND", "orders/harvest"),
    none("capShipLieFlatInGeneralDistanceTolerance[CLASS_Mothership]", "shiptypes/attack"),
    none("capShipLieFlatInGeneralDistanceTolerance[CLASS_HeavyCruiser]", "shiptypes/attack"),
    none("capShipLieFlatInGeneralDistanceTolerance[CLASS_Carrier]", "shiptypes/attack"),
    none("capShipLieFlatInGeneralDistanceTolerance[CLASS_Destroyer]", "shiptypes/attack"),
    none("capShipLieFlatInGeneralDistanceTolerance[CLASS_Frigate]", "shiptypes/attack"),
    none("capShipLieFlatInGeneralDistanceTolerance[CLASS_Corvette]", "shiptypes/attack"),
    none("capShipLieFlatInGeneralDistanceTolerance[CLASS_Fighter]", "shiptypes/attack"),
    none("capShipLieFlatInGeneralDistanceTolerance[CLASS_Resource]", "shiptypes/attack"),
    none("capShipLieFlatInGeneralDistanceTolerance[CLASS_NonCombat]", "shiptypes/attack"),
    none("TW_HOLDING_PATTERN_PATHTIME", "orders/cmdexec"),
    none("TW_HOLDING_PATTERN_PATH_DISTANCE", "orders/cmdexec"),
    none("TW_HOLDING_PATTERN_NUM_TURNS", "orders/cmdexec"),
    none("TW_HOLDING_PATTERN_PATH_MAX_SPEED", "orders/cmdexec"),
    number("MINING_BASE_ROTATION_SPEED", "universe/level", 0.1),
    number("MINING_BASE_VERTICAL_DIST_HACK", "universe/statics", 3400),
    none("TW_HOLDING_PATTERN_HEADING_COEFFICIENT", "orders/cmdexec"),
    none("TW_HOLDING_PATTERN_RIGHT_COEFFICIENT", "orders/cmdexec"),
    none("selShipHealthGreenFactor", "orders/sel"),
    none("selShipHealthYellowFactor", "orders/sel"),
    number("COLLISION_CLEAR_TIME", "universe/univdamage", 5),
    number("COLLISION_REPULSE_FACTOR", "universe/univdamage", 500),
    none("SCAFFOLD_SCARRED_ROTX", "render/shipanim"),
    none("SCAFFOLD_SCARRED_ROTY", "render/shipanim"),
    none("SCAFFOLD_SCARRED_ROTZ", "render/shipanim"),
    none("SCAFFOLDFINGERA_SCARRED_ROTX", "render/shipanim"),
    none("SCAFFOLDFINGERA_SCARRED_ROTY", "render/shipanim"),
    none("SCAFFOLDFINGERA_SCARRED_ROTZ", "render/shipanim"),
    none("SCAFFOLDFINGERB_SCARRED_ROTX", "render/shipanim"),
    none("SCAFFOLDFINGERB_SCARRED_ROTY", "render/shipanim"),
    none("SCAFFOLDFINGERB_SCARRED_ROTZ", "render/shipanim"),
    none("SALVAGE_MIN_RETROFIT_TIME", "shiptypes/salcap"),
    none("SALVAGE_MAX_RETROFIT_TIME", "shiptypes/salcap"),
    none("TW_R1_MOTHERSHIP_DOOR_OFFSET_MODIFIER", "orders/dock"),
    none("TW_SCUTTLE_CONFIRM_TIME", "ingame/mr"),
    none("TW_MULTIPLAYER_HYPERSPACE_WAIT_IN_ETHER_TIME", "orders/cmdhyperspace"),
    none("TW_PING_MAX_DISPERSAL", "orders/cmdhyperspace"),
    none("TW_OV_PING_RATE_IN", "orders/cmdhyperspace"),
    none("TW_OV_PING_MIN_SIZE_IN", "orders/cmdhyperspace"),
    none("TW_OV_PING_MAX_SIZE_IN", "orders/cmdhyperspace"),
    none("TW_OV_PING_RATE_OUT", "orders/cmdhyperspace"),
    none("TW_OV_PING_MIN_SIZE_OUT", "orders/cmdhyperspace"),
    none("TW_OV_PING_MAX_SIZE_OUT", "orders/cmdhyperspace"),
    none("TW_HYPERSPACE_TELEGRAPH_WAIT_TIME", "script/sp"),
    none("TW_SV_MAN_VERY_LOW", "ingame/sv"),
    none("TW_SV_MAN_LOW", "ingame/sv"),
    none("TW_SV_MAN_MEDIUM", "ingame/sv"),
    none("TW_SV_MAN_HIGH", "ingame/sv"),
    none("TW_R1_DOOR_DOCK_TOLERANCE", "orders/dock"),
    none("SLOW_INTERNETPRINTTIME", "net/lag"),
    none("TW_GLOBAL_PASSIVE_ATTACK_CANCEL_MODIFIER", "orders/cmdentry"),
    none("twHyperedIntoDamage", "universe/univdamage"),
    none("twHyperingInDamage", "universe/univdamage"),
    none("TW_BURST_ATTACK_FORCE_MODIFIER", "universe/univdamage"),
    none("burstRadius", "orders/tactics"),
    number("REGROW_RATE_MODIFIER[0]", "universe/level", 0.25),
    number("REGROW_RATE_MODIFIER[1]", "universe/level", 0.5),
    number("REGROW_RATE_MODIFIER[2]", "universe/level", 0.75),
    number("REGROW_RATE_MODIFIER[3]", "universe/level", 1),
    number("REGROW_RATE_MODIFIER[4]", "universe/level", 1.25),
    number("REGROW_RATE_MODIFIER[5]", "universe/level", 1.5),
    number("REGROW_RATE_MODIFIER[6]", "universe/level", 1.75),
    number("REGROW_RATE_MODIFIER[7]", "universe/level", 2),
    number("armourPiercingModifier", "universe/univdamage", 1.5),
    number("shipsRetaliate", "universe/univpass", 1),
    number("singleMachineNumPlayers", "core/maingame", 2),
    none("TW_MESSAGE_DELAY_TIME", "net/netcmd"),
    number("AUTOSTABILIZE_FRAME_KICK_IN", "universe/univpass", 8),
    number("tpGameCreated.aiplayerDifficultyLevel", "net/netglue", 50),
    number("tpGameCreated.aiplayerBigotry", "net/netglue", 50),
    number("RENDER_VIEWABLE_DISTANCE_SQR", "universe/univdraw", 1.0e8),
    number("RENDER_MAXVIEWABLE_DISTANCE_SQR", "universe/univdraw", 4.0e8),
    number("RENDER_LIMIT_MOTHERSHIP", "universe/univdraw", 4.0e8),
    number("RENDER_LIMIT_HEAVYCRUISER", "universe/univdraw", 1.0e8),
    number("RENDER_LIMIT_CARRIER", "universe/univdraw", 1.0e8),
    number("RENDER_LIMIT_DESTROYER", "universe/univdraw", 1.0e8),
    number("RENDER_LIMIT_FRIGATE", "universe/univdraw", 1.0e8),
    number("RENDER_LIMIT_CORVETTE", "universe/univdraw", 1.0e8),
    number("RENDER_LIMIT_FIGHTER", "universe/univdraw", 1.0e8),
    number("RENDER_LIMIT_RESOURCE", "universe/univdraw", 1.0e8),
    number("RENDER_LIMIT_NONCOMBAT", "universe/univdraw", 1.0e8),
    none("capShipLieFlatInGeneralSpeedSqrTolerance[CLASS_Mothership]", "shiptypes/attack"),
    none("capShipLieFlatInGeneralSpeedSqrTolerance[CLASS_HeavyCruiser]", "shiptypes/attack"),
    none("capShipLieFlatInGeneralSpeedSqrTolerance[CLASS_Carrier]", "shiptypes/attack"),
    none("capShipLieFlatInGeneralSpeedSqrTolerance[CLASS_Destroyer]", "shiptypes/attack"),
    none("capShipLieFlatInGeneralSpeedSqrTolerance[CLASS_Frigate]", "shiptypes/attack"),
    none("capShipLieFlatInGeneralSpeedSqrTolerance[CLASS_Corvette]", "shiptypes/attack"),
    none("capShipLieFlatInGeneralSpeedSqrTolerance[CLASS_Fighter]", "shiptypes/attack"),
    none("capShipLieFlatInGeneralSpeedSqrTolerance[CLASS_Resource]", "shiptypes/attack"),
    none("capShipLieFlatInGeneralSpeedSqrTolerance[CLASS_NonCombat]", "shiptypes/attack"),
    number("GLANCE_COLLISION_VEL_RATIO", "universe/univdamage", 4),
    none("TW_CURSORTEXT_X", "ui/mouse"),
    number("TW_CURSORTEXT_Y", "ui/mouse", 430),
    number("MIN_SHIPS_TO_FIGHT", "ai/stat", 5),
    none("ferSelectedDotMarginX", "ui/ferdeco"),
    none("ferSelectedDotMarginY", "ui/ferdeco"),
    none("feMenuScreenMarginX", "ui/femenu"),
    none("feMenuScreenMarginY", "ui/femenu"),
    none("feMenuOverlapMarginX", "ui/femenu"),
    none("feMenuOverlapMarginY", "ui/femenu"),
    number("cmSelectTopAdjust", "ingame/cm", 0),
    number("cmSelectBottomAdjust", "ingame/cm", 0),
    number("cmSelectLeftAdjust", "ingame/cm", 0),
    number("cmSelectRightAdjust", "ingame/cm", 0),
    number("TO_PLAYERLIST_Y", "ingame/to", 480),
    number("TO_PLAYERLIST_X", "ingame/to", 10),
    number("resourceStartSmall", "core/maingame", 400),
    number("resourceStartMedium", "core/maingame", 1000),
    number("resourceStartLarge", "core/maingame", 3000),
    number("maxlines", "ingame/chat", 3),
    number("tweakCheckMissileTargetLossRate", "universe/aishipmissile", 0),
    number("tweakNumTimesCheck", "universe/aishipmissile", 0),
    number("TW_ProximitySensorSearchRate", "shiptypes/proximitysensor", 31),
    number("mrFastMoveShipClickX", "ingame/mr", 5),
    number("mrFastMoveShipClickY", "ingame/mr", 5),
    none("TW_BountySizes[0]", "net/bounty"),
    none("TW_BountySizes[1]", "net/bounty"),
    none("TW_BountySizes[2]", "net/bounty"),
    number("TUTORIAL_QIV_UPDATE_MASK", "script/qiv", 1),
    number("TUTORIAL_QIV_UPDATE_FRAME", "script/qiv", 0),
    number("SP_QIV_UPDATE_FRAME", "script/qiv", 0),
    number("MINE_DO_SEARCH_MASK", "universe/aishipmissile", 15),
    number("CHECKBOGEY_FRAME", "orders/attack", 1),
    number("SPHERE_CHECK_TARGET_MASK", "orders/attack", 31),
    number("SPHERE_CHECK_TARGET_FRAME", "orders/attack", 21),
    number("CHECK_ATTACKMOVE_TO_MOVE_RATE", "orders/cmdexec", 31),
    number("CHECK_ATTACKMOVE_TO_MOVE_FRAME", "orders/cmdexec", 22),
    number("FORMATION_ERROR_CALCULATE_RATE", "orders/formation", 7),
    number("FORMATION_ERROR_CALCULATE_FRAME", "orders/formation", 2),
    number("EnemyNearByCheckRate", "orders/tactics", 15),
    number("EnemyNearByCheckFrame", "orders/tactics", 14),
    number("RetreatCheckRate", "orders/tactics", 31),
    number("RetreatCheckFrame", "orders/tactics", 26),
    number("ATTACKMEMORY_CLEANUP_RATE", "orders/tactics", 255),
    number("ATTACKMEMORY_CLEANUP_FRAME", "orders/tactics", 254),
    number("TW_ProximitySensorSearchFrame", "shiptypes/proximitysensor", 27),
    number("CHECK_PASSIVE_ATTACK_RATE", "universe/univpass", 15),
    number("CHECK_PASSIVE_ATTACK_WHILEMOVING_RATE", "universe/univpass", 31),
    number("CHECK_SHIP_OUTOFWORLD_RATE", "universe/univpass", 127),
    number("Asteroid0sCanMove", "universe/univpass", 0),
    number("REFRESH_RENDERLIST_RATE", "universe/univtick", 7),
    number("REFRESH_RENDERLIST_FRAME", "universe/univtick", 1),
    number("REFRESH_MINORRENDERLIST_RATE", "universe/univtick", 7),
    number("REFRESH_MINORRENDERLIST_FRAME", "universe/univtick", 3),
    number("REFRESH_COLLBLOB_RATE", "universe/univtick", 7),
    number("REFRESH_COLLBLOB_FRAME", "universe/univtick", 6),
    number("REFRESH_COLLBLOB_BATTLEPING_FRAME", "universe/univtick", 4),
    number("REFRESH_RESEARCH_RATE", "universe/univtick", 15),
    number("REFRESH_RESEARCH_FRAME", "universe/univtick", 13),
    number("CHECK_BOUNTIES_RATE", "universe/univtick", 127),
    number("CHECK_BOUNTIES_FRAME", "universe/univtick", 101),
    number("CLOAKGENERATOR_CLOAKCHECK_RATE", "shiptypes/cloakgenerator", 15),
    none("univBobOverlapFactor", "universe/bob"),
    none("univBobBiggestRadius", "universe/bob"),
    number("MAX_MOVE_DISTANCE", "ingame/mr", 0x0BAEB900),
    number("MAX_HARVEST_DISTANCE", "ingame/mr", 0x0BAEB900),
    none("TW_FIRST_SEE_PERCENTAGE", "universe/univpass"),
    none("TW_SECOND_SEE_PERCENTAGE", "universe/univpass"),
    none("lagSlowCompX", "net/lag"),
    none("lagSlowCompY", "net/lag"),
    none("lagSlowIntX", "net/lag"),
    none("lagSlowIntY", "net/lag"),
    none("horseTotalNumBars", "ui/hr"),
    number("tpGameCreated.flag", "net/netglue", 0x562A),
    none("hyperspace", "orders/cmdhyperspace"),
    none("selFontName0", "orders/sel"),
    none("selFontName1", "orders/sel"),
    none("selFontName2", "orders/sel"),
    none("selFontName3", "orders/sel"),
    // "Dock.script"
    number("LATCH_TOLERANCE", "orders/dock", 25),
    number("CONEORIGIN_MINFLYSPEED", "orders/dock", -40),
    number("CONEORIGIN_TOLERANCE", "orders/dock", 50),
    number("DRONE_CONEORIGIN_MINFLYSPEED", "orders/dock", -40),
    number("DRONE_CONEORIGIN_TOLERANCE", "orders/dock", 25),
    number("BACKOUT_MINFLYSPEED", "orders/dock", -80),
    number("BACKOUT_TOLERANCE", "orders/dock", 50),
    number("FLYOUTCONE_MINFLYSPEED", "orders/dock", -120),
    number("FLYOUTCONE_TOLERANCE", "orders/dock", 65),
    number("CONEINSIDE_MINFLYSPEED", "orders/dock", -80),
    number("CONEINSIDE_TOLERANCE", "orders/dock", 50),
    number("BACKTODESTINATION_MINFLYSPEED", "orders/dock", -40),
    number("BACKTODESTINATION_TOLERANCE", "orders/dock", 50),
    number("BUSY_ADD_TO_DISTANCE", "orders/dock", 2000),
    number("BUSY_ADD_TO_DISTANCE_DEPOSITRU", "orders/dock", 5000),
    number("R1RESCONTROLLER_FIGHTERLATCHDIST", "orders/dock", 0),
    number("R1RESCONTROLLER_CORVETTELATCHDIST", "orders/dock", 0),
    number("R1RESCONTROLLER_RESOURCERLATCHDIST", "orders/dock", 0),
    number("R1RESCONTROLLER_LATCHMINTIME", "orders/dock", 1),
    number("R2RESCONTROLLER_FIGHTERLATCHDIST", "orders/dock", 0),
    number("R2RESCONTROLLER_CORVETTELATCHDIST", "orders/dock", 0),
    number("R2RESCONTROLLER_RESOURCERLATCHDIST", "orders/dock", 0),
    number("R2RESCONTROLLER_LATCHMINTIME", "orders/dock", 1),
    number("R1ASF_FIGHTERLATCHDIST", "orders/dock", 0),
    number("R1ASF_CORVETTELATCHDIST", "orders/dock", 0),
    number("R1ASF_LATCHMINTIME", "orders/dock", 1),
    number("R2ASF_FIGHTERLATCHDIST", "orders/dock", 0),
    number("R2ASF_CORVETTELATCHDIST", "orders/dock", 0),
    number("R2ASF_LATCHMINTIME", "orders/dock", 1),
    number("R1REPCORV_FIGHTERLATCHDIST", "orders/dock", 150),
    number("R1REPCORV_CORVETTELATCHDIST", "orders/dock", 300),
    number("R1REPCORV_LATCHMINTIME", "orders/dock", 3),
    number("R2REPCORV_FIGHTERLATCHDIST", "orders/dock", 150),
    number("R2REPCORV_CORVETTELATCHDIST", "orders/dock", 300),
    number("R2REPCORV_LATCHMINTIME", "orders/dock", 3),
    number("R1CARRIER_LATCHMINTIME", "orders/dock", 1),
    number("R1CARRIER_REFUELREPAIRMINTIME", "orders/dock", 1),
    number("R2CARRIER_LATCHMINTIME", "orders/dock", 1),
    number("R2CARRIER_REFUELREPAIRMINTIME", "orders/dock", 1),
    number("R1MOTHERSHIP_LATCHMINTIME", "orders/dock", 1),
    number("R1MOTHERSHIP_REFUELREPAIRMINTIME", "orders/dock", 1),
    number("R2MOTHERSHIP_REFUELREPAIRMINTIME", "orders/dock", 1),
    number("R1RESCOL_FIGHTERLATCHDIST", "orders/dock", 150),
    number("R1RESCOL_LATCHDIST", "orders/dock", 300),
    number("R1RESCOL_LATCHMINTIME", "orders/dock", 3),
    number("R2RESCOL_FIGHTERLATCHDIST", "orders/dock", 150),
    number("R2RESCOL_LATCHDIST", "orders/dock", 300),
    number("R2RESCOL_LATCHMINTIME", "orders/dock", 3),
    number("JUNKYARDHQ_LATCHDIST", "orders/dock", 300),
    number("JUNKYARDHQ_LATCHMINTIME", "orders/dock", 3),
    number("JUNKYARDHQ_MUSTBENEAR_TO_DOCK", "orders/dock", 12000),
    number("DRONE_LAUNCH_VELOCITY", "orders/dock", 300),
    number("CARRIERMOTHERDOCK_DELAY_FLYINSIDE", "orders/dock", 10),
    number("CARRIERMOTHERDOCK_DELAY_FLYINSIDE_CORVETTE", "orders/dock", 15),
    number("SHIP_NEED_REFUEL_PERCENT", "orders/dock", 0.7),
    number("SHIP_NEED_REPAIR_PERCENT", "orders/dock", 0.7),
    // "Resource.script"
    number("COLLECTRESOURCE_DIST", "orders/harvest", 400),
    number("MAX_RESOURCE_VELOCITY_TO_CHASE", "orders/harvest", 50),
    number("MAX_RESOURCE_VELOCITY_TO_CHASE_LEVEL6", "orders/harvest", 50),
    number("ASTEROID_MAXHARVEST_RANGE", "orders/harvest", 600),
    number("CIRCLE_HARVEST_ASTEROIDS_BIGGEREQUAL_THAN", "orders/harvest", 2),
    number("CIRCLE_RIGHT_VELOCITY", "orders/harvest", 20),
    number("CIRCLE_RIGHT_THRUST", "orders/harvest", 0.1),
    number("DUSTCLOUD_RU_DAMAGE_RATIO", "orders/harvest", 0),
    number("ASTEROIDBREAK_LO_VELOCITY", "orders/harvest", -200),
    number("ASTEROIDBREAK_HI_VELOCITY", "orders/harvest", 200),
    number("ASTEROIDBREAK_LO_ROTATE", "orders/harvest", -1),
    number("ASTEROIDBREAK_HI_ROTATE", "orders/harvest", 1),
    number("ASTEROIDBREAK_RADIUS_SCALE", "orders/harvest", 0.7),
    number("ASTEROID_ROTATE_PROB", "orders/harvest", 150),
    number("COLLECTRESOURCE_ZONE", "orders/harvest", 2000),
    number("CHECK_HARV_OUTOFWORLD_RESOURCE_RATE", "orders/harvest", 127),
    number("ASTEROID_RU_DAMAGE_RATIO[Asteroid0]", "orders/harvest", 0.5),
    number("ASTEROID_RU_DAMAGE_RATIO[Asteroid1]", "orders/harvest", 0.5),
    number("ASTEROID_RU_DAMAGE_RATIO[Asteroid2]", "orders/harvest", 0.5),
    number("ASTEROID_RU_DAMAGE_RATIO[Asteroid3]", "orders/harvest", 0.5),
    number("ASTEROID_RU_DAMAGE_RATIO[Asteroid4]", "orders/harvest", 0.5),
    number("ASTEROID_HARVEST_RANGE", "universe/shipstatics", 400),
    // "Flightman.script"
    number("FLIPTURN_MAXROTSPEEDFLIP", "orders/flightman", 1),
    number("FLIPTURN_PAUSEAFTERFLIPTIME", "orders/flightman", 1),
    number("FLIPTURN_FLIPACCELMODIFIER", "orders/flightman", 0.25),
    number("FLIPTURN_AFTERFLIPTHRUSTMOD", "orders/flightman", 1),
    number("FLIPTURN_ROLLTHRUSTMOD", "orders/flightman", 0.5),
    number("FLIPTURN_ROLLACCELMODIFIER", "orders/flightman", 0.5),
    number("FLIPTURN_MAXROLLSPEED", "orders/flightman", 1),
    number("IMMELMAN_THRUSTMOD", "orders/flightman", 1),
    number("IMMELMAN_ACCELMODIFIERFLIP", "orders/flightman", 0.25),
    number("IMMELMAN_MAXROTSPEEDFLIP", "orders/flightman", 1),
    number("IMMELMAN_ROLLACCELMODIFIER", "orders/flightman", 0.25),
    number("IMMELMAN_MAXROLLSPEED", "orders/flightman", 1),
    number("IMMELMAN_ROLLTHRUSTMOD", "orders/flightman", 0.5),
    number("SPLIT_S_THRUSTMOD", "orders/flightman", 1),
    number("SPLIT_S_ACCELMODIFIERFLIP", "orders/flightman", 0.25),
    number("SPLIT_S_MAXROTSPEEDPITCH", "orders/flightman", 1),
    number("SPLIT_S_ACCELMODIFIERROLL", "orders/flightman", 0.25),
    number("SPLIT_S_MAXROTSPEEDROLL", "orders/flightman", 1),
    number("HARDBANK_THRUSTMOD", "orders/flightman", 1),
    number("HARDBANK_ACCELMODIFIERFLIP", "orders/flightman", 0.25),
    number("HARDBANK_MAXROTSPEEDPITCH", "orders/flightman", 1),
    number("HARDBANK_ACCELMODIFIERROLL", "orders/flightman", 0.25),
    number("HARDBANK_MAXROTSPEEDROLL", "orders/flightman", 1),
    number("SOFTBANK_THRUSTMOD", "orders/flightman", 1),
    number("SOFTBANK_ACCELMODIFIERFLIP", "orders/flightman", 0.25),
    number("SOFTBANK_MAXROTSPEEDPITCH", "orders/flightman", 1),
    number("SOFTBANK_ACCELMODIFIERROLL", "orders/flightman", 0.25),
    number("SOFTBANK_MAXROTSPEEDROLL", "orders/flightman", 1),
    number("VREVERSE_ACCELMODIFIERYAW", "orders/flightman", 0.25),
    number("VREVERSE_MAXROTSPEEDYAW", "orders/flightman", 1),
    number("VREVERSE_THRUSTMOD", "orders/flightman", 1),
    number("VREVERSE_ACCELMODIFIERPITCH", "orders/flightman", 0.25),
    number("VREVERSE_MAXROTSPEEDPITCH", "orders/flightman", 1),
    number("BARREL_ROLL_ACCELMODIFIERROLL", "orders/flightman", 0.25),
    number("BARREL_ROLL_MAXROTSPEEDROLL", "orders/flightman", 1),
    number("WHIPSTRAFE_ESCAPEDIST_Z", "orders/flightman", 500),
    number("WHIPSTRAFE_BULLETRANGEOPTIMUM", "orders/flightman", 0.3),
    number("WHIPSTRAFE_MAXANGCOMPAREFACTOR", "orders/flightman", 0.25),
    number("WHIPSTRAFE_FLYBYOVERSHOOT", "orders/flightman", 1.3),
    number("WHIPSTRAFE_MINVELOCITY", "orders/flightman", -200),
    number("WHIPSTRAFE_REACHDESTINATIONRANGE", "orders/flightman", 110),
    number("WHIPSTRAFE_FACEDOWNUP_ACCURACY", "orders/flightman", 0.98),
    number("WHIPSTRAFE_WHIPTHRUSTMOD", "orders/flightman", 1),
    number("WHIPSTRAFE_WHIPTIME", "orders/flightman", 3),
    number("ROLLAWAY_THRUSTMOD", "orders/flightman", 1),
    number("ROLLAWAY_ACCELMODIFIERROLL", "orders/flightman", 1),
    number("ROLLAWAY_MAXROTSPEEDROLL", "orders/flightman", 1),
    number("ROLLAWAY_THRUSTDOWNTIME", "orders/flightman", 0.5),
    number("SPLITSEVASIVE_ACCELMODIFIERPITCH", "orders/flightman", 0.5),
    number("SPLITSEVASIVE_MAXROTSPEEDPITCH", "orders/flightman", 1),
    number("SPLITSEVASIVE_THRUSTMOD", "orders/flightman", 1),
    number("SPLITSEVASIVE_ACCELMODIFIERROLL", "orders/flightman", 0.5),
    number("SPLITSEVASIVE_MAXROTSPEEDROLL", "orders/flightman", 1),
    number("LOYOYO_THRUSTMOD0", "orders/flightman", 0.5),
    number("LOYOYO_THRUSTMOD1", "orders/flightman", 0.5),
    number("LOYOYO_THRUSTMOD2", "orders/flightman", 0.5),
    number("LOYOYO_THRUSTMOD3", "orders/flightman", 1),
    number("LOYOYO_THRUSTMOD4", "orders/flightman", 0.5),
    number("LOYOYO_ACCELMODIFIERPITCH", "orders/flightman", 0.5),
    number("LOYOYO_MAXROTSPEEDPITCH", "orders/flightman", 1),
    number("LOYOYO_GOUP_TIME", "orders/flightman", 2),
    number("LOYOYO_GODOWN_TIME", "orders/flightman", 0.5),
    number("HIYOYO_THRUSTMOD0", "orders/flightman", 0.5),
    number("HIYOYO_THRUSTMOD1", "orders/flightman", 0.5),
    number("HIYOYO_THRUSTMOD2", "orders/flightman", 0.5),
    number("HIYOYO_THRUSTMOD3", "orders/flightman", 1),
    number("HIYOYO_THRUSTMOD4", "orders/flightman", 0.5),
    number("HIYOYO_ACCELMODIFIERPITCH", "orders/flightman", 0.5),
    number("HIYOYO_MAXROTSPEEDPITCH", "orders/flightman", 1),
    number("HIYOYO_GOUP_TIME", "orders/flightman", 0.5),
    number("HIYOYO_GODOWN_TIME", "orders/flightman", 2),
    number("SIDESTEP_THRUSTMOD", "orders/flightman", 1),
    number("SIDESTEP_THRUSTMODTURN", "orders/flightman", 0.2),
    number("SIDESTEP_ACCELMODIFIERYAW", "orders/flightman", 0.5),
    number("SIDESTEP_MAXROTSPEEDYAW", "orders/flightman", 1),
    number("SIDESTEP_ACCELMODIFIERPITCH", "orders/flightman", 0.25),
    number("SIDESTEP_MAXROTSPEEDPITCH", "orders/flightman", 0.5),
    number("SIDESTEP_ACCELMODIFIERROLL", "orders/flightman", 0.5),
    number("SIDESTEP_MAXROTSPEEDROLL", "orders/flightman", 1),
    number("SIDESTEP_PAUSETIME", "orders/flightman", 0.5),
    number("SIDESTEP_BOOTITTIME", "orders/flightman", 2),
    number("SIDESTEP_ROLLROTATE", "orders/flightman", 1.7453),
    number("SIDESTEP_PITCHROTATE", "orders/flightman", 1.7453),
    number("SLALOM_MINVELOCITY", "orders/flightman", -300),
    number("SLALOM_REACHDESTINATIONRANGE", "orders/flightman", 160),
    number("SLALOM_MAXWAYPOINTTIME", "orders/flightman", 10),
    number("SLALOM_RUN_LENGTH", "orders/flightman", 1000),
    number("SLALOM_RANDOMITERATIONS", "orders/flightman", 3),
    number("SLALOM_BASEITERATIONS", "orders/flightman", 2),
    number("SANDWICH_ANGLE", "orders/flightman", 0.7854),
    number("SANDWICH_MAXTIME", "orders/flightman", 10),
    number("SANDWICH_REACHDESTINATIONRANGE", "orders/flightman", 160),
    number("SANDWICH_MINVELOCITY", "orders/flightman", -300),
    number("SANDWICH_PINCHER_SCALE", "orders/flightman", 0.5),
    number("FLIGHTMAN_TOKEN_EVASIVEPURE_CHECKRATE", "orders/flightman", 63),
    number("FLIGHTMAN_TOKEN_EVASIVEPURE_CHECKFRAME", "orders/flightman", 47),
    number("FLIGHTMAN_TOKEN_EVASIVEPURE_PROB", "orders/flightman", 50),
    number("FLIGHTMAN_EVASIVEPURE_PROB[Evasive]", "orders/flightman", 50),
    number("FLIGHTMAN_EVASIVEPURE_PROB[Neutral]", "orders/flightman", 50),
    number("FLIGHTMAN_EVASIVEPURE_PROB[Aggressive]", "orders/flightman", 50),
    number("FLIGHTMAN_SPLIT_PROB[Evasive]", "orders/flightman", 255),
    number("FLIGHTMAN_SPLIT_PROB[Neutral]", "orders/flightman", 255),
    number("FLIGHTMAN_SPLIT_PROB[Aggressive]", "orders/flightman", 255),
    number("FLIGHTMAN_SANDWICH_PROB[Evasive]", "orders/flightman", 255),
    number("FLIGHTMAN_SANDWICH_PROB[Neutral]", "orders/flightman", 255),
    number("FLIGHTMAN_SANDWICH_PROB[Aggressive]", "orders/flightman", 255),
    number("FLIGHTMAN_NUM_EVASIVEPURE_MANEUVERS[Evasive]", "orders/flightman", 2),
    number("FLIGHTMAN_NUM_EVASIVEPURE_MANEUVERS[Neutral]", "orders/flightman", 2),
    number("FLIGHTMAN_NUM_EVASIVEPURE_MANEUVERS[Aggressive]", "orders/flightman", 2),
    // "Soundevent.script": the owners list no values (a missing key leaves 0)
    none("SFX_VOL_FACTOR", "audio/soundevent"),
    none("SFX_MAX_ENGINES", "audio/soundevent"),
    none("SFX_MIN_CAPSHIPS", "audio/soundevent"),
    none("SFX_AMBIENT_VOLUME", "audio/soundevent"),
    none("SFX_NIS_MAX_ENGINES", "audio/soundevent"),
    none("SFX_NIS_MIN_CAPSHIPS", "audio/soundevent"),
    none("SFX_MAX_ENGINE_RANGE", "audio/soundevent"),
    none("SFX_CAPSHIPS_ALWAYS_ON", "audio/soundevent"),
    none("SFX_MAX_AMBIENT", "audio/soundevent"),
    none("SFX_FLOAT_VELOCITY", "audio/soundevent"),
    none("SFX_NIS_FLOAT_VELOCITY", "audio/soundevent"),
    none("SFX_MIN_PERCEPTABLE_VOL", "audio/soundevent"),
    none("SFX_HYPERSPACE_VOLUME", "audio/soundevent"),
    none("SFX_DAMAGERATIO_LIGHT", "audio/soundevent"),
    none("SFX_DAMAGERATIO_MEDIUM", "audio/soundevent"),
    none("SFX_DAMAGERATIO_HEAVY", "audio/soundevent"),
    none("SFX_DAMAGERATIO_ENABLE", "audio/soundevent"),
    none("SFX_CARDIOD_FACTOR", "audio/soundevent"),
    none("SFX_CARDIOD_MIN", "audio/soundevent"),
    none("FIGHTER_VELOCITY_LOWPITCH", "audio/soundevent"),
    none("FIGHTER_VELOCITY_HIGHPITCH", "audio/soundevent"),
    none("FIGHTER_VELOCITY_SCALE", "audio/soundevent"),
    none("CORVETTE_VELOCITY_LOWPITCH", "audio/soundevent"),
    none("CORVETTE_VELOCITY_HIGHPITCH", "audio/soundevent"),
    none("CORVETTE_VELOCITY_SCALE", "audio/soundevent"),
    none("FIGHTER_DOPPLER_SCALE", "audio/soundevent"),
    none("FIGHTER_DOPPLER_LOW", "audio/soundevent"),
    none("FIGHTER_DOPPLER_HIGH", "audio/soundevent"),
    none("FIGHTER_DOPPLER_USEVELOCITY", "audio/soundevent"),
    none("CORVETTE_DOPPLER_SCALE", "audio/soundevent"),
    none("CORVETTE_DOPPLER_LOW", "audio/soundevent"),
    none("CORVETTE_DOPPLER_HIGH", "audio/soundevent"),
    none("CORVETTE_DOPPLER_USEVELOCITY", "audio/soundevent"),
    none("SPEECH_VOL_FACTOR", "audio/speech"),
    none("SPEECH_VOL_LOW", "audio/speech"),
    none("SPEECH_VOL_MAX", "audio/speech"),
    none("SPEECH_NOISE_FACTOR", "audio/speech"),
    none("SPEECH_NOISE_LOW", "audio/speech"),
    none("SPEECH_NOISE_HIGH", "audio/speech"),
    none("SPEECH_FILTER_LOW", "audio/speech"),
    none("SPEECH_FILTER_HIGH", "audio/speech"),
    none("SPEECH_BREAK_THRESHOLD", "audio/speech"),
    none("SPEECH_BREAK_RATE_FACTOR", "audio/speech"),
    none("SPEECH_BREAK_RATE_LOW", "audio/speech"),
    none("SPEECH_BREAK_RATE_HIGH", "audio/speech"),
    none("SPEECH_BREAK_LENGTH_FACTOR", "audio/speech"),
    none("SPEECH_BREAK_LENGTH_LOW", "audio/speech"),
    none("SPEECH_BREAK_LENGTH_HIGH", "audio/speech"),
    none("SPEECH_CAPSHIP_CHATTER_RANGE", "audio/speech"),
    none("SPEECH_CAPSHIP_CHATTER_TIME", "audio/speech"),
    none("SPEECH_COMBAT_CHATTER_RANGE", "audio/speech"),
    none("SPEECH_COMBAT_CHATTER_TIME", "audio/speech"),
    none("SPEECH_MOSHIP_WARNING_TIME", "audio/speech"),
    none("SPEECH_WARNING_TIME", "audio/speech"),
    none("SPEECH_DISOBEY_FORCEDATTACK", "audio/speech"),
    none("SPEECH_MIN_PERCEPTABLE_VOL", "audio/speech"),
    none("SPEECH_AMBIENT_LEVEL", "audio/speech"),
    none("SPEECH_AMBIENT_ENABLE", "audio/speech"),
    none("SPEECH_STIKEDAMAGE_MULT", "audio/speech"),
    none("SPEECH_CAPDAMAGE_MULT", "audio/speech"),
    none("SPEECH_SINGLEPLAYER_RATIO", "audio/speech"),
    none("SPEECH_STATUS_RATIO", "audio/speech"),
    none("SPEECH_CHATTER_RATIO", "audio/speech"),
    none("MUSIC_DISTANCE_SILENT", "audio/music"),
    none("MUSIC_DISTANCE_MAX", "audio/music"),
    none("MUSIC_MAXGAME_VOL", "audio/music"),
    none("MUSIC_MINACTIVE_VOL", "audio/music"),
    none("MUSIC_MININACTIVE_VOL", "audio/music"),
    none("MUSIC_SENSORS_VOL", "audio/music"),
    none("MUSIC_MANAGERS_VOL", "audio/music"),
    none("MUSIC_TUTORIAL_VOL", "audio/music"),
    none("MUSIC_FADE_TIME", "audio/music"),
    none("MUSIC_MAXBATTLE_VOL", "audio/music"),
    none("MUSIC_MINBATTLE_VOL", "audio/music"),
    none("RANDOM_AMBIENCE_MINFREQ", "audio/soundevent"),
    none("RANDOM_AMBIENCE_ADDRANDOM", "audio/soundevent"),
    // "Resource.script"
    number("DUSTCLOUD_RCOLLECTOR_BLOWUP_SCALE", "universe/univdeath", 1),
    number("ASTEROID_LO_ROTATE[Asteroid0]", "universe/level", -1),
    number("ASTEROID_LO_ROTATE[Asteroid1]", "universe/level", -1),
    number("ASTEROID_LO_ROTATE[Asteroid2]", "universe/level", -1),
    number("ASTEROID_LO_ROTATE[Asteroid3]", "universe/level", -1),
    number("ASTEROID_LO_ROTATE[Asteroid4]", "universe/level", -1),
    number("ASTEROID_HI_ROTATE[Asteroid0]", "universe/level", 1),
    number("ASTEROID_HI_ROTATE[Asteroid1]", "universe/level", 1),
    number("ASTEROID_HI_ROTATE[Asteroid2]", "universe/level", 1),
    number("ASTEROID_HI_ROTATE[Asteroid3]", "universe/level", 1),
    number("ASTEROID_HI_ROTATE[Asteroid4]", "universe/level", 1),
    // "AIPlayer.script"
    number("AIPLAYER_UPDATE_RATE[AI_BEG]", "ai/aiplayer", 63),
    number("AIPLAYER_UPDATE_RATE[AI_INT]", "ai/aiplayer", 31),
    number("AIPLAYER_UPDATE_RATE[AI_ADV]", "ai/aiplayer", 15),
    number("AIPLAYER_OVERKILL_FACTOR", "ai/aiplayer", 1.4),
    number("AIPLAYER_BIGOTRY[0]", "ai/aiplayer", 0),
    number("AIPLAYER_BIGOTRY[1]", "ai/aiplayer", 0),
    number("AIPLAYER_BIGOTRY[2]", "ai/aiplayer", 0),
    number("AIPLAYER_BIGOTRY[3]", "ai/aiplayer", 0),
    number("AIPLAYER_BIGOTRY[4]", "ai/aiplayer", 0),
    number("AIPLAYER_BIGOTRY[5]", "ai/aiplayer", 0),
    number("AIPLAYER_BIGOTRY[6]", "ai/aiplayer", 0),
    number("AIPLAYER_BIGOTRY[7]", "ai/aiplayer", 0),
    number("AIT_TEAM_MOVE_DELAY[TEAM_BEGINNER]", "ai/aiteam", 2),
    number("AIT_TEAM_MOVE_DELAY[TEAM_BEGINNER_INTERMEDIATE]", "ai/aiteam", 1),
    number("AIT_TEAM_MOVE_DELAY[TEAM_INTERMEDIATE]", "ai/aiteam", 1),
    number("AIT_TEAM_MOVE_DELAY[TEAM_INTERMEDIATE_ADVANCED]", "ai/aiteam", 0),
    number("AIT_TEAM_MOVE_DELAY[TEAM_ADVANCED]", "ai/aiteam", 0),
    number("AIT_DEFAULT_FORMATION", "ai/aiteam", 1),
    number("AIT_DEFTEAM_NEEDS_HELP_STRENGTH", "ai/aiteam", 1.2),
    number("AIU_STANDOFF_NEG_ERROR_ANGLE", "ai/aiutil", -10),
    number("AIU_STANDOFF_POS_ERROR_ANGLE", "ai/aiutil", 10),
    number("AIU_STANDOFF_DIST_ERROR_LOW", "ai/aiutil", 0.95),
    number("AIU_STANDOFF_DIST_ERROR_HIGH", "ai/aiutil", 1.05),
    number("AIU_FINDATTACKING_ENEMYFLEET_RADIUS", "ai/aiutil", 1000),
    number("AIM_DIST_MOVE_END", "ai/aimovenav", 1300),
    number("AIM_INTERCEPT_FINISH_DISTSQ", "ai/aimovectl", 4000000),
    number("AIM_INTERCEPT_RECALC_DISTSQ", "ai/aimovenav", 2000000),
    number("AIM_TEMP_GUARD_MOVE_LOCATION_MULT", "ai/aimovenav", 0.6666),
    number("AIM_TEMP_GUARD_MOVE_FORMATION", "ai/aimovenav", 1),
    number("AIM_TEMP_GUARD_MOVE_TACTICS", "ai/aimovenav", 2),
    number("AIM_TEMP_GUARD_INVADER_FORMATION", "ai/aimovenav", 1),
    number("AIM_DEF_MOTHERSHIP_ATTACK_FORMATION", "ai/aimovenav", 4),
    number("AID_DEFEND_MOTHERSHIP_FUEL_LOW", "ai/aimovenav", 5),
    number("AIM_SUPPORT_SAFE_DISTANCE", "ai/aimovenav", 16000),
    number("AIM_FLANK_ATTACK_RADIUS", "ai/aimoveatk", 16000),
    number("AIM_FLANK_MOVE_FORMATION", "ai/aimoveatk", 4),
    number("AIM_FLANK_ATTACK_FORMATION", "ai/aimoveatk", 1),
    number("AIU_RESCUE_MULTIPLE_MINSHIPS", "ai/aiutiltarget", 4),
    number("AIU_RESCUE_ENEMYMULTIPLE_MINSHIPS", "ai/aiutiltarget", 2),
    number("AIU_RESCUE_NOMULTIPLE_FORMATION", "ai/aiutiltarget", 1),
    number("AIU_RESCUE_TEAMMULTIPLE_FORMATION", "ai/aiutiltarget", 5),
    number("AIU_RESCUE_BOTHMULTIPLE_FORMATION", "ai/aiutiltarget", 4),
    number("AIU_SAFEST_STANDOFF_DIST_MULT", "ai/aiutiltarget", 2.2),
    number("AIO_CORVETTE_KAMIKAZE_HEALTH", "ai/aiutiltarget", 25),
    number("AIH_HARASS_SINGLEATTACK_FORMATION", "ai/aihandlers", 5),
    number("AIH_HARASS_NUMLOW_STANDOFF_DIST", "ai/aihandlers", 7500),
    number("AIH_HARASS_NUMLOW_FORMATION", "ai/aihandlers", 1),
    number("AIH_FASTDEF_NUMLOW_STANDOFF_DIST", "ai/aihandlers", 7500),
    number("AIH_FASTDEF_NUMLOW_FORMATION", "ai/aihandlers", 1),
    number("AIH_SLOWDEF_NUMLOW_STANDOFF_DIST", "ai/aihandlers", 7000),
    number("AIH_SLOWDEF_NUMLOW_FORMATION", "ai/aihandlers", 1),
    number("AIM_DOCK_REPAIRHEALTH_TRIGGER", "ai/aimovectl", 80),
    number("AIM_DOCK_DEFAULT_FORMATION", "ai/aimovectl", 5),
    number("AIH_GENERIC_GETTINGROCKED_STRENGTH", "ai/aihandlers", 1.5),
    number("AIH_GENERIC_GETTINGROCKED_FORMATION", "ai/aihandlers", 1),
    number("AIH_PATROL_ENEMYNEARBY_STRENGTH", "ai/aihandlers", 1.5),
    number("AIH_PATROL_ENEMYNEARBY_FORMATION", "ai/aihandlers", 1),
    number("AIH_FASTDEF_INVADER_ENEMYDIST", "ai/aihandlers", 1500),
    number("AIH_FASTDEF_INVADER_LOTSFEW_LIMIT", "ai/aihandlers", 1),
    number("AIH_FASTDEF_INVADER_LOTS_FORMATION", "ai/aihandlers", 3),
    number("AIH_FASTDEF_INVADER_FEW_FORMATION", "ai/aihandlers", 5),
    number("AIH_SLOWDEF_RESPONSE_MAXDISTSQ", "ai/aihandlers", 1e8),
    number("AIH_SLOWDEF_INVADER_ENEMYDIST", "ai/aihandlers", 1500),
    number("AIH_SLOWDEF_INVADER_LOTSFEW_LIMIT", "ai/aihandlers", 1),
    number("AIH_SLOWDEF_INVADER_LOTS_FORMATION", "ai/aihandlers", 1),
    number("AIH_SLOWDEF_INVADER_FEW_FORMATION", "ai/aihandlers", 5),
    number("AIO_FIGHTER_KAMIKAZE_HEALTH", "ai/aihandlers", 45),
    number("AIM_MIN_HARASS_ATTACK_DIST_SQ", "ai/aimoveatk", 4000000),
    number("AIM_HARASS_STANDOFF_DIST", "ai/aimoveatk", 16000),
    number("AIM_HARASS_PROTECTION_RADIUS", "ai/aimoveatk", 2500),
    number("AIM_HARASS_MOVE_FORMATION", "ai/aimoveatk", 2),
    number("AIM_HARASS_SINGLETARGET_FORMATION", "ai/aimoveatk", 5),
    number("AIM_HARASS_MULTITARGET_FORMATION", "ai/aimoveatk", 3),
    number("AIU_FINDUNARMED_PROTECTION_STRENGTH", "ai/aiutiltarget", 2),
    number("AIU_HARASS_PROTECTION_RADIUS", "ai/aiutiltarget", 1500),
    number("AIU_UNARMED_UNDEFENDED_MODIFIER", "ai/aiutiltarget", 1),
    number("AIU_UNARMED_MODIFIER", "ai/aiutiltarget", 1.2),
    number("AIU_FIGHTER_VULNERABLE_MODIFIER", "ai/aiutiltarget", 0.8),
    number("AIO_GUARD_SHIPS_NUM_CAPITAL", "ai/aiorders", 12),
    number("AIO_GUARD_SHIPS_NUM_NONCAPITAL", "ai/aiorders", 6),
    number("AIO_GUARD_SHIPS_FUEL_LOW", "ai/aiorders", 15),
    number("AIO_HARASS_INITIAL_MOVE_FORMATION", "ai/aiorders", 0),
    number("AIO_HARASS_FUEL_LOW", "ai/aiorders", 15),
    number("AIO_HARASS_NUMBERS_LOW", "ai/aiorders", 40),
    number("AIO_DEFMOTHERSHIP_FUEL_LOW", "ai/aiorders", 5),
    number("AIO_PATROL_FUEL_LOW", "ai/aiorders", 15),
    number("AIO_PATROL_NUMBERS_LOW", "ai/aiorders", 50),
    number("AIO_FASTROVING_FUEL_LOW", "ai/aiorders", 15),
    number("AIO_FASTROVING_NUMBERS_LOW", "ai/aiorders", 80),
    number("AIO_SLOWROVING_FUEL_LOW", "ai/aiorders", 15),
    number("AIO_SLOWROVING_NUMBERS_LOW", "ai/aiorders", 50),
    number("AIO_TOUT_TARG_WCUR_FORMATION", "ai/aiorders", 4),
    number("AIO_TOUT_MSHIP_FAST_TGRD_FORMATION", "ai/aiordersatk", 1),
    number("AIO_TOUT_MSHIP_FAST_TGRD_TACTICS", "ai/aiordersatk", 2),
    number("AIO_TOUT_MSHIP_BIG_TGRD_FORMATION", "ai/aiordersatk", 1),
    number("AIO_TOUT_MSHIP_BIG_TGRD_TACTICS", "ai/aiordersatk", 2),
    number("AIO_TOUT_MSHIP_GUARD_TGRD_FORMATION", "ai/aiordersatk", 1),
    number("AIO_TOUT_MSHIP_GUARD_TGRD_TACTICS", "ai/aiordersatk", 2),
    number("AIO_TOUT_TARG_TGUARD_FORMATION", "ai/aiordersatk", 1),
    number("AIO_TOUT_TARG_TGUARD_TACTICS", "ai/aiordersatk", 2),
    number("AIO_TOUT_TARG_FANCY_TGRD_FORMATION", "ai/aiordersatk", 1),
    number("AIO_TOUT_TARG_FANCY_TGRD_TACTICS", "ai/aiordersatk", 2),
    // "AIResourceMan.script"
    number("RCONTROLLER_POS_FACTOR_FRIENDLIES_PRESENT", "ai/aiutiltarget", 1.1),
    number("RCONTROLLER_POS_FACTOR_ENEMIESPRESENT_BUT_OUTNUMBERED", "ai/aiutiltarget", 0.6),
    number("RCONTROLLER_POS_FACTOR_ENEMIESPRESENT", "ai/aiutiltarget", 0.3),
    number("RCONTROLLER_POS_FACTOR_INBETWEEN", "ai/aiutiltarget", 1.0),
    number("RCONTROLLER_POS_FACTOR_NOTINBETWEEN", "ai/aiutiltarget", 0.1),
    // "SinglePlayer.script"
    number("SINGLEPLAYER_BOBBIGGESTRADIUS_LEVEL6", "script/sp", 40000),
    number("SINGLEPLAYER_STARTINGRUS", "script/sp", 200),
    number("SUBMESSAGE_SAFETY_TIMEOUT", "script/sp", 15.0),
    number("SINGLEPLAYER_MISSION14_SPHERE_OVERRIDE", "script/sp", 50000),
    // "GatherStatsFor.script"
    number("ForceTotalRefresh", "ai/stat", 0),
    none("StatsForRace", "ai/stat"),
    none("StatsFor", "ai/stat"),
    // "AutoLOD.script"
    number("alodScaleFactorDelta", "render/detail", 0.008),
    number("alodFastMinScale", "render/detail", 0.2),
    number("alodFastMaxScale", "render/detail", 1.2),
    number("alodFastTargetPolys", "render/detail", 2000),
    number("alodFastTargetDelta", "render/detail", 350),
    number("alodSlowMinScale", "render/detail", 0.1),
    number("alodSlowMaxScale", "render/detail", 0.7),
    number("alodSlowTargetPolys", "render/detail", 1400),
    number("alodSlowTargetDelta", "render/detail", 300),
    // "Tactics.script"
    none("EnemyNearZone", "orders/tactics"),
    none("PassiveRetaliationFireTimeModifierLow", "orders/tactics"),
    none("PassiveRetaliationFireTimeModifierHi", "orders/tactics"),
    none("MenuFeedBack_X", "orders/tactics"),
    none("MenuFeedBack_Y", "orders/tactics"),
    none("menuPopupTime", "orders/tactics"),
    number("ATTACKING_FROM_ABOVE_MIN_DIST", "orders/tactics", 250),
    number("ATTACKING_FROM_ABOVE_MIN_RATIO", "orders/tactics", 2),
    none("RetreatDistance[*", "orders/tactics"),
    none("RetreatGetAwayDistance[*", "orders/tactics"),
    none("freeRetreatTime", "orders/tactics"),
    none("AttackMemoryTimeOut", "orders/tactics"),
    number("formationPadding[TightFormation]", "orders/tactics", 1),
    number("formationPadding[LooseFormation]", "orders/tactics", 1),
    none("InterceptorVerticalMultiplier", "orders/tactics"),
    none("DodgeLowAddTime", "orders/tactics"),
    none("DodgeHighAddTime", "orders/tactics"),
    none("DodgeInfo[*", "orders/tactics"),
    number("MaxVelocityBonus[*", "orders/tactics", 1),
    number("DamageBonus[*", "orders/tactics", 1),
    number("BulletRangeBonus[*", "orders/tactics", 1),
    number("BulletSpeedBonus[*", "orders/tactics", 1),
    number("FuelBurnBonus[*", "orders/tactics", 1),
    number("ManeuvBonus[*", "orders/tactics", 1),
    none("tacticsGuardReturnToGuardingDistance", "orders/tactics"),
    none("tacticsGuardConditionCheckRate", "orders/tactics"),
    none("tacticsGuardConditionCheckFrame", "orders/tactics"),
    none("kamikazeDamage[*", "orders/tactics"),
    none("kamikazeSpeedBurst", "orders/tactics"),
    none("kamikazeFuelBurnMult", "orders/tactics"),
    none("speedBurstFuelBurnMult", "orders/tactics"),
    none("speedBurstMaxVelocityMultiplier", "orders/tactics"),
    none("speedBurstThrustMult", "orders/tactics"),
    none("speedBurstCoolDown", "orders/tactics"),
    none("speedBurstDuration", "orders/tactics"),
    none("burstRange", "orders/tactics"),
    none("burstChargeTime", "orders/tactics"),
    none("burstCoolDownTime", "orders/tactics"),
    none("burstDamageLo[R1]", "orders/tactics"),
    none("burstDamageHi[R1]", "orders/tactics"),
    none("burstDamageLo[R2]", "orders/tactics"),
    none("burstDamageHi[R2]", "orders/tactics"),
    none("burstSpeed", "orders/tactics"),
    none("holdFormationDuringBattle[Evasive]", "orders/tactics"),
    none("holdFormationDuringBattle[Neutral]", "orders/tactics"),
    none("holdFormationDuringBattle[Aggressive]", "orders/tactics"),
    none("tacticsBurstFireTimeModifier[Evasive]", "orders/tactics"),
    none("tacticsBurstFireTimeModifier[Neutral]", "orders/tactics"),
    none("tacticsBurstFireTimeModifier[Aggressive]", "orders/tactics"),
    none("tacticsBurstWaitTimeModifier[Evasive]", "orders/tactics"),
    none("tacticsBurstWaitTimeModifier[Neutral]", "orders/tactics"),
    none("tacticsBurstWaitTimeModifier[Aggressive]", "orders/tactics"),
    none("tacticsBurstFireTimeSphereModifier", "orders/tactics"),
    none("tacticsBurstWaitTimeSphereModifier", "orders/tactics"),
    none("tacticsBurstFireTimeWingmanModifier", "orders/tactics"),
    none("tacticsBurstWaitTimeWingmanModifier", "orders/tactics"),
    none("tacticsDamageMultiplierInFormation", "orders/tactics"),
    none("tacticsDamageMultiplierInSphereFormation", "orders/tactics"),
    none("tacticsDamageModifierRed", "orders/tactics"),
    none("tacticsDamageModifierYellow", "orders/tactics"),
    none("movingAttackTurnsIntoMoveCommandDistance", "orders/tactics"),
    number("OUT_OF_FUEL_VELOCITY_SLOWDOWN", "orders/tactics", 0.125),
    number("IONCANNON_TARGETS_FIGHTER_ANGLE", "orders/tactics", cosDegrees(2.0)),
    number("IONCANNON_TARGETS_FIGHTER_TRIGGERHAPPY", "orders/tactics", cosDegrees(2.0)),
    number("IONCANNON_TARGETS_CORVETTE_ANGLE", "orders/tactics", cosDegrees(4.0)),
    number("IONCANNON_TARGETS_CORVETTE_TRIGGERHAPPY", "orders/tactics", cosDegrees(4.0)),
    number("IONCANNON_TARGETS_FIGHTER_MAXANGLESPEED", "orders/tactics", radians(3.0)),
    number("IONCANNON_TARGETS_CORVETTE_MAXANGLESPEED", "orders/tactics", radians(3.0)),
    number("GLOBAL_SHIP_SPEED_MODIFIER", "orders/tactics", 1),
    number("DELAY_FORMTIGHTNESS_CHANGE", "orders/tactics", 5),
};

// Pairs a script's file name with the table of rows that script may set. The list test needs the
// table and uses the name in messages, while the sample test also opens the file of that name, so
// the two must belong together.
struct ScriptTable {
    // A bare name such as "Camera.script", without a directory; the sample test puts the data
    // directory in front of it.
    const char* fileName;
    // The first element of an array that ends with a row whose key is null. No length is kept, so
    // each walk in this file stops at that row, and a table lacking it would be read past its end.
    const TweakEntry* table;
};

// Lists every table under test in one fixed order: the start-up scripts first, then the tactics
// table. compiledBytes and both tests call it separately and rely on getting the same order,
// because a position s in this list is also the position s in COMPILED.
std::vector<ScriptTable> scriptTables()
{
    std::vector<ScriptTable> scripts;
    // Copies only the name and the table pointer, so the rows themselves stay shared with the
    // program. A script added to tweakStartUpScripts is picked up here without a change, and its
    // keys then need entries in TUNABLE_DEFAULTS or the first test reports them.
    for (const TweakStartUpScript& script : tweakStartUpScripts) {
        scripts.push_back({script.fileName, script.table});
    }
    // The tactics table is added by hand because it comes from orders/tactics.h and not from the
    // start-up list. It goes last, so its rows are the last element of COMPILED too.
    scripts.push_back({"Tactics.script", tacticsTweakTable});
    return scripts;
}

using Bytes = std::vector<unsigned char>;

// The bytes of every row's destination, by script and row, as the program starts.
std::vector<std::vector<Bytes>> compiledBytes()
{
    // The outer index is the script's position in scriptTables() and the inner one the row's
    // position in its table. Both tests address a row's bytes by this pair.
    std::vector<std::vector<Bytes>> all;
    for (const ScriptTable& script : scriptTables()) {
        // Started afresh for each script, so row numbers count from 0 in every table.
        std::vector<Bytes> rows;
        // Every row before the null key adds one element, including those that bind no tunable.
        // Leaving any out would shift the rows after it and compare them with a neighbour's bytes.
        for (const TweakEntry* row = script.table; row->key != nullptr; ++row) {
            // Viewing the variable as unsigned char is allowed for an object of any type, so one
            // loop can capture floats, integers, character buffers and pointers without knowing
            // which is which. The type is worked out later from the parser.
            const auto* bytes = static_cast<const unsigned char*>(row->variable);
            // Takes exactly row->size bytes by value, so later writes to the tunable don't reach
            // the copy. A row of size 0 gives an empty element that keeps its place. For a
            // variable that is a pointer this copies the address, not the text behind it.
            rows.emplace_back(bytes, bytes + row->size);
        }
        all.push_back(rows);
    }
    return all;
}
// Filled while the program's globals are being initialised, which is before main runs any test; a
// snapshot taken inside a test could already hold values from a script that another test read. C++
// fixes no order between dynamic initialisers of different source files, so the capture counts on
// tunables and tables that are initialised statically.
const std::vector<std::vector<Bytes>> COMPILED = compiledBytes();

// How a row's parser stores its value.
enum class Shape { Float, FloatAndRoot, FloatTwice, Int32, Uint32, Int16, Uint16, Int8, Uint8, Text, HeapText, Other };

// Works out from the parser's address how many bytes a row holds and how to read them, since a
// table row carries a size but no type. expectCompiled uses the answer to pick a comparison and
// parsesPurely to decide whether a parser may be run on a copy. A new parser has to be added here
// before a value can be listed for its rows; until then it counts as Other.
Shape shapeOf(TweakValueParser parser)
{
    // These differ in how they turn the script's text into a number but are all read back as a
    // single float. The conversion doesn't matter for the comparison, because the list gives the
    // number after it.
    const TweakValueParser floats[] = {tweakReadReal,   tweakReadRealSquared, tweakReadDegToRad, tweakReadCosDeg,
                                       tweakReadSinDeg, tweakReadTanDeg,      tweakReadCosSqDeg};
    // Function pointers compare equal only for the same function, so the match is exact and the
    // order of the tests in this method has no effect on the result.
    for (TweakValueParser p : floats) {
        if (parser == p) {
            return Shape::Float;
        }
    }
    // Kept apart from the plain floats because two values lie side by side: the number and, four
    // bytes on, its square root. Treated as Float, the row would fail the size check with 8 bytes
    // against 4.
    if (parser == tweakReadRealAndRoot) {
        return Shape::FloatAndRoot;
    }
    // Also two floats in a row, but the second repeats the first. It can't share a shape with the
    // number and its root, as the two would agree only for 0 and 1.
    if (parser == tweakReadRealDup) {
        return Shape::FloatTwice;
    }
    // Truth values, formations and tactics are kept as signed 32-bit numbers here, so the list
    // gives them as plain integers, for instance 1 for FORMATION_TRAVEL_SLOWEST_SHIP.
    if (parser == tweakReadInt || parser == tweakReadBool || parser == tweakReadFormation ||
        parser == tweakReadTactics) {
        return Shape::Int32;
    }
    // Colours must be read as unsigned: with the top byte at 0xFF they lie above 2147483647, the
    // largest signed 32-bit number. Flag words are read the same way.
    if (parser == tweakReadUint || parser == tweakReadColor || parser == tweakReadColorRGBA ||
        parser == tweakReadBitFlag) {
        return Shape::Uint32;
    }
    // The 16-bit parsers are split by sign because the same two bytes read differently: 0xFFFF is
    // -1 as signed and 65535 as unsigned.
    if (parser == tweakReadShort) {
        return Shape::Int16;
    }
    // The narrow flag word belongs here and not with the 32-bit one; reading four bytes from a
    // two-byte row would run past its copy.
    if (parser == tweakReadUshort || parser == tweakReadBitFlag16) {
        return Shape::Uint16;
    }
    // Signed, so it covers -128 to 127; a listed 255 needs the unsigned shape.
    if (parser == tweakReadByte) {
        return Shape::Int8;
    }
    // A truth value kept in one byte lands here, while tweakReadBool is a 32-bit one. A variable
    // and its parser have to agree on this, and a mismatch shows up as a wrong size in
    // expectCompiled.
    if (parser == tweakReadUbyte || parser == tweakReadBoolByte) {
        return Shape::Uint8;
    }
    // The characters are in the row's own buffer, whose length differs from row to row, so this
    // shape has no fixed size.
    if (parser == tweakReadStringCopy) {
        return Shape::Text;
    }
    // The row holds only a pointer to its text. Its bytes are an address, which is why the tests
    // check it for null and never compare it as text.
    if (parser == tweakReadStringDup) {
        return Shape::HeapText;
    }
    // Any parser not named above ends here, including those a script owner wrote for its own rows.
    // Such a row can only be checked for being zero throughout, and its parser is never run by the
    // sample test.
    return Shape::Other;
}

// Rebuilds a value of type T from a row's copied bytes, starting at offset. It checks no bounds:
// offset + sizeof(T) must not exceed bytes.size(), which expectCompiled makes sure of by comparing
// sizes first. T has to be a type that may be copied byte by byte, such as a number or a pointer.
template <typename T>
T bytesAs(const Bytes& bytes, size_t offset = 0)
{
    // Gives the variable a defined value before its bytes are overwritten.
    T value{};
    // memcpy is used in place of a cast pointer because the vector holds plain bytes, and reading
    // them through a float or int pointer would break the language's aliasing rules. The bytes are
    // in the machine's own order on both sides, so no swapping is needed.
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// Gives the number of bytes a row of this shape must bind, with 0 meaning that any size is
// accepted. The result guards the reads in expectCompiled, so it must cover everything read there:
// FloatAndRoot reads four bytes at offset 4 and therefore needs 8.
size_t sizeOfShape(Shape shape)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // here when a shape is added.
    switch (shape) {
    case Shape::Float:
    case Shape::Int32:
    case Shape::Uint32: return 4;
    // Two floats of four bytes each, with the second at offset 4.
    case Shape::FloatAndRoot:
    case Shape::FloatTwice: return 8;
    case Shape::Int16:
    case Shape::Uint16: return 2;
    case Shape::Int8:
    case Shape::Uint8: return 1;
    // Depends on the platform, 8 bytes on a 64-bit build and 4 on a 32-bit one, so it is asked of
    // the compiler and not written as a number.
    case Shape::HeapText: return sizeof(char*);
    // A text buffer may have any length, and nothing is known about a foreign parser's variable,
    // so neither can be held to a size. Their comparisons use the length of the copied bytes
    // instead.
    case Shape::Text:
    case Shape::Other: return 0;
    }
    // Reached only by a value that is none of the enumerators; it gives every path of the function
    // a result.
    return 0;
}

// Tells whether a list entry speaks for a table key, either by equality or, if the entry ends in
// '*', by its beginning. The star is special only as the last character and only in the list's
// key; a star in the table's key is compared like any other character.
bool matches(const TunableDefault& expected, const char* key)
{
    const size_t length = std::strlen(expected.key);
    // The length is tested first because length - 1 on an empty key would wrap round to the
    // largest size_t and index far outside the string.
    if (length > 0 && expected.key[length - 1] == '*') {
        // Leaves the star out of the comparison. "DodgeInfo[*" has 11 characters, so the first 10,
        // "DodgeInfo[", must agree and what follows in the table's key is free. The bracket in the
        // prefix keeps a longer name with the same beginning from matching. A key shorter than the
        // prefix differs at its terminating zero.
        return std::strncmp(expected.key, key, length - 1) == 0;
    }
    // Without a star the whole key counts, so "TW_BountySizes[1]" doesn't cover
    // "TW_BountySizes[2]", and each such element has its own line in the list.
    return std::strcmp(expected.key, key) == 0;
}

// Finds the list entry for a table key and marks it in used, which must be non-null and as long as
// TUNABLE_DEFAULTS. The result points into that constant vector, so it stays valid after the call;
// it is null if no entry fits, and then nothing is marked. The marks let the first test find
// entries that no table row asked for.
const TunableDefault* expectedFor(const char* key, std::vector<bool>* used)
{
    // The first fitting entry wins, so an entry for one element of an array has to stand above the
    // starred entry for the whole array. A key listed twice never reaches its second entry, which
    // then stays unmarked and is reported as being in no table. The search is linear, which is
    // ample for one pass over the tables.
    for (size_t i = 0; i < TUNABLE_DEFAULTS.size(); ++i) {
        if (matches(TUNABLE_DEFAULTS[i], key)) {
            (*used)[i] = true;
            // The entry is marked before this return even if the comparison that follows fails, so
            // a wrong value gives one failure and not a second one about an unused entry.
            return &TUNABLE_DEFAULTS[i];
        }
    }
    // The caller must test for this before using the result; it means the table has a row the list
    // doesn't know.
    return nullptr;
}

// One row's compiled bytes against what its owner lists.
void expectCompiled(const TweakEntry& row, const Bytes& bytes, const TunableDefault& expected)
{
    // Goes into each message of this method, for example "BG_RADIUS (render/btg)", so that a
    // failure in a loop over hundreds of rows names the row and where its value is kept.
    const std::string who = std::string(row.key) + " (" + expected.module + ")";
    // The row's parser decides the type, as it is the code that will write the variable when a
    // script is read. The listed entry has no say in it.
    const Shape shape = shapeOf(row.parser);
    const size_t size = sizeOfShape(shape);
    // Must come before any bytesAs call, because those read without checking bounds. For a Float
    // row that binds 2 bytes it stops with "binds 2 bytes". The fatal form leaves only this
    // method, which has to return void for that, so the calling loop goes on with the next row.
    ASSERT_TRUE(size == 0 || row.size == size) << who << " binds " << row.size << " bytes";
    // Used by the numeric shapes below; a text row looks at expected.text and ignores this number.
    const double value = expected.number;
    // Each case narrows the listed double to the stored type before comparing, so both sides have
    // the same type and precision.
    switch (shape) {
    // The double is first rounded to float, since 0.1 as a double and as a float are different
    // numbers. The comparison then allows four units in the last place, which covers an owner that
    // computes its default slightly differently, such as an angle converted in float.
    case Shape::Float: EXPECT_FLOAT_EQ(float(value), bytesAs<float>(bytes)) << who; break;
    // The list holds only the first number and the root is derived from it here, so an owner that
    // changes one half of the pair without the other fails. A listed 4000000 expects 4000000
    // followed by 2000.
    case Shape::FloatAndRoot:
        EXPECT_FLOAT_EQ(float(value), bytesAs<float>(bytes)) << who;
        // The root is taken in double and then rounded, and the listed value must not be negative:
        // the root would be NaN, which equals nothing.
        EXPECT_FLOAT_EQ(float(std::sqrt(value)), bytesAs<float>(bytes, 4)) << who;
        break;
    // Both copies are tested separately, so the failure shows which of the two is off.
    case Shape::FloatTwice:
        EXPECT_FLOAT_EQ(float(value), bytesAs<float>(bytes)) << who;
        EXPECT_FLOAT_EQ(float(value), bytesAs<float>(bytes, 4)) << who;
        break;
    // The conversion drops any fraction, so 2.5 listed for an integer row would be tested as 2.
    // Values outside the target's range have no defined result, so the list has to stay within it
    // for this and the narrower integer cases.
    case Shape::Int32: EXPECT_EQ(int32_t(value), bytesAs<int32_t>(bytes)) << who; break;
    // Takes colours as well as counts: 0xFFC8A000 is listed as 4291338240.0 and comes back as the
    // same 32 bits, blue 0xC8, green 0xA0 and red 0.
    case Shape::Uint32: EXPECT_EQ(uint32_t(value), bytesAs<uint32_t>(bytes)) << who; break;
    // Holds -32768 to 32767, so a listed 35000 would not fit a row of this shape.
    case Shape::Int16: EXPECT_EQ(int16_t(value), bytesAs<int16_t>(bytes)) << who; break;
    case Shape::Uint16: EXPECT_EQ(uint16_t(value), bytesAs<uint16_t>(bytes)) << who; break;
    // Both one-byte cases compare as small integers, but a failure may print them as characters
    // next to their codes, since that is how the test library shows such types.
    case Shape::Int8: EXPECT_EQ(int8_t(value), bytesAs<int8_t>(bytes)) << who; break;
    case Shape::Uint8: EXPECT_EQ(uint8_t(value), bytesAs<uint8_t>(bytes)) << who; break;
    // Only the characters up to the terminating zero count. Whatever lies behind it in the buffer
    // is ignored, so a buffer may be longer than its text.
    case Shape::Text: {
        // strnlen stops at the end of the buffer if there is no zero, so a text that fills all its
        // bytes is read without running over. For "Default" in a larger buffer it gives 7.
        const std::string compiled(reinterpret_cast<const char*>(bytes.data()),
                                   strnlen(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        // A null text, as none() leaves it, is turned into a string without characters, because
        // comparing a null pointer with a std::string is undefined. Since one side is a
        // std::string, the contents are compared and not the addresses.
        EXPECT_EQ(expected.text != nullptr ? expected.text : "", compiled) << who;
        break;
    }
    // Two separate checks: the list must not claim a value, and the stored pointer must be null.
    // Neither is fatal, so a default given to such a variable and an entry changed to text() to
    // follow it are both reported.
    case Shape::HeapText:
        EXPECT_FALSE(expected.listed) << who << ": a heap text starts null";
        // Only the pointer's value is looked at; it is not followed.
        EXPECT_EQ(nullptr, bytesAs<const char*>(bytes)) << who;
        break;
    // Without knowing the layout there is no way to turn a listed number into bytes, so a listed
    // value is refused, even 0. To give such a row a value, its parser has to be added to shapeOf
    // first.
    case Shape::Other:
        EXPECT_FALSE(expected.listed) << who << ": the test reads no value of this parser";
        // Builds a run of zero bytes of the row's own length and compares all of it, so one
        // non-zero byte anywhere fails. A row that binds no bytes compares two empty vectors and
        // passes.
        EXPECT_EQ(Bytes(bytes.size(), 0), bytes) << who << " starts at 0";
        break;
    }
}

// Parsers without side effects and without name look-ups: what a script line
// would leave in a copy of the compiled bytes.
bool parsesPurely(TweakValueParser parser)
{
    // Excludes Other because what such a parser does with its arguments isn't known here, and
    // HeapText because it leaves an address, whose bytes tell nothing about the text. Text is
    // allowed: its characters land in the buffer that is passed in.
    return shapeOf(parser) != Shape::Other && shapeOf(parser) != Shape::HeapText;
}

} // namespace

// Checks the list and the tables against each other in both directions: each table row must have
// an entry and start at its value, and each entry must be claimed by at least one row. It reads
// only the snapshot in COMPILED, so its result doesn't depend on which tests ran earlier.
TEST(TunableDefaults, EveryTableRowStartsAtTheValueItsOwnerLists)
{
    // One flag for each list entry at the same index. The flags are shared by all scripts and read
    // only after the last one, because an entry may be claimed by any table.
    std::vector<bool> used(TUNABLE_DEFAULTS.size(), false);
    // The same call that compiledBytes made, so s picks the same script here and in COMPILED.
    const std::vector<ScriptTable> scripts = scriptTables();
    for (size_t s = 0; s < scripts.size(); ++s) {
        // Counts rows alongside the pointer, starting from 0 in each table, to find the row's
        // bytes in the snapshot. It has to advance on the continue below too, which is why it sits
        // in the loop header and not at the end of the body.
        size_t index = 0;
        for (const TweakEntry* row = scripts[s].table; row->key != nullptr; ++row, ++index) {
            // The script's name isn't part of the search, so a key that appears in two tables uses
            // one entry for both, and both variables must then start at that value.
            const TunableDefault* expected = expectedFor(row->key, &used);
            // Reported without stopping the test, so one run names every row that lacks an entry.
            // The continue is needed, as the call below uses *expected.
            if (expected == nullptr) {
                ADD_FAILURE() << scripts[s].fileName << ": no default listed for " << row->key;
                continue;
            }
            // Passes the captured bytes and not row->variable, which may have been changed by a
            // test that read a script in the meantime. The row itself is still needed for its
            // parser, size and key.
            expectCompiled(*row, COMPILED[s][index], *expected);
        }
    }
    // The reverse check. It catches an entry left behind after a tunable was renamed or removed, a
    // misspelt key, a starred prefix that fits nothing, and a second entry for the same key.
    // Running it after all tables matters: within the loop, entries of later scripts would still
    // be unmarked.
    for (size_t i = 0; i < TUNABLE_DEFAULTS.size(); ++i) {
        EXPECT_TRUE(used[i]) << TUNABLE_DEFAULTS[i].key << " is in no table";
    }
}

// Runs each usable line of the sample scripts on a copy of the compiled bytes and fails if nothing
// changes. It never writes to the tunables, so other tests still find them as they were. Each line
// is judged alone against the default, so a line that sets a key back to its default fails even if
// an earlier line had changed it.
TEST(TunableDefaults, SampleScriptsSetNothingThatOnlyRepeatsADefault)
{
    const std::vector<ScriptTable> scripts = scriptTables();
    for (size_t s = 0; s < scripts.size(); ++s) {
        // OV_SOURCE_DIR is a macro set outside this file. It is wrapped in std::string so that +
        // joins the parts, giving for instance the source directory followed by
        // "/data/archive/Camera.script".
        const std::string path = std::string(OV_SOURCE_DIR) + "/data/archive/" + scripts[s].fileName;
        std::ifstream file(path);
        // Each table's script must exist as a sample. The fatal form ends the whole test at the
        // first file that can't be opened, so scripts after it are not looked at in that run.
        // Without it a missing file would read as an empty one and pass.
        ASSERT_TRUE(file) << path;
        std::string text;
        // Reads a line without its newline. The text is left untouched from here on because the
        // failure message quotes it.
        while (std::getline(file, text)) {
            // tweakLineSplit takes writable characters, so it is given this copy. The vector lives
            // until the end of the loop body, which keeps key and value usable for the look-up and
            // the parser in case they point into it.
            std::vector<char> line(text.begin(), text.end());
            // Makes room for at least TWEAK_LINE_CAPACITY characters and fills the rest with
            // zeros. The + 1 ensures a terminating zero even if the line is as long as the
            // capacity or longer: a line of 10 characters needs no fewer than 11. The type is
            // named for std::max so that both arguments become size_t.
            line.resize(std::max<size_t>(line.size() + 1, TWEAK_LINE_CAPACITY), '\0');
            char* key = nullptr;
            char* value = nullptr;
            // A line that doesn't give a key and a value sets nothing and can't repeat a default.
            // In that case key and value must not be used.
            if (!tweakLineSplit(line.data(), &key, &value)) {
                continue;
            }
            // Looks only in this script's own table, so a key that belongs to another script's
            // table isn't found here.
            const TweakEntry* row = tweakTableFind(scripts[s].table, key);
            // A key without a row is passed over and not reported; this test is only about values.
            // Rows with an unknown or pointer-storing parser are passed over as well, so a
            // repeated default in one of those goes unnoticed.
            if (row == nullptr || !parsesPurely(row->parser)) {
                continue;
            }
            // The found row is an element of the table's array, so subtracting the table's start
            // gives its index: the third row gives 2. compiledBytes stored the rows in that same
            // order.
            const Bytes& compiled = COMPILED[s][size_t(row - scripts[s].table)];
            // Starts from the default so that bytes the parser doesn't write, such as the tail of
            // a text buffer behind a shorter text, stay equal. Starting from zeros would make
            // those bytes look like a change. A parser that writes nothing is reported just like a
            // repeated value.
            Bytes parsed = compiled;
            // The copy is handed over in place of row->variable, with its own size as the limit.
            // That keeps the real tunable at its present value.
            row->parser(nullptr, value, parsed.data(), parsed.size());
            // Compares the bytes exactly, with no tolerance as in expectCompiled, so a float one
            // step away from the default counts as a change. If CAMERA_KEY_ZOOM_IN is given as 0.9
            // and the parser yields the very float that is compiled in, the four bytes agree and
            // the line fails; 0.8 passes. The check is not fatal, so all repeated lines are named
            // in one run.
            EXPECT_NE(compiled, parsed) << scripts[s].fileName << ": \"" << text << "\" only repeats the default";
        }
    }
}
