// Tweak file list, the global tunables and the game types.
#include "core/tweakfiles.h"

#include <cstdlib>
#include <cstring>

#include "ai/aiplayer.h"
#include "ai/stat.h"
#include "core/debug.h"
#include "core/file.h"
#include "core/mem.h"
#include "effects/cloud.h"
#include "effects/dmg.h"
#include "effects/neb.h"
#include "net/crates.h"
#include "net/netglue.h"
#include "orders/cmd.h"
#include "orders/formation.h"
#include "orders/parade.h"
#include "script/sp.h"
#include "universe/aiship.h"
#include "universe/aitrack.h"
#include "universe/bob.h"
#include "universe/univdeath.h"

// A packed colour: red in byte 0, then green, blue and alpha.
static constexpr uint32_t tweakColor(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha)
{
    return red | green << 8 | blue << 16 | alpha << 24;
}

TweakShipTypeQuad tweakHyperspaceCosts[TWEAK_SHIP_TYPES] = {};
TweakHorseBars horseTotalNumBars = {};
GameTypeTable* tweakGameTypes = nullptr;

char TM_TechListFont[TWEAK_TEXT_CAPACITY] = "";
char TM_Font[TWEAK_TEXT_CAPACITY] = "";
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
char lgProtocalFontName[TWEAK_TEXT_CAPACITY] = "EyeChartDisplayCapsSSK_bi11.kff";
char poHeadingFontName[TWEAK_TEXT_CAPACITY] = "";
char poTextFontName[TWEAK_TEXT_CAPACITY] = "";

char* selFontName0 = nullptr;
char* selFontName1 = nullptr;
char* selFontName2 = nullptr;
char* selFontName3 = nullptr;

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
uint32_t cmStandardTextColor = tweakColor(0, 110, 172, 255);
uint32_t cmClassHeadingTextColor = 0;
uint32_t cmSelectionTextColor = 0;
uint32_t cmBuildingTextColor = 0;
uint32_t cmProgressShipColor = 0;
uint32_t cmProgressTotalColor = 0;
uint32_t cmCapsExceededTextColor = 0;
uint32_t lmShipListTextColor = 0;
uint32_t lmShipSelectedTextColor = 0;
uint32_t lmUsedColor = 0;
uint32_t lmAvailableColor = 0;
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
uint32_t ioListTextColor = 0;
uint32_t ioSelectedTextColor = 0;
uint32_t selShipResourceColor = 0;
uint32_t selShipDarkResourceColor = 0;
uint32_t selSelectingColor = 0;
uint32_t selShipHealthGreen = 0;
uint32_t selShipHealthYellow = 0;
uint32_t selShipHealthRed = 0;
uint32_t selShipHealthDarkGreen = 0;
uint32_t selShipHealthDarkYellow = 0;
uint32_t selShipHealthDarkRed = 0;
uint32_t selShipHealthSolidGreen = 0;
uint32_t selShipHealthSolidYellow = 0;
uint32_t selShipHealthSolidRed = 0;
uint32_t selFuelColorGreen = 0;
uint32_t selFuelColorRed = 0;
uint32_t selFuelColorDarkGreen = 0;
uint32_t selFuelColorDarkRed = 0;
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
uint32_t alliescolor = tweakColor(255, 255, 0, 255);
uint32_t gcGamePrivateChatColor = 0;
uint32_t gcGameWhisperedColor = 0;
uint32_t gcGameNormalChatColor = 0;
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

float cmFloatRefundRatio = 0.0f;
float RETALIATE_ZONE = 1000.0f;
float BLAST_CONSTANT = 100000.0f;
float BLAST_RADIUS_MULTIPLE_DEFAULT = 1.5f;
float BLAST_DAMAGE_MAX_PERCENT = 0.5f;
float BLAST_CONSTANT_SCUTTLE = 150000.0f;
float BLAST_RADIUS_SCUTTLE_BONUS = 1.33f;
float BLAST_DAMAGE_MAX_PERCENT_SCUTTLE = 0.75f;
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
float YAWCRAZYLO = -10.0f;
float YAWCRAZYHI = 10.0f;
float PITCHCRAZYLO = -10.0f;
float PITCHCRAZYHI = 10.0f;
float ROLLCRAZYLO = -10.0f;
float ROLLCRAZYHI = 10.0f;
float RENDER_VIEWABLE_FADE = 3500.0f;
float RENDER_MAXVIEWABLE_FADE = 4500.0f;
float BG_RADIUS = 20000.0f;
float RENDER_FADE_MOTHERSHIP = 0.0f;
float RENDER_FADE_HEAVYCRUISER = 0.0f;
float RENDER_FADE_CARRIER = 0.0f;
float RENDER_FADE_DESTROYER = 0.0f;
float RENDER_FADE_FRIGATE = 0.0f;
float RENDER_FADE_CORVETTE = 0.0f;
float RENDER_FADE_FIGHTER = 0.0f;
float RENDER_FADE_RESOURCE = 0.0f;
float RENDER_FADE_NONCOMBAT = 0.0f;
float VERYBIGSHIP_SIZE = 0.0f;
float OUT_OF_FUEL_FRICTION = 0.0f;
float SHIP_CRAZY_FRICTION = 0.0f;
float DONT_DRIFT_FRICTION = 0.0f;
float CONSIDERED_STILL_LO = 0.0f;
float CONSIDERED_STILL_HI = 0.0f;
float pieMaxMoveHorizontal = 0.0f;
float pieMaxMoveVertical = 0.0f;
float pieCircleSizeMax = 0.0f;
float pieCircleSizeMin = 0.0f;
float TW_CURSORTEXT_DELAY_TIME = 0.0f;
float TW_MOVETO_CIRCLE_RADIUS = 0.0f;
float TW_MOVETO_PULSE_SPEED_SCALE = 0.0f;
float TW_MOVETO_ENDCIRCLE_RADIUS = 0.0f;
float TO_PULSE1_SPEED = 0.0f;
float TO_PULSE2_SPEED = 0.0f;
float TO_DELAY_PULSE1 = 0.0f;
float TO_DELAY_PULSE2 = 0.0f;
float TO_CROSS_HALF_SIZE = 0.0f;
float TO_PULSE1_SIZE = 0.0f;
float TO_PULSE2_SIZE = 0.0f;
float FLASH_TIMER = 0.0f;
float COLLDAMAGE_VELOCITY_TANGENT_SCALE = 1000.0f;
float COLLDAMAGE_DEFAULTMIN_FRACTION = 0.2f;
float COLLDAMAGE_DEFAULTMAX_FRACTION = 1.0f;
float PLAYERLOSE_SHIPDEATHTIMEMIN = 5.0f;
float PLAYERLOSE_SHIPDEATHTIMEMAX = 10.0f;
float WAIT_TIME_TO_QUIT = 10.0f;
float WAIT_TIME_TO_WIN = 5.0f;
float FACEOFF_DISTANCE = 5000.0f;
float STATFIGHT_TIMEOUT_TIME = 0.0f;
float GUNTUNE_SPEED = 0.0f;
float selMinSelectionRadius = 0.0f;
float selDepthSelectMultiplier = 0.0f;
float TW_NOONE_SEE_TIME = 0.0f;
float TW_FIRST_SEE_TIME = 0.0f;
float TW_SECOND_SEE_TIME = 0.0f;
float horseRaceRenderTime = 0.0f;
float tweakMinDistBeforeTargetLoss = 0.0f;
float tweakRandomNess[3] = {};
float tweakBoostIfDodging = 0.0f;
float tweakBoostIfFlightMan = 0.0f;
float GC_SCROLL_TIME = 0.0f;
float attrVELOCITY_TOWARDS = 0.0f;
float attrVELOCITY_TOWARDS_DEVIATION = 0.0f;
float attrKillerCollDamage = 5000.0f;
float attrHEADSHOTVELOCITY_TOWARDS = 0.0f;
float attrHEADSHOTVELOCITY_TOWARDS_DEVIATION = 0.0f;
float attrHEADSHOTKillerCollDamage = 10000.0f;
float attrRING_WIDTH_SCALE = 0.0f;
float capitalSideModifiers[6] = {};
float friendlyFireModifier = 0.5f;
float TW_RETIRE_MONEYBACK_RATIO = 0.0f;
float mrNumberDoublePressTime = 0.0f;
float mrFastMoveShipClickTime = 0.0f;
float TW_ScuttleReconfirmTime = 0.0f;
float TW_Bounty_ResourcesCollected = 0.0f;
float TW_Bounty_ResourcesInPossesion = 0.0f;
float TW_Bounty_CurrentShipWorth = 0.0f;
float TW_Bounty_AllyStrength = 0.0f;
float TW_Bounty_ResourcesKilled = 0.0f;
float TW_HARVESTER_DAMAGE_PER_SECOND = 0.0f;
float capShipLieFlatInGeneralDistanceTolerance[9] = {};
float TW_HOLDING_PATTERN_PATHTIME = 0.0f;
float TW_HOLDING_PATTERN_PATH_DISTANCE = 0.0f;
float TW_HOLDING_PATTERN_NUM_TURNS = 0.0f;
float TW_HOLDING_PATTERN_PATH_MAX_SPEED = 0.0f;
float MINING_BASE_ROTATION_SPEED = 0.0f;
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
float REGROW_RATE_MODIFIER[8] = {0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f};
float armourPiercingModifier = 1.5f;

