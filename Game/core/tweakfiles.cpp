// Tweak file list, the global tunables and the game types.
#include "core/tweakfiles.h"

#include <cstdlib>
#include <cstring>

#include "ai/aiplayer.h"
#include "ai/stat.h"
#include "audio/soundevent.h"
#include "core/debug.h"
#include "core/file.h"
#include "core/mem.h"
#include "effects/cloud.h"
#include "effects/dmg.h"
#include "effects/neb.h"
#include "ingame/chat.h"
#include "ingame/sv.h"
#include "net/bounty.h"
#include "net/crates.h"
#include "net/lag.h"
#include "net/netglue.h"
#include "orders/cmd.h"
#include "orders/dock.h"
#include "orders/flightman.h"
#include "orders/formation.h"
#include "orders/harvest.h"
#include "orders/parade.h"
#include "orders/tactics.h"
#include "render/camcmd.h"
#include "render/camera.h"
#include "render/detail.h"
#include "render/starshell.h"
#include "render/trail.h"
#include "script/hyperspacegate.h"
#include "script/sp.h"
#include "ui/hr.h"
#include "ui/uic.h"
#include "universe/aiship.h"
#include "universe/aitrack.h"
#include "universe/bob.h"
#include "universe/phys.h"
#include "universe/univ.h"
#include "universe/univdeath.h"

// A packed colour: red in byte 0, then green, blue and alpha.
static constexpr uint32_t tweakColor(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha)
{
    // Shifts bind tighter than |, so the channels are put in place first and then merged.
    // tweakColor(0, 110, 172, 255) gives 0x6E00 from green, 0xAC0000 from blue and 0xFF000000 from
    // alpha, together 0xFFAC6E00. Pass only 0 to 255, since nothing masks the arguments: a green
    // of 256 would land in the blue byte as 1. The parameters are unsigned because 255 << 24 does
    // not fit a signed 32-bit int.
    return red | green << 8 | blue << 16 | alpha << 24;
}

// Filled through the "hyperspace" row of tweakGlobalTable, which hands the parser the whole array
// rather than one element. tweakAllFilesLoad clears the set member of the entries again before it
// reads the scripts; the other members are not cleared there and can still hold what an earlier
// load left.
TweakShipTypeQuad tweakHyperspaceCosts[TWEAK_SHIP_TYPES] = {};
// Owns a single heap block that holds the count and the records. It is null until
// tweakGameTypesLoad meets a numGames line and null again after tweakGameTypesFree, so a reader
// has three cases to tell apart: no table, a table with count 0, and a table with records.
GameTypeTable* tweakGameTypes = nullptr;

// These texts live in fixed arrays, so a row writes into storage that stays put and nothing has to
// be freed afterwards. That is the difference from selFontName0 to selFontName3, which are
// pointers to heap memory and take another parser.
char TM_TechListFont[TWEAK_TEXT_CAPACITY] = "";
char TM_Font[TWEAK_TEXT_CAPACITY] = "";
// An initialiser such as this one is what the game starts with; it holds until a script line with
// the matching key overwrites it. The rest of the array after the text is zero.
char DefaultScenario[TWEAK_TEXT_CAPACITY] = "Default";
char useMission[TWEAK_TEXT_CAPACITY] = "";
char TW_DISTANCE_READOUT_FONT[TWEAK_TEXT_CAPACITY] = "";
char TW_CURSORTEXT_FONT[TWEAK_TEXT_CAPACITY] = "";
char cmShipListFontName[TWEAK_TEXT_CAPACITY] = "OV_EuroseCond_11.kff";
char svShipStatFontName[TWEAK_TEXT_CAPACITY] = "OV_EuroseCond_11.kff";
char lmShipListFontName[TWEAK_TEXT_CAPACITY] = "OV_EuroseCond_11.kff";
char rmTechListFontName[TWEAK_TEXT_CAPACITY] = "OV_EuroseCond_11.kff";
char rmTechInfoFontName[TWEAK_TEXT_CAPACITY] = "Arial_12.kff";
char ioShipListFontName[TWEAK_TEXT_CAPACITY] = "OV_EuroseCond_11.kff";
char mgListOfGamesFontName[TWEAK_TEXT_CAPACITY] = "Small_Fonts_8.kff";
char mgChatWindowFontName[TWEAK_TEXT_CAPACITY] = "Small_Fonts_8.kff";
char mgUserNameFontName[TWEAK_TEXT_CAPACITY] = "Small_Fonts_8.kff";
char mgCurrentChannelFontName[TWEAK_TEXT_CAPACITY] = "Small_Fonts_8.kff";
char mgChannelListTitleFontName[TWEAK_TEXT_CAPACITY] = "Small_Fonts_8.kff";
char mgChannelListFontName[TWEAK_TEXT_CAPACITY] = "Small_Fonts_8.kff";
char mgGameListTitleFontName[TWEAK_TEXT_CAPACITY] = "Small_Fonts_8.kff";
char mgGameChatFontName[TWEAK_TEXT_CAPACITY] = "Small_Fonts_8.kff";
char mgGameUserNameFontName[TWEAK_TEXT_CAPACITY] = "Small_Fonts_8.kff";
char mgCurrentGameFontName[TWEAK_TEXT_CAPACITY] = "Small_Fonts_8.kff";
char mgOptionsFontName[TWEAK_TEXT_CAPACITY] = "Small_Fonts_8.kff";
char mgConnectingFontName[TWEAK_TEXT_CAPACITY] = "Small_Fonts_8.kff";
char mgMessageBoxFontName[TWEAK_TEXT_CAPACITY] = "Small_Fonts_8.kff";
// The longest built-in text: 31 characters and the terminator, so TWEAK_TEXT_CAPACITY cannot go
// below 32 without this line failing to compile.
char lgProtocalFontName[TWEAK_TEXT_CAPACITY] = "EyeChartDisplayCapsSSK_bi11.kff";
char poHeadingFontName[TWEAK_TEXT_CAPACITY] = "";
char poTextFontName[TWEAK_TEXT_CAPACITY] = "";

// These four point to heap strings made by the tweakReadStringDup rows and are given back through
// memRelease in tweakHeapStringsFree. Do not point them at a literal or at one of the arrays
// above, because the release would then be handed memory that did not come from the heap. Null
// means that no name is held.
char* selFontName0 = nullptr;
char* selFontName1 = nullptr;
char* selFontName2 = nullptr;
char* selFontName3 = nullptr;