float RENDER_VIEWABLE_DISTANCE_SQR = 1.0e8f;
float RENDER_MAXVIEWABLE_DISTANCE_SQR = 4.0e8f;
float RENDER_LIMIT_MOTHERSHIP = 4.0e8f;
float RENDER_LIMIT_HEAVYCRUISER = 1.0e8f;
float RENDER_LIMIT_CARRIER = 1.0e8f;
float RENDER_LIMIT_DESTROYER = 1.0e8f;
float RENDER_LIMIT_FRIGATE = 1.0e8f;
float RENDER_LIMIT_CORVETTE = 1.0e8f;
float RENDER_LIMIT_FIGHTER = 1.0e8f;
float RENDER_LIMIT_RESOURCE = 1.0e8f;
float RENDER_LIMIT_NONCOMBAT = 1.0e8f;
float capShipLieFlatInGeneralSpeedSqrTolerance[9] = {};
float GLANCE_COLLISION_VEL_RATIO = 4.0f;

int32_t TW_CURSORTEXT_X = 0;
int32_t TW_CURSORTEXT_Y = 0;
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
int32_t TO_PLAYERLIST_Y = 0;
int32_t TO_PLAYERLIST_X = 0;
int32_t resourceStartSmall = 400;
int32_t resourceStartMedium = 1000;
int32_t resourceStartLarge = 3000;
int32_t maxlines = 0;
int32_t tweakCheckMissileTargetLossRate = 0;
int32_t tweakNumTimesCheck = 0;
int32_t TW_ProximitySensorSearchRate = 31;
int32_t mrFastMoveShipClickX = 0;
int32_t mrFastMoveShipClickY = 0;
int32_t TW_BountySizes[3] = {};
int32_t TUTORIAL_QIV_UPDATE_MASK = 0;
int32_t TUTORIAL_QIV_UPDATE_FRAME = 0;
int32_t SP_QIV_UPDATE_FRAME = 0;
int32_t MINE_DO_SEARCH_MASK = 15;
int32_t CHECKBOGEY_FRAME = 0;
int32_t SPHERE_CHECK_TARGET_MASK = 31;
int32_t SPHERE_CHECK_TARGET_FRAME = 21;
int32_t CHECK_ATTACKMOVE_TO_MOVE_RATE = 31;
int32_t CHECK_ATTACKMOVE_TO_MOVE_FRAME = 22;
int32_t FORMATION_ERROR_CALCULATE_RATE = 7;
int32_t FORMATION_ERROR_CALCULATE_FRAME = 2;
int32_t EnemyNearByCheckRate = 0;
int32_t EnemyNearByCheckFrame = 0;
int32_t RetreatCheckRate = 0;
int32_t RetreatCheckFrame = 0;
int32_t ATTACKMEMORY_CLEANUP_RATE = 0;
int32_t ATTACKMEMORY_CLEANUP_FRAME = 0;
int32_t TW_ProximitySensorSearchFrame = 27;
int32_t CHECK_PASSIVE_ATTACK_RATE = 15;
int32_t CHECK_PASSIVE_ATTACK_WHILEMOVING_RATE = 31;
int32_t CHECK_SHIP_OUTOFWORLD_RATE = 127;
int32_t Asteroid0sCanMove = 0;
int32_t REFRESH_RENDERLIST_RATE = 7;
int32_t REFRESH_RENDERLIST_FRAME = 1;
int32_t REFRESH_MINORRENDERLIST_RATE = 7;
int32_t REFRESH_MINORRENDERLIST_FRAME = 3;
int32_t REFRESH_COLLBLOB_RATE = 7;
int32_t REFRESH_COLLBLOB_FRAME = 6;
int32_t REFRESH_COLLBLOB_BATTLEPING_FRAME = 4;
int32_t REFRESH_RESEARCH_RATE = 15;
int32_t REFRESH_RESEARCH_FRAME = 13;
int32_t CHECK_BOUNTIES_RATE = 127;
int32_t CHECK_BOUNTIES_FRAME = 101;
int32_t CLOAKGENERATOR_CLOAKCHECK_RATE = 0;

uint32_t MAX_MOVE_DISTANCE = 196000000;
uint32_t MAX_HARVEST_DISTANCE = 196000000;
uint32_t TW_FIRST_SEE_PERCENTAGE = 0;
uint32_t TW_SECOND_SEE_PERCENTAGE = 0;
uint32_t lagSlowCompX = 0;
uint32_t lagSlowCompY = 0;
uint32_t lagSlowIntX = 0;
uint32_t lagSlowIntY = 0;

int32_t shipsRetaliate = 1;

uint16_t singleMachineNumPlayers = 2;
uint16_t TW_MESSAGE_DELAY_TIME = 0;

uint8_t AUTOSTABILIZE_FRAME_KICK_IN = 8;
// The global table; "TW_ProximitySensorSearchRate" stands twice, both rows on
// the same variable.
static const TweakEntry tweakGlobalTable[] = {
    tweakEntry("TM_TechListFont", tweakReadStringCopy, TM_TechListFont),
    tweakEntry("TM_Font", tweakReadStringCopy, TM_Font),
    tweakEntry("DefaultScenario", tweakReadStringCopy, DefaultScenario),
    tweakEntry("useMission", tweakReadStringCopy, useMission),
    tweakEntry("TW_DISTANCE_READOUT_FONT", tweakReadStringCopy, TW_DISTANCE_READOUT_FONT),
    tweakEntry("TW_CURSORTEXT_FONT", tweakReadStringCopy, TW_CURSORTEXT_FONT),
    tweakEntry("cmShipListFontName", tweakReadStringCopy, cmShipListFontName),
    tweakEntry("svShipStatFontName", tweakReadStringCopy, svShipStatFontName),
    tweakEntry("lmShipListFontName", tweakReadStringCopy, lmShipListFontName),
    tweakEntry("rmTechListFontName", tweakReadStringCopy, rmTechListFontName),
    tweakEntry("rmTechInfoFontName", tweakReadStringCopy, rmTechInfoFontName),
    tweakEntry("ioShipListFontName", tweakReadStringCopy, ioShipListFontName),
    tweakEntry("mgListOfGamesFontName", tweakReadStringCopy, mgListOfGamesFontName),
    tweakEntry("mgChatWindowFontName", tweakReadStringCopy, mgChatWindowFontName),
    tweakEntry("mgUserNameFontName", tweakReadStringCopy, mgUserNameFontName),
    tweakEntry("mgCurrentChannelFontName", tweakReadStringCopy, mgCurrentChannelFontName),
    tweakEntry("mgChannelListTitleFontName", tweakReadStringCopy, mgChannelListTitleFontName),
    tweakEntry("mgChannelListFontName", tweakReadStringCopy, mgChannelListFontName),
    tweakEntry("mgGameListTitleFontName", tweakReadStringCopy, mgGameListTitleFontName),
    tweakEntry("mgGameChatFontName", tweakReadStringCopy, mgGameChatFontName),
    tweakEntry("mgGameUserNameFontName", tweakReadStringCopy, mgGameUserNameFontName),
    tweakEntry("mgCurrentGameFontName", tweakReadStringCopy, mgCurrentGameFontName),
    tweakEntry("mgOptionsFontName", tweakReadStringCopy, mgOptionsFontName),
    tweakEntry("mgConnectingFontName", tweakReadStringCopy, mgConnectingFontName),
    tweakEntry("mgMessageBoxFontName", tweakReadStringCopy, mgMessageBoxFontName),
    tweakEntry("lgProtocalFontName", tweakReadStringCopy, lgProtocalFontName),
    tweakEntry("poHeadingFontName", tweakReadStringCopy, poHeadingFontName),
    tweakEntry("poTextFontName", tweakReadStringCopy, poTextFontName),
    tweakEntry("TM_StandardTextColor", tweakReadColor, TM_StandardTextColor),
    tweakEntry("TM_CantAffordTextColor", tweakReadColor, TM_CantAffordTextColor),
    tweakEntry("TM_SelectionTextColor", tweakReadColor, TM_SelectionTextColor),
    tweakEntry("TM_SelectionRectColor", tweakReadColor, TM_SelectionRectColor),
    tweakEntry("R1BulletColor", tweakReadColor, R1BulletColor),
    tweakEntry("R2BulletColor", tweakReadColor, R2BulletColor),
    tweakEntry("TW_MOVE_PIZZA_COLOR", tweakReadColor, TW_MOVE_PIZZA_COLOR),
    tweakEntry("TW_MOVE_ENEMY_COLOR", tweakReadColor, TW_MOVE_ENEMY_COLOR),
    tweakEntry("TW_MOVE_HEADING_COLOR", tweakReadColor, TW_MOVE_HEADING_COLOR),
    tweakEntry("TW_MOVE_SPOKE_COLOR", tweakReadColor, TW_MOVE_SPOKE_COLOR),
    tweakEntry("TW_MOVE_POINT_LINE_COLOR", tweakReadColor, TW_MOVE_POINT_LINE_COLOR),
    tweakEntry("TW_MOVE_ORIGIN_COLOR", tweakReadColor, TW_MOVE_ORIGIN_COLOR),
    tweakEntry("TW_SELECT_BOX_COLOR", tweakReadColor, TW_SELECT_BOX_COLOR),
    tweakEntry("TW_SHIP_LINE_COLOR", tweakReadColor, TW_SHIP_LINE_COLOR),
    tweakEntry("TW_SHIP_LINE_CLOSEST_COLOR", tweakReadColor, TW_SHIP_LINE_CLOSEST_COLOR),
    tweakEntry("TW_DISTANCE_READOUT_COLOR", tweakReadColor, TW_DISTANCE_READOUT_COLOR),
    tweakEntry("TW_CURSORTEXT_COLOR", tweakReadColor, TW_CURSORTEXT_COLOR),
    tweakEntry("TW_MOVETO_LINE_COLOR", tweakReadColor, TW_MOVETO_LINE_COLOR),
    tweakEntry("TW_MOVETO_PULSE_COLOR", tweakReadColor, TW_MOVETO_PULSE_COLOR),
    tweakEntry("TW_ATTMOVETO_LINE_COLOR", tweakReadColor, TW_ATTMOVETO_LINE_COLOR),
    tweakEntry("TW_ATTMOVETO_PULSE_COLOR", tweakReadColor, TW_ATTMOVETO_PULSE_COLOR),
    tweakEntry("TO_SPHERE_COLOR", tweakReadColor, TO_SPHERE_COLOR),
    tweakEntry("TO_PULSE1_COLOR", tweakReadColor, TO_PULSE1_COLOR),
    tweakEntry("TO_PULSE2_COLOR", tweakReadColor, TO_PULSE2_COLOR),
    tweakEntry("TO_CROSS_COLOR1", tweakReadColor, TO_CROSS_COLOR1),
    tweakEntry("TO_CROSS_COLOR2", tweakReadColor, TO_CROSS_COLOR2),
    tweakEntry("cmStandardTextColor", tweakReadColor, cmStandardTextColor),
    tweakEntry("cmClassHeadingTextColor", tweakReadColor, cmClassHeadingTextColor),
    tweakEntry("cmSelectionTextColor", tweakReadColor, cmSelectionTextColor),
    tweakEntry("cmBuildingTextColor", tweakReadColor, cmBuildingTextColor),
    tweakEntry("cmProgressShipColor", tweakReadColor, cmProgressShipColor),
    tweakEntry("cmProgressTotalColor", tweakReadColor, cmProgressTotalColor),
    tweakEntry("cmCapsExceededTextColor", tweakReadColor, cmCapsExceededTextColor),
    tweakEntry("lmShipListTextColor", tweakReadColor, lmShipListTextColor),
    tweakEntry("lmShipSelectedTextColor", tweakReadColor, lmShipSelectedTextColor),
    tweakEntry("lmUsedColor", tweakReadColor, lmUsedColor),
    tweakEntry("lmAvailableColor", tweakReadColor, lmAvailableColor),
    tweakEntry("rmSelectionTextColor", tweakReadColor, rmSelectionTextColor),
    tweakEntry("rmResearchingTextColor", tweakReadColor, rmResearchingTextColor),
    tweakEntry("rmCantResearchTextColor", tweakReadColor, rmCantResearchTextColor),
    tweakEntry("rmStandardTextColor", tweakReadColor, rmStandardTextColor),
    tweakEntry("rmClassHeadingTextColor", tweakReadColor, rmClassHeadingTextColor),
    tweakEntry("rmProgressToGoColor", tweakReadColor, rmProgressToGoColor),
    tweakEntry("rmProgressDoneColor0", tweakReadColor, rmProgressDoneColor0),
    tweakEntry("rmProgressDoneColor1", tweakReadColor, rmProgressDoneColor1),
    tweakEntry("rmLabActiveColor", tweakReadColor, rmLabActiveColor),
    tweakEntry("rmPulseColor", tweakReadColor, rmPulseColor),
    tweakEntry("rmNoResearchItemColor", tweakReadColor, rmNoResearchItemColor),
    tweakEntry("rmMarqueeOnColor", tweakReadColor, rmMarqueeOnColor),
    tweakEntry("rmMarqueeSemiOnColor", tweakReadColor, rmMarqueeSemiOnColor),
    tweakEntry("rmMarqueeOffColor", tweakReadColor, rmMarqueeOffColor),
    tweakEntry("ioListTextColor", tweakReadColor, ioListTextColor),
    tweakEntry("ioSelectedTextColor", tweakReadColor, ioSelectedTextColor),
    tweakEntry("selShipResourceColor", tweakReadColor, selShipResourceColor),
    tweakEntry("selShipDarkResourceColor", tweakReadColor, selShipDarkResourceColor),
    tweakEntry("selSelectingColor", tweakReadColor, selSelectingColor),
    tweakEntry("selShipHealthGreen", tweakReadColor, selShipHealthGreen),
    tweakEntry("selShipHealthYellow", tweakReadColor, selShipHealthYellow),
    tweakEntry("selShipHealthRed", tweakReadColor, selShipHealthRed),
    tweakEntry("selShipHealthDarkGreen", tweakReadColor, selShipHealthDarkGreen),
    tweakEntry("selShipHealthDarkYellow", tweakReadColor, selShipHealthDarkYellow),
    tweakEntry("selShipHealthDarkRed", tweakReadColor, selShipHealthDarkRed),
    tweakEntry("selShipHealthSolidGreen", tweakReadColor, selShipHealthSolidGreen),
    tweakEntry("selShipHealthSolidYellow", tweakReadColor, selShipHealthSolidYellow),
    tweakEntry("selShipHealthSolidRed", tweakReadColor, selShipHealthSolidRed),
    tweakEntry("selFuelColorGreen", tweakReadColor, selFuelColorGreen),
    tweakEntry("selFuelColorRed", tweakReadColor, selFuelColorRed),
    tweakEntry("selFuelColorDarkGreen", tweakReadColor, selFuelColorDarkGreen),
    tweakEntry("selFuelColorDarkRed", tweakReadColor, selFuelColorDarkRed),
    tweakEntry("mgGameWhisperedColor", tweakReadColor, mgGameWhisperedColor),
    tweakEntry("mgGamePrivateChatColor", tweakReadColor, mgGamePrivateChatColor),
    tweakEntry("mgGameNormalChatColor", tweakReadColor, mgGameNormalChatColor),
    tweakEntry("mgGameMessageChatColor", tweakReadColor, mgGameMessageChatColor),
    tweakEntry("mgWhisperedColor", tweakReadColor, mgWhisperedColor),
    tweakEntry("mgPrivateChatColor", tweakReadColor, mgPrivateChatColor),
    tweakEntry("mgNormalChatColor", tweakReadColor, mgNormalChatColor),
    tweakEntry("mgMessageChatColor", tweakReadColor, mgMessageChatColor),
    tweakEntry("mgUserNameColor", tweakReadColor, mgUserNameColor),
    tweakEntry("mgCurrentChannelColor", tweakReadColor, mgCurrentChannelColor),
    tweakEntry("mgChannelTitleColor", tweakReadColor, mgChannelTitleColor),
    tweakEntry("mgChannelListNormalColor", tweakReadColor, mgChannelListNormalColor),
    tweakEntry("mgChannelListSelectedColor", tweakReadColor, mgChannelListSelectedColor),
    tweakEntry("mgTitleFlashColor", tweakReadColor, mgTitleFlashColor),
    tweakEntry("mgGameListTitleColor", tweakReadColor, mgGameListTitleColor),
    tweakEntry("mgGameListNormalColor", tweakReadColor, mgGameListNormalColor),
    tweakEntry("mgGameListSelectedColor", tweakReadColor, mgGameListSelectedColor),
    tweakEntry("mgGameListStartedColor", tweakReadColor, mgGameListStartedColor),
    tweakEntry("mgGameListDiffVersionColor", tweakReadColor, mgGameListDiffVersionColor),
    tweakEntry("mgCurrentGameColor", tweakReadColor, mgCurrentGameColor),
    tweakEntry("mgNumberOfHumansColor", tweakReadColor, mgNumberOfHumansColor),
    tweakEntry("mgNumberOfComputersColor", tweakReadColor, mgNumberOfComputersColor),
    tweakEntry("mgConnectingStatusColor", tweakReadColor, mgConnectingStatusColor),
    tweakEntry("mgMessageBoxColor", tweakReadColor, mgMessageBoxColor),
    tweakEntry("lgProtocalFontColor", tweakReadColor, lgProtocalFontColor),
    tweakEntry("alliescolor", tweakReadColor, alliescolor),
    tweakEntry("gcGamePrivateChatColor", tweakReadColor, gcGamePrivateChatColor),
    tweakEntry("gcGameWhisperedColor", tweakReadColor, gcGameWhisperedColor),
    tweakEntry("gcGameNormalChatColor", tweakReadColor, gcGameNormalChatColor),
    tweakEntry("TW_MOVE_ATTACK_POINT_LINE_COLOR_IN_RANGE", tweakReadColor, TW_MOVE_ATTACK_POINT_LINE_COLOR_IN_RANGE),
    tweakEntry("TW_MOVE_ATTACK_POINT_LINE_COLOR_NOT_IN_RANGE", tweakReadColor, TW_MOVE_ATTACK_POINT_LINE_COLOR_NOT_IN_RANGE),
    tweakEntry("TW_MOVE_ATTACK_PIE_COLOR", tweakReadColor, TW_MOVE_ATTACK_PIE_COLOR),
    tweakEntry("TW_MOVE_ATTACK_SPOKE_COLOR", tweakReadColor, TW_MOVE_ATTACK_SPOKE_COLOR),
    tweakEntry("versionColor", tweakReadColor, versionColor),
    tweakEntry("TW_MOVE_HYPERSPACE_COLOUR", tweakReadColor, TW_MOVE_HYPERSPACE_COLOUR),
    tweakEntry("TW_MOVE_POINT_HYPERSPACE_LINE_COLOR", tweakReadColor, TW_MOVE_POINT_HYPERSPACE_LINE_COLOR),
    tweakEntry("TW_MOVE_SPOKE_HYPERSPACE_COLOR", tweakReadColor, TW_MOVE_SPOKE_HYPERSPACE_COLOR),
    tweakEntry("TW_MOVE_HEADING_HYPERSPACE_COLOR", tweakReadColor, TW_MOVE_HEADING_HYPERSPACE_COLOR),
    tweakEntry("TW_RU_READOUT_COLOR_BAD", tweakReadColor, TW_RU_READOUT_COLOR_BAD),
    tweakEntry("TW_RU_READOUT_COLOR_GOOD", tweakReadColor, TW_RU_READOUT_COLOR_GOOD),
    tweakEntry("TW_OV_PING_COLOUR_IN", tweakReadColor, TW_OV_PING_COLOUR_IN),
    tweakEntry("TW_OV_PING_COLOUR_OUT", tweakReadColor, TW_OV_PING_COLOUR_OUT),
    tweakEntry("TW_GRAVWELL_SPHERE_COLOUR", tweakReadColor, TW_GRAVWELL_SPHERE_COLOUR),
    tweakEntry("TW_CLOAKGENERATOR_SPHERE_COLOUR", tweakReadColor, TW_CLOAKGENERATOR_SPHERE_COLOUR),
    tweakEntry("TW_DFGF_SPHERE_COLOUR", tweakReadColor, TW_DFGF_SPHERE_COLOUR),
    tweakEntry("TW_PROXIMITY_SPHERE_COLOUR", tweakReadColor, TW_PROXIMITY_SPHERE_COLOUR),
    tweakEntry("TW_PROXIMITY_SPHERE_COLOUR_FOUND", tweakReadColor, TW_PROXIMITY_SPHERE_COLOUR_FOUND),
    tweakEntry("TW_PROXIMITY_RING_COLOUR", tweakReadColor, TW_PROXIMITY_RING_COLOUR),
    tweakEntry("cmFloatRefundRatio", tweakReadReal, cmFloatRefundRatio),
    tweakEntry("RETALIATE_ZONE", tweakReadReal, RETALIATE_ZONE),
    tweakEntry("BLAST_CONSTANT", tweakReadReal, BLAST_CONSTANT),
    tweakEntry("BLAST_RADIUS_MULTIPLE_DEFAULT", tweakReadReal, BLAST_RADIUS_MULTIPLE_DEFAULT),
    tweakEntry("BLAST_DAMAGE_MAX_PERCENT", tweakReadReal, BLAST_DAMAGE_MAX_PERCENT),
    tweakEntry("BLAST_CONSTANT_SCUTTLE", tweakReadReal, BLAST_CONSTANT_SCUTTLE),
    tweakEntry("BLAST_RADIUS_SCUTTLE_BONUS", tweakReadReal, BLAST_RADIUS_SCUTTLE_BONUS),
    tweakEntry("BLAST_DAMAGE_MAX_PERCENT_SCUTTLE", tweakReadReal, BLAST_DAMAGE_MAX_PERCENT_SCUTTLE),
    tweakEntry("YAWEXPLOSIONROCKLO", tweakReadReal, YAWEXPLOSIONROCKLO),
    tweakEntry("YAWEXPLOSIONROCKHI", tweakReadReal, YAWEXPLOSIONROCKHI),
    tweakEntry("PITCHEXPLOSIONROCKLO", tweakReadReal, PITCHEXPLOSIONROCKLO),
    tweakEntry("PITCHEXPLOSIONROCKHI", tweakReadReal, PITCHEXPLOSIONROCKHI),
    tweakEntry("ROLLEXPLOSIONROCKLO", tweakReadReal, ROLLEXPLOSIONROCKLO),
    tweakEntry("ROLLEXPLOSIONROCKHI", tweakReadReal, ROLLEXPLOSIONROCKHI),
    tweakEntry("YAWROCKLO", tweakReadReal, YAWROCKLO),
    tweakEntry("YAWROCKHI", tweakReadReal, YAWROCKHI),
    tweakEntry("PITCHROCKLO", tweakReadReal, PITCHROCKLO),
    tweakEntry("PITCHROCKHI", tweakReadReal, PITCHROCKHI),
    tweakEntry("ROLLROCKLO", tweakReadReal, ROLLROCKLO),
    tweakEntry("ROLLROCKHI", tweakReadReal, ROLLROCKHI),
    tweakEntry("YAWCAREENLO", tweakReadReal, YAWCAREENLO),
    tweakEntry("YAWCAREENHI", tweakReadReal, YAWCAREENHI),
    tweakEntry("PITCHCAREENLO", tweakReadReal, PITCHCAREENLO),
    tweakEntry("PITCHCAREENHI", tweakReadReal, PITCHCAREENHI),
    tweakEntry("ROLLCAREENLO", tweakReadReal, ROLLCAREENLO),
    tweakEntry("ROLLCAREENHI", tweakReadReal, ROLLCAREENHI),
    tweakEntry("YAWCRAZYLO", tweakReadReal, YAWCRAZYLO),
    tweakEntry("YAWCRAZYHI", tweakReadReal, YAWCRAZYHI),
    tweakEntry("PITCHCRAZYLO", tweakReadReal, PITCHCRAZYLO),
    tweakEntry("PITCHCRAZYHI", tweakReadReal, PITCHCRAZYHI),
    tweakEntry("ROLLCRAZYLO", tweakReadReal, ROLLCRAZYLO),
    tweakEntry("ROLLCRAZYHI", tweakReadReal, ROLLCRAZYHI),
    tweakEntry("RENDER_VIEWABLE_FADE", tweakReadReal, RENDER_VIEWABLE_FADE),
    tweakEntry("RENDER_MAXVIEWABLE_FADE", tweakReadReal, RENDER_MAXVIEWABLE_FADE),
    tweakEntry("BG_RADIUS", tweakReadReal, BG_RADIUS),
    tweakEntry("RENDER_FADE_MOTHERSHIP", tweakReadReal, RENDER_FADE_MOTHERSHIP),
    tweakEntry("RENDER_FADE_HEAVYCRUISER", tweakReadReal, RENDER_FADE_HEAVYCRUISER),
    tweakEntry("RENDER_FADE_CARRIER", tweakReadReal, RENDER_FADE_CARRIER),
    tweakEntry("RENDER_FADE_DESTROYER", tweakReadReal, RENDER_FADE_DESTROYER),
    tweakEntry("RENDER_FADE_FRIGATE", tweakReadReal, RENDER_FADE_FRIGATE),
    tweakEntry("RENDER_FADE_CORVETTE", tweakReadReal, RENDER_FADE_CORVETTE),
    tweakEntry("RENDER_FADE_FIGHTER", tweakReadReal, RENDER_FADE_FIGHTER),
    tweakEntry("RENDER_FADE_RESOURCE", tweakReadReal, RENDER_FADE_RESOURCE),
    tweakEntry("RENDER_FADE_NONCOMBAT", tweakReadReal, RENDER_FADE_NONCOMBAT),
    tweakEntry("VERYBIGSHIP_SIZE", tweakReadReal, VERYBIGSHIP_SIZE),
    tweakEntry("OUT_OF_FUEL_FRICTION", tweakReadReal, OUT_OF_FUEL_FRICTION),
    tweakEntry("SHIP_CRAZY_FRICTION", tweakReadReal, SHIP_CRAZY_FRICTION),
    tweakEntry("DONT_DRIFT_FRICTION", tweakReadReal, DONT_DRIFT_FRICTION),
    tweakEntry("CONSIDERED_STILL_LO", tweakReadReal, CONSIDERED_STILL_LO),
    tweakEntry("CONSIDERED_STILL_HI", tweakReadReal, CONSIDERED_STILL_HI),
    tweakEntry("pieMaxMoveHorizontal", tweakReadReal, pieMaxMoveHorizontal),
    tweakEntry("pieMaxMoveVertical", tweakReadReal, pieMaxMoveVertical),
    tweakEntry("pieCircleSizeMax", tweakReadReal, pieCircleSizeMax),
    tweakEntry("pieCircleSizeMin", tweakReadReal, pieCircleSizeMin),
    tweakEntry("TW_CURSORTEXT_DELAY_TIME", tweakReadReal, TW_CURSORTEXT_DELAY_TIME),
    tweakEntry("TW_MOVETO_CIRCLE_RADIUS", tweakReadReal, TW_MOVETO_CIRCLE_RADIUS),
    tweakEntry("TW_MOVETO_PULSE_SPEED_SCALE", tweakReadReal, TW_MOVETO_PULSE_SPEED_SCALE),
    tweakEntry("TW_MOVETO_ENDCIRCLE_RADIUS", tweakReadReal, TW_MOVETO_ENDCIRCLE_RADIUS),
    tweakEntry("TO_PULSE1_SPEED", tweakReadReal, TO_PULSE1_SPEED),
    tweakEntry("TO_PULSE2_SPEED", tweakReadReal, TO_PULSE2_SPEED),
    tweakEntry("TO_DELAY_PULSE1", tweakReadReal, TO_DELAY_PULSE1),
    tweakEntry("TO_DELAY_PULSE2", tweakReadReal, TO_DELAY_PULSE2),
    tweakEntry("TO_CROSS_HALF_SIZE", tweakReadReal, TO_CROSS_HALF_SIZE),
    tweakEntry("TO_PULSE1_SIZE", tweakReadReal, TO_PULSE1_SIZE),
    tweakEntry("TO_PULSE2_SIZE", tweakReadReal, TO_PULSE2_SIZE),
    tweakEntry("FLASH_TIMER", tweakReadReal, FLASH_TIMER),
    tweakEntry("COLLDAMAGE_VELOCITY_TANGENT_SCALE", tweakReadReal, COLLDAMAGE_VELOCITY_TANGENT_SCALE),
    tweakEntry("COLLDAMAGE_DEFAULTMIN_FRACTION", tweakReadReal, COLLDAMAGE_DEFAULTMIN_FRACTION),
    tweakEntry("COLLDAMAGE_DEFAULTMAX_FRACTION", tweakReadReal, COLLDAMAGE_DEFAULTMAX_FRACTION),
    tweakEntry("PLAYERLOSE_SHIPDEATHTIMEMIN", tweakReadReal, PLAYERLOSE_SHIPDEATHTIMEMIN),
    tweakEntry("PLAYERLOSE_SHIPDEATHTIMEMAX", tweakReadReal, PLAYERLOSE_SHIPDEATHTIMEMAX),
    tweakEntry("WAIT_TIME_TO_QUIT", tweakReadReal, WAIT_TIME_TO_QUIT),
    tweakEntry("WAIT_TIME_TO_WIN", tweakReadReal, WAIT_TIME_TO_WIN),
    tweakEntry("univBobDensityLow", tweakReadReal, univBobProperties.densityLow),
    tweakEntry("univBobDensityHigh", tweakReadReal, univBobProperties.densityHigh),
    tweakEntry("univBobStartSphereSize", tweakReadReal, univBobProperties.startSphereSize),
    tweakEntry("univBobRadiusCombineMargin", tweakReadReal, univBobProperties.radiusCombineMargin),
    tweakEntry("univBobSmallestRadius", tweakReadReal, univBobProperties.smallestRadius),
    tweakEntry("FACEOFF_DISTANCE", tweakReadReal, FACEOFF_DISTANCE),
    tweakEntry("STATFIGHT_TIMEOUT_TIME", tweakReadReal, STATFIGHT_TIMEOUT_TIME),
    tweakEntry("GUNTUNE_SPEED", tweakReadReal, GUNTUNE_SPEED),
    tweakEntry("selMinSelectionRadius", tweakReadReal, selMinSelectionRadius),
    tweakEntry("selDepthSelectMultiplier", tweakReadReal, selDepthSelectMultiplier),
    tweakEntry("TW_NOONE_SEE_TIME", tweakReadReal, TW_NOONE_SEE_TIME),
    tweakEntry("TW_FIRST_SEE_TIME", tweakReadReal, TW_FIRST_SEE_TIME),
    tweakEntry("TW_SECOND_SEE_TIME", tweakReadReal, TW_SECOND_SEE_TIME),
    tweakEntry("horseRaceRenderTime", tweakReadReal, horseRaceRenderTime),
    tweakEntry("tweakMinDistBeforeTargetLoss", tweakReadReal, tweakMinDistBeforeTargetLoss),
    tweakEntry("tweakRandomNess[Evasive]", tweakReadReal, tweakRandomNess[0]),
    tweakEntry("tweakRandomNess[Neutral]", tweakReadReal, tweakRandomNess[1]),
    tweakEntry("tweakRandomNess[Aggressive]", tweakReadReal, tweakRandomNess[2]),
    tweakEntry("tweakBoostIfDodging", tweakReadReal, tweakBoostIfDodging),
    tweakEntry("tweakBoostIfFlightMan", tweakReadReal, tweakBoostIfFlightMan),
    tweakEntry("GC_SCROLL_TIME", tweakReadReal, GC_SCROLL_TIME),
    tweakEntry("attrVELOCITY_TOWARDS", tweakReadReal, attrVELOCITY_TOWARDS),
    tweakEntry("attrVELOCITY_TOWARDS_DEVIATION", tweakReadReal, attrVELOCITY_TOWARDS_DEVIATION),
    tweakEntry("attrKillerCollDamage", tweakReadReal, attrKillerCollDamage),
    tweakEntry("attrHEADSHOTVELOCITY_TOWARDS", tweakReadReal, attrHEADSHOTVELOCITY_TOWARDS),
    tweakEntry("attrHEADSHOTVELOCITY_TOWARDS_DEVIATION", tweakReadReal, attrHEADSHOTVELOCITY_TOWARDS_DEVIATION),
    tweakEntry("attrHEADSHOTKillerCollDamage", tweakReadReal, attrHEADSHOTKillerCollDamage),
    tweakEntry("attrRING_WIDTH_SCALE", tweakReadReal, attrRING_WIDTH_SCALE),
    tweakEntry("capitalSideModifiers[TRANS_UP]", tweakReadReal, capitalSideModifiers[0]),
    tweakEntry("capitalSideModifiers[TRANS_DOWN]", tweakReadReal, capitalSideModifiers[1]),
    tweakEntry("capitalSideModifiers[TRANS_RIGHT]", tweakReadReal, capitalSideModifiers[2]),
    tweakEntry("capitalSideModifiers[TRANS_LEFT]", tweakReadReal, capitalSideModifiers[3]),
    tweakEntry("capitalSideModifiers[TRANS_FORWARD]", tweakReadReal, capitalSideModifiers[4]),
    tweakEntry("capitalSideModifiers[TRANS_BACK]", tweakReadReal, capitalSideModifiers[5]),
    tweakEntry("friendlyFireModifier", tweakReadReal, friendlyFireModifier),
    tweakEntry("TW_RETIRE_MONEYBACK_RATIO", tweakReadReal, TW_RETIRE_MONEYBACK_RATIO),
    tweakEntry("mrNumberDoublePressTime", tweakReadReal, mrNumberDoublePressTime),
    tweakEntry("mrFastMoveShipClickTime", tweakReadReal, mrFastMoveShipClickTime),
    tweakEntry("TW_ScuttleReconfirmTime", tweakReadReal, TW_ScuttleReconfirmTime),
    tweakEntry("TW_Bounty_ResourcesCollected", tweakReadReal, TW_Bounty_ResourcesCollected),
    tweakEntry("TW_Bounty_ResourcesInPossesion", tweakReadReal, TW_Bounty_ResourcesInPossesion),
    tweakEntry("TW_Bounty_CurrentShipWorth", tweakReadReal, TW_Bounty_CurrentShipWorth),
    tweakEntry("TW_Bounty_AllyStrength", tweakReadReal, TW_Bounty_AllyStrength),
    tweakEntry("TW_Bounty_ResourcesKilled", tweakReadReal, TW_Bounty_ResourcesKilled),
    tweakEntry("TW_HARVESTER_DAMAGE_PER_SECOND", tweakReadReal, TW_HARVESTER_DAMAGE_PER_SECOND),
    tweakEntry("capShipLieFlatInGeneralDistanceTolerance[CLASS_Mothership]", tweakReadReal, capShipLieFlatInGeneralDistanceTolerance[0]),
    tweakEntry("capShipLieFlatInGeneralDistanceTolerance[CLASS_HeavyCruiser]", tweakReadReal, capShipLieFlatInGeneralDistanceTolerance[1]),
    tweakEntry("capShipLieFlatInGeneralDistanceTolerance[CLASS_Carrier]", tweakReadReal, capShipLieFlatInGeneralDistanceTolerance[2]),
    tweakEntry("capShipLieFlatInGeneralDistanceTolerance[CLASS_Destroyer]", tweakReadReal, capShipLieFlatInGeneralDistanceTolerance[3]),
    tweakEntry("capShipLieFlatInGeneralDistanceTolerance[CLASS_Frigate]", tweakReadReal, capShipLieFlatInGeneralDistanceTolerance[4]),
    tweakEntry("capShipLieFlatInGeneralDistanceTolerance[CLASS_Corvette]", tweakReadReal, capShipLieFlatInGeneralDistanceTolerance[5]),
    tweakEntry("capShipLieFlatInGeneralDistanceTolerance[CLASS_Fighter]", tweakReadReal, capShipLieFlatInGeneralDistanceTolerance[6]),
    tweakEntry("capShipLieFlatInGeneralDistanceTolerance[CLASS_Resource]", tweakReadReal, capShipLieFlatInGeneralDistanceTolerance[7]),
    tweakEntry("capShipLieFlatInGeneralDistanceTolerance[CLASS_NonCombat]", tweakReadReal, capShipLieFlatInGeneralDistanceTolerance[8]),
    tweakEntry("TW_HOLDING_PATTERN_PATHTIME", tweakReadReal, TW_HOLDING_PATTERN_PATHTIME),
    tweakEntry("TW_HOLDING_PATTERN_PATH_DISTANCE", tweakReadReal, TW_HOLDING_PATTERN_PATH_DISTANCE),
    tweakEntry("TW_HOLDING_PATTERN_NUM_TURNS", tweakReadReal, TW_HOLDING_PATTERN_NUM_TURNS),
    tweakEntry("TW_HOLDING_PATTERN_PATH_MAX_SPEED", tweakReadReal, TW_HOLDING_PATTERN_PATH_MAX_SPEED),
    tweakEntry("MINING_BASE_ROTATION_SPEED", tweakReadReal, MINING_BASE_ROTATION_SPEED),
    tweakEntry("MINING_BASE_VERTICAL_DIST_HACK", tweakReadReal, MINING_BASE_VERTICAL_DIST_HACK),
    tweakEntry("TW_HOLDING_PATTERN_HEADING_COEFFICIENT", tweakReadReal, TW_HOLDING_PATTERN_HEADING_COEFFICIENT),
    tweakEntry("TW_HOLDING_PATTERN_RIGHT_COEFFICIENT", tweakReadReal, TW_HOLDING_PATTERN_RIGHT_COEFFICIENT),
    tweakEntry("selShipHealthGreenFactor", tweakReadReal, selShipHealthGreenFactor),
    tweakEntry("selShipHealthYellowFactor", tweakReadReal, selShipHealthYellowFactor),
    tweakEntry("COLLISION_CLEAR_TIME", tweakReadReal, COLLISION_CLEAR_TIME),
    tweakEntry("COLLISION_REPULSE_FACTOR", tweakReadReal, COLLISION_REPULSE_FACTOR),
    tweakEntry("SCAFFOLD_SCARRED_ROTX", tweakReadReal, SCAFFOLD_SCARRED_ROTX),
    tweakEntry("SCAFFOLD_SCARRED_ROTY", tweakReadReal, SCAFFOLD_SCARRED_ROTY),
    tweakEntry("SCAFFOLD_SCARRED_ROTZ", tweakReadReal, SCAFFOLD_SCARRED_ROTZ),
    tweakEntry("SCAFFOLDFINGERA_SCARRED_ROTX", tweakReadReal, SCAFFOLDFINGERA_SCARRED_ROTX),
    tweakEntry("SCAFFOLDFINGERA_SCARRED_ROTY", tweakReadReal, SCAFFOLDFINGERA_SCARRED_ROTY),
    tweakEntry("SCAFFOLDFINGERA_SCARRED_ROTZ", tweakReadReal, SCAFFOLDFINGERA_SCARRED_ROTZ),
    tweakEntry("SCAFFOLDFINGERB_SCARRED_ROTX", tweakReadReal, SCAFFOLDFINGERB_SCARRED_ROTX),
    tweakEntry("SCAFFOLDFINGERB_SCARRED_ROTY", tweakReadReal, SCAFFOLDFINGERB_SCARRED_ROTY),
    tweakEntry("SCAFFOLDFINGERB_SCARRED_ROTZ", tweakReadReal, SCAFFOLDFINGERB_SCARRED_ROTZ),
    tweakEntry("SALVAGE_MIN_RETROFIT_TIME", tweakReadReal, SALVAGE_MIN_RETROFIT_TIME),
    tweakEntry("SALVAGE_MAX_RETROFIT_TIME", tweakReadReal, SALVAGE_MAX_RETROFIT_TIME),
    tweakEntry("TW_R1_MOTHERSHIP_DOOR_OFFSET_MODIFIER", tweakReadReal, TW_R1_MOTHERSHIP_DOOR_OFFSET_MODIFIER),
    tweakEntry("TW_SCUTTLE_CONFIRM_TIME", tweakReadReal, TW_SCUTTLE_CONFIRM_TIME),
    tweakEntry("TW_MULTIPLAYER_HYPERSPACE_WAIT_IN_ETHER_TIME", tweakReadReal, TW_MULTIPLAYER_HYPERSPACE_WAIT_IN_ETHER_TIME),
    tweakEntry("TW_PING_MAX_DISPERSAL", tweakReadReal, TW_PING_MAX_DISPERSAL),
    tweakEntry("TW_OV_PING_RATE_IN", tweakReadReal, TW_OV_PING_RATE_IN),
    tweakEntry("TW_OV_PING_MIN_SIZE_IN", tweakReadReal, TW_OV_PING_MIN_SIZE_IN),
    tweakEntry("TW_OV_PING_MAX_SIZE_IN", tweakReadReal, TW_OV_PING_MAX_SIZE_IN),
    tweakEntry("TW_OV_PING_RATE_OUT", tweakReadReal, TW_OV_PING_RATE_OUT),
    tweakEntry("TW_OV_PING_MIN_SIZE_OUT", tweakReadReal, TW_OV_PING_MIN_SIZE_OUT),
    tweakEntry("TW_OV_PING_MAX_SIZE_OUT", tweakReadReal, TW_OV_PING_MAX_SIZE_OUT),
    tweakEntry("TW_HYPERSPACE_TELEGRAPH_WAIT_TIME", tweakReadReal, TW_HYPERSPACE_TELEGRAPH_WAIT_TIME),
    tweakEntry("TW_SV_MAN_VERY_LOW", tweakReadReal, TW_SV_MAN_VERY_LOW),
    tweakEntry("TW_SV_MAN_LOW", tweakReadReal, TW_SV_MAN_LOW),
    tweakEntry("TW_SV_MAN_MEDIUM", tweakReadReal, TW_SV_MAN_MEDIUM),
    tweakEntry("TW_SV_MAN_HIGH", tweakReadReal, TW_SV_MAN_HIGH),
    tweakEntry("TW_R1_DOOR_DOCK_TOLERANCE", tweakReadReal, TW_R1_DOOR_DOCK_TOLERANCE),
    tweakEntry("SLOW_INTERNETPRINTTIME", tweakReadReal, SLOW_INTERNETPRINTTIME),
    tweakEntry("TW_GLOBAL_PASSIVE_ATTACK_CANCEL_MODIFIER", tweakReadReal, TW_GLOBAL_PASSIVE_ATTACK_CANCEL_MODIFIER),
    tweakEntry("twHyperedIntoDamage", tweakReadReal, twHyperedIntoDamage),
    tweakEntry("twHyperingInDamage", tweakReadReal, twHyperingInDamage),
    tweakEntry("TW_BURST_ATTACK_FORCE_MODIFIER", tweakReadReal, TW_BURST_ATTACK_FORCE_MODIFIER),
    tweakEntry("burstRadius", tweakReadReal, burstRadius),
    tweakEntry("REGROW_RATE_MODIFIER[0]", tweakReadReal, REGROW_RATE_MODIFIER[0]),
    tweakEntry("REGROW_RATE_MODIFIER[1]", tweakReadReal, REGROW_RATE_MODIFIER[1]),
    tweakEntry("REGROW_RATE_MODIFIER[2]", tweakReadReal, REGROW_RATE_MODIFIER[2]),
    tweakEntry("REGROW_RATE_MODIFIER[3]", tweakReadReal, REGROW_RATE_MODIFIER[3]),
    tweakEntry("REGROW_RATE_MODIFIER[4]", tweakReadReal, REGROW_RATE_MODIFIER[4]),
    tweakEntry("REGROW_RATE_MODIFIER[5]", tweakReadReal, REGROW_RATE_MODIFIER[5]),
    tweakEntry("REGROW_RATE_MODIFIER[6]", tweakReadReal, REGROW_RATE_MODIFIER[6]),
    tweakEntry("REGROW_RATE_MODIFIER[7]", tweakReadReal, REGROW_RATE_MODIFIER[7]),
    tweakEntry("armourPiercingModifier", tweakReadReal, armourPiercingModifier),
    tweakEntry("shipsRetaliate", tweakReadBool, shipsRetaliate),
    tweakEntry("singleMachineNumPlayers", tweakReadUshort, singleMachineNumPlayers),
    tweakEntry("TW_MESSAGE_DELAY_TIME", tweakReadUshort, TW_MESSAGE_DELAY_TIME),
    tweakEntry("AUTOSTABILIZE_FRAME_KICK_IN", tweakReadUbyte, AUTOSTABILIZE_FRAME_KICK_IN),
    tweakEntry("tpGameCreated.aiplayerDifficultyLevel", tweakReadUbyte, gameDescription.aiplayerDifficultyLevel),
    tweakEntry("tpGameCreated.aiplayerBigotry", tweakReadUbyte, gameDescription.aiplayerBigotry),
    tweakEntry("RENDER_VIEWABLE_DISTANCE_SQR", tweakReadRealSquared, RENDER_VIEWABLE_DISTANCE_SQR),
    tweakEntry("RENDER_MAXVIEWABLE_DISTANCE_SQR", tweakReadRealSquared, RENDER_MAXVIEWABLE_DISTANCE_SQR),
    tweakEntry("RENDER_LIMIT_MOTHERSHIP", tweakReadRealSquared, RENDER_LIMIT_MOTHERSHIP),
    tweakEntry("RENDER_LIMIT_HEAVYCRUISER", tweakReadRealSquared, RENDER_LIMIT_HEAVYCRUISER),
    tweakEntry("RENDER_LIMIT_CARRIER", tweakReadRealSquared, RENDER_LIMIT_CARRIER),
    tweakEntry("RENDER_LIMIT_DESTROYER", tweakReadRealSquared, RENDER_LIMIT_DESTROYER),
    tweakEntry("RENDER_LIMIT_FRIGATE", tweakReadRealSquared, RENDER_LIMIT_FRIGATE),
    tweakEntry("RENDER_LIMIT_CORVETTE", tweakReadRealSquared, RENDER_LIMIT_CORVETTE),
    tweakEntry("RENDER_LIMIT_FIGHTER", tweakReadRealSquared, RENDER_LIMIT_FIGHTER),
    tweakEntry("RENDER_LIMIT_RESOURCE", tweakReadRealSquared, RENDER_LIMIT_RESOURCE),
    tweakEntry("RENDER_LIMIT_NONCOMBAT", tweakReadRealSquared, RENDER_LIMIT_NONCOMBAT),
    tweakEntry("capShipLieFlatInGeneralSpeedSqrTolerance[CLASS_Mothership]", tweakReadRealSquared, capShipLieFlatInGeneralSpeedSqrTolerance[0]),
    tweakEntry("capShipLieFlatInGeneralSpeedSqrTolerance[CLASS_HeavyCruiser]", tweakReadRealSquared, capShipLieFlatInGeneralSpeedSqrTolerance[1]),
    tweakEntry("capShipLieFlatInGeneralSpeedSqrTolerance[CLASS_Carrier]", tweakReadRealSquared, capShipLieFlatInGeneralSpeedSqrTolerance[2]),
    tweakEntry("capShipLieFlatInGeneralSpeedSqrTolerance[CLASS_Destroyer]", tweakReadRealSquared, capShipLieFlatInGeneralSpeedSqrTolerance[3]),
    tweakEntry("capShipLieFlatInGeneralSpeedSqrTolerance[CLASS_Frigate]", tweakReadRealSquared, capShipLieFlatInGeneralSpeedSqrTolerance[4]),
    tweakEntry("capShipLieFlatInGeneralSpeedSqrTolerance[CLASS_Corvette]", tweakReadRealSquared, capShipLieFlatInGeneralSpeedSqrTolerance[5]),
    tweakEntry("capShipLieFlatInGeneralSpeedSqrTolerance[CLASS_Fighter]", tweakReadRealSquared, capShipLieFlatInGeneralSpeedSqrTolerance[6]),
    tweakEntry("capShipLieFlatInGeneralSpeedSqrTolerance[CLASS_Resource]", tweakReadRealSquared, capShipLieFlatInGeneralSpeedSqrTolerance[7]),
    tweakEntry("capShipLieFlatInGeneralSpeedSqrTolerance[CLASS_NonCombat]", tweakReadRealSquared, capShipLieFlatInGeneralSpeedSqrTolerance[8]),
    tweakEntry("GLANCE_COLLISION_VEL_RATIO", tweakReadRealSquared, GLANCE_COLLISION_VEL_RATIO),
    tweakEntry("TW_CURSORTEXT_X", tweakReadInt, TW_CURSORTEXT_X),
    tweakEntry("TW_CURSORTEXT_Y", tweakReadInt, TW_CURSORTEXT_Y),
    tweakEntry("MIN_SHIPS_TO_FIGHT", tweakReadInt, MIN_SHIPS_TO_FIGHT),
    tweakEntry("ferSelectedDotMarginX", tweakReadInt, ferSelectedDotMarginX),
    tweakEntry("ferSelectedDotMarginY", tweakReadInt, ferSelectedDotMarginY),
    tweakEntry("feMenuScreenMarginX", tweakReadInt, feMenuScreenMarginX),
    tweakEntry("feMenuScreenMarginY", tweakReadInt, feMenuScreenMarginY),
    tweakEntry("feMenuOverlapMarginX", tweakReadInt, feMenuOverlapMarginX),
    tweakEntry("feMenuOverlapMarginY", tweakReadInt, feMenuOverlapMarginY),
    tweakEntry("cmSelectTopAdjust", tweakReadInt, cmSelectTopAdjust),
    tweakEntry("cmSelectBottomAdjust", tweakReadInt, cmSelectBottomAdjust),
    tweakEntry("cmSelectLeftAdjust", tweakReadInt, cmSelectLeftAdjust),
    tweakEntry("cmSelectRightAdjust", tweakReadInt, cmSelectRightAdjust),
    tweakEntry("TO_PLAYERLIST_Y", tweakReadInt, TO_PLAYERLIST_Y),
    tweakEntry("TO_PLAYERLIST_X", tweakReadInt, TO_PLAYERLIST_X),
    tweakEntry("resourceStartSmall", tweakReadInt, resourceStartSmall),
    tweakEntry("resourceStartMedium", tweakReadInt, resourceStartMedium),
    tweakEntry("resourceStartLarge", tweakReadInt, resourceStartLarge),
    tweakEntry("maxlines", tweakReadInt, maxlines),
    tweakEntry("tweakCheckMissileTargetLossRate", tweakReadInt, tweakCheckMissileTargetLossRate),
    tweakEntry("tweakNumTimesCheck", tweakReadInt, tweakNumTimesCheck),
    tweakEntry("TW_ProximitySensorSearchRate", tweakReadInt, TW_ProximitySensorSearchRate),
    tweakEntry("TW_ProximitySensorSearchRate", tweakReadInt, TW_ProximitySensorSearchRate),
    tweakEntry("mrFastMoveShipClickX", tweakReadInt, mrFastMoveShipClickX),
    tweakEntry("mrFastMoveShipClickY", tweakReadInt, mrFastMoveShipClickY),
    tweakEntry("TW_BountySizes[0]", tweakReadInt, TW_BountySizes[0]),
    tweakEntry("TW_BountySizes[1]", tweakReadInt, TW_BountySizes[1]),
    tweakEntry("TW_BountySizes[2]", tweakReadInt, TW_BountySizes[2]),
    tweakEntry("TUTORIAL_QIV_UPDATE_MASK", tweakReadInt, TUTORIAL_QIV_UPDATE_MASK),
    tweakEntry("TUTORIAL_QIV_UPDATE_FRAME", tweakReadInt, TUTORIAL_QIV_UPDATE_FRAME),
    tweakEntry("SP_QIV_UPDATE_FRAME", tweakReadInt, SP_QIV_UPDATE_FRAME),
    tweakEntry("MINE_DO_SEARCH_MASK", tweakReadInt, MINE_DO_SEARCH_MASK),
    tweakEntry("CHECKBOGEY_FRAME", tweakReadInt, CHECKBOGEY_FRAME),
    tweakEntry("SPHERE_CHECK_TARGET_MASK", tweakReadInt, SPHERE_CHECK_TARGET_MASK),
    tweakEntry("SPHERE_CHECK_TARGET_FRAME", tweakReadInt, SPHERE_CHECK_TARGET_FRAME),
    tweakEntry("CHECK_ATTACKMOVE_TO_MOVE_RATE", tweakReadInt, CHECK_ATTACKMOVE_TO_MOVE_RATE),
    tweakEntry("CHECK_ATTACKMOVE_TO_MOVE_FRAME", tweakReadInt, CHECK_ATTACKMOVE_TO_MOVE_FRAME),
    tweakEntry("FORMATION_ERROR_CALCULATE_RATE", tweakReadInt, FORMATION_ERROR_CALCULATE_RATE),
    tweakEntry("FORMATION_ERROR_CALCULATE_FRAME", tweakReadInt, FORMATION_ERROR_CALCULATE_FRAME),
    tweakEntry("EnemyNearByCheckRate", tweakReadInt, EnemyNearByCheckRate),
    tweakEntry("EnemyNearByCheckFrame", tweakReadInt, EnemyNearByCheckFrame),
    tweakEntry("RetreatCheckRate", tweakReadInt, RetreatCheckRate),
    tweakEntry("RetreatCheckFrame", tweakReadInt, RetreatCheckFrame),
    tweakEntry("ATTACKMEMORY_CLEANUP_RATE", tweakReadInt, ATTACKMEMORY_CLEANUP_RATE),
    tweakEntry("ATTACKMEMORY_CLEANUP_FRAME", tweakReadInt, ATTACKMEMORY_CLEANUP_FRAME),
    tweakEntry("TW_ProximitySensorSearchFrame", tweakReadInt, TW_ProximitySensorSearchFrame),
    tweakEntry("CHECK_PASSIVE_ATTACK_RATE", tweakReadInt, CHECK_PASSIVE_ATTACK_RATE),
    tweakEntry("CHECK_PASSIVE_ATTACK_WHILEMOVING_RATE", tweakReadInt, CHECK_PASSIVE_ATTACK_WHILEMOVING_RATE),
    tweakEntry("CHECK_SHIP_OUTOFWORLD_RATE", tweakReadInt, CHECK_SHIP_OUTOFWORLD_RATE),
    tweakEntry("Asteroid0sCanMove", tweakReadInt, Asteroid0sCanMove),
    tweakEntry("REFRESH_RENDERLIST_RATE", tweakReadInt, REFRESH_RENDERLIST_RATE),
    tweakEntry("REFRESH_RENDERLIST_FRAME", tweakReadInt, REFRESH_RENDERLIST_FRAME),
    tweakEntry("REFRESH_MINORRENDERLIST_RATE", tweakReadInt, REFRESH_MINORRENDERLIST_RATE),
    tweakEntry("REFRESH_MINORRENDERLIST_FRAME", tweakReadInt, REFRESH_MINORRENDERLIST_FRAME),
    tweakEntry("REFRESH_COLLBLOB_RATE", tweakReadInt, REFRESH_COLLBLOB_RATE),
    tweakEntry("REFRESH_COLLBLOB_FRAME", tweakReadInt, REFRESH_COLLBLOB_FRAME),
    tweakEntry("REFRESH_COLLBLOB_BATTLEPING_FRAME", tweakReadInt, REFRESH_COLLBLOB_BATTLEPING_FRAME),
    tweakEntry("REFRESH_RESEARCH_RATE", tweakReadInt, REFRESH_RESEARCH_RATE),
    tweakEntry("REFRESH_RESEARCH_FRAME", tweakReadInt, REFRESH_RESEARCH_FRAME),
    tweakEntry("CHECK_BOUNTIES_RATE", tweakReadInt, CHECK_BOUNTIES_RATE),
    tweakEntry("CHECK_BOUNTIES_FRAME", tweakReadInt, CHECK_BOUNTIES_FRAME),
    tweakEntry("CLOAKGENERATOR_CLOAKCHECK_RATE", tweakReadInt, CLOAKGENERATOR_CLOAKCHECK_RATE),
    tweakEntryFields("univBobOverlapFactor", tweakReadRealAndRoot, univBobProperties.overlapFactor, 2),
    tweakEntryFields("univBobBiggestRadius", tweakReadRealDup, univBobProperties.biggestRadius, 2),
    tweakEntry("MAX_MOVE_DISTANCE", tweakReadUint, MAX_MOVE_DISTANCE),
    tweakEntry("MAX_HARVEST_DISTANCE", tweakReadUint, MAX_HARVEST_DISTANCE),
    tweakEntry("TW_FIRST_SEE_PERCENTAGE", tweakReadUint, TW_FIRST_SEE_PERCENTAGE),
    tweakEntry("TW_SECOND_SEE_PERCENTAGE", tweakReadUint, TW_SECOND_SEE_PERCENTAGE),
    tweakEntry("lagSlowCompX", tweakReadUint, lagSlowCompX),
    tweakEntry("lagSlowCompY", tweakReadUint, lagSlowCompY),
    tweakEntry("lagSlowIntX", tweakReadUint, lagSlowIntX),
    tweakEntry("lagSlowIntY", tweakReadUint, lagSlowIntY),
    tweakEntry("horseTotalNumBars", tweakReadHorseBars, horseTotalNumBars),
    tweakEntry("tpGameCreated.flag", tweakReadBitFlag16, gameDescription.flag),
    tweakEntry("hyperspace", tweakReadShipTypeQuad, tweakHyperspaceCosts),
    tweakEntry("selFontName0", tweakReadStringDup, selFontName0),
    tweakEntry("selFontName1", tweakReadStringDup, selFontName1),
    tweakEntry("selFontName2", tweakReadStringDup, selFontName2),
    tweakEntry("selFontName3", tweakReadStringDup, selFontName3),
    {nullptr, nullptr, nullptr, 0},
};