// A colour of 0 has a zero alpha byte too, the same as tweakColor(0, 0, 0, 0). Opaque black would
// be 0xFF000000. The colours that start at 0 therefore have no visible built-in value of their own
// and depend on their script rows.
uint32_t TM_StandardTextColor = 0;
uint32_t TM_CantAffordTextColor = 0;
uint32_t TM_SelectionTextColor = 0;
uint32_t TM_SelectionRectColor = 0;
uint32_t R1BulletColor = 0;
uint32_t R2BulletColor = 0;
uint32_t TW_MOVE_PIZZA_COLOR = 0;
uint32_t TW_MOVE_ENEMY_COLOR = 0;
uint32_t TW_MOVE_HEADING_COLOR = 0;
uint32_t TW_MOVE_SPOKE_COLOR = 0;
uint32_t TW_MOVE_POINT_LINE_COLOR = 0;
uint32_t TW_MOVE_ORIGIN_COLOR = 0;
uint32_t TW_SELECT_BOX_COLOR = 0;
uint32_t TW_SHIP_LINE_COLOR = 0;
uint32_t TW_SHIP_LINE_CLOSEST_COLOR = 0;
uint32_t TW_DISTANCE_READOUT_COLOR = 0;
uint32_t TW_CURSORTEXT_COLOR = 0;
uint32_t TW_MOVETO_LINE_COLOR = 0;
uint32_t TW_MOVETO_PULSE_COLOR = 0;
uint32_t TW_ATTMOVETO_LINE_COLOR = 0;
uint32_t TW_ATTMOVETO_PULSE_COLOR = 0;
uint32_t TO_SPHERE_COLOR = 0;
uint32_t TO_PULSE1_COLOR = 0;
uint32_t TO_PULSE2_COLOR = 0;
uint32_t TO_CROSS_COLOR1 = 0;
uint32_t TO_CROSS_COLOR2 = 0;
// Comes out as 0xFFAC6E00. The call form and the hex literals below describe the same packed
// layout, so either can be used for a new default.
uint32_t cmStandardTextColor = tweakColor(0, 110, 172, 255);
// Read the literals from the right: the last two digits are red and the first two alpha.
// 0xFF00C8FF is red 255, green 200, blue 0 at full alpha, an orange. Reading it as the usual web
// order of red, green, blue would swap red and blue and give a light blue.
uint32_t cmClassHeadingTextColor = 0xFF00C8FF;
uint32_t cmSelectionTextColor = 0xFF69FFFF;
uint32_t cmBuildingTextColor = 0xFF00FF00;
uint32_t cmProgressShipColor = 0xFF376464;
uint32_t cmProgressTotalColor = 0xFF50B4B4;
uint32_t cmCapsExceededTextColor = 0;
uint32_t lmShipListTextColor = 0;
uint32_t lmShipSelectedTextColor = 0;
// The byte order shows well in this pair. 0xFF3232C8 is red 200 with green and blue 50, so a red,
// while 0xFF32C832 on the next line is green 200 with red and blue 50.
uint32_t lmUsedColor = 0xFF3232C8;
uint32_t lmAvailableColor = 0xFF32C832;
uint32_t rmSelectionTextColor = 0;
uint32_t rmResearchingTextColor = 0;
uint32_t rmCantResearchTextColor = 0;
uint32_t rmStandardTextColor = 0;
uint32_t rmClassHeadingTextColor = 0;
uint32_t rmProgressToGoColor = 0;
uint32_t rmProgressDoneColor0 = 0;
uint32_t rmProgressDoneColor1 = 0;
uint32_t rmLabActiveColor = 0;
uint32_t rmPulseColor = 0;
uint32_t rmNoResearchItemColor = 0;
uint32_t rmMarqueeOnColor = 0;
uint32_t rmMarqueeSemiOnColor = 0;
uint32_t rmMarqueeOffColor = 0;
uint32_t ioListTextColor = tweakColor(0, 100, 160, 255);
uint32_t ioSelectedTextColor = tweakColor(255, 255, 255, 255);
// Red 151, green 71, blue 23, a brown orange. The dark partner on the next line is red 58, green
// 27, blue 8. The two are separate variables with separate rows, so changing one in the script
// does not darken or lighten the other.
uint32_t selShipResourceColor = 0xFF174797;
uint32_t selShipDarkResourceColor = 0xFF081B3A;
uint32_t selSelectingColor = 0xFFC8C864;
// Green, yellow and red here are 0xFF63E36B (red 107, green 227, blue 99), 0xFF1DD7D5 (red 213,
// green 215, blue 29) and 0xFF1D1DD7 (red 215, green and blue 29).
uint32_t selShipHealthGreen = 0xFF63E36B;
uint32_t selShipHealthYellow = 0xFF1DD7D5;
uint32_t selShipHealthRed = 0xFF1D1DD7;
uint32_t selShipHealthDarkGreen = 0xFF429747;
uint32_t selShipHealthDarkYellow = 0xFF138F8E;
uint32_t selShipHealthDarkRed = 0xFF13138E;
// The three Solid colours start out equal to the three Dark ones, green to green, yellow to yellow
// and red to red. They are still independent variables, so a script that retunes the Dark set has
// to name the Solid set as well if both are meant to stay alike.
uint32_t selShipHealthSolidGreen = 0xFF429747;
uint32_t selShipHealthSolidYellow = 0xFF138F8E;
uint32_t selShipHealthSolidRed = 0xFF13138E;
// In spite of the name the built-in value is a blue: 0xFFF93E2C unpacks to red 44, green 62, blue
// 249. Its dark partner 0xFFA6291D is a blue as well, with red 29, green 41 and blue 166.
uint32_t selFuelColorGreen = 0xFFF93E2C;
uint32_t selFuelColorRed = 0xFF1D1DD7;
uint32_t selFuelColorDarkGreen = 0xFFA6291D;
uint32_t selFuelColorDarkRed = 0xFF13138E;
uint32_t mgGameWhisperedColor = 0;
uint32_t mgGamePrivateChatColor = 0;
uint32_t mgGameNormalChatColor = 0;
uint32_t mgGameMessageChatColor = 0;
uint32_t mgWhisperedColor = 0;
uint32_t mgPrivateChatColor = 0;
uint32_t mgNormalChatColor = 0;
uint32_t mgMessageChatColor = 0;
uint32_t mgUserNameColor = 0;
uint32_t mgCurrentChannelColor = 0;
uint32_t mgChannelTitleColor = 0;
uint32_t mgChannelListNormalColor = 0;
uint32_t mgChannelListSelectedColor = 0;
uint32_t mgTitleFlashColor = 0;
uint32_t mgGameListTitleColor = 0;
uint32_t mgGameListNormalColor = 0;
uint32_t mgGameListSelectedColor = 0;
uint32_t mgGameListStartedColor = 0;
uint32_t mgGameListDiffVersionColor = 0;
uint32_t mgCurrentGameColor = 0;
uint32_t mgNumberOfHumansColor = 0;
uint32_t mgNumberOfComputersColor = 0;
uint32_t mgConnectingStatusColor = 0;
uint32_t mgMessageBoxColor = 0;
uint32_t lgProtocalFontColor = 0;
// Red and green full, blue none: 0xFF00FFFF, a yellow.
uint32_t alliescolor = tweakColor(255, 255, 0, 255);
uint32_t TW_MOVE_ATTACK_POINT_LINE_COLOR_IN_RANGE = 0;
uint32_t TW_MOVE_ATTACK_POINT_LINE_COLOR_NOT_IN_RANGE = 0;
uint32_t TW_MOVE_ATTACK_PIE_COLOR = 0;
uint32_t TW_MOVE_ATTACK_SPOKE_COLOR = 0;
uint32_t versionColor = tweakColor(255, 255, 255, 255);
uint32_t TW_MOVE_HYPERSPACE_COLOUR = 0;
uint32_t TW_MOVE_POINT_HYPERSPACE_LINE_COLOR = 0;
uint32_t TW_MOVE_SPOKE_HYPERSPACE_COLOR = 0;
uint32_t TW_MOVE_HEADING_HYPERSPACE_COLOR = 0;
uint32_t TW_RU_READOUT_COLOR_BAD = 0;
uint32_t TW_RU_READOUT_COLOR_GOOD = 0;
uint32_t TW_OV_PING_COLOUR_IN = 0;
uint32_t TW_OV_PING_COLOUR_OUT = 0;
uint32_t TW_GRAVWELL_SPHERE_COLOUR = 0;
uint32_t TW_CLOAKGENERATOR_SPHERE_COLOUR = 0;
uint32_t TW_DFGF_SPHERE_COLOUR = 0;
uint32_t TW_PROXIMITY_SPHERE_COLOUR = 0;
uint32_t TW_PROXIMITY_SPHERE_COLOUR_FOUND = 0;
uint32_t TW_PROXIMITY_RING_COLOUR = 0;

// The floats from here down to armourPiercingModifier have rows with tweakReadReal, and those of
// the following block have rows with tweakReadRealSquared. The grouping is only for the reader;
// what decides how a script number is treated is the parser in the table row, so a variable moved
// between the blocks needs its row changed too.
float cmFloatRefundRatio = 1.0f;
float RETALIATE_ZONE = 1000.0f;
float BLAST_CONSTANT = 100000.0f;
float BLAST_RADIUS_MULTIPLE_DEFAULT = 1.5f;
float BLAST_DAMAGE_MAX_PERCENT = 0.5f;
float BLAST_CONSTANT_SCUTTLE = 150000.0f;
float BLAST_RADIUS_SCUTTLE_BONUS = 1.33f;
float BLAST_DAMAGE_MAX_PERCENT_SCUTTLE = 0.75f;
// The LO and HI names down to ROLLCRAZYHI form ranges, symmetric about zero by default. The two
// ends are read by separate rows and nothing here compares them. A script that gives only one end
// is paired with the built-in other one: a YAWROCKLO of 150 alone would stand above the YAWROCKHI
// of 100.
float YAWEXPLOSIONROCKLO = -100.0f;
float YAWEXPLOSIONROCKHI = 100.0f;
float PITCHEXPLOSIONROCKLO = -100.0f;
float PITCHEXPLOSIONROCKHI = 100.0f;
float ROLLEXPLOSIONROCKLO = -100.0f;
float ROLLEXPLOSIONROCKHI = 100.0f;
float YAWROCKLO = -100.0f;
float YAWROCKHI = 100.0f;
float PITCHROCKLO = -100.0f;
float PITCHROCKHI = 100.0f;
float ROLLROCKLO = -100.0f;
float ROLLROCKHI = 100.0f;
float YAWCAREENLO = -100.0f;
float YAWCAREENHI = 100.0f;
float PITCHCAREENLO = -100.0f;
float PITCHCAREENHI = 100.0f;
float ROLLCAREENLO = -100.0f;
float ROLLCAREENHI = 100.0f;
// The CRAZY ranges are a tenth of the ones above, -10 to 10 instead of -100 to 100.
float YAWCRAZYLO = -10.0f;
float YAWCRAZYHI = 10.0f;
float PITCHCRAZYLO = -10.0f;
float PITCHCRAZYHI = 10.0f;
float ROLLCRAZYLO = -10.0f;
float ROLLCRAZYHI = 10.0f;
// The two FADE distances are plain values, while their neighbours RENDER_VIEWABLE_DISTANCE_SQR and
// RENDER_MAXVIEWABLE_DISTANCE_SQR hold squares. Compare like with like: 3500 belongs with a
// distance of 10000, not with the stored 1.0e8.
float RENDER_VIEWABLE_FADE = 3500.0f;
float RENDER_MAXVIEWABLE_FADE = 4500.0f;
float BG_RADIUS = 20000.0f;
// The per-class fades start at 1.0e8, the same number as most of the RENDER_LIMIT values, but they
// are read with tweakReadReal and the limits with tweakReadRealSquared. One and the same script
// number therefore does not go through the same parser for a fade and for a limit.
float RENDER_FADE_MOTHERSHIP = 1.0e8f;
float RENDER_FADE_HEAVYCRUISER = 1.0e8f;
float RENDER_FADE_CARRIER = 1.0e8f;
float RENDER_FADE_DESTROYER = 1.0e8f;
float RENDER_FADE_FRIGATE = 1.0e8f;
float RENDER_FADE_CORVETTE = 1.0e8f;
float RENDER_FADE_FIGHTER = 1.0e8f;
float RENDER_FADE_RESOURCE = 1.0e8f;
float RENDER_FADE_NONCOMBAT = 1.0e8f;
float VERYBIGSHIP_SIZE = 1500.0f;
float OUT_OF_FUEL_FRICTION = 0.0f;
float SHIP_CRAZY_FRICTION = 0.95f;
float DONT_DRIFT_FRICTION = 0.99f;
// Two bounds of a band around zero, -5 to 5, and again two independent rows: a script that wants a
// symmetric band has to give both.
float CONSIDERED_STILL_LO = -5.0f;
float CONSIDERED_STILL_HI = 5.0f;
float pieMaxMoveHorizontal = 15000.0f;
float pieMaxMoveVertical = 15000.0f;
float pieCircleSizeMax = 0.0f;
float pieCircleSizeMin = 0.0f;
float TW_CURSORTEXT_DELAY_TIME = 1.0f;
float TW_MOVETO_CIRCLE_RADIUS = 1.2f;
float TW_MOVETO_PULSE_SPEED_SCALE = 2.0f;
float TW_MOVETO_ENDCIRCLE_RADIUS = 160.0f;
float TO_PULSE1_SPEED = 0.0f;
float TO_PULSE2_SPEED = 0.0f;
float TO_DELAY_PULSE1 = 0.0f;
float TO_DELAY_PULSE2 = 0.0f;
float TO_CROSS_HALF_SIZE = 0.0f;
float TO_PULSE1_SIZE = 0.0f;
float TO_PULSE2_SIZE = 0.0f;
float FLASH_TIMER = 0.3f;
float COLLDAMAGE_VELOCITY_TANGENT_SCALE = 1000.0f;
float COLLDAMAGE_DEFAULTMIN_FRACTION = 0.2f;
float COLLDAMAGE_DEFAULTMAX_FRACTION = 1.0f;
// Lower and upper end of a time range, 5 to 10. Keep the first no greater than the second when
// changing either.
float PLAYERLOSE_SHIPDEATHTIMEMIN = 5.0f;
float PLAYERLOSE_SHIPDEATHTIMEMAX = 10.0f;
float WAIT_TIME_TO_QUIT = 10.0f;
float WAIT_TIME_TO_WIN = 5.0f;
float FACEOFF_DISTANCE = 5000.0f;
float STATFIGHT_TIMEOUT_TIME = 1000.0f;
float GUNTUNE_SPEED = 0.0f;
float selMinSelectionRadius = 0.0f;
float selDepthSelectMultiplier = 3.5f;
float TW_NOONE_SEE_TIME = 0.0f;
float TW_FIRST_SEE_TIME = 0.0f;
float TW_SECOND_SEE_TIME = 0.0f;
float tweakMinDistBeforeTargetLoss = 0.0f;
// Indexed by Evasive, Neutral and Aggressive, which therefore have to stay within 0 to 2. The
// three elements start at 0 and have a table row apiece, with no row for the array as a whole, so
// a fourth value in that enumeration needs a larger array and another row.
float tweakRandomNess[3] = {};
float tweakBoostIfDodging = 0.0f;
float tweakBoostIfFlightMan = 0.0f;
float attrVELOCITY_TOWARDS = 200.0f;
float attrVELOCITY_TOWARDS_DEVIATION = 0.0f;
float attrKillerCollDamage = 5000.0f;
float attrHEADSHOTVELOCITY_TOWARDS = 400.0f;
float attrHEADSHOTVELOCITY_TOWARDS_DEVIATION = 0.0f;
float attrHEADSHOTKillerCollDamage = 10000.0f;
float attrRING_WIDTH_SCALE = 0.5f;
// Indexed by the six TRANS_ constants, with one row for each. All start at 0 here, so a side that
// the script leaves out keeps a modifier of 0, not a neutral 1.
float capitalSideModifiers[6] = {};
float friendlyFireModifier = 0.5f;
float TW_RETIRE_MONEYBACK_RATIO = 0.0f;
float mrNumberDoublePressTime = 0.5f;
float mrFastMoveShipClickTime = 0.5f;
float TW_ScuttleReconfirmTime = 3.0f;
float TW_Bounty_ResourcesCollected = 0.0f;
float TW_Bounty_AllyStrength = 0.0f;
float TW_Bounty_ResourcesKilled = 0.0f;
float TW_HARVESTER_DAMAGE_PER_SECOND = 0.0f;
// One element per ship class, indexed by the CLASS_ constants from the rows in tweakGlobalTable.
// capShipLieFlatInGeneralSpeedSqrTolerance has the same nine classes as its index, so a new class
// means enlarging both arrays and adding a row for each.
float capShipLieFlatInGeneralDistanceTolerance[9] = {};
float TW_HOLDING_PATTERN_PATHTIME = 0.0f;
float TW_HOLDING_PATTERN_PATH_DISTANCE = 0.0f;
float TW_HOLDING_PATTERN_NUM_TURNS = 0.0f;
float TW_HOLDING_PATTERN_PATH_MAX_SPEED = 0.0f;
float MINING_BASE_ROTATION_SPEED = 0.1f;
float MINING_BASE_VERTICAL_DIST_HACK = 3400.0f;
float TW_HOLDING_PATTERN_HEADING_COEFFICIENT = 0.0f;
float TW_HOLDING_PATTERN_RIGHT_COEFFICIENT = 0.0f;
float selShipHealthGreenFactor = 0.0f;
float selShipHealthYellowFactor = 0.0f;
float COLLISION_CLEAR_TIME = 5.0f;
float COLLISION_REPULSE_FACTOR = 500.0f;
float SCAFFOLD_SCARRED_ROTX = 0.0f;
float SCAFFOLD_SCARRED_ROTY = 0.0f;
float SCAFFOLD_SCARRED_ROTZ = 0.0f;
float SCAFFOLDFINGERA_SCARRED_ROTX = 0.0f;
float SCAFFOLDFINGERA_SCARRED_ROTY = 0.0f;
float SCAFFOLDFINGERA_SCARRED_ROTZ = 0.0f;
float SCAFFOLDFINGERB_SCARRED_ROTX = 0.0f;
float SCAFFOLDFINGERB_SCARRED_ROTY = 0.0f;
float SCAFFOLDFINGERB_SCARRED_ROTZ = 0.0f;
float SALVAGE_MIN_RETROFIT_TIME = 0.0f;
float SALVAGE_MAX_RETROFIT_TIME = 0.0f;
float TW_R1_MOTHERSHIP_DOOR_OFFSET_MODIFIER = 0.0f;
float TW_SCUTTLE_CONFIRM_TIME = 0.0f;
float TW_MULTIPLAYER_HYPERSPACE_WAIT_IN_ETHER_TIME = 0.0f;
float TW_PING_MAX_DISPERSAL = 0.0f;
float TW_OV_PING_RATE_IN = 0.0f;
float TW_OV_PING_MIN_SIZE_IN = 0.0f;
float TW_OV_PING_MAX_SIZE_IN = 0.0f;
float TW_OV_PING_RATE_OUT = 0.0f;
float TW_OV_PING_MIN_SIZE_OUT = 0.0f;
float TW_OV_PING_MAX_SIZE_OUT = 0.0f;
float TW_HYPERSPACE_TELEGRAPH_WAIT_TIME = 0.0f;
float TW_SV_MAN_VERY_LOW = 0.0f;
float TW_SV_MAN_LOW = 0.0f;
float TW_SV_MAN_MEDIUM = 0.0f;
float TW_SV_MAN_HIGH = 0.0f;
float TW_R1_DOOR_DOCK_TOLERANCE = 0.0f;
float SLOW_INTERNETPRINTTIME = 0.0f;
float TW_GLOBAL_PASSIVE_ATTACK_CANCEL_MODIFIER = 0.0f;
float twHyperedIntoDamage = 0.0f;
float twHyperingInDamage = 0.0f;
float TW_BURST_ATTACK_FORCE_MODIFIER = 0.0f;
float burstRadius = 0.0f;
// Element i starts at 0.25 * (i + 1): index 0 is 0.25, index 3 is 1.0 and index 7 is 2.0. The rows
// name the elements one by one, so a script can replace a single step and leave the others on this
// scale.
float REGROW_RATE_MODIFIER[8] = {0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f};
float armourPiercingModifier = 1.5f;