// The table of a script whose owner reads none of its keys yet.
static const TweakEntry tweakNoKeys[] = {
    {nullptr, nullptr, nullptr, 0},
};

struct TweakStartUpScript {
    const char* fileName;
    const TweakEntry* table;
};

// The start-up scripts, in the order they are read.
static const TweakStartUpScript tweakStartUpScripts[] = {
    {"AIShip.script", aishipTweakTable},
    {"AITrack.script", aitrackTweakTable},
    {"Camera.script", tweakNoKeys},
    {"CameraCommand.script", tweakNoKeys},
    {"CommandLayer.script", cmdTweakTable},
    {"Formation.script", formationTweakTable},
    {"Galaxy.script", tweakNoKeys},
    {"Tweak.script", tweakGlobalTable},
    {"Flightman.script", tweakNoKeys},
    {"Dock.script", tweakNoKeys},
    {"Soundevent.script", tweakNoKeys},
    {"Trail.script", tweakNoKeys},
    {"Resource.script", univDeathTweakTable},
    {"Cloud.script", cloudTweakTable},
    {"SinglePlayer.script", spTweakTable},
    {"Nebulae.script", nebTweakTable},
    {"AIPlayer.script", aiplayerTweakTable},
    {"NetTweak.script", tweakNoKeys},
    {"AIResourceMan.script", aiplayerResourceManTweakTable},
    {"UnitLimitCaps.script", tweakNoKeys},
    {"Damage.script", dmgTweakTable},
    {"ShipView.script", tweakNoKeys},
    {"AutoLOD.script", tweakNoKeys},
    {"GatherStatsFor.script", statTweakTable},
    {"FEColour.script", tweakNoKeys},
};