// The defaults in this block are already squares: 1.0e8 is 10000 squared and 4.0e8 on the next
// line is 20000 squared. Give a new default in the same squared form, because the initialiser does
// not pass through the parser of the row.
float RENDER_VIEWABLE_DISTANCE_SQR = 1.0e8f;
float RENDER_MAXVIEWABLE_DISTANCE_SQR = 4.0e8f;
// As a distance this is 20000, twice the 10000 behind the 1.0e8 of the other classes; the stored
// numbers differ by a factor of four because they are squares.
float RENDER_LIMIT_MOTHERSHIP = 4.0e8f;
float RENDER_LIMIT_HEAVYCRUISER = 1.0e8f;
float RENDER_LIMIT_CARRIER = 1.0e8f;
float RENDER_LIMIT_DESTROYER = 1.0e8f;
float RENDER_LIMIT_FRIGATE = 1.0e8f;
float RENDER_LIMIT_CORVETTE = 1.0e8f;
float RENDER_LIMIT_FIGHTER = 1.0e8f;
float RENDER_LIMIT_RESOURCE = 1.0e8f;
float RENDER_LIMIT_NONCOMBAT = 1.0e8f;
// The speed counterpart of capShipLieFlatInGeneralDistanceTolerance, with the same class index but
// another parser: the distances use tweakReadReal and these use tweakReadRealSquared.
float capShipLieFlatInGeneralSpeedSqrTolerance[9] = {};
// The name has no SQR, yet the row uses tweakReadRealSquared like the rest of this block. The
// built-in 4.0 is the square of 2.
float GLANCE_COLLISION_VEL_RATIO = 4.0f;

int32_t TW_CURSORTEXT_X = 0;
int32_t TW_CURSORTEXT_Y = 430;
int32_t MIN_SHIPS_TO_FIGHT = 5;
int32_t ferSelectedDotMarginX = 0;
int32_t ferSelectedDotMarginY = 0;
int32_t feMenuScreenMarginX = 0;
int32_t feMenuScreenMarginY = 0;
int32_t feMenuOverlapMarginX = 0;
int32_t feMenuOverlapMarginY = 0;
int32_t cmSelectTopAdjust = 0;
int32_t cmSelectBottomAdjust = 0;
int32_t cmSelectLeftAdjust = 0;
int32_t cmSelectRightAdjust = 0;
int32_t TO_PLAYERLIST_Y = 480;
int32_t TO_PLAYERLIST_X = 10;
int32_t resourceStartSmall = 400;
int32_t resourceStartMedium = 1000;
int32_t resourceStartLarge = 3000;
int32_t tweakCheckMissileTargetLossRate = 0;
int32_t tweakNumTimesCheck = 0;
// Paired with TW_ProximitySensorSearchFrame further down, 27 by default. The binary form of 31 is
// five set bits, and 27 lies within it.
int32_t TW_ProximitySensorSearchRate = 31;
int32_t mrFastMoveShipClickX = 5;
int32_t mrFastMoveShipClickY = 5;
// Many of the RATE and MASK values from here on are one less than a power of two, such as 1, 7,
// 15, 31, 127 and 255, so all their low bits are set. In a test like (counter & 31) == 21 such a
// mask matches once in 32 counts. Keep the form when changing one: 30 in place of 31 would drop
// the lowest bit, and the odd 21 could not match any more.
int32_t TUTORIAL_QIV_UPDATE_MASK = 1;
int32_t TUTORIAL_QIV_UPDATE_FRAME = 0;
int32_t SP_QIV_UPDATE_FRAME = 0;
int32_t MINE_DO_SEARCH_MASK = 15;
int32_t CHECKBOGEY_FRAME = 1;
int32_t SPHERE_CHECK_TARGET_MASK = 31;
// A FRAME value has to lie between 0 and its mask, here 31. Under a mask test a larger one, such
// as 40, would not be reached by any count.
int32_t SPHERE_CHECK_TARGET_FRAME = 21;
int32_t CHECK_ATTACKMOVE_TO_MOVE_RATE = 31;
int32_t CHECK_ATTACKMOVE_TO_MOVE_FRAME = 22;
// Mask 7 is shared by several pairs, here with frame 2. The render lists, the collision blobs and
// the battle ping use frames 1, 3, 6 and 4 with it, so under a mask test the five fall on
// different counts. Look at all of them before giving one a new frame.
int32_t FORMATION_ERROR_CALCULATE_RATE = 7;
int32_t FORMATION_ERROR_CALCULATE_FRAME = 2;
int32_t EnemyNearByCheckRate = 15;
int32_t EnemyNearByCheckFrame = 14;
int32_t RetreatCheckRate = 31;
int32_t RetreatCheckFrame = 26;
int32_t ATTACKMEMORY_CLEANUP_RATE = 255;
int32_t ATTACKMEMORY_CLEANUP_FRAME = 254;
int32_t TW_ProximitySensorSearchFrame = 27;
// This rate, the next two and CLOAKGENERATOR_CLOAKCHECK_RATE have no FRAME variable beside them in
// this group, so there is no offset to tune for them from the script.
int32_t CHECK_PASSIVE_ATTACK_RATE = 15;
int32_t CHECK_PASSIVE_ATTACK_WHILEMOVING_RATE = 31;
int32_t CHECK_SHIP_OUTOFWORLD_RATE = 127;
// A reference, not a variable of its own: it is a second name for the field in spCampaignState.
// The table row writes the script number straight into the campaign state, and whatever else
// changes that field shows up here at once. The field has to stay an int32_t for the binding to
// compile.
int32_t& Asteroid0sCanMove = spCampaignState.asteroidsCanMove;
int32_t REFRESH_RENDERLIST_RATE = 7;
int32_t REFRESH_RENDERLIST_FRAME = 1;
int32_t REFRESH_MINORRENDERLIST_RATE = 7;
int32_t REFRESH_MINORRENDERLIST_FRAME = 3;
int32_t REFRESH_COLLBLOB_RATE = 7;
int32_t REFRESH_COLLBLOB_FRAME = 6;
// Has no rate of its own. Its name goes with REFRESH_COLLBLOB_RATE, and the frame 4 differs from
// the 6 of REFRESH_COLLBLOB_FRAME.
int32_t REFRESH_COLLBLOB_BATTLEPING_FRAME = 4;
int32_t REFRESH_RESEARCH_RATE = 15;
int32_t REFRESH_RESEARCH_FRAME = 13;
int32_t CHECK_BOUNTIES_RATE = 127;
int32_t CHECK_BOUNTIES_FRAME = 101;
int32_t CLOAKGENERATOR_CLOAKCHECK_RATE = 15;

// This value and the next are read with tweakReadUint and not with the squaring parser used for
// the float limits, so the script has to give the number in the form in which it is stored.
uint32_t MAX_MOVE_DISTANCE = 196000000;
uint32_t MAX_HARVEST_DISTANCE = 196000000;
uint32_t TW_FIRST_SEE_PERCENTAGE = 0;
uint32_t TW_SECOND_SEE_PERCENTAGE = 0;
uint32_t lagSlowCompX = 0;
uint32_t lagSlowCompY = 0;
uint32_t lagSlowIntX = 0;
uint32_t lagSlowIntY = 0;

// A flag kept in a full int32_t because its row uses tweakReadBool. The parser gets an untyped
// row, so the type of a variable and the parser of its row have to be changed together.
int32_t shipsRetaliate = 1;

// The 16-bit values use tweakReadUshort and can hold at most 65535. Do not switch their rows to
// tweakReadInt without widening the variables, since a four-byte write would run over what lies
// behind them.
uint16_t singleMachineNumPlayers = 2;
uint16_t TW_MESSAGE_DELAY_TIME = 0;

// One byte, read with tweakReadUbyte, so at most 255.
uint8_t AUTOSTABILIZE_FRAME_KICK_IN = 8;
// The global table; "TW_ProximitySensorSearchRate" stands twice, both rows on
// the same variable.  The game set-up rows are keyed "tpGameCreated." and the
// field's name.
#define GAME_CREATED_ROW(field, parser) tweakEntry("tpGameCreated." #field, parser, gameDescription.field)
// A row ties a script key to a parser and a target. TWEAK_ROW serves where key and variable share
// a spelling; tweakEntry and tweakEntryFields give the key apart, as with "univBobDensityLow" for
// a field of univBobProperties. Several targets belong to other modules, such as maxlines,
// horseRaceRenderTime and TW_BountySizes. The row of null pointers has to stay last: tables are
// passed on without a length, so it is the only mark of the end.
static const TweakEntry tweakGlobalTable[] = {
    TWEAK_ROW(TM_TechListFont, tweakReadStringCopy),
    TWEAK_ROW(TM_Font, tweakReadStringCopy),
    TWEAK_ROW(DefaultScenario, tweakReadStringCopy),
    TWEAK_ROW(useMission, tweakReadStringCopy),
    TWEAK_ROW(TW_DISTANCE_READOUT_FONT, tweakReadStringCopy),
    TWEAK_ROW(TW_CURSORTEXT_FONT, tweakReadStringCopy),
    TWEAK_ROW(cmShipListFontName, tweakReadStringCopy),
    TWEAK_ROW(svShipStatFontName, tweakReadStringCopy),
    TWEAK_ROW(lmShipListFontName, tweakReadStringCopy),
    TWEAK_ROW(rmTechListFontName, tweakReadStringCopy),
    TWEAK_ROW(rmTechInfoFontName, tweakReadStringCopy),
    TWEAK_ROW(ioShipListFontName, tweakReadStringCopy),
    TWEAK_ROW(mgListOfGamesFontName, tweakReadStringCopy),
    TWEAK_ROW(mgChatWindowFontName, tweakReadStringCopy),
    TWEAK_ROW(mgUserNameFontName, tweakReadStringCopy),
    TWEAK_ROW(mgCurrentChannelFontName, tweakReadStringCopy),
    TWEAK_ROW(mgChannelListTitleFontName, tweakReadStringCopy),
    TWEAK_ROW(mgChannelListFontName, tweakReadStringCopy),
    TWEAK_ROW(mgGameListTitleFontName, tweakReadStringCopy),
    TWEAK_ROW(mgGameChatFontName, tweakReadStringCopy),
    TWEAK_ROW(mgGameUserNameFontName, tweakReadStringCopy),
    TWEAK_ROW(mgCurrentGameFontName, tweakReadStringCopy),
    TWEAK_ROW(mgOptionsFontName, tweakReadStringCopy),
    TWEAK_ROW(mgConnectingFontName, tweakReadStringCopy),
    TWEAK_ROW(mgMessageBoxFontName, tweakReadStringCopy),
    TWEAK_ROW(lgProtocalFontName, tweakReadStringCopy),
    TWEAK_ROW(poHeadingFontName, tweakReadStringCopy),
    TWEAK_ROW(poTextFontName, tweakReadStringCopy),
    TWEAK_ROW(TM_StandardTextColor, tweakReadColor),
    TWEAK_ROW(TM_CantAffordTextColor, tweakReadColor),
    TWEAK_ROW(TM_SelectionTextColor, tweakReadColor),
    TWEAK_ROW(TM_SelectionRectColor, tweakReadColor),
    TWEAK_ROW(R1BulletColor, tweakReadColor),
    TWEAK_ROW(R2BulletColor, tweakReadColor),
    TWEAK_ROW(TW_MOVE_PIZZA_COLOR, tweakReadColor),
    TWEAK_ROW(TW_MOVE_ENEMY_COLOR, tweakReadColor),
    TWEAK_ROW(TW_MOVE_HEADING_COLOR, tweakReadColor),
    TWEAK_ROW(TW_MOVE_SPOKE_COLOR, tweakReadColor),
    TWEAK_ROW(TW_MOVE_POINT_LINE_COLOR, tweakReadColor),
    TWEAK_ROW(TW_MOVE_ORIGIN_COLOR, tweakReadColor),
    TWEAK_ROW(TW_SELECT_BOX_COLOR, tweakReadColor),
    TWEAK_ROW(TW_SHIP_LINE_COLOR, tweakReadColor),
    TWEAK_ROW(TW_SHIP_LINE_CLOSEST_COLOR, tweakReadColor),
    TWEAK_ROW(TW_DISTANCE_READOUT_COLOR, tweakReadColor),
    TWEAK_ROW(TW_CURSORTEXT_COLOR, tweakReadColor),
    TWEAK_ROW(TW_MOVETO_LINE_COLOR, tweakReadColor),
    TWEAK_ROW(TW_MOVETO_PULSE_COLOR, tweakReadColor),
    TWEAK_ROW(TW_ATTMOVETO_LINE_COLOR, tweakReadColor),
    TWEAK_ROW(TW_ATTMOVETO_PULSE_COLOR, tweakReadColor),
    TWEAK_ROW(TO_SPHERE_COLOR, tweakReadColor),
    TWEAK_ROW(TO_PULSE1_COLOR, tweakReadColor),
    TWEAK_ROW(TO_PULSE2_COLOR, tweakReadColor),
    TWEAK_ROW(TO_CROSS_COLOR1, tweakReadColor),
    TWEAK_ROW(TO_CROSS_COLOR2, tweakReadColor),
    TWEAK_ROW(cmStandardTextColor, tweakReadColor),
    TWEAK_ROW(cmClassHeadingTextColor, tweakReadColor),
    TWEAK_ROW(cmSelectionTextColor, tweakReadColor),
    TWEAK_ROW(cmBuildingTextColor, tweakReadColor),
    TWEAK_ROW(cmProgressShipColor, tweakReadColor),
    TWEAK_ROW(cmProgressTotalColor, tweakReadColor),
    TWEAK_ROW(cmCapsExceededTextColor, tweakReadColor),
    TWEAK_ROW(lmShipListTextColor, tweakReadColor),
    TWEAK_ROW(lmShipSelectedTextColor, tweakReadColor),
    TWEAK_ROW(lmUsedColor, tweakReadColor),
    TWEAK_ROW(lmAvailableColor, tweakReadColor),
    TWEAK_ROW(rmSelectionTextColor, tweakReadColor),
    TWEAK_ROW(rmResearchingTextColor, tweakReadColor),
    TWEAK_ROW(rmCantResearchTextColor, tweakReadColor),
    TWEAK_ROW(rmStandardTextColor, tweakReadColor),
    TWEAK_ROW(rmClassHeadingTextColor, tweakReadColor),
    TWEAK_ROW(rmProgressToGoColor, tweakReadColor),
    TWEAK_ROW(rmProgressDoneColor0, tweakReadColor),
    TWEAK_ROW(rmProgressDoneColor1, tweakReadColor),
    TWEAK_ROW(rmLabActiveColor, tweakReadColor),
    TWEAK_ROW(rmPulseColor, tweakReadColor),
    TWEAK_ROW(rmNoResearchItemColor, tweakReadColor),
    TWEAK_ROW(rmMarqueeOnColor, tweakReadColor),
    TWEAK_ROW(rmMarqueeSemiOnColor, tweakReadColor),
    TWEAK_ROW(rmMarqueeOffColor, tweakReadColor),
    TWEAK_ROW(ioListTextColor, tweakReadColor),
    TWEAK_ROW(ioSelectedTextColor, tweakReadColor),
    TWEAK_ROW(selShipResourceColor, tweakReadColor),
    TWEAK_ROW(selShipDarkResourceColor, tweakReadColor),
    TWEAK_ROW(selSelectingColor, tweakReadColor),
    TWEAK_ROW(selShipHealthGreen, tweakReadColor),
    TWEAK_ROW(selShipHealthYellow, tweakReadColor),
    TWEAK_ROW(selShipHealthRed, tweakReadColor),
    TWEAK_ROW(selShipHealthDarkGreen, tweakReadColor),
    TWEAK_ROW(selShipHealthDarkYellow, tweakReadColor),
    TWEAK_ROW(selShipHealthDarkRed, tweakReadColor),
    TWEAK_ROW(selShipHealthSolidGreen, tweakReadColor),
    TWEAK_ROW(selShipHealthSolidYellow, tweakReadColor),
    TWEAK_ROW(selShipHealthSolidRed, tweakReadColor),
    TWEAK_ROW(selFuelColorGreen, tweakReadColor),
    TWEAK_ROW(selFuelColorRed, tweakReadColor),
    TWEAK_ROW(selFuelColorDarkGreen, tweakReadColor),
    TWEAK_ROW(selFuelColorDarkRed, tweakReadColor),
    TWEAK_ROW(mgGameWhisperedColor, tweakReadColor),
    TWEAK_ROW(mgGamePrivateChatColor, tweakReadColor),
    TWEAK_ROW(mgGameNormalChatColor, tweakReadColor),
    TWEAK_ROW(mgGameMessageChatColor, tweakReadColor),
    TWEAK_ROW(mgWhisperedColor, tweakReadColor),
    TWEAK_ROW(mgPrivateChatColor, tweakReadColor),
    TWEAK_ROW(mgNormalChatColor, tweakReadColor),
    TWEAK_ROW(mgMessageChatColor, tweakReadColor),
    TWEAK_ROW(mgUserNameColor, tweakReadColor),
    TWEAK_ROW(mgCurrentChannelColor, tweakReadColor),
    TWEAK_ROW(mgChannelTitleColor, tweakReadColor),
    TWEAK_ROW(mgChannelListNormalColor, tweakReadColor),
    TWEAK_ROW(mgChannelListSelectedColor, tweakReadColor),
    TWEAK_ROW(mgTitleFlashColor, tweakReadColor),
    TWEAK_ROW(mgGameListTitleColor, tweakReadColor),
    TWEAK_ROW(mgGameListNormalColor, tweakReadColor),
    TWEAK_ROW(mgGameListSelectedColor, tweakReadColor),
    TWEAK_ROW(mgGameListStartedColor, tweakReadColor),
    TWEAK_ROW(mgGameListDiffVersionColor, tweakReadColor),
    TWEAK_ROW(mgCurrentGameColor, tweakReadColor),
    TWEAK_ROW(mgNumberOfHumansColor, tweakReadColor),
    TWEAK_ROW(mgNumberOfComputersColor, tweakReadColor),
    TWEAK_ROW(mgConnectingStatusColor, tweakReadColor),
    TWEAK_ROW(mgMessageBoxColor, tweakReadColor),
    TWEAK_ROW(lgProtocalFontColor, tweakReadColor),
    TWEAK_ROW(alliescolor, tweakReadColor),
    TWEAK_ROW(gcGamePrivateChatColor, tweakReadColor),
    TWEAK_ROW(gcGameWhisperedColor, tweakReadColor),
    TWEAK_ROW(gcGameNormalChatColor, tweakReadColor),
    TWEAK_ROW(TW_MOVE_ATTACK_POINT_LINE_COLOR_IN_RANGE, tweakReadColor),
    TWEAK_ROW(TW_MOVE_ATTACK_POINT_LINE_COLOR_NOT_IN_RANGE, tweakReadColor),
    TWEAK_ROW(TW_MOVE_ATTACK_PIE_COLOR, tweakReadColor),
    TWEAK_ROW(TW_MOVE_ATTACK_SPOKE_COLOR, tweakReadColor),
    TWEAK_ROW(versionColor, tweakReadColor),
    TWEAK_ROW(TW_MOVE_HYPERSPACE_COLOUR, tweakReadColor),
    TWEAK_ROW(TW_MOVE_POINT_HYPERSPACE_LINE_COLOR, tweakReadColor),
    TWEAK_ROW(TW_MOVE_SPOKE_HYPERSPACE_COLOR, tweakReadColor),
    TWEAK_ROW(TW_MOVE_HEADING_HYPERSPACE_COLOR, tweakReadColor),
    TWEAK_ROW(TW_RU_READOUT_COLOR_BAD, tweakReadColor),
    TWEAK_ROW(TW_RU_READOUT_COLOR_GOOD, tweakReadColor),
    TWEAK_ROW(TW_OV_PING_COLOUR_IN, tweakReadColor),
    TWEAK_ROW(TW_OV_PING_COLOUR_OUT, tweakReadColor),
    TWEAK_ROW(TW_GRAVWELL_SPHERE_COLOUR, tweakReadColor),
    TWEAK_ROW(TW_CLOAKGENERATOR_SPHERE_COLOUR, tweakReadColor),
    TWEAK_ROW(TW_DFGF_SPHERE_COLOUR, tweakReadColor),
    TWEAK_ROW(TW_PROXIMITY_SPHERE_COLOUR, tweakReadColor),
    TWEAK_ROW(TW_PROXIMITY_SPHERE_COLOUR_FOUND, tweakReadColor),
    TWEAK_ROW(TW_PROXIMITY_RING_COLOUR, tweakReadColor),
    TWEAK_ROW(cmFloatRefundRatio, tweakReadReal),
    TWEAK_ROW(RETALIATE_ZONE, tweakReadReal),
    TWEAK_ROW(BLAST_CONSTANT, tweakReadReal),
    TWEAK_ROW(BLAST_RADIUS_MULTIPLE_DEFAULT, tweakReadReal),
    TWEAK_ROW(BLAST_DAMAGE_MAX_PERCENT, tweakReadReal),
    TWEAK_ROW(BLAST_CONSTANT_SCUTTLE, tweakReadReal),
    TWEAK_ROW(BLAST_RADIUS_SCUTTLE_BONUS, tweakReadReal),
    TWEAK_ROW(BLAST_DAMAGE_MAX_PERCENT_SCUTTLE, tweakReadReal),
    TWEAK_ROW(YAWEXPLOSIONROCKLO, tweakReadReal),
    TWEAK_ROW(YAWEXPLOSIONROCKHI, tweakReadReal),
    TWEAK_ROW(PITCHEXPLOSIONROCKLO, tweakReadReal),
    TWEAK_ROW(PITCHEXPLOSIONROCKHI, tweakReadReal),
    TWEAK_ROW(ROLLEXPLOSIONROCKLO, tweakReadReal),
    TWEAK_ROW(ROLLEXPLOSIONROCKHI, tweakReadReal),
    TWEAK_ROW(YAWROCKLO, tweakReadReal),
    TWEAK_ROW(YAWROCKHI, tweakReadReal),
    TWEAK_ROW(PITCHROCKLO, tweakReadReal),
    TWEAK_ROW(PITCHROCKHI, tweakReadReal),
    TWEAK_ROW(ROLLROCKLO, tweakReadReal),
    TWEAK_ROW(ROLLROCKHI, tweakReadReal),
    TWEAK_ROW(YAWCAREENLO, tweakReadReal),
    TWEAK_ROW(YAWCAREENHI, tweakReadReal),
    TWEAK_ROW(PITCHCAREENLO, tweakReadReal),
    TWEAK_ROW(PITCHCAREENHI, tweakReadReal),
    TWEAK_ROW(ROLLCAREENLO, tweakReadReal),
    TWEAK_ROW(ROLLCAREENHI, tweakReadReal),
    TWEAK_ROW(YAWCRAZYLO, tweakReadReal),
    TWEAK_ROW(YAWCRAZYHI, tweakReadReal),
    TWEAK_ROW(PITCHCRAZYLO, tweakReadReal),
    TWEAK_ROW(PITCHCRAZYHI, tweakReadReal),
    TWEAK_ROW(ROLLCRAZYLO, tweakReadReal),
    TWEAK_ROW(ROLLCRAZYHI, tweakReadReal),
    TWEAK_ROW(RENDER_VIEWABLE_FADE, tweakReadReal),
    TWEAK_ROW(RENDER_MAXVIEWABLE_FADE, tweakReadReal),
    TWEAK_ROW(BG_RADIUS, tweakReadReal),
    TWEAK_ROW(RENDER_FADE_MOTHERSHIP, tweakReadReal),
    TWEAK_ROW(RENDER_FADE_HEAVYCRUISER, tweakReadReal),
    TWEAK_ROW(RENDER_FADE_CARRIER, tweakReadReal),
    TWEAK_ROW(RENDER_FADE_DESTROYER, tweakReadReal),
    TWEAK_ROW(RENDER_FADE_FRIGATE, tweakReadReal),
    TWEAK_ROW(RENDER_FADE_CORVETTE, tweakReadReal),
    TWEAK_ROW(RENDER_FADE_FIGHTER, tweakReadReal),
    TWEAK_ROW(RENDER_FADE_RESOURCE, tweakReadReal),
    TWEAK_ROW(RENDER_FADE_NONCOMBAT, tweakReadReal),
    TWEAK_ROW(VERYBIGSHIP_SIZE, tweakReadReal),
    TWEAK_ROW(OUT_OF_FUEL_FRICTION, tweakReadReal),
    TWEAK_ROW(SHIP_CRAZY_FRICTION, tweakReadReal),
    TWEAK_ROW(DONT_DRIFT_FRICTION, tweakReadReal),
    TWEAK_ROW(CONSIDERED_STILL_LO, tweakReadReal),
    TWEAK_ROW(CONSIDERED_STILL_HI, tweakReadReal),
    TWEAK_ROW(pieMaxMoveHorizontal, tweakReadReal),
    TWEAK_ROW(pieMaxMoveVertical, tweakReadReal),
    TWEAK_ROW(pieCircleSizeMax, tweakReadReal),
    TWEAK_ROW(pieCircleSizeMin, tweakReadReal),
    TWEAK_ROW(TW_CURSORTEXT_DELAY_TIME, tweakReadReal),
    TWEAK_ROW(TW_MOVETO_CIRCLE_RADIUS, tweakReadReal),
    TWEAK_ROW(TW_MOVETO_PULSE_SPEED_SCALE, tweakReadReal),
    TWEAK_ROW(TW_MOVETO_ENDCIRCLE_RADIUS, tweakReadReal),
    TWEAK_ROW(TO_PULSE1_SPEED, tweakReadReal),
    TWEAK_ROW(TO_PULSE2_SPEED, tweakReadReal),
    TWEAK_ROW(TO_DELAY_PULSE1, tweakReadReal),
    TWEAK_ROW(TO_DELAY_PULSE2, tweakReadReal),
    TWEAK_ROW(TO_CROSS_HALF_SIZE, tweakReadReal),
    TWEAK_ROW(TO_PULSE1_SIZE, tweakReadReal),
    TWEAK_ROW(TO_PULSE2_SIZE, tweakReadReal),
    TWEAK_ROW(FLASH_TIMER, tweakReadReal),
    TWEAK_ROW(COLLDAMAGE_VELOCITY_TANGENT_SCALE, tweakReadReal),
    TWEAK_ROW(COLLDAMAGE_DEFAULTMIN_FRACTION, tweakReadReal),
    TWEAK_ROW(COLLDAMAGE_DEFAULTMAX_FRACTION, tweakReadReal),
    TWEAK_ROW(PLAYERLOSE_SHIPDEATHTIMEMIN, tweakReadReal),
    TWEAK_ROW(PLAYERLOSE_SHIPDEATHTIMEMAX, tweakReadReal),
    TWEAK_ROW(WAIT_TIME_TO_QUIT, tweakReadReal),
    TWEAK_ROW(WAIT_TIME_TO_WIN, tweakReadReal),
    tweakEntry("univBobDensityLow", tweakReadReal, univBobProperties.densityLow),
    tweakEntry("univBobDensityHigh", tweakReadReal, univBobProperties.densityHigh),
    tweakEntry("univBobStartSphereSize", tweakReadReal, univBobProperties.startSphereSize),
    tweakEntry("univBobRadiusCombineMargin", tweakReadReal, univBobProperties.radiusCombineMargin),
    tweakEntry("univBobSmallestRadius", tweakReadReal, univBobProperties.smallestRadius),
    TWEAK_ROW(FACEOFF_DISTANCE, tweakReadReal),
    TWEAK_ROW(STATFIGHT_TIMEOUT_TIME, tweakReadReal),
    TWEAK_ROW(GUNTUNE_SPEED, tweakReadReal),
    TWEAK_ROW(selMinSelectionRadius, tweakReadReal),
    TWEAK_ROW(selDepthSelectMultiplier, tweakReadReal),
    TWEAK_ROW(TW_NOONE_SEE_TIME, tweakReadReal),
    TWEAK_ROW(TW_FIRST_SEE_TIME, tweakReadReal),
    TWEAK_ROW(TW_SECOND_SEE_TIME, tweakReadReal),
    TWEAK_ROW(horseRaceRenderTime, tweakReadReal),
    TWEAK_ROW(tweakMinDistBeforeTargetLoss, tweakReadReal),
    TWEAK_ROW(tweakRandomNess[Evasive], tweakReadReal),
    TWEAK_ROW(tweakRandomNess[Neutral], tweakReadReal),
    TWEAK_ROW(tweakRandomNess[Aggressive], tweakReadReal),
    TWEAK_ROW(tweakBoostIfDodging, tweakReadReal),
    TWEAK_ROW(tweakBoostIfFlightMan, tweakReadReal),
    TWEAK_ROW(GC_SCROLL_TIME, tweakReadReal),
    TWEAK_ROW(attrVELOCITY_TOWARDS, tweakReadReal),
    TWEAK_ROW(attrVELOCITY_TOWARDS_DEVIATION, tweakReadReal),
    TWEAK_ROW(attrKillerCollDamage, tweakReadReal),
    TWEAK_ROW(attrHEADSHOTVELOCITY_TOWARDS, tweakReadReal),
    TWEAK_ROW(attrHEADSHOTVELOCITY_TOWARDS_DEVIATION, tweakReadReal),
    TWEAK_ROW(attrHEADSHOTKillerCollDamage, tweakReadReal),
    TWEAK_ROW(attrRING_WIDTH_SCALE, tweakReadReal),
    TWEAK_ROW(capitalSideModifiers[TRANS_UP], tweakReadReal),
    TWEAK_ROW(capitalSideModifiers[TRANS_DOWN], tweakReadReal),
    TWEAK_ROW(capitalSideModifiers[TRANS_RIGHT], tweakReadReal),
    TWEAK_ROW(capitalSideModifiers[TRANS_LEFT], tweakReadReal),
    TWEAK_ROW(capitalSideModifiers[TRANS_FORWARD], tweakReadReal),
    TWEAK_ROW(capitalSideModifiers[TRANS_BACK], tweakReadReal),
    TWEAK_ROW(friendlyFireModifier, tweakReadReal),
    TWEAK_ROW(TW_RETIRE_MONEYBACK_RATIO, tweakReadReal),
    TWEAK_ROW(mrNumberDoublePressTime, tweakReadReal),
    TWEAK_ROW(mrFastMoveShipClickTime, tweakReadReal),
    TWEAK_ROW(TW_ScuttleReconfirmTime, tweakReadReal),
    TWEAK_ROW(TW_Bounty_ResourcesCollected, tweakReadReal),
    TWEAK_ROW(TW_Bounty_ResourcesInPossesion, tweakReadReal),
    TWEAK_ROW(TW_Bounty_CurrentShipWorth, tweakReadReal),
    TWEAK_ROW(TW_Bounty_AllyStrength, tweakReadReal),
    TWEAK_ROW(TW_Bounty_ResourcesKilled, tweakReadReal),
    TWEAK_ROW(TW_HARVESTER_DAMAGE_PER_SECOND, tweakReadReal),
    TWEAK_ROW(capShipLieFlatInGeneralDistanceTolerance[CLASS_Mothership], tweakReadReal),
    TWEAK_ROW(capShipLieFlatInGeneralDistanceTolerance[CLASS_HeavyCruiser], tweakReadReal),
    TWEAK_ROW(capShipLieFlatInGeneralDistanceTolerance[CLASS_Carrier], tweakReadReal),
    TWEAK_ROW(capShipLieFlatInGeneralDistanceTolerance[CLASS_Destroyer], tweakReadReal),
    TWEAK_ROW(capShipLieFlatInGeneralDistanceTolerance[CLASS_Frigate], tweakReadReal),
    TWEAK_ROW(capShipLieFlatInGeneralDistanceTolerance[CLASS_Corvette], tweakReadReal),
    TWEAK_ROW(capShipLieFlatInGeneralDistanceTolerance[CLASS_Fighter], tweakReadReal),
    TWEAK_ROW(capShipLieFlatInGeneralDistanceTolerance[CLASS_Resource], tweakReadReal),
    TWEAK_ROW(capShipLieFlatInGeneralDistanceTolerance[CLASS_NonCombat], tweakReadReal),
    TWEAK_ROW(TW_HOLDING_PATTERN_PATHTIME, tweakReadReal),
    TWEAK_ROW(TW_HOLDING_PATTERN_PATH_DISTANCE, tweakReadReal),
    TWEAK_ROW(TW_HOLDING_PATTERN_NUM_TURNS, tweakReadReal),
    TWEAK_ROW(TW_HOLDING_PATTERN_PATH_MAX_SPEED, tweakReadReal),
    TWEAK_ROW(MINING_BASE_ROTATION_SPEED, tweakReadReal),
    TWEAK_ROW(MINING_BASE_VERTICAL_DIST_HACK, tweakReadReal),
    TWEAK_ROW(TW_HOLDING_PATTERN_HEADING_COEFFICIENT, tweakReadReal),
    TWEAK_ROW(TW_HOLDING_PATTERN_RIGHT_COEFFICIENT, tweakReadReal),
    TWEAK_ROW(selShipHealthGreenFactor, tweakReadReal),
    TWEAK_ROW(selShipHealthYellowFactor, tweakReadReal),
    TWEAK_ROW(COLLISION_CLEAR_TIME, tweakReadReal),
    TWEAK_ROW(COLLISION_REPULSE_FACTOR, tweakReadReal),
    TWEAK_ROW(SCAFFOLD_SCARRED_ROTX, tweakReadReal),
    TWEAK_ROW(SCAFFOLD_SCARRED_ROTY, tweakReadReal),
    TWEAK_ROW(SCAFFOLD_SCARRED_ROTZ, tweakReadReal),
    TWEAK_ROW(SCAFFOLDFINGERA_SCARRED_ROTX, tweakReadReal),
    TWEAK_ROW(SCAFFOLDFINGERA_SCARRED_ROTY, tweakReadReal),
    TWEAK_ROW(SCAFFOLDFINGERA_SCARRED_ROTZ, tweakReadReal),
    TWEAK_ROW(SCAFFOLDFINGERB_SCARRED_ROTX, tweakReadReal),
    TWEAK_ROW(SCAFFOLDFINGERB_SCARRED_ROTY, tweakReadReal),
    TWEAK_ROW(SCAFFOLDFINGERB_SCARRED_ROTZ, tweakReadReal),
    TWEAK_ROW(SALVAGE_MIN_RETROFIT_TIME, tweakReadReal),
    TWEAK_ROW(SALVAGE_MAX_RETROFIT_TIME, tweakReadReal),
    TWEAK_ROW(TW_R1_MOTHERSHIP_DOOR_OFFSET_MODIFIER, tweakReadReal),
    TWEAK_ROW(TW_SCUTTLE_CONFIRM_TIME, tweakReadReal),
    TWEAK_ROW(TW_MULTIPLAYER_HYPERSPACE_WAIT_IN_ETHER_TIME, tweakReadReal),
    TWEAK_ROW(TW_PING_MAX_DISPERSAL, tweakReadReal),
    TWEAK_ROW(TW_OV_PING_RATE_IN, tweakReadReal),
    TWEAK_ROW(TW_OV_PING_MIN_SIZE_IN, tweakReadReal),
    TWEAK_ROW(TW_OV_PING_MAX_SIZE_IN, tweakReadReal),
    TWEAK_ROW(TW_OV_PING_RATE_OUT, tweakReadReal),
    TWEAK_ROW(TW_OV_PING_MIN_SIZE_OUT, tweakReadReal),
    TWEAK_ROW(TW_OV_PING_MAX_SIZE_OUT, tweakReadReal),
    TWEAK_ROW(TW_HYPERSPACE_TELEGRAPH_WAIT_TIME, tweakReadReal),
    TWEAK_ROW(TW_SV_MAN_VERY_LOW, tweakReadReal),
    TWEAK_ROW(TW_SV_MAN_LOW, tweakReadReal),
    TWEAK_ROW(TW_SV_MAN_MEDIUM, tweakReadReal),
    TWEAK_ROW(TW_SV_MAN_HIGH, tweakReadReal),
    TWEAK_ROW(TW_R1_DOOR_DOCK_TOLERANCE, tweakReadReal),
    TWEAK_ROW(SLOW_INTERNETPRINTTIME, tweakReadReal),
    TWEAK_ROW(TW_GLOBAL_PASSIVE_ATTACK_CANCEL_MODIFIER, tweakReadReal),
    TWEAK_ROW(twHyperedIntoDamage, tweakReadReal),
    TWEAK_ROW(twHyperingInDamage, tweakReadReal),
    TWEAK_ROW(TW_BURST_ATTACK_FORCE_MODIFIER, tweakReadReal),
    TWEAK_ROW(burstRadius, tweakReadReal),
    TWEAK_ROW(REGROW_RATE_MODIFIER[0], tweakReadReal),
    TWEAK_ROW(REGROW_RATE_MODIFIER[1], tweakReadReal),
    TWEAK_ROW(REGROW_RATE_MODIFIER[2], tweakReadReal),
    TWEAK_ROW(REGROW_RATE_MODIFIER[3], tweakReadReal),
    TWEAK_ROW(REGROW_RATE_MODIFIER[4], tweakReadReal),
    TWEAK_ROW(REGROW_RATE_MODIFIER[5], tweakReadReal),
    TWEAK_ROW(REGROW_RATE_MODIFIER[6], tweakReadReal),
    TWEAK_ROW(REGROW_RATE_MODIFIER[7], tweakReadReal),
    TWEAK_ROW(armourPiercingModifier, tweakReadReal),
    TWEAK_ROW(shipsRetaliate, tweakReadBool),
    TWEAK_ROW(singleMachineNumPlayers, tweakReadUshort),
    TWEAK_ROW(TW_MESSAGE_DELAY_TIME, tweakReadUshort),
    TWEAK_ROW(AUTOSTABILIZE_FRAME_KICK_IN, tweakReadUbyte),
    GAME_CREATED_ROW(aiplayerDifficultyLevel, tweakReadUbyte),
    GAME_CREATED_ROW(aiplayerBigotry, tweakReadUbyte),
    TWEAK_ROW(RENDER_VIEWABLE_DISTANCE_SQR, tweakReadRealSquared),
    TWEAK_ROW(RENDER_MAXVIEWABLE_DISTANCE_SQR, tweakReadRealSquared),
    TWEAK_ROW(RENDER_LIMIT_MOTHERSHIP, tweakReadRealSquared),
    TWEAK_ROW(RENDER_LIMIT_HEAVYCRUISER, tweakReadRealSquared),
    TWEAK_ROW(RENDER_LIMIT_CARRIER, tweakReadRealSquared),
    TWEAK_ROW(RENDER_LIMIT_DESTROYER, tweakReadRealSquared),
    TWEAK_ROW(RENDER_LIMIT_FRIGATE, tweakReadRealSquared),
    TWEAK_ROW(RENDER_LIMIT_CORVETTE, tweakReadRealSquared),
    TWEAK_ROW(RENDER_LIMIT_FIGHTER, tweakReadRealSquared),
    TWEAK_ROW(RENDER_LIMIT_RESOURCE, tweakReadRealSquared),
    TWEAK_ROW(RENDER_LIMIT_NONCOMBAT, tweakReadRealSquared),
    TWEAK_ROW(capShipLieFlatInGeneralSpeedSqrTolerance[CLASS_Mothership], tweakReadRealSquared),
    TWEAK_ROW(capShipLieFlatInGeneralSpeedSqrTolerance[CLASS_HeavyCruiser], tweakReadRealSquared),
    TWEAK_ROW(capShipLieFlatInGeneralSpeedSqrTolerance[CLASS_Carrier], tweakReadRealSquared),
    TWEAK_ROW(capShipLieFlatInGeneralSpeedSqrTolerance[CLASS_Destroyer], tweakReadRealSquared),
    TWEAK_ROW(capShipLieFlatInGeneralSpeedSqrTolerance[CLASS_Frigate], tweakReadRealSquared),
    TWEAK_ROW(capShipLieFlatInGeneralSpeedSqrTolerance[CLASS_Corvette], tweakReadRealSquared),
    TWEAK_ROW(capShipLieFlatInGeneralSpeedSqrTolerance[CLASS_Fighter], tweakReadRealSquared),
    TWEAK_ROW(capShipLieFlatInGeneralSpeedSqrTolerance[CLASS_Resource], tweakReadRealSquared),
    TWEAK_ROW(capShipLieFlatInGeneralSpeedSqrTolerance[CLASS_NonCombat], tweakReadRealSquared),
    TWEAK_ROW(GLANCE_COLLISION_VEL_RATIO, tweakReadRealSquared),
    TWEAK_ROW(TW_CURSORTEXT_X, tweakReadInt),
    TWEAK_ROW(TW_CURSORTEXT_Y, tweakReadInt),
    TWEAK_ROW(MIN_SHIPS_TO_FIGHT, tweakReadInt),
    TWEAK_ROW(ferSelectedDotMarginX, tweakReadInt),
    TWEAK_ROW(ferSelectedDotMarginY, tweakReadInt),
    TWEAK_ROW(feMenuScreenMarginX, tweakReadInt),
    TWEAK_ROW(feMenuScreenMarginY, tweakReadInt),
    TWEAK_ROW(feMenuOverlapMarginX, tweakReadInt),
    TWEAK_ROW(feMenuOverlapMarginY, tweakReadInt),
    TWEAK_ROW(cmSelectTopAdjust, tweakReadInt),
    TWEAK_ROW(cmSelectBottomAdjust, tweakReadInt),
    TWEAK_ROW(cmSelectLeftAdjust, tweakReadInt),
    TWEAK_ROW(cmSelectRightAdjust, tweakReadInt),
    TWEAK_ROW(TO_PLAYERLIST_Y, tweakReadInt),
    TWEAK_ROW(TO_PLAYERLIST_X, tweakReadInt),
    TWEAK_ROW(resourceStartSmall, tweakReadInt),
    TWEAK_ROW(resourceStartMedium, tweakReadInt),
    TWEAK_ROW(resourceStartLarge, tweakReadInt),
    TWEAK_ROW(maxlines, tweakReadInt),
    TWEAK_ROW(tweakCheckMissileTargetLossRate, tweakReadInt),
    TWEAK_ROW(tweakNumTimesCheck, tweakReadInt),
    TWEAK_ROW(TW_ProximitySensorSearchRate, tweakReadInt),
    TWEAK_ROW(TW_ProximitySensorSearchRate, tweakReadInt),
    TWEAK_ROW(mrFastMoveShipClickX, tweakReadInt),
    TWEAK_ROW(mrFastMoveShipClickY, tweakReadInt),
    TWEAK_ROW(TW_BountySizes[0], tweakReadInt),
    TWEAK_ROW(TW_BountySizes[1], tweakReadInt),
    TWEAK_ROW(TW_BountySizes[2], tweakReadInt),
    TWEAK_ROW(TUTORIAL_QIV_UPDATE_MASK, tweakReadInt),
    TWEAK_ROW(TUTORIAL_QIV_UPDATE_FRAME, tweakReadInt),
    TWEAK_ROW(SP_QIV_UPDATE_FRAME, tweakReadInt),
    TWEAK_ROW(MINE_DO_SEARCH_MASK, tweakReadInt),
    TWEAK_ROW(CHECKBOGEY_FRAME, tweakReadInt),
    TWEAK_ROW(SPHERE_CHECK_TARGET_MASK, tweakReadInt),
    TWEAK_ROW(SPHERE_CHECK_TARGET_FRAME, tweakReadInt),
    TWEAK_ROW(CHECK_ATTACKMOVE_TO_MOVE_RATE, tweakReadInt),
    TWEAK_ROW(CHECK_ATTACKMOVE_TO_MOVE_FRAME, tweakReadInt),
    TWEAK_ROW(FORMATION_ERROR_CALCULATE_RATE, tweakReadInt),
    TWEAK_ROW(FORMATION_ERROR_CALCULATE_FRAME, tweakReadInt),
    TWEAK_ROW(EnemyNearByCheckRate, tweakReadInt),
    TWEAK_ROW(EnemyNearByCheckFrame, tweakReadInt),
    TWEAK_ROW(RetreatCheckRate, tweakReadInt),
    TWEAK_ROW(RetreatCheckFrame, tweakReadInt),
    TWEAK_ROW(ATTACKMEMORY_CLEANUP_RATE, tweakReadInt),
    TWEAK_ROW(ATTACKMEMORY_CLEANUP_FRAME, tweakReadInt),
    TWEAK_ROW(TW_ProximitySensorSearchFrame, tweakReadInt),
    TWEAK_ROW(CHECK_PASSIVE_ATTACK_RATE, tweakReadInt),
    TWEAK_ROW(CHECK_PASSIVE_ATTACK_WHILEMOVING_RATE, tweakReadInt),
    TWEAK_ROW(CHECK_SHIP_OUTOFWORLD_RATE, tweakReadInt),
    TWEAK_ROW(Asteroid0sCanMove, tweakReadInt),
    TWEAK_ROW(REFRESH_RENDERLIST_RATE, tweakReadInt),
    TWEAK_ROW(REFRESH_RENDERLIST_FRAME, tweakReadInt),
    TWEAK_ROW(REFRESH_MINORRENDERLIST_RATE, tweakReadInt),
    TWEAK_ROW(REFRESH_MINORRENDERLIST_FRAME, tweakReadInt),
    TWEAK_ROW(REFRESH_COLLBLOB_RATE, tweakReadInt),
    TWEAK_ROW(REFRESH_COLLBLOB_FRAME, tweakReadInt),
    TWEAK_ROW(REFRESH_COLLBLOB_BATTLEPING_FRAME, tweakReadInt),
    TWEAK_ROW(REFRESH_RESEARCH_RATE, tweakReadInt),
    TWEAK_ROW(REFRESH_RESEARCH_FRAME, tweakReadInt),
    TWEAK_ROW(CHECK_BOUNTIES_RATE, tweakReadInt),
    TWEAK_ROW(CHECK_BOUNTIES_FRAME, tweakReadInt),
    TWEAK_ROW(CLOAKGENERATOR_CLOAKCHECK_RATE, tweakReadInt),
    tweakEntryFields("univBobOverlapFactor", tweakReadRealAndRoot, univBobProperties.overlapFactor, 2),
    tweakEntryFields("univBobBiggestRadius", tweakReadRealDup, univBobProperties.biggestRadius, 2),
    TWEAK_ROW(MAX_MOVE_DISTANCE, tweakReadUint),
    TWEAK_ROW(MAX_HARVEST_DISTANCE, tweakReadUint),
    TWEAK_ROW(TW_FIRST_SEE_PERCENTAGE, tweakReadUint),
    TWEAK_ROW(TW_SECOND_SEE_PERCENTAGE, tweakReadUint),
    TWEAK_ROW(lagSlowCompX, tweakReadUint),
    TWEAK_ROW(lagSlowCompY, tweakReadUint),
    TWEAK_ROW(lagSlowIntX, tweakReadUint),
    TWEAK_ROW(lagSlowIntY, tweakReadUint),
    TWEAK_ROW(horseTotalNumBars, tweakReadHorseBars),
    GAME_CREATED_ROW(flag, tweakReadBitFlag16),
    tweakEntry("hyperspace", tweakReadShipTypeQuad, tweakHyperspaceCosts),
    TWEAK_ROW(selFontName0, tweakReadStringDup),
    TWEAK_ROW(selFontName1, tweakReadStringDup),
    TWEAK_ROW(selFontName2, tweakReadStringDup),
    TWEAK_ROW(selFontName3, tweakReadStringDup),
    {nullptr, nullptr, nullptr, 0},
};
#undef GAME_CREATED_ROW