void tweakAllFilesLoad()
{
    for (TweakShipTypeQuad& cost : tweakHyperspaceCosts) {
        cost.set = 0;
    }
    for (const TweakStartUpScript& script : tweakStartUpScripts) {
        tweakFileLoad(nullptr, script.fileName, script.table);
    }
    cratesStartup();
    paradeScriptsLoad();
}

// The game-type keys, over the record layout.
static const GameType tweakGameTypeTemplate = {};
static const TweakStructEntry tweakGameTypeKeys[] = {
    tweakStructEntry("type.flag", tweakReadBitFlag16, tweakGameTypeTemplate, tweakGameTypeTemplate.flag),
    tweakStructEntry("type.flagNeeded", tweakReadBitFlag16, tweakGameTypeTemplate, tweakGameTypeTemplate.flagNeeded),
    tweakStructEntry("type.numComputers", tweakReadUbyte, tweakGameTypeTemplate, tweakGameTypeTemplate.numComputers),
    tweakStructEntry("type.startingFleet", tweakReadUbyte, tweakGameTypeTemplate, tweakGameTypeTemplate.startingFleet),
    tweakStructEntry("type.bountySize", tweakReadUbyte, tweakGameTypeTemplate, tweakGameTypeTemplate.bountySize),
    tweakStructEntry("type.startingResources", tweakReadUbyte, tweakGameTypeTemplate,
                     tweakGameTypeTemplate.startingResources),
    tweakStructEntry("type.resourceInjectionInterval", tweakReadUint, tweakGameTypeTemplate,
                     tweakGameTypeTemplate.resourceInjectionInterval),
    tweakStructEntry("type.resourceInjectionsAmount", tweakReadUint, tweakGameTypeTemplate,
                     tweakGameTypeTemplate.resourceInjectionsAmount),
    tweakStructEntry("type.resourceLumpSumTime", tweakReadUint, tweakGameTypeTemplate,
                     tweakGameTypeTemplate.resourceLumpSumTime),
    tweakStructEntry("type.resourceLumpSumAmount", tweakReadUint, tweakGameTypeTemplate,
                     tweakGameTypeTemplate.resourceLumpSumAmount),
    {nullptr, nullptr, 0, 0},
};