// The table of a script whose owner reads none of its keys yet.
static const TweakEntry tweakNoKeys[] = {
    {nullptr, nullptr, nullptr, 0},
};

// File and table belong together by position in the row. Most tables come from the headers of the
// modules that own the values; only the one for Tweak.script and the empty one for
// UnitLimitCaps.script are built here. The loader walks the array from top to bottom, so if two
// scripts set the same variable, the lower one wins. The array length is fixed by
// TWEAK_START_UP_SCRIPTS: an extra row does not compile without raising it, and raising it without
// a row leaves an entry with null name and table.
const TweakStartUpScript tweakStartUpScripts[TWEAK_START_UP_SCRIPTS] = {
    {"AIShip.script", aishipTweakTable},
    {"AITrack.script", aitrackTweakTable},
    {"Camera.script", cameraTweakTable},
    {"CameraCommand.script", camCmdTweakTable},
    {"CommandLayer.script", cmdTweakTable},
    {"Formation.script", formationTweakTable},
    {"Galaxy.script", starShellTweakTable},
    {"Tweak.script", tweakGlobalTable},
    {"Flightman.script", flightmanTweakTable},
    {"Dock.script", dockTweakTable},
    {"Soundevent.script", soundEventTweakTable},
    {"Trail.script", trailTweakTable},
    {"Resource.script", harvestTweakTable},
    {"Cloud.script", cloudTweakTable},
    {"SinglePlayer.script", spTweakTable},
    {"Nebulae.script", nebTweakTable},
    {"AIPlayer.script", aiplayerTweakTable},
    {"NetTweak.script", netglueTweakTable},
    {"AIResourceMan.script", aiplayerResourceManTweakTable},
    {"UnitLimitCaps.script", tweakNoKeys},
    {"Damage.script", dmgTweakTable},
    {"ShipView.script", svTweakTable},
    {"AutoLOD.script", detailTweakTable},
    {"GatherStatsFor.script", statTweakTable},
    {"FEColour.script", uicColourTweakTable},
};

// Goes through three stages in a fixed order: reset the hyperspace marks, read the start-up
// scripts, then start the modules that come after them. The game types are not part of it; they
// have their own load and free functions below.
void tweakAllFilesLoad()
{
    // Only the mark is cleared, and it has to happen before the loop below. An entry that the
    // scripts do not mention then reads as not set, even if an earlier load had set it. Done after
    // the loop, it would wipe the marks that the "hyperspace" row has just made.
    for (TweakShipTypeQuad& cost : tweakHyperspaceCosts) {
        cost.set = 0;
    }
    // Covers the whole array, with no check for an unused entry, so all TWEAK_START_UP_SCRIPTS
    // rows have to be filled in.
    for (const TweakStartUpScript& script : tweakStartUpScripts) {
        tweakFileLoad(nullptr, script.fileName, script.table);
    }
    // The crates and parade set-up come last so that they run with the tweak values from the
    // scripts in place and not with the built-in ones.
    cratesStartup();
    paradeScriptsLoad();
}


// Used for opening the file and in both warnings, so that a renamed script is still reported under
// its right name.
static const char TWEAK_GAME_TYPES_FILE[] = "gametypes.script";

// A table of count records, every byte 0xFF, with the count stored.
static GameTypeTable* tweakGameTypeTableNew(int32_t count)
{
    // Header and records share one allocation: for a count of 3 that is sizeof(GameTypeTable) plus
    // three times sizeof(GameType), and for 0 just the header. The count must not be negative, as
    // the conversion to size_t would turn it into a huge number; tweakGameTypesLoad passes 0 at
    // the least and TWEAK_GAME_TYPES_MAX at the most.
    size_t bytes = sizeof(GameTypeTable) + size_t(count) * sizeof(GameType);
    auto* table = static_cast<GameTypeTable*>(memAlloc(bytes, MEM_FROM_TOP));
    // A field that the script does not name keeps these bytes, which read as -1 in a signed
    // integer. That lets a reader tell a field that was left out from one that was given as 0.
    std::memset(table, 0xFF, bytes);
    // Has to follow the fill, which covers the header as well and would leave the count at -1.
    table->count = count;
    return table;
}