static const char TWEAK_GAME_TYPES_FILE[] = "gametypes.script";

// A table of count records, every byte 0xFF, with the count stored.
static GameTypeTable* tweakGameTypeTableNew(int32_t count)
{
    size_t bytes = sizeof(GameTypeTable) + size_t(count) * sizeof(GameType);
    auto* table = static_cast<GameTypeTable*>(memAlloc(bytes, MEM_FROM_TOP));
    std::memset(table, 0xFF, bytes);
    table->count = count;
    return table;
}

void tweakGameTypesLoad()
{
    tweakGameTypesFree();
    FileHandle handle = fileOpen(TWEAK_GAME_TYPES_FILE, FILE_TEXT);
    enum class State { beforeCount, waitingForGame, inGame, done } state = State::beforeCount;
    int32_t index = 0;
    char line[TWEAK_LINE_CAPACITY];
    while (state != State::done && fileTextLineGet(handle, line, sizeof line) != FILE_END_OF_FILE) {
        char* key;
        char* value;
        if (!tweakLineSplit(line, &key, &value)) {
            continue;
        }
        switch (state) {
        case State::beforeCount:
            if (std::strcmp(key, "numGames") == 0) {
                long count = std::strtol(value, nullptr, 10);
                if (count > TWEAK_GAME_TYPES_MAX) {
                    debugWarningPrintf(__FILE__, __LINE__, "%s: numGames %ld cut to %d", TWEAK_GAME_TYPES_FILE,
                                       count, TWEAK_GAME_TYPES_MAX);
                    count = TWEAK_GAME_TYPES_MAX;
                }
                tweakGameTypes = tweakGameTypeTableNew(count < 1 ? 0 : int32_t(count));
                state = count < 1 ? State::done : State::waitingForGame;
            }
            break;
        case State::waitingForGame:
            if (std::strcmp(key, "GAME") == 0) {
                if (index >= tweakGameTypes->count) {
                    debugWarningPrintf(__FILE__, __LINE__, "%s: more GAME sections than numGames %d",
                                       TWEAK_GAME_TYPES_FILE, tweakGameTypes->count);
                    state = State::done;
                    break;
                }
                GameType& type = tweakGameTypes->types()[index];
                memStrCopyBounded(type.name, value, sizeof type.name);
                type.flag = 0;
                type.flagNeeded = 0;
                state = State::inGame;
            }
            break;
        case State::inGame:
            if (key[0] == '}') {
                ++index;
                state = State::waitingForGame;
            } else if (const TweakStructEntry* row = tweakStructTableFind(tweakGameTypeKeys, key)) {
                row->parser(nullptr, value, reinterpret_cast<char*>(&tweakGameTypes->types()[index]) + row->offset,
                            row->size);
            }
            break;
        case State::done:
            break;
        }
    }
    fileHandleClose(handle);
}

void tweakGameTypesFree()
{
    memRelease(tweakGameTypes);
    tweakGameTypes = nullptr;
}