// Reads the script line by line with a small state machine. The numGames line sizes the table, a
// GAME line opens the next record, key lines fill it and a closing brace ends it. The records are
// written directly into tweakGameTypes, so after a file that breaks off early the table holds what
// had been read up to then.
void tweakGameTypesLoad()
{
    // Drops the table of an earlier load, so the function can be called again. It also means that
    // the pointer is null, and not stale, if the file ends before a numGames line.
    tweakGameTypesFree();
    FileHandle handle = fileOpen(TWEAK_GAME_TYPES_FILE, FILE_TEXT);
    // The usual path is beforeCount, waitingForGame, inGame and back to waitingForGame for the
    // next section. done is reached from a count below 1 or from a GAME section too many; an
    // ordinary file ends in waitingForGame at the end of the file.
    enum class State { beforeCount, waitingForGame, inGame, done } state = State::beforeCount;
    int32_t index = 0;
    char line[TWEAK_LINE_CAPACITY];
    // The state is tested first, so once it is done no further line is taken from the file.
    while (state != State::done && fileTextLineGet(handle, line, sizeof line) != FILE_END_OF_FILE) {
        char* key;
        char* value;
        // key and value have no value before the split, so a line that it rejects has to be
        // skipped before either is looked at.
        if (!tweakLineSplit(line, &key, &value)) {
            continue;
        }
        switch (state) {
        case State::beforeCount:
            // The comparison is exact, including upper and lower case. Until this key turns up
            // everything else is passed over, even a GAME section, because there is no table yet
            // to hold it.
            if (std::strcmp(key, "numGames") == 0) {
                // Text that does not start with a number gives 0, which the code below treats as
                // an empty list.
                long count = std::strtol(value, nullptr, 10);
                // Limits the count before it is used as a size. The sections beyond the limit then
                // meet the index check further down and end the reading there.
                if (count > TWEAK_GAME_TYPES_MAX) {
                    debugWarningPrintf(__FILE__, __LINE__, "%s: numGames %ld cut to %d", TWEAK_GAME_TYPES_FILE,
                                       count, TWEAK_GAME_TYPES_MAX);
                    count = TWEAK_GAME_TYPES_MAX;
                }
                // A count of 0 or less still makes a table, with no records, so readers find a
                // valid count of 0 instead of a null pointer. A numGames of -3 ends up as 0 here.
                tweakGameTypes = tweakGameTypeTableNew(count < 1 ? 0 : int32_t(count));
                // With no records to fill there is nothing left to read, so the loop stops at
                // once.
                state = count < 1 ? State::done : State::waitingForGame;
            }
            break;
        case State::waitingForGame:
            if (std::strcmp(key, "GAME") == 0) {
                // index counts the finished sections and is also the slot for the next one. With
                // numGames 2 the slots are 0 and 1; a third GAME line arrives with index 2 and
                // stops the reading before anything is written past the block.
                if (index >= tweakGameTypes->count) {
                    debugWarningPrintf(__FILE__, __LINE__, "%s: more GAME sections than numGames %d",
                                       TWEAK_GAME_TYPES_FILE, tweakGameTypes->count);
                    state = State::done;
                    // Leaves the switch only. The loop itself ends through the done state set just
                    // before.
                    break;
                }
                GameType& type = tweakGameTypes->types()[index];
                // The text after GAME becomes the name of the type. The size relies on name being
                // an array inside the record; with a pointer there, sizeof would give the size of
                // the pointer.
                memStrCopyBounded(type.name, value, sizeof type.name);
                // The fill with 0xFF would leave all the bits of both flag fields set. They start
                // from 0 so that only what the section asks for is on.
                type.flag = 0;
                type.flagNeeded = 0;
                state = State::inGame;
            }
            break;
        case State::inGame:
            // Only the first character counts, so text after the brace on the same line does not
            // matter. Another GAME line before the brace does not open a record; it is looked up
            // like any other key of the current section.
            if (key[0] == '}') {
                // Moves on only when a section is closed. The count in the table stays at what
                // numGames said, whatever number of sections follows, so the two have to be kept
                // equal in the script.
                ++index;
                state = State::waitingForGame;
            } else if (const TweakStructEntry* row = tweakStructTableFind(mgGameTypeKeys, key)) {
                // offset is in bytes, so the record address is turned into a char pointer first;
                // adding to a GameType pointer would step in whole records. The row gives the
                // field's place and size as a pair, which makes the write depend on mgGameTypeKeys
                // matching the layout of GameType. A key without a row is ignored.
                row->parser(nullptr, value, reinterpret_cast<char*>(&tweakGameTypes->types()[index]) + row->offset,
                            row->size);
            }
            break;
        // Not reached, as the loop condition ends the loop first. It keeps the switch complete
        // over the enumeration.
        case State::done:
            break;
        }
    }
    // Both ways out of the loop, the done state and the end of the file, pass through here.
    fileHandleClose(handle);
}

// Releases the four font names that are held as heap strings. The names kept in fixed arrays need
// no counterpart.
void tweakHeapStringsFree()
{
    // Goes over the addresses of the globals and not their values, so that the loop can set the
    // globals themselves to null. A new heap string variable has to be added to this list.
    for (char** name : {&selFontName0, &selFontName1, &selFontName2, &selFontName3}) {
        // Skips a name that was not loaded or is already released. Together with the reset to null
        // below this lets the function run before any load, or twice in a row.
        if (*name != nullptr) {
            memRelease(*name);
            *name = nullptr;
        }
    }
}

// One release gives back the count and all records, since they share a block and the names are
// arrays within the records. Pointers into the table, such as a GameType or its name, must not be
// used after this call, nor after tweakGameTypesLoad, which calls it first.
void tweakGameTypesFree()
{
    memRelease(tweakGameTypes);
    // Keeps a later load or free from releasing the same block again.
    tweakGameTypes = nullptr;
}
